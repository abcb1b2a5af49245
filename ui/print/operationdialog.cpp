/*
 * Builds the dialog for a form's print operation settings (passwords, copies, duplex, printer,
 * tray, spooling) and passes the user's input to an OperationDialogLogic that holds the rules. The
 * constructor loads the values into the logic first, then fills the widgets, and connects the
 * signals last so that the filling does not look like input. Passwords, printer and tray reach the
 * logic as they change, while the check boxes, duplex choice and copies are handed over in accept.
 * A password field that is already set stays read-only until a prompt, started by the event
 * filter, unlocks it.
 */
#include "ui/print/operationdialog.h"

#include "ui/common/messageasker.h"
#include "ui/common/passworddialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace printdialogs {

namespace {

// With `set` true the field starts read-only, and askToChange lifts that after the right password.
// The placeholder has a fixed length, so it does not reveal how long the password is.
QLineEdit *passwordField(QWidget *parent, bool set)
{
    auto *edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    // Asks on-screen keyboards and input methods not to predict or remember what is typed.
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData
                              | Qt::ImhNoPredictiveText);
    // The form holds only a verifier: nothing of it is shown.
    if (set)
        edit->setPlaceholderText(QStringLiteral("●●●●●●"));
    edit->setReadOnly(set);
    return edit;
}

} // namespace

CPrintIdDlg::CPrintIdDlg(const OperationValues &values, const PrinterSystem &printers,
                         QWidget *parent)
    : QDialog(parent), m_logic(printers)
{
    setObjectName(QStringLiteral("dialog%1").arg(OperationDialogLogic::kDialogId));
    setWindowTitle(OperationDialogLogic::Title());
    // Comes before the widgets, because the printer names, the trays and the password locks are
    // read from the logic below. The returned message is kept until the end, when it can be shown
    // over the open dialog.
    const QString tooMany = m_logic.SetValues(values);
    auto *layout = new QVBoxLayout(this);

    // The tool: print lock, data edits and the cache.
    auto *tool = new QGroupBox(QStringLiteral("ﾂｰﾙ・ﾋﾞｭｱｰ・ﾙｯｸｱｯﾌﾟ"), this);
    auto *toolGrid = new QGridLayout(tool);
    m_password[OperationDialogLogic::PrintLock] =
        passwordField(tool, !values.printPassword.isEmpty());
    m_password[OperationDialogLogic::PrintLock]->setMaxLength(OperationDialogLogic::kMaxPrintPassword);
    m_password[OperationDialogLogic::PrintLock]->setToolTip(
        QStringLiteral("印刷者を限定するとき設定してください。（半角文字で入力）"));
    toolGrid->addWidget(new QLabel(QStringLiteral("パスワード"), tool), 0, 0);
    toolGrid->addWidget(m_password[OperationDialogLogic::PrintLock], 0, 1);
    m_dataEdits = new QCheckBox(QStringLiteral("ﾙｯｸｱｯﾌﾟの画面でﾃｷｽﾄ等のﾃﾞｰﾀ修正を可能にする"), tool);
    m_dataEdits->setChecked(values.dataEdits != 0);
    toolGrid->addWidget(m_dataEdits, 1, 0, 1, 2);
    m_cache = new QCheckBox(QStringLiteral("ｲﾝﾀｰﾈｯﾄやｲﾝﾄﾗﾈｯﾄのビュアー取り込み時\n"
                                           "キャッシュにデータ(CSV)ファイルを残す"),
                            tool);
    m_cache->setChecked(values.cache != 0);
    toolGrid->addWidget(m_cache, 2, 0, 1, 2);
    layout->addWidget(tool);

    // Printing: copies, duplex, printer and tray, spooling.
    auto *print = new QGroupBox(QStringLiteral("印刷"), this);
    auto *printGrid = new QGridLayout(print);
    // No copies, or a negative number, is shown as an empty field instead of "0".
    m_copies = new QLineEdit(values.copies > 0 ? QString::number(values.copies) : QString(), print);
    m_copies->setValidator(new QIntValidator(0, kMaxCopies, m_copies));
    m_copies->setMaximumWidth(80);
    auto *up = new QToolButton(print);
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(print);
    down->setArrowType(Qt::DownArrow);
    auto *copiesRow = new QHBoxLayout;
    copiesRow->addWidget(m_copies);
    copiesRow->addWidget(up);
    copiesRow->addWidget(down);
    copiesRow->addStretch();
    printGrid->addWidget(new QLabel(QStringLiteral("コピー枚数"), print), 0, 0);
    printGrid->addLayout(copiesRow, 0, 1);
    m_duplex = new QButtonGroup(this);
    auto *duplexRow = new QHBoxLayout;
    const QString duplexNames[] = {QStringLiteral("指定無"), QStringLiteral("片面印刷"),
                                   QStringLiteral("長辺綴両面"), QStringLiteral("短辺綴両面")};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QRadioButton(duplexNames[i], print);
        // The button ids 0 to 3 are the duplex values themselves, and accept reads them back with
        // checkedId().
        m_duplex->addButton(button, i);
        duplexRow->addWidget(button);
    }
    // A value out of range is drawn to the nearest choice, so 7 checks the last button and -1 the
    // first. One button is therefore checked from the start.
    if (QAbstractButton *b = m_duplex->button(std::clamp(values.duplex, 0, 3)))
        b->setChecked(true);
    printGrid->addLayout(duplexRow, 1, 0, 1, 2);
    m_printer = new QComboBox(print);
    // Editable, so a form can keep or be given a printer that this machine does not have.
    m_printer->setEditable(true);
    m_printer->addItems(m_logic.printerNames());
    // findText gives -1 for a printer missing here, which empties the edit field. The name is
    // therefore put in afterwards; in the reverse order it would be lost.
    m_printer->setCurrentIndex(m_printer->findText(values.printer));
    m_printer->setEditText(values.printer);
    printGrid->addWidget(new QLabel(QStringLiteral("プリンタデバイス名"), print), 2, 0);
    printGrid->addWidget(m_printer, 2, 1);
    m_tray = new QComboBox(print);
    m_trayLabel = new QLabel(QStringLiteral("トレー　指定"), print);
    printGrid->addWidget(m_trayLabel, 3, 0);
    printGrid->addWidget(m_tray, 3, 1);
    m_spool = new QCheckBox(QStringLiteral("スプール分割処理"), print);
    m_spool->setToolTip(QStringLiteral("スプールが２Gを超えたとき分割して２G以上印刷可能にする"));
    m_spool->setChecked(values.spoolSplit != 0);
    printGrid->addWidget(m_spool, 4, 0, 1, 2);
    layout->addWidget(print);

    // The selection lock.
    auto *lock = new QGroupBox(QStringLiteral("選択ロックパスワード"), this);
    auto *lockRow = new QVBoxLayout(lock);
    m_password[OperationDialogLogic::SelectionLock] =
        passwordField(lock, !values.selectLockPassword.isEmpty());
    lockRow->addWidget(m_password[OperationDialogLogic::SelectionLock]);
    lockRow->addWidget(new QLabel(QStringLiteral("パスワードはメモしてください\n以降表示が●になります"), lock));
    layout->addWidget(lock);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The print password is the first field, and a locked one asks for the
    // password as soon as it takes the focus: the dialog opens on the next one.
    if (m_logic.PasswordLocked(OperationDialogLogic::PrintLock))
        m_dataEdits->setFocus();
    for (int i = 0; i < 2; ++i) {
        // The enumerators also serve as indexes into m_password, so the loop number converts
        // directly.
        const auto which = OperationDialogLogic::Password(i);
        m_password[i]->installEventFilter(this);
        // textEdited leaves out changes made by code, so the logic hears of a password only when
        // the user types one.
        connect(m_password[i], &QLineEdit::textEdited, this,
                [this, which](const QString &text) { m_logic.TypePassword(which, text); });
    }
    connect(m_printer, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // The edit text also changes when an entry is picked from the list. A name the logic
        // already holds is ignored, so its trays are not looked up again and no message is
        // repeated.
        if (text == m_logic.printer())
            return;
        const QString message = m_logic.TypePrinter(text);
        showTrays();
        if (!message.isEmpty())
            tell(message);
    });
    // activated fires for a user's choice, even when the same entry is picked again, and not for
    // setCurrentIndex.
    connect(m_printer, &QComboBox::activated, this, [this](int index) {
        const QString message = m_logic.ChoosePrinter(m_printer->itemText(index));
        showTrays();
        if (!message.isEmpty())
            tell(message);
    });
    connect(m_tray, &QComboBox::activated, this, [this](int index) { m_logic.ChooseTray(index); });
    // The steps work on the text of the field, so typed and stepped numbers share one source. The
    // lambda is copied into both connections and so outlives the constructor.
    auto spin = [this](int steps) {
        m_copies->setText(OperationDialogLogic::SpinCopies(m_copies->text(), steps));
    };
    connect(up, &QToolButton::clicked, this, [spin] { spin(1); });
    connect(down, &QToolButton::clicked, this, [spin] { spin(-1); });

    showTrays();
    // The form's printer is not here: said once, after the dialog showed.
    m_timer = new QTimer(this);
    // Fires once per dialog. The message is fetched again at that moment, so a printer chosen
    // during the delay is taken into account.
    m_timer->setSingleShot(true);
    m_timer->setInterval(OperationDialogLogic::kAbsentPrinterDelayMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        const QString message = m_logic.AbsentPrinterMessage();
        if (!message.isEmpty())
            tell(message);
    });
    if (!m_logic.AbsentPrinterMessage().isEmpty())
        m_timer->start();
    // A zero delay waits for the event loop, so the message does not block the constructor. With
    // `this` as context, the call is dropped if the dialog is destroyed first.
    if (!tooMany.isEmpty())
        QTimer::singleShot(0, this, [this, tooMany] { tell(tooMany); });
}

// Rebuilds the tray list from the logic and must follow a change of printer there. The items keep
// the order of trays(), so the index from activated can go straight to ChooseTray. Setting the
// index here does not raise activated, so nothing returns to the logic.
void CPrintIdDlg::showTrays()
{
    m_tray->clear();
    for (const PaperBin &bin : m_logic.trays())
        m_tray->addItem(bin.name);
    m_tray->setCurrentIndex(m_logic.trayIndex());
    m_tray->setVisible(m_logic.traysShown());
    m_trayLabel->setVisible(m_logic.traysShown());
}

void CPrintIdDlg::tell(const QString &text)
{
    uicommon::TellUser(this, windowTitle(), text);
}

// Watches the two password fields and starts the prompt when a locked one is entered. The event
// itself is passed on and not swallowed.
bool CPrintIdDlg::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 2; ++i) {
        if (watched != m_password[i])
            continue;
        const auto which = OperationDialogLogic::Password(i);
        // A click on a field can bring both a mouse press and a focus event; m_asking lets the
        // first one start the prompt and stops the second.
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
            && m_logic.PasswordLocked(which) && !m_asking) {
            // Asked once, after the focus settled, not inside the focus change.
            m_asking = true;
            QTimer::singleShot(0, this, [this, which] { askToChange(which); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CPrintIdDlg::askToChange(OperationDialogLogic::Password which)
{
    // The call was queued, so the lock is tested again. The flag must be cleared on this way out
    // too, or no later click could open the prompt.
    if (!m_logic.PasswordLocked(which)) {
        m_asking = false;
        return;
    }
    std::optional<QString> typed;
    // When askPassword is set, it answers in place of the prompt window; an empty optional stands
    // for a cancelled one.
    if (askPassword) {
        typed = askPassword();
    } else {
        uicommon::CPassward prompt(OperationDialogLogic::ChangeCaption(), this);
        if (prompt.exec() == QDialog::Accepted)
            typed = prompt.typed();
        // Runs after a cancel as well, before the prompt goes out of scope.
        prompt.clear();
    }
    // A cancel leaves typed without a value, so Unlock is not called. An empty text confirmed with
    // OK is a value and is tested like any other.
    const bool unlocked = typed && m_logic.Unlock(which, *typed);
    // Held until the prompt has closed, so focus events on the field in the meantime do not queue
    // a second one.
    m_asking = false;
    if (unlocked) {
        // The old password is not filled in: the field becomes writable and empty, ready for a new
        // one.
        m_password[which]->setReadOnly(false);
        m_password[which]->setPlaceholderText(QString());
        m_password[which]->setFocus();
    } else {
        // Refused or cancelled, the field stays read-only, and entering it again brings the prompt
        // back.
        m_tray->setFocus();
    }
}

void CPrintIdDlg::accept()
{
    // These values have no live connection to the logic, so they are handed over here. This must
    // precede Check, which would otherwise judge the values from the opening.
    m_logic.SetDataEdits(m_dataEdits->isChecked());
    m_logic.SetCache(m_cache->isChecked());
    m_logic.SetSpoolSplit(m_spool->isChecked());
    m_logic.SetDuplex(m_duplex->checkedId());
    m_logic.SetCopiesText(m_copies->text());
    const QString refusal = m_logic.Check();
    // A refusal keeps the dialog open with the input in place and leads to the print password. The
    // values already handed over stay in the logic and are overwritten by the next OK.
    if (!refusal.isEmpty()) {
        tell(refusal);
        m_password[OperationDialogLogic::PrintLock]->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace printdialogs
