// Page counting and page drawing of a run: sticker sheets drawn cell by cell,
// the page selector's special numbers, sheets of several pages, re-entry and
// the preparation flags, opening a form.
#include "engine/device/fdc.h"
#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/recordedpage.h"
#include "tests/support/guiapp.h"
#include "tests/support/testpaths.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Eight one-character names, all different, so a recorded call can be matched to its record by a
// plain substring search. The list also sets the limit for feedNames.
const QStringList kNames{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                         QStringLiteral("丁"), QStringLiteral("戊"), QStringLiteral("己"),
                         QStringLiteral("庚"), QStringLiteral("辛")};

// Appends a text field straight to the form's object list. Display value 4 shows it on every page,
// so the page number never hides the name that a test looks for.
void addField(CShowCtrl &engine, const QString &tag, RECT rect)
{
    STR_PRNT_DATA d;
    d.m_strTag = tag;
    d.m_rcPrint = rect;
    d.m_nPageDisp = 4;
    engine.m_doc.m_objects.push_back(new CStrPrntObj(d, &engine));
}

// The label form: 2 x 3 cells of 90 x 50 mm, 氏名 in the first cell.
std::unique_ptr<CShowCtrl> labelEngine()
{
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = 1;
    engine->OpenForm(nullptr, QString());
    LayoutSettings &l = engine->m_doc.layout;
    // Sheet type 1 makes the form a sticker sheet, and 2 x 3 cells hold six records per page.
    l.m_nSheetType = 1;
    l.m_nStickerCols = 2;
    l.m_nStickerRows = 3;
    // Cell sizes are in hundredths of a millimetre, so 9000 is 90 mm. Object rectangles and drawn
    // positions use tenths, where the same width is 900. The height is negative because y falls
    // down the page.
    l.m_nStickerWidth = 9000;
    l.m_nStickerHeight = -5000;
    engine->AppendFont(new CFont());
    addField(*engine, QStringLiteral("氏名"), RECT{100, -100, 800, -200});
    // The column name equals the tag of the field added above; that match is what carries a
    // record's value into the field.
    const QStringList header{QStringLiteral("氏名")};
    engine->ParseDistributeHeader(DataFields(header.constData(), 1), {-1, -1, -1, -1},
                                  {-1, -1, -1, -1});
    engine->ResetRun();
    // The section pass works on the objects already in the list, so it comes after addField.
    engine->AssignSections();
    return engine;
}

// Feeds the first count names as records of one column, in the order of the header. The index is
// not checked, so count may be at most 8.
void feedNames(CShowCtrl &engine, int count)
{
    for (int i = 0; i < count; ++i) {
        const QStringList record{kNames[i]};
        engine.PutDistributedRecord(0, DataFields(record.constData(), 1));
    }
}

// The name drawn at each logical position of a recorded page, in drawing order.
std::vector<std::pair<QString, QPoint>> drawnNames(const platform::RecordingDC &gdi)
{
    std::vector<std::pair<QString, QPoint>> found;
    // Anchored at the start of the line, so other calls that merely carry text are passed over.
    // For example, "TextOut(150,-120," yields x 150 and y -120, and the ExtTextOut form matches as
    // well.
    static const QRegularExpression call(QStringLiteral(R"(^(?:Ext)?TextOut\((-?\d+),(-?\d+),)"));
    for (const QString &line : gdi.calls()) {
        const auto match = call.match(line);
        if (!match.hasMatch())
            continue;
        // There is no break after a match: a call that held two names would give two entries, and
        // the size checks of the tests would notice it.
        for (const QString &name : kNames) {
            if (line.contains(name))
                found.push_back(
                    {name, QPoint(match.captured(1).toInt(), match.captured(2).toInt())});
        }
    }
    return found;
}

// A new recorder for each call keeps the names of one page apart from those of the page before.
std::vector<std::pair<QString, QPoint>> recordPage(CShowCtrl &engine, int page)
{
    platform::RecordingDC gdi;
    testsupport::RecordOutputPage(engine, page, gdi);
    return drawnNames(gdi);
}

} // namespace

// Eight records on sheets of six cells make two pages: records 0 to 5 on the first, 6 and 7 on the
// second.
TEST(Pages, StickerSheetsDrawEachRecordInItsCell)
{
    auto engine = labelEngine();
    feedNames(*engine, 8);
    engine->CountPages(nullptr, 1);
    ASSERT_EQ(engine->GetPageCount(0), 2);

    const auto page1 = recordPage(*engine, 1);
    ASSERT_EQ(page1.size(), 6u);
    // Positions are compared relative to the first cell, so the field's place inside the cell and
    // any page offset cancel out.
    const QPoint origin = page1[0].second;
    // Cells fill from left to right and then downwards: one column is 900 to the right, one row
    // 500 down.
    const QPoint offsets[] = {{0, 0}, {900, 0}, {0, -500}, {900, -500}, {0, -1000}, {900, -1000}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(page1[size_t(i)].first, kNames[i]);
        EXPECT_EQ(page1[size_t(i)].second - origin, offsets[i]) << i;
    }
    const auto page2 = recordPage(*engine, 2);
    ASSERT_EQ(page2.size(), 2u);
    EXPECT_EQ(page2[0].first, kNames[6]);
    // Measured from the origin of page 1, so this also proves that the second sheet starts again
    // in the same first cell.
    EXPECT_EQ(page2[0].second - origin, QPoint(0, 0));
    EXPECT_EQ(page2[1].first, kNames[7]);
    EXPECT_EQ(page2[1].second - origin, QPoint(900, 0));
}

// The answer 1 is given for the last page, and only the first time it is drawn in the run; each
// refused or earlier page answers 0.
TEST(Pages, DrawPageAnswersTheLastPageOnceAndNothingWithoutAFormOrWhileDrawing)
{
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    // This engine never opened a form, so the call must return before any text is drawn.
    CShowCtrl none;
    EXPECT_EQ(none.DrawPage(&dc, 100, 1, 0), 0);
    EXPECT_TRUE(gdi.callsStartingWith(QStringLiteral("TextOut")).isEmpty());

    auto engine = labelEngine();
    feedNames(*engine, 8);
    EXPECT_EQ(engine->DrawPage(&dc, 100, 1, 0), 0);
    EXPECT_EQ(engine->DrawPage(&dc, 100, 2, 0), 1);
    EXPECT_EQ(engine->DrawPage(&dc, 100, 2, 0), 0) << "the same last page again";
    // The selector 10000001 also stands for the last page, and that page has been answered
    // already.
    EXPECT_EQ(engine->DrawPage(&dc, 100, 10000001, 0), 0);
    // Setting the guard by hand imitates a call that arrives during a draw. If the inner call
    // cleared it, the outer draw would lose its protection.
    engine->m_bDrawing = 1;
    EXPECT_EQ(engine->DrawPage(&dc, 100, 1, 0), 0);
    EXPECT_EQ(engine->m_bDrawing, 1) << "a draw inside a draw leaves the guard alone";
    engine->m_pens.Clear();
}

TEST(Pages, TheSelectorPositionsChooseTheirPages)
{
    struct Case {
        int foldCount;
        int page;
        int kind;
        int drawn;
    };
    // With three pages, 10000000 goes to page 2, 10000001 and 10000002 both to page 3, but with
    // different kinds. Fold count 1 takes 10000002 to page 2 instead. An ordinary number keeps its
    // page and has kind 1.
    for (const Case &c : {Case{0, 10000000, 2, 2}, Case{0, 10000001, 3, 3},
                          Case{0, 10000002, 4, 3}, Case{1, 10000002, 4, 2}, Case{0, 2, 1, 2}}) {
        CShowCtrl engine;
        engine.m_bControlHost = 1;
        engine.OpenForm(nullptr, QString());
        engine.m_doc.paper.m_nFoldCount = c.foldCount;
        engine.m_nTotalPages = 3;
        engine.m_bDrawnOnce = 1;  // counted already: the run has three pages
        platform::RecordingDC gdi;
        CFDC dc;
        dc.AttachDC(&gdi);
        engine.DrawPage(&dc, 100, c.page, 1);
        EXPECT_EQ(engine.m_nPageKind, c.kind) << c.page;
        EXPECT_EQ(engine.m_nCurrentPage, c.drawn) << c.page;
    }
}

TEST(Pages, TwoPagesPerSheetOnA4ShiftTheSecondBy1000)
{
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    engine.OpenForm(nullptr, QString());
    // Fold count 1 is what puts two pages on one sheet.
    engine.m_doc.paper.m_nFoldCount = 1;
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    engine.DrawPage(&dc, 100, 1, 0);
    EXPECT_EQ(engine.m_nSheetPitch, 1000);
    // The pitch is kept in two places, the engine and pInfo, and both must hold the same value
    // after a draw.
    EXPECT_EQ(engine.pInfo.nPageArrayPitch, 1000);
    // The empty form still counts as one page.
    EXPECT_EQ(engine.GetPageCount(0), 1);
}

TEST(Pages, AStickerFormWithoutDataCountsASheetOfSamples)
{
    auto engine = labelEngine();
    // Host mode is switched off only after the form has been set up. With no record fed, the draw
    // then makes up samples for all 2 x 3 = 6 cells, which fill exactly one sheet.
    engine->m_bControlHost = 0;
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    engine->DrawPage(&dc, 0, 1, 0);
    EXPECT_EQ(engine->m_nRecordCounter, 6);
    EXPECT_EQ(engine->m_nTotalPages, 1);
    ASSERT_EQ(engine->m_sheets.size(), 1u);
    EXPECT_EQ(engine->m_sheets[0].nCount, 6);
    engine->m_pens.Clear();
}

TEST(OpenForm, ANullPathOpensAnEmptyFormAndAFailedReadLeavesNone)
{
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    EXPECT_EQ(engine.OpenForm(nullptr, QString()), 1);
    EXPECT_EQ(engine.m_doc.header.m_bFormLoaded, 1);
    EXPECT_TRUE(engine.m_doc.m_objects.empty());

    // Gives the form an object, so that the failed open below has something to remove.
    addField(engine, QStringLiteral("x"), RECT{0, 0, 100, -100});
    // Static because the engine keeps a pointer to it: a plain local declared after the engine
    // would be destroyed before it.
    static FunctionDiagnostics discard(nullptr);
    engine.m_pDiagnostics = &discard;
    // A failed read does not fall back to the form that was open: the loaded flag and the objects
    // are both gone afterwards.
    EXPECT_EQ(engine.OpenForm(nullptr, QStringLiteral("/nonexistent/form.qvf")), 0);
    EXPECT_EQ(engine.m_doc.header.m_bFormLoaded, 0);
    EXPECT_TRUE(engine.m_doc.m_objects.empty());
}

// Commas and dots both separate parts. A missing part is 0, and an unreadable one is 0 without
// moving those after it. Parts are cut to 16 bits: 70000 - 65536 = 4464.
TEST(FormVersion, PartsAreReadAndComparedPartByPart)
{
    struct Case {
        const char *text;
        std::array<int, 4> parts;
    };
    for (const Case &c : {Case{"8,0,0,0", {8, 0, 0, 0}}, Case{"7.5.1", {7, 5, 1, 0}},
                          Case{"9,x,2", {9, 0, 2, 0}}, Case{"", {0, 0, 0, 0}},
                          Case{"70000,1", {4464, 1, 0, 0}}})
        EXPECT_EQ(CShowCtrl::ReadVersionParts(QString::fromUtf8(c.text)), c.parts) << c.text;
    EXPECT_LT(CShowCtrl::CompareVersions({8, 0, 0, 0}, {9, 0, 0, 0}, 4), 0);
    // The last argument is the number of parts compared, so a difference in the fourth part does
    // not count when it is 3.
    EXPECT_EQ(CShowCtrl::CompareVersions({8, 0, 0, 1}, {8, 0, 0, 2}, 3), 0);
}

TEST(FormVersion, AnOlderFormAsksTheHostOnceAndANewerOneWarnsOnlyWithLostContent)
{
    CShowCtrl engine;
    QStringList shown;
    int dialogs = 0;
    // Only diagnostics with the code "message" are collected; others pass without affecting the
    // checks.
    FunctionDiagnostics sink([&](const Diagnostic &d) {
        if (d.code == QStringLiteral("message"))
            shown.append(d.text);
    });
    engine.m_pDiagnostics = &sink;
    engine.m_versionDialogHandler = [&] {
        ++dialogs;
        return true;  // do not show again
    };
    engine.m_doc.header.m_szProductVersion = QStringLiteral("8.0.0");
    engine.m_doc.header.m_szFormVersion = QStringLiteral("7,5,0,0");
    engine.CheckFormVersion();
    // Clearing the flag for the current form leaves the remembered answer as the only thing that
    // can hold back a second dialog.
    engine.m_bVersionDialogShown = 0;  // another form
    engine.CheckFormVersion();
    EXPECT_EQ(dialogs, 1) << "the do-not-show box was ticked";
    EXPECT_TRUE(shown.isEmpty());

    // Now the form, 9, is newer than the product, 8. That alone stays silent; the message needs
    // the unsupported-content flag as well.
    engine.m_doc.header.m_szFormVersion = QStringLiteral("9,0,0,0");
    engine.m_doc.header.m_strFormPath = QStringLiteral("/forms/new.qvf");
    engine.CheckFormVersion();
    EXPECT_TRUE(shown.isEmpty());
    engine.m_doc.header.m_bUnsupportedContent = 1;
    engine.CheckFormVersion();
    ASSERT_EQ(shown.size(), 1);
    // The message names the file without its folder.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("< new.qvf >\n")));
    // The warning uses up the flag.
    EXPECT_EQ(engine.m_doc.header.m_bUnsupportedContent, 0);
}

TEST(Pages, DataFilesCommandsShapeTheSheets)
{
    struct Case {
        const char *file;
        std::vector<SEELPAGEINFO> sheets;
    };
    // The numbers of a sheet are its first record, its record count, the cells skipped, and 1
    // where the sheet closes the data or a break. In the skip case one record and five skipped
    // cells fill the six cells, so the next sheet starts at record 1.
    const Case cases[] = {
        {"label.csv", {{0, 6, 0, 0}, {6, 2, 0, 1}}},
        {"label-break.csv", {{0, 3, 0, 1}, {3, 5, 0, 1}}},
        {"label-skip.csv", {{0, 1, 5, 0}, {1, 6, 0, 0}, {7, 1, 0, 1}}},
    };
    for (const Case &c : cases) {
        auto engine = labelEngine();
        // The column names are given one per line and must be in place before the file is loaded.
        engine->m_doc.data.m_strDistHeader = QStringLiteral("氏名\r\n住所");
        ASSERT_EQ(engine->LoadDataFile(testsupport::DataPath("/data/")
                                       + QString::fromUtf8(c.file)),
                  1);
        engine->CountPages(nullptr, 1);
        EXPECT_EQ(engine->m_sheets, c.sheets) << c.file;
        EXPECT_EQ(engine->GetPageCount(0), int(c.sheets.size())) << c.file;
    }
}

TEST(Pages, TheHostsDataPathIsReadWhenBothFlagsAskForIt)
{
    auto engine = labelEngine();
    engine->m_doc.data.m_strDistHeader = QStringLiteral("氏名\r\n住所");
    engine->m_strDataPath = testsupport::DataPath("/data/label.csv");
    const auto page1 = recordPage(*engine, 1);
    EXPECT_EQ(engine->m_nRecordCounter, 8) << "the first draw of a run reads the data";
    engine->SetDataReloadNeeded();
    recordPage(*engine, 1);
    EXPECT_EQ(engine->m_bDataReloadNeeded, 0) << "the draw clears the flag";
    // This file yields a counter of 1 instead of 8, so the counter shows whether the new path was
    // really read.
    engine->m_strDataPath = testsupport::DataPath("/data/invoice.csv");
    engine->SetDataReloadNeeded();
    recordPage(*engine, 1);
    EXPECT_EQ(engine->m_nRecordCounter, 8) << "reload alone after a draw reads nothing";
    // The draw before has cleared the reload flag, so it must be raised again together with the
    // layout change.
    engine->SetDataReloadNeeded();
    engine->SetFormChanged();
    recordPage(*engine, 1);
    EXPECT_EQ(engine->m_nRecordCounter, 1) << "with a layout change the data are read again";
}
