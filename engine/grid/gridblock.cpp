// The "@Grid" block: its key table for the block grammar, with the readers and
// writers of the lines that have a shape of their own.

#include "engine/grid/gridblock.h"

#include "engine/base/blockgrammar.h"
#include "engine/device/geometry.h"

#include <algorithm>
#include <cstdint>

using namespace formfile;
using namespace formblock;
using namespace grid;

namespace {

// What the line readers and writers need beside the grid itself. ReadLine fills in the offsets,
// the font lookup and the colour list; WriteGridBlock fills in the font numbering. The pointers
// are borrowed and must outlive the one read or write call, and those of the other direction stay
// null.
struct GridEnv : EnvBase {
    int offsetX = 0;
    int offsetY = 0;
    const GridBlockReader::FontLookup *fonts = nullptr;
    std::vector<std::pair<int, COLORREF>> *colours = nullptr;
    const std::function<int(const CFont *)> *fontNumber = nullptr;
};

using Key = BlockKey<GRIDDEFAULT, GridEnv>;
using G = GRIDDEFAULT;

constexpr LineRules kRules{KeyMark::QuotedStrict};

// Keeps the low eight bits and reads them as signed: 255 becomes -1 and 200 becomes -56.
int asByte(int v) { return std::int8_t(v); }
// Asked before a column from a line is kept, since columns later serve as indices into arrays of
// kMaxColumns entries.
bool validColumn(int c) { return c >= 0 && c < kMaxColumns; }

// ----------------------------------------------------------- shared shapes

// Pairs (column, value) appended to a list; written all, or only the positive.
template <std::vector<COLMKAZARI> G::*List, bool PositiveOnly>
struct Pairs {
    // Adds to the list, so a key that appears on two lines gathers the pairs of both. A pair with
    // a bad column is dropped and marks the block unsupported, but the pairs after it are still
    // read.
    static void read(G &g, KeyLine &line, GridEnv &env)
    {
        const int count = line.count();
        for (int i = 0; i + 1 < count; i += 2) {
            const int c = asByte(line.number(i));
            if (!validColumn(c)) {
                env.unsupported = true;
                continue;
            }
            (g.*List).push_back(COLMKAZARI{c, asByte(line.number(i + 1))});
        }
        // A last column without a value is not stored, just reported.
        if (count % 2)
            env.unsupported = true;
    }
    static void write(QString &out, const G &g, const GridEnv &, const char16_t *key)
    {
        const auto &list = g.*List;
        // Decides first whether a pair will be written at all, so that a list with nothing but
        // zeros under PositiveOnly does not leave a key without values.
        const bool any = std::any_of(list.begin(), list.end(), [](const COLMKAZARI &e) {
            return !PositiveOnly || e.value > 0;
        });
        if (!any)
            return;
        KeyWriter line(out, key);
        for (const COLMKAZARI &e : list) {
            if (!PositiveOnly || e.value > 0)
                line.n(e.column).n(e.value);
        }
    }
};

// Column colours: read into the reader's list by selector, written from the grid's.
template <int Selector, std::vector<VERCOLORINFO> G::*List>
struct Colours {
    static void read(G &, KeyLine &line, GridEnv &env)
    {
        // Counts accepted pairs; once the limit is reached the remaining ones are dropped and the
        // block is marked. Pairs refused for their column do not use up the limit.
        int taken = 0;
        for (int i = 0; i + 1 < line.count(); i += 2) {
            const int c = asByte(line.number(i));
            if (taken >= kMaxPairsPerLine || !validColumn(c)) {
                env.unsupported = true;
                continue;
            }
            // The selector goes into the low byte and the column above it: selector 2 and column 5
            // give 2 + 5 * 256 = 1282. The pairs stay in the reader's own list and are not put
            // into the grid definition here.
            env.colours->emplace_back(Selector | (c << 8), line.colour(i + 1));
            ++taken;
        }
    }
    static void write(QString &out, const G &g, const GridEnv &, const char16_t *key)
    {
        if ((g.*List).empty())
            return;
        KeyWriter line(out, key);
        for (const VERCOLORINFO &e : g.*List)
            line.n(e.column).hex(e.colour);
    }
};

template <std::vector<FONTINFO> G::*List, int G::*Own>
struct Fonts {
    static void read(G &g, KeyLine &line, GridEnv &env)
    {
        for (int i = 0; i + 1 < line.count(); i += 2) {
            const int c = asByte(line.number(i));
            const int number = line.number(i + 1);
            // Such a pair is passed over without marking the block, unlike a bad column or a font
            // that cannot be found.
            if (number < 0 || number >= kMaxFontNumber)
                continue;  // skipped by the format's own rule
            // With an empty lookup the font is null, so a pair with a usable number ends up as
            // unsupported instead of being stored without its font.
            const FontRef font = *env.fonts ? (*env.fonts)(number) : FontRef();
            if (!validColumn(c) || !font) {
                env.unsupported = true;
                continue;
            }
            (g.*List).push_back(FONTINFO{c, number, font});
        }
    }
    static void write(QString &out, const G &g, const GridEnv &env, const char16_t *key)
    {
        std::vector<std::pair<int, int>> written;
        for (const FONTINFO &e : g.*List) {
            // The number is asked from the font itself and not taken from the entry's fontNo, so
            // it fits the numbering that the caller writes with.
            const int number = e.font ? (*env.fontNumber)(e.font) : -1;
            // A column whose font has the same number as its area's needs no entry, and -1 stands
            // for a font without a number. If nothing is left, the key is not written.
            if (number != g.*Own && number != -1)
                written.emplace_back(e.column, number);
        }
        if (written.empty())
            return;
        KeyWriter line(out, key);
        for (const auto &[column, number] : written)
            line.n(column).n(number);
    }
};

// Per-column values whose count must be the column count.
void countIsColumns(G &g, KeyLine &line, GridEnv &env)
{
    // Compares with the count held at this moment, so the colmCnt line has to be read before the
    // per-column lines that use this check. The writer's order sees to that.
    if (line.count() != g.colmCnt)
        env.unsupported = true;
}

// A key's name in its writer: the functions above take it from here.
#define GRID_WRITER(key, ...)                                                            \
    [](QString &out, const G &g, const GridEnv &env) { __VA_ARGS__::write(out, g, env, key); }

// Turns a member into the accessor the key table wants. The lambda captures nothing and works on
// the grid passed in, so one constant table serves both reading and writing.
#define GRID_FIELD(expr) [](G &g, int) -> FieldPtr { return &g.expr; }
// For keys whose values lie in different members: value i of the line belongs to the i-th pointer.
// The index is not checked here and must stay below the number of members listed.
#define GRID_FIELDS(...)                                                                  \
    [](G &g, int i) -> FieldPtr {                                                        \
        FieldPtr f[] = {__VA_ARGS__};                                                    \
        return f[i];                                                                     \
    }
// The value's position in the line is the index into the array, for a column or for another fixed
// slot as with Marg.
#define GRID_COLUMNS(array) [](G &g, int i) -> FieldPtr { return &g.array[size_t(i)]; }

// ------------------------------------------------------------ own lines

void readColmCnt(G &g, KeyLine &line, GridEnv &env)
{
    const int n = asByte(line.number(0));
    // At least one column is kept: a count of 0 becomes 1, and the difference marks the block
    // unsupported.
    g.colmCnt = std::clamp(n, 1, kMaxColumns);
    if (g.colmCnt != n)
        env.unsupported = true;
}

void readRound(G &g, KeyLine &line, GridEnv &)
{
    // Kept as an unsigned 16-bit value, so -1 in the line becomes 65535.
    g.round = std::uint16_t(line.number(0));
    // The letters may stand together or in several values, as each one just sets its bit; other
    // characters are ignored. "ACH" gives 1 + 4 + 128 = 133.
    for (int i = 1; i < line.count(); ++i) {
        for (QChar ch : line.values[size_t(i)].text) {
            if (ch >= u'A' && ch <= u'H')
                g.RoundCorners |= 1 << (ch.unicode() - u'A');
        }
    }
}

void writeRound(QString &out, const G &g, const GridEnv &)
{
    // Corners alone are enough for the line; the radius is then written as 0, because the reader
    // takes the first value as the number.
    if (g.round == 0 && g.RoundCorners == 0)
        return;
    KeyWriter line(out, u"round");
    line.n(g.round);
    if (g.RoundCorners != 0) {
        QString letters;
        // Goes from the lowest bit up, so the letters come out in alphabetical order: 133 gives
        // "ACH".
        for (int bit = 0; bit < 8; ++bit) {
            if (g.RoundCorners & (1 << bit))
                letters += QChar(u'A' + bit);
        }
        line.raw(letters);
    }
}

void readStatic(G &g, KeyLine &line, GridEnv &env)
{
    for (int i = 0; i < line.count(); ++i) {
        // The limit covers the whole list, not one line, because a second Static line adds to the
        // first. The remaining texts of the line are dropped.
        if (int(g.Static.size()) >= kMaxRows) {
            env.unsupported = true;
            break;
        }
        g.Static.push_back(line.text(i));
    }
}

void writeStatic(QString &out, const G &g, const GridEnv &)
{
    // Fixed texts are kept for a variable-length grid too; only a row count
    // that is set cuts them.
    const int statics = g.Rows > 0 ? std::min(int(g.Static.size()), g.Rows)
                                   : int(g.Static.size());
    if (statics <= 0)
        return;
    KeyWriter line(out, u"Static");
    for (int i = 0; i < statics; ++i)
        line.quoted(g.Static[size_t(i)]);
}

// Writes three keys in one go. That is why flexcolmlen and flexcolmhi are marked When::Never in
// the table: they would otherwise appear twice.
void writeFlexGrid(QString &out, const G &g, const GridEnv &env)
{
    if (g.flexgrid != 1)
        return;
    KeyWriter(out, u"flexgrid").n(1);
    {
        // The inner block ends this writer before the one for the heights is made, so the two
        // lines do not run into each other.
        KeyWriter line(out, u"flexcolmlen");
        for (int i = 0; i < env.columns; ++i)
            line.n(g.flexcolmlen[size_t(i)]);
    }
    KeyWriter line(out, u"flexcolmhi");
    for (int h : g.flexcolmhi)
        line.n(h);
}

// Row heights are appended like the fixed texts, with the same limit of kMaxRows over the lines
// together.
void readFlexHeights(G &g, KeyLine &line, GridEnv &env)
{
    for (int i = 0; i < line.count(); ++i) {
        if (int(g.flexcolmhi.size()) >= kMaxRows) {
            env.unsupported = true;
            break;
        }
        g.flexcolmhi.push_back(line.number(i));
    }
}

// The last column has no entry, as the loops stop one short. With three columns, DefVertDot 2 and
// VDOT 2, 5, 2 the line holds -1 and 5. A grid with one column writes nothing.
void writeVdot(QString &out, const G &g, const GridEnv &env)
{
    bool any = false;
    for (int i = 0; i + 1 < env.columns; ++i) {
        const int v = g.VDOT[size_t(i)];
        // Both -1 and the default itself mean that the column uses the default; if that holds for
        // the columns looked at, the line is left out.
        any = any || (v != -1 && v != g.DefVertDot);
    }
    if (!any)
        return;
    KeyWriter line(out, u"VDOT");
    for (int i = 0; i + 1 < env.columns; ++i) {
        const int v = g.VDOT[size_t(i)];
        // A width equal to the default is written as -1, so after reading it back the column
        // follows DefVertDot.
        line.n(v == g.DefVertDot ? -1 : v);
    }
}

// Takes the first number for the title and a later one for the detail. Just the numbers are
// stored; the fonts themselves come with ResolveFonts.
void readFont(G &g, KeyLine &line, GridEnv &)
{
    for (int i = 0; i < line.count(); ++i)
        (i == 0 ? g.TitleFontNo : g.DetailFontNo) = line.number(i);
}

void readOffsets(G &g, KeyLine &line, GridEnv &env)
{
    // Works in threes of column, x and y. Values left over at the end that do not make a full
    // triple are ignored.
    for (int i = 0; i + 2 < line.count(); i += 3) {
        const int c = asByte(line.number(i));
        // The limit here is kOffsetSlots, not the column count that the other lists are checked
        // against.
        if (c < 0 || c >= kOffsetSlots) {
            env.unsupported = true;
            continue;
        }
        // The 1 marks the entry as set, without which writeOffsets would leave it out again.
        g.colmOffset.push_back(COLMOFFSET{c, 1, std::int16_t(line.number(i + 1)),
                                          std::int16_t(line.number(i + 2))});
    }
}

void writeOffsets(QString &out, const G &g, const GridEnv &)
{
    // Entries that are not set do not count, so a list holding just those writes no line.
    if (std::none_of(g.colmOffset.begin(), g.colmOffset.end(),
                     [](const COLMOFFSET &e) { return e.set != 0; }))
        return;
    KeyWriter line(out, u"colmOffset");
    for (const COLMOFFSET &e : g.colmOffset) {
        if (e.set != 0)
            line.n(e.column).n(e.x).n(e.y);
    }
}

// Decorations are written when a column's differ from its font's own.
template <std::array<int, kMaxColumns> G::*Bits, FontRef G::*Font>
bool decorationsDiffer(const G &g, const GridEnv &env)
{
    // The measure is the area's font, even for a column with a font entry of its own. A single
    // differing column among those in use causes the key to be written.
    const int own = GetFontStyleFlags((g.*Font).get());
    for (int i = 0; i < env.columns; ++i) {
        if ((g.*Bits)[size_t(i)] != own)
            return true;
    }
    return false;
}

void readBandLine(G &g, KeyLine &line, GridEnv &)
{
    g.GyoSenSyu = asByte(line.number(0));
    // After the line kind come values told apart by their first letter, in any order: "S3" sets
    // BandSize to 3. Other letters are ignored.
    for (int i = 1; i < line.count(); ++i) {
        const QStringView v = line.values[size_t(i)].text;
        if (v.startsWith(u'C'))
            g.BandColor = parseColor(v.sliced(1));
        else if (v.startsWith(u'S'))
            g.BandSize = parseInt(v.sliced(1));
    }
}

void writeBandLine(QString &out, const G &g, const GridEnv &)
{
    KeyWriter line(out, u"GyoSenSyu");
    line.n(g.GyoSenSyu);
    // The band's colour and start go out just with kind 10. For other kinds the line holds the
    // kind alone, whatever the two fields contain.
    if (g.GyoSenSyu == 10) {
        if (g.BandColor != kNoColor)
            line.raw(QStringLiteral("C") + colorText(g.BandColor));
        if (g.BandSize > 0)
            line.raw(QStringLiteral("S") + intText(g.BandSize));
    }
}

void readAddSpace(G &g, KeyLine &line, GridEnv &env)
{
    const int n = asByte(line.number(0));
    // A value outside 0..kMaxAddSpace is pulled to the nearer end and the block is marked.
    g.AddSpace = std::clamp(n, 0, kMaxAddSpace);
    if (g.AddSpace != n)
        env.unsupported = true;
}

void readPoint(G &g, KeyLine &line, GridEnv &env)
{
    // The offsets go in with opposite signs: with offsets 10 and 20 the line's 100, 200 becomes
    // 110, 180.
    g.pnt.x = line.number(0) + env.offsetX;
    g.pnt.y = line.number(1) - env.offsetY;
}

void readRows(G &g, KeyLine &line, GridEnv &env)
{
    const int rows = line.number(0);
    g.Rows = std::clamp(rows, 0, kMaxRowsSetting);
    if (g.Rows != rows)
        env.unsupported = true;
    // The current row count starts out equal to the corrected setting, not to the number in the
    // line.
    g.CurRows = std::int16_t(g.Rows);
    // No fixed row count means a grid of variable length, which needs this flag. A positive count
    // does not clear it, and a RowExpFG line read later can still set its own value.
    if (g.Rows == 0)
        g.RowExpFG = 1;
}

void readGroupTitles(G &g, KeyLine &line, GridEnv &env)
{
    // Each title takes six values: first column, count, height, line width, colour and text. An
    // incomplete last group is ignored.
    for (int i = 0; i + 5 < line.count(); i += 6) {
        TYTLKEISENINFO entry;
        entry.first = asByte(line.number(i));
        entry.count = asByte(line.number(i + 1));
        entry.height = line.number(i + 2);
        entry.lineWidth = asByte(line.number(i + 3));
        entry.colour = line.colour(i + 4);
        entry.text = line.text(i + 5);
        // A text that is too long is cut and the entry kept, but the block is still marked because
        // part of the text is lost.
        if (entry.text.size() > kMaxGroupTitleText) {
            entry.text.truncate(kMaxGroupTitleText);
            env.unsupported = true;
        }
        // A bad first column or a negative count drops the whole entry. The sum of both is not
        // checked here, so code using the entry must limit the range itself.
        if (entry.first < 0 || entry.first >= kMaxColumns || entry.count < 0) {
            env.unsupported = true;
            continue;
        }
        g.TytlKeisen.push_back(entry);
    }
}

void writeGroupTitles(QString &out, const G &g, const GridEnv &)
{
    // An empty list writes no key. Otherwise the entries share one line, with the six values in
    // the order the reader expects.
    if (g.TytlKeisen.empty())
        return;
    KeyWriter line(out, u"tytlkeisen");
    for (const TYTLKEISENINFO &e : g.TytlKeisen)
        line.n(e.first).n(e.count).n(e.height).n(e.lineWidth).hex(e.colour).quoted(e.text);
}

void writeTitleLine(QString &out, const G &g, const GridEnv &)
{
    KeyWriter line(out, u"TytlKeisendot");
    line.n(g.TytlKeisendot[0]);
    // 0xFFFF stands for no second number, which is then left out. Other values are written as
    // signed 16-bit numbers, so 0xFFFE appears as -2.
    if (g.TytlKeisendot[1] != 0xFFFF)
        line.n(std::int16_t(g.TytlKeisendot[1]));
}

// Used for reading and for writing, so a letter added here works both ways. The order is the one
// in which the writer puts the colours out.
constexpr std::pair<char16_t, int> kColourLetters[] = {
    {u'C', G::C}, {u'P', G::P}, {u'F', G::F}, {u'V', G::V},
    {u'H', G::H}, {u'T', G::T}, {u'Y', G::Y}, {u'U', G::U}};

void readColour(G &g, KeyLine &line, GridEnv &)
{
    for (const RecordValue &v : line.values) {
        if (v.text.isEmpty())
            continue;
        // The letter in front decides where the colour goes, so the values may come in any order.
        // An unknown letter is passed over, and a letter given twice keeps the last colour.
        for (const auto &[letter, index] : kColourLetters) {
            if (v.text[0] == letter)
                g.Color[size_t(index)] = parseColor(v.text.sliced(1));
        }
    }
}

void writeColour(QString &out, const G &g, const GridEnv &)
{
    const COLORREF c = g.Color[G::C];
    // The C colour is left out for 0 as well as for kNoColor. The other colours are left out for
    // kNoColor alone, so a 0 there is written.
    const bool writeC = c != 0 && c != kNoColor;
    bool any = writeC;
    for (const auto &[letter, index] : kColourLetters)
        any = any || (index != G::C && g.Color[size_t(index)] != kNoColor);
    if (!any)
        return;
    KeyWriter line(out, u"Color");
    for (const auto &[letter, index] : kColourLetters) {
        const COLORREF v = g.Color[size_t(index)];
        if (index == G::C ? writeC : v != kNoColor)
            line.raw(QString(QChar(letter)) + colorText(v));
    }
}

void readControl(G &g, KeyLine &line, GridEnv &env)
{
    for (int i = 0; i + 3 < line.count(); i += 4) {
        CNTROL entry;
        entry.column = asByte(line.number(i));
        entry.kind = asByte(line.number(i + 1));
        // The third value can carry a letter beside its number, so its text is looked at as well.
        const QStringView code = line.values[size_t(i + 2)].text;
        entry.code = asByte(parseInt(code));
        // T goes before Z, so one entry does not get both marks. The control's kind is not checked
        // here; the writer does that.
        if (code.contains(u'T'))
            entry.flag = 1;
        else if (code.contains(u'Z'))
            entry.param = 1;
        // Kinds 8 and 9 carry their line breaks as markers. writeControls makes the same choice,
        // and the two must agree for a text to survive saving and loading.
        const bool macro = entry.kind == 8 || entry.kind == 9;
        entry.text = line.text(i + 3, macro ? LineBreaks::Marker : LineBreaks::Plain);
        if (!validColumn(entry.column)) {
            env.unsupported = true;
            continue;
        }
        g.Cntrol.push_back(entry);
    }
}

void writeControls(QString &out, const G &g, const GridEnv &)
{
    // Each control gets a CNTROL line of its own, although the reader also takes several groups of
    // four from one line.
    for (const CNTROL &e : g.Cntrol) {
        QString code = intText(e.code);
        // T is written just for kind 2 and wins over Z when both marks are set. Kind 0 gets
        // neither letter.
        if (e.kind == 2 && e.flag == 1)
            code += u'T';
        else if (e.kind != 0 && e.param == 1)
            code += u'Z';
        KeyWriter(out, u"CNTROL")
            .n(e.column)
            .n(e.kind)
            .raw(code)
            .quoted(e.text, e.kind == 8 || e.kind == 9 ? LineBreaks::Marker : LineBreaks::Plain);
    }
}

void readSeparators(G &g, KeyLine &line, GridEnv &env)
{
    // Four values make one separator: column, first, offset and colour. A group with a bad column
    // is dropped and the next one is still read.
    for (int i = 0; i + 3 < line.count(); i += 4) {
        const int c = asByte(line.number(i));
        if (!validColumn(c)) {
            env.unsupported = true;
            continue;
        }
        g.Kugiri.push_back(KUGIRI{c, asByte(line.number(i + 1)), asByte(line.number(i + 2)),
                                  line.colour(i + 3)});
    }
}

void writeSeparators(QString &out, const G &g, const GridEnv &)
{
    if (g.Kugiri.empty())
        return;
    KeyWriter line(out, u"KUGIRI");
    // The entries follow each other in one line, in the list's order and with the values as the
    // reader takes them.
    for (const KUGIRI &e : g.Kugiri)
        line.n(e.column).n(e.first).n(e.offset).hex(e.colour);
}

void readSubData(G &g, KeyLine &line, GridEnv &env)
{
    // The numbers are stored before the name is checked, so they stay even when the name is
    // refused and the block marked unsupported.
    g.AddCsvNo = std::int16_t(line.number(0));
    g.AddCsvSkipFirst = asByte(line.number(1));
    g.AddCsvTitleRow = asByte(line.number(2));
    g.AddCsvStartColumn = std::int16_t(line.number(3));
    g.AddCsvSwapXY = line.number(4);
    const QString name = line.text(5);
    // A sub-data name only ever names a file beside the form's test data.
    if (IsPlainFileName(name))
        g.AddCsvFile = name;
    else
        env.unsupported = true;
}

void writeSubData(QString &out, const G &g, const GridEnv &)
{
    // The number 0 means no sub-data: the other settings and the file name are then not written
    // either.
    if (g.AddCsvNo == 0)
        return;
    KeyWriter(out, u"ADDCSVNO")
        .n(g.AddCsvNo)
        .n(g.AddCsvSkipFirst)
        .n(g.AddCsvTitleRow)
        .n(g.AddCsvStartColumn)
        .n(g.AddCsvSwapXY)
        .raw(g.AddCsvFile);
}

constexpr Values kByte{Value::Byte};
constexpr Values kShort{Value::Short};
constexpr Values kInt{Value::Int};

// The block's keys in the writer's order; keys the writer never writes last.
const Key kKeys[] = {
    {u"Tag", Spread::Filled, {Value::Text}, GRID_FIELD(Tag)},
    {u"WIDTH", Spread::Filled, kShort, GRID_FIELD(WIDTH)},
    {u"colmCnt", Spread::Filled, kInt, GRID_FIELD(colmCnt), When::Always, nullptr,
     readColmCnt},
    {u"round", Spread::Own, {}, nullptr, When::Always, nullptr, readRound, nullptr, writeRound},
    {u"DRAWTYPE", Spread::Leading, {Value::Byte, Value::Byte},
     GRID_FIELDS(&g.DrawTypeTitle, &g.DrawTypeDetail), When::Custom,
     [](const G &g, const GridEnv &) { return g.DrawTypeTitle != 0 || g.DrawTypeDetail != 0; }},
    {u"TYTLDRAWCOLMTYP", Spread::Own, {}, nullptr, When::Always, nullptr,
     Pairs<&G::TytlDrawColmTyp, false>::read, nullptr,
     GRID_WRITER(u"TYTLDRAWCOLMTYP", Pairs<&G::TytlDrawColmTyp, false>)},
    {u"DRAWCOLMTYP", Spread::Own, {}, nullptr, When::Always, nullptr,
     Pairs<&G::DrawColmTyp, false>::read, nullptr,
     GRID_WRITER(u"DRAWCOLMTYP", Pairs<&G::DrawColmTyp, false>)},
    {u"txt", Spread::PerColumn, {Value::Text}, GRID_COLUMNS(titles), When::Always, nullptr,
     nullptr, countIsColumns},
    {u"Static", Spread::Own, {}, nullptr, When::Always, nullptr, readStatic, nullptr,
     writeStatic},
    {u"len", Spread::PerColumn, kShort, GRID_COLUMNS(len), When::Always, nullptr, nullptr,
     countIsColumns},
    {u"flexgrid", Spread::Filled, kByte, GRID_FIELD(flexgrid), When::Always, nullptr, nullptr,
     nullptr, writeFlexGrid},
    {u"flexcolmlen", Spread::PerColumn, kShort, GRID_COLUMNS(flexcolmlen), When::Never},
    {u"flexcolmhi", Spread::Own, {}, nullptr, When::Never, nullptr, readFlexHeights},
    {u"DefVertDot", Spread::Filled, kByte, GRID_FIELD(DefVertDot), When::Custom,
     [](const G &g, const GridEnv &) { return g.DefVertDot != 1; }},
    {u"FRAMEDIDP", Spread::Filled, kByte, GRID_FIELD(FRAMEDIDP), When::NonZero},
    {u"VDOT", Spread::PerColumn, kByte, GRID_COLUMNS(VDOT), When::Always, nullptr, nullptr,
     nullptr, writeVdot},
    {u"font", Spread::Own, {Value::Int, Value::Int},
     GRID_FIELDS(&g.TitleFontNo, &g.DetailFontNo), When::Always, nullptr, readFont, nullptr,
     [](QString &out, const G &g, const GridEnv &) {
         // Both numbers are written in any case, because readFont tells them apart by their
         // position alone.
         KeyWriter(out, u"font").n(g.TitleFontNo).n(g.DetailFontNo);
     }},
    {u"TytlFont", Spread::Own, {}, nullptr, When::Always, nullptr,
     Fonts<&G::TytlFont, &G::TitleFontNo>::read, nullptr,
     GRID_WRITER(u"TytlFont", Fonts<&G::TytlFont, &G::TitleFontNo>)},
    {u"MeiFont", Spread::Own, {}, nullptr, When::Always, nullptr,
     Fonts<&G::MeiFont, &G::DetailFontNo>::read, nullptr,
     GRID_WRITER(u"MeiFont", Fonts<&G::MeiFont, &G::DetailFontNo>)},
    {u"MojiTate", Spread::Own, {}, nullptr, When::Always, nullptr,
     Pairs<&G::MojiTate, false>::read, nullptr,
     GRID_WRITER(u"MojiTate", Pairs<&G::MojiTate, false>)},
    {u"DrawMode", Spread::Own, {}, nullptr, When::Always, nullptr,
     Pairs<&G::DrawMode, true>::read, nullptr,
     GRID_WRITER(u"DrawMode", Pairs<&G::DrawMode, true>)},
    {u"Kinsok", Spread::Own, {}, nullptr, When::Always, nullptr, Pairs<&G::Kinsok, true>::read,
     nullptr, GRID_WRITER(u"Kinsok", Pairs<&G::Kinsok, true>)},
    {u"colmOffset", Spread::Own, {}, nullptr, When::Always, nullptr, readOffsets, nullptr,
     writeOffsets},
    {u"tytlFontKazari", Spread::PerColumn, kByte, GRID_COLUMNS(tytlFontKazari), When::Custom,
     decorationsDiffer<&G::tytlFontKazari, &G::TitleFont>},
    {u"FontKazari", Spread::PerColumn, kByte, GRID_COLUMNS(FontKazari), When::Custom,
     decorationsDiffer<&G::FontKazari, &G::DetailFont>},
    {u"tytlappos", Spread::PerColumn, kByte, GRID_COLUMNS(tytlappos)},
    {u"Tytlvpos", Spread::Filled, kByte, GRID_FIELD(Tytlvpos), When::Positive},
    {u"TYTLCOLMVPOS", Spread::Own, {}, nullptr, When::Always, nullptr,
     Pairs<&G::TytlColmVpos, false>::read, nullptr,
     GRID_WRITER(u"TYTLCOLMVPOS", Pairs<&G::TytlColmVpos, false>)},
    {u"Vpos", Spread::Filled, kByte, GRID_FIELD(Vpos), When::Positive},
    {u"appos", Spread::PerColumn, kByte, GRID_COLUMNS(appos)},
    // The writer has always written the row position twice.
    {u"vpos", Spread::Filled, kByte, GRID_FIELD(Vpos), When::Positive},
    {u"COLMVPOS", Spread::Own, {}, nullptr, When::Always, nullptr,
     Pairs<&G::ColmVpos, false>::read, nullptr,
     GRID_WRITER(u"COLMVPOS", Pairs<&G::ColmVpos, false>)},
    {u"SpDot", Spread::Filled, kShort, GRID_FIELD(SpDot)},
    {u"Keisendot", Spread::Filled, kByte, GRID_FIELD(Keisendot)},
    {u"GyoSenSyu", Spread::Own, {}, nullptr, When::Always, nullptr, readBandLine, nullptr,
     writeBandLine},
    {u"AddSpace", Spread::Filled, kByte, GRID_FIELD(AddSpace), When::Positive, nullptr,
     readAddSpace},
    {u"GYODOT", Spread::Filled, kByte, GRID_FIELD(GYODOT)},
    {u"pnt", Spread::Filled, {Value::Int, Value::Int}, GRID_FIELDS(&g.pnt.x, &g.pnt.y),
     When::Always, nullptr, readPoint},
    {u"Rows", Spread::Filled, kInt, GRID_FIELD(Rows), When::Always, nullptr, readRows},
    {u"RowExpFG", Spread::Filled, kByte, GRID_FIELD(RowExpFG), When::NonZero},
    {u"UnDispFG", Spread::Filled, kByte, GRID_FIELD(UnDispFG), When::NonZero},
    {u"TytlHi", Spread::Filled, kShort, GRID_FIELD(TytlHi)},
    {u"tytlkeisen", Spread::Own, {}, nullptr, When::Always, nullptr, readGroupTitles, nullptr,
     writeGroupTitles},
    {u"TytlKeisendot", Spread::Leading, {Value::Byte, Value::UShort},
     GRID_FIELDS(&g.TytlKeisendot[0], &g.TytlKeisendot[1]), When::Always, nullptr, nullptr,
     nullptr, writeTitleLine},
    {u"PrintAt", Spread::Filled, kByte, GRID_FIELD(PrintAt), When::NonZero},
    {u"TSIDE", Spread::Filled, kByte, GRID_FIELD(TSIDE), When::NonZero},
    {u"PRINTPAGE", Spread::Filled, kShort, GRID_FIELD(PRINTPAGE), When::NonZero},
    {u"EDITPAGE", Spread::Filled, kByte, GRID_FIELD(EDITPAGE), When::NonZero},
    {u"DATAKAIPG", Spread::Filled, kByte, GRID_FIELD(DATAKAIPG), When::NonZero},
    {u"Color", Spread::Own, {}, nullptr, When::Always, nullptr, readColour, nullptr,
     writeColour},
    {u"TYTLAMI", Spread::Filled, kByte, GRID_FIELD(TYTLAMI), When::Custom,
     [](const G &g, const GridEnv &) { return g.Color[G::Y] != kNoColor && g.TYTLAMI != 0; }},
    {u"AMI", Spread::Filled, kByte, GRID_FIELD(AMI), When::Custom,
     [](const G &g, const GridEnv &) { return g.Color[G::P] != kNoColor && g.AMI != 0; }},
    {u"BANDAMI", Spread::Filled, kByte, GRID_FIELD(BANDAMI), When::Custom,
     [](const G &g, const GridEnv &) { return g.BandColor != kNoColor && g.BANDAMI != 0; }},
    {u"VerTxColor", Spread::Own, {}, nullptr, When::Always, nullptr,
     Colours<0, &G::VerTxColor>::read, nullptr,
     GRID_WRITER(u"VerTxColor", Colours<0, &G::VerTxColor>)},
    {u"VerPsColor", Spread::Own, {}, nullptr, When::Always, nullptr,
     Colours<1, &G::VerPsColor>::read, nullptr,
     GRID_WRITER(u"VerPsColor", Colours<1, &G::VerPsColor>)},
    {u"TytlClmTxColor", Spread::Own, {}, nullptr, When::Always, nullptr,
     Colours<2, &G::TytlClmTxColor>::read, nullptr,
     GRID_WRITER(u"TytlClmTxColor", Colours<2, &G::TytlClmTxColor>)},
    {u"TytlClmPsColor", Spread::Own, {}, nullptr, When::Always, nullptr,
     Colours<3, &G::TytlClmPsColor>::read, nullptr,
     GRID_WRITER(u"TytlClmPsColor", Colours<3, &G::TytlClmPsColor>)},
    {u"CNTROL", Spread::Own, {}, nullptr, When::Always, nullptr, readControl, nullptr,
     writeControls},
    {u"KUGIRI", Spread::Own, {}, nullptr, When::Always, nullptr, readSeparators, nullptr,
     writeSeparators},
    {u"Marg", Spread::Fixed, {Value::Int, Value::Int, Value::Int, Value::Int, Value::Byte},
     GRID_COLUMNS(Marg), When::Custom, [](const G &g, const GridEnv &) { return g.Marg[2] >= 0; }},
    {u"packLine", Spread::Filled, kByte, GRID_FIELD(packLine), When::Custom,
     [](const G &g, const GridEnv &) { return g.packLine == 1; }},
    {u"existColmLine", Spread::Filled, kByte, GRID_FIELD(existColmLine), When::Custom,
     [](const G &g, const GridEnv &) { return g.existColmLine == 1; }},
    {u"SEPARATEPAGEPRT", Spread::Filled, kByte, GRID_FIELD(SEPARATEPAGEPRT), When::NonZero},
    {u"ADDCSVNO", Spread::Own, {}, nullptr, When::Always, nullptr, readSubData, nullptr,
     writeSubData},
    {u"INPTABLEDAT", Spread::Filled, {Value::Byte, Value::Short, Value::Byte},
     GRID_COLUMNS(InpTableDat), When::Custom,
     [](const G &g, const GridEnv &) { return g.InpTableDat[0] != 0; }},
    // Read and not written.
    {u"VERDOT", Spread::PerColumn, kByte, GRID_COLUMNS(VDOT), When::Never},
    {u"TYTLLEN", Spread::Own, {}, nullptr, When::Never},  // accepted and not used
};

#undef GRID_WRITER
#undef GRID_FIELD
#undef GRID_FIELDS
#undef GRID_COLUMNS

} // namespace

// The lookup may be empty. Lines with column fonts then mark the block unsupported, and
// ResolveFonts falls back to the default font.
GridBlockReader::GridBlockReader(int offsetX, int offsetY, FontLookup fonts)
    : m_offsetX(offsetX), m_offsetY(offsetY), m_fonts(std::move(fonts))
{
}

void GridBlockReader::ReadLine(QStringView text)
{
    KeyLine line;
    const Key *key = nullptr;
    // A line without a keyword carries nothing this reader can place.
    if (!SplitKeyLine(text, kRules, line) || !(key = FindKey(kKeys, line.key))) {
        // Once set, the mark stays for the rest of the block. The line is skipped and the reader
        // can go on with the next one.
        unsupported = true;
        return;
    }
    // Made anew for each line, so what has to last must be in the definition or the colour list,
    // and the unsupported mark is carried over at the end.
    GridEnv env;
    env.offsetX = m_offsetX;
    env.offsetY = m_offsetY;
    env.fonts = &m_fonts;
    env.colours = &colours;
    env.columnCapacity = kMaxColumns;
    ReadKey(*key, definition, line, env);
    unsupported = unsupported || env.unsupported;
}

// To be called when the block's lines have been read, since the numbers come from the font line. A
// number of -1, a missing lookup or an unknown number gives the default font. Column fonts are not
// touched, as they got theirs while being read.
void GridBlockReader::ResolveFonts(const FontRef &defaultFont)
{
    GRIDDEFAULT &g = definition;
    auto resolve = [&](int number) {
        if (number == -1 || !m_fonts)
            return defaultFont;
        const FontRef font = m_fonts(number);
        return font ? font : defaultFont;
    };
    g.TitleFont = resolve(g.TitleFontNo);
    g.DetailFont = resolve(g.DetailFontNo);
}

void WriteGridBlock(QString &out, const CGridObj &grid,
                    const std::function<int(const CFont *)> &fontNumber)
{
    GridEnv env;
    // The writers take the number of columns from here and not from the definition's colmCnt, so
    // the per-column lines agree with what the grid itself reports.
    env.columns = grid.ColumnCount();
    env.fontNumber = &fontNumber;
    out += QStringLiteral("\n@Grid\n");
    // Goes through the table in its order, which puts colmCnt before the lines that are checked
    // against it on reading.
    WriteKeys(out, kKeys, grid.d, env);
    out += u'\n';
}
