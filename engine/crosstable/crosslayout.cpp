// Layout of a cross table: the character cell and row pitch, the total and
// key columns found by their titles, the column pages, the row heights, the
// row pages with their page groups, and the folds and sheets of the run.

#include "engine/crosstable/crossobj.h"

#include "engine/base/texthelpers.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"
#include "engine/device/textlayout.h"
#include "platform/chartype.h"
#include "platform/dc/painterdc.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <climits>
#include <memory>

using namespace crosslimits;

namespace {

// Splits a cross table both ways, its columns into column pages and its rows into the entries of
// PageList, and works out how many paper sheets the two make together. Layout is the entry, and
// its order matters: cell size and row pitch come first, then the marks read from titles, then
// column widths and column pages, and last the row pages, whose line counts need those widths. The
// results stay in the object's fields, and the const page and sheet queries compute from them, so
// they describe the latest Layout. Y runs downward as negative numbers while end lines are
// positive, so depths come from adding the two.
const char *const kTotalLabels[] = {"合計", "小計", "中計", "大計", "総計", "総合計"};

// Matches the whole text against the full list, so a title that merely ends in one of these words
// is not a total word here.
bool isTotalWord(const QString &text)
{
    return std::any_of(std::begin(kTotalLabels), std::end(kTotalLabels),
                       [&](const char *l) { return text == QString::fromUtf8(l); });
}

// Width of a text in half-width cells (a full-width character takes two).
int cellsOf(const QString &text)
{
    int cells = 0;
    for (const QChar ch : text)
        cells += platform::isHalfWidth(ch.unicode()) ? 1 : 2;
    return cells;
}

} // namespace

// Compares with the first five labels, then tries the form's own label as a suffix. The empty test
// is needed because every text ends with an empty string, which would make each column a total.
bool CClossTblObj::IsTotalLabel(const QString &text) const
{
    for (int i = 0; i < 5; ++i) {
        if (text == QString::fromUtf8(kTotalLabels[i]))
            return true;
    }
    return !s.SumLabel.isEmpty() && text.endsWith(s.SumLabel);
}

// Title row 0 is the bottom row. A negative index, or a row or column beyond the header data,
// gives an empty text, so callers may ask for the column after the last.
QString CClossTblObj::GetTitleText(int titleRow, int column) const
{
    if (column < 0 || titleRow < 0)
        return QString();
    // The form's own title of a column stands in the bottom row over every
    // repetition of the group; the data's header lines fill the rest.
    if (titleRow == 0) {
        const int folded = FoldColumn(column);
        if (folded < kSlots && !s.txt[size_t(folded)].isEmpty())
            return s.txt[size_t(folded)];
    }
    const int line = int(HeaderLines.size()) - titleRow - 1;
    if (line < 0)
        return QString();
    const std::vector<QString> &header = HeaderLines[size_t(line)];
    return column < int(header.size()) ? header[size_t(column)] : QString();
}

// Finds the title that a blank column stands under by walking left to the nearest titled one. The
// search begins left of the column itself and stops at the fixed columns, whose titles do not
// carry over.
QString CClossTblObj::GetCarryTitleText(int titleRow, int column) const
{
    for (int c = column - 1; c >= s.FixedColumns; --c) {
        const QString t = GetTitleText(titleRow, c);
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

// Everything later in the layout divides or multiplies by these sizes, so a missing or
// non-positive font height falls back to 35, which gives a cell of (35 + 1) / 2 = 18.
void CClossTblObj::CalcVisibleRange()
{
    FontHeight = host.fontHeight ? host.fontHeight(s.font[1]) : 35;
    if (FontHeight <= 0)
        FontHeight = 35;
    // Without a stored width the cell is half the font's height: one
    // half-width character.
    CellWidth = s.WIDTH > 0 ? s.WIDTH : (FontHeight + 1) / 2;
    RowPitch = FontHeight + 2 * s.SpDot;
    // Bounded by the paper, so that no end line makes a page of millions of
    // empty positions to draw.
    const auto rows = [this](bool first) {
        return RowPitch > 0
                   ? int(std::max(0LL, (1LL * AreaDepth(first) - s.TytlHi) / RowPitch))
                   : 0;
    };
    Page1Rows = rows(true);
    NextPageRows = rows(false);
}

// The first layout and the following pages have separate end lines. The clamp limits both
// directions, so the sums built on the result start from a bounded number.
int CClossTblObj::EndLine(bool firstLayout) const
{
    return std::clamp(firstLayout ? s.endline : s.nextendline, -crosslimits::kMaxPaperDepth,
                      crosslimits::kMaxPaperDepth);
}

// The top is negative below the paper's edge, so adding it takes off the space above the table:
// 1000 + (-100) leaves 900. The sum is made in long long because the stored place may be any int.
int CClossTblObj::AreaDepth(bool firstLayout) const
{
    const long long depth = 1LL * EndLine(firstLayout) + (firstLayout ? s.pnt.y : s.nextpnt.y);
    return int(std::clamp<long long>(depth, -crosslimits::kMaxPaperDepth,
                                     crosslimits::kMaxPaperDepth));
}

// Finds total and key columns by the ending of their titles. Depths hold the title row plus one,
// so 0 means unmarked. ShiftRepeatColumns reads the total depths for its widths, so this must run
// before it, and the marks of an earlier layout are cleared first.
void CClossTblObj::PreparePages()
{
    ColumnSpanEdges.fill(0);
    TotalTitleDepth.fill(0);
    KeyTitleDepth.fill(0);
    // Carries a depth over the untitled columns to the right, which a merged title covers. It
    // stops at a title in the same row or in the row just beneath (r - 1), since that one starts a
    // column of its own.
    const auto mergedRun = [&](int c, int r, std::array<std::uint8_t, kFields> &depth) {
        for (int k = c + 1; k < FieldCount; ++k) {
            if (!GetTitleText(r, k).isEmpty() || (r > 0 && !GetTitleText(r - 1, k).isEmpty()))
                break;
            // A column can be marked from several title rows; the larger depth is kept, so a
            // later, shallower match does not reduce it.
            depth[size_t(k)] = std::max<std::uint8_t>(depth[size_t(k)], std::uint8_t(r + 1));
        }
    };
    for (int c = s.FixedColumns; c < FieldCount; ++c) {
        for (int r = 0; r < s.TitleRows; ++r) {
            const QString t = GetTitleText(r, c);
            if (t.isEmpty())
                continue;
            // True when the title covers its own column alone: nothing follows it, or the next
            // column has a title in the same row.
            const bool lastOrNext = c == FieldCount - 1 || !GetTitleText(r, c + 1).isEmpty();
            // Mode 0 searches every title row, and mode n searches row n - 1 alone, so mode 2
            // looks only at row 1.
            if ((s.SumLabelMode == 0 || s.SumLabelMode - 1 == r) && !s.SumLabel.isEmpty()
                && t.endsWith(s.SumLabel)) {
                TotalTitleDepth[size_t(c)] =
                    std::max<std::uint8_t>(TotalTitleDepth[size_t(c)], std::uint8_t(r + 1));
                if (lastOrNext)
                    ColumnSpanEdges[size_t(c)] |= 0x02;
                else
                    mergedRun(c, r, TotalTitleDepth);
            }
            if ((s.SumKeyMode == 0 || s.SumKeyMode - 1 == r) && !s.SumKey.isEmpty()
                && t.endsWith(s.SumKey)) {
                // The left edge of a key span is kept as bit 0x01 on the column before it, and
                // column 0 has none before it. The right edge is bit 0x02 on the span's own last
                // column.
                if (c > 0)
                    ColumnSpanEdges[size_t(c - 1)] |= 0x01;
                if (lastOrNext) {
                    ColumnSpanEdges[size_t(c)] |= 0x02;
                } else {
                    // The span runs until a column titled in this row or any row beneath it. For a
                    // key title at column 4 with 5 and 6 blank and 7 titled, k stops at 7 and the
                    // edge goes on column 6.
                    int k = c + 1;
                    while (k < FieldCount) {
                        bool titled = false;
                        for (int rr = 0; rr <= r && !titled; ++rr)
                            titled = !GetTitleText(rr, k).isEmpty();
                        if (titled)
                            break;
                        ++k;
                    }
                    ColumnSpanEdges[size_t(k - 1)] |= 0x02;
                }
                KeyTitleDepth[size_t(c)] =
                    std::max<std::uint8_t>(KeyTitleDepth[size_t(c)], std::uint8_t(r + 1));
                // Needs no test of lastOrNext: when the next column is titled the run ends at once
                // and marks nothing more.
                mergedRun(c, r, KeyTitleDepth);
            }
        }
    }
}

// Gives every column its width in cells, then assigns the column pages, which depend on those
// widths. The fixed columns and the first instance of the group use their stored widths; later
// instances copy the width of the column they fold to.
void CClossTblObj::ShiftRepeatColumns(int pageWidth)
{
    ColumnWidth.fill(0);
    const int cols = std::min(s.Columns(), kSlots);
    for (int c = 0; c < cols; ++c)
        ColumnWidth[size_t(c)] = s.len[size_t(c)];
    if (s.RepeatColumns > 0) {
        for (int c = s.FixedColumns + s.RepeatColumns; c < FieldCount; ++c) {
            const int first = FoldColumn(c);
            // First column of the repetition that holds c. With one fixed column and a group of
            // two, instances start at 1, 3 and 5, so column 6 gives 6 - 5 % 2 = 5. Testing that
            // column alone widens all columns of a total instance together.
            const int instanceStart = c - (c - s.FixedColumns) % s.RepeatColumns;
            int w = first < kSlots ? s.len[size_t(first)] : 0;
            if (TotalTitleDepth[size_t(instanceStart)] > 0)
                w += s.SumColumnWiden;
            ColumnWidth[size_t(c)] = w;
        }
    }
    AssignColumnPages(pageWidth);
}

// The list holds column numbers counted from 1, and a page ends with the listed column: entry 4
// ends it at index 3. The entries need no order, and without a further split the page runs to the
// last column.
int CClossTblObj::NextSplitColumn(int from) const
{
    for (int c = from; c < FieldCount; ++c) {
        if (std::find(s.PageSepaClm.begin(), s.PageSepaClm.end(), c + 1) != s.PageSepaClm.end())
            return c;
    }
    return FieldCount - 1;
}

// Tells whether column c still belongs to the group named by previous, and replaces previous when
// a new group starts. A blank or repeated title continues the group.
bool CClossTblObj::isSameSplitGroup(QString &previous, int r, int c) const
{
    const QString t = GetTitleText(r, c);
    if (t.isEmpty() || t == previous)
        return true;
    // A title stays a candidate for the same group if it is a total word, or contains both the
    // group's name and 計: after 東京, the title 東京計 is that group's total, while 大阪 starts a new
    // group.
    if (!isTotalWord(t) && (!t.contains(previous) || !t.contains(QStringLiteral("計")))) {
        previous = t;
        return false;
    }
    // A total followed by another title in the same row counts as a group of its own; one followed
    // by a blank stays with the group before it.
    if (!GetTitleText(r, c + 1).isEmpty()) {
        previous = t;
        return false;
    }
    return true;
}

// Returns the last column of the page that starts at from, preferring to end between two title
// groups. When the width forces a break, text receives the title of the group with which the next
// page starts; otherwise it is left as it was.
int CClossTblObj::FitColumns(int from, int offset, int pageWidth, QString &text) const
{
    // Row page 1 draws every column page at "pnt": each is fitted there.
    long long x = static_cast<long long>(offset) + s.pnt.x - CellWidth / 2;
    int boundary = -1;
    QString previous, boundaryText;
    const int splitRow = s.SplitTitleRow - 1;
    for (int i = from; i < FieldCount; ++i) {
        if (i > from && splitRow >= 0 && !isSameSplitGroup(previous, splitRow, i)) {
            boundary = i - 1;
            boundaryText = previous;
            // A page that starts with an untitled column ends at the first group boundary even if
            // more would fit.
            if (GetTitleText(splitRow, from).isEmpty())
                return i - 1;
        } else if (i == from && splitRow >= 0) {
            previous = GetTitleText(splitRow, i);
        }
        x += (ColumnWidth[size_t(i)] + 1LL) * CellWidth;
        // The width is given in tenths of the unit of x, so 20000 holds columns up to but not
        // including x = 2000 without a break only if it is not reached. Zero or less means no
        // limit.
        if (pageWidth <= 0 || pageWidth >= 10 * x)
            continue;
        // A column wider than the page stands on a page of its own.
        if (i == from)
            return i;
        // Going back to the last boundary keeps the group that overflowed in one piece on the next
        // page. Without a boundary the group is cut just before the column that did not fit.
        if (boundary >= from) {
            text = boundaryText;
            return boundary;
        }
        text = splitRow >= 0 ? GetTitleText(splitRow, i) : QString();
        if (text.isEmpty() && splitRow >= 0)
            text = GetCarryTitleText(splitRow, i);
        return i - 1;
    }
    return FieldCount - 1;
}

// Numbers column pages from 1. Page 0 stands for fixed columns repeated on each page, and -1 for a
// column on no page.
void CClossTblObj::AssignColumnPages(int pageWidth)
{
    ColumnPage.fill(-1);
    for (QString &t : ColumnPageText)
        t.clear();
    int fixedWidth = 0;
    const int fixed = std::min(s.FixedColumns, FieldCount);
    for (int c = 0; c < fixed; ++c) {
        ColumnPage[size_t(c)] = s.FixColumnMode == 1 ? 0 : 1;
        fixedWidth += (ColumnWidth[size_t(c)] + 1) * CellWidth;
    }
    int e = fixed, n = 1;
    // Split columns set in the form replace fitting by width altogether, so such pages may be
    // wider than the paper.
    const bool splits = s.PageSepaClm[0] >= 1;
    while (e < FieldCount && n < kFields) {
        // Fixed columns on page 1 only take their room there.
        const int offset = s.FixColumnMode == 1 || n == 1 ? fixedWidth : 0;
        QString text;
        int f = splits ? NextSplitColumn(e) : FitColumns(e, offset, pageWidth, text);
        // A page takes at least one column, so the loop moves on.
        if (f < e)
            f = e;
        for (int c = e; c <= f; ++c)
            ColumnPage[size_t(c)] = n;
        ColumnPageText[size_t(n)] = text;
        e = f + 1;
        ++n;
    }
    // n has already passed the last page used. A table of fixed columns alone still counts as one
    // column page.
    ColumnPageCount = std::max(1, n - 1);
    // The row pages are not built yet at this point, so this value is provisional; Layout sets it
    // again after Paginate.
    FoldsPerSheet = RowsPerPage(1, GetPageHeight(1));
}

// Height of one block: title, rows and the gap beneath, where a gap of -1 means one row pitch.
// Title 60, ten rows of 35 and a gap of 35 make 445. For a page that does not exist, the whole
// area is the height.
int CClossTblObj::GetPageHeight(int page) const
{
    const int tail = s.Taile_High == -1 ? RowPitch : s.Taile_High;
    if (page < 1 || page > int(PageList.size()))
        return std::max(1, AreaDepth(true));
    const PAGEINF &p = PageList[size_t(page - 1)];
    return s.TytlHi + tail + p.RowCount * RowPitch;
}

// Counts row positions in text lines, leaving out markers. With outline type 0, the last page of a
// group or an empty page is filled up to the full number of rows.
int CClossTblObj::PagePositions(int page) const
{
    if (page < 1 || page > int(PageList.size()))
        return 0;
    const PAGEINF &p = PageList[size_t(page - 1)];
    int lines = 0;
    for (int r = p.FirstRow; r < p.FirstRow + p.RowCount && r < int(Rows.size()); ++r)
        lines += Rows[size_t(r)].marker ? 0 : Rows[size_t(r)].lines;
    if (s.OutlineType == 0 && (p.BreakAfter || lines == 0))
        return std::max(lines, UsesFirstLayout(page) ? Page1Rows : NextPageRows);
    return lines;
}

// Y of the lowest edge on the first page, with the further folds stacked beneath the first block.
// From a top of -100, title 60, ten positions of 35 and two folds of height 445, it is -100 - 60 -
// 350 - 445 = -955.
int CClossTblObj::FirstPageBottom() const
{
    if (PageList.empty())
        return s.pnt.y;
    const int height = GetPageHeight(1);
    const int folds = std::min(RowsPerPage(1, height), ColumnPageCount);
    const int top = SubLinkTop && s.ClossNo == 0 ? *SubLinkTop : s.pnt.y;
    const long long bottom = 0LL + top - s.TytlHi - 1LL * PagePositions(1) * RowPitch
                             - (std::max(1LL, 0LL + folds) - 1) * height;
    return int(std::clamp<long long>(bottom, INT_MIN, INT_MAX));
}

// Counts the blocks of column pages that fit under each other, not rows. The last block needs no
// gap below it, so one gap is added to the area: 880 + 35 over a height of 300 gives 3, where 880
// alone would give 2.
int CClossTblObj::RowsPerPage(int page, int blockHeight) const
{
    if (!s.Orikaesi || blockHeight <= 0)
        return 1;
    const int tail = s.Taile_High == -1 ? RowPitch : s.Taile_High;
    const int area = AreaDepth(UsesFirstLayout(page));
    return std::max(1, (area + tail) / blockHeight);
}

// Rounds up, so a partly filled sheet counts: five column pages at two folds a sheet need three.
int CClossTblObj::SheetsForPage(int page) const
{
    const int folds = std::max(1, RowsPerPage(page, GetPageHeight(page)));
    return (ColumnPageCount + folds - 1) / folds;
}

int CClossTblObj::CountSheets() const
{
    int sheets = 0;
    for (int i = 1; i <= int(PageList.size()); ++i)
        sheets += SheetsForPage(i);
    return sheets;
}

// Sheets and pages count from 1, the index within a page from 0. With pages of two and three
// sheets, sheet 4 is page 2, index 1. A sheet past the end returns page 0.
int CClossTblObj::SheetToPage(int sheet, int *indexInPage) const
{
    int total = 0;
    for (int i = 1; i <= int(PageList.size()); ++i) {
        const int here = SheetsForPage(i);
        if (total + here >= sheet) {
            if (indexInPage)
                *indexInPage = std::max(0, sheet - total - 1);
            return i;
        }
        total += here;
    }
    if (indexInPage)
        *indexInPage = 0;
    return 0;
}

namespace {

// Lays cell texts out as the drawer does, on a context of one form unit a
// pixel; without an application that can measure fonts there is none, and a
// text takes a line for each width of the column in half-width cells.
class CrossTextMeasure {
public:
    CrossTextMeasure()
    {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        m_surface = QImage(1, 1, QImage::Format_RGB32);
        // At 254 dots an inch a pixel is a tenth of a millimetre, the unit of MM_LOMETRIC, so
        // measured widths compare directly with form widths.
        m_context = std::make_unique<platform::PainterDC>(&m_surface, 254.0, 254.0);
        m_dc.AttachDC(m_context.get());
        m_dc.SetMapMode(MM_LOMETRIC);
        m_kept = m_dc.GetCurrentFont();
    }
    // The font selected at the start is put back before the context ends, so the context does not
    // keep one of the form's fonts selected.
    ~CrossTextMeasure()
    {
        if (m_context) {
            m_dc.SelectFont(m_kept);
            m_context->EndDoc();
        }
    }
    CrossTextMeasure(const CrossTextMeasure &) = delete;
    CrossTextMeasure &operator=(const CrossTextMeasure &) = delete;

    int lines(const QString &text, CFont *font, int width, int cells, UINT wrap)
    {
        // Without fonts, each part between line breaks is rounded up to whole lines: 25 half-width
        // cells in a column of 10 take 3. An empty part still takes one line, and without wrapping
        // each part is one line.
        if (!m_context || !font) {
            int lines = 0;
            for (const QString &part : text.split(u'\n'))
                lines += wrap == 0 ? 1
                                   : std::max(1, (cellsOf(part) + cells - 1) / std::max(1, cells));
            return lines;
        }
        m_dc.SelectFont(font);
        FdcTextDevice measuring(m_dc);
        const TextBoxLayout layout =
            LayoutTextBox(measuring, text, width, DT_LEFT | wrap, 0, 0, 0, 0);
        return layout.valid ? std::max(1, int(layout.lines.size())) : 1;
    }

private:
    // Members are destroyed in reverse order, so m_dc goes before the context it is attached to,
    // and the context before the image it paints on.
    QImage m_surface;
    std::unique_ptr<platform::PainterDC> m_context;
    CFDC m_dc;
    CFont *m_kept = nullptr;
};

} // namespace

// A row becomes as tall as its tallest cell, counted in lines. It reads the column widths and the
// cell width, so it must follow ShiftRepeatColumns.
void CClossTblObj::calcRowLines()
{
    for (Row &row : Rows)
        row.lines = 1;
    const CrossStyle style = CrossStyleOf(s);
    CrossTextMeasure measure;
    for (int r = 0; r < int(Rows.size()); ++r) {
        Row &row = Rows[size_t(r)];
        if (row.marker)
            continue;
        for (int c = 0; c < int(row.cells.size()); ++c) {
            const int folded = FoldColumn(c);
            // Only columns with flag 0x040 can make a row taller; the others leave it at one line.
            if (!(ColumnFlags[size_t(folded)] & 0x040) || ColumnWidth[size_t(c)] <= 0)
                continue;
            if (s.Marg[2] >= 1 && c >= s.Marg[0] && c <= s.Marg[1])
                continue;
            // As the cell drawer lays the text out: draw type 0 keeps one line,
            // 1 breaks at the text's own line breaks, 2 at words, 3 anywhere.
            const int drawType = CrossColumnLookup(style.drawTypes, folded, s.DRAWTYPE[1]);
            if (drawType == 0)
                continue;
            const UINT wrap =
                drawType == 2 ? UINT(DT_WORDBREAK) : drawType == 3 ? kTextCharWrap : 0;
            QString text = row.cells[size_t(c)];
            if (text.isEmpty())
                continue;
            // One leading full-width space in a totalled column is left out of the measure;
            // further ones count.
            if (ColumnTotalled[size_t(c)] && text.startsWith(QChar(0x3000)))
                text.remove(0, 1);
            // The data writes a line break as a backslash and an n, so it must become a real break
            // before the text is measured.
            text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            // The cell's run-time font, else the column's, else the table's.
            int number = -1;
            // The first matching entry wins, and column -1 stands for the whole row, so the order
            // of RunFonts decides between a row font and a cell font.
            for (const CellValue &v : RunFonts)
                if (v.row == r && (v.column == c || v.column == -1)) {
                    number = v.value;
                    break;
                }
            if (number < 0)
                number = CrossColumnLookup(style.bodyFonts, folded, s.font[1]);
            CFont *font = host.fontAt ? host.fontAt(number) : nullptr;
            const int cells = ColumnWidth[size_t(c)];
            const int width = int(std::min<long long>(1LL * cells * CellWidth, 1000000));
            const int lines = measure.lines(text, font, width, cells, wrap);
            // The lower bound is the height found so far, so a shorter cell cannot shrink the row.
            // The cap of 1000 also keeps that bound from passing the upper one.
            row.lines = std::clamp(lines, row.lines, 1000);
        }
    }
}

// Despite its name, remaining is the depth already used and grows with each row. It is raised even
// when the row does not fit, so the caller must end the page then.
bool CClossTblObj::fitRow(int row, int limit, int &remaining) const
{
    remaining += Rows[size_t(row)].lines * RowPitch;
    return remaining <= limit;
}

// Fills pages row by row until a marker, the row limit or the end line stops them, then drops
// those without data. With restartGroups set, each group after a marker starts again with the
// first-page layout.
int CClossTblObj::Paginate(int restartGroups)
{
    PageList.clear();
    calcRowLines();
    const int rows = int(Rows.size());
    int first = 0, group = 1;
    bool firstPage = true;
    QString groupText;
    int groupStart = -1;
    while (first < rows) {
        // Only the run's first page stands below a linked sub table.
        const int top = !firstPage ? s.nextpnt.y
                        : first == 0 && SubLinkTop ? *SubLinkTop
                                                   : s.pnt.y;
        const int limit = EndLine(firstPage);
        const int maxRows = std::max(1, firstPage ? Page1Rows : NextPageRows);
        // A place or title height from a hostile form must not overflow:
        // anything past twice the deepest paper fits nothing anyway.
        constexpr long long kReach = 2LL * crosslimits::kMaxPaperDepth;
        // Depth already used below the paper's top: title 60 and a top of -100 start at 160, and
        // 24 rows of 35 then reach exactly 1000, which an end line of 1000 still accepts.
        int remaining = int(std::clamp(0LL + s.TytlHi - top, -kReach, 2 * kReach));
        int b = first, shown = 0;
        bool forced = false;
        while (b < rows) {
            if (Rows[size_t(b)].marker) {
                forced = true;
                break;
            }
            if (shown >= maxRows)
                break;
            if (!fitRow(b, limit, remaining)) {
                // A page must take at least one row, otherwise first would not advance and the
                // loop would not end.
                if (shown == 0) {
                    // The row stays alone on its page; it is cut at the edge.
                    if (!m_linkNoticeShown && !host.printing && Rows[size_t(b)].lines > 1
                        && host.showMessage) {
                        host.showMessage(QStringLiteral(
                            "リンクカラムの設定で1行分のデータが１ページ内に表示し切れません"));
                        const_cast<CClossTblObj *>(this)->m_linkNoticeShown = true;
                    }
                    ++b;
                    ++shown;
                }
                break;
            }
            if (s.GroupColumn >= 0 && s.GroupColumn < int(Rows[size_t(b)].cells.size())) {
                const QString &t = Rows[size_t(b)].cells[size_t(s.GroupColumn)];
                // A blank group cell continues the group above it, so only a new text moves the
                // group's start.
                if (!t.isEmpty() && t != groupText) {
                    groupText = t;
                    groupStart = b;
                }
            }
            ++b;
            ++shown;
        }
        // A page group that began on this page moves whole to the next one.
        if (!forced && b < rows && s.GroupColumn >= 0 && groupStart > first && groupStart < b) {
            const PackedCells &next = Rows[size_t(b)].cells;
            const QString t = s.GroupColumn < int(next.size()) ? next[size_t(s.GroupColumn)]
                                                               : QString();
            if (t.isEmpty() || t == groupText)
                b = groupStart;
        }
        const bool end = b >= rows || (b + 1 >= rows && forced);
        PAGEINF page;
        page.FirstRow = first;
        page.RowCount = b - first;
        page.GroupNo = group;
        page.BreakAfter = forced || end ? 1 : 0;
        if (page.RowCount > 0 || forced)
            PageList.push_back(page);
        // A marker can also follow a page that had just filled up. Adjacent markers are skipped
        // together, so they raise the group number once.
        const bool newGroup = forced || (b < rows && Rows[size_t(b)].marker);
        if (newGroup) {
            ++group;
            while (b < rows && Rows[size_t(b)].marker)
                ++b;
        }
        first = b;
        // A new page group may start with the page-1 layout again.
        firstPage = restartGroups && newGroup;
    }
    // A page of a marker alone shows nothing; only data pages are kept.
    PageList.erase(std::remove_if(PageList.begin(), PageList.end(),
                                  [](const PAGEINF &p) { return p.RowCount == 0; }),
                   PageList.end());
    // The last entry may have been erased just now, so the break is set again on the page that is
    // now last.
    if (!PageList.empty())
        PageList.back().BreakAfter = 1;
    // Without data one page is still kept, so page 1 exists for the height and sheet queries.
    if (PageList.empty())
        PageList.push_back(PAGEINF{0, 0, 0, 1, 1});
    PageCount = int(PageList.size());
    return PageCount;
}

void CClossTblObj::NormalizeKeyMarks()
{
    // The marks are rewritten in place, so a second pass would destroy them: 7, 7, 0 would become
    // 0, 0, 0. A table with a SlideSetColm column keeps its marks as they came.
    if (m_keyMarksDone || s.SlideSetColm >= 0)
        return;
    m_keyMarksDone = true;
    int boundary = 0;
    for (int r = 0; r < int(Rows.size()); ++r) {
        int &mark = Rows[size_t(r)].mark;
        if (mark == 'c') {
            mark = 0;
            boundary = r + 1;
        } else if (mark > 0) {
            // A positive mark moves to the unmarked rows above it, back to the last boundary, and
            // its own row is cleared: 0, 0, 7 becomes 7, 7, 0. A row marked 'c' is only a
            // boundary.
            const int m = mark;
            mark = 0;
            for (int k = r - 1; k >= boundary && Rows[size_t(k)].mark == 0; --k)
                Rows[size_t(k)].mark = m;
            boundary = r + 1;
        } else if (mark < 0) {
            const int m = mark;
            mark = 0;
            for (int k = r + 1; k < int(Rows.size()) && Rows[size_t(k)].mark == 0; ++k)
                Rows[size_t(k)].mark = m;
        }
    }
}

// Returns the number of paper sheets. A pageWidth of 0 sets no width limit, so columns then break
// only at the form's split columns or title groups.
int CClossTblObj::Layout(int pageWidth)
{
    CalcVisibleRange();
    NormalizeKeyMarks();
    PreparePages();
    ShiftRepeatColumns(pageWidth);
    Paginate(GroupStartsLikePage1 ? 1 : 0);
    // Page 1 now has its real row count, so its height and the folds that fit on a sheet can be
    // settled.
    FoldsPerSheet = RowsPerPage(1, GetPageHeight(1));
    return CountSheets();
}
