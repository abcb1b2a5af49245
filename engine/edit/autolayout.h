#pragma once
// The automatic layout of a new form made from a data file: captions and
// data fields for the chosen columns, a title, the print date and the page
// number, a table for the detail items, kept inside page regions and shrunk
// a step at a time when a region overflows. The result is a list of plain
// objects and the form text the engine reads as the new form; texts are
// measured through an injected measurer (the designer's fonts on screen,
// fixed widths in tests).
//
// Units: form units (0.1 mm), y pointing up (the page runs from 0 to -H).

#include "engine/edit/defaultfonts.h"
#include "engine/edit/newformrecord.h"
#include "platform/wintypes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

struct CrossSettings;

namespace autolayout {

// Kinds of the objects made (the form's object kinds).
constexpr int kPageNumber = 8;
constexpr int kStatic = 10;
constexpr int kText = 11;
constexpr int kTable = 14;

// The tag list's entry for a column that got no data field.
inline constexpr char16_t kNoTag[] = u"@TAG@";

// The new form's palette (its first face): entry i has kPaletteSizes[i] points.
inline constexpr const int (&kPaletteSizes)[16] = defaultfonts::kFirstFaceSizes;
constexpr int kTitleFontEntry = 11;

// One size step: palette entry and row height.
struct SizeStep {
    int fontEntry;
    int rowHeight;
};
constexpr SizeStep kSizeSteps[4] = {{0, 50}, {6, 45}, {5, 42}, {4, 35}};

// Measures the extent (form units) of the 17 full-width characters of the
// measuring text in a font of `points`.
using TextMeasurer = std::function<int(int points)>;
// The designer's fallback and the tests': full-width characters twice the
// half-width advance of round(points * 254 / 144).
int FixedExtent(int points);

// The height of a font of `points` in form units, as its LOGFONT gives it.
int FontHeight(int points);
// ⌊cx ÷ 34 × 2 × chars + 0.9999⌋, plus 2 × (font height ÷ 3) when framed.
int TextWidth(const TextMeasurer &measure, int points, int chars, bool framed);
// Rounds to the nearest multiple of 50, halves upwards.
int Snap50(int value);

struct LayoutObject {
    int kind = 0;
    RECT rect{};           // left, top, right, bottom; top above bottom
    QString text;          // static texts: the text; tables: unused
    QString tag;           // data fields: the bound tag
    int fontEntry = 0;
    bool framed = false;
    int hAlign = 0;        // 0 left, 1 centre, 2 right
    COLORREF back = kColorNotSet;  // static texts: the fill behind the text
    int evenCount = 0;     // static texts: the E attribute
    int style = 0;         // static texts: the K attribute
    QString dateFormat;    // a static showing the print date
    QStringList columns;   // tables: the column titles (empty texts when untitled)
    std::vector<int> columnWidths;
    std::vector<int> columnAligns;  // tables: 0 left, 1 centre, 2 right
    bool operator==(const LayoutObject &) const = default;
};

// The tile over a repeated group's region: numbered by the group.
struct Tile {
    int number = 0;
    RECT rect{};
    bool operator==(const Tile &) const = default;
};

struct LayoutResult {
    std::vector<LayoutObject> objects;
    QStringList tags;          // one per data column; kNoTag where no field was made
    int sizeStep = 0;          // the step all groups use
    std::vector<std::array<int, 4>> regions;  // per group: start x, start y, limit x, limit y
    std::array<int, 9> ladder{};  // the ladder values written (0.01 mm)
    // Repeated groups' tiles; the form opens in tile mode when there are any.
    std::vector<Tile> tiles;
    bool tileMode = false;
    // A cross-tab form's cross table: its left and top (form units).
    bool crossTable = false;
    POINT crossAt{};
};

// The page: W and H of the chosen orientation (0.1 mm).
struct PageSize {
    int width = 2100;
    int height = 2970;
    bool landscape = false;
};
PageSize PageOf(const NewFormRecord &record);

// A data column's horizontal alignment from its type (1 numbers: right,
// 2: centre, others: left), as text fields and table columns take it
// (0 left, 1 centre, 2 right).
int AlignOfColumnType(int type);

// Orders the items of a set-mode group so that each set key's items stand
// together, each taking the first one's key.
void OrderSets(std::vector<GRPCSVDATA> &items);

// Lays out the new form. `columnCount` is the number of fields of the data
// file's first line (the tag list's length); `columnTypes` the data reader's
// type of each column (1 numbers, 2 centred, others text).
LayoutResult AutoLayoutForm(const NewFormRecord &record, int columnCount,
                            const std::vector<int> &columnTypes, const TextMeasurer &measure);

// The form text of the new form: paper, palette, the data-record text (the
// tags joined, an empty line for a column without a field), the skip-line
// count, the sheet or ladder settings and the objects.
// A cross-tab form also gets its cross-table width and, when `cross` is
// given, the cross table.
QString NewFormText(const NewFormRecord &record, const LayoutResult &layout, int skipLines,
                    const CrossSettings *cross = nullptr);

// The cross table of a new cross-tab form from the wizard's cross-tab page
// ("固定列数", "ﾃﾞｰﾀｱｲﾃﾑ数", "ﾀｲﾄﾙ開始行", "明細開始行", the total column),
// over a fresh cross table at `layout.crossAt`; its area ends 100 above the
// page's foot.
void SetUpNewFormCross(CrossSettings &cross, const NewFormRecord &record);
// The lines of the data file a cross-tab form skips: those above the detail.
int CrossSkipLines(const NewFormRecord &record);

// The data-record text: the tags joined with CR LF, empty lines for kNoTag.
QString DataRecordText(const QStringList &tags);

} // namespace autolayout
