// Cell registration of a page for Excel output, through a recording Excel
// device; and the Excel run's device block.

#include "output/print/excelcells.h"
#include "output/print/excelrun.h"

#include "engine/device/backends.h"
#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Stands in for the Excel device: each registered rectangle becomes one line of text, so the tests
// can compare whole strings. The log belongs to the caller and must outlive this object, which
// keeps only a pointer to it.
class RecordingCells : public CExcellDC
{
public:
    explicit RecordingCells(QStringList *log) : m_log(log) {}
    // The unnamed third argument is left out of the log, so no test here notices a change in it.
    int AddGridRect(const RECT *r, int kind, int, int value, const QString &format, int locked,
                    const QString &name) override
    {
        // An empty format or name still leaves its blanks, which is why expected lines have two
        // blanks after "format" and end in "name " with a blank.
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

private:
    QStringList *m_log;
};

// Writes a form's text to a temporary file and loads it through the engine's own reader. The
// folder is declared before the engine, so it is destroyed after it.
struct Loaded {
    QTemporaryDir dir;
    CShowCtrl engine;
    bool ok = false;

    explicit Loaded(QString text)
    {
        const QString path = dir.filePath(QStringLiteral("form.qvf"));
        // The literals use plain line feeds; the file gets CRLF line ends and Shift-JIS bytes.
        text.replace(u'\n', QStringLiteral("\r\n"));
        QFile file(path);
        // Requiring more than zero bytes makes a text that encodes to nothing count as a failure
        // too.
        ok = file.open(QIODevice::WriteOnly)
             && file.write(platform::encodeText(text, platform::TextCode::ShiftJis)) > 0;
        // Closing flushes the buffered bytes, so the engine reads the whole form from disk.
        file.close();
        // The short circuit skips the reader if the file was not written. The two steps after it
        // run even on failure, so a test has to check ok before it relies on the engine.
        ok = ok && engine.ReadFormFile(path, nullptr, 0) != 0;
        engine.m_doc.header.m_bFormLoaded = 1;
        engine.CountPages(nullptr, 1);
    }
};

// Runs one page through cell registration and returns what the recorder was told, in call order.
// The log is declared before the device context, so it is still there when the context goes. The
// factory is set before Excel output begins, so that the recorder is used as its device.
QStringList registerPage(CShowCtrl &engine, const ExcelTagLists &tags = {}, int runIndex = 0)
{
    QStringList log;
    CFDC dc;
    dc.setExcelFactory([&log] { return std::make_unique<RecordingCells>(&log); });
    dc.BeginExcel(EXCELDEVINFO{});
    RegisterExcelCells(&dc, engine, 1, runIndex, 0, tags);
    return log;
}

// Ends with an empty line so that a test can append sections of its own. Alone it is a form
// without objects, enough for the device block test.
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
    // Each tag is in one list only, so a mix-up shows: 金額 has to come out locked, 顧客名 has to come
    // out with its name and unlocked.
    tags.lockTags = QStringList{QStringLiteral("金額")};
    tags.nameTags = QStringList{QStringLiteral("顧客名")};
    const QStringList log = registerPage(form.engine, tags);
    ASSERT_FALSE(log.isEmpty());
    // The fifth number of a @Line row picks the kind: 0 gives kind 2 here, and 1 in the second row
    // gives kind 3. Texts are registered as kind 0.
    EXPECT_TRUE(
        log.contains(QStringLiteral("100,-250,1900,-250 kind 2 value 0 format  locked 0 name ")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(
        log.contains(QStringLiteral("100,-400,900,-500 kind 3 value 0 format  locked 0 name ")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("100,-300,1500,-350 kind 0 value 0 format  locked 0 name 顧客名")));
    // The page is 2100 wide and 2970 high in 0.1 mm, so this empty rectangle lies 50 right of the
    // paper's edge and 100 above its bottom.
    EXPECT_TRUE(
        log.contains(QStringLiteral("2150,-2870,2150,-2870 kind 3 value 0 format  locked 0 name ")))
        << "the corner of an A4 portrait page";
    // Only format and lock are matched, not the rectangle. The form's "M#,###" has to arrive as
    // "#,###", without the leading M.
    bool amount = false;
    for (const QString &line : log)
        amount = amount || (line.contains(QStringLiteral("format #,### locked 1")));
    EXPECT_TRUE(amount) << log.join(u'\n').toStdString();
    // The column grid comes last: a rectangle registered after it would fail this check.
    EXPECT_EQ(log.last(), QStringLiteral("build"));
}

TEST(ExcelCells, StickerSlotsRunDownEachColumnFirst)
{
    // Three labels across and two down. The pitches are in 0.01 mm and the slots in 0.1 mm, so
    // 7000 becomes 700 and -3700 becomes -370. The last argument 1 fills a column before moving
    // right; 0 fills a row first, so slot 1 is then at (700, 0).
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
        // Keeps the label's texts and cuts each line at its first blank, which leaves the
        // rectangle alone. Each is the text at 100,-100 moved by its slot: the third slot's 700
        // gives 800,-100.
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

TEST(ExcelRun, DeviceBlockFromTheSettings)
{
    Loaded form(kHead);
    ASSERT_TRUE(form.ok);
    // Inputs on the first line, expected values on the second. Sheet mode 1 gives a sheet per
    // page; mode 2 gives page breaks only with form kind 0, as the last two rows show.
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
    // The trailing blank must not produce an empty third tag. Lock tags alone turn protection on,
    // while the password stays empty until one is set.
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

} // namespace
