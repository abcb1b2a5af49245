// The chart's side of the canvas edits: what a move or a resize records
// before it changes the chart's place.

#include "engine/chart/graphobj.h"
#include "engine/model/propaccess.h"

#include <utility>

// Records a change before it is made. The first three kinds store the caller's value as an index;
// the two rectangle kinds store the chart's place and do not use value. Other kinds record
// nothing.
void CGraphObj::RecordUndo(int kind, int value)
{
    const int step = Undo.CurrentStep();
    switch (kind) {
    case kUndoCreated:
    case kUndoDeleted:
    case kUndoZOrder:
        Undo.AddIndexValue(kind, value, this, step);
        return;
    case kUndoRectMoved:
    case kUndoRectResized: {
        // The place the chart has now, saved where the settings keep it.
        const RECT kept = Data.Setting.RectSetting;
        // RecordRect is given the address of RectSetting, so the current place has to stand there
        // during the call. The rectangle that was there goes back afterwards, passed through
        // MakeNormalRect.
        Data.Setting.RectSetting = m_rect;
        Undo.RecordRect(kind, &Data.Setting.RectSetting, this, step);
        Data.Setting.RectSetting = MakeNormalRect(kept);
        return;
    }
    default: return;
    }
}

// ------------------------------------------------------ settings with undo

namespace {

// A changed chart setting and a replaced list.
constexpr int kUndoChartSetting = 9;
// UndoChart compares its category with this number to tell a replaced list from the other changes,
// which go to UndoLast.
constexpr int kUndoChartList = 14;
// Value kinds of a replaced list.
constexpr int kListSeries = 12;
constexpr int kListItems = 13;

// Writes one field when it differs, its old value recorded by its width.
class SettingWriter {
public:
    // The step number is read once, so the records made by one writer carry the same step even
    // when dozens of fields change.
    explicit SettingWriter(CGraphObj &chart)
        : m_chart(chart), m_step(chart.Undo.CurrentStep())
    {
    }
    // Both arguments must have the same type, since T is deduced from each. An equal value leaves
    // no record, so applying unchanged settings adds nothing to the undo store.
    template <class T>
    void operator()(T &field, const T &value)
    {
        if (field == value)
            return;
        // Must come before the assignment: the record is made through the field's address, where
        // the old value still stands.
        record(&field);
        field = value;
    }

private:
    // The overload is chosen by the exact pointer type, and pointers to different number types do
    // not convert into each other. A setting of a new type therefore fails to compile until it has
    // a record function of its own.
    void record(std::int8_t *f) { undo().RecordByte(kUndoChartSetting, f, &m_chart, m_step); }
    void record(std::int16_t *f) { undo().RecordShort(kUndoChartSetting, f, &m_chart, m_step); }
    void record(std::int32_t *f) { undo().RecordInt8(kUndoChartSetting, f, &m_chart, m_step); }
    void record(COLORREF *f) { undo().RecordInt9(kUndoChartSetting, f, &m_chart, m_step); }
    void record(double *f) { undo().RecordDouble(kUndoChartSetting, f, &m_chart, m_step); }
    void record(QString *f) { undo().RecordString(kUndoChartSetting, f, &m_chart, m_step); }
    // A font is a share of the palette's font: an undo never brings back a
    // font the palette has dropped.
    void record(FontRef *f) { undo().RecordFont(kUndoChartSetting, f, &m_chart, m_step); }
    CUndoItem &undo() { return m_chart.Undo; }

    CGraphObj &m_chart;
    int m_step;
};

} // namespace

// Takes over the edited settings field by field instead of copying the structure, because each
// changed field needs its own undo record and some fields must keep their value. The series and
// item lists are not touched here; ApplySeries and ApplyItems replace them.
void CGraphObj::ApplySettings(const GRAPH_DATASET &edited)
{
    SettingWriter set(*this);
    GRAPH_SETTING &s = Data.Setting;
    const GRAPH_SETTING &e = edited.Setting;
    // In the order of the record; DataKey, KabukaType, PageDisplayMode,
    // TablePosition, PerRecordData, RectSetting and EditPage stay.
    set(s.GraphType, e.GraphType);
    set(s.Disp3DType, e.Disp3DType);
    set(s.RotateX, e.RotateX);
    set(s.RotateY, e.RotateY);
    set(s.Height3D, e.Height3D);
    set(s.Depth3D, e.Depth3D);
    set(s.FrameLineStyle, e.FrameLineStyle);
    set(s.FrameLineWidth, e.FrameLineWidth);
    set(s.FrameLineColor, e.FrameLineColor);
    set(s.MainLineStyle, e.MainLineStyle);
    set(s.MainLineWidth, e.MainLineWidth);
    set(s.MainLineColor, e.MainLineColor);
    set(s.SubLineStyle, e.SubLineStyle);
    set(s.SubLineWidth, e.SubLineWidth);
    set(s.SubLineColor, e.SubLineColor);
    // Fonts compare as the palette fonts they name.
    set(s.XScaleFont, e.XScaleFont);
    set(s.YScaleFont, e.YScaleFont);
    set(s.LegendFont, e.LegendFont);
    set(s.XFontStyle, e.XFontStyle);
    set(s.XFontColor, e.XFontColor);
    set(s.YFontStyle, e.YFontStyle);
    set(s.YFontColor, e.YFontColor);
    set(s.LegendFontStyle, e.LegendFontStyle);
    set(s.LegendFontColor, e.LegendFontColor);
    set(s.PastColor, e.PastColor);
    set(s.PastPattern, e.PastPattern);
    set(s.BarSpaceType, e.BarSpaceType);
    set(s.BarSpace, e.BarSpace);
    set(s.BarColorType, e.BarColorType);
    set(s.Hanrei, e.Hanrei);
    set(s.StrapType, e.StrapType);
    set(s.LrFlameType, e.LrFlameType);
    set(s.XDataType, e.XDataType);
    set(s.XNumLabelDir, e.XNumLabelDir);
    set(s.XStrLabelDir, e.XStrLabelDir);
    set(s.GridLineAxis, e.GridLineAxis);
    set(s.XAuto, e.XAuto);
    set(s.XScaleHidden, e.XScaleHidden);
    set(s.XGridLine, e.XGridLine);
    set(s.XSubScale, e.XSubScale);
    set(s.XComma, e.XComma);
    set(s.YAuto, e.YAuto);
    set(s.Y2Auto, e.Y2Auto);
    set(s.YMinFixed, e.YMinFixed);
    set(s.Y2MinFixed, e.Y2MinFixed);
    set(s.YAxisDisp, e.YAxisDisp);
    set(s.YGridLine, e.YGridLine);
    set(s.YSubScale, e.YSubScale);
    set(s.YComma, e.YComma);
    set(s.IntersectType, e.IntersectType);
    set(s.IntersectValue, e.IntersectValue);
    set(s.XMin, e.XMin);
    set(s.XMax, e.XMax);
    set(s.XStep, e.XStep);
    set(s.YMin, e.YMin);
    set(s.YMax, e.YMax);
    set(s.YStep, e.YStep);
    set(s.Y2Min, e.Y2Min);
    set(s.Y2Max, e.Y2Max);
    set(s.Y2Step, e.Y2Step);
    set(s.UclValue, e.UclValue);
    set(s.LclValue, e.LclValue);
    set(s.UclDisp, e.UclDisp);
    set(s.LclDisp, e.LclDisp);
    set(s.CtrlLineWidth, e.CtrlLineWidth);
    set(s.CtrlLineStyle, e.CtrlLineStyle);
    set(s.CtrlLineColor, e.CtrlLineColor);
    set(s.CtrlFill, e.CtrlFill);
    set(s.CtrlFillPattern, e.CtrlFillPattern);
    set(s.CtrlFillColor, e.CtrlFillColor);
    set(s.CenterDisp, e.CenterDisp);
    set(s.CenterAtValue, e.CenterAtValue);
    set(s.CenterLineWidth, e.CenterLineWidth);
    set(s.CenterLineStyle, e.CenterLineStyle);
    set(s.CenterLineColor, e.CenterLineColor);
    set(s.CenterX, e.CenterX);
    set(s.CenterY, e.CenterY);
    set(s.ValueLimit, e.ValueLimit);
    set(s.DataDirection, e.DataDirection);
    set(s.SkipFirstColumn, e.SkipFirstColumn);
    set(s.HeaderMode, e.HeaderMode);
    set(s.SeriesByName, e.SeriesByName);
    set(s.SeriesNameColumn, e.SeriesNameColumn);
    set(s.TakeSeriesNames, e.TakeSeriesNames);
    set(s.NamesFromGridTitles, e.NamesFromGridTitles);
    set(s.TableSelect, e.TableSelect);
    set(s.TableGraphType, e.TableGraphType);
    // The columns go one by one, since there is a record function for a single number but none for
    // the array.
    for (size_t i = 0; i < s.TableCols.size(); ++i)
        set(s.TableCols[i], e.TableCols[i]);
    set(s.TableRank, e.TableRank);
    set(s.TableNames, e.TableNames);
    set(s.FromSubCsv, e.FromSubCsv);
    set(s.CsvAddType, e.CsvAddType);
    set(s.AddCsvSkipFirst, e.AddCsvSkipFirst);
    set(s.AddCsvItemNames, e.AddCsvItemNames);
    set(s.AddCsvSeriesNames, e.AddCsvSeriesNames);
    set(Data.Tag, edited.Tag);
    set(Data.GridName, edited.GridName);
    set(Data.AddCsvName, edited.AddCsvName);
}

// Replaces the whole list and returns 1, or returns 0 without a record when nothing differs. The
// old list goes onto SeriesUndo and a marker without an address into Undo. The two must be added
// together, because UndoChart takes one from each.
int CGraphObj::ApplySeries(const std::vector<SUBSIDI> &series)
{
    if (series == Data.Series)
        return 0;
    SeriesUndo.push_back(Data.Series);
    Undo.RecordObject(kUndoChartList, kListSeries, nullptr, this, Undo.CurrentStep());
    Data.Series = series;
    return 1;
}

// Works as ApplySeries does, but with its own stack. The value kind in the marker tells UndoChart
// which stack to take from, so the two kinds of change can alternate freely.
int CGraphObj::ApplyItems(const std::vector<GRAPH_ITEM> &items)
{
    if (items == Data.Items)
        return 0;
    ItemsUndo.push_back(Data.Items);
    Undo.RecordObject(kUndoChartList, kListItems, nullptr, this, Undo.CurrentStep());
    Data.Items = items;
    return 1;
}

// Takes back the latest change. For the list category it gives 0 after dropping a list marker and
// -1 when there is no record at all.
int CGraphObj::UndoChart(int category)
{
    if (category != kUndoChartList)
        return Undo.UndoLast();
    const UNODODATA *last = Undo.PeekLast();
    if (!last)
        return -1;
    // Copied before DropLast, because last points at the record that is about to go.
    const int valueKind = last->valueKind;
    // A record of another value kind stays where it is, and its kind less 13 is returned: kind 15
    // would give 2.
    if (valueKind != kListSeries && valueKind != kListItems)
        return valueKind - 13;
    Undo.DropLast();
    // With an empty stack the marker is still dropped, but the list keeps its present contents.
    if (valueKind == kListSeries && !SeriesUndo.empty()) {
        Data.Series = std::move(SeriesUndo.back());
        SeriesUndo.pop_back();
    } else if (valueKind == kListItems && !ItemsUndo.empty()) {
        Data.Items = std::move(ItemsUndo.back());
        ItemsUndo.pop_back();
    }
    // The design view's sample values follow the restored definitions; the
    // old sample run goes first so that repeated undos do not pile runs up.
    if (!m_bDataReceived) {
        Data.YValues[0].clear();
        SetDefaultSampleData();
    }
    return 0;
}

// Moves the series on the right scale to the left one when kind is 1; another kind changes nothing
// and returns kind - 1. The result counts the whole list, not just the series that moved.
int CGraphObj::MoveAllSeriesLeft(int kind)
{
    if (kind != 1)
        return kind - 1;
    // Works on a copy so that ApplySeries can compare it with the old list. If no series was on
    // side 1 the two are equal and no undo record is made.
    std::vector<SUBSIDI> moved = Data.Series;
    for (SUBSIDI &series : moved)
        if (series.ScaleSide == 1)
            series.ScaleSide = 0;
    ApplySeries(moved);
    return int(Data.Series.size());
}
