/*
 * Turns neutral records of column settings into the Japanese text of report rows. A group function
 * gives back either one finished line or, for text options and column controls, a list with one
 * row per setting found, each led by the caller's prefix. Column numbers are held from 0 and
 * printed from 1, save in a fixed merge, which prints them as stored. Nothing is kept between
 * calls, so the functions can run in any order. The digit byte of a number control goes through
 * splitDigits and then columnRoundingName, which leans on the names text fields use.
 */
#include "engine/model/specrowcolumns.h"

#include "engine/model/formdocument.h"
#include "engine/model/specrows.h"

namespace specreport {

// Six is a least width, filled with zeros: 255 gives 0000ff, and a value above 24 bits keeps its
// extra digits.
QString hex6(qint64 colour)
{
    return QStringLiteral("%1").arg(quint32(colour), 6, 16, QLatin1Char('0'));
}

// ---- shared column row groups ------------------------------------------------------

QString columnFontsText(const QString &label, const std::vector<ColumnFont> &fonts)
{
    QString text = label;
    for (const ColumnFont &f : fonts)
        text += QStringLiteral("%1列<%2> %3ﾎﾟｲﾝﾄ ")
                    .arg(f.column + 1)
                    .arg(faceOf(f.font))
                    .arg(pointSize(FormDocument::FontHeightOf(f.font)));
    return text;
}

QString detailOffsetText(const std::vector<ColumnOffset> &offsets)
{
    QString text = QStringLiteral("明細ｵﾌｾｯﾄ,");
    // Stops at the first column with a set offset; with none set the row is the bare heading.
    for (const ColumnOffset &o : offsets) {
        if (o.set) {
            text += QStringLiteral("%1列 X=%2 y=%3").arg(o.column + 1).arg(o.x).arg(o.y);
            break;
        }
    }
    return text;
}

QString characterCountsText(const int *lengths, int count)
{
    QString text = QStringLiteral("明細欄,文字数,");
    for (int c = 0; c < count; ++c)
        text += QStringLiteral("<%1:%2> ").arg(c + 1).arg(lengths[c]);
    return text;
}

QStringList textOptionRows(const QString &p, const TextOptions &options, ColumnStyle style)
{
    QStringList rows;
    for (int c = 0; c < options.columns; ++c) {
        // The three callbacks must be filled when columns is above 0, as calling an empty
        // std::function throws.
        const int values[3] = {options.vertical(c), options.richText(c), options.lineRules(c)};
        for (int k = 0; k < 3; ++k) {
            if (values[k] < 1)
                continue;
            QString text;
            if (k == 0)
                text = QStringLiteral("縦文字,%1列,");
            else if (k == 1)
                text = style == ColumnStyle::Grid ? QStringLiteral("HtmlTagﾓｰﾄﾞ,<%1>,")
                                                  : QStringLiteral("HtmlTagﾓｰﾄﾞ,%1列,");
            else
                text = style == ColumnStyle::Grid    ? QStringLiteral("禁則ﾞ,<%1>,")
                       : style == ColumnStyle::Table ? QStringLiteral("禁則ﾞ,%1列,")
                                                     : QStringLiteral("禁則,%1列,");
            // The number goes into the label before the prefix is joined on, so a percent sign in
            // the prefix is left alone.
            rows.append(p + QStringLiteral("明細欄,") + text.arg(c + 1));
        }
    }
    return rows;
}

QString thousandsText(const std::vector<int> &columns)
{
    QString text = QStringLiteral("1000 区切線,");
    for (const int c : columns)
        text += QStringLiteral("%1列 ").arg(c + 1);
    return text;
}

QString mergeText(const MergeSetting &m, ColumnStyle style)
{
    QString text = style == ColumnStyle::Grid ? QString() : QStringLiteral("マージ,");
    // An interval other than 0 selects the fixed merge and returns, so second and individual
    // merges are not added to it.
    if (m.interval != 0) {
        text += QStringLiteral("固定ﾏｰｼﾞ,開始列=%1 終了列=%2 行間隔=%3")
                    .arg(m.start)
                    .arg(m.end)
                    .arg(m.interval);
        return text;
    }
    // Start 0 and end 2 print as columns 1 and 3.
    text += QStringLiteral("変動ﾏｰｼﾞ,開始列=%1 終了列=%2").arg(m.start + 1).arg(m.end + 1);
    if (style == ColumnStyle::Table && m.secondStart > 0)
        text += QStringLiteral(" 第二ﾏｰｼﾞ開始列=%1 終了列=%2")
                    .arg(m.secondStart + 1)
                    .arg(m.secondEnd + 1);
    if (style == ColumnStyle::Cross && m.single >= 0)
        text += QStringLiteral(" 個別ﾏｰｼﾞ=%1 ").arg(m.single + 1);
    return text;
}

DigitSetting splitDigits(int value)
{
    // One signed byte: tens are the position, units the rounding.
    const auto byte = static_cast<signed char>(value);
    DigitSetting d;
    d.units = byte % 10;
    // C++ remainders keep the sign, so a negative byte is moved to units 0 to 9 before the tens
    // are taken: -8 gives units 2 and tens -1, while 25 gives 5 and 2.
    if (d.units < 0)
        d.units += 10;
    d.tens = (byte - d.units) / 10;
    return d;
}

// The rounding of a column's digit byte: 1 to 3 as for text fields, and the
// engine's own rounding modes 5 (half up) and 9 (up) named alike.
QString columnRoundingName(int units)
{
    if (units == 5)
        return roundingName(2);
    if (units == 9)
        return roundingName(3);
    return roundingName(units);
}

QStringList controlRows(const QString &p, const std::vector<ColumnControl> &controls,
                        ColumnStyle style)
{
    QStringList rows;
    const bool grid = style == ColumnStyle::Grid;
    // Flattens line breaks but leaves inner quotes single, unlike quotedText.
    const auto quotedMacro = [](const QString &text) { return u'"' + singleLine(text) + u'"'; };
    for (const ColumnControl &c : controls) {
        QString text = p + QStringLiteral("%1 ").arg(c.column + 1);
        switch (c.kind) {
        case 1: {
            const int digits = static_cast<signed char>(c.digits);
            // Digits 12 with the format #,##0 give "<#,##0>  1位 四捨五入", quotes included; with
            // neither set the row ends after the label.
            const bool quoted = digits > 0 || !c.text.isEmpty();
            text += QStringLiteral("数値処理,");
            if (quoted)
                text += u'"';
            if (!c.text.isEmpty())
                text += u'<' + c.text + QStringLiteral(">  ");
            if (digits != 0) {
                const DigitSetting d = splitDigits(digits);
                text += QStringLiteral("%1位 ").arg(d.tens) + columnRoundingName(d.units);
            }
            if (quoted)
                text += u'"';
            break;
        }
        case 2:
            text += QStringLiteral("日付処理,") + (grid ? c.text : quotedText(c.text));
            break;
        case 3: text += QStringLiteral("ﾊﾞｰｺｰﾄﾞ,\"") + c.text + u'"'; break;
        case 4: text += QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ,") + c.text; break;
        case 5: text += QStringLiteral("空白時斜線,") + c.text; break;
        case 6:
            text += QStringLiteral("ﾌｫﾝﾄ縮小,")
                    + (c.shrinkToFrame ? QStringLiteral("枠に合わせて縮小") : QStringLiteral("2/3固定"));
            break;
        case 7:
            text += QStringLiteral("行のﾘﾝｸ,");
            if (!grid)
                text += c.text;
            break;
        case 8: text += QStringLiteral("読込時ﾏｸﾛ,") + quotedMacro(c.text); break;
        case 9: text += QStringLiteral("表示時ﾏｸﾛ,") + quotedMacro(c.text); break;
        case 10:
            // This continue belongs to the loop: the text begun above is dropped and a grid gets
            // no running total row.
            if (grid)
                continue;
            text += QStringLiteral("累計列指定,") + quotedMacro(c.text);
            break;
        default: continue;
        }
        rows.append(text);
    }
    return rows;
}

} // namespace specreport
