// FormEditor: the layout values of sticker, ladder and cross-tab forms that
// the rulers show as markers, the objects that move with them, the ladder
// group bands the group dialog inserts and removes, and the label grid of a
// sticker sheet on the designer's page.

#include "engine/edit/layoutbands.h"

#include "engine/edit/formeditor.h"

#include "engine/device/fdc.h"
#include "engine/edit/edithost.h"
#include "engine/edit/newformrecord.h"
#include "engine/model/designhost.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/ladderbands.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>
#include <map>
#include <memory>
#include <cstdlib>

using namespace ladder;

namespace {

// Layout values recorded field by field; the undo refreshes the rulers.
constexpr int kUndoLayoutValue = 13;
// The ladder group list replaced whole by the group dialog.
constexpr int kUndoLadderGroups = 19;

// Move classes of the codes (a group code is its own class).
constexpr int kClassTop = 1;        // 101, 111, 211
// The class numbers stay far below the group codes 501 to 699, so a single int can hold either.
constexpr int kClassHeader = 2;     // 212
constexpr int kClassDetailEnd = 3;  // 214
constexpr int kClassFooter = 4;     // 215
constexpr int kClassReportFooter = 5;  // 216
constexpr int kClassData = 9;       // 213

// A group's height a new group band takes: 8 mm.
constexpr int kNewGroupBand = 800;
// The least detail area that can take a new group band pair: 32 mm.
constexpr int kRoomForGroup = 3200;
// A detail bottom released this close to the end of the rows (0.01 mm)
// lands on it.
constexpr int kRowEndPull = 15;

// The last two digits are the group's number counted from 1: 501 and 601 both name the group at
// index 0.
bool isGroupHeaderCode(int code) { return code >= 501 && code < 600; }
bool isGroupFooterCode(int code) { return code >= 601 && code < 700; }

// Turns a layout value in 0.01 mm into the 0.1 mm units of the objects. The division cuts towards
// zero, so 25 gives 2 and -25 gives -2. The wide parameter lets callers subtract without int
// overflow.
int tenth(long long value) { return int(value / 10); }

void formChanged(FormDocument &doc)
{
    if (doc.m_pOwner)
        doc.m_pOwner->SetFormChanged();
}

// The group lists an undo of kind 19 puts back, newest last, per form: the
// groups in their order with their values, and the removed ones kept alive
// (older records may still name their fields).
struct LadderSnapshot {
    // The pointers serve to recognise the groups again; the entry at the same index in values
    // holds that group's content before the step.
    std::vector<CRaderGroup *> order;
    std::vector<CRaderGroup> values;
    // Owns the groups the step took out. Destroying them would leave undo records pointing to
    // freed fields.
    std::vector<std::unique_ptr<CRaderGroup>> removed;
};

std::map<const FormDocument *, std::vector<LadderSnapshot>> &snapshotRegistry()
{
    // Keyed by the form's address, so a form's entry has to be dropped through
    // ForgetLadderSnapshots when the form goes; a later form at the same address would otherwise
    // find it.
    static std::map<const FormDocument *, std::vector<LadderSnapshot>> registry;
    return registry;
}

} // namespace

QString LayoutBands::NoRoomForGroupMessage()
{
    return QStringLiteral("ヘッダを追加する領域がありません\n明細表示領域を広げて再度設定してください");
}

// One release of a marker is one undo step: moved objects and changed values share its number. The
// result is the value in force, which may differ from the one passed, or -1 where further
// boundaries moved along.
int LayoutBands::ApplyRulerValue(int code, int value, int apply, int keyFlags)
{
    UndoStep step(m_doc.m_undoHistory);
    return rulerValue(code, value, apply, keyFlags, step.Number());
}

// Moves the objects that belong to a boundary by dx and dy, in 0.1 mm. It reads the footer
// position from the layout, so it must run before the new boundary is written.
void LayoutBands::moveBandObjects(int moveClass, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    const auto &lv = m_doc.layout.m_nLadderValues;
    const bool ladderForm = m_doc.layout.m_nSheetType == 2;
    const int footerTop = lv[kFooterTop] / 10;
    auto moves = [&](const CDrawObj *object) {
        // Bands are compared directly with class codes below, so the group band numbers and the
        // ruler's group codes have to stay in step.
        const int e = object->m_nBand;
        const bool belowFooter = e == kBandPageFooter && object->m_rect.top > footerTop;
        if (!ladderForm) {
            if (moveClass == kClassTop)
                return e != kBandPageHeader;
            if (moveClass == kClassFooter)
                return !(e == kBandPageFooter && object->m_rect.top > footerTop);
            return true;
        }
        // On a ladder form the report footer's objects stay put, whichever boundary is dragged.
        if (e == kBandReportFooter || moveClass == kClassReportFooter)
            return false;
        switch (moveClass) {
        case kClassTop:
            return e != kBandReportHeader && e != kBandDetailFooter && e != kBandPageFooter;
        case kClassHeader: return e == kBandDetail || e >= kBandGroupFooter;
        case kClassDetailEnd: return e == kBandDetailFooter;
        case kClassData: return e >= kBandGroupFooter;
        case kClassFooter: return e == kBandPageFooter && !belowFooter;
        default: break;
        }
        // A group header boundary takes along its own header, the headers with lower numbers, the
        // detail band and the group footers. These lie below it on the page.
        if (isGroupHeaderCode(moveClass))
            return e == kBandDetail || (e >= kBandGroupHeader && e <= moveClass)
                || e >= kBandGroupFooter;
        // A group's own footer objects stay, because this boundary is the far edge of their band;
        // the footers with higher numbers move.
        if (isGroupFooterCode(moveClass))
            return e >= kBandGroupFooter && e > moveClass;
        return false;
    };
    // The choice is completed before the first move, so moving one object cannot affect which
    // others are chosen.
    std::vector<CDrawObj *> moving;
    for (CDrawObj *object : m_doc.m_objects) {
        if (moves(object))
            moving.push_back(object);
    }
    for (CDrawObj *object : moving) {
        // The drag start is set and the change recorded while the object still has its old
        // rectangle.
        object->m_rcDragStart = object->m_rect;
        m_editor.RecordObjectChange(object, kUndoRectMoved, 0);
        RECT moved = object->m_rect;
        moved.left += dx;
        moved.right += dx;
        moved.top += dy;
        moved.bottom += dy;
        object->MoveToRect(moved, m_doc.m_pOwner);
    }
}

// Works in two phases: first the shift is found and the objects are moved, then, with apply set,
// the layout values are written. Ladder codes take v as a positive distance down the page while
// the fields are stored negative. For code 212 with the detail top at -5000 and v at 5200, dy is
// (-5200 + 5000) / 10 = -20.
int LayoutBands::rulerValue(int code, int v, int apply, int keyFlags, int step)
{
    LayoutSettings &l = m_doc.layout;
    PaperSettings &p = m_doc.paper;
    auto &lv = l.m_nLadderValues;
    const auto &groups = l.m_ladderGroups;
    CUndoItem &undo = m_editor.State().m_undo;
    const bool ctrl = (keyFlags & kModCtrl) != 0;
    const bool pagesPerSheet = m_editor.GetContextCode() == 0 && p.m_nFoldCount != 0;

    // The group a group code names; a code for a missing group is no code.
    CRaderGroup *group = nullptr;
    int groupIndex = -1;
    if (isGroupHeaderCode(code) || isGroupFooterCode(code)) {
        // An index outside the list returns the value untouched, before anything is moved or
        // recorded.
        groupIndex = code % 100 - 1;
        if (groupIndex >= 0 && groupIndex < int(groups.size()))
            group = groups[size_t(groupIndex)].get();
        else
            return v;
    }

    int dx = 0;
    int dy = 0;
    int moveClass = 0;
    if (group) {
        moveClass = code;
        const int position = isGroupHeaderCode(code) ? group->m_nHeaderBottom : group->m_nFooterTop;
        // This branch comes before the Ctrl test. For a group code Ctrl therefore holds back the
        // objects, while the bands that hang on the boundary still shift.
        dy = tenth(-(long long)v - position);
    } else if (!ctrl) {
        switch (code) {
        case 101:
            moveClass = kClassTop;
            // The fold margin is stored in 0.1 mm and v is in 0.01 mm, hence the factor of 10
            // before the difference.
            dx = pagesPerSheet ? tenth(v - (long long)p.m_nFoldMargin * 10)
                               : tenth((long long)v - l.m_nStickerStartX);
            break;
        case 111:
            moveClass = kClassTop;
            dy = tenth((long long)l.m_nStickerStartY - v);
            break;
        case 211:
            moveClass = kClassTop;
            dy = tenth(-(long long)v - lv[kReportHeaderEdge]);
            break;
        case 212:
            moveClass = kClassHeader;
            dy = tenth(-(long long)v - lv[kDetailTop]);
            break;
        case 214:
            moveClass = kClassDetailEnd;
            dy = tenth(-(long long)v - lv[kDetailLowerLimit]);
            break;
        case 216:
            moveClass = kClassReportFooter;
            dy = tenth(-(long long)v - lv[kReportFooterHeight]);
            break;
        default: break;
        }
    }
    if (code == 213) {
        // Whole detail rows, unless the rows follow groups or the grid. A
        // nested move (apply 0) takes the value as given. A row height of 0
        // or less has no rows to count.
        if (apply && groups.empty() && !m_gridSnapping) {
            const long long height = (long long)lv[kDetailTop] - lv[kDetailLowerLimit];
            const long long row = (long long)lv[kDetailTop] + v;
            if (row > 0) {
                // Fits a whole number of rows into the detail area, one more if the rest exceeds
                // four fifths of a row. With the detail top at -2000, the limit at -12000 and v at
                // 5000, a row is 3000 and three fit; 10000 / 3 + 2000 = 5333 is cut to 5330. A row
                // of 5200 leaves 4800, above 4160, so two rows of 5000 result.
                long long n = height / row;
                if (height % row > 4 * row / 5)
                    ++n;
                long long adjusted = n > 0 ? height / n - lv[kDetailTop] : 0;
                v = int(adjusted / 10 * 10);
            }
        }
        if (!ctrl) {
            moveClass = kClassData;
            dy = tenth(-(long long)v - lv[kDetailBottom]);
        }
    }
    if (code == 215) {
        if (!ctrl)
            moveClass = kClassFooter;
        dy = tenth(-(long long)v - lv[kFooterTop]);
        // The detail bottom moved by the same shift may not reach the data
        // boundary: the footer stops where it would.
        if ((long long)lv[kDetailLowerLimit] + 10LL * dy >= lv[kDetailBottom]) {
            // Example: limit -12000, detail bottom -5000, footer -13000 and v 5500 give dy 750,
            // which would carry the limit to -4500. The value becomes -12000 + 13000 + 5000 = 6000
            // and dy becomes 700.
            v = lv[kDetailLowerLimit] - lv[kFooterTop] - lv[kDetailBottom];
            dy = tenth((long long)lv[kDetailBottom] - lv[kDetailLowerLimit]);
        }
        // Cleared only after the stop above, which needs the shift and holds with Ctrl as well.
        if (ctrl)
            dy = 0;
    }

    // Counted before the objects move, so that moved objects alone also mark the form as changed.
    const size_t entriesBefore = m_doc.m_undoHistory.entries.size();
    if (!ctrl && moveClass != 0)
        moveBandObjects(moveClass, dx, dy);
    // With apply 0 the objects have moved but no layout value is written. EditLadderGroups relies
    // on this and sets the boundaries itself.
    if (!apply)
        return v;

    auto setInt = [&](int &field, long long value) {
        if (field == int(value))
            return;
        // The record is given only the field's address, so it has to be made before the new value
        // is stored. The field must also outlive the record.
        undo.RecordInt8(kUndoLayoutValue, &field, nullptr, step);
        field = int(value);
    };
    auto setShort = [&](std::int16_t &field, long long value) {
        // The comparison is made after narrowing to 16 bits, on the value that would really be
        // stored. The fields hold -32768 to 32767.
        if (field == std::int16_t(value))
            return;
        undo.RecordShort(kUndoLayoutValue, &field, nullptr, step);
        field = std::int16_t(value);
    };
    int result = v;
    bool ladderChanged = false;
    switch (code) {
    case 101:
        if (pagesPerSheet) {
            // Taken before either edge is written, so the page range moves without changing width:
            // margin 100, pitch 1100 and v 1500 become 150 and 1150.
            const int width = p.m_nFoldPitch - p.m_nFoldMargin;
            setShort(p.m_nFoldMargin, v / 10);
            setShort(p.m_nFoldPitch, v / 10 + width);
        } else {
            setShort(l.m_nStickerStartX, v);
            setShort(p.m_nLabelLeft, (long long)p.m_nLabelLeft + dx);
        }
        break;
    case 102:
        if (pagesPerSheet)
            setShort(p.m_nFoldPitch, v / 10);
        else
            setInt(l.m_nStickerWidth, (long long)v - l.m_nStickerStartX);
        // The right edge is given as a position and stored as a width, measured from the current
        // start.
        break;
    case 111:
        setShort(l.m_nStickerStartY, v);
        setShort(p.m_nLabelTop, (long long)p.m_nLabelTop - dy);
        break;
    case 112:
        // The height comes out negative for a marker below the start: a start of 1000 and v of
        // 6000 give -5000.
        setInt(l.m_nStickerHeight, (long long)l.m_nStickerStartY - v);
        break;
    case 201:
        // The ladder's left edge; a form printed several pages per sheet
        // keeps its page range as wide as it was. (Without a page range the
        // right edge stays: it would collapse onto the left one.)
        setInt(lv[kPaperLeft], v);
        if (p.m_nFoldCount != 0) {
            const int width = p.m_nFoldPitch - p.m_nFoldMargin;
            setShort(p.m_nFoldMargin, v / 10);
            setShort(p.m_nFoldPitch, v / 10 + width);
            // Uses the pitch written on the line before, so the right edge follows the shifted
            // page range; the order of these lines matters.
            setInt(lv[kPaperRight], (long long)p.m_nFoldPitch * 10);
        }
        break;
    case 202:
        setInt(lv[kPaperRight], v);
        if (p.m_nFoldCount != 0)
            setShort(p.m_nFoldPitch, v / 10);
        break;
    case 211:
        setInt(lv[kReportHeaderEdge], -(long long)v);
        // The detail band is shifted as a whole and keeps its height. The shift is dy times 10, so
        // the part of a move below 0.1 mm reaches the dragged edge but not the followers.
        setInt(lv[kDetailTop], (long long)lv[kDetailTop] + 10LL * dy);
        setInt(lv[kDetailBottom], (long long)lv[kDetailBottom] + 10LL * dy);
        ShiftGroupBands(211, 10 * dy);
        result = -1;
        ladderChanged = true;
        break;
    case 212:
        if (!groups.empty()) {
            CRaderGroup &first = *groups.front();
            // Group heights are stored negative. With a height of -800, a detail top of -5000 and
            // v of 5200 the result is -800 - 200 = -1000, a header 2 mm deeper. The old detail top
            // is needed here, so this precedes its update.
            setInt(first.m_nHeaderHeight, first.m_nHeaderHeight - ((long long)lv[kDetailTop] + v));
        }
        setInt(lv[kDetailTop], -(long long)v);
        setInt(lv[kDetailBottom], (long long)lv[kDetailBottom] + 10LL * dy);
        ShiftGroupBands(212, 10 * dy);
        result = -1;
        ladderChanged = true;
        break;
    case 213:
        if (!groups.empty()) {
            CRaderGroup &first = *groups.front();
            setInt(first.m_nFooterHeight, first.m_nFooterHeight + ((long long)lv[kDetailBottom] + v));
        }
        setInt(lv[kDetailBottom], -(long long)v);
        ShiftGroupBands(213, 10 * dy);
        result = -1;
        ladderChanged = true;
        break;
    case 214: {
        // The end of the whole detail rows nearest to the released place.
        const long long pitch = (long long)lv[kDetailBottom] - lv[kDetailTop];
        long long end = -(long long)v;
        if (pitch < 0) {
            // Adding half a pitch rounds to the nearest row. With the detail from -2000 to -3000
            // the pitch is -1000; v of 7010 gives -5510 / -1000 = 5 rows and an end at -7000. That
            // is 10 away, under the pull of 15, so the limit lands on -7000 and 7000 is returned.
            // A v of 7020 would stay as released.
            const long long rows = ((long long)-v - lv[kDetailTop] + pitch / 2) / pitch;
            end = lv[kDetailTop] + rows * pitch;
        }
        if (std::llabs(end + v) >= kRowEndPull) {
            setInt(lv[kDetailLowerLimit], -(long long)v);
        } else {
            setInt(lv[kDetailLowerLimit], end);
            result = int(-end);
        }
        ladderChanged = true;
        break;
    }
    case 215:
        setInt(lv[kFooterTop], -(long long)v);
        ladderChanged = true;
        break;
    case 216:
        setInt(lv[kReportFooterHeight], -(long long)v);
        ladderChanged = true;
        break;
    case 302: setInt(l.m_nCrossWidth, v); break;
    case 303: setInt(l.m_nCrossSubWidth, v); break;
    default:
        if (group && isGroupFooterCode(code)) {
            // Moving the footer boundary changes this group's own height, computed from the old
            // position before that is overwritten.
            setInt(group->m_nFooterHeight,
                   group->m_nFooterHeight - ((long long)v + group->m_nFooterTop));
            setInt(group->m_nFooterTop, -(long long)v);
            ShiftGroupBands(code, 10 * dy);
            result = -1;
            ladderChanged = true;
        } else if (group) {
            // The dragged edge borders the next group's header, so that header takes the change in
            // height while this one moves unchanged. The last group has no further header to
            // adjust.
            if (groupIndex + 1 < int(groups.size())) {
                CRaderGroup &outer = *groups[size_t(groupIndex + 1)];
                setInt(outer.m_nHeaderHeight,
                       outer.m_nHeaderHeight - ((long long)v + group->m_nHeaderBottom));
            }
            setInt(group->m_nHeaderBottom, -(long long)v);
            ShiftGroupBands(code, 10 * dy);
            setInt(lv[kDetailTop], (long long)lv[kDetailTop] + 10LL * dy);
            setInt(lv[kDetailBottom], (long long)lv[kDetailBottom] + 10LL * dy);
            result = -1;
            ladderChanged = true;
        }
        break;
    }
    // The group layout is redone once, after the fields of this change are written, so it does not
    // see a half-updated ladder.
    if (ladderChanged)
        m_doc.LayoutLadderGroups();
    // A marker released where it was changes nothing and marks nothing.
    if (m_doc.m_undoHistory.entries.size() != entriesBefore) {
        formChanged(m_doc);
        if (m_doc.m_pView) {
            m_doc.m_pView->SetModified();
            m_doc.m_pView->InvalidateAll();
        }
    }
    return result;
}

// Shifts the group boundaries that follow a dragged one, by a distance in 0.01 mm. The dragged
// boundary itself is written by rulerValue. The records join the step that is current in the
// history, so a step must already be open.
void LayoutBands::ShiftGroupBands(int code, int shift)
{
    if (shift == 0)
        return;
    const auto &groups = m_doc.layout.m_ladderGroups;
    const int step = m_doc.m_undoHistory.step;
    auto shiftField = [&](int &field) {
        m_editor.State().m_undo.RecordInt8(kUndoLayoutValue, &field, nullptr, step);
        field += shift;
    };
    // Meaningful for group codes only; the branches for 211 to 213 do not use it.
    const int j = code % 100 - 1;
    for (size_t k = 0; k < groups.size(); ++k) {
        CRaderGroup &g = *groups[k];
        const int index = int(k);
        if (code == 211) {
            shiftField(g.m_nHeaderBottom);
            shiftField(g.m_nFooterTop);
        } else if (code == 212 || code == 213) {
            shiftField(g.m_nFooterTop);
        } else if (isGroupHeaderCode(code)) {
            // For code 502 the index is 1: the header edge of group 0 shifts, the dragged edge of
            // group 1 does not, and the footer edges of all groups do.
            if (index < j)
                shiftField(g.m_nHeaderBottom);
            shiftField(g.m_nFooterTop);
        } else if (isGroupFooterCode(code)) {
            // The footer edges beyond the dragged one follow; those nearer the detail band stay.
            if (index > j)
                shiftField(g.m_nFooterTop);
        }
    }
}

// Names the band at a point of the form. A data page counts as report footer throughout, without
// looking at the position.
int LayoutBands::HitTestLadderBand(long long x, long long y, bool dataPage) const
{
    if (dataPage)
        return kBandReportFooter;
    const Bands bands(m_doc.layout);
    // The left edge belongs to the ladder and the right edge does not. Points beside the ladder
    // count as page footer.
    if (x < bands.left || x >= bands.right)
        return kBandPageFooter;
    // A point on the detail band's lower edge that a group footer holds
    // names the footer.
    if (bands.detail.contains(y) && y == bands.detail.low) {
        // A result of 0 means that no footer holds the point, and the general search decides.
        if (const int footer = bands.footerAt(y))
            return footer;
    }
    return bands.sectionAt(x, y);
}

void LayoutBands::InvalidateLadderBoundaries()
{
    DesignHost *view = m_doc.m_pView;
    if (!view || m_doc.layout.m_nSheetType != 2)
        return;
    const auto &lv = m_doc.layout.m_nLadderValues;
    // The two edges are ordered first, so the strip is valid even if they are stored the wrong way
    // round.
    const int left = std::min(lv[kPaperLeft], lv[kPaperRight]) / 10;
    const int right = std::max(lv[kPaperLeft], lv[kPaperRight]) / 10;
    std::vector<int> boundaries{lv[kReportHeaderEdge], lv[kDetailTop], lv[kDetailBottom],
                                lv[kDetailLowerLimit], lv[kFooterTop]};
    for (const auto &group : m_doc.layout.m_ladderGroups) {
        boundaries.push_back(group->m_nHeaderBottom);
        boundaries.push_back(group->m_nFooterTop);
    }
    for (int b : boundaries) {
        const int y = b / 10;
        // Each boundary gets a strip of 0.7 mm below it; y points up, so y - 7 is the lower edge.
        view->InvalidateFormRect(RECT{left, y, right, y - 7}, 0);
    }
}

// Draws on sticker forms only. The first label gets plain edge lines, and the other cells of the
// grid get rounded outlines or grey fills.
void LayoutBands::DrawLabelGrid(CFDC *device) const
{
    const LayoutSettings &l = m_doc.layout;
    if (!device || l.m_nSheetType != 1)
        return;
    const int left = l.m_nStickerStartX / 10;
    const int top = -l.m_nStickerStartY / 10;
    const int width = l.m_nStickerWidth / 10;
    // The height is stored negative (y up); older files hold it positive.
    // Either way the labels reach down the sheet.
    const int pitchY = -std::abs(l.m_nStickerHeight);
    const int height = pitchY / 10;
    const RECT first{left, top, left + width, top + height};
    CPen edge(PS_SOLID, 1, 0x888888);
    CPen *previousPen = device->SelectPen(&edge);
    auto line = [&](int x1, int y1, int x2, int y2) {
        device->MoveTo(x1, y1);
        device->LineTo(x2, y2);
    };
    // An edge at the very border of the sheet is left out; a start of 0 has no margin to mark off.
    if (l.m_nStickerStartX > 0)
        line(first.left, first.top, first.left, first.bottom);
    if (l.m_nStickerStartY > 0)
        line(first.left, first.top, first.right, first.top);
    const int columns = l.m_nStickerCols;
    const int rows = l.m_nStickerRows;
    // With a single label there are no neighbours to show its extent, so its right and bottom
    // edges are drawn here.
    if (columns == 1 && rows == 1) {
        line(first.right, first.top, first.right, first.bottom);
        line(first.left, first.bottom, first.right, first.bottom);
    }
    // Over a template picture or a page colour the labels are outlined
    // only; on a white page they are filled light grey.
    const bool underlay = !m_doc.underlay.m_strTemplateFile.isEmpty()
        || m_doc.paper.m_clrPaper != kColorNotSet;
    CPen labelPen(PS_SOLID, 1, underlay ? 0x88AA88 : 0xFFFFFF);
    CBrush grey(0xC0C0C0);
    device->SelectPen(&labelPen);
    CGdiObject *previousBrush = nullptr;
    CBrush *previousSolid = nullptr;
    if (underlay)
        previousBrush = device->SelectStockObject(HOLLOW_BRUSH);
    else
        previousSolid = device->SelectBrush(&grey);
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // The first cell is left free of fill and outline; its edges were drawn above.
            if (i == 0 && j == 0)
                continue;
            // Multiplying before dividing keeps rounding from adding up: with a width of 8555 the
            // fourth column starts at 25665 / 10 = 2566, where three times 855 would give 2565.
            const int ox = int((long long)i * l.m_nStickerWidth / 10);
            const int oy = int((long long)j * pitchY / 10);
            const RECT r{first.left + ox, first.top + oy, first.right + ox, first.bottom + oy};
            device->RoundRect(&r, 20, 20);
        }
    }
    // Of the two saved brushes at most one is set, depending on which select call was used, and
    // that one is put back. The local grey brush must not stay selected when it is destroyed.
    if (previousSolid)
        device->SelectBrush(previousSolid);
    else if (auto *brush = dynamic_cast<CBrush *>(previousBrush))
        device->SelectBrush(brush);
    // A stock pen replaces the local label pen before that pen goes out of scope, as GDI objects
    // must not be deleted while selected.
    device->SelectStockObject(BLACK_PEN);
    (void)previousPen;
}

// Writes the wizard's values straight into the layout, without undo records. Each mode sets the
// fields of its own sheet type and leaves the rest as they were; an unknown mode changes nothing
// and does not mark the form.
void LayoutBands::SetLayoutFromWizard(const NewFormRecord &record, int mode)
{
    LayoutSettings &l = m_doc.layout;
    switch (mode) {
    case 0: l.m_nSheetType = 0; break;
    case 1:
        l.m_nSheetType = 1;
        l.m_nStickerCols = std::int16_t(record.stickerColumns);
        l.m_nStickerRows = std::int16_t(record.stickerRows);
        l.m_nStickerStartX = std::int16_t(record.stickerStartX);
        l.m_nStickerStartY = std::int16_t(record.stickerStartY);
        l.m_nStickerWidth = record.stickerWidth;
        l.m_nStickerHeight = record.stickerHeight;
        break;
    case 2: {
        l.m_nSheetType = 2;
        auto &lv = l.m_nLadderValues;
        lv[kPaperLeft] = record.ladderPaperLeft;
        lv[kPaperRight] = record.ladderPaperRight;
        lv[kReportHeaderEdge] = record.ladderReportHeader;
        lv[kDetailTop] = record.ladderDetail;
        lv[kDetailBottom] = record.ladderLowerData;
        lv[kDetailLowerLimit] = record.ladderDetailLowerLimit;
        lv[kFooterTop] = record.ladderFooter;
        lv[kLaterPageStart] = record.ladderPage2Start;
        break;
    }
    case 4:
        l.m_nSheetType = 4;
        // A boundary of 600 in the record is stored as 600 * 10 - 500 = 5500.
        l.m_nCrossWidth = record.crossBoundary * 10 - 500;
        break;
    default: return;
    }
    formChanged(m_doc);
}

// Entry k of both lists belongs to group k. The values are copies, so they do not follow later
// changes to the groups.
void LayoutBands::CopyGroupBoundaries(std::vector<int> &headers, std::vector<int> &footers) const
{
    headers.clear();
    footers.clear();
    for (const auto &group : m_doc.layout.m_ladderGroups) {
        headers.push_back(group->m_nHeaderBottom);
        footers.push_back(group->m_nFooterTop);
    }
}

void LayoutBands::ToScreenRect(RECT *rect, int displayType, int horizontalMode, int width,
                              const ScreenOffsets &o) const
{
    // With both modes 0 nothing is shifted, so the page column below matters only for objects with
    // a display type.
    if (!rect || (displayType == 0 && horizontalMode == 0) || !m_doc.m_bHasTable)
        return;
    const int dy = displayType == 1 ? o.tableEnd : displayType == 2 ? o.tableStart : 0;
    int dx = 0;
    // Mode 1 subtracts the object's width from the far position, so it is the right edge that
    // lines up there.
    if (horizontalMode == 1)
        dx = o.horizontal1 + o.horizontal2 - width;
    else if (horizontalMode == 2)
        dx = o.horizontal1;
    else if (m_doc.paper.m_nFoldCount != 0 && o.printState == 0)
        dx = ((o.currentPage - 1) % (m_doc.paper.m_nFoldCount + 1)) * o.pagePitch;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
}

// Mode 1 inserts a group at index, mode -1 removes the one there, and any other mode just takes
// over the break settings. The refusals return 0 before anything is recorded. For an insertion the
// dialog's list is expected to hold the new group already, at the same index.
int LayoutBands::EditLadderGroups(const std::vector<CRaderGroup> &dialog, int mode, int index)
{
    auto &groups = m_doc.layout.m_ladderGroups;
    auto &lv = m_doc.layout.m_nLadderValues;
    const int count = int(groups.size());
    if (mode == 1 && (index < 0 || index > count))
        return 0;
    // A new header and footer take 1600 together, so the check asks for twice that. It comes
    // before the undo step is opened, so a refused insertion leaves no trace in the history.
    if (mode == 1 && (long long)lv[kDetailTop] - lv[kDetailLowerLimit] < kRoomForGroup) {
        if (m_doc.m_pView)
            m_doc.m_pView->ShowMessage(NoRoomForGroupMessage());
        return 0;
    }
    if (mode == -1 && (index < 0 || index > count - 1))
        return 0;

    UndoHistory &history = m_doc.m_undoHistory;
    const int step = history.dialogOpen ? history.DialogStep() : history.OpenStep();
    // This entry and the snapshot pushed below belong together: RestoreLadderGroups takes one
    // snapshot off the list per call, so their numbers must match.
    history.AddIndexValue(kUndoLadderGroups, 0, nullptr, step);
    LadderSnapshot snapshot;
    // Taken before any boundary moves, so it holds the state to return to.
    for (const auto &group : groups) {
        snapshot.order.push_back(group.get());
        snapshot.values.push_back(*group);
    }
    // References into a std::map survive other insertions, so this one can still be used for the
    // removal further down.
    std::vector<LadderSnapshot> &snapshots = snapshotRegistry()[&m_doc];
    snapshots.push_back(std::move(snapshot));

    CUndoItem &undo = m_editor.State().m_undo;
    auto lowerBoundaries = [&](int by) {
        undo.RecordInt8(kUndoLayoutValue, &lv[kDetailTop], nullptr, step);
        undo.RecordInt8(kUndoLayoutValue, &lv[kDetailBottom], nullptr, step);
        // Stored values fall going down the page, so a positive amount lowers the detail band. The
        // removal passes a negative height and thereby raises it.
        lv[kDetailTop] -= by;
        lv[kDetailBottom] -= by;
    };
    std::vector<int> headers;
    std::vector<int> footers;
    if (mode == 1) {
        if (index > 0) {
            CopyGroupBoundaries(headers, footers);
            // Code 500 + index names the group just before the new one. Its header edge at -3000
            // gives v 3800 and dy -80, which moves the objects below by 8 mm.
            rulerValue(500 + index, kNewGroupBand - headers[size_t(index - 1)], 0, 0, step);
            lowerBoundaries(kNewGroupBand);
            CopyGroupBoundaries(headers, footers);
            // A second 8 mm for the footers beyond the new one: they have to clear both the new
            // header and the new footer, 16 mm in total.
            rulerValue(600 + index, kNewGroupBand - footers[size_t(index - 1)], 0, 0, step);
        } else {
            // A group next to the detail band has no neighbour on its inner side, so the detail
            // boundaries 212 and 213 stand in for the group codes.
            rulerValue(212, kNewGroupBand - lv[kDetailTop], 0, 0, step);
            CopyGroupBoundaries(headers, footers);
            lowerBoundaries(kNewGroupBand);
            rulerValue(213, kNewGroupBand - lv[kDetailBottom], 0, 0, step);
        }
        if (index < int(dialog.size())) {
            auto added = std::make_unique<CRaderGroup>();
            const CRaderGroup &from = dialog[size_t(index)];
            // Heights are stored negative, so both bands of the new group start 8 mm deep.
            added->m_nHeaderHeight = -kNewGroupBand;
            added->m_nFooterHeight = -kNewGroupBand;
            added->m_nBreakTagCount = from.m_nBreakTagCount;
            added->m_strBreakTags = from.m_strBreakTags;
            added->m_bFooterFirst = from.m_bFooterFirst;
            added->m_bPageBreak = from.m_bPageBreak;
            added->m_bHeaderEachPage = from.m_bHeaderEachPage;
            groups.insert(groups.begin() + std::min(index, int(groups.size())), std::move(added));
        }
        m_doc.LayoutLadderGroups();
    } else if (mode == -1) {
        CopyGroupBoundaries(headers, footers);
        const int h = groups[size_t(index)]->m_nHeaderHeight;
        const int f = groups[size_t(index)]->m_nFooterHeight;
        // The heights are negative, so this value lies above the present edge and the objects move
        // up: a height of -800 gives a dy of 80.
        rulerValue(501 + index, h - headers[size_t(index)], 0, 0, step);
        lowerBoundaries(h);
        CopyGroupBoundaries(headers, footers);
        rulerValue(601 + index, f - footers[size_t(index)], 0, 0, step);
        // The band objects go through the Delete path: out of the selection,
        // their tags unbound, kept in the deleted list for the undo.
        std::vector<CDrawObj *> keep;
        std::vector<CDrawObj *> banded;
        for (CDrawObj *object : m_doc.m_objects) {
            if (object->m_nBand == kBandGroupHeader + index
                || object->m_nBand == kBandGroupFooter + index)
                banded.push_back(object);
        }
        // Remembers the part of the user's selection that survives, because the selection is about
        // to be replaced by the objects to delete.
        for (CDrawObj *object : m_editor.State().m_selection) {
            if (std::find(banded.begin(), banded.end(), object) == banded.end())
                keep.push_back(object);
        }
        if (!banded.empty()) {
            m_editor.State().m_selection = banded;
            // Cleared so that no group selection is left standing while the selection holds just
            // the band's objects.
            m_editor.State().m_selectedGroups.fill(0);
            // The Delete path opens a step of its own unless the counter
            // stands one below: set back, its records join this step.
            history.step = step - 1;
            m_editor.DeleteSelection();
            // If the deletion did not raise the counter again, it is put back, so later records do
            // not fall into the previous step.
            if (history.step < step)
                history.step = step;
        }
        m_editor.State().m_selection = keep;
        // The group is handed to the snapshot and not destroyed, since field records of this and
        // earlier steps may point into it. The erase then removes an empty slot.
        snapshots.back().removed.push_back(std::move(groups[size_t(index)]));
        groups.erase(groups.begin() + index);
        m_doc.LayoutLadderGroups();
    }
    // The dialog's break settings, pair by pair.
    for (size_t k = 0; k < groups.size() && k < dialog.size(); ++k) {
        CRaderGroup &to = *groups[k];
        const CRaderGroup &from = dialog[k];
        // The count is limited to what the tag array holds. The slots are cleared first, so tags
        // beyond a smaller count do not linger.
        to.m_nBreakTagCount = std::clamp(from.m_nBreakTagCount, 0, CRaderGroup::kMaxBreakTags);
        to.m_strBreakTags.fill(QString());
        for (int t = 0; t < to.m_nBreakTagCount; ++t)
            to.m_strBreakTags[size_t(t)] = from.m_strBreakTags[size_t(t)];
        to.m_bFooterFirst = from.m_bFooterFirst;
        to.m_bPageBreak = from.m_bPageBreak;
        to.m_bHeaderEachPage = from.m_bHeaderEachPage;
    }
    formChanged(m_doc);
    if (m_doc.m_pView) {
        m_doc.m_pView->SetModified();
        m_doc.m_pView->InvalidateAll();
    }
    return 1;
}

void LayoutBands::ForgetLadderSnapshots(const FormDocument &doc)
{
    // Also destroys the removed groups kept in the snapshots, so undo records that name their
    // fields must not be used afterwards.
    snapshotRegistry().erase(&doc);
}

// Puts back the newest snapshot of the form and uses it up. Without a snapshot the call does
// nothing.
void LayoutBands::RestoreLadderGroups(FormDocument &doc)
{
    auto found = snapshotRegistry().find(&doc);
    if (found == snapshotRegistry().end() || found->second.empty())
        return;
    std::vector<LadderSnapshot> &snapshots = found->second;
    auto &groups = doc.layout.m_ladderGroups;
    LadderSnapshot &snapshot = snapshots.back();
    // The groups of the list keep their objects; a group the step inserted
    // goes, a removed one comes back.
    std::vector<std::unique_ptr<CRaderGroup>> owned;
    for (auto &group : groups)
        owned.push_back(std::move(group));
    for (auto &group : snapshot.removed)
        owned.push_back(std::move(group));
    groups.clear();
    for (size_t k = 0; k < snapshot.order.size(); ++k) {
        // Compares addresses without following them, so a pointer to a group that no longer exists
        // does no harm; a fresh group takes its place.
        auto it = std::find_if(owned.begin(), owned.end(), [&](const auto &g) {
            return g.get() == snapshot.order[k];
        });
        std::unique_ptr<CRaderGroup> group = it != owned.end()
            ? std::move(*it) : std::make_unique<CRaderGroup>();
        *group = snapshot.values[k];
        groups.push_back(std::move(group));
    }
    // Popped once its values are used up. Groups left in the owned list, those the step had
    // inserted, are destroyed at the end of the function.
    snapshots.pop_back();
    doc.LayoutLadderGroups();
    formChanged(doc);
}

// Shifts the ladder's horizontal boundaries together, with dy in the objects' 0.1 mm and the
// values in 0.01 mm, hence the factor of 10. The paper edges and the report footer height are left
// alone. The records join the current step.
void LayoutBands::ShiftLadderBoundaries(int dy)
{
    if (dy == 0 || m_doc.layout.m_nSheetType != 2)
        return;
    auto &lv = m_doc.layout.m_nLadderValues;
    const int step = m_doc.m_undoHistory.step;
    for (const int place : {kReportHeaderEdge, kDetailTop, kDetailBottom, kDetailLowerLimit,
                            kFooterTop}) {
        m_editor.State().m_undo.RecordInt8(kUndoLayoutValue, &lv[size_t(place)], nullptr, step);
        lv[size_t(place)] += 10 * dy;
    }
    // Code 211 is the case that shifts both edges of each group, so the groups keep their place
    // between the moved boundaries.
    ShiftGroupBands(211, 10 * dy);
}
