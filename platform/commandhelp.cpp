/*
 * Builds the text a program prints for its help and, separately, splits one string into words by a
 * small quoting rule. An option becomes an entry of what to type and what it does; sections of
 * such entries are then laid out around one shared text column. The splitter hands back its words
 * or its reason through out parameters, and nothing is kept between calls.
 */
#include "platform/commandhelp.h"

#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// Entries longer than this start their text after two blanks, not in the column.
constexpr qsizetype kMaxColumn = 30;

} // namespace

HelpEntry OptionHelp(const QCommandLineOption &option)
{
    QStringList names;
    // A one-character name takes one dash and a longer one two, so the names h and help give "-h,
    // --help".
    for (const QString &name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString words = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        words += u' ' + option.valueName();
    return {words, option.description()};
}

QString CommandHelp(const QStringList &usage, const QString &summary,
                    const std::vector<HelpSection> &sections)
{
    QString text;
    for (qsizetype i = 0; i < usage.size(); ++i)
        text += (i == 0 ? QStringLiteral("Usage: ") : QStringLiteral("       ")) + usage.at(i)
                + u'\n';
    if (!summary.isEmpty())
        text += summary + u'\n';
    qsizetype column = 0;
    for (const HelpSection &section : sections) {
        // Entries over the limit are left out of the measure, so that one long entry does not push
        // every description to the right.
        for (const HelpEntry &entry : section.entries) {
            if (entry.words.size() <= kMaxColumn)
                column = std::max(column, entry.words.size());
        }
    }
    for (const HelpSection &section : sections) {
        text += u'\n' + section.title + QStringLiteral(":\n");
        for (const HelpEntry &entry : section.entries) {
            QString line = QStringLiteral("  ") + entry.words;
            // With a column of 10, words of 6 characters get 6 blanks; words of 40 would give -28,
            // which the lower bound turns into 2.
            if (!entry.text.isEmpty())
                line += QString(std::max<qsizetype>(2, column - entry.words.size() + 2), u' ')
                        + entry.text;
            text += line + u'\n';
        }
    }
    return text;
}

bool SplitCommandWords(const QString &text, QStringList *words, QString *error)
{
    words->clear();
    if (text.size() > kMaxCommandText) {
        *error = QStringLiteral("the text is longer than %1 characters").arg(kMaxCommandText);
        return false;
    }
    QString word;
    bool inWord = false;   // a word has begun, perhaps with nothing in it yet ("")
    bool inQuote = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'"') {
            // A run of quotes: each three are one quote character; one left
            // over opens or closes the quoted part, two left over do both.
            qsizetype run = 0;
            // Two quotes leave inQuote as it was and add nothing; four add one quote character and
            // switch it, so """"a b" gives the single word "a b with its leading quote.
            while (i < text.size() && text.at(i) == u'"') {
                ++run;
                ++i;
            }
            word += QString(run / 3, u'"');
            if (run % 3 == 1)
                inQuote = !inQuote;
            inWord = true;
            continue;
        }
        ++i;
        if (!inQuote && c.isSpace()) {
            if (inWord)
                words->append(word);
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    if (inQuote) {
        *error = QStringLiteral("a quote is not closed");
        // The words found before the open quote are dropped, so a failed call leaves an empty
        // list.
        words->clear();
        return false;
    }
    // The last word has no blank after it to end it in the loop.
    if (inWord)
        words->append(word);
    return true;
}

} // namespace platform
