// The engine's side of the table object: records and data commands handed to
// the form's table, the end of the data, and its page count.

#include "engine/run/showctrl.h"

#include "engine/device/fdc.h"
#include "engine/device/pitchsample.h"
#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"
#include "engine/table/tablekind.h"
#include "engine/table/tblprtobj.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// Pages per sheet minus one, as far as the table's sheet count takes it: a
// form's value is not bounded, and a sheet never holds more pages than this.
constexpr int kMaxFoldCount = 9999;

// A data command before the first record belongs to the run as much as the
// records after it: whichever comes first replaces the design view's sample
// rows, and nothing of the run is cleared after that.
CTblPrtObj *begun(CTblPrtObj *table)
{
    if (table)
        table->BeginRunData();
    return table;
}

} // namespace

CTblPrtObj *CShowCtrl::FormTable()
{
    auto *table = dynamic_cast<CTblPrtObj *>(m_doc.m_pTable);
    if (!table)
        return nullptr;
    // The services are wired on every use: the table may be newer than the
    // engine's last look at it (a form read, an undo).
    TableHost &host = table->m_host;
    if (!host.macros) {
        host.macros = this;
        host.showMessage = [this](const QString &text, bool) { ShowMessage(text); };
        host.insertPageBreak = [this] { InsertTablePageBreak(); };
        host.markRow = [this, table](int row, int bit) {
            m_nLoadedTableRecords = table->RowCount();
            GrowRecordMarks();
            if (row >= 0 && row < int(m_recordMarks.size()) && bit >= 0 && bit < 8)
                m_recordMarks[size_t(row)] |= std::uint8_t(1 << bit);
        };
    }
    if (!table->m_pDoc)
        table->m_pDoc = &m_doc;
    MakePendingTableSamples(*table);
    return table;
}

int CShowCtrl::PutTableRecord(DataFields fields)
{
    CTblPrtObj *table = FormTable();
    return table ? PutTableRecord(*table, fields) : 0;
}

int CShowCtrl::PutTableRecord(CTblPrtObj &table, DataFields fields)
{
    QVarLengthArray<QStringView, 64> views(qsizetype(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i)
        views[qsizetype(i)] = fields[i];
    return PutTableRecord(table, DataFieldViews(views.constData(), fields.size()));
}

int CShowCtrl::PutTableRecord(CTblPrtObj &table, DataFieldViews fields)
{
    table.BeginRunData();
    // The table copies the fields it keeps: they are read where they are.
    const int taken = table.ImportRecord(fields.data(), int(fields.size()));
    m_nLoadedTableRecords = table.RowCount();
    if (taken)
        m_bHasData = 1;  // a table row is a data record of the run
    return taken;
}

void CShowCtrl::FinishTableData()
{
    if (CTblPrtObj *table = FormTable(); table && table->m_bHoldsData > 0) {
        table->AddRecord(nullptr, table->s.colmCnt, 1);
        m_nLoadedTableRecords = table->RowCount();
    }
}

int CShowCtrl::CountTablePages(CFDC *device, int output)
{
    CTblPrtObj *table = FormTable();
    if (!table)
        return 0;
    table->InitBottomSums();
    // The rows per page are counted on the output's device: its row pitch
    // holds the gaps above and below the text, and a WIDTH of 0 is measured.
    table->CalcRowsPerPage(
        [device](const LOGFONT &font) { return MeasurePitchSample(device, font); });
    TableSplitOptions options;
    options.output = output != 0;
    // The Excel device lays a one-page table out on one page, as the screen does.
    options.excelDevice = device && device->LaysOutInCells();
    options.printing = m_bPrinting != 0;
    // The sheets of several pages follow the table's breaks; the grids after
    // the table may need a page of their own at the end.
    options.pagesPerSheet = std::clamp(m_doc.paper.m_nFoldCount, 0, kMaxFoldCount);
    options.headerBreak = m_doc.layout.m_bTblHedCr != 0;
    options.largestGrid = m_nGridPageCountMax;
    options.gridHeight = m_nGridReserve;
    options.pageHeight = FormPaperSize(*this).height();
    // A list output lays every row out on one page, with no fitting.
    const bool list = m_nContinuousOutput == 1 || m_nContinuousOutput == 2;
    options.pageMode = list ? 1 : m_nTablePageMode;
    options.continuous = list;
    options.onePage = m_bTableOnePage != 0;
    // "@tblHedCr" starts every break group with the page-1 area.
    options.firstAreaAfterBreak = m_bFirstAreaAfterBreak != 0 || m_doc.layout.m_bTblHedCr == 1;
    options.device = device;
    return table->SplitPages(options);
}

bool CShowCtrl::TakeTableSheets()
{
    const CTblPrtObj *table = FormTable();
    if (!table || table->m_sheets.empty())
        return false;
    m_sheets.clear();
    for (const TableSheet &sheet : table->m_sheets) {
        const int count = std::clamp(sheet.pageCount, 0, kMaxFoldCount + 1);
        m_sheets.push_back(SEELPAGEINFO{sheet.firstPage, std::int16_t(count), 0});
    }
    return true;
}

int CShowCtrl::BreakTableGroup()
{
    if (CTblPrtObj *table = begun(FormTable())) {
        table->MarkGroupBreak();
        if (m_doc.layout.m_bTblHedCr == 1)
            table->ClearRunningTotals();
        const int result = InsertPageBreak();
        table->m_nGroupRecord = 0;
        return result;
    }
    return InsertPageBreak();
}

void CShowCtrl::MarkTableSumColumns()
{
    // Settings only, right after the read: the table is wired to the engine
    // as on every look, while owed sample rows stay owed.
    auto *read = dynamic_cast<CTblPrtObj *>(m_doc.m_pTable);
    const bool owed = read && read->m_bHoldsData == kTableSamplesPending;
    if (owed)
        read->m_bHoldsData = 0;
    CTblPrtObj *table = FormTable();
    if (owed)
        read->m_bHoldsData = kTableSamplesPending;
    if (!table)
        return;
    static const QString kReference = QStringLiteral("[Table.sum(");
    for (CDrawObj *object : m_doc.m_objects) {
        const auto *text = dynamic_cast<const CStrPrntObj *>(object);
        if (!text || text->m_data.m_nDataSet != 1 || text->m_data.m_strMacro.isEmpty())
            continue;
        const QString &macro = text->m_data.m_strMacro;
        for (qsizetype at = macro.indexOf(kReference); at >= 0;
             at = macro.indexOf(kReference, at + 1)) {
            qsizetype end = at + kReference.size();
            while (end < macro.size() && macro[end].isDigit() && end - at < kReference.size() + 3)
                ++end;
            bool ok = false;
            const int n = macro.mid(at + kReference.size(), end - at - kReference.size()).toInt(&ok);
            // Column numbers past the table's 70 are ignored by the table.
            if (ok)
                table->SetSumReference(1, n - 1);
        }
    }
}

int CShowCtrl::SetTableCellText(int row, int column, const QString &text)
{
    CTblPrtObj *table = begun(FormTable());
    return table ? table->SetCellText(row, column, text) : 0;
}

int CShowCtrl::SetTableColumnFont(int column, int font)
{
    CTblPrtObj *table = begun(FormTable());
    return table ? table->AddCellFont(column, font) : 0;
}

int CShowCtrl::SetTableColumnFontStyle(int column, int style)
{
    CTblPrtObj *table = begun(FormTable());
    return table ? table->AddCellFontHighlight(column, style) : 0;
}

int CShowCtrl::SetTableLineThick(int width)
{
    CTblPrtObj *table = begun(FormTable());
    return table ? table->AddRowLineThick(width) : 0;
}

int CShowCtrl::SetTableLineStyle(int style)
{
    CTblPrtObj *table = begun(FormTable());
    // The command knows the styles solid, dotted, dashed and double.
    if (!table || (style != 0 && style != 1 && style != 2 && style != 9))
        return 0;
    return table->AddRowLineStyle(style, 0);
}

int CShowCtrl::SetTableTitleColumnFont(int column, int font)
{
    CTblPrtObj *table = begun(FormTable());
    if (!table || font >= m_doc.FontCount())
        return 0;
    return table->SetTitleColumnFont(column, font);
}

int CShowCtrl::SetTableBottomFont(int column, int font)
{
    CTblPrtObj *table = begun(FormTable());
    if (!table || font >= m_doc.FontCount())
        return 0;
    return table->SetBottomColumnFont(column, font);
}

int CShowCtrl::SetTableTitleText(int index, const QString &text)
{
    CTblPrtObj *table = begun(FormTable());
    return table ? table->SetTitleText(index, text) : 0;
}

int CShowCtrl::SetTableSummaryText(int index, const QString &text)
{
    CTblPrtObj *table = begun(FormTable());
    return table ? table->SetSummaryText(index, text) : 0;
}

int CShowCtrl::SetTableColumnTextColor(int column, unsigned colour)
{
    CTblPrtObj *table = begun(FormTable());
    return table ? table->AddCellColor(0, column, colour, -1) : 0;
}

int CShowCtrl::SetTableColumnFillColor(int column, unsigned colour)
{
    CTblPrtObj *table = begun(FormTable());
    return table ? table->AddCellColor(1, column, colour, -1) : 0;
}

int CShowCtrl::JoinTableColumns(int column, int count, std::uint8_t value, unsigned colour1,
                                unsigned colour2)
{
    CTblPrtObj *table = begun(FormTable());
    return table ? table->AddColumnJoin(column, count, value, colour1, colour2, 0) : 0;
}

int CShowCtrl::HideTableCell(const std::array<std::uint8_t, 70> &flags)
{
    CTblPrtObj *table = begun(FormTable());
    return table ? table->AddHiddenCells(flags) : 0;
}

int CShowCtrl::EraseTableVertLine()
{
    CTblPrtObj *table = begun(FormTable());
    return table ? table->AddErasedVertLineRow() : 0;
}
