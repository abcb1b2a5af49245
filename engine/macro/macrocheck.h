#pragma once
// CMacroChecker, the designer's macro checker. It reads a macro text with the
// interpreter's own grammar (CMacroInterp::Check) before any data exists: item
// references carry no data, their names are checked against the form's
// objects, forms the interpreter accepts but that are likely mistakes are
// pointed out, and every problem becomes a finding instead of ending the
// reading. Findings fall into two lists: error tags (names that match nothing)
// and syntax errors (everything else).
//
// The checker never changes the form; it only asks the form which objects
// carry a tag and how many columns its table has (MacroCheckHost).

#include "engine/macro/macrocheckhost.h"
#include "engine/macro/macrointerp.h"

#include <QString>
#include <QStringList>

#include <functional>

class CMacroChecker final : private MacroCheckSink
{
public:
    // Shows a text to the user (the host's message box). Without one nothing is shown.
    using MessageHandler = std::function<void(const QString &text)>;

    // A table function's column may lie this far beyond the table's last column
    // (the total and ratio columns that follow the data columns).
    static constexpr int kTableColumnAllowance = 8;

    CMacroChecker();
    ~CMacroChecker() override;
    CMacroChecker(const CMacroChecker &) = delete;
    CMacroChecker &operator=(const CMacroChecker &) = delete;

    // Binds the form (null: no objects, no table) and clears both lists, the
    // log text and the error total.
    void SetEngine(const MacroCheckHost *engine);

    // Checks one macro text; the findings are added to the two lists.
    void CheckStatement(const QString &text);

    // Binds the form, clears both lists, checks the text and shows the report:
    // "項目評価　OK" (unless quiet) and 1 when nothing was found, else the
    // report (also when quiet) and 0.
    int CheckMacroText(const MacroCheckHost *engine, const QString &text, int quiet);

    // Checks an object's two macros (either may be empty) and adds their
    // findings to the log under the object's name.
    void CheckAllObjects(const QString &name, const QString &displayMacro,
                         const QString &loadMacro);

    // toFile 0 shows the log under its heading; toFile 1 writes it to path as a
    // Shift-JIS text file followed by a line break and tells whether that worked.
    bool ReportLog(int toFile, const QString &path);

    // 1 for the system variable names the checker knows.
    int CheckReservedVariable(const QString &name) const;

    // 1 when the name is a table function reference of a form with a table
    // (accepted, or reported as an error tag), else 0.
    int CheckTableFunction(const QString &name);

    // ---- results
    const QStringList &errorTags() const { return m_errorTags; }
    const QStringList &syntaxErrors() const { return m_syntaxErrors; }
    // The report of the lists as CheckMacroText shows it; empty when both are empty.
    QString Report() const;
    const QString &logText() const { return m_logText; }
    int errorTotal() const { return m_nErrorTotal; }
    // The log as ReportLog(0) shows it, heading included.
    QString LogReport() const;

    void setMessageHandler(MessageHandler handler) { m_messages = std::move(handler); }

private:
    // MacroCheckSink
    void AddSyntaxError(const QString &message) override;
    void ItemName(const QString &name, bool check) override;
    QString CurrentItemName() const override { return m_strItemName; }

    void CheckItemName(const QString &name);
    void ClearLists();
    void AppendLogSection(const QString &heading);
    void show(const QString &text) const;

    const MacroCheckHost *m_pEngine = nullptr;
    QStringList m_errorTags;
    QStringList m_syntaxErrors;
    QString m_strItemName;   // the last name read in square brackets
    QString m_logText;
    int m_nErrorTotal = 0;
    MessageHandler m_messages;
};

// A string holding the one character.
QString CharToCString(QChar character);

// The name the macro-check log of a form file is kept under: the part of the
// path after its last "\", "/" or ":", cut at its first "."; empty when none.
QString MacroLogName(const QString &formPath);

// Where the macro-check log of a form file goes: "<name>.txt" in the per-user
// folder "Log_Macro"; empty when the form has no name or the folder cannot be made.
QString MacroLogPath(const QString &formPath);
