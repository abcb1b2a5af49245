// The table object: construction, run-store reset, column flags, the set-up
// from a read "@Table" block and the block reader's section loop.

#include "engine/table/tblprtobj.h"

#include <climits>

#include "engine/model/formdocument.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>

using namespace tablelimits;

// Turns a read table definition into the settings in s and puts the run stores back to their
// starting state. ReadTableBlock collects the block's lines in a TBLDEFINE, SetupFromDefinition
// copies that into s and derives font fit, width, rows per page, column flags and break columns,
// and SetUtiwake adds the last settings. When a run's data begins, BeginRunData lets ResetRunData
// through once, guarded by m_bHoldsData. ResetRunData empties the overrides, calls InitRunStore
// for rows and totals, and rebuilds the column flags from s, so s must be complete by then.
TBLSETTING::TBLSETTING()
{
    TytlVDot.fill(-1);
    VDOT.fill(-1);
    BottomTytlVDot.fill(-1);
    // The 255 says that no width is set; the zeros of the member's own initialiser would read as a
    // width of 0.
    NGyoCnt = {0, 255, 0};
}

const QString &CTblPrtObj::PageBreakText()
{
    static const QString text = QStringLiteral("~改~ペ~ー~ジ~");
    return text;
}

const QString &CTblPrtObj::BreakPlaceholder()
{
    static const QString text = QStringLiteral("ﾌﾞﾚｰｸ判定ｶﾗﾑｴﾗｰ");
    return text;
}

CTblPrtObj::CTblPrtObj(FormDocument *doc) : m_pDoc(doc)
{
    m_nPrintType = kPrintTable;
    m_nObjectKind = kKindTable;
    s.pagePrFlag = 255;
    // Font numbers count from 0, so "no override" has to be -1 and not the zeros the arrays start
    // with.
    m_titleFontOverride.fill(-1);
    m_bottomFontOverride.fill(-1);
    // Only the stores are prepared here. The column flags wait for SetupFromDefinition, because s
    // holds no columns yet.
    InitRunStore();
    m_table.titleHeight = 50;
    m_nRowPitch = FormDocument::FontHeightOf(doc ? doc->DefaultFont() : nullptr);
}

CTblPrtObj::~CTblPrtObj() = default;

void CTblPrtObj::showMessage(const QString &text, bool error) const
{
    // Calling an empty std::function throws, and a table without an engine has no hook, so the
    // message is then dropped.
    if (m_host.showMessage)
        m_host.showMessage(text, error);
}

// Empties the rows together with everything counted or indexed by row, so that no total, merge
// state or break key outlives the rows it came from. Settings, column flags and the overrides of
// data commands stay as they are; ResetRunData handles those.
void CTblPrtObj::InitRunStore()
{
    m_rows.clear();
    m_rows.reserve(size_t(kRowStep));
    // Kept sums are identified by row range, row count and edit count. A new run could reach the
    // same figures with other data, so they are invalidated outright.
    m_summaryKept.valid = false;
    m_mergeA.clear();
    m_mergeB.clear();
    m_lineCounts.clear();
    m_mergeTouchedFirst = 0;
    m_mergeTouchedEnd = 0;
    m_rowKinds.clear();
    m_runningTotals.fill(0);
    // Accumulators need reset() and not zeros: max starts very low and min very high, so the first
    // value replaces both. After add(5) sum, max and min are all 5; with a min of 0 it would stay
    // 0.
    for (auto &level : m_level)
        for (auto &segment : level)
            for (Accumulator &a : segment)
                a.reset();
    for (auto &counts : m_levelCount)
        counts.fill(0);
    for (auto &segment : m_grand)
        for (Accumulator &a : segment)
            a.reset();
    m_grandCount.fill(0);
    for (Accumulator &a : m_refTotals)
        a.reset();
    m_refCounts.fill(0);
    // The placeholder is not an empty string, so a key not yet set differs from a break column
    // whose field is empty.
    for (auto &keys : m_keys)
        keys.fill(BreakPlaceholder());
    for (QString &name : m_segmentNames)
        name.clear();
    m_sumMacros.clear();
    m_nPageCount = 0;
    m_levelRows.fill(0);
    m_nTrailingTotals = 0;
    m_nGroupRecord = 0;
    m_nRunRecord = 0;
    m_nReferenceGroup = 0;
    m_bReferencePending = 0;
    m_bPendingData = 0;
    m_bMarkerPending = 0;
    m_bSegmentMismatch = 0;
    m_categories.clear();
    m_lastRow.clear();
}

void CTblPrtObj::ResetRunData()
{
    m_bExtraPage = 0;
    m_nGridReserve = 0;
    m_bLimitShown = 0;
    m_bHoldsData = 0;
    m_cellFonts.clear();
    m_cellDecorations.clear();
    m_pages.clear();
    m_sheets.clear();
    m_hiddenCells.clear();
    m_erasedVertLineRows.clear();
    m_cellTextColors.clear();
    m_cellFillColors.clear();
    m_rowLineWidths.clear();
    m_rowLineStyles.clear();
    m_joins.clear();
    m_pageLineWidths.clear();
    m_pageLineStyles.clear();
    m_pageJoins.clear();
    // The finders by row belong to the override lists emptied above and have to start over with
    // them.
    for (const RowOrderCheck *check : {&m_fontOrder, &m_decorationOrder, &m_textColourOrder,
                                       &m_fillOrder, &m_lineWidthOrder, &m_lineStyleOrder})
        check->reset();
    m_pageTitleTexts.clear();
    InitRunStore();
    for (QString &t : m_runTitleTexts)
        t.clear();
    for (QString &t : m_runSummaryTexts)
        t.clear();
    m_emptyColumn.fill(1);
    // Works from s as it stands now, so settings changed since the set-up count for this run.
    BuildColumnFlags();
}

void CTblPrtObj::BeginRunData()
{
    if (m_bHoldsData > 0)  // pending sample rows are dropped unmade
        return;
    ResetRunData();
    // Has to follow ResetRunData, which sets the flag to 0. With the order reversed, each later
    // call would empty the store again and lose the rows of the run.
    m_bHoldsData = 1;
}

// Spreads the lists in s into arrays indexed by column, so that later code need not search them.
// Everything is cleared first, which makes repeated calls harmless; call it again after Syoukei,
// colmOffset or Cntrol changes.
void CTblPrtObj::BuildColumnFlags()
{
    m_totalled.fill(0);
    for (const SYOUKEI &rec : s.Syoukei)
        for (int c = 0; c < kColumns; ++c)
            if (rec.calc[size_t(c)] != 0)
                m_totalled[size_t(c)] = 1;
    // The pair -9999 marks a column without an offset, since 0,0 can be a real entry. If a column
    // is listed twice, the later entry wins.
    m_offsets.fill(POINT{-9999, -9999});
    for (const COLMOFFSET &o : s.colmOffset)
        if (o.nColumn >= 0 && o.nColumn < kColumns)
            m_offsets[size_t(o.nColumn)] = POINT{o.x, o.y};
    m_columnFlags.fill(0);
    m_columnZ.fill(0);
    m_columnEntry.fill(-1);
    m_bMacroColumns = 0;
    m_bDecorationColumns = 0;
    // Indexed by nKind, 1 to 11; kind 10 has no bit. The bits of a column's entries are combined:
    // kinds 1 and 6 on one column give 0x1 | 0x20 = 0x21.
    static const quint16 bits[] = {0, 0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0, 0x200};
    for (size_t i = 0; i < s.Cntrol.size(); ++i) {
        const CNTROL &e = s.Cntrol[i];
        // Both values index fixed arrays below, so an entry outside either range is skipped.
        if (e.nColumn < 0 || e.nColumn >= kColumns || e.nKind < 1 || e.nKind > 11)
            continue;
        m_columnFlags[size_t(e.nColumn)] |= bits[e.nKind];
        // Keeps an index into s.Cntrol, not a copy, so it is valid only until that list changes.
        // -1 means no entry of kind 1 or 2, and the last such entry of a column wins.
        if (e.nKind == 1 || e.nKind == 2)
            m_columnEntry[size_t(e.nColumn)] = int(i);
        if (e.nKind == 6)
            m_columnZ[size_t(e.nColumn)] = e.bZ;
        if (e.nKind == 8)
            m_bMacroColumns = 1;
        if (e.nKind == 9)
            m_bDecorationColumns = 1;
    }
}

namespace {

FontRef fontNumbered(const FormDocument *doc, int number)
{
    if (!doc)
        return FontRef();
    FontRef font = doc->FontRefAt(number);
    // A number without a font falls back to the font the document gives for -1.
    return font.get() ? font : doc->FontRefAt(-1);
}

} // namespace

// Copies the definition first and derives values afterwards, because the derived ones read s.
// Unset markers in the definition either become a default or leave the value in s alone. The
// result is false only when ratio entries were dropped; the set-up still runs to its end.
bool CTblPrtObj::SetupFromDefinition(const TBLDEFINE &d)
{
    bool ok = true;
    s.SamePg = d.SAMEPG;
    // -1 means no column count was given, and then the column lists, splits and totals in s are
    // left untouched.
    if (d.COLMCNT != -1) {
        // Clamped because the count bounds loops over arrays of kColumns elements.
        s.colmCnt = std::clamp(d.COLMCNT, 0, kColumns);
        if (d.TYTLCOLMCNT != 0) {
            s.TytlcolmCnt = std::clamp(d.TYTLCOLMCNT, 0, kColumns);
            s.tytlSplitPos = d.tytlSplits.position;
            s.tytlSplitIndent = d.tytlSplits.indent;
            s.tytlSplitCount = d.tytlSplits.count;
        } else {
            // A title without its own count follows the detail columns: with COLMCNT 5 and
            // TYTLCOLMCNT 0 it gets 5 columns, the detail splits and, further down, the widths
            // from LEN.
            s.TytlcolmCnt = s.colmCnt;
            s.tytlSplitPos = d.lenSplits.position;
            s.tytlSplitIndent = d.lenSplits.indent;
            s.tytlSplitCount = d.lenSplits.count;
        }
        s.splitPos = d.lenSplits.position;
        s.splitIndent = d.lenSplits.indent;
        s.splitCount = d.lenSplits.count;

        // The order here must match the order of d.colorLists, as the two are paired by index
        // alone. Entries with a negative column are unused and skipped. pairLists below works the
        // same way.
        std::vector<VERCOLORINFO> *colorLists[] = {&s.VerTxColor, &s.VerPsColor,
                                                   &s.TytlClmTxColor, &s.TytlClmPsColor,
                                                   &s.BtmClmTxColor, &s.BtmClmPsColor};
        for (size_t l = 0; l < 6; ++l) {
            colorLists[l]->clear();
            for (const TBLDEFINE::ColorPair &p : d.colorLists[l])
                if (p.nColumn >= 0)
                    colorLists[l]->push_back({p.nColumn, p.color});
        }
        s.Kugiri.clear();
        for (const KUGIRI &k : d.KUGIRIS)
            if (k.nColumn >= 0)
                s.Kugiri.push_back(k);
        s.tytlkeisen.clear();
        for (const TYTLKEISENINFO &t : d.TYTLKEISEN)
            if (t.nColumn >= 0)
                s.tytlkeisen.push_back(t);
        std::vector<COLMKAZARI> *pairLists[] = {&s.TYTLCOLMVPOS, &s.COLMVPOS,
                                                &s.BOTTOMCOLMVPOS, &s.TYTLDRAWCOLMTYP,
                                                &s.DRAWCOLMTYP, &s.BOTTOMDRAWCOLMTYP};
        for (size_t l = 0; l < 6; ++l) {
            pairLists[l]->clear();
            for (const TBLDEFINE::Pair &p : d.pairLists[l])
                if (p.nColumn >= 0)
                    pairLists[l]->push_back({p.nColumn, p.nValue});
        }
        s.MojiTate.clear();
        s.DrawMode.clear();
        s.Kinsok.clear();
        s.colmOffset.clear();
        for (int c = 0; c < kColumns; ++c) {
            // Tests only the last decimal digit but stores the whole value: 10 is left out, 11 is
            // kept as 11.
            if (d.MOJITATE[size_t(c)] % 10 != 0)
                s.MojiTate.push_back({c, d.MOJITATE[size_t(c)]});
            if (d.DRAWMODE[size_t(c)] > 0)
                s.DrawMode.push_back({c, d.DRAWMODE[size_t(c)]});
            if (d.KINSOK[size_t(c)] > 0)
                s.Kinsok.push_back({c, d.KINSOK[size_t(c)]});
            const TBLDEFINE::Offset &o = d.COLMOFFSETS[size_t(c)];
            if (o.bInUse)
                s.colmOffset.push_back({c, 1, o.x, o.y});
        }
        s.Syoukei.clear();
        for (const SYOUKEI &rec : d.SYOUKEIS) {
            int sum = 0;
            for (std::int8_t b : rec.calc)
                sum += b;
            // A record whose calc values add up to nothing totals no column and is left out.
            if (sum <= 0)
                continue;
            SYOUKEI kept = rec;
            // Ratio entries name columns of the table; one beyond it ends the list.
            for (size_t k = 0; k < kept.ratios.size(); ++k) {
                RATIOENTRY &e = kept.ratios[k];
                if (e.nTotalColumn == 0 || e.nRatioColumn == 0)
                    break;
                // Ratio columns count from 1, so colmCnt itself is still valid. With 5 columns and
                // the entries (3,4), (6,2), (1,2), the first stays, while the second and third are
                // cleared and the result becomes false. A zero in an entry ends the list without
                // an error.
                if (e.nTotalColumn < 0 || e.nTotalColumn > s.colmCnt || e.nRatioColumn < 0
                    || e.nRatioColumn > s.colmCnt) {
                    for (size_t j = k; j < kept.ratios.size(); ++j)
                        kept.ratios[j] = {};
                    ok = false;
                    break;
                }
            }
            s.Syoukei.push_back(kept);
        }
        s.HSHIDE = d.HSHIDE;
    }
    s.HIDECOLM = d.HIDECOLM;
    s.KEISKIPSAME = d.KEISKIPSAME;
    s.kubunCount = d.kubunCount;
    s.kubunLevel = d.kubunValues[0];
    s.kubunColumn = d.kubunValues[1];
    s.kubunPlacement = d.kubunValues[2];
    s.kubunFlags = d.kubunFlags;
    s.Cntrol.clear();
    for (const CNTROL &c : d.CNTROLS)
        if (c.nColumn >= 0)
            s.Cntrol.push_back(c);
    s.TytlKeisensyu = d.TYTLKEISENSYU;
    s.Tytlvpos = d.TYTLVPOS;
    s.Vpos = d.VPOS;
    s.BottomVpos = d.BOTTOMVPOS;
    s.round = d.ROUND;
    s.roundLetters = d.roundLetters;
    s.pnt = d.PNT;
    s.nextpnt = d.NEXTPNT;
    // Unset values become defaults here. This key uses 255 as its unset marker, the three after it
    // use -1.
    s.Keisendot = d.KEISENDOT == 255 ? 3 : d.KEISENDOT;
    s.TytlKeisendot = d.TYTLKEISENDOT == -1 ? 2 : d.TYTLKEISENDOT;
    s.SpDot = d.SPDOT == -1 ? 1 : d.SPDOT;
    s.GYODOT = d.GYODOT == -1 ? 1 : d.GYODOT;
    if (d.TYTLHI != -1)
        s.TytlHi = d.TYTLHI;
    if (d.ENDLINE != -1)
        s.endline = d.ENDLINE;
    if (d.NEXTENDLINE != -1)
        s.nextendline = d.NEXTENDLINE;
    s.drawTypeTitle = d.DRAWTYPE[0];
    s.drawTypeDetail = d.DRAWTYPE[1];
    s.GyoSenSyu = d.GYOSENSYU;
    s.bandColor = d.bandColor;
    s.bandStart = d.bandStart;
    s.NGyoCnt = d.NGYOCNT;
    s.TYTLAMI = d.TYTLAMI;
    s.AMI = d.AMI;
    s.BOTTOMAMI = d.BOTTOMAMI;
    s.BANDAMI = d.BANDAMI;
    s.AddSpace = std::clamp(d.ADDSPACE, 0, kMaxAddSpace);
    s.Marg = d.MARG;
    // Needs s.GyoSenSyu, so it must stay below the line that copies it.
    if (s.Marg[3] == -1)
        s.Marg[3] = s.GyoSenSyu;
    s.SinglMarg = d.SINGLMARG;
    s.OutlineType = d.OUTLINETYPE;
    s.pagePrFlag = d.PAGEPRFG;
    s.pagePrValues = d.pagePrValues;
    s.pagePrText = d.pagePrText;
    s.colorT = d.colorT;
    s.colorY = d.colorY;
    s.colorU = d.colorU;
    s.colorC = d.colorC;
    s.colorP = d.colorP;
    s.colorF = d.colorF;
    s.colorB = d.colorB;
    s.colorM = d.colorM;
    s.colorW = d.colorW;
    s.colorV = d.colorV;
    s.colorH = d.colorH;
    s.TytlVDot = d.TYTLVDOT;
    s.VDOT = d.VDOT;
    s.BottomTytlVDot = d.BOTTOMTYTLVDOT;
    s.DefVerDot = d.DEFVERDOT;
    s.WIDTH = d.WIDTH;
    s.KurikosiKind = d.KURIKOSI;
    s.KurikosiColumn = d.kurikosiColumn;
    if (!d.kurikosiText.isEmpty())
        s.Kurikosi = d.kurikosiText;

    s.titleFontNumber = d.FONT[0];
    s.detailFontNumber = d.FONT[1];
    if (s.titleFontNumber == -1)
        s.titleFontNumber = s.detailFontNumber;
    // Comes after the font numbers are settled and before width and rows per page are worked out.
    // The empty argument says there is no measuring device.
    FitDetailFont({});
    s.tytlFontKazari = d.TYTLFONTKAZARI;
    s.FontKazari = d.FONTKAZARI;
    s.BottomFontKazari = d.BOTTOMFONTKAZARI;

    s.TytlFont.clear();
    // Sized to the title count so that the loop below can assign by index.
    s.titleTexts.assign(size_t(s.TytlcolmCnt), QString());
    for (int c = 0; c < s.TytlcolmCnt; ++c) {
        s.tytllen[size_t(c)] = d.TYTLCOLMCNT != 0 ? d.TYTLLEN[size_t(c)] : d.LEN[size_t(c)];
        s.tytlappos[size_t(c)] = d.TYTLAPPOS[size_t(c)];
        if (d.TYTLFONT[size_t(c)] >= 0)
            s.TytlFont.push_back({c, fontNumbered(m_pDoc, d.TYTLFONT[size_t(c)])});
        s.titleTexts[size_t(c)] = d.TXT[size_t(c)];
    }
    s.MeiFont.clear();
    for (int c = 0; c < s.colmCnt; ++c) {
        s.len[size_t(c)] = d.LEN[size_t(c)];
        s.appos[size_t(c)] = d.APPOS[size_t(c)];
        if (d.MEIFONT[size_t(c)] >= 0)
            s.MeiFont.push_back({c, fontNumbered(m_pDoc, d.MEIFONT[size_t(c)])});
    }
    SetupSummaryArea(d);
    // From here on values are derived from s: the width needs the column lengths, and the flags
    // need the Cntrol, Syoukei and colmOffset lists copied above.
    UpdateTableWidth();
    CalcRowsPerPage({});
    m_areaOrigin = s.pnt;
    BuildColumnFlags();
    PrepareBreakColumns();
    // The frame until the first drawing places it: its left edge lies half a
    // pitch left of the area's x.
    // Worked in 64 bits and clamped: a form's values may lie anywhere in int.
    const auto clampInt = [](long long v) {
        return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    const long long frameLeft = (long long)s.pnt.x - m_nCharPitch / 2;
    // As y points up, the positive depth endline is negated: 2500 becomes a bottom of -2500. With
    // x 200, pitch 21 and width 1000 the frame runs from 190 to 1190.
    m_rect = RECT{clampInt(frameLeft), s.pnt.y, clampInt(frameLeft + m_nTableWidth),
                  clampInt(-(long long)s.endline)};
    // Keeps the frame from turning upside down. A top of -100 with endline 50 would give a bottom
    // of -50, above the top, so it becomes -101.
    if (m_rect.bottom >= m_rect.top)
        m_rect.bottom = clampInt((long long)m_rect.top - 1);
    m_table.titleHeight = s.TytlHi;
    m_table.underTitleHeight = m_nRowPitch;
    m_table.summaryHeight = s.BottomColmCnt > 0 ? s.BottomHi : 0;
    return ok;
}

void CTblPrtObj::SetupSummaryArea(const TBLDEFINE &d)
{
    // Without summary columns the summary settings in s stay as they were, and the caller then
    // uses a summary height of 0.
    if (d.BOTTOMCOLMCNT <= 0)
        return;
    if (d.BOTTOMHI >= 0)
        s.BottomHi = d.BOTTOMHI;
    s.BottomColmCnt = std::min(d.BOTTOMCOLMCNT, kColumns);
    s.BottomKeisendot = d.BOTTOMKEISENDOT;
    s.BottomKeisensyu = d.BOTTOMKEISENSYU;
    // A summary without its own font number takes the title's.
    s.bottomFontNumber = d.FONT[2] < 0 ? d.FONT[0] : d.FONT[2];
    s.BottomFont.clear();
    s.bottomTexts.assign(size_t(s.BottomColmCnt), QString());
    for (int c = 0; c < s.BottomColmCnt; ++c) {
        s.BottomLen[size_t(c)] = d.BOTTOMLEN[size_t(c)];
        s.BottomPos[size_t(c)] = d.BOTTOMPOS[size_t(c)];
        if (d.BOTTOMFONT[size_t(c)] >= 0)
            s.BottomFont.push_back({c, fontNumbered(m_pDoc, d.BOTTOMFONT[size_t(c)])});
        s.bottomTexts[size_t(c)] = d.BOTTOMTXT[size_t(c)];
    }
    // Looks at all kColumns slots, not just the first BottomColmCnt; one with a kind other than 0
    // is enough to set the flag.
    for (int c = 0; c < kColumns; ++c) {
        if (d.BOTTOMSUMS[size_t(c)].nKind != 0) {
            s.BottomSum[size_t(c)] = d.BOTTOMSUMS[size_t(c)];
            m_bHasSummaryCalc = 1;
        }
    }
    s.BtmDrawType = d.BTMDRAWTYPE;
    s.BottomType = d.BOTTOMTYPE;
}

// The text is replaced even by an empty one, while -1 for column, row or print, or a negative
// font, keeps the present value.
void CTblPrtObj::SetUtiwake(const QString &text, int font, int column, int row, int print)
{
    s.utiwakeText = text;
    if (column != -1)
        s.utiwakeColumn = column;
    if (row != -1)
        s.utiwakeRow = row;
    if (print != -1)
        s.utiwakePrint = print;
    if (font >= 0)
        s.utiwakeFont = fontNumbered(m_pDoc, font);
}

// A line that cannot be read does not stop the loop, so the caller gets a table in any case.
// `unsupported` is only ever set to true here, so the caller has to start it at false.
std::unique_ptr<CTblPrtObj> ReadTableBlock(FormDocument *doc,
                                           const std::function<bool(QStringView &)> &nextLine,
                                           int offsetX, int offsetY, bool &unsupported)
{
    auto table = std::make_unique<CTblPrtObj>(doc);
    auto def = std::make_unique<TBLDEFINE>();
    QStringView line;
    while (nextLine(line)) {
        if (!ReadTableBlockLine(line, *def, offsetX, offsetY))
            unsupported = true;
    }
    // Runs once after the last line, since keys may depend on each other whatever their order in
    // the block.
    if (!table->SetupFromDefinition(*def))
        unsupported = true;
    table->SetUtiwake(def->UTIWAKETEXT, def->UTIWAKEFONTNO, def->UTIWAKECOLM, def->UTIWAKEROW,
                      def->UTIWAKEPRFG);
    return table;
}
