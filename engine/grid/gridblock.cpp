// The "@Grid" block: the keyword reader and the block writer.

#include "engine/grid/gridblock.h"

#include "engine/base/formgrammar.h"
#include "engine/device/geometry.h"

#include <algorithm>
#include <cstdint>

using namespace formfile;
using namespace grid;

namespace {

enum class Key {
    PrintAt, Pnt, Font, GyoSenSyu, GyoDot, SpDot, ColmCnt, Len, KeisenDot, Appos, Txt, TytlHi,
    TytlKeisenDot, TytlAppos, TytlLen, VDot, Round, Tag, Color, VerTxColor, VerPsColor,
    TytlClmTxColor, TytlClmPsColor, Width, TSide, DrawType, Rows, RowExpFG, Marg, Kugiri,
    TytlKeisen, TytlVpos, Vpos, TytlFont, MeiFont, DefVertDot, VerDot, Cntrol, TytlAmi, Ami,
    BandAmi, TytlFontKazari, FontKazari, AddSpace, PrintPage, DataKaiPg, TytlColmVpos,
    ColmVpos, TytlDrawColmTyp, DrawColmTyp, MojiTate, DrawMode, Kinsok, FrameDidp, Static,
    PackLine, UnDispFG, SeparatePagePrt, ExistColmLine, FlexGrid, FlexColmLen, FlexColmHi,
    AddCsvNo, InpTableDat, EditPage, ColmOffset, Unknown
};

struct KeyName {
    const char16_t *name;
    Key key;
};

// The reader's keywords in lookup order (upper case).
constexpr KeyName kKeys[] = {
    {u"PRINTAT", Key::PrintAt}, {u"PNT", Key::Pnt}, {u"FONT", Key::Font},
    {u"GYOSENSYU", Key::GyoSenSyu}, {u"GYODOT", Key::GyoDot}, {u"SPDOT", Key::SpDot},
    {u"COLMCNT", Key::ColmCnt}, {u"LEN", Key::Len}, {u"KEISENDOT", Key::KeisenDot},
    {u"APPOS", Key::Appos}, {u"TXT", Key::Txt}, {u"TYTLHI", Key::TytlHi},
    {u"TYTLKEISENDOT", Key::TytlKeisenDot}, {u"TYTLAPPOS", Key::TytlAppos},
    {u"TYTLLEN", Key::TytlLen}, {u"VDOT", Key::VDot}, {u"ROUND", Key::Round},
    {u"TAG", Key::Tag}, {u"COLOR", Key::Color}, {u"VERTXCOLOR", Key::VerTxColor},
    {u"VERPSCOLOR", Key::VerPsColor}, {u"TYTLCLMTXCOLOR", Key::TytlClmTxColor},
    {u"TYTLCLMPSCOLOR", Key::TytlClmPsColor}, {u"WIDTH", Key::Width}, {u"TSIDE", Key::TSide},
    {u"DRAWTYPE", Key::DrawType}, {u"ROWS", Key::Rows}, {u"ROWEXPFG", Key::RowExpFG},
    {u"MARG", Key::Marg}, {u"KUGIRI", Key::Kugiri}, {u"TYTLKEISEN", Key::TytlKeisen},
    {u"TYTLVPOS", Key::TytlVpos}, {u"VPOS", Key::Vpos}, {u"TYTLFONT", Key::TytlFont},
    {u"MEIFONT", Key::MeiFont}, {u"DEFVERTDOT", Key::DefVertDot}, {u"VERDOT", Key::VerDot},
    {u"CNTROL", Key::Cntrol}, {u"TYTLAMI", Key::TytlAmi}, {u"AMI", Key::Ami},
    {u"BANDAMI", Key::BandAmi}, {u"TYTLFONTKAZARI", Key::TytlFontKazari},
    {u"FONTKAZARI", Key::FontKazari}, {u"ADDSPACE", Key::AddSpace},
    {u"PRINTPAGE", Key::PrintPage}, {u"DATAKAIPG", Key::DataKaiPg},
    {u"TYTLCOLMVPOS", Key::TytlColmVpos}, {u"COLMVPOS", Key::ColmVpos},
    {u"TYTLDRAWCOLMTYP", Key::TytlDrawColmTyp}, {u"DRAWCOLMTYP", Key::DrawColmTyp},
    {u"MOJITATE", Key::MojiTate}, {u"DRAWMODE", Key::DrawMode}, {u"KINSOK", Key::Kinsok},
    {u"FRAMEDIDP", Key::FrameDidp}, {u"STATIC", Key::Static}, {u"PACKLINE", Key::PackLine},
    {u"UNDISPFG", Key::UnDispFG}, {u"SEPARATEPAGEPRT", Key::SeparatePagePrt},
    {u"EXISTCOLMLINE", Key::ExistColmLine}, {u"FLEXGRID", Key::FlexGrid},
    {u"FLEXCOLMLEN", Key::FlexColmLen}, {u"FLEXCOLMHI", Key::FlexColmHi},
    {u"ADDCSVNO", Key::AddCsvNo}, {u"INPTABLEDAT", Key::InpTableDat},
    {u"EDITPAGE", Key::EditPage}, {u"COLMOFFSET", Key::ColmOffset},
};

Key findKey(QStringView name)
{
    for (const KeyName &k : kKeys) {
        if (name.compare(QStringView(k.name), Qt::CaseInsensitive) == 0)
            return k.key;
    }
    return Key::Unknown;
}

// Field widths of the record: what a value becomes when stored.
int asByte(int v) { return std::int8_t(v); }
int asShort(int v) { return std::int16_t(v); }
int asUShort(int v) { return std::uint16_t(v); }

bool validColumn(int c) { return c >= 0 && c < kMaxColumns; }

} // namespace

GridBlockReader::GridBlockReader(int offsetX, int offsetY, FontLookup fonts)
    : m_offsetX(offsetX), m_offsetY(offsetY), m_fonts(std::move(fonts))
{
}

void GridBlockReader::ReadLine(QStringView line)
{
    GRIDDEFAULT &g = definition;
    // A line without a keyword carries nothing this reader can place.
    if (!line.startsWith(u"!\"")) {
        unsupported = true;
        return;
    }
    const qsizetype comma = line.indexOf(u',');
    const QStringView keyText =
        comma < 0 ? line.sliced(2).chopped(line.endsWith(u'"') ? 1 : 0)
                  : line.sliced(2, std::max<qsizetype>(comma - 3, 0));
    const Key key = findKey(keyText);
    if (key == Key::Unknown) {
        unsupported = true;
        return;
    }
    const std::vector<RecordValue> values =
        comma < 0 ? std::vector<RecordValue>{} : splitRecord(line.sliced(comma + 1));
    const int count = int(values.size());
    auto num = [&](int i) { return i < count ? parseInt(values[size_t(i)].text) : 0; };
    auto text = [&](int i, LineBreaks breaks = LineBreaks::Plain) {
        return i < count ? valueText(values[size_t(i)], breaks) : QString();
    };
    auto colour = [&](int i) { return i < count ? parseColor(values[size_t(i)].text) : 0u; };
    // Per-column values: value i to column i; the rest beyond the grid's columns is dropped.
    auto perColumn = [&](std::array<int, kMaxColumns> &field, int (*width)(int)) {
        for (int i = 0; i < count; ++i) {
            if (i >= kMaxColumns) {
                unsupported = true;
                break;
            }
            field[size_t(i)] = width(num(i));
        }
    };
    // Pairs (column, value) appended to a list.
    auto pairs = [&](std::vector<COLMKAZARI> &list) {
        for (int i = 0; i + 1 < count; i += 2) {
            const int c = asByte(num(i));
            if (!validColumn(c)) {
                unsupported = true;
                continue;
            }
            list.push_back(COLMKAZARI{c, asByte(num(i + 1))});
        }
        if (count % 2)
            unsupported = true;
    };
    auto colourPairs = [&](int selector) {
        int taken = 0;
        for (int i = 0; i + 1 < count; i += 2) {
            const int c = asByte(num(i));
            if (taken >= kMaxPairsPerLine || !validColumn(c)) {
                unsupported = true;
                continue;
            }
            colours.emplace_back(selector | (c << 8), colour(i + 1));
            ++taken;
        }
    };
    auto fontPairs = [&](std::vector<FONTINFO> &list) {
        for (int i = 0; i + 1 < count; i += 2) {
            const int c = asByte(num(i));
            const int number = num(i + 1);
            if (number < 0 || number >= kMaxFontNumber)
                continue;  // skipped by the format's own rule
            const FontRef font = m_fonts ? m_fonts(number) : FontRef();
            if (!validColumn(c) || !font) {
                unsupported = true;
                continue;
            }
            list.push_back(FONTINFO{c, number, font});
        }
    };

    switch (key) {
    case Key::PrintAt: g.PrintAt = asByte(num(0)); break;
    case Key::Pnt:
        g.pnt.x = num(0) + m_offsetX;
        g.pnt.y = num(1) - m_offsetY;
        break;
    case Key::Font:
        for (int i = 0; i < count; ++i)
            (i == 0 ? g.TitleFontNo : g.DetailFontNo) = num(i);
        break;
    case Key::GyoSenSyu:
        g.GyoSenSyu = asByte(num(0));
        for (int i = 1; i < count; ++i) {
            const QStringView v = values[size_t(i)].text;
            if (v.startsWith(u'C'))
                g.BandColor = parseColor(v.sliced(1));
            else if (v.startsWith(u'S'))
                g.BandSize = parseInt(v.sliced(1));
        }
        break;
    case Key::GyoDot: g.GYODOT = asByte(num(0)); break;
    case Key::SpDot: g.SpDot = asShort(num(0)); break;
    case Key::ColmCnt: {
        const int n = asByte(num(0));
        g.colmCnt = std::clamp(n, 1, kMaxColumns);
        if (g.colmCnt != n)
            unsupported = true;
        break;
    }
    case Key::Len:
        perColumn(g.len, asShort);
        if (count != g.colmCnt)
            unsupported = true;
        break;
    case Key::KeisenDot: g.Keisendot = asByte(num(0)); break;
    case Key::Appos: perColumn(g.appos, asByte); break;
    case Key::Txt:
        for (int i = 0; i < count; ++i) {
            if (i >= kMaxColumns) {
                unsupported = true;
                break;
            }
            g.titles[size_t(i)] = text(i);
        }
        if (count != g.colmCnt)
            unsupported = true;
        break;
    case Key::TytlHi: g.TytlHi = asShort(num(0)); break;
    case Key::TytlKeisenDot:
        g.TytlKeisendot[0] = asByte(num(0));
        if (count > 1)
            g.TytlKeisendot[1] = asUShort(num(1));
        break;
    case Key::TytlAppos: perColumn(g.tytlappos, asByte); break;
    case Key::TytlLen: break;  // accepted and not used
    case Key::VDot:
    case Key::VerDot: perColumn(g.VDOT, asByte); break;
    case Key::Round:
        g.round = asUShort(num(0));
        for (int i = 1; i < count; ++i) {
            for (QChar ch : values[size_t(i)].text) {
                if (ch >= u'A' && ch <= u'H')
                    g.RoundCorners |= 1 << (ch.unicode() - u'A');
            }
        }
        break;
    case Key::Tag: g.Tag = text(0); break;
    case Key::Color:
        for (int i = 0; i < count; ++i) {
            const QStringView v = values[size_t(i)].text;
            if (v.isEmpty())
                continue;
            const COLORREF c = parseColor(v.sliced(1));
            switch (v[0].unicode()) {
            case u'C': g.Color[GRIDDEFAULT::C] = c; break;
            case u'F': g.Color[GRIDDEFAULT::F] = c; break;
            case u'H': g.Color[GRIDDEFAULT::H] = c; break;
            case u'P': g.Color[GRIDDEFAULT::P] = c; break;
            case u'T': g.Color[GRIDDEFAULT::T] = c; break;
            case u'U': g.Color[GRIDDEFAULT::U] = c; break;
            case u'V': g.Color[GRIDDEFAULT::V] = c; break;
            case u'Y': g.Color[GRIDDEFAULT::Y] = c; break;
            default: break;
            }
        }
        break;
    case Key::VerTxColor: colourPairs(0); break;
    case Key::VerPsColor: colourPairs(1); break;
    case Key::TytlClmTxColor: colourPairs(2); break;
    case Key::TytlClmPsColor: colourPairs(3); break;
    case Key::Width: g.WIDTH = asShort(num(0)); break;
    case Key::TSide: g.TSIDE = asByte(num(0)); break;
    case Key::DrawType:
        g.DrawTypeTitle = asByte(num(0));
        if (count > 1)
            g.DrawTypeDetail = asByte(num(1));
        break;
    case Key::Rows: {
        const int rows = num(0);
        g.Rows = std::clamp(rows, 0, kMaxRowsSetting);
        if (g.Rows != rows)
            unsupported = true;
        g.CurRows = asShort(g.Rows);
        if (g.Rows == 0)
            g.RowExpFG = 1;
        break;
    }
    case Key::RowExpFG: g.RowExpFG = asByte(num(0)); break;
    case Key::Marg:
        for (int i = 0; i < count && i < 5; ++i)
            g.Marg[size_t(i)] = i == 4 ? asByte(num(i)) : num(i);
        break;
    case Key::Kugiri:
        for (int i = 0; i + 3 < count; i += 4) {
            const int c = asByte(num(i));
            if (!validColumn(c)) {
                unsupported = true;
                continue;
            }
            g.Kugiri.push_back(KUGIRI{c, asByte(num(i + 1)), asByte(num(i + 2)), colour(i + 3)});
        }
        break;
    case Key::TytlKeisen:
        for (int i = 0; i + 5 < count; i += 6) {
            TYTLKEISENINFO entry;
            entry.first = asByte(num(i));
            entry.count = asByte(num(i + 1));
            entry.height = num(i + 2);
            entry.lineWidth = asByte(num(i + 3));
            entry.colour = colour(i + 4);
            entry.text = text(i + 5);
            if (entry.text.size() > kMaxGroupTitleText) {
                entry.text.truncate(kMaxGroupTitleText);
                unsupported = true;
            }
            if (entry.first < 0 || entry.first >= kMaxColumns || entry.count < 0) {
                unsupported = true;
                continue;
            }
            g.TytlKeisen.push_back(entry);
        }
        break;
    case Key::TytlVpos: g.Tytlvpos = asByte(num(0)); break;
    case Key::Vpos: g.Vpos = asByte(num(0)); break;
    case Key::TytlFont: fontPairs(g.TytlFont); break;
    case Key::MeiFont: fontPairs(g.MeiFont); break;
    case Key::DefVertDot: g.DefVertDot = asByte(num(0)); break;
    case Key::Cntrol:
        for (int i = 0; i + 3 < count; i += 4) {
            CNTROL entry;
            entry.column = asByte(num(i));
            entry.kind = asByte(num(i + 1));
            const QStringView code = values[size_t(i + 2)].text;
            entry.code = asByte(parseInt(code));
            if (code.contains(u'T'))
                entry.flag = 1;
            else if (code.contains(u'Z'))
                entry.param = 1;
            const bool macro = entry.kind == 8 || entry.kind == 9;
            entry.text = text(i + 3, macro ? LineBreaks::Marker : LineBreaks::Plain);
            if (!validColumn(entry.column)) {
                unsupported = true;
                continue;
            }
            g.Cntrol.push_back(entry);
        }
        break;
    case Key::TytlAmi: g.TYTLAMI = asByte(num(0)); break;
    case Key::Ami: g.AMI = asByte(num(0)); break;
    case Key::BandAmi: g.BANDAMI = asByte(num(0)); break;
    case Key::TytlFontKazari: perColumn(g.tytlFontKazari, asByte); break;
    case Key::FontKazari: perColumn(g.FontKazari, asByte); break;
    case Key::AddSpace: {
        const int n = asByte(num(0));
        g.AddSpace = std::clamp(n, 0, kMaxAddSpace);
        if (g.AddSpace != n)
            unsupported = true;
        break;
    }
    case Key::PrintPage: g.PRINTPAGE = asShort(num(0)); break;
    case Key::DataKaiPg: g.DATAKAIPG = asByte(num(0)); break;
    case Key::TytlColmVpos: pairs(g.TytlColmVpos); break;
    case Key::ColmVpos: pairs(g.ColmVpos); break;
    case Key::TytlDrawColmTyp: pairs(g.TytlDrawColmTyp); break;
    case Key::DrawColmTyp: pairs(g.DrawColmTyp); break;
    case Key::MojiTate: pairs(g.MojiTate); break;
    case Key::DrawMode: pairs(g.DrawMode); break;
    case Key::Kinsok: pairs(g.Kinsok); break;
    case Key::FrameDidp: g.FRAMEDIDP = asByte(num(0)); break;
    case Key::Static:
        for (int i = 0; i < count; ++i) {
            if (int(g.Static.size()) >= kMaxRows) {
                unsupported = true;
                break;
            }
            g.Static.push_back(text(i));
        }
        break;
    case Key::PackLine: g.packLine = asByte(num(0)); break;
    case Key::UnDispFG: g.UnDispFG = asByte(num(0)); break;
    case Key::SeparatePagePrt: g.SEPARATEPAGEPRT = asByte(num(0)); break;
    case Key::ExistColmLine: g.existColmLine = asByte(num(0)); break;
    case Key::FlexGrid: g.flexgrid = asByte(num(0)); break;
    case Key::FlexColmLen: perColumn(g.flexcolmlen, asShort); break;
    case Key::FlexColmHi:
        for (int i = 0; i < count; ++i) {
            if (int(g.flexcolmhi.size()) >= kMaxRows) {
                unsupported = true;
                break;
            }
            g.flexcolmhi.push_back(num(i));
        }
        break;
    case Key::AddCsvNo: {
        g.AddCsvNo = asShort(num(0));
        g.AddCsvSkipFirst = asByte(num(1));
        g.AddCsvTitleRow = asByte(num(2));
        g.AddCsvStartColumn = asShort(num(3));
        g.AddCsvSwapXY = num(4);
        const QString name = text(5);
        // A sub-data name only ever names a file beside the form's test data.
        if (IsPlainFileName(name))
            g.AddCsvFile = name;
        else
            unsupported = true;
        break;
    }
    case Key::InpTableDat:
        g.InpTableDat = {asByte(num(0)), asShort(num(1)), asByte(num(2))};
        break;
    case Key::EditPage: g.EDITPAGE = asByte(num(0)); break;
    case Key::ColmOffset:
        for (int i = 0; i + 2 < count; i += 3) {
            const int c = asByte(num(i));
            if (c < 0 || c >= kOffsetSlots) {
                unsupported = true;
                continue;
            }
            g.colmOffset.push_back(COLMOFFSET{c, 1, asShort(num(i + 1)), asShort(num(i + 2))});
        }
        break;
    case Key::Unknown: break;
    }
}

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

// ------------------------------------------------------------------ writing

namespace {

class KeyLine {
public:
    KeyLine(QString &out, const char16_t *key) : m_out(out)
    {
        m_out += u"!\"";
        m_out.append(QStringView(key));
        m_out += u'"';
    }
    ~KeyLine() { m_out += u'\n'; }
    KeyLine(const KeyLine &) = delete;
    KeyLine &operator=(const KeyLine &) = delete;

    KeyLine &n(long long value)
    {
        m_out += u',';
        appendInt(m_out, value);
        return *this;
    }
    KeyLine &hex(COLORREF value)
    {
        m_out += u',';
        appendColor(m_out, value);
        return *this;
    }
    KeyLine &quoted(QStringView text, LineBreaks breaks = LineBreaks::Plain)
    {
        m_out += u',';
        m_out += quotedText(text, breaks);
        return *this;
    }
    KeyLine &raw(QStringView text)
    {
        m_out += u',';
        m_out.append(text);
        return *this;
    }

private:
    QString &m_out;
};

void writePairs(QString &out, const char16_t *key, const std::vector<COLMKAZARI> &list,
                bool positiveOnly)
{
    bool any = false;
    for (const COLMKAZARI &e : list)
        any = any || !positiveOnly || e.value > 0;
    if (!any)
        return;
    KeyLine line(out, key);
    for (const COLMKAZARI &e : list) {
        if (!positiveOnly || e.value > 0)
            line.n(e.column).n(e.value);
    }
}

void writeColours(QString &out, const char16_t *key, const std::vector<VERCOLORINFO> &list)
{
    if (list.empty())
        return;
    KeyLine line(out, key);
    for (const VERCOLORINFO &e : list)
        line.n(e.column).hex(e.colour);
}

void writePerColumn(QString &out, const char16_t *key, const std::array<int, kMaxColumns> &v,
                    int columns)
{
    KeyLine line(out, key);
    for (int i = 0; i < columns; ++i)
        line.n(v[size_t(i)]);
}

} // namespace

void WriteGridBlock(QString &out, const CGridObj &grid,
                    const std::function<int(const CFont *)> &fontNumber)
{
    const GRIDDEFAULT &g = grid.d;
    const int columns = grid.ColumnCount();
    out += QStringLiteral("\n@Grid\n");
    KeyLine(out, u"Tag").quoted(g.Tag);
    KeyLine(out, u"WIDTH").n(g.WIDTH);
    KeyLine(out, u"colmCnt").n(g.colmCnt);
    if (g.round != 0 || g.RoundCorners != 0) {
        KeyLine line(out, u"round");
        line.n(g.round);
        if (g.RoundCorners != 0) {
            QString letters;
            for (int bit = 0; bit < 8; ++bit) {
                if (g.RoundCorners & (1 << bit))
                    letters += QChar(u'A' + bit);
            }
            line.raw(letters);
        }
    }
    if (g.DrawTypeTitle != 0 || g.DrawTypeDetail != 0)
        KeyLine(out, u"DRAWTYPE").n(g.DrawTypeTitle).n(g.DrawTypeDetail);
    writePairs(out, u"TYTLDRAWCOLMTYP", g.TytlDrawColmTyp, false);
    writePairs(out, u"DRAWCOLMTYP", g.DrawColmTyp, false);
    {
        KeyLine line(out, u"txt");
        for (int i = 0; i < columns; ++i)
            line.quoted(g.titles[size_t(i)]);
    }
    // Fixed texts are kept for a variable-length grid too; only a row count
    // that is set cuts them.
    const int statics = g.Rows > 0 ? std::min(int(g.Static.size()), g.Rows)
                                   : int(g.Static.size());
    if (statics > 0) {
        KeyLine line(out, u"Static");
        for (int i = 0; i < statics; ++i)
            line.quoted(g.Static[size_t(i)]);
    }
    writePerColumn(out, u"len", g.len, columns);
    if (g.flexgrid == 1) {
        KeyLine(out, u"flexgrid").n(1);
        writePerColumn(out, u"flexcolmlen", g.flexcolmlen, columns);
        KeyLine line(out, u"flexcolmhi");
        for (int h : g.flexcolmhi)
            line.n(h);
    }
    if (g.DefVertDot != 1)
        KeyLine(out, u"DefVertDot").n(g.DefVertDot);
    if (g.FRAMEDIDP != 0)
        KeyLine(out, u"FRAMEDIDP").n(g.FRAMEDIDP);
    {
        bool any = false;
        for (int i = 0; i + 1 < columns; ++i) {
            const int v = g.VDOT[size_t(i)];
            any = any || (v != -1 && v != g.DefVertDot);
        }
        if (any) {
            KeyLine line(out, u"VDOT");
            for (int i = 0; i + 1 < columns; ++i) {
                const int v = g.VDOT[size_t(i)];
                line.n(v == g.DefVertDot ? -1 : v);
            }
        }
    }
    KeyLine(out, u"font").n(g.TitleFontNo).n(g.DetailFontNo);
    auto writeFonts = [&](const char16_t *key, const std::vector<FONTINFO> &list, int own) {
        std::vector<std::pair<int, int>> written;
        for (const FONTINFO &e : list) {
            const int number = e.font ? fontNumber(e.font) : -1;
            if (number != own && number != -1)
                written.emplace_back(e.column, number);
        }
        if (written.empty())
            return;
        KeyLine line(out, key);
        for (const auto &[column, number] : written)
            line.n(column).n(number);
    };
    writeFonts(u"TytlFont", g.TytlFont, g.TitleFontNo);
    writeFonts(u"MeiFont", g.MeiFont, g.DetailFontNo);
    writePairs(out, u"MojiTate", g.MojiTate, false);
    writePairs(out, u"DrawMode", g.DrawMode, true);
    writePairs(out, u"Kinsok", g.Kinsok, true);
    {
        bool any = false;
        for (const COLMOFFSET &e : g.colmOffset)
            any = any || e.set != 0;
        if (any) {
            KeyLine line(out, u"colmOffset");
            for (const COLMOFFSET &e : g.colmOffset) {
                if (e.set != 0)
                    line.n(e.column).n(e.x).n(e.y);
            }
        }
    }
    auto differsFrom = [&](const std::array<int, kMaxColumns> &bits, const CFont *font) {
        const int own = GetFontStyleFlags(font);
        for (int i = 0; i < columns; ++i) {
            if (bits[size_t(i)] != own)
                return true;
        }
        return false;
    };
    if (differsFrom(g.tytlFontKazari, g.TitleFont))
        writePerColumn(out, u"tytlFontKazari", g.tytlFontKazari, columns);
    if (differsFrom(g.FontKazari, g.DetailFont))
        writePerColumn(out, u"FontKazari", g.FontKazari, columns);
    writePerColumn(out, u"tytlappos", g.tytlappos, columns);
    if (g.Tytlvpos > 0)
        KeyLine(out, u"Tytlvpos").n(g.Tytlvpos);
    writePairs(out, u"TYTLCOLMVPOS", g.TytlColmVpos, false);
    if (g.Vpos > 0)
        KeyLine(out, u"Vpos").n(g.Vpos);
    writePerColumn(out, u"appos", g.appos, columns);
    if (g.Vpos > 0)
        KeyLine(out, u"vpos").n(g.Vpos);
    writePairs(out, u"COLMVPOS", g.ColmVpos, false);
    KeyLine(out, u"SpDot").n(g.SpDot);
    KeyLine(out, u"Keisendot").n(g.Keisendot);
    {
        KeyLine line(out, u"GyoSenSyu");
        line.n(g.GyoSenSyu);
        if (g.GyoSenSyu == 10) {
            if (g.BandColor != kNoColor)
                line.raw(QStringLiteral("C") + colorText(g.BandColor));
            if (g.BandSize > 0)
                line.raw(QStringLiteral("S") + intText(g.BandSize));
        }
    }
    if (g.AddSpace > 0)
        KeyLine(out, u"AddSpace").n(g.AddSpace);
    KeyLine(out, u"GYODOT").n(g.GYODOT);
    KeyLine(out, u"pnt").n(g.pnt.x).n(g.pnt.y);
    KeyLine(out, u"Rows").n(g.Rows);
    if (g.RowExpFG != 0)
        KeyLine(out, u"RowExpFG").n(g.RowExpFG);
    if (g.UnDispFG != 0)
        KeyLine(out, u"UnDispFG").n(g.UnDispFG);
    KeyLine(out, u"TytlHi").n(g.TytlHi);
    if (!g.TytlKeisen.empty()) {
        KeyLine line(out, u"tytlkeisen");
        for (const TYTLKEISENINFO &e : g.TytlKeisen)
            line.n(e.first).n(e.count).n(e.height).n(e.lineWidth).hex(e.colour).quoted(e.text);
    }
    {
        KeyLine line(out, u"TytlKeisendot");
        line.n(g.TytlKeisendot[0]);
        if (g.TytlKeisendot[1] != 0xFFFF)
            line.n(std::int16_t(g.TytlKeisendot[1]));
    }
    if (g.PrintAt != 0)
        KeyLine(out, u"PrintAt").n(g.PrintAt);
    if (g.TSIDE != 0)
        KeyLine(out, u"TSIDE").n(g.TSIDE);
    if (g.PRINTPAGE != 0)
        KeyLine(out, u"PRINTPAGE").n(g.PRINTPAGE);
    if (g.EDITPAGE != 0)
        KeyLine(out, u"EDITPAGE").n(g.EDITPAGE);
    if (g.DATAKAIPG != 0)
        KeyLine(out, u"DATAKAIPG").n(g.DATAKAIPG);
    {
        using G = GRIDDEFAULT;
        const COLORREF c = g.Color[G::C];
        const bool writeC = c != 0 && c != kNoColor;
        static constexpr std::pair<char16_t, int> kOthers[] = {
            {u'P', G::P}, {u'F', G::F}, {u'V', G::V}, {u'H', G::H},
            {u'T', G::T}, {u'Y', G::Y}, {u'U', G::U}};
        bool any = writeC;
        for (const auto &[letter, index] : kOthers)
            any = any || g.Color[size_t(index)] != kNoColor;
        if (any) {
            KeyLine line(out, u"Color");
            if (writeC)
                line.raw(QStringLiteral("C") + colorText(c));
            for (const auto &[letter, index] : kOthers) {
                if (g.Color[size_t(index)] != kNoColor)
                    line.raw(QString(QChar(letter)) + colorText(g.Color[size_t(index)]));
            }
        }
    }
    if (g.Color[GRIDDEFAULT::Y] != kNoColor && g.TYTLAMI != 0)
        KeyLine(out, u"TYTLAMI").n(g.TYTLAMI);
    if (g.Color[GRIDDEFAULT::P] != kNoColor && g.AMI != 0)
        KeyLine(out, u"AMI").n(g.AMI);
    if (g.BandColor != kNoColor && g.BANDAMI != 0)
        KeyLine(out, u"BANDAMI").n(g.BANDAMI);
    writeColours(out, u"VerTxColor", g.VerTxColor);
    writeColours(out, u"VerPsColor", g.VerPsColor);
    writeColours(out, u"TytlClmTxColor", g.TytlClmTxColor);
    writeColours(out, u"TytlClmPsColor", g.TytlClmPsColor);
    for (const CNTROL &e : g.Cntrol) {
        QString code = intText(e.code);
        if (e.kind == 2 && e.flag == 1)
            code += u'T';
        else if (e.kind != 0 && e.param == 1)
            code += u'Z';
        KeyLine(out, u"CNTROL")
            .n(e.column)
            .n(e.kind)
            .raw(code)
            .quoted(e.text, e.kind == 8 || e.kind == 9 ? LineBreaks::Marker : LineBreaks::Plain);
    }
    if (!g.Kugiri.empty()) {
        KeyLine line(out, u"KUGIRI");
        for (const KUGIRI &e : g.Kugiri)
            line.n(e.column).n(e.first).n(e.offset).hex(e.colour);
    }
    if (g.Marg[2] >= 0) {
        KeyLine line(out, u"Marg");
        for (int v : g.Marg)
            line.n(v);
    }
    if (g.packLine == 1)
        KeyLine(out, u"packLine").n(1);
    if (g.existColmLine == 1)
        KeyLine(out, u"existColmLine").n(1);
    if (g.SEPARATEPAGEPRT != 0)
        KeyLine(out, u"SEPARATEPAGEPRT").n(g.SEPARATEPAGEPRT);
    if (g.AddCsvNo != 0) {
        KeyLine(out, u"ADDCSVNO")
            .n(g.AddCsvNo)
            .n(g.AddCsvSkipFirst)
            .n(g.AddCsvTitleRow)
            .n(g.AddCsvStartColumn)
            .n(g.AddCsvSwapXY)
            .raw(g.AddCsvFile);
    }
    if (g.InpTableDat[0] != 0)
        KeyLine(out, u"INPTABLEDAT").n(g.InpTableDat[0]).n(g.InpTableDat[1]).n(g.InpTableDat[2]);
    out += u'\n';
}
