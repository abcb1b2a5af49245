/*
 * Edits how page number objects look: style, format text, pages printed, position, colour and
 * font. PagePageLogic holds the values and rules without widgets, and CPagePropPage carries them
 * to and from the controls. Seed or SeedUnchanged fills the logic, OnSetActive completes and shows
 * it, and the handlers change it and show it again. The radio for the printed pages becomes a
 * stored code only in Leave, which OnKillActive calls, so that has to run before Apply for a new
 * choice to reach the objects.
 */
#include "designer/props/pagenumberpage.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/linepages.h"
#include "designer/props/textwidgets.h"
#include "engine/base/pagenumbercheck.h"
#include "engine/model/printobjs.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Put in by the default button, and by the two "(？/？)" styles when the format is still empty.
const QString kDefaultFormat = QStringLiteral("Page=%d/%d");
const QString kSplitFormat = QStringLiteral("%d - %d");

} // namespace

// Derives the radio from the stored code: 10 to 19 give 1, 1 gives 0, and any other code leaves
// the radio as it was. On a form without a table a single object is then forced to radio 1, so a
// stored 1 becomes 11 in Leave.
bool PagePageLogic::Activate(QString *message)
{
    if (storedShow >= 10 && storedShow <= 19)
        showRadio = 1;
    else if (storedShow == 1)
        showRadio = 0;
    // Without a table only "every page" at the rectangle makes sense; for
    // several objects the choice stays open until the user makes it, so an
    // untouched sheet changes nothing.
    if (!formHasTable && !several) {
        showRadio = 1;
        position = 0;
    }
    return RefreshSample(message);
}

// Only the three styles that use the format can fail. On failure the previous sample stays and the
// reason goes to `message`, which may be null.
bool PagePageLogic::RefreshSample(QString *message)
{
    switch (style) {
    case kPage: sample = QStringLiteral("Page = 1"); return true;
    case kKanji: sample = QStringLiteral("頁 1"); return true;
    case kDashed: sample = QStringLiteral("-1-"); return true;
    case kOfTotal:
    case kOfTotalPerBreak:
    case kSplit:
        if (!IsValidPageNumberFormat(format)) {
            if (message)
                *message = PageNumberFormatMessage();
            return false;
        }
        sample = PageNumberSample(format);
        return true;
    default:
        // Nothing chosen (several objects): no sample.
        sample.clear();
        return true;
    }
}

// A value outside the styles is refused without a message and changes nothing. With a valid one
// the style stays set even if the format then proves invalid and false is returned.
bool PagePageLogic::ChooseStyle(int value, QString *message)
{
    if (value < kPage || value > kSplit)
        return false;
    style = value;
    // The "(？/？)" styles keep a format that is already there, even the "%d - %d" left by the split
    // style, while choosing the split style always replaces the format.
    if ((value == kOfTotal || value == kOfTotalPerBreak) && format.isEmpty())
        format = kDefaultFormat;
    else if (value == kSplit)
        format = kSplitFormat;
    return RefreshSample(message);
}

bool PagePageLogic::UseDefaultFormat(QString *message)
{
    format = kDefaultFormat;
    return RefreshSample(message);
}

// Checks the format first, so a refusal leaves storedShow untouched. With radio 1 a stored 14
// stays 14 and a stored 1 becomes 11; with radio 0 any code becomes 1. With no radio chosen the
// code stays as seeded, -1 for several objects.
bool PagePageLogic::Leave(QString *message)
{
    if (!RefreshSample(message))
        return false;
    // A format left untouched on several objects stays empty: unchanged.
    // Every stored "every page" code (10-19) reads as "全ページ印刷" and stays.
    if (showRadio == 0)
        storedShow = 1;
    else if (showRadio == 1 && !(storedShow >= 10 && storedShow <= 19))
        storedShow = 11;
    return true;
}

// ---------------------------------------------------------------- widget

namespace {

QRadioButton *radio(QButtonGroup *group, QGridLayout *grid, const QString &text, int id,
                    int row, int column)
{
    // Created without a parent: the grid hands the button to its widget, which then owns it.
    auto *button = new QRadioButton(text);
    group->addButton(button, id);
    grid->addWidget(button, row, column);
    return button;
}


} // namespace

CPagePropPage::CPagePropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 148, QStringLiteral("固有項目"), kPageCodePageNumber)
{
    auto *layout = new QVBoxLayout(this);
    auto *styleBox = new QGroupBox(QStringLiteral("表示形式"), this);
    auto *styleGrid = new QGridLayout(styleBox);
    m_style = new QButtonGroup(this);
    // The button ids are the style codes themselves: ShowValues checks the button whose id is the
    // style, and ReadValues stores the checked id back. Reordering the buttons must not change the
    // ids.
    radio(m_style, styleGrid, QStringLiteral("Page"), 0, 0, 0);
    radio(m_style, styleGrid, QStringLiteral("頁"), 1, 1, 0);
    radio(m_style, styleGrid, QStringLiteral("-？-"), 2, 2, 0);
    radio(m_style, styleGrid, QStringLiteral("(？/？)"), 3, 3, 0);
    radio(m_style, styleGrid, QStringLiteral("(？/？)(改ページ毎に1から表示)"), 4, 4, 0);
    radio(m_style, styleGrid, QStringLiteral("分割ﾍﾟｰｼﾞ"), 5, 5, 0);
    styleGrid->addWidget(new QLabel(QStringLiteral("USING"), styleBox), 6, 0);
    m_format = new QLineEdit(styleBox);
    m_format->setObjectName(QStringLiteral("pageFormat"));
    m_format->setMaxLength(64);
    styleGrid->addWidget(m_format, 7, 0);
    m_default = new QPushButton(QStringLiteral("ﾃﾞﾌｫﾙﾄ"), styleBox);
    styleGrid->addWidget(m_default, 7, 1);
    layout->addWidget(styleBox);

    auto *sampleBox = new QGroupBox(QStringLiteral("サンプル"), this);
    auto *sampleRow = new QHBoxLayout(sampleBox);
    m_sample = new QLabel(sampleBox);
    // The sample can contain what the user typed as format; plain text keeps the label from
    // reading it as markup.
    m_sample->setTextFormat(Qt::PlainText);
    m_sample->setObjectName(QStringLiteral("pageSample"));
    sampleRow->addWidget(m_sample);
    layout->addWidget(sampleBox);

    // Has no widget of its own yet; addLayout below passes it and its radio buttons to the page.
    auto *where = new QGridLayout;
    m_show = new QButtonGroup(this);
    radio(m_show, where, QStringLiteral("２ページ目以降印刷"), 0, 0, 0);
    radio(m_show, where, QStringLiteral("全ページ印刷"), 1, 0, 1);
    m_position = new QButtonGroup(this);
    radio(m_position, where, QStringLiteral("指定の位置"), 0, 1, 0);
    radio(m_position, where, QStringLiteral("テーブルの右端"), 1, 1, 1);
    layout->addLayout(where);

    auto *colourRow = new QHBoxLayout;
    auto *colour = new QPushButton(QStringLiteral("テキスト色"), this);
    m_colourSwatch = new QLabel(this);
    m_colourSwatch->setFixedSize(40, 18);
    m_colourSwatch->setFrameShape(QFrame::Box);
    // A label does not paint its Window colour by itself, and that is the colour ShowValues sets.
    m_colourSwatch->setAutoFillBackground(true);
    colourRow->addWidget(colour);
    colourRow->addWidget(m_colourSwatch);
    colourRow->addStretch(1);
    layout->addLayout(colourRow);

    auto *fontBox = new QGroupBox(QStringLiteral("表示フォント"), this);
    auto *fontRow = new QHBoxLayout(fontBox);
    m_face = new QComboBox(fontBox);
    m_size = new QComboBox(fontBox);
    fontRow->addWidget(m_face, 1);
    fontRow->addWidget(m_size);
    layout->addWidget(fontBox);
    layout->addStretch(1);

    connect(m_style, &QButtonGroup::idClicked, this, [this](int id) {
        // The typed format must reach the logic first, since ChooseStyle decides by whether it is
        // empty.
        ReadValues();
        QString message;
        if (!m_logic.ChooseStyle(id, &message))
            QMessageBox::warning(this, QString(), message);
        // Runs after a failure too, as the style has changed and the format field must be enabled
        // to match. Checking a button from code does not emit idClicked, so this does not call the
        // handler again.
        ShowValues();
    });
    connect(m_format, &QLineEdit::editingFinished, this, [this] { refreshSample(); });
    connect(m_default, &QPushButton::clicked, this, [this] {
        QString message;
        if (!m_logic.UseDefaultFormat(&message))
            QMessageBox::warning(this, QString(), message);
        ShowValues();
    });
    connect(colour, &QPushButton::clicked, this, [this] {
        if (const std::optional<COLORREF> chosen = PickPageColour(this, m_logic.colour))
            m_logic.colour = *chosen;
        ShowValues();
    });
    // Both combos report activated, which only a choice by the user emits, so filling them from
    // code does not change the font.
    connect(m_face, &QComboBox::activated, this, [this](int index) { chooseFace(index); });
    connect(m_size, &QComboBox::activated, this, [this] { chooseFont(); });
}

// Without an engine the form values keep what they had. An ordinary table or either cross table
// counts as a table.
void CPagePropPage::seedForm()
{
    if (const CShowCtrl *engine = Values().engine) {
        const FormDocument &doc = engine->m_doc;
        m_logic.formHasTable = doc.m_pTable || doc.m_pCrossTables[0] || doc.m_pCrossTables[1];
        m_logic.layoutMode = doc.layout.m_nSheetType;
    }
}

void CPagePropPage::Seed(CDrawObj *object)
{
    // An object of another class leaves the logic as it is.
    auto *page = dynamic_cast<CPagePrntObj *>(object);
    if (!page)
        return;
    m_logic.style = page->m_data.m_nFormat;
    m_logic.format = page->m_data.m_strFormat;
    m_logic.storedShow = page->m_data.m_nShowMode;
    // The radio knows two places only, so any nonzero stored position shows as "テーブルの右端".
    m_logic.position = page->m_data.m_nTablePos != 0 ? 1 : 0;
    m_logic.colour = page->m_data.m_crText;
    // A bare pointer that does not keep the font alive; the object still owns its share.
    m_logic.font = page->m_data.m_pFont.get();
    seedForm();
}

// Gives each value its mark for "not chosen": -1 for the codes, an empty format, kColorNotSet and
// a null font. ShowValues then checks no style or position and hides the swatch. The flag
// `several` keeps Activate from choosing pages and position on a form without a table.
void CPagePropPage::SeedUnchanged()
{
    m_logic.several = true;
    m_logic.style = -1;
    m_logic.format.clear();
    m_logic.storedShow = -1;
    m_logic.position = -1;
    m_logic.colour = kColorNotSet;
    m_logic.font = nullptr;
    seedForm();
}

void CPagePropPage::ShowValues()
{
    CheckRadioOrNone(m_style, m_logic.style);
    {
        const QSignalBlocker block(m_format);
        m_format->setText(m_logic.format);
    }
    m_format->setEnabled(m_logic.formatEditEnabled());
    m_default->setEnabled(m_logic.formatEditEnabled());
    m_sample->setText(m_logic.sample);
    CheckRadioOrNone(m_show, m_logic.showRadio);
    CheckRadioOrNone(m_position, m_logic.position);
    // The ids are those from the constructor: "２ページ目以降印刷", "テーブルの右端", the style restarting at each
    // page break and the split page style.
    m_show->button(0)->setEnabled(m_logic.fromSecondPageEnabled());
    m_position->button(1)->setEnabled(m_logic.tableRightEnabled());
    m_style->button(4)->setEnabled(m_logic.perBreakStyleEnabled());
    m_style->button(5)->setEnabled(m_logic.splitStyleEnabled());
    m_colourSwatch->setVisible(m_logic.colour != kColorNotSet);
    // kColorNotSet is a mark and not a colour, so it must not be split into red, green and blue.
    if (m_logic.colour != kColorNotSet) {
        QPalette palette = m_colourSwatch->palette();
        palette.setColor(QPalette::Window, QColor(GetRValue(m_logic.colour),
                                                  GetGValue(m_logic.colour),
                                                  GetBValue(m_logic.colour)));
        m_colourSwatch->setPalette(palette);
    }
}

// A group without a checked button reports -1 and leaves the logic's value alone. Colour and font
// are missing here because their handlers write them straight into the logic. The format is taken
// over unchecked; RefreshSample and Leave judge it.
bool CPagePropPage::ReadValues()
{
    if (m_style->checkedId() >= 0)
        m_logic.style = m_style->checkedId();
    m_logic.format = m_format->text();
    if (m_show->checkedId() >= 0)
        m_logic.showRadio = m_show->checkedId();
    if (m_position->checkedId() >= 0)
        m_logic.position = m_position->checkedId();
    return true;
}

// An invalid format is already in the logic when the warning appears, so ShowValues puts the same
// text back for correction, beside the last valid sample.
void CPagePropPage::refreshSample()
{
    ReadValues();
    QString message;
    if (!m_logic.RefreshSample(&message))
        QMessageBox::warning(this, QString(), message);
    ShowValues();
}

bool CPagePropPage::OnKillActive()
{
    ReadValues();
    QString message;
    if (!m_logic.Leave(&message)) {
        QMessageBox::warning(this, QString(), message);
        // Only the format can make Leave fail, so the cursor goes there.
        m_format->setFocus();
        return false;
    }
    return true;
}

void CPagePropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    fillFonts();
    QString message;
    // Must come before ShowValues, as it sets the radios and the sample shown there. An invalid
    // stored format is not reported at this point; the warning comes on leaving the page.
    m_logic.Activate(&message);
    ShowValues();
}

void CPagePropPage::fillFonts()
{
    const CShowCtrl *engine = Values().engine;
    const QSignalBlocker blockFace(m_face);
    const QSignalBlocker blockSize(m_size);
    m_face->clear();
    m_size->clear();
    if (!engine)
        return;
    // The faces go in first, because SelectFontInCombos finds the font's face by its text among
    // them and then fills the sizes. Without a font both combos stay unselected.
    designer::FillFontFaceCombo(m_face, *engine);
    designer::SelectFontInCombos(m_face, m_size, m_logic.font, *engine);
}

void CPagePropPage::chooseFace(int index)
{
    if (CShowCtrl *engine = Values().engine) {
        // A cancelled font dialog hands back the font passed in, so the logic keeps it.
        m_logic.font = designer::ChooseFontFace(m_face, m_size, index, m_logic.font, *engine, this);
    }
}

void CPagePropPage::chooseFont()
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    // No palette font of that face and size: the form's default font.
    const int found = designer::FindFontFromCombos(m_face, m_size, *engine);
    // A missing face selection also gives -1 and therefore the default font.
    m_logic.font = found >= 0 ? engine->FontAt(found) : engine->DefaultFont();
}

void CPagePropPage::Apply()
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    const PagePageLogic &p = m_logic;
    // Sends storedShow and not showRadio, so the code within 10 to 19 that Leave preserved goes
    // back unaltered.
    ApplyPageNumberPropsToSelection(*engine, p.style, p.format, p.storedShow, p.position,
                                    p.colour);
    // The font travels in a request of its own; it is still null if several objects were seeded
    // and no font was chosen.
    ApplyFontAndTextToSelection(*engine, p.font, QString(), 0);
}

CPropPage *MakePagePropPage(CEditPropSheet &sheet)
{
    return new CPagePropPage(sheet);
}
