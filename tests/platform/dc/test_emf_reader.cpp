// Reading enhanced metafiles: the header, the checked record list, and the
// line between "not a metafile at all" and "a metafile that breaks off".

#include "platform/dc/emf.h"
#include "tests/platform/dc/emfwriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace platform;
using testemf::Bytes;
using testemf::EmfWriter;

TEST(EmfReader, ReadsTheHeaderAndEveryRecordUpToTheEnd)
{
    EmfWriter w(RECT{100, 200, 5100, 3200}, SIZE{1920, 1080}, SIZE{508, 286}, 5);
    w.moveTo(1, 2).lineTo(3, 4).createPen(1, PS_DASH, 2, RGB(1, 2, 3));
    // Starts from a value that success must overwrite, so the check for None also proves that the
    // call sets it.
    EmfError error = EmfError::CannotOpen;
    const EnhMetaFile emf = SetEnhMetaFileBits(w.bytes(), &error);
    ASSERT_FALSE(emf.isNull());
    EXPECT_EQ(error, EmfError::None);
    const ENHMETAHEADER &h = emf.header();
    EXPECT_EQ(h.rclFrame, (RECT{100, 200, 5100, 3200}));
    // Bounds are inclusive, so 1920 x 1080 pixels end at 1919 and 1079.
    EXPECT_EQ(h.rclBounds, (RECT{0, 0, 1919, 1079}));
    EXPECT_EQ(h.szlDevice, (SIZE{1920, 1080}));
    EXPECT_EQ(h.szlMillimeters, (SIZE{508, 286}));
    EXPECT_EQ(h.szlMicrometers, (SIZE{508000, 286000}));
    EXPECT_EQ(h.nHandles, 5);
    EXPECT_EQ(emf.description(), QStringLiteral("test picture"));
    // The frame is in hundredths of a millimetre: 5100 - 100 = 5000 of them are 500 tenths, and
    // 3200 - 200 = 3000 are 300.
    EXPECT_EQ(emf.frameSizeTenthMm(), (SIZE{500, 300}));
    // Neither the header nor the end record is in the list, just the move, the line and the pen.
    ASSERT_EQ(emf.records().size(), 3u);
    EXPECT_EQ(emf.records()[0].type, 27u);
    // Two 4-byte fields for type and size and two 4-byte coordinates make 16 bytes. The line
    // record has the same size, so the pen record begins 16 bytes after it.
    EXPECT_EQ(emf.records()[0].size, 16u);
    EXPECT_EQ(emf.records()[2].type, 38u);
    EXPECT_EQ(emf.records()[2].offset, emf.records()[1].offset + 16);
    EXPECT_TRUE(emf.problem().isEmpty());
}

TEST(EmfReader, BytesAfterTheEndRecordAreNotRead)
{
    EmfWriter w;
    w.lineTo(1, 1);
    const EnhMetaFile emf = SetEnhMetaFileBits(w.bytes() + QByteArray("\x01\x02\x03", 3));
    ASSERT_FALSE(emf.isNull());
    EXPECT_EQ(emf.records().size(), 1u);
    EXPECT_TRUE(emf.problem().isEmpty());
}

struct EmfNotEmfCase {
    const char *name;
    QByteArray bytes;
};

class EmfReaderRefuses : public ::testing::TestWithParam<EmfNotEmfCase> {};

// What is not an enhanced metafile at all gives no metafile and says so; the
// image code shows its "cannot be shown" message only for these.
TEST_P(EmfReaderRefuses, BytesWithoutASoundHeader)
{
    const EmfNotEmfCase &c = GetParam();
    // Starts at None so that the expected error can only come from the call.
    EmfError error = EmfError::None;
    EXPECT_TRUE(SetEnhMetaFileBits(c.bytes, &error).isNull()) << c.name;
    EXPECT_EQ(error, EmfError::NotEnhMetaFile) << c.name;
    EXPECT_FALSE(isEnhMetaFile(c.bytes)) << c.name;
}

namespace {

// Overwrites four bytes at the offset, which must leave room for them inside the array. The array
// is passed by value and data() detaches it, so the shared original stays as it was for the other
// cases.
QByteArray patched(QByteArray bytes, int offset, DWORD value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
}

const QByteArray kValid = EmfWriter().lineTo(1, 1).bytes();

} // namespace

// Offset 0 holds the record type, 4 its size and 40 the signature; the wrong signature has the
// space after the letters instead of before. 87 bytes are one short of the 88 that the header's
// basic fields need. The size 84 is a multiple of 4 but too small, and 110 is large enough but no
// multiple of 4, so each breaks one rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmfReaderRefuses,
    ::testing::Values(
        EmfNotEmfCase{"empty", QByteArray()},
        EmfNotEmfCase{"bitmap file", QByteArray("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14)
                                      + QByteArray(100, '\0')},
        EmfNotEmfCase{"header cut short", kValid.left(87)},
        EmfNotEmfCase{"wrong signature", patched(kValid, 40, 0x20464D45)},
        EmfNotEmfCase{"not a header record", patched(kValid, 0, 2)},
        EmfNotEmfCase{"header longer than the file", patched(kValid, 4, 100000)},
        EmfNotEmfCase{"header shorter than its fields", patched(kValid, 4, 84)},
        EmfNotEmfCase{"header off the record grid", patched(kValid, 4, 110)}),
    [](const auto &info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores, so "bitmap file" becomes
        // "bitmap_file". The cast matters because isalnum is undefined for negative char values.
        // Names must still differ after the replacement.
        for (char &ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

struct EmfBrokenCase {
    const char *name;
    QByteArray bytes;
    // Counted as in records(), without the header and the end record.
    std::size_t recordsKept;
    // A part of the problem text that names the kind of break, so the rest of the wording is free
    // to change.
    const char *says;
};

class EmfReaderBreaksOff : public ::testing::TestWithParam<EmfBrokenCase> {};

// A sound header with records that break off is still a metafile: the
// records before the break are kept and the break is described in one line.
TEST_P(EmfReaderBreaksOff, KeepsTheRecordsBeforeTheBreak)
{
    const EmfBrokenCase &c = GetParam();
    EmfError error = EmfError::CannotOpen;
    const EnhMetaFile emf = SetEnhMetaFileBits(c.bytes, &error);
    ASSERT_FALSE(emf.isNull()) << c.name;
    EXPECT_EQ(error, EmfError::None);
    EXPECT_TRUE(isEnhMetaFile(c.bytes));
    EXPECT_EQ(emf.records().size(), c.recordsKept) << c.name;
    EXPECT_TRUE(emf.problem().contains(QString::fromLatin1(c.says)))
        << emf.problem().toStdString();
    EXPECT_FALSE(emf.problem().contains(u'\n'));
}

// The first record has 16 bytes but claims 4000. The second gives 4, less than its own type and
// size fields take. The third really is 18 bytes long, so only the multiple-of-4 rule is broken.
// bytes(false) leaves out the end record, and the four bytes added in the last case are too few
// for a record's first two fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmfReaderBreaksOff,
    ::testing::Values(
        EmfBrokenCase{"record claims more than remains",
                   EmfWriter().lineTo(1, 1).raw(Bytes().u32(54).u32(4000).i32(0).i32(0).data())
                       .bytes(), 1, "claims 4000 bytes"},
        EmfBrokenCase{"record size below eight",
                   EmfWriter().lineTo(1, 1).raw(Bytes().u32(54).u32(4).data()).bytes(), 1,
                   "has the size 4"},
        EmfBrokenCase{"record size off the grid",
                   EmfWriter().raw(Bytes().u32(54).u32(18).i32(0).i32(0).u16(0).data()).bytes(), 0,
                   "has the size 18"},
        EmfBrokenCase{"no end record", EmfWriter().lineTo(1, 1).lineTo(2, 2).bytes(false), 2,
                   "without an end record"},
        EmfBrokenCase{"stray bytes at the end",
                   EmfWriter().lineTo(1, 1).bytes(false) + QByteArray(4, '\0'), 1,
                   "4 stray bytes"}),
    [](const auto &info) {
        std::string n = info.param.name;
        for (char &ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(EmfReader, ReadsFilesAndTellsAMissingOneApart)
{
    // Removes the directory and the file in it when the test ends, also when an assertion leaves
    // early.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.emf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EmfWriter().lineTo(5, 5).bytes());
    // Flushes the written bytes to disk before the file is read back by name.
    file.close();
    EmfError error = EmfError::CannotOpen;
    EXPECT_EQ(GetEnhMetaFileW(path, &error).records().size(), 1u);
    EXPECT_EQ(error, EmfError::None);
    // The error still holds None from the successful read, so CannotOpen has to come from this
    // call.
    EXPECT_TRUE(GetEnhMetaFileW(dir.filePath(QStringLiteral("none.emf")), &error).isNull());
    EXPECT_EQ(error, EmfError::CannotOpen);
}
