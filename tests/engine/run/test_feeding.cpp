// Records fed into a form: tag bindings, fixed rows, the filter, copies,
// break and slide keys, the marks of sticker and ladder runs, the sheets they
// make, the data-command setters and the sub-CSV look-ups.
#include "engine/crosstable/crossobj.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/runrows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

using testsupport::RunRows;

// Hands the new object to the document's list as a raw pointer and returns the same pointer, so a
// caller can still set its band. The order of the calls matters: it decides the index that field()
// and SetTextDataAt() use later. The default rectangle has y falling down the page, hence top -100
// and bottom -200.
CStrPrntObj *addField(CShowCtrl &engine, const QString &tag, RECT rect = {100, -100, 800, -200})
{
    STR_PRNT_DATA d;
    d.m_strTag = tag;
    d.m_rcPrint = rect;
    auto *field = new CStrPrntObj(d, &engine);
    engine.m_doc.m_objects.push_back(field);
    return field;
}

// A 2 x 3 sticker sheet of 90 x 50 mm cells with 氏名 and 住所 in the first cell.
std::unique_ptr<CShowCtrl> stickerEngine(int cols = 2, int rows = 3)
{
    // The steps build on one another: the objects must stand in the list before the header binds
    // columns to their tags, and ResetRun and AssignSections then prepare the run for that layout.
    // A test that adds an object or changes the header afterwards has to repeat the steps
    // concerned.
    auto engine = std::make_unique<CShowCtrl>();
    LayoutSettings &l = engine->m_doc.layout;
    l.m_nSheetType = 1;
    l.m_nStickerCols = std::int16_t(cols);
    l.m_nStickerRows = std::int16_t(rows);
    // Sizes are in hundredths of a millimetre, so 9000 is 90 mm. The height is negative because y
    // falls down the page, as in the objects' rectangles.
    l.m_nStickerWidth = 9000;
    l.m_nStickerHeight = -5000;
    addField(*engine, QStringLiteral("氏名"));
    addField(*engine, QStringLiteral("住所"), RECT{100, -300, 800, -400});
    const QStringList header{QStringLiteral("氏名"), QStringLiteral("住所")};
    // The first list holds the break columns and the second the slide columns, four slots each.
    // Columns are 0-based and -1 leaves a slot unused, so this header has neither kind of key.
    engine->ParseDistributeHeader(DataFields(header.constData(), size_t(header.size())),
                                  {-1, -1, -1, -1}, {-1, -1, -1, -1});
    engine->ResetRun();
    engine->AssignSections();
    return engine;
}

// Wraps the list without joining it into a line first, so the record has to live until the call
// returns. Data set 0 is the main data, and higher numbers are the sub data sets. The result is 1
// for a record taken and 0 for one refused.
int feed(CShowCtrl &engine, const QStringList &record, int dataSet = 0)
{
    return engine.PutDistributedRecord(dataSet,
                                       DataFields(record.constData(), size_t(record.size())));
}

// Counts from 1 so that the number in a value equals its row in GetRowText: the second record
// holds 名2 and is read back as row 2.
void feedNames(CShowCtrl &engine, int count)
{
    for (int i = 1; i <= count; ++i)
        feed(engine, {QStringLiteral("名%1").arg(i), QStringLiteral("住所%1").arg(i)});
}

// Index is the position in the order of the addField calls. The cast gives null for an object that
// is not a text object, and the tests use the result without asking, so pass only indexes of
// fields they added.
CStrPrntObj *field(CShowCtrl &engine, int index)
{
    return dynamic_cast<CStrPrntObj *>(engine.ObjectAt(index));
}

} // namespace

TEST(Feeding, StickerObjectsInTheFirstCellTakeOneValuePerRecord)
{
    auto engine = stickerEngine();
    feedNames(*engine, 3);
    EXPECT_EQ(engine->m_nRecordCounter, 3);
    // With no slide key set, a record is closed as soon as it is fed, so none is left open after
    // the third.
    EXPECT_EQ(engine->m_bRecordOpen, 0);
    CStrPrntObj *name = field(*engine, 0);
    // The band comes from AssignSections, since nothing here sets it by hand. The ladder tests
    // skip that call and put the same 2 in themselves.
    EXPECT_EQ(name->m_nBand, 2);
    ASSERT_EQ(ShownRows(RunRows(engine), *name).size(), 3u);
    EXPECT_EQ(name->GetRowText(RunRows(engine), 2, 0), QStringLiteral("名2"));
    EXPECT_EQ(field(*engine, 1)->GetRowText(RunRows(engine), 3, 0), QStringLiteral("住所3"));
}

// One row of the sheet table: the grid, the 0-based cell the first sheet starts in, the number of
// records fed, and the sheets expected from them. The name becomes the suffix of the generated
// test.
struct SheetCase {
    const char *name;
    int cols, rows, start, records;
    std::vector<int> breaksBefore;   // 0-based records that start a new sheet
    // Each entry reads as first record, number of records, first cell used, and a flag. In these
    // cases the flag is 1 where a sheet ends before its last cell is filled, through a break or
    // the end of the data, and 0 where the sheet is full.
    std::vector<SEELPAGEINFO> sheets;
};

class StickerSheets : public testing::TestWithParam<SheetCase> {};

TEST_P(StickerSheets, SplitTheRecordsIntoSheets)
{
    const SheetCase &c = GetParam();
    auto engine = stickerEngine(c.cols, c.rows);
    // The start cell belongs to the run state, so it is set after stickerEngine has done its
    // ResetRun and before the first record goes in.
    engine->RunState().stickerStartIndex = c.start;
    for (int i = 0; i < c.records; ++i) {
        // The break is asked for before record i is fed, so the mark falls on the coming record.
        // With 5 in the list, records 0 to 4 stay on the first sheet and record 5 opens the next.
        if (std::find(c.breaksBefore.begin(), c.breaksBefore.end(), i) != c.breaksBefore.end())
            engine->InsertPageBreak();
        feed(*engine, {QStringLiteral("n%1").arg(i), QStringLiteral("a")});
    }
    // Sheets are made from the marks and the record count, so this comes after the last record.
    engine->PaginateStickers();
    EXPECT_EQ(engine->m_sheets, c.sheets);
    EXPECT_EQ(engine->m_nTotalPages, int(c.sheets.size()));
}

// StartInTheLastCell shows the arithmetic: a 2 x 3 sheet has 6 cells, and starting in cell 5
// leaves room for one record. The next sheet takes 6 and the third takes the remaining one, 1 + 6
// + 1 = 8. A mark on record 0 still yields a first sheet, with no records on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickerSheets,
    testing::Values(
        SheetCase{"EightRecordsOnTwoByThree", 2, 3, 0, 8, {}, {{0, 6, 0, 0}, {6, 2, 0, 1}}},
        SheetCase{"BreakAfterTheThirdRecord", 2, 3, 0, 8, {3}, {{0, 3, 0, 1}, {3, 5, 0, 1}}},
        SheetCase{"StartInTheLastCell", 2, 3, 5, 8, {},
                  {{0, 1, 5, 0}, {1, 6, 0, 0}, {7, 1, 0, 1}}},
        SheetCase{"ThreeByFourFromCellTen", 3, 4, 10, 5, {}, {{0, 2, 10, 0}, {2, 3, 0, 1}}},
        SheetCase{"MarkOnRecordFiveOfTwenty", 3, 4, 0, 20, {5},
                  {{0, 5, 0, 1}, {5, 12, 0, 0}, {17, 3, 0, 1}}},
        SheetCase{"MarkOnTheFirstRecordLeavesTheFirstSheetEmpty", 2, 3, 0, 2, {0},
                  {{0, 0, 0, 1}, {0, 2, 0, 1}}}),
    [](const auto &info) { return info.param.name; });

// One input line can become several records: "3" gives three and "250" stops at 100. Zero and text
// that is no number give none, so the line then leaves no label at all.
TEST(Feeding, CopyCountColumnFeedsEachCopyAsARecordCappedAtAHundred)
{
    struct Case {
        QString copies;
        int records;
    };
    for (const Case &c : {Case{"3", 3}, Case{"250", 100}, Case{"0", 0}, Case{"x", 0}}) {
        auto engine = stickerEngine();
        // The column number is 1-based here, so 3 means the third header column, MultiSeel_Page,
        // unlike the 0-based break and slide columns.
        engine->m_doc.layout.m_nStickerCountColumn = 3;
        addField(*engine, QStringLiteral("MultiSeel_Page"));
        const QStringList header{QStringLiteral("氏名"), QStringLiteral("住所"),
                                 QStringLiteral("MultiSeel_Page")};
        // Drops the bindings stickerEngine made from its two-column header, so that only those of
        // the three-column header below are in force.
        engine->m_doc.data.m_distributor.clear();
        engine->ParseDistributeHeader(DataFields(header.constData(), size_t(header.size())),
                                      {-1, -1, -1, -1}, {-1, -1, -1, -1});
        // Repeated because the MultiSeel_Page object was added after the reset and the section
        // assignment in stickerEngine, and it needs both before data arrives.
        engine->ResetRun();
        engine->AssignSections();
        feed(*engine, {QStringLiteral("甲"), QStringLiteral("乙"), c.copies});
        EXPECT_EQ(engine->m_nRecordCounter, c.records) << c.copies.toStdString();
        if (c.records == 3) {
            CStrPrntObj *page = field(*engine, 2);
            // The page object does not show the copy count it was fed but its place among the
            // copies, first 1/3 and last 3/3, while the other objects repeat the same value in
            // every copy.
            EXPECT_EQ(page->GetRowText(RunRows(engine), 1, 0), QStringLiteral("1/3"));
            EXPECT_EQ(page->GetRowText(RunRows(engine), 3, 0), QStringLiteral("3/3"));
            EXPECT_EQ(field(*engine, 0)->GetRowText(RunRows(engine), 2, 0), QStringLiteral("甲"));
        }
    }
}

// The key is the plain concatenation of the columns 0 and 1. AB+C and A+BC both give ABC, so
// record 1 gets no mark. XY differs from ABC, so record 2 starts a new page. Marks are indexed by
// 0-based record, one less than the row in GetRowText.
TEST(Feeding, BreakKeysJoinTheirColumnsWithoutSeparator)
{
    auto engine = stickerEngine();
    engine->m_doc.data.m_distributor.clear();
    const QStringList header{QStringLiteral("氏名"), QStringLiteral("住所")};
    engine->ParseDistributeHeader(DataFields(header.constData(), size_t(header.size())),
                                  {0, 1, -1, -1}, {-1, -1, -1, -1});
    feed(*engine, {QStringLiteral("AB"), QStringLiteral("C")});
    feed(*engine, {QStringLiteral("A"), QStringLiteral("BC")});
    feed(*engine, {QStringLiteral("X"), QStringLiteral("Y")});
    EXPECT_EQ(engine->m_recordMarks[1], 0) << "AB+C and A+BC are the same key";
    EXPECT_EQ(engine->m_recordMarks[2], CShowCtrl::kMarkPageBreak);
}

// Lines with the same slide key gather in one record. The two K1 lines share the first record, and
// K2 closes it and opens another. The counter therefore stands at 1 after three lines, with the K2
// record still open.
TEST(Feeding, SlideKeysEndARecordOnlyWhenTheyChange)
{
    auto engine = stickerEngine();
    engine->m_doc.data.m_distributor.clear();
    const QStringList header{QStringLiteral("氏名"), QStringLiteral("住所")};
    engine->ParseDistributeHeader(DataFields(header.constData(), size_t(header.size())),
                                  {-1, -1, -1, -1}, {1, -1, -1, -1});
    feed(*engine, {QStringLiteral("a"), QStringLiteral("K1")});
    feed(*engine, {QStringLiteral("b"), QStringLiteral("K1")});
    feed(*engine, {QStringLiteral("c"), QStringLiteral("K2")});
    EXPECT_EQ(engine->m_nRecordCounter, 1);
    EXPECT_EQ(engine->m_bRecordOpen, 1);
}

// The first two lines go to the fixed rows instead of the objects and do not count as records. The
// third line is therefore record 1 and supplies row 1 of the name field.
TEST(Feeding, FixedRowsOfTheMainDataReachNoObject)
{
    auto engine = stickerEngine();
    engine->m_doc.data.m_nDistSkipLines = 2;
    feed(*engine, {QStringLiteral("見出し"), QStringLiteral("x")});
    feed(*engine, {QStringLiteral("単位"), QStringLiteral("y")});
    feed(*engine, {QStringLiteral("名1"), QStringLiteral("z")});
    EXPECT_EQ(engine->HeadingLinesPassed(), 2);
    // Fixed rows are kept per data set, here set 0, and their cells are addressed 0-based by row
    // and column: row 1, column 0 is the first field of the second line.
    EXPECT_EQ(engine->m_fixedRows[0].cell(1, 0), QStringLiteral("単位"));
    EXPECT_EQ(engine->m_nRecordCounter, 1);
    EXPECT_EQ(field(*engine, 0)->GetRowText(RunRows(engine), 1, 0), QStringLiteral("名1"));
}

// Columns in a filter are 1-based, so [2] is the keep/drop field, and a leading "if" is accepted.
// The constant 0 is false for every record. A filter that cannot be parsed drops the three records
// as well, but reports one message, not three.
TEST(Feeding, FilterDropsRecordsAndABrokenFilterIsSaidOncePerRun)
{
    struct Case {
        const char *filter;
        int records;
        int messages;
    };
    for (const Case &c : {Case{"[2] = 'keep'", 2, 0}, Case{"if [2] = 'keep'", 2, 0},
                          Case{"0", 0, 0}, Case{"[2] = (", 0, 1}}) {
        auto engine = stickerEngine();
        int messages = 0;
        // Counts only diagnostics with the code "message", the ones meant for showing, so other
        // codes do not disturb the expected number.
        FunctionDiagnostics sink([&](const Diagnostic &d) {
            if (d.code == QStringLiteral("message"))
                ++messages;
        });
        engine->m_pDiagnostics = &sink;
        engine->RunState().selectionExpression = QString::fromUtf8(c.filter);
        feed(*engine, {QStringLiteral("a"), QStringLiteral("keep")});
        feed(*engine, {QStringLiteral("b"), QStringLiteral("drop")});
        feed(*engine, {QStringLiteral("c"), QStringLiteral("keep")});
        EXPECT_EQ(engine->m_nRecordCounter, c.records) << c.filter;
        EXPECT_EQ(messages, c.messages) << c.filter;
        // The distributor keeps its own count, and it too leaves out the records the filter
        // dropped.
        EXPECT_EQ(engine->m_nDistRecordCounter, c.records) << c.filter;
    }
}

// Entry i of the mapping names the 1-based source column for field i, so {2, 1} swaps the first
// two. The entries 4000 and -7 point outside this two-field record and must not upset it. The
// second record arrives already in header order and is taken as it stands, which shows the mapping
// has been used up.
TEST(Feeding, ColumnMappingRearrangesTheNextRecordOnly)
{
    auto engine = stickerEngine();
    engine->m_columnMapping = {2, 1, 4000, -7};
    feed(*engine, {QStringLiteral("住所1"), QStringLiteral("名1")});
    feed(*engine, {QStringLiteral("名2"), QStringLiteral("住所2")});
    EXPECT_EQ(field(*engine, 0)->GetRowText(RunRows(engine), 1, 0), QStringLiteral("名1"));
    EXPECT_EQ(field(*engine, 0)->GetRowText(RunRows(engine), 2, 0), QStringLiteral("名2"));
}

// Records handed over as views of one line, which the reader writes the next
// line over: every value the run keeps is its own, the mapping's included.
TEST(Feeding, RecordsReadInPlaceKeepTheirValues)
{
    auto engine = stickerEngine();
    engine->m_columnMapping = {2, 1};
    char16_t line[16];
    // Lays both fields end to end in the shared buffer, with no terminator between them, and
    // passes only views. The buffer's 16 units are ample: the longest line here, 住所1名1, has five.
    const auto feedLine = [&](const QString &first, const QString &second) {
        std::copy(first.utf16(), first.utf16() + first.size(), line);
        std::copy(second.utf16(), second.utf16() + second.size(), line + first.size());
        const QStringView fields[] = {QStringView(line, first.size()),
                                      QStringView(line + first.size(), second.size())};
        const int taken = engine->PutDistributedRecord(0, DataFieldViews(fields, 2));
        // Overwrites the line after the call has returned. If the engine kept a view instead of a
        // copy, the values read at the end would show # signs.
        std::fill(std::begin(line), std::end(line), u'#');
        return taken;
    };
    // Only this first line has its fields swapped, because the mapping applies to one record. The
    // other two are already in the order of the header.
    EXPECT_EQ(feedLine(QStringLiteral("住所1"), QStringLiteral("名1")), 1);
    EXPECT_EQ(feedLine(QStringLiteral("名2"), QStringLiteral("住所2")), 1);
    EXPECT_EQ(feedLine(QStringLiteral("名3"), QStringLiteral("住所3")), 1);
    EXPECT_EQ(engine->m_nRecordCounter, 3);
    const QString names[] = {QStringLiteral("名1"), QStringLiteral("名2"), QStringLiteral("名3")};
    const QString places[] = {QStringLiteral("住所1"), QStringLiteral("住所2"),
                              QStringLiteral("住所3")};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(field(*engine, 0)->GetRowText(RunRows(engine), row, 0), names[row - 1]);
        EXPECT_EQ(field(*engine, 1)->GetRowText(RunRows(engine), row, 0), places[row - 1]);
    }
}

// Data set numbers -1 and 6 are refused with 0. A record of 5000 fields is accepted all the same,
// and its leading columns keep their places: every field holds its own 0-based index, so 住所, bound
// to the second column, reads "1".
TEST(Feeding, RecordsOutOfBoundsAreRefusedOrCut)
{
    auto engine = stickerEngine();
    EXPECT_EQ(feed(*engine, {QStringLiteral("a")}, 6), 0);
    EXPECT_EQ(feed(*engine, {QStringLiteral("a")}, -1), 0);
    QStringList wide;
    for (int i = 0; i < 5000; ++i)
        wide.append(QString::number(i));
    EXPECT_EQ(feed(*engine, wide), 1);
    EXPECT_EQ(field(*engine, 1)->GetRowText(RunRows(engine), 1, 0), QStringLiteral("1"));
}

// Bit n of a mark stands for group n, and a break in an outer group also breaks the groups inside
// it. From A to B only 品目 changes, giving 0x01. From 営業 to 総務 the item stays B, yet both bits are
// set, 0x03, and the page break of group 1 is added. The first record has no predecessor to differ
// from, so its mark is 0.
TEST(Feeding, LadderMarksSetTheBitsOfEveryInnerGroupAndNoneOnTheFirstRecord)
{
    CShowCtrl engine;
    engine.m_doc.layout.m_nSheetType = 2;
    // Group 0 (innermost) breaks on 品目, group 1 on 部門 with a page break.
    for (const char *tag : {"品目", "部門"}) {
        auto group = std::make_unique<CRaderGroup>();
        group->m_strBreakTags[0] = QString::fromUtf8(tag);
        group->m_nBreakTagCount = 1;
        engine.m_doc.layout.m_ladderGroups.push_back(std::move(group));
    }
    engine.m_doc.layout.m_ladderGroups[1]->m_bPageBreak = 1;
    // The fields stand in the opposite order to the groups, so the groups have to find their
    // values by tag, not by position. The band is set by hand since this test does not call
    // AssignSections.
    for (const char *tag : {"部門", "品目"})
        addField(engine, QString::fromUtf8(tag))->m_nBand = 2;
    const QStringList header{QStringLiteral("部門"), QStringLiteral("品目")};
    engine.ParseDistributeHeader(DataFields(header.constData(), size_t(header.size())),
                                 {-1, -1, -1, -1}, {-1, -1, -1, -1});
    engine.ResetRun();
    feed(engine, {QStringLiteral("営業"), QStringLiteral("A")});
    feed(engine, {QStringLiteral("営業"), QStringLiteral("A")});
    feed(engine, {QStringLiteral("営業"), QStringLiteral("B")});
    feed(engine, {QStringLiteral("総務"), QStringLiteral("B")});
    EXPECT_EQ(engine.m_recordMarks[0], 0);
    EXPECT_EQ(engine.m_recordMarks[1], 0);
    EXPECT_EQ(engine.m_recordMarks[2], 0x01);
    EXPECT_EQ(engine.m_recordMarks[3], 0x03 | CShowCtrl::kMarkPageBreak);

    MacroVariableRequest request;
    // The number in the name is 1-based, so this asks for group index 1, 部門, and the answer is
    // which run of that group the row lies in. Row 1 is in the first run. Row 4, the record with
    // mark index 3, is in the second. A group number with no group behind it answers -1.
    request.name = QStringLiteral("@GroupBreak2");
    request.row = 1;
    ASSERT_EQ(engine.ExpandSystemVariables(request), 1);
    EXPECT_EQ(request.result, QStringLiteral("1"));
    request.row = 4;
    engine.ExpandSystemVariables(request);
    EXPECT_EQ(request.result, QStringLiteral("2"));
    request.name = QStringLiteral("@GroupBreak7");
    engine.ExpandSystemVariables(request);
    EXPECT_EQ(request.result, QStringLiteral("-1"));
}

// Only the outermost of eight groups has a break tag. When K goes from 1 to 2 that group breaks
// and takes the seven inside it along, which sets the bits 0 to 7, 0xFF. No group asks for a page
// break here.
TEST(Feeding, AnEighthGroupBreaksWithoutAPageBreak)
{
    CShowCtrl engine;
    engine.m_doc.layout.m_nSheetType = 2;
    for (int g = 0; g < 8; ++g) {
        auto group = std::make_unique<CRaderGroup>();
        group->m_strBreakTags[0] = QStringLiteral("K");
        // A group with a tag count of 0 has no key of its own, so it can only break along with an
        // outer group.
        group->m_nBreakTagCount = g == 7 ? 1 : 0;
        engine.m_doc.layout.m_ladderGroups.push_back(std::move(group));
    }
    addField(engine, QStringLiteral("K"))->m_nBand = 2;
    const QStringList header{QStringLiteral("K")};
    engine.ParseDistributeHeader(DataFields(header.constData(), 1), {-1, -1, -1, -1},
                                 {-1, -1, -1, -1});
    engine.ResetRun();
    feed(engine, {QStringLiteral("1")});
    feed(engine, {QStringLiteral("2")});
    EXPECT_EQ(engine.m_recordMarks[1], 0xFF);
}

// Both fields carry the tag T, and a set by tag stops at the first one, so the second stays
// without rows until it is addressed by index. An unknown or empty tag and an index outside 0 to 1
// return 0.
TEST(Setters, FindTheFirstObjectInListOrderAndReportMisses)
{
    CShowCtrl engine;
    addField(engine, QStringLiteral("T"));
    addField(engine, QStringLiteral("T"));
    engine.m_doc.m_dataObjects.push_back(new CDataObj());
    // This text is what the tag look-up matches: SetTagData with D reaches the data object,
    // although no field has that tag.
    engine.m_doc.m_dataObjects.back()->m_data.m_strText = QStringLiteral("D");
    engine.ResetRun();
    EXPECT_EQ(engine.SetTagData(QStringLiteral("T"), QStringLiteral("v")), 1);
    // Setting a value opens the record by itself, without a call to AdvanceRecord first.
    EXPECT_EQ(engine.m_bRecordOpen, 1);
    EXPECT_EQ(field(engine, 0)->GetRowText(RunRows(engine), 1, 0), QStringLiteral("v"));
    EXPECT_TRUE(ShownRows(RunRows(engine), *field(engine, 1)).empty());
    EXPECT_EQ(engine.SetTagData(QStringLiteral("D"), QStringLiteral("d")), 1);
    EXPECT_EQ(engine.m_doc.m_dataObjects.back()->GetDataText(RunRows(engine), 1),
              QStringLiteral("d"));
    EXPECT_EQ(engine.SetTagData(QStringLiteral("none"), QStringLiteral("x")), 0);
    EXPECT_EQ(engine.SetTagData(QString(), QStringLiteral("x")), 0);
    EXPECT_EQ(engine.SetTextDataAt(1, QStringLiteral("second")), 1);
    EXPECT_EQ(field(engine, 1)->GetRowText(RunRows(engine), 1, 0), QStringLiteral("second"));
    EXPECT_EQ(engine.SetTextDataAt(2, QStringLiteral("x")), 0);
    EXPECT_EQ(engine.SetTextDataAt(-1, QStringLiteral("x")), 0);
    // The tag exists, but on a text object. The stamp and bitmap setters look for their own kind
    // and report a miss.
    EXPECT_EQ(engine.SetStampDataByTag(QStringLiteral("T"), 3, QStringLiteral("x")), 0);
    EXPECT_EQ(engine.SetBitmapDataByTag(QStringLiteral("T"), QStringLiteral("x")), 0);
    EXPECT_EQ(engine.PutTableRecord({}), 0);
    EXPECT_EQ(engine.SetTableTitleText(0, QStringLiteral("x")), 0);
    EXPECT_EQ(engine.InsertPageBreak(), 0) << "a normal form without a table";
    EXPECT_EQ(engine.AdvanceRecord(), 0);
}

// Data set 1 has no header, so its lines are kept as fixed rows and serve as a look-up table. The
// arguments are data set, key column and data column, the columns counted from 1. Replacing works
// inside the text, ABBA becoming xyyx, while referring takes the whole text as the key, B becoming
// y.
TEST(SubCsv, LooksUpAndReplacesByTheFixedRowsOfASubDataSet)
{
    CShowCtrl engine;
    feed(engine, {QStringLiteral("A"), QStringLiteral("x")}, 1);
    feed(engine, {QStringLiteral("B"), QStringLiteral("y")}, 1);
    QString text = QStringLiteral("ABBA");
    EXPECT_EQ(engine.ReplaceBySubCsv(1, 1, 2, text), 1);
    EXPECT_EQ(text, QStringLiteral("xyyx"));
    text = QStringLiteral("B");
    EXPECT_EQ(engine.ReferSubCsv(1, 1, 2, text), 1);
    EXPECT_EQ(text, QStringLiteral("y"));
    struct Bad {
        int csv, key, data;
    };
    // The two calls treat a bad argument differently, though both return 0: ReferSubCsv empties
    // the text, and ReplaceBySubCsv leaves it as it was. Data set 0 is refused because it is the
    // main data, and column numbers start at 1.
    for (const Bad &b : {Bad{1, 256, 2}, Bad{0, 1, 2}, Bad{6, 1, 2}, Bad{1, 1, 0}}) {
        text = QStringLiteral("A");
        EXPECT_EQ(engine.ReferSubCsv(b.csv, b.key, b.data, text), 0);
        EXPECT_TRUE(text.isEmpty());
        text = QStringLiteral("A");
        EXPECT_EQ(engine.ReplaceBySubCsv(b.csv, b.key, b.data, text), 0);
        EXPECT_EQ(text, QStringLiteral("A"));
    }
}

TEST(ReadSettings, FollowTheForm)
{
    CShowCtrl engine;
    engine.m_doc.options.m_bCsvTrim = 1;
    engine.m_doc.options.m_bDoubleQuote = 1;
    engine.m_doc.layout.m_nSheetType = 1;
    engine.m_doc.layout.m_nStickerCols = 2;
    engine.m_doc.layout.m_nStickerRows = 3;
    engine.m_doc.layout.m_nStickerOrder = 1;
    engine.m_doc.data.m_nDistSkipLines = 2;
    engine.m_doc.data.m_strDistHeader = QStringLiteral("a");
    const DataReadSettings s = engine.ReadSettings();
    // The form's m_bCsvTrim set to 1 arrives as keepBlanks being true, so go by this mapping and
    // not by the name of the flag.
    EXPECT_TRUE(s.keepBlanks);
    EXPECT_TRUE(s.doubledQuotes);
    EXPECT_EQ(s.layoutMode, 1);
    EXPECT_EQ(s.stickerColumns, 2);
    EXPECT_EQ(s.stickerRows, 3);
    EXPECT_TRUE(s.stickerColumnFirst);
    EXPECT_EQ(s.headingLineCount, 2);
    // Any text in the header setting is enough; the content "a" binds nothing here.
    EXPECT_TRUE(s.hasDistributeHeader);
}

// An error raised while printing is dropped and does not use up the one message the form may show,
// so the next error still appears. A further error in the same form stays silent, whatever object
// it names, until OpenForm starts a new form, even an empty one.
TEST(MacroServices, AMacroErrorIsShownOncePerFormAndNeverWhilePrinting)
{
    CShowCtrl engine;
    QStringList shown;
    FunctionDiagnostics sink([&](const Diagnostic &d) {
        if (d.code == QStringLiteral("message"))
            shown.append(d.text);
    });
    engine.m_pDiagnostics = &sink;
    engine.m_bPrinting = 1;
    engine.ReportMacroError(6, QStringLiteral("金額"), QStringLiteral("x"), 0);
    EXPECT_TRUE(shown.isEmpty());
    engine.m_bPrinting = 0;
    engine.ReportMacroError(9, QStringLiteral("Table"), QStringLiteral("項目 [a] は有りません"), 3);
    engine.ReportMacroError(6, QStringLiteral("金額"), QStringLiteral("again"), 0);
    ASSERT_EQ(shown.size(), 1);
    // The column argument 3 adds the line "(3)列". With 0 that line is left out, as in the second
    // message below.
    EXPECT_EQ(shown[0], QStringLiteral("[Table]のマクロエラー\n\n (3)列\n 項目 [a] は有りません"));
    engine.OpenForm(nullptr, QString());
    // The %1 in the name guards the building of the message: it has to come out literally and must
    // not be filled with the text of the error.
    engine.ReportMacroError(6, QStringLiteral("%1金額"), QStringLiteral("msg"), 0);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("[%1金額]のマクロエラー\n\n msg"));
}

// Without m_bTrustDataPaths only the last part of a name survives and is placed in the host's
// output folder, so ../../x.pdf becomes /out/x.pdf. With the flag the path is kept whole. A path
// ending in a slash has no file name and takes it from the field. A name that is empty or just
// ".." makes no document name and returns 0.
TEST(MacroServices, DocumentNamesFromDataStayInTheOutputFolderUnlessTrusted)
{
    struct Case {
        const char *documentPath;
        const char *fieldValue;
        bool trusted;
        int made;
        const char *name;
    };
    const Case cases[] = {
        {"/etc/passwd", "", false, 1, "/out/passwd"},
        {"../../x.pdf", "", false, 1, "/out/x.pdf"},
        {"/etc/passwd", "", true, 1, "/etc/passwd"},
        {"/data/", "../../secret.pdf", false, 1, "/out/secret.pdf"},
        {"", "請求書.pdf", false, 1, "/out/請求書.pdf"},
        {"", "..", false, 0, ""},
        {"", "", false, 0, ""},
    };
    for (const Case &c : cases) {
        CShowCtrl engine;
        addField(engine, QStringLiteral("DocumentNameTag"));
        engine.ResetRun();
        engine.m_strHostOutputFolder = QStringLiteral("/out");
        engine.m_bTrustDataPaths = c.trusted ? 1 : 0;
        // An empty string in the table means the value is not set at all, so the last row is a run
        // with neither a path nor a field value.
        if (*c.documentPath)
            engine.RunState().documentPath.setByData(QString::fromUtf8(c.documentPath));
        if (*c.fieldValue)
            engine.SetTagData(QStringLiteral("DocumentNameTag"), QString::fromUtf8(c.fieldValue));
        QString name;
        EXPECT_EQ(engine.MakeDocumentName(QStringLiteral("DocumentNameTag"), name, 1), c.made)
            << c.documentPath << " " << c.fieldValue;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.documentPath << " " << c.fieldValue;
    }
}

// A tag used as a variable answers with the value of the requested row, and an unknown name
// returns 0 so the caller can tell it from an empty value.
TEST(MacroServices, ItemsAndPagesAnswerForTheirRow)
{
    auto engine = stickerEngine();
    feedNames(*engine, 3);
    MacroVariableRequest request;
    request.name = QStringLiteral("氏名");
    request.row = 2;
    ASSERT_EQ(engine->ExpandSystemVariables(request), 1);
    EXPECT_EQ(request.result, QStringLiteral("名2"));
    request.name = QStringLiteral("none");
    EXPECT_EQ(engine->ExpandSystemVariables(request), 0);
    // Pages have to be counted before the page variables are asked. Three records fit into the six
    // cells of one sheet, so the total is 1. The current page is set by hand, as nothing is being
    // printed.
    engine->CountPages(nullptr, 1);
    engine->m_nCurrentPage = 1;
    request.name = QStringLiteral("@Page");
    engine->ExpandSystemVariables(request);
    EXPECT_EQ(request.result, QStringLiteral("1"));
    request.name = QStringLiteral("@TotalPageN");
    engine->ExpandSystemVariables(request);
    EXPECT_EQ(request.result, QStringLiteral("1"));
}

// Only the last suffix of the file name is replaced, so form.v2.qvf keeps its .v2, and a dot in a
// folder name does not count. A bare file name is taken relative to the current folder, and a form
// with nothing before its suffix gets no path.
TEST(PostLoad, ColumnMappingFileLiesInTheFormsTestDataFolder)
{
    struct Case {
        const char *form;
        const char *mapping;
    };
    for (const Case &c : {Case{"/data.old/form.qvf", "/data.old/TestData/form.rmk"},
                          Case{"/a/b/form.v2.qvf", "/a/b/TestData/form.v2.rmk"},
                          Case{"form.qvf", "./TestData/form.rmk"}, Case{"/a/.qvf", ""}})
        EXPECT_EQ(CShowCtrl::ColumnMappingPath(QString::fromUtf8(c.form)),
                  QString::fromUtf8(c.mapping))
            << c.form;
}

TEST(PostLoad, ColumnMappingIsReadAndBounded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("TestData")));
    QFile file(dir.filePath(QStringLiteral("TestData/form.rmk")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three real entries and 4100 more make 4103 on one line, so the reader has to stop at its
    // limit of 4000 and still keep the first ones in order.
    QByteArray line = "2,1,3";
    for (int i = 0; i < 4100; ++i)
        line += ",9";
    file.write(line + "\r\n");
    file.close();
    CShowCtrl engine;
    // Only the path of the form is needed to find the mapping. No form.qvf is written.
    engine.m_doc.header.m_strFormPath = dir.filePath(QStringLiteral("form.qvf"));
    engine.LoadColumnMapping(1);
    EXPECT_TRUE(engine.m_columnMapping.empty()) << "a non-zero flag loads nothing";
    engine.LoadColumnMapping(0);
    ASSERT_EQ(engine.m_columnMapping.size(), 4000u);
    EXPECT_EQ(engine.m_columnMapping[0], 2);
    EXPECT_EQ(engine.m_columnMapping[1], 1);
}

// Both lines of the setting bind a cell to T, and the later one wins: its cell holds d, the first
// field of the second row of data set 1. The field ends up with a single row, so the earlier
// binding leaves nothing behind. The sub data must be fed before ApplySubCsvCellTags can read the
// cells.
TEST(PostLoad, FixedCellsReachTheirTagsAndASecondBindingReplacesTheFirst)
{
    CShowCtrl engine;
    addField(engine, QStringLiteral("T"));
    engine.SetDistributeSettingText(QStringLiteral("3:1:1.T\r\n1:2:1.T"));
    engine.ResetRun();
    feed(engine, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 1);
    feed(engine, {QStringLiteral("d"), QStringLiteral("e")}, 1);
    EXPECT_EQ(engine.ApplySubCsvCellTags(), 1);
    CStrPrntObj *t = field(engine, 0);
    ASSERT_EQ(ShownRows(RunRows(engine), *t).size(), 1u);
    EXPECT_EQ(ShownRows(RunRows(engine), *t)[0].strValue, QStringLiteral("d"));
}

// The mode selects what is asked: in these cases 0 looks at the break columns, 1 at the ladder
// groups and 3 at the slide columns. Unset columns are -1, so a slide column of 0 counts as set.
// The tag-data flag gives 1 without a group or a column.
TEST(DataBreak, FollowsGroupsColumnsAndTheTagDataMode)
{
    struct Case {
        const char *name;
        int layout;
        bool group;
        int distBreak;
        int dbSlide;
        bool tagData;
        int mode;
        int expected;
    };
    const Case cases[] = {
        {"nothing", 0, false, -1, -1, false, 0, 0},
        {"ladderGroupMode1", 2, true, -1, -1, false, 1, 1},
        {"ladderGroupMode0", 2, true, -1, -1, false, 0, 0},
        {"breakColumnMode0", 0, false, 2, -1, false, 0, 1},
        {"dbSlideMode3", 0, false, -1, 0, false, 3, 1},
        {"breakColumnMode1", 0, false, 2, -1, false, 1, 0},
        {"tagDataAlways", 0, false, -1, -1, true, 1, 1},
    };
    for (const Case &c : cases) {
        CShowCtrl engine;
        engine.m_doc.layout.m_nSheetType = std::uint8_t(c.layout);
        if (c.group)
            engine.m_doc.layout.m_ladderGroups.push_back(std::make_unique<CRaderGroup>());
        // The slots used here are the second break column and the last slide column, so an answer
        // that looked only at the first slot would fail.
        engine.m_doc.data.m_nDistBreak[1] = c.distBreak;
        engine.m_doc.data.m_nDbSlide[3] = c.dbSlide;
        engine.m_doc.data.m_bDistTagData = c.tagData ? 1 : 0;
        EXPECT_EQ(engine.HasDataBreak(c.mode), c.expected) << c.name;
    }
}

// A table, or else the main cross table, answers with its own break columns
// (a level whose first break column is set); mode 3 asks the distributor.
TEST(DataBreak, ATableOrCrossTableAnswersWithItsOwnBreakColumns)
{
    struct Case {
        const char *name;
        bool cross;
        int tableBreak;  // the first break column of level 0, 1-based; 0 none
        int distBreak;
        int mode;
        int expected;
    };
    // The second row has a distributor break column that would give 1 in mode 0 if no table were
    // there. The table's own empty level decides, so the answer is 0. In the third row the table's
    // break is ignored, since mode 3 goes to the distributor, which has no slide column.
    const Case cases[] = {
        {"tableBreakMode1", false, 2, -1, 1, 1},
        {"tableWithoutBreakOverridesTheDistributor", false, 0, 3, 0, 0},
        {"mode3AsksTheDistributorOnly", false, 2, -1, 3, 0},
        {"crossTableBreak", true, 1, -1, 2, 1},
    };
    for (const Case &c : cases) {
        CShowCtrl engine;
        SYOUKEI level;
        level.breakColumns[0] = c.tableBreak;
        if (c.cross) {
            auto *cross = new CClossTblObj();
            cross->s.Syoukei.push_back(level);
            engine.m_doc.m_objects.push_back(cross);
            // Being in the object list is not enough to be the main cross table; the document's
            // first cross-table slot must point at it too. Likewise the table below needs both its
            // pointer and its flag.
            engine.m_doc.m_pCrossTables[0] = cross;
        } else {
            auto *table = new CTblPrtObj(&engine.m_doc);
            table->s.Syoukei.push_back(level);
            engine.m_doc.m_objects.push_back(table);
            engine.m_doc.m_pTable = table;
            engine.m_doc.m_bHasTable = 1;
        }
        engine.m_doc.data.m_nDistBreak[0] = c.distBreak;
        EXPECT_EQ(engine.HasDataBreak(c.mode), c.expected) << c.name;
    }
}
