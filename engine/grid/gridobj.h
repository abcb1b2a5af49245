#pragma once
// CGridObj, the grid form object: a ruled detail list of up to 50 titled
// columns over detail rows filled from data records. The settings record
// GRIDDEFAULT is what the "@Grid" block of a form file holds (gridblock.cpp);
// the stored rows live in data groups keyed by record or page (gridcells.cpp);
// the grid draws itself through CFDC (griddraw.cpp).
//
// Units: positions, widths and heights are 0.1 mm with y up; colours are RGB
// values with kGridNoColor for "not set"; column widths in the fixed layout
// count half-width characters.

#include "engine/model/drawobj.h"
#include "engine/model/fontref.h"
#include "engine/model/undo.h"
#include "platform/dc/gdiobjects.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CFDC;
class DrawerHost;
class FormObjectOwner;
class MacroHost;
struct LayoutSettings;
struct PrintInfo;

namespace grid {

constexpr int kMaxColumns = 50;
constexpr int kMaxRows = 100;            // rows of a data group, per-row tables, row heights
constexpr int kMaxRowsSetting = 99;      // the largest "Rows"
constexpr int kOffsetSlots = 70;
constexpr int kMaxPairsPerLine = 50;     // colour pairs of one "@Grid" line
constexpr int kMaxGroupTitleText = 256;
constexpr int kMaxAddSpace = 10;
constexpr int kMaxFontNumber = 300;
constexpr int kNoOffset = -9999;
constexpr COLORREF kNoColor = 0xFFFFFFFFu;

// Per-column records; a lookup takes the first entry of its column.
struct FONTINFO {
    int column = 0;
    int fontNo = -1;     // the form's font number the entry was read with
    FontRef font;
    friend bool operator==(const FONTINFO &a, const FONTINFO &b)
    {
        return a.column == b.column && a.fontNo == b.fontNo;
    }
};
struct VERCOLORINFO {
    int column = 0;
    COLORREF colour = 0;
    friend bool operator==(const VERCOLORINFO &, const VERCOLORINFO &) = default;
};
// Digit separators of an amount column: the first position (digits from the
// right), an offset in digits and the line colour.
struct KUGIRI {
    int column = 0;
    int first = 0;
    int offset = 0;
    COLORREF colour = 0;
    friend bool operator==(const KUGIRI &, const KUGIRI &) = default;
};
// A column control: kind 1 number format, 2 date format, 3 barcode, 4 image,
// 5 mark in an empty cell, 6 shrink, 8 load-time macro, 9 draw-time macro.
struct CNTROL {
    int column = 0;
    int kind = 0;
    int code = 0;     // rounding code (kind 1), character count (kind 3)
    int flag = 0;     // the "T" of the file (kind 2) / keep trailing blanks (kind 3)
    int param = 0;    // the "Z" of the file; kind 6: 1 fit the text
    QString text;     // picture, date format, barcode type, macro
    friend bool operator==(const CNTROL &, const CNTROL &) = default;
};
struct COLMKAZARI {
    int column = 0;
    int value = 0;
    friend bool operator==(const COLMKAZARI &, const COLMKAZARI &) = default;
};
struct COLMCOLORINFO {
    int column = 0;
    int row = 0;
    COLORREF colour = 0;
    friend bool operator==(const COLMCOLORINFO &, const COLMCOLORINFO &) = default;
};
// A group title over several columns inside the title area.
struct TYTLKEISENINFO {
    int first = 0;
    int count = 0;
    int height = 0;       // how far below the grid's top the group title ends
    int lineWidth = 0;    // a line under the group title when not 0
    QString text;         // "\n" (two characters) breaks the line
    COLORREF colour = 0;
    friend bool operator==(const TYTLKEISENINFO &, const TYTLKEISENINFO &) = default;
};
struct COLMOFFSET {
    int column = 0;
    int set = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const COLMOFFSET &, const COLMOFFSET &) = default;
};
// One data group: its key (record or page number, from 1), the running column
// sums and the rows, each of StoredColumns cells.
struct GRIDDATA_ITEM {
    int key = 0;
    std::array<double, kMaxColumns> sums{};
    std::vector<std::vector<QString>> rows;
    int rowCount() const { return int(rows.size()); }
};

} // namespace grid

// The grid's settings, as the form file keeps them; also the definition record
// the reader fills. Field names follow the file's keys.
struct GRIDDEFAULT {
    GRIDDEFAULT();   // the defaults of a block that lacks a key

    int PRINTPAGE = 0;          // 0 first page, 1 end of break, 2 last, 3 all, 4 after break
    int CharPitch = 0;          // width of a half-width cell (fitted)
    int RowPitch = 0;           // detail font height + 2 x SpDot
    int SEPARATEPAGEPRT = 0;
    int TotalWidth = -1;
    int CurGroupKey = 0;
    double ExactPitch = 0;
    int CurRows = -1;
    int flexgrid = 0;
    int UnDispFG = 0;
    int FRAMEDIDP = 0;
    int PrintAt = 0;
    int TSIDE = 0;
    int DATAKAIPG = 0;
    POINT pnt{};
    int Keisendot = 2;
    int GyoSenSyu = 0;
    COLORREF BandColor = grid::kNoColor;
    int BandSize = 0;
    int GYODOT = 1;
    int SpDot = 0;
    int colmCnt = 0;
    int Rows = 0;
    int RowExpFG = 0;
    std::array<int, grid::kMaxColumns> len{};
    std::array<int, grid::kMaxColumns> flexcolmlen{};
    int DrawTypeDetail = 0;
    std::array<int, 5> Marg{0, 0, -1, -1, 1};
    int DrawTypeTitle = 0;
    int Tytlvpos = 0;
    int Vpos = 0;
    int TytlHi = 0;
    std::array<int, 2> TytlKeisendot{2, 0};
    std::array<int, grid::kMaxColumns> tytlappos{};
    std::array<int, grid::kMaxColumns> appos{};
    int round = 0;
    int RoundCorners = 0;
    std::array<int, grid::kMaxColumns> VDOT{};
    int DefVertDot = 1;
    // C detail text, P detail back, F frame, V vertical lines, H row lines,
    // T title text, Y title back, U title vertical lines.
    enum ColorIndex { C, P, F, V, H, T, Y, U, ColorCount };
    std::array<COLORREF, ColorCount> Color{};
    int TYTLAMI = 0;
    int AMI = 0;
    int BANDAMI = 0;
    int WIDTH = 0;
    std::array<int, grid::kMaxColumns> tytlFontKazari{};
    std::array<int, grid::kMaxColumns> FontKazari{};
    int AddSpace = 0;
    int packLine = 0;
    int existColmLine = 0;
    int AddCsvNo = 0;
    int AddCsvSkipFirst = 0;
    int AddCsvTitleRow = 0;
    int AddCsvSwapXY = 0;
    std::array<int, 3> InpTableDat{};
    int AddCsvStartColumn = 0;
    int EDITPAGE = 0;

    QString Tag;
    std::array<QString, grid::kMaxColumns> titles;
    QString AddCsvFile;

    std::vector<grid::FONTINFO> MeiFont;
    std::vector<grid::VERCOLORINFO> VerTxColor;
    std::vector<grid::VERCOLORINFO> VerPsColor;
    std::vector<grid::FONTINFO> TytlFont;
    std::vector<grid::VERCOLORINFO> TytlClmTxColor;
    std::vector<grid::VERCOLORINFO> TytlClmPsColor;
    std::vector<grid::KUGIRI> Kugiri;
    std::vector<grid::TYTLKEISENINFO> TytlKeisen;
    std::vector<grid::CNTROL> Cntrol;
    std::vector<grid::COLMKAZARI> TytlColmVpos;
    std::vector<grid::COLMKAZARI> TytlDrawColmTyp;
    std::vector<grid::COLMKAZARI> ColmVpos;
    std::vector<grid::COLMKAZARI> DrawColmTyp;
    std::vector<grid::COLMKAZARI> MojiTate;
    std::vector<grid::COLMKAZARI> DrawMode;
    std::vector<grid::COLMKAZARI> Kinsok;
    std::vector<int> flexcolmhi;
    std::vector<grid::COLMOFFSET> colmOffset;
    std::vector<grid::COLMCOLORINFO> CellTextColor;
    std::vector<grid::COLMCOLORINFO> CellBackColor;
    std::vector<QString> Static;

    // Title and detail fonts: form font numbers (-1 the default font) and fonts.
    int TitleFontNo = 0;
    int DetailFontNo = 0;
    FontRef TitleFont;
    FontRef DetailFont;
};

// What cell evaluation reads of the run and writes back.
struct GridFeedState {
    int layout = 0;              // 0 normal, 1 sticker, 2 ladder, 4 cross tabulation
    int recordPosition = 0;      // the current record, from 0
    int lastRecordNo = 0;        // written: the run's last record number
    bool designDisplay = false;  // the engine shows the design canvas
};

// The detail font refitted to the pitch: made when the grid is first laid
// out, so a copy of the grid starts without one and makes its own.
class GridFittedFont : public CFont {
public:
    GridFittedFont() = default;
    GridFittedFont(const GridFittedFont &) : CFont() {}
    GridFittedFont &operator=(const GridFittedFont &) = delete;
};

class CGridObj : public CDrawRect {
public:
    static constexpr int kPrintType = 8;
    static constexpr int kObjectKind = 13;

    CGridObj(const GRIDDEFAULT &definition, FormObjectOwner *owner);
    ~CGridObj() override;

    // ---- settings
    GRIDDEFAULT d;
    // The designer's recorder of this grid's changes.
    CUndoItem m_undo;
    FormObjectOwner *Owner = nullptr;
    // The form's layout settings, read by the sample rows (the document's; may be null).
    const LayoutSettings *Layout = nullptr;

    // ---- run-time state
    int SingleGroupFeed = 0;
    std::array<QString, grid::kMaxColumns> RunTitles;
    int FontHeight = 0;
    GridFittedFont OwnFont;      // the detail font refitted to the pitch
    int RefitPitch = 0;
    std::array<std::uint16_t, grid::kMaxColumns> ColumnFlags{};
    std::array<std::uint8_t, grid::kMaxColumns> ColumnHasValue{};
    std::array<std::uint8_t, grid::kMaxColumns> ColumnKind6Param{};
    int HasKind9Column = 0;
    int UsedColumns = 1;
    std::array<int, grid::kMaxColumns> KindOneIndex{};
    int StoredColumns = 0;
    int LastRecordNo = -1;
    std::array<int, grid::kMaxRows> RowLineWidth{};
    std::array<int, grid::kMaxRows> RowLineKind{};
    std::array<std::array<int, 2>, grid::kOffsetSlots> ColumnOffsets{};
    int PreviewDraw = 0;
    std::array<int, grid::kMaxRows> RowMergeMark{};
    // Cells covered by a join of a draw-time macro (0), else -1; per page.
    std::array<std::array<std::int8_t, grid::kMaxColumns>, grid::kMaxRows> JoinMap{};
    bool Joined = false;
    std::vector<grid::GRIDDATA_ITEM> DataGroups;

    // ---- column attributes and data
    // Rebuilds the column flags, format indexes and offsets from the controls.
    void PrepareColumnAttributes();
    // Frees every data group and resets the run-time state.
    void ClearRowData();
    // Appends a colour entry: low byte 0 detail text, 1 detail back, 2 title
    // text, 3 title back; bits 8-15 the column.
    void AddAttrEntry(int type, COLORREF colour);
    void SetRunTitles(const std::vector<QString> &texts);
    // 0 when the column is not one of the grid's.
    int SetRunTitle(int column, const QString &text);
    // With "packLine": moves rows up over empty rows of every group.
    void PackEmptyRows();
    // area 0 the title, 1 the detail; other areas 0.
    int GetColumnDrawType(int area, int column) const;
    int GetColumnVPos(int area, int column) const;
    // The font of a column's title or detail cells (the grid's font without an entry).
    CFont *ColumnFont(int area, int column) const;
    int ColumnCount() const;
    // The base's placement flags from TSIDE and PrintAt: anchored to the
    // table while either is set; the column-handle flag (the base's sixth
    // geometry word) off while the grid sits at the table's right end.
    void UpdatePlacementFlags();

    // ---- layout
    // Measures the pitch of the detail font and fits its width to WIDTH.
    void FitFontToPitch(CFDC *dc);
    // Before a run: the column flags and the fitted font; the depth of the
    // grid's bottom edge for grids placed after the table on the last page, else 0.
    int PrepareLayout(CFDC *dc);
    // x of the left edge of column j from the grid's left (j = 0..n).
    int ColumnEdge(int j) const;
    // Distance of the top of detail row j below the title (j = 0..100): the
    // row pitch per row, or the listed heights of the flexible layout.
    int RowEdge(int j) const;
    // Index of the last row of the group with a non-empty cell, -1 when none.
    static int LastFilledRow(const grid::GRIDDATA_ITEM &group);
    // Whether the rows drawn follow the data (not a fixed number of rows).
    bool GrowsWithRows() const { return !(d.RowExpFG == 0 && d.Rows > 0); }
    // The lowest y of the grid drawn at its point with the rows its data
    // fill, outside the design display; the point's y without such rows.
    int DataBottom() const;

    // ---- cell evaluation (gridcells.cpp)
    // Stores one record as the next row; 1 when it opened a new group.
    int EvaluateCells(const std::vector<QString> &fields, GridFeedState &run,
                      int singleGroupFeed, int restartGroup, int groupIndex,
                      MacroHost *macros);
    // Runs a column macro of `kind` for "(column:row)" of the reference.
    QString EvaluateCellMacro(int kind, const QString &reference, int callerValue,
                              const QString *values, int valueCount, int callerRow,
                              MacroHost *macros);
    // The stored text of "(column:row)" in the group of `key`.
    QString GetCellText(const QString &reference, int key) const;
    // "tag.sum(column)" of the group of `key`.
    QString GetColumnSum(const QString &reference, int key) const;
    // The group with that key, or -1.
    int FindGroup(int key) const;

    // ---- drawing (griddraw.cpp)
    // Draws the grid on one page; the lowest y drawn (0 or below).
    int Draw(CFDC *dc, const PrintInfo &info, DrawerHost &host, int previewDraw);

    // ---- helpers of the drawing (griddraw.cpp), public for tests
    QString GetMergedCellText(int group, int row, int column, bool &covered, RECT &cell,
                              const int *ys) const;

    // ---- the designer's object-level undo: moves and resizes keep the point.
    void RecordUndo(int kind, int extra);
    // Puts the newest recorded value back; `kind` is the entry's undo kind.
    void ApplyUndo(int kind);
    // The frame the canvas last drew (the design display only).
    RECT DesignFrame{};

    // ---- designer edits (design/gridedit.cpp)
    // The frame was dragged to `frame`: with the top in place, the rows
    // follow the new height (at most 99), recorded under the open step; in
    // the flexible layout a row is added or removed at the end.
    void ResizeTo(const RECT &frame);
    // The ribbon's line width for the picked part; 1 when it changed.
    int SetPickedLineWidth(int width);
    // A column boundary (handle 13 + column, its right edge) was dragged on
    // the canvas: the column's width follows, recorded; 1 when it changed.
    int ApplyHandleDrag(int handle);
    // Switches the flexible layout on (1) or off (any other value), the
    // column widths and row heights carried over; 1 when it changed.
    int SetFlexible(int value);
    // The row heights of the flexible layout replaced (kept whole for undo),
    // and the frame's row handles with them; 1 when they changed.
    int SetRowHeights(const std::vector<int> &heights);
    // Whether the frame `frame` is wider than the columns by more than the
    // width that asks for one more column (and a column can be added).
    bool WantsColumnFor(const RECT &frame) const;
    // The point the editor rectangle stands for (after a move).
    void SetPointFromRect();

    // ---- edits of the picked area or column (design/gridselection.cpp);
    // each returns 1 when something changed, recorded under the open step.
    // Colour kind 1 lines, 2 background, 5 text; -1 removes a column's own.
    int SetSelectionColor(int kind, COLORREF colour);
    // Toggles font-style bits of the picked column or of every column.
    int ToggleSelectionStyle(int bits);
    // A palette font for the picked area (its font and every column's style)
    // or column (its own font entry and style).
    int SetSelectionFont(CFont *font);
    int SetSelectionAlign(int align);
    // which 0 the draw type, 1 the vertical position.
    int SetSelectionDrawValue(int value, int which);
    int SetSelectionHatch(int value);
    // The row-line kind of the whole detail area; a kind sets the width to 1.
    int SetRowLineKind(int kind);
    // The design title of the column under the in-place editor.
    int SetEditedTitle(const QString &text);
    // The in-place title editor: the title cell under `point` (in form
    // units) or the neighbouring one (direction 1 next, -1 previous); its
    // box, design title (line breaks as breaks), draw type and font.
    // EditColumn is -1 when there is none.
    CFont *HitTitleCell(POINT point, RECT *cell, QString *text, int *drawType);
    CFont *NextTitleCell(int direction, RECT *cell, QString *text, int *drawType);
    int EditColumn = -1;
    // Whole per-column lists replaced by edits, newest last, by list type
    // (1 colours, 2 separators, 3 group titles, 4 column controls, 5 fonts,
    // 8 per-column values, 11 fixed texts, 15 row heights, 18 cell offsets);
    // kind 14 records name them.
    std::array<std::vector<std::function<void(CGridObj &)>>, 19> m_listSnapshots;

    // ---- the property sheet's results (design/gridsheet.cpp): each compares
    // every field with the value given, records and sets only what differs
    // under the open step, and repaints the grid; 1 when anything changed.
    int ApplyTitleColors(COLORREF text, COLORREF back, COLORREF lines);
    int ApplyColors(COLORREF text, COLORREF back, COLORREF frame, COLORREF columnLines,
                    COLORREF rowLines, COLORREF band, int bandStart);
    int ApplyHatches(int title, int detail, int band);
    // Fonts by the form's numbers (-1 the default font); a new detail font
    // is fitted to the pitch again, in every selected grid.
    int ApplyFonts(CFont *titleFont, int titleNo, CFont *detailFont, int detailNo);
    int ApplyDrawTypes(int titleType, int titlePosition, int detailType, int detailPosition,
                       int addSpace);
    // Line widths the sheet keeps as texts (row lines, column lines) are
    // read as numbers.
    int ApplyLines(int frameWidth, int titleHeight, int titleLineWidth, const QString &rowLineWidth,
                   const QString &columnLineWidth, int spacing, int rowLineKind,
                   int titleLineKind);
    // `point` is the grid's point as the position page computed it (already
    // on the grid's anchor): taken as it is, so OK without an edit changes
    // nothing. Anchor 3 puts the point's y at 0.
    int ApplyPosition(POINT point, int side, int anchor, int printPage, int separatePage);
    // The column count and, per column, title, alignments, right line width
    // and width in characters; a new count gives flexible columns without a
    // width 100.
    int ApplyColumns(int count, const std::vector<QString> &titles,
                     const std::vector<int> &titleAligns, const std::vector<int> &detailAligns,
                     const std::vector<int> &lineWidths, const std::vector<int> &widths);
    // Area 2 the title, 3 the detail: the style bits of the first `count` columns.
    int ApplyFontStyles(int area, int count, const std::vector<int> &styles);
    // The fixed texts, as a whole list.
    int ApplyStatic(const std::vector<QString> &texts);

    // ---- columns (design/gridcolumns.cpp), each change one undo step of the caller
    // Inserts `count` columns at `position` (0..colmCnt), at most up to 50
    // columns (the user is told where it stopped); the number inserted.
    int InsertColumns(int count, int position);
    // Deletes a column (never the last one); 1 when deleted.
    int DeleteColumn(int column);
    // Writes a column working copy back: the count, every per-column value
    // and every list keyed by a column, only what differs recorded.
    int ApplyColumnCopy(const GRIDDEFAULT &wanted);

    // The sample rows of the design display; installed by hosts that show them.
    using SampleMaker = void (*)(CGridObj &grid);
    static void SetSampleMaker(SampleMaker maker);
    static SampleMaker Sample();
    // Builds sample rows when a maker is installed and no data has arrived.
    void MakeSampleData();

private:
    friend class GridPainter;
    // ResizeTo in the flexible layout: a row added or removed at the end.
    void resizeFlexibleRows(const RECT &frame);
    void runLoadMacros(std::vector<QString> &row, int rowIndex, MacroHost *macros);
    // The (column, row) cells whose macros are running (EvaluateCellMacro).
    std::vector<std::pair<int, int>> m_activeCells;
};

// Whether a text names a plain file: no folder separator, no "..", no drive
// and no scheme. Names of sub-data files must be such names.
bool IsPlainFileName(const QString &name);
