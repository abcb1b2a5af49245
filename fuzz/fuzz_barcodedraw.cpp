// Barcode objects drawn from outside data: any text under every type name,
// in form units and in device pixels, in frames of any size, must draw a
// symbol or refuse it, never crash or hang.

#include "engine/barcode/barcodetypes.h"
#include "engine/barcode/drawbarcode.h"
#include "engine/device/fdc.h"
#include "platform/dc/recordingdc.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    // Four bytes of settings, then the text.
    const int width = 1 + data[0] * 8;
    const int height = 1 + data[1] * 8;
    const std::uint8_t flags = data[2];
    const std::uint8_t sizes = data[3];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 4),
                                           qsizetype(size - 4));
    std::array<QString, 20> names;
    GetBarcodeTypeNames(names);
    BarcodeDrawSettings s;
    s.orientation = flags % 3;
    s.fit = (flags >> 2) & 1;
    s.ratio = 2.0 + ((flags >> 3) & 3) * 0.5;
    s.plannedLength = (flags & 0x20) ? int(sizes) - 1 : -1;
    s.qrLevel = sizes & 3;
    s.qrVersion = (sizes >> 2) % 12;
    s.qrGrow = 1;
    s.qrBinary = (flags >> 6) & 1;
    s.pdfRows = sizes % 7;
    s.pdfColumns = sizes % 5;
    s.pdfLevel = sizes % 9;
    s.matrixSize = (sizes & 1) ? 100 : 200;
    for (int printing = 0; printing <= 1; ++printing) {
        platform::RecordingDC rec(printing ? 600.0 : 254.0, QSize(5000, 7000));
        rec.m_bPrinting = printing;
        rec.setLogQueries(false);
        CFDC dc;
        dc.AttachDC(&rec);
        dc.SetMapMode(MM_LOMETRIC);
        for (const QString &name : names)
            DrawBarcode(printing, &dc, name, text, 10, -10, width, -height, s);
        DrawBarcode(printing, &dc, QStringLiteral(u"カスタマバーコードＦ"), text, 10, -10, width,
                    -height, s);
    }
    return 0;
}
