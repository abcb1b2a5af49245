// Evaluation context, the entry point and the statements of the macro language:
// "#define" blocks, if, switch and using(.

#include "engine/macro/macrointerp.h"

#include "engine/macro/macrointernal.h"
#include "engine/base/numtext.h"
#include "platform/chartype.h"

#include <algorithm>
#include <cstdint>
#include <utility>

using namespace macro_detail;

namespace {

// Depth of live NestingGuard objects on this thread. It belongs to no single interpreter, so an
// evaluation that the engine starts while another one is resolving a reference counts on top of
// that one.
thread_local int t_nesting = 0;
// Steps used since the last outermost evaluation began. Nested evaluations draw on the same budget
// and do not get a fresh one.
thread_local int t_steps = 0;

const char16_t kMsgNoItem[] = u"項目 %s は有りません";
const char16_t kMsgTooDeep[] = u"マクロの入れ子が深すぎます（%d段まで）";
const char16_t kMsgTooManySteps[] = u"マクロの処理が多すぎます（%d回まで）";
const char16_t kMsgTextTooLong[] = u"マクロが長すぎます（%d文字まで）";
const char16_t kMsgValueTooLong[] = u"マクロの値が長すぎます（%d文字まで）";

} // namespace

namespace macro_detail {

NestingGuard::NestingGuard()
{
    // The test comes before the increment: when fail throws here, the destructor does not run for
    // the half-built guard, so the count must still be untouched. With a limit of 256, the 257th
    // guard alive at once throws.
    if (t_nesting >= CMacroInterp::kMaxNesting)
        fail(fillNumber(kMsgTooDeep, CMacroInterp::kMaxNesting));
    ++t_nesting;
}

NestingGuard::~NestingGuard() { --t_nesting; }

// Only meaningful before the caller creates its own guard, since that guard already raises the
// count to 1.
bool NestingGuard::outermost() { return t_nesting == 0; }

} // namespace macro_detail

// ---------------------------------------------------------------- constructors

CMacroInterp CMacroInterp::InitForTableRow(const QString &rowText)
{
    CMacroInterp c;
    // Assigning fills the optional, so even an empty row text counts as given.
    c.rowText = rowText;
    c.bandCode = 0;
    return c;
}

CMacroInterp CMacroInterp::InitForObject(const QString &tag, int bandCode)
{
    CMacroInterp c;
    c.thisName = tag;
    c.bandCode = bandCode;
    return c;
}

CMacroInterp CMacroInterp::InitForTable(int valueKind, const QString &contextName, int valueCount,
                                        const QString *currentRow, int previousRowCount,
                                        const QString *previousRow, int nextRowCount,
                                        const QString *nextRow,
                                        std::span<const quint16> columnFlags, int column,
                                        int gridRow)
{
    CMacroInterp c;
    c.valueKind = valueKind;
    c.contextName = contextName;
    c.valueCount = valueCount;
    c.currentRowStrings = currentRow;
    c.previousRowCount = previousRowCount;
    c.previousRowStrings = previousRow;
    c.nextRowCount = nextRowCount;
    c.nextRowStrings = nextRow;
    c.columnFlags = columnFlags;
    // [this] is kept as a column number counted from 1, written as text: column 0 gives "1". A
    // negative column leaves thisName empty.
    if (column >= 0)
        c.thisName = QString::number(column + 1);
    c.gridRow = gridRow;
    return c;
}

// A cell context is a table context without neighbours: the previous and next rows are passed as
// null pointers with a count of 0.
CMacroInterp CMacroInterp::InitForCell(int valueKind, const QString &contextName, int valueCount,
                                       const QString *currentRow,
                                       std::span<const quint16> columnFlags, int column,
                                       int gridRow)
{
    return InitForTable(valueKind, contextName, valueCount, currentRow, 0, nullptr, 0, nullptr,
                        columnFlags, column, gridRow);
}

// Page runs fill the record pointers and leave the row pointers null; valueCount is the field they
// share with the table contexts.
CMacroInterp CMacroInterp::InitForPageRun(int valueCount, const QString *currentRecord,
                                          int previousRecordCount, const QString *previousRecord,
                                          int column)
{
    CMacroInterp c;
    c.valueCount = valueCount;
    c.currentRecordTexts = currentRecord;
    c.previousRecordCount = previousRecordCount;
    c.previousRecordTexts = previousRecord;
    if (column >= 0)
        c.thisName = QString::number(column + 1);
    return c;
}

CMacroInterp CMacroInterp::InitForCrossTable(int titleColumn, int titleRow,
                                             const QString &titleText)
{
    CMacroInterp c;
    c.titleColumn = titleColumn;
    c.titleRow = titleRow;
    c.titleText = titleText;
    return c;
}

void CMacroInterp::Clear()
{
    m_scalars.clear();
    m_arrays.clear();
    thisName.clear();
    textRegister.clear();
    drawItemText.clear();
    contextName.clear();
    m_work.clear();
    // m_s points into the buffer of m_work, so it may not outlive the clearing of that string.
    // With m_len at 0 the cursor helpers see an empty text.
    m_s = nullptr;
    m_len = m_pos = 0;
}

void DestroyMacroContext(CMacroInterp &context) { context.Clear(); }

// ---------------------------------------------------------------- variables

int CMacroInterp::FindVariable(const QString &name, double &number)
{
    // The search runs in order of declaration and stops at the first match, so a name declared
    // twice keeps its first value. evaluateText does not empty the list, so declarations stay
    // known to later evaluations of the same context.
    for (const MacroNameItem &item : m_scalars) {
        if (item.name == name) {
            textRegister = item.valueText;
            number = item.number;
            return item.kind;
        }
    }
    // When evaluating, problem throws and the lines below are not reached. When checking it
    // returns, and the reference then reads as an empty text with the number 0 and kind 0.
    problem(fillMessage(kMsgNoItem, name), fillMessage(kMsgNoItem, name));
    textRegister.clear();
    number = 0;
    return 0;
}

int CMacroInterp::FindArrayElement(const QString &name, int n, double &number)
{
    // Elements are counted from 1. An array of the right name but with fewer than n elements is
    // passed over and the search goes on, so an index beyond the end gives the same message as an
    // unknown name.
    if (n >= 1) {
        for (const MacroArrayItem &item : m_arrays) {
            if (item.name == name && item.elements.size() >= n) {
                textRegister = item.elements.at(n - 1);
                number = TextToNumber(textRegister);
                return item.kind;
            }
        }
    }
    problem(fillMessage(kMsgNoItem, name), fillMessage(kMsgNoItem, name));
    textRegister.clear();
    number = 0;
    return 0;
}

// ---------------------------------------------------------------- check mode

void CMacroInterp::problem(const QString &runMessage, const QString &checkMessage)
{
    // fail does not return, so m_check is set from here on.
    if (!m_check)
        fail(runMessage);
    m_check->AddSyntaxError(checkMessage);
}

void CMacroInterp::report(const QString &message)
{
    if (m_check)
        m_check->AddSyntaxError(message);
}

QString CMacroInterp::itemMessage(QStringView pattern) const
{
    return fillMessage(pattern, m_check ? m_check->CurrentItemName() : QString());
}

// ---------------------------------------------------------------- cursor

bool CMacroInterp::lookingAt(QStringView word) const
{
    // Comparing the lengths first keeps the view inside the text when the cursor is close to the
    // end.
    if (m_len - m_pos < word.size())
        return false;
    return QStringView(m_s + m_pos, word.size()) == word;
}

bool CMacroInterp::lookingAtNoCase(QStringView word) const
{
    if (m_len - m_pos < word.size())
        return false;
    return QStringView(m_s + m_pos, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

int CMacroInterp::find(QStringView what, int from) const
{
    if (from >= m_len)
        return -1;
    return int(QStringView(m_s, m_len).indexOf(what, from));
}

int CMacroInterp::find(char16_t what, int from) const
{
    for (int p = from; p < m_len; ++p) {
        if (m_s[p] == what)
            return p;
    }
    return -1;
}

QString CMacroInterp::slice(int from, int to) const
{
    // The constructor copies the characters, so a slice stays valid when m_work is changed or
    // replaced later.
    return QString(reinterpret_cast<const QChar *>(m_s + from), to - from);
}

// Digits written in place: leading blanks, an optional sign and decimal digits,
// as the C library reads an integer. Without digits the cursor stays put.
bool CMacroInterp::readInteger(int &value)
{
    const int start = m_pos;
    int p = m_pos;
    while (p < m_len && (m_s[p] == u' ' || m_s[p] == u'\t'))
        ++p;
    bool negative = false;
    if (p < m_len && (m_s[p] == u'-' || m_s[p] == u'+')) {
        negative = m_s[p] == u'-';
        ++p;
    }
    long long v = 0;
    const int digits = p;
    while (p < m_len && m_s[p] >= u'0' && m_s[p] <= u'9') {
        // Accumulating stops once v has reached 10000000000, which keeps it far from overflowing,
        // but the cursor still passes the remaining digits. Fourteen nines stop growing at
        // 99999999999, and the clamp below turns that into 2147483647.
        if (v < 10000000000LL)
            v = v * 10 + (m_s[p] - u'0');
        ++p;
    }
    if (p == digits) {
        m_pos = start;
        value = 0;
        return false;
    }
    if (negative)
        v = -v;
    value = int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    m_pos = p;
    return true;
}

// A quoted text after its opening quote, up to the closing quote; a backslash
// before a quote stands for a quote where IsEscapedQuote says so.
QString CMacroInterp::readQuoted(bool *closed)
{
    // Plain stretches are copied as one piece from start; only an escaped quote forces a cut. For
    // it\'s' the result is built from "it", a quote and "s".
    QString out;
    int start = m_pos;
    while (m_pos < m_len) {
        const char16_t c = m_s[m_pos];
        if (c == u'\\' && chAt(m_pos + 1) == u'\'') {
            if (IsEscapedQuote(QStringView(m_s, m_len), m_pos)) {
                out += slice(start, m_pos);
                out += QLatin1Char('\'');
                m_pos += 2;
                start = m_pos;
                continue;
            }
            // start is left alone, so the backslash stays part of the text. The cursor now stands
            // on the quote, which the next turn takes as the closing one.
            ++m_pos;  // the backslash is a plain character; the quote closes
            continue;
        }
        if (c == u'\'') {
            out += slice(start, m_pos);
            ++m_pos;
            if (closed)
                *closed = true;
            return out;
        }
        ++m_pos;
    }
    // No closing quote was found: the rest of the text is the value and the cursor stands at the
    // end.
    out += slice(start, m_pos);
    if (closed)
        *closed = false;
    return out;
}

double CMacroInterp::classify() { return ClassifyMacroText(textRegister, isNumber); }

void CMacroInterp::countStep()
{
    // Loops and readers that call this end with a message after kMaxSteps steps, however the work
    // is spread over nested evaluations.
    if (++t_steps > kMaxSteps)
        fail(fillNumber(kMsgTooManySteps, kMaxSteps));
}

void CMacroInterp::checkValueLength(qint64 length) const
{
    if (length > kMaxValueLength)
        fail(fillNumber(kMsgValueTooLong, kMaxValueLength));
}

bool IsEscapedQuote(QStringView text, int backslashPos)
{
    // The decision rests on what follows the backslash and quote, blanks skipped. In 'C:\' + [a] a
    // plus follows, so the quote closes; in 'it\'s' a letter follows, so the pair stands for a
    // quote.
    qsizetype p = backslashPos + 2;
    while (p < text.size() && text[p] == u' ')
        ++p;
    // The end of the text counts like a closing operator, so that a text ending
    // in a backslash ('C:\') still closes.
    if (p >= text.size())
        return false;
    const char16_t c = text[p].unicode();
    // Characters outside this list, such as -, * or /, make the pair an escaped quote.
    if (QStringView(u"!&)+,<=>|:").contains(QChar(c)))
        return false;
    // These words can follow a finished value in a switch or an if, so they close the text just as
    // an operator does.
    const QStringView rest = text.mid(p);
    return !(rest.startsWith(u"default:") || rest.startsWith(u"then ") || rest.startsWith(u"else "));
}

double ClassifyMacroText(const QString &text, int &isNumber)
{
    if (text.size() >= 25) {
        isNumber = 0;
        return 0;
    }
    // The number is returned even when the text turns out not to be numeric; callers must look at
    // isNumber to tell the two apart.
    const double number = TextToNumber(text);
    // Only the part between the blanks is judged. An empty or blank text leaves nothing to reject
    // and therefore counts as a number.
    qsizetype end = text.size();
    while (end > 0 && isTrailingBlank(text[end - 1].unicode()))
        --end;
    qsizetype begin = 0;
    while (begin < end && (text[begin] == u' ' || text[begin] == QChar(0x3000)))
        ++begin;
    bool triangle = false;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = text[i];
        // Signs and separators are accepted at any position and in any quantity, so "1-2" passes
        // as a number too. This tests the kind of characters, not the form of the number.
        if ((platform::charType1(c.unicode()) & C1_DIGIT) || c == u',' || c == u'.' || c == u'-' || c == u'+')
            continue;
        // A backslash is accepted only as the first character after the leading blanks.
        if (c == u'\\' && i == begin)
            continue;
        // One triangle, filled or hollow, may stand anywhere; a second one of either sort makes
        // the value a text.
        if ((c == u'▲' || c == u'△') && !triangle) {
            triangle = true;
            continue;
        }
        isNumber = 0;
        return number;
    }
    isNumber = 1;
    return number;
}

// ---------------------------------------------------------------- entry

void CMacroInterp::PrepareText(const QString &text)
{
    // The text ends at its first NUL character, and the length limit below counts only what comes
    // before it.
    qsizetype length = text.indexOf(QChar(0));
    if (length < 0)
        length = text.size();
    if (length > kMaxTextLength)
        fail(fillNumber(kMsgTextTooLong, kMaxTextLength));
    m_work = length == text.size() ? text : text.left(length);
    // A line break of a macro typed over several lines reads as two blanks.
    if (m_work.contains(QLatin1Char('\r')))
        m_work.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    // Taken only after the replacement, which may move the string to another buffer.
    m_s = reinterpret_cast<const char16_t *>(m_work.utf16());
    m_len = int(m_work.size());
    m_pos = 0;
}

void CMacroInterp::Check(const QString &text, MacroCheckSink *sink)
{
    // Puts the context back into evaluating mode however the reading ends. If m_check stayed set,
    // a later Evaluate would add its problems to the sink instead of throwing them.
    struct Restore {
        CMacroInterp *c;
        ~Restore()
        {
            c->m_check = nullptr;
            c->m_insideDefine = 0;
            c->m_argumentMode = 0;
        }
    } restore{this};
    m_check = sink;
    m_insideDefine = 0;
    m_argumentMode = 0;
    // The limits that end a runaway reading still throw; the checker lists them.
    try {
        // The checker has no data behind it, hence row 0 and no host.
        Evaluate(text, 0, nullptr);
    } catch (const MacroError &error) {
        sink->AddSyntaxError(error.message());
    }
}

double CMacroInterp::Evaluate(const QString &text, int row_, MacroHost *engine_, int tableRowFlag_,
                              int accumulateMode_)
{
    try {
        return evaluateText(text, row_, engine_, tableRowFlag_, accumulateMode_);
    } catch (MacroError &error) {
        // The innermost text that stopped says where.
        if (error.position() < 0)
            error.setPosition(m_pos);
        throw;
    }
}

double CMacroInterp::evaluateText(const QString &text, int row_, MacroHost *engine_,
                                  int tableRowFlag_, int accumulateMode_)
{
    // Must come before the guard below, which raises the depth and would make outermost() false.
    // Nested evaluations skip the reset and go on counting in the budget of the outermost one.
    if (NestingGuard::outermost())
        t_steps = 0;
    NestingGuard nesting;

    resultFlags = 0;
    fontIndex = eraseVertLine = colmJoin = setBreak = fontStyle = lineWidth = 0;
    engine = engine_;
    row = row_;
    tableRowFlag = tableRowFlag_;
    accumulateMode = accumulateMode_;

    PrepareText(text);
    skipBlanks();
    // A "#define" block does not end the evaluation: the text behind it goes through the same
    // choice of statements below.
    if (lookingAtNoCase(u"#define")) {
        m_pos += 7;
        ParseDefineBlock();
        skipBlanks();
        textMode = 0;
        isNumber = 0;
        if (m_check && atEnd())
            report(QStringLiteral(u"#define以外の設定が有りません"));
    }
    // The blank belongs to the keyword, so a word that merely begins with "if" is left to the
    // expression reader at the end.
    if (lookingAtNoCase(u"if ")) {
        m_pos += 3;
        return ParseIf(true);
    }
    if (lookingAtNoCase(u"switch")) {
        m_pos += 6;
        return ParseSwitch();
    }
    if (lookingAtNoCase(u"using(")) {
        m_pos += 6;
        if (m_check)
            return 0;  // the checker leaves using( statements to the run
        const double v = ParseUsing();
        resultFlags |= ResultText;
        return v;
    }
    // A drawing statement leaves neither result bit set here; the returned 1 or 0 only tells
    // whether something was read.
    if (lookingAtNoCase(u"DrawItem"))
        return ParseDrawStatement(false) ? 1 : 0;
    if (lookingAtNoCase(u"return "))
        m_pos += 7;
    textMode = 0;
    const double v = ParseSum();
    // The value counts as a number only when no text mode was switched on and the last value was
    // numeric; otherwise textRegister is the result.
    resultFlags |= (textMode == 0 && isNumber) ? ResultNumber : ResultText;
    return v;
}

// ---------------------------------------------------------------- #define

void CMacroInterp::ParseDefineBlock()
{
    skipBlanks();
    const int end = find(u"#end", m_pos);
    // Comments are overwritten with equally many blanks, so end is still right afterwards. Without
    // an "#end" nothing is removed and the declarations are read up to the end of the text.
    if (end >= 0)
        RemoveDefineComments(m_pos, end);
    // The destructor lowers the flag even when an initialiser throws. CheckIfBranches uses it to
    // accept a declaration word after a return.
    struct InsideDefine {
        int &flag;
        explicit InsideDefine(int &f) : flag(f) { flag = 1; }
        ~InsideDefine() { flag = 0; }
    } insideDefine(m_insideDefine);
    if (m_check) {
        if (end < 0)
            report(QStringLiteral(u"#dfine に対応する #end がありません。"));
        CheckDefineReturn(m_pos, end < 0 ? m_len : end);
    }

    static const struct {
        QStringView word;
        int kind;
    } kDeclarations[] = {
        {u"strArry ", 3}, {u"valArry ", 4}, {u"str ", 1}, {u"val ", 2}};

    while (!atEnd()) {
        countStep();
        int kind = 0;
        // Steps forward one character at a time until a declaration word or "#end" comes up;
        // whatever stands between declarations is passed over silently. If kind is still 0 after
        // this loop, the block is finished.
        while (!atEnd() && !lookingAt(u"#end")) {
            for (const auto &d : kDeclarations) {
                if (lookingAt(d.word)) {
                    kind = d.kind;
                    m_pos += int(d.word.size());
                    break;
                }
            }
            if (kind)
                break;
            ++m_pos;
        }
        if (!kind)
            break;
        skipBlanks();
        const int nameStart = m_pos;
        // The name ends at a blank or at the equals sign. For "val <a>=5 #end" the name is "<a>"
        // and the source text "5".
        while (!atEnd() && ch() != u' ' && ch() != u'=')
            ++m_pos;
        const QString name = slice(nameStart, m_pos);
        skipBlanks();
        if (ch() == u'=')
            ++m_pos;
        skipBlanks();
        if (kind >= 3) {
            ParseDefineArray(kind, name);
            continue;
        }
        // The source text is cut out before the initialiser is parsed, because parsing moves the
        // cursor.
        int sourceEnd = m_pos;
        while (sourceEnd < m_len && m_s[sourceEnd] != u' ')
            ++sourceEnd;
        const QString source = slice(m_pos, sourceEnd);
        double v;
        if (lookingAt(u"if ")) {
            m_pos += 3;
            v = ParseIf(true);
        } else {
            v = ParseSum();
        }
        // The initialiser of a nameless declaration is still read, so that the cursor moves past
        // it, but nothing is stored. textRegister holds the text that the parse above left behind.
        if (!name.isEmpty())
            m_scalars.push_back({std::uint8_t(kind), v, textRegister, source, name});
    }
    if (lookingAt(u"#end"))
        m_pos += 4;
}

void CMacroInterp::ParseDefineArray(int kind, const QString &name)
{
    QStringList elements;
    for (;;) {
        const int before = m_pos;
        const int argumentMode = std::exchange(m_argumentMode, 1);  // commas part elements
        const double v = ParseFactor();
        m_argumentMode = argumentMode;
        QString text = textRegister;
        // A sign or a bracketed expression changes only the number of a value;
        // an element keeps a text only, so it keeps the number's text then.
        if (m_pos != before && isNumber && TextToNumber(text) != v)
            text = NumberToText(v);
        elements.append(text);
        skipBlanks();
        if (ch() != u',')
            break;
        ++m_pos;
        skipBlanks();
    }
    if (!name.isEmpty())
        m_arrays.push_back({std::uint8_t(kind), name, elements});
}

// Comments run from "//" to the next declaration word or "#end". Quoted texts
// are passed over, so that a "//" inside quotes (a URL) is no comment.
void CMacroInterp::RemoveDefineComments(int from, int end)
{
    static const QStringView kStops[] = {u"val ", u"str ", u"strArry ", u"valArry ", u"#end"};
    int p = from;
    while (p < end) {
        if (m_s[p] == u'\'') {
            // readQuoted works on m_pos, so the cursor is lent to it and put back afterwards.
            const int save = m_pos;
            m_pos = p + 1;
            readQuoted(nullptr);
            p = m_pos;
            m_pos = save;
            continue;
        }
        if (m_s[p] == u'/' && p + 1 < end && m_s[p + 1] == u'/') {
            // The nearest stop word wins; without one the comment runs up to end.
            int stop = end;
            for (QStringView word : kStops) {
                const int at = find(word, p);
                if (at >= 0 && at < stop)
                    stop = at;
            }
            // Equal length is what keeps end, m_len and the saved cursor valid while the text is
            // being changed.
            m_work.replace(p, stop - p, QString(stop - p, QLatin1Char(' ')));
            // Writing to the string may give it a new buffer, for instance when it still shares
            // its data with the caller's text.
            m_s = reinterpret_cast<const char16_t *>(m_work.utf16());
            p = stop;
            continue;
        }
        ++p;
    }
}

// "return" ends an evaluation, which a "#define" initialiser must not do; a
// quoted text is passed over, so that 'return' as a value is no finding.
void CMacroInterp::CheckDefineReturn(int from, int end)
{
    const int save = m_pos;
    for (int p = from; p < end; ++p) {
        if (m_s[p] == u'\'') {
            m_pos = p + 1;
            readQuoted(nullptr);
            // One less, because the loop's own step then lands on the character after the closing
            // quote.
            p = m_pos - 1;
            continue;
        }
        // The word must stand alone: it starts the block or follows a blank, and it ends at a
        // blank or at the end of the block. One finding per block is enough, so the loop stops
        // there.
        const bool wordStart = p == from || m_s[p - 1] == u' ';
        m_pos = p;
        if (wordStart && lookingAt(u"return") && (p + 6 >= end || m_s[p + 6] == u' ')) {
            report(QStringLiteral(
                u"#define中は　'return'を使えません　if xxx then でデータ設定する場合は'set'に変えてください"));
            break;
        }
    }
    m_pos = save;
}

// ---------------------------------------------------------------- if

double CMacroInterp::ParseIf(bool statement)
{
    // Each else-if calls ParseIf again, so a long chain uses up nesting depth like brackets do.
    NestingGuard nesting;
    skipBlanks();
    double v = ParseComparison();
    skipBlanks();
    while (ch() == u'&' || ch() == u'|') {
        const char16_t op = ch();
        ++m_pos;
        skipBlanks();
        const double r = ParseComparison();
        // & and | work on the bits of 32-bit integers, have equal rank and are taken from left to
        // right; the right side is read even when the left already decides. 1|0&0 is read as
        // (1|0)&0 and gives 0.
        v = op == u'&' ? (toInt32(v) & toInt32(r)) : (toInt32(v) | toInt32(r));
        skipBlanks();
    }
    if (!statement || !lookingAt(u"then"))
        return v;
    if (m_check)
        return CheckIfBranches();

    // Only exactly 1 takes the then part and only 0 looks for an else. Another value is returned
    // as it is with no branch read: 2&3 gives 2, for example.
    if (v == 1) {
        const int then = find(u"then ", m_pos);
        m_pos = then < 0 ? m_len : then + 5;
        skipBlanks();
        ParseDrawStatement(false);
        return ParseBranchResult(false);
    }
    if (v != 0)
        return v;
    // The skipped then part is not parsed, only searched. In "if [a]=1 then return 5 else if [a]=2
    // then return 6 else return 7", a value of 2 for [a] fails the first condition, jumps behind
    // "else if " and gives 6 from the inner call.
    const int elseIf = find(u"else if ", m_pos);
    if (elseIf >= 0) {
        m_pos = elseIf + 8;
        skipBlanks();
        return ParseIf(true);
    }
    const int otherwise = find(u"else ", m_pos);
    if (otherwise < 0)
        return 0;
    m_pos = otherwise + 5;
    skipBlanks();
    ParseDrawStatement(false);
    return ParseBranchResult(true);
}

// The checker reads the then part, every else-if part and the else part,
// whatever the condition gave; the value no longer matters.
double CMacroInterp::CheckIfBranches()
{
    const int then = find(u"then ", m_pos);
    m_pos = then < 0 ? m_len : then + 5;
    skipBlanks();
    ParseDrawStatement(false);
    // Noted before the branch is read, because ParseBranchResult moves the cursor past the word.
    const bool returned = lookingAt(u"return ");
    ParseBranchResult(false);
    skipBlanks();
    // Inside a "#define" block the initialiser ends at the next declaration.
    const bool blockGoesOn = m_insideDefine
                             && (lookingAt(u"#end") || lookingAt(u"val ") || lookingAt(u"str ")
                                 || lookingAt(u"valArry ") || lookingAt(u"strArry "));
    // After the value of a return only an else, the end of the text or the next part of a
    // "#define" block may follow. Otherwise the leftover is reported up to its next blank.
    if (returned && !atEnd() && !lookingAt(u"else ") && !blockGoesOn) {
        int end = m_pos;
        while (end < m_len && m_s[end] != u' ')
            ++end;
        report(fillMessage(u"return 以降に不明の処理があります->  %s", slice(m_pos, end)));
    }
    // This search also meets the start of "else if ", which is why the "if " is looked for
    // separately below.
    const int otherwise = find(u"else ", m_pos);
    if (otherwise < 0)
        return 0;
    m_pos = otherwise + 5;
    skipBlanks();
    if (lookingAt(u"then ")) {
        report(QStringLiteral(u"else 直後に　then　は使えません"));
        m_pos += 5;
        skipBlanks();
    }
    if (lookingAt(u"if ")) {
        m_pos += 3;
        // In check mode this leads back into CheckIfBranches, which is how the rest of an else-if
        // chain gets read.
        return ParseIf(true);
    }
    ParseDrawStatement(false);
    ParseBranchResult(true);
    return 0;
}

double CMacroInterp::ParseBranchResult(bool elseBranch)
{
    double v;
    if (lookingAt(u"return ")) {
        m_pos += 7;
        textMode = 0;
        v = ParseSum();
    } else if (lookingAt(u"set(")) {
        m_pos += 4;
        textMode = 0;
        skipBlanks();
        v = ParseSum();
        skipBlanks();
        // The closing bracket is required only in an else part; a then part is accepted without
        // it.
        if (ch() == u')')
            ++m_pos;
        else if (elseBranch)
            problem(QStringLiteral(u"setが')' で括られたいません"),
                    QStringLiteral(u"setが')' で括られたいません"));
    } else {
        // With neither return nor set the branch gives 1 and sets no result bit, which suits a
        // branch that consists of a drawing statement.
        return 1;
    }
    // Or-ed in, so that the bits of a drawing statement read just before this survive.
    resultFlags |= (textMode == 0 && isNumber) ? ResultNumber : ResultText;
    return v;
}

// ---------------------------------------------------------------- switch

double CMacroInterp::ParseSwitch()
{
    skipBlanks();
    const double selector = ParseSum();
    const bool numeric = isNumber;
    // Labels are found by plain search, not by evaluating them. The selector 3 looks for " 3:",
    // and the leading blank keeps it from matching "13:". A fraction is cut off first, so 3.7
    // looks for " 3:" as well.
    const QString numberLabel = QLatin1Char(' ') + QString::number(toInt32(selector))
                                + QLatin1Char(':');
    const QString textLabel = QStringLiteral(" '") + textRegister + QStringLiteral("':");
    const int casePos = find(u"case", m_pos);
    if (casePos < 0)
        return 0;
    // The label texts are built by now. Clearing the register keeps the selector's own text from
    // being left as the result when no label matches.
    textRegister.clear();
    const int atNumber = find(numberLabel, casePos);
    const int atText = find(textLabel, casePos);
    // The label of the selector's own kind is preferred and the other one is the fallback, so a
    // numeric 3 finds 3: first and '3': only if that is absent. "default:" comes last.
    int chosen = numeric ? (atNumber >= 0 ? atNumber : atText)
                         : (atText >= 0 ? atText : atNumber);
    if (chosen < 0) {
        chosen = find(u"default:", casePos);
        if (chosen < 0)
            return 0;
    }
    m_pos = find(u':', chosen) + 1;
    if (ParseDrawStatement(true))
        return 1;
    const double v = ParseSum();
    // Assigned rather than or-ed, so bits set earlier in this evaluation are dropped, unlike in
    // ParseBranchResult.
    resultFlags = (textMode == 0 && isNumber) ? ResultNumber : ResultText;
    return v;
}

// ---------------------------------------------------------------- using(

double CMacroInterp::ParseUsing()
{
    skipBlanks();
    // Problems are thrown with fail directly, not through problem(), because the checker returns
    // before it gets here.
    if (ch() != u'\'')
        fail(QStringLiteral(u"' が有りません"));
    // The picture ends at the very next quote; the backslash rule of readQuoted does not apply to
    // it.
    const int close = find(u'\'', m_pos + 1);
    if (close < 0)
        fail(QStringLiteral(u"ﾌｫｰﾑ終わりの ' が有りません"));
    const QString picture = slice(m_pos + 1, close);
    m_pos = close + 1;
    skipBlanks();
    if (ch() != u',')
        fail(QStringLiteral(u"ﾃﾞｰﾀとの区切りの , が有りません"));
    if (picture.isEmpty())
        fail(QStringLiteral(u"using の中身が有りません"));
    ++m_pos;
    skipBlanks();
    if (ch() != u'[')
        fail(QStringLiteral(u"タグ名が正しく有りません"));
    ++m_pos;
    // The opening bracket has been consumed, so reading starts at the item name; the methods that
    // follow are applied before the picture is.
    double v = ApplyValueMethods(RefStart::ItemName);
    v = ApplyMethodChain(v);
    skipBlanks();
    if (ch() != u')')
        fail(QStringLiteral(u"() が対応していません"));
    ++m_pos;
    // The formatted text is the result, while the returned number stays unformatted. The caller
    // adds ResultText.
    textRegister = FormatNumberUsing(v, picture);
    isNumber = 0;
    return v;
}
