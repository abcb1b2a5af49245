#include "tests/support/formtext.h"
#include "tests/support/testpaths.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {

// KQEditor run as a checker from outside would run it: the form on the
// command line, the window written to a PNG, exit 0.
TEST(KQEditorGrab, WritesTheWindowWithTheFormOnTheDesk)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("rule.qvf"));
    const QString out = dir.filePath(QStringLiteral("window.png"));
    ASSERT_TRUE(testsupport::WritePlainForm("/designer/rule.txt", form));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    process.start(testsupport::ToolPath("/KQEditor"), {form, QStringLiteral("--grab"), out});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();

    const QImage image(out);
    ASSERT_FALSE(image.isNull());
    // The desk, the paper and, across the paper, the form's black rule.
    // The paper is the white inside the desk (the folder pane beside it is
    // white too, and its icons hold a few grey pixels: the desk is the
    // columns and rows that are mostly its grey).
    int desk = 0;
    std::vector<int> columns(image.width()), rows(image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == 0x888888) {
                ++desk;
                ++columns[x];
                ++rows[y];
            }
        }
    }
    QRect deskArea;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (columns[x] >= 40 && rows[y] >= 40)
                deskArea |= QRect(x, y, 1, 1);
        }
    }
    QRect paper;
    for (int y = deskArea.top(); y <= deskArea.bottom(); ++y) {
        for (int x = deskArea.left(); x <= deskArea.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                paper |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_GT(desk, 1000);
    ASSERT_GT(paper.width(), 50);
    int ruleRows = 0;
    for (int y = paper.top(); y <= paper.bottom(); ++y) {
        int dark = 0;
        for (int x = paper.left(); x <= paper.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 64;
        ruleRows += dark > paper.width() * 3 / 4;
    }
    EXPECT_GE(ruleRows, 1);
}

TEST(KQEditorGrab, AFormThatCannotBeReadExitsNonZeroWithALine)
{
    QTemporaryDir dir;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    process.start(testsupport::ToolPath("/KQEditor"),
                  {dir.filePath(QStringLiteral("none.qvf")), QStringLiteral("--grab"),
                   dir.filePath(QStringLiteral("w.png"))});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardError().contains("none.qvf"));
}

} // namespace
