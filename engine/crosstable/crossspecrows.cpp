// The cross table's rows in the form's specification report.

#include "engine/crosstable/crosskind.h"

#include "engine/base/numtext.h"
#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/data/reportbindings.h"
#include "engine/model/formdocument.h"
#include "engine/model/specrowcolumns.h"
#include "engine/model/specrows.h"

#include <QStringList>

#include <algorithm>

namespace specreport {

// Turns the settings of one cross table into comma-separated report rows. Settings are read
// directly and through the style derived from them, rows are gathered in a local list in report
// order, and the whole list goes to finishRows, whose result is returned. The writer's normal and
// full switches choose the sections; merging, title-area options, controls and the lock row depend
// on neither. An object of another kind yields 0 before anything is written.
int crossReportRows(const CDrawObj &object, ObjectRows &w)
{
    const auto *cross = dynamic_cast<const CClossTblObj *>(&object);
    if (!cross)
        return 0;
    const CrossSettings &s = cross->s;
    const FormDocument &doc = w.document();
    const bool sub = s.ClossNo == 1;
    const QString kind = sub ? QStringLiteral("ｻﾌﾞ_ｸﾛｽ") : QStringLiteral("ｸﾛｽﾃｰﾌﾞﾙ");
    // The prefixes set the cell a row's text starts in. After k4 it is the fifth cell, or the
    // sixth when the text opens with a comma of its own. After k3 it is the fourth, and k2
    // followed by a text that opens with a comma lands in the fourth as well.
    const QString k4 = kind + QStringLiteral(",,,,");
    const QString k3 = kind + QStringLiteral(",,,");
    const QString k2 = kind + QStringLiteral(",,");
    // A number that finds no font falls back to the document's default, so the two standard font
    // rows can be written even for the unset value -1.
    const auto fontOf = [&](int number) {
        CFont *font = doc.FontAt(number);
        return font ? font : doc.DefaultFont();
    };
    // A main cross table that follows the sub cross table down the page.
    const bool following = !sub && s.SubLinkMode == 1;
    // The sum of fixed and repeated columns comes from the form, so it is held to the 30 slots the
    // per-column settings have.
    const int columns = std::clamp(s.Columns(), 0, crosslimits::kSlots);
    QStringList rows;
    const auto add = [&](const QString &line) { rows.append(line); };

    const CrossStyle style = CrossStyleOf(s);
    // With no columns counted, every column passes; otherwise 2 fixed and 3 repeated columns let 0
    // to 4 through and drop 5.
    const auto inTable = [&](int column) { return columns == 0 || column < columns; };

    if (w.normal()) {
        add(k4 + QStringLiteral(",CSV読込開始列:%1 ").arg(crossTableStartColumn(doc, sub)));
        add(k4 + QStringLiteral(",固定列数=%1 ﾀｲﾄﾙ行数=%2 繰返基本数=%3 ")
                     .arg(s.FixedColumns)
                     .arg(s.TitleRows)
                     .arg(s.RepeatColumns));
        // Split columns are stored as the last column of a page, from 1; the
        // layout splits by them only from a first value of 1 on.
        if (s.PageSepaClm[0] < 1) {
            const int limit = sub ? doc.layout.m_nCrossSubWidth : doc.layout.m_nCrossWidth;
            // Integer division drops the fraction: a limit of 18050 is reported as 180 mm.
            add(k4 + QStringLiteral(",ページ分割位置 %1 mm").arg(limit / 100));
            // The row is stored from 0 and shown from 1; a negative value means no such row and
            // leaves the line out.
            if (s.SplitTitleRow >= 0)
                add(k4 + QStringLiteral(",ﾀｲﾄﾙ分割指定行=%1 ,").arg(s.SplitTitleRow + 1));
        } else {
            QString split = QStringLiteral(",強制分割列");
            // The first negative value ends the list: 3, 7, -1 gives " 3 7".
            for (const int c : s.PageSepaClm) {
                if (c < 0)
                    break;
                split += QStringLiteral(" %1").arg(c);
            }
            add(k4 + split + u',');
            // The default -1 is shown as 0, and column 0 as 1.
            add(k4 + QStringLiteral(",明細分割列=%1 ,").arg(s.GroupColumn + 1));
        }
        if (sub)
            add(k4 + QStringLiteral(",CSVﾌｧｲﾙ番号=%1 ,").arg(s.ClossLink + 1));
        if (s.Orikaesi)
            add(k4 + QStringLiteral(",分割部分の折り返し表示,"));
        if (s.FixColumnMode == 1)
            add(k4 + QStringLiteral(",固定列を分割ﾍﾟｰｼﾞにも表示,"));
    }
    if (w.full()) {
        // Unlike the standard fonts, an entry without a font of its own, or for a column outside
        // the table, is dropped, not replaced by the default. A list left empty this way writes no
        // row.
        const auto columnFonts = [&](const std::vector<CrossColumnValue> &list) {
            std::vector<ColumnFont> fonts;
            for (const CrossColumnValue &e : list)
                if (CFont *font = doc.FontAt(e.value); font && inTable(e.column))
                    fonts.push_back({e.column, font});
            return fonts;
        };
        const std::vector<ColumnFont> titleFonts = columnFonts(style.titleFonts);
        const std::vector<ColumnFont> bodyFonts = columnFonts(style.bodyFonts);
        add(k4 + QStringLiteral("表示位置,Z層= %1 ").arg(w.objectIndex()) + w.rectText(object));
        add(k4 + QStringLiteral("ﾀｲﾄﾙ標準 ﾌｫﾝﾄ,") + fontText(fontOf(s.font[0])));
        if (!titleFonts.empty())
            add(k4 + columnFontsText(QStringLiteral("ﾀｲﾄﾙ　列ﾌｫﾝﾄ,"), titleFonts));
        add(k4 + QStringLiteral("ﾃｰﾌﾞﾙ標準 ﾌｫﾝﾄ,") + fontText(fontOf(s.font[1])));
        if (!bodyFonts.empty())
            add(k4 + columnFontsText(QStringLiteral("明細　列ﾌｫﾝﾄ,"), bodyFonts));
    }
    if (w.normal()) {
        if (following)
            add(k4 + QStringLiteral(",表示位置をｻﾌﾞｸﾛｽﾃｰﾌﾞﾙに連動,"));
        // The stored y runs negative down the page, so the sign is turned: -250 reads as 250. A
        // following table has no fixed top of its own, hence the asterisks.
        const QString top = following ? QStringLiteral("***") : QString::number(-s.pnt.y);
        QString area = k4 + QStringLiteral("ﾃｰﾌﾞﾙ位置,");
        if (style.samePages == 1)
            area += QStringLiteral("top=%1  bottom=%2 ").arg(top).arg(s.endline);
        else
            area += QStringLiteral("1ﾍﾟｰｼﾞ目 (top=%1  bottom=%2)").arg(top).arg(s.endline);
        // Only a main table with separate page areas has a second area to report. The "\\n" is a
        // backslash and an n, not a line break, so the row stays on one line.
        if (!sub && style.samePages != 1)
            area += QStringLiteral("\\n2ﾍﾟｰｼﾞ目以降 (top=%1  bottom=%2)")
                        .arg(-s.nextpnt.y)
                        .arg(s.nextendline);
        add(area);
        QString names;
        // Looks at the first ten titles only. A title that is just its own column number, such as
        // "3" in the third slot, counts as unnamed.
        for (int i = 0; i < 10; ++i) {
            const QString &name = s.txt[size_t(i)];
            if (!name.isEmpty() && name != QString::number(i + 1))
                names += QStringLiteral("<colm:%1 %2> ").arg(i + 1).arg(titleText(name));
        }
        if (!names.isEmpty())
            add(k4 + QStringLiteral("ﾀｲﾄﾙ名,") + names);
        TextOptions options;
        options.columns = columns;
        options.vertical = [&](int c) { return CrossColumnLookup(style.vertical, c, 0); };
        options.richText = [&](int c) { return CrossColumnLookup(style.richText, c, 0); };
        options.lineRules = [&](int c) { return CrossColumnLookup(style.lineRules, c, 0); };
        rows += textOptionRows(k3, options, ColumnStyle::Cross);
        // Title rows count from 1; 0 or less means all rows are judged.
        const auto judgedRow = [](int row) {
            return row > 0 ? QStringLiteral("%1行").arg(row) : QStringLiteral("全行");
        };
        // Total columns are those whose title ends with the total label;
        // emphasised columns those whose title ends with the key text.
        add(k2 + QStringLiteral(",合計列判定,判定行,") + judgedRow(s.SumLabelMode));
        add(k2 + QStringLiteral(",合計列判定,判定文字,") + fieldText(s.SumLabel));
        if (s.SumColumnWiden > 0)
            add(k2 + QStringLiteral(",合計列判定,列幅拡張,%1文字").arg(s.SumColumnWiden));
        // The line width is a byte: 255 (written as -1) is none.
        const bool keyLine = s.SumClmInf5 > 0 && s.SumClmInf5 != 255;
        const bool keyFill = s.SumColor != kNoColor;
        // The emphasis key's rows appear only when a line or a fill would show; a key mode or key
        // text alone reports nothing.
        if (keyLine || keyFill) {
            add(k2 + QStringLiteral(",列強調判定,判定行,") + judgedRow(s.SumKeyMode));
            QString text = k2 + QStringLiteral(",列強調判定,列強調,");
            if (keyLine)
                text += QStringLiteral("線の太さ=%1").arg(s.SumClmInf5)
                        + (s.SumClmInf6 ? QStringLiteral("(両側)") : QString());
            if (keyFill)
                text += QStringLiteral("　塗潰色 = %1").arg(hex6(s.SumColor));
            add(text);
        }
        // The rows are taken as filled from the front: the first one without a text ends the list,
        // even if a later one has a text.
        for (const CrossSumRow &r : s.sumRows) {
            if (r.text.isEmpty())
                break;
            QString text = k3 + QStringLiteral("明細合計行判定,判定文字 =%1 ,").arg(fieldText(r.text));
            const bool fill = r.bandColor != kNoColor;
            if (fill)
                text += QStringLiteral("塗り色=%1 ").arg(hex6(r.bandColor));
            // The separator is needed only when a fill colour stands before the text colour.
            if (r.textColor != kNoColor)
                text += (fill ? QStringLiteral("\\n") : QString())
                        + QStringLiteral("文字色=%1 ").arg(hex6(r.textColor));
            if (r.lineWidth != -1)
                text += QStringLiteral("横線太さ=%1 ").arg(r.lineWidth);
            text += nameAt({QStringLiteral("横線表示位置:下 "), QStringLiteral("横線表示位置:上 "),
                            QStringLiteral("横線表示位置:上下 ")},
                           r.linePosition);
            // The sign gives the direction and is printed with the number: -2 reads as a move of
            // -2 towards the lower rows, 2 towards the upper ones.
            text += r.mark == 0  ? QStringLiteral("移動解除 ")
                    : r.mark < 0 ? QStringLiteral("移動量=%1（下行）").arg(r.mark)
                                 : QStringLiteral("移動量=%1（上行）").arg(r.mark);
            add(text);
        }
    }
    // A negative mode, the default, means no merging. The line kind and width in Marg[3] and
    // Marg[4] are not passed on; zeros take their place.
    if (s.Marg[2] >= 0)
        add(k3 + mergeText(MergeSetting{s.Marg[0], s.Marg[1], s.Marg[2], 0, 0,
                                        style.singleMerge > 0 ? style.singleMerge : -1},
                           ColumnStyle::Cross));
    // Checked first so that a heading without corners is never written.
    if (std::any_of(s.TytlZoom.begin(), s.TytlZoom.end(), [](int v) { return v != 0; })) {
        // The order must match TytlZoom: lower left, upper left, lower right, upper right. Values
        // 1, 0, 1, 0 name the two lower corners.
        static const char16_t *corners[] = {u"左下", u"　左上", u"　右下", u"　右上"};
        QString text = k3 + QStringLiteral("ﾀｲﾄﾙ欄,文字自動縮小,");
        for (int i = 0; i < 4; ++i)
            if (s.TytlZoom[size_t(i)])
                text += QString::fromUtf16(corners[i]);
        add(text);
    }
    if (s.ClossInf10 == 1)
        add(k3 + QStringLiteral("ﾀｲﾄﾙ欄,縦文字指定,○"));
    if (!s.tytlCntrolText.isEmpty())
        add(k3 + QStringLiteral("ﾀｲﾄﾙ欄,ﾏｸﾛ,\"") + singleLine(s.tytlCntrolText) + u'"');
    std::vector<ColumnControl> controls;
    // Controls follow the same column rule as the fonts: those beyond the table are skipped unless
    // no columns are counted.
    for (const CNTROL &c : s.Cntrol)
        if (c.nColumn < columns || columns == 0)
            controls.push_back({c.nColumn, c.nKind, c.nNumber, c.text, c.bZ == 1});
    rows += controlRows(k3 + QStringLiteral("ｺﾝﾄﾛｰﾙﾃﾞｰﾀ,"), controls, ColumnStyle::Cross);
    if (w.isLocked(object))
        add(k4 + QStringLiteral("ロック,"));
    return finishRows(w, rows, k4);
}

} // namespace specreport
