// FormEditor: what the designer's ribbon shows for the selection: the line
// type and width of its combos, the font of its font combos and the common
// print type that picks the tutorial tab.

#include "engine/edit/formeditor.h"

#include "engine/edit/areaqueries.h"
#include "engine/model/printobjs.h"

namespace {

// The line type (width 0) or width (1) of one object; -1 when the object
// has none to show: a static text or text field without a frame. Tables,
// grids and cross tables answer for the area or column picked in them.
int lineValueOf(const CDrawObj *object, int width)
{
    switch (object->m_nPrintType) {
    case kPrintTable:
    case kPrintGrid:
    case kPrintCrossTable:
        return width ? areaquery::LineWidth(*object) : areaquery::RowLineStyle(*object);
    default: break;
    }
    auto pick = [width](const auto &data) { return int(width ? data.m_nLineWidth
                                                             : data.m_nLineKind); };
    if (auto *shape = dynamic_cast<const CLinePrntObj *>(object))
        return pick(shape->m_data);
    if (auto *free = dynamic_cast<const CPolyLinePrntObj *>(object))
        return pick(free->m_data);
    if (auto *text = dynamic_cast<const CStaticPrntObj *>(object))
        return text->m_data.m_nFrameKind ? pick(text->m_data) : -1;
    if (auto *field = dynamic_cast<const CStrPrntObj *>(object))
        return field->m_data.m_nFrameKind ? pick(field->m_data) : -1;
    return -1;
}

// Kinds that make the combo's command usable in a selection of several.
bool enablesLineCombo(int printType, int width)
{
    switch (printType) {
    case kPrintLine:
    case kPrintPolyLine:
    case kPrintStatic:
    case kPrintText: return true;
    case kPrintGrid:
    case kPrintTable: return width != 0;
    default: return false;
    }
}

// The font a font-carrying object shows; a barcode only while it prints
// its code text, a table or grid the font of the area or column picked in it.
CFont *fontOf(const CDrawObj *object)
{
    if (object->m_nPrintType == kPrintTable || object->m_nPrintType == kPrintGrid)
        return areaquery::PickedFont(*object);
    if (auto *page = dynamic_cast<const CPagePrntObj *>(object))
        return page->m_data.m_pFont.get();
    if (auto *text = dynamic_cast<const CStaticPrntObj *>(object))
        return text->m_data.m_pFont.get();
    if (auto *field = dynamic_cast<const CStrPrntObj *>(object))
        return field->m_data.m_pFont.get();
    if (auto *code = dynamic_cast<const CBarCodePrntObj *>(object))
        return code->m_data.m_nCodeText ? code->m_data.m_pFont.get() : nullptr;
    return nullptr;
}

} // namespace

int FormEditor::SelectionLineValue(int width, bool *enabled) const
{
    const std::vector<CDrawObj *> &selection = Selection();
    bool on = false;
    int value = -1;
    if (selection.size() == 1) {
        value = lineValueOf(selection.front(), width);
        on = value >= 0;
    } else {
        // Several: the value they share is shown; objects that disagree
        // show 0, as the ribbon always did.
        int common = -1;
        bool agree = true;
        for (const CDrawObj *object : selection) {
            on = on || enablesLineCombo(object->m_nPrintType, width);
            const int own = lineValueOf(object, width);
            if (own < 0)
                continue;
            agree = agree && (common < 0 || common == own);
            common = own;
        }
        value = !on ? -1 : agree && common >= 0 ? common : 0;
    }
    if (enabled)
        *enabled = on;
    return value;
}

CFont *FormEditor::SelectionFont() const
{
    const std::vector<CDrawObj *> &selection = Selection();
    if (selection.empty())
        return nullptr;
    const CDrawObj *first = selection.front();
    CFont *font = fontOf(first);
    for (size_t i = 1; i < selection.size() && font; ++i) {
        if (selection[i]->m_nPrintType != first->m_nPrintType)
            font = nullptr;
    }
    return font;
}

int FormEditor::GetSelectionType(int *flag) const
{
    const std::vector<CDrawObj *> &selection = Selection();
    if (selection.empty())
        return -1;
    const int type = selection.front()->m_nPrintType;
    bool same = type >= kPrintPage && type <= kPrintGrid;
    for (const CDrawObj *object : selection)
        same = same && object->m_nPrintType == type;
    if (flag)
        *flag = same ? 0 : 1;
    return type;
}
