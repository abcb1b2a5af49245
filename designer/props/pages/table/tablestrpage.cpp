// "文字設定": the area fonts, display types, vertical positions and the
// spaces added around detail data.

#include "designer/props/editpropsheet.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/pages/table/fontareabox.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/run/showctrl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tablepages {

namespace {

using A = TableStrPageLogic;

// Rows must follow the Area enum, because the constructor picks them by area index. This table
// shares its name with A::kAreas, which is the number of areas. The lists of four and three ids
// match the four display-type and three vertical-position radios.
const FontAreaIds kAreas[] = {
    {u"タイトル欄", "1072", "1073", {"1035", "1037", "1036", "1142"}, {"1015", "1020", "1016"}},
    {u"明細欄", "4801", "4802", {"1250", "1251", "1252", "1144"}, {"1017", "1018", "1019"}},
    {u"集計欄", "1506", "1091", {"1056", "1057", "1058", "1143"}, {"1052", "1054", "1055"}},
};

} // namespace

CTableStrPropPage::CTableStrPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 164, QStringLiteral("文字設定"), 27)
{
    auto *layout = new QGridLayout(this);
    for (int a = 0; a < A::kAreas; ++a) {
        const FontAreaBox area = MakeFontAreaBox(this, kAreas[a], false);
        layout->addWidget(area.box, a, 0);
        m_face[size_t(a)] = area.face;
        m_size[size_t(a)] = area.size;
        m_drawType[size_t(a)] = area.drawTypes;
        m_vpos[size_t(a)] = area.vpos;
        // activated fires only for a choice by the user, so filling the lists from code never
        // counts as choosing a font. The area index is captured by value, as the loop variable is
        // gone by then.
        connect(m_face[size_t(a)], &QComboBox::activated, this, [this, a] {
            if (m_face[size_t(a)]->currentText() == designer::OtherFontEntry()) {
                otherFaceChosen(a);
                return;
            }
            // The sizes must be refilled first: fontChosen takes the palette number from the
            // current size entry, which would still belong to the old face.
            fillSizes(a, -1);
            fontChosen(a);
        });
        connect(m_size[size_t(a)], &QComboBox::activated, this, [this, a] { fontChosen(a); });
    }
    auto *spaces = new QHBoxLayout;
    spaces->addWidget(new QLabel(QStringLiteral("ﾃﾞｰﾀ前後ｽﾍﾟｰｽ付加数"), this));
    m_addSpace = new QSpinBox(this);
    m_addSpace->setObjectName(QStringLiteral("1053"));
    // Any number may be typed; the page refuses what it cannot take.
    m_addSpace->setRange(-99, 99);
    m_addSpace->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_addSpace->setFont(sheet.EditFont());
    spaces->addWidget(m_addSpace);
    spaces->addStretch(1);
    layout->addLayout(spaces, 3, 0);
    layout->setRowStretch(4, 1);
}

void CTableStrPropPage::FillFontCombos()
{
    CShowCtrl *engine = Values().engine;
    for (int a = 0; a < A::kAreas; ++a) {
        QComboBox *face = m_face[size_t(a)];
        const QSignalBlocker block(face);
        // Without an engine there are no fonts to list, so both lists are emptied and the stored
        // numbers stay untouched.
        if (!engine) {
            face->clear();
            m_size[size_t(a)]->clear();
            continue;
        }
        designer::FillFontFaceCombo(face, *engine);
        const int number = m_logic.fonts[size_t(a)];
        // A number of -1, or one for which the engine returns no font, takes the default branch
        // below. That branch only changes what the lists show: fonts keeps its value until the
        // user picks something.
        const CFont *font = number >= 0 ? engine->FontAt(number) : nullptr;
        if (font) {
            const QSignalBlocker blockSize(m_size[size_t(a)]);
            designer::SelectFontInCombos(face, m_size[size_t(a)], font, *engine);
        } else {
            // The form's default font: the first face and its first size.
            face->setCurrentIndex(face->count() > 1 ? 0 : -1);
            fillSizes(a, -1);
        }
    }
}

void CTableStrPropPage::fillSizes(int area, int selected)
{
    CShowCtrl *engine = Values().engine;
    QComboBox *size = m_size[size_t(area)];
    const QSignalBlocker block(size);
    size->clear();
    if (!engine)
        return;
    designer::FillFontSizeCombo(size, m_face[size_t(area)]->currentText(), *engine);
    // Each size entry carries a palette font number as its data. Passing -1 asks for no particular
    // font, and the first size is then the fallback.
    for (int i = 0; i < size->count(); ++i) {
        if (size->itemData(i).toInt() == selected)
            size->setCurrentIndex(i);
    }
    if (size->currentIndex() < 0 && size->count() > 0)
        size->setCurrentIndex(0);
}

void CTableStrPropPage::otherFaceChosen(int area)
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    const int number = m_logic.fonts[size_t(area)];
    // Null when the area uses the default font, so any font the user picks then counts as a
    // change.
    CFont *current = number >= 0 ? engine->FontAt(number) : nullptr;
    QComboBox *face = m_face[size_t(area)];
    CFont *chosen = designer::ChooseFontFace(face, m_size[size_t(area)], face->currentIndex(),
                                             current, *engine, this);
    // A cancelled choice or the same font leaves the logic alone, so the detail font is not marked
    // as changed for nothing.
    if (chosen && chosen != current)
        m_logic.FontChosen(A::Area(area), engine->FindFontIndex(chosen));
    // A registered font is a new face for the other areas' lists too.
    FillFontCombos();
}

void CTableStrPropPage::fontChosen(int area)
{
    // With no current size the data is invalid and -1 is passed on: the detail area then keeps its
    // font, title and summary go to the default.
    const QVariant number = m_size[size_t(area)]->currentData();
    m_logic.FontChosen(A::Area(area), number.isValid() ? number.toInt() : -1);
}

void CTableStrPropPage::showFields()
{
    m_updating = true;
    FillFontCombos();
    for (int a = 0; a < A::kAreas; ++a) {
        // Without summary columns the summary controls still show their values but can't be
        // changed.
        const bool enabled = a != A::Summary || m_logic.hasSummary;
        ShowRadioChoice(m_drawType[size_t(a)], m_logic.drawTypes[size_t(a)], enabled);
        ShowRadioChoice(m_vpos[size_t(a)], m_logic.vpos[size_t(a)], enabled);
        m_face[size_t(a)]->setEnabled(enabled);
        m_size[size_t(a)]->setEnabled(enabled);
    }
    m_addSpace->setValue(m_logic.addSpace);
    m_updating = false;
}

void CTableStrPropPage::readFields()
{
    for (int a = 0; a < A::kAreas; ++a) {
        // The present value is the fallback, so a code that no radio stands for survives a visit
        // to the page. Fonts are not read here, since FontChosen records them at once.
        m_logic.drawTypes[size_t(a)] =
            CheckedIndex(m_drawType[size_t(a)], m_logic.drawTypes[size_t(a)]);
        m_logic.vpos[size_t(a)] = CheckedIndex(m_vpos[size_t(a)], m_logic.vpos[size_t(a)]);
    }
    m_addSpace->interpretText();
    m_logic.addSpace = m_addSpace->value();
}

void CTableStrPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // Also refreshes hasSummary, which showFields needs to open or close the summary area.
    m_logic.Load(Sheet().Columns().table);
    showFields();
}

bool CTableStrPropPage::OnKillActive()
{
    readFields();
    if (PageMayLeave(this, m_logic.Leave(Sheet().Columns().table)))
        return true;
    // Reached after the message was shown. The space count is the only thing this page's check can
    // refuse, so the focus goes there, and the refused number stays visible because readFields
    // already put it in the logic.
    m_addSpace->setFocus();
    showFields();
    return false;
}

CPropPage *MakeTableStrPage(CEditPropSheet &sheet)
{
    return new CTableStrPropPage(sheet);
}

} // namespace tablepages
