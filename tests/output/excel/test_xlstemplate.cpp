// Excel templates: the package reader (deflated, stored, data descriptors,
// damaged and hostile packages) and the template output (merge, rows, shared
// strings, content types, formula values, sheet list, save).

#include "output/excel/excelbackend.h"
#include "output/excel/exceldevice.h"
#include "output/excel/xlsmodel.h"
#include "output/excel/xlstemplate.h"
#include "output/excel/xlszipreader.h"
#include "tests/support/memorylimit.h"
#include "tests/support/rowname.h"
#include "tests/output/excel/templatefixture.h"
#include "xlstesting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>

namespace {

using namespace output::excel;
using templatefixture::makeTemplate;

// ---- hand-made zip packages -----------------------------------------------------------------

QByteArray rawDeflate(const QByteArray &in)
{
    // A window size of -15 gives a bare deflate stream with no zlib header or checksum, which is
    // what zip method 8 holds; a positive value would add both and spoil the entry.
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the worst-case size for this input, so the single deflate() call with
    // Z_FINISH can end the stream without a loop. The buffer is cut to total_out afterwards.
    QByteArray out(int(deflateBound(&z, uLong(in.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// Appends the low `size` bytes of v, lowest byte first, as zip headers need on a host of either
// byte order: put(b, 0x04034B50, 4) appends 50 4B 03 04. Higher bytes are dropped without notice,
// and size must not exceed 8, the width of v.
void put(QByteArray &b, quint64 v, int size)
{
    for (int i = 0; i < size; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// One entry for handZip(). The defaults describe a sound, deflated entry, so a case sets just the
// property it wants to bend.
struct HandEntry {
    QString name;
    QByteArray content;
    // False stores the content unchanged and writes method 0 instead of 8.
    bool deflated = true;
    bool descriptor = false;   // sizes and CRC after the data, 0 in the local header
    bool encrypted = false;    // flag bit 0 (data left as it is)
    quint32 crcXor = 0;        // a wrong CRC in both headers
    // Any value from 0 up replaces the true size, so 0 claims an empty entry; -1 keeps the real
    // one.
    qint64 declaredSize = -1;  // another uncompressed size in both headers
};

// Builds a package byte by byte, so that headers can claim things the data do not bear out. Each
// pass writes an entry's local header and data to `zip` and its directory record to `central`; the
// directory and the end record then follow all the data, because both hold offsets and sizes known
// only by then.
QByteArray handZip(const std::vector<HandEntry> &entries)
{
    QByteArray zip, central;
    for (const HandEntry &e : entries) {
        const QByteArray name = e.name.toUtf8();
        const QByteArray data = e.deflated ? rawDeflate(e.content) : e.content;
        const auto *bytes = reinterpret_cast<const Bytef *>(e.content.constData());
        // Zip checksums cover the uncompressed content, hence e.content and not `data`. The xor
        // with 0 changes nothing; with 1 it flips the lowest bit, which is enough for a mismatch.
        const quint32 crc = quint32(crc32(0, bytes, uInt(e.content.size()))) ^ e.crcXor;
        const quint32 size =
            e.declaredSize >= 0 ? quint32(e.declaredSize) : quint32(e.content.size());
        // Bit 0 marks encryption and bit 3 (value 8) announces a data descriptor. Setting bit 0
        // here encrypts nothing; the entry merely says so.
        const quint16 flags = quint16((e.encrypted ? 1 : 0) | (e.descriptor ? 8 : 0));
        // Taken before the local header is appended, since the directory record must point at that
        // header's first byte.
        const quint32 offset = quint32(zip.size());
        put(zip, 0x04034B50, 4);
        put(zip, 20, 2);
        put(zip, flags, 2);
        put(zip, e.deflated ? 8 : 0, 2);
        put(zip, 0, 4);  // time, date
        // With a descriptor, the CRC and both sizes are 0 here and the real values come after the
        // data. The directory record further down carries them in either case.
        put(zip, e.descriptor ? 0 : crc, 4);
        // The compressed size is the true one even when declaredSize is set, so only the
        // uncompressed size is misstated and the entry's data can still be delimited.
        put(zip, e.descriptor ? 0 : quint32(data.size()), 4);
        put(zip, e.descriptor ? 0 : size, 4);
        put(zip, quint32(name.size()), 2);
        put(zip, 0, 2);
        zip += name;
        zip += data;
        if (e.descriptor) {
            // Descriptor order: signature, CRC, compressed size, uncompressed size, the same order
            // as in the headers.
            put(zip, 0x08074B50, 4);
            put(zip, crc, 4);
            put(zip, quint32(data.size()), 4);
            put(zip, size, 4);
        }
        put(central, 0x02014B50, 4);
        put(central, 20, 2);
        put(central, 20, 2);
        put(central, flags, 2);
        put(central, e.deflated ? 8 : 0, 2);
        put(central, 0, 4);
        put(central, crc, 4);
        put(central, quint32(data.size()), 4);
        put(central, size, 4);
        put(central, quint32(name.size()), 2);
        // Four 2-byte fields in one call, all 0: extra length, comment length, disk number and
        // internal attributes. The next call writes the 4-byte external attributes.
        put(central, 0, 2 + 2 + 2 + 2);
        put(central, 0, 4);
        put(central, offset, 4);
        central += name;
    }
    const quint32 start = quint32(zip.size());
    zip += central;
    put(zip, 0x06054B50, 4);
    // Two 2-byte disk numbers, both 0 for a package in one piece. The entry count is then written
    // twice: entries on this disk and entries in total.
    put(zip, 0, 4);
    put(zip, quint32(entries.size()), 2);
    put(zip, quint32(entries.size()), 2);
    put(zip, quint32(central.size()), 4);
    put(zip, start, 4);
    put(zip, 0, 2);
    return zip;
}

// Holds non-ASCII text and an entity: the reader must decode the UTF-8 but leave "&amp;" as it
// stands, since the test compares with the undecoded markup.
const QByteArray kPart("<?xml version=\"1.0\"?><workbook>帳票 &amp; 表</workbook>");
// 5004 bytes: a long run that deflates to very little, then a different ending, so a result cut
// short or padded with the run does not compare equal.
const QByteArray kBlob(QByteArray(5000, '\x01') + QByteArray("tail"));

// One row of the reader table. As the rows use it, result 0 means that every entry was read, -1
// that something was refused while earlier entries stay listed, and -2 that the bytes are no
// package and nothing is listed.
struct ReaderCase {
    const char *name;
    std::vector<HandEntry> entries;  // the second entry is the one under test
    int truncateTo = -1;             // bytes kept of the package (-1 all)
    int result;
    int listed;                      // entries listed
    const char *message;             // part of the error text, or ""
};

// Rows with three entries repeat `first` at the end to show what happens after the entry under
// test. A bad CRC or an encrypted entry costs just that entry (2 listed), whereas a name climbing
// out of the package ends with 1 listed, so the last entry is not delivered either.
std::vector<ReaderCase> readerCases()
{
    const HandEntry first{QStringLiteral("xl/workbook.xml"), kPart};
    // The entry under test: a binary part with one property changed.
    auto second = [](auto change) {
        HandEntry e{QStringLiteral("xl/media/blob.bin"), kBlob};
        change(e);
        return e;
    };
    const auto named = [](const char *name) {
        return HandEntry{QString::fromUtf8(name), kBlob};
    };
    const auto descriptor = [](HandEntry &e) { e.descriptor = true; };
    // Stored rather than deflated, so the content itself comes out whole and the checksum is the
    // only thing wrong.
    const auto badCrc = [](HandEntry &e) { e.deflated = false, e.crcXor = 1; };
    const auto encrypted = [](HandEntry &e) { e.encrypted = true; };
    // Just under 4 GiB. 0xFFFFFFFF itself would not do, as zip uses that value to say that the
    // size is in a zip64 field.
    const auto huge = [](HandEntry &e) { e.declaredSize = 0xFFFFFFF0; };
    return {
        {"Deflated", {first, second([](HandEntry &) {})}, -1, 0, 2, ""},
        {"Stored", {first, second([](HandEntry &e) { e.deflated = false; })}, -1, 0, 2, ""},
        {"DataDescriptor", {first, second(descriptor), first}, -1, 0, 3, ""},
        // A damaged entry is left out and reading goes on.
        {"CrcMismatch", {first, second(badCrc), first}, -1, -1, 2,
         "CRC mismatch"},
        {"Encrypted", {first, second(encrypted), first}, -1, -1, 2, "encrypted"},
        {"DeclaredTooLarge", {first, second(huge)}, -1, -1, 1,
         "too large"},
        // minizip stops at the declared size; the short data fails its CRC.
        {"MoreDataThanDeclared",
         {first, second([](HandEntry &e) { e.declaredSize = 100; })}, -1, -1, 1, "CRC mismatch"},
        // Names that would land outside the folder the package is unpacked in.
        {"NameClimbsOut", {first, named("../outside.xml"), first}, -1, -1, 1,
         "leaves the package"},
        {"NameClimbsInside", {first, named("xl\\..\\..\\x.bin")}, -1, -1, 1,
         "leaves the package"},
        {"NameFromRoot", {first, named("/etc/x.xml")}, -1, -1, 1, "leaves the package"},
        {"NameFromBackslashRoot", {first, named("\\x.bin")}, -1, -1, 1, "leaves the package"},
        {"NameWithDrive", {first, named("C:x.bin")}, -1, -1, 1, "leaves the package"},
        {"NameWithDotsInside", {first, named("xl/media/a..b.bin")}, -1, 0, 2, ""},
        {"Truncated", {first, second([](HandEntry &) {})}, 200, -2, 0, "not a zip package"},
        {"Garbage", {}, -1, -2, 0, "not a zip package"},
    };
}

class ZipReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(ZipReader, ReadsOrRefusesClearly)
{
    const ReaderCase &c = GetParam();
    // A row without entries stands for bytes that are no zip at all: 3000 letters with no
    // signature anywhere.
    QByteArray zip = c.entries.empty() ? QByteArray(3000, 'Z') : handZip(c.entries);
    // The "Truncated" row keeps 200 bytes. Fixed headers and names alone come to 238, the last 22
    // of them the end record, so the cut removes that record whatever the data deflate to.
    if (c.truncateTo >= 0)
        zip.truncate(c.truncateTo);
    std::vector<FileInfo> entries;
    QString error;
    EXPECT_EQ(ReadZipEntries(zip, entries, &error), c.result) << error.toStdString();
    // Must be a fatal check: the lines below index `entries` by the expected count.
    ASSERT_EQ(int(entries.size()), c.listed);
    // An empty message is contained in any text, so rows with "" check nothing here.
    EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    if (c.listed >= 1) {
        EXPECT_FALSE(entries[0].binary);
        EXPECT_EQ(entries[0].text, QString::fromUtf8(kPart));
    }
    // Limited to result 0 because a refused entry is left out: in the "CrcMismatch" row,
    // entries[1] is the package's third entry and not the blob.
    if (c.result == 0 && c.listed >= 2) {
        EXPECT_TRUE(entries[1].binary);
        EXPECT_EQ(entries[1].data, kBlob);
    }
    // "NameClimbsOut" also has three entries but expects 1 listed, so the second condition keeps
    // it out of this check.
    if (c.entries.size() == 3 && c.listed >= 2) {
        EXPECT_EQ(entries.back().text, QString::fromUtf8(kPart));  // reading went on
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, ZipReader, testing::ValuesIn(readerCases()),
                         [](const auto &info) { return testsupport::RowName(info.param.name); });

// Small packages whose entries claim large sizes: nothing is reserved from
// those claims, and their sum is capped, so the reader refuses the package in
// one line under a 1 GB address-space limit instead of aborting.
TEST(ZipReaderMemory, DeclaredSizesReserveNothing)
{
    if (testsupport::UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer reserves address space of its own";
    // 40 entries claim 64 MiB each, 2560 MiB together and well over the 1 GiB limit set below,
    // while each really holds 64 bytes. A reader that reserved the claimed sizes would run out of
    // address space.
    std::vector<HandEntry> claims;
    for (int i = 0; i < 40; ++i) {
        HandEntry e{QStringLiteral("xl/media/m%1.bin").arg(i), QByteArray(64, 'x')};
        e.declaredSize = qint64(64) << 20;
        claims.push_back(e);
    }
    const QByteArray zip = handZip(claims);
    ASSERT_LT(zip.size(), 16 << 10);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("claims.xltx"));
    {
        // The inner scope closes the file, which flushes it, before the child process below opens
        // it by path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(zip);
    }
    // The statement runs in a child process, so the address-space limit and the _Exit() do not
    // touch the other tests. The child prints the error to stderr, where the last argument is
    // matched: the line has to name the file and the first entry, m0.bin. Exit code 0 is given
    // only for the expected result together with a non-empty error of one line.
    EXPECT_EXIT(
        {
            testsupport::LimitAddressSpace(1LL << 30);
            std::vector<FileInfo> entries;
            QString error;
            const int result = ReadZipFile(path, entries, &error);
            std::fprintf(stderr, "%s\n", qPrintable(error));
            const bool oneLine = !error.isEmpty() && !error.contains(u'\n');
            std::_Exit(result == kZipReadDamaged && oneLine ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "claims.xltx: xl/media/m0.bin");
}

TEST(ZipReaderFile, MissingAndOversizedFilesAreNoPackage)
{
    QTemporaryDir dir;
    std::vector<FileInfo> entries;
    QString error;
    EXPECT_EQ(ReadZipFile(dir.filePath(QStringLiteral("none.xltx")), entries, &error), -2);
    EXPECT_TRUE(error.contains(QLatin1String("not found")));
    // Passes no error string, so the reader has to accept a null pointer there while failing.
    EXPECT_EQ(ReadZipFile(dir.path(), entries, nullptr), -2);  // a folder
}

// Drives a whole device run against a template written to a temporary folder. run() leaves its
// device in m_device, and saved() asks that device where the file went, so saved() needs a run
// that succeeded. m_messages collects over all runs of one test and is not reset between them.
class TemplateOutput : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString writeTemplate(const QString &name, bool macro, const QString &dataSheetRows = {})
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Without rows of its own the data sheet gets the fixture's default ones. The file is
        // closed when f leaves scope, before the caller hands the path to a device.
        f.write(dataSheetRows.isEmpty() ? makeTemplate(macro) : makeTemplate(macro, dataSheetRows));
        return path;
    }

    // One run of the device: open, sheet n, merge, the rows, write, save.
    int run(const QString &templatePath, int sheetNumber, const std::vector<QStringList> &rows,
            const QString &chosen)
    {
        // A new device for each run, so no template or rows carry over from an earlier one in the
        // same test.
        m_device = std::make_unique<excel::ExcelDevice>(std::make_unique<excel::ModelWorkbook>());
        EXCELDEVINFO info{};
        // Stands in for the save dialog: the suggested name is ignored and the chosen path
        // returned.
        info.chooseSavePath = [chosen](const QString &) { return chosen; };
        info.showMessage = [this](const QString &text) { m_messages << text; };
        m_device->OpenWorkbook(info);
        if (!m_device->OpenTemplate(templatePath))
            return -1;
        // Sheets count from 1, as in GetTemplateSheetNames(), while the row index passed to
        // PutRowValues() below counts from 0: rows[0] lands in sheet row 1.
        m_device->SelectTemplateSheet(sheetNumber);
        m_device->SetTemplateSheetName(QStringLiteral("Data"));
        for (size_t i = 0; i < rows.size(); ++i)
            m_device->PutRowValues(int(i), rows[i]);
        m_device->TemplateEndRows();
        m_device->TemplateCommit();
        return m_device->SaveTemplate(QStringLiteral("Order"));
    }

    xlstesting::ZipContents saved()
    {
        // Uses the device's own file name and not the chosen one, because the two can differ: a
        // macro template turns a chosen .xlsx into .xlsm.
        QFile f(m_device->GetFileName());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << m_device->GetFileName().toStdString();
        return xlstesting::readZip(f.readAll());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<excel::ExcelDevice> m_device;
    QStringList m_messages;
};

// Each value takes a different path. "1,200" becomes the number 1200 and "3" a number too, but
// "0012" stays text to keep its zeros. The empty string writes no cell, and 数量 occurs twice to
// share one string. That makes 6 string cells with 5 different texts.
const std::vector<QStringList> kThreeLines = {
    {QStringLiteral("品名"), QStringLiteral("数量"), QStringLiteral("1,200")},
    {QStringLiteral("A&B"), QStringLiteral("<x>"), QStringLiteral("0012")},
    {QStringLiteral("数量"), QString(), QStringLiteral("3")},
};

TEST_F(TemplateOutput, XltxFillsSheetTwoAndKeepsTheRest)
{
    const QString out = m_dir.filePath(QStringLiteral("out.xlsx"));
    ASSERT_EQ(run(writeTemplate(QStringLiteral("t.xltx"), false), 2, kThreeLines, out), 1)
        << m_messages.join(u'\n').toStdString();
    EXPECT_EQ(m_device->GetFileName(), out);
    const xlstesting::ZipContents zip = saved();
    ASSERT_TRUE(zip.error.isEmpty()) << zip.error.toStdString();
    // Well-formedness is checked for each XML part and not just the edited ones, since the output
    // step also rewrites the types, the relationships and other sheets.
    for (const auto &[name, bytes] : zip.bytes) {
        if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"))) {
            EXPECT_TRUE(xlstesting::xmlError(bytes).isEmpty()) << name.toStdString();
        }
    }
    // The template became a workbook; the calculation chain is left out.
    const QString types = QString::fromUtf8(zip.bytes.at(QStringLiteral("[Content_Types].xml")));
    EXPECT_TRUE(types.contains(QLatin1String("spreadsheetml.sheet.main+xml")));
    EXPECT_FALSE(types.contains(QLatin1String("template.main+xml")));
    EXPECT_FALSE(types.contains(QLatin1String("calcChain")));
    EXPECT_EQ(zip.bytes.count(QStringLiteral("xl/calcChain.xml")), 0u);
    EXPECT_FALSE(zip.bytes.at(QStringLiteral("xl/_rels/workbook.xml.rels")).contains("calcChain"));

    // Other sheets lose cached formula values except "<v/></c>".
    const QString sheet1 =
        QString::fromUtf8(zip.bytes.at(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(sheet1.contains(QLatin1String("<f>SUM(B1:B2)</f></c>")));
    EXPECT_TRUE(sheet1.contains(QLatin1String("<f>B1*2</f><v/></c>")));
    EXPECT_TRUE(sheet1.contains(QLatin1String("<c r=\"B1\"><v>1</v></c>")));

    // Sheet 2: the template's rows are gone, its columns and merges stay.
    const QString sheet2 =
        QString::fromUtf8(zip.bytes.at(QStringLiteral("xl/worksheets/sheet2.xml")));
    EXPECT_FALSE(sheet2.contains(QLatin1String("<v>99</v>")));
    // The dimension follows the cells written: three columns by three rows.
    EXPECT_TRUE(sheet2.contains(QLatin1String("<dimension ref=\"A1:C3\"/>")));
    EXPECT_TRUE(sheet2.contains(QLatin1String("<col min=\"1\" max=\"1\" width=\"20\"")));
    EXPECT_TRUE(sheet2.contains(QLatin1String("<mergeCell ref=\"D1:E1\"/>")));
    // Equal values reuse the template's strings (品名 0, A&B 1); new ones follow.
    EXPECT_TRUE(sheet2.contains(QLatin1String("<c r=\"A1\" t=\"s\"><v>0</v></c>")));
    // The template's table already holds items 0 to 2, so new texts are numbered from 3 in the
    // order the cells are met: 数量 is 3, <x> is 4 and 0012 is 5. A3 further down gives 3 again for
    // the second 数量.
    EXPECT_TRUE(sheet2.contains(QLatin1String("<c r=\"B1\" t=\"s\"><v>3</v></c>")));
    EXPECT_TRUE(sheet2.contains(QLatin1String("<c r=\"C1\"><v>1200</v></c>")));
    EXPECT_TRUE(sheet2.contains(QLatin1String("<c r=\"A2\" t=\"s\"><v>1</v></c>")));
    EXPECT_TRUE(sheet2.contains(QLatin1String("<c r=\"B2\" t=\"s\"><v>4</v></c>")));
    EXPECT_TRUE(sheet2.contains(QLatin1String("<c r=\"A3\" t=\"s\"><v>3</v></c>")));
    // The empty value in the third line leaves no cell behind, not even a blank one.
    EXPECT_FALSE(sheet2.contains(QLatin1String("r=\"B3\"")));

    const QString sst = QString::fromUtf8(zip.bytes.at(QStringLiteral("xl/sharedStrings.xml")));
    // count: the template's 5 and 6 string cells; unique: 3 and 数量, <x>, 0012.
    EXPECT_TRUE(sst.contains(QLatin1String("count=\"11\" uniqueCount=\"6\">")))
        << sst.toStdString();
    // The rich-text item keeps its run markup and its place after A&B; flattening or moving it
    // would break cells that refer to it by number.
    EXPECT_TRUE(sst.contains(QStringLiteral("<si><t xml:space=\"preserve\">A&amp;B</t></si>"
                                            "<si><r><t>太字</t></r></si>")));
    EXPECT_TRUE(sst.contains(QLatin1String("&lt;x&gt;")));
    EXPECT_EQ(sst.count(QLatin1String("<si>")), 6);
}

// The data sheet's own cells stay where no data value lands, inline strings
// as the template wrote them: a heading beside the data, and a total row
// below it. A cell the data reach is replaced.
TEST_F(TemplateOutput, TheDataSheetsOwnCellsStayBesideTheData)
{
    // Row 1 has a cell the data will replace (A1) and one beside them (D1); row 5 lies below the
    // three data rows. Its last cell has no r attribute, so its place follows from the cell before
    // it: after B5 comes C5.
    const QString rows = QStringLiteral(
        "<row r=\"1\" spans=\"1:4\" ht=\"20\" customHeight=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>旧</t></is></c>"
        "<c r=\"D1\" s=\"2\" t=\"inlineStr\"><is><t>見出し</t></is></c></row>"
        "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>合計 &amp; 計</t></is></c>"
        "<c r=\"B5\"><f>SUM(B1:B3)</f></c><c t=\"s\"><v>1</v></c></row>");
    const QString out = m_dir.filePath(QStringLiteral("out.xlsx"));
    ASSERT_EQ(run(writeTemplate(QStringLiteral("t.xltx"), false, rows), 2, kThreeLines, out), 1)
        << m_messages.join(u'\n').toStdString();
    const xlstesting::ZipContents zip = saved();
    ASSERT_TRUE(zip.error.isEmpty()) << zip.error.toStdString();
    const QByteArray &bytes = zip.bytes.at(QStringLiteral("xl/worksheets/sheet2.xml"));
    EXPECT_TRUE(xlstesting::xmlError(bytes).isEmpty()) << bytes.toStdString();
    const QString sheet2 = QString::fromUtf8(bytes);
    // The row keeps its height, but the spans attribute is gone. A1 now points to the shared
    // string, while D1 keeps its style and inline text.
    EXPECT_TRUE(sheet2.contains(QStringLiteral(
        "<sheetData><row r=\"1\" ht=\"20\" customHeight=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
        "<c r=\"B1\" t=\"s\"><v>3</v></c><c r=\"C1\"><v>1200</v></c>"
        "<c r=\"D1\" s=\"2\" t=\"inlineStr\"><is><t>見出し</t></is></c></row>")))
        << sheet2.toStdString();
    EXPECT_FALSE(sheet2.contains(QStringLiteral("旧")));
    // The cell that had no reference is now written with r="C5".
    EXPECT_TRUE(sheet2.contains(QStringLiteral(
        "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>合計 &amp; 計</t></is></c>"
        "<c r=\"B5\"><f>SUM(B1:B3)</f></c><c r=\"C5\" t=\"s\"><v>1</v></c></row></sheetData>")))
        << sheet2.toStdString();
    // Covers the data (A1:C3) together with the kept cells: D1 widens it to column D and row 5
    // extends it downwards.
    EXPECT_TRUE(sheet2.contains(QLatin1String("<dimension ref=\"A1:D5\"/>")));
    // Kept and new cells must be merged in column order within each row, and rows in ascending
    // order. B3 is absent because its value was empty.
    EXPECT_EQ(xlstesting::attributes(bytes, "c", "r"),
              QStringList({"A1", "B1", "C1", "D1", "A2", "B2", "C2", "A3", "C3", "A5", "B5", "C5"}));
}

// The name "m.v1.xltm" has two dots, so the kind has to come from the part after the last one.
TEST_F(TemplateOutput, XltmGivesXlsmWithItsMacrosAndNewStrings)
{
    // A chosen .xlsx name keeps the template's kind.
    ASSERT_EQ(run(writeTemplate(QStringLiteral("m.v1.xltm"), true), 2, kThreeLines,
                  m_dir.filePath(QStringLiteral("out.xlsx"))), 1)
        << m_messages.join(u'\n').toStdString();
    EXPECT_EQ(m_device->GetFileName(), m_dir.filePath(QStringLiteral("out.xlsm")));
    const xlstesting::ZipContents zip = saved();
    ASSERT_TRUE(zip.error.isEmpty()) << zip.error.toStdString();
    // The length is given explicitly: four bytes and the five letters of "macro". The macro part
    // must come through byte for byte.
    EXPECT_EQ(zip.bytes.at(QStringLiteral("xl/vbaProject.bin")),
              QByteArray("\xD0\xCF\x11\xE0macro", 9));
    const QString types = QString::fromUtf8(zip.bytes.at(QStringLiteral("[Content_Types].xml")));
    EXPECT_TRUE(types.contains(QLatin1String("vnd.ms-excel.sheet.macroEnabled.main+xml")));
    EXPECT_FALSE(types.contains(QLatin1String("template.macroEnabled")));
    // This template has no shared-string part, so a new one needs its content type declared as
    // well. The next check makes sure the list still ends with its closing tag after the
    // insertion.
    EXPECT_TRUE(types.contains(QLatin1String("<Override PartName=\"/xl/sharedStrings.xml\"")));
    EXPECT_TRUE(types.endsWith(QLatin1String("</Types>")));
    // Without a shared-string part: a relationship with the next free id.
    EXPECT_TRUE(zip.bytes.at(QStringLiteral("xl/_rels/workbook.xml.rels"))
                    .contains("<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/"
                              "officeDocument/2006/relationships/sharedStrings\" Target="
                              "\"sharedStrings.xml\"/></Relationships>"));
    const QString sst = QString::fromUtf8(zip.bytes.at(QStringLiteral("xl/sharedStrings.xml")));
    // All strings come from the data this time: 6 cells and 5 different texts, with 数量 counted
    // twice in the first number and once in the second.
    EXPECT_TRUE(sst.contains(QLatin1String("count=\"6\" uniqueCount=\"5\">")))
        << sst.toStdString();
    EXPECT_TRUE(sst.contains(QLatin1String("<t xml:space=\"preserve\">A&amp;B</t>")));
}

TEST_F(TemplateOutput, SheetListOfThreeSheets)
{
    // Listing the sheets needs neither rows nor a save, so the device is used directly with a
    // default info that has no callbacks.
    excel::ExcelDevice device(std::make_unique<excel::ModelWorkbook>());
    device.OpenWorkbook(EXCELDEVINFO{});
    ASSERT_EQ(device.OpenTemplate(writeTemplate(QStringLiteral("t.xltx"), false)), 1);
    EXPECT_EQ(device.GetTemplateSheetNames(), QStringLiteral("1 : 売上,2 : Data,3 : 集計"));
}

TEST_F(TemplateOutput, MissingSheetFailsBeforeSavingAndNamesIt)
{
    const QString out = m_dir.filePath(QStringLiteral("out.xlsx"));
    // The template has three sheets. The run still goes through every step and the failure shows
    // up as 0 from SaveTemplate(), distinct from the -1 run() gives when the template does not
    // open.
    EXPECT_EQ(run(writeTemplate(QStringLiteral("t.xlsx"), false), 7, kThreeLines, out), 0);
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_FALSE(m_messages.isEmpty());
    EXPECT_TRUE(m_messages.join(u' ').contains(QLatin1String("no sheet 7")))
        << m_messages.join(u' ').toStdString();
}

TEST_F(TemplateOutput, UnreadableTemplatesDoNotOpen)
{
    const QString bad = m_dir.filePath(QStringLiteral("bad.xltx"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(makeTemplate(false).left(300));
    // Closed by hand because f is still in scope when run() reads the file; otherwise the bytes
    // might not have been flushed.
    f.close();
    EXPECT_EQ(run(bad, 2, kThreeLines, m_dir.filePath(QStringLiteral("o.xlsx"))), -1);
    // Neither this file nor the next is ever created, so the run must end at OpenTemplate().
    EXPECT_EQ(run(m_dir.filePath(QStringLiteral("t.ods")), 2, {}, QString()), -1);
    EXPECT_EQ(run(m_dir.filePath(QStringLiteral("noextension")), 2, {}, QString()), -1);
    // The total over the three runs above, as m_messages is not cleared in between.
    EXPECT_EQ(m_messages.size(), 3);
}

// ---- the pieces -----------------------------------------------------------------------------

struct StripCase {
    const char *name;
    const char *in;
    const char *out;  // "" when nothing is removed
};

class StripFormula : public testing::TestWithParam<StripCase> {};

TEST_P(StripFormula, RemovesOnlyTheFormulasOwnValue)
{
    // An empty result signals "no change", so a caller must then keep its own input and not take
    // the result as the new text.
    EXPECT_EQ(XlsWorkbook::StripFormulaValues(QString::fromUtf8(GetParam().in)),
              QString::fromUtf8(GetParam().out));
}

// "NoValueNextCellKept" guards the cell boundary: a search for the next <v> that ran past </c>
// would delete the 4 of a plain cell. "TwoFormulas" checks that the scan resumes after a cut and
// that the text between and after the cells survives. In "UnclosedValue" there is no </v> to cut
// up to, so nothing is removed.
INSTANTIATE_TEST_SUITE_P(
    Texts, StripFormula,
    testing::Values(
        StripCase{"CachedValue", "<c><f>A1</f><v>3</v></c><c><v>4</v></c>",
                  "<c><f>A1</f></c><c><v>4</v></c>"},
        StripCase{"EmptyValueKept", "<c><f>A1</f><v/></c>", ""},
        StripCase{"NoValueNextCellKept", "<c><f>A1</f></c><c><v>4</v></c>", ""},
        StripCase{"TwoFormulas", "<c><f>1</f><v>1</v></c>x<c><f>2</f><v>2</v></c>y",
                  "<c><f>1</f></c>x<c><f>2</f></c>y"},
        StripCase{"NoFormula", "<c><v>1</v></c>", ""},
        StripCase{"UnclosedValue", "<c><f>1</f><v>1", ""}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

} // namespace
