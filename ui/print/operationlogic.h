#pragma once
// The logic of the operation-settings dialog ("運用ツール設定"), without
// widgets: the printers (sorted) and the named trays of the chosen one, the
// warning for a printer this computer does not have, the copies spin, and
// the two lock passwords, which the dialog never shows: with one set, a new
// one may be typed only after the current one was given.

#include "engine/edit/papersettings.h"
#include "output/print/printerdefaults.h"
#include "output/print/printersystem.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace printdialogs {

class OperationDialogLogic {
public:
    static constexpr int kDialogId = 202;
    static constexpr int kMaxTrays = 150;
    static constexpr int kMaxPrintPassword = 20;
    static constexpr int kAbsentPrinterDelayMs = 100;
    static QString Title() { return QStringLiteral("運用ツール設定"); }
    static QString TooManyTrays() { return QStringLiteral("ﾌﾟﾘﾝﾀが多すぎます。"); }
    static QString ChangeCaption() { return QStringLiteral("パスワード変更"); }

    explicit OperationDialogLogic(const PrinterSystem &printers) : m_printers(printers) {}

    // The form's values. Returns the message of a printer with too many trays.
    QString SetValues(const OperationValues &values);

    QStringList printerNames() const;
    QString printer() const { return m_values.printer; }
    const std::vector<PaperBin> &trays() const { return m_trays; }
    bool traysShown() const { return m_traysShown; }
    int tray() const { return m_values.tray; }
    // The tray list's entry of the tray; -1 when none.
    int trayIndex() const;
    // The form names a printer and a tray that no tray of this computer
    // answers: the warning the dialog shows 100 ms after it opened.
    QString AbsentPrinterMessage() const;

    // Typing in the printer edit; choosing a printer from the list. Both
    // return the message of a printer with too many trays.
    QString TypePrinter(const QString &name);
    QString ChoosePrinter(const QString &name);
    void ChooseTray(int index);

    // The copies edit after the spin's arrows.
    static QString SpinCopies(const QString &text, int steps);

    // ---- passwords: 0 print lock, 1 selection lock
    enum Password { PrintLock = 0, SelectionLock = 1 };
    // The edit takes typing (no password set, or the current one given).
    bool PasswordEditable(Password which) const;
    // Whether the dialog must ask for the current password first.
    bool PasswordLocked(Password which) const { return !PasswordEditable(which); }
    // The current password given: true when it is right.
    bool Unlock(Password which, const QString &typed);
    // What was typed into an editable password edit.
    void TypePassword(Password which, const QString &text);

    void SetDataEdits(int on) { m_values.dataEdits = on ? 1 : 0; }
    void SetCache(int on) { m_values.cache = on ? 1 : 0; }
    void SetSpoolSplit(int on) { m_values.spoolSplit = on ? 1 : 0; }
    void SetDuplex(int duplex) { m_values.duplex = duplex >= 0 && duplex <= 3 ? duplex : 0; }
    // 0 leaves the printer's copies; more than the print dialogs offer is cut.
    void SetCopiesText(const QString &text)
    {
        m_values.copies = std::clamp(text.trimmed().toInt(), 0, kMaxCopies);
    }
    const OperationValues &values() const { return m_values; }

    // OK's check: empty, or the message that keeps the dialog open.
    QString Check() const;
    // What OK writes.
    OperationValues Result() const;

private:
    QString loadTrays(const QString &printer);

    const PrinterSystem &m_printers;
    OperationValues m_values;
    OperationValues m_opened;
    std::vector<PaperBin> m_trays;
    bool m_traysShown = false;
    struct Secret {
        bool set = false;        // the form held one when the dialog opened
        bool unlocked = false;
        bool typed = false;
        QString text;
    };
    Secret m_secrets[2];
};

} // namespace printdialogs
