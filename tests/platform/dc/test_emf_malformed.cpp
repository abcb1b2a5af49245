// Metafiles that lie about themselves: every fault stops the play at the
// record that has it, keeps what was drawn before, reports one line, and
// never reads outside the file (the sanitizer pass runs these too).

#include "platform/dc/emfplayer.h"
#include "platform/dc/recordingdc.h"
#include "tests/platform/dc/emfwriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace platform;
using testemf::Bytes;
using testemf::EmfWriter;

namespace {

// One row of the fault table. The fault callback appends the bad record to a writer that already
// holds a good one, and says is matched as a substring, so a case pins down only the telling part
// of the report. The name also becomes the test's suffix, so it must be unique and made of
// letters, digits or underscores.
struct EmfFaultCase {
    const char *name;
    std::function<void(EmfWriter &)> fault;
    const char *says;          // part of the report
    bool laterDrawn = false;   // the fault is at the very end: everything drawn
    // False makes the writer leave out the closing record, which is itself the fault in the
    // NoEndRecord case.
    bool endRecord = true;
};

// The fill matters because a QImage made from a size alone starts with undefined pixels.
QImage grey(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

// Builds the body of a point record whose stated count need not match the points that follow.
// Points are written as two 16-bit values, 4 bytes each, so a record kind with 32-bit coordinates
// sees two of them as a single point.
Bytes pointsRecord(DWORD count, int present)
{
    Bytes b;
    b.rect(RECT{}).u32(count);
    for (int i = 0; i < present; ++i)
        b.i16(SHORT(i)).i16(SHORT(i));
    return b;
}

} // namespace

// Holds no state of its own. The parameterised tests register under the prefix given at
// instantiation, so the plain tests further down that use the same name form a separate suite.
class EmfFault : public ::testing::TestWithParam<EmfFaultCase> {};

// Places the fault between two good rectangles: the first must reach the context, and the second
// shows whether the play went on past the fault.
TEST_P(EmfFault, DrawsWhatCameBeforeAndReportsOnce)
{
    const EmfFaultCase &c = GetParam();
    EmfWriter w;
    w.rectangle(RECT{0, 0, 10, 10});
    c.fault(w);
    w.rectangle(RECT{20, 20, 30, 30});
    RecordingDC dc;
    dc.setLogQueries(false);
    QString problem;
    const EnhMetaFile emf = SetEnhMetaFileBits(w.bytes(c.endRecord));
    // Loading has to succeed even with the fault in place, so the failure expected next comes from
    // playing the records and not from a rejected file.
    ASSERT_FALSE(emf.isNull()) << c.name;
    EXPECT_FALSE(PlayEnhMetaFile(dc, emf, RECT{0, 0, 1000, 1000}, &problem)) << c.name;
    EXPECT_TRUE(dc.calls().contains("Rectangle(0,0,10,10)")) << c.name;
    // Equality covers both directions: the second rectangle must be missing after a fault in the
    // middle, and must be present when only the end record is lacking.
    EXPECT_EQ(dc.calls().contains("Rectangle(20,20,30,30)"), c.laterDrawn) << c.name;
    EXPECT_TRUE(problem.startsWith(QLatin1String("EMF: "))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QString::fromUtf8(c.says))) << problem.toStdString();
    // A fault gives a single line, even in the case that holds two bad records.
    EXPECT_FALSE(problem.contains(u'\n'));
    // The context is handed back as it came.
    EXPECT_EQ(dc.calls().back(), "RestoreDC(1)") << c.name;
    // No clip set during the play may outlast it, including in the cases whose fault lies in a
    // clip record.
    EXPECT_FALSE(dc.hasClip()) << c.name;
}

// Many counts and offsets here are picked so that a size worked out in 32 bits wraps to something
// small and would pass a careless bounds check. The first two cases write the type and size words
// by hand; a size of 0 would leave a reader that advances by it standing on the same record.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmfFault,
    ::testing::Values(
        EmfFaultCase{"RecordClaimsMoreThanRemains",
                     [](EmfWriter &w) { w.raw(Bytes().u32(43).u32(100000).rect(RECT{}).data()); },
                     "claims 100000 bytes"},
        EmfFaultCase{"RecordSizeBelowItsHeader",
                     [](EmfWriter &w) { w.raw(Bytes().u32(43).u32(0).data()); },
                     "has the size 0"},
        EmfFaultCase{"NoEndRecord", [](EmfWriter &) {}, "without an end record", true, false},
        EmfFaultCase{"RecordShorterThanItsFields",
                     [](EmfWriter &w) { w.record(testemf::Rectangle, Bytes().i32(5)); },
                     "record 2 (type 43)"},
        EmfFaultCase{"HugePointCount",
                     [](EmfWriter &w) {
                         // Three points follow a count that is the largest signed 32-bit value, so
                         // signed arithmetic on it overflows as well.
                         w.record(testemf::Polyline16, pointsRecord(0x7FFFFFFF, 3));
                     },
                     "2147483647 points run past"},
        EmfFaultCase{"PointCountThatWouldWrapIn32Bits",
                     [](EmfWriter &w) {
                         // At 8 bytes a point, 0x20000001 points need 0x100000008 bytes, which
                         // wraps to 8. That is just what the two 16-bit points supply, so only a
                         // wider calculation notices the fault.
                         w.record(testemf::Polyline, pointsRecord(0x20000001, 2));
                     },
                     "points run past"},
        EmfFaultCase{"PolygonSizesThatOverflow",
                     [](EmfWriter &w) {
                         // The stated total is 0 and the two polygon sizes are 0xFFFFFFFF and 1.
                         // Their sum wraps to 0 in 32 bits and would agree with the total; the
                         // report must show the full sum.
                         w.record(testemf::PolyPolygon16, Bytes().rect(RECT{}).u32(2).u32(0)
                                                              .u32(0xFFFFFFFF).u32(1));
                     },
                     "add up to 4294967296, not 0"},
        EmfFaultCase{"PolygonTableBeyondTheRecord",
                     [](EmfWriter &w) {
                         // A table of 0x40000000 sizes at 4 bytes each takes 2^32 bytes, which
                         // wraps to 0, while one size is actually there.
                         w.record(testemf::PolyPolygon, Bytes().rect(RECT{}).u32(0x40000000)
                                                            .u32(3).u32(3));
                     },
                     "run past the record"},
        EmfFaultCase{"PolyDrawWithoutItsTypes",
                     [](EmfWriter &w) { w.record(testemf::PolyDraw16, pointsRecord(3, 3)); },
                     "point types run past"},
        EmfFaultCase{"SelectOutsideTheTable",
                     [](EmfWriter &w) { w.selectObject(100).selectObject(200); },
                     "object 100 outside the table of 8"},
        EmfFaultCase{"CreateIntoTheMetafilesOwnSlot",
                     [](EmfWriter &w) { w.createPen(0, PS_SOLID, 1, 0); }, "object 0 outside"},
        EmfFaultCase{"DeleteOutsideTheTable", [](EmfWriter &w) { w.deleteObject(8); },
                     "object 8 outside"},
        EmfFaultCase{"FontOutsideTheTable",
                     [](EmfWriter &w) { w.createFont(0xFFFF, -10, QStringLiteral("Arial")); },
                     "object 65535 outside"},
        EmfFaultCase{"DashesBeyondTheRecord",
                     [](EmfWriter &w) {
                         // The dash count of 1000 is the last field written, so not one dash
                         // length follows it.
                         w.record(testemf::ExtCreatePen, Bytes().u32(1).zeros(16).u32(7).u32(1)
                                                             .u32(0).u32(0).u32(0).u32(1000));
                     },
                     "1000 dash entries"},
        EmfFaultCase{"BitmapBitsOutsideTheRecord",
                     [](EmfWriter &w) {
                         Bytes b;
                         // The fixed fields, with the 8 bytes of type and size, end at byte 80,
                         // where the bitmap header is said to start.
                         b.rect(RECT{}).i32(0).i32(0).i32(0).i32(0).i32(2).i32(2);
                         // The header range, 40 bytes from 80, is valid, so the fault lies in the
                         // bits alone: 0xFFFFFFF0 plus 16 wraps to 0 and would look as if it ended
                         // inside the record.
                         b.u32(80).u32(40).u32(0xFFFFFFF0).u32(16).u32(0).u32(SRCCOPY);
                         b.i32(2).i32(2);
                         b.bytes(testemf::dib24(grey(2, 2)).left(40));
                         w.record(testemf::StretchDIBits, b);
                     },
                     "bitmap lies outside"},
        EmfFaultCase{"PatternBitmapOutsideTheRecord",
                     [](EmfWriter &w) {
                         // The record ends at byte 32, where both the bitmap header and its bits
                         // are said to begin.
                         w.record(testemf::CreateDibPatternBrushPt,
                                  Bytes().u32(1).u32(0).u32(32).u32(0x7FFFFFFF).u32(32).u32(4));
                     },
                     "pattern bitmap lies outside"},
        EmfFaultCase{"TextLongerThanTheRecord",
                     [](EmfWriter &w) {
                         Bytes b;
                         // Offset 76 is the end of the fixed fields and also of this record, so
                         // the million characters have no bytes at all.
                         b.rect(RECT{}).u32(1).f32(0).f32(0).i32(0).i32(0).u32(1000000).u32(76)
                             .u32(0).rect(RECT{}).u32(0);
                         w.record(testemf::ExtTextOutW, b);
                     },
                     "1000000 characters"},
        EmfFaultCase{"SpacingOutsideTheRecord",
                     [](EmfWriter &w) {
                         Bytes b;
                         // The two characters are really there, which leaves the spacing as the
                         // only fault: its 8 bytes from 0xFFFFFFFC would end at 4 after wrapping.
                         b.rect(RECT{}).u32(1).f32(0).f32(0).i32(0).i32(0).u32(2).u32(76)
                             .u32(0).rect(RECT{}).u32(0xFFFFFFFC).u16('a').u16('b');
                         w.record(testemf::ExtTextOutW, b);
                     },
                     "spacing of 2 characters"},
        EmfFaultCase{"ClipRegionOfMoreRectanglesThanItsData",
                     [](EmfWriter &w) {
                         // The data length of 48 is right for a 32-byte header and one rectangle.
                         // Only the count is wrong, and at 16 bytes a rectangle 0x10000000 of them
                         // wrap to 0.
                         w.record(testemf::ExtSelectClipRgn,
                                  Bytes().u32(48).u32(RGN_COPY).u32(32).u32(1).u32(0x10000000)
                                      .u32(0).rect(RECT{}).rect(RECT{0, 0, 5, 5}));
                     },
                     "region of 268435456 rectangles"},
        EmfFaultCase{"RegionDataLongerThanTheRecord",
                     [](EmfWriter &w) {
                         w.record(testemf::PaintRgn, Bytes().rect(RECT{}).u32(4096).zeros(32));
                     },
                     "region data of 4096 bytes"},
        EmfFaultCase{"GradientVerticesBeyondTheRecord",
                     [](EmfWriter &w) {
                         // A vertex takes 16 bytes, so this count also wraps to a size of 0.
                         w.record(testemf::GradientFill,
                                  Bytes().rect(RECT{}).u32(0x10000000).u32(1).u32(0));
                     },
                     "268435456 vertices"},
        EmfFaultCase{"TransformThatIsNotANumber",
                     [](EmfWriter &w) {
                         const float nan = std::numeric_limits<float>::quiet_NaN();
                         // Comparisons with NaN are false, so a plain range check could let this
                         // scale through; it needs a test of its own.
                         w.setWorldTransform(testemf::Transform{1, 0, 0, nan, 0, 0});
                     },
                     "not a number"},
        EmfFaultCase{"AngleThatIsNotANumber",
                     [](EmfWriter &w) {
                         // The start angle is infinite, not NaN, and must be refused with the same
                         // report.
                         w.record(testemf::AngleArc,
                                  Bytes().i32(5).i32(5).u32(5)
                                      .f32(std::numeric_limits<float>::infinity()).f32(90));
                     },
                     "angle that is not a number"},
        EmfFaultCase{"TooManySavedStates",
                     [](EmfWriter &w) {
                         // Goes one save past the limit and restores none, so the closing
                         // RestoreDC(1) has to unwind all the levels at once.
                         for (int i = 0; i < kMaxEmfSaveDepth + 1; ++i)
                             w.saveDC();
                     },
                     "more than 256 saved states"}),
    [](const auto &info) { return std::string(info.param.name); });

// Data that is no metafile is told apart from a damaged one: the play fails, but the report is
// left empty. The stale text proves that the player clears the caller's string.
TEST(EmfFault, BytesThatAreNoMetafileDrawNothingAtAll)
{
    RecordingDC dc;
    QString problem = QStringLiteral("stale");
    // The length is given because the data contains zero bytes; without it the array would end
    // after the first 8.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    EXPECT_FALSE(PlayEnhMetaFile(dc, SetEnhMetaFileBits(png), RECT{0, 0, 10, 10}, &problem));
    EXPECT_TRUE(dc.calls().isEmpty());
    EXPECT_TRUE(problem.isEmpty());
}

// Every record kind read as the very last bytes of a file cut short before
// its end record: a record must read only its own fields (under the
// sanitizer a read past them is caught, as the buffer ends right there).
TEST(EmfFault, EachRecordReadsOnlyItsOwnBytes)
{
    QImage pixels(2, 2, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    // The entries are well formed. Where one writes several records, the last is the one that
    // meets the end of the buffer.
    const std::vector<std::function<void(EmfWriter &)>> records = {
        [](EmfWriter &w) { w.rectangle(RECT{0, 0, 5, 5}); },
        [](EmfWriter &w) { w.ellipse(RECT{0, 0, 5, 5}); },
        [](EmfWriter &w) { w.roundRect(RECT{0, 0, 5, 5}, 2, 2); },
        [](EmfWriter &w) { w.arc(testemf::Chord, RECT{0, 0, 5, 5}, POINT{5, 0}, POINT{0, 5}); },
        [](EmfWriter &w) { w.arc(testemf::ArcTo, RECT{0, 0, 5, 5}, POINT{5, 0}, POINT{0, 5}); },
        [](EmfWriter &w) { w.moveTo(1, 1); },
        [](EmfWriter &w) { w.lineTo(1, 1); },
        [](EmfWriter &w) { w.poly16(testemf::PolyBezierTo16, {{1, 1}, {2, 2}, {3, 3}}); },
        [](EmfWriter &w) { w.polyPolygon16({{{0, 0}, {4, 0}, {4, 4}}}); },
        [](EmfWriter &w) { w.polyDraw16({{0, 0}, {4, 4}}, {6, 2}); },
        [](EmfWriter &w) { w.createPen(1, PS_SOLID, 1, 0); },
        [](EmfWriter &w) { w.extCreatePen(1, PS_USERSTYLE, 1, 0, {1, 2}); },
        [](EmfWriter &w) { w.createBrush(1, BS_HATCHED, 0, HS_CROSS); },
        [pixels](EmfWriter &w) { w.createDibPatternBrush(1, testemf::dib24(pixels)); },
        [](EmfWriter &w) { w.createFont(1, -10, QStringLiteral("Arial")); },
        [](EmfWriter &w) { w.selectStock(BLACK_BRUSH); },
        [](EmfWriter &w) { w.setWorldTransform(testemf::Transform{1, 0.5f, 0, 1, 0, 0}); },
        [](EmfWriter &w) { w.modifyWorldTransform(testemf::Transform{}, 1); },
        [](EmfWriter &w) { w.clipRect(testemf::IntersectClipRect, RECT{0, 0, 5, 5}); },
        [](EmfWriter &w) { w.extSelectClipRgn({RECT{0, 0, 5, 5}}, RGN_AND); },
        [](EmfWriter &w) { w.record(testemf::OffsetClipRgn, Bytes().i32(1).i32(1)); },
        [](EmfWriter &w) { w.record(testemf::SetPixelV, Bytes().i32(1).i32(1).u32(0)); },
        [](EmfWriter &w) { w.value(testemf::SetTextAlign, TA_UPDATECP); },
        [](EmfWriter &w) { w.textOut(POINT{1, 1}, QStringLiteral("字"), {5}, ETO_CLIPPED); },
        [pixels](EmfWriter &w) {
            w.stretchDIBits(RECT{0, 0, 5, 5}, RECT{0, 0, 2, 2}, testemf::dib24(pixels));
        },
        [pixels](EmfWriter &w) {
            w.blend(testemf::AlphaBlend, RECT{0, 0, 5, 5}, RECT{0, 0, 2, 2}, 0x01FF0000,
                    testemf::dib32Alpha(pixels));
        },
        [](EmfWriter &w) {
            // Two vertices are followed by one pair of indices, 0 and 1, which are the last 8
            // bytes of the file.
            w.record(testemf::GradientFill, Bytes().rect(RECT{}).u32(2).u32(1).u32(0)
                                                .i32(0).i32(0).u32(0).u32(0)
                                                .i32(5).i32(5).u32(0xFFFFFFFF).u32(0xFFFF)
                                                .u32(0).u32(1));
        },
        [](EmfWriter &w) { w.path(testemf::BeginPath).rectangle(RECT{0, 0, 5, 5}); },
        [](EmfWriter &w) {
            w.path(testemf::BeginPath).rectangle(RECT{0, 0, 5, 5}).path(testemf::EndPath)
                .selectClipPath(RGN_COPY);
        },
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        EmfWriter w;
        records[i](w);
        const QByteArray cut = w.bytes(false);
        // Copies into a buffer of just this length, since spare capacity in the writer's own array
        // could hide a read past the end.
        const QByteArray exact(cut.constData(), cut.size());
        RecordingDC dc;
        QString problem;
        EXPECT_FALSE(PlayEnhMetaFile(dc, SetEnhMetaFileBits(exact), RECT{0, 0, 100, 100},
                                     &problem)) << i;
        // The missing end must be the complaint; any other report would mean that the record
        // itself had been refused.
        EXPECT_TRUE(problem.contains(QLatin1String("without an end record")))
            << i << ": " << problem.toStdString();
    }
}

// Checks that an oversized path is dropped whole: the stroke at the end must not draw even the
// part that was within the limit.
TEST(EmfFault, AHugePathIsCutOffAndReported)
{
    EmfWriter w;
    w.path(testemf::BeginPath);
    // Each record adds one figure of many points; together they pass the limit.
    std::vector<POINT> points(16000);
    // Keeps coordinates within 16 bits: the last point, index 15999, becomes (999, 15).
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = POINT{LONG(i % 1000), LONG(i / 1000)};
    // The comparison includes equality so that the total always ends above the limit. With a limit
    // of 32000, i would run from 0 to 2 and add 48000 points.
    for (int i = 0; i * 16000 <= kMaxEmfPathPoints; ++i)
        w.poly16(testemf::Polyline16, points);
    w.path(testemf::EndPath).pathOperation(testemf::StrokePath);
    RecordingDC dc;
    QString problem;
    EXPECT_FALSE(PlayEnhMetaFile(dc, SetEnhMetaFileBits(w.bytes()), RECT{0, 0, 1000, 1000},
                                 &problem));
    EXPECT_TRUE(problem.contains(QLatin1String("a path of more than"))) << problem.toStdString();
    // Also shows that the records went into the open path and were not drawn one by one.
    EXPECT_TRUE(dc.callsStartingWith("Polyline").isEmpty());
}
