/*
 * Maps GDI pens and brushes, header and footer codes, paper names and margin settings to the
 * values a sheet is written with. The functions share no state and can be called in any order,
 * since they work from their arguments and constant tables. Input outside the known cases falls
 * back to a plain value, such as a continuous border, pattern 0 or paper kind 1.
 */
#include "output/excel/sheetstyle.h"

#include <utility>

namespace excel {

BorderStyle BorderFromPen(const LOGPEN &pen)
{
    BorderStyle b;
    const int style = int(pen.lopnStyle);
    const int width = int(pen.lopnWidth.x);
    // The null pen leaves before draw is set, so the caller gets the default record with draw
    // false.
    if (style == PS_NULL)
        return b;
    b.draw = true;
    const int thinOrMedium = width < 4 ? 1 : 2;
    switch (style) {
    case PS_DASH:
    case 0x10007:  // a geometric pen of user style
        b.lineStyle = kDash;
        b.weight = thinOrMedium;
        break;
    case PS_DOT:
        b.lineStyle = width < 4 ? kDot : kDash;
        b.weight = thinOrMedium;
        break;
    case PS_DASHDOT:
        b.lineStyle = kDashDot;
        b.weight = thinOrMedium;
        break;
    default:
        b.lineStyle = kContinuous;
        // Widths 3, 5 and 6 give weights 1, 2 and 3; the broken line styles above stop at 2.
        b.weight = width < 4 ? 1 : width < 6 ? 2 : 3;
        break;
    }
    return b;
}

int FillPatternFromBrush(const LOGBRUSH &brush)
{
    switch (brush.lbStyle) {
    case BS_HOLLOW: return -1;
    // Hatches 0 to 5 become patterns 1 to 6; a larger value gives 0.
    case BS_HATCHED: return brush.lbHatch < 6 ? int(brush.lbHatch) + 1 : 0;
    case 10: return int(brush.lbHatch);
    case BS_PATTERN: return kHalfTonePattern;
    default: return 0;
    }
}

QString ConvertHeaderFooterCodes(QString text)
{
    static const std::pair<const char16_t *, const char16_t *> codes[] = {
        {u"&[ページ番号]", u"&P"}, {u"&[総ページ数]", u"&N"}, {u"&[日付]", u"&D"},
        {u"&[時刻]", u"&T"},       {u"&[パス]", u"&Z"},       {u"&[ファイル名]", u"&F"},
        {u"&[シート名]", u"&A"},
    };
    for (const auto &[code, sheetCode] : codes)
        text.replace(QString::fromUtf16(code), QString::fromUtf16(sheetCode));
    return text;
}

int PaperKindFromName(const QString &paperName)
{
    static const std::pair<const char16_t *, int> kinds[] = {
        {u"A3", 0}, {u"A4", 1}, {u"A5", 2}, {u"B4", 3}, {u"B5", 4}, {u"Letter", 5}, {u"Legal", 6},
        {u"連続紙 10x14 ｲﾝﾁ", 7}, {u"連続紙 11x17 ｲﾝﾁ", 8},
    };
    for (const auto &[name, kind] : kinds) {
        if (paperName == QString::fromUtf16(name))
            return kind;
    }
    return 1;
}

namespace {

// Centimetres to whole points (0.352777… mm a point), cut toward zero.
int centimetresToPoints(double cm)
{
    // 0.6 cm gives 6 / 0.3528 = 17.0, so 17; 0.45 cm gives 12.76, so 12.
    return int(cm * 10 / 0.35277777777777775);
}

} // namespace

PageMargins MarginsInPoints(double top, double bottom, double left, double right,
                            double header, double footer, bool hasHeader, bool hasFooter)
{
    // The settings are read as millimetres (5.0 is half a centimetre).
    const auto edge = [](double v, double fallbackCm, bool text) {
        double cm = v <= 0 ? fallbackCm : v / 10;
        // A top setting of 5 is 0.5 cm, or 14 points; with a header it is raised to 1 cm, or 28
        // points.
        if (text && cm < 1.0)
            cm = 1.0;
        return centimetresToPoints(cm);
    };
    PageMargins m;
    m.top = edge(top, 0.6, hasHeader);
    m.bottom = edge(bottom, 0.6, hasFooter);
    m.left = edge(left, 0.45, false);
    m.right = edge(right, 0.45, false);
    m.header = centimetresToPoints(header / 10);
    m.footer = centimetresToPoints(footer / 10);
    return m;
}

} // namespace excel
