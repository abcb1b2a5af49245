#pragma once
// One area's group on the character pages of tables and grids: the font
// (face and size combos), the display type and the vertical position.

#include <array>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QWidget;

namespace tablepages {

struct FontAreaIds {
    const char16_t *title;
    const char *face, *size;
    std::array<const char *, 4> drawTypes;
    std::array<const char *, 3> vpos;
};

struct FontAreaBox {
    QGroupBox *box = nullptr;
    QComboBox *face = nullptr;
    QComboBox *size = nullptr;
    std::array<QRadioButton *, 4> drawTypes{};
    std::array<QRadioButton *, 3> vpos{};
};

// The display types on one row, or in two rows of two (`twoRows`).
FontAreaBox MakeFontAreaBox(QWidget *parent, const FontAreaIds &ids, bool twoRows);

} // namespace tablepages
