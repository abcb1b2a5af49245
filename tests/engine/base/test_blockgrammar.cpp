// The keyed-block grammar: how a line is split into its key and values under
// each kind's rules, and how a key table reads values into a record and
// writes them back.

#include "engine/base/blockgrammar.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <array>

using namespace formblock;

namespace {

// Spells a split line in one string so that one comparison covers the key, the number of values
// and their quoting. The prefix on each value keeps an empty value visible: "Tag|" has no values,
// while "Tag|_" has one empty, unquoted value.
QString shown(const KeyLine &line)
{
    QStringList parts;
    for (const formfile::RecordValue &v : line.values)
        parts << (v.quoted ? u'q' : u'_') + v.text.toString();
    return line.key.toString() + u'|' + parts.join(u';');
}

struct SplitCase {
    const char *name;
    LineRules rules;
    const char16_t *line;
    const char16_t *expected;  // "key|values" with q/_ for quoted or not; "-" no key
};

// The flags are positional, so they follow the order in which LineRules declares its members.
// Their effect shows in the cases below: a chart key may stand without quotes, a cross line with
// nothing after its comma has no values, and a table line may have blanks before its first value.
constexpr LineRules kGrid{KeyMark::QuotedStrict};
constexpr LineRules kChart{KeyMark::Bang, true, true};
constexpr LineRules kCross{KeyMark::Quoted, false, false, false, false, true};
constexpr LineRules kTable{KeyMark::QuotedChop, false, true, true, true};

// Several inputs differ only in the rules applied to them. A final comma after 1 gives "_1" under
// kGrid but "_1;_" under kTable. With neither closing quote nor comma, kTable still cuts one
// character off the key, so WIDTH is read as WIDT; that result is expected here and must stay.
const SplitCase kSplitCases[] = {
    {"GridQuotedKey", kGrid, u"!\"len\",16, 6", u"len|_16;_6"},
    {"GridKeyWithoutComma", kGrid, u"!\"Tag\"", u"Tag|"},
    {"GridEmptyRestIsOneValue", kGrid, u"!\"Tag\",", u"Tag|_"},
    {"GridNoMark", kGrid, u"len,16", u"-"},
    {"GridQuotedValueWithComma", kGrid, u"!\"txt\",\"a,b\",\"c\"", u"txt|qa,b;qc"},
    {"GridFinalCommaDropsEmpty", kGrid, u"!\"len\",1,", u"len|_1"},
    {"ChartBareKey", kChart, u"!RECT,1,2", u"RECT|_1;_2"},
    {"ChartValuesEvenWithoutComma", kChart, u"!\"HANREI\"", u"HANREI|_"},
    {"ChartCommentEnds", kChart, u"!\"MODE\",1,// note,2", u"MODE|_1"},
    {"ChartQuotedCommentIsText", kChart, u"!\"Tag\",\"//x\"", u"Tag|q//x"},
    {"CrossOnlyCommentIsNoValues", kCross, u"!\"colmCnt\",//", u"colmCnt|"},
    {"CrossEmptyRestIsNoValues", kCross, u"!\"colmCnt\",", u"colmCnt|"},
    {"CrossMissingClosingQuote", kCross, u"!\"len,1", u"len|_1"},
    {"TableBlanksBeforeFirst", kTable, u"!\"len\", 1, 2", u"len|_1;_2"},
    {"TableFinalCommaKeepsEmpty", kTable, u"!\"len\",1,", u"len|_1;_"},
    {"TableKeyWithoutCommaLosesLastCharacter", kTable, u"!\"WIDTH", u"WIDT|"},
};

class BlockSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(BlockSplit, SplitsKeyAndValues)
{
    const SplitCase &c = GetParam();
    KeyLine line;
    // The key and values are looked at only when the split succeeds; a refused line is compared as
    // "-" whatever it left in the record.
    const bool keyed = SplitKeyLine(QStringView(c.line), c.rules, line);
    EXPECT_EQ(keyed ? shown(line) : QStringLiteral("-"), QString::fromUtf16(c.expected));
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, BlockSplit, ::testing::ValuesIn(kSplitCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A small record and key table with one key per spread and rule.
struct Sample {
    int one = 0;
    std::int8_t small = 0;
    std::array<int, 3> three{};
    // The accessor for "Cols" indexes this array without a check, so its size must not fall below
    // the columnCapacity set in the test.
    std::array<int, 4> columns{};
    double fraction = 0;
    QString text;
    COLORREF colour = 0;
};

struct SampleEnv : EnvBase {};

using SampleKey = BlockKey<Sample, SampleEnv>;

constexpr Values kInt{Value::Int};

// WriteKeys follows the order of this table, so moving an entry changes the expected texts. Each
// accessor returns the address of the field for place i, and the type of that field has to suit
// the value kind listed for the place. "Three" and "Cycle" share three[2], which lets the
// unwritten "Cycle" be seen through "Three".
const SampleKey kSampleKeys[] = {
    {u"One", Spread::Filled, kInt, [](Sample &s, int) -> FieldPtr { return &s.one; },
     When::NonZero},
    {u"Small", Spread::Last, {Value::Byte}, [](Sample &s, int) -> FieldPtr { return &s.small; },
     When::Positive},
    {u"Three", Spread::Leading, {Value::Int, Value::Int, Value::Int},
     [](Sample &s, int i) -> FieldPtr { return &s.three[size_t(i)]; }},
    {u"Cols", Spread::PerColumn, kInt,
     [](Sample &s, int i) -> FieldPtr { return &s.columns[size_t(i)]; }},
    {u"Mixed", Spread::Fixed, {Value::Real, Value::Marked, Value::Colour},
     [](Sample &s, int i) -> FieldPtr {
         // Fields of different types share one key here, so the place picks the pointer; i must
         // stay within 0 to 2.
         FieldPtr f[] = {&s.fraction, &s.text, &s.colour};
         return f[i];
     }},
    {u"Cycle", Spread::Cyclic, {Value::Zero, Value::Int},
     [](Sample &s, int) -> FieldPtr { return &s.three[2]; }, When::Never},
};

struct TableCase {
    const char *name;
    std::vector<const char16_t *> lines;
    const char16_t *written;
    bool unsupported;
};

// In EachSpread the keys match whatever their case, "Small" keeps its last value, 300, which a
// signed byte holds as 300 - 256 = 44, and the fourth value of "Mixed" is ignored without a
// report. In CyclicSkipsZeroPlaces the kinds alternate over 9,8,7,6: 9 and 7 fall on Zero places,
// 8 is stored and then replaced by 6.
const TableCase kTableCases[] = {
    {"DefaultsWriteOnlyAlwaysKeys", {}, u"!\"Three\",0,0,0\n!\"Cols\",0,0\n"
                                        u"!\"Mixed\",0.000000,\"\",0\n", false},
    {"EachSpread",
     {u"!\"one\",7", u"!\"SMALL\",1,300", u"!\"Three\",5", u"!\"Cols\",1,2",
      u"!\"Mixed\",2.5,\"a\\n@~b\",ff00,9"},
     u"!\"One\",7\n!\"Small\",44\n!\"Three\",5,0,0\n!\"Cols\",1,2\n"
     u"!\"Mixed\",2.500000,\"a\\n@~b\",ff00\n",
     false},
    {"TooManyColumnsAreDroppedAndReported",
     {u"!\"Cols\",1,2,3,4,5"}, u"!\"Three\",0,0,0\n!\"Cols\",1,2\n!\"Mixed\",0.000000,\"\",0\n",
     true},
    {"CyclicSkipsZeroPlaces", {u"!\"Cycle\",9,8,7,6"},
     u"!\"Three\",0,0,6\n!\"Cols\",0,0\n!\"Mixed\",0.000000,\"\",0\n", false},
    {"FilledResetsWhenValuesAreMissing", {u"!\"One\",4", u"!\"One\""},
     u"!\"Three\",0,0,0\n!\"Cols\",0,0\n!\"Mixed\",0.000000,\"\",0\n", false},
};

class BlockTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(BlockTable, ReadsAndWritesByTheKeyTable)
{
    const TableCase &c = GetParam();
    Sample sample;
    SampleEnv env;
    // Reading is bounded by the capacity and writing by the column count: of five "Cols" values
    // the fifth is dropped and reported, and only the first two are written back.
    env.columnCapacity = 4;
    for (const char16_t *text : c.lines) {
        KeyLine line;
        ASSERT_TRUE(SplitKeyLine(QStringView(text), kGrid, line));
        const SampleKey *key = FindKey(kSampleKeys, line.key);
        ASSERT_NE(key, nullptr) << line.key.toString().toStdString();
        // All lines go into the same sample, so a later line can undo an earlier one: "One" with 4
        // and then "One" without values ends at 0, which When::NonZero leaves out of the output.
        ReadKey(*key, sample, line, env);
    }
    EXPECT_EQ(env.unsupported, c.unsupported);
    SampleEnv writing;
    writing.columns = 2;
    QString out;
    WriteKeys(out, kSampleKeys, sample, writing);
    EXPECT_EQ(out, QString::fromUtf16(c.written));
}

INSTANTIATE_TEST_SUITE_P(Spreads, BlockTable, ::testing::ValuesIn(kTableCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
