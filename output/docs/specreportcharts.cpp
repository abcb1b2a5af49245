// Report rows of cross tables and charts.

#include "output/docs/specreportcolumns.h"

#include "engine/base/numtext.h"
#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/model/formdocument.h"
#include "output/docs/specreport.h"

#include <QStringList>

#include <algorithm>

namespace specreport {

namespace {

// "%06x" of a colour as stored (an unset colour prints all its bits).
QString hex6(qint64 colour)
{
    // Six is a minimum width, not a cut: 255 prints as "0000ff", while an unset -1 becomes
    // "ffffffff" with eight digits. The cast to quint32 keeps a negative value from being printed
    // with a minus sign.
    return QStringLiteral("%1").arg(quint32(colour), 6, 16, QLatin1Char('0'));
}

// ---- cross table -------------------------------------------------------------------

int writeCrossRows(Writer &w, CDrawObj &object)
{
    // An object of another class ends here with 0, before any row has been collected.
    auto *cross = dynamic_cast<CClossTblObj *>(&object);
    if (!cross)
        return 0;
    const CrossSettings &s = cross->s;
    const FormDocument &doc = w.document();
    // This flag decides more than the label: the sub table takes its own width limit and a CSV
    // number row, and leaves out the area for the second page onwards.
    const bool sub = s.ClossNo == 1;
    const QString kind = sub ? QStringLiteral("ｻﾌﾞ_ｸﾛｽ") : QStringLiteral("ｸﾛｽﾃｰﾌﾞﾙ");
    // The prefixes differ only in their number of commas, which decides the field the next text
    // lands in. k3 + "ﾀｲﾄﾙ欄" and k2 + ",合計列判定" both fill the fourth field; k4 + "ﾃｰﾌﾞﾙ位置" fills
    // the fifth, and k4 + ",固定列数" the sixth. Keep the leading comma of a text in step with its
    // prefix.
    const QString k4 = kind + QStringLiteral(",,,,");
    const QString k3 = kind + QStringLiteral(",,,");
    const QString k2 = kind + QStringLiteral(",,");
    // A number without a font falls back to the form's default font, so the two standard font rows
    // have a font to describe even then. The column font lists below instead drop such entries.
    const auto fontOf = [&](int number) {
        CFont *font = doc.FontAt(number);
        return font ? font : doc.DefaultFont();
    };
    // A main cross table that follows the sub cross table down the page.
    const bool following = !sub && s.SubLinkMode == 1;
    // A count of 0 is not treated as an empty table: the column filters below read it as "no
    // limit" and let every column through.
    const int columns = std::clamp(s.Columns(), 0, crosslimits::kSlots);
    QStringList rows;
    const auto add = [&](const QString &line) { rows.append(line); };

    // Worked out once and kept outside the mode blocks, because the merge row near the end reads
    // it as well.
    const CrossStyle style = CrossStyleOf(s);
    // Columns count from 0 here: with 5 columns, 4 passes and 5 is dropped. Settings stored for
    // columns beyond the table's present width therefore stay out of the font rows.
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
            // Integer division drops the fraction: a stored width of 19050 is reported as 190 mm.
            // Main and sub tables each have their own width in the form's layout.
            const int limit = sub ? doc.layout.m_nCrossSubWidth : doc.layout.m_nCrossWidth;
            add(k4 + QStringLiteral(",ページ分割位置 %1 mm").arg(limit / 100));
            // Counted from 0 in the settings and from 1 in the report, so 0 prints as 1. A
            // negative value means no title row was named, and the row is left out.
            if (s.SplitTitleRow >= 0)
                add(k4 + QStringLiteral(",ﾀｲﾄﾙ分割指定行=%1 ,").arg(s.SplitTitleRow + 1));
        } else {
            QString split = QStringLiteral(",強制分割列");
            // The list ends at its first negative entry: 3, 7, -1 gives " 3 7". The values are
            // already counted from 1 and are printed unchanged, unlike GroupColumn below, which
            // needs the + 1.
            for (const int c : s.PageSepaClm) {
                if (c < 0)
                    break;
                split += QStringLiteral(" %1").arg(c);
            }
            add(k4 + split + u',');
            add(k4 + QStringLiteral(",明細分割列=%1 ,").arg(s.GroupColumn + 1));
        }
        // The link is stored from 0, so a value of 0 is reported as CSV file 1. Only a sub table
        // gets this row.
        if (sub)
            add(k4 + QStringLiteral(",CSVﾌｧｲﾙ番号=%1 ,").arg(s.ClossLink + 1));
        if (s.Orikaesi)
            add(k4 + QStringLiteral(",分割部分の折り返し表示,"));
        if (s.FixColumnMode == 1)
            add(k4 + QStringLiteral(",固定列を分割ﾍﾟｰｼﾞにも表示,"));
    }
    if (w.full()) {
        // Pairs each column with its font, leaving out entries whose number yields no font or
        // whose column lies outside the table. The result can be empty though the style has
        // entries, which is why the callers test it before adding a row.
        const auto columnFonts = [&](const std::vector<CrossColumnValue> &list) {
            std::vector<ColumnFont> fonts;
            for (const CrossColumnValue &e : list)
                if (CFont *font = doc.FontAt(e.value); font && inTable(e.column))
                    fonts.push_back({e.column, font});
            return fonts;
        };
        const std::vector<ColumnFont> titleFonts = columnFonts(style.titleFonts);
        const std::vector<ColumnFont> bodyFonts = columnFonts(style.bodyFonts);
        // arg() binds before the plus sign, so it fills only the literal; the rectangle text is
        // joined afterwards and cannot be taken for a place marker.
        add(k4 + QStringLiteral("表示位置,Z層= %1 ").arg(w.objectIndex()) + w.rectText(object));
        add(k4 + QStringLiteral("ﾀｲﾄﾙ標準 ﾌｫﾝﾄ,") + fontText(fontOf(s.font[0])));
        if (!titleFonts.empty())
            add(k4 + columnFontsText(QStringLiteral("ﾀｲﾄﾙ　列ﾌｫﾝﾄ,"), titleFonts));
        add(k4 + QStringLiteral("ﾃｰﾌﾞﾙ標準 ﾌｫﾝﾄ,") + fontText(fontOf(s.font[1])));
        if (!bodyFonts.empty())
            add(k4 + columnFontsText(QStringLiteral("明細　列ﾌｫﾝﾄ,"), bodyFonts));
    }
    // normal() is asked a second time, rather than the two blocks being joined, so that the
    // position and font rows fall between them when both modes apply.
    if (w.normal()) {
        if (following)
            add(k4 + QStringLiteral(",表示位置をｻﾌﾞｸﾛｽﾃｰﾌﾞﾙに連動,"));
        // The stored y is turned round for the report: -2500 prints as top=2500. A table that
        // follows the sub table has no fixed top of its own, so "***" stands in its place; the
        // bottom is still printed as stored.
        const QString top = following ? QStringLiteral("***") : QString::number(-s.pnt.y);
        QString area = k4 + QStringLiteral("ﾃｰﾌﾞﾙ位置,");
        if (style.samePages == 1)
            area += QStringLiteral("top=%1  bottom=%2 ").arg(top).arg(s.endline);
        else
            area += QStringLiteral("1ﾍﾟｰｼﾞ目 (top=%1  bottom=%2)").arg(top).arg(s.endline);
        if (!sub && style.samePages != 1)
            area += QStringLiteral("\\n2ﾍﾟｰｼﾞ目以降 (top=%1  bottom=%2)")
                        .arg(-s.nextpnt.y)
                        .arg(s.nextendline);
        add(area);
        QString names;
        // Only the first ten titles are looked at, and one that merely repeats its column number
        // says nothing new: "3" in column 3 is skipped, "4" in column 3 is reported. The title
        // goes in with the last arg(), so a percent sign in it is not filled by a later one.
        for (int i = 0; i < 10; ++i) {
            const QString &name = s.txt[size_t(i)];
            if (!name.isEmpty() && name != QString::number(i + 1))
                names += QStringLiteral("<colm:%1 %2> ").arg(i + 1).arg(titleText(name));
        }
        if (!names.isEmpty())
            add(k4 + QStringLiteral("ﾀｲﾄﾙ名,") + names);
        TextOptions options;
        options.columns = columns;
        // The three lookups hold `style` by reference, so `options` may be used only while this
        // function runs; textOptionRows is called with it straight away.
        options.vertical = [&](int c) { return CrossColumnLookup(style.vertical, c, 0); };
        options.richText = [&](int c) { return CrossColumnLookup(style.richText, c, 0); };
        options.lineRules = [&](int c) { return CrossColumnLookup(style.lineRules, c, 0); };
        rows += textOptionRows(k3, options, ColumnStyle::Cross);
        // Shared by the total and the emphasis rules: 2 gives "2行", while 0 and negative values
        // mean all rows.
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
        // Without a line or a fill there is nothing to emphasise, so the row naming the judged
        // line is left out too.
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
        // The first entry without a text ends the list; an entry after such a gap is not reported.
        for (const CrossSumRow &r : s.sumRows) {
            if (r.text.isEmpty())
                break;
            QString text = k3 + QStringLiteral("明細合計行判定,判定文字 =%1 ,").arg(fieldText(r.text));
            // Remembered because it also decides the separator: the text colour is set off by "\n"
            // only when a fill colour stands before it.
            const bool fill = r.bandColor != kNoColor;
            if (fill)
                text += QStringLiteral("塗り色=%1 ").arg(hex6(r.bandColor));
            if (r.textColor != kNoColor)
                text += (fill ? QStringLiteral("\\n") : QString())
                        + QStringLiteral("文字色=%1 ").arg(hex6(r.textColor));
            // -1 alone means no width was set; a width of 0 is still written.
            if (r.lineWidth != -1)
                text += QStringLiteral("横線太さ=%1 ").arg(r.lineWidth);
            text += nameAt({QStringLiteral("横線表示位置:下 "), QStringLiteral("横線表示位置:上 "),
                            QStringLiteral("横線表示位置:上下 ")},
                           r.linePosition);
            // The sign gives the direction and stays in the number: 2 prints "移動量=2（上行）", -2
            // prints "移動量=-2（下行）", and 0 reports that the move is released.
            text += r.mark == 0  ? QStringLiteral("移動解除 ")
                    : r.mark < 0 ? QStringLiteral("移動量=%1（下行）").arg(r.mark)
                                 : QStringLiteral("移動量=%1（上行）").arg(r.mark);
            add(text);
        }
    }
    // From here on, rows are added whatever normal() and full() answer. A negative third value
    // means no merge is set, and a singleMerge of 0 or less is handed on as -1.
    if (s.Marg[2] >= 0)
        add(k3 + mergeText(MergeSetting{s.Marg[0], s.Marg[1], s.Marg[2], 0, 0,
                                        style.singleMerge > 0 ? style.singleMerge : -1},
                           ColumnStyle::Cross));
    // The row appears only if some corner shrinks its text. The labels follow the order of the
    // stored flags: lower left, upper left, lower right, upper right. Changing one order without
    // the other would name the wrong corner.
    if (std::any_of(s.TytlZoom.begin(), s.TytlZoom.end(), [](int v) { return v != 0; })) {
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
    // The controls are copied into the form controlRows takes, with the same column limit as the
    // fonts: a control beyond the table's last column is dropped, and a column count of 0 keeps
    // them all.
    std::vector<ColumnControl> controls;
    for (const CNTROL &c : s.Cntrol)
        if (c.nColumn < columns || columns == 0)
            controls.push_back({c.nColumn, c.nKind, c.nNumber, c.text, c.bZ == 1});
    rows += controlRows(k3 + QStringLiteral("ｺﾝﾄﾛｰﾙﾃﾞｰﾀ,"), controls, ColumnStyle::Cross);
    if (w.isLocked(object))
        add(k4 + QStringLiteral("ロック,"));
    // Up to here rows were only collected; finishRows receives them in one list, so the order of
    // the add() calls is the order it is given.
    return finishRows(w, rows, k4);
}

// ---- chart -------------------------------------------------------------------------

QString chartKindName(int kind)
{
    // The place in the list stands for the stored kind, so a name put in the middle would relabel
    // the kinds after it. writeChartRows also tests these numbers directly, such as 5 for the pie
    // chart.
    return nameAt({QStringLiteral("棒グラフ"), QStringLiteral("棒グラフ(積み上げ)"),
                   QStringLiteral("面グラフ"), QStringLiteral("折れ線グラフ"),
                   QStringLiteral("レーダーチャート"), QStringLiteral("円グラフ"),
                   QStringLiteral("ドーナツグラフ"), QStringLiteral("帯グラフ"),
                   QStringLiteral("パレート図"), QStringLiteral("横棒グラフ複数"),
                   QStringLiteral("横棒グラフ積み上げ"), QStringLiteral("株価"),
                   QStringLiteral("3D 角柱 棒グラフ複数"), QStringLiteral("3D 角柱 棒グラフ積み上げ"),
                   QStringLiteral("3D 角柱 横棒グラフ複数"),
                   QStringLiteral("3D 角柱 横棒グラフ積み上げ"),
                   QStringLiteral("3D 円柱 棒グラフ複数"), QStringLiteral("3D 円柱 棒グラフ積み上げ"),
                   QStringLiteral("3D 円柱 横棒グラフ複数"),
                   QStringLiteral("3D 円柱 横棒グラフ積み上げ"), QStringLiteral("円グラフ 3D")},
                  kind);
}

QString dataModeName(int mode)
{
    return nameAt({QStringLiteral("列ﾃﾞｰﾀ"), QStringLiteral("行ﾃﾞｰﾀ"),
                   QStringLiteral("全ﾃﾞｰﾀを1系列に取得")},
                  mode);
}

QString lineText(int style, int width, COLORREF colour, bool colon = true)
{
    // `colon` changes nothing but the mark after "色"; the sub scale row passes false and so prints
    // "色" directly followed by the six digits.
    return QStringLiteral("線種:%1 太さ:%2 色%3%4")
        .arg(style)
        .arg(width)
        .arg(colon ? QStringLiteral(":") : QString())
        .arg(hex6(colour));
}

QString scaleText(bool automatic, int display, int gridLine, int subScale)
{
    // The parts are joined without separators except the blank after the automatic mark, so the
    // whole scale setting stays in one field.
    QString text;
    if (automatic)
        text += QStringLiteral("<目盛自動計算> ");
    text += nameAt({QStringLiteral("左目盛表示"), QStringLiteral("右目盛表示"),
                    QStringLiteral("両方表示"), QStringLiteral("目盛なし")},
                   display);
    text += QStringLiteral("内部罫線%1").arg(gridLine ? QStringLiteral("有") : QStringLiteral("無"));
    text += QStringLiteral("軸細分ﾒﾓﾘ%1")
                .arg(nameAt({QStringLiteral("なし"), QStringLiteral("罫線のみ"),
                             QStringLiteral("ﾒﾓﾘのみ")},
                            subScale));
    return text;
}

QString rangeText(double min, double max, double step)
{
    return QStringLiteral("min=%1 max=%2 dev=%3")
        .arg(NumberToText(min), NumberToText(max), NumberToText(step));
}

int writeChartRows(Writer &w, CDrawObj &object)
{
    auto *chart = dynamic_cast<CGraphObj *>(&object);
    if (!chart)
        return 0;
    const GRAPH_DATASET &d = chart->Data;
    const GRAPH_SETTING &g = d.Setting;
    const QString kind = QStringLiteral("ｸﾞﾗﾌ");
    const QString page = QStringLiteral("トップ頁");
    const QString s = w.prefix(kind, d.Tag, page, object);
    // A shorter prefix for the rows that say where the data comes from. It is put together here
    // from kind, tag and page alone, while `s` comes from the writer and also depends on the
    // object.
    const QString r = kind + u',' + fieldText(d.Tag) + u',' + page + u',';
    const int type = g.GraphType;
    const bool bars = type == 0 || type == 1 || type == 10;
    QStringList rows;
    const auto add = [&](const QString &line) { rows.append(line); };

    QString suffix;
    QString threeD;
    // The solid look is worded by chart kind: bars report both rotations and a depth, the pie one
    // rotation and a height. With Disp3DType 2 a bar chart reads " (立体円柱)"; a bar value other than
    // 1 or 2 adds no suffix but still fills the 3D text.
    if (g.Disp3DType != 0 && bars) {
        suffix = g.Disp3DType == 1 ? QStringLiteral(" (立体棒)")
                 : g.Disp3DType == 2 ? QStringLiteral(" (立体円柱)")
                                     : QString();
        threeD = QStringLiteral("3D,X軸回転:%1 Y軸回転:%2 深さ:%3 ")
                     .arg(g.RotateX)
                     .arg(g.RotateY)
                     .arg(g.Depth3D);
    } else if (g.Disp3DType != 0 && type == 5) {
        suffix = QStringLiteral(" (立体)");
        threeD = QStringLiteral("3D,X軸回転:%1 高さ:%2 ").arg(g.RotateX).arg(g.Height3D);
    }
    add(s + QStringLiteral("ｸﾞﾗﾌﾀｲﾌﾟ,%1%2 ").arg(chartKindName(type), suffix));
    if (g.Disp3DType != 0)
        add(s + threeD);
    if (w.full()) {
        add(s + w.positionRow(object));
        add(s + QStringLiteral("x軸目盛ﾌｫﾝﾄ,") + fontText(g.XScaleFont));
        add(s + QStringLiteral("y軸目盛ﾌｫﾝﾄ,") + fontText(g.YScaleFont));
        add(s + QStringLiteral("ﾃﾞｰﾀﾌｫﾝﾄ,") + fontText(g.LegendFont));
        // The colour is printed as a decimal number here, unlike the rows that use hex6: 255 stays
        // "255" instead of "0000ff".
        const auto deco = [](int style, COLORREF colour) {
            return QStringLiteral("文字飾り：%1 色：%2").arg(style).arg(qint64(colour));
        };
        add(s + QStringLiteral("x軸文字,") + deco(g.XFontStyle, g.XFontColor));
        add(s + QStringLiteral("Y軸文字,") + deco(g.YFontStyle, g.YFontColor));
        add(s + QStringLiteral("ﾃﾞｰﾀ文字,") + deco(g.LegendFontStyle, g.LegendFontColor));
    }
    if (w.normal()) {
        if (g.PerRecordData)
            add(s + QStringLiteral("改ﾍﾟｰｼﾞ時ﾃﾞｰﾀを更新する"));
        add(s + QStringLiteral("凡例,") + (g.Hanrei ? QStringLiteral("表示あり") : QStringLiteral("表示なし")));
        add(s + QStringLiteral("面設定,塗つぶしﾊﾟﾀｰﾝ：%1 塗つぶし色：%2")
                    .arg(g.PastPattern)
                    .arg(hex6(g.PastColor)));
        add(s + QStringLiteral("外枠線,") + lineText(g.FrameLineStyle, g.FrameLineWidth, g.FrameLineColor));
        add(s + QStringLiteral("目盛り線,") + lineText(g.MainLineStyle, g.MainLineWidth, g.MainLineColor));
        add(s + QStringLiteral("補助目盛,") + lineText(g.SubLineStyle, g.SubLineWidth, g.SubLineColor, false));
        int n = 0;
        for (const SUBSIDI &series : d.Series) {
            // Raising the counter before use numbers the series from 1. All settings of a series
            // go into one row, parted by the written "\n".
            QString text = s + QStringLiteral("系列%1ﾃﾞｰﾀ,").arg(++n);
            // Each piece gets its own arg() chain before it is joined, so a percent sign in the
            // series name cannot catch a value meant for a later piece.
            text += QStringLiteral("系列名称：%1\\n").arg(singleLine(series.Name));
            text += QStringLiteral("ﾏｰｸ：%1 ﾃﾞｰﾀ表示%2 \\n").arg(series.Marker).arg(series.ValueDisp);
            text += QStringLiteral("線種:%1 太さ%2 色：%3 \\n")
                        .arg(series.LineStyle)
                        .arg(series.LineWidth)
                        .arg(hex6(series.LineColor));
            text += QStringLiteral("塗つぶしﾊﾟﾀｰﾝ%1 塗つぶし色：%2\\n")
                        .arg(series.FillPattern)
                        .arg(hex6(series.FillColor));
            text += QStringLiteral("使用目盛%1側\\n").arg(series.ScaleSide);
            text += QStringLiteral("ｸﾞﾗﾌﾀｲﾌﾟ%1\\n").arg(series.SeriesGraph);
            if (series.OutMarkChange)
                text += QStringLiteral("管理範囲外字ﾏｰｸ変更する\\n");
            add(text);
        }
        // The counter is shared with the series loop and must start again, or the items would
        // continue the series' numbers.
        n = 0;
        for (const GRAPH_ITEM &item : d.Items)
            add(s + QStringLiteral("項目%1ﾃﾞｰﾀ,<%2> 塗つぶしﾊﾟﾀｰﾝ:%3 塗つぶし色:%4\\n")
                        .arg(++n)
                        .arg(singleLine(item.Name))
                        .arg(item.FillPattern)
                        .arg(hex6(item.FillColor)));
        const QString mode = QStringLiteral("ﾃﾞｰﾀ取得:") + dataModeName(g.DataDirection) + u',';
        // One data source is reported at most, the first that matches: grid, table, sub CSV, then
        // added CSV. A chart with a grid name is reported as fed by the grid even if TableSelect
        // is set as well. If none matches, no source row is written.
        if (!d.GridName.isEmpty()) {
            QString text = QStringLiteral("ｸﾞﾘﾄﾞTag：\"") + d.GridName + u'"';
            // The count of values is named only when the data is not read by column (DataDirection
            // 0).
            if (g.DataDirection != 0)
                text += QStringLiteral("　系列ﾃﾞｰﾀ件数：%1").arg(g.ValueLimit);
            const QString yes = QStringLiteral("○"), no = QStringLiteral("×");
            text += QStringLiteral("　１列目ｽｷｯﾌﾟ=%1 X軸指定=%2")
                        .arg(g.SkipFirstColumn ? yes : no, g.HeaderMode ? yes : no);
            add(r + QStringLiteral("ｸﾞﾘﾄﾞから,") + mode + text);
        } else if (g.TableSelect) {
            QString columns;
            // Zero and negative entries are unused places and are passed over rather than ending
            // the list: 2, 0, 5 gives "2 5 ".
            for (const int c : g.TableCols)
                if (c > 0)
                    columns += QStringLiteral("%1 ").arg(c);
            const bool subtotal = g.TableRank > 0;
            // The total wording needs both a TableRank of 0 or less and a DataDirection other than
            // 0; the rest reads as subtotal. The brackets round the choice let arg() fill the
            // columns into whichever text was picked.
            add(r + QStringLiteral("テーブルから,") + mode
                + (!subtotal && g.DataDirection != 0 ? QStringLiteral("総計：集計列=%1")
                                                     : QStringLiteral("小計：集計列 = %1"))
                      .arg(columns));
        } else if (g.FromSubCsv) {
            // Nothing follows the way of reading here, as the flag holds no name or number to
            // report.
            add(r + QStringLiteral("サブcsvから,") + mode);
        } else if (!d.AddCsvName.isEmpty() || g.CsvAddType >= 1) {
            // A name wins over the number: CsvNo is written only when AddCsvName is empty.
            add(r + QStringLiteral("追加csvから,") + mode
                + (!d.AddCsvName.isEmpty() ? QStringLiteral("追加Csv名=%1 ").arg(fieldText(d.AddCsvName))
                                           : QStringLiteral("CsvNo=%1").arg(g.CsvAddType)));
        }
        // Kinds above 4 report what their data labels show, kinds 0 to 3 their frame, axes and
        // limits. Kind 4, the radar chart, gets neither set of rows.
        if (type > 4) {
            add(s + QStringLiteral("ﾃﾞｰﾀ表示ﾀｲﾌﾟ,")
                + nameAt({QStringLiteral("項目名"), QStringLiteral("数値"), QStringLiteral("項目＋数値"),
                          QStringLiteral("項目＋％"), QStringLiteral("数値＋％"),
                          QStringLiteral("項目＋数値＋％"), QStringLiteral("なし")},
                         g.StrapType));
        } else if (type >= 0 && type <= 3) {
            add(s + QStringLiteral("枠種別,")
                + nameAt({QStringLiteral("四角(通常)"), QStringLiteral("左目盛用"),
                          QStringLiteral("右目盛用")},
                         g.LrFlameType));
            // XDataType selects which of the two label directions counts; the other is not
            // reported. Direction 0 has an empty name, so the row then ends after its heading.
            if (g.XDataType == 0)
                add(s + QStringLiteral("x軸を数値,")
                    + nameAt({QString(), QStringLiteral("文字を回転して縦に表示"),
                              QStringLiteral("文字を回転して斜め表示")},
                             g.XNumLabelDir));
            else
                add(s + QStringLiteral("x軸を文字列,")
                    + nameAt({QString(), QStringLiteral("項目名の時 横に表示"),
                              QStringLiteral("項目名の時 斜め表示")},
                             g.XStrLabelDir));
            add(s + QStringLiteral("内部罫線のｻｲﾄﾞ,")
                + (g.GridLineAxis == 0 ? QStringLiteral("左目盛") : QStringLiteral("右目盛")));
            add(s + QStringLiteral("X軸目盛,")
                + scaleText(g.XAuto, g.XScaleHidden, g.XGridLine, g.XSubScale));
            add(s + QStringLiteral("Y軸目盛,")
                + scaleText(g.YAuto, g.YAxisDisp, g.YGridLine, g.YSubScale));
            if (!g.XAuto)
                add(s + QStringLiteral("x目盛設定,") + rangeText(g.XMin, g.XMax, g.XStep));
            // One flag governs both vertical axes, so the left and the right range are written or
            // left out together.
            if (!g.YAuto) {
                add(s + QStringLiteral("Y目盛設定,") + rangeText(g.YMin, g.YMax, g.YStep));
                add(s + QStringLiteral("右Y目盛設定,") + rangeText(g.Y2Min, g.Y2Max, g.Y2Step));
            }
            // Both limits share one row and one line style, so either of them is enough to write
            // it; each value appears only if its own limit is shown, and the fill only if CtrlFill
            // is set.
            if (g.UclDisp || g.LclDisp) {
                QString text = s + QStringLiteral("管理限界線,");
                if (g.UclDisp)
                    text += QStringLiteral("上側管理限界線値=") + NumberToText(g.UclValue) + u' ';
                if (g.LclDisp)
                    text += QStringLiteral("下側管理限界線値=%1 ").arg(NumberToText(g.LclValue));
                text += QStringLiteral("線の太さ=%1 線種=%2 線色=%3 ")
                            .arg(g.CtrlLineWidth)
                            .arg(g.CtrlLineStyle)
                            .arg(hex6(g.CtrlLineColor));
                if (g.CtrlFill)
                    text += QStringLiteral("限界内塗潰ﾊﾟﾀｰﾝ%1　塗潰色=%2")
                                .arg(g.CtrlFillPattern)
                                .arg(hex6(g.CtrlFillColor));
                add(text);
            }
            // The position is written with six decimals, so 1.5 reads "1.500000", and only when
            // the centre is fixed by value; otherwise the text says it is the middle of the frame.
            // The line style is padded with zeros to six digits: 2 becomes "000002".
            if (g.CenterDisp) {
                QString text = s + QStringLiteral("中心線,");
                if (g.CenterAtValue)
                    text += QStringLiteral("指定位置x=%1 y=%2 ")
                                .arg(g.CenterX, 0, 'f', 6)
                                .arg(g.CenterY, 0, 'f', 6);
                else
                    text += QStringLiteral("枠内の真ん中");
                text += QStringLiteral("線ﾄﾞｯﾄ数=%1 線の線種=%2 線色=%3")
                            .arg(g.CenterLineWidth)
                            .arg(g.CenterLineStyle, 6, 10, QLatin1Char('0'))
                            .arg(hex6(g.CenterLineColor));
                add(text);
            }
        }
    }
    if (w.isLocked(object))
        add(s + QStringLiteral("ロック,"));
    return finishRows(w, rows, s);
}

} // namespace

// The two writers are local to this source, so registering them is the only way other code reaches
// them. Each is filed under the print type of the class it casts to; were the two swapped, both
// casts would fail and the writers would return 0.
void registerChartRowWriters()
{
    registerObjectRowWriter(CGraphObj::kPrintType, writeChartRows);
    registerObjectRowWriter(CClossTblObj::kPrintType, writeCrossRows);
}

} // namespace specreport
