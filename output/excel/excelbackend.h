#pragma once
// The Excel device on the workbook model: the device's workbook operations
// carried out on XlsApplication and its sheets, and the device registered as
// the back end of output mode 3.

#include "output/excel/workbookport.h"

#include <memory>

namespace output::excel {
class XlsApplication;
class XlsWorkbook;
class XlsWorksheet;
}

namespace excel {

class ModelWorkbook : public WorkbookPort
{
public:
    ModelWorkbook();
    ~ModelWorkbook() override;

    void openWorkbook() override;
    bool addSheet() override;
    int sheetCount() const override;
    void selectSheet(int position) override;
    void moveFrontSheetBehind(int position) override;
    void setColumnWidth(int column, double width) override;
    void setRowHeight(int row, double height) override;
    void setShrinkToFit(int column, int row) override;
    void setCell(int column, int row, const CellText &cell) override;
    void merge(const CellArea &area) override;
    void setEdge(
        const CellArea &area, int edge, const BorderStyle &style, COLORREF colour) override;
    void setInterior(const CellArea &area, int pattern, COLORREF colour) override;
    void addEllipse(const CellAnchor &anchor, const BorderStyle &line, COLORREF colour) override;
    void addPicture(const CellAnchor &anchor, const QByteArray &dib, COLORREF key) override;
    void addName(const QString &name, int sheetIndex, int column, int row, int lastColumn,
                 int lastRow) override;
    void addRowBreak(int row) override;
    void lockCell(int column, int row) override;
    void protect(const QString &password) override;
    void setHeaderFooter(int part, const QString &text) override;
    void setPageSetup(const PageSetupValues &values) override;
    void rowsFinished(int row) override;
    bool saveAs(const QString &path, QString *error) override;
    int currentSheet() const override;
    void setDataText(int position, int column, int row, const QString &text) override;
    output::excel::XlsChart *addChart(int position, const CellArea &cells) override;
    int applicationVersion() const override;

    output::excel::XlsWorkbook *workbook() const { return m_book; }

private:
    output::excel::XlsWorksheet *sheet();
    void selectArea(const CellArea &area);

    std::unique_ptr<output::excel::XlsApplication> m_app;
    output::excel::XlsWorkbook *m_book = nullptr;
    output::excel::XlsWorksheet *m_sheet = nullptr;
};

// Makes the Excel device on the model the back end of output mode 3; once per
// process is enough.
void RegisterExcelOutput();

} // namespace excel
