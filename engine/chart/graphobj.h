#pragma once
// CGraphObj, the chart form object (print type 10, object kind 15): one of
// twelve chart kinds drawn from up to 30 series of values fed while a form
// runs. It holds its definition (settings, series and items, fed values and
// labels), the seven renderers that draw it, and the feeds and the page draw
// the engine calls.

#include "engine/chart/axisrenderers.h"
#include "engine/chart/graphrecords.h"
#include "engine/chart/ownrenderers.h"
#include "engine/model/drawobj.h"
#include "engine/model/printinfo.h"
#include "engine/model/propaccess.h"
#include "engine/model/undo.h"

#include <QString>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class CFDC;
class DrawerHost;
class FormObjectOwner;

// A grid's data group as the chart's grid link reads it: the rows of one key,
// the grid's columns and titles. The engine fills one from the grid named by
// GridName (the chart folder does not see the grid's class).
struct ChartGridSource {
    int columnCount = 0;              // the grid's colmCnt
    std::vector<QString> titles;      // run-time title when set, else the form's title
    std::vector<std::vector<QString>> rows;
};

// Where the page draw of a chart takes the engine's page state from; the
// engine fills one per page, tests fill it by hand.
struct ChartPageContext {
    PrintInfo info;                  // the run state of the page
    int layout = 0;                  // 0 normal, 1 sticker, 2 ladder, 4 cross-tab
    int page = 1;                    // from 1
    int pageCount = 1;
    int recordIndex = 0;             // the page's record (0-based)
    int printing = 0;
    int design = 0;                  // drawn on the designer's canvas
    int excelPicture = 0;            // either Excel picture setting is set
    int excelPictureOnly = 0;        // the first Excel picture setting is set
    // Sticker pages: the first record and the number of records on the page,
    // labels per row and column, the pitch (0.01 mm) and column-first order.
    int stickerFirst = -1;
    int stickerCount = 0;
    int stickerColumns = 1;
    int stickerRows = 1;
    int stickerPitchX = 0;
    int stickerPitchY = 0;
    int stickerColumnFirst = 0;
    // Ladder pages: the keys and y offsets of the groups drawn on the page
    // in the chart's band.
    std::vector<std::pair<int, int>> ladderGroups;
    // The grid link: the group of the named grid for a key; false when none.
    std::function<bool(const QString &grid, int key, ChartGridSource &out)> gridSource;
};

class CGraphObj : public CDrawObj {
public:
    static constexpr int kPrintType = kPrintChart;

    CGraphObj();
    CGraphObj(const GRAPH_DATASET &definition, FormObjectOwner *engine);
    explicit CGraphObj(FormObjectOwner *engine);
    // A deep copy, its renderers bound to the copy; the undo recorder starts
    // empty on the original's form list.
    CGraphObj(const CGraphObj &other);
    ~CGraphObj() override;

    void BindRenderers();

    // ---- data (feeds in chartfeeds.cpp)
    void ClearData();
    void SetDefaultSampleData();
    void SetDefaultSeriesAndItems();
    // 1 when taken, 0 when refused. mode 0 a record, 1 a whole line, 2 a single
    // value; keyOverride -1 chooses the key by the chart's settings.
    int AddDataRecord(int series, int set, int first, int reserved, const QString *fields,
                      int fieldCount, PrintInfo *runState, int mode, int keyOverride = -1);
    int SetSeriesName(int series, const QString &name, int key);
    // One "[@GraphData]" line; 1 when it held something.
    int SetItemLabels(const QString &chartName, bool vertical, bool axisLabels, bool tickLabels,
                      int axisMode, int fieldCount, const QString *fields, PrintInfo *runState);
    void LoadGridData(const ChartPageContext &page, int key);
    void LoadPageData(int key);

    int GetItemNames(std::vector<QString> &names);
    int GetMaxSeriesCount(int n, int countSeries);
    // The series value of the drawn hit area (legend mark or series area)
    // under the point in form units, -1 for none. `xLabels` asks for the
    // x labels: a chart naming its series then offers its first area only.
    // A chart fed from a grid takes no data columns: -1 with `refusal` set.
    int HitTestSeries(POINT point, bool xLabels, QString *refusal = nullptr) const;

    // ---- settings
    int CopySettings(const CGraphObj &other);
    void SetGraphRect(int left, int top, int right, int bottom);
    int SetProperty(const PROPVALUE &request);

    // ---- designer edits (design/chartedit.cpp)
    // Records what a canvas edit (create 1, delete 2, move 3, resize 4,
    // order 12) will change, under the open step.
    void RecordUndo(int kind, int value);
    // Writes back every changed field of a settings sheet's edited copy
    // (settings and the three texts), each old value recorded under one
    // step; the data key, the stock kind, the page and table modes, the
    // per-record flag, the rectangle and the edit page are not the sheet's.
    void ApplySettings(const GRAPH_DATASET &edited);
    // Replace the series or item definitions unless equal; the old list is
    // kept for undo (value kind 12 series, 13 items). 1 when replaced.
    int ApplySeries(const std::vector<SUBSIDI> &series);
    int ApplyItems(const std::vector<GRAPH_ITEM> &items);
    // Undoes the chart's newest record (category 14: a replaced list).
    int UndoChart(int category);
    // Kind 1: every right-axis series onto the left axis, undoably; the
    // number of series (kind - 1 for other kinds).
    int MoveAllSeriesLeft(int kind);
    // The replaced lists, newest last.
    std::vector<std::vector<SUBSIDI>> SeriesUndo;
    std::vector<std::vector<GRAPH_ITEM>> ItemsUndo;

    // ---- drawing (chartdraw.cpp)
    // Draws the copies of one page; the lowest bottom edge drawn, 0 for none.
    int DrawChart(CFDC *dc, DrawerHost &host, const ChartPageContext &page);
    void DrawKind(CFDC *dc, const RECT &rect, int key);
    int ExportExcelChart(CFDC *dc, const ChartPageContext &page, const RECT &rect, int key);

    GRAPH_SETTING &Setting() { return Data.Setting; }
    const GRAPH_SETTING &Setting() const { return Data.Setting; }

    // Members in the order of the object.
    RECT FrameRect{};
    CLineRenderer LineRenderer;
    CBarRenderer BarRenderer;
    CHBarRenderer HBarRenderer;
    CBandRenderer BandRenderer;
    CPieRenderer PieRenderer;
    CRadarRenderer RadarRenderer;
    CStockRenderer StockRenderer;
    GRAPH_DATASET Data;
    FormObjectOwner *Engine = nullptr;
    std::array<double, 9> DisplayedScale{};
    std::vector<LINE_NAME> KeyedSeriesNames;
    CUndoItem Undo;
    RENDERERTABLE RendererTable;
    int MaxSeries = -1;
    std::array<std::array<int, chart::kMaxSeries>, 2> LastKey{};
    struct HitArea {
        RECT rect{};
        int value = 0;
    };
    std::array<HitArea, chart::kMaxHitAreas> HitAreas{};
    int HitAreaCount = 0;
    std::vector<QString> SeriesNames;
    int GraphDataLineCount = 0;
    int GraphDataRecord = 0;

    // The engine's drawing services while a page is drawn (null otherwise).
    DrawerHost *PageHost = nullptr;
};
