// Alignment and distribution of the selection: the first target is the
// reference, groups move as blocks, and every object keeps its display type
// (its record stays measured from its band).

#include "engine/edit/arrange.h"

#include "engine/edit/formeditor.h"

#include "engine/edit/placement.h"
#include "engine/model/designhost.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"

#include <QString>

#include <algorithm>
#include <cmath>

// The slots of the kinds this layer knows (arrange_grid.cpp).
std::vector<std::pair<int, ArrangeSlots>> BuiltInArrangeSlots();

namespace {

// Caps how many selected objects one distribution takes. Objects past the first 100 of the
// selection are left where they are.
constexpr int kDistributeLimit = 100;

// The rectangle placed by the code, in the orientation of the original (a
// line drawn right to left stays drawn right to left).
RECT placeKeepingOrientation(const RECT &raw, const RECT &reference, int code)
{
    // The placement is worked out on normalised rectangles, since a raw one may be stored with its
    // edges reversed. The size and position come from there, and the orientation is put back
    // below.
    const RECT placed = ComputeLabelRect(MakeNormalRect(raw), MakeNormalRect(reference), code);
    RECT out = placed;
    if (raw.left > raw.right)
        std::swap(out.left, out.right);
    // The page's y axis points up, so a normalised rectangle has top at or above bottom. A raw top
    // below its bottom means the object was drawn upwards, and the edges are swapped back.
    if (raw.top < raw.bottom)
        std::swap(out.top, out.bottom);
    return out;
}

// Each group block placed against the reference: its members follow the
// block's offset and keep their sizes.
template <class Lists>
int moveGroups(FormArranger &editor, const Lists &lists, const FormArranger::AlignTargets &targets,
               const RECT &reference, int code)
{
    int changed = 0;
    // The offset is taken once from the whole box, so members keep their places relative to each
    // other. A box from 10 to 50 that lands at 30 moves each member by 20, wherever it sits in the
    // box.
    for (const auto &[slot, box] : targets.groups) {
        const RECT placed = ComputeLabelRect(box, reference, code);
        const int dx = placed.left - box.left;
        const int dy = placed.top - box.top;
        // A block already in place is skipped, so it leaves no records in the undo step.
        if (dx == 0 && dy == 0)
            continue;
        for (CDrawObj *member : lists[size_t(slot)]) {
            RECT to = MakeNormalRect(member->m_rect);
            to.OffsetRect(dx, dy);
            // Each member is aligned to its own rectangle moved by the offset, so the handling per
            // kind in AlignObject applies to group members too.
            changed |= editor.AlignObject(member, to, 12);
        }
    }
    return changed;
}

} // namespace

// ---- the arranger and the kinds' kindSlots

namespace {

std::vector<std::pair<int, ArrangeSlots>> &slotTable()
{
    // A function-local static is built on first use, so a kind registered during start-up finds
    // the built-in entries already in the table.
    static std::vector<std::pair<int, ArrangeSlots>> table = BuiltInArrangeSlots();
    return table;
}

const SnapSettings &noSnap()
{
    // Static, so the reference handed out stays valid after the call.
    static const SnapSettings none;
    return none;
}

} // namespace

// A kind has one entry at most: registering a known type replaces its slots, built-in ones
// included, and a new type is appended.
void SetArrangeSlots(int printType, const ArrangeSlots &kindSlots)
{
    auto &table = slotTable();
    for (auto &entry : table) {
        if (entry.first == printType) {
            entry.second = kindSlots;
            return;
        }
    }
    // Appending may reallocate the vector, so a pointer from FindArrangeSlots must not be kept
    // across a registration.
    table.emplace_back(printType, kindSlots);
}

const ArrangeSlots *FindArrangeSlots(int printType)
{
    for (const auto &entry : slotTable()) {
        if (entry.first == printType)
            return &entry.second;
    }
    // Null means that the type has no slots of its own; AlignObject then falls back to the
    // record's rectangle.
    return nullptr;
}

// Without snap settings the arranger uses the shared defaults, so callers may pass null.
FormArranger::FormArranger(FormDocument &doc, FormEditor &editor, const SnapSettings *snap)
    : m_doc(doc), m_editor(editor), m_snap(snap ? *snap : noSnap())
{
}

bool FormArranger::shiftHeld() const
{
    // A form without a view counts as having no modifier held.
    return m_doc.m_pView && m_doc.m_pView->Modifiers().shift;
}

void FormArranger::repaintAll() const
{
    if (m_doc.m_pView)
        m_doc.m_pView->InvalidateAll();
}

// ---- alignment

int FormArranger::ApplyToObject(CDrawObj *object, const PROPVALUE &request, int openStep)
{
    if (!object)
        return 0;
    // A non-zero openStep makes the change an undo step of its own. Callers that already hold a
    // step pass 0, so that the whole command is undone at once.
    if (openStep) {
        UndoStep step(m_doc.m_undoHistory);
        return m_editor.ApplyPropertyToObject(object, request);
    }
    return m_editor.ApplyPropertyToObject(object, request);
}

// Returns 1 or another non-zero value if the object moved, 0 if not. It opens no undo step itself;
// the commands below open one around their loops. Three ways of moving are tried in order:
// polyline points, the kind's own align slot, then the record's rectangle.
int FormArranger::AlignObject(CDrawObj *object, const RECT &reference, int code)
{
    if (!object || object->m_nPrintType == kPrintTile)
        return 0;
    // The old area is invalidated before the move and the new one after it; with one of the two
    // missing, a stale image could stay on the page.
    m_editor.InvalidateObject(object);
    int changed = 0;
    const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().Find(object);
    const ArrangeSlots *kindSlots = FindArrangeSlots(object->m_nPrintType);
    // A polyline is defined by its points, so it is shifted by the offset of its bounding
    // rectangle and never resized here.
    if (auto *line = dynamic_cast<CPolyLinePrntObj *>(object)) {
        const RECT from = MakeNormalRect(object->m_rect);
        const RECT to = ComputeLabelRect(from, MakeNormalRect(reference), code);
        const int dx = to.left - from.left;
        const int dy = to.top - from.top;
        if (dx != 0 || dy != 0) {
            line->AlignPoints(dx, dy, line->m_pEngine);
            changed = 1;
        }
    } else if (kindSlots && kindSlots->align) {
        changed = kindSlots->align(*object, reference, code);
    } else if (RECT *record = kind && kind->printRect ? kind->printRect(*object) : nullptr) {
        // The editor's rectangle is the record's on the page; the record
        // keeps the distance from its band (its display type).
        const int shift = object->m_rect.top - record->top;
        // The placement is done in page coordinates and then taken back to the record's. With the
        // object's top at -500 and the record's at -100 the shift is -400, so a placed top of -600
        // is stored as -200.
        RECT placed = placeKeepingOrientation(object->m_rect, reference, code);
        placed.top -= shift;
        placed.bottom -= shift;
        PROPVALUE request;
        request.id = int(PropertyId::Rect);
        request.subId = -1;
        request.rect = placed;
        changed = ApplyToObject(object, request, 0);
    }
    if (changed)
        m_editor.InvalidateObject(object);
    return changed;
}

// Splits the selection into single objects and group blocks. The first target that counts, object
// or block, gives the reference, so the order of the selection decides what the others align to.
FormArranger::AlignTargets FormArranger::CollectAlignTargets() const
{
    AlignTargets targets;
    const auto &lists = m_doc.groups.m_groupSelect;
    for (CDrawObj *object : m_editor.Selection()) {
        const int slot = m_editor.GroupOf(object);
        RECT rect{};
        if (slot >= 0) {
            // Several members of one group may be selected; the group is entered once, at its
            // first member.
            const bool known = std::any_of(targets.groups.begin(), targets.groups.end(),
                                           [slot](const auto &g) { return g.first == slot; });
            if (known)
                continue;
            // The box covers the group's whole member list and not just the selected members. The
            // list must not be empty, as its first member starts the union.
            rect = MakeNormalRect(lists[size_t(slot)].front()->m_rect);
            for (const CDrawObj *member : lists[size_t(slot)])
                rect = UnionOfRects(rect, member->m_rect);
            targets.groups.emplace_back(slot, rect);
        } else {
            // A hidden single object is neither moved nor used as the reference.
            if (m_editor.IsObjectHidden(object))
                continue;
            rect = MakeNormalRect(object->m_rect);
            targets.objects.push_back(object);
        }
        if (!targets.found) {
            targets.reference = rect;
            targets.found = true;
        }
    }
    return targets;
}

int FormArranger::AlignSelection(int code)
{
    // One object has nothing to align to. The count is of objects and not of targets, so two
    // members of one group pass this test and then form a single block.
    if (m_editor.Selection().size() < 2)
        return 0;
    const AlignTargets targets = CollectAlignTargets();
    if (!targets.found)
        return 0;
    UndoStep step(m_doc.m_undoHistory);
    int changed = 0;
    // The reference object runs through the loop as well and is placed against its own rectangle.
    for (CDrawObj *object : targets.objects)
        changed |= AlignObject(object, targets.reference, code);
    changed |= moveGroups(*this, m_doc.groups.m_groupSelect, targets, targets.reference, code);
    // The frame is refreshed even when nothing moved; the full repaint is kept for a real change.
    m_editor.RefreshSelectionFrame();
    if (changed)
        repaintAll();
    return changed;
}

int FormArranger::CentreOnPage(const RECT &page, int code)
{
    // Unlike AlignSelection this works with a single object, since the page is the reference.
    // Codes other than 14 and 15 are refused.
    if (m_editor.Selection().empty() || (code != 14 && code != 15))
        return 0;
    const AlignTargets targets = CollectAlignTargets();
    UndoStep step(m_doc.m_undoHistory);
    int changed = 0;
    // Each object and each block is placed against the page on its own, so the distances between
    // them are not kept.
    for (CDrawObj *object : targets.objects)
        changed |= AlignObject(object, page, code);
    changed |= moveGroups(*this, m_doc.groups.m_groupSelect, targets, page, code);
    m_editor.RefreshSelectionFrame();
    if (changed)
        repaintAll();
    return changed;
}

// Spaces the selected objects along one direction, 10 for down and 11 for right. Mode 0 sets them
// edge to edge, 1 puts a gap between them, 2 puts their starts at equal steps, and 3 gives each an
// equal cell of the span. A non-zero length replaces the computed gap in modes 1 and 2. Objects
// are handled one by one here, without the group blocks of CollectAlignTargets.
int FormArranger::DistributeSelection(int direction, int mode, int length)
{
    if (m_editor.Selection().size() < 2 || (direction != 10 && direction != 11) || mode < 0
        || mode > 3)
        return 0;
    const bool down = direction == 10;
    std::vector<CDrawObj *> objects(
        m_editor.Selection().begin(),
        m_editor.Selection().begin()
            + std::min<size_t>(m_editor.Selection().size(), kDistributeLimit));
    const int n = int(objects.size());
    // Along the direction: the start and the end of an object (downwards
    // distances for 10).
    auto start = [down](const CDrawObj *o) {
        // The top is negated so that positions grow downwards, as they grow to the right in the
        // other direction. The arithmetic below then serves both.
        const RECT r = MakeNormalRect(o->m_rect);
        return down ? -r.top : r.left;
    };
    auto end = [down](const CDrawObj *o) {
        const RECT r = MakeNormalRect(o->m_rect);
        return down ? -r.bottom : r.right;
    };
    // With this flag set the objects are sorted by position; otherwise the order of the selection
    // stands, and its first and last entries set the span.
    if (m_editor.State().m_bRubberBand) {
        struct Keyed {
            QString primary;
            QString secondary;
            CDrawObj *object;
        };
        std::vector<Keyed> keyed;
        // If the objects all start at the same place, the primary key cannot order them and the
        // position across the direction is used.
        bool samePrimary = true;
        for (int i = 0; i < n; ++i) {
            const RECT r = MakeNormalRect(objects[size_t(i)]->m_rect);
            const int p = down ? -r.top : r.left;
            const int s = down ? -r.left : r.top;
            samePrimary = samePrimary && p == (down ? -MakeNormalRect(objects[0]->m_rect).top
                                                    : MakeNormalRect(objects[0]->m_rect).left);
            // The keys are compared as text, hence the fixed width. Negative numbers therefore
            // sort by magnitude: "-0100" comes before "-0200". The index at the end keeps equal
            // positions in selection order, which std::sort alone does not promise.
            keyed.push_back({QString::asprintf("%05d %05d", p, i),
                             QString::asprintf("%05d %05d", s, i), objects[size_t(i)]});
        }
        std::sort(keyed.begin(), keyed.end(), [samePrimary](const Keyed &a, const Keyed &b) {
            return samePrimary ? a.secondary < b.secondary : a.primary < b.primary;
        });
        for (int i = 0; i < n; ++i)
            objects[size_t(i)] = keyed[size_t(i)].object;
    }
    const CDrawObj *first = objects.front();
    const CDrawObj *last = objects.back();
    const int firstStart = start(first);
    long long sizes = 0;
    for (const CDrawObj *o : objects)
        sizes += end(o) - start(o);
    const int span = end(last) - firstStart;
    double gap = 0;
    switch (mode) {
    // Three objects 20 wide across a span of 100 leave 40 free, so the gap is 40 / 2 = 20 and the
    // starts become 0, 40 and 80. The division by n - 1 is safe from zero because at least two
    // objects are required. Objects larger than the span in total give a negative gap, an overlap.
    case 1: gap = length != 0 ? length : double(span - sizes) / (n - 1); break;
    case 2: gap = length != 0 ? length : double((start(last) - firstStart) / (n - 1)); break;
    case 3: gap = double(span) / n; break;
    default: break;
    }
    UndoStep step(m_doc.m_undoHistory);
    int changed = 0;
    // A rectangle along the direction from a to b, across as the object's.
    auto along = [down](const CDrawObj *o, int a, int b) {
        RECT r = MakeNormalRect(o->m_rect);
        if (down) {
            r.top = -a;
            r.bottom = -b;
        } else {
            r.left = a;
            r.right = b;
        }
        return r;
    };
    // The first object is the anchor and stays, except in mode 3, where it too is fitted to its
    // cell. Order matters in modes 0 and 1, as each object is placed after the already moved
    // rectangle of the one before.
    for (int k = mode == 3 ? 0 : 1; k < n; ++k) {
        CDrawObj *object = objects[size_t(k)];
        RECT reference{};
        int code = direction;
        if (mode <= 1) {
            // Directly after the previous object, the gap beyond it.
            const CDrawObj *previous = objects[size_t(k - 1)];
            const int at = end(previous) + int(gap);
            reference = along(previous, start(previous), at);
        } else if (mode == 2) {
            const int at = firstStart + int(k * gap);
            // The reference is one unit deep and ends at the wanted start, so the same "directly
            // after" placement as above applies.
            reference = along(object, at - 1, at);
        } else {
            // Both edges are computed from the start of the span, so rounding does not add up and
            // neighbouring cells share an edge. A span of 50 for four objects has a gap of 12.5
            // and cells 0-12, 12-25, 25-37 and 37-50.
            const int a = firstStart + int(k * gap);
            const int b = firstStart + int((k + 1) * gap);
            reference = along(object, a, b);
            code = down ? 12 : 13;
        }
        changed |= AlignObject(object, reference, code);
    }
    m_editor.RefreshSelectionFrame();
    if (changed)
        repaintAll();
    return changed;
}

// Lists the command ids to disable for the current selection. One object is enough to refuse an id
// for the whole selection, and each id appears once.
std::vector<int> FormArranger::UpdateAlignCommand() const
{
    static const std::vector<int> kAll{4301, 4302, 4303, 4304, 4305, 4306, 4307,
                                       4308, 4309, 4310, 4311, 4312, 4313};
    std::vector<int> refused;
    auto refuse = [&refused](std::initializer_list<int> ids) {
        for (int id : ids) {
            if (std::find(refused.begin(), refused.end(), id) == refused.end())
                refused.push_back(id);
        }
    };
    for (const CDrawObj *object : m_editor.Selection()) {
        // A page number anchored to the table is placed by it.
        if (object->m_nPrintType == kPrintPage && object->m_bTableAnchored)
            return kAll;
        // An anchored grid also meets the next condition, so it refuses eight ids in all and
        // leaves 4307, 4308, 4309, 4312 and 4313.
        if (object->m_nPrintType == kPrintGrid && object->m_bTableAnchored)
            refuse({4301, 4302, 4305, 4311});
        if (DisplayTypeOf(object) > 0
            || ((object->m_nPrintType == kPrintGrid || object->m_nPrintType == kPrintChart)
                && object->m_bTableAnchored))
            refuse({4303, 4304, 4306, 4310});
    }
    return refused;
}

bool FormArranger::CanAlignForCommand(int id) const
{
    // The list is built afresh on each call, so the answer follows the selection. An id outside
    // the align commands is never in it and counts as allowed.
    const std::vector<int> refused = UpdateAlignCommand();
    return std::find(refused.begin(), refused.end(), id) == refused.end();
}
