#pragma once
// The in-memory workbook that the Excel device fills. It offers the objects an
// automation client of a spreadsheet program would use (application,
// workbooks, worksheets, one range per sheet, cells, pictures, shapes, chart
// frames), but nothing is written while the device works: every committed
// setting becomes a plain record of its sheet or workbook, and the save turns
// the records into the parts of an xlsx package.
//
// Conventions: "unset" is -1 for numbers and colours, 255 for byte flags and
// an empty text for texts; records keep unset values and the style resolution
// skips them. Rows and columns are 0-based in records; XlsCells::SetValue
// takes them 1-based; addresses are A1 texts. Colours are Windows RGB values
// (0x00BBGGRR). Column widths are in character units, row heights in points.
// Every object is owned by its parent; records are only ever appended.

#include "output/excel/xlssharedstrings.h"
#include "output/excel/xlstemplate.h"
#include "output/excel/xlsxpackage.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace output::excel {

class XlsApplication;
class XlsWorkbooks;
class XlsWorkbook;
class XlsWorksheets;
class XlsWorksheet;
class XlsRange;
class XlsCells;
class XlsPictures;
class XlsShapes;
class XlsChartObjects;
class XlsChartObject;
class XlsChart;
class XlsSeries;

inline constexpr std::uint8_t kXlsUnsetByte = 255;

// ---- conversions ---------------------------------------------------------------------------

// Character-unit width to points (w x 19.8 x 72 / 254).
double XlsWidthToPoints(double width);
// Points to drawing units (EMU), integer.
std::int64_t XlsPointsToEmu(double points);
// Inches to drawing units.
std::int64_t XlsInchesToEmu(double inches);
// Centimetres to points (the page set-up of the device works in them).
double XlsCentimetresToPoints(double centimetres);

// ---- small property objects of a range -----------------------------------------------------

// A font as the styles part knows it; also the range's pending font.
struct XlsFontRecord {
    std::int32_t colour = -1;
    std::int16_t size = -1;  // points
    std::uint8_t underline = kXlsUnsetByte;
    std::uint8_t italic = kXlsUnsetByte;
    std::uint8_t strike = kXlsUnsetByte;
    std::uint8_t bold = kXlsUnsetByte;
    std::int16_t charSet = -1;
    QString name;

    bool operator==(const XlsFontRecord &) const = default;
    // Equal in the seven numbers (the name is not compared).
    bool sameNumbers(const XlsFontRecord &other) const;
    bool hasAnySetting() const;
};
using XlsFont = XlsFontRecord;

struct XlsInterior {
    std::int32_t colour = -1;
    std::int32_t pattern = -1;  // above 9: gradient fills
    void SetPattern(std::int32_t value) { pattern = value; }
    bool operator==(const XlsInterior &) const = default;
};

// One edge: line style (0 continuous, -4115 dashed, -4118 dotted, 3 dash-dot),
// weight (0 hair, 1 thin, 2 medium, 3 thick) and colour.
struct XlsBorder {
    std::int16_t lineStyle = -1;
    std::uint8_t weight = kXlsUnsetByte;
    std::int32_t colour = -1;
    bool operator==(const XlsBorder &) const = default;
};

struct XlsBorders {
    enum Edge { Top = 0, Left = 1, Bottom = 2, Right = 3 };
    XlsBorder defaultEdge;
    std::array<XlsBorder, 4> edges;  // top, left, bottom, right
    XlsBorder &operator[](int edge) { return edges[size_t(edge)]; }
    const XlsBorder &operator[](int edge) const { return edges[size_t(edge)]; }
    void reset();
    bool anyDiffersFromDefault() const;
};

struct XlsNumberFormat {
    // Attribute-ready except for quotation marks: a currency prefix arrives
    // as "&quot;\&quot;".
    QString text;
};

// Paper kind: 0 A3, 1 A4, 2 A5, 3 B4, 4 B5, 5 Letter, 6 Legal, 7 10x14 in,
// 8 11x17 in. Margins in points (fractions kept, so that a margin given in
// 0.1 mm survives the trip).
struct XlsPageSetup {
    std::int32_t paperKind = 0;
    double topMargin = 0;
    double bottomMargin = 0;
    double leftMargin = 0;
    double rightMargin = 0;
    double headerMargin = 0;
    double footerMargin = 0;
    std::int32_t orientation = 0;  // 0 portrait, 1 landscape
    std::int32_t scale = 0;
    QString LeftHeader, CenterHeader, RightHeader;
    QString LeftFooter, CenterFooter, RightFooter;
};

// ---- records -------------------------------------------------------------------------------

// What a committed write sets on its cell or area; also the resolved style.
struct XlsCellSettings {
    std::uint8_t wrap = kXlsUnsetByte;
    std::uint8_t shrinkToFit = kXlsUnsetByte;
    std::uint8_t horizontal = kXlsUnsetByte;  // 0 right, 1 centre, 2 left, 3 distributed
    std::uint8_t vertical = kXlsUnsetByte;    // 0 centre, 1 bottom, 2 top
    std::uint8_t orientation = kXlsUnsetByte; // 4 vertical text
    XlsFontRecord font;
    std::int32_t interiorColour = -1;
    std::int32_t interiorPattern = -1;
    std::uint8_t valueKind = kXlsUnsetByte;  // 0 literal number, 1 shared-string index
    std::uint8_t locked = kXlsUnsetByte;
    QString value;
    QString numberFormat;
};

struct XlsCellRecord : XlsCellSettings {
    std::int32_t row = 0;
    std::int16_t column = 0;
    std::int32_t sequence = 0;
};

struct XlsAreaRecord : XlsCellSettings {
    std::int32_t firstRow = 0;
    std::int32_t firstColumn = 0;
    std::int32_t sequence = 0;
    std::int32_t lastRow = 0;
    std::int32_t lastColumn = 0;
};

// The corners of a merged area, as a sheet keeps them (16 bytes: a long run
// merges cells on every row).
struct XlsMergeBounds {
    std::int32_t firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;
    bool overlaps(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2) const;
};

struct XlsMergeArea {
    // The two addresses as given, joined by ":"; empty when they are the
    // plain names of the corners, which the save writes from the numbers.
    QString reference;
    std::int32_t firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;
    XlsMergeBounds bounds() const { return {firstColumn, firstRow, lastColumn, lastRow}; }
    bool overlaps(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2) const
    {
        return bounds().overlaps(c1, r1, c2, r2);
    }
};

struct XlsSizeEntry {
    std::int32_t index = 0;
    float size = 0;
};

struct XlsDefinedName {
    std::int32_t sheetIndex = 0;  // 0-based, where the sheet stood when named
    // The named sheet itself: sheets are reordered before the save (chart
    // data sheets move behind the output), and the name follows its sheet.
    const XlsWorksheet *sheet = nullptr;
    std::int32_t firstColumn = 0, firstRow = 0, lastColumn = -1, lastRow = 0;
    QString name;
};

// One slot of an edge grid. Flags: 255 none; bit 0 the slot holds this
// cell's own left or top edge; bit 1 this cell's right or bottom edge is
// held in the next slot.
struct XlsBorderEdge {
    std::int16_t lineStyle = -1;
    std::uint8_t weight = kXlsUnsetByte;
    std::int32_t colour = -1;
    std::uint8_t flags = kXlsUnsetByte;
};

struct XlsWriteOrder {
    std::int32_t row = 0;
    std::int16_t column = 0;
    std::int32_t sequence = 0;
    std::int32_t recordIndex = 0;
    std::uint8_t area = 0;
};

struct XlsFillRecord {
    std::uint8_t flag = kXlsUnsetByte;
    std::int32_t colour = -1;
    std::int32_t pattern = -1;
    bool operator==(const XlsFillRecord &) const = default;
};

struct XlsBorderRecord {
    std::array<XlsBorder, 4> edges;  // top, left, bottom, right
    bool operator==(const XlsBorderRecord &) const = default;
};

struct XlsCellFormat {
    std::int16_t numberFormatId = -1;
    std::int16_t borderId = -1;
    std::int16_t fillId = -1;
    std::int16_t fontId = -1;
    std::uint8_t vertical = kXlsUnsetByte;
    std::int32_t horizontal = -1;
    std::uint8_t wrap = kXlsUnsetByte;
    std::uint8_t locked = kXlsUnsetByte;
    std::uint8_t orientation = kXlsUnsetByte;
    std::uint8_t shrink = kXlsUnsetByte;
    bool operator==(const XlsCellFormat &) const = default;
    bool anySet() const;
};

// Two-cell anchor of a picture, chart frame or shape. Offsets, widths and
// heights are whole points for pictures and shapes; for chart frames they are
// in the units of the positions given to XlsChartObjects::Add.
struct XlsDrawingAnchor {
    std::int32_t fromRow = 0, fromColumn = 0, toRow = 0, toColumn = 0;
    std::int32_t fromRowOffset = 0, fromColumnOffset = 0;
    std::int32_t toColumnOffset = 0, toRowOffset = 0;
    std::int32_t width = 0, height = 0;
    std::int32_t index = 0;  // pictures: image (0-based); shapes: position
};

// An ellipse: dash 1 long dash, 2 dash, else solid; width code 1..3; fill -1 none.
struct XlsShapeRecord : XlsDrawingAnchor {
    std::int32_t lineColour = 0;
    std::int32_t lineWidthCode = 1;
    std::int32_t dashCode = 0;
    std::int32_t fillColour = -1;
};

// ---- chart objects (model records only; the chart parts read them) -------------------------

struct XlsChartFont {
    std::int32_t colour = -1;
    std::int16_t size = 0;
    std::uint8_t underline = 0, italic = 0, bold = 0, strike = 0;
    std::int16_t charSet = -1;
    QString face;
    // An empty face gives "ＭＳ 明朝".
    void Init(const QString &faceName, int pointSize);
};

struct XlsLabelRecord {
    XlsChartFont font;
    // Show value, category name, percentage, series name.
    std::array<std::uint8_t, 4> flags{1, 0, 0, 0};
    QString text;
};

struct XlsChartFillRecord {
    std::int32_t colour = -1;
    std::int32_t colour2 = -1;
    std::int32_t pattern = -1;
    std::int32_t gradientDirection = -1;
    std::int32_t gradientVariant = -1;
};

struct XlsLineRecord {
    std::uint8_t hidden = 0;
    std::uint8_t visible = 1;
    std::int16_t reserved = 0;
    float width = 0.0f;  // points
    std::int32_t colour = -1;
    std::int32_t dashKind = -1;
    std::int32_t marker = -1;
};

struct XlsLineStyleRecord {
    std::int16_t style = -1;
    std::uint8_t weight = 0;
    std::int32_t colour = -1;
};

struct XlsChartFrame {
    XlsInterior interior;
    XlsChartFillRecord fill;
    XlsLineStyleRecord lineStyle;
    XlsLineRecord line;
    XlsChartFont font;
};

struct XlsAxis {
    std::int16_t flags = 0;
    std::uint8_t hasTitle = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    double majorUnit = 1.0;
    double minorUnit = 0.1;
    std::int32_t crosses = 0;
    std::int32_t numberFormat = 0;
    std::array<std::uint8_t, 4> tickFlags{0, 0, 1, 0};
    std::uint8_t autoScale = 0;
    double crossesAt = 0.0;
    std::array<std::int32_t, 8> settings{};
    XlsLineRecord majorGridlines;
    XlsLineRecord minorGridlines;
    XlsChartFont tickLabelFont;
    // What the chart parts write of an axis.
    std::uint8_t hasMajorGridlines = 0, hasMinorGridlines = 0;
    std::uint8_t hasTickLabels = 1, majorTicks = 1, minorTicks = 0;
    std::uint8_t autoMinimum = 1, autoMaximum = 1, hasCrossesAt = 0;
    std::int32_t orientation = 0;  // 0 horizontal, 1 stacked, 2 turned by 90 degrees
    std::int32_t rotation = 0;     // tenths of a degree, with orientation 0
    XlsAxis();
};

class XlsPoint
{
public:
    XlsChartFillRecord fill;
    XlsInterior interior;
};

class XlsSeries
{
public:
    XlsLabelRecord label;
    std::vector<std::unique_ptr<XlsPoint>> points;
    XlsChartFillRecord fill;
    XlsInterior interior;
    XlsLineRecord line;
    std::int32_t axisGroup = 1;
    std::int32_t gapWidth = -1;
    std::int32_t subtype = -1;
    std::int32_t stockRole = 0;
    QString categoryReference;
    QString valueReference;

    // Point i (1-based) or nothing.
    XlsPoint *Points(int i);
    // "Count" gives the point count, anything else an empty text.
    QString PointsCall(const QString &name);
    void AddPoints(int n);
};

class XlsChart
{
public:
    XlsChart();
    ~XlsChart();

    std::int32_t groupType = 0;
    std::int32_t defaultSubtype = 0;
    std::int32_t stockRole = 0;
    std::int32_t dataSheet = 0;
    std::int32_t sourceFirstColumn = 0, sourceLastColumn = 0;
    std::int32_t sourceFirstRow = 0, sourceLastRow = 0;
    std::int32_t storedOrientation = 0;
    std::uint8_t explicitReferences = 0;
    std::int32_t legend = 0;
    std::array<XlsAxis, 4> axes;  // group 0 category, group 0 value, group 1 ...
    std::int32_t view3d = 0, rotationX = 0, rotationY = 0, heightPercent = 0, depthPercent = 0;
    XlsChartFont legendFont;
    XlsInterior chartAreaInterior;
    XlsChartFrame chartAreaFrame;
    XlsLineStyleRecord chartAreaLineStyle;
    XlsChartFrame plotArea;
    QString titleText;
    XlsChartFont titleFont;
    XlsLabelRecord labels;
    std::array<std::int32_t, 100> settings{};
    std::uint8_t hasDataLabels = 0;
    std::vector<std::unique_ptr<XlsSeries>> series;
    struct LabelBlock {
        XlsChartFont font;
        XlsLabelRecord label;
        std::int32_t position = -1;
        std::int32_t decimals = 0;
    };
    std::vector<LabelBlock> labelBlocks;

    // Series i (1-based) when it exists, otherwise a new series appended.
    XlsSeries *SeriesCollection(int i);
    // "Count" gives the series count, "NewSeries" appends one and gives "OK".
    QString SeriesCall(const QString &name);
    // Series i (1-based) or nothing.
    XlsSeries *Series(int i);
    // Keeps the source and creates its series: rows - 1 series of columns - 1
    // points when byRows is set, else the other way round.
    void SetSourceRange(int dataSheet, int firstColumn, int lastColumn, int firstRow,
                        int lastRow, int orientation, int byRows);
    // group and kind are 0 or 1.
    XlsAxis *Axis(int group, int kind);
    void SetHasDataLabels(int flag) { hasDataLabels = flag != 0 ? 1 : 0; }
};

class XlsChartObject
{
public:
    XlsChartObject();
    ~XlsChartObject();
    XlsChart *Chart() { return m_chart.get(); }

private:
    std::unique_ptr<XlsChart> m_chart;
};

class XlsChartObjects
{
public:
    explicit XlsChartObjects(XlsWorksheet *sheet) : m_sheet(sheet) {}
    ~XlsChartObjects();
    // Appends a chart frame anchored by walking the stored widths and heights
    // (no unit conversion) and returns it.
    XlsChartObject *Add(double left, double top, double width, double height);
    int Count() const { return int(m_objects.size()); }
    XlsChartObject *Item(int i);  // 1-based

private:
    XlsWorksheet *m_sheet;
    std::vector<std::unique_ptr<XlsChartObject>> m_objects;
};

class XlsPictures
{
public:
    explicit XlsPictures(XlsWorksheet *sheet) : m_sheet(sheet) {}
    // Adds a packed DIB as a picture at the range's first cell; the same PNG
    // bytes are stored once per workbook. A colour below 0x1000000 becomes
    // transparent. False (nothing added) when the DIB cannot be encoded.
    bool AddPicture(const QByteArray &dib, int transparentColour);
    // Completes the anchor of the picture added last (offsets and sizes in points).
    void SetLastAnchor(int columnOffset, int rowOffset, int width, int height);

private:
    XlsWorksheet *m_sheet;
};

class XlsShapes
{
public:
    explicit XlsShapes(XlsWorksheet *sheet) : m_sheet(sheet) {}
    // column and row 0-based.
    void AddShape(int column, int row, int dashCode, int lineWidthCode, int lineColour,
                  int fillColour);
    void SetLastAnchor(int columnOffset, int rowOffset, int width, int height);

private:
    XlsWorksheet *m_sheet;
};

// ---- range and cells ------------------------------------------------------------------------

class XlsRange
{
public:
    explicit XlsRange(XlsWorksheet *sheet);

    XlsWorksheet *Sheet;
    QString Address;
    QString Address2;
    XlsFont Font;
    XlsFont DefaultFont;
    XlsBorders Borders;
    XlsNumberFormat NumberFormat;
    XlsInterior Interior;
    float PendingRowHeight = -1.0f;
    float PendingColumnWidth = -1.0f;
    double Height = 0;
    double Width = 0;
    std::uint8_t Orientation = kXlsUnsetByte;
    std::uint8_t WrapText = kXlsUnsetByte;
    std::uint8_t ShrinkToFit = kXlsUnsetByte;
    std::uint8_t HorizontalAlignment = kXlsUnsetByte;
    std::uint8_t VerticalAlignment = kXlsUnsetByte;
    std::uint8_t Locked = kXlsUnsetByte;
    std::uint8_t MergePending = 0;
    std::int32_t PendingKind = 0;  // 0 nothing, 1 cell, 2 area
    std::int32_t FirstColumn = 0, FirstRow = 0, LastColumn = 0, LastRow = 0;
    std::int32_t CommitCount = 0;
    std::uint8_t ValueKind = kXlsUnsetByte;
    QString Value;

    // Commits what is pending, then selects one cell ("B2"); a text with ":"
    // keeps the first cell selected and measures the whole area.
    void Select(const QString &address);
    // Commits, then selects an area.
    void SelectArea(const QString &first, const QString &last);
    // Select and SelectArea of cells by number (0-based, on the sheet): the
    // same selection, without reading back the names made for it.
    void SelectCell(int column, int row);
    void SelectCells(int firstColumn, int firstRow, int lastColumn, int lastRow);
    // 1 when it only applied a pending row height or column width, else 0.
    int Commit();
    void Reset();
    // Keeps Address and Address2 as the sheet's print area.
    void SetPrintArea();
    // Line style and weight on all four edges, in black.
    void SetAllEdges(int lineStyle, int weight);

private:
    // Parses Address (and Address2 when set, measuring the area) into the bounds.
    void parseBounds();
    void measureArea();
    bool settingsWorthRecording() const;
    void fillSettings(XlsCellSettings &record) const;
};

class XlsCells
{
public:
    explicit XlsCells(XlsWorksheet *sheet) : m_sheet(sheet) {}
    // Stores a text in the cell (row, column 1-based) through the sheet's
    // range: as a number with a format when it reads as one, else as a shared
    // string. An empty text stores nothing. Always true.
    bool SetValue(int row, int column, const QString &text);
    // "" not a number, "/" date-like, "C" code with a leading zero, else a format.
    static QString GuessNumberFormat(const QString &text);

private:
    XlsWorksheet *m_sheet;
};

// ---- sheets ---------------------------------------------------------------------------------

class XlsWorksheet
{
public:
    XlsWorksheet(XlsWorksheets *parent, XlsWorkbook *workbook);
    ~XlsWorksheet();
    XlsWorksheet(const XlsWorksheet &) = delete;
    XlsWorksheet &operator=(const XlsWorksheet &) = delete;

    XlsWorksheets *Parent;
    XlsWorkbook *Workbook;
    XlsPageSetup PageSetup;
    std::vector<XlsSizeEntry> columnWidths;
    std::vector<XlsSizeEntry> rowHeights;
    std::vector<std::int32_t> gridRows;
    XlsCells Cells;
    std::vector<XlsCellRecord> cellRecords;
    std::vector<XlsAreaRecord> areaRecords;
    std::vector<XlsWriteOrder> writeOrder;
    // A deque: a long run adds a merge per row, and a vector copied them all
    // at each doubling and kept as much room again.
    std::deque<XlsMergeBounds> mergedAreas;
    // The references given otherwise than as the corners' plain names, by
    // their merge's place in mergedAreas (ascending).
    std::vector<std::pair<std::size_t, QString>> mergeReferences;
    std::vector<XlsMergeArea> pendingFillAreas;
    // Whether a merged area overlaps the range; a merge added through
    // AddMergedArea is found by its rows, so that a long sheet of merged
    // cells does not test every earlier merge.
    bool MergeOverlaps(std::int32_t c1, std::int32_t r1, std::int32_t c2, std::int32_t r2) const;
    void AddMergedArea(const XlsMergeArea &area);
    // The reference the save writes for merge i: the text given, or the
    // corners' plain names.
    QString MergeReference(std::size_t i) const;
    std::vector<std::int32_t> rowBreaks;
    std::vector<XlsDrawingAnchor> pictures;
    std::vector<XlsDrawingAnchor> chartFrames;
    // Chart parts are numbered across the workbook: this sheet's first frame
    // shows chart part chartPartBase + 1 (set by the save).
    std::int32_t chartPartBase = 0;
    std::vector<XlsShapeRecord> shapes;
    std::int32_t UsedColumns = 0;
    std::int32_t MaxColumn = 0;
    QHash<std::int32_t, std::vector<std::size_t>> mergeRows;  // row -> merged areas over it
    std::size_t mergesIndexed = 0;
    std::int32_t GridRows = 0;
    std::int32_t LastRowMark = -1;
    QString PrintArea1, PrintArea2;
    std::uint8_t HasLockedCells = 0;
    std::uint8_t Protected = 0;
    QString Password;
    std::int32_t TemplateSheet = 0;
    std::int32_t RowCapacity = 0;
    // Edge grid rows from GridBase on (the rows before were released once written).
    std::vector<std::vector<XlsBorderEdge>> verticalEdges;
    std::vector<std::vector<XlsBorderEdge>> horizontalEdges;
    std::int32_t GridBase = 0;
    XlsCellSettings resolved;
    bool resolvedSpans = false;
    std::int32_t resolvedLastIndex = 0;
    std::int32_t writeCursor = 0;
    double DefaultRowHeight = 13.5;

    // Selects and returns the sheet's range (see XlsRange::Select).
    XlsRange *Range(const QString &address);
    XlsRange *RangeArea(const QString &first, const QString &last);
    // Range and RangeArea of cells by number (0-based); the device names a
    // cell for every value, border and area it sets.
    XlsRange *RangeCell(int column, int row);
    XlsRange *RangeCells(int firstColumn, int firstRow, int lastColumn, int lastRow);
    // The sheet's one range, as it stands (no selection, no commit).
    XlsRange &CurrentRange() { return m_range; }
    void Protect(const QString &password);
    // The row of the range's address starts a new printed page.
    void AddRowBreak(XlsRange *range);
    // Moves this sheet directly behind `after`.
    void Move(XlsWorksheet *after);
    XlsPictures *Pictures() { return &m_pictures; }
    XlsShapes *Shapes() { return &m_shapes; }
    XlsChartObjects *ChartObjects() { return &m_chartObjects; }

    // Writes the pending range's edges into the edge grids.
    void ApplyBorders(const XlsRange &range);
    // Appends the gradient-fill areas that overlap nothing as merged areas.
    void MergePendingAreas();
    // The settings that apply to one cell; true when any field was taken.
    bool ResolveCellStyle(int row, int column);
    // -1 for the default font, else the font's id in the styles part.
    int FontIndex(const XlsFontRecord &font);
    // -1 none, 9 "%", 10 "0.00%;-0.00%", 49 "@", else 176 + position in the list.
    int NumberFormatId(const QString &text);
    // The legacy 16-bit sheet-protection verifier, four upper-case hex digits.
    static QString PasswordHash(const QString &password);
    int BorderId(int row, int column);
    int FillId(const XlsFillRecord &fill);
    int CellFormatId(const XlsCellFormat &format);
    bool HasDrawing() const { return !pictures.empty() || !chartFrames.empty() || !shapes.empty(); }
    // The first row-height (column-width) entry of an index, or nothing;
    // indexed as the lists grow, so long sheets stay linear.
    const XlsSizeEntry *FirstRowHeight(int row);
    const XlsSizeEntry *FirstColumnWidth(int column);
    // The first row-height entry of a row whose height is not the default.
    const XlsSizeEntry *CustomRowHeight(int row);

    // The rows before `row` are final (nothing will touch them again): they
    // are written ahead of the save and the records, edges and cells that
    // only they needed are released, so that a long run holds only its open
    // rows. The saved part is the same as without it.
    void SpoolRowsBefore(int row);
    // Rows written ahead so far.
    std::int32_t SpooledRows = 0;
    // Why the rows written ahead cannot be kept or read back; empty when they can.
    QString SpoolError() const;

    // The template's sheet text with this sheet's rows in place of its own
    // (values only); false when the text is no worksheet part.
    bool WriteTemplateSheetPart(const QString &templateText, int sheetNumber);

    // Save steps (position 0-based).
    void WriteParts(int position, int &drawingCounter);
    void WriteWorksheetPart(int position);
    void WriteSheetRels(int position, int drawingNumber);
    void WriteDrawingRels(int drawingNumber);
    void WriteDrawingPart(int drawingNumber);

private:
    void growGrids(int firstRow, int lastRow, int lastColumn);
    void setEdges(int firstRow, int firstColumn, int lastRow, int lastColumn,
                  const XlsBorders &borders);
    // The sheet part, handed to `write` in pieces of about a megabyte.
    void worksheetText(int position, const std::function<void(QByteArrayView)> &write);

    struct SizeIndex {
        size_t indexed = 0;
        QHash<int, size_t> first;                  // entry index -> first position
        QHash<int, size_t> firstNonDefault;        // rows: first height other than 13.5
    };
    const XlsSizeEntry *firstEntry(std::vector<XlsSizeEntry> &list, SizeIndex &index, int key,
                                   bool nonDefault);

    // The rows written ahead of the save, and the writer of rows (xlssheetpart.cpp).
    struct Spool;
    struct RowWriter;
    std::unique_ptr<Spool> m_spool;
    SizeIndex m_rowIndex;
    SizeIndex m_columnIndex;
    XlsRange m_range;
    XlsPictures m_pictures;
    XlsShapes m_shapes;
    XlsChartObjects m_chartObjects;
};

class XlsWorksheets
{
public:
    static constexpr int kMaxSheets = 256;
    explicit XlsWorksheets(XlsWorkbook *workbook) : Workbook(workbook) {}
    ~XlsWorksheets();

    XlsWorkbook *Workbook;
    // A new sheet in the first position, or nothing when 256 exist.
    XlsWorksheet *Add();
    XlsWorksheet *Item(int i);  // 1-based
    int Count() const { return int(m_sheets.size()); }
    int indexOf(const XlsWorksheet *sheet) const;  // 0-based, -1 when absent
    std::vector<std::unique_ptr<XlsWorksheet>> &sheets() { return m_sheets; }

private:
    std::vector<std::unique_ptr<XlsWorksheet>> m_sheets;
};

// ---- workbook -------------------------------------------------------------------------------

class XlsWorkbook
{
public:
    explicit XlsWorkbook(XlsWorkbooks *parent);
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook &) = delete;
    XlsWorkbook &operator=(const XlsWorkbook &) = delete;

    XlsWorkbooks *Parent;
    XlsWorksheets Worksheets;
    XlsWorksheets &Sheets() { return Worksheets; }
    std::vector<XlsFontRecord> fonts;
    std::vector<XlsFillRecord> fills;
    XlsSharedStrings sharedStrings;
    QStringList numberFormats;
    std::vector<int> writtenNumberFormatIds;
    std::vector<XlsBorderRecord> borders;
    std::vector<XlsCellFormat> cellFormats;
    std::vector<QByteArray> images;  // PNG data, in order of first use
    std::vector<XlsDefinedName> names;
    std::int32_t SharedStringRefs = 0;
    std::uint8_t AnyLocked = 0;
    QString OutputPath;
    QString TemplatePath;
    XlsxPackage outputPackage;
    XlsxPackage templatePackage;
    std::int32_t DrawingCount = 0;

    // Adds a defined name unless one with that text exists. A text that is
    // no valid name (empty, a cell reference such as "ABC1", bad characters)
    // adds nothing; false then.
    bool AddName(const QString &name, int sheetIndex, int firstColumn, int firstRow,
                 int lastColumn, int lastRow);
    // Index of the text in the shared-string table, appended when new.
    int AddSharedString(const QString &text);
    // 1 when the cell holds a shared string, 0 otherwise.
    int GetCellText(QString &text, QString &format, int sheetPosition, int row, int column);
    // Stores the path and saves; 0 when written, else -1 with the reason in
    // LastError(). The old file stays when writing fails.
    int SaveAs(const QString &path);
    int Save();
    const QString &LastError() const { return m_lastError; }
    // Index in the image list of PNG data; stored once.
    int AddImage(const QByteArray &png);

    // Part writers, called by Save in the package's order.
    void WriteSharedStrings();
    void WriteStyles();
    void WriteRootRels();
    void WriteAppProperties();
    void WriteCoreProperties();
    void WriteWorkbookRels();
    void WriteTheme();
    void WriteContentTypes();
    void WriteWorkbookPart();
    void WriteMedia();
    // Writes the output package to a path; 0, or -2 when it cannot be written.
    int WritePackage(const QString &path);

    // ---- template output (xlstemplate.cpp) ----
    XlsTemplateState Template;
    // 1 when the template was read, else 0 (the reason in LastError()).
    int OpenTemplate(const QString &path);
    // Copies the template's entries to the output, leaving out the replaced
    // sheet and the shared strings; 0 when the template cannot be merged.
    int MergeTemplate();
    int LoadTemplateSharedStrings(const QString &items);
    int WriteTemplateSheet();
    void WriteTemplateSharedStrings();
    QString ListTemplateSheets() const;
    // The template's sheets as entries "1 : name", one per sheet (at most
    // 100), the names with their XML entities decoded.
    QStringList TemplateSheetEntries() const;
    static QString StripFormulaValues(const QString &text);
    int CopyTemplateEntry(int index, int mode);

private:
    QString m_lastError;
};

class XlsWorkbooks
{
public:
    explicit XlsWorkbooks(XlsApplication *application) : Application(application) {}
    ~XlsWorkbooks();
    XlsApplication *Application;
    // Creates the one workbook (with one sheet unless noSheet) and returns it.
    XlsWorkbook *Add(int noSheet);
    XlsWorkbook *Item(int i);  // 1-based
    int Count() const { return int(m_books.size()); }

private:
    std::vector<std::unique_ptr<XlsWorkbook>> m_books;
};

class XlsApplication
{
public:
    XlsApplication();
    ~XlsApplication();
    XlsApplication(const XlsApplication &) = delete;
    XlsApplication &operator=(const XlsApplication &) = delete;

    XlsWorkbooks Workbooks;
    XlsWorksheets *ActiveWorksheets = nullptr;
    QString Version = QStringLiteral("2007");
    QString Name;
    void SetName(const QString &name) { Name = name; }
};

} // namespace output::excel
