/*
 * Keeps an editable copy of the cross settings in the form the controls need: columns count from 1
 * where the settings count from 0 with -1 for none, and optional numbers are text that may be
 * empty. Load fills the copy and the enabled flags, so it has to run before the steps and choices,
 * which change only the copy. Leave runs Check and calls Save only when no message comes back. The
 * step methods bound what they change, but Load takes counts such as the title rows as stored,
 * which is why Check tests them again.
 */
#include "designer/props/pages/cross/crosspagelogic.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace crosspages {

namespace {

constexpr int kNoLineWidth = 255;  // the file's "no width" of the total-column line
constexpr int kMaxWiden = 10;
constexpr int kMaxGrouping = 10;
constexpr int kMaxLineMove = 5;
constexpr COLORREF kWhite = 0xFFFFFF;

// A negative number stands for unset and shows as an empty field, while 0 shows as "0".
QString numberOrEmpty(int value)
{
    return value >= 0 ? QString::number(value) : QString();
}

// The fallback covers empty text, text with other characters such as "12a", and numbers too large
// for an int.
int textNumber(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

// A part that is not a number is skipped without using up a slot: "3,x,7" gives 3, 7 and then -1
// to the end.
std::array<int, crosslimits::kSplits> CrossPageLogic::SplitColumnsOf(const QString &text)
{
    std::array<int, crosslimits::kSplits> columns;
    columns.fill(-1);
    size_t n = 0;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        if (n >= columns.size())
            break;
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (ok)
            columns[n++] = value;
    }
    return columns;
}

// The first negative column ends the list and a zero is passed over, so {3, 0, 7, -1, 9} gives
// "3,7".
QString CrossPageLogic::SplitTextOf(const std::array<int, crosslimits::kSplits> &columns)
{
    QStringList parts;
    for (int c : columns) {
        if (c < 0)
            break;
        if (c > 0)
            parts << QString::number(c);
    }
    return parts.join(u',');
}

void CrossPageLogic::Load(const crossdesign::CrossSheetState &state)
{
    const CrossSettings &s = state.s;
    // Starting from defaults matters for the entries, which are appended below and would otherwise
    // pile up on a second load.
    v = Values();
    v.fold = s.Orikaesi != 0;
    v.fixedEveryPage = s.FixColumnMode != 0;
    v.repeatColumns = s.RepeatColumns;
    v.fixedColumns = s.FixedColumns;
    v.titleRows = s.TitleRows;
    // A stored -1 shows as 0, the value ChooseSplitMode sets for splitting by given columns.
    v.judgeTitleRow = s.SplitTitleRow + 1;
    v.judgeDetailColumn = s.GroupColumn >= 0 ? QString::number(s.GroupColumn + 1) : QString();
    v.widen = s.SumColumnWiden;
    v.foldGap = numberOrEmpty(s.Taile_High);
    v.totalTitleRow = s.SumLabelMode;
    v.emphasisTitleRow = s.SumKeyMode;
    v.link = s.SubLinkMode != 0;
    v.totalSuffix = s.SumLabel;
    v.emphasisSuffix = s.SumKey;
    v.emphasisLineWidth = s.SumClmInf5 > 0 && s.SumClmInf5 != kNoLineWidth
                              ? QString::number(s.SumClmInf5)
                              : QString();
    v.bothEnds = s.SumClmInf6 != 0 ? 1 : 0;
    v.verticalTitle = s.ClossInf10 != 0;
    for (size_t i = 0; i < v.shrink.size(); ++i)
        v.shrink[i] = s.TytlZoom[i] != 0;
    v.splitText = SplitTextOf(s.PageSepaClm);
    // The mode has no setting of its own; stored split columns are what select mode 1.
    v.splitMode = v.splitText.isEmpty() ? 0 : 1;
    v.totalFill = s.SumColor;
    // The additional CSV keeps no equal items together.
    keepEqualEnabled = state.dataSource != 1;
    // Also derived: a GroupColumn of 0 gives "1" and so turns this on. Save writes only the column
    // text, so that text survives even when the flag is forced off here.
    v.keepEqual = keepEqualEnabled && !v.judgeDetailColumn.isEmpty();
    // Without a frame per part the parts cannot fold.
    foldEnabled = s.OutlineType != 0;
    if (!foldEnabled)
        v.fold = false;
    // Only rows with neither column nor text are dropped; a row with text alone stays, with column
    // -1. The entries therefore have no gaps, and their index can differ from the stored row's.
    for (const CrossSumRow &row : s.sumRows) {
        if (row.column < 0 && row.text.isEmpty())
            continue;
        CrossSumRow entry = row;
        entry.column = row.column >= 0 ? row.column + 1 : -1;
        v.entries.push_back(entry);
    }
    v.selected = v.entries.empty() ? -1 : 0;
    v.lineMoveColumn = s.SlideSetColm >= 0 ? QString::number(s.SlideSetColm + 1) : QString();
}

// StepTitleRows stops at the same limits that Check enforces.
int CrossPageLogic::titleRowLimit(const crossdesign::CrossSheetState &state) const
{
    return state.dataSource == 1 ? state.detailStartRow : state.dataSkipRows;
}

// Equality passes: 3 title rows with 3 skipped rows are accepted, 4 are refused. The column sum
// may likewise reach 30 but not 31.
QString CrossPageLogic::Check(const crossdesign::CrossSheetState &state) const
{
    if (state.dataSource != 1 && v.titleRows > state.dataSkipRows)
        return QStringLiteral("タイトル行数はデータスキップ行数より大きく設定が出来ません。\n"
                              "「拡張機能」->「ﾃﾞｨｽﾄﾘﾋﾞｭｰﾀ設定」を確認ください");
    if (state.dataSource == 1 && v.titleRows > state.detailStartRow)
        return QStringLiteral("タイトル行数は明細開始行より大きく設定が出来ません。\n"
                              "「追加Csv設定」->「明細開始行」を確認ください");
    if (v.fixedColumns + v.repeatColumns > kMaxColumns)
        return QStringLiteral("基本列数と固定列数の合計は%1を超えられません").arg(kMaxColumns);
    return QString();
}

void CrossPageLogic::Save(crossdesign::CrossSheetState &state)
{
    CrossSettings &s = state.s;
    s.Orikaesi = v.fold ? 1 : 0;
    s.FixColumnMode = v.fixedEveryPage ? 1 : 0;
    s.RepeatColumns = v.repeatColumns;
    s.FixedColumns = v.fixedColumns;
    s.TitleRows = v.titleRows;
    s.SplitTitleRow = v.judgeTitleRow - 1;
    const QString group = v.judgeDetailColumn.trimmed();
    // Text that is not a number falls back to 0 and so ends as -1, the same as an empty field.
    s.GroupColumn = group.isEmpty() ? -1 : textNumber(group, 0) - 1;
    s.SumColumnWiden = v.widen;
    const int gap = textNumber(v.foldGap, -1);
    // Empty, unreadable and negative gaps are all stored as -1, which Load shows as empty.
    s.Taile_High = v.foldGap.trimmed().isEmpty() || gap < 0 ? -1 : gap;
    s.SumLabelMode = v.totalTitleRow;
    s.SumKeyMode = v.emphasisTitleRow;
    s.SubLinkMode = v.link ? 1 : 0;
    s.SumLabel = v.totalSuffix.left(10);
    s.SumKey = v.emphasisSuffix.left(10);
    // Clearing a stored width of 3 writes 255, but an empty field over a stored 0 leaves the 0
    // alone.
    const int width = textNumber(v.emphasisLineWidth, 0);
    // 0 and 255 both say "no line": an untouched table keeps its own.
    if (width > 0 || (s.SumClmInf5 > 0 && s.SumClmInf5 != kNoLineWidth))
        s.SumClmInf5 = width <= 0 ? kNoLineWidth : width;
    s.SumClmInf6 = v.bothEnds;
    s.ClossInf10 = v.verticalTitle ? 1 : 0;
    for (size_t i = 0; i < v.shrink.size(); ++i)
        s.TytlZoom[i] = v.shrink[i] ? 1 : 0;
    s.SumColor = v.totalFill;
    // The entry of the smallest judgement column goes first (a column of -1
    // counts as the largest); the two entries change places.
    if (v.entries.size() > 1) {
        // The large rank puts entries without a column behind those with a real one.
        auto rank = [](const CrossSumRow &e) { return e.column < 0 ? 1 << 30 : e.column; };
        // One swap, not a sort: columns 2, 3, 1 become 1, 3, 2. The swap is made in the page's own
        // entries, so Save cannot be const.
        size_t smallest = 0;
        for (size_t i = 1; i < v.entries.size(); ++i) {
            if (rank(v.entries[i]) < rank(v.entries[smallest]))
                smallest = i;
        }
        std::swap(v.entries[0], v.entries[smallest]);
    }
    // Each stored row is overwritten, those past the entries with a default row, so a deleted
    // condition does not linger in the settings.
    for (size_t i = 0; i < s.sumRows.size(); ++i) {
        CrossSumRow row;
        if (i < v.entries.size()) {
            row = v.entries[i];
            row.column = row.column >= 1 ? row.column - 1 : -1;
        }
        s.sumRows[i] = row;
    }
    s.PageSepaClm = SplitColumnsOf(v.splitText);
    const QString move = v.lineMoveColumn.trimmed();
    // A typed 9 is bounded to 5 and stored as 4; unreadable text counts as column 1 and is stored
    // as 0.
    s.SlideSetColm = move.isEmpty() ? -1 : std::clamp(textNumber(move, 1), 1, kMaxLineMove) - 1;
}

// The message is set on success too, then empty. On refusal the state has not been touched.
bool CrossPageLogic::Leave(crossdesign::CrossSheetState &state, QString *message)
{
    const QString text = Check(state);
    if (message)
        *message = text;
    if (!text.isEmpty())
        return false;
    Save(state);
    return true;
}

void CrossPageLogic::StepFixedColumns(int steps)
{
    // With 12 repeated columns the upper bound is 18. The inner max keeps it from falling below 1,
    // since std::clamp needs its bounds in order.
    v.fixedColumns = std::clamp(v.fixedColumns + steps, 1, std::max(1, kMaxColumns - v.repeatColumns));
}

void CrossPageLogic::StepRepeatColumns(int steps)
{
    v.repeatColumns = std::clamp(v.repeatColumns + steps, 1, std::max(1, kMaxColumns - v.fixedColumns));
}

void CrossPageLogic::StepTitleRows(int steps, const crossdesign::CrossSheetState &state)
{
    // The max is applied last, so a limit of 0 still leaves one title row.
    v.titleRows = std::max(1, std::min(v.titleRows + steps, titleRowLimit(state)));
}

void CrossPageLogic::StepJudgeTitleRow(int steps)
{
    v.judgeTitleRow = std::clamp(v.judgeTitleRow + steps, 1, std::max(1, v.titleRows));
}

void CrossPageLogic::StepWiden(int steps)
{
    v.widen = std::clamp(v.widen + steps, 0, kMaxWiden);
}

QString CrossPageLogic::TypeJudgeTitleRow(int value)
{
    if (value > v.titleRows)
        return QStringLiteral("ﾀｲﾄﾙ行数より大きい値は受け付けられません");
    v.judgeTitleRow = value;
    return QString();
}

// Each mode resets the other's input: mode 0 clears the split columns, mode 1 sets the title row
// to 0, which Save stores as -1.
void CrossPageLogic::ChooseSplitMode(int mode)
{
    v.splitMode = mode;
    if (mode == 0) {
        v.judgeTitleRow = 1;
        v.splitText.clear();
    } else {
        v.judgeTitleRow = 0;
    }
}

// An empty, unreadable or zero gap becomes 20 when folding goes on; another gap is kept, and
// switching off leaves the text alone.
void CrossPageLogic::SetFold(bool on)
{
    v.fold = on && foldEnabled;
    if (v.fold && textNumber(v.foldGap, 0) == 0)
        v.foldGap = QString::number(kDefaultFoldGap);
}

// The column text is what gets saved, so switching off must clear it; switching on starts at the
// first column, stored as 0.
void CrossPageLogic::SetKeepEqual(bool on)
{
    v.keepEqual = on;
    v.judgeDetailColumn = on ? QStringLiteral("1") : QString();
}

void CrossPageLogic::SetTotalFill(bool on)
{
    v.totalFill = on ? kWhite : kNoColor;
}

void CrossPageLogic::AddEntry()
{
    if (!AddEnabled())
        return;
    CrossSumRow entry;
    entry.column = 1;
    entry.linePosition = -1;
    v.entries.push_back(entry);
    v.selected = int(v.entries.size()) - 1;
}

// The selection keeps its index and so moves to the following entry, to the new last one after
// deleting at the end, or to -1 when none remain.
void CrossPageLogic::DeleteEntry()
{
    if (!EntryControlsEnabled())
        return;
    v.entries.erase(v.entries.begin() + v.selected);
    if (v.selected >= int(v.entries.size()))
        v.selected = int(v.entries.size()) - 1;
}

void CrossPageLogic::Select(int index)
{
    v.selected = index >= 0 && index < int(v.entries.size()) ? index : -1;
}

// The pointer goes into the entries vector, so do not hold it across AddEntry or DeleteEntry.
CrossSumRow *CrossPageLogic::Selected()
{
    return EntryControlsEnabled() ? &v.entries[size_t(v.selected)] : nullptr;
}

bool CrossPageLogic::GroupingEnabled() const
{
    return EntryControlsEnabled() && v.entries[size_t(v.selected)].column == 1;
}

void CrossPageLogic::StepEntryColumn(int steps)
{
    if (CrossSumRow *e = Selected()) {
        // Grouping belongs to column 1 alone, so moving away from it also drops the mark.
        e->column = std::max(1, e->column + steps);
        if (e->column != 1)
            e->mark = 0;
    }
}

int CrossPageLogic::GroupingDirection() const
{
    if (!EntryControlsEnabled())
        return 0;
    const int mark = v.entries[size_t(v.selected)].mark;
    // The sign of the mark carries the direction: -3 is down by 3, 3 is up by 3, and both 0 and 99
    // read as direction 0.
    return mark == 0 || mark == kReleased ? 0 : mark < 0 ? 2 : 1;
}

int CrossPageLogic::GroupingAmount() const
{
    // Testing the direction first keeps 99 from being reported as an amount and guarantees a valid
    // selection for the index below.
    if (GroupingDirection() == 0)
        return 0;
    return std::abs(v.entries[size_t(v.selected)].mark);
}

void CrossPageLogic::SetGrouping(int direction, int amount)
{
    CrossSumRow *e = Selected();
    if (!e || e->column != 1)
        return;
    if (direction == 0) {
        e->mark = kReleased;
        return;
    }
    // Choosing a direction without an amount starts at 1, because a mark of 0 could not hold the
    // direction.
    amount = std::clamp(amount <= 0 ? 1 : amount, 1, kMaxGrouping);
    e->mark = direction == 2 ? -amount : amount;
}

void CrossPageLogic::StepGroupingAmount(int steps)
{
    CrossSumRow *e = Selected();
    const int direction = GroupingDirection();
    if (!e || e->column != 1 || direction == 0)
        return;
    const int amount = std::clamp(GroupingAmount() + steps, 0, kMaxGrouping);
    // Stepping down to 0 loses the direction with the amount; further steps then do nothing until
    // SetGrouping picks one.
    e->mark = amount == 0 ? 0 : direction == 2 ? -amount : amount;
}

void CrossPageLogic::StepLineMoveColumn(int steps)
{
    // An empty field counts as 0, so the first step in either direction gives 1.
    const int value = textNumber(v.lineMoveColumn, 0);
    v.lineMoveColumn = QString::number(std::clamp(value + steps, 1, kMaxLineMove));
}

} // namespace crosspages
