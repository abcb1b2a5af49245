#pragma once
// The text's ruled-lines page "罫線" without widgets: no frame, a box or an
// underline, with its width (0.1 mm, held as the edit's text while the page
// is open), line kind and colour.

#include "designer/props/proppage.h"
#include "designer/props/textpagecommon.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>

class ColourSwatchButton;
class QLineEdit;
class QPushButton;
class QRadioButton;

constexpr int kRuledLinesPageCode = 13;

class StrSenPageLogic {
public:
    // The record keeps the width in one signed byte.
    static constexpr int kMaxWidth = 127;

    int frameKind = -1;  // 0 none, 1 box, 2 underline; -1 unchanged
    int width = -1;      // -1 without a frame
    QString widthText;
    int lineKind = -1;   // 0 solid, 1 dotted, 2 dashed
    COLORREF colour = kColorNotSet;

    // The launcher's values; a frame shows its width as text.
    void Load(int kind, int frameWidth, int kindOfLine, COLORREF frameColour);

    bool HasFrame() const { return frameKind == 1 || frameKind == 2; }
    // The width, its spin button, the line kinds and "罫線色" follow the frame.
    bool ControlsEnabled() const { return HasFrame(); }

    // "無し", "外枠" or "アンダーライン". A new frame proposes width 1, solid,
    // black for what was unset.
    void ChooseFrame(int kind);
    // The spin button: the typed number less the step, never below 0.
    void Spin(int step);

    // Leaving: the width from its text when a frame is chosen.
    PageFocus Leave(QString *prompt);
};

// "罫線" (dialog 323) of static texts and text fields.
class CStrSenPropPage : public CPropPage {
public:
    explicit CStrSenPropPage(CEditPropSheet &sheet);
    StrSenPageLogic &Logic() { return m_logic; }
    QRadioButton *FrameButton(int kind) const { return m_frames[size_t(kind)]; }
    QLineEdit *WidthEdit() const { return m_width; }

    void Seed(CDrawObj *object) override;
    void SeedUnchanged() override;
    void OnSetActive() override;
    bool ReadValues() override;
    bool OnKillActive() override;

private:
    void showValues();

    StrSenPageLogic m_logic;
    std::array<QRadioButton *, 3> m_frames{};
    QLineEdit *m_width = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    std::array<QRadioButton *, 3> m_kinds{};
    ColourSwatchButton *m_colour = nullptr;
};

CPropPage *MakeStrSenPage(CEditPropSheet &sheet);
