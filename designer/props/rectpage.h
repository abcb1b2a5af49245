#pragma once
// "位置情報" (dialog 320, page code 2): the object's rectangle as four
// coordinates in 0.1 mm shown with y growing downwards, with width and
// height; for text fields the width and height adjustments.
// "角丸め" (dialog 334, page code 3): rounded corners, the diameter and the
// sides that carry a line, with a live sample.
// The logic classes hold the values without widgets; the pages bind them.

#include "designer/props/proppage.h"

#include "platform/wintypes.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class UpDownButtons;

class RectPageLogic {
public:
    // The launcher's values.
    void Set(const RECT &rect, int offsetX, int offsetY, int characters);
    RECT Rect() const { return m_rect; }
    int Characters() const { return m_characters; }

    // The six shown numbers, as the page shows them (y downwards).
    struct Shown {
        int left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
    };
    Shown Show() const;
    // A coordinate was typed: width and height follow.
    static void CoordinatesTyped(Shown *shown);
    // A width or height was typed: one edge moves, the other stays (right- or
    // bottom-aligned texts keep their right or bottom edge).
    static void WidthTyped(Shown *shown, int width, bool rightAligned);
    static void HeightTyped(Shown *shown, int height, bool bottomAligned);
    // Leaving: the shown coordinates back into the rectangle.
    void Read(const Shown &shown);
    // The width of `count` half-width characters (17 full-width characters
    // measure `sampleWidth`), plus the frame allowance for an outer frame.
    static int WidthForCharacters(int count, double sampleWidth, bool outerFrame,
                                  int fontHeight);
    static int HeightForFont(bool outerFrame, int fontHeight);
    // "文字数" takes 0 to 200.
    static bool CharactersValid(int count) { return count >= 0 && count <= 200; }
    // The leading decimal digits of a text with an optional sign; 0 without.
    static int LeadingNumber(const QString &text);

private:
    RECT m_rect{};
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_characters = 10;
};

class RoundPageLogic {
public:
    void Set(int diameter, std::uint8_t flags, int sliderMaximum);
    int Diameter() const { return m_diameter; }
    std::uint8_t Flags() const { return m_flags; }
    int SliderMaximum() const { return m_maximum; }
    // Corner i (0 upper left, 1 upper right, 2 lower right, 3 lower left) is
    // rounded; side i (0 top, 1 right, 2 bottom, 3 left) carries a line.
    bool CornerRounded(int i) const { return (m_flags >> i) & 1; }
    bool SideDrawn(int i) const { return !((m_flags >> (4 + i)) & 1); }
    // The byte from the check boxes: (no-line side bits << 4) | corner bits.
    static std::uint8_t FlagsFrom(const std::array<bool, 4> &corners,
                                  const std::array<bool, 4> &sides);
    void SetFlags(std::uint8_t flags) { m_flags = flags; }
    void SetDiameter(int diameter);

private:
    int m_diameter = 0;
    std::uint8_t m_flags = 0;
    int m_maximum = 0;
};

class CComnRectPropPage : public CPropPage {
public:
    explicit CComnRectPropPage(CEditPropSheet &sheet);
    RectPageLogic &Logic() { return m_logic; }
    QLineEdit *Field(int index) const { return m_fields[size_t(index)]; }  // L T R B W H
    // The up-down beside Left=, Top=, Right= or Bottom= (index 0 to 3).
    UpDownButtons *Spin(int index) const { return m_spins[size_t(index)]; }
    QPushButton *WidthButton() const { return m_widthButton; }
    QSpinBox *CharacterCount() const { return m_characters; }

    void Seed(CDrawObj *object) override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void Apply() override;

private:
    RectPageLogic::Shown shownFromFields() const;
    void showFields(const RectPageLogic::Shown &shown);
    void fitWidth();
    void fitHeight();

    RectPageLogic m_logic;
    std::array<QLineEdit *, 6> m_fields{};
    std::array<UpDownButtons *, 4> m_spins{};
    QSpinBox *m_characters = nullptr;
    QPushButton *m_widthButton = nullptr;
    QPushButton *m_heightButton = nullptr;
    QLabel *m_notes = nullptr;
    bool m_updating = false;
};

class CComnRoundPropPage : public CPropPage {
public:
    explicit CComnRoundPropPage(CEditPropSheet &sheet);
    RoundPageLogic &Logic() { return m_logic; }
    QLineEdit *DiameterField() const { return m_diameter; }
    QSlider *Slider() const { return m_slider; }

    void Seed(CDrawObj *object) override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void Apply() override;

private:
    void readChecks();

    RoundPageLogic m_logic;
    std::array<QCheckBox *, 4> m_corners{};
    std::array<QCheckBox *, 4> m_sides{};
    QSlider *m_slider = nullptr;
    QLineEdit *m_diameter = nullptr;
    QWidget *m_sample = nullptr;
    bool m_updating = false;
};

CPropPage *MakeRectPage(CEditPropSheet &sheet);
CPropPage *MakeRoundPage(CEditPropSheet &sheet);
// The launcher's values of the two pages.
void SetRectPageData(CComnRectPropPage &page, int left, int top, int right, int bottom,
                     int offsetX, int offsetY, int characters);
void SetRoundPageData(CComnRoundPropPage &page, std::uint16_t diameter, std::uint8_t flags,
                      int sliderMaximum);
