// A form name's pattern: no match, one match, several (the chooser asked,
// its cancel giving the name back); the current folder never changes.

#include "control/core/formpicker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(FormPicker, NoneOneOrAChoiceAmongSeveral)
{
    QTemporaryDir dir;
    touch(dir.filePath("one.qvf"));
    touch(dir.filePath("b.txt"));
    touch(dir.filePath("b.csv"));
    touch(dir.filePath("b.dat"));
    const QString before = QDir::currentPath();
    QStringList offered;
    int answer = 1;
    const control::FileChooser choose = [&](const QStringList &names) {
        offered = names;
        return answer;
    };
    const QString folder = dir.path();
    // No pattern, or no folder: unchanged.
    EXPECT_EQ(control::PickFormByWildcard(folder + "/one.qvf", choose), folder + "/one.qvf");
    EXPECT_EQ(control::PickFormByWildcard("*.qvf", choose), QStringLiteral("*.qvf"));
    EXPECT_EQ(control::PickFormByWildcard(folder + "/*.none", choose), QString());
    EXPECT_EQ(control::PickFormByWildcard(folder + "/missing/*.qvf", choose), QString());
    EXPECT_EQ(control::PickFormByWildcard(folder + "/*.qvf", choose), folder + "/one.qvf");
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(control::PickFormByWildcard(folder + "/b.*", choose), folder + "/b.dat");
    EXPECT_EQ(offered, (QStringList{"b.csv", "b.dat", "b.txt"}));
    answer = -1;
    EXPECT_EQ(control::PickFormByWildcard(folder + "/b.*", choose), folder + "/b.*");
    // Without a chooser: the first.
    EXPECT_EQ(control::PickFormByWildcard(folder + "/b.*", {}), folder + "/b.csv");
    EXPECT_EQ(QDir::currentPath(), before);
}
