// Cell registration of a page for Excel output, through a recording Excel
// device; and the Excel run's device block.

#include "output/run/excelcells.h"
#include "output/run/excelrun.h"

#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/device/backends.h"
#include "engine/device/fdc.h"
#include "engine/grid/gridobj.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "platform/codepage.h"
#include "tests/support/kindoverride.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RecordingCells : public CExcellDC
{
public:
    explicit RecordingCells(QStringList *log) : m_log(log) {}
    int AddGridRect(const RECT *r, int kind, int, int value, const QString &format, int locked,
                    const QString &name) override
    {
        m_log->append(QStringLiteral("%1,%2,%3,%4 kind %5 value %6 format %7 locked %8 name %9")
                          .arg(r->left).arg(r->top).arg(r->right).arg(r->bottom).arg(kind)
                          .arg(value).arg(format).arg(locked).arg(name));
        return 1;
    }
    int BuildColumnGrid() override
    {
        m_log->append(QStringLiteral("build"));
        return 1;
    }
    void SetTableBand(int top, int bottom, int pitch, int rows, int count,
                      const int *positions) override
    {
        QStringList edges;
        for (int i = 0; positions && i < count; ++i)
            edges << QString::number(positions[i]);
        m_log->append(QStringLiteral("band %1,%2 pitch %3 rows %4 edges %5")
                          .arg(top).arg(bottom).arg(pitch).arg(rows).arg(edges.join(u' ')));
    }

private:
    QStringList *m_log;
};

struct Loaded {
    QTemporaryDir dir;
    CShowCtrl engine;
    bool ok = false;

    explicit Loaded(QString text)
    {
        const QString path = dir.filePath(QStringLiteral("form.qvf"));
        text.replace(u'\n', QStringLiteral("\r\n"));
        QFile file(path);
        ok = file.open(QIODevice::WriteOnly)
             && file.write(platform::encodeText(text, platform::TextCode::ShiftJis)) > 0;
        file.close();
        ok = ok && engine.ReadFormFile(path, nullptr, 0) != 0;
        engine.m_doc.header.m_bFormLoaded = 1;
        engine.CountPages(nullptr, 1);
    }
};

QStringList registerPage(CShowCtrl &engine, const ExcelTagLists &tags = {}, int runIndex = 0,
                         int page = 1, int listForm = 0)
{
    QStringList log;
    CFDC dc;
    dc.setExcelFactory([&log] { return std::make_unique<RecordingCells>(&log); });
    dc.BeginExcel(EXCELDEVINFO{});
    RegisterExcelCells(&dc, engine, page, runIndex, listForm, tags);
    return log;
}

// A fixture form with its data, laid out as the Excel run finds it; a form
// kept as UTF-8 text (".txt") is read from a Shift-JIS copy.
std::unique_ptr<CShowCtrl> fixtureRun(const QString &form, const QString &data)
{
    static QTemporaryDir copies;
    QString path = testsupport::DataPath("/") + form;
    if (form.endsWith(QStringLiteral(".txt"))) {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly))
            return nullptr;
        path = copies.filePath(QString(form).replace(u'/', u'_'));
        QFile copy(path);
        if (!copy.open(QIODevice::WriteOnly)
            || copy.write(platform::encodeText(QString::fromUtf8(source.readAll()),
                                               platform::TextCode::ShiftJis)) <= 0)
            return nullptr;
    }
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = 1;
    engine->m_bCheckMacrosOnOpen = 0;
    if (!engine->OpenForm(nullptr, path)
        || !engine->LoadDataFile(testsupport::DataPath("/") + data))
        return nullptr;
    engine->CountPages(nullptr, 1);
    return engine;
}

template <class Kind>
Kind *firstOf(CShowCtrl &engine)
{
    for (CDrawObj *object : engine.m_doc.m_objects)
        if (auto *found = dynamic_cast<Kind *>(object))
            return found;
    return nullptr;
}

QString cell(int left, int top, int right, int bottom, int kind = 0, int value = 0,
             const QString &format = {})
{
    return QStringLiteral("%1,%2,%3,%4 kind %5 value %6 format %7 locked 0 name ")
        .arg(left).arg(top).arg(right).arg(bottom).arg(kind).arg(value).arg(format);
}

// The registered rectangles whose top-left corner lies at y, left to right.
QStringList cellsAt(const QStringList &log, int top)
{
    QStringList out;
    for (const QString &line : log) {
        const QStringList corner = line.section(u' ', 0, 0).split(u',');
        if (corner.size() == 4 && corner[1].toInt() == top)
            out << line;
    }
    return out;
}

QString bandOf(const QStringList &log)
{
    for (const QString &line : log)
        if (line.startsWith(QStringLiteral("band ")))
            return line;
    return {};
}

const QString kHead = QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n\n"
                                     "@Font\n\"ＭＳ ゴシック\",12,P\n\n");

TEST(ExcelCells, ObjectsAndThePageCorner)
{
    Loaded form(kHead
        + QStringLiteral("@Distribute\n顧客名,金額\n\n"
                         "@Line\n100,-250,1900,-250,0,0,3,4\n"
                         "100,-400,900,-500,1,0,3,4\n\n"
                         "@Text\n\"顧客名\",100,-300,1500,-350,0,0,0,0,0,0,4,0\n"
                         "\"金額\",100,-400,900,-500,0,1,0,0,0,0,4,0,S1,\"M#,###\"\n"));
    ASSERT_TRUE(form.ok);
    ExcelTagLists tags;
    tags.lockTags = QStringList{QStringLiteral("金額")};
    tags.nameTags = QStringList{QStringLiteral("顧客名")};
    // As a run lays the form out: shown on every page, the rule and the box
    // belong with the rows, and still register both their positions.
    form.engine.AssignSections();
    const QStringList log = registerPage(form.engine, tags);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(
        log.contains(QStringLiteral("100,-250,1900,-250 kind 2 value 0 format  locked 0 name ")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(
        log.contains(QStringLiteral("100,-400,900,-500 kind 3 value 0 format  locked 0 name ")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("100,-300,1500,-350 kind 0 value 0 format  locked 0 name 顧客名")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("2150,-2870,2150,-2870 kind 3 value 0 format  locked 0 name ")))
        << "the corner of an A4 portrait page";
    bool amount = false;
    for (const QString &line : log)
        amount = amount || (line.contains(QStringLiteral("format #,### locked 1")));
    EXPECT_TRUE(amount) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.last(), QStringLiteral("build"));
}

TEST(ExcelCells, StickerSlotsRunDownEachColumnFirst)
{
    const std::vector<ExcelSlot> placements = MakeStickerSlots(3, 2, 7000, -3700, 1);
    ASSERT_EQ(placements.size(), 6u);
    const int expected[6][2] = {{0, 0}, {0, -370}, {700, 0}, {700, -370}, {1400, 0}, {1400, -370}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(placements[size_t(i)].x, expected[i][0]) << i;
        EXPECT_EQ(placements[size_t(i)].y, expected[i][1]) << i;
        EXPECT_EQ(placements[size_t(i)].band, 2);
    }
    const std::vector<ExcelSlot> rows = MakeStickerSlots(3, 2, 7000, -3700, 0);
    EXPECT_EQ(rows[1].x, 700);
    EXPECT_EQ(rows[1].y, 0);
}

TEST(ExcelCells, StickerLabelRegistersOncePerLabel)
{
    Loaded form(QStringLiteral("@EditorVer\n8.0.0\n\n@SeetType\n3,2,7000,3700,0,0,1\n\n")
        + QStringLiteral("@PaperSize\nA4,0,2970,2100,0\n\n@Font\n\"ＭＳ ゴシック\",10,P\n\n"
                         "@Text\n\"Label\",100,-100,600,-200,0,0,0,0,0,0,4,0\n"));
    ASSERT_TRUE(form.ok);
    form.engine.AssignSections();
    QStringList labels;
    for (const QString &line : registerPage(form.engine)) {
        if (line.contains(QStringLiteral(" kind 0 ")) && !line.startsWith(QStringLiteral("2150")))
            labels << line.section(u' ', 0, 0);
    }
    // Down each column first: the label 37 mm lower, then 70 mm to the right.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("100,-100,600,-200"),
                                   QStringLiteral("100,-470,600,-570"),
                                   QStringLiteral("800,-100,1300,-200"),
                                   QStringLiteral("800,-470,1300,-570"),
                                   QStringLiteral("1500,-100,2000,-200"),
                                   QStringLiteral("1500,-470,2000,-570")}));
}

// In the list form the table's rows run on down the sheet: a page number
// designed below the table's head registers nothing there, and does when paged.
TEST(ExcelCells, AListFormLeavesOutPageNumbersBelowTheTableHead)
{
    auto engine = fixtureRun(QStringLiteral("run/pagenumber/table.txt"),
                             QStringLiteral("run/pagenumber/table.csv"));
    ASSERT_TRUE(engine);
    const QString pageNumber = QStringLiteral("100,-2900,900,-2950 ");
    const auto registered = [&](int listForm) {
        int found = 0;
        for (const QString &line : registerPage(*engine, {}, 0, 1, listForm))
            found += line.startsWith(pageNumber) ? 1 : 0;
        return found;
    };
    EXPECT_EQ(registered(0), 2);
    EXPECT_EQ(registered(1), 0);
}

TEST(ExcelRun, DeviceBlockFromTheSettings)
{
    Loaded form(kHead);
    ASSERT_TRUE(form.ok);
    struct Case {
        int sheetMode, formKind, split;
        int pageBreaks, perPage, perBreak;
    } cases[] = {{0, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 1, 1}, {2, 0, 0, 1, 0, 0}, {2, 1, 0, 0, 0, 0}};
    for (const Case &c : cases) {
        EXCELRUNINFO run;
        run.ConvInfo.nSheetMode = c.sheetMode;
        run.ConvInfo.nFormKind = c.formKind;
        run.ConvInfo.nSplitTableAtBreaks = c.split;
        ExcelTagLists tags;
        const EXCELDEVINFO info
            = MakeExcelDevInfo(form.engine, run, QStringLiteral("a"), {}, &tags);
        EXPECT_EQ(info.nPageBreakOutput, c.pageBreaks) << c.sheetMode << c.formKind;
        EXPECT_EQ(info.nSheetPerPage, c.perPage) << c.sheetMode;
        EXPECT_EQ(info.nSheetPerTableBreak, c.perBreak) << c.sheetMode;
        EXPECT_EQ(info.szPaperName, QStringLiteral("A4"));
        EXPECT_EQ(info.nProtect, 0);
    }
    EXCELRUNINFO locked;
    locked.ConvInfo.szLockTags = QStringLiteral("A B ");
    ExcelTagLists tags;
    EXCELDEVINFO info = MakeExcelDevInfo(form.engine, locked, QStringLiteral("a"), {}, &tags);
    EXPECT_EQ(info.nProtect, 1);
    EXPECT_TRUE(info.szSheetPassword.isEmpty());
    EXPECT_EQ(tags.lockTags, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    locked.ConvInfo.szLockPassword = QStringLiteral("pw");
    info = MakeExcelDevInfo(form.engine, locked, QStringLiteral("a"), {}, &tags);
    EXPECT_EQ(info.szSheetPassword, QStringLiteral("pw"));
}

TEST(ExcelRun, CountsTheChartsOfTheKindsThatMakeWorkbookCharts)
{
    auto engine = fixtureRun(QStringLiteral("chart/chart.qvf"), QStringLiteral("chart/chart.csv"));
    ASSERT_TRUE(engine);
    int charts = 0;
    for (const CDrawObj *object : engine->m_doc.m_objects)
        charts += dynamic_cast<const CGraphObj *>(object) ? 1 : 0;
    ASSERT_GT(charts, 0);
    const auto count = [&] {
        ExcelTagLists tags;
        return MakeExcelDevInfo(*engine, EXCELRUNINFO{}, QStringLiteral("a"), {}, &tags)
            .nChartCount;
    };
    EXPECT_EQ(count(), charts);
    {
        testsupport::KindOverride plain(CGraphObj::kPrintType, [](ObjectKindDescriptor &k) {
            k.excelChart = false;
        });
        ASSERT_TRUE(plain.found());
        EXPECT_EQ(count(), 0);
    }
    EXPECT_EQ(count(), charts);
}

TEST(ExcelCells, TableRegistersItsTitleAndEveryRowOfItsArea)
{
    auto engine = fixtureRun(QStringLiteral("table/sales.qvf"), QStringLiteral("table/sales.csv"));
    ASSERT_TRUE(engine);
    CTblPrtObj *table = engine->FormTable();
    ASSERT_TRUE(table);
    const int w = table->m_nCharPitch;
    const int h = table->m_nRowPitch;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 12);
    const QStringList log = registerPage(*engine);
    // pnt (100, -300), title 8 mm; columns of 8, 16, 8 and 12 units.
    const int x0 = 100 - w / 2;
    const int edges[] = {x0, x0 + 9 * w, x0 + 26 * w, x0 + 35 * w, x0 + 48 * w};
    EXPECT_EQ(cellsAt(log, -300),
              (QStringList{cell(edges[0], -300, edges[1], -380), cell(edges[1], -300, edges[2], -380),
                           cell(edges[2], -300, edges[3], -380), cell(edges[3], -300, edges[4], -380)}))
        << log.join(u'\n').toStdString();
    // The first detail row; the amount column (a number) sits inside its cell
    // with its format.
    EXPECT_EQ(cellsAt(log, -380),
              (QStringList{cell(edges[0], -380, edges[1], -380 - h),
                           cell(edges[1], -380, edges[2], -380 - h),
                           cell(edges[2], -380, edges[3], -380 - h)}));
    EXPECT_TRUE(log.contains(cell(edges[3] + w / 2, -380 - h / 12, edges[4], -380 - h, 0, 0,
                                  QStringLiteral(","))));
    // Rows down to the area's end at 138 mm; the summary area (10 mm) comes
    // only on the table's last page.
    const int pages = engine->GetPageCount(0);
    ASSERT_GT(pages, 1);
    const int rows = (1380 - 380) / h;
    int detailCells = 0;
    for (const QString &line : log)
        detailCells += line.contains(QStringLiteral(" kind 0 "))
                               && line.section(u',', 1, 1).toInt() <= -380
                           ? 1
                           : 0;
    EXPECT_EQ(detailCells, rows * 4);
    EXPECT_EQ(bandOf(log), QStringLiteral("band -380,%1 pitch %2 rows %3 edges %4 %5 %6 %7 %8")
                               .arg(-380 - rows * h).arg(h).arg(rows).arg(edges[0]).arg(edges[1])
                               .arg(edges[2]).arg(edges[3]).arg(edges[4]));
    // Later pages stand at nextpnt (100, -100) and run to 168 mm, the last
    // with its summary area.
    const QStringList last = registerPage(*engine, {}, pages - 1, pages);
    EXPECT_EQ(cellsAt(last, -100).size(), 4) << last.join(u'\n').toStdString();
    const int lastRows = (1680 + 100 - 180) / h;
    EXPECT_TRUE(bandOf(last).startsWith(
        QStringLiteral("band -180,%1 pitch %2 rows %3 ").arg(-180 - lastRows * h).arg(h).arg(lastRows)))
        << bandOf(last).toStdString();
}

TEST(ExcelCells, GridRegistersTitleRowsAndItsEnd)
{
    auto engine = fixtureRun(QStringLiteral("grid/meisai.qvf"), QStringLiteral("grid/meisai.csv"));
    ASSERT_TRUE(engine);
    CGridObj *grid = firstOf<CGridObj>(*engine);
    ASSERT_TRUE(grid);
    const int w = grid->d.CharPitch;
    const int h = grid->d.RowPitch;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 12);
    const QStringList log = registerPage(*engine);
    // pnt (200, -300), title 6.5 mm, columns of 16, 6, 8 and 10 units.
    const int x0 = 200 - w / 2;
    const int edges[] = {x0, x0 + 17 * w, x0 + 24 * w, x0 + 33 * w, x0 + 44 * w};
    EXPECT_EQ(cellsAt(log, -300),
              (QStringList{cell(edges[0], -300, edges[1], -365), cell(edges[1], -300, edges[2], -365),
                           cell(edges[2], -300, edges[3], -365), cell(edges[3], -300, edges[4], -365)}))
        << log.join(u'\n').toStdString();
    // Five rows; the priced columns are numbers, inside their cells.
    for (int r = 0; r < 5; ++r) {
        const int top = -365 - r * h;
        EXPECT_TRUE(log.contains(cell(edges[0], top, edges[1], top - h))) << r;
        EXPECT_TRUE(log.contains(cell(edges[2] + w / 2, top - h / 12, edges[3], top - h, 0, 0,
                                      QStringLiteral("##,###"))))
            << r;
    }
    EXPECT_FALSE(log.contains(cell(edges[0], -365 - 5 * h, edges[1], -365 - 6 * h)));
    const int end = edges[4] + w / 2;
    EXPECT_TRUE(log.contains(cell(end, -365 - 5 * h, end, -365 - 5 * h)));
}

TEST(ExcelCells, CrossTableRegistersRowsUnderItsTitle)
{
    auto engine = fixtureRun(QStringLiteral("crosstable/cross.qvf"),
                             QStringLiteral("crosstable/cross.csv"));
    ASSERT_TRUE(engine);
    CClossTblObj *cross = engine->FormCrossTable(0);
    ASSERT_TRUE(cross);
    const int w = cross->CellWidth;
    const int h = cross->RowPitch;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    const QStringList log = registerPage(*engine);
    const int x0 = cross->s.pnt.x - w / 2;
    const int top = cross->s.pnt.y - cross->s.TytlHi;
    const int rows = (cross->s.endline + top) / h;
    ASSERT_GT(rows, 0);
    int columns = 0;
    for (int c = 0; c < cross->FieldCount; ++c)
        columns += cross->ColumnPage[size_t(c)] <= 1 ? 1 : 0;
    ASSERT_GT(columns, 0);
    const QStringList first = cellsAt(log, top);
    ASSERT_EQ(first.size(), columns) << log.join(u'\n').toStdString();
    EXPECT_TRUE(first.front().startsWith(QStringLiteral("%1,%2,%3,%4 ")
                                             .arg(x0).arg(top)
                                             .arg(x0 + (cross->ColumnWidth[0] + 1) * w)
                                             .arg(top - h)));
    EXPECT_EQ(cellsAt(log, top - (rows - 1) * h).size(), columns);
    EXPECT_TRUE(cellsAt(log, top - rows * h).isEmpty());
    EXPECT_TRUE(bandOf(log).startsWith(
        QStringLiteral("band %1,%2 pitch %3 rows %4 ").arg(top).arg(top - rows * h).arg(h).arg(rows)))
        << bandOf(log).toStdString();
}

TEST(ExcelCells, LadderPageRegistersEachPlacedBandRow)
{
    auto engine = fixtureRun(QStringLiteral("run/ladder.txt"), QStringLiteral("run/ladder.csv"));
    ASSERT_TRUE(engine);
    ASSERT_FALSE(engine->m_ladderPages.empty());
    const CLaderPage &page = engine->m_ladderPages.front();
    int details = 0;
    int lowest = 0;
    for (const LADERELEMENT &e : page.elements) {
        details += e.nBand == 2 ? 1 : 0;
        lowest = std::min(lowest, e.nY);
    }
    ASSERT_GT(details, 1);
    const std::vector<ExcelSlot> placements = MakeLadderSlots(*engine, 1, 0, 0, nullptr);
    ASSERT_EQ(placements.size(), page.elements.size());
    const QStringList log = registerPage(*engine);
    // The detail field "品名" (30 mm down in the design) once per detail row,
    // 5 mm apart; the page-header title once.
    QStringList names;
    for (const QString &line : log)
        if (line.startsWith(QStringLiteral("100,")) && line.contains(QStringLiteral(",800,"))
            && line.contains(QStringLiteral(" kind 0 ")))
            names << line.section(u' ', 0, 0);
    ASSERT_EQ(names.size(), details) << log.join(u'\n').toStdString();
    EXPECT_EQ(names[0], QStringLiteral("100,-300,800,-345"));
    EXPECT_EQ(names[1], QStringLiteral("100,-350,800,-395"));
    EXPECT_EQ(std::count(log.begin(), log.end(), cell(100, -100, 900, -150)), 1);
    // The paper's right edge, the detail band of 5 mm rows, the page corner.
    EXPECT_TRUE(log.contains(cell(2000, 0, 2000, 0, 3)));
    EXPECT_EQ(bandOf(log), QStringLiteral("band -300,%1 pitch 50 rows %2 edges ").arg(lowest).arg(details));
    EXPECT_TRUE(log.contains(cell(0, -2870, 0, -2870, 3)));
    // On the second page of a run, the page header stays off the detail slots.
    const QStringList second = registerPage(*engine, {}, 1, 2);
    for (const QString &line : second)
        EXPECT_FALSE(line.contains(QStringLiteral(" kind 10 "))) << line.toStdString();
}

TEST(ExcelCells, ChartsOfTheWorkbookKindsOnly)
{
    Loaded form(kHead);
    ASSERT_TRUE(form.ok);
    auto *chart = new CGraphObj(&form.engine);
    chart->Setting().RectSetting = RECT{100, -200, 900, -800};
    form.engine.m_doc.m_objects.push_back(chart);
    struct Case {
        int kind;
        bool registered;
    } cases[] = {{0, true}, {10, true}, {11, false}, {12, false}};
    for (const Case &c : cases) {
        chart->Setting().GraphType = std::int16_t(c.kind);
        const QStringList log = registerPage(form.engine);
        EXPECT_EQ(log.contains(cell(100, -200, 900, -800, 3)), c.registered) << c.kind;
    }
}

} // namespace

TEST(ExcelCells, CrossTablePagesRegisterWhereTheyAreDrawn)
{
    // The group fixture: row page 1 (sheets 1, 2) and the second group's
    // first page (sheets 3, 4) stand at "pnt" (rows from -400), its later
    // page (sheets 5, 6) at "nextpnt" (rows from -200).
    auto engine = fixtureRun(QStringLiteral("crosstable/crossgroups.qvf"),
                             QStringLiteral("crosstable/crossgroups.csv"));
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->GetPageCount(0), 6);
    for (int sheet = 1; sheet <= 6; ++sheet) {
        const QStringList log = registerPage(*engine, {}, sheet - 1, sheet);
        const bool first = sheet <= 4;
        EXPECT_EQ(cellsAt(log, -400).isEmpty(), !first) << "sheet " << sheet;
        EXPECT_EQ(cellsAt(log, -200).isEmpty(), first) << "sheet " << sheet;
    }
}

namespace {

// The starts ("left,top,right,") of the cells a row of the cross table
// registers at `top` for column page `columnPage` (from 1): its fixed
// columns and its own, side by side from the table's left edge.
QStringList crossRowStarts(const CClossTblObj &cross, int columnPage, int top)
{
    const int w = cross.CellWidth;
    QStringList starts;
    int x = cross.s.pnt.x - w / 2;
    for (int c = 0; c < cross.FieldCount; ++c) {
        const int page = cross.ColumnPage[size_t(c)];
        if (page != 0 && page != columnPage)
            continue;
        const int right = x + (cross.ColumnWidth[size_t(c)] + 1) * w;
        starts << QStringLiteral("%1,%2,%3,").arg(x).arg(top).arg(right);
        x = right;
    }
    return starts;
}

} // namespace

TEST(ExcelCells, CrossTableSheetsRegisterTheirOwnColumnPages)
{
    // Row page 1 of the group fixture spans two sheets, one per column page;
    // folded (the same table on a longer page), sheet 1 shows column page 1,
    // then column page 2 one block height lower, each under its own title.
    // Each block registers the columns drawn there, the fixed ones included.
    struct Case {
        const char *form;
        int sheet;
        int fold;        // block of the sheet, from its top
        int columnPage;  // from 1
    };
    const Case cases[] = {{"crossgroups.qvf", 1, 0, 1},
                          {"crossgroups.qvf", 2, 0, 2},
                          {"crossfolded.qvf", 1, 0, 1},
                          {"crossfolded.qvf", 1, 1, 2}};
    for (const Case &c : cases) {
        const QString what =
            QStringLiteral("%1 sheet %2 block %3").arg(c.form).arg(c.sheet).arg(c.fold);
        auto engine = fixtureRun(QStringLiteral("crosstable/") + QLatin1String(c.form),
                                 QStringLiteral("crosstable/crossgroups.csv"));
        ASSERT_TRUE(engine) << what.toStdString();
        CClossTblObj *cross = engine->FormCrossTable(0);
        ASSERT_TRUE(cross);
        ASSERT_EQ(cross->ColumnPageCount, 2);
        const int height = cross->GetPageHeight(1);
        if (c.fold > 0) {
            ASSERT_GT(cross->RowsPerPage(1, height), c.fold) << what.toStdString();
        }
        const int top = cross->s.pnt.y - c.fold * height - cross->s.TytlHi;
        const QStringList row = cellsAt(registerPage(*engine, {}, c.sheet - 1, c.sheet), top);
        const QStringList starts = crossRowStarts(*cross, c.columnPage, top);
        ASSERT_EQ(row.size(), starts.size()) << what.toStdString() << "\n"
                                             << row.join(u'\n').toStdString();
        for (int i = 0; i < row.size(); ++i)
            EXPECT_TRUE(row[i].startsWith(starts[i])) << what.toStdString() << ": "
                                                      << row[i].toStdString();
    }
}
