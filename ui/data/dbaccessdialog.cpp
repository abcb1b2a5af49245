/*
 * Puts Qt windows in front of the database access rules: the main dialog, a field picker, a text
 * viewer and a connection form. In CDBDlg a handler typically copies the widgets into m_logic with
 * read(), calls a rule there and redraws with showValues(), so m_logic holds the state that counts
 * and the getters answer from it. The rules call back through say, ask, pick and run, which open
 * message boxes, the picker and the stoppable wait. A caller sets the strings and field names
 * first, then calls exec(), and fetches the results after OK.
 */
#include "ui/data/dbaccessdialog.h"

#include "engine/edit/datasettings.h"
#include "engine/run/dbpassword.h"
#include "engine/run/showctrl.h"
#include "ui/common/messageasker.h"
#include "ui/common/stoppablework.h"
#include "ui/data/dialogbuttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ids in the order of m_buttons and of the captions in the CDBDlg constructor. button() matches by
// position, so the three lists must change together and keep eight entries.
constexpr int kButtonIds[8] = {1013, 1115, 1003, 1111, 1112, 1028, 1110, 57670};

// A wait cursor for a handler that reaches the database.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so nested waits stay balanced, and the destructor
    // restores the cursor on an early return too.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---------------------------------------------------------------- picker

CDBFieldDlg::CDBFieldDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("挿入するフィールドを選択してください"));
    setObjectName(QStringLiteral("dialog358"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget;
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumSize(260, 260);
    // The label is a child of the list and not part of the layout, so it floats over the rows. The
    // opaque white background makes it blend with the empty list.
    m_message = new QLabel(QStringLiteral("追加できるデータがありません。"), m_list);
    m_message->setAutoFillBackground(true);
    QPalette white = m_message->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_message->setPalette(white);
    m_message->move(8, 8);
    m_message->adjustSize();
    layout->addWidget(m_list);
    layout->addWidget(DataDialogButtons(this, QStringLiteral("ｷｬﾝｾﾙ")));
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    // The first click of a double click has already selected the row, so m_chosen holds its name
    // by the time the dialog closes.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Key presses arrive at the list itself and mouse presses at its viewport, so the filter has
    // to sit on both to notice Shift either way.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // Shown over the list while it is empty.
    m_message->show();
}

// Rows keep the order of the calls, and the first one hides the label. m_candidates gets the name
// too, because selectionChanged() tests that list for emptiness.
void CDBFieldDlg::AddCandidate(const QString &name)
{
    m_candidates << name;
    const QSignalBlocker block(m_list);
    m_list->addItem(name);
    m_message->setVisible(m_list->count() == 0);
}

bool CDBFieldDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The Shift state of the click that changes the selection.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
        const auto *input = static_cast<QInputEvent *>(event);
        // A filter runs before the widget it watches, so the flag is up to date when the selection
        // changes. The event itself is passed on.
        m_shift = input->modifiers() & Qt::ShiftModifier;
    }
    return QDialog::eventFilter(watched, event);
}

// Keeps m_chosen in picking order, which selectedItems() does not tell. It compares the new
// selection with the names chosen so far, works out which step led from one to the other, and
// applies that step to m_chosen.
void CDBFieldDlg::selectionChanged()
{
    if (m_candidates.isEmpty()) {
        m_message->show();
        return;
    }
    const QList<QListWidgetItem *> items = m_list->selectedItems();
    const int caret = m_list->currentRow();
    const QString text = caret >= 0 ? m_list->item(caret)->text() : QString();
    if (items.size() == 1) {
        // A lone selected row starts the order afresh and becomes the anchor of a later Shift
        // range.
        m_chosen = {items.front()->text()};
        m_lastClicked = m_list->row(items.front());
    } else if (items.isEmpty()) {
        m_chosen.clear();
    } else if (m_shift && caret >= 0) {
        m_chosen.clear();
        // The range runs from the anchor to the current row, so direction counts: anchor 4 and
        // caret 1 give rows 4, 3, 2, 1. The step always points at the caret, so the loop is sure
        // to reach its exit, after one pass when both are equal.
        const int step = caret >= m_lastClicked ? 1 : -1;
        for (int i = m_lastClicked;; i += step) {
            m_chosen << m_list->item(i)->text();
            if (i == caret)
                break;
        }
        // The end of this range is the anchor of the next. The flag is spent, so a change that
        // comes without a new press is not taken for another range.
        m_lastClicked = caret;
        m_shift = false;
    } else if (m_chosen.contains(text) && !m_list->item(caret)->isSelected()) {
        // One name was taken away: with B, D, A chosen, deselecting D leaves B, A in their old
        // order.
        m_chosen.removeAll(text);
    } else if (m_chosen.size() == items.size() - 1 && !m_chosen.contains(text)) {
        // One name was added: with B chosen and D joining it, 1 equals 2 - 1 and D is new, so it
        // goes to the end and becomes the anchor.
        m_chosen << text;
        m_lastClicked = caret;
    } else {
        // Whatever else: the selection in list order after the names kept.
        QStringList kept;
        for (const QString &name : m_chosen)
            if (std::any_of(items.begin(), items.end(),
                            [&](const QListWidgetItem *i) { return i->text() == name; }))
                kept << name;
        // With D chosen and then all of A to D selected, D stays first and A, B, C follow in list
        // order.
        for (int i = 0; i < m_list->count(); ++i)
            if (m_list->item(i)->isSelected() && !kept.contains(m_list->item(i)->text()))
                kept << m_list->item(i)->text();
        m_chosen = kept;
    }
}

// --------------------------------------------------------------- run SQL

CDBMsgDlg::CDBMsgDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("SQL文"));
    setObjectName(QStringLiteral("dialog357"));
    auto *layout = new QVBoxLayout(this);
    m_edit = new QPlainTextEdit;
    // Read-only still lets the user select and copy the statement.
    m_edit->setReadOnly(true);
    m_edit->setMinimumSize(460, 200);
    layout->addWidget(m_edit);
}

void CDBMsgDlg::SetText(const QString &text)
{
    m_edit->setPlainText(text);
}

// ------------------------------------------------------------ connection

CDbConnectDlg::CDbConnectDlg(const QString &connection, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("データベース選択"));
    setObjectName(QStringLiteral("dbconnect"));
    auto *form = new QFormLayout(this);
    m_kind = new QComboBox;
    // The position of an entry is the value of ConnectionFields::kind: 0, 1 or 2. kindChanged(),
    // accept() and BuildConnectionString() all depend on this order.
    m_kind->addItems({QStringLiteral("SQLiteファイル"), QStringLiteral("PostgreSQL"),
                      QStringLiteral("ODBC")});
    m_database = new QLineEdit;
    m_database->setMaxLength(1024);
    m_browse = new QPushButton(QStringLiteral("参照..."));
    auto *databaseRow = new QHBoxLayout;
    databaseRow->addWidget(m_database);
    databaseRow->addWidget(m_browse);
    m_host = new QLineEdit;
    m_host->setMaxLength(255);
    m_port = new QLineEdit;
    m_port->setMaxLength(5);
    m_user = new QLineEdit;
    m_user->setMaxLength(128);
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(256);
    form->addRow(QStringLiteral("種類"), m_kind);
    form->addRow(QStringLiteral("データベース／ファイル"), databaseRow);
    form->addRow(QStringLiteral("ホスト"), m_host);
    form->addRow(QStringLiteral("ポート"), m_port);
    form->addRow(QStringLiteral("ユーザー"), m_user);
    form->addRow(QStringLiteral("パスワード"), m_password);
    form->addRow(DataDialogButtons(this, QStringLiteral("ｷｬﾝｾﾙ")));
    // Fills the boxes from the current string. The password box stays empty, and selectDatabase()
    // takes an empty one to mean that the password already known is kept.
    const dbaccess::ConnectionFields f = dbaccess::FieldsOfConnection(connection);
    m_kind->setCurrentIndex(f.kind);
    m_database->setText(f.database);
    m_host->setText(f.host);
    m_port->setText(f.port);
    m_user->setText(f.user);
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("データベースファイル"),
                                                          m_database->text());
        // A cancelled file dialog returns an empty string, which must not erase the path already
        // typed.
        if (!file.isEmpty())
            m_database->setText(file);
    });
    // The index was set before the signal was connected, so the enabled states have to be worked
    // out once by hand.
    kindChanged();
    setMinimumWidth(420);
}

CDbConnectDlg::~CDbConnectDlg()
{
    m_password->clear();
}

QString CDbConnectDlg::password() const
{
    return m_password->text();
}

void CDbConnectDlg::kindChanged()
{
    // Host and port go with PostgreSQL, user and password with PostgreSQL and ODBC, and the browse
    // button with an SQLite file. accept() takes over the boxes by the same split.
    const bool server = m_kind->currentIndex() == 1;
    const bool file = m_kind->currentIndex() == 0;
    m_browse->setEnabled(file);
    m_host->setEnabled(server);
    m_port->setEnabled(server);
    m_user->setEnabled(!file);
    m_password->setEnabled(!file);
}

void CDbConnectDlg::accept()
{
    dbaccess::ConnectionFields f;
    f.kind = m_kind->currentIndex();
    f.database = m_database->text();
    // A disabled box keeps its text, so it is read just for the kinds that use it. Otherwise a
    // leftover port of 99999 would make BuildConnectionString() refuse an SQLite file.
    if (f.kind == 1) {
        f.host = m_host->text();
        f.port = m_port->text();
    }
    if (f.kind != 0)
        f.user = m_user->text();
    QString error;
    m_connection = dbaccess::BuildConnectionString(f, &error);
    // An empty string is the sign of failure. The dialog then stays open with the entries as
    // typed, and error says what to correct.
    if (m_connection.isEmpty()) {
        if (messageShown)
            messageShown(error);
        else
            uicommon::TellUser(this, windowTitle(), error);
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- dialog

CDBDlg::CDBDlg(CShowCtrl &engine, QWidget *parent) : QDialog(parent), m_engine(engine)
{
    setWindowTitle(QStringLiteral("データベースアクセスダイアログ"));
    setObjectName(QStringLiteral("dialog356"));
    // Starts from the password the engine holds. One typed in the connection dialog or found
    // inside a connection string takes its place later.
    m_logic.password = DatabasePassword(engine);
    m_logic.say = [this](const QString &text) { uicommon::TellUser(this, windowTitle(), text); };
    m_logic.ask = [this](const QString &text) { return uicommon::AskUser(this, windowTitle(), text); };
    m_logic.pick = [this](const QStringList &candidates) -> std::optional<QStringList> {
        CDBFieldDlg picker(this);
        for (const QString &name : candidates)
            picker.AddCandidate(name);
        const bool ok = runFieldDialog ? runFieldDialog(picker) : picker.exec() == QDialog::Accepted;
        // No value stands for a cancelled picker, an empty list for OK with nothing selected.
        // insertAt() inserts nothing in either case.
        if (!ok)
            return std::nullopt;
        return picker.Chosen();
    };
    // Connections and statements run off the window's thread and can be stopped.
    m_logic.run = [this](const std::function<void()> &work, const std::function<void()> &stop) {
        // The answer becomes that of runReader(): on false the rules drop whatever the job had
        // found.
        return uicommon::RunStoppable(this, QStringLiteral("データベースに問い合わせています…"),
                                      work, stop);
    };

    const char16_t *texts[8] = {u"データベース選択", u"接続文字反映", u"フィールド作成", u"末尾へ追加",
                                u"フィールドの挿入", u"フィールドの削除", u"運用SQL表示", u"ヘルプ"};
    for (int i = 0; i < 8; ++i)
        m_buttons[i] = new QPushButton(QString::fromUtf16(texts[i]));
    m_buttons[7]->setEnabled(false);
    m_kind = new QLineEdit;
    m_kind->setReadOnly(true);
    m_connect = new QLineEdit;
    m_connect->setMaxLength(4000);
    m_companion = new QCheckBox(QStringLiteral(
        "接続文字情報の分割保存　（情報を隠したいときのため） QVFﾌｧｲﾙと同名の 拡張子 QVAに保存される"));
    m_tables = new QListWidget;
    m_tables->setSortingEnabled(true);
    m_sql = new QPlainTextEdit;
    m_where = new QLineEdit;
    m_where->setMaxLength(2000);
    m_fields = new QListWidget;
    m_name = new QLineEdit;
    m_name->setMaxLength(1000);

    auto *grid = new QGridLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(m_buttons[0]);
    top->addWidget(new QLabel(QStringLiteral("接続データベース種類")));
    top->addWidget(m_kind);
    grid->addLayout(top, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("接続文字列")), 1, 0);
    grid->addWidget(m_connect, 1, 1, 1, 2);
    grid->addWidget(m_companion, 2, 0, 1, 2);
    auto *apply = new QVBoxLayout;
    apply->addWidget(m_buttons[1]);
    apply->addWidget(new QLabel(QStringLiteral("接続編集時に反映実施")));
    grid->addLayout(apply, 2, 2);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("テーブル名")));
    left->addWidget(m_tables);
    grid->addLayout(left, 3, 0, 2, 1);
    auto *middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("SQL文")));
    middle->addWidget(m_sql);
    middle->addWidget(new QLabel(QStringLiteral("where句　（ｴﾃﾞｨﾀｰ表示条件）")));
    middle->addWidget(m_where);
    middle->addWidget(new QLabel(QStringLiteral("複雑なSQL文中 <@@@> があればそこに置換")));
    middle->addWidget(m_buttons[2]);
    middle->addWidget(m_buttons[6]);
    grid->addLayout(middle, 3, 1, 2, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("フィールド名")));
    right->addWidget(m_fields);
    right->addWidget(new QLabel(QStringLiteral("不要なﾌｨｰﾙﾄﾞは動作を遅くします。削除してください。")));
    right->addWidget(new QLabel(QStringLiteral("選択フィールド名")));
    right->addWidget(m_name);
    auto *fieldButtons = new QHBoxLayout;
    fieldButtons->addWidget(m_buttons[3]);
    fieldButtons->addWidget(m_buttons[4]);
    fieldButtons->addWidget(m_buttons[5]);
    right->addLayout(fieldButtons);
    grid->addLayout(right, 3, 2, 2, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::NoButton, this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    buttons->addButton(m_buttons[7], QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDBDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(m_buttons[0], &QPushButton::clicked, this, [this] { selectDatabase(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { applyConnectString(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { createFields(); });
    connect(m_buttons[3], &QPushButton::clicked, this, [this] {
        // The rule needs the texts and the current row as they stand on screen, so read() comes
        // first. showValues() then moves the list to the row the rule selected. Insert and delete
        // below follow the same order.
        read();
        m_logic.AddField();
        showValues();
    });
    connect(m_buttons[4], &QPushButton::clicked, this, [this] {
        read();
        m_logic.InsertField();
        showValues();
    });
    connect(m_buttons[5], &QPushButton::clicked, this, [this] {
        read();
        m_logic.DeleteField();
        showValues();
    });
    connect(m_buttons[6], &QPushButton::clicked, this, [this] { showRunSql(); });
    connect(m_tables, &QListWidget::itemDoubleClicked, this, [this] { tableDoubleClicked(); });
    connect(m_fields, &QListWidget::currentRowChanged, this, [this](int row) {
        // Refilling the list in showValues() moves its current row. Without this guard those
        // passing moves would overwrite m_logic.selected before showValues() has used it.
        if (m_showing)
            return;
        m_logic.SelectField(row);
        const QSignalBlocker block(m_name);
        m_name->setText(m_logic.selectedName);
    });
    // textEdited reports typing but not setText(), so a redraw cannot set off a rename. The field
    // is renamed while the user types, and when RenameField() refuses a name, showValues() puts
    // the previous one back.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &typed) {
        read();
        m_logic.RenameField(typed);
        showValues();
    });
    m_fields->installEventFilter(this);
    resize(900, 560);
}

QPushButton *CDBDlg::button(int id) const
{
    for (int i = 0; i < 8; ++i)
        if (kButtonIds[i] == id)
            return m_buttons[i];
    return nullptr;
}

void CDBDlg::AddFieldName(const QString &name)
{
    // Collected here until Open() hands the names to the rules. A name added after that does not
    // reach the field list.
    m_formFields << name;
}

// Works on what the setters stored in m_logic. A read() here would overwrite it with the still
// empty widgets, so the first transfer goes from m_logic to the screen. Later calls do nothing,
// which lets exec() follow an explicit Open().
void CDBDlg::Open()
{
    if (m_opened)
        return;
    m_opened = true;
    WaitCursor wait;
    m_logic.Open(m_formFields);
    // Has to be set before showValues() ticks the box, or the next read() would carry an unticked
    // box back into m_logic.
    m_logic.companion = m_engine.m_doc.data.m_bConnectInQva != 0;
    showValues();
    m_fieldFocus = false;
}

int CDBDlg::exec()
{
    Open();
    return QDialog::exec();
}

// Takes over what the user can edit directly. Tables, field names and the selected name change
// through the rules alone and are not read back. With no current row, selected becomes -1.
void CDBDlg::read()
{
    m_logic.connect = m_connect->text();
    m_logic.sql = m_sql->toPlainText();
    m_logic.where = m_where->text();
    m_logic.selected = m_fields->currentRow();
    m_logic.companion = m_companion->isChecked();
}

void CDBDlg::showValues()
{
    m_showing = true;
    m_kind->setText(m_logic.kind);
    m_connect->setText(m_logic.connect);
    // setPlainText() resets the caret and the undo history, so an unchanged statement is left
    // alone.
    if (m_sql->toPlainText() != m_logic.sql)
        m_sql->setPlainText(m_logic.sql);
    m_where->setText(m_logic.where);
    m_companion->setChecked(m_logic.companion);
    // The table list is likewise rebuilt just when its rows differ, which keeps the current row
    // and the scroll position through other actions.
    if (QStringList shown; [&] {
            for (int i = 0; i < m_tables->count(); ++i)
                shown << m_tables->item(i)->text();
            return shown != m_logic.tables;
        }()) {
        m_tables->clear();
        m_tables->addItems(m_logic.tables);
    }
    m_fields->clear();
    m_fields->addItems(m_logic.fields);
    m_fields->setCurrentRow(m_logic.selected);
    {
        const QSignalBlocker block(m_name);
        m_name->setText(m_logic.selectedName);
    }
    m_showing = false;
}

void CDBDlg::selectDatabase()
{
    // Taken before read(), so this is the string from the last transfer. A connection string
    // edited by hand since then counts as a change below.
    const QString before = m_logic.connect;
    read();
    if (!m_logic.connect.isEmpty() && !m_logic.ask(QStringLiteral("接続先を変更しますか?")))
        return;
    CDbConnectDlg connection(m_logic.connect, this);
    const bool ok = runConnectDialog ? runConnectDialog(connection)
                                     : connection.exec() == QDialog::Accepted;
    // Stays 1 when the connection dialog is cancelled. ConnectReport() has a message for that
    // value, and connected becomes false, after which insertAt() makes up names and does not open
    // the picker.
    int result = 1;
    if (ok) {
        WaitCursor wait;
        if (!connection.password().isEmpty())
            m_logic.password = connection.password();
        result = m_logic.Connect(connection.connection());
        // Connect() stores the new string even when it cannot connect, so this also holds after a
        // failure. Statement, condition and fields are dropped with the connection they were
        // written for.
        if (m_logic.connect != before) {
            m_logic.sql.clear();
            m_logic.where.clear();
            m_logic.fields.clear();
            m_logic.selected = -1;
            m_logic.selectedName.clear();
        }
    }
    m_logic.connected = result == 0;
    if (const QString report = m_logic.ConnectReport(result, false); !report.isEmpty())
        m_logic.say(report);
    showValues();
}

// Connects with the string as typed and, unlike selectDatabase(), keeps the statement and the
// fields. A password inside the string is moved out by Connect(), so showValues() puts the string
// back without it.
void CDBDlg::applyConnectString()
{
    read();
    if (m_logic.connect.isEmpty()) {
        selectDatabase();
        return;
    }
    int result = 0;
    {
        // The inner block restores the cursor before the message box opens.
        WaitCursor wait;
        result = m_logic.Connect(m_logic.connect);
    }
    m_logic.connected = result == 0;
    if (const QString report = m_logic.ConnectReport(result, true); !report.isEmpty())
        m_logic.say(report);
    showValues();
}

void CDBDlg::tableDoubleClicked()
{
    read();
    // The item belongs to the list and may be deleted when showValues() rebuilds it, so its text
    // is used before that.
    const QListWidgetItem *item = m_tables->currentItem();
    if (!item)
        return;
    {
        WaitCursor wait;
        m_logic.TableDoubleClicked(item->text());
    }
    showValues();
}

void CDBDlg::createFields()
{
    read();
    {
        WaitCursor wait;
        // With true the columns read also replace the field list.
        m_logic.ReadColumns(true);
    }
    showValues();
}

void CDBDlg::showRunSql()
{
    read();
    const QString text = m_logic.RunSql();
    // RunSql() has already told the user that the statement is missing, so no empty window
    // follows.
    if (text.isEmpty() && m_logic.sql.isEmpty())
        return;
    CDBMsgDlg message(this);
    message.SetText(text);
    if (runMessageDialog)
        runMessageDialog(message);
    else
        message.exec();
}

bool CDBDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fields) {
        if (event->type() == QEvent::FocusIn)
            m_fieldFocus = true;
        else if (event->type() == QEvent::FocusOut)
            m_fieldFocus = false;
        else if (event->type() == QEvent::KeyPress && m_fieldFocus
                 && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            read();
            m_logic.DeleteField();
            showValues();
            // The key is used up here and does not reach the list.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDBDlg::accept()
{
    read();
    // A "no" to one of the questions in Accept() keeps the dialog open, and nothing has been
    // passed to the engine by then.
    if (!m_logic.Accept()) {
        showValues();
        return;
    }
    SetConnectionInCompanionFile(m_engine.m_doc, m_logic.companion);
    // An empty password leaves the one stored in the engine as it is.
    if (!m_logic.password.isEmpty())
        SetDatabasePassword(m_engine, m_logic.password);
    showValues();
    QDialog::accept();
}
