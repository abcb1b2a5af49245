// The chart object's life cycle: construction (from a definition, new, empty),
// the renderer links, clearing the fed data, the design view's sample data,
// settings copies, the few property ids a chart takes and the queries the
// Excel output asks.

#include "engine/chart/graphobj.h"

#include "engine/drawers/drawerhost.h"
#include "engine/model/objectowner.h"

#include <algorithm>

namespace chart {

// The code is the index into the table, so the order of the names is fixed: 0 is the plain bar
// chart, 11 the stock chart and 20 the 3D pie. A negative code, or one from 21 up, gives a null
// string.
QString KindName(int code)
{
    static const char16_t *const kNames[] = {
        u"棒グラフ", u"棒グラフ(積み上げ)", u"面グラフ", u"折れ線グラフ", u"レーダーチャート",
        u"円グラフ", u"ドーナツグラフ", u"帯グラフ", u"パレート図", u"横棒グラフ複数",
        u"横棒グラフ積み上げ", u"株価", u"3D 角柱 棒グラフ複数", u"3D 角柱 棒グラフ積み上げ",
        u"3D 角柱 横棒グラフ複数", u"3D 角柱 横棒グラフ積み上げ", u"3D 円柱 棒グラフ複数",
        u"3D 円柱 棒グラフ積み上げ", u"3D 円柱 横棒グラフ複数", u"3D 円柱 横棒グラフ積み上げ",
        u"円グラフ 3D"};
    if (code < 0 || code >= int(std::size(kNames)))
        return {};
    return QString::fromUtf16(kNames[code]);
}

} // namespace chart

DrawerHost &ChartRenderer::Host() const
{
    // One neutral host is shared by all renderers that have no owner or whose chart has no
    // PageHost at the moment. Callers can therefore use the returned reference without a null
    // test, also outside a page draw.
    static DrawerHost neutral;
    return Owner && Owner->PageHost ? *Owner->PageHost : neutral;
}

CGraphObj::CGraphObj()
{
    BindRenderers();
}

// Takes over only the definition half of the dataset; fed values and labels in `definition` are
// not copied. The settings must be in place before the last steps, because the rectangle and the
// choice of sample data are read from them.
CGraphObj::CGraphObj(const GRAPH_DATASET &definition, FormObjectOwner *engine)
{
    Engine = engine;
    Data.Setting = definition.Setting;
    Data.Tag = definition.Tag;
    Data.AddCsvName = definition.AddCsvName;
    Data.GridName = definition.GridName;
    Data.Items = definition.Items;
    Data.Series = definition.Series;
    // Resizes only when the list is too long, since resizing a shorter one would pad it with
    // default entries. Entries past the limit are dropped from the end.
    if (Data.Items.size() > size_t(chart::kMaxItems))
        Data.Items.resize(size_t(chart::kMaxItems));
    if (Data.Series.size() > size_t(chart::kMaxSeries))
        Data.Series.resize(size_t(chart::kMaxSeries));
    GraphDataRecord = 0;
    m_nPrintType = kPrintChart;
    m_nObjectKind = kKindChart;
    BindRenderers();
    m_rect = Data.Setting.RectSetting;
    // Has to follow BindRenderers, which sets MaxSeries back to -1; the sample data sets it to 1.
    SetDefaultSampleData();
}

CGraphObj::CGraphObj(FormObjectOwner *engine)
{
    m_nPrintType = kPrintChart;
    m_nObjectKind = kKindChart;
    Engine = engine;
    GRAPH_SETTING &s = Data.Setting;
    s.XMax = s.YMax = s.Y2Max = 100.0;
    s.XStep = s.YStep = s.Y2Step = 1.0;
    s.FrameLineWidth = 3;
    s.MainLineWidth = 2;
    s.SubLineStyle = 1;
    s.SubLineWidth = 1;
    s.SubLineColor = RGB(0, 255, 255);
    s.PastColor = chart::kNoColour;
    s.Hanrei = 1;
    s.XAuto = s.YAuto = s.Y2Auto = 1;
    s.ValueLimit = 3;
    s.DataDirection = 1;
    s.CtrlLineWidth = 1;
    s.CtrlFillColor = RGB(255, 255, 0);
    // Without an engine the three font references stay as the settings initialise them. With one,
    // the palette font is preferred and the default font is the fallback.
    if (engine) {
        CFont *font = engine->PaletteFont();
        if (!font)
            font = engine->DefaultFont();
        FontRef ref = engine->FontRefOf(font);
        // The engine may have no reference for the font it returned; the chart then refers to the
        // font without owning it, so the font must outlive the chart.
        if (!ref && font)
            ref = FontRef::Unowned(font);
        s.XScaleFont = s.YScaleFont = s.LegendFont = ref;
    }
    GraphDataRecord = 0;
    SetDefaultSeriesAndItems();
    BindRenderers();
}

// The renderers are missing from the initialiser list on purpose of ownership: they are built new,
// bound to this object's own settings and table, and only then given the loaded points and labels.
// PageHost and the replaced-list undo stacks are not copied either.
CGraphObj::CGraphObj(const CGraphObj &other)
    : CDrawObj(other), FrameRect(other.FrameRect), Data(other.Data), Engine(other.Engine),
      DisplayedScale(other.DisplayedScale), KeyedSeriesNames(other.KeyedSeriesNames),
      RendererTable(other.RendererTable), LastKey(other.LastKey), HitAreas(other.HitAreas),
      HitAreaCount(other.HitAreaCount), SeriesNames(other.SeriesNames),
      GraphDataRecord(other.GraphDataRecord)
{
    Undo.SetHistory(other.Undo.History());
    BindRenderers();
    // Binding starts a chart afresh; the copy keeps the original's loaded key.
    MaxSeries = other.MaxSeries;
    Data.Setting.DataKey = other.Data.Setting.DataKey;
    GraphDataLineCount = other.GraphDataLineCount;
    const auto copyLoaded = [](ChartRenderer &to, const ChartRenderer &from) {
        to.Points = from.Points;
        to.Labels = from.Labels;
    };
    copyLoaded(LineRenderer, other.LineRenderer);
    copyLoaded(BarRenderer, other.BarRenderer);
    copyLoaded(HBarRenderer, other.HBarRenderer);
    copyLoaded(BandRenderer, other.BandRenderer);
    copyLoaded(PieRenderer, other.PieRenderer);
    copyLoaded(RadarRenderer, other.RadarRenderer);
    copyLoaded(StockRenderer, other.StockRenderer);
}

CGraphObj::~CGraphObj()
{
    ClearData();
}

// Hands each renderer pointers into this very object, so every constructor has to call it, as does
// CopySettings after it changes Engine. It also resets the load state (MaxSeries, DataKey, line
// count); a caller that wants to keep those values must restore them afterwards, as the copy
// constructor does.
void CGraphObj::BindRenderers()
{
    GRAPH_SETTING *s = &Data.Setting;
    LineRenderer.Bind(this, s, Engine, &RendererTable);
    BarRenderer.Bind(this, s, Engine, &RendererTable);
    HBarRenderer.Bind(this, s, Engine, &RendererTable);
    BandRenderer.BindRendererLinks(this, s, Engine, &RendererTable);
    PieRenderer.BindRendererLinks(this, s, Engine, &RendererTable);
    RadarRenderer.BindRendererLinks(this, s, Engine, &RendererTable);
    StockRenderer.BindRendererLinks(this, s, Engine, &RendererTable);
    MaxSeries = -1;
    Data.Setting.DataKey = 0;
    GraphDataLineCount = 0;
}

// Drops what was fed and keeps the definition: series, items and all settings except DataKey
// survive, so the same chart can be fed again. LastKey goes back to 0 along with the data it
// belonged to.
void CGraphObj::ClearData()
{
    MaxSeries = -1;
    Data.Setting.DataKey = 0;
    for (int s = 0; s < chart::kMaxSeries; ++s) {
        Data.XValues[size_t(s)].clear();
        Data.YValues[size_t(s)].clear();
    }
    // The list names its element type because the renderers are of different classes and must be
    // converted to the common base pointer.
    for (ChartRenderer *r : std::initializer_list<ChartRenderer *>{
             &LineRenderer, &BarRenderer, &HBarRenderer, &BandRenderer, &PieRenderer,
             &RadarRenderer, &StockRenderer})
        r->Labels.clear();
    Data.ItemLabels.clear();
    SeriesNames.clear();
    KeyedSeriesNames.clear();
    for (auto &set : LastKey)
        set.fill(0);
    GraphDataLineCount = 0;
}

void CGraphObj::SetDefaultSeriesAndItems()
{
    Data.Series.clear();
    for (int i = 0; i < 2; ++i) {
        SUBSIDI s;
        s.Marker = std::int8_t(i + 1);
        s.LineWidth = 1;
        s.FillColor = std::int32_t(i == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0));
        s.FillPattern = std::int8_t(i);
        s.Name = i == 0 ? QStringLiteral("系列１") : QStringLiteral("系列２");
        Data.Series.push_back(s);
    }
    static const COLORREF kItemColours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                            RGB(255, 0, 255), RGB(0, 255, 255)};
    Data.Items.clear();
    for (int i = 0; i < 10; ++i) {
        GRAPH_ITEM item;
        // Pattern and colour cycle with different lengths, 7 and 5, so all ten items look
        // different. The eighth item (i = 7) has pattern 0 again, but with colour 2, blue, instead
        // of red.
        item.FillPattern = std::int8_t(i % 7);
        item.FillColor = std::int32_t(kItemColours[i % 5]);
        item.Name = QStringLiteral("項目%1").arg(i + 1);
        Data.Items.push_back(item);
    }
}

void CGraphObj::SetDefaultSampleData()
{
    // Sample values must not mix with real ones, so a chart that has received data is left alone.
    if (m_bDataReceived)
        return;
    static const double kSample[] = {100, 60, 80, 20, 40, 50, 60, 55, 45, 70};
    GRAPHDATA_ITEM run;
    run.Key = 1;
    run.Count = 10;
    for (double v : kSample)
        run.Values.emplace_back(v);
    // Appends a run with key 1 to the first series; a second call without ClearData would add the
    // run again.
    Data.YValues[0].push_back(std::move(run));
    MaxSeries = 1;
    // Line and Pareto charts get their points built here at once. For radar, pie, doughnut, band
    // and stock charts only the label count is reset, and the remaining kinds need no step.
    switch (Data.Setting.GraphType) {
    case chart::kLine:
    case chart::kPareto: LineRenderer.BuildSamplePoints(); break;
    case chart::kRadar: RadarRenderer.LabelCount = 0; break;
    case chart::kPie:
    case chart::kDoughnut: PieRenderer.LabelCount = 0; break;
    case chart::kBand: BandRenderer.LabelCount = 0; break;
    case chart::kStock: StockRenderer.LabelCount = 0; break;
    default: break;
    }
}

// Fed values, Tag and AddCsvName of this chart stay as they are. The copied settings bring the
// other chart's DataKey along, which BindRenderers then sets to 0; it runs after Engine is
// assigned because it passes that pointer to the renderers.
int CGraphObj::CopySettings(const CGraphObj &other)
{
    for (auto &set : LastKey)
        set.fill(0);
    Data.Setting = other.Data.Setting;
    Data.Items = other.Data.Items;
    Data.Series = other.Data.Series;
    Data.GridName = other.Data.GridName;
    m_nPrintType = other.m_nPrintType;
    Engine = other.Engine;
    m_nObjectKind = other.m_nObjectKind;
    BindRenderers();
    m_rect = other.m_rect;
    return 1;
}

void CGraphObj::SetGraphRect(int left, int top, int right, int bottom)
{
    Data.Setting.RectSetting = {left, top, right, bottom};
}

// Returns 1 only when something changed; an unknown id or an equal value gives 0 and leaves no
// undo record.
int CGraphObj::SetProperty(const PROPVALUE &request)
{
    std::int8_t *field = nullptr;
    switch (request.id) {
    case 1: field = &Data.Setting.PageDisplayMode; break;
    case 2: field = &Data.Setting.TablePosition; break;
    case 41: field = &Data.Setting.PerRecordData; break;
    case 5: {
        RECT &r = Data.Setting.RectSetting;
        if (r == request.rect)
            return 0;
        // Recorded before the assignment, while the field still holds the old rectangle.
        Undo.RecordRect(kUndoRectMoved, &r, this, Undo.CurrentStep());
        r = request.rect;
        m_rect = r;
        return 1;
    }
    default: return 0;
    }
    // Narrowed before the comparison, so the test sees the value as it would be stored: a request
    // of 256 becomes 0 and changes nothing in a field that is already 0.
    const auto value = std::int8_t(request.value);
    if (*field == value)
        return 0;
    Undo.RecordByte(kUndoSetting, field, this, Undo.CurrentStep());
    *field = value;
    return 1;
}

namespace {

// Finds the point list of series `s` in the renderer that draws the current kind. A renderer
// holding a single list returns it for every `s`; otherwise an index past the end gives null, as
// do an empty renderer and kinds above 11.
const std::vector<LINE_DATA> *seriesList(CGraphObj &g, int s)
{
    auto pick = [s](ChartRenderer &r) -> const std::vector<LINE_DATA> * {
        if (r.Points.empty())
            return nullptr;
        if (r.Points.size() == 1)
            return &r.Points[0];
        return s < int(r.Points.size()) ? &r.Points[size_t(s)] : nullptr;
    };
    switch (g.Data.Setting.GraphType) {
    case 0: case 1: case 2: return pick(g.BarRenderer);
    case 3: case 8: return pick(g.LineRenderer);
    case 9: case 10: return pick(g.HBarRenderer);
    case 4: return pick(g.RadarRenderer);
    case 11: return pick(g.StockRenderer);
    case 5: case 6: return pick(g.PieRenderer);
    case 7: return pick(g.BandRenderer);
    default: return nullptr;
    }
}

} // namespace

int CGraphObj::HitTestSeries(POINT point, bool xLabels, QString *refusal) const
{
    if (!Data.GridName.isEmpty()) {
        if (refusal)
            *refusal = QStringLiteral("グリッドからデータ設定しているとき、CSV連携はできません！");
        return -1;
    }
    const int kind = Setting().GraphType;
    // Radar, pie, doughnut and band charts record one area for all series.
    const bool oneArea = (xLabels && Setting().SeriesByName == 1)
                         || (kind >= chart::kRadar && kind <= chart::kBand);
    // The clamp keeps the loop inside the fixed array whatever HitAreaCount holds.
    const int count = oneArea ? 1 : std::clamp(HitAreaCount, 0, chart::kMaxHitAreas);
    for (int i = 0; i < count; ++i) {
        const RECT r = MakeNormalRect(HitAreas[size_t(i)].rect);
        // In form units top is the larger y after normalising. Edges count as hits: with left 100,
        // right 200, bottom 20 and top 50, the point (200, 20) is inside. Where areas overlap, the
        // lowest index wins.
        if (r.left <= point.x && point.x <= r.right && r.bottom <= point.y && point.y <= r.top)
            return HitAreas[size_t(i)].value;
    }
    return -1;
}

// Looks at the first `n` series and either counts those with points or finds the longest. Lists of
// 5, 0 and 8 points with n = 3 give 2 when `countSeries` is set and 8 when it is not.
int CGraphObj::GetMaxSeriesCount(int n, int countSeries)
{
    const int kind = Data.Setting.GraphType;
    if (n <= 0 || kind < 0 || kind > 11)
        return 0;
    int result = 0;
    for (int s = 0; s < n; ++s) {
        const std::vector<LINE_DATA> *list = seriesList(*this, s);
        const int count = list ? int(list->size()) : 0;
        if (countSeries)
            result += count > 0 ? 1 : 0;
        else
            result = std::max(result, count);
    }
    return result;
}

// Appends to `names` without clearing it and returns how many were added, not the size of the
// list.
int CGraphObj::GetItemNames(std::vector<QString> &names)
{
    const int kind = Data.Setting.GraphType;
    // For kinds with an item axis the renderer's item count decides, and missing labels get a
    // numbered placeholder: a count of 3 with the one label A adds A, 項目2 and 項目3.
    auto fromCount = [&names](const ChartRenderer &r, int count) {
        for (int i = 0; i < count; ++i)
            names.push_back(i < int(r.Labels.size()) ? r.Labels[size_t(i)]
                                                     : QStringLiteral("項目%1").arg(i + 1));
        return count;
    };
    auto fromLabels = [&names](const ChartRenderer &r) {
        names.insert(names.end(), r.Labels.begin(), r.Labels.end());
        return int(r.Labels.size());
    };
    switch (kind) {
    case 0: case 1: case 2: return fromCount(BarRenderer, BarRenderer.ItemCount);
    case 3: case 8: return fromCount(LineRenderer, LineRenderer.ItemCount);
    case 9: case 10: return fromCount(HBarRenderer, HBarRenderer.ItemCount);
    case 4: return fromLabels(RadarRenderer);
    case 5: case 6: return fromLabels(PieRenderer);
    case 7: return fromLabels(BandRenderer);
    case 11: return fromLabels(StockRenderer);
    default: return 0;
    }
}

// Groups the kinds by renderer in the same way as seriesList and GetItemNames, so a change to the
// grouping has to be made in all three. Kinds without a renderer here load nothing.
void CGraphObj::LoadPageData(int key)
{
    switch (Data.Setting.GraphType) {
    case 0: case 1: case 2: BarRenderer.LoadData(key); break;
    case 3: case 8: LineRenderer.LoadData(key); break;
    case 9: case 10: HBarRenderer.LoadData(key); break;
    case 4: RadarRenderer.LoadData(key); break;
    case 11: StockRenderer.LoadData(key); break;
    case 5: case 6: PieRenderer.LoadData(key); break;
    case 7: BandRenderer.LoadData(key); break;
    default: break;
    }
}
