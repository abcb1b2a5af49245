// The grid sheet's general, position, ruled-line, character and colour
// pages: their logic from tables of cases, the added-CSV import against a
// copy of a saved form, and the sheet through the design view (OK, the
// form text, one undo).

#include "designer/props/editpropsheet.h"
#include "designer/props/propertysheets.h"
#include "designer/props/pages/grid/gridimport.h"
#include "designer/props/pages/grid/gridpages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/edit/formeditor.h"
#include "engine/grid/gridobj.h"
#include "engine/run/sheetrequests.h"
#include "tests/designer/props/pages/grid/gridview.h"
#include "tests/designer/props/sheetview.h"
#include "tests/support/gui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace gridpages;
using namespace gridtest;
using M = GridMainPageLogic;

// ---------------------------------------------------------------- general page

M mainLogic(int layoutMode = 0, bool hasTable = true)
{
    // Gives a page logic loaded with 5 rows and the given layout. The copy is a local, so tests
    // pass one of their own to Leave().
    M logic;
    GridSheetCopy copy;
    copy.layoutMode = layoutMode;
    copy.hasTable = hasTable;
    copy.Rows = 5;
    logic.Load(copy);
    return logic;
}

TEST(GridMainPage, RowCountsFromZeroToNinetyNineAndTheSpinNeverShowsZero)
{
    // The number is read from the leading digits: "12x" gives 12, while "abc" and an empty text
    // give 0. Only values outside 0 to 99 are refused, with a separate message for each side.
    struct Row {
        const char *rows;
        bool ok;
        const char *message;
        int stored;
    } rows[] = {
        {"0", true, "", 0},
        {"", true, "", 0},
        {"abc", true, "", 0},
        {"99", true, "", 99},
        {"12x", true, "", 12},
        {"100", false, "行数の設定が多すぎます。行数は99より大きい値は設定できません。", 5},
        {"-1", false, "行数の設定が小さすぎます。行数は0より小さい値は設定できません。", 5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.rows);
        M logic = mainLogic();
        GridSheetCopy copy;
        // The 5 marks a copy that was not written. A refused value must leave it there, while an
        // accepted one replaces it.
        copy.Rows = 5;
        int dispPage = 0;
        logic.f.rows = QString::fromUtf8(row.rows);
        EXPECT_EQ(logic.Leave(copy, dispPage, QString()), QString::fromUtf8(row.message));
        EXPECT_EQ(copy.Rows, row.stored);
    }
    // The spin holds its result between 1 and 99 although 0 may be typed. Stepping down from "0"
    // gives 1, and an empty text counts as 0, so it gives 1 as well.
    EXPECT_EQ(M::SpinRows(QStringLiteral("0"), 1), QStringLiteral("1"));
    EXPECT_EQ(M::SpinRows(QStringLiteral("1"), 1), QStringLiteral("2"));
    EXPECT_EQ(M::SpinRows(QStringLiteral("1"), -1), QStringLiteral("1"));
    EXPECT_EQ(M::SpinRows(QStringLiteral("0"), -1), QStringLiteral("1"));
    EXPECT_EQ(M::SpinRows(QString(), -1), QStringLiteral("1"));
    EXPECT_EQ(M::SpinRows(QStringLiteral("99"), 1), QStringLiteral("99"));
    EXPECT_EQ(M::SpinStartColumn(1, -1), 1);
    EXPECT_EQ(M::SpinStartColumn(99, 1), 99);
    // A refused tag keeps the page with the tag check's message.
    M logic = mainLogic();
    GridSheetCopy copy;
    // The rows are valid here, so the message that comes back can only be the tag's.
    int dispPage = 0;
    EXPECT_EQ(logic.Leave(copy, dispPage, QStringLiteral("禁則文字が入っています。")),
              QStringLiteral("禁則文字が入っています。"));
}

TEST(GridMainPage, DataPerPageMakesTheDisplayPageAllPages)
{
    // With data per page switched on, display pages 0 and 2 turn into 3, while 1 and 4 are left as
    // they are. Leave() makes the change through its reference argument.
    struct Row {
        int before, after;
    } rows[] = {{0, 3}, {2, 3}, {3, 3}, {1, 1}, {4, 4}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.before);
        M logic = mainLogic();
        logic.f.switches[M::DataPerPage] = 1;
        GridSheetCopy copy;
        int dispPage = row.before;
        EXPECT_TRUE(logic.Leave(copy, dispPage, QString()).isEmpty());
        EXPECT_EQ(dispPage, row.after);
        EXPECT_EQ(copy.DATAKAIPG, 1);
    }
    // Without it the display page stays.
    M logic = mainLogic();
    GridSheetCopy copy;
    int dispPage = 0;
    logic.Leave(copy, dispPage, QString());
    EXPECT_EQ(dispPage, 0);
}

TEST(GridMainPage, VisibilityOfTheAddedCsvAndTheSubtotalGroups)
{
    struct Row {
        const char *name;
        int layout;
        bool table;
        int csvNo;
        int fromSubtotal;
        bool csvDetails, csvEnabled, subtotalShown, subtotalCheck, subtotalDetails, dataPerPage;
    } rows[] = {
        {"number 0: only the import", 0, true, 0, 0, false, true, true, true, false, true},
        {"subtotals: the import disabled", 0, true, 0, 1, false, false, true, true, true, true},
        {"a number: the subtotal check off", 0, true, 3, 0, true, true, true, false, false, true},
        {"ladder without a table", 2, false, 0, 0, false, true, false, false, false, true},
        {"normal without a table", 0, false, 0, 0, false, true, true, true, false, false},
        {"sticker", 1, true, 0, 0, false, true, false, false, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        GridSheetCopy copy;
        copy.layoutMode = row.layout;
        copy.hasTable = row.table;
        copy.AddCsvNo = row.csvNo;
        copy.InpTableDat[0] = row.fromSubtotal;
        // Switched on in every case, so that the check at the end can tell clearing from never
        // having been set. Only the normal layout without a table clears it; the ladder without a
        // table keeps it.
        copy.DATAKAIPG = 1;
        M logic;
        logic.Load(copy);
        const M::Visibility v = logic.Visible();
        EXPECT_EQ(v.csvDetails, row.csvDetails);
        EXPECT_EQ(v.csvEnabled, row.csvEnabled);
        EXPECT_EQ(v.subtotalShown, row.subtotalShown);
        EXPECT_EQ(v.subtotalCheckEnabled, row.subtotalCheck);
        EXPECT_EQ(v.subtotalDetailsEnabled, row.subtotalDetails);
        EXPECT_EQ(v.dataPerPageEnabled, row.dataPerPage);
        // Cleared where it may not be set.
        EXPECT_EQ(logic.f.switches[M::DataPerPage], row.dataPerPage ? 1 : 0);
    }
}

TEST(GridMainPage, SkipAndTitleFlagsExcludeEachOther)
{
    // One flag locks the other. With both set neither is locked, so either of them can still be
    // switched off.
    struct Row {
        int skip, title;
        bool skipEnabled, titleEnabled;
    } rows[] = {{0, 0, true, true}, {1, 0, true, false}, {0, 1, false, true}, {1, 1, true, true}};
    for (const Row &row : rows) {
        M logic = mainLogic();
        logic.f.skipFirst = row.skip;
        logic.f.titleRow = row.title;
        EXPECT_EQ(logic.Visible().skipEnabled, row.skipEnabled);
        EXPECT_EQ(logic.Visible().titleRowEnabled, row.titleEnabled);
    }
    EXPECT_EQ(M::LevelItems(3),
              (QStringList{QStringLiteral("ﾗﾝｸ_1"), QStringLiteral("ﾗﾝｸ_2"), QStringLiteral("ﾗﾝｸ_3")}));
    // No levels give an empty list, not one with a single blank entry.
    EXPECT_TRUE(M::LevelItems(0).isEmpty());
}

TEST(GridMainPage, SeveralGridsApplyOnlyTheClickedSwitches)
{
    testsupport::SheetView v("grid/meisai.qvf");
    ASSERT_TRUE(v.opened);
    v.selectObject(0);
    M logic;
    // Seeding as unchanged marks the values with -1, which means that each grid keeps its own.
    logic.SeedUnchanged();
    GridSheetCopy copy;
    SeedUnchangedCopy(copy);
    int dispPage = -1;
    logic.Click(M::Hidden, 1);
    // A click that switches off is a change too: 0 is applied to the grids, while the -1 of an
    // untouched switch is not.
    logic.Click(M::Pack, 0);
    EXPECT_TRUE(logic.Leave(copy, dispPage, QString()).isEmpty());
    EXPECT_EQ(copy.Rows, -1);
    for (int s = 0; s < M::kSwitches; ++s)
        EXPECT_EQ(logic.Applied(M::Switch(s)), s == M::Hidden ? 1 : s == M::Pack ? 0 : -1) << s;
    std::vector<int> ids;
    // The observer is called for the requests that Apply() sends, so the ids show what would reach
    // the grids. It refers to the local `ids` and is therefore removed straight after.
    SetRequestObserver([&ids](const PROPVALUE &p) { ids.push_back(p.id); });
    logic.Apply(v.engine, copy);
    // Hidden was clicked before pack, yet 56 comes before 57: the order is that of Apply(), not
    // that of the clicks.
    SetRequestObserver({});
    // 56 (pack) and 57 (hidden) only: no rows, tag or added CSV.
    EXPECT_EQ(ids, (std::vector<int>{56, 57}));
}

// ---------------------------------------------------------------- lines and colours

TEST(GridLinePage, RowAndTitleKindsAndTheirWidths)
{
    GridLinePageLogic logic;
    GridSheetCopy copy;
    copy.BandColor = 0x123456;
    logic.f.GYODOT = QStringLiteral("3");
    // Row kind 1 has a fixed width: the 3 becomes "1" and the field is locked. The band colour is
    // dropped from the copy as well.
    logic.RowKindChosen(1, copy);
    EXPECT_EQ(logic.f.GYODOT, QStringLiteral("1"));
    EXPECT_FALSE(logic.RowWidthEnabled());
    EXPECT_EQ(copy.BandColor, kColorNotSet);
    // Going back to kind 0 unlocks the width but does not bring back the earlier 3.
    logic.RowKindChosen(0, copy);
    EXPECT_EQ(logic.f.GYODOT, QStringLiteral("1"));
    EXPECT_TRUE(logic.RowWidthEnabled());
    copy.BandColor = 0x999999;
    // Kind 10 is the one with band rows, so the colour set just before has to survive the choice.
    logic.RowKindChosen(10, copy);
    EXPECT_TRUE(logic.RowWidthEnabled());
    EXPECT_EQ(copy.BandColor, 0x999999u);
    EXPECT_EQ(copy.GyoSenSyu, 10);

    logic.f.titleWidth = 4;
    // The title line follows the same pattern: kind 9 sets the width to 1 and locks it, and kind 0
    // only unlocks it.
    logic.TitleKindChosen(9);
    EXPECT_EQ(logic.f.titleWidth, 1);
    EXPECT_FALSE(logic.TitleWidthEnabled());
    logic.TitleKindChosen(0);
    EXPECT_EQ(logic.f.titleWidth, 1);
    EXPECT_TRUE(logic.TitleWidthEnabled());

    // The result is held between 0 and 127 even when nothing is stepped: 500 with 0 steps comes
    // back as 127.
    struct Spin {
        int value, steps, result;
    } spins[] = {{0, -1, 0}, {1, -1, 0}, {126, 1, 127}, {127, 1, 127}, {500, 0, 127}};
    for (const Spin &s : spins)
        EXPECT_EQ(GridLinePageLogic::SpinWidth(s.value, s.steps), s.result);
    // An empty text counts as 0, and a step down from there stays at 0.
    EXPECT_EQ(GridLinePageLogic::SpinWidthText(QString(), -1), QStringLiteral("0"));
}

TEST(GridColorPage, FillsBandAndBandStart)
{
    GridColorPageLogic logic;
    // 0 is a real colour, black. Only kColorNotSet means that a fill is off, so the title fill is
    // the single one switched off here.
    logic.colours.fill(0);
    logic.colours[GridColorPageLogic::TitleFill] = kColorNotSet;
    GridSheetCopy copy;
    copy.GyoSenSyu = 0;
    logic.Load(copy);
    EXPECT_FALSE(logic.ButtonEnabled(GridColorPageLogic::TitleFill));
    EXPECT_FALSE(logic.PatternEnabled(GridColorPageLogic::FillTitle));
    EXPECT_FALSE(logic.bandRows);
    // Switching a fill on needs a colour at once, and for the title that is white.
    logic.SetFill(GridColorPageLogic::FillTitle, true);
    EXPECT_EQ(logic.colours[GridColorPageLogic::TitleFill], 0xFFFFFFu);
    // The band: grey when switched on, and its start only for band rows.
    GridLinePageLogic lines;
    lines.RowKindChosen(10, copy);
    // The colour page reads the row kind when it loads. The choice made on the line page reaches
    // it through the shared copy, so Load() has to run again.
    logic.Load(copy);
    EXPECT_TRUE(logic.bandRows);
    logic.SetFill(GridColorPageLogic::FillBand, true);
    EXPECT_EQ(logic.colours[GridColorPageLogic::BandFill], 0x999999u);
    logic.Store(copy);
    EXPECT_EQ(copy.BandColor, 0x999999u);
    // The copy held the band colour after Store(). Choosing kind 0 and loading again has to leave
    // the band switched off.
    lines.RowKindChosen(0, copy);
    logic.Load(copy);
    EXPECT_FALSE(logic.FillOn(GridColorPageLogic::FillBand));
    EXPECT_FALSE(logic.bandRows);
    logic.ChoosePattern(GridColorPageLogic::FillDetail, 4);
    // -1 is what a list box reports when no item is chosen, so it must not replace the pattern 4.
    logic.ChoosePattern(GridColorPageLogic::FillDetail, -1);
    EXPECT_EQ(logic.patterns[GridColorPageLogic::FillDetail], 4);
}

// ---------------------------------------------------------------- position and text

TEST(GridPosPage, RulesByLayoutTableAndDataPerPage)
{
    // The display page is also the index into `pages`. A page that is not allowed turns into 3:
    // the ladder starts at 1, where `pages` holds false, and ends at 3. Fit in the frame is open
    // only on page 2, so the normal layout has it there and loses it on page 3. Fit is not shown
    // for stickers, ladders and cross-tabs, and split is open for the cross-tab alone.
    struct Row {
        const char *name;
        int layout;
        bool table;
        int dataPerPage;
        int anchor;
        int dispBefore, dispAfter;
        std::array<bool, 5> pages;
        bool fit, fitShown, edges, split;
    } rows[] = {
        {"sticker", 1, true, 0, 0, 0, 3, {false, false, false, true, false}, false, false, true, false},
        {"ladder", 2, true, 0, 0, 1, 3, {true, false, true, true, true}, false, false, true, false},
        {"normal, last page", 0, true, 0, 0, 2, 2, {true, true, true, true, true}, true, true, true, false},
        {"normal, all pages", 0, true, 0, 0, 3, 3, {true, true, true, true, true}, false, true, true, false},
        {"fit in the frame", 0, true, 0, 3, 2, 2, {false, false, true, false, false}, true, true, true, false},
        {"no table", 0, false, 0, 0, 3, 3, {false, false, false, true, true}, false, true, false, false},
        {"data per page", 0, true, 1, 0, 0, 3, {false, true, false, true, true}, false, true, true, false},
        {"cross-tab", 4, true, 0, 0, 3, 3, {true, true, true, true, true}, false, false, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        GridPosPageLogic logic;
        logic.layoutMode = row.layout;
        logic.hasTable = row.table;
        logic.f.anchor = row.anchor;
        GridSheetCopy copy;
        copy.DATAKAIPG = row.dataPerPage;
        int dispPage = row.dispBefore;
        // Rules() both answers what is enabled and corrects `dispPage` through the reference, so
        // the page is checked after the call.
        const GridPosPageLogic::Enabling e = logic.Rules(dispPage, copy);
        EXPECT_EQ(dispPage, row.dispAfter);
        EXPECT_EQ(e.page, row.pages);
        EXPECT_EQ(e.fitInFrame, row.fit);
        EXPECT_EQ(e.fitShown, row.fitShown);
        EXPECT_EQ(e.tableEdges, row.edges);
        EXPECT_EQ(e.tableAnchors, row.edges);
        EXPECT_EQ(e.split, row.split);
    }
    GridPosPageLogic logic;
    int dispPage = 3;
    // Fitting in the frame works on page 2 only, so choosing it moves the display page from 3 to
    // 2.
    logic.FitInFrameChosen(dispPage);
    EXPECT_EQ(dispPage, 2);
    logic.f.x = QStringLiteral("250");
    // Placing the grid at the table's edge makes the typed distance meaningless, and x goes back
    // to "0".
    logic.TableEdgeChosen(1);
    EXPECT_EQ(logic.f.x, QStringLiteral("0"));
    EXPECT_EQ(logic.f.side, 1);
    int crossDisp = 1;
    logic.layoutMode = 0;
    // Leaving the page clears the cross display outside layout 4. The second half shows that
    // layout 4 keeps it.
    logic.Leave(crossDisp);
    EXPECT_EQ(crossDisp, 0);
    crossDisp = 1;
    logic.layoutMode = 4;
    logic.Leave(crossDisp);
    EXPECT_EQ(crossDisp, 1);
}

TEST(GridPosPage, PositionsRoundTripWithOrWithoutOffsets)
{
    testsupport::SheetView v("grid/meisai.qvf");
    ASSERT_TRUE(v.opened);
    auto *grid = dynamic_cast<CGridObj *>(v.object(0));
    ASSERT_NE(grid, nullptr);
    for (POINT offset : {POINT{0, 0}, POINT{100, 200}}) {
        // Half of the pitch is taken off on the way to the field and added back on the way out. 19
        // is the telling value: its half is cut to 9, and both directions have to cut alike or the
        // grid would move by one.
        for (int pitch : {0, 19, 20}) {
            GridSheetCopy copy;
            copy.viewOffset = offset;
            copy.CharPitch = pitch;
            GridPosPageLogic logic;
            logic.Seed(*grid, copy);
            const POINT p = logic.Point(copy);
            EXPECT_EQ(p.x, grid->d.pnt.x) << pitch;
            EXPECT_EQ(p.y, grid->d.pnt.y) << pitch;
        }
    }
    GridSheetCopy copy;
    copy.CharPitch = 20;
    GridPosPageLogic logic;
    logic.Seed(*grid, copy);
    // With no offset and a pitch of 20 the field shows the point's x less 10, and y with its sign
    // turned.
    EXPECT_EQ(logic.f.x, QString::number(grid->d.pnt.x - 10));
    EXPECT_EQ(logic.f.y, QString::number(-grid->d.pnt.y));
    // A sticker form shows no placement against the table.
    grid->d.TSIDE = 1;
    grid->d.PrintAt = 2;
    copy.layoutMode = 1;
    logic.Seed(*grid, copy);
    EXPECT_EQ(logic.f.side, 0);
    EXPECT_EQ(logic.f.anchor, 0);
}

TEST(GridStrPage, BlankCountUpToTen)
{
    struct Row {
        int count;
        bool ok;
    } rows[] = {{0, true}, {10, true}, {11, false}, {-1, false}};
    for (const Row &row : rows) {
        GridStrPageLogic logic;
        logic.addSpace = row.count;
        // The title type is expected in the copy even for the refused counts, so Leave() stores it
        // whether or not it returns a message.
        logic.titleType = 2;
        GridSheetCopy copy;
        const QString message = logic.Leave(copy);
        EXPECT_EQ(message.isEmpty(), row.ok) << row.count;
        if (!row.ok) {
            EXPECT_EQ(message, QStringLiteral("空白文字数は１０文字までにしてください。"));
        }
        EXPECT_EQ(copy.DrawTypeTitle, 2);
    }
}

// ---------------------------------------------------------------- the import

struct ImportFixture {
    // The import writes a TestData folder beside the form, so the form is copied into a temporary
    // folder that disappears with the fixture.
    QTemporaryDir dir;
    QString form;
    QString source;
    QStringList questions;
    // The reply to the overwrite question. A test can change it between two runs.
    bool answer = true;

    ImportFixture()
    {
        form = dir.filePath(QStringLiteral("meisai.qvf"));
        QFile::copy(testsupport::DataPath("/") + QStringLiteral("grid/meisai.qvf"), form);
        source = dir.filePath(QStringLiteral("source.csv"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        // The file is flushed and closed when `file` goes out of scope at the end of the
        // constructor, before run() reads it.
        file.write("a,1\nb,2\n");
    }
    ImportResult run(const QString &name, int number)
    {
        // Each question is recorded before it is answered, so an empty `questions` list proves
        // that none was asked.
        return ImportAddedCsv(form, source, name, number, [this](const QString &q) {
            questions << q;
            return answer;
        });
    }
    QString testData(const QString &file) const
    {
        return dir.filePath(QStringLiteral("TestData/") + file);
    }
};

TEST(GridImport, NamesTheCopyByNameOrNumber)
{
    ImportFixture f;
    // A name made only of blanks, the full-width one included, counts as no name. The number then
    // names the copy, "meisai_@3@.csv", and no name is kept.
    const ImportResult byNumber = f.run(QStringLiteral("　 "), 3);
    EXPECT_EQ(byNumber.outcome, ImportResult::Copied);
    EXPECT_EQ(byNumber.target, f.testData(QStringLiteral("meisai_@3@.csv")));
    EXPECT_TRUE(byNumber.keptName.isEmpty());
    EXPECT_TRUE(QFile::exists(byNumber.target));
    EXPECT_EQ(byNumber.message,
              QStringLiteral("ファイルがインポートされました。\n「%1/」\n「EXCELボタン」をクリックするとコピーされたデータが表示できます。")
                  .arg(f.dir.filePath(QStringLiteral("TestData"))));
    // A real name takes precedence over the number, so the 2 does not appear in the file name.
    const ImportResult byName = f.run(QStringLiteral("売上"), 2);
    EXPECT_EQ(byName.outcome, ImportResult::Copied);
    EXPECT_EQ(byName.target, f.testData(QStringLiteral("meisai_@売上@.csv")));
    EXPECT_EQ(byName.keptName, QStringLiteral("売上"));
    EXPECT_TRUE(f.questions.isEmpty());
}

TEST(GridImport, OverwriteAsksAndNoKeepsTheOldFile)
{
    ImportFixture f;
    const QString target = f.testData(QStringLiteral("meisai_@2@.csv"));
    // The folder does not exist until the first import, so it has to be made before the old file
    // can be put there.
    QDir().mkpath(f.dir.filePath(QStringLiteral("TestData")));
    {
        // The inner block closes the old file, so its text is on disk before the import looks at
        // it.
        QFile old(target);
        old.open(QIODevice::WriteOnly);
        old.write("old");
    }
    f.answer = false;
    EXPECT_EQ(f.run(QString(), 2).outcome, ImportResult::Declined);
    EXPECT_EQ(f.questions,
              QStringList{QStringLiteral("同じファイルがテストデータ内にあります。\n上書きしますか?")});
    QFile read(target);
    read.open(QIODevice::ReadOnly);
    EXPECT_EQ(read.readAll(), QByteArray("old"));
    // Closed before the second import, because some systems do not let an open file be replaced.
    // It is opened again afterwards to read the new content.
    read.close();
    f.answer = true;
    EXPECT_EQ(f.run(QString(), 2).outcome, ImportResult::Copied);
    read.open(QIODevice::ReadOnly);
    EXPECT_EQ(read.readAll(), QByteArray("a,1\nb,2\n"));
    // A finished import leaves no partial file beside the target.
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

TEST(GridImport, RefusesNamesLeavingTheTestDataAndReportsACopyFailure)
{
    ImportFixture f;
    // These names hold a path separator, a drive colon or a control character. They are refused
    // before any copy is made, since such a name could lead out of the TestData folder.
    for (const char *name : {"../x", "a/b", "a\\b", "c:x", "a\tb"}) {
        SCOPED_TRACE(name);
        const ImportResult r = f.run(QString::fromUtf8(name), 2);
        EXPECT_EQ(r.outcome, ImportResult::Refused);
        EXPECT_EQ(r.message, QStringLiteral("ファイル名に使えない文字が入っています。"));
    }
    // A name may have 50 characters: 51 are refused and 50 are copied.
    EXPECT_EQ(f.run(QString(51, u'x'), 2).outcome, ImportResult::Refused);
    EXPECT_EQ(f.run(QString(50, u'x'), 2).outcome, ImportResult::Copied);
    EXPECT_FALSE(QFileInfo::exists(f.dir.filePath(QStringLiteral("x.csv"))));
    // A folder standing at the target's name.
    QDir().mkpath(f.testData(QStringLiteral("meisai_@4@.csv")));
    // A folder already has the target's name, so the file cannot be written there. This is
    // reported as Failed, which is a different outcome from a refused name or a declined
    // overwrite.
    const ImportResult failed = f.run(QString(), 4);
    EXPECT_EQ(failed.outcome, ImportResult::Failed);
    EXPECT_EQ(failed.message, QStringLiteral("ファイルがコピーできません。"));
    // Without a form file nothing is copied.
    QString error;
    // The target's folder and first part come from the form's path. With no path the result is
    // empty and the reason is given in `error`.
    EXPECT_TRUE(AddedCsvPath(QString(), QStringLiteral("x"), 2, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// ---------------------------------------------------------------- the sheet

TEST(GridSheet, OkAppliesEveryPageAndOneUndoRestoresTheForm)
{
    GridView v;
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.grid, nullptr);
    const QString before = testsupport::FormTextOf(v.engine);
    // Taken by value before the sheet opens, to show that OK does not move the grid.
    const POINT pnt = v.grid->d.pnt;
    v.open([](CEditPropSheet &sheet) {
        auto *main = page<CGridPropPage>(sheet, 143);
        ASSERT_NE(main, nullptr);
        // The spin goes from 5 to 7; the tag changes.
        child<QLineEdit>(main, "1224")->setText(QStringLiteral("5"));
        // The spin starts from the text in the field and not from a stored number, so two clicks
        // after "5" give 7.
        QTest::mouseClick(child<QToolButton>(main, "1060up"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(main, "1060up"), Qt::LeftButton);
        child<QLineEdit>(main, "1176")->setText(QStringLiteral("明細2"));
        child<QCheckBox>(main, "1068")->click();
        ASSERT_TRUE(sheet.SetActivePageByCode(26));
        auto *lines = page<CGridSenPropPage>(sheet, 195);
        // This chooses row kind 1, which sets the width to 1 and locks its field, as the next line
        // and the checks after OK show.
        child<QRadioButton>(lines, "1109")->click();
        EXPECT_FALSE(child<QWidget>(lines, "1060")->isEnabled());
        ASSERT_TRUE(sheet.SetActivePageByCode(28));
        auto *colours = page<CGridColorPropPage>(sheet, 284);
        // Written straight into the page's logic, which avoids the modal colour dialog.
        colours->Logic().colours[GridColorPageLogic::TitleText] = 0x0000FF;
        child<QRadioButton>(colours, "1059")->click();
        ASSERT_TRUE(sheet.SetActivePageByCode(27));
        auto *text = page<CGridStrPropPage>(sheet, 163);
        child<QSpinBox>(text, "1053")->setValue(3);
        child<QRadioButton>(text, "1036")->click();
        ASSERT_TRUE(sheet.SetActivePageByCode(15));
        auto *position = page<CGridPosPropPage>(sheet, 304);
        // The number "1059" is also used on the colour page. Controls are therefore looked up
        // inside their own page and not in the whole sheet.
        child<QRadioButton>(position, "1059")->click();
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("グリッドプロパティ")});
    // The pages are compared by dialog number and in their order in the sheet, so a page added,
    // dropped or moved shows up here.
    EXPECT_EQ(v.pages,
              (std::vector<int>{143, 304, 195, 334, 163, 284, 307, 150, 199, 149, 344, 329}));
    EXPECT_EQ(v.activeCode, 8);
    const GRIDDEFAULT &d = v.grid->d;
    EXPECT_EQ(d.Rows, 7);
    EXPECT_EQ(d.Tag, QStringLiteral("明細2"));
    EXPECT_EQ(d.FRAMEDIDP, 1);
    EXPECT_EQ(d.GyoSenSyu, 1);
    EXPECT_EQ(d.GYODOT, 1);
    EXPECT_EQ(d.Color[GRIDDEFAULT::T], 0x0000FFu);
    EXPECT_EQ(d.Color[GRIDDEFAULT::Y], 0xFFFFFFu);
    EXPECT_EQ(d.AddSpace, 3);
    EXPECT_EQ(d.DrawTypeTitle, 2);
    EXPECT_EQ(d.PRINTPAGE, 3);
    // Untouched X and Y keep the grid where it was.
    EXPECT_EQ(d.pnt.x, pnt.x);
    EXPECT_EQ(d.pnt.y, pnt.y);
    // The position page, code 15, was open when OK was pressed, and that is the page remembered
    // for the next time.
    EXPECT_EQ(v.engine.Editor().State().m_nLastPageCode, 15);
    // The saved text is checked as well as the grid in memory, since a value could be applied and
    // still not be written out.
    const QString after = testsupport::FormTextOf(v.engine);
    for (const char *key : {"!\"Rows\",7", "!\"Tag\",\"明細2\"", "!\"AddSpace\",3",
                            "!\"FRAMEDIDP\",1", "!\"PRINTPAGE\",3"})
        EXPECT_TRUE(after.contains(QString::fromUtf8(key))) << key;

    EXPECT_TRUE(v.view.RunCommand(kUndo));
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

TEST(GridSheet, OkWithoutEditsChangesNothingAndCancelAppliesNothing)
{
    GridView v;
    ASSERT_TRUE(v.opened);
    const QString before = testsupport::FormTextOf(v.engine);
    const size_t entries = v.engine.m_doc.m_undoHistory.entries.size();
    v.open([](CEditPropSheet &sheet) {
        // Visiting the pages makes each one load its fields and, on being left, store them again.
        // A value that does not survive that round trip would show as a change.
        for (int i = 0; i < sheet.PageCount(); ++i)
            ASSERT_TRUE(sheet.SetActivePage(i));
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
    // OK without a change must not leave an undo step behind, not even an empty one.
    EXPECT_EQ(v.engine.m_doc.m_undoHistory.entries.size(), entries);
    v.open([](CEditPropSheet &sheet) {
        auto *main = page<CGridPropPage>(sheet, 143);
        child<QLineEdit>(main, "1224")->setText(QStringLiteral("9"));
        // Leaving the page stores the 9 in the sheet's copy. Cancel then has to drop the copy, not
        // merely the text in the field.
        ASSERT_TRUE(sheet.SetActivePageByCode(26));
        sheet.reject();
    });
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
    // The last page is remembered on OK only: the merged display page, the last one.
    EXPECT_EQ(v.engine.Editor().State().m_nLastPageCode, 7);
}

TEST(GridSheet, TheGeneralPageRefusesRowsAndStays)
{
    GridView v;
    ASSERT_TRUE(v.opened);
    v.open([](CEditPropSheet &sheet) {
        auto *main = page<CGridPropPage>(sheet, 143);
        child<QLineEdit>(main, "1224")->setText(QStringLiteral("100"));
        // Switching pages and pressing OK both ask the page first. Each refusal gives its own
        // message, which is why the text is expected twice.
        EXPECT_FALSE(sheet.SetActivePageByCode(26));
        EXPECT_FALSE(sheet.PressOk());
        // 0 is accepted when typed, although the spin does not offer it.
        child<QLineEdit>(main, "1224")->setText(QStringLiteral("0"));
        EXPECT_TRUE(sheet.PressOk());
    });
    const QString tooMany =
        QStringLiteral("行数の設定が多すぎます。行数は99より大きい値は設定できません。");
    EXPECT_EQ(v.messages, (QStringList{tooMany, tooMany}));
    EXPECT_EQ(v.grid->d.Rows, 0);
}

TEST(GridSheet, ImportWaitsForItsChoiceDialogThenCopiesAndKeepsTheNameOnFailure)
{
    GridView v;
    ASSERT_TRUE(v.opened);
    // Without the choice dialog the import is a disabled button.
    v.open([](CEditPropSheet &sheet) {
        auto *main = page<CGridPropPage>(sheet, 143);
        auto *import = child<QPushButton>(main, "1021");
        // With no chooser set the button is shown but locked, and the details of the added CSV
        // stay hidden because no number has been given.
        EXPECT_TRUE(import->isVisible());
        EXPECT_FALSE(import->isEnabled());
        EXPECT_FALSE(child<QWidget>(main, "1608")->isVisible());
        sheet.reject();
    });
    const QString source = v.dir.filePath(QStringLiteral("data.csv"));
    {
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write("x,1\n");
    }
    // The chooser reads this variable when it is called, so changing it later changes the answer
    // to the second import.
    QString chosenName = QStringLiteral("売上");
    QStringList opened;
    std::vector<int> currents;
    GridMainPageHooks hooks;
    hooks.chooseAddedCsv = [&](QWidget *, const std::vector<int> &free, int current,
                               const QString &) -> std::optional<AddedCsvChoice> {
        // `current` is the number the grid has at the time. It is recorded to show what each call
        // starts from.
        currents.push_back(current);
        EXPECT_FALSE(free.empty());
        return AddedCsvChoice{free.front(), chosenName};
    };
    QStringList startFolders;
    hooks.pickSource = [&](QWidget *, const QString &folder) {
        startFolders << folder;
        return source;
    };
    hooks.openFile = [&](const QString &path) {
        opened << path;
        return true;
    };
    QStringList edited;
    int asked = 0;
    // Returns tool 1 and counts the calls, since the choice should come up only when no key is
    // held.
    hooks.chooseTool = [&](QWidget *) {
        ++asked;
        return std::optional<int>(1);
    };
    hooks.editInCsvEditor = [&](const QString &path) { edited << path; };
    // Set before the sheet opens, because the import button is enabled only when there is a
    // chooser.
    SetGridMainPageHooks(hooks);
    v.open([&](CEditPropSheet &sheet) {
        auto *main = page<CGridPropPage>(sheet, 143);
        QTest::mouseClick(child<QPushButton>(main, "1021"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(main, "1025")->text(), QStringLiteral("売上"));
        EXPECT_EQ(child<QLineEdit>(main, "1024")->text(), QStringLiteral("2"));
        EXPECT_TRUE(child<QWidget>(main, "1608")->isVisible());
        // Ctrl the CSV editor, Shift and Alt the desktop's handler, no key
        // the choice (here the spreadsheet).
        main->OpenCsv(Qt::NoModifier);
        // Of the four calls, Ctrl alone goes to the CSV editor. The call without a key asks for
        // the tool once, and together with Shift and Alt it makes three files opened.
        main->OpenCsv(Qt::ControlModifier);
        main->OpenCsv(Qt::ShiftModifier);
        main->OpenCsv(Qt::AltModifier);
        // A refused name leaves the name that was there.
        chosenName = QStringLiteral("../x");
        // The name "../x" is refused, and the fields keep the result of the first import. A failed
        // import must not leave the grid pointing to a file that was not made.
        main->Import();
        EXPECT_EQ(child<QLineEdit>(main, "1025")->text(), QStringLiteral("売上"));
        EXPECT_TRUE(sheet.PressOk());
    });
    const QString target = v.dir.filePath(QStringLiteral("TestData/fixture_@売上@.csv"));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(opened, (QStringList{target, target, target}));
    EXPECT_EQ(edited, QStringList{target});
    EXPECT_EQ(asked, 1);
    // The file dialog opens in the form's folder each time.
    EXPECT_EQ(startFolders, QStringList(2, QFileInfo(v.dir.filePath(QStringLiteral("x"))).absolutePath()));
    // The second choice starts from the number the first import gave.
    EXPECT_EQ(currents, (std::vector<int>{0, 2}));
    ASSERT_EQ(v.messages.size(), 2);
    EXPECT_TRUE(v.messages[0].startsWith(QStringLiteral("ファイルがインポートされました。")));
    EXPECT_EQ(v.messages[1], QStringLiteral("ファイル名に使えない文字が入っています。"));
    // OK carries the number and the name of the first import to the grid; the refused one leaves
    // no trace.
    EXPECT_EQ(v.grid->d.AddCsvNo, 2);
    EXPECT_EQ(v.grid->d.AddCsvFile, QStringLiteral("売上"));
}

TEST(GridSheet, SeveralGridsGetTheGeneralPageAndKeepWhatWasNotClicked)
{
    GridView v;
    ASSERT_TRUE(v.opened);
    v.engine.Editor().CreateObjectOfShape(kKindGrid, POINT{100, -2000});
    auto *second = dynamic_cast<CGridObj *>(v.engine.m_doc.m_objects.pointers().back());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, v.grid);
    // The second grid gets values that the first does not have. A sheet that wrote its own
    // defaults to both would be caught by the comparison below.
    second->d.UnDispFG = 1;
    second->d.FRAMEDIDP = 1;
    // The row counts are saved one by one, since the sheet must neither change them nor make them
    // equal.
    const int rows[] = {v.grid->d.Rows, second->d.Rows};
    v.engine.Editor().Select(v.grid, 0);
    v.engine.Editor().Select(second, 1);
    v.onSheet([](CEditPropSheet &sheet) {
        auto *main = page<CGridPropPage>(sheet, 143);
        ASSERT_NE(main, nullptr);
        // Nothing chosen yet; the tag and rows are for one grid only.
        EXPECT_FALSE(child<QCheckBox>(main, "1070")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(main, "1022")->isChecked());
        EXPECT_FALSE(child<QLineEdit>(main, "1224")->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(main, "1039")->text().isEmpty());
        // The only switch that is clicked. It shows as packLine in both grids after OK.
        child<QCheckBox>(main, "1069")->click();
        EXPECT_TRUE(sheet.PressOk());
    });
    OpenPropertySheetFor(v.engine, nullptr);
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("複数選択グリッドプロパティ")});
    EXPECT_EQ(v.pages, std::vector<int>{143});
    // The clicked switch reaches both; the others stay as each grid had them.
    EXPECT_EQ(v.grid->d.packLine, 1);
    EXPECT_EQ(second->d.packLine, 1);
    // The two values still differ, so an untouched switch was applied to neither grid.
    EXPECT_EQ(v.grid->d.UnDispFG, 0);
    EXPECT_EQ(second->d.UnDispFG, 1);
    EXPECT_EQ(v.grid->d.FRAMEDIDP, 0);
    EXPECT_EQ(second->d.FRAMEDIDP, 1);
    EXPECT_EQ(v.grid->d.Rows, rows[0]);
    EXPECT_EQ(second->d.Rows, rows[1]);
}

TEST(GridSheet, ImportRefusedWhenEveryDataNumberIsTaken)
{
    GridView v;
    ASSERT_TRUE(v.opened);
    // The numbers 2 to 6 are given to five other grids, which leaves none for the selected one.
    // The y values, from -1600 to -2800, only keep the grids apart.
    for (int number = 2; number <= 6; ++number) {
        v.engine.Editor().CreateObjectOfShape(kKindGrid, POINT{100, -1000 - 300 * number});
        auto *other = dynamic_cast<CGridObj *>(v.engine.m_doc.m_objects.pointers().back());
        ASSERT_NE(other, nullptr);
        other->d.AddCsvNo = number;
    }
    // The new grids may have changed the selection, so the first grid is chosen again before the
    // sheet opens.
    v.engine.Editor().Select(v.grid, 0);
    bool chooserRan = false;
    GridMainPageHooks hooks;
    hooks.chooseAddedCsv = [&](QWidget *, const std::vector<int> &, int,
                               const QString &) -> std::optional<AddedCsvChoice> {
        // The flag shows whether the import got as far as the chooser. It must stop before that,
        // because there is no number to offer.
        chooserRan = true;
        return std::nullopt;
    };
    SetGridMainPageHooks(hooks);
    v.open([](CEditPropSheet &sheet) {
        page<CGridPropPage>(sheet, 143)->Import();
        sheet.reject();
    });
    EXPECT_FALSE(chooserRan);
    EXPECT_EQ(v.messages, QStringList{QStringLiteral("最大CSV数を超えています。")});
}

TEST(GridSheet, ImportRefusedForAGridFedFromTheMainData)
{
    GridView v;
    ASSERT_TRUE(v.opened);
    EXPECT_FALSE(GridFedByDistributor(v.engine, QStringLiteral("明細")));
    const std::array<int, 4> none{-1, -1, -1, -1};
    // The header names the cells of a grid as tag and column number. A grid counts as fed when its
    // tag stands there, so 明細 matches and 他 does not.
    v.engine.SetDistributeHeaderText(QStringLiteral("明細(1),明細(2)"), none, none);
    ASSERT_TRUE(GridFedByDistributor(v.engine, QStringLiteral("明細")));
    EXPECT_FALSE(GridFedByDistributor(v.engine, QStringLiteral("他")));
    bool chooserRan = false;
    GridMainPageHooks hooks;
    hooks.chooseAddedCsv = [&](QWidget *, const std::vector<int> &, int,
                               const QString &) -> std::optional<AddedCsvChoice> {
        chooserRan = true;
        return std::nullopt;
    };
    SetGridMainPageHooks(hooks);
    v.open([](CEditPropSheet &sheet) {
        // The import checks the link to the main data first and ends with the message, before the
        // chooser is called.
        page<CGridPropPage>(sheet, 143)->Import();
        sheet.reject();
    });
    EXPECT_FALSE(chooserRan);
    EXPECT_EQ(v.messages,
              QStringList{QStringLiteral("CSVの追加設定は CSVデータの繋がりがあるとできません。")});
}

TEST(GridSheet, PagesAtTheirRealSize)
{
    GridView v;
    ASSERT_TRUE(v.opened);
    v.open([&](CEditPropSheet &sheet) {
        // A fixed size makes the pages lay themselves out the same way in each run.
        sheet.resize(900, 620);
        auto *colours = page<CGridColorPropPage>(sheet, 284);
        ASSERT_NE(colours, nullptr);
        // The three pattern lists hold ten items with pictures. An item whose picture could not be
        // made would have a null icon.
        for (const char *id : {"192", "193", "194"}) {
            auto *list = child<QComboBox>(colours, id);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->count(), 10);
            EXPECT_FALSE(list->itemIcon(0).isNull());
        }
        // Kept for a look at every page at the sheet's size.
        if (const QByteArray dir = qgetenv("NORVALE_GRAB_DIR"); !dir.isEmpty()) {
            for (int i = 0; i < sheet.PageCount(); ++i) {
                sheet.SetActivePage(i);
                // The page has just been switched, so its layout and paint events have to run
                // before it is grabbed.
                QApplication::processEvents();
                sheet.grab().save(QString::fromUtf8(dir) + QStringLiteral("/grid-%1.png")
                                                              .arg(sheet.PageAt(i)->DialogId()));
            }
        }
        sheet.reject();
    });
}

} // namespace
