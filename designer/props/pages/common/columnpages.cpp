// The shared column pages' widgets: lists, fields and buttons over the
// logic, the macro panel of the data control page and the binding of a
// grid's lists to the sheet.

#include "designer/props/pages/common/columnpages.h"

#include "designer/props/commoncolumnpages.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/macropanel.h"
#include "designer/props/textwidgets.h"
#include "engine/macro/macrocheck.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace commonpages {

namespace {

// ResolveColumnData compares this with the layout's m_nSheetType to set crossTabForm.
constexpr int kCrossTabForm = 4;

// Builds a read-only list that starts with no rows and has one column per header. Whole rows are
// selected one at a time, so the handlers can use the current row directly as the entry's index in
// the logic.
QTableWidget *makeList(QWidget *parent, const QStringList &headers)
{
    auto *list = Named(new QTableWidget(0, int(headers.size()), parent), "list");
    list->setHorizontalHeaderLabels(headers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    list->setMinimumWidth(180);
    return list;
}

// Fills the cells of a row that must already exist. Rows added by setRowCount have no items yet,
// so missing ones are created and then belong to the table; existing ones just get new text. Cells
// beyond the column count are dropped.
void setRow(QTableWidget *list, int row, const QStringList &cells)
{
    for (int c = 0; c < cells.size() && c < list->columnCount(); ++c) {
        QTableWidgetItem *item = list->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            list->setItem(row, c, item);
        }
        item->setText(cells[c]);
    }
}

void selectRow(QTableWidget *list, int row)
{
    // With the list's signals blocked, a selection made by code does not come back through
    // itemSelectionChanged as if the user had clicked. A row of -1, or one past the end, leaves
    // nothing selected.
    const QSignalBlocker block(list);
    list->clearSelection();
    if (row >= 0 && row < list->rowCount())
        list->selectRow(row);
}

// A number field whose typed values the logic may refuse: its own range is
// wide, the page's check decides.
QSpinBox *numberField(QWidget *parent, const char *name)
{
    auto *box = Named(new QSpinBox(parent), name);
    // The minimum doubles as the mark for "no entry": Refresh sets -9999 when nothing is selected,
    // and the special text then shows a blank instead of the number.
    box->setRange(-9999, 99999);
    // Without an entry the field is cleared (it stands at its minimum).
    box->setSpecialValueText(QStringLiteral(" "));
    return box;
}

// "設定追加" and "設定削除" of a list page: the list refilled, the page
// shown again and the focus on the list; a refused addition shows its message.
template <class Page, class Logic>
void connectListButtons(Page *page, Logic &logic, QPushButton *add, QPushButton *remove,
                        QTableWidget *list)
{
    // The logic is captured by reference. The callers pass the page's own member, and the page is
    // the connection's context object, so the reference holds as long as the connection does.
    QObject::connect(add, &QPushButton::clicked, page, [page, &logic, list] {
        QString message;
        if (!logic.Add(&message)) {
            ShowPageMessage(page, message);
            return;
        }
        // The logic has already changed its entries and its selection here. FillList rebuilds the
        // rows and selects the logic's entry again, and Refresh then writes that entry into the
        // fields; neither does the other's part.
        page->FillList();
        page->Refresh();
        list->setFocus();
    });
    QObject::connect(remove, &QPushButton::clicked, page, [page, &logic, list] {
        // Delete reports nothing back. The button is enabled by Refresh when there is something to
        // remove, so the state has to be refreshed after each deletion.
        logic.Delete();
        page->FillList();
        page->Refresh();
        list->setFocus();
    });
}

} // namespace

// Gathers what a column page edits. A list bound by the sheet takes precedence, otherwise the
// sheet's own copy is used. The lists are handed on as pointers, so edits reach the bound data
// directly and that data must outlive the page's use of it. The pages call this on each
// activation, which is how they pick up a changed binding.
CommonColumnData ResolveColumnData(CEditPropSheet &sheet)
{
    SheetColumnCopy &c = sheet.Columns();
    const SheetColumnCopy::CommonBinding &b = c.common;
    CommonColumnData d;
    d.controls = b.controls ? b.controls : &c.controls;
    d.separators = b.separators ? b.separators : &c.separators;
    d.titleLines = b.titleLines ? b.titleLines : &c.titleLines;
    d.textDisplay = b.textDisplay;
    d.merge = &c.merge;
    // Counts and heights are read through their pointers now and kept as values, so a later change
    // to the bound numbers shows up at the next activation.
    d.columnCount = b.columnCount ? *b.columnCount : c.detailCount;
    d.grid = b.editsGrid != 0;
    d.titleHeight = b.titleHeight ? *b.titleHeight : 0;
    // A missing split count and a count of zero both mean a detail of a single row.
    d.multiRowDetail = b.splitCount && *b.splitCount > 0;
    // Without an engine there is no layout to ask, and crossTabForm keeps its initial value.
    if (const CShowCtrl *engine = sheet.Values().engine)
        d.crossTabForm = engine->m_doc.layout.m_nSheetType == kCrossTabForm;
    return d;
}

// ---------------------------------------------------------------- TextSpin

TextSpin::TextSpin(QWidget *parent, const QString &name) : QAbstractSpinBox(parent)
{
    setObjectName(name);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
}

QString TextSpin::Text() const
{
    return lineEdit()->text();
}

// QLineEdit::setText moves the cursor to the end and clears the undo history even for the same
// text, so an unchanged text is left alone.
void TextSpin::SetText(const QString &text)
{
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

// The widget holds text and no number of its own. The signed step count, such as 1 for the up
// arrow or -10 for Page Down, goes to the owner's callback, which works out the new text and
// writes it back with SetText. Without a callback a step does nothing.
void TextSpin::stepBy(int steps)
{
    if (stepped)
        stepped(steps);
}

// ---------------------------------------------------------------- column data control

CComnCntrlPropPage::CComnCntrlPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 344, QStringLiteral("列データコントロール"), 6)
{
    using L = ControlPageLogic;
    // The constructor builds and connects the widgets without any column data; values arrive in
    // OnSetActive. Handlers of signals that also fire when code sets a value test m_updating, so
    // that Refresh does not write back into the logic.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    m_list = makeList(this, {QStringLiteral("設定位置"), QStringLiteral("コントロール")});
    layout->addWidget(m_list, 0, 0, 4, 1);
    auto *buttons = new QHBoxLayout;
    m_add = Named(new QPushButton(QStringLiteral("設定追加"), this), "add");
    m_delete = Named(new QPushButton(QStringLiteral("設定削除"), this), "delete");
    m_titleRef = Named(new QPushButton(QStringLiteral("ﾀｲﾄﾙ参照"), this), "titleReference");
    m_copy = Named(new QPushButton(QStringLiteral("ｺﾋﾟｰ"), this), "copy");
    m_paste = Named(new QPushButton(QStringLiteral("貼付"), this), "paste");
    for (QPushButton *b : {m_add, m_delete, m_titleRef, m_copy, m_paste})
        buttons->addWidget(b);
    layout->addLayout(buttons, 4, 0, 1, 2);

    auto *place = new QHBoxLayout;
    place->addWidget(new QLabel(QStringLiteral("設定位置"), this));
    m_column = Named(new QSpinBox(this), "column");
    // A new spin box stands at 0, so this range moves it to 1 and emits valueChanged. The handler
    // is connected further down, so that first change does not reach the logic.
    m_column->setRange(1, 999);
    place->addWidget(m_column);
    place->addWidget(new QLabel(QStringLiteral("列"), this));
    place->addStretch();
    layout->addLayout(place, 0, 1);

    auto *types = new QGroupBox(QStringLiteral("コントロール"), this);
    // The grid is kept as a member because Refresh places the type buttons again whenever some of
    // them are hidden.
    auto *typeGrid = m_typeGrid = new QGridLayout(types);
    // Types count from 1 while the array counts from 0. Two buttons go in a row: type 3 lands in
    // row 1, column 0, and type 10 in row 4, column 1, which leaves row 5 for the link note.
    for (int t = 1; t <= 10; ++t) {
        auto *radio = new QRadioButton(L::ChoiceName(t), types);
        radio->setObjectName(QStringLiteral("type%1").arg(t));
        m_types[size_t(t - 1)] = radio;
        typeGrid->addWidget(radio, (t - 1) / 2, (t - 1) % 2);
        connect(radio, &QRadioButton::clicked, this, [this, t] {
            if (m_updating)
                return;
            // The kind's name appears in the list's second column, so the list is refilled as well
            // as the fields.
            m_logic.ChooseType(t);
            FillList();
            Refresh();
        });
    }
    m_linkNote = new QLabel(QStringLiteral("※リンクカラムの列は自動折返しになります"), types);
    typeGrid->addWidget(m_linkNote, 5, 0, 1, 2);
    layout->addWidget(types, 1, 1);

    auto *detail = new QGroupBox(QStringLiteral("詳細"), this);
    auto *d = new QGridLayout(detail);
    d->addWidget(new QLabel(QStringLiteral("数値書式"), detail), 0, 0);
    m_numberFormat = Named(new QLineEdit(detail), "numberFormat");
    d->addWidget(m_numberFormat, 0, 1, 1, 3);
    m_numberRef = Named(new QPushButton(QStringLiteral("参照"), detail), "numberReference");
    d->addWidget(m_numberRef, 0, 4);
    // The position in this table is the rounding value: r goes to ChooseRounding and is compared
    // with shown.rounding in Refresh, so the order must match the logic's numbering.
    static const char *const roundings[] = {"端数処理無", "切捨", "四捨五入", "切上げ"};
    for (int r = 0; r < 4; ++r) {
        m_rounding[size_t(r)] = new QRadioButton(QString::fromUtf8(roundings[r]), detail);
        m_rounding[size_t(r)]->setObjectName(QStringLiteral("rounding%1").arg(r));
        d->addWidget(m_rounding[size_t(r)], 1, r);
        connect(m_rounding[size_t(r)], &QRadioButton::clicked, this, [this, r] {
            if (m_updating)
                return;
            m_logic.ChooseRounding(r);
            Refresh();
        });
    }
    d->addWidget(new QLabel(QStringLiteral("小数位"), detail), 2, 0);
    // Decimals are edited as text. For typed and for stepped values alike, the logic returns the
    // text to show, and the handlers put that in the field.
    m_decimals = new TextSpin(detail, QStringLiteral("decimals"));
    d->addWidget(m_decimals, 2, 1);
    d->addWidget(new QLabel(QStringLiteral("年月日書式"), detail), 3, 0);
    m_dateFormat = Named(new QLineEdit(detail), "dateFormat");
    d->addWidget(m_dateFormat, 3, 1, 1, 3);
    m_dateRef = Named(new QPushButton(QStringLiteral("参照"), detail), "dateReference");
    d->addWidget(m_dateRef, 3, 4);
    d->addWidget(new QLabel(QStringLiteral("バーコード"), detail), 4, 0);
    m_barcode = Named(new QComboBox(detail), "barcode");
    d->addWidget(m_barcode, 4, 1);
    d->addWidget(new QLabel(QStringLiteral("データ長"), detail), 4, 2);
    m_dataLength = Named(new QSpinBox(detail), "dataLength");
    m_dataLength->setRange(0, 255);
    d->addWidget(m_dataLength, 4, 3);
    m_trim = Named(new QCheckBox(QStringLiteral("ﾃﾞｰﾀをﾄﾘﾑする"), detail), "trim");
    d->addWidget(m_trim, 5, 1, 1, 2);
    m_shrink[0] = Named(new QRadioButton(QStringLiteral("2/3固定縮小"), detail), "shrink0");
    m_shrink[1] = Named(new QRadioButton(QStringLiteral("枠に合わせて縮小"), detail), "shrink1");
    d->addWidget(m_shrink[0], 6, 1);
    d->addWidget(m_shrink[1], 6, 2, 1, 2);
    d->addWidget(new QLabel(QStringLiteral("データ読込時"), detail), 7, 0);
    m_loadMacro = Named(new QPlainTextEdit(detail), "1112");
    d->addWidget(m_loadMacro, 7, 1, 1, 4);
    d->addWidget(new QLabel(QStringLiteral("装飾(表示時)"), detail), 8, 0);
    m_displayMacro = Named(new QPlainTextEdit(detail), "1116");
    d->addWidget(m_displayMacro, 8, 1, 1, 4);
    for (QPlainTextEdit *e : {m_loadMacro, m_displayMacro})
        e->setMaximumHeight(60);
    // The rounding and shrink choices share the group box but not their state.
    auto *roundingGroup = new QButtonGroup(detail);
    for (QRadioButton *r : m_rounding)
        roundingGroup->addButton(r);
    auto *shrinkGroup = new QButtonGroup(detail);
    for (QRadioButton *r : m_shrink)
        shrinkGroup->addButton(r);
    m_evaluate = Named(new QPushButton(QStringLiteral("項目評価"), detail), "evaluate");
    d->addWidget(m_evaluate, 9, 4);
    layout->addWidget(detail, 2, 1, 2, 1);

    // The combo index serves as the barcode number in both directions, in ChooseBarcode and in
    // shown.barcode, so the items must keep the order of BarcodeKinds.
    for (const QString &kind : L::BarcodeKinds())
        m_barcode->addItem(kind);

    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_updating)
            return;
        m_logic.Select(m_list->currentRow());
        Refresh();
    });
    connectListButtons(this, m_logic, m_add, m_delete, m_list);
    // The lambda reads data.grid at the time of the click, so the reference opens for the binding
    // of the latest activation: 1 for a grid, 0 otherwise.
    connect(m_titleRef, &QPushButton::clicked, this,
            [this] { Sheet().ShowColumnReference(m_logic.data.grid ? 1 : 0); });
    // Copying leaves the entries as they are, so the list is not refilled. Refresh asks Available
    // again, which also decides whether the paste button is enabled.
    connect(m_copy, &QPushButton::clicked, this, [this] {
        m_logic.Copy();
        Refresh();
    });
    connect(m_paste, &QPushButton::clicked, this, [this] {
        m_logic.Paste();
        FillList();
        Refresh();
    });
    // This fires on each keystroke, so typing 12 sends 1 and then 12. Just the list is refilled,
    // because the field being typed in already shows the value.
    connect(m_column, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_updating)
            return;
        m_logic.SetColumn(value);
        FillList();
    });
    // textEdited fires for the user's typing and not for setText, so the two format fields need no
    // m_updating test.
    connect(m_numberFormat, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_logic.SetNumberFormat(text); });
    connect(m_dateFormat, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_logic.SetDateFormat(text); });
    // The setText below does not raise textEdited, so the chosen format is passed to the logic
    // explicitly. Kind 10 picks a number format and 20 a date format; an empty result leaves field
    // and logic untouched.
    const auto pickFormat = [this](int kind, QLineEdit *field) {
        if (const std::optional<QString> chosen = CUsingDlg::Pick(this, kind)) {
            field->setText(*chosen);
            if (kind == 10)
                m_logic.SetNumberFormat(*chosen);
            else
                m_logic.SetDateFormat(*chosen);
        }
    };
    connect(m_numberRef, &QPushButton::clicked, this,
            [this, pickFormat] { pickFormat(10, m_numberFormat); });
    connect(m_dateRef, &QPushButton::clicked, this,
            [this, pickFormat] { pickFormat(20, m_dateFormat); });
    // The typed text is checked when editing ends by Enter or loss of focus, and the field then
    // shows what the logic made of it. OnKillActive repeats this for text still unconfirmed.
    connect(m_decimals->Edit(), &QLineEdit::editingFinished, this, [this] {
        m_decimals->SetText(m_logic.TypeDecimals(m_decimals->Text()));
    });
    m_decimals->stepped = [this](int steps) {
        m_decimals->SetText(m_logic.StepDecimals(steps));
    };
    // activated fires for a choice by the user and not for setCurrentIndex, so the Refresh in this
    // handler cannot call it again.
    connect(m_barcode, &QComboBox::activated, this, [this](int index) {
        m_logic.ChooseBarcode(index);
        Refresh();
    });
    connect(m_dataLength, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_updating)
            m_logic.SetDataLength(value);
    });
    // toggled also fires when Refresh calls setChecked, which is why the guard is needed here.
    connect(m_trim, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating)
            m_logic.SetTrim(on);
    });
    for (int i = 0; i < 2; ++i)
        connect(m_shrink[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (!m_updating)
                m_logic.SetShrink(i);
        });
    // Both editors report through the same SetMacroText, which is not told which of them changed.
    // textChanged fires for setPlainText too, so without the guard a Refresh would send its own
    // text back as an edit.
    for (QPlainTextEdit *edit : {m_loadMacro, m_displayMacro}) {
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
            if (!m_updating)
                m_logic.SetMacroText(edit->toPlainText());
        });
        edit->installEventFilter(this);
    }
    connect(m_evaluate, &QPushButton::clicked, this, [this] { EvaluateMacro(); });
}

CComnCntrlPropPage::~CComnCntrlPropPage()
{
    // OnSetActive creates the panel, so on a page that was never activated this is null and the
    // delete does nothing.
    delete m_panel;
}

// Row i shows entry i of the bound list, the relation on which Select(currentRow) depends. The
// pointer to the list must be set whenever Count is above zero.
void CComnCntrlPropPage::FillList()
{
    const bool was = m_updating;
    // Shrinking the table can drop the selected row and raise itemSelectionChanged, which must not
    // change the logic's selection. The former value is restored at the end instead of false, so a
    // call made inside another guarded update does not lift that guard early.
    m_updating = true;
    const int count = m_logic.Count();
    m_list->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        const CNTROL &e = (*m_logic.data.controls)[size_t(i)];
        setRow(m_list, i, {ColumnCell(e.nColumn), ControlPageLogic::ListName(e.nKind)});
    }
    selectRow(m_list, m_logic.selected);
    m_updating = was;
}

// Writes the logic's state to the widgets and reads nothing back: shown gives the values,
// Available gives what is enabled or visible. Handlers must therefore pass an edit to the logic
// before calling this, or the edit is overwritten.
void CComnCntrlPropPage::Refresh()
{
    const bool was = m_updating;
    m_updating = true;
    const ControlPageLogic::Shown &s = m_logic.shown;
    const ControlPageLogic::Enabled a = m_logic.Available();
    m_column->setValue(s.column);
    m_column->setEnabled(a.column);
    for (int t = 1; t <= 10; ++t) {
        QRadioButton *radio = m_types[size_t(t - 1)];
        radio->setChecked(t == s.type);
        // The link column needs its own permission in addition to the one for the types as a
        // whole.
        radio->setEnabled(t == ControlPageLogic::LinkColumn ? a.types && a.linkColumn : a.types);
    }
    m_types[ControlPageLogic::LinkColumn - 1]->setVisible(a.linkColumnShown);
    m_linkNote->setVisible(a.linkColumnShown);
    m_types[ControlPageLogic::RunningTotal - 1]->setVisible(a.runningTotalShown);
    // The choices shown close up, two a row.
    int place = 0;
    // removeWidget takes a button out of the layout without deleting it. isHidden tells whether
    // the button itself was hidden, whereas isVisible would also be false while the page is not
    // yet on screen. If the third button is hidden, the fourth gets place 2, which is row 1,
    // column 0.
    for (QRadioButton *radio : m_types) {
        m_typeGrid->removeWidget(radio);
        if (!radio->isHidden()) {
            m_typeGrid->addWidget(radio, place / 2, place % 2);
            ++place;
        }
    }
    m_numberFormat->setText(s.numberFormat);
    m_numberFormat->setEnabled(a.numberFormat);
    m_numberRef->setEnabled(a.numberRef);
    for (int r = 0; r < 4; ++r) {
        m_rounding[size_t(r)]->setChecked(r == s.rounding);
        m_rounding[size_t(r)]->setEnabled(a.rounding);
    }
    m_decimals->SetText(s.decimals);
    m_decimals->setEnabled(a.decimals);
    m_dateFormat->setText(s.dateFormat);
    m_dateFormat->setEnabled(a.dateFormat);
    m_dateRef->setEnabled(a.dateRef);
    m_barcode->setCurrentIndex(s.barcode);
    m_barcode->setEnabled(a.barcode);
    m_dataLength->setValue(s.dataLength);
    m_dataLength->setEnabled(a.dataLength);
    m_trim->setChecked(s.trim);
    // Trimming has no flag of its own and is enabled together with the barcode kind.
    m_trim->setEnabled(a.barcode);
    for (int i = 0; i < 2; ++i) {
        m_shrink[size_t(i)]->setChecked(i == s.shrink);
        m_shrink[size_t(i)]->setEnabled(a.shrink);
    }
    // setPlainText resets the cursor and the undo history, so the macro fields are written only
    // when their text differs.
    if (m_loadMacro->toPlainText() != s.loadMacro)
        m_loadMacro->setPlainText(s.loadMacro);
    if (m_displayMacro->toPlainText() != s.displayMacro)
        m_displayMacro->setPlainText(s.displayMacro);
    m_loadMacro->setEnabled(a.loadMacro);
    m_displayMacro->setEnabled(a.displayMacro);
    m_evaluate->setEnabled(a.evaluate);
    m_delete->setEnabled(a.remove);
    m_copy->setEnabled(a.copy);
    m_paste->setEnabled(a.paste);
    m_updating = was;
    retargetPanel();
}

// Points the panel at the macro kind of the current entry, or hides it if there is no entry or the
// entry is not a macro. It does not show a hidden panel; placePanel does that. Each Refresh ends
// here, so the panel follows changes of selection and type.
void CComnCntrlPropPage::retargetPanel()
{
    if (!m_panel)
        return;
    const int type = m_logic.shown.type;
    const bool macro = m_logic.Current()
                       && (type == ControlPageLogic::LoadMacro
                           || type == ControlPageLogic::DisplayMacro);
    if (!macro) {
        m_panel->hide();
        return;
    }
    m_panel->SetTarget(Values().engine, ControlPageLogic::MacroContext(type, m_logic.data.grid));
    m_panel->RefreshPanel();
}

// This runs from a timer, so the page may have been hidden since the focus event; then nothing is
// done. The panel is retargeted before it is shown, so it opens with the contents for the current
// macro kind.
void CComnCntrlPropPage::placePanel()
{
    if (!m_panel || !isVisible())
        return;
    retargetPanel();
    if (!m_logic.Available().evaluate)
        return;
    // The size must be settled first, because the panel's width goes into its position.
    m_panel->adjustSize();
    // Left of the sheet: its right edge 10 pixels from the sheet, 50 above it.
    const QRect sheet = window()->frameGeometry();
    // With the sheet's left edge at 600 and a panel 300 wide, x is 290. With the edge at 200 it
    // would be -110 and is held at 0. The top is limited in the same way.
    const int x = std::max(sheet.left() - 10 - m_panel->frameSize().width(), 0);
    const int y = std::max(sheet.top() - 50, 0);
    m_panel->move(x, y);
    m_panel->show();
}

// Brings up the macro panel when one of the macro editors gets the focus. Placement is put off by
// a one-millisecond timer so that the focus event is finished first, and the timer is dropped if
// the page is destroyed. The event itself goes on to the base class.
bool CComnCntrlPropPage::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_loadMacro || watched == m_displayMacro) && event->type() == QEvent::FocusIn
        && m_panel && !m_panel->isVisible())
        QTimer::singleShot(1, this, [this] { placePanel(); });
    return CPropPage::eventFilter(watched, event);
}

// Inserts at the cursor, replacing any selected text. The insertion raises textChanged, and that
// handler passes the new text to the logic. For a type that is not a macro the text is dropped.
void CComnCntrlPropPage::PasteFromPanel(const QString &text)
{
    if (m_logic.shown.type == ControlPageLogic::LoadMacro)
        m_loadMacro->insertPlainText(text);
    else if (m_logic.shown.type == ControlPageLogic::DisplayMacro)
        m_displayMacro->insertPlainText(text);
}

// Checks the text as it stands in the editor. The checker's reports appear as page messages
// through the handler, and only a result of exactly 1 counts as success. Any type other than
// LoadMacro takes the text of the display macro.
bool CComnCntrlPropPage::EvaluateMacro()
{
    const QString text = m_logic.shown.type == ControlPageLogic::LoadMacro
                             ? m_loadMacro->toPlainText()
                             : m_displayMacro->toPlainText();
    CMacroChecker checker;
    checker.setMessageHandler([this](const QString &report) { ShowPageMessage(this, report); });
    return checker.CheckMacroText(Values().engine, text, 0) == 1;
}

void CComnCntrlPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // The panel is created on the first activation and reused afterwards.
    if (!m_panel)
        m_panel = new CMacroSelectDlg(this, [this](const QString &text) { PasteFromPanel(text); });
    for (QWidget *w : std::initializer_list<QWidget *>{m_numberFormat, m_dateFormat, m_loadMacro,
                                                       m_displayMacro})
        w->setFont(Sheet().EditFont());
    // The logic must have its data before FillList and Refresh, since both read from it.
    m_logic.Activate(ResolveColumnData(Sheet()));
    FillList();
    Refresh();
    // Each activation starts with the panel hidden; eventFilter brings it up once a macro field
    // gets the focus.
    m_panel->hide();
}

bool CComnCntrlPropPage::OnKillActive()
{
    // Decimals typed and not yet confirmed count as typed.
    if (m_decimals->isEnabled())
        m_decimals->SetText(m_logic.TypeDecimals(m_decimals->Text()));
    // A message means the logic refuses to let the page go: it is shown, the focus goes to the
    // column field, and false keeps the page active. The panel is hidden only when leaving
    // succeeds.
    const QString message = m_logic.Leave();
    if (!message.isEmpty()) {
        ShowPageMessage(this, message);
        m_column->setFocus();
        return false;
    }
    if (m_panel)
        m_panel->hide();
    return true;
}

// ---------------------------------------------------------------- list pages

template <class Logic>
CColumnListPage<Logic>::CColumnListPage(CEditPropSheet &sheet, int dialogId,
                                        const QString &caption, int pageCode,
                                        const QStringList &headers, const QString &colourCaption)
    : CPropPage(sheet, dialogId, caption, pageCode)
{
    // The shared widgets are created here, but their places are left to the derived constructors,
    // which know how many fields they add.
    m_grid = new QGridLayout(this);
    m_list = makeList(this, headers);
    m_colour = new ColourSwatchButton(colourCaption, this);
    m_colour->setObjectName(QStringLiteral("colour"));
    m_add = Named(new QPushButton(QStringLiteral("設定追加"), this), "add");
    m_delete = Named(new QPushButton(QStringLiteral("設定削除"), this), "delete");

    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_updating)
            return;
        m_logic.SelectEntry(m_list->currentRow());
        Refresh();
    });
    connect(m_colour, &QPushButton::clicked, this, [this] {
        const auto *e = m_logic.Current();
        if (!e)
            return;
        // If no colour is chosen the result is empty and the entry keeps the one it had.
        if (const std::optional<COLORREF> c = PickPageColour(this, e->color)) {
            m_logic.SetColour(*c);
            Refresh();
        }
    });
    connectListButtons(this, m_logic, m_add, m_delete, m_list);
}

// Adds a labelled number field in the next free row. Row 0 is skipped, so the first call uses row
// 1 and the fourth row 4, with the label in column 1 and the box in column 2. The order of calls
// thus fixes the layout, and the pair stored in m_fields lets Refresh and OnKillActive find the
// box for a field.
template <class Logic>
QSpinBox *CColumnListPage<Logic>::addField(const QString &label, const char *name,
                                           typename Logic::Field field)
{
    const int row = int(m_fields.size()) + 1;
    m_grid->addWidget(new QLabel(label, this), row, 1);
    QSpinBox *box = numberField(this, name);
    m_grid->addWidget(box, row, 2);
    m_fields.emplace_back(box, field);
    connect(box, &QSpinBox::valueChanged, this, [this, field](int value) {
        if (m_updating)
            return;
        if (!m_logic.SetField(field, value)) {
            // Out of range: the value it had comes back.
            Refresh();
            return;
        }
        // The list shows every field but the line width.
        if (const auto *e = m_logic.Current()) {
            const bool was = m_updating;
            m_updating = true;
            // Rewriting just the selected row avoids a refill on each keystroke. The index is
            // valid because Current returned an entry.
            setRow(m_list, m_logic.selected, Logic::Cells(*e));
            m_updating = was;
        }
    });
    return box;
}

template <class Logic>
void CColumnListPage<Logic>::FillList()
{
    const bool was = m_updating;
    m_updating = true;
    m_list->setRowCount(m_logic.Count());
    for (int i = 0; i < m_logic.Count(); ++i)
        setRow(m_list, i, Logic::Cells(m_logic.Entries()[size_t(i)]));
    selectRow(m_list, m_logic.selected);
    m_updating = was;
}

// Shows the current entry, or an empty and disabled page when there is none. The boxes then stand
// at their minimum, which numberField displays as a blank. The guard keeps setValue from reaching
// SetField.
template <class Logic>
void CColumnListPage<Logic>::Refresh()
{
    const bool was = m_updating;
    m_updating = true;
    const auto *e = m_logic.Current();
    for (const auto &[box, field] : m_fields) {
        box->setValue(e ? m_logic.Value(field) : box->minimum());
        box->setEnabled(e != nullptr);
    }
    m_colour->setEnabled(e != nullptr);
    m_delete->setEnabled(e != nullptr);
    m_colour->SetColour(e ? e->color : kColorNotSet);
    // The derived page's own widgets are updated while the guard is still set.
    refreshMore(e != nullptr);
    m_updating = was;
}

template <class Logic>
void CColumnListPage<Logic>::OnSetActive()
{
    CPropPage::OnSetActive();
    m_logic.Activate(ResolveColumnData(Sheet()));
    FillList();
    Refresh();
}

// Lets the page go when the logic has no objection. Otherwise the message is shown and the focus
// goes to the box of the field the logic named, or to the column box if it named none.
template <class Logic>
bool CColumnListPage<Logic>::OnKillActive()
{
    typename Logic::Field focus = Logic::NoField;
    const QString message = m_logic.Leave(&focus);
    if (message.isEmpty())
        return true;
    ShowPageMessage(this, message);
    for (const auto &[box, field] : m_fields)
        if (field == (focus == Logic::NoField ? Logic::Column : focus))
            box->setFocus();
    return false;
}

// The template's bodies are in this source file, so other units can link only with the
// instantiations listed here. A page with another logic needs its own line.
template class CColumnListPage<SeparatorPageLogic>;
template class CColumnListPage<TitleLinePageLogic>;

// ---------------------------------------------------------------- separators

CComnKugiriPropPage::CComnKugiriPropPage(CEditPropSheet &sheet)
    : CColumnListPage(sheet, 149, QStringLiteral("3桁区切罫線"), 5,
                      {QStringLiteral("設定位置"), QStringLiteral("少数位"),
                       QStringLiteral("移動文字数")},
                      QStringLiteral("罫線色"))
{
    using F = SeparatorPageLogic;
    // The list spans rows 0 to 5 beside the fields. The three fields take rows 1 to 3, the colour
    // button row 4, and the empty row 5 absorbs spare height above the buttons in row 6.
    m_grid->addWidget(m_list, 0, 0, 6, 1);
    addField(QStringLiteral("列の指定"), "column", F::Column);
    addField(QStringLiteral("小数位桁"), "decimals", F::Decimals);
    addField(QStringLiteral("左移動文字数"), "shift", F::Shift);
    m_grid->addWidget(m_colour, 4, 1, 1, 2);
    auto *titleRef = Named(new QPushButton(QStringLiteral("ﾀｲﾄﾙ参照"), this), "titleReference");
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_delete, titleRef})
        buttons->addWidget(b);
    m_grid->addLayout(buttons, 6, 0, 1, 3);
    m_grid->setRowStretch(5, 1);
    connect(titleRef, &QPushButton::clicked, this,
            [this] { Sheet().ShowColumnReference(m_logic.data.grid ? 1 : 0); });
}

// ---------------------------------------------------------------- title ruled lines

CComnTytlKeisenPropPage::CComnTytlKeisenPropPage(CEditPropSheet &sheet)
    : CColumnListPage(sheet, 150, QStringLiteral("タイトル欄　罫線"), 4,
                      {QStringLiteral("設定位置"), QStringLiteral("範囲"), QStringLiteral("高さ")},
                      QStringLiteral("テキスト色"))
{
    using F = TitleLinePageLogic;
    m_grid->addWidget(new QLabel(QStringLiteral("《タイトル欄に罫線を引いて２段に分けます。》"), this),
                      0, 1, 1, 2);
    m_grid->addWidget(m_list, 0, 0, 8, 1);
    addField(QStringLiteral("列の指定"), "column", F::Column);
    addField(QStringLiteral("列の範囲"), "range", F::Range);
    addField(QStringLiteral("高さ"), "height", F::Height);
    addField(QStringLiteral("線の太さ"), "width", F::Width);
    // The four fields above occupy rows 1 to 4, so the text goes in row 5. Another addField call
    // would need this and the rows below moved down.
    m_grid->addWidget(new QLabel(QStringLiteral("表示テキスト"), this), 5, 1);
    m_text = Named(new QLineEdit(this), "text");
    // The limit also cuts texts set by code, not just typed ones.
    m_text->setMaxLength(127);
    m_grid->addWidget(m_text, 5, 2);
    m_grid->addWidget(m_colour, 6, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    m_grid->addLayout(buttons, 8, 0, 1, 3);
    m_grid->setRowStretch(7, 1);
    // refreshMore sets this field with setText, which does not raise textEdited, so blanking it
    // for a missing entry changes no data.
    connect(m_text, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_logic.SetText(text); });
}

void CComnTytlKeisenPropPage::refreshMore(bool hasEntry)
{
    const TYTLKEISENINFO *e = m_logic.Current();
    m_text->setText(e ? e->text : QString());
    m_text->setEnabled(hasEntry);
}

// ---------------------------------------------------------------- merged display

CComnMargPropPage::CComnMargPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 329, QStringLiteral("まとめ表示"), 7)
{
    using M = MergePageLogic;
    // Unlike the list pages, this one edits a single set of values. The fields hold plain text
    // that the logic receives through readTexts, not on each keystroke.
    auto *layout = new QGridLayout(this);
    auto *kinds = new QGroupBox(QStringLiteral("まとめ表示"), this);
    auto *k = new QGridLayout(kinds);
    static const char *const kindNames[] = {"まとめ表示なし", "変動まとめ表示", "固定まとめ表示"};
    static const char *const kindNotes[] = {"", "(データのマージ)", "(罫線表示のみ)"};
    for (int i = 0; i < 3; ++i) {
        m_kinds[size_t(i)] = new QRadioButton(QString::fromUtf8(kindNames[i]), kinds);
        m_kinds[size_t(i)]->setObjectName(QStringLiteral("kind%1").arg(i));
        k->addWidget(m_kinds[size_t(i)], i, 0);
        k->addWidget(new QLabel(QString::fromUtf8(kindNotes[i]), kinds), i, 1);
        connect(m_kinds[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            // Texts typed since the last readTexts exist only in the widgets. They must be fetched
            // before Refresh, which would otherwise overwrite them with the logic's older ones.
            readTexts();
            // The button's index is the Kind value, so the order of the names above must follow
            // the enumeration.
            m_logic.ChooseKind(M::Kind(i));
            Refresh();
        });
    }
    layout->addWidget(kinds, 0, 0, 1, 4);

    layout->addWidget(new QLabel(QStringLiteral("開始列"), this), 1, 0);
    m_start = new TextSpin(this, QStringLiteral("start"));
    layout->addWidget(m_start, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("終了列"), this), 1, 2);
    m_end = new TextSpin(this, QStringLiteral("end"));
    layout->addWidget(m_end, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("間隔"), this), 2, 0);
    m_interval = new TextSpin(this, QStringLiteral("interval"));
    layout->addWidget(m_interval, 2, 1);

    auto *lines = new QGroupBox(QStringLiteral("区切り線"), this);
    auto *l = new QHBoxLayout(lines);
    static const char *const lineNames[] = {"実線", "点線", "二重線"};
    for (int i = 0; i < 3; ++i) {
        m_lines[size_t(i)] = new QRadioButton(QString::fromUtf8(lineNames[i]), lines);
        m_lines[size_t(i)]->setObjectName(QStringLiteral("line%1").arg(i));
        l->addWidget(m_lines[size_t(i)]);
        connect(m_lines[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (m_updating)
                return;
            // The same order as for the kinds applies: fetch the texts, change the logic, then
            // show.
            readTexts();
            m_logic.ChooseLineKind(i);
            Refresh();
        });
    }
    l->addWidget(new QLabel(QStringLiteral("太さ"), lines));
    m_width = new TextSpin(lines, QStringLiteral("width"));
    l->addWidget(m_width);
    layout->addWidget(lines, 3, 0, 1, 4);

    m_secondLabel = new QLabel(QStringLiteral("第2ﾏｰｼﾞ開始列"), this);
    layout->addWidget(m_secondLabel, 4, 0);
    m_start2 = new TextSpin(this, QStringLiteral("start2"));
    layout->addWidget(m_start2, 4, 1);
    m_secondEndLabel = new QLabel(QStringLiteral("終了列"), this);
    layout->addWidget(m_secondEndLabel, 4, 2);
    m_end2 = new TextSpin(this, QStringLiteral("end2"));
    layout->addWidget(m_end2, 4, 3);
    m_secondNote = new QLabel(QStringLiteral("* 第１マージに追加で第2マージ設定可"), this);
    layout->addWidget(m_secondNote, 5, 0, 1, 4);
    layout->setRowStretch(6, 1);

    // The width is checked as soon as its editing ends; the other five fields have no such handler
    // and are judged when the page is left.
    connect(m_width->Edit(), &QLineEdit::editingFinished, this, [this] {
        m_width->SetText(m_logic.TypeWidth(m_width->Text()));
    });
    m_width->stepped = [this](int steps) { m_width->SetText(m_logic.StepWidth(steps)); };
    // Stepping works on the field's text alone, and the logic learns the result at the next
    // readTexts. The callback is stored in the spin it captures, so the pointer cannot outlive its
    // target.
    for (TextSpin *spin : {m_start, m_end, m_interval})
        spin->stepped = [spin](int steps) {
            spin->SetText(M::StepFirst(spin->Text(), steps));
        };
    for (TextSpin *spin : {m_start2, m_end2})
        spin->stepped = [spin](int steps) {
            spin->SetText(M::StepSecond(spin->Text(), steps));
        };
}

// The counterpart of Refresh: it copies the six text fields into the logic unchecked.
void CComnMargPropPage::readTexts()
{
    m_logic.start = m_start->Text();
    m_logic.end = m_end->Text();
    m_logic.interval = m_interval->Text();
    m_logic.width = m_width->Text();
    m_logic.start2 = m_start2->Text();
    m_logic.end2 = m_end2->Text();
}

void CComnMargPropPage::Refresh()
{
    const bool was = m_updating;
    m_updating = true;
    const MergePageLogic::Enabled a = m_logic.Available();
    for (int i = 0; i < 3; ++i) {
        m_kinds[size_t(i)]->setChecked(i == m_logic.kind);
        m_lines[size_t(i)]->setChecked(i == m_logic.lineKind);
        m_lines[size_t(i)]->setEnabled(a.lineKinds);
    }
    // The fixed kind can be barred on its own; the other two kinds stay selectable.
    m_kinds[MergePageLogic::Fixed]->setEnabled(a.fixedChoice);
    const std::pair<TextSpin *, const QString *> texts[] = {
        {m_start, &m_logic.start},   {m_end, &m_logic.end},   {m_interval, &m_logic.interval},
        {m_width, &m_logic.width},   {m_start2, &m_logic.start2}, {m_end2, &m_logic.end2}};
    for (const auto &[spin, text] : texts)
        spin->SetText(*text);
    m_start->setEnabled(a.ranges);
    m_end->setEnabled(a.ranges);
    m_interval->setEnabled(a.interval);
    m_width->setEnabled(a.width);
    m_start2->setEnabled(a.second);
    m_end2->setEnabled(a.second);
    // The second range disappears with its labels and note when it does not apply. Whether its
    // fields can be edited is a separate flag, set above.
    for (QWidget *w : std::initializer_list<QWidget *>{m_start2, m_end2, m_secondLabel,
                                                       m_secondEndLabel, m_secondNote})
        w->setVisible(a.secondShown);
    m_updating = was;
}

void CComnMargPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // Apply sends nothing until this is set.
    m_activated = true;
    m_logic.Activate(ResolveColumnData(Sheet()));
    Refresh();
}

bool CComnMargPropPage::OnKillActive()
{
    // A width typed and not yet confirmed passes its check first.
    m_width->SetText(m_logic.TypeWidth(m_width->Text()));
    // The width field already holds its checked text, so the logic receives that and not the raw
    // input.
    readTexts();
    MergePageLogic::Field focus = MergePageLogic::NoField;
    const QString message = m_logic.Leave(&focus);
    if (message.isEmpty())
        return true;
    ShowPageMessage(this, message);
    // Refresh sets which fields are enabled, and a disabled field cannot take the focus, so it has
    // to come before setFocus.
    Refresh();
    using M = MergePageLogic;
    // The start field is the fallback, used also when the logic names no field.
    QWidget *target = focus == M::End        ? m_end
                      : focus == M::Interval ? m_interval
                      : focus == M::Start2   ? m_start2
                      : focus == M::End2     ? m_end2
                                             : m_start;
    target->setFocus();
    return false;
}

void CComnMargPropPage::Apply()
{
    // A page never shown changed nothing: its values are not sent (a sheet
    // that did not seed them would send defaults).
    CShowCtrl *engine = Values().engine;
    if (!engine || Values().multiSelection || !m_activated)
        return;
    // This is the copy that ResolveColumnData gave the logic as data.merge, so the widgets are not
    // read here.
    const ColumnWorkCopy::Merge &m = Sheet().Columns().merge;
    // The first range is lowered by one for the call: columns 3 to 5 go out as 2 to 4.
    ApplySheetPropsToSelection(*engine, m.start - 1, m.end - 1, m.interval, m.lineKind, m.width,
                               m.start2, m.end2);
}

// ---------------------------------------------------------------- factories

CPropPage *MakeComnCntrlPage(CEditPropSheet &sheet)
{
    // The new page has its widgets but no column data until its first OnSetActive. The same holds
    // for the pages made below.
    return new CComnCntrlPropPage(sheet);
}

CPropPage *MakeComnKugiriPage(CEditPropSheet &sheet)
{
    return new CComnKugiriPropPage(sheet);
}

CPropPage *MakeComnTytlKeisenPage(CEditPropSheet &sheet)
{
    return new CComnTytlKeisenPropPage(sheet);
}

CPropPage *MakeComnMargPage(CEditPropSheet &sheet)
{
    return new CComnMargPropPage(sheet);
}

} // namespace commonpages
