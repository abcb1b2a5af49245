/*
 * Matches headings to the columns they start over by comparing running cell positions. The setters
 * bring their input to one form, limited counts plus width vectors of exactly that length, and
 * Rows() relies on those lengths when it indexes the vectors.
 */
#include "ui/table/columntitles.h"

#include <algorithm>

namespace columntitles {

namespace {

std::vector<int> firstOf(const std::vector<int> &values, int count)
{
    // A short list is padded with zero widths and a long one cut, so the result has exactly
    // `count` entries.
    std::vector<int> kept(values.begin(), values.begin() + std::min<size_t>(values.size(), size_t(count)));
    kept.resize(size_t(count), 0);
    return kept;
}

QString leftTrimmed(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    return text.mid(start);
}

} // namespace

QString ColumnTitleList::Listed(const QString &text)
{
    // The codes go first, so blanks behind a leading code are trimmed too: "\n  Name" is listed as
    // "Name".
    QString listed = text;
    listed.remove(QStringLiteral("\\n"));
    return leftTrimmed(listed);
}

void ColumnTitleList::SetColumns(int rows, int headings, const std::vector<int> &widths,
                                 const std::vector<int> &headingWidths, const QStringList &texts)
{
    m_rows = std::clamp(rows, 0, kMaxColumns);
    m_headings = std::clamp(headings, 0, kMaxColumns);
    m_widths = firstOf(widths, m_rows);
    m_headingWidths = firstOf(headingWidths, m_headings);
    m_texts.clear();
    for (int i = 0; i < m_headings; ++i)
        m_texts << Listed(texts.value(i));
}

void ColumnTitleList::SetColumnsFromList(int count, const std::vector<int> &widths,
                                         const QStringList &texts)
{
    // With the same widths on both sides, heading n starts exactly at column n, so Rows() gives
    // each column its own text.
    SetColumns(count, count, widths, widths, texts);
}

void ColumnTitleList::SetColumnsFromData(const QStringList &texts)
{
    const int count = std::min(int(texts.size()), kMaxColumns);
    m_rows = m_headings = count;
    // Equal dummy widths make the headings line up with the columns one to one.
    m_widths.assign(size_t(count), 1);
    m_headingWidths = m_widths;
    m_texts.clear();
    for (int i = 0; i < count; ++i)
        m_texts << leftTrimmed(texts[i]);
}

std::vector<Row> ColumnTitleList::Rows() const
{
    std::vector<Row> rows;
    if (m_rows <= 0)
        return rows;
    rows.push_back({QStringLiteral("1"), m_headings > 0 ? m_texts.value(0) : QString()});
    // The heading `next` starts at cell `at`; each row looks on from where
    // the row before stopped.
    int next = 1;
    // Each column or heading takes its width plus one cell. Detail widths 5,5,5 under heading
    // widths 11,5: the second heading starts at 12, column 2 at 6 and column 3 at 12, so column 2
    // stays blank and column 3 gets the second heading.
    long long at = m_headings > 0 ? m_headingWidths[0] + 1LL : 0;
    long long start = 0;
    for (int a = 1; a < m_rows; ++a) {
        start += m_widths[size_t(a - 1)] + 1LL;
        // Headings that start before this column, inside an earlier one, are passed over and never
        // listed.
        while (next < m_headings && at < start) {
            at += m_headingWidths[size_t(next)] + 1LL;
            ++next;
        }
        Row row{QString::number(a + 1), QString()};
        if (next < m_headings && at == start) {
            row.heading = m_texts.value(next);
            at += m_headingWidths[size_t(next)] + 1LL;
            ++next;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace columntitles
