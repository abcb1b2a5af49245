/*
 * Runs the cross-table settings page by moving values between its widgets and m_logic, which holds
 * the working values and decides what each change does. OnSetActive loads the logic from the
 * sheet's cross state and fills the widgets; OnKillActive reads the widgets back and lets the
 * logic accept or refuse leaving. In between, most handlers go through act, which reads the
 * widgets, applies one change to the logic and redraws the page. While showValues fills the
 * widgets, m_updating is set so that their signals are not taken for user input. The two title-row
 * lists are an exception: their choice is also written to the sheet state at once.
 */
#include "designer/props/pages/cross/crosspage.h"

#include "designer/props/crosslaunchers.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace crosspages {

using tablepages::StepSpin;

namespace {

constexpr int kLimit = 99999;

// The position in this list is the stored value: 0 means all title rows and n means the n-th row
// from the bottom, so index 2 is the second row from below. Reordering or inserting items would
// change the meaning of the stored indexes.
QStringList titleRowItems()
{
    QStringList items{QStringLiteral("全行")};
    const char16_t *digits[] = {u"１", u"２", u"３", u"４", u"５"};
    for (const char16_t *d : digits)
        items << QStringLiteral("下から ") + QString::fromUtf16(d) + QStringLiteral("行目");
    return items;
}

// Returns a reference into the sheet's column working copy, so an assignment through it changes
// the sheet at once, without waiting for OnKillActive.
crossdesign::CrossSheetState &stateOf(CEditPropSheet &sheet)
{
    return sheet.Columns().crossSheet;
}

} // namespace

// Takes one user action through the page: widgets to logic, then the change, then logic to
// widgets. The callable runs before act returns, so the handlers may pass lambdas that capture
// their locals by reference.
template <class F>
void CTable_ClossPropPage::act(F change)
{
    if (m_updating)
        return;
    // Reading must come before the change, because showValues afterwards overwrites the widgets,
    // and text typed but not yet taken over would be lost. It also puts the entry fields into the
    // entry that is still selected before the change can select another one.
    readValues();
    change();
    showValues();
}

// Builds the group boxes and then connects the handlers. No values are filled in here; that
// happens in OnSetActive, once the logic has been loaded from the sheet.
CTable_ClossPropPage::CTable_ClossPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, kDialogId, QStringLiteral("クロス設定"), kPageCode)
{
    auto *layout = new QGridLayout(this);
    // The bounds given here limit the spin itself, while the step callbacks assigned further down
    // decide where a step leads. The last argument is set for fields whose text may be empty,
    // meaning no value rather than 0.
    auto spin = [this](QWidget *parent, const char *name, int minimum, int maximum,
                       bool empty = false) {
        auto *s = new StepSpin(parent, QString::fromLatin1(name), minimum, maximum, empty);
        s->setFont(Sheet().EditFont());
        return s;
    };
    auto edit = [this](QWidget *parent, const char *name) {
        auto *e = Named(new QLineEdit(parent), name);
        e->setFont(Sheet().EditFont());
        return e;
    };
    auto check = [](QWidget *parent, const char *name, const QString &text) {
        return Named(new QCheckBox(text, parent), name);
    };
    auto radio = [](QWidget *parent, const char *name, const QString &text) {
        return Named(new QRadioButton(text, parent), name);
    };

    // ---- columns and titles
    auto *columns = new QGroupBox(QStringLiteral("クロス集計基本設定"), this);
    auto *cg = new QGridLayout(columns);
    // There may be no fixed columns at all, but the title rows and the repeated base columns start
    // at 1.
    m_fixed = spin(columns, "1404", 0, 19);
    m_title = spin(columns, "1405", 1, 15);
    m_repeat = spin(columns, "1406", 1, 19);
    cg->addWidget(new QLabel(QStringLiteral("固定列数"), columns), 0, 0);
    cg->addWidget(m_fixed, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("ﾀｲﾄﾙ行数"), columns), 1, 0);
    cg->addWidget(m_title, 1, 1);
    cg->addWidget(new QLabel(QStringLiteral("繰返基本列数"), columns), 2, 0);
    cg->addWidget(m_repeat, 2, 1);
    m_everyPage = check(columns, "1408", QStringLiteral("固定部を全ページに表示"));
    cg->addWidget(m_everyPage, 3, 0, 1, 2);
    m_link = check(columns, "1444", QStringLiteral("ｻﾌﾞｸﾛｽﾃｰﾌﾞﾙの下に表示を連携する"));
    cg->addWidget(m_link, 4, 0, 1, 2);
    layout->addWidget(columns, 0, 0);

    // ---- horizontal split
    auto *split = new QGroupBox(QStringLiteral("ページ分割　（X軸方向）"), this);
    auto *sg = new QGridLayout(split);
    m_splitMode[0] = radio(split, "1445", QStringLiteral("ﾘﾐｯﾀｰで分割"));
    m_splitMode[1] = radio(split, "1446", QStringLiteral("分割列を指定"));
    m_judge = spin(split, "1407", 0, 5);
    m_split = edit(split, "1423");
    sg->addWidget(m_splitMode[0], 0, 0);
    sg->addWidget(new QLabel(QStringLiteral("判定ﾀｲﾄﾙ行　下から"), split), 0, 1);
    sg->addWidget(m_judge, 0, 2);
    sg->addWidget(new QLabel(QStringLiteral("行目"), split), 0, 3);
    sg->addWidget(m_splitMode[1], 1, 0);
    sg->addWidget(new QLabel(QStringLiteral("分割列　（最大指定列数　10列）"), split), 1, 1);
    sg->addWidget(m_split, 1, 2, 1, 2);
    m_fold = check(split, "1422", QStringLiteral("分割のページ内折り返し表示"));
    m_gap = edit(split, "1424");
    sg->addWidget(m_fold, 2, 0, 1, 2);
    sg->addWidget(new QLabel(QStringLiteral("折り返し時次の表との間隔"), split), 3, 0, 1, 2);
    sg->addWidget(m_gap, 3, 2);
    layout->addWidget(split, 0, 1);

    // ---- vertical split and title texts
    auto *vertical = new QGroupBox(QStringLiteral("ページ分割　（Y軸方向）"), this);
    auto *vg = new QGridLayout(vertical);
    m_keepEqual = check(vertical, "1447", QStringLiteral("同じ項目を可能な限り同じページに収める"));
    m_judgeColumn = edit(vertical, "1429");
    vg->addWidget(m_keepEqual, 0, 0, 1, 2);
    vg->addWidget(new QLabel(QStringLiteral("判定明細列"), vertical), 1, 0);
    vg->addWidget(m_judgeColumn, 1, 1);
    layout->addWidget(vertical, 1, 0);
    auto *shrink = new QGroupBox(QStringLiteral("タイトル欄文字　自動縮小"), this);
    auto *hg = new QGridLayout(shrink);
    const char *shrinkIds[] = {"1430", "1431", "1432", "1433"};
    const char16_t *shrinkTexts[] = {u"固定部", u"繰返部", u"合計列", u"強調列"};
    // The index ties three things together: the name and caption taken here and v.shrink[i] in
    // showValues and readValues. Both arrays hold four elements, so m_shrink must not grow without
    // them.
    for (size_t i = 0; i < m_shrink.size(); ++i) {
        m_shrink[i] = check(shrink, shrinkIds[i], QString::fromUtf16(shrinkTexts[i]));
        hg->addWidget(m_shrink[i], 0, int(i));
    }
    m_vertical = check(shrink, "1456", QStringLiteral("ﾀｲﾄﾙ縦文字　1行目"));
    hg->addWidget(m_vertical, 1, 0, 1, 4);
    layout->addWidget(shrink, 1, 1);

    // ---- total and emphasis columns
    auto *total = new QGroupBox(QStringLiteral("【列】合計データ"), this);
    auto *tg = new QGridLayout(total);
    m_totalRow = Named(new QComboBox(total), "1434");
    m_totalRow->addItems(titleRowItems());
    m_totalSuffix = edit(total, "1412");
    // The limit counts QChars, not bytes, so ten full-width characters fit. QLineEdit applies it
    // to setText as well as to typing.
    m_totalSuffix->setMaxLength(10);
    m_widen = spin(total, "1421", 0, 10);
    m_fill[0] = radio(total, "1440", QStringLiteral("なし"));
    m_fill[1] = radio(total, "1441", QStringLiteral("あり"));
    m_fillColour = Named(new ColourSwatchButton(QStringLiteral("色"), total), "1438");
    tg->addWidget(new QLabel(QStringLiteral("判定ﾀｲﾄﾙ行"), total), 0, 0);
    tg->addWidget(m_totalRow, 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("判定末尾文字"), total), 1, 0);
    tg->addWidget(m_totalSuffix, 1, 1);
    tg->addWidget(new QLabel(QStringLiteral("列幅拡大"), total), 2, 0);
    tg->addWidget(m_widen, 2, 1);
    tg->addWidget(m_fill[0], 3, 0);
    tg->addWidget(m_fill[1], 3, 1);
    tg->addWidget(m_fillColour, 3, 2);
    layout->addWidget(total, 2, 0);
    auto *emphasis = new QGroupBox(QStringLiteral("強調列"), this);
    auto *eg = new QGridLayout(emphasis);
    m_emphasisRow = Named(new QComboBox(emphasis), "1435");
    m_emphasisRow->addItems(titleRowItems());
    m_emphasisSuffix = edit(emphasis, "1436");
    m_emphasisSuffix->setMaxLength(10);
    m_lineWidth = spin(emphasis, "1413", -1, kLimit, true);
    m_edges[0] = radio(emphasis, "1414", QStringLiteral("右端"));
    m_edges[1] = radio(emphasis, "1442", QStringLiteral("両端"));
    eg->addWidget(new QLabel(QStringLiteral("判定ﾀｲﾄﾙ行"), emphasis), 0, 0);
    eg->addWidget(m_emphasisRow, 0, 1);
    eg->addWidget(new QLabel(QStringLiteral("判定末尾文字"), emphasis), 1, 0);
    eg->addWidget(m_emphasisSuffix, 1, 1);
    eg->addWidget(new QLabel(QStringLiteral("列の線太さ"), emphasis), 2, 0);
    eg->addWidget(m_lineWidth, 2, 1);
    eg->addWidget(m_edges[0], 3, 0);
    eg->addWidget(m_edges[1], 3, 1);
    layout->addWidget(emphasis, 2, 1);

    // ---- total-row conditions
    auto *rows = new QGroupBox(QStringLiteral("【行】合計データ"), this);
    auto *rg = new QGridLayout(rows);
    m_list = Named(new QTableWidget(0, 2, rows), "1409");
    m_list->setHorizontalHeaderLabels({QStringLiteral("判定列"), QStringLiteral("判定文字")});
    // Whole-row, single selection lets the selection handler take the top row of the first range
    // as the index of the entry. Cells are not editable, since the fields beside the list change
    // the selected entry.
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    rg->addWidget(m_list, 0, 0, 6, 1);
    m_add = Named(new QPushButton(QStringLiteral("追加"), rows), "1415");
    m_delete = Named(new QPushButton(QStringLiteral("削除"), rows), "1416");
    rg->addWidget(m_add, 6, 0);
    rg->addWidget(m_delete, 7, 0);
    m_entryColumn = spin(rows, "1417", 1, kLimit);
    m_entryText = edit(rows, "1410");
    m_entryText->setMaxLength(9);
    m_entryFill[0] = radio(rows, "1418", QStringLiteral("なし"));
    m_entryFill[1] = radio(rows, "1419", QStringLiteral("あり"));
    m_entryFillColour = Named(new ColourSwatchButton(QStringLiteral("背景色"), rows), "1411");
    m_entryTextColour[0] = radio(rows, "1427", QStringLiteral("なし"));
    m_entryTextColour[1] = radio(rows, "1428", QStringLiteral("あり"));
    m_entryTextColourButton = Named(new ColourSwatchButton(QStringLiteral("文字色"), rows), "1425");
    m_entryWidth = spin(rows, "1437", -1, kLimit, true);
    m_entryWidth->setReadOnly(true);
    // The array index is the stored linePosition: 0 below, 1 above, 2 both. showEntry and
    // readEntry rely on this order.
    m_position[0] = radio(rows, "1443", QStringLiteral("下側"));
    m_position[1] = radio(rows, "1642", QStringLiteral("上側"));
    m_position[2] = radio(rows, "1448", QStringLiteral("上下両方"));
    m_direction = Named(new QComboBox(rows), "1641");
    // The item index is the direction handed to SetGrouping and returned by GroupingDirection,
    // with 0 releasing the group line, so the order must stay.
    m_direction->addItems({QStringLiteral("解除"), QStringLiteral("上方向　L"),
                           QStringLiteral("下方向  「")});
    m_grouping = spin(rows, "1024", 0, 10, true);
    auto label = [rows](const char16_t *text) { return new QLabel(QString::fromUtf16(text), rows); };
    rg->addWidget(label(u"判定列"), 0, 1);
    rg->addWidget(m_entryColumn, 0, 2);
    rg->addWidget(label(u"判定文字"), 1, 1);
    rg->addWidget(m_entryText, 1, 2, 1, 2);
    rg->addWidget(label(u"背景色"), 2, 1);
    rg->addWidget(m_entryFill[0], 2, 2);
    rg->addWidget(m_entryFill[1], 2, 3);
    rg->addWidget(m_entryFillColour, 2, 4);
    rg->addWidget(label(u"文字色"), 3, 1);
    rg->addWidget(m_entryTextColour[0], 3, 2);
    rg->addWidget(m_entryTextColour[1], 3, 3);
    rg->addWidget(m_entryTextColourButton, 3, 4);
    rg->addWidget(label(u"線太さ"), 4, 1);
    rg->addWidget(m_entryWidth, 4, 2);
    rg->addWidget(m_position[0], 5, 1);
    rg->addWidget(m_position[1], 5, 2);
    rg->addWidget(m_position[2], 5, 3);
    rg->addWidget(label(u"グループ線"), 6, 1);
    rg->addWidget(m_direction, 6, 2);
    rg->addWidget(m_grouping, 6, 3);
    layout->addWidget(rows, 3, 0, 1, 2);
    // The vertical-line move column is kept but not offered.
    m_lineMove = spin(this, "1449", 0, 5, true);
    // The hidden widget still carries the value: showValues puts v.lineMoveColumn into it and
    // readValues takes it back. Removing the widget without changing both would lose the stored
    // column.
    m_lineMove->hide();
    layout->setRowStretch(4, 1);

    // ---- spins with the page's bounds
    m_fixed->step = [this](int, int steps) {
        // The spin's own value argument is ignored because act has already read the widget into
        // the logic, including typed text. The logic then applies the step, and its result is
        // returned as the new value.
        act([&] { m_logic.StepFixedColumns(steps); });
        return m_logic.v.fixedColumns;
    };
    m_repeat->step = [this](int, int steps) {
        act([&] { m_logic.StepRepeatColumns(steps); });
        return m_logic.v.repeatColumns;
    };
    m_title->step = [this](int, int steps) {
        // Stepping the title rows also needs the sheet's cross state, unlike the other steps here,
        // which work from the logic's own values.
        act([&] { m_logic.StepTitleRows(steps, stateOf(Sheet())); });
        return m_logic.v.titleRows;
    };
    m_judge->step = [this](int, int steps) {
        // readValues does not read this spin, so the step starts from the row the logic holds and
        // not from text still being typed.
        act([&] { m_logic.StepJudgeTitleRow(steps); });
        return m_logic.v.judgeTitleRow;
    };
    m_widen->step = [this](int, int steps) {
        act([&] { m_logic.StepWiden(steps); });
        return m_logic.v.widen;
    };
    // Steps stop at 0, although the field allows -1 as its minimum: from -1, one step up gives 0
    // and one step down also gives 0. No act is needed, as readValues picks the width up with the
    // next action or on leaving.
    m_lineWidth->step = [](int value, int steps) { return std::max(value + steps, 0); };
    m_entryColumn->step = [this](int, int steps) {
        act([&] { m_logic.StepEntryColumn(steps); });
        // Looked up again after act, since the step may have changed the selection or the list.
        // Without an entry the result is 1, the same value showEntry displays then.
        const CrossSumRow *e = m_logic.Selected();
        return e ? e->column : 1;
    };
    // Unlike the emphasis width, this one can be stepped back from 0 to -1, which readEntry stores
    // as no width.
    m_entryWidth->step = [](int value, int steps) { return std::max(value + steps, -1); };
    m_grouping->step = [this](int, int steps) {
        act([&] { m_logic.StepGroupingAmount(steps); });
        return m_logic.GroupingAmount();
    };
    m_lineMove->step = [this](int, int steps) {
        act([&] { m_logic.StepLineMoveColumn(steps); });
        // The logic keeps this column as text, so the number is taken from the widget, which
        // showValues has just refilled inside act.
        return m_lineMove->value();
    };
    connect(m_judge, &QSpinBox::editingFinished, this, [this] {
        if (m_updating)
            return;
        // The typed row is offered to TypeJudgeTitleRow instead of being stored directly, so the
        // logic must still hold the previous row at that point. Whatever row it holds afterwards
        // is what showValues puts into the field, with a message shown first if there is one.
        const int before = m_logic.v.judgeTitleRow;
        readValues();
        m_logic.v.judgeTitleRow = before;
        const QString message = m_logic.TypeJudgeTitleRow(m_judge->value());
        if (!message.isEmpty())
            ShowPageMessage(this, message);
        showValues();
    });

    // ---- immediate choices
    for (int mode = 0; mode < 2; ++mode) {
        connect(m_splitMode[size_t(mode)], &QRadioButton::clicked, this,
                [this, mode] { act([&] { m_logic.ChooseSplitMode(mode); }); });
    }
    connect(m_fold, &QCheckBox::clicked, this,
            [this](bool on) { act([&] { m_logic.SetFold(on); }); });
    connect(m_keepEqual, &QCheckBox::clicked, this,
            [this](bool on) { act([&] { m_logic.SetKeepEqual(on); }); });
    connect(m_fill[0], &QRadioButton::clicked, this, [this] { act([&] { m_logic.SetTotalFill(false); }); });
    connect(m_fill[1], &QRadioButton::clicked, this, [this] { act([&] { m_logic.SetTotalFill(true); }); });
    connect(m_fillColour, &QPushButton::clicked, this, [this] {
        // The other fields are read before the dialog opens, so showValues does not reset them
        // afterwards. Cancelling leaves totalFill as it was. readValues does not touch the colour,
        // so it can be set in the logic directly.
        readValues();
        if (const auto colour = PickPageColour(this, m_logic.v.totalFill))
            m_logic.v.totalFill = *colour;
        showValues();
    });
    // The list selections reach the sheet at once.
    connect(m_totalRow, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The logic gets the index first and the sheet state second, so both agree until the page
        // is left. The m_updating test keeps the setCurrentIndex call in showValues from writing
        // to the sheet, and an index of -1 is not stored.
        if (!m_updating && index >= 0)
            stateOf(Sheet()).s.SumLabelMode = m_logic.v.totalTitleRow = index;
    });
    connect(m_emphasisRow, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_updating && index >= 0)
            stateOf(Sheet()).s.SumKeyMode = m_logic.v.emphasisTitleRow = index;
    });

    // ---- the entries
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_updating)
            return;
        const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
        // Moving from entry 0 to entry 2 first stores the fields in entry 0, then selects 2, then
        // shows its values. An empty selection is passed on as -1.
        act([&] { m_logic.Select(ranges.isEmpty() ? -1 : ranges.front().topRow()); });
    });
    connect(m_add, &QPushButton::clicked, this, [this] { act([&] { m_logic.AddEntry(); }); });
    connect(m_delete, &QPushButton::clicked, this, [this] { act([&] { m_logic.DeleteEntry(); }); });
    // The change is empty because readValues already stores the fields in the selected entry; the
    // redraw then brings the list cells up to date.
    auto entryChanged = [this] { act([] {}); };
    connect(m_entryText, &QLineEdit::textEdited, this, entryChanged);
    connect(m_entryColumn, &QSpinBox::editingFinished, this, entryChanged);
    for (QRadioButton *r : m_position)
        connect(r, &QRadioButton::clicked, this, entryChanged);
    connect(m_entryFill[0], &QRadioButton::clicked, this, [this] {
        act([&] { if (CrossSumRow *e = m_logic.Selected()) e->bandColor = kNoColor; });
    });
    connect(m_entryFill[1], &QRadioButton::clicked, this, [this] {
        // Having a colour means holding something other than kNoColor, so switching the background
        // on needs a starting colour, here white. The redraw then enables the colour button.
        act([&] { if (CrossSumRow *e = m_logic.Selected()) e->bandColor = 0xFFFFFF; });
    });
    connect(m_entryTextColour[0], &QRadioButton::clicked, this, [this] {
        act([&] { if (CrossSumRow *e = m_logic.Selected()) e->textColor = kNoColor; });
    });
    connect(m_entryTextColour[1], &QRadioButton::clicked, this, [this] {
        // Text starts from black, where COLORREF 0 is a real colour and distinct from kNoColor.
        act([&] { if (CrossSumRow *e = m_logic.Selected()) e->textColor = 0; });
    });
    auto pick = [this](bool fill) {
        readValues();
        if (CrossSumRow *e = m_logic.Selected()) {
            // The reference points into the logic's entry list and is held while the dialog is
            // open, so nothing may add or remove entries before the chosen colour is stored.
            COLORREF &colour = fill ? e->bandColor : e->textColor;
            if (const auto chosen = PickPageColour(this, colour))
                colour = *chosen;
        }
        showValues();
    };
    // The lambda is captured by value because it is a local of the constructor, while the
    // connection lives on after the constructor has returned.
    connect(m_entryFillColour, &QPushButton::clicked, this, [pick] { pick(true); });
    connect(m_entryTextColourButton, &QPushButton::clicked, this, [pick] { pick(false); });
    // activated is emitted for the user's choice only, not for setCurrentIndex. The current amount
    // is passed along so that a new direction is applied together with it.
    connect(m_direction, &QComboBox::activated, this, [this](int direction) {
        act([&] {
            m_logic.SetGrouping(direction, m_logic.GroupingAmount());
        });
    });
}

void CTable_ClossPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_logic.Load(stateOf(Sheet()));
    // Hiding the check box does not drop its setting: showValues still sets it and readValues
    // still reads it, so the loaded value is kept.
    m_link->setVisible(stateOf(Sheet()).showLinkCheck);
    showValues();
}

// Returns true when the page may be left. A refusal shows the logic's message and keeps the page
// active, and the cross page data stays unchanged.
bool CTable_ClossPropPage::OnKillActive()
{
    readValues();
    QString message;
    crossdesign::CrossSheetState &state = stateOf(Sheet());
    if (m_logic.Leave(state, &message)) {
        // The detail column page lets columns be inserted up to the counts
        // set here.
        CrossPageData &data = Sheet().Columns().cross;
        // Both counts are taken from the sheet state only after Leave has succeeded, so the detail
        // column page does not get counts from a refused page.
        data.fixedColumns = state.s.FixedColumns;
        data.repeatColumns = state.s.RepeatColumns;
        return true;
    }
    ShowPageMessage(this, message);
    return false;
}

void CTable_ClossPropPage::showValues()
{
    // Must be set before the first setter. Otherwise selectRow, for example, would emit a
    // selection change that runs act and reads half-filled widgets back into the logic.
    m_updating = true;
    const CrossPageLogic::Values &v = m_logic.v;
    m_fixed->setValue(v.fixedColumns);
    m_title->setValue(v.titleRows);
    m_repeat->setValue(v.repeatColumns);
    m_everyPage->setChecked(v.fixedEveryPage);
    m_link->setChecked(v.link);
    m_splitMode[0]->setChecked(v.splitMode == 0);
    m_splitMode[1]->setChecked(v.splitMode == 1);
    m_judge->setValue(v.judgeTitleRow);
    // The two split modes exclude each other's input: mode 0 opens the judged title row and mode 1
    // the list of split columns. The closed field keeps showing its value.
    m_judge->setEnabled(v.splitMode == 0);
    m_split->setText(v.splitText);
    m_split->setEnabled(v.splitMode == 1);
    m_fold->setChecked(v.fold);
    m_fold->setEnabled(m_logic.foldEnabled);
    m_gap->setText(v.foldGap);
    m_gap->setEnabled(v.fold);
    m_keepEqual->setChecked(v.keepEqual);
    m_keepEqual->setEnabled(m_logic.keepEqualEnabled);
    m_judgeColumn->setText(v.judgeDetailColumn);
    m_judgeColumn->setEnabled(m_logic.keepEqualEnabled && v.keepEqual);
    for (size_t i = 0; i < m_shrink.size(); ++i)
        m_shrink[i]->setChecked(v.shrink[i]);
    m_vertical->setChecked(v.verticalTitle);
    m_totalRow->setCurrentIndex(v.totalTitleRow);
    m_totalSuffix->setText(v.totalSuffix);
    m_widen->setValue(v.widen);
    // There is no separate on/off flag for the fill; kNoColor itself means none, and both radios
    // and the colour button follow from it.
    m_fill[0]->setChecked(v.totalFill == kNoColor);
    m_fill[1]->setChecked(v.totalFill != kNoColor);
    m_fillColour->SetColour(v.totalFill);
    m_fillColour->setEnabled(v.totalFill != kNoColor);
    m_emphasisRow->setCurrentIndex(v.emphasisTitleRow);
    m_emphasisSuffix->setText(v.emphasisSuffix);
    m_lineWidth->SetText(v.emphasisLineWidth);
    m_edges[0]->setChecked(v.bothEnds == 0);
    m_edges[1]->setChecked(v.bothEnds != 0);
    m_lineMove->SetText(v.lineMoveColumn);
    // The table is refilled so that row i shows entries[i], which lets the selection handler use
    // the row as an index. setItem deletes the item it replaces, so old cells need no cleanup.
    m_list->setRowCount(int(v.entries.size()));
    for (int i = 0; i < int(v.entries.size()); ++i) {
        const CrossSumRow &e = v.entries[size_t(i)];
        m_list->setItem(i, 0, new QTableWidgetItem(QString::number(e.column)));
        m_list->setItem(i, 1, new QTableWidgetItem(e.text));
    }
    m_list->clearSelection();
    if (v.selected >= 0)
        m_list->selectRow(v.selected);
    showEntry();
    m_updating = false;
}

// Fills the fields of the selected entry, or neutral values from a default CrossSumRow when there
// is none. It emits the same kinds of signals as showValues and relies on that caller having set
// m_updating.
void CTable_ClossPropPage::showEntry()
{
    const bool on = m_logic.EntryControlsEnabled();
    const CrossSumRow none;
    // The index is not checked here, so EntryControlsEnabled may return true only while v.selected
    // is a valid position in the list.
    const CrossSumRow &e = on ? m_logic.v.entries[size_t(m_logic.v.selected)] : none;
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_entryColumn, m_entryText, m_entryFill[0], m_entryFill[1], m_entryTextColour[0],
             m_entryTextColour[1], m_entryWidth, m_position[0], m_position[1], m_position[2],
             m_direction, m_delete})
        w->setEnabled(on);
    m_entryColumn->setValue(on ? e.column : 1);
    m_entryText->setText(e.text);
    // A negative width means none and is shown as an empty field, whereas 0 is shown as "0".
    // readEntry turns the empty text back into -1.
    m_entryWidth->SetText(on && e.lineWidth >= 0 ? QString::number(e.lineWidth) : QString());
    for (size_t i = 0; i < m_position.size(); ++i)
        m_position[i]->setChecked(on && e.linePosition == int(i));
    m_entryFill[0]->setChecked(on && e.bandColor == kNoColor);
    m_entryFill[1]->setChecked(on && e.bandColor != kNoColor);
    m_entryFillColour->SetColour(e.bandColor);
    m_entryFillColour->setEnabled(on && e.bandColor != kNoColor);
    m_entryTextColour[0]->setChecked(on && e.textColor == kNoColor);
    m_entryTextColour[1]->setChecked(on && e.textColor != kNoColor);
    m_entryTextColourButton->SetColour(e.textColor);
    m_entryTextColourButton->setEnabled(on && e.textColor != kNoColor);
    m_direction->setCurrentIndex(m_logic.GroupingDirection());
    const int amount = m_logic.GroupingAmount();
    // An amount of 0 is shown as an empty field.
    m_grouping->SetText(amount > 0 ? QString::number(amount) : QString());
    // Replaces the state the loop above gave the direction list, because grouping has its own
    // condition beyond an entry being selected. This line must therefore stay after the loop.
    m_direction->setEnabled(m_logic.GroupingEnabled());
    m_grouping->setEnabled(m_logic.GroupingEnabled());
    m_add->setEnabled(m_logic.AddEnabled());
}

// Copies the widgets into the logic's values without checking them; texts such as the split
// columns and the gap are taken as typed. The split mode, the judged title row and the colours are
// left out, as their handlers change the logic directly.
void CTable_ClossPropPage::readValues()
{
    CrossPageLogic::Values &v = m_logic.v;
    // A number still being typed may not be in value() yet, so interpretText takes it over first.
    // Without it, clicking another control could work with the previous number.
    for (QSpinBox *s : {static_cast<QSpinBox *>(m_fixed), static_cast<QSpinBox *>(m_title),
                        static_cast<QSpinBox *>(m_repeat), static_cast<QSpinBox *>(m_widen),
                        static_cast<QSpinBox *>(m_lineWidth)})
        s->interpretText();
    v.fixedColumns = m_fixed->value();
    v.titleRows = m_title->value();
    v.repeatColumns = m_repeat->value();
    v.fixedEveryPage = m_everyPage->isChecked();
    v.link = m_link->isChecked();
    v.splitText = m_split->text();
    v.fold = m_fold->isChecked();
    v.foldGap = m_gap->text();
    v.keepEqual = m_keepEqual->isChecked();
    v.judgeDetailColumn = m_judgeColumn->text();
    for (size_t i = 0; i < m_shrink.size(); ++i)
        v.shrink[i] = m_shrink[i]->isChecked();
    v.verticalTitle = m_vertical->isChecked();
    // A combo box without a selection reports -1, which becomes 0, the choice for all title rows.
    v.totalTitleRow = std::max(m_totalRow->currentIndex(), 0);
    v.totalSuffix = m_totalSuffix->text();
    v.widen = m_widen->value();
    v.emphasisTitleRow = std::max(m_emphasisRow->currentIndex(), 0);
    v.emphasisSuffix = m_emphasisSuffix->text();
    // Kept as text, since an empty width differs from 0 and a number alone would blur that.
    v.emphasisLineWidth = m_lineWidth->Text();
    v.bothEnds = m_edges[1]->isChecked() ? 1 : 0;
    v.lineMoveColumn = m_lineMove->Text();
    readEntry();
}

void CTable_ClossPropPage::readEntry()
{
    CrossSumRow *e = m_logic.Selected();
    if (!e)
        return;
    m_entryColumn->interpretText();
    e->column = std::max(m_entryColumn->value(), 1);
    // The mark is kept only for an entry on column 1. Changing the column to 3 clears it, and
    // going back to 1 does not restore it.
    if (e->column != 1)
        e->mark = 0;
    e->text = m_entryText->text();
    const QString width = m_entryWidth->Text();
    e->lineWidth = width.isEmpty() ? -1 : width.toInt();
    // If no button is checked, the entry keeps the position it had.
    for (size_t i = 0; i < m_position.size(); ++i) {
        if (m_position[i]->isChecked())
            e->linePosition = int(i);
    }
}

CPropPage *MakeCrossSettingsPage(CEditPropSheet &sheet)
{
    return new CTable_ClossPropPage(sheet);
}

} // namespace crosspages
