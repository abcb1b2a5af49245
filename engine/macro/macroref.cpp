// Item references in square brackets, "#define" variable references and the
// value methods that may follow them (.left(, .mid(, .AddDate( ...).

#include "engine/macro/macrointerp.h"

#include "engine/base/dateformat.h"
#include "engine/macro/macrocheck.h"
#include "engine/macro/macrointernal.h"
#include "engine/base/formgrammar.h"
#include "engine/base/numtext.h"
#include "engine/base/texthelpers.h"
#include "platform/chartype.h"

#include <QDate>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

using namespace macro_detail;

namespace {

// Reads references at the cursor m_pos and applies value methods to them. A reference leaves its
// text in textRegister, and a method rewrites that register in place or returns a number, with
// isNumber telling which of the two counts. ApplyValueMethods handles one reference and at most
// one method, and ApplyMethodChain goes on while a dot follows. Arguments that are themselves
// references come back through the same path, so the register is saved around them. With m_check
// set the same code also reports findings to the checker. The enumerators keep the order of
// kMethods, because the index of the matched spelling is switched on.
enum Method {
    Left, Mid, Right, Date, AddDate, Replace, PluralReplace, Trim, Len, Tomb, Toasc, Toupper,
    Tolower, Using, Reading, Find, Refer, Element
};

// Matched in this order; ".reading()" carries its empty brackets.
const QStringView kMethods[] = {
    u".left(", u".mid(", u".right(", u".date(", u".AddDate(", u".replace(",
    u".pluralReplace(", u".trim(", u".len(", u".tomb(", u".toasc(", u".toupper(",
    u".tolower(", u".Using(", u".reading()", u".Find(", u".refer(", u".element(",
};

const char16_t kMsgNoClose[] = u") が対応していません";
const char16_t kMsgArguments[] = u"引数の数が異常です";
const char16_t kMsgQuote[] = u"' が対応していません";
const char16_t kMsgComma[] = u", が有りません";

// True for an empty name as well; ResolveItemName counts on this to treat empty brackets as column
// 0. Full-width digits do not count.
bool allDigits(const QString &name)
{
    for (QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(long long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already lie in 1 to 12, since it indexes the table directly; ApplyAddDate brings
// it into range first.
int daysInMonth(long long year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Pads but never cuts: 7 gives "07", 123 stays "123".
QString twoDigits(long long v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

// Reads a date text; false when it looks like a date that cannot exist (a year
// before 1900, a month or day out of range), which the reader reports by throwing.
bool ParseMacroDate(const QString &text, QDate &date, int &form)
{
    // Only std::invalid_argument becomes false; other exceptions pass through. When it is thrown,
    // date and form keep the caller's values.
    try {
        const ParsedDate parsed = ParseDateText(text);
        date = parsed.date;
        form = parsed.form;
        return true;
    } catch (const std::invalid_argument &) {
        return false;
    }
}

} // namespace

// Gives the zero-based display column of the first match, or -1 when there is none. The width is
// measured up to and including the first matched character, then reduced by one: "cd" in "abcd" is
// found at 2, the width 3 less 1. For a wide character this is its last cell.
int GetHalfWidthColumn(const QString &text, const QString &part)
{
    const qsizetype at = text.indexOf(part);
    if (at < 0)
        return -1;
    // The limit matters for an empty part in an empty text, where the match at 0 has no character
    // after it.
    qsizetype upTo = std::min(at + 1, text.size());
    // Takes in the low half of a surrogate pair, so that the width is not measured on half a
    // character.
    if (upTo < text.size() && text[upTo - 1].isHighSurrogate())
        ++upTo;
    return platform::displayWidth(QStringView(text).left(upTo)) - 1;
}

// ---------------------------------------------------------------- entry points

double CMacroInterp::ApplyValueMethods(RefStart start)
{
    NestingGuard nesting;
    countStep();
    // When ended comes back true the value is final: no method is looked for and classify() is not
    // asked.
    if (start == RefStart::ItemName) {
        bool ended = false;
        const double v = ResolveItemName(ended);
        if (ended)
            return v;
        if (ch() == u'.')
            return ApplyMethod();
        return classify();
    }
    // If "<" opened no variable, v already comes from classify() and a following dot is left
    // alone.
    if (start == RefStart::Variable) {
        bool isReference = false;
        const double v = ReadVariableReference(isReference);
        if (isReference && ch() == u'.')
            return ApplyMethod();
        return v;
    }
    // RefStart::Dot: the value is already in textRegister and the cursor stands on the dot.
    return ApplyMethod();
}

double CMacroInterp::ApplyMethodChain(double value)
{
    // Methods hand the text on through textRegister, so in ".trim().left(3)" the second one sees
    // the trimmed text.
    while (ch() == u'.') {
        const int before = m_pos;
        value = ApplyValueMethods(RefStart::Dot);
        // A pass that did not move the cursor would repeat for ever.
        if (m_pos == before)
            break;
    }
    return value;
}

// A column that the calling object computes itself (by its own column macro) is
// asked from the engine by a reference such as "Table(3)" or "Grid(3:5)".
QString CMacroInterp::AskComputedColumn(long long column, int rowNumber)
{
    // gridRow counts from 0 and the reference from 1: column 3 with gridRow 4 asks for
    // "Grid(3:5)". A context containing "Table" gets no row part.
    QString reference = contextName + QLatin1Char('(') + QString::number(column);
    if (!contextName.contains(QLatin1String("Table")))
        reference += QLatin1Char(':') + QString::number(gridRow + 1);
    reference += QLatin1Char(')');
    const QString *values = currentRowStrings ? currentRowStrings : currentRecordTexts;
    QString value;
    // A missing engine is handled like a reference that it cannot answer; any result but 1 counts
    // as failure.
    if (!engine
        || engine->GetTableValueForMacro(valueKind, reference, value, rowNumber, values,
                                         valueCount) != 1) {
        const QString message = fillMessage(u"項目 [%s] は有りません", reference);
        problem(message, message);
        return QString();
    }
    return value;
}

// A count written in place, or the number of an item reference.
int CMacroInterp::ReadCountArgument()
{
    // Without a bracket the count is read in place and stays 0 if no integer is stored.
    if (ch() != u'[') {
        int n = 0;
        readInteger(n);
        return n;
    }
    // ReadReferenceText expects the cursor behind the "[".
    ++m_pos;
    double v = 0;
    ReadReferenceText(&v);
    return toInt32(v);
}

// A reference used as a method's argument: its text (and number) are taken and
// the value being worked on is put back.
QString CMacroInterp::ReadReferenceText(double *number)
{
    // Evaluating the argument overwrites textRegister and isNumber. Without saving them,
    // .Find([x]) would search in the text of x instead of the value in hand.
    const QString saved = textRegister;
    const int savedIsNumber = isNumber;
    // The inner call resolves the name with its first method, the outer one applies the methods
    // after it.
    const double v = ApplyMethodChain(ApplyValueMethods(RefStart::ItemName));
    QString text = textRegister;
    if (number)
        *number = v;
    textRegister = saved;
    isNumber = savedIsNumber;
    return text;
}

// ---------------------------------------------------------------- [name]

double CMacroInterp::ResolveItemName(bool &ended)
{
    ended = false;
    skipBlanks();
    if (atEnd()) {
        if (m_check) {
            m_check->ItemName(QString(), false);
            report(QStringLiteral(u" の [ が閉じてない"));
        }
        ended = true;
        return 0;
    }
    const int close = find(u']', m_pos);
    // Outside the checker fail() must not return, because the lines below use m_check untested.
    // The checker takes the rest of the text as the name and ends there with an empty value.
    if (close < 0) {
        if (!m_check)
            fail(QStringLiteral(u"[ が閉じてない"));
        const QString partial = slice(m_pos, m_len);
        m_check->ItemName(partial, false);
        report(fillMessage(u"%s の [ が閉じてない", partial));
        m_pos = m_len;
        textRegister.clear();
        isNumber = 1;
        ended = true;
        return 0;
    }
    QString name = slice(m_pos, close);
    m_pos = close + 1;
    // Blanks behind the "]" are passed over, so a method may stand apart from its brackets.
    skipBlanks();
    if (m_check)
        m_check->ItemName(name, true);

    // The first context that applies decides: with rowText set, thisName and the title names are
    // not looked at, and the title names are tried only when thisName is empty too.
    bool namesSelf = false;
    if (rowText) {
        if (name == u"this")
            name = *rowText;
    } else if (!thisName.isEmpty()) {
        if (name == u"this" || name == thisName) {
            name = thisName;
            namesSelf = true;
        }
    } else if (name == u"@titleRow" || name == u"@titleColm") {
        isNumber = 1;
        ended = true;
        // Gives one more than the stored position, so a titleRow of 4 reads as 5.
        return (name == u"@titleRow" ? titleRow : titleColumn) + 1.0;
    }

    // From here on a value that is not found simply stays empty.
    textRegister.clear();
    const bool haveRow = currentRowStrings || currentRecordTexts;
    if (haveRow && allDigits(name)) {
        // Columns count from 1, so [3] reads index 2. The cap keeps huge numbers beyond the row,
        // and digits too long for toLongLong give 0.
        const long long column = name.isEmpty() ? 0 : std::min(name.toLongLong(), 1LL << 40);
        const long long index = column - 1;
        // Column 0 and empty brackets end here with the number 0.
        if (index < 0) {
            isNumber = 1;
            ended = true;
            return 0;
        }
        // ".befor" and ".after" choose a neighbouring row and must be consumed here, before
        // ApplyMethod could take them for an unknown method. A column outside that row leaves the
        // text empty.
        if (lookingAt(u".befor")) {
            m_pos += 6;
            if (previousRecordTexts && index < previousRecordCount)
                textRegister = previousRecordTexts[index];
            else if (previousRowStrings && index < previousRowCount)
                textRegister = previousRowStrings[index];
        } else if (lookingAt(u".after")) {
            m_pos += 6;
            if (nextRowStrings && index < nextRowCount)
                textRegister = nextRowStrings[index];
        } else {
            // A column without an entry in columnFlags has no flags and is read as stored.
            const quint16 flags = index < qsizetype(columnFlags.size()) ? columnFlags[index] : 0;
            // Each flag bit counts only together with its own valueKind: 0x100 with 9, 0x80 with
            // 8.
            const bool computed = ((flags & 0x100) && valueKind == 9)
                                  || ((flags & 0x80) && valueKind == 8);
            // A column whose number equals thisName is read from the row, so that its macro does
            // not ask the engine for its own result.
            if (computed && column != formfile::parseInt(thisName)) {
                textRegister = AskComputedColumn(column, row);
            } else if (index >= valueCount) {
                // Beyond the row the value is final: empty text and 0, without methods.
                ended = true;
                return 0;
            } else {
                textRegister = currentRowStrings ? currentRowStrings[index]
                                                 : currentRecordTexts[index];
            }
        }
        return 0;
    }

    // With rowText set, any other name stands for its own text and the engine is not asked.
    if (titleText && name == u"@thisTitle") {
        textRegister = *titleText;
    } else if (rowText) {
        textRegister = name;  // [this] was replaced by the row text above
    } else {
        // For named items the neighbouring row is chosen through the request: with row 5, ".befor"
        // asks for row 4 and ".after" for row 6.
        int wantedRow = row;
        if (lookingAt(u".befor")) {
            m_pos += 6;
            wantedRow = row - 1;
        } else if (lookingAt(u".after")) {
            m_pos += 6;
            wantedRow = row + 1;
        }
        if (engine) {
            MacroVariableRequest request;
            request.name = name;
            request.row = wantedRow;
            request.tableRowFlag = tableRowFlag;
            request.bandCode = bandCode;
            request.accumulateMode = accumulateMode;
            request.displayFlag = namesSelf ? 1 : 0;
            // A name that nothing answers is an empty value, not an error.
            if (engine->ExpandSystemVariables(request) == 1)
                textRegister = request.result;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- <name>

double CMacroInterp::ReadVariableReference(bool &isReference)
{
    const int close = find(u'>', m_pos + 1);
    // The length counts both brackets, so at most 17 characters may stand between them. In a
    // comparison such as "a<b" a distant ">" is thus not taken for the end of a name.
    if (close < 0 || close - m_pos + 1 > 19) {
        // No variable: the "<" is left for the comparison to read.
        isReference = false;
        return classify();
    }
    // The name keeps its angle brackets for the lookup.
    const QString name = slice(m_pos, close + 1);
    m_pos = close + 1;
    // The checker takes no variable inside the block that declares it.
    const bool declaring = m_check && m_insideDefine;
    if (declaring)
        report(fillMessage(u"#define 内では ここで宣言された %s は使えません", name));
    double number = 0;
    // Kind 2 makes the result the number 0 when no lookup is done, as inside the declaring block.
    int kind = 2;
    if (ch() == u'(') {
        ++m_pos;
        // The index may be a whole expression. It is read even while declaring, so that the cursor
        // gets past it.
        const double index = ParseIf(false);
        if (ch() == u')')
            ++m_pos;
        else if (atEnd())
            problem(QStringLiteral(u"( が閉じてないA"), QStringLiteral(u"( が閉じてない。２"));
        if (!declaring)
            kind = FindArrayElement(name, toInt32(index), number);
    } else if (!declaring) {
        kind = FindVariable(name, number);
    }
    if (declaring)
        textRegister.clear();
    // Kinds 2 and 4 are numbers; for the others the text in textRegister counts.
    isNumber = (kind == 2 || kind == 4) ? 1 : 0;
    isReference = true;
    return number;
}

// ---------------------------------------------------------------- methods

double CMacroInterp::ApplyMethod()
{
    int which = -1;
    for (int i = 0; i < int(std::size(kMethods)); ++i) {
        if (lookingAt(kMethods[i])) {
            which = i;
            m_pos += int(kMethods[i].size());
            break;
        }
    }
    if (which < 0) {
        // Must run before the cursor moves, since it inspects the characters behind the dot.
        if (m_check)
            CheckMethodName();
        // Not a method: the rest of the word is passed over.
        ++m_pos;
        while (!atEnd() && ch() != u' ' && ch() != u')')
            ++m_pos;
        return classify();
    }

    // A method that fails leaves the value as it stands; the checker reads on.
    auto closeOrFail = [this](QStringView message, QStringView finding) {
        const int close = find(u')', m_pos);
        if (close < 0) {
            problem(message.toString(), itemMessage(finding));
            return false;
        }
        m_pos = close + 1;
        return true;
    };
    // A missing ")" does not stop the method: the cursor goes to the end and the value is still
    // converted.
    auto closeOrEnd = [this](QStringView finding) {
        const int close = find(u')', m_pos);
        if (close < 0)
            report(itemMessage(finding));
        m_pos = close < 0 ? m_len : close + 1;
    };

    double number = 0;
    // Cases that break leave through the common end, where the result is text unless they set
    // this. Cases that return classify() skip that end.
    int resultIsNumber = 0;
    switch (which) {
    case Left:
    case Right: {
        int n = 0;
        readInteger(n);
        closeOrFail(kMsgNoClose, which == Left ? u"[%s].left( の ')' が対応していません"
                                               : u"[%s].right(の ')' が対応していません");
        // Limited to the width of the text, so .left(10) on "abcdef" keeps all six. A missing,
        // zero or negative count empties the text.
        n = std::min(n, GetDisplayWidth(textRegister));
        if (n <= 0)
            textRegister.clear();
        else if (which == Left)
            textRegister = CopyByDisplayWidth(textRegister, n, 1);
        else
            textRegister = CopyTrailingByDisplayWidth(textRegister, n, 1);
        break;
    }
    case Mid: {
        int start = 0;
        readInteger(start);
        // The position counts from 1; anything lower is raised to 1 after the message.
        if (start < 1) {
            problem(QStringLiteral(u"mid の第一引数は１以上を設定して下さい"),
                    itemMessage(u"[%s].mid の第一引数は１以上を設定して下さい"));
            start = 1;
        }
        int p = m_pos;
        while (p < m_len && m_s[p] != u',' && m_s[p] != u')')
            ++p;
        if (p >= m_len) {
            problem(QString::fromUtf16(kMsgArguments), itemMessage(u"[%s].mid の引数の数が異常です"));
            m_pos = m_len;
            break;
        }
        m_pos = p + 1;
        // -1 means that no width was given, as in .mid(3). Lower values become 0 and empty the
        // text. On "abcdef" .mid(3,2) passes start 2 and width 2, giving "cd".
        int width = -1;
        if (m_s[p] == u',') {
            readInteger(width);
            closeOrFail(kMsgNoClose, u"[%s].mid( の ')' が対応していません");
            if (width < -1)
                width = 0;
        }
        if (width == 0)
            textRegister.clear();
        else
            textRegister = MidByDisplayWidth(textRegister, start - 1, width, 1);
        break;
    }
    case Date: {
        const int close = find(u')', m_pos);
        if (close < 0) {
            problem(QString::fromUtf16(kMsgNoClose), itemMessage(u"[%s].date( の ')' が対応していません"));
            m_pos = m_len;
            break;
        }
        // The format is taken unquoted up to the first ")", so it cannot contain one.
        const QString format = slice(m_pos, close);
        m_pos = close + 1;
        const QString formatted = FormatDateText(textRegister, format);
        // An empty result means no formatted date, and the text stays as it was.
        if (!formatted.isEmpty())
            textRegister = formatted;
        break;
    }
    case AddDate:
        ApplyAddDate();
        break;
    case Replace: {
        QString parts[2];
        // Both parts are read completely before anything is replaced; an error in either leaves
        // the text unchanged.
        for (int i = 0; i < 2; ++i) {
            skipBlanks();
            if (i == 1) {
                if (ch() != u',') {
                    problem(QString::fromUtf16(kMsgComma),
                            itemMessage(u"[%s].replace の [,] が有りません"));
                    return classify();
                }
                ++m_pos;
                skipBlanks();
            }
            bool closed = false;
            if (ch() == u'\'') {
                ++m_pos;
                parts[i] = readQuoted(&closed);
            }
            if (!closed) {
                problem(QString::fromUtf16(kMsgQuote),
                        itemMessage(u"[%s].replace の ['] が対応していません"));
                return classify();
            }
        }
        skipBlanks();
        if (ch() == u')')
            ++m_pos;
        // An empty search text is skipped, because QString would insert the replacement around
        // every character.
        if (!parts[0].isEmpty()) {
            const qsizetype hits = textRegister.count(parts[0]);
            // The new length is worked out and checked before the text grows: "aXbX" with X
            // replaced by "---" gives 4 + 2 * (3 - 1) = 8.
            checkValueLength(textRegister.size() + hits * (parts[1].size() - parts[0].size()));
            textRegister.replace(parts[0], parts[1]);
        }
        break;
    }
    case PluralReplace:
    case Refer: {
        int args[3] = {0, 0, 0};
        int count = 0;
        int given = 0;
        if (!ReadSubCsvArguments(args, count, given)) {
            problem(which == Refer ? QStringLiteral(u"refer の　) が対応していません")
                                   : QStringLiteral(u"pluralReplace の　) が対応していません"),
                    itemMessage(which == Refer ? u"[%s].refer の　')' が対応していません"
                                               : u"[%s].pluralReplace の　')' が対応していません"));
            return classify();
        }
        // Fewer than three arguments leave the value alone; with more than three the first three
        // are used.
        if (m_check && given != 3)
            report(itemMessage(which == Refer
                                   ? u"[%s].refer の　引数の数が正しくありません"
                                   : u"[%s].pluralReplace 引数は３個です。正しくありません"));
        if (count < 3)
            return classify();
        if (which == PluralReplace) {
            if (engine)
                engine->ReplaceBySubCsv(args[0], args[1], args[2], textRegister);
            // The resulting length is known only after the engine has replaced, so the check comes
            // last here.
            checkValueLength(textRegister.size());
            break;
        }
        // The lookup works on a copy, which is taken over only on success. The found text then
        // goes through classify(), while a failed lookup empties the value.
        QString value = textRegister;
        if (engine && engine->ReferSubCsv(args[0], args[1], args[2], value) == 1) {
            textRegister = value;
            return classify();
        }
        textRegister.clear();
        break;
    }
    case Trim: {
        // Only the end is trimmed; leading blanks stay.
        qsizetype end = textRegister.size();
        while (end > 0 && textRegister[end - 1].isSpace())
            --end;
        textRegister.truncate(end);
        closeOrEnd(u"[%s].trim の　')' が対応していません");
        break;
    }
    case Len:
        closeOrEnd(u"[%s].len の　')' が対応していません");
        // Counts display width, not characters. The text remains in textRegister beside the
        // number.
        number = GetDisplayWidth(textRegister);
        resultIsNumber = 1;
        break;
    case Tomb:
        closeOrEnd(u"[%s].tomb の　')' が対応していません");
        textRegister = ToFullWidth(textRegister);
        break;
    case Toasc:
        closeOrEnd(u"[%s].toasc の　')' が対応していません");
        ToHalfWidthKana(textRegister);
        break;
    case Toupper:
        closeOrEnd(u"[%s].toupper の　')' が対応していません");
        textRegister = textRegister.toUpper();
        break;
    case Tolower:
        closeOrEnd(u"[%s].tolower の　')' が対応していません");
        textRegister = textRegister.toLower();
        break;
    case Using: {
        const QString badPicture = QStringLiteral(u"Using の書式は'で括ってください");
        skipBlanks();
        const int close = ch() == u'\'' ? find(u'\'', m_pos + 1) : -1;
        if (close < 0) {
            problem(badPicture, itemMessage(u"[%s].Using の書式は'で括ってください"));
            break;
        }
        // The picture is cut out between the quotes, so a ")" inside it does not end the call.
        const QString picture = slice(m_pos + 1, close);
        m_pos = close + 1;
        skipBlanks();
        if (ch() != u')') {
            problem(badPicture, itemMessage(u"[%s].Using の書式は'で括ってください"));
            break;
        }
        ++m_pos;
        // The formatted number is text from here on, as resultIsNumber stays 0.
        textRegister = FormatNumberUsing(TextToNumber(textRegister), picture);
        break;
    }
    case Reading: {
        static const QStringView kReadings[] = {u"ぜろ", u"いち", u"に", u"さん", u"よん",
                                                u"ご", u"ろく", u"しち", u"はち", u"きゅう"};
        // Up to 1000 code units are read in full; from 1001 on only the first 999 are kept.
        const QString source = textRegister.size() >= 1001 ? textRegister.left(999)
                                                           : textRegister;
        QString out;
        // Four units per digit is the most needed: the longest reading has three kana, plus the
        // separator.
        out.reserve(source.size() * 4);
        for (qsizetype i = 0; i < source.size(); ++i) {
            // The separator stands between characters, so "105" becomes "いち・ぜろ・ご".
            if (i > 0)
                out += u'・';
            const QChar c = source[i];
            if (c >= u'0' && c <= u'9') {
                out += kReadings[c.unicode() - u'0'];
            } else {
                out += c;
                // A character outside the basic plane stays whole.
                if (c.isHighSurrogate() && i + 1 < source.size() && source[i + 1].isLowSurrogate())
                    out += source[++i];
            }
        }
        textRegister = out;
        break;
    }
    case Find: {
        skipBlanks();
        QString part;
        if (ch() == u'\'') {
            ++m_pos;
            // The cursor has to be behind the opening quote for readQuoted, and behind the "[" for
            // ReadReferenceText.
            part = readQuoted(nullptr);
        } else if (ch() == u'[') {
            ++m_pos;
            part = ReadReferenceText();
        } else {
            problem(QString::fromUtf16(kMsgQuote), itemMessage(u"[%s].Find の引数が正しくありません"));
        }
        {
            const int close = find(u')', m_pos);
            m_pos = close < 0 ? m_len : close + 1;
        }
        // The result is the zero-based column or -1. The searched text is left untouched in
        // textRegister.
        number = GetHalfWidthColumn(textRegister, part);
        resultIsNumber = 1;
        isNumber = 1;
        return number;
    }
    case Element: {
        skipBlanks();
        QChar separator;
        if (ch() == u'[') {
            ++m_pos;
            const QString text = ReadReferenceText();
            // Only the first code unit of the referenced text separates; an empty text gives the
            // null character.
            separator = text.isEmpty() ? QChar() : text[0];
        } else {
            const int quote = find(u'\'', m_pos);
            if (quote < 0 || quote + 1 >= m_len) {
                problem(QString::fromUtf16(kMsgQuote), QString::fromUtf16(kMsgQuote));
                m_pos = m_len;
                break;
            }
            // The character behind the quote is taken whatever it is, so a comma or even a quote
            // can be the separator.
            separator = QChar(m_s[quote + 1]);
            m_pos = quote + 2;
            if (ch() == u'\'')
                ++m_pos;
        }
        // The search starts behind the separator, so a separator "," is not mistaken for the one
        // between the arguments.
        const int comma = find(u',', m_pos);
        if (comma < 0) {
            problem(QString::fromUtf16(kMsgComma), QString::fromUtf16(kMsgComma));
            m_pos = m_len;
            break;
        }
        m_pos = comma + 1;
        skipBlanks();
        const int n = ReadCountArgument();
        closeOrFail(kMsgNoClose, kMsgNoClose);
        // Fields count from 1. Subtracting from INT32_MIN would overflow, so it is turned into an
        // invalid index directly.
        const int index = n == INT32_MIN ? -1 : n - 1;
        QString field;
        if (index >= 0) {
            qsizetype from = 0;
            int i = 0;
            // For field 2 of "a,b,c" the index is 1: the first comma at 1 moves from to 2, the
            // next at 3 ends the field, giving "b". The last field runs to the end of the text,
            // and an index past it leaves the field empty.
            for (;;) {
                const qsizetype to = textRegister.indexOf(separator, from);
                if (i == index) {
                    field = textRegister.mid(from, to < 0 ? -1 : to - from);
                    break;
                }
                if (to < 0)
                    break;
                from = to + 1;
                ++i;
            }
        }
        textRegister = field;
        break;
    }
    }
    isNumber = resultIsNumber;
    return number;
}

// Up to three integers, each followed by "," or ")"; count says how many of
// the first three were given, given how many there were in all. False when the
// text ends before the ")".
bool CMacroInterp::ReadSubCsvArguments(int args[3], int &count, int &given)
{
    count = 0;
    given = 0;
    for (;;) {
        int v = 0;
        // An empty place is not counted and later values move up: "1,,3)" gives args 1 and 3 with
        // count 2. "5,6,7,8)" gives count 3 and given 4.
        const bool have = readInteger(v);
        int p = m_pos;
        while (p < m_len && m_s[p] != u',' && m_s[p] != u')')
            ++p;
        if (p >= m_len) {
            m_pos = m_len;
            return false;
        }
        if (have) {
            ++given;
            if (count < 3)
                args[count++] = v;
        }
        m_pos = p + 1;
        if (m_s[p] == u')')
            return true;
    }
}

// A "." after a value that starts no method: the checker says what stands there.
void CMacroInterp::CheckMethodName()
{
    // Called with the cursor on the dot and m_check set. It only reports; ApplyMethod moves the
    // cursor.
    if (m_pos + 1 >= m_len) {
        report(itemMessage(u"[%s]. 以降が完結していない。"));
        return;
    }
    const char16_t next = m_s[m_pos + 1];
    if (next == u' ') {
        report(itemMessage(u"タグ名後 [%s]. の後に空白は使えせん。"));
        return;
    }
    if (QStringView(u"\"<>=!/*.,+-%&$#~()'?_[]").contains(QChar(next))) {
        report(fillMessage(u"タグ名後 [%s]. の後に'%s'は使えせん。", m_check->CurrentItemName(),
                           CharToCString(QChar(next))));
        return;
    }
    // The reported word runs up to the next blank, bracket or operator.
    int end = m_pos + 1;
    while (end < m_len && !QStringView(u") <>=!/*,+-%&|").contains(QChar(m_s[end])))
        ++end;
    report(fillMessage(u"[%s].後の　%s は不正の文字です。", m_check->CurrentItemName(),
                       slice(m_pos + 1, end)));
}

// .AddDate('u', n): the date moved by n years, months or days and written back in
// the form it was read in.
void CMacroInterp::ApplyAddDate()
{
    const QString badArguments = QString::fromUtf16(kMsgArguments);
    // Gives up on the call: the value stays and the rest of the text is passed over.
    auto bad = [&] {
        problem(badArguments, itemMessage(u"[%s].AddDateの　引数の数が異常です"));
        m_pos = m_len;
    };
    const int open = find(u'\'', m_pos);
    const int close = open < 0 ? -1 : find(u'\'', open + 1);
    if (close < 0)
        return bad();
    const QString unit = slice(open + 1, close);
    m_pos = close + 1;
    skipBlanks();
    // The comma is optional; blanks alone may separate the unit from the count.
    if (ch() == u',') {
        ++m_pos;
        skipBlanks();
    }
    if (atEnd())
        return bad();
    const int n = ReadCountArgument();
    const int end = find(u')', m_pos);
    if (end < 0)
        return bad();
    m_pos = end + 1;
    if (m_check)
        return;  // no data: there is no date to move

    int form = 0;
    QDate date;
    // A date that cannot exist stops the macro, whereas a text read with form 0 is left as it is.
    if (!ParseMacroDate(textRegister, date, form))
        fail(fillMessage(u"日付 %s は正しく有りません", textRegister));
    if (form == 0 || n >= 10000)
        return;

    long long year = date.year();
    int month = date.month();
    int day = date.day();
    if (unit == u"y" || unit == u"m") {
        const int months = unit == u"m" ? n : 0;
        // Division rounds toward zero, so 14 months are 1 year and 2 months, and -14 are -1 year
        // and -2 months.
        year += (unit == u"y" ? n : 0) + months / 12;
        month += months - 12 * (months / 12);
        // The month now lies between -10 and 23, so one correction is enough. January 2024 less 14
        // months: year 2023, month -1, corrected to November 2022.
        if (month < 1) {
            month += 12;
            --year;
        } else if (month > 12) {
            month -= 12;
            ++year;
        }
        // Keeps the day within the new month: January 31 plus one month is February 29 in 2024 and
        // February 28 in 2023.
        day = std::min(day, daysInMonth(year, month));
    } else if (unit == u"d") {
        const QDate moved = date.addDays(n);
        year = moved.year();
        month = moved.month();
        day = moved.day();
    }

    // The ones digit of form tells how the year is written, the tens digit the separator. Form 12
    // writes March 5, 2024 as "24/03/05".
    const int yearForm = form % 10;
    const int separator = form / 10;
    QString out;
    // Year form 1 writes 2005 as "5", form 2 as "05", and the others in full.
    if (yearForm == 1)
        out = QString::number(std::llabs(year) % 100);
    else if (yearForm == 2)
        out = twoDigits(std::llabs(year) % 100);
    else
        out = QString::number(year);
    // With kanji, month and day are not padded: "2024年3月5日", against "2024/03/05" with slashes or
    // "20240305" with no separator.
    const bool kanji = separator == 2;
    out += separator == 1 ? QStringLiteral("/") : kanji ? QStringLiteral(u"年") : QString();
    out += kanji ? QString::number(month) : twoDigits(month);
    out += separator == 1 ? QStringLiteral("/") : kanji ? QStringLiteral(u"月") : QString();
    out += kanji ? QString::number(day) : twoDigits(day);
    if (kanji)
        out += u'日';
    textRegister = out;
}
