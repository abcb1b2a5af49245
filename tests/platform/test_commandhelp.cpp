// The programs' --help text: usage lines, sections, each entry on one line
// with its description in one column.

#include "platform/commandhelp.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandHelp, EntriesKeepOneLineAndOneColumn)
{
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption dpi(QStringLiteral("dpi"), QStringLiteral("Dots per inch."),
                                 QStringLiteral("N"));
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
