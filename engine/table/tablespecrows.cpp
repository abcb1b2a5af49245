// The table's rows in the form's specification report.

#include "engine/table/tablekind.h"

#include "engine/model/formdocument.h"
#include "engine/model/specrowcolumns.h"
#include "engine/model/specrows.h"
#include "engine/table/tblprtobj.h"

#include <QStringList>

#include <algorithm>
#include <climits>

namespace specreport {

namespace {

// The codes come in two numberings: tableReportRows passes a level's nCalcKind as it stands, while
// levelText passes a column's calc entry less one. An unlisted code gives an empty string, so the
// row still appears, only without a kind name.
QString levelKindName(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("合計");
    case 1: return QStringLiteral("平均値");
    case 2: return QStringLiteral("件数");
    case 3: return QStringLiteral("最大値");
    case 4: return QStringLiteral("最小値");
    case 9: return QStringLiteral("混合");
    default: return QString();
    }
}

// Generic over the list so that MojiTate, DrawMode and Kinsok can share it; their entries need
// only nColumn and nValue. What a column without an entry yields is decided by firstValueOf.
template <class List>
int tableValue(const List &list, int column)
{
    return firstValueOf(list, column, [](const auto &e) { return e.nColumn; },
                        [](const auto &e) { return e.nValue; });
}

// Builds one level's description as parts in a fixed order. The category part comes from the
// table's settings, not the level's, so it repeats unchanged for each level.
QString levelText(const TBLSETTING &s, const SYOUKEI &level)
{
    QStringList parts;
    parts << QStringLiteral("集計欄名称:%1").arg(fieldText(level.caption));
    QString breaks = QStringLiteral("break列 :");
    // A zero ends the list early: {3, 5, 0, 7} prints 3 and 5 only. These column numbers are
    // printed as stored, unlike the array indexes below, which need +1.
    for (const int c : level.breakColumns) {
        if (c == 0)
            break;
        breaks += QStringLiteral("%1  ").arg(c);
    }
    parts << breaks;
    QString totals = QStringLiteral("集計列 :");
    for (int c = 0; c < tablelimits::kColumns; ++c) {
        // Zero means the column is not totalled, so real kinds are stored one higher than the
        // codes of levelKindName: 1 stands for 合計, 3 for 件数.
        const int kind = level.calc[size_t(c)];
        if (kind == 0)
            continue;
        // Only a mixed level (9) names the kind beside each column, since the row's heading can't
        // name a single one. With calc 4 at index 2 it gives "3:最大値 "; in another level just "3 ".
        if (level.nCalcKind == 9)
            totals += QStringLiteral("%1:%2 ").arg(c + 1).arg(levelKindName(kind - 1));
        else
            totals += QStringLiteral("%1 ").arg(c + 1);
    }
    parts << totals;
    // kubunLevel and the flag indexes count from zero and are raised by one for the report;
    // kubunColumn is printed as stored.
    if (s.kubunCount > 0) {
        QString category = QStringLiteral("区分集計 : レベル=%1 項目列=%2 表示=%3")
                               .arg(s.kubunLevel + 1)
                               .arg(s.kubunColumn)
                               .arg(s.kubunPlacement == 1 ? QStringLiteral("上側")
                                                          : QStringLiteral("下側"));
        category += QStringLiteral("   区分集計列　");
        for (int c = 0; c < tablelimits::kColumns; ++c)
            if (s.kubunFlags[size_t(c)])
                category += QStringLiteral("%1 ").arg(c + 1);
        parts << category;
    }
    QString ratios;
    // The first entry whose total column is zero ends the list. An entry with base 0, total column
    // 4 and ratio column 5 prints "(対小中計:4->5) ".
    for (const RATIOENTRY &r : level.ratios) {
        if (r.nTotalColumn == 0)
            break;
        ratios += QStringLiteral("(%1:%2->%3) ")
                      .arg(r.nBase == 0 ? QStringLiteral("対小中計") : QStringLiteral("対総合"))
                      .arg(r.nTotalColumn)
                      .arg(r.nRatioColumn);
    }
    if (!ratios.isEmpty())
        parts << QStringLiteral("比率計算列 :") + ratios;
    if (level.bPageBreak)
        parts << QStringLiteral("ﾌﾞﾚｰｸ後改頁\n");
    // The separator is a backslash followed by the letter n, two characters and not a line break,
    // so the parts stay within one report row.
    return parts.join(QStringLiteral("\\n"));
}

} // namespace

// Gathers rows in report order and hands them to finishRows, whose result it returns; an object
// that is not a table gives 0 and no rows. Rows outside the normal() and full() tests depend on
// the table's settings alone, so a new row must be placed by the modes it belongs to.
int tableReportRows(const CDrawObj &object, ObjectRows &w)
{
    const auto *table = dynamic_cast<const CTblPrtObj *>(&object);
    if (!table)
        return 0;
    const TBLSETTING &s = table->s;
    const FormDocument &doc = w.document();
    // A font number unknown to the document falls back to the document's default font.
    const auto fontOf = [&](int number) {
        CFont *font = doc.FontAt(number);
        return font ? font : doc.DefaultFont();
    };
    // The clamped count bounds the walks over the fixed per-column arrays, so use it here rather
    // than colmCnt.
    const int columns = std::clamp(s.colmCnt, 0, tablelimits::kColumns);
    // Commas separate the report's fields. This prefix leaves the fourth field empty and the text
    // starts in the fifth; p3 has one comma fewer, so its rows fill the fourth themselves, for
    // example with ﾀｲﾄﾙ欄.
    const QString p = QStringLiteral("ﾃｰﾌﾞﾙ,,,,");
    const QString p3 = QStringLiteral("ﾃｰﾌﾞﾙ,,,");
    const bool carry = s.KurikosiKind > 0;
    QStringList rows;
    const auto add = [&](const QString &line) { rows.append(line); };

    if (w.normal())
        add(p + QStringLiteral("列数=%1 ,").arg(columns));
    if (w.full()) {
        // The report gives the table's first-page corner and end line (the
        // canvas rectangle starts half a pitch left of that corner, at the
        // frame); its width is that of its columns as drawn (a column takes
        // its length plus one character pitch, up to the first split).
        RECT r = table->m_rect;
        // Left, top and right are replaced in this copy; the bottom stays that of m_rect.
        r.left = s.pnt.x;
        r.top = s.pnt.y;
        const int pitch = table->m_nCharPitch > 0 ? table->m_nCharPitch : s.WIDTH;
        // With a split, only the columns before the first split position count. The clamp keeps
        // that position within the columns the loop may index.
        const int upTo = s.splitCount > 0 ? std::clamp(s.splitPos[0], 0, columns) : columns;
        long long width = 0;
        // The sum runs in long long (1LL widens each product) and is clamped back to int below.
        // Lengths 10 and 5 at pitch 20 give (11 + 6) * 20 = 340.
        for (int c = 0; c < upTo; ++c)
            width += (std::clamp(s.len[size_t(c)], 0, 10000) + 1LL) * pitch;
        r.right = int(std::clamp<long long>(r.left + width, INT_MIN, INT_MAX));
        add(p + QStringLiteral("表示位置,Z層= %1 ").arg(w.objectIndex()) + ObjectRows::rectText(r));
        add(p + QStringLiteral("ﾀｲﾄﾙ標準 ﾌｫﾝﾄ,") + fontText(fontOf(s.titleFontNumber)));
        if (!s.TytlFont.empty()) {
            std::vector<ColumnFont> fonts;
            for (const FONTINFO &f : s.TytlFont)
                fonts.push_back({f.nColumn, f.font.get()});
            add(p + columnFontsText(QStringLiteral("ﾀｲﾄﾙ　列ﾌｫﾝﾄ,"), fonts));
        }
        add(p + QStringLiteral("ﾃｰﾌﾞﾙ標準 ﾌｫﾝﾄ,") + fontText(fontOf(s.detailFontNumber)));
        if (!s.MeiFont.empty()) {
            std::vector<ColumnFont> fonts;
            for (const FONTINFO &f : s.MeiFont)
                fonts.push_back({f.nColumn, f.font.get()});
            add(p + columnFontsText(QStringLiteral("明細　列ﾌｫﾝﾄ,"), fonts));
        }
        if (!s.colmOffset.empty()) {
            std::vector<ColumnOffset> offsets;
            // Offsets not in use are passed on too, marked by their flag, so detailOffsetText sees
            // the whole list.
            for (const COLMOFFSET &o : s.colmOffset)
                offsets.push_back({o.nColumn, o.bInUse != 0, o.x, o.y});
            add(p + detailOffsetText(offsets));
        }
    }
    // With SamePg at 1 a single position serves all pages; otherwise the first page and the second
    // get their own pair. Only the tops change sign: a pnt.y of -250 prints top=250, while the end
    // lines are printed as stored.
    if (w.normal()) {
        // Tops are stored y-up: the report gives distances from the form's top.
        if (s.SamePg == 1)
            add(p + QStringLiteral("ﾃｰﾌﾞﾙ位置,top=%1  bottom=%2 ").arg(-s.pnt.y).arg(s.endline));
        else
            add(p + QStringLiteral("ﾃｰﾌﾞﾙ位置,1ﾍﾟｰｼﾞ目 (top=%1  bottom=%2)\\n2ﾍﾟｰｼﾞ目 (top=%3  bottom=%4)")
                        .arg(-s.pnt.y)
                        .arg(s.endline)
                        .arg(-s.nextpnt.y)
                        .arg(s.nextendline));
        if (s.AddSpace > 0)
            add(p + QStringLiteral("文字の前or後に1文字空白付加"));
        if (!s.tytlkeisen.empty()) {
            QString text = QStringLiteral("ﾀｲﾄﾙ欄,ｻﾌﾞﾀｲﾄﾙ,");
            for (const TYTLKEISENINFO &k : s.tytlkeisen)
                text += QStringLiteral("<colm:%1 cnt=%2 %3> ")
                            .arg(k.nColumn + 1)
                            .arg(k.nCount)
                            .arg(titleText(k.text));
            add(p3 + text);
        }
        QString titles = QStringLiteral("ﾀｲﾄﾙ欄,ﾀｲﾄﾙ,");
        for (const QString &title : s.titleTexts)
            titles += u'<' + titleText(title) + QStringLiteral("> ");
        add(p3 + titles);
        add(p3 + characterCountsText(s.len.data(), columns));
        if (carry) {
            QString caption = s.Kurikosi;
            // A comma in the caption would start a new report field, so "A,B" is written as "A/B".
            // The change is made on a copy, leaving the settings as they are.
            caption.replace(u',', u'/');
            add(p3 + QStringLiteral("繰越表示,繰越文字,\"") + singleLine(caption)
                + QStringLiteral("\"\\n"));
            add(p3 + QStringLiteral("繰越表示,ﾀｲﾄﾙ表示,表示列:%1").arg(s.KurikosiColumn));
        }
        TextOptions options;
        options.columns = columns;
        // These lambdas capture locals by reference, so options must not be kept beyond this call.
        options.vertical = [&](int c) { return tableValue(s.MojiTate, c); };
        options.richText = [&](int c) { return tableValue(s.DrawMode, c); };
        options.lineRules = [&](int c) { return tableValue(s.Kinsok, c); };
        rows += textOptionRows(p3, options, ColumnStyle::Table);
        const int bottoms = std::clamp(s.BottomColmCnt, 0, tablelimits::kColumns);
        for (int c = 0; c < bottoms; ++c) {
            const BOTTOMSUM &sum = s.BottomSum[size_t(c)];
            QString text = p3 + QStringLiteral("集計欄,列:%1,").arg(c + 1);
            // Kind 1 totals a detail column and kind 2 shows its expression in quotes; any other
            // kind shows fixed text. bottomTexts may be shorter than the column count, and a
            // missing text prints as an empty pair of brackets.
            if (sum.nKind == 1)
                text += QStringLiteral("明細列 %1 の合計").arg(sum.nColumn);
            else if (sum.nKind == 2)
                text += u'"' + singleLine(QStringLiteral("expression = <%1>").arg(sum.expression))
                        + u'"';
            else
                text += u'<' + titleText(c < int(s.bottomTexts.size()) ? s.bottomTexts[size_t(c)]
                                                                       : QString())
                        + QStringLiteral("> ");
            add(text);
        }
        int n = 0;
        for (const SYOUKEI &level : s.Syoukei) {
            // The rank is the level's place in Syoukei, counted from 1, so the order of that list
            // shows in the report.
            ++n;
            add(p3 + QStringLiteral("明細集計,ﾗﾝｸ=%1 %2,").arg(n).arg(levelKindName(level.nCalcKind))
                + levelText(s, level));
        }
    }
    // A negative Marg[2] means there is no merge row; the other merge values are not tested.
    if (s.Marg[2] >= 0)
        add(p3 + mergeText(MergeSetting{s.Marg[0], s.Marg[1], s.Marg[2], s.SinglMarg[0],
                                        s.SinglMarg[1], -1},
                           ColumnStyle::Table));
    if (!s.Kugiri.empty()) {
        std::vector<int> separated;
        for (const KUGIRI &k : s.Kugiri)
            separated.push_back(k.nColumn);
        add(p + thousandsText(separated));
    }
    std::vector<ColumnControl> controls;
    // Only a bZ of exactly 1 is passed on as set.
    for (const CNTROL &c : s.Cntrol)
        controls.push_back({c.nColumn, c.nKind, c.nNumber, c.text, c.bZ == 1});
    rows += controlRows(p3 + QStringLiteral("ｺﾝﾄﾛｰﾙﾃﾞｰﾀ,"), controls, ColumnStyle::Table);
    // Split and hidden-column settings are reported in normal mode only; the other special
    // settings below are reported in every mode.
    const QString special = p3 + QStringLiteral("特殊設定,");
    if (w.normal() && s.splitCount > 0)
        add(special + QStringLiteral("明細折返有り"));
    if (w.normal() && s.HIDECOLM == 1)
        add(special + QStringLiteral("ﾃﾞｰﾀの無列非表示設定"));
    if (s.HSHIDE == 1)
        add(special + QStringLiteral("小計合計集計で明細を表示しない"));
    if (carry)
        add(special + QStringLiteral("繰越欄表示,ﾀｲﾄﾙ列:%1 ﾀｲﾄﾙ文字:<%2>")
                          .arg(s.KurikosiColumn)
                          .arg(singleLine(s.Kurikosi)));
    // The text's own leading comma leaves the fourth field empty, which puts ロック in the fifth.
    if (w.isLocked(object))
        add(p3 + QStringLiteral(",ロック,"));
    return finishRows(w, rows, p);
}

} // namespace specreport
