/*
 * Holds the dialog's state apart from any widget. SetValues comes first and fills two copies:
 * m_values, which the edits change, and m_opened, which stays as it came in and serves the
 * absent-printer warning and the password rules. Typed passwords wait in m_secrets and are merged
 * in by Result, after Check has had its say.
 */
#include "ui/print/operationlogic.h"

#include "engine/base/printpassword.h"

#include <algorithm>

namespace printdialogs {

// Resets both password records, so an earlier unlock or typed text does not carry over to the new
// values.
QString OperationDialogLogic::SetValues(const OperationValues &values)
{
    m_values = values;
    m_opened = values;
    m_secrets[PrintLock] = Secret{!values.printPassword.isEmpty(), false, false, QString()};
    m_secrets[SelectionLock] = Secret{!values.selectLockPassword.isEmpty(), false, false, QString()};
    const QString message = loadTrays(values.printer);
    m_traysShown = !values.printer.isEmpty();
    return message;
}

QStringList OperationDialogLogic::printerNames() const
{
    QStringList names = m_printers.printerNames();
    names.sort();
    return names;
}

QString OperationDialogLogic::loadTrays(const QString &printer)
{
    m_trays.clear();
    if (printer.isEmpty())
        return QString();
    m_trays = m_printers.paperBins(printer);
    if (int(m_trays.size()) > kMaxTrays) {
        // The list is cut, not refused: with 151 trays the first 150 stay choosable and the
        // message is returned as well.
        m_trays.resize(kMaxTrays);
        return TooManyTrays();
    }
    return QString();
}

// Looks the tray up by its bin number, not its position; if two trays share a number, the first
// one answers.
int OperationDialogLogic::trayIndex() const
{
    for (size_t i = 0; i < m_trays.size(); ++i) {
        if (m_trays[i].bin == m_values.tray)
            return int(i);
    }
    return -1;
}

// Compares with the printer the form opened with, so the warning falls silent once another printer
// is typed or chosen.
QString OperationDialogLogic::AbsentPrinterMessage() const
{
    if (m_opened.printer.isEmpty() || m_opened.tray == 0 || m_values.printer != m_opened.printer
        || trayIndex() >= 0)
        return QString();
    return QStringLiteral("このパソコンには [%1] のプリンタが設定されていないので\n"
                          "該当のトレーの名称は表示できません。")
        .arg(m_opened.printer);
}

// Unlike a choice from the list, typing keeps the tray number until the name is empty, because
// each keystroke passes through here.
QString OperationDialogLogic::TypePrinter(const QString &name)
{
    m_values.printer = name;
    const QString message = loadTrays(name);
    if (name.isEmpty()) {
        m_traysShown = false;
        m_values.tray = 0;
    }
    return message;
}

QString OperationDialogLogic::ChoosePrinter(const QString &name)
{
    m_values.printer = name;
    const QString message = loadTrays(name);
    m_values.tray = 0;
    m_traysShown = true;
    return message;
}

void OperationDialogLogic::ChooseTray(int index)
{
    // An index of -1, a list without selection, leaves the tray as it was.
    if (index >= 0 && index < int(m_trays.size()))
        m_values.tray = m_trays[size_t(index)].bin;
}

QString OperationDialogLogic::SpinCopies(const QString &text, int steps)
{
    // Text that is no number counts as 0, so "abc" with one step up gives "1", and "3" with five
    // steps down stops at "0".
    const int value = text.trimmed().toInt() + steps;
    return QString::number(std::clamp(value, 0, kMaxCopies));
}

bool OperationDialogLogic::PasswordEditable(Password which) const
{
    const Secret &s = m_secrets[which];
    return !s.set || s.unlocked;
}

bool OperationDialogLogic::Unlock(Password which, const QString &typed)
{
    Secret &s = m_secrets[which];
    // The check runs against the password from opening, never against newly typed text. Once
    // unlocked, later calls return true without checking.
    const QString &stored = which == PrintLock ? m_opened.printPassword
                                               : m_opened.selectLockPassword;
    if (!s.set || s.unlocked)
        return true;
    s.unlocked = CheckFormPassword(stored, typed);
    return s.unlocked;
}

void OperationDialogLogic::TypePassword(Password which, const QString &text)
{
    Secret &s = m_secrets[which];
    if (!PasswordEditable(which))
        return;
    s.typed = true;
    s.text = text;
}

// Only a newly typed print password is measured; a stored one left alone passes at any length.
QString OperationDialogLogic::Check() const
{
    if (m_secrets[PrintLock].typed && m_secrets[PrintLock].text.size() > kMaxPrintPassword)
        return QStringLiteral("%1 文字以内で入力してください。").arg(kMaxPrintPassword);
    return QString();
}

OperationValues OperationDialogLogic::Result() const
{
    OperationValues v = m_values;
    // Untouched, a password stays as the form holds it.
    v.printPassword = m_secrets[PrintLock].typed ? m_secrets[PrintLock].text
                                                 : m_opened.printPassword;
    v.selectLockPassword = m_secrets[SelectionLock].typed ? m_secrets[SelectionLock].text
                                                          : m_opened.selectLockPassword;
    return v;
}

} // namespace printdialogs
