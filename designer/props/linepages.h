#pragma once
// The line page ("線") and the colour page ("色") of the sheets of the line
// family and the free line: what each shows, what its controls do and what it
// hands back. The pages change no object; the launcher reads them after OK.

#include "designer/props/proppage.h"
#include "designer/props/sheetdata.h"
#include "platform/wintypes.h"

#include <QString>

#include <algorithm>
#include <QStringList>

// What the pages of a line or free-line sheet share through their sheet: the
// free-line page changes the shape code and the join items, the line and
// colour pages read them again each time they become active.
struct ShapeSheetItems {
    int objectKind = 0;    // 3 line, 4 rectangle, 5 rounded rectangle, 6 ellipse, 7 free line
    int shapeCode = 0;     // kinds 3-6: the shape (0 straight line); kind 7: 1 when open
    int sharpJoin = 0;     // 1 mitred joins
    int joinsAllowed = 0;  // 1 when the sharp-join box is offered
};

enum : int { kPageCodeLine = 9, kPageCodeColor = 10 };

// Line kind, width, sharp joins and arrow heads.
class LineSenPageLogic {
public:
    // A typed width keeps within 0 to 127, as the table's line widths do; a
    // stored width past it (255 for a line record without its width) is kept.
    static constexpr int kMaxLineWidth = 127;

    int lineKind = -1;  // 0 solid, 1 dotted, 2 dashed; -1 none chosen
    int lineWidth = 0;  // 0.1 mm; a form may leave it unset (-1), kept until edited
    int sharpJoin = 0;
    int arrow = -1;     // 0 none, 1 start, 2 end, 3 both; -1 none chosen

    // Takes the join value from the sheet when the box is offered, else 0.
    void Activate(const ShapeSheetItems &sheet);
    bool showSharpJoin() const { return m_showSharpJoin; }
    bool showArrows() const { return m_showArrows; }

    // The width the edit shows: an unset width reads as 0.
    // What the width box can show: a width past its range (a form's 255,
    // the width of a line record that leaves it out) shows as the range's end
    // and stays as the object keeps it until the user edits it.
    int shownWidth() const { return std::clamp(lineWidth, 0, kMaxLineWidth); }
    // One spin step (up widens by 0.1 mm), kept within 0 to kMaxLineWidth.
    void SpinWidth(int steps);
    // The width typed in the edit: true and stored when it is a whole number
    // within 0 to kMaxLineWidth, else false with the message to show.
    bool SetWidthText(const QString &text, QString *message);
    // Copies the join value into the sheet.
    void Leave(ShapeSheetItems &sheet) const;

private:
    bool m_showSharpJoin = false;
    bool m_showArrows = false;
};

// Fill, fill colour, pattern, the second colour of a gradient and the line colour.
class LineColorPageLogic {
public:
    static constexpr int kFirstGradient = 10;  // patterns 10-15 take a second colour
    static constexpr int kPatternCount = 16;

    int objectKind = 0;
    int fillChoice = -1;              // 0 none, 1 fill; -1 none chosen
    COLORREF fill = kColorNotSet;
    COLORREF second = kColorNotSet;   // the gradient's second colour ("前景色")
    COLORREF line = kColorNotSet;
    int pattern = 0;

    // Decides from the sheet whether the shape can be filled; a shape that
    // cannot loses its fill colour.
    void Activate(const ShapeSheetItems &sheet);
    void ChooseNoFill();
    void ChooseFill();
    void ChoosePattern(int code);

    bool canFill() const { return m_canFill; }
    bool fillRadiosEnabled() const { return m_canFill; }
    bool fillButtonEnabled() const { return m_canFill && fill != kColorNotSet; }
    bool patternEnabled() const { return fillButtonEnabled(); }
    bool showFillSwatch() const { return fill != kColorNotSet; }
    // The "前景色" button and its swatch: a gradient pattern of a filled shape.
    bool showSecondColor() const { return pattern >= kFirstGradient && fill != kColorNotSet; }

private:
    bool m_canFill = false;
};

// ---------------------------------------------------------------- widgets

class CDrawObj;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

// The 16 fill patterns of the colour pages, index = stored code.
const QStringList &FillPatternNames();


// Between the sheet's shared values and the shape items the pages share.
ShapeSheetItems ShapeItemsOf(const EditSheetValues &values);
void StoreShapeItems(const ShapeSheetItems &items, EditSheetValues &values);

// "線" (dialog 321).
class CLineSenPropPage : public CPropPage {
public:
    explicit CLineSenPropPage(CEditPropSheet &sheet);

    LineSenPageLogic &Logic() { return m_logic; }
    void Seed(CDrawObj *object) override;
    void SeedUnchanged() override;
    void ShowValues() override;
    bool ReadValues() override;
    bool OnKillActive() override;
    void OnSetActive() override;
    void Apply() override;

private:
    LineSenPageLogic m_logic;
    QButtonGroup *m_kind = nullptr;
    QSpinBox *m_width = nullptr;
    QCheckBox *m_sharp = nullptr;
    QWidget *m_arrowBox = nullptr;
    QButtonGroup *m_arrow = nullptr;
};

// "色" (dialog 322).
class CLineColorPropPage : public CPropPage {
public:
    explicit CLineColorPropPage(CEditPropSheet &sheet);

    LineColorPageLogic &Logic() { return m_logic; }
    void Seed(CDrawObj *object) override;
    void ShowValues() override;
    bool ReadValues() override;
    void OnSetActive() override;
    void Apply() override;

    QPushButton *FillButton() const { return m_fillButton; }
    QComboBox *PatternCombo() const { return m_pattern; }
    QButtonGroup *FillChoice() const { return m_fill; }

private:
    void pick(COLORREF &colour);
    void refresh();

    LineColorPageLogic m_logic;
    QButtonGroup *m_fill = nullptr;
    QPushButton *m_fillButton = nullptr;
    QLabel *m_fillSwatch = nullptr;
    QPushButton *m_secondButton = nullptr;
    QLabel *m_secondSwatch = nullptr;
    QPushButton *m_lineButton = nullptr;
    QLabel *m_lineSwatch = nullptr;
    QComboBox *m_pattern = nullptr;
};

CPropPage *MakeLineSenPropPage(CEditPropSheet &sheet);
CPropPage *MakeLineColorPropPage(CEditPropSheet &sheet);
