// dialogpreview as a developer runs it: the image list dialog grabbed on a
// fixture form (grey 192 around the black fixture picture), the form saved
// with its image list, and the usage and unreadable-form errors; the print
// dialogs' OK pressed at once hands the form's own values back.

#include "engine/image/imagelist.h"
#include "engine/model/formdocument.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "tests/support/guiapp.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What one run left behind. The exit code stays -1 when the program did not start or did not end
// in time, which matches none of the codes 0, 1 and 2 the tests expect, so such a run fails its
// test.
struct PreviewRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs the built program to its end and collects both output streams as UTF-8. A run gets 60
// seconds; after that the default result goes back with empty texts, and the QProcess destructor
// kills a child that is still running.
PreviewRun dialogpreview(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Added to the inherited environment, not in place of it: the dialogs then open without a
    // display, while the rest of the caller's variables still reach the child.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(testsupport::ToolPath("/dialogpreview"), arguments);
    PreviewRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Puts the form and both pictures side by side in the test's own folder and returns the form's
// path. The result of a copy is not looked at: a missing form only shows later, in the exit code
// of the run that opens it.
QString copyFixture(const QTemporaryDir &dir)
{
    for (const char *name : {"imagelist.txt", "black.png", "red.png"})
        QFile::copy(testsupport::DataPath("/image/") + name, dir.filePath(name));
    return dir.filePath("imagelist.txt");
}

// One run both grabs the dialog and saves the form, so the two options are tested together. The
// picture is judged by its pixels, and the saved file by opening it with the engine, not by
// comparing text.
TEST(DialogPreview, ImageListGrabAndSave)
{
    QTemporaryDir dir;
    const QString form = copyFixture(dir);
    const QString shot = dir.filePath("list.png");
    const QString saved = dir.filePath("saved.qvf");
    const PreviewRun run = dialogpreview({"image-list", form, "--grab", shot, "--save", saved});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // The preview frame: grey 192 below the black picture of the first file.
    int grey = 0, black = 0;
    // Only exact colours count, so blended edge pixels fall in neither sum. The limits are lower
    // bounds well under a full picture, 12000 black and 2000 grey pixels, which leaves room for
    // fonts and styles to move the layout.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            grey += p == qRgb(192, 192, 192);
            black += p == qRgb(0, 0, 0);
        }
    }
    EXPECT_GT(black, 150 * 80);
    EXPECT_GT(grey, 200 * 10);

    CShowCtrl engine;
    engine.m_bCheckMacrosOnOpen = 0;
    ASSERT_EQ(engine.OpenForm(nullptr, saved), 1);
    const ImageListSettings &list = engine.m_doc.imageList;
    // The counts are asserted, not just expected, because the lines after them index the first
    // entry, which an empty list does not have.
    ASSERT_EQ(list.m_nImageCount, 1);
    EXPECT_EQ(list.m_imageIds[0], QStringLiteral("PNG1"));
    ASSERT_EQ(list.m_images.list.size(), 1u);
    EXPECT_EQ(list.m_images.list[0].kind, ImageListEntry::Kind::Png);
}

// Modes 0 and 1 are the accepted values (the error table below has 2 as a usage error). Each run
// writes a picture of its own, file0.png and file1.png, and is judged by its exit code alone.
TEST(DialogPreview, FileSelectionGrab)
{
    QTemporaryDir dir;
    const QString form = copyFixture(dir);
    for (const char *mode : {"0", "1"}) {
        const PreviewRun run = dialogpreview({"image-file", form, "--mode", mode, "--grab",
                                       dir.filePath(QStringLiteral("file%1.png").arg(mode))});
        EXPECT_EQ(run.exitCode, 0) << mode << run.errors.toStdString();
    }
}

// Exit code 2 stands for a wrong command line and 1 for a form that cannot be opened. The rows
// naming x.qvf, which the test never creates, expect 2: the arguments are checked before the form
// is touched. The last row gives --grab without its file name.
TEST(DialogPreview, ErrorsInOneLine)
{
    QTemporaryDir dir;
    struct Row {
        QStringList arguments;
        int exitCode;
        const char *said;
    } rows[] = {
        {{"image-list"}, 2, "usage: dialogpreview"},
        {{"colour", "x.qvf"}, 2, "usage: dialogpreview"},
        {{"image-file", "x.qvf", "--mode", "2"}, 2, "usage: dialogpreview"},
        {{"image-list", dir.filePath("missing.qvf")}, 1, "cannot open the form"},
        {{"image-list", "x.qvf", "--grab"}, 2, "usage: dialogpreview"},
    };
    for (const Row &row : rows) {
        const PreviewRun run = dialogpreview(row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(row.said)))
            << row.arguments.join(' ').toStdString() << ": " << run.errors.toStdString();
    }
}

TEST(DialogPreviewPrint, AcceptHandsTheFormsValuesBack)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("form.qvf"));
    QFile file(form);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::encodeText(
        QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nB5,1,2570,1820,1,Cffffff,F1,P3\n\n"
                       "@PrintDevice\nどこかのプリンタ\n\n@PrintCopies\n2\n"),
        platform::TextCode::ShiftJis));
    // QFile buffers what is written, so the file has to be closed before another process reads it;
    // otherwise the program could find an empty form.
    file.close();

    const PreviewRun paper = dialogpreview({QStringLiteral("paper"), form, QStringLiteral("--accept")});
    ASSERT_EQ(paper.exitCode, 0);
    EXPECT_TRUE(paper.output.contains(QStringLiteral("paper=B5\nwidth=1820\nlength=2570\norientation=1\n")))
        << paper.output.toStdString();
    EXPECT_TRUE(paper.output.contains(QStringLiteral("fill=ffffff\nfillPrinterArea=1\nfirstPage=3\nshrink=1\n")))
        << paper.output.toStdString();

    // The printer's name makes a full round trip: Shift-JIS in the form, UTF-8 in the program's
    // output. The form has no tray entry, and the dialog reports 0 for it.
    const PreviewRun settings = dialogpreview({QStringLiteral("op-settings"), form, QStringLiteral("--accept")});
    ASSERT_EQ(settings.exitCode, 0);
    EXPECT_TRUE(settings.output.contains(QStringLiteral("copies=2\n")));
    EXPECT_TRUE(settings.output.contains(QStringLiteral("printer=どこかのプリンタ\ntray=0\n")));

    const QString picture = dir.filePath(QStringLiteral("source.png"));
    ASSERT_EQ(dialogpreview({QStringLiteral("source-out"), form, QStringLiteral("--grab"), picture}).exitCode, 0);
    // A picture that was not written or cannot be read loads as a null image of width and height
    // 0, so the size checks cover that case too.
    const QImage grabbed(picture);
    EXPECT_GT(grabbed.width(), 200);
    EXPECT_GT(grabbed.height(), 100);

    // The form is readable here, so the 2 comes from the unknown dialog name; the next line has a
    // known dialog and a missing form, hence 1.
    EXPECT_EQ(dialogpreview({QStringLiteral("nothing"), form}).exitCode, 2);
    EXPECT_EQ(dialogpreview({QStringLiteral("paper"), dir.filePath(QStringLiteral("none.qvf"))}).exitCode, 1);
}

// The data dialogs: the read options and the character code hand the
// form's values back unchanged; the database dialog lists a SQLite file's
// tables and view, hands its fields back and never prints a password.
TEST(DialogPreviewData, AcceptHandsTheFormsDataSettingsBack)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("fx.db"));
    {
        // The connection has a name of its own, so the default connection is left alone. The block
        // ends the life of both the connection object and the query.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fx"));
        db.setDatabaseName(database);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec(QStringLiteral("create table A (id integer, x text)"));
        q.exec(QStringLiteral("create view V as select x from A"));
        db.close();
    }
    // Comes after the block on purpose: Qt warns and leaves queries unusable when a connection is
    // removed while a QSqlDatabase or QSqlQuery still uses it. The file itself stays for the child
    // process to open.
    QSqlDatabase::removeDatabase(QStringLiteral("fx"));
    const QString form = dir.filePath(QStringLiteral("data.qvf"));
    QFile file(form);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::encodeText(
        QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100\n\n@CsvTrim\n1\n\n"
                       "@SkipSace\n1\n\n@TxDataType\n2\n\n@DBSet\nConnect:Driver=QSQLITE;Database=")
            + database
            + QStringLiteral(";Password=hidden\nsql:select * from A\nA.id,tagA\n\n"),
        platform::TextCode::ShiftJis));
    file.close();

    const PreviewRun options = dialogpreview({QStringLiteral("read-options"), form, QStringLiteral("--accept")});
    ASSERT_EQ(options.exitCode, 0) << options.errors.toStdString();
    // The whole output is compared, so an extra line fails too. The form sets only @CsvTrim and
    // @SkipSace; @DbTrim and @DoubleQut are absent from it and are reported as 0.
    EXPECT_EQ(options.output, QStringLiteral("@CsvTrim=1\n@DbTrim=0\n@DoubleQut=0\n@SkipSace=1\n"));
    const PreviewRun code = dialogpreview({QStringLiteral("char-code"), form, QStringLiteral("--accept")});
    EXPECT_EQ(code.output, QStringLiteral("@TxDataType=2\n"));

    const PreviewRun db = dialogpreview({QStringLiteral("db-access"), form, QStringLiteral("--accept")});
    ASSERT_EQ(db.exitCode, 0) << db.errors.toStdString();
    EXPECT_TRUE(db.output.contains(QStringLiteral("sql=select * from A\n")));
    EXPECT_TRUE(db.output.contains(QStringLiteral("fields=A.id\n")));
    // Both streams are searched, as the text could slip out in a message as well as in the values.
    // The exit code asserted above gives these checks their meaning: a run that printed nothing
    // would pass them.
    EXPECT_FALSE(db.output.contains(QStringLiteral("hidden")));
    EXPECT_FALSE(db.errors.contains(QStringLiteral("hidden")));
    const QString picture = dir.filePath(QStringLiteral("db.png"));
    ASSERT_EQ(dialogpreview({QStringLiteral("db-access"), form, QStringLiteral("--grab"), picture}).exitCode, 0);
    EXPECT_GT(QImage(picture).width(), 600);
}

} // namespace

namespace {

// Writes a form in Shift-JIS and returns its path. The file is closed when the function returns,
// so a program started afterwards reads all of it. The path also comes back when the file could
// not be opened; the run that needs the form then fails.
QString writeForm(const QTemporaryDir &dir, const char *name, const QString &text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(platform::encodeText(text, platform::TextCode::ShiftJis));
    return path;
}

} // namespace

// The @SeetType numbers come back by position: 3 columns, 8 rows, width 7000, height -3700 with
// its sign kept, and the last 1 as the order. The fifth and sixth, 1300 and -800, are not
// compared.
TEST(DialogPreviewRun, StickerAndLadderDialogsHandTheFormsValuesBack)
{
    QTemporaryDir dir;
    const QString sticker = writeForm(dir, "sticker.qvf", QStringLiteral(
        "@EditorVer\n8.0.0\n\n@SeetType\n3,8,7000,-3700,1300,-800,1\n\n"
        "@PaperSize\nA4,0,2970,2100,0\n"));
    const QString ladder = writeForm(dir, "ladder.qvf", QStringLiteral(
        "@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n\n@LadderType\n"
        "1000,19000,-1000,-3000,-3500,-25000,-26000,-2000,-1500,B1,C808080,S1\n"));

    const PreviewRun sheet = dialogpreview({QStringLiteral("sticker-type"), sticker, QStringLiteral("--accept")});
    ASSERT_EQ(sheet.exitCode, 0) << sheet.errors.toStdString();
    EXPECT_TRUE(sheet.output.contains(QStringLiteral("columns=3\nrows=8\n"))) << sheet.output.toStdString();
    EXPECT_TRUE(sheet.output.contains(QStringLiteral("width=7000\nheight=-3700\norder=1\n")))
        << sheet.output.toStdString();

    // The sticker form has no section for this dialog, so this run shows what it hands back
    // without one: zeros, and a normal exit.
    const PreviewRun area = dialogpreview({QStringLiteral("display-area"), sticker, QStringLiteral("--accept")});
    ASSERT_EQ(area.exitCode, 0);
    EXPECT_TRUE(area.output.contains(QStringLiteral("height=0\nwidth=0\nshape=0\n"))) << area.output.toStdString();

    // The nine distances keep their order and signs. The lettered marks behind them are told apart
    // by letter: B1 gives stripe=1, C808080 the fill and S1 stripeStart=1.
    const PreviewRun lad = dialogpreview({QStringLiteral("ladder-area"), ladder, QStringLiteral("--accept")});
    ASSERT_EQ(lad.exitCode, 0);
    EXPECT_TRUE(lad.output.contains(QStringLiteral(
        "values=1000,19000,-1000,-3000,-3500,-25000,-26000,-2000,-1500\nfill=808080\nstripe=1\nstripeStart=1\n")))
        << lad.output.toStdString();

    // The swatch shows the fill colour at its place.
    const QString picture = dir.filePath(QStringLiteral("ladder.png"));
    ASSERT_EQ(dialogpreview({QStringLiteral("ladder-area"), ladder, QStringLiteral("--grab"), picture}).exitCode, 0);
    const QImage grabbed(picture);
    ASSERT_GT(grabbed.height(), 360);
    // The swatch's place is given in logical pixels and scaled to the image: at ratio 1 the pixel
    // read is (275, 343), at ratio 2 it is (550, 686). The fill 808080 is 128 in each channel. A
    // change to the dialog's layout means new coordinates here.
    const qreal ratio = grabbed.devicePixelRatio();
    EXPECT_EQ(grabbed.pixelColor(int(275 * ratio), int(343 * ratio)), QColor(128, 128, 128));
}

// Column numbers change base on the way: $FormColm,2 in the file is 1 in the output and in the
// engine, and it must still be 1 after saving and reopening, so the writer has to add the one
// back.
TEST(DialogPreviewRun, ControlFormDialogsSaveWhatTheFormReadsBack)
{
    QTemporaryDir dir;
    const QString child = QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n");
    // The two listed forms exist as real files beside the switching form; only the default form it
    // names is left out.
    writeForm(dir, "a.qvf", child);
    writeForm(dir, "b.qvf", child);
    const QString sw = writeForm(dir, "switch.qvf", QStringLiteral(
        "@EditorVer\n8.0.0\n\n@CtrlForm\n$CtrlFormType,1\n$FormColm,2\n$DefaultForm,gone.qvf\n"
        "$SpoolTyp,1\n$FormList\nA,a.qvf,0\n  B,b.qvf,0\n\n"));
    // Both halves of the test save to this path. The first engine has read the file before the
    // second run replaces it, so the order of the halves matters.
    const QString saved = dir.filePath(QStringLiteral("saved.qvf"));
    const PreviewRun run = dialogpreview({QStringLiteral("switch-form"), sw, QStringLiteral("--accept"),
                                          QStringLiteral("--save"), saved});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The default form is missing from the folder and still kept; the
    // leading blanks of a switch value stay.
    EXPECT_TRUE(run.output.contains(QStringLiteral(
        "spoolType=1\nskipFirstLine=0\nformColumn=1\ndefaultForm=gone.qvf\nserialPages=0\n"
        "stopAtChange=0\nform=0,A,a.qvf\nform=0,  B,b.qvf\nchanged=0\n")))
        << run.output.toStdString();
    CShowCtrl engine;
    ASSERT_EQ(engine.OpenForm(nullptr, saved), 1);
    const ControlFormSettings &c = engine.m_doc.control;
    EXPECT_EQ(c.m_nCtrlFormType, 1);
    EXPECT_EQ(c.m_nFormColm, 1);
    EXPECT_EQ(c.m_strDefaultForm, QStringLiteral("gone.qvf"));
    // Guards the indexing below. The second entry is the one checked because its value has the
    // leading blanks.
    ASSERT_EQ(c.m_ctrlForms.size(), 2u);
    EXPECT_EQ(c.m_ctrlForms[1].data, QStringLiteral("  B"));
    EXPECT_EQ(c.m_ctrlForms[1].formFile, QStringLiteral("b.qvf"));

    // A multi-page form keeps each form's one-page mark (the entry's option
    // number) through the dialog and the file.
    const QString multi = writeForm(dir, "multi.qvf", QStringLiteral(
        "@EditorVer\n8.0.0\n\n@CtrlForm\n$CtrlFormType,2\n$MultBreakColm,2,0\n$SpoolTyp,0\n"
        "$FormList\n1,a.qvf,2\n2,b.qvf,1\n\n"));
    const PreviewRun pages = dialogpreview({QStringLiteral("multi-page"), multi, QStringLiteral("--accept"),
                                            QStringLiteral("--save"), saved});
    ASSERT_EQ(pages.exitCode, 0) << pages.errors.toStdString();
    // The entry's last number is printed first: the file's "1,a.qvf,2" becomes form=2,1,a.qvf. The
    // break column is again one less than in the file, 2 there and 1 here.
    EXPECT_TRUE(pages.output.contains(QStringLiteral(
        "breakColumn=1\nmultiRow=0\nform=2,1,a.qvf\nform=1,2,b.qvf\nchanged=0\n")))
        << pages.output.toStdString();
    // A fresh engine, so that nothing kept from the switching form can stand in for what the
    // second file holds.
    CShowCtrl reread;
    ASSERT_EQ(reread.OpenForm(nullptr, saved), 1);
    ASSERT_EQ(reread.m_doc.control.m_ctrlForms.size(), 2u);
    EXPECT_EQ(reread.m_doc.control.m_ctrlForms[0].kind, 2);
    EXPECT_EQ(reread.m_doc.control.m_nMultBreakColm, 1);
}

// The first group names Dept behind a colon, and the @Text section has an object of that name; the
// second group names nothing. The output gives the name without the colon.
TEST(DialogPreviewRun, LadderGroupDialogHandsTheGroupsBack)
{
    QTemporaryDir dir;
    const QString ladder = writeForm(dir, "groups.qvf", QStringLiteral(
        "@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n\n@LadderType\n"
        "0,21000,-3000,-6000,-26000,-25000,-27000,-4000,1500\n\n"
        "@LadderGroup\n500,300,1,0,1,:Dept\n200,0,0,1,0\n\n"
        "@Text\n\"Dept\",100,-100,600,-200,0,0,0,0,0,0,4,0\n"));
    // OK at once: nothing changed, the groups as the form has them.
    const PreviewRun run = dialogpreview({QStringLiteral("ladder-groups"), ladder, QStringLiteral("--accept")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The four state lines must open the output, in this order. The groups after them are only
    // counted, one group= for each of the two @LadderGroup rows, and searched for the name.
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("changed=0\nkind=0\nindex=0\napplied=0\n")))
        << run.output.toStdString();
    EXPECT_EQ(run.output.count(QStringLiteral("group=")), 2) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral(",Dept\n"))) << run.output.toStdString();

    const QString picture = dir.filePath(QStringLiteral("groups.png"));
    ASSERT_EQ(dialogpreview({QStringLiteral("ladder-groups"), ladder, QStringLiteral("--grab"), picture}).exitCode, 0);
    EXPECT_GT(QImage(picture).width(), 300);
}
