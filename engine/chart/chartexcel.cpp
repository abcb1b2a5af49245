// A chart copy as a native workbook chart: the series names, the category
// labels, per series its values and one description record, each under the
// chart's tag, through the drawing device's chart operations.

#include "engine/chart/graphobj.h"

#include "engine/base/numtext.h"
#include "engine/device/fdc.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>

namespace {

// Without a font, or when its description can't be read, face and height keep what the caller had,
// here the defaults of the record.
void fontFields(const FontRef &font, QString &face, int &height)
{
    if (!font)
        return;
    LOGFONT lf;
    if (!font->GetLogFont(&lf))
        return;
    face = QString::fromUtf16(lf.lfFaceName).left(100);
    height = lf.lfHeight;
}

// Each row is a stock chart type and each column a series of it; 0 means the series has no role.
// Type 1, series 0 gives 2, while type 0 has no fourth series and gives 0 for it.
int stockRole(int type, int series)
{
    static const int kRoles[4][5] = {
        {3, 4, 5, 0, 0}, {2, 3, 4, 5, 0}, {1, 3, 4, 5, 0}, {1, 2, 3, 4, 5}};
    if (type < 0 || type > 3 || series < 0 || series > 4)
        return 0;
    return kRoles[type][series];
}

// Whether some entry consists only of printable ASCII (an empty one counts).
int hasAsciiOnlyEntry(const std::vector<QString> &list)
{
    for (const QString &text : list) {
        if (std::all_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() >= 32 && c.unicode() <= 126; }))
            return 1;
    }
    return 0;
}

} // namespace

// Sends one copy in a fixed order: the chart with its series names, the labels, then for each
// series its values followed by its description record. Returns 0 before anything is sent when
// there is no device, a picture is demanded or the kind is outside 0 to 11; otherwise 1.
int CGraphObj::ExportExcelChart(CFDC *dc, const ChartPageContext &page, const RECT &rect, int key)
{
    if (!dc || page.excelPictureOnly)
        return 0;
    const GRAPH_SETTING &s = Data.Setting;
    const int kind = s.GraphType;
    if (kind < 0 || kind > 11)
        return 0;
    LoadPageData(key);

    int xyMode = 0;
    if (s.XDataType == 0 && ((kind == chart::kLine && LineRenderer.NumericX)
                             || (kind == chart::kArea && BarRenderer.NumericX)))
        xyMode = 1;  // one X list (the engine maps no second X column to charts)

    const bool round = kind == chart::kPie || kind == chart::kDoughnut || kind == chart::kBand;
    // Pies, doughnuts and bands have a single series. The other kinds count at least one, so a
    // chart with no series defined still sends one set of values and one record.
    const int seriesDefs = round ? 1 : std::max(1, int(Data.Series.size()));
    const int n = std::min(seriesDefs, GetMaxSeriesCount(seriesDefs, 1));

    QStringList names;
    for (int i = 0; i < n; ++i) {
        const int j = kind == chart::kHBar ? n - 1 - i : i;
        // A name stored for this data key and series wins over the name in the series definition.
        // An empty name is added when neither exists, so that later names keep their position.
        auto keyed = std::find_if(KeyedSeriesNames.begin(), KeyedSeriesNames.end(),
                                  [&](const LINE_NAME &e) { return e.Key == key && e.Series == j; });
        if (keyed != KeyedSeriesNames.end())
            names << keyed->Name;
        else if (j < int(Data.Series.size()))
            names << Data.Series[size_t(j)].Name;
        else
            names << QString();
    }
    dc->BeginExcelChart(Data.Tag, names);

    std::vector<QString> labels;
    if (xyMode == 0) {
        // These kinds label items by text: the names GetItemNames delivers or, if there are none,
        // the names in the item definitions. The remaining kinds are numbered from 1.
        if (s.XDataType == 1 || kind == chart::kRadar || round || kind == chart::kHBar
            || kind == chart::kStackedHBar) {
            GetItemNames(labels);
            if (labels.empty()) {
                const int m = std::min(GetMaxSeriesCount(seriesDefs, 0), int(Data.Items.size()));
                for (int i = 0; i < m; ++i)
                    labels.push_back(Data.Items[size_t(i)].Name);
            }
        } else {
            int count = GetMaxSeriesCount(seriesDefs, 0);
            // A line or area chart with a fixed X axis takes ValueLimit as its number of labels,
            // whatever the data holds. Elsewhere ValueLimit is used when there is no data to
            // count. Either way the list ends at kRunSlots.
            if (!s.XAuto && (kind == chart::kArea || kind == chart::kLine))
                count = s.ValueLimit;
            else if (count == 0)
                count = s.ValueLimit;
            for (int i = 0; i < count && i < chart::kRunSlots; ++i)
                labels.push_back(QString::number(i + 1));
        }
        // A hidden X scale keeps the labels from being sent, but the list stays filled because the
        // label direction below is chosen from it.
        if (!s.XScaleHidden)
            dc->PutExcelChartData(Data.Tag, QStringList(labels.begin(), labels.end()));
    }

    // Settings common to the chart are gathered once in this record; the series loop copies it and
    // adds the fields of each series.
    GRAPHEXCELINF base;
    base.GraphType = kind;
    if (kind == 0 || kind == 1 || kind == 5 || kind == 9 || kind == 10)
        base.Disp3DType = s.Disp3DType;
    if (s.Disp3DType > 0) {
        // A pie turns its angle round, so RotateY 30 becomes 60 with no second angle. Other kinds
        // double both: RotateX 10 and RotateY 15 become 20 and 30.
        base.Angle1 = kind == chart::kPie ? 90 - s.RotateY : s.RotateX * 2;
        base.Angle2 = kind == chart::kPie ? 0 : s.RotateY * 2;
        base.Height3D = s.Height3D;
        base.Depth3D = s.Depth3D;
    }
    base.Hanrei = s.Hanrei;
    fontFields(s.LegendFont, base.LegendFace, base.LegendHeight);
    base.LegendFontStyle = s.LegendFontStyle;
    base.LegendFontColor = int(s.LegendFontColor);
    base.StrapType = s.StrapType;
    base.PastColor = kind >= 4 && kind <= 7 ? -1 : s.PastColor;
    base.PastPattern = s.PastPattern;
    base.FrameLineStyle = s.FrameLineStyle;
    base.FrameLineWidth = kind >= 5 && kind <= 7 ? 0 : s.FrameLineWidth;
    base.FrameLineColor = int(s.FrameLineColor);
    base.MainLineStyle = s.MainLineStyle;
    base.MainLineWidth = s.MainLineWidth;
    base.MainLineColor = int(s.MainLineColor);
    base.SubLineStyle = s.SubLineStyle;
    base.SubLineWidth = s.SubLineWidth;
    base.SubLineColor = int(s.SubLineColor);
    base.GridLineAxis = s.GridLineAxis;
    base.YAxisDisp = kind == chart::kBand ? 3 : s.YAxisDisp;
    base.YSubScale = s.YSubScale;
    base.YGridLine = kind == chart::kRadar ? 0 : s.YGridLine;
    fontFields(s.YScaleFont, base.YFace, base.YHeight);
    base.YFontColor = int(s.YFontColor);
    base.YFontStyle = s.YFontStyle;
    // A fixed axis whose limits are both 0 spans nothing, so it is sent as automatic. The second
    // value axis follows the same rule.
    base.YAuto = (!s.YAuto && s.YMin == 0 && s.YMax == 0) ? 1 : s.YAuto;
    base.YMinFixed = s.YMinFixed;
    base.YMin = s.YMin;
    base.YMax = s.YMax;
    base.YStep = s.YStep;
    base.YComma = s.YComma;
    base.IntersectType = s.IntersectType;
    base.IntersectValue = s.IntersectValue;
    base.XScaleHidden = kind == chart::kBand ? 1 : s.XScaleHidden;
    base.Y2Auto = (!s.Y2Auto && s.Y2Min == 0 && s.Y2Max == 0) ? 1 : s.Y2Auto;
    base.Y2MinFixed = s.Y2MinFixed;
    base.Y2Min = s.Y2Min;
    base.Y2Max = s.Y2Max;
    base.Y2Step = s.Y2Step;
    base.XGridLine = s.XGridLine;
    base.XSubScale = s.XSubScale;
    fontFields(s.XScaleFont, base.XFace, base.XHeight);
    base.XFontColor = int(s.XFontColor);
    base.XFontStyle = s.XFontStyle;
    base.XAuto = s.XAuto;
    base.XMin = s.XMin;
    base.XMax = s.XMax;
    base.XStep = s.XStep;
    base.XDataType = s.XDataType;
    base.XNumLabelDir = s.XNumLabelDir;
    base.XStrLabelDir = s.XStrLabelDir;
    // One label of plain ASCII is enough to change direction 0 to 2, and an empty label counts as
    // one. Numeric X data keeps its direction.
    if (s.XDataType == 1 && s.XStrLabelDir == 0 && hasAsciiOnlyEntry(labels))
        base.XStrLabelDir = 2;
    base.ItemColours = round || ((kind == 0 || kind == 1 || kind == 9 || kind == 10)
                                 && s.BarColorType == 1);
    base.BarSpaceType = s.BarSpaceType;
    base.XyMode = xyMode;
    int showing = 0;
    bool radarFilled = false;
    for (const SUBSIDI &e : Data.Series) {
        showing += e.ValueDisp != 0;
        radarFilled |= e.FillColor != chart::kNoColour;
    }
    // 0 means no series shows its values, 2 all of them and 1 a part: two of three series showing
    // gives 1. A chart without series gives 0.
    base.ValueDispUse = showing == 0 ? 0 : showing == int(Data.Series.size()) ? 2 : 1;
    base.RadarUnfilled = kind == chart::kRadar && radarFilled ? 0 : 1;
    if (base.ItemColours) {
        // At most 20 item colours go into the record; ItemColourCount tells how many entries were
        // filled.
        const int m = std::min<int>(20, int(Data.Items.size()));
        for (int i = 0; i < m; ++i) {
            base.ItemFillColors[size_t(i)] = Data.Items[size_t(i)].FillColor;
            base.ItemFillPatterns[size_t(i)] = Data.Items[size_t(i)].FillPattern;
        }
        base.ItemColourCount = m;
    }
    base.SeriesCount = seriesDefs;

    for (int series = 0; series < seriesDefs; ++series) {
        // The point lists are looked up after the load, in every round of the loop; a pointer kept
        // from an earlier round could dangle if loading refills them.
        LoadPageData(key);
        const std::vector<LINE_DATA> *points = nullptr;
        switch (kind) {
        case 0: case 1: case 2: points = &BarRenderer.Points[size_t(series)]; break;
        case 3: case 8: points = &LineRenderer.Points[size_t(series)]; break;
        case 9: case 10: points = &HBarRenderer.Points[size_t(series)]; break;
        case 4: points = &RadarRenderer.Points[size_t(series)]; break;
        case 5: case 6: points = &PieRenderer.Points[0]; break;
        case 7: points = &BandRenderer.Points[0]; break;
        case 11:
            points = series < int(StockRenderer.Points.size())
                         ? &StockRenderer.Points[size_t(series)] : nullptr;
            break;
        default: break;
        }
        // A series with no point list is treated as empty, so it still gets its value call and its
        // record. The list is static because points refers to it beyond this block.
        static const std::vector<LINE_DATA> kNone;
        if (!points)
            points = &kNone;
        // In XY mode no labels were sent above, so a line chart sends the x values of its first
        // series in their place, once for the whole chart.
        if (xyMode == 1 && series == 0 && kind == chart::kLine) {
            QStringList xs;
            for (const LINE_DATA &p : *points)
                xs << NumberToText(p.X);
            dc->PutExcelChartData(Data.Tag, xs);
        }
        QStringList values;
        // Holds the ItemNo of the last value written. Points with ItemNo 1 and 4 give value,
        // empty, empty, value, which keeps the second one under the fourth label. XY charts need
        // no such padding, as their values pair with the x list.
        int item = 0;
        for (const LINE_DATA &p : *points) {
            if (xyMode == 0) {
                // An empty text for every item position skipped since the previous value.
                for (++item; item < p.ItemNo && values.size() < chart::kRunSlots * 4; ++item)
                    values << QString();
            }
            values << NumberToText(p.Value);
        }
        dc->PutExcelChartSeries(key, series, Data.Tag, MaxSeries, values);

        GRAPHEXCELINF record = base;
        record.StockRole = kind == chart::kStock ? stockRole(s.KabukaType, series) : 0;
        const bool bars = kind == 0 || kind == 1 || kind == 3 || kind == 8 || kind == 9
                          || kind == 10;
        if (bars) {
            const int m = int(points->size());
            // Stacked bars share one place per item, so they count once; side by side, each series
            // adds a bar to every item.
            const int total = (kind == 1 || kind == 10) ? m : m * seriesDefs;
            const int w = s.BarSpace;
            const RECT &plot = (kind == 9 || kind == 10) ? HBarRenderer.PlotRect
                                                          : BarRenderer.PlotRect;
            const int p = (kind == 9 || kind == 10) ? std::abs(plot.top - plot.bottom)
                                                    : std::abs(plot.right - plot.left);
            // The gap is the free length per item in percent of the bar width. A plot of 1000 with
            // five items, two series and bars of 50 leaves 500, or 100 per item, which gives 200.
            // It is held between 0 and 500, and 150 stands when there are no points or no bar
            // width.
            int gap = 150;
            if (total >= 1 && w >= 1 && m > 0)
                gap = std::clamp(int(((double(p) - double(total) * w) / m * 100) / w), 0, 500);
            // This comes after the calculation because these charts draw their bars without gaps,
            // whatever BarSpace holds.
            if (kind == chart::kPareto || s.BarSpaceType == 1)
                gap = 0;
            record.GapWidth = gap;
        }
        if (series < int(Data.Series.size())) {
            const SUBSIDI &e = Data.Series[size_t(series)];
            record.Marker = e.Marker;
            record.LineWidth = e.LineWidth;
            record.LineStyle = e.LineStyle;
            record.LineColor = int(e.LineColor);
            record.FillColor = e.FillColor;
            record.FillPattern = e.FillPattern;
            record.SeriesGraph = e.SeriesGraph;
            record.ScaleSide = e.ScaleSide;
            record.ValueDisp = e.ValueDisp;
            if (kind == chart::kLine && e.SeriesGraph == 3) {
                record.LineStyle = -1;
                record.FillPattern = -1;
            }
        }
        // Pies and doughnuts take their outline from the main line and bands from the frame line.
        // This must follow the series block, whose line fields it replaces.
        if (kind == chart::kPie || kind == chart::kDoughnut) {
            record.LineWidth = s.MainLineWidth;
            record.LineStyle = s.MainLineStyle;
            record.LineColor = int(s.MainLineColor);
        } else if (kind == chart::kBand) {
            record.LineWidth = s.FrameLineWidth;
            record.LineStyle = s.FrameLineStyle;
            record.LineColor = int(s.FrameLineColor);
        }
        dc->AddExcelChartData(key, series, record, Data.Tag, rect);
    }
    return 1;
}
