/*
 * Exercises the trace log by writing through its functions and comparing the bytes of the
 * resulting file, then checks the time suffix and the constant tables without the fixture. The
 * fixture redirects the data folder and the settings into a temporary folder, so a test starts
 * with the setting unwritten and no log file. A test that wants output calls enable(true) first,
 * writes, and reads the file back through logBytes(). The setting is looked up afresh unless a run
 * scope is alive, which holds the value it began with.
 */
#include "engine/base/constanttables.h"
#include "engine/base/tracelog.h"

#include "platform/paths.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points the user's data folder and settings into a temporary folder.
class TraceLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing is written outside
        // the temporary folder.
        ASSERT_TRUE(dir.isValid());
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing. TearDown relies on that difference.
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
        // Takes effect for QSettings objects created from here on, so it has to come before the
        // first setting is read or written.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("config"));
    }
    void TearDown() override
    {
        // Restoring an unset variable as an empty string would not be the same state, so it is
        // removed instead.
        if (oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome);
    }
    void enable(bool on)
    {
        platform::writeSetting(QStringLiteral("Settings"), QStringLiteral("TraceLog"), on);
    }
    QString logFolder() const { return dir.filePath("data/Norvale/log_x"); }
    QString logPath() const { return logFolder() + QStringLiteral("/test_1_.log"); }
    // A file that can't be opened reads as empty here. Tests that must tell a missing log from an
    // empty one ask QFile::exists.
    QByteArray logBytes() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QByteArray oldDataHome;
};

const QByteArray kBom("\xEF\xBB\xBF");

} // namespace

TEST_F(TraceLogTest, OffByDefaultWritesNothing)
{
    // Nothing has written the setting in this test, so this is the default.
    EXPECT_FALSE(IsTraceLogEnabled());
    WriteDebugLog(QStringLiteral("Rect.top=1"));
    WriteDebugLogLine(QStringLiteral("line"));
    EXPECT_FALSE(QFile::exists(logPath()));
    // The folder is not created either while logging is off.
    EXPECT_FALSE(QDir(logFolder()).exists());
}

TEST_F(TraceLogTest, ThreeLinesWithOneByteOrderMarkAndCrLf)
{
    enable(true);
    ASSERT_TRUE(IsTraceLogEnabled());
    WriteDebugLog(QStringLiteral("one"));
    WriteDebugLog(QStringLiteral("二"));
    WriteDebugLog(QString());
    const QByteArray bytes = logBytes();
    ASSERT_TRUE(bytes.startsWith(kBom));
    // Three separate writes still leave one mark, at the start of the file.
    EXPECT_EQ(bytes.count(kBom), 1);
    // Skips the three bytes of the mark before the text is split.
    const QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Three line ends split the text into four parts, the last one empty.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].isEmpty());
    // Two blanks, then hour, minute, second and millisecond without padding, at the end of the
    // line.
    const QRegularExpression suffix(QStringLiteral("  \\d{1,2}:\\d{1,2}:\\d{1,2}:\\d{1,3}$"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^one") + suffix.pattern())
                    .match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^二") + suffix.pattern())
                    .match(lines[1]).hasMatch());
    // An empty text leaves only the time suffix.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + suffix.pattern())
                    .match(lines[2]).hasMatch()) << lines[2].toStdString();
    // Japanese text is UTF-8 in the file.
    EXPECT_TRUE(bytes.contains(QByteArray("\xE4\xBA\x8C")));
    // Finds a line feed that has no carriage return before it.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));
}

TEST_F(TraceLogTest, PlainLinesAndLineFeedsInsideText)
{
    enable(true);
    WriteDebugLogLine(QString());
    WriteDebugLogLine(QStringLiteral("a\nb"));
    // The empty line leaves a bare line end, and the line feed inside the text becomes CR LF: a,
    // CR LF, b, CR LF. Plain lines carry no time suffix.
    EXPECT_EQ(logBytes(), kBom + QByteArray("\r\na\r\nb\r\n"));
}

TEST_F(TraceLogTest, ByteOrderMarkOnlyForNewOrEmptyFiles)
{
    enable(true);
    ASSERT_TRUE(QDir().mkpath(logFolder()));
    {
        QFile f(logPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    // The file already has content, so the line is appended and no mark is put in the middle or in
    // front.
    WriteDebugLogLine(QStringLiteral("new"));
    EXPECT_EQ(logBytes(), QByteArray("old\r\nnew\r\n"));

    {
        QFile f(logPath());
        // Truncating leaves a file that exists with length 0, which is treated like a new one and
        // gets the mark.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    WriteDebugLogLine(QStringLiteral("x"));
    EXPECT_EQ(logBytes(), kBom + QByteArray("x\r\n"));
}

TEST_F(TraceLogTest, UnwritableLogIsDroppedSilently)
{
    enable(true);
    // Opening a folder for writing fails, so both calls below take the failure path. They must
    // return normally and leave the folder in place.
    ASSERT_TRUE(QDir().mkpath(logPath()));  // a folder where the file should be
    WriteDebugLog(QStringLiteral("lost"));
    WriteDebugLogLine(QStringLiteral("lost"));
    EXPECT_TRUE(QFileInfo(logPath()).isDir());

    enable(false);
    EXPECT_FALSE(IsTraceLogEnabled());
}

TEST_F(TraceLogTest, RunScopeReadsTheSettingOnceUntilItEnds)
{
    enable(true);
    {
        TraceLogRunScope run;
        // The stored setting is now off, yet the scope goes on answering with the value it read at
        // its start.
        enable(false);
        // The run keeps the value it began with, nested scopes too.
        EXPECT_TRUE(IsTraceLogEnabled());
        {
            // The end of a nested scope must not release the outer one's value, which is why a
            // line is written and the state asked again afterwards.
            TraceLogRunScope inner;
            EXPECT_TRUE(IsTraceLogEnabled());
        }
        WriteDebugLogLine(QStringLiteral("inside"));
        EXPECT_TRUE(IsTraceLogEnabled());
    }
    // With the outermost scope gone the stored setting counts again, and it is off.
    EXPECT_FALSE(IsTraceLogEnabled());
    EXPECT_EQ(logBytes(), kBom + QByteArray("inside\r\n"));
}

TEST(TraceLog, TimeSuffixHasNoLeadingZeros)
{
    // QTime takes hour, minute, second, millisecond, so 7 ms is written as 7 and not 007.
    EXPECT_EQ(FormatTraceTime(QTime(9, 5, 3, 7)), QStringLiteral("  9:5:3:7"));
    EXPECT_EQ(FormatTraceTime(QTime(23, 59, 59, 999)), QStringLiteral("  23:59:59:999"));
    EXPECT_EQ(FormatTraceTime(QTime(0, 0, 0, 0)), QStringLiteral("  0:0:0:0"));
}

TEST(ConstantTables, ListsAsTheRibbonAndChartsUseThem)
{
    // Entries are pinned by position as well as by count: inserting or reordering one ahead of a
    // checked index fails here.
    EXPECT_EQ(ChartKindNames.size(), 19u);
    EXPECT_EQ(ChartKindNames[15], QStringLiteral("縦棒_3D丸棒"));
    EXPECT_EQ(ChartKindNames[14], QStringLiteral("横棒_3D角柱(積上げ)"));
    const QStringList firstEight{QStringLiteral("縦棒"), QStringLiteral("縦棒(積上げ)"),
                                 QStringLiteral("面"), QStringLiteral("縦折れ線"),
                                 QStringLiteral("レーダー"), QStringLiteral("円"),
                                 QStringLiteral("ドーナツ"), QStringLiteral("帯")};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ChartKindNames[i], firstEight[i]) << i;
    EXPECT_EQ(ChartKindNames[18], QStringLiteral("横棒_3D丸棒(積上げ)"));

    EXPECT_EQ(LineStyleNames.size(), 4u);
    EXPECT_EQ(LineStyleNames[3], QStringLiteral("帯"));
    EXPECT_EQ(LineWidthChoices.size(), 11u);
    // The position is not the width: index 6 holds 7 and index 10 holds 40.
    EXPECT_EQ(LineWidthChoices[6], QStringLiteral("7"));
    EXPECT_EQ(LineWidthChoices[10], QStringLiteral("40"));
    EXPECT_EQ(ZoomChoices.size(), 8u);
    EXPECT_EQ(ZoomChoices[0], QStringLiteral("縦幅倍率"));
    EXPECT_EQ(ZoomChoices[7], QStringLiteral("25%"));

    EXPECT_EQ(BarcodeControlCodeTexts.size(), 10u);
    for (const QString &t : BarcodeControlCodeTexts)
        EXPECT_TRUE(t.isEmpty());
}
