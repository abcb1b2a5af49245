// The cross table sheet's write-back: each setter takes its group over when
// it differs, saving the settings once for undo; one undo of the step gives
// the table back.

#include "engine/crosstable/design/crosssheet.h"
#include "tests/engine/crosstable/crosstesting.h"

#include <gtest/gtest.h>

namespace {

using namespace crossdesign;

// Undoes the newest step of the history on the table, as the editor does.
void undoStep(CClossTblObj &t, UndoHistory &history)
{
    const int step = history.LastStep();
    while (!history.entries.empty() && history.entries.back().step == step) {
        const int kind = history.entries.back().kind;
        history.entries.pop_back();
        t.UndoEdit(kind);
    }
}

TEST(CrossSheet, UnchangedSettingsRecordNothing)
{
    auto t = crosstest::plainTable();
    UndoHistory history;
    t->m_undo.SetHistory(&history);
    const CrossSettings same = t->s;
    EXPECT_EQ(SetAreaPositions(*t, same), 0);
    EXPECT_EQ(SetLineSettings(*t, same), 0);
    EXPECT_EQ(SetColumns(*t, same), 0);
    EXPECT_EQ(SetSumTexts(*t, same), 0);
    EXPECT_EQ(SetExtraTotalRows(*t, same), 0);
    EXPECT_EQ(ReplaceCntrolList(*t, same), 0);
    EXPECT_TRUE(history.entries.empty());
    EXPECT_EQ(history.step, 0);
}

TEST(CrossSheet, ChangesOfOneStepAreUndoneAtOnce)
{
    auto t = crosstest::plainTable();
    UndoHistory history;
    t->m_undo.SetHistory(&history);
    const QString before = CrossBlockText(t->s);
    UndoDialogSession session(history);
    CrossSettings wanted = t->s;
    wanted.pnt.x += 10;
    wanted.Keisendot = 7;
    wanted.txt[0] = QStringLiteral("支店");
    wanted.sumRows[0].text = QStringLiteral("小計の行の見出しが長い");
    wanted.sumRows[0].column = 2;
    wanted.SlideSetColm = 3;
    CNTROL entry;
    entry.nColumn = 1;
    entry.nKind = 1;
    entry.text = QStringLiteral("#,###");
    wanted.Cntrol = {entry};
    EXPECT_EQ(SetAreaPositions(*t, wanted), 1);
    EXPECT_EQ(SetLineSettings(*t, wanted), 1);
    EXPECT_EQ(SetColumns(*t, wanted), 1);
    EXPECT_EQ(ReplaceCntrolList(*t, wanted), 1);
    EXPECT_EQ(SetExtraTotalRows(*t, wanted), 1);
    EXPECT_EQ(session.End(100, t.get()), 1);
    EXPECT_EQ(t->s.pnt.x, wanted.pnt.x);
    EXPECT_EQ(t->s.Keisendot, 7);
    EXPECT_EQ(t->s.sumRows[0].text, QStringLiteral("小計の行の見出しが長"));  // 10 characters
    EXPECT_EQ(t->s.SlideSetColm, 3);
    // A one-entry list that differs is taken as a whole.
    ASSERT_EQ(t->s.Cntrol.size(), 1u);
    history.entries.pop_back();  // the marker
    undoStep(*t, history);
    EXPECT_EQ(CrossBlockText(t->s), before);
}

TEST(CrossSheet, TheTitleControlTextMakesItsEntry)
{
    auto t = crosstest::plainTable();
    UndoHistory history;
    t->m_undo.SetHistory(&history);
    ASSERT_NE(t->s.tytlCntrolKind, 9);
    // Typed while the table has no entry: stored, not dropped.
    EXPECT_EQ(SetTitleControlText(*t, QStringLiteral("Title()")), 1);
    EXPECT_EQ(t->s.tytlCntrolKind, 9);
    EXPECT_EQ(t->s.tytlCntrolText, QStringLiteral("Title()"));
    EXPECT_EQ(SetTitleControlText(*t, QStringLiteral("Title()")), 0);
    EXPECT_EQ(SetTitleControlText(*t, QString()), 1);
    EXPECT_NE(t->s.tytlCntrolKind, 9);
    EXPECT_EQ(SetTitleControlText(*t, QString()), 0);
}

TEST(CrossSheet, KeptLinesAreReplacedAddedAndRemoved)
{
    CrossSettings s = crosstest::readLines({QStringLiteral("!\"NGyoCnt\",3,1,0")});
    SetKeptLine(s, QStringLiteral("NGyoCnt"), QStringLiteral("5,2,9"));
    SetKeptLine(s, QStringLiteral("SamePg"), QStringLiteral("1"));
    ASSERT_EQ(s.keptLines.size(), 2u);
    EXPECT_EQ(s.keptLines[0].second, QStringLiteral("!\"NGyoCnt\",5,2,9"));
    EXPECT_TRUE(CrossBlockText(s).contains(QStringLiteral("!\"SamePg\",1")));
    SetKeptLine(s, QStringLiteral("SAMEPG"), QString());
    EXPECT_EQ(s.keptLines.size(), 1u);
}

} // namespace
