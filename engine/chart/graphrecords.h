#pragma once
// The chart's records: GRAPH_SETTING (every setting of a chart, zeroed,
// copied and compared as a whole), the series and item definitions, the runs
// of fed values, labels and names, the points a renderer plots, and
// GRAPH_DATASET, the definition through which the form reader builds a chart.
//
// Units: positions and sizes are 0.1 mm with y up; colours are RGB values
// (red in the low byte); the fields documented "-1 none" hold -1 for no fill.

#include "engine/model/fontref.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace chart {

constexpr int kMaxSeries = 30;        // series definitions and value arrays
constexpr int kMaxItems = 300;        // item definitions
constexpr int kRunSlots = 500;        // value slots of one fed run
constexpr int kMaxHitAreas = 300;
constexpr int kKindCount = 12;        // GraphType 0-11 are drawn
constexpr int kNoColour = -1;

// GraphType codes.
enum Kind : int {
    kBar = 0,
    kStackedBar = 1,
    kArea = 2,
    kLine = 3,
    kRadar = 4,
    kPie = 5,
    kDoughnut = 6,
    kBand = 7,
    kPareto = 8,
    kHBar = 9,
    kStackedHBar = 10,
    kStock = 11,
};

// The names of the 21 chart choices (kinds 0-11 and the 3-D combinations 12-20).
QString KindName(int code);

} // namespace chart

struct GRAPH_SETTING {
    std::int16_t DataKey = 0;
    std::int16_t GraphType = 0;
    std::int16_t KabukaType = 0;
    std::int32_t Disp3DType = 0;
    std::int16_t RotateX = 0;
    std::int16_t RotateY = 0;
    std::int16_t Height3D = 0;
    std::int16_t Depth3D = 0;
    std::int8_t PageDisplayMode = 0;
    std::int8_t TablePosition = 0;
    std::int8_t PerRecordData = 0;
    RECT RectSetting{};
    std::int8_t FrameLineStyle = 0;
    std::int8_t FrameLineWidth = 0;
    COLORREF FrameLineColor = 0;
    std::int8_t MainLineStyle = 0;
    std::int8_t MainLineWidth = 0;
    COLORREF MainLineColor = 0;
    std::int8_t SubLineStyle = 0;
    std::int8_t SubLineWidth = 0;
    COLORREF SubLineColor = 0;
    FontRef XScaleFont;
    FontRef YScaleFont;
    FontRef LegendFont;
    std::int8_t XFontStyle = 0;     // 1 bold, 2 italic, 4 underline, 8 strike-out
    COLORREF XFontColor = 0;
    std::int8_t YFontStyle = 0;
    COLORREF YFontColor = 0;
    std::int8_t LegendFontStyle = 0;
    COLORREF LegendFontColor = 0;
    std::int32_t PastColor = 0;     // plot area fill, -1 none
    std::int8_t PastPattern = 0;
    std::int8_t BarSpaceType = 0;   // 0 automatic, 1 no gap, 2 BarSpace
    std::int16_t BarSpace = 0;
    std::int8_t BarColorType = 0;   // 0 series colour, 1 item colours
    std::int8_t Hanrei = 0;         // legend shown
    std::int8_t StrapType = 0;      // segment texts of pie, doughnut and band
    std::int8_t LrFlameType = 0;
    std::int8_t XDataType = 0;      // 0 numbers, 1 strings
    std::int8_t XNumLabelDir = 0;
    std::int8_t XStrLabelDir = 0;
    std::int8_t GridLineAxis = 0;
    std::int8_t XAuto = 0;
    std::int8_t XScaleHidden = 0;
    std::int8_t XGridLine = 0;
    std::int32_t XSubScale = 0;
    std::int8_t XComma = 0;
    std::int8_t YAuto = 0;
    std::int8_t Y2Auto = 0;
    std::int8_t YMinFixed = 0;
    std::int8_t Y2MinFixed = 0;
    std::int8_t YAxisDisp = 0;      // 0 left, 1 right, 2 both, 3 none
    std::int8_t YGridLine = 0;
    std::int32_t YSubScale = 0;
    std::int8_t YComma = 0;
    std::int8_t IntersectType = 0;
    double IntersectValue = 0;
    double XMin = 0, XMax = 0, XStep = 0;
    double YMin = 0, YMax = 0, YStep = 0;
    double Y2Min = 0, Y2Max = 0, Y2Step = 0;
    double UclValue = 0;
    double LclValue = 0;
    std::int16_t UclDisp = 0;
    std::int16_t LclDisp = 0;
    std::int8_t CtrlLineWidth = 0;
    std::int8_t CtrlLineStyle = 0;
    COLORREF CtrlLineColor = 0;
    std::int16_t CtrlFill = 0;
    std::int16_t CtrlFillPattern = 0;
    COLORREF CtrlFillColor = 0;
    std::int8_t CenterDisp = 0;
    std::int8_t CenterAtValue = 0;  // 1 or 2: the centre lines stand at CenterX, CenterY
    std::int8_t CenterLineWidth = 0;
    std::int8_t CenterLineStyle = 0;
    COLORREF CenterLineColor = 0;
    double CenterX = 0, CenterY = 0;
    std::int32_t ValueLimit = 0;    // values per line, 0 all
    std::int8_t DataDirection = 0;  // 0 by column, 1 by row, 2 all cells one series
    std::int8_t SkipFirstColumn = 0;
    std::int8_t HeaderMode = 0;
    std::int8_t SeriesByName = 0;
    std::int16_t SeriesNameColumn = 0;
    std::int8_t TakeSeriesNames = 0;
    std::int8_t NamesFromGridTitles = 0;
    std::int8_t TableSelect = 0;
    std::int8_t TableGraphType = 0;
    std::array<std::int16_t, 3> TableCols{};  // 1-based, 0 none
    std::int16_t TableRank = 0;
    std::int8_t TableNames = 0;
    std::int8_t FromSubCsv = 0;
    std::int16_t CsvAddType = 0;
    std::int8_t AddCsvSkipFirst = 0;
    std::int8_t AddCsvItemNames = 0;
    std::int8_t AddCsvSeriesNames = 0;
    std::int8_t EditPage = 0;

    friend bool operator==(const GRAPH_SETTING &, const GRAPH_SETTING &) = default;
};

// One series definition.
struct SUBSIDI {
    std::int8_t Marker = 0;
    std::int8_t ValueDisp = 0;
    std::int8_t LineWidth = 0;
    std::int8_t LineStyle = 0;
    COLORREF LineColor = 0;
    std::int32_t FillColor = chart::kNoColour;
    std::int8_t FillPattern = 0;
    std::int8_t SeriesGraph = 0;    // 0 line, 1 bar, 2 area, 3 scatter
    std::int8_t ScaleSide = 0;      // 0 left, 1 right
    std::int8_t OutMarkChange = 0;
    std::int8_t JoinLine = 0;
    QString Name;
    friend bool operator==(const SUBSIDI &, const SUBSIDI &) = default;
};

// One item (category) definition.
struct GRAPH_ITEM {
    std::int8_t FillPattern = 0;
    std::int32_t FillColor = chart::kNoColour;
    QString Name;
    friend bool operator==(const GRAPH_ITEM &, const GRAPH_ITEM &) = default;
};

// One run of values of one series under one data key; an empty slot is a
// missing value. Values.size() is the run's capacity.
struct GRAPHDATA_ITEM {
    std::int32_t Key = 0;
    std::int16_t Count = 0;
    std::vector<std::optional<double>> Values;
    int Capacity() const { return int(Values.size()); }
};

struct LABEL_ITEM {
    std::int32_t Key = 0;
    QString Text;
};

struct LINE_NAME {
    std::int32_t Key = 0;
    std::int32_t Series = 0;
    QString Name;
};

// One plotted point of a renderer's point list.
struct LINE_DATA {
    std::int32_t PointFlag = 0;
    double X = 0;
    double Value = 0;
    std::int32_t ItemNo = 0;        // 1-based
};

using ValueRuns = std::array<std::vector<GRAPHDATA_ITEM>, chart::kMaxSeries>;

// The definition of a chart: what the form reader collects from a block and
// what a chart holds.
struct GRAPH_DATASET {
    GRAPH_SETTING Setting;
    QString GridName;
    QString Tag;
    QString AddCsvName;
    std::vector<SUBSIDI> Series;     // at most kMaxSeries
    std::vector<GRAPH_ITEM> Items;   // at most kMaxItems
    ValueRuns XValues;
    ValueRuns YValues;
    std::vector<LABEL_ITEM> ItemLabels;
};

// A chart's description for a workbook's native chart, one per series, made
// by CGraphObj::ExportExcelChart for the Excel device; all 0 before it is filled.
struct GRAPHEXCELINF {
    int GraphType = 0;
    int StockRole = 0;           // stock series: 1 volume, 2 open, 3 high, 4 low, 5 close
    int Disp3DType = 0;
    int Angle1 = 0;
    int Angle2 = 0;
    std::int16_t Height3D = 0;
    std::int16_t Depth3D = 0;
    int Hanrei = 0;
    QString LegendFace;          // at most 100 characters
    int LegendHeight = 0;
    int LegendFontStyle = 0;
    int LegendFontColor = 0;
    int StrapType = 0;
    int PastColor = 0;
    int PastPattern = 0;
    int FrameLineStyle = 0, FrameLineWidth = 0, FrameLineColor = 0;
    int MainLineStyle = 0, MainLineWidth = 0, MainLineColor = 0;
    int SubLineStyle = 0, SubLineWidth = 0, SubLineColor = 0;
    std::int8_t GridLineAxis = 0;
    int YAxisDisp = 0;
    int YSubScale = 0;
    int YGridLine = 0;
    QString YFace;
    int YHeight = 0;
    int YFontColor = 0, YFontStyle = 0;
    int Reserved33 = 0;
    int YAuto = 0;
    int YMinFixed = 0;
    double YMin = 0, YMax = 0, YStep = 0, Reserved39 = 0;
    std::int8_t YComma = 0, IntersectType = 0;
    double IntersectValue = 0;
    int XScaleHidden = 0;
    int Y2Auto = 0;
    int Y2MinFixed = 0;
    double Y2Min = 0, Y2Max = 0, Y2Step = 0, Reserved49 = 0;
    int XGridLine = 0, XSubScale = 0;
    QString XFace;
    int XHeight = 0;
    int XFontColor = 0, XFontStyle = 0;
    int XAuto = 0;
    double XMin = 0, XMax = 0, XStep = 0, Reserved60 = 0;
    int XDataType = 0, XNumLabelDir = 0, XStrLabelDir = 0;
    int ItemColours = 0;         // 1: the item colours below are used
    int BarSpaceType = 0;
    int GapWidth = 0;
    int XyMode = 0;              // 0 categories, 1 one X list, 2 X per series
    int ValueDispUse = 0;        // 0 none, 1 some, 2 every series shows values
    int RadarUnfilled = 0;
    int Marker = 0;
    std::int8_t Reserved71 = 0;
    std::int8_t LineWidth = 0, LineStyle = 0;
    int LineColor = 0, FillColor = 0;
    std::int8_t FillPattern = 0;
    std::int8_t SeriesGraph = 0, ScaleSide = 0;
    int ValueDisp = 0;
    std::array<int, 20> ItemFillColors{};
    std::array<std::int8_t, 20> ItemFillPatterns{};
    int ItemColourCount = 0;
    int SeriesCount = 0;
};
