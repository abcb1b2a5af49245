/*
 * Converts the ladder values between form coordinates and distances from the page corner, and
 * checks them in the shown form. LoadSettings applies the shifts and GetSettings undoes them, so
 * both need the same pair. Between the two, the user's changes go into m_shown and the fill
 * members, and Check judges m_shown without altering it.
 */
#include "ui/run/ladderarealogic.h"

#include "engine/model/formdocument.h"

namespace rundialogs {

namespace {

// Indexes into the stored and the shown values alike; the order must stay that of kFields.
enum { kLeft, kRight, kReportHeader, kDetail, kLower, kLimit, kFooter, kLater, kReportFooter };

}  // namespace

void LadderAreaLogic::LoadSettings(const LayoutSettings &layout, int xshift, int yshift)
{
    const auto &v = layout.m_nLadderValues;
    m_shown[kLeft] = v[kLeft] + xshift;
    m_shown[kRight] = v[kRight] + xshift;
    // Subtracting from yshift turns upward coordinates into downward distances: with yshift 1000,
    // a stored -2000 is shown as 3000.
    for (int i = kReportHeader; i <= kLater; ++i)
        m_shown[size_t(i)] = yshift - v[size_t(i)];
    // This one is a height: with yshift 1000, a stored -1500 is shown as 500, and GetSettings
    // turns 500 back into -1500.
    m_shown[kReportFooter] = -(v[kReportFooter] + yshift);
    m_colour = layout.m_clrLadderStripe;
    m_fill = layout.m_bLadderStripe;
    m_start = layout.m_bLadderStripeStart;
    m_hasGroups = !layout.m_ladderGroups.empty();
}

// Switching on starts from mid grey whatever colour was set before; switching off removes the
// colour, which also disables the colour controls.
void LadderAreaLogic::ChooseFill(int on)
{
    m_fill = on;
    m_colour = on ? RGB(128, 128, 128) : kColorNotSet;
}

// Returns the first rule broken, so the order of the tests decides which message appears and which
// field gets the focus.
Refusal LadderAreaLogic::Check() const
{
    const auto &s = m_shown;
    // The range of the report-footer height is the field's own prompt,
    // which comes before the dialog's checks.
    if (s[kReportFooter] < 0 || s[kReportFooter] > kMaxReportFooter)
        return {ReportFooter,
                QStringLiteral("0 から %1 までの整数を入力してください。").arg(kMaxReportFooter)};
    // Both limits start at 0, so until SetLimits has run every left edge above 0 is refused.
    if (s[kLeft] < 0 || s[kLeft] > m_paperXLimit)
        return {PaperLeft,
                QStringLiteral("用紙左上は０から%1の間で設定してください").arg(m_paperXLimit)};
    if (m_marginsShown) {
        if (s[kReportHeader] < 500 || s[kReportHeader] > s[kDetail])
            return {ReportHeader,
                    QStringLiteral("1ページ目ヘッダ境界は500からヘッダ境界の間で設定してください")};
    } else if (s[kReportHeader] < 0 || s[kReportHeader] > s[kDetail]) {
        return {ReportHeader,
                QStringLiteral("1ページ目ヘッダ境界は０からヘッダ境界の間で設定してください")};
    }
    // Equal header and detail boundaries pass the range test above and are refused here. The
    // lower-data boundary may equal the detail boundary, as GetSettings then separates them.
    if (!(s[kDetail] > s[kReportHeader]) || !(s[kLower] >= s[kDetail]))
        return {Detail, QStringLiteral(
                            "ヘッダ境界は1ページ目ヘッダ境界と下側データ境界の間で設定してください")};
    if (!(s[kLimit] >= s[kLower]))
        return {LowerData, QStringLiteral(
                               "下側データ境界はヘッダ境界と明細欄下側境界の間で設定してください")};
    if (!(s[kFooter] >= s[kLimit]))
        return {DetailLimit, QStringLiteral(
                                 "明細欄下側境界は下側データ境界とフッタ境界の間で設定してください")};
    if (s[kRight] < s[kLeft] || s[kRight] > m_paperXLimit)
        return {PaperRight,
                QStringLiteral("用紙右上は用紙左上から%1の間で設定してください").arg(m_paperXLimit)};
    if (s[kFooter] > m_footerLimit)
        return {Footer,
                QStringLiteral("フッタ境界は明細欄下側境界から%1の間で設定してください").arg(m_footerLimit)};
    return {};
}

LadderArea LadderAreaLogic::GetSettings(int xshift, int yshift) const
{
    LadderArea a;
    a.values[kLeft] = m_shown[kLeft] - xshift;
    a.values[kRight] = m_shown[kRight] - xshift;
    for (int i = kReportHeader; i <= kLater; ++i)
        a.values[size_t(i)] = yshift - m_shown[size_t(i)];
    // If detail and lower data are both shown as 5000 with yshift 0, both become -5000, and lower
    // data then moves to -5010, or to -5001 with groups.
    a.values[kReportFooter] = -(m_shown[kReportFooter] + yshift);
    // A detail row needs a height: a lower-data boundary not below the
    // detail boundary is put just under it (closer with groups, whose bands
    // are laid out from these two edges).
    if (!(a.values[kLower] < a.values[kDetail]))
        a.values[kLower] = a.values[kDetail] - (m_hasGroups ? 1 : 10);
    a.colour = m_colour;
    // A radio group with nothing chosen holds -1, which is handed back as 0.
    a.stripeStart = m_start < 0 ? 0 : m_start;
    a.stripe = m_fill < 0 ? 0 : m_fill;
    return a;
}

}  // namespace rundialogs
