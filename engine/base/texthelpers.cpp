/*
 * Measures, trims, cuts, converts, searches and sorts UTF-16 text, and checks and parses paths,
 * dates and numbers held in it. The width functions step through a text by the column width and
 * unit count that the platform layer reports, and the right-aligned cuts share one backward scan.
 * SQL searches first collect the quoted and parenthesised spans, then look for a keyword that
 * starts outside them. Row sorting runs an in-place quicksort on a comparison that walks the key
 * list. Nothing is kept between calls: results go out through return values, optional out-pointers
 * or the caller's own text and arrays.
 */
#include "engine/base/texthelpers.h"

#include "platform/chartype.h"
#include "platform/cnumber.h"
#include "platform/paths.h"
#include "platform/version.h"

#include <QFileInfo>

#include <limits>
#include <string>
#include <vector>

namespace {

// Tabs and line ends are not blanks here, so leading-blank skipping stops at a tab, although
// trimmedLength removes one at the end.
bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x3000);
}

// Accepts ASCII digits only. QChar::isDigit would also accept full-width and other Unicode digits,
// which the arithmetic in numberAt could not convert.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Skips U+0020 alone, so a leading U+3000 makes the number tests fail instead of being passed
// over.
qsizetype skipSpaces(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

// Length of the text without trailing blanks and U+0000-U+000D.
qsizetype trimmedLength(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0) {
        const char16_t c = text[n - 1].unicode();
        if (c <= 0x0D || c == u' ' || c == 0x3000)
            --n;
        else
            break;
    }
    return n;
}

// The rightmost characters of `text` that fit n columns (or n characters),
// left-padded with spaces to n.
QString rightAligned(QStringView text, int n, bool columns)
{
    if (n < 1)
        return QString();
    qsizetype start = text.size();
    int used = 0;
    while (start > 0) {
        qsizetype i = start - 1;
        // Steps over a whole surrogate pair, so the cut never leaves half a character and the
        // width is asked for at the pair's first unit.
        if (i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            --i;
        const int w = columns ? platform::charDisplayWidthAt(text, i) : int(start - i);
        if (used + w > n)
            break;
        used += w;
        start = i;
    }
    QString out(n - used, u' ');
    out.append(text.mid(start));
    return out;
}

} // namespace

// A text that begins with U+0000 counts as empty, as it would for a zero-terminated string, even
// if more characters follow.
bool IsNonEmptyText(const QString &text)
{
    return !text.isEmpty() && text[0] != QChar(0);
}

// Counts UTF-16 units, so a surrogate pair adds 2 and an embedded U+0000 adds 1.
int TextLength(const QString &text)
{
    return int(text.size());
}

int TrimTrailingBlanks(QString &text)
{
    text.truncate(trimmedLength(text));
    return int(text.size());
}

QString SkipLeadingBlanks(const QString &text, int *skipped)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (skipped)
        *skipped = int(i);
    return text.mid(i);
}

bool HasNonBlank(const QString &text, int n)
{
    // Clamps n to the text; a zero or negative n leaves nothing to look at and gives false.
    const qsizetype end = qMin<qsizetype>(n, text.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i] != QChar(0) && !isBlank(text[i]))
            return true;
    }
    return false;
}

bool EndsWithText(const QString &text, const QString &suffix)
{
    // QString::endsWith is true for an empty suffix, so that case has to be turned away first.
    if (suffix.isEmpty() || text.size() < suffix.size())
        return false;
    return text.endsWith(suffix);
}

int CompareChars(const QString &a, const QString &b, int n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = i < a.size() ? a[i].unicode() : 0;
        const int cb = i < b.size() ? b[i].unicode() : 0;
        if (ca != cb)
            return ca - cb;
        // Both units are 0 here, so either both texts have ended or both hold U+0000 at this
        // place; what follows is not compared.
        if (ca == 0)
            break;
    }
    return 0;
}

// Looks at one character only: "-abc" passes, and so does "12abc".
bool StartsWithNumber(QStringView text)
{
    const qsizetype i = skipSpaces(text);
    return i < text.size() && (text[i] == u'-' || isDigit(text[i]));
}

bool IsNumericLead(const QString &text)
{
    // An empty text passes, but one made only of spaces fails at the size check below.
    if (text.isEmpty())
        return true;
    const qsizetype i = skipSpaces(text);
    if (i >= text.size())
        return false;
    const QChar c = text[i];
    return c == u',' || c == u'-' || c == u'.' || c == u'\\' || isDigit(c);
}

// Makes one pass in which a comma or a leading sign clears onlyDigitsAndPoint, the flag a final
// "%" depends on. "1.5%" passes because the flag is still set; "-5%" fails because the minus
// cleared it. An empty or all-space text never enters the loop body and passes.
bool IsNumericText(const QString &text)
{
    const qsizetype first = skipSpaces(text);
    bool seenPoint = false;
    bool onlyDigitsAndPoint = true;
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c))
            continue;
        if (c == u',') {
            onlyDigitsAndPoint = false;
        } else if ((c == u'-' || c == u'\\') && i == first) {
            onlyDigitsAndPoint = false;
        } else if (c == u'.') {
            if (seenPoint)
                return false;
            seenPoint = true;
        } else if (c == u'%') {
            return i == text.size() - 1 && onlyDigitsAndPoint;
        } else {
            return false;
        }
    }
    return true;
}

// Only the first "(" matters, and a ":" counts wherever it stands after it, even beyond the
// closing parenthesis.
int CheckParenWithoutColon(const QString &text)
{
    const qsizetype open = text.indexOf(u'(');
    if (open < 0)
        return -1;
    return text.indexOf(u':', open + 1) < 0 ? 1 : 0;
}

void RemoveControlChars(QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = platform::charType1(u) & C1_CNTRL;
        // Both tests must hold: a control character with neither the half-width nor the symbol
        // type stays in the text.
        if (control && (platform::charType3(u) & (C3_HALFWIDTH | C3_SYMBOL)))
            continue;
        out.append(c);
    }
    text = out;
}

bool IsAsciiText(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 128)
            return false;
    }
    return true;
}

int GetDisplayWidth(const QString &text)
{
    return platform::displayWidth(text);
}

QString FillBlanks(int n)
{
    return n > 0 ? QString(n, u' ') : QString();
}

// A column that falls in the middle of a double-width character puts ch before that character:
// "あb" with column 1 becomes ch, あ, b. A text narrower than the column is left as it is, not
// padded.
void InsertAtColumn(QString &text, QChar ch, int column)
{
    if (GetDisplayWidth(text) < column)
        return;
    int col = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype units = 1;
        const int w = platform::charDisplayWidthAt(text, i, &units);
        if (col + w > column)
            break;
        col += w;
        i += units;
    }
    text.insert(i, ch);
}

// Works unit by unit because QString::toUpper may lengthen a text, for example ß to SS, which
// would shift positions held by a caller.
void ToUpperText(QString &text)
{
    for (QChar &c : text)
        c = c.toUpper();
}

QString CopyByDisplayWidth(const QString &text, int n, int mode, int *end)
{
    // Set before the mode check so that an unsupported mode still leaves a defined value.
    if (end)
        *end = 0;
    if (mode != 0 && mode != 1)
        return QString();
    qsizetype i = 0;
    int used = 0;
    while (i < text.size()) {
        qsizetype units = 1;
        const int colWidth = platform::charDisplayWidthAt(text, i, &units);
        // Both modes share the loop and differ only in cost: columns in mode 1, UTF-16 units in
        // mode 0, where a surrogate pair therefore costs 2.
        const int w = mode == 1 ? colWidth : int(units);
        if (used + w > n)
            break;
        used += w;
        i += units;
    }
    if (end)
        *end = int(i);
    // With "あい", n = 3 and mode 1, あ uses 2 columns and い would make 4, so the copy is あ plus one
    // space. The index in `end` is 1, since padding is not counted.
    QString out = text.left(i);
    if (mode == 1 && used < n)
        out.append(QString(n - used, u' '));
    return out;
}

QString CopyByDisplayWidthAlias(const QString &text, int n, int mode, int *end)
{
    return CopyByDisplayWidth(text, n, mode, end);
}

QString CopyTrailingByDisplayWidth(const QString &text, int n, int mode)
{
    // The mode holds two decimal digits: 1 trims and counts columns, 11 counts columns but keeps
    // trailing blanks, 10 keeps blanks and counts characters.
    const bool keepBlanks = (mode / 10) % 10 != 0;
    const bool columns = mode % 10 == 1;
    QStringView view(text);
    if (!keepBlanks)
        view = view.left(trimmedLength(view));
    return rightAligned(view, n, columns);
}

QString CutByDisplayWidth(const QString &text, int n, bool flag)
{
    // The flag only let a zero-width field through to the old fixed buffer;
    // a field of no columns is empty either way.
    Q_UNUSED(flag);
    QStringView view(text);
    return rightAligned(view.left(trimmedLength(view)), n, true);
}

QString MidByDisplayWidth(const QString &text, int start, int count, int mode)
{
    if (start < 0)
        start = 0;
    // Here start and count are UTF-16 indexes, and any negative count means the rest of the text,
    // which QString::mid expects as -1.
    if (mode != 1) {
        if (start >= text.size())
            return QString();
        return text.mid(start, count < 0 ? -1 : count);
    }
    if (GetDisplayWidth(text) < start)
        return QString();
    // Computed in 64 bits because start + count can exceed the range of int.
    const qint64 limit = count < 0 ? std::numeric_limits<qint64>::max() : qint64(start) + count;
    QString out;
    int col = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype units = 1;
        const int w = platform::charDisplayWidthAt(text, i, &units);
        if (col + w > limit)
            break;
        // A character is copied only if it begins at or after start. For "aあb" with start 2 and
        // count 2, あ covers columns 1 and 2 and is dropped, b at column 3 is kept, and the result
        // is "b". The missing column is not padded.
        if (col >= start)
            out.append(QStringView(text).mid(i, units));
        col += w;
        i += units;
    }
    return out;
}

// --- Width and kana conversion ---------------------------------------------

namespace {

// One row serves both directions: ToFullWidth looks up base and mark to get full, ToHalfWidthKana
// looks up full to get base and mark.
struct VoicedKana {
    char16_t full;
    char16_t base;  // half-width base kana
    char16_t mark;  // U+FF9E or U+FF9F
};

// The 25 voiced kana that both width conversions join or split.
constexpr VoicedKana kVoicedKana[] = {
    {u'ガ', u'ｶ', u'ﾞ'}, {u'ギ', u'ｷ', u'ﾞ'}, {u'グ', u'ｸ', u'ﾞ'}, {u'ゲ', u'ｹ', u'ﾞ'},
    {u'ゴ', u'ｺ', u'ﾞ'}, {u'ザ', u'ｻ', u'ﾞ'}, {u'ジ', u'ｼ', u'ﾞ'}, {u'ズ', u'ｽ', u'ﾞ'},
    {u'ゼ', u'ｾ', u'ﾞ'}, {u'ゾ', u'ｿ', u'ﾞ'}, {u'ダ', u'ﾀ', u'ﾞ'}, {u'ヂ', u'ﾁ', u'ﾞ'},
    {u'ヅ', u'ﾂ', u'ﾞ'}, {u'デ', u'ﾃ', u'ﾞ'}, {u'ド', u'ﾄ', u'ﾞ'}, {u'バ', u'ﾊ', u'ﾞ'},
    {u'ビ', u'ﾋ', u'ﾞ'}, {u'ブ', u'ﾌ', u'ﾞ'}, {u'ベ', u'ﾍ', u'ﾞ'}, {u'ボ', u'ﾎ', u'ﾞ'},
    {u'パ', u'ﾊ', u'ﾟ'}, {u'ピ', u'ﾋ', u'ﾟ'}, {u'プ', u'ﾌ', u'ﾟ'}, {u'ペ', u'ﾍ', u'ﾟ'},
    {u'ポ', u'ﾎ', u'ﾟ'},
};

} // namespace

// Pairs must be joined before the mapping, because the table holds half-width bases and marks that
// would no longer match afterwards. A pair not in the table, such as ｳﾞ, reaches mapString as two
// separate units.
QString ToFullWidth(const QString &text)
{
    QString joined;
    joined.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (i + 1 < text.size()) {
            const char16_t next = text[i + 1].unicode();
            const VoicedKana *hit = nullptr;
            for (const VoicedKana &v : kVoicedKana) {
                if (v.base == c && v.mark == next) {
                    hit = &v;
                    break;
                }
            }
            if (hit) {
                joined.append(QChar(hit->full));
                // Skips the sound mark, which the joined kana already contains.
                ++i;
                continue;
            }
        }
        joined.append(QChar(c));
    }
    return platform::mapString(joined, LCMAP_FULLWIDTH);
}

// Mapping comes first so that hiragana is already katakana when the table, which lists katakana
// only, is searched. The loop then splits voiced kana still in their single-unit form; already
// separate marks pass through untouched.
void ToHalfWidthKana(QString &text)
{
    const QString mapped = platform::mapString(text, LCMAP_HALFWIDTH | LCMAP_KATAKANA);
    QString out;
    out.reserve(mapped.size() + 4);
    for (QChar c : mapped) {
        const VoicedKana *hit = nullptr;
        for (const VoicedKana &v : kVoicedKana) {
            if (v.full == c.unicode()) {
                hit = &v;
                break;
            }
        }
        if (hit) {
            out.append(QChar(hit->base));
            out.append(QChar(hit->mark));
        } else {
            out.append(c);
        }
    }
    text = out;
}

// --- Searches --------------------------------------------------------------

qsizetype FindOutsideQuotes(const QString &text, qsizetype start, qsizetype from,
                            const QString &pattern)
{
    if (pattern.isEmpty() || start < 0)
        return -1;
    qsizetype pos = text.indexOf(pattern, qMax<qsizetype>(from, 0));
    while (pos >= 0) {
        // Count the run of quotes that ends with the pattern's quote.
        qsizetype k = pos;
        int run = 0;
        while (k >= start && text[k] == u'"') {
            ++run;
            --k;
        }
        const bool reachedStart = k < start;
        // A run that reaches `start` includes the opening quote, so the parity flips: the empty
        // field `"",` has a run of two and is closed at index 1.
        if ((reachedStart && run % 2 == 0) || (!reachedStart && run % 2 == 1))
            return pos;
        // Moves past the quote and the separator just examined, which assumes a two-unit pattern.
        pos = text.indexOf(pattern, pos + 2);
    }
    return -1;
}

namespace {

// Indexes of the delimiters themselves. An unclosed string or group has close equal to the text
// length, so it hides everything to the end.
struct Span {
    qsizetype open;
    qsizetype close;
};

// Single-quoted strings outside parentheses and top-level parenthesised
// groups. Inside a group quotes only hide parentheses from the matching.
std::vector<Span> sqlSpans(const QString &text)
{
    std::vector<Span> spans;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\'') {
            qsizetype close = text.indexOf(u'\'', i + 1);
            if (close < 0)
                close = n;
            // A doubled quote inside a string simply ends one span and starts the next: 'it''s'
            // gives two adjacent spans that together cover the whole literal.
            spans.push_back({i, close});
            i = close + 1;
        } else if (c == u'(') {
            int depth = 0;
            bool quoted = false;
            qsizetype j = i;
            for (; j < n; ++j) {
                const QChar d = text[j];
                if (d == u'\'')
                    quoted = !quoted;
                else if (!quoted && d == u'(')
                    ++depth;
                else if (!quoted && d == u')' && --depth == 0)
                    break;
            }
            spans.push_back({i, j});
            i = j + 1;
        } else {
            ++i;
        }
    }
    return spans;
}

// Only the start of a match is tested, and strictly between the delimiters, so a match that begins
// on a delimiter counts as outside. After a hidden match the search goes on one unit further.
qsizetype findOutsideSpans(const QString &text, const QString &keyword,
                           const std::vector<Span> &spans)
{
    qsizetype pos = text.indexOf(keyword, 0, Qt::CaseInsensitive);
    while (pos >= 0) {
        bool inside = false;
        for (const Span &s : spans) {
            if (pos > s.open && pos < s.close) {
                inside = true;
                break;
            }
        }
        if (!inside)
            return pos;
        pos = text.indexOf(keyword, pos + 1, Qt::CaseInsensitive);
    }
    return -1;
}

} // namespace

// In "select a from (select b from t order by b) x order by a" the inner "order by " lies within
// the group's span, so the outer one is returned. The keyword is matched as a plain substring,
// without a word-boundary check.
qsizetype FindSqlKeyword(const QString &text, const QString &keyword)
{
    if (keyword.isEmpty())
        return -1;
    // Authors write keywords in any case ("Where"), not only as written or
    // in capitals.
    return findOutsideSpans(text, keyword, sqlSpans(text));
}

qsizetype FindOrderOrGroupBy(const QString &text)
{
    // The literal has single spaces and a trailing one, so a clause with a line break or two
    // spaces between its words is not found.
    const qsizetype order = FindSqlKeyword(text, QStringLiteral("order by "));
    const qsizetype group = FindSqlKeyword(text, QStringLiteral("group by "));
    if (order < 0)
        return group;
    if (group < 0)
        return order;
    return qMin(order, group);
}

qsizetype FindSqlClauseStart(const QString &text)
{
    // The pattern starts with a space, so the index returned is that of the space before "where",
    // whereas the fallback points at the first letter of its keyword. A "where" wins even if an
    // "order by" stands earlier.
    const qsizetype where = FindSqlKeyword(text, QStringLiteral(" where "));
    return where >= 0 ? where : FindOrderOrGroupBy(text);
}

// --- URL query encoding and paths ------------------------------------------

QString PercentEncodeChar(char32_t character)
{
    // These values are not Unicode characters and have no valid UTF-8 form, so the replacement
    // character is encoded instead.
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        character = 0xFFFD;
    const QByteArray bytes = QString::fromUcs4(&character, 1).toUtf8();
    QString out;
    // The cast matters where char is signed: byte E3 would otherwise widen to FFFFFFE3 and print
    // eight digits. あ (U+3042) gives "%E3%81%82".
    for (char b : bytes)
        out += QString::asprintf("%%%02X", unsigned(static_cast<unsigned char>(b)));
    return out;
}

// ASCII includes "%", so a value that is already encoded comes back unchanged and is not encoded
// twice.
QString PercentEncodeText(const QString &text)
{
    if (IsAsciiText(text))
        return text;
    // Only ASCII goes into a URL as it is: half-width katakana and the other
    // non-ASCII half-width characters are encoded like the rest.
    QString out;
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 128) {
            out.append(c);
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // The pair must be combined before encoding; taken singly, each half would turn into
            // U+FFFD.
            out += PercentEncodeChar(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            out += PercentEncodeChar(c.unicode());
        }
    }
    return out;
}

// Treats everything after the first "=" as one value, including later "&" and "=" characters,
// which are ASCII and stay as they are: "p?q=あ&r=1" becomes "p?q=%E3%81%82&r=1".
QString EncodeUrlQueryValue(const QString &url)
{
    const qsizetype question = url.indexOf(u'?');
    if (question < 0)
        return url;
    const qsizetype equals = url.indexOf(u'=', question + 1);
    if (equals < 0)
        return url;
    return url.left(equals + 1) + PercentEncodeText(url.mid(equals + 1));
}

int IsInvalidPathText(const QString &path)
{
    // Also guarantees that path[1] and path[2] exist for the drive test below. As a result even a
    // two-character local path such as "/a" is refused.
    if (path.size() < 3)
        return 1;
    enum class Kind { Url, Network, Drive, Local } kind;
    qsizetype prefix = 0;
    if (path.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)) {
        kind = Kind::Url;
        prefix = 5;
    } else if (path.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)) {
        kind = Kind::Url;
        prefix = 6;
    } else if (path.startsWith(QLatin1String("\\\\"))) {
        kind = Kind::Network;
        prefix = 2;
    } else if (path[1] == u':' && path[2] == u'\\') {
        kind = Kind::Drive;
        prefix = 3;
    } else if (path.startsWith(u'/')) {
        // An absolute path of this platform.
        kind = Kind::Local;
        prefix = 1;
    } else {
        return 1;
    }
    // The prefix is left out of the scan because it may hold characters refused in the remainder,
    // such as the colon of a drive. A bare "C:\" leaves nothing to scan and is accepted.
    const QStringView rest = QStringView(path).mid(prefix);
    for (QChar c : rest) {
        if (c == u'*' || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            return 1;
        switch (kind) {
        case Kind::Url:
            if (c == u'\\')
                return 1;
            break;
        case Kind::Network:
        case Kind::Drive:
            if (c == u'/' || c == u':' || c == u'?')
                return 1;
            break;
        case Kind::Local:
            if (c == u':' || c == u'?')
                return 1;
            break;
        }
    }
    return 0;
}

// --- Sorting ---------------------------------------------------------------

void SortWithCompanion(std::span<int> keys, std::span<int> companions)
{
    // Stops at the shorter span, so no index leaves either one; elements beyond that length stay
    // where they are.
    const size_t n = qMin(keys.size(), companions.size());
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            // Keys {3, 1, 2} become {1, 3, 2} and then {1, 2, 3}, with the companions following
            // each exchange. Entries with equal keys may still change their relative order when a
            // smaller key is swapped past them.
            if (keys[j] < keys[i]) {
                std::swap(keys[i], keys[j]);
                std::swap(companions[i], companions[j]);
            }
        }
    }
}

void SortTexts(std::span<QString> texts)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            if (QStringView(texts[j]).compare(texts[i], Qt::CaseSensitive) < 0)
                std::swap(texts[i], texts[j]);
        }
    }
}

int CompareRowsByKeys(std::span<const int> kinds, std::span<const int> descending,
                      const DataRow &a, const DataRow &b)
{
    for (size_t i = 0; i < kinds.size(); ++i) {
        // A row with too few fields is compared as if the missing field were an empty text. The
        // reference keeps the temporary alive until the end of the iteration.
        const QString &fa = qsizetype(i) < a.second.size() ? a.second[i] : QString();
        const QString &fb = qsizetype(i) < b.second.size() ? b.second[i] : QString();
        int cmp = 0;
        if (kinds[i] == 0) {
            const int c = QStringView(fa).compare(fb, Qt::CaseSensitive);
            cmp = c < 0 ? -1 : (c > 0 ? 1 : 0);
        } else if (kinds[i] == 1) {
            const double va = platform::parseLeadingDouble(fa);
            const double vb = platform::parseLeadingDouble(fb);
            cmp = va < vb ? -1 : (va > vb ? 1 : 0);
        } else {
            continue;
        }
        if (cmp != 0) {
            // Keys beyond the end of `descending` sort ascending, so that span may be shorter than
            // `kinds` or empty.
            const bool down = i < descending.size() && descending[i] != 0;
            return down ? -cmp : cmp;
        }
    }
    return 0;
}

// Rows that compare equal may be exchanged, so their original order is not kept; a caller that
// needs it must add a further key.
void SortRowsByKeys(std::span<const int> kinds, std::span<const int> descending,
                    QList<DataRow> &rows)
{
    if (rows.size() < 2)
        return;
    auto less = [&](const DataRow &a, const DataRow &b) {
        return CompareRowsByKeys(kinds, descending, a, b) < 0;
    };
    // Pending ranges wait on a fixed stack; the larger part of every split is
    // pushed and the smaller one sorted next, so 64 entries always suffice.
    struct Range {
        // Both bounds are inclusive; a range with hi at or below lo needs no sorting.
        qsizetype lo;
        qsizetype hi;
    };
    Range stack[64];
    int top = 0;
    stack[top++] = {0, rows.size() - 1};
    while (top > 0) {
        Range r = stack[--top];
        while (r.lo < r.hi) {
            if (r.hi - r.lo == 1) {
                if (less(rows[r.hi], rows[r.lo]))
                    SwapArrayItems(rows, r.lo, r.hi);
                break;
            }
            // Must be a copy: the exchanges below can move the row at the middle position, and a
            // reference would then follow a different pivot.
            const DataRow pivot = rows[r.lo + (r.hi - r.lo) / 2];
            qsizetype i = r.lo;
            qsizetype j = r.hi;
            while (i <= j) {
                // Has no bounds check of its own. The pivot's row, and after that the rows already
                // exchanged, stop both scans because the comparison is strict and an equal row is
                // never "less".
                while (less(rows[i], pivot))
                    ++i;
                while (less(pivot, rows[j]))
                    --j;
                // Stepping on even when i equals j ends the loop; a single row left between j and
                // i equals the pivot and is already in place.
                if (i <= j) {
                    if (i != j)
                        SwapArrayItems(rows, i, j);
                    ++i;
                    --j;
                }
            }
            // Now [r.lo, j] <= pivot <= [i, r.hi].
            Range left{r.lo, j};
            Range right{i, r.hi};
            // Despite the names, `left` is afterwards the smaller part, whichever side it came
            // from. It is at most about half the current range, so the number of waiting entries
            // grows with the logarithm of the row count.
            if (left.hi - left.lo > right.hi - right.lo)
                std::swap(left, right);
            if (right.lo < right.hi)
                stack[top++] = right;
            r = left;
        }
    }
}

// --- Dates and platform chores ---------------------------------------------

namespace {

[[noreturn]] void invalidDate(const char *why)
{
    throw std::invalid_argument(std::string("ParseDateText: ") + why);
}

// The number at `from` as wcstol reads it (blanks, a sign, digits); `digits`
// gets the count of digits. A text without digits is invalid.
qint64 numberAt(const QString &text, qsizetype from, int *digits)
{
    qsizetype i = from;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    int count = 0;
    while (i < text.size() && isDigit(text[i])) {
        // Stops accumulating once the value has ten digits, so a long run of digits cannot
        // overflow, while the digit count keeps growing.
        if (value < 1000000000)
            value = value * 10 + (text[i].unicode() - u'0');
        ++count;
        ++i;
    }
    if (count == 0)
        invalidDate("no number");
    if (digits)
        *digits = count;
    return negative ? -value : value;
}

} // namespace

// Failure shows in two ways: a text that resembles none of the forms returns a null date with form
// 0, while one with the right separators but bad parts throws. Callers have to handle both.
ParsedDate ParseDateText(const QString &text)
{
    ParsedDate result;
    if (text.isEmpty() || text.size() > 100)
        return result;

    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
    int yearDigits = 0;
    const qsizetype nen = text.indexOf(u'年');
    const qsizetype tsuki = text.indexOf(u'月');
    if (nen >= 0 && tsuki >= 0) {
        if (text.indexOf(u'日') < 0)
            invalidDate("no day");
        year = numberAt(text, 0, &yearDigits);
        month = numberAt(text, nen + 1, nullptr);
        day = numberAt(text, tsuki + 1, nullptr);
        // Chosen by the digits written, not by the value, so leading zeros count: "0024" is a
        // four-digit year even though its value is later expanded to 2024.
        result.form = yearDigits >= 3 ? 23 : 22;
    } else if (text.contains(u'/')) {
        const qsizetype first = text.indexOf(u'/');
        const qsizetype second = text.indexOf(u'/', first + 1);
        if (second < 0)
            invalidDate("no day");
        year = numberAt(text, 0, &yearDigits);
        month = numberAt(text, first + 1, nullptr);
        day = numberAt(text, second + 1, nullptr);
        result.form = yearDigits >= 3 ? 13 : 12;
    } else {
        for (QChar c : text) {
            if (!isDigit(c))
                return result;
        }
        const auto digitsAt = [&](qsizetype from, qsizetype count) {
            return qint64(QStringView(text).mid(from, count).toInt());
        };
        // ymmdd, yymmdd or yyyymmdd: the year takes what the month and day leave.
        const qsizetype n = text.size();
        if (n != 5 && n != 6 && n != 8)
            return result;
        // For "40131" y is 1, giving year 4, month 01 and day 31, that is 31 January 2004 with
        // form 1.
        const qsizetype y = n - 4;
        year = digitsAt(0, y);
        month = digitsAt(y, 2);
        day = digitsAt(y + 2, 2);
        result.form = n == 5 ? 1 : (n == 6 ? 2 : 3);
    }

    // 80 becomes 2080 and 81 becomes 1981. This has to run before the 1900 check, which would
    // refuse every short year.
    if (year >= 0 && year < 100)
        year += year <= 80 ? 2000 : 1900;
    if (year < 1900)
        invalidDate("year before 1900");
    if (month < 1 || month > 12)
        invalidDate("month outside 1-12");
    if (day < 1 || day > 31)
        invalidDate("day outside 1-31");
    // Any year QDate holds; the day may roll over into the next month.
    const QDate first(int(qMin<qint64>(year, 999999)), int(month), 1);
    if (!first.isValid())
        invalidDate("year out of range");
    // Counting from the first of the month does the rollover: 2024/2/31 is 1 February plus 30
    // days, which is 2 March.
    result.date = first.addDays(day - 1);
    return result;
}

QString GetProductVersionText()
{
    const QString version = platform::productVersionText();
    // An overlong version is dropped as a whole rather than cut to a misleading prefix.
    return version.size() <= 99 ? version : QString();
}

int DeleteToRecycleBin(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo::exists follows symbolic links, so a link whose target is gone is reported as
    // missing.
    if (path.isEmpty() || !info.exists() || !info.isWritable())
        return 1;
    return platform::moveToTrash(path) ? 0 : -1;
}
