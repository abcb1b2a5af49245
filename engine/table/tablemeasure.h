#pragma once
// Measures how many text lines a detail cell of the table needs in its box,
// for the row heights of the page split.

#include "platform/dc/gdiobjects.h"
#include "platform/wintypes.h"

#include <QImage>
#include <QString>

#include <memory>

class CFDC;
class CTblPrtObj;
namespace platform {
class PainterDC;
}

class TableTextMeasure {
public:
    // Measures on `device`; without one on a context of its own at 0.1 mm a
    // pixel, when fonts can be measured at all (a GUI application runs).
    TableTextMeasure(const CTblPrtObj &table, CFDC *device);
    ~TableTextMeasure();
    TableTextMeasure(const TableTextMeasure &) = delete;
    TableTextMeasure &operator=(const TableTextMeasure &) = delete;

    // Lines the cell (row, column) needs for `text` (its total mark already
    // taken off); `wrap` is DT_WORDBREAK, the character wrap or 0.
    int lines(int row, int column, QString text, UINT wrap);

private:
    const CTblPrtObj &m_table;
    CFDC *m_dc = nullptr;
    CFont *m_kept = nullptr;
    std::unique_ptr<CFDC> m_ownDc;
    std::unique_ptr<platform::PainterDC> m_context;
    QImage m_surface;
    CFont m_detail;
};
