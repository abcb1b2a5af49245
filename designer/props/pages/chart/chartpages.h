#pragma once
// The chart sheet's pages: "ﾃﾞｰﾀ設定方法" (370), "面設定" (205), "系列設定"
// (207), "項目設定" (208), "座標" (231), "管理線、中心線" (232) and "3D回転"
// (305), thin widgets over chartpagelogic.h. Controls carry their dialog
// ids as object names. Each page loads from the chart when seeded and
// writes the sheet's working copy of the chart's definition in Store.

#include "designer/props/chartlaunchers.h"
#include "designer/props/pages/chart/chartpagelogic.h"
#include "designer/props/proppage.h"

#include <QSpinBox>

#include <array>
#include <functional>

class CGraphObj;
class ColourSwatchButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace chartpages {

// A number field whose arrows the page steps (bounds, floors).
class ChartSpin : public QSpinBox {
public:
    ChartSpin(QWidget *parent, const QString &name, int minimum, int maximum);
    std::function<int(int value, int steps)> step;
    void stepBy(int steps) override;
};

// What every chart page shares: the edited chart and the sheet's chart values.
class ChartPage : public CPropPage {
public:
    ChartPage(CEditPropSheet &sheet, int dialogId, const QString &caption, int pageCode)
        : CPropPage(sheet, dialogId, caption, pageCode)
    {
    }
    CGraphObj *Chart() const;
    ChartShared &Shared() const { return Values().chart; }
    void Seed(CDrawObj *object) override;
    // After OK: the page's values into the working copy.
    virtual void Store(GRAPH_DATASET &record) const = 0;

protected:
    virtual void load(const GRAPH_DATASET &chart) = 0;
    // Messages of the page's logic.
    Teller teller();
    bool m_updating = false;
};

class CGraphPropPage : public ChartPage {
public:
    explicit CGraphPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    void Store(GRAPH_DATASET &record) const override { m_logic.Store(record); }
    GraphSourceLogic &Logic() { return m_logic; }
    // Reads the form's grids, table, distributor and added CSV files.
    static SourceContext ContextOf(const CShowCtrl &engine);
    // "ｲﾝﾎﾟｰﾄ" and "CSV" (with the keyboard's modifiers), as on the grid's page.
    void Import();
    void OpenCsv(Qt::KeyboardModifiers modifiers);

protected:
    void load(const GRAPH_DATASET &chart) override;

private:
    void readFields();
    void showFields();
    template <class F>
    void act(F &&change)
    {
        if (m_updating)
            return;
        readFields();
        change();
        showFields();
    }

    GraphSourceLogic m_logic;
    std::array<QRadioButton *, 4> m_source{};
    std::array<QRadioButton *, 2> m_layout{};
    std::array<QRadioButton *, 2> m_totalKind{};
    QComboBox *m_grid = nullptr, *m_level = nullptr;
    QLineEdit *m_tag = nullptr, *m_seriesColumn = nullptr, *m_totalColumns = nullptr;
    QLineEdit *m_csvNumber = nullptr, *m_csvName = nullptr;
    ChartSpin *m_count = nullptr;
    QLabel *m_kindName = nullptr, *m_countLabel = nullptr, *m_countNote = nullptr;
    QLabel *m_gridLabel = nullptr, *m_directNote = nullptr, *m_seriesColumnLabel = nullptr;
    QLabel *m_totalLabel = nullptr, *m_perTotalNote = nullptr, *m_noSubtotal = nullptr;
    QLabel *m_levelLabel = nullptr, *m_csvNumberLabel = nullptr, *m_severalNote = nullptr;
    QCheckBox *m_skipFirst = nullptr, *m_xNames = nullptr, *m_several = nullptr;
    QCheckBox *m_yNames = nullptr, *m_gridTitles = nullptr, *m_namesFromTable = nullptr;
    QCheckBox *m_subCsv = nullptr, *m_csvSkip = nullptr, *m_csvItems = nullptr;
    QCheckBox *m_csvSeries = nullptr;
    QToolButton *m_totalUp = nullptr, *m_totalDown = nullptr;
    QPushButton *m_import = nullptr, *m_openCsv = nullptr, *m_chooseKind = nullptr;
    QGroupBox *m_severalGroup = nullptr, *m_countGroup = nullptr, *m_csvGroup = nullptr;
    QGroupBox *m_tableGroup = nullptr, *m_gridGroup = nullptr;
};

class CGraphPastPropPage : public ChartPage {
public:
    explicit CGraphPastPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    void Store(GRAPH_DATASET &record) const override { m_logic.Store(record.Setting); }
    GraphPastLogic &Logic() { return m_logic; }

protected:
    void load(const GRAPH_DATASET &chart) override { m_logic.Load(chart.Setting); }

private:
    void readFields();
    void showFields();

    GraphPastLogic m_logic;
    QCheckBox *m_legend = nullptr;
    QComboBox *m_legendItem = nullptr, *m_fillCode = nullptr;
    QLabel *m_legendLabel = nullptr, *m_yLabel = nullptr, *m_xLabel = nullptr;
    std::array<QRadioButton *, 2> m_fill{};
    ColourSwatchButton *m_fillColour = nullptr;
    std::array<ChartSpin *, 3> m_width{};
    std::array<QComboBox *, 3> m_kind{};
    std::array<ColourSwatchButton *, 3> m_lineColour{};
    std::array<QComboBox *, 3> m_face{}, m_size{};
    std::array<ColourSwatchButton *, 3> m_textColour{};
    std::array<std::array<QCheckBox *, 4>, 3> m_style{};
    std::array<QRadioButton *, 3> m_spacing{};
    QLineEdit *m_barWidth = nullptr;
    std::array<QRadioButton *, 2> m_barColours{};
    QGroupBox *m_spacingGroup = nullptr, *m_coloursGroup = nullptr;
};

class CGraphSubsidiPropPage : public ChartPage {
public:
    explicit CGraphSubsidiPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    void Store(GRAPH_DATASET &record) const override { record.Series = m_logic.series; }
    GraphSeriesLogic &Logic() { return m_logic; }
    QListWidget *List() const { return m_list; }

protected:
    void load(const GRAPH_DATASET &chart) override { m_logic.series = chart.Series; }

private:
    void fillList();
    void showSeries();
    void edit(const std::function<void(SUBSIDI &)> &change);

    GraphSeriesLogic m_logic;
    QListWidget *m_list = nullptr;
    QPushButton *m_insert = nullptr, *m_append = nullptr, *m_remove = nullptr;
    QComboBox *m_marker = nullptr, *m_valueDisp = nullptr, *m_lineKind = nullptr;
    QComboBox *m_fillCode = nullptr, *m_style = nullptr;
    ChartSpin *m_width = nullptr;
    ColourSwatchButton *m_lineColour = nullptr, *m_fillColour = nullptr;
    std::array<QRadioButton *, 2> m_fill{}, m_scale{};
    QCheckBox *m_join = nullptr, *m_outMark = nullptr;
    QGroupBox *m_styleGroup = nullptr, *m_scaleGroup = nullptr, *m_outGroup = nullptr;
    QLabel *m_role = nullptr;
};

class CGraphItemPropPage : public ChartPage {
public:
    explicit CGraphItemPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    void Store(GRAPH_DATASET &record) const override { record.Items = m_logic.items; }
    GraphItemLogic &Logic() { return m_logic; }
    QListWidget *List() const { return m_list; }

protected:
    void load(const GRAPH_DATASET &chart) override { m_logic.items = chart.Items; }

private:
    void fillList();
    void showItem();

    GraphItemLogic m_logic;
    QListWidget *m_list = nullptr;
    QPushButton *m_insert = nullptr, *m_append = nullptr, *m_remove = nullptr;
    std::array<QRadioButton *, 2> m_fill{};
    QComboBox *m_fillCode = nullptr;
    ColourSwatchButton *m_fillColour = nullptr;
};

class CRangePropPage : public ChartPage {
public:
    explicit CRangePropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    void Store(GRAPH_DATASET &record) const override { m_logic.Store(record.Setting); }
    RangeLogic &Logic() { return m_logic; }

protected:
    void load(const GRAPH_DATASET &chart) override { m_logic.Load(chart.Setting); }

private:
    void readFields();
    void showFields();

    RangeLogic m_logic;
    QCheckBox *m_yLabels = nullptr, *m_y2Labels = nullptr, *m_xLabels = nullptr;
    std::array<QCheckBox *, 3> m_auto{};      // x, y, y2
    std::array<QLineEdit *, 9> m_range{};
    QCheckBox *m_yKeep = nullptr, *m_y2Keep = nullptr;
    QCheckBox *m_yComma = nullptr, *m_xComma = nullptr, *m_yGrid = nullptr, *m_xGrid = nullptr;
    std::array<QRadioButton *, 2> m_gridAxis{};
    std::array<QRadioButton *, 3> m_ySub{}, m_xSub{}, m_frame{}, m_numDir{}, m_strDir{};
    std::array<QRadioButton *, 2> m_dataType{}, m_cross{};
    QLineEdit *m_crossValue = nullptr;
    QLabel *m_dataTypeLabel = nullptr, *m_hbarNote = nullptr, *m_crossLabel = nullptr;
    QGroupBox *m_crossGroup = nullptr;
};

class CGraphOresenKanriPropPage : public ChartPage {
public:
    explicit CGraphOresenKanriPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    bool OnKillActive() override;
    void Store(GRAPH_DATASET &record) const override { m_logic.Store(record.Setting); }
    ControlLineLogic &Logic() { return m_logic; }

protected:
    void load(const GRAPH_DATASET &chart) override { m_logic.Load(chart.Setting); }

private:
    void readFields();
    void showFields();

    ControlLineLogic m_logic;
    QCheckBox *m_upper = nullptr, *m_lower = nullptr, *m_band = nullptr;
    QCheckBox *m_centre = nullptr, *m_atValues = nullptr;
    QLineEdit *m_upperValue = nullptr, *m_lowerValue = nullptr, *m_x = nullptr, *m_y = nullptr;
    ChartSpin *m_width = nullptr, *m_centreWidth = nullptr;
    QComboBox *m_kind = nullptr, *m_centreKind = nullptr, *m_bandCode = nullptr;
    ColourSwatchButton *m_colour = nullptr, *m_bandColour = nullptr, *m_centreColour = nullptr;
};

class CGraph3DPropPage : public ChartPage {
public:
    explicit CGraph3DPropPage(CEditPropSheet &sheet);
    void OnSetActive() override;
    void Store(GRAPH_DATASET &record) const override { m_logic.Store(record.Setting); }
    Graph3DLogic &Logic() { return m_logic; }
    // The labels "Y 回転", "X 回転", "高さ", "奥行き" (index 0 to 3).
    QLabel *Label(int index) const { return m_labels[size_t(index)]; }

protected:
    void load(const GRAPH_DATASET &chart) override;

private:
    void showFields();

    Graph3DLogic m_logic;
    ChartSpin *m_rotateY = nullptr, *m_rotateX = nullptr, *m_height = nullptr, *m_depth = nullptr;
    std::array<QLabel *, 4> m_labels{};
};

// The dialog ids of the chart's pages for a chart, in sheet order (the
// common display page, which the chart's launcher adds, left out).
std::vector<int> ChartPageIds(const GRAPH_SETTING &setting);

// The sheet's title: the kind's name (3-D bars and the 3-D pie by their
// own names) and " プロパティ".
QString ChartSheetTitle(const GRAPH_SETTING &setting);
// The series a sheet of this kind opens with: a Pareto chart's two (cut to
// two, or "項目" and "比率" added), no right axis for horizontal bars.
void PresetSeriesForKind(int kind, std::vector<SUBSIDI> &series);
// The note of the shift-column reset, empty when no shift column is set.
QString ShiftColumnResetText(const std::array<int, 4> &columns);

} // namespace chartpages
