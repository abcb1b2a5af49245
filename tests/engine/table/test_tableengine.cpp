// The table inside the engine: a form read with its table, a data file fed
// with data commands, the page count and the names macros ask for.

#include "tabletesting.h"

#include "engine/macro/macrohost.h"
#include "engine/run/showctrl.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tabletest;

namespace {

struct EngineRun {
    CollectingDiagnostics diagnostics;
    CShowCtrl engine;
    CTblPrtObj *table = nullptr;
};

std::unique_ptr<EngineRun> openSales(const QString &data)
{
    auto run = std::make_unique<EngineRun>();
    run->engine.m_pDiagnostics = &run->diagnostics;
    run->engine.m_bControlHost = 1;
    if (!run->engine.OpenForm(nullptr, fixturePath("sales.qvf")))
        return run;
    run->table = run->engine.FormTable();
    if (!data.isEmpty()) {
        run->engine.LoadDataFile(data);
        run->engine.CountPages(nullptr, 0);
    }
    return run;
}

TEST(TableEngine, FormReadsItsTableAtTheHeadOfTheList)
{
    auto run = openSales(QString());
    ASSERT_NE(run->table, nullptr);
    EXPECT_EQ(run->engine.m_doc.header.m_bUnsupportedContent, 0);
    EXPECT_EQ(run->engine.m_doc.m_objects[0], run->table);
    EXPECT_EQ(run->engine.m_doc.m_bHasTable, 1);
    // The design view's sample rows are there before any data.
    const auto &kinds = run->table->m_rowKinds;
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), CTblPrtObj::kRowDetail), 100);
    EXPECT_EQ(run->table->m_nRowPitch, 50);
    EXPECT_EQ(run->table->m_nPage1Rows, 20);
    EXPECT_EQ(run->table->m_nPage2Rows, 30);
}

TEST(TableEngine, DataFileFeedsRowsAndCommands)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data.csv"));
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[@TableFont]\n0,1\n支店1,a,1,100\n[@TableFont]\n1,0\n"
                              "[@TableLineStyle]\n3\n[@TableLineStyle]\n9\n支店1,b,2,200\n"
                              "[@BREAK]\n支店2,c,3,300\n")
                   .toUtf8());
    file.close();
    auto run = openSales(data);
    ASSERT_NE(run->table, nullptr);
    CTblPrtObj &table = *run->table;
    // The font before the first record is refused; style 3 is no line style.
    ASSERT_EQ(table.m_cellFonts.size(), 1u);
    EXPECT_EQ(table.m_cellFonts[0].nRow, 0);
    ASSERT_EQ(table.m_rowLineStyles.size(), 1u);
    EXPECT_EQ(table.m_rowLineStyles[0].nValue, 9);
    // 支店1 a, b, its total, the marker, 支店2 c, its total, the grand total.
    ASSERT_EQ(table.RowCount(), 7);
    EXPECT_EQ(cell(table, 2, 0), QStringLiteral("支店1 小計"));
    EXPECT_TRUE(table.IsPageBreakRow(3));
    EXPECT_EQ(run->engine.GetPageCount(0), 2);

    MacroVariableRequest request;
    request.name = QStringLiteral("Table.sum(4)");
    request.row = 1;
    ASSERT_EQ(run->engine.ExpandSystemVariables(request), 1);
    EXPECT_EQ(request.result, QStringLiteral("600"));
    request.name = QStringLiteral("Table(2)");
    request.row = 2;
    ASSERT_EQ(run->engine.ExpandSystemVariables(request), 1);
    EXPECT_EQ(request.result, QStringLiteral("b"));
}

} // namespace
