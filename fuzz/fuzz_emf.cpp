// Metafiles from outside: any bytes read as an enhanced metafile and played
// must draw or stop cleanly, on the recording context and on pixels.

#include "fuzzapp.h"
#include "platform/dc/emfplayer.h"
#include "platform/dc/painterdc.h"
#include "platform/dc/recordingdc.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MakeFuzzApplication<QGuiApplication>();

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const platform::EnhMetaFile emf = platform::SetEnhMetaFileBits(bytes);
    if (emf.isNull())
        return 0;
    QString problem;
    platform::RecordingDC recording;
    recording.setLogQueries(false);
    platform::PlayEnhMetaFile(recording, emf, RECT{0, 0, 1000, 1000}, &problem);

    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::PainterDC painter(&image, 96, 96);
    platform::PlayEnhMetaFile(painter, emf, RECT{0, 0, 64, 64}, &problem);
    return 0;
}
