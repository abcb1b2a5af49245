#pragma once
// Shape texts of cells ("@Line:", "@Rect:", "@Image:" …) drawn with the drawer
// host's pens and pictures, for the cell-drawing object kinds.

#include "engine/device/drawimage.h"
#include "engine/device/primitives.h"
#include "engine/drawers/drawerhost.h"

class HostShapeDrawer : public ItemShapeHost {
public:
    explicit HostShapeDrawer(DrawerHost &host) : m_host(host) {}
    CPen *SelectPen(CFDC *dc, int width, int kind, COLORREF colour, int endCap,
                    int join) override
    {
        return m_host.SelectPen(dc, width, kind, colour, endCap, join);
    }
    bool drawLineNew() const override { return m_host.m_bDrawLineNew != 0; }
    void drawImage(CFDC *dc, const QString &name, const RECT &rect) override
    {
        RECT r = rect;
        DrawImage(dc, m_host.imageContext(), name, &r, 1);
    }

private:
    DrawerHost &m_host;
};
