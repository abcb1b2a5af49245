#pragma once
// Recording one page of an engine run as output draws it (mode 100, 0.1 mm
// units), for tests that look at the calls instead of pixels.

#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"

namespace testsupport {

// Draws page `page` in draw mode `mode` (0 the designer's screen, 100 output)
// onto the recording device.
inline void RecordPage(CShowCtrl &engine, int mode, int page, platform::RecordingDC &gdi)
{
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    engine.DrawPage(&dc, mode, page, 0);
    engine.m_pens.Clear();
}

inline void RecordOutputPage(CShowCtrl &engine, int page, platform::RecordingDC &gdi)
{
    RecordPage(engine, 100, page, gdi);
}

// The calls of one page drawn in draw mode `mode`.
inline QStringList RecordedCalls(CShowCtrl &engine, int mode, int page)
{
    platform::RecordingDC gdi;
    RecordPage(engine, mode, page, gdi);
    return gdi.calls();
}

} // namespace testsupport
