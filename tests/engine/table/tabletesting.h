#pragma once
// Helpers of the table tests: tables built from "@Table" block lines, and
// fixture paths under tests/data/table.

#include "engine/model/formdocument.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/testpaths.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tabletest {

inline QString fixturePath(const char *name)
{
    return testsupport::DataPath("/table/") + QString::fromUtf8(name);
}

struct BuiltTable {
    std::unique_ptr<FormDocument> doc = std::make_unique<FormDocument>();
    std::unique_ptr<CTblPrtObj> table;
    bool unsupported = false;
    QStringList messages;
};

// A table read from block lines (without the "@Table" line).
inline BuiltTable tableFromLines(const QStringList &lines)
{
    BuiltTable built;
    int next = 0;
    std::vector<QString> kept(lines.begin(), lines.end());
    built.table = ReadTableBlock(
        built.doc.get(),
        [&](QStringView &line) {
            if (next >= int(kept.size()))
                return false;
            line = kept[size_t(next++)];
            return true;
        },
        0, 0, built.unsupported);
    built.table->m_host.showMessage = [m = &built.messages](const QString &text, bool) {
        m->append(text);
    };
    return built;
}

// Feeds records given as comma-separated texts, then closes the data.
inline void feed(CTblPrtObj &table, const QStringList &records)
{
    table.ResetRunData();
    for (const QString &record : records) {
        if (record == u"[@BREAK]") {
            table.AddPageBreakRow(QString());
            continue;
        }
        const QStringList fields = record.split(u',');
        std::vector<QString> values(fields.begin(), fields.end());
        table.ImportRecord(values.data(), int(values.size()));
    }
    table.AddRecord(nullptr, table.s.colmCnt, 1);
}

// Stores `rows` as the table's rows, all on one page of 2 mm pitches and
// 6 mm rows, as a run leaves them before its first page is drawn.
inline void storeRowsOnOnePage(CTblPrtObj &t, const std::vector<std::vector<QString>> &rows)
{
    t.m_nCharPitch = 20;
    t.m_nRowPitch = 60;
    for (const auto &row : rows) {
        std::vector<QString> cells = row;
        cells.resize(size_t(t.s.colmCnt + tablelimits::kSpareCells));
        t.m_rows.push_back(cells);
    }
    t.m_lineCounts.assign(rows.size(), 1);
    t.m_pages.push_back({0, int(rows.size()), 0, 1, 1});
    t.ResetMergeStates();
}

inline QString cell(const CTblPrtObj &table, int row, int column)
{
    return table.m_rows.at(size_t(row)).at(size_t(column));
}

// The block lines of a four-column sales table with a level on column 1
// and a grand total.
inline QStringList salesBlock()
{
    return {
        QStringLiteral("!\"colmCnt\",4"),
        QStringLiteral("!\"len\",8,16,8,12"),
        QStringLiteral("!\"appos\",0,0,2,2"),
        QStringLiteral("!\"txt\",\"支店\",\"品名\",\"数量\",\"金額\""),
        QStringLiteral("!\"pnt\",100,-300"),
        QStringLiteral("!\"endline\",1350"),
        QStringLiteral("!\"nextpnt\",100,-100"),
        QStringLiteral("!\"nextendline\",1650"),
        QStringLiteral("!\"TytlHi\",50"),
        QStringLiteral("!\"CNTROL\",3,1,0,\",\""),
        QStringLiteral("!\"SYOUKEI\",0,\"%s 小計\",\"2,3\",01,0,1,0"),
        QStringLiteral("!\"SYOUKEI\",1,\"総合計\",\"2,3\",,0,1,0"),
    };
}

} // namespace tabletest
