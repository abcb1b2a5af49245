#pragma once
// The text decoration page "文字装飾" without widgets: font colours, layout,
// alignment, spacing, even spacing, rotation, vertical writing, shrinking,
// the offset from the frame and, for text fields, the conversion of data into
// number or date text. The values follow the exclusion rules the drawer
// needs (a rotated text is one left-aligned line, an evenly spaced one is one
// line, and so on); Enables() says which controls may change what.

#include "designer/props/proppage.h"
#include "designer/props/textpagecommon.h"
#include "engine/run/sheetrequests.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>

class CFont;
class ColourSwatchButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

constexpr int kDecorationPageCode = 14;

// The sheet's text offset from the frame as the text pages hold it: flag 0
// with both values -9999 is automatic.
struct TextOffsetBlock {
    static constexpr int kAutomatic = -9999;
    int update = 0;  // several objects: applied only when set
    int offsetSet = 0;
    int x = 0;       // 0.1 mm
    int y = 0;
    friend bool operator==(const TextOffsetBlock &, const TextOffsetBlock &) = default;
};


// Direction codes of a text: what the three boxes make of it and back.
int DirectionCodeOf(bool vertical, bool turned90, bool address);
void SplitDirectionCode(int code, bool *vertical, bool *turned90, bool *address);

struct TxtDecEnables {
    bool layouts = true;
    bool alignments = true;
    bool rotation = true;
    bool evenCheck = true;
    bool evenCount = false;
    bool spacing = true;
    bool vertical = true;
    bool verticalOptions = false;
    bool shrink = true;
    bool kinsoku = false;
    bool background = true;
    bool backgroundColour = false;
    bool numberFormat = false;
    bool dateFormat = false;
    bool rounding = false;
    bool decimals = false;
    bool diagonal = false;
    bool offsetAuto = true;
    bool offsets = false;
};

struct TxtDecVisibility {
    bool textChange = false;  // the group, both formats, rounding and decimals
    bool references = false;  // the two "参照" buttons
    bool shrink = false;
    bool diagonal = false;
    bool kinsoku = false;
    bool update = false;      // "アップデート"
};

class TxtDecPageLogic {
public:
    static constexpr int kMinSpace = -10;
    static constexpr int kMaxSpace = 99;
    static constexpr int kMaxOffset = 100;
    static constexpr int kMaxRotation = 180;
    // Decimals travel packed with the rounding mode in one byte (× 10 + mode).
    static constexpr int kMaxDecimals = 9;

    // 0 static text, 1 one text field, 2 several text fields.
    int pageMode = 0;
    bool multiSelection = false;
    int fontHeight = 0;  // 0.1 mm, the base of the proposed offsets

    // Values; -1 (or no colour) is "unchanged" for several objects.
    int layout = -1;  // 0 one line, 1 line breaks, 2 word wrap, 3 automatic wrap
    int hAlign = -1;
    int vAlign = -1;
    COLORREF textColour = kColorNotSet;
    COLORREF background = kColorNotSet;
    QString charSpaceText;
    QString lineSpaceText;
    QString rotationText;  // whole degrees
    bool evenOn = false;
    QString evenCountText;
    int shrink = -1;
    bool vertical = false;
    bool turned90 = false;
    bool address = false;
    int diagonal = -1;
    int htmlTags = -1;
    int kinsoku = -1;
    int convert = -1;  // 0 none, 1 number format, 2 date format
    QString numberFormat;
    QString dateFormat;
    int rounding = -1;  // 0 none, 1 cut, 2 half up, 3 up
    QString decimalsText;
    bool offsetAuto = true;
    QString offsetXText;
    QString offsetYText;
    bool updateOffsets = false;

    // What the user touched, for several objects.
    bool evenChanged = false;
    bool backgroundChanged = false;
    bool shrinkChanged = false;
    bool charSpaceChanged = false;
    bool lineSpaceChanged = false;
    bool directionChanged = false;

    // Results of a successful Leave.
    int charSpace = 0;
    int lineSpace = 0;
    int decimals = 0;
    int rotation = 0;  // whole degrees

    // Loading from the sheet and the object.
    void LoadDirection(int code);
    void LoadEvenSpacing(const QString &sheetText);
    void LoadOffsets(const TextOffsetBlock &block);

    // Becoming active: the spacing shown now is what a change is told from.
    void Activate();

    TxtDecEnables Enables() const;
    TxtDecVisibility Visible() const;

    // Edits and clicks, each applying the exclusion rules.
    void SetRotationText(const QString &text);
    void SetEvenOn(bool on);
    void SetEvenCount(const QString &text);
    void ChooseLayout(int code);
    void SetVertical(bool on);
    void SetTurned90(bool on);
    void SetAddress(bool on);
    void SetShrink(bool on);
    void ChooseConvert(int code);
    void ChooseRounding(int mode);
    void ChooseBackground(bool present);
    void SetBackgroundColour(COLORREF colour);
    void SetOffsetAuto(bool on);
    void SetUpdateOffsets(bool on);
    void ClickHtmlTags(bool checked) { htmlTags = checked ? 1 : 0; }
    // The box stores what it shows: unchecking it stores 0.
    void ClickKinsoku(bool checked) { kinsoku = checked ? 1 : 0; }
    void SpinCharSpace(int step);
    void SpinLineSpace(int step);
    void SpinDecimals(int step);

    // The sheet's items this page writes.
    QString EvenSpacingText() const;
    TextOffsetBlock Offsets() const;
    int DirectionCode() const { return DirectionCodeOf(vertical, turned90, address); }
    // 0 without rounding, else decimals × 10 + mode; 0xFF unchanged.
    int RoundingCode() const;

    // Leaving: reads the numbers and checks the rotation. On a refusal the
    // prompt is the message to show and the result the control to focus.
    PageFocus Leave(QString *prompt);

private:
    bool rotated() const;
    bool counted() const { return evenOn && !evenCountText.isEmpty(); }
    void clearVertical();

    int m_shownCharSpace = 0;
    int m_shownLineSpace = 0;
};

// "文字装飾" (dialog 332) of static texts and text fields.
class CStrTxtDecPropPage : public CPropPage {
public:
    explicit CStrTxtDecPropPage(CEditPropSheet &sheet);
    TxtDecPageLogic &Logic() { return m_logic; }
    CFont *Font() const { return m_font; }
    // What OK applies of this page (the sheet's items included).
    TextDecorationValues DecorationValues() const;

    QLineEdit *RotationEdit() const { return m_rotation; }
    QCheckBox *EvenBox() const { return m_even; }
    QLineEdit *EvenCountEdit() const { return m_evenCount; }
    QRadioButton *LayoutButton(int i) const { return m_layouts[size_t(i)]; }
    QCheckBox *VerticalBox() const { return m_vertical; }
    QCheckBox *KinsokuBox() const { return m_kinsoku; }
    QCheckBox *ShrinkBox() const { return m_shrink; }
    QComboBox *FaceCombo() const { return m_face; }
    QComboBox *SizeCombo() const { return m_size; }

    void Seed(CDrawObj *object) override;
    void SeedUnchanged() override;
    void OnSetActive() override;
    bool ReadValues() override;
    bool OnKillActive() override;

private:
    void build();
    void connectControls();
    void refresh();
    void fillFaces();
    void chooseFace(int index);
    void chooseSize(int index);
    template <class Fn>
    void edit(Fn &&fn);

    TxtDecPageLogic m_logic;
    CFont *m_font = nullptr;
    bool m_updating = false;

    QComboBox *m_face = nullptr;
    QComboBox *m_size = nullptr;
    ColourSwatchButton *m_textColour = nullptr;
    std::array<QRadioButton *, 2> m_background{};
    ColourSwatchButton *m_backColour = nullptr;
    QCheckBox *m_even = nullptr;
    QLineEdit *m_evenCount = nullptr;
    std::array<QRadioButton *, 4> m_layouts{};
    QLineEdit *m_charSpace = nullptr;
    QLineEdit *m_lineSpace = nullptr;
    std::array<QPushButton *, 4> m_spaceSpins{};  // char up, down, line up, down
    std::array<QRadioButton *, 3> m_hAligns{};
    std::array<QRadioButton *, 3> m_vAligns{};
    QLineEdit *m_rotation = nullptr;
    QCheckBox *m_shrink = nullptr;
    QCheckBox *m_vertical = nullptr;
    QCheckBox *m_turned = nullptr;
    QCheckBox *m_address = nullptr;
    std::array<QRadioButton *, 2> m_diagonal{};
    QLabel *m_diagonalNote = nullptr;
    QCheckBox *m_html = nullptr;
    QCheckBox *m_kinsoku = nullptr;
    std::array<QRadioButton *, 3> m_converts{};
    QLineEdit *m_numberFormat = nullptr;
    QPushButton *m_numberReference = nullptr;
    QLineEdit *m_dateFormat = nullptr;
    QPushButton *m_dateReference = nullptr;
    std::array<QRadioButton *, 4> m_roundings{};
    QLineEdit *m_decimals = nullptr;
    std::array<QPushButton *, 2> m_decimalSpins{};
    QCheckBox *m_offsetAuto = nullptr;
    QLineEdit *m_offsetX = nullptr;
    QLineEdit *m_offsetY = nullptr;
    QCheckBox *m_update = nullptr;
    QWidget *m_textChangeBox = nullptr;
};

CPropPage *MakeTxtDecPage(CEditPropSheet &sheet);
