// The grid sheet's title and column pages: their rules on the column copy.

#include "designer/props/pages/grid/gridcolumnlogic.h"

#include "engine/grid/design/gridcolumns.h"

#include <algorithm>

namespace gridpages {

using tablepages::ColumnPageLogic;

namespace {

// ---- the grid's records and the pages' records, both ways
FONTINFO toPage(const grid::FONTINFO &e) { return FONTINFO{e.column, e.font}; }
VERCOLORINFO toPage(const grid::VERCOLORINFO &e) { return VERCOLORINFO{e.column, e.colour}; }
COLMKAZARI toPage(const grid::COLMKAZARI &e) { return COLMKAZARI{e.column, e.value}; }
COLMOFFSET toPage(const grid::COLMOFFSET &e) { return COLMOFFSET{e.column, e.set, e.x, e.y}; }
grid::VERCOLORINFO toGrid(const VERCOLORINFO &e) { return grid::VERCOLORINFO{e.nColumn, e.color}; }
grid::COLMKAZARI toGrid(const COLMKAZARI &e) { return grid::COLMKAZARI{e.nColumn, e.nValue}; }
grid::COLMOFFSET toGrid(const COLMOFFSET &e)
{
    return grid::COLMOFFSET{e.nColumn, e.bInUse, e.x, e.y};
}

template <class P, class G>
std::vector<P> pageList(const std::vector<G> &list)
{
    std::vector<P> out;
    out.reserve(list.size());
    for (const G &e : list)
        out.push_back(toPage(e));
    return out;
}

template <class G, class P>
std::vector<G> gridList(const std::vector<P> &list)
{
    std::vector<G> out;
    out.reserve(list.size());
    for (const P &e : list)
        out.push_back(toGrid(e));
    return out;
}

// A font entry keeps the number the grid knew its font by.
std::vector<grid::FONTINFO> gridFonts(const std::vector<FONTINFO> &list,
                                      const std::vector<grid::FONTINFO> &known,
                                      const std::function<int(const FontRef &)> &fontNumber)
{
    std::vector<grid::FONTINFO> out;
    for (const FONTINFO &e : list) {
        const auto it = std::find_if(known.begin(), known.end(),
                                     [&](const grid::FONTINFO &k) { return k.font == e.font; });
        const int number = it != known.end() ? it->fontNo : fontNumber ? fontNumber(e.font) : -1;
        out.push_back(grid::FONTINFO{e.nColumn, number, e.font});
    }
    return out;
}

// Every attribute list of the copy, for the shifts of an insert or delete.
template <class F>
void attributeLists(GridColumnCopy &c, F f)
{
    f(c.TytlFont);
    f(c.MeiFont);
    f(c.TytlClmTxColor);
    f(c.TytlClmPsColor);
    f(c.VerTxColor);
    f(c.VerPsColor);
    f(c.TytlColmVpos);
    f(c.TytlDrawColmTyp);
    f(c.ColmVpos);
    f(c.DrawColmTyp);
    f(c.MojiTate);
    f(c.DrawMode);
    f(c.Kinsok);
    f(c.colmOffset);
}

int countOf(const GRIDDEFAULT &g)
{
    return std::clamp(g.colmCnt, 0, grid::kMaxColumns);
}

} // namespace

void LoadGridColumns(GridColumnCopy &c, const GRIDDEFAULT &d)
{
    c.g = d;
    c.TytlFont = pageList<FONTINFO>(d.TytlFont);
    c.MeiFont = pageList<FONTINFO>(d.MeiFont);
    c.TytlClmTxColor = pageList<VERCOLORINFO>(d.TytlClmTxColor);
    c.TytlClmPsColor = pageList<VERCOLORINFO>(d.TytlClmPsColor);
    c.VerTxColor = pageList<VERCOLORINFO>(d.VerTxColor);
    c.VerPsColor = pageList<VERCOLORINFO>(d.VerPsColor);
    c.TytlColmVpos = pageList<COLMKAZARI>(d.TytlColmVpos);
    c.TytlDrawColmTyp = pageList<COLMKAZARI>(d.TytlDrawColmTyp);
    c.ColmVpos = pageList<COLMKAZARI>(d.ColmVpos);
    c.DrawColmTyp = pageList<COLMKAZARI>(d.DrawColmTyp);
    c.MojiTate = pageList<COLMKAZARI>(d.MojiTate);
    c.DrawMode = pageList<COLMKAZARI>(d.DrawMode);
    c.Kinsok = pageList<COLMKAZARI>(d.Kinsok);
    c.colmOffset = pageList<COLMOFFSET>(d.colmOffset);
    c.columnsChanged = false;
}

GRIDDEFAULT WantedGridColumns(const GridColumnCopy &c, const GRIDDEFAULT &grid,
                              const std::function<int(const FontRef &)> &fontNumber)
{
    GRIDDEFAULT w = c.g;
    w.TytlFont = gridFonts(c.TytlFont, grid.TytlFont, fontNumber);
    w.MeiFont = gridFonts(c.MeiFont, grid.MeiFont, fontNumber);
    w.TytlClmTxColor = gridList<grid::VERCOLORINFO>(c.TytlClmTxColor);
    w.TytlClmPsColor = gridList<grid::VERCOLORINFO>(c.TytlClmPsColor);
    w.VerTxColor = gridList<grid::VERCOLORINFO>(c.VerTxColor);
    w.VerPsColor = gridList<grid::VERCOLORINFO>(c.VerPsColor);
    w.TytlColmVpos = gridList<grid::COLMKAZARI>(c.TytlColmVpos);
    w.TytlDrawColmTyp = gridList<grid::COLMKAZARI>(c.TytlDrawColmTyp);
    w.ColmVpos = gridList<grid::COLMKAZARI>(c.ColmVpos);
    w.DrawColmTyp = gridList<grid::COLMKAZARI>(c.DrawColmTyp);
    w.MojiTate = gridList<grid::COLMKAZARI>(c.MojiTate);
    w.DrawMode = gridList<grid::COLMKAZARI>(c.DrawMode);
    w.Kinsok = gridList<grid::COLMKAZARI>(c.Kinsok);
    w.colmOffset = gridList<grid::COLMOFFSET>(c.colmOffset);
    // The lists other pages edit (separators, group titles, controls) follow
    // the columns only when a column moved; else they stay the grid's.
    if (!c.columnsChanged) {
        w.Kugiri = grid.Kugiri;
        w.TytlKeisen = grid.TytlKeisen;
        w.Cntrol = grid.Cntrol;
    }
    return w;
}

void InsertGridColumn(GridColumnCopy &c, int column)
{
    const int count = countOf(c.g);
    if (count >= grid::kMaxColumns || column < 0 || column > count)
        return;
    // The grid's own operation moves the per-column values, the group
    // titles, separators and controls (macro references included).
    GridInsertColumns(c.g, column);
    attributeLists(c, [column](auto &list) {
        for (auto &e : list)
            if (e.nColumn >= column)
                ++e.nColumn;
    });
    c.columnsChanged = true;
}

void DeleteGridColumn(GridColumnCopy &c, int column)
{
    if (column < 0 || column >= countOf(c.g))
        return;
    GridDeleteColumns(c.g, column);
    attributeLists(c, [column](auto &list) {
        std::erase_if(list, [column](const auto &e) { return e.nColumn == column; });
        for (auto &e : list)
            if (e.nColumn > column)
                --e.nColumn;
    });
    c.columnsChanged = true;
}

// ---------------------------------------------------------------- title

int GridTitleColumnLogic::Count() const
{
    return countOf(m_copy.columns.g);
}

QStringList GridTitleColumnLogic::Row(int column) const
{
    const GRIDDEFAULT &g = m_copy.columns.g;
    return {TitleOrNumber(g.titles[size_t(column)], column),
            AlignmentText(g.tytlappos[size_t(column)]),
            VposText(m_copy.columns.TytlColmVpos, column)};
}

ColumnAttributeLists GridTitleColumnLogic::Lists()
{
    GridColumnCopy &c = m_copy.columns;
    return {&c.TytlFont, &c.TytlClmTxColor, &c.TytlClmPsColor, &c.TytlColmVpos,
            &c.TytlDrawColmTyp};
}

ColumnArrays GridTitleColumnLogic::Arrays()
{
    GRIDDEFAULT &g = m_copy.columns.g;
    return {g.len.data(), g.VDOT.data(), g.tytlappos.data()};
}

QString GridTitleColumnLogic::Text() const
{
    return Count() > 0 ? m_copy.columns.g.titles[size_t(Column())] : QString();
}

void GridTitleColumnLogic::StoreText(const QString &text)
{
    if (Count() > 0)
        m_copy.columns.g.titles[size_t(Column())] = text.left(kTextLimit);
}

// ---------------------------------------------------------------- detail

int GridDetailColumnLogic::Count() const
{
    return countOf(m_copy.columns.g);
}

QStringList GridDetailColumnLogic::Row(int column) const
{
    const GRIDDEFAULT &g = m_copy.columns.g;
    return {QStringLiteral("ｶﾗﾑ %1").arg(column + 1), QString::number(g.len[size_t(column)]),
            AlignmentText(g.appos[size_t(column)]), VposText(m_copy.columns.ColmVpos, column)};
}

ColumnAttributeLists GridDetailColumnLogic::Lists()
{
    GridColumnCopy &c = m_copy.columns;
    return {&c.MeiFont, &c.VerTxColor, &c.VerPsColor, &c.ColmVpos, &c.DrawColmTyp};
}

ColumnArrays GridDetailColumnLogic::Arrays()
{
    GRIDDEFAULT &g = m_copy.columns.g;
    return {g.len.data(), g.VDOT.data(), g.appos.data()};
}

DetailExtraLists GridDetailColumnLogic::Extras()
{
    GridColumnCopy &c = m_copy.columns;
    return {&c.MojiTate, &c.DrawMode, &c.Kinsok, &c.colmOffset, m_copy.CharPitch / 2,
            m_copy.RowPitch};
}

QString GridDetailColumnLogic::insertAt(int position)
{
    if (Count() >= kMaxColumns)
        return NoMoreColumnsMessage();
    InsertGridColumn(m_copy.columns, position);
    m_copy.colmCnt = Count();
    selected = position;
    return QString();
}

QString GridDetailColumnLogic::Insert()
{
    return insertAt(Column());
}

QString GridDetailColumnLogic::Append()
{
    return insertAt(Count());
}

QString GridDetailColumnLogic::Delete()
{
    if (!DeleteEnabled())
        return QString();
    const int c = Column();
    DeleteGridColumn(m_copy.columns, c);
    m_copy.colmCnt = Count();
    selected = std::max(0, c - 1);
    return QString();
}

QString GridDetailColumnLogic::FixedText() const
{
    QString text;
    for (const QString &line : m_copy.columns.g.Static)
        text += line + u'\n';
    return text;
}

std::vector<QString> GridDetailColumnLogic::SplitFixedText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::vector<QString> out;
    for (const QString &line : t.split(u'\n'))
        out.push_back(line);
    // The piece after the last line break is a text only when not empty.
    if (!out.empty() && out.back().isEmpty())
        out.pop_back();
    return out;
}

QString GridDetailColumnLogic::Leave(const QString &fixedText)
{
    if (WideLineColumn() >= 0)
        return WideLineMessage();
    m_copy.columns.g.Static = SplitFixedText(fixedText);
    return QString();
}

} // namespace gridpages
