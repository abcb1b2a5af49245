// Pictures, shapes and chart frames of a worksheet: their anchors on the cell
// grid, the chart object tree, and the drawing part that shows them.

#include "output/excel/xlsmodel.h"

#include "engine/device/dibhelpers.h"

#include <algorithm>

namespace output::excel {

// ---- chart object tree ---------------------------------------------------------------------

void XlsChartFont::Init(const QString &faceName, int pointSize)
{
    // Callers without a face name pass an empty string and get this one, so the face is not empty
    // after Init.
    face = faceName.isEmpty() ? QStringLiteral("ＭＳ 明朝") : faceName;
    size = std::int16_t(pointSize);
    colour = -1;
    charSet = -1;
    underline = italic = bold = strike = 0;
}

XlsAxis::XlsAxis()
{
    tickLabelFont.Init(QString(), 10);
}

// Numbers count from 1, and one outside 1..Count gives null. The points are held by pointer, so a
// returned point stays valid when AddPoints makes the list grow.
XlsPoint *XlsSeries::Points(int i)
{
    if (i < 1 || i > int(points.size()))
        return nullptr;
    return points[size_t(i) - 1].get();
}

// Answers a property asked for by name, as text: with 12 points "Count" gives "12", and a name not
// handled here gives a null string.
QString XlsSeries::PointsCall(const QString &name)
{
    if (name == QLatin1String("Count"))
        return QString::number(points.size());
    return {};
}

// Appends to the points already there; zero or a negative n adds nothing.
void XlsSeries::AddPoints(int n)
{
    for (int i = 0; i < n; ++i)
        points.push_back(std::make_unique<XlsPoint>());
}

XlsChart::XlsChart()
{
    legendFont.Init(QString(), 10);
    chartAreaFrame.font.Init(QString(), 10);
    plotArea.font.Init(QString(), 10);
    titleFont.Init(QString(), 10);
    labels.font.Init(QString(), 10);
    // One label block exists from the start, so labelBlocks is not empty on a new chart.
    LabelBlock block;
    block.font.Init(QString(), 10);
    block.label.font.Init(QString(), 10);
    labelBlocks.push_back(block);
}

XlsChart::~XlsChart() = default;

namespace {

// SeriesCollection, the NewSeries call and SetSourceRange create their series here, so each starts
// with its label font set up.
std::unique_ptr<XlsSeries> newSeries()
{
    auto series = std::make_unique<XlsSeries>();
    series->label.font.Init(QString(), 10);
    return series;
}

} // namespace

// Not a pure lookup: a number outside 1..Count appends one series and returns that. With 3 series,
// asking for 7 creates the fourth and returns it, so asking for 7 again creates a fifth. Use
// Series to look without creating.
XlsSeries *XlsChart::SeriesCollection(int i)
{
    if (i > 0 && i <= int(series.size()))
        return series[size_t(i) - 1].get();
    series.push_back(newSeries());
    return series.back().get();
}

QString XlsChart::SeriesCall(const QString &name)
{
    if (name == QLatin1String("Count"))
        return QString::number(series.size());
    if (name == QLatin1String("NewSeries")) {
        // The caller gets just a text back and reaches the new series by its number, which is the
        // new Count.
        series.push_back(newSeries());
        return QStringLiteral("OK");
    }
    return {};
}

// Unlike SeriesCollection this leaves the list alone and gives null for a number outside 1..Count.
XlsSeries *XlsChart::Series(int i)
{
    if (i < 1 || i > int(series.size()))
        return nullptr;
    return series[size_t(i) - 1].get();
}

// Creates the series and their points from the size of the source range. New series go behind
// those already there, so a second call adds to the first instead of replacing it.
void XlsChart::SetSourceRange(int sheet, int firstColumn, int lastColumn, int firstRow,
                              int lastRow, int orientation, int byRows)
{
    dataSheet = sheet;
    sourceFirstColumn = firstColumn;
    sourceLastColumn = lastColumn;
    sourceFirstRow = firstRow;
    sourceLastRow = lastRow;
    storedOrientation = orientation;
    // The differences leave out the name row and column, which is why nothing is added to them.
    // Rows 0 to 4 and columns 0 to 2 hold 4 data rows and 2 data columns: with byRows 0 that makes
    // 2 series of 4 points, otherwise 4 series of 2.
    const int rows = lastRow - firstRow;
    const int columns = lastColumn - firstColumn;
    const int count = byRows ? rows : columns;
    const int pointCount = byRows ? columns : rows;
    // The first row and column of the source hold names and categories.
    for (int s = 0; s < count; ++s) {
        series.push_back(newSeries());
        series.back()->AddPoints(std::max(pointCount, 0));
    }
}

XlsAxis *XlsChart::Axis(int group, int kind)
{
    if (group < 0 || group > 1 || kind < 0 || kind > 1)
        return nullptr;
    // The four axes lie flat, two kinds to a group: group 1, kind 0 is axes[2].
    return &axes[size_t(group * 2 + kind)];
}

XlsChartObject::XlsChartObject() : m_chart(std::make_unique<XlsChart>()) {}

XlsChartObject::~XlsChartObject() = default;

XlsChartObjects::~XlsChartObjects() = default;

XlsChartObject *XlsChartObjects::Item(int i)
{
    if (i < 1 || i > int(m_objects.size()))
        return nullptr;
    return m_objects[size_t(i) - 1].get();
}

namespace {

// Walks the sizes from position 0 while a whole size still fits (remaining
// length >= size): chart frames move to the next cell at equality.
void walkStored(const std::vector<XlsSizeEntry> &list, double length, std::int32_t &cell,
                std::int32_t &offset)
{
    // The position in the list serves as the cell number; the index stored in an entry is not
    // looked at. With sizes 50 and 60 a length of 50 ends in cell 1 at offset 0.
    size_t k = 0;
    while (k < list.size() && length - list[k].size >= 0) {
        length -= list[k].size;
        ++k;
    }
    // When the list runs out, the cell is the one behind the last entry and the offset keeps all
    // that is left: sizes 50 and 60 with length 120 give cell 2, offset 10. The offset loses its
    // fraction.
    cell = std::int32_t(k);
    offset = std::int32_t(length);
}

// Walks from the start cell while the remaining length is larger than the
// cell: pictures and shapes stay in a cell they fill exactly.
template <typename ToPoints>
void walkFrom(const std::vector<XlsSizeEntry> &list, int start, double length,
              std::int32_t &cell, std::int32_t &offset, ToPoints toPoints)
{
    // With sizes of 20 from cell 2 on, length 20 stays in cell 2 at offset 20, and length 45 ends
    // in cell 4 at offset 5. A start behind the list stays where it is and takes the whole length
    // as its offset.
    size_t k = size_t(std::max(start, 0));
    while (k < list.size()) {
        const double size = toPoints(list[k].size);
        if (length - size > 0) {
            length -= size;
            ++k;
        } else {
            break;
        }
    }
    cell = std::int32_t(k);
    offset = std::int32_t(length);
}

// Finishes an anchor whose from cell is already set: the end corner is found by walking from that
// cell over offset plus size. The sheet's sizes must be in place, as entries added later do not
// move the anchor.
void completeAnchor(const XlsWorksheet &sheet, XlsDrawingAnchor &a, int columnOffset,
                    int rowOffset, int width, int height)
{
    a.fromColumnOffset = columnOffset;
    a.fromRowOffset = rowOffset;
    a.width = width;
    a.height = height;
    // Column widths are turned into points to match the offset and width; row heights are used as
    // they are. The sum is made in double, so large values do not overflow an int.
    walkFrom(sheet.columnWidths, a.fromColumn, double(columnOffset) + width, a.toColumn,
             a.toColumnOffset, [](float w) { return XlsWidthToPoints(w); });
    walkFrom(sheet.rowHeights, a.fromRow, double(rowOffset) + height, a.toRow, a.toRowOffset,
             [](float h) { return double(h); });
}

} // namespace

// Adds a frame to the sheet and a chart object to this collection in the same step, so both lists
// keep the same order. The returned object stays valid when more charts are added.
XlsChartObject *XlsChartObjects::Add(double left, double top, double width, double height)
{
    XlsDrawingAnchor a;
    // A negative size means the frame was given from its other edge: left 100 with width -30
    // becomes left 70 with width 30. The walks below rely on the start not lying behind the end.
    if (width <= 0) {
        left += width;
        width = -width;
    }
    if (height <= 0) {
        top += height;
        height = -height;
    }
    a.width = std::int32_t(width);
    a.height = std::int32_t(height);
    // Both corners are measured from the sheet's edge, not the end from the start, so left and top
    // are sheet positions rather than offsets in a cell.
    walkStored(m_sheet->columnWidths, left, a.fromColumn, a.fromColumnOffset);
    walkStored(m_sheet->rowHeights, top, a.fromRow, a.fromRowOffset);
    walkStored(m_sheet->columnWidths, left + width, a.toColumn, a.toColumnOffset);
    walkStored(m_sheet->rowHeights, top + height, a.toRow, a.toRowOffset);
    a.index = 0;
    m_sheet->chartFrames.push_back(a);
    m_objects.push_back(std::make_unique<XlsChartObject>());
    return m_objects.back().get();
}

// Records a picture at the first cell of the current selection. Its end corner and offsets stay
// open until SetLastAnchor is called; when the image cannot be encoded, nothing is added and the
// result is false.
bool XlsPictures::AddPicture(const QByteArray &dib, int transparentColour)
{
    const QByteArray png = EncodeDibToPngStream(dib, transparentColour);
    if (png.isEmpty())
        return false;
    XlsDrawingAnchor a;
    const XlsRange &range = m_sheet->CurrentRange();
    a.fromRow = range.FirstRow;
    a.fromColumn = range.FirstColumn;
    // The number is 0-based in the workbook's image list, where equal images share one entry.
    a.index = m_sheet->Workbook->AddImage(png);
    m_sheet->pictures.push_back(a);
    return true;
}

// Works on the picture added last, so it has to be called before the next AddPicture. Without a
// picture it does nothing.
void XlsPictures::SetLastAnchor(int columnOffset, int rowOffset, int width, int height)
{
    if (m_sheet->pictures.empty())
        return;
    completeAnchor(*m_sheet, m_sheet->pictures.back(), columnOffset, rowOffset, width, height);
}

// Keeps the codes and colours as given; WriteDrawingPart translates them. As with pictures,
// SetLastAnchor must follow before the next shape is added.
void XlsShapes::AddShape(int column, int row, int dashCode, int lineWidthCode, int lineColour,
                         int fillColour)
{
    XlsShapeRecord s;
    s.fromColumn = column;
    s.fromRow = row;
    s.index = int(m_sheet->shapes.size());
    s.dashCode = dashCode;
    s.lineWidthCode = lineWidthCode;
    s.lineColour = lineColour;
    s.fillColour = fillColour;
    m_sheet->shapes.push_back(s);
}

void XlsShapes::SetLastAnchor(int columnOffset, int rowOffset, int width, int height)
{
    if (m_sheet->shapes.empty())
        return;
    completeAnchor(*m_sheet, m_sheet->shapes.back(), columnOffset, rowOffset, width, height);
}

// ---- drawing parts -------------------------------------------------------------------------

namespace {

const QLatin1String kXmlDeclaration(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");

// Points to EMU; 64-bit so that long pages do not wrap.
qint64 emu(qint64 points)
{
    return points * 12700;
}

QString corners(const XlsDrawingAnchor &a)
{
    // Cells are 0-based here, as the format wants them, and the offsets go from points to EMU. The
    // arguments are all numbers, so none can bring in a placeholder of its own.
    return QStringLiteral("<xdr:from><xdr:col>%1</xdr:col><xdr:colOff>%2</xdr:colOff>"
                          "<xdr:row>%3</xdr:row><xdr:rowOff>%4</xdr:rowOff></xdr:from>"
                          "<xdr:to><xdr:col>%5</xdr:col><xdr:colOff>%6</xdr:colOff>"
                          "<xdr:row>%7</xdr:row><xdr:rowOff>%8</xdr:rowOff></xdr:to>")
        .arg(a.fromColumn).arg(emu(a.fromColumnOffset)).arg(a.fromRow).arg(emu(a.fromRowOffset))
        .arg(a.toColumn).arg(emu(a.toColumnOffset)).arg(a.toRow).arg(emu(a.toRowOffset));
}

const QLatin1String kAnchorEnd("<xdr:clientData/></xdr:twoCellAnchor>");

// The offset written in a picture's or shape's xfrm; placement comes from the
// cell anchor, readers ignore it. Anchors beyond the tables write 0.
QString xfrmOffset(const XlsWorksheet &sheet, const XlsDrawingAnchor &a)
{
    qint64 x = 0, y = 0;
    if (a.fromColumn >= 0 && size_t(a.fromColumn) < sheet.columnWidths.size())
        x = qint64(sheet.columnWidths[size_t(a.fromColumn)].size) * 12700;
    if (a.fromRow >= 0 && size_t(a.fromRow) < sheet.rowHeights.size())
        y = qint64(sheet.rowHeights[size_t(a.fromRow)].size) * 914400;
    return QStringLiteral("<a:off x=\"%1\" y=\"%2\"/><a:ext cx=\"%3\" cy=\"%4\"/>")
        .arg(x).arg(y).arg(emu(a.width)).arg(emu(a.height));
}

} // namespace

// Gives the relationship ids that WriteDrawingPart refers to. Images take rId1 up to the number of
// images and charts follow: with 3 images the first chart is rId4. The image list must not change
// between the two calls, or the chart ids no longer meet.
void XlsWorksheet::WriteDrawingRels(int drawingNumber)
{
    const int images = int(Workbook->images.size());
    QString t = kXmlDeclaration;
    t += QLatin1String(
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    for (size_t k = 1; k <= chartFrames.size(); ++k) {
        t += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/"
                            "officeDocument/2006/relationships/chart\" Target=\"../charts/"
                            "chart%2.xml\"/>")
                 .arg(images + int(k)).arg(chartPartBase + int(k));
    }
    // All images of the workbook are listed, not just those on this sheet, because a picture's
    // index counts through the whole workbook's list.
    for (int j = 1; j <= images; ++j) {
        t += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/"
                            "officeDocument/2006/relationships/image\" Target=\"../media/"
                            "image%1.png\"/>")
                 .arg(j);
    }
    t += QLatin1String("</Relationships>");
    Workbook->outputPackage.AddTextEntry(
        QStringLiteral("xl\\drawings\\_rels\\drawing%1.xml.rels").arg(drawingNumber), t);
}

// Writes pictures, then chart frames, then shapes, each group in the order it was added. Later
// objects lie in front of earlier ones, so this order also decides what covers what.
void XlsWorksheet::WriteDrawingPart(int drawingNumber)
{
    const int images = int(Workbook->images.size());
    QString t = kXmlDeclaration;
    t += QLatin1String(
        "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/"
        "spreadsheetDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">");
    // One counter runs through all three loops, which keeps the ids unique within the drawing. The
    // visible names use id - 1, so the first object is number 1.
    int id = 2;
    for (const XlsDrawingAnchor &p : pictures) {
        t += QLatin1String("<xdr:twoCellAnchor editAs=\"oneCell\">") + corners(p);
        t += QStringLiteral("<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"%1\" name=\"図 %2\"/>"
                            "<xdr:cNvPicPr><a:picLocks/></xdr:cNvPicPr></xdr:nvPicPr>"
                            "<xdr:blipFill><a:blip xmlns:r=\"http://schemas.openxmlformats.org/"
                            "officeDocument/2006/relationships\" r:embed=\"rId%3\"/>"
                            "<a:stretch><a:fillRect/></a:stretch></xdr:blipFill>")
                 .arg(id).arg(id - 1).arg(p.index + 1);
        t += QLatin1String("<xdr:spPr><a:xfrm>") + xfrmOffset(*this, p)
             + QLatin1String("</a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
                             "</xdr:spPr></xdr:pic>")
             + kAnchorEnd;
        ++id;
    }
    for (size_t k = 1; k <= chartFrames.size(); ++k) {
        t += QLatin1String("<xdr:twoCellAnchor>") + corners(chartFrames[k - 1]);
        // The zero position and size are placeholders in the markup; the cell anchor written just
        // before places the frame.
        t += QStringLiteral("<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr>"
                            "<xdr:cNvPr id=\"%1\" name=\"グラフ %2\"/><xdr:cNvGraphicFramePr/>"
                            "</xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/>"
                            "<a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm><a:graphic>"
                            "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/"
                            "2006/chart\"><c:chart xmlns:c=\"http://schemas.openxmlformats.org/"
                            "drawingml/2006/chart\" xmlns:r=\"http://schemas.openxmlformats.org/"
                            "officeDocument/2006/relationships\" r:id=\"rId%3\"/>"
                            "</a:graphicData></a:graphic></xdr:graphicFrame>")
                 .arg(id).arg(id - 1).arg(images + int(k));
        t += kAnchorEnd;
        ++id;
    }
    for (const XlsShapeRecord &s : shapes) {
        t += QLatin1String("<xdr:twoCellAnchor>") + corners(s);
        t += QStringLiteral("<xdr:sp textlink=\"\" macro=\"\"><xdr:nvSpPr>"
                            "<xdr:cNvPr id=\"%1\" name=\"円/楕円 %2\"/><xdr:cNvSpPr/></xdr:nvSpPr>")
                 .arg(id).arg(id - 1);
        t += QLatin1String("<xdr:spPr><a:xfrm>") + xfrmOffset(*this, s)
             + QLatin1String("</a:xfrm><a:prstGeom prst=\"ellipse\"><a:avLst/></a:prstGeom>");
        // A fill colour of -1 stands for no fill, so what lies behind the ellipse shows through.
        if (s.fillColour == -1) {
            t += QLatin1String("<a:noFill/>");
        } else {
            t += QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\"/></a:solidFill>")
                     .arg(ColorToHex(s.fillColour, false));
        }
        // Codes other than 1 and 2 give a solid line.
        const char *dash = s.dashCode == 1 ? "lgDash" : s.dashCode == 2 ? "dash" : "solid";
        t += QStringLiteral("<a:ln w=\"%1\"><a:solidFill><a:srgbClr val=\"%2\"/></a:solidFill>"
                            "<a:prstDash val=\"%3\"/></a:ln></xdr:spPr>")
                 .arg(qint64(double(s.lineWidthCode) * 12710.0))
                 .arg(ColorToHex(s.lineColour, false), QLatin1String(dash));
        // The style's theme colours are fallbacks: the fill and line written above take
        // precedence. The text body holds one empty paragraph.
        t += QLatin1String(
            "<xdr:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"><a:shade val=\"50000\"/>"
            "</a:schemeClr></a:lnRef><a:fillRef idx=\"1\"><a:schemeClr val=\"accent1\"/>"
            "</a:fillRef><a:effectRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:effectRef>"
            "<a:fontRef idx=\"minor\"><a:schemeClr val=\"lt1\"/></a:fontRef></xdr:style>"
            "<xdr:txBody><a:bodyPr vertOverflow=\"clip\" horzOverflow=\"clip\" rtlCol=\"0\" "
            "anchor=\"t\"/><a:lstStyle/><a:p><a:pPr algn=\"l\"/><a:endParaRPr kumimoji=\"1\" "
            "lang=\"ja-JP\" altLang=\"en-US\" sz=\"1100\"/></a:p></xdr:txBody></xdr:sp>");
        t += kAnchorEnd;
        ++id;
    }
    t += QLatin1String("</xdr:wsDr>");
    Workbook->outputPackage.AddTextEntry(
        QStringLiteral("xl\\drawings\\drawing%1.xml").arg(drawingNumber), t);
}

void XlsWorkbook::WriteMedia()
{
    // Image k goes to file k + 1, the same number its relationship id and target carry in
    // WriteDrawingRels.
    for (size_t k = 0; k < images.size(); ++k) {
        outputPackage.AddBinaryEntry(QStringLiteral("xl\\media\\image%1.png").arg(k + 1),
                                     images[k]);
    }
}

} // namespace output::excel
