// The "@Graph" block: its key table for the block grammar, with the readers
// and writers of the lines that have a shape of their own.

#include "engine/chart/graphblock.h"

#include "engine/base/blockgrammar.h"

#include <cstdint>
#include <vector>

using namespace formfile;
using namespace formblock;

namespace {

// What the key functions need besides the data set. ReadLine fills the fields for reading, and
// WriteGraphBlock sets fontIndex alone.
struct GraphEnv : EnvBase {
    int offsetX = 0;
    int offsetY = 0;
    int fontCount = 0;
    // Null while a block is written. readFonts follows this pointer without a test, so it must be
    // set before a line is read.
    const GraphBlockReader::FontAt *fonts = nullptr;
    // Points at the reader's own entry, which readSeries fills value by value and copies into the
    // list when it is complete.
    SUBSIDI *series = nullptr;  // the entry being read of a "SUBSIDI" line
    GRAPH_ITEM *item = nullptr;  // the entry being read of an "ITEM" line
    std::function<void(const QString &)> note;
    // The counterpart for writing: null while lines are read, and followed without a test by
    // writeFonts.
    const std::function<int(const CFont *)> *fontIndex = nullptr;
};

using D = GRAPH_DATASET;
using Key = BlockKey<D, GraphEnv>;

// Used for lines with a key and for bare tag lines alike, so that both are split into values by
// the same rules.
constexpr LineRules kRules{KeyMark::Bang, true, true};

// Keeps the low eight bits, so a number outside -128 to 127 wraps round: 300 becomes 44.
std::int8_t b8(int v) { return std::int8_t(v); }

// Gives the address of one setting and ignores the index, so it suits keys with a single value.
#define GRAPH_FIELD(name) [](D &d, int) -> FieldPtr { return &d.Setting.name; }
// Gives the address of the setting at position i. The value kinds and the addresses of a key are
// matched by position, so the two lists need the same order and length; {} fills a place that has
// no setting behind it.
#define GRAPH_FIELDS(...)                                                                 \
    [](D &d, int i) -> FieldPtr {                                                        \
        GRAPH_SETTING &s = d.Setting;                                                    \
        FieldPtr f[] = {__VA_ARGS__};                                                    \
        return f[i];                                                                     \
    }

// True for the pie, the ring and the band chart. It decides in both directions: the STRAPTYPE key
// is written for these kinds, while keys that go through axes are left out.
bool round(const D &d)
{
    const int kind = d.Setting.GraphType;
    return kind == 5 || kind == 6 || kind == 7;
}

// Keys of the axes are written for charts that have axes.
template <bool (*Also)(const GRAPH_SETTING &)>
bool axes(const D &d, const GraphEnv &)
{
    return !round(d) && Also(d.Setting);
}

// For keys that need nothing more than a chart with axes.
bool always(const GRAPH_SETTING &) { return true; }
// One visible limit is enough, because both limits and their shared line settings stand in a
// single MANAGELINE entry.
bool controlLines(const GRAPH_SETTING &s) { return s.UclDisp != 0 || s.LclDisp != 0; }
bool centerLine(const GRAPH_SETTING &s) { return s.CenterDisp > 0; }
// The kinds are the upright and the horizontal bars, side by side or stacked.
bool intersects(const GRAPH_SETTING &s)
{
    const int kind = s.GraphType;
    return kind == 0 || kind == 1 || kind == 9 || kind == 10;
}
bool candles(const GRAPH_SETTING &s) { return s.GraphType == 11; }

// A fill colour: an empty value for "none".
void fill(KeyWriter &line, std::int32_t v)
{
    // Tested before the conversion to COLORREF, since the marker for "none" would otherwise be
    // written out as if it were a colour.
    if (v != chart::kNoColour)
        line.hex(COLORREF(v));
    else
        line.raw(QStringView());
}

// Moves the rectangle by the reader's offsets, to the right by offsetX and up by offsetY. With
// offsets 10 and 20, the values 100, 200, 300, 400 become 110, 180, 310, 380. A short line leaves
// the remaining sides as they were, and values after the fourth start again at the left side.
void readRect(D &d, KeyLine &line, GraphEnv &env)
{
    RECT &r = d.Setting.RectSetting;
    for (int i = 0; i < line.count(); ++i) {
        const int v = line.number(i);
        switch (i % 4) {
        case 0: r.left = v + env.offsetX; break;
        case 1: r.top = v - env.offsetY; break;
        case 2: r.right = v + env.offsetX; break;
        default: r.bottom = v - env.offsetY; break;
        }
    }
}

// Takes the fonts of the X scale, the Y scale and the legend in turn, three values to a round.
void readFonts(D &d, KeyLine &line, GraphEnv &env)
{
    GRAPH_SETTING &s = d.Setting;
    for (int i = 0; i < line.count(); ++i) {
        int index = line.number(i);
        // An index outside the palette falls back to the first font. This includes the -1 that
        // writeFonts puts out when it has no index function.
        if (index < 0 || index >= env.fontCount)
            index = 0;
        // Calls the font function just when there is one and the palette is not empty; otherwise
        // the setting gets an empty font reference.
        const FontRef font = *env.fonts && env.fontCount > 0 ? (*env.fonts)(index) : FontRef();
        (i % 3 == 0 ? s.XScaleFont : i % 3 == 1 ? s.YScaleFont : s.LegendFont) = font;
    }
}

void writeFonts(QString &out, const D &d, const GraphEnv &env)
{
    const GRAPH_SETTING &s = d.Setting;
    auto font = [&](const FontRef &f) { return *env.fontIndex ? (*env.fontIndex)(f.get()) : -1; };
    KeyWriter(out, u"FONT").n(font(s.XScaleFont)).n(font(s.YScaleFont)).n(font(s.LegendFont));
}

// Reads the fill and the bar layout. The places are fixed by the line, and writePast has to put
// the five values out in the same order.
void readPast(D &d, KeyLine &line, GraphEnv &)
{
    GRAPH_SETTING &s = d.Setting;
    for (int i = 0; i < line.count(); ++i) {
        switch (i % 5) {
        case 0:
            // An empty value has to be told apart from black here, because it stands for no fill.
            s.PastColor = line.empty(i) ? chart::kNoColour : std::int32_t(line.rgb(i));
            break;
        case 1: s.PastPattern = b8(line.number(i)); break;
        case 2: s.BarSpaceType = b8(line.number(i)); break;
        case 3: s.BarColorType = b8(line.number(i)); break;
        default: s.BarSpace = std::int16_t(line.number(i)); break;
        }
    }
}

void writePast(QString &out, const D &d, const GraphEnv &)
{
    const GRAPH_SETTING &s = d.Setting;
    KeyWriter line(out, u"PAST");
    fill(line, s.PastColor);
    line.n(s.PastPattern).n(s.BarSpaceType).n(s.BarColorType).n(s.BarSpace);
}

// Reads entries of eleven values each. The first value resets the entry, so nothing carries over
// from the one before, and the eleventh adds it to the list. Several lines add to the same list,
// since it is not cleared here.
void readSeries(D &d, KeyLine &line, GraphEnv &env)
{
    SUBSIDI &e = *env.series;
    for (int i = 0; i < line.count(); ++i) {
        switch (i % 11) {
        case 0: e = SUBSIDI(); e.Marker = b8(line.number(i)); break;
        case 1: e.ValueDisp = b8(line.number(i)); break;
        case 2: e.LineWidth = b8(line.number(i)); break;
        case 3: e.LineStyle = b8(line.number(i)); break;
        case 4: e.LineColor = line.rgb(i); break;
        case 5: e.FillPattern = b8(line.number(i)); break;
        case 6:
            // An empty fill colour leaves the value that a fresh SUBSIDI has.
            if (!line.empty(i))
                e.FillColor = std::int32_t(line.rgb(i));
            break;
        case 7: e.Name = line.text(i, LineBreaks::Marker); break;
        case 8: e.SeriesGraph = b8(line.number(i)); break;
        case 9: e.ScaleSide = b8(line.number(i)); break;
        default: {
            // Two settings share this number, the tens for JoinLine and the units for
            // OutMarkChange: 12 gives 1 and 2. writeSeries joins them again as OutMarkChange + 10
            // * JoinLine.
            const int v = line.number(i);
            e.JoinLine = b8(v / 10);
            e.OutMarkChange = b8(v % 10);
            // Entries past the limit are still read to their end, so that the count of eleven
            // stays in step, but they are not stored.
            if (int(d.Series.size()) < chart::kMaxSeries)
                d.Series.push_back(e);
            else
                env.note(QStringLiteral("@Graph: more than %1 series; the rest is dropped")
                             .arg(chart::kMaxSeries));
            break;
        }
        }
    }
    // An unfinished entry has not reached the list at this point, so there is nothing to take
    // back; the note alone tells of it.
    if (line.count() % 11)
        env.note(QStringLiteral("@Graph: a series entry without its eleventh value is dropped"));
}

void writeSeries(QString &out, const D &d, const GraphEnv &)
{
    // Checked before the KeyWriter is made, so a chart without series gets no SUBSIDI line at all.
    if (d.Series.empty())
        return;
    KeyWriter line(out, u"SUBSIDI");
    for (const SUBSIDI &e : d.Series) {
        // The order must match the cases of readSeries, which differs from the usual one in
        // places: the width stands before the style, and the name follows the fill colour.
        line.n(e.Marker).n(e.ValueDisp).n(e.LineWidth).n(e.LineStyle).hex(e.LineColor)
            .n(e.FillPattern);
        fill(line, e.FillColor);
        line.quoted(e.Name, LineBreaks::Marker).n(e.SeriesGraph).n(e.ScaleSide)
            .n(e.OutMarkChange + 10 * e.JoinLine);
    }
}

// Reads entries of three values: pattern, colour and name. The name comes last and completes the
// entry, so an item cut off before it is not stored.
void readItems(D &d, KeyLine &line, GraphEnv &env)
{
    GRAPH_ITEM &e = *env.item;
    for (int i = 0; i < line.count(); ++i) {
        switch (i % 3) {
        case 0: e = GRAPH_ITEM(); e.FillPattern = b8(line.number(i)); break;
        case 1:
            // As with the series, an empty colour keeps the default of the fresh entry.
            if (!line.empty(i))
                e.FillColor = std::int32_t(line.rgb(i));
            break;
        default:
            e.Name = line.text(i, LineBreaks::Marker);
            if (int(d.Items.size()) < chart::kMaxItems)
                d.Items.push_back(e);
            else
                env.note(QStringLiteral("@Graph: more than %1 items; the rest is dropped")
                             .arg(chart::kMaxItems));
            break;
        }
    }
    if (line.count() % 3)
        env.note(QStringLiteral("@Graph: an item entry without its name is dropped"));
}

void writeItems(QString &out, const D &d, const GraphEnv &)
{
    if (d.Items.empty())
        return;
    // Made after the empty test, so that a chart without items gets no ITEM line.
    KeyWriter line(out, u"ITEM");
    for (const GRAPH_ITEM &e : d.Items) {
        line.n(e.FillPattern);
        fill(line, e.FillColor);
        line.quoted(e.Name, LineBreaks::Marker);
    }
}

// Writes five values, or nine when the series names need them. The order is that of the address
// list under GRIDDATAINF in the key table.
void writeGridData(QString &out, const D &d, const GraphEnv &)
{
    const GRAPH_SETTING &s = d.Setting;
    KeyWriter line(out, u"GRIDDATAINF");
    line.quoted(d.GridName, LineBreaks::Marker).n(s.ValueLimit).n(s.DataDirection)
        .n(s.SkipFirstColumn).n(s.HeaderMode);
    // One of these three flags brings out the last four values together; a SeriesNameColumn
    // without a flag is not written.
    if (s.SeriesByName || s.TakeSeriesNames || s.NamesFromGridTitles)
        line.n(s.SeriesByName).n(s.SeriesNameColumn).n(s.TakeSeriesNames)
            .n(s.NamesFromGridTitles);
}

// Handles the fifth value of CSVADDTYPE, the file name, for which the key table lists no value
// kind. A line with fewer than five values leaves the name as it was.
void checkCsvName(D &d, KeyLine &line, GraphEnv &env)
{
    if (line.count() < 5)
        return;
    const QString name = line.values[4].text.toString();
    if (IsPlainCsvName(name)) {
        d.AddCsvName = name;
    } else {
        // A refused name is emptied and noted, but the line's four other values are not changed
        // here.
        d.AddCsvName.clear();
        env.note(QStringLiteral("@Graph: additional CSV name \"%1\" is not a plain file "
                                "name and is dropped")
                     .arg(name));
    }
}

void writeCsvAdd(QString &out, const D &d, const GraphEnv &)
{
    const GRAPH_SETTING &s = d.Setting;
    // With type 0 or less the whole line is left out, and with it the file name, even when one is
    // set.
    if (s.CsvAddType > 0)
        KeyWriter(out, u"CSVADDTYPE").n(s.CsvAddType).n(s.AddCsvSkipFirst).n(s.AddCsvItemNames)
            .n(s.AddCsvSeriesNames).raw(d.AddCsvName);
}

// Reads up to eight values: four settings, one place that is skipped, and three columns.
void readTableSelect(D &d, KeyLine &line, GraphEnv &)
{
    GRAPH_SETTING &s = d.Setting;
    // Cleared first because a line may end early. The columns it does not name then count as
    // unused instead of keeping older values.
    s.TableCols.fill(0);
    for (int i = 0; i < line.count() && i < 8; ++i) {
        switch (i) {
        case 0: s.TableSelect = b8(line.number(i)); break;
        case 1: s.TableGraphType = b8(line.number(i)); break;
        case 2: s.TableRank = std::int16_t(line.number(i)); break;
        case 3: s.TableNames = b8(line.number(i)); break;
        case 4: break;
        // The line counts columns from 0 and uses -1 for none, while the setting counts from 1 and
        // uses 0 for none. The values 3, -1, 5 are therefore stored as 4, 0, 6.
        default: s.TableCols[size_t(i - 5)] = std::int16_t(line.number(i) + 1); break;
        }
    }
}

void writeTableSelect(QString &out, const D &d, const GraphEnv &)
{
    const GRAPH_SETTING &s = d.Setting;
    if (s.TableSelect == 0)
        return;
    KeyWriter line(out, u"TABLESELECT");
    // The empty value at the end fills the fifth place, which the reader skips. Without it the
    // columns would be read one place too early.
    line.n(s.TableSelect).n(s.TableGraphType).n(s.TableRank).n(s.TableNames).raw(QString());
    // Every column is written, empty ones as -1, so that a set column after
    // an empty one is not lost (3, 0, 5 reads back as 3, 0, 5).
    int last = 0;
    // Finds the end of the used columns, so empty ones after it are cut: 4, 0, 0 is written as the
    // single value 3.
    for (int i = 0; i < 3; ++i) {
        if (s.TableCols[size_t(i)] != 0)
            last = i + 1;
    }
    for (int i = 0; i < last; ++i)
        line.n(s.TableCols[size_t(i)] - 1);
}

constexpr Values kByte{Value::Byte};
constexpr Values kShort{Value::Short};

// The block's keys in the writer's order.
const Key kKeys[] = {
    {u"Tag", Spread::Last, {Value::Marked}, [](D &d, int) -> FieldPtr { return &d.Tag; }},
    {u"RECT", Spread::Cyclic, {Value::Int, Value::Int, Value::Int, Value::Int},
     GRAPH_FIELDS(&s.RectSetting.left, &s.RectSetting.top, &s.RectSetting.right,
                  &s.RectSetting.bottom),
     When::Always, nullptr, readRect},
    {u"GRAPHTYPE", Spread::Last, kShort, GRAPH_FIELD(GraphType)},
    {u"MODE", Spread::Cyclic, {Value::Byte, Value::Byte, Value::Byte},
     GRAPH_FIELDS(&s.PageDisplayMode, &s.TablePosition, &s.PerRecordData)},
    {u"EDITPAGE", Spread::Fixed, kByte, GRAPH_FIELD(EditPage), When::NonZero},
    {u"FONT", Spread::Own, {}, nullptr, When::Always, nullptr, readFonts, nullptr, writeFonts},
    {u"LINE", Spread::Cyclic,
     {Value::Byte, Value::Byte, Value::Rgb, Value::Byte, Value::Byte, Value::Rgb},
     GRAPH_FIELDS(&s.MainLineStyle, &s.MainLineWidth, &s.MainLineColor, &s.FrameLineStyle,
                  &s.FrameLineWidth, &s.FrameLineColor)},
    {u"SUBLINE", Spread::Fixed,
     {Value::Zero, Value::Zero, Value::Zero, Value::Zero, Value::Byte, Value::Byte, Value::Rgb},
     GRAPH_FIELDS({}, {}, {}, {}, &s.SubLineStyle, &s.SubLineWidth, &s.SubLineColor)},
    {u"SCALE", Spread::Cyclic,
     {Value::Zero, Value::Byte, Value::Rgb, Value::Byte, Value::Rgb},
     GRAPH_FIELDS({}, &s.XFontStyle, &s.XFontColor, &s.YFontStyle, &s.YFontColor)},
    {u"DATA", Spread::Cyclic, {Value::Byte, Value::Rgb},
     GRAPH_FIELDS(&s.LegendFontStyle, &s.LegendFontColor)},
    {u"PAST", Spread::Own, {}, nullptr, When::Always, nullptr, readPast, nullptr, writePast},
    {u"SUBSIDI", Spread::Own, {}, nullptr, When::Always, nullptr, readSeries, nullptr,
     writeSeries},
    {u"ITEM", Spread::Own, {}, nullptr, When::Always, nullptr, readItems, nullptr, writeItems},
    {u"GRIDDATAINF", Spread::Fixed,
     {Value::Marked, Value::Int, Value::Byte, Value::Byte, Value::Byte, Value::Byte,
      Value::Short, Value::Byte, Value::Byte},
     [](D &d, int i) -> FieldPtr {
         GRAPH_SETTING &s = d.Setting;
         // The position in this list is the position of the value in the line, and writeGridData
         // puts its values out in the same order. GridName is taken from the data set itself, the
         // others from its settings.
         FieldPtr f[] = {&d.GridName,     &s.ValueLimit,       &s.DataDirection,
                         &s.SkipFirstColumn, &s.HeaderMode,    &s.SeriesByName,
                         &s.SeriesNameColumn, &s.TakeSeriesNames, &s.NamesFromGridTitles};
         return f[i];
     },
     When::Always, nullptr, nullptr, nullptr, writeGridData},
    {u"CSVADDTYPE", Spread::Fixed, {Value::Short, Value::Byte, Value::Byte, Value::Byte},
     GRAPH_FIELDS(&s.CsvAddType, &s.AddCsvSkipFirst, &s.AddCsvItemNames,
                  &s.AddCsvSeriesNames),
     When::Always, nullptr, nullptr, checkCsvName, writeCsvAdd},
    {u"FROMSUBCSV", Spread::Fixed, kByte, GRAPH_FIELD(FromSubCsv), When::Positive},
    {u"TABLESELECT", Spread::Own, {}, nullptr, When::Always, nullptr, readTableSelect, nullptr,
     writeTableSelect},
    {u"HANREI", Spread::Last, kByte, GRAPH_FIELD(Hanrei)},
    {u"STRAPTYPE", Spread::Last, kByte, GRAPH_FIELD(StrapType), When::Custom,
     [](const D &d, const GraphEnv &) { return round(d); }},
    {u"LRFLAMETYPE", Spread::Last, kByte, GRAPH_FIELD(LrFlameType), When::Custom,
     axes<always>},
    {u"XSTREDIT", Spread::Fixed, {Value::Byte, Value::Byte, Value::Byte},
     GRAPH_FIELDS(&s.XDataType, &s.XNumLabelDir, &s.XStrLabelDir), When::Custom, axes<always>},
    {u"XMEMORIATRIVUTE", Spread::Fixed,
     {Value::Byte, Value::Byte, Value::Byte, Value::Int, Value::Byte, Value::Byte},
     GRAPH_FIELDS(&s.XAuto, &s.XScaleHidden, &s.XGridLine, &s.XSubScale, &s.GridLineAxis,
                  &s.XComma),
     When::Custom, axes<always>},
    {u"YMEMORIATRIVUTE", Spread::Fixed,
     {Value::Byte, Value::Byte, Value::Byte, Value::Int, Value::Byte, Value::Byte, Value::Byte,
      Value::Byte},
     GRAPH_FIELDS(&s.YAuto, &s.YAxisDisp, &s.YGridLine, &s.YSubScale, &s.Y2Auto, &s.YComma,
                  &s.YMinFixed, &s.Y2MinFixed),
     When::Custom, axes<always>},
    {u"MEMORI", Spread::Fixed,
     {Value::Real, Value::Real, Value::Real, Value::Real, Value::Real, Value::Real,
      Value::Real, Value::Real, Value::Real},
     GRAPH_FIELDS(&s.XMin, &s.XMax, &s.XStep, &s.YMin, &s.YMax, &s.YStep, &s.Y2Min, &s.Y2Max,
                  &s.Y2Step),
     When::Custom, axes<always>},
    {u"MANAGELINE", Spread::Fixed,
     {Value::Real, Value::Real, Value::Short, Value::Short, Value::Byte, Value::Byte,
      Value::Rgb, Value::Short, Value::Short, Value::Rgb},
     GRAPH_FIELDS(&s.UclValue, &s.LclValue, &s.UclDisp, &s.LclDisp, &s.CtrlLineWidth,
                  &s.CtrlLineStyle, &s.CtrlLineColor, &s.CtrlFill, &s.CtrlFillPattern,
                  &s.CtrlFillColor),
     When::Custom,
     axes<controlLines>},
    {u"CENTERLINE", Spread::Fixed,
     {Value::Byte, Value::Byte, Value::Byte, Value::Byte, Value::Rgb, Value::Real,
      Value::Real},
     GRAPH_FIELDS(&s.CenterDisp, &s.CenterAtValue, &s.CenterLineWidth, &s.CenterLineStyle,
                  &s.CenterLineColor, &s.CenterX, &s.CenterY),
     When::Custom, axes<centerLine>},
    {u"INTERSECT", Spread::Fixed, {Value::Byte, Value::Real},
     GRAPH_FIELDS(&s.IntersectType, &s.IntersectValue), When::Custom,
     axes<intersects>},
    {u"KABUKATYP", Spread::Fixed, kShort, GRAPH_FIELD(KabukaType), When::Custom,
     axes<candles>},
    {u"3DTYPE", Spread::Fixed,
     {Value::Int, Value::Short, Value::Short, Value::Short, Value::Short},
     GRAPH_FIELDS(&s.Disp3DType, &s.RotateY, &s.RotateX, &s.Height3D, &s.Depth3D),
     When::NonZero},
};

#undef GRAPH_FIELD
#undef GRAPH_FIELDS

} // namespace

// An empty name is accepted and means that no file is named. "sales.csv" passes, while
// "data/sales.csv" does not.
bool IsPlainCsvName(const QString &name)
{
    if (name.isEmpty())
        return true;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':'))
        return false;  // folders, drives and schemes ("http:") all need one of these
    // Two dots in a row are refused anywhere in the name, so "a..csv" fails as well as "..".
    if (name == u"." || name.contains(QStringLiteral("..")))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 32)
            return false;
    }
    return true;
}

// Sets the values that hold when the block has no FONT or PAST line: the first palette font for
// all three texts, and no fill.
GraphBlockReader::GraphBlockReader(int offsetX, int offsetY, int fontCount, FontAt fonts)
    : m_offsetX(offsetX), m_offsetY(offsetY), m_fontCount(fontCount), m_fonts(std::move(fonts))
{
    GRAPH_SETTING &s = definition.Setting;
    // Reads the member and not the parameter, whose contents have been moved away by this point.
    const FontRef first = m_fonts && m_fontCount > 0 ? m_fonts(0) : FontRef();
    s.XScaleFont = s.YScaleFont = s.LegendFont = first;
    s.PastColor = chart::kNoColour;
}

// Each problem sets unsupported, but just the first message is kept; reading goes on after it.
void GraphBlockReader::note(const QString &problem)
{
    unsupported = true;
    if (error.isEmpty())
        error = problem;
}

// Reads one line of the block into definition. The line is split, its key is looked up in the
// table, and ReadKey does the rest with an environment made for this line.
void GraphBlockReader::ReadLine(QStringView text)
{
    KeyLine line;
    // A line without the mark is read with this first entry, so Tag has to stay at the top of the
    // table.
    const Key *key = &kKeys[0];
    if (!SplitKeyLine(text, kRules, line)) {
        // A line without the mark carries the tag from its second character.
        QStringView rest = text.size() > 1 ? text.sliced(1) : QStringView();
        // A comma straight after the first character is a separator and not part of the tag:
        // "X,T1" gives T1.
        if (rest.startsWith(u','))
            rest = rest.sliced(1);
        line.values = SplitValues(rest, kRules);
    } else if (!(key = FindKey(kKeys, line.key))) {
        // An unknown key costs just its own line; the note is made and the next lines can still be
        // read.
        note(QStringLiteral("@Graph: unknown key \"%1\" skipped").arg(line.key.toString()));
        return;
    }
    GraphEnv env;
    env.offsetX = m_offsetX;
    env.offsetY = m_offsetY;
    env.fontCount = m_fontCount;
    // These pointers lead to members of the reader, so they stay valid for the whole ReadKey call
    // below.
    env.fonts = &m_fonts;
    env.series = &m_series;
    env.item = &m_item;
    env.note = [this](const QString &problem) { note(problem); };
    ReadKey(*key, definition, line, env);
}

// Appends the block to out, with the keys in the order of the table. The function is passed on by
// address and has to live as long as this call; an empty one makes the font numbers -1.
void WriteGraphBlock(QString &out, const GRAPH_DATASET &data,
                     const std::function<int(const CFont *)> &fontIndex)
{
    GraphEnv env;
    env.fontIndex = &fontIndex;
    out += QStringLiteral("\n@Graph\n");
    WriteKeys(out, kKeys, data, env);
    out += u'\n';
}
