#include "engine/data/csvsplit.h"

#include <QStringView>

namespace {

using csvsplit::IsBlank;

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

void makeField(QString &slot, QStringView segment, const SplitRules &r)
{
    QStringView whole = r.keepBlanks ? segment : trimmedEnd(segment);
    if (!whole.isEmpty() && whole.front() == u'"' && whole.back() == u'"') {
        // A lone quote counts as quoted and gives an empty field.
        const QStringView inner = whole.size() >= 2 ? whole.sliced(1, whole.size() - 2)
                                                    : QStringView();
        bool backslash = false;
        bool quotes = false;
        if (r.escapes) {
            for (const QChar c : inner) {
                backslash = backslash || c == u'\\';
                quotes = quotes || c == u'"';
            }
            quotes = quotes && r.doubledQuotes;
        }
        if (!backslash && !quotes) {
            assignField(slot, inner);
        } else {
            if (!slot.isDetached())
                slot = QString(inner.size(), Qt::Uninitialized);
            // One pass does what replacing "\n", then "\t", then "" would do:
            // no replacement can make a sequence for a later one.
            slot.resize(inner.size());
            QChar *out = slot.data();
            qsizetype o = 0;
            const qsizetype n = inner.size();
            for (qsizetype i = 0; i < n; ++i) {
                const QChar c = inner[i];
                const QChar next = i + 1 < n ? inner[i + 1] : QChar();
                if (backslash && c == u'\\' && next == u'n') {
                    out[o++] = u'\n';
                    ++i;
                } else if (backslash && c == u'\\' && next == u't' && r.separator == u'\t') {
                    out[o++] = u'\t';
                    ++i;
                } else if (quotes && c == u'"' && next == u'"') {
                    out[o++] = c;
                    ++i;
                } else {
                    out[o++] = c;
                }
            }
            slot.truncate(o);
        }
        slot.truncate(cutLength(slot, r.quotedLimit));
        return;
    }
    // An unquoted field is cut first, then trimmed: blanks brought to the end
    // by the cut go too.
    QStringView cut = segment.first(cutLength(segment, r.unquotedLimit));
    if (!r.keepBlanks)
        cut = trimmedEnd(cut);
    assignField(slot, cut);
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

int splitCore(QStringList &fields, int capacity, QString &line, const SplitRules &r)
{
    if (r.keepBlanks) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == u'\r' || line[i] == u'\n') {
                line.truncate(i);
                break;
            }
        }
    } else {
        line.truncate(trimmedEnd(line).size());
    }
    if (line.isEmpty() || capacity <= 0) {
        fields.clear();
        return 0;
    }

    // Fields are written over the slots of the previous record, which keeps
    // their storage: a data file of many lines allocates little per line.
    qsizetype count = 0;
    const auto store = [&](QStringView segment) {
        if (count == fields.size())
            fields.append(QString());
        makeField(fields[count], segment, r);
        ++count;
    };
    const QStringView text(line);
    const bool skipDoubled = r.doubledQuotes && r.separator == u',';
    const qsizetype n = text.size();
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
            // Fields are short: a plain loop beats a library search here.
            qsizetype pos = start;
            while (pos < n && text[pos] != r.separator)
                ++pos;
            if (pos == n)
                break;
            end = pos;
            next = pos + 1;
        }
        store(text.sliced(start, end - start));
        start = next;
    }
    if (count < capacity) {
        const QStringView rest = start < n ? text.sliced(start) : QStringView();
        if (!rest.isEmpty() || r.finalEmptyField)
            store(rest);
    }
    fields.resize(count);
    return int(count);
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
    SplitRules r;
    r.separator = tabSeparated ? u'\t' : u',';
    r.doubledQuotes = doubledQuotes;
    r.keepBlanks = keepBlanks;
    r.unquotedLimit = csvsplit::kMaxFieldLength;
    r.quotedLimit = csvsplit::kMaxFieldLength;
    return splitCore(fields, capacity, line, r);
}

bool EndsInsideQuotedField(QStringView line, bool tabSeparated, bool doubledQuotes)
{
    // Without a quote no field opens one: nearly every line of a data file.
    if (!line.contains(u'"'))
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
