#pragma once
// "小計 平均 最大" (181): the totals page of the table sheet, a thin widget
// over TableTotalsLogic on the sheet's table working copy. Controls carry
// their dialog ids as object names.

#include "designer/props/pages/table/tabletotalslogic.h"
#include "designer/props/proppage.h"

#include <QStyledItemDelegate>
#include <QTableWidget>

#include <array>

class ColourSwatchButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace tablepages {

class StepSpin;

// The one-row list of the columns' calculation kinds: column 0 reads "種類",
// columns 1..N show their kind character. Its colours come from the items
// (grey label, the selected cell white on black) through its delegate.
class CTableKeiCalmListCtrl : public QTableWidget {
public:
    explicit CTableKeiCalmListCtrl(QWidget *parent);
    static constexpr QRgb kLabelGrey = 0xC0C0C0;
    static constexpr int kRowHeight = 20;

private:
    class Delegate : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        void paint(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const override;
    };
};

class CTableKeiPropPage : public CPropPage {
public:
    explicit CTableKeiPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    TableTotalsLogic &Logic() { return m_logic; }
    CTableKeiCalmListCtrl *ColumnList() const { return m_columns; }
    // Scrolls the page so that a control of it is in view.
    void EnsureVisible(QWidget *control);
    // Logic -> controls, with the availability rules.
    void Refresh();

private:
    TableSheetCopy &copy();
    void flushMessages();
    void fillFontCombos();
    void showFont(bool caption);
    void chooseFace(bool caption, int index);
    void fillColumnList();
    void paintColumnList();
    void fillRatioList();
    void showRatioEntry();
    void columnClicked(int column);
    void openCategoryTotals();

    TableTotalsLogic m_logic;
    QScrollArea *m_scroll = nullptr;
    std::array<QRadioButton *, 8> m_tiers{};
    QPushButton *m_add = nullptr, *m_delete = nullptr, *m_titleRef = nullptr;
    QLineEdit *m_break = nullptr, *m_caption = nullptr, *m_lineWidth = nullptr;
    StepSpin *m_captionColumn = nullptr, *m_join = nullptr;
    StepSpin *m_segCount = nullptr, *m_segColumn = nullptr;
    std::array<QRadioButton *, 3> m_align{};
    std::array<QRadioButton *, 2> m_captionFontOn{}, m_rowFontOn{}, m_fillOn{};
    QComboBox *m_captionFace = nullptr, *m_captionSize = nullptr;
    QComboBox *m_rowFace = nullptr, *m_rowSize = nullptr;
    std::array<QCheckBox *, 4> m_captionDeco{}, m_rowDeco{};
    ColourSwatchButton *m_textColour = nullptr, *m_fillColour = nullptr;
    QCheckBox *m_pageBreak = nullptr;
    QCheckBox *m_hideDetail = nullptr, *m_skipSame = nullptr, *m_skipSingle = nullptr;
    QPushButton *m_category = nullptr;
    CTableKeiCalmListCtrl *m_columns = nullptr;
    std::array<QRadioButton *, 6> m_kinds{};
    QTableWidget *m_ratioList = nullptr;
    QPushButton *m_ratioAdd = nullptr, *m_ratioDelete = nullptr;
    StepSpin *m_ratioTotal = nullptr, *m_ratioColumn = nullptr;
    QComboBox *m_ratioType = nullptr, *m_ratioRule = nullptr;
    QString m_lineWidthShown;
    bool m_updating = false;
};

} // namespace tablepages
