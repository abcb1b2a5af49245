// formtool spec: the report file a form gives, and its refusals and failures.

#include "platform/codepage.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The UTF-8 fixture stored as the plain Shift-JIS form a user would have.
QString plainForm(const QTemporaryDir &dir, const char *fixture)
{
    // An unreadable fixture gives a null string, which the tests that use this helper catch with
    // isEmpty() before they run the tool.
    QFile source(testsupport::DataPath("/forms/") + QString::fromUtf8(fixture));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    const QString path = dir.filePath(QStringLiteral("form.qvf"));
    QFile form(path);
    if (!form.open(QIODevice::WriteOnly))
        return QString();
    // The fixture's bytes are decoded as UTF-8 first and only then encoded, since copying them
    // unchanged would hand the tool UTF-8 text in place of Shift-JIS.
    form.write(platform::encodeText(QString::fromUtf8(source.readAll()),
                                    platform::TextCode::ShiftJis));
    // Returning destroys `form`, which flushes and closes the file, so the tool started afterwards
    // reads the complete form.
    return path;
}

// A file that can't be opened reads as empty, so a missing report shows up as a failed content
// check in the caller.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FormtoolSpec, WritesTheReportAndRefusesAsTheDialogDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString form = plainForm(dir, "sticker.txt");
    ASSERT_FALSE(form.isEmpty());
    const QString out = dir.filePath(QStringLiteral("SpecReport"));
    // The folder has to exist before the run: the tool does not create it, as the missing-folder
    // case further down shows.
    ASSERT_TRUE(QDir().mkpath(out));

    auto run = testsupport::RunFormtool({QStringLiteral("spec"), form, out}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray report = readAll(QDir(out).filePath(QStringLiteral("Report.csv")));
    // Both sides are compared as Shift-JIS bytes, so a report with the right text in another
    // encoding fails here too.
    EXPECT_TRUE(report.contains(platform::encodeText(
        QStringLiteral("ﾌｫｰﾑﾀｲﾌﾟ,ｼｰﾙﾀｲﾌﾟ 8行 3列\r\n"), platform::TextCode::ShiftJis)));

    // No binding and no database field: both binding reports are refused.
    for (const char *kind : {"csv", "ado"}) {
        run = testsupport::RunFormtool(
            {QStringLiteral("spec"), form, out, QStringLiteral("--report"), QString::fromLatin1(kind)},
            dir.path());
        // Exit code 2 marks a request the tool refuses, while 1 below marks a run that failed on a
        // file.
        EXPECT_EQ(run.exitCode, 2) << kind;
        // One newline in the error text means the refusal is told in exactly one line.
        EXPECT_EQ(run.errors.count(u'\n'), 1) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(out).filePath(QStringLiteral("ReportCsvDist.csv"))));

    // A missing folder is a failed write; the report written before stays.
    run = testsupport::RunFormtool({QStringLiteral("spec"), form, dir.filePath(QStringLiteral("none"))},
                                   dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("ファイルを作成できませんでした。")));
    // `report` was read before the two refused runs and the failed one, so this byte comparison
    // shows that none of the three touched the file.
    EXPECT_EQ(readAll(QDir(out).filePath(QStringLiteral("Report.csv"))), report);

    // The output folder is valid here and only the form is missing, which counts as a failure (1)
    // and not as a refusal (2).
    run = testsupport::RunFormtool({QStringLiteral("spec"), dir.filePath(QStringLiteral("no.qvf")), out},
                                   dir.path());
    EXPECT_EQ(run.exitCode, 1);
}

TEST(FormtoolSpec, TableRowGivesTheWidthOfItsColumns)
{
    // Four columns of 8, 24, 6 and 12 characters at a pitch of 2.5 mm, each
    // with its one-character gap: 135 mm wide, from 33 mm down to 230 mm.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto run = testsupport::RunFormtool(
        {QStringLiteral("spec"), testsupport::DataPath("/control/invoice.qvf"), dir.path(),
         QStringLiteral("--mode"), QStringLiteral("full")},
        dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Splitting at CRLF makes the check below match a whole line, so extra text before or after
    // the expected row would fail it.
    const QStringList lines =
        platform::decodeText(readAll(QDir(dir.path()).filePath(QStringLiteral("Report.csv"))),
                             platform::TextCode::ShiftJis)
            .split(QStringLiteral("\r\n"));
    // The row is in tenths of a millimetre. The columns hold 8+24+6+12 = 50 characters, plus 4
    // gaps = 54; 54 x 2.5 mm = 135 mm, hence w:1350. The height is 230 - 33 = 197 mm, hence
    // h:1970.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("ﾃｰﾌﾞﾙ,,,,表示位置,Z層= 1 x:100 y:330 w:1350 h:1970")))
        << lines.join(u'\n').toStdString();
}

} // namespace

namespace {

// Each object of a ladder form is reported in the band it stands in.
TEST(FormtoolSpec, LadderObjectsNameTheirBands)
{
    QTemporaryDir dir;
    const QString form = plainForm(dir, "ladderbands.txt");
    ASSERT_FALSE(form.isEmpty());
    const QString out = dir.filePath(QStringLiteral("SpecReport"));
    ASSERT_TRUE(QDir().mkpath(out));
    const auto run = testsupport::RunFormtool(
        {QStringLiteral("spec"), form, out, QStringLiteral("--mode"), QStringLiteral("full")},
        dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString report = platform::decodeText(readAll(QDir(out).filePath(QStringLiteral("Report.csv"))),
                                                platform::TextCode::ShiftJis);
    // The order matters: entry i is the band expected for the object named 枠_(i+1), so 枠_1 belongs
    // to the first band and 枠_5 to the last.
    const char *bands[] = {"ﾚﾎﾟｰﾄﾍｯﾀﾞ", "ﾍﾟｰｼﾞﾍｯﾀﾞ", "明細欄", "明細ﾌｯﾀ欄", "ﾍﾟｰｼﾞﾌｯﾀ欄"};
    // The bound repeats the length of `bands`, so the two have to change together.
    for (int i = 0; i < 5; ++i) {
        // The row ends at the comma after 表示位置, which leaves the coordinates that follow
        // unchecked.
        const QString row = QStringLiteral("線,枠_%1,トップ頁のみ,%2,表示位置,")
                                .arg(i + 1)
                                .arg(QString::fromUtf8(bands[i]));
        EXPECT_TRUE(report.contains(row)) << row.toStdString() << "\n" << report.toStdString();
    }
}

TEST(FormtoolSource, WritesTheSampleBesideTheForm)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString form = plainForm(dir, "sticker.txt");
    ASSERT_FALSE(form.isEmpty());

    auto run = testsupport::RunFormtool({QStringLiteral("source"), form, QStringLiteral("--language"),
                                         QStringLiteral("vc"), QStringLiteral("--method"),
                                         QStringLiteral("taglist")},
                                        dir.path());
    // Falling back to another method is still a success: the message goes to stderr, but the exit
    // code stays 0.
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // VC has no tag-list form: the user is told, and individual tags are written.
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Ｔａｇ形式で出力します。")));
    // No output path is given on the command line; the file is expected in SourceOut under the
    // temporary directory, with the base name of form.qvf.
    const QString written = dir.filePath(QStringLiteral("SourceOut/form.cpp"));
    EXPECT_TRUE(QString::fromUtf8(run.output)
                    .contains(QStringLiteral("[%1]ファイルの出力を終了しました。").arg(written)))
        << run.output.toStdString();
    // The console output above is read as UTF-8, but the written source file is Shift-JIS.
    const QString text = platform::decodeText(readAll(written), platform::TextCode::ShiftJis);
    // The file's first line must also say Tag形式, which shows that the fallback reached the written
    // code and not just the message.
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "//このサンプルソースコードはVC形式でシールタイプでコマンドタイプでTag形式で出力しました。\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\tfor( Cnt = 0; Cnt < 繰り返し数; Cnt++ ){\r\n")));

    // ADO needs a Windows language and a form with a connection and SQL.
    run = testsupport::RunFormtool({QStringLiteral("source"), form, QStringLiteral("--method"),
                                    QStringLiteral("ado")},
                                   dir.path());
    // The refusal has the same shape as in the spec command: exit code 2 and a single line on
    // stderr.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors.count(u'\n'), 1) << run.errors.toStdString();
    run = testsupport::RunFormtool({QStringLiteral("source"), form, QStringLiteral("--language"),
                                    QStringLiteral("cobol")},
                                   dir.path());
    EXPECT_EQ(run.exitCode, 2);
}

} // namespace
