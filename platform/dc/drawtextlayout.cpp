/*
 * Breaks a text into lines and gives each line a position in a box. layoutDrawText first resolves
 * prefixes and tabs, then splits at line ends or wraps by width, and lastly measures and aligns
 * the finished lines. The caller's measure function serves both wrapping and alignment, so it must
 * use the same unit as the box and lineHeight.
 */
#include "platform/dc/drawtextlayout.h"

#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// Lines may break after a blank, and between two characters when either is
// East Asian (text without blanks between words).
bool canBreakBetween(QChar before, QChar after)
{
    if (before == u' ' || before == u'\t')
        return true;
    return before.unicode() >= 0x2E80 || after.unicode() >= 0x2E80;
}

// A doubled ampersand becomes one and a single one is dropped, even at the end: "&File && Edit"
// gives "File & Edit".
QString stripPrefixes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += text.at(i);
    }
    return out;
}

// Fills lines greedily. With one unit per character and a box of 8, "one two three" breaks after
// "one two ", giving "one two" and "three".
void wrapParagraph(const QString &paragraph, double boxWidth,
                   const std::function<double(const QString &)> &measure,
                   std::vector<QString> *out)
{
    QString rest = paragraph;
    while (!rest.isEmpty()) {
        if (measure(rest) <= boxWidth) {
            out->push_back(rest);
            return;
        }
        // The longest prefix that fits and ends at a break opportunity.
        qsizetype lastBreak = -1;
        for (qsizetype i = 1; i < rest.size(); ++i) {
            if (!canBreakBetween(rest.at(i - 1), rest.at(i)))
                continue;
            // Longer prefixes are taken to be no narrower, so the search ends at the first that is
            // too wide.
            if (measure(rest.left(i)) > boxWidth)
                break;
            lastBreak = i;
        }
        if (lastBreak <= 0) {
            // One word wider than the box stays whole on its line.
            qsizetype end = 1;
            // Taking at least one character makes rest shrink on every pass, so the outer loop
            // ends.
            while (end < rest.size() && !canBreakBetween(rest.at(end - 1), rest.at(end)))
                ++end;
            lastBreak = end;
        }
        QString line = rest.left(lastBreak);
        while (line.endsWith(u' '))
            line.chop(1);
        out->push_back(line);
        rest = rest.mid(lastBreak);
        while (rest.startsWith(u' '))
            rest.remove(0, 1);
    }
}

} // namespace

DrawTextLayout layoutDrawText(const QString &text, double boxWidth, double boxHeight,
                              UINT format, double lineHeight,
                              const std::function<double(const QString &)> &measure)
{
    QString source = (format & DT_NOPREFIX) ? text : stripPrefixes(text);
    if (format & DT_EXPANDTABS)
        source.replace(u'\t', QStringLiteral("        "));
    std::vector<QString> lines;
    if (format & DT_SINGLELINE) {
        QString line = source;
        line.replace(u'\r', u' ');
        line.replace(u'\n', u' ');
        lines.push_back(line);
    } else {
        // This must come before the lone \r is replaced, or each \r\n would make an extra empty
        // line.
        source.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        source.replace(u'\r', u'\n');
        const QStringList paragraphs = source.split(u'\n');
        for (const QString &paragraph : paragraphs) {
            // wrapParagraph emits nothing for an empty paragraph, so blank lines are added here
            // directly.
            if ((format & DT_WORDBREAK) && !paragraph.isEmpty())
                wrapParagraph(paragraph, boxWidth, measure, &lines);
            else
                lines.push_back(paragraph);
        }
    }

    DrawTextLayout layout;
    layout.height = lineHeight * double(lines.size());
    double top = 0;
    // Only single-line text is placed vertically: a height of 12 in a box of 20 gives top 4 when
    // centred, 8 at the bottom.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = (boxHeight - layout.height) / 2;
        else if (format & DT_BOTTOM)
            top = boxHeight - layout.height;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        DrawTextLine line;
        line.text = lines[i];
        line.width = measure(line.text);
        if (format & DT_CENTER)
            line.x = (boxWidth - line.width) / 2;
        else if (format & DT_RIGHT)
            line.x = boxWidth - line.width;
        line.y = top + lineHeight * double(i);
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(line);
    }
    return layout;
}

} // namespace platform
