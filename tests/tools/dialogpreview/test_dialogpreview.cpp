// dialogpreview as a developer runs it: the image list dialog grabbed on a
// fixture form (grey 192 around the black fixture picture), the form saved
// with its image list, and the usage and unreadable-form errors.

#include "engine/image/imagelist.h"
#include "engine/run/showctrl.h"
#include "tests/support/guiapp.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct PreviewRun {
    int exitCode = -1;
    QString errors;
};

PreviewRun dialogpreview(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(testsupport::ToolPath("/dialogpreview"), arguments);
    PreviewRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString copyFixture(const QTemporaryDir &dir)
{
    for (const char *name : {"imagelist.txt", "black.png", "red.png"})
        QFile::copy(testsupport::DataPath("/image/") + name, dir.filePath(name));
    return dir.filePath("imagelist.txt");
}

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
    ASSERT_EQ(list.m_nImageCount, 1);
    EXPECT_EQ(list.m_imageIds[0], QStringLiteral("PNG1"));
    ASSERT_EQ(list.m_images.list.size(), 1u);
    EXPECT_EQ(list.m_images.list[0].kind, ImageListEntry::Kind::Png);
}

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

} // namespace
