// CShowCtrl as the macro language's host: system variables, item values by
// tag, values of the caller's row and the sub-CSV look-ups.

#include "engine/run/showctrl.h"

#include "engine/crosstable/crossobj.h"
#include "engine/table/tblprtobj.h"

#include "engine/base/dateformat.h"
#include "engine/drawers/objectdrawers.h"
#include "engine/grid/gridobj.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"
#include "engine/run/objectkinds.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The name an object answers item references by: a text field's tag, or the
// data tag of a kind that gives a row's text; empty for any other.
QString referenceNameOf(CDrawObj *object)
{
    if (const auto *field = dynamic_cast<const CStrPrntObj *>(object))
        return field->m_data.m_strTag;
    const ObjectKindDescriptor *kind = EngineObjectKinds().Find(object);
    if (!kind || !kind->rowText || !kind->dataTag)
        return QString();
    return kind->dataTag(*object);
}

// Sub-CSV tables are the fixed rows of the sub data sets 1 to 5; columns
// count from 1 and the tables hold 256 cells a row.
constexpr int kSubCsvTables = 5;
constexpr int kSubCsvLastColumn = 255;

bool validSubCsv(int csvNo, int keyColumn, int dataColumn)
{
    return csvNo >= 1 && csvNo <= kSubCsvTables && keyColumn >= 1
        && keyColumn <= kSubCsvLastColumn && dataColumn >= 1 && dataColumn <= kSubCsvLastColumn;
}

// The number that follows `prefixLength` characters of the name; 0 when none.
int numberAfter(const QString &name, qsizetype prefixLength)
{
    qsizetype end = prefixLength;
    while (end < name.size() && name[end].isDigit())
        ++end;
    return name.mid(prefixLength, end - prefixLength).toInt();
}

} // namespace

int CShowCtrl::ExpandSystemVariables(MacroVariableRequest &request)
{
    const QString &name = request.name;
    const int row = request.row;
    const int records = m_nRecordCounter + m_bRecordOpen;
    // The table answers for its rows and totals.
    if (CTblPrtObj *table = m_doc.layout.m_nSheetType == 0 ? FormTable() : nullptr) {
        const bool rowNumber = name.startsWith(u"@№") || name.startsWith(u"@R№")
                               || name.startsWith(u"@P№");
        if ((rowNumber && request.tableRowFlag) || name.startsWith(u"Table.")) {
            request.result = table->TableValueText(name, row, false);
            return 1;
        }
        if (name.startsWith(u"Table(")) {
            request.result = table->CellTextByName(name, row);
            return 1;
        }
    }
    if (name == u"@№" && !request.tableRowFlag) {
        request.result = QString::number(row);
        return 1;
    }
    if (name == u"@P№" && !request.tableRowFlag) {
        request.result = QString::number(DetailPositionOnPage(row));
        return 1;
    }
    if (name.startsWith(u"@G№(")) {
        request.result = GroupPosition(numberAfter(name, 4), row);
        return 1;
    }
    if (name.contains(QStringLiteral("@GroupBreak"))) {
        const qsizetype at = name.indexOf(QStringLiteral("@GroupBreak"));
        const int n = numberAfter(name, at + 11);
        if (n < 0 || n > 6 || int(m_doc.layout.m_ladderGroups.size()) < n) {
            request.result = QStringLiteral("-1");
            return 1;
        }
        // Group n breaks before a record when its own bit is set; the marks
        // hold the bits of every group up to the highest that broke.
        const std::uint16_t bit = n == 0 ? 0 : std::uint16_t(1u << (n - 1));
        const auto breaksAt = [&](int record) {
            const int index = record - 1;
            return bit != 0 && index >= 0 && index < int(m_recordMarks.size())
                && (m_recordMarks[size_t(index)] & bit) != 0;
        };
        if (row == 1)
            request.result = QStringLiteral("1");
        else if (row == records)
            request.result = QStringLiteral("2");
        else if (row > records)
            request.result.clear();
        else if (breaksAt(row))
            request.result = QStringLiteral("1");
        else if (breaksAt(row + 1))
            request.result = QStringLiteral("2");
        else
            request.result = QStringLiteral("0");
        return 1;
    }
    if (name.contains(QStringLiteral("@BreakStatus"))) {
        request.result = QString::number((m_bBreakPage ? 1 : 0) + (m_bPreviousBreakPage ? 2 : 0));
        return 1;
    }
    if (name == u"@Page") {
        request.result = QString::number(m_nCurrentPage);
        return 1;
    }
    if (name == u"@TotalPage") {
        request.result = QString::number(m_nTotalPages);
        return 1;
    }
    if (name == u"@PageN" || name == u"@TotalPageN") {
        int number = 1, total = 1;
        GetGroupPageInfo(&number, &total);
        request.result = QString::number(name == u"@PageN" ? number : total);
        return 1;
    }
    if (name == u"@MultiformNo") {
        request.result = QString::number(m_nFormPosition);
        return 1;
    }
    const QString objectName = name.section(u'.', 0, 0);
    if (GridReference(name, row, request.result))
        return 1;
    CDrawObj *answering = nullptr;
    CDataObj *data = nullptr;
    if (const ReferenceIndex *index = referenceIndex()) {
        answering = index->objects.value(objectName);
        if (!answering)
            data = index->data.value(objectName);
    } else {
        for (CDrawObj *object : m_doc.m_objects) {
            if (!objectName.isEmpty() && referenceNameOf(object) == objectName) {
                answering = object;
                break;
            }
        }
        if (!answering) {
            for (CDataObj *object : m_doc.m_dataObjects) {
                if (object->m_data.m_strText == objectName) {
                    data = object;
                    break;
                }
            }
        }
    }
    if (auto *field = dynamic_cast<CStrPrntObj *>(answering))
        return TextFieldValue(*field, request, request.result);
    if (answering) {
        request.result =
            EngineObjectKinds().Find(answering)->rowText(*answering, m_rowValues, row);
        return 1;
    }
    if (data) {
        request.result = data->GetDataText(m_rowValues, row);
        return 1;
    }
    return 0;
}

const CShowCtrl::ReferenceIndex *CShowCtrl::referenceIndex() const
{
    if (!m_bDrawing && m_referenceScopes == 0)
        return nullptr;
    if (m_referenceIndex)
        return m_referenceIndex.get();
    auto index = std::make_unique<ReferenceIndex>();
    for (CDrawObj *object : m_doc.m_objects) {
        if (const auto *grid = dynamic_cast<const CGridObj *>(object); grid && !grid->d.Tag.isEmpty())
            index->grids.push_back(grid);
        const QString name = referenceNameOf(object);
        if (!name.isEmpty() && !index->objects.contains(name))
            index->objects.insert(name, object);
    }
    for (CDataObj *object : m_doc.m_dataObjects) {
        if (!index->data.contains(object->m_data.m_strText))
            index->data.insert(object->m_data.m_strText, object);
    }
    m_referenceIndex = std::move(index);
    return m_referenceIndex.get();
}

int CShowCtrl::GetTableValueForMacro(int valueKind, const QString &name, QString &result,
                                     int row, const QString *rowValues, int valueCount)
{
    // With macro recursion on, tables and grids evaluate their own cells.
    if (m_doc.options.m_bMacroRecursion) {
        if (CTblPrtObj *table = name.startsWith(u"Table") ? FormTable() : nullptr) {
            result = table->EvalColumnMacro(valueKind, name, row, rowValues, valueCount);
            return 1;
        }
        return GridCellMacro(valueKind, name, result, row, rowValues, valueCount);
    }
    const qsizetype open = name.indexOf(u'(');
    if (open < 0)
        return 0;
    const int n = numberAfter(name, open + 1);
    if (n < 1)
        return 0;
    result = rowValues && n <= valueCount ? rowValues[n - 1] : QString();
    return 1;
}

int CShowCtrl::ReferSubCsv(int csvNo, int keyColumn, int dataColumn, QString &text)
{
    if (validSubCsv(csvNo, keyColumn, dataColumn)) {
        const FixedRows &table = m_fixedRows[size_t(csvNo)];
        for (int r = 0; r < table.count(); ++r) {
            if (table.cell(r, keyColumn - 1) == text) {
                text = table.cell(r, dataColumn - 1);
                return 1;
            }
        }
    }
    text.clear();
    return 0;
}

int CShowCtrl::ReplaceBySubCsv(int csvNo, int keyColumn, int dataColumn, QString &text)
{
    if (!validSubCsv(csvNo, keyColumn, dataColumn))
        return 0;
    const FixedRows &table = m_fixedRows[size_t(csvNo)];
    // Each key is replaced in the text as it stands after the rows before
    // it, so that a value never becomes a key of an earlier row.
    for (int r = 0; r < table.count(); ++r) {
        const QString key = table.cell(r, keyColumn - 1);
        if (!key.isEmpty())
            text.replace(key, table.cell(r, dataColumn - 1));
    }
    return 1;
}

void CShowCtrl::GetGroupPageInfo(int *number, int *total) const
{
    *number = 1;
    *total = 1;
    // A table's group is the run of its pages with the same break group
    // around the current page; a cross table counts its row pages alike.
    const auto fromRun = [&](int first, int last, int page) {
        *number = page - first + 1;
        *total = last - first + 1;
    };
    if (const auto *table = dynamic_cast<const CTblPrtObj *>(m_doc.m_pTable)) {
        const auto [first, last] = table->GroupPageRange(m_nCurrentPage);
        if (first >= 0)
            fromRun(first, last, m_nCurrentPage - 1);
        return;
    }
    if (const auto *cross = dynamic_cast<const CClossTblObj *>(m_doc.m_pCrossTables[0])) {
        int page = m_nCurrentPage;
        cross->GetClossTablePageInfo(&page);
        const auto &pages = cross->PageList;
        if (page < 1 || page > int(pages.size()))
            return;
        const int group = pages[size_t(page - 1)].GroupNo;
        int first = page - 1;
        while (first > 0 && pages[size_t(first - 1)].GroupNo == group)
            --first;
        int last = page - 1;
        while (last + 1 < int(pages.size()) && pages[size_t(last + 1)].GroupNo == group)
            ++last;
        fromRun(first, last, page - 1);
        return;
    }
    // A sticker run is one group.
    if (m_doc.layout.m_nSheetType == 1) {
        *number = m_nCurrentPage;
        *total = m_nTotalPages;
        return;
    }
    if (m_doc.layout.m_nSheetType != 2)
        return;
    const int index = m_nCurrentPage - 1;
    if (index < 0 || index >= int(m_ladderPages.size()))
        return;
    *number = *total = m_ladderPages[size_t(index)].nPageInBlock;
    // The pages that follow in the same block raise the count; the next
    // block begins at its page 1.
    for (size_t i = size_t(index) + 1; i < m_ladderPages.size(); ++i) {
        const int inBlock = m_ladderPages[i].nPageInBlock;
        if (inBlock < 2)
            break;
        *total = inBlock;
    }
}

int CShowCtrl::DetailPositionOnPage(int row) const
{
    const int index = m_nCurrentPage - 1;
    if (index < 0 || index >= int(m_ladderPages.size()))
        return 0;
    int position = 0;
    for (const LADERELEMENT &element : m_ladderPages[size_t(index)].elements) {
        if (element.nBand != 2)
            continue;
        ++position;
        if (element.nRow == row)
            break;
    }
    return position;
}

QString CShowCtrl::GroupPosition(int n, int row) const
{
    const int bit = n >= 1 && n <= 8 ? 1 << (n - 1) : 0;
    const auto mark = [&](int index) {
        return index >= 0 && index < int(m_recordMarks.size()) ? m_recordMarks[size_t(index)] : 0;
    };
    const int layout = m_doc.layout.m_nSheetType;
    if (layout == 1 || layout == 2) {
        // The record's place in its group, from 1.
        for (int i = row - 1; i >= 0; --i) {
            if (bit != 0 && (mark(i) & bit))
                return QString::number(row - i);
        }
        return QString::number(row);
    }
    if (mark(row - 1) != 0)
        return QString();
    int start = 0;
    int count = 0;
    for (int record = 1; record <= row; ++record) {
        const int m = mark(record - 1);
        if (bit != 0 && (m & bit)) {
            start = record;
            count = 0;
        } else if (m != 0) {
            ++count;
        }
    }
    return QString::number(row - count - start);
}

int CShowCtrl::TextFieldValue(const CStrPrntObj &field, const MacroVariableRequest &request,
                              QString &value)
{
    const int fieldBand = field.m_nBand;
    const int callerBand = request.bandCode;
    const auto pageBand = [](int band) { return band == 1 || band == 3 || band == 4; };
    const bool groupBand = fieldBand >= 500 && fieldBand < 700;
    const auto answer = [&value](QString text) {
        value = std::move(text);
        return 1;
    };
    if (!field.m_data.m_strSumTags.isEmpty()
        && (callerBand == 2 || (callerBand > 500 && callerBand % 100 == fieldBand % 100)
            || (pageBand(callerBand) && pageBand(fieldBand)))) {
        // The aggregate the field shows for the row, or for the page.
        if (groupBand)
            return answer(field.GetRowText(m_rowValues, request.row, fieldBand / 100));
        if (fieldBand == 0)
            return answer(field.GetRowText(m_rowValues, 1, 0));
        if (pageBand(fieldBand))
            return answer(field.GetRowText(m_rowValues, m_nCurrentPage, 0));
    }
    // The field's value for a row: with macro recursion on, what its own
    // display macro makes of it (a field whose macro is already running
    // answers "error"); else, and for a reference to the very field whose
    // macro asks, the value it holds.
    const bool recursive = m_doc.options.m_bMacroRecursion && !request.displayFlag
                           && !field.m_data.m_strMacro.isEmpty();
    const auto shown = [&](int row) {
        if (!recursive)
            return field.GetRowText(m_rowValues, row, 0);
        ShowCtrlDrawerHost host(*this);
        host.m_bEvaluateDisplayMacros = 1;
        return EvaluateObjectDisplayMacro(field, row, 0, host);
    };
    const int repeat = field.m_data.m_nDataSet;
    if (m_doc.m_bHasTable) {
        // A field that keeps one value answers with it (while a page is
        // drawn, the value its record left); one that changes with the data
        // answers, inside a table row, for the record of that row, elsewhere
        // for the record of the page drawn, or the first record.
        if (repeat == 0)
            return answer(shown(1));
        if (!request.tableRowFlag) {
            return answer(shown(std::max(m_rowValues.ShownRecord(), 1)));
        }
        const CTblPrtObj *table = FormTable();
        const int record = table ? table->MapRowToRecord(request.row) : request.row;
        if (record < 1) {
            value.clear();
            return -1;
        }
        return answer(shown(record));
    }
    if (fieldBand == 0)
        return answer(shown(1));
    const int mode = request.accumulateMode;
    if ((repeat == 0 && (mode == 1 || mode == 2)) || (repeat > 0 && mode == 0))
    {
        const RowVector<STR_ITEM> &rows = ShownRows(m_rowValues, field);
        if (rows.empty() || !recursive)
            return answer(rows.empty() ? QString() : rows.back().strValue);
        return answer(shown(rows.back().nRow));
    }
    if (repeat == 0 && mode == 0 && fieldBand != 2 && fieldBand < 500)
        return answer(shown(1));
    if (repeat >= 1 && mode >= 1)
        return answer(shown(std::max(request.row, 1)));
    return answer(shown(request.row));
}

namespace {

// The last part of a path from data, with every ".." taken out.
QString lastPartOnly(const QString &path)
{
    QString name = path.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    name.remove(QStringLiteral(".."));
    return name.trimmed();
}

} // namespace

int CShowCtrl::MakeDocumentName(const QString &tag, QString &result, int row)
{
    result.clear();
    QString folder = m_strHostOutputFolder;
    const auto place = [&](const QString &candidate) {
        if (candidate.isEmpty())
            return 0;
        if (m_bTrustDataPaths) {
            result = folder.isEmpty() || QDir::isAbsolutePath(candidate)
                ? candidate
                : QDir(folder).filePath(candidate);
            return 1;
        }
        const QString name = lastPartOnly(candidate);
        if (name.isEmpty() || m_strHostOutputFolder.isEmpty())
            return 0;
        result = QDir(m_strHostOutputFolder).filePath(name);
        return 1;
    };
    // A folder the data give: the name comes from the record, into that
    // folder when the host trusts it.
    QString dataFolder;
    const QString name = documentNameText(tag, row, &dataFolder);
    if (m_bTrustDataPaths && !dataFolder.isEmpty())
        folder = dataFolder;
    return place(name);
}

QString CShowCtrl::DocumentTitle(int row)
{
    return documentNameText(QStringLiteral("DocumentNameTag"), row, nullptr);
}

QString CShowCtrl::documentNameText(const QString &tag, int row, QString *folder)
{
    const QString &documentPath = m_runState.documentPath.value;
    if (tag == u"DocumentNameTag" && !documentPath.isEmpty()) {
        const QString path = FormatCurrentDate(documentPath);
        if (!path.endsWith(u'\\') && !path.endsWith(u'/'))
            return path;
        if (folder)
            *folder = path;
    }
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    for (CDrawObj *object : m_doc.m_objects) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        if (object->m_nPrintType != kPrintText || !kind || !kind->dataTag || !kind->rowText
            || kind->dataTag(*object) != tag)
            continue;
        return kind->rowText(*object, m_rowValues, row);
    }
    for (CDataObj *object : m_doc.m_dataObjects) {
        if (object->m_data.m_strText == tag)
            return object->GetDataText(m_rowValues, row);
    }
    return QString();
}

void CShowCtrl::ReportMacroError(int kind, const QString &name, const QString &message,
                                 int column)
{
    if (m_doc.options.m_bMacroErrorReported || m_bPrinting || m_bControlHost)
        return;
    const bool byColumn = kind == 8 || kind == 9 || kind == 11 || kind == 0 || kind == 12;
    // Put together piece by piece: a name or message holding "%1" stays as it is.
    QString text = u'[' + name + QStringLiteral("]のマクロエラー\n\n ");
    if (byColumn)
        text += u'(' + QString::number(column) + QStringLiteral(")列\n ");
    text += message;
    ShowMessage(text);
    m_doc.options.m_bMacroErrorReported = 1;
}
