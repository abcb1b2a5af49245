// The area page (Step8) without widgets: the header, detail rows and footer
// of a summary table or a ladder form, and the drops into them. A drop on a
// cell computes the new areas first and commits them only when it goes
// through; a drop on free space keeps what fits under the table's column
// limit and leaves the rest where it was.

#include "designer/wizard/wizardflow.h"

#include <algorithm>

namespace wizard {

namespace {

using Areas = std::array<std::vector<GRPCSVDATA>, Step8Logic::kAreaCount>;

} // namespace

// Detail rows 2 and 3 exist only in the ladder form; a summary table has the header, one detail
// row and the footer. An index outside the areas, such as -1, is not shown.
bool Step8Logic::AreaShown(int area) const
{
    if (area == kDetail2 || area == kDetail3)
        return ladder();
    return area >= 0 && area < kAreaCount;
}

bool Step8Logic::IsMarked(int row) const
{
    for (const auto &area : areas) {
        if (IndexOfColumn(area, row) >= 0)
            return true;
    }
    return false;
}

// Puts the page back to its starting state and records what it was built from. detailRows is an
// input here and is not reset. The three m_madeFrom values must cover the same inputs that
// OnSetActive compares, or a change in one of them would go unnoticed.
void Step8Logic::Initialise()
{
    title = m_flow.step0.fileName;
    tableTitle = 1;
    printDate = 0;
    pageNumber = 0;
    headerLabels = 1;
    footerLabels = 1;
    targetBand = 0;
    highlightedArea = -1;
    dataItems.Fill(m_flow.sampleLines, m_flow.tabSeparated != 0);
    for (auto &area : areas)
        area.clear();
    m_madeFromLines = m_flow.sampleLines;
    m_madeFromTab = m_flow.tabSeparated;
    m_madeFromRows = detailRows;
    initialised = true;
}

// The last field stays empty here, while the groups of Step7 keep the stripped caption in it. An
// unknown column gets width 0.
GRPCSVDATA Step8Logic::MakeAreaItem(int column, const QString &caption) const
{
    return GRPCSVDATA{column, dataItems.textWidth(column), caption, QString()};
}

// Tests the bands from top to bottom with a few pixels of slack: with the header's bottom at 40, y
// 43 is still header and 44 is not. For a summary table the page passes the first detail row's
// bottom for the hidden rows too, so whatever lies below that row counts as footer.
int Step8Logic::BandAt(int y, const std::array<int, kAreaCount> &bottoms) const
{
    if (y <= bottoms[kHeader] + 3)
        return kHeader;
    if (y <= bottoms[kDetail1] + 1)
        return kDetail1;
    if (y <= bottoms[kDetail2] + 1)
        return ladder() ? kDetail2 : kDetail1;
    if (y <= bottoms[kDetail3] + 16)
        return ladder() ? kDetail3 : kFooter;
    return kFooter;
}

// Sizes follow the row height in whole pixels: with rows 30 high the title box runs from 57 to 24
// pixels above the header. A ladder form gets only a strip three pixels high on the last detail
// row's lower edge; a summary table gets a box reaching two and a half rows below it, cut by four
// lines each way.
Step8Schematic Step8Logic::Schematic(QRect header, QRect lastDetail, int rowHeight) const
{
    Step8Schematic s;
    const int h = std::max(rowHeight, 1);
    const int left = header.left() - 5;
    const int right = header.right() + 5;
    s.title = QRect(QPoint(left, header.top() - h * 19 / 10), QPoint(right, header.top() - h * 8 / 10));
    s.page = QRect(QPoint(left, header.top() - 26), QPoint(right, header.bottom() + 10 * h));
    const int top = lastDetail.bottom() - 2;
    if (ladder()) {
        s.detail = QRect(QPoint(lastDetail.left(), top), QPoint(lastDetail.right(), lastDetail.bottom()));
        s.detailGrey = 220;
        return s;
    }
    s.detail = QRect(QPoint(lastDetail.left(), top), QPoint(lastDetail.right(), lastDetail.bottom() + h * 5 / 2));
    for (int k = 1; k <= 4; ++k) {
        const int y = top + k * h / 2;
        s.lines.emplace_back(s.detail.left(), y, s.detail.right(), y);
    }
    for (int k = 1; k <= 4; ++k) {
        const int x = s.detail.left() + k * s.detail.width() / 5;
        s.lines.emplace_back(x, s.detail.top(), x, s.detail.bottom());
    }
    return s;
}

// A negative cell means nothing was picked and brings the message. A cell equal to the item count
// is the blank end cell and is ignored.
void Step8Logic::RemoveItem(int area, int cell)
{
    if (area < 0 || area >= kAreaCount)
        return;
    if (cell < 0) {
        m_flow.Message(QStringLiteral("解除する項目が選択されていません。"));
        return;
    }
    auto &items = areas[size_t(area)];
    if (cell < int(items.size()))
        items.erase(items.begin() + cell);
}

void Step8Logic::RemoveAll()
{
    for (auto &area : areas)
        area.clear();
}

void Step8Logic::ColumnLimitMessage()
{
    // The text names the first count that is refused, hence the limit plus one.
    m_flow.Message(QStringLiteral("集計表のテーブル列には%1列以上データは設定出来ません。")
                       .arg(kMaxTableColumns + 1));
}

// sourceKind tells what rows holds: an area number means cell positions in that area, -1 means
// data columns. The items go to the end of the target, and the result is true when at least one
// went in.
bool Step8Logic::DropOnArea(std::vector<int> rows, QStringList captions, int sourceKind)
{
    if (highlightedArea < 0)
        return false;
    if (sourceKind >= 0 && sourceKind < kAreaCount) {
        const auto &source = areas[size_t(sourceKind)];
        if (source.empty())
            return false;
        // Cells become columns, from the back so that an erase does not shift entries still to be
        // visited. The blank end cell lies past the source's items and drops out together with its
        // caption, which keeps both lists parallel.
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            const int cell = rows[size_t(i)];
            if (cell < 0 || cell >= int(source.size())) {
                rows.erase(rows.begin() + i);
                if (i < captions.size())
                    captions.removeAt(i);
            } else {
                rows[size_t(i)] = source[size_t(cell)].column;
            }
        }
    }
    const int target = std::clamp(targetBand, 0, kAreaCount - 1);
    const bool limited = !ladder() && target == kDetail1;
    // The items that fit: with the limit, items that do not fit stay where they were.
    int accepted = int(rows.size());
    bool cut = false;
    Areas next;
    // Each pass starts from the untouched areas, because an item that is no longer accepted stays
    // put and may itself fill the target. With a limit of 10, a target of 9 and three drops of
    // which only the last is already there, the room is 2 at first; with two accepted it is 1, and
    // one item goes in.
    for (;;) {
        next = areas;
        for (int i = accepted - 1; i >= 0; --i) {
            for (auto &area : next) {
                bool found = false;
                for (int at = int(area.size()) - 1; at >= 0; --at) {
                    if (area[size_t(at)].column == rows[size_t(i)]) {
                        area.erase(area.begin() + at);
                        found = true;
                        break;
                    }
                }
                if (found)
                    break;
            }
        }
        const int room = kMaxTableColumns - int(next[size_t(target)].size());
        if (!limited || accepted <= room)
            break;
        accepted = std::max(room, 0);
        cut = true;
    }
    for (int i = 0; i < accepted; ++i)
        next[size_t(target)].push_back(MakeAreaItem(rows[size_t(i)], captions.value(i)));
    if (cut)
        ColumnLimitMessage();
    areas = std::move(next);
    highlightedArea = -1;
    return accepted > 0;
}

// Takes each dropped column out of wherever it is now, then inserts the items at cell p or writes
// them over the cells from p on. Other areas are searched before the target.
bool Step8Logic::DropOnCell(const std::vector<int> &rows, const QStringList &captions, int p,
                            bool overwrite)
{
    const int target = std::clamp(targetBand, 0, kAreaCount - 1);
    const int k = int(rows.size());
    Areas next = areas;
    auto &items = next[size_t(target)];
    for (int i = k - 1; i >= 0; --i) {
        const int column = rows[size_t(i)];
        bool elsewhere = false;
        for (int a = 0; a < kAreaCount && !elsewhere; ++a) {
            if (a == target)
                continue;
            const int at = IndexOfColumn(next[size_t(a)], column);
            if (at >= 0) {
                next[size_t(a)].erase(next[size_t(a)].begin() + at);
                elsewhere = true;
            }
        }
        if (elsewhere)
            continue;
        for (int at = 0; at < int(items.size()); ++at) {
            if (items[size_t(at)].column != column)
                continue;
            // This cell is about to be written over, so removing it would only shift its
            // neighbours.
            if (overwrite && at >= p && at < p + k)
                continue;
            items.erase(items.begin() + at);
            // Keeps p on the same neighbour: dropping A of A B C D on C (p 2) removes cell 0,
            // lowers p to 1 and gives B A C D.
            if (at < p)
                --p;
            break;
        }
    }
    p = std::clamp(p, 0, int(items.size()));
    std::vector<GRPCSVDATA> dropped;
    for (int i = 0; i < k; ++i)
        dropped.push_back(MakeAreaItem(rows[size_t(i)], captions.value(i)));
    // Writing over grows the list only past its end: 3 items at cell 6 of 8 make 9, inserting them
    // makes 11.
    const int after = overwrite ? std::max(int(items.size()), p + k) : int(items.size()) + k;
    if (!ladder() && target == kDetail1 && after > kMaxTableColumns) {
        // Refused: every area stays as it was.
        ColumnLimitMessage();
        return false;
    }
    if (overwrite)
        WriteItemsOver(items, dropped, p);
    else
        items.insert(items.begin() + p, dropped.begin(), dropped.end());
    areas = std::move(next);
    return true;
}

bool Step8Logic::DropItems(const std::vector<int> &rows, const QStringList &captions, int p)
{
    return DropOnCell(rows, captions, p, false);
}

bool Step8Logic::DropItemsOverwrite(const std::vector<int> &rows, const QStringList &captions, int p)
{
    return DropOnCell(rows, captions, p, true);
}

// A move stays inside one area and cannot add cells, so the column limit needs no check here.
void Step8Logic::MoveRows(const std::vector<int> &picked, int p, int f)
{
    auto &items = areas[size_t(std::clamp(targetBand, 0, kAreaCount - 1))];
    items = MovedItems(items, picked, p, f);
}

void Step8Logic::MoveRowsOverwrite(const std::vector<int> &picked, int p)
{
    auto &items = areas[size_t(std::clamp(targetBand, 0, kAreaCount - 1))];
    items = MovedItemsOverwrite(items, picked, p);
}

void Step8Logic::CopyItemGroups(std::array<std::vector<GRPCSVDATA>, kAreaCount> &out, QString &outTitle,
                                int &outPrintDate, int &outPageNumber, int &outTableTitle,
                                int &outHeaderLabels, int &outFooterLabels) const
{
    out = areas;
    outTitle = title;
    outPrintDate = printDate;
    outPageNumber = pageNumber;
    outTableTitle = tableTitle;
    outHeaderLabels = headerLabels;
    outFooterLabels = footerLabels;
}

void Step8Logic::OnSetActive()
{
    buttons = kBack | kNext;
    m_flow.TrimPages(6);
    // The drops survive a trip through other pages as long as the sample lines, the separator and
    // the number of detail rows are the same.
    if (!initialised || m_madeFromLines != m_flow.sampleLines
        || m_madeFromTab != m_flow.tabSeparated || m_madeFromRows != detailRows)
        Initialise();
}

Move Step8Logic::OnWizardNext()
{
    m_flow.AddNextPages(m_flow.step0.creationMode, 4);
    return Move::Go;
}

void Step8Logic::OnWizardBack()
{
    m_flow.backFlags[2] = 1;
}

} // namespace wizard
