// The cross table's rows: records imported and formatted by the column
// controls, load-time macros, running totals, break levels with their total
// rows, percentage columns and page-break marker rows.

#include "engine/crosstable/crossobj.h"

#include "engine/base/dateformat.h"
#include "engine/base/numtext.h"
#include "engine/base/texthelpers.h"
#include "engine/macro/macrointerp.h"

#include <algorithm>
#include <cmath>

using namespace crosslimits;

namespace {

constexpr int kTotalledFields = tablelimits::kColumns;  // fields a total line can total
constexpr int kMacroResults = 30;                       // results of one kind per record
const QChar kTotalMark(0x3000);                         // leading blank of a total cell

// The same text serves both ways: LoadRows writes it into the first cell of a page-break row, and
// AddRow and ImportData recognise such a row or record by comparing the first field with it.
QString markerText()
{
    return QString::fromUtf8(CClossTblObj::kMarkerText);
}

// Stands in m_breakTexts for a break key that no record has supplied yet. ComputeCross looks for
// it to tell a first key from a changed one.
QString noBreakText()
{
    return QString::fromUtf8(CClossTblObj::kNoBreakText);
}

// A caption is not a format: its first "%s" takes the key, as text.
QString applyCaption(const QString &caption, const QString &key)
{
    QString out = caption;
    const qsizetype at = out.indexOf(QStringLiteral("%s"));
    // A caption without the placeholder stays as it is. Only one replacement is made, so a key
    // that itself contains "%s" is not expanded again.
    if (at >= 0)
        out.replace(at, 2, key);
    return out;
}

} // namespace

// The object starts with its work state cleared and the column tables derived from the settings.
// From there each record goes through ImportData, which lets ComputeCross close finished groups
// before AddRow stores the record. A last ComputeCross with final set closes what is still open.
CClossTblObj::CClossTblObj(const CrossSettings &settings) : s(settings)
{
    m_nPrintType = kPrintType;
    m_nObjectKind = kObjectKind;
    ResetWork();
}

CClossTblObj::~CClossTblObj() = default;

// Running sums, carried texts and the notice flags are cleared here and not in ResetAggregates, so
// they survive a call of that method alone. The column flags are rebuilt last and depend only on
// the settings.
void CClossTblObj::ResetWork()
{
    Rows.clear();
    RunFonts.clear();
    RunHighlights.clear();
    RunTextColors.clear();
    RunFillColors.clear();
    RunLineThick.clear();
    RunLineStyle.clear();
    RunJoins.clear();
    PageList.clear();
    GroupNumber = 0;
    HoldsData = false;
    FieldCount = 0;
    m_limitShown = false;
    m_linkNoticeShown = false;
    m_runningSums.fill(0);
    m_carryTexts.clear();
    m_hasDetail = false;
    ResetAggregates();
    BuildColumnFlags();
}

void CClossTblObj::ResetAggregates()
{
    // At least one set of sums exists even when no total line is defined, so the arrays are not
    // empty.
    const size_t lines = std::max<size_t>(s.Syoukei.size(), 1);
    FieldSums zero{}, low{}, high{};
    // A maximum starts from the low bound and a minimum from the high one, so the first value
    // accumulated replaces both. totalText prints 0 for a group without records, which keeps these
    // start values off the page.
    low.fill(kMaxStart);
    high.fill(kMinStart);
    m_sum.assign(lines, {});
    m_max.assign(lines, {});
    m_min.assign(lines, {});
    for (size_t j = 0; j < lines; ++j) {
        m_sum[j].fill(zero);
        m_max[j].fill(low);
        m_min[j].fill(high);
    }
    for (auto &c : m_count)
        c.fill(0);
    m_grandSum.fill(zero);
    m_grandMax.fill(low);
    m_grandMin.fill(high);
    m_grandCount.fill(0);
    for (auto &level : m_breakTexts)
        level.fill(noBreakText());
    m_levelRows.fill(0);
    for (QString &t : m_slotTexts)
        t.clear();
    ColumnPage.fill(-1);
    PageCount = 0;
    m_totalsDue = false;
    m_markerPending = false;
    m_keyMarksDone = false;
    m_consecutiveTotals = 0;
}

// Turns the list of controls into tables indexed by column, so that formatting and rounding need
// no search per cell. It must run again after the settings change, because AddRow, fieldValue and
// the macros rely on these tables.
void CClossTblObj::BuildColumnFlags()
{
    ColumnTotalled.fill(0);
    // A column counts as totalled as soon as one of the total lines calculates it.
    for (const SYOUKEI &line : s.Syoukei) {
        for (int f = 0; f < kTotalledFields; ++f) {
            if (line.calc[size_t(f)] != 0)
                ColumnTotalled[size_t(f)] = 1;
        }
    }
    ColumnFlags.fill(0);
    ColumnCntrol.fill(-1);
    HasMacroColumns = HasKind9Columns = false;
    // Indexed by control kind, which the range check below keeps within 1 to 11. Kind 10 sets no
    // bit, as applyRunningTotals finds those controls by walking the list itself.
    static const quint16 kBits[] = {0, 0x001, 0x002, 0x004, 0x008, 0x010,
                                    0x020, 0x040, 0x080, 0x100, 0,     0x200};
    for (size_t k = 0; k < s.Cntrol.size(); ++k) {
        const CNTROL &c = s.Cntrol[k];
        if (c.nColumn < 0 || c.nColumn >= kFields || c.nKind < 1 || c.nKind > 11)
            continue;
        ColumnFlags[size_t(c.nColumn)] |= kBits[c.nKind];
        // A column can collect several flags but keeps one control for formatting: when several
        // controls of kind 1 or 2 share a column, the last in the list is the one used.
        if (c.nKind == 1 || c.nKind == 2)
            ColumnCntrol[size_t(c.nColumn)] = int(k);
        if (c.nKind == 8)
            HasMacroColumns = true;
        if (c.nKind == 9)
            HasKind9Columns = true;
        // This flag is copied to each repeated instance, whereas kinds 1 and 2 are looked up
        // through FoldColumn. With 2 fixed columns and a repeat of 3, a control on column 3 also
        // marks 6, 9, 12 and so on up to kFields.
        if (c.nKind == 6 && c.nColumn >= s.FixedColumns && s.RepeatColumns > 0) {
            for (int f = c.nColumn + s.RepeatColumns; f < kFields; f += s.RepeatColumns)
                ColumnFlags[size_t(f)] |= 0x020;
        }
    }
}

// Maps an instance of a repeated column group to the column that carries its controls. With 2
// fixed columns and a repeat of 3, column 7 gives 2 + (7 - 2) % 3 = 4. Fixed columns map to
// themselves, and the test for a repeat of zero or less also keeps the modulo from dividing by
// zero.
int CClossTblObj::FoldColumn(int column) const
{
    if (column < s.FixedColumns || s.RepeatColumns <= 0)
        return column;
    return s.FixedColumns + (column - s.FixedColumns) % s.RepeatColumns;
}

bool CClossTblObj::IsMarkerRow(int row) const
{
    return row >= 0 && row < int(Rows.size()) && Rows[size_t(row)].marker;
}

// A row number outside the table gives 0, the same answer as MatchSum2Row gives for no match.
int CClossTblObj::GetRowMark(int row) const
{
    return row >= 0 && row < int(Rows.size()) ? Rows[size_t(row)].mark : 0;
}

bool CClossTblObj::HasForcedBreak() const
{
    return std::any_of(s.Syoukei.begin(), s.Syoukei.end(),
                       [](const SYOUKEI &l) { return l.bPageBreak == 1; });
}

// Entries are tried in order and the first whose text ends the field wins, so their order is their
// priority. An entry with empty text ends the list, even if others follow.
int CClossTblObj::MatchSum2Row(const QString *fields, int count) const
{
    for (const CrossSumRow &r : s.sumRows) {
        if (r.text.isEmpty())
            break;
        if (r.column >= 0 && r.column < count && EndsWithText(fields[r.column], r.text))
            return r.mark;
    }
    return 0;
}

bool CClossTblObj::RowMatchesSum2Row(int row, int entry) const
{
    if (row < 0 || row >= int(Rows.size()) || entry < 0 || entry >= int(s.sumRows.size()))
        return false;
    const CrossSumRow &r = s.sumRows[size_t(entry)];
    // Only a fixed column names the rows it marks.
    if (r.column < 0 || r.column >= s.FixedColumns)
        return false;
    // An empty carry cell shows the value it carries: the nearest one above.
    const bool carry = s.Marg[2] == 0 && r.column >= s.Marg[0] && r.column <= s.Marg[1];
    QString text;
    // The search starts at the row itself and passes over marker rows. In a carry column it climbs
    // until it finds a text; elsewhere it stops at the first row that is not a marker. If rows
    // hold "A", "", "" in a carry column, the third is judged by "A".
    for (int above = row; above >= 0 && text.isEmpty(); --above) {
        const Row &candidate = Rows[size_t(above)];
        if (candidate.marker)
            continue;
        if (r.column < int(candidate.cells.size()))
            text = candidate.cells[size_t(r.column)];
        if (!carry)
            break;
    }
    return EndsWithText(text, r.text);
}

// Rounds the number by its column's control before it enters a total, so totals add up the figures
// as they are rounded for print. With rounding to the nearest whole number, 1.4 and 1.4 count as 1
// and 1 and give 2, not 3. A field outside the record counts as 0.
double CClossTblObj::fieldValue(const QString *fields, int count, int field) const
{
    if (field < 0 || field >= count)
        return 0;
    double value = TextToNumber(fields[field]);
    const int p = FoldColumn(field);
    if ((ColumnFlags[size_t(p)] & 0x001) && ColumnCntrol[size_t(p)] >= 0) {
        int places = 0, mode = 0;
        SplitDigitPair(places, mode, s.Cntrol[size_t(ColumnCntrol[size_t(p)])].nNumber);
        value = RoundByMode(value, places, mode);
    }
    return value;
}

// Formats each field by its column's control and appends the row. A negative level means a detail
// or marker row; otherwise the level is the nLevel of the total line that made it. Returns 0 and
// adds nothing once kMaxRows is reached.
int CClossTblObj::AddRow(const QString *fields, int count, int level)
{
    if (int(Rows.size()) >= kMaxRows)
        return 0;
    count = std::clamp(count, 0, kFields);
    Row row;
    row.level = level;
    // Built whole, then packed once into the row.
    std::vector<QString> cells(static_cast<size_t>(count));
    const SYOUKEI *line = nullptr;
    if (level >= 0) {
        // If several total lines share the level, the last one decides how the cells are
        // formatted.
        for (const SYOUKEI &l : s.Syoukei) {
            if (l.nLevel == level)
                line = &l;
        }
    }
    for (int i = 0; i < count; ++i) {
        const QString &text = fields[i];
        const int p = FoldColumn(i);
        const quint16 flags = ColumnFlags[size_t(p)];
        const int control = ColumnCntrol[size_t(p)];
        if ((flags & 0x001) && control >= 0) {
            // totalText puts kTotalMark before each total. The mark has to come off before the
            // number is parsed and go back on afterwards, because computeRatios later recognises
            // total cells by it.
            const bool totalled = line && i < kTotalledFields && line->calc[size_t(i)] != 0;
            const bool skipMark = totalled && text.startsWith(kTotalMark);
            const QString body = skipMark ? text.mid(1) : text;
            // On a total row, a number column that is not totalled may hold a caption or a carried
            // key, so its text passes through unformatted.
            if (line && !totalled) {
                cells[size_t(i)] = text;
            } else if (StartsWithNumber(body)) {
                const CNTROL &c = s.Cntrol[size_t(control)];
                const double value = TextToNumber(body);
                QString formatted;
                // When nCalcKind is 9, a calc value of 3 makes totalText return the record count.
                // Such a cell takes the plain "," picture and skips the rounding and picture of
                // the column, which are meant for its amounts.
                if (line && line->calc[size_t(i)] == 3) {
                    formatted = FormatNumberUsing(value, QStringLiteral(","));
                } else {
                    int places = 0, mode = 0;
                    SplitDigitPair(places, mode, c.nNumber);
                    formatted = FormatNumberUsing(RoundByMode(value, places, mode), c.text);
                }
                // The picture's width is the column's business: its alignment places the text.
                formatted = formatted.trimmed();
                cells[size_t(i)] = skipMark ? kTotalMark + formatted : formatted;
            } else {
                cells[size_t(i)] = text;
            }
        } else if ((flags & 0x002) && control >= 0) {
            cells[size_t(i)] = FormatDateText(text, s.Cntrol[size_t(control)].text);
        } else {
            cells[size_t(i)] = text;
        }
    }
    row.cells = cells;
    row.marker = count > 0 && fields[0] == markerText();
    // closeLevels carries key texts into total rows only once a real detail row has been stored.
    m_hasDetail = m_hasDetail || (level < 0 && !row.marker);
    Rows.push_back(std::move(row));
    m_consecutiveTotals = level < 0 ? 0 : m_consecutiveTotals + 1;
    // Each counter tells how many rows were added through here since its level last closed, lower
    // totals included. ComputeCross derives the segment of the next record from it, and
    // computeRatios how far back a group reaches.
    for (int &n : m_levelRows)
        ++n;
    return 1;
}

// Appends a page-break marker row directly, without AddRow, so the row counters of the levels do
// not move. Setting m_markerPending lets the next ComputeCross shift the marker behind any totals
// it writes.
void CClossTblObj::LoadRows()
{
    if (int(Rows.size()) >= kMaxRows) {
        if (!m_limitShown && !host.suppressMessages && host.showMessage)
            host.showMessage(QStringLiteral("データ取り込み最大件数を超えています。\n%1件以上は取り込めません。")
                                 .arg(kMaxRows));
        // Set even when messages are suppressed, so the limit is reported at most once until
        // ResetWork.
        m_limitShown = true;
        return;
    }
    Row row;
    row.cells = PackedCells{markerText()};
    row.marker = true;
    Rows.push_back(std::move(row));
    m_markerPending = true;
}

// Replaces the field of each kind 10 control with the sum so far, so imports of 10, 20 and 5 are
// stored as 10, 30 and 35. It has to run before ComputeCross and AddRow, which then both see the
// accumulated figure.
void CClossTblObj::applyRunningTotals(std::vector<QString> &record)
{
    for (const CNTROL &c : s.Cntrol) {
        const int a = c.nColumn;
        if (c.nKind != 10 || a < 0 || a >= int(record.size()))
            continue;
        m_runningSums[size_t(a)] += TextToNumber(record[size_t(a)]);
        const int p = FoldColumn(a);
        // The rounded sum is kept, so the next record continues from the printed figure. An empty
        // field skips this rounding but still receives the current sum.
        if ((ColumnFlags[size_t(p)] & 0x001) && ColumnCntrol[size_t(p)] >= 0
            && !record[size_t(a)].isEmpty()) {
            int places = 0, mode = 0;
            SplitDigitPair(places, mode, s.Cntrol[size_t(ColumnCntrol[size_t(p)])].nNumber);
            m_runningSums[size_t(a)] = RoundByMode(m_runningSums[size_t(a)], places, mode);
        }
        record[size_t(a)] = NumberToText(m_runningSums[size_t(a)]);
    }
}

// Runs the kind 8 macros on one record before it becomes a row. Values go straight into work,
// while fonts, highlights and joins are only queued, because the row's index is not known until
// ComputeCross has added any totals above it.
void CClossTblObj::evaluateLoadMacros(std::vector<QString> &work, int &lineStyle,
                                      int &lineWidth, std::vector<std::pair<int, int>> &fonts,
                                      std::vector<std::pair<int, int>> &highlights,
                                      std::vector<std::pair<int, int>> &joins, bool &marker)
{
    const int m = int(work.size());
    // The macros see number fields rounded by their controls.
    std::vector<QString> values = work;
    for (int i = 0; i < m; ++i) {
        const int p = FoldColumn(i);
        if ((ColumnFlags[size_t(p)] & 0x001) && !values[size_t(i)].isEmpty())
            values[size_t(i)] = NumberToText(fieldValue(work.data(), m, i));
    }
    // Results beyond kMacroResults of one kind are dropped for this record.
    const auto queue = [](std::vector<std::pair<int, int>> &list, int w, int v) {
        if (int(list.size()) < kMacroResults)
            list.emplace_back(w, v);
    };
    for (const CNTROL &c : s.Cntrol) {
        if (c.nKind != 8 || c.text.isEmpty() || c.nColumn < 0 || c.nColumn >= kFields)
            continue;
        const int d = c.nColumn;
        // A repeated column's macro runs on every instance; a group of no
        // columns repeats nothing.
        const int step = d >= s.FixedColumns && s.RepeatColumns > 0 ? s.RepeatColumns : 0;
        // With 2 fixed columns, a repeat of 3 and a record of 10 fields, a macro on column 3 runs
        // for columns 3, 6 and 9. A step of 0 is a single run, ended by the break at the bottom of
        // the loop.
        for (int w = d; w < m; w += step) {
            CMacroInterp context = CMacroInterp::InitForCell(
                8, QStringLiteral("ClossTable"), m, values.data(),
                std::span<const quint16>(ColumnFlags.data(), ColumnFlags.size()), w, -1);
            QString text = c.text;
            // Completes shorthand macros with the current column, counted from one. In column
            // index 3, "*2" becomes "[4]*2" and "case ..." becomes "switch [4] case ...". The
            // check for empty text above makes front() valid.
            if (QStringLiteral("*/+-%").contains(text.front()))
                text = QStringLiteral("[%1]").arg(w + 1) + text;
            else if (text.startsWith(QStringLiteral("case ")))
                text = QStringLiteral("switch [%1] ").arg(w + 1) + text;
            try {
                const double result = context.Evaluate(text, GroupNumber + 1, host.macros);
                const int f = context.resultFlags;
                if (f & CMacroInterp::ResultNumber)
                    work[size_t(w)] = NumberToText(result);
                else if (f & CMacroInterp::ResultText)
                    work[size_t(w)] = context.textRegister;
                if (f & CMacroInterp::FontNoSet)
                    queue(fonts, w, context.fontIndex);
                if (f & CMacroInterp::FontStyleSet)
                    queue(highlights, w, context.fontStyle);
                if (f & CMacroInterp::ColmJoinSet)
                    queue(joins, w, context.colmJoin);
                if (f & CMacroInterp::SetBreakSet)
                    marker = true;
                // A record has one line style and one width, so the last macro to set either wins.
                // The caller's start value of -1 means none did.
                if (f & CMacroInterp::LineStyleSet)
                    lineStyle = context.lineStyle;
                if (f & CMacroInterp::LineWidthSet)
                    lineWidth = context.lineWidth;
            } catch (const MacroError &) {
                // The cell keeps its value; the import goes on.
            }
            if (step == 0)
                break;
        }
    }
}

// Takes one record through running totals, group breaks and storage, in that order. ComputeCross
// must come before AddRow, since the totals of a finished group belong above the record that opens
// the next one. Returns 0 when the table is already full.
int CClossTblObj::ImportData(const QString *fields, int count)
{
    if (int(Rows.size()) >= kMaxRows) {
        if (!m_limitShown && !host.suppressMessages && host.showMessage)
            host.showMessage(QStringLiteral("データ取り込み最大件数を超えています。\n%1件以上は取り込めません。")
                                 .arg(kMaxRows));
        m_limitShown = true;
        return 0;
    }
    count = std::clamp(count, 0, kFields);
    const bool markerRecord = count > 0 && fields[0] == markerText();
    // A marker record does not widen the table.
    if (!markerRecord)
        FieldCount = std::max(FieldCount, count);
    HoldsData = true;
    std::vector<QString> work(fields, fields + count);
    if (!HasMacroColumns) {
        applyRunningTotals(work);
        ComputeCross(work.data(), int(work.size()), 0);
        AddRow(work.data(), int(work.size()), -1);
    } else {
        // Leaves room for macros to fill columns behind the imported ones: with 10 known fields
        // the record grows to 18, but not beyond kFields.
        work.resize(size_t(std::min(std::max(FieldCount + 8, count), kFields)));
        int lineStyle = -1, lineWidth = -1;
        bool marker = false;
        std::vector<std::pair<int, int>> fonts, highlights, joins;
        evaluateLoadMacros(work, lineStyle, lineWidth, fonts, highlights, joins, marker);
        // The marker has to be in place before ComputeCross runs, because that call decides
        // whether totals go in front of it.
        if (marker)
            LoadRows();
        applyRunningTotals(work);
        ComputeCross(work.data(), int(work.size()), 0);
        AddRow(work.data(), int(work.size()), -1);
        // Only now is the record's final index known, as closing a group may have put several
        // total rows above it.
        const int row = int(Rows.size()) - 1;
        for (const auto &[w, v] : fonts)
            RunFonts.push_back({w, row, v});
        for (const auto &[w, v] : highlights)
            RunHighlights.push_back({w, row, v});
        for (const auto &[w, v] : joins)
            RunJoins.push_back({row, w, v});
        if (lineStyle >= 0)
            RunLineStyle.push_back({-1, row + 1, lineStyle});
        if (lineWidth >= 0)
            RunLineThick.push_back({-1, row, lineWidth});
    }
    // Tells ComputeCross that a record has arrived since its last run. Without it, the closing
    // call at the end of the data would return early.
    m_totalsDue = true;
    if (markerRecord)
        ++GroupNumber;
    return 1;
}

// The level 0 line sets how many interleaved segments all levels use. Without such a line it is 1,
// and the clamp keeps the result usable as a divisor and as an index into the segment arrays.
int CClossTblObj::segmentCount(int *labelColumn) const
{
    int e = 1, column = 0;
    for (const SYOUKEI &l : s.Syoukei) {
        if (l.nLevel == 0) {
            e = l.nSegmentCount;
            column = l.nSegmentColumn;
        }
    }
    if (labelColumn)
        *labelColumn = column;
    return std::clamp(e, 1, kSegments);
}

// Adds one record to one total line's segment. The record count rises once per record, not per
// field, and later serves as the divisor for averages.
void CClossTblObj::accumulate(int line, int segment, const QString *fields, int count)
{
    const SYOUKEI &l = s.Syoukei[size_t(line)];
    for (int i = 0; i < count && i < kTotalledFields; ++i) {
        if (l.calc[size_t(i)] == 0)
            continue;
        const double v = fieldValue(fields, count, i);
        m_sum[size_t(line)][size_t(segment)][size_t(i)] += v;
        double &mx = m_max[size_t(line)][size_t(segment)][size_t(i)];
        double &mn = m_min[size_t(line)][size_t(segment)][size_t(i)];
        mx = std::max(mx, v);
        mn = std::min(mn, v);
    }
    ++m_count[size_t(line)][size_t(segment)];
}

// Sums each field, not only the totalled ones, because a ratio over the whole data may name a
// column that no total line calculates.
void CClossTblObj::accumulateGrand(const QString *fields, int count, int segment)
{
    for (int i = 0; i < count; ++i) {
        const double v = fieldValue(fields, count, i);
        m_grandSum[size_t(segment)][size_t(i)] += v;
        m_grandMax[size_t(segment)][size_t(i)] = std::max(m_grandMax[size_t(segment)][size_t(i)], v);
        m_grandMin[size_t(segment)][size_t(i)] = std::min(m_grandMin[size_t(segment)][size_t(i)], v);
    }
    ++m_grandCount[size_t(segment)];
}

QString CClossTblObj::totalText(int line, int segment, int field) const
{
    const SYOUKEI &l = s.Syoukei[size_t(line)];
    int kind = l.nCalcKind;
    // Here each field chooses its own calculation: calc values 1 to 5 become kinds 0 to 4, with 0
    // left to mean not totalled.
    if (kind == 9)
        kind = l.calc[size_t(field)] - 1;
    const double sum = m_sum[size_t(line)][size_t(segment)][size_t(field)];
    const int n = m_count[size_t(line)][size_t(segment)];
    double value = 0;
    switch (kind) {
    case 0: value = sum; break;
    case 1:
        // An average of no records is 0, not a division by zero.
        value = n > 0 ? sum / n : 0;
        // A quotient can have more digits than the rounded values it came from, so it is rounded
        // again by the column's control. Sum, maximum and minimum are printed without this step.
        if (const int p = FoldColumn(field);
            (ColumnFlags[size_t(p)] & 0x001) && ColumnCntrol[size_t(p)] >= 0) {
            int places = 0, mode = 0;
            SplitDigitPair(places, mode, s.Cntrol[size_t(ColumnCntrol[size_t(p)])].nNumber);
            value = RoundByMode(value, places, mode);
        }
        break;
    case 2: value = n; break;
    case 3: value = n > 0 ? m_max[size_t(line)][size_t(segment)][size_t(field)] : 0; break;
    case 4: value = n > 0 ? m_min[size_t(line)][size_t(segment)][size_t(field)] : 0; break;
    default: break;
    }
    return kTotalMark + NumberToText(value);
}

// Fills percentage columns for the rows of a closing group, or for the whole table at the end. It
// must run before the group's total rows are added and its sums cleared, since it finds the rows
// by counting back from the last one and divides by those sums.
void CClossTblObj::computeRatios(int line, int segments, int final, std::array<bool, 256> &done)
{
    const SYOUKEI &l = s.Syoukei[size_t(line)];
    for (const RATIOENTRY &r : l.ratios) {
        // Columns are numbered from one in the settings, so an entry with a zero column ends the
        // list.
        const int a = r.nTotalColumn - 1, t = r.nRatioColumn - 1;
        if (a < 0 || t < 0 || a >= kFields || t >= kFields)
            break;
        // Shares of the whole data wait for the final call, because the grand sum is incomplete
        // until then.
        if (r.nBase != 0 && !final)
            continue;
        int places = 0, mode = 0;
        QString picture;
        bool formatted = false;
        // The first control found on the ratio column decides rounding and picture, and only kind
        // 1 makes the share a formatted number.
        for (const CNTROL &c : s.Cntrol) {
            if (c.nColumn == t) {
                SplitDigitPair(places, mode, c.nNumber);
                picture = c.text;
                formatted = c.nKind == 1;
                break;
            }
        }
        for (int o = 0; o < segments; ++o) {
            const double base = r.nBase == 0 ? m_sum[size_t(line)][size_t(o)][size_t(a)]
                                             : m_grandSum[size_t(o)][size_t(a)];
            // The rows of this segment: every n-th row back from the end.
            std::vector<size_t> rows, totals;
            // For a ratio within the group, 12 rows since the last close and 3 segments make 4
            // rows to visit. Rows skipped in the loop below still count towards that span.
            const int span = r.nBase == 0 ? m_levelRows[size_t(l.nLevel)] / std::max(segments, 1)
                                          : int(Rows.size());
            for (int k = int(Rows.size()) - 1 - o, taken = 0; k >= 0 && taken < span;
                 k -= segments, ++taken) {
                const Row &candidate = Rows[size_t(k)];
                if (candidate.marker)
                    continue;
                if (candidate.level < 0)
                    rows.push_back(size_t(k));
                else if (r.nBase != 0)
                    totals.push_back(size_t(k));
            }
            // Over the whole data, a total row's share of the whole is no
            // share: its cell shows a blank.
            for (size_t k : totals) {
                Row &row = Rows[k];
                if (a >= int(row.cells.size()) || !row.cells[size_t(a)].startsWith(kTotalMark))
                    continue;
                if (int(row.cells.size()) <= t)
                    row.cells.resize(size_t(t + 1));
                row.cells.set(size_t(t), base == 0 ? QString() : QStringLiteral(" "));
            }
            std::reverse(rows.begin(), rows.end());
            double total = 0, largest = -1;
            size_t largestRow = rows.empty() ? 0 : rows.front();
            std::vector<double> shares(rows.size(), 0);
            for (size_t k = 0; k < rows.size(); ++k) {
                Row &row = Rows[rows[k]];
                if (int(row.cells.size()) <= t)
                    row.cells.resize(size_t(t + 1));
                // Without a base no share can be formed, so the cell is emptied and the division
                // avoided.
                if (base == 0) {
                    row.cells.set(size_t(t), QString());
                    continue;
                }
                const QString source = a < int(row.cells.size()) ? row.cells[size_t(a)] : QString();
                double share = TextToNumber(source) / base * 100;
                if (formatted)
                    share = RoundByMode(share, places, mode);
                shares[k] = share;
                total += share;
                if (share > largest) {
                    largest = share;
                    largestRow = k;
                }
            }
            // Rounded shares may miss 100. Three equal rows at one decimal give 33.3 each and 99.9
            // in total; rule 1 adds the 0.1 to the largest share, the first one on a tie, and rule
            // 2 adds it to the last row. The small tolerance ignores floating-point noise.
            if (base != 0 && !rows.empty() && total != 0 && std::abs(total - 100) > 1e-9) {
                const double rest = 100 - total;
                if (r.nRule == 1)
                    shares[largestRow] += rest;
                else if (r.nRule == 2)
                    shares.back() += rest;
                if (r.nRule == 1 || r.nRule == 2)
                    total = 100;
            }
            for (size_t k = 0; k < rows.size() && base != 0; ++k) {
                // Rounding again removes the tiny error that adding the remainder can bring in.
                const double v = formatted ? RoundByMode(shares[k], places, mode) : shares[k];
                Rows[rows[k]].cells.set(size_t(t), formatted
                                                       ? FormatNumberUsing(v, picture).trimmed()
                                                       : NumberToText(v));
            }
            // The group's sum for the ratio column becomes the sum of its shares, which totalText
            // then prints. For whole-data ratios the done flag makes closeLevels leave that cell
            // of the total row unfilled.
            if (r.nBase == 0)
                m_sum[size_t(line)][size_t(o)][size_t(t)] = total;
            else
                done[size_t(t)] = true;
        }
    }
}

// Writes the total rows of each closing line in list order, then clears that line's sums and opens
// its next group with the current record. ComputeCross leaves the record out of breaking lines so
// that it is counted here, after the reset, and not in the group just ended.
void CClossTblObj::closeLevels(const QString *fields, int count, int final,
                               std::array<bool, 8> &closing, int segments)
{
    int segmentLabelColumn = 0;
    segmentCount(&segmentLabelColumn);
    const int lines = int(s.Syoukei.size());
    for (int k = 0; k < lines; ++k) {
        if (!closing[size_t(k)] || Rows.empty())
            continue;
        const SYOUKEI &l = s.Syoukei[size_t(k)];
        std::vector<QString> total(size_t(std::max(FieldCount, 1)));
        const int labelColumn = l.nCaptionColumn;
        // Key columns left of the caption repeat the texts of the last record. With carry columns
        // 0 to 2 and the caption in 2, a total row shows the keys of 0 and 1.
        if (s.Marg[2] == 0 && m_hasDetail) {
            for (int i = s.Marg[0]; i <= s.Marg[1] && i < int(total.size())
                                    && i < int(m_carryTexts.size()); ++i) {
                const bool joined = i >= labelColumn && i < labelColumn + std::max(1, l.nCaptionWidth);
                if (i < labelColumn && !joined)
                    total[size_t(i)] = m_carryTexts[size_t(i)];
            }
        }
        // A group with fewer rows than segments gets fewer total rows: 2 rows with 3 segments give
        // 2. The loop below still writes one row when this is 0.
        const int used = std::min(m_levelRows[size_t(l.nLevel)], segments);
        std::array<bool, 256> done{};
        computeRatios(k, std::max(used, 1), final, done);
        // Break columns end at the first zero. With 1, 3, 0 the last index is 1, so the caption
        // shows the key from column 3.
        const int lastBreak = [&] {
            int last = 0;
            for (int b = 0; b < 8 && l.breakColumns[size_t(b)] != 0; ++b)
                last = b;
            return last;
        }();
        for (int w = 0; w < std::max(used, 1); ++w) {
            std::vector<QString> record = total;
            for (int i = 0; i < FieldCount && i < kTotalledFields; ++i) {
                if (l.calc[size_t(i)] != 0 && !done[size_t(i)])
                    record[size_t(i)] = totalText(k, w, i);
            }
            auto &sum = m_sum[size_t(k)][size_t(w)];
            sum.fill(0);
            m_max[size_t(k)][size_t(w)].fill(kMaxStart);
            m_min[size_t(k)][size_t(w)].fill(kMinStart);
            // The count is saved before it is cleared, because the comparison below needs it. The
            // next line's count is still intact, as lines close in ascending order.
            const int n = m_count[size_t(k)][size_t(w)];
            m_count[size_t(k)][size_t(w)] = 0;
            // Equal lower and upper totals over the same records show once.
            if (s.KEISKIPSAME && k + 1 < lines && closing[size_t(k + 1)] && l.nCalcKind != 9
                && l.nCalcKind == s.Syoukei[size_t(k + 1)].nCalcKind
                && n == m_count[size_t(k + 1)][size_t(w)])
                continue;
            if (labelColumn >= 0 && labelColumn < int(record.size()))
                record[size_t(labelColumn)] =
                    applyCaption(l.caption, m_breakTexts[size_t(k)][size_t(lastBreak)]);
            if (segments > 1 && segmentLabelColumn >= 0 && segmentLabelColumn < int(record.size()))
                record[size_t(segmentLabelColumn)] = m_slotTexts[size_t(w)];
            // The row above gets the line width here and the total row gets it further down, so
            // the total is ruled on both sides.
            if (l.nLineWidth >= 0 && !Rows.empty())
                RunLineThick.push_back({-1, int(Rows.size()) - 1, l.nLineWidth});
            AddRow(record.data(), int(record.size()), l.nLevel);
            const int row = int(Rows.size()) - 1;
            if (l.nCaptionWidth > 0 && labelColumn >= 0)
                RunJoins.push_back({row, labelColumn, l.nCaptionWidth, l.nCaptionAlign,
                                    l.textColor, l.fillColor});
            if (l.nCaptionFont != -1)
                RunFonts.push_back({labelColumn, row, l.nCaptionFont});
            if (l.nCaptionDeco != 0)
                RunHighlights.push_back({labelColumn, row, l.nCaptionDeco});
            if (l.textColor != kNoColor)
                RunTextColors.push_back({-1, row, int(l.textColor)});
            if (l.fillColor != kNoColor)
                RunFillColors.push_back({-1, row, int(l.fillColor), labelColumn});
            if (l.nRowFont != -1 && l.nRowFont != s.font[1])
                RunFonts.push_back({-1, row, l.nRowFont});
            if (l.nRowDeco != 0)
                RunHighlights.push_back({-1, row, l.nRowDeco});
            if (l.nLineWidth >= 0)
                RunLineThick.push_back({-1, row, l.nLineWidth});
            // The next line to close takes its left key columns from this total row.
            m_carryTexts = record;
        }
        // Cleared only after the loop, since AddRow also counted this line's own total rows. Other
        // levels keep them in their counters until they close themselves.
        m_levelRows[size_t(l.nLevel)] = 0;
        if (!final) {
            const int seg = m_levelRows[size_t(l.nLevel)] % segments;
            accumulate(k, seg, fields, count);
            for (int b = 0; b < 8; ++b) {
                const int f = l.breakColumns[size_t(b)] - 1;
                m_breakTexts[size_t(k)][size_t(b)] = f >= 0 && f < count ? fields[f] : QString();
            }
        }
        // The host is not asked when ComputeCross has taken a marker out, since that marker goes
        // back in after the totals. Clearing the pending flag stops a later call from moving a
        // break placed here.
        if (l.bPageBreak == 1 && !m_markerRemoved && host.insertPageBreak) {
            host.insertPageBreak();
            m_markerPending = false;
        }
    }
}

// Decides which total lines end at this record, closes them, and adds the record to the rest. It
// works in two passes because closeLevels compares a line with the next one and must know whether
// that one closes too. With final set every line closes and fields is not read, so it may be null.
// Returns 1 when at least one line closed.
int CClossTblObj::ComputeCross(const QString *fields, int count, int final)
{
    if (s.Syoukei.empty()) {
        if (!final)
            accumulateGrand(fields, count, 0);
        return 0;
    }
    // A repeated call without a new record returns here, so the same totals are not written twice.
    if (!m_totalsDue && !Rows.empty())
        return 0;
    m_totalsDue = false;
    int segmentLabelColumn = 0;
    const int e = segmentCount(&segmentLabelColumn);
    const int lines = int(s.Syoukei.size());
    std::array<bool, 8> closing{};
    bool any = false, grandDone = false;
    for (int j = 0; j < lines; ++j) {
        const SYOUKEI &l = s.Syoukei[size_t(j)];
        // Rows since the level last closed give the record's position: with 3 segments and 4 rows
        // it falls into segment 1.
        const int seg = m_levelRows[size_t(l.nLevel)] % e;
        bool breaks = final != 0;
        if (!final) {
            bool firstSeen = false;
            for (int b = 0; b < 8 && l.breakColumns[size_t(b)] != 0; ++b) {
                const int f = l.breakColumns[size_t(b)] - 1;
                QString &stored = m_breakTexts[size_t(j)][size_t(b)];
                // The first key is only remembered while the table is empty. If rows already
                // exist, they were added without this key, so its arrival counts as a break.
                if (stored == noBreakText() && f < count) {
                    stored = fields[f];
                    if (!Rows.empty())
                        firstSeen = true;
                }
            }
            breaks = firstSeen;
            for (int b = 0; b < 8 && l.breakColumns[size_t(b)] != 0 && !breaks; ++b) {
                const int f = l.breakColumns[size_t(b)] - 1;
                const QString &stored = m_breakTexts[size_t(j)][size_t(b)];
                if (f < count)
                    breaks = fields[f] != stored;
                else
                    breaks = !stored.isEmpty() && stored != noBreakText();
            }
            // The grand sums take each record once, however many total lines there are, in the
            // segment worked out for the first line.
            if (!grandDone) {
                accumulateGrand(fields, count, seg);
                grandDone = true;
            }
            if (!breaks)
                accumulate(j, seg, fields, count);
        }
        closing[size_t(j)] = breaks;
        any = any || breaks;
    }
    if (any) {
        // A marker row just before the totals moves behind them.
        m_markerRemoved = false;
        // For detail rows followed by a pending marker, the totals would otherwise land on the new
        // page. Taking the marker out and adding it again gives details, totals, marker, and then
        // the new record.
        if (!Rows.empty() && Rows.back().marker && m_markerPending) {
            Rows.pop_back();
            m_markerRemoved = true;
        }
        m_markerPending = false;
        closeLevels(fields, count, final, closing, e);
        if (m_markerRemoved) {
            const QString marker = markerText();
            AddRow(&marker, 1, -1);
            m_markerRemoved = false;
        }
    }
    if (!final) {
        // Replaced only after closing, because closeLevels needs the previous record's keys for
        // the totals of the group that ended.
        m_carryTexts.assign(fields, fields + count);
        if (e > 1 && segmentLabelColumn < count)
            m_slotTexts[size_t(m_levelRows[0] % e)] = fields[segmentLabelColumn];
    }
    return any ? 1 : 0;
}

// Fills the table with 100 invented records that pass through ImportData, so macros, breaks and
// totals act on them as on real data. If real data is held, only the column flags are refreshed
// and the rows stay.
void CClossTblObj::MakeSampleRows()
{
    static const char *const kKeys[] = {"国語", "算数", "理科", "社会", "英語", "音楽", "体育",
                                        "家庭科", "技術", "倫理", "物理", "科学", "体育"};
    static const int kDivisors[] = {8, 4, 2};
    BuildColumnFlags();
    if (HoldsData)
        return;
    // Read before ResetWork, which sets FieldCount back to zero.
    const int fields = std::clamp(FieldCount > 0 ? FieldCount : s.Columns(), 0, kFields);
    const bool keys = s.Marg[2] == 0;
    ResetWork();
    for (int j = 0; j < 100; ++j) {
        std::vector<QString> record(static_cast<size_t>(fields));
        int keyLevel = 0;
        for (int i = 0; i < fields; ++i) {
            const auto entry = std::find_if(s.Cntrol.begin(), s.Cntrol.end(),
                                            [&](const CNTROL &c) { return c.nColumn == i; });
            const bool keyField = keys && i >= s.Marg[0] && i <= s.Marg[1];
            QString &text = record[size_t(i)];
            if (entry == s.Cntrol.end() || (keyField && keyLevel < 3)) {
                text = QString::number((j + 1) * 100000) + QString::number(i);
                if (keyField && keyLevel < 3) {
                    // Up to three key fields change at different rates, so breaks nest: at record
                    // 9 the divisors 8, 4 and 2 give 1, 2 and 4. The slowest reaches 99 / 8 = 12,
                    // the last entry of kKeys.
                    const int d = j / kDivisors[keyLevel];
                    text = i == 0 ? QString::fromUtf8(kKeys[std::min(d, 12)])
                                  : QString::number((d + 1) * 100);
                    ++keyLevel;
                }
                continue;
            }
            const int k = int(entry - s.Cntrol.begin());
            // Varies by control and record: for the first control at record 5 it is (100 + 5) *
            // 100 = 10500, and kind 1 appends the column number, giving "105003" in column 3.
            const int c = ((k + 1) * 100 + j) * 100;
            switch (entry->nKind) {
            case 1: text = QString::number(c) + QString::number(i); break;
            case 2:
                // Odd records leave the date empty. For the even ones j + 1 is odd and so not a
                // multiple of 30, which keeps the day from becoming 00.
                if (j % 2 == 0)
                    text = QStringLiteral("1998%1%2")
                               .arg(i + 1, 2, 10, QChar(u'0'))
                               .arg((j + 1) % 30, 2, 10, QChar(u'0'));
                break;
            case 3:
                text = QStringLiteral("123456789012345678901234567890")
                           .left(std::max(0, entry->nNumber));
                break;
            case 4: text = QStringLiteral("[BMP%1]").arg(j + 1); break;
            case 5: text = j % 3 == 0 ? QString() : QString::number(j * 100); break;
            case 6:
            case 7:
                text = ToFullWidth(QStringLiteral("♯%1♪%2♪").arg(c).arg(i)
                                   + (j % 3 == 0 ? QStringLiteral("♭※") : QString()));
                break;
            default: text = QString::number((j + 1) * 100000) + QString::number(i); break;
            }
        }
        ImportData(record.data(), fields);
    }
    // Closes the groups still open after the last record. No record is passed, as the final run
    // does not read one.
    ComputeCross(nullptr, 0, 1);
    // Sample rows stand for data to come: the object still takes a run's records.
    HoldsData = false;
}
