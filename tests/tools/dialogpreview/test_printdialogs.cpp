// dialogpreview on the print dialogs: each opens on a form; OK pressed at
// once hands the form's own values back; a grab writes a picture.

#include "platform/codepage.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts the dialogpreview program as a child process and compares its key=value output and exit
// code with what one small form holds. The helper returns both in a plain struct; the test writes
// the form once in Shift-JIS, then hands the same file to the paper, op-settings and source-out
// dialogs in turn.
struct PreviewRun {
    int exitCode = -1;
    QString output;
};

PreviewRun preview(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the dialogs open without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(testsupport::ToolPath("/dialogpreview"), arguments);
    PreviewRun run;
    // A program that fails to start or runs past 60 seconds leaves exitCode at -1, which matches
    // none of the codes expected below.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

TEST(DialogPreviewPrint, AcceptHandsTheFormsValuesBack)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("form.qvf"));
    QFile file(form);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The PaperSize line gives 2570 before 1820, and the paper dialog must report them as
    // length=2570 and width=1820; likewise F1 returns as fillPrinterArea=1 and P3 as firstPage=3.
    file.write(platform::encodeText(
        QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nB5,1,2570,1820,1,Cffffff,F1,P3\n\n"
                       "@PrintDevice\nどこかのプリンタ\n\n@PrintCopies\n2\n"),
        platform::TextCode::ShiftJis));
    file.close();

    const PreviewRun paper = preview({QStringLiteral("paper"), form, QStringLiteral("--accept")});
    ASSERT_EQ(paper.exitCode, 0);
    EXPECT_TRUE(paper.output.contains(QStringLiteral("paper=B5\nwidth=1820\nlength=2570\norientation=1\n")))
        << paper.output.toStdString();
    EXPECT_TRUE(paper.output.contains(QStringLiteral("fill=ffffff\nfillPrinterArea=1\nfirstPage=3\nshrink=1\n")))
        << paper.output.toStdString();

    const PreviewRun settings = preview({QStringLiteral("op-settings"), form, QStringLiteral("--accept")});
    ASSERT_EQ(settings.exitCode, 0);
    EXPECT_TRUE(settings.output.contains(QStringLiteral("copies=2\n")));
    EXPECT_TRUE(settings.output.contains(QStringLiteral("printer=どこかのプリンタ\ntray=0\n")));

    const QString picture = dir.filePath(QStringLiteral("source.png"));
    ASSERT_EQ(preview({QStringLiteral("source-out"), form, QStringLiteral("--grab"), picture}).exitCode, 0);
    const QImage grabbed(picture);
    EXPECT_GT(grabbed.width(), 200);
    EXPECT_GT(grabbed.height(), 100);

    // An unknown dialog name must end with 2, a form file that does not exist with 1.
    EXPECT_EQ(preview({QStringLiteral("nothing"), form}).exitCode, 2);
    EXPECT_EQ(preview({QStringLiteral("paper"), dir.filePath(QStringLiteral("none.qvf"))}).exitCode, 1);
}

} // namespace
