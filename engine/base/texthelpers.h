#pragma once
// Shared text helpers: blank trimming, display-width arithmetic for Japanese
// text (half-width characters take one column, all others two), width and
// kana conversion, number-text tests, quote-aware searches in CSV lines and
// SQL texts, URL query encoding, path checks, sorting and date parsing.
// Stateless free functions on QString; positions are UTF-16 indexes, -1 is
// "not found". Blanks are U+0020 and U+3000.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <stdexcept>
#include <utility>

// --- Tests and trimming ----------------------------------------------------

bool IsNonEmptyText(const QString &text);
int TextLength(const QString &text);
// Removes trailing U+0000-U+000D, spaces and U+3000; returns the new length.
int TrimTrailingBlanks(QString &text);
// The text without its leading spaces and U+3000; `skipped` gets their count.
QString SkipLeadingBlanks(const QString &text, int *skipped = nullptr);
// True when one of the first n units is not U+0000, space or U+3000.
bool HasNonBlank(const QString &text, int n);
// False for an empty suffix or a text shorter than it.
bool EndsWithText(const QString &text, const QString &suffix);
// a[i] - b[i] at the first difference among the first n units (a missing
// unit counts as 0 and ends the comparison), else 0.
int CompareChars(const QString &a, const QString &b, int n);
// First non-space character is "-" or a digit.
bool StartsWithNumber(QStringView text);
// Empty, or the first character after spaces is ",", "-", ".", a digit or "\".
bool IsNumericLead(const QString &text);
// Digits with "," anywhere, one ".", a leading "-" or "\" (after spaces), and
// a final "%" only after digits and the point: "50%" yes, "-5%" and "1,000%" no.
bool IsNumericText(const QString &text);
// -1 without "(", 1 when no ":" follows the first "(", else 0.
int CheckParenWithoutColon(const QString &text);
// Removes control characters whose character type is half-width or symbol.
void RemoveControlChars(QString &text);
bool IsAsciiText(const QString &text);

// --- Display width ---------------------------------------------------------

int GetDisplayWidth(const QString &text);
QString FillBlanks(int n);
// When the text is at least `column` columns wide, inserts ch before the
// first character that would pass the column (column 0: in front).
void InsertAtColumn(QString &text, QChar ch, int column);
// Upper-cases every code unit (the length never changes).
void ToUpperText(QString &text);

// Leading part of the text. Mode 0: at most n characters, no filling. Mode 1:
// the leading characters that fit n columns, padded with spaces to exactly n.
// Other modes give an empty text. `end` gets the index after the copied part.
// A double-width character (or surrogate pair) is never split.
QString CopyByDisplayWidth(const QString &text, int n, int mode, int *end = nullptr);
QString CopyByDisplayWidthAlias(const QString &text, int n, int mode, int *end = nullptr);
// Trailing part right-aligned in a field of n: units digit of mode 0 counts
// characters, 1 columns; without the tens digit trailing blanks are trimmed
// first. n below 1 gives an empty text.
QString CopyTrailingByDisplayWidth(const QString &text, int n, int mode);
// Trims trailing blanks, then the rightmost characters that fit n columns,
// left-padded with spaces to n columns; n below 1 gives an empty text.
QString CutByDisplayWidth(const QString &text, int n, bool flag);
// `count` columns (mode 1) or characters (other modes) from `start` (counted
// from 0), or to the end with count -1; a double-width character that
// straddles either edge is left out. Empty when the text is narrower than start.
QString MidByDisplayWidth(const QString &text, int start, int count, int mode);

// --- Width and kana conversion ---------------------------------------------

// Joins half-width voiced pairs (ｶﾞ -> ガ), then maps to full-width.
QString ToFullWidth(const QString &text);
// Maps to half-width, kana to half-width katakana; voiced kana become the base
// and a separate sound mark (ゲーム -> ｹﾞｰﾑ).
void ToHalfWidthKana(QString &text);

// --- Searches in CSV and SQL texts -----------------------------------------

// End of the quoted CSV field that opens at `start`: the first `pattern` (a
// quote and the separator) at or after `from` whose quote closes the field,
// taking doubled quotes into account. -1 when none.
qsizetype FindOutsideQuotes(const QString &text, qsizetype start, qsizetype from,
                            const QString &pattern);
// First occurrence of the keyword (in any letter case) outside
// single-quoted strings and top-level parenthesised groups.
qsizetype FindSqlKeyword(const QString &text, const QString &keyword);
// Earlier of "order by " and "group by ".
qsizetype FindOrderOrGroupBy(const QString &text);
// " where ", else FindOrderOrGroupBy.
qsizetype FindSqlClauseStart(const QString &text);

// --- URL query encoding and paths ------------------------------------------

// The UTF-8 bytes of the character as %XX groups (upper-case hex); a lone
// surrogate is encoded as U+FFFD.
QString PercentEncodeChar(char32_t character);
// ASCII is copied, every other character is %-encoded.
QString PercentEncodeText(const QString &text);
// Encodes what follows the first "=" after "?"; other URLs are unchanged.
QString EncodeUrlQueryValue(const QString &url);
// 1 when the path is not a usable file or URL path, else 0.
int IsInvalidPathText(const QString &path);

// --- Sorting -----------------------------------------------------------------

// Exchange sort of the keys (ascending), repeating every exchange on the
// companions (which must be at least as long as the keys).
void SortWithCompanion(std::span<int> keys, std::span<int> companions);
// The same exchange sort on texts in code-unit order.
void SortTexts(std::span<QString> texts);

// A data line and its key fields, as the data reader's sort command keeps them.
using DataRow = std::pair<QString, QStringList>;

// Key i compares field i of both rows: kind 0 as texts (code-unit order),
// kind 1 as numbers; other kinds are skipped. descending[i] non-zero reverses.
// Returns -1, 0 or 1.
int CompareRowsByKeys(std::span<const int> kinds, std::span<const int> descending,
                      const DataRow &a, const DataRow &b);

// Exchanges two elements; an index outside the array raises std::invalid_argument.
template <typename List>
void SwapArrayItems(List &array, qsizetype i, qsizetype j)
{
    const auto n = qsizetype(array.size());
    if (i < 0 || j < 0 || i >= n || j >= n)
        throw std::invalid_argument("SwapArrayItems: index out of range");
    if (i != j)
        std::swap(array[i], array[j]);
}

// Sorts the rows in place by CompareRowsByKeys (iterative quicksort).
void SortRowsByKeys(std::span<const int> kinds, std::span<const int> descending,
                    QList<DataRow> &rows);

// --- Dates and platform chores ---------------------------------------------

struct ParsedDate {
    QDate date;    // null when nothing fits
    int form = 0;  // units: 1, 2, 3 = one-, two-, four-digit year; tens: 1 "/", 2 年月日
};

// Reads "2024年1月31日", "2024/1/31", "24/1/31", "240131", "20240131" or
// "40131". Two-digit years up to 80 are 20xx, others 19xx. An invalid text,
// a year before 1900, a month outside 1-12 or a day outside 1-31 raises
// std::invalid_argument; a day past the month's end rolls into the next month.
ParsedDate ParseDateText(const QString &text);

// The product version (empty when longer than 99 characters).
QString GetProductVersionText();
// Moves the file or folder to the desktop's trash. 0 on success, 1 when the
// path is missing or not writable (nothing done), -1 when the move failed.
int DeleteToRecycleBin(const QString &path);
