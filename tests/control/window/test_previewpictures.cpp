// Pictures in the control's preview, through the window host as a user
// starts it (tavrinx7 --window ... --grab): an image file that is not there
// is marked by a 3 mm square with red diagonals at the image's top left,
// and a form's underlay named relative to the form is found beside the
// form, however the form itself was named.

#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A 40 x 40 pure red bitmap (24 bits, bottom-up).
QByteArray redBitmap()
{
    const QByteArray pixels = QByteArray("\x00\x00\xff", 3).repeated(40 * 40);
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    return QByteArray("BM") + le32(54 + pixels.size()) + le32(0) + le32(54) + le32(40)
           + le32(40) + le32(40) + le16(1) + le16(24) + le32(0) + le32(pixels.size())
           + le32(2835) + le32(2835) + le32(0) + le32(0) + pixels;
}

// The window host run in `folder` with `arguments`, its window grabbed.
QImage grabWindow(const QString &folder, QStringList arguments, QString *log)
{
    QTemporaryDir out;
    const QString png = out.filePath(QStringLiteral("window.png"));
    arguments << QStringLiteral("printReport") << QStringLiteral("0") << QStringLiteral("--grab")
              << png;
    arguments.prepend(QStringLiteral("--window"));
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(testsupport::ToolPath("/tavrinx7"), arguments);
    if (!tool.waitForFinished(60000))
        return {};
    *log = QString::fromUtf8(tool.readAllStandardError());
    return tool.exitCode() == 0 ? QImage(png) : QImage();
}

bool isRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
}

// The white paper below the toolbar, 2 pixels in from its edges.
QRect paperOf(const QImage &grab)
{
    QRect paper;
    for (int y = 31; y < grab.height(); ++y) {
        for (int x = 0; x < grab.width(); ++x) {
            if (grab.pixel(x, y) == qRgb(255, 255, 255))
                paper |= QRect(x, y, 1, 1);
        }
    }
    return paper.adjusted(2, 2, -2, -2);
}

// The bounding box of what is drawn on the paper.
QRect drawnOn(const QImage &grab, const QRect &paper, int *red, int *black, int *grey)
{
    QRect drawn;
    for (int y = paper.top(); y <= paper.bottom(); ++y) {
        for (int x = paper.left(); x <= paper.right(); ++x) {
            const QRgb p = grab.pixel(x, y);
            if (p == qRgb(255, 255, 255))
                continue;
            drawn |= QRect(x, y, 1, 1);
            *red += isRed(p) ? 1 : 0;
            *black += qGray(p) < 60 ? 1 : 0;
            *grey += (qAbs(qRed(p) - 128) < 10 && qAbs(qGreen(p) - 128) < 10
                      && qAbs(qBlue(p) - 128) < 10) ? 1 : 0;
        }
    }
    return drawn;
}

} // namespace

TEST(PreviewPictures, AMissingImageIsMarkedByThePaperMark)
{
    QTemporaryDir dir;
    // A 40 x 20 mm image whose file is not there.
    writeFile(dir.filePath(QStringLiteral("missing.txt")),
              "@EditorVer\r\n8,0,0,0\r\n\r\n@PaperSize\r\nA4,0,2970,2100,0\r\n\r\n"
              "@Bitmap\r\n\"img1\",\"nothere.png\",100,-100,500,-300,0,2,0\r\n\r\n");
    QString log;
    const QImage grab = grabWindow(dir.path(), {QStringLiteral("open"),
                                                QStringLiteral("missing.txt")}, &log);
    ASSERT_FALSE(grab.isNull()) << log.toStdString();
    const QRect paper = paperOf(grab);
    ASSERT_GT(paper.height(), 400);
    int red = 0, black = 0, grey = 0;
    const QRect mark = drawnOn(grab, paper, &red, &black, &grey);
    // 3 mm at this zoom: the paper's 297 mm are `paper.height()` pixels.
    const double side = 30.0 * paper.height() / 2970;
    ASSERT_FALSE(mark.isEmpty());
    EXPECT_LE(mark.width(), side + 3) << mark.width();
    EXPECT_LE(mark.height(), side + 3) << mark.height();
    EXPECT_GT(red, 0) << "the red diagonals";
    EXPECT_GT(black, 0) << "the black square";
    EXPECT_EQ(grey, 0) << "not the designer's grey frame";
    // At the image's top left (10 mm in, 10 mm down from the paper's corner
    // 5 mm outside the form's origin).
    const double perUnit = double(paper.height()) / 2970;
    EXPECT_NEAR(mark.left() - paper.left(), 150 * perUnit, 4);
    EXPECT_NEAR(mark.top() - paper.top(), 150 * perUnit, 4);
}

struct UnderlayCase {
    const char *name;
    QString folder;        // relative to the temporary folder: where the program runs
    QStringList arguments; // the calls before printReport
};

TEST(PreviewPictures, ARelativeUnderlayIsFoundBesideTheForm)
{
    QTemporaryDir dir;
    // The form in forms/, its underlay in forms/img/ named relative to it.
    const QByteArray form =
        "@EditorVer\r\n8,0,0,0\r\n\r\n@PaperSize\r\nA4,0,2970,2100,0,M2\r\n\r\n"
        "@TemplateFile\r\n\"img\\under.bmp\",1,100,-100\r\n\r\n";
    writeFile(dir.filePath(QStringLiteral("forms/under.txt")), form);
    writeFile(dir.filePath(QStringLiteral("forms/img/under.bmp")), redBitmap());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
    const QString forms = dir.filePath(QStringLiteral("forms"));
    const UnderlayCase cases[] = {
        {"opened by its full name from elsewhere", QStringLiteral("elsewhere"),
         {QStringLiteral("open"), forms + QStringLiteral("/under.txt")}},
        {"under a home path", QStringLiteral("elsewhere"),
         {QStringLiteral("SetHomePath"), forms, QStringLiteral("open"),
          QStringLiteral("under.txt")}},
        {"under a relative home path", QString(),
         {QStringLiteral("SetHomePath"), QStringLiteral("forms"), QStringLiteral("open"),
          QStringLiteral("under.txt")}},
        {"by its bare name in its own folder", QStringLiteral("forms"),
         {QStringLiteral("open"), QStringLiteral("under.txt")}},
        {"by a relative name from above", QString(),
         {QStringLiteral("open"), QStringLiteral("forms/under.txt")}},
    };
    for (const UnderlayCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString log;
        const QImage grab = grabWindow(dir.filePath(c.folder), c.arguments, &log);
        ASSERT_FALSE(grab.isNull()) << log.toStdString();
        const QRect paper = paperOf(grab);
        int red = 0, black = 0, grey = 0;
        const QRect drawn = drawnOn(grab, paper, &red, &black, &grey);
        EXPECT_GT(red, 20) << "the red underlay";
        // 40 pixels at 72 dpi (the bitmap's 2835 per metre): about 14 mm.
        const double perUnit = double(paper.height()) / 2970;
        EXPECT_NEAR(drawn.width(), 141 * perUnit, 4);
        EXPECT_NEAR(drawn.left() - paper.left(), 100 * perUnit, 4);
    }
}
