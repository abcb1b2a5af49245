// Chart objects of the pages as native charts: their numbers go into blocks
// of a data sheet of their own while the pages are drawn, and the charts that
// refer to those cells are built on the output sheets when the workbook is
// finished.

#include "output/excel/xlschartbuild.h"

#include "output/excel/excelbackend.h"
#include "output/excel/exceldevice.h"
#include "output/excel/xlsmodel.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace excel {

using namespace output::excel;

// Matches the name exactly and gives nullptr for an unknown chart. The pointer refers to an
// element of infos, so do not hold it across a BeginChart that adds a record; the callers here
// look the record up again instead.
GRAPHINF *ChartRecords::find(const QString &name)
{
    for (GRAPHINF &g : infos) {
        if (g.name == name)
            return &g;
    }
    return nullptr;
}

// Height is in tenths of a millimetre and its sign is ignored. An empty face or a zero height
// keeps what the font already had, while the colour and the four style bits are overwritten on
// each call.
void SetChartFont(XlsChartFont &font, const QString &face, int height, int colour, int flags)
{
    if (!face.isEmpty())
        font.face = face;
    const int h = std::abs(height);
    // Adding 127, half of 254, rounds to the nearest point: height 35 gives 2647 / 254 = 10. The
    // result is capped at 409.
    if (h > 0)
        font.size = std::int16_t(std::min((h * 72 + 127) / 254, 409));
    font.colour = colour;
    font.bold = (flags & 1) ? 1 : 0;
    font.italic = (flags & 2) ? 1 : 0;
    font.underline = (flags & 4) ? 1 : 0;
    font.strike = (flags & 8) ? 1 : 0;
}

// ---- the workbook model's side -------------------------------------------------------------

int ModelWorkbook::currentSheet() const
{
    // Positions are 1-based, so 0 is free to mean that there is no book or no current sheet.
    return m_book && m_sheet ? m_book->Worksheets.indexOf(m_sheet) + 1 : 0;
}

// Position is 1-based, while column and row are 0-based and shifted by one for SetValue. Empty
// text writes nothing, so an empty item leaves its cell as it was.
void ModelWorkbook::setDataText(int position, int column, int row, const QString &text)
{
    if (!m_book || text.isEmpty())
        return;
    XlsWorksheet *s = m_book->Worksheets.Item(position);
    if (!s)
        return;
    // Called for its effect alone: the result is dropped, and CurrentRange() below commits after
    // the value is set.
    s->Range(CellName(column, row));
    s->Cells.SetValue(row + 1, column + 1, text);
    s->CurrentRange().Commit();
}

// Gives nullptr when there is no book or no sheet at that position; BuildCharts then drops the
// chart together with its further series.
XlsChart *ModelWorkbook::addChart(int position, const CellArea &cells)
{
    XlsWorksheet *s = m_book ? m_book->Worksheets.Item(position) : nullptr;
    if (!s)
        return nullptr;
    // Added with an empty frame, because the real extent is set on the anchor at the back of
    // chartFrames. Nothing may add another frame between these two steps.
    XlsChartObject *object = s->ChartObjects()->Add(0, 0, 0, 0);
    // The frame covers whole cells, from the top-left cell to the bottom-right one.
    XlsDrawingAnchor &a = s->chartFrames.back();
    a.fromColumn = cells.firstColumn;
    a.fromRow = cells.firstRow;
    // At least one column wide, and below one row high: an area from column 3 to column 3 ends at
    // 4, so a small rectangle still gives a visible frame.
    a.toColumn = std::max(cells.lastColumn, cells.firstColumn + 1);
    a.toRow = std::max(cells.lastRow, cells.firstRow + 1);
    a.fromColumnOffset = a.fromRowOffset = a.toColumnOffset = a.toRowOffset = 0;
    return object->Chart();
}

// "2007" is the one version name that needs translating, to 12. Other text is read as a whole
// number, and 12 is also the answer without an application.
int ModelWorkbook::applicationVersion() const
{
    return m_app ? int(m_app->Version == QLatin1String("2007") ? 12 : m_app->Version.toInt()) : 12;
}

// ---- collecting on the device ----------------------------------------------------------------

namespace {

// The 1-based position of the data sheet of chart k: the reserved sheets stand
// in front of the first output sheet, and later sheets are added in front.
int dataSheetPosition(int sheetCount, int registration)
{
    // Counted from the end, so the result follows a sheet as others are added in front. With 4
    // sheets registration 0 gives position 3; after one more is added, 5 - 1 - 0 = 4 is the same
    // sheet.
    return sheetCount - 1 - registration;
}

} // namespace

// Opens the block of cells that the following PutChartData and PutChartSeries calls fill. A new
// name takes the next reserved data sheet; a known name gets a further block to the right on its
// own sheet. All series of a block must be put before the next BeginChart, since seriesCounter is
// shared by all charts.
void ExcelDevice::BeginChart(const QString &name, const QStringList &headers)
{
    ChartRecords &r = m_charts;
    GRAPHINF *g = r.find(name);
    if (g) {
        if (g->full)
            return;
        const int b = g->blockCount;
        const int c = g->blockColumns[size_t(b - 1)];
        const int h = g->headerCount;
        // A block needs one category column and h value columns. With c = 1 and h = 3 the old
        // block ends at column 3, column 4 takes the new categories and values start at 5; this
        // needs a columnLimit of at least 9.
        if (r.columnLimit >= c + 2 * h + 2 && b < GRAPHINF::kMaxBlocks) {
            g->firstColumn = c + h + 1;
            g->blockColumns[size_t(b)] = g->firstColumn;
            ++g->blockCount;
            g->seriesCount = 0;
        } else {
            // Holds the number of the first block that found no room. From then on data for this
            // chart is ignored, while placements of earlier blocks still chart their cells.
            g->full = b + 1;
            return;
        }
    } else {
        // The registration chosen below doubles as the data sheet's index. Going past the reserved
        // sheets would make dataSheetPosition point at a sheet that is not this chart's, or before
        // the first one.
        if (int(r.infos.size()) >= r.reservedSheets) {
            // Only as many charts as the workbook has data sheets for.
            qWarning().noquote() << QStringLiteral("chart %1: no data sheet left for it").arg(name);
            return;
        }
        GRAPHINF fresh;
        fresh.name = name;
        fresh.headerCount = int(headers.size());
        fresh.blockColumns[0] = 1;
        // Values start at column 1 because PutChartData writes the categories one column to the
        // left, in column 0.
        fresh.firstColumn = 1;
        fresh.firstRow = 0;
        fresh.registration = int(r.infos.size());
        r.infos.push_back(fresh);
        g = &r.infos.back();
    }
    const int sheet = dataSheetPosition(m_book->sheetCount(), g->registration);
    // The first BeginChart of a name fixes the block width. Extra headers of a later block are
    // dropped, as they would run into the columns of the block after it.
    const int count = std::min(int(headers.size()), g->headerCount);
    for (int i = 0; i < count; ++i)
        m_book->setDataText(sheet, g->firstColumn + i, g->firstRow, headers[i]);
    r.seriesCounter = 0;
    r.headerCount = g->headerCount;
}

// Writes the categories down the column left of the values, starting below the header row. Does
// nothing for an unknown or full chart.
void ExcelDevice::PutChartData(const QString &name, const QStringList &categories)
{
    GRAPHINF *g = m_charts.find(name);
    if (!g || g->full)
        return;
    const int sheet = dataSheetPosition(m_book->sheetCount(), g->registration);
    for (int j = 0; j < categories.size(); ++j)
        m_book->setDataText(sheet, g->firstColumn - 1, g->firstRow + 1 + j, categories[j]);
    // The largest count over all blocks and series wins, so the charts of shorter blocks refer to
    // some empty cells at their end.
    g->rowCount = std::max(g->rowCount, int(categories.size()));
}

// The column follows the order of calls since BeginChart, not the series number: the first call
// fills firstColumn even if series is 2. The number itself selects the valueCounts entry and is
// checked against its bounds. A refused series does not advance the counter, so no column is left
// blank for it.
void ExcelDevice::PutChartSeries(int block, int series, const QString &name, int value,
                                 const QStringList &values)
{
    (void)block; (void)value;
    GRAPHINF *g = m_charts.find(name);
    if (!g || g->full)
        return;
    if (series < 0 || series >= GRAPHINF::kMaxSeries) {
        qWarning().noquote() << QStringLiteral("chart %1: series %2 is beyond the %3 a chart holds")
                                    .arg(name).arg(series + 1).arg(GRAPHINF::kMaxSeries);
        return;
    }
    const int sheet = dataSheetPosition(m_book->sheetCount(), g->registration);
    const int column = g->firstColumn + m_charts.seriesCounter;
    for (int i = 0; i < values.size(); ++i)
        m_book->setDataText(sheet, column, g->firstRow + 1 + i, values[i]);
    ++g->seriesCount;
    g->rowCount = std::max(g->rowCount, int(values.size()));
    g->valueCounts[size_t(series)] = int(values.size());
    ++m_charts.seriesCounter;
}

// Only records a placement; BuildCharts makes the chart later, when all cells are known. Must be
// called while the block it belongs to is still the chart's latest, and a chart's series 0 must
// come before its other series.
void ExcelDevice::AddChartData(int block, int series, const GRAPHEXCELINF &description,
                               const QString &name, const RECT &rect)
{
    (void)block;
    GRAPHPOS p;
    // The placement reads the block its BeginChart opened; the chart object's
    // own number is its data key, which says nothing about the data sheet.
    const GRAPHINF *g = m_charts.find(name);
    // For a full chart this is the number of the block that did not fit, which ChartBuilder::start
    // answers with an empty source range.
    p.block = g ? (g->full ? g->full : g->blockCount) : 1;
    p.series = series + 1;
    p.description = description;
    p.name = name;
    const int left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    // The greater coordinate is the top, as y grows upwards here. Taking the minimum and maximum
    // accepts the rectangle's corners in either order.
    const int top = std::max(rect.top, rect.bottom), bottom = std::min(rect.top, rect.bottom);
    p.firstColumn = std::max(0, m_grid.nearestColumn(left));
    p.lastColumn = std::max(0, m_grid.nearestColumn(right));
    p.firstRow = m_rowBase + std::max(0, m_grid.nearestRow(top));
    p.lastRow = m_rowBase + std::max(0, m_grid.nearestRow(bottom));
    const int current = m_book->currentSheet();
    // Kept as a distance from the end because sheets are added in front. Sheet 1 of 4 gives 4;
    // with 5 sheets at build time BuildCharts gets 5 - 4 + 1 = 2, the same sheet. Without a
    // current sheet the last one is used.
    p.sheetFromEnd = current > 0 ? m_book->sheetCount() - current + 1 : 1;
    m_charts.positions.push_back(p);
}

// ---- building the charts -------------------------------------------------------------------

namespace {

// 254 tenths of a millimetre are one inch, or 72 points.
double toPoints(int tenthMm)
{
    return double(tenthMm) * 72.0 / 254.0;
}

// A chart object's fill (colour and fill code) as the model's fill records.
void applyFill(int colour, int code, XlsChartFillRecord &fill, XlsInterior &interior)
{
    // Both records are reset first, so that colour -1 leaves no fill and nothing of an earlier
    // fill remains.
    fill = XlsChartFillRecord{};
    interior.colour = -1;
    if (colour == -1)
        return;
    // Codes 1-9 become patterns 0-8 and codes 10-15 index the gradient table: 12 takes entry 2,
    // direction 2 with variant 3. Any other code leaves just the interior colour, a plain fill.
    if (code >= 1 && code <= 9) {
        fill.pattern = code - 1;
        fill.colour = colour;
        fill.colour2 = 0xFFFFFF;
    } else if (code >= 10 && code <= 15) {
        static const int kGradients[6][2] = {{2, 2}, {2, 1}, {2, 3}, {1, 2}, {1, 1}, {1, 3}};
        fill.gradientDirection = kGradients[code - 10][0];
        fill.gradientVariant = kGradients[code - 10][1];
        fill.colour = colour;
        fill.colour2 = 0xFFFFFF;
    }
    interior.colour = colour;
}

// Width is in tenths of a millimetre, and zero or less hides the line. Styles 1 and 2 swap their
// numbers in the model, and a negative style stays -1. The marker is not touched here.
void applyLine(XlsLineRecord &line, int width, int style, int colour)
{
    line.visible = width > 0 ? 1 : 0;
    line.width = float(toPoints(std::max(width, 0)));
    line.colour = colour;
    line.dashKind = style < 0 ? -1 : style == 1 ? 2 : style == 2 ? 1 : 0;
}

// The label items of a label kind: name, value, percentage.
void applyLabelKind(XlsLabelRecord &label, int kind, bool nameIsCategory)
{
    // Kinds 0-2 show one item, 3-5 a pair and 6 all three; any other kind clears all flags. The
    // name goes to either the category or the series flag: kind 4 with nameIsCategory gives {0, 1,
    // 1, 0}.
    const bool name = kind == 0 || kind == 3 || kind == 4 || kind == 6;
    const bool value = kind == 1 || kind == 3 || kind == 5 || kind == 6;
    const bool percent = kind == 2 || kind == 4 || kind == 5 || kind == 6;
    label.flags = {std::uint8_t(value), std::uint8_t(name && nameIsCategory),
                   std::uint8_t(percent), std::uint8_t(name && !nameIsCategory)};
}

// Filled by position in the calls below, so the field order matters. minFixed counts only while
// autoScale is set.
struct Scale {
    int autoScale, minFixed;
    double minimum, maximum, step;
};

void applyValueAxis(XlsAxis &axis, const GRAPHEXCELINF &d, const Scale &s, bool labels)
{
    axis.hasTickLabels = labels ? 1 : 0;
    if (!s.autoScale) {
        // Equal limits describe no range, so the axis then keeps its automatic scale.
        if (s.minimum != s.maximum) {
            axis.autoMinimum = axis.autoMaximum = 0;
            axis.minimum = s.minimum;
            axis.maximum = s.maximum;
            axis.majorUnit = s.step;
        }
    } else if (s.minFixed) {
        // Only the lower end is pinned; the maximum stays automatic.
        axis.autoMinimum = 0;
        axis.minimum = s.minimum;
    }
    axis.numberFormat = d.YComma ? 1 : 0;
    // Major gridlines belong to an axis that shows labels, which keeps a hidden axis from drawing
    // a second set. Minor gridlines do not depend on the labels.
    axis.hasMajorGridlines = labels && d.YGridLine ? 1 : 0;
    applyLine(axis.majorGridlines, d.MainLineWidth, d.MainLineStyle, d.MainLineColor);
    axis.hasMinorGridlines = d.YSubScale ? 1 : 0;
    applyLine(axis.minorGridlines, d.SubLineWidth, d.SubLineStyle, d.SubLineColor);
    SetChartFont(axis.tickLabelFont, d.YFace, d.YHeight, d.YFontColor, d.YFontStyle);
}

// The subtype of a series of a line chart by its drawing kind.
int lineSubtype(const GRAPHEXCELINF &d)
{
    // Tested first because the same SeriesGraph value means another subtype in XY charts: 3 gives
    // 9 here but 11 below.
    if (d.XyMode >= 1)
        return d.SeriesGraph == 3 ? 9 : d.Marker ? 10 : 11;
    switch (d.SeriesGraph) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 11;
    default: return d.Marker ? 3 : 2;
    }
}

// Turns the placements of one chart into its model. The constructor sets up the chart and its
// first series from the first placement, and addSeries takes each further one. Chart and info are
// held by reference and must outlive the builder; the chart kind of the first placement holds for
// all series.
class ChartBuilder
{
public:
    ChartBuilder(XlsChart &chart, const GRAPHINF &info, const GRAPHPOS &first)
        : m_chart(chart), m_info(info), m_kind(first.description.GraphType)
    {
        start(first);
    }

    void addSeries(const GRAPHPOS &p);

private:
    void start(const GRAPHPOS &p);
    void setUpSeries(XlsSeries &s, int n, const GRAPHEXCELINF &d);
    void setUpSecondary(const GRAPHEXCELINF &d);

    XlsChart &m_chart;
    const GRAPHINF &m_info;
    int m_kind;
    int m_firstColumn = 0;
    bool m_secondarySet = false;
};

void ChartBuilder::start(const GRAPHPOS &p)
{
    const GRAPHEXCELINF &d = p.description;
    XlsChart &c = m_chart;
    if ((m_kind == 0 || m_kind == 1 || m_kind == 5 || m_kind == 9 || m_kind == 10)
        && d.Disp3DType != 0) {
        c.view3d = d.Disp3DType;
        c.rotationX = d.Angle1;
        c.rotationY = d.Angle2;
        c.heightPercent = d.Height3D;
        c.depthPercent = d.Depth3D;
    }
    const int block = std::clamp(p.block, 1, GRAPHINF::kMaxBlocks);
    // The category column, one left of the block's values: 0 for the first block, 4 for a second
    // one whose values start at 5.
    m_firstColumn = std::max(0, m_info.blockColumns[size_t(block - 1)] - 1);
    const bool byRows = m_kind == 7;
    // This block's cells were never written, so the range is left empty instead of pointing at
    // another block's data.
    if (m_info.full && p.block >= m_info.full) {
        c.SetSourceRange(m_info.registration, 0, 0, 0, 0, 0, byRows);
    } else {
        // In XyMode 2 the range covers just the first pair of X and Y columns, and addSeries
        // appends the other pairs. Otherwise it spans the categories and all value columns, from
        // header row 0 down to rowCount.
        const int last = m_firstColumn + (d.XyMode == 2 ? 1 : m_info.headerCount);
        c.SetSourceRange(m_info.registration, m_firstColumn, last, 0, m_info.rowCount, 0, byRows);
    }
    c.storedOrientation = byRows ? 1 : 0;
    // Pies, doughnuts and bands draw their labels by their label kind (0-6).
    const bool round = m_kind == 5 || m_kind == 6 || m_kind == 7;
    c.SetHasDataLabels(d.ValueDispUse != 0 || (round && d.StrapType >= 0 && d.StrapType <= 6));

    int group = 0, subtype = 15;
    switch (m_kind) {
    case 0: group = 0; subtype = 15; break;
    case 1: group = 0; subtype = 16; break;
    case 2: group = 4; subtype = 1; break;
    case 3: group = d.XyMode >= 1 ? 3 : 2; subtype = lineSubtype(d); break;
    case 4: group = 5; subtype = d.RadarUnfilled == 0 ? 12 : d.Marker ? 13 : 5; break;
    case 5: group = 6; subtype = 6; break;
    case 6: group = 6; subtype = 7; break;
    case 7: group = 1; subtype = 14; break;
    case 8: group = 2; subtype = lineSubtype(d); break;
    case 9: group = 1; subtype = 0; break;
    case 10: group = 1; subtype = 8; break;
    case 11: group = 7; subtype = d.StockRole == 1 ? 15 : 17; c.stockRole = d.StockRole; break;
    default: break;
    }
    c.groupType = group;
    c.defaultSubtype = subtype;

    // Chart-wide settings.
    c.legend = d.Hanrei ? 1 : 0;
    SetChartFont(c.legendFont, d.LegendFace, d.LegendHeight, d.LegendFontColor, d.LegendFontStyle);
    applyFill(d.PastColor, d.PastPattern, c.plotArea.fill, c.plotArea.interior);
    applyLine(c.plotArea.line, d.FrameLineWidth, d.FrameLineStyle, d.FrameLineColor);
    const int mode = d.YAxisDisp;
    // YAxisDisp says which value axis shows labels: 0 the primary, 1 the secondary, 2 both, 3
    // neither. The primary axis gets its scale in every case.
    applyValueAxis(c.axes[1], d, {d.YAuto, d.YMinFixed, d.YMin, d.YMax, d.YStep},
                   mode == 0 || mode == 2);
    if (m_kind == 7 && mode == 3)
        c.axes[1].hasMajorGridlines = c.axes[1].hasMinorGridlines = 0;
    if (mode == 1 || mode == 2)
        setUpSecondary(d);
    // Must follow the axis set-up above, as it overrides the gridline choice made there.
    if (m_kind == 4)
        c.axes[1].hasMajorGridlines = c.axes[3].hasMajorGridlines = 1;
    if (m_kind != 4 && m_kind != 5 && m_kind != 6 && m_kind != 7) {
        XlsAxis &x = c.axes[0];
        // As the chart draws them: text labels 0 stacked, 1 level, 2 tilted;
        // number labels 0 level, 1 turned, 2 tilted.
        if (d.XDataType == 1) {
            x.orientation = d.XStrLabelDir == 0 ? 1 : 0;
            // Tenths of a degree: -450 is a tilt of 45 degrees.
            x.rotation = d.XStrLabelDir == 2 ? -450 : 0;
        } else {
            x.orientation = d.XNumLabelDir == 1 ? 2 : 0;
            x.rotation = d.XNumLabelDir == 2 ? -450 : 0;
        }
        x.hasTickLabels = d.XScaleHidden ? 0 : 1;
        x.hasMajorGridlines = d.XGridLine ? 1 : 0;
        applyLine(x.majorGridlines, d.MainLineWidth, d.MainLineStyle, d.MainLineColor);
        x.hasMinorGridlines = d.XSubScale ? 1 : 0;
        applyLine(x.minorGridlines, d.SubLineWidth, d.SubLineStyle, d.SubLineColor);
        SetChartFont(x.tickLabelFont, d.XFace, d.XHeight, d.XFontColor, d.XFontStyle);
        if (d.IntersectType) {
            x.hasCrossesAt = 1;
            x.crossesAt = d.IntersectValue;
        }
        // Fixed limits apply to XY charts only, and again not when both ends are equal.
        if (d.XyMode >= 1 && !d.XAuto && d.XMin != d.XMax) {
            x.autoMinimum = x.autoMaximum = 0;
            x.minimum = d.XMin;
            x.maximum = d.XMax;
            x.majorUnit = d.XStep;
        }
    }
    if (m_kind == 7) {
        applyLabelKind(c.labels, d.StrapType, false);
        SetChartFont(c.labels.font, d.YFace, d.YHeight, d.YFontColor, d.YFontStyle);
    }
    // BuildCharts sends just series 2 and up to addSeries, so the first one is set up here. Kind 9
    // counts its series from the back, as addSeries does.
    if (!c.series.empty())
        setUpSeries(m_kind == 9 ? *c.series.back() : *c.series.front(), 1, d);
    if (m_kind == 7) {
        // Every item of a band is a series of its own, coloured as the items are.
        for (size_t i = 0; i < c.series.size(); ++i) {
            XlsSeries &s = *c.series[i];
            // The item tables are reused after 20 entries, so series 20 is coloured like series 0.
            // An item colour of -1 becomes white, whereas FillColor -1 leaves the band unfilled.
            const size_t e = i % 20;
            const int colour = d.ItemColours ? (d.ItemFillColors[e] == -1 ? 0xFFFFFF
                                                                          : d.ItemFillColors[e])
                                             : d.FillColor;
            const int code = d.ItemColours ? std::max<int>(d.ItemFillPatterns[e], 0)
                                           : d.FillPattern;
            applyFill(colour, code, s.fill, s.interior);
            applyLine(s.line, d.LineWidth, d.LineStyle, d.LineColor);
        }
    }
}

// The first caller wins: start when the first placement shows the secondary axis, otherwise the
// first series that moves to it. Later descriptions do not change the axis.
void ChartBuilder::setUpSecondary(const GRAPHEXCELINF &d)
{
    if (m_secondarySet)
        return;
    m_secondarySet = true;
    const int mode = d.YAxisDisp;
    applyValueAxis(m_chart.axes[3], d, {d.Y2Auto, d.Y2MinFixed, d.Y2Min, d.Y2Max, d.Y2Step},
                   mode == 1 || mode == 2);
}

// n is the 1-based series number of the placement, not the index in the chart; several settings
// apply to n = 1 alone.
void ChartBuilder::setUpSeries(XlsSeries &s, int n, const GRAPHEXCELINF &d)
{
    const int kind = m_kind;
    applyLine(s.line, d.LineWidth, d.LineStyle, d.LineColor);
    s.line.marker = std::clamp(d.Marker, 0, 23);
    const bool drawnAsFill =
        ((kind == 3 || kind == 8) && (d.SeriesGraph == 1 || d.SeriesGraph == 2))
                             || (kind == 8 && n == 1);
    // With item colours the series itself gets no fill; the points, or the bands in start, carry
    // the colours.
    if (!d.ItemColours) {
        if (kind == 0 || kind == 1 || kind == 2 || kind == 9 || kind == 10 || drawnAsFill
            || (kind == 11 && d.FillPattern > 0))
            applyFill(d.FillColor, d.FillPattern, s.fill, s.interior);
        else if (kind == 4)
            applyFill(d.FillPattern == -1 ? -1 : d.FillColor, std::max<int>(d.FillPattern, 0),
                      s.fill, s.interior);
    }
    // ValueDispUse 1 lets each series decide by ValueDisp, and 2 labels every series. The font's
    // present colour is passed back in so that only face, size and style change.
    if (d.ValueDispUse == 1 && d.ValueDisp == 0)
        s.label.flags = {0, 0, 0, 0};
    else if ((d.ValueDispUse == 1 && d.ValueDisp) || d.ValueDispUse == 2)
        SetChartFont(s.label.font, d.YFace, d.YHeight, s.label.font.colour, 0);
    // Comes after the general label rules on purpose: the label kind replaces flags that were
    // cleared just above.
    if ((kind == 5 || kind == 6) && n == 1) {
        applyLabelKind(s.label, d.StrapType, true);
        SetChartFont(s.label.font, d.YFace, d.YHeight, d.YFontColor, d.YFontStyle);
    }
    if (d.ItemColours && (kind == 0 || kind == 1 || kind == 5 || kind == 6 || kind == 9
                          || kind == 10)) {
        for (size_t i = 0; i < s.points.size(); ++i) {
            const size_t e = i % 20;
            const int colour = d.ItemFillColors[e] == -1 ? 0xFFFFFF : d.ItemFillColors[e];
            applyFill(colour, std::max<int>(d.ItemFillPatterns[e], 0), s.points[i]->fill,
                      s.points[i]->interior);
        }
    }
    const bool gapKinds = kind == 0 || kind == 1 || kind == 3 || kind == 7 || kind == 8
                          || kind == 9 || kind == 10;
    if (n == 1 && gapKinds && d.GapWidth > 0)
        s.gapWidth = d.GapWidth;
    // Covers a chart whose first placement did not ask for the secondary axis; if it is already
    // set up, the call does nothing.
    if (d.ScaleSide && (d.YAxisDisp == 1 || d.YAxisDisp == 2)) {
        s.axisGroup = 2;
        setUpSecondary(d);
    }
}

void ChartBuilder::addSeries(const GRAPHPOS &p)
{
    const GRAPHEXCELINF &d = p.description;
    XlsChart &c = m_chart;
    const int n = p.series;
    XlsSeries *s = nullptr;
    if (d.XyMode == 2) {
        c.SeriesCall(QStringLiteral("NewSeries"));
        s = c.series.back().get();
        // Each series has its own X column followed by its Y column: in the first block series 2
        // uses columns 2 and 3. Rows start at 1 to skip the headers.
        const int x = m_firstColumn + 2 * (n - 1);
        // The data sheet of registration 0 is named Sheet2.
        const int sheet = m_info.registration + 2;
        s->categoryReference = QStringLiteral("Sheet%1!%2").arg(sheet).arg(
            AbsoluteRangeName(x, 1, x, m_info.rowCount));
        s->valueReference = QStringLiteral("Sheet%1!%2").arg(sheet).arg(
            AbsoluteRangeName(x + 1, 1, x + 1, m_info.rowCount));
        c.explicitReferences = 1;
    } else {
        // A placement beyond the series that the source range produced is dropped.
        if (c.SeriesCall(QStringLiteral("Count")).toInt() < n)
            return;
        // Kind 9 runs in reverse: of 4 series, number 2 is the model's series 3, and number 1 is
        // the last one, as in start.
        const int target = m_kind == 9 ? int(c.series.size()) - n + 1 : n;
        s = c.Series(target);
        if (!s)
            return;
    }
    if (m_kind == 3 || m_kind == 8)
        s->subtype = m_kind == 8 ? 3 : lineSubtype(d);
    if (m_kind == 11) {
        s->stockRole = d.StockRole;
        s->subtype = d.StockRole == 1 ? 15 : 17;
    }
    setUpSeries(*s, n, d);
}

} // namespace

// Runs after all data is in, since the ranges use the final rowCount. Relies on the order of the
// placements: series 1 opens a chart, and those after it join that chart until the next series 1.
void ExcelDevice::BuildCharts()
{
    std::unique_ptr<ChartBuilder> builder;
    const int sheets = m_book->sheetCount();
    for (const GRAPHPOS &p : m_charts.positions) {
        const GRAPHINF *info = m_charts.find(p.name);
        if (!info || p.series < 1)
            continue;
        if (p.series == 1) {
            // Dropped before the new chart is tried, so that if addChart fails the following
            // series are skipped and do not land in the previous chart.
            builder.reset();
            const int position = sheets - p.sheetFromEnd + 1;
            XlsChart *chart = m_book->addChart(
                position, CellArea{p.firstColumn, p.firstRow, p.lastColumn, p.lastRow});
            if (chart)
                builder = std::make_unique<ChartBuilder>(*chart, *info, p);
        } else if (builder) {
            builder->addSeries(p);
        }
    }
    // Built once: a second finish adds no second set of charts.
    m_charts.positions.clear();
}

} // namespace excel
