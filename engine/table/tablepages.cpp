// The detail font fit, the rows per page, the break columns and the split of
// the stored rows into output pages.

#include "engine/table/tblprtobj.h"

#include "engine/device/textlayout.h"
#include "engine/table/tablemeasure.h"

#include "engine/model/formdocument.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>
#include <cmath>

using namespace tablelimits;

namespace {

// Depths from a file may be anything: sums of them are held within int.
int clampToInt(long long value)
{
    return int(std::clamp<long long>(value, -2000000000LL, 2000000000LL));
}

} // namespace

int CTblPrtObj::FitDetailFont(const SampleMeasure &measure)
{
    const CFont *font = m_pDoc ? m_pDoc->FontAt(s.detailFontNumber) : nullptr;
    if (!font && m_pDoc)
        font = m_pDoc->DefaultFont();
    LOGFONT desc{};
    if (font)
        desc = font->description();
    const int height = std::abs(int(desc.lfHeight));
    m_nFontHeight = height;
    if (!measure) {
        // Without a measuring device the pitch wanted is kept: a table read
        // and written again must not change its WIDTH.
        if (s.WIDTH == 0)
            s.WIDTH = (height + 1) / 2;
        m_nCharPitch = s.WIDTH;
        m_nRowPitch = height;
    } else {
        auto pitchOf = [&](const LOGFONT &f) {
            const int width = measure(f);
            return (width + 33) / 34;  // the mean half-width character, rounded up
        };
        const int ownPitch = pitchOf(desc);
        if (s.WIDTH == 0)
            s.WIDTH = ownPitch;
        // A font that already measures the pitch is drawn as it is: a width
        // forced on it would space its glyphs anew for nothing.
        if (ownPitch != s.WIDTH)
            desc.lfWidth = s.WIDTH;
        bool up = false;
        bool down = false;
        int difference = 0;
        int limit = 1;
        for (int pass = 0;; ++pass) {
            if (pass / 3 > limit)
                break;
            if (difference > 0) {
                ++desc.lfWidth;
                up = true;
            } else if (difference < 0) {
                --desc.lfWidth;
                down = true;
            }
            if (up && down)
                break;
            const int pitch = pitchOf(desc);
            difference = s.WIDTH - pitch;
            // A measure that never meets the pitch still ends the fit.
            if (pass == 0)
                limit = std::min(std::abs(difference), 100) + 1;
            if (pitch == s.WIDTH)
                break;
        }
        m_nCharPitch = s.WIDTH;
        m_nRowPitch = clampToInt(1LL * height + 2LL * s.SpDot);
    }
    m_fittedFont = desc;
    m_table.underTitleHeight = m_nRowPitch;
    m_bRemeasure = 0;
    return UpdateTableWidth();
}

int CTblPrtObj::UpdateTableWidth()
{
    const int upTo = s.splitCount > 0 ? std::clamp(s.splitPos[0], 0, s.colmCnt) : s.colmCnt;
    long long width = 0;
    for (int c = 0; c < upTo; ++c)
        width += (1LL * s.len[size_t(c)] + 1) * m_nCharPitch;
    m_nTableWidth = clampToInt(width);
    return upTo;
}

void CTblPrtObj::CalcRowsPerPage(const SampleMeasure &measure)
{
    if (measure) {
        if (m_bRemeasure)
            s.WIDTH = 0;
        FitDetailFont(measure);
    }
    // A row pitch of 0 (a font of height 0 without gaps) counts as 1.
    const long long e = std::max(1LL, 1LL * m_nRowPitch * (std::clamp(s.splitCount, 0, 2) + 1));
    auto rows = [e](long long height) { return clampToInt(std::max(0LL, height / e)); };
    m_nPage1Rows = rows(1LL * s.pnt.y + s.endline - s.TytlHi);
    m_nPage1RowsWithSummary = rows(1LL * s.pnt.y + s.endline - s.BottomHi - s.TytlHi);
    m_nPage2Rows = rows(1LL * s.nextpnt.y + s.nextendline - s.TytlHi);
    m_nPage2RowsWithSummary = rows(1LL * s.nextpnt.y + s.nextendline - s.BottomHi - s.TytlHi);
    m_areaOrigin = s.pnt;
}

void CTblPrtObj::PrepareBreakColumns()
{
    for (auto &list : m_breakColumns)
        list.fill(0);
    m_breakCount.fill(0);
    m_lastBreakColumn.fill(-1);
    for (int level = 0; level < kLevels; ++level) {
        for (size_t r = 0; r < s.Syoukei.size(); ++r) {
            const SYOUKEI &rec = s.Syoukei[r];
            if (rec.nLevel != level)
                continue;
            int count = 0;
            for (int k = 0; k < kBreakColumns; ++k) {
                const int b = rec.breakColumns[size_t(k)];
                if (b <= 0)
                    break;
                m_breakColumns[size_t(level)][size_t(count++)] = b - 1;
                m_lastBreakColumn[size_t(level)] = b - 1;
            }
            if (count == 0) {
                // A level without break columns compares a spare cell that
                // stays the same: it closes only at the end of the data.
                m_breakColumns[size_t(level)][0] = s.colmCnt + int(r);
                m_lastBreakColumn[size_t(level)] = s.colmCnt + int(r);
                count = 1;
            }
            m_breakCount[size_t(level)] = count;
        }
    }
}

void CTblPrtObj::CalcRowLineCounts(CFDC *device)
{
    // Rows past the table's end count one line: without measured columns it
    // stays empty.
    m_lineCounts.clear();
    m_lineCounts.shrink_to_fit();
    // Columns whose text may take several lines: link columns, and every
    // column when the detail area shows several lines.
    std::array<bool, kColumns> measured{};
    std::array<int, kColumns> wrapFlags{};
    bool any = false;
    for (int c = 0; c < std::min(s.colmCnt, kColumns); ++c) {
        int type = s.drawTypeDetail;
        for (const COLMKAZARI &k : s.DRAWCOLMTYP)
            if (k.nColumn == c) {
                type = k.nValue;
                break;
            }
        const bool link = m_columnFlags[size_t(c)] & 0x40;
        const bool inMerge = s.Marg[2] >= 1 && c >= s.Marg[0] && c <= s.Marg[1];
        const int wrap = type == 2 ? DT_WORDBREAK : type == 3 ? kTextCharWrap : 0;
        measured[size_t(c)] = (link && !inMerge) || type != 0;
        wrapFlags[size_t(c)] = wrap;
        any |= measured[size_t(c)];
    }
    if (!any)
        return;
    m_lineCounts.assign(size_t(RowCount()), 1);
    TableTextMeasure measure(*this, device);
    for (int r = 0; r < RowCount(); ++r) {
        const RowStore::Row row = m_rows[size_t(r)];
        if (IsPageBreakRow(r))
            continue;
        int lines = 1;
        for (int c = 0; c < std::min(int(row.size()), s.colmCnt); ++c) {
            if (!measured[size_t(c)] || row[size_t(c)].isEmpty() || s.len[size_t(c)] <= 0)
                continue;
            QString text = row[size_t(c)];
            if (m_totalled[size_t(c)] && text.startsWith(QChar(0x3000)))
                text.remove(0, 1);
            lines = std::max(lines, measure.lines(r, c, text, UINT(wrapFlags[size_t(c)])));
        }
        m_lineCounts[size_t(r)] = lines;
    }
}

int CTblPrtObj::FitRow(int position, int, int endDepth, int row, bool &summaryDoesNotFit,
                       bool printing)
{
    summaryDoesNotFit = false;
    const int lines = row < int(m_lineCounts.size()) ? m_lineCounts[size_t(row)] : 1;
    const long long height =
        1LL * lines * (std::clamp(s.splitCount, 0, 2) + 1) * std::max(1, m_nRowPitch);
    const long long c = m_nRunningPageHeight + height;
    m_nRunningPageHeight = clampToInt(c);
    const bool summary = s.BottomColmCnt > 0;
    const long long E = endDepth;
    bool fits = false;
    bool byRule = false;
    if (summary && s.BottomType == 1) {
        fits = c + s.BottomHi <= E;
        byRule = true;
        if (fits)
            m_nTableBottom = clampToInt(c + s.BottomHi);
    } else if (summary && s.BottomType == 2) {
        fits = c <= E;
        if (fits && E - c < s.BottomHi) {
            if (row == RowCount() - 1)
                summaryDoesNotFit = true;
            else if (IsPageBreakRow(row + 1))
                fits = false;
        }
        if (fits)
            m_nTableBottom = clampToInt(c + s.BottomHi);
    } else {
        byRule = true;
        fits = c <= E;
        if (fits) {
            m_nTableBottom = clampToInt(c);
            if (summary && s.BottomHi > 0) {
                if (c + s.BottomHi > E)
                    summaryDoesNotFit = true;
                else
                    m_nTableBottom = clampToInt(c + s.BottomHi);
            }
        }
    }
    if (!fits && byRule && position == 0 && !printing && lines > 1 && !m_bLinkWarningShown) {
        m_bLinkWarningShown = true;
        showMessage(QStringLiteral(
            "リンクカラムの設定で1行分のデータが１ページ内に表示し切れません"));
    }
    return fits ? 1 : 0;
}

int CTblPrtObj::pageBreakLevels() const
{
    int n = 0;
    for (const SYOUKEI &rec : s.Syoukei)
        if (rec.bPageBreak == 1)
            ++n;
    return n;
}

void CTblPrtObj::addPage(int kind, int first, int end, int group, int breakEnd, int &sheetCount,
                         int &sheetStart, const TableSplitOptions &o)
{
    m_pages.push_back(PAGEINF{first, end - first, kind, group, breakEnd});
    ++sheetCount;
    const int n = o.pagesPerSheet;
    if (n <= 0)
        return;
    const int rows = RowCount();
    const int left = rows - end;
    const int breaks = pageBreakLevels();
    // Only the few rows left after the last page are looked at: walking all
    // rows after every page grows with the square of the rows.
    auto allMarkers = [&] {
        for (int r = end; r < rows; ++r)
            if (!IsPageBreakRow(r))
                return false;
        return true;
    };
    const bool complete = end >= rows || (o.headerBreak && IsPageBreakRow(end))
                          || (sheetCount >= n + 1 && left > breaks)
                          || (left <= breaks && (sheetCount >= n + 1 || allMarkers()));
    if (!complete)
        return;
    m_sheets.push_back(TableSheet{sheetStart, sheetCount});
    sheetStart = int(m_pages.size());
    sheetCount = 0;
}

int CTblPrtObj::SplitPages(const TableSplitOptions &o)
{
    const int rows = RowCount();
    int maxRows = m_nPage1Rows;
    int E = s.endline;
    int topY = s.pnt.y;
    int group = 1;
    bool summaryDoesNotFit = false;
    const bool onePage = (o.excelDevice || !o.output) && o.pageMode == 1 && o.onePage;
    if (o.pageMode != 0)
        maxRows = rows;
    CalcRowLineCounts(o.device);
    m_nRunningPageHeight = clampToInt(1LL * s.TytlHi - topY);
    m_pages.clear();
    m_sheets.clear();
    m_bExtraPage = 0;
    m_nGridReserve = std::max(0, o.gridHeight);
    m_bRestartAreas = o.firstAreaAfterBreak ? 1 : 0;
    int sheetCount = 0;
    int sheetStart = 0;
    int i = 0;
    while (i < rows) {
        const int start = i;
        bool forced = false;
        // Every row the page takes is asked whether it is a marker, but a
        // list's rows and a row taken without fitting.
        bool markersInside = o.continuous;
        for (int j = 0; j < maxRows && i < rows; ++j) {
            if (o.pageMode == 0) {
                if (!FitRow(j, topY, E, i, summaryDoesNotFit, o.printing)) {
                    // A row taller than the whole area still takes a page of its own.
                    if (j == 0) {
                        ++i;
                        markersInside = true;
                    }
                    break;
                }
            }
            // A list output runs on past the markers: the rows after one
            // would stand on a page the list never writes.
            if (!o.continuous && IsPageBreakRow(i)) {
                forced = true;
                ++i;
                break;
            }
            ++i;
        }
        // Page 1 may take no rows; later pages take one at least.
        if (i == start && maxRows <= 0 && !m_pages.empty()) {
            ++i;
            markersInside = true;
        }
        const int end = forced ? i - 1 : i;
        int breakEnd = forced || i >= rows ? 1 : 0;
        if (!o.continuous && !forced && i < rows && IsPageBreakRow(i)) {
            ++i;
            forced = true;
            breakEnd = 1;
        }
        addPage(0, start, end, group, breakEnd, sheetCount, sheetStart, o);
        m_pages.back().markersInside = markersInside;
        if (forced)
            ++group;
        if (o.firstAreaAfterBreak && forced) {
            maxRows = m_nPage1Rows;
            E = s.endline;
            topY = s.pnt.y;
        } else {
            maxRows = m_nPage2Rows;
            E = s.nextendline;
            topY = s.nextpnt.y;
        }
        if (onePage || o.pageMode != 0)
            maxRows = rows;
        if (rows - i == 1 && IsPageBreakRow(i))
            break;
        if (i < rows)
            m_nRunningPageHeight = clampToInt(1LL * s.TytlHi - topY);
    }
    if (s.BottomColmCnt > 0)
        m_nRunningPageHeight = clampToInt(1LL * m_nRunningPageHeight + s.BottomHi);
    const bool extraSummary =
        summaryDoesNotFit
        || (o.gridHeight > 0 && 1LL * E - m_nTableBottom - o.gridHeight < 0);
    if (s.OutlineType != 0)
        m_nTableBottom = m_nRunningPageHeight;
    else
        m_nTableBottom = m_pages.size() > 1 ? s.nextendline : s.endline;
    int pages = int(m_pages.size());
    if (extraSummary) {
        addPage(1, rows, rows, group, 1, sheetCount, sheetStart, o);
        m_bExtraPage = 1;
        ++pages;
    } else if (o.largestGrid > 0 && o.pageHeight > 0
               && o.pageHeight - 50LL < 1LL * o.largestGrid + m_nTableBottom - o.gridHeight) {
        addPage(2, rows, rows, group, 1, sheetCount, sheetStart, o);
        m_bExtraPage = 1;
        ++pages;
    }
    if (pages == 0 && s.colmCnt > 0)
        pages = 1;
    m_nPageCount = pages;
    return pages;
}
