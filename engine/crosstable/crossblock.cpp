// The "@ClossTable" block: one `!"Key",value,...` line per setting, read into
// CrossSettings and written back in a fixed order under each line's condition.

#include "engine/crosstable/crosssettings.h"

#include "engine/base/formgrammar.h"
#include "engine/table/tabledefine.h"

#include <algorithm>

using formfile::LineBreaks;
using formfile::parseColor;
using formfile::parseInt;
using formfile::RecordValue;
using namespace crosslimits;

namespace {

// The keys the writer writes, in its order. Keys of the list that the
// settings do not model are written back from the lines kept as read.
const char *const kWriteOrder[] = {
    "ClossNo", "colmCnt", "round", "DRAWTYPE", "TYTLDRAWCOLMTYP", "DRAWCOLMTYP", "WIDTH",
    "txt", "len", "DefVerDot", "VDOT", "Tytlvpos", "TYTLCOLMVPOS", "Vpos", "COLMVPOS",
    "font", "TytlFont", "MeiFont", "MojiTate", "DrawMode", "Kinsok", "TytlMainFontKazari",
    "tytlFontKazari", "FontKazari", "tytlMainappos", "tytlappos", "appos", "vpos", "SpDot",
    "Keisendot", "GyoSenSyu", "NGyoCnt", "GYODOT", "pnt", "endline", "nextpnt",
    "nextendline", "TytlHi", "Tytl_1_Hi", "Taile_High", "TytlKeisendot", "TytlKeisensyu",
    "Color", "TYTLAMI", "AMI", "BANDAMI", "VerTxColor", "VerPsColor", "TytlClmTxColor",
    "TytlClmPsColor", "CNTROL", "TYTLCNTROL", "KUGIRI", "SYOUKEI", "KEISKIPSAME",
    "OutlineType", "Marg", "SinglMarg", "SamePg", "PageSepaClm", "ClossInf", "SumClmInf",
    "Orikaesi", "TytlZoom", "ClossSum2Row", "SlideSetColm"};

// Keys the reader accepts but the cross table does not use (the table's).
const char *const kIgnoredKeys[] = {
    "TYTLLEN", "TYTLVDOT", "BOTTOMTXT", "SIZE", "BOTTOMCOLMCNT", "BOTTOMHI",
    "BOTTOMFONTNO", "BOTTOMLEN", "BOTTOMPOS", "BOTTOMTYTLVDOT", "UTIWAKETEXT", "UTIWAKECOLM",
    "UTIWAKEROW", "UTIWAKEFONTNO", "UTIWAKEPRFG", "BOTTOMSUM", "BOTTOMTYPE", "PAGEPRFG",
    "BTMCLMTXCOLOR", "BTMCLMPSCOLOR", "TYTLKEISEN", "BOTTOMVPOS", "BOTTOMFONT",
    "TYTLVERDOT", "BOTTOMVERDOT", "BOTTOMAMI", "BOTTOMFONTKAZARI", "ADDSPACE",
    "BTMDRAWTYPE", "BOTTOMCOLMVPOS", "BOTTOMDRAWCOLMTYP", "BOTTOMEXP", "BOTTOMKEISENDOT",
    "BOTTOMKEISENSYU", "HSHIDE", "HIDECOLM", "KUBUNSYUKEI", "COLMOFFSET"};

// Keys kept as read: they carry settings the writer writes back unchanged.
const char *const kKeptKeys[] = {
    "ROUND", "TYTLDRAWCOLMTYP", "DRAWCOLMTYP", "TYTLCOLMVPOS", "COLMVPOS", "TYTLFONT",
    "MEIFONT", "MOJITATE", "DRAWMODE", "KINSOK", "TYTLMAINFONTKAZARI", "TYTLFONTKAZARI",
    "FONTKAZARI", "NGYOCNT", "TYTLAMI", "AMI", "BANDAMI", "TYTLCLMTXCOLOR",
    "TYTLCLMPSCOLOR", "KUGIRI", "SINGLMARG", "SAMEPG"};

template <size_t N>
bool listed(const char *const (&list)[N], const QString &key)
{
    return std::any_of(std::begin(list), std::end(list),
                       [&](const char *k) { return key == QLatin1String(k); });
}

int num(const RecordValue &v)
{
    return parseInt(v.text);
}

// Column pairs into a colour list: column, hex colour.
void readColorPairs(const std::vector<RecordValue> &values, std::vector<CrossColorPair> &out,
                    bool &unsupported)
{
    out.clear();
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        if (int(out.size()) >= kSlots) {
            unsupported = true;
            break;
        }
        CrossColorPair pair;
        pair.column = num(values[i]);
        pair.color = parseColor(values[i + 1].text);
        if (pair.column < 0 || pair.column >= kFields) {
            unsupported = true;
            continue;
        }
        out.push_back(pair);
    }
}

// A per-column list of up to 30 values.
void readColumns(const std::vector<RecordValue> &values, CrossSettings::Slots<int> &out,
                 bool &unsupported)
{
    if (values.size() > out.size())
        unsupported = true;
    for (size_t i = 0; i < values.size() && i < out.size(); ++i)
        out[i] = num(values[i]);
}

// The "SYOUKEI" and "CNTROL" lines have the table's grammar; the table's
// reader parses them into a scratch definition.
void readTableRecordLine(QStringView line, const QString &key,
                         const std::vector<RecordValue> &values, CrossSettings &s)
{
    TBLDEFINE scratch;
    if (!ReadTableBlockLine(line, scratch, 0, 0))
        s.unsupported = true;
    if (key == u"CNTROL") {
        for (const CNTROL &c : scratch.CNTROLS) {
            if (c.nColumn < 0)
                continue;
            if (int(s.Cntrol.size()) >= kSlots || c.nColumn >= kFields) {
                s.unsupported = true;
                continue;
            }
            s.Cntrol.push_back(c);
        }
        return;
    }
    if (values.empty())
        return;
    const int level = num(values[0]);
    if (level < 0 || level >= kLevels) {
        s.unsupported = true;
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
    std::sort(s.Syoukei.begin(), s.Syoukei.end(),
              [](const SYOUKEI &a, const SYOUKEI &b) { return a.nLevel < b.nLevel; });
}

} // namespace

CrossSettings::CrossSettings()
{
    VDOT.fill(-1);
    for (int i = 0; i < kSlots; ++i)
        txt[size_t(i)] = QString::number(i + 1);
    PageSepaClm.fill(-1);
}

void ReadCrossBlockLine(QStringView line, CrossSettings &s, int offsetX, int offsetY)
{
    line = formfile::trimLineEnd(line);
    if (line.isEmpty() || line.startsWith(u"//"))
        return;
    if (!line.startsWith(u"!\"")) {
        s.unsupported = true;
        return;
    }
    const qsizetype comma = line.indexOf(u',');
    QStringView keyText = comma < 0 ? line.sliced(2) : line.sliced(2, comma - 2);
    if (keyText.endsWith(u'"'))
        keyText.chop(1);
    const QString key = keyText.toString().toUpper();
    QStringView rest = comma < 0 ? QStringView() : line.sliced(comma + 1);
    if (rest == u"//")
        rest = QStringView();
    // A key alone has no values (the writer writes lists of no columns so).
    const std::vector<RecordValue> values =
        rest.isEmpty() ? std::vector<RecordValue>() : formfile::splitRecord(rest);
    const auto value = [&](size_t i) { return i < values.size() ? num(values[i]) : 0; };
    bool &bad = s.unsupported;

    if (listed(kKeptKeys, key)) {
        s.keptLines.emplace_back(key, line.toString());
        return;
    }
    if (listed(kIgnoredKeys, key))
        return;

    if (key == u"CLOSSNO") {
        s.ClossNo = value(0);
        s.ClossLink = value(1);
        if (s.ClossNo != 0 && s.ClossNo != 1)
            bad = true;
    } else if (key == u"COLMCNT") {
        s.colmCnt = value(0);
    } else if (key == u"DRAWTYPE") {
        s.DRAWTYPE = {value(0), value(1)};
    } else if (key == u"WIDTH") {
        s.WIDTH = std::clamp(value(0), 0, 1000);
    } else if (key == u"TXT") {
        if (values.size() > size_t(kSlots))
            bad = true;
        for (size_t i = 0; i < values.size() && i < size_t(kSlots); ++i)
            s.txt[i] = formfile::unescapeText(values[i].text, LineBreaks::Plain).left(511);
        if (s.colmCnt > 0 && int(values.size()) != s.colmCnt)
            bad = true;
    } else if (key == u"LEN") {
        readColumns(values, s.len, bad);
        for (int &w : s.len)
            w = std::clamp(w, 0, 999);
        if (int(values.size()) != s.colmCnt)
            bad = true;
    } else if (key == u"DEFVERDOT") {
        s.DefVerDot = value(0);
    } else if (key == u"VDOT" || key == u"VERDOT") {
        readColumns(values, s.VDOT, bad);
    } else if (key == u"TYTLVPOS") {
        s.Tytlvpos = value(0);
    } else if (key == u"VPOS") {
        s.Vpos = value(0);
    } else if (key == u"FONT") {
        // Font numbers are kept as written (the table may hold up to 300 fonts).
        s.font[0] = value(0);
        s.font[1] = values.size() > 1 ? value(1) : s.font[1];
        if (s.font[0] == -1)
            s.font[0] = s.font[1];
        if (values.size() > 2)
            s.font[2] = value(2);
    } else if (key == u"TYTLMAINAPPOS") {
        s.tytlMainappos = value(0);
    } else if (key == u"TYTLAPPOS") {
        readColumns(values, s.tytlappos, bad);
    } else if (key == u"APPOS") {
        readColumns(values, s.appos, bad);
        if (int(values.size()) != s.colmCnt)
            bad = true;
    } else if (key == u"SPDOT") {
        s.SpDot = std::clamp(value(0), 0, 10000);
    } else if (key == u"KEISENDOT") {
        s.Keisendot = value(0);
    } else if (key == u"GYOSENSYU") {
        s.GyoSenSyu = value(0);
        for (size_t i = 1; i < values.size(); ++i) {
            const QStringView v = values[i].text;
            if (v.startsWith(u'C'))
                s.bandColor = parseColor(v.sliced(1));
            else if (v.startsWith(u'S'))
                s.bandSize = parseInt(v.sliced(1));
        }
    } else if (key == u"GYODOT") {
        s.GYODOT = value(0);
    } else if (key == u"PNT") {
        s.pnt = POINT{value(0) + offsetX, value(1) - offsetY};
    } else if (key == u"ENDLINE") {
        s.endline = value(0) + offsetY;
    } else if (key == u"NEXTPNT") {
        s.nextpnt = POINT{value(0) + offsetX, value(1) - offsetY};
    } else if (key == u"NEXTENDLINE") {
        s.nextendline = value(0) + offsetY;
    } else if (key == u"TYTLHI") {
        s.TytlHi = std::clamp(value(0), 0, 100000);
    } else if (key == u"TYTL_1_HI") {
        s.Tytl_1_Hi = {values.size() > 0 ? value(0) : -1, values.size() > 1 ? value(1) : -1};
    } else if (key == u"TAILE_HIGH") {
        s.Taile_High = value(0);
    } else if (key == u"TYTLKEISENDOT") {
        s.TytlKeisendot = value(0);
    } else if (key == u"TYTLKEISENSYU") {
        s.TytlKeisensyu = value(0);
    } else if (key == u"COLOR") {
        for (const RecordValue &v : values) {
            if (v.text.isEmpty())
                continue;
            const COLORREF c = parseColor(v.text.sliced(1));
            switch (v.text.front().unicode()) {
            case u'C': s.colorC = c; break;
            case u'P': s.colorP = c; break;
            case u'F': s.colorF = c; break;
            case u'V': s.colorV = c; break;
            case u'H': s.colorH = c; break;
            case u'T': s.colorT = c; break;
            case u'Y': s.colorY = c; break;
            default: break;
            }
        }
    } else if (key == u"VERTXCOLOR") {
        readColorPairs(values, s.VerTxColor, bad);
    } else if (key == u"VERPSCOLOR") {
        readColorPairs(values, s.VerPsColor, bad);
    } else if (key == u"CNTROL" || key == u"SYOUKEI") {
        readTableRecordLine(line, key, values, s);
    } else if (key == u"TYTLCNTROL") {
        // Every line fills the one title-control slot: the last one counts.
        s.tytlCntrolKind = value(0);
        s.tytlCntrolText = values.size() > 1
            ? formfile::unescapeText(values[1].text, LineBreaks::Marker).left(1000)
            : QString();
    } else if (key == u"KEISKIPSAME") {
        s.KEISKIPSAME = value(0);
    } else if (key == u"OUTLINETYPE") {
        s.OutlineType = value(0);
    } else if (key == u"MARG") {
        s.Marg = {value(0), value(1), values.size() > 2 ? value(2) : -1,
                  values.size() > 3 ? value(3) : s.GyoSenSyu, values.size() > 4 ? value(4) : -1};
        if (s.Marg[0] < 0 || s.Marg[1] < 0 || s.Marg[0] >= kFields || s.Marg[1] >= kFields) {
            s.Marg[0] = std::clamp(s.Marg[0], 0, kFields - 1);
            s.Marg[1] = std::clamp(s.Marg[1], 0, kFields - 1);
            bad = true;
        }
    } else if (key == u"PAGESEPACLM") {
        s.PageSepaClm.fill(-1);
        if (values.size() > size_t(kSplits))
            bad = true;
        for (size_t i = 0; i < values.size() && i < size_t(kSplits); ++i)
            s.PageSepaClm[i] = value(i);
    } else if (key == u"CLOSSINF") {
        s.FixColumnMode = value(0);
        s.FixedColumns = value(1);
        s.TitleRows = value(2);
        s.RepeatColumns = value(3);
        s.SplitTitleRow = value(4);
        s.SumColumnWiden = value(5);
        s.GroupColumn = values.size() > 6 ? value(6) : -1;
        s.SubLinkMode = value(7);
        s.SubLinkRows = value(8);
        s.ClossInf10 = value(9);
        if (s.FixedColumns < 0 || s.FixedColumns > kFields || s.TitleRows < 0
            || s.TitleRows > kSlots || s.RepeatColumns > kFields
            || s.FixedColumns + std::max(0, s.RepeatColumns) > kFields) {
            s.FixedColumns = std::clamp(s.FixedColumns, 0, kSlots);
            s.TitleRows = std::clamp(s.TitleRows, 0, kSlots);
            s.RepeatColumns = std::clamp(s.RepeatColumns, 0, kSlots - s.FixedColumns);
            bad = true;
        }
        if (s.GroupColumn < -1 || s.GroupColumn >= kFields) {
            s.GroupColumn = -1;
            bad = true;
        }
    } else if (key == u"SUMCLMINF") {
        s.SumLabelMode = value(0);
        s.SumLabel = values.size() > 1 ? values[1].text.left(10).toString() : QString();
        s.SumKeyMode = value(2);
        s.SumKey = values.size() > 3 ? values[3].text.left(10).toString() : QString();
        s.SumClmInf5 = value(4);
        s.SumClmInf6 = value(5);
        s.SumColor = values.size() > 6 && !values[6].text.isEmpty() ? parseColor(values[6].text)
                                                                    : kNoColor;
    } else if (key == u"ORIKAESI") {
        s.Orikaesi = value(0);
    } else if (key == u"TYTLZOOM") {
        for (size_t i = 0; i < 4; ++i)
            s.TytlZoom[i] = i < values.size() ? value(i) : 0;
    } else if (key == u"CLOSSSUM2ROW" || key == u"CLOSSSUMROW") {
        const size_t group = key == u"CLOSSSUMROW" ? 4 : 7;
        if (values.size() > group * kExtraRows)
            bad = true;
        for (size_t k = 0; k < size_t(kExtraRows) && k * group < values.size(); ++k) {
            CrossSumRow &row = s.sumRows[k];
            const auto at = [&](size_t i) -> QStringView {
                return k * group + i < values.size() ? values[k * group + i].text : QStringView();
            };
            row.text = at(0).left(10).toString();
            if (!at(1).isEmpty())
                row.column = parseInt(at(1));
            if (!at(2).isEmpty())
                row.textColor = parseColor(at(2));
            if (!at(3).isEmpty())
                row.bandColor = parseColor(at(3));
            if (group == 7) {
                if (!at(4).isEmpty())
                    row.lineWidth = parseInt(at(4));
                if (!at(5).isEmpty())
                    row.linePosition = parseInt(at(5));
                if (!at(6).isEmpty())
                    row.mark = parseInt(at(6));
            }
            if (row.column < -1 || row.column >= kFields) {
                row.column = -1;
                bad = true;
            }
        }
    } else if (key == u"SLIDESETCOLM") {
        s.SlideSetColm = value(0);
    } else {
        bad = true;
    }
}

namespace {

class LineWriter {
public:
    explicit LineWriter(QString &out) : m_out(out) {}
    LineWriter &key(const char *name)
    {
        m_out += u"!\"";
        m_out += QLatin1String(name);
        m_out += u'"';
        return *this;
    }
    LineWriter &num(long long v)
    {
        m_out += u',';
        formfile::appendInt(m_out, v);
        return *this;
    }
    LineWriter &raw(const QString &t)
    {
        m_out += u',';
        m_out += t;
        return *this;
    }
    LineWriter &text(const QString &t, LineBreaks breaks = LineBreaks::Plain)
    {
        return raw(formfile::quotedText(t, breaks));
    }
    void end() { m_out += u'\n'; }

private:
    QString &m_out;
};

QString hex(COLORREF c)
{
    return formfile::colorText(c);
}

// Writes the line of one key of the writer's order; false when the key is
// not modelled (its kept lines are written instead).
bool writeModelled(QString &out, const QString &key, const CrossSettings &s)
{
    LineWriter w(out);
    const int cols = std::clamp(s.Columns(), 0, kSlots);
    const auto columns = [&](const char *name, const CrossSettings::Slots<int> &v) {
        w.key(name);
        for (int i = 0; i < cols; ++i)
            w.num(v[size_t(i)]);
        w.end();
    };
    const auto pairs = [&](const char *name, const std::vector<CrossColorPair> &list,
                           bool skipNone) {
        if (list.empty())
            return;
        w.key(name);
        for (const CrossColorPair &p : list) {
            if (skipNone && p.color == kNoColor)
                continue;
            w.num(p.column).raw(hex(p.color));
        }
        w.end();
    };
    const QString k = key.toUpper();
    if (k == u"CLOSSNO") {
        w.key("ClossNo").num(s.ClossNo).num(s.ClossLink).end();
    } else if (k == u"COLMCNT") {
        w.key("colmCnt").num(cols).end();
    } else if (k == u"DRAWTYPE") {
        if (s.DRAWTYPE[0] != 0 || s.DRAWTYPE[1] != 0)
            w.key("DRAWTYPE").num(s.DRAWTYPE[0]).num(s.DRAWTYPE[1]).end();
    } else if (k == u"WIDTH") {
        w.key("WIDTH").num(s.WIDTH).end();
    } else if (k == u"TXT") {
        w.key("txt");
        for (int i = 0; i < cols; ++i)
            w.text(s.txt[size_t(i)]);
        w.end();
    } else if (k == u"LEN") {
        columns("len", s.len);
    } else if (k == u"DEFVERDOT") {
        if (s.DefVerDot != 1)
            w.key("DefVerDot").num(s.DefVerDot).end();
    } else if (k == u"VDOT") {
        CrossSettings::Slots<int> v = s.VDOT;
        bool any = false;
        for (int i = 0; i < cols; ++i) {
            if (v[size_t(i)] == s.DefVerDot)
                v[size_t(i)] = -1;
            any = any || v[size_t(i)] != -1;
        }
        if (any)
            columns("VDOT", v);
    } else if (k == u"TYTLVPOS") {
        if (s.Tytlvpos > 0)
            w.key("Tytlvpos").num(s.Tytlvpos).end();
    } else if (key == u"Vpos" || key == u"vpos") {
        if (s.Vpos > 0)
            w.key(key == u"Vpos" ? "Vpos" : "vpos").num(s.Vpos).end();
    } else if (k == u"FONT") {
        w.key("font").num(s.font[0]).num(s.font[1]).num(s.font[2]).end();
    } else if (k == u"TYTLMAINAPPOS") {
        w.key("tytlMainappos").num(s.tytlMainappos).end();
    } else if (k == u"TYTLAPPOS") {
        columns("tytlappos", s.tytlappos);
    } else if (k == u"APPOS") {
        columns("appos", s.appos);
    } else if (k == u"SPDOT") {
        w.key("SpDot").num(s.SpDot).end();
    } else if (k == u"KEISENDOT") {
        w.key("Keisendot").num(s.Keisendot).end();
    } else if (k == u"GYOSENSYU") {
        w.key("GyoSenSyu").num(std::max(0, s.GyoSenSyu));
        if (s.GyoSenSyu == 10 && s.bandColor != kNoColor)
            w.raw(u'C' + hex(s.bandColor));
        if (s.GyoSenSyu == 10 && s.bandSize > 0)
            w.raw(QStringLiteral("S%1").arg(s.bandSize));
        w.end();
    } else if (k == u"GYODOT") {
        w.key("GYODOT").num(s.GYODOT).end();
    } else if (k == u"PNT") {
        w.key("pnt").num(s.pnt.x).num(s.pnt.y).end();
    } else if (k == u"ENDLINE") {
        w.key("endline").num(s.endline).end();
    } else if (k == u"NEXTPNT") {
        w.key("nextpnt").num(s.nextpnt.x).num(s.nextpnt.y).end();
    } else if (k == u"NEXTENDLINE") {
        w.key("nextendline").num(s.nextendline).end();
    } else if (k == u"TYTLHI") {
        w.key("TytlHi").num(s.TytlHi).end();
    } else if (k == u"TYTL_1_HI") {
        w.key("Tytl_1_Hi").num(s.Tytl_1_Hi[0]).num(s.Tytl_1_Hi[1]).end();
    } else if (k == u"TAILE_HIGH") {
        w.key("Taile_High").num(s.Taile_High).end();
    } else if (k == u"TYTLKEISENDOT") {
        w.key("TytlKeisendot").num(s.TytlKeisendot).end();
    } else if (k == u"TYTLKEISENSYU") {
        w.key("TytlKeisensyu").num(s.TytlKeisensyu).end();
    } else if (k == u"COLOR") {
        QString parts;
        const auto part = [&](char letter, COLORREF c, bool zeroIsNone) {
            if (c != kNoColor && !(zeroIsNone && c == 0))
                parts += u',' + QChar(QLatin1Char(letter)) + hex(c);
        };
        part('C', s.colorC, false);
        part('P', s.colorP, false);
        part('F', s.colorF, true);
        part('V', s.colorV, true);
        part('H', s.colorH, true);
        part('T', s.colorT, true);
        part('Y', s.colorY, false);
        if (!parts.isEmpty())
            out += QStringLiteral("!\"Color\"") + parts + u'\n';
    } else if (k == u"VERTXCOLOR") {
        pairs("VerTxColor", s.VerTxColor, false);
    } else if (k == u"VERPSCOLOR") {
        pairs("VerPsColor", s.VerPsColor, true);
    } else if (k == u"CNTROL") {
        for (const CNTROL &c : s.Cntrol) {
            QString number = QString::number(c.nNumber);
            if (c.bT == 1)
                number += u'T';
            else if (c.bZ == 1)
                number += u'Z';
            w.key("CNTROL").num(c.nColumn).num(c.nKind).raw(number)
                .text(c.text, LineBreaks::Marker).end();
        }
    } else if (k == u"TYTLCNTROL") {
        if (!s.tytlCntrolText.isEmpty())
            w.key("TYTLCNTROL").num(s.tytlCntrolKind)
                .text(s.tytlCntrolText, LineBreaks::Marker).end();
    } else if (k == u"SYOUKEI") {
        for (const SYOUKEI &rec : s.Syoukei)
            WriteSyoukeiLine(out, rec);
    } else if (k == u"KEISKIPSAME") {
        if (s.KEISKIPSAME != 0)
            w.key("KEISKIPSAME").num(1).end();
    } else if (k == u"OUTLINETYPE") {
        w.key("OutlineType").num(s.OutlineType).end();
    } else if (k == u"MARG") {
        if (s.Marg[2] >= 0)
            w.key("Marg").num(s.Marg[0]).num(s.Marg[1]).num(s.Marg[2]).num(s.Marg[3])
                .num(s.Marg[4]).end();
    } else if (k == u"PAGESEPACLM") {
        if (std::any_of(s.PageSepaClm.begin(), s.PageSepaClm.end(), [](int v) { return v >= 0; })) {
            w.key("PageSepaClm");
            for (int v : s.PageSepaClm) {
                if (v >= 0)
                    w.num(v);
            }
            w.end();
        }
    } else if (k == u"CLOSSINF") {
        const bool split =
            std::any_of(s.PageSepaClm.begin(), s.PageSepaClm.end(), [](int v) { return v >= 0; });
        w.key("ClossInf").num(s.FixColumnMode).num(s.FixedColumns).num(s.TitleRows)
            .num(s.RepeatColumns).num(split ? -1 : s.SplitTitleRow).num(s.SumColumnWiden)
            .num(s.GroupColumn).num(s.SubLinkMode).num(s.SubLinkMode == 0 ? 0 : s.SubLinkRows)
            .num(s.ClossInf10).end();
    } else if (k == u"SUMCLMINF") {
        w.key("SumClmInf").num(s.SumLabelMode).raw(s.SumLabel).num(s.SumKeyMode).raw(s.SumKey)
            .num(s.SumClmInf5).num(s.SumClmInf6);
        if (s.SumColor == kNoColor)
            out += u',';
        else
            w.raw(hex(s.SumColor));
        w.end();
    } else if (k == u"ORIKAESI") {
        if (s.Orikaesi != 0)
            w.key("Orikaesi").num(s.Orikaesi).end();
    } else if (k == u"TYTLZOOM") {
        w.key("TytlZoom");
        for (int z : s.TytlZoom)
            w.num(z);
        w.end();
    } else if (k == u"CLOSSSUM2ROW") {
        w.key("ClossSum2Row");
        for (const CrossSumRow &r : s.sumRows) {
            if (r.column < 0)
                continue;
            w.raw(r.text).num(r.column);
            w.raw(r.textColor == kNoColor ? QString() : hex(r.textColor));
            w.raw(r.bandColor == kNoColor ? QString() : hex(r.bandColor));
            w.raw(r.lineWidth == -1 ? QString() : QString::number(r.lineWidth));
            w.raw(r.linePosition == -1 ? QString() : QString::number(r.linePosition));
            w.num(r.mark);
        }
        w.end();
    } else if (k == u"SLIDESETCOLM") {
        w.key("SlideSetColm").num(s.SlideSetColm).end();
    } else {
        return false;
    }
    return true;
}

} // namespace

QString CrossBlockText(const CrossSettings &s)
{
    QString out;
    for (const char *name : kWriteOrder) {
        const QString key = QLatin1String(name);
        if (writeModelled(out, key, s))
            continue;
        const QString upper = key.toUpper();
        for (const auto &[kept, line] : s.keptLines) {
            if (kept == upper)
                out += line + u'\n';
        }
    }
    return out;
}
