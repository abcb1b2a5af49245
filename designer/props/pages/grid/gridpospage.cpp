// "表示位置": where the grid starts, its placement against the table, the
// pages it is printed on and its display on split cross-tab pages.

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/grid/gridpages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/grid/gridobj.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace gridpages {

namespace {

// Connects two coordinate fields and four radio groups to GridPosPageLogic. Widget state passes
// through readFields into the logic's f and into the sheet's dispPage and crossDisp; showFields
// brings it back with the enabling that Rules works out. A click on the side, anchor or page group
// reads the widgets, lets the logic react and shows the result, in that order. The split group has
// no handler, so its choice is picked up by the next readFields, at the latest when the page is
// left. Apply writes stored values only and does not look at the widgets.
constexpr int kLimit = 99999;

// A button's place in specs becomes its index in radios, and that index is the value stored for
// the group, so reordering the specs changes what a choice means. The specs must number exactly N:
// one more would write past the array, one fewer would leave a null button that showFields
// dereferences.
template <size_t N>
void makeRadios(std::array<QRadioButton *, N> &radios, QGroupBox *box,
                std::initializer_list<std::pair<const char *, const char16_t *>> specs)
{
    auto *column = new QVBoxLayout(box);
    size_t i = 0;
    for (const auto &[id, text] : specs) {
        radios[i] = new QRadioButton(QString::fromUtf16(text), box);
        radios[i]->setObjectName(QString::fromLatin1(id));
        column->addWidget(radios[i]);
        ++i;
    }
    column->addStretch(1);
}

} // namespace

CGridPosPropPage::CGridPosPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 304, QStringLiteral("表示位置"), 15)
{
    auto *layout = new QGridLayout(this);
    auto *start = new QGroupBox(QStringLiteral("表示開始位置"), this);
    auto *startGrid = new QGridLayout(start);
    // The unit is 0.1 mm, so the limit allows -9999.9 to 9999.9 mm.
    m_x = new StepSpin(start, QStringLiteral("1046"), -kLimit, kLimit);
    m_y = new StepSpin(start, QStringLiteral("1049"), -kLimit, kLimit);
    for (StepSpin *spin : {m_x, m_y}) {
        spin->setFont(sheet.EditFont());
        spin->step = [](int value, int steps) { return value + steps; };
    }
    startGrid->addWidget(new QLabel(QStringLiteral("X="), start), 0, 0);
    startGrid->addWidget(m_x, 0, 1);
    startGrid->addWidget(new QLabel(QStringLiteral("Y="), start), 1, 0);
    startGrid->addWidget(m_y, 1, 1);
    startGrid->addWidget(new QLabel(QStringLiteral("(0.1mm)"), start), 0, 2);
    layout->addWidget(start, 0, 0);

    auto *side = new QGroupBox(QStringLiteral("表示位置"), this);
    makeRadios(m_side, side, {{"1029", u"通常の位置"}, {"1030", u"テーブルの右端"},
                              {"1242", u"テーブルの左端"}});
    layout->addWidget(side, 0, 1);
    auto *anchor = new QGroupBox(QStringLiteral("表示タイプ"), this);
    makeRadios(m_anchor, anchor, {{"1010", u"指定RECTのまま"},
                                  {"1011", u"テーブルがあればその末尾に"},
                                  {"1015", u"テーブルがあればその先頭に"},
                                  {"1663", u"テーブル末尾の枠内に収める"}});
    layout->addWidget(anchor, 1, 0);
    auto *pages = new QGroupBox(QStringLiteral("表示ページ"), this);
    makeRadios(m_page, pages, {{"1056", u"トップ頁のみ"}, {"1057", u"改頁末尾毎表示"},
                               {"1058", u"最終頁のみ"}, {"1059", u"全頁"},
                               {"1060", u"改頁後トップ毎"}});
    layout->addWidget(pages, 1, 1);
    m_splitGroup = new QGroupBox(QStringLiteral("クロス集計表示"), this);
    m_splitGroup->setObjectName(QStringLiteral("1410"));
    makeRadios(m_split, m_splitGroup, {{"1408", u"通常(分割ページに表示しない)"},
                                       {"1409", u"分割ページに表示"}});
    layout->addWidget(m_splitGroup, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);

    // The widgets are read first because showFields overwrites them: a coordinate just typed would
    // otherwise be lost. TableEdgeChosen runs only for 1 (right edge) and 2 (left edge), and after
    // the read, so that its changes to f are not overwritten by the old widget state.
    for (size_t i = 0; i < m_side.size(); ++i)
        connect(m_side[i], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            readFields();
            if (i > 0)
                m_logic.TableEdgeChosen(int(i));
            showFields();
        });
    // Only index 3, fitting into the frame at the table's end, needs a reaction from the logic.
    // The page choice handed over is the one readFields has just stored.
    for (size_t i = 0; i < m_anchor.size(); ++i)
        connect(m_anchor[i], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            readFields();
            if (i == 3)
                m_logic.FitInFrameChosen(Values().dispPage);
            showFields();
        });
    // No rule runs here, but Rules depends on dispPage, so storing and showing again brings the
    // enabled buttons into line with the new page choice.
    for (size_t i = 0; i < m_page.size(); ++i)
        connect(m_page[i], &QRadioButton::clicked, this, [this] {
            if (m_updating)
                return;
            readFields();
            showFields();
        });
}

// For an object that is not a grid m_grid becomes null, the logic stays unseeded and Apply does
// nothing.
void CGridPosPropPage::Seed(CDrawObj *object)
{
    m_grid = dynamic_cast<CGridObj *>(object);
    if (m_grid)
        m_logic.Seed(*m_grid, Sheet().Columns().grid);
}

void CGridPosPropPage::showFields()
{
    m_updating = true;
    EditSheetValues &values = Values();
    // Enabling comes from the stored page choice, not from the buttons, so a changed choice has to
    // be in the sheet values before this call.
    const GridPosPageLogic::Enabling e = m_logic.Rules(values.dispPage, Sheet().Columns().grid);
    m_x->SetText(m_logic.f.x);
    m_y->SetText(m_logic.f.y);
    ShowRadioChoice(m_side, m_logic.f.side, true);
    ShowRadioChoice(m_anchor, m_logic.f.anchor, true);
    m_side[1]->setEnabled(e.tableEdges);
    m_side[2]->setEnabled(e.tableEdges);
    m_anchor[1]->setEnabled(e.tableAnchors);
    m_anchor[2]->setEnabled(e.tableAnchors);
    m_anchor[3]->setEnabled(e.fitInFrame);
    m_anchor[3]->setVisible(e.fitShown);
    ShowRadioChoice(m_page, values.dispPage, true);
    for (size_t i = 0; i < m_page.size(); ++i)
        m_page[i]->setEnabled(e.page[i]);
    m_splitGroup->setVisible(e.split);
    ShowRadioChoice(m_split, values.crossDisp, true);
    m_updating = false;
}

// interpretText makes a spin box take in text that is still being typed, so it has to come before
// Text(). The radio groups pass their present value along with the buttons, and the page and split
// choices go to the sheet values instead of f.
void CGridPosPropPage::readFields()
{
    m_x->interpretText();
    m_y->interpretText();
    m_logic.f.x = m_x->Text();
    m_logic.f.y = m_y->Text();
    m_logic.f.side = tablepages::CheckedIndex(m_side, m_logic.f.side);
    m_logic.f.anchor = tablepages::CheckedIndex(m_anchor, m_logic.f.anchor);
    Values().dispPage = tablepages::CheckedIndex(m_page, Values().dispPage);
    Values().crossDisp = tablepages::CheckedIndex(m_split, Values().crossDisp);
}

void CGridPosPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    showFields();
}

// The page can always be left. Leave gets crossDisp after readFields, so it sees the split choice
// as it stands now.
bool CGridPosPropPage::OnKillActive()
{
    readFields();
    m_logic.Leave(Values().crossDisp);
    return true;
}

void CGridPosPropPage::Apply()
{
    if (m_grid)
        m_logic.Apply(*m_grid, Sheet().Columns().grid, Values().dispPage, Values().crossDisp);
}

CPropPage *MakeGridPosPage(CEditPropSheet &sheet)
{
    return new CGridPosPropPage(sheet);
}

} // namespace gridpages
