// Report rows of grids and tables, and the column row groups that cross
// tables share with them.

#include "output/docs/specreportobjects.h"
#include "output/docs/specreportcolumns.h"

#include "engine/chart/graphobj.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/table/tblprtobj.h"
#include "output/docs/specreport.h"

#include <QStringList>

#include <algorithm>
#include <climits>

namespace specreport {

// An index below zero or past the end gives an empty string, so an unknown stored mode leaves its
// name blank in the row instead of reading outside the list.
QString nameAt(const QStringList &names, int index)
{
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

// Works on its own copy of the text. The pattern is the two characters backslash and n, not a line
// feed, so a title stored as A\nB is reported as A・B.
QString titleText(QString text)
{
    text.replace(QStringLiteral("\\n"), QStringLiteral("・"));
    return text;
}

// Sends the collected rows to the writer and returns 1 if there was at least one, else 0. In
// normal mode an object without rows is still reported, by the fallback text alone. The list comes
// in by value, so adding that fallback does not touch the caller's rows.
int finishRows(Writer &w, QStringList rows, const QString &alone)
{
    if (rows.isEmpty() && w.normal())
        rows.append(alone);
    for (const QString &line : std::as_const(rows))
        w.row(line);
    return rows.isEmpty() ? 0 : 1;
}

namespace {

// The two functors hide the different member names of the grid and table lists. The scan stops at
// the first entry for the column, so later duplicates have no effect. A column without an entry
// gives 0, which a caller cannot tell from a stored 0.
template <class List, class Column, class Value>
int firstValueOf(const List &list, int column, Column columnOf, Value valueOf)
{
    for (const auto &entry : list)
        if (columnOf(entry) == column)
            return valueOf(entry);
    return 0;
}

} // namespace

// ---- shared column row groups ------------------------------------------------------

QString columnFontsText(const QString &label, const std::vector<ColumnFont> &fonts)
{
    QString text = label;
    // Column numbers are held from 0 and reported from 1. The fonts are plain pointers borrowed
    // from the object, so the list must not outlive it.
    for (const ColumnFont &f : fonts)
        text += QStringLiteral("%1列<%2> %3ﾎﾟｲﾝﾄ ")
                    .arg(f.column + 1)
                    .arg(faceOf(f.font))
                    .arg(pointSize(FormDocument::FontHeightOf(f.font)));
    return text;
}

// Reports one offset at most: the first entry in use, whatever the later ones hold. If no entry is
// in use the label comes back alone, and the caller still writes that row.
QString detailOffsetText(const std::vector<ColumnOffset> &offsets)
{
    QString text = QStringLiteral("明細ｵﾌｾｯﾄ,");
    for (const ColumnOffset &o : offsets) {
        if (o.set) {
            text += QStringLiteral("%1列 X=%2 y=%3").arg(o.column + 1).arg(o.x).arg(o.y);
            break;
        }
    }
    return text;
}

// The caller must make sure that lengths holds at least count entries, as nothing is checked here.
// Lengths 10 and 8 give "<1:10> <2:8> ", and a count of 0 gives the label alone.
QString characterCountsText(const int *lengths, int count)
{
    QString text = QStringLiteral("明細欄,文字数,");
    for (int c = 0; c < count; ++c)
        text += QStringLiteral("<%1:%2> ").arg(c + 1).arg(lengths[c]);
    return text;
}

// Gives one row for each option switched on, ordered by column first and by option within the
// column. The three callbacks must all be set, since each is called for every column. The style
// changes only the wording of the label, not which rows appear.
QStringList textOptionRows(const QString &p, const TextOptions &options, ColumnStyle style)
{
    QStringList rows;
    for (int c = 0; c < options.columns; ++c) {
        // The position in this array decides the label below: 0 vertical text, 1 tag mode, 2 line
        // rules. A change of order here needs the same change in the branches on k.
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
            // Only the label goes through arg. The prefix stays outside it, because a percent sign
            // followed by a digit in an object's tag would otherwise be taken for a placeholder.
            rows.append(p + QStringLiteral("明細欄,") + text.arg(c + 1));
        }
    }
    return rows;
}

// Takes columns counted from 0: 0 and 3 are reported as "1列 4列 ".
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
    // Any interval other than 0 selects the fixed merge, whose start and end are printed as
    // stored. The variable merge below counts from 0 and adds one, so a start of 0 and an end of 2
    // read as columns 1 to 3 there.
    if (m.interval != 0) {
        text += QStringLiteral("固定ﾏｰｼﾞ,開始列=%1 終了列=%2 行間隔=%3")
                    .arg(m.start)
                    .arg(m.end)
                    .arg(m.interval);
        return text;
    }
    text += QStringLiteral("変動ﾏｰｼﾞ,開始列=%1 終了列=%2").arg(m.start + 1).arg(m.end + 1);
    // A second merge is reported for tables alone, and a start of 0 means there is none.
    if (style == ColumnStyle::Table && m.secondStart > 0)
        text += QStringLiteral(" 第二ﾏｰｼﾞ開始列=%1 終了列=%2")
                    .arg(m.secondStart + 1)
                    .arg(m.secondEnd + 1);
    // Here the "none" value is -1, since 0 is a valid column. Grids and tables pass -1.
    if (style == ColumnStyle::Cross && m.single >= 0)
        text += QStringLiteral(" 個別ﾏｰｼﾞ=%1 ").arg(m.single + 1);
    return text;
}

DigitSetting splitDigits(int value)
{
    // One signed byte: tens are the position, units the rounding.
    const auto byte = static_cast<signed char>(value);
    DigitSetting d;
    // The remainder takes the sign of the dividend in C++, so a negative byte gives a negative or
    // zero unit here. The next step lifts it into 0 to 9, and the tens are then worked out from
    // the corrected unit. For 25 this gives tens 2 and units 5; for -15 the remainder -5 becomes 5
    // and the tens are (-15 - 5) / 10 = -2.
    d.units = byte % 10;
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

// Turns each control entry into one row, in list order. A kind that has no row for this style
// leaves through continue, which skips the append after the switch, so its half-built text is
// dropped.
QStringList controlRows(const QString &p, const std::vector<ColumnControl> &controls,
                        ColumnStyle style)
{
    QStringList rows;
    const bool grid = style == ColumnStyle::Grid;
    const auto quotedMacro = [](const QString &text) { return u'"' + singleLine(text) + u'"'; };
    for (const ColumnControl &c : controls) {
        QString text = p + QStringLiteral("%1 ").arg(c.column + 1);
        switch (c.kind) {
        case 1: {
            // Narrowed to a signed byte as in splitDigits, so that the sign tests here and the
            // split below see the same value: a stored 241 counts as -15.
            const int digits = static_cast<signed char>(c.digits);
            // Decided once, because the opening and closing quotes must agree. A negative digit
            // value without text is written unquoted. Digits of 25 without text give an opening
            // quote, "2位 ", the name for rounding 5 and the closing quote.
            const bool quoted = digits > 0 || !c.text.isEmpty();
            text += QStringLiteral("数値処理,");
            if (quoted)
                text += u'"';
            if (!c.text.isEmpty())
                text += u'<' + c.text + QStringLiteral(">  ");
            // Zero means that no rounding is set; a negative value still has to be reported, hence
            // the test against 0 and not for a positive number.
            if (digits != 0) {
                const DigitSetting d = splitDigits(digits);
                text += QStringLiteral("%1位 ").arg(d.tens) + columnRoundingName(d.units);
            }
            if (quoted)
                text += u'"';
            break;
        }
        case 2:
            // Grids show the date text as stored, the other styles pass it through quotedText.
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
            // For a grid the row only says that a link exists; its text is left out.
            if (!grid)
                text += c.text;
            break;
        case 8: text += QStringLiteral("読込時ﾏｸﾛ,") + quotedMacro(c.text); break;
        case 9: text += QStringLiteral("表示時ﾏｸﾛ,") + quotedMacro(c.text); break;
        case 10:
            // Running totals have no row in the grid style, so the entry is skipped as a whole.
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

namespace {

// ---- grid --------------------------------------------------------------------------

QString gridPageName(int mode)
{
    return nameAt({QStringLiteral("トップ頁"), QStringLiteral("改ページ毎"),
                   QStringLiteral("末尾の頁"), QStringLiteral("全ページﾞ"),
                   QStringLiteral("改ﾍﾟｰｼﾞ最終ﾍﾟｰｼﾞ")},
                  mode);
}

// Adapter for grid lists, whose entries name their members column and value. The result is 0 for a
// column without an entry, which textOptionRows takes as "option off".
template <class List>
int gridValue(const List &list, int column)
{
    return firstValueOf(list, column, [](const auto &e) { return e.column; },
                        [](const auto &e) { return e.value; });
}

// Collects the rows of a grid in report order and writes them in one go at the end. An object of
// another class gives 0 and no output. Fonts and position belong to the full report, data and
// titles to the normal one, while merges, separators, controls and the lock are added whatever the
// mode.
int writeGridRows(Writer &w, CDrawObj &object)
{
    auto *grid = dynamic_cast<CGridObj *>(&object);
    if (!grid)
        return 0;
    const GRIDDEFAULT &d = grid->d;
    // This count bounds the loops over the fixed-size title and length arrays below, so a damaged
    // or oversized stored value must not get past this line.
    const int columns = std::clamp(d.colmCnt, 0, grid::kMaxColumns);
    const QString kind = QStringLiteral("ｸﾞﾘｯﾄﾞ");
    const QString p = w.prefix(kind, d.Tag, gridPageName(d.PRINTPAGE), object);
    // The prefix without its last character, for rows that carry a section label of their own. The
    // table writer has the same pair in p and p3, which differ by one comma.
    const QString p0 = p.left(p.size() - 1);
    const QString t = kind + u',' + fieldText(d.Tag) + u',';
    QStringList rows;
    const auto add = [&](const QString &line) { rows.append(line); };

    if (w.normal() && d.flexgrid) {
        QString heights;
        for (const int h : d.flexcolmhi)
            heights += QStringLiteral("%1 ").arg(h);
        add(t + QStringLiteral(",ﾌﾚｯｸｽｸﾞﾘｯﾄﾞ,行高さ,") + heights);
    }
    if (w.full()) {
        add(p + w.positionRow(object));
        add(p + QStringLiteral("ﾀｲﾄﾙ標準ﾌｫﾝﾄ,") + fontText(d.DetailFont));
        if (!d.TytlFont.empty()) {
            std::vector<ColumnFont> fonts;
            for (const grid::FONTINFO &f : d.TytlFont)
                fonts.push_back({f.column, f.font.get()});
            add(p + columnFontsText(QStringLiteral("ﾀｲﾄﾙ　列ﾌｫﾝﾄ,"), fonts));
        }
        add(p + QStringLiteral("ｸﾞﾘｯﾄﾞ標準 ﾌｫﾝﾄ,") + fontText(d.DetailFont));
        // Gathered outside the font check because two rows use it: the detail font row, if there
        // are column fonts, and the offset row after it.
        std::vector<ColumnOffset> offsets;
        for (const grid::COLMOFFSET &o : d.colmOffset)
            offsets.push_back({o.column, o.set != 0, o.x, o.y});
        if (!d.MeiFont.empty()) {
            std::vector<ColumnFont> fonts;
            for (const grid::FONTINFO &f : d.MeiFont)
                fonts.push_back({f.column, f.font.get()});
            QString text = columnFontsText(QStringLiteral("明細　列ﾌｫﾝﾄ,"), fonts);
            // As in detailOffsetText, the first offset in use stands for the whole list.
            for (const ColumnOffset &o : offsets) {
                if (o.set) {
                    text += QStringLiteral("ｵﾌｾｯﾄ X=%1 y=%2").arg(o.x).arg(o.y);
                    break;
                }
            }
            add(p + text);
        }
        if (!offsets.empty())
            add(p + detailOffsetText(offsets));
    }
    if (w.normal()) {
        QString data;
        // A file name wins over a file number. With neither a name nor a number of at least 1 the
        // text stays empty, and then the axis swap is not reported either.
        if (!d.AddCsvFile.isEmpty())
            data = QStringLiteral("追加Csv名=%1 ").arg(fieldText(d.AddCsvFile));
        else if (d.AddCsvNo >= 1)
            data = QStringLiteral("追加CsvNo=%1 ").arg(d.AddCsvNo);
        if (!data.isEmpty()) {
            if (d.AddCsvSwapXY)
                data += QStringLiteral(",ﾃﾞｰﾀ取得:軸変換");
            add(p0 + QStringLiteral("データ,") + data);
        }
        // A stored row count of 0 stands for a variable number of rows and is shown as a word, not
        // as a number.
        add(p + QStringLiteral("列数 行数,")
            + (d.Rows == 0 ? QStringLiteral("colms:%1 rows:可変長 ").arg(columns)
                           : QStringLiteral("colms:%1 rows:%2 ").arg(columns).arg(d.Rows)));
        if (d.packLine == 1)
            add(p + QStringLiteral("空白行を詰めて表示"));
        if (d.existColmLine == 1)
            add(p + QStringLiteral("外枠表示,ﾃﾞｰﾀがある行まで表示"));
        if (d.TSIDE > 0)
            add(p);
        QString titles = QStringLiteral("ﾀｲﾄﾙ欄,");
        for (int c = 0; c < columns; ++c)
            titles += u'<' + titleText(d.titles[size_t(c)]) + QStringLiteral("> ");
        add(p + titles);
        if (d.DATAKAIPG)
            add(p + QStringLiteral("改ﾍﾟｰｼﾞ時ﾃﾞｰﾀを更新する"));
        add(p0 + characterCountsText(d.len.data(), columns));
        // The callbacks hold references to the grid's lists, so the options must be used while the
        // grid exists, as happens right below.
        TextOptions options;
        options.columns = columns;
        options.vertical = [&](int c) { return gridValue(d.MojiTate, c); };
        options.richText = [&](int c) { return gridValue(d.DrawMode, c); };
        options.lineRules = [&](int c) { return gridValue(d.Kinsok, c); };
        rows += textOptionRows(p0, options, ColumnStyle::Grid);
    }
    // The third value is the row interval and also the switch: negative means no merge, 0 a
    // variable merge and anything above 0 a fixed one. The grid has no second or single merge,
    // hence the 0, 0 and -1.
    if (d.Marg[2] >= 0)
        add(p + mergeText(MergeSetting{d.Marg[0], d.Marg[1], d.Marg[2], 0, 0, -1},
                          ColumnStyle::Grid));
    if (!d.Kugiri.empty()) {
        std::vector<int> separated;
        for (const grid::KUGIRI &k : d.Kugiri)
            separated.push_back(k.column);
        add(p + thousandsText(separated));
    }
    // Copies the grid's entries into the common shape so that controlRows can serve grids and
    // tables alike. A param of 1 becomes the shrink-to-frame flag, which matters for kind 6 only.
    std::vector<ColumnControl> controls;
    for (const grid::CNTROL &c : d.Cntrol)
        controls.push_back({c.column, c.kind, c.code, c.text, c.param == 1});
    rows += controlRows(p, controls, ColumnStyle::Grid);
    if (w.isLocked(object))
        add(t + QStringLiteral(", ,ロック,"));
    return finishRows(w, rows, p);
}

// ---- table -------------------------------------------------------------------------

QString levelKindName(int kind)
{
    // Kind 9 is a mixed level, for which levelText names the calculation column by column. An
    // unknown kind gives an empty name.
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

// Counterpart of gridValue for the table lists, whose entries use nColumn and nValue.
template <class List>
int tableValue(const List &list, int column)
{
    return firstValueOf(list, column, [](const auto &e) { return e.nColumn; },
                        [](const auto &e) { return e.nValue; });
}

// Builds the description of one total level from parts joined into a single field. The category
// settings come from the table and not from the level, so they are repeated in the text of each
// level.
QString levelText(const TBLSETTING &s, const SYOUKEI &level)
{
    QStringList parts;
    parts << QStringLiteral("集計欄名称:%1").arg(fieldText(level.caption));
    QString breaks = QStringLiteral("break列 :");
    for (const int c : level.breakColumns) {
        // The break columns are stored from 1 and a 0 ends the list, so they are printed without
        // adding one.
        if (c == 0)
            break;
        breaks += QStringLiteral("%1  ").arg(c);
    }
    parts << breaks;
    QString totals = QStringLiteral("集計列 :");
    for (int c = 0; c < tablelimits::kColumns; ++c) {
        // The stored kind is one higher than the codes of levelKindName, as 0 is needed for
        // "column not totalled". In a mixed level a value of 1 at index 2 is therefore reported as
        // "3:合計 ".
        const int kind = level.calc[size_t(c)];
        if (kind == 0)
            continue;
        if (level.nCalcKind == 9)
            totals += QStringLiteral("%1:%2 ").arg(c + 1).arg(levelKindName(kind - 1));
        else
            totals += QStringLiteral("%1 ").arg(c + 1);
    }
    parts << totals;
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
    for (const RATIOENTRY &r : level.ratios) {
        // A total column of 0 ends the ratio list; entries after it are not looked at.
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
    // The separator is the two characters backslash and n, so joining the parts puts no real line
    // break into the row.
    return parts.join(QStringLiteral("\\n"));
}

// Table counterpart of writeGridRows, with the same split into normal, full and unconditional
// rows. It builds its own fixed prefixes and position row instead of asking the writer for them.
int writeTableRows(Writer &w, CDrawObj &object)
{
    auto *table = dynamic_cast<CTblPrtObj *>(&object);
    if (!table)
        return 0;
    const TBLSETTING &s = table->s;
    const FormDocument &doc = w.document();
    // Font numbers that the document cannot resolve fall back to its default font, so the rows for
    // the standard fonts still name one.
    const auto fontOf = [&](int number) {
        CFont *font = doc.FontAt(number);
        return font ? font : doc.DefaultFont();
    };
    const int columns = std::clamp(s.colmCnt, 0, tablelimits::kColumns);
    const QString p = QStringLiteral("ﾃｰﾌﾞﾙ,,,,");
    const QString p3 = QStringLiteral("ﾃｰﾌﾞﾙ,,,");
    const bool carry = s.KurikosiKind > 0;
    QStringList rows;
    const auto add = [&](const QString &line) { rows.append(line); };

    if (w.normal())
        add(p + QStringLiteral("列数=%1 ,").arg(columns));
    if (w.full()) {
        // The table keeps only its first-page corner and end line as its
        // rectangle; its width is that of its columns as drawn (a column
        // takes its length plus one character pitch, up to the first split).
        RECT r = table->m_rect;
        // The table's own pitch is used when it is set; otherwise the width from the settings
        // takes its place.
        const int pitch = table->m_nCharPitch > 0 ? table->m_nCharPitch : s.WIDTH;
        const int upTo = s.splitCount > 0 ? std::clamp(s.splitPos[0], 0, columns) : columns;
        long long width = 0;
        // Each length is limited and the sum runs in 64 bits, so bad stored lengths cannot
        // overflow it. With a pitch of 12, lengths of 10 and 5 give 11 * 12 + 6 * 12 = 204.
        for (int c = 0; c < upTo; ++c)
            width += (std::clamp(s.len[size_t(c)], 0, 10000) + 1LL) * pitch;
        // Limited to the int range before narrowing. Only the local copy of the rectangle changes,
        // not the table.
        r.right = int(std::clamp<long long>(r.left + width, INT_MIN, INT_MAX));
        add(p + QStringLiteral("表示位置,Z層= %1 ").arg(w.objectIndex()) + Writer::rectText(r));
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
            for (const COLMOFFSET &o : s.colmOffset)
                offsets.push_back({o.nColumn, o.bInUse != 0, o.x, o.y});
            add(p + detailOffsetText(offsets));
        }
    }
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
            // The row is separated by commas, so commas in a copy of the caption are turned into
            // slashes to keep it in one field.
            QString caption = s.Kurikosi;
            caption.replace(u',', u'/');
            add(p3 + QStringLiteral("繰越表示,繰越文字,\"") + singleLine(caption)
                + QStringLiteral("\"\\n"));
            add(p3 + QStringLiteral("繰越表示,ﾀｲﾄﾙ表示,表示列:%1").arg(s.KurikosiColumn));
        }
        TextOptions options;
        options.columns = columns;
        options.vertical = [&](int c) { return tableValue(s.MojiTate, c); };
        options.richText = [&](int c) { return tableValue(s.DrawMode, c); };
        options.lineRules = [&](int c) { return tableValue(s.Kinsok, c); };
        rows += textOptionRows(p3, options, ColumnStyle::Table);
        // The bottom row has a column count of its own, which must be limited separately before it
        // indexes BottomSum.
        const int bottoms = std::clamp(s.BottomColmCnt, 0, tablelimits::kColumns);
        for (int c = 0; c < bottoms; ++c) {
            const BOTTOMSUM &sum = s.BottomSum[size_t(c)];
            QString text = p3 + QStringLiteral("集計欄,列:%1,").arg(c + 1);
            // Kind 1 names the summed detail column and kind 2 shows an expression. Other kinds
            // show the fixed text, which is empty when bottomTexts is shorter than the bottom row.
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
        // The rank is the level's place in the list, counted from 1.
        int n = 0;
        for (const SYOUKEI &level : s.Syoukei) {
            ++n;
            add(p3 + QStringLiteral("明細集計,ﾗﾝｸ=%1 %2,").arg(n).arg(levelKindName(level.nCalcKind))
                + levelText(s, level));
        }
    }
    // Same switch on the third value as for grids. The pair in SinglMarg is passed as the second
    // merge and shows up only for a variable merge with a start above 0.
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
    for (const CNTROL &c : s.Cntrol)
        controls.push_back({c.nColumn, c.nKind, c.nNumber, c.text, c.bZ == 1});
    // The label is part of the prefix here, so it stands before the column number that controlRows
    // writes first.
    rows += controlRows(p3 + QStringLiteral("ｺﾝﾄﾛｰﾙﾃﾞｰﾀ,"), controls, ColumnStyle::Table);
    const QString special = p3 + QStringLiteral("特殊設定,");
    if (w.normal() && s.splitCount > 0)
        add(special + QStringLiteral("明細折返有り"));
    if (w.normal() && s.HIDECOLM == 1)
        add(special + QStringLiteral("ﾃﾞｰﾀの無列非表示設定"));
    // Unlike the two settings above, this one and the carry-over setting are reported in every
    // mode.
    if (s.HSHIDE == 1)
        add(special + QStringLiteral("小計合計集計で明細を表示しない"));
    if (carry)
        add(special + QStringLiteral("繰越欄表示,ﾀｲﾄﾙ列:%1 ﾀｲﾄﾙ文字:<%2>")
                          .arg(s.KurikosiColumn)
                          .arg(singleLine(s.Kurikosi)));
    if (w.isLocked(object))
        add(p3 + QStringLiteral(",ロック,"));
    return finishRows(w, rows, p);
}

} // namespace

// Objects other than grids and charts have no such setting and give 0, the same as a stored 0.
int tablePositionOf(const CDrawObj &object)
{
    if (const auto *grid = dynamic_cast<const CGridObj *>(&object))
        return grid->d.PrintAt;
    if (const auto *chart = dynamic_cast<const CGraphObj *>(&object))
        return chart->Data.Setting.TablePosition;
    return 0;
}

// Ties each writer to the print type it handles. The grid and table writers still check the class
// themselves and return 0 if an object does not match its type.
void registerBuiltinObjectRowWriters()
{
    registerObjectRowWriter(CGridObj::kPrintType, writeGridRows);
    registerObjectRowWriter(kPrintTable, writeTableRows);
    registerChartRowWriters();
}

} // namespace specreport
