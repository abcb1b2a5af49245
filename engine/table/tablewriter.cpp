// The "@Table" block as the form file stores it: the keys in the writer's
// order, each under its condition, so that the reader gets the same settings
// back.

#include "engine/table/tblprtobj.h"
#include "engine/table/tabledefine.h"

#include "engine/base/formgrammar.h"
#include "engine/model/formdocument.h"
#include "platform/dc/gdiobjects.h"

using formfile::appendColor;
using formfile::appendInt;
using formfile::LineBreaks;
using formfile::quotedText;
using namespace tablelimits;

namespace {

// Appends one line of the form file to a string it only refers to, so the string must outlive the
// writer. Every value puts its comma in front, hence key() first, then the values, then end().
// Used without key() it produces a bare list such as ",2,5", which can be set behind a key later.
class BlockWriter {
public:
    explicit BlockWriter(QString &out) : m_out(out) {}

    BlockWriter &key(const char *name)
    {
        m_out += u"!\"";
        m_out += QLatin1String(name);
        m_out += u'"';
        return *this;
    }
    BlockWriter &num(long long v)
    {
        m_out += u',';
        appendInt(m_out, v);
        return *this;
    }
    BlockWriter &color(COLORREF c)
    {
        m_out += u',';
        appendColor(m_out, c);
        return *this;
    }
    BlockWriter &text(const QString &t, LineBreaks breaks = LineBreaks::Plain)
    {
        m_out += u',';
        m_out += quotedText(t, breaks);
        return *this;
    }
    // Adds the value exactly as given, for tagged values such as "/5" or "F3"; a caller that needs
    // quotes brings them along.
    BlockWriter &raw(const QString &t)
    {
        m_out += u',';
        m_out += t;
        return *this;
    }
    void end() { m_out += u'\n'; }

private:
    QString &m_out;
};

// The decoration bits a font stands for (1 bold, 2 italic, 4 underline, 8 strike-out).
int styleOf(const CFont *font)
{
    // Without a document or a matching font there is no style to compare with, and the result is
    // that of a plain font.
    if (!font)
        return 0;
    const LOGFONT &f = font->description();
    // Weights from 700 up count as bold; a bold underlined font gives 1 + 4 = 5.
    return (f.lfWeight >= 700 ? 1 : 0) | (f.lfItalic ? 2 : 0) | (f.lfUnderline ? 4 : 0)
           | (f.lfStrikeOut ? 8 : 0);
}

// Indexed directly by the calculation code, so 1 is A and 7 is G. The leading character only fills
// index 0, which is never written.
const char kCalcLetters[] = "?ABCDEFG";

} // namespace

// Writes one subtotal level as a single line: first the values that are always there, told apart
// by position, then optional ones that each carry a letter because any of them may be missing.
void WriteSyoukeiLine(QString &out, const SYOUKEI &rec)
{
    BlockWriter w(out);
    w.key("SYOUKEI").num(rec.nLevel).text(rec.caption);
    // Lists the columns with a calculation, counted from 0. Under kind 9 the code follows as a
    // letter, so column 3 with code 2 becomes "3B"; under the other kinds only the number is
    // written.
    QString list;
    for (int c = 0; c < kColumns; ++c) {
        const int b = rec.calc[size_t(c)];
        if (b == 0)
            continue;
        if (!list.isEmpty())
            list += u',';
        list += QString::number(c);
        if (rec.nCalcKind == 9 && b >= 1 && b <= 7)
            list += QLatin1Char(kCalcLetters[b]);
    }
    // A level without any calculated column still fills its place in the line, with -1 in the
    // quotes.
    if (list.isEmpty())
        list = QStringLiteral("-1");
    w.raw(QStringLiteral("\"") + list + QStringLiteral("\""));
    QString breaks;
    // Break columns go out from the highest index down, two digits each and without separators;
    // unset ones are skipped. Stored values 3, 12, 0 become "1203".
    for (int k = kBreakColumns - 1; k >= 0; --k) {
        const int b = rec.breakColumns[size_t(k)];
        if (b != 0)
            breaks += QStringLiteral("%1").arg(b, 2, 10, QChar(u'0'));
    }
    w.raw(breaks).num(rec.nCaptionColumn).num(rec.nCaptionWidth).num(rec.nCaptionAlign);
    // From here on a value is written only when it differs from its unset state. That state is not
    // the same everywhere: kNoColor for colours, -1 for fonts, 0 for decorations.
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
    // Two numbers share one value: 2 segments with segment column 3 give 2 + 300, written as
    // "S302".
    if (rec.nSegmentCount > 1 || rec.nSegmentColumn >= 2)
        w.raw(QStringLiteral("S%1").arg(rec.nSegmentCount + 100 * rec.nSegmentColumn));
    // A width of 0 is a real setting and is written; only negative widths count as unset.
    if (rec.nLineWidth >= 0)
        w.raw(QStringLiteral("D%1").arg(rec.nLineWidth));
    if (rec.bPageBreak > 0)
        w.raw(QStringLiteral("B%1").arg(rec.bPageBreak));
    if (rec.nCalcKind > 0)
        w.raw(QStringLiteral("Y%1").arg(rec.nCalcKind));
    // The ratio list ends at its first entry without a total column, so entries behind a gap are
    // not written. Total column 3, ratio column 4, base 1 and rule 0 give "030410****", and all
    // entries follow a single R.
    if (rec.ratios[0].nTotalColumn >= 1) {
        QString r = QStringLiteral("R");
        for (const RATIOENTRY &e : rec.ratios) {
            if (e.nTotalColumn < 1)
                break;
            r += QStringLiteral("%1%2%3%4****")
                     .arg(e.nTotalColumn, 2, 10, QChar(u'0'))
                     .arg(e.nRatioColumn, 2, 10, QChar(u'0'))
                     .arg(e.nBase)
                     .arg(e.nRule);
        }
        w.raw(r);
    }
    w.end();
}

// Appends the block to `out` and changes nothing in the table. With `sameKind` the "@Table"
// heading is left out and only the key lines follow.
void CTblPrtObj::WriteTableBlock(QString &out, bool sameKind) const
{
    if (!sameKind)
        out += QStringLiteral("\n@Table\n");
    BlockWriter w(out);
    const FormDocument *doc = m_pDoc;
    // Fonts are stored as numbers into the document's font list. A table without a document finds
    // none, and the lines that depend on such a number are left out.
    auto fontIndex = [doc](const FontRef &f) { return doc ? doc->FindFontIndex(f.get()) : -1; };
    auto fontOfNumber = [doc](int n) -> const CFont * { return doc ? doc->FontAt(n) : nullptr; };
    // The clamped counts are used both as the written column count and as the loop bounds, so the
    // lists always match the count and no index passes the fixed arrays.
    const int cols = std::clamp(s.colmCnt, 0, kColumns);
    const int tcols = std::clamp(s.TytlcolmCnt, 0, kColumns);
    const int bcols = std::clamp(s.BottomColmCnt, 0, kColumns);

    w.key("colmCnt").num(cols).end();
    w.key("TytlcolmCnt").num(tcols).end();
    // The letters stand behind the number, so the number is written even when it is 0 and only
    // letters are set. Each bit is a letter from A on: bits 0 and 2 give "AC".
    if (s.round != 0 || s.roundLetters != 0) {
        w.key("round").num(s.round);
        if (s.roundLetters) {
            QString letters;
            for (int b = 0; b < 8; ++b)
                if (s.roundLetters & (1 << b))
                    letters += QChar(u'A' + b);
            w.raw(letters);
        }
        w.end();
    }
    if (s.drawTypeTitle != 0 || s.drawTypeDetail != 0)
        w.key("DRAWTYPE").num(s.drawTypeTitle).num(s.drawTypeDetail).end();
    // Writes a list of column settings flat, as column, value, column, value. An empty list leaves
    // no line at all.
    auto pairs = [&](const char *name, const std::vector<COLMKAZARI> &list) {
        if (list.empty())
            return;
        w.key(name);
        for (const COLMKAZARI &k : list)
            w.num(k.nColumn).num(k.nValue);
        w.end();
    };
    pairs("TYTLDRAWCOLMTYP", s.TYTLDRAWCOLMTYP);
    pairs("DRAWCOLMTYP", s.DRAWCOLMTYP);
    w.key("WIDTH").num(s.WIDTH).end();
    w.key("txt");
    // The list of texts may be shorter than the column count; missing ones go out as empty texts,
    // so each position still names its column.
    for (int c = 0; c < tcols; ++c)
        w.text(c < int(s.titleTexts.size()) ? s.titleTexts[size_t(c)] : QString());
    w.end();
    // Both split marks go back, so that the reader sets them as they were.
    auto widths = [&](const char *name, int count, const TBLSETTING::Cols<int> &len,
                      const std::array<int, 2> &pos, const std::array<int, 2> &indent,
                      int marks) {
        // A mark at position 0 stands before all widths, one at position n behind the width of the
        // n-th column. Widths 10, 20, 30 with a mark at 2 and indent 5 give 10,20,/5,30.
        w.key(name);
        for (int m = 0; m < marks; ++m)
            if (pos[size_t(m)] == 0)
                w.raw(QStringLiteral("/%1").arg(indent[size_t(m)]));
        for (int c = 0; c < count; ++c) {
            w.num(len[size_t(c)]);
            for (int m = 0; m < marks; ++m)
                if (pos[size_t(m)] == c + 1)
                    w.raw(QStringLiteral("/%1").arg(indent[size_t(m)]));
        }
        w.end();
    };
    // The split count is capped at 2 because the position and indent arrays hold two entries.
    widths("len", cols, s.len, s.splitPos, s.splitIndent, std::min(s.splitCount, 2));
    widths("tytllen", tcols, s.tytllen, s.tytlSplitPos, s.tytlSplitIndent,
           std::min(s.tytlSplitCount, 2));
    if (s.DefVerDot != 1)
        w.key("DefVerDot").num(s.DefVerDot).end();
    // A width equal to the table's default goes out as -1, so it follows the default if that
    // changes later: default 1 with 1, 3, 1 gives -1,3,-1. The line is written only if some column
    // differs.
    auto vdots = [&](const char *name, int count, const TBLSETTING::Cols<int> &v, bool titles) {
        bool any = false;
        for (int c = 0; c < count; ++c) {
            const int x = v[size_t(c)];
            // In the detail columns a stored -1 already stands for the default and is no
            // difference; for the titles it counts as one.
            if (titles ? x != s.DefVerDot : (x != -1 && x != s.DefVerDot))
                any = true;
        }
        if (!any)
            return;
        w.key(name);
        for (int c = 0; c < count; ++c) {
            const int x = v[size_t(c)];
            w.num(x == s.DefVerDot ? -1 : x);
        }
        w.end();
    };
    // These lines stand between columns, so there is one value fewer than columns, and a table
    // with a single column has none.
    if (cols > 1)
        vdots("VDOT", cols - 1, s.VDOT, false);
    if (tcols > 1)
        vdots("TytlVDot", tcols - 1, s.TytlVDot, true);
    if (!s.tytlkeisen.empty()) {
        w.key("tytlkeisen");
        for (const TYTLKEISENINFO &t : s.tytlkeisen)
            w.num(t.nColumn).num(t.nCount).num(t.nHeight).num(t.nWidth).color(t.color).text(t.text);
        w.end();
    }
    if (s.Tytlvpos > 0)
        w.key("Tytlvpos").num(s.Tytlvpos).end();
    pairs("TYTLCOLMVPOS", s.TYTLCOLMVPOS);
    if (s.Vpos > 0)
        w.key("Vpos").num(s.Vpos).end();
    pairs("COLMVPOS", s.COLMVPOS);
    if (s.BottomVpos > 0)
        w.key("BottomVpos").num(s.BottomVpos).end();
    pairs("BOTTOMCOLMVPOS", s.BOTTOMCOLMVPOS);
    w.key("font").num(s.titleFontNumber).num(s.detailFontNumber).num(s.bottomFontNumber).end();
    // Leaves out columns whose font is not in the document or is the area's own font.
    auto fonts = [&](const char *name, const std::vector<FONTINFO> &list, int areaFont,
                     bool allowed) {
        if (!allowed)
            return;
        QString line;
        // The pairs are gathered in a string of their own, since only afterwards is it known
        // whether any remain. The text starts with a comma and so fits directly behind the key.
        BlockWriter lw(line);
        bool any = false;
        for (const FONTINFO &f : list) {
            const int n = fontIndex(f.font);
            if (n < 0 || n == areaFont)
                continue;
            lw.num(f.nColumn).num(n);
            any = true;
        }
        if (any) {
            w.key(name);
            out += line;
            w.end();
        }
    };
    fonts("TytlFont", s.TytlFont, s.titleFontNumber, true);
    fonts("MeiFont", s.MeiFont, s.detailFontNumber, true);
    pairs("MojiTate", s.MojiTate);
    // Like `pairs`, but values of 0 or less are dropped one by one, and the key is written only if
    // something is left.
    auto positivePairs = [&](const char *name, const std::vector<COLMKAZARI> &list) {
        QString line;
        BlockWriter lw(line);
        for (const COLMKAZARI &k : list)
            if (k.nValue > 0)
                lw.num(k.nColumn).num(k.nValue);
        if (!line.isEmpty()) {
            w.key(name);
            out += line;
            w.end();
        }
    };
    positivePairs("DrawMode", s.DrawMode);
    positivePairs("Kinsok", s.Kinsok);
    {
        QString line;
        BlockWriter lw(line);
        for (const COLMOFFSET &o : s.colmOffset)
            if (o.bInUse)
                lw.num(o.nColumn).num(o.x).num(o.y);
        if (!line.isEmpty()) {
            w.key("colmOffset");
            out += line;
            w.end();
        }
    }
    fonts("BottomFont", s.BottomFont, s.bottomFontNumber, bcols > 0);
    // The area's font already implies a decoration for each column, so the line is needed only
    // where one departs from it. Then all columns are written, because the values are told apart
    // by position: a bold font with 1, 1, 4 gives all three.
    auto decorations = [&](const char *name, int count, const TBLSETTING::Cols<int> &v,
                           int fontNumber) {
        const int style = styleOf(fontOfNumber(fontNumber));
        bool differs = false;
        for (int c = 0; c < count; ++c)
            if (v[size_t(c)] != style)
                differs = true;
        if (!differs)
            return;
        w.key(name);
        for (int c = 0; c < count; ++c)
            w.num(v[size_t(c)]);
        w.end();
    };
    decorations("tytlFontKazari", tcols, s.tytlFontKazari, s.titleFontNumber);
    decorations("FontKazari", cols, s.FontKazari, s.detailFontNumber);
    if (bcols > 0)
        decorations("BottomFontKazari", bcols, s.BottomFontKazari, s.bottomFontNumber);
    w.key("tytlappos");
    for (int c = 0; c < tcols; ++c)
        w.num(s.tytlappos[size_t(c)]);
    w.end();
    w.key("appos");
    for (int c = 0; c < cols; ++c)
        w.num(s.appos[size_t(c)]);
    w.end();
    if (s.Vpos > 0)
        w.key("vpos").num(s.Vpos).end();
    w.key("SpDot").num(s.SpDot).end();
    w.key("Keisendot").num(s.Keisendot).end();
    w.key("GyoSenSyu").num(std::max(0, s.GyoSenSyu));
    // Band colour and start row belong to line kind 10 alone. Under any other kind they are not
    // stored, even if they are set.
    if (s.GyoSenSyu == 10) {
        if (s.bandColor != kNoColor)
            w.raw(QStringLiteral("C") + formfile::colorText(s.bandColor));
        if (s.bandStart > 0)
            w.raw(QStringLiteral("S%1").arg(s.bandStart));
    }
    w.end();
    if (s.NGyoCnt[0] > 0)
        w.key("NGyoCnt").num(s.NGyoCnt[0]).num(s.NGyoCnt[1]).num(s.NGyoCnt[2]).end();
    if (s.KurikosiKind > 0)
        w.key("Kurikosi").num(s.KurikosiKind).num(s.KurikosiColumn).text(s.Kurikosi).end();
    if (s.AddSpace > 0)
        w.key("AddSpace").num(s.AddSpace).end();
    w.key("GYODOT").num(s.GYODOT).end();
    w.key("pnt").num(s.pnt.x).num(s.pnt.y).end();
    w.key("endline").num(s.endline).end();
    w.key("nextpnt").num(s.nextpnt.x).num(s.nextpnt.y).end();
    w.key("nextendline").num(s.nextendline).end();
    w.key("TytlHi").num(s.TytlHi).end();
    w.key("TytlKeisendot").num(s.TytlKeisendot).end();
    w.key("TytlKeisensyu").num(s.TytlKeisensyu).end();
    {
        QString line;
        // For letters passed with `zeroUnset` a colour value of 0 counts as not set, like
        // kNoColor, so black is not stored for F, V, H and U. The other letters write 0 as a
        // colour.
        auto add = [&](char letter, COLORREF c, bool zeroUnset) {
            if (c == kNoColor || (zeroUnset && c == 0))
                return;
            line += u',';
            line += QLatin1Char(letter);
            appendColor(line, c);
        };
        add('C', s.colorC, false);
        add('P', s.colorP, false);
        add('F', s.colorF, true);
        add('V', s.colorV, true);
        add('H', s.colorH, true);
        add('T', s.colorT, false);
        add('Y', s.colorY, false);
        add('U', s.colorU, true);
        add('B', s.colorB, false);
        add('M', s.colorM, false);
        add('W', s.colorW, false);
        if (!line.isEmpty()) {
            w.key("Color");
            out += line;
            w.end();
        }
    }
    // The shading value qualifies a fill colour, so it is stored only while that colour is set;
    // the three keys below follow the same rule.
    if (s.colorY != kNoColor && s.TYTLAMI != 0)
        w.key("TYTLAMI").num(s.TYTLAMI).end();
    if (s.colorP != kNoColor && s.AMI != 0)
        w.key("AMI").num(s.AMI).end();
    if (s.colorM != kNoColor && s.BOTTOMAMI != 0)
        w.key("BOTTOMAMI").num(s.BOTTOMAMI).end();
    if (s.bandColor != kNoColor && s.BANDAMI != 0)
        w.key("BANDAMI").num(s.BANDAMI).end();
    auto colors = [&](const char *name, const std::vector<VERCOLORINFO> &list, bool skipUnset) {
        if (list.empty())
            return;
        w.key(name);
        // With `skipUnset` the entries without a colour drop out singly; the other lists write
        // them too.
        for (const VERCOLORINFO &v : list)
            if (!skipUnset || v.color != kNoColor)
                w.num(v.nColumn).color(v.color);
        w.end();
    };
    colors("VerTxColor", s.VerTxColor, false);
    colors("VerPsColor", s.VerPsColor, true);
    colors("TytlClmTxColor", s.TytlClmTxColor, false);
    colors("TytlClmPsColor", s.TytlClmPsColor, false);
    for (const CNTROL &c : s.Cntrol) {
        w.key("CNTROL").num(c.nColumn).num(c.nKind);
        // The flag is joined to the number as a suffix, such as "12T", which is why it goes out
        // raw. If both flags are set, T wins.
        QString number = QString::number(c.nNumber);
        if (c.bT == 1)
            number += u'T';
        else if (c.bZ == 1)
            number += u'Z';
        w.raw(number).text(c.text, LineBreaks::Marker).end();
    }
    if (!s.Kugiri.empty()) {
        w.key("KUGIRI");
        for (const KUGIRI &k : s.Kugiri)
            w.num(k.nColumn).num(k.nDigits).num(k.nOffset).color(k.color);
        w.end();
    }
    for (const SYOUKEI &rec : s.Syoukei)
        WriteSyoukeiLine(out, rec);
    // This line depends on the subtotal levels: with no SYOUKEI line before it, the settings are
    // not stored.
    if (!s.Syoukei.empty() && s.kubunCount >= 1) {
        w.key("KUBUNSYUKEI").num(s.kubunCount).num(s.kubunLevel).num(s.kubunColumn)
            .num(s.kubunPlacement);
        // Builds the flagged columns as one quoted value: columns 2 and 5 give ,"2,5". The first
        // column opens the quotes and the check after the loop closes them, so without any column
        // only the comma remains.
        QString list = QStringLiteral(",");
        bool first = true;
        for (int c = 0; c < kColumns; ++c) {
            if (!s.kubunFlags[size_t(c)])
                continue;
            list += first ? QStringLiteral("\"%1").arg(c) : QStringLiteral(",%1").arg(c);
            first = false;
        }
        if (!first)
            list += QLatin1Char('"');
        out += list;
        w.end();
    }
    if (!s.Syoukei.empty() && s.HSHIDE)
        w.key("HSHIDE").num(1).end();
    if (s.HIDECOLM)
        w.key("HIDECOLM").num(1).end();
    if (s.KEISKIPSAME[0] != 0 || s.KEISKIPSAME[1] != 0)
        w.key("KEISKIPSAME").num(s.KEISKIPSAME[0]).num(s.KEISKIPSAME[1]).end();
    // Everything about the summary area hangs on its column count. With no summary columns, none
    // of its settings in this branch reach the file.
    if (bcols > 0) {
        w.key("BottomType").num(s.BottomType).end();
        w.key("BottomColmCnt").num(bcols).end();
        w.key("BottomKeisendot").num(s.BottomKeisendot).end();
        if (s.BottomKeisensyu != -1)
            w.key("BottomKeisensyu").num(s.BottomKeisensyu).end();
        w.key("BottomHi").num(s.BottomHi).end();
        // One text that is not empty is enough to write the whole list, with empty texts holding
        // the places of the others.
        bool anyText = false;
        for (int c = 0; c < bcols && c < int(s.bottomTexts.size()); ++c)
            anyText = anyText || !s.bottomTexts[size_t(c)].isEmpty();
        if (anyText) {
            w.key("BottomTxt");
            for (int c = 0; c < bcols; ++c)
                w.text(c < int(s.bottomTexts.size()) ? s.bottomTexts[size_t(c)] : QString());
            w.end();
        }
        w.key("BottomLen");
        for (int c = 0; c < bcols; ++c)
            w.raw(QStringLiteral("\"%1\"").arg(s.BottomLen[size_t(c)]));
        w.end();
        w.key("BottomPos");
        for (int c = 0; c < bcols; ++c)
            w.raw(QStringLiteral("\"%1\"").arg(s.BottomPos[size_t(c)]));
        w.end();
        w.key("BottomTytlVDot");
        // The default is replaced by -1 as in `vdots`, but here the line is always written and has
        // a value for every column, the last one included.
        for (int c = 0; c < bcols; ++c) {
            const int x = s.BottomTytlVDot[size_t(c)];
            w.num(x == s.DefVerDot ? -1 : x);
        }
        w.end();
        colors("BtmClmTxColor", s.BtmClmTxColor, false);
        colors("BtmClmPsColor", s.BtmClmPsColor, false);
        bool anyKind = false;
        bool anyExpression = false;
        for (int c = 0; c < bcols; ++c) {
            anyKind = anyKind || s.BottomSum[size_t(c)].nKind != 0;
            anyExpression = anyExpression
                            || (s.BottomSum[size_t(c)].nKind == 2
                                && !s.BottomSum[size_t(c)].expression.isEmpty());
        }
        if (anyKind) {
            w.key("BottomSum");
            for (int c = 0; c < bcols; ++c) {
                const BOTTOMSUM &b = s.BottomSum[size_t(c)];
                // Columns with neither a sum nor a format or rounding are skipped, so each entry
                // starts with its own column number instead of relying on its place.
                if (b.nKind == 0 && b.format.isEmpty() && b.nRound == 0)
                    continue;
                w.num(c).num(b.nColumn).text(b.format).num(b.nRound);
            }
            w.end();
            if (anyExpression) {
                w.key("BottomExp");
                // Each expression carries its column number in front, as in "2:" and then the
                // expression. The number is filled in before the expression is joined on, so
                // percent signs in the expression are not taken for placeholders.
                for (int c = 0; c < bcols; ++c) {
                    const BOTTOMSUM &b = s.BottomSum[size_t(c)];
                    if (b.nKind == 2 && !b.expression.isEmpty())
                        w.text(QStringLiteral("%1:").arg(c) + b.expression, LineBreaks::Marker);
                }
                w.end();
            }
        }
        if (s.BtmDrawType != 0)
            w.key("BtmDrawType").num(s.BtmDrawType).end();
        pairs("BOTTOMDRAWCOLMTYP", s.BOTTOMDRAWCOLMTYP);
    }
    w.key("OutlineType").num(s.OutlineType).end();
    // The third value decides whether the range exists: a negative one leaves the line out, while
    // 0 is a valid setting, the one FillSampleRows looks for.
    if (s.Marg[2] >= 0)
        w.key("Marg").num(s.Marg[0]).num(s.Marg[1]).num(s.Marg[2]).num(s.Marg[3])
            .num(s.Marg[4]).end();
    if (s.SinglMarg[0] > 0)
        w.key("SinglMarg").num(s.SinglMarg[0]).num(s.SinglMarg[1]).end();
    if (s.SamePg > 0)
        w.key("SamePg").num(s.SamePg).end();
    // The breakdown caption and the page-number values are read back by keys
    // the reader takes, so that a resave keeps them.
    if (!s.utiwakeText.isEmpty())
        w.key("UTIWAKETEXT").text(s.utiwakeText).end();
    if (s.utiwakeColumn != 0)
        w.key("UTIWAKECOLM").num(s.utiwakeColumn).end();
    if (s.utiwakeRow != 0)
        w.key("UTIWAKEROW").num(s.utiwakeRow).end();
    // The font is stored by its number in the document; one that is not found gives a negative
    // index and no line.
    if (const int n = fontIndex(s.utiwakeFont); n >= 0)
        w.key("UTIWAKEFONTNO").num(n).end();
    if (s.utiwakePrint != 0)
        w.key("UTIWAKEPRFG").num(s.utiwakePrint).end();
    // A flag of 255 with an empty text counts as unset, and then the other values are not stored
    // either. The text stands between the first and the second value, so the order here must be
    // kept.
    if (s.pagePrFlag != 255 || !s.pagePrText.isEmpty())
        w.key("PAGEPRFG").num(s.pagePrFlag).num(s.pagePrValues[0]).text(s.pagePrText)
            .num(s.pagePrValues[1]).num(s.pagePrValues[2]).end();
}
