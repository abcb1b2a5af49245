// The control runs forms and shows no design view: a table it reads owes its
// sample rows instead of making them. A print without data draws them as if
// made at the read; a run's reset or its data drops them unmade.
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "engine/table/tablekind.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/formtext.h"
#include "tests/support/recordedpage.h"
#include "tests/support/testpaths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

CTblPrtObj *tableOf(CShowCtrl &engine)
{
    return dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
}

struct ControlForm {
    QTemporaryDir dir;
    QString form = dir.filePath(QStringLiteral("table.qvf"));
    CShowCtrl engine;
    bool opened = false;
    ControlForm()
    {
        engine.m_bControlHost = 1;
        opened = testsupport::WritePlainForm("/run/tablefield/table.txt", form)
                 && engine.OpenForm(nullptr, form) == 1;
    }
};

} // namespace

TEST(ControlSamples, ATableReadByTheControlOwesItsSampleRows)
{
    ControlForm owed;
    ASSERT_TRUE(owed.opened);
    ASSERT_NE(tableOf(owed.engine), nullptr);
    EXPECT_EQ(tableOf(owed.engine)->m_bHoldsData, kTableSamplesPending);
    EXPECT_EQ(tableOf(owed.engine)->RowCount(), 0);

    // The same form with its samples made at once, as a design host does.
    ControlForm made;
    ASSERT_TRUE(made.opened);
    made.engine.FillSampleData();
    ASSERT_EQ(tableOf(made.engine)->RowCount(), 100);  // 100 sample records, no breaks

    // A column a text sums, marked after the read: the samples add to no sum
    // either way.
    tableOf(made.engine)->SetSumReference(1, 0);
    tableOf(owed.engine)->SetSumReference(1, 0);

    // Asked for, the owed table holds the same rows.
    CTblPrtObj *asked = owed.engine.FormTable();
    EXPECT_EQ(asked->m_sumMacros.size(), tableOf(made.engine)->m_sumMacros.size());
    EXPECT_EQ(asked->m_bReferencesActive, 1);
    ASSERT_EQ(asked->RowCount(), tableOf(made.engine)->RowCount());
    EXPECT_EQ(asked->m_bHoldsData, 0);
    const CTblPrtObj *once = tableOf(made.engine);
    int differing = 0;
    for (int row = 0; row < asked->RowCount(); ++row)
        differing += asked->m_rows[size_t(row)].toVector() != once->m_rows[size_t(row)].toVector();
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(asked->m_rows[0].toVector().front(), QStringLiteral("1000000"));
}

TEST(ControlSamples, APrintWithoutDataDrawsTheSamplesAsIfMadeAtTheRead)
{
    ControlForm owed, made;
    ASSERT_TRUE(owed.opened && made.opened);
    made.engine.FillSampleData();
    const QStringList drawn = testsupport::RecordedCalls(owed.engine, 100, 1);
    EXPECT_EQ(drawn, testsupport::RecordedCalls(made.engine, 100, 1));
    // Record 0 of column 0: (0 + 1) x 100000 followed by the column number.
    EXPECT_TRUE(drawn.join(u'\n').contains(QStringLiteral("1000000")));
}

TEST(ControlSamples, AResetOrDataDropTheOwedRowsUnmade)
{
    ControlForm reset;
    ASSERT_TRUE(reset.opened);
    reset.engine.ResetRun();
    EXPECT_EQ(tableOf(reset.engine)->m_bHoldsData, 0);
    EXPECT_EQ(reset.engine.FormTable()->RowCount(), 0);

    ControlForm fed;
    ASSERT_TRUE(fed.opened);
    ASSERT_TRUE(LoadData(fed.engine, testsupport::DataPath("/run/tablefield/data.csv")).read);
    CTblPrtObj *table = fed.engine.FormTable();
    EXPECT_GT(table->m_bHoldsData, 0);
    ASSERT_GT(table->RowCount(), 0);
    EXPECT_LT(table->RowCount(), 10);  // the data's rows, no sample among them
    EXPECT_EQ(table->m_rows[0].toVector().front(), QStringLiteral("A"));
}
