// The chart's page draw: whether the page shows the chart, how many copies it
// holds (one per sticker label, ladder group or record) and where each
// stands, and the dispatch of each copy to the renderer of the chart's kind.
// Workbooks get a native chart (chartexcel.cpp) or a picture; HTML pages a
// picture per copy.

#include "engine/chart/graphobj.h"

#include "engine/device/dibhelpers.h"
#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "engine/drawers/drawframe.h"
#include "platform/dc/painterdc.h"

#include <algorithm>

namespace {

struct Copy {
    int key = 1;
    RECT rect{};
};

} // namespace

void CGraphObj::DrawKind(CFDC *dc, const RECT &given, int key)
{
    if (!dc)
        return;
    // A damaged form may place a chart anywhere in the int range; the
    // renderers work out widths, centres and radii from its rectangle, so
    // it is kept to a few kilometres, where that arithmetic cannot overflow.
    static constexpr int kFar = 10'000'000;
    const auto bound = [](int v) { return std::clamp(v, -kFar, kFar); };
    const RECT rect{bound(given.left), bound(given.top), bound(given.right), bound(given.bottom)};
    if (dc->LaysOutInCells() || dc->WantsObjectMarkup()) {
        // Workbooks and pages take the chart as one picture of its rectangle.
        const RECT moved{0, 0, rect.right - rect.left, rect.bottom - rect.top};
        CFDC offscreen;
        platform::PainterDC memory;
        CBitmap bitmap;
        CBitmap *previous = BeginOffscreenBitmap(dc, 0, 0, moved.right, moved.bottom, &offscreen,
                                                 &memory, &bitmap);
        if (!previous)
            return;
        const RECT saved = FrameRect;
        FrameRect = moved;
        DrawKind(&offscreen, moved, key);
        FrameRect = saved;
        if (dc->LaysOutInCells())
            DrawOffscreenBitmap(dc, &bitmap, rect.left, rect.top, rect.right, rect.bottom, -1);
        else
            dc->DrawHtmlImage(&bitmap, rect, QStringLiteral("Graph"), rect);
        EndOffscreenBitmap(&memory, &bitmap, previous);
        return;
    }
    GRAPH_SETTING &s = Data.Setting;
    switch (s.GraphType) {
    case chart::kBar:
    case chart::kStackedBar:
    case chart::kArea: BarRenderer.Draw(dc, rect, key); break;
    case chart::kLine:
        LineRenderer.ParetoMode = 0;
        LineRenderer.Draw(dc, rect, key);
        break;
    case chart::kRadar: RadarRenderer.Draw(dc, rect, key); break;
    case chart::kPie:
    case chart::kDoughnut: PieRenderer.Draw(dc, rect, key); break;
    case chart::kBand: BandRenderer.Draw(dc, rect, key); break;
    case chart::kPareto: {
        // The Pareto layout draws from a copy of the settings: bars without
        // gaps and both value axes automatic, while the stored settings stay
        // as the user set them.
        const GRAPH_SETTING stored = s;
        s.BarSpaceType = 1;
        s.YAuto = 1;
        s.Y2Auto = 1;
        LineRenderer.ParetoMode = 1;
        LineRenderer.Draw(dc, rect, key);
        s = stored;
        break;
    }
    case chart::kHBar:
    case chart::kStackedHBar: HBarRenderer.Draw(dc, rect, key); break;
    case chart::kStock: StockRenderer.Draw(dc, rect, key); break;
    default: break;  // 12 and above name 3-D combinations and draw nothing
    }
}

int CGraphObj::DrawChart(CFDC *dc, DrawerHost &host, const ChartPageContext &page)
{
    const PrintInfo &info = page.info;
    const GRAPH_SETTING &s = Data.Setting;
    if (!dc)
        return 0;
    if (page.layout == 4 && host.m_nCrossBlockCounter > 0)
        return 0;
    host.Marks().SetDrawn(*this, false);
    m_penWidth.x = s.FrameLineWidth;

    FrameObject frame;
    frame.pageDisp = s.PageDisplayMode;
    frame.band = m_nBand;
    frame.rcPrint = s.RectSetting;
    if (!FramePageShown(frame, info, host))
        return 0;

    // The copies of the page and their data keys.
    std::vector<Copy> copies;
    const RECT base = s.RectSetting;
    int dx = 0;
    int dy = 0;
    if (!page.design)
        FramePageArrayShift(info, host, &dx, &dy);
    auto moved = [&](int x, int y) {
        return RECT{base.left + dx + x, base.top + dy + y, base.right + dx + x,
                    base.bottom + dy + y};
    };
    switch (page.layout) {
    case 0: copies.push_back({s.PerRecordData ? page.recordIndex + 1 : 1, moved(0, 0)}); break;
    case 4: copies.push_back({1, moved(0, 0)}); break;
    case 1: {
        if ((m_nBand != 2 && !s.PerRecordData) || page.stickerFirst < 0) {
            copies.push_back({1, moved(0, 0)});
            break;
        }
        const int count = s.PerRecordData ? 1 : std::max(1, page.stickerCount);
        const int columns = std::max(1, page.stickerColumns);
        const int rows = std::max(1, page.stickerRows);
        for (int i = 0; i < count; ++i) {
            const int column = page.stickerColumnFirst ? i / rows : i % columns;
            const int row = page.stickerColumnFirst ? i % rows : i / columns;
            copies.push_back({page.stickerFirst + 1 + i,
                              moved(column * page.stickerPitchX / 10,
                                    -row * page.stickerPitchY / 10)});
        }
        break;
    }
    case 2: {
        const int band = m_nBand;
        if (band != 2 && band <= 500) {
            copies.push_back({1, moved(0, 0)});
            break;
        }
        const int offset = host.GetBandOffset(band, info.nPage);
        for (const CLaderPage &p : host.m_ladderPages) {
            if (p.nPage != info.nPage)
                continue;
            for (const LADERELEMENT &e : p.elements) {
                if (e.nBand == band)
                    copies.push_back({e.nRow, moved(0, e.nY - offset)});
            }
        }
        for (const auto &[key, y] : page.ladderGroups)
            copies.push_back({key, moved(0, y)});
        if (copies.empty())
            return 0;
        break;
    }
    default: return 0;
    }

    PageHost = &host;
    int lowest = 0;
    for (size_t i = 0; i < copies.size(); ++i) {
        const Copy &copy = copies[i];
        host.Marks().SetDrawn(*this, true);
        // The designer's light frame (32861) on the first copy, before the
        // chart itself, around the rectangle the chart takes from this copy.
        if (i == 0 && host.m_bObjectFrame && host.designerMarks())
            DrawObjectFrame(dc, host, copy.rect);
        LoadGridData(page, copy.key);
        if (dc->LaysOutInCells() && !page.excelPicture) {
            lowest = std::min(lowest, int(copy.rect.bottom));
            ExportExcelChart(dc, page, copy.rect, copy.key);
            continue;
        }
        if (dc->WantsObjectMarkup()) {
            DrawKind(dc, copy.rect, copy.key);
            lowest = std::min(lowest, int(copy.rect.bottom));
            continue;
        }
        CRgn clip;
        if (i == 0) {
            RECT device = copy.rect;
            dc->LPtoDPRect(&device);
            clip.CreateRectRgn(std::min(device.left, device.right),
                               std::min(device.top, device.bottom),
                               std::max(device.left, device.right),
                               std::max(device.top, device.bottom));
            dc->SelectClipRgn(&clip);
        }
        FrameRect = copy.rect;
        DrawKind(dc, copy.rect, copy.key);
        lowest = std::min(lowest, int(copy.rect.bottom));
        if (i == 0) {
            dc->SelectClipRgn(nullptr);
            clip.DeleteObject();
            m_rect = copy.rect;
        }
    }
    PageHost = nullptr;
    // The designer's item label at the chart's corner (a chart has no
    // display condition of its own, so only the hidden-object mode shows).
    DrawItemLabel(dc, host, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, this,
                  QString());
    return lowest;
}
