#include "engine/base/sinks/atomicfilesink.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <random>

using platform::TextCode;

TEST(CodePage, RoundTripsJapaneseInEveryCode)
{
    const QString text = QStringLiteral("請求書 ｶﾞｰﾄﾞ ①～ABC");
    for (TextCode code : {TextCode::ShiftJis, TextCode::EucJp, TextCode::Utf8}) {
        bool ok = false;
        QByteArray bytes = platform::encodeText(text, code, &ok);
        EXPECT_TRUE(ok) << int(code);
        EXPECT_EQ(platform::decodeText(bytes, code, true, &ok), text) << int(code);
        EXPECT_TRUE(ok);
    }
}

TEST(CodePage, KnownShiftJisBytes)
{
    // "あ" is 0x82 0xA0 in Shift-JIS and 0xA4 0xA2 in EUC-JP.
    EXPECT_EQ(platform::encodeText(QStringLiteral("あ"), TextCode::ShiftJis), QByteArray("\x82\xa0"));
    EXPECT_EQ(platform::encodeText(QStringLiteral("あ"), TextCode::EucJp), QByteArray("\xa4\xa2"));
}

TEST(CodePage, StrictDecodingRefusesBrokenSequences)
{
    EXPECT_FALSE(platform::isValidIn(QByteArray("abc\x82"), TextCode::ShiftJis));
    EXPECT_FALSE(platform::isValidIn(QByteArray("\xff\xfe"), TextCode::Utf8));
    EXPECT_TRUE(platform::isValidIn(QByteArray("\x82\xa0"), TextCode::ShiftJis));
    bool ok = true;
    QString lax = platform::decodeText(QByteArray("a\x82"), TextCode::ShiftJis, false, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(lax, QStringLiteral("a\uFFFD"));
}

TEST(CodePage, UnencodableCharacterIsReported)
{
    bool ok = true;
    QByteArray b = platform::encodeText(QStringLiteral("a\U0001F600b"), TextCode::ShiftJis, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(b, QByteArray("a?b"));
}

TEST(CodePage, LoneSurrogateBecomesOneMarkInEveryCode)
{
    // A text cut inside a surrogate pair: the lone half is one "?", the
    // character after it survives, and the loss is reported in every code.
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    const QString loneLow = QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b");
    for (TextCode code : {TextCode::ShiftJis, TextCode::EucJp, TextCode::Utf8}) {
        for (const QString &text : {lone, loneLow}) {
            bool ok = true;
            EXPECT_EQ(platform::encodeText(text, code, &ok), QByteArray("a?b")) << int(code);
            EXPECT_FALSE(ok) << int(code);
        }
    }
}

TEST(CodePage, CompleteCharPrefixStopsBeforeSplitCharacters)
{
    struct Case { QByteArray bytes; TextCode code; qsizetype expected; };
    const Case cases[] = {
        {QByteArray("ab\x82"), TextCode::ShiftJis, 2},
        {QByteArray("ab\x82\xa0"), TextCode::ShiftJis, 4},
        {QByteArray("\xa4\xa2\xa4"), TextCode::EucJp, 2},
        {QByteArray("\x8f\xa1"), TextCode::EucJp, 0},
        {QByteArray("a\xe3\x81"), TextCode::Utf8, 1},
        {QByteArray("a\xe3\x81\x82"), TextCode::Utf8, 4},
        // Blocks of eight ASCII bytes passed whole, before and after characters.
        {QByteArray("abcdefgh\x82"), TextCode::ShiftJis, 8},
        {QByteArray("\x82" "abcdefghij\x82"), TextCode::ShiftJis, 11},
        {QByteArray("\x82" "abcdefghi\x82\xa0"), TextCode::ShiftJis, 12},
        {QByteArray("abcdefgh\xa4\xa2" "abcdefgh\xa4"), TextCode::EucJp, 18},
        {QByteArray("\x8f" "abcdefghijk\xa4"), TextCode::EucJp, 12},
        // Bytes below 0x80 taken by a character before them, near the end.
        {QByteArray("\x82" "ab\x82"), TextCode::ShiftJis, 3},
        {QByteArray("\x82" "abc\x82"), TextCode::ShiftJis, 4},
        {QByteArray("\x8f" "abc\xa4"), TextCode::EucJp, 4},
        {QByteArray("\x8f" "ab\xa4\xa2\x8f"), TextCode::EucJp, 5},
        {QByteArray("\x8f" "abcd\xa4\xa2\xa4"), TextCode::EucJp, 7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::completeCharPrefix(c.bytes.constData(), c.bytes.size(), c.code), c.expected)
            << c.bytes.toHex().constData();
}

namespace {

// A whole line through one iconv descriptor, each invalid or cut sequence
// replaced as data lines are read: Shift-JIS one byte by U+FFFD, EUC-JP
// the length its first byte gives by a blank.
QString wholeLineReplacing(iconv_t cd, const QByteArray &bytes, bool euc, int *replaced)
{
    std::u16string out(size_t(bytes.size()) + 1, u'\0');
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *dst = reinterpret_cast<char *>(out.data());
    size_t outLeft = out.size() * 2;
    *replaced = 0;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1) || errno == E2BIG)
            break;
        const auto lead = static_cast<unsigned char>(*in);
        const size_t skip = std::min<size_t>(euc ? (lead == 0x8F ? 3 : lead >= 0x81 ? 2 : 1) : 1, inLeft);
        *reinterpret_cast<char16_t *>(dst) = euc ? u' ' : u'\uFFFD';
        dst += 2;
        outLeft -= 2;
        in += skip;
        inLeft -= skip;
        ++*replaced;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize((dst - reinterpret_cast<char *>(out.data())) / 2);
    return QString::fromStdU16String(out);
}

// Lines of every kind of byte: ASCII, Japanese in both codes, every pair of
// bytes after a non-ASCII first byte inside a field (the Shift-JIS
// characters are read from a table of the pairs iconv reads), and random
// runs of first and second bytes with cut ends.
std::vector<QByteArray> decodingLines()
{
    std::vector<QByteArray> lines;
    QByteArray ascii;
    for (int b = 0; b < 0x80; ++b)
        ascii.append(char(b));
    lines.push_back(ascii);
    for (TextCode code : {TextCode::ShiftJis, TextCode::EucJp})
        lines.push_back(platform::encodeText(QStringLiteral("A-000001,ボールペン（黒）,3,120,360 ｶﾞ①～\\"), code));
    // First bytes of every kind, second bytes in and out of ASCII, cut ends.
    const unsigned char alphabet[] = {'A', ',', '0', 0x5C, 0x7E, 0x40, 0x7F, 0x80, 0x81, 0x82, 0x88,
                                      0x8E, 0x8F, 0x9F, 0xA0, 0xA1, 0xA4, 0xDF, 0xE0, 0xEA, 0xFC,
                                      0xFD, 0xFE, 0xFF};
    // Every pair of bytes after a non-ASCII first byte, inside a field: the
    // Shift-JIS characters read from a table of the pairs iconv reads.
    for (int first = 0x80; first < 0x100; ++first) {
        for (int second = 0; second < 0x100; ++second) {
            QByteArray line("1,");
            line.append(char(first)).append(char(second)).append(",2");
            lines.push_back(line);
        }
    }
    std::mt19937 random(67);
    std::uniform_int_distribution<int> length(1, 12);
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 1);
    for (int i = 0; i < 20000; ++i) {
        QByteArray line;
        for (int n = length(random); n > 0; --n)
            line.append(char(alphabet[pick(random)]));
        lines.push_back(line);
    }
    return lines;
}

// iconv's Shift-JIS, as the decoder opens it.
iconv_t openShiftJis()
{
    return iconv_open("UTF-16LE", "CP932");
}

} // namespace

// Data lines are read with ASCII copied and only the other runs converted:
// every line, broken ones included, reads as converting it whole would.
TEST(CodePage, ReplacingDecodeReadsAsTheWholeLineConverted)
{
    const std::vector<QByteArray> lines = decodingLines();
    for (TextCode code : {TextCode::ShiftJis, TextCode::EucJp}) {
        const bool euc = code == TextCode::EucJp;
        iconv_t cd = euc ? iconv_open("UTF-16LE", "EUC-JP-MS") : openShiftJis();
        if (cd == reinterpret_cast<iconv_t>(-1))
            cd = iconv_open("UTF-16LE", "EUC-JP");
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
        for (const QByteArray &written : lines) {
            // ASCII is read eight bytes at a time up to the first byte that
            // is not: the line also after ASCII of a few lengths.
            for (const int ascii : {0, 3, 8, 13}) {
                const QByteArray line = QByteArray(ascii, 'a') + written;
                int expectedReplaced = 0, replaced = -1;
                const QString expected = wholeLineReplacing(cd, line, euc, &expectedReplaced);
                ASSERT_EQ(
                    platform::decodeTextReplacing(line.constData(), line.size(), code, &replaced),
                    expected)
                    << int(code) << " " << line.toHex().constData();
                ASSERT_EQ(replaced, expectedReplaced)
                    << int(code) << " " << line.toHex().constData();
            }
        }
        iconv_close(cd);
    }
}

// A whole Shift-JIS text, strict or not, reads as iconv reads it whole:
// the same characters, the same replacements where it cannot, and refused
// when strict.
TEST(CodePage, ShiftJisTextReadsAsIconvReadsItWhole)
{
    iconv_t cd = openShiftJis();
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (const QByteArray &line : decodingLines()) {
        int replaced = 0;
        const QString expected = wholeLineReplacing(cd, line, false, &replaced);
        bool ok = false;
        ASSERT_EQ(platform::decodeText(line, TextCode::ShiftJis, false, &ok), expected)
            << line.toHex().constData();
        ASSERT_EQ(ok, replaced == 0) << line.toHex().constData();
        ASSERT_EQ(platform::decodeText(line, TextCode::ShiftJis, true, &ok),
                  replaced == 0 ? expected : QString())
            << line.toHex().constData();
        ASSERT_EQ(ok, replaced == 0) << line.toHex().constData();
        ASSERT_EQ(platform::isValidIn(line, TextCode::ShiftJis), replaced == 0)
            << line.toHex().constData();
        // Validity read without the text passes ASCII sixteen bytes at a
        // time: the line again between runs of ASCII longer than that.
        const QByteArray framed = "0123456789abcdefg," + line + ",0123456789abcdefg" + line;
        wholeLineReplacing(cd, framed, false, &replaced);
        ASSERT_EQ(platform::isValidIn(framed, TextCode::ShiftJis), replaced == 0)
            << framed.toHex().constData();
    }
    iconv_close(cd);
}

TEST(Paths, ClassifyAndResolve)
{
    using platform::PathKind;
    EXPECT_EQ(platform::classifyPath(QStringLiteral("HTTPS://x/y")), PathKind::HttpUrl);
    EXPECT_EQ(platform::classifyPath(QStringLiteral("C:\\forms\\a.qvf")), PathKind::WindowsOnly);
    EXPECT_EQ(platform::classifyPath(QStringLiteral("\\\\srv\\share")), PathKind::WindowsOnly);
    EXPECT_EQ(platform::classifyPath(QStringLiteral("/tmp/a")), PathKind::Absolute);
    EXPECT_EQ(platform::classifyPath(QStringLiteral("img\\a.png")), PathKind::Relative);
    EXPECT_EQ(platform::resolvePath(QStringLiteral("/forms"), QStringLiteral("img\\a.png")),
              QStringLiteral("/forms/img/a.png"));
    EXPECT_TRUE(platform::resolvePath(QStringLiteral("/forms"), QStringLiteral("D:\\a.png")).isEmpty());
    EXPECT_EQ(platform::replaceExtension(QStringLiteral("/A.b/Form.qvf"), QStringLiteral("QVA")),
              QStringLiteral("/A.b/Form.QVA"));
}

TEST(Paths, FindsFilesIgnoringCaseAndWritesAtomically)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("TestData"));
    const QString target = dir.filePath(QStringLiteral("TestData/Data.CSV"));
    ASSERT_TRUE(output::writeFileAtomically(target, "x,y\r\n"));
    EXPECT_EQ(platform::findFileCaseInsensitive(dir.filePath(QStringLiteral("testdata/data.csv"))), target);
    EXPECT_TRUE(platform::findFileCaseInsensitive(dir.filePath(QStringLiteral("none.csv"))).isEmpty());
    QString error;
    EXPECT_FALSE(output::writeFileAtomically(dir.filePath(QStringLiteral("missing/x.txt")), "a", &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("x,y\r\n"));
}
