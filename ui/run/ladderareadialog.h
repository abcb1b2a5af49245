#pragma once
// The ladder area dialog ("ラダー領域設定"). Its logic is LadderAreaLogic's;
// this window binds the nine fields, the fill radios, the colour button and
// the 50 x 20 swatch of the fill colour. The caller writes what GetSettings
// hands back after OK.

#include "ui/run/ladderarealogic.h"

#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rundialogs {

class CLadderTypePropDlg : public QDialog
{
public:
    static constexpr int kSwatchX = 250;
    static constexpr int kSwatchY = 333;

    explicit CLadderTypePropDlg(bool marginsShown, QWidget *parent = nullptr);

    LadderAreaLogic &logic() { return m_logic; }
    void LoadSettings(const LayoutSettings &layout, int xshift, int yshift);
    void SetLimits(int paperXLimit, int footerLimit) { m_logic.SetLimits(paperXLimit, footerLimit); }
    LadderArea GetSettings() const { return m_logic.GetSettings(m_xshift, m_yshift); }

    // The colour chooser (the designer's shared custom colours live with
    // whoever sets it); empty: the standard colour dialog.
    std::function<bool(QWidget *parent, COLORREF &colour)> chooseColour;

    QLineEdit *edit(int field) const;
    QRadioButton *fillRadio(int on) const;
    QRadioButton *startRadio(int radio) const;
    QPushButton *colourButton() const { return m_colourButton; }
    QWidget *swatch() const { return m_swatch; }

    void accept() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool ReadFields();
    void ShowFields();

    LadderAreaLogic m_logic;
    int m_xshift = 0;
    int m_yshift = 0;
    std::array<QLineEdit *, 9> m_edits{};
    QButtonGroup *m_fill;
    QButtonGroup *m_start;
    QPushButton *m_colourButton;
    QWidget *m_swatch;
};

} // namespace rundialogs
