#pragma once
// Recording one page of an engine run as output draws it (mode 100, 0.1 mm
// units), for tests that look at the calls instead of pixels.

#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"

namespace testsupport {

inline void RecordOutputPage(CShowCtrl &engine, int page, platform::RecordingDC &gdi)
{
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    engine.DrawPage(&dc, 100, page, 0);
    engine.m_pens.Clear();
}

} // namespace testsupport
