// The whole HTML run through formtool, in SVG and canvas mode: the saved page
// is well formed, carries the data's markup characters as text, and a
// headless browser shows it where the PNG output draws the same page.

#include "tests/output/html/htmltesting.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/pagepixels.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace htmltest;
using testsupport::RunFormtool;

namespace {

constexpr int kDpi = 96;
// Where the page's top-left corner lands in a browser window as wide as the
// page: below the 39 px toolbar padding and the 5 px start separator.
constexpr int kPageTop = 44;

QString writeForm(const QTemporaryDir &dir, int drawMode)
{
    QFile source(testsupport::DataPath("/forms/htmlbox.txt"));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    QByteArray text = source.readAll();
    text.replace("1,0,100,0", QByteArray("1,0,100,") + QByteArray::number(drawMode));
    const QString plain = dir.filePath(QStringLiteral("box.txt"));
    QFile out(plain);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return QString();
    out.close();
    const QString packed = dir.filePath(QStringLiteral("box.qvf"));
    if (RunFormtool({QStringLiteral("pack"), plain, packed}).exitCode != 0)
        return QString();
    return packed;
}

bool darkIn(const QImage &image, int x0, int y0, int x1, int y1)
{
    for (int y = std::max(0, y0); y <= std::min(y1, image.height() - 1); ++y)
        for (int x = std::max(0, x0); x <= std::min(x1, image.width() - 1); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

int px(double mm)
{
    return testsupport::pixelAt(mm, kDpi);
}

// The pixel checks both outputs must pass; `top` is where the paper starts.
void expectPage(const QImage &image, int top, const char *what)
{
    ASSERT_FALSE(image.isNull()) << what;
    // The filled box: form (20, 30)-(70, 60) mm, on the paper 5 mm further.
    EXPECT_TRUE(testsupport::isInk(image.pixel(px(50), top + px(50)))) << what;
    EXPECT_TRUE(testsupport::isInk(image.pixel(px(30), top + px(40)))) << what;
    // Bare paper outside every object.
    EXPECT_TRUE(testsupport::isPaper(image.pixel(px(150), top + px(200)))) << what;
    EXPECT_TRUE(testsupport::isPaper(image.pixel(px(100), top + px(50)))) << what;
    // Ink in each text's box: the static text and the field.
    EXPECT_TRUE(darkIn(image, px(15), top + px(85), px(60), top + px(95))) << what;
    EXPECT_TRUE(darkIn(image, px(15), top + px(105), px(60), top + px(115))) << what;
}

// A headless browser's picture of `page` in a window as wide as the paper;
// null (with the browser's complaint in *problem) when it made none.
QImage browserShot(const QString &browser, const QString &page, const QTemporaryDir &out,
                   QString *problem)
{
    const QString shot = out.filePath(QStringLiteral("shot.png"));
    QFile::remove(shot);
    QProcess chromium;
    chromium.start(browser, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                             QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
                             QStringLiteral("--user-data-dir=")
                                 + out.filePath(QStringLiteral("profile")),
                             QStringLiteral("--allow-file-access-from-files"),
                             QStringLiteral("--virtual-time-budget=3000"),
                             QStringLiteral("--window-size=794,1200"),
                             QStringLiteral("--screenshot=") + shot,
                             QStringLiteral("file://") + page});
    if (!chromium.waitForFinished(120000))
        *problem = QStringLiteral("the browser did not finish");
    else
        *problem = QString::fromUtf8(chromium.readAllStandardError());
    return QImage(shot);
}

} // namespace

TEST(HtmlPage, BothModesThroughFormtoolAndABrowser)
{
    const QString data = testsupport::DataPath("/data/htmlbox.csv");
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("box.png"));
    {
        const QString form = writeForm(dir, 0);
        ASSERT_FALSE(form.isEmpty());
        const auto run = RunFormtool({QStringLiteral("render"), form, png, QStringLiteral("--data"),
                                      data, QStringLiteral("--dpi"), QString::number(kDpi)});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        expectPage(QImage(png), 0, "png");
    }
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    for (int mode : {0, 1}) {
        QTemporaryDir out;
        const QString form = writeForm(dir, mode);
        ASSERT_FALSE(form.isEmpty());
        const auto run = RunFormtool({QStringLiteral("html"), form, out.path(),
                                      QStringLiteral("--data"), data});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QString page = out.filePath(QStringLiteral("box/box.html"));
        EXPECT_EQ(run.output, ("html: " + page + "\n").toUtf8());
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << mode;
        const QString text = QString::fromUtf8(file.readAll());
        QString error;
        const auto all = parseElements(bodyOf(text), &error);
        EXPECT_TRUE(error.isEmpty()) << mode << ": " << error.toStdString();
        // The data's <b> and the static text's < stay text.
        EXPECT_TRUE(elementsNamed(all, QStringLiteral("b")).isEmpty()) << mode;
        if (mode == 1) {
            QStringList texts;
            for (const Element &span : elementsNamed(all, QStringLiteral("span")))
                texts << span.text;
            EXPECT_TRUE(texts.contains(QStringLiteral("A<B&'x'"))) << texts.join(u'|').toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("<b>\"x\"&y</b>")))
                << texts.join(u'|').toStdString();
        } else {
            EXPECT_GT(elementsNamed(all, QStringLiteral("path")).size(), 10);
        }
        if (browser.isEmpty())
            continue;
        QString problem;
        const QImage image = browserShot(browser, page, out, &problem);
        if (image.isNull())
            ADD_FAILURE() << "no screenshot: " << problem.toStdString();
        else
            expectPage(image, kPageTop, mode ? "canvas page" : "svg page");
    }
    if (browser.isEmpty())
        GTEST_SKIP() << "chromium is not installed: the pages were checked as markup only";
}

namespace {

double pxValue(const QString &text)
{
    QString t = text.trimmed();
    if (t.endsWith(QStringLiteral("px")))
        t.chop(2);
    return t.toDouble();
}

// The points of an SVG shape: a line's two ends, a polygon's or polyline's list.
QList<QPointF> shapePoints(const Element &e)
{
    QList<QPointF> points;
    const auto at = [&e](const char *name) { return pxValue(e.attr(QString::fromLatin1(name))); };
    if (e.name == u"line") {
        points << QPointF(at("x1"), at("y1")) << QPointF(at("x2"), at("y2"));
        return points;
    }
    const QStringList values = e.attr(QStringLiteral("points")).split(u',', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < values.size(); i += 2)
        points << QPointF(values[i].toDouble(), values[i + 1].toDouble());
    return points;
}

} // namespace

// The invoice's table rules (drawn by the table, which announces no element
// of its own) each lie inside the SVG element that holds them: an element
// clips what lies outside it, and a page of clipped rules shows rows without
// a single line. With a browser, the rules show at their known pixels.
TEST(HtmlPage, TableRulesLieInsideTheirElements)
{
    QTemporaryDir out;
    const auto run = RunFormtool({QStringLiteral("html"),
                                  testsupport::DataPath("/control/invoice.qvf"), out.path(),
                                  QStringLiteral("--data"),
                                  testsupport::DataPath("/control/invoice.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString page = out.filePath(QStringLiteral("invoice/invoice.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    const auto all = parseElements(bodyOf(QString::fromUtf8(file.readAll())), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    double width = 0, height = 0;
    int shapes = 0, wideRules = 0;
    for (const Element &e : all) {
        if (e.name == u"svg") {
            width = pxValue(e.attr(QStringLiteral("width")));
            height = pxValue(e.attr(QStringLiteral("height")));
            continue;
        }
        if (e.name != u"line" && e.name != u"polygon" && e.name != u"polyline")
            continue;
        ++shapes;
        const QList<QPointF> points = shapePoints(e);
        double left = 1e9, right = -1e9;
        for (const QPointF &p : points) {
            EXPECT_TRUE(p.x() >= -0.5 && p.x() <= width + 0.5 && p.y() >= -0.5
                        && p.y() <= height + 0.5)
                << "(" << p.x() << ", " << p.y() << ") outside " << width << " x " << height;
            left = std::min(left, p.x());
            right = std::max(right, p.x());
        }
        // A rule across the table: 135 mm is 510 px.
        wideRules += right - left > 500 ? 1 : 0;
    }
    EXPECT_GT(shapes, 60);
    EXPECT_GT(wideRules, 40) << "a rule under every row";

    const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (browser.isEmpty())
        GTEST_SKIP() << "chromium is not installed: the rules were checked as markup only";
    QString problem;
    const QImage image = browserShot(browser, page, out, &problem);
    ASSERT_FALSE(image.isNull()) << problem.toStdString();
    // Down the empty right part of the 品名 column (95 mm on the paper) every
    // row's rule crosses: many separate dark runs.
    int runs = 0;
    bool dark = false;
    for (int y = kPageTop + px(45); y < std::min(image.height(), kPageTop + px(235)); ++y) {
        const bool now = qGray(image.pixel(px(95), y)) < 160;
        runs += now && !dark ? 1 : 0;
        dark = now;
    }
    EXPECT_GT(runs, 40);
    // The table's left side (the first ink from the left across a row) is
    // dark all the way down its rows.
    const int row = kPageTop + px(120);
    int side = -1;
    for (int x = 0; x < std::min(image.width(), px(60)) && side < 0; ++x)
        side = qGray(image.pixel(x, row)) < 100 ? x : -1;
    ASSERT_GE(side, 0) << "no table side across the row at " << row;
    for (int y = kPageTop + px(50); y < std::min(image.height(), kPageTop + px(230)); y += px(5))
        EXPECT_TRUE(darkIn(image, side - 1, y, side + 1, y)) << "at x " << side << ", y " << y;
}
