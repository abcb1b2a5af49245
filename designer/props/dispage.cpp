/*
 * Works out which page-display choices an object may have and shows them as radio buttons. Seed or
 * SeedUnchanged first fills the context from the document and the selection; on activation the
 * logic turns that context and the sheet's values into chosen numbers and enabled or visible
 * flags. Clicks on the page and data buttons change this state and redraw the page from it, and
 * the buttons are never read back. Leaving writes the numbers to the shared sheet values, from
 * which Apply changes the selection.
 */
#include "designer/props/dispage.h"

#include "designer/props/editpropsheet.h"
#include "engine/model/printobjs.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

// The index is the choice number used by the buttons and by the enabled and visible arrays, so the
// order must not change. Choices 0 to 9 equal the stored mode; the last stands for kReportFooter.
const std::array<const char16_t *, DispPageLogic::kModeChoices> DispPageLogic::kModeCaptions = {
    u"トップ頁のみ", u"２ページ以降", u"改頁トップ", u"最終頁のみ", u"全頁", u"最終頁の前まで",
    u"改頁次頁以降", u"改頁最終頁の前まで", u"改頁最終頁", u"全頁に１（折返用)",
    u"レポートフッタに表示"};

namespace {

// The four choices that make no sense while the data change at page breaks.
constexpr int kFourChoices[] = {0, 1, 3, 5};

bool isImageTextOrBarcode(int printType)
{
    return printType == kPrintBitmap || printType == kPrintText || printType == kPrintBarcode;
}

bool isGroupBand(int band)
{
    return band >= 501;
}

} // namespace

// An unknown mode gives -1, which matches no button index; ModeOfChoice is the exact reverse for
// choices 0 to 10.
int DispPageLogic::ChoiceOfMode(int mode)
{
    if (mode == kReportFooter)
        return 10;
    return mode >= 0 && mode <= 9 ? mode : -1;
}

int DispPageLogic::ModeOfChoice(int choice)
{
    if (choice == 10)
        return kReportFooter;
    return choice >= 0 && choice <= 9 ? choice : -1;
}

void DispPageLogic::setFourEnabled(bool enabled)
{
    for (int choice : kFourChoices)
        modeEnabled[size_t(choice)] = enabled;
}

// Rebuilds the flags on each visit, so nothing from an earlier one remains. The data setting comes
// as a pointer because this step may correct the sheet's own value as well as the copy in dataSet.
void DispPageLogic::Activate(const DispPageContext &c, int sheetMode, int *sheetDataSet,
                             int sheetCross)
{
    m_context = c;
    modeEnabled.fill(true);
    modeVisible.fill(true);
    modeVisible[9] = false;
    mode = sheetMode;
    crossDisp = sheetCross;
    dataButtonsEnabled = true;
    const bool ladder = c.layoutMode == 2;
    const bool sticker = c.layoutMode == 1;
    if (c.mixed) {
        dataSet = *sheetDataSet;
        dataGroupVisible = c.layoutMode == 0;
        dataButtonShown = dataGroupVisible ? 1 : 0;
    } else {
        // Done before the value is copied, so the sheet and dataSet both become 0 and the four
        // choices stay enabled.
        if (sticker && !c.breakColumn)
            *sheetDataSet = 0;
        dataSet = *sheetDataSet;
        if (dataSet > 0)
            setFourEnabled(false);
        const bool shape = c.printType == kPrintLine || c.printType == kPrintPolyLine
            || c.printType == kPrintStatic;
        if (!c.multi) {
            dataGroupVisible = !(*sheetDataSet == -1
                                 || (ladder && (c.band == 2 || isGroupBand(c.band)))
                                 || (c.layoutMode == 0 && shape));
        } else {
            dataGroupVisible = !(ladder && c.band != 1 && c.band != 3 && c.band != 4);
        }
        dataButtonShown = 0;
        if (dataGroupVisible) {
            // Several objects start with no data button chosen; ClickMode takes this -1 as leave
            // to pick one.
            if (c.multi)
                dataSet = -1;
            if (c.chartFromTable) {
                dataButtonShown = 0;
                if (c.multi)
                    modeEnabled[2] = false;
            } else if (ladder && isImageTextOrBarcode(c.printType)) {
                // Here bands 3 and 4 use the value 2 and the other bands 1, with one button for
                // each. A stored 1 in band 3 becomes 2 in the sheet and, for one object, in
                // dataSet, since button 1 is hidden there and the choice would not show.
                if (c.band == 3 || c.band == 4) {
                    dataButtonShown = 2;
                    if (*sheetDataSet == 1)
                        *sheetDataSet = 2;
                    if (dataSet == 1)
                        dataSet = 2;
                } else {
                    dataButtonShown = 1;
                    if (*sheetDataSet == 2)
                        *sheetDataSet = 1;
                    if (dataSet == 2)
                        dataSet = 1;
                }
            } else if (!c.multi && sticker && !c.breakColumn) {
                dataButtonShown = 0;
            } else {
                dataButtonShown = 1;
            }
        }
    }
    // Step 6: a load-time macro and data that change at page breaks exclude
    // each other.
    if (!c.loadMacro.isEmpty())
        dataButtonsEnabled = false;
    // Layouts 0 and 4 offer the display position box and tie choices 6 to 8 to tblHedCr alone; the
    // other layouts also look at the band, the data setting and the kind.
    if (c.layoutMode == 0 || c.layoutMode == 4) {
        modeVisible[9] = c.foldCount > 0;
        for (int choice : {6, 7, 8})
            modeEnabled[size_t(choice)] = c.tblHedCr;
        dispTypeVisible = true;
    } else {
        if (ladder)
            modeVisible[9] = c.foldCount > 0;
        const bool pageBreakBands = ladder && !c.mixed && (c.band == 1 || c.band == 4)
            && c.tblHedCr;
        modeEnabled[6] = pageBreakBands;
        modeEnabled[7] = pageBreakBands;
        // Choices 2 and 8 go with data that change at page breaks. For an image, text or barcode
        // without that, a stored 2 or 8, or no mode, is replaced by 4, so that neither disabled
        // button stays chosen. Other kinds keep both choices enabled.
        if (dataSet > 0 && c.band != 2) {
            modeEnabled[2] = true;
            modeEnabled[8] = true;
        } else if (isImageTextOrBarcode(c.printType)) {
            modeEnabled[2] = false;
            modeEnabled[8] = false;
            if (mode == 2 || mode == 8 || mode == -1)
                mode = 4;
        }
        dispTypeVisible = false;
    }
    crossVisible = c.layoutMode == 4 && c.printType != kPrintChart;
    if (c.mixed)
        crossThirdVisible = c.crossWrapAllowed;
    else
        crossThirdVisible = c.printType == kPrintLine || c.printType == kPrintPolyLine
            || c.printType == kPrintStatic;
    // Placed after the other rules because it overrides them: a stored report footer leaves just
    // choice 9 enabled.
    if (mode == kReportFooter) {
        modeEnabled.fill(false);
        modeEnabled[9] = true;
    }
    // The report footer is shown when stored, never offered.
    modeEnabled[10] = false;
}

// The counterpart of ClickChangeData: from mode 8 with changing data, dataSet becomes 0 and mode
// 4, choices 0, 1, 3 and 5 come back, and 2 and 8 go off.
void DispPageLogic::ClickNormalData()
{
    dataSet = 0;
    if (mode == 2 || mode == 8 || mode == -1)
        mode = 4;
    setFourEnabled(true);
    modeEnabled[2] = false;
    modeEnabled[8] = false;
}

void DispPageLogic::ClickChangeData(int button)
{
    dataSet = button == 2 ? 2 : 1;
    // Mode 2 is kept; the rest fall to 4, because modes 0, 1, 3 and 5 are about to be disabled.
    if (mode != 2)
        mode = 4;
    setFourEnabled(false);
    if (m_context.layoutMode != 1) {
        modeEnabled[2] = true;
        modeEnabled[8] = true;
    }
}

void DispPageLogic::ClickMode(int choice)
{
    // Choice 10 is refused, so the report footer cannot be set by a click.
    if (choice < 0 || choice > 9)
        return;
    mode = ModeOfChoice(choice);
    // The mode picks the data setting only while none is chosen: in a multiple selection choice 6
    // gives dataSet 1 and disables the four, while choice 4 gives 0. Choice 9 leaves the data
    // open, and once dataSet is set a later click does not alter it.
    if (choice > 8 || !dataGroupVisible || dataSet != -1)
        return;
    const bool breakModes = choice == 2 || choice == 6 || choice == 7 || choice == 8;
    dataSet = breakModes ? 1 : 0;
    setFourEnabled(!breakModes);
}

void DispPageLogic::Leave(int *sheetMode, int *sheetCross) const
{
    *sheetMode = mode;
    // Outside cross-tab forms one object stores 0; the mixed sheet leaves
    // every object's own value alone.
    if (m_context.layoutMode == 4)
        *sheetCross = crossDisp;
    else
        *sheetCross = m_context.mixed ? -1 : 0;
}

// ---- the widget

CComnDispPagePropPage::CComnDispPagePropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 335, QStringLiteral("表示ページ"), 1)
{
    auto *layout = new QVBoxLayout(this);
    auto *modeBox = new QGroupBox(QStringLiteral("表示ページ"), this);
    auto *modeGrid = new QGridLayout(modeBox);
    auto *modeGroup = new QButtonGroup(this);
    for (int i = 0; i < DispPageLogic::kModeChoices; ++i) {
        auto *button = new QRadioButton(QString::fromUtf16(DispPageLogic::kModeCaptions[i]),
                                        modeBox);
        m_modes[size_t(i)] = button;
        modeGroup->addButton(button, i);
        // Six to a column: choice 7 goes to row 1 of column 1, counted from 0.
        modeGrid->addWidget(button, i % 6, i / 6);
        connect(button, &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            m_logic.ClickMode(i);
            showLogic();
        });
    }
    layout->addWidget(modeBox);
    m_dataBox = new QGroupBox(QStringLiteral("改ページ後のデータ"), this);
    auto *dataLayout = new QVBoxLayout(m_dataBox);
    const QString change = QStringLiteral("改ページ毎にデータ変更する");
    // The values 1 and 2 share one caption because showLogic shows at most one of these two
    // buttons, so the user sees a single choice.
    const QString captions[] = {QStringLiteral("通常 (最終ﾃﾞｰﾀ)"), change, change};
    for (int i = 0; i < 3; ++i) {
        m_data[size_t(i)] = new QRadioButton(captions[i], m_dataBox);
        dataLayout->addWidget(m_data[size_t(i)]);
        connect(m_data[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            if (i == 0)
                m_logic.ClickNormalData();
            else
                m_logic.ClickChangeData(i);
            showLogic();
        });
    }
    layout->addWidget(m_dataBox);
    m_typeBox = new QGroupBox(QStringLiteral("表示位置"), this);
    auto *typeLayout = new QVBoxLayout(m_typeBox);
    const QString types[] = {QStringLiteral("指定RECTのまま"),
                             QStringLiteral("テーブルがあればその末尾に"),
                             QStringLiteral("テーブルがあればその先頭に")};
    for (int i = 0; i < 3; ++i) {
        m_types[size_t(i)] = new QRadioButton(types[i], m_typeBox);
        typeLayout->addWidget(m_types[size_t(i)]);
        // Nothing else on the page depends on this value, so it is stored without a redraw; the
        // cross buttons work the same way.
        connect(m_types[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            m_logic.dispType = i;
        });
    }
    layout->addWidget(m_typeBox);
    m_crossBox = new QGroupBox(QStringLiteral("クロス表"), this);
    auto *crossLayout = new QVBoxLayout(m_crossBox);
    const QString crosses[] = {QStringLiteral("通常(分割ページに表示しない)"),
                               QStringLiteral("分割ページに表示"),
                               QStringLiteral("折り返し部にも表示")};
    for (int i = 0; i < 3; ++i) {
        m_cross[size_t(i)] = new QRadioButton(crosses[i], m_crossBox);
        crossLayout->addWidget(m_cross[size_t(i)]);
        connect(m_cross[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            m_logic.crossDisp = i;
        });
    }
    layout->addWidget(m_crossBox);
    layout->addStretch(1);
}

void CComnDispPagePropPage::Seed(CDrawObj *object)
{
    CShowCtrl *engine = Values().engine;
    if (engine) {
        m_context.layoutMode = engine->m_doc.layout.m_nSheetType;
        m_context.foldCount = engine->m_doc.paper.m_nFoldCount;
        m_context.tblHedCr = engine->m_doc.layout.m_bTblHedCr != 0;
    }
    if (object) {
        m_context.printType = object->m_nPrintType;
        m_context.objectKind = object->m_nObjectKind;
    }
    m_logic.dispType = DisplayTypeOf(object);
    Values().objectDispType = m_logic.dispType;
    Values().chosenDispType = m_logic.dispType;
    // The requires tests are settled at compile time for each object class, so a class without one
    // of these fields leaves the sheet's value as it was.
    VisitPrintObject(object, [&](auto &o) {
        if constexpr (requires { o.m_data.m_nPageDisp; })
            Values().dispPage = o.m_data.m_nPageDisp;
        if constexpr (requires { o.m_data.m_nCrossDisp; })
            Values().crossDisp = o.m_data.m_nCrossDisp;
        if constexpr (requires { o.m_data.m_nDataSet; })
            Values().dataSetMethod = o.m_data.m_nDataSet;
    });
}

void CComnDispPagePropPage::SeedUnchanged()
{
    CShowCtrl *engine = Values().engine;
    if (engine) {
        m_context.layoutMode = engine->m_doc.layout.m_nSheetType;
        m_context.foldCount = engine->m_doc.paper.m_nFoldCount;
        m_context.tblHedCr = engine->m_doc.layout.m_bTblHedCr != 0;
    }
    m_context.multi = true;
    m_context.mixed = Values().mixed != 0;
    if (Values().object) {
        m_context.printType = Values().object->m_nPrintType;
        m_context.objectKind = Values().object->m_nObjectKind;
    }
    if (m_context.mixed && engine) {
        // The wrapped-part choice only when every selected object can take it.
        bool allow = true;
        for (CDrawObj *o : engine->Editor().Selection()) {
            const int t = o->m_nPrintType;
            allow = allow && (t == kPrintLine || t == kPrintPolyLine || t == kPrintStatic);
        }
        m_context.crossWrapAllowed = allow;
    }
    // -1 stands for no position chosen and is passed on unless the user clicks one.
    m_logic.dispType = -1;
    Values().objectDispType = -1;
    Values().chosenDispType = -1;
}

void CComnDispPagePropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // Read again at each visit, because the condition page may have changed the macro and a
    // non-empty one disables the data-change buttons.
    m_context.loadMacro = Values().loadMacro;
    m_logic.Activate(m_context, Values().dispPage, &Values().dataSetMethod, Values().crossDisp);
    showLogic();
}

bool CComnDispPagePropPage::OnKillActive()
{
    m_logic.Leave(&Values().dispPage, &Values().crossDisp);
    // Leave does not write the data setting, so it is stored here; the condition page reads it to
    // decide whether a text field keeps its load-time tab.
    Values().dataSetMethod = m_logic.dataSet;
    Values().chosenDispType = m_logic.dispType;
    return true;
}

void CComnDispPagePropPage::Apply()
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    if (Values().mixed) {
        ApplyMixedDisplayPageToSelection(*engine, Values().dispPage, Values().dataSetMethod,
                                         Values().chosenDispType, Values().crossDisp);
        return;
    }
    ApplyDisplayPageToSelection(*engine, Values().dispPage, Values().chosenDispType,
                                Values().crossDisp);
}

void CComnDispPagePropPage::showLogic()
{
    m_updating = true;
    const int shown = DispPageLogic::ChoiceOfMode(m_logic.mode);
    for (int i = 0; i < DispPageLogic::kModeChoices; ++i) {
        QRadioButton *b = m_modes[size_t(i)];
        b->setAutoExclusive(false);
        b->setChecked(i == shown);
        b->setAutoExclusive(true);
        b->setEnabled(m_logic.modeEnabled[size_t(i)]);
        b->setVisible(m_logic.modeVisible[size_t(i)]);
    }
    m_dataBox->setVisible(m_logic.dataGroupVisible);
    m_data[1]->setVisible(m_logic.dataButtonShown == 1);
    m_data[2]->setVisible(m_logic.dataButtonShown == 2);
    for (int i = 0; i < 3; ++i) {
        QRadioButton *b = m_data[size_t(i)];
        // A checked auto-exclusive button refuses to be unchecked, so exclusivity is lifted while
        // it is set. Without that, a dataSet of -1 could not clear the group.
        b->setAutoExclusive(false);
        b->setChecked(i == 0 ? m_logic.dataSet == 0 : m_logic.dataSet == i);
        b->setAutoExclusive(true);
        // The normal-data button stays enabled, so a load-time macro still leaves that one to
        // choose.
        if (i > 0)
            b->setEnabled(m_logic.dataButtonsEnabled);
    }
    m_typeBox->setVisible(m_logic.dispTypeVisible);
    for (int i = 0; i < 3; ++i) {
        m_types[size_t(i)]->setAutoExclusive(false);
        m_types[size_t(i)]->setChecked(m_logic.dispType == i);
        m_types[size_t(i)]->setAutoExclusive(true);
        m_cross[size_t(i)]->setAutoExclusive(false);
        m_cross[size_t(i)]->setChecked(m_logic.crossDisp == i);
        m_cross[size_t(i)]->setAutoExclusive(true);
    }
    m_crossBox->setVisible(m_logic.crossVisible);
    m_cross[2]->setVisible(m_logic.crossThirdVisible);
    m_updating = false;
}

CPropPage *MakeDispPage(CEditPropSheet &sheet)
{
    return new CComnDispPagePropPage(sheet);
}
