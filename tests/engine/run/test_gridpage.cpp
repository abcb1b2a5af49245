// A grid that moved to a page of its own after the table: the designer's
// screen tells the user once per form; output tells nothing.
#include "engine/base/diagnostics.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "tests/support/formtext.h"
#include "tests/support/recordedpage.h"
#include "tests/support/testpaths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Counts the notices that begin with the message for a grid that did not fit on the last page. The
// test draws page 2 of the same form twice, once with the screen's mode 0 and once with output's
// mode 100, and compares the counts. Each mode gets its own engine and collector, so neither count
// carries over.
int gridNotices(const CollectingDiagnostics &collected)
{
    int count = 0;
    for (const QString &text : collected.texts())
        count += text.startsWith(QStringLiteral("最終ﾍﾟｰｼﾞにｸﾞﾘｯﾄﾞが入りきらなかった")) ? 1 : 0;
    return count;
}

} // namespace

TEST(GridPage, TheScreenTellsOnceThatTheGridMovedOnAndOutputTellsNothing)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("table.qvf"));
    ASSERT_TRUE(testsupport::WritePlainForm("/run/gridpage/table.txt", form));
    const QString data = testsupport::DataPath("/run/gridpage/data.csv");
    for (const int mode : {0, 100}) {
        CShowCtrl engine;
        CollectingDiagnostics collected;
        engine.SetDiagnostics(&collected);
        engine.m_bCheckMacrosOnOpen = 0;
        ASSERT_EQ(engine.OpenForm(nullptr, form), 1) << engine.FormFileError().toStdString();
        ASSERT_TRUE(LoadData(engine, data).read);
        platform::RecordingDC gdi;
        testsupport::RecordPage(engine, mode, 2, gdi);
        // The second drawing is what proves "once": a notice given at each drawing would make the
        // screen's count 2.
        testsupport::RecordPage(engine, mode, 2, gdi);
        EXPECT_EQ(engine.GetPageCount(0), 2) << mode;
        EXPECT_EQ(gridNotices(collected), mode == 0 ? 1 : 0) << mode;
    }
}
