// The "@ClossTable" block: its key table for the block grammar, with the
// readers and writers of the lines that have a shape of their own. Keys of
// the table's grammar that the cross table does not model are kept as read
// and written back in their place.

#include "engine/crosstable/crosssettings.h"

#include "engine/base/blockgrammar.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/table/tabledefine.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

using formfile::LineBreaks;
using formfile::parseColor;
using formfile::parseInt;
using formfile::RecordValue;
using namespace formblock;
using namespace crosslimits;

namespace {

// Context of a single read or write call. Readers use the offsets and raise `unsupported`; writers
// use the column count and the font styles, which ReadCrossBlockLine leaves at their defaults.
struct CrossEnv : EnvBase {
    int offsetX = 0;
    int offsetY = 0;
    CrossFontStyles fonts;
};

using S = CrossSettings;
using Key = BlockKey<S, CrossEnv>;

constexpr LineRules kRules{KeyMark::Quoted, false, false, false, false, true};

// For a key with one field, so the value index is ignored.
#define CROSS_FIELD(name) [](S &s, int) -> FieldPtr { return &s.name; }
// The index picks one of the listed members, in the order of the values on the line, so it must
// stay below the number of arguments. The array is local, but its entries refer to members of s.
#define CROSS_FIELDS(...)                                                                 \
    [](S &s, int i) -> FieldPtr {                                                        \
        FieldPtr f[] = {__VA_ARGS__};                                                    \
        return f[i];                                                                     \
    }
#define CROSS_COLUMNS(array) [](S &s, int i) -> FieldPtr { return &s.array[size_t(i)]; }

// Per-column values whose count must be the column count.
void countIsColumns(S &s, KeyLine &line, CrossEnv &env)
{
    // Compares with colmCnt as read so far, so the colmCnt line has to come earlier in the block,
    // as it does in the writer's order.
    if (line.count() != s.colmCnt)
        env.unsupported = true;
}

// Hook that pulls a number into its range without raising `unsupported`: a WIDTH of 1200 becomes
// 1000.
template <int S::*Field, int Low, int High>
void clamped(S &s, KeyLine &, CrossEnv &)
{
    s.*Field = std::clamp(s.*Field, Low, High);
}

// Column pairs into a colour list: column, hex colour.
template <std::vector<CrossColorPair> S::*List, bool SkipNone>
struct ColourPairs {
    static void read(S &s, KeyLine &line, CrossEnv &env)
    {
        auto &out = s.*List;
        out.clear();
        // Values are taken two at a time and a last one without a partner is ignored: five values
        // give two pairs.
        for (int i = 0; i + 1 < line.count(); i += 2) {
            // A full list ends the reading, whereas a column out of range below costs just its own
            // pair. Both raise `unsupported`.
            if (int(out.size()) >= kSlots) {
                env.unsupported = true;
                break;
            }
            CrossColorPair pair;
            pair.column = line.number(i);
            pair.color = line.colour(i + 1);
            if (pair.column < 0 || pair.column >= kFields) {
                env.unsupported = true;
                continue;
            }
            out.push_back(pair);
        }
    }
    static void write(QString &out, const S &s, const CrossEnv &, const char16_t *key)
    {
        const auto &list = s.*List;
        // Returning before the KeyWriter exists keeps an empty list from leaving a line with a
        // bare key.
        if (list.empty())
            return;
        KeyWriter line(out, key);
        for (const CrossColorPair &p : list) {
            // With SkipNone a pair without a colour is left out, so it is gone after writing and
            // reading back.
            if (SkipNone && p.color == kNoColor)
                continue;
            line.n(p.column).hex(p.color);
        }
    }
};

void readTitles(S &s, KeyLine &line, CrossEnv &env)
{
    // Titles beyond the slots are dropped and reported; the loop bound below keeps the index
    // inside the array.
    if (line.count() > kSlots)
        env.unsupported = true;
    for (int i = 0; i < line.count() && i < kSlots; ++i)
        s.txt[size_t(i)] =
            formfile::unescapeText(line.values[size_t(i)].text, LineBreaks::Plain).left(511);
    // As long as colmCnt is 0 there is nothing to compare with, so the count goes unchecked;
    // readWidths makes no such exception.
    if (s.colmCnt > 0 && line.count() != s.colmCnt)
        env.unsupported = true;
}

void readWidths(S &s, KeyLine &line, CrossEnv &env)
{
    if (line.count() > kSlots)
        env.unsupported = true;
    for (int i = 0; i < line.count() && i < kSlots; ++i)
        s.len[size_t(i)] = line.number(i);
    // Runs over every slot, including those this line did not set, so no width outside 0 to
    // kMaxColumnChars is left after reading.
    for (int &w : s.len)
        w = std::clamp(w, 0, kMaxColumnChars);
    if (line.count() != s.colmCnt)
        env.unsupported = true;
}

void writeVdot(QString &out, const S &s, const CrossEnv &env)
{
    // Works on a copy because the values are changed for writing while the settings must stay as
    // they are.
    CrossSettings::Slots<int> v = s.VDOT;
    bool any = false;
    for (int i = 0; i < env.columns; ++i) {
        // A column equal to the default is written as -1. With DefVerDot 1, the values 1, 3, -1
        // become -1, 3, -1, and the values 1, 1 produce no line at all.
        if (v[size_t(i)] == s.DefVerDot)
            v[size_t(i)] = -1;
        any = any || v[size_t(i)] != -1;
    }
    if (!any)
        return;
    KeyWriter line(out, u"VDOT");
    for (int i = 0; i < env.columns; ++i)
        line.n(v[size_t(i)]);
}

void readFont(S &s, KeyLine &line, CrossEnv &)
{
    // Font numbers are kept as written (the table may hold up to 300 fonts).
    s.font[0] = line.number(0);
    // A line with one value leaves the second font as it was. This has to come before the next
    // test, which may copy it.
    s.font[1] = line.count() > 1 ? line.number(1) : s.font[1];
    // A first font of -1 takes the second one: "-1,4" is stored as 4 and 4.
    if (s.font[0] == -1)
        s.font[0] = s.font[1];
    if (line.count() > 2)
        s.font[2] = line.number(2);
}

void readBandLine(S &s, KeyLine &line, CrossEnv &)
{
    s.GyoSenSyu = line.number(0);
    // The values after the first are told apart by their letter, not by position, so colour and
    // size may come in either order. "S3" sets bandSize to 3; a value with another letter is
    // ignored, and an absent one leaves its field alone.
    for (int i = 1; i < line.count(); ++i) {
        const QStringView v = line.values[size_t(i)].text;
        if (v.startsWith(u'C'))
            s.bandColor = parseColor(v.sliced(1));
        else if (v.startsWith(u'S'))
            s.bandSize = parseInt(v.sliced(1));
    }
}

void writeBandLine(QString &out, const S &s, const CrossEnv &)
{
    KeyWriter line(out, u"GyoSenSyu");
    // A negative kind is written as 0.
    line.n(std::max(0, s.GyoSenSyu));
    // Colour and size go out for kind 10 alone; under another kind they stay in the settings but
    // are lost from the text.
    if (s.GyoSenSyu == 10 && s.bandColor != kNoColor)
        line.raw(u'C' + formfile::colorText(s.bandColor));
    if (s.GyoSenSyu == 10 && s.bandSize > 0)
        line.raw(QStringLiteral("S%1").arg(s.bandSize));
}

template <POINT S::*Point>
void readPoint(S &s, KeyLine &line, CrossEnv &env)
{
    // The x offset is added and the y offset subtracted: offsets 10 and 20 turn "5,-100" into 15,
    // -120. The shift is done on reading and not undone on writing, so the text written later
    // holds the shifted point.
    s.*Point = POINT{line.number(0) + env.offsetX, line.number(1) - env.offsetY};
}

template <int S::*Line>
void readEndLine(S &s, KeyLine &line, CrossEnv &env)
{
    // The offset is added here, the opposite sign to the y of readPoint: with offsetY 20 an end
    // line of 200 becomes 220.
    s.*Line = line.number(0) + env.offsetY;
}

void readTitleRow(S &s, KeyLine &line, CrossEnv &)
{
    // A value the line lacks is stored as -1, which keeps it distinct from a written 0.
    s.Tytl_1_Hi = {line.count() > 0 ? line.number(0) : -1,
                   line.count() > 1 ? line.number(1) : -1};
}

// One row per colour letter, shared by readColour and writeColour, so a new letter needs adding in
// just one place. The row order is also the order in which the colours are written.
struct ColourLetter {
    char16_t letter;
    COLORREF S::*field;
    bool zeroIsNone;  // the writer leaves a black of this one out
};

constexpr ColourLetter kColourLetters[] = {
    {u'C', &S::colorC, false}, {u'P', &S::colorP, false}, {u'F', &S::colorF, true},
    {u'V', &S::colorV, true},  {u'H', &S::colorH, true},  {u'T', &S::colorT, true},
    {u'Y', &S::colorY, false}};

void readColour(S &s, KeyLine &line, CrossEnv &)
{
    for (const RecordValue &v : line.values) {
        // An empty value has no first character to look at, so it must be skipped before front()
        // is called.
        if (v.text.isEmpty())
            continue;
        // Values may come in any order. An unknown letter matches no row and is ignored; a colour
        // the line does not name keeps its earlier value.
        for (const ColourLetter &c : kColourLetters) {
            if (v.text.front() == c.letter)
                s.*c.field = parseColor(v.text.sliced(1));
        }
    }
}

void writeColour(QString &out, const S &s, const CrossEnv &)
{
    // The parts are gathered first, so that the key is written only when at least one colour is
    // left. Each part brings its own leading comma and therefore follows the key directly.
    QString parts;
    for (const ColourLetter &c : kColourLetters) {
        const COLORREF v = s.*c.field;
        // Black counts as unset for F, V, H and T: a colorF of 0 is left out, while a colorC of 0
        // is written.
        if (v != kNoColor && !(c.zeroIsNone && v == 0))
            parts += u',' + QChar(c.letter) + formfile::colorText(v);
    }
    if (!parts.isEmpty())
        out += QStringLiteral("!\"Color\"") + parts + u'\n';
}

// The "SYOUKEI" and "CNTROL" lines have the table's grammar; the table's
// reader parses them into a scratch definition.
void readTableRecordLine(S &s, KeyLine &line, CrossEnv &env, bool control)
{
    // A fresh definition per line means that the records found in it come from this line and from
    // no earlier one.
    TBLDEFINE scratch;
    if (!ReadTableBlockLine(line.line, scratch, 0, 0))
        env.unsupported = true;
    if (control) {
        for (const CNTROL &c : scratch.CNTROLS) {
            // A record with a negative column is passed over silently, while a full list or a
            // column at or above kFields also raises `unsupported`.
            if (c.nColumn < 0)
                continue;
            if (int(s.Cntrol.size()) >= kSlots || c.nColumn >= kFields) {
                env.unsupported = true;
                continue;
            }
            // Control lines add up, unlike the total lines below, where a level has one record.
            s.Cntrol.push_back(c);
        }
        return;
    }
    if (line.count() == 0)
        return;
    const int level = line.number(0);
    // The level comes straight from the line and is used as an index into the scratch records, so
    // it has to be checked first.
    if (level < 0 || level >= kLevels) {
        env.unsupported = true;
        return;
    }
    const SYOUKEI &rec = scratch.SYOUKEIS[size_t(level)];
    // One line per level; a later line for the same level replaces it.
    auto at = std::find_if(s.Syoukei.begin(), s.Syoukei.end(),
                           [&](const SYOUKEI &r) { return r.nLevel == level; });
    if (at != s.Syoukei.end())
        *at = rec;
    else
        s.Syoukei.push_back(rec);
    // Sorting after each line keeps the list ordered by level whatever the order of the lines:
    // levels 2 and then 0 are written back as 0 and 2.
    std::sort(s.Syoukei.begin(), s.Syoukei.end(),
              [](const SYOUKEI &a, const SYOUKEI &b) { return a.nLevel < b.nLevel; });
}

void writeControls(QString &out, const S &s, const CrossEnv &)
{
    for (const CNTROL &c : s.Cntrol) {
        QString number = QString::number(c.nNumber);
        // The flag is written as a letter after the number, and T wins when both are set: 12 with
        // bT equal to 1 becomes "12T".
        if (c.bT == 1)
            number += u'T';
        else if (c.bZ == 1)
            number += u'Z';
        KeyWriter(out, u"CNTROL").n(c.nColumn).n(c.nKind).raw(number)
            .quoted(c.text, LineBreaks::Marker);
    }
}

void readTitleControl(S &s, KeyLine &line, CrossEnv &)
{
    // Every line fills the one title-control slot: the last one counts.
    s.tytlCntrolKind = line.number(0);
    // A line without a text clears an earlier one, and writeTitleControl then writes nothing for
    // this key. Longer texts are cut to 1000 characters.
    s.tytlCntrolText = line.count() > 1
        ? formfile::unescapeText(line.values[1].text, LineBreaks::Marker).left(1000)
        : QString();
}

void writeTitleControl(QString &out, const S &s, const CrossEnv &)
{
    // The text decides whether there is a line; a kind without a text is not written.
    if (!s.tytlCntrolText.isEmpty())
        KeyWriter(out, u"TYTLCNTROL").n(s.tytlCntrolKind)
            .quoted(s.tytlCntrolText, LineBreaks::Marker);
}

void writeTotals(QString &out, const S &s, const CrossEnv &)
{
    // Follows the level order that readTableRecordLine set up.
    for (const SYOUKEI &rec : s.Syoukei)
        WriteSyoukeiLine(out, rec);
}

void readMargins(S &s, KeyLine &line, CrossEnv &env)
{
    const int n = line.count();
    // Short lines get defaults: -1 for the third and fifth values, and for the fourth the
    // GyoSenSyu read so far, so that line has to come first, as it does in the writer's order. A
    // third value below 0 keeps the whole line from being written.
    s.Marg = {line.number(0), line.number(1), n > 2 ? line.number(2) : -1,
              n > 3 ? line.number(3) : s.GyoSenSyu, n > 4 ? line.number(4) : -1};
    // The first two values are columns. One out of range is moved to the nearest valid column and
    // reported: -3 becomes 0.
    if (s.Marg[0] < 0 || s.Marg[1] < 0 || s.Marg[0] >= kFields || s.Marg[1] >= kFields) {
        s.Marg[0] = std::clamp(s.Marg[0], 0, kFields - 1);
        s.Marg[1] = std::clamp(s.Marg[1], 0, kFields - 1);
        env.unsupported = true;
    }
}

// An entry of -1 is unused, so one entry of 0 or more is enough. writeSplits uses this to decide
// on its line, writeLayout to decide on the split title row.
bool splitsColumns(const S &s)
{
    return std::any_of(s.PageSepaClm.begin(), s.PageSepaClm.end(), [](int v) { return v >= 0; });
}

void readSplits(S &s, KeyLine &line, CrossEnv &env)
{
    // Clearing first lets a later line replace the earlier one completely instead of mixing with
    // its remaining entries.
    s.PageSepaClm.fill(-1);
    if (line.count() > kSplits)
        env.unsupported = true;
    for (int i = 0; i < line.count() && i < kSplits; ++i)
        s.PageSepaClm[size_t(i)] = line.number(i);
}

void writeSplits(QString &out, const S &s, const CrossEnv &)
{
    if (!splitsColumns(s))
        return;
    KeyWriter line(out, u"PageSepaClm");
    for (int v : s.PageSepaClm) {
        // Unused entries are skipped, so -1, 4, -1, 7 is written as "4,7" and is read back without
        // the gaps.
        if (v >= 0)
            line.n(v);
    }
}

void readLayout(S &s, KeyLine &line, CrossEnv &env)
{
    // The ten values are told apart by position alone; writeLayout must list them in the same
    // order.
    s.FixColumnMode = line.number(0);
    s.FixedColumns = line.number(1);
    s.TitleRows = line.number(2);
    s.RepeatColumns = line.number(3);
    s.SplitTitleRow = line.number(4);
    s.SumColumnWiden = line.number(5);
    // A missing value must become -1, because 0 is a valid column.
    s.GroupColumn = line.count() > 6 ? line.number(6) : -1;
    s.SubLinkMode = line.number(7);
    s.SubLinkRows = line.number(8);
    s.ClossInf10 = line.number(9);
    // A negative RepeatColumns does not fail this test by itself and counts as 0 in the sum. The
    // sum matters because both numbers can be in range and still exceed the fields together.
    if (s.FixedColumns < 0 || s.FixedColumns > kFields || s.TitleRows < 0
        || s.TitleRows > kSlots || s.RepeatColumns > kFields
        || s.FixedColumns + std::max(0, s.RepeatColumns) > kFields) {
        // FixedColumns is limited first, since the upper bound for RepeatColumns is what it leaves
        // over.
        s.FixedColumns = std::clamp(s.FixedColumns, 0, kSlots);
        s.TitleRows = std::clamp(s.TitleRows, 0, kSlots);
        s.RepeatColumns = std::clamp(s.RepeatColumns, 0, kSlots - s.FixedColumns);
        env.unsupported = true;
    }
    if (s.GroupColumn < -1 || s.GroupColumn >= kFields) {
        s.GroupColumn = -1;
        env.unsupported = true;
    }
    // The split title row counts title rows from 1 (0 or -1: none), and the
    // total columns' widening adds characters to a column width of at most
    // 999: numbers beyond would overflow where the layout counts with them.
    if (s.SplitTitleRow < -1 || s.SplitTitleRow > kSlots) {
        s.SplitTitleRow = std::clamp(s.SplitTitleRow, -1, kSlots);
        env.unsupported = true;
    }
    if (s.SumColumnWiden < 0 || s.SumColumnWiden > kMaxColumnChars) {
        s.SumColumnWiden = std::clamp(s.SumColumnWiden, 0, kMaxColumnChars);
        env.unsupported = true;
    }
}

void writeLayout(QString &out, const S &s, const CrossEnv &)
{
    // Two values are adjusted on the way out: the split title row becomes -1 when the page splits
    // by columns, and SubLinkRows becomes 0 when SubLinkMode is 0. The stored values remain in the
    // settings but not in the text.
    KeyWriter(out, u"ClossInf").n(s.FixColumnMode).n(s.FixedColumns).n(s.TitleRows)
        .n(s.RepeatColumns).n(splitsColumns(s) ? -1 : s.SplitTitleRow).n(s.SumColumnWiden)
        .n(s.GroupColumn).n(s.SubLinkMode).n(s.SubLinkMode == 0 ? 0 : s.SubLinkRows)
        .n(s.ClossInf10);
}

void readSumColumn(S &s, KeyLine &line, CrossEnv &)
{
    // Texts are cut to 10 characters, and one that the line lacks is empty.
    const auto text = [&](int i) {
        return line.count() > i ? line.values[size_t(i)].text.left(10).toString() : QString();
    };
    s.SumLabelMode = line.number(0);
    s.SumLabel = text(1);
    s.SumKeyMode = line.number(2);
    s.SumKey = text(3);
    s.SumClmInf5 = line.number(4);
    s.SumClmInf6 = line.number(5);
    // A missing or empty seventh value means no colour, which matches the empty value that
    // writeSumColumn leaves in that place.
    s.SumColor = line.count() > 6 && !line.values[6].text.isEmpty() ? line.colour(6) : kNoColor;
}

void writeSumColumn(QString &out, const S &s, const CrossEnv &)
{
    KeyWriter line(out, u"SumClmInf");
    line.n(s.SumLabelMode).raw(s.SumLabel).n(s.SumKeyMode).raw(s.SumKey).n(s.SumClmInf5)
        .n(s.SumClmInf6);
    // The empty value keeps the seventh place on the line, so that reading it back gives kNoColor
    // and not black.
    if (s.SumColor == kNoColor)
        line.raw(QStringView());
    else
        line.hex(s.SumColor);
}

// Extra total rows: groups of seven values ("ClossSum2Row") or of four (the
// older "ClossSumRow").
template <size_t Group>
void readSumRows(S &s, KeyLine &line, CrossEnv &env)
{
    const size_t count = line.values.size();
    // Surplus values are reported, but the rows that fit are still read.
    if (count > Group * kExtraRows)
        env.unsupported = true;
    // Row k starts at value k * Group, and a row begun but not complete is still read. With groups
    // of seven, nine values fill row 0 from values 0 to 6 and row 1 from values 7 and 8.
    for (size_t k = 0; k < size_t(kExtraRows) && k * Group < count; ++k) {
        CrossSumRow &row = s.sumRows[k];
        const auto at = [&](size_t i) -> QStringView {
            // Past the end of the line this gives an empty view, so missing and empty values are
            // treated alike below.
            return k * Group + i < count ? line.values[k * Group + i].text : QStringView();
        };
        row.text = at(0).left(10).toString();
        // From here on an empty value leaves the field as it was; the text above is the exception
        // and is always replaced.
        if (!at(1).isEmpty())
            row.column = parseInt(at(1));
        if (!at(2).isEmpty())
            row.textColor = parseColor(at(2));
        if (!at(3).isEmpty())
            row.bandColor = parseColor(at(3));
        // Groups of four end with the band colour, so rows of the older key keep their present
        // line width, position and mark.
        if (Group == 7) {
            if (!at(4).isEmpty())
                row.lineWidth = parseInt(at(4));
            if (!at(5).isEmpty())
                row.linePosition = parseInt(at(5));
            if (!at(6).isEmpty())
                row.mark = parseInt(at(6));
        }
        // A row with an invalid column is set to -1, which writeSumRows takes as unused.
        if (row.column < -1 || row.column >= kFields) {
            row.column = -1;
            env.unsupported = true;
        }
    }
}

void writeSumRows(QString &out, const S &s, const CrossEnv &)
{
    KeyWriter line(out, u"ClossSum2Row");
    // Rows are written in groups of seven, whichever key they were read from.
    for (const CrossSumRow &r : s.sumRows) {
        if (r.column < 0)
            continue;
        line.raw(r.text).n(r.column);
        // Unset values go out as empty texts to keep their place in the group; readSumRows then
        // leaves those fields alone.
        line.raw(r.textColor == kNoColor ? QString() : formfile::colorText(r.textColor));
        line.raw(r.bandColor == kNoColor ? QString() : formfile::colorText(r.bandColor));
        line.raw(r.lineWidth == -1 ? QString() : QString::number(r.lineWidth));
        line.raw(r.linePosition == -1 ? QString() : QString::number(r.linePosition));
        line.n(r.mark);
    }
}

// ---- the drawing lines: fields read from their lines, written back as read
// while they hold the values read (the text of a form stays as it was),
// else from the fields.

using DL = CrossDrawLines;
using LineValues = std::vector<RecordValue>;

int valueAt(const LineValues &v, size_t i) { return i < v.size() ? parseInt(v[i].text) : 0; }

// The kept lines of a key as read; false when there are none.
bool writeAsRead(QString &out, const S &s, QStringView key)
{
    // A key that was read several times has several kept lines, and they go out in the order read.
    // The return value tells the caller whether it still has to write the line from the fields.
    bool any = false;
    for (const auto &[name, text] : s.keptLines) {
        // Kept keys are stored in upper case while the callers pass the writer's spelling, so case
        // must not count.
        if (QStringView(name).compare(key, Qt::CaseInsensitive) == 0) {
            out += text + u'\n';
            any = true;
        }
    }
    return any;
}

// The value of a column pair: a number, or a colour in hex.
void takeValue(CrossColumnValue &e, QStringView text) { e.value = parseInt(text); }
// This overload and putValue below let one PairsCodec serve numbers and colours; another entry
// type needs its own pair of overloads.
void takeValue(CrossColorPair &e, QStringView text) { e.color = parseColor(text); }
void putValue(KeyWriter &line, const CrossColumnValue &e) { line.n(e.value); }
void putValue(KeyWriter &line, const CrossColorPair &e) { line.hex(e.color); }

// Column pairs of a list, at most `Limit` of the table's columns.
template <class Entry, int Limit>
struct PairsCodec {
    using Type = std::vector<Entry>;
    static void read(Type &out, const LineValues &v)
    {
        out.clear();
        // The limit counts the entries taken, not the pairs on the line, so a dropped pair uses up
        // no place. A last value without a partner is ignored.
        for (size_t i = 0; i + 1 < v.size() && out.size() < size_t(Limit); i += 2) {
            Entry e;
            e.column = valueAt(v, i);
            takeValue(e, v[i + 1].text);
            // A column out of range is dropped without a report. Its text survives in keptLines
            // and is still written as long as the list is unchanged.
            if (e.column >= 0 && e.column < kFields)
                out.push_back(e);
        }
    }
    static void write(QString &out, QStringView key, const Type &list, const S &, const CrossEnv &)
    {
        if (list.empty())
            return;
        KeyWriter line(out, key);
        for (const Entry &e : list)
            putValue(line.n(e.column), e);
    }
};
using PairCodec = PairsCodec<CrossColumnValue, kFields>;

// A byte member as the writer writes it: sign-extended (255 is -1).
int signedByte(int v) { return int(std::int8_t(std::uint8_t(v & 0xFF))); }

// Column pairs of which only the entries `Keep` takes are written, the line
// only when one is: font numbers other than the area's own font (and -1),
// draw modes and line-break rules above 0.
template <bool (*Keep)(const CrossColumnValue &, const S &)>
struct KeptPairsCodec : PairCodec {
    static void write(QString &out, QStringView key, const Type &list, const S &s,
                      const CrossEnv &)
    {
        // Filters into a copy, so the entries held back stay in the settings. When none is left,
        // the empty list makes PairCodec::write add no line.
        Type kept;
        std::copy_if(list.begin(), list.end(), std::back_inserter(kept),
                     [&s](const CrossColumnValue &e) { return Keep(e, s); });
        // PairCodec::write makes no use of the environment, so a default one will do.
        PairCodec::write(out, key, kept, s, CrossEnv());
    }
};
// With font[0] equal to 2, the entries 0:2, 1:5 and 2:-1 leave just 1:5. The comparison uses the
// current font, so changing font[0] also changes which entries are written.
bool otherThanTitleFont(const CrossColumnValue &e, const S &s)
{
    return e.value != s.font[0] && e.value != -1;
}
bool otherThanBodyFont(const CrossColumnValue &e, const S &s)
{
    return e.value != s.font[1] && e.value != -1;
}
bool positiveValue(const CrossColumnValue &e, const S &) { return e.value > 0; }
using ColourPairCodec = PairsCodec<CrossColorPair, kSlots>;

// Bytes per column (decorations) or the merge column's values, as read.
template <int Limit, int Mask>
struct NumbersCodec {
    using Type = std::vector<int>;
    static void read(Type &out, const LineValues &v)
    {
        out.clear();
        // The mask 0xFF turns a written -1 into 255, the stored form of a byte; the mask ~0 leaves
        // the number unchanged.
        for (size_t i = 0; i < v.size() && i < size_t(Limit); ++i)
            out.push_back(valueAt(v, i) & Mask);
    }
};

// The decoration bytes of the title ("tytlFontKazari") or detail
// ("FontKazari") columns: one byte per column of the table, a missing byte
// taken as its font's own bits (what the drawing shows for it). Written when
// some byte differs from its font's bits; the detail line also whenever the
// title line is.
template <bool Title>
struct StyleBytesCodec : NumbersCodec<kSlots, 0xFF> {
    // Brings the list to exactly env.columns entries. With three columns, own bits 2 and a list
    // holding 1, the result is 1, 2, 2; entries beyond the columns are cut off.
    static std::vector<int> bytes(const Type &list, int own, const CrossEnv &env)
    {
        std::vector<int> out(size_t(env.columns), own);
        for (size_t i = 0; i < out.size() && i < list.size(); ++i)
            out[i] = list[i] & 0xFF;
        return out;
    }
    static bool differs(const Type &list, int own, const CrossEnv &env)
    {
        // Compares after the padding, so a missing byte never counts as a difference.
        const std::vector<int> b = bytes(list, own, env);
        return std::any_of(b.begin(), b.end(), [own](int v) { return v != own; });
    }
    // Only declared here: the body needs TitleStyles, a DrawLine type that can be named only after
    // this codec and DrawLine are defined.
    static void write(QString &out, QStringView key, const Type &list, const S &s,
                      const CrossEnv &env);
};

// A plain number, written when it is not 0 (or above 0); `Byte` writes it
// sign-extended.
template <bool PositiveOnly, bool Byte = false>
struct NumberCodec {
    using Type = int;
    static void read(Type &out, const LineValues &v) { out = valueAt(v, 0); }
    static void write(QString &out, QStringView key, Type n, const S &, const CrossEnv &)
    {
        // With Byte set, a value of 200 is written as -56 and 255 as -1.
        if (PositiveOnly ? n > 0 : n != 0)
            KeyWriter(out, key).n(Byte ? signedByte(n) : n);
    }
};

// A fill pattern, written only when it is not 0 and the colour it fills
// with is set: without the colour the pattern paints nothing.
template <COLORREF S::*Colour>
struct FillCodec : NumberCodec<false> {
    static void write(QString &out, QStringView key, Type n, const S &s, const CrossEnv &env)
    {
        // The value stays in the settings when the colour is missing, so it is written again once
        // the colour is set.
        if (s.*Colour != kNoColor)
            NumberCodec<false>::write(out, key, n, s, env);
    }
};

// The merge column ("SinglMarg"): a byte, written when above 0, with the
// value kept after it.
struct MergeCodec : NumbersCodec<2, ~0> {
    static void write(QString &out, QStringView key, const Type &list, const S &,
                      const CrossEnv &)
    {
        // The test looks at the signed byte, so 255 counts as -1 and gives no line, the same as 0
        // or an empty list.
        if (list.empty() || signedByte(list.front()) <= 0)
            return;
        KeyWriter line(out, key);
        line.n(signedByte(list.front()));
        for (size_t i = 1; i < list.size(); ++i)
            line.n(list[i]);
    }
};

// Ties a field to its key and its codec. The value is held in the field itself and in
// drawLinesAsRead as it was read, with the line's text in keptLines. Comparing the first two tells
// the writer whether the old text still holds.
template <class Codec, typename Codec::Type DL::*Field, const char16_t *Key>
struct DrawLine {
    static void read(S &s, KeyLine &line, CrossEnv &)
    {
        // Makes an owned copy, because the kept line must outlive the text being read.
        const QString text = line.line.toString();
        Codec::read(s.*Field, CrossKeptLineValues(text));
        s.keptLines.emplace_back(line.key.toString().toUpper(), text);
        // Must follow the codec, as it records the value after masking and dropping. Comparing
        // with anything else would make an untouched field look changed.
        s.drawLinesAsRead.*Field = s.*Field;
    }
    static void write(QString &out, const S &s, const CrossEnv &env)
    {
        // Both tests are needed: a field that was never read also equals its recorded value but
        // has no kept line, and then the codec decides whether to write.
        if (unchanged(s) && writeAsRead(out, s, Key))
            return;
        Codec::write(out, Key, s.*Field, s, env);
    }
    static bool unchanged(const S &s) { return s.*Field == s.drawLinesAsRead.*Field; }
    static void reset(S &s)
    {
        // Field and recorded value go back to the default together, so they count as unchanged
        // afterwards. The kept text is not touched here; ResetCrossKey removes it.
        s.*Field = DL().*Field;
        s.drawLinesAsRead.*Field = DL().*Field;
    }
};

// The keys are named arrays because DrawLine takes them as template arguments, and C++ does not
// accept a string literal there.
constexpr char16_t kRound[] = u"round";
constexpr char16_t kTytlDrawColmTyp[] = u"TYTLDRAWCOLMTYP";
constexpr char16_t kDrawColmTyp[] = u"DRAWCOLMTYP";
constexpr char16_t kTytlColmVpos[] = u"TYTLCOLMVPOS";
constexpr char16_t kColmVpos[] = u"COLMVPOS";
constexpr char16_t kTytlFont[] = u"TytlFont";
constexpr char16_t kMeiFont[] = u"MeiFont";
constexpr char16_t kMojiTate[] = u"MojiTate";
constexpr char16_t kDrawMode[] = u"DrawMode";
constexpr char16_t kKinsok[] = u"Kinsok";
constexpr char16_t kTytlMainFontKazari[] = u"TytlMainFontKazari";
constexpr char16_t kTytlFontKazari[] = u"tytlFontKazari";
constexpr char16_t kFontKazari[] = u"FontKazari";
constexpr char16_t kNGyoCnt[] = u"NGyoCnt";
constexpr char16_t kTytlAmi[] = u"TYTLAMI";
constexpr char16_t kAmi[] = u"AMI";
constexpr char16_t kBandAmi[] = u"BANDAMI";
constexpr char16_t kTytlClmTxColor[] = u"TytlClmTxColor";
constexpr char16_t kTytlClmPsColor[] = u"TytlClmPsColor";
constexpr char16_t kSinglMarg[] = u"SinglMarg";
constexpr char16_t kSamePg[] = u"SamePg";

using TitleDrawTypes = DrawLine<PairCodec, &DL::TytlDrawColmTyp, kTytlDrawColmTyp>;
using DrawTypes = DrawLine<PairCodec, &DL::DrawColmTyp, kDrawColmTyp>;
using TitleVpos = DrawLine<PairCodec, &DL::TytlColmVpos, kTytlColmVpos>;
using Vposes = DrawLine<PairCodec, &DL::ColmVpos, kColmVpos>;
using TitleFonts = DrawLine<KeptPairsCodec<otherThanTitleFont>, &DL::TytlFont, kTytlFont>;
using BodyFonts = DrawLine<KeptPairsCodec<otherThanBodyFont>, &DL::MeiFont, kMeiFont>;
using Vertical = DrawLine<PairCodec, &DL::MojiTate, kMojiTate>;
using RichText = DrawLine<KeptPairsCodec<positiveValue>, &DL::DrawMode, kDrawMode>;
using LineRulesList = DrawLine<KeptPairsCodec<positiveValue>, &DL::Kinsok, kKinsok>;
using MainStyle =
    DrawLine<NumberCodec<false, true>, &DL::TytlMainFontKazari, kTytlMainFontKazari>;
using TitleStyles = DrawLine<StyleBytesCodec<true>, &DL::tytlFontKazari, kTytlFontKazari>;
using BodyStyles = DrawLine<StyleBytesCodec<false>, &DL::FontKazari, kFontKazari>;
using TitleFill = DrawLine<FillCodec<&S::colorY>, &DL::TYTLAMI, kTytlAmi>;
using DetailFill = DrawLine<FillCodec<&S::colorP>, &DL::AMI, kAmi>;
using BandFill = DrawLine<FillCodec<&S::bandColor>, &DL::BANDAMI, kBandAmi>;
using TitleTextColours = DrawLine<ColourPairCodec, &DL::TytlClmTxColor, kTytlClmTxColor>;
using TitleFillColours = DrawLine<ColourPairCodec, &DL::TytlClmPsColor, kTytlClmPsColor>;
using SingleMerge = DrawLine<MergeCodec, &DL::SinglMarg, kSinglMarg>;

template <bool Title>
void StyleBytesCodec<Title>::write(QString &out, QStringView key, const Type &list, const S &s,
                                   const CrossEnv &env)
{
    // The font's bits are cut to a byte so that they compare with the masked entries of the list.
    const int own = (Title ? env.fonts.title : env.fonts.body) & 0xFF;
    bool wanted = differs(list, own, env);
    // The title line never looks at the detail line, so the dependence runs one way.
    if (!Title && !wanted) {
        // The detail line goes with a title line, whichever way that is written.
        wanted = TitleStyles::unchanged(s)
            ? std::any_of(s.keptLines.begin(), s.keptLines.end(),
                          [](const auto &kept) { return SameKey(kept.first, kTytlFontKazari); })
            : StyleBytesCodec<true>::differs(s.tytlFontKazari, env.fonts.title & 0xFF, env);
    }
    if (!wanted)
        return;
    KeyWriter line(out, key);
    // Writes one byte per column, including those filled in from the font, so a short list comes
    // out at full length.
    for (int b : bytes(list, own, env))
        line.n(signedByte(b));
}
using SamePages = DrawLine<NumberCodec<true>, &DL::SamePg, kSamePg>;

// "round": the corner size, then the letters A-H of the flag bits.
struct Round {
    // Size and flags share one line, so a change to either means that the kept text no longer
    // holds.
    static bool same(const S &s)
    {
        return s.round == s.drawLinesAsRead.round && s.roundFlags == s.drawLinesAsRead.roundFlags;
    }
    static void read(S &s, KeyLine &line, CrossEnv &)
    {
        const QString text = line.line.toString();
        const LineValues v = CrossKeptLineValues(text);
        // Keeps the size within 16 unsigned bits: -5 becomes 0 and 70000 becomes 65535.
        s.round = std::clamp(valueAt(v, 0), 0, 0xFFFF);
        s.roundFlags = 0;
        for (size_t i = 1; i < v.size(); ++i) {
            // Letters may stand together or in separate values: "8,AC" and "8,A,C" both set bits 0
            // and 2, giving flags of 5. Other characters, lower case included, are ignored.
            for (QChar ch : v[i].text) {
                if (ch >= u'A' && ch <= u'H')
                    s.roundFlags |= 1 << (ch.unicode() - u'A');
            }
        }
        s.keptLines.emplace_back(line.key.toString().toUpper(), text);
        s.drawLinesAsRead.round = s.round;
        s.drawLinesAsRead.roundFlags = s.roundFlags;
    }
    static void write(QString &out, const S &s, const CrossEnv &)
    {
        if (same(s) && writeAsRead(out, s, kRound))
            return;
        // A size of 0 is still written when a flag is set; the line is left out only when both are
        // empty.
        if (s.round == 0 && (s.roundFlags & 0xFF) == 0)
            return;
        KeyWriter line(out, kRound);
        line.n(s.round);
        QString letters;
        // The letters go out together in alphabetical order, so flags of 5 become "AC" however
        // they were read.
        for (int i = 0; i < 8; ++i) {
            if (s.roundFlags & (1 << i))
                letters += QChar(u'A' + i);
        }
        if (!letters.isEmpty())
            line.raw(letters);
    }
    static void reset(S &s)
    {
        s.round = s.roundFlags = 0;
        s.drawLinesAsRead.round = s.drawLinesAsRead.roundFlags = 0;
    }
};

// "NGyoCnt": n, then the line width and kind, empty when unset.
struct EveryN {
    // Three fields come from one line, and the kept text is valid only while none of them has
    // changed.
    static bool same(const S &s)
    {
        const DL &r = s.drawLinesAsRead;
        return s.NGyoCnt == r.NGyoCnt && s.NGyoWidth == r.NGyoWidth && s.NGyoKind == r.NGyoKind;
    }
    static void read(S &s, KeyLine &line, CrossEnv &)
    {
        const QString text = line.line.toString();
        const LineValues v = CrossKeptLineValues(text);
        s.NGyoCnt = std::clamp(valueAt(v, 0), 0, 32767);  // a short
        // Missing and empty values become 255. A written -1 is masked to 255 as well, so an unset
        // width or kind survives writing and reading: "3" is stored as 3, 255, 255.
        s.NGyoWidth = v.size() > 1 && !v[1].text.isEmpty() ? valueAt(v, 1) & 0xFF : 255;
        s.NGyoKind = v.size() > 2 && !v[2].text.isEmpty() ? valueAt(v, 2) & 0xFF : 255;
        s.keptLines.emplace_back(line.key.toString().toUpper(), text);
        s.drawLinesAsRead.NGyoCnt = s.NGyoCnt;
        s.drawLinesAsRead.NGyoWidth = s.NGyoWidth;
        s.drawLinesAsRead.NGyoKind = s.NGyoKind;
    }
    static void write(QString &out, const S &s, const CrossEnv &)
    {
        if (same(s) && writeAsRead(out, s, kNGyoCnt))
            return;
        // Width and kind mean nothing without a count, so a count of 0 drops the line even when
        // they are set.
        if (s.NGyoCnt <= 0)
            return;
        // The width and the kind are bytes: unset (255) is written as -1.
        KeyWriter(out, kNGyoCnt).n(s.NGyoCnt).n(signedByte(s.NGyoWidth)).n(signedByte(s.NGyoKind));
    }
    static void reset(S &s)
    {
        s.NGyoCnt = s.drawLinesAsRead.NGyoCnt = 0;
        s.NGyoWidth = s.drawLinesAsRead.NGyoWidth = 255;
        s.NGyoKind = s.drawLinesAsRead.NGyoKind = 255;
    }
};

// The drawing lines by key, for resetting one.
struct DrawLineReset {
    const char16_t *key;
    void (*reset)(S &);
};
// A drawing line added to kKeys needs an entry here too. Without it ResetCrossKey would remove the
// kept text but leave the field's value, which the writer would then write out.
constexpr DrawLineReset kDrawLineResets[] = {
    {kRound, Round::reset},
    {kTytlDrawColmTyp, TitleDrawTypes::reset},
    {kDrawColmTyp, DrawTypes::reset},
    {kTytlColmVpos, TitleVpos::reset},
    {kColmVpos, Vposes::reset},
    {kTytlFont, TitleFonts::reset},
    {kMeiFont, BodyFonts::reset},
    {kMojiTate, Vertical::reset},
    {kDrawMode, RichText::reset},
    {kKinsok, LineRulesList::reset},
    {kTytlMainFontKazari, MainStyle::reset},
    {kTytlFontKazari, TitleStyles::reset},
    {kFontKazari, BodyStyles::reset},
    {kNGyoCnt, EveryN::reset},
    {kTytlAmi, TitleFill::reset},
    {kAmi, DetailFill::reset},
    {kBandAmi, BandFill::reset},
    {kTytlClmTxColor, TitleTextColours::reset},
    {kTytlClmPsColor, TitleFillColours::reset},
    {kSinglMarg, SingleMerge::reset},
    {kSamePg, SamePages::reset},
};

// For types that offer static read and write functions taking the whole line; their reset goes
// into kDrawLineResets instead.
#define CROSS_DRAW_LINE(key, type)                                                        \
    {key, Spread::Own, {}, nullptr, When::Always, nullptr, type::read, nullptr, type::write, nullptr}

// Wraps a write function that also takes the key into the three-argument form used in the table.
// The type is passed as a variadic argument because its template list contains a comma.
#define CROSS_WRITER(key, ...)                                                           \
    [](QString &out, const S &s, const CrossEnv &env) { __VA_ARGS__::write(out, s, env, key); }

constexpr Values kInt{Value::Int};
constexpr Values kInts2{Value::Int, Value::Int};

bool nonZeroPair(const std::array<int, 2> &v) { return v[0] != 0 || v[1] != 0; }

// The block's keys in the writer's order; keys read and never written last.
const Key kKeys[] = {
    {u"ClossNo", Spread::Filled, kInts2, CROSS_FIELDS(&s.ClossNo, &s.ClossLink), When::Always,
     nullptr, nullptr,
     [](S &s, KeyLine &, CrossEnv &env) {
         // Other values are kept as read but mark the block as unsupported.
         if (s.ClossNo != 0 && s.ClossNo != 1)
             env.unsupported = true;
     }},
    {u"colmCnt", Spread::Filled, kInt, CROSS_FIELD(colmCnt), When::Always, nullptr, nullptr,
     nullptr,
     [](QString &out, const S &, const CrossEnv &env) {
         // Writes the limited column count of the environment, so the number agrees with the
         // per-column lines written from the same count.
         KeyWriter(out, u"colmCnt").n(env.columns);
     }},
    CROSS_DRAW_LINE(kRound, Round),
    {u"DRAWTYPE", Spread::Filled, kInts2, CROSS_FIELDS(&s.DRAWTYPE[0], &s.DRAWTYPE[1]),
     When::Custom, [](const S &s, const CrossEnv &) { return nonZeroPair(s.DRAWTYPE); }},
    CROSS_DRAW_LINE(kTytlDrawColmTyp, TitleDrawTypes),
    CROSS_DRAW_LINE(kDrawColmTyp, DrawTypes),
    {u"WIDTH", Spread::Filled, kInt, CROSS_FIELD(WIDTH), When::Always, nullptr, nullptr,
     clamped<&S::WIDTH, 0, 1000>},
    {u"txt", Spread::PerColumn, {Value::Text}, CROSS_COLUMNS(txt), When::Always, nullptr,
     readTitles},
    {u"len", Spread::PerColumn, kInt, CROSS_COLUMNS(len), When::Always, nullptr, readWidths},
    {u"DefVerDot", Spread::Filled, kInt, CROSS_FIELD(DefVerDot), When::Custom,
     [](const S &s, const CrossEnv &) { return s.DefVerDot != 1; }},
    {u"VDOT", Spread::PerColumn, kInt, CROSS_COLUMNS(VDOT), When::Always, nullptr, nullptr,
     nullptr, writeVdot},
    {u"Tytlvpos", Spread::Filled, kInt, CROSS_FIELD(Tytlvpos), When::Positive},
    CROSS_DRAW_LINE(kTytlColmVpos, TitleVpos),
    {u"Vpos", Spread::Filled, kInt, CROSS_FIELD(Vpos), When::Positive},
    CROSS_DRAW_LINE(kColmVpos, Vposes),
    {u"font", Spread::Filled, {Value::Int, Value::Int, Value::Int},
     CROSS_COLUMNS(font), When::Always, nullptr, readFont},
    CROSS_DRAW_LINE(kTytlFont, TitleFonts),
    CROSS_DRAW_LINE(kMeiFont, BodyFonts),
    CROSS_DRAW_LINE(kMojiTate, Vertical),
    CROSS_DRAW_LINE(kDrawMode, RichText),
    CROSS_DRAW_LINE(kKinsok, LineRulesList),
    CROSS_DRAW_LINE(kTytlMainFontKazari, MainStyle),
    CROSS_DRAW_LINE(kTytlFontKazari, TitleStyles),
    CROSS_DRAW_LINE(kFontKazari, BodyStyles),
    {u"tytlMainappos", Spread::Filled, kInt, CROSS_FIELD(tytlMainappos)},
    {u"tytlappos", Spread::PerColumn, kInt, CROSS_COLUMNS(tytlappos)},
    {u"appos", Spread::PerColumn, kInt, CROSS_COLUMNS(appos), When::Always, nullptr, nullptr,
     countIsColumns},
    // The writer has always written the row position twice.
    {u"vpos", Spread::Filled, kInt, CROSS_FIELD(Vpos), When::Positive},
    {u"SpDot", Spread::Filled, kInt, CROSS_FIELD(SpDot), When::Always, nullptr, nullptr,
     clamped<&S::SpDot, 0, 10000>},
    {u"Keisendot", Spread::Filled, kInt, CROSS_FIELD(Keisendot)},
    {u"GyoSenSyu", Spread::Own, {}, nullptr, When::Always, nullptr, readBandLine, nullptr,
     writeBandLine},
    CROSS_DRAW_LINE(kNGyoCnt, EveryN),
    {u"GYODOT", Spread::Filled, kInt, CROSS_FIELD(GYODOT)},
    {u"pnt", Spread::Filled, kInts2, CROSS_FIELDS(&s.pnt.x, &s.pnt.y), When::Always, nullptr,
     readPoint<&S::pnt>},
    {u"endline", Spread::Filled, kInt, CROSS_FIELD(endline), When::Always, nullptr,
     readEndLine<&S::endline>},
    {u"nextpnt", Spread::Filled, kInts2, CROSS_FIELDS(&s.nextpnt.x, &s.nextpnt.y),
     When::Always, nullptr, readPoint<&S::nextpnt>},
    {u"nextendline", Spread::Filled, kInt, CROSS_FIELD(nextendline), When::Always, nullptr,
     readEndLine<&S::nextendline>},
    {u"TytlHi", Spread::Filled, kInt, CROSS_FIELD(TytlHi), When::Always, nullptr, nullptr,
     clamped<&S::TytlHi, 0, 100000>},
    {u"Tytl_1_Hi", Spread::Filled, kInts2, CROSS_COLUMNS(Tytl_1_Hi), When::Always, nullptr,
     readTitleRow},
    {u"Taile_High", Spread::Filled, kInt, CROSS_FIELD(Taile_High)},
    {u"TytlKeisendot", Spread::Filled, kInt, CROSS_FIELD(TytlKeisendot)},
    {u"TytlKeisensyu", Spread::Filled, kInt, CROSS_FIELD(TytlKeisensyu)},
    {u"Color", Spread::Own, {}, nullptr, When::Always, nullptr, readColour, nullptr,
     writeColour},
    CROSS_DRAW_LINE(kTytlAmi, TitleFill),
    CROSS_DRAW_LINE(kAmi, DetailFill),
    CROSS_DRAW_LINE(kBandAmi, BandFill),
    {u"VerTxColor", Spread::Own, {}, nullptr, When::Always, nullptr,
     ColourPairs<&S::VerTxColor, false>::read, nullptr,
     CROSS_WRITER(u"VerTxColor", ColourPairs<&S::VerTxColor, false>)},
    {u"VerPsColor", Spread::Own, {}, nullptr, When::Always, nullptr,
     ColourPairs<&S::VerPsColor, true>::read, nullptr,
     CROSS_WRITER(u"VerPsColor", ColourPairs<&S::VerPsColor, true>)},
    CROSS_DRAW_LINE(kTytlClmTxColor, TitleTextColours),
    CROSS_DRAW_LINE(kTytlClmPsColor, TitleFillColours),
    {u"CNTROL", Spread::Own, {}, nullptr, When::Always, nullptr,
     [](S &s, KeyLine &line, CrossEnv &env) { readTableRecordLine(s, line, env, true); },
     nullptr, writeControls},
    {u"TYTLCNTROL", Spread::Own, {}, nullptr, When::Always, nullptr, readTitleControl, nullptr,
     writeTitleControl},
    {u"KUGIRI", Spread::Kept},
    {u"SYOUKEI", Spread::Own, {}, nullptr, When::Always, nullptr,
     [](S &s, KeyLine &line, CrossEnv &env) { readTableRecordLine(s, line, env, false); },
     nullptr, writeTotals},
    {u"KEISKIPSAME", Spread::Filled, kInt, CROSS_FIELD(KEISKIPSAME), When::Always, nullptr,
     nullptr, nullptr,
     [](QString &out, const S &s, const CrossEnv &) {
         // Any value other than 0 is written as 1, so a 2 is read back as 1.
         if (s.KEISKIPSAME != 0)
             KeyWriter(out, u"KEISKIPSAME").n(1);
     }},
    {u"OutlineType", Spread::Filled, kInt, CROSS_FIELD(OutlineType)},
    {u"Marg", Spread::Filled, {Value::Int, Value::Int, Value::Int, Value::Int, Value::Int},
     CROSS_COLUMNS(Marg), When::Custom,
     [](const S &s, const CrossEnv &) { return s.Marg[2] >= 0; }, readMargins},
    CROSS_DRAW_LINE(kSinglMarg, SingleMerge),
    CROSS_DRAW_LINE(kSamePg, SamePages),
    {u"PageSepaClm", Spread::Own, {}, nullptr, When::Always, nullptr, readSplits, nullptr,
     writeSplits},
    {u"ClossInf", Spread::Own, {}, nullptr, When::Always, nullptr, readLayout, nullptr,
     writeLayout},
    {u"SumClmInf", Spread::Own, {}, nullptr, When::Always, nullptr, readSumColumn, nullptr,
     writeSumColumn},
    {u"Orikaesi", Spread::Filled, kInt, CROSS_FIELD(Orikaesi), When::NonZero},
    {u"TytlZoom", Spread::Filled, {Value::Int, Value::Int, Value::Int, Value::Int},
     CROSS_COLUMNS(TytlZoom)},
    {u"ClossSum2Row", Spread::Own, {}, nullptr, When::Always, nullptr, readSumRows<7>, nullptr,
     writeSumRows},
    {u"SlideSetColm", Spread::Filled, kInt, CROSS_FIELD(SlideSetColm)},
    // Read and not written.
    {u"VERDOT", Spread::PerColumn, kInt, CROSS_COLUMNS(VDOT), When::Never},
    {u"CLOSSSUMROW", Spread::Own, {}, nullptr, When::Never, nullptr, readSumRows<4>},
    // Keys of the table's block that the cross table accepts and does not use.
    {u"TYTLLEN", Spread::Own}, {u"TYTLVDOT", Spread::Own}, {u"BOTTOMTXT", Spread::Own},
    {u"SIZE", Spread::Own}, {u"BOTTOMCOLMCNT", Spread::Own}, {u"BOTTOMHI", Spread::Own},
    {u"BOTTOMFONTNO", Spread::Own}, {u"BOTTOMLEN", Spread::Own}, {u"BOTTOMPOS", Spread::Own},
    {u"BOTTOMTYTLVDOT", Spread::Own}, {u"UTIWAKETEXT", Spread::Own},
    {u"UTIWAKECOLM", Spread::Own}, {u"UTIWAKEROW", Spread::Own},
    {u"UTIWAKEFONTNO", Spread::Own}, {u"UTIWAKEPRFG", Spread::Own},
    {u"BOTTOMSUM", Spread::Own}, {u"BOTTOMTYPE", Spread::Own}, {u"PAGEPRFG", Spread::Own},
    {u"BTMCLMTXCOLOR", Spread::Own}, {u"BTMCLMPSCOLOR", Spread::Own},
    {u"TYTLKEISEN", Spread::Own}, {u"BOTTOMVPOS", Spread::Own}, {u"BOTTOMFONT", Spread::Own},
    {u"TYTLVERDOT", Spread::Own}, {u"BOTTOMVERDOT", Spread::Own}, {u"BOTTOMAMI", Spread::Own},
    {u"BOTTOMFONTKAZARI", Spread::Own}, {u"ADDSPACE", Spread::Own},
    {u"BTMDRAWTYPE", Spread::Own}, {u"BOTTOMCOLMVPOS", Spread::Own},
    {u"BOTTOMDRAWCOLMTYP", Spread::Own}, {u"BOTTOMEXP", Spread::Own},
    {u"BOTTOMKEISENDOT", Spread::Own}, {u"BOTTOMKEISENSYU", Spread::Own},
    {u"HSHIDE", Spread::Own}, {u"HIDECOLM", Spread::Own}, {u"KUBUNSYUKEI", Spread::Own},
    {u"COLMOFFSET", Spread::Own},
};

#undef CROSS_FIELD
#undef CROSS_FIELDS
#undef CROSS_COLUMNS
#undef CROSS_WRITER
#undef CROSS_DRAW_LINE

} // namespace

CrossSettings::CrossSettings()
{
    // -1 stands for a column that follows DefVerDot, the same meaning writeVdot gives it.
    VDOT.fill(-1);
    // Titles start as the column numbers counted from 1: slot 0 holds "1".
    for (int i = 0; i < kSlots; ++i)
        txt[size_t(i)] = QString::number(i + 1);
    // -1 marks an unused split; a 0 would name a column and make splitsColumns true.
    PageSepaClm.fill(-1);
}

void ReadCrossBlockLine(QStringView text, CrossSettings &s, int offsetX, int offsetY)
{
    text = formfile::trimLineEnd(text);
    // Blank lines and comment lines are accepted but not kept, so they are absent from the written
    // block.
    if (text.isEmpty() || text.startsWith(u"//"))
        return;
    KeyLine line;
    const Key *key = nullptr;
    // The order matters: FindKey needs the key that SplitKeyLine fills in. A line that cannot be
    // split or has an unknown key changes nothing but the flag.
    if (!SplitKeyLine(text, kRules, line) || !(key = FindKey(kKeys, line.key))) {
        s.unsupported = true;
        return;
    }
    // Each line gets a new environment, so the settings are what carries state, such as colmCnt,
    // from one line to the next.
    CrossEnv env;
    env.offsetX = offsetX;
    env.offsetY = offsetY;
    env.columnCapacity = kSlots;
    ReadKey(*key, s, line, env);
    // The flag is only ever raised here: one unsupported line marks the whole block, whatever
    // follows it.
    s.unsupported = s.unsupported || env.unsupported;
}

QString CrossBlockText(const CrossSettings &s, CrossFontStyles fonts)
{
    CrossEnv env;
    env.fonts = fonts;
    // The writers index fixed arrays of kSlots entries by column, so the count must stay within
    // them even when Columns() gives more or a negative number.
    env.columns = std::clamp(s.Columns(), 0, kSlots);
    QString out;
    WriteKeys(out, kKeys, s, env);
    return out;
}

QString CrossKeyText(const CrossSettings &s, QStringView key, CrossFontStyles fonts)
{
    // An unknown key gives a null string and is not treated as an error.
    const Key *found = FindKey(kKeys, key);
    if (!found)
        return QString();
    CrossEnv env;
    env.fonts = fonts;
    // Must match the count and fonts used in CrossBlockText, or the line for a key would differ
    // from the one in the full block.
    env.columns = std::clamp(s.Columns(), 0, kSlots);
    QString out;
    WriteKey(out, *found, s, env);
    return out;
}

void ResetCrossKey(CrossSettings &s, QStringView key)
{
    // Text and value have to go together. With the text left, the reset field would count as
    // unchanged and the old line would be written again; with the value left, the codec would
    // write it out anew.
    std::erase_if(s.keptLines, [key](const auto &p) {
        return QStringView(p.first).compare(key, Qt::CaseInsensitive) == 0;
    });
    // Keys outside this table lose their kept lines but keep the values of their fields.
    for (const DrawLineReset &r : kDrawLineResets) {
        if (QStringView(r.key).compare(key, Qt::CaseInsensitive) == 0)
            r.reset(s);
    }
}
