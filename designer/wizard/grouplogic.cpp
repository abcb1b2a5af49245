// The grouping page (Step7) without widgets: groups per pattern area, the
// repeat expansion of set drops, and the drops and moves of its lists.
// Every drop computes the new items first and commits them only when it
// goes through, so a declined question changes nothing.

#include "designer/wizard/wizardflow.h"

#include "engine/data/csvsplit.h"

#include <algorithm>

namespace wizard {


// --- item lists ------------------------------------------------------------------

void WriteItemsOver(std::vector<GRPCSVDATA> &items, const std::vector<GRPCSVDATA> &dropped, int p)
{
    // Cells past the end are appended: two items written at 2 into a list of three replace the
    // last and add one. Callers keep p between 0 and the list's size.
    for (size_t k = 0; k < dropped.size(); ++k) {
        const size_t at = size_t(p) + k;
        if (at < items.size())
            items[at] = dropped[k];
        else
            items.push_back(dropped[k]);
    }
}

// Picked rows land after the drop row p when p lies below f, the first picked row, and before it
// when p lies above. In A B C D, moving A onto C gives B C A D, and moving D onto B gives A D B C.
// p must be a row of items, since the picked rows are put back only when the loop reaches it.
std::vector<GRPCSVDATA> MovedItems(const std::vector<GRPCSVDATA> &items, const std::vector<int> &picked,
                                   int p, int f)
{
    std::vector<GRPCSVDATA> moved;
    for (const int r : picked) {
        // The blank end row can be among the picked; its index equals the item count, so it falls
        // out here.
        if (r >= 0 && r < int(items.size()))
            moved.push_back(items[size_t(r)]);
    }
    auto isPicked = [&](int r) { return std::find(picked.begin(), picked.end(), r) != picked.end(); };
    std::vector<GRPCSVDATA> result;
    for (int r = 0; r < int(items.size()); ++r) {
        if (r != p) {
            if (!isPicked(r))
                result.push_back(items[size_t(r)]);
            continue;
        }
        // The drop row is not added on its own when it is one of the picked.
        const bool own = !isPicked(p);
        if (p > f) {
            if (own)
                result.push_back(items[size_t(r)]);
            result.insert(result.end(), moved.begin(), moved.end());
        } else {
            result.insert(result.end(), moved.begin(), moved.end());
            if (p < f && own)
                result.push_back(items[size_t(r)]);
        }
    }
    return result;
}

// The picked rows are lifted out first, then written over what stands at the drop row. In A B C D
// E, moving A onto C gives B A D E, and C is gone. The list cannot become longer than it was.
std::vector<GRPCSVDATA> MovedItemsOverwrite(const std::vector<GRPCSVDATA> &items,
                                            const std::vector<int> &picked, int p)
{
    auto isPicked = [&](int r) { return std::find(picked.begin(), picked.end(), r) != picked.end(); };
    std::vector<GRPCSVDATA> moved, result;
    for (const int r : picked) {
        if (r >= 0 && r < int(items.size()))
            moved.push_back(items[size_t(r)]);
    }
    int before = 0;
    for (int r = 0; r < int(items.size()); ++r) {
        if (isPicked(r)) {
            before += r < p ? 1 : 0;
            continue;
        }
        result.push_back(items[size_t(r)]);
    }
    // p counted the rows before the picked ones were lifted out, so it goes down by those that
    // stood above it; in the example 2 becomes 1.
    WriteItemsOver(result, moved, std::clamp(p - before, 0, int(result.size())));
    return result;
}

// --- data items ----------------------------------------------------------------

void DataItemList::Fill(const QStringList &sampleLines, bool tabSeparated)
{
    m_rows.clear();
    m_widths.clear();
    QStringList fields;
    // Only two sample lines matter: the first gives the captions and so the number of rows, the
    // second the values shown beside them.
    for (int n = 0; n < std::min<int>(int(sampleLines.size()), 2); ++n) {
        QString line = sampleLines[n];
        SplitCsvLine(fields, csvsplit::kMaxDataFields, line, tabSeparated, false, false);
        if (n == 0) {
            for (const QString &f : fields) {
                m_rows.push_back({f, QString()});
                // A character counts as two units of width, and the wider of caption and value
                // wins: caption "ID" and value "10023" give 10.
                m_widths.push_back(int(f.size()) * 2);
            }
            continue;
        }
        // Fields beyond the title line's have no row: they are left out.
        for (int c = 0; c < std::min<int>(int(fields.size()), count()); ++c) {
            m_rows[size_t(c)].value = fields[c];
            m_widths[size_t(c)] = std::max(m_widths[size_t(c)], int(fields[c].size()) * 2);
        }
    }
}

// A column without a row has width 0, so callers need not check the index.
int DataItemList::textWidth(int column) const
{
    return column >= 0 && column < int(m_widths.size()) ? m_widths[size_t(column)] : 0;
}

// --- Step7 ---------------------------------------------------------------------

Step7Logic::~Step7Logic() = default;

bool Step7Logic::labelSheet() const
{
    return m_flow.step3.formType == kLabelSheet;
}

// Orientation 1 selects variant 1 of the pattern tables; any other value selects variant 0.
int Step7Logic::variant() const
{
    return m_flow.step3.orientation == 1 ? 1 : 0;
}

QString Step7Logic::TabText(int n) const
{
    return labelSheet() ? QStringLiteral("ﾗﾍﾞﾙ") : QStringLiteral("ｸﾞﾙｰﾌﾟ %1").arg(n + 1);
}

// The position in this list is repeatChoice, and ExpandRepeats calculates with it: 0 is automatic,
// and a choice r from 1 up means r - 1 repeats. Reordering the texts changes what is dropped.
QStringList Step7Logic::RepeatChoices()
{
    return {QStringLiteral("自動"), QStringLiteral("なし"), QStringLiteral("1回"), QStringLiteral("2回"),
            QStringLiteral("3回"),  QStringLiteral("4回"),  QStringLiteral("5回")};
}

bool Step7Logic::IsMarked(int row) const
{
    for (const auto &g : groups) {
        if (IndexOfColumn(g->items, row) >= 0)
            return true;
    }
    return false;
}

// Null when there is no group, which is the state after OnWizardBack; callers test for it.
GRPDATA *Step7Logic::current() const
{
    return currentGroup >= 0 && currentGroup < int(groups.size()) ? groups[size_t(currentGroup)].get()
                                                                  : nullptr;
}

// The areas must be set before RebuildGroups, which makes one group per area and reads its
// arrangement from there. RebuildGroups then loads tab 0, so the group settings given above yield
// to those of AddGroupTab whenever there is an area.
void Step7Logic::Initialise()
{
    currentGroup = -1;
    dropTargetBox = -1;
    groupCount = 0;
    patternIndex = 0;
    labelDisplay = 1;
    outerFrame = 1;
    tileMode = 0;
    method = 0;
    arrangement = 0;
    repeatChoice = 0;
    groups.clear();
    dataItems.Fill(m_flow.sampleLines, m_flow.tabSeparated != 0);
    areas.clear();
    if (labelSheet()) {
        areas.push_back(LabelSheetArea(variant()));
        title.clear();
    } else {
        areas = PatternAreas(0, variant());
        title = m_flow.step0.fileName;
    }
    RebuildGroups(int(areas.size()));
    initialised = true;
}

// The tile mode is taken from the page because all groups share it. Each group is held by its own
// pointer, so its address survives growth of the vector; CopyGroupData relies on such addresses.
void Step7Logic::AddGroupTab(int n)
{
    auto g = std::make_unique<GRPDATA>();
    g->labelDisplay = 0;
    g->outerFrame = labelSheet() ? 0 : 1;
    g->tileMode = labelSheet() ? 0 : tileMode;
    g->method = 0;
    g->arrangement = n < int(areas.size()) ? areas[size_t(n)].arrangement : 0;
    groups.push_back(std::move(g));
}

void Step7Logic::ClearGroups()
{
    groups.clear();
    groupCount = 0;
}

// Throws away every group with its items and starts again with empty ones, one per area.
void Step7Logic::RebuildGroups(int count)
{
    ClearGroups();
    for (int n = 0; n < count; ++n)
        AddGroupTab(n);
    groupCount = count;
    dropTargetBox = -1;
    // Tab 0 is loaded without saving what the controls held.
    currentGroup = count > 0 ? 0 : -1;
    LoadGroup();
}

// The page's fields hold the settings of the current group only, so they are saved before the
// switch and loaded after it. The controls must have been read into the fields before this call,
// or the old group keeps stale settings.
void Step7Logic::SelectTab(int tab)
{
    if (tab < 0 || tab >= int(groups.size()))
        return;
    if (current())
        SaveGroupSettings();
    currentGroup = tab;
    LoadGroup();
}

void Step7Logic::SaveGroupSettings()
{
    GRPDATA *g = current();
    if (!g)
        return;
    g->labelDisplay = labelDisplay;
    g->outerFrame = outerFrame;
    g->tileMode = tileMode;
    g->method = method;
    g->arrangement = arrangement;
    // The tile mode is one setting for the whole page, so it goes to every group and not only to
    // the current one.
    for (const auto &each : groups)
        each->tileMode = tileMode;
}

void Step7Logic::LoadGroup()
{
    const GRPDATA *g = current();
    if (!g)
        return;
    labelDisplay = g->labelDisplay;
    outerFrame = g->outerFrame;
    tileMode = g->tileMode;
    method = g->method;
    arrangement = g->arrangement;
}

void Step7Logic::SetTileMode(int on)
{
    tileMode = on;
    SaveGroupSettings();
}

// A negative row means nothing was picked and brings the message.
void Step7Logic::RemoveItem(int row)
{
    GRPDATA *g = current();
    if (!g)
        return;
    if (row < 0) {
        m_flow.Message(QStringLiteral("解除する項目が選択されていません。"));
        return;
    }
    if (row >= int(g->items.size()))
        return;  // the blank end row
    g->items.erase(g->items.begin() + row);
}

void Step7Logic::RemoveAll()
{
    if (GRPDATA *g = current())
        g->items.clear();
}

// Also choosing the same pattern again empties the groups, since they are rebuilt without a
// comparison.
void Step7Logic::ChoosePattern(int index, const std::vector<PTNDATA> &patternAreas)
{
    patternIndex = index;
    areas = patternAreas;
    RebuildGroups(int(areas.size()));
}

// The item carries both captions: the one shown in the list and the one that StripSequenceMarks
// returns, the form CountRepeats compares as well.
GRPCSVDATA Step7Logic::MakeGroupItem(int column, const QString &caption) const
{
    return GRPCSVDATA{column, dataItems.textWidth(column), caption, StripSequenceMarks(caption)};
}

// Tells how many further sets like the picked rows follow, each set stride rows after the one
// before. It handles two layouts: the picked rows are all of one kind and the next set is another
// kind, or they are of different kinds and the same kinds come round again.
int Step7Logic::CountRepeats(int stride, const std::vector<int> &rows) const
{
    const int count = dataItems.count();
    auto caption = [this](int row) { return dataItems.row(row).caption; };
    auto base = [&](int row) { return StripSequenceMarks(caption(row)); };
    // A stride of 0 would compare a row with itself without end in the second count below.
    if (rows.empty() || stride < 1)
        return 0;
    const QString b = base(rows.front());
    bool sameKind = true;
    for (size_t i = 1; i < rows.size(); ++i)
        sameKind = sameKind && caption(rows[i]).contains(b);
    // One kind side by side: with captions A A B B C C, rows 0 and 1 and stride 2, the sets B B
    // and C C both match within themselves, so the result is 2. A set that starts with the first
    // kind again, is mixed or runs past the end stops the count.
    if (sameKind) {
        int n = 0;
        for (int m = 1;; ++m) {
            const int first = rows.front() + stride * m;
            if (first >= count)
                break;
            const QString t = base(first);
            if (t == b)
                break;
            bool all = true;
            for (const int j : rows) {
                const int r = j + stride * m;
                if (r >= count || !base(r).contains(t)) {
                    all = false;
                    break;
                }
            }
            if (!all)
                break;
            n = m;
        }
        return n;
    }
    // Different kinds: each picked row counts its own run, and the shortest run decides. With A B
    // A B A X, rows 0 and 1 and stride 2, A repeats twice and B once, so the result is 1.
    int smallest = -1;
    for (const int j : rows) {
        const QString bj = base(j);
        int c = 0;
        for (int m = 1; j + stride * m < count; ++m) {
            if (!caption(j + stride * m).contains(bj))
                break;
            c = m;
        }
        smallest = smallest < 0 ? c : std::min(smallest, c);
    }
    return std::max(smallest, 0);
}

// Adds the rows and captions of the repeated sets behind the picked ones. It acts only on a group
// that uses the set method, whose value is 1.
void Step7Logic::ExpandRepeats(int group, std::vector<int> &rows, QStringList &captions) const
{
    if (group < 0 || group >= int(groups.size()))
        return;
    // The current group's method may not be saved yet, so the page's field is used for it; other
    // groups have theirs stored.
    const int groupMethod = group == currentGroup ? method : groups[size_t(group)]->method;
    if (groupMethod != 1 || rows.empty())
        return;
    const int r = repeatChoice;
    // Automatic gives -1 here, so a single picked row is not repeated unless a number is chosen;
    // only two or more rows are counted.
    int n = r - 1;
    const int k = int(rows.size());
    int s = 1;
    if (k >= 2) {
        // Neighbouring rows form a block, and the next set starts after it: rows 0 and 1 repeated
        // once add 2 and 3. Otherwise each row repeats into the next one: rows 0 and 3 repeated
        // twice add 1, 4, 2 and 5. Only the first two picked rows decide this.
        s = std::abs(rows[1] - rows[0]) == 1 ? k : 1;
        if (r == 0)
            n = CountRepeats(s, rows);
    }
    const int count = dataItems.count();
    for (int d = 1; d <= n; ++d) {
        for (int i = 0; i < k; ++i) {
            int j = rows[size_t(i)] + s * d;
            // A row already in the set is passed over, and one past the last data item is left
            // out, so the last repeat can be incomplete.
            while (j <= count && std::find(rows.begin(), rows.end(), j) != rows.end())
                ++j;
            if (j < count) {
                rows.push_back(j);
                captions.append(dataItems.row(j).caption);
            }
        }
    }
}

// Takes the dropped columns out of their present places. The other groups are changed directly,
// while items is the caller's copy of the current group. q is the first row to be written over, or
// -1 for an insert; p follows the removals above it.
void Step7Logic::PrepareDrop(std::vector<GRPCSVDATA> &items, const std::vector<int> &rows, int &p, int q)
{
    const int k = int(rows.size());
    for (int i = k - 1; i >= 0; --i) {
        const int column = rows[size_t(i)];
        bool elsewhere = false;
        for (int g = 0; g < int(groups.size()); ++g) {
            if (g == currentGroup)
                continue;
            auto &other = groups[size_t(g)]->items;
            const int at = IndexOfColumn(other, column);
            if (at >= 0) {
                other.erase(other.begin() + at);
                elsewhere = true;
            }
        }
        if (elsewhere)
            continue;
        for (int at = 0; at < int(items.size()); ++at) {
            if (items[size_t(at)].column != column)
                continue;
            if (q != -1 && at >= q && at < q + k)
                continue;
            items.erase(items.begin() + at);
            if (at < p)
                --p;
            break;
        }
    }
}

// Without a question handler the answer is No, and the drop is refused.
bool Step7Logic::AskItemCount() const
{
    return m_flow.askQuestion
           && m_flow.askQuestion(
               QStringLiteral("最大設定数を超えるため選択した項目全てを設定できません。\n実行してもよろしいですか？"),
               QStringLiteral("項目設定の確認"));
}

bool Step7Logic::DropItems(std::vector<int> rows, QStringList captions, int p)
{
    return DropOnRow(std::move(rows), std::move(captions), p, false);
}

bool Step7Logic::DropItemsOverwrite(std::vector<int> rows, QStringList captions, int p)
{
    return DropOnRow(std::move(rows), std::move(captions), p, true);
}

bool Step7Logic::DropOnRow(std::vector<int> rows, QStringList captions, int p, bool overwrite)
{
    if (!current())
        return false;
    // The repeats are added first, so that they too are counted and taken out of their old places.
    ExpandRepeats(currentGroup, rows, captions);
    // Worked on copies: a No at the question leaves every group as it was.
    std::vector<std::vector<GRPCSVDATA>> saved;
    // PrepareDrop removes items from the other groups directly, so all lists are kept for the way
    // back.
    for (const auto &g : groups)
        saved.push_back(g->items);
    std::vector<GRPCSVDATA> items = current()->items;
    PrepareDrop(items, rows, p, overwrite ? p : -1);
    if (int(rows.size()) + p > maxItems && !AskItemCount()) {
        for (size_t g = 0; g < groups.size(); ++g)
            groups[g]->items = saved[g];
        return false;
    }
    std::vector<GRPCSVDATA> dropped;
    for (size_t i = 0; i < rows.size(); ++i)
        dropped.push_back(MakeGroupItem(rows[i], captions.value(int(i))));
    // The removals can have left the list shorter than p.
    p = std::clamp(p, 0, int(items.size()));
    if (overwrite)
        WriteItemsOver(items, dropped, p);
    else
        items.insert(items.begin() + p, dropped.begin(), dropped.end());
    current()->items = std::move(items);
    return true;
}

void Step7Logic::MoveRows(const std::vector<int> &picked, int p, int f)
{
    if (GRPDATA *g = current())
        g->items = MovedItems(g->items, picked, p, f);
}

void Step7Logic::MoveRowsOverwrite(const std::vector<int> &picked, int p)
{
    if (GRPDATA *g = current())
        g->items = MovedItemsOverwrite(g->items, picked, p);
}

// Appends the rows to the group whose box on the preview is marked, and makes it the current one.
// All work is done on next, so a No needs no restoring. The box number serves as group number
// because each area has one group.
bool Step7Logic::DropOnPreviewGroup(std::vector<int> rows, QStringList captions)
{
    if (dropTargetBox < 0 || dropTargetBox >= int(groups.size()))
        return false;
    const int g = dropTargetBox;
    ExpandRepeats(g, rows, captions);
    std::vector<std::vector<GRPCSVDATA>> next;
    for (const auto &each : groups)
        next.push_back(each->items);
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        // The target group is searched too, so an item that is already there moves to its end
        // instead of appearing twice.
        for (auto &items : next) {
            const int at = IndexOfColumn(items, rows[size_t(i)]);
            if (at >= 0) {
                items.erase(items.begin() + at);
                break;
            }
        }
    }
    bool dropped = !rows.empty();
    if (int(rows.size() + next[size_t(g)].size()) > maxItems && !AskItemCount())
        dropped = false;
    if (dropped) {
        for (size_t i = 0; i < rows.size(); ++i)
            next[size_t(g)].push_back(MakeGroupItem(rows[i], captions.value(int(i))));
        for (size_t i = 0; i < groups.size(); ++i)
            groups[i]->items = std::move(next[i]);
        if (g != currentGroup)
            SelectTab(g);
    }
    dropTargetBox = -1;
    return dropped;
}

int Step7Logic::AreaAt(int x, int y) const
{
    for (int i = 0; i < int(areas.size()); ++i) {
        const PTNDATA &a = areas[size_t(i)];
        // Right and bottom edges are exclusive: a point on an edge shared by two areas belongs to
        // the right or lower one.
        if (x >= a.left && x < a.right && y >= a.top && y < a.bottom)
            return i;
    }
    return -1;
}

// Two areas are in one row when their tops or bottoms agree, in one column when their left or
// right edges do. The lowest matching index wins for right and lower, the highest for left and
// upper, which gives the nearest area when they are listed from left to right and top to bottom.
// -1 means none.
void Step7Logic::FindNeighbourGroups(GRPDATA &group, int index) const
{
    group.left = group.right = group.upper = group.lower = -1;
    if (index < 0 || index >= int(areas.size()))
        return;
    const PTNDATA &a = areas[size_t(index)];
    for (int j = 0; j < int(areas.size()); ++j) {
        if (j == index)
            continue;
        const PTNDATA &b = areas[size_t(j)];
        if (b.top == a.top || b.bottom == a.bottom) {
            if (b.left > a.left && group.right == -1)
                group.right = j;
            if (b.left < a.left && group.left < j)
                group.left = j;
        }
        if (b.left == a.left || b.right == a.right) {
            if (b.top < a.top && group.upper < j)
                group.upper = j;
            if (b.top > a.top && group.lower == -1)
                group.lower = j;
        }
    }
}

// The groups still belong to this page: the pointers in out hold only until the groups are rebuilt
// or the user goes back. The neighbours are worked out afresh here.
void Step7Logic::CopyGroupData(std::vector<GRPDATA *> &out, std::vector<QRect> &rects, QString &outTitle)
{
    outTitle = labelSheet() ? QString() : title;
    out.clear();
    for (int i = 0; i < int(groups.size()); ++i) {
        FindNeighbourGroups(*groups[size_t(i)], i);
        out.push_back(groups[size_t(i)].get());
    }
    rects.clear();
    // The corner points of a QRect are inclusive, hence the minus one: left 10 and right 50 give a
    // width of 40.
    for (const PTNDATA &a : areas)
        rects.push_back(QRect(QPoint(a.left, a.top), QPoint(a.right - 1, a.bottom - 1)));
}

void Step7Logic::OnSetActive()
{
    buttons = kBack | kNext;
    m_flow.TrimPages(6);
    if (!initialised)
        Initialise();
}

Move Step7Logic::OnWizardNext()
{
    // The current group's settings may exist only in the page's fields until now.
    SaveGroupSettings();
    m_flow.AddNextPages(m_flow.step0.creationMode, 4);
    return Move::Go;
}

void Step7Logic::OnWizardBack()
{
    m_flow.backFlags[labelSheet() ? 3 : 2] = 1;
    // The page is made afresh when the user comes forward again.
    ClearGroups();
    currentGroup = -1;
    initialised = false;
}

} // namespace wizard
