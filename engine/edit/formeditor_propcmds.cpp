// The ribbon's property commands on the selection (line, colours, text
// alignment, vertical position, fold mode, font, style, frame) and the
// queries that enable and check them.

#include "engine/edit/arrange.h"

#include "engine/edit/formeditor.h"

#include "engine/model/designhost.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"

#include <algorithm>

namespace {

// Turns the ribbon's choices into PROPVALUE requests and reads the selection's current values back
// for display. A plain setter builds one request and hands it to the editor for the whole
// selection. Vertical position and frame walk the selection themselves, because the value or the
// number of requests depends on the object's kind; they then invalidate the changed objects and
// repaint once. Queries look closely only at a single selected object, through its text record or
// its kind's own query, and give fixed codes for an empty selection.
bool isText(const CDrawObj *object)
{
    return object->m_nPrintType == kPrintStatic || object->m_nPrintType == kPrintText;
}

// Callers test this before kindQuery: these kinds answer through their slots, while texts answer
// through textFields.
bool isTableLike(const CDrawObj *object)
{
    const int type = object->m_nPrintType;
    return type == kPrintGrid || type == kPrintTable || type == kPrintCrossTable;
}

// The record fields the queries read of a static text or a text field.
struct TextFields {
    int hAlign = 0;
    int vAlign = 0;
    int style = 0;
    // Comes from the record's m_nDispType.
    int fold = 0;
    int evenCount = 0;
    // 0 means no frame. 0 and 1 are the values the frame toggle sets; a record may hold others,
    // which the queries report separately.
    int frame = 0;
};

// Gives both text record types one shape, so the queries need no casts. An object of another type
// yields all zeros, which looks like a real record, so check isText first.
TextFields textFields(const CDrawObj *object)
{
    TextFields f;
    if (const auto *s = dynamic_cast<const CStaticPrntObj *>(object)) {
        // The values are matched by position, so their order must follow the members of
        // TextFields, here and in the branch below.
        f = {s->m_data.m_nHAlign, s->m_data.m_nVAlign, s->m_data.m_nStyle,
             s->m_data.m_nDispType, s->m_data.m_nEvenCount, s->m_data.m_nFrameKind};
    } else if (const auto *t = dynamic_cast<const CStrPrntObj *>(object)) {
        f = {t->m_data.m_nHAlign, t->m_data.m_nVAlign, t->m_data.m_nStyle,
             t->m_data.m_nDispType, t->m_data.m_nEvenCount, t->m_data.m_nFrameKind};
    }
    return f;
}

// subId stays -1 because a plain property has no sub-selector; colours use colourRequest instead.
PROPVALUE request(PropertyId id, int value)
{
    PROPVALUE p;
    p.id = int(id);
    p.subId = -1;
    p.value = value;
    return p;
}

// The colours share one property id, so the selector in subId tells them apart, and the colour
// travels in its own member instead of value.
PROPVALUE colourRequest(int selector, COLORREF colour)
{
    PROPVALUE p;
    p.id = int(PropertyId::Color);
    p.subId = selector;
    p.colour = int(colour);
    return p;
}

// A stored vertical position (0 top, 1 middle, 2 bottom) as the check code
// of the commands (2 top, 0 middle, 1 bottom), and back.
int checkCodeOfStored(int stored)
{
    // Stored 0 gives 2, 1 gives 0 and 2 gives 1. Anything else is treated as bottom and also gives
    // 1.
    return stored == 0 ? 2 : stored == 1 ? 0 : 1;
}

int storedOfCheckCode(int check)
{
    // Exact inverse for the three codes: check 2 gives 0, 0 gives 1 and 1 gives 2. An unknown code
    // ends as stored bottom.
    return check == 2 ? 0 : check == 0 ? 1 : 2;
}

// The kind's own answer of a grid, table or cross table, -1 without one.
int kindQuery(const CDrawObj *object, int query, int value)
{
    // Both the slots and their formatQuery may be null, and either case gives -1, so callers must
    // treat a negative answer as "nothing to show".
    const ArrangeSlots *kindSlots = FindArrangeSlots(object->m_nPrintType);
    return kindSlots && kindSlots->formatQuery ? kindSlots->formatQuery(*object, query, value)
                                               : -1;
}

} // namespace


// Takes the request by value, so the editor is given the address of a private copy that lives for
// the length of the call.
int FormArranger::applyToSelection(PROPVALUE request)
{
    return m_editor.ApplyPropertyToSelection(&request);
}

int FormArranger::SetSelectionLineType(int type)
{
    return applyToSelection(request(PropertyId::LineKind, type));
}

int FormArranger::SetSelectionLineWidth(int width)
{
    return applyToSelection(request(PropertyId::LineWidth, width));
}

int FormArranger::SetSelectionFillColor(COLORREF colour)
{
    return applyToSelection(colourRequest(2, colour));
}

int FormArranger::SetSelectionTextColor(COLORREF colour)
{
    return applyToSelection(colourRequest(5, colour));
}

int FormArranger::SetSelectionFrameColor(COLORREF colour)
{
    return applyToSelection(colourRequest(1, colour));
}

int FormArranger::SetSelectionAlignment(int align)
{
    return applyToSelection(request(PropertyId::HAlign, align));
}

int FormArranger::SetSelectionFontStyle(int bit)
{
    return applyToSelection(request(PropertyId::Style, bit));
}

int FormArranger::SetSelectionFoldMode(int mode)
{
    return applyToSelection(request(PropertyId::DispType, mode));
}

int FormArranger::SetSelectionFont(CFont *font)
{
    PROPVALUE p = request(PropertyId::Font, 0);
    // The font goes in its own pointer member; the value of 0 is only a filler.
    p.font = font;
    return applyToSelection(p);
}

int FormArranger::SetSelectionVerticalPosition(int check)
{
    if (m_editor.Selection().empty())
        return 0;
    // Opened only after the empty check and alive until return, so the changes to all objects fall
    // within one step.
    UndoStep step(m_doc.m_undoHistory);
    int changed = 0;
    for (CDrawObj *object : m_editor.Selection()) {
        int value = 0;
        if (isText(object))
            value = storedOfCheckCode(check);
        else if (isTableLike(object))
            value = check;  // their stored code is the check code
        else
            continue;
        // Only objects that report a change are invalidated, and one success is enough for the
        // result to be 1.
        if (m_editor.ApplyPropertyToObject(object, request(PropertyId::VAlign, value))) {
            changed = 1;
            m_editor.InvalidateObject(object);
        }
    }
    if (changed)
        repaintAll();
    return changed;
}

int FormArranger::ToggleSelectionFrame(int state)
{
    if (m_editor.Selection().empty())
        return 0;
    const CDrawObj *first = m_editor.Selection().front();
    // With several objects and a text in front, the caller's state is replaced by the opposite of
    // the first one's frame, so that all end up alike. If the first has frame 1 and the second 0,
    // both get 0; any first value other than 1 turns frames on.
    if (m_editor.Selection().size() > 1 && isText(first))
        state = textFields(first).frame != 1 ? 1 : 0;
    UndoStep step(m_doc.m_undoHistory);
    int changed = 0;
    for (CDrawObj *object : m_editor.Selection()) {
        int one = 0;
        if (object->m_nPrintType == kPrintStatic) {
            // Combined with |= rather than ||, so the line width is still requested when the frame
            // kind has already changed.
            one |= m_editor.ApplyPropertyToObject(object, request(PropertyId::FrameKind, state));
            one |= m_editor.ApplyPropertyToObject(object,
                                         request(PropertyId::LineWidth, state == 1 ? 1 : 0));
        } else if (object->m_nPrintType == kPrintText) {
            one |= m_editor.ApplyPropertyToObject(object, request(PropertyId::FrameKind, state));
            // A text field's width follows only states 0 and 1; for other states it is left alone,
            // whereas a static text gets width 0.
            if (state == 0 || state == 1)
                one |= m_editor.ApplyPropertyToObject(object, request(PropertyId::LineWidth, state));
        }
        if (one) {
            changed = 1;
            m_editor.InvalidateObject(object);
        }
    }
    if (changed)
        repaintAll();
    return changed;
}

int FormArranger::GetSelectionAlignment() const
{
    const auto &selection = m_editor.Selection();
    if (selection.empty())
        return -1;
    // 99 stands for several objects, whether or not they agree; -1 means there is nothing to show.
    if (selection.size() > 1)
        return 99;
    const CDrawObj *only = selection.front();
    if (isText(only))
        return textFields(only).hAlign;
    if (isTableLike(only))
        return kindQuery(only, FormatQuery::kHAlign, 0);
    return -1;
}

int FormArranger::GetSelectionVerticalPosition() const
{
    const auto &selection = m_editor.Selection();
    if (selection.empty())
        return -1;
    if (selection.size() > 1)
        return 99;
    const CDrawObj *only = selection.front();
    // Translated so that texts and tables answer in the same check code; the table kinds already
    // use it.
    if (isText(only))
        return checkCodeOfStored(textFields(only).vAlign);
    if (isTableLike(only))
        return kindQuery(only, FormatQuery::kVAlign, 0);
    return -1;
}

int FormArranger::GetSelectionFontStyle() const
{
    const auto &selection = m_editor.Selection();
    // 255 is the "no style" answer here, where the other queries use -1. Several objects give 0,
    // so no style is shown as set.
    if (selection.empty())
        return 255;
    if (selection.size() > 1)
        return 0;
    const CDrawObj *only = selection.front();
    if (isText(only))
        return textFields(only).style & 0xFF;
    if (const auto *page = dynamic_cast<const CPagePrntObj *>(only))
        return page->m_data.m_nStyle & 0xFF;
    if (isTableLike(only)) {
        const int answer = kindQuery(only, FormatQuery::kStyle, 0);
        // Maps the -1 of kindQuery to this method's own "none" code.
        return answer < 0 ? 255 : answer;
    }
    return 255;
}

int FormArranger::GetSelectionFoldMode(int mode) const
{
    const auto &selection = m_editor.Selection();
    if (selection.empty())
        return -1;
    if (selection.size() > 1) {
        // Several: 0 when every static and text field spaces its characters
        // evenly by no count.
        const bool plain = std::all_of(selection.begin(), selection.end(), [](CDrawObj *o) {
            // Objects that are not texts do not count against the selection.
            return !isText(o) || textFields(o).evenCount == 0;
        });
        return plain ? 0 : -1;
    }
    const CDrawObj *only = selection.front();
    if (isText(only)) {
        const TextFields f = textFields(only);
        // Mode 0 reports the stored fold mode whatever the even count is. For other modes a
        // non-zero count gives -1.
        if (mode == 0 || f.evenCount == 0)
            return f.fold;
        return -1;
    }
    if (isTableLike(only))
        return kindQuery(only, FormatQuery::kFoldMode, mode);
    return -1;
}

bool FormArranger::CanFillSelection() const
{
    const auto &selection = m_editor.Selection();
    // Several objects enable the command without being examined.
    if (selection.size() > 1)
        return true;
    if (selection.empty())
        return false;
    const CDrawObj *only = selection.front();
    switch (only->m_nPrintType) {
    // Rectangles and ellipses share this print type with lines, so the object kind decides: only a
    // plain line has no inside to fill.
    case kPrintLine: return only->m_nObjectKind != kKindLine;
    case kPrintStatic:
    case kPrintText: return true;
    case kPrintPolyLine: {
        const auto *line = dynamic_cast<const CPolyLinePrntObj *>(only);
        // Only a closed polyline encloses an area.
        return line && line->m_data.m_bOpen == 0;
    }
    default:
        // A missing answer is -1 and so counts as no.
        return isTableLike(only) && kindQuery(only, FormatQuery::kCanFill, 0) == 1;
    }
}

bool FormArranger::CanColorSelectionText() const
{
    const auto &selection = m_editor.Selection();
    if (selection.size() > 1)
        return true;
    if (selection.empty())
        return false;
    const CDrawObj *only = selection.front();
    if (only->m_nPrintType == kPrintPage || isText(only))
        return true;
    return isTableLike(only) && kindQuery(only, FormatQuery::kCanColourText, 0) == 1;
}

bool FormArranger::CanColorSelectionFrame() const
{
    const auto &selection = m_editor.Selection();
    if (selection.size() > 1)
        return true;
    if (selection.empty())
        return false;
    const CDrawObj *only = selection.front();
    switch (only->m_nPrintType) {
    case kPrintLine:
    case kPrintPolyLine:
    case kPrintGrid:
    case kPrintTable:
    case kPrintCrossTable: return true;
    case kPrintStatic:
    // Unlike the kinds above, a text has a frame to colour only when its frame kind is not 0.
    case kPrintText: return textFields(only).frame != 0;
    default: return false;
    }
}

int FormArranger::GetSelectionFrameState() const
{
    const auto &selection = m_editor.Selection();
    if (selection.empty())
        return -1;
    if (selection.size() == 1) {
        const CDrawObj *only = selection.front();
        if (!isText(only))
            return -1;
        const int frame = textFields(only).frame;
        return frame == 0 || frame == 1 ? frame : -1;
    }
    // One object that is not a text is enough to make the state unavailable.
    if (!std::all_of(selection.begin(), selection.end(), isText))
        return -1;
    // Only the first frame is read, the same one ToggleSelectionFrame inverts for several objects.
    // A kind other than 0 or 1 gives 255 here but -1 for a single object.
    const int frame = textFields(selection.front()).frame;
    return frame == 0 || frame == 1 ? frame : 255;
}
