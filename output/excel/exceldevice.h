#pragma once
// The Excel device: the back end of output mode 3 of CFDC. A page drawn for a
// printer becomes cells of a worksheet: texts become cell values of single or
// merged cells, level and plumb lines cell borders, rectangles borders and
// fills of cell ranges, ellipses shapes and bitmaps pictures, all placed on
// the cell grid that the page's registered rectangles made. The workbook is
// reached through a WorkbookPort; the device writes no file itself.

#include "engine/device/backends.h"
#include "output/excel/cellformats.h"
#include "output/excel/cellgrid.h"
#include "output/excel/xlschartbuild.h"
#include "output/excel/workbookport.h"

#include <QString>

#include <memory>
#include <vector>

namespace excel {

class ExcelDevice : public CExcellDC
{
public:
    explicit ExcelDevice(std::unique_ptr<WorkbookPort> book);
    ~ExcelDevice() override;
    ExcelDevice(const ExcelDevice &) = delete;
    ExcelDevice &operator=(const ExcelDevice &) = delete;

    // ---- workbook and sheets ----
    int OpenWorkbook(const EXCELDEVINFO &info) override;
    void BeginSheet(const EXCELDEVINFO &info) override;

    // ---- drawing state ----
    int SaveDC();
    int RestoreDC(int n);
    COLORREF SetBkColor(COLORREF c);
    COLORREF SetTextColor(COLORREF c) override;
    int SetMapMode(int mode);
    void SelectStockObject(int index) override;
    void SelectPen(CPen *pen) override;
    void SelectBrush(CBrush *brush) override;
    void SelectFont(CFont *font) override;
    void SetPenRecord(const LOGPEN &pen) { m_pen = pen; }
    void SetBrushRecord(const LOGBRUSH &brush) { m_brush = brush; }
    void SetFontRecord(const LOGFONT &font) { m_font = font; }

    // ---- cell grid ----
    int AddGridRect(const RECT *rect, int kind, int ignored, int value, const QString &format,
                    int locked, const QString &name) override;
    void SetTableBand(int top, int bottom, int pitch, int ignored, int count,
                      const int *positions) override;
    int BuildColumnGrid() override;
    int StartPage() override;

    // ---- texts ----
    int DrawText(const QString &text, RECT *rect, UINT format) override;
    int ExtTextOutCells(int x, int y, UINT flags, const RECT *rect, const QString &text);

    // ---- borders, shapes, pictures ----
    POINT MoveTo(int x, int y) override;
    int LineTo(int x, int y, int kind) override;
    int Polyline(const POINT *points, int count) override;
    int FillRectCells(const POINT *points, int count) override;
    int RectangleRect(const RECT *r) override;
    int EllipseRect(const RECT *r) override;
    int DrawBitmap(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                   const void *bits, const BITMAPINFO *info, UINT usage, DWORD rop,
                   COLORREF key) override;
    int StretchDIBitsCell(HDC hdc, const RECT *dest, const RECT *source, const QByteArray &dib,
                          COLORREF key) override;

    // ---- finishing and saving ----
    int FinishSheetLayout() override;
    int FinishWorkbook() override;
    int SaveXlsx(const QString &name) override;
    QString GetFileName() const override { return m_savedPath; }

    // The proposed file name of a document: its name up to the first "." of the
    // file name, as a plain file name, with ".xlsx".
    static QString DefaultFileName(const QString &documentName);
    static bool IsValidExcelFileName(const QString &path);

    // ---- native charts ----
    void BeginChart(const QString &name, const QStringList &headers) override;
    void PutChartData(const QString &name, const QStringList &categories) override;
    void PutChartSeries(int block, int series, const QString &name, int value,
                        const QStringList &values) override;
    void AddChartData(int block, int series, const GRAPHEXCELINF &description,
                      const QString &name, const RECT &rect) override;
    // Creates the workbook's charts from what the pages handed over; once, when finishing.
    void BuildCharts();
    const ChartRecords &chartRecords() const { return m_charts; }
    // ---- template output (xlstemplatedevice.cpp) ----
    int OpenTemplate(const QString &path) override;
    QString GetTemplateSheetNames() const override;
    int SelectTemplateSheet(int index) override;
    int SetTemplateSheetName(const QString &name) override;
    int PutRowValues(int row, const QStringList &values) override;
    int TemplateEndRows() override;
    int TemplateCommit() override;
    int SaveTemplate(const QString &name) override;
    int TemplateReady() override { return 1; }

    const CellGrid &grid() const { return m_grid; }
    int rowBase() const { return m_rowBase; }
    // The rows of a sheet (a workbook's 1048576; tests give fewer).
    void SetSheetRows(int rows) { m_sheetRows = rows; }
    WorkbookPort *book() const { return m_book.get(); }

private:
    struct ValueRect { int x, y, value; };
    struct LockedCell { int x, y, column, row; };
    struct NamedCell { int x, y, column, row; QString name; bool given; };
    struct NamedArea { int sheet; CellArea area; };

    void resetGrid();
    void applySettings(const EXCELDEVINFO &info);
    bool listForm() const { return m_info.ConvInfo.nFormKind > 0; }
    bool cellOnSheet(int column, int sheetRow) const;
    int DrawBorderSegment(int x, int y, int kind);
    void ApplyPageSetup();
    void ReorderSheets();
    bool DeleteExistingFile(const QString &path) const;
    bool saveTo(const QString &path, QString *error);
    CellAnchor anchorAt(int left, int top, int width, int height) const;
    void message(const QString &text) const;
    void mergeOnce(const CellArea &area);

    std::unique_ptr<WorkbookPort> m_book;
    EXCELDEVINFO m_info;
    int m_cellMinWidth = 20;
    int m_cellMinHeight = 10;

    POINT m_pos{};
    LOGPEN m_pen;
    LOGBRUSH m_brush;
    LOGFONT m_font;
    COLORREF m_textColour = 0;
    COLORREF m_bkColour = 0xFFFFFF;
    int m_mapMode = 1;
    struct DCINFO { int mapMode; COLORREF textColour; };
    std::vector<DCINFO> m_saved;

    CellGrid m_grid;
    std::vector<int> m_bandPositions;
    int m_rowBase = 0;
    int m_sheetRows = 1048576;
    // Set once a page ran past the sheet's last row: such a workbook would
    // lack rows, so it is not saved.
    bool m_rowsPastSheet = false;
    // Set once a sheet-per-page run found no sheet left for a page.
    bool m_sheetsRunOut = false;
    bool m_columnsGiven = false;
    int m_pagesStarted = 0;
    int m_pagesFinished = 0;
    int m_sheetCount = 1;
    bool m_namesFlag = false;
    bool m_headerSet = false;
    bool m_footerSet = false;

    std::vector<ValueRect> m_valueRects;
    std::vector<EXCLUSING> m_formats;
    std::vector<LockedCell> m_locked;
    std::vector<NamedCell> m_named;
    std::vector<CellArea> m_deferredMerges;  // rows of the page grid
    std::vector<NamedArea> m_namedAreas;
    std::vector<int> m_pageEndRows;
    std::vector<CellArea> m_pageMerges;  // merged on the current page (sheet rows)
    QString m_runPassword;               // a secret: never logged
    QString m_savedPath;
    ChartRecords m_charts;
    int m_templateSheetNumber = 0;
};

} // namespace excel
