/*
 * Supplies minizip with file callbacks that work on a QByteArray instead of a file.
 * ZipMemoryFunctions puts the caller's stream into the table as the opaque pointer, memOpen
 * returns that pointer as the file handle, and reading, writing, telling and seeking then share
 * its block and one position.
 */
#include "engine/base/sinks/zipmemory.h"

#include <algorithm>
#include <cstring>

namespace output {

namespace {

voidpf ZCALLBACK memOpen(voidpf opaque, const void *, int)
{
    return opaque;
}

uLong ZCALLBACK memRead(voidpf, voidpf stream, void *buf, uLong size)
{
    auto *s = static_cast<ZipMemoryStream *>(stream);
    const quint64 total = quint64(s->data->size());
    // At or past the end this returns 0, which also keeps the unsigned subtraction below from
    // wrapping.
    if (s->pos >= total)
        return 0;
    const quint64 n = std::min<quint64>(size, total - s->pos);
    std::memcpy(buf, s->data->constData() + s->pos, size_t(n));
    s->pos += n;
    return uLong(n);
}

uLong ZCALLBACK memWrite(voidpf, voidpf stream, const void *buf, uLong size)
{
    auto *s = static_cast<ZipMemoryStream *>(stream);
    const quint64 end = s->pos + size;
    // Grows only when needed: in a 10-byte block at position 4, 3 bytes overwrite in place, while
    // 8 bytes extend it to 12.
    if (end > quint64(s->data->size()))
        s->data->resize(qsizetype(end));
    std::memcpy(s->data->data() + s->pos, buf, size);
    s->pos = end;
    return size;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream)
{
    return static_cast<ZipMemoryStream *>(stream)->pos;
}

long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *s = static_cast<ZipMemoryStream *>(stream);
    const quint64 total = quint64(s->data->size());
    quint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = total; break;
    default: return -1;
    }
    // Offsets are unsigned: a wrapped sum or a position past the end is refused.
    const quint64 target = base + offset;
    // A target equal to the size is allowed, so writing can continue at the end.
    if (target < base || target > total)
        return -1;
    s->pos = target;
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf)
{
    // The block and stream belong to the caller, so nothing is released.
    return 0;
}

int ZCALLBACK memError(voidpf, voidpf)
{
    return 0;
}

} // namespace

zlib_filefunc64_def ZipMemoryFunctions(ZipMemoryStream *stream)
{
    zlib_filefunc64_def f;
    f.zopen64_file = memOpen;
    f.zread_file = memRead;
    f.zwrite_file = memWrite;
    f.ztell64_file = memTell;
    f.zseek64_file = memSeek;
    f.zclose_file = memClose;
    f.zerror_file = memError;
    f.opaque = stream;
    return f;
}

} // namespace output
