#pragma once
// The macro interpreter: one CMacroInterp is both the evaluation context of a
// macro (what the caller knows about the place where it runs) and the reader
// that evaluates the text while it moves over it, without a token list or tree.
//
// Errors are thrown as MacroError (the message text and where reading
// stopped); callers catch it and go on with an empty value, "error" or a report.

#include "engine/macro/macroerror.h"
#include "engine/macro/macrohost.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What the design-time checker hears while CMacroInterp::Check reads a text.
class MacroCheckSink
{
public:
    virtual ~MacroCheckSink() = default;
    // A finding for the list of syntax errors.
    virtual void AddSyntaxError(const QString &message) = 0;
    // A name read in square brackets: it becomes the current item name that the
    // messages about methods quote; check 1 asks the sink to check it as well.
    virtual void ItemName(const QString &name, bool check) = 0;
    virtual QString CurrentItemName() const = 0;
};

// A "#define" scalar: "str <name> = ..." (kind 1) or "val <name> = ..." (kind 2).
struct MacroNameItem {
    std::uint8_t kind = 0;
    double number = 0;   // value of the initialiser
    QString valueText;   // text of the initialiser's value
    QString sourceText;  // the initialiser as written, up to its first blank
    QString name;        // as declared, angle brackets included
};

// A "#define" array: "strArry <name> = a, b" (kind 3) or "valArry ..." (kind 4).
// Elements keep only their texts; numbers are read back from them.
struct MacroArrayItem {
    std::uint8_t kind = 0;
    QString name;
    QStringList elements;
};

class CMacroInterp
{
public:
    // Bits of resultFlags.
    enum : int {
        ResultNumber = 0x1,
        ResultText = 0x2,
        TextColorSet = 0x4,
        PastColorSet = 0x8,
        LineColorSet = 0x10,
        FontNoSet = 0x20,
        FontStyleSet = 0x40,
        DrawItemSet = 0x80,
        EraseVertLineSet = 0x100,
        ColmJoinSet = 0x200,
        SetBreakSet = 0x400,
        LineStyleSet = 0x800,
        LineWidthSet = 0x1000,
        DrawHPosSet = 0x2000,
        StrikeOutSet = 0x4000,
    };

    // Limits that end a runaway macro with a message instead of exhausting the
    // stack, memory or time. Texts from form files may come from anywhere.
    static constexpr int kMaxTextLength = 10000;      // characters of one macro text
    static constexpr int kMaxNesting = 256;           // brackets, methods, else-if, nested evaluations
    static constexpr int kMaxSteps = 1000000;         // reading steps of one outermost evaluation
    static constexpr int kMaxValueLength = 1000000;   // characters of one value

    CMacroInterp() = default;

    // Context constructors, one per kind of caller. Arrays are the caller's and
    // must outlive the evaluation; a column of 0 or more makes [this] that column.
    static CMacroInterp InitForTableRow(const QString &rowText);
    static CMacroInterp InitForObject(const QString &tag, int bandCode);
    static CMacroInterp InitForTable(int valueKind, const QString &contextName, int valueCount,
                                     const QString *currentRow, int previousRowCount,
                                     const QString *previousRow, int nextRowCount,
                                     const QString *nextRow, std::span<const quint16> columnFlags,
                                     int column, int gridRow);
    static CMacroInterp InitForCell(int valueKind, const QString &contextName, int valueCount,
                                    const QString *currentRow,
                                    std::span<const quint16> columnFlags, int column, int gridRow);
    static CMacroInterp InitForPageRun(int valueCount, const QString *currentRecord,
                                       int previousRecordCount, const QString *previousRecord,
                                       int column);
    static CMacroInterp InitForCrossTable(int titleColumn, int titleRow, const QString &titleText);

    // Evaluates one macro text. row is the caller's one-based record or row;
    // tableRowFlag and accumulateMode are handed to the engine for named references.
    // Returns the number; resultFlags says whether the number or textRegister is
    // the result and which drawing values were set. Throws the message text.
    double Evaluate(const QString &text, int row, MacroHost *engine, int tableRowFlag = 0,
                    int accumulateMode = 0);

    // Reads a macro text as the design-time checker does: the same grammar, but
    // no message is thrown for a problem of the text, every finding goes to the
    // sink and the reading goes on; every branch of an if is read; references
    // carry no data and their names go to the sink. Only the limits above still
    // end the reading, and their message becomes a finding too.
    void Check(const QString &text, MacroCheckSink *sink);

    // "#define" lookups; they set textRegister and return the kind, or throw
    // "項目 %s は有りません".
    int FindVariable(const QString &name, double &number);
    int FindArrayElement(const QString &name, int n, double &number);

    const std::vector<MacroNameItem> &scalarVariables() const { return m_scalars; }
    const std::vector<MacroArrayItem> &arrayVariables() const { return m_arrays; }

    // Frees the variables and texts; the context can be used again afterwards.
    void Clear();

    // ---- The context. Callers read the results after Evaluate.
    MacroHost *engine = nullptr;
    int titleColumn = 0;   // zero-based; [@titleColm] gives it + 1
    int titleRow = 0;      // zero-based; [@titleRow] gives it + 1
    int row = 0;           // one-based record or row of the caller
    QString thisName;      // what [this] stands for
    QString textRegister;  // text of the current value; after Evaluate the text result
    QString drawItemText;  // shapes assembled by DrawItem
    // A fresh context holds the empty value, which counts as the number 0.
    int isNumber = 1;
    int textMode = 0;

    const QString *previousRowStrings = nullptr;
    const QString *currentRowStrings = nullptr;
    std::optional<QString> rowText;  // [this] of a table-row context
    const QString *currentRecordTexts = nullptr;
    const QString *previousRecordTexts = nullptr;
    std::optional<QString> titleText;  // [@thisTitle] of a cross-table title
    int valueCount = 0;
    int previousRecordCount = 0;
    int nextRowCount = 0;
    const QString *nextRowStrings = nullptr;
    int previousRowCount = 0;
    int bandCode = 0;
    int tableRowFlag = 0;
    int accumulateMode = 0;
    int gridRow = -1;
    QString contextName;  // "Table", "ClossTable" or a grid's name
    std::span<const quint16> columnFlags;  // 0x100 computed table column, 0x80 grid column
    int valueKind = 0;    // 9 tables and cross-table cells, 8 grids
    int resultFlags = 0;

    // Drawing values; each is meaningful only while its bit of resultFlags is set.
    int textColor = 0;  // Windows RGB, red in the low byte
    int pastColor = 0;
    int lineColor = 0;
    int fontIndex = 0;
    int eraseVertLine = 0;
    int colmJoin = 0;
    int setBreak = 0;
    int lineStyle = 0;  // 0 solid, 1 dot, 2 dash, 9 double
    int fontStyle = 0;
    int lineWidth = 0;
    int drawHPos = 0;
    int strikeOut = 0;

private:
    enum class RefStart { ItemName, Variable, Dot };

    // Statements (evaluation entry)
    void PrepareText(const QString &text);
    void ParseDefineBlock();
    void ParseDefineArray(int kind, const QString &name);
    void RemoveDefineComments(int from, int end);
    double ParseSwitch();
    double ParseUsing();
    double ParseBranchResult(bool elseBranch);

    // Expressions
    double ParseIf(bool statement);
    double CheckIfBranches();
    double ParseComparison();
    double ParseSum();
    double ParseProduct();
    double ParseFactor();
    bool ParsePrimary(double &value);
    double ParseTerm();
    double ParseFunction(int which);

    // References and methods
    double ApplyValueMethods(RefStart start);
    double ApplyMethodChain(double value);
    double ResolveItemName(bool &ended);
    double ReadVariableReference(bool &isReference);
    double ApplyMethod();
    QString ReadReferenceText(double *number = nullptr);
    int ReadCountArgument();
    QString AskComputedColumn(long long column, int rowNumber);
    bool ReadSubCsvArguments(int args[3], int &count, int &given);
    void ApplyAddDate();

    // Drawing statements
    int ParseDrawStatement(bool tolerant);
    int ParseStatementArgument(int kind);
    void ParseDrawItemText();

    // Cursor over the working copy
    char16_t ch() const { return m_pos < m_len ? m_s[m_pos] : u'\0'; }
    char16_t chAt(int p) const { return p >= 0 && p < m_len ? m_s[p] : u'\0'; }
    bool atEnd() const { return m_pos >= m_len; }
    void skipBlanks()
    {
        while (m_pos < m_len && m_s[m_pos] == u' ')
            ++m_pos;
    }
    bool lookingAt(QStringView word) const;
    bool lookingAtNoCase(QStringView word) const;
    int find(QStringView what, int from) const;
    int find(char16_t what, int from) const;
    QString slice(int from, int to) const;
    bool readInteger(int &value);
    QString readQuoted(bool *closed);
    double classify();
    void countStep();
    void checkValueLength(qint64 length) const;

    // Check mode (m_check set). problem() throws runMessage when evaluating and
    // adds checkMessage to the findings when checking; report() only checks.
    void problem(const QString &runMessage, const QString &checkMessage);
    void report(const QString &message);
    QString itemMessage(QStringView pattern) const;  // %s: the current item name
    void CheckBareWord(int start);
    bool CheckUnknownFunction();
    void CheckMethodName();
    void CheckDefineReturn(int from, int end);
    void CheckStatementArgument(int kind, const QString &argument);

    QString m_work;
    const char16_t *m_s = nullptr;
    int m_len = 0;
    int m_pos = 0;
    double evaluateText(const QString &text, int row, MacroHost *engine, int tableRowFlag,
                        int accumulateMode);
    std::vector<MacroNameItem> m_scalars;
    std::vector<MacroArrayItem> m_arrays;

    MacroCheckSink *m_check = nullptr;
    int m_insideDefine = 0;   // check mode: 1 while a "#define" block is read
    int m_argumentMode = 0;   // check mode: 1 while a comma ends a number
};

// Frees a context's variables and texts (the destructor does the same).
void DestroyMacroContext(CMacroInterp &context);

// Display width of text up to and including the first character of the first
// occurrence of part, minus 1; -1 when part does not occur.
int GetHalfWidthColumn(const QString &text, const QString &part);

// Inside a quoted macro text: whether the backslash at backslashPos, followed by
// a quote, stands for a quote (true) or is a plain character before the closing
// quote (false: what follows the pair reads as the rest of an expression).
bool IsEscapedQuote(QStringView text, int backslashPos);

// Decides from its text whether a value is a number; returns TextToNumber of it.
// A text of 25 characters or more is a text with the number 0.
double ClassifyMacroText(const QString &text, int &isNumber);
