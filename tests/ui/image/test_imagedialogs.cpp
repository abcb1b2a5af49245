// The image dialogs: listing a folder, new ids, the list's rules and its OK
// in the logic classes; the dialogs worked with their messages answered by
// the test's asker, and the preview frame grabbed.

#include "ui/common/messageasker.h"
#include "ui/image/imagedialogs.h"
#include "ui/image/imagelisting.h"

#include "engine/edit/imagelistedit.h"
#include "engine/image/imagelist.h"
#include "engine/model/formwriter.h"
#include "engine/run/showctrl.h"
#include "tests/support/testpaths.h"
#include "tests/support/guiapp.h"
#include "tests/support/toldmessages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace imagedlg;

using testsupport::Told;

// Exercises the image dialogs from the bottom up: folder listing and id building as plain
// functions, then the logic classes, then the dialogs driven through their widgets. Each test
// builds its own temporary folder, and most place an engine's form path in it with FormIn, so
// relative image folders resolve there. The CImageListDlg tests create Told before the dialog, so
// that messages land in a list to compare instead of waiting for a user. An accepted edit is then
// read back from the engine's document, which the dialog changes in place.
void writePng(const QString &path, QColor colour = Qt::black, QSize size = {40, 30})
{
    // RGB32 has no transparency and PNG is lossless, so a pixel sampled from a preview can be
    // compared with the fill colour exactly.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A fatal assertion in a helper returns from the helper alone. The calling test is marked
    // failed but runs on.
    ASSERT_TRUE(image.save(path, "PNG"));
}

// Enough for tests that look at names and not at pictures: the default single byte cannot be
// decoded as an image. Use writePng where a picture has to load.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The QFile destructor flushes and closes, so the content is on disk when the helper returns.
    file.write(bytes);
}

// An engine whose form lies in `folder` (as if opened from there).
struct FormIn {
    // No form.qvf is written or opened. The path is set straight into the document header, which
    // is all that resolving folders needs. With the default argument the document has no image
    // folder, the case in which opening the list gives kNoFolderMessage.
    explicit FormIn(const QString &folder, const QString &imageFolder = QString())
    {
        engine.m_doc.header.m_strFormPath = folder + QStringLiteral("/form.qvf");
        engine.m_doc.imageList.m_strImageFolder = imageFolder;
    }
    // Dialogs take this engine by reference, so a FormIn has to be declared before the dialog that
    // uses it and so be destroyed after it.
    CShowCtrl engine;
};

// The folder mixes accepted and ignored extensions, upper and lower case and a name without a dot.
// QStringList equality compares order too, so the rows fix the sequence as well as the choice of
// files.
TEST(ImageListing, PatternsAndMessages)
{
    QTemporaryDir dir;
    for (const char *name : {"a.jpeg", "b.JPG", "c.png", "d.txt", "e.tif", "f.tiff", "readme",
                             "g.emf", "h.Bmp", "i.gif"})
        touch(dir.filePath(QString::fromLatin1(name)));
    // A folder whose name matches a pattern. It is absent from both expected lists, so the listing
    // has to take files and leave folders out.
    QDir(dir.path()).mkdir(QStringLiteral("sub.png"));
    // Files come grouped by pattern, not in plain name order: h.Bmp leads although a.jpeg sorts
    // first. The two pattern sets differ in one place, where the image list puts g.emf before
    // c.png and the file selection puts c.png first. f.tiff, d.txt and readme match neither set.
    struct Row {
        const char *name;
        Patterns patterns;
        QStringList files;
    } rows[] = {
        {"list", Patterns::ImageList,
         {"h.Bmp", "i.gif", "b.JPG", "a.jpeg", "g.emf", "c.png", "e.tif"}},
        {"selection", Patterns::FileSelection,
         {"h.Bmp", "i.gif", "b.JPG", "a.jpeg", "c.png", "g.emf", "e.tif"}},
    };
    for (const Row &row : rows) {
        const Listing listing = ListImageFiles(dir.path(), row.patterns);
        EXPECT_EQ(listing.files, row.files) << row.name;
        EXPECT_TRUE(listing.message.isEmpty()) << row.name;
    }
    // "*.jpg" never lists the ".jpeg" file, and a.jpeg is listed once.
    EXPECT_EQ(ListImageFiles(dir.path(), Patterns::FileSelection).files.count("a.jpeg"), 1);

    // A folder that can be read but holds no images and a folder that does not exist give
    // different messages.
    QTemporaryDir empty;
    EXPECT_EQ(ListImageFiles(empty.path(), Patterns::ImageList).message,
              QStringLiteral("このディレクトリには画像ファイルがありません。"));
    EXPECT_EQ(ListImageFiles(empty.filePath("missing"), Patterns::ImageList).message,
              QStringLiteral("指定されたディレクトリに移動できません"));
    // The current directory belongs to the whole process, so a listing that moved into the folder
    // and stayed there would change how later relative paths resolve.
    const QString here = QDir::currentPath();
    ListImageFiles(dir.path(), Patterns::ImageList);
    EXPECT_EQ(QDir::currentPath(), here);
}

// An id is the upper-cased text after the first dot plus a number one past the highest in use for
// that prefix. PNG1 and PNG3 give PNG4, so gaps stay open, and a.tar.gz gives TAR.GZ1. A name
// without a dot serves whole as the prefix. For photo.JPG neither PNG7 nor JPG1X counts, the
// latter because of its trailing letter, so numbering starts at 1.
TEST(ImageListing, NewIds)
{
    struct Row {
        const char *file;
        QStringList ids;
        const char *id;
    } rows[] = {
        {"logo.png", {}, "PNG1"},
        {"logo.png", {"PNG1", "PNG3"}, "PNG4"},
        {"next.png", {"PNG1"}, "PNG2"},
        {"readme", {}, "README1"},
        {"a.tar.gz", {}, "TAR.GZ1"},
        {"photo.JPG", {"PNG7", "JPG1X"}, "JPG1"},
        {"b.jpeg", {"JPG4"}, "JPEG1"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(NewImageId(QString::fromLatin1(row.file), row.ids), QString::fromLatin1(row.id))
            << row.file;
}

TEST(ImageListLogicTest, OpeningWithoutFolderAndAdding)
{
    QTemporaryDir dir;
    // Numbers are padded to two digits, p01 to p12, so name order equals number order and files[i]
    // is image i + 1. Twelve is two more than the list takes.
    for (int i = 1; i <= 12; ++i)
        touch(dir.filePath(QStringLiteral("p%1.png").arg(i, 2, 10, QChar(u'0'))));
    FormIn form(dir.path());
    ImageListLogic logic;
    EXPECT_EQ(logic.Open(form.engine.m_doc, QDir::currentPath()), QStringList{kNoFolderMessage});
    // The logic counts as changed before any edit, because Open had to fall back to the form's
    // folder.
    EXPECT_TRUE(logic.changed);
    EXPECT_EQ(logic.editFolder, dir.path());
    // The form's own folder is shown as empty text, the inverse of FolderFromText, which turns
    // empty text into that folder.
    EXPECT_EQ(logic.FolderText(), QString());
    EXPECT_EQ(logic.files.size(), 12);

    // Twelve images, an empty list: ten added, one message.
    EXPECT_EQ(logic.AddAll(), QStringList{kTooManyMessage});
    // Fatal, because the next lines index up to entry 9.
    ASSERT_EQ(logic.entries.size(), 10u);
    EXPECT_EQ(logic.entries[0].id, QStringLiteral("PNG1"));
    EXPECT_EQ(logic.entries[9].id, QStringLiteral("PNG10"));
    // Add takes an index into files, not into entries: 11 is p12.png, which is not listed yet and
    // is refused because the list is full.
    EXPECT_EQ(logic.Add(11), kListFullMessage);

    // Remove works on the selected entry, so Select has to come first. Entry 0 is p01.png, and the
    // later entries move up by one.
    logic.Select(0);
    logic.Remove();
    EXPECT_EQ(logic.entries.size(), 9u);
    EXPECT_EQ(logic.entries[0].fileName, QStringLiteral("p02.png"));
    // files[1] is p02.png, now entry 0, so it is a duplicate. files[0] is p01.png, just removed,
    // so it can be added again, and the empty string returned means success.
    EXPECT_EQ(logic.Add(1), kAlreadyAddedMessage);
    EXPECT_EQ(logic.Add(0), QString());
    // PNG2 to PNG10 are still in use, so the new id is one past the highest. The freed PNG1 is not
    // handed out again.
    EXPECT_EQ(logic.entries.back().id, QStringLiteral("PNG11"));

    // With p01 alone in the list, AddAll skips it, takes p02 to p10 to reach ten, and has p11 and
    // p12 left over. That yields both messages in this order.
    logic.RemoveAll();
    logic.Add(0);
    // Adding all skips what is there, says so once, and stops at ten.
    EXPECT_EQ(logic.AddAll(), (QStringList{kSkippedMessage, kTooManyMessage}));
    EXPECT_EQ(logic.entries.size(), 10u);
}

TEST(ImageListLogicTest, OkRefusesDuplicateIdsAndKnowsUnchanged)
{
    QTemporaryDir dir;
    writePng(dir.filePath("logo.png"));
    writePng(dir.filePath("mark.png"));
    // The image folder is set explicitly, even though it equals the form's folder, so Open has
    // nothing to report and starts unchanged.
    FormIn form(dir.path(), dir.path());
    form.engine.m_doc.imageList.m_nImageCount = 2;
    // Lower case on purpose, to show that the upper-casing done for display is not taken for an
    // edit by Ok below.
    form.engine.m_doc.imageList.m_imageIds[0] = QStringLiteral("png1");
    form.engine.m_doc.imageList.m_imageFiles[0] = QStringLiteral("logo.png");
    form.engine.m_doc.imageList.m_imageIds[1] = QStringLiteral("PNG2");
    form.engine.m_doc.imageList.m_imageFiles[1] = QStringLiteral("mark.png");
    ImageListLogic logic;
    EXPECT_TRUE(logic.Open(form.engine.m_doc, QDir::currentPath()).isEmpty());
    // Ids are shown upper-cased; the preview names list entries by their id.
    EXPECT_EQ(logic.entries[0].id, QStringLiteral("PNG1"));
    EXPECT_EQ(logic.PreviewName(0), QStringLiteral("[png1]"));
    QString folder;
    // The first text is the folder as typed, empty for the form's folder, and the second is the
    // run folder. Both agree with the document, so there is nothing to replace.
    EXPECT_EQ(logic.Ok(QString(), QString(), &folder), ImageListLogic::OkStep::Unchanged);

    logic.Select(1);
    // Setting an id that entry 0 already has is allowed at this point. The clash is caught in Ok,
    // so a user can pass through a duplicate while typing.
    logic.SetSelectedId(QStringLiteral("PNG1"));
    EXPECT_EQ(logic.Ok(QString(), QString(), &folder), ImageListLogic::OkStep::Duplicate);
    logic.SetSelectedId(QStringLiteral("MARK"));
    EXPECT_EQ(logic.Ok(QString(), QStringLiteral("https://example.com/img"), &folder),
              ImageListLogic::OkStep::Replace);
    // On Replace, Ok hands back the resolved folder: the empty text has become the form's full
    // path.
    EXPECT_EQ(folder, dir.path());
    EXPECT_EQ(logic.runFolder, QStringLiteral("https://example.com/img"));
}

// Empty text means the form's folder, relative text is joined to it and an absolute path stands
// alone. The test creates none of these folders, as the paths are handled as text.
TEST(ImageListLogicTest, FolderTexts)
{
    struct Row {
        const char *text;
        const char *folder;
    } rows[] = {
        {"", "/forms"},
        {"img", "/forms/img"},
        {"img/sub", "/forms/img/sub"},
        {"/data/pictures", "/data/pictures"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(FolderFromText(QStringLiteral("/forms"), QString::fromLatin1(row.text)),
                  QString::fromLatin1(row.folder))
            << row.text;
}

TEST(ImageListEdit, ReplacingLoadsEverySlotAndNamesBrokenFiles)
{
    QTemporaryDir dir;
    writePng(dir.filePath("logo.png"));
    touch(dir.filePath("broken.png"), "not a png");
    FormIn form(dir.path());
    // One item that loads and two that do not: broken.png has the right name but no image data,
    // and ../outside.png is not created by this test.
    std::vector<ImageListItem> items{{"PNG1", "logo.png"},
                                     {"PNG2", "broken.png"},
                                     {"OUT1", "../outside.png"}};
    const QStringList failed = ReplaceImageList(form.engine.m_doc, dir.path(), "run", items);
    // Failures come back as the file names given, in item order.
    EXPECT_EQ(failed, (QStringList{"broken.png", "../outside.png"}));
    // A reference into the document, so the checks after the second ReplaceImageList see the new
    // state without fetching it again.
    const ImageListSettings &list = form.engine.m_doc.imageList;
    EXPECT_EQ(list.m_nImageCount, 3);
    EXPECT_EQ(list.m_strImageFolder, dir.path());
    EXPECT_EQ(list.m_strImageFolder2, QStringLiteral("run"));
    ASSERT_EQ(list.m_images.list.size(), 3u);
    // A file that fails keeps its place as an Empty entry instead of being dropped, so entry i
    // still belongs to id i and the count stays 3.
    EXPECT_EQ(list.m_images.list[0].kind, ImageListEntry::Kind::Png);
    EXPECT_EQ(list.m_images.list[1].kind, ImageListEntry::Kind::Empty);
    EXPECT_EQ(list.m_images.list[2].kind, ImageListEntry::Kind::Empty);

    // A shorter list empties the later entries.
    ReplaceImageList(form.engine.m_doc, dir.path(), QString(), {{"PNG1", "logo.png"}});
    EXPECT_EQ(list.m_nImageCount, 1);
    // The name slots outlive the count, so slot 1 can still be read after the count drops to 1 and
    // has to be blank. The loaded images shrink to the new size.
    EXPECT_TRUE(list.m_imageFiles[1].isEmpty());
    EXPECT_EQ(list.m_images.list.size(), 1u);
}

TEST(ImageFileSelection, ListsFolderOrEntries)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("img");
    touch(dir.filePath("img/b.png"));
    touch(dir.filePath("img/a.jpeg"));
    touch(dir.filePath("c.png"));
    // An empty image folder lists the form's folder, and "img" is resolved against it. Neither row
    // mixes in files from the other level.
    struct Row {
        const char *imageFolder;
        QStringList lines;
    } rows[] = {
        {"", {"c.png"}},
        {"img", {"a.jpeg", "b.png"}},
    };
    for (const Row &row : rows) {
        FormIn form(dir.path(), QString::fromLatin1(row.imageFolder));
        ImageFileSelLogic logic;
        logic.Open(form.engine.m_doc, 0, QDir::currentPath());
        EXPECT_EQ(logic.lines, row.lines) << row.imageFolder;
        logic.Select(0);
        EXPECT_EQ(logic.fileName, row.lines.value(0));
    }
    FormIn form(dir.path());
    // Mode 1 lists the document's entries as id, space, file name. The count has to agree with the
    // filled slots.
    form.engine.m_doc.imageList.m_nImageCount = 2;
    form.engine.m_doc.imageList.m_imageIds = {"PNG1", "LOGO"};
    form.engine.m_doc.imageList.m_imageFiles = {"c.png", "img/b.png"};
    ImageFileSelLogic logic;
    logic.Open(form.engine.m_doc, 1, QDir::currentPath());
    EXPECT_EQ(logic.lines, (QStringList{"PNG1 c.png", "LOGO img/b.png"}));
    // No id is offered until a line is selected, and then it is the id part alone, not the whole
    // line.
    EXPECT_TRUE(logic.id.isEmpty());
    logic.Select(1);
    EXPECT_EQ(logic.id, QStringLiteral("LOGO"));
}

TEST(ImageListDialog, WorkedByClicksAndOkReplacesTheList)
{
    QTemporaryDir dir;
    writePng(dir.filePath("logo.png"));
    writePng(dir.filePath("mark.png"), Qt::red);
    Told told;
    FormIn form(dir.path());
    CImageListDlg dialog(nullptr, form.engine);
    dialog.show();
    QTest::qWait(0);  // the opening's message
    EXPECT_EQ(told.texts, QStringList{kNoFolderMessage});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("イメージリストの編集"));
    EXPECT_FALSE(dialog.IdEdit()->isEnabled());
    dialog.FileList()->setCurrentItem(dialog.FileList()->topLevelItem(0));
    // 1066 adds the selected file. The first click lists logo.png and the second is refused, as it
    // is already there.
    dialog.Button(1066)->click();
    dialog.Button(1066)->click();
    EXPECT_EQ(told.texts.last(), kAlreadyAddedMessage);
    // 1056 adds all files: logo.png is skipped with a message and mark.png joins, which makes two
    // entries.
    dialog.Button(1056)->click();
    EXPECT_EQ(told.texts.last(), kSkippedMessage);
    ASSERT_EQ(dialog.EntryList()->topLevelItemCount(), 2);
    dialog.EntryList()->setCurrentItem(dialog.EntryList()->topLevelItem(1));
    EXPECT_TRUE(dialog.IdEdit()->isEnabled());
    EXPECT_EQ(dialog.IdEdit()->text(), QStringLiteral("PNG2"));
    // Selecting the old id first makes the typed keys replace it. Each key goes through the edit's
    // signals, so the row in the entry list follows the typing.
    dialog.IdEdit()->selectAll();
    QTest::keyClicks(dialog.IdEdit(), QStringLiteral("PNG1"));
    EXPECT_EQ(dialog.EntryList()->topLevelItem(1)->text(0), QStringLiteral("PNG1"));
    // Both entries are now PNG1, so accept reports the clash and leaves the dialog open for a
    // correction.
    dialog.accept();
    EXPECT_EQ(told.texts.last(), kDuplicateIdMessage);
    EXPECT_TRUE(dialog.isVisible());
    dialog.IdEdit()->selectAll();
    QTest::keyClicks(dialog.IdEdit(), QStringLiteral("MARK"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.replaced());
    const ImageListSettings &list = form.engine.m_doc.imageList;
    EXPECT_EQ(list.m_nImageCount, 2);
    EXPECT_EQ(list.m_imageIds[1], QStringLiteral("MARK"));
    EXPECT_EQ(list.m_images.list[1].kind, ImageListEntry::Kind::Png);
}

TEST(ImageListDialog, BrowsingChoosesTheFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("pictures");
    writePng(dir.filePath("pictures/logo.png"));
    Told told;
    FormIn form(dir.path(), dir.path());
    CImageListDlg dialog(nullptr, form.engine);
    // The dialog is not shown in this test. Running the event loop once is enough for the message
    // to arrive.
    QTest::qWait(0);  // the opening's message
    EXPECT_EQ(told.texts, QStringList{QStringLiteral("このディレクトリには画像ファイルがありません。")});
    QString title, start;
    // The chooser is static and so shared by all dialogs of the class. It stands in for the
    // system's folder dialog and records the title and start folder it was given.
    CImageListDlg::SetFolderChooserForTests(
        [&](QWidget *, const QString &t, const QString &s) {
            title = t;
            start = s;
            return dir.filePath("pictures");
        });
    dialog.Button(1445)->click();
    // Reset before the test ends, because the lambda refers to this test's local variables and
    // would dangle in a later one.
    CImageListDlg::SetFolderChooserForTests({});
    EXPECT_EQ(title, QStringLiteral("画像ファイルがあるフォルダを指定してください"));
    EXPECT_EQ(start, dir.path());
    EXPECT_EQ(dialog.FolderEdit()->text(), dir.filePath("pictures"));
    EXPECT_EQ(dialog.FileList()->topLevelItemCount(), 1);
    dialog.FileList()->setCurrentItem(dialog.FileList()->topLevelItem(0));
    dialog.Button(1066)->click();
    dialog.accept();
    ASSERT_TRUE(dialog.replaced());
    EXPECT_EQ(form.engine.m_doc.imageList.m_strImageFolder, dir.filePath("pictures"));
    EXPECT_EQ(form.engine.m_doc.imageList.m_images.list[0].kind, ImageListEntry::Kind::Png);
}

TEST(ImageListDialog, UnreachableFolderKeepsTheOldList)
{
    QTemporaryDir dir;
    writePng(dir.filePath("logo.png"));
    Told told;
    FormIn form(dir.path(), dir.path());
    ReplaceImageList(form.engine.m_doc, dir.path(), QString(), {{"PNG1", "logo.png"}});
    CImageListDlg dialog(nullptr, form.engine);
    // The folder was never created. OK therefore ends as Rejected after one message, with the
    // folder and the loaded image of the first ReplaceImageList still in the document.
    dialog.FolderEdit()->setText(dir.filePath("gone"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.replaced());
    EXPECT_EQ(told.texts.size(), 1);
    EXPECT_EQ(form.engine.m_doc.imageList.m_strImageFolder, dir.path());
    EXPECT_EQ(form.engine.m_doc.imageList.m_images.list.size(), 1u);
}

TEST(ImageListDialog, PreviewIsGreyAroundThePicture)
{
    QTemporaryDir dir;
    writePng(dir.filePath("logo.png"), Qt::black, {200, 100});
    Told told;
    FormIn form(dir.path(), dir.path());
    ReplaceImageList(form.engine.m_doc, dir.path(), QString(), {{"PNG1", "logo.png"}});
    CImageListDlg dialog(nullptr, form.engine);
    dialog.show();
    ImagePreviewFrame *frame = dialog.Preview();
    // At this size the 200 by 100 picture fits unscaled: it covers rows 0 to 99 and leaves 100 to
    // 199 grey. The samples at y 5 and 90 fall inside it, those at 150 and 195 below.
    frame->setFixedSize(200, 200);
    dialog.FileList()->setCurrentItem(dialog.FileList()->topLevelItem(0));
    EXPECT_EQ(dialog.Logic().PreviewName(0), QStringLiteral("[PNG1]"));
    const QImage shot = frame->grab().toImage();
    // Fit mode 1 keeps the 2:1 picture's shape at the frame's top: grey below it.
    EXPECT_EQ(QColor(shot.pixel(100, 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(195, 90)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(100, 150)), QColor(192, 192, 192));
    EXPECT_EQ(QColor(shot.pixel(5, 195)), QColor(192, 192, 192));
    // Preview off: grey only.
    dialog.PreviewBox()->click();
    EXPECT_EQ(QColor(frame->grab().toImage().pixel(100, 5)), QColor(192, 192, 192));
}

TEST(ImageListDialog, ObjectsNamingAnIdDrawTheNewPicture)
{
    // The fixture form lists black.png as PNG1; its image object names "[PNG1]".
    QTemporaryDir dir;
    // Working on copies keeps the fixture files untouched, and the form finds its pictures beside
    // it.
    for (const char *name : {"imagelist.txt", "black.png", "red.png"})
        ASSERT_TRUE(QFile::copy(testsupport::DataPath("/image/") + name, dir.filePath(name)));
    Told told;
    CShowCtrl engine;
    engine.m_bCheckMacrosOnOpen = 0;
    ASSERT_EQ(engine.OpenForm(nullptr, dir.filePath("imagelist.txt")), 1);
    ASSERT_EQ(engine.m_doc.imageList.m_images.list.size(), 1u);
    CImageListDlg dialog(nullptr, engine);
    EXPECT_TRUE(told.texts.isEmpty());
    ASSERT_EQ(dialog.Logic().files, (QStringList{"black.png", "red.png"}));
    // 1057 empties the list, so the red.png added next gets PNG1 again, the id that black.png had.
    // Anything naming "[PNG1]" now has to resolve to the new file.
    dialog.Button(1057)->click();
    dialog.FileList()->setCurrentItem(dialog.FileList()->topLevelItem(1));
    dialog.Button(1066)->click();
    ASSERT_EQ(dialog.EntryList()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.EntryList()->topLevelItem(0)->text(0), QStringLiteral("PNG1"));
    dialog.accept();
    ASSERT_TRUE(dialog.replaced());

    // A separate frame on the same engine, so the red pixel proves that the document's loaded
    // image changed and not just the dialog's own preview.
    ImagePreviewFrame frame(engine, nullptr);
    frame.setFixedSize(100, 100);
    frame.Show(QStringLiteral("[PNG1]"), QString());
    EXPECT_EQ(QColor(frame.grab().toImage().pixel(50, 50)), QColor(Qt::red));
    // The text written for the form has to pair the same id with the new file name.
    const QString text = CFormWriter(engine.m_doc).FormText(dir.filePath("out.qvf"));
    EXPECT_TRUE(text.contains(QStringLiteral("@BitmapList\n\"\"\n\"PNG1\",\"red.png\"")))
        << text.toStdString();
}

TEST(ImageFileSelDialog, ReturnsTheChosenId)
{
    QTemporaryDir dir;
    FormIn form(dir.path());
    // logo.png does not exist on disk. Mode 1 reads the document's entries, so the dialog can
    // still offer it, and selecting the row sets Id() without closing the dialog.
    form.engine.m_doc.imageList.m_nImageCount = 1;
    form.engine.m_doc.imageList.m_imageIds[0] = QStringLiteral("PNG1");
    form.engine.m_doc.imageList.m_imageFiles[0] = QStringLiteral("logo.png");
    CImageFileSelDlg dialog(nullptr, form.engine, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ファイル選択"));
    ASSERT_EQ(dialog.List()->count(), 1);
    dialog.List()->setCurrentRow(0);
    EXPECT_EQ(dialog.Id(), QStringLiteral("PNG1"));
}

} // namespace
