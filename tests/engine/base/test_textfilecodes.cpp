// Which converters reading a plain form needs. Kept out of the text-file
// tests, whose table of cases loads every converter while it is made.
#include "tests/engine/model/textfile_testing.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace textfiletest;

namespace {

// Whether the C library's EUC-JP converter is loaded in this process.
bool eucJpConverterLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/EUC-JP");
}

// A Shift-JIS form is read without the EUC-JP converter: its Japanese lines
// have bytes that EUC-JP text never has, so they are not decoded as EUC-JP
// to be told from it (the converter is a module the run otherwise never
// uses, and loading it costs the start its pages).
TEST(TextFileCodes, ShiftJisFormIsReadWithoutTheEucJpConverter)
{
    if (eucJpConverterLoaded())
        GTEST_SKIP() << "the converter was loaded before this test (run it alone)";
    QTemporaryDir dir;
    const QString path = writeBytes(
        dir, QStringLiteral("form.qvf"),
        "@EditorVer\r\n8,0,0,0\r\n\r\n@Static\r\n"
            + sjis(QStringLiteral("\"御請求書\",0,0\r\n\"株式会社サンプル商事　御中\",0,0\r\n"
                                  "\"ＭＳ ゴシック\",0,0\r\n\"ﾃｽﾄ\",0,0\r\n")));
    CTextFile f;
    ASSERT_TRUE(f.Open(path, "r", 9));
    QString line;
    int read = 0;
    while (f.ReadLine(line))
        ++read;
    EXPECT_FALSE(f.hasError()) << f.lastError().toStdString();
    EXPECT_EQ(read, 8);
    EXPECT_FALSE(eucJpConverterLoaded());
}

// What the reading above rests on: EUC-JP reads a byte 80-8D or 90-9F alone
// as one C1 control character (or refuses it), and refuses a first byte
// A1-FE not followed by a second (A1-FE), and such a byte after a first one.
TEST(TextFileCodes, EucJpBytesThatAreNoText)
{
    const auto decode = [](const QByteArray &bytes, bool *ok) {
        return platform::decodeText(bytes.constData(), bytes.size(), platform::TextCode::EucJp,
                                    true, ok);
    };
    for (int b = 0x80; b <= 0x9F; ++b) {
        if (b == 0x8E || b == 0x8F)
            continue;
        const QByteArray byte(1, char(b));
        bool ok = false;
        const QString alone = decode(byte + "A", &ok);
        EXPECT_TRUE(!ok || (alone.size() == 2 && alone[0].unicode() >= 0x80
                            && alone[0].unicode() <= 0x9F && alone[1] == u'A'))
            << std::hex << b;
        for (const QByteArray &bytes : {"\xA4" + byte, "\x8E" + byte, "\x8F\xA1" + byte}) {
            decode(bytes, &ok);
            EXPECT_FALSE(ok) << bytes.toHex().constData();
        }
    }
    for (int first = 0xA1; first <= 0xFE; ++first) {
        const QByteArray lead(1, char(first));
        bool ok = true;
        decode(lead, &ok);
        EXPECT_FALSE(ok) << lead.toHex().constData();
        for (int second = 0; second <= 0xFF; ++second) {
            if (second >= 0xA1 && second <= 0xFE)
                continue;
            const QByteArray bytes = lead + QByteArray(1, char(second)) + "A";
            decode(bytes, &ok);
            EXPECT_FALSE(ok) << bytes.toHex().constData();
        }
    }
}

// A Shift-JIS data file's code is told without the EUC-JP converter where
// its bytes cannot be EUC-JP.
TEST(TextFileCodes, ShiftJisDataIsDetectedWithoutTheEucJpConverter)
{
    if (eucJpConverterLoaded())
        GTEST_SKIP() << "the converter was loaded before this test (run it alone)";
    QTemporaryDir dir;
    const QString path = writeBytes(
        dir, QStringLiteral("data.csv"),
        sjis(QStringLiteral("A-000001,ボールペン（黒）,1,120,120\r\nA-000002,ノート A4 方眼,2,157,"
                            "314\r\nA-000003,付箋 75×75,3,194,582\r\n")));
    CTextFile f;
    ASSERT_TRUE(f.Open(path, "r", CTextFile::kCodeAutoData));
    QString line;
    ASSERT_TRUE(f.ReadLine(line));
    EXPECT_TRUE(line.startsWith(QStringLiteral("A-000001,ボールペン（黒）,1,120,120")))
        << line.toStdString();
    EXPECT_EQ(f.m_nCode, CTextFile::kCodeShiftJis);
    EXPECT_FALSE(eucJpConverterLoaded());
}

} // namespace
