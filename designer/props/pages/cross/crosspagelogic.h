#pragma once
// The logic of the cross settings page ("クロス設定"): its values loaded from
// the sheet's cross settings, the spins and their bounds, the immediate
// choices, the total-row conditions and the checks and write-back when the
// page is left. No widgets: the page (crosspage.h) shows and reads it.

#include "engine/crosstable/design/crosssheet.h"

#include <QString>

#include <array>
#include <vector>

namespace crosspages {

class CrossPageLogic {
public:
    static constexpr int kMaxColumns = 30;      // fixed + repeated base columns
    static constexpr int kMaxEntries = 5;       // total-row conditions
    static constexpr int kDefaultFoldGap = 20;  // 0.1 mm
    static constexpr int kReleased = 99;        // grouping line "解除"

    struct Values {
        int fixedColumns = 0;
        int titleRows = 1;
        int repeatColumns = 1;
        int judgeTitleRow = 0;         // split by limiter: from the bottom, 1-based
        bool fixedEveryPage = false;
        bool fold = false;
        QString foldGap;
        QString splitText;             // "3,7,12"
        int splitMode = 0;             // 0 by limiter, 1 by the given columns
        bool keepEqual = false;
        QString judgeDetailColumn;     // 1-based
        std::array<bool, 4> shrink{};  // "タイトル欄文字　自動縮小"
        bool verticalTitle = false;
        int totalTitleRow = 0;         // list selection
        QString totalSuffix;
        int widen = 0;
        COLORREF totalFill = kNoColor;
        int emphasisTitleRow = 0;
        QString emphasisSuffix;
        QString emphasisLineWidth;
        int bothEnds = 0;              // 0 right edge, 1 both edges
        bool link = false;
        std::vector<CrossSumRow> entries;  // columns 1-based
        int selected = -1;
        QString lineMoveColumn;        // 1-5, empty none
    };
    Values v;

    // What the page shows around the values.
    bool foldEnabled = true;
    bool keepEqualEnabled = true;

    void Load(const crossdesign::CrossSheetState &state);
    // The leave check: a message to show, or empty.
    QString Check(const crossdesign::CrossSheetState &state) const;
    // Writes the values back into the sheet's settings.
    void Save(crossdesign::CrossSheetState &state);
    // Check and save; false (with the message) keeps the page.
    bool Leave(crossdesign::CrossSheetState &state, QString *message);

    // ---- spins (value stepped by `steps`, then bounded)
    void StepFixedColumns(int steps);
    void StepRepeatColumns(int steps);
    void StepTitleRows(int steps, const crossdesign::CrossSheetState &state);
    void StepJudgeTitleRow(int steps);
    void StepWiden(int steps);
    void StepEntryColumn(int steps);
    void StepGroupingAmount(int steps);
    void StepLineMoveColumn(int steps);
    // A judgement title row typed into the field: above the title rows it is
    // refused with the message and the value before stays.
    QString TypeJudgeTitleRow(int value);

    // ---- immediate choices
    void ChooseSplitMode(int mode);
    void SetFold(bool on);
    void SetKeepEqual(bool on);
    void SetTotalFill(bool on);

    // ---- total-row conditions
    void AddEntry();
    void DeleteEntry();
    void Select(int index);
    CrossSumRow *Selected();
    bool EntryControlsEnabled() const { return v.selected >= 0 && v.selected < int(v.entries.size()); }
    bool GroupingEnabled() const;
    bool AddEnabled() const { return int(v.entries.size()) < kMaxEntries; }
    // Grouping line: direction 0 "解除", 1 up, 2 down; the amount 1-10.
    void SetGrouping(int direction, int amount);
    int GroupingDirection() const;
    int GroupingAmount() const;

    // The split columns of a text: at most 10 numbers, the rest -1.
    static std::array<int, crosslimits::kSplits> SplitColumnsOf(const QString &text);
    static QString SplitTextOf(const std::array<int, crosslimits::kSplits> &columns);

private:
    int titleRowLimit(const crossdesign::CrossSheetState &state) const;
};

} // namespace crosspages
