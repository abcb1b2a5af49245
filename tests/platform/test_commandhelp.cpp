// The programs' --help text: usage lines, sections, each entry on one line
// with its description in one column.

#include "platform/commandhelp.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandHelp, EntriesKeepOneLineAndOneColumn)
{
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    // The third argument names the option's value; it makes the entry read "--dpi N" and counts
    // towards the width of the left column.
    const QCommandLineOption dpi(QStringLiteral("dpi"), QStringLiteral("Dots per inch."),
                                 QStringLiteral("N"));
    // The longest option entry, "-h, --help", is 10 characters; with an indent of two and a gap of
    // two, descriptions start after 14 characters. The long word in the next section must not push
    // that column out, and an entry without a description ends with no trailing blanks.
    const QString text = platform::CommandHelp(
        {QStringLiteral("tool [OPTIONS] IN"), QStringLiteral("tool --help")},
        QStringLiteral("Does one thing."),
        {{QStringLiteral("Options"), {platform::OptionHelp(help), platform::OptionHelp(dpi)}},
         {QStringLiteral("Words"),
          {{QStringLiteral("a-word-longer-than-the-column-allows-here"), QStringLiteral("Long.")},
           {QStringLiteral("bare"), QString()}}}});
    EXPECT_EQ(text, QStringLiteral("Usage: tool [OPTIONS] IN\n"
                                   "       tool --help\n"
                                   "Does one thing.\n"
                                   "\n"
                                   "Options:\n"
                                   "  -h, --help  Print this help and exit.\n"
                                   "  --dpi N     Dots per inch.\n"
                                   "\n"
                                   "Words:\n"
                                   "  a-word-longer-than-the-column-allows-here  Long.\n"
                                   "  bare\n"));
}

} // namespace

namespace {

// The words of --command: an empty quoted word keeps its place.
TEST(CommandWords, SplitKeepsEmptyQuotedWords)
{
    // Quotes group text but do not end a word, so pre"fix and"post is one word. Inside quotes a
    // doubled quote stands for one literal quote: in """hi""" the first opens, the next two give a
    // quote, and the end mirrors this. Empty text gives no words, while a pair of quotes gives one
    // empty word.
    const struct {
        const char *text;
        QStringList words;
    } rows[] = {
        {"printer Copies \"\" 2", {"printer", "Copies", "", "2"}},
        {"printer DeviceName \"\" Q", {"printer", "DeviceName", "", "Q"}},
        {"  a   b  ", {"a", "b"}},
        {"\"two words\" x", {"two words", "x"}},
        {"pre\"fix and\"post", {"prefix andpost"}},
        {"\"\"", {""}},
        {"\"\" \"\"", {"", ""}},
        {"say \"\"\"hi\"\"\"", {"say", "\"hi\""}},
        {"", {}},
        {"日本語 \"全角　空白\"", {"日本語", "全角　空白"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        QStringList words;
        QString error;
        // A failed assertion leaves the test, so the remaining rows are not tried; the trace above
        // names the row that stopped it.
        ASSERT_TRUE(platform::SplitCommandWords(QString::fromUtf8(row.text), &words, &error))
            << error.toStdString();
        EXPECT_EQ(words, row.words);
    }
}

TEST(CommandWords, AnOpenQuoteOrAnOverlongTextIsRefused)
{
    // Starts with an old word so that the emptiness check below proves a refused text clears the
    // list.
    QStringList words{QStringLiteral("old")};
    QString error;
    EXPECT_FALSE(platform::SplitCommandWords(QStringLiteral("printer \"Copies 2"), &words, &error));
    EXPECT_EQ(error, QStringLiteral("a quote is not closed"));
    EXPECT_TRUE(words.isEmpty());
    // One character over the limit is the shortest text that must be refused. The input follows
    // kMaxCommandText but the expected message spells the number out, so the two have to be kept
    // in step.
    EXPECT_FALSE(platform::SplitCommandWords(QString(platform::kMaxCommandText + 1, u'a'), &words,
                                             &error));
    EXPECT_EQ(error, QStringLiteral("the text is longer than 65536 characters"));
}

} // namespace
