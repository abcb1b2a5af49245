/*
 * Supplies the fixed layouts, captions and list helpers used by the wizard. The pattern tables
 * hold rectangles for each paper variant, and PatternAreas copies the chosen entry into PTNDATA
 * values that the caller owns. StripSequenceMarks and IndexOfColumn keep no state. SelectionOrder
 * does: Press updates the pick order after the list has changed its own selection, and Reconcile
 * checks that order against the selection when a drag starts.
 */
#include "designer/wizard/wizardlists.h"

#include <algorithm>
#include <array>

namespace wizard {

namespace {

struct Area {
    short l, t, r, b, band;
};

using AreaList = std::vector<Area>;

const std::array<AreaList, kPatternCount> &PortraitPatterns()
{
    static const std::array<AreaList, kPatternCount> patterns{{
        {{37, 31, 146, 74, 0}, {37, 79, 89, 122, 1}, {94, 79, 146, 122, 1}, {37, 127, 146, 170, 2}},
        {{37, 31, 146, 74, 0}, {37, 79, 70, 122, 1}, {75, 79, 108, 122, 1}, {113, 79, 146, 122, 1},
         {37, 127, 146, 170, 2}},
        {{37, 31, 146, 74, 0}, {37, 79, 146, 122, 1}, {37, 127, 146, 170, 2}},
        {{37, 31, 89, 74, 0}, {94, 31, 146, 74, 0}, {37, 79, 146, 122, 1}, {37, 127, 146, 170, 2}},
        {{37, 31, 146, 74, 0}, {37, 79, 89, 170, 1}, {94, 79, 146, 170, 1}},
        {{37, 31, 146, 74, 0}, {37, 79, 70, 170, 1}, {75, 79, 108, 170, 1}, {113, 79, 146, 170, 1}},
        {{37, 31, 89, 74, 0}, {94, 31, 146, 74, 0}, {37, 79, 89, 122, 1}, {94, 79, 146, 122, 1},
         {37, 127, 89, 170, 2}, {94, 127, 146, 170, 2}},
        {{37, 31, 70, 74, 0}, {75, 31, 108, 74, 0}, {113, 31, 146, 74, 0}, {37, 79, 70, 122, 1},
         {75, 79, 108, 122, 1}, {113, 79, 146, 122, 1}, {37, 127, 70, 170, 2},
         {75, 127, 108, 170, 2}, {113, 127, 146, 170, 2}},
    }};
    return patterns;
}

const std::array<AreaList, kPatternCount> &LandscapePatterns()
{
    // The areas lie within 11 to 170 across and 56 to 144 down. In the last two patterns the band
    // follows the column (left 0, middle 1, right 2), whereas the portrait table numbers those
    // bands by row.
    static const std::array<AreaList, kPatternCount> patterns{{
        {{11, 56, 170, 82, 0}, {11, 87, 88, 113, 1}, {93, 87, 170, 113, 1}, {11, 118, 170, 144, 2}},
        {{11, 56, 170, 82, 0}, {11, 87, 60, 113, 1}, {66, 87, 115, 113, 1}, {121, 87, 170, 113, 1},
         {11, 118, 170, 144, 2}},
        {{11, 56, 170, 82, 0}, {11, 87, 170, 113, 1}, {11, 118, 170, 144, 2}},
        {{11, 56, 88, 82, 0}, {93, 56, 170, 82, 0}, {11, 87, 170, 113, 1}, {11, 118, 170, 144, 2}},
        {{11, 56, 170, 82, 0}, {11, 87, 88, 144, 1}, {93, 87, 170, 144, 1}},
        {{11, 56, 170, 82, 0}, {11, 87, 60, 144, 1}, {66, 87, 115, 144, 1}, {121, 87, 170, 144, 1}},
        {{11, 56, 60, 97, 0}, {11, 103, 60, 144, 0}, {66, 56, 115, 97, 1}, {66, 103, 115, 144, 1},
         {121, 56, 170, 97, 2}, {121, 103, 170, 144, 2}},
        {{11, 56, 60, 82, 0}, {11, 87, 60, 113, 0}, {11, 118, 60, 144, 0}, {66, 56, 115, 82, 1},
         {66, 87, 115, 113, 1}, {66, 118, 115, 144, 1}, {121, 56, 170, 82, 2},
         {121, 87, 170, 113, 2}, {121, 118, 170, 144, 2}},
    }};
    return patterns;
}

bool IsSequenceMark(char16_t c)
{
    if (c == u'_' || c == u'-' || c == u'.')
        return true;
    if ((c >= u'0' && c <= u'9') || (c >= u'\uFF10' && c <= u'\uFF19'))
        return true;
    // Covers circled 1 to circled 10; a circled 11 stays in the caption.
    if (c >= u'\u2460' && c <= u'\u2469')
        return true;
    static constexpr std::u16string_view kOthers = u"一二三四五六七八九○前中後今々";
    return kOthers.find(c) != std::u16string_view::npos;
}

} // namespace

QString PatternCaption(int index)
{
    static const char16_t *const kCaptions[kPatternCount] = {
        u"明細2分割", u"明細3分割", u"明細分割なし", u"ヘッダー2分割",
        u"明細2分割\n(フッターなし)", u"明細3分割\n(フッターなし)", u"6分割", u"9分割"};
    return index >= 0 && index < kPatternCount ? QString::fromUtf16(kCaptions[index]) : QString();
}

std::vector<PTNDATA> PatternAreas(int index, int variant)
{
    std::vector<PTNDATA> areas;
    if (index < 0 || index >= kPatternCount)
        return areas;
    // Any variant other than 1 gets the portrait table. The range check has to come first, since a
    // negative index cast to size_t would lie far outside the array.
    const AreaList &list = variant == 1 ? LandscapePatterns()[size_t(index)]
                                        : PortraitPatterns()[size_t(index)];
    for (const Area &a : list)
        areas.push_back(PTNDATA{a.l, a.t, a.r, a.b, 0, a.band});
    return areas;
}

// Each rectangle is the bounding box of the split patterns of the same variant, so it has to
// change together with those tables.
PTNDATA LabelSheetArea(int variant)
{
    return variant == 1 ? PTNDATA{11, 56, 170, 144, 0, 0} : PTNDATA{37, 31, 146, 170, 0, 0};
}

QString StripSequenceMarks(const QString &caption)
{
    QString base;
    base.reserve(caption.size());
    // Marks are dropped wherever they stand, so "A-1B2" becomes "AB", and a caption made of marks
    // alone becomes empty.
    for (const QChar c : caption) {
        if (!IsSequenceMark(c.unicode()))
            base.append(c);
    }
    return base;
}

int IndexOfColumn(const std::vector<GRPCSVDATA> &items, int column)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].column == column)
            return int(i);
    }
    return -1;
}

void SelectionOrder::Press(int hit, const std::vector<int> &selected, bool ctrl, bool shift)
{
    if (hit < 0) {
        m_rows = selected;
        return;
    }
    if (selected.size() == 1) {
        m_rows = {selected.front()};
        return;
    }
    if (selected.empty())  // a Ctrl click that unselected the last row
        return m_rows.clear();
    // The sizes tell whether the click selected or unselected the row. With order {2, 5, 7}, a
    // Ctrl click leaving {2, 7} selected erases 5 and adds nothing; with order {2, 5} and {2, 5,
    // 9} selected, 9 goes to the end.
    if (ctrl) {
        const auto found = std::find(m_rows.begin(), m_rows.end(), hit);
        if (found != m_rows.end())
            m_rows.erase(found);
        if (m_rows.size() < selected.size())
            m_rows.push_back(hit);
    }
    // Extends the order from the last picked row towards the hit row, in the direction of travel:
    // {3} with a hit on 6 gives {3, 4, 5, 6}, a hit on 1 gives {3, 2, 1}. A hit on the last row
    // itself adds nothing.
    if (shift && !m_rows.empty()) {
        const int last = m_rows.back();
        if (last < hit) {
            for (int r = last + 1; r <= hit; ++r)
                m_rows.push_back(r);
        } else {
            for (int r = last - 1; r >= hit; --r)
                m_rows.push_back(r);
        }
    }
}

void SelectionOrder::Reconcile(const std::vector<int> &selected)
{
    if (selected.size() == 1) {
        m_rows = selected;
        return;
    }
    // Compares contents, not order: {5, 2} is kept for the selection {2, 5}, but gives way to {2,
    // 6} when that is selected.
    bool same = m_rows.size() == selected.size();
    for (size_t i = 0; same && i < selected.size(); ++i)
        same = std::find(m_rows.begin(), m_rows.end(), selected[i]) != m_rows.end();
    if (!same)
        m_rows = selected;
}

} // namespace wizard
