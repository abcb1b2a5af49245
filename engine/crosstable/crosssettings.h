#pragma once
// The settings of a cross table as its "@ClossTable" block holds them, with
// the defaults a missing line leaves, and the block's reader and writer.
// Lines this object keeps without using them are carried as read, so that a
// form read and written again loses nothing.

#include "engine/table/tablerecords.h"
#include "platform/wintypes.h"

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

namespace crosslimits {
constexpr int kFields = 256;          // fields of a row
constexpr int kSlots = 30;            // columns of the block, control slots, title texts
constexpr int kSplits = 10;           // column split points
constexpr int kExtraRows = 5;         // extra total rows
constexpr int kLevels = 8;            // total levels
constexpr int kSegments = 4;          // segments of a level
constexpr int kMaxColumnChars = 999;  // a column's width in characters
// The deepest page (0.1 mm): 200 inches, the most a PDF page holds. A
// table's area ends within it, whatever its end lines say.
constexpr int kMaxPaperDepth = 50800;
} // namespace crosslimits

// One extra total row: rows whose text in the fixed column ends with `text`.
struct CrossSumRow {
    QString text;
    int column = -1;                  // -1 = not in use
    COLORREF textColor = kNoColor;  // the second colour
    COLORREF bandColor = kNoColor;  // the fill
    int lineWidth = -1;
    int linePosition = -1;
    int mark = 0;
};

struct CrossColorPair {
    int column = -1;
    COLORREF color = kNoColor;
    friend bool operator==(const CrossColorPair &, const CrossColorPair &) = default;
};

// A (column, value) entry of a per-column list.
struct CrossColumnValue {
    int column = -1;
    int value = 0;
    friend bool operator==(const CrossColumnValue &, const CrossColumnValue &) = default;
};

// The drawing settings of lines of their own: the rounded frame, the
// per-column lists, decorations, shading, title column colours, the
// every-n-th row line, the merge column and the one-area switch. The lists
// hold their entries as read (the drawing takes over those it can use).
struct CrossDrawLines {
    // "round": the corner size (16 bits) and the flag bits A-H.
    int round = 0;
    int roundFlags = 0;
    std::vector<CrossColumnValue> TytlDrawColmTyp;  // "TYTLDRAWCOLMTYP"
    std::vector<CrossColumnValue> DrawColmTyp;      // "DRAWCOLMTYP"
    std::vector<CrossColumnValue> TytlColmVpos;     // "TYTLCOLMVPOS"
    std::vector<CrossColumnValue> ColmVpos;         // "COLMVPOS"
    std::vector<CrossColumnValue> TytlFont;         // column, font number
    std::vector<CrossColumnValue> MeiFont;
    std::vector<CrossColumnValue> MojiTate;
    std::vector<CrossColumnValue> DrawMode;
    std::vector<CrossColumnValue> Kinsok;
    int TytlMainFontKazari = 0;
    std::vector<int> tytlFontKazari;                // one byte per column
    std::vector<int> FontKazari;
    // "NGyoCnt": every n-th row line, its width and kind (255 = unset).
    int NGyoCnt = 0, NGyoWidth = 255, NGyoKind = 255;
    int TYTLAMI = 0, AMI = 0, BANDAMI = 0;
    std::vector<CrossColorPair> TytlClmTxColor;
    std::vector<CrossColorPair> TytlClmPsColor;
    std::vector<int> SinglMarg;                     // the merge column (and a second value)
    int SamePg = 0;
    friend bool operator==(const CrossDrawLines &, const CrossDrawLines &) = default;
};

struct CrossSettings : CrossDrawLines {
    template <class T>
    using Slots = std::array<T, crosslimits::kSlots>;

    int ClossNo = 0;
    int ClossLink = 0;
    int colmCnt = -1;                  // as read; the writer writes Fixed + Repeat
    std::array<int, 2> DRAWTYPE{};     // title, detail
    int WIDTH = 0;
    Slots<QString> txt;
    Slots<int> len{};
    int DefVerDot = 1;
    Slots<int> VDOT{};                 // -1 = DefVerDot
    int Tytlvpos = 0;
    int Vpos = 0;
    std::array<int, 3> font{-1, -1, -1};  // title, body, third
    int tytlMainappos = 0;
    Slots<int> tytlappos{};
    Slots<int> appos{};
    int SpDot = 1;
    int Keisendot = 3;
    int GyoSenSyu = 0;
    COLORREF bandColor = kNoColor;
    int bandSize = 0;
    int GYODOT = 1;
    POINT pnt{};
    int endline = 0;
    POINT nextpnt{};
    int nextendline = 0;
    int TytlHi = 50;
    std::array<int, 2> Tytl_1_Hi{-1, -1};
    int Taile_High = -1;
    int TytlKeisendot = 2;
    int TytlKeisensyu = 0;
    // "Color": C detail text, P detail fill, F table, V and H lines, T title text, Y title fill
    COLORREF colorC = kNoColor, colorP = kNoColor,
             colorF = kNoColor, colorV = kNoColor,
             colorH = kNoColor, colorT = kNoColor,
             colorY = kNoColor;
    std::vector<CrossColorPair> VerTxColor;
    std::vector<CrossColorPair> VerPsColor;
    std::vector<CNTROL> Cntrol;        // at most kSlots
    int tytlCntrolKind = 0;
    QString tytlCntrolText;
    std::vector<SYOUKEI> Syoukei;      // one per level, in level order
    int KEISKIPSAME = 0;
    int OutlineType = -1;
    std::array<int, 5> Marg{0, 0, -1, 0, -1};  // first, last, mode, kind, width
    std::array<int, crosslimits::kSplits> PageSepaClm{};
    // "ClossInf"
    int FixColumnMode = 0, FixedColumns = 0, TitleRows = 0, RepeatColumns = 0,
        SplitTitleRow = 0, SumColumnWiden = 0, GroupColumn = -1, SubLinkMode = 0,
        SubLinkRows = 0, ClossInf10 = 0;
    // "SumClmInf"
    int SumLabelMode = 0;
    QString SumLabel;
    int SumKeyMode = 0;
    QString SumKey;
    int SumClmInf5 = 0, SumClmInf6 = 0;
    COLORREF SumColor = kNoColor;
    int Orikaesi = 0;
    std::array<int, 4> TytlZoom{};
    std::array<CrossSumRow, crosslimits::kExtraRows> sumRows;
    int SlideSetColm = -1;

    // Lines kept as read, by upper-case key, in the order met: the lines the
    // table does not model, and those of the drawing lines above, which are
    // written back as read while their values are still those read
    // (`drawLinesAsRead`), so that an untouched form keeps its text.
    std::vector<std::pair<QString, QString>> keptLines;
    CrossDrawLines drawLinesAsRead;

    // Something outside the limits was dropped, a key was unknown or a count
    // did not match: the form holds content this reader cannot keep.
    bool unsupported = false;

    CrossSettings();
    int Columns() const { return FixedColumns + RepeatColumns; }
};

// Parses one line of the block into the settings; the reader's offsets are
// added to the positions. Marks `unsupported` for what it cannot keep.
void ReadCrossBlockLine(QStringView line, CrossSettings &settings, int offsetX, int offsetY);

// The style bits (1 bold, 2 italic, 4 underline, 8 strike-out) of the title
// font and the table font: a decoration byte equal to its font's own bits
// decorates nothing, so a line of such bytes is not written. Unknown fonts
// count as plain.
struct CrossFontStyles {
    int title = 0;
    int body = 0;
};

// The block's lines (without the "@ClossTable" header), in the writer's order.
QString CrossBlockText(const CrossSettings &settings, CrossFontStyles fonts = {});

// The lines the writer writes for one key (any case), each ending in "\n";
// empty when it writes none.
QString CrossKeyText(const CrossSettings &settings, QStringView key, CrossFontStyles fonts = {});
// The key's setting back at its default, its kept lines removed.
void ResetCrossKey(CrossSettings &settings, QStringView key);
