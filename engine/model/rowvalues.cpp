// Per-row values of the data-bound print objects: storing the value of each
// data row in the run's values, the design view's sample rows, and looking
// values up by row.

#include "engine/model/rowvalues.h"

#include "engine/base/numtext.h"
#include "engine/model/printobjs.h"
#include "engine/base/texthelpers.h"

#include <algorithm>
#include <utility>
#include <map>

namespace {

// Rows of the design view's sample values.
constexpr int kSampleRows = 51;

// Whether an object keeps one value for the whole run instead of one per row.
bool keepsOneValue(int area, int dataSet, const PrintInfo &info, int single)
{
    const int layout = info.nLayout;
    if (layout == 1 || layout == 2) {
        const bool perRowArea = area == 2 || (area == 1 && dataSet == 1)
            || ((area == 3 || area == 4) && dataSet == 2) || area >= 100;
        if (!perRowArea)
            return true;
    }
    return single != 0 || ((layout == 0 || layout == 4) && dataSet == 0);
}

// The shared rule. `assign(item, fresh)` writes the value into an entry:
// fresh entries (and the single entry being overwritten) take the value as
// new, an entry of the same row only has its value replaced.
template <class List, class Assign>
int addRowValue(RowValues::Entry &entry, List &list, int area, int dataSet, PrintInfo &info,
                int single, Assign assign)
{
    int &lastRow = entry.lastRow;
    const int row = info.nDataRow + 1;
    if (lastRow == row && !list.empty()) {
        assign(list.back(), false);
        return 0;
    }
    if (keepsOneValue(area, dataSet, info, single)) {
        int result = 0;
        if (list.empty()) {
            entry.rowNo = 1;
            typename List::value_type item;
            item.nRow = 1;
            assign(item, true);
            list.push_back(std::move(item));
            result = row == 1 ? 1 : 0;
        } else {
            // A value forced on every row (single) serves every page alike.
            if ((info.nLayout == 0 || info.nLayout == 4) && single == 0)
                RowValues::KeepEarlierRecord(entry);
            assign(list.front(), true);
        }
        lastRow = row;
        return result;
    }
    entry.rowNo = row;
    info.nLastAppendedRow = row;
    typename List::value_type item;
    item.nRow = row;
    assign(item, true);
    list.push_back(std::move(item));
    lastRow = row;
    return 1;
}

// Row -1 asks for the first row.
template <class List>
const typename List::value_type *findRow(const List &list, int row)
{
    return FindRowEntry(list, row == -1 ? 1 : row);
}

template <class List>
QString rowValueText(const List &list, int row)
{
    const STR_ITEM *item = findRow(list, row);
    return item ? item->strValue : QString();
}

// Moves `value` into the entry (each path of addRowValue assigns once): a run
// stores hundreds of thousands of values, and every extra copy would change
// a reference count shared by all values of a block.
auto plainAssign(QString &value)
{
    return [&value](STR_ITEM &item, bool) { item.strValue = std::move(value); };
}

template <class Object>
const auto &shownTexts(const RowValues &values, const Object &object)
{
    const RowValues::Entry *entry = values.Find(object);
    return entry ? values.ShownTexts(*entry) : object.m_aSampleRows.rows();
}

// The run's entry of an object, with the single-value switch of this value.
RowValues::Entry &entryFor(RowValues &values, const CDrawObj &object, int single)
{
    RowValues::Entry &entry = values.Of(object);
    entry.single = single;
    return entry;
}

// Text fields, images and barcodes store one text a row alike.
template <class Object>
int addTextRowValue(RowValues &values, const Object &object, QString &text, PrintInfo &info,
                    int single)
{
    RowValues::Entry &entry = entryFor(values, object, single);
    return addRowValue(entry, entry.texts.rows(), object.m_nBand, object.m_data.m_nDataSet, info,
                       single, plainAssign(text));
}

} // namespace

// ---------------------------------------------------------------- the run's values

RowValues::Entry *RowValues::lookUp(const CDrawObj &object) const
{
    const auto found = m_entries.find(&object);
    if (found == m_entries.end())
        return nullptr;
    Entry *entry = const_cast<Entry *>(&found->second);
    m_recent[recentSlot(&object)] = Recent{&object, entry};
    return entry;
}

RowValues::Entry &RowValues::Cleared(const CDrawObj &object)
{
    // The lists keep their room: the next run stores as many rows again.
    Entry *found = recent(object);
    if (!found) {
        found = &m_entries[&object];
        m_recent[recentSlot(&object)] = Recent{&object, found};
    }
    Entry &entry = *found;
    entry.texts.clear();
    entry.stamps.clear();
    entry.earlier.clear();
    entry.lastRow = -1;
    entry.rowNo = 0;
    entry.single = 0;
    entry.sampleFill = object.m_nSampleFill;
    return entry;
}

void RowValues::KeepEarlierRecord(Entry &entry)
{
    if (entry.lastRow < 1 || (entry.texts.empty() && entry.stamps.empty()))
        return;
    // Rows only grow within a run: a record is kept once, in order.
    if (!entry.earlier.empty() && entry.earlier.back().record >= entry.lastRow)
        return;
    entry.earlier.push_back(Earlier{entry.lastRow, entry.texts.rows(), entry.stamps.rows()});
}

const RowValues::Earlier *RowValues::earlierShown(const Entry &entry) const
{
    if (m_shownRecord < 1 || entry.earlier.empty() || m_shownRecord == entry.lastRow)
        return nullptr;
    const auto at = std::lower_bound(
        entry.earlier.begin(), entry.earlier.end(), m_shownRecord,
        [](const Earlier &kept, int record) { return kept.record < record; });
    // A record that brought no value of its own shows the latest.
    return at != entry.earlier.end() && at->record == m_shownRecord ? &*at : nullptr;
}

void RowValues::Forget(const CDrawObj &object)
{
    Recent &slot = m_recent[recentSlot(&object)];
    if (slot.object == &object)
        slot = Recent{};
    m_entries.erase(&object);
}

void RowValues::Clear()
{
    m_recent.fill(Recent{});
    m_entries.clear();
}

const RowVector<STR_ITEM> &ShownRows(const RowValues &values, const CStrPrntObj &object)
{
    return shownTexts(values, object);
}

const RowVector<STR_ITEM> &ShownRows(const RowValues &values, const CBitmapPrntObj &object)
{
    return shownTexts(values, object);
}

const RowVector<STR_ITEM> &ShownRows(const RowValues &values, const CBarCodePrntObj &object)
{
    return shownTexts(values, object);
}

const RowVector<STAMP_ITEM> &ShownRows(const RowValues &values, const CStampPrntObj &object)
{
    const RowValues::Entry *entry = values.Find(object);
    return entry ? values.ShownStamps(*entry) : object.m_aSampleRows.rows();
}

const RowVector<STR_ITEM> &ShownRows(const RowValues &values, const CDataObj &object)
{
    static const RowVector<STR_ITEM> none;
    const RowValues::Entry *entry = values.Find(object);
    return entry ? entry->texts.rows() : none;
}

bool SingleRowValue(const RowValues &values, const CDrawObj &object)
{
    const RowValues::Entry *entry = values.Find(object);
    return entry && entry->single != 0;
}

// ---------------------------------------------------------------- text field

int CStrPrntObj::AddRowValue(RowValues &values, QString text, PrintInfo &info, int single) const
{
    if (m_data.m_nConvert == 1 && m_data.m_nRoundMode != 0 && StartsWithNumber(text)) {
        const double number =
            RoundByMode(TextToNumber(text), m_data.m_nDigits, m_data.m_nRoundMode);
        text = NumberToText(number);
    }
    return addTextRowValue(values, *this, text, info, single);
}

void CStrPrntObj::ClearRowValues(RowValues &values) const { values.Cleared(*this); }

namespace {

// "!" and the tag (or the object's own sample) on row 1, then "!", the tag
// and the row number in two digits on rows 2 to 51.
RowVector<STR_ITEM> textSampleRows(const QString &tag, const QString &sample, int)
{
    RowVector<STR_ITEM> rows;
    rows.reserve(kSampleRows);
    rows.push_back(STR_ITEM{1, sample.isEmpty() ? QLatin1Char('!') + tag : sample});
    // Each text made in one allocation.
    const qsizetype tagLength = tag.size();
    for (int row = 2; row <= kSampleRows; ++row) {
        QString value(tagLength + 4, Qt::Uninitialized);
        QChar *out = value.data();
        out[0] = u'!';
        std::copy_n(tag.constData(), tagLength, out + 1);
        out[tagLength + 1] = u'_';
        out[tagLength + 2] = QChar(u'0' + row / 10);
        out[tagLength + 3] = QChar(u'0' + row % 10);
        rows.push_back(STR_ITEM{row, std::move(value)});
    }
    return rows;
}

} // namespace

void CStrPrntObj::FillSampleRows()
{
    if (m_bDataReceived)
        return;
    // Made from the tag as it is now, when first asked for.
    m_aSampleRows.setPending(textSampleRows, m_data.m_strTag, m_strSample);
    ++m_nSampleFill;
}

QString CStrPrntObj::GetRowText(const RowValues &values, int row, int mode) const
{
    if (row == -1)
        row = 1;
    const RowVector<STR_ITEM> &rows = ShownRows(values, *this);
    if (rows.empty())
        return {};
    const auto byRow = [](const STR_ITEM &item, int wanted) { return item.nRow < wanted; };
    if (mode == 5) {
        // The last value at or before the row (the first value when none is).
        auto it = std::upper_bound(
            rows.begin(), rows.end(), row,
            [](int wanted, const STR_ITEM &item) { return wanted < item.nRow; });
        return it == rows.begin() ? rows.front().strValue : std::prev(it)->strValue;
    }
    if (mode == 6) {
        // The first value at or after the row.
        auto it = std::lower_bound(rows.begin(), rows.end(), row, byRow);
        return it == rows.end() ? QString() : it->strValue;
    }
    return rowValueText(rows, row);
}

// ---------------------------------------------------------------- image

int CBitmapPrntObj::AddRowValue(RowValues &values, QString text, PrintInfo &info,
                               int single) const
{
    return addTextRowValue(values, *this, text, info, single);
}

void CBitmapPrntObj::ClearRowValues(RowValues &values) const { values.Cleared(*this); }

namespace {

RowVector<STR_ITEM> imageSampleRows(const QString &, const QString &, int)
{
    // One shared text for every row of every image.
    static const QString sample = [] {
        QStringList parts;
        for (int i = 0; i < 14; ++i)
            parts << QStringLiteral("Default_ImageDraw");
        return QLatin1Char('[') + parts.join(QLatin1Char('\\')) + QLatin1Char(']');
    }();
    RowVector<STR_ITEM> rows;
    rows.reserve(kSampleRows - 1);
    for (int row = 1; row < kSampleRows; ++row)
        rows.push_back(STR_ITEM{row, sample});
    return rows;
}

} // namespace

void CBitmapPrntObj::FillSampleRows()
{
    if (m_bDataReceived)
        return;
    m_aSampleRows.setPending(imageSampleRows);
    ++m_nSampleFill;
}

QString CBitmapPrntObj::GetRowText(const RowValues &values, int row) const
{
    return rowValueText(ShownRows(values, *this), row);
}

// ---------------------------------------------------------------- barcode

int CBarCodePrntObj::AddRowValue(RowValues &values, QString text, PrintInfo &info,
                                int single) const
{
    return addTextRowValue(values, *this, text, info, single);
}

void CBarCodePrntObj::ClearRowValues(RowValues &values) const { values.Cleared(*this); }

namespace {

// The sample rows of a barcode of `length` digits. They depend on the length
// alone, so each length is made once (per thread) and its texts shared.
const RowVector<STR_ITEM> &barcodeSampleRows(int length)
{
    thread_local std::map<int, RowVector<STR_ITEM>> byLength;
    RowVector<STR_ITEM> &rows = byLength[length];
    if (rows.empty()) {
        static const QString digits = QStringLiteral("01234567890123456789012345678901234567890");
        rows.reserve(kSampleRows);
        rows.push_back(STR_ITEM{1, digits.left(length)});
        for (int row = 2; row <= kSampleRows; ++row)
            rows.push_back(STR_ITEM{row, QStringLiteral("%1").arg(row, length, 10,
                                                                   QLatin1Char('0'))});
    }
    return rows;
}

} // namespace

void CBarCodePrntObj::FillSampleRows()
{
    if (m_bDataReceived)
        return;
    // The expected length comes from the form file: a length that is not
    // positive means the default, and samples are never padded beyond the
    // longest fixed data a barcode takes.
    int length = m_data.m_nDataLen > 0 ? m_data.m_nDataLen : 4;
    length = std::min(length, 100);
    m_aSampleRows.setPending(
        [](const QString &, const QString &, int digits) { return barcodeSampleRows(digits); },
        QString(), QString(), length);
    ++m_nSampleFill;
}

QString CBarCodePrntObj::GetRowText(const RowValues &values, int row) const
{
    return rowValueText(ShownRows(values, *this), row);
}

// ---------------------------------------------------------------- stamp

int CStampPrntObj::AddRowValue(RowValues &values, int part, const QString &text,
                               PrintInfo &info, int single) const
{
    if (part != 1 && part != 2)
        return 0;
    RowValues::Entry &entry = entryFor(values, *this, single);
    auto assign = [part, &text](STAMP_ITEM &item, bool fresh) {
        if (fresh) {
            item.strName = part == 1 ? text : QString();
            item.strDate = part == 2 ? text : QString();
        } else if (part == 1) {
            item.strName = text;
        } else {
            item.strDate = text;
        }
    };
    return addRowValue(entry, entry.stamps.rows(), m_nBand, m_data.m_nDataSet, info, single,
                       assign);
}

void CStampPrntObj::ClearRowValues(RowValues &values) const { values.Cleared(*this); }

void CStampPrntObj::FillSampleRows()
{
    if (m_bDataReceived)
        return;
    // Refilled, not appended: repeated fills must not grow the list.
    m_aSampleRows.setPending([](const QString &, const QString &, int) {
        static const RowVector<STAMP_ITEM> samples(
            kSampleRows, STAMP_ITEM{1, QStringLiteral("山田"), QString()});
        return samples;
    });
    ++m_nSampleFill;
}

QString CStampPrntObj::GetRowText(const RowValues &values, int row) const
{
    const STAMP_ITEM *item = findRow(ShownRows(values, *this), row);
    return item ? item->strName : QString();
}

// ---------------------------------------------------------------- data object

int CDataObj::AddRowValue(RowValues &values, const QString &text, PrintInfo &info) const
{
    RowValues::Entry &entry = values.Of(*this);
    RowVector<STR_ITEM> &rows = entry.texts.rows();
    if ((info.nLayout == 0 || info.nLayout == 4) && m_data.m_nKind == 1) {
        rows.push_back(STR_ITEM{info.nDataObjectCount, text});
        return 0;
    }
    const int row = info.nDataRow + 1;
    if (entry.lastRow == row && !rows.empty()) {
        rows.back().strValue = text;
        return 0;
    }
    entry.rowNo = row;
    info.nLastAppendedRow = row;
    rows.push_back(STR_ITEM{row, text});
    entry.lastRow = row;
    return 1;
}

void CDataObj::ClearRowValues(RowValues &values) const { values.Cleared(*this); }

QString CDataObj::GetDataText(const RowValues &values, int row) const
{
    const RowVector<STR_ITEM> &rows = ShownRows(values, *this);
    if (row == -1)
        return rows.empty() ? QString() : rows.back().strValue;
    return rowValueText(rows, row);
}
