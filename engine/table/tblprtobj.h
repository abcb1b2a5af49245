#pragma once
// CTblPrtObj: the table object. Data records become rows of a ruled table
// with a title area, a detail area and an optional summary area, placed once
// for page 1 and once for later pages. Break levels store total rows between
// the detail rows; the rows are then split into pages.
//
// Units are 0.1 mm, y up: pnt.y and nextpnt.y are negative, endline and
// nextendline positive depths below the top of the page.

#include "engine/base/rowstore.h"
#include "engine/model/drawobj.h"
#include "engine/model/propaccess.h"
#include "engine/model/undo.h"
#include "engine/table/tabledefine.h"
#include "engine/table/joinlist.h"
#include "engine/table/tablerecords.h"
#include "engine/table/rowentries.h"
#include "engine/table/rowkindlist.h"

#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <span>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CFDC;
class CFont;
class FormDocument;
class MacroHost;

// What the table asks of the engine that runs it. Every hook may be empty.
struct TableHost {
    // The engine's message path (a Japanese message; error = error icon).
    std::function<void(const QString &text, bool error)> showMessage;
    // Column macros and table references evaluate through it.
    MacroHost *macros = nullptr;
    // "Insert a page break" after a total row: the engine stores the marker
    // row through AddPageBreakRow.
    std::function<void()> insertPageBreak;
    // Sets bit `bit` in the engine's mark byte of stored row `row`.
    std::function<void(int row, int bit)> markRow;
    // The engine draws at a zoom other than 100 %.
    std::function<bool()> zoomed;
};

// Options of one page split that come from the engine.
struct TableSplitOptions {
    int pageMode = 0;          // the engine's page mode; non-zero takes rows without fitting
    bool continuous = false;   // a list output: every row on one page, marker rows end none
    bool onePage = false;      // one-page setting (with page mode 1)
    bool excelDevice = false;  // the split is for the Excel device
    bool output = false;       // counted for printing or file output
    bool firstAreaAfterBreak = false;  // the page after a forced break uses the page-1 area
    int pagesPerSheet = 0;     // n: n + 1 form pages on one sheet
    bool headerBreak = false;  // the table-header break option
    int gridHeight = 0;        // height of a grid placed under the table (0 none)
    int largestGrid = 0;       // the tallest grid object of the form
    int pageHeight = 0;        // height of the paper (0.1 mm), for the grid-only extra page
    bool printing = false;
    CFDC *device = nullptr;    // the device the pages are counted for, when there is one
};

// The sheets of one split when several form pages share a sheet.
struct TableSheet {
    int firstPage = 0;
    int pageCount = 0;
};

// Settings of a table, each named after its key in the "@Table" block.
struct TBLSETTING {
    template <class T>
    using Cols = std::array<T, tablelimits::kColumns>;

    TBLSETTING();

    POINT pnt{};
    POINT nextpnt{};
    int SamePg = 0;
    int drawTypeTitle = 0;     // DRAWTYPE first value
    int drawTypeDetail = 0;    // DRAWTYPE second value
    int pagePrFlag = 0;
    std::array<int, 3> pagePrValues{};
    QString pagePrText;
    int GyoSenSyu = 0;
    COLORREF bandColor = 0;
    int bandStart = 0;
    int GYODOT = 0;
    std::array<int, 3> NGyoCnt{};   // N, width (255 not set), kind
    std::array<int, 5> Marg{};
    std::array<int, 2> SinglMarg{};
    int OutlineType = 0;
    int SpDot = 0;
    int endline = 0;
    int nextendline = 0;
    int colmCnt = 0;
    Cols<int> appos{};
    Cols<int> len{};
    std::array<int, 2> splitPos{};
    std::array<int, 2> splitIndent{};
    int splitCount = 0;
    int Keisendot = 0;
    COLORREF colorC = 0, colorP = 0, colorF = 0, colorV = 0, colorH = 0;
    int Tytlvpos = 0, Vpos = 0, BottomVpos = 0;
    int TytlcolmCnt = 0;
    std::vector<QString> titleTexts;
    Cols<int> tytllen{};
    std::array<int, 2> tytlSplitPos{};
    std::array<int, 2> tytlSplitIndent{};
    int tytlSplitCount = 0;
    int TytlHi = 0;
    int TytlKeisendot = 0;
    int TytlKeisensyu = 0;
    Cols<int> tytlappos{};
    COLORREF colorU = 0, colorT = 0, colorY = 0;
    int KurikosiKind = 0;
    int KurikosiColumn = 0;
    QString Kurikosi;
    int BottomType = 0;
    int BottomHi = 0;
    int BottomColmCnt = 0;
    Cols<int> BottomLen{};
    Cols<int> BottomPos{};
    int BottomKeisendot = 0;
    int BottomKeisensyu = 0;
    std::vector<QString> bottomTexts;
    Cols<BOTTOMSUM> BottomSum;
    COLORREF colorB = 0, colorM = 0, colorW = 0;
    int BtmDrawType = 0;
    QString utiwakeText;
    FontRef utiwakeFont;
    int utiwakeColumn = 0, utiwakeRow = 0, utiwakePrint = 0;
    Cols<int> TytlVDot{};
    Cols<int> VDOT{};
    int DefVerDot = 0;
    Cols<int> BottomTytlVDot{};
    int round = 0;
    int roundLetters = 0;
    int WIDTH = 0;
    int TYTLAMI = 0, AMI = 0, BOTTOMAMI = 0, BANDAMI = 0;
    Cols<int> tytlFontKazari{};
    Cols<int> FontKazari{};
    Cols<int> BottomFontKazari{};
    int AddSpace = 0;
    int HSHIDE = 0;
    int HIDECOLM = 0;
    std::array<int, 2> KEISKIPSAME{};
    int kubunCount = 0;
    int kubunLevel = 0;
    int kubunColumn = 0;
    int kubunPlacement = 0;
    Cols<std::uint8_t> kubunFlags{};
    int titleFontNumber = -1;
    int detailFontNumber = -1;
    int bottomFontNumber = -1;

    std::vector<FONTINFO> MeiFont, TytlFont, BottomFont;
    std::vector<VERCOLORINFO> VerTxColor, VerPsColor, TytlClmTxColor, TytlClmPsColor,
        BtmClmTxColor, BtmClmPsColor;
    std::vector<KUGIRI> Kugiri;
    std::vector<TYTLKEISENINFO> tytlkeisen;
    std::vector<CNTROL> Cntrol;
    std::vector<COLMKAZARI> TYTLCOLMVPOS, TYTLDRAWCOLMTYP, COLMVPOS, DRAWCOLMTYP,
        BOTTOMCOLMVPOS, BOTTOMDRAWCOLMTYP;
    std::vector<SYOUKEI> Syoukei;
    std::vector<COLMKAZARI> MojiTate, DrawMode, Kinsok;
    std::vector<COLMOFFSET> colmOffset;
};

class CTblPrtObj : public CDrawRect {
public:
    // One output page of the table.
    struct PAGEINF {
        int nFirstRow = 0;
        int nRows = 0;
        int nKind = 0;       // 0 normal, 1 summary-only extra page, 2 grid-only extra page
        int nGroup = 1;      // break group, from 1
        int bBreakEnd = 0;   // closed by a forced break, a marker row or the end of the data
        // Whether a marker row may lie among the page's rows: the split knows
        // of the pages it made that none does.
        bool markersInside = true;
    };

    explicit CTblPrtObj(FormDocument *doc);
    ~CTblPrtObj() override;

    static const QString &PageBreakText();   // "~改~ペ~ー~ジ~"
    static const QString &BreakPlaceholder();

    // ---- set-up (form block)
    // Builds the settings from a read definition; false when a value outside
    // the limits was dropped.
    bool SetupFromDefinition(const TBLDEFINE &def);
    void SetupSummaryArea(const TBLDEFINE &def);
    void SetUtiwake(const QString &text, int font, int column, int row, int print);
    // The block as the form file stores it; sameKind leaves out the section line.
    void WriteTableBlock(QString &out, bool sameKind) const;

    // ---- fonts, rows per page, break columns
    // measureSample gives the width (0.1 mm) of 17 full-width characters in a
    // font, or is empty when there is no measuring device.
    using SampleMeasure = std::function<int(const LOGFONT &font)>;
    int FitDetailFont(const SampleMeasure &measure);
    // Table width = the detail columns before the second-line split, each
    // (len + 1) x character pitch; the number of columns counted.
    int UpdateTableWidth();
    void CalcRowsPerPage(const SampleMeasure &measure);
    void PrepareBreakColumns();
    void BuildColumnFlags();

    // ---- run
    void InitRunStore();
    void ResetRunData();
    // The first record or data command of a run: drops the design view's
    // sample rows once; later calls of the run keep what it stored.
    void BeginRunData();
    // A record's fields are read where they are (the reader's line): only
    // the cells the row stores are copied, into the row store.
    int ImportRecord(const QStringView *fields, int count);
    int ImportRecord(const QString *fields, int count);
    int AddRow(const QStringView *fields, int count, int level, int prefixed);
    int AddRow(const QString *fields, int count, int level, int prefixed);
    void AddPageBreakRow(const QString &text);
    void AddRecord(const QStringView *fields, int count, int final);
    // Running totals written over their columns' fields; the texts made are
    // kept in `made`, which the fields then view.
    void ApplyRunningTotals(QStringView *fields, int count, QVarLengthArray<QString, 8> &made);
    void MarkGroupBreak() { m_bReferencesActive = 1; }
    void ClearRunningTotals() { m_runningTotals.fill(0); }
    int TotalKind(int level, int column) const;
    double TotalValue(int level, int segment, int column) const;
    bool IsPageBreakRow(int row) const;

    // ---- overrides of data commands (1 stored, 0 refused)
    int AddCellFont(int column, int font);
    int AddCellFontHighlight(int column, int decoration);
    int AddCellColor(int kind, int column, COLORREF color, int extra);
    int AddRowLineThick(int width);
    int AddRowLineStyle(int style, int next);
    int AddColumnJoin(int first, int count, int align, COLORREF text, COLORREF fill, int origin);
    int AddErasedVertLineRow();
    int AddHiddenCells(const std::array<std::uint8_t, tablelimits::kColumns> &flags);
    int SetTitleColumnFont(int column, int font);
    int SetBottomColumnFont(int column, int font);
    int SetTitleText(int column, const QString &text);
    int SetSummaryText(int column, const QString &text);
    int SetCellText(int row, int column, const QString &text);
    int SetPageTitleText(int column, const QString &text, int key);
    int SaveHideColumns();
    // Width or kind of the line under a stored row set by a data command or
    // macro, -1 when none or when the row lies beyond lastRow. A second entry
    // right after the first for the same row wins.
    int GetRowLineThick(int row, int lastRow) const;
    int GetRowLineStyle(int row, int lastRow) const;

    // ---- values for macros and texts
    void SetSumReference(int flag, int column);
    QString TableValueText(const QString &name, int n, bool groupContext) const;
    QString CellTextByName(const QString &name, int n) const;
    int GroupNumberOfRow(int n) const;
    int RowRecordNumber(int n, int mode) const;
    // The data record (from 1) that stored row n (from 1) belongs to: each
    // forced break starts the next record; -1 for a total, category or
    // marker row and for a row the table does not hold.
    int MapRowToRecord(int n) const;
    int RowPositionInPage(int &position, int row) const;
    // The index in m_pages of the page holding stored row `row` (from 0); -1 for none.
    int PageIndexOfRow(int row) const;
    int IsGroupStart(int page, const std::vector<TableSheet> *sheets = nullptr) const;
    void InitBottomSums();
    // The summary sums of `mode` (0 all rows, 1 the page's, 2 its break
    // group's) into the summary cells. A range summed before is answered
    // from the last sums kept: every page of a run asks for the same total
    // or group, and summing all rows again per page grows with the square
    // of the rows.
    void ComputeSummarySums(int mode, int page);
    // The indexes [first, last] of m_pages in the break group of `page`
    // (from 1); {-1, -1} for a page not there. Pages keep their groups in
    // ascending order, so this is a search, not a walk over the run.
    std::pair<int, int> GroupPageRange(int page) const;
    int HasPageBreakAfterTotal() const;
    QString EvalColumnMacro(int kind, const QString &name, int row, const QString *rowTexts,
                            int count);

    // ---- design view
    void FillSampleRows();

    // ---- page split
    int SplitPages(const TableSplitOptions &options);
    // Text lines of every stored row: the cells of wrapping and link columns
    // measured in their box on `device`, or on a measuring context of the
    // table's own when there is none.
    void CalcRowLineCounts(CFDC *device = nullptr);
    int FitRow(int position, int areaTop, int endDepth, int row, bool &summaryDoesNotFit,
               bool printing);

    // ---- one output page: hidden columns, erased line slots, cell texts
    // The detail width up to the first second-line split on `page`, hidden
    // columns left out unless `showHidden`; 0 (nothing stored) without a pitch.
    int CalcTableWidth(int page, int showHidden);
    void LoadPageHiddenColumns(int page);
    // Widths of a title or summary area once the page's hidden detail columns
    // are taken out; -1 = not drawn.
    void MapHiddenColumnWidths(int count, TBLSETTING::Cols<int> &out,
                               const TBLSETTING::Cols<int> &widths) const;
    void LoadPageErasedRows(int page);
    bool ColumnShown(int column) const
    {
        return m_bShowHidden || column < 0 || column >= tablelimits::kColumns
               || !m_pageHidden[size_t(column)];
    }
    bool SlotErased(int slot) const
    {
        return slot >= 0 && slot < int(m_erasedSlots.size()) && m_erasedSlots[size_t(slot)];
    }
    // Resets the merge states of every stored row before a page is drawn.
    void ResetMergeStates();
    // The text a detail cell shows on `page` (0 turns merging off); `box` may
    // be lowered over the rows that repeat it. `duplicate` is set for a
    // suppressed repeat.
    QString GetCellText(bool &duplicate, RECT &box, int lineOffset, int row, int column,
                        int page, bool firstCall);
    // The stored texts of a row read into a buffer at once (see
    // cellcodec::RowChars): the cells a column shows as stored
    // (ShowsStoredText) are read from there without a string each.
    std::ptrdiff_t StoredRowChars(int row, char16_t *out, std::ptrdiff_t room,
                                  std::ptrdiff_t *starts, std::size_t cells) const
    {
        return row < 0 || row >= RowCount() ? -1
                                            : m_rows[size_t(row)].chars(out, room, starts, cells);
    }
    // Whether GetCellText gives a cell's stored text as it is: neither the
    // second range (active when its first column is above 0) nor the first
    // holds the column on this page.
    bool ShowsStoredText(int column, int page) const
    {
        const bool inSingle = page != 0 && s.SinglMarg[0] > 0 && column >= s.SinglMarg[0]
                              && column <= s.SinglMarg[1];
        const bool inMerge = s.Marg[2] == 0 && column >= s.Marg[0] && column <= s.Marg[1]
                             && page != 0;
        return !inSingle && !inMerge;
    }
    // Columns of the first join of (row, column), -1 when none.
    int FindColumnJoin(int row, int column, int *align, COLORREF *text, COLORREF *fill) const;
    // The joins that may lie on rows [first, end), in the order they were
    // made (see JoinList); callers still test each join's row.
    JoinList::Range JoinsOfRows(int first, int end) const { return m_joins.onRows(first, end); }
    QString ApplyAddSpace(int column, const QString &text) const;
    // One column's text of the carry-forward line.
    QString GetCarryForwardText(int previousRow, int column, int page, int restart);

    // What the decoration macros of one cell gave; flags are the macro
    // interpreter's result bits, ORed over the column's macros.
    struct CellDecoration {
        int flags = 0;
        QString text;
        COLORREF textColor = COLORREF(-1);
        int font = -1;
        int style = -1;
        int join = 0;
        int align = -1;
        QString drawItem;
        COLORREF pastColor = COLORREF(-1);
        int lineStyle = 0;
        int lineWidth = 0;
        int strikeOut = 0;
    };
    // `storedCells`: the macros read the row's cells as stored, total marks
    // included (as the cell backgrounds are filled), rather than as shown.
    CellDecoration EvalDecorationMacros(int row, int column, MacroHost *macros,
                                        bool storedCells = false);
    // What the decoration macros of one drawn cell ask of the page's ruled
    // lines: the row's line width and style, a join over the next columns.
    void KeepDecorationLines(int row, int column, const CellDecoration &deco);


    // ---- designer editing (engine/table/design)
    // The area or column the canvas picked (the table-link state): relation
    // 2 title, 3 detail, 4 summary; column -1 for a whole area. False when
    // no selection applies.
    bool PickedArea(int &relation, int &column) const;
    // Queries of the ribbon and canvas; -1 (255 for bytes, null for fonts)
    // when there is nothing to show.
    int GetColumnCount(int title) const;
    int HasAreaSelection() const;
    int GetSelectedAlignment() const;
    int GetSelectedVpos() const;
    int GetSelectedDrawType() const;
    CFont *GetSelectedFont() const;
    int GetSelectedFontDecoration() const;
    int GetSelectedLineStyle() const;
    int GetSelectedLineWidth() const;
    COLORREF GetSelectedFillColor() const;
    // 6 detail, 7 title, 8 summary, 0 when the table does not use the font.
    int GetFontUse(const CFont *font) const;
    // 1 when engine font `number` is the detail font and no longer matches
    // `description` ("face height").
    int DetailFontDiffers(int number, const QString &description) const;
    // In-place title editing: the title cell under a point, or the next or
    // previous one (direction 1 / -1). The cell's font, null when none.
    CFont *HitTitleCell(POINT point, RECT *cell, QString *text, int *drawType);
    CFont *StepTitleEdit(int direction, RECT *cell, QString *text, int *drawType);
    int EditedTitleColumn() const { return m_nEditTitleColumn; }

    // Setters, each change recorded for undo under the open step; 1 when
    // the table changed.
    int SetProperty(const PROPVALUE &request, int column = -1);
    int SetSelectedColor(int kind, COLORREF colour);
    int SetSelectedFont(CFont *font);
    int SetSelectedDrawTypeOrVpos(int value, int vpos);
    int OnFontRemoved(int number);
    // List replacements: equal content records nothing.
    int ReplaceFontList(int area, const std::vector<FONTINFO> &list);
    int ReplaceColorList(int area, int colourKind, const std::vector<VERCOLORINFO> &list);
    int ReplaceColumnValueList(int type, int area, const std::vector<COLMKAZARI> &list);
    int ReplaceTitleLineList(const std::vector<TYTLKEISENINFO> &list);
    int ReplaceKugiriList(const std::vector<KUGIRI> &list);
    int ReplaceControlList(const std::vector<CNTROL> &list);
    int ReplaceSyoukeiList(const std::vector<SYOUKEI> &list);
    int ReplaceOffsetList(const std::vector<COLMOFFSET> &list);
    // Undoes the newest saved entry of kind `kind`; `pageShown` picks the
    // area origin afterwards.
    void UndoStep(int kind, int pageShown);

    // Geometry on the canvas. pageShown: the page the canvas shows (1 for
    // the first-page area).
    void RecordMoveUndo(int kind, int value, int pageShown);
    int SetAreaFromRect(const RECT &rect, int pageShown, bool followX = false);
    // A boundary handle was dragged; 1 when a width changed.
    int DragColumnBoundary(int handle, bool ctrl);
    // Fits the detail columns (all) or the picked one to their widest
    // sample text, under the open step (the command opens a new one); 1
    // when a width changed.
    int FitColumnWidths(bool all);
    int FitColumnWidth(int column);

    // Column commands: each works on a copy of the settings and writes it
    // back as one undo record; 1 when the table changed. Columns 0-based;
    // width -1 is the default 10.
    int InsertDetailColumns(int count, int position, int width = -1);
    int DeleteDetailColumn(int column, bool move = false);
    int MoveDetailColumn(int from, int to);
    int InsertTitleColumns(int count, int position);
    int DeleteTitleColumn(int column);
    int CommitColumnLayout(const TBLSETTING &wanted);
    void AfterColumnLayoutChange();
    // Aligns the page-1 (page 1) or later-page area with a reference
    // rectangle (left a, top b, right c, bottom d): kinds 1-6, 10 and 11.
    int AlignArea(const RECT &reference, int kind, int page);
    // The property sheet's line page and carry-forward line, compared,
    // recorded and written back; 1 when anything changed.
    struct LineSettings {
        int Keisendot = 0, OutlineType = 0, TytlHi = 0, TytlKeisendot = 0, TytlKeisensyu = 0;
        int GyoSenSyu = 0;
        QString GYODOT, DefVerDot, nGyoCount, nGyoWidth;
        int SpDot = 0, BottomHi = 0, BottomKeisendot = 0, nGyoKind = 0, BottomKeisensyu = 0;
    };
    int SetLineSettings(const LineSettings &values);
    int SetKurikosi(int kind, const QString &text, int value);
    // The designer's rectangle, band heights and handle positions for the
    // page drawn (left and right of the frame, its top and frame bottom).
    void SetDesignGeometry(int page, int left, int right, int top, int detailBottom,
                           int frameBottom, int slotHeight);
    static constexpr COLORREF kLinkFrameColour = 0x666699;

    // ---- state read by the engine, the drawers and the tests
    TBLSETTING s;
    CUndoItem m_undo;
    TableHost m_host;
    FormDocument *m_pDoc = nullptr;

    int m_nPageCount = 0;
    int m_nPage1Rows = 0;
    int m_nPage2Rows = 0;
    int m_nPage1RowsWithSummary = 0;
    int m_nPage2RowsWithSummary = 0;
    int m_bHasSummaryCalc = 0;
    int m_nTableWidth = 0;
    int m_nTableBottom = 0;
    int m_nFrameTop = 0;       // of the last page drawn
    int m_nFrameBottom = 0;
    POINT m_areaOrigin{};
    int m_nCharPitch = 0;
    int m_nRowPitch = 0;
    int m_nFontHeight = 0;
    int m_bRemeasure = 0;
    LOGFONT m_fittedFont{};
    int m_bHoldsData = 0;      // rows fed by the engine (the sample rows leave them)
    int m_bExtraPage = 0;
    // Depth (0.1 mm) the last page keeps free inside the frame for a grid
    // placed there (the split's grid height); 0 when none.
    int m_nGridReserve = 0;
    bool m_bLinkWarningShown = false;
    // The title column edited in place (-1 none).
    int m_nEditTitleColumn = -1;
    // Undo snapshots of replaced lists, by sub-kind: each restores its list.
    std::array<std::vector<std::function<void(CTblPrtObj &)>>, 20> m_listSnapshots;

    // The row store: rows of cells (colmCnt + 8 cells), packed.
    RowStore m_rows;
    // Per-row merge states and text line counts. They are filled when a page
    // is drawn or the rows are measured, not while rows are stored, and may
    // end before the last row: a row past the end has no merge state (0xFF)
    // and one line. A run of many pages thus keeps no bytes per row for them
    // unless the form merges or wraps cells.
    std::vector<std::uint8_t> m_mergeA, m_mergeB;
    std::vector<int> m_lineCounts;
    // Rows whose merge states a page's drawing may have set since the last
    // reset: [first, end). Only these are cleared for the next page.
    int m_mergeTouchedFirst = 0;
    int m_mergeTouchedEnd = 0;
    int RowLineCount(int row) const
    {
        return row >= 0 && row < int(m_lineCounts.size()) ? m_lineCounts[size_t(row)] : 1;
    }
    // What each stored row is: -1 detail, 0-7 total of that level, 8 category,
    // 9 page-break marker.
    RowKindList m_rowKinds;
    enum : std::int8_t { kRowDetail = -1, kRowCategory = 8, kRowMarker = 9 };
    int RowCount() const { return int(m_rows.size()); }
    // Grown by small blocks, not copied whole as a long run adds pages.
    std::deque<PAGEINF> m_pages;
    std::vector<TableSheet> m_sheets;

    // Column flag words and their entries.
    std::array<quint16, tablelimits::kColumns> m_columnFlags{};
    std::array<int, tablelimits::kColumns> m_columnEntry{};
    std::array<int, tablelimits::kColumns> m_columnZ{};
    std::array<POINT, tablelimits::kColumns> m_offsets{};
    std::array<std::uint8_t, tablelimits::kColumns> m_totalled{};
    int m_bMacroColumns = 0;
    int m_bDecorationColumns = 0;

    // Break levels (by position in Syoukei) prepared for the run.
    std::array<std::array<int, tablelimits::kBreakColumns>, tablelimits::kLevels> m_breakColumns{};
    std::array<int, tablelimits::kLevels> m_breakCount{};
    std::array<int, tablelimits::kLevels> m_lastBreakColumn{};

    // Run-time overrides.
    std::vector<TABLEFONTITEM> m_cellFonts, m_cellDecorations;
    std::vector<COLMCOLORINFO> m_cellTextColors, m_cellFillColors;
    std::vector<HORIZINFO> m_rowLineWidths, m_rowLineStyles;
    JoinList m_joins;
    // The same kinds of override that decoration macros make while a page's
    // rows are drawn, for that page's ruled lines only: row line widths and
    // styles, and joins (row, first column, count). Emptied before each
    // page's rows are drawn.
    std::vector<HORIZINFO> m_pageLineWidths, m_pageLineStyles;
    std::vector<COLMKETUGO> m_pageJoins;
    // Finders by row of the lists above (reset where the lists are cleared).
    RowOrderCheck m_fontOrder, m_decorationOrder, m_textColourOrder, m_fillOrder;
    RowOrderCheck m_lineWidthOrder, m_lineStyleOrder;
    std::vector<int> m_erasedVertLineRows;
    std::vector<HIDECOLM> m_hiddenCells;
    std::array<QString, tablelimits::kColumns> m_runTitleTexts;
    std::array<QString, tablelimits::kColumns> m_runSummaryTexts;
    std::vector<TEXT_ITEM> m_pageTitleTexts;
    std::array<int, tablelimits::kColumns> m_titleFontOverride{};
    std::array<int, tablelimits::kColumns> m_bottomFontOverride{};
    std::array<std::uint8_t, tablelimits::kColumns> m_emptyColumn{};

    // Reference totals ("Table.sum(").
    std::vector<SUMMACRO> m_sumMacros;
    std::array<std::uint8_t, tablelimits::kColumns> m_referenced{};
    int m_bReferencesActive = 0;
    int m_nReferenceGroup = 0;

    // Per-page tables of the page being drawn.
    int m_bShowHidden = 0;
    std::array<std::uint8_t, tablelimits::kColumns> m_pageHidden{};
    TBLSETTING::Cols<int> m_titleWidths{};
    TBLSETTING::Cols<int> m_bottomWidths{};
    std::vector<std::uint8_t> m_erasedSlots;
    int m_bAnyErased = 0;
    double m_digitPitch = 0;
    int m_bGridNoticeShown = 0;
    int m_bRestartAreas = 0;   // every break group starts with the page-1 area

    int m_nGroupRecord = 0;    // "@R№"
    int m_nRunRecord = 0;
    std::array<int, tablelimits::kLevels> m_levelRows{};
    int m_nTrailingTotals = 0;
    int m_bSegmentMismatch = 0;
    // Counts every rewrite of a stored cell, so that sums kept over rows
    // know when they are stale.
    unsigned m_nCellEdits = 0;

private:
    // The last summary sums: over rows [first, end) of a store of `rows`
    // rows after `edits` cell rewrites, for the summary cells' (kind,
    // column) as listed.
    struct SummarySumsKept {
        bool valid = false;
        int first = 0;
        int end = 0;
        int rows = 0;
        unsigned edits = 0;
        std::vector<std::pair<int, int>> sources;
        std::vector<double> sums;
    };
    SummarySumsKept m_summaryKept;
    struct Accumulator {
        double sum = 0;
        double max = -9999999999999.0;
        double min = 9999999999999.0;
        void reset() { *this = Accumulator{}; }
        void add(double v)
        {
            sum += v;
            max = std::max(max, v);
            min = std::min(min, v);
        }
    };
    struct CategoryEntry {
        QString key;
        int count = 0;
        std::array<double, tablelimits::kColumns> sums{};
    };

    int cellsPerRow() const { return s.colmCnt + tablelimits::kSpareCells; }
    bool rowStoreFull() const { return RowCount() >= tablelimits::kMaxRows; }
    void showMessage(const QString &text, bool error = false) const;
    void showLimitMessage();
    double fieldValue(int column, QStringView text) const;
    void accumulateGrand(const QStringView *fields, int count, int segment);
    void addToCategory(int level, const QStringView *fields, int count);
    void emitCategoryRows();
    void computeRatios(int r, int nSeg, int final, std::array<std::uint8_t, 78> &handled);
    void closeReferenceTotals();
    void dropLastRow();
    int findColumnFormat(int column, QString &picture) const;
    QString formatMacroNumber(int column, double value) const;
    // The macro text as it is run: "case " gets "switch [c] " in front, and with
    // `operators` a leading operator gets "[c]".
    QString prepareMacro(const CNTROL &entry, bool operators) const;
    bool segmentsOk() const;
    void addPage(int kind, int first, int end, int group, int breakEnd, int &sheetCount,
                 int &sheetStart, const TableSplitOptions &options);
    int pageBreakLevels() const;

    std::array<double, tablelimits::kColumns> m_runningTotals{};
    std::array<Accumulator, tablelimits::kCells> m_refTotals;
    std::array<int, tablelimits::kCells> m_refCounts{};
    int m_bReferencePending = 0;
    int m_bPendingData = 0;
    int m_bMarkerPending = 0;
    int m_bLimitShown = 0;
    std::array<std::array<QString, tablelimits::kBreakColumns>, tablelimits::kLevels> m_keys;
    // The segment column's text of the last record of each segment: the
    // segment's name on its total rows.
    std::array<QString, tablelimits::kSegments> m_segmentNames;
    std::array<std::array<std::array<Accumulator, tablelimits::kColumns>, tablelimits::kSegments>,
               tablelimits::kLevels>
        m_level;
    std::array<std::array<int, tablelimits::kSegments>, tablelimits::kLevels> m_levelCount{};
    std::array<std::array<Accumulator, tablelimits::kColumns>, tablelimits::kSegments> m_grand;
    std::array<int, tablelimits::kSegments> m_grandCount{};
    std::vector<CategoryEntry> m_categories;
    std::vector<QString> m_lastRow;
    int m_nRunningPageHeight = 0;
    std::vector<int> m_evaluating;  // columns whose "Table(" reference is being evaluated
};

// Reads an "@Table" block (the lines after the section line, up to the first
// blank line) through `nextLine` into a new table; `unsupported` is set when
// a key was unknown, a count mismatched or a value was dropped.
std::unique_ptr<CTblPrtObj> ReadTableBlock(FormDocument *doc,
                                           const std::function<bool(QStringView &)> &nextLine,
                                           int offsetX, int offsetY, bool &unsupported);
