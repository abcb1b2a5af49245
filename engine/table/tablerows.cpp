// The row store and the import of records; the break judgement with its
// total rows, ratios and category rows.

#include "engine/table/tblprtobj.h"

#include "engine/base/dateformat.h"
#include "engine/base/numtext.h"
#include "engine/base/texthelpers.h"
#include "engine/macro/macroerror.h"
#include "engine/macro/macrointerp.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>

using namespace tablelimits;

namespace {

// Stands before each number of a total or category row. AddRow cuts it off to parse the number and
// puts it back in front of the formatted text, and computeRatios knows a stored total by it, so
// writer and readers must keep to the same character.
const QChar kTotalMark(0x3000);

bool isTotalCell(const QString &text)
{
    return !text.isEmpty() && text.front() == kTotalMark;
}

// A cell text of a total row: at most 99 characters.
QString cellText(const QString &text)
{
    return text.size() > kCellTextLimit ? text.left(kCellTextLimit) : text;
}

// The numbers the grand totals read from the record being imported, kept
// for the detail row made of the same record right after: each amount is
// read once, not once for the totals and again for the row. Only an import
// opens the keeping, and it closes it before it returns, so a later record
// at the same address cannot find the numbers of an earlier one.
struct RecordNumbers {
    const void *table = nullptr;
    const QStringView *fields = nullptr;  // null: nothing kept
    int count = 0;
    std::array<double, kColumns> values{};

    // The match is by address, not by text: the caller must pass the very array element the totals
    // read. A copy of the fields, or a call from another table, finds nothing and the number is
    // read anew.
    bool holds(const void *of, const QStringView *at, int column) const
    {
        return of == table && fields && column >= 0 && column < count && at == fields + column;
    }
};

// One per thread, so tables importing on different threads do not overwrite each other's numbers.
thread_local RecordNumbers t_recordNumbers;

// Opens the keeping for one record of a table, and closes it however the
// import leaves (the thread's record looked up once for both).
class RecordNumbersOpen
{
public:
    explicit RecordNumbersOpen(const void *table) : m_kept(t_recordNumbers)
    {
        // The table set with no fields means "open, nothing kept yet". accumulateGrand fills the
        // numbers only in this state, so a second pass over the same record would not replace
        // them.
        m_kept.table = table;
        m_kept.fields = nullptr;
    }
    ~RecordNumbersOpen()
    {
        m_kept.table = nullptr;
        m_kept.fields = nullptr;
    }
    RecordNumbersOpen(const RecordNumbersOpen &) = delete;
    RecordNumbersOpen &operator=(const RecordNumbersOpen &) = delete;

private:
    RecordNumbers &m_kept;
};

using CellViews = QVarLengthArray<QStringView, kCells>;

// Views of the first `count` texts (at most a row's cells).
CellViews viewsOf(const QString *fields, int count)
{
    // The views borrow the caller's texts, which must stay alive and unchanged while the views are
    // in use. A negative count gives no views, and texts beyond kCells are ignored.
    CellViews views(std::clamp(count, 0, kCells));
    for (qsizetype i = 0; i < views.size(); ++i)
        views[i] = fields[i];
    return views;
}

} // namespace

void CTblPrtObj::showLimitMessage()
{
    if (m_bLimitShown)
        return;
    m_bLimitShown = 1;
    showMessage(QStringLiteral("データ取り込み最大件数を超えています。\n%1件以上は取り込めません。")
                    .arg(kMaxRows));
}

// The one way a cell text becomes an amount for the level totals, categories and running totals.
// Rounding happens here, before anything is added, so a total is the sum of the rounded amounts
// and not a rounded sum. An empty text counts as 0.
double CTblPrtObj::fieldValue(int column, QStringView text) const
{
    double v = text.isEmpty() ? 0.0 : TextToNumber(text);
    if (column >= 0 && column < kColumns && (m_columnFlags[size_t(column)] & 0x1)) {
        const int entry = m_columnEntry[size_t(column)];
        // A rounding code whose units digit is 0 leaves the number as it is.
        if (entry >= 0 && entry < int(s.Cntrol.size())
            && s.Cntrol[size_t(entry)].nNumber % 10 != 0) {
            int digits = 0;
            int mode = 0;
            SplitDigitPair(digits, mode, s.Cntrol[size_t(entry)].nNumber);
            v = RoundByMode(v, digits, mode);
        }
    }
    return v;
}

int CTblPrtObj::ImportRecord(const QString *fields, int count)
{
    const CellViews views = viewsOf(fields, count);
    return ImportRecord(views.constData(), int(views.size()));
}

// The steps depend on their order: macros change the fields, running totals add up the changed
// fields, AddRecord closes the groups this record ends, and only then is the record's own row
// stored, so that total rows stand above it. Returns 0, with nothing taken in, once the table is
// full.
int CTblPrtObj::ImportRecord(const QStringView *fields, int count)
{
    if (RowCount() >= kMaxRows) {
        if (!m_bLimitShown && !(m_host.zoomed && m_host.zoomed()))
            showLimitMessage();
        m_bLimitShown = 1;
        return 0;
    }
    // Narrower than the limit of viewsOf: the per-column tables indexed below hold kColumns
    // entries.
    count = std::clamp(count, 0, kColumns);
    for (int i = 0; i < count; ++i)
        if (!fields[i].isEmpty())
            m_emptyColumn[size_t(i)] = 0;
    // The spare cells behind the table's columns are there even for a short record, so a macro or
    // running total can write to a column the record did not supply.
    const int n = std::max(s.colmCnt + kSpareCells, count);
    // A record's cells on the stack, viewing the fields where they are; the
    // texts a macro or a running total makes are kept in `made`.
    QVarLengthArray<QStringView, kCells> record(n);
    std::copy_n(fields, count, record.data());
    std::fill(record.data() + count, record.data() + n, QStringView());
    // Growing this array moves the QString objects but not their characters, which live on the
    // heap, so views already placed in the record stay valid. A string type that keeps short texts
    // inside the object would break this.
    QVarLengthArray<QString, 8> made;
    const auto put = [&](int i, QString text) {
        made.append(std::move(text));
        record[i] = made.back();
    };

    // What the macros ask for in the row's look is gathered here, because the row does not exist
    // until AddRow has run. It is applied after the row is stored.
    struct Requests {
        std::vector<std::pair<int, int>> fonts, styles, joins;
        bool erase = false;
        int lineStyle = -1;
        int lineWidth = -1;
    } requests;
    const bool macros = m_bMacroColumns && m_host.macros;
    if (macros) {
        // The macros read these copies, with number columns already rounded and written in plain
        // form. Results go through put() into the record only, not back into the copies.
        std::vector<QString> inputs;
        inputs.reserve(size_t(n));
        for (const QStringView field : record)
            inputs.push_back(field.toString());
        for (int i = 0; i < std::min(n, kColumns); ++i) {
            if ((m_columnFlags[size_t(i)] & 0x1) && !inputs[size_t(i)].isEmpty())
                inputs[size_t(i)] = NumberToText(fieldValue(i, inputs[size_t(i)]));
        }
        const std::vector<QString> previousCells = RowCount() >= 2
            ? m_rows[size_t(RowCount() - 2)].toVector()
            : std::vector<QString>();
        const std::vector<QString> *previous = RowCount() >= 2 ? &previousCells : nullptr;
        for (const CNTROL &entry : s.Cntrol) {
            const int c = entry.nColumn;
            if (entry.nKind != 8 || entry.text.isEmpty() || c < 0 || c >= n)
                continue;
            CMacroInterp context = CMacroInterp::InitForTable(
                8, QStringLiteral("Table"), n, inputs.data(),
                previous ? int(previous->size()) : 0, previous ? previous->data() : nullptr, 0,
                nullptr, std::span<const quint16>(m_columnFlags), c, -1);
            const QString text = prepareMacro(entry, true);
            // The counters are raised at the end of an import, hence the 1 added here: the first
            // record is evaluated as record 1. A macro text containing the group mark gets the
            // count of the group, another one that of the run.
            const int recordNumber =
                (text.contains(QStringLiteral("@R№")) ? m_nGroupRecord : m_nRunRecord) + 1;
            try {
                const double value = context.Evaluate(text, recordNumber, m_host.macros);
                const int flags = context.resultFlags;
                // A number takes precedence when both result bits are set. With neither set the
                // field stays as imported, while the requests below are still honoured.
                if (flags & CMacroInterp::ResultNumber)
                    put(c, NumberToText(value));
                else if (flags & CMacroInterp::ResultText)
                    put(c, context.textRegister.left(2047));
                if (flags & CMacroInterp::FontNoSet)
                    requests.fonts.push_back({c, context.fontIndex});
                if (flags & CMacroInterp::FontStyleSet)
                    requests.styles.push_back({c, context.fontStyle});
                if (flags & CMacroInterp::ColmJoinSet)
                    requests.joins.push_back({c, context.colmJoin});
                if (flags & CMacroInterp::EraseVertLineSet)
                    requests.erase = true;
                if (flags & CMacroInterp::LineStyleSet)
                    requests.lineStyle = context.lineStyle;
                if (flags & CMacroInterp::LineWidthSet)
                    requests.lineWidth = context.lineWidth;
                if (flags & CMacroInterp::SetBreakSet)
                    AddPageBreakRow(QString());
            } catch (const MacroError &) {
                // The field keeps its text; the next entry is evaluated.
            }
        }
    }
    // Comes after the macros, so a running total adds what a macro made of the field. The sum
    // replaces the field, and the group totals and the row below read the sum.
    ApplyRunningTotals(record.data(), n, made);
    {
        // The grand totals keep the numbers they read for the row (see RecordNumbers).
        const RecordNumbersOpen keeping(this);
        // Must come before AddRow: the total rows of the group that ends belong above the first
        // row of the new one. Both calls get the same array, since the kept numbers are found
        // again by address.
        AddRecord(record.data(), n, 0);
        if (!s.HSHIDE) {
            // The row's cells after the last text are empty however many
            // are handed over: those are not walked again. Past the fields
            // only a text made here can stand.
            int filled = made.empty() ? count : n;
            while (filled > 0 && record[filled - 1].isEmpty())
                --filled;
            AddRow(record.data(), filled, -1, 0);
        } else {
            // Without detail rows the level counters still have to advance, as AddRow would have
            // done. The segment of the next record and the number of total rows are worked out
            // from them.
            for (int &r : m_levelRows)
                ++r;
        }
    }
    if (macros) {
        for (const auto &[c, f] : requests.fonts)
            AddCellFont(c, f);
        for (const auto &[c, v] : requests.styles)
            AddCellFontHighlight(c, v);
        // The last row above any trailing total rows. With 10 rows stored and 2 trailing totals
        // this is row 7; directly after a detail row was added the trailing count is 0 and it is
        // the last row.
        if (requests.erase && RowCount() - m_nTrailingTotals - 1 >= 0)
            m_erasedVertLineRows.push_back(RowCount() - m_nTrailingTotals - 1);
        for (const auto &[c, v] : requests.joins)
            AddColumnJoin(c, v, -1, kNoColor, kNoColor, 0);
        if (requests.lineStyle >= 0)
            AddRowLineStyle(requests.lineStyle, 1);
        if (requests.lineWidth >= 0)
            AddRowLineThick(requests.lineWidth);
    }
    // Allows the next AddRecord to judge breaks. AddRecord clears it, so closing twice with no
    // record in between does not write the totals a second time when rows exist.
    m_bPendingData = 1;
    if (m_bReferencesActive) {
        // With macros, columns past the supplied fields may have been filled, so all table columns
        // are looked at; otherwise only the fields handed in.
        const int limit = macros ? std::min(n, s.colmCnt) : count;
        for (int i = 0; i < std::min(limit, kColumns); ++i) {
            if (!m_referenced[size_t(i)])
                continue;
            m_refTotals[size_t(i)].add(TextToNumber(record[size_t(i)]));
            ++m_refCounts[size_t(i)];
            m_bReferencePending = 1;
        }
    }
    // A record whose first field is the page break marker is stored but not numbered, so the
    // record numbers seen by macros run on across it.
    if (count > 0 && record[0] != PageBreakText()) {
        ++m_nGroupRecord;
        ++m_nRunRecord;
    }
    return 1;
}

int CTblPrtObj::AddRow(const QString *fields, int count, int level, int prefixed)
{
    const CellViews views = viewsOf(fields, count);
    return AddRow(views.constData(), int(views.size()), level, prefixed);
}

// A level of 0 or more makes a total row of that level, and -1 a detail row, or a category row
// when `prefixed` is 1. In category rows each non-empty number cell is taken to begin with the
// total mark; in total rows this holds for the columns the level totals.
int CTblPrtObj::AddRow(const QStringView *fields, int count, int level, int prefixed)
{
    if (RowCount() >= kMaxRows)
        return 0;
    const int cells = cellsPerRow();
    const RecordNumbers &kept = t_recordNumbers;
    // The row starts as the fields, read where they are; numbers and dates
    // are written over theirs, into texts of the row's own.
    // (Views are not initialised by the array: every one is written.)
    QVarLengthArray<QStringView, 32> row(cells);
    const int given = std::min(std::max(count, 0), cells);
    std::copy_n(fields, given, row.data());
    std::fill(row.data() + given, row.data() + cells, QStringView());
    QVarLengthArray<QString, 32> made;
    const auto put = [&](int i, QString text) {
        made.append(std::move(text));
        row[i] = made.back();
    };
    // Amounts formatted in place: the row's views read them here.
    constexpr int kNumberRoom = 8 * kFormattedNumberRoom;
    // Room for several amounts without allocating. Once it is used up, or when a number cannot be
    // formatted in place, the text is made through put() instead. The buffer must outlive the
    // append below, which reads the views into it.
    char16_t numbers[kNumberRoom];
    int numbersUsed = 0;
    const SYOUKEI *rec = nullptr;
    if (level >= 0)
        for (const SYOUKEI &r : s.Syoukei)
            if (r.nLevel == level) {
                rec = &r;
                break;
            }
    for (int i = 0; i < std::min(count, cells); ++i) {
        const QStringView text = fields[i];
        const quint16 flags = i < kColumns ? m_columnFlags[size_t(i)] : 0;
        if ((flags & 0x1) && !text.isEmpty()) {
            const int calc = rec && i < kColumns ? rec->calc[size_t(i)] : 0;
            const bool marked = prefixed == 1 || calc >= 1;
            const QStringView body = marked ? text.sliced(1) : text;
            // A total row's cell keeps its text unless it is marked.
            if ((marked || !rec) && StartsWithNumber(body)) {
                const CNTROL &entry = s.Cntrol[size_t(m_columnEntry[size_t(i)])];
                static const QString kThousands = QStringLiteral(",");
                const QString *picture = &entry.text;
                double value = 0;
                // Where the kind is chosen per column, calc 3 is the record count (TotalKind takes
                // 1 off, giving 2). A count is no amount of the column, so it is shown with
                // thousands separators only, without the column's rounding or picture.
                if (rec && calc == 3) {
                    value = TextToNumber(body);
                    picture = &kThousands;
                } else if (!rec && !marked && kept.holds(this, &fields[i], i)) {
                    // The number the grand total read, rounded as the column says.
                    value = kept.values[size_t(i)];
                } else {
                    int digits = 0;
                    int mode = 0;
                    SplitDigitPair(digits, mode, entry.nNumber);
                    value = RoundByMode(TextToNumber(body), digits, mode);
                }
                int length = -1;
                if (!marked && numbersUsed + kFormattedNumberRoom <= kNumberRoom)
                    length = FormatNumberInto(value, *picture, numbers + numbersUsed);
                if (length >= 0) {
                    row[i] = QStringView(numbers + numbersUsed, length);
                    numbersUsed += length;
                } else if (marked) {
                    // The mark goes back in front, so that the stored cell is still known as a
                    // total when ratios are worked out later.
                    put(i, QString(kTotalMark) + FormatNumberUsing(value, *picture));
                } else {
                    put(i, FormatNumberUsing(value, *picture));
                }
            }
        } else if ((flags & 0x2) && !text.isEmpty()) {
            put(i, FormatDateText(text.toString(),
                                  s.Cntrol[size_t(m_columnEntry[size_t(i)])].text));
        }
    }
    m_rows.append(row.constData(), size_t(row.size()));
    ++m_nCellEdits;
    std::int8_t kind = level >= 0 ? std::int8_t(level) : std::int8_t(kRowDetail);
    if (level < 0 && prefixed == 1)
        kind = kRowCategory;
    m_rowKinds.push_back(kind);
    // Counts the total rows at the end of the table. Each row of level -1, category rows included,
    // sets it back to 0.
    if (level == -1)
        m_nTrailingTotals = 0;
    else
        ++m_nTrailingTotals;
    // Total and category rows count here as well, for all levels: the counter of an upper level
    // includes the total rows of the levels below. computeRatios relies on this to step back over
    // a whole group, leaving out the totals by their mark.
    for (int &r : m_levelRows)
        ++r;
    return 1;
}

bool CTblPrtObj::IsPageBreakRow(int row) const
{
    // A row of no cells reads as one whose first cell is empty: the marker
    // is not, so the comparison alone decides, with one look-up of the row.
    // The marker's text found once, not asked for at every row.
    static const QString &marker = PageBreakText();
    return row >= 0 && row < RowCount() && m_rows[size_t(row)].cellEquals(0, marker);
}

// Stores count, sum, maximum and minimum of each referenced column under the current reference
// group, then starts afresh. It does not advance the group number; AddPageBreakRow does that.
void CTblPrtObj::closeReferenceTotals()
{
    for (int i = 0; i < std::min(cellsPerRow(), kColumns); ++i) {
        if (!m_referenced[size_t(i)])
            continue;
        const Accumulator &a = m_refTotals[size_t(i)];
        m_sumMacros.push_back(
            {1, i, m_nReferenceGroup, m_refCounts[size_t(i)], a.sum, a.max, a.min});
    }
    for (Accumulator &a : m_refTotals)
        a.reset();
    m_refCounts.fill(0);
    m_bReferencePending = 0;
}

// Marker rows raise neither the level counters nor the count of trailing totals, so they do not
// shift the segments of the records around them.
void CTblPrtObj::AddPageBreakRow(const QString &)
{
    if (RowCount() >= kMaxRows) {
        showLimitMessage();
        return;
    }
    std::vector<QString> row(static_cast<size_t>(cellsPerRow()));
    row[0] = PageBreakText();
    m_rows.push_back(std::move(row));
    ++m_nCellEdits;
    m_rowKinds.push_back(kRowMarker);
    // Before the group number goes up, because the totals are filed under the number of the group
    // that ends here.
    if (m_bReferencesActive)
        closeReferenceTotals();
    ++m_nReferenceGroup;
    // Tells the next AddRecord that this marker arrived since the last record and may be moved
    // behind total rows.
    m_bMarkerPending = 1;
}

// Takes back the row and its kind but not the level counters AddRow raises. That fits a marker
// row, which never raised them; a detail or total row removed this way would leave the counters
// one too high.
void CTblPrtObj::dropLastRow()
{
    if (m_rows.empty())
        return;
    m_rows.pop_back();
    ++m_nCellEdits;
    // The per-row tables below may end before the last rows (see tblprtobj.h).
    for (std::vector<std::uint8_t> *states : {&m_mergeA, &m_mergeB})
        if (states->size() > m_rows.size())
            states->resize(m_rows.size());
    if (m_lineCounts.size() > m_rows.size())
        m_lineCounts.resize(m_rows.size());
    m_rowKinds.pop_back();
}

void CTblPrtObj::ApplyRunningTotals(QStringView *fields, int count,
                                    QVarLengthArray<QString, 8> &made)
{
    // Each amount is rounded as its column says before it is added. With 5 and then 7 in the
    // column, the second record's field becomes 12. The texts go into `made`, which must live as
    // long as the views in the fields.
    for (const CNTROL &e : s.Cntrol) {
        if (e.nKind != 10 || e.nColumn < 0 || e.nColumn >= count || e.nColumn >= kColumns)
            continue;
        const int c = e.nColumn;
        m_runningTotals[size_t(c)] += fieldValue(c, fields[c]);
        made.append(NumberToText(m_runningTotals[size_t(c)]));
        fields[c] = made.back();
    }
}

// Calculation kind 9 means each column has its own: the stored code is one higher than the kind,
// as 0 there means "not totalled". Code 2 gives kind 1, the average; codes 0 and 1 both give 0,
// the sum. An unknown level reads as a sum too.
int CTblPrtObj::TotalKind(int level, int column) const
{
    for (const SYOUKEI &rec : s.Syoukei) {
        if (rec.nLevel != level)
            continue;
        if (rec.nCalcKind == 9)
            return column >= 0 && column < kColumns ? std::max(0, rec.calc[size_t(column)] - 1) : 0;
        return rec.nCalcKind;
    }
    return 0;
}

double CTblPrtObj::TotalValue(int level, int segment, int column) const
{
    if (level < 0 || level >= kLevels || segment < 0 || segment >= kSegments || column < 0
        || column >= kColumns)
        return 0;
    const Accumulator &a = m_level[size_t(level)][size_t(segment)][size_t(column)];
    const int count = m_levelCount[size_t(level)][size_t(segment)];
    switch (TotalKind(level, column)) {
    case 0: return a.sum;
    // The average passes through text so that fieldValue rounds it like an amount of the column: a
    // sum of 10 over 4 records is 2.5 before rounding. A group without records gives 0 and no
    // division.
    case 1: return count > 0 ? fieldValue(column, NumberToText(a.sum / count)) : 0;
    case 2: return count;
    case 3: return a.max;
    case 4: return a.min;
    default: return a.sum;
    }
}

void CTblPrtObj::accumulateGrand(const QStringView *fields, int count, int segment)
{
    segment = std::clamp(segment, 0, kSegments - 1);
    const int columns = std::min(count, kColumns);
    RecordNumbers &kept = t_recordNumbers;
    // Only for the table that opened the keeping and only the first time within it; at other times
    // the numbers are added without being kept.
    const bool keep = kept.table == this && !kept.fields;
    // Found once: the thread's record is not looked up again for every column.
    double *const keptValues = keep ? kept.values.data() : nullptr;
    for (int c = 0; c < columns; ++c) {
        // An empty field of a column without numbers is 0 (most of a record's
        // cells are spare ones).
        const QStringView field = fields[c];
        // A column without numbers reads its number unrounded (fieldValue's
        // way for it), and none from an empty field.
        double v = 0.0;
        if (m_columnFlags[size_t(c)] & 0x1)
            v = fieldValue(c, field);
        else if (!field.isEmpty())
            v = TextToNumber(field);
        if (keptValues)
            keptValues[c] = v;
        m_grand[size_t(segment)][size_t(c)].add(v);
    }
    if (keep) {
        // Set after the loop, when the values are complete: a non-null pointer is what makes
        // holds() answer.
        kept.fields = fields;
        kept.count = std::max(0, columns);
    }
    ++m_grandCount[size_t(segment)];
}

void CTblPrtObj::addToCategory(int level, const QStringView *fields, int count)
{
    if (s.kubunCount < 1 || level != s.kubunLevel)
        return;
    const int keyColumn = s.kubunColumn;
    const QString key =
        keyColumn >= 0 && keyColumn < count ? fields[keyColumn].toString() : QString();
    // A linear search over entries in order of first appearance, which is also the order the
    // category rows are written in. When the key column is missing from the record, the key is
    // empty and such records share one category.
    auto it = std::find_if(m_categories.begin(), m_categories.end(),
                           [&](const CategoryEntry &e) { return e.key == key; });
    if (it == m_categories.end()) {
        m_categories.push_back(CategoryEntry{key, 0, {}});
        it = m_categories.end() - 1;
    }
    ++it->count;
    for (int c = 0; c < std::min(count, kColumns); ++c) {
        const int kind = TotalKind(level, c);
        // Only sums and averages need an amount. A count uses the entry's record count, and for
        // maximum and minimum the category row leaves the cell empty.
        if (s.kubunFlags[size_t(c)] && (kind == 0 || kind == 1))
            it->sums[size_t(c)] += fieldValue(c, fields[c]);
    }
}

void CTblPrtObj::emitCategoryRows()
{
    const std::vector<CategoryEntry> entries = std::move(m_categories);
    // A vector that was moved from has no promised content; clearing it makes sure the next group
    // starts with no categories.
    m_categories.clear();
    for (const CategoryEntry &e : entries) {
        std::vector<QString> texts(static_cast<size_t>(s.colmCnt));
        if (s.kubunColumn >= 0 && s.kubunColumn < s.colmCnt)
            texts[size_t(s.kubunColumn)] =
                cellText(s.HSHIDE ? e.key : QStringLiteral(" 【 %1 】").arg(e.key));
        for (int c = 0; c < s.colmCnt; ++c) {
            if (!s.kubunFlags[size_t(c)])
                continue;
            switch (TotalKind(s.kubunLevel, c)) {
            case 0: texts[size_t(c)] = kTotalMark + NumberToText(e.sums[size_t(c)]); break;
            case 1:
                if (e.count > 0)
                    texts[size_t(c)] = kTotalMark + NumberToText(e.sums[size_t(c)] / e.count);
                break;
            case 2: texts[size_t(c)] = kTotalMark + NumberToText(e.count); break;
            default: break;
            }
        }
        // The amounts are handed over as plain numbers behind the total mark. With `prefixed` set,
        // AddRow cuts the mark off, rounds and formats by the column's entry, and puts the mark
        // back.
        AddRow(texts.data(), s.colmCnt, -1, 1);
    }
}

// The first entry found for the column decides. If it is of another kind than 1 the answer is -1,
// even if an entry of kind 1 follows, and `picture` is left untouched.
int CTblPrtObj::findColumnFormat(int column, QString &picture) const
{
    for (const CNTROL &e : s.Cntrol) {
        if (e.nColumn == column) {
            if (e.nKind != 1)
                return -1;
            picture = e.text;
            return e.nNumber;
        }
    }
    return -1;
}

// Writes each row's share of a total, in percent, into the ratio column of rows already stored.
// Rows are found by counting back from the end of the table, so it must run before the level's own
// total rows are added.
void CTblPrtObj::computeRatios(int r, int nSeg, int final, std::array<std::uint8_t, 78> &handled)
{
    const SYOUKEI *rec = nullptr;
    for (const SYOUKEI &x : s.Syoukei)
        if (x.nLevel == r) {
            rec = &x;
            break;
        }
    if (!rec || nSeg <= 0)
        return;
    for (const RATIOENTRY &e : rec->ratios) {
        // Columns are numbered from 1 here. An entry without a column ends the list, whereas one
        // pointing past the table's columns is only passed over.
        if (e.nTotalColumn < 1 || e.nRatioColumn < 1)
            break;
        const int t = e.nTotalColumn - 1;
        const int q = e.nRatioColumn - 1;
        if (t >= s.colmCnt || q >= s.colmCnt || t >= kColumns || q >= kColumns)
            continue;
        QString picture;
        const int code = findColumnFormat(q, picture);
        auto format = [&](double v) {
            if (code < 0)
                return NumberToText(v);
            int digits = 0;
            int mode = 0;
            SplitDigitPair(digits, mode, code);
            return FormatNumberUsing(RoundByMode(v, digits, mode), picture);
        };
        auto rounded = [&](double v) {
            if (code < 0)
                return v;
            int digits = 0;
            int mode = 0;
            SplitDigitPair(digits, mode, code);
            return RoundByMode(v, digits, mode);
        };
        // A share of the grand total can be worked out only when all records are in. The column is
        // then marked as handled, which keeps the caller from writing a level total into it.
        if (e.nBase != 0) {
            if (!final)
                continue;
            handled[size_t(q)] = 1;
        }
        for (int seg = 0; seg < nSeg && seg < kSegments; ++seg) {
            const double base = e.nBase == 0 ? m_level[size_t(r)][size_t(seg)][size_t(t)].sum
                                             : m_grand[size_t(seg)][size_t(t)].sum;
            const int n = e.nBase == 0 ? m_levelRows[size_t(r)] / nSeg : RowCount() / nSeg;
            double sum = 0;
            int largest = -1;
            double largestRatio = 0;
            int last = -1;
            for (int k = n; k >= 1; --k) {
                // Rows of the segments alternate. With 10 rows stored, 2 segments and 6 rows in
                // the group, n is 3: segment 0 visits rows 4, 6 and 8, segment 1 rows 5, 7 and 9.
                const int row = RowCount() + seg - nSeg * k;
                if (row < 0 || row >= RowCount())
                    continue;  // never below row 0
                const RowStore::RowRef cells = m_rows[size_t(row)];
                if (q >= int(cells.size()) || t >= int(cells.size()))
                    continue;
                // A total of 0 has no shares: the cells are emptied and the division is avoided.
                if (base == 0) {
                    cells.set(size_t(q), QString());
                    ++m_nCellEdits;
                    continue;
                }
                const QString source = cells[size_t(t)];
                if (source.isEmpty() || isTotalCell(source) || IsPageBreakRow(row)) {
                    cells.set(size_t(q), QStringLiteral(" "));
                    ++m_nCellEdits;
                    continue;
                }
                const double ratio = TextToNumber(source) / base * 100;
                cells.set(size_t(q), format(ratio));
                ++m_nCellEdits;
                // The rounded shares are summed, not the exact ones, so that the sum agrees with
                // what the rows show. An amount of 25 in a total of 200 adds 12.5.
                sum += rounded(ratio);
                if (largest < 0 || rounded(ratio) > largestRatio) {
                    largest = row;
                    largestRatio = rounded(ratio);
                }
                last = row;
            }
            // Rounding can leave the shares short of 100 or above it. Three equal rows at one
            // decimal show 33.3 each, 99.9 together; the missing 0.1 makes one of them 33.4. Rule
            // 1 picks the largest share, the earliest row among equals, and another non-zero rule
            // the last row.
            if (sum != 100 && sum != 0 && e.nRule != 0) {
                const int target = e.nRule == 1 ? largest : last;
                if (target >= 0) {
                    const double value = TextToNumber(m_rows[size_t(target)][size_t(q)]);
                    m_rows[size_t(target)].set(size_t(q), format(value + (100 - sum)));
                    ++m_nCellEdits;
                    sum = 100;
                }
            }
            // The sum of the shares takes the place of the column's level sum, so the total row
            // written next shows it. Shares of level 0 are also added to level 1 where that level
            // totals the column.
            m_level[size_t(r)][size_t(seg)][size_t(q)].sum = sum;
            if (e.nBase == 0 && r == 0 && s.Syoukei.size() > 1) {
                for (const SYOUKEI &x : s.Syoukei)
                    if (x.nLevel == 1 && x.calc[size_t(q)] != 0)
                        m_level[1][size_t(seg)][size_t(q)].sum += sum;
            }
        }
    }
}

// Judges which levels the record ends, writes their total rows from the lowest level up, and opens
// the new groups with the record. It does not store the record's row. With `final` set, every
// configured level is closed and the fields are not read.
void CTblPrtObj::AddRecord(const QStringView *fields, int count, int final)
{
    if (final && m_bReferencePending) {
        closeReferenceTotals();
        emitCategoryRows();
    }
    if (s.Syoukei.empty()) {
        if (!final)
            accumulateGrand(fields, count, 0);
        return;
    }
    if (!m_bPendingData && RowCount() > 0)
        return;
    m_bPendingData = 0;

    int S = 1;
    int segColumn = 0;
    for (const SYOUKEI &rec : s.Syoukei) {
        if (rec.nLevel == 0) {
            // At least 1, since row counts are divided by it and taken modulo it below.
            S = std::clamp(rec.nSegmentCount, 1, kSegments);
            segColumn = rec.nSegmentColumn;
        }
    }

    std::array<const SYOUKEI *, kLevels> records{};
    for (const SYOUKEI &rec : s.Syoukei)
        if (rec.nLevel >= 0 && rec.nLevel < kLevels && !records[size_t(rec.nLevel)])
            records[size_t(rec.nLevel)] = &rec;

    std::array<bool, kLevels> broken{};
    bool anyBroken = false;
    bool grandDone = false;
    for (int L = 0; L < kLevels; ++L) {
        const SYOUKEI *rec = records[size_t(L)];
        if (!rec)
            continue;
        // The segment follows from the rows the level's group already has: with 3 segments and 7
        // rows the record falls into segment 1.
        const int seg = m_levelRows[size_t(L)] % S;
        if (final) {
            broken[size_t(L)] = true;
        } else {
            // Levels are judged apart, each by its own break columns; a break of one level does
            // not by itself break another.
            for (int j = 0; j < m_breakCount[size_t(L)]; ++j) {
                const int col = m_breakColumns[size_t(L)][size_t(j)];
                QString &key = m_keys[size_t(L)][size_t(j)];
                const bool exists = col >= 0 && col < count;
                // The placeholder stands for a key not yet read. The first record supplies it,
                // which is a break only if rows are already stored. The key is replaced here, so
                // the comparison below then finds no difference.
                if (key == BreakPlaceholder()) {
                    if (exists)
                        key = fields[col].toString();
                    if (RowCount() > 0)
                        broken[size_t(L)] = true;
                }
                if (exists ? fields[col] != key
                           : (!key.isEmpty() && key != BreakPlaceholder()))
                    broken[size_t(L)] = true;
            }
            // Once a record, however many levels there are, in the segment of the first level in
            // use.
            if (!grandDone) {
                accumulateGrand(fields, count, seg);
                grandDone = true;
            }
            // A record that breaks the level must not enter the totals about to be written. It is
            // added further down, after they are written and reset.
            if (!broken[size_t(L)]) {
                addToCategory(L, fields, count);
                for (int c = 0; c < std::min(count, kColumns); ++c)
                    if (rec->calc[size_t(c)] >= 1)
                        m_level[size_t(L)][size_t(seg)][size_t(c)].add(fieldValue(c, fields[c]));
                ++m_levelCount[size_t(L)][size_t(seg)];
            }
        }
        anyBroken = anyBroken || broken[size_t(L)];
    }

    bool reappend = false;
    std::vector<QString> marker;
    if (anyBroken) {
        // A marker stored since the previous record moves behind the totals.
        if (RowCount() > 0 && IsPageBreakRow(RowCount() - 1) && m_bMarkerPending) {
            // Copied before the row is dropped. The same texts are put back once all total rows
            // are written.
            marker = m_rows.back();
            dropLastRow();
            reappend = true;
        }
        for (int r = 0; r < kLevels; ++r) {
            const SYOUKEI *rec = records[size_t(r)];
            if (!rec || !broken[size_t(r)])
                continue;
            if (RowCount() == 0 && !s.HSHIDE)
                continue;
            std::vector<QString> texts(static_cast<size_t>(kCells));
            const int captionColumn = rec->nCaptionColumn;
            // Repeats the texts left of the caption from the last row, within the columns the
            // margins name. For an upper level the last row is the total row of the level below,
            // as it is stored in m_lastRow at the end of each pass.
            if (s.Marg[2] == 0 && rec->nCaptionWidth > 0 && (!m_lastRow.empty() || s.HSHIDE)) {
                for (int c = std::max(0, s.Marg[0]);
                     c <= s.Marg[1] && c < captionColumn && c < int(m_lastRow.size()); ++c)
                    texts[size_t(c)] = cellText(m_lastRow[size_t(c)]);
            }
            // A group with fewer rows than segments gets only as many total rows: 2 rows with 3
            // segments give 2.
            const int nSeg = std::min(m_levelRows[size_t(r)], S);
            // The group's data records, before its total rows count as rows:
            // a group of a multiple of the segment count fits its segments.
            int groupRecords = 0;
            for (int seg = 0; seg < S; ++seg)
                groupRecords += m_levelCount[size_t(r)][size_t(seg)];
            std::array<std::uint8_t, 78> handled{};
            computeRatios(r, nSeg, final, handled);
            for (int seg = 0; seg < nSeg; ++seg) {
                for (int c = 0; c < kColumns; ++c) {
                    if (rec->calc[size_t(c)] < 1 || handled[size_t(c)])
                        continue;
                    texts[size_t(c)] = cellText(kTotalMark + NumberToText(TotalValue(r, seg, c)));
                    m_level[size_t(r)][size_t(seg)][size_t(c)].reset();
                }
                // Read before the reset, for the skip rules below, and reset only after TotalValue
                // has used it for averages and counts.
                const int recordCount = m_levelCount[size_t(r)][size_t(seg)];
                m_levelCount[size_t(r)][size_t(seg)] = 0;
                bool skip = false;
                // When the next level ends too, with the same kind of calculation and the same
                // number of records, its total row would repeat this one, so only the upper one is
                // written. The upper level's count is still intact because levels are closed in
                // rising order.
                if (s.KEISKIPSAME[0] == 1 && r + 1 < kLevels && records[size_t(r + 1)]
                    && broken[size_t(r + 1)] && rec->nCalcKind != 9
                    && rec->nCalcKind == records[size_t(r + 1)]->nCalcKind
                    && recordCount == m_levelCount[size_t(r + 1)][size_t(seg)])
                    skip = true;
                // The second switch leaves out the total of a single record, which would only
                // repeat that record.
                if (s.KEISKIPSAME[1] == 1 && recordCount == 1)
                    skip = true;
                // Placement 1 puts the category rows ahead of the level's total row; placement 0,
                // handled after the segments, puts them behind it.
                if (s.kubunPlacement == 1 && r == s.kubunLevel) {
                    emitCategoryRows();
                    if (!final)
                        addToCategory(r, fields, count);
                }
                if (!skip) {
                    if (captionColumn >= 0 && captionColumn < s.colmCnt) {
                        // The caption is no format: its first "%s" takes the key as it is.
                        const int last = m_lastBreakColumn[size_t(r)];
                        int j = m_breakCount[size_t(r)] - 1;
                        // The keys still hold the ended group's values, as they are replaced only
                        // after the total rows. With the key "A", a caption "%s total" becomes "A
                        // total". The last break column of the level supplies the key.
                        QString key = j >= 0 ? m_keys[size_t(r)][size_t(j)] : QString();
                        if (key == BreakPlaceholder() || last < 0)
                            key.clear();
                        QString caption = rec->caption;
                        const qsizetype at = caption.indexOf(QStringLiteral("%s"));
                        if (at >= 0)
                            caption.replace(at, 2, key);
                        texts[size_t(captionColumn)] = cellText(caption);
                    }
                    if (S > 1 && segColumn >= 0 && segColumn < s.colmCnt)
                        texts[size_t(segColumn)] = cellText(m_segmentNames[size_t(seg)]);
                    // The line width is recorded for the row above the total row here, and for the
                    // total row itself after it has been added.
                    if (rec->nLineWidth >= 0 && RowCount() > 0)
                        m_rowLineWidths.push_back({RowCount() - 1, rec->nLineWidth});
                    AddRow(texts.data(), s.colmCnt, r, 0);
                    if (rec->nCaptionWidth > 0 && captionColumn >= 0 && captionColumn < s.colmCnt) {
                        AddColumnJoin(captionColumn, rec->nCaptionWidth, rec->nCaptionAlign,
                                      rec->textColor, rec->fillColor, 1);
                        if (rec->nCaptionFont != -1)
                            AddCellFont(captionColumn, rec->nCaptionFont);
                        if (rec->nCaptionDeco != 0)
                            AddCellFontHighlight(captionColumn, rec->nCaptionDeco);
                    }
                    if (rec->textColor != kNoColor)
                        AddCellColor(0, -1, rec->textColor, -1);
                    if (rec->fillColor != kNoColor)
                        AddCellColor(1, -1, rec->fillColor, captionColumn);
                    if (rec->nRowFont != -1 && rec->nRowFont != s.detailFontNumber)
                        AddCellFont(-1, rec->nRowFont);
                    if (rec->nRowDeco != 0)
                        AddCellFontHighlight(-1, rec->nRowDeco);
                    if (rec->nLineWidth >= 0)
                        m_rowLineWidths.push_back({RowCount() - 1, rec->nLineWidth});
                    // 7 records in 3 segments leave 1 over, so the segments were not filled
                    // evenly. The message is shown once, at the final call.
                    if (groupRecords % S != 0)
                        m_bSegmentMismatch = 1;
                }
                m_lastRow.assign(texts.begin(), texts.begin() + s.colmCnt);
            }
            // Only after the level's total rows are stored, since AddRow has counted them into
            // this level too.
            m_levelRows[size_t(r)] = 0;
            if (s.kubunPlacement == 0 && r == s.kubunLevel) {
                emitCategoryRows();
                if (!final)
                    addToCategory(r, fields, count);
            }
            if (!final) {
                // The record opens the new group: it is the group's first row,
                // counted in the group's first segment as the rows after it
                // count in theirs.
                const int seg = 0;
                for (int c = 0; c < std::min(count, kColumns); ++c) {
                    if (rec->calc[size_t(c)] < 1)
                        continue;
                    Accumulator &a = m_level[size_t(r)][size_t(seg)][size_t(c)];
                    a.reset();
                    a.add(fieldValue(c, fields[c]));
                }
                m_levelCount[size_t(r)][size_t(seg)] = 1;
                for (int j = 0; j < m_breakCount[size_t(r)]; ++j) {
                    const int col = m_breakColumns[size_t(r)][size_t(j)];
                    m_keys[size_t(r)][size_t(j)] =
                        col >= 0 && col < count ? fields[col].toString() : QString();
                }
            }
            // Left out when a stored marker is about to be put back, which would otherwise give
            // two page breaks in a row.
            if (!reappend && rec->bPageBreak == 1 && m_host.insertPageBreak) {
                m_host.insertPageBreak();
                m_bMarkerPending = 0;
            }
            if (RowCount() > 0 && m_host.markRow)
                m_host.markRow(RowCount() - 1, r);
        }
        if (reappend) {
            // Stored directly and not through AddPageBreakRow, which already ran for this marker:
            // a second run would close the reference totals again and raise the group number
            // twice.
            m_rows.push_back(std::move(marker));
            ++m_nCellEdits;
            m_rowKinds.push_back(kRowMarker);
        }
    }
    if (!final) {
        const int kept = std::max(0, std::min(count, s.colmCnt));
        m_lastRow.resize(size_t(kept));
        // Written over the last record's texts, whose storage they reuse.
        for (int c = 0; c < kept; ++c)
            m_lastRow[size_t(c)].setUnicode(fields[c].data(), fields[c].size());
        // Remembers the name under the segment that the record's row is about to take, by the
        // level 0 counter, which is already back at its start if that level just broke. The total
        // rows read it when the group ends.
        if (S > 1 && segColumn >= 0 && segColumn < count)
            m_segmentNames[size_t(m_levelRows[0] % S)] = fields[segColumn].toString();
    } else if (m_bSegmentMismatch) {
        showMessage(QStringLiteral("ｾｸﾞﾒﾝﾄ数に対応したﾃﾞｰﾀ件数ではない。"), true);
    }
    m_bMarkerPending = 0;
}

// Completes the short forms of a macro with the entry's own column, numbered from 1. For column
// index 2, "*1.1" becomes "[3]*1.1" and a text starting with "case " gets "switch [3] " in front.
// A leading operator is completed only when `operators` is set.
QString CTblPrtObj::prepareMacro(const CNTROL &entry, bool operators) const
{
    const QString &text = entry.text;
    if (operators && !text.isEmpty() && QStringLiteral("*/+-%").contains(text.front()))
        return QStringLiteral("[%1]").arg(entry.nColumn + 1) + text;
    if (text.startsWith(QStringLiteral("case ")))
        return QStringLiteral("switch [%1] ").arg(entry.nColumn + 1) + text;
    return text;
}
