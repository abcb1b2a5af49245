// CShowCtrl: feeding data records into the form's objects, break and slide
// keys, the record filter, fixed rows, copies of sticker records and the
// per-record marks the paginators read.

#include "engine/run/showctrl.h"

#include "engine/table/tblprtobj.h"
#include "engine/table/tabletitles.h"

#include "engine/macro/macrocheck.h"
#include "engine/macro/macrointerp.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/run/objectkinds.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// A record is at most this many fields, whoever hands it over.
constexpr int kMaxRecordFields = DataRunState::kMaxColumns;

template <typename Text>
bool inRecord(int column, std::span<const Text> fields)
{
    return column >= 0 && column < int(fields.size());
}

template <typename Text>
int buildKey(QString &out, std::span<const Text> fields, const std::array<int, 4> &columns)
{
    out.clear();
    int used = 0;
    for (int column : columns) {
        if (!inRecord(column, fields))
            continue;
        out += fields[size_t(column)];
        used = 1;
    }
    return used;
}

// A mark with the bits of every group up to and including `highest` set.
std::uint16_t groupBitsUpTo(int highest)
{
    return std::uint16_t((1u << (highest + 1)) - 1u);
}

// The row a table takes from a record: entry t is field c of each "@T@(t)"
// binding of column c; at most `width` entries, up to the highest entry set.
// Empty when no binding reaches a field of the record.
template <typename Text>
std::vector<Text> boundTableRow(const std::vector<DistributeList> &bindings,
                                std::span<const Text> fields, int width)
{
    std::vector<Text> row;
    for (const DistributeList &binding : bindings) {
        const int t = binding.m_nItem;
        if (binding.m_strTag != u"@T@" || !inRecord(binding.m_nColumn, fields) || t < 0
            || t >= width)
            continue;
        if (int(row.size()) <= t)
            row.resize(size_t(t) + 1);
        row[size_t(t)] = fields[size_t(binding.m_nColumn)];
    }
    return row;
}

bool hasTableBinding(const std::vector<DistributeList> &bindings)
{
    return std::any_of(bindings.begin(), bindings.end(),
                       [](const DistributeList &b) { return b.m_strTag == u"@T@"; });
}

// Entries of a distributed and of a database table row.
constexpr int kDistributedTableWidth = 78;
constexpr int kCrossRecordFields = 255;  // fields of a record a cross table evaluates
constexpr int kDatabaseTableWidth = 72;

} // namespace

// A distributed record's fields: views, read in place by the table, and
// texts for every part of the feed that keeps or evaluates them (tags,
// fixed rows, the filter, charts, grids, cross tables): those the caller
// handed over, else made from the views once, when first asked for.
class CShowCtrl::RecordFields
{
public:
    RecordFields(DataFieldViews views, DataFields texts, bool haveTexts)
        : m_views(views), m_texts(texts), m_haveTexts(haveTexts)
    {
    }
    DataFieldViews views() const { return m_views; }
    size_t size() const { return m_views.size(); }
    bool empty(size_t i) const { return m_views[i].isEmpty(); }
    DataFields texts()
    {
        if (!m_haveTexts) {
            m_made.clear();
            m_made.reserve(m_views.size());
            for (const QStringView field : m_views)
                m_made.push_back(field.toString());
            m_texts = DataFields(m_made.data(), m_made.size());
            m_haveTexts = true;
        }
        return m_texts;
    }
    // Keeps the first `count` fields.
    void cut(size_t count)
    {
        m_views = m_views.first(std::min(count, m_views.size()));
        if (m_haveTexts)
            m_texts = m_texts.first(std::min(count, m_texts.size()));
    }
    // The record becomes `texts`.
    void replace(std::vector<QString> texts)
    {
        m_made = std::move(texts);
        m_madeViews.assign(m_made.begin(), m_made.end());
        m_texts = DataFields(m_made.data(), m_made.size());
        m_views = DataFieldViews(m_madeViews.data(), m_madeViews.size());
        m_haveTexts = true;
    }

private:
    DataFieldViews m_views;
    DataFields m_texts;
    bool m_haveTexts;
    std::vector<QString> m_made;
    std::vector<QStringView> m_madeViews;
};

QString FixedRows::cell(int row, int column) const
{
    if (row < 0 || row >= count() || column < 0)
        return {};
    const std::vector<QString> &cells = rows[size_t(row)];
    return column < int(cells.size()) ? cells[size_t(column)] : QString();
}

int CShowCtrl::BuildBreakKey(QString &out, DataFields fields, const std::array<int, 4> &columns)
{
    return buildKey(out, fields, columns);
}

int CShowCtrl::BuildBreakKey(QString &out, DataFieldViews fields,
                             const std::array<int, 4> &columns)
{
    return buildKey(out, fields, columns);
}

void CShowCtrl::ResetFormState()
{
    m_nDistRecordCounter = 0;
    m_nDbRecordCounter = 0;
    for (FixedRows &set : m_fixedRows)
        set = FixedRows{};
    m_strBreakKey.clear();
    m_strSlideKey.clear();
    m_strDbKey.clear();
    m_strDbSlideKey.clear();
    m_runState.selectionExpression.clear();
    m_runState.stickerStartIndex = 0;
    m_previousRecord.clear();
    m_columnMapping.clear();
    m_groupValues.clear();
    m_bFilterErrorShown = 0;
    m_strFilterChecked.clear();
    m_recordMarks.assign(kRecordMarkStep, 0);
}

int CShowCtrl::PutDistributedRecord(int dataSet, DataFields input)
{
    // At most a record's fields are viewed; the texts go with them.
    const size_t count = std::min(input.size(), size_t(kMaxRecordFields));
    QVarLengthArray<QStringView, 64> views(static_cast<qsizetype>(count));
    for (size_t i = 0; i < count; ++i)
        views[qsizetype(i)] = input[i];
    RecordFields record(DataFieldViews(views.constData(), count), input.first(count), true);
    return FeedDistributedRecord(dataSet, record);
}

int CShowCtrl::PutDistributedRecord(int dataSet, DataFieldViews input)
{
    RecordFields record(input, DataFields(), false);
    return FeedDistributedRecord(dataSet, record);
}

int CShowCtrl::FeedDistributedRecord(int dataSet, RecordFields &record)
{
    if (dataSet < 0 || dataSet >= kDataSets)
        return 0;
    record.cut(size_t(kMaxRecordFields));
    const int count = int(record.size());

    // A loaded column mapping rearranges this record only.
    if (!m_columnMapping.empty()) {
        const DataFields fields = record.texts();
        std::vector<QString> remapped(fields.begin(), fields.end());
        const int mapped = std::min(int(m_columnMapping.size()), count);
        for (int i = 0; i < mapped; ++i) {
            const int source = m_columnMapping[size_t(i)] - 1;
            if (source >= 0 && source < count)
                remapped[size_t(i)] = fields[size_t(source)];
        }
        m_columnMapping.clear();
        record.replace(std::move(remapped));
    }

    FixedRows &fixed = m_fixedRows[size_t(dataSet)];
    if (dataSet > 0)
        fixed.widest = std::max(fixed.widest, count);
    const int limit = std::min(dataSet == 0 ? m_doc.data.m_nDistSkipLines
                                            : m_doc.data.m_nAddCsvS[size_t(dataSet - 1)],
                               kFixedRowLimit);
    const bool first = m_nDistRecordCounter == 0;
    const int controlType = m_doc.control.m_nCtrlFormType;
    if (limit > 0 && fixed.count() < limit && (controlType == 0 || controlType == 4)) {
        // The last fixed row of the main data names the table's title cells.
        const DataFields fields = record.texts();
        if (CTblPrtObj *table = FormTable(); table && dataSet == 0
            && m_doc.data.m_bDistTitleRows && fixed.count() == limit - 1)
            TakeTableTitlesFromRecord(*table, m_doc.data.m_distributor.headerSet().table,
                                      fields.data(), count, m_nCurrentPage);
        fixed.rows.emplace_back(fields.begin(),
                                fields.begin() + std::min(count, kFixedRowColumns));
        return 1;
    }
    const bool feedsObjects =
        dataSet == 0 || m_doc.data.m_nAddCsvT[size_t(dataSet - 1)] == 1;
    // A sub data set that is not fed into the objects serves its sub-CSV
    // table only, and the second data set the sub cross table, which reads
    // it (dropped here, a sub cross table past its header rows got nothing).
    if (limit != 0 && dataSet >= 1 && controlType == 0 && !feedsObjects
        && !(dataSet == 1 && FormCrossTable(1)))
        return 1;

    // A broken filter is said once per run, in one line.
    const auto sayFilterError = [this](const QString &reason) {
        if (m_bFilterErrorShown)
            return;
        m_bFilterErrorShown = 1;
        ShowMessage(QStringLiteral("[%1]のマクロエラー　%2")
                        .arg(QStringLiteral("SelectExpression"),
                             reason.simplified()));
    };
    const QString &filter = m_runState.selectionExpression;
    if ((dataSet == 0 || (dataSet == 1 && feedsObjects)) && !filter.isEmpty()
        && (controlType == 0 || m_doc.control.m_nMacroFg != 0)) {
        const QString text =
            filter.startsWith(QStringLiteral("if ")) ? filter : QStringLiteral("if ") + filter;
        // The run reads past mistakes it does not throw for, and the filter
        // would take every record or none without a word: each filter text
        // is read for mistakes once, as the designer's check reads it.
        if (filter != m_strFilterChecked) {
            m_strFilterChecked = filter;
            CMacroChecker checker;
            checker.CheckStatement(text);
            if (!checker.syntaxErrors().isEmpty())
                sayFilterError(checker.syntaxErrors().first());
        }
        const DataFields fields = record.texts();
        CMacroInterp context = CMacroInterp::InitForPageRun(
            count, fields.data(), int(m_previousRecord.size()), m_previousRecord.data(), -1);
        double result = 0;
        try {
            result = context.Evaluate(text, 1, this);
        } catch (const MacroError &error) {
            // The record is dropped like one the filter refuses; a broken
            // filter is said once per run, else every record would be lost
            // without a word.
            sayFilterError(error.message());
            return 1;
        }
        m_previousRecord.assign(fields.begin(), fields.end());
        if (result == 0)
            return 1;
    }

    const CDistributor &dist = m_doc.data.m_distributor;
    DataFieldViews fields = record.views();
    if (dataSet == 0 && !first) {
        QString key;
        if (BuildBreakKey(key, fields, dist.breakColumns())) {
            if (key != m_strBreakKey) {
                BreakTableGroup();
                m_strBreakKey = key;
            }
        } else if (!m_strBreakKey.isEmpty() && (FormTable() || FormCrossTable(0))) {
            // A record too short to hold the break column still ends the
            // table's group of the keyed records before it, once.
            InsertPageBreak();
            m_strBreakKey.clear();
        }
        if (BuildBreakKey(key, fields, dist.slideColumns()) && key != m_strSlideKey) {
            AdvanceRecord();
            m_strSlideKey = key;
        }
    }
    // The table takes the record as a row, after the break its distributor
    // asked for: the columns its "@T@(n)" bindings name, or, on a form that
    // binds none, the record's columns in their order.
    // The form's table is looked up once for the record.
    CTblPrtObj *const formTable = FormTable();
    if (dataSet == 0 && m_doc.layout.m_nSheetType == 0 && formTable) {
        if (!hasTableBinding(dist.headerSet().table)) {
            if (!PutTableRecord(*formTable, fields))
                return 0;
        } else if (const std::vector<QStringView> row = boundTableRow(
                       dist.headerSet().table, fields, kDistributedTableWidth);
                   !row.empty()
                   && !PutTableRecord(*formTable, DataFieldViews(row.data(), row.size()))) {
            return 0;
        }
    }
    // A form without a table feeds its cross tables, whatever its layout: the
    // main data the main cross table; the second data set the main one when
    // it is fed into the objects, else the sub cross table. A cross table on
    // a normal form would otherwise lose its sample rows to the run and show
    // nothing.
    const int crossSlot = dataSet == 1 && !feedsObjects ? 1 : 0;
    if (dataSet <= 1 && !formTable && FormCrossTable(crossSlot)) {
        // A cross table evaluates the first 255 fields of a record; the rest
        // are dropped for the whole record, and the run says so once.
        if (fields.size() > size_t(kCrossRecordFields)) {
            record.cut(size_t(kCrossRecordFields));
            fields = record.views();
            if (!m_bCrossCutTold) {
                m_bCrossCutTold = 1;
                Diagnostic cut;
                cut.code = QStringLiteral("cross.fields");
                cut.text = QStringLiteral("クロス集計のデータは255列までしか評価できません");
                cut.formPath = m_doc.header.m_strFormPath;
                Report(std::move(cut));
            }
        }
        if (!PutCrossRecord(crossSlot, record.texts()))
            return 0;
    }

    const int layout = m_doc.layout.m_nSheetType;
    const int copyColumn = m_doc.layout.m_nStickerCountColumn;
    int copies = 1;
    if (layout == 1 && !m_runState.controlFormLoaded && copyColumn >= 1 && copyColumn <= count)
        copies = std::min(fields[size_t(copyColumn - 1)].trimmed().toInt(), kMaxCopies);
    const bool slideSet = dist.slideColumns()[0] >= 0;
    const DistributeSet &header = dist.headerSet();
    // Sticker and ladder runs keep every record's values: they go into the
    // pool, and the reader's fields stay free for the next record.
    const bool keepsRecords = layout == 1 || layout == 2;
    const auto kept = [&](const QString &field) {
        return keepsRecords ? m_valuePool.Keep(field) : field;
    };
    int fedRow = m_nRecordCounter;
    for (int k = 1; k <= copies; ++k) {
        fedRow = m_nRecordCounter;
        const int tagColumn = m_doc.data.m_nDistTagColumn - 1;
        const int valueColumn = m_doc.data.m_nDistValueColumn - 1;
        if ((m_doc.data.m_bDistTagData || m_doc.data.m_bTagDataMode) && inRecord(tagColumn, fields)
            && inRecord(valueColumn, fields)) {
            if (!fields[size_t(tagColumn)].isEmpty() && !fields[size_t(valueColumn)].isEmpty()) {
                const DataFields texts = record.texts();
                SetTagData(texts[size_t(tagColumn)], kept(texts[size_t(valueColumn)]), 0);
            }
        } else {
            for (const DistributeList &binding : header.single) {
                if (!inRecord(binding.m_nColumn, fields)
                    || fields[size_t(binding.m_nColumn)].isEmpty())
                    continue;
                QString value = binding.m_strTag == u"MultiSeel_Page"
                    ? QStringLiteral("%1/%2").arg(k).arg(copies)
                    : kept(record.texts()[size_t(binding.m_nColumn)]);
                SetTagData(binding.m_strTag, std::move(value), 0);
            }
        }
        // Charts: the bound column as the first field of a record of the
        // bound series and set (":x" item names, ":y" values).
        pInfo.nLayout = std::uint8_t(layout);
        pInfo.nDataRow = fedRow;
        for (const DistributeList &binding : header.charts) {
            if (binding.m_nColumn >= 0)
                SetGraphDataByTag(binding.m_strTag, binding.m_nItem, binding.m_nAxis,
                                  binding.m_nColumn, binding.m_nSubItem, record.texts(), 0, -1);
        }
        for (const DistributeList &binding : header.stamps) {
            if (inRecord(binding.m_nColumn, fields)
                && (binding.m_nPart == 1 || binding.m_nPart == 2))
                SetStampDataByTag(binding.m_strTag, binding.m_nPart,
                                  record.texts()[size_t(binding.m_nColumn)]);
        }
        if (!header.grids.empty())
            FeedGridGroups(header.grids, record.texts(), true);
        if ((layout == 1 || layout == 2) && count >= 1 && !slideSet)
            AdvanceRecord();
    }

    // Load-time macros of text fields run for the record just fed, except
    // for fields filled from the fixed rows.
    pInfo.nLayout = std::uint8_t(layout);
    pInfo.nDataRow = fedRow;
    // Macros only read the engine: the list stays as it is while they run.
    for (const FeedCache::LoadMacroObject &entry :
         m_feedCache.LoadMacroObjects(m_doc.m_objects, dist.fixedCellSet().single))
        entry.kind->runLoadMacro(*entry.object, m_rowValues, pInfo, 0, this);

    if (first) {
        m_strBreakKey.clear();
        if (dist.breakColumns()[0] >= 0)
            BuildBreakKey(m_strBreakKey, fields, dist.breakColumns());
        if (slideSet)
            BuildBreakKey(m_strSlideKey, fields, dist.slideColumns());
    }
    ++m_nDistRecordCounter;
    return 1;
}

int CShowCtrl::PutDbCsvRecord(DataFields input)
{
    return feedDatabaseFields(input, false);
}

int CShowCtrl::feedDatabaseFields(DataFields input, bool fromDatabase)
{
    DataFields fields = input.first(std::min(input.size(), size_t(kMaxRecordFields)));
    const int count = int(fields.size());
    const std::array<int, 4> &breaks = m_doc.data.m_nDbBreak;
    const std::array<int, 4> &slides = m_doc.data.m_nDbSlide;
    const bool slideSet = slides[0] >= 0;
    const DistributeSet &db = m_doc.data.m_distributor.databaseSet();
    CTblPrtObj *table = m_doc.layout.m_nSheetType == 0 ? FormTable() : nullptr;
    if (table) {
        // A changed key over the break fields starts a new page of rows.
        QString key;
        if ((table->RowCount() > 0 || m_nDbRecordCounter != 0)
            && BuildBreakKey(key, fields, breaks) && key != m_strDbKey) {
            InsertPageBreak();
            m_strDbKey = key;
        }
        if (const std::vector<QString> row = boundTableRow(db.table, fields, kDatabaseTableWidth);
            !row.empty() && !PutTableRecord(DataFields(row.data(), row.size())))
            return 0;
    } else if (m_nDbRecordCounter != 0) {
        QString key;
        if (fromDatabase) {
            if (BuildBreakKey(key, fields, breaks) && key != m_strDbKey) {
                InsertPageBreak();
                m_strDbKey = key;
            }
            if (BuildBreakKey(key, fields, slides) && key != m_strDbSlideKey) {
                AdvanceRecord();
                m_strDbSlideKey = key;
            }
        } else if (BuildBreakKey(key, fields, slides) && key != m_strDbKey) {
            AdvanceRecord();
            m_strDbKey = key;
        }
    }
    const int tagColumn = m_doc.data.m_nDistTagColumn - 1;
    const int valueColumn = m_doc.data.m_nDistValueColumn - 1;
    const int fedRow = m_nRecordCounter;
    if ((m_doc.data.m_bDistTagData || m_doc.data.m_bTagDataMode) && inRecord(tagColumn, fields)
        && inRecord(valueColumn, fields)) {
        if (!fields[size_t(tagColumn)].isEmpty() && !fields[size_t(valueColumn)].isEmpty())
            SetTagData(fields[size_t(tagColumn)], fields[size_t(valueColumn)], 0);
    } else {
        for (const DistributeList &binding : db.single) {
            if (inRecord(binding.m_nColumn, fields)
                && !fields[size_t(binding.m_nColumn)].isEmpty())
                SetTagData(binding.m_strTag, fields[size_t(binding.m_nColumn)], 0);
        }
    }
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    pInfo.nDataRow = fedRow;
    for (CDrawObj *object : m_doc.m_objects) {
        if (const ObjectKindDescriptor *kind = kinds.Find(object); kind && kind->runLoadMacro)
            kind->runLoadMacro(*object, m_rowValues, pInfo, 0, this);
    }
    FeedGridGroups(db.grids, fields, true);
    const int layout = m_doc.layout.m_nSheetType;
    if ((layout == 1 || layout == 2) && count >= 1 && !slideSet)
        AdvanceRecord();
    if (m_nDbRecordCounter == 0) {
        m_strDbKey.clear();
        if (fromDatabase) {
            BuildBreakKey(m_strDbKey, fields, breaks);
            BuildBreakKey(m_strDbSlideKey, fields, slides);
        } else {
            BuildBreakKey(m_strDbKey, fields, breaks[0] >= 0 ? breaks : slides);
        }
    }
    ++m_nDbRecordCounter;
    return 1;
}

int CShowCtrl::PutTagListData(DataFields fields)
{
    for (const DistributeList &binding : m_doc.data.m_distributor.tagListSet().single) {
        if (inRecord(binding.m_nColumn, fields) && !fields[size_t(binding.m_nColumn)].isEmpty())
            SetTagData(binding.m_strTag, fields[size_t(binding.m_nColumn)], 0);
    }
    FeedGridGroups(m_doc.data.m_distributor.tagListSet().grids, fields, true);
    return 1;
}

int CShowCtrl::AdvanceRecord()
{
    const int layout = m_doc.layout.m_nSheetType;
    if (layout == 0 || layout == 4)
        return 0;
    GrowRecordMarks();
    if (layout == 2) {
        const auto &groups = m_doc.layout.m_ladderGroups;
        // Eight group bits: further groups cannot be told apart in a mark.
        const int groupCount = std::min(int(groups.size()), 8);
        m_groupValues.resize(size_t(groupCount));
        const int row = m_nRecordCounter + m_bRecordOpen;
        const bool seeding = m_nRecordCounter == 0;
        int highest = -1;
        bool pageBreak = false;
        for (int d = 0; d < groupCount; ++d) {
            const CRaderGroup &group = *groups[size_t(d)];
            const int tags = std::clamp(group.m_nBreakTagCount, 0, CRaderGroup::kMaxBreakTags);
            for (int i = 0; i < tags; ++i) {
                MacroVariableRequest request;
                request.name = group.m_strBreakTags[size_t(i)];
                request.row = row;
                request.bandCode = 2;
                if (ExpandSystemVariables(request) != 1)
                    continue;
                QString &previous = m_groupValues[size_t(d)][size_t(i)];
                if (seeding || request.result == previous) {
                    previous = request.result;
                    continue;
                }
                previous = request.result;
                highest = d;
                if (group.m_bPageBreak)
                    pageBreak = true;
            }
        }
        const int index = row - 1;
        if (!seeding && index >= 0 && index < int(m_recordMarks.size())) {
            if (highest >= 0)
                m_recordMarks[size_t(index)] |= groupBitsUpTo(highest);
            if (pageBreak)
                m_recordMarks[size_t(index)] |= kMarkPageBreak;
        }
    }
    ++m_nRecordCounter;
    m_bRecordOpen = 0;
    return 1;
}

int CShowCtrl::InsertPageBreak()
{
    const int layout = m_doc.layout.m_nSheetType;
    if (layout == 1 || layout == 2) {
        GrowRecordMarks();
        const int index = m_nRecordCounter + m_bRecordOpen;
        if (index >= 0 && index < int(m_recordMarks.size()))
            m_recordMarks[size_t(index)] |= kMarkPageBreak;
        m_bRecordOpen = 0;
        return 1;
    }
    // Normal layout breaks the table's rows; cross-tab layout the cross
    // table's pages. The values fed after the break are the next record's:
    // a field that changes at each break keeps one value per record.
    if (layout == 4 && FormCrossTable(0)) {
        InsertCrossBreak();
        ++m_nRecordCounter;
        m_bRecordOpen = 0;
        return 1;
    }
    if (layout == 0) {
        if (CTblPrtObj *table = FormTable()) {
            table->AddPageBreakRow(QString());
            m_nLoadedTableRecords = table->RowCount();
            ++m_nRecordCounter;
            m_bRecordOpen = 0;
            return 1;
        }
    }
    return 0;
}

int CShowCtrl::InsertTablePageBreak()
{
    return m_doc.m_bHasTable && m_doc.m_pTable ? InsertPageBreak() : 0;
}
