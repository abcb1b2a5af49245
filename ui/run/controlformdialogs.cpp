/*
 * Runs two dialogs that edit the settings of control forms: a list of forms for multi-page
 * printing, and a table that maps data values to forms. In both, m_state holds the truth and the
 * widgets mirror it: a handler changes the state first, then the show methods redraw from it. The
 * constructors load the state, fill the widgets and connect signals last, so that filling does not
 * count as editing. accept() takes a snapshot into m_result, and ApplyToEngine() later stores that
 * snapshot, so the settings stay untouched while the dialog is open.
 */
#include "ui/run/controlformdialogs.h"

#include "engine/model/formdocument.h"
#include "ui/common/messageasker.h"
#include "ui/run/dialogparts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace rundialogs {

namespace {

// A titled group of radios numbered from 0 in the order given.
QGroupBox *Radios(QWidget *parent, const QString &title, const QStringList &texts,
                  QButtonGroup *&group, bool vertical = true)
{
    auto *box = new QGroupBox(title, parent);
    QBoxLayout *layout = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(box))
                                  : static_cast<QBoxLayout *>(new QHBoxLayout(box));
    // The ids are stored directly as state values, so the order of the texts is part of the data:
    // the third text has id 2, and moving it would change what a saved setting means.
    group = new QButtonGroup(parent);
    for (int i = 0; i < texts.size(); ++i) {
        auto *radio = new QRadioButton(texts[i], box);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return box;
}

// Shows a stored value as a checked radio. It does not emit idClicked, which comes from clicks, so
// the state is not written back by this call.
void Check(QButtonGroup *group, int id)
{
    if (QAbstractButton *b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    // No radio: clear them all (an exclusive group keeps one otherwise).
    group->setExclusive(false);
    // Exclusivity has to be off during this loop and on again after it, or later clicks would
    // leave several radios checked.
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

QTableWidget *ReportList(QWidget *parent, const QStringList &headers)
{
    auto *list = new QTableWidget(0, int(headers.size()), parent);
    list->setHorizontalHeaderLabels(headers);
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are for display; the text changes through the edit fields and the state, so an edit
    // made in a cell would never reach the state.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->verticalHeader()->setDefaultSectionSize(20);
    return list;
}

void SetCell(QTableWidget *list, int row, int column, const QString &text,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    // A table cell has no item until one is set, so new rows return null here. The item is created
    // once, is then owned by the table, and is reused on later redraws.
    QTableWidgetItem *item = list->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        list->setItem(row, column, item);
    }
    item->setText(text);
    item->setTextAlignment(align);
}

// The list with its row buttons beside it, below the rest of the dialog.
RowButtons AddListAndButtons(QWidget *parent, QVBoxLayout *top, QTableWidget *list)
{
    auto *body = new QHBoxLayout;
    body->addWidget(list, 1);
    auto *column = new QVBoxLayout;
    RowButtons b{new QPushButton(QStringLiteral("行挿入"), parent),
                 new QPushButton(QStringLiteral("行削除"), parent),
                 new QPushButton(QStringLiteral("↑上へ"), parent),
                 new QPushButton(QStringLiteral("↓下へ"), parent)};
    for (QPushButton *button : {b.insert, b.remove, b.up, b.down}) {
        // Push buttons in a QDialog are auto-default, so without this Enter in an edit field could
        // press a row button and change the list.
        button->setAutoDefault(false);
        column->addWidget(button);
    }
    column->addStretch(1);
    body->addLayout(column);
    top->addLayout(body);
    return b;
}

// Delete and the moves run on the state and show the rows again.
template <typename Dialog, typename State>
void ConnectRowMoves(Dialog *dialog, const RowButtons &b, State &state, std::function<void()> show)
{
    // The state is captured by reference and `show` by copy. The state must therefore live as long
    // as the connections, which end with `dialog`, their context object. Insert is left to the
    // callers because the two dialogs handle its result differently.
    auto run = [&state, show](void (State::*command)()) {
        (state.*command)();
        show();
    };
    QObject::connect(b.remove, &QPushButton::clicked, dialog, [=] { run(&State::DeleteRow); });
    QObject::connect(b.up, &QPushButton::clicked, dialog, [=] { run(&State::MoveUp); });
    QObject::connect(b.down, &QPushButton::clicked, dialog, [=] { run(&State::MoveDown); });
}

// The folder's forms, or what the scan had to say (shown once).
std::vector<ListedForm> ScanAndTell(QWidget *parent, const QString &title, const QString &folder,
                                    bool controlFormsToo)
{
    // An error hides a warning, so the user gets at most one message. The forms found are returned
    // in either case, and the dialog goes on opening with whatever the list holds.
    const FormFolderScan scan = ScanFormFolder(folder, kMaxListedForms, controlFormsToo);
    if (!scan.error.isEmpty())
        uicommon::TellUser(parent, title, scan.error);
    else if (!scan.warning.isEmpty())
        uicommon::TellUser(parent, title, scan.warning);
    return scan.forms;
}

} // namespace

// Maps a control number to its button; an unknown number gives null, so callers must check.
QPushButton *RowButtons::byId(int id) const
{
    switch (id) {
    case 1021: return insert;
    case 1028: return remove;
    case 1033: return up;
    case 1034: return down;
    default: return nullptr;
    }
}

// ------------------------------------------------------------ multi-page form

CMultiPageFormDlg::CMultiPageFormDlg(const ControlFormSettings &control, const QString &folder,
                                     QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(MultiPageLogic::Title());
    auto *top = new QVBoxLayout(this);

    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("データ ブレーク列"), this));
    m_break = new QLineEdit(this);
    m_break->setMaxLength(3);
    m_break->setAlignment(Qt::AlignCenter);
    m_break->setMaximumWidth(50);
    head->addWidget(m_break);
    m_note = new QLabel(this);
    head->addWidget(m_note, 1);
    top->addLayout(head);

    auto *radios = new QHBoxLayout;
    radios->addWidget(Radios(this, QStringLiteral("スプール設定"),
                             {QStringLiteral("ﾌﾟﾘﾝﾀ毎に１ｽﾌﾟｰﾙ（通常）"), QStringLiteral("全体で１スプール"),
                              QStringLiteral("選択フォームで１スプール")},
                             m_spool));
    radios->addWidget(Radios(this, QStringLiteral("CSVの１行目の処理方法"),
                             {QStringLiteral("スキップしない"), QStringLiteral("スキップする")}, m_skip));
    radios->addWidget(Radios(this, QStringLiteral("ﾍﾟｰｼﾞの表現方法"),
                             {QStringLiteral("ﾌｫｰﾑ単位"), QStringLiteral("通し番号"),
                              QStringLiteral("セット単位")},
                             m_numbering));
    top->addLayout(radios);

    auto *edit = new QGridLayout;
    edit->addWidget(new QLabel(QStringLiteral("フォームファイル名（.QVF）"), this), 0, 0);
    m_name = new QLineEdit(this);
    edit->addWidget(m_name, 0, 1);
    m_forms = new QComboBox(this);
    edit->addWidget(m_forms, 0, 2);
    edit->addWidget(new QLabel(QStringLiteral("単票時"), this), 1, 0);
    m_onePage = new QCheckBox(QStringLiteral("複数行データでも鏡として1ページだけ表示"), this);
    edit->addWidget(m_onePage, 1, 1, 1, 2);
    top->addLayout(edit);

    m_list = ReportList(this, {QStringLiteral("№"), QStringLiteral("フォーム名"),
                               QStringLiteral("単票"), QStringLiteral("１頁印刷")});
    m_list->setMinimumSize(420, 230);
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 420 - 175);
    m_list->setColumnWidth(2, 40);
    m_list->setColumnWidth(3, 60);
    m_rows = AddListAndButtons(this, top, m_list);
    AddOkCancel(this, top, QStringLiteral("ｷｬﾝｾﾙ"));

    // Opening: the engine's values, the folder's forms, row 0 selected.
    m_state.Load(ReadMultiPageValues(control));
    Check(m_spool, m_state.spoolType);
    Check(m_skip, m_state.skipFirstLine);
    Check(m_numbering, m_state.serialPages);
    // Set before the connection below: that one listens to textChanged, which also fires for
    // setText(), and would run BreakColumnEdited() while the dialog is still loading.
    m_break->setText(m_state.breakText);
    m_listed = ScanAndTell(this, MultiPageLogic::Title(), folder, false);
    // The form class travels as item data beside the name, and the handler of m_forms reads it
    // back to pass both to ChooseForm().
    for (const ListedForm &form : m_listed)
        m_forms->addItem(form.name, form.formClass);
    // Adding the first item to an empty combo box selects it. Clearing the index keeps the box
    // from showing a form that nobody chose.
    m_forms->setCurrentIndex(-1);
    showRows();
    showSelected();
    showNumbering();

    // m_busy is set while showRows() rebuilds the table; the current-cell changes it causes must
    // not be taken for a selection by the user.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (m_busy)
            return;
        m_state.Select(row);
        showSelected();
    });
    // textEdited fires for typing but not for setText(), so showSelected() can fill the field
    // without calling TypeName() again.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.TypeName(text);
        showRows();
        showSelected();
        showNumbering();
    });
    connect(m_forms, &QComboBox::activated, this, [this](int index) {
        const QString name = index >= 0 ? m_forms->itemText(index) : QString();
        m_state.ChooseForm(name, index >= 0 ? m_forms->itemData(index).toInt() : 1);
        // The name is written here directly, since showSelected() leaves the field alone while it
        // has the focus. It does not trigger TypeName(), so the class just passed to ChooseForm()
        // is not followed by a typed name.
        m_name->setText(name);
        showRows();
        showSelected();
        showNumbering();
    });
    // clicked, not toggled: showSelected() also unchecks this box when it is disabled, and toggled
    // would then write that false into the selected row.
    connect(m_onePage, &QCheckBox::clicked, this, [this](bool on) {
        m_state.SetOnePage(on);
        showRows();
    });
    connect(m_break, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.BreakColumnEdited(text);
        showRows();
        showSelected();
        showNumbering();
    });
    connect(m_numbering, &QButtonGroup::idClicked, this, [this](int id) { m_state.serialPages = id; });
    connect(m_spool, &QButtonGroup::idClicked, this, [this](int id) { m_state.spoolType = id; });
    connect(m_skip, &QButtonGroup::idClicked, this, [this](int id) { m_state.skipFirstLine = id; });
    const auto showAll = [this] {
        showRows();
        showSelected();
        showNumbering();
    };
    connect(m_rows.insert, &QPushButton::clicked, this, [this, showAll] {
        m_state.InsertRow();
        showAll();
    });
    ConnectRowMoves(this, m_rows, m_state, showAll);
    m_list->setFocus();
}

// Redraws the table from the state. m_busy must cover both setRowCount() and setCurrentCell(), as
// either can move the current cell. For example, shrinking from three rows to two while row 2 is
// current makes Qt pick another row, and without the flag that row would replace m_state.selected.
void CMultiPageFormDlg::showRows()
{
    m_busy = true;
    m_list->setRowCount(int(m_state.rows.size()));
    for (int r = 0; r < int(m_state.rows.size()); ++r) {
        const MultiPageRow &row = m_state.rows[size_t(r)];
        SetCell(m_list, r, 0, m_state.NumberText(r), Qt::AlignCenter);
        SetCell(m_list, r, 1, row.name);
        // The single-sheet mark needs a name as well as the flag, so a row without a name shows an
        // empty cell even if `single` is set.
        SetCell(m_list, r, 2, row.name.isEmpty() || !row.single ? QString() : MultiPageLogic::SingleText());
        SetCell(m_list, r, 3, row.onePage ? MultiPageLogic::OnePageText() : QString(), Qt::AlignCenter);
    }
    if (m_state.selected >= 0)
        m_list->setCurrentCell(m_state.selected, 1);
    m_busy = false;
}

// Fills the edit fields from the selected row, or from an empty row when nothing is selected.
void CMultiPageFormDlg::showSelected()
{
    const bool any = m_state.selected >= 0;
    const MultiPageRow row = any ? m_state.rows[size_t(m_state.selected)] : MultiPageRow{};
    // The field is left alone while it has the focus, because this also runs after each typed
    // character and setText() would move the cursor to the end.
    if (m_name->text() != row.name && !m_name->hasFocus())
        m_name->setText(row.name);
    const bool enabled = m_state.OnePageEnabled();
    m_onePage->setEnabled(enabled);
    // When the option is not available the box shows unchecked, but the row's own onePage value is
    // left as it is.
    m_onePage->setChecked(enabled && row.onePage);
}

// Lets the state work out whether numbering by set is available, then shows the result. The radio
// is checked last so that it reflects serialPages as it stands after UpdateSetNumbering(). Button
// 2 is the third radio made in the constructor; removing that text would make this pointer null.
void CMultiPageFormDlg::showNumbering()
{
    const MultiPageState::SetNumbering s = m_state.UpdateSetNumbering();
    m_note->setText(s.note);
    m_numbering->button(2)->setEnabled(s.setEnabled);
    Check(m_numbering, m_state.serialPages);
}

// The result is taken before the base class closes the dialog, so a caller can use ApplyToEngine()
// as soon as exec() returns. Cancelling skips this, and m_result then lacks the user's edits.
void CMultiPageFormDlg::accept()
{
    m_result = m_state.Result();
    QDialog::accept();
}

bool CMultiPageFormDlg::ApplyToEngine(ControlFormSettings &control) const
{
    return StoreMultiPageValues(control, m_result);
}

// ------------------------------------------------------------ switch form

CSwitchFormDlg::CSwitchFormDlg(const ControlFormSettings &control, const QString &folder,
                               QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(SwitchFormState::Title());
    auto *top = new QVBoxLayout(this);

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("フォーム設定列番号"), this), 0, 0);
    auto *columnRow = new QHBoxLayout;
    m_column = NumberEdit(this);
    m_column->setAlignment(Qt::AlignCenter);
    m_column->setMaximumWidth(60);
    auto *up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    m_spinUp = up;
    m_spinDown = down;
    columnRow->addWidget(m_column);
    columnRow->addWidget(up);
    columnRow->addWidget(down);
    columnRow->addStretch(1);
    head->addLayout(columnRow, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("デフォルトフォーム（QVF)"), this), 1, 0);
    m_default = new QComboBox(this);
    m_default->setEditable(true);
    // The user may type a form name that is not listed; this keeps Enter from adding it to the
    // list as a new item.
    m_default->setInsertPolicy(QComboBox::NoInsert);
    head->addWidget(m_default, 1, 1);
    top->addLayout(head);

    auto *radios = new QHBoxLayout;
    radios->addWidget(Radios(this, QStringLiteral("スプール設定"),
                             {QStringLiteral("ﾌﾟﾘﾝﾀ毎に１ｽﾌﾟｰﾙ（通常）"), QStringLiteral("全体で１スプール"),
                              QStringLiteral("毎ページで１スプール")},
                             m_spool));
    radios->addWidget(Radios(this, QStringLiteral("CSVの１行目の処理方法"),
                             {QStringLiteral("スキップしない"), QStringLiteral("スキップする")}, m_skip));
    radios->addWidget(Radios(this, QStringLiteral("ﾍﾟｰｼﾞの表現方法"),
                             {QStringLiteral("ﾌｫｰﾑ単位"), QStringLiteral("通し番号")}, m_serial));
    top->addLayout(radios);
    m_stop = new QCheckBox(
        QStringLiteral("フォーム切り替え毎にメッセージ表示で停止し確認できる (ﾋﾞｭｱｰ, ﾙｯｸｱｯﾌﾟ時)"), this);
    top->addWidget(m_stop);

    auto *edit = new QGridLayout;
    edit->addWidget(new QLabel(QStringLiteral("ﾌｫｰﾑ切り替えデータ"), this), 0, 0);
    m_value = new QLineEdit(this);
    edit->addWidget(m_value, 0, 1);
    edit->addWidget(new QLabel(QStringLiteral("フォームファイル名（.QVF）"), this), 1, 0);
    m_form = new QLineEdit(this);
    edit->addWidget(m_form, 1, 1);
    m_forms = new QComboBox(this);
    edit->addWidget(m_forms, 1, 2);
    top->addLayout(edit);

    m_list = ReportList(this, {QStringLiteral("フォーム切替データ"), QStringLiteral("フォーム名")});
    m_list->setMinimumSize(400, 230);
    m_list->setColumnWidth(0, 200 - 10);
    m_list->setColumnWidth(1, 200 - 10);
    m_rows = AddListAndButtons(this, top, m_list);
    AddOkCancel(this, top, QStringLiteral("ｷｬﾝｾﾙ"));

    // Opening: the engine's values, every form of the folder (control forms
    // too) in both boxes in name order, the default form selected even when
    // the folder lacks it.
    m_state.Load(ReadSwitchFormValues(control));
    Check(m_spool, m_state.spoolType);
    Check(m_skip, m_state.skipFirstLine);
    Check(m_serial, m_state.serialPages);
    m_stop->setChecked(m_state.stopAtChange != 0);
    m_column->setText(QString::number(m_state.column));
    QStringList names;
    for (const ListedForm &form : ScanAndTell(this, SwitchFormState::Title(), folder, true))
        names << form.name;
    names.sort();
    // Filled before the default form is added to `names`, so this box offers the scanned forms
    // alone. With A and C in the folder and B as the default, it lists A and C, while m_default
    // lists A, B and C with index 1 selected.
    m_forms->addItems(names);
    m_forms->setCurrentIndex(-1);
    if (!m_state.defaultForm.isEmpty() && !names.contains(m_state.defaultForm)) {
        names << m_state.defaultForm;
        names.sort();
    }
    m_default->addItems(names);
    m_default->setCurrentIndex(m_state.defaultForm.isEmpty() ? -1 : int(names.indexOf(m_state.defaultForm)));
    if (m_state.defaultForm.isEmpty())
        m_default->setEditText(QString());
    showRows();
    showSelected();

    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (m_busy)
            return;
        m_state.Select(row);
        showSelected();
    });
    // Redraws one row and leaves out showSelected(), which would rewrite the field being typed in.
    // No m_busy is needed, since setting cell text does not move the current cell.
    connect(m_value, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.TypeValue(text);
        showRow(m_state.selected);
    });
    connect(m_form, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.TypeForm(text);
        showRow(m_state.selected);
    });
    // A form can be picked only for a row with switching data: with an empty value field the
    // choice changes neither the row nor the form field.
    connect(m_forms, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || m_value->text().isEmpty())
            return;
        m_state.ChooseForm(m_forms->itemText(index));
        m_form->setText(m_forms->itemText(index));
        showRow(m_state.selected);
    });
    // Covers both picking and typing. It is connected after the box is filled, so the selection
    // changes made while filling do not overwrite the loaded default form.
    connect(m_default, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { m_state.defaultForm = text; });
    // Text that is not a whole number, including an empty field, gives column 0; " 12 " gives 12.
    connect(m_column, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_state.column = text.trimmed().toInt(); });
    // The state does the step and the field then shows its value, so whatever limit Spin() applies
    // is what the user sees. setText() does not fire textEdited, so the number is not parsed back.
    connect(up, &QToolButton::clicked, this, [this] {
        m_state.Spin(1);
        m_column->setText(QString::number(m_state.column));
    });
    connect(down, &QToolButton::clicked, this, [this] {
        m_state.Spin(-1);
        m_column->setText(QString::number(m_state.column));
    });
    connect(m_spool, &QButtonGroup::idClicked, this, [this](int id) { m_state.spoolType = id; });
    connect(m_skip, &QButtonGroup::idClicked, this, [this](int id) { m_state.skipFirstLine = id; });
    connect(m_serial, &QButtonGroup::idClicked, this, [this](int id) { m_state.serialPages = id; });
    connect(m_stop, &QCheckBox::toggled, this, [this](bool on) { m_state.stopAtChange = on ? 1 : 0; });
    const auto showAll = [this] {
        showRows();
        showSelected();
    };
    // An empty return means the row was inserted. Any other text is the reason it was not; it is
    // told to the user and the list is not redrawn.
    connect(m_rows.insert, &QPushButton::clicked, this, [this, showAll] {
        const QString full = m_state.InsertRow();
        if (!full.isEmpty()) {
            uicommon::TellUser(this, SwitchFormState::Title(), full);
            return;
        }
        showAll();
    });
    ConnectRowMoves(this, m_rows, m_state, showAll);
    m_list->setFocus();
}

QWidget *CSwitchFormDlg::spinButton(bool up) const
{
    return up ? m_spinUp : m_spinDown;
}

// Redraws one row. The typing handlers pass m_state.selected, which is negative when nothing is
// selected, so the range check is what lets them call this unconditionally.
void CSwitchFormDlg::showRow(int row)
{
    if (row < 0 || row >= int(m_state.rows.size()))
        return;
    SetCell(m_list, row, 0, m_state.rows[size_t(row)].value);
    SetCell(m_list, row, 1, m_state.rows[size_t(row)].form);
}

// Rebuilds the table under m_busy, as the row count and the current cell both raise
// currentCellChanged. With nothing selected in the state, the current cell is not set here.
void CSwitchFormDlg::showRows()
{
    m_busy = true;
    m_list->setRowCount(int(m_state.rows.size()));
    for (int r = 0; r < int(m_state.rows.size()); ++r)
        showRow(r);
    if (m_state.selected >= 0)
        m_list->setCurrentCell(m_state.selected, 0);
    m_busy = false;
}

// Writes both fields without a focus test, so it must not be called from their typing handlers:
// the cursor would jump to the end.
void CSwitchFormDlg::showSelected()
{
    const bool any = m_state.selected >= 0;
    m_value->setText(any ? m_state.rows[size_t(m_state.selected)].value : QString());
    m_form->setText(any ? m_state.rows[size_t(m_state.selected)].form : QString());
}

void CSwitchFormDlg::accept()
{
    // The default form is read from the box once more, so the result matches the text on screen at
    // the moment of closing.
    m_state.defaultForm = m_default->currentText();
    m_result = m_state.Result();
    QDialog::accept();
}

// Meant for use after accept(), which is where m_result is filled from the state. The return value
// is that of the store function, so the caller has to check it.
bool CSwitchFormDlg::ApplyToEngine(ControlFormSettings &control) const
{
    return StoreSwitchFormValues(control, m_result);
}

} // namespace rundialogs
