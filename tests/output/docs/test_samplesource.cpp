/*
 * Checks the helpers around sample generation: escaping tag texts for a language, deriving the
 * output and settings paths from a form's path, reading the settings and choosing the method. The
 * path and method checks need neither a form nor a file. The settings are first parsed from bytes
 * in memory, then read through files in a temporary folder.
 */
#include "output/docs/samplesource.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace samplesource;

TEST(SampleSource, EscapesFormTextsPerLanguage)
{
    // A tag that would close the literal and run code of its own.
    const QString tag = QStringLiteral("a\"); system(\"x\\$y\r\n");
    struct Row {
        int language;
        const char *expected;
    };
    // The C-like languages put a backslash before quotes and backslashes and write the line end as
    // \r\n; PHP also escapes the dollar sign. VB.NET and ASP double the quotes, keep the backslash
    // and drop the line end.
    for (const Row row : {Row{VC, "a\\\"); system(\\\"x\\\\$y\\r\\n"},
                          Row{Java, "a\\\"); system(\\\"x\\\\$y\\r\\n"},
                          Row{CSharp, "a\\\"); system(\\\"x\\\\$y\\r\\n"},
                          Row{Php, "a\\\"); system(\\\"x\\\\\\$y\\r\\n"},
                          Row{VBNet, "a\"\"); system(\"\"x\\$y"},
                          Row{Asp, "a\"\"); system(\"\"x\\$y"}})
        EXPECT_EQ(escapeLiteral(tag, row.language), QString::fromUtf8(row.expected)) << row.language;
}

// "bill.v2.qvf" and "bill.qvf" are two forms: only the final extension goes.
TEST(SampleSource, PathsDropOnlyTheFinalExtension)
{
    EXPECT_EQ(outputPath(QStringLiteral("/f/forms/bill.v2.qvf"), Php),
              QStringLiteral("/f/forms/SourceOut/bill.v2.php"));
    EXPECT_EQ(outputPath(QStringLiteral("/f/bill.qvf"), VC), QStringLiteral("/f/SourceOut/bill.cpp"));
    EXPECT_EQ(infPath(QStringLiteral("/f/bill.v2.qvf")), QStringLiteral("/f/TestData/bill.v2.inf"));
    EXPECT_EQ(infPath(QStringLiteral("/f/bill.qvf")), QStringLiteral("/f/TestData/bill.inf"));
}

TEST(SampleSource, InfTakesTheLastLineStartingWithZero)
{
    // The third line wins over the first. Its fields keep their position, the leading 0 being
    // index 0, so index 1 holds 4 and index 12 holds 15.
    const QByteArray text = "0,1,2,3\r\n1,9,9\r\n0,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21\r\n"
                            "2,8\r\n";
    const InfValues values = parseInfValues(text);
    EXPECT_EQ(values[1], 4);
    EXPECT_EQ(values[12], 15);
    EXPECT_EQ(values[19], 0);  // the line holds nineteen fields
    EXPECT_EQ(parseInfValues("5,1,2\r\n"), InfValues{});

    QTemporaryDir dir;
    InfValues read{};
    // A leftover value, to show that a missing file succeeds and resets the settings to zeros.
    read[0] = 7;
    EXPECT_TRUE(readInfValues(dir.filePath(QStringLiteral("none.inf")), read));
    EXPECT_EQ(read, InfValues{});
    QFile big(dir.filePath(QStringLiteral("big.inf")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte above the limit, which is refused with an error text.
    big.write(QByteArray(kMaxInfBytes + 1, '0'));
    big.close();
    QString error;
    EXPECT_FALSE(readInfValues(big.fileName(), read, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SampleSource, MethodsAllowedByLanguageAndForm)
{
    const FormOffers none;
    const FormOffers all{true, true};
    const FormOffers connectionOnly{false, false};
    EXPECT_FALSE(methodAllowed(VC, TagList, all));
    EXPECT_TRUE(methodAllowed(Java, TagList, none));
    EXPECT_FALSE(methodAllowed(Java, Distributor, none));
    EXPECT_TRUE(methodAllowed(Php, Distributor, all));
    EXPECT_TRUE(methodAllowed(VBNet, Ado, all));
    EXPECT_FALSE(methodAllowed(VBNet, Ado, connectionOnly));
    EXPECT_FALSE(methodAllowed(Asp, Ado, all));

    QString notice;
    // A method the language lacks falls back to Individual and explains why in the notice.
    EXPECT_EQ(generationMethod(VC, TagList, &notice), Individual);
    EXPECT_TRUE(notice.startsWith(QStringLiteral("VCのソースコードでは")));
    EXPECT_EQ(generationMethod(VBNet, TagList, &notice), Individual);
    EXPECT_TRUE(notice.startsWith(QStringLiteral("VBのソースコードでは")));
    EXPECT_EQ(generationMethod(Java, TagList), TagList);
}
