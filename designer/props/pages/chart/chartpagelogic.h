#pragma once
// The logic of the chart sheet's pages, without widgets: what each page
// shows from the chart's definition (Load), what it writes into the sheet's
// working copy after OK (Store), its enabling rules and the effects of its
// buttons and arrows. The pages share the values of EditSheetValues::Chart.
// Messages go out through `tell`, so that tests read them.

#include "designer/props/sheetdata.h"
#include "engine/chart/graphrecords.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace chartpages {

using Teller = std::function<void(const QString &)>;
using ChartShared = EditSheetValues::Chart;

// A text read as a decimal number; empty or unreadable gives 0.
double TextReal(const QString &text);
// The integer in front of a text ("3,5" gives 3); none gives 0.
int LeadingNumber(const QString &text);
// A style's four checks (bold, italic, underline, strike-out) and back.
std::array<bool, 4> StyleChecks(int style);
int StyleFromChecks(const std::array<bool, 4> &checks);

// ============================================================ "ﾃﾞｰﾀ設定方法"
// What the data-source page needs of the form besides the chart.
struct SourceContext {
    int layoutMode = 0;              // 1 sticker sheet, 2 ladder, 4 cross-tab form
    QStringList distributorTags;     // the tags of the form's distributor list
    bool distributorShift = false;   // some distributor shift column is set
    int addedCsvCount = 0;
    bool hasTable = false;
    int subtotalLevels = 0;
    QStringList gridTags;            // grids with a tag, in the form's order
};

class GraphSourceLogic {
public:
    enum Source { MainCsv = 0, Grid = 1, TableTotals = 2, AddedCsv = 3 };
    struct Fields {
        int source = -1;
        int layout = -1;              // 0 column data, 1 row data
        QString gridName;
        QString tag;
        int count = 0;                // N, -1 to 50
        QString kindName;
        int skipFirstColumn = 0;
        int xNames = 0;
        int severalSeries = 0;
        QString seriesColumn;         // 1-based text
        int yNames = 0;
        int gridTitles = 0;
        QString totalColumns;         // "a" or "a,b"
        int totalKind = -1;
        int subtotalLevel = 0;
        int namesFromTable = 0;
        int subCsv = 0;
        int csvNumber = 0;
        int csvSkipFirst = 0;
        int csvItemNames = 0;
        int csvSeriesNames = 0;
        QString csvName;
    };
    // Which controls are shown or enabled; the rules write it.
    struct Controls {
        bool totalKinds = false;      // 1355, 1356 and their pictures
        bool subtotalLevel = false;   // 1617, 1618
        bool several = false;         // 1602, 1346, 1347, 1348
        bool seriesColumn = false;    // 1349, 1350
        bool gridTitlesEnabled = false;  // 1292
        bool count = false;           // 1288, its arrows, 1386, 1387, 1603
        bool countEnabled = true;
        bool directNote = false;      // 1389
        bool subCsv = false;          // 1448
        bool gridCombo = false;       // 1281, 1388
        bool gridOptions = false;     // 1283, 1291, 1282, 1292, 1627
        bool gridSelected = false;    // a grid is chosen in the combo
        bool csvGroup = false;        // 1606, 1605, 1024, 1285, 1289, 1290, 1021, 1608
        bool csvEnabled = false;      // all of them but 1021 and 1025
        bool csvName = false;         // 1025 (always disabled)
        bool tableColumns = false;    // 1353, its arrows, 1360, 1604, 1626
        QString tableColumnsLabel;    // 1360
        bool perTotalNote = false;    // 1361
        bool tableChoiceEnabled = true;  // 1385
        bool noSubtotalNote = false;  // 1375
    };
    Fields f;
    Controls c;
    SourceContext ctx;
    int kind = 0;
    int mode3d = 0;                   // 3DTYPE 1st, changed with the kind
    int variant = 0;                  // KABUKATYP
    QString storedTag;                // the chart's own tag, for the distributor count
    Teller tell;

    static QString KindName(int kind, int variant, int mode3d);
    void Load(const GRAPH_DATASET &chart);
    void Store(GRAPH_DATASET &record) const;

    // The rules, as the handlers run them.
    void RuleA();
    void RuleB(bool flag);
    void RuleC();
    void RuleD();
    void RuleE(bool flag);
    void RuleF(bool flag);
    void RuleG();
    // Becoming active: the grid combo's selection and every rule.
    void Activate();

    // Handlers.
    // The chart-type dialog's choice (chartdesign::ChoiceToChartType).
    void KindChosen(int choice);
    void ChooseSource(int source);
    void ChooseLayout(int layout);
    void NamesToggled() { RuleD(); RuleC(); }
    void ChooseTotalKind(int kind);
    void SubCsvToggled(bool on);
    void SeveralToggled(bool on);
    void GridChosen(const QString &name);    // the combo's close-up
    void GridEdited(const QString &text);    // typing into the combo
    void StepCount(int steps);
    void StepTotalColumns(int steps);
    // The import's first two checks: the message that stops it, or empty;
    // `numbers` receives what the choice dialog may offer.
    QString ImportProblem(const std::vector<int> &numbers, int listed) const;
    // Leaving the page: "グリッドの指定がありません。" (the page may still be
    // left) through tell; false when the tag is refused.
    bool Leave(const std::function<bool(const QString &tag)> &tagAccepted);
};


// ============================================================ "面設定"
class GraphPastLogic {
public:
    struct Fields {
        int legend = 0;
        int legendItem = 0;
        int fillOn = -1;
        int fillColour = -1;
        int fillCode = 0;
        std::array<int, 3> lineWidth{};   // frame, major, minor
        std::array<int, 3> lineKind{};
        std::array<COLORREF, 3> lineColour{};
        std::array<FontRef, 3> font;      // y scale, x scale, legend
        std::array<int, 3> style{};
        std::array<COLORREF, 3> textColour{};
        int barSpacing = -1;
        QString barWidth;
        int barColours = -1;
    };
    struct Controls {
        QString yLabel, xLabel;
        bool yTextEnabled = true;
        bool fillRadiosEnabled = true;
        bool fillEnabled = false;         // colour button and fill code
        bool legendItem = false;
        bool barColours = false;
        bool barSpacing = false;
        bool barWidthEnabled = false;
    };
    Fields f;
    int kind = 0;

    void Load(const GRAPH_SETTING &s);
    void Store(GRAPH_SETTING &s) const;
    Controls Rules(const ChartShared &shared) const;
    void FillChosen(bool on);
    void SpacingChosen(int spacing);
    static int StepWidth(int width, int steps) { return std::max(0, width + steps); }
    // Leaving: the sheet takes the bar colour mode.
    void Leave(ChartShared &shared) const { shared.barColorType = std::max(0, f.barColours); }
};

// ============================================================ series and items
// The fill of a new series or item n (1-based) by the chart colour type.
void NewFill(int colourType, int n, std::int32_t &colour, std::int8_t &code);

struct StockRole {
    bool line = false, fill = false, scale = false;
    QString description;
};
// The role of the series at 1-based `position` for a stock variant; -1 none.
int StockRoleOf(int variant, int position);
StockRole StockRoleInfo(int role);

class GraphSeriesLogic {
public:
    std::vector<SUBSIDI> series;
    int selected = -1;
    bool editing = false;
    Teller tell;

    struct Controls {
        bool any = false;             // a series is selected
        bool marker = false, valueDisp = false, width = false, lineKind = false;
        bool lineColour = false, fillRadios = false, fill = false;
        bool style = false, scale = false, joinLine = false;
        bool styleShown = false, scaleShown = false;
        bool outMark = false;
        bool roleShown = false;
        QString role;
        bool insert = false, append = false, remove = false;
        QString widthText;
    };
    Controls Rules(const ChartShared &shared) const;
    QString Name(int index) const { return series[size_t(index)].Name; }
    // 1 when added; the message when the list is full.
    bool Insert(const ChartShared &shared);
    bool Append(const ChartShared &shared);
    void Remove();
    void Rename(const QString &name);
    void FillChosen(bool on);
    void StyleChosen(int style);
    // Leaving: the sheet learns whether a series is drawn as bars.
    void Leave(ChartShared &shared) const;

private:
    SUBSIDI makeNew(const ChartShared &shared) const;
};

class GraphItemLogic {
public:
    std::vector<GRAPH_ITEM> items;
    int selected = -1;
    bool editing = false;
    Teller tell;

    struct Controls {
        bool insert = false, append = true, remove = false;
        bool fillRadios = false, fill = false;
    };
    static bool FillEditable(const ChartShared &shared);
    Controls Rules(const ChartShared &shared) const;
    bool Insert(const ChartShared &shared);
    bool Append(const ChartShared &shared);
    void Remove();
    void Rename(const QString &name);
    void FillChosen(bool on);
    // A fill code chosen; pie and doughnut refuse gradients (code 0 stays).
    int CodeChosen(int code, const ChartShared &shared);

private:
    GRAPH_ITEM makeNew(const ChartShared &shared) const;
};

// ============================================================ "座標"
class RangeLogic {
public:
    enum Axis { X = 0, Y = 1, Y2 = 2 };
    struct Fields {
        int yLabels = 0, y2Labels = 0, xLabels = 0;
        std::array<int, 3> autoScale{};          // x, y, y2
        std::array<QString, 9> range;            // x, y, y2 minimum, maximum, step
        int yMinKept = 0, y2MinKept = 0;
        int yComma = 0, xComma = 0;
        int yGrid = 0, xGrid = 0;
        int gridAxis = -1;
        int ySub = -1, xSub = -1;
        int frame = -1;
        int xDataType = -1;
        int numDir = 0, strDir = 0;
        int crossPoint = 0;
        QString crossValue;
    };
    struct Controls {
        bool radarOff = false;            // everything not of the left y axis disabled
        std::array<bool, 9> range{};      // the nine edits enabled
        std::array<bool, 3> autoEnabled{true, true, true};  // x, y, y2
        bool yKeep = false, y2Keep = false;
        bool numDirs = true, strDirs = true;
        bool xComma = true;
        bool numericChoice = true, textChoice = true;
        bool y2Labels = true, gridRight = true;
        bool hbarNote = false;
        bool cross = false, crossValue = false;
        QString dataTypeLabel;
    };
    Fields f;
    int kind = 0;

    void Load(const GRAPH_SETTING &s);
    void Store(GRAPH_SETTING &s) const;
    Controls Rules() const;
    // "自動" of an axis clicked: ticked before, with empty ranges, the texts
    // take the automatic values of the last drawing.
    void AutoClicked(Axis axis, bool wasTicked, const ChartShared &shared);
    // The step floor: a manual step makes at most a thousand marks.
    static double StepFloor(double minimum, double maximum, double step);
};

// ============================================================ "管理線、中心線"
class ControlLineLogic {
public:
    struct Fields {
        int upper = 0, lower = 0;
        QString upperValue, lowerValue;
        int width = 0, kind = -1;
        COLORREF colour = 0;
        int band = 0, bandCode = -1;
        COLORREF bandColour = 0;
        int centre = 0, centreAtValues = 0, centreWidth = 0, centreKind = -1;
        COLORREF centreColour = 0;
        QString centreX, centreY;
    };
    Fields f;
    void Load(const GRAPH_SETTING &s);
    void Store(GRAPH_SETTING &s) const;
    void Leave(ChartShared &shared) const
    {
        shared.upperLine = f.upper;
        shared.lowerLine = f.lower;
    }
};

// ============================================================ "3D回転"
class Graph3DLogic {
public:
    int kind = 0;
    int mode = 0;
    int rotateY = 0, rotateX = 0, height = 0, depth = 0;
    void Load(const GRAPH_SETTING &s);
    void Store(GRAPH_SETTING &s) const;
    int RotationLimit() const { return kind == chart::kPie ? 90 : 45; }
    int LimitRotation(int value) const { return std::clamp(value, 0, RotationLimit()); }
    static int LimitSize(int value) { return std::clamp(value, 0, 500); }
    int StepRotation(int value, int steps) const { return LimitRotation(value + 5 * steps); }
    static int StepDepth(int value, int steps) { return std::max(20, LimitSize(value + 5 * steps)); }
    static int StepHeight(int value, int steps) { return std::max(5, LimitSize(value + 5 * steps)); }
    bool HeightEnabled() const;
    bool DepthEnabled() const { return kind != chart::kPie; }
    bool RotateXEnabled() const { return kind != chart::kPie; }
    // A typed text: letters give 0, then the limits.
    static int TextNumber(const QString &text);
};

} // namespace chartpages
