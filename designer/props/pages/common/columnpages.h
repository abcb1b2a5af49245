#pragma once
// The shared column pages of the grid, table and cross-table sheets as thin
// widgets over columnpageslogic.h: "列データコントロール" (344),
// "3桁区切罫線" (149), "タイトル欄　罫線" (150) and "まとめ表示" (329).
// Controls carry object names the tests find them by.

#include "designer/props/pages/common/columnpageslogic.h"
#include "designer/props/proppage.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class CMacroSelectDlg;
class ColourSwatchButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace commonpages {

// The lists and facts of the sheet the pages edit.
CommonColumnData ResolveColumnData(CEditPropSheet &sheet);

// A text field with spin arrows; the page decides what the text becomes.
class TextSpin : public QAbstractSpinBox {
public:
    TextSpin(QWidget *parent, const QString &name);
    std::function<void(int steps)> stepped;
    void stepBy(int steps) override;
    QLineEdit *Edit() const { return lineEdit(); }
    QString Text() const;
    void SetText(const QString &text);

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class CComnCntrlPropPage : public CPropPage {
public:
    explicit CComnCntrlPropPage(CEditPropSheet &sheet);
    ~CComnCntrlPropPage() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    ControlPageLogic &Logic() { return m_logic; }
    CMacroSelectDlg *MacroPanel() const { return m_panel; }
    // Message 189: the panel's snippet into the chosen macro field.
    void PasteFromPanel(const QString &text);
    // "項目評価": the chosen macro through the design-time checker.
    bool EvaluateMacro();
    void Refresh();
    void FillList();

protected:
    // A macro field taking the focus brings the panel beside the sheet.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retargetPanel();
    void placePanel();

    ControlPageLogic m_logic;
    QTableWidget *m_list = nullptr;
    QPushButton *m_add = nullptr, *m_delete = nullptr, *m_titleRef = nullptr;
    QPushButton *m_copy = nullptr, *m_paste = nullptr;
    QSpinBox *m_column = nullptr;
    std::array<QRadioButton *, 10> m_types{};
    QGridLayout *m_typeGrid = nullptr;
    QLabel *m_linkNote = nullptr;
    QLineEdit *m_numberFormat = nullptr, *m_dateFormat = nullptr;
    QPushButton *m_numberRef = nullptr, *m_dateRef = nullptr;
    std::array<QRadioButton *, 4> m_rounding{};
    TextSpin *m_decimals = nullptr;
    QComboBox *m_barcode = nullptr;
    QSpinBox *m_dataLength = nullptr;
    QCheckBox *m_trim = nullptr;
    std::array<QRadioButton *, 2> m_shrink{};
    QPlainTextEdit *m_loadMacro = nullptr, *m_displayMacro = nullptr;
    QPushButton *m_evaluate = nullptr;
    CMacroSelectDlg *m_panel = nullptr;
    bool m_updating = false;
};

// The separator and title-line pages: a list with "設定追加" and
// "設定削除", number fields stored at once (a value out of range brings the
// one before back) and a colour button.
template <class Logic>
class CColumnListPage : public CPropPage {
public:
    void OnSetActive() override;
    bool OnKillActive() override;
    void Refresh();
    void FillList();

protected:
    CColumnListPage(CEditPropSheet &sheet, int dialogId, const QString &caption, int pageCode,
                    const QStringList &headers, const QString &colourCaption);
    // A labelled number field in the next row of the page's grid.
    QSpinBox *addField(const QString &label, const char *name, typename Logic::Field field);
    // What a derived page shows besides the fields.
    virtual void refreshMore(bool hasEntry) { (void)hasEntry; }

    Logic m_logic;
    QGridLayout *m_grid = nullptr;
    QTableWidget *m_list = nullptr;
    QPushButton *m_add = nullptr, *m_delete = nullptr;
    ColourSwatchButton *m_colour = nullptr;
    std::vector<std::pair<QSpinBox *, typename Logic::Field>> m_fields;
    bool m_updating = false;
};

class CComnKugiriPropPage : public CColumnListPage<SeparatorPageLogic> {
public:
    explicit CComnKugiriPropPage(CEditPropSheet &sheet);
    SeparatorPageLogic &Logic() { return m_logic; }
};

class CComnTytlKeisenPropPage : public CColumnListPage<TitleLinePageLogic> {
public:
    explicit CComnTytlKeisenPropPage(CEditPropSheet &sheet);
    TitleLinePageLogic &Logic() { return m_logic; }

protected:
    void refreshMore(bool hasEntry) override;

private:
    QLineEdit *m_text = nullptr;
};

class CComnMargPropPage : public CPropPage {
public:
    explicit CComnMargPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    // The merged-display requests (44-50), first range 0-based, once the
    // page was shown.
    void Apply() override;
    MergePageLogic &Logic() { return m_logic; }
    void Refresh();

private:
    void readTexts();

    MergePageLogic m_logic;
    std::array<QRadioButton *, 3> m_kinds{};
    std::array<QRadioButton *, 3> m_lines{};
    TextSpin *m_start = nullptr, *m_end = nullptr, *m_interval = nullptr, *m_width = nullptr;
    TextSpin *m_start2 = nullptr, *m_end2 = nullptr;
    QLabel *m_secondLabel = nullptr, *m_secondEndLabel = nullptr, *m_secondNote = nullptr;
    bool m_updating = false;
    bool m_activated = false;
};

} // namespace commonpages
