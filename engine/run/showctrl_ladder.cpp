// CShowCtrl: the ladder layout. Objects are put into the bands their
// reference points lie in; the records of a run are laid out as band rows on
// ladder pages (report header, page header, group headers, detail rows, group
// footers, detail footer, page footer, report footer), reading the break
// marks the feeder wrote.

#include "engine/run/showctrl.h"

#include "engine/grid/gridobj.h"
#include "engine/model/ladderbands.h"
#include "engine/model/printobjs.h"
#include "engine/run/objectkinds.h"

#include <algorithm>
#include <climits>
#include <vector>
#include <cstdlib>

namespace {

using namespace ladder;

constexpr int kGroupMarkBits = 0xFF;
// The page rule of a grid that prints with the report footer.
constexpr int kGridReportFooterPage = -3;

// The report-footer flag of the kinds that carry one.
template <class Object>
bool footerFlagOf(const CDrawObj *object, int *flag)
{
    if (const auto *typed = dynamic_cast<const Object *>(object)) {
        *flag = typed->m_data.m_bReportFooter;
        return true;
    }
    return false;
}

int reportFooterFlag(const CDrawObj *object)
{
    // A grid belongs to the report footer by its page rule.
    if (const auto *grid = dynamic_cast<const CGridObj *>(object))
        return grid->d.PRINTPAGE == kGridReportFooterPage ? 1 : 0;
    int flag = 0;
    footerFlagOf<CLinePrntObj>(object, &flag) || footerFlagOf<CPolyLinePrntObj>(object, &flag)
        || footerFlagOf<CStaticPrntObj>(object, &flag) || footerFlagOf<CStrPrntObj>(object, &flag)
        || footerFlagOf<CBitmapPrntObj>(object, &flag)
        || footerFlagOf<CBarCodePrntObj>(object, &flag)
        || footerFlagOf<CStampPrntObj>(object, &flag);
    return flag;
}

// The repeat mode ("R") of the kinds whose band change adjusts it.
std::int8_t *repeatModeOf(CDrawObj *object)
{
    if (auto *text = dynamic_cast<CStrPrntObj *>(object))
        return &text->m_data.m_nDataSet;
    if (auto *image = dynamic_cast<CBitmapPrntObj *>(object))
        return &image->m_data.m_nDataSet;
    if (auto *barcode = dynamic_cast<CBarCodePrntObj *>(object))
        return &barcode->m_data.m_nDataSet;
    return nullptr;
}


} // namespace

int CShowCtrl::GetBandOffset(int code) const
{
    const auto &v = m_doc.layout.m_nLadderValues;
    switch (code) {
    case 1: return v[kReportHeaderEdge] / 10;
    case 2: return v[kDetailTop] / 10;
    case 3: return v[kDetailLowerLimit] / 10;
    case 4: return v[kFooterTop] / 10;
    default: break;
    }
    const int nn = code % 100;
    const int groups = int(m_doc.layout.m_ladderGroups.size());
    if (nn < 1 || nn > groups)
        return 0;
    const CRaderGroup &group = *m_doc.layout.m_ladderGroups[size_t(nn - 1)];
    if (code / 100 == 5)
        return group.m_nHeaderBottom / 10;
    if (code / 100 == 6)
        return int((qint64(group.m_nFooterTop) - group.m_nFooterHeight) / 10);
    return 0;
}


int CShowCtrl::GetLadderSectionAt(long long x, long long y) const
{
    return Bands(m_doc.layout).sectionAt(x, y);
}

void CShowCtrl::AssignLadderSections(int keep)
{
    LayoutSettings &l = m_doc.layout;
    const auto &v = l.m_nLadderValues;
    m_nLadderPitch = v[kDetailBottom] - v[kDetailTop];
    m_nLadderRowsPerPage =
        m_nLadderPitch != 0 ? (v[kDetailLowerLimit] - v[kDetailTop]) / m_nLadderPitch : 0;
    LayoutLadderGroups();
    const Bands bands(l);
    const bool hasReportFooter = v[kReportFooterHeight] < 0;
    for (CDrawObj *object : m_doc.m_objects) {
        POINT point{};
        if (!ObjectReferencePoint(object, &point))
            continue;
        const long long x = qint64(point.x) * 10;
        const long long y = qint64(point.y) * 10;
        int band = bands.sectionAt(x, y);
        if (hasReportFooter && reportFooterFlag(object)) {
            band = kBandReportFooter;
        } else if (band == kBandDetail && y == v[kDetailBottom]) {
            // An object that starts on the detail band's lower edge and
            // reaches below it belongs to the group footer under the band.
            const RECT r = object->m_rect;
            if (std::min(r.top, r.bottom) < point.y) {
                if (const int footer = bands.footerAt(y))
                    band = footer;
            }
        }
        if (object->m_nBand == band)
            continue;
        if (std::int8_t *repeat = repeatModeOf(object)) {
            if (band == kBandPageHeader && *repeat == 2)
                *repeat = 1;
            else if ((band == kBandDetailFooter || band == kBandPageFooter) && *repeat == 1)
                *repeat = keep ? 0 : 2;
        }
        object->m_nBand = band;
        m_bLayoutChanged = 1;
    }
}

void CShowCtrl::ClearLadderPages()
{
    m_ladderPages.clear();
}

int CShowCtrl::IsPageStartOfBreak(int n) const
{
    switch (m_doc.layout.m_nSheetType) {
    case 2:
        if (n < 1 || n > int(m_ladderPages.size()))
            return 1;
        return m_ladderPages[size_t(n - 1)].bEndsAtBreak;
    case 1:
        if (n < 1 || n > int(m_sheets.size()))
            return 1;
        return m_sheets[size_t(n - 1)].nKind;
    default:
        // Tables number their break blocks with their pages.
        return 0;
    }
}

namespace {

// One pagination run. Positions run in the form's ladder unit (0.1 mm, or
// 0.01 mm with the fine-height flag) with y up; bands are stored in 0.1 mm.
class LadderPaginator
{
public:
    static constexpr long long kNoFit = LLONG_MIN;

    LadderPaginator(CShowCtrl &engine, int records)
        : m_engine(engine), m_records(records),
          m_v(engine.m_doc.layout.m_nLadderValues),
          m_unit(engine.m_doc.options.m_bLadderHeightError ? 1 : 10),
          m_continuous(engine.m_nContinuousOutput == 1 || engine.m_nContinuousOutput == 2),
          m_design(engine.m_bDesignDisplay != 0), m_printing(engine.m_bPrinting != 0),
          m_optionT(engine.m_doc.layout.m_bLadderT != 0)
    {
        for (const auto &group : engine.m_doc.layout.m_ladderGroups)
            m_groups.push_back(group.get());
        // The mark byte has eight group bits; a form may not hold more groups.
        if (m_groups.size() > 8)
            m_groups.resize(8);
        m_groupTop = m_groups.empty() ? m_v[kDetailTop] : m_groups.back()->m_nHeaderBottom;
        m_repeatGroups = engine.CollectGroupBits(0, 2) & kGroupMarkBits;
        // Report-footer grids that grow with their rows make the footer
        // taller; their extent is in 0.1 mm whatever the running unit.
        m_footerGridExtent = qint64(engine.GetReportFooterGridExtent()) * 10 / m_unit;
    }

    int run()
    {
        m_engine.m_ladderPages.clear();
        m_engine.m_sheets.clear();
        const int all = (1 << m_groups.size()) - 1;
        m_page = CLaderPage{1, {}, 0, 1, 0};
        m_pageInBlock = 1;
        m_blockStart = 1;
        long long y = place(kBandReportHeader, 1, 0, true);
        y = place(kBandPageHeader, 1, y, true);
        y = placeGroupHeaders(0, all, 1, y);
        for (int j = 1; j <= m_records; ++j) {
            const std::uint16_t mark = j - 1 < int(m_engine.m_recordMarks.size())
                ? m_engine.m_recordMarks[size_t(j - 1)]
                : 0;
            const int groups = mark & kGroupMarkBits & all;
            // A break before the first row would only leave an empty page.
            const bool pageBreak =
                (mark & CShowCtrl::kMarkPageBreak) != 0 && !m_continuous && m_rowsPlaced > 0;
            if (groups != 0 || pageBreak) {
                y = placeGroupFooters(groups, j - 1, y);
                if (pageBreak) {
                    m_page.bEndsAtBreak = 1;
                    m_blockStart = j;
                    y = startPage(-1, j, y);
                    y = placeGroupHeaders(1, groups, j, y);
                } else {
                    y = placeGroupHeaders(0, groups, j, y);
                }
            }
            const long long before = y;
            y = place(kBandDetail, j, before, m_fresh);
            if (y == kNoFit) {
                y = startPage(2, j, before);
                y = placeGroupHeaders(1, groups, j, y);
                y = place(kBandDetail, j, y, true);
            }
            if (m_v[kDetailBottom] != m_v[kDetailTop]) {
                ++m_rowsPlaced;
                m_fresh = false;
            }
        }
        const bool hasReportFooter = m_v[kReportFooterHeight] < 0;
        if (m_design && hasReportFooter) {
            y = placeGroupFooters(all, m_records, y);
            m_page.bEndsAtBreak = 1;
            y = place(kBandDetailFooter, m_records, y, true);
            place(kBandPageFooter, m_records, y, true);
            if (!m_groups.empty()) {
                addPage(1);
                m_pageInBlock = 1;
                openPage();
                y = 0;
            }
            placeReportFooter(m_records, y);
        } else {
            y = placeGroupFooters(all, m_records, y);
            m_page.bEndsAtBreak = 1;
            y = place(kBandDetailFooter, m_records, y, true);
            const long long before = y;
            y = placeReportFooter(m_records, y);
            if (y == before)
                place(kBandPageFooter, m_records, y, true);
        }
        m_page.bEndsAtBreak = 1;
        addPage(2);
        return m_pageNumber;
    }

private:
    long long unit(long long value) const { return value / m_unit; }

    // The y a band is stored at: 0.1 mm.
    int stored(long long y) const { return int(m_unit == 1 ? y / 10 : y); }

    void add(int band, int record, long long y)
    {
        m_page.elements.push_back(LADERELEMENT{band, stored(y), record});
    }

    // Places a band (or only tests it); the new y, or kNoFit when it does not
    // fit and force is off. Bands that have no room in the form are not placed
    // and leave y as it was.
    long long place(int band, int record, long long y, bool force, bool testOnly = false)
    {
        const bool test = !m_continuous && !force;
        switch (band) {
        case kBandReportHeader:
            if (m_v[kReportHeaderEdge] >= 0)
                return y;
            if (!testOnly)
                add(band, record, 0);
            return unit(m_v[kReportHeaderEdge]);
        case kBandPageHeader:
            if (qint64(m_v[kReportHeaderEdge]) - m_groupTop <= 0)
                return y;
            if (!testOnly)
                add(band, record, y);
            return y + unit(m_groupTop) - unit(m_v[kReportHeaderEdge]);
        case kBandDetail: {
            if (m_v[kDetailBottom] == m_v[kDetailTop])
                return y;
            const long long height = unit(m_v[kDetailTop] - m_v[kDetailBottom]);
            if (test && y - height < unit(m_v[kDetailLowerLimit]))
                return kNoFit;
            if (!testOnly)
                add(band, record, y);
            return y - height;
        }
        case kBandDetailFooter:
            if (qint64(m_v[kDetailBottom]) - m_v[kDetailLowerLimit] <= 0)
                return y;
            if (!testOnly) {
                const bool designFirst = m_design && !m_printing && m_pageNumber == 1;
                add(band, record, designFirst ? unit(m_v[kDetailLowerLimit]) : y);
            }
            return y + unit(m_v[kFooterTop]) - unit(m_v[kDetailLowerLimit]);
        case kBandPageFooter:
            if (!testOnly)
                m_page.elements.push_back(LADERELEMENT{band, m_v[kFooterTop] / 10, record});
            return y;
        case kBandReportFooter: {
            const long long height = reportFooterHeight();
            if (test && y + height < unit(m_v[kFooterTop]))
                return kNoFit;
            if (!testOnly)
                add(band, record, m_design ? 0 : y);
            return y + unit(m_v[kReportFooterHeight]);
        }
        default: break;
        }
        const int k = band % 100 - 1;
        if (k < 0 || k >= int(m_groups.size()))
            return y;
        const CRaderGroup &group = *m_groups[size_t(k)];
        const int height = band / 100 == 5 ? group.m_nHeaderHeight : group.m_nFooterHeight;
        if (height == 0)
            return y;
        if (test && qint64(height) + y * m_unit < m_v[kDetailLowerLimit])
            return kNoFit;
        if (!testOnly)
            add(band, record, y);
        return y + height / m_unit;
    }

    // The report footer's height in the running unit (negative), lengthened
    // to the lowest report-footer grid that grows with its rows.
    long long reportFooterHeight() const
    {
        return std::min(unit(m_v[kReportFooterHeight]), m_footerGridExtent);
    }

    void addPage(int kind)
    {
        m_page.nPage = m_pageNumber;
        m_page.nPageInBlock = m_pageInBlock;
        m_page.nRows = int(std::count_if(m_page.elements.begin(), m_page.elements.end(),
                                         [](const LADERELEMENT &e) { return e.nBand == 2; }));
        const int n = m_engine.m_doc.paper.m_nFoldCount;
        auto &sheets = m_engine.m_sheets;
        const int entries = int(sheets.size());
        if (n <= 0) {
            sheets.push_back(SEELPAGEINFO{entries, 1, 0, std::uint8_t(kind)});
        } else if (m_pageNumber % (n + 1) == 0 || kind == 2) {
            sheets.push_back(
                SEELPAGEINFO{(n + 1) * entries, std::int16_t(n + 1), 0, std::uint8_t(kind)});
        }
        m_engine.m_ladderPages.push_back(std::move(m_page));
        m_page = CLaderPage{};
    }

    void openPage()
    {
        ++m_pageNumber;
        m_page = CLaderPage{m_pageNumber, {}, 0, m_pageInBlock, 0};
        m_fresh = true;
    }

    // Closes the page with its detail footer and page footer and opens the
    // next one with its page header: kind -1 after a page break, else 2.
    long long startPage(int kind, int record, long long y)
    {
        y = place(kBandDetailFooter, record - 1, y, true);
        place(kBandPageFooter, record - 1, y, true);
        addPage(1);
        m_pageInBlock = kind == -1 ? 1 : m_pageInBlock + 1;
        openPage();
        const long long top = m_pageInBlock == 1 && m_optionT ? 0 : unit(m_v[kLaterPageStart]);
        return place(kBandPageHeader, m_blockStart, top, true);
    }

    // Group headers, outermost first: mode 0 the groups of mask, 1 those and
    // the groups that repeat their headers, 2 only the repeating groups.
    long long placeGroupHeaders(int mode, int mask, int record, long long y)
    {
        const int count = int(m_groups.size());
        if (mode == 1)
            mask |= m_repeatGroups;
        else if (mode == 2)
            mask = m_repeatGroups;
        if (mask == 0)
            return y;
        if (!m_continuous && !m_fresh) {
            // The headers move to a new page with the first row under them.
            long long test = y;
            bool fits = true;
            for (int k = count - 1; k >= 0 && fits; --k) {
                if (mask & (1 << k)) {
                    test = place(501 + k, record, test, false, true);
                    fits = test != kNoFit;
                }
            }
            if (fits)
                fits = place(kBandDetail, record, test, false, true) != kNoFit;
            if (!fits) {
                y = startPage(2, record, y);
                mask |= m_repeatGroups;
            }
        }
        for (int k = count - 1; k >= 0; --k) {
            if (!(mask & (1 << k)))
                continue;
            long long next = place(501 + k, record, y, m_fresh);
            if (next == kNoFit) {
                y = startPage(2, record, y);
                // The outer groups that repeat their headers open the page.
                for (int outer = count - 1; outer > k; --outer) {
                    if ((m_repeatGroups & (1 << outer)) && (mask & (1 << outer)))
                        y = place(501 + outer, record, y, true);
                }
                next = place(501 + k, record, y, true);
            }
            y = next;
        }
        return y;
    }

    long long placeGroupFooters(int mask, int record, long long y)
    {
        const int count = int(m_groups.size());
        // Footer-first footers end at the detail lower limit on paper; on the
        // designer's screen they follow the last row.
        const bool anchored = m_printing || !m_design;
        for (int k = 0; k < count; ++k) {
            if (!(mask & (1 << k)))
                continue;
            const CRaderGroup &group = *m_groups[size_t(k)];
            const auto footerY = [&](long long running) {
                if (!anchored || !group.m_bFooterFirst)
                    return running;
                const long long anchor =
                    unit(qint64(m_v[kDetailLowerLimit]) - group.m_nFooterHeight);
                return running < anchor ? unit(m_v[kDetailLowerLimit]) : anchor;
            };
            long long next = place(601 + k, record, footerY(y), m_fresh);
            if (next == kNoFit) {
                y = startPage(2, record + 1, y);
                y = placeGroupHeaders(2, 0, record, y);
                next = place(601 + k, record, footerY(y), true);
            }
            y = next;
            m_fresh = false;
        }
        return y;
    }

    long long placeReportFooter(int record, long long y)
    {
        if (place(kBandReportFooter, record, y, m_fresh, true) == kNoFit) {
            place(kBandPageFooter, record, y, true);
            addPage(1);
            ++m_pageInBlock;
            openPage();
            y = unit(m_v[kLaterPageStart]);
        }
        return place(kBandReportFooter, record, y, true);
    }

    CShowCtrl &m_engine;
    const int m_records;
    const std::array<int, 9> &m_v;
    const int m_unit;
    const bool m_continuous;
    const bool m_design;
    const bool m_printing;
    const bool m_optionT;
    std::vector<const CRaderGroup *> m_groups;
    long long m_groupTop = 0;
    long long m_footerGridExtent = 0;
    int m_repeatGroups = 0;
    CLaderPage m_page;
    int m_pageNumber = 1;
    int m_pageInBlock = 1;
    int m_blockStart = 1;
    int m_rowsPlaced = 0;
    // Nothing but headers has been placed on the page since it began: what
    // does not fit here fits nowhere, and is placed anyway.
    bool m_fresh = true;
};

} // namespace

int CShowCtrl::PaginateLadder(int records)
{
    m_nLadderPitch = m_doc.layout.m_nLadderValues[kDetailBottom]
        - m_doc.layout.m_nLadderValues[kDetailTop];
    LadderPaginator paginator(*this, std::max(records, 0));
    return paginator.run();
}

int CShowCtrl::CountLadderPages(CFDC *)
{
    m_nLadderPitch = m_doc.layout.m_nLadderValues[kDetailBottom]
        - m_doc.layout.m_nLadderValues[kDetailTop];
    int records = m_nRecordCounter + m_bRecordOpen;
    m_bGroupHeaderDisplay = 0;
    // The designer's screen shows one row under the group headers; the
    // control draws no design display.
    if (!m_bPrinting && !m_bControlHost) {
        if (!m_doc.layout.m_ladderGroups.empty())
            m_bGroupHeaderDisplay = 1;
        if (records == 0 && m_bHasData)
            records = m_nLadderRowsPerPage;
    }
    m_nTotalPages = PaginateLadder(records);
    if (m_bGroupHeaderDisplay)
        PaginateLadder(std::min(records, 1));
    LinkAggregateFields();
    return 1;
}
