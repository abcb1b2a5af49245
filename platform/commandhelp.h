#pragma once
// The --help text of our programs: a usage line, a summary and sections of
// one-line entries (what to type, what it does), in English like every other
// line a program writes to a terminal. QCommandLineParser's own help takes
// its headings from the translations the programs install (Japanese), which
// mixed two languages in one text.

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

struct HelpEntry {
    QString words;  // "--dpi N", "render IN OUT"
    QString text;   // one line
};

struct HelpSection {
    QString title;  // "Options", "Commands" ...
    std::vector<HelpEntry> entries;
};

// "-h, --help" or "--dpi N" with the option's own description.
HelpEntry OptionHelp(const QCommandLineOption &option);

// The whole text: "Usage: " and each usage line, the summary, then each
// section with its entries' descriptions in one column.
QString CommandHelp(const QStringList &usage, const QString &summary,
                    const std::vector<HelpSection> &sections);

// The words of an option's text, split at blanks outside double quotes. A
// quoted part joins the word it touches; "" alone is an empty word (kept, so
// that the words after it keep their places); three quotes in a row stand
// for one quote character. False, with a one-line reason, when a quote is
// left open or the text is longer than kMaxCommandText.
inline constexpr qsizetype kMaxCommandText = 65536;
bool SplitCommandWords(const QString &text, QStringList *words, QString *error);

} // namespace platform
