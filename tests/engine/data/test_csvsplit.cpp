/*
 * Runs the line splitters over a table of cases, then checks by separate tests what the table does
 * not show. A SplitCase carries the line, the options and the expected fields; split() passes it
 * to the chosen splitter and brings the result into one form, a count and a list of strings, so
 * that a single parameterised test can judge them all. The separate tests look at the line as the
 * splitter leaves it, at a small capacity, and at a cut that meets a surrogate pair. The last two
 * loop over field lengths, to move separators and quotes across the block sizes used in the
 * search.
 */
#include "engine/data/csvsplit.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Makes a QString from a UTF-16 literal. The cast works because a QChar is one 16-bit code unit,
// as char16_t is.
QString operator""_t(const char16_t *text, size_t size)
{
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(size));
}

enum class Splitter { Line, Data, Fields, Views };

// The members with defaults come last, so a case in the table spells out the options only as far
// as the last one it changes. Their order matters there: tab, doubled quotes, kept blanks, width.
struct SplitCase {
    const char *name;
    Splitter splitter;
    QString line;
    QStringList expected;
    bool tab = false;
    bool doubledQuotes = false;
    bool keepBlanks = false;
    // The cases that leave it at 0 expect uncut fields; with 3, "abcdef" comes back as "abc".
    int fieldsWidth = 0;  // SplitCsvFields only
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SplitCase. Without it, a failure would show the case as raw bytes.
void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

// The line is passed by reference because splitters may change it. The result is the splitter's
// own count, kept apart from the list so that the caller can check both.
int split(const SplitCase &c, QStringList &fields, QString &line)
{
    switch (c.splitter) {
    case Splitter::Line:
        return SplitCsvLine(fields, csvsplit::kMaxDataFields, line, c.tab, c.doubledQuotes,
                            c.keepBlanks);
    case Splitter::Data:
        return SplitDataLineWith(fields, csvsplit::kMaxDataFields, line, c.tab,
                                 c.doubledQuotes, c.keepBlanks);
    case Splitter::Fields:
        return SplitCsvFields(fields, csvsplit::kMaxDataFields, line, c.fieldsWidth);
    case Splitter::Views: {
        // Views of the line, or of the unescaped texts: read while both live.
        std::vector<QStringView> views{QStringView(u"stale")};
        // Has to outlive the loop below: a field whose escapes were replaced is no longer a piece
        // of the line, and its view points in here.
        QString unescaped;
        const int count = SplitDataLineViews(views, csvsplit::kMaxDataFields, line, unescaped,
                                             c.tab, c.doubledQuotes, c.keepBlanks);
        // The other splitters empty the list themselves; here the views are copied out by hand, so
        // the caller's old entry has to be removed first. The entry put into views beforehand
        // checks that the view splitter drops old contents too.
        fields.clear();
        for (const QStringView view : views)
            fields.append(view.toString());
        return count;
    }
    }
    // Reached only with a value outside the enum; no expected size equals -1, so the test would
    // fail.
    return -1;
}

class Splitters : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Splitters, GiveTheExpectedFields)
{
    const SplitCase &c = GetParam();
    // The old entry shows that the splitter empties its output, above all for blank lines, where
    // nothing new would overwrite it.
    QStringList fields{QStringLiteral("stale")};
    // The parameter is const and shared, so the splitter gets a copy that it may change.
    QString line = c.line;
    const int count = split(c, fields, line);
    EXPECT_EQ(count, c.expected.size());
    EXPECT_EQ(fields, c.expected);
}

QString repeat(char16_t c, int n)
{
    return QString(n, QChar(c));
}

// Gives "0,1,2" for 3. Each field is its own index, so a lost or shifted field shows up in the
// comparison.
QString manyFields(int n)
{
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts.append(QString::number(i));
    return parts.join(u',');
}

// The expected side of manyFields(): 4001 fields run from 0 to 4000, and the 4000 that are kept
// end with 3999.
QStringList firstNumbers(int n)
{
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts.append(QString::number(i));
    return parts;
}

using S = Splitter;
// No field at all, as opposed to a list holding one empty field, which a lone quote gives.
const QStringList kNone;

// In the plain search, a quote closes the field when a separator follows it. So "a"",b",c splits
// after the second quote of the pair and gives a" then b" then c, while with doubled quotes on,
// the pair stands for one quote and the first field is a",b. An opening quote that is never closed
// stays in the text, and the commas after it no longer separate. Escapes are replaced before the
// cut to 10000 units: in viewsLongEscapedCut the line break counts as one unit, which leaves room
// for 9999 of the x.
INSTANTIATE_TEST_SUITE_P(
    Cases, Splitters,
    ::testing::Values(
        // A final separator gives a final empty field, except for SplitCsvFields.
        SplitCase{"trailingCommaLine", S::Line, u"a,b,"_t, {u"a"_t, u"b"_t, u""_t}},
        SplitCase{"trailingCommaData", S::Data, u"a,b,"_t, {u"a"_t, u"b"_t, u""_t}},
        SplitCase{"trailingCommaFields", S::Fields, u"a,b,"_t, {u"a"_t, u"b"_t}},
        SplitCase{"quotedCommaStays", S::Line, u"\"x,y\",z"_t, {u"x,y"_t, u"z"_t}},
        SplitCase{"quotedBackslashN", S::Data, u"\"x\\ny\",b"_t, {u"x\ny"_t, u"b"_t}},
        SplitCase{"unquotedBackslashN", S::Data, u"x\\ny,b"_t, {u"x\\ny"_t, u"b"_t}},
        SplitCase{"fieldsNoEscapes", S::Fields, u"\"x\\ny\",b"_t, {u"x\\ny"_t, u"b"_t}},
        SplitCase{"tabEscapeWhenTabbed", S::Line, u"\"a\\tb\"\tc"_t, {u"a\tb"_t, u"c"_t},
                  true},
        SplitCase{"tabEscapeNotWithCommas", S::Line, u"\"a\\tb\",c"_t, {u"a\\tb"_t, u"c"_t}},
        // Doubled quotes: on, the pair inside does not close the field.
        SplitCase{"doubledOn", S::Line, u"\"a\"\",b\",c"_t, {u"a\",b"_t, u"c"_t}, false,
                  true},
        SplitCase{"doubledOff", S::Line, u"\"a\"\",b\",c"_t,
                  {u"a\""_t, u"b\""_t, u"c"_t}},
        SplitCase{"doubledBeforeClosing", S::Data, u"\"a\"\"\",b"_t, {u"a\""_t, u"b"_t},
                  false, true},
        SplitCase{"emptyQuotedClosesAtOnce", S::Data, u"\"\",x"_t, {u""_t, u"x"_t}, false,
                  true},
        SplitCase{"fieldsKeepDoubled", S::Fields, u"\"a\"\"b\",c"_t, {u"a\"\"b"_t, u"c"_t}},
        // With tabs the plain search is used even when doubled quotes are on.
        SplitCase{"tabPlainSearch", S::Line, u"\"a\"\"\tb\"\tc"_t,
                  {u"a\""_t, u"b\""_t, u"c"_t}, true, true},
        SplitCase{"loneQuoteIsEmpty", S::Line, u"\""_t, {u""_t}},
        SplitCase{"unclosedQuoteRunsToEnd", S::Line, u"\"abc,def"_t, {u"\"abc,def"_t}},
        SplitCase{"quotesInsideUnquotedStay", S::Line, u"a\"b,c"_t, {u"a\"b"_t, u"c"_t}},
        // Blanks.
        SplitCase{"blankLineNoFields", S::Data, u"  \u3000 "_t, kNone},
        SplitCase{"blankLineKeptAsOneField", S::Data, u"   "_t, {u"   "_t}, false, false,
                  true},
        SplitCase{"emptyLine", S::Line, u""_t, kNone, false, false, true},
        SplitCase{"segmentBlanksTrimmed", S::Line, u"a  ,b\r\n"_t, {u"a"_t, u"b"_t}},
        SplitCase{"segmentBlanksKept", S::Line, u"a  ,b\r\n"_t, {u"a  "_t, u"b"_t}, false,
                  false, true},
        SplitCase{"lineBreakEndsKeptLine", S::Line, u"a,b\nc,d"_t, {u"a"_t, u"b"_t}, false,
                  false, true},
        SplitCase{"leadingBlanksStay", S::Line, u" a, b"_t, {u" a"_t, u" b"_t}},
        // Limits.
        SplitCase{"only4000Fields", S::Data, manyFields(4001), firstNumbers(4000)},
        SplitCase{"longUnquotedCutLine", S::Line, repeat(u'x', 10005), {repeat(u'x', 10000)}},
        SplitCase{"longQuotedWholeLine", S::Line, u"\""_t + repeat(u'x', 10005) + u"\",b"_t,
                  {repeat(u'x', 10005), u"b"_t}},
        // The quotes go before the cut (the opening quote used to stay).
        SplitCase{"longQuotedCutData", S::Data, u"\""_t + repeat(u'x', 10005) + u"\",b"_t,
                  {repeat(u'x', 10000), u"b"_t}},
        // Views: the data splitter's fields without a string each.
        SplitCase{"viewsTrailingComma", S::Views, u"a,b,"_t, {u"a"_t, u"b"_t, u""_t}},
        SplitCase{"viewsInvoiceLine", S::Views, u"A-000001,ボールペン（黒）,1,120,120\r\n"_t,
                  {u"A-000001"_t, u"ボールペン（黒）"_t, u"1"_t, u"120"_t, u"120"_t}},
        SplitCase{"viewsEscapedFields", S::Views, u"\"x\\ny\",\"a\"\"b\",c,\"\\tz\"\t"_t,
                  {u"x\ny"_t, u"a\"b"_t, u"c"_t, u"\\tz"_t}, false, true},
        SplitCase{"viewsTabEscape", S::Views, u"\"a\\tb\"\t\"c\\nd\"\te"_t,
                  {u"a\tb"_t, u"c\nd"_t, u"e"_t}, true},
        SplitCase{"viewsBlankLine", S::Views, u"  \u3000 "_t, kNone},
        SplitCase{"viewsBlanksKept", S::Views, u"a  ,b\r\n"_t, {u"a  "_t, u"b"_t}, false,
                  false, true},
        SplitCase{"viewsOnly4000Fields", S::Views, manyFields(4001), firstNumbers(4000)},
        SplitCase{"viewsLongQuotedCut", S::Views, u"\""_t + repeat(u'x', 10005) + u"\",b"_t,
                  {repeat(u'x', 10000), u"b"_t}},
        SplitCase{"viewsLongEscapedCut", S::Views,
                  u"\"\\n"_t + repeat(u'x', 10005) + u"\",b"_t,
                  {u"\n"_t + repeat(u'x', 9999), u"b"_t}},
        SplitCase{"fieldsCutToWidth", S::Fields, u"abcdef,gh"_t, {u"abc"_t, u"gh"_t}, false,
                  false, false, 3}),
    [](const ::testing::TestParamInfo<SplitCase> &info) { return info.param.name; });

TEST(SplitCsvLine, PreparesTheLineInPlace)
{
    QStringList fields;
    QString kept = QStringLiteral("a,b\r\nrest");
    // With blanks kept, the line is still cut at its first line break, and the text after it is
    // gone from the caller's string.
    SplitCsvLine(fields, 10, kept, false, false, true);
    EXPECT_EQ(kept, QStringLiteral("a,b"));
    QString trimmed = QStringLiteral("a,b  \r\n");
    // Without kept blanks, the two blanks before the line break go as well.
    SplitCsvLine(fields, 10, trimmed, false, false, false);
    EXPECT_EQ(trimmed, QStringLiteral("a,b"));
}

TEST(SplitCsvLine, CapacityDropsTheRest)
{
    QStringList fields;
    QString line = QStringLiteral("a,b,c,d");
    // The result counts the fields stored, not the four that the line holds.
    EXPECT_EQ(SplitCsvLine(fields, 2, line, false, false, false), 2);
    EXPECT_EQ(fields, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(SplitDataLine, CutNeverLeavesHalfASurrogatePair)
{
    QStringList fields;
    // The character outside the BMP takes units 10000 and 10001, so a cut after 10000 units would
    // fall between its halves. The whole pair has to go, which leaves 9999.
    QString line = repeat(u'x', 9999) + QString::fromUcs4(U"\U00020B9F") + QStringLiteral("y");
    SplitDataLineWith(fields, 10, line, false, false, false);
    // Stops the test here if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0], repeat(u'x', 9999));
}

// Fields of every length, each after a first field of every length, come
// back as written; a quote is found after ASCII of every length (the test
// for one compares eight units at a time, then one by one).
TEST(SplitDataLine, FieldsOfEveryLengthComeBackWhole)
{
    // Lengths 0 to 20 lie below, at and between 8 and 16, so both the steps of eight and the
    // remainder after them are used.
    for (int first = 0; first <= 20; ++first) {
        for (int second = 0; second <= 20; ++second) {
            // ASCII, then non-ASCII, then ASCII again. The fixed last field keeps the line from
            // being blank: with both lengths 0 it is ",,12", which still has three fields.
            const QStringList written = {repeat(u'a', first), repeat(u'\u3042', second),
                                         QStringLiteral("12")};
            QString line = written.join(u',');
            std::vector<QStringView> views;
            QString unescaped;
            // An assertion that ends the test, because the loop below indexes three views.
            ASSERT_EQ(SplitDataLineViews(views, csvsplit::kMaxDataFields, line, unescaped, false,
                                         false, false),
                      3);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(views[size_t(k)].toString(), written[k]) << first << " " << second;
        }
        // The quote opens right after the comma and the line break comes before any closing quote,
        // so the field goes on past this line.
        EXPECT_TRUE(EndsInsideQuotedField(repeat(u'x', first) + QStringLiteral(",\"open\n"),
                                          false, false))
            << first;
        // The same line with the quote closed before the line break: the field is complete.
        EXPECT_FALSE(EndsInsideQuotedField(repeat(u'x', first) + QStringLiteral(",\"shut\"\n"),
                                           false, false))
            << first;
    }
}

// Lines about 64 units long, the separators and quoted fields anywhere
// about the 64th unit (the first 64 are looked through at once), split by
// commas and by tabs: each field comes back as written.
TEST(SplitDataLine, FieldsAboutTheSixtyFourthUnitComeBackWhole)
{
    for (const bool tab : {false, true}) {
        const QChar separator = tab ? u'\t' : u',';
        // The first separator moves from index 50 to 70 and so passes the 64th unit, index 63. The
        // length of the second field moves the next separator independently, so either of them, or
        // a quote, can fall on the boundary.
        for (int first = 50; first <= 70; ++first) {
            for (int second = 0; second <= 10; ++second) {
                for (const bool quoted : {false, true}) {
                    const QString middle = repeat(u'\u3042', second);
                    // The last field is empty, so the line ends with a separator and still has to
                    // give four fields. QString compares null and empty as equal, so QString()
                    // matches an empty view.
                    const QStringList written = {repeat(u'a', first), middle, QStringLiteral("12"),
                                                 QString()};
                    QStringList parts = written;
                    // Only the text to be split gets the quotes; written stays without them, so
                    // the comparison also shows that they were removed.
                    if (quoted)
                        parts[1] = u'"' + middle + u'"';
                    QString line = parts.join(separator);
                    std::vector<QStringView> views;
                    QString unescaped;
                    // Has to hold before the loop below reads four views.
                    ASSERT_EQ(SplitDataLineViews(views, csvsplit::kMaxDataFields, line, unescaped,
                                                 tab, false, true),
                              4);
                    for (int k = 0; k < 4; ++k)
                        EXPECT_EQ(views[size_t(k)].toString(), written[k])
                            << tab << " " << first << " " << second << " " << quoted;
                }
            }
        }
    }
}

} // namespace
