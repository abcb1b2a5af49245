/*
 * Checks the helpers that turn tag text into lists and back: splitting and joining at CR LF,
 * building numbered tag entries from text or from database fields, and finding the data columns
 * bound to selected objects. Output arguments are filled with stale values first, to show whether
 * a helper replaces them or adds to them. The splitting, joining and tag list helpers replace
 * their output, while CollectBoundColumns appends.
 */
#include "engine/data/taglists.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Makes a QString from a u"" literal. The length is passed on, so the text is not cut at a null
// character inside it.
QString operator""_t(const char16_t *text, size_t size)
{
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(size));
}

// An empty line in the middle is kept, but the CR LF at the end adds none. A lone CR or a lone LF
// is ordinary text and stays inside its line.
TEST(SplitLinesToArray, CutsAtCrLfOnly)
{
    QStringList lines{u"stale"_t};
    SplitLinesToArray(u"a\r\n\r\nb\r\n"_t, lines);
    EXPECT_EQ(lines, (QStringList{u"a"_t, u""_t, u"b"_t}));
    SplitLinesToArray(u"x\ry\nz\r\nlast"_t, lines);
    EXPECT_EQ(lines, (QStringList{u"x\ry\nz"_t, u"last"_t}));
    SplitLinesToArray(QString(), lines);
    EXPECT_TRUE(lines.isEmpty());
}

struct JoinCase {
    const char *name;
    QStringList lines;
    QString expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of JoinCase. It makes
// a failure show the name of the case.
void PrintTo(const JoinCase &c, std::ostream *os)
{
    *os << c.name;
}

class JoinLines : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinLines, WithCrLfBetween)
{
    QString text = u"stale"_t;
    JoinLinesCrLf(text, GetParam().lines);
    EXPECT_EQ(text, GetParam().expected);
}

// Lines that hold nothing but blanks collapse to an empty text. As soon as one line has a
// character, blanks and empty lines are kept: "a " and "" give "a " followed by CR LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinLines,
    ::testing::Values(JoinCase{"blankOnlyBecomesEmpty", {u""_t, u" "_t}, u""_t},
                      JoinCase{"trailingBlanksKept", {u"a "_t, u""_t}, u"a \r\n"_t},
                      JoinCase{"threeLines", {u"a"_t, u"b"_t, u"c"_t}, u"a\r\nb\r\nc"_t},
                      JoinCase{"none", {}, u""_t}),
    [](const auto &info) { return info.param.name; });

// Lets the expected entries be written as short pairs of column and text.
std::vector<STR_ITEM> entriesOf(std::initializer_list<std::pair<int, QString>> list)
{
    std::vector<STR_ITEM> out;
    for (const auto &[column, text] : list)
        out.push_back({column, text});
    return out;
}

// Columns count from 1 here. Blanks are kept, a slash at the end adds an empty tag, and an empty
// line still gets an entry. The largest count is 3, from a, b and the empty tag of column 1.
TEST(BuildTagList, SplitsEachColumnLineAtSlashes)
{
    std::vector<STR_ITEM> entries;
    int largest = -1;
    BuildTagList(0, u"a / b/\r\nx \r\n\r\nName/Price"_t, nullptr, entries, largest);
    EXPECT_EQ(entries, entriesOf({{1, u"a"_t}, {1, u" b"_t}, {1, u""_t}, {2, u"x "_t},
                                  {3, u""_t}, {4, u"Name"_t}, {4, u"Price"_t}}));
    EXPECT_EQ(largest, 3);
}

TEST(BuildTagList, LongLinesAreTakenWhole)
{
    // The two tags and the slash make a line of 3001 characters, and neither tag may be cut.
    const QString tag(1500, u't');
    std::vector<STR_ITEM> entries;
    int largest = 0;
    BuildTagList(0, tag + u"/"_t + tag, nullptr, entries, largest);
    EXPECT_EQ(entries, entriesOf({{1, tag}, {1, tag}}));
}

// Returns the field names, then the tags, then the field of each tag. The last two lists run in
// parallel, so c2 at position 2 belongs to CODE.
class FakeView : public TagReferenceHost {
public:
    TagDataReferences CollectTagDataReferences() const override
    {
        return {{u"CODE"_t, u"NAME"_t, u"MEMO"_t},
                {u"c1"_t, u"n1"_t, u"c2"_t, u"x"_t},
                {u"CODE"_t, u"NAME"_t, u"CODE"_t, u"OTHER"_t}};
    }
};

// The text is ignored and the fields give the columns. CODE collects c1 and c2, MEMO has no tag
// and gets an empty entry, and x is left out because OTHER is not one of the fields.
TEST(BuildTagList, DatabaseModeGroupsTagsByField)
{
    FakeView view;
    std::vector<STR_ITEM> entries;
    int largest = 0;
    BuildTagList(1, QString(), &view, entries, largest);
    EXPECT_EQ(entries, entriesOf({{1, u"c1"_t}, {1, u"c2"_t}, {2, u"n1"_t}, {3, u""_t}}));
    EXPECT_EQ(largest, 2);
}

// A mode other than 0 and 1 still clears the entries and the count, even though text and host are
// both given.
TEST(BuildTagList, OtherModesGiveNothing)
{
    FakeView view;
    std::vector<STR_ITEM> entries{{1, u"stale"_t}};
    int largest = 9;
    BuildTagList(2, u"a/b"_t, &view, entries, largest);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(largest, 0);
}

// Results follow the selection, not the header: Seal gives 7 before Name gives 2. The first entry
// of a tag wins, so 5 never appears, and the entry with column -1 is passed over. Of the three
// selections of Name just two add a column, so the number in front of the tag matters too. The
// return value counts the added columns without the 99 already there.
TEST(CollectBoundColumns, FollowsTheSelectionOrder)
{
    DistributeSet header;
    header.single.push_back({0, 2, 0, 0, 0, 0, 0, u"Name"_t, {}});
    header.single.push_back({0, 5, 0, 0, 0, 0, 0, u"Name"_t, {}});
    header.single.push_back({0, -1, 0, 0, 0, 0, 0, u"Broken"_t, {}});
    header.stamps.push_back({0, 7, 0, 0, 0, 0, 1, u"Seal"_t, {}});
    const std::vector<SelectedBinding> selection{
        {13, u"Seal"_t}, {6, u"Name"_t}, {8, u"Name"_t}, {6, u"Broken"_t}, {4, u"None"_t},
        {7, u"Name"_t}};
    std::vector<int> columns{99};
    EXPECT_EQ(CollectBoundColumns(selection, header, columns), 3);
    EXPECT_EQ(columns, (std::vector<int>{99, 7, 2, 2}));
}

TEST(CollectBoundColumns, ATableAddsThePickedDetailColumnsFirstEntry)
{
    // Table entries: data column, item (the table's detail column from 0).
    DistributeSet header;
    header.table.push_back({0, 4, 0, 0, 1, 0, 0, u"@T@"_t, {}});
    header.table.push_back({0, 6, 0, 0, 2, 0, 0, u"@T@"_t, {}});
    header.table.push_back({0, 9, 0, 0, 2, 0, 0, u"@T@"_t, {}});
    struct Case {
        int picked;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {2, {6}},  // the first entry of the detail column
        {1, {4}},
        {0, {}},   // a column with no entry
        {-1, {}},  // no detail column picked (a whole area, or another area)
    };
    for (const Case &c : cases) {
        // The binding has no tag; the table entry is found by the picked detail column alone.
        SelectedBinding table{9, {}};
        table.tableColumn = c.picked;
        std::vector<int> columns;
        EXPECT_EQ(CollectBoundColumns({table}, header, columns), int(c.columns.size()))
            << c.picked;
        EXPECT_EQ(columns, c.columns) << c.picked;
    }
}

} // namespace
