#pragma once
// The widget the column pages share: the column count, insert / append /
// delete, the list of columns (one row each), and for the selected column
// its length, right-line width, alignment and the "なし" / "あり" attribute
// groups (font with its face and size combos, vertical position, display
// type, text colour and fill colour with their swatches). A page names its
// controls' dialog ids and captions in a ColumnPageSpec, gives its logic
// (ColumnPageLogic) and adds its own controls beside the shared ones. The
// table's title, detail and summary pages derive from it; the grid's title
// and column pages can.

#include "designer/props/pages/table/columnpagelogic.h"
#include "designer/props/proppage.h"

#include <QRadioButton>

#include <array>
#include <functional>
#include <vector>

class CShowCtrl;
class QCheckBox;
class QComboBox;
class QFont;
class QSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace tablepages {

class StepSpin;

// Dialog ids (object names) and captions of the shared controls; a null id
// leaves the control out.
struct ColumnPageSpec {
    const char *count = nullptr;
    const char16_t *countLabel = u"列の総数";
    const char *insert = nullptr, *append = nullptr, *remove = nullptr;
    const char *list = nullptr;
    std::vector<const char16_t *> headers;
    const char *length = nullptr;
    const char16_t *lengthLabel = u"表示長さ　(半角文字数)";
    const char *allLengths = nullptr;
    const char16_t *allLengthsCaption = u"文字数全設定";
    const char *lineWidth = nullptr;
    const char16_t *lineWidthLabel = u"縦線の太さ　(右側)";
    std::array<const char *, 3> align{};
    std::array<const char *, 2> font{};
    const char *face = "4801", *size = "4802";
    std::array<const char *, 2> vposOnOff{};
    std::array<const char *, 3> vpos{};
    std::array<const char *, 2> typeOnOff{};
    std::array<const char *, 4> types{};
    std::array<const char16_t *, 4> typeTexts{u"1行分", u"改行のある複数行", u"ワードラップあり",
                                              u"自動折返し"};
    std::array<const char *, 2> textOnOff{};
    const char *textButton = nullptr, *textSwatch = "1027";
    std::array<const char *, 2> fillOnOff{};
    const char *fillButton = nullptr, *fillSwatch = nullptr;
};

// The controls of the table's title and detail column pages; other column
// pages start from them and change what differs.
ColumnPageSpec TitleColumnSpec();
ColumnPageSpec DetailColumnSpec();

class ColumnListPage : public CPropPage {
public:
    ColumnListPage(CEditPropSheet &sheet, int dialogId, const QString &caption, int pageCode,
                   const ColumnPageSpec &spec, ColumnPageLogic &logic);

    // Activation: the list again from the working copy, the font combos,
    // and every per-column control off until a row is chosen.
    void OnSetActive() override;

    QTableWidget *List() const { return m_list; }
    // Chooses a row as a click does (-1 none).
    void SelectRow(int row);
    // The swatches' colours (tests look at them).
    QColor TextSwatch() const;
    QColor FillSwatch() const;

protected:
    // The column where a page adds its own controls, beside the shared ones.
    QVBoxLayout *OwnArea() const { return m_own; }
    // A box above the shared per-column controls (the column's text).
    QVBoxLayout *TopArea() const { return m_top; }

    // The list rebuilt from the logic, the selection kept.
    void RefreshList();
    // The selected column into the controls (or all off without one).
    void LoadSelected();
    // After an insert, append or delete: the list again and the logic's
    // selected row chosen, focused and scrolled to.
    void ShowSelection();
    // A page's message (collected by tests).
    void Message(const QString &text);

    // Page hooks.
    virtual void loadOwn(bool columnChosen) { (void)columnChosen; }
    virtual bool insertEnabled(bool columnChosen) const { return columnChosen; }
    virtual bool appendEnabled() const { return true; }
    virtual bool removeEnabled(bool columnChosen) const;
    virtual void lengthStored() {}

    bool m_updating = false;
    QLineEdit *m_count = nullptr;
    QPushButton *m_insert = nullptr, *m_append = nullptr, *m_remove = nullptr;
    StepSpin *m_length = nullptr;
    StepSpin *m_lineWidth = nullptr;

private:
    template <size_t N>
    std::array<QRadioButton *, N> radios(QWidget *parent, QGridLayout *grid, int row, int column,
                                         const std::array<const char *, N> &ids,
                                         const std::array<const char16_t *, N> &texts);
    QGroupBox *onOffGroup(const QString &title, const std::array<const char *, 2> &ids,
                          std::array<QRadioButton *, 2> &pair, QGridLayout *&grid);
    void fillFonts();
    // Insert (0), append (1) or delete (2) through the logic.
    void changeColumns(int operation);
    void rowChanged();
    void storeLength();
    void pickColour(bool fill);
    void updateSwatches();
    CShowCtrl *engine() const;

    ColumnPageSpec m_spec;
    ColumnPageLogic &m_logic;
    QTableWidget *m_list = nullptr;
    QVBoxLayout *m_own = nullptr;
    QVBoxLayout *m_top = nullptr;
    QPushButton *m_allLengths = nullptr;
    std::array<QRadioButton *, 3> m_align{};
    std::array<QRadioButton *, 2> m_fontOnOff{};
    QComboBox *m_face = nullptr, *m_size = nullptr;
    std::array<QRadioButton *, 2> m_vposOnOff{};
    std::array<QRadioButton *, 3> m_vpos{};
    std::array<QRadioButton *, 2> m_typeOnOff{};
    std::array<QRadioButton *, 4> m_types{};
    std::array<QRadioButton *, 2> m_textOnOff{};
    std::array<QRadioButton *, 2> m_fillOnOff{};
    QPushButton *m_textButton = nullptr, *m_fillButton = nullptr;
    QLabel *m_textSwatch = nullptr, *m_fillSwatch = nullptr;
};

// The detail pages' own per-column controls beside the shared ones:
// "縦書き", "９０度回転（＠文字対策)", "HTMLTAG編集表示有り", the line-break
// rules and the text offset with "自動", built into a page's own area over
// a DetailColumnBase. `changed` shows the page again after a switch.
struct DetailExtrasCaptions {
    const char16_t *writing = u"文字表示";
    const char16_t *lineBreak = u"禁則処理有り";
    const char16_t *offset = u"文字位置オフセット";
    const char16_t *x = u"X";
    const char16_t *y = u"Y";
    const char16_t *unit = nullptr;
};

class DetailExtrasControls {
public:
    DetailExtrasControls(QWidget *page, QVBoxLayout *area, DetailColumnBase &logic,
                         const QFont &editFont, const DetailExtrasCaptions &captions,
                         std::function<void()> changed);
    // The selected column's switches (all off and disabled without one).
    void Load(bool columnChosen);

    QCheckBox *vertical = nullptr, *rotated = nullptr, *richText = nullptr, *lineBreak = nullptr;
    QCheckBox *automatic = nullptr;
    QSpinBox *offsetX = nullptr, *offsetY = nullptr;

private:
    void showOffset(const DetailColumnBase::Offset &offset, bool enabled);

    DetailColumnBase &m_logic;
    std::function<void()> m_changed;
    bool m_updating = false;
};

} // namespace tablepages
