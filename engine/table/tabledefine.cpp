// The "@Table" block reader: one key line at a time into TBLDEFINE. Values
// outside the record's room (columns, slots, levels) are dropped and reported
// to the caller, which marks the form as holding unsupported content.

#include "engine/table/tabledefine.h"

#include "engine/base/formgrammar.h"

#include <QList>

#include <algorithm>

using formfile::parseColor;
using formfile::parseInt;

namespace {

using namespace tablelimits;

// Each enumerator is the position of its spelling in kKeyNames, and findKey casts the array index
// straight to Key. A new key therefore goes at the same position in both lists, before Count, and
// needs its own case in the switch of ReadTableBlockLine, which has no default branch.
enum class Key {
    COLMCNT, LEN, APPOS, VDOT, TYTLCOLMCNT, TXT, TYTLLEN, TYTLAPPOS, TYTLVDOT, BOTTOMTXT,
    FONT, SPDOT, GYOSENSYU, PNT, NEXTPNT, ENDLINE, NEXTENDLINE, SIZE, DRAWTYPE, TYTLHI,
    BOTTOMCOLMCNT, BOTTOMHI, BOTTOMFONTNO, BOTTOMLEN, BOTTOMPOS, BOTTOMTYTLVDOT,
    UTIWAKETEXT, UTIWAKECOLM, UTIWAKEROW, UTIWAKEFONTNO, UTIWAKEPRFG, BOTTOMSUM,
    BOTTOMTYPE, OUTLINETYPE, PAGEPRFG, GYODOT, KEISENDOT, TYTLKEISENDOT, MARG, SINGLMARG,
    ROUND, COLOR, VERTXCOLOR, VERPSCOLOR, TYTLCLMTXCOLOR, TYTLCLMPSCOLOR, BTMCLMTXCOLOR,
    BTMCLMPSCOLOR, WIDTH, KUGIRI, TYTLKEISEN, TYTLVPOS, VPOS, BOTTOMVPOS, TYTLFONT,
    MEIFONT, BOTTOMFONT, TYTLVERDOT, DEFVERDOT, VERDOT, BOTTOMVERDOT, CNTROL, TYTLAMI, AMI,
    BOTTOMAMI, BANDAMI, TYTLFONTKAZARI, FONTKAZARI, BOTTOMFONTKAZARI, ADDSPACE,
    BTMDRAWTYPE, TYTLCOLMVPOS, COLMVPOS, BOTTOMCOLMVPOS, TYTLDRAWCOLMTYP, DRAWCOLMTYP,
    BOTTOMDRAWCOLMTYP, SYOUKEI, SAMEPG, BOTTOMEXP, TYTLKEISENSYU, BOTTOMKEISENDOT,
    BOTTOMKEISENSYU, HSHIDE, NGYOCNT, MOJITATE, HIDECOLM, KEISKIPSAME, KUBUNSYUKEI,
    DRAWMODE, KINSOK, KURIKOSI, COLMOFFSET, Count
};

// Keep this in the order of Key. Two swapped names would still compile, but their values would
// then land in each other's fields.
const char16_t *const kKeyNames[] = {
    u"COLMCNT", u"LEN", u"APPOS", u"VDOT", u"TYTLCOLMCNT", u"TXT", u"TYTLLEN", u"TYTLAPPOS",
    u"TYTLVDOT", u"BOTTOMTXT", u"FONT", u"SPDOT", u"GYOSENSYU", u"PNT", u"NEXTPNT",
    u"ENDLINE", u"NEXTENDLINE", u"SIZE", u"DRAWTYPE", u"TYTLHI", u"BOTTOMCOLMCNT",
    u"BOTTOMHI", u"BOTTOMFONTNO", u"BOTTOMLEN", u"BOTTOMPOS", u"BOTTOMTYTLVDOT",
    u"UTIWAKETEXT", u"UTIWAKECOLM", u"UTIWAKEROW", u"UTIWAKEFONTNO", u"UTIWAKEPRFG",
    u"BOTTOMSUM", u"BOTTOMTYPE", u"OUTLINETYPE", u"PAGEPRFG", u"GYODOT", u"KEISENDOT",
    u"TYTLKEISENDOT", u"MARG", u"SINGLMARG", u"ROUND", u"COLOR", u"VERTXCOLOR",
    u"VERPSCOLOR", u"TYTLCLMTXCOLOR", u"TYTLCLMPSCOLOR", u"BTMCLMTXCOLOR", u"BTMCLMPSCOLOR",
    u"WIDTH", u"KUGIRI", u"TYTLKEISEN", u"TYTLVPOS", u"VPOS", u"BOTTOMVPOS", u"TYTLFONT",
    u"MEIFONT", u"BOTTOMFONT", u"TYTLVERDOT", u"DEFVERDOT", u"VERDOT", u"BOTTOMVERDOT",
    u"CNTROL", u"TYTLAMI", u"AMI", u"BOTTOMAMI", u"BANDAMI", u"TYTLFONTKAZARI",
    u"FONTKAZARI", u"BOTTOMFONTKAZARI", u"ADDSPACE", u"BTMDRAWTYPE", u"TYTLCOLMVPOS",
    u"COLMVPOS", u"BOTTOMCOLMVPOS", u"TYTLDRAWCOLMTYP", u"DRAWCOLMTYP",
    u"BOTTOMDRAWCOLMTYP", u"SYOUKEI", u"SAMEPG", u"BOTTOMEXP", u"TYTLKEISENSYU",
    u"BOTTOMKEISENDOT", u"BOTTOMKEISENSYU", u"HSHIDE", u"NGYOCNT", u"MOJITATE", u"HIDECOLM",
    u"KEISKIPSAME", u"KUBUNSYUKEI", u"DRAWMODE", u"KINSOK", u"KURIKOSI", u"COLMOFFSET",
};
// This catches a name or enumerator added on one side only. It compares lengths, so it can't
// notice a difference in order.
static_assert(std::size(kKeyNames) == size_t(Key::Count));

// Linear search that ignores the case of the input. On false, key is left unassigned, so the
// caller must not read it.
bool findKey(QStringView name, Key &key)
{
    // Upper-casing the input is enough because the table holds upper-case spellings only; a name
    // added in lower case would never match.
    const QString upper = name.toString().toUpper();
    for (size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (upper == QStringView(kKeyNames[i])) {
            key = Key(i);
            return true;
        }
    }
    return false;
}

// One field of a key line. The text is a view into the line being read, with escapes still in
// place, so a Value must not outlive that line; text that is stored goes through unescapeText
// first.
struct Value {
    QStringView text;
    bool quoted = false;
};

// The values after the key: a quoted value runs to the first quote followed
// by a comma or the end of the line; blanks after a comma are skipped; "//"
// where a value would start ends the line.
std::vector<Value> splitValues(QStringView rest)
{
    std::vector<Value> values;
    qsizetype pos = 0;
    const qsizetype n = rest.size();
    // The bound includes n so that a trailing comma still yields a last empty value: `1,"a,b",`
    // gives 1, then a,b, then an empty text. An empty rest likewise gives one empty value.
    while (pos <= n) {
        while (pos < n && rest[pos] == u' ')
            ++pos;
        // Tested only where a value starts, so slashes further inside an unquoted value, or
        // anywhere inside quotes, remain part of the text.
        if (rest.sliced(pos).startsWith(u"//"))
            break;
        Value v;
        qsizetype next = n;
        if (pos < n && rest[pos] == u'"') {
            v.quoted = true;
            qsizetype close = -1;
            for (qsizetype i = pos + 1; i < n; ++i) {
                // A quote followed by anything but a comma or the end is ordinary text, so `"say
                // "hi" now"` is one value with its inner quotes kept.
                if (rest[i] == u'"' && (i + 1 == n || rest[i + 1] == u',')) {
                    close = i;
                    break;
                }
            }
            if (close < 0) {
                // Without a closing quote the value takes the rest of the line, commas included,
                // and next stays at n, which ends the loop.
                v.text = rest.sliced(pos + 1);
            } else {
                v.text = rest.sliced(pos + 1, close - pos - 1);
                // close + 1 is either the comma or the end of the line, the same two positions the
                // unquoted branch leaves in next.
                next = close + 1;
            }
        } else {
            const qsizetype comma = rest.indexOf(u',', pos);
            next = comma < 0 ? n : comma;
            v.text = rest.sliced(pos, next - pos);
        }
        values.push_back(v);
        if (next >= n)
            break;
        pos = next + 1;
    }
    return values;
}

// Turns a raw field into stored text. Line breaks are handled as Plain unless the caller asks for
// something else, as the CNTROL key does for two of its kinds.
QString textOf(const Value &v, formfile::LineBreaks breaks = formfile::LineBreaks::Plain)
{
    return formfile::unescapeText(v.text, breaks);
}

// Two-digit break columns read from the end of the string.
void readBreakColumns(QStringView digits, SYOUKEI &rec, bool &dropped)
{
    // Clears the earlier list first, so slots that these digits don't reach hold 0.
    rec.breakColumns.fill(0);
    qsizetype end = digits.size();
    size_t k = 0;
    while (end > 0 && k < rec.breakColumns.size()) {
        // Going backwards, "0512" gives 12 and then 5. With an odd length the leftmost piece is a
        // single digit, "512" giving 12 and then 5, and the max keeps the start from going below
        // 0.
        const qsizetype start = std::max<qsizetype>(0, end - 2);
        const int column = parseInt(digits.sliced(start, end - start));
        // Moved before the range check because the continue below would otherwise read the same
        // digits for ever.
        end = start;
        // kColumns itself is accepted here, unlike in the checks where a number indexes a
        // per-column array. A rejected number doesn't advance k, so later ones close up the gap.
        if (column < 0 || column > kColumns) {
            dropped = true;
            continue;
        }
        rec.breakColumns[k++] = column;
        // A zero is stored and ends the list; digits further left are not read.
        if (column == 0)
            break;
    }
}

// Stores one value of a SYOUKEI line. Index 0, the level, is handled by the caller. Values 1 to 6
// have fixed meanings by position; from 7 on, the first letter of each value says which field it
// sets, so those can come in any order or be left out.
void readSyoukeiValue(SYOUKEI &rec, size_t index, const Value &v, bool &dropped)
{
    switch (index) {
    case 1: rec.caption = textOf(v); return;
    case 2: {
        // The value is itself a comma-separated list, so the line must quote it to get it past
        // splitValues in one piece. Columns not listed end up with 0.
        rec.calc.fill(0);
        for (QStringView part : v.text.split(u',')) {
            part = part.trimmed();
            if (part.isEmpty())
                continue;
            // Negative numbers become column 0, which leaves only the upper bound to test below.
            int column = std::max(0, parseInt(part));
            int kind = 1;
            const QChar last = part.back();
            // A trailing letter selects the kind: A is 1, C is 3, G is 7. Without such a letter
            // the kind is 1, the same as A.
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
    // front() needs at least one character, so empty tagged values are passed over. Letters
    // without a case below are ignored as well.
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
    case u'S': {
        const int value = parseInt(rest);
        // Two numbers packed in decimal: 1203 means count 3 and column 12. Division truncates
        // toward zero, so a negative input gives a negative count or column and is caught by the
        // check below. Both fields are set together or not at all.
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
    case u'R': {
        // Entries from an earlier R value are cleared, so the last one on the line replaces the
        // list rather than extending it.
        rec.ratios = {};
        size_t k = 0;
        // Each entry takes ten characters, of which the first six are read: two, two, one and one.
        // A tail shorter than ten is ignored, as are entries beyond the array.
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

// Sets the "nothing given" state that the reader builds on. Column numbers start at 0, so an
// unused slot needs -1 to be told apart from one that refers to the first column.
TBLDEFINE::TBLDEFINE()
{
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
    // The reader depends on this mark: a CNTROL line goes into the first slot whose nColumn is
    // negative.
    for (CNTROL &c : CNTROLS)
        c.nColumn = -1;
    // Gives each level its own number even when no SYOUKEI line ever fills it.
    for (int i = 0; i < kLevels; ++i)
        SYOUKEIS[size_t(i)].nLevel = i;
}

// Applies one line to d, on top of what earlier lines left there. False means the line has no key,
// the key is unknown, a list doesn't match its count, or this line was the first to drop
// something. Values that fit are stored even when the result is false. The offsets are applied to
// the position keys only: PNT, NEXTPNT, ENDLINE and NEXTENDLINE.
bool ReadTableBlockLine(QStringView line, TBLDEFINE &d, int offsetX, int offsetY)
{
    line = formfile::trimLineEnd(line);
    if (line.isEmpty())
        return true;
    // A line without a key carries nothing the writer makes; it is passed over.
    if (!line.startsWith(u"!\""))
        return false;
    const qsizetype comma = line.indexOf(u',');
    // keyPart still ends in the closing quote: for `!"LEN",10,20` the comma is at 6, the slice is
    // `LEN"`, and chopped(1) below leaves LEN. The empty test comes first because there must be a
    // character to chop.
    const QStringView keyPart = comma < 0 ? line.sliced(2) : line.sliced(2, comma - 2);
    Key key;
    if (keyPart.isEmpty() || !findKey(keyPart.chopped(1), key))
        return false;
    // No comma means no values, so most keys leave their fields as they were. A comma with nothing
    // after it gives one empty value, which is parsed and stored.
    const std::vector<Value> values =
        comma < 0 ? std::vector<Value>{} : splitValues(line.sliced(comma + 1));
    bool ok = true;
    // An alias of the flag in the record, so setting it anywhere below, or in the SYOUKEI helpers,
    // marks the whole table. Nothing here resets it.
    bool &dropped = d.bDropped;
    // Remembered so that the return value can tell a drop made by this line from one made earlier.
    const bool droppedBefore = d.bDropped;

    auto num = [](const Value &v) { return parseInt(v.text); };
    // A per-column value; false (and dropped) beyond the room.
    auto column = [&](size_t i) {
        if (i < size_t(kColumns))
            return true;
        dropped = true;
        return false;
    };
    // Fills a column array from the left. A shorter list leaves the remaining entries at their
    // earlier values, so where a count is passed, it tells how many entries this line supplied.
    auto perColumn = [&](TBLDEFINE::Cols<int> &target, int *count) {
        if (count)
            *count = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            if (!column(i))
                break;
            target[i] = num(values[i]);
            if (count)
                ++*count;
        }
    };
    auto perColumnText = [&](TBLDEFINE::Cols<QString> &target, int &count) {
        count = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            if (!column(i))
                break;
            target[i] = textOf(values[i]);
            ++count;
        }
    };
    // Reads widths with split marks mixed in. A value starting with a slash takes no column; it
    // records how many widths came before it and its own number. `10,20,/3,30` gives three widths
    // and one mark with position 2 and indent 3.
    auto widths = [&](TBLDEFINE::Cols<int> &target, int &count, TBLDEFINE::SplitMarks &marks) {
        count = 0;
        marks = {};
        for (const Value &v : values) {
            if (v.text.startsWith(u'/')) {
                // There is room for two marks; further ones are skipped without setting dropped.
                if (marks.count < 2) {
                    marks.position[size_t(marks.count)] = count;
                    marks.indent[size_t(marks.count)] = parseInt(v.text.sliced(1));
                    ++marks.count;
                }
                continue;
            }
            if (!column(size_t(count)))
                break;
            target[size_t(count++)] = num(v);
        }
    };
    // Pairs of column and value into a per-column array.
    auto columnPairs = [&](TBLDEFINE::Cols<int> &target, bool onlyNonNegative) {
        // The i + 1 bound ignores a last column number that has no value after it. The same
        // pattern guards the larger groups further down.
        for (size_t i = 0; i + 1 < values.size(); i += 2) {
            const int c = num(values[i]);
            // For keys that pass true, a negative column is a pair to skip quietly; for the others
            // it counts as dropped content.
            if (c < 0 && onlyNonNegative)
                continue;
            if (c < 0 || c >= kColumns) {
                dropped = true;
                continue;
            }
            target[size_t(c)] = num(values[i + 1]);
        }
    };
    // Pairs stored in reading order: column and a value made by `value`.
    auto slotPairs = [&](auto &target, auto value) {
        // Here the position of the pair picks the slot and the column number is stored as data, so
        // one column may appear twice. A rejected pair keeps its slot number: the next pair
        // doesn't move up, and the slot holds what it had before.
        for (size_t i = 0; i + 1 < values.size(); i += 2) {
            const size_t slot = i / 2;
            const int c = num(values[i]);
            if (!column(slot))
                break;
            // -1 is let through, as it is the value that stands for no column.
            if (c < -1 || c >= kColumns) {
                dropped = true;
                continue;
            }
            target[slot] = {c, value(values[i + 1])};
        }
    };
    auto orderedPairs = [&](TBLDEFINE::Cols<TBLDEFINE::Pair> &target) {
        slotPairs(target, num);
    };
    auto colorPairs = [&](TBLDEFINE::Cols<TBLDEFINE::ColorPair> &target) {
        slotPairs(target, [](const Value &v) { return parseColor(v.text); });
    };
    // Every value is written in turn, so the last one wins, and a line without values leaves the
    // field alone.
    auto single = [&](int &target) {
        for (const Value &v : values)
            target = num(v);
    };

    switch (key) {
    case Key::COLMCNT:
        single(d.COLMCNT);
        // -1 is accepted and kept as read. Anything lower becomes 0 and anything above kColumns
        // becomes kColumns, so later comparisons with lenCount and apposCount use the corrected
        // number.
        if (d.COLMCNT > kColumns || d.COLMCNT < -1) {
            d.COLMCNT = std::clamp(d.COLMCNT, 0, kColumns);
            dropped = true;
        }
        break;
    case Key::LEN: widths(d.LEN, d.lenCount, d.lenSplits); break;
    case Key::APPOS: perColumn(d.APPOS, &d.apposCount); break;
    case Key::VDOT:
    case Key::VERDOT: perColumn(d.VDOT, nullptr); break;
    case Key::TYTLCOLMCNT:
        single(d.TYTLCOLMCNT);
        // Negative counts become 0 here, and 0 turns off the count checks for TXT, TYTLLEN and
        // TYTLAPPOS at the end.
        if (d.TYTLCOLMCNT > kColumns || d.TYTLCOLMCNT < 0) {
            d.TYTLCOLMCNT = std::clamp(d.TYTLCOLMCNT, 0, kColumns);
            dropped = true;
        }
        break;
    case Key::TXT: perColumnText(d.TXT, d.txtCount); break;
    case Key::TYTLLEN: widths(d.TYTLLEN, d.tytlLenCount, d.tytlSplits); break;
    case Key::TYTLAPPOS: perColumn(d.TYTLAPPOS, &d.tytlApposCount); break;
    case Key::TYTLVDOT:
    case Key::TYTLVERDOT: perColumn(d.TYTLVDOT, nullptr); break;
    case Key::BOTTOMTXT: perColumnText(d.BOTTOMTXT, d.bottomTxtCount); break;
    case Key::FONT:
        for (size_t i = 0; i < values.size(); ++i) {
            if (i >= d.FONT.size()) {
                dropped = true;
                break;
            }
            d.FONT[i] = num(values[i]);
        }
        break;
    case Key::SPDOT: single(d.SPDOT); break;
    case Key::GYOSENSYU:
        for (size_t i = 0; i < values.size(); ++i) {
            const QStringView t = values[i].text;
            // Only the first value goes by position. The later ones are recognised by a leading C
            // or S, in any order, and others are ignored.
            if (i == 0)
                d.GYOSENSYU = num(values[i]);
            else if (t.startsWith(u'C'))
                d.bandColor = parseColor(t.sliced(1));
            else if (t.startsWith(u'S'))
                d.bandStart = parseInt(t.sliced(1));
        }
        break;
    case Key::PNT:
    case Key::NEXTPNT: {
        POINT &p = key == Key::PNT ? d.PNT : d.NEXTPNT;
        if (values.size() > 0)
            p.x = num(values[0]) + offsetX;
        if (values.size() > 1)
            p.y = num(values[1]) - offsetY;
        break;
    }
    case Key::ENDLINE:
        for (const Value &v : values)
            d.ENDLINE = num(v) + offsetY;
        break;
    case Key::NEXTENDLINE:
        for (const Value &v : values)
            d.NEXTENDLINE = num(v) + offsetY;
        break;
    case Key::SIZE:
        if (values.size() > 0)
            d.SIZE.x = num(values[0]);
        if (values.size() > 1)
            d.SIZE.y = num(values[1]);
        break;
    case Key::DRAWTYPE:
        // Surplus values are ignored without setting dropped, here and in the other short fixed
        // lists such as MARG and NGYOCNT.
        for (size_t i = 0; i < values.size() && i < 2; ++i)
            d.DRAWTYPE[i] = num(values[i]);
        break;
    case Key::TYTLHI: single(d.TYTLHI); break;
    case Key::BOTTOMCOLMCNT:
        single(d.BOTTOMCOLMCNT);
        if (d.BOTTOMCOLMCNT > kColumns) {
            d.BOTTOMCOLMCNT = kColumns;
            dropped = true;
        }
        break;
    case Key::BOTTOMHI: single(d.BOTTOMHI); break;
    case Key::BOTTOMFONTNO:
        for (const Value &v : values)
            d.FONT[2] = num(v);
        break;
    case Key::BOTTOMLEN: perColumn(d.BOTTOMLEN, &d.bottomLenCount); break;
    case Key::BOTTOMPOS: perColumn(d.BOTTOMPOS, &d.bottomPosCount); break;
    case Key::BOTTOMTYTLVDOT:
    case Key::BOTTOMVERDOT: perColumn(d.BOTTOMTYTLVDOT, nullptr); break;
    case Key::UTIWAKETEXT:
        for (const Value &v : values)
            d.UTIWAKETEXT = textOf(v);
        break;
    case Key::UTIWAKECOLM: single(d.UTIWAKECOLM); break;
    case Key::UTIWAKEROW: single(d.UTIWAKEROW); break;
    case Key::UTIWAKEFONTNO: single(d.UTIWAKEFONTNO); break;
    case Key::UTIWAKEPRFG: single(d.UTIWAKEPRFG); break;
    case Key::BOTTOMSUM:
        // Groups of four, the first value being the column that owns the record. BOTTOMEXP writes
        // to the same array with nKind 2, so for a column named by both keys the later line sets
        // the kind, while the fields of the other stay in place.
        for (size_t i = 0; i + 3 < values.size(); i += 4) {
            const int n = num(values[i]);
            if (n < 0 || n >= kColumns) {
                dropped = true;
                continue;
            }
            BOTTOMSUM &b = d.BOTTOMSUMS[size_t(n)];
            b.nKind = 1;
            b.nColumn = num(values[i + 1]);
            b.format = textOf(values[i + 2]);
            b.nRound = num(values[i + 3]);
        }
        break;
    case Key::BOTTOMTYPE: single(d.BOTTOMTYPE); break;
    case Key::OUTLINETYPE: single(d.OUTLINETYPE); break;
    case Key::PAGEPRFG:
        // The text sits third on the line, between the numbers, so values 1, 3 and 4 go to
        // pagePrValues 0, 1 and 2.
        for (size_t i = 0; i < values.size() && i < 5; ++i) {
            switch (i) {
            case 0: d.PAGEPRFG = num(values[i]); break;
            case 1: d.pagePrValues[0] = num(values[i]); break;
            case 2: d.pagePrText = textOf(values[i]); break;
            case 3: d.pagePrValues[1] = num(values[i]); break;
            case 4: d.pagePrValues[2] = num(values[i]); break;
            }
        }
        break;
    case Key::GYODOT: single(d.GYODOT); break;
    case Key::KEISENDOT: single(d.KEISENDOT); break;
    case Key::TYTLKEISENDOT: single(d.TYTLKEISENDOT); break;
    case Key::MARG:
        for (size_t i = 0; i < values.size() && i < 5; ++i)
            d.MARG[i] = num(values[i]);
        break;
    case Key::SINGLMARG:
        if (values.size() > 0)
            d.SINGLMARG[0] = d.SINGLMARG[1] = num(values[0]);
        if (values.size() > 1)
            d.SINGLMARG[1] = num(values[1]);
        break;
    case Key::ROUND:
        for (size_t i = 0; i < values.size(); ++i) {
            if (i == 0) {
                d.ROUND = num(values[i]);
                continue;
            }
            // Each letter sets one bit, A being 1, C being 4 and H being 128. Bits are added to
            // those already there, so a second ROUND line can't clear any.
            for (QChar c : values[i].text) {
                if (c >= u'A' && c <= u'H')
                    d.roundLetters |= 1 << (c.unicode() - u'A');
            }
        }
        break;
    case Key::COLOR:
        for (const Value &v : values) {
            if (v.text.isEmpty())
                continue;
            // The first character selects the field and the rest is the colour, so the order of
            // the values doesn't matter. The empty test above is needed for both sliced(1) and
            // front().
            const COLORREF c = parseColor(v.text.sliced(1));
            switch (v.text.front().unicode()) {
            case u'B': d.colorB = c; break;
            case u'C': d.colorC = c; break;
            case u'F': d.colorF = c; break;
            case u'H': d.colorH = c; break;
            case u'M': d.colorM = c; break;
            case u'P': d.colorP = c; break;
            case u'T': d.colorT = c; break;
            case u'U': d.colorU = c; break;
            case u'V': d.colorV = c; break;
            case u'W': d.colorW = c; break;
            case u'Y': d.colorY = c; break;
            default: break;
            }
        }
        break;
    // The six colour keys share one array of lists, and the index is the only thing telling them
    // apart. Code using colorLists must follow this order.
    case Key::VERTXCOLOR: colorPairs(d.colorLists[0]); break;
    case Key::VERPSCOLOR: colorPairs(d.colorLists[1]); break;
    case Key::TYTLCLMTXCOLOR: colorPairs(d.colorLists[2]); break;
    case Key::TYTLCLMPSCOLOR: colorPairs(d.colorLists[3]); break;
    case Key::BTMCLMTXCOLOR: colorPairs(d.colorLists[4]); break;
    case Key::BTMCLMPSCOLOR: colorPairs(d.colorLists[5]); break;
    case Key::WIDTH: single(d.WIDTH); break;
    case Key::KUGIRI:
        for (size_t i = 0; i + 3 < values.size(); i += 4) {
            if (!column(i / 4))
                break;
            KUGIRI &k = d.KUGIRIS[i / 4];
            k.nColumn = num(values[i]);
            k.nDigits = num(values[i + 1]);
            k.nOffset = num(values[i + 2]);
            k.color = parseColor(values[i + 3].text);
            // An invalid column turns the slot back to unused, as the constructor left it. The
            // other fields keep what was read, so nColumn has to be checked before they are used.
            if (k.nColumn < -1 || k.nColumn >= kColumns) {
                k.nColumn = -1;
                dropped = true;
            }
        }
        break;
    case Key::TYTLKEISEN:
        for (size_t i = 0; i + 5 < values.size(); i += 6) {
            if (!column(i / 6))
                break;
            TYTLKEISENINFO &t = d.TYTLKEISEN[i / 6];
            t.nColumn = num(values[i]);
            t.nCount = num(values[i + 1]);
            t.nHeight = num(values[i + 2]);
            t.nWidth = num(values[i + 3]);
            t.color = parseColor(values[i + 4].text);
            t.text = textOf(values[i + 5]);
            if (t.nColumn < -1 || t.nColumn >= kColumns) {
                t.nColumn = -1;
                dropped = true;
            }
        }
        break;
    case Key::TYTLVPOS: single(d.TYTLVPOS); break;
    case Key::VPOS: single(d.VPOS); break;
    case Key::BOTTOMVPOS: single(d.BOTTOMVPOS); break;
    case Key::TYTLFONT: columnPairs(d.TYTLFONT, false); break;
    case Key::MEIFONT: columnPairs(d.MEIFONT, false); break;
    case Key::BOTTOMFONT: columnPairs(d.BOTTOMFONT, false); break;
    case Key::DEFVERDOT: single(d.DEFVERDOT); break;
    case Key::CNTROL: {
        // Lines for this key add up, one slot each, in the order they are read. When no slot is
        // free the line is dropped.
        auto slot = std::find_if(d.CNTROLS.begin(), d.CNTROLS.end(),
                                 [](const CNTROL &c) { return c.nColumn < 0; });
        if (slot == d.CNTROLS.end()) {
            dropped = true;
            break;
        }
        // Built apart from the slot and copied only once its column is known to be in range. A
        // negative column written to the array would leave that slot looking free.
        CNTROL entry;
        for (size_t i = 0; i < values.size() && i < 4; ++i) {
            switch (i) {
            case 0: entry.nColumn = num(values[i]); break;
            case 1: entry.nKind = num(values[i]); break;
            case 2:
                entry.nNumber = num(values[i]);
                entry.bT = values[i].text.contains(u'T') ? 1 : 0;
                // T takes precedence: a value containing both letters sets bT and leaves bZ at 0.
                entry.bZ = !entry.bT && values[i].text.contains(u'Z') ? 1 : 0;
                break;
            case 3:
                // The choice of line break handling needs nKind, which is already set because the
                // values are taken in order.
                entry.text = textOf(values[i], entry.nKind == 8 || entry.nKind == 9
                                                   ? formfile::LineBreaks::Marker
                                                   : formfile::LineBreaks::Plain);
                break;
            }
        }
        if (entry.nColumn < 0 || entry.nColumn >= kColumns) {
            dropped = true;
            break;
        }
        *slot = entry;
        break;
    }
    case Key::TYTLAMI: single(d.TYTLAMI); break;
    case Key::AMI: single(d.AMI); break;
    case Key::BOTTOMAMI: single(d.BOTTOMAMI); break;
    case Key::BANDAMI: single(d.BANDAMI); break;
    case Key::TYTLFONTKAZARI: perColumn(d.TYTLFONTKAZARI, nullptr); break;
    case Key::FONTKAZARI: perColumn(d.FONTKAZARI, nullptr); break;
    case Key::BOTTOMFONTKAZARI: perColumn(d.BOTTOMFONTKAZARI, nullptr); break;
    case Key::ADDSPACE:
        single(d.ADDSPACE);
        if (d.ADDSPACE < 0 || d.ADDSPACE > kMaxAddSpace) {
            d.ADDSPACE = std::clamp(d.ADDSPACE, 0, kMaxAddSpace);
            dropped = true;
        }
        break;
    case Key::BTMDRAWTYPE: single(d.BTMDRAWTYPE); break;
    // As with colorLists, the index identifies the key: 0 to 2 for the VPOS keys and 3 to 5 for
    // the DRAWCOLMTYP keys, each in the order TYTL, plain, BOTTOM.
    case Key::TYTLCOLMVPOS: orderedPairs(d.pairLists[0]); break;
    case Key::COLMVPOS: orderedPairs(d.pairLists[1]); break;
    case Key::BOTTOMCOLMVPOS: orderedPairs(d.pairLists[2]); break;
    case Key::TYTLDRAWCOLMTYP: orderedPairs(d.pairLists[3]); break;
    case Key::DRAWCOLMTYP: orderedPairs(d.pairLists[4]); break;
    case Key::BOTTOMDRAWCOLMTYP: orderedPairs(d.pairLists[5]); break;
    case Key::SYOUKEI: {
        if (values.empty())
            break;
        const int level = num(values[0]);
        if (level < 0 || level >= kLevels) {
            dropped = true;
            break;
        }
        // Starts from a fresh record that replaces the stored one whole. A second line for the
        // same level therefore keeps nothing from the first.
        SYOUKEI rec;
        rec.nLevel = level;
        for (size_t i = 1; i < values.size(); ++i)
            readSyoukeiValue(rec, i, values[i], dropped);
        d.SYOUKEIS[size_t(level)] = rec;
        break;
    }
    case Key::SAMEPG: single(d.SAMEPG); break;
    case Key::BOTTOMEXP:
        for (const Value &v : values) {
            // Only the first colon separates the column from the expression, so the expression may
            // contain more of them. A value without a colon is skipped and not counted as dropped.
            const qsizetype colon = v.text.indexOf(u':');
            if (colon < 0)
                continue;
            const int n = parseInt(v.text.first(colon));
            if (n < 0 || n >= kColumns) {
                dropped = true;
                continue;
            }
            BOTTOMSUM &b = d.BOTTOMSUMS[size_t(n)];
            b.nKind = 2;
            b.expression =
                formfile::unescapeText(v.text.sliced(colon + 1), formfile::LineBreaks::Marker);
        }
        break;
    case Key::TYTLKEISENSYU: single(d.TYTLKEISENSYU); break;
    case Key::BOTTOMKEISENDOT: single(d.BOTTOMKEISENDOT); break;
    case Key::BOTTOMKEISENSYU: single(d.BOTTOMKEISENSYU); break;
    case Key::HSHIDE: single(d.HSHIDE); break;
    case Key::NGYOCNT:
        // An empty second value is stored as 255 instead of being parsed; the other two positions
        // have no such default.
        for (size_t i = 0; i < values.size() && i < 3; ++i)
            d.NGYOCNT[i] = i == 1 && values[i].text.isEmpty() ? 255 : num(values[i]);
        break;
    case Key::MOJITATE: columnPairs(d.MOJITATE, true); break;
    case Key::HIDECOLM: single(d.HIDECOLM); break;
    case Key::KEISKIPSAME:
        for (size_t i = 0; i < values.size() && i < 2; ++i)
            d.KEISKIPSAME[i] = num(values[i]);
        break;
    case Key::KUBUNSYUKEI:
        for (size_t i = 0; i < values.size() && i < 5; ++i) {
            if (i == 0) {
                d.kubunCount = num(values[i]);
            } else if (i < 4) {
                // Values 1 to 3 land in kubunValues 0 to 2, so the element checked after the loop
                // is the third value on the line.
                d.kubunValues[i - 1] = num(values[i]);
            } else {
                // The fifth value is a quoted list of columns. The flags are cleared only when it
                // is present, so a shorter line keeps the earlier ones.
                d.kubunFlags.fill(0);
                for (QStringView part : values[i].text.split(u',')) {
                    if (part.trimmed().isEmpty())
                        continue;
                    const int c = parseInt(part);
                    if (c < 0 || c >= kColumns) {
                        dropped = true;
                        continue;
                    }
                    d.kubunFlags[size_t(c)] = 1;
                }
            }
        }
        // Runs after the loop whether or not this line supplied the value, so once this key has
        // been read the element is a valid column index.
        if (d.kubunValues[1] < 0 || d.kubunValues[1] >= kColumns) {
            d.kubunValues[1] = 0;
            dropped = true;
        }
        break;
    case Key::DRAWMODE: columnPairs(d.DRAWMODE, true); break;
    case Key::KINSOK: columnPairs(d.KINSOK, true); break;
    case Key::KURIKOSI:
        for (size_t i = 0; i < values.size() && i < 3; ++i) {
            if (i == 0)
                d.KURIKOSI = num(values[i]);
            else if (i == 1)
                d.kurikosiColumn = num(values[i]);
            else
                d.kurikosiText = textOf(values[i]);
        }
        break;
    case Key::COLMOFFSET:
        for (size_t i = 0; i + 2 < values.size(); i += 3) {
            const int c = num(values[i]);
            if (c < 0 || c >= kColumns) {
                dropped = true;
                continue;
            }
            TBLDEFINE::Offset &o = d.COLMOFFSETS[size_t(c)];
            // Marks the entry as given, which tells an explicit offset of 0, 0 from a column
            // without any.
            o.bInUse = 1;
            // Offsets are kept as signed bytes in the file's record.
            o.x = std::int8_t(num(values[i + 1]));
            // The cast wraps numbers outside -128 to 127, so 200 is kept as -56, and dropped is
            // not set for it.
            o.y = std::int8_t(num(values[i + 2]));
        }
        break;
    case Key::Count: break;
    }

    // Count checks: a count key must come before the lines it checks.
    switch (key) {
    // A mismatch changes only the return value: the list stays stored and bDropped is untouched.
    // LEN, APPOS and the BOTTOM lists are compared in every case, the title lists only when
    // TYTLCOLMCNT is above 0.
    case Key::LEN: ok = d.lenCount == d.COLMCNT; break;
    case Key::APPOS: ok = d.apposCount == d.COLMCNT; break;
    case Key::TXT: ok = d.TYTLCOLMCNT <= 0 || d.txtCount == d.TYTLCOLMCNT; break;
    case Key::TYTLAPPOS: ok = d.TYTLCOLMCNT <= 0 || d.tytlApposCount == d.TYTLCOLMCNT; break;
    case Key::TYTLLEN: ok = d.TYTLCOLMCNT <= 0 || d.tytlLenCount == d.TYTLCOLMCNT; break;
    case Key::BOTTOMLEN: ok = d.bottomLenCount == d.BOTTOMCOLMCNT; break;
    case Key::BOTTOMPOS: ok = d.bottomPosCount == d.BOTTOMCOLMCNT; break;
    default: break;
    }
    // The first line that drops something returns false. Once the flag is set, later lines are
    // judged by ok alone, so a caller wanting to know about the table as a whole reads d.bDropped.
    return ok && (droppedBefore || !d.bDropped);
}
