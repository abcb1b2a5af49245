// The table in the designer: what the ribbon reads of the picked area or
// column, the property setter with one undo step per change, the list
// replacements, and the geometry the canvas moves and drags. Every change is
// undone against the form text.

#include "engine/edit/formeditor.h"
#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "tests/support/fakedesignhost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Opens a form fixture and keeps its table picked in the editor. The directory is declared before
// the engine, so it is removed only after the engine has gone. When the form does not open or its
// table is of another class, `table` stays null, which is why the tests assert it first.
struct TableForm {
    QTemporaryDir dir;
    CShowCtrl engine;
    CTblPrtObj *table = nullptr;

    explicit TableForm(const char *path = "forms/areas.txt")
    {
        if (testsupport::OpenFormFixture(engine, dir, path) != 1)
            return;
        table = dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
        if (table) {
            // A pitch of 20 and the frame the design view would draw: 41 cells.
            table->m_nCharPitch = 20;
            const TBLSETTING &s = table->s;
            // The frame starts half a pitch left of the text origin: with x 100 and pitch 20 it
            // runs from 90 to 910. The 41 cells are the widths 8, 24 and 6 with one more cell for
            // each column.
            table->SetDesignGeometry(1, s.pnt.x - 10, s.pnt.x - 10 + 41 * 20, s.pnt.y, -2000,
                                     -2100, 40);
            // ApplyPropertyToSelection works on the selection, so the setter tests depend on the
            // table being selected here.
            engine.Editor().Select(table, 0);
        }
    }
    // Sets the pick directly, without a mouse press. Kind 1 is a whole area and 2 a single column;
    // relation 2 is the title, 3 the detail, 4 the summary. The old pick is cleared first, and a
    // column of -1 leaves the column as the clearing left it.
    void pick(int kind, int relation, int column = -1)
    {
        table->ClearTableLink();
        table->m_nLinkKind = kind;
        table->m_nLinkRelation = relation;
        if (column >= 0)
            table->m_nLinkColumn = column;
    }
    size_t entries() const { return engine.m_doc.m_undoHistory.entries.size(); }
    // A null font gives -2, the value the query rows expect where no area is picked.
    int fontNumber(CFont *font) { return font ? engine.m_doc.FindFontIndex(font) : -2; }
};

// One pick and the answers expected for it. Where no area is picked the answers are -1, but -2 for
// the font, 255 for the decoration and 3 for the line width.
struct QueryRow {
    const char *name;
    int kind, relation, column;
    int alignment, vpos, drawType, font, decoration, style, width;
};

TEST(TableDesignQueries, TheAreaOrColumnRuleAnswers)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    TBLSETTING &s = f.table->s;
    // The values differ between columns, so that an answer from the wrong column shows. Column 0
    // of the title is set to 1 and the whole title answers 1, while title column 1 answers 0. The
    // detail's Vpos of 2 holds for columns 0 and 1; the entry {2, 1} overrides it for column 2.
    s.tytlappos[0] = 1;
    s.appos[1] = 2;
    s.BottomPos[0] = 1;
    s.FontKazari[1] = 3;
    s.Vpos = 2;
    s.COLMVPOS.push_back({2, 1});
    const QueryRow rows[] = {
        {"nothing picked", 0, 0, -1, -1, -1, -1, -2, 255, -1, 3},
        {"whole title", 1, 2, -1, 1, 0, 0, 0, 0, -1, 5},
        {"whole detail", 1, 3, -1, 0, 2, 0, 1, 0, 0, 1},
        {"whole summary", 1, 4, -1, 1, 0, 0, 2, 0, -1, 8},
        {"title column of its own line width", 2, 2, 1, 0, 0, 0, 0, 0, -1, 7},
        {"detail column without a vpos entry", 2, 3, 1, 2, 2, 0, 2, 3, -1, 6},
        {"detail column with a vpos entry", 2, 3, 2, 0, 1, 0, 1, 0, -1, 4},
        {"detail column of the default width", 2, 3, 0, 0, 2, 0, 1, 0, -1, 4},
        {"summary column", 2, 4, 0, 1, 0, 0, 2, 0, -1, 9},
        {"a column of no area", 2, 1, 0, -1, -1, -1, -2, 255, -1, 3},
    };
    for (const QueryRow &row : rows) {
        SCOPED_TRACE(row.name);
        f.pick(row.kind, row.relation, row.column);
        // The alignment doubles as the marker of a valid pick: a column picked with relation 1 has
        // alignment -1 and must count as no selection, just like no pick at all.
        EXPECT_EQ(f.table->HasAreaSelection(), row.alignment >= 0 ? 1 : 0);
        EXPECT_EQ(f.table->GetSelectedAlignment(), row.alignment);
        EXPECT_EQ(f.table->GetSelectedVpos(), row.vpos);
        EXPECT_EQ(f.table->GetSelectedDrawType(), row.drawType);
        EXPECT_EQ(f.fontNumber(f.table->GetSelectedFont()), row.font);
        EXPECT_EQ(f.table->GetSelectedFontDecoration(), row.decoration);
        EXPECT_EQ(f.table->GetSelectedLineStyle(), row.style);
        EXPECT_EQ(f.table->GetSelectedLineWidth(), row.width);
    }
}

TEST(TableDesignQueries, EdgeCases)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    TBLSETTING &s = f.table->s;
    EXPECT_EQ(f.table->GetColumnCount(1), 3);
    EXPECT_EQ(f.table->GetColumnCount(0), 3);
    // Nothing picked: no fill to show.
    EXPECT_EQ(f.table->GetSelectedFillColor(), COLORREF(-1));
    // The fill of the summary is read from colorM here, through a picked column and not through
    // the whole area.
    s.colorM = 0x123456;
    f.pick(2, 4, 1);
    EXPECT_EQ(f.table->GetSelectedFillColor(), COLORREF(0x123456));
    // The band kind: style 3, no width.
    s.GyoSenSyu = 10;
    f.pick(1, 3);
    EXPECT_EQ(f.table->GetSelectedLineStyle(), 3);
    EXPECT_EQ(f.table->GetSelectedLineWidth(), -1);
    // A font that is the detail font and a summary column's font: summary.
    CFont *detail = f.engine.m_doc.FontAt(1);
    // With the columns' own fonts gone, only the detail area's font can give the 6 below. Adding
    // the same font to a summary column then turns the answer into 8, so the summary use wins over
    // the detail use.
    s.MeiFont.clear();
    EXPECT_EQ(f.table->GetFontUse(detail), 6);
    s.BottomFont.push_back({0, f.engine.m_doc.FontRefOf(detail)});
    EXPECT_EQ(f.table->GetFontUse(detail), 8);
    EXPECT_EQ(f.table->GetFontUse(f.engine.m_doc.FontAt(0)), 7);
    EXPECT_EQ(f.table->GetFontUse(nullptr), 0);
    // Only the detail font's number is compared.
    EXPECT_EQ(f.table->DetailFontDiffers(0, QStringLiteral("x 1")), 0);
    EXPECT_EQ(f.table->DetailFontDiffers(1, QStringLiteral("x 1")), 1);
}

TEST(TableDesignQueries, TitleCellsAreHitAndStepped)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    // Hit testing measures from this origin, so it is set by hand. A column starts after the
    // widths before it plus one cell for each: column 1 at 8 + 1 = 9 cells, column 2 at 9 + 25 =
    // 34.
    t.m_areaOrigin = t.s.pnt;  // (100, -330), pitch 20, widths 8 24 6
    RECT cell{};
    QString text;
    int type = -1;
    // Inside the second title cell: x from 100 + 9 x 20.
    CFont *font = t.HitTitleCell(POINT{100 + 9 * 20 + 5, -350}, &cell, &text, &type);
    EXPECT_EQ(font, f.engine.m_doc.FontAt(0));
    EXPECT_EQ(t.EditedTitleColumn(), 1);
    EXPECT_EQ(text, QStringLiteral("品名"));
    EXPECT_EQ(cell.left, 280);
    // The cell covers the 24 characters without the extra cell between columns: 280 + 480 + 1 =
    // 761.
    EXPECT_EQ(cell.right, 280 + 24 * 20 + 1);
    // Below the title: nothing, and no column is edited.
    EXPECT_EQ(t.HitTitleCell(POINT{300, -500}, &cell, &text, &type), nullptr);
    EXPECT_EQ(t.EditedTitleColumn(), -1);
    ASSERT_NE(t.HitTitleCell(POINT{110, -340}, &cell, &text, &type), nullptr);
    // A step left from column 0 gives no font and leaves column 0 as the edited one; the two steps
    // right below therefore end at column 2.
    EXPECT_EQ(t.StepTitleEdit(-1, &cell, &text, &type), nullptr);
    EXPECT_EQ(t.EditedTitleColumn(), 0);
    ASSERT_NE(t.StepTitleEdit(1, &cell, &text, &type), nullptr);
    ASSERT_NE(t.StepTitleEdit(1, &cell, &text, &type), nullptr);
    EXPECT_EQ(text, QStringLiteral("数量"));
    EXPECT_EQ(cell.left, 100 + (9 + 25) * 20);
    EXPECT_EQ(cell.bottom, -330 - 80);
    // At the last column the step stops and keeps the column.
    EXPECT_EQ(t.StepTitleEdit(1, &cell, &text, &type), nullptr);
    EXPECT_EQ(t.EditedTitleColumn(), 2);
}

// One property request, the pick it is made under, and a reader for the setting it must change.
struct SetterRow {
    const char *name;
    int kind, relation, column;
    PropertyId id;
    // What the index means depends on the id. For a colour 1 is the line or frame, 2 the fill and
    // 5 the text; for the alignment -1 stands for all columns of the picked area.
    int subId;
    int value;
    int colour;
    // Reads the one setting concerned. For settings kept as a list of column entries it gives the
    // list's size, so a new entry counts as the change.
    std::function<int(const TBLSETTING &)> field;
};

TEST(TableDesignSetter, EveryIdRecordsOneStepAndIsUndone)
{
    using P = PropertyId;
    // Each value asked for must differ from what the form or the setup in the loop holds, or the
    // setter would find nothing to change and the row would fail.
    const SetterRow rows[] = {
        {"frame colour", 0, 0, -1, P::Color, 1, 0, 0x0000FF,
         [](const TBLSETTING &s) { return int(s.colorF); }},
        {"title line colour", 1, 2, -1, P::Color, 1, 0, 0x00FF00,
         [](const TBLSETTING &s) { return int(s.colorU); }},
        {"detail fill", 1, 3, -1, P::Color, 2, 0, 0x00FFFF,
         [](const TBLSETTING &s) { return int(s.colorP); }},
        {"summary text colour", 1, 4, -1, P::Color, 5, 0, 0x0000AA,
         [](const TBLSETTING &s) { return int(s.colorB); }},
        {"a column's fill", 2, 3, 1, P::Color, 2, 0, 0x00AAAA,
         [](const TBLSETTING &s) { return int(s.VerPsColor.size()); }},
        {"rounding", 0, 0, -1, P::CornerSize, 0, 40, 0,
         [](const TBLSETTING &s) { return s.round; }},
        {"rounding letters", 0, 0, -1, P::CornerFlags, 0, 3, 0,
         [](const TBLSETTING &s) { return s.roundLetters; }},
        {"bold title", 1, 2, -1, P::Style, 0, 1, 0,
         [](const TBLSETTING &s) { return s.tytlFontKazari[2]; }},
        {"alignment of every detail column", 1, 3, -1, P::HAlign, -1, 2, 0,
         [](const TBLSETTING &s) { return s.appos[2]; }},
        {"alignment of one title column", 2, 2, 1, P::HAlign, 0, 1, 0,
         [](const TBLSETTING &s) { return s.tytlappos[1]; }},
        {"display type of the summary", 1, 4, -1, P::DispType, 0, 2, 0,
         [](const TBLSETTING &s) { return s.BtmDrawType; }},
        {"display type of one column", 2, 3, 0, P::DispType, 0, 1, 0,
         [](const TBLSETTING &s) { return int(s.DRAWCOLMTYP.size()); }},
        {"row-line kind", 1, 3, -1, P::LineKind, 0, 1, 0,
         [](const TBLSETTING &s) { return s.GyoSenSyu; }},
        {"title line width", 1, 2, -1, P::LineWidth, 0, 9, 0,
         [](const TBLSETTING &s) { return s.TytlKeisendot; }},
        {"frame width", 0, 0, -1, P::LineWidth, 0, 6, 0,
         [](const TBLSETTING &s) { return s.Keisendot; }},
        {"a column's line width", 2, 3, 0, P::LineWidth, 0, 2, 0,
         [](const TBLSETTING &s) { return s.VDOT[0]; }},
        {"vertical position of the title", 1, 2, -1, P::VAlign, 0, 1, 0,
         [](const TBLSETTING &s) { return s.Tytlvpos; }},
        {"vertical position of one column", 2, 4, 1, P::VAlign, 0, 2, 0,
         [](const TBLSETTING &s) { return int(s.BOTTOMCOLMVPOS.size()); }},
        {"merge start", 0, 0, -1, P::MergeStart, 0, 1, 0,
         [](const TBLSETTING &s) { return s.Marg[0]; }},
        {"merge end", 0, 0, -1, P::MergeEnd, 0, 2, 0,
         [](const TBLSETTING &s) { return s.Marg[1]; }},
        {"merge interval", 0, 0, -1, P::MergeInterval, 0, 3, 0,
         [](const TBLSETTING &s) { return s.Marg[2]; }},
        {"merge line kind", 0, 0, -1, P::MergeLineKind, 0, 9, 0,
         [](const TBLSETTING &s) { return s.Marg[3]; }},
        {"merge line width", 0, 0, -1, P::MergeLineWidth, 0, 4, 0,
         [](const TBLSETTING &s) { return s.Marg[4]; }},
        {"second merge start", 0, 0, -1, P::MergeStart2, 0, 2, 0,
         [](const TBLSETTING &s) { return s.SinglMarg[0]; }},
        {"second merge end", 0, 0, -1, P::MergeEnd2, 0, 2, 0,
         [](const TBLSETTING &s) { return s.SinglMarg[1]; }},
    };
    for (const SetterRow &row : rows) {
        SCOPED_TRACE(row.name);
        // A new form for each row keeps one row's change and undo history out of the next.
        TableForm f;
        ASSERT_NE(f.table, nullptr);
        // Merging on, so that the block writes its values.
        f.table->s.Marg[2] = 0;
        f.table->s.SinglMarg[0] = 1;
        f.pick(row.kind, row.relation, row.column);
        // Read after the merge settings above, which are written straight into the table without
        // an undo step. The undo has to come back to this state and not to the one loaded from the
        // file.
        const int before = row.field(f.table->s);
        PROPVALUE request;
        request.id = int(row.id);
        request.subId = row.subId;
        request.value = row.value;
        request.colour = row.colour;
        testsupport::UndoRoundTrip trip(f.engine);
        ASSERT_EQ(f.engine.Editor().ApplyPropertyToSelection(&request), 1);
        // Only a difference is asked for, since some readers give a list size and not the value
        // that was set.
        EXPECT_NE(row.field(f.table->s), before);
        // The same pick is set again, so that the undo check does not depend on what the setter
        // left picked.
        f.pick(row.kind, row.relation, row.column);
        EXPECT_TRUE(trip.Check());
        EXPECT_EQ(row.field(f.table->s), before);
    }
}

TEST(TableDesignSetter, TheCurrentValueRecordsNothing)
{
    using P = PropertyId;
    // Nothing is picked here, so the line width request is about the frame and compares with
    // Keisendot.
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    const TBLSETTING &s = f.table->s;
    struct Row {
        const char *name;
        P id;
        int value;
    } rows[] = {{"rounding", P::CornerSize, s.round},
                {"letters", P::CornerFlags, s.roundLetters},
                {"merge start", P::MergeStart, s.Marg[0]},
                {"merge interval", P::MergeInterval, s.Marg[2]},
                {"merge width", P::MergeLineWidth, s.Marg[4]},
                {"second merge", P::MergeEnd2, s.SinglMarg[1]},
                {"frame width", P::LineWidth, s.Keisendot}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The history is counted around each call, because the answer alone does not tell: the
        // line width answers 1 even when nothing was recorded.
        const size_t entries = f.entries();
        PROPVALUE request;
        request.id = int(row.id);
        request.value = row.value;
        // Id 19 answers 1 whatever it changed; the others 0 for no change.
        EXPECT_EQ(f.table->SetProperty(request), row.id == P::LineWidth ? 1 : 0);
        EXPECT_EQ(f.entries(), entries);
    }
}

TEST(TableDesignSetter, EdgeCases)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    FormEditor &editor = f.engine.Editor();
    // Rounding and the frame's corner sizes come back on undo.
    PROPVALUE round;
    round.id = int(PropertyId::CornerSize);
    round.value = 30;
    ASSERT_EQ(editor.ApplyPropertyToSelection(&round), 1);
    EXPECT_EQ(t.m_roundness.cx, 30);
    editor.UndoLastStep();
    EXPECT_EQ(t.s.round, 0);
    EXPECT_EQ(t.m_roundness.cx, 0);
    // A fill of -1 on a column removes its entry; a text colour of -1 is stored.
    t.s.VerPsColor.push_back({1, 0x00FF00});
    f.pick(2, 3, 1);
    // The first argument is the same index as in a colour request: 2 for the fill, 5 for the text.
    // So -1 means "no fill of its own" for one and is a plain value for the other.
    EXPECT_EQ(t.SetSelectedColor(2, COLORREF(-1)), 1);
    EXPECT_TRUE(t.s.VerPsColor.empty());
    f.pick(2, 3, 1);
    EXPECT_EQ(t.SetSelectedColor(5, COLORREF(-1)), 1);
    ASSERT_EQ(t.s.VerTxColor.size(), 1u);
    EXPECT_EQ(t.s.VerTxColor[0].color, COLORREF(-1));
    // Id 19 on a dotted title changes nothing and still answers 1.
    t.s.TytlKeisensyu = 1;
    f.pick(1, 2);
    PROPVALUE width;
    width.id = int(PropertyId::LineWidth);
    width.value = 12;
    const size_t entries = f.entries();
    EXPECT_EQ(t.SetProperty(width), 1);
    EXPECT_EQ(f.entries(), entries);
    EXPECT_EQ(t.s.TytlKeisendot, 5);
    // Id 13 with index 3 on a whole detail area changes nothing, answers 1.
    f.pick(1, 3);
    PROPVALUE align;
    align.id = int(PropertyId::HAlign);
    align.subId = 3;
    align.value = 2;
    EXPECT_EQ(t.SetProperty(align), 1);
    EXPECT_EQ(f.entries(), entries);
    // Without a pick id 13 sets the given detail column; a negative one nothing.
    t.ClearTableLink();
    EXPECT_EQ(t.SetProperty(align, -1), 0);
    // The request still carries index 3 from above; without a pick it is the column argument, 2,
    // that decides which entry of appos is set.
    EXPECT_EQ(t.SetProperty(align, 2), 1);
    EXPECT_EQ(t.s.appos[2], 2);
}

TEST(TableDesignSetter, ListReplacementsRecordOnlyChanges)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    FormDocument &doc = f.engine.m_doc;
    // Each entry is a column and its font: column 0 and column 2 have one, column 1 has none.
    t.s.MeiFont = {{0, doc.FontRefOf(doc.FontAt(0))}, {2, doc.FontRefOf(doc.FontAt(2))}};
    // The same entries in the same order: nothing recorded.
    size_t entries = f.entries();
    EXPECT_EQ(t.ReplaceFontList(2, t.s.MeiFont), 0);
    EXPECT_EQ(f.entries(), entries);
    // Another order is a change, undone in one step.
    std::vector<FONTINFO> swapped{t.s.MeiFont[1], t.s.MeiFont[0]};
    {
        // The step is closed at the end of this block. The undo below needs it finished, which is
        // why the block is there.
        UndoStep step(f.engine.m_doc.m_undoHistory);
        EXPECT_EQ(t.ReplaceFontList(2, swapped), 1);
    }
    // The written block keeps the fonts by column: the order alone does not
    // change the text, so the list itself is checked.
    EXPECT_EQ(t.s.MeiFont[0].nColumn, 2);
    EXPECT_EQ(f.engine.Editor().UndoLastStep(), 1);
    EXPECT_EQ(t.s.MeiFont[0].nColumn, 0);
    EXPECT_EQ(t.s.MeiFont[1].nColumn, 2);
    // Total levels: paired by level; undo restores the records and the break columns.
    SYOUKEI level;
    // One total level that breaks on column 1 and has a calculation set for column 2.
    level.nLevel = 1;
    level.breakColumns[0] = 1;
    level.caption = QStringLiteral("小計");
    level.calc[2] = 1;
    testsupport::UndoRoundTrip trip(f.engine);
    {
        UndoStep step(f.engine.m_doc.m_undoHistory);
        EXPECT_EQ(t.ReplaceSyoukeiList({level}), 1);
    }
    // The two counts are added, so the check holds whichever of them takes the break column. They
    // are kept outside the settings block and must follow both the replacement and its undo.
    EXPECT_EQ(t.m_breakCount[0] + t.m_breakCount[1], 1);
    entries = f.entries();
    EXPECT_EQ(t.ReplaceSyoukeiList({level}), 0);
    EXPECT_EQ(f.entries(), entries);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(t.m_breakCount[0] + t.m_breakCount[1], 0);
}

TEST(TableDesignSetter, ARemovedFontRenumbersTheTable)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    // Font 3 is going to be removed. The values cover both cases: a number equal to it and a
    // number above it, for the areas and for a total row.
    t.s.titleFontNumber = 3;
    t.s.detailFontNumber = 5;
    SYOUKEI level;
    level.nLevel = 1;
    level.nCaptionFont = 3;
    level.nRowFont = 5;
    t.s.Syoukei = {level};
    UndoStep step(f.engine.m_doc.m_undoHistory);
    EXPECT_EQ(t.OnFontRemoved(3), 1);
    // The title's number equal to the removed one stays 3, whereas a number above it moves down by
    // one, 5 to 4. The caption font of a total row is treated differently from the title.
    EXPECT_EQ(t.s.titleFontNumber, 3);
    EXPECT_EQ(t.s.detailFontNumber, 4);
    EXPECT_EQ(t.s.Syoukei[0].nRowFont, 4);
    // A total row's font that was removed is no font, not the next one.
    EXPECT_EQ(t.s.Syoukei[0].nCaptionFont, -1);
    // The step would otherwise stay open until the end of the test, and the undo has to come after
    // it is closed.
    step.Close();
    f.engine.Editor().UndoLastStep();
    EXPECT_EQ(t.s.detailFontNumber, 5);
    EXPECT_EQ(t.s.Syoukei[0].nCaptionFont, 3);
}

// ---------------------------------------------------------------- geometry

void moveTable(TableForm &f, int dx, int dy)
{
    CTblPrtObj &t = *f.table;
    UndoStep step(f.engine.m_doc.m_undoHistory);
    // Recorded before the rectangle changes, so that the undo has the old place to return to.
    f.engine.Editor().RecordObjectChange(&t, kUndoRectMoved, 0);
    // All four edges move by the same amount, which keeps the size; otherwise this would be a
    // resize.
    t.m_rect.left += dx;
    t.m_rect.right += dx;
    t.m_rect.top += dy;
    t.m_rect.bottom += dy;
    // Only m_rect has been changed so far. The new origin and end line reach the settings through
    // this call, so without it the callers would still find the old ones.
    f.engine.Editor().RedrawObject(&t);
}

TEST(TableDesignGeometry, AMoveIsOneStep)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    const POINT before = t.s.pnt;
    testsupport::UndoRoundTrip trip(f.engine);
    moveTable(f, 50, -40);
    EXPECT_EQ(t.s.pnt.x, before.x + 50);
    EXPECT_EQ(t.s.pnt.y, before.y - 40);
    // The end line is counted downward as a positive number while y falls: 40 down takes y from
    // -330 to -370 and the end line from 2300 to 2340.
    EXPECT_EQ(t.s.endline, 2300 + 40);
    EXPECT_TRUE(trip.Check());
}

TEST(TableDesignGeometry, SamePageAreasMoveTogether)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    // With this set, the area of the later pages has to take over the origin and end line of the
    // first page's area on every move.
    t.s.SamePg = 1;
    testsupport::UndoRoundTrip trip(f.engine);
    moveTable(f, 30, -20);
    EXPECT_EQ(t.s.nextpnt.x, t.s.pnt.x);
    EXPECT_EQ(t.s.nextpnt.y, t.s.pnt.y);
    EXPECT_EQ(t.s.nextendline, t.s.endline);
    EXPECT_TRUE(trip.Check());
}

TEST(TableDesignGeometry, TooLowAreasAreRefused)
{
    // Declared before the form, so the host outlives the engine that points to it.
    testsupport::FakeDesignHost host;
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    f.engine.SetDesignView(&host);
    const TBLSETTING before = t.s;
    RECT low = t.m_rect;
    // 20 is less than the title alone, which is 80 high.
    low.bottom = low.top - 20;
    EXPECT_EQ(t.SetAreaFromRect(low, 1), 0);
    EXPECT_EQ(t.s.endline, before.endline);
    // The later pages' area too low: refused with the message.
    t.s.nextendline = 150;
    EXPECT_EQ(t.SetAreaFromRect(t.m_rect, 1), 0);
    // One message after two refusals: the first area was refused silently, and only the later
    // pages' area is reported.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              QStringLiteral("２ページ目以降の表示高さが足りません。2ページ目を修正してから再設定してください"));
    f.engine.SetDesignView(nullptr);
}

TEST(TableDesignGeometry, RowPitchBelowTheFontGivesNoSpacing)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    // The row height of 30 is 10 less than the font's 40. The spacing stops at 0 instead of going
    // negative, and the row pitch becomes the font height.
    t.m_nFontHeight = 40;
    t.m_table.underTitleHeight = 30;
    UndoStep step(f.engine.m_doc.m_undoHistory);
    EXPECT_EQ(t.SetAreaFromRect(t.m_rect, 1), 1);
    EXPECT_EQ(t.s.SpDot, 0);
    EXPECT_EQ(t.m_nRowPitch, 40);
}

// One handle dropped at a cell, with the widths expected afterwards. For a refused drag these are
// the widths from before.
struct DragRow {
    const char *name;
    // From 12 on the handles belong to the detail columns, from 100 to the title and from 200 to
    // the summary.
    int handle;
    int cells;      // where the handle is dropped, in cells from the left
    bool ctrl;
    int changed;
    std::array<int, 3> len, tytllen;
    std::array<int, 2> bottomLen;
};

TEST(TableDesignGeometry, BoundaryDragsFollowTheirColumns)
{
    // Widths: detail 8 24 6, title 8 24 6, summary 38 12 (cells 0-9-34-41).
    const DragRow rows[] = {
        {"detail boundary: title and summary follow", 13, 12, false, 1,
         {11, 24, 6}, {11, 24, 6}, {41, 12}},
        {"detail boundary too narrow", 13, 2, false, 0, {8, 24, 6}, {8, 24, 6}, {38, 12}},
        {"detail boundary inside a summary column", 14, 30, false, 1,
         {8, 20, 6}, {8, 20, 6}, {34, 12}},
        {"title boundary keeps the total", 101, 12, false, 1,
         {8, 24, 6}, {11, 21, 6}, {38, 12}},
        {"title boundary with Ctrl moves the rest", 101, 12, true, 1,
         {8, 24, 6}, {11, 24, 6}, {38, 12}},
        {"title boundary past the next column", 101, 34, false, 0,
         {8, 24, 6}, {8, 24, 6}, {38, 12}},
        {"last title boundary moves alone", 103, 40, false, 1,
         {8, 24, 6}, {8, 24, 5}, {38, 12}},
        {"summary boundary", 201, 36, false, 1, {8, 24, 6}, {8, 24, 6}, {35, 15}},
    };
    for (const DragRow &row : rows) {
        SCOPED_TRACE(row.name);
        TableForm f;
        ASSERT_NE(f.table, nullptr);
        CTblPrtObj &t = *f.table;
        const int p = t.m_nCharPitch;
        const int left = t.s.pnt.x - p / 2;
        t.SetDesignGeometry(1, left, left + 41 * p, t.s.pnt.y, -2000, -2100, 40);
        TableHandlePoints &h = t.TableHandles();
        // The handle number less its group's base is the index: 13 is rowPoints[1], 103 is
        // titleColumns[3], 201 is summaryColumns[1].
        POINT *point = row.handle < 100   ? &h.rowPoints[size_t(row.handle - 12)]
                       : row.handle < 200 ? &h.titleColumns[size_t(row.handle - 100)]
                                          : &h.summaryColumns[size_t(row.handle - 200)];
        // Moving the point stands for the mouse drag; ApplyColumnDrag is given only the handle
        // number and finds the drop place here. Cell 12 is 90 + 240 = 330.
        point->x = left + row.cells * p;
        testsupport::UndoRoundTrip trip(f.engine);
        testsupport::FakeDesignHost host;
        host.modifiers.ctrl = row.ctrl;
        // The host supplies the state of the Ctrl key. It is declared after the form and dies
        // first, so the pointer has to be cleared again before this round ends.
        f.engine.m_doc.m_pView = &host;
        int changed = 0;
        {
            UndoStep step(f.engine.m_doc.m_undoHistory);
            changed = f.engine.Editor().ApplyColumnDrag(&t, row.handle);
        }
        f.engine.m_doc.m_pView = nullptr;
        EXPECT_EQ(changed, row.changed);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(t.s.len[size_t(c)], row.len[size_t(c)]) << "detail " << c;
            EXPECT_EQ(t.s.tytllen[size_t(c)], row.tytllen[size_t(c)]) << "title " << c;
        }
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(t.s.BottomLen[size_t(c)], row.bottomLen[size_t(c)]) << "summary " << c;
        // A refused drag has changed nothing, so there is no step of its own to undo.
        if (changed) {
            EXPECT_TRUE(trip.Check());
        }
    }
}

TEST(TableDesignGeometry, AlignmentKinds)
{
    // The frame lies half a pitch, 10, left of the origin. Aligning left gives 200 + 10 = 210,
    // aligning right 1500 - 820 + 10 = 690. Vertically the height is kept: going to -500 is 170
    // down, so the end line becomes 2470; a bottom at -900 is 1400 up, so y becomes 1070.
    struct Row {
        const char *name;
        int kind;
        int x, y, endline;   // expected; -1: unchanged
    } rows[] = {
        // Reference: left 200, top -500, right 1500, bottom -900.
        {"left edges", 1, 210, -1, -1},
        {"right edges", 3, 1500 - 41 * 20 + 10, -1, -1},
        {"top edges keep the height", 4, -1, -500, 2300 - (-500 + 330)},
        {"bottom edges", 6, -1, -330 + (-900 + 2300), 900},
        {"below the reference", 10, -1, -900, 2300 - (-900 + 330)},
        {"right of the reference", 11, 1510, -1, -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TableForm f;
        ASSERT_NE(f.table, nullptr);
        CTblPrtObj &t = *f.table;
        // A copy, since t.s itself changes in the alignment below.
        const TBLSETTING before = t.s;
        testsupport::UndoRoundTrip trip(f.engine);
        {
            UndoStep step(f.engine.m_doc.m_undoHistory);
            EXPECT_EQ(t.AlignArea(RECT{200, -500, 1500, -900}, row.kind, 1), 1);
        }
        EXPECT_EQ(t.s.pnt.x, row.x < 0 ? before.pnt.x : row.x);
        // Compared with -1 exactly, unlike x and the end line, because real y values here are
        // negative.
        EXPECT_EQ(t.s.pnt.y, row.y == -1 ? before.pnt.y : row.y);
        EXPECT_EQ(t.s.endline, row.endline < 0 ? before.endline : row.endline);
        EXPECT_TRUE(trip.Check());
    }
}

TEST(TableDesignGeometry, AlignRightWithTwoColumns)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    // Two columns of 10 and 20 take 11 + 21 = 32 cells, 640 wide. The frame set by the fixture is
    // still 820 wide, so the expected 1370 shows that the width comes from the columns.
    t.s.colmCnt = 2;
    t.s.len[0] = 10;
    t.s.len[1] = 20;
    EXPECT_EQ(t.AlignArea(RECT{0, -100, 2000, -200}, 3, 1), 1);
    EXPECT_EQ(t.s.pnt.x, 2000 - 640 + 10);
}

TEST(TableDesignSetter, SheetWriteBacksAreOneStep)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    // Filled from the table itself first, so that writing it back unchanged can be shown to record
    // nothing.
    CTblPrtObj::LineSettings v;
    v.Keisendot = t.s.Keisendot;
    v.TytlHi = t.s.TytlHi;
    v.TytlKeisendot = t.s.TytlKeisendot;
    v.GYODOT = QString::number(t.s.GYODOT);
    v.DefVerDot = QString::number(t.s.DefVerDot);
    v.nGyoCount = QString::number(t.s.NGyoCnt[0]);
    // A stored width of -1 is passed as an empty text, not as "-1".
    v.nGyoWidth = t.s.NGyoCnt[1] == -1 ? QString() : QString::number(t.s.NGyoCnt[1]);
    v.nGyoKind = t.s.NGyoCnt[2];
    v.SpDot = t.s.SpDot;
    v.BottomHi = t.s.BottomHi;
    v.BottomKeisendot = t.s.BottomKeisendot;
    v.OutlineType = t.s.OutlineType;
    v.GyoSenSyu = t.s.GyoSenSyu;
    v.TytlKeisensyu = t.s.TytlKeisensyu;
    v.BottomKeisensyu = t.s.BottomKeisensyu;
    const size_t entries = f.entries();
    EXPECT_EQ(t.SetLineSettings(v), 0);
    EXPECT_EQ(f.entries(), entries);
    v.BottomHi = 140;
    // This is not the stored number: 3 ends up as 9 in NGyoCnt[2].
    v.nGyoKind = 3;
    v.nGyoCount = QStringLiteral("5");
    {
        // The block ends this round trip before the next one starts, so each checks only its own
        // change.
        testsupport::UndoRoundTrip trip(f.engine);
        {
            UndoStep step(f.engine.m_doc.m_undoHistory);
            EXPECT_EQ(t.SetLineSettings(v), 1);
        }
        EXPECT_EQ(t.s.BottomHi, 140);
        // The drawing measures keep their own summary height, which has to follow the setting.
        EXPECT_EQ(t.m_table.summaryHeight, 140);
        EXPECT_EQ(t.s.NGyoCnt[2], 9);
        EXPECT_TRUE(trip.Check());
    }
    testsupport::UndoRoundTrip trip(f.engine);
    {
        UndoStep step(f.engine.m_doc.m_undoHistory);
        EXPECT_EQ(t.SetKurikosi(1, QStringLiteral("繰越"), 2), 1);
    }
    EXPECT_EQ(t.s.Kurikosi, QStringLiteral("繰越"));
    EXPECT_TRUE(trip.Check());
}

TEST(TableDesignGeometry, TheDesignViewPlacesFrameAndHandles)
{
    TableForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    // The origin is (100, -330), so this is the frame of the fixture again. The bottom checked
    // below is the table's own end line, 2300, and not one of the limits passed here.
    t.SetDesignGeometry(1, 90, 910, -330, -2000, -2100, 40);
    EXPECT_EQ(t.m_rect.left, 90);
    EXPECT_EQ(t.m_rect.right, 910);
    EXPECT_EQ(t.m_rect.top, -330);
    EXPECT_EQ(t.m_rect.bottom, -2300);
    // 0 asks for the detail's handles, 1 for the title's and 2 for the summary's, which has only
    // two columns.
    EXPECT_EQ(t.GetTableHandleCount(0), 3);
    EXPECT_EQ(t.GetTableHandleCount(1), 3);
    EXPECT_EQ(t.GetTableHandleCount(2), 2);
    EXPECT_EQ(t.HandlePoint(13).x, 90 + 9 * 20);
    // The detail handles sit one pitch below the title: -330 - 80 - 20 = -430.
    EXPECT_EQ(t.HandlePoint(13).y, -330 - 80 - 20);
    EXPECT_EQ(t.HandlePoint(102).x, 90 + 34 * 20);
    // The first summary column is 38 wide, so its boundary is at cell 39, x 870.
    EXPECT_EQ(t.HandlePoint(201).x, 90 + 39 * 20);
    // A press in the title area picks it; a double click a column.
    f.engine.Editor().SetCellEditState(&t, 1, POINT{500, -350});
    EXPECT_EQ(t.m_nLinkRelation, 2);
    EXPECT_EQ(t.GetSelectedLineWidth(), 5);
    // x 300 is 10.5 cells from the frame's left edge, between the boundaries at 9 and 34, hence
    // column 1; y -1000 is well below the title's end at -410.
    f.engine.Editor().SetCellEditState(&t, 2, POINT{300, -1000});
    EXPECT_EQ(t.m_nLinkRelation, 3);
    EXPECT_EQ(t.m_nLinkColumn, 1);
}

} // namespace
