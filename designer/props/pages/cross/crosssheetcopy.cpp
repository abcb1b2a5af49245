#include "designer/props/pages/cross/crosssheetcopy.h"

#include "designer/props/sheetworkcopy.h"
#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/crosstable/design/crosssheet.h"
#include "engine/run/showctrl.h"
#include "engine/table/design/tablesheet.h"

#include <algorithm>

namespace crosssheet {

namespace {

using namespace crosslimits;

constexpr int kTitleControlKind = 9;

std::vector<VERCOLORINFO> tableColours(const std::vector<CrossColorPair> &pairs)
{
    std::vector<VERCOLORINFO> out;
    for (const CrossColorPair &p : pairs)
        out.push_back(VERCOLORINFO{p.column, p.color});
    return out;
}

std::vector<CrossColorPair> crossColours(const std::vector<VERCOLORINFO> &list)
{
    std::vector<CrossColorPair> out;
    for (const VERCOLORINFO &e : list) {
        if (int(out.size()) < kSlots)
            out.push_back(CrossColorPair{e.nColumn, e.color});
    }
    return out;
}

} // namespace

void SeedCrossSheet(SheetColumnCopy &copy, CShowCtrl &engine, const CClossTblObj &cross)
{
    const CrossSettings &s = cross.s;
    const CrossStyle style = CrossStyleOf(s);
    const int columns = std::clamp(s.Columns(), 0, kSlots);

    tabledesign::TableSheetCopy table;
    TBLSETTING &t = table.s;
    table.printType = CClossTblObj::kPrintType;
    table.halfPitch = cross.CellWidth / 2;
    table.rowPitch = cross.FontHeight + 2 * s.SpDot;
    table.fittedFontHeight = cross.FontHeight;
    table.crossWrap = s.Orikaesi;
    table.dataBreak = engine.HasDataBreak(3) ? 1 : 0;
    t.pnt = s.pnt;
    t.nextpnt = s.nextpnt;
    t.endline = s.endline;
    t.nextendline = s.nextendline;
    t.SamePg = style.samePages;
    t.drawTypeTitle = s.DRAWTYPE[0];
    t.drawTypeDetail = s.DRAWTYPE[1];
    t.GyoSenSyu = s.GyoSenSyu;
    t.bandColor = s.bandColor;
    t.bandStart = s.bandSize;
    t.GYODOT = s.GYODOT;
    t.NGyoCnt = {style.everyN, style.everyNWidth, style.everyNKind};
    t.Marg = s.Marg;
    t.SinglMarg[0] = style.singleMerge;
    t.OutlineType = s.OutlineType;
    t.SpDot = s.SpDot;
    t.Keisendot = s.Keisendot;
    t.colmCnt = t.TytlcolmCnt = columns;
    t.titleTexts.clear();
    for (int c = 0; c < kSlots; ++c) {
        t.appos[size_t(c)] = s.appos[size_t(c)];
        t.len[size_t(c)] = t.tytllen[size_t(c)] = s.len[size_t(c)];
        t.VDOT[size_t(c)] = s.VDOT[size_t(c)];
        t.tytlappos[size_t(c)] = s.tytlappos[size_t(c)];
        if (c < columns)
            t.titleTexts.push_back(s.txt[size_t(c)]);
    }
    t.colorC = s.colorC;
    t.colorP = s.colorP;
    t.colorF = s.colorF;
    t.colorV = s.colorV;
    t.colorH = s.colorH;
    t.colorT = s.colorT;
    t.colorY = s.colorY;
    t.Tytlvpos = s.Tytlvpos;
    t.Vpos = s.Vpos;
    t.TytlHi = s.TytlHi;
    t.TytlKeisendot = s.TytlKeisendot;
    t.TytlKeisensyu = s.TytlKeisensyu;
    t.DefVerDot = s.DefVerDot;
    t.round = style.round;
    t.roundLetters = style.roundFlags;
    t.WIDTH = s.WIDTH;
    t.TYTLAMI = style.titleFill;
    t.AMI = style.detailFill;
    t.BANDAMI = style.bandFill;
    t.KEISKIPSAME[0] = s.KEISKIPSAME;
    t.titleFontNumber = s.font[0];
    t.detailFontNumber = s.font[1];
    t.VerTxColor = tableColours(s.VerTxColor);
    t.VerPsColor = tableColours(s.VerPsColor);
    t.Cntrol = s.Cntrol;
    t.Syoukei = s.Syoukei;
    copy.table = std::move(table);
    // The shared column pages (data control, merged display) edit the same
    // copy as the table pages; the write-back takes its lists from there.
    copy.BindCommonPagesToTable();

    crossdesign::CrossSheetState &state = copy.crossSheet;
    state = crossdesign::CrossSheetState();
    state.s = s;
    state.active = true;
    // The sub table reads the additional CSV, the main table the distributor's data.
    state.dataSource = s.ClossNo == 1 ? 1 : 0;
    state.dataSkipRows = engine.m_doc.data.m_nDistSkipLines;
    state.detailStartRow = engine.m_doc.data.m_nAddCsvS[0];
    state.showLinkCheck = s.ClossNo == 0 && engine.FormCrossTable(1) != nullptr;
    if (s.tytlCntrolKind == kTitleControlKind)
        state.titleControlText = s.tytlCntrolText;
    copy.cross = CrossPageDataFromSettings(s);
}

void TakeTablePages(const tabledesign::TableSheetCopy &table, const CrossSettings &current,
                    CrossSettings &w)
{
    const TBLSETTING &t = table.s;
    const CrossStyle style = CrossStyleOf(current);
    w.pnt = t.pnt;
    w.nextpnt = t.nextpnt;
    w.endline = t.endline;
    w.nextendline = t.nextendline;
    // Kept lines change only when their value did: an untouched form keeps its text.
    if (t.SamePg != style.samePages)
        crossdesign::SetKeptLine(w, QStringLiteral("SamePg"),
                                 t.SamePg > 0 ? QString::number(t.SamePg) : QString());
    w.DRAWTYPE = {t.drawTypeTitle, t.drawTypeDetail};
    w.GyoSenSyu = t.GyoSenSyu;
    w.bandColor = t.bandColor;
    w.bandSize = t.bandStart;
    w.GYODOT = t.GYODOT;
    if (t.NGyoCnt[0] != style.everyN || t.NGyoCnt[1] != style.everyNWidth
        || t.NGyoCnt[2] != style.everyNKind)
        crossdesign::SetKeptLine(w, QStringLiteral("NGyoCnt"),
                                 t.NGyoCnt[0] > 0 ? QStringLiteral("%1,%2,%3")
                                                        .arg(t.NGyoCnt[0])
                                                        .arg(t.NGyoCnt[1])
                                                        .arg(t.NGyoCnt[2])
                                                  : QString());
    w.OutlineType = t.OutlineType;
    w.SpDot = t.SpDot;
    w.Keisendot = t.Keisendot;
    const int columns = std::clamp(t.colmCnt, 0, kSlots);
    for (int c = 0; c < kSlots; ++c) {
        w.appos[size_t(c)] = t.appos[size_t(c)];
        w.len[size_t(c)] = t.len[size_t(c)];
        w.VDOT[size_t(c)] = t.VDOT[size_t(c)];
        w.tytlappos[size_t(c)] = t.tytlappos[size_t(c)];
        if (c < columns && c < int(t.titleTexts.size()))
            w.txt[size_t(c)] = t.titleTexts[size_t(c)];
    }
    w.colorC = t.colorC;
    w.colorP = t.colorP;
    w.colorF = t.colorF;
    w.colorV = t.colorV;
    w.colorH = t.colorH;
    w.colorT = t.colorT;
    w.colorY = t.colorY;
    w.Tytlvpos = t.Tytlvpos;
    w.Vpos = t.Vpos;
    w.TytlHi = t.TytlHi;
    w.TytlKeisendot = t.TytlKeisendot;
    w.TytlKeisensyu = t.TytlKeisensyu;
    w.DefVerDot = t.DefVerDot;
    w.WIDTH = t.WIDTH;
    const std::pair<const char *, std::pair<int, int>> fills[] = {
        {"TYTLAMI", {t.TYTLAMI, style.titleFill}},
        {"AMI", {t.AMI, style.detailFill}},
        {"BANDAMI", {t.BANDAMI, style.bandFill}}};
    for (const auto &[key, values] : fills) {
        if (values.first != values.second)
            crossdesign::SetKeptLine(w, QString::fromLatin1(key), QString::number(values.first));
    }
    w.KEISKIPSAME = t.KEISKIPSAME[0];
    w.font[0] = t.titleFontNumber;
    w.font[1] = t.detailFontNumber;
    w.VerTxColor = crossColours(t.VerTxColor);
    w.VerPsColor = crossColours(t.VerPsColor);
    w.Cntrol = t.Cntrol;
    w.Syoukei = t.Syoukei;
}

} // namespace crosssheet
