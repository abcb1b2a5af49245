#include "engine/data/csvsplit.h"

#include <QStringView>

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using csvsplit::IsBlank;

// Whether the text holds `unit`, eight units a compare.
bool holdsUnit(QStringView text, char16_t unit)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(unit));
    for (; i + 8 <= n; i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(eight, wanted)))
            return true;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == unit)
            return true;
    }
    return false;
}

struct SplitRules {
    QChar separator = u',';
    bool doubledQuotes = false;  // closing search skips "" and "" becomes one quote
    bool keepBlanks = false;
    bool escapes = true;         // "\n", "\t" and "" processing inside quotes
    bool finalEmptyField = true; // an empty rest after the last separator is a field
    int unquotedLimit = 0;       // characters kept of an unquoted field; 0 = all
    int quotedLimit = 0;         // characters kept of an unquoted-out quoted field; 0 = all
};

QStringView trimmedEnd(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && IsBlank(text[n - 1]))
        --n;
    return text.first(n);
}

// A cut must not leave half of a surrogate pair behind.
qsizetype cutLength(QStringView text, int limit)
{
    if (limit <= 0 || text.size() <= limit)
        return text.size();
    qsizetype n = limit;
    if (text[n - 1].isHighSurrogate())
        --n;
    return n;
}

// Writes the field into `slot`, reusing its storage when it holds any.
// Writes `text` into a field slot. A slot still held elsewhere (the engine
// keeps every value it was fed) gets a fresh string of exactly that size:
// writing into it would first copy the old value into a block grown for
// appending, twice the memory for every value a run keeps.
void assignField(QString &slot, QStringView text)
{
    if (slot.isDetached() && slot.capacity() >= text.size())
        slot.setUnicode(text.data(), text.size());
    else
        slot = text.toString();
}

// What a segment holds as a field. `text` is the field as it stands in the
// segment, cut to its limit; when `escapes` is set it is rather the inner
// part of a quoted field whose "\n", "\t" or "" must first be replaced.
struct FieldShape {
    QStringView text;
    bool escapes = false;
    bool backslash = false;
    bool quotes = false;
};

FieldShape shapeOf(QStringView segment, const SplitRules &r)
{
    FieldShape shape;
    QStringView whole = r.keepBlanks ? segment : trimmedEnd(segment);
    if (!whole.isEmpty() && whole.front() == u'"' && whole.back() == u'"') {
        // A lone quote counts as quoted and gives an empty field.
        const QStringView inner = whole.size() >= 2 ? whole.sliced(1, whole.size() - 2)
                                                    : QStringView();
        if (r.escapes) {
            for (const QChar c : inner) {
                shape.backslash = shape.backslash || c == u'\\';
                shape.quotes = shape.quotes || c == u'"';
            }
            shape.quotes = shape.quotes && r.doubledQuotes;
        }
        shape.escapes = shape.backslash || shape.quotes;
        shape.text = shape.escapes ? inner : inner.first(cutLength(inner, r.quotedLimit));
        return shape;
    }
    // An unquoted field is cut first, then trimmed: blanks brought to the end
    // by the cut go too.
    QStringView cut = segment.first(cutLength(segment, r.unquotedLimit));
    if (!r.keepBlanks)
        cut = trimmedEnd(cut);
    shape.text = cut;
    return shape;
}

// Writes the field of a shape with escapes to `out` (room for its inner
// part) and returns its length, cut to the limit of a quoted field. One pass
// does what replacing "\n", then "\t", then "" would do: no replacement can
// make a sequence for a later one.
qsizetype unescape(const FieldShape &shape, const SplitRules &r, char16_t *out)
{
    const QStringView inner = shape.text;
    qsizetype o = 0;
    const qsizetype n = inner.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = inner[i];
        const QChar next = i + 1 < n ? inner[i + 1] : QChar();
        if (shape.backslash && c == u'\\' && next == u'n') {
            out[o++] = u'\n';
            ++i;
        } else if (shape.backslash && c == u'\\' && next == u't' && r.separator == u'\t') {
            out[o++] = u'\t';
            ++i;
        } else if (shape.quotes && c == u'"' && next == u'"') {
            out[o++] = c.unicode();
            ++i;
        } else {
            out[o++] = c.unicode();
        }
    }
    return cutLength(QStringView(out, o), r.quotedLimit);
}

void makeField(QString &slot, QStringView segment, const SplitRules &r)
{
    const FieldShape shape = shapeOf(segment, r);
    if (!shape.escapes) {
        assignField(slot, shape.text);
        return;
    }
    if (!slot.isDetached())
        slot = QString(shape.text.size(), Qt::Uninitialized);
    slot.resize(shape.text.size());
    slot.truncate(unescape(shape, r, reinterpret_cast<char16_t *>(slot.data())));
}

// Index of the quote that closes the quoted field opening at `start`: the
// first quote followed by the separator. With `skipDoubled` a quote closes
// only when it ends a run of quotes of odd length, a run reaching back to the
// opening quote counting that one too (so "" inside stays text). -1 if none.
qsizetype findClosingQuote(QStringView text, qsizetype start, QChar separator,
                           bool skipDoubled)
{
    const qsizetype n = text.size();
    qsizetype i = start + 1;
    while (i < n) {
        qsizetype q = i;
        while (q < n && text[q] != u'"')
            ++q;
        if (q == n)
            return -1;
        qsizetype e = q + 1;
        if (skipDoubled) {
            while (e < n && text[e] == u'"')
                ++e;
        }
        if (e < n && text[e] == separator) {
            if (!skipDoubled)
                return e - 1;
            const qsizetype run = (e - q) + (q == start + 1 ? 1 : 0);
            if ((q == start + 1) == (run % 2 == 0))
                return e - 1;
        }
        i = e;
    }
    return -1;
}

// The line as it is split: up to its first CR or LF with `keepBlanks`, else
// without trailing blanks.
QStringView preparedLine(QStringView line, bool keepBlanks)
{
    if (!keepBlanks)
        return trimmedEnd(line);
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\r' || line[i] == u'\n')
            return line.first(i);
    }
    return line;
}

// The separators among the first units of the text, a bit each (bit k for
// unit k), sixteen units a compare, as far as whole sixteens reach within 64
// units (`covered`): a data line's fields are then found from the bits, not
// unit by unit (the units after are read one by one).
constexpr qsizetype kSeparatorBits = 64;

std::uint64_t separatorBits(QStringView text, char16_t separator, qsizetype &covered)
{
    std::uint64_t bits = 0;
    covered = 0;
#if defined(__SSE2__)
    const auto *p = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype n = std::min(text.size(), kSeparatorBits);
    const __m128i wanted = _mm_set1_epi16(short(separator));
    for (; covered + 16 <= n; covered += 16) {
        const auto *at = reinterpret_cast<const __m128i *>(p + covered);
        const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(at), wanted);
        const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(at + 1), wanted);
        // A byte a unit, then a bit a byte.
        const auto sixteen = unsigned(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
        bits |= std::uint64_t(sixteen) << covered;
    }
#else
    Q_UNUSED(text);
    Q_UNUSED(separator);
#endif
    return bits;
}

// Hands each field's segment of the prepared `text` to `store`, at most
// `capacity` of them; answers how many.
template <typename Store>
int splitSegments(int capacity, QStringView text, const SplitRules &r, Store &&store)
{
    if (text.isEmpty() || capacity <= 0)
        return 0;

    int count = 0;
    const bool skipDoubled = r.doubledQuotes && r.separator == u',';
    const qsizetype n = text.size();
    qsizetype covered = 0;
    const std::uint64_t separators = separatorBits(text, r.separator.unicode(), covered);
    qsizetype start = 0;
    while (count < capacity) {
        qsizetype end = -1;
        qsizetype next = -1;
        if (start < n && text[start] == u'"') {
            const qsizetype pos = findClosingQuote(text, start, r.separator, skipDoubled);
            if (pos < 0)
                break;
            end = pos + 1;  // the closing quote belongs to the segment
            next = pos + 2;
        } else {
            // Fields are short: a plain loop beats a library search here,
            // where the bits do not tell.
            qsizetype pos = start;
            if (start < covered) {
                const std::uint64_t after = separators >> start;
                pos = after ? start + qsizetype(__builtin_ctzll(after)) : covered;
            }
            while (pos < n && text[pos] != r.separator)
                ++pos;
            if (pos == n)
                break;
            end = pos;
            next = pos + 1;
        }
        store(count++, text.sliced(start, end - start));
        start = next;
    }
    if (count < capacity) {
        const QStringView rest = start < n ? text.sliced(start) : QStringView();
        if (!rest.isEmpty() || r.finalEmptyField)
            store(count++, rest);
    }
    return count;
}

int splitCore(QStringList &fields, int capacity, QString &line, const SplitRules &r)
{
    // Fields are written over the slots of the previous record, which keeps
    // their storage: a data file of many lines allocates little per line.
    line.truncate(preparedLine(line, r.keepBlanks).size());
    const int count = splitSegments(capacity, line, r, [&](int i, QStringView segment) {
        if (i == fields.size())
            fields.append(QString());
        makeField(fields[i], segment, r);
    });
    fields.resize(count);
    return count;
}

SplitRules dataLineRules(bool tabSeparated, bool doubledQuotes, bool keepBlanks)
{
    SplitRules r;
    r.separator = tabSeparated ? u'\t' : u',';
    r.doubledQuotes = doubledQuotes;
    r.keepBlanks = keepBlanks;
    r.unquotedLimit = csvsplit::kMaxFieldLength;
    r.quotedLimit = csvsplit::kMaxFieldLength;
    return r;
}

} // namespace

int SplitCsvLine(QStringList &fields, int capacity, QString &line, bool tabSeparated,
                 bool doubledQuotes, bool keepBlanks)
{
    SplitRules r;
    r.separator = tabSeparated ? u'\t' : u',';
    r.doubledQuotes = doubledQuotes;
    r.keepBlanks = keepBlanks;
    r.unquotedLimit = csvsplit::kMaxFieldLength;
    return splitCore(fields, capacity, line, r);
}

int SplitDataLineWith(QStringList &fields, int capacity, QString &line, bool tabSeparated,
                      bool doubledQuotes, bool keepBlanks)
{
    return splitCore(fields, capacity, line,
                     dataLineRules(tabSeparated, doubledQuotes, keepBlanks));
}

int SplitDataLineViews(std::vector<QStringView> &fields, int capacity, QStringView line,
                       QString &unescaped, bool tabSeparated, bool doubledQuotes,
                       bool keepBlanks)
{
    const SplitRules r = dataLineRules(tabSeparated, doubledQuotes, keepBlanks);
    char16_t *scratch = nullptr;  // where the next unescaped field goes
    fields.clear();
    splitSegments(capacity, preparedLine(line, keepBlanks), r, [&](int, QStringView segment) __attribute__((always_inline)) {
        // The commonest field, unquoted and not ending in a blank, is the
        // field as it stands (shapeOf would find the same).
        if (segment.isEmpty()
            || (segment.size() <= r.unquotedLimit && segment.front() != u'"'
                && !IsBlank(segment.back()))) {
            fields.push_back(segment);
            return;
        }
        const FieldShape shape = shapeOf(segment, r);
        if (!shape.escapes) {
            fields.push_back(shape.text);
            return;
        }
        if (!scratch) {
            // Made once a line, as large as the line, before any view into
            // it: no field written later moves one written before.
            if (unescaped.size() < line.size())
                unescaped.resize(line.size());
            scratch = reinterpret_cast<char16_t *>(unescaped.data());
        }
        const qsizetype length = unescape(shape, r, scratch);
        fields.push_back(QStringView(scratch, length));
        scratch += length;
    });
    return int(fields.size());
}

void AssignFieldTexts(QStringList &fields, const std::vector<QStringView> &views)
{
    const qsizetype count = qsizetype(views.size());
    if (fields.size() > count)
        fields.resize(count);
    for (qsizetype i = 0; i < count; ++i) {
        if (i == fields.size())
            fields.append(QString());
        assignField(fields[i], views[size_t(i)]);
    }
}

bool EndsInsideQuotedField(QStringView line, bool tabSeparated, bool doubledQuotes)
{
    // Without a quote no field opens one: nearly every line of a data file.
    if (!holdsUnit(line, u'"'))
        return false;
    const QChar separator = tabSeparated ? u'\t' : u',';
    const bool skipDoubled = doubledQuotes && !tabSeparated;
    // The fields are walked as splitCore walks them, up to the last one.
    const qsizetype n = line.size();
    qsizetype start = 0;
    for (;;) {
        if (start < n && line[start] == u'"') {
            const qsizetype pos = findClosingQuote(line, start, separator, skipDoubled);
            if (pos < 0)
                break;
            start = pos + 2;
        } else {
            const qsizetype pos = line.indexOf(separator, start);
            if (pos < 0)
                return false;
            start = pos + 1;
        }
    }
    // The last field opens with a quote; it is closed when it ends with
    // another one. A lone quote at the end of a line opens a field: a writer
    // writes an empty field as two quotes.
    const QStringView last = trimmedEnd(line.sliced(start));
    return last.size() == 1 || last.back() != u'"';
}

int SplitCsvFields(QStringList &fields, int capacity, const QString &line, int maxLength)
{
    SplitRules r;
    r.escapes = false;
    r.finalEmptyField = false;
    r.unquotedLimit = maxLength;
    r.quotedLimit = maxLength;
    QString copy = line;
    return splitCore(fields, capacity, copy, r);
}

bool TabSeparatedAfter(QStringView firstField, bool tabSeparated)
{
    if (!firstField.startsWith(u"[@Sepalater", Qt::CaseInsensitive))
        return tabSeparated;
    if (firstField.contains(u"Comma"))
        return false;
    if (firstField.contains(u"Tab"))
        return true;
    return tabSeparated;
}
