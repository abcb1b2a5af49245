// Reading the kept drawing lines of a cross table's block. Values outside
// their range are dropped rather than clamped: a column past the table or a
// font number past the form's table draws with the defaults.

#include "engine/crosstable/crossstyle.h"

#include "engine/base/formgrammar.h"

#include <algorithm>

using namespace crosslimits;

namespace {

int number(const std::vector<formfile::RecordValue> &v, size_t i, int fallback = 0)
{
    return i < v.size() ? formfile::parseInt(v[i].text) : fallback;
}

// Column pairs; `keep` decides which values are taken over.
template <class Keep>
void readPairs(const std::vector<formfile::RecordValue> &v, std::vector<CrossColumnValue> &out,
               Keep keep)
{
    out.clear();
    for (size_t i = 0; i + 1 < v.size() && out.size() < size_t(kFields); i += 2) {
        const int column = number(v, i);
        const int value = number(v, i + 1);
        if (column >= 0 && column < kFields && keep(value))
            out.push_back({column, value});
    }
}

void readColours(const std::vector<formfile::RecordValue> &v, std::vector<CrossColorPair> &out)
{
    out.clear();
    for (size_t i = 0; i + 1 < v.size() && out.size() < size_t(kSlots); i += 2) {
        const int column = number(v, i);
        if (column >= 0 && column < kFields)
            out.push_back({column, formfile::parseColor(v[i + 1].text)});
    }
}

void readStyles(const std::vector<formfile::RecordValue> &v, std::array<int, kSlots> &out)
{
    for (size_t i = 0; i < v.size() && i < out.size(); ++i)
        out[i] = number(v, i) & 0xFF;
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
    for (const auto &[key, line] : s.keptLines) {
        const std::vector<formfile::RecordValue> v = CrossKeptLineValues(line);
        if (key == u"ROUND") {
            out.round = std::clamp(number(v, 0), 0, 0xFFFF);  // a 16-bit value
            for (size_t i = 1; i < v.size(); ++i) {
                for (QChar ch : v[i].text) {
                    if (ch >= u'A' && ch <= u'H')
                        out.roundFlags |= 1 << (ch.unicode() - u'A');
                }
            }
        } else if (key == u"TYTLFONT") {
            readPairs(v, out.titleFonts, [](int n) { return n >= 0; });
        } else if (key == u"MEIFONT") {
            readPairs(v, out.bodyFonts, [](int n) { return n >= 0; });
        } else if (key == u"MOJITATE") {
            readPairs(v, out.vertical, [](int value) { return value % 10 != 0; });
        } else if (key == u"DRAWMODE") {
            readPairs(v, out.richText, positive);
        } else if (key == u"KINSOK") {
            readPairs(v, out.lineRules, positive);
        } else if (key == u"TYTLDRAWCOLMTYP") {
            readPairs(v, out.titleDrawTypes, any);
        } else if (key == u"DRAWCOLMTYP") {
            readPairs(v, out.drawTypes, any);
        } else if (key == u"COLMVPOS") {
            readPairs(v, out.vpos, any);
        } else if (key == u"TYTLCOLMVPOS") {
            readPairs(v, out.titleVpos, any);
        } else if (key == u"TYTLMAINFONTKAZARI") {
            out.titleMainStyle = number(v, 0) & 0xFF;
        } else if (key == u"TYTLFONTKAZARI") {
            readStyles(v, out.titleStyles);
        } else if (key == u"FONTKAZARI") {
            readStyles(v, out.bodyStyles);
        } else if (key == u"TYTLAMI") {
            out.titleFill = number(v, 0);
        } else if (key == u"AMI") {
            out.detailFill = number(v, 0);
        } else if (key == u"BANDAMI") {
            out.bandFill = number(v, 0);
        } else if (key == u"TYTLCLMTXCOLOR") {
            readColours(v, out.titleTextColors);
        } else if (key == u"TYTLCLMPSCOLOR") {
            readColours(v, out.titleFillColors);
        } else if (key == u"NGYOCNT") {
            out.everyN = std::clamp(number(v, 0), 0, 32767);  // a short
            // An empty width keeps "unset".
            out.everyNWidth = v.size() > 1 && !v[1].text.isEmpty() ? number(v, 1) & 0xFF : 255;
            out.everyNKind = v.size() > 2 && !v[2].text.isEmpty() ? number(v, 2) & 0xFF : 255;
        } else if (key == u"SINGLMARG") {
            out.singleMerge = number(v, 0) & 0xFF;  // a byte
        } else if (key == u"SAMEPG") {
            out.samePages = number(v, 0);
        }
    }
    return out;
}
