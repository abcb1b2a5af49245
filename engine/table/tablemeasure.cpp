// Cell measuring of the page split: the cell's text laid out in its box with
// the cell's font, as the row drawer lays it out, gives the row's lines.

#include "engine/table/tablemeasure.h"

#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"
#include "engine/device/textlayout.h"
#include "engine/model/formdocument.h"
#include "engine/table/tblprtobj.h"
#include "platform/dc/painterdc.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>

using namespace tablelimits;

TableTextMeasure::TableTextMeasure(const CTblPrtObj &t, CFDC *device) : m_table(t), m_dc(device)
{
    // A table without a fitted detail font (never set up against the form's
    // fonts) has nothing to measure with: its texts' line breaks count.
    if (t.m_fittedFont.lfHeight == 0) {
        m_dc = nullptr;
        return;
    }
    if (!m_dc && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // One form unit a pixel: 254 dpi in 0.1 mm units.
        m_surface = QImage(1, 1, QImage::Format_RGB32);
        m_context = std::make_unique<platform::PainterDC>(&m_surface, 254.0, 254.0);
        m_ownDc = std::make_unique<CFDC>();
        m_ownDc->AttachDC(m_context.get());
        m_ownDc->SetMapMode(MM_LOMETRIC);
        m_dc = m_ownDc.get();
    }
    if (!m_dc)
        return;
    m_kept = m_dc->GetCurrentFont();
    if (m_detail.CreateFontIndirect(&t.m_fittedFont))
        m_dc->SelectFont(&m_detail);
}

TableTextMeasure::~TableTextMeasure()
{
    if (m_dc && m_kept)
        m_dc->SelectFont(m_kept);
    if (m_context)
        m_context->EndDoc();
}

int TableTextMeasure::lines(int row, int column, QString text, UINT wrap)
{
    const TBLSETTING &s = m_table.s;
    if (m_table.s.AddSpace == 0)
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    else
        text = m_table.ApplyAddSpace(column, text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int breaks = int(text.count(u'\n')) + 1;
    bool vertical = false;
    for (const COLMKAZARI &k : s.MojiTate)
        if (k.nColumn == column) {
            vertical = k.nValue % 10 != 0;
            break;
        }
    // Without a measuring context, and for vertical writing, the text's own
    // line breaks count.
    if (!m_dc || vertical)
        return breaks;
    const int pitch = std::max(1, m_table.m_nCharPitch);
    long long width = 1LL * std::clamp(s.len[size_t(column)], 0, 10000) * pitch;
    const int joined = m_table.FindColumnJoin(row, column, nullptr, nullptr, nullptr);
    for (int k = column + 1; k < column + joined && k < std::min(s.colmCnt, kColumns); ++k)
        width += (std::clamp(s.len[size_t(k)], 0, 10000) + 1LL) * pitch;
    CFont *font = nullptr;
    for (const TABLEFONTITEM &item : m_table.m_fontOrder.of(m_table.m_cellFonts, row, row + 1)) {
        if (item.nRow != row || (item.nColumn != column && item.nColumn != -1))
            continue;
        if (m_table.m_pDoc)
            font = m_table.m_pDoc->FontAt(item.nValue);
        break;
    }
    if (!font)
        for (const FONTINFO &f : s.MeiFont)
            if (f.nColumn == column && f.font) {
                font = f.font;
                break;
            }
    CFont *before = font ? m_dc->SelectFont(font) : nullptr;
    // The lines the text is laid out in, as the row drawer breaks it: a row
    // takes one line slot for each. (Adding the cell's gaps to the laid-out
    // height would give every one-line cell two slots with the fonts' real
    // line heights.)
    FdcTextDevice measuring(*m_dc);
    const TextBoxLayout layout = LayoutTextBox(
        measuring, text, int(std::min<long long>(width, 1000000)), DT_LEFT | wrap, 0, 0, 0, 0);
    if (before)
        m_dc->SelectFont(before);
    if (!layout.valid)
        return breaks;
    return std::clamp(int(layout.lines.size()), 1, kMaxLayoutLines);
}
