#pragma once
// The cross table: a wide list whose rows are the records of its own data,
// with total rows at break levels, whose columns are the records' fields, laid
// out over row pages, column pages, folds and sheets.

#include "engine/base/packedcells.h"
#include "engine/crosstable/crosssettings.h"
#include "engine/model/drawobj.h"
#include "engine/model/pagerecords.h"
#include "engine/model/undo.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CFDC;
class CFont;
class DrawerHost;
class FormDocument;
class MacroHost;

// What the cross table needs of the engine while it imports and lays out.
struct CrossHost {
    MacroHost *macros = nullptr;
    std::function<void(const QString &)> showMessage;
    // Asks the engine for a page break after the row just added.
    std::function<void()> insertPageBreak;
    // Height (0.1 mm) of a font number of the form; -1 the default font.
    std::function<int(int)> fontHeight;
    // The form's font of a number (the default font for -1 or an unknown
    // number); the row heights lay the cells' texts out in it.
    std::function<CFont *(int)> fontAt;
    bool suppressMessages = false;
    bool printing = false;
};

class CClossTblObj : public CDrawRect
{
public:
    static constexpr int kPrintType = 11;
    static constexpr int kObjectKind = 16;
    static constexpr int kMaxRows = 2100000000;
    static constexpr const char *kMarkerText = "~改~ペ~ー~ジ~";
    static constexpr const char *kNoBreakText = "ﾌﾞﾚｰｸ判定ｶﾗﾑｴﾗｰ";
    static constexpr double kMaxStart = -9999999999999.0;
    static constexpr double kMinStart = 9999999999999.0;

    // One output page of rows.
    struct PAGEINF {
        int FirstRow = 0;
        int RowCount = 0;
        int Kind = 0;
        int GroupNo = 1;
        int BreakAfter = 0;
    };
    // One imported row; level -1 for a detail row, the total line's level
    // for a total row.
    struct Row {
        PackedCells cells;            // at most 256, packed
        int level = -1;
        int lines = 1;
        int mark = 0;
        bool marker = false;
    };
    // Run-time attributes recorded while rows are imported.
    struct CellValue {
        int column = -1;              // -1 every column
        int row = 0;
        int value = 0;
        int start = 255;              // fills: first column of a whole-row entry
    };
    struct Join {
        int row = 0;
        int column = 0;
        int count = 0;
        int align = 255;
        COLORREF textColor = kNoColor;
        COLORREF fillColor = kNoColor;
    };

    explicit CClossTblObj(const CrossSettings &settings = CrossSettings());
    ~CClossTblObj() override;

    CrossSettings s;
    CrossHost host;
    // The form the table belongs to (set when the form adopts it): font
    // requests name the form's fonts by their numbers.
    const FormDocument *Form = nullptr;
    // The designer's undo of the object's own settings.
    CUndoItem m_undo;
    // Set after the table's sheet: 1 on the main table while a sub table is
    // linked under it (the main table's page starts below the sub table's).
    int m_nPageBreak = 0;

    // ---- work data of a run
    std::vector<Row> Rows;
    int FieldCount = 0;
    int GroupNumber = 0;
    bool HoldsData = false;
    // Header lines of the data, nearest to the data last (title row 0).
    std::vector<std::vector<QString>> HeaderLines;

    std::vector<CellValue> RunFonts, RunHighlights, RunTextColors, RunFillColors,
        RunLineThick, RunLineStyle;
    std::vector<Join> RunJoins;

    // ---- layout
    int CellWidth = 0;
    int RowPitch = 0;
    int FontHeight = 0;
    int Page1Rows = 0;
    int NextPageRows = 0;
    int PageCount = 0;
    int ColumnPageCount = 1;
    int FoldsPerSheet = 1;
    std::array<int, crosslimits::kFields> ColumnWidth{};
    std::array<int, crosslimits::kFields> ColumnPage{};
    std::array<std::uint8_t, crosslimits::kFields> ColumnSpanEdges{};
    std::array<std::uint8_t, crosslimits::kFields> TotalTitleDepth{};
    std::array<std::uint8_t, crosslimits::kFields> KeyTitleDepth{};
    std::array<QString, crosslimits::kFields> ColumnPageText;
    std::vector<PAGEINF> PageList;

    // Top (0.1 mm) of page 1 of a main table linked under the sub table: the
    // sub table's lowest bottom on its page plus the link offset. Set by the
    // engine before the layout; none places page 1 at "pnt".
    std::optional<int> SubLinkTop;
    // The form's group header switch: the first page of every page group is
    // laid out like page 1 (its origin, depth and rows). Set by the engine
    // before the layout.
    bool GroupStartsLikePage1 = false;

    // ---- what the last block drawn covered
    int DrawnLeft = 0, DrawnRight = 0, DrawnTop = 0, DrawnBottom = 0;

    // ---- import and totals
    void ResetWork();
    void ResetAggregates();
    void BuildColumnFlags();
    int ImportData(const QString *fields, int count);
    int AddRow(const QString *fields, int count, int level);
    void LoadRows();
    int ComputeCross(const QString *fields, int count, int final);
    int MatchSum2Row(const QString *fields, int count) const;
    // Whether the row is the extra total row of "ClossSum2Row" entry `entry`:
    // its text in the entry's fixed column (for an empty carry cell, the
    // nearest text above) ends with the entry's text.
    bool RowMatchesSum2Row(int row, int entry) const;
    bool HasForcedBreak() const;
    void MakeSampleRows();

    // ---- layout and pagination
    // Measures the font into a character cell and a row pitch.
    void CalcVisibleRange();
    // "endline" or "nextendline" within the paper.
    int EndLine(bool firstLayout) const;
    // The depth from the layout's top ("pnt" or "nextpnt") to its end line,
    // within the paper: the rows a page can hold follow from it.
    int AreaDepth(bool firstLayout) const;
    void PreparePages();
    // Copies the repeating group's widths over every instance, then gives
    // each column its column page within `pageWidth` (0.01 mm; 0 = no limit).
    void ShiftRepeatColumns(int pageWidth);
    void AssignColumnPages(int pageWidth);
    int NextSplitColumn(int from) const;
    int FitColumns(int from, int offset, int pageWidth, QString &text) const;
    int Paginate(int restartGroups = 0);
    void NormalizeKeyMarks();
    int GetPageHeight(int page) const;
    // Row positions a block of the page (1-based) shows: its rows' lines, or
    // the page's whole area when the page ends its group and "OutlineType" is 0.
    int PagePositions(int page) const;
    // The lowest y the blocks of the first sheet reach (the folds included).
    int FirstPageBottom() const;
    int RowsPerPage(int page, int blockHeight) const;
    int SheetsForPage(int page) const;
    int CountSheets() const;
    // The row page (1-based) of a sheet (1-based) and the sheet's index within it.
    int SheetToPage(int sheet, int *indexInPage) const;
    // Lays out the imported rows: column pages, pages, sheets. Returns the sheets.
    int Layout(int pageWidth);

    // ---- output pages (crosspageinfo.cpp)
    // Whether row page `page` (1-based) takes the page-1 layout: page 1, and
    // the first page of a page group when groups start like page 1.
    bool UsesFirstLayout(int page) const;
    // Sheets printed side by side, `perSheet` to a paper sheet: each entry
    // holds the first sheet (from 0) and the count. A paper sheet ends full,
    // at the end of a page group or at the end of the table.
    std::vector<SEELPAGEINFO> SideBySideSheets(int perSheet) const;
    // A sheet of the run (1-based, in *sheet) as its row page (1-based, back
    // in *sheet) and the sheet's index among that page's sheets (the answer,
    // from 0). Past the last sheet *sheet stays and the answer is 0.
    int GetClossTablePageInfo(int *sheet) const;
    // The sheet (1-based) holding index `index` of row page `page`; the index
    // is kept within the page's sheets. Pages past the last one give sheets
    // past the last one (a sheet past the end given back stays), so that
    // nothing is drawn for them.
    int SheetOfPage(int page, int index) const;

    // ---- cells and titles
    QString GetTitleText(int titleRow, int column) const;
    QString GetCarryTitleText(int titleRow, int column) const;
    int FoldColumn(int column) const;
    bool IsMarkerRow(int row) const;
    bool IsTotalLabel(const QString &text) const;
    int GetRowMark(int row) const;

    // ---- title rows (crosstitle.cpp); row 0 is the one nearest the data
    // The header line of the data a title row shows; negative for none.
    int TitleRowToHeaderLine(int titleRow) const;
    // Top of a title row, in 0.1 mm above the bottom of the title band.
    int TitleRowTop(int titleRow) const;
    // How far (0.1 mm) a narrow fixed column's bottom title reaches up into
    // the empty title rows above it; 0 for any other column.
    int TitleRowOffset(int column) const;
    // An empty cell stands under a total title above it: it is neither
    // merged into its left neighbour nor given a carried title.
    bool UnderTotalTitle(int titleRow, int column) const;
    // 1 when a line closes the column's cell of `titleRow` from the row below
    // (0: the cell runs down); `previous` answers for a column without titles.
    int TitleJoinsBelow(int column, int titleRow, int previous) const;
    // 1 when a line parts the column from the next one in the title row.
    int TitleNeedsVLine(int column, int titleRow) const;

    // ---- designer edits (design/crossedit.cpp)
    // The canvas shows the column handles (13 + n: the right edge of the
    // n-th column the canvas shows), the title and row handles and the
    // corner grip (9); the base's summary handle is not the cross table's.
    POINT HandlePoint(int handle) const override;
    // The corner grip the base has just dragged (its corner size): "round"
    // takes the size and, when no corner was rounded yet, the four corners
    // are. Recorded by the canvas's corner operation (5) before the drag; 1
    // when changed.
    int DragCorner();
    // The columns the canvas shows (the first column page), in order.
    std::vector<int> CanvasColumns() const;
    // A column handle dragged on the canvas: the column's setting slot takes
    // the width the handle now ends at, recorded for undo under the open
    // step; 1 when it changed (a width below 2 characters is refused).
    int DragColumnEdge(int handle);
    // The title and row handles the base has just dragged (its geometry holds
    // the canvas's heights): 10 the title band's bottom line ("TytlHi", the
    // lowest title row following), 11 the first row's bottom (the row pitch,
    // through "SpDot"), 300 and 301 the tops of title rows 0 and 1 (the rows
    // below ride with the handle, the band above gives or takes). Recorded under
    // the open step; 1 when changed, 0 when refused or unchanged.
    int DragTitleHandle(int handle);
    // The alignment commands: the area of page 1 (`page` 1) or of the later
    // pages moved so that the frame lines up with the reference rectangle by
    // alignment kind (1-6, 10, 11); origin and end recorded under the open
    // step. 1 when the area moved.
    int AlignArea(int left, int top, int right, int bottom, int kind, int page);
    // A per-column list about to be replaced whole: `restore` gives it back
    // on undo. Recorded as one kind-14 entry naming `listCode` under the open step.
    static constexpr int kUndoList = 14;
    void RecordListSnapshot(int listCode, std::function<void(CClossTblObj &)> restore);
    // Records what a canvas edit (create 1, delete 2, move 3, resize 4,
    // corners 5, order 12) will change, under the open step; `pageShown` says
    // which area (page 1 or later pages) the canvas shows.
    void RecordEdit(int operation, int value, int pageShown);
    // The area of the page shown takes the canvas frame after a move or a resize.
    void SetAreaFromFrame(int pageShown);
    // Puts the newest recorded value back.
    void UndoEdit(int code);
    // The property sheet's write-back (design/crosssheet.cpp) saves the whole
    // settings once before it changes them; UndoEdit puts such a copy back.
    static constexpr std::uint8_t kSettingsSnapshot = 120;
    void RecordSettingsSnapshot();
    void ClearSettingsSnapshots()
    {
        m_settingsSnapshots.clear();
        m_listSnapshots.clear();
    }
    // Font bookkeeping of the designer (design/crossdesign.cpp): 1 when form
    // font `number` is one of the table's and no longer matches `former`
    // ("face height"); the table's font numbers above a removed font lowered,
    // each recorded under `step` (1 when any changed).
    int FontChanged(int number, const QString &former) const;
    int OnFontRemoved(int number, int step);
    // In-place editing of the title cells of title row 0 (design/crossdesign.cpp):
    // the cell under a point, or the next (1) or previous (-1) column,
    // refused beyond the ends. The cell's font (the title column's font, else
    // the title font), null when there is no cell; the column edited is
    // EditTitleColumn.
    CFont *HitTestTitle(POINT point, RECT *cell, QString *text, int *drawType);
    CFont *EditNextTitleColumn(int direction, RECT *cell, QString *text, int *drawType);
    int EditTitleColumn = -1;
    // The edited column's own title, recorded for undo; 1 when it changed.
    int SetEditedTitleText(const QString &text);

    // ---- drawing
    // Draws the sheet (1-based) of the run, moved right by `shiftX` (a page
    // printed beside others on one paper sheet); the lowest y drawn.
    int Draw(CFDC *dc, DrawerHost &host, int sheet, int shiftX = 0);

    // Field control bits per field (kind 1 0x001 … kind 11 0x200).
    std::array<quint16, crosslimits::kFields> ColumnFlags{};
    std::array<int, crosslimits::kFields> ColumnCntrol{};
    std::array<std::uint8_t, crosslimits::kFields> ColumnTotalled{};
    bool HasMacroColumns = false;
    bool HasKind9Columns = false;

private:
    void closeLevels(const QString *fields, int count, int final, std::array<bool, 8> &closing,
                     int segments);
    void accumulate(int line, int segment, const QString *fields, int count);
    void accumulateGrand(const QString *fields, int count, int segment);
    double fieldValue(const QString *fields, int count, int field) const;
    void computeRatios(int line, int segments, int final, std::array<bool, 256> &done);
    QString totalText(int line, int segment, int field) const;
    void applyRunningTotals(std::vector<QString> &record);
    void evaluateLoadMacros(std::vector<QString> &record, int &lineStyle, int &lineWidth,
                            std::vector<std::pair<int, int>> &fonts,
                            std::vector<std::pair<int, int>> &highlights,
                            std::vector<std::pair<int, int>> &joins, bool &marker);
    int segmentCount(int *labelColumn) const;
    bool isSameSplitGroup(QString &previous, int titleRow, int column) const;
    bool fitRow(int row, int limit, int &remaining) const;
    // The lines of every row: its measured columns' texts laid out in their
    // fonts and widths.
    void calcRowLines();

    // Totals: [line][segment][field].
    using FieldSums = std::array<double, crosslimits::kFields>;
    std::vector<std::array<FieldSums, crosslimits::kSegments>> m_sum, m_max, m_min;
    std::array<std::array<int, crosslimits::kSegments>, crosslimits::kLevels> m_count{};
    std::array<FieldSums, crosslimits::kSegments> m_grandSum{}, m_grandMax{}, m_grandMin{};
    std::array<int, crosslimits::kSegments> m_grandCount{};
    std::array<std::array<QString, 8>, crosslimits::kLevels> m_breakTexts;
    std::array<int, crosslimits::kLevels> m_levelRows{};
    std::array<QString, crosslimits::kSegments> m_slotTexts;
    std::vector<QString> m_carryTexts;
    FieldSums m_runningSums{};
    bool m_totalsDue = false;
    bool m_markerPending = false;
    bool m_markerRemoved = false;
    bool m_hasDetail = false;
    bool m_limitShown = false;
    bool m_linkNoticeShown = false;
    bool m_keyMarksDone = false;
    int m_consecutiveTotals = 0;
    // Saved settings and lists belong to the object's own undo records: a
    // copy starts without them.
    template <class T>
    struct OwnRecords : std::vector<T> {
        OwnRecords() = default;
        OwnRecords(const OwnRecords &) : std::vector<T>() {}
        OwnRecords &operator=(const OwnRecords &) { return *this; }
    };
    OwnRecords<std::unique_ptr<CrossSettings>> m_settingsSnapshots;
    OwnRecords<std::function<void(CClossTblObj &)>> m_listSnapshots;
};

// The style bits of the settings' title and table fonts in `form` (plain
// without one): the decoration lines are written against them.
CrossFontStyles CrossFontStylesOf(const CrossSettings &settings, const FormDocument *form);
