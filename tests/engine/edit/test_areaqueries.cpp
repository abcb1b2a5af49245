// What the ribbon shows of a table or grid: the line style, the line width
// and the font of the area or column picked in it, or of the whole object.

#include "engine/edit/areaqueries.h"
#include "engine/edit/formeditor.h"
#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"

#include <gtest/gtest.h>

namespace {

constexpr int kNoFont = -2;

CDrawObj *firstOfType(CShowCtrl &engine, int printType)
{
    for (CDrawObj *object : engine.m_doc.m_objects) {
        if (object->m_nPrintType == printType)
            return object;
    }
    return nullptr;
}

void pick(CDrawObj &object, int kind, int relation, int column)
{
    object.ClearTableLink();
    object.m_nLinkKind = kind;
    object.m_nLinkRelation = relation;
    if (column >= 0)
        object.m_nLinkColumn = column;
}

// The form's number of a font, kNoFont for none.
int fontNumber(CShowCtrl &engine, CFont *font)
{
    return font ? engine.m_doc.FindFontIndex(font) : kNoFont;
}

struct PickRow {
    const char *name;
    int printType;
    int kind;       // 0 nothing picked, 1 a whole area, 2 a column
    int relation;   // 2 title, 3 detail, 4 total
    int column;
    int style;
    int width;
    int font;
};

TEST(AreaQueries, ThePickedAreaOrColumnAnswers)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/areas.txt"), 1);
    const PickRow rows[] = {
        {"table, nothing picked: the outer frame", kPrintTable, 0, 0, -1, -1, 3, kNoFont},
        {"table, whole title", kPrintTable, 1, 2, -1, -1, 5, 0},
        {"table, whole detail", kPrintTable, 1, 3, -1, 0, 1, 1},
        {"table, whole total", kPrintTable, 1, 4, -1, -1, 8, 2},
        {"table, title column of its own width", kPrintTable, 2, 2, 1, -1, 7, 0},
        {"table, detail column of its own width and font", kPrintTable, 2, 3, 1, -1, 6, 2},
        {"table, detail column of the default width", kPrintTable, 2, 3, 0, -1, 4, 1},
        {"table, total column", kPrintTable, 2, 4, 0, -1, 9, 2},
        {"grid, nothing picked: the outer frame", kPrintGrid, 0, 0, -1, -1, 3, kNoFont},
        {"grid, whole title", kPrintGrid, 1, 2, -1, -1, 7, 1},
        {"grid, whole band detail: no width", kPrintGrid, 1, 3, -1, 10, -1, 0},
        {"grid, detail column of its own width and font", kPrintGrid, 2, 3, 1, -1, 6, 2},
        {"grid, title column: no width", kPrintGrid, 2, 2, 1, -1, -1, 1},
    };
    for (const PickRow &row : rows) {
        SCOPED_TRACE(row.name);
        CDrawObj *object = firstOfType(engine, row.printType);
        ASSERT_NE(object, nullptr);
        pick(*object, row.kind, row.relation, row.column);
        EXPECT_EQ(areaquery::RowLineStyle(*object), row.style);
        EXPECT_EQ(areaquery::LineWidth(*object), row.width);
        EXPECT_EQ(fontNumber(engine, areaquery::PickedFont(*object)), row.font);
    }
}

TEST(AreaQueries, TheRibbonShowsASelectedTable)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/areas.txt"), 1);
    FormEditor &editor = engine.Editor();
    CDrawObj *table = firstOfType(engine, kPrintTable);
    ASSERT_NE(table, nullptr);
    editor.Select(table, 0);
    bool enabled = false;
    // Nothing picked: the table's frame width, no line style, no font.
    EXPECT_EQ(editor.SelectionLineValue(1, &enabled), 3);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(editor.SelectionLineValue(0, &enabled), -1);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(editor.SelectionFont(), nullptr);
    // The whole detail area picked: its row lines and its font.
    pick(*table, 1, 3, -1);
    EXPECT_EQ(editor.SelectionLineValue(0, &enabled), 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(editor.SelectionLineValue(1, nullptr), 1);
    EXPECT_EQ(editor.SelectionFont(), engine.m_doc.FontAt(1));
}

TEST(AreaQueries, ColumnsArePickedOnlyInsideTheirArea)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/areas.txt"), 1);
    CDrawObj *table = firstOfType(engine, kPrintTable);
    ASSERT_NE(table, nullptr);
    areaquery::PickedColumn column;
    pick(*table, 2, 4, 1);
    ASSERT_TRUE(areaquery::PickedColumnOf(*table, column));
    EXPECT_EQ(column.area, areaquery::Area::Total);
    EXPECT_EQ(column.number, 2);
    // A whole area, a column left unset, an unknown relation: no column.
    pick(*table, 1, 3, -1);
    EXPECT_FALSE(areaquery::PickedColumnOf(*table, column));
    pick(*table, 2, 3, -1);
    EXPECT_FALSE(areaquery::PickedColumnOf(*table, column));
    pick(*table, 2, 1, 0);
    EXPECT_FALSE(areaquery::PickedColumnOf(*table, column));
    // Grids name no column roles.
    CDrawObj *grid = firstOfType(engine, kPrintGrid);
    ASSERT_NE(grid, nullptr);
    pick(*grid, 2, 3, 1);
    EXPECT_FALSE(areaquery::PickedColumnOf(*grid, column));
}

} // namespace
