// The designer's macro checker: item names against the form's objects, the
// report of one text and the log of a whole form.

#include "engine/macro/macrocheck.h"

#include "engine/macro/macrointernal.h"
#include "engine/base/textfile.h"
#include "platform/paths.h"

#include <QDir>

#include <algorithm>

using namespace macro_detail;

namespace {

const char16_t kErrorTagHeading[] = u"【エラータグ】\n";
const char16_t kSyntaxErrorHeading[] = u"【構文エラー】\n";
const char16_t kIndent[] = u"  ";

// Texts that follow "Table" (or "Table.") in a table function reference.
const QStringView kTableFunctions[] = {u"sum(", u"ave(", u"max(", u"min(", u"cnt("};

bool allDigits(const QString &name)
{
    for (QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

void appendEntries(QString &out, const QStringList &entries)
{
    for (const QString &entry : entries) {
        out += kIndent;
        out += entry;
        out += u'\n';
    }
}

} // namespace

QString CharToCString(QChar character) { return QString(character); }

CMacroChecker::CMacroChecker() = default;

CMacroChecker::~CMacroChecker() = default;

void CMacroChecker::SetEngine(const MacroCheckHost *engine)
{
    m_pEngine = engine;
    ClearLists();
    m_logText.clear();
    m_nErrorTotal = 0;
}

void CMacroChecker::ClearLists()
{
    m_errorTags.clear();
    m_syntaxErrors.clear();
    m_strItemName.clear();
}

void CMacroChecker::CheckStatement(const QString &text)
{
    // Each text is read in a fresh context, as each evaluation at run time is:
    // variables of another macro do not exist there. thisName stays empty, so
    // [this] is always accepted.
    CMacroInterp interp;
    // A cell or item macro that starts with "case " runs as a switch on the
    // item's own value; read the same way, it is no bare word.
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    if (QStringView(text).mid(start).startsWith(u"case "))
        interp.Check(QStringLiteral("switch [this] ") + text.mid(start), this);
    else
        interp.Check(text, this);
}

int CMacroChecker::CheckMacroText(const MacroCheckHost *engine, const QString &text, int quiet)
{
    m_pEngine = engine;
    ClearLists();
    CheckStatement(text);
    if (m_errorTags.isEmpty() && m_syntaxErrors.isEmpty()) {
        if (!quiet)
            show(QStringLiteral(u"項目評価　OK"));
        return 1;
    }
    show(Report() + QStringLiteral(u"\n＊必ず確認してください"));
    return 0;
}

QString CMacroChecker::Report() const
{
    QString out;
    if (!m_errorTags.isEmpty()) {
        out += kErrorTagHeading;
        appendEntries(out, m_errorTags);
    }
    if (!m_syntaxErrors.isEmpty()) {
        if (!m_errorTags.isEmpty())
            out += QStringLiteral("\n\n");
        out += kSyntaxErrorHeading;
        appendEntries(out, m_syntaxErrors);
    }
    return out;
}

void CMacroChecker::CheckAllObjects(const QString &name, const QString &displayMacro,
                                    const QString &loadMacro)
{
    if (!displayMacro.isEmpty()) {
        ClearLists();
        CheckStatement(displayMacro);
        AppendLogSection(fillMessage(u"表示時マクロ：%s\n", name));
    }
    if (!loadMacro.isEmpty()) {
        ClearLists();
        CheckStatement(loadMacro);
        AppendLogSection(fillMessage(u"読み込み時マクロ：%s\n", name));
    }
}

// Each list under its heading, only when it holds something.
void CMacroChecker::AppendLogSection(const QString &heading)
{
    const int found = int(m_errorTags.size() + m_syntaxErrors.size());
    m_nErrorTotal += found;
    if (found == 0)
        return;
    m_logText += heading;
    if (!m_errorTags.isEmpty()) {
        m_logText += kErrorTagHeading;
        appendEntries(m_logText, m_errorTags);
    }
    if (!m_syntaxErrors.isEmpty()) {
        m_logText += kSyntaxErrorHeading;
        appendEntries(m_logText, m_syntaxErrors);
    }
}

QString CMacroChecker::LogReport() const
{
    return QStringLiteral(u"●マクロに不具合があります。必ず修正してください\n\n") + m_logText;
}

bool CMacroChecker::ReportLog(int toFile, const QString &path)
{
    if (toFile == 0) {
        show(LogReport());
        return true;
    }
    CTextFile file;
    if (!file.Open(path, "w", CTextFile::kCodeShiftJis))
        return false;
    if (!file.WriteLine(m_logText + QLatin1Char('\n')))
        return false;
    return file.Close();
}

int CMacroChecker::CheckReservedVariable(const QString &name) const
{
    static const QStringView kNames[] = {
        u"@PageN", u"@TotalPageN", u"@MultiformNo", u"@P№", u"@№", u"@G№", u"@R№",
        u"@GroupBreak1", u"@BreakStatus", u"@thisTitle", u"@titleRow", u"@titleColm"};
    for (QStringView known : kNames) {
        if (name == known)
            return 1;
    }
    if (name.startsWith(u"@G№(") && name.indexOf(u')') >= 0)
        return 1;
    // The run answers "@GroupBreak" with any group number after it (one past
    // the form's groups gives -1): none of them is an unknown item.
    if (name.startsWith(u"@GroupBreak")) {
        const QStringView number = QStringView(name).sliced(11);
        return std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })
                   ? 1
                   : 0;
    }
    return 0;
}

int CMacroChecker::CheckTableFunction(const QString &name)
{
    const int columns = m_pEngine ? m_pEngine->MacroCheckTableColumnCount() : -1;
    if (columns < 0 || !name.startsWith(u"Table."))
        return 0;
    bool known = false;
    for (QStringView function : kTableFunctions) {
        if (name.contains(QStringLiteral("Table.") + function.toString())) {
            known = true;
            break;
        }
    }
    if (!known) {
        m_errorTags.append(fillMessage(u"[%s]　テーブルに該当コマンドはありません", name));
        return 1;
    }
    // The column is the integer after the bracket.
    const qsizetype open = name.indexOf(u'(');
    qsizetype p = open + 1;
    while (p < name.size() && name[p] == u' ')
        ++p;
    long long column = 0;
    for (; p < name.size() && name[p] >= u'0' && name[p] <= u'9'; ++p) {
        if (column < 1000000000LL)
            column = column * 10 + (name[p].unicode() - u'0');
    }
    if (column > columns + kTableColumnAllowance)
        m_errorTags.append(fillNumber(u"colm=%d　テーブルに該当列がありません", column));
    return 1;
}

void CMacroChecker::AddSyntaxError(const QString &message) { m_syntaxErrors.append(message); }

void CMacroChecker::ItemName(const QString &name, bool check)
{
    m_strItemName = name;
    if (check)
        CheckItemName(name);
}

void CMacroChecker::CheckItemName(const QString &name)
{
    // A column number, also with .befor or .after after the bracket.
    if (allDigits(name))
        return;
    qsizetype split = name.indexOf(u'.');
    if (split < 0)
        split = name.indexOf(u'(');
    const QString owner = split < 0 ? name : name.left(split);
    const QString rest = split < 0 ? QString() : name.mid(split + 1);

    const int kind = m_pEngine ? m_pEngine->FindTagOwner(owner, 0) : 0;
    if (kind != 0) {
        // A grid answers only to its name and its column sums.
        if (kind == 2 && split >= 0 && name[split] == u'.' && !rest.startsWith(u"sum("))
            m_syntaxErrors.append(fillMessage(u"[%s]はありません", name));
        return;
    }
    if (CheckTableFunction(name))
        return;
    if (owner == u"Table" && split >= 0 && name[split] == u'.') {
        for (QStringView function : kTableFunctions) {
            if (rest.startsWith(function))
                return;
        }
    }
    if (name == u"this" || CheckReservedVariable(name))
        return;
    m_errorTags.append(name);
}

void CMacroChecker::show(const QString &text) const
{
    if (m_messages)
        m_messages(text);
}

QString MacroLogName(const QString &formPath)
{
    qsizetype cut = -1;
    for (QChar separator : {QChar(u'\\'), QChar(u'/'), QChar(u':')})
        cut = std::max(cut, formPath.lastIndexOf(separator));
    QString name = formPath.mid(cut + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

QString MacroLogPath(const QString &formPath)
{
    const QString name = MacroLogName(formPath);
    if (name.isEmpty())
        return QString();
    const QString folder = platform::userDataFolder(QStringLiteral("Log_Macro"));
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(name + QStringLiteral(".txt"));
}
