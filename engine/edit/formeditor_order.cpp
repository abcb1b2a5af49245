// FormEditor: the drawing order of the first selected object, groups of
// objects selected together, and range selection over groups.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/edit/placement.h"
#include "engine/model/formdocument.h"

#include <algorithm>

namespace {

const QString kTableToFront = QStringLiteral("テーブルは前に移動できません");

// Goes by m_nObjectKind, so a cross table, which has a kind of its own, does not count here and
// can be reordered. The object must not be null.
bool isTable(const CDrawObj *object)
{
    return object->m_nObjectKind == kKindTable;
}

RECT unionOf(const RECT &a, const RECT &b)
{
    return UnionOfRects(a, b);
}

// Edges that touch count as inside. The y axis runs upwards, with top the larger value. Only the
// inner rectangle is normalised here, so outer must already have left <= right and bottom <= top.
bool inside(const RECT &inner, const RECT &outer)
{
    const RECT i = MakeNormalRect(inner);
    return outer.left <= i.left && i.right <= outer.right && outer.bottom <= i.bottom
        && i.top <= outer.top;
}

} // namespace

// The index counts positions after the object has been taken out, which makes it the object's
// final place: in A B C, moving A to 2 leaves B C and then gives B C A. An object that is not in
// the list changes nothing.
void FormEditor::moveInList(CDrawObj *object, int index)
{
    std::unique_ptr<CDrawObj> owned = m_doc.m_objects.release(object);
    if (!owned)
        return;
    m_doc.m_objects.insertAt(size_t(std::max(index, 0)), owned.release());
    if (m_doc.m_pView) {
        m_doc.m_pView->InvalidateAll();
        m_doc.m_pView->SetModified();
    }
}

// Shared path of the four order commands. A tile command that reports true ends it early;
// otherwise only the first selected object moves, however many are selected. The target callback
// gets the present index and returns the final one, or -1 for no move.
void FormEditor::reorderFirstSelected(int tileCommand, bool tableToFront,
                                      const std::function<int(int index)> &target)
{
    if (tileOrderCommand(tileCommand) || !m_doc.header.m_bFormLoaded
        || m_state.m_selection.empty())
        return;
    CDrawObj *object = m_state.m_selection.front();
    if (isTable(object)) {
        // The table stays the bottom object: it never moves.
        if (tableToFront && m_doc.m_pView)
            m_doc.m_pView->ShowMessage(kTableToFront);
        return;
    }
    const int index = m_doc.m_objects.indexOf(object);
    // The callback runs only for an object found in the list, so it may rely on a list that is not
    // empty.
    const int to = index < 0 ? -1 : target(index);
    if (to < 0 || to == index)
        return;
    moveInList(object, to);
    UndoStep step(m_doc.m_undoHistory);
    // The index recorded is the one from before the move, since that is the place an undo has to
    // give back.
    RecordObjectChange(object, kUndoZOrder, index);
}

void FormEditor::BringToFront()
{
    // The last place is size - 1 because the list is one shorter while the object is out: with
    // five objects, 4 is the end of the remaining four.
    reorderFirstSelected(0, true, [this](int) { return int(m_doc.m_objects.size()) - 1; });
}

void FormEditor::SendToBack()
{
    // The others stop above the table.
    reorderFirstSelected(1, false,
                         [this](int) { return isTable(m_doc.m_objects.front()) ? 1 : 0; });
}

void FormEditor::BringForward()
{
    // The topmost object has no place above it and yields -1, so neither a move nor an undo step
    // results.
    reorderFirstSelected(2, true, [this](int index) {
        return index + 1 < int(m_doc.m_objects.size()) ? index + 1 : -1;
    });
}

void FormEditor::SendBackward()
{
    // Nothing passes below a table or a cross table.
    reorderFirstSelected(3, false, [this](int index) {
        if (index <= 0)
            return -1;
        const int below = m_doc.m_objects[size_t(index - 1)]->m_nPrintType;
        return below == kPrintTable || below == kPrintCrossTable ? -1 : index - 1;
    });
}

// Gives the highest filled slot plus one, not the number of groups: with slots 0 and 2 filled it
// returns 3, while RecountGroups stores 2. Loops up to this value must therefore cope with empty
// slots in between.
int FormEditor::groupSlotsInUse() const
{
    const auto &lists = m_doc.groups.m_groupSelect;
    for (int i = GroupSelections::kLists; i > 0; --i) {
        if (!lists[size_t(i - 1)].empty())
            return i;
    }
    return 0;
}

void FormEditor::RecountGroups()
{
    const auto &lists = m_doc.groups.m_groupSelect;
    m_doc.groups.m_nGroupSelectCount = int(std::count_if(
        lists.begin(), lists.end(), [](const auto &group) { return !group.empty(); }));
}

int FormEditor::GroupOf(const CDrawObj *object) const
{
    const auto &lists = m_doc.groups.m_groupSelect;
    const int used = groupSlotsInUse();
    for (int i = 0; i < used; ++i) {
        const auto &group = lists[size_t(i)];
        if (std::find(group.begin(), group.end(), object) != group.end())
            return i;
    }
    return -1;
}

// A negative slot means the first empty one; a given slot has its list replaced. Every check comes
// before the first write, so a refusal returns 0 with the groups unchanged.
int FormEditor::GroupSelection(int slot)
{
    if (m_state.m_selection.empty())
        return 0;
    auto &lists = m_doc.groups.m_groupSelect;
    if (slot < 0) {
        const auto free = std::find_if(lists.begin(), lists.end(),
                                       [](const auto &group) { return group.empty(); });
        if (free == lists.end()) {
            if (m_doc.m_pView)
                m_doc.m_pView->ShowMessage(
                    QStringLiteral("グループ設定が多すぎて設定できません。"));
            return 0;
        }
        slot = int(free - lists.begin());
    }
    if (slot >= GroupSelections::kLists)
        return 0;
    // One object that already has a group refuses the whole command. This keeps an object in at
    // most one group, which GroupOf relies on when it returns the first match.
    for (const CDrawObj *object : m_state.m_selection) {
        if (GroupOf(object) >= 0) {
            if (m_doc.m_pView)
                m_doc.m_pView->ShowMessage(QStringLiteral(
                    "すでにグループ設定されているｵﾌﾞｼﾞｪｸﾄがあるので、設定できません"));
            return 0;
        }
    }
    lists[size_t(slot)] = m_state.m_selection;
    // Entries hold the slot plus one, because 0 marks an unused entry.
    m_state.m_selectedGroups[0] = slot + 1;
    RecountGroups();
    m_doc.UpdateGroupSelectRects(0);
    if (m_doc.m_pView)
        m_doc.m_pView->SetModified();
    return 1;
}

// Empties the list of each group noted in m_selectedGroups. The objects themselves stay in the
// form and stay selected.
void FormEditor::UngroupSelection()
{
    bool changed = false;
    for (int entry : m_state.m_selectedGroups) {
        if (entry > 0 && entry <= GroupSelections::kLists) {
            auto &group = m_doc.groups.m_groupSelect[size_t(entry - 1)];
            changed = changed || !group.empty();
            group.clear();
        }
    }
    RecountGroups();
    m_doc.UpdateGroupSelectRects(0);
    if (changed && m_doc.m_pView)
        m_doc.m_pView->SetModified();
}

// Carries a selection change of one member over to the rest of its group. The object itself is
// left to the caller. Returns 1 only when selecting added at least one other member.
int FormEditor::SelectGroupMembers(CDrawObj *object, int select)
{
    const int slot = GroupOf(object);
    if (slot < 0)
        return 0;
    auto &entries = m_state.m_selectedGroups;
    const std::vector<CDrawObj *> members = m_doc.groups.m_groupSelect[size_t(slot)];
    if (!select) {
        for (CDrawObj *member : members) {
            if (member != object)
                RemoveFromSelection(member);
        }
        const auto found = std::find(entries.begin(), entries.end(), slot + 1);
        if (found != entries.end()) {
            // Closes the gap so that used entries stay in front of the zeros: removing 5 from 2,
            // 5, 3, 0 gives 2, 3, 0, 0.
            std::move(found + 1, entries.end(), found);
            entries.back() = 0;
        }
        return 0;
    }
    int added = 0;
    for (CDrawObj *member : members) {
        if (member != object && !IsSelected(member)) {
            addToSelection(member);
            added = 1;
        }
    }
    // The group is noted once only. With no free entry left, its members are still selected but
    // the group is not noted.
    if (std::find(entries.begin(), entries.end(), slot + 1) == entries.end()) {
        const auto empty = std::find(entries.begin(), entries.end(), 0);
        if (empty != entries.end())
            *empty = slot + 1;
    }
    return added;
}

// Extends the selection from one anchor, a single object or one group, to the clicked object.
// Returns 0 and adds nothing when the selection is not such an anchor.
int FormEditor::SelectRange(CDrawObj *clicked)
{
    if (!clicked)
        return 0;
    const auto &lists = m_doc.groups.m_groupSelect;
    const int used = groupSlotsInUse();
    // The area an object takes in the range: its group's box for a member.
    auto areaOf = [&](const CDrawObj *object) {
        const int slot = GroupOf(object);
        if (slot < 0)
            return MakeNormalRect(object->m_rect);
        // GroupOf found the object in this list, so it has a front element.
        RECT area = MakeNormalRect(lists[size_t(slot)].front()->m_rect);
        for (const CDrawObj *member : lists[size_t(slot)])
            area = unionOf(area, member->m_rect);
        return area;
    };
    RECT box{};
    const auto selectedGroup =
        std::find_if(m_state.m_selectedGroups.begin(), m_state.m_selectedGroups.end(),
                     [used](int entry) { return entry > 0 && entry <= used; });
    if (selectedGroup != m_state.m_selectedGroups.end()) {
        // The selected group must be the whole selection.
        const auto &group = lists[size_t(*selectedGroup - 1)];
        if (group.empty() || group.size() != m_state.m_selection.size())
            return 0;
        box = areaOf(group.front());
    } else {
        if (m_state.m_selection.size() != 1)
            return 0;
        box = MakeNormalRect(m_state.m_selection.front()->m_rect);
    }
    // The range is fixed here and does not grow as objects are added. With an anchor from x 0 to
    // 10 and a click on 30 to 40 it spans 0 to 40: an object at 12 to 28 fits across, one at 35 to
    // 45 does not.
    box = unionOf(box, areaOf(clicked));
    for (CDrawObj *object : m_doc.m_objects) {
        if (object == clicked || IsObjectHidden(object))
            continue;
        // Testing the group's box for each member takes a group in whole or not at all.
        if (inside(areaOf(object), box))
            addToSelection(object);
    }
    addToSelection(clicked);
    SelectGroupMembers(clicked, 1);
    return 1;
}

// Empty slots are skipped, so a position in the result is not a slot number: with slots 0 and 2
// filled, the frame of slot 2 comes second. The rectangles are brought up to date first, as
// objects may have moved since.
std::vector<RECT> FormEditor::GroupFrames()
{
    m_doc.UpdateGroupSelectRects(0);
    std::vector<RECT> frames;
    const int used = groupSlotsInUse();
    for (int i = 0; i < used; ++i) {
        if (!m_doc.groups.m_groupSelect[size_t(i)].empty())
            frames.push_back(m_doc.groups.m_groupMoves[size_t(i)].rect);
    }
    return frames;
}
