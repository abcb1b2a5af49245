// CShowCtrl: running aggregates of ladder forms. A text field outside the
// detail band that names a source (another text field's tag or a data
// object's name) shows the sum, average, count, maximum or minimum of the
// source's values over its group, its page or its break block. The values are
// computed once the ladder pages exist and stored as the field's row values,
// keyed by record number (group bands, report header and footer) or by page.

#include "engine/run/showctrl.h"

#include "engine/base/numtext.h"
#include "engine/model/printobjs.h"

#include <algorithm>

namespace {

struct Accumulator {
    double sum = 0;
    int count = 0;
    double maximum = -9999999999999.0;
    double minimum = 9999999999999.0;

    void add(const QString &text)
    {
        const double value = TextToNumber(text);
        sum += value;
        ++count;
        maximum = std::max(maximum, value);
        minimum = std::min(minimum, value);
    }

    // The text of the aggregate: empty for an average, maximum or minimum of
    // no values.
    QString text(const STR_PRNT_DATA &field) const
    {
        const int kind = field.m_nSumKind;
        if (count == 0 && (kind == 1 || kind == 3 || kind == 4))
            return QString();
        double value = PickAggregate(kind, sum, count, maximum, minimum);
        if (field.m_nRoundMode != 0)
            value = RoundByMode(value, field.m_nDigits, field.m_nRoundMode);
        return NumberToText(value);
    }
};

// A forward cursor over a source's values, in ascending record order.
class SourceCursor
{
public:
    explicit SourceCursor(const RowVector<STR_ITEM> &source) : m_source(source) {}

    // Adds the values of records first to last (1-based) to `into`.
    void take(int first, int last, Accumulator &into)
    {
        while (m_at < m_source.size() && m_source[m_at].nRow < first)
            ++m_at;
        while (m_at < m_source.size() && m_source[m_at].nRow <= last)
            into.add(m_source[m_at++].strValue);
    }

private:
    const RowVector<STR_ITEM> &m_source;
    size_t m_at = 0;
};

// The first and last record of the page's detail rows; false without any.
bool detailRecords(const CLaderPage &page, int *first, int *last)
{
    bool found = false;
    for (const LADERELEMENT &element : page.elements) {
        if (element.nBand != 2)
            continue;
        if (!found)
            *first = element.nRow;
        *last = element.nRow;
        found = true;
    }
    return found;
}

bool pageBand(int band)
{
    return band == 1 || band == 3 || band == 4;
}

} // namespace

int CShowCtrl::AggregateByGroup(CStrPrntObj &field, const RowVector<STR_ITEM> &source)
{
    RowVector<STR_ITEM> &rows = m_rowValues.Of(field).texts.rows();
    const int band = field.m_nBand;
    // A group band tests the mark bit of its group; other bands make the
    // whole run one segment.
    int bit = 0;
    if (band >= 100) {
        const int group = band % (band / 100 * 100) - 1;
        if (group >= 0 && group < 8)
            bit = 1 << group;
    }
    const bool keyByStart = band < 100 || (band >= 500 && band < 600);
    const int records = m_nRecordCounter + m_bRecordOpen;
    SourceCursor cursor(source);
    Accumulator sums;
    int start = 1;
    int visited = 0;
    int made = 0;
    for (int p = 0; p < records; ++p) {
        if (p >= 1 && m_bGroupHeaderDisplay)
            break;
        const bool breaks = bit != 0 && p > 0 && p < int(m_recordMarks.size())
            && (m_recordMarks[size_t(p)] & bit) != 0;
        if (breaks) {
            rows.push_back(
                STR_ITEM{keyByStart ? start : p, sums.text(field.m_data)});
            made = 1;
            start = p + 1;
            sums = Accumulator{};
        }
        cursor.take(p + 1, p + 1, sums);
        ++visited;
    }
    if (visited > 0) {
        rows.push_back(
            STR_ITEM{keyByStart ? start : visited, sums.text(field.m_data)});
        made = 1;
    }
    return made;
}

int CShowCtrl::AggregateByPage(CStrPrntObj &field, const RowVector<STR_ITEM> &source)
{
    RowVector<STR_ITEM> &rows = m_rowValues.Of(field).texts.rows();
    SourceCursor cursor(source);
    int made = 0;
    for (const CLaderPage &page : m_ladderPages) {
        int first = 0, last = 0;
        if (!detailRecords(page, &first, &last))
            continue;
        Accumulator sums;
        cursor.take(first, last, sums);
        if (sums.count == 0)
            continue;
        rows.push_back(STR_ITEM{page.nPage, sums.text(field.m_data)});
        made = 1;
    }
    return made;
}

int CShowCtrl::AggregateByBreakBlock(CStrPrntObj &field, const RowVector<STR_ITEM> &source)
{
    RowVector<STR_ITEM> &rows = m_rowValues.Of(field).texts.rows();
    SourceCursor cursor(source);
    Accumulator sums;
    int flushed = 0;
    int n = 1;
    int met = 0;
    for (const CLaderPage &page : m_ladderPages) {
        int first = 0, last = 0;
        if (detailRecords(page, &first, &last)) {
            met = 1;
            cursor.take(first, last, sums);
            if (page.bEndsAtBreak) {
                if (sums.count > 0) {
                    const QString text = sums.text(field.m_data);
                    for (int k = flushed + 1; k <= n; ++k)
                        rows.push_back(STR_ITEM{k, text});
                }
                flushed = n;
                sums = Accumulator{};
            }
        }
        ++n;
    }
    return met;
}

void CShowCtrl::LinkAggregateFields()
{
    std::vector<CStrPrntObj *> fields;
    for (CDrawObj *object : m_doc.m_objects) {
        if (auto *field = dynamic_cast<CStrPrntObj *>(object))
            fields.push_back(field);
    }
    for (CStrPrntObj *field : fields) {
        const QString &sourceName = field->m_data.m_strSumTags;
        if (field->m_nBand == 2 || sourceName.isEmpty())
            continue;
        m_rowValues.Of(*field).texts.clear();
        const int band = field->m_nBand;
        const auto aggregate = [&](const RowVector<STR_ITEM> &values, bool byBlock) {
            if (!pageBand(band))
                AggregateByGroup(*field, values);
            else if (byBlock)
                AggregateByBreakBlock(*field, values);
            else
                AggregateByPage(*field, values);
        };
        bool matched = false;
        for (CStrPrntObj *source : fields) {
            if (source == field || source->m_data.m_strTag != sourceName)
                continue;
            matched = true;
            aggregate(ShownRows(m_rowValues, *source), field->m_data.m_nDataSet != 0);
        }
        if (matched)
            continue;
        for (CDataObj *source : m_doc.m_dataObjects) {
            if (source->m_data.m_strText == sourceName)
                aggregate(ShownRows(m_rowValues, *source), source->m_data.m_nKind != 0);
        }
    }
}
