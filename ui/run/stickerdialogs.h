#pragma once
// The sticker sheet dialog ("ｼｰﾙﾀｲﾌﾟ設定") and the display-area dialog
// ("シール表示領域設定"). Their logic is StickerTypeLogic's and
// DisplayAreaLogic's; these windows bind the fields. The caller writes what
// GetSettings hands back after OK.

#include "ui/run/stickerlogic.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace rundialogs {

class CSeelTypePropDlg : public QDialog
{
public:
    explicit CSeelTypePropDlg(QWidget *parent = nullptr);

    StickerTypeLogic &logic() { return m_logic; }
    // Loads the logic's values into the fields (after LoadSettings).
    void LoadSettings(const LayoutSettings &layout, int xshift, int yshift);
    StickerSheet GetSettings() const { return m_logic.GetSettings(m_xshift, m_yshift); }

    QLineEdit *edit(int field) const;
    QToolButton *spinButton(int field, bool up) const;
    QRadioButton *directionRadio(int d) const;

    void accept() override;

private:
    bool ReadFields();
    void ShowFields();
    void Spin(bool columns, int step);

    StickerTypeLogic m_logic;
    int m_xshift = 0;
    int m_yshift = 0;
    bool m_showing = false;
    QLineEdit *m_cols, *m_rows, *m_width, *m_height, *m_hstart, *m_vstart;
    QToolButton *m_colUp, *m_colDown, *m_rowUp, *m_rowDown;
    QButtonGroup *m_direction;
};

class CPrintSizeDlg : public QDialog
{
public:
    CPrintSizeDlg(const PaperSettings &paper, const LayoutSettings &layout,
                  QWidget *parent = nullptr);

    DisplayAreaLogic &logic() { return m_logic; }
    DisplayArea GetSettings() const { return m_logic.GetSettings(); }

    QLineEdit *edit(int field) const;
    QRadioButton *shapeRadio(int shape) const;
    QWidget *defaultsButton() const { return m_defaults; }
    QWidget *clearButton() const { return m_clear; }

    void accept() override;

private:
    void ReadTexts();
    void ShowTexts();

    DisplayAreaLogic m_logic;
    bool m_showing = false;
    QLineEdit *m_hstart, *m_vstart, *m_width, *m_height, *m_corner;
    QButtonGroup *m_shape;
    QWidget *m_defaults, *m_clear;
};

} // namespace rundialogs
