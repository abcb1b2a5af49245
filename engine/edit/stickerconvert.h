#pragma once
// Turning a sticker sheet into a form of another layout, from the objects
// the user selected on one label: a table whose column titles are the
// label's static texts (variant 1), or ladder bands around the label
// (variant 2). One undo step; the layout values recorded as the layout
// dialogs record them.

#include "platform/wintypes.h"

#include <QString>

#include <utility>
#include <vector>

class CDrawObj;
class FormDocument;
class FormEditor;

namespace stickerconvert {

// What the selection gives (form units, 0.1 mm, y up).
struct LabelBand {
    RECT rect{};          // top: the highest top, bottom: the lowest bottom
    int spacing = 0;      // vertical distance of the first two picked objects (0.01 mm)
    // The statics' left edges and texts, at most kMaxColumns, selection order.
    std::vector<std::pair<int, QString>> columns;
};
inline constexpr int kMaxColumns = 70;

// With more than two objects selected the first two shapes or statics give
// the spacing, and the objects before the last two give the band; without
// such objects the band is 20 mm high at the page's top, 5 mm from the left.
LabelBand CollectLabelBand(const std::vector<CDrawObj *> &selection);

// Variant 1 a table (refused while the form has one), 2 ladder bands; the
// paper's width and height in 0.1 mm as the page lies. 1 when converted, 0
// when the form is no sticker sheet or the conversion was refused.
int ConvertStickerLayout(FormEditor &editor, FormDocument &doc, int variant, int paperWidth,
                         int paperHeight);

} // namespace stickerconvert
