#pragma once
// What the column-title reference window lists: one row per column with its
// number and the heading that starts over it, so that the user sees which
// number to give in a column reference such as "@T@(3)". Plain logic of the
// window CTableColmAsign (columnreference.h).

#include <QString>
#include <QStringList>

#include <vector>

namespace columntitles {

// Columns and headings past this many are not listed.
constexpr int kMaxColumns = 70;

struct Row {
    QString number;    // "1", "2", ...
    QString heading;   // empty where no heading starts over the column
};

class ColumnTitleList {
public:
    // A table: `rows` detail columns of `widths` (in cells) under `headings`
    // title columns of `headingWidths`, with their texts.
    void SetColumns(int rows, int headings, const std::vector<int> &widths,
                    const std::vector<int> &headingWidths, const QStringList &texts);
    // A grid or cross table: each column shows its own text.
    void SetColumnsFromList(int count, const std::vector<int> &widths, const QStringList &texts);
    // No table: the data set's column texts, one per row.
    void SetColumnsFromData(const QStringList &texts);

    // The rows as the window lists them.
    std::vector<Row> Rows() const;
    int RowCount() const { return m_rows; }

    // A text as listed: without the line-break codes "\n" and leading blanks.
    static QString Listed(const QString &text);

private:
    int m_rows = 0;
    int m_headings = 0;
    std::vector<int> m_widths;
    std::vector<int> m_headingWidths;
    QStringList m_texts;
};

} // namespace columntitles
