#pragma once
// The logic of the ladder area dialog ("ラダー領域設定"), without widgets:
// the nine ladder values shown as distances from the page's top-left corner
// and stored in form coordinates (y up), the alternate-row fill, the checks
// OK makes in order and what OK hands back.

#include "platform/wintypes.h"
#include "ui/run/refusal.h"

#include <QString>

#include <array>

struct LayoutSettings;

namespace rundialogs {

// What OK hands back, in the form's units and order.
struct LadderArea {
    std::array<int, 9> values{};
    COLORREF colour = kColorNotSet;
    int stripeStart = 0;  // option S: 1 the fill starts at the first detail row
    int stripe = 0;       // option B
};

class LadderAreaLogic {
public:
    static constexpr int kDialogId = 354;
    // The nine fields in the order of the stored values.
    static constexpr std::array<int, 9> kFields{1067, 1068, 1069, 1084, 1085, 1070, 1086, 1093,
                                                1087};
    enum Field { PaperLeft = 1067, PaperRight = 1068, ReportHeader = 1069, Detail = 1084,
                 LowerData = 1085, DetailLimit = 1070, Footer = 1086, LaterStart = 1093,
                 ReportFooter = 1087, FillNone = 1099, FillOn = 1100, ColourButton = 1101,
                 StartSecond = 1108, StartFirst = 1109 };
    static constexpr int kMaxReportFooter = 300000;
    static QString Title() { return QStringLiteral("ラダー領域設定"); }

    explicit LadderAreaLogic(bool marginsShown) : m_marginsShown(marginsShown) {}

    void LoadSettings(const LayoutSettings &layout, int xshift, int yshift);
    void SetLimits(int paperXLimit, int footerLimit)
    {
        m_paperXLimit = paperXLimit;
        m_footerLimit = footerLimit;
    }

    // ---- what the dialog shows
    int shown(int index) const { return m_shown[size_t(index)]; }
    const std::array<int, 9> &shownValues() const { return m_shown; }
    int fillRadio() const { return m_fill; }         // -1 none chosen, 0 "なし", 1 "あり"
    int startRadio() const { return m_start; }       // 0 "明細2行目", 1 "明細1行目"
    COLORREF colour() const { return m_colour; }
    bool colourControlsEnabled() const { return m_colour != kColorNotSet; }
    bool hasGroups() const { return m_hasGroups; }

    // ---- what the user does
    void SetShown(int index, int value) { m_shown[size_t(index)] = value; }
    void ChooseFill(int on);
    void ChooseStart(int radio) { m_start = radio; }
    void SetColour(COLORREF colour) { m_colour = colour; }

    Refusal Check() const;
    LadderArea GetSettings(int xshift, int yshift) const;

private:
    bool m_marginsShown = false;
    bool m_hasGroups = false;
    int m_paperXLimit = 0;
    int m_footerLimit = 0;
    std::array<int, 9> m_shown{};
    int m_fill = -1;
    int m_start = -1;
    COLORREF m_colour = kColorNotSet;
};

}  // namespace rundialogs
