// FormEditor: objects made with the drawing tools, the group frame and the
// end of a tool's drawing.

#include "engine/edit/formeditor.h"

#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/design/crosscsv.h"
#include "engine/edit/drawtools.h"
#include "engine/edit/edithost.h"
#include "engine/edit/objectfields.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/model/undo.h"
#include "engine/table/tabledefine.h"
#include "engine/table/tblprtobj.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A rounded rectangle's corner: 1.5 mm on all four corners.
constexpr int kRoundCorner = 15;
constexpr int kAllCorners = 15;
// A new chart on a form whose Excel settings ask for it: a 50 mm square.
constexpr int kChartSide = 500;
// Page-number display codes of layouts other than the normal one.
constexpr int kPageNumberFooter = -3;  // written 253
constexpr int kPageNumberEveryPage = 11;
// Grid columns and their default width value.
constexpr int kGridColumnWidth = 10;
// New tables: four columns of width 15 (new cross tables take theirs from
// the cross table's set-up).
constexpr int kTableColumns = 4;
constexpr int kTableColumnWidth = 15;
// A new table's area reaches 70 mm below its point; its character width,
// row lines and title height.
constexpr int kTableDepth = 700;
constexpr int kTableCharWidth = 10;
constexpr int kTableOuterLine = 3;
constexpr int kTableTitleHeight = 60;

// Fills in a new grid's page, font, position and column widths. The font has to be chosen before
// the position, because one of the placements is computed from the font's height.
void setGridDefaults(CGridObj &grid, const FormDocument &doc, int displayPage, int editedPage,
                     POINT point)
{
    GRIDDEFAULT &d = grid.d;
    // Only the footer code is taken over from the display page, and the edited-page choice at the
    // end can still replace it.
    if (displayPage == kPageNumberFooter)
        d.PRINTPAGE = kPageNumberFooter;
    // Font reference and font number are set as a pair: entry 0 when the form has fonts, otherwise
    // -1 for both.
    if (doc.FontCount() > 0) {
        d.DetailFont = d.TitleFont = doc.FontRefAt(0);
        d.DetailFontNo = d.TitleFontNo = 0;
    } else {
        d.DetailFont = d.TitleFont = doc.FontRefAt(-1);
        d.DetailFontNo = d.TitleFontNo = -1;
    }
    d.pnt = point;
    if (d.TSIDE > 0)
        d.pnt.x = 0;
    // For PrintAt 1 and 2 the pressed height is discarded and y is set by the grid's own settings;
    // other values keep the point's y.
    if (d.PrintAt == 1) {
        d.pnt.y = 0;
    } else if (d.PrintAt == 2) {
        const int fontHeight = std::abs(FormDocument::FontHeightOf(d.DetailFont.get()));
        // Each row takes the font height plus SpDot above and below, and the title is added once.
        // With height 40, SpDot 5, 10 rows and TytlHi 50 this is (40 + 10) × 10 + 50 = 550. The
        // height is made positive first, since font heights can be negative.
        d.pnt.y = (fontHeight + 2 * d.SpDot) * d.Rows + d.TytlHi;
    }
    // The clamp keeps the fill inside the array, and a negative column count fills nothing.
    const int columns = std::clamp(d.colmCnt, 0, int(d.len.size()));
    std::fill(d.len.begin(), d.len.begin() + columns, kGridColumnWidth);
    // Edited page 1 gives 0. Pages 2 and 3 give 3 and 2, crosswise, and only on a form with a
    // table; in the remaining cases PRINTPAGE keeps its value.
    if (editedPage == 1)
        d.PRINTPAGE = 0;
    else if (doc.m_bHasTable && editedPage == 2)
        d.PRINTPAGE = 3;
    else if (doc.m_bHasTable && editedPage == 3)
        d.PRINTPAGE = 2;
}

} // namespace

// Makes the object for a drawing tool at the pressed point, adds it and selects it. The result is
// 1 on every path, refusals included, so a caller that must know whether an object was made has to
// look at the selection, as AddGroupFrame does.
int FormEditor::CreateObjectOfShape(int kind, POINT point)
{
    const DrawTool *tool = FindDrawTool(kind);
    if (!tool || tool->printType < 0 || kind == kKindPolyLine)
        return 1;
    const ObjectKindDescriptor *descriptor = m_host.Kinds().Find(tool->printType);
    if (!descriptor || !descriptor->makeFromShape)
        return 1;
    // Tables and cross tables have their own creation routines, but they get this far only if
    // their kind also has a registered makeFromShape.
    if (kind == kKindTable) {
        createTable(point);
        return 1;
    }
    if (kind == kKindCrossTable) {
        createCrossTable(point);
        return 1;
    }
    // The object starts with an empty rectangle, all four sides on the pressed point.
    const RECT at{point.x, point.y, point.x, point.y};
    CDrawObj *object = descriptor->makeFromShape(&m_host, at, kind);
    if (!object)
        return 1;
    object->m_nObjectKind = kind;
    editfields::SetReportFooterMark(object, m_state.m_bReportFooterEdit);
    const int displayPage = DefaultDisplayPage();
    // A page number is left out here because its own case below sets its display code.
    if (std::int8_t *page = editfields::PageDisplayOf(object); page && kind != kKindPage)
        *page = std::int8_t(displayPage);

    // The base name is written first and then made unique in place. Kinds without a tag are left
    // alone.
    const auto uniqueTag = [&](const char *base) {
        if (QString *tag = editfields::TagOf(object)) {
            *tag = QString::fromLatin1(base);
            MakeUniqueTag(object, *tag, 0);
        }
    };
    switch (kind) {
    case kKindRoundRect:
        if (auto *line = dynamic_cast<CLinePrntObj *>(object)) {
            line->m_data.m_nCornerSize = kRoundCorner;
            line->m_data.m_nCornerFlags = kAllCorners;
            line->m_roundness = SIZE{kRoundCorner, kRoundCorner};
        }
        break;
    case kKindPage:
        // Only a form with a non-zero sheet type changes the new page number's settings. The
        // footer code -3 is the same signed byte as the 253 that is written.
        if (auto *page = dynamic_cast<CPagePrntObj *>(object); page && m_doc.layout.m_nSheetType) {
            page->m_data.m_nShowMode = std::int8_t(
                displayPage == kPageNumberFooter ? kPageNumberFooter : kPageNumberEveryPage);
            page->m_data.m_nTablePos = 0;
        }
        break;
    case kKindBitmap:
        editfields::FillSample(object);
        uniqueTag("BitMap");
        // The request is only noted here; ToolMouseUp reads it on release, opens the property
        // sheet and clears it.
        m_state.m_nOpenPropertiesRequest = 1;
        break;
    case kKindStatic:
        if (auto *text = dynamic_cast<CStaticPrntObj *>(object))
            text->m_data.m_strText = QStringLiteral("Static");
        break;
    case kKindText:
        // The sample rows show the final tag.
        uniqueTag("Text");
        editfields::FillSample(object);
        break;
    case kKindBarcode:
        if (auto *code = dynamic_cast<CBarCodePrntObj *>(object)) {
            code->m_data.m_strKind = QStringLiteral("CODE39");
            code->m_data.m_nCodeText = 1;
        }
        uniqueTag("BarCode");
        editfields::FillSample(object);
        m_state.m_nOpenPropertiesRequest = 1;
        break;
    case kKindGrid:
        if (auto *grid = dynamic_cast<CGridObj *>(object)) {
            // The defaults come before the sample data, so that the sample is built from the
            // grid's final settings.
            setGridDefaults(*grid, m_doc, displayPage, m_state.m_nEditedPage, point);
            grid->MakeSampleData();
        }
        uniqueTag("Grid");
        m_state.m_nOpenPropertiesRequest = 1;
        break;
    case kKindChart:
        if (auto *chart = dynamic_cast<CGraphObj *>(object)) {
            // y grows upwards, so the square extends down from the point: a press at y = 700 puts
            // the bottom at 200. The chart's own rectangle and m_rect are given the same corners
            // so that they agree.
            if (m_doc.output.m_excelConv[8] == 1) {
                chart->SetGraphRect(point.x, point.y, point.x + kChartSide,
                                    point.y - kChartSide);
                chart->m_rect = RECT{point.x, point.y, point.x + kChartSide,
                                     point.y - kChartSide};
            }
        }
        uniqueTag("Graph");
        break;
    case kKindStamp:
        editfields::FillSample(object);
        uniqueTag("Stamp");
        m_state.m_nOpenPropertiesRequest = 1;
        break;
    default:
        break;
    }
    AddObject(object);
    // A chart gets its sample after it has been added to the form, whereas the other kinds are
    // filled in their cases above.
    if (kind == kKindChart)
        editfields::FillSample(object);
    Select(object, 0);
    return 1;
}

void FormEditor::InitGridDefinition(GRIDDEFAULT &definition) const
{
    // The values are built in a fresh local and moved out at the end, so nothing the caller's
    // definition held before survives.
    GRIDDEFAULT d;
    d.Tag = QStringLiteral("Grid");
    d.colmCnt = 5;
    // Only the five columns in use get the default width; the rest keep what the constructor gave
    // them.
    std::fill(d.len.begin(), d.len.begin() + 5, kGridColumnWidth);
    d.Keisendot = 2;
    d.GYODOT = 4;
    d.SpDot = 5;
    d.TytlHi = 50;
    d.TytlKeisendot[0] = 3;
    d.DefVertDot = 1;
    // -1: the column takes DefVertDot.
    d.VDOT.fill(-1);
    d.BandColor = grid::kNoColor;
    d.Color[GRIDDEFAULT::P] = grid::kNoColor;
    d.Color[GRIDDEFAULT::Y] = grid::kNoColor;
    d.Marg[2] = -1;
    d.Marg[3] = -1;
    d.DetailFont = d.TitleFont = m_doc.FontRefAt(-1);
    d.DetailFontNo = d.TitleFontNo = -1;
    definition = std::move(d);
}

// Resets the definition and describes a table of four captioned columns at the given point. Column
// widths are not set here; CreateTable adds them once the final column count is known. The result
// is the constant -1.
int FormEditor::InitTableDefinition(TBLDEFINE &definition, int x, int y) const
{
    // The definition's own constructor marks every per-column setting and
    // every reference as unset.
    definition = TBLDEFINE();
    definition.PNT = definition.NEXTPNT = POINT{x, y};
    // The end line is counted downwards while y grows upwards, hence the subtraction. A point at y
    // = -200 gives 900: 200 down to the point and 700 more.
    definition.ENDLINE = definition.NEXTENDLINE = kTableDepth - y;
    definition.COLMCNT = definition.TYTLCOLMCNT = kTableColumns;
    const QStringList captions = TableCaptions(kTableColumns);
    for (int i = 0; i < kTableColumns; ++i)
        definition.TXT[size_t(i)] = captions[i];
    definition.txtCount = kTableColumns;
    definition.FONT = {0, 0, -1};
    definition.KEISENDOT = definition.TYTLKEISENDOT = kTableOuterLine;
    definition.WIDTH = kTableCharWidth;
    definition.GYODOT = 1;
    definition.SPDOT = 0;
    definition.TYTLHI = kTableTitleHeight;
    return -1;
}

void FormEditor::InitCrossTableDefinition(CrossSettings &definition, int x, int y) const
{
    definition = CrossSettings();
    definition.pnt = definition.nextpnt = POINT{x, y};
    definition.endline = definition.nextendline = kTableDepth - y;
    definition.FixedColumns = 1;
    definition.RepeatColumns = 1;
    // Columns() is called only after the fixed and repeating counts are set, so the column count
    // is taken from the finished layout.
    definition.colmCnt = definition.Columns();
    definition.font = {0, 0, -1};
    definition.Keisendot = definition.TytlKeisendot = kTableOuterLine;
    definition.WIDTH = kTableCharWidth;
    definition.GYODOT = 1;
    definition.TytlHi = kTableTitleHeight;
    // Fixed columns on the left, one title row.
    definition.FixColumnMode = 1;
    definition.TitleRows = 1;
}

void FormEditor::createTable(POINT point)
{
    // The property sheet is requested only if a table was really made; a refusal leaves the
    // request as it was.
    if (CreateTable(point))
        m_state.m_nOpenPropertiesRequest = 1;
}

// Adds the form's table, selects it and returns it, or returns null when the form already has one.
// Titles, when given, replace the default captions and also decide the column count.
CDrawObj *FormEditor::CreateTable(POINT point, const QStringList &titles)
{
    // The press handler refuses a second table; nothing replaces one here.
    if (m_doc.m_pTable)
        return nullptr;
    auto definition = std::make_unique<TBLDEFINE>();
    InitTableDefinition(*definition, point.x, point.y);
    if (!titles.isEmpty()) {
        // Titles beyond the capacity of TXT are dropped. Six titles, if they fit, make six detail
        // columns and six title columns; an empty list keeps the four defaults.
        const int count = std::min(int(titles.size()), int(definition->TXT.size()));
        definition->COLMCNT = definition->TYTLCOLMCNT = definition->txtCount = count;
        for (int i = 0; i < count; ++i)
            definition->TXT[size_t(i)] = titles[i];
    }
    // The widths are filled here because the titles may have changed the count. The clamp is made
    // against LEN alone, so TYTLLEN must be at least as long.
    const int columns = std::clamp(definition->COLMCNT, 0, int(definition->LEN.size()));
    std::fill(definition->LEN.begin(), definition->LEN.begin() + columns, kTableColumnWidth);
    std::fill(definition->TYTLLEN.begin(), definition->TYTLLEN.begin() + columns,
              kTableColumnWidth);
    definition->lenCount = definition->tytlLenCount = columns;
    auto table = std::make_unique<CTblPrtObj>(&m_doc);
    table->SetupFromDefinition(*definition);
    table->m_undo.SetHistory(&m_doc.m_undoHistory);
    table->m_nObjectKind = kKindTable;
    editfields::SetReportFooterMark(table.get(), m_state.m_bReportFooterEdit);
    // Sample rows are made only for sheet type 0.
    if (m_doc.layout.m_nSheetType == 0)
        table->FillSampleRows();
    // The smart pointer gives the table up just before AddTable receives it; until then an early
    // exit would free it.
    CDrawObj *added = table.release();
    AddTable(added);
    Select(added, 0);
    return added;
}

void FormEditor::createCrossTable(POINT point)
{
    // The first cross table takes slot 0 and the next one slot 1. With both taken, the function
    // leaves before it changes or records anything.
    const int slot = m_doc.m_pCrossTables[0] ? 1 : 0;
    if (m_doc.m_pCrossTables[size_t(slot)])
        return;
    CrossSettings definition;
    InitCrossTableDefinition(definition, point.x, point.y);
    // The widths are worked out from the definition, so its column layout has to be in place
    // first.
    crossdesign::SetNewCrossColumnWidths(definition);
    // The table, and for a sub table the data settings it needs, are one step.
    UndoStep step(m_doc.m_undoHistory);
    if (slot == 1) {
        // The sub table reads the second data file.
        definition.ClossNo = 1;
        definition.ClossLink = 1;
        DataSettings &data = m_doc.data;
        // Each setting is recorded before it is overwritten, so that the old value is what undo
        // gets back. The shared step number ties both records to this creation.
        m_state.m_undo.RecordInt8(kUndoSubCrossTable, &data.m_nAddCsvS[0], nullptr,
                                  step.Number());
        data.m_nAddCsvS[0] = 0;
        m_state.m_undo.RecordInt8(kUndoSubCrossTable, &data.m_nAddCsvCount, nullptr,
                                  step.Number());
        // The maximum only ever raises the count: 0 becomes 1, while 3 stays 3.
        data.m_nAddCsvCount = std::max(data.m_nAddCsvCount, 1);
        m_host.SetDataReloadNeeded();
    }
    auto cross = std::make_unique<CClossTblObj>(definition);
    // The field count is set before the sample rows are made, so they are built for the right
    // number of columns.
    cross->FieldCount = definition.Columns();
    cross->MakeSampleRows();
    cross->m_nObjectKind = kKindCrossTable;
    editfields::SetReportFooterMark(cross.get(), m_state.m_bReportFooterEdit);
    cross->m_undo.SetHistory(&m_doc.m_undoHistory);
    // Value 2 makes ToolMouseUp open the property sheet and also run the tool's release; the value
    // 1 used by other kinds only opens the sheet.
    m_state.m_nOpenPropertiesRequest = 2;
    CDrawObj *added = cross.release();
    AddCrossTable(added, slot);
    Select(added, 0);
}

void FormEditor::SetSubCsvLeadingLines(int lines)
{
    DataSettings &data = m_doc.data;
    // An unchanged value returns early, so it leaves no undo step and causes no data reload.
    if (data.m_nAddCsvS[0] == lines)
        return;
    UndoStep step(m_doc.m_undoHistory);
    m_state.m_undo.RecordInt8(kUndoSubCrossTable, &data.m_nAddCsvS[0], nullptr, step.Number());
    data.m_nAddCsvS[0] = lines;
    m_host.SetDataReloadNeeded();
}

// Draws a rectangle round the selected objects by creating an ordinary rectangle object and then
// giving it bounds and line width through the property setters.
void FormEditor::AddGroupFrame()
{
    // A copy is needed because creating the frame replaces the selection. Fewer than two objects
    // get no frame.
    const std::vector<CDrawObj *> selected = m_state.m_selection;
    if (selected.size() < 2)
        return;
    // The bounds start inside out, so the first object replaces all four sides. Top is the larger
    // y: objects at left 100, top -50, right 200, bottom -150 and 150, -100, 400, -300 give 100,
    // -50, 400, -300.
    RECT bounds{1000000, -1000000, -1000000, 1000000};
    for (const CDrawObj *object : selected) {
        const RECT r = MakeNormalRect(object->m_rect);
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::max(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::min(bounds.bottom, r.bottom);
    }
    CreateObjectOfShape(kKindRect, POINT{bounds.left, bounds.top});
    // This is how a failed creation shows: the old selection of two or more objects is then still
    // there. On success the new frame is the only one selected.
    if (m_state.m_selection.size() != 1)
        return;
    CDrawObj *frame = m_state.m_selection.front();
    // The setters record under the current step: the creation's.
    RecordObjectChange(frame, kUndoRectMoved, 0);
    PROPVALUE rect;
    rect.id = int(PropertyId::Rect);
    rect.rect = bounds;
    ApplyPropertyToObject(frame, rect);
    PROPVALUE width;
    width.id = int(PropertyId::LineWidth);
    width.value = 4;
    ApplyPropertyToObject(frame, width);
    RedrawObject(frame);
    InvalidateObject(frame);
}

// Tells the caller what to do when the mouse button is released: run the tool's release, open the
// property sheet or update the frame. Without a known tool the default answer is returned and no
// state changes.
FormEditor::ToolRelease FormEditor::ToolMouseUp(int keyFlags, POINT point)
{
    (void)keyFlags;
    (void)point;
    ToolRelease release;
    const DrawTool *tool = FindDrawTool(m_state.m_nDrawShape);
    if (!tool)
        return release;
    const int request = m_state.m_nOpenPropertiesRequest;
    // Request 1 opens the sheet alone, and 2 opens it and runs the release. Clearing the request
    // stops the sheet from opening again on the next release. With any other value the tool's
    // release runs and the frame is updated.
    if (request == 1 || request == 2) {
        release.runToolRelease = request == 2;
        release.openPropertySheet = true;
        m_state.m_nOpenPropertiesRequest = 0;
    } else {
        release.runToolRelease = true;
        release.updateFrame = true;
    }
    // The free-line tool ends its own drawing.
    if (!m_state.m_bKeepTool && m_state.m_nDrawShape != kKindPolyLine)
        m_state.m_nDrawShape = kKindSelect;
    return release;
}
