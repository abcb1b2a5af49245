// CShowCtrl: ladder groups, grouped selections and the small accessors.

#include "engine/run/showctrl.h"

#include "engine/model/drawobj.h"

#include <QStringList>

#include <algorithm>
#include <climits>

void CShowCtrl::GetPaperSize(QString *name, std::int16_t *orientation, int *height,
                             int *width) const
{
    if (orientation)
        *orientation = m_nOrientation;
    const bool none = m_szPaperName.isEmpty();
    if (name)
        *name = none ? QStringLiteral("A4") : m_szPaperName;
    if (height)
        *height = none ? 0 : m_nPaperHeight;
    if (width)
        *width = none ? 0 : m_nPaperWidth;
}

int CShowCtrl::SetDataMargin(int x, int y)
{
    m_nMarginX = x;
    m_nMarginY = y;
    return 1;
}

int CShowCtrl::CollectGroupBits(int start, int kind) const
{
    int sum = 0;
    // Bits beyond the width of an int cannot be named; a file may hold more groups.
    const int groups = std::min<int>(int(m_ladderGroups.size()), 31);
    for (int i = 0; i < groups; ++i) {
        if (!m_ladderGroups[size_t(i)]->m_bHeaderEachPage)
            continue;
        if (kind == 1)
            start |= 1 << i;
        else
            sum += 1 << i;
    }
    if (kind == 1)
        return start;
    return kind == 2 ? sum : start + sum;
}

int CShowCtrl::AddGroupSelectItems(const QString &text, int listNumber)
{
    if (listNumber < 0 || listNumber >= kGroupSelectLists)
        return 0;
    QString line = text;
    while (!line.isEmpty() && (line.back().unicode() <= 13 || line.back() == QLatin1Char(' ')
                               || line.back() == QChar(0x3000)))
        line.chop(1);
    int added = 0;
    for (const QString &part : line.split(QLatin1Char(','))) {
        bool ok = false;
        const int place = part.trimmed().toInt(&ok);
        // A place past the end of the list names no object.
        CDrawObj *object = ok ? ObjectAt(place) : nullptr;
        if (!object)
            continue;
        m_groupSelect[size_t(listNumber)].push_back(object);
        added = 1;
    }
    m_nGroupSelectCount = int(std::count_if(m_groupSelect.begin(), m_groupSelect.end(),
                                            [](const auto &group) { return !group.empty(); }));
    return added;
}

int CShowCtrl::AddGroupSelectLine(const QString &line, int groupNumber)
{
    const int added = AddGroupSelectItems(line.trimmed(), groupNumber);
    UpdateGroupSelectRects(1);
    return added;
}

void CShowCtrl::UpdateGroupSelectRects(int refresh)
{
    for (int i = 0; i < kGroupSelectLists; ++i) {
        const auto &group = m_groupSelect[size_t(i)];
        GRPMOVEINFO &move = m_groupMoves[size_t(i)];
        move.slot = i;
        if (group.empty()) {
            move.rect = RECT{};
            continue;
        }
        RECT bounds = MakeNormalRect(group.front()->m_rect);
        for (const CDrawObj *object : group) {
            const RECT r = MakeNormalRect(object->m_rect);
            bounds.left = std::min(bounds.left, r.left);
            bounds.top = std::max(bounds.top, r.top);
            bounds.right = std::max(bounds.right, r.right);
            bounds.bottom = std::min(bounds.bottom, r.bottom);
        }
        move.rect = bounds;
        if (refresh && m_pView)
            m_pView->InvalidateFormRect(bounds, 4);
    }
}

int CShowCtrl::LayoutLadderGroups()
{
    // Heights come from the form file: summed in 64 bits, bands kept in range.
    const auto band = [](long long value) {
        return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
    };
    long long headers = 0;
    long long footers = 0;
    for (const auto &group : m_ladderGroups) {
        headers += group->m_nHeaderHeight;
        footers += group->m_nFooterHeight;
        group->m_nHeaderBottom = band(m_nLadderValues[3] - headers);
        group->m_nFooterTop = band(m_nLadderValues[4] + footers);
        int tags = 0;
        while (tags < CRaderGroup::kMaxBreakTags && !group->m_strBreakTags[size_t(tags)].isEmpty())
            ++tags;
        group->m_nBreakTagCount = tags;
    }
    return int(m_ladderGroups.size());
}

CRaderGroup *CShowCtrl::GetLadderGroup(int n) const
{
    if (n < 0 || m_ladderGroups.empty())
        return nullptr;
    return m_ladderGroups[std::min(size_t(n), m_ladderGroups.size() - 1)].get();
}

double PickAggregate(int code, double sum, int count, double maximum, double minimum)
{
    switch (code) {
    case 0: return sum;
    case 1: return count == 0 ? 0 : sum / count;
    case 2: return count;
    case 3: return maximum;
    case 4: return minimum;
    default: return 0;
    }
}
