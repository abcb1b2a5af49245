// The drawing settings of a cross table as the drawing uses them. Values
// outside their range are dropped rather than clamped: a column past the
// table or a font number past the form's table draws with the defaults.

#include "engine/crosstable/crossstyle.h"

#include "engine/base/formgrammar.h"

#include <algorithm>

using namespace crosslimits;

namespace {

// Column pairs in the table's range; `keep` decides which values are taken over.
template <class Keep>
std::vector<CrossColumnValue> pairs(const std::vector<CrossColumnValue> &in, Keep keep)
{
    // The limit counts the entries taken over, not those read, so dropped ones use up no room.
    // Order and duplicates are kept, and CrossColumnLookup answers with the first entry of a
    // column.
    std::vector<CrossColumnValue> out;
    for (const CrossColumnValue &e : in) {
        if (out.size() >= size_t(kFields))
            break;
        if (e.column >= 0 && e.column < kFields && keep(e.value))
            out.push_back(e);
    }
    return out;
}

// Masking leaves 0 to 255, so a -1 found afterwards can only be the constructor's fill: a slot the
// input had no entry for. A stored -1 becomes 255.
void styles(const std::vector<int> &in, std::array<int, kSlots> &out)
{
    for (size_t i = 0; i < in.size() && i < out.size(); ++i)
        out[i] = in[i] & 0xFF;
}

} // namespace

CrossStyle::CrossStyle()
{
    titleStyles.fill(-1);
    bodyStyles.fill(-1);
}

std::vector<formfile::RecordValue> CrossKeptLineValues(const QString &line)
{
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return {};
    // A comma at the very end of the line gives an empty rest, which sliced() allows and the next
    // test turns into no values.
    const QStringView rest = QStringView(line).sliced(comma + 1);
    if (rest.isEmpty() || rest == u"//")
        return {};
    return formfile::splitRecord(rest);
}

int CrossColumnLookup(const std::vector<CrossColumnValue> &list, int column, int fallback)
{
    for (const CrossColumnValue &e : list) {
        if (e.column == column)
            return e.value;
    }
    return fallback;
}

CrossStyle CrossStyleOf(const CrossSettings &s)
{
    CrossStyle out;
    const auto any = [](int) { return true; };
    const auto positive = [](int value) { return value > 0; };
    const auto fontNumber = [](int n) { return n >= 0; };
    out.round = std::clamp(s.round, 0, 0xFFFF);  // a 16-bit value
    // Masked where the size above is clamped: flags of 0x1FF keep their low bits as 0xFF, while a
    // size of 70000 becomes 65535.
    out.roundFlags = s.roundFlags & 0xFF;
    out.titleFonts = pairs(s.TytlFont, fontNumber);
    out.bodyFonts = pairs(s.MeiFont, fontNumber);
    // Zero and whole tens are dropped: 10 and 20 go, 11 stays, and so does -3, whose remainder is
    // -3.
    out.vertical = pairs(s.MojiTate, [](int value) { return value % 10 != 0; });
    out.richText = pairs(s.DrawMode, positive);
    out.lineRules = pairs(s.Kinsok, positive);
    out.titleDrawTypes = pairs(s.TytlDrawColmTyp, any);
    out.drawTypes = pairs(s.DrawColmTyp, any);
    out.vpos = pairs(s.ColmVpos, any);
    out.titleVpos = pairs(s.TytlColmVpos, any);
    out.titleMainStyle = s.TytlMainFontKazari & 0xFF;
    styles(s.tytlFontKazari, out.titleStyles);
    styles(s.FontKazari, out.bodyStyles);
    out.titleFill = s.TYTLAMI;
    out.detailFill = s.AMI;
    out.bandFill = s.BANDAMI;
    // Column and count have different limits: a column must be below kFields, while the list stops
    // growing at kSlots entries.
    for (const CrossColorPair &p : s.TytlClmTxColor) {
        if (p.column >= 0 && p.column < kFields && out.titleTextColors.size() < size_t(kSlots))
            out.titleTextColors.push_back(p);
    }
    for (const CrossColorPair &p : s.TytlClmPsColor) {
        if (p.column >= 0 && p.column < kFields && out.titleFillColors.size() < size_t(kSlots))
            out.titleFillColors.push_back(p);
    }
    out.everyN = std::clamp(s.NGyoCnt, 0, 32767);  // a short
    // A -1 turns into 255 here, the value that stands for unset.
    out.everyNWidth = s.NGyoWidth & 0xFF;
    out.everyNKind = s.NGyoKind & 0xFF;
    // The empty test must come first, since front() on an empty vector is undefined.
    out.singleMerge = s.SinglMarg.empty() ? 0 : s.SinglMarg.front() & 0xFF;  // a byte
    out.samePages = s.SamePg;
    return out;
}
