// FormEditor: the chart kind command. The user's choice of picture (and
// stock variant) becomes the chart's kind and 3-D type; the settings the new
// kind needs follow, all recorded under one step whose dialog base is set
// first, so that the property sheet opened next joins the same step.

#include "engine/edit/formeditor.h"

#include "engine/chart/design/charttypechoice.h"
#include "engine/chart/graphobj.h"
#include "engine/model/designhost.h"
#include "engine/model/formdocument.h"
#include "engine/model/undo.h"

#include <algorithm>
#include <array>

namespace {

// A changed chart setting (the chart's own undo kind).
constexpr int kUndoChartSetting = 9;

bool oneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The int arguments are narrowed to the one-byte fields of SUBSIDI, so width, graph and side have
// to stay within -128 to 127. The presets below pass only 0 and 1.
SUBSIDI stockSeries(const char16_t *name, COLORREF colour, int width, int graph, int side)
{
    SUBSIDI s;
    s.Name = QString::fromUtf16(name);
    s.LineColor = colour;
    s.LineWidth = std::int8_t(width);
    s.SeriesGraph = std::int8_t(graph);
    s.ScaleSide = std::int8_t(side);
    return s;
}

// Records one field under the step and stores the value.
class Recorder {
public:
    // Holds the chart by reference and one step number, so every call made through the same
    // Recorder lands under that step.
    Recorder(CGraphObj &chart, int step) : m_chart(chart), m_step(step) {}
    // The overload is picked by the field's own type, so a setting is recorded at the width it is
    // stored in. Recording comes before the store, while the field still holds the value that Undo
    // has to bring back.
    void operator()(std::int8_t &field, int value)
    {
        m_chart.Undo.RecordByte(kUndoChartSetting, &field, &m_chart, m_step);
        field = std::int8_t(value);
    }
    void operator()(std::int16_t &field, int value)
    {
        m_chart.Undo.RecordShort(kUndoChartSetting, &field, &m_chart, m_step);
        field = std::int16_t(value);
    }
    void operator()(std::int32_t &field, int value)
    {
        m_chart.Undo.RecordInt8(kUndoChartSetting, &field, &m_chart, m_step);
        field = value;
    }

private:
    CGraphObj &m_chart;
    int m_step;
};

} // namespace

// Variants 2 and 3 start with a volume series on scale side 1, and their price series stay on side
// 0. Any number other than 1 to 3 gives the plain high, low and close set.
std::vector<SUBSIDI> FormEditor::StockSeriesPreset(int variant)
{
    const COLORREF white = 0xFFFFFF;
    switch (variant) {
    case 1:
        return {stockSeries(u"始値", white, 0, 0, 0), stockSeries(u"高値", white, 1, 0, 0),
                stockSeries(u"安値", white, 1, 0, 0), stockSeries(u"終値", 0, 1, 0, 0)};
    case 2:
        return {stockSeries(u"出来高", 0xFF, 1, 1, 1), stockSeries(u"高値", white, 0, 0, 0),
                stockSeries(u"安値", white, 1, 0, 0), stockSeries(u"終値", white, 1, 0, 0)};
    case 3:
        return {stockSeries(u"出来高１１", 0xAAAAAA, 1, 1, 1), stockSeries(u"始値", white, 0, 0, 0),
                stockSeries(u"高値", white, 1, 0, 0), stockSeries(u"安値", white, 1, 0, 0),
                stockSeries(u"終値", 0, 1, 0, 0)};
    default:
        return {stockSeries(u"高値", white, 1, 0, 0), stockSeries(u"安値", white, 1, 0, 0),
                stockSeries(u"終値", white, 1, 0, 0)};
    }
}

// Returns 1 once a choice has been applied, even the same one again. It returns 0, with no step
// opened, if the selection is not exactly one chart, if there is no chooser, or if the chooser is
// cancelled.
int FormEditor::ChooseChartKind(const ChartKindChooser &choose)
{
    const std::vector<CDrawObj *> &selection = Selection();
    if (selection.size() != 1 || selection.front()->m_nPrintType != kPrintChart || !choose)
        return 0;
    auto *chart = dynamic_cast<CGraphObj *>(selection.front());
    if (!chart)
        return 0;
    GRAPH_SETTING &s = chart->Setting();
    const int k = s.GraphType;
    const int t = s.Disp3DType;
    const int oldVariant = s.KabukaType;
    // The chooser receives the current choice and variant and overwrites them, so the old values
    // are kept apart in k, t and oldVariant for the comparisons below.
    int choice = chartdesign::ChartTypeToChoice(k, t);
    int variant = oldVariant;
    if (!choose(choice, variant))
        return 0;
    const chartdesign::ChartType chosen = chartdesign::ChoiceToChartType(choice);
    const int K = chosen.kind;
    const int T = chosen.mode3d;
    // Held to 0 to 3, the range StockSeriesPreset tells apart.
    variant = std::clamp(variant, 0, 3);

    // This is only a notice: the change goes on whether or not it is shown. It needs a switch to
    // another 3-D type above 0 and at least one series on side 1.
    if (T != t && T > 0
        && std::any_of(chart->Data.Series.begin(), chart->Data.Series.end(),
                       [](const SUBSIDI &x) { return x.ScaleSide == 1; })
        && m_doc.m_pView)
        m_doc.m_pView->ShowMessage(
            QStringLiteral("右メモリ表示の系列があります。３D表示では左メモリに変更してください"));

    // One step for the change and the sheet that follows it.
    UndoHistory &history = m_doc.m_undoHistory;
    // The base has to be taken before the counter moves. With the counter at 7, the base becomes 7
    // and the changes below are recorded under 8.
    history.dialogBaseStep = history.step;
    const int step = ++history.step;
    Recorder set(*chart, step);
    // The settings the kind needs are recorded too, so that one Undo gives
    // the chart back as it was.
    if ((k == 9 || k == 10) && K >= 0 && K <= 3)
        set(s.XDataType, 1);
    set(s.GraphType, K);
    s.KabukaType = std::int16_t(variant);
    set(s.Disp3DType, T);
    // Standing ahead of the stock branch, this move cannot disturb the scale sides that a preset
    // assigns.
    if (oneOf(k, {0, 1, 3, 8}) && oneOf(K, {2, 4, 5, 6, 7, 9, 10}))
        chart->MoveAllSeriesLeft(1);
    if (K == 4) {
        set(s.YAxisDisp, 0);
    } else if (K == 9 || K == 10) {
        set(s.XDataType, 1);
        set(s.YAxisDisp, 0);
        set(s.GridLineAxis, 0);
        set(s.XAuto, 1);
    } else if (K == chart::kStock && (k != K || variant != oldVariant)) {
        // Reached only when the chart was not a stock chart before or its variant changed, so
        // confirming the same choice keeps the user's series. The axis setting is 2 for variants 2
        // and 3, whose volume series uses the second scale.
        chart->ApplySeries(StockSeriesPreset(variant));
        set(s.YAxisDisp, variant >= 2 ? 2 : 0);
    }
    // Confirming an unchanged kind and 3-D type leaves the view settings alone.
    if (K != k || T != t) {
        int a = s.RotateY, b = s.RotateX, c = s.Height3D, d = s.Depth3D;
        bool touched = true;
        if (oneOf(K, {0, 1, 9, 10})) {
            // Only zeros are replaced by defaults, so an angle set earlier survives: a RotateY of
            // 0 becomes 20, while 35 stays 35.
            if (T > 0) {
                a = a == 0 ? 20 : a;
                b = b == 0 ? 20 : b;
                d = d == 0 ? 100 : d;
            } else {
                a = b = c = 0;
            }
        } else if (K == chart::kPie) {
            if (T > 0) {
                a = a == 0 ? 30 : a;
                c = c == 0 ? 100 : c;
            } else {
                a = d = 0;
            }
        } else {
            touched = false;
        }
        // Kinds outside both groups above skip this, so no needless view entries go into their
        // undo step.
        if (touched) {
            set(s.RotateY, a);
            set(s.RotateX, b);
            set(s.Height3D, c);
            set(s.Depth3D, d);
        }
    }
    InvalidateObject(chart);
    return 1;
}
