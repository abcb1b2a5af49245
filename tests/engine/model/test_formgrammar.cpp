/*
 * Checks the text rules of form files one function at a time, with short literals in place of
 * whole forms. A line goes through trimLineEnd first; it is then classified, matched against the
 * section table or split into values, whose text may still hold escapes or stand for a number or
 * colour. Section keys and quoted values are also checked from the writing side, by reading back
 * what was written. The last tests cover the path rules for cloud forms and companion files. The
 * tests share no state, and only the companion search touches the disk.
 */
#include "engine/base/formgrammar.h"
#include "tests/support/rowname.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace formfile;

namespace {

struct SectionCase {
    const char16_t *line;
    Section expected;
};

// GoogleTest finds this function by its name and argument type and prints the line in a failure;
// without it the structure would appear as raw bytes.
void PrintTo(const SectionCase &c, std::ostream *os)
{
    *os << QString::fromUtf16(c.line).toStdString();
}

class SectionKeys : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionKeys, LineOpensTheFirstMatchingSection)
{
    const SectionCase &c = GetParam();
    EXPECT_EQ(findSection(trimLineEnd(QString::fromUtf16(c.line))), c.expected)
        << QString::fromUtf16(c.line).toStdString();
}

// Several keys begin with another key, so the more specific one has to win: "@Lockobjects" also
// starts with "@Lock", and "@FontSizeOriented" with "@Font". Prefix keys accept further
// characters, as "@TextX" does, whereas whole-line keys such as "@Graph" and "@CsvOutFg" do not.
// Spellings such as "@PdfTemlateFg" belong to the file format and have to stay.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, SectionKeys,
    ::testing::Values(
        SectionCase{u"@Lockobjects", Section::LockObjects},
        SectionCase{u"@Lock", Section::Lock},
        SectionCase{u"@LockAnything", Section::Lock},
        SectionCase{u"@FontSizeOriented", Section::FontSizeOriented},
        SectionCase{u"@Font", Section::Font},
        SectionCase{u"@Fonts", Section::Font},
        SectionCase{u"@BitmapList", Section::BitmapList},
        SectionCase{u"@Bitmap", Section::Bitmap},
        SectionCase{u"@CsvOutFg", Section::CsvOutFg},
        SectionCase{u"@CsvOutFg   ", Section::CsvOutFg},  // trailing blanks are cut first
        SectionCase{u"@CsvOutFgX", Section::None},       // the key must be the whole line
        SectionCase{u"@ZipBarCodeRectFitFg", Section::ZipBarCodeRectFit},
        SectionCase{u"@PdfTemlateFg", Section::PdfTemplate},
        SectionCase{u"@Graph", Section::Graph},
        SectionCase{u"@GraphX", Section::None},
        SectionCase{u"@Grid", Section::Grid},
        SectionCase{u"@ExcelProtectInfo", Section::ExcelProtectInfo},
        SectionCase{u"@Text", Section::Text},
        SectionCase{u"@TextX", Section::Text},
        SectionCase{u"@QVFCloudMode", Section::QvfCloudMode},
        SectionCase{u"@lock", Section::None},  // keys compare with case
        SectionCase{u"@Unknown", Section::None}),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so the raw line with its "@"
        // and blanks cannot serve as one.
        return testsupport::RowName(QString::fromUtf16(info.param.line).toStdString());
    });

// Catches a table entry hidden by a shorter key tried before it: its own text would then come back
// as the other section.
TEST(SectionTable, WrittenKeysReadBackAsTheirSection)
{
    for (const SectionKey &entry : sectionTable())
        EXPECT_EQ(findSection(sectionKeyText(entry.section)), entry.section)
            << sectionKeyText(entry.section).toStdString();
}

// Sections of settings count and those of printed objects do not; Distribute does not count
// either.
TEST(SectionTable, CountedSections)
{
    EXPECT_TRUE(isCountedSection(Section::EditorVer));
    EXPECT_TRUE(isCountedSection(Section::Font));
    EXPECT_TRUE(isCountedSection(Section::TyleMode));
    EXPECT_FALSE(isCountedSection(Section::Line));
    EXPECT_FALSE(isCountedSection(Section::Static));
    EXPECT_FALSE(isCountedSection(Section::Distribute));
}

TEST(Lines, KindsAfterTrimming)
{
    // The ideographic space U+3000 is a blank like any other at the end of a line, so a line that
    // only looks empty is empty. Blanks at the start stay, as the last check shows.
    EXPECT_EQ(classifyLine(trimLineEnd(u"  \u3000\r\n")), LineKind::Empty);
    EXPECT_EQ(classifyLine(trimLineEnd(u"// note")), LineKind::Comment);
    EXPECT_EQ(classifyLine(trimLineEnd(u"@Line\r\n")), LineKind::Section);
    EXPECT_EQ(classifyLine(trimLineEnd(u"x")), LineKind::Other);
    EXPECT_EQ(trimLineEnd(u"ab \u3000\r\n"), u"ab");
    EXPECT_EQ(trimLineEnd(u"  ab"), u"  ab");
}

// Copies each value's text into a string of its own, so that a whole record can be compared with
// one list.
std::vector<QString> texts(const std::vector<RecordValue> &values)
{
    std::vector<QString> out;
    for (const RecordValue &v : values)
        out.push_back(v.text.toString());
    return out;
}

TEST(Records, QuotedValueEndsAtQuoteBeforeCommaOrEnd)
{
    // In the first value the quote after "a" is followed by "b" and stays; the one after "b"
    // stands before a comma and closes. In the last value only the final quote, at the end of the
    // line, closes, which leaves T"x". Blanks after a comma are skipped, hence "12".
    const auto values = splitRecord(u"\"a\"b\",\"c,d\", 12,  \"T\"x\"\"");
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].text, u"a\"b");
    EXPECT_TRUE(values[0].quoted);
    EXPECT_EQ(values[1].text, u"c,d");
    EXPECT_EQ(values[2].text, u"12");
    EXPECT_FALSE(values[2].quoted);
    EXPECT_EQ(values[3].text, u"T\"x\"");
}

TEST(Records, BlanksBeforeFirstValueStayAndEmptyValuesCount)
{
    EXPECT_EQ(texts(splitRecord(u"  a,,b")), (std::vector<QString>{QStringLiteral("  a"), QString(), QStringLiteral("b")}));
    // A comma at the end opens no further value, so an empty last value survives only when it is
    // written as a pair of quotes.
    EXPECT_EQ(texts(splitRecord(u"a,")), (std::vector<QString>{QStringLiteral("a")}));
    EXPECT_EQ(texts(splitRecord(u"a,\"\"")), (std::vector<QString>{QStringLiteral("a"), QString()}));
}

TEST(Records, UnterminatedQuoteTakesTheRest)
{
    const auto values = splitRecord(u"1,\"abc,def");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].text, u"abc,def");
}

TEST(Numbers, ReadLikeWtol)
{
    // Reading skips leading blanks, takes one sign and stops at the first character that is no
    // digit; with no digits at all it gives 0. Numbers out of range stop at the limits of int and
    // do not wrap.
    EXPECT_EQ(parseInt(u"  -12x"), -12);
    EXPECT_EQ(parseInt(u"+7"), 7);
    EXPECT_EQ(parseInt(u""), 0);
    EXPECT_EQ(parseInt(u"abc"), 0);
    EXPECT_EQ(parseInt(u"99999999999999999999"), INT_MAX);
    EXPECT_EQ(parseInt(u"-99999999999999999999"), INT_MIN);
}

TEST(Numbers, FractionsInTheCLocale)
{
    EXPECT_DOUBLE_EQ(parseDouble(u"2.5"), 2.5);
    EXPECT_DOUBLE_EQ(parseDouble(u" -0.25mm"), -0.25);
    EXPECT_DOUBLE_EQ(parseDouble(u"1e2"), 100.0);
    // An exponent without digits is left out and the number before it still counts.
    EXPECT_DOUBLE_EQ(parseDouble(u"1e"), 1.0);
    EXPECT_DOUBLE_EQ(parseDouble(u"."), 0.0);
    EXPECT_DOUBLE_EQ(parseDouble(u"inf"), 0.0);
}

TEST(Colors, LowerCaseHexOnly)
{
    EXPECT_EQ(parseColor(u"8000ff"), 0x8000FFu);
    // Capitals are no digits here, so "8000FF" ends after 8000. At most six digits are taken,
    // which drops the 7 of "1234567". The writer therefore has to use lower case.
    EXPECT_EQ(parseColor(u"8000FF"), 0x8000u);  // stops at the first capital
    EXPECT_EQ(parseColor(u"FF8000"), 0u);
    EXPECT_EQ(parseColor(u"12;34"), 0x12u);
    EXPECT_EQ(parseColor(u"1234567"), 0x123456u);
    EXPECT_EQ(colorText(0x8000FF), u"8000ff");
}

struct EscapeCase {
    const char *name;
    const char16_t *text;
};

void PrintTo(const EscapeCase &c, std::ostream *os) { *os << c.name; }

class EscapeRoundTrip : public ::testing::TestWithParam<EscapeCase> {};

// Every text survives being written as a quoted value of a record and read
// back, whatever quotes, commas and line breaks it holds.
TEST_P(EscapeRoundTrip, QuotedValueReadsBackExactly)
{
    const QString text = QString::fromUtf16(GetParam().text);
    for (LineBreaks breaks : {LineBreaks::Marker, LineBreaks::Plain}) {
        // The tested text stands between two known values. If one of its own quotes closed the
        // value early, the record would split into more than three or "Tx" would move.
        const QString line = QStringLiteral("1,") + quotedText(text, breaks) + QStringLiteral(",\"Tx\"");
        // A record is one line of the file, so no real line break may be left in what is written.
        ASSERT_FALSE(line.contains(u'\n'));
        ASSERT_FALSE(line.contains(u'\r'));
        const auto values = splitRecord(trimLineEnd(line));
        ASSERT_EQ(values.size(), 3u) << line.toStdString();
        EXPECT_EQ(valueText(values[1], breaks), text) << line.toStdString();
        EXPECT_EQ(values[2].text, u"Tx");
    }
}

TEST_P(EscapeRoundTrip, PlainPlaceReadsBackExactly)
{
    const QString text = QString::fromUtf16(GetParam().text);
    // Text containing commas, or blanks at its start, has to end up in quotes here: splitRecord
    // would cut ",a,,b," apart and skip the blanks after the comma.
    const QString line = QStringLiteral("1,") + plainOrQuotedText(text) + QStringLiteral(",2");
    const auto values = splitRecord(trimLineEnd(line));
    ASSERT_EQ(values.size(), 3u) << line.toStdString();
    EXPECT_EQ(valueText(values[1], LineBreaks::Plain), text) << line.toStdString();
}

// The literal cases hold the characters of the escapes as typed text. They must come back as they
// were and not turn into a line break or a quote.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeRoundTrip,
    ::testing::Values(EscapeCase{"empty", u""},
                      EscapeCase{"plain", u"承認"},
                      EscapeCase{"quoteComma", u"Format(\"a\",\"b\")"},
                      EscapeCase{"trailingQuote", u"return \"x\""},
                      EscapeCase{"onlyQuote", u"\""},
                      EscapeCase{"quoteCommaAtEnd", u"a\","},
                      EscapeCase{"crlf", u"if [a]=1\r\nreturn \"b\""},
                      EscapeCase{"loneBreaks", u"a\nb\rc"},
                      EscapeCase{"literalMarker", u"keep \\n@~ as typed"},
                      EscapeCase{"literalEscapes", u"\\q@~\\e@~\\r@~\\l@~\\"},
                      EscapeCase{"blanks", u"  lead and trail  "},
                      EscapeCase{"ideographicTrail", u"x\u3000"},
                      EscapeCase{"commas", u",a,,b,"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Escapes, OldFilesReadAsBefore)
{
    // Files written before the new escapes hold "\n@~" for CR LF only.
    EXPECT_EQ(unescapeText(u"a\\n@~b", LineBreaks::Marker), u"a\r\nb");
    // The marker means a line break only where the caller asks for markers, and "\n" without "@~"
    // is ordinary text. Reader and writer therefore have to agree on the mode of a value.
    EXPECT_EQ(unescapeText(u"a\\n@~b", LineBreaks::Plain), u"a\\n@~b");
    EXPECT_EQ(unescapeText(u"a\\nb \"q\"", LineBreaks::Marker), u"a\\nb \"q\"");
    // Quotes not followed by a comma are written as they are.
    EXPECT_EQ(escapeText(u"say \"hi\"", LineBreaks::Marker), u"say \"hi\"");
    EXPECT_EQ(escapeText(u"a\r\nb", LineBreaks::Marker), u"a\\n@~b");
}

TEST(Paths, CloudTestLooksAtTheExtensionOnly)
{
    EXPECT_TRUE(isCloudFormPath(QStringLiteral("/forms/a.cqvf")));
    EXPECT_TRUE(isCloudFormPath(QStringLiteral("/forms/a.CQVF")));
    // A ".c" in a folder name, or in the query of an address, must not make a form a cloud form.
    EXPECT_FALSE(isCloudFormPath(QStringLiteral("/forms/x.cfg/a.qvf")));
    EXPECT_FALSE(isCloudFormPath(QStringLiteral("C:\\x.cfg\\a.qvf")));
    EXPECT_FALSE(isCloudFormPath(QStringLiteral("/forms/noext")));
    EXPECT_FALSE(isCloudFormPath(QStringLiteral("https://h/a.qvf?x=1.c")));
    EXPECT_TRUE(isCloudFormPath(QStringLiteral("https://h/a.cqvf?x=1")));
}

TEST(Paths, CompanionReplacesOnlyTheExtension)
{
    EXPECT_EQ(companionPath(QStringLiteral("/home/u/Forms/Invoice.qvf")), u"/home/u/Forms/Invoice.QVA");
    EXPECT_EQ(companionPath(QStringLiteral("/home/u/Forms/Invoice.QVF")), u"/home/u/Forms/Invoice.QVA");
    // The dot belongs to the folder "a.b". The file itself has no extension, so one is added and
    // nothing is cut off.
    EXPECT_EQ(companionPath(QStringLiteral("/home/u/a.b/Invoice")), u"/home/u/a.b/Invoice.QVA");
}

TEST(Paths, CompanionIsFoundWhateverItsCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // companionPath would give "Form.QVA", which is another name on a file system that
    // distinguishes case. The search has to return the name as it stands on the disk, or an empty
    // string when there is none.
    QFile f(dir.filePath(QStringLiteral("Form.qva")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(findCompanionFile(dir.filePath(QStringLiteral("Form.qvf"))),
              dir.filePath(QStringLiteral("Form.qva")));
    EXPECT_TRUE(findCompanionFile(dir.filePath(QStringLiteral("Other.qvf"))).isEmpty());
}

} // namespace
