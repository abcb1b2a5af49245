// `formtool render` on a small fixture form: the page image has the paper's
// size at the resolution asked for, the filled black rectangle is black where
// the form puts it and the paper white around it.
#include "tests/support/formtoolrun.h"
#include "tests/support/pagepixels.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

struct RenderRun {
    int exitCode = -1;
    QString errors;
    QImage image;
};

RenderRun render(const QStringList &arguments, const QString &out)
{
    const testsupport::FormtoolRun tool =
        testsupport::RunFormtool(QStringList{QStringLiteral("render")} + arguments);
    RenderRun run;
    if (tool.exitCode < 0)
        return run;
    run.exitCode = tool.exitCode;
    run.errors = tool.errors;
    if (!out.isEmpty())
        run.image.load(out);
    return run;
}

QString fixture()
{
    return testsupport::DataPath("/drawers/render_fixture.qvf");
}

} // namespace

TEST(FormtoolRender, BlackRectangleLandsWhereTheFormPutsIt)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("page.png"));
    const RenderRun run = render({fixture(), out, QStringLiteral("--dpi"), QStringLiteral("100")},
                                 out);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_FALSE(run.image.isNull());
    EXPECT_EQ(run.image.size(), QSize(827, 1169));  // A4 at 100 dpi
    // The rectangle: 15 to 55 mm across, 15 to 35 mm down the paper (the form
    // origin lies 5 mm inside its corner).
    const auto px = [](double mm) { return testsupport::pixelAt(mm, 100); };
    EXPECT_TRUE(testsupport::isInk(run.image.pixel(px(35), px(25))));
    EXPECT_TRUE(testsupport::isInk(run.image.pixel(px(15.5), px(15.5))));
    EXPECT_TRUE(testsupport::isInk(run.image.pixel(px(54.5), px(34.5))));
    EXPECT_TRUE(testsupport::isPaper(run.image.pixel(px(14), px(25))));
    EXPECT_TRUE(testsupport::isPaper(run.image.pixel(px(56), px(25))));
    EXPECT_TRUE(testsupport::isPaper(run.image.pixel(px(35), px(14))));
    EXPECT_TRUE(testsupport::isPaper(run.image.pixel(px(35), px(36))));
    EXPECT_TRUE(testsupport::isPaper(run.image.pixel(px(150), px(250))));
}

TEST(FormtoolRender, DefaultResolutionIs150Dpi)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("page.png"));
    const RenderRun run = render({fixture(), out}, out);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.image.size(), QSize(1240, 1754));
}

TEST(FormtoolRender, FailuresExitNonZeroWithOneLine)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("page.png"));
    RenderRun run = render({dir.filePath(QStringLiteral("missing.qvf")), out}, QString());
    EXPECT_NE(run.exitCode, 0);
    // One line of ours (Qt may warn about the runtime folder before it).
    const QStringList lines = run.errors.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("formtool render: ")));
    EXPECT_TRUE(lines.last().contains(QStringLiteral("missing.qvf")));
    run = render({fixture(), out, QStringLiteral("--dpi"), QStringLiteral("0")}, QString());
    EXPECT_NE(run.exitCode, 0);
    run = render({fixture(), out, QStringLiteral("--dpi"), QStringLiteral("abc")}, QString());
    EXPECT_NE(run.exitCode, 0);
    run = render({fixture()}, QString());
    EXPECT_EQ(run.exitCode, 2);  // usage
    EXPECT_FALSE(QFile::exists(out));
}
