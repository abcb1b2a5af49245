#pragma once
// Helpers of the grid tests: blocks read from lines, grids made from a
// definition, and runs of the fixtures under tests/data/grid.

#include "engine/grid/gridblock.h"
#include "engine/grid/gridobj.h"
#include "engine/run/showctrl.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace gridtest {

inline QString dataPath(const QString &name)
{
    return testsupport::DataPath("/grid/") + name;
}

// A block reader that has read the lines (no fonts: every font number is unknown).
inline GridBlockReader readLines(const QStringList &lines)
{
    GridBlockReader reader(0, 0, [](int) { return FontRef(); });
    for (const QString &line : lines)
        reader.ReadLine(line);
    return reader;
}

// A grid of `columns` columns of width `len` and `rows` rows, pitch 20, row pitch 45.
inline std::unique_ptr<CGridObj> plainGrid(int columns, int rows, int len = 10)
{
    GRIDDEFAULT d;
    d.Tag = QStringLiteral("G");
    d.colmCnt = columns;
    d.Rows = rows;
    d.CurRows = rows;
    for (int i = 0; i < columns; ++i)
        d.len[size_t(i)] = len;
    d.WIDTH = 20;
    d.CharPitch = 20;
    d.RowPitch = 45;
    d.SpDot = 5;
    d.TytlHi = 65;
    return std::make_unique<CGridObj>(d, nullptr);
}

// Opens a fixture form in an engine of the control's kind (no sample rows).
inline std::unique_ptr<CShowCtrl> openForm(const QString &form)
{
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = 1;
    engine->m_bCheckMacrosOnOpen = 0;
    if (!engine->OpenForm(nullptr, dataPath(form)))
        return nullptr;
    return engine;
}

inline CGridObj *firstGrid(CShowCtrl &engine)
{
    for (CDrawObj *object : engine.m_doc.m_objects) {
        if (auto *grid = dynamic_cast<CGridObj *>(object))
            return grid;
    }
    return nullptr;
}

} // namespace gridtest
