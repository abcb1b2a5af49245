// The width of the pitch sample, on a device or by the font's em.

#include "engine/device/pitchsample.h"

#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"

#include <QString>

#include <cstdlib>

namespace {

const QString &pitchSample()
{
    static const QString sample = QStringLiteral(u"０１２３４５６７８９ＡＢＣＤＥＦＧ");
    return sample;
}

} // namespace

int MeasurePitchSample(CFDC *dc, const LOGFONT &font)
{
    if (dc && dc->m_hDC) {
        FdcTextDevice device(*dc);
        device.beginMeasuring();
        int extent = 0;
        // Characters are measured one by one and added up, so the extent is a sum of single
        // widths.
        for (QChar ch : pitchSample())
            extent += device.charWidth(font, QStringView(&ch, 1));
        device.endMeasuring();
        if (extent > 0)
            return extent;
    }
    // With lfWidth 0 and lfHeight -40 the em is 40 and the result 17 * 40 = 680; lfWidth 20 gives
    // the same.
    const int em = font.lfWidth > 0 ? 2 * font.lfWidth : std::abs(font.lfHeight);
    return int(pitchSample().size()) * em;
}
