// A sticker sheet turned into a table or ladder form around one label. The
// layout values, the layout mode and a new table join one undo step.

#include "engine/edit/stickerconvert.h"

#include "engine/edit/formeditor.h"
#include "engine/edit/recordedwriter.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/ladderbands.h"
#include "engine/model/printobjs.h"
#include "engine/model/undo.h"

#include <algorithm>
#include <cstdlib>

namespace stickerconvert {

namespace {

constexpr int kUndoLayout = 13;
constexpr int kLayoutNormal = 0;
constexpr int kLayoutSticker = 1;
constexpr int kLayoutLadder = 2;

bool picked(const CDrawObj *object)
{
    return object->m_nPrintType == kPrintLine || object->m_nPrintType == kPrintStatic;
}

} // namespace

LabelBand CollectLabelBand(const std::vector<CDrawObj *> &selection)
{
    LabelBand band;
    const int count = int(selection.size());
    // The whole selection is searched for the spacing, the last two objects included, while the
    // band loop below leaves those two out.
    if (count > 2) {
        std::vector<const CDrawObj *> firstTwo;
        for (const CDrawObj *object : selection) {
            if (picked(object))
                firstTwo.push_back(object);
            if (firstTwo.size() == 2)
                break;
        }
        // The factor 10 turns 0.1 mm into 0.01 mm. The sign follows the selection order: tops of
        // -100 and then -400 give -3000, the reverse order 3000.
        if (firstTwo.size() == 2)
            band.spacing = (MakeNormalRect(firstTwo[1]->m_rect).top
                            - MakeNormalRect(firstTwo[0]->m_rect).top)
                           * 10;
    }
    bool found = false;
    // The signed count lets count - 2 go to zero or below, so a selection of two or fewer skips
    // the loop and ends with the default band.
    for (int i = 0; i < count - 2; ++i) {
        const CDrawObj *object = selection[size_t(i)];
        if (!picked(object))
            continue;
        const RECT r = MakeNormalRect(object->m_rect);
        if (!found) {
            band.rect = r;
            found = true;
        } else {
            band.rect.top = std::max(band.rect.top, r.top);
            band.rect.bottom = std::min(band.rect.bottom, r.bottom);
            band.rect.left = std::min(band.rect.left, r.left);
            band.rect.right = std::max(band.rect.right, r.right);
        }
        // A picked object that is not a static widens the band but gives no column. Statics past
        // kMaxColumns still widen it too.
        if (const auto *text = dynamic_cast<const CStaticPrntObj *>(object);
            text && int(band.columns.size()) < kMaxColumns)
            band.columns.emplace_back(r.left, text->m_data.m_strText);
    }
    if (!found)
        band.rect = RECT{50, 0, 50, -200};
    return band;
}

int ConvertStickerLayout(FormEditor &editor, FormDocument &doc, int variant, int paperWidth,
                         int paperHeight)
{
    LayoutSettings &l = doc.layout;
    // The refusals come before the undo session opens, so a refused conversion touches neither the
    // history nor the form.
    if (l.m_nSheetType != kLayoutSticker || (variant != 1 && variant != 2))
        return 0;
    if (variant == 1 && doc.m_pTable)
        return 0;
    const LabelBand band = CollectLabelBand(editor.Selection());
    UndoHistory &history = doc.m_undoHistory;
    UndoDialogSession session(history);
    CUndoItem &undo = editor.State().m_undo;
    const auto step = [&history] { return history.DialogStep(); };
    RecordedWriter w(undo, kUndoLayout, step);
    // RecordedWriter has no set for std::uint8_t, so the mode is recorded by hand in the same
    // order: the record first, while the field still holds the old value, then the assignment.
    const auto setLayout = [&](int mode) {
        if (l.m_nSheetType != mode)
            undo.RecordByte(kUndoLayout, &l.m_nSheetType, nullptr, step());
        l.m_nSheetType = std::uint8_t(mode);
    };
    if (variant == 1) {
        setLayout(kLayoutNormal);
        // The titles read left to right, as the label shows them.
        std::vector<std::pair<int, QString>> columns = band.columns;
        // The stable sort keeps the selection order of statics that share a left edge, so titles
        // stacked at one x come out in the order they were picked.
        std::stable_sort(columns.begin(), columns.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList titles;
        for (const auto &column : columns)
            titles << column.second;
        editor.CreateTable(POINT{band.rect.left, band.rect.top}, titles);
        return 1;
    }
    using namespace ladder;
    auto &v = l.m_nLadderValues;
    // The band is in 0.1 mm and the ladder values in 0.01 mm, hence the factor 10 here and on the
    // paper size.
    const int top = band.rect.top * 10;
    const int bottom = band.rect.bottom * 10;
    // The lower data boundary lies below the detail boundary whichever of
    // the two picked objects came first.
    const int below = band.spacing != 0 ? std::abs(band.spacing) : top - bottom;
    // A paper height of 2970 gives 1000 - 29700 = -28700, used both as the detail's lower limit
    // and as the footer's top.
    const int pageEnd = 1000 - 10 * paperHeight;
    setLayout(kLayoutLadder);
    w.set(v[kPaperLeft], 0);
    w.set(v[kPaperRight], paperWidth * 10 - 1000);
    w.set(v[kReportHeaderEdge], top);
    w.set(v[kDetailTop], bottom);
    // For a band from -100 to -300 the detail top is -3000. Without a spacing the band's own
    // height of 2000 puts this edge at -5000; a spacing of -2500 puts it at -5500.
    w.set(v[kDetailBottom], bottom - below);
    w.set(v[kLaterPageStart], -500);
    w.set(v[kDetailLowerLimit], pageEnd);
    w.set(v[kFooterTop], pageEnd);
    // The groups are laid out last, when the mode and all the boundaries above are in place.
    doc.LayoutLadderGroups();
    return 1;
}

} // namespace stickerconvert
