// The "@Table" block: its key table for the block grammar, read into a
// TBLDEFINE and written from the set-up table's settings. Values outside the
// record's room (columns, slots, levels) are dropped and reported to the
// caller, which marks the form as holding unsupported content.

#include "engine/table/tabledefine.h"
#include "engine/table/tblprtobj.h"

#include "engine/base/blockgrammar.h"
#include "engine/model/formdocument.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>
#include <climits>

using formfile::appendColor;
using formfile::LineBreaks;
using formfile::parseColor;
using formfile::parseInt;
using formfile::RecordValue;
using namespace formblock;

namespace {

using namespace tablelimits;

// Index 0 is a filler, so kinds 1 to 7 index straight to their letters: kind 3 gives C.
// readSyoukeiValue goes the other way with the letter minus 'A' plus 1.
const char kCalcLetters[] = "?ABCDEFG";


// Two-digit break columns read from the end of the string.
void readBreakColumns(QStringView digits, SYOUKEI &rec, bool &dropped)
{
    // Pairs are cut from the tail, so the last pair of the text fills slot 0, and an odd length
    // leaves a single digit for the final step: "510" gives 10 in slot 0 and 5 in slot 1.
    // WriteSyoukeiLine writes the slots from the highest down, which brings them back in this
    // order.
    rec.breakColumns.fill(0);
    qsizetype end = digits.size();
    size_t k = 0;
    while (end > 0 && k < rec.breakColumns.size()) {
        const qsizetype start = std::max<qsizetype>(0, end - 2);
        const int column = parseInt(digits.sliced(start, end - start));
        end = start;
        // kColumns itself passes here, unlike in the column checks of the other readers. A refused
        // pair takes no slot, so the columns that are kept stay packed from slot 0 on.
        if (column < 0 || column > kColumns) {
            dropped = true;
            continue;
        }
        rec.breakColumns[k++] = column;
        // Zero ends the list, and pairs further to the left are not looked at.
        if (column == 0)
            break;
    }
}

// Index 0 is the level and is handled by readTotals. Values 1 to 6 are known by their place; from
// 7 on a value is known by its first letter, so those may come in any order or be absent. An
// unknown letter is passed over without setting dropped.
void readSyoukeiValue(SYOUKEI &rec, size_t index, const RecordValue &v, bool &dropped)
{
    switch (index) {
    case 1: rec.caption = formfile::unescapeText(v.text, LineBreaks::Plain); return;
    case 2: {
        rec.calc.fill(0);
        for (QStringView part : v.text.split(u',')) {
            part = part.trimmed();
            if (part.isEmpty())
                continue;
            int column = std::max(0, parseInt(part));
            // An entry without a letter has kind 1, and the letters A to G give 1 to 7. The text
            // "4,6C" thus sets column 4 to 1 and column 6 to 3.
            int kind = 1;
            const QChar last = part.back();
            if (last >= u'A' && last <= u'G')
                kind = last.unicode() - u'A' + 1;
            if (column >= kColumns) {
                dropped = true;
                continue;
            }
            rec.calc[size_t(column)] = std::int8_t(kind);
        }
        return;
    }
    case 3: readBreakColumns(v.text, rec, dropped); return;
    case 4: rec.nCaptionColumn = parseInt(v.text); return;
    case 5: rec.nCaptionWidth = parseInt(v.text); return;
    case 6: rec.nCaptionAlign = parseInt(v.text); return;
    default: break;
    }
    if (v.text.isEmpty())
        return;
    const QChar letter = v.text.front();
    const QStringView rest = v.text.sliced(1);
    switch (letter.unicode()) {
    case u'B': rec.bPageBreak = parseInt(rest); break;
    case u'D': rec.nLineWidth = parseInt(rest); break;
    case u'F': rec.nRowFont = parseInt(rest); break;
    case u'G': rec.nCaptionFont = parseInt(rest); break;
    case u'H': rec.nCaptionDeco = parseInt(rest); break;
    case u'K': rec.nRowDeco = parseInt(rest); break;
    case u'P': rec.fillColor = parseColor(rest); break;
    case u'T': rec.textColor = parseColor(rest); break;
    case u'Y': rec.nCalcKind = parseInt(rest); break;
    // Two numbers share this value, the column times 100 plus the count: S203 means 3 segments at
    // column 2. Both are checked before either is stored, so a refused value leaves the pair as it
    // was.
    case u'S': {
        const int value = parseInt(rest);
        const int count = value % 100;
        const int column = value / 100;
        if (count < 0 || count > kSegments || column < 0 || column >= kCells) {
            dropped = true;
            break;
        }
        rec.nSegmentCount = count;
        rec.nSegmentColumn = column;
        break;
    }
    // Each entry takes ten characters: two digits, two digits, one, one, and four that are not
    // read and that the writer fills with asterisks. "030512****" gives total column 3, ratio
    // column 5, base 1 and rule 2. A tail shorter than ten characters is ignored, and so are
    // entries beyond the array.
    case u'R': {
        rec.ratios = {};
        size_t k = 0;
        for (qsizetype p = 0; rest.size() - p >= 10 && k < rec.ratios.size(); p += 10, ++k) {
            RATIOENTRY &e = rec.ratios[k];
            e.nTotalColumn = parseInt(rest.sliced(p, 2));
            e.nRatioColumn = parseInt(rest.sliced(p + 2, 2));
            e.nBase = parseInt(rest.sliced(p + 4, 1));
            e.nRule = parseInt(rest.sliced(p + 5, 1));
        }
        break;
    }
    default: break;
    }
}

} // namespace

namespace {

// The context of one read line or of one written block. Reading sets the offsets and takes its
// verdict from countOk and unsupported; writing sets the document and the column counts.
// ReadTableBlockLine makes a new one for each line, so anything that has to last from line to line
// must be kept in the TBLDEFINE instead.
struct TableEnv : EnvBase {
    int offsetX = 0;
    int offsetY = 0;
    bool countOk = true;  // a count key and the values it counts agree
    // Writing: the form's fonts and the column counts of the three areas.
    const FormDocument *doc = nullptr;
    // WriteTableBlock clamps these to 0 to kColumns. The writers depend on that, as they index the
    // per-column arrays up to these counts without a check of their own.
    int cols = 0;
    int tcols = 0;
    int bcols = 0;
};

using D = TBLDEFINE;
using S = TBLSETTING;
using Key = BlockKey<D, TableEnv, S>;

constexpr LineRules kRules{KeyMark::QuotedChop, false, true, true, true};

// Accessors for the rows of kKeys. They capture nothing and return the address of a field, so one
// table row can name where a value is stored on reading and where it comes from on writing.
#define READ_FIELD(name) [](D &d, int) -> FieldPtr { return &d.name; }
// The index picks one of the listed fields and is not checked here, so a row must list at least as
// many fields as it declares values.
#define READ_FIELDS(...)                                                                  \
    [](D &d, int i) -> FieldPtr {                                                        \
        FieldPtr f[] = {__VA_ARGS__};                                                    \
        return f[i];                                                                     \
    }
#define READ_COLUMNS(array) [](D &d, int i) -> FieldPtr { return &d.array[size_t(i)]; }
#define WRITE_FIELD(name) [](S &s, int) -> FieldPtr { return &s.name; }
#define WRITE_FIELDS(...)                                                                 \
    [](S &s, int i) -> FieldPtr {                                                        \
        FieldPtr f[] = {__VA_ARGS__};                                                    \
        return f[i];                                                                     \
    }

// ------------------------------------------------------------- reading

// A per-column value; false (and dropped) beyond the room.
bool column(int i, TableEnv &env)
{
    // Only the upper end is tested, because callers pass running indexes that start at zero.
    // Columns named by the text itself can be negative and are tested at both ends where they are
    // read.
    if (i < kColumns)
        return true;
    env.unsupported = true;
    return false;
}

// Per-column values and their count.
template <D::Cols<int> D::*Target, int D::*Count>
void perColumn(D &d, KeyLine &line, TableEnv &env)
{
    // The count restarts with each line, so a repeated key replaces the earlier count instead of
    // adding to it. A list that is too long keeps its first kColumns values, and countCheck then
    // compares the count of those with the declared one.
    d.*Count = 0;
    for (int i = 0; i < line.count(); ++i) {
        if (!column(i, env))
            break;
        (d.*Target)[size_t(i)] = line.number(i);
        ++(d.*Count);
    }
}

template <D::Cols<QString> D::*Target, int D::*Count>
void perColumnText(D &d, KeyLine &line, TableEnv &env)
{
    // Works as perColumn does. Each value counts, empty or not, so that the texts after an empty
    // one stay with their columns.
    d.*Count = 0;
    for (int i = 0; i < line.count(); ++i) {
        if (!column(i, env))
            break;
        (d.*Target)[size_t(i)] = line.escaped(i);
        ++(d.*Count);
    }
}

// Column widths with up to two split marks ("/indent") between them.
template <D::Cols<int> D::*Target, int D::*Count, D::SplitMarks D::*Marks>
void widths(D &d, KeyLine &line, TableEnv &env)
{
    int &count = d.*Count;
    D::SplitMarks &marks = d.*Marks;
    count = 0;
    marks = {};
    for (int i = 0; i < line.count(); ++i) {
        const QStringView v = line.values[size_t(i)].text;
        if (v.startsWith(u'/')) {
            // A mark takes the number of widths read so far as its position and uses up no column:
            // "40,/5,60" gives the widths 40 and 60, a count of 2, and a mark at position 1 with
            // indent 5. Widths::write puts marks back at the same places. A third mark is passed
            // over.
            if (marks.count < 2) {
                marks.position[size_t(marks.count)] = count;
                marks.indent[size_t(marks.count)] = parseInt(v.sliced(1));
                ++marks.count;
            }
            continue;
        }
        // The count is tested and not i, since marks take up values of the line but no room in the
        // width array.
        if (!column(count, env))
            break;
        (d.*Target)[size_t(count++)] = line.number(i);
    }
}

// The count check of a list: a count key must come before the lines it checks.
template <int D::*Count, int D::*Expected, bool OnlyWhenSet>
void countCheck(D &d, KeyLine &, TableEnv &env)
{
    // With OnlyWhenSet, a declared count of zero or less leaves nothing to compare with. Otherwise
    // the two must be equal. A table with too many columns still passes: clampedCount lowers the
    // declared count to kColumns and the list is cut at the same bound, so the loss shows in
    // env.unsupported alone.
    if (OnlyWhenSet && d.*Expected <= 0)
        return;
    env.countOk = d.*Count == d.*Expected;
}

template <int D::*Field, int Low, int High, int ClampLow>
void clampedCount(D &d, KeyLine &, TableEnv &env)
{
    // Low is the smallest value taken as it stands, while ClampLow is what a refused value is
    // raised to, and the two can differ. For colmCnt, -1 is kept without a report, but -5 becomes
    // 0 and is reported. BottomColmCnt passes INT_MIN for both, so that only its upper end is
    // limited.
    if (d.*Field > High || d.*Field < Low) {
        d.*Field = std::clamp(d.*Field, ClampLow, High);
        env.unsupported = true;
    }
}

// Pairs of column and value into a per-column array.
template <D::Cols<int> D::*Target, bool OnlyNonNegative>
void columnPairs(D &d, KeyLine &line, TableEnv &env)
{
    // The test on i + 1 leaves an unpaired last value unread: five values make two pairs. A column
    // not named in the line keeps what it had.
    for (int i = 0; i + 1 < line.count(); i += 2) {
        const int c = line.number(i);
        // Keys that set OnlyNonNegative treat a negative column as an empty entry. For the others
        // it falls through to the range check and is reported as a loss.
        if (c < 0 && OnlyNonNegative)
            continue;
        if (c < 0 || c >= kColumns) {
            env.unsupported = true;
            continue;
        }
        (d.*Target)[size_t(c)] = line.number(i + 1);
    }
}

// Pairs stored in reading order: the column and a value.
template <int List, bool Colour>
void slotPairs(D &d, KeyLine &line, TableEnv &env)
{
    // Unlike in columnPairs, the pair's place in the line is the index and the column is kept
    // beside the value: 4,10,2,20 puts column 4 with 10 in slot 0 and column 2 with 20 in slot 1.
    // A column of -1 is accepted. A refused pair leaves its slot untouched, and the pairs after it
    // do not move up.
    for (int i = 0; i + 1 < line.count(); i += 2) {
        const int slot = i / 2;
        const int c = line.number(i);
        if (!column(slot, env))
            break;
        if (c < -1 || c >= kColumns) {
            env.unsupported = true;
            continue;
        }
        // Colour lists and number lists are numbered apart, so list 3 is TytlClmPsColor among the
        // colours and TYTLDRAWCOLMTYP among the numbers. The number given in kKeys is the only
        // link between a key and its list, and no two keys of one sort may share it.
        if constexpr (Colour)
            d.colorLists[List][size_t(slot)] = {c, line.colour(i + 1)};
        else
            d.pairLists[List][size_t(slot)] = {c, line.number(i + 1)};
    }
}

void readFont(D &d, KeyLine &line, TableEnv &env)
{
    // The first three slots are the title, detail and bottom font, in the order the writer lists
    // them. The key BOTTOMFONTNO sets slot 2 alone.
    for (int i = 0; i < line.count(); ++i) {
        if (i >= int(d.FONT.size())) {
            env.unsupported = true;
            break;
        }
        d.FONT[size_t(i)] = line.number(i);
    }
}

void readBandLine(D &d, KeyLine &line, TableEnv &)
{
    // The first value is known by its place, the ones after it by their first letter, so the
    // colour and the start may come in either order or be absent. Values with another letter are
    // ignored.
    for (int i = 0; i < line.count(); ++i) {
        const QStringView t = line.values[size_t(i)].text;
        if (i == 0)
            d.GYOSENSYU = line.number(i);
        else if (t.startsWith(u'C'))
            d.bandColor = parseColor(t.sliced(1));
        else if (t.startsWith(u'S'))
            d.bandStart = parseInt(t.sliced(1));
    }
}

template <POINT D::*Point>
void readPoint(D &d, KeyLine &line, TableEnv &env)
{
    // A coordinate that the line does not give keeps its earlier value, so a line with one value
    // sets x alone.
    if (line.count() > 0)
        (d.*Point).x = line.number(0) + env.offsetX;
    if (line.count() > 1)
        (d.*Point).y = line.number(1) - env.offsetY;
}

template <int D::*Line>
void readEndLine(D &d, KeyLine &line, TableEnv &env)
{
    // With several values on the line the last one stays, and with none the field is left alone.
    for (int i = 0; i < line.count(); ++i)
        d.*Line = line.number(i) + env.offsetY;
}

void readBottomSums(D &d, KeyLine &line, TableEnv &env)
{
    // Groups of four values, and an incomplete group at the end is ignored. Fields are set one by
    // one because readBottomExpressions fills the same record: a column named by both keys has the
    // kind of the line read last. The writer puts BottomSum before BottomExp, so the expression's
    // kind 2 stands while the format and rounding from here are kept.
    for (int i = 0; i + 3 < line.count(); i += 4) {
        const int n = line.number(i);
        if (n < 0 || n >= kColumns) {
            env.unsupported = true;
            continue;
        }
        BOTTOMSUM &b = d.BOTTOMSUMS[size_t(n)];
        b.nKind = 1;
        b.nColumn = line.number(i + 1);
        b.format = line.escaped(i + 2);
        b.nRound = line.number(i + 3);
    }
}

void readSingleMargin(D &d, KeyLine &line, TableEnv &)
{
    // The first value sets both margins and the second then replaces one of them: "5" gives 5 and
    // 5, "5,8" gives 5 and 8.
    if (line.count() > 0)
        d.SINGLMARG[0] = d.SINGLMARG[1] = line.number(0);
    if (line.count() > 1)
        d.SINGLMARG[1] = line.number(1);
}

void readRound(D &d, KeyLine &line, TableEnv &)
{
    // Letters after the first value become bits, A for bit 0 up to H for bit 7, so "AC" gives 1 +
    // 4 = 5; other characters are ignored. Bits are only ever added here, so the letters of an
    // earlier line remain set.
    for (int i = 0; i < line.count(); ++i) {
        if (i == 0) {
            d.ROUND = line.number(i);
            continue;
        }
        for (QChar c : line.values[size_t(i)].text) {
            if (c >= u'A' && c <= u'H')
                d.roundLetters |= 1 << (c.unicode() - u'A');
        }
    }
}

// One row per letter of the "Color" key, used by both readColour and writeColour, so a letter
// added here is read and written at once. Two member pointers are needed because reading fills a
// TBLDEFINE and writing takes from a TBLSETTING.
struct ColourLetter {
    char16_t letter;
    COLORREF D::*read;
    COLORREF S::*write;
    bool zeroIsNone;  // the writer leaves a black of this one out
};

// In the writer's order.
constexpr ColourLetter kColourLetters[] = {
    {u'C', &D::colorC, &S::colorC, false}, {u'P', &D::colorP, &S::colorP, false},
    {u'F', &D::colorF, &S::colorF, true},  {u'V', &D::colorV, &S::colorV, true},
    {u'H', &D::colorH, &S::colorH, true},  {u'T', &D::colorT, &S::colorT, false},
    {u'Y', &D::colorY, &S::colorY, false}, {u'U', &D::colorU, &S::colorU, true},
    {u'B', &D::colorB, &S::colorB, false}, {u'M', &D::colorM, &S::colorM, false},
    {u'W', &D::colorW, &S::colorW, false}};

void readColour(D &d, KeyLine &line, TableEnv &)
{
    // Order does not matter, as each value is matched by its first letter. Empty values must be
    // skipped before front() is called on them. A letter that is not in the line keeps the colour
    // it had.
    for (const RecordValue &v : line.values) {
        if (v.text.isEmpty())
            continue;
        for (const ColourLetter &c : kColourLetters) {
            if (v.text.front() == c.letter)
                d.*c.read = parseColor(v.text.sliced(1));
        }
    }
}

void readSeparators(D &d, KeyLine &line, TableEnv &env)
{
    // Each group of four fills the entry of its place in the line, so values 4 to 7 go to entry 1.
    for (int i = 0; i + 3 < line.count(); i += 4) {
        if (!column(i / 4, env))
            break;
        KUGIRI &k = d.KUGIRIS[size_t(i / 4)];
        k.nColumn = line.number(i);
        k.nDigits = line.number(i + 1);
        k.nOffset = line.number(i + 2);
        k.color = line.colour(i + 3);
        // The other three values are kept, but a column out of range becomes -1, the same mark the
        // constructor gives to unused entries. The entry still takes its place, so the groups
        // after it do not shift.
        if (k.nColumn < -1 || k.nColumn >= kColumns) {
            k.nColumn = -1;
            env.unsupported = true;
        }
    }
}

void readGroupTitles(D &d, KeyLine &line, TableEnv &env)
{
    // The scheme of readSeparators with six values a group: values 12 to 17 fill entry 2. Here too
    // a column out of range is turned into -1 and reported, and the rest of the group is kept.
    for (int i = 0; i + 5 < line.count(); i += 6) {
        if (!column(i / 6, env))
            break;
        TYTLKEISENINFO &t = d.TYTLKEISEN[size_t(i / 6)];
        t.nColumn = line.number(i);
        t.nCount = line.number(i + 1);
        t.nHeight = line.number(i + 2);
        t.nWidth = line.number(i + 3);
        t.color = line.colour(i + 4);
        t.text = line.escaped(i + 5);
        if (t.nColumn < -1 || t.nColumn >= kColumns) {
            t.nColumn = -1;
            env.unsupported = true;
        }
    }
}

void readControl(D &d, KeyLine &line, TableEnv &env)
{
    // A line carries one control, so each line takes the first entry whose column is still
    // negative. This needs the -1 that the constructor puts into all of them. When no entry is
    // free, the line is dropped and reported.
    auto slot = std::find_if(d.CNTROLS.begin(), d.CNTROLS.end(),
                             [](const CNTROL &c) { return c.nColumn < 0; });
    if (slot == d.CNTROLS.end()) {
        env.unsupported = true;
        return;
    }
    // Built aside and copied into the slot only after the column check, so that a refused line
    // leaves the slot free for the next one.
    CNTROL entry;
    for (int i = 0; i < line.count() && i < 4; ++i) {
        switch (i) {
        case 0: entry.nColumn = line.number(i); break;
        case 1: entry.nKind = line.number(i); break;
        case 2: {
            const QStringView code = line.values[size_t(i)].text;
            // Number and flag share one value, as in 12T. T is looked for first and rules Z out,
            // so the two flags are not both set, and writeControls needs to write one letter at
            // most.
            entry.nNumber = line.number(i);
            entry.bT = code.contains(u'T') ? 1 : 0;
            entry.bZ = !entry.bT && code.contains(u'Z') ? 1 : 0;
            break;
        }
        default:
            // The kind decides how line breaks in the text are decoded, which works because it
            // stands earlier in the line and is already stored. Kinds 8 and 9 use the marker form.
            entry.text = line.escaped(i, entry.nKind == 8 || entry.nKind == 9
                                             ? LineBreaks::Marker
                                             : LineBreaks::Plain);
            break;
        }
    }
    if (entry.nColumn < 0 || entry.nColumn >= kColumns) {
        env.unsupported = true;
        return;
    }
    *slot = entry;
}

void readTotals(D &d, KeyLine &line, TableEnv &env)
{
    if (line.count() == 0)
        return;
    const int level = line.number(0);
    // The level is the index into SYOUKEIS, so it has to be checked before anything is stored; a
    // level outside the room drops the whole line.
    if (level < 0 || level >= kLevels) {
        env.unsupported = true;
        return;
    }
    // Starts from a fresh record that replaces the level's old one whole, so a second line for the
    // same level takes nothing over from the first.
    SYOUKEI rec;
    rec.nLevel = level;
    // env.unsupported is handed on as the dropped flag. A single value that does not fit therefore
    // reports a loss, while the rest of the record is still stored.
    for (size_t i = 1; i < line.values.size(); ++i)
        readSyoukeiValue(rec, i, line.values[i], env.unsupported);
    d.SYOUKEIS[size_t(level)] = rec;
}

void readBottomExpressions(D &d, KeyLine &line, TableEnv &env)
{
    // Each value is a column, a colon and an expression. The split is at the first colon, so the
    // expression may contain more of them: "3:a:b" gives column 3 and the expression a:b. A value
    // without a colon is passed over.
    for (const RecordValue &v : line.values) {
        const qsizetype colon = v.text.indexOf(u':');
        if (colon < 0)
            continue;
        const int n = parseInt(v.text.first(colon));
        if (n < 0 || n >= kColumns) {
            env.unsupported = true;
            continue;
        }
        BOTTOMSUM &b = d.BOTTOMSUMS[size_t(n)];
        b.nKind = 2;
        b.expression = formfile::unescapeText(v.text.sliced(colon + 1), LineBreaks::Marker);
    }
}

void readRowGroups(D &d, KeyLine &line, TableEnv &)
{
    // An empty second value is stored as 255. The first and third have no such rule, and values
    // after the third are not read.
    for (int i = 0; i < line.count() && i < 3; ++i)
        d.NGYOCNT[size_t(i)] =
            i == 1 && line.values[size_t(i)].text.isEmpty() ? 255 : line.number(i);
}

void readCategoryTotals(D &d, KeyLine &line, TableEnv &env)
{
    // The line gives the count, then the level, column and placement, which land in kubunValues 0,
    // 1 and 2, and last a comma list of columns held in one value.
    for (int i = 0; i < line.count() && i < 5; ++i) {
        if (i == 0) {
            d.kubunCount = line.number(i);
        } else if (i < 4) {
            d.kubunValues[size_t(i - 1)] = line.number(i);
        } else {
            // The list names the columns that are set, so all flags are cleared first. Without a
            // fifth value the flags stay as they were.
            d.kubunFlags.fill(0);
            for (QStringView part : line.values[size_t(i)].text.split(u',')) {
                if (part.trimmed().isEmpty())
                    continue;
                const int c = parseInt(part);
                if (c < 0 || c >= kColumns) {
                    env.unsupported = true;
                    continue;
                }
                d.kubunFlags[size_t(c)] = 1;
            }
        }
    }
    // This is the column. It is checked after the loop, so it is in range at the end whether or
    // not the line reached it; one out of range becomes column 0.
    if (d.kubunValues[1] < 0 || d.kubunValues[1] >= kColumns) {
        d.kubunValues[1] = 0;
        env.unsupported = true;
    }
}

void readOffsets(D &d, KeyLine &line, TableEnv &env)
{
    for (int i = 0; i + 2 < line.count(); i += 3) {
        const int c = line.number(i);
        if (c < 0 || c >= kColumns) {
            env.unsupported = true;
            continue;
        }
        D::Offset &o = d.COLMOFFSETS[size_t(c)];
        // The flag is needed because an offset of 0,0 is a legal entry and would otherwise look
        // like a column that was never named.
        o.bInUse = 1;
        // Offsets are kept as signed bytes in the file's record.
        o.x = std::int8_t(line.number(i + 1));
        // Values outside -128 to 127 wrap around: 200 is read as -56.
        o.y = std::int8_t(line.number(i + 2));
    }
}

// ------------------------------------------------------------- writing

// The decoration bits a font stands for (1 bold, 2 italic, 4 underline, 8 strike-out).
int styleOf(const CFont *font)
{
    // No font counts as a plain one, so that Decorations can compare with the result whether or
    // not the document has the font.
    if (!font)
        return 0;
    const LOGFONT &f = font->description();
    // A weight of 700 or more counts as bold, so a bold and underlined font gives 1 + 4 = 5.
    return (f.lfWeight >= 700 ? 1 : 0) | (f.lfItalic ? 2 : 0) | (f.lfUnderline ? 4 : 0)
           | (f.lfStrikeOut ? 8 : 0);
}

int fontIndex(const TableEnv &env, const FontRef &f)
{
    // Fonts are saved as places in the document's font list. Without a document there is no such
    // place; the callers test for a number of 0 or more and leave the entry out when they get -1.
    return env.doc ? env.doc->FindFontIndex(f.get()) : -1;
}

template <std::vector<COLMKAZARI> S::*List, bool PositiveOnly>
struct Pairs {
    static void write(QString &out, const S &s, const TableEnv &, const char16_t *key)
    {
        const auto &list = s.*List;
        // The list is searched before the KeyWriter is made, so that a key with no pairs to follow
        // is left out entirely. With PositiveOnly, the pairs 1,0 and 4,2 give a line with 4,2
        // alone, and a list of zeros gives no line.
        const bool any = std::any_of(list.begin(), list.end(), [](const COLMKAZARI &k) {
            return !PositiveOnly || k.nValue > 0;
        });
        if (!any)
            return;
        KeyWriter line(out, key);
        for (const COLMKAZARI &k : list) {
            if (!PositiveOnly || k.nValue > 0)
                line.n(k.nColumn).n(k.nValue);
        }
    }
};

template <std::vector<VERCOLORINFO> S::*List, bool SkipUnset>
struct Colours {
    static void write(QString &out, const S &s, const TableEnv &, const char16_t *key)
    {
        if ((s.*List).empty())
            return;
        KeyWriter line(out, key);
        for (const VERCOLORINFO &v : s.*List) {
            // VerPsColor is the one key that sets SkipUnset. The other lists write an entry for a
            // column without a colour as well.
            if (!SkipUnset || v.color != kNoColor)
                line.n(v.nColumn).hex(v.color);
        }
    }
};

template <std::vector<FONTINFO> S::*List, int S::*AreaFont>
struct Fonts {
    static void write(QString &out, const S &s, const TableEnv &env, const char16_t *key)
    {
        // Font numbers are gathered first, because it is not known until then whether the key is
        // needed. A font that the document does not list is left out, and so is one equal to the
        // area's own font: with area font 2, columns with fonts 2 and 5 give an entry for the
        // second one only.
        std::vector<std::pair<int, int>> written;
        for (const FONTINFO &f : s.*List) {
            const int n = fontIndex(env, f.font);
            if (n >= 0 && n != s.*AreaFont)
                written.emplace_back(f.nColumn, n);
        }
        if (written.empty())
            return;
        KeyWriter line(out, key);
        for (const auto &[c, n] : written)
            line.n(c).n(n);
    }
};

// Both split marks go back, so that the reader sets them as they were.
template <S::Cols<int> S::*Len, std::array<int, 2> S::*Pos, std::array<int, 2> S::*Indent,
          int S::*Marks, int TableEnv::*Count>
struct Widths {
    static void write(QString &out, const S &s, const TableEnv &env, const char16_t *key)
    {
        // The position and indent arrays have two elements, so a larger count must not reach the
        // loop in mark.
        const int marks = std::min(s.*Marks, 2);
        const auto mark = [&](KeyWriter &line, int at) {
            for (int m = 0; m < marks; ++m) {
                if ((s.*Pos)[size_t(m)] == at)
                    line.raw(QStringLiteral("/%1").arg((s.*Indent)[size_t(m)]));
            }
        };
        KeyWriter line(out, key);
        // Marks at position 0 go before the first width and those at c + 1 right after width c.
        // That is the count of widths the reader has seen when it meets the mark, so a mark at 1
        // between 40 and 60 comes out as 40,/5,60. Two marks at one position keep their order.
        mark(line, 0);
        for (int c = 0; c < env.*Count; ++c) {
            line.n((s.*Len)[size_t(c)]);
            mark(line, c + 1);
        }
    }
};

template <S::Cols<int> S::*Values, int TableEnv::*Count, bool Titles>
struct LineWidths {
    static void write(QString &out, const S &s, const TableEnv &env, const char16_t *key)
    {
        // One value fewer than there are columns: four columns give three values. With no columns
        // the count is -1, both loops are skipped and the key is left out.
        const int count = env.*Count - 1;
        bool any = false;
        for (int c = 0; c < count; ++c) {
            const int x = (s.*Values)[size_t(c)];
            // For titles, any value other than DefVerDot brings the key out, -1 included. For the
            // detail columns -1 already means the default and does not count as a difference.
            if (Titles ? x != s.DefVerDot : (x != -1 && x != s.DefVerDot))
                any = true;
        }
        if (!any)
            return;
        KeyWriter line(out, key);
        for (int c = 0; c < count; ++c) {
            const int x = (s.*Values)[size_t(c)];
            // A width equal to the default is written as -1, which is also what the constructor of
            // TBLDEFINE presets. With DefVerDot 1, the widths 1, 3, 1 are written as -1,3,-1.
            line.n(x == s.DefVerDot ? -1 : x);
        }
    }
};

template <S::Cols<int> S::*Values, int TableEnv::*Count>
struct Columns {
    static void write(QString &out, const S &s, const TableEnv &env, const char16_t *key)
    {
        // There is no test for defaults here: on reading, countCheck compares the number of values
        // with the area's declared column count, so each column has to be written.
        KeyWriter line(out, key);
        for (int c = 0; c < env.*Count; ++c)
            line.n((s.*Values)[size_t(c)]);
    }
};

template <S::Cols<int> S::*Values, int TableEnv::*Count, int S::*Font>
struct Decorations {
    static void write(QString &out, const S &s, const TableEnv &env, const char16_t *key)
    {
        const int count = env.*Count;
        // The area font's own style is the default for its columns. When all columns match it the
        // key is left out, but a single difference brings out all values, because they are told
        // apart by place alone: with a bold area font, 1,1,1 writes nothing and 1,0,1 writes all
        // three.
        const int style = styleOf(env.doc ? env.doc->FontAt(s.*Font) : nullptr);
        bool differs = false;
        for (int c = 0; c < count; ++c)
            differs = differs || (s.*Values)[size_t(c)] != style;
        if (!differs)
            return;
        KeyWriter line(out, key);
        for (int c = 0; c < count; ++c)
            line.n((s.*Values)[size_t(c)]);
    }
};

void writeRound(QString &out, const S &s, const TableEnv &)
{
    // Letters alone are enough to bring the key out. The number is then still written, as 0, since
    // the reader takes the first value for the number and looks for letters only after it.
    if (s.round == 0 && s.roundLetters == 0)
        return;
    KeyWriter line(out, u"round");
    line.n(s.round);
    if (s.roundLetters) {
        QString letters;
        // Bits are turned into letters from the lowest up, the reverse of readRound: 5 gives AC.
        for (int b = 0; b < 8; ++b) {
            if (s.roundLetters & (1 << b))
                letters += QChar(u'A' + b);
        }
        line.raw(letters);
    }
}

void writeTitles(QString &out, const S &s, const TableEnv &env)
{
    KeyWriter line(out, u"txt");
    // titleTexts may be shorter than the number of title columns. The gap is filled with empty
    // quoted texts, so that the reader counts as many texts as TytlcolmCnt declares.
    for (int c = 0; c < env.tcols; ++c)
        line.quoted(c < int(s.titleTexts.size()) ? s.titleTexts[size_t(c)] : QString());
}

void writeGroupTitles(QString &out, const S &s, const TableEnv &)
{
    if (s.tytlkeisen.empty())
        return;
    // The values must go out in the order of readGroupTitles, which cuts the line into groups of
    // six without looking at their content.
    KeyWriter line(out, u"tytlkeisen");
    for (const TYTLKEISENINFO &t : s.tytlkeisen)
        line.n(t.nColumn).n(t.nCount).n(t.nHeight).n(t.nWidth).hex(t.color).quoted(t.text);
}

void writeOffsets(QString &out, const S &s, const TableEnv &)
{
    // An empty list passes this test too, so no key is written for it.
    if (std::none_of(s.colmOffset.begin(), s.colmOffset.end(),
                     [](const COLMOFFSET &o) { return o.bInUse != 0; }))
        return;
    KeyWriter line(out, u"colmOffset");
    for (const COLMOFFSET &o : s.colmOffset) {
        if (o.bInUse)
            line.n(o.nColumn).n(o.x).n(o.y);
    }
}

void writeBandLine(QString &out, const S &s, const TableEnv &)
{
    KeyWriter line(out, u"GyoSenSyu");
    // A negative kind is written as 0. The band's colour and start go out with kind 10 alone; for
    // another kind they are left out even when they are set.
    line.n(std::max(0, s.GyoSenSyu));
    if (s.GyoSenSyu == 10) {
        if (s.bandColor != kNoColor)
            line.raw(QStringLiteral("C") + formfile::colorText(s.bandColor));
        if (s.bandStart > 0)
            line.raw(QStringLiteral("S%1").arg(s.bandStart));
    }
}

void writeColour(QString &out, const S &s, const TableEnv &)
{
    // The values are gathered before anything is written, since the line appears only when at
    // least one colour remains. Each part brings its own leading comma, so the parts can follow
    // the key directly.
    QString parts;
    for (const ColourLetter &c : kColourLetters) {
        const COLORREF v = s.*c.write;
        // An unset colour is left out for each letter. Black, which has the value 0, is left out
        // for F, V, H and U only and is written for the rest.
        if (v == kNoColor || (c.zeroIsNone && v == 0))
            continue;
        parts += u',';
        parts += QChar(c.letter);
        appendColor(parts, v);
    }
    if (!parts.isEmpty())
        out += QStringLiteral("!\"Color\"") + parts + u'\n';
}

void writeControls(QString &out, const S &s, const TableEnv &)
{
    // Each control gets a line and a KeyWriter of its own, because readControl stores one entry
    // per line.
    for (const CNTROL &c : s.Cntrol) {
        QString number = QString::number(c.nNumber);
        // At most one letter follows the number, and T comes before Z, the same precedence that
        // readControl applies.
        if (c.bT == 1)
            number += u'T';
        else if (c.bZ == 1)
            number += u'Z';
        KeyWriter(out, u"CNTROL").n(c.nColumn).n(c.nKind).raw(number)
            .quoted(c.text, LineBreaks::Marker);
    }
}

void writeSeparators(QString &out, const S &s, const TableEnv &)
{
    if (s.Kugiri.empty())
        return;
    KeyWriter line(out, u"KUGIRI");
    for (const KUGIRI &k : s.Kugiri)
        line.n(k.nColumn).n(k.nDigits).n(k.nOffset).hex(k.color);
}

void writeTotals(QString &out, const S &s, const TableEnv &)
{
    for (const SYOUKEI &rec : s.Syoukei)
        WriteSyoukeiLine(out, rec);
}

void writeCategoryTotals(QString &out, const S &s, const TableEnv &)
{
    // Category totals go out only beside ordinary totals: with no Syoukei record the key is left
    // out even if a count is set.
    if (s.Syoukei.empty() || s.kubunCount < 1)
        return;
    KeyWriter line(out, u"KUBUNSYUKEI");
    line.n(s.kubunCount).n(s.kubunLevel).n(s.kubunColumn).n(s.kubunPlacement);
    // The flagged columns form one quoted value that holds commas, so it is put together by hand:
    // columns 2 and 5 give "2,5" in quotes. With none flagged only the leading comma is added, and
    // the fifth value is empty.
    QString list = QStringLiteral(",");
    bool first = true;
    for (int c = 0; c < kColumns; ++c) {
        if (!s.kubunFlags[size_t(c)])
            continue;
        list += first ? QStringLiteral("\"%1").arg(c) : QStringLiteral(",%1").arg(c);
        first = false;
    }
    // The opening quote comes with the first column, so the closing one is due only if a column
    // was found.
    if (!first)
        list += QLatin1Char('"');
    line.out() += list;
}

bool hasBottom(const S &, const TableEnv &env)
{
    return env.bcols > 0;
}

void writeBottomTexts(QString &out, const S &s, const TableEnv &env)
{
    // One text that is not empty brings out all of them, empty ones included, to keep each at its
    // column. Without bottom columns the loop does not run and nothing is written, so this writer
    // needs no BOTTOM_WRITER guard.
    bool anyText = false;
    for (int c = 0; c < env.bcols && c < int(s.bottomTexts.size()); ++c)
        anyText = anyText || !s.bottomTexts[size_t(c)].isEmpty();
    if (!anyText)
        return;
    KeyWriter line(out, u"BottomTxt");
    for (int c = 0; c < env.bcols; ++c)
        line.quoted(c < int(s.bottomTexts.size()) ? s.bottomTexts[size_t(c)] : QString());
}

// The bottom widths and places are written quoted, as they always were.
template <S::Cols<int> S::*Values>
struct QuotedColumns {
    static void write(QString &out, const S &s, const TableEnv &env, const char16_t *key)
    {
        KeyWriter line(out, key);
        for (int c = 0; c < env.bcols; ++c)
            line.raw(QStringLiteral("\"%1\"").arg((s.*Values)[size_t(c)]));
    }
};

void writeBottomLineWidths(QString &out, const S &s, const TableEnv &env)
{
    // Unlike LineWidths, this writes a value for the last column too and does not ask whether any
    // differs from the default. The test for bottom columns is left to the entry in kKeys.
    KeyWriter line(out, u"BottomTytlVDot");
    for (int c = 0; c < env.bcols; ++c) {
        const int x = s.BottomTytlVDot[size_t(c)];
        line.n(x == s.DefVerDot ? -1 : x);
    }
}

void writeBottomSums(QString &out, const S &s, const TableEnv &env)
{
    // One column with a kind is enough to bring the key out. Without bottom columns none is found
    // and the key stays away.
    bool anyKind = false;
    for (int c = 0; c < env.bcols; ++c)
        anyKind = anyKind || s.BottomSum[size_t(c)].nKind != 0;
    if (!anyKind)
        return;
    KeyWriter line(out, u"BottomSum");
    for (int c = 0; c < env.bcols; ++c) {
        const BOTTOMSUM &b = s.BottomSum[size_t(c)];
        // Columns with an expression are written here as well, for their format and rounding. The
        // BottomExp line, which comes later in kKeys, then gives a column with a non-empty
        // expression its kind 2 again.
        if (b.nKind == 0 && b.format.isEmpty() && b.nRound == 0)
            continue;
        line.n(c).n(b.nColumn).quoted(b.format).n(b.nRound);
    }
}

void writeBottomExpressions(QString &out, const S &s, const TableEnv &env)
{
    bool anyKind = false;
    bool anyExpression = false;
    for (int c = 0; c < env.bcols; ++c) {
        const BOTTOMSUM &b = s.BottomSum[size_t(c)];
        anyKind = anyKind || b.nKind != 0;
        anyExpression = anyExpression || (b.nKind == 2 && !b.expression.isEmpty());
    }
    if (!anyKind || !anyExpression)
        return;
    KeyWriter line(out, u"BottomExp");
    for (int c = 0; c < env.bcols; ++c) {
        const BOTTOMSUM &b = s.BottomSum[size_t(c)];
        // The column number goes inside the quotes, before the expression, where
        // readBottomExpressions splits it off at the first colon. Line breaks use the marker form
        // in both directions.
        if (b.nKind == 2 && !b.expression.isEmpty())
            line.quoted(QStringLiteral("%1:").arg(c) + b.expression, LineBreaks::Marker);
    }
}

// Fits a writer template to the function pointer of a table row. The template is passed as
// __VA_ARGS__ because its argument list contains commas, which the preprocessor would take for
// further macro arguments.
#define TABLE_WRITER(key, ...)                                                           \
    [](QString &out, const S &s, const TableEnv &env) { __VA_ARGS__::write(out, s, env, key); }
#define TABLE_WHEN(condition)                                                            \
    [](const S &s, [[maybe_unused]] const TableEnv &env) -> bool { return condition; }
// The same with a guard. QuotedColumns, for one, makes its KeyWriter without any test, so the
// absence of bottom columns has to be caught before it is called.
#define BOTTOM_WRITER(key, ...)                                                          \
    [](QString &out, const S &s, const TableEnv &env) {                                  \
        if (env.bcols > 0)                                                               \
            __VA_ARGS__::write(out, s, env, key);                                        \
    }

constexpr Values kInt{Value::Int};

// The block's keys in the writer's order; keys read and never written last.
const Key kKeys[] = {
    {u"colmCnt", Spread::Last, kInt, READ_FIELD(COLMCNT), When::Always, nullptr, nullptr,
     clampedCount<&D::COLMCNT, -1, kColumns, 0>,
     [](QString &out, const S &, const TableEnv &env) {
         // Writes the clamped count and not s.colmCnt, so that it agrees with the number of values
         // the other writers put out. It has to come before len and appos, whose countCheck
         // compares with it on reading.
         KeyWriter(out, u"colmCnt").n(env.cols);
     }},
    {u"TytlcolmCnt", Spread::Last, kInt, READ_FIELD(TYTLCOLMCNT), When::Always, nullptr,
     nullptr, clampedCount<&D::TYTLCOLMCNT, 0, kColumns, 0>,
     [](QString &out, const S &, const TableEnv &env) {
         // The same for the titles: txt, tytllen and tytlappos are checked against this count and
         // must follow it.
         KeyWriter(out, u"TytlcolmCnt").n(env.tcols);
     }},
    {u"round", Spread::Own, {}, nullptr, When::Always, nullptr, readRound, nullptr,
     writeRound},
    {u"DRAWTYPE", Spread::Fixed, {Value::Int, Value::Int}, READ_COLUMNS(DRAWTYPE),
     When::Custom, TABLE_WHEN(s.drawTypeTitle != 0 || s.drawTypeDetail != 0), nullptr, nullptr,
     nullptr, WRITE_FIELDS(&s.drawTypeTitle, &s.drawTypeDetail)},
    {u"TYTLDRAWCOLMTYP", Spread::Own, {}, nullptr, When::Always, nullptr, slotPairs<3, false>,
     nullptr, TABLE_WRITER(u"TYTLDRAWCOLMTYP", Pairs<&S::TYTLDRAWCOLMTYP, false>)},
    {u"DRAWCOLMTYP", Spread::Own, {}, nullptr, When::Always, nullptr, slotPairs<4, false>,
     nullptr, TABLE_WRITER(u"DRAWCOLMTYP", Pairs<&S::DRAWCOLMTYP, false>)},
    {u"WIDTH", Spread::Last, kInt, READ_FIELD(WIDTH), When::Always, nullptr, nullptr, nullptr,
     nullptr, WRITE_FIELD(WIDTH)},
    {u"txt", Spread::Own, {}, nullptr, When::Always, nullptr,
     perColumnText<&D::TXT, &D::txtCount>, countCheck<&D::txtCount, &D::TYTLCOLMCNT, true>,
     writeTitles},
    {u"len", Spread::Own, {}, nullptr, When::Always, nullptr,
     widths<&D::LEN, &D::lenCount, &D::lenSplits>, countCheck<&D::lenCount, &D::COLMCNT, false>,
     TABLE_WRITER(u"len", Widths<&S::len, &S::splitPos, &S::splitIndent, &S::splitCount,
                                 &TableEnv::cols>)},
    {u"tytllen", Spread::Own, {}, nullptr, When::Always, nullptr,
     widths<&D::TYTLLEN, &D::tytlLenCount, &D::tytlSplits>,
     countCheck<&D::tytlLenCount, &D::TYTLCOLMCNT, true>,
     TABLE_WRITER(u"tytllen", Widths<&S::tytllen, &S::tytlSplitPos, &S::tytlSplitIndent,
                                     &S::tytlSplitCount, &TableEnv::tcols>)},
    {u"DefVerDot", Spread::Last, kInt, READ_FIELD(DEFVERDOT), When::Custom,
     TABLE_WHEN(s.DefVerDot != 1), nullptr, nullptr, nullptr, WRITE_FIELD(DefVerDot)},
    {u"VDOT", Spread::PerColumn, kInt, READ_COLUMNS(VDOT), When::Always, nullptr, nullptr,
     nullptr, TABLE_WRITER(u"VDOT", LineWidths<&S::VDOT, &TableEnv::cols, false>)},
    {u"TytlVDot", Spread::PerColumn, kInt, READ_COLUMNS(TYTLVDOT), When::Always, nullptr,
     nullptr, nullptr,
     TABLE_WRITER(u"TytlVDot", LineWidths<&S::TytlVDot, &TableEnv::tcols, true>)},
    {u"tytlkeisen", Spread::Own, {}, nullptr, When::Always, nullptr, readGroupTitles, nullptr,
     writeGroupTitles},
    {u"Tytlvpos", Spread::Last, kInt, READ_FIELD(TYTLVPOS), When::Positive, nullptr, nullptr,
     nullptr, nullptr, WRITE_FIELD(Tytlvpos)},
    {u"TYTLCOLMVPOS", Spread::Own, {}, nullptr, When::Always, nullptr, slotPairs<0, false>,
     nullptr, TABLE_WRITER(u"TYTLCOLMVPOS", Pairs<&S::TYTLCOLMVPOS, false>)},
    {u"Vpos", Spread::Last, kInt, READ_FIELD(VPOS), When::Positive, nullptr, nullptr, nullptr,
     nullptr, WRITE_FIELD(Vpos)},
    {u"COLMVPOS", Spread::Own, {}, nullptr, When::Always, nullptr, slotPairs<1, false>,
     nullptr, TABLE_WRITER(u"COLMVPOS", Pairs<&S::COLMVPOS, false>)},
    {u"BottomVpos", Spread::Last, kInt, READ_FIELD(BOTTOMVPOS), When::Positive, nullptr,
     nullptr, nullptr, nullptr, WRITE_FIELD(BottomVpos)},
    {u"BOTTOMCOLMVPOS", Spread::Own, {}, nullptr, When::Always, nullptr, slotPairs<2, false>,
     nullptr, TABLE_WRITER(u"BOTTOMCOLMVPOS", Pairs<&S::BOTTOMCOLMVPOS, false>)},
    {u"font", Spread::Own, {Value::Int, Value::Int, Value::Int}, nullptr, When::Always,
     nullptr, readFont, nullptr, nullptr,
     WRITE_FIELDS(&s.titleFontNumber, &s.detailFontNumber, &s.bottomFontNumber)},
    {u"TytlFont", Spread::Own, {}, nullptr, When::Always, nullptr,
     columnPairs<&D::TYTLFONT, false>, nullptr,
     TABLE_WRITER(u"TytlFont", Fonts<&S::TytlFont, &S::titleFontNumber>)},
    {u"MeiFont", Spread::Own, {}, nullptr, When::Always, nullptr,
     columnPairs<&D::MEIFONT, false>, nullptr,
     TABLE_WRITER(u"MeiFont", Fonts<&S::MeiFont, &S::detailFontNumber>)},
    {u"MojiTate", Spread::Own, {}, nullptr, When::Always, nullptr,
     columnPairs<&D::MOJITATE, true>, nullptr,
     TABLE_WRITER(u"MojiTate", Pairs<&S::MojiTate, false>)},
    {u"DrawMode", Spread::Own, {}, nullptr, When::Always, nullptr,
     columnPairs<&D::DRAWMODE, true>, nullptr,
     TABLE_WRITER(u"DrawMode", Pairs<&S::DrawMode, true>)},
    {u"Kinsok", Spread::Own, {}, nullptr, When::Always, nullptr, columnPairs<&D::KINSOK, true>,
     nullptr, TABLE_WRITER(u"Kinsok", Pairs<&S::Kinsok, true>)},
    {u"colmOffset", Spread::Own, {}, nullptr, When::Always, nullptr, readOffsets, nullptr,
     writeOffsets},
    {u"BottomFont", Spread::Own, {}, nullptr, When::Always, nullptr,
     columnPairs<&D::BOTTOMFONT, false>, nullptr,
     BOTTOM_WRITER(u"BottomFont", Fonts<&S::BottomFont, &S::bottomFontNumber>)},
    {u"tytlFontKazari", Spread::PerColumn, kInt, READ_COLUMNS(TYTLFONTKAZARI), When::Always,
     nullptr, nullptr, nullptr,
     TABLE_WRITER(u"tytlFontKazari", Decorations<&S::tytlFontKazari, &TableEnv::tcols,
                                                 &S::titleFontNumber>)},
    {u"FontKazari", Spread::PerColumn, kInt, READ_COLUMNS(FONTKAZARI), When::Always, nullptr,
     nullptr, nullptr,
     TABLE_WRITER(u"FontKazari", Decorations<&S::FontKazari, &TableEnv::cols,
                                             &S::detailFontNumber>)},
    {u"BottomFontKazari", Spread::PerColumn, kInt, READ_COLUMNS(BOTTOMFONTKAZARI),
     When::Always, nullptr, nullptr, nullptr,
     BOTTOM_WRITER(u"BottomFontKazari", Decorations<&S::BottomFontKazari, &TableEnv::bcols,
                                                    &S::bottomFontNumber>)},
    {u"tytlappos", Spread::Own, {}, nullptr, When::Always, nullptr,
     perColumn<&D::TYTLAPPOS, &D::tytlApposCount>,
     countCheck<&D::tytlApposCount, &D::TYTLCOLMCNT, true>,
     TABLE_WRITER(u"tytlappos", Columns<&S::tytlappos, &TableEnv::tcols>)},
    {u"appos", Spread::Own, {}, nullptr, When::Always, nullptr,
     perColumn<&D::APPOS, &D::apposCount>, countCheck<&D::apposCount, &D::COLMCNT, false>,
     TABLE_WRITER(u"appos", Columns<&S::appos, &TableEnv::cols>)},
    // The writer has always written the row position twice.
    {u"vpos", Spread::Last, kInt, READ_FIELD(VPOS), When::Positive, nullptr, nullptr, nullptr,
     nullptr, WRITE_FIELD(Vpos)},
    {u"SpDot", Spread::Last, kInt, READ_FIELD(SPDOT), When::Always, nullptr, nullptr, nullptr,
     nullptr, WRITE_FIELD(SpDot)},
    {u"Keisendot", Spread::Last, kInt, READ_FIELD(KEISENDOT), When::Always, nullptr, nullptr,
     nullptr, nullptr, WRITE_FIELD(Keisendot)},
    {u"GyoSenSyu", Spread::Own, {}, nullptr, When::Always, nullptr, readBandLine, nullptr,
     writeBandLine},
    {u"NGyoCnt", Spread::Own, {Value::Int, Value::Int, Value::Int}, nullptr, When::Positive,
     nullptr, readRowGroups, nullptr, nullptr,
     WRITE_FIELDS(&s.NGyoCnt[0], &s.NGyoCnt[1], &s.NGyoCnt[2])},
    {u"Kurikosi", Spread::Fixed, {Value::Int, Value::Int, Value::Escaped},
     READ_FIELDS(&d.KURIKOSI, &d.kurikosiColumn, &d.kurikosiText), When::Positive, nullptr,
     nullptr, nullptr, nullptr, WRITE_FIELDS(&s.KurikosiKind, &s.KurikosiColumn, &s.Kurikosi)},
    {u"AddSpace", Spread::Last, kInt, READ_FIELD(ADDSPACE), When::Positive, nullptr, nullptr,
     clampedCount<&D::ADDSPACE, 0, kMaxAddSpace, 0>, nullptr, WRITE_FIELD(AddSpace)},
    {u"GYODOT", Spread::Last, kInt, READ_FIELD(GYODOT), When::Always, nullptr, nullptr, nullptr,
     nullptr, WRITE_FIELD(GYODOT)},
    {u"pnt", Spread::Own, {Value::Int, Value::Int}, nullptr, When::Always, nullptr,
     readPoint<&D::PNT>, nullptr, nullptr, WRITE_FIELDS(&s.pnt.x, &s.pnt.y)},
    {u"endline", Spread::Own, kInt, nullptr, When::Always, nullptr, readEndLine<&D::ENDLINE>,
     nullptr, nullptr, WRITE_FIELD(endline)},
    {u"nextpnt", Spread::Own, {Value::Int, Value::Int}, nullptr, When::Always, nullptr,
     readPoint<&D::NEXTPNT>, nullptr, nullptr, WRITE_FIELDS(&s.nextpnt.x, &s.nextpnt.y)},
    {u"nextendline", Spread::Own, kInt, nullptr, When::Always, nullptr,
     readEndLine<&D::NEXTENDLINE>, nullptr, nullptr, WRITE_FIELD(nextendline)},
    {u"TytlHi", Spread::Last, kInt, READ_FIELD(TYTLHI), When::Always, nullptr, nullptr, nullptr,
     nullptr, WRITE_FIELD(TytlHi)},
    {u"TytlKeisendot", Spread::Last, kInt, READ_FIELD(TYTLKEISENDOT), When::Always, nullptr,
     nullptr, nullptr, nullptr, WRITE_FIELD(TytlKeisendot)},
    {u"TytlKeisensyu", Spread::Last, kInt, READ_FIELD(TYTLKEISENSYU), When::Always, nullptr,
     nullptr, nullptr, nullptr, WRITE_FIELD(TytlKeisensyu)},
    {u"Color", Spread::Own, {}, nullptr, When::Always, nullptr, readColour, nullptr,
     writeColour},
    {u"TYTLAMI", Spread::Last, kInt, READ_FIELD(TYTLAMI), When::Custom,
     TABLE_WHEN(s.colorY != kNoColor && s.TYTLAMI != 0), nullptr, nullptr, nullptr,
     WRITE_FIELD(TYTLAMI)},
    {u"AMI", Spread::Last, kInt, READ_FIELD(AMI), When::Custom,
     TABLE_WHEN(s.colorP != kNoColor && s.AMI != 0), nullptr, nullptr, nullptr,
     WRITE_FIELD(AMI)},
    {u"BOTTOMAMI", Spread::Last, kInt, READ_FIELD(BOTTOMAMI), When::Custom,
     TABLE_WHEN(s.colorM != kNoColor && s.BOTTOMAMI != 0), nullptr, nullptr, nullptr,
     WRITE_FIELD(BOTTOMAMI)},
    {u"BANDAMI", Spread::Last, kInt, READ_FIELD(BANDAMI), When::Custom,
     TABLE_WHEN(s.bandColor != kNoColor && s.BANDAMI != 0), nullptr, nullptr, nullptr,
     WRITE_FIELD(BANDAMI)},
    {u"VerTxColor", Spread::Own, {}, nullptr, When::Always, nullptr, slotPairs<0, true>,
     nullptr, TABLE_WRITER(u"VerTxColor", Colours<&S::VerTxColor, false>)},
    {u"VerPsColor", Spread::Own, {}, nullptr, When::Always, nullptr, slotPairs<1, true>,
     nullptr, TABLE_WRITER(u"VerPsColor", Colours<&S::VerPsColor, true>)},
    {u"TytlClmTxColor", Spread::Own, {}, nullptr, When::Always, nullptr, slotPairs<2, true>,
     nullptr, TABLE_WRITER(u"TytlClmTxColor", Colours<&S::TytlClmTxColor, false>)},
    {u"TytlClmPsColor", Spread::Own, {}, nullptr, When::Always, nullptr, slotPairs<3, true>,
     nullptr, TABLE_WRITER(u"TytlClmPsColor", Colours<&S::TytlClmPsColor, false>)},
    {u"CNTROL", Spread::Own, {}, nullptr, When::Always, nullptr, readControl, nullptr,
     writeControls},
    {u"KUGIRI", Spread::Own, {}, nullptr, When::Always, nullptr, readSeparators, nullptr,
     writeSeparators},
    {u"SYOUKEI", Spread::Own, {}, nullptr, When::Always, nullptr, readTotals, nullptr,
     writeTotals},
    {u"KUBUNSYUKEI", Spread::Own, {}, nullptr, When::Always, nullptr, readCategoryTotals,
     nullptr, writeCategoryTotals},
    {u"HSHIDE", Spread::Last, kInt, READ_FIELD(HSHIDE), When::Always, nullptr, nullptr, nullptr,
     [](QString &out, const S &s, const TableEnv &) {
         // Needs a total record as well as the flag, and any nonzero flag is written as 1.
         if (!s.Syoukei.empty() && s.HSHIDE)
             KeyWriter(out, u"HSHIDE").n(1);
     }},
    {u"HIDECOLM", Spread::Last, kInt, READ_FIELD(HIDECOLM), When::Always, nullptr, nullptr,
     nullptr,
     [](QString &out, const S &s, const TableEnv &) {
         if (s.HIDECOLM)
             KeyWriter(out, u"HIDECOLM").n(1);
     }},
    {u"KEISKIPSAME", Spread::Fixed, {Value::Int, Value::Int}, READ_COLUMNS(KEISKIPSAME),
     When::Custom, TABLE_WHEN(s.KEISKIPSAME[0] != 0 || s.KEISKIPSAME[1] != 0), nullptr,
     nullptr, nullptr, WRITE_FIELDS(&s.KEISKIPSAME[0], &s.KEISKIPSAME[1])},
    // The bottom area's keys, written when it has columns.
    {u"BottomType", Spread::Last, kInt, READ_FIELD(BOTTOMTYPE), When::Custom, hasBottom,
     nullptr, nullptr, nullptr, WRITE_FIELD(BottomType)},
    {u"BottomColmCnt", Spread::Last, kInt, READ_FIELD(BOTTOMCOLMCNT), When::Always, nullptr,
     nullptr, clampedCount<&D::BOTTOMCOLMCNT, INT_MIN, kColumns, INT_MIN>,
     [](QString &out, const S &, const TableEnv &env) {
         // Has to precede BottomLen and BottomPos, since both are checked against this count when
         // the lines are read in order.
         if (env.bcols > 0)
             KeyWriter(out, u"BottomColmCnt").n(env.bcols);
     }},
    {u"BottomKeisendot", Spread::Last, kInt, READ_FIELD(BOTTOMKEISENDOT), When::Custom,
     hasBottom, nullptr, nullptr, nullptr, WRITE_FIELD(BottomKeisendot)},
    {u"BottomKeisensyu", Spread::Last, kInt, READ_FIELD(BOTTOMKEISENSYU), When::Custom,
     TABLE_WHEN(env.bcols > 0 && s.BottomKeisensyu != -1), nullptr, nullptr, nullptr,
     WRITE_FIELD(BottomKeisensyu)},
    {u"BottomHi", Spread::Last, kInt, READ_FIELD(BOTTOMHI), When::Custom, hasBottom, nullptr,
     nullptr, nullptr, WRITE_FIELD(BottomHi)},
    {u"BottomTxt", Spread::Own, {}, nullptr, When::Always, nullptr,
     perColumnText<&D::BOTTOMTXT, &D::bottomTxtCount>, nullptr, writeBottomTexts},
    {u"BottomLen", Spread::Own, {}, nullptr, When::Always, nullptr,
     perColumn<&D::BOTTOMLEN, &D::bottomLenCount>,
     countCheck<&D::bottomLenCount, &D::BOTTOMCOLMCNT, false>,
     BOTTOM_WRITER(u"BottomLen", QuotedColumns<&S::BottomLen>)},
    {u"BottomPos", Spread::Own, {}, nullptr, When::Always, nullptr,
     perColumn<&D::BOTTOMPOS, &D::bottomPosCount>,
     countCheck<&D::bottomPosCount, &D::BOTTOMCOLMCNT, false>,
     BOTTOM_WRITER(u"BottomPos", QuotedColumns<&S::BottomPos>)},
    {u"BottomTytlVDot", Spread::PerColumn, kInt, READ_COLUMNS(BOTTOMTYTLVDOT), When::Always,
     nullptr, nullptr, nullptr,
     [](QString &out, const S &s, const TableEnv &env) {
         // The guard is written out because BOTTOM_WRITER calls a static write member, while this
         // writer is a plain function.
         if (env.bcols > 0)
             writeBottomLineWidths(out, s, env);
     }},
    {u"BtmClmTxColor", Spread::Own, {}, nullptr, When::Always, nullptr, slotPairs<4, true>,
     nullptr, BOTTOM_WRITER(u"BtmClmTxColor", Colours<&S::BtmClmTxColor, false>)},
    {u"BtmClmPsColor", Spread::Own, {}, nullptr, When::Always, nullptr, slotPairs<5, true>,
     nullptr, BOTTOM_WRITER(u"BtmClmPsColor", Colours<&S::BtmClmPsColor, false>)},
    {u"BottomSum", Spread::Own, {}, nullptr, When::Always, nullptr, readBottomSums, nullptr,
     writeBottomSums},
    {u"BottomExp", Spread::Own, {}, nullptr, When::Always, nullptr, readBottomExpressions,
     nullptr, writeBottomExpressions},
    {u"BtmDrawType", Spread::Last, kInt, READ_FIELD(BTMDRAWTYPE), When::Custom,
     TABLE_WHEN(env.bcols > 0 && s.BtmDrawType != 0), nullptr, nullptr, nullptr,
     WRITE_FIELD(BtmDrawType)},
    {u"BOTTOMDRAWCOLMTYP", Spread::Own, {}, nullptr, When::Always, nullptr,
     slotPairs<5, false>, nullptr,
     BOTTOM_WRITER(u"BOTTOMDRAWCOLMTYP", Pairs<&S::BOTTOMDRAWCOLMTYP, false>)},
    {u"OutlineType", Spread::Last, kInt, READ_FIELD(OUTLINETYPE), When::Always, nullptr,
     nullptr, nullptr, nullptr, WRITE_FIELD(OutlineType)},
    {u"Marg", Spread::Fixed, {Value::Int, Value::Int, Value::Int, Value::Int, Value::Int},
     READ_COLUMNS(MARG), When::Custom, TABLE_WHEN(s.Marg[2] >= 0), nullptr, nullptr, nullptr,
     [](S &s, int i) -> FieldPtr { return &s.Marg[size_t(i)]; }},
    {u"SinglMarg", Spread::Own, {Value::Int, Value::Int}, nullptr, When::Positive, nullptr,
     readSingleMargin, nullptr, nullptr, WRITE_FIELDS(&s.SinglMarg[0], &s.SinglMarg[1])},
    {u"SamePg", Spread::Last, kInt, READ_FIELD(SAMEPG), When::Positive, nullptr, nullptr,
     nullptr, nullptr, WRITE_FIELD(SamePg)},
    // The breakdown caption and the page-number values are read back by keys
    // the reader takes, so that a resave keeps them.
    {u"UTIWAKETEXT", Spread::Last, {Value::Escaped}, READ_FIELD(UTIWAKETEXT), When::Custom,
     TABLE_WHEN(!s.utiwakeText.isEmpty()), nullptr, nullptr, nullptr,
     WRITE_FIELD(utiwakeText)},
    {u"UTIWAKECOLM", Spread::Last, kInt, READ_FIELD(UTIWAKECOLM), When::NonZero, nullptr,
     nullptr, nullptr, nullptr, WRITE_FIELD(utiwakeColumn)},
    {u"UTIWAKEROW", Spread::Last, kInt, READ_FIELD(UTIWAKEROW), When::NonZero, nullptr,
     nullptr, nullptr, nullptr, WRITE_FIELD(utiwakeRow)},
    {u"UTIWAKEFONTNO", Spread::Last, kInt, READ_FIELD(UTIWAKEFONTNO), When::Always, nullptr,
     nullptr, nullptr,
     [](QString &out, const S &s, const TableEnv &env) {
         // The settings hold the font itself, so its number is looked up at the time of writing,
         // and a font the document does not list writes no key.
         if (const int n = fontIndex(env, s.utiwakeFont); n >= 0)
             KeyWriter(out, u"UTIWAKEFONTNO").n(n);
     }},
    {u"UTIWAKEPRFG", Spread::Last, kInt, READ_FIELD(UTIWAKEPRFG), When::NonZero, nullptr,
     nullptr, nullptr, nullptr, WRITE_FIELD(utiwakePrint)},
    {u"PAGEPRFG", Spread::Fixed, {Value::Int, Value::Int, Value::Escaped, Value::Int, Value::Int},
     READ_FIELDS(&d.PAGEPRFG, &d.pagePrValues[0], &d.pagePrText, &d.pagePrValues[1],
                 &d.pagePrValues[2]),
     When::Custom, TABLE_WHEN(s.pagePrFlag != 255 || !s.pagePrText.isEmpty()), nullptr,
     nullptr, nullptr,
     WRITE_FIELDS(&s.pagePrFlag, &s.pagePrValues[0], &s.pagePrText, &s.pagePrValues[1],
                  &s.pagePrValues[2])},
    // Read and not written: older spellings and keys the writer leaves out.
    {u"VERDOT", Spread::PerColumn, kInt, READ_COLUMNS(VDOT), When::Never},
    {u"TYTLVERDOT", Spread::PerColumn, kInt, READ_COLUMNS(TYTLVDOT), When::Never},
    {u"BOTTOMVERDOT", Spread::PerColumn, kInt, READ_COLUMNS(BOTTOMTYTLVDOT), When::Never},
    {u"SIZE", Spread::Fixed, {Value::Int, Value::Int}, READ_FIELDS(&d.SIZE.x, &d.SIZE.y),
     When::Never},
    {u"BOTTOMFONTNO", Spread::Last, kInt, READ_FIELD(FONT[2]), When::Never},
};

#undef READ_FIELD
#undef READ_FIELDS
#undef READ_COLUMNS
#undef WRITE_FIELD
#undef WRITE_FIELDS
#undef TABLE_WRITER
#undef TABLE_WHEN
#undef BOTTOM_WRITER

} // namespace

// Sets the fields for which zero would already mean something: 0 is a valid column and a valid
// font number, so unused entries need -1. Reading a block then changes only what its lines name.
TBLDEFINE::TBLDEFINE()
{
    // -1 stands for the default line width, as LineWidths writes it.
    VDOT.fill(-1);
    TYTLVDOT.fill(-1);
    for (auto &list : colorLists)
        list.fill(ColorPair{});
    for (KUGIRI &k : KUGIRIS)
        k.nColumn = -1;
    for (TYTLKEISENINFO &t : TYTLKEISEN)
        t.nColumn = -1;
    TYTLFONT.fill(-1);
    MEIFONT.fill(-1);
    BOTTOMFONT.fill(-1);
    // readControl takes an entry with a negative column for a free one; without this it might find
    // no room for the first control.
    for (CNTROL &c : CNTROLS)
        c.nColumn = -1;
    // A level that has no SYOUKEI line still carries its own number, as readTotals would have set
    // it.
    for (int i = 0; i < kLevels; ++i)
        SYOUKEIS[size_t(i)].nLevel = i;
}

// Reads one line into d, which collects the results of all lines of a block, so the lines must be
// passed in file order for the count checks to work. The result is false for an unknown key, for
// counts that disagree and for the first line that loses a value; an empty line is fine.
bool ReadTableBlockLine(QStringView text, TBLDEFINE &d, int offsetX, int offsetY)
{
    text = formfile::trimLineEnd(text);
    if (text.isEmpty())
        return true;
    KeyLine line;
    const Key *key = nullptr;
    // A line without a key carries nothing the writer makes; it is passed over.
    if (!SplitKeyLine(text, kRules, line) || !(key = FindKey(kKeys, line.key)))
        return false;
    TableEnv env;
    env.offsetX = offsetX;
    env.offsetY = offsetY;
    // Gives ReadKey the record's room for the keys spread over columns, which it stores through
    // their field accessors and not through the readers that call column().
    env.columnCapacity = kColumns;
    // Taken before the line is read, as the return value has to tell the first loss from later
    // ones. The first line that drops something sets bDropped and returns false; later ones return
    // true, provided their counts agree. A count that disagrees gives false each time.
    const bool droppedBefore = d.bDropped;
    ReadKey(*key, d, line, env);
    d.bDropped = d.bDropped || env.unsupported;
    return env.countOk && (droppedBefore || !env.unsupported);
}

void WriteSyoukeiLine(QString &out, const SYOUKEI &rec)
{
    // The level and the six values after it are written whatever they hold, because
    // readSyoukeiValue knows them by place. The lettered values that follow are left out when they
    // are at their default.
    KeyWriter w(out, u"SYOUKEI");
    w.n(rec.nLevel).quoted(rec.caption);
    QString list;
    for (int c = 0; c < kColumns; ++c) {
        const int b = rec.calc[size_t(c)];
        if (b == 0)
            continue;
        if (!list.isEmpty())
            list += u',';
        list += QString::number(c);
        // The letter is added under calculation kind 9 only: column 4 with kind 3 gives 4C there
        // and plain 4 otherwise. The test for 1 to 7 also keeps the index inside kCalcLetters.
        if (rec.nCalcKind == 9 && b >= 1 && b <= 7)
            list += QLatin1Char(kCalcLetters[b]);
    }
    if (list.isEmpty())
        list = QStringLiteral("-1");
    w.raw(QStringLiteral("\"") + list + QStringLiteral("\""));
    QString breaks;
    // Goes from the last slot to the first, so that slot 0 ends up at the right, where
    // readBreakColumns starts. Slots holding 10, 5, 0 give "0510". Zeros are left out, because a
    // zero pair would end the list for the reader.
    for (int k = kBreakColumns - 1; k >= 0; --k) {
        const int b = rec.breakColumns[size_t(k)];
        if (b != 0)
            breaks += QStringLiteral("%1").arg(b, 2, 10, QChar(u'0'));
    }
    w.raw(breaks).n(rec.nCaptionColumn).n(rec.nCaptionWidth).n(rec.nCaptionAlign);
    // Each lettered value has its own mark for unset: kNoColor for colours, -1 for fonts and 0 for
    // decorations.
    if (rec.textColor != kNoColor)
        w.raw(QStringLiteral("T") + formfile::colorText(rec.textColor));
    if (rec.fillColor != kNoColor)
        w.raw(QStringLiteral("P") + formfile::colorText(rec.fillColor));
    if (rec.nRowFont != -1)
        w.raw(QStringLiteral("F%1").arg(rec.nRowFont));
    if (rec.nRowDeco != 0)
        w.raw(QStringLiteral("K%1").arg(rec.nRowDeco));
    // A caption font 0 is the first font of the table, not "none".
    if (rec.nCaptionFont != -1)
        w.raw(QStringLiteral("G%1").arg(rec.nCaptionFont));
    if (rec.nCaptionDeco != 0)
        w.raw(QStringLiteral("H%1").arg(rec.nCaptionDeco));
    // Packs both numbers as the reader takes them apart: 3 segments at column 2 give S203. A count
    // of 1 or less at a column below 2 is not written.
    if (rec.nSegmentCount > 1 || rec.nSegmentColumn >= 2)
        w.raw(QStringLiteral("S%1").arg(rec.nSegmentCount + 100 * rec.nSegmentColumn));
    // A width of 0 is a real setting and is written; only a negative one counts as unset.
    if (rec.nLineWidth >= 0)
        w.raw(QStringLiteral("D%1").arg(rec.nLineWidth));
    if (rec.bPageBreak > 0)
        w.raw(QStringLiteral("B%1").arg(rec.bPageBreak));
    if (rec.nCalcKind > 0)
        w.raw(QStringLiteral("Y%1").arg(rec.nCalcKind));
    // The entries end at the first one whose total column is below 1, so one that stands after a
    // gap is not written.
    if (rec.ratios[0].nTotalColumn >= 1) {
        QString r = QStringLiteral("R");
        for (const RATIOENTRY &e : rec.ratios) {
            if (e.nTotalColumn < 1)
                break;
            // The reader cuts entries by position, so each must be exactly ten characters: 3, 5,
            // 1, 2 give 030512****. The columns are padded to two digits, but base and rule are
            // not padded or cut and have to be single digits.
            r += QStringLiteral("%1%2%3%4****")
                     .arg(e.nTotalColumn, 2, 10, QChar(u'0'))
                     .arg(e.nRatioColumn, 2, 10, QChar(u'0'))
                     .arg(e.nBase)
                     .arg(e.nRule);
        }
        w.raw(r);
    }
}

void CTblPrtObj::WriteTableBlock(QString &out, bool sameKind) const
{
    if (!sameKind)
        out += QStringLiteral("\n@Table\n");
    TableEnv env;
    env.doc = m_pDoc;
    // A stored count may be negative or exceed the arrays. Clamping the three here, once, covers
    // all the writers called below.
    env.cols = std::clamp(s.colmCnt, 0, kColumns);
    env.tcols = std::clamp(s.TytlcolmCnt, 0, kColumns);
    env.bcols = std::clamp(s.BottomColmCnt, 0, kColumns);
    // The lines come out in the order of kKeys, so moving a row there changes the file. Each count
    // key must stay ahead of the lists checked against it, and BottomSum ahead of BottomExp.
    WriteKeys(out, kKeys, s, env);
}
