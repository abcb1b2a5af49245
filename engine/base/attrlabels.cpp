/*
 * Produces designer labels for object attributes and takes apart colon-separated data-object
 * lines. The label function picks one attribute by number and reads just the arguments that
 * attribute needs. The line parser checks lengths and the first two colons before it writes an
 * output, then works on the text after the second colon.
 */
#include "engine/base/attrlabels.h"

#include "engine/base/textvalues.h"
#include "engine/base/formgrammar.h"

namespace {

// The limits of the line buffers data-object lines were designed with.
constexpr qsizetype kMaxLineLength = 256;
constexpr qsizetype kMaxRestLength = 128;

// These flags are tested bit by bit; kCharWrap covers four bits, and one of them set is enough.
constexpr int kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4, kStyleStrikeOut = 8;
constexpr int kCenter = 0x1, kRight = 0x2, kVCenter = 0x4, kBottom = 0x8;
constexpr int kWordBreak = 0x10, kSingleLine = 0x20, kCharWrap = 0xF0000;

QString styleLabel(int flags)
{
    QString label;
    if (flags & kStyleBold)
        label += QStringLiteral("BOLD");
    if (flags & kStyleItalic)
        label += QStringLiteral(" Italic");
    if (flags & kStyleUnderline)
        label += QStringLiteral(" Uline");
    if (flags & kStyleStrikeOut)
        label += QStringLiteral(" StrikeOut");
    // Flags 5 give "BOLD Uline"; with none of the four bits set the label is "-".
    return label.isEmpty() ? QStringLiteral("-") : label;
}

} // namespace

QString FormatTextAttributeNames(const QList<AttributeLabelFont> &fonts, int attribute,
                                 int fontIndex, int styleFlags, int layoutFlags, int markFlag,
                                 int tagState, int hiddenState)
{
    if (fontIndex == -1)
        fontIndex = 0;
    // A null font stands for an index outside the table; attributes 0 and 1 then return an empty
    // string, and the others do not use the font.
    const AttributeLabelFont *font =
        fontIndex >= 0 && fontIndex < fonts.size() ? &fonts[fontIndex] : nullptr;
    switch (attribute) {
    case 0:
        return font ? font->faceName : QString();
    case 1:
        // Tenths of a millimetre become points at 72 per 254. A height of 137 with 10 of added
        // leading leaves 127, which is 36 points.
        return font ? QString::number(MulDivRounded(font->height - font->addedLeading, 72, 254))
                    : QString();
    case 2:
        return styleLabel(styleFlags);
    case 3:
        // Bottom is tested first, so it wins when both vertical bits are set; right likewise wins
        // over centre below.
        if (layoutFlags & kBottom)
            return QStringLiteral("BOTTOM");
        return (layoutFlags & kVCenter) ? QStringLiteral("VCENTER") : QStringLiteral("TOP");
    case 4:
        if (layoutFlags & kRight)
            return QStringLiteral("RIGHT");
        return (layoutFlags & kCenter) ? QStringLiteral("CENTER") : QStringLiteral("LEFT");
    case 5:
        // Single line overrides both wrap settings, and word wrap overrides character wrap.
        if (layoutFlags & kSingleLine)
            return QStringLiteral("１行");
        if (layoutFlags & kWordBreak)
            return QStringLiteral("ﾜｰﾄﾞﾗｯﾌﾟ");
        return (layoutFlags & kCharWrap) ? QStringLiteral("折返") : QStringLiteral("改行");
    case 6:
        return markFlag ? QStringLiteral("○") : QStringLiteral("×");
    case 7: {
        static const char16_t *const labels[] = {u"-", u"○", u"△", u"◎"};
        return tagState >= 0 && tagState < 4 ? QString::fromUtf16(labels[tagState]) : QString();
    }
    case 8: {
        static const char16_t *const labels[] = {u"-", u"□", u"■"};
        return hiddenState >= 0 && hiddenState < 3 ? QString::fromUtf16(labels[hiddenState])
                                                   : QString();
    }
    default:
        return {};
    }
}

int SplitColonFields(const QString &line, int *first, int *second, int *third, QString *name,
                     int *fourth, int *fifth)
{
    if (line.size() >= kMaxLineLength)
        return 0;
    const qsizetype colon1 = line.indexOf(u':');
    const qsizetype colon2 = colon1 < 0 ? -1 : line.indexOf(u':', colon1 + 1);
    if (colon2 < 0)
        return 0;
    const QStringView rest = QStringView(line).mid(colon2 + 1);
    if (rest.size() >= kMaxRestLength)
        return 0;
    // parseInt gets the line from the number onwards, not a cut-out field, so it has to stop at
    // the colon by itself.
    if (first)
        *first = formfile::parseInt(line);
    if (second)
        *second = formfile::parseInt(QStringView(line).mid(colon1 + 1));

    QStringView namePart = rest;
    const qsizetype paren = rest.indexOf(u'(');
    // For "3:12:2.total(4:5)" the rest is "2.total(4:5)": namePart becomes "2.total", fourth is
    // read from "4:5)" and fifth from "5)".
    if (paren >= 0) {
        namePart = rest.left(paren);
        const qsizetype lastColon = rest.lastIndexOf(u':');
        // By now first and second have been stored, so a caller must not take written outputs as a
        // sign of success.
        if (lastColon < 0)
            return 0;
        if (fourth)
            *fourth = formfile::parseInt(rest.mid(paren + 1));
        if (fifth)
            *fifth = formfile::parseInt(rest.mid(lastColon + 1));
    }
    // The search stays within namePart, so a dot inside the parentheses does not count. The first
    // dot splits: "2.a.b" gives third 2 and the name "a.b".
    const qsizetype dot = namePart.indexOf(u'.');
    if (dot >= 0) {
        if (name)
            *name = namePart.mid(dot + 1).toString();
        if (third)
            *third = formfile::parseInt(namePart);
    } else {
        if (name)
            *name = namePart.toString();
        if (third)
            *third = 0;
    }
    return 1;
}
