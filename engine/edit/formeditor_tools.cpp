// FormEditor: the free line the drawing tool builds point by point.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/edit/objectfields.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"

CDrawObj *FormEditor::StartFreeLine(POINT point)
{
    const ObjectKindDescriptor *descriptor = m_host.Kinds().Find(kPrintPolyLine);
    if (!descriptor || !descriptor->makeFromShape)
        return nullptr;
    CDrawObj *object =
        descriptor->makeFromShape(&m_host, RECT{point.x, point.y, point.x, point.y},
                                  kKindPolyLine);
    auto *line = dynamic_cast<CDrawPoly *>(object);
    if (!line) {
        delete object;
        return nullptr;
    }
    line->m_nObjectKind = kKindPolyLine;
    // Drawn as thin as the line family's new objects: a stroke of width 0
    // would leave the new line invisible.
    auto *record = dynamic_cast<CPolyLinePrntObj *>(line);
    if (record && !record->m_data.m_nLineWidth)
        record->m_data.m_nLineWidth = 1;
    line->m_points.clear();
    line->m_points.push_back(point);
    line->RecalcBounds(nullptr);
    editfields::SetReportFooterMark(line, m_state.m_bReportFooterEdit);
    if (std::int8_t *page = editfields::PageDisplayOf(line))
        *page = std::int8_t(DefaultDisplayPage());
    AddObject(line);
    RedrawObject(line);
    Select(line, 0);
    return line;
}

bool FormEditor::AddFreeLinePoint(CDrawObj *object, POINT point)
{
    auto *line = dynamic_cast<CDrawPoly *>(object);
    if (!line)
        return false;
    const size_t before = line->m_points.size();
    line->AddPoint(point, &m_host);
    if (line->m_points.size() == before)
        return false;
    RedrawObject(line);
    return true;
}

int FormEditor::DropLastFreeLinePoint(CDrawObj *object)
{
    auto *line = dynamic_cast<CDrawPoly *>(object);
    if (!line || line->m_points.size() <= 2)
        return 0;
    InvalidateObject(line);
    line->m_points.pop_back();
    line->RecalcBounds(&m_host);
    RedrawObject(line);
    InvalidateObject(line);
    return 1;
}
