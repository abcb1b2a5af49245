/*
 * Turns stored chart settings into editable page values, decides which controls each page offers,
 * and writes the values back. For the source, plot area, axis, control line and 3-D pages, Load
 * copies the record into the object, the user's choices change that copy, and Store puts it back.
 * The series and item pages edit their lists directly and answer with a fresh set of control flags
 * from Rules. The source page instead keeps its flags between calls, and its lettered rules update
 * them and sometimes clear values too, so their order matters. ChartShared carries facts between
 * pages, such as whether a series is drawn as bars.
 */
#include "designer/props/pages/chart/chartpagelogic.h"

#include "engine/base/numtext.h"
#include "engine/chart/design/charttypechoice.h"

#include <cmath>

namespace chartpages {

// Blank or unreadable text counts as 0. The finite check is needed because Qt also parses words
// such as "inf" and "nan" successfully, and those must not reach a stored scale value.
double TextReal(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// Reads the number at the front and ignores what follows, so "12,5" gives 12 and "abc" or a lone
// sign gives 0.
int LeadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    // The limit of nine characters, sign included, keeps the result at or below 999999999, which
    // fits an int, so toInt cannot fail by overflow.
    while (end < t.size() && t[end].isDigit() && end < 9)
        ++end;
    return t.left(end).toInt();
}

// One check per bit, lowest first: style 5 gives true, false, true, false. Bits above the fourth
// are not represented, so a trip through StyleFromChecks drops them.
std::array<bool, 4> StyleChecks(int style)
{
    return {(style & 1) != 0, (style & 2) != 0, (style & 4) != 0, (style & 8) != 0};
}

// The inverse of StyleChecks for values 0 to 15: checks 0 and 2 give 1 + 4 = 5.
int StyleFromChecks(const std::array<bool, 4> &checks)
{
    int style = 0;
    for (int i = 0; i < 4; ++i)
        if (checks[size_t(i)])
            style |= 1 << i;
    return style;
}

namespace {
// The callback is optional. Without one the message is dropped and the caller carries on as usual.
void say(const Teller &tell, const QString &text)
{
    if (tell)
        tell(text);
}
// Narrows to the record's one-byte fields without a range check. A value above 127 wraps, so 255
// is stored as -1.
std::int8_t b8(int v) { return std::int8_t(v); }
} // namespace

// ============================================================ data source

QString GraphSourceLogic::KindName(int kind, int variant, int mode3d)
{
    // The tables are indexed directly by the stored numbers, so entry order is part of the
    // record's meaning and must not change.
    static const char *const kStock[] = {"株価(高値安値終値)", "株価 (始,高,安,終値)",
                                         "株価 (出来,高,安,終値)", "株価 (出来,始,高,安,終値)"};
    static const char *const kFlat[] = {"縦棒", "縦棒(積上げ)", "面", "縦折れ線", "レーダー",
                                        "円", "ドーナツ", "帯", "パレート図", "横棒",
                                        "横棒(積上げ)"};
    // Stock charts are named by variant alone and must be handled before the tables below. A
    // variant outside 0 to 3 gets the general name instead of an index past the table.
    if (kind == chart::kStock)
        return variant >= 0 && variant <= 3 ? QString::fromUtf8(kStock[variant])
                                            : QStringLiteral("株価");
    // Maps the four bar kinds 0, 1, 9 and 10 to places 0 to 3 in the 3-D tables. Kind 9 with mode
    // 2 gives place 2 in kRound, "横棒_3D丸棒". Other kinds get -1 and keep their flat name whatever
    // the mode.
    const int barIndex = kind == 0 ? 0 : kind == 1 ? 1 : kind == 9 ? 2 : kind == 10 ? 3 : -1;
    if (barIndex >= 0 && (mode3d == 1 || mode3d == 2)) {
        static const char *const kPrism[] = {"縦棒_3D角柱", "縦棒_3D角柱(積上げ)", "横棒_3D角柱",
                                             "横棒_3D角柱(積上げ)"};
        static const char *const kRound[] = {"縦棒_3D丸棒", "縦棒_3D丸棒(積上げ)", "横棒_3D丸棒",
                                             "横棒_3D丸棒(積上げ)"};
        return QString::fromUtf8(mode3d == 1 ? kPrism[barIndex] : kRound[barIndex]);
    }
    if (kind >= 0 && kind <= 10)
        return QString::fromUtf8(kFlat[kind]);
    return QString();
}

// The source is not stored as one value but deduced from several fields, with a fixed precedence:
// a grid name wins, then the table selection, then the added CSV number, and otherwise the main
// CSV.
void GraphSourceLogic::Load(const GRAPH_DATASET &chart)
{
    const GRAPH_SETTING &s = chart.Setting;
    kind = s.GraphType;
    mode3d = s.Disp3DType;
    variant = s.KabukaType;
    f.kindName = KindName(s.GraphType, s.KabukaType, s.Disp3DType);
    f.subCsv = s.FromSubCsv;
    f.tag = chart.Tag;
    // Kept apart from the editable tag, because SeveralToggled counts the links of the tag the
    // chart was loaded with, even after the user has typed another one.
    storedTag = chart.Tag;
    f.skipFirstColumn = s.SkipFirstColumn;
    f.xNames = s.HeaderMode;
    f.yNames = s.TakeSeriesNames;
    f.gridTitles = s.NamesFromGridTitles;
    f.gridName = chart.GridName;
    f.layout = s.DataDirection;
    f.count = s.ValueLimit;
    f.severalSeries = s.SeriesByName;
    f.csvNumber = s.CsvAddType;
    f.csvName = chart.AddCsvName;
    f.subtotalLevel = s.TableRank;
    f.namesFromTable = s.TableNames;
    // The record counts columns from 0 and the page from 1: stored 2 is shown as "3", and a
    // negative value, meaning no column, as blank.
    f.seriesColumn = s.SeriesNameColumn >= 0 ? QString::number(s.SeriesNameColumn + 1) : QString();
    if (!f.gridName.isEmpty()) {
        f.source = Grid;
    } else if (s.TableSelect == 1) {
        f.source = TableTotals;
        f.totalColumns.clear();
        // Columns 3 and 5 become "3,5", and 3 with 0 becomes "3". If the first is not positive the
        // text stays empty and the second is ignored.
        if (s.TableCols[0] > 0) {
            f.totalColumns = QString::number(s.TableCols[0]);
            if (s.TableCols[1] > 0)
                f.totalColumns += QStringLiteral(",%1").arg(s.TableCols[1]);
        }
    } else if (s.CsvAddType <= 0) {
        f.source = MainCsv;
    } else {
        f.source = AddedCsv;
        f.csvSkipFirst = s.AddCsvSkipFirst;
        f.csvItemNames = s.AddCsvItemNames;
        f.csvSeriesNames = s.AddCsvSeriesNames;
    }
    f.totalKind = s.TableGraphType;
}

// First clears the fields from which Load deduces the source, then fills in those of the chosen
// one. Without the clearing, an old grid name would win over a newly chosen table or CSV at the
// next Load.
void GraphSourceLogic::Store(GRAPH_DATASET &record) const
{
    GRAPH_SETTING &s = record.Setting;
    // A negative kind means none is known, so the record keeps its type and 3-D mode.
    if (kind >= 0) {
        s.GraphType = std::int16_t(kind);
        s.Disp3DType = mode3d;
    }
    record.Tag = f.tag;
    s.DataDirection = b8(std::max(0, f.layout));
    s.ValueLimit = f.count;
    s.SeriesByName = b8(f.severalSeries);
    s.FromSubCsv = b8(f.subCsv);
    s.TableGraphType = b8(std::max(0, f.totalKind));
    s.TableNames = b8(f.namesFromTable);
    bool ok = false;
    const int column = f.seriesColumn.trimmed().toInt(&ok);
    // Back to counting from 0: "3" is stored as 2, and blank or unreadable text as -1, which Load
    // shows as blank again.
    s.SeriesNameColumn = std::int16_t(ok ? column - 1 : -1);
    s.TableCols[0] = 0;
    s.TableCols[1] = 0;
    s.TableSelect = 0;
    record.GridName.clear();
    s.SkipFirstColumn = 0;
    s.HeaderMode = 0;
    s.CsvAddType = 0;
    switch (f.source) {
    case Grid:
        record.GridName = f.gridName;
        s.SkipFirstColumn = b8(f.skipFirstColumn);
        s.HeaderMode = b8(f.xNames);
        s.TakeSeriesNames = b8(f.yNames);
        s.NamesFromGridTitles = b8(f.gridTitles);
        break;
    case TableTotals: {
        s.TableSelect = 1;
        const int first = LeadingNumber(f.totalColumns);
        s.TableCols[0] = std::int16_t(first);
        const int comma = f.totalColumns.indexOf(u',');
        // The second column counts only after a valid first one: "3,5" stores 3 and 5, while "3"
        // leaves the second at the 0 set above.
        if (first > 0 && comma > 0)
            s.TableCols[1] = std::int16_t(LeadingNumber(f.totalColumns.mid(comma + 1)));
        s.TableRank = std::int16_t(f.subtotalLevel);
        break;
    }
    case AddedCsv:
        s.CsvAddType = std::int16_t(f.csvNumber);
        s.AddCsvSkipFirst = b8(f.csvSkipFirst);
        s.AddCsvItemNames = b8(f.csvItemNames);
        s.AddCsvSeriesNames = b8(f.csvSeriesNames);
        record.AddCsvName = f.csvName;
        break;
    default: break;
    }
}

// The choice of total kind needs table totals in layout 1. The subtotal level is offered in any
// other layout, or in layout 1 when total kind 1 is chosen.
void GraphSourceLogic::RuleA()
{
    const bool table = f.source == TableTotals;
    c.totalKinds = table && f.layout == 1;
    c.subtotalLevel = table && (f.layout != 1 || f.totalKind == 1);
}

// Not only a display rule: when several series are ruled out, the value itself is cleared. Passing
// false therefore loses the user's tick, and a later call with true does not bring it back.
void GraphSourceLogic::RuleB(bool flag)
{
    if ((kind >= 5 && kind <= 8) || !flag) {
        c.several = false;
        c.seriesColumn = false;
        f.severalSeries = 0;
        return;
    }
    c.several = true;
    c.seriesColumn = f.severalSeries != 0;
}

// Grid titles need the name option that belongs to the layout: xNames in layout 1, yNames in
// layout 0. Once neither holds the tick is cleared, so Store cannot write a choice the page no
// longer offers.
void GraphSourceLogic::RuleC()
{
    c.gridTitlesEnabled = (f.layout == 1 && f.xNames) || (f.layout == 0 && f.yNames);
    if (!c.gridTitlesEnabled)
        f.gridTitles = 0;
}

// Settles what depends on layout and source together. It ends in RuleB, so it can clear the
// several-series tick: in layout 1 always, otherwise whenever the source is not the main CSV.
void GraphSourceLogic::RuleD()
{
    if (f.layout == 1) {
        c.count = true;
        RuleB(false);
    } else {
        c.count = false;
        RuleB(f.source == MainCsv);
    }
    c.directNote = f.source == MainCsv;
    if (ctx.layoutMode == 4) {
        // The sub CSV is offered only in layout mode 4, with no distributor tag, at least one
        // added CSV, and the main CSV as source.
        c.subCsv = ctx.distributorTags.isEmpty() && ctx.addedCsvCount > 0 && f.source == MainCsv;
        // A count of -1 is the marker SubCsvToggled sets. When that option is not available the
        // marker would have no meaning, so it gives way to the ordinary default of 3.
        if (!c.subCsv && f.count == -1)
            f.count = 3;
    } else {
        c.subCsv = false;
    }
}

// With true the grid list is open, but the grid's options follow only if the name is among the
// known tags. RuleC runs at the end in both cases because it may have to clear the titles tick.
void GraphSourceLogic::RuleE(bool flag)
{
    if (flag) {
        c.gridCombo = true;
        c.gridSelected = ctx.gridTags.contains(f.gridName);
        c.gridOptions = c.gridSelected;
    } else {
        c.gridSelected = false;
        c.gridCombo = false;
        c.gridOptions = false;
    }
    RuleC();
}

// Within the added CSV group, the dependent controls also wait for a positive CSV number, and the
// name for a text that is not empty.
void GraphSourceLogic::RuleF(bool flag)
{
    c.csvGroup = flag;
    c.csvEnabled = flag && f.csvNumber > 0;
    c.csvName = flag && !f.csvName.isEmpty();
}

// The column label depends on the layout as well as the source, so this must run after either
// changes.
void GraphSourceLogic::RuleG()
{
    c.tableColumns = f.source == TableTotals;
    c.tableColumnsLabel = f.source == TableTotals && f.layout == 0
        ? QStringLiteral("ﾃｰﾌﾞﾙ　　\n集計設定列")
        : QStringLiteral("ﾃｰﾌﾞﾙ　　　　\n表示開始列");
    c.perTotalNote = f.source == TableTotals && f.layout == 1 && f.totalKind == 1;
}

// Brings all flags in line with freshly loaded values and the form. It is more than a refresh:
// rules may clear values, and without a table the total columns are emptied, so a following Store
// writes them as 0.
void GraphSourceLogic::Activate()
{
    RuleD();
    RuleE(f.source == Grid);
    RuleF(f.source == AddedCsv);
    RuleA();
    RuleG();
    c.tableChoiceEnabled = ctx.hasTable;
    if (!ctx.hasTable)
        f.totalColumns.clear();
    c.noSubtotalNote = ctx.hasTable && ctx.subtotalLevels == 0;
}

// RuleD has to follow, because kinds 5 to 8 do not allow several series and an existing tick must
// then go.
void GraphSourceLogic::KindChosen(int choice)
{
    const chartdesign::ChartType type = chartdesign::ChoiceToChartType(choice);
    kind = type.kind;
    mode3d = type.mode3d;
    f.kindName = KindName(kind, variant, mode3d);
    RuleD();
}

// The source is set first because the rules read it. Each branch then runs them in its own order.
// RuleB(false) for grid, table and added CSV clears several series, while the main CSV leaves the
// decision to RuleD.
void GraphSourceLogic::ChooseSource(int source)
{
    f.source = source;
    switch (source) {
    case MainCsv:
        // An old grid name must not survive a change of source, since ChooseLayout takes a name
        // that is not empty as a sign that a grid is in use.
        f.gridName.clear();
        RuleG(); RuleE(false); RuleF(false); RuleA(); RuleD();
        break;
    case Grid:
        f.subCsv = 0;
        // Cleared before RuleE, whose call of RuleC reads it: in layout 1 the grid titles tick is
        // therefore cleared as well.
        f.xNames = 0;
        RuleE(true); RuleB(false); RuleF(false); RuleA(); RuleD(); RuleG();
        break;
    case TableTotals:
        RuleD();
        f.gridName.clear();
        RuleB(false); RuleE(false); RuleF(false); RuleG(); RuleA();
        break;
    case AddedCsv:
        RuleD(); RuleF(true);
        f.gridName.clear();
        RuleB(false); RuleE(false); RuleG(); RuleA();
        break;
    default: break;
    }
}

// Layout 1 needs a count, so 0 becomes 3, and it excludes several series. In other layouts the
// distributor message is only a notice, and the new layout stays in force.
void GraphSourceLogic::ChooseLayout(int layout)
{
    f.layout = layout;
    if (layout == 1) {
        if (f.count == 0)
            f.count = 3;
        f.severalSeries = 0;
    } else if ((ctx.layoutMode == 1 || ctx.layoutMode == 2) && f.gridName.isEmpty()
               && !ctx.distributorShift) {
        say(tell, QStringLiteral("ﾃﾞｨｽﾄﾘﾋﾞｭｰﾀのｼﾌﾄｶﾗﾑに設定が必要です。\nﾃﾞｰﾀ"));
    }
    // RuleC comes last, as the grid titles depend on the layout just set.
    RuleD(); RuleA(); RuleG(); RuleC();
}

// The value must be set before RuleA, which enables the subtotal level in layout 1 only for total
// kind 1.
void GraphSourceLogic::ChooseTotalKind(int totalKind)
{
    f.totalKind = totalKind;
    RuleA();
    c.perTotalNote = totalKind == 1;
}

// Ticking replaces the count by the marker -1 and locks its field. Unticking sets 3, not the
// number that stood there before.
void GraphSourceLogic::SubCsvToggled(bool on)
{
    f.subCsv = on ? 1 : 0;
    if (on) {
        f.count = -1;
        c.countEnabled = false;
        say(tell, QStringLiteral("読み込むCSVの系列数を予定値まで増やしておいてください。\n"
                                 "プロパティー：「系列設定」->「追加」"));
    } else {
        f.count = 3;
        c.countEnabled = true;
    }
}

void GraphSourceLogic::SeveralToggled(bool on)
{
    f.severalSeries = on ? 1 : 0;
    if (on) {
        if (ctx.distributorTags.size() > 1) {
            // With distributor tags A, A, B and a loaded tag A, two links are found and the
            // message asks to reduce them. One link, or a single tag in all, passes silently.
            const int linked = int(ctx.distributorTags.count(storedTag));
            if (linked > 1)
                say(tell, QStringLiteral("CSVとグラフへのつなぎが　%1系列あります。\n"
                                         "ﾌﾟﾛﾊﾟﾃｨ設定後　系列１のみに減らしてください！")
                              .arg(linked));
        }
        f.seriesColumn = QStringLiteral("1");
    } else {
        f.seriesColumn.clear();
    }
    // Runs last because it reads the new tick to enable the column field. For kinds 5 to 8 it
    // clears the tick again.
    RuleB(true);
}

// A name picked from the list is looked up among the known grids by RuleE, unlike one being typed,
// which goes through GridEdited.
void GraphSourceLogic::GridChosen(const QString &name)
{
    f.gridName = name;
    RuleE(true);
    RuleF(false);
    if (!c.gridSelected && f.layout == 0 && ctx.hasTable)
        RuleB(true);
    // Must follow RuleB, which would otherwise open the column field because of an earlier tick.
    // Several series may be offered here, but starts unticked.
    f.severalSeries = 0;
    c.seriesColumn = false;
    RuleG();
    RuleA();
}

// While a name is being typed the grid options stay off, even if the text happens to match a known
// grid. They return when RuleE runs with true, as in GridChosen.
void GraphSourceLogic::GridEdited(const QString &text)
{
    f.gridName = text;
    RuleE(false);
    RuleF(false);
    RuleD();
    RuleA();
    f.csvNumber = 0;
}

// Keeps the result within 0 to 50. From the sub CSV marker -1, one step up gives 0.
void GraphSourceLogic::StepCount(int steps) { f.count = std::clamp(f.count + steps, 0, 50); }

// Steps the first column only and rewrites the whole text: "3,5" one step up becomes "4", without
// a second column. The lowest result is 1, also from blank text.
void GraphSourceLogic::StepTotalColumns(int steps)
{
    const int value = LeadingNumber(f.totalColumns) + steps;
    f.totalColumns = QString::number(value <= 0 ? 1 : value);
}

// Returns the text to show, or an empty string when import may go ahead. A linked tag is reported
// before the CSV limit, for which the caller passes -1 as listed.
QString GraphSourceLogic::ImportProblem(const std::vector<int> &numbers, int listed) const
{
    (void)numbers;
    if (!f.tag.isEmpty() && ctx.distributorTags.contains(f.tag))
        return QStringLiteral("CSVの追加設定は CSVデータの繋がりがあるとできません。");
    if (listed == -1)
        return QStringLiteral("最大CSV数を超えています。");
    return QString();
}

// True lets the page go. A missing grid name is announced but does not hold the user, and the tag
// is not checked in that case. Without a callback every tag is accepted.
bool GraphSourceLogic::Leave(const std::function<bool(const QString &)> &tagAccepted)
{
    if (f.source == Grid && f.gridName.isEmpty()) {
        say(tell, QStringLiteral("グリッドの指定がありません。"));
        return true;
    }
    return !tagAccepted || tagAccepted(f.tag);
}

// ============================================================ plot area

void GraphPastLogic::Load(const GRAPH_SETTING &s)
{
    // The arrays fix an order that Store relies on: lines are frame, main, sub, and texts are Y
    // scale, X scale, legend.
    kind = s.GraphType;
    f.legend = s.Hanrei;
    f.legendItem = s.StrapType;
    f.fillColour = s.PastColor;
    f.fillCode = s.PastPattern;
    // The record has no separate on/off field here: the special colour kNoColour is what marks the
    // area as unfilled.
    f.fillOn = s.PastColor != chart::kNoColour ? 1 : 0;
    f.lineWidth = {s.FrameLineWidth, s.MainLineWidth, s.SubLineWidth};
    f.lineKind = {s.FrameLineStyle, s.MainLineStyle, s.SubLineStyle};
    f.lineColour = {s.FrameLineColor, s.MainLineColor, s.SubLineColor};
    f.font = {s.YScaleFont, s.XScaleFont, s.LegendFont};
    f.style = {s.YFontStyle, s.XFontStyle, s.LegendFontStyle};
    f.textColour = {s.YFontColor, s.XFontColor, s.LegendFontColor};
    f.barSpacing = s.BarSpaceType;
    // A width of 0 is shown as blank, and Store reads blank as 0 again, so the value survives the
    // round trip.
    f.barWidth = s.BarSpace != 0 ? QString::number(s.BarSpace) : QString();
    f.barColours = s.BarColorType;
}

void GraphPastLogic::Store(GRAPH_SETTING &s) const
{
    s.Hanrei = b8(f.legend);
    s.StrapType = b8(f.legendItem);
    s.PastColor = f.fillColour;
    s.PastPattern = b8(f.fillCode);
    s.FrameLineWidth = b8(f.lineWidth[0]);
    s.MainLineWidth = b8(f.lineWidth[1]);
    s.SubLineWidth = b8(f.lineWidth[2]);
    s.FrameLineStyle = b8(f.lineKind[0]);
    s.MainLineStyle = b8(f.lineKind[1]);
    s.SubLineStyle = b8(f.lineKind[2]);
    s.FrameLineColor = f.lineColour[0];
    s.MainLineColor = f.lineColour[1];
    s.SubLineColor = f.lineColour[2];
    s.YScaleFont = f.font[0];
    s.XScaleFont = f.font[1];
    s.LegendFont = f.font[2];
    s.YFontStyle = b8(f.style[0]);
    s.XFontStyle = b8(f.style[1]);
    s.LegendFontStyle = b8(f.style[2]);
    s.YFontColor = f.textColour[0];
    s.XFontColor = f.textColour[1];
    s.LegendFontColor = f.textColour[2];
    // A radio group without a selection may hold -1, which is stored as 0 rather than as a
    // negative code.
    s.BarSpaceType = b8(std::max(0, f.barSpacing));
    s.BarSpace = std::int16_t(LeadingNumber(f.barWidth));
    s.BarColorType = b8(std::max(0, f.barColours));
}

// Derives the flags from the kind and current values without changing either. Kinds 5 to 7 have no
// Y text or area fill and offer the legend item instead.
GraphPastLogic::Controls GraphPastLogic::Rules(const ChartShared &shared) const
{
    Controls c;
    const bool segments = kind >= 5 && kind <= 7;
    if (kind == chart::kRadar || segments) {
        c.yLabel = QStringLiteral("目盛");
        c.xLabel = QStringLiteral("項目");
    } else {
        c.yLabel = QStringLiteral("Y軸目盛");
        c.xLabel = QStringLiteral("X軸目盛");
    }
    c.yTextEnabled = !segments;
    c.fillRadiosEnabled = !segments && kind != chart::kStock;
    c.fillEnabled = c.fillRadiosEnabled && f.fillOn == 1;
    c.legendItem = segments;
    // The shared flag lets a kind that is not a bar chart offer the bar settings once one of its
    // series is drawn as bars.
    const bool bars = kind == 0 || kind == 1 || kind == 9 || kind == 10 || shared.anyBars;
    c.barColours = bars;
    c.barSpacing = bars && kind != chart::kPareto;
    // A width can be typed only for spacing 2, the same value for which SpacingChosen keeps the
    // text.
    c.barWidthEnabled = c.barSpacing && f.barSpacing == 2;
    return c;
}

// Both values change together, because Store writes only the colour and the next Load derives the
// on/off state from it. Switching on starts with white.
void GraphPastLogic::FillChosen(bool on)
{
    f.fillOn = on ? 1 : 0;
    f.fillColour = on ? 0xFFFFFF : chart::kNoColour;
}

// Leaving spacing 2 empties the width, so Store writes 0 and no unused number stays behind.
void GraphPastLogic::SpacingChosen(int spacing)
{
    f.barSpacing = spacing;
    if (spacing != 2)
        f.barWidth.clear();
}

// ============================================================ series and items

void NewFill(int colourType, int n, std::int32_t &colour, std::int8_t &code)
{
    // The remainder walks through the tables and starts over at their end. Callers pass the new
    // count, starting at 1: with colour type 1 the first entry takes 0x00FF00 and code 1, and the
    // fourth returns to 0x0000FF with code 4. Otherwise the colour repeats after sixteen and the
    // code is 0. The divisors must match the table lengths.
    static const std::int32_t kFive[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF};
    static const std::int32_t kSeventeen[] = {
        0xFF8080, 0xFF80FF, 0x80FFFF, 0xFF9400, 0xFF0080, 0x8080FF, 0xFF8000, 0x9EFFFF,
        0x9E0076, 0xFF009E, 0x009EFF, 0xFF9E00, 0x9E00FF, 0x400080, 0x808040, 0xFF0000};
    if (colourType == 1) {
        colour = kFive[n % 4];
        code = b8(n % 7);
    } else {
        colour = kSeventeen[n % 16];
        code = 0;
    }
}

int StockRoleOf(int variant, int position)
{
    // One row per stock variant, one column per series position, counted from 1. Variant 0 gives
    // its first series role 2, its second none, and its third role 4.
    static const int kRoles[4][5] = {
        {2, -1, 4, -1, -1}, {1, 2, 3, 4, -1}, {0, 2, 3, 4, -1}, {0, 1, 2, 3, 4}};
    if (variant < 0 || variant > 3 || position < 1 || position > 5)
        return -1;
    return kRoles[variant][position - 1];
}

// The flags tell GraphSeriesLogic::Rules which settings a stock series offers, and the text tells
// the user. An unknown role, including -1 from StockRoleOf, offers nothing and shows a blank.
StockRole StockRoleInfo(int role)
{
    switch (role) {
    case 0: return {true, true, true, QStringLiteral("出来高棒グラフの 罫線、塗りつぶし、使用メモリｻｲﾄﾞを指定")};
    case 1: return {false, true, false, QStringLiteral("始値終値の 上昇時塗りつぶしを指定")};
    case 2: return {true, false, false, QStringLiteral("高値安値の 縦線、を指定")};
    case 3: return {false, false, false, QStringLiteral("設定なし")};
    case 4: return {true, true, true, QStringLiteral("始値終値の 罫線、下降時塗りつぶし、使用メモリｻｲﾄﾞを指定")};
    default: return {false, false, false, QStringLiteral(" ")};
    }
}

GraphSeriesLogic::Controls GraphSeriesLogic::Rules(const ChartShared &shared) const
{
    Controls c;
    const int kind = shared.kind;
    c.outMark = shared.upperLine || shared.lowerLine;
    c.roleShown = kind == chart::kStock;
    // Pareto and stock charts have a fixed series list. During a rename the list is locked as
    // well, so the selected index cannot shift under the name being edited.
    const bool listLocked = kind == chart::kPareto || kind == chart::kStock || editing;
    c.any = selected >= 0 && selected < int(series.size());
    c.append = !listLocked;
    c.insert = !listLocked && c.any;
    c.remove = !listLocked && c.any;
    c.scaleShown = kind == 0 || kind == 1 || kind == 3 || kind == 8;
    c.styleShown = kind == 3;
    // The flags below read the selected series, so without a valid selection the function ends
    // here.
    if (!c.any)
        return c;
    const SUBSIDI &s = series[size_t(selected)];
    if (kind == chart::kStock) {
        // The selection counts from 0 and the role table from 1, hence the added 1. Stock charts
        // are settled by role alone and skip the general rules below.
        const StockRole role = StockRoleInfo(StockRoleOf(shared.stockVariant, selected + 1));
        c.role = role.description;
        c.lineKind = c.lineColour = role.line;
        c.width = role.line && s.LineStyle == 0;
        c.widthText = role.line ? (s.LineStyle == 0 ? QString::number(s.LineWidth)
                                                    : QStringLiteral("1"))
                                : QString();
        c.fillRadios = role.fill;
        c.fill = role.fill && s.FillColor != chart::kNoColour;
        c.scale = role.scale;
        return c;
    }
    c.widthText = QString::number(s.LineWidth);
    // A width can be set only for line style 0, though the stored number is still shown for the
    // other styles.
    c.width = s.LineStyle == 0;
    c.marker = c.valueDisp = c.lineKind = c.lineColour = c.fillRadios = c.style = c.scale = true;
    c.fill = s.FillColor != chart::kNoColour;
    if (kind == chart::kLine || kind == chart::kPareto) {
        // Markers belong to series styles 0 and 3 only, even in a chart that otherwise supports
        // them.
        c.marker = s.SeriesGraph == 0 || s.SeriesGraph == 3;
    } else if (kind == chart::kRadar) {
        c.valueDisp = false;
    } else {
        c.marker = false;
    }
    // Needs the flags set above, since it takes the fill away again: in a line chart, styles 0 and
    // 3 have no fill of their own, nor has any series while bar colour type 1 is set.
    if (kind == chart::kLine && (shared.barColorType == 1 || s.SeriesGraph == 0 || s.SeriesGraph == 3)) {
        c.fillRadios = false;
        c.fill = false;
    }
    // Only bar kinds join their bars; the others keep it off too, which is
    // what their renderers draw.
    c.joinLine = kind == 0 || kind == 1 || kind == 9 || kind == 10;
    return c;
}

SUBSIDI GraphSeriesLogic::makeNew(const ChartShared &shared) const
{
    // The number follows the count, not the position: inserting before the first of three series
    // creates "系列4". The marker number wraps, so the eighteenth gets 0.
    const int n = int(series.size()) + 1;
    SUBSIDI s;
    s.Name = QStringLiteral("系列%1").arg(n);
    s.Marker = b8(n % 18);
    s.ValueDisp = 0;
    s.LineWidth = 1;
    s.LineStyle = 0;
    s.LineColor = 0;
    NewFill(shared.colourType, n, s.FillColor, s.FillPattern);
    return s;
}

// The new series goes before the selected one and takes over its index, so it is selected
// afterwards. The limit is tested first and reported even when nothing is selected.
bool GraphSeriesLogic::Insert(const ChartShared &shared)
{
    if (int(series.size()) >= chart::kMaxSeries) {
        say(tell, QStringLiteral("系列をこれ以上追加できません"));
        return false;
    }
    if (selected < 0 || selected >= int(series.size()))
        return false;
    series.insert(series.begin() + selected, makeNew(shared));
    return true;
}

bool GraphSeriesLogic::Append(const ChartShared &shared)
{
    if (int(series.size()) >= chart::kMaxSeries) {
        say(tell, QStringLiteral("系列をこれ以上追加できません"));
        return false;
    }
    series.push_back(makeNew(shared));
    // Selects the new entry, which also gives a list that was empty a valid selection.
    selected = int(series.size()) - 1;
    return true;
}

// The index stays, so the following series becomes selected. After removing the last one the
// selection moves back by one, and it becomes -1 when the list is empty.
void GraphSeriesLogic::Remove()
{
    if (selected < 0 || selected >= int(series.size()))
        return;
    series.erase(series.begin() + selected);
    if (selected >= int(series.size()))
        selected = int(series.size()) - 1;
    if (selected < 0 && !series.empty())
        selected = 0;
}

// Always ends the editing state, which unlocks the list in Rules. An empty name is refused by
// keeping the old one.
void GraphSeriesLogic::Rename(const QString &name)
{
    editing = false;
    if (!name.isEmpty() && selected >= 0 && selected < int(series.size()))
        series[size_t(selected)].Name = name;
}

void GraphSeriesLogic::FillChosen(bool on)
{
    if (selected < 0 || selected >= int(series.size()))
        return;
    SUBSIDI &s = series[size_t(selected)];
    // Switching off stores 255, which b8 turns into -1. The colour kNoColour is what Rules reads
    // as "no fill".
    s.FillPattern = b8(on ? 0 : 255);
    s.FillColor = on ? 0xFFFFFF : chart::kNoColour;
}

void GraphSeriesLogic::StyleChosen(int style)
{
    if (selected < 0 || selected >= int(series.size()))
        return;
    SUBSIDI &s = series[size_t(selected)];
    s.SeriesGraph = b8(style);
    // Style 3 offers markers, so a series that has none gets marker 1. An existing marker is kept.
    if (style == 3 && s.Marker == 0)
        s.Marker = 1;
}

// Must run before the plot area and item rules are asked, since both read this flag to decide
// about bar settings and item fills.
void GraphSeriesLogic::Leave(ChartShared &shared) const
{
    shared.anyBars = std::any_of(series.begin(), series.end(),
                                 [](const SUBSIDI &s) { return s.SeriesGraph == 1; });
}

// Tells whether items carry their own fill. Kinds 4 to 7 always do. With bar colour type 1, kinds
// 2 and 3 do so only if some series is drawn as bars. With other types only kinds 8 and 11 remain,
// and only without such bars.
bool GraphItemLogic::FillEditable(const ChartShared &shared)
{
    const int kind = shared.kind;
    if (kind >= 4 && kind <= 7)
        return true;
    if (shared.barColorType == 1)
        return (kind != 2 && kind != 3) || shared.anyBars;
    return (kind == 8 || kind == 11) && !shared.anyBars;
}

GraphItemLogic::Controls GraphItemLogic::Rules(const ChartShared &shared) const
{
    Controls c;
    const bool any = selected >= 0 && selected < int(items.size());
    c.append = !editing;
    c.insert = c.remove = any && !editing;
    // List buttons work for every kind, but the fill controls stay off when the items have no fill
    // of their own.
    if (!any || !FillEditable(shared))
        return c;
    c.fillRadios = true;
    c.fill = items[size_t(selected)].FillColor != chart::kNoColour;
    return c;
}

GRAPH_ITEM GraphItemLogic::makeNew(const ChartShared &shared) const
{
    const int n = int(items.size()) + 1;
    GRAPH_ITEM item;
    item.Name = QStringLiteral("項目%1").arg(n);
    NewFill(shared.colourType, n, item.FillColor, item.FillPattern);
    return item;
}

// Like the series list: the new item takes the selected index and pushes the old one back. A full
// list is reported before the selection is checked.
bool GraphItemLogic::Insert(const ChartShared &shared)
{
    if (int(items.size()) >= chart::kMaxItems) {
        say(tell, QStringLiteral("項目をこれ以上追加できません"));
        return false;
    }
    if (selected < 0 || selected >= int(items.size()))
        return false;
    items.insert(items.begin() + selected, makeNew(shared));
    return true;
}

bool GraphItemLogic::Append(const ChartShared &shared)
{
    if (int(items.size()) >= chart::kMaxItems) {
        say(tell, QStringLiteral("項目をこれ以上追加できません"));
        return false;
    }
    items.push_back(makeNew(shared));
    selected = int(items.size()) - 1;
    return true;
}

void GraphItemLogic::Remove()
{
    if (selected < 0 || selected >= int(items.size()))
        return;
    items.erase(items.begin() + selected);
    // The selection stays on the same index where possible, steps back after the last item is
    // removed, and ends at -1 for an empty list.
    if (selected >= int(items.size()))
        selected = int(items.size()) - 1;
    if (selected < 0 && !items.empty())
        selected = 0;
}

void GraphItemLogic::Rename(const QString &name)
{
    editing = false;
    if (!name.isEmpty() && selected >= 0 && selected < int(items.size()))
        items[size_t(selected)].Name = name;
}

void GraphItemLogic::FillChosen(bool on)
{
    if (selected < 0 || selected >= int(items.size()))
        return;
    GRAPH_ITEM &item = items[size_t(selected)];
    // The pattern is reset only when switching on. Switching off changes the colour alone, so the
    // old pattern number stays in the item.
    if (on)
        item.FillPattern = 0;
    item.FillColor = on ? 0xFFFFFF : chart::kNoColour;
}

// Returns the code that was really kept, so that the caller can correct its display. Pie and
// doughnut refuse codes from 10 up: 12 brings the message and is stored and returned as 0. Without
// a selection nothing is stored and the code comes back unchanged.
int GraphItemLogic::CodeChosen(int code, const ChartShared &shared)
{
    if (selected < 0 || selected >= int(items.size()))
        return code;
    if ((shared.kind == chart::kPie || shared.kind == chart::kDoughnut) && code >= 10) {
        say(tell, QStringLiteral("円グラフはグラデーションの塗りつぶしが設定ができません"));
        code = 0;
    }
    items[size_t(selected)].FillPattern = b8(code);
    return code;
}

// ============================================================ axes

void RangeLogic::Load(const GRAPH_SETTING &s)
{
    kind = s.GraphType;
    f.xDataType = s.XDataType;
    // Some kinds allow one data type only, whatever the record says. This must come before the
    // comma setting, which is dropped for text data.
    if (kind == chart::kPareto)
        f.xDataType = 1;
    else if (kind == chart::kHBar || kind == chart::kStackedHBar)
        f.xDataType = 0;
    f.xComma = (f.xDataType == 1 || kind == 8 || kind == 9 || kind == 10) ? 0 : s.XComma;
    f.xLabels = s.XScaleHidden == 0;
    // One stored number covers both Y axes: 0 means left labels only, 1 right only, 2 both, and
    // any other value neither.
    f.yLabels = s.YAxisDisp == 0 || s.YAxisDisp == 2;
    f.y2Labels = s.YAxisDisp == 1 || s.YAxisDisp == 2;
    f.autoScale = {s.XAuto, s.YAuto, s.Y2Auto};
    // Three values per axis in the order minimum, maximum, step. Store, Rules and AutoClicked all
    // index this as axis * 3 plus 0, 1 or 2.
    const double values[9] = {s.XMin, s.XMax, s.XStep, s.YMin, s.YMax,
                              s.YStep, s.Y2Min, s.Y2Max, s.Y2Step};
    for (int i = 0; i < 9; ++i)
        f.range[size_t(i)] = NumberToText(values[i]);
    f.yMinKept = s.YMinFixed;
    f.y2MinKept = s.Y2MinFixed;
    f.yComma = s.YComma;
    f.yGrid = s.YGridLine;
    f.xGrid = s.XGridLine;
    f.gridAxis = s.GridLineAxis;
    f.ySub = s.YSubScale;
    f.xSub = s.XSubScale;
    f.frame = s.LrFlameType;
    f.numDir = s.XNumLabelDir;
    f.strDir = s.XStrLabelDir;
    f.crossPoint = s.IntersectType;
    f.crossValue = NumberToText(s.IntersectValue);
}

// Raises a step that is too small for its range, which keeps an axis below 2000 steps. For 0 to
// 5000 with step 1, a thousandth is 5, so 5 is used. For 0 to 500 with step 0.1 it is 0.5, which
// truncates to 0, so 1 is used. An empty or reversed range leaves the step alone.
double RangeLogic::StepFloor(double minimum, double maximum, double step)
{
    const double thousandth = (maximum - minimum) / 1000;
    if (thousandth <= 0 || step >= thousandth)
        return step;
    const double whole = std::trunc(thousandth);
    return whole == 0 ? 1 : whole;
}

void RangeLogic::Store(GRAPH_SETTING &s) const
{
    s.XDataType = b8(std::max(0, f.xDataType));
    s.XComma = b8(f.xComma);
    s.XScaleHidden = f.xLabels ? 0 : 1;
    // The reverse of the reading in Load, with 3 for no labels on either side.
    s.YAxisDisp = f.yLabels && f.y2Labels ? 2 : f.yLabels ? 0 : f.y2Labels ? 1 : 3;
    s.XAuto = b8(f.autoScale[0]);
    s.YAuto = b8(f.autoScale[1]);
    s.Y2Auto = b8(f.autoScale[2]);
    double v[9];
    for (int i = 0; i < 9; ++i)
        v[i] = TextReal(f.range[size_t(i)]);
    // Only axes scaled by hand are corrected. An automatic axis keeps its stored numbers as they
    // are.
    for (int axis = 0; axis < 3; ++axis)
        if (!f.autoScale[size_t(axis)])
            v[axis * 3 + 2] = StepFloor(v[axis * 3], v[axis * 3 + 1], v[axis * 3 + 2]);
    s.XMin = v[0]; s.XMax = v[1]; s.XStep = v[2];
    s.YMin = v[3]; s.YMax = v[4]; s.YStep = v[5];
    s.Y2Min = v[6]; s.Y2Max = v[7]; s.Y2Step = v[8];
    s.YMinFixed = b8(f.yMinKept);
    s.Y2MinFixed = b8(f.y2MinKept);
    s.YComma = b8(f.yComma);
    s.YGridLine = b8(f.yGrid);
    s.XGridLine = b8(f.xGrid);
    s.GridLineAxis = b8(std::max(0, f.gridAxis));
    s.YSubScale = std::max(0, f.ySub);
    s.XSubScale = std::max(0, f.xSub);
    s.LrFlameType = b8(std::max(0, f.frame));
    s.XNumLabelDir = b8(f.numDir);
    s.XStrLabelDir = b8(f.strDir);
    s.IntersectType = b8(f.crossPoint);
    s.IntersectValue = TextReal(f.crossValue);
}

RangeLogic::Controls RangeLogic::Rules() const
{
    Controls c;
    const bool hbar = kind == chart::kHBar || kind == chart::kStackedHBar;
    c.dataTypeLabel = hbar ? QStringLiteral("Y座標ﾃﾞｰﾀﾀｲﾌﾟ") : QStringLiteral("X座標ﾃﾞｰﾀﾀｲﾌﾟ");
    c.radarOff = kind == chart::kRadar;
    // Pareto scales are not editable at all, so the remaining rules are skipped.
    if (kind == chart::kPareto) {
        c.range.fill(false);
        c.autoEnabled.fill(false);
        c.numericChoice = false;
        c.numDirs = false;
        return c;
    }
    const bool yAuto = f.autoScale[1], y2Auto = f.autoScale[2], xAuto = f.autoScale[0];
    // The minimum can be typed even with automatic scaling if it is marked as kept, while maximum
    // and step need scaling by hand.
    c.range[3] = f.yLabels && (!yAuto || f.yMinKept);
    c.range[4] = c.range[5] = f.yLabels && !yAuto;
    c.yKeep = yAuto && f.yLabels;
    c.autoEnabled[1] = f.yLabels;
    if (kind != chart::kRadar) {
        c.range[6] = f.y2Labels && (!y2Auto || f.y2MinKept);
        c.range[7] = c.range[8] = f.y2Labels && !y2Auto;
        c.y2Keep = y2Auto && f.y2Labels;
        c.autoEnabled[2] = f.y2Labels;
        c.range[0] = c.range[1] = c.range[2] = f.xLabels && !xAuto;
        const bool text = f.xDataType == 1;
        c.numDirs = !text;
        c.strDirs = text;
        c.xComma = !text && !hbar;
    } else {
        c.autoEnabled[2] = false;
        c.autoEnabled[0] = false;
        c.numDirs = c.strDirs = c.xComma = false;
        c.numericChoice = c.textChoice = c.y2Labels = c.gridRight = false;
    }
    // Has to follow the general rules, because it switches off flags they may just have set for a
    // horizontal bar chart.
    if (hbar) {
        c.textChoice = false;
        c.strDirs = false;
        c.y2Labels = false;
        c.gridRight = false;
        c.autoEnabled[0] = false;
        c.hbarNote = true;
        c.xComma = false;
    }
    c.cross = kind == chart::kBar || kind == chart::kHBar;
    c.crossValue = c.cross && f.crossPoint == 1;
    return c;
}

// Takes the state before the click, so a ticked box means that automatic scaling is now being
// switched off.
void RangeLogic::AutoClicked(Axis axis, bool wasTicked, const ChartShared &shared)
{
    const size_t a = size_t(axis);
    f.autoScale[a] = wasTicked ? 0 : 1;
    if (!wasTicked)
        return;
    const double minimum = TextReal(f.range[a * 3]);
    const double maximum = TextReal(f.range[a * 3 + 1]);
    const double step = TextReal(f.range[a * 3 + 2]);
    // Numbers unusable for a scale by hand are replaced by the automatic ones, all three at once.
    // "0", "0" and blank are replaced, while "0", "100", "10" stay.
    if ((minimum == 0 && maximum == 0) || step == 0) {
        for (size_t i = 0; i < 3; ++i)
            f.range[a * 3 + i] = NumberToText(shared.autoScale[a * 3 + i]);
    }
}

// ============================================================ control lines

void ControlLineLogic::Load(const GRAPH_SETTING &s)
{
    // Numbers are held as text so that the user can type freely. Store converts them with
    // TextReal, which makes blank or unreadable input 0.
    f.upper = s.UclDisp;
    f.lower = s.LclDisp;
    f.upperValue = NumberToText(s.UclValue);
    f.lowerValue = NumberToText(s.LclValue);
    f.width = s.CtrlLineWidth;
    f.kind = s.CtrlLineStyle;
    f.colour = s.CtrlLineColor;
    f.band = s.CtrlFill;
    f.bandCode = s.CtrlFillPattern;
    f.bandColour = s.CtrlFillColor;
    f.centre = s.CenterDisp;
    f.centreAtValues = s.CenterAtValue;
    f.centreWidth = s.CenterLineWidth;
    f.centreKind = s.CenterLineStyle;
    f.centreColour = s.CenterLineColor;
    f.centreX = NumberToText(s.CenterX);
    f.centreY = NumberToText(s.CenterY);
}

void ControlLineLogic::Store(GRAPH_SETTING &s) const
{
    s.UclDisp = std::int16_t(f.upper);
    s.LclDisp = std::int16_t(f.lower);
    s.UclValue = TextReal(f.upperValue);
    s.LclValue = TextReal(f.lowerValue);
    s.CtrlLineWidth = b8(f.width);
    // Line kinds and the band code may be -1 when nothing is chosen, and that is stored as 0.
    s.CtrlLineStyle = b8(std::max(0, f.kind));
    s.CtrlLineColor = f.colour;
    s.CtrlFill = std::int16_t(f.band);
    s.CtrlFillPattern = std::int16_t(std::max(0, f.bandCode));
    s.CtrlFillColor = f.bandColour;
    s.CenterDisp = b8(f.centre);
    s.CenterAtValue = b8(f.centreAtValues);
    s.CenterLineWidth = b8(f.centreWidth);
    s.CenterLineStyle = b8(std::max(0, f.centreKind));
    s.CenterLineColor = f.centreColour;
    s.CenterX = TextReal(f.centreX);
    s.CenterY = TextReal(f.centreY);
}

// ============================================================ 3-D

void Graph3DLogic::Load(const GRAPH_SETTING &s)
{
    kind = s.GraphType;
    mode = s.Disp3DType;
    rotateY = s.RotateY;
    rotateX = s.RotateX;
    height = s.Height3D;
    depth = s.Depth3D;
}

void Graph3DLogic::Store(GRAPH_SETTING &s) const
{
    s.Disp3DType = mode;
    s.RotateY = std::int16_t(rotateY);
    s.RotateX = std::int16_t(rotateX);
    s.Height3D = std::int16_t(height);
    s.Depth3D = std::int16_t(depth);
}

// Height cannot be set for the bar kinds 0, 1, 9 and 10, the same four that KindName gives 3-D
// names.
bool Graph3DLogic::HeightEnabled() const
{
    return !(kind == 0 || kind == 1 || kind == 9 || kind == 10);
}

// Stricter than LeadingNumber: the whole text must be a number, so "12a" gives 0 here and not 12.
int Graph3DLogic::TextNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace chartpages
