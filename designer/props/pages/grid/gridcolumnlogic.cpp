// The grid sheet's title and column pages: their rules on the column copy.

#include "designer/props/pages/grid/gridcolumnlogic.h"

#include "engine/base/columnrefs.h"
#include "engine/grid/design/gridcolumns.h"

#include <algorithm>

namespace gridpages {

using tablepages::ColumnPageLogic;

namespace {

// ---- the grid's records and the pages' records, both ways
FONTINFO toPage(const grid::FONTINFO &e) { return FONTINFO{e.column, e.font}; }
// These conversions initialise by position, so the order of the values must follow the field order
// of the target record. The font conversion above drops the grid's font number, which the page
// records don't carry.
VERCOLORINFO toPage(const grid::VERCOLORINFO &e) { return VERCOLORINFO{e.column, e.colour}; }
COLMKAZARI toPage(const grid::COLMKAZARI &e) { return COLMKAZARI{e.column, e.value}; }
COLMOFFSET toPage(const grid::COLMOFFSET &e) { return COLMOFFSET{e.column, e.set, e.x, e.y}; }
CNTROL toPage(const grid::CNTROL &e)
{
    return CNTROL{e.column, e.kind, e.code, e.flag, e.param, e.text};
}
KUGIRI toPage(const grid::KUGIRI &e) { return KUGIRI{e.column, e.first, e.offset, e.colour}; }
TYTLKEISENINFO toPage(const grid::TYTLKEISENINFO &e)
{
    return TYTLKEISENINFO{e.first, e.count, e.height, e.lineWidth, e.colour, e.text};
}
// There is no toGrid for fonts, because a page entry alone can't supply the font number; gridFonts
// builds those records.
grid::VERCOLORINFO toGrid(const VERCOLORINFO &e) { return grid::VERCOLORINFO{e.nColumn, e.color}; }
grid::COLMKAZARI toGrid(const COLMKAZARI &e) { return grid::COLMKAZARI{e.nColumn, e.nValue}; }
grid::COLMOFFSET toGrid(const COLMOFFSET &e)
{
    return grid::COLMOFFSET{e.nColumn, e.bInUse, e.x, e.y};
}
grid::CNTROL toGrid(const CNTROL &e)
{
    return grid::CNTROL{e.nColumn, e.nKind, e.nNumber, e.bT, e.bZ, e.text};
}
grid::KUGIRI toGrid(const KUGIRI &e) { return grid::KUGIRI{e.nColumn, e.nDigits, e.nOffset, e.color}; }
// Text and colour change places here: the page record ends in colour, text and the grid record in
// text, colour.
grid::TYTLKEISENINFO toGrid(const TYTLKEISENINFO &e)
{
    return grid::TYTLKEISENINFO{e.nColumn, e.nCount, e.nHeight, e.nWidth, e.text, e.color};
}

// The result type comes first and has to be named by the caller, while the source type is deduced.
// Overload resolution then picks the matching toPage. gridList is the same in the other direction.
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
        // The search compares the font alone, not the column, so a font given to another column
        // still finds its number. If `known` holds font A as number 3, an entry with A gets 3 in
        // whatever column; an unlisted font B gets fontNumber(B), or -1 when no function was
        // passed.
        const auto it = std::find_if(known.begin(), known.end(),
                                     [&](const grid::FONTINFO &k) { return k.font == e.font; });
        const int number = it != known.end() ? it->fontNo : fontNumber ? fontNumber(e.font) : -1;
        out.push_back(grid::FONTINFO{e.nColumn, number, e.font});
    }
    return out;
}

// The copy's lists into the grid's records of `w`; fonts keep the numbers
// of `knownFonts` (title first, then detail).
void listsIntoGrid(const GridColumnCopy &c, GRIDDEFAULT &w, const GRIDDEFAULT &known,
                   const std::function<int(const FontRef &)> &fontNumber)
{
    // Title fonts are looked up only among the known title fonts, and detail fonts only among the
    // detail fonts. This set of lists must match listsFromGrid, or a list would be lost on a
    // column change.
    w.TytlFont = gridFonts(c.TytlFont, known.TytlFont, fontNumber);
    w.MeiFont = gridFonts(c.MeiFont, known.MeiFont, fontNumber);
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
    w.Cntrol = gridList<grid::CNTROL>(c.Cntrol);
    w.Kugiri = gridList<grid::KUGIRI>(c.Kugiri);
    w.TytlKeisen = gridList<grid::TYTLKEISENINFO>(c.TytlKeisen);
}

// The grid's lists of `d` into the copy's records; `g` keeps none of them.
void listsFromGrid(GridColumnCopy &c, const GRIDDEFAULT &d)
{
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
    c.Cntrol = pageList<CNTROL>(d.Cntrol);
    c.Kugiri = pageList<KUGIRI>(d.Kugiri);
    c.TytlKeisen = pageList<TYTLKEISENINFO>(d.TytlKeisen);
    GRIDDEFAULT &g = c.g;
    // Writing an empty copy's lists clears those in `g`, so the page records are the only holders.
    // This must stay the last step: changeColumns passes `c.g` itself as `d`, and clearing it
    // earlier would erase lists not yet read.
    listsIntoGrid(GridColumnCopy{}, g, GRIDDEFAULT{}, {});
}

// A column change runs the grid's own insert or delete over the whole copy,
// so that every list follows its columns by the grid's rule (macro column
// references included).
template <class Change>
auto changeColumns(GridColumnCopy &c, Change change)
{
    // The lists live outside `g` between calls, so they are put in for the change and taken out
    // again after it. `change` must return a value, which is handed through to the caller.
    GRIDDEFAULT &g = c.g;
    // With no known fonts and no number function, every font number becomes -1 here. The page
    // records drop the number anyway, and WantedGridColumns looks it up again from the grid's own
    // settings.
    listsIntoGrid(c, g, GRIDDEFAULT{}, {});
    const auto result = change(g);
    listsFromGrid(c, g);
    c.columnsChanged = true;
    return result;
}

// Clamping keeps a stored count that is negative or too large from driving column indexes out of
// range.
int countOf(const GRIDDEFAULT &g)
{
    return std::clamp(g.colmCnt, 0, grid::kMaxColumns);
}

} // namespace

// Copies the settings whole, then moves the lists into page records and empties them in `c.g`. The
// log and the change flag start afresh, so they describe only changes made after this load.
void LoadGridColumns(GridColumnCopy &c, const GRIDDEFAULT &d)
{
    c.g = d;
    listsFromGrid(c, d);
    c.columnLog.clear();
    c.columnsChanged = false;
}

// Works on a copy of `c.g` and leaves `c` as it is. `grid` supplies only the known font numbers;
// all other values come from the sheet's copy.
GRIDDEFAULT WantedGridColumns(const GridColumnCopy &c, const GRIDDEFAULT &grid,
                              const std::function<int(const FontRef &)> &fontNumber)
{
    GRIDDEFAULT w = c.g;
    listsIntoGrid(c, w, grid, fontNumber);
    return w;
}

void InsertGridColumn(GridColumnCopy &c, int column)
{
    const int count = countOf(c.g);
    // `column` equal to the count is allowed and appends: with 3 columns, 0 to 3 are accepted. A
    // refused insert changes nothing and leaves no log entry.
    if (count >= grid::kMaxColumns || column < 0 || column > count)
        return;
    changeColumns(c, [column](GRIDDEFAULT &g) {
        GridInsertColumns(g, column);
        return 0;
    });
    // Operation 0 is an insert and 1 a delete. The position is the one valid at that moment, so
    // the entries only make sense when replayed in order.
    c.columnLog.push_back(tabledesign::ColumnLogEntry{0, column});
}

// An index outside the existing columns returns 0, the same answer as a delete that broke no
// macro.
int DeleteGridColumn(GridColumnCopy &c, int column)
{
    if (column < 0 || column >= countOf(c.g))
        return 0;
    const int broken =
        changeColumns(c, [column](GRIDDEFAULT &g) { return GridDeleteColumns(g, column); });
    c.columnLog.push_back(tabledesign::ColumnLogEntry{1, column});
    return broken;
}

// ---------------------------------------------------------------- title

int GridTitleColumnLogic::Count() const
{
    return countOf(m_copy.columns.g);
}

// `column` must be below Count(); it indexes the arrays without a check.
QStringList GridTitleColumnLogic::Row(int column) const
{
    const GRIDDEFAULT &g = m_copy.columns.g;
    return {TitleOrNumber(g.titles[size_t(column)], column),
            AlignmentText(g.tytlappos[size_t(column)]),
            VposText(m_copy.columns.TytlColmVpos, column)};
}

// Hands out pointers into the sheet copy, so an edit made through them is in the copy at once.
ColumnAttributeLists GridTitleColumnLogic::Lists()
{
    GridColumnCopy &c = m_copy.columns;
    return {&c.TytlFont, &c.TytlClmTxColor, &c.TytlClmPsColor, &c.TytlColmVpos,
            &c.TytlDrawColmTyp};
}

// len and VDOT are the same arrays that the detail page hands out, so a change on either page
// shows on both. Only the alignment array is the title's own.
ColumnArrays GridTitleColumnLogic::Arrays()
{
    GRIDDEFAULT &g = m_copy.columns.g;
    return {g.len.data(), g.VDOT.data(), g.tytlappos.data()};
}

QString GridTitleColumnLogic::Text() const
{
    return Count() > 0 ? m_copy.columns.g.titles[size_t(Column())] : QString();
}

// Longer text is cut, not refused: of 510 characters the first 500 are kept. With no columns there
// is no title to write to, and the text is dropped.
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

// Columns count from 0 inside and from 1 on screen, so column 0 is shown with the number 1.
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

// Shared by Insert and Append. An empty answer means the column was added; at the column limit the
// message comes back and nothing has changed.
QString GridDetailColumnLogic::insertAt(int position)
{
    if (Count() >= kMaxColumns)
        return NoMoreColumnsMessage();
    InsertGridColumn(m_copy.columns, position);
    // The sheet copy holds a column count of its own beside the one in `columns.g`, and it has to
    // follow each insert and delete.
    m_copy.colmCnt = Count();
    selected = position;
    return QString();
}

// The new column takes the current column's index, so the current column and those after it move
// up by one.
QString GridDetailColumnLogic::Insert()
{
    return insertAt(Column());
}

// Count() is the index just past the last column: with 3 columns the new one becomes index 3.
QString GridDetailColumnLogic::Append()
{
    return insertAt(Count());
}

QString GridDetailColumnLogic::Delete()
{
    if (!DeleteEnabled())
        return QString();
    // The index is kept before the delete, since the count and the selection change afterwards.
    const int c = Column();
    const int broken = DeleteGridColumn(m_copy.columns, c);
    m_copy.colmCnt = Count();
    // The selection moves to the column before: deleting column 4 selects 3, while deleting column
    // 0 stays at 0.
    selected = std::max(0, c - 1);
    // The message only reports the broken macro references; the column is already gone by then.
    return broken > 0 ? BrokenMacroColumnsMessage(broken) : QString();
}

// The break after the last text keeps a trailing empty text alive: the texts "a" and "" become
// "a\n\n", which SplitFixedText turns back into the same two.
QString GridDetailColumnLogic::FixedText() const
{
    QString text;
    for (const QString &line : m_copy.columns.g.Static)
        text += line + u'\n';
    return text;
}

// Undoes FixedText. "a\nb" and "a\nb\n" both give two texts, and an empty string gives none,
// because its single empty piece is removed.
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

// The line check comes first, so a refused leave keeps the fixed texts the copy already had.
QString GridDetailColumnLogic::Leave(const QString &fixedText)
{
    if (WideLineColumn() >= 0)
        return WideLineMessage();
    m_copy.columns.g.Static = SplitFixedText(fixedText);
    return QString();
}

} // namespace gridpages
