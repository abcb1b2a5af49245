/*
 * Checks how text that ties data columns to the objects of a form is parsed into lists that a
 * distributor keeps for its header, its fixed cells, its tag list and its database fields.
 * FakeForm answers which kind of object owns a tag, and the parser files the entry under single
 * items, grids, charts, stamps or the table. The tests then read the lists back. Columns, rows and
 * items are counted from 1 in the text but from 0 in the entries. A parse result of 1 means that
 * no entry failed, and 0 that at least one did. The last test goes through the whole engine to
 * check the limit on lines.
 */
#include "engine/model/distsettings.h"
#include "engine/base/diagnostics.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "qtprinters.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// A form with a few tagged objects.
class FakeForm : public DistributeTargets {
public:
    // The kind of object decides which list an entry lands in: two plain items, one grid, one
    // chart and one stamp cover the lists that are looked up by tag.
    QMap<QString, int> owners{{QStringLiteral("Name"), TagOwnerItem},
                              {QStringLiteral("Price"), TagOwnerItem},
                              {QStringLiteral("Grid1"), TagOwnerGrid},
                              {QStringLiteral("Chart"), TagOwnerChart},
                              {QStringLiteral("Seal"), TagOwnerStamp}};
    // Off by default, so a test that uses table entries has to switch it on before it parses.
    bool hasTable = false;
    // Both stay at -1 until the parser reports a cross table key, so a test can tell a key of 0
    // from no call at all.
    int crossItem = -1;
    int crossColumn = -1;

    // An unknown tag gives 0, which the parser takes as an entry that names nothing.
    int FindTagOwner(const QString &tag) const override { return owners.value(tag, 0); }
    bool HasTable() const override { return hasTable; }
    void SetCrossTableKey(int item, int column) override
    {
        // The last key reported wins; earlier ones are overwritten.
        crossItem = item;
        crossColumn = column;
    }
};

// Stands for no columns in either of the two four-slot arguments of the header parser; -1 marks an
// unused slot.
const std::array<int, 4> kNone{-1, -1, -1, -1};

// One line of the header is one data column, and a slash lets it feed several objects. Blanks
// around a tag are dropped, so " Price  " is found as Price. Both tags of the first line get
// column 0, and Chart on the second line gets column 1.
TEST(DistributeHeader, OneColumnToTwoObjects)
{
    FakeForm form;
    CDistributor d;
    EXPECT_EQ(d.ParseDistributeHeader({QStringLiteral("Name/ Price  "), QStringLiteral("Chart")},
                                      {2, -1, -1, -1}, kNone, form),
              1);
    const auto &set = d.headerSet();
    ASSERT_EQ(set.single.size(), 2u);
    EXPECT_EQ(set.single[0].m_strTag, QStringLiteral("Name"));
    EXPECT_EQ(set.single[1].m_strTag, QStringLiteral("Price"));
    EXPECT_EQ(set.single[1].m_nColumn, 0);
    ASSERT_EQ(set.charts.size(), 1u);
    EXPECT_EQ(set.charts[0].m_nColumn, 1);
    // The break columns are kept as they were passed, with no shift from 1 to 0.
    EXPECT_EQ(d.breakColumns()[0], 2);
}

// Entries for the same grid are gathered in one group even when they come from different columns.
// "2:y" becomes item 1 with axis 1, and "3:4" becomes item 2 with sub item 3. Entries of this form
// clear both the flag of the group and that of the distributor.
TEST(DistributeHeader, GridItemWithAxisClearsPlainFlags)
{
    FakeForm form;
    CDistributor d;
    d.ParseDistributeHeader({QStringLiteral("Grid1(2:y)"), QStringLiteral("Grid1(3:4)")}, kNone,
                            kNone, form);
    const auto &grids = d.headerSet().grids;
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0].m_bPlain1, 0);
    EXPECT_EQ(d.plainGrid(), 0);
    ASSERT_EQ(grids[0].m_entries.size(), 2u);
    EXPECT_EQ(grids[0].m_entries[0].m_nItem, 1);
    EXPECT_EQ(grids[0].m_entries[0].m_nAxis, 1);
    EXPECT_EQ(grids[0].m_entries[1].m_nItem, 2);
    EXPECT_EQ(grids[0].m_entries[1].m_nSubItem, 3);
}

// The counterpart of the test before: a grid reference with just an item number leaves the group
// plain, and both flags are 1.
TEST(DistributeHeader, PlainGridGroupSetsPlainGridFlag)
{
    FakeForm form;
    CDistributor d;
    d.ParseDistributeHeader({QStringLiteral("Grid1(1)")}, kNone, kNone, form);
    ASSERT_EQ(d.headerSet().grids.size(), 1u);
    EXPECT_EQ(d.headerSet().grids[0].m_bPlain1, 1);
    EXPECT_EQ(d.plainGrid(), 1);
}

// A number and a dot before the tag choose the data set, so "2.Name" is Name in data set 2. A word
// in brackets after a stamp picks one of its parts, here Date as part 2.
TEST(DistributeHeader, DataSetPrefixStampPartsAndIgnoredItems)
{
    FakeForm form;
    CDistributor d;
    EXPECT_EQ(d.ParseDistributeHeader({QStringLiteral("2.Name"), QStringLiteral("Seal(Date)"),
                                       QStringLiteral("Price(0)")},
                                      kNone, kNone, form),
              1);
    const auto &set = d.headerSet();
    ASSERT_EQ(set.single.size(), 1u);  // item 0 is ignored, not a failure
    EXPECT_EQ(set.single[0].m_nDataSet, 2);
    EXPECT_EQ(set.single[0].m_strTag, QStringLiteral("Name"));
    ASSERT_EQ(set.stamps.size(), 1u);
    EXPECT_EQ(set.stamps[0].m_nPart, 2);
}

// A failing entry does not stop the parse. The result is 0 because of Nobody, yet Name from the
// next line is still in the list.
TEST(DistributeHeader, UnknownTagFailsButKeepsOthers)
{
    FakeForm form;
    CDistributor d;
    EXPECT_EQ(d.ParseDistributeHeader({QStringLiteral("Nobody"), QStringLiteral("Name")}, kNone,
                                      kNone, form),
              0);
    EXPECT_EQ(d.headerSet().single.size(), 1u);
}

TEST(DistributeHeader, TableEntriesNeedATable)
{
    FakeForm form;
    CDistributor d;
    // Without a table the parse reports failure, but the entry is stored all the same.
    EXPECT_EQ(d.ParseDistributeHeader({QStringLiteral("@T@(2)")}, kNone, kNone, form), 0);
    EXPECT_EQ(d.headerSet().table.size(), 1u);
    form.hasTable = true;
    // The first line makes the result 0, and the key on the second is still handed to the form.
    // "@C@(3)" gives item 2, and the column is 1 because it stands on the second line.
    EXPECT_EQ(d.ParseDistributeHeader({QStringLiteral("x"), QStringLiteral("@C@(3)")}, kNone,
                                      kNone, form),
              0);  // "x" names nothing
    EXPECT_EQ(form.crossItem, 2);
    EXPECT_EQ(form.crossColumn, 1);
}

// The empty text between the two slashes ends the reading of that line, so Price is never reached
// and one entry remains.
TEST(DistributeHeader, EmptyEntryEndsTheField)
{
    FakeForm form;
    CDistributor d;
    d.ParseDistributeHeader({QStringLiteral("Name//Price")}, kNone, kNone, form);
    EXPECT_EQ(d.headerSet().single.size(), 1u);
}

// A fixed cell is written as column, row and target, parted by colons. " 3:2:Name" gives column 2
// and row 1, and the leading blank does no harm. The target follows the same grammar as in a
// header, with grid items and data set prefixes.
TEST(DistributeSettings, FixedCells)
{
    FakeForm form;
    CDistributor d;
    EXPECT_EQ(d.ParseDistributeSettings({QStringLiteral(" 3:2:Name"),
                                         QStringLiteral("1:1:Grid1(2:x)"),
                                         QStringLiteral("0:1:Name"),
                                         QStringLiteral("2:5:3.Chart")},
                                        form),
              1);
    const auto &set = d.fixedCellSet();
    ASSERT_EQ(set.single.size(), 1u);  // column 0 gives -1 and is ignored
    EXPECT_EQ(set.single[0].m_nColumn, 2);
    EXPECT_EQ(set.single[0].m_nRow, 1);
    ASSERT_EQ(set.grids.size(), 1u);
    EXPECT_EQ(set.grids[0].m_entries[0].m_nItem, 1);
    ASSERT_EQ(set.charts.size(), 1u);
    EXPECT_EQ(set.charts[0].m_nDataSet, 3);
    EXPECT_EQ(d.ParseDistributeSettings({QStringLiteral("1:1:Nobody")}, form), 0);
}

// A tag list accepts a plain item or a grid cell, where "1:2" gives sub item 1. A chart makes the
// result 0, although the same tag is valid in a header.
TEST(DistributeTagList, OnlyItemsAndGrids)
{
    FakeForm form;
    CDistributor d;
    EXPECT_EQ(d.ParseTagList({QStringLiteral("Name"), QStringLiteral("Grid1(1:2)")}, form), 1);
    EXPECT_EQ(d.tagListSet().single.size(), 1u);
    ASSERT_EQ(d.tagListSet().grids.size(), 1u);
    EXPECT_EQ(d.tagListSet().grids[0].m_entries[0].m_nSubItem, 1);
    EXPECT_EQ(d.ParseTagList({QStringLiteral("Chart")}, form), 0);
}

TEST(DistributeDatabase, FieldsCarryTheirNames)
{
    FakeForm form;
    CDistributor d;
    // Each field has a name and its own list of target lines. The position of the field in the
    // vector is its data column, so AMOUNT has column 1.
    std::vector<DBFIELD> fields{{QStringLiteral("CUSTNAME"), {QStringLiteral("Name/Price")}},
                                {QStringLiteral("AMOUNT"), {QStringLiteral("@T@(1)")}},
                                {QStringLiteral("X"), {QStringLiteral("Chart")}}};
    EXPECT_EQ(d.BuildDistributeListsFromForm(fields, form), 0);  // no table
    const auto &set = d.databaseSet();
    ASSERT_EQ(set.single.size(), 2u);
    // Price is the second tag of the first field, and it carries the field name just as the first
    // tag does.
    EXPECT_EQ(set.single[1].m_strFieldName, QStringLiteral("CUSTNAME"));
    ASSERT_EQ(set.table.size(), 1u);
    EXPECT_EQ(set.table[0].m_nColumn, 1);
    EXPECT_TRUE(set.charts.empty());  // other owners are skipped without failing
    // The same fields now give 1, which shows that the missing table alone caused the failure and
    // not the chart.
    form.hasTable = true;
    EXPECT_EQ(d.BuildDistributeListsFromForm(fields, form), 1);
}

// A CR LF at the very end closes the last line and does not start an empty one, so both texts give
// the same two lines. An empty text gives no lines at all, not one empty line.
TEST(DistributeText, SplitsAtCrLf)
{
    EXPECT_EQ(SplitDistributeText(QStringLiteral("a\r\nb\r\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(SplitDistributeText(QStringLiteral("a\r\nb")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(SplitDistributeText(QString()).isEmpty());
}

// A header of 4,000 lines is taken whole; one line more is refused with the
// message, and the lists of the header read before stay as they were.
TEST(DistributeHeaderLimit, FourThousandLinesTakenOneMoreRefused)
{
    CShowCtrl engine;
    CollectingDiagnostics sink;
    // The refusal is reported through this pointer, so it has to be set before the header texts
    // are sent.
    engine.m_pDiagnostics = &sink;
    // The engine finds tag owners among the objects of its document, so a real field named Name
    // must be there before a header can refer to it.
    auto *field = new CStrPrntObj(&engine);
    field->m_data.m_strTag = QStringLiteral("Name");
    engine.m_doc.m_objects.push_back(field);

    // Builds a header in which just the last line takes effect. The stored column is then the
    // number of lines less one, which proves that the text was read to its end: 4000 lines give
    // column 3999.
    auto header = [](int lines) {
        QStringList text(lines - 1, QStringLiteral("Name(0)"));  // item 0: ignored
        text.append(QStringLiteral("Name"));
        return text.join(QStringLiteral("\r\n"));
    };
    const std::array<int, 4> none{-1, -1, -1, -1};
    EXPECT_EQ(engine.SetDistributeHeaderText(header(4000), none, none), 1);
    const auto &single = engine.m_doc.data.m_distributor.headerSet().single;
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].m_nColumn, 3999);
    EXPECT_TRUE(sink.items.empty());

    // The break column 1 is passed here so that the check at the end can show that the breaks,
    // too, are left alone by a refused header.
    EXPECT_EQ(engine.SetDistributeHeaderText(header(4001), {1, -1, -1, -1}, none), 0);
    ASSERT_EQ(sink.items.size(), 1u);
    // The message is compared word for word, so a change of its wording has to be made here as
    // well.
    EXPECT_EQ(sink.items[0].text,
              QStringLiteral("データ項目数が多すぎます（最大4000項目）。受け付けません"));
    const auto &after = engine.m_doc.data.m_distributor;
    ASSERT_EQ(after.headerSet().single.size(), 1u);
    EXPECT_EQ(after.headerSet().single[0].m_nColumn, 3999);
    // Still the -1 from the accepted call, not the 1 that came with the refused one.
    EXPECT_EQ(after.breakColumns()[0], -1);
}

} // namespace
