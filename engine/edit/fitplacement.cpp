// Placing one object by its surroundings: ruled lines, grid cells and the
// ladder's detail band.

#include "engine/edit/fitplacement.h"

#include "engine/edit/arrange.h"
#include "engine/edit/formeditor.h"
#include "engine/edit/objectfields.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/ladderbands.h"
#include "engine/model/undo.h"

#include <algorithm>
#include <optional>

namespace {

// Whether two normalised rectangles (y up) share an area.
bool overlaps(const RECT &a, const RECT &b)
{
    // Strict comparisons: rectangles that only touch along an edge do not overlap, and one without
    // width or height overlaps nothing.
    return std::max(a.left, b.left) < std::min(a.right, b.right)
           && std::max(a.bottom, b.bottom) < std::min(a.top, b.top);
}

// The nearest value at or beyond `edge` in one direction (sign -1: at or
// below, +1: at or above).
void takeNearer(std::optional<int> &best, int value, int edge, int sign)
{
    // The sign folds both directions into one test. With sign -1 and edge 100, 110 is rejected; 80
    // and then 90 are taken in turn, since 90 lies closer.
    if ((value - edge) * sign < 0)
        return;
    if (!best || (value - *best) * sign < 0)
        best = value;
}

} // namespace

// Decides whether an object can serve as a ruled line: statics, text fields, rectangles and
// straight lines do. The candidate may be null for a pure test and is written only on success.
bool RuledCandidateOf(const CDrawObj &object, RuledCandidate *candidate)
{
    RuledCandidate c;
    c.rect = MakeNormalRect(object.m_rect);
    switch (object.m_nPrintType) {
    case kPrintStatic:
    case kPrintText: break;
    case kPrintLine:
        if (object.m_nObjectKind == kKindRect)
            break;
        if (object.m_nObjectKind != kKindLine)
            return false;
        // A straight line has no area and would fail the overlap test, so it is made one unit
        // thick. A vertical line at 50 becomes 50 to 51.
        if (c.rect.left == c.rect.right) {
            c.shape = RuledCandidate::Vertical;
            c.rect.right = c.rect.left + 1;
        } else if (c.rect.top == c.rect.bottom) {
            c.shape = RuledCandidate::Horizontal;
            c.rect.top = c.rect.bottom + 1;
        } else {
            return false;  // diagonal
        }
        break;
    default: return false;
    }
    if (candidate)
        *candidate = c;
    return true;
}

// Searches two bands, the object's box stretched sideways and stretched up and down, and moves
// each side outward to the nearest candidate edge. The y axis points up, so top is the larger
// value.
RECT FitToRuledLines(const RECT &object, const std::vector<RuledCandidate> &candidates)
{
    const RECT o = MakeNormalRect(object);
    // A straight line searches one unit wide, as it is found.
    const int width = std::max(o.right - o.left, 1);
    const int height = std::max(o.top - o.bottom, 1);
    const RECT sideways{o.left - kRuledReachX, o.bottom + height, o.left + width + kRuledReachX,
                        o.bottom};
    const RECT upDown{o.left, o.bottom + height + kRuledReachY, o.left + width,
                      o.bottom - kRuledReachY};
    std::optional<int> left, right, top, bottom;
    for (const RuledCandidate &c : candidates) {
        // A candidate exactly on the object would hold all four sides at distance zero and block
        // the fit.
        if (c.rect == o)
            continue;
        if (c.shape != RuledCandidate::Horizontal && overlaps(c.rect, sideways)) {
            // Both edges are offered because a candidate may stand beside the object or enclose
            // it. For a left side at 100, a neighbour 40 to 90 yields 90 and an enclosing box 80
            // to 300 yields 80; 90 wins.
            takeNearer(left, c.rect.right, o.left, -1);
            takeNearer(left, c.rect.left, o.left, -1);
            takeNearer(right, c.rect.left, o.right, +1);
            takeNearer(right, c.rect.right, o.right, +1);
        }
        if (c.shape != RuledCandidate::Vertical && overlaps(c.rect, upDown)) {
            takeNearer(top, c.rect.bottom, o.top, +1);
            takeNearer(top, c.rect.top, o.top, +1);
            takeNearer(bottom, c.rect.top, o.bottom, -1);
            takeNearer(bottom, c.rect.bottom, o.bottom, -1);
        }
    }
    // A side that found nothing keeps its place.
    return RECT{left.value_or(o.left), top.value_or(o.top), right.value_or(o.right),
                bottom.value_or(o.bottom)};
}

RECT SnapRectToGridCell(int x, int y, const std::vector<int> &xs, const std::vector<int> &ys,
                        int pitchX, int pitchY)
{
    // One axis: the line at or before `at`, and the first line at least
    // `span` beyond it (the last line when none is that far); {0, 0} when
    // no line lies at or before `at`.
    auto cell = [](int at, const std::vector<int> &lines, int span) -> std::pair<int, int> {
        const auto after = std::upper_bound(lines.begin(), lines.end(), at);
        if (after == lines.begin())
            return {0, 0};
        const int start = *(after - 1);
        const auto end = std::lower_bound(after, lines.end(), start + std::max(span, 1));
        if (end != lines.end())
            return {start, *end};
        return after == lines.end() ? std::pair<int, int>{0, 0}
                                    : std::pair<int, int>{start, lines.back()};
    };
    RECT r{};
    // An axis on the wrong side of the origin stays 0 to 0. The ys are distances downward, hence y
    // is negated for the search and the results are negated back.
    if (x >= 0) {
        const auto [left, right] = cell(x, xs, 3 * pitchX);
        r.left = left;
        r.right = right;
    }
    if (y <= 0) {
        const auto [top, bottom] = cell(-y, ys, pitchY);
        r.top = -top;
        r.bottom = -bottom;
    }
    return r;
}

int FitRectToLadderDetail(RECT *rect, const QString &tag, int bandTop, int bandBottom,
                          const std::vector<LadderDetailField> &fields, int flag)
{
    if (!rect)
        return 0;
    const int high = std::max(bandTop, bandBottom);
    const int low = std::min(bandTop, bandBottom);
    const RECT r = MakeNormalRect(*rect);
    // The band limits are ten times finer than the rectangle's units. Only the top edge has to lie
    // within the band; the product is widened so that it cannot overflow.
    const long long top = (long long)r.top * 10;
    if (top < low || top > high || high - low > kLadderDetailFitHeight)
        return 0;
    RECT fitted = r;
    fitted.top = high / 10;
    fitted.bottom = low / 10;
    for (const LadderDetailField &field : fields) {
        const RECT f = MakeNormalRect(field.rect);
        // The first field in list order that ends within reach to the left wins, not the nearest
        // one. Fields sharing the object's tag are passed over, as are overlapping ones, whose gap
        // is negative.
        const int gap = r.left - f.right;
        if (field.tag == tag || gap < 0 || gap > kLadderFollowReach)
            continue;
        fitted.left = f.right;
        fitted.right = f.right + kLadderFollowWidth;
        break;
    }
    *rect = fitted;
    // The caller's flag is handed back as the sign of success, so it must be nonzero to be told
    // apart from a refusal.
    return flag;
}

int FitToLadderDetail(FormDocument &doc, FormEditor &editor, CDrawObj &object, int flag)
{
    // Applies the band fit to a document object, on sheet type 2 only, with the other text fields
    // of the detail band as neighbours to follow.
    const LayoutSettings &layout = doc.layout;
    if (layout.m_nSheetType != 2)
        return 0;
    std::vector<LadderDetailField> fields;
    for (CDrawObj *other : doc.m_objects) {
        if (other == &object || other->m_nPrintType != kPrintText
            || other->m_nBand != ladder::kBandDetail)
            continue;
        const QString *tag = editfields::TagOf(other);
        fields.push_back(LadderDetailField{other->m_rect, tag ? *tag : QString()});
    }
    const QString *tag = editfields::TagOf(&object);
    RECT rect = object.m_rect;
    const int fitted = FitRectToLadderDetail(
        &rect, tag ? *tag : QString(), layout.m_nLadderValues[ladder::kDetailTop],
        layout.m_nLadderValues[ladder::kDetailBottom], fields, flag);
    // An object already in its fitted place is not aligned again, yet the flag is still returned.
    if (fitted && rect != MakeNormalRect(object.m_rect))
        FormArranger(doc, editor).AlignObject(&object, rect, 12);
    return fitted;
}

int FormArranger::FitSelectionToRuledLines()
{
    const std::vector<CDrawObj *> selection = m_editor.Selection();
    if (selection.empty())
        return 0;
    // Every candidate with its rectangle as it was before the fit.
    std::vector<std::pair<const CDrawObj *, RuledCandidate>> all;
    // Selected objects are candidates too. Measuring against this snapshot keeps the result
    // independent of the selection order, as objects moved earlier in the loop still count at
    // their old places.
    for (const CDrawObj *object : m_doc.m_objects) {
        RuledCandidate c;
        if (RuledCandidateOf(*object, &c))
            all.emplace_back(object, c);
    }
    UndoStep step(m_doc.m_undoHistory);
    int changed = 0;
    for (CDrawObj *object : selection) {
        const int type = object->m_nPrintType;
        if (type != kPrintLine && type != kPrintStatic && type != kPrintText)
            continue;
        std::vector<RuledCandidate> candidates;
        for (const auto &[other, c] : all) {
            // The object is excluded by identity, since a straight line's own candidate is one
            // unit thicker and would not equal its rectangle in FitToRuledLines.
            if (other != object)
                candidates.push_back(c);
        }
        const RECT from = MakeNormalRect(object->m_rect);
        RECT to = FitToRuledLines(from, candidates);
        // A straight line stays straight: only its ends follow.
        if (object->m_nObjectKind == kKindLine) {
            if (from.left == from.right) {
                to.left = from.left;
                to.right = from.right;
            } else if (from.top == from.bottom) {
                to.top = from.top;
                to.bottom = from.bottom;
            } else {
                continue;  // a diagonal line is left alone
            }
        }
        if (to == from)
            continue;
        changed |= AlignObject(object, to, 12);
    }
    if (changed)
        m_editor.RefreshSelectionFrame();
    return changed;
}
