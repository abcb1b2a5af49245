/*
 * Checks how CTextFile turns the bytes of a file or an HTTP reply into lines and lines back into
 * bytes, and how ResolveFormPath splits a form path into folder and name. Most reading tests write
 * exact bytes into a temporary folder, open them with an option number, read to the end and
 * compare lines, detected code, line end and warnings. Options 1, 2 and 3 name Shift-JIS, EUC-JP
 * and UTF-8, the same numbers m_nCode reports; 8 detects the code of data, 9 reads a form and 1008
 * reads data from a URL. Several tests place a byte exactly at a multiple of kBlockSize, because
 * characters and line ends may be cut there. Written text reaches its target only with a
 * successful Close.
 */
#include "tests/engine/model/textfile_testing.h"
#include "tests/support/local_http_server.h"
#include "tests/support/memorylimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace textfiletest;
using testsupport::LocalHttpServer;

namespace {

// The three UTF-8 bytes of the byte order mark U+FEFF.
const QByteArray kBom("\xEF\xBB\xBF");

struct ReadCase {
    // Becomes the suffix of the test name, so it may hold only letters, digits and underscores and
    // must be unique within the table.
    const char *name;
    QByteArray bytes;
    int option;
    // The expected lines include their line ends, because ReadLine hands the end out with the
    // text.
    QStringList lines;
    int code;
    // 1 stands for CR LF and 0 for LF. A file with a byte order mark reports 0 even when its lines
    // end in CR LF.
    int lineEnd;
};

// The table fixes where a line ends in each code. In a Shift-JIS file with CR LF ends, a bare LF
// belongs to the record, so the quoted field with a break stays in one line, and the CR LF itself
// comes out as "\n". UTF-8 and EUC-JP lines are cut at the LF and keep their CR. Pure ASCII fits
// all three codes, so the line end decides: with CR LF it is reported as 1, with LF as 3.
std::vector<ReadCase> readCases()
{
    return {
        {"sjis_crlf_with_lf_inside_a_quoted_field",
         sjis(QStringLiteral("番号,品名\r\n1,\"複数\n行\"\r\n2,最後\r\n")), 8,
         {QStringLiteral("番号,品名\n"), QStringLiteral("1,\"複数\n行\"\n"),
          QStringLiteral("2,最後\n")},
         1, 1},
        {"sjis_lf_only", sjis(QStringLiteral("番号,品名\n1,ａ\n")), 8,
         {QStringLiteral("番号,品名\n"), QStringLiteral("1,ａ\n")}, 1, 0},
        {"sjis_half_width_kana", sjis(QStringLiteral("ｶﾞｰﾄﾞ 1\r\n")), 8,
         {QStringLiteral("ｶﾞｰﾄﾞ 1\n")}, 1, 1},
        {"utf8_crlf_keeps_cr", utf8(QStringLiteral("品名\r\nりんご\r\n")), 8,
         {QStringLiteral("品名\r\n"), QStringLiteral("りんご\r\n")}, 3, 1},
        {"utf8_lf", utf8(QStringLiteral("品名\nりんご\n")), 8,
         {QStringLiteral("品名\n"), QStringLiteral("りんご\n")}, 3, 0},
        {"utf8_bom_is_skipped_and_line_end_stays_lf",
         kBom + utf8(QStringLiteral("品名\r\nりんご\r\n")), 8,
         {QStringLiteral("品名\r\n"), QStringLiteral("りんご\r\n")}, 3, 0},
        {"eucjp_that_also_decodes_as_sjis", euc(QStringLiteral("品名\nりんごとみかん\n")), 8,
         {QStringLiteral("品名\n"), QStringLiteral("りんごとみかん\n")}, 2, 0},
        {"eucjp_half_width_kana", euc(QStringLiteral("ｱｲｳ,あいう\n")), 8,
         {QStringLiteral("ｱｲｳ,あいう\n")}, 2, 0},
        {"ascii_crlf_is_shift_jis", QByteArray("a,b\r\nc,d\r\n"), 8,
         {QStringLiteral("a,b\n"), QStringLiteral("c,d\n")}, 1, 1},
        {"ascii_lf_is_utf8_and_last_line_has_no_end", QByteArray("a\nb"), 8,
         {QStringLiteral("a\n"), QStringLiteral("b")}, 3, 0},
        {"sjis_lone_cr_is_an_ordinary_byte", QByteArray("a\rb\r\nc"), 1,
         {QStringLiteral("a\rb\n"), QStringLiteral("c")}, 1, 1},
        {"sjis_cr_at_the_very_end_stays", QByteArray("a\r\nb\r"), 1,
         {QStringLiteral("a\n"), QStringLiteral("b\r")}, 1, 1},
        {"utf8_requested_skips_bom", kBom + QByteArray("x\n"), 3, {QStringLiteral("x\n")}, 3, 0},
        {"eucjp_requested_with_crlf", euc(QStringLiteral("あ\r\nい")), 2,
         {QStringLiteral("あ\r\n"), QStringLiteral("い")}, 2, 1},
        {"plain_form_file", sjis(QStringLiteral("@EditorVer=8\r\n@Form\r\n名前\n続き\r\n")), 9,
         {QStringLiteral("@EditorVer=8\n"), QStringLiteral("@Form\n"),
          QStringLiteral("名前\n続き\n")},
         1, 1},
        // A plain form saved with LF line ends (an editor on this platform) is still
        // read line by line, not as one record of quoted line breaks.
        {"plain_form_file_with_lf_only", sjis(QStringLiteral("@EditorVer\n8,0,0,0\n@Form\n")), 9,
         {QStringLiteral("@EditorVer\n"), QStringLiteral("8,0,0,0\n"), QStringLiteral("@Form\n")},
         1, 0},
    };
}

class TextFileRead : public testing::TestWithParam<ReadCase>
{
};

TEST_P(TextFileRead, LinesCodeAndLineEnd)
{
    const ReadCase &c = GetParam();
    QTemporaryDir dir;
    const ReadResult r = readAll(writeBytes(dir, QStringLiteral("in.csv"), c.bytes), c.option);
    // Stops here when the file did not open, since the values below describe a file that was read.
    ASSERT_TRUE(r.opened) << r.error.toStdString();
    EXPECT_FALSE(r.failed) << r.error.toStdString();
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.lineEnd, c.lineEnd);
    EXPECT_FALSE(r.packed);
}

// The generator names each test after its case, so a failure shows the case name and not an index.
INSTANTIATE_TEST_SUITE_P(Cases, TextFileRead, testing::ValuesIn(readCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Lines cut across blocks: every code and line-end form, with the text moved
// by 0 to 7 bytes so that block boundaries fall on every kind of byte.
struct BlockCase {
    const char *name;
    platform::TextCode code;
    int option;
    bool crLf;
};

class TextFileBlocks : public testing::TestWithParam<BlockCase>
{
};

// Each shift makes the first line one byte longer and so moves the rest of the text by one byte
// against the fixed block boundaries. Over the eight rounds the same boundary falls on different
// bytes of a character or between the CR and LF of a line end, and the lines must come out the
// same each time.
TEST_P(TextFileBlocks, LinesAcrossBlockBoundariesComeBackWhole)
{
    const BlockCase &c = GetParam();
    const bool halfWidthKana = true;
    const QStringList lines = mixedLines(4000, halfWidthKana);
    QTemporaryDir dir;
    for (int shift = 0; shift < 8; ++shift) {
        // The letter s takes one byte in all three codes, so a shift counted in characters is also
        // a shift in bytes.
        QString text = QString(shift, QLatin1Char('s'));
        QStringList expected;
        for (const QString &line : lines) {
            const QString withEnd = line + (c.crLf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
            text += withEnd;
            // Shift-JIS hands a CR LF line end out as "\n"; the others keep the CR.
            const bool shiftJis = c.code == platform::TextCode::ShiftJis;
            expected << (shiftJis && c.crLf ? line + QLatin1Char('\n') : withEnd);
        }
        // The added letters are part of the first line, so the expected first line gets them too.
        expected[0].prepend(QString(shift, QLatin1Char('s')));
        const QByteArray bytes = platform::encodeText(text, c.code);
        // Makes sure the text really spans more than three blocks, which gives at least three
        // boundaries to cross; with a larger kBlockSize the test would otherwise pass without
        // testing anything.
        ASSERT_GT(bytes.size(), 3 * CTextFile::kBlockSize);
        const ReadResult r = readAll(writeBytes(dir, QStringLiteral("big.txt"), bytes), c.option);
        ASSERT_TRUE(r.opened) << r.error.toStdString();
        ASSERT_FALSE(r.failed) << r.error.toStdString();
        // A wrong number of lines ends the test before the two long lists are compared.
        ASSERT_EQ(r.lines.size(), expected.size()) << "shift " << shift;
        EXPECT_EQ(r.lines, expected) << "shift " << shift;
    }
}

// Each code runs twice: once detected with option 8 and once given by its number, with CR LF in
// one of the runs and LF in the other.
INSTANTIATE_TEST_SUITE_P(
    Codes, TextFileBlocks,
    testing::Values(BlockCase{"sjis_crlf_detected", platform::TextCode::ShiftJis, 8, true},
                    BlockCase{"sjis_lf", platform::TextCode::ShiftJis, 1, false},
                    BlockCase{"eucjp_lf_detected", platform::TextCode::EucJp, 8, false},
                    BlockCase{"eucjp_crlf", platform::TextCode::EucJp, 2, true},
                    BlockCase{"utf8_crlf_detected", platform::TextCode::Utf8, 8, true},
                    BlockCase{"utf8_lf", platform::TextCode::Utf8, 3, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextFile, CrLfSplitByTheBlockEndIsOneLineEnd)
{
    QTemporaryDir dir;
    // The CR is the last byte of the first block, the LF the first of the second.
    const QByteArray bytes =
        "h\r\n" + QByteArray(CTextFile::kBlockSize - 4, 'x') + "\r\nnext\r\n";
    // Three bytes of "h\r\n" and kBlockSize - 4 letters make kBlockSize - 1 bytes, so the CR has
    // the index kBlockSize - 1. The check keeps the layout honest if the text above is edited.
    ASSERT_EQ(bytes[CTextFile::kBlockSize - 1], '\r');
    // Both ways in are tried: the code given as 1, and detection, which also arrives at 1 because
    // ASCII with CR LF counts as Shift-JIS.
    for (int option : {1, 8}) {
        const ReadResult r = readAll(writeBytes(dir, QStringLiteral("crlf.txt"), bytes), option);
        ASSERT_TRUE(r.opened);
        EXPECT_EQ(r.code, 1);
        ASSERT_EQ(r.lines.size(), 3) << option;
        // The pair is split over two blocks but must still come out as one "\n", with no CR left
        // at the end of the letters.
        EXPECT_EQ(r.lines[1], QString(CTextFile::kBlockSize - 4, QLatin1Char('x')) + "\n");
        EXPECT_EQ(r.lines[2], QStringLiteral("next\n"));
    }
}

TEST(TextFile, UnquotedLfAfterABlockEndingInCrIsStillALineBreakInsideTheRecord)
{
    QTemporaryDir dir;
    // A lone CR ends block one; the next block starts with "a\n": that LF does not
    // follow the CR, so in a CR LF file it stays inside the record.
    const QByteArray bytes = "h\r\n" + QByteArray(CTextFile::kBlockSize - 4, 'x') + "\ra\nb\r\n";
    // The same arithmetic as in the test above: 3 + (kBlockSize - 4) bytes stand before the CR.
    ASSERT_EQ(bytes[CTextFile::kBlockSize - 1], '\r');
    const ReadResult r = readAll(writeBytes(dir, QStringLiteral("cr.txt"), bytes), 1);
    ASSERT_EQ(r.lines.size(), 2);
    // The second record runs from the first x to the final CR LF. The lone CR and the bare LF stay
    // in it as they are, and only the closing pair becomes "\n".
    EXPECT_EQ(r.lines[1], QString(CTextFile::kBlockSize - 4, QLatin1Char('x')) + "\ra\nb\n");
}

TEST(TextFile, LongLinesAreReadWhole)
{
    QTemporaryDir dir;
    const QString longLine = QString(120000, QChar(0x8868));  // 360,000 bytes in UTF-8
    // The long line stands between two short ones, so the test also sees that reading goes on
    // correctly after it. The last line has no line end and must come back without one.
    const QByteArray bytes = utf8(QStringLiteral("先頭\n") + longLine + "\n末尾");
    const ReadResult r = readAll(writeBytes(dir, QStringLiteral("long.txt"), bytes), 8);
    ASSERT_TRUE(r.opened);
    ASSERT_EQ(r.lines.size(), 3);
    EXPECT_EQ(r.lines[1], longLine + "\n");
    EXPECT_EQ(r.lines[2], QStringLiteral("末尾"));
}

TEST(TextFile, Utf8CharacterCutByTheFirstBlockStillDetectsUtf8)
{
    QTemporaryDir dir;
    // The first block ends with the first of the three bytes of あ. Detection that took this cut
    // for a damaged character would not settle on UTF-8.
    const QByteArray bytes =
        QByteArray(CTextFile::kBlockSize - 1, 'a') + utf8(QStringLiteral("あ\nい\n"));
    const ReadResult r = readAll(writeBytes(dir, QStringLiteral("cut.txt"), bytes), 8);
    ASSERT_TRUE(r.opened) << r.error.toStdString();
    EXPECT_EQ(r.code, 3);
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_TRUE(r.lines[0].endsWith(QStringLiteral("aあ\n")));
}

// The cases sit in pairs on both sides of a limit. E0 9F 80 would give U+07C0, which fits in two
// bytes and is therefore over-long, while E0 A0 80 gives U+0800, the first character that needs
// three. In the same way F4 8F BF BF is U+10FFFF, the last character, and F4 90 80 80 lies one
// past it.
TEST(TextFile, Utf8ValidityFollowsTheWellFormedTable)
{
    struct Case {
        QByteArray bytes;
        bool wellFormed;
    };
    const Case cases[] = {
        {"plain ascii", true},
        {"\xC2\x80", true},
        {"\xC1\xBF", false},          // over-long
        {"\xE0\x9F\x80", false},      // over-long three bytes
        {"\xE0\xA0\x80", true},
        {"\xED\x9F\xBF", true},
        {"\xED\xA0\x80", false},      // surrogate
        {"\xEF\xBF\xBF", true},
        {"\xF0\x8F\xBF\xBF", false},  // over-long four bytes
        {"\xF0\x90\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\x80", false},
        {"\xE3\x81", false},          // cut at the end of the whole text
    };
    for (const Case &c : cases)
        EXPECT_EQ(CTextFile::IsUtf8Text(c.bytes), c.wellFormed) << c.bytes.toHex().constData();
    // Cut by the end of a block, a correct start of a character is accepted.
    EXPECT_TRUE(CTextFile::IsUtf8Text(QByteArray("\xE3\x81"), true));
    // Passing true forgives a missing end, not a wrong byte: 0x41 can never continue a character
    // that E3 has begun.
    EXPECT_FALSE(CTextFile::IsUtf8Text(QByteArray("\xE3\x41"), true));
}

// Whatever the reason, a failed Open must leave the same state behind: an error with a text, a
// closed file, and a ReadLine that returns false.
TEST(TextFile, BadFilesFailToOpenWithAReason)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    struct Case {
        const char *name;
        QString path;
        int option;
    };
    // The cases cover files without content, paths that cannot be opened and options that do not
    // suit the input. Short ASCII text like "hello" would open as data under option 8; under
    // option 9 it is refused because it is no form.
    const Case cases[] = {
        {"empty file", writeBytes(dir, QStringLiteral("empty.csv"), QByteArray()), 8},
        {"empty file, code given", writeBytes(dir, QStringLiteral("empty1.csv"), QByteArray()), 1},
        {"a folder", dir.filePath(QStringLiteral("folder")), 8},
        {"missing file", dir.filePath(QStringLiteral("none.csv")), 8},
        {"drive letter", QStringLiteral("C:\\data\\a.csv"), 8},
        {"no path", QString(), 8},
        {"form neither plain nor packed", writeBytes(dir, QStringLiteral("f.qvf"), "hello\n"), 9},
        {"URL option on a file path", dir.filePath(QStringLiteral("none.csv")), 1008},
    };
    for (const Case &c : cases) {
        CTextFile f;
        EXPECT_FALSE(f.Open(c.path, "r", c.option)) << c.name;
        EXPECT_TRUE(f.hasError()) << c.name;
        EXPECT_FALSE(f.lastError().isEmpty()) << c.name;
        EXPECT_FALSE(f.isOpen()) << c.name;
        QString line;
        // A caller that overlooks the failed Open must get no line here, so that its reading loop
        // ends at once.
        EXPECT_FALSE(f.ReadLine(line)) << c.name;
    }
}

namespace {

// Puts the warnings one below the other for the failure messages of the tests.
QString joinedWarnings(const CTextFile &f)
{
    return f.warnings().join(u'\n');
}

} // namespace

// Data text reads on past bytes that are not its code: each is replaced (a
// U+FFFD in Shift-JIS and UTF-8, one half-width space per EUC-JP code outside
// the JIS rows) and told with its line number; the lines after it are read.
TEST(TextFile, InvalidBytesInDataAreReplacedAndToldByLine)
{
    struct Row {
        const char *what;
        QByteArray bytes;
        int option;
        QStringList lines;
        // Only the beginning is compared; the path of the file follows it.
        const char *warned;  // the line the warning names
    };
    const Row rows[] = {
        {"Shift-JIS, bad trail byte", sjis(QStringLiteral("一\r\n二\r\n")) + "\x82\x20\r\n"
             + sjis(QStringLiteral("四\r\n")), 1,
         {QStringLiteral("一\n"), QStringLiteral("二\n"), QStringLiteral("\uFFFD \n"),
          QStringLiteral("四\n")},
         "Line 3 of "},
        {"EUC-JP, codes outside the JIS rows", euc(QStringLiteral("あ")) + "\xA9\xA1"
             + euc(QStringLiteral("い")) + "\xA2\xAF\n" + euc(QStringLiteral("う\n")), 2,
         {QStringLiteral("あ い \n"), QStringLiteral("う\n")}, "Line 1 of "},
        {"UTF-8, a stray byte", utf8(QStringLiteral("a\nb")) + "\xFF" + utf8(QStringLiteral("c\nd\n")), 3,
         {QStringLiteral("a\n"), QStringLiteral("b\uFFFDc\n"), QStringLiteral("d\n")},
         "Line 2 of "},
    };
    QTemporaryDir dir;
    for (const Row &row : rows) {
        CTextFile f;
        ASSERT_TRUE(f.Open(writeBytes(dir, QStringLiteral("bad.csv"), row.bytes), "r", row.option))
            << row.what;
        QStringList lines;
        QString line;
        while (f.ReadLine(line))
            lines << line;
        EXPECT_FALSE(f.hasError()) << row.what << ": " << f.lastError().toStdString();
        EXPECT_EQ(lines, row.lines) << row.what;
        ASSERT_EQ(f.warnings().size(), 1) << row.what << ": " << joinedWarnings(f).toStdString();
        EXPECT_TRUE(f.warnings()[0].startsWith(QLatin1String(row.warned)))
            << row.what << ": " << joinedWarnings(f).toStdString();
    }
}

// A data file that no code reads whole is not refused: a CR LF file is read
// as Shift-JIS, any other as EUC-JP, with the fallback told.
TEST(TextFile, DataOfNoKnownCodeFallsBackAsTheDetectionSays)
{
    QTemporaryDir dir;
    // The literal is split after FE because a hex escape takes in all hex digits that follow, and
    // a, b and c are hex digits.
    const QByteArray bytes = QByteArray("\xFF\xFE" "abc\n") + euc(QStringLiteral("名前\n"));
    CTextFile f;
    ASSERT_TRUE(f.Open(writeBytes(dir, QStringLiteral("bin.csv"), bytes), "r", 8))
        << f.lastError().toStdString();
    EXPECT_EQ(f.m_nCode, 2);
    QStringList lines;
    QString line;
    while (f.ReadLine(line))
        lines << line;
    // FF FE is taken as one two-byte code and gives a single space in front of abc; the line after
    // it decodes normally.
    EXPECT_EQ(lines, QStringList({QStringLiteral(" abc\n"), QStringLiteral("名前\n")}));
    // The fallback itself is told first, and the damaged line adds a warning of its own.
    ASSERT_GE(f.warnings().size(), 2) << joinedWarnings(f).toStdString();
    EXPECT_TRUE(f.warnings()[0].contains(QStringLiteral("read as EUC-JP")))
        << joinedWarnings(f).toStdString();

    // The same kind of damage with CR LF ends goes to Shift-JIS instead. There each FF is replaced
    // by itself, which gives two replacement characters.
    const QByteArray crlf = QByteArray("\xFF\xFF" "abc\r\n") + sjis(QStringLiteral("名前\r\n"));
    const ReadResult r = readAll(writeBytes(dir, QStringLiteral("crlf.csv"), crlf), 8);
    ASSERT_TRUE(r.opened) << r.error.toStdString();
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.lines, QStringList({QStringLiteral("\uFFFD\uFFFDabc\n"), QStringLiteral("名前\n")}));
}

// A UTF-8 data file with a few damaged bytes is UTF-8 text: its Japanese
// values read as written, the damaged bytes are replaced, and one warning
// names the lines that held them.
TEST(TextFile, NearlyValidUtf8DataIsReadAsUtf8WithItsBadLinesNamed)
{
    // Nearly all of the bytes above 0x7F in these lines form valid Japanese characters, so one or
    // two stray bytes are not enough to speak against UTF-8.
    const QStringList values = {
        QStringLiteral("請求書番号,得意先名,金額"), QStringLiteral("1001,株式会社さくら,12000"),
        QStringLiteral("1002,有限会社みどり,3400"), QStringLiteral("1003,山田商店,560"),
        QStringLiteral("1004,東京支店,7800"),       QStringLiteral("1005,大阪支店,9100"),
    };
    struct Row {
        const char *what;
        QByteArray lineEnd;
        std::vector<std::pair<int, QByteArray>> damage;  // after line n (1-based): bytes
        const char *warning;
    } rows[] = {
        {"CR LF, lines 3 and 5", "\r\n", {{3, "\x82"}, {5, "\xFF"}},
         " is read as UTF-8; bytes that are not UTF-8 were replaced on lines 3, 5"},
        {"LF, line 2", "\n", {{2, "\xFF"}},
         " is read as UTF-8; bytes that are not UTF-8 were replaced on line 2"},
    };
    QTemporaryDir dir;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        QByteArray bytes;
        QStringList expected;
        for (int i = 0; i < values.size(); ++i) {
            bytes += utf8(values[i]);
            QString line = values[i];
            for (const auto &[after, damage] : row.damage) {
                if (after == i + 1) {
                    // The damage goes between the text and its line end. Each added piece is a
                    // single byte that cannot start a character, 82 being a continuation byte and
                    // FF no UTF-8 byte at all, so the expected line grows by one U+FFFD.
                    bytes += damage;
                    line += QChar(0xFFFD);
                }
            }
            bytes += row.lineEnd;
            // A UTF-8 line keeps its own line end.
            expected << line + QString::fromLatin1(row.lineEnd);
        }
        const QString path = writeBytes(dir, QStringLiteral("utf8.csv"), bytes);
        CTextFile f;
        ASSERT_TRUE(f.Open(path, "r", CTextFile::kCodeAutoData)) << f.lastError().toStdString();
        EXPECT_EQ(f.m_nCode, CTextFile::kCodeUtf8);
        QStringList lines;
        QString line;
        while (f.ReadLine(line))
            lines << line;
        EXPECT_FALSE(f.hasError()) << f.lastError().toStdString();
        EXPECT_EQ(lines, expected);
        // The whole list is compared, so there must be one warning for the file, with its line
        // numbers joined, and no further warning per line. The word changes from "lines" to "line"
        // when a single line was damaged.
        EXPECT_EQ(f.warnings(), QStringList{path + QLatin1String(row.warning)})
            << joinedWarnings(f).toStdString();
    }
}

// A short UTF-8 file of short values with two damaged characters has too few
// characters to outweigh its stray bytes; it is still UTF-8, not EUC-JP.
TEST(TextFile, ShortUtf8DataWithDamagedCharactersIsReadAsUtf8)
{
    const QStringList values = {
        QStringLiteral("コード,名前"), QStringLiteral("1,東京"), QStringLiteral("2,大阪"),
        QStringLiteral("3,名古屋"),    QStringLiteral("4,福岡"), QStringLiteral("5,札幌"),
        QStringLiteral("6,仙台"),
    };
    QByteArray bytes;
    for (int i = 0; i < values.size(); ++i) {
        QByteArray line = utf8(values[i]);
        if (i == 2 || i == 4)
            line.remove(line.size() - 1, 1);  // the last character loses its last byte
        bytes += line + "\n";
    }
    // The text has to stay short for the test to mean anything; as written it comes to 72 bytes.
    ASSERT_LT(bytes.size(), 110);
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("short.csv"), bytes);
    CTextFile f;
    ASSERT_TRUE(f.Open(path, "r", CTextFile::kCodeAutoData)) << f.lastError().toStdString();
    EXPECT_EQ(f.m_nCode, CTextFile::kCodeUtf8);
    QStringList lines;
    QString line;
    while (f.ReadLine(line))
        lines << line;
    ASSERT_EQ(lines.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        if (i == 2 || i == 4) {
            // The damaged character is the last one, so the text before it must be intact. How
            // many replacement characters follow is left open; one at least must be there.
            EXPECT_TRUE(lines[i].startsWith(values[i].chopped(1))) << lines[i].toStdString();
            EXPECT_TRUE(lines[i].contains(QChar(0xFFFD))) << lines[i].toStdString();
        } else {
            EXPECT_EQ(lines[i], values[i] + u'\n');
        }
    }
    EXPECT_EQ(f.warnings(),
              QStringList{path + QLatin1String(" is read as UTF-8; bytes that are not UTF-8 "
                                               "were replaced on lines 3, 5")})
        << joinedWarnings(f).toStdString();

    // The same short file damaged alike in the other codes keeps its code.
    struct Other {
        const char *what;
        QByteArray (*encode)(const QString &);
        QByteArray lineEnd;
        int code;
    } others[] = {{"EUC-JP", euc, "\n", 2}, {"Shift-JIS", sjis, "\r\n", 1}};
    for (const Other &other : others) {
        SCOPED_TRACE(other.what);
        QByteArray text;
        for (int i = 0; i < values.size(); ++i) {
            QByteArray line = other.encode(values[i]);
            // The character loses its second byte, so its first byte stands directly before the
            // line end.
            if (i == 2 || i == 4)
                line.remove(line.size() - 1, 1);
            text += line + other.lineEnd;
        }
        const ReadResult r = readAll(writeBytes(dir, QStringLiteral("other.csv"), text),
                                     CTextFile::kCodeAutoData);
        ASSERT_TRUE(r.opened) << r.error.toStdString();
        EXPECT_EQ(r.code, other.code);
        // Compares an undamaged line, trimmed because the line end differs between the two codes.
        // value() returns an empty string when there are too few lines, so a short result fails
        // the test without reading past the list.
        EXPECT_EQ(r.lines.value(1).trimmed(), values[1]);
    }
}

// The test for damaged UTF-8 gives up on a block once the bytes above 0x7F
// left cannot outweigh its stray bytes: at the edge of either rule (a
// character for every eight strays; nine in ten bytes above 0x7F in kana or
// kanji) the strays come first, the characters after them among ASCII.
TEST(TextFile, DamagedUtf8IsToldAtTheEdgeOfItsRules)
{
    // Builds the strays first, then 200 ASCII letters, then the characters with 11 ASCII bytes
    // after each. The ASCII bytes do not count in either rule; they only keep the bytes above 0x7F
    // apart.
    const auto block = [](int strays, const QByteArray &character, int characters) {
        QByteArray bytes = QByteArray(strays, '\xFF') + QByteArray(200, 'a');
        for (int i = 0; i < characters; ++i)
            bytes += character + "0123456789,";
        return bytes;
    };
    const QByteArray accent("\xC3\xA9");    // two bytes
    const QByteArray hiragana("\xE3\x81\x82");  // three bytes
    // Four strays need 4 * 8 = 32 characters, so 32 just pass and 31 just fail. The accented
    // letter is neither kana nor kanji, so the second rule cannot help it.
    EXPECT_TRUE(CTextFile::IsMostlyUtf8Text(block(4, accent, 32)));
    EXPECT_FALSE(CTextFile::IsMostlyUtf8Text(block(4, accent, 31)));
    // Six characters are far fewer than the 16 that two strays need under the first rule, so the
    // second one decides: 18 of 20 bytes above 0x7F are kana, exactly nine in ten. With five
    // characters it is 15 of 17, about 88 percent, which is too few.
    EXPECT_TRUE(CTextFile::IsMostlyUtf8Text(block(2, hiragana, 6)));
    EXPECT_FALSE(CTextFile::IsMostlyUtf8Text(block(2, hiragana, 5)));
    // Past the first few thousand bytes above 0x7F, counted in wide words.
    EXPECT_TRUE(CTextFile::IsMostlyUtf8Text(block(300, accent, 2400)));
    EXPECT_FALSE(CTextFile::IsMostlyUtf8Text(block(300, accent, 2399)));
}

TEST(TextFile, InvalidBytesAfterTheDetectedBlockAreReplaced)
{
    QTemporaryDir dir;
    QByteArray bytes;
    int lines = 0;
    // Two full blocks of correct text come first, so the code is already settled as Shift-JIS when
    // the damaged bytes turn up. The lines are counted because their number depends on kBlockSize.
    while (bytes.size() < 2 * CTextFile::kBlockSize) {
        bytes += sjis(QStringLiteral("請求書,金額\r\n"));
        ++lines;
    }
    bytes += "\xFF\xFF\r\nend\r\n";
    CTextFile f;
    ASSERT_TRUE(f.Open(writeBytes(dir, QStringLiteral("late.csv"), bytes), "r", 8));
    EXPECT_EQ(f.m_nCode, 1);
    QString line, last;
    while (f.ReadLine(line))
        last = line;
    // Damage found late is no error for data: the reading must go on to the last line.
    EXPECT_FALSE(f.hasError());
    EXPECT_EQ(last, QStringLiteral("end\n"));
    ASSERT_EQ(f.warnings().size(), 1);
    // The damaged line follows the counted ones, hence lines + 1; the numbering has to run on
    // correctly across blocks.
    EXPECT_TRUE(f.warnings()[0].startsWith(QStringLiteral("Line %1 of ").arg(lines + 1)))
        << f.warnings()[0].toStdString();
}

TEST(TextFile, WarningsStopAtTheirLimitAndCountTheRest)
{
    QTemporaryDir dir;
    QByteArray bytes;
    for (int i = 0; i < 30; ++i)
        bytes += "\xFF" "x\r\n";
    // Shows first that all 30 damaged lines are still read; the limit concerns the warnings alone.
    // The same file is then opened again to look at its warnings.
    const ReadResult r = readAll(writeBytes(dir, QStringLiteral("many.csv"), bytes), 1);
    ASSERT_EQ(r.lines.size(), 30);
    CTextFile f;
    ASSERT_TRUE(f.Open(dir.filePath(QStringLiteral("many.csv")), "r", 1));
    QString line;
    while (f.ReadLine(line)) {
    }
    ASSERT_EQ(f.warnings().size(), CTextFile::kMaxWarnings);
    EXPECT_TRUE(f.warnings()[18].startsWith(QStringLiteral("Line 19 of ")));
    EXPECT_TRUE(f.warnings().last().startsWith(QStringLiteral("11 more lines of ")))
        << f.warnings().last().toStdString();
}

// A plain form is Shift-JIS text read whole: a line that is not (bytes that
// do not decode, or text of another code that happens to decode as
// Shift-JIS) ends the reading with its line number and the code expected.
TEST(TextFile, PlainFormsAreShiftJisOrFailAtTheLine)
{
    const QByteArray head = "@EditorVer\r\n8,0,0,0\r\n\r\n@Static\r\n";
    struct Row {
        const char *what;
        QByteArray body;
        const char *problem;  // empty: read whole
    };
    // The half-width katakana row guards against the opposite mistake: its bytes, such as C3 BD
    // for ﾃｽ, also form a valid EUC-JP character, yet the line is proper Shift-JIS and must not be
    // refused.
    const Row rows[] = {
        {"Shift-JIS text", sjis(QStringLiteral("\"御見積書 ﾃｽﾄ ｱｲ ＭＳ 明朝\",0,0\r\n")), ""},
        {"half-width katakana pairs", sjis(QStringLiteral("\"ﾃｽﾃｽ\",0,0\r\n")), ""},
        {"an undecodable byte", QByteArray("\"\x82\x20\",0,0\r\n"),
         "Line 5 of %1 is not Shift-JIS text: plain form files are Shift-JIS text"},
        {"EUC-JP text", euc(QStringLiteral("\"ごあいさつ\",0,0\r\n")),
         "Line 5 of %1 is EUC-JP text: plain form files are Shift-JIS text"},
        {"UTF-8 text", utf8(QStringLiteral("\"日本\",0,0\r\n")),
         "Line 5 of %1 is UTF-8 text: plain form files are Shift-JIS text"},
    };
    QTemporaryDir dir;
    for (const Row &row : rows) {
        const QString path = writeBytes(dir, QStringLiteral("form.qvf"),
                                        head + row.body + "\r\n@Line\r\n0,0,1,1\r\n");
        CTextFile f;
        ASSERT_TRUE(f.Open(path, "r", 9)) << row.what;
        QString line;
        int read = 0;
        while (f.ReadLine(line))
            ++read;
        if (QByteArray(row.problem).isEmpty()) {
            EXPECT_FALSE(f.hasError()) << row.what << ": " << f.lastError().toStdString();
            // Four lines of head, the body, an empty line and the two lines of the line object
            // make eight.
            EXPECT_EQ(read, 8) << row.what;
        } else {
            EXPECT_TRUE(f.hasError()) << row.what;
            // The four lines before the bad one are handed out normally; the error comes with the
            // fifth call, which returns false.
            EXPECT_EQ(read, 4) << row.what;
            EXPECT_EQ(f.lastError(), QString::fromUtf8(row.problem).arg(path)) << row.what;
        }
    }
    // A byte order mark says UTF-8 from the first line on.
    CTextFile bom;
    const QString path = writeBytes(dir, QStringLiteral("bom.qvf"), "\xEF\xBB\xBF" + head);
    // Here Open itself refuses the file, whereas the rows above open and fail only when the bad
    // line is reached.
    EXPECT_FALSE(bom.Open(path, "r", 9));
    EXPECT_TRUE(bom.lastError().startsWith(QStringLiteral("Line 1 of %1 is UTF-8 text").arg(path)))
        << bom.lastError().toStdString();
}

TEST(TextFile, UnknownCodeOpensButCannotBeRead)
{
    QTemporaryDir dir;
    CTextFile f;
    // Option 5 names no code, but Open does not object to it. The error appears with the first
    // ReadLine, so a successful Open alone does not prove that the option is valid.
    ASSERT_TRUE(f.Open(writeBytes(dir, QStringLiteral("a.txt"), "abc\n"), "r", 5));
    QString line;
    EXPECT_FALSE(f.ReadLine(line));
    EXPECT_EQ(f.lastError(), QStringLiteral("コードタイプの設定がありません。"));
}

TEST(TextFile, FileNamesAreFoundIgnoringCaseAndWithBackslashes)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("TestData"));
    writeBytes(dir, QStringLiteral("TestData/Data.CSV"), "a\n");
    // The folder and the file differ from the names on disk in case, and a backslash separates
    // them, as in a path written on Windows. On a file system that respects case, the reader has
    // to look up the real names itself.
    QString windowsStyle = dir.filePath(QStringLiteral("testdata\\data.csv"));
    const ReadResult r = readAll(windowsStyle, 8);
    ASSERT_TRUE(r.opened) << r.error.toStdString();
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("a\n")});
}

TEST(TextFile, ReadOnlyFileIsReported)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("ro.csv"), "a\n");
    CTextFile f;
    ASSERT_TRUE(f.Open(path, "r", 8));
    EXPECT_FALSE(f.m_bReadOnly);
    // The flag describes the file as it was at Open, so the file is closed and opened again after
    // its permissions change.
    f.Close();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(f.Open(path, "r", 8));
    EXPECT_TRUE(f.m_bReadOnly);
}

struct WriteCase {
    const char *name;
    int code;
    // The value of m_nLineEnd before Open: -1 leaves the choice to the code, which means CR LF for
    // Shift-JIS and LF for EUC-JP and UTF-8; 0 asks for LF and 1 for CR LF.
    int lineEndBefore;
    QString text;
    QByteArray expected;
};

class TextFileWrite : public testing::TestWithParam<WriteCase>
{
};

TEST_P(TextFileWrite, LineEndsAndCodes)
{
    const WriteCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    CTextFile f;
    // The line end is set before Open, so that it is already known when the file is opened and
    // written.
    f.m_nLineEnd = c.lineEndBefore;
    ASSERT_TRUE(f.Open(path, "w", c.code));
    EXPECT_TRUE(f.WriteLine(c.text));
    EXPECT_TRUE(f.WriteLine(QString()));  // writes nothing
    // The file is compared only after Close, because the target does not have the new text before
    // that.
    ASSERT_TRUE(f.Close()) << f.lastError().toStdString();
    EXPECT_EQ(fileBytes(path), c.expected);
}

// Each "\n" in the text is turned into the chosen line end, also in the middle of one WriteLine
// call. A "\r\n" that is already there stays one line end, so text can be passed on whether or not
// its CR was kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileWrite,
    testing::Values(
        WriteCase{"fresh_sjis_writes_crlf", 1, -1, QStringLiteral("あ\nb\n"),
                  sjis(QStringLiteral("あ\r\nb\r\n"))},
        WriteCase{"fresh_eucjp_writes_lf", 2, -1, QStringLiteral("あ\nb\n"),
                  euc(QStringLiteral("あ\nb\n"))},
        WriteCase{"fresh_utf8_writes_lf_without_bom", 3, -1, QStringLiteral("あ\nb\n"),
                  utf8(QStringLiteral("あ\nb\n"))},
        WriteCase{"utf8_with_crlf_asked", 3, 1, QStringLiteral("あ\nb"),
                  utf8(QStringLiteral("あ\r\nb"))},
        WriteCase{"sjis_with_lf_asked", 1, 0, QStringLiteral("あ\nb\n"),
                  sjis(QStringLiteral("あ\nb\n"))},
        WriteCase{"crlf_already_there_is_not_doubled", 1, -1, QStringLiteral("a\r\nb\n"),
                  QByteArray("a\r\nb\r\n")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextFile, WrittenFileReadsBackInTheSameForm)
{
    QTemporaryDir dir;
    const QString in = writeBytes(dir, QStringLiteral("in.csv"),
                                  sjis(QStringLiteral("品名,数量\r\n\"二\n行\",3\r\n")));
    CTextFile reader;
    // The third argument lets the test keep the reader, whose code and line end are needed for the
    // writer below.
    const ReadResult r = readAll(in, 8, &reader);
    ASSERT_TRUE(r.opened);
    // The way the CSV editor writes a file back: the code and line end it read.
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    CTextFile writer;
    writer.m_nLineEnd = reader.m_nLineEnd;
    ASSERT_TRUE(writer.Open(out, "w", reader.m_nCode));
    for (const QString &line : r.lines)
        ASSERT_TRUE(writer.WriteLine(line));
    ASSERT_TRUE(writer.Close());
    // The line break inside the quoted field was an LF and becomes CR LF:
    // every "\n" handed to the writer is a line end to it.
    EXPECT_EQ(fileBytes(out), sjis(QStringLiteral("品名,数量\r\n\"二\r\n行\",3\r\n")));
}

TEST(TextFile, WriterReplacesTheOldFileOnlyWhenClosed)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("keep.csv"), "old\r\n");
    {
        CTextFile f;
        ASSERT_TRUE(f.Open(path, "w", 1));
        ASSERT_TRUE(f.WriteLine(QStringLiteral("new\n")));
        // While the writer is still open, the old content must be untouched, so a reader of the
        // path never sees a half-written file.
        EXPECT_EQ(fileBytes(path), QByteArray("old\r\n"));
        // destroyed without Close
    }
    // Leaving the scope without Close drops the new text: the old file stays.
    EXPECT_EQ(fileBytes(path), QByteArray("old\r\n"));
    // The folder must hold nothing but the old file, so the abandoned writer may leave no
    // temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.csv")});

    CTextFile f;
    ASSERT_TRUE(f.Open(path, "w", 1));
    ASSERT_TRUE(f.WriteLine(QStringLiteral("new\n")));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(fileBytes(path), QByteArray("new\r\n"));
}

TEST(TextFile, FailedWriteIsReported)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(folder));
    CTextFile f;
    ASSERT_TRUE(f.Open(folder + QStringLiteral("/a.csv"), "w", 3));
    ASSERT_TRUE(f.WriteLine(QStringLiteral("text\n")));
    // The folder disappears between writing and closing. WriteLine has already returned true by
    // then, so Close is where the loss shows, and its result must not be ignored.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_FALSE(f.Close());
    EXPECT_TRUE(f.hasError());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/a.csv")));

    CTextFile missing;
    // A folder that is missing from the start is noticed earlier, by Open.
    EXPECT_FALSE(missing.Open(dir.filePath(QStringLiteral("no/such/folder/a.csv")), "w", 3));
    EXPECT_FALSE(missing.lastError().isEmpty());
}

TEST(TextFile, ReadOnlyFileIsNotWritten)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("ro.csv"), "keep\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // Both options must refuse at Open, before anything is written; the file is checked once after
    // the loop.
    for (int option : {1, 103}) {
        CTextFile f;
        EXPECT_FALSE(f.Open(path, "w", option)) << option;
        EXPECT_TRUE(f.lastError().contains(QStringLiteral("read-only")));
    }
    EXPECT_EQ(fileBytes(path), QByteArray("keep\n"));
}

TEST(TextFile, AppendKeepsTheOldText)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("log.txt"), "one\n");
    CTextFile f;
    // Unlike "w", which replaces the file, "a" puts the new line after the text that is already
    // there.
    ASSERT_TRUE(f.Open(path, "a", 3));
    ASSERT_TRUE(f.WriteLine(QStringLiteral("two\n")));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(fileBytes(path), QByteArray("one\ntwo\n"));
}

TEST(TextFile, CharactersTheCodeCannotHoldAreReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lossy.csv"));
    CTextFile f;
    ASSERT_TRUE(f.Open(path, "w", 1));
    // The emoji U+1F600 has no Shift-JIS code. WriteLine still returns true and writes a single
    // "?", although the character takes two units in a QString, so a caller learns of the loss
    // only from hasLostCharacters().
    ASSERT_TRUE(f.WriteLine(QStringLiteral("a\U0001F600b\n")));
    EXPECT_TRUE(f.hasLostCharacters());
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(fileBytes(path), QByteArray("a?b\r\n"));
}

TEST(TextFile, ReadsFromALocalServer)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    LocalHttpServer::Reply csv;
    QByteArray big;
    // The body is Shift-JIS with CR LF ends, long enough to arrive in many pieces; the result must
    // equal what a file with the same bytes would give.
    for (const QString &line : mixedLines(5000, true))
        big += sjis(line + "\r\n");
    csv.body = big;
    server.route("/data.csv", csv);
    LocalHttpServer::Reply empty;
    server.route("/empty.csv", empty);
    LocalHttpServer::Reply moved;
    moved.status = 302;
    // The target has another host name and port than the server, and the redirect must be refused
    // and not followed.
    moved.headers.push_back({"Location", "http://localhost:1/data.csv"});
    server.route("/moved.csv", moved);

    const ReadResult r = readAll(server.url("/data.csv"), 1008);
    ASSERT_TRUE(r.opened) << r.error.toStdString();
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.lineEnd, 1);
    QStringList expected;
    for (const QString &line : mixedLines(5000, true))
        expected << line + "\n";
    EXPECT_EQ(r.lines, expected);

    struct Case {
        const char *name;
        QString url;
        int option;
    };
    // The option and the address have to fit together: an http address needs option 1008, and 1008
    // takes no file address. The other cases are answers or connections that yield no data; each
    // must fail at Open with a reason.
    const Case cases[] = {
        {"not found", server.url("/missing.csv"), 1008},
        {"empty body", server.url("/empty.csv"), 1008},
        {"redirect to another host", server.url("/moved.csv"), 1008},
        {"unreachable", QStringLiteral("http://127.0.0.1:%1/a.csv")
                            .arg(testsupport::closedLocalPort()), 1008},
        {"URL without the URL option", server.url("/data.csv"), 8},
        {"not http", QStringLiteral("file:///etc/hostname"), 1008},
    };
    for (const Case &c : cases) {
        const ReadResult bad = readAll(c.url, c.option);
        EXPECT_FALSE(bad.opened) << c.name;
        EXPECT_FALSE(bad.error.isEmpty()) << c.name;
    }
    const ReadResult missing = readAll(server.url("/missing.csv"), 1008);
    // The status of the server has to be in the message, so that a wrong address can be told from
    // a server that is down.
    EXPECT_TRUE(missing.error.contains(QStringLiteral("404"))) << missing.error.toStdString();
}

// A download of some hundreds of megabytes is read line by line while the
// reader holds about a block of it: the body goes into a temporary file that
// has no name on disk while it is read, and nothing is left behind.
TEST(TextFile, ALargeDownloadIsReadWithTheMemoryOfABlock)
{
    if (testsupport::UnderAddressSanitizer())
        GTEST_SKIP() << "the sanitizer keeps freed memory of its own";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // On Unix Qt takes its temporary folder from TMPDIR. Pointing it at a folder of the test's own
    // makes any file the download leaves there visible.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // Restores the variable in its destructor, so it also happens when an ASSERT or GTEST_SKIP
    // leaves the test early. A null value means that TMPDIR was not set before, and then it is
    // removed again, not set to an empty text. As it is declared after temp, it runs before that
    // folder is deleted.
    struct Restore {
        QByteArray value;
        ~Restore() { value.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", value); }
    } restore{oldTemp};

    QByteArray chunk;
    int chunkLines = 0;
    while (chunk.size() < (1 << 20)) {
        chunk += utf8(QStringLiteral("%1,請求書の明細行です,1234\n").arg(chunkLines, 6, 10,
                                                                          QLatin1Char('0')));
        ++chunkLines;
    }
    constexpr int kRepeat = 300;  // about 300 MB
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    LocalHttpServer::Reply big;
    big.body = chunk;
    // The test keeps a single chunk in memory and has it repeated; a body of the full size would
    // itself spoil the measurement.
    big.repeat = kRepeat;
    server.route("/big.csv", big);

    // The peak so far is forgotten: what follows is measured from here.
    if (!testsupport::ResetResidentPeak())
        GTEST_SKIP() << "the peak memory of this process cannot be reset here";
    // Taken after the chunk and the server exist, so their memory is part of the starting value
    // and does not count as growth.
    const qint64 before = testsupport::StatusKb("VmRSS");
    ASSERT_GT(before, 0);

    CTextFile f;
    ASSERT_TRUE(f.Open(server.url("/big.csv"), "r", 1008)) << f.lastError().toStdString();
    // The folder must look empty while the download is open, hidden files included.
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(f.m_nCode, 3);
    qint64 lines = 0;
    QString line, last;
    while (f.ReadLine(line)) {
        ++lines;
        // Copies only the last line of each repetition, which is enough to see that the content is
        // still in step at the end.
        if (lines % chunkLines == 0)
            last = line;
    }
    EXPECT_FALSE(f.hasError()) << f.lastError().toStdString();
    EXPECT_TRUE(f.Close());
    // VmHWM is the highest resident size since the reset, so even a short peak during the download
    // or the reading counts. Both values are in kB.
    const qint64 grown = testsupport::StatusKb("VmHWM") - before;
    // 26,215 lines repeated 300 times make 7,864,500, so a line lost or split at any seam between
    // blocks or chunks shows up here.
    EXPECT_EQ(lines, qint64(chunkLines) * kRepeat);
    EXPECT_EQ(last, QStringLiteral("%1,請求書の明細行です,1234\n").arg(chunkLines - 1, 6, 10,
                                                                   QLatin1Char('0')));
    // The limit of 32 MB is about a tenth of the download: holding the whole body in memory at any
    // time would exceed it by far.
    EXPECT_LT(grown, 32 * 1024) << "kB more at the peak than before";
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(TextFile, CredentialsAreNotSentOverPlainHttp)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    LocalHttpServer::Reply csv;
    csv.body = "a\n";
    server.route("/data.csv", csv);
    CTextFile f;
    f.m_strUser = QStringLiteral("user");
    f.m_strPassword = QStringLiteral("secret");
    // Open has to refuse before it connects; the empty request list below shows that neither the
    // name nor the password left the program.
    EXPECT_FALSE(f.Open(server.url("/data.csv"), "r", 1008));
    EXPECT_TRUE(f.lastError().contains(QStringLiteral("plain http")));
    EXPECT_TRUE(server.requests().empty());
    // CheckUrlAccess follows the same rule and returns 0 for an address it would otherwise report
    // as 1, as the call without a name and password shows.
    EXPECT_EQ(CheckUrlAccess(server.url("/data.csv"), QStringLiteral("u"), QStringLiteral("p")),
              0);
    EXPECT_EQ(CheckUrlAccess(server.url("/data.csv"), QString(), QString()), 1);
}

TEST(TextFile, QueryValueIsEncodedWhenAsked)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    LocalHttpServer::Reply csv;
    csv.body = "a\n";
    server.route("/data.csv", csv);
    const QString url = server.url("/data.csv?name=請求");
    CTextFile f;
    // Has to be set before Open, which sends the request.
    f.m_bEncodeQuery = true;
    ASSERT_TRUE(f.Open(url, "r", 1008)) << f.lastError().toStdString();
    f.Close();
    // One request must be enough: detecting the code may not fetch the address a second time.
    ASSERT_EQ(server.requests().size(), 1u);
    // The two characters become their UTF-8 bytes in percent form, three for each, while the path
    // and the name before the equals sign stay as they were.
    EXPECT_EQ(server.requests()[0].target, QByteArray("/data.csv?name=%E8%AB%8B%E6%B1%82"));
}

struct ResolveCase {
    const char *name;
    QString path;
    // No value means that no home was given at all, which differs from an empty home; the empty
    // one is tried after the table.
    std::optional<QString> home;
    // 1 when the folder is a web address and 0 when it is a file path; -1, used after the table,
    // means that the path was refused.
    int result;
    QString folder;
    QString name_;
    bool warns;
};

TEST(ResolveFormPath, SplitsAndJoins)
{
    const QString mismatch = QStringLiteral("ホームパスと相対パスの設定が正しく有りません");
    const ResolveCase cases[] = {
        {"windows path", QStringLiteral("C:\\forms\\a.qvf"), std::nullopt, 0,
         QStringLiteral("C:\\forms"), QStringLiteral("a.qvf"), false},
        {"drive root", QStringLiteral("C:\\a.qvf"), std::nullopt, 0, QStringLiteral("C:"),
         QStringLiteral("a.qvf"), false},
        {"file name only", QStringLiteral("a.qvf"), std::nullopt, 0, QString(),
         QStringLiteral("a.qvf"), false},
        {"local path", QStringLiteral("/home/u/forms/a.qvf"), std::nullopt, 0,
         QStringLiteral("/home/u/forms"), QStringLiteral("a.qvf"), false},
        {"url", QStringLiteral("http://host/forms/a.qvf"), std::nullopt, 1,
         QStringLiteral("http://host/forms"), QStringLiteral("a.qvf"), false},
        {"web home", QStringLiteral("sub/a.qvf"), QStringLiteral("https://host/app"), 1,
         QStringLiteral("https://host/app/sub"), QStringLiteral("a.qvf"), false},
        {"web home with slash", QStringLiteral("/a.qvf"), QStringLiteral("https://host/app/"), 1,
         QStringLiteral("https://host/app"), QStringLiteral("a.qvf"), false},
        {"backslash path under web home", QStringLiteral("sub\\a.qvf"),
         QStringLiteral("http://host"), 1, QStringLiteral("http://host"),
         QStringLiteral("sub\\a.qvf"), true},
        {"windows home", QStringLiteral("sub\\a.qvf"), QStringLiteral("C:\\forms"), 0,
         QStringLiteral("C:\\forms\\sub"), QStringLiteral("a.qvf"), false},
        {"slash path under windows home", QStringLiteral("sub/a.qvf"),
         QStringLiteral("C:\\forms"), 0, QStringLiteral("C:\\forms\\sub"),
         QStringLiteral("a.qvf"), true},
        {"local home", QStringLiteral("sub/a.qvf"), QStringLiteral("/srv/forms"), 0,
         QStringLiteral("/srv/forms/sub"), QStringLiteral("a.qvf"), false},
        {"absolute path ignores home", QStringLiteral("/x/a.qvf"), QStringLiteral("/srv/forms"),
         0, QStringLiteral("/x"), QStringLiteral("a.qvf"), false},
        {"url ignores home", QStringLiteral("https://h/a.qvf"), QStringLiteral("/srv"), 1,
         QStringLiteral("https://h"), QStringLiteral("a.qvf"), false},
        // A colon makes no name absolute: only an address, a drive letter,
        // a network name or (outside a web home) "/" do.
        {"colon name under web home", QStringLiteral("../secret/a:b.qvf"),
         QStringLiteral("https://host/app"), 1, QStringLiteral("https://host/app/../secret"),
         QStringLiteral("a:b.qvf"), false},
        {"http colon slash under web home", QStringLiteral("http:/home/u/s.qvf"),
         QStringLiteral("https://host/app/"), 1, QStringLiteral("https://host/app/http:/home/u"),
         QStringLiteral("s.qvf"), false},
        {"https colon slash under web home", QStringLiteral("https:/home/u/s.qvf"),
         QStringLiteral("https://host/app"), 1, QStringLiteral("https://host/app/https:/home/u"),
         QStringLiteral("s.qvf"), false},
        {"other scheme under web home", QStringLiteral("qq:/../../s.qvf"),
         QStringLiteral("https://host/app/"), 1, QStringLiteral("https://host/app/qq:/../.."),
         QStringLiteral("s.qvf"), false},
        {"colon name under local home", QStringLiteral("ab:c.qvf"), QStringLiteral("/srv/forms"),
         0, QStringLiteral("/srv/forms"), QStringLiteral("ab:c.qvf"), false},
        {"drive letter under web home", QStringLiteral("C:\\f\\a.qvf"),
         QStringLiteral("https://host/app"), 0, QStringLiteral("C:\\f"), QStringLiteral("a.qvf"),
         false},
        {"network name under web home", QStringLiteral("\\\\srv\\a.qvf"),
         QStringLiteral("https://host/app"), 0, QStringLiteral("\\\\srv"),
         QStringLiteral("a.qvf"), false},
    };
    for (const ResolveCase &c : cases) {
        QString folder;
        QString name;
        QString warning;
        EXPECT_EQ(ResolveFormPath(folder, name, c.path, c.home, &warning), c.result) << c.name;
        EXPECT_EQ(folder, c.folder) << c.name;
        EXPECT_EQ(name, c.name_) << c.name;
        EXPECT_EQ(!warning.isEmpty(), c.warns) << c.name;
        // The mismatch text belongs to a home that is set and does not suit the path; an empty
        // home has a message of its own, checked at the end.
        if (c.warns && c.home && !c.home->isEmpty()) {
            EXPECT_EQ(warning, mismatch) << c.name;
        }
    }
    QString folder;
    QString name;
    QString warning;
    // An empty path has no name to split off and is refused.
    EXPECT_EQ(ResolveFormPath(folder, name, QString()), -1);
    // Both parts are plain names, so what is refused here is the length, 2000 characters for the
    // path and 100 for the home.
    EXPECT_EQ(ResolveFormPath(folder, name, QString(2000, QLatin1Char('a')),
                              QString(100, QLatin1Char('b'))),
              -1);
    // QString() makes an optional that holds an empty text, not an empty optional. The path is
    // still split and the result is 0, but a warning says that relative paths cannot be read on
    // the web.
    EXPECT_EQ(ResolveFormPath(folder, name, QStringLiteral("a/b.qvf"), QString(), &warning), 0);
    EXPECT_EQ(warning, QStringLiteral("Webでは相対パスは読めません"));
}

} // namespace
