// The image object's part of the drawing frame: its copies on normal forms,
// the picture name of each copy, and one copy drawn with rounded corners and
// the print-only mark.

#include "engine/device/fdc.h"
#include "engine/drawers/imagedrawer.h"
#include "engine/device/primitives.h"
#include "engine/model/printobjs.h"
#include "engine/model/printinfo.h"
#include "platform/dc/painterdc.h"
#include "platform/dc/recordingdc.h"

#include "drawertesting.h"
#include "imagefixtures.h"
#include "tests/engine/device/recordingbackends.h"
#include "tests/support/guiapp.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The rows go into `values` (a host's run values) when given.
CBitmapPrntObj *makeImage(const QString &file, int dataSet, RowVector<STR_ITEM> rows,
                          int single = 0, RowValues *values = nullptr)
{
    // The caller owns the returned object; the tests put it straight into a unique_ptr.
    auto *object = new CBitmapPrntObj(nullptr);
    object->m_data.m_strFile = file;
    object->m_data.m_nDataSet = std::int8_t(dataSet);
    // Without a values table the rows and the single flag are dropped, so a test that needs rows
    // must pass one or fill the host's table itself.
    if (values) {
        RowValues::Entry &entry = values->Cleared(*object);
        entry.texts = std::move(rows);
        entry.single = single;
    }
    return object;
}

} // namespace

// A fixed file gives one copy with first row and element 0, whatever the rows say. Otherwise data
// set 1 looks for the page's row: with rows 1, 4 and 7 and page row 7 the match is the third
// value, so element is 3 and firstRow is 7. Page row 5 with only row 1 present gives no copy,
// unless the object holds a single value, which then serves whichever row is asked for.
TEST(PlanImageCopies, NormalAndCrossTabForms)
{
    struct Case {
        const char *what;
        QString file;
        int dataSet;
        RowVector<STR_ITEM> rows;
        int single;
        int dataRow;
        int copies, firstRow, element;
    } cases[] = {
        {"fixed file", "a.png", 0, {}, 0, 3, 1, 0, 0},
        {"fixed file wins over rows", "a.png", 1, {{2, "b.png"}}, 0, 2, 1, 0, 0},
        {"no file, no rows", "", 0, {}, 0, 1, 0, 0, 0},
        {"rows", "", 0, {{1, "b.png"}}, 0, 1, 1, 1, 1},
        {"data set 1, the page's row", "", 1, {{1, "a"}, {4, "b"}, {7, "c"}}, 0, 7, 1, 7, 3},
        {"data set 1, no value for the page", "", 1, {{1, "a"}}, 0, 5, 0, 0, 0},
        {"data set 1, single value", "", 1, {{1, "a"}}, 1, 5, 1, 1, 1},
    };
    TestHost host;
    for (const Case &c : cases) {
        // Layouts 0 and 4 must plan the same copies, so each case runs under both.
        for (int layout : {0, 4}) {
            std::unique_ptr<CBitmapPrntObj> object(
                makeImage(c.file, c.dataSet, c.rows, c.single, &host.Rows()));
            PrintInfo info;
            info.nLayout = std::uint8_t(layout);
            info.nDataRow = c.dataRow;
            FrameCopies copies;
            int element = -1;
            const bool drawn = PlanImageCopies(*object, info, host, &copies, &element);
            // A false return and a count of zero both mean that nothing is drawn. First row and
            // element are compared only when a copy is expected.
            EXPECT_EQ(drawn ? copies.count : 0, c.copies) << c.what << " layout " << layout;
            if (c.copies) {
                EXPECT_EQ(copies.firstRow, c.firstRow) << c.what;
                EXPECT_EQ(element, c.element) << c.what;
            }
        }
    }
}

// Page 2 selects the second sheet record, {3, 2, 1}. Three stickers come before it, so its first
// row is 3 + 1 = 4; it holds two copies, and the first goes into cell 1 instead of cell 0.
TEST(PlanImageCopies, StickerSheets)
{
    TestHost host;
    host.m_sheets = {SEELPAGEINFO {0, 3, 0}, SEELPAGEINFO {3, 2, 1}};
    PrintInfo info;
    info.nLayout = 1;
    info.nPage = 2;
    std::unique_ptr<CBitmapPrntObj> object(
        makeImage("", 0, {{4, "a"}, {5, "b"}}, 0, &host.Rows()));
    object->m_nBand = 2;  // repeated on every sticker
    FrameCopies copies;
    int element = -1;
    ASSERT_TRUE(PlanImageCopies(*object, info, host, &copies, &element));
    EXPECT_EQ(copies.count, 2);
    EXPECT_EQ(copies.firstRow, 4);
    EXPECT_EQ(copies.startCell, 1);
    EXPECT_EQ(element, 0);
    // An object outside the repeated band: once, elements from 1.
    object->m_nBand = 0;
    ASSERT_TRUE(PlanImageCopies(*object, info, host, &copies, &element));
    EXPECT_EQ(copies.count, 1);
    EXPECT_EQ(element, 1);
}

// The name comes from the condition text, then the fixed file, then the row values. The first
// source that applies decides, even when its result is empty: a condition text that is too long
// gives no name and does not fall back to fixed.png. Display mode 2 without received data blanks a
// name taken from the rows, but leaves the other two sources alone.
TEST(ImageNameForCopy, FirstThatApplies)
{
    // 512 characters is already too long, both for a condition text and for a row value.
    const QString longName(512, 'x');
    const QString fromCondition = "cond.png";
    struct Case {
        const char *what;
        QString file;
        RowVector<STR_ITEM> rows;
        int single;
        int received;
        // Null means that the object has no condition text, so the choice moves on to the fixed
        // file.
        const QString *condition;
        int firstRow;
        int dataRow;
        int displayMode;
        QString expected;
    } cases[] = {
        {"condition text wins", "fixed.png", {{1, "row.png"}}, 0, 1, &fromCondition, 1, 1, 0,
         "cond.png"},
        {"condition text too long", "fixed.png", {}, 0, 1, &longName, 1, 1, 0, ""},
        {"fixed file", "fixed.png", {{1, "row.png"}}, 0, 1, nullptr, 0, 1, 0, "fixed.png"},
        {"first row -1", "", {{1, "row.png"}}, 0, 1, nullptr, -1, -1, 0, ""},
        {"single value", "", {{1, "one.png"}, {2, "two.png"}}, 1, 1, nullptr, 1, 2, 0,
         "one.png"},
        {"the copy's data row", "", {{1, "one.png"}, {2, "two.png"}}, 0, 1, nullptr, 1, 2, 0,
         "two.png"},
        {"no value for the row", "", {{1, "one.png"}}, 0, 1, nullptr, 1, 3, 0, ""},
        {"row value too long", "", {{1, longName}}, 0, 1, nullptr, 1, 1, 0, ""},
        {"display mode 2, no data received", "", {{1, "one.png"}}, 0, 0, nullptr, 1, 1, 2, ""},
        {"display mode 2, data received", "", {{1, "one.png"}}, 0, 1, nullptr, 1, 1, 2,
         "one.png"},
        {"display mode 2 keeps a fixed file", "fixed.png", {}, 0, 0, nullptr, 0, 1, 2,
         "fixed.png"},
        {"display mode 2 keeps the condition's name", "", {}, 0, 0, &fromCondition, 1, 1, 2,
         "cond.png"},
    };
    for (const Case &c : cases) {
        // Built anew for each case, so rows of an earlier object cannot answer for this one.
        RowValues values;
        std::unique_ptr<CBitmapPrntObj> object(makeImage(c.file, 0, c.rows, c.single, &values));
        object->m_bDataReceived = std::int16_t(c.received);
        EXPECT_EQ(ImageNameForCopy(*object, values, c.condition, c.firstRow, c.dataRow,
                                   c.displayMode),
                  c.expected)
            << c.what;
    }
}

// Calls DrawImageCopy directly, without the frame around it. The context points to images, which
// points to cache, so a test can change these members after SetUp and the next draw sees it.
class ImageCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Twice as wide as high, so fitting it into a square area without distortion leaves empty
        // bands above and below.
        fixtures::writeFile(dir.path() + "/wide.bmp", fixtures::makeBmp24(200, 100, 0));
        fixtures::writeFile(dir.path() + "/dpi100.bmp", fixtures::makeBmp24(100, 100, 3937));
        images.cache = &cache;
        images.folders.folder = dir.path();
        context.images = &images;
        gdi.SetMapMode(MM_LOMETRIC);  // 254 dpi: one unit is one pixel, y up
        dc.AttachDC(&gdi);
        // Attaching may leave calls in the record; clearing it here means that the tests count
        // drawing calls alone.
        gdi.clear();
        object.reset(makeImage("wide.bmp", 0, {}));
        object->m_data.m_strTag = "photo";
    }

    QTemporaryDir dir;
    ImageCache cache;
    ImageDrawContext images;
    ImageCopyContext context;
    platform::RecordingDC gdi;
    CFDC dc;
    std::unique_ptr<CBitmapPrntObj> object;

    // The rectangle is passed by value and its local copy handed on, so a change made to it is
    // lost. Tests read the outcome from object->m_rect and the recorded calls.
    bool drawCopy(CFDC *target, const QString &name, RECT rect)
    {
        return DrawImageCopy(target, *object, name, &rect, context);
    }
};

// At 3937 pixels per metre the 100 pixels measure 254 units each way. From the top-left corner
// (100, 1000) this gives right 100 + 254 = 354 and bottom 1000 - 254 = 746, much smaller than the
// given area.
TEST_F(ImageCopyTest, SquareCornersPhysicalSizeRecordsTheDrawnArea)
{
    object->m_data.m_strFile = "dpi100.bmp";
    object->m_data.m_nSizeMode = 2;
    object->m_rect = RECT {100, 1000, 900, 0};
    EXPECT_TRUE(drawCopy(&dc, "dpi100.bmp", RECT {100, 1000, 900, 0}));
    EXPECT_EQ(fixtures::rectText(object->m_rect), "(100,1000,354,746)");
    // No corner size is set, so no clip region may be selected.
    EXPECT_TRUE(gdi.callsStartingWith("SelectClipRgn").isEmpty());
    // On a sticker sheet only the first copy records it.
    object->m_rect = RECT {0, 0, 0, 0};
    context.layout = 1;
    // Index 1 is the second copy on the sheet; the zeroed rectangle must come through untouched.
    context.copyIndex = 1;
    drawCopy(&dc, "dpi100.bmp", RECT {100, 1000, 900, 0});
    EXPECT_EQ(fixtures::rectText(object->m_rect), "(0,0,0,0)");
}

// The clip must follow the picture, not the object's area. A 200 by 100 image fitted to a width of
// 1000 is 500 high, which leaves (1000 - 500) / 2 = 250 units free above and below. Rounding the
// full area instead would leave the picture's own corners square.
TEST_F(ImageCopyTest, RoundedClipFollowsTheCentredPicture)
{
    object->m_data.m_nSizeMode = 3;
    object->m_data.m_nCornerSize = 100;
    object->m_data.m_nCornerFlags = 15;
    EXPECT_FALSE(drawCopy(&dc, "wide.bmp", RECT {0, 1000, 1000, 0}));
    const QStringList clips = gdi.callsStartingWith("SelectClipRgn");
    ASSERT_EQ(clips.size(), 2) << gdi.calls().join('\n').toStdString();
    // The picture takes (0,750,1000,250): in device pixels y runs down from
    // -750 to -250, grown by one pixel on the right and at the bottom.
    EXPECT_EQ(clips[0], "SelectClipRgn(rgn[0,-750,1001,-249])");
    // The clip has to be released after the copy, or whatever is drawn next on this device would
    // be cut as well.
    EXPECT_EQ(clips[1], "SelectClipRgn(null)");
    const QStringList blits = gdi.callsStartingWith("StretchDIBits(");
    ASSERT_EQ(blits.size(), 1);
    // The y axis points up here, so the height is negative: from 750 down by 500 to 250.
    EXPECT_TRUE(blits[0].startsWith("StretchDIBits(0,750,1000,-500,")) << blits[0].toStdString();
}

// The rounded region cuts four corners, and each corner whose flag is clear is then joined back in
// as a square. Flags 5 has two of the four bits clear, so two such calls are expected.
TEST_F(ImageCopyTest, CornersWhoseBitIsClearStaySquare)
{
    object->m_data.m_nCornerSize = 100;
    object->m_data.m_nCornerFlags = 5;  // top-left and bottom-right rounded
    drawCopy(&dc, "wide.bmp", RECT {0, 1000, 1000, 0});
    // The trailing 2 is the GDI combine mode RGN_OR, which adds to the current clip instead of
    // replacing it.
    const QStringList added = gdi.calls().filter(QRegularExpression("^SelectClipRgn\\(.*,2\\)$"));
    EXPECT_EQ(added.size(), 2) << gdi.calls().join('\n').toStdString();
}

TEST_F(ImageCopyTest, HtmlNamesTheImageElement)
{
    // Shared with the factory's recorder, so the log can be read here whichever of the two lives
    // longer.
    auto log = std::make_shared<CallLog>();
    CFDC html;
    // The factory must be in place before BeginHtml, which starts the HTML output.
    html.setHtmlFactory([log] { return std::make_unique<RecordingHtml>(log); });
    html.BeginHtml(HTMLOUTINFO{"page"});
    context.elementNumber = 3;
    drawCopy(&html, "wide.bmp", RECT {0, 1000, 1000, 0});
    // The element id is the object's tag, an underscore and the element number: photo and 3 give
    // photo_3.
    EXPECT_TRUE(log->has("html:SetObjectId(photo_3)")) << log->calls.join('\n').toStdString();
}

// The single corner size is used for both axes, which makes the corners circular.
TEST(BeginImageObject, CornerDiameterBecomesTheRoundness)
{
    std::unique_ptr<CBitmapPrntObj> object(makeImage("", 0, {}));
    object->m_data.m_nCornerSize = 120;
    BeginImageObject(*object);
    EXPECT_EQ(object->m_roundness.cx, 120);
    EXPECT_EQ(object->m_roundness.cy, 120);
}

// Checks real pixels instead of recorded calls. A diameter of 100 means a radius of 50 around (50,
// 50); pixel (1, 1) lies about 69 away, so it is outside the arc and keeps the red page colour
// when that corner is rounded. Flags 5 cuts the top left but not the top right.
TEST_F(ImageCopyTest, RoundedCornersOnARasterDevice)
{
    struct Case {
        int flags;
        bool topLeftCut;
        bool topRightCut;
    } cases[] = {{15, true, true}, {5, true, false}, {0, false, false}};
    for (const Case &c : cases) {
        QImage page(200, 200, QImage::Format_RGB32);
        page.fill(qRgb(255, 0, 0));
        {
            // The inner scope ends the painter before the page is read. The device is declared
            // after it and so goes first, never left attached to a destroyed painter.
            platform::PainterDC painter(&page, 254, 254);
            painter.SetMapMode(MM_LOMETRIC);
            CFDC device;
            device.AttachDC(&painter);
            object->m_data.m_nCornerSize = 100;
            object->m_data.m_nCornerFlags = std::int8_t(c.flags);
            drawCopy(&device, "wide.bmp", RECT {0, 0, 200, -200});
            painter.flush();
        }
        EXPECT_EQ(page.pixel(1, 1) == qRgb(255, 0, 0), c.topLeftCut) << c.flags;
        EXPECT_EQ(page.pixel(198, 1) == qRgb(255, 0, 0), c.topRightCut) << c.flags;
        // Guards against a case passing just because nothing was drawn: the centre must have lost
        // its red.
        EXPECT_NE(page.pixel(100, 100), qRgb(255, 0, 0)) << c.flags;
    }
}

// ---- the whole drawer, through the frame -------------------------------------------------

namespace {

// The context is built anew on each call and takes designCanvas from the host's flag, so a test
// that changes the flag affects the next draw.
class ImageHost : public TestHost
{
public:
    ImageDrawContext images;
    ImageDrawContext imageContext() override
    {
        ImageDrawContext c = images;
        c.designCanvas = m_bDesignCanvas != 0;
        return c;
    }
};

// Runs whole objects through DrawImageObject, with copies, names and marks coming from the host,
// and records the page's calls. The host starts in its designer state; tests switch it to printing
// or control.
class ImageObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The files share the 2 to 1 shape of the print rectangle, so the picture fills it and the
        // blit positions equal the rectangle's own.
        for (const char *name : {"a.bmp", "b.bmp", "c.bmp"})
            fixtures::writeFile(dir.path() + "/" + name, fixtures::makeBmp24(100, 50, 0));
        host.images.cache = &cache;
        host.images.folders.folder = dir.path();
        object.reset(makeImage("", 0, {}));
        object->m_data.m_strTag = "photo";
        // Heights run negative down the page: this area is 200 units wide and 100 high.
        object->m_data.m_rcPrint = RECT {100, -100, 300, -200};
        info.nPage = 1;
        info.nTotalPages = 1;
    }
    int draw() { return DrawImageObject(*object, &page.dc, info, host); }
    QStringList blits() const { return page.calls("StretchDIBits("); }

    QTemporaryDir dir;
    ImageCache cache;
    ImageHost host;
    RecordedPage page;
    PrintInfo info;
    std::unique_ptr<CBitmapPrntObj> object;
};

} // namespace

TEST_F(ImageObjectTest, FixedFileOnANormalFormIsDrawnOnce)
{
    object->m_data.m_strFile = "a.bmp";
    EXPECT_EQ(draw(), 0);  // normal forms do not lower the result
    ASSERT_EQ(blits().size(), 1);
    EXPECT_TRUE(blits()[0].startsWith("StretchDIBits(100,-100,200,-100,")) << blits()[0].toStdString();
    EXPECT_TRUE(host.Marks().Drawn(*object));
    EXPECT_EQ(fixtures::rectText(object->m_rect), "(100,-100,300,-200)");
}

// An object that names no picture stays silent, with no missing-image mark and no entry among the
// drawn objects. The mark is kept for a name that finds no file.
TEST_F(ImageObjectTest, NoFileAndNoRowsDrawsNothing)
{
    EXPECT_EQ(draw(), 0);
    EXPECT_TRUE(blits().isEmpty());
    EXPECT_TRUE(page.calls("LineTo").isEmpty());
    EXPECT_FALSE(host.Marks().Drawn(*object));
}

TEST_F(ImageObjectTest, DataSetOneDrawsThePagesRowValue)
{
    object->m_data.m_nDataSet = 1;
    host.Rows().Of(*object).texts = {{1, "a.bmp"}, {2, "missing.bmp"}};
    info.nDataRow = 1;
    draw();
    EXPECT_EQ(blits().size(), 1);
    EXPECT_TRUE(page.calls("LineTo").isEmpty());
    // Without this the calls of the previous draw would be counted again.
    page.rec.clear();
    info.nDataRow = 2;  // a value that names no file: the missing-image mark
    draw();
    EXPECT_TRUE(blits().isEmpty());
    EXPECT_EQ(page.calls("LineTo").size(), 6);
    page.rec.clear();
    info.nDataRow = 3;  // no value for the page: nothing
    draw();
    EXPECT_TRUE(blits().isEmpty());
    EXPECT_TRUE(page.calls("LineTo").isEmpty());
}

// The row value names a file that exists, while the condition returns one that does not. The six
// lines of the missing-image mark therefore prove that the condition's name was used.
TEST_F(ImageObjectTest, ConditionTextNamesThePicture)
{
    host.Rows().Of(*object).texts = {{1, "a.bmp"}};
    object->m_data.m_strCondition = "if 1 = 1 then return 'missing.bmp'";
    draw();
    EXPECT_TRUE(blits().isEmpty());
    EXPECT_EQ(page.calls("LineTo").size(), 6);
    // A condition that fails to run skips the copy.
    page.rec.clear();
    object->m_data.m_strCondition = "if 1 = 1 then [x]";  // an unknown item raises
    draw();
    EXPECT_TRUE(blits().isEmpty());
    EXPECT_TRUE(page.calls("LineTo").isEmpty());
}

// Cells fill across, then down. The pitches of 50 mm and -30 mm are 500 and -300 units, so the
// second copy starts at 100 + 500 = 600, and the third wraps to the next row at -100 - 300 = -400.
// Its bottom, -200 - 300 = -500, is the returned value.
TEST_F(ImageObjectTest, StickerCopiesFollowTheirCells)
{
    info.nLayout = 1;
    info.nStickerCols = 2;
    info.nStickerRows = 2;
    info.nStickerPitchX = 5000;   // 0.01 mm: 50 mm
    info.nStickerPitchY = -3000;  // rows go down the sheet
    host.m_sheets = {SEELPAGEINFO {0, 3, 0}};
    object->m_nBand = 2;
    host.Rows().Of(*object).texts = {{1, "a.bmp"}, {2, "b.bmp"}, {3, "c.bmp"}};
    EXPECT_EQ(draw(), -500);  // the lowest bottom of the copies
    const QStringList b = blits();
    ASSERT_EQ(b.size(), 3);
    EXPECT_TRUE(b[0].startsWith("StretchDIBits(100,-100,")) << b[0].toStdString();
    EXPECT_TRUE(b[1].startsWith("StretchDIBits(600,-100,")) << b[1].toStdString();
    EXPECT_TRUE(b[2].startsWith("StretchDIBits(100,-400,")) << b[2].toStdString();
}

// Page 2 sits one pitch to the right and 20 units lower: left 100 + 1000 = 1100, top -100 - 20 =
// -120. The recorded rectangle must move with the blit.
TEST_F(ImageObjectTest, PageArrayMovesTheObjectRectangle)
{
    object->m_data.m_strFile = "a.bmp";
    object->m_data.m_nPageDisp = 4;  // every page
    info.bPageArray = 1;
    info.nPage = 2;
    info.nTotalPages = 2;
    info.nPageArrayPitch = 1000;
    info.nPageArrayShiftY = -20;
    host.m_bDesignCanvas = 0;
    host.m_sheets = {SEELPAGEINFO {0, 2, 0}};
    draw();
    EXPECT_EQ(fixtures::rectText(object->m_rect), "(1100,-120,1300,-220)");
    ASSERT_EQ(blits().size(), 1);
    EXPECT_TRUE(blits()[0].startsWith("StretchDIBits(1100,-120,")) << blits()[0].toStdString();
}

// The same object is drawn in three host states, so the flags set for one step carry over until
// changed; printing has to be switched off again before the control step.
TEST_F(ImageObjectTest, PrintOnlyImages)
{
    object->m_data.m_strFile = "a.bmp";
    object->m_data.m_bPrintOnly = 1;
    // Designer: drawn and framed with a dotted rectangle.
    draw();
    EXPECT_EQ(blits().size(), 1);
    ASSERT_EQ(page.calls("Rectangle(").size(), 1);
    EXPECT_EQ(page.calls("Rectangle(")[0], "Rectangle(100,-100,300,-200)");
    // Printing: no frame.
    page.rec.clear();
    host.m_bPrinting = 1;
    draw();
    EXPECT_EQ(blits().size(), 1);
    EXPECT_TRUE(page.calls("Rectangle(").isEmpty());
    // The control's screen: only the frame.
    page.rec.clear();
    host.m_bPrinting = 0;
    host.m_bControl = 1;
    draw();
    EXPECT_TRUE(blits().isEmpty());
    EXPECT_EQ(page.calls("Rectangle(").size(), 1);
}

// The drawn area follows the picture's own size, not the print rectangle: right 100 + 254 = 354
// and bottom -100 - 254 = -354, both beyond the object's 300 and -200.
TEST_F(ImageObjectTest, PhysicalSizeModeRecordsTheDrawnArea)
{
    fixtures::writeFile(dir.path() + "/dpi100.bmp", fixtures::makeBmp24(100, 100, 3937));
    object->m_data.m_strFile = "dpi100.bmp";
    object->m_data.m_nSizeMode = 2;
    draw();
    EXPECT_EQ(fixtures::rectText(object->m_rect), "(100,-100,354,-354)");
}
