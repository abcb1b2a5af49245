// Bad input: whatever a form file holds, reading it ends in a clear failure
// or in the unsupported-content flag, never in a crash or a read past the
// end of anything (this suite is also run under AddressSanitizer).

#include "formtesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace formtest;

namespace {

// The tests share one pattern: build bytes or a form text, damage or overload it, store it in the
// fixture's own folder and look at what readForm returns. A result of 0 is a failed read, 1 a
// completed one.
class BadInput : public ::testing::Test {
protected:
    // Opening for writing cuts an existing file to nothing, so loops can store again and again
    // under the same name. The file is closed when the function returns, which flushes the bytes
    // before a reader opens the path. EXPECT is used because ASSERT cannot leave a function that
    // returns a value.
    QString store(const QByteArray &bytes, const QString &name = QStringLiteral("bad.qvf"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Goes through a file because the packer writes to a path; the raw bytes come back so that a
    // test can cut or change them. The name differs from the default of store(), so the two files
    // do not overwrite each other.
    QByteArray packedBytes(const QString &text)
    {
        const QString path = dir.filePath(QStringLiteral("good.qvf"));
        EXPECT_TRUE(writePackedForm(path, text));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // A read that failed outright, or one that knows it missed something.
    static bool clearOutcome(const ReadResult &r)
    {
        // What this rejects is a result of 1 with the flag at 0: a form that lost content without
        // saying so. The engine is looked at only when the read succeeded.
        return r.result == 0 || r.engine->m_doc.header.m_bUnsupportedContent == 1;
    }

    QTemporaryDir dir;
};

TEST_F(BadInput, TruncatedPackedFilesFailClearly)
{
    const QByteArray good = packedBytes(fixtureText(QStringLiteral("normal.txt")));
    ASSERT_GT(good.size(), 200);
    // The step grows with the size: every length from 0 to 16 is tried, then 18, 20, 22, 24, 27
    // and so on, dense at the start and sparse in the data. The lower bound of 1 keeps the loop
    // moving while size / 8 is still 0. The full length is never reached, so each stored file
    // really is cut.
    for (qsizetype size = 0; size < good.size(); size += std::max<qsizetype>(1, size / 8)) {
        auto r = readForm(store(good.left(size)));
        EXPECT_EQ(r->result, 0) << "cut at " << size;
        // A failed read must not leave half a form behind in the engine.
        EXPECT_TRUE(r->engine->m_doc.m_objects.empty());
    }
}

TEST_F(BadInput, CorruptPackedEntriesFailClearly)
{
    const QByteArray good = packedBytes(fixtureText(QStringLiteral("normal.txt")));
    // The fixed seed repeats the same forty damages on every run, so a failure can be reproduced
    // from the byte position in its message.
    QRandomGenerator random(20240401);
    for (int round = 0; round < 40; ++round) {
        QByteArray bad = good;
        // Damage the deflated data, the headers or the directory.
        const qsizetype at = random.bounded(qsizetype(4), bad.size());
        // The mask runs from 1 to 255 and is never 0, so the byte always changes; the first four
        // bytes are never picked.
        bad[at] = char(bad[at] ^ (1 + random.bounded(255)));
        auto r = readForm(store(bad));
        EXPECT_TRUE(r->result == 0 || r->result == 1) << "byte " << at;
        if (r->result == 1) {
            // Only a change the archive does not notice (a date, a name) reads at all.
            EXPECT_EQ(r->engine->m_doc.m_objects.size(), 23u) << "byte " << at;
        }
    }
}

TEST_F(BadInput, BinaryGarbage)
{
    QRandomGenerator random(77);
    for (int size : {1, 5, 30, 40, 100, 4096, 200000}) {
        QByteArray bytes(size, Qt::Uninitialized);
        // The array starts with undefined contents, so every byte has to be set before it is
        // stored.
        for (char &c : bytes)
            c = char(random.bounded(256));
        auto packed = readForm(store(bytes));
        // Bytes that do not begin with "@EditorVer" are taken for a packed form, and there garbage
        // has to fail outright. The plain form below has a valid start, so a partial read with the
        // flag set is accepted as well.
        EXPECT_EQ(packed->result, 0) << size;
        // The same behind a plain form's first line: Shift-JIS that does not decode.
        auto plain = readForm(store(QByteArray("@EditorVer\r\n8\r\n\r\n@Line\r\n") + bytes,
                                    QStringLiteral("plain.qvf")));
        EXPECT_TRUE(clearOutcome(*plain)) << size;
    }
}

TEST_F(BadInput, PackedTextThatIsNoForm)
{
    // The packing itself is in order here, so the failure has to come from the text inside, which
    // opens no section.
    auto r = readForm(store(packedBytes(QStringLiteral("just some words\nand more\n"))));
    EXPECT_EQ(r->result, 0);
    EXPECT_FALSE(r->engine->FormFileError().isEmpty());
}

TEST_F(BadInput, UnknownSectionsAndValues)
{
    // "value,@Lock" does not begin with "@" and is only data of the unknown section, while the
    // "@Lock" on the next line opens a section although no blank line stands before it. The odd
    // letter values at the ends of the two records must not cost the objects themselves.
    auto r = readForm(store(packedBytes(QStringLiteral(
        "@EditorVer\n8\n\n@Future\nvalue,@Lock\n@Lock\n1\n\n"
        "@Line\n0,0,1,-1,0,0,1,4,Z9,X\n\n@Text\n\"t\",0,0,1,-1,0,0,0,0,0,0,4,0,:Q1,W3x\n"))));
    EXPECT_EQ(r->result, 1);
    EXPECT_EQ(r->engine->m_doc.header.m_bUnsupportedContent, 1);
    EXPECT_EQ(r->engine->m_doc.locks.m_bFormLock, 1);  // read again at the top level
    EXPECT_EQ(r->engine->m_doc.m_objects.size(), 2u);
}

TEST_F(BadInput, OutOfRangeNumbersAndNegativeCounts)
{
    const QString huge = QStringLiteral("99999999999999999999");
    QString text = QStringLiteral("@EditorVer\n8\n\n@PaperSize\nA4,%1,%1,%1,%1,T%1:%1:%1,P-%1\n\n"
                                  "@PaperSize\nA4,0,2970,2100,0,T-1\n\n"
                                  "@CSVADD\nC-5,S1,S2,S3,S4,S5,S6,S7,T9,T9\n\n"
                                  "@HtmlConvInfo\n1,2,3,4,5,6,7,8\n\n"
                                  "@ExcelConvInfo\n1,2,3,4,5,6,7,8,9,10,11,12,13,14\n\n"
                                  "@SeetType\n%1,-%1,%1,%1,%1,%1,%1,%1\n\n"
                                  "@Font\n\"x\",%1,P\n\"y\",-%1\n\",\n\"z\",1e999,P\n\n"
                                  "@LadderType\n%1,-%1,%1,%1,%1,%1,%1,%1,%1,B%1,C%1\n\n"
                                  "@LadderGroup\n%1,%1,1,1,1\n%1,%1,0,0,0\n-%1,-%1\n\n"
                                  "@SectionSize\n1e999,-1e999,%1,nan,1e-999\n\n"
                                  "@Line\n%1,-%1,%1,%1,%1,%1,%1,%1,R%1ABCDEFGHIJ\n\n"
                                  "@Static\n\"s\",0,0,1,-1,%1,0,0,0,0,0,%1,0,A%1,W1%1\n\n"
                                  "@Text\n\"t\",0,0,1,-1,-%1,%1,0,0,0,0,-%1,0,H-%1,W-%1\n\n"
                                  "@Page\n%1,%1,\"%d%n%s\",0,0,1,1,%1,F%1\n\n"
                                  "@PolyLine\n0,0,1,4,1,2,3\n\n"
                                  "@TyleMode\nN%1:T:L:B,N\n\n"
                                  "@GroupSelectItem\n%1,-1,0\n-%1\n\n"
                                  "@Lockobjects\n%1,-%1,0\n");
    // arg() puts the twenty nines in every "%1", including those behind a minus sign or a letter.
    // "%d%n%s" in the page format carries no digit and therefore stays in the text as it is.
    auto r = readForm(store(packedBytes(text.arg(huge))));
    EXPECT_EQ(r->result, 1);
    const CShowCtrl &e = *r->engine;
    // A negative count is kept as read, so code that loops over it or sizes something by it has to
    // expect values below zero.
    EXPECT_EQ(e.m_doc.data.m_nAddCsvCount, -5);
    EXPECT_EQ(e.m_doc.output.m_htmlConv[3], 4);
    EXPECT_EQ(e.m_doc.paper.m_nFoldPitch, 0);  // a negative fold count computes nothing
    // Four records make four fonts: the one consisting only of a quote and a comma counts too, and
    // so does the one whose size is 1e999.
    EXPECT_EQ(e.FontCount(), 4);
    EXPECT_EQ(e.m_doc.m_tiles.size(), 2u);
    // None of the three numbers, one far too large, one far below zero and 0 itself, picks an
    // object.
    EXPECT_TRUE(e.m_doc.locks.m_lockedObjects.empty());
    // The engine writes back what it read without trouble.
    auto &engine = *r->engine;
    EXPECT_EQ(engine.WriteFormFile(dir.filePath(QStringLiteral("out.qvf"))), 1);
}

TEST_F(BadInput, ManyFontsAreRefusedBeyondTheTable)
{
    QString text = QStringLiteral("@EditorVer\n8\n\n@Font\n");
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("\"F%1\",10,P\n").arg(i);
    auto r = readForm(store(packedBytes(text)));
    // The surplus records are dropped and reported through the flag; the table neither grows nor
    // wraps round. The test relies on the limit lying below 300.
    EXPECT_EQ(r->engine->FontCount(), CShowCtrl::kMaxFonts);
    EXPECT_EQ(r->engine->m_doc.header.m_bUnsupportedContent, 1);
}

TEST_F(BadInput, HugeRecordLines)
{
    // Four leading numbers are followed by 200000 coordinates, which pair up to the 100000 points
    // expected below.
    QString text = QStringLiteral("@EditorVer\n8\n\n@PolyLine\n0,0,1,4");
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral(",%1").arg(i % 1000);
    // A quote closes a value only before a comma or at the end of the line, so of these 100000
    // quotes just the last one closes. Nothing follows it, and the test does not demand an object
    // from this record.
    text += QStringLiteral("\n\n@Static\n\"") + QString(100000, u'"') + QStringLiteral(",\n");
    auto r = readForm(store(packedBytes(text)));
    EXPECT_EQ(r->result, 1);
    ASSERT_GE(r->engine->m_doc.m_objects.size(), 1u);
    EXPECT_EQ(static_cast<CPolyLinePrntObj *>(r->engine->m_doc.m_objects[0])->m_data.m_aPoints.size(),
              100000u);
}

TEST_F(BadInput, EmptyFileAndDirectory)
{
    EXPECT_EQ(readForm(store(QByteArray()))->result, 0);
    EXPECT_EQ(readForm(dir.path())->result, 0);
}

// "@TemplateFile" names an image the form was laid out on. The name comes
// from the form, so it is confined as image names are: a pseudo file (here
// /proc/self/fd/N, a way to any file the process has open) is not read, an
// ordinary file is.
TEST_F(BadInput, TemplateFileIsConfinedLikeImageNames)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString bmp = dir.filePath(QStringLiteral("template.bmp"));
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    QFile open(bmp);
    // The file stays open through the whole loop, because the descriptor path exists only as long
    // as the descriptor does.
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    const QString viaProc = QStringLiteral("/proc/self/fd/%1").arg(open.handle());
    // Proves that the pseudo path looks like an ordinary file to QFileInfo, so a mere isFile()
    // test would let it through.
    ASSERT_TRUE(QFileInfo(viaProc).isFile());
    struct Case {
        QString name;
        int loaded;
    } cases[] = {{bmp, 1}, {viaProc, 0}, {QStringLiteral("/proc/self/environ"), 0}};
    const QString form = fixtureText(QStringLiteral("normal.txt"));
    // Without this text in the fixture the replacement below would do nothing, and every case
    // would test the same form.
    ASSERT_TRUE(form.contains(QStringLiteral("\"template.png\",1")));
    for (const Case &c : cases) {
        QString text = form;
        text.replace(QStringLiteral("\"template.png\""), u'"' + c.name + u'"');
        const QString path = dir.filePath(QStringLiteral("template.qvf"));
        ASSERT_TRUE(writePackedForm(path, text));
        auto r = readForm(path);
        // A refused image is no failure of the form: the read still gives 1 and only the template
        // flag stays 0.
        ASSERT_EQ(r->result, 1) << c.name.toStdString();
        EXPECT_EQ(r->engine->m_doc.underlay.m_bTemplateLoaded, c.loaded) << c.name.toStdString();
    }
}

// The template image stays in the form's folder (or its image folders) by
// real path: a name climbing out, an absolute name elsewhere and a link
// leading out are not read; names inside are, absolute ones too.
TEST_F(BadInput, TemplateFileStaysInTheFormsFolders)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("forms/pictures")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("outside")));
    const QString forms = dir.filePath(QStringLiteral("forms"));
    const QString outside = dir.filePath(QStringLiteral("outside/x.bmp"));
    ASSERT_TRUE(picture.save(outside, "BMP"));
    ASSERT_TRUE(picture.save(forms + QStringLiteral("/pictures/in.bmp"), "BMP"));
    // One link points to a file and the other to a folder, so a path has to be resolved in its
    // middle parts as well as in its last one.
    ASSERT_TRUE(QFile::link(outside, forms + QStringLiteral("/link.bmp")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")),
                            forms + QStringLiteral("/away")));
    // The absolute name with "/../outside" begins with the text of the form's folder, so comparing
    // the beginnings of unresolved paths would accept it. The backslash row shows that either
    // separator reaches the same image.
    struct Case {
        QString name;
        int loaded;
    } cases[] = {
        {QStringLiteral("pictures/in.bmp"), 1},
        {QStringLiteral("pictures\\in.bmp"), 1},
        {forms + QStringLiteral("/pictures/in.bmp"), 1},
        {QStringLiteral("../outside/x.bmp"), 0},
        {QStringLiteral("pictures/../../outside/x.bmp"), 0},
        {outside, 0},
        {forms + QStringLiteral("/../outside/x.bmp"), 0},
        {QStringLiteral("link.bmp"), 0},
        {QStringLiteral("away/x.bmp"), 0},
        {QStringLiteral("/etc/passwd"), 0},
    };
    const QString form = fixtureText(QStringLiteral("normal.txt"));
    for (const Case &c : cases) {
        QString text = form;
        text.replace(QStringLiteral("\"template.png\""), u'"' + c.name + u'"');
        // The form lies in "forms" and not in the fixture's root, otherwise "outside" would be
        // inside the form's own folder.
        const QString path = forms + QStringLiteral("/template.qvf");
        ASSERT_TRUE(writePackedForm(path, text));
        auto r = readForm(path);
        ASSERT_EQ(r->result, 1) << c.name.toStdString();
        EXPECT_EQ(r->engine->m_doc.underlay.m_bTemplateLoaded, c.loaded) << c.name.toStdString();
    }
}

// The image folders of "@BitmapList" are the form's own text: a folder
// named outside the form's folder ("/etc" with an entry "shadow", or "/"
// with an absolute template name) reads nothing there; a folder inside the
// form's works as before.
TEST_F(BadInput, ImageFoldersTheFormNamesWidenNothing)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("forms/pictures")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("outside")));
    const QString forms = dir.filePath(QStringLiteral("forms"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    // The same picture lies under the same name inside and outside, so only the folder decides
    // whether it loads.
    ASSERT_TRUE(picture.save(outside + QStringLiteral("/logo.bmp"), "BMP"));
    ASSERT_TRUE(picture.save(forms + QStringLiteral("/pictures/logo.bmp"), "BMP"));
    struct Case {
        QString folder;
        QString templateName;
        bool imageLoaded;
        int templateLoaded;
    } cases[] = {
        {outside, QStringLiteral("logo.bmp"), false, 0},
        {QStringLiteral("/"), outside + QStringLiteral("/logo.bmp"), false, 0},
        {QStringLiteral("../outside"), QStringLiteral("../outside/logo.bmp"), false, 0},
        {QStringLiteral("pictures"), QStringLiteral("pictures/logo.bmp"), true, 1},
        {forms + QStringLiteral("/pictures"), forms + QStringLiteral("/pictures/logo.bmp"),
         true, 1},
    };
    const QString form = fixtureText(QStringLiteral("normal.txt"));
    // The first line of the section holds the folder, the next one an id and its file. Both
    // replacements below need the fixture's exact text.
    ASSERT_TRUE(form.contains(QStringLiteral("@BitmapList\n\"\",\"\"\n\"logo\",\"logo.png\"")));
    for (const Case &c : cases) {
        QString text = form;
        text.replace(QStringLiteral("@BitmapList\n\"\",\"\"\n\"logo\",\"logo.png\""),
                     QStringLiteral("@BitmapList\n\"%1\",\"\"\n\"logo\",\"logo.bmp\"")
                         .arg(c.folder));
        text.replace(QStringLiteral("\"template.png\""), u'"' + c.templateName + u'"');
        const QString path = forms + QStringLiteral("/folders.qvf");
        ASSERT_TRUE(writePackedForm(path, text));
        auto r = readForm(path);
        ASSERT_EQ(r->result, 1) << c.folder.toStdString();
        const auto &list = r->engine->m_doc.imageList.m_images.list;
        // An image that was not read keeps its entry with the kind Empty, so the list has to hold
        // something in either case before its first entry is looked at.
        ASSERT_FALSE(list.empty()) << c.folder.toStdString();
        EXPECT_EQ(list[0].kind != ImageListEntry::Kind::Empty, c.imageLoaded)
            << c.folder.toStdString();
        EXPECT_EQ(r->engine->m_doc.underlay.m_bTemplateLoaded, c.templateLoaded)
            << c.folder.toStdString();
    }
}

} // namespace
