#pragma once
// Cutting one line of CSV or TSV text into the fields of a data record. All
// splitters share one dialect and one implementation; they differ only where
// their callers rely on it:
//  - SplitCsvLine: the general splitter; a quoted field is kept whole.
//  - SplitDataLineWith (behind CTestDataDlg::SplitDataLine): every field is
//    cut to kMaxFieldLength, quoted ones after their quotes are removed.
//  - SplitCsvFields: comma only, no escapes, no final empty field, for short
//    one-line settings.
// Lengths and positions are UTF-16 units.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace csvsplit {

// Fields a data line may have; further fields are dropped.
constexpr int kMaxDataFields = 4000;
// Characters a field of a data record may hold.
constexpr int kMaxFieldLength = 10000;

// Blanks for trimming: U+0000-U+000D (tab, LF and CR included), space, U+3000.
inline bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 13 || u == u' ' || u == 0x3000;
}

} // namespace csvsplit

// Splits `line` into at most `capacity` fields (`fields` is emptied first) and
// returns their count, 0 for a line that is empty once prepared. The line is
// changed in place: cut at its first CR or LF with `keepBlanks`, else
// trimmed of trailing blanks. Inside quotes "\n" becomes a line feed, "\t" a
// tab (tab-separated only) and, with `doubledQuotes`, "" one quote. A line
// ending with the separator gives a final empty field. Unquoted fields keep
// at most kMaxFieldLength characters; quoted fields are kept whole.
int SplitCsvLine(QStringList &fields, int capacity, QString &line, bool tabSeparated,
                 bool doubledQuotes, bool keepBlanks);

// The same dialect with every field cut to kMaxFieldLength characters: the
// data-file reader's splitter.
int SplitDataLineWith(QStringList &fields, int capacity, QString &line, bool tabSeparated,
                      bool doubledQuotes, bool keepBlanks);

// The same split into views, without a string per field: of `line` (left as
// it is: the views end before what would be cut), or, for a quoted field
// whose "\n", "\t" or "" change it, of `unescaped` (grown to the line's size
// when a field needs it). The views last while neither text is changed.
int SplitDataLineViews(std::vector<QStringView> &fields, int capacity, QStringView line,
                       QString &unescaped, bool tabSeparated, bool doubledQuotes,
                       bool keepBlanks);

// Makes `fields` the texts of `views`, written over the slots it holds.
void AssignFieldTexts(QStringList &fields, const std::vector<QStringView> &views);

// Whether `line` (its line end included or not) ends inside a quoted field:
// its last field opens with a quote that no quote closes, so the line break
// belongs to the field and the record goes on on the next line.
bool EndsInsideQuotedField(QStringView line, bool tabSeparated, bool doubledQuotes);

// Comma-only splitter for short settings lines: trailing blanks always
// trimmed, quotes around a field dropped (doubled quotes stay doubled, no
// escapes), and a trailing comma adds no field. Each field keeps at most
// `maxLength` characters (the width of the caller's buffer; 0 = no limit).
int SplitCsvFields(QStringList &fields, int capacity, const QString &line, int maxLength = 0);

// The separator after a line whose first field is `firstField`: a
// "[@Sepalater" command (the name in any case) switches to commas when the
// field holds "Comma", else to tabs when it holds "Tab"; any other line
// keeps `tabSeparated`.
bool TabSeparatedAfter(QStringView firstField, bool tabSeparated);
