// The engine's hooks into the table: a break of the distributor's break
// columns, the columns text fields total, and the page options of the split.

#include "tabletesting.h"

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tabletest;

namespace {

struct HookRun {
    CollectingDiagnostics diagnostics;
    CShowCtrl engine;
    CTblPrtObj *table = nullptr;
    QTemporaryDir dir;
};

std::unique_ptr<HookRun> openForm(const char *form)
{
    auto run = std::make_unique<HookRun>();
    run->engine.m_pDiagnostics = &run->diagnostics;
    run->engine.m_bControlHost = 1;
    if (run->engine.OpenForm(nullptr, fixturePath(form)))
        run->table = run->engine.FormTable();
    return run;
}

void loadData(HookRun &run, const QString &text)
{
    const QString path = run.dir.filePath(QStringLiteral("data.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    run.engine.LoadDataFile(path);
    run.engine.CountPages(nullptr, 0);
}

// Two branches of two records each, broken by the distributor on column 1.
const QString kBrokenData = QStringLiteral(
    "[@Distribute],Break=0\n@T@(1),@T@(2),@T@(3),@T@(4)\n"
    "支店1,a,1,100\n支店1,b,2,200\n支店2,c,3,300\n支店2,d,4,400\n");

TEST(TableHooks, DistributorBreakRestartsRunningTotalsWhenTheFormAsks)
{
    // The running-total column 数量 shows 1, 3 | then 3, 7 or restarts at 3.
    struct Case {
        int restart;
        const char *thirdRow;
        const char *fourthRow;
    };
    const Case cases[] = {{0, "6", "10"}, {1, "3", "7"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.restart);
        auto run = openForm("sales-running.qvf");
        ASSERT_NE(run->table, nullptr);
        run->engine.m_doc.layout.m_bTblHedCr = std::int8_t(c.restart);
        loadData(*run, kBrokenData);
        const CTblPrtObj &table = *run->table;
        std::vector<int> details;
        for (int row = 0; row < table.RowCount(); ++row)
            if (table.m_rowKinds[size_t(row)] == CTblPrtObj::kRowDetail)
                details.push_back(row);
        ASSERT_EQ(details.size(), 4u);
        EXPECT_EQ(cell(table, details[1], 2), QStringLiteral("3"));
        EXPECT_EQ(cell(table, details[2], 2), QString::fromUtf8(c.thirdRow));
        EXPECT_EQ(cell(table, details[3], 2), QString::fromUtf8(c.fourthRow));
        // The break also starts a new page and a new group count.
        bool marker = false;
        for (int row = details[1]; row < details[2]; ++row)
            marker = marker || table.IsPageBreakRow(row);
        EXPECT_TRUE(marker);
        EXPECT_EQ(table.m_bReferencesActive, 1);
    }
}

TEST(TableHooks, DirectBreakResetsTheGroupRecordNumber)
{
    auto run = openForm("sales.qvf");
    ASSERT_NE(run->table, nullptr);
    const QString record[] = {QStringLiteral("支店1"), QStringLiteral("a"), QStringLiteral("1"),
                              QStringLiteral("100")};
    ASSERT_EQ(run->engine.PutTableRecord(DataFields(record, 4)), 1);
    ASSERT_EQ(run->engine.PutTableRecord(DataFields(record, 4)), 1);
    EXPECT_GT(run->table->m_nGroupRecord, 0);
    const int rows = run->table->RowCount();
    EXPECT_EQ(run->engine.BreakTableGroup(), 1);
    EXPECT_EQ(run->table->m_nGroupRecord, 0);
    EXPECT_EQ(run->table->m_bReferencesActive, 1);
    EXPECT_EQ(run->table->RowCount(), rows + 1);
    EXPECT_TRUE(run->table->IsPageBreakRow(rows));
}

TEST(TableHooks, TextFieldsMarkTheColumnsTheyTotal)
{
    auto run = openForm("sales.qvf");
    ASSERT_NE(run->table, nullptr);
    struct Field {
        int repeat;
        const char *macro;
    };
    // Only repeated fields count; numbers past the table's columns and
    // references without a number are ignored.
    const Field fields[] = {
        {1, "return [Table.sum(3)] + [Table.sum(4)]"},
        {0, "return [Table.sum(2)]"},
        {1, "return [Table.sum(x)] + [Table.sum(71)] + [Table.sum(0)]"},
        {1, ""},
    };
    for (const Field &f : fields) {
        auto *text = new CStrPrntObj(&run->engine);
        text->m_data.m_nDataSet = std::int8_t(f.repeat);
        text->m_data.m_strMacro = QString::fromUtf8(f.macro);
        run->engine.m_doc.m_objects.push_back(text);
    }
    run->engine.MarkTableSumColumns();
    const CTblPrtObj &table = *run->table;
    EXPECT_EQ(table.m_bReferencesActive, 1);
    for (int column = 0; column < 70; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(table.m_referenced[size_t(column)], column == 2 || column == 3 ? 1 : 0);
    }
}

TEST(TableHooks, FormWithoutReferencesLeavesTheTableAlone)
{
    auto run = openForm("sales.qvf");
    ASSERT_NE(run->table, nullptr);
    EXPECT_EQ(run->table->m_bReferencesActive, 0);
}

TEST(TableHooks, PageOptionsReachTheSplit)
{
    // 40 records of one branch with a forced break after record 5.
    QString data;
    for (int n = 1; n <= 40; ++n) {
        data += QStringLiteral("支店1,品名%1,%1,%2\n").arg(n).arg(100 * n);
        if (n == 5)
            data += QStringLiteral("[@BREAK]\n");
    }
    struct Case {
        int pageMode;
        bool onePage;
        bool firstArea;
        int pages;
        int secondPageRows;
    };
    // Page 1 takes 20 rows, later pages 30; the break after record 5 ends
    // page 1. Page 1 area after the break: 20 rows; page mode 1 takes every
    // row up to the break on one page.
    const Case cases[] = {
        {0, false, false, 3, 30},
        {0, false, true, 3, 20},
        {1, false, false, 2, 37},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageMode << c.onePage << c.firstArea);
        auto run = openForm("sales.qvf");
        ASSERT_NE(run->table, nullptr);
        run->engine.SetTablePageOptions(c.pageMode, c.onePage, c.firstArea);
        loadData(*run, data);
        const int pages = run->engine.CountTablePages(nullptr, 0);
        EXPECT_EQ(pages, c.pages);
        if (c.secondPageRows >= 0 && pages >= 2) {
            EXPECT_EQ(run->table->m_pages[1].nRows, c.secondPageRows);
        }
    }
}

} // namespace
