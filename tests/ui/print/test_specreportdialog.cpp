// "仕様印刷": which runs the form allows, the mode preset, a run writing its
// file and closing the dialog, a run that cannot write staying open.

#include "engine/model/formdocument.h"
#include "tests/support/guiapp.h"
#include "ui/print/specreportdialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// start reports success for every launch, so a run that fails in these tests failed at something
// other than the launch. The launches are kept in order, and an empty list shows that none was
// asked for.
class RecordingStarter : public specreport::Starter
{
public:
    bool start(const specreport::Launch &launch) override
    {
        started.push_back(launch);
        return true;
    }
    std::vector<specreport::Launch> started;
};

// The form function edits a fresh FormDocument in place before the dialog is built on it. The
// three flags are the enabled states expected of the controls whose ids stand beside them.
struct EnableRow {
    const char *name;
    std::function<void(FormDocument &)> form;
    bool bindingsCheck;  // 1179
    bool csvRun;         // 1178
    bool databaseRun;    // 1112
};

// Gives n records of two fields, each ended by CR LF, the last one too: lines(2) is
// "a0,b\r\na1,b\r\n". With n at 0 the text is empty.
QString lines(int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("a%1,b\r\n").arg(i);
    return text;
}

// The 3 and 160 data lines lie on either side of the binding limit. They do not fix the limit
// itself, so a change of it between those counts goes unnoticed here. The data text governs 1178
// and the database fields govern 1112, each without the other.
const EnableRow kEnableRows[] = {
    {"EmptyForm", [](FormDocument &) {}, true, false, false},
    {"SecondDataLines", [](FormDocument &d) { d.data.m_strDistText = lines(3); }, true, true,
     false},
    {"OverTheBindingLimit", [](FormDocument &d) { d.data.m_strDistText = lines(160); }, false,
     true, false},
    {"DatabaseFields", [](FormDocument &d) { d.data.m_dbFields.resize(1); }, true, false, true},
};

class SpecReportControls : public ::testing::TestWithParam<EnableRow> {};

// What holds for every row is checked after the three varying controls: 1175 can be used even on
// an empty form, and the dialog opens in mode 1 with 1176 checked.
TEST_P(SpecReportControls, EnabledAsTheFormAllows)
{
    const EnableRow &row = GetParam();
    FormDocument doc;
    row.form(doc);
    RecordingStarter starter;
    printdialogs::CSpecReport dialog(doc, QString(), QString(), starter);
    EXPECT_EQ(dialog.control(1179)->isEnabled(), row.bindingsCheck);
    EXPECT_EQ(dialog.control(1178)->isEnabled(), row.csvRun);
    EXPECT_EQ(dialog.control(1112)->isEnabled(), row.databaseRun);
    EXPECT_TRUE(dialog.control(1175)->isEnabled());
    EXPECT_TRUE(dialog.control(1176)->isChecked());
    EXPECT_EQ(dialog.mode(), 1);
    EXPECT_FALSE(dialog.control(1179)->isChecked());
}

// The row's name becomes part of the test's name. GoogleTest takes only letters, digits and
// underscores there and wants each name once, so a new row needs a unique name without blanks.
INSTANTIATE_TEST_SUITE_P(Rows, SpecReportControls, ::testing::ValuesIn(kEnableRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SpecReport, BasicRunWritesTheReportStartsItAndCloses)
{
    QTemporaryDir home;
    // The run does not make this folder itself. Without it the report cannot be written, as the
    // next test shows.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("SpecReport")));
    FormDocument doc;
    RecordingStarter starter;
    printdialogs::CSpecReport dialog(doc, home.path(), QString(), starter);
    // Leaves the preset mode 1 for mode 0 before 1175 starts the run.
    dialog.control(1177)->click();
    EXPECT_EQ(dialog.mode(), 0);
    dialog.control(1175)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("SpecReport/Report.csv"))));
    ASSERT_EQ(starter.started.size(), 1u);
}

TEST(SpecReport, AHomeWithoutItsReportFolderKeepsTheDialogOpen)
{
    QTemporaryDir home;
    FormDocument doc;
    RecordingStarter starter;
    printdialogs::CSpecReport dialog(doc, home.path(), QString(), starter);
    QStringList told;
    // The lambda holds told by reference, so told has to outlive any run of the dialog.
    dialog.messageShown = [&told](const QString &text) { told << text; };
    EXPECT_FALSE(dialog.runReport(1175));
    EXPECT_EQ(told, QStringList{QStringLiteral("ファイルを作成できませんでした。")});
    EXPECT_TRUE(starter.started.empty());
    // The failed run leaves nothing behind, not even a newly made report folder.
    EXPECT_TRUE(QDir(home.path()).isEmpty());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST(SpecReport, AReportThatCannotBeWrittenKeepsTheDialogOpen)
{
    QTemporaryDir dir;
    // A file where the home folder should be: nothing can be made under it.
    const QString home = dir.filePath(QStringLiteral("home"));
    // An ordinary file takes the home folder's name, so the path exists but cannot hold a folder.
    // The message is the same as for a missing report folder.
    QFile blocker(home);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FormDocument doc;
    RecordingStarter starter;
    printdialogs::CSpecReport dialog(doc, home, QString(), starter);
    QStringList told;
    dialog.messageShown = [&told](const QString &text) { told << text; };
    EXPECT_FALSE(dialog.runReport(1175));
    EXPECT_EQ(told, QStringList{QStringLiteral("ファイルを作成できませんでした。")});
    EXPECT_TRUE(starter.started.empty());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

} // namespace
