// The grid's rows in the form's specification report.

#include "engine/grid/gridkind.h"

#include "engine/grid/gridobj.h"
#include "engine/model/specrowcolumns.h"
#include "engine/model/specrows.h"

#include <QStringList>

#include <algorithm>

namespace specreport {

namespace {

// The mode is the position in this list, counted from its first name, so inserting or reordering
// names would relabel grids already stored with a number.
QString gridPageName(int mode)
{
    return nameAt({QStringLiteral("トップ頁"), QStringLiteral("改ページ毎"),
                   QStringLiteral("末尾の頁"), QStringLiteral("全ページﾞ"),
                   QStringLiteral("改ﾍﾟｰｼﾞ最終ﾍﾟｰｼﾞ")},
                  mode);
}

// Written as a template because MojiTate, DrawMode and Kinsok are separate lists; it fits a list
// whose entries carry a column and a value.
template <class List>
int gridValue(const List &list, int column)
{
    return firstValueOf(list, column, [](const auto &e) { return e.column; },
                        [](const auto &e) { return e.value; });
}

} // namespace

// Gathers the rows locally and lets finishRows turn them, with the prefix p, into the result. An
// object that is no grid gives 0 and leaves w untouched. The w.normal() and w.full() blocks depend
// on the report's mode, while the merge, thousands, control and lock rows below are written
// whatever the mode.
int gridReportRows(const CDrawObj &object, ObjectRows &w)
{
    const auto *grid = dynamic_cast<const CGridObj *>(&object);
    if (!grid)
        return 0;
    const GRIDDEFAULT &d = grid->d;
    // The stored count is bounded here because the loop over d.titles and the character counts
    // index by it; a count of -3 gives no columns.
    const int columns = std::clamp(d.colmCnt, 0, grid::kMaxColumns);
    const QString kind = QStringLiteral("ｸﾞﾘｯﾄﾞ");
    const QString p = w.prefix(kind, d.Tag, gridPageName(d.PRINTPAGE), object);
    // p0 is the prefix without its last character; the data, character-count and text-option rows
    // start from it.
    const QString p0 = p.left(p.size() - 1);
    const QString t = kind + u',' + fieldText(d.Tag) + u',';
    QStringList rows;
    const auto add = [&](const QString &line) { rows.append(line); };

    // Row heights are joined with a trailing space, so heights 20 and 30 give "20 30 ".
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
            // ColumnFont takes the plain pointer from get(), so this list must not outlive the
            // grid's own fonts.
            std::vector<ColumnFont> fonts;
            for (const grid::FONTINFO &f : d.TytlFont)
                fonts.push_back({f.column, f.font.get()});
            add(p + columnFontsText(QStringLiteral("ﾀｲﾄﾙ　列ﾌｫﾝﾄ,"), fonts));
        }
        add(p + QStringLiteral("ｸﾞﾘｯﾄﾞ標準 ﾌｫﾝﾄ,") + fontText(d.DetailFont));
        // Collected outside the font test because the offset row below needs the offsets even when
        // the detail has no column fonts.
        std::vector<ColumnOffset> offsets;
        for (const grid::COLMOFFSET &o : d.colmOffset)
            offsets.push_back({o.column, o.set != 0, o.x, o.y});
        if (!d.MeiFont.empty()) {
            std::vector<ColumnFont> fonts;
            for (const grid::FONTINFO &f : d.MeiFont)
                fonts.push_back({f.column, f.font.get()});
            QString text = columnFontsText(QStringLiteral("明細　列ﾌｫﾝﾄ,"), fonts);
            // The font row quotes just the first offset that is set; the separate offset row
            // receives the complete list.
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
        // A file name wins over a number. With neither a name nor a number of at least 1, data
        // stays empty and the whole row is left out, the swap note included.
        if (!d.AddCsvFile.isEmpty())
            data = QStringLiteral("追加Csv名=%1 ").arg(fieldText(d.AddCsvFile));
        else if (d.AddCsvNo >= 1)
            data = QStringLiteral("追加CsvNo=%1 ").arg(d.AddCsvNo);
        if (!data.isEmpty()) {
            if (d.AddCsvSwapXY)
                data += QStringLiteral(",ﾃﾞｰﾀ取得:軸変換");
            add(p0 + QStringLiteral("データ,") + data);
        }
        // Zero rows stands for a grid of variable length, so it is written as a word and not as a
        // count.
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
        TextOptions options;
        // The columns here are the clamped ones. The three callbacks refer to d, and options stays
        // in scope until textOptionRows has returned.
        options.columns = columns;
        options.vertical = [&](int c) { return gridValue(d.MojiTate, c); };
        options.richText = [&](int c) { return gridValue(d.DrawMode, c); };
        options.lineRules = [&](int c) { return gridValue(d.Kinsok, c); };
        rows += textOptionRows(p0, options, ColumnStyle::Grid);
    }
    // A negative Marg[2] means there is no merge to report.
    if (d.Marg[2] >= 0)
        add(p + mergeText(MergeSetting{d.Marg[0], d.Marg[1], d.Marg[2], 0, 0, -1},
                          ColumnStyle::Grid));
    if (!d.Kugiri.empty()) {
        std::vector<int> separated;
        for (const grid::KUGIRI &k : d.Kugiri)
            separated.push_back(k.column);
        add(p + thousandsText(separated));
    }
    std::vector<ColumnControl> controls;
    for (const grid::CNTROL &c : d.Cntrol)
        controls.push_back({c.column, c.kind, c.code, c.text, c.param == 1});
    rows += controlRows(p, controls, ColumnStyle::Grid);
    // The lock row starts from t, which has the kind and tag but no page name.
    if (w.isLocked(object))
        add(t + QStringLiteral(", ,ロック,"));
    return finishRows(w, rows, p);
}

} // namespace specreport
