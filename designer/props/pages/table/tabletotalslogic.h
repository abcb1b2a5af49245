#pragma once
// The logic of the table sheet's totals page ("小計 平均 最大"), without
// widgets: the tiers (break levels 1-8) with their records in the working
// copy, the break texts and ratio lists the page holds until it is left,
// the one-row list of column calculation kinds, the availability of every
// control and the leave checks. A tier's record is found by its level, not
// by its place in the list: a form whose levels have a gap shows each record
// under its own tier. Messages are queued in `messages` for the page to show
// in order.

#include "engine/table/design/tablesheet.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace tablepages {

using tabledesign::TableSheetCopy;

class TableTotalsLogic {
public:
    static constexpr int kTiers = tablelimits::kLevels;  // 8
    static constexpr int kRatioTiers = 6;
    static constexpr int kRatioEntries = tablelimits::kRatios;  // 10
    static constexpr COLORREF kWhite = 0xFFFFFF;

    // The fields a failed check puts the focus on.
    enum Field {
        NoField, BreakText, Caption, CaptionColumn, JoinCount, SegmentCount, SegmentColumn,
        LineWidth
    };

    // "小計" ... "総計5" (tier 0-7), the default captions.
    static QString TierName(int tier);
    // "ﾗﾝｸ１" ... "ﾗﾝｸ６" of the ratio messages (tier 0-5).
    static QString RatioTierName(int tier);
    // "合計" ... "最小値" (kind 1-5).
    static QString KindName(int kind);
    // " ", "合", "均", "件", "大", "小" (kind 0-5).
    static QString KindText(int kind);
    // A cell text back to 0-5 (0 for any other text).
    static int GetTotalKindIndex(const QString &cell);
    // The break columns in slot order without 0 and 9999, joined by ",".
    static QString BuildBreakText(const SYOUKEI &record);

    // ---- page state
    int tier = 0;                        // the selected tier, 0-7
    int column = 1;                      // the selected column of the list, 1-based
    std::array<QString, kTiers> breakTexts;
    std::array<std::vector<RATIOENTRY>, kRatioTiers> ratios;
    std::vector<int> cells;              // the list's kind per column 1..N
    int ratioRow = -1;                   // the selected ratio entry
    bool dataBreak = false;              // the form breaks pages by its data
    bool summaryAccumulates = false;     // a summary column is "積算有り"
    bool hideDetail = false;             // 1140
    bool skipSame = false;               // 1141
    bool skipSingle = false;             // 1142
    Field focus = NoField;               // where a failed check puts the focus
    QStringList messages;                // shown by the page, in order

    // Activation: everything the page holds is rebuilt from the copy.
    void Activate(TableSheetCopy &copy, bool dataBreakFlag);

    static SYOUKEI *Record(TableSheetCopy &copy, int tier);
    static const SYOUKEI *Record(const TableSheetCopy &copy, int tier);
    SYOUKEI *Current(TableSheetCopy &copy) const { return Record(copy, tier); }
    const SYOUKEI *Current(const TableSheetCopy &copy) const { return Record(copy, tier); }
    static int Columns(const TableSheetCopy &copy);  // N, at most 70

    struct Availability {
        std::array<bool, kTiers> tierRadios{};
        bool add = false, remove = false;
        bool fields = false;            // caption ... kinds, list, break text, line width
        bool captionCombos = false, rowCombos = false, fillButton = false;
        bool pageBreak = false, segments = false;
        bool ratioList = false, ratioAdd = false, ratioEntry = false;
        bool hideDetail = false, skipSame = false, skipSingle = false;
        bool category = false;
    };
    Availability Available(const TableSheetCopy &copy) const;

    // Showing the tier again: the list of kinds is filled from its record
    // and the ratio selection is cleared.
    void ShowTier(TableSheetCopy &copy);
    // A tier radio: commits the kinds and checks the ratio list of the tier
    // left; false (message queued) keeps the old tier.
    bool SwitchTier(TableSheetCopy &copy, int newTier);
    void AddTier(TableSheetCopy &copy);
    void DeleteTier(TableSheetCopy &copy);

    // ---- field edits, each stored at once; the text to show comes back
    QString SetCaption(TableSheetCopy &copy, const QString &text);
    void SetCaptionColumn(TableSheetCopy &copy, int shown);
    void SetJoinCount(TableSheetCopy &copy, int value);
    void SetAlignment(TableSheetCopy &copy, int align);
    void SetDecoration(TableSheetCopy &copy, bool caption, int bit, bool on);
    void SetFontOn(TableSheetCopy &copy, bool caption, bool on);
    void SetFont(TableSheetCopy &copy, bool caption, int paletteIndex);
    void SetTextColour(TableSheetCopy &copy, COLORREF colour);
    void SetFillOn(TableSheetCopy &copy, bool on);
    void SetFillColour(TableSheetCopy &copy, COLORREF colour);
    // Empty: -1; a number -1..127 stored; anything else gives `previous` back.
    QString TypeLineWidth(TableSheetCopy &copy, const QString &text, const QString &previous);
    void SetPageBreak(TableSheetCopy &copy, bool on);
    void SetSegmentCount(TableSheetCopy &copy, int value);
    void SetSegmentColumn(TableSheetCopy &copy, int shown);
    void SetBreakText(const QString &text) { breakTexts[size_t(tier)] = text; }
    // The shown segment count and column of tier 1 (1 for a stored 0).
    int ShownSegmentCount(const TableSheetCopy &copy) const;
    int ShownSegmentColumn(const TableSheetCopy &copy) const;
    static int ShownCaptionColumn(const SYOUKEI &r)
    {
        return r.nCaptionColumn == 9999 ? 0 : r.nCaptionColumn + 1;
    }

    // ---- column kinds
    void FillColumnList(const TableSheetCopy &copy);
    void SelectColumn(int shownColumn);
    int SelectedKind() const;
    // A kind radio: the caption follows, the selected cell shows the kind.
    void ChooseKind(TableSheetCopy &copy, int kind);
    void CommitColumnKinds(TableSheetCopy &copy);

    // ---- ratio lists
    void AddRatio(TableSheetCopy &copy);
    void DeleteRatio(TableSheetCopy &copy);
    void SelectRatio(int row) { ratioRow = row; }
    RATIOENTRY *SelectedRatio();
    static QString RatioCell(const RATIOENTRY &e, int cell);
    // The checks of tier r's list (0-5) and tier 1's clashes; false with
    // the first failure's message queued.
    bool CheckRatioEntries(const TableSheetCopy &copy, int ratioTier);
    bool AnyRatioEntry(const TableSheetCopy &copy) const;

    // Break text -> the record's slots; false (message queued) when refused.
    bool ParseBreakColumns(const QString &text, int n, SYOUKEI &record);

    // Leaving the page: false keeps it (message queued, `focus` set).
    bool Leave(TableSheetCopy &copy);

    // The category totals belong to the selected tier's level.
    void ClearCategoryTotals(TableSheetCopy &copy) const;

private:
    int kindOf(const TableSheetCopy &copy, int ratioTier, int column) const;
    bool segmentTyped = false;
};

} // namespace tablepages
