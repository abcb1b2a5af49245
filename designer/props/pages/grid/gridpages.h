#pragma once
// The grid sheet's general ("固有項目", 143), position ("表示位置", 304),
// ruled-line ("罫線", 195), character ("文字設定", 163) and colour
// ("色設定", 284) pages: thin widgets over the logic of gridpagelogic.h, on
// the sheet's grid values. Controls carry their dialog ids as object names.

#include "designer/props/pages/grid/gridpagelogic.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/proppage.h"

#include <QRadioButton>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class CGridObj;
class CShowCtrl;
class ColourSwatchButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace gridpages {

using tablepages::StepSpin;

// The dialogs the general page runs, replaceable by tests. The added-CSV
// choice comes with its own dialog: until it is installed "ｲﾝﾎﾟｰﾄ" stays
// disabled.
struct AddedCsvChoice {
    int number = 0;
    QString name;
};
struct GridMainPageHooks {
    // (page, free numbers, current number, current name) -> the choice, none on Cancel.
    std::function<std::optional<AddedCsvChoice>(QWidget *, const std::vector<int> &, int,
                                                const QString &)>
        chooseAddedCsv;
    // The data file to copy ("データ元CSVファイル選択"), the dialog opening in
    // the given folder (the form's); empty on Cancel.
    std::function<QString(QWidget *, const QString &)> pickSource;
    // Opens a file with the desktop's handler.
    std::function<bool(const QString &)> openFile;
    // The tool for "CSV" without a key (CCsvEditSelect): 0 the CSV editor,
    // 1 the spreadsheet, 2 the text editor; none on Cancel.
    std::function<std::optional<int>(QWidget *)> chooseTool;
    // The CSV editor on the file (the engine's EditDataInCsvEditor otherwise).
    std::function<void(const QString &)> editInCsvEditor;
};
void SetGridMainPageHooks(GridMainPageHooks hooks);
// Only the added-CSV choice (the choice dialog installs it).
void SetAddedCsvChooser(decltype(GridMainPageHooks::chooseAddedCsv) chooser);

// The added-CSV import the grid's and the chart's pages share, after the
// page's own checks: the choice of number and name among `free`, the data
// file, the copy into TestData (its messages shown on `page`). The chosen
// number and the name kept after a copy; none when nothing was copied (the
// page's number and name stay).
bool AddedCsvImportAvailable();
std::optional<AddedCsvChoice> RunAddedCsvImport(QWidget *page, const QString &formPath,
                                                const std::vector<int> &free, int number,
                                                const QString &name);
// "CSV": the added CSV in the CSV editor (Ctrl), with the desktop's handler
// (Shift, Alt), or as the user chooses (no key).
void OpenAddedCsv(QWidget *page, CShowCtrl *engine, const QString &formPath, const QString &name,
                  int number, Qt::KeyboardModifiers modifiers);

class CGridPropPage : public CPropPage {
public:
    explicit CGridPropPage(CEditPropSheet &sheet);
    void Seed(CDrawObj *object) override;
    void SeedUnchanged() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void Apply() override;
    GridMainPageLogic &Logic() { return m_logic; }

    // "ｲﾝﾎﾟｰﾄ", "CSV" (with the keyboard's modifiers) and "解除".
    void Import();
    void OpenCsv(Qt::KeyboardModifiers modifiers);
    void ReleaseCsv();

private:
    void showFields();
    void readFields();
    bool csvFileKnown() const;

    GridMainPageLogic m_logic;
    CGridObj *m_grid = nullptr;
    QLineEdit *m_tag = nullptr, *m_columns = nullptr, *m_rows = nullptr;
    QToolButton *m_rowsUp = nullptr, *m_rowsDown = nullptr;
    std::array<QRadioButton *, 2> m_type{};
    std::array<QCheckBox *, GridMainPageLogic::kSwitches> m_switches{};
    QGroupBox *m_csvGroup = nullptr;
    QPushButton *m_import = nullptr, *m_csv = nullptr, *m_release = nullptr;
    QLabel *m_csvNoLabel = nullptr, *m_startLabel = nullptr;
    QLineEdit *m_csvNo = nullptr, *m_csvFile = nullptr, *m_start = nullptr;
    QToolButton *m_startUp = nullptr, *m_startDown = nullptr;
    QCheckBox *m_skip = nullptr, *m_titleRow = nullptr, *m_swap = nullptr;
    QGroupBox *m_subtotalGroup = nullptr;
    QCheckBox *m_fromSubtotal = nullptr, *m_titlesFromTable = nullptr;
    QLabel *m_levelLabel = nullptr;
    QComboBox *m_level = nullptr;
    bool m_updating = false;
};

class CGridPosPropPage : public CPropPage {
public:
    explicit CGridPosPropPage(CEditPropSheet &sheet);
    void Seed(CDrawObj *object) override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void Apply() override;
    GridPosPageLogic &Logic() { return m_logic; }

private:
    void showFields();
    void readFields();

    GridPosPageLogic m_logic;
    CGridObj *m_grid = nullptr;
    StepSpin *m_x = nullptr, *m_y = nullptr;
    std::array<QRadioButton *, 3> m_side{};
    std::array<QRadioButton *, 4> m_anchor{};
    std::array<QRadioButton *, 5> m_page{};
    std::array<QRadioButton *, 2> m_split{};
    QGroupBox *m_splitGroup = nullptr;
    bool m_updating = false;
};

class CGridSenPropPage : public CPropPage {
public:
    explicit CGridSenPropPage(CEditPropSheet &sheet);
    void Seed(CDrawObj *object) override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void Apply() override;
    GridLinePageLogic &Logic() { return m_logic; }

private:
    void showFields();
    void readFields();

    GridLinePageLogic m_logic;
    CGridObj *m_grid = nullptr;
    StepSpin *m_frame = nullptr, *m_defVert = nullptr, *m_titleHeight = nullptr;
    StepSpin *m_titleWidth = nullptr, *m_gap = nullptr, *m_rowWidth = nullptr;
    std::array<QRadioButton *, 2> m_titleKind{};
    std::array<QRadioButton *, 4> m_rowKind{};
    bool m_updating = false;
};

class CGridStrPropPage : public CPropPage {
public:
    explicit CGridStrPropPage(CEditPropSheet &sheet);
    void Seed(CDrawObj *object) override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void Apply() override;
    GridStrPageLogic &Logic() { return m_logic; }

private:
    void fillFonts();
    void chooseFace(int area, int index);
    void chooseSize(int area);
    void showFields();
    void readFields();

    GridStrPageLogic m_logic;
    CGridObj *m_grid = nullptr;
    std::array<QComboBox *, 2> m_face{};
    std::array<QComboBox *, 2> m_size{};
    std::array<std::array<QRadioButton *, 4>, 2> m_drawType{};
    std::array<std::array<QRadioButton *, 3>, 2> m_vpos{};
    QSpinBox *m_addSpace = nullptr;
    bool m_updating = false;
};

class CGridColorPropPage : public CPropPage {
public:
    explicit CGridColorPropPage(CEditPropSheet &sheet);
    void Seed(CDrawObj *object) override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void Apply() override;
    GridColorPageLogic &Logic() { return m_logic; }
    void UpdateSwatches();

private:
    void showFields();

    GridColorPageLogic m_logic;
    CGridObj *m_grid = nullptr;
    std::array<ColourSwatchButton *, GridColorPageLogic::kColours> m_buttons{};
    std::array<std::array<QRadioButton *, 2>, GridColorPageLogic::kFills> m_fill{};
    std::array<QComboBox *, GridColorPageLogic::kFills> m_patterns{};
    std::array<QRadioButton *, 2> m_bandStart{};
    bool m_updating = false;
};

CPropPage *MakeGridPage(CEditPropSheet &sheet);
CPropPage *MakeGridPosPage(CEditPropSheet &sheet);
CPropPage *MakeGridSenPage(CEditPropSheet &sheet);
CPropPage *MakeGridStrPage(CEditPropSheet &sheet);
CPropPage *MakeGridColorPage(CEditPropSheet &sheet);

} // namespace gridpages
