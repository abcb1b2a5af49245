// The text of a native chart part. The element order follows the DrawingML
// chart schema, so that strict readers open the part without repairing it.

#include "output/excel/xlschart.h"

#include <algorithm>
#include <cmath>

namespace output::excel {

namespace {

const QLatin1String kXmlDeclaration(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");

// Group 1 turns this subtype into percent-stacked horizontal bars. As a chart's default subtype it
// also makes the series run along rows, hides the axes, takes the labels from the chart instead of
// the series and shifts the labels of small segments.
constexpr int kBandSubtype = 14;

// Capability bits of a chart-type element.
enum : int {
    // The fill is written point by point, so seriesProperties writes nothing for the series itself
    // (mode 1).
    kVaryByPoint = 0x001,
    // Single points may have their own fill; seriesText then chooses mode 0, 2, 3 or 4 from the
    // points and the subtype.
    kPointFills = 0x002,
    // The series gets a c:cat block ahead of its values.
    kCategories = 0x004,
    // The series is written as x and y values instead of c:val, and its horizontal axis becomes a
    // value axis.
    kScatter = 0x008,
    kCategoryAxis = 0x010,
    kValueAxis = 0x040,
    kMarker = 0x100,
    // The value axis crosses at the middle of a category instead of between two categories.
    kMidCat = 0x200,
    // The series gets a c:smooth of 0, which keeps its lines straight, and its plain interior
    // colour is not written as a fill.
    kSmooth = 0x400,
};

// What a chart group and subtype turn into: the element name, the child elements that must stand
// before its first series, and the bits that steer the series and axes.
struct ChartHead {
    QString element;  // empty: the pair has no chart element
    QString heads;
    int bits = 0;
};

// Declared ahead because headOf uses it before its definition below.
QString twoHeads(const char *tag, const char *value, int vary);

QString barHeads(const char *dir, const char *grouping)
{
    return QStringLiteral("<c:barDir val=\"%1\"/><c:grouping val=\"%2\"/><c:varyColors val=\"0\"/>")
        .arg(QLatin1String(dir), QLatin1String(grouping));
}

// Looks up the chart element for a group and subtype. A pair that cannot be drawn keeps its bits
// but has an empty element name, and PlotWriter::text leaves such a series out on that sign. A new
// pair needs a name, its heads in schema order and matching bits.
ChartHead headOf(int group, int subtype, bool threeD)
{
    const QString bar = threeD ? QStringLiteral("bar3DChart") : QStringLiteral("barChart");
    // Both values hold kPointFills, kCategories, kCategoryAxis and kValueAxis: 0x76 = 0x40 + 0x20
    // + 0x10 + 0x04 + 0x02, and 0xF6 adds 0x80.
    const int barBits = threeD ? 0x76 : 0xF6;
    switch (group) {
    case 0:
        if (subtype == 15)
            return {bar, barHeads("col", "clustered"), barBits};
        if (subtype == 16)
            return {bar, barHeads("col", "stacked"), barBits};
        return {{}, {}, barBits};
    case 1:
        if (subtype == 0)
            return {bar, barHeads("bar", "clustered"), barBits};
        if (subtype == 8)
            return {bar, barHeads("bar", "stacked"), barBits};
        // The percent-stacked band stays a flat barChart even when the chart is 3-D, and without
        // kPointFills its points get no fills of their own.
        if (subtype == 14)
            return {QStringLiteral("barChart"), barHeads("bar", "percentStacked"),
                    threeD ? 0x74 : 0xF4};
        return {{}, {}, threeD ? 0x74 : 0xF4};
    case 2:
        if (subtype == 0)
            return {QStringLiteral("barChart"), barHeads("col", "clustered"), 0xF6};
        if (subtype == 1 || subtype == 4)
            return {QStringLiteral("areaChart"), twoHeads("grouping", "stacked", 0), 0xF4};
        // 0x5F4 adds kMarker and kSmooth to the category and axis bits, so line series carry
        // markers while bars and areas in the same chart do not.
        if (subtype == 2 || subtype == 3 || subtype == 11)
            return {QStringLiteral("lineChart"), twoHeads("grouping", "standard", 0), 0x5F4};
        return {{}, {}, 0xF4};
    case 3:
        // 0x7E8 has kScatter and kValueAxis but not kCategoryAxis, so text() writes two value
        // axes. Subtype 9 differs from 10 and 11 in its vary-colours head.
        if (subtype == 9)
            return {QStringLiteral("scatterChart"), twoHeads("scatterStyle", "lineMarker", 1),
                    0x7E8};
        if (subtype == 10 || subtype == 11)
            return {QStringLiteral("scatterChart"), twoHeads("scatterStyle", "lineMarker", 0),
                    0x7E8};
        return {{}, {}, 0x6E0};
    case 4:
        // 0x2F6 includes kMidCat, which lets the area start on the value axis rather than half a
        // category away from it.
        if (subtype == 1)
            return {QStringLiteral("areaChart"), twoHeads("grouping", "stacked", 0), 0x2F6};
        return {{}, {}, 0x2F4};
    case 5:
        if (subtype == 12)
            return {QStringLiteral("radarChart"), twoHeads("radarStyle", "filled", 0), 0x174};
        if (subtype == 5 || subtype == 13)
            return {QStringLiteral("radarChart"), twoHeads("radarStyle", "marker", 0), 0x174};
        return {{}, {}, 0x174};
    case 6:
        // 0x25 holds kVaryByPoint and kCategories but no axis bit: the slices are filled one by
        // one and no axes follow.
        if (subtype == 6)
            return {threeD ? QStringLiteral("pie3DChart") : QStringLiteral("pieChart"),
                    QStringLiteral("<c:varyColors val=\"1\"/>"), 0x25};
        if (subtype == 7)
            return {QStringLiteral("doughnutChart"), QString(), 0x25};
        return {{}, {}, 0x25};
    case 7:
        if (subtype == 15)
            return {bar, barHeads("col", "clustered"), barBits};
        // stockChart takes no grouping or vary-colours head in the schema, so its heads stay
        // empty.
        if (subtype == 17)
            return {QStringLiteral("stockChart"), QString(), threeD ? 0x176 : 0x1F6};
        return {{}, {}, 0};
    default:
        return {};
    }
}

// One grouping (or style) head and the vary-colours head.
QString twoHeads(const char *tag, const char *value, int vary)
{
    return QStringLiteral("<c:%1 val=\"%2\"/><c:varyColors val=\"%3\"/>")
        .arg(QLatin1String(tag), QLatin1String(value)).arg(vary);
}

bool isBarElement(const QString &element)
{
    return element == QLatin1String("barChart") || element == QLatin1String("bar3DChart");
}

// Indexed by the pattern number of a fill record, so the order of the names must not change.
// ChartFillText wraps larger numbers round: 10 uses the name at 1.
const char *const kPatternNames[9] = {"ltUpDiag", "smGrid", "openDmnd", "ltDnDiag", "ltHorz",
                                      "ltVert",   "pct50",  "pct70",    "pct60"};

// With three stops colour stands at both ends and colour2 at 50000, the middle, as positions count
// thousandths of a percent. With two stops the gradient runs from colour2 at 0 to colour at
// 100000.
QString gradientStop(bool threeStops, int stop, int colour, int colour2)
{
    int pos = 0, c = colour;
    if (threeStops) {
        pos = stop == 0 ? 0 : stop == 1 ? 50000 : 100000;
        c = stop == 1 ? colour2 : colour;
    } else {
        pos = stop == 0 ? 0 : 100000;
        c = stop == 0 ? colour2 : colour;
    }
    return QStringLiteral("<a:gs pos=\"%1\"><a:srgbClr val=\"%2\"/></a:gs>")
        .arg(pos).arg(ChartColourText(c));
}

// The fill of a record: pattern, else gradient, else solid of `solid`, or none.
QString recordFill(const XlsChartFillRecord &fill, int solid)
{
    // The pattern is tested first because a record may carry a gradient direction as well, and the
    // pattern then wins.
    if (fill.pattern >= 0)
        return ChartFillText(2, fill.pattern, fill.colour, fill.colour2, 0, 0);
    if (fill.gradientDirection > 0)
        return ChartFillText(3, 0, fill.colour, fill.colour2, fill.gradientDirection,
                             fill.gradientVariant);
    // A solid colour of -1 means no fill, so it must be caught before it reaches the colour text.
    if (solid == -1)
        return ChartFillText(0, 0, 0, 0, 0, 0);
    return ChartFillText(1, 0, solid, 0, 0, 0);
}

QString gridlineProperties(const XlsLineRecord &line)
{
    QString t = QStringLiteral("<c:spPr>");
    if (line.visible) {
        // A width of 1 gives 12710 and 0.5 gives 6355.
        t += QStringLiteral("<a:ln w=\"%1\">").arg(qint64(double(line.width) * 12710));
        // A visible line of width 0 still gets its a:ln element, with no fill in it; a hidden line
        // gets one without width or dash.
        if (line.width != 0)
            t += QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>")
                     .arg(ChartColourText(line.colour));
        else
            t += QLatin1String("<a:noFill/>");
        const char *dash = line.dashKind == 1 ? "lgDash" : line.dashKind == 2 ? "dash" : "solid";
        t += QStringLiteral("<a:prstDash val=\"%1\"/></a:ln>").arg(QLatin1String(dash));
    } else {
        t += QLatin1String("<a:ln><a:noFill/></a:ln>");
    }
    return t + QLatin1String("</c:spPr>");
}

// Hidden lines and callers that ask for no width both go through width 0, which ChartLineText
// turns into an explicit line without fill. Leaving the element out would let the reader draw its
// automatic line.
QString seriesLine(const XlsSeries &s, bool noWidth)
{
    const double w = noWidth || !s.line.visible ? 0.0 : double(s.line.width);
    return ChartLineText(w, s.line.dashKind, s.line.colour);
}

// A plain interior colour does not count here: a bar series whose points differ only in interior
// colour stays in mode 0 and gets no c:dPt elements. A colour2 other than -1 marks a gradient.
bool pointHasOwnFill(const XlsPoint &p)
{
    return p.fill.pattern >= 0 || p.fill.colour2 != -1;
}

// ---- the data of the chart's sheet -------------------------------------------------------

struct DataSheet {
    // The book is held by reference and must outlive this record.
    XlsWorkbook &book;
    // Both numbers are needed: cells are looked up by position, while the formulas name the sheet
    // by its number.
    int position;      // 1-based sheet position
    int number;        // the number in "Sheet%d"

    // True when the lookup returns 1, which the callers take as a cell holding text. On false they
    // go on to use the value as a number, so it is handed out in both cases.
    bool text(int row, int column, QString &value) const
    {
        QString format;
        return book.GetCellText(value, format, position, row, column) == 1;
    }
};

// A strip of cells with 0-based, inclusive bounds. A range within one row is walked from left to
// right, one over several rows is walked down its first column. Rows 1 to 4 of one column count
// max(3, 0) + 1 = 4 cells.
struct CellRange {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    int count() const { return std::max(lastRow - firstRow, lastColumn - firstColumn) + 1; }
    bool single() const { return firstRow == lastRow && firstColumn == lastColumn; }
    int row(int i) const { return firstRow == lastRow ? firstRow : firstRow + i; }
    int column(int i) const { return firstRow == lastRow ? firstColumn + i : firstColumn; }
};

// Rows are 0-based in the range and 1-based in the formula: rows 1 to 4 on sheet number 2 are
// written as Sheet2 with rows $2 to $5. A single cell is written without the colon and second
// corner.
QString rangeFormula(const DataSheet &sheet, const CellRange &r)
{
    QString ref = QStringLiteral("$%1$%2").arg(ColumnLetters(r.firstColumn)).arg(r.firstRow + 1);
    if (!r.single())
        ref += QStringLiteral(":$%1$%2").arg(ColumnLetters(r.lastColumn)).arg(r.lastRow + 1);
    return QStringLiteral("<c:f>Sheet%1!%2</c:f>").arg(sheet.number).arg(ref);
}

// kind 1 string, 2 category (string when any cell holds a text), 3 numeric.
QString dataReference(const DataSheet &sheet, const CellRange &r, int kind)
{
    const int n = r.count();
    QStringList values;
    bool anyText = false;
    for (int i = 0; i < n; ++i) {
        QString v;
        // The call stands on the right of the compound assignment, so it runs for each cell even
        // after a text was found; a short-circuiting test would leave later values empty.
        anyText |= sheet.text(r.row(i), r.column(i), v);
        values << v;
    }
    // The count covers the whole range, and empty cells still get a c:pt with an empty value, so
    // the indices match the cell positions.
    QString points = QStringLiteral("<c:ptCount val=\"%1\"/>").arg(n);
    for (int i = 0; i < n; ++i) {
        QString v = values[i];
        // The ampersand has to be replaced first, or those of the new entities would be escaped
        // again. Quotes can stay, as the value is element content.
        v.replace(u'&', QLatin1String("&amp;")).replace(u'<', QLatin1String("&lt;"))
            .replace(u'>', QLatin1String("&gt;"));
        points += QStringLiteral("<c:pt idx=\"%1\"><c:v>%2</c:v></c:pt>").arg(i).arg(v);
    }
    const QString f = rangeFormula(sheet, r);
    // One text among the cells makes a category range a string reference: 2019, 2020 and "total"
    // all go into the string cache. A value range (kind 3) stays numeric whatever it holds.
    if (kind == 1 || (kind == 2 && anyText))
        return QLatin1String("<c:strRef>") + f + QLatin1String("<c:strCache>") + points
               + QLatin1String("</c:strCache></c:strRef>");
    return QLatin1String("<c:numRef>") + f
           + QLatin1String("<c:numCache><c:formatCode>General</c:formatCode>") + points
           + QLatin1String("</c:numCache></c:numRef>");
}

// The largest count of digits after the decimal point among the cells.
int decimalsOf(const DataSheet &sheet, const CellRange &r)
{
    int most = 0;
    for (int i = 0; i < r.count(); ++i) {
        QString v;
        // Cells with text and empty cells have no say in the number format.
        if (sheet.text(r.row(i), r.column(i), v) || v.isEmpty())
            continue;
        // "12.345" has its dot at 2 and six characters, so 6 - 2 - 1 = 3 decimals; "12" adds none.
        const qsizetype dot = v.indexOf(u'.');
        if (dot >= 0)
            most = std::max(most, int(v.size() - dot - 1));
    }
    // The cap keeps the format code that labelBlock builds from this count to a limited length.
    return std::min(most, 30);
}

double cellNumber(const DataSheet &sheet, int row, int column)
{
    QString v;
    if (sheet.text(row, column, v))
        return 0;
    return v.toDouble();
}

// ---- data labels -------------------------------------------------------------------------

QString labelFlags(const XlsLabelRecord *label, bool leaderLines, int group)
{
    const int value = label ? label->flags[0] : 0;
    const int category = label ? label->flags[1] : 0;
    const int percent = label ? label->flags[2] : 0;
    const int name = label ? label->flags[3] : 0;
    QString t = QStringLiteral("<c:showLegendKey val=\"0\"/><c:showVal val=\"%1\"/>"
                               "<c:showCatName val=\"%2\"/><c:showSerName val=\"%3\"/>"
                               "<c:showPercent val=\"%4\"/><c:showBubbleSize val=\"0\"/>")
                    .arg(value ? 1 : 0).arg(category ? 1 : 0).arg(name ? 1 : 0)
                    .arg(percent ? 1 : 0);
    // With two or more parts in a label a line break separates them, so value and percent stand on
    // two lines.
    if ((value != 0) + (category != 0) + (percent != 0) + (name != 0) >= 2)
        t += QLatin1String("<c:separator>\n</c:separator>");
    // Leader lines belong to a c:dLbls block and not to a single c:dLbl, which is why the flag is
    // false for the latter.
    if (leaderLines)
        t += QStringLiteral("<c:showLeaderLines val=\"%1\"/>")
                 .arg(group == 1 || group == 4 ? 1 : 0);
    return t;
}

// Writes the label block of one series: first the moved label of point 0, if there is one, then
// the settings for the whole series. The schema wants single c:dLbl elements ahead of the shared
// settings, and number format and text properties ahead of the show flags.
QString labelBlock(int group, int subtype, const XlsLabelRecord &label, double offset,
                   int decimals)
{
    QString t = QStringLiteral("<c:dLbls>");
    // Only a band moves its label, and an offset of 0 leaves the label where the reader puts it.
    if (subtype == kBandSubtype && offset != 0) {
        t += QStringLiteral("<c:dLbl><c:idx val=\"0\"/><c:layout><c:manualLayout><c:x val=\"0\"/>"
                            "<c:y val=\"%1\"/></c:manualLayout></c:layout>")
                 .arg(QString::asprintf("%f", offset));
        t += labelFlags(&label, false, group) + QLatin1String("</c:dLbl>");
    }
    // Without a font face both the number format and the text properties are left out, so the
    // reader's defaults apply.
    if (!label.font.face.isEmpty()) {
        // The percent flag goes before the value flag: a label that shows both is formatted with
        // 0.0%.
        if (label.flags[2]) {
            t += QLatin1String("<c:numFmt sourceLinked=\"0\" formatCode=\"0.0%\"/>");
        } else if (label.flags[0]) {
            if (decimals <= 0) {
                t += QLatin1String("<c:numFmt sourceLinked=\"0\" "
                                   "formatCode=\"#,##0_);[Red]\\(#,##0\\)\"/>");
            } else {
                // Two decimals give "00", so the positive part of the format reads #,##0.00 and
                // the negative part is red in brackets.
                const QString zeros(decimals, u'0');
                t += QStringLiteral("<c:numFmt sourceLinked=\"0\" "
                                    "formatCode=\"#,##0.%1_);[Red]\\(#,##0.%1\\)\"/>")
                         .arg(zeros);
            }
        }
        t += ChartTextProperties(label.font, 0, 0);
    }
    return t + labelFlags(&label, true, group) + QLatin1String("</c:dLbls>");
}

// The vertical offset of a band's labels: small segments alternate above and
// below so that neighbouring labels do not overlap.
double bandOffset(const DataSheet &sheet, const XlsChart &chart, int series)
{
    // The offset depends on the rows before this one. It is worked out again from series 0 on each
    // call, so no state has to be kept between series, at the cost of reading the earlier rows
    // again.
    int counter = 0;
    double previousShare = 0;
    double offset = 0;
    for (int s = 0; s <= series; ++s) {
        // The source's first row holds the headings, so series s lies in the row s + 1 below it,
        // matching the row layout in seriesText.
        const int row = chart.sourceFirstRow + 1 + s;
        double sum = 0;
        for (int c = chart.sourceFirstColumn + 1; c <= chart.sourceLastColumn; ++c)
            sum += cellNumber(sheet, row, c);
        const double first = cellNumber(sheet, row, chart.sourceFirstColumn + 1);
        // A row that sums to 0 counts as a full share, which avoids the division and resets the
        // alternation.
        const double share = sum != 0 ? first / sum : 1.0;
        // A segment also stays in place when the one before it had more than a fifth, as there is
        // room beside it. Shares of 0.5, 0.1, 0.1, 0.1 give the offsets 0, 0, 0.3 and -0.3.
        if (share >= 0.15 || previousShare > 0.2) {
            offset = 0;
            counter = 0;
        } else {
            ++counter;
            static const double kOffsets[5] = {0, 0.3, -0.3, 0.5, -0.5};
            // The fifth small segment in a run comes back to entry 0 and is not moved.
            offset = kOffsets[counter % 5];
        }
        previousShare = share;
    }
    return offset;
}

// ---- series ------------------------------------------------------------------------------

QString seriesProperties(const XlsSeries &s, int mode, bool smooth, bool bar)
{
    QString t;
    if (mode != 1) {
        t += QLatin1String("<c:spPr>");
        // Pattern and gradient come ahead of the test for smooth, so a series of lines or scatter
        // points keeps them but loses a plain colour.
        if (s.fill.pattern >= 0 || s.fill.gradientDirection > 0)
            t += recordFill(s.fill, s.interior.colour);
        else if (mode == 2)
            t += recordFill(s.fill, s.interior.colour);
        else if (s.interior.colour == -1 || smooth)
            t += ChartFillText(0, 0, 0, 0, 0, 0);
        else
            t += ChartFillText(1, 0, s.interior.colour, 0, 0, 0);
        t += seriesLine(s, mode == 4) + QLatin1String("</c:spPr>");
        // This element has to follow the shape properties directly; it stops negative bars from
        // being drawn with inverted colours.
        if (bar)
            t += QLatin1String("<c:invertIfNegative val=\"0\"/>");
    }
    return t;
}

// Writes one c:dPt for each data point in modes 1 and 3. Other modes leave the points to the
// series properties.
QString dataPoints(const XlsSeries &s, int mode, int pointCount)
{
    if (mode != 1 && mode != 3)
        return {};
    QString t;
    for (int i = 0; i < pointCount; ++i) {
        t += QStringLiteral("<c:dPt><c:idx val=\"%1\"/>").arg(i);
        // Mode 3 comes from kPointFills and not from pie slices, which have no negative form to
        // invert.
        if (mode == 3)
            t += QLatin1String("<c:invertIfNegative val=\"0\"/>");
        t += QLatin1String("<c:bubble3D val=\"0\"/><c:spPr>");
        // There may be fewer point records than data cells. The remaining points get the series
        // line but no fill element, which leaves their colour to the reader.
        if (i < int(s.points.size())) {
            const XlsPoint &p = *s.points[size_t(i)];
            if (p.fill.pattern >= 0)
                t += ChartFillText(2, p.fill.pattern, p.fill.colour, p.fill.colour2, 0, 0);
            else if (p.fill.colour2 != -1)
                t += ChartFillText(3, 0, p.fill.colour, p.fill.colour2, p.fill.gradientDirection,
                                   p.fill.gradientVariant);
            else if (p.interior.colour != -1)
                t += ChartFillText(1, 0, p.interior.colour, 0, 0, 0);
        }
        t += seriesLine(s, false) + QLatin1String("</c:spPr></c:dPt>");
    }
    return t;
}

// ---- axes ----------------------------------------------------------------------------------

QString tickMarks(const XlsAxis &a)
{
    return QStringLiteral("<c:majorTickMark val=\"%1\"/><c:minorTickMark val=\"%2\"/>")
        .arg(QLatin1String(a.majorTicks ? "out" : "none"),
             QLatin1String(a.minorTicks ? "out" : "none"));
}

// Major gridlines are written first, as the schema orders them. With plainMajor the element stays
// empty and the reader uses its automatic line.
QString gridlines(const XlsAxis &a, bool plainMajor)
{
    QString t;
    if (a.hasMajorGridlines) {
        t += plainMajor ? QStringLiteral("<c:majorGridlines/>")
                        : QLatin1String("<c:majorGridlines>") + gridlineProperties(a.majorGridlines)
                              + QLatin1String("</c:majorGridlines>");
    }
    if (a.hasMinorGridlines)
        t += QLatin1String("<c:minorGridlines>") + gridlineProperties(a.minorGridlines)
             + QLatin1String("</c:minorGridlines>");
    return t;
}

// Given to the axes when the plot area's line has width 0, so that the axis lines disappear
// together with the frame.
const QLatin1String kNoLine("<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>");

QString numberText(double v)
{
    // Fifteen significant digits keep a value such as 0.1 short, where seventeen would show the
    // rounding of the binary number.
    return QString::number(v, 'g', 15);
}

QString categoryAxis(const XlsChart &chart, int group, const ChartAxisIds &ids, bool band)
{
    // The axes lie in pairs, category first: group 1 uses entries 0 and 1, group 2 entries 2 and
    // 3.
    const XlsAxis &a = chart.axes[size_t((group - 1) * 2)];
    QString t = QStringLiteral("<c:catAx><c:axId val=\"%1\"/><c:scaling>"
                               "<c:orientation val=\"minMax\"/></c:scaling>").arg(ids.first);
    // The band's axes are marked deleted but still written, because the chart element refers to
    // both ids. The positions are swapped against the usual case, as the bars lie flat.
    if (band) {
        t += QLatin1String("<c:delete val=\"1\"/><c:axPos val=\"l\"/>");
    } else {
        // The category axis of the second group is hidden, since it would repeat the labels of the
        // first; it must exist for the second value axis to cross.
        t += QStringLiteral("<c:delete val=\"%1\"/><c:axPos val=\"b\"/>").arg(group == 2 ? 1 : 0);
        t += gridlines(a, chart.groupType == 5);
    }
    t += tickMarks(a);
    t += a.hasTickLabels ? QLatin1String("<c:tickLblPos val=\"nextTo\"/>")
                         : QLatin1String("<c:tickLblPos val=\"none\"/>");
    if (chart.plotArea.line.width == 0)
        t += kNoLine;
    t += ChartTextProperties(a.tickLabelFont, a.orientation, a.rotation);
    // The two axes of a group name each other here, so the ids must come from the same pair.
    t += QStringLiteral("<c:crossAx val=\"%1\"/>").arg(ids.second);
    t += a.hasCrossesAt ? QStringLiteral("<c:crossesAt val=\"%1\"/>").arg(numberText(a.crossesAt))
                        : QStringLiteral("<c:crosses val=\"autoZero\"/>");
    return t + QLatin1String("<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/>"
                             "<c:noMultiLvlLbl val=\"0\"/></c:catAx>");
}

QString valueAxis(const XlsChart &chart, int group, const ChartAxisIds &ids, bool band,
                  bool scatter, int bits)
{
    // The value axis is the second entry of the group's pair.
    const XlsAxis &a = chart.axes[size_t((group - 1) * 2 + 1)];
    QString t = QStringLiteral("<c:valAx><c:axId val=\"%1\"/><c:scaling>"
                               "<c:orientation val=\"minMax\"/>").arg(ids.second);
    // A band keeps automatic limits whatever the record says. The schema wants orientation,
    // maximum and minimum in this order.
    if (!band) {
        if (!a.autoMaximum)
            t += QStringLiteral("<c:max val=\"%1\"/>").arg(qint64(a.maximum));
        if (!a.autoMinimum)
            t += QStringLiteral("<c:min val=\"%1\"/>").arg(qint64(a.minimum));
    }
    t += QLatin1String("</c:scaling>");
    if (band)
        t += QLatin1String("<c:delete val=\"1\"/><c:axPos val=\"b\"/>");
    else
        t += QStringLiteral("<c:delete val=\"0\"/><c:axPos val=\"%1\"/>")
                 .arg(QLatin1String(group == 2 ? "r" : "l"));
    t += gridlines(a, false);
    if (band)
        t += QLatin1String("<c:numFmt formatCode=\"0\" sourceLinked=\"0\"/>");
    else if (a.numberFormat == 1)
        t += QLatin1String("<c:numFmt formatCode=\"#,##0_);\\-#,##0\" sourceLinked=\"0\"/>");
    else
        t += QLatin1String("<c:numFmt formatCode=\"General\" sourceLinked=\"0\"/>");
    t += tickMarks(a);
    if (!a.hasTickLabels)
        t += QLatin1String("<c:tickLblPos val=\"none\"/>");
    else if (scatter)
        t += QStringLiteral("<c:tickLblPos val=\"%1\"/>")
                 .arg(QLatin1String(group == 2 ? "high" : "low"));
    else
        t += QLatin1String("<c:tickLblPos val=\"nextTo\"/>");
    if (chart.plotArea.line.width == 0)
        t += kNoLine;
    // Fixed limits that are both 0 leave the text properties out, so the labels fall back to the
    // reader's font.
    const bool bothZero = !a.autoMinimum && !a.autoMaximum && a.minimum == 0 && a.maximum == 0;
    if (!bothZero)
        t += ChartTextProperties(a.tickLabelFont, a.orientation, 0);
    t += QStringLiteral("<c:crossAx val=\"%1\"/>").arg(ids.first);
    t += group == 2 ? QLatin1String("<c:crosses val=\"max\"/>")
                    : QLatin1String("<c:crosses val=\"autoZero\"/>");
    t += (bits & kMidCat) ? QLatin1String("<c:crossBetween val=\"midCat\"/>")
                          : QLatin1String("<c:crossBetween val=\"between\"/>");
    // The step is written only when both limits are fixed; with one automatic limit the reader
    // chooses it to fit.
    if (!a.autoMinimum && !a.autoMaximum)
        t += QStringLiteral("<c:majorUnit val=\"%1\"/>").arg(qint64(a.majorUnit));
    return t + QLatin1String("</c:valAx>");
}

// The horizontal axis of a scatter chart. It reads the category entry of the group's pair, takes
// ids.first and crosses ids.second, so it fills the place the category axis has in the other
// charts.
QString xValueAxis(const XlsChart &chart, int group, const ChartAxisIds &ids)
{
    const XlsAxis &a = chart.axes[size_t((group - 1) * 2)];
    QString t = QStringLiteral("<c:valAx><c:axId val=\"%1\"/><c:scaling>").arg(ids.first);
    if (!a.autoMaximum)
        t += QStringLiteral("<c:max val=\"%1\"/>").arg(qint64(a.maximum));
    if (!a.autoMinimum)
        t += QStringLiteral("<c:min val=\"%1\"/>").arg(qint64(a.minimum));
    t += QLatin1String("</c:scaling><c:delete val=\"0\"/><c:axPos val=\"b\"/>");
    t += gridlines(a, false);
    t += QLatin1String("<c:numFmt formatCode=\"General\" sourceLinked=\"0\"/>");
    t += tickMarks(a);
    t += a.hasTickLabels ? QLatin1String("<c:tickLblPos val=\"low\"/>")
                         : QLatin1String("<c:tickLblPos val=\"none\"/>");
    if (chart.plotArea.line.width == 0)
        t += kNoLine;
    const bool bothZero = !a.autoMinimum && !a.autoMaximum && a.minimum == 0 && a.maximum == 0;
    if (!bothZero)
        t += ChartTextProperties(a.tickLabelFont, a.orientation, a.rotation);
    // Both axes of a scatter chart are continuous, so the crossing is at the value itself and
    // midCat is fixed here.
    t += QStringLiteral("<c:crossAx val=\"%1\"/><c:crosses val=\"autoZero\"/>"
                        "<c:crossBetween val=\"midCat\"/>").arg(ids.second);
    if (!a.autoMinimum && !a.autoMaximum)
        t += QStringLiteral("<c:majorUnit val=\"%1\"/>").arg(qint64(a.majorUnit));
    return t + QLatin1String("</c:valAx>");
}

// ---- plot area ---------------------------------------------------------------------------

int drawFourDigits(QRandomGenerator &random)
{
    int v = 0;
    do {
        v = int(random.bounded(32768));
    } while (v < 999);
    while (v > 9999)
        v /= 10;
    return v;
}

// Builds the c:plotArea of one chart. text() walks the series by axis group and opens and closes
// the chart elements, seriesText() writes a single series and groupTail() what follows the last
// one. The book and the chart are held by reference and must outlive the writer.
class PlotWriter
{
public:
    PlotWriter(XlsWorkbook &book, const XlsChart &chart)
        : m_chart(chart), m_sheet{book, chart.dataSheet + 2, chart.dataSheet + 2},
          m_threeD(chart.view3d != 0), m_byRows(chart.defaultSubtype == kBandSubtype)
    {
    }

    QString text(QRandomGenerator &random);

private:
    QString seriesText(int i, const XlsSeries &s, int subtype, const ChartHead &head);
    QString groupTail(const QString &element, const ChartAxisIds &ids) const;
    int subtypeOf(int i) const
    {
        const XlsSeries &s = *m_chart.series[size_t(i)];
        // The first series follows the chart's default even when it has a subtype of its own;
        // later ones fall back to the default when theirs is -1.
        return i == 0 || s.subtype == -1 ? m_chart.defaultSubtype : s.subtype;
    }
    int pointCount() const
    {
        // The heading cell is not a point: columns 0 to 4 leave 4 points. The difference can turn
        // negative for an empty source, which seriesText cuts to 0.
        return m_byRows ? m_chart.sourceLastColumn - m_chart.sourceFirstColumn
                        : m_chart.sourceLastRow - m_chart.sourceFirstRow;
    }

    const XlsChart &m_chart;
    DataSheet m_sheet;
    bool m_threeD;
    bool m_byRows;
};

QString PlotWriter::seriesText(int i, const XlsSeries &s, int subtype, const ChartHead &head)
{
    const XlsChart &c = m_chart;
    const int r0 = c.sourceFirstRow, r1 = c.sourceLastRow;
    const int c0 = c.sourceFirstColumn, c1 = c.sourceLastColumn;
    CellRange name, categories, values, xs;
    // By rows, series i has its name in the first column and its values to the right of it.
    if (m_byRows) {
        name = {r0 + 1 + i, c0, r0 + 1 + i, c0};
        categories = {r0, c0 + 1, r0, c0 + 1};
        values = {r0 + 1 + i, c0 + 1, r0 + 1 + i, c1};
    } else {
        // By columns, with the source starting at row 0 and column 0 and ending at row 4, series 1
        // has its name in row 0 of column 2 and its values in rows 1 to 4 below; the categories
        // are the same rows of column 0.
        name = {r0, c0 + 1 + i, r0, c0 + 1 + i};
        categories = {r0 + 1, c0, r1, c0};
        values = {r0 + 1, c0 + 1 + i, r1, c0 + 1 + i};
    }
    xs = categories;
    // Later scatter series may have x and y ranges of their own. The first one keeps the ranges
    // worked out from the source.
    if ((head.bits & kScatter) && i > 0 && c.explicitReferences) {
        auto parse = [](const QString &ref, CellRange &out) {
            // The part up to the exclamation mark is dropped, since the data is read from the
            // chart's own sheet. A reference that does not parse leaves the earlier range in
            // place.
            const qsizetype bang = ref.indexOf(u'!');
            int fr = 0, fc = 0, lr = 0, lc = 0;
            // The parsed rows count from 1 and are lowered to the 0-based rows of CellRange; the
            // columns are used as they come.
            if (bang >= 0 && ParseAbsoluteRange(ref.mid(bang + 1), fr, fc, lr, lc))
                out = {fr - 1, fc, lr - 1, lc};
        };
        parse(s.categoryReference, xs);
        parse(s.valueReference, values);
    }

    int mode = (head.bits & kVaryByPoint) ? 1 : 0;
    if (head.bits & kPointFills) {
        // A single point with its own fill is enough for mode 3, which then writes elements for
        // the whole series.
        mode = std::any_of(s.points.begin(), s.points.end(),
                           [](const auto &p) { return pointHasOwnFill(*p); }) ? 3 : 0;
        // These subtypes override the result from the points: clustered bars are filled as a
        // series, and stock series get no line.
        if (subtype == 15)
            mode = 2;
        if (subtype == 17)
            mode = 4;
    }
    const bool bar = isBarElement(head.element);
    // Index and order are the position in the whole chart, not within the axis group, so they stay
    // unique when the series are split over two groups.
    QString t = QStringLiteral("<c:ser><c:idx val=\"%1\"/><c:order val=\"%1\"/><c:tx>").arg(i);
    t += dataReference(m_sheet, name, 1) + QLatin1String("</c:tx>");
    t += seriesProperties(s, mode, (head.bits & kSmooth) != 0, bar);
    if (head.bits & kMarker) {
        // Negative marker numbers mean none and become style 0.
        const int style = s.line.marker < 0 ? 0 : s.line.marker;
        t += ChartMarkerText(style, s.line.colour);
    }
    t += dataPoints(s, mode, std::max(pointCount(), 0));
    const bool band = c.defaultSubtype == kBandSubtype;
    const XlsLabelRecord &label = band ? c.labels : s.label;
    // With no flag set the whole block is left out, which spares an empty label block for the
    // series.
    if (c.hasDataLabels && std::any_of(label.flags.begin(), label.flags.end(),
                                       [](std::uint8_t f) { return f != 0; })) {
        const double offset = band ? bandOffset(m_sheet, c, i) : 0.0;
        // The decimals come from the values alone, so the labels show as many digits as the most
        // precise cell.
        t += labelBlock(c.groupType, c.defaultSubtype, label, offset,
                        decimalsOf(m_sheet, values));
    }
    if (head.bits & kCategories)
        t += QLatin1String("<c:cat>") + dataReference(m_sheet, categories, 2)
             + QLatin1String("</c:cat>");
    // Scatter series lack kCategories, so c:cat and c:xVal do not appear together.
    if (head.bits & kScatter) {
        t += QLatin1String("<c:xVal>") + dataReference(m_sheet, xs, 2)
             + QLatin1String("</c:xVal><c:yVal>") + dataReference(m_sheet, values, 3)
             + QLatin1String("</c:yVal>");
    } else {
        t += QLatin1String("<c:val>") + dataReference(m_sheet, values, 3)
             + QLatin1String("</c:val>");
    }
    if (head.bits & kSmooth)
        t += QLatin1String("<c:smooth val=\"0\"/>");
    return t + QLatin1String("</c:ser>");
}

// Returns what follows the series and labels in a chart element. Which children are allowed, and
// whether axis ids are among them, depends on the element.
QString PlotWriter::groupTail(const QString &element, const ChartAxisIds &ids) const
{
    const XlsChart &c = m_chart;
    const QString axisIds = QStringLiteral("<c:axId val=\"%1\"/><c:axId val=\"%2\"/>")
                                .arg(ids.first).arg(ids.second);
    if (element == QLatin1String("lineChart") || element == QLatin1String("scatterChart")
        || element == QLatin1String("areaChart") || element == QLatin1String("radarChart"))
        return axisIds;
    if (isBarElement(element)) {
        int gap = 0;
        // The first series speaks for the whole element, as the gap is a setting of the chart
        // element and not of a series; -1 means it was not set.
        const int first = c.series.empty() ? -1 : c.series.front()->gapWidth;
        if (c.defaultSubtype == kBandSubtype) {
            gap = 75;
        } else if (first != -1) {
            gap = first;
        } else if (c.groupType == 7) {
            gap = 300;
        } else {
            int n = 0;
            if (c.groupType == 2) {
                // In a mixed chart only the bar series (subtype 0) widen the gap; two bars and a
                // line count 2 and give 40.
                for (size_t i = 0; i < c.series.size(); ++i)
                    n += subtypeOf(int(i)) == 0 ? 1 : 0;
            } else {
                const int s0 = subtypeOf(0);
                // Stacked bars share one place, so they count as one. Three clustered series give
                // 60, one stack gives 20, and 30 series would give 600 and are held at 500.
                n = (s0 == 8 || s0 == 16) ? 1 : int(c.series.size());
            }
            gap = std::min(n * 20, 500);
        }
        QString t = QStringLiteral("<c:gapWidth val=\"%1\" />").arg(gap);
        const bool threeD = element == QLatin1String("bar3DChart");
        // A shape belongs to 3-D bars only, an overlap to flat bars only.
        if (threeD && (c.groupType == 0 || c.groupType == 1 || c.groupType == 7))
            t += c.view3d == 2 ? QLatin1String("<c:shape val=\"cylinder\"/>")
                               : QLatin1String("<c:shape val=\"box\"/>");
        // These are the stacked subtypes; without full overlap their segments would stand side by
        // side instead of on top of each other.
        if (!threeD && (c.defaultSubtype == 8 || c.defaultSubtype == 14 || c.defaultSubtype == 16))
            t += QLatin1String("<c:overlap val=\"100\"/>");
        return t + axisIds;
    }
    // Pie and doughnut elements end without axis ids, since no axes are written for them.
    if (element == QLatin1String("pieChart"))
        return QStringLiteral("<c:firstSliceAng val=\"0\" />");
    if (element == QLatin1String("pie3DChart"))
        return {};
    if (element == QLatin1String("doughnutChart"))
        return QStringLiteral("<c:firstSliceAng val=\"0\" /> <c:holeSize val=\"42\" />");
    if (element == QLatin1String("stockChart")) {
        // The first series with the wanted role supplies the fill of the bars. Without one an
        // empty element is written, which leaves the look to the reader.
        auto bars = [&](int role, const char *tag) {
            for (const auto &s : c.series) {
                if (s->stockRole == role)
                    return QStringLiteral("<c:%1><c:spPr>%2</c:spPr></c:%1>")
                        .arg(QLatin1String(tag), recordFill(s->fill, s->interior.colour));
            }
            return QStringLiteral("<c:%1/>").arg(QLatin1String(tag));
        };
        return QStringLiteral("<c:hiLowLines/><c:upDownBars><c:gapWidth val=\"150\"/>%1%2"
                              "</c:upDownBars>").arg(bars(2, "upBars"), bars(5, "downBars"))
               + axisIds;
    }
    return axisIds;
}

// Writes the chart elements of both axis groups first and the axes after them, as the schema
// orders them. GroupState carries the ids and bits from the first part to the second, so the axes
// match the elements that refer to them.
QString PlotWriter::text(QRandomGenerator &random)
{
    const XlsChart &c = m_chart;
    QString t = QStringLiteral("<c:plotArea><c:layout/>");
    // A pie shows one series, so further ones are dropped; a chart without series gives 0.
    const int limit = c.groupType == 6 ? std::min<int>(1, int(c.series.size()))
                                       : int(c.series.size());
    struct GroupState {
        ChartAxisIds ids;
        bool any = false;
        int elementBits = 0;
        int seriesBits = 0;
    };
    GroupState groups[2];
    // An element ends with an empty label block and its tail.
    auto close = [&](const QString &element, const ChartAxisIds &ids) {
        // The empty name means no element is open yet, which lets the same call serve the first
        // series and a group without series.
        if (element.isEmpty())
            return;
        t += QLatin1String("<c:dLbls>") + labelFlags(nullptr, false, c.groupType);
        if (c.defaultSubtype >= 5 && c.defaultSubtype <= 7)
            t += QLatin1String("<c:showLeaderLines val=\"1\"/>");
        t += QLatin1String("</c:dLbls>") + groupTail(element, ids)
             + QStringLiteral("</c:%1>").arg(element);
    };
    for (int g = 1; g <= 2; ++g) {
        GroupState &state = groups[g - 1];
        // Ids are drawn even for a group that turns out empty. Skipping the draw would shift the
        // ids of the charts that follow from the same generator.
        state.ids = DrawChartAxisIds(random);
        QString open;
        for (int i = 0; i < limit; ++i) {
            const XlsSeries &s = *c.series[size_t(i)];
            // The first group takes each series not marked 2, so an unexpected group number still
            // lands there and a series is written once.
            if (s.axisGroup != g && !(g == 1 && s.axisGroup != 2))
                continue;
            const int subtype = subtypeOf(i);
            const ChartHead head = headOf(c.groupType, subtype, m_threeD);
            // A pair without a chart element (a value-axis Pareto) is left out.
            if (head.element.isEmpty())
                continue;
            // Neighbouring series with the same element share it, with the heads of the first.
            // Bar, line, bar gives three elements, all with the group's one pair of axis ids.
            if (head.element != open) {
                close(open, state.ids);
                open = head.element;
                t += QStringLiteral("<c:%1>").arg(open) + head.heads;
                // A later element replaces these bits, so the axes of a mixed group follow the
                // last one opened.
                state.elementBits = head.bits;
            }
            t += seriesText(i, s, subtype, head);
            state.seriesBits = head.bits;
            state.any = true;
        }
        close(open, state.ids);
    }
    const bool band = c.defaultSubtype == kBandSubtype;
    const GroupState &p = groups[0];
    // A group whose series were all left out gets no axes, as nothing would refer to them.
    if (p.any) {
        const bool scatter = p.seriesBits & kScatter;
        if (p.elementBits & kCategoryAxis)
            t += categoryAxis(c, 1, p.ids, band);
        // The scatter and category bits exclude each other in headOf, so a group gets one
        // horizontal axis here.
        if (scatter)
            t += xValueAxis(c, 1, p.ids);
        if (p.elementBits & kValueAxis)
            t += valueAxis(c, 1, p.ids, band, scatter, p.elementBits);
    }
    const GroupState &q = groups[1];
    if (q.any) {
        const bool scatter = q.seriesBits & kScatter;
        // For the second group the value axis comes first.
        if (q.elementBits & kValueAxis)
            t += valueAxis(c, 2, q.ids, band, scatter, q.elementBits);
        if (scatter)
            t += xValueAxis(c, 2, q.ids);
        if (q.elementBits & kCategoryAxis)
            t += categoryAxis(c, 2, q.ids, band);
    }
    return t + QLatin1String("</c:plotArea>");
}

QString wallFill(const XlsChart &c)
{
    return recordFill(c.plotArea.fill, c.plotArea.interior.colour);
}

// Writes the view settings and, after them, the floor and walls, which the schema places between
// the view and the plot area. A flat chart gets nothing.
QString view3D(const XlsChart &c)
{
    if (c.view3d == 0)
        return {};
    QString t = QStringLiteral("<c:view3D>");
    const bool pie = c.defaultSubtype == 6;
    if (pie) {
        t += QStringLiteral("<c:rotX val=\"%1\"/><c:hPercent val=\"%2\"/><c:rotY val=\"%3\"/>"
                            "<c:rAngAx val=\"0\"/><c:perspective val=\"0\"/>")
                 .arg(c.rotationX).arg(c.heightPercent).arg(c.rotationY);
    } else if (c.groupType == 0 || c.groupType == 1) {
        t += QStringLiteral("<c:rotX val=\"%1\"/><c:rotY val=\"%2\"/><c:depthPercent val=\"%3\"/>"
                            "<c:rAngAx val=\"1\"/>")
                 .arg(c.rotationX).arg(c.rotationY).arg(c.depthPercent);
    }
    t += QLatin1String("</c:view3D>");
    if (pie) {
        t += QLatin1String("<c:floor><c:thickness val=\"0\"/></c:floor><c:sideWall><c:thickness "
                           "val=\"0\"/></c:sideWall><c:backWall><c:thickness val=\"0\"/>"
                           "</c:backWall>");
    } else if (c.groupType == 0 || c.groupType == 1) {
        // Side and back wall are both outlined in black and filled like the plot area, which makes
        // them look like one background.
        const QString line = QStringLiteral(
            "<a:ln w=\"10808\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
            "<a:prstDash val=\"solid\"/></a:ln>");
        t += QLatin1String("<c:floor><c:thickness val=\"0\"/></c:floor>");
        t += QLatin1String("<c:sideWall><c:thickness val=\"0\"/><c:spPr>") + wallFill(c) + line
             + QLatin1String("</c:spPr></c:sideWall>");
        t += QLatin1String("<c:backWall><c:thickness val=\"0\"/><c:spPr>") + wallFill(c) + line
             + QLatin1String("</c:spPr></c:backWall>");
    }
    return t;
}

} // namespace

QString ChartColourText(int colour)
{
    return ColorToHex(colour, false);
}

// Kind 1 is solid, 2 a pattern, 3 a gradient; other kinds give no fill. Arguments a kind does not
// use are ignored, which is why callers pass 0 for them.
QString ChartFillText(int kind, int pattern, int colour, int colour2, int direction, int variant)
{
    switch (kind) {
    case 1:
        return QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>")
            .arg(ChartColourText(colour));
    case 2: {
        const QLatin1String name(pattern < 0 ? "" : kPatternNames[pattern % 9]);
        return QStringLiteral("<a:pattFill prst=\"%1\"><a:fgClr><a:srgbClr val=\"%2\"></a:srgbClr>"
                              "</a:fgClr><a:bgClr><a:srgbClr val=\"%3\"/></a:bgClr></a:pattFill>")
            .arg(name, ChartColourText(colour), ChartColourText(colour2));
    }
    case 3: {
        const bool three = variant == 3;
        QString t = QStringLiteral("<a:gradFill flip=\"none\" rotWithShape=\"1\"><a:gsLst>");
        for (int stop = 0; stop < (three ? 3 : 2); ++stop)
            t += gradientStop(three, stop, colour, colour2);
        // Angles count 60000ths of a degree. Direction 2 runs along the horizontal, at 0 or 180
        // degrees; direction 1 along the vertical, at 90 or, for variant 1, 270 degrees. Other
        // directions stay at 0.
        int angle = 0;
        if (direction == 2)
            angle = variant == 1 ? 10800000 : 0;
        else if (direction == 1)
            angle = variant == 1 ? 16200000 : 5400000;
        return t + QStringLiteral("</a:gsLst><a:lin ang=\"%1\" scaled=\"1\"/><a:tileRect/>"
                                  "</a:gradFill>").arg(angle);
    }
    default:
        return QStringLiteral("<a:noFill/>");
    }
}

QString ChartLineText(double widthPoints, int dashKind, int colour)
{
    // Zero is written as an explicit line without fill, so the reader does not add its automatic
    // one.
    if (widthPoints == 0)
        return QStringLiteral("<a:ln><a:noFill/></a:ln>");
    QString t = QStringLiteral("<a:ln w=\"%1\">").arg(qint64(widthPoints * 12710));
    // A dash kind of -1 keeps the width but hides the line.
    if (dashKind == -1) {
        t += QLatin1String("<a:noFill/>");
    } else {
        const char *dash = dashKind == 1 ? "lgDash" : dashKind == 2 ? "dash" : "solid";
        t += QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>"
                            "<a:prstDash val=\"%2\"/>")
                 .arg(ChartColourText(colour), QLatin1String(dash));
    }
    return t + QLatin1String("</a:ln>");
}

QString ChartMarkerText(int style, int colour)
{
    // Indexed by marker style. Styles 10 to 18 are the small ones of size 3; the other drawn
    // styles have size 6.
    static const struct { const char *symbol; int size; } kMarkers[24] = {
        {"none", 0},     {"square", 6},   {"circle", 6},   {"triangle", 6}, {"diamond", 6},
        {"x", 6},        {"square", 6},   {"circle", 6},   {"triangle", 6}, {"diamond", 6},
        {"square", 3},   {"circle", 3},   {"triangle", 3}, {"diamond", 3},  {"x", 3},
        {"square", 3},   {"circle", 3},   {"triangle", 3}, {"diamond", 3},  {"square", 6},
        {"circle", 6},   {"triangle", 6}, {"diamond", 6},  {"x", 6}};
    // Styles outside the table draw no marker.
    if (style <= 0 || style > 23)
        return QStringLiteral("<c:marker><c:symbol val=\"none\"/></c:marker>");
    const auto &m = kMarkers[style];
    QString t = QStringLiteral("<c:marker><c:symbol val=\"%1\"/><c:size val=\"%2\"/><c:spPr>")
                    .arg(QLatin1String(m.symbol)).arg(m.size);
    // A cross has no area to fill, so this test must come first: styles 5 and 14 also lie in the
    // ranges below.
    if (QLatin1String(m.symbol) == QLatin1String("x"))
        t += QLatin1String("<a:noFill/>");
    else if ((style >= 1 && style <= 5) || (style >= 10 && style <= 14))
        t += QLatin1String("<a:solidFill><a:schemeClr val=\"bg1\"/></a:solidFill>");
    else
        t += ChartFillText(1, 0, colour, 0, 0, 0);
    t += QStringLiteral("<a:ln w=\"3600\"><a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>"
                        "<a:prstDash val=\"solid\"/></a:ln></c:spPr></c:marker>")
             .arg(ChartColourText(colour));
    return t;
}

// Writes the text properties shared by labels, axes and legend. An orientation of 1 or 2 takes
// precedence over the rotation.
QString ChartTextProperties(const XlsChartFont &font, int orientation, int rotation)
{
    QString t = QStringLiteral("<c:txPr>");
    if (orientation == 2)
        t += QLatin1String("<a:bodyPr vert=\"horz\" rot=\"-5400000\"/>");
    else if (orientation == 1)
        t += QLatin1String("<a:bodyPr vert=\"wordArtVertRtl\" rot=\"0\"/>");
    else if (rotation != 0)
        t += QStringLiteral("<a:bodyPr rot=\"%1\"/>").arg(qint64(rotation) * 6000);
    else
        t += QLatin1String("<a:bodyPr/>");
    QString attributes;
    if (font.strike)
        attributes += QLatin1String(" strike=\"sngStrike\"");
    if (font.underline)
        attributes += QLatin1String(" u=\"sng\"");
    if (font.italic)
        attributes += QLatin1String(" i=\"1\"");
    if (font.bold)
        attributes += QLatin1String(" b=\"1\"");
    // The face name goes into an attribute, so it has to be escaped before it is put in.
    const QString face = XlsXmlText(font.face);
    const QString typeface =
        QStringLiteral(" charset=\"%1\" pitchFamily=\"17\" typeface=\"%2\"/>")
            .arg(font.charSet).arg(face);
    // The size is written in hundredths of a point, so 9 becomes 900.
    t += QStringLiteral("<a:lstStyle/><a:p><a:pPr><a:defRPr sz=\"%1\" %2>")
             .arg(int(font.size) * 100)
             .arg(attributes);
    t += QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>")
             .arg(ChartColourText(font.colour));
    // The same face is set for Latin, East Asian and complex scripts; with one left out, mixed
    // text would switch to another font.
    t += QLatin1String("<a:latin") + typeface + QLatin1String("<a:ea") + typeface
         + QLatin1String("<a:cs") + typeface;
    return t + QLatin1String("</a:defRPr></a:pPr><a:endParaRPr lang=\"ja-JP\"/></a:p></c:txPr>");
}

// Both ids share their leading four digits and differ in the last four: prefix 3276 with draws
// 1234 and 5678 gives 32761234 and 32765678. The largest, 99999999, still fits an int.
ChartAxisIds DrawChartAxisIds(QRandomGenerator &random)
{
    int prefix = drawFourDigits(random);
    // The draw can return 999, which becomes 7999, so that the ids have eight digits.
    if (prefix < 1000)
        prefix += 7000;
    ChartAxisIds ids;
    ids.first = prefix * 10000 + drawFourDigits(random);
    // The second id is drawn again until it differs, as equal ids would make an axis cross itself.
    do {
        ids.second = prefix * 10000 + drawFourDigits(random);
    } while (ids.second == ids.first);
    return ids;
}

// Puts a whole chart part together in schema order: view and walls, plot area, legend, then the
// closing settings. The generator is used by the plot area for the axis ids.
QString ChartPartText(XlsWorkbook &book, const XlsChart &chart, QRandomGenerator &random)
{
    QString t = kXmlDeclaration;
    // The title is marked deleted because a reader would otherwise use the series name as the
    // title of a chart with one series.
    t += QLatin1String(
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<c:date1904 val=\"0\"/><c:lang val=\"ja-JP\"/><c:roundedCorners val=\"0\"/>"
        "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/"
        "2006\"><mc:Choice Requires=\"c14\" xmlns:c14=\"http://schemas.microsoft.com/office/"
        "drawing/2007/8/2/chart\"><c14:style val=\"102\"/></mc:Choice><mc:Fallback>"
        "<c:style val=\"2\"/></mc:Fallback></mc:AlternateContent>"
        "<c:chart><c:autoTitleDeleted val=\"1\"/>");
    t += view3D(chart);
    t += PlotWriter(book, chart).text(random);
    if (chart.legend) {
        t += QLatin1String("<c:legend><c:legendPos val=\"r\"/><c:layout/><c:overlay val=\"0\"/>")
             + ChartTextProperties(chart.legendFont, 0, 0) + QLatin1String("</c:legend>");
    }
    t += QLatin1String(
        "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/><c:showDLblsOverMax val=\"0\"/>"
        "</c:chart><c:spPr><a:noFill/><a:ln w=\"9525\"><a:noFill/></a:ln></c:spPr>"
        "<c:printSettings><c:headerFooter/><c:pageMargins b=\"0.75\" l=\"0.7\" r=\"0.7\" "
        "t=\"0.75\" header=\"0.3\" footer=\"0.3\"/><c:pageSetup/></c:printSettings>"
        "</c:chartSpace>");
    return t;
}

// Numbers the charts through the whole book, not per sheet, and returns how many were written.
int WriteChartParts(XlsWorkbook &book, QRandomGenerator &random)
{
    int written = 0;
    for (auto &sheet : book.Worksheets.sheets()) {
        // Holds the number of parts before this sheet, so its chart i is part chartPartBase + i.
        // Sheets with 2, 0 and 1 charts get the bases 0, 2 and 2.
        sheet->chartPartBase = written;
        XlsChartObjects *objects = sheet->ChartObjects();
        // Item() counts from 1. The number is raised before the part is named, so the first file
        // is chart1.xml.
        for (int i = 1; i <= objects->Count(); ++i) {
            ++written;
            const QString text = ChartPartText(book, *objects->Item(i)->Chart(), random);
            book.outputPackage.AddTextEntry(QStringLiteral("xl\\charts\\chart%1.xml").arg(written),
                                            text);
        }
    }
    return written;
}

} // namespace output::excel
