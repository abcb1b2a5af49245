#include "engine/data/csvsplit.h"

#include "engine/model/texthelpers.h"

#include <QStringView>

namespace csvsplit {

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 13 || u == u' ' || u == 0x3000;
}

} // namespace csvsplit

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

QString makeField(QStringView segment, const SplitRules &r)
{
    QStringView whole = r.keepBlanks ? segment : trimmedEnd(segment);
    if (!whole.isEmpty() && whole.front() == u'"' && whole.back() == u'"') {
        // A lone quote counts as quoted and gives an empty field.
        QString value = whole.size() >= 2 ? whole.sliced(1, whole.size() - 2).toString()
                                          : QString();
        if (r.escapes) {
            if (value.contains(u'\\')) {
                value.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                if (r.separator == u'\t')
                    value.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
            }
            if (r.doubledQuotes && value.contains(u'"'))
                value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        }
        value.truncate(cutLength(value, r.quotedLimit));
        return value;
    }
    // An unquoted field is cut first, then trimmed: blanks brought to the end
    // by the cut go too.
    QStringView cut = segment.first(cutLength(segment, r.unquotedLimit));
    return (r.keepBlanks ? cut : trimmedEnd(cut)).toString();
}

int splitCore(QStringList &fields, int capacity, QString &line, const SplitRules &r)
{
    fields.clear();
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
    if (line.isEmpty() || capacity <= 0)
        return 0;

    const QStringView text(line);
    const char16_t closingPair[2] = {u'"', r.separator.unicode()};
    const QStringView closing(closingPair, 2);
    const QString closingText = closing.toString();
    const bool skipDoubled = r.doubledQuotes && r.separator == u',';
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (fields.size() < capacity) {
        qsizetype end = -1;
        qsizetype next = -1;
        if (start < n && text[start] == u'"') {
            const qsizetype pos = skipDoubled
                                      ? FindOutsideQuotes(line, start, start + 1, closingText)
                                      : text.indexOf(closing, start + 1);
            if (pos < 0)
                break;
            end = pos + 1;  // the closing quote belongs to the segment
            next = pos + 2;
        } else {
            const qsizetype pos = text.indexOf(r.separator, start);
            if (pos < 0)
                break;
            end = pos;
            next = pos + 1;
        }
        fields.append(makeField(text.sliced(start, end - start), r));
        start = next;
    }
    if (fields.size() < capacity) {
        const QStringView rest = start < n ? text.sliced(start) : QStringView();
        if (!rest.isEmpty() || r.finalEmptyField)
            fields.append(makeField(rest, r));
    }
    return int(fields.size());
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
