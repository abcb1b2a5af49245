// The chart's rows in the form's specification report.

#include "engine/chart/chartkind.h"

#include "engine/base/numtext.h"
#include "engine/chart/graphobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/specrowcolumns.h"
#include "engine/model/specrows.h"

#include <QStringList>

#include <algorithm>

namespace specreport {

namespace {

// A name's position in this list is the chart kind's code, so 5 is the pie and 11 the stock chart.
// A name inserted in the middle would shift the codes of those after it.
QString chartKindName(int kind)
{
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

// Formats one line's style, width and colour. With colon false the third argument is an empty
// string, but it still uses up %3, so the colour lands in %4 either way.
QString lineText(int style, int width, COLORREF colour, bool colon = true)
{
    return QStringLiteral("線種:%1 太さ:%2 色%3%4")
        .arg(style)
        .arg(width)
        .arg(colon ? QStringLiteral(":") : QString())
        .arg(hex6(colour));
}

// Builds the text of one axis from its codes; the X and Y rows share it. The codes index the name
// lists from 0: display 2 means scales on both sides, subScale 1 means rules alone.
QString scaleText(bool automatic, int display, int gridLine, int subScale)
{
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

} // namespace

// Collects the chart's rows in a local list and hands them to finishRows at the end. The kind row
// comes first, then the blocks that w.full() and w.normal() switch on, then the lock row. An
// object that is not a chart gives 0 before w is touched.
int chartReportRows(const CDrawObj &object, ObjectRows &w)
{
    const auto *chart = dynamic_cast<const CGraphObj *>(&object);
    if (!chart)
        return 0;
    const GRAPH_DATASET &d = chart->Data;
    const GRAPH_SETTING &g = d.Setting;
    const QString kind = QStringLiteral("ｸﾞﾗﾌ");
    const QString page = QStringLiteral("トップ頁");
    const QString s = w.prefix(kind, d.Tag, page, object);
    // A second prefix, put together here from kind, tag and page instead of by w.prefix. The rows
    // that name the data source start with it; the other rows start with s.
    const QString r = kind + u',' + fieldText(d.Tag) + u',' + page + u',';
    const int type = g.GraphType;
    const bool bars = type == 0 || type == 1 || type == 10;
    QStringList rows;
    const auto add = [&](const QString &line) { rows.append(line); };

    QString suffix;
    QString threeD;
    // Bars report both rotations and a depth, while the pie below reports one rotation and a
    // height. Mode 1 is named as prism and 2 as cylinder; another mode other than 0 leaves the
    // suffix empty but still gives the rotation text.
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
        // Text colours are written as decimal numbers, unlike the line and fill colours, which go
        // through hex6: pure red, 0x0000FF, appears as 255.
        const auto deco = [](int style, COLORREF colour) {
            return QStringLiteral("文字飾り：%1 色：%2").arg(style).arg(qint64(colour));
        };
        add(s + QStringLiteral("x軸文字,") + deco(g.XFontStyle, g.XFontColor));
        add(s + QStringLiteral("Y軸文字,") + deco(g.YFontStyle, g.YFontColor));
        add(s + QStringLiteral("ﾃﾞｰﾀ文字,") + deco(g.LegendFontStyle, g.LegendFontColor));
    }
    // Asked separately from w.full() above, so the rows of this block depend on this answer alone.
    if (w.normal()) {
        // This row appears just when the flag is set, whereas the legend row below is written for
        // both states.
        if (g.PerRecordData)
            add(s + QStringLiteral("改ﾍﾟｰｼﾞ時ﾃﾞｰﾀを更新する"));
        add(s + QStringLiteral("凡例,") + (g.Hanrei ? QStringLiteral("表示あり") : QStringLiteral("表示なし")));
        add(s + QStringLiteral("面設定,塗つぶしﾊﾟﾀｰﾝ：%1 塗つぶし色：%2")
                    .arg(g.PastPattern)
                    .arg(hex6(g.PastColor)));
        add(s + QStringLiteral("外枠線,") + lineText(g.FrameLineStyle, g.FrameLineWidth, g.FrameLineColor));
        add(s + QStringLiteral("目盛り線,") + lineText(g.MainLineStyle, g.MainLineWidth, g.MainLineColor));
        add(s + QStringLiteral("補助目盛,") + lineText(g.SubLineStyle, g.SubLineWidth, g.SubLineColor, false));
        // The counter is raised before use, so the first series is number 1. The item loop below
        // uses the same variable and needs it set back to 0 first.
        int n = 0;
        for (const SUBSIDI &series : d.Series) {
            QString text = s + QStringLiteral("系列%1ﾃﾞｰﾀ,").arg(++n);
            // The doubled backslash puts the two characters backslash and n into the text, not a
            // line break. A series therefore stays one entry in rows, however many parts its text
            // has.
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
        n = 0;
        for (const GRAPH_ITEM &item : d.Items)
            add(s + QStringLiteral("項目%1ﾃﾞｰﾀ,<%2> 塗つぶしﾊﾟﾀｰﾝ:%3 塗つぶし色:%4\\n")
                        .arg(++n)
                        .arg(singleLine(item.Name))
                        .arg(item.FillPattern)
                        .arg(hex6(item.FillColor)));
        // Worked out once, because each of the four source rows below carries it between its
        // heading and its own details.
        const QString mode = QStringLiteral("ﾃﾞｰﾀ取得:") + dataModeName(g.DataDirection) + u',';
        // The first source that applies wins: grid, table, sub CSV, then additional CSV. A chart
        // with both a grid name and TableSelect set reports the grid alone, and a chart with none
        // of them gets no source row.
        if (!d.GridName.isEmpty()) {
            // The grid name is joined with + and arg is called on the later literals alone, so a
            // percent sign in the name is not taken for a place marker.
            QString text = QStringLiteral("ｸﾞﾘﾄﾞTag：\"") + d.GridName + u'"';
            if (g.DataDirection != 0)
                text += QStringLiteral("　系列ﾃﾞｰﾀ件数：%1").arg(g.ValueLimit);
            const QString yes = QStringLiteral("○"), no = QStringLiteral("×");
            text += QStringLiteral("　１列目ｽｷｯﾌﾟ=%1 X軸指定=%2")
                        .arg(g.SkipFirstColumn ? yes : no, g.HeaderMode ? yes : no);
            add(r + QStringLiteral("ｸﾞﾘﾄﾞから,") + mode + text);
        } else if (g.TableSelect) {
            QString columns;
            // Columns are held counted from 1, with 0 for an unused place, so the stored values 4,
            // 0, 6 are listed as "4 6 ".
            for (const int c : g.TableCols)
                if (c > 0)
                    columns += QStringLiteral("%1 ").arg(c);
            const bool subtotal = g.TableRank > 0;
            // The total wording needs both a rank of 0 or less and a direction other than 0. The
            // parentheses around the choice make arg fill in the columns whichever literal is
            // taken.
            add(r + QStringLiteral("テーブルから,") + mode
                + (!subtotal && g.DataDirection != 0 ? QStringLiteral("総計：集計列=%1")
                                                     : QStringLiteral("小計：集計列 = %1"))
                      .arg(columns));
        } else if (g.FromSubCsv) {
            add(r + QStringLiteral("サブcsvから,") + mode);
        } else if (!d.AddCsvName.isEmpty() || g.CsvAddType >= 1) {
            // A file name takes precedence over the number: CsvNo is written just when the name is
            // empty, which the condition above allows from type 1 upwards.
            add(r + QStringLiteral("追加csvから,") + mode
                + (!d.AddCsvName.isEmpty() ? QStringLiteral("追加Csv名=%1 ").arg(fieldText(d.AddCsvName))
                                           : QStringLiteral("CsvNo=%1").arg(g.CsvAddType)));
        }
        // Kind 4, the radar chart, matches neither this branch nor the next, so it gets neither a
        // data label row nor axis rows.
        if (type > 4) {
            // Named by what the segments show (the chart's own codes, with
            // the percentage alone at 2 and no text at 7).
            add(s + QStringLiteral("ﾃﾞｰﾀ表示ﾀｲﾌﾟ,")
                + nameAt({QStringLiteral("項目名"), QStringLiteral("数値"), QStringLiteral("％"),
                          QStringLiteral("項目＋数値"), QStringLiteral("項目＋％"),
                          QStringLiteral("数値＋％"), QStringLiteral("項目＋数値＋％"),
                          QStringLiteral("なし")},
                         g.StrapType));
        } else if (type >= 0 && type <= 3) {
            add(s + QStringLiteral("枠種別,")
                + nameAt({QStringLiteral("四角(通常)"), QStringLiteral("左目盛用"),
                          QStringLiteral("右目盛用")},
                         g.LrFlameType));
            // Numeric and text labels keep their direction in separate fields, and XDataType
            // decides which one is reported. Direction 0 has an empty name, so that row ends after
            // its comma.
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
            // Fixed limits are reported just for an axis that is not automatic, so that a range
            // the chart does not take from the user is left out.
            if (!g.XAuto)
                add(s + QStringLiteral("x目盛設定,") + rangeText(g.XMin, g.XMax, g.XStep));
            if (!g.YAuto) {
                add(s + QStringLiteral("Y目盛設定,") + rangeText(g.YMin, g.YMax, g.YStep));
                add(s + QStringLiteral("右Y目盛設定,") + rangeText(g.Y2Min, g.Y2Max, g.Y2Step));
            }
            // Both control limits share one row, because they share one line width, style and
            // colour. Either limit alone is enough to bring the row out, and the row then names
            // just the limits that are shown.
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
            // The position is written with six decimals, so 1.5 becomes 1.500000. The line style
            // is padded with zeros to six digits, so 2 becomes 000002.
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
    // Stands outside the blocks above, so a locked chart is marked whatever level of detail was
    // asked for.
    if (w.isLocked(object))
        add(s + QStringLiteral("ロック,"));
    return finishRows(w, rows, s);
}

} // namespace specreport
