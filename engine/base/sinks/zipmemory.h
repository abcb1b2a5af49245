#pragma once
// minizip I/O over a byte block in memory: archives are read and built
// without touching the disk, and every access stays inside the block.

#include <QByteArray>

#include <minizip/ioapi.h>

namespace output {

struct ZipMemoryStream {
    QByteArray *data = nullptr;
    quint64 pos = 0;
};

// The callbacks for unzOpen2_64 / zipOpen2_64 over `stream`; the stream must
// outlive the archive handle. Writes grow the block.
zlib_filefunc64_def ZipMemoryFunctions(ZipMemoryStream *stream);

} // namespace output
