#pragma once
// The bands of a ladder form as ranges of y (0.01 mm, y up) within the
// ladder's left and right edges, and the band a point lies in. One rule for
// the run (which band an object prints with) and the designer (which band a
// click names).

#include "engine/model/formdocument.h"
#include "engine/model/formrecords.h"

#include <algorithm>
#include <vector>

namespace ladder {

// The ladder area settings, by their place in the "@LadderType" line.
enum LadderValue {
    kPaperLeft = 0,
    kPaperRight = 1,
    kReportHeaderEdge = 2,
    kDetailTop = 3,
    kDetailBottom = 4,
    kDetailLowerLimit = 5,
    kFooterTop = 6,
    kLaterPageStart = 7,
    kReportFooterHeight = 8,
};

// Band codes an object carries.
constexpr int kBandReportHeader = 0;
constexpr int kBandPageHeader = 1;
constexpr int kBandDetail = 2;
constexpr int kBandDetailFooter = 3;
constexpr int kBandPageFooter = 4;
constexpr int kBandReportFooter = 5;
constexpr int kBandGroupHeader = 501;   // + list position
constexpr int kBandGroupFooter = 601;

struct Range {
    long long low = 0;
    long long high = 0;  // [low, high)
    bool contains(long long y) const { return y >= low && y < high; }
};

struct Bands {
    long long left = 0, right = 0;
    Range reportHeader, pageHeader, detail, detailFooter;
    std::vector<Range> headers, footers;

    explicit Bands(const LayoutSettings &l)
    {
        const auto &v = l.m_nLadderValues;
        left = std::min(v[kPaperLeft], v[kPaperRight]);
        right = std::max(v[kPaperLeft], v[kPaperRight]);
        const auto &groups = l.m_ladderGroups;
        long long pageHeaderLow = v[kDetailTop];
        if (!groups.empty())
            pageHeaderLow = (long long)groups.back()->m_nHeaderBottom + 1;
        reportHeader = Range{v[kReportHeaderEdge], 0};
        pageHeader = Range{pageHeaderLow, v[kReportHeaderEdge]};
        detail = Range{v[kDetailBottom], (long long)v[kDetailTop] + 1};
        detailFooter = Range{v[kFooterTop], (long long)v[kDetailLowerLimit] + 10};
        for (const auto &group : groups) {
            headers.push_back(Range{(long long)group->m_nHeaderBottom + group->m_nHeaderHeight + 1,
                                    (long long)group->m_nHeaderBottom + 1});
            footers.push_back(Range{(long long)group->m_nFooterTop + 1,
                                    (long long)group->m_nFooterTop - group->m_nFooterHeight + 1});
        }
    }
    // The group footer holding y (601 up), or 0.
    int footerAt(long long y) const
    {
        for (size_t k = 0; k < footers.size(); ++k) {
            if (footers[k].contains(y))
                return kBandGroupFooter + int(k);
        }
        return 0;
    }
    // The band at (x, y): the page footer outside every other band.
    int sectionAt(long long x, long long y) const
    {
        if (x < left || x >= right)
            return kBandPageFooter;
        if (detail.contains(y))
            return kBandDetail;
        if (pageHeader.contains(y))
            return kBandPageHeader;
        if (detailFooter.contains(y))
            return kBandDetailFooter;
        if (reportHeader.contains(y))
            return kBandReportHeader;
        for (size_t k = 0; k < headers.size(); ++k) {
            if (headers[k].contains(y))
                return kBandGroupHeader + int(k);
        }
        const int footer = footerAt(y);
        return footer ? footer : kBandPageFooter;
    }
};

} // namespace ladder
