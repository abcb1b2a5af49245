#pragma once
// The free line's own pages: closed or open ("固有設定") and the point list
// ("点設定") with the small dialog that proposes a new point ("点の追加").
// Points are kept as the object keeps them: 0.1 mm, x to the right, y up
// (negative below the page's top).

#include "designer/props/linepages.h"
#include "designer/props/proppage.h"
#include "platform/wintypes.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

enum : int { kPageCodeFreeLineMain = 8, kPageCodePoints = 12 };

// "線閉塞" (0) or "線オープン" (1).
class PolyPageLogic {
public:
    int open = -1;

    void Activate(const ShapeSheetItems &sheet);
    // Writes the choice into the sheet: an open line offers no sharp joins
    // (and loses them); a closed one offers them again.
    void Leave(ShapeSheetItems &sheet) const;
};

class PolyDotPageLogic {
public:
    static constexpr int kMaxPoints = 10;
    static constexpr int kMinPoints = 2;

    std::vector<POINT> points;  // a working copy of the object's points
    int offsetX = 0;            // the design view's display offsets
    int offsetY = 0;
    int selected = -1;          // the selected row

    // Moves the points into the view's frame and selects the first row.
    void Activate();
    // Moves them back.
    void Leave();

    QStringList RowLabels() const;
    // The selected point as shown: X is x, Y is -y with its sign, so a point
    // above the page's top shows a negative Y and keeps its place when edited.
    int shownX() const;
    int shownY() const;
    void Select(int row);
    // Typed values (leading digits, 0 when none) for the selected point.
    void SetXText(const QString &text);
    void SetYText(const QString &text);
    void SpinX(int steps);
    void SpinY(int steps);

    // Each returns an empty text on success, else the message to show.
    QString CanDelete() const;
    QString Delete();
    QString CanInsert() const;
    QString CanAppend() const;
    // The point the add dialog starts from: the selected one, or (0, 0) to append.
    POINT InsertBase() const;
    void Insert(const POINT &point);
    void Append(const POINT &point);
};

// "点の追加": proposes a point 1 mm right of and 1 mm below the given one;
// X and Y are shown as positive numbers to the right and downwards.
class PolyNewDotLogic {
public:
    explicit PolyNewDotLogic(const POINT &base);

    QString xText;
    QString yText;

    // On success the point; else the message to show.
    bool Accept(POINT *point, QString *message) const;
};

// The number the leading digits of a typed text give (a leading "-" kept);
// 0 when there are none.
int LeadingInteger(const QString &text);

// ---------------------------------------------------------------- widgets

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QSpinBox;

// "固有設定" (dialog 314): closed or open.
class CPolyPropPage : public CPropPage {
public:
    explicit CPolyPropPage(CEditPropSheet &sheet);

    PolyPageLogic &Logic() { return m_logic; }
    QButtonGroup *Choice() const { return m_choice; }
    void ShowValues() override;
    bool ReadValues() override;
    bool OnKillActive() override;
    void OnSetActive() override;
    // The open flag request (3) from the sheet's shape code.
    void Apply() override;

private:
    PolyPageLogic m_logic;
    QButtonGroup *m_choice = nullptr;
};

// "点設定" (dialog 272).
class CPolyDotPropPage : public CPropPage {
public:
    explicit CPolyDotPropPage(CEditPropSheet &sheet);

    PolyDotPageLogic &Logic() { return m_logic; }
    void Seed(CDrawObj *object) override;
    void ShowValues() override;
    bool OnKillActive() override;
    void OnSetActive() override;
    // Hands the points to the free line (after the display requests).
    void Apply() override;

private:
    void fillList();
    void showPoint();
    void warn(const QString &message);
    void addPoint(bool insert);

    PolyDotPageLogic m_logic;
    bool m_inView = false;  // the points are in the view's frame
    QListWidget *m_list = nullptr;
    QSpinBox *m_x = nullptr;
    QSpinBox *m_y = nullptr;
};

// "点の追加" (dialog 273).
class CPolyNewDotDlg : public QDialog {
public:
    CPolyNewDotDlg(POINT *point, QWidget *parent);

    QLineEdit *XEdit() const { return m_x; }
    QLineEdit *YEdit() const { return m_y; }
    void accept() override;

private:
    POINT *m_point;
    QLineEdit *m_x = nullptr;
    QLineEdit *m_y = nullptr;
};

CPropPage *MakePolyPropPage(CEditPropSheet &sheet);
CPropPage *MakePolyDotPropPage(CEditPropSheet &sheet);
