// Per-row values of the data-bound print objects: storing the value of each
// data row, the design view's sample rows, and looking values up by row.

#include "engine/base/numtext.h"
#include "engine/model/printobjs.h"
#include "engine/base/texthelpers.h"

#include <algorithm>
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
int addRowValue(List &list, int &lastRow, int &rowNo, int area, int dataSet,
                PrintInfo &info, int single, Assign assign)
{
    const int row = info.nDataRow + 1;
    if (lastRow == row && !list.empty()) {
        assign(list.back(), false);
        return 0;
    }
    if (keepsOneValue(area, dataSet, info, single)) {
        int result = 0;
        if (list.empty()) {
            rowNo = 1;
            typename List::value_type item;
            item.nRow = 1;
            assign(item, true);
            list.push_back(std::move(item));
            result = row == 1 ? 1 : 0;
        } else {
            assign(list.front(), true);
        }
        lastRow = row;
        return result;
    }
    rowNo = row;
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

} // namespace

// ---------------------------------------------------------------- text field

int CStrPrntObj::AddRowValue(QString text, PrintInfo &info, int single)
{
    m_bSingleValue = single;
    if (m_data.m_nConvert == 1 && m_data.m_nRoundMode != 0 && StartsWithNumber(text)) {
        const double number =
            RoundByMode(TextToNumber(text), m_data.m_nDigits, m_data.m_nRoundMode);
        text = NumberToText(number);
    }
    return addRowValue(m_aRowValues.rows(), m_nLastRow, m_data.m_nRowNo, m_nBand, m_data.m_nDataSet,
                       info, single, plainAssign(text));
}

void CStrPrntObj::ClearRowValues()
{
    m_aRowValues.clear();
    m_data.m_nRowNo = 0;
    m_nLastRow = -1;
    m_bSingleValue = 0;
    m_nRunWord2 = 0;
}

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
    m_aRowValues.setPending(textSampleRows, m_data.m_strTag, m_strSample);
}

QString CStrPrntObj::GetRowText(int row, int mode) const
{
    if (row == -1)
        row = 1;
    if (m_aRowValues.empty())
        return {};
    const auto byRow = [](const STR_ITEM &item, int wanted) { return item.nRow < wanted; };
    if (mode == 5) {
        // The last value at or before the row (the first value when none is).
        auto it = std::upper_bound(
            m_aRowValues.begin(), m_aRowValues.end(), row,
            [](int wanted, const STR_ITEM &item) { return wanted < item.nRow; });
        return it == m_aRowValues.begin() ? m_aRowValues.front().strValue
                                          : std::prev(it)->strValue;
    }
    if (mode == 6) {
        // The first value at or after the row.
        auto it = std::lower_bound(m_aRowValues.begin(), m_aRowValues.end(), row, byRow);
        return it == m_aRowValues.end() ? QString() : it->strValue;
    }
    return rowValueText(m_aRowValues, row);
}

// ---------------------------------------------------------------- image

int CBitmapPrntObj::AddRowValue(QString text, PrintInfo &info, int single)
{
    m_bSingleValue = single;
    return addRowValue(m_aRowValues.rows(), m_nLastRow, m_data.m_nRowNo, m_nBand, m_data.m_nDataSet,
                       info, single, plainAssign(text));
}

void CBitmapPrntObj::ClearRowValues()
{
    m_aRowValues.clear();
    m_data.m_nRowNo = 0;
    m_nLastRow = -1;
    m_bSingleValue = 0;
}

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
    m_aRowValues.setPending(imageSampleRows);
}

QString CBitmapPrntObj::GetRowText(int row) const { return rowValueText(m_aRowValues, row); }

// ---------------------------------------------------------------- barcode

int CBarCodePrntObj::AddRowValue(QString text, PrintInfo &info, int single)
{
    m_bSingleValue = single;
    return addRowValue(m_aRowValues.rows(), m_nLastRow, m_data.m_nRowNo, m_nBand, m_data.m_nDataSet,
                       info, single, plainAssign(text));
}

void CBarCodePrntObj::ClearRowValues()
{
    m_aRowValues.clear();
    m_data.m_nRowNo = 0;
    m_nLastRow = -1;
}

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
    m_aRowValues.setPending(
        [](const QString &, const QString &, int digits) { return barcodeSampleRows(digits); },
        QString(), QString(), length);
}

QString CBarCodePrntObj::GetRowText(int row) const { return rowValueText(m_aRowValues, row); }

// ---------------------------------------------------------------- stamp

int CStampPrntObj::AddRowValue(int part, const QString &text, PrintInfo &info, int single)
{
    if (part != 1 && part != 2)
        return 0;
    m_bSingleValue = single;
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
    return addRowValue(m_aRowValues.rows(), m_nLastRow, m_data.m_nRowNo, m_nBand, m_data.m_nDataSet,
                       info, single, assign);
}

void CStampPrntObj::ClearRowValues()
{
    m_aRowValues.clear();
    m_data.m_nRowNo = 0;
    m_nLastRow = -1;
}

void CStampPrntObj::FillSampleRows()
{
    if (m_bDataReceived)
        return;
    // Refilled, not appended: repeated fills must not grow the list.
    m_aRowValues.setPending([](const QString &, const QString &, int) {
        static const RowVector<STAMP_ITEM> samples(
            kSampleRows, STAMP_ITEM{1, QStringLiteral("山田"), QString()});
        return samples;
    });
}

QString CStampPrntObj::GetRowText(int row) const
{
    const STAMP_ITEM *item = findRow(m_aRowValues.rows(), row);
    return item ? item->strName : QString();
}

// ---------------------------------------------------------------- data object

int CDataObj::AddRowValue(const QString &text, PrintInfo &info)
{
    if ((info.nLayout == 0 || info.nLayout == 4) && m_data.m_nKind == 1) {
        m_aRowValues.push_back(STR_ITEM{info.nDataObjectCount, text});
        return 0;
    }
    const int row = info.nDataRow + 1;
    if (m_nLastRow == row && !m_aRowValues.empty()) {
        m_aRowValues.back().strValue = text;
        return 0;
    }
    m_data.m_nRowNo = row;
    info.nLastAppendedRow = row;
    m_aRowValues.push_back(STR_ITEM{row, text});
    m_nLastRow = row;
    return 1;
}

void CDataObj::ClearRowValues()
{
    m_aRowValues.clear();
    m_data.m_nRowNo = 0;
    m_nLastRow = -1;
}

QString CDataObj::GetDataText(int row) const
{
    if (row == -1)
        return m_aRowValues.empty() ? QString() : m_aRowValues.back().strValue;
    return rowValueText(m_aRowValues, row);
}
