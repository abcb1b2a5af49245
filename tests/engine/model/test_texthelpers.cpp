/*
 * Checks a set of text, path, date and row-sorting helpers by comparing their results with fixed
 * expected values. Simple helpers are called directly, while those with many input forms run
 * through tables of structs, one row per input, with the failing text streamed into the message.
 * Several helpers edit their QString argument in place, so those tests build a fresh string before
 * the call and inspect it afterwards. The tests share no variables, but the last one changes a
 * process-wide environment variable and restores it at the end.
 */
#include "engine/base/texthelpers.h"

#include "platform/version.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// Reads up to the terminating zero, so a literal with an embedded NUL would be cut there.
QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}
} // namespace

TEST(TextHelpers, TrimAndSkipBlanks)
{
    // The return value is the length that remains, not the number of characters removed: four
    // blanks go and 2 is returned. The ideographic space U+3000 and line ends count as blanks.
    QString t = u(u"ab \u3000\r\n");
    EXPECT_EQ(TrimTrailingBlanks(t), 2);
    EXPECT_EQ(t, QStringLiteral("ab"));
    QString empty;
    EXPECT_EQ(TrimTrailingBlanks(empty), 0);
    QString inner = u(u"a b\u3000");
    EXPECT_EQ(TrimTrailingBlanks(inner), 3);

    // Starting at -1 shows that the helper writes the count itself. Here three blanks are skipped,
    // the trailing one stays, and an empty text later sets the count back to 0 rather than leaving
    // 3.
    int skipped = -1;
    EXPECT_EQ(SkipLeadingBlanks(u(u" \u3000 x y "), &skipped), QStringLiteral("x y "));
    EXPECT_EQ(skipped, 3);
    EXPECT_EQ(SkipLeadingBlanks(QString(), &skipped), QString());
    EXPECT_EQ(skipped, 0);
}

TEST(TextHelpers, SmallTests)
{
    EXPECT_FALSE(IsNonEmptyText(QString()));
    EXPECT_TRUE(IsNonEmptyText(QStringLiteral("a")));
    EXPECT_EQ(TextLength(u(u"漢字a")), 3);

    // The second argument limits how many leading characters are examined. The x sits at index 3,
    // so a limit of 3 sees blanks alone and 4 reaches it.
    EXPECT_FALSE(HasNonBlank(u(u" \u3000 x"), 3));
    EXPECT_TRUE(HasNonBlank(u(u" \u3000 x"), 4));
    EXPECT_FALSE(HasNonBlank(QStringLiteral("x"), 0));

    EXPECT_TRUE(EndsWithText(QStringLiteral("total.csv"), QStringLiteral(".csv")));
    // An empty suffix gives false, unlike QString::endsWith, so the two are not interchangeable.
    EXPECT_FALSE(EndsWithText(QStringLiteral("total.csv"), QString()));
    EXPECT_FALSE(EndsWithText(QStringLiteral("sv"), QStringLiteral(".csv")));
    EXPECT_FALSE(EndsWithText(QStringLiteral("total.CSV"), QStringLiteral(".csv")));

    // The result is the difference of the first unequal characters within the limit, here -1. With
    // limit 2 the differing third character is not reached. Past its end a text counts as zero,
    // which gives 0 - 'c' for "ab" against "abc".
    EXPECT_EQ(CompareChars(QStringLiteral("abc"), QStringLiteral("abd"), 3), 'c' - 'd');
    EXPECT_EQ(CompareChars(QStringLiteral("abc"), QStringLiteral("abd"), 2), 0);
    EXPECT_EQ(CompareChars(QStringLiteral("ab"), QStringLiteral("abc"), 5), -'c');
    EXPECT_EQ(CompareChars(QStringLiteral("ab"), QStringLiteral("ab"), 5), 0);

    // Three results: -1 without a parenthesis, 1 for a parenthesis with no colon after it, and 0
    // when a colon follows inside. In "a:b(2)" the colon comes before the parenthesis and does not
    // count.
    EXPECT_EQ(CheckParenWithoutColon(QStringLiteral("G1")), -1);
    EXPECT_EQ(CheckParenWithoutColon(QStringLiteral("G1(2)")), 1);
    EXPECT_EQ(CheckParenWithoutColon(QStringLiteral("G1(2:3)")), 0);
    EXPECT_EQ(CheckParenWithoutColon(QStringLiteral("a:b(2)")), 1);

    EXPECT_TRUE(IsAsciiText(QStringLiteral("abc~")));
    EXPECT_FALSE(IsAsciiText(u(u"abｶ")));

    QString controls = u(u"a\tb\r\nc\u0007漢\u3000");
    RemoveControlChars(controls);
    EXPECT_EQ(controls, u(u"abc漢\u3000"));

    // Full-width letters are raised too, but ß stays a single character. QString::toUpper would
    // turn it into "SS" and change the length.
    QString upper = u(u"abcｘ1ß");
    ToUpperText(upper);
    EXPECT_EQ(upper, u(u"ABCＸ1ß"));

    EXPECT_EQ(FillBlanks(3), QStringLiteral("   "));
    EXPECT_EQ(FillBlanks(0), QString());
}

struct NumericCase {
    const char *text;
    bool numeric;
    bool startsWithNumber;
    bool numericLead;
};

TEST(TextHelpers, NumberTextTests)
{
    // The numeric column pins the combinations. Commas pass in "1,234.5" and a percent sign in
    // "12.5%", but "1,000%" and "-5%" fail because the percent sign goes with neither a comma nor
    // a minus. The percent sign must come last and the minus first. Leading blanks are accepted, a
    // blank after the digits is not, and empty or all-blank text counts as numeric.
    const NumericCase cases[] = {
        {"", true, false, true},
        {"1,234.5", true, false, false},
        {"1.2.3", false, false, false},
        {"-1", true, true, true},
        {"50%", true, true, true},
        {"-5%", false, true, true},
        {"1,000%", false, true, true},
        {"12.5%", true, true, true},
        {"5%0", false, true, true},
        {" 12", true, true, true},
        {"12 ", false, true, true},
        {"\\1,000", true, false, true},
        {"1-2", false, true, true},
        {"abc", false, false, false},
        {".5", true, false, true},
        {",5", true, false, true},
        {"   ", true, false, false},
    };
    for (const NumericCase &c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(IsNumericText(t), c.numeric) << "IsNumericText '" << c.text << "'";
        // The expected value is taken from the first character, while StartsWithNumber looks past
        // leading blanks. Texts that begin with a blank are therefore left out here and checked
        // one by one below.
        if (!t.isEmpty() && c.text[0] != ' ') {
            const bool start = !t.isEmpty() && (t[0] == u'-' || t[0].isDigit());
            EXPECT_EQ(StartsWithNumber(t), start) << c.text;
        }
    }
    // Just the first non-blank character decides, so a minus is enough even when no digit follows.
    EXPECT_TRUE(StartsWithNumber(QStringLiteral("  -x")));
    EXPECT_TRUE(StartsWithNumber(QStringLiteral(" 5")));
    EXPECT_FALSE(StartsWithNumber(QStringLiteral("  ")));
    EXPECT_FALSE(StartsWithNumber(QStringLiteral(".5")));
    // Empty text is accepted as a numeric lead but all-blank text is not, so trimming before the
    // call can change the answer.
    EXPECT_TRUE(IsNumericLead(QString()));
    EXPECT_TRUE(IsNumericLead(QStringLiteral("  .5")));
    EXPECT_TRUE(IsNumericLead(QStringLiteral("\\100")));
    EXPECT_FALSE(IsNumericLead(QStringLiteral("   ")));
    EXPECT_FALSE(IsNumericLead(QStringLiteral("x1")));
}

TEST(TextHelpers, DisplayWidthCopies)
{
    // Full-width characters take two columns and half-width katakana one: 1 + 2 + 1 = 4.
    EXPECT_EQ(GetDisplayWidth(u(u"aアb")), 4);
    EXPECT_EQ(GetDisplayWidth(u(u"ｱｲｳ")), 3);

    int end = -1;
    // With mode 1 the size counts columns. After a one column is left, ア needs two, so a blank
    // fills the gap and end is 1, the index of the first character not copied. Callers can
    // continue from there without losing ア.
    EXPECT_EQ(CopyByDisplayWidth(u(u"aアb"), 2, 1, &end), QStringLiteral("a "));
    EXPECT_EQ(end, 1);
    EXPECT_EQ(CopyByDisplayWidth(u(u"aアb"), 3, 1, &end), u(u"aア"));
    EXPECT_EQ(end, 2);
    EXPECT_EQ(CopyByDisplayWidth(u(u"ab"), 5, 1), QStringLiteral("ab   "));
    // Mode 0 counts characters instead of columns: two characters are copied although they fill
    // three columns, and short text is not padded. Mode 2 yields empty text and end 0.
    EXPECT_EQ(CopyByDisplayWidth(u(u"aアbc"), 2, 0, &end), u(u"aア"));
    EXPECT_EQ(end, 2);
    EXPECT_EQ(CopyByDisplayWidth(u(u"ab"), 9, 0), QStringLiteral("ab"));
    EXPECT_EQ(CopyByDisplayWidth(u(u"ab"), 9, 2, &end), QString());
    EXPECT_EQ(end, 0);
    EXPECT_EQ(CopyByDisplayWidthAlias(u(u"aアb"), 2, 1), QStringLiteral("a "));

    // Text is aligned to the right. Mode 0 drops trailing blanks before padding on the left, while
    // mode 10 keeps them, so "12  " in five places gains a single leading blank.
    EXPECT_EQ(CopyTrailingByDisplayWidth(QStringLiteral("12"), 5, 0), QStringLiteral("   12"));
    EXPECT_EQ(CopyTrailingByDisplayWidth(QStringLiteral("12  "), 5, 0), QStringLiteral("   12"));
    EXPECT_EQ(CopyTrailingByDisplayWidth(QStringLiteral("12  "), 5, 10), QStringLiteral(" 12  "));
    EXPECT_EQ(CopyTrailingByDisplayWidth(u(u"aアイ"), 6, 1), u(u" aアイ"));
    EXPECT_EQ(CopyTrailingByDisplayWidth(u(u"aアイ"), 4, 1), u(u"アイ"));
    // Mode 1 fills columns from the right: イ takes two of the three, ア no longer fits, and the odd
    // column becomes a leading blank.
    EXPECT_EQ(CopyTrailingByDisplayWidth(u(u"aアイ"), 3, 1), u(u" イ"));
    EXPECT_EQ(CopyTrailingByDisplayWidth(u(u"aアイ"), 2, 0), u(u"アイ"));
    EXPECT_EQ(CopyTrailingByDisplayWidth(QStringLiteral("12"), 0, 0), QString());

    // Trailing blanks and line ends are dropped first, then the text is padded on the left to six
    // columns. Text that is too wide loses its left part, so "1234567" in five columns keeps
    // "34567".
    EXPECT_EQ(CutByDisplayWidth(QStringLiteral("1234 \r\n"), 6, false), QStringLiteral("  1234"));
    EXPECT_EQ(CutByDisplayWidth(QStringLiteral("1234567"), 5, false), QStringLiteral("34567"));
    EXPECT_EQ(CutByDisplayWidth(u(u"漢字"), 3, false), u(u" 字"));
    EXPECT_EQ(CutByDisplayWidth(QStringLiteral("12"), 0, false), QString());
    EXPECT_EQ(CutByDisplayWidth(QStringLiteral("12"), 0, true), QString());
    // No fixed buffer: long texts are cut like short ones.
    EXPECT_EQ(CutByDisplayWidth(QString(1500, u'x') + QStringLiteral("yz"), 2, false),
              QStringLiteral("yz"));

    // The columns are a 0, b 1, ア 2-3, い 4-5, c 6. Three columns from column 1 hold b and ア. A
    // width of -1 runs to the end, and a wide character that does not fit at the end is dropped
    // without padding.
    EXPECT_EQ(MidByDisplayWidth(u(u"abアいc"), 1, 3, 1), u(u"bア"));
    EXPECT_EQ(MidByDisplayWidth(u(u"abアいc"), 3, -1, 1), u(u"いc"));  // ア straddles 3
    EXPECT_EQ(MidByDisplayWidth(u(u"abアいc"), 2, 3, 1), u(u"ア"));
    EXPECT_EQ(MidByDisplayWidth(u(u"abc"), 4, 2, 1), QString());
    // Mode 0 takes start and length as character positions, so index 2 and length 2 give アい.
    EXPECT_EQ(MidByDisplayWidth(u(u"abアいc"), 2, 2, 0), u(u"アい"));
    EXPECT_EQ(MidByDisplayWidth(u(u"abc"), 1, -1, 0), QStringLiteral("bc"));
}

TEST(TextHelpers, InsertAtColumn)
{
    QString t = QStringLiteral("abcd");
    InsertAtColumn(t, u'|', 0);
    EXPECT_EQ(t, QStringLiteral("|abcd"));
    t = QStringLiteral("abcd");
    InsertAtColumn(t, u'|', 2);
    EXPECT_EQ(t, QStringLiteral("ab|cd"));
    t = u(u"aアb");
    InsertAtColumn(t, u'|', 2);  // ア spans columns 1-2: insert before it
    EXPECT_EQ(t, u(u"a|アb"));
    // A column past the end leaves the text unchanged, while a column equal to the width appends:
    // "ab" is two columns wide, so 3 does nothing and 2 adds the mark.
    t = QStringLiteral("ab");
    InsertAtColumn(t, u'|', 3);
    EXPECT_EQ(t, QStringLiteral("ab"));
    InsertAtColumn(t, u'|', 2);
    EXPECT_EQ(t, QStringLiteral("ab|"));
}

struct WidthConversion {
    const char16_t *half;
    const char16_t *full;
};

TEST(TextHelpers, FullAndHalfWidthRoundTripVoicedKana)
{
    // Each pair is checked in both directions. A half-width kana and its sound mark are two
    // characters that merge into one full-width kana, so text length changes. Despite its name,
    // ToHalfWidthKana also converts letters, digits, the hyphen and the ideographic space.
    const WidthConversion cases[] = {
        {u"ｹﾞｰﾑ", u"ゲーム"},
        {u"ｶﾞｷﾞｸﾞｹﾞｺﾞ", u"ガギグゲゴ"},
        {u"ｻﾞｼﾞｽﾞｾﾞｿﾞ", u"ザジズゼゾ"},
        {u"ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", u"ダヂヅデド"},
        {u"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ", u"バビブベボ"},
        {u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", u"パピプペポ"},
        {u"ﾃﾞｰﾀ 123", u"データ　１２３"},
        {u"ABC-xyz", u"ＡＢＣ－ｘｙｚ"},
        {u"ｺﾝﾋﾟｭｰﾀ", u"コンピュータ"},
    };
    for (const WidthConversion &c : cases) {
        EXPECT_EQ(ToFullWidth(u(c.half)), u(c.full)) << u(c.half).toStdString();
        QString t = u(c.full);
        ToHalfWidthKana(t);
        EXPECT_EQ(t, u(c.half)) << u(c.full).toStdString();
    }
    // Hiragana becomes half-width katakana; kanji stays.
    QString t = u(u"がっこう漢");
    ToHalfWidthKana(t);
    EXPECT_EQ(t, u(u"ｶﾞｯｺｳ漢"));
    // A sound mark after a kana without a voiced form stays a separate mark.
    EXPECT_EQ(ToFullWidth(u(u"ｱﾞ")), u(u"ア゛"));
}

// The second argument is the index of the opening quote and the third the index where the content
// starts. The result is the index of the closing quote, or -1 if the field is not closed. The
// expected values follow from parity: an odd run of quotes before the separator, not counting the
// opening one, closes the field. In """",x that run is three, so index 3 closes it.
TEST(TextHelpers, FindOutsideQuotesHonoursDoubledQuotes)
{
    const QString pattern = QStringLiteral("\",");
    // "a""b",x : the doubled quote inside is not the end.
    const QString field = QStringLiteral("\"a\"\"b\",x");
    EXPECT_EQ(FindOutsideQuotes(field, 0, 1, pattern), 5);
    // "a"",b",x : the quote-comma after a doubled quote is inside the field.
    const QString comma = QStringLiteral("\"a\"\",b\",x");
    EXPECT_EQ(FindOutsideQuotes(comma, 0, 1, pattern), 6);
    // """",x : one escaped quote; the run reaches the opening quote.
    const QString onlyQuote = QStringLiteral("\"\"\"\",x");
    EXPECT_EQ(FindOutsideQuotes(onlyQuote, 0, 1, pattern), 3);
    // "",x : an empty field closes at once.
    EXPECT_EQ(FindOutsideQuotes(QStringLiteral("\"\",x"), 0, 1, pattern), 1);
    // A field later in the line.
    const QString line = QStringLiteral("1,\"x\"\"y\",2");
    EXPECT_EQ(FindOutsideQuotes(line, 2, 3, pattern), 7);
    EXPECT_EQ(FindOutsideQuotes(QStringLiteral("\"abc"), 0, 1, pattern), -1);
    EXPECT_EQ(FindOutsideQuotes(QStringLiteral("\"a\"\tb"), 0, 1, QStringLiteral("\"\t")), 2);
}

TEST(TextHelpers, SqlKeywordSearchSkipsQuotesAndGroups)
{
    // The index is that of the blank that starts the keyword, which is why the result is 15 and
    // not 16. The quoted where later in the text is not considered.
    const QString quoted = QStringLiteral("select * from t where a = ' where ' and b = 1");
    EXPECT_EQ(FindSqlKeyword(quoted, QStringLiteral(" where ")), 15);
    const QString onlyQuoted = QStringLiteral("select 'x where y' from t");
    EXPECT_EQ(FindSqlKeyword(onlyQuoted, QStringLiteral(" where ")), -1);
    const QString sub = QStringLiteral("select * from (select a from b where c = 1) t");
    EXPECT_EQ(FindSqlKeyword(sub, QStringLiteral(" where ")), -1);
    // The quoted ')' must not end the group. If it did, the real closing parenthesis would
    // unbalance the count before the outer where is reached.
    const QString subThenWhere =
        QStringLiteral("select * from (select a from b where c = ')') t where d = 2");
    EXPECT_EQ(FindSqlKeyword(subThenWhere, QStringLiteral(" where ")),
              subThenWhere.lastIndexOf(QStringLiteral(" where ")));
    const QString upper = QStringLiteral("SELECT * FROM T WHERE A = 1 ORDER BY A");
    EXPECT_EQ(FindSqlKeyword(upper, QStringLiteral(" where ")), 15);
    EXPECT_EQ(FindSqlKeyword(QStringLiteral("Select * From t Where a=1"),
                             QStringLiteral(" where ")), 15);
    EXPECT_EQ(FindOrderOrGroupBy(upper), upper.indexOf(QStringLiteral("ORDER BY ")));
    // When both clauses occur, the earlier one wins. The index points at the word itself, whereas
    // a where result includes the blank before it, as the 15 for the upper-case text below shows.
    const QString both = QStringLiteral("select a from t group by a order by a");
    EXPECT_EQ(FindOrderOrGroupBy(both), both.indexOf(QStringLiteral("group by ")));
    EXPECT_EQ(FindSqlClauseStart(both), both.indexOf(QStringLiteral("group by ")));
    EXPECT_EQ(FindSqlClauseStart(QStringLiteral("select a from t")), -1);
    EXPECT_EQ(FindSqlClauseStart(upper), 15);
}

TEST(TextHelpers, UrlQueryEncoding)
{
    // A single character is encoded even when it is ASCII, and a lone surrogate becomes the UTF-8
    // bytes of U+FFFD. PercentEncodeText, by contrast, leaves ASCII such as the blank and & as it
    // is.
    EXPECT_EQ(PercentEncodeChar(U'あ'), QStringLiteral("%E3%81%82"));
    EXPECT_EQ(PercentEncodeChar(U'A'), QStringLiteral("%41"));
    EXPECT_EQ(PercentEncodeChar(0xD800), QStringLiteral("%EF%BF%BD"));
    EXPECT_EQ(PercentEncodeText(QStringLiteral("a b&c")), QStringLiteral("a b&c"));

    const QString url = u(u"https://example.jp/get.php?name=山田&x=1");
    EXPECT_EQ(EncodeUrlQueryValue(url),
              QStringLiteral("https://example.jp/get.php?name=%E5%B1%B1%E7%94%B0&x=1"));
    // Half-width katakana is not ASCII: encoded too.
    EXPECT_EQ(EncodeUrlQueryValue(u(u"http://h/p?k=ｱ")), QStringLiteral("http://h/p?k=%EF%BD%B1"));
    // Encoding needs a '?' followed later by a '='. Without either the URL comes back unchanged,
    // and a '=' in the path, as in a=b, does not start a value.
    EXPECT_EQ(EncodeUrlQueryValue(u(u"http://h/山田.csv")), u(u"http://h/山田.csv"));
    EXPECT_EQ(EncodeUrlQueryValue(u(u"http://h/p?山田")), u(u"http://h/p?山田"));
    EXPECT_EQ(EncodeUrlQueryValue(u(u"http://h/a=b?k=漢")), QStringLiteral("http://h/a=b?k=%E6%BC%A2"));
    // This character is a surrogate pair in a QString. The two halves must be joined before
    // encoding to give one four-byte sequence.
    EXPECT_EQ(EncodeUrlQueryValue(QString::fromUcs4(U"http://h/?k=\U00020B9F")),
              QStringLiteral("http://h/?k=%F0%A0%AE%9F"));
}

struct PathCase {
    const char *path;
    int invalid;
};

TEST(TextHelpers, InvalidPathText)
{
    // The rules depend on how the path starts. Drive and share paths refuse '/', while URLs and
    // paths starting with '/' accept it. A '?' is allowed in a URL but not in a file path, and the
    // scheme is matched without regard to case. A bare drive or a relative path is invalid.
    const PathCase cases[] = {
        {"C:", 1},
        {"C:\\forms\\a.qvf", 0},
        {"C:\\forms/a.qvf", 1},
        {"C:\\forms\\a?.qvf", 1},
        {"C:\\a:b", 1},
        {"C:\\a*b", 1},
        {"\\\\server\\share\\a.png", 0},
        {"\\\\server\\share\\a|b.png", 1},
        {"http://h/a.png?x=1", 0},
        {"HTTPS://h/a.png", 0},
        {"http://h\\a.png", 1},
        {"http://h/<a>.png", 1},
        {"/home/user/a.png", 0},
        {"/home/user/a?.png", 1},
        {"forms\\a.png", 1},
        {"abc", 1},
    };
    for (const PathCase &c : cases)
        EXPECT_EQ(IsInvalidPathText(QString::fromUtf8(c.path)), c.invalid) << c.path;
}

TEST(TextHelpers, ExchangeSorts)
{
    // Each companion value moves with its key: 50 belongs to 5 and ends up in fourth place beside
    // it.
    std::vector<int> keys{5, 3, 9, 1, 3};
    std::vector<int> comp{50, 30, 90, 10, 31};
    SortWithCompanion(keys, comp);
    EXPECT_EQ(keys, (std::vector<int>{1, 3, 3, 5, 9}));
    EXPECT_EQ(comp, (std::vector<int>{10, 30, 31, 50, 90}));

    // The order is by character code, not by locale: B (0x42) comes before a (0x61), and
    // half-width ｱ (U+FF71) after あ (U+3042).
    QStringList texts{u(u"b"), u(u"あ"), u(u"B"), u(u"a"), u(u"ｱ")};
    SortTexts(std::span<QString>(texts.data(), size_t(texts.size())));
    EXPECT_EQ(texts, (QStringList{u(u"B"), u(u"a"), u(u"b"), u(u"あ"), u(u"ｱ")}));
}

namespace {
DataRow row(const QString &line, const QStringList &keys)
{
    return DataRow(line, keys);
}

// Keeps just the row texts, so the sort tests compare order without repeating the keys.
QStringList lines(const QList<DataRow> &rows)
{
    QStringList out;
    for (const DataRow &r : rows)
        out << r.first;
    return out;
}
} // namespace

TEST(TextHelpers, RowSortByKeys)
{
    const QList<DataRow> base{row("r10", {"10", "1"}), row("r9", {"9", "2"}),
                              row("r10b", {"10", "3"})};
    // Kind 1 compares a key as a number and kind 0 as text, so 9 sorts before 10 in one case and
    // after it in the other. A 1 in the direction array reverses that key alone: under down, r10
    // still precedes r10b because their second keys, 1 and 3, stay ascending.
    const int numeric[] = {1, 1};
    const int text[] = {0, 1};
    const int up[] = {0, 0};
    const int down[] = {1, 0};

    QList<DataRow> rows = base;
    SortRowsByKeys(numeric, up, rows);
    EXPECT_EQ(lines(rows), (QStringList{"r9", "r10", "r10b"}));

    rows = base;
    SortRowsByKeys(text, up, rows);
    EXPECT_EQ(lines(rows), (QStringList{"r10", "r10b", "r9"}));

    rows = base;
    SortRowsByKeys(numeric, down, rows);
    EXPECT_EQ(lines(rows), (QStringList{"r10", "r10b", "r9"}));

    EXPECT_EQ(CompareRowsByKeys(numeric, up, base[0], base[1]), 1);
    EXPECT_EQ(CompareRowsByKeys(numeric, down, base[0], base[1]), -1);
    // A kind that is neither 0 nor 1 leaves its key out, so rows with different keys compare as
    // equal.
    const int skipped[] = {7};
    EXPECT_EQ(CompareRowsByKeys(skipped, up, base[0], base[1]), 0);

    QList<DataRow> one{row("x", {"1"})};
    SortRowsByKeys(numeric, up, one);
    EXPECT_EQ(one.size(), 1);
}

TEST(TextHelpers, RowSortMatchesAStableSortOnManyRows)
{
    // A numeric key with many repeats, then the running number: the result
    // must equal a stable sort by the key.
    QList<DataRow> rows;
    // The fixed seed repeats the same data in each run. Keys range from -25 to 24, so 5000 rows
    // give many ties.
    QRandomGenerator rng(42);
    for (int i = 0; i < 5000; ++i) {
        const QString key = QString::number(int(rng.bounded(50)) - 25);
        rows.append(row(QString::number(i), {key, QString::number(i)}));
    }
    QList<DataRow> expected = rows;
    // Rows were appended in running-number order, so a stable sort by the first key leaves ties in
    // ascending number. The second key asks SortRowsByKeys for the same order, which makes the
    // result unique even if its algorithm is not stable.
    std::stable_sort(expected.begin(), expected.end(), [](const DataRow &a, const DataRow &b) {
        return a.second[0].toInt() < b.second[0].toInt();
    });
    const int kinds[] = {1, 1};
    const int desc[] = {0, 0};
    SortRowsByKeys(kinds, desc, rows);
    EXPECT_EQ(lines(rows), lines(expected));

    // Already sorted and reversed input do not exhaust the range stack.
    SortRowsByKeys(kinds, desc, rows);
    EXPECT_EQ(lines(rows), lines(expected));
    std::reverse(rows.begin(), rows.end());
    SortRowsByKeys(kinds, desc, rows);
    EXPECT_EQ(lines(rows), lines(expected));
}

TEST(TextHelpers, SwapArrayItemsChecksIndexes)
{
    QList<int> a{1, 2, 3};
    SwapArrayItems(a, 0, 2);
    EXPECT_EQ(a, (QList<int>{3, 2, 1}));
    // Valid indexes run from 0 to size - 1, so 3 is already out of range for three items.
    EXPECT_THROW(SwapArrayItems(a, 0, 3), std::invalid_argument);
    EXPECT_THROW(SwapArrayItems(a, -1, 0), std::invalid_argument);
}

struct DateCase {
    const char16_t *text;
    int year;
    int month;
    int day;
    int form;
};

TEST(TextHelpers, ParseDateTextForms)
{
    // The units digit of form reflects the year's digits: 3 for four, 2 for two, 1 for one. The
    // tens digit is 0 for plain digits, 1 for slashes and 2 for 年月日. Two-digit years from 81
    // belong to the 1900s and 80 to the 2000s. A day up to 31 that the month lacks rolls over, so
    // 30 February 2024 becomes 1 March.
    const DateCase cases[] = {
        {u"20240131", 2024, 1, 31, 3},
        {u"240131", 2024, 1, 31, 2},
        {u"40131", 2004, 1, 31, 1},
        {u"810101", 1981, 1, 1, 2},
        {u"800101", 2080, 1, 1, 2},
        {u"24/1/31", 2024, 1, 31, 12},
        {u"99/1/1", 1999, 1, 1, 12},
        {u"2024/01/31", 2024, 1, 31, 13},
        {u"2024年2月30日", 2024, 3, 1, 23},
        {u"24年12月1日", 2024, 12, 1, 22},
        {u"1900/1/1", 1900, 1, 1, 13},
        // Before 1970 and after 3000: the whole Gregorian range.
        {u"1950/6/15", 1950, 6, 15, 13},
        {u"3500/6/15", 3500, 6, 15, 13},
        {u"19690720", 1969, 7, 20, 3},
    };
    for (const DateCase &c : cases) {
        const ParsedDate d = ParseDateText(u(c.text));
        EXPECT_EQ(d.date, QDate(c.year, c.month, c.day)) << u(c.text).toStdString();
        EXPECT_EQ(d.form, c.form) << u(c.text).toStdString();
    }
}

TEST(TextHelpers, ParseDateTextNullAndErrors)
{
    // Text in no known shape gives a null date and form 0 without throwing, so callers must test
    // the date for null.
    for (const char16_t *t : {u"", u"1234567", u"2024-01-31", u"abc"}) {
        const ParsedDate d = ParseDateText(u(t));
        EXPECT_TRUE(d.date.isNull()) << u(t).toStdString();
        EXPECT_EQ(d.form, 0);
    }
    EXPECT_TRUE(ParseDateText(QString(101, u'1')).date.isNull());
    // Once the shape is recognised, a missing part, a year before 1900, a month outside 1-12 or a
    // day outside 1-31 throws instead of giving a null date.
    for (const char16_t *t : {u"2024年2月", u"2024/2", u"1899/12/31", u"2024/13/1", u"2024/0/1",
                              u"2024/1/32", u"2024/1/0", u"20241301", u"年1月1日"}) {
        EXPECT_THROW(ParseDateText(u(t)), std::invalid_argument) << u(t).toStdString();
    }
}

TEST(TextHelpers, ProductVersionAndRecycleBin)
{
    EXPECT_FALSE(GetProductVersionText().isEmpty());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(DeleteToRecycleBin(dir.filePath("missing.qvf")), 1);

    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // Sends the trash to the temporary directory, so the test leaves the user's own trash alone
    // and can look for the file at a known place.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    QDir().mkpath(dir.filePath("data"));
    const QString file = dir.filePath("form.qvf");
    {
        // The inner block closes the file before it is deleted, so its content is written and no
        // handle stays open.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    EXPECT_EQ(DeleteToRecycleBin(file), 0);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(dir.filePath("data/Trash/files/form.qvf")));
    // A null value means the variable was not set, which differs from set but empty. Removing it
    // in that case restores the environment for tests that run later in the same process.
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}
