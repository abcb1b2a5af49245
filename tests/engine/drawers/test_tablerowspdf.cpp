// The table's detail rows drawn on a PDF page, whose back end logs what it
// is given.

#include "engine/device/fdc.h"
#include "engine/table/tabledraw.h"
#include "tests/engine/device/recordingbackends.h"
#include "tests/engine/drawers/drawertesting.h"
#include "tests/engine/table/salesrun.h"
#include "tests/support/guiapp.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tabletest;

namespace {

// On a PDF page the cells of a row with nothing of its own are drawn from
// the stored texts with what each column decided once a page: the page
// reaches the back end as it does when every row names a decoration (the
// column's own), which takes every cell the general way.
TEST(TableRowsOnPdf, PlainRowsOnAPdfPageDrawAsRowsWithDecorationsOfTheirOwn)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    auto pdfCalls = [&](const std::vector<TABLEFONTITEM> &decorations) {
        Setting<std::vector<TABLEFONTITEM>> own(run.table->m_cellDecorations, decorations);
        auto log = std::make_shared<CallLog>();
        CFDC dc;
        dc.BeginPdf(std::make_unique<RecordingPdf>(log), PDFDOCINFO{});
        dc.SetMapMode(MM_LOMETRIC);
        TestHost host;
        DrawTablePage(*run.table, &dc, host, 1);
        return log->calls;
    };
    std::vector<TABLEFONTITEM> columnsOwn;
    for (int r = 0; r < run.table->RowCount(); ++r)
        for (int c = 0; c < run.table->s.colmCnt; ++c)
            columnsOwn.push_back({c, r, run.table->s.FontKazari[size_t(c)]});
    const QStringList plain = pdfCalls({});
    const QStringList general = pdfCalls(columnsOwn);
    static const QRegularExpression itemCell(QStringLiteral("CallExtTextOut.*品名\\d"));
    EXPECT_GT(plain.filter(itemCell).size(), 3) << plain.join(u'\n').left(3000).toStdString();
    EXPECT_EQ(plain.join(u'\n').toStdString(), general.join(u'\n').toStdString());
}

} // namespace
