// "文字設定": the fonts, display types and vertical positions of the grid's
// title and detail areas, and the blanks added around data.

#include "designer/props/editpropsheet.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/pages/grid/gridpages.h"
#include "designer/props/pages/table/fontareabox.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/grid/gridobj.h"
#include "engine/run/showctrl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace gridpages {

namespace {

// Edits the fonts, display types, vertical positions and added blanks through GridStrPageLogic,
// with the title area as 0 and the detail area as 1 in the widget arrays and layout rows.
// OnSetActive loads the logic from the sheet's grid copy and fills the widgets. A font choice goes
// to the logic at once, while the radio buttons and the blanks are read only when the page is
// left, where the logic may refuse. Apply then writes the logic's values to the grid.
enum Area { Title, Detail };

// Rows follow Area. Swapping them would put the detail caption and ids on the widgets that edit
// the title values.
const tablepages::FontAreaIds kAreas[] = {
    {u"タイトル欄", "1072", "1073", {"1035", "1037", "1036", "1142"}, {"1015", "1020", "1016"}},
    {u"明細欄", "1460", "1074", {"1250", "1251", "1252", "1144"}, {"1017", "1018", "1019"}},
};

} // namespace

CGridStrPropPage::CGridStrPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 163, QStringLiteral("文字設定"), 27)
{
    auto *layout = new QGridLayout(this);
    for (int a = 0; a < 2; ++a) {
        const tablepages::FontAreaBox area = tablepages::MakeFontAreaBox(this, kAreas[a], true);
        layout->addWidget(area.box, a, 0);
        m_face[size_t(a)] = area.face;
        m_size[size_t(a)] = area.size;
        m_drawType[size_t(a)] = area.drawTypes;
        m_vpos[size_t(a)] = area.vpos;
        // The handlers capture a by value because they run long after the loop has ended.
        // activated reports only choices made by the user, so filling the combos does not come
        // back here.
        connect(m_face[size_t(a)], &QComboBox::activated, this,
                [this, a](int index) { chooseFace(a, index); });
        connect(m_size[size_t(a)], &QComboBox::activated, this, [this, a] { chooseSize(a); });
    }
    auto *spaces = new QHBoxLayout;
    spaces->addWidget(new QLabel(QStringLiteral("データ前後の\n空白文字数"), this));
    m_addSpace = new QSpinBox(this);
    m_addSpace->setObjectName(QStringLiteral("1053"));
    // Any number may be typed; the page refuses what the grid cannot take.
    m_addSpace->setRange(-99, 99);
    m_addSpace->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_addSpace->setFont(sheet.EditFont());
    spaces->addWidget(m_addSpace);
    spaces->addStretch(1);
    layout->addLayout(spaces, 2, 0);
    layout->setRowStretch(3, 1);
}

void CGridStrPropPage::Seed(CDrawObj *object)
{
    m_grid = dynamic_cast<CGridObj *>(object);
    if (m_grid)
        m_logic.Seed(*m_grid);
}

// Rebuilds both areas' lists from the logic's fonts, whose order in fonts must match Area. The
// face list is filled before the selection, which needs entries to choose from. Without an engine
// both combos stay empty.
void CGridStrPropPage::fillFonts()
{
    const CShowCtrl *engine = Values().engine;
    const CFont *fonts[] = {m_logic.titleFont, m_logic.detailFont};
    for (int a = 0; a < 2; ++a) {
        QComboBox *face = m_face[size_t(a)];
        QComboBox *size = m_size[size_t(a)];
        const QSignalBlocker blockFace(face);
        const QSignalBlocker blockSize(size);
        face->clear();
        size->clear();
        if (!engine)
            continue;
        designer::FillFontFaceCombo(face, *engine);
        designer::SelectFontInCombos(face, size, fonts[a], *engine);
    }
}

namespace {

// The palette number of a chosen font; the form's default font is -1.
int numberOf(const CShowCtrl &engine, CFont *font)
{
    // A null font counts as the default font too, so both give -1.
    if (!font || font == engine.DefaultFont())
        return -1;
    return engine.FindFontIndex(font);
}

} // namespace

// The entry's text is compared before ChooseFontFace runs, since that call gets the combos to work
// on. The font and its palette number are handed to the logic together.
void CGridStrPropPage::chooseFace(int area, int index)
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    // "その他" registers a font: both areas list it afterwards.
    const bool other = m_face[size_t(area)]->itemText(index) == designer::OtherFontEntry();
    CFont *current = area == Title ? m_logic.titleFont : m_logic.detailFont;
    CFont *font = designer::ChooseFontFace(m_face[size_t(area)], m_size[size_t(area)], index,
                                           current, *engine, this);
    if (area == Title)
        m_logic.TitleFontChosen(font, numberOf(*engine, font));
    else
        m_logic.DetailFontChosen(font, numberOf(*engine, font));
    // fillFonts selects from the logic's fonts, so it has to follow the hand-over above; earlier
    // it would select the previous font again.
    if (other)
        fillFonts();
}

// Looks up the palette font matching the face and size shown. A result of 3 stores FontAt(3) with
// number 3; a negative result stores the default font with that negative number.
void CGridStrPropPage::chooseSize(int area)
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    const int found = designer::FindFontFromCombos(m_face[size_t(area)], m_size[size_t(area)],
                                                   *engine);
    CFont *font = found >= 0 ? engine->FontAt(found) : engine->DefaultFont();
    if (area == Title)
        m_logic.TitleFontChosen(font, found);
    else
        m_logic.DetailFontChosen(font, found);
}

void CGridStrPropPage::showFields()
{
    m_updating = true;
    fillFonts();
    ShowRadioChoice(m_drawType[Title], m_logic.titleType, true);
    ShowRadioChoice(m_drawType[Detail], m_logic.detailType, true);
    ShowRadioChoice(m_vpos[Title], m_logic.titleVpos, true);
    ShowRadioChoice(m_vpos[Detail], m_logic.detailVpos, true);
    m_addSpace->setValue(m_logic.addSpace);
    m_updating = false;
}

// The fonts are absent here because chooseFace and chooseSize have already stored them.
// interpretText takes in blanks still being typed before value() is read.
void CGridStrPropPage::readFields()
{
    using tablepages::CheckedIndex;
    m_logic.titleType = CheckedIndex(m_drawType[Title], m_logic.titleType);
    m_logic.detailType = CheckedIndex(m_drawType[Detail], m_logic.detailType);
    m_logic.titleVpos = CheckedIndex(m_vpos[Title], m_logic.titleVpos);
    m_logic.detailVpos = CheckedIndex(m_vpos[Detail], m_logic.detailVpos);
    m_addSpace->interpretText();
    m_logic.addSpace = m_addSpace->value();
}

// Load runs on each activation, before showFields, so that the widgets show the sheet's grid copy
// as it is now and not as it was at the last visit.
void CGridStrPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_logic.Load(Sheet().Columns().grid);
    showFields();
}

// The widgets are read before Leave judges the values. On a refusal the focus goes to the blanks,
// the page's only typed field, and false keeps the page open.
bool CGridStrPropPage::OnKillActive()
{
    readFields();
    if (tablepages::PageMayLeave(this, m_logic.Leave(Sheet().Columns().grid)))
        return true;
    m_addSpace->setFocus();
    return false;
}

void CGridStrPropPage::Apply()
{
    if (m_grid)
        m_logic.Apply(*m_grid);
}

CPropPage *MakeGridStrPage(CEditPropSheet &sheet)
{
    return new CGridStrPropPage(sheet);
}

} // namespace gridpages
