#include "engine/base/sinks/zipsink.h"

#include "engine/base/sinks/deterministic.h"

#include <minizip/zip.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace output {

// The part of the archive minizip may still change: from `base` (everything
// before it has been handed on) to the end written so far. minizip goes back
// only to the open entry's local header, at the window's start, so past
// kSpillAt bytes all but the first kKeep go to a temporary file: a large
// entry's compressed bytes do not stay in memory until it closes.
struct detail::ZipWindow {
    static constexpr qsizetype kKeep = 64 * 1024;
    static constexpr qsizetype kSpillAt = 1024 * 1024;
    struct FileCloser {
        void operator()(std::FILE *file) const { std::fclose(file); }
    };

    QByteArray held;                              // [base, base + held.size())
    std::unique_ptr<std::FILE, FileCloser> spill;  // then the spilled bytes
    quint64 spilled = 0;                          // bytes of the window in the file
    quint64 base = 0;
    quint64 pos = 0;
    bool spillFailed = false;  // no file could be had: everything stays in memory

    quint64 size() const { return quint64(held.size()) + spilled; }
    bool write(quint64 at, const char *data, quint64 size);
    bool spillHeld();
};

bool detail::ZipWindow::spillHeld()
{
    if (!spill && !spillFailed) {
        spill.reset(std::tmpfile());
        spillFailed = !spill;
    }
    if (!spill)
        return true;
    const qsizetype n = held.size() - kKeep;
    if (fseeko(spill.get(), off_t(spilled), SEEK_SET) != 0
        || std::fwrite(held.constData() + kKeep, 1, size_t(n), spill.get()) != size_t(n))
        return false;
    spilled += quint64(n);
    held.truncate(kKeep);
    return true;
}

bool detail::ZipWindow::write(quint64 at, const char *data, quint64 size)
{
    // Into the bytes held (the header, or all of a window not spilled).
    if (at < quint64(held.size()) || spilled == 0) {
        const quint64 inHeld =
            spilled == 0 ? size : std::min<quint64>(size, quint64(held.size()) - at);
        if (at + inHeld > quint64(held.size()))
            held.resize(qsizetype(at + inHeld));
        std::memcpy(held.data() + at, data, size_t(inHeld));
        at += inHeld;
        data += inHeld;
        size -= inHeld;
        if (spilled == 0 && held.size() > kSpillAt && !spillFailed)
            return spillHeld();
    }
    if (size == 0)
        return true;
    // Into the file, where the window continues.
    const quint64 inFile = at - quint64(held.size());
    if (inFile > spilled || fseeko(spill.get(), off_t(inFile), SEEK_SET) != 0
        || std::fwrite(data, 1, size_t(size), spill.get()) != size_t(size))
        return false;
    spilled = std::max(spilled, inFile + size);
    return true;
}

namespace {

using Window = detail::ZipWindow;

voidpf ZCALLBACK windowOpen(voidpf opaque, const void *, int)
{
    return opaque;
}

uLong ZCALLBACK windowRead(voidpf, voidpf, void *, uLong)
{
    return 0;  // archives are only written here
}

uLong ZCALLBACK windowWrite(voidpf, voidpf stream, const void *buf, uLong size)
{
    auto *w = static_cast<Window *>(stream);
    if (w->pos < w->base)
        return 0;  // those bytes have been handed on already
    if (!w->write(w->pos - w->base, static_cast<const char *>(buf), size))
        return 0;
    w->pos += size;
    return size;
}

ZPOS64_T ZCALLBACK windowTell(voidpf, voidpf stream)
{
    return static_cast<Window *>(stream)->pos;
}

long ZCALLBACK windowSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *w = static_cast<Window *>(stream);
    const quint64 end = w->base + w->size();
    quint64 from = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: from = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: from = w->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: from = end; break;
    default: return -1;
    }
    const quint64 target = from + offset;
    if (target < from || target < w->base || target > end)
        return -1;
    w->pos = target;
    return 0;
}

int ZCALLBACK windowClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK windowError(voidpf, voidpf)
{
    return 0;
}

QString zipErrorText(int code)
{
    switch (code) {
    case ZIP_ERRNO: return QStringLiteral("the archive could not be written");
    case ZIP_PARAMERROR: return QStringLiteral("a parameter was refused");
    // Raised when an entry outgrows the 32-bit sizes of its header.
    case ZIP_BADZIPFILE: return QStringLiteral("the entry is too large for a zip archive");
    case ZIP_INTERNALERROR: return QStringLiteral("minizip failed internally");
    default: return QStringLiteral("zip error %1").arg(code);
    }
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

} // namespace

std::uint32_t zipDosDateTime(const QDateTime &time)
{
    constexpr std::uint32_t kEarliest = (1u << 21) | (1u << 16);  // 1980-01-01 00:00:00
    constexpr std::uint32_t kLatest =
        (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    const QDate d = time.date();
    const QTime t = time.time();
    if (!time.isValid() || d.year() < 1980)
        return kEarliest;
    if (d.year() > 2107)
        return kLatest;
    return (std::uint32_t(d.year() - 1980) << 25) | (std::uint32_t(d.month()) << 21)
        | (std::uint32_t(d.day()) << 16) | (std::uint32_t(t.hour()) << 11)
        | (std::uint32_t(t.minute()) << 5) | std::uint32_t(t.second() / 2);
}

ZipSink::ZipSink(ByteSink *next)
    : ByteSink(next), m_window(std::make_unique<detail::ZipWindow>())
{
    zlib_filefunc64_def functions;
    functions.zopen64_file = windowOpen;
    functions.zread_file = windowRead;
    functions.zwrite_file = windowWrite;
    functions.ztell64_file = windowTell;
    functions.zseek64_file = windowSeek;
    functions.zclose_file = windowClose;
    functions.zerror_file = windowError;
    functions.opaque = m_window.get();
    m_zip = zipOpen2_64("zip sink", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!m_zip)
        fail(QStringLiteral("The zip archive cannot be started"));
}

ZipSink::~ZipSink()
{
    // An abandoned archive is closed only to free minizip's memory; nothing
    // more is handed on.
    if (m_zip)
        zipClose(m_zip, nullptr);
}

bool ZipSink::zipFailed(const QString &what, int code)
{
    return fail(QStringLiteral("%1: %2").arg(what, zipErrorText(code)));
}

bool ZipSink::handOn()
{
    detail::ZipWindow &w = *m_window;
    if (w.pos != w.base + w.size())
        return fail(QStringLiteral("The zip archive was left unfinished by minizip"));
    if (!forward(w.held))
        return false;
    if (w.spilled > 0) {
        // The spilled bytes follow, read back a piece at a time.
        QByteArray piece(detail::ZipWindow::kSpillAt, Qt::Uninitialized);
        if (fseeko(w.spill.get(), 0, SEEK_SET) != 0)
            return fail(QStringLiteral("The zip archive's temporary file cannot be read"));
        for (quint64 left = w.spilled; left > 0;) {
            const size_t n = size_t(std::min<quint64>(left, quint64(piece.size())));
            if (std::fread(piece.data(), 1, n, w.spill.get()) != n)
                return fail(QStringLiteral("The zip archive's temporary file cannot be read"));
            if (!forward(QByteArrayView(piece.constData(), qsizetype(n))))
                return false;
            left -= n;
        }
    }
    w.base = w.pos;
    w.held.clear();
    w.spilled = 0;
    return true;
}

bool ZipSink::openEntry(const QString &name, const ZipEntryOptions &options)
{
    if (state() != State::Open)
        return fail(QStringLiteral("An entry was added to a finished or failed zip archive"));
    if (m_entryOpen && !closeEntry())
        return false;
    if (name.isEmpty())
        return fail(QStringLiteral("A zip entry needs a name"));
    if (m_names.contains(name))
        return fail(QStringLiteral("The zip entry %1 was added twice").arg(name));
    if (options.level < -1 || options.level > 9)
        return fail(QStringLiteral("Deflate level %1 is not between -1 and 9")
                        .arg(options.level));

    // Made by a DOS-compatible writer of zip 2.0, the version every entry
    // also needs (deflate, no zip64): readers that check the pair see them agree.
    constexpr uLong kVersionMadeBy = 20;
    zip_fileinfo info;
    std::memset(&info, 0, sizeof info);
    info.dosDate = zipDosDateTime(options.modified.value_or(outputTimestamp()));
    const QByteArray utf8 = name.toUtf8();
    // Bit 11: the name is UTF-8 (plain ASCII names read the same either way).
    const uLong flags = isAscii(utf8) ? 0 : 0x800;
    const bool store = options.method == ZipMethod::Store;
    const int rc = zipOpenNewFileInZip4_64(
        m_zip, utf8.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
        store ? 0 : Z_DEFLATED, store ? 0 : options.level, 0, -MAX_WBITS, DEF_MEM_LEVEL,
        Z_DEFAULT_STRATEGY, nullptr, 0, kVersionMadeBy, flags, 0);
    if (rc != ZIP_OK)
        return zipFailed(QStringLiteral("The zip entry %1 cannot be started").arg(name), rc);
    m_names.append(name);
    m_entryOpen = true;
    return true;
}

bool ZipSink::closeEntry()
{
    if (failed())
        return false;
    if (!m_entryOpen)
        return true;
    m_entryOpen = false;
    const int rc = zipCloseFileInZip(m_zip);
    if (rc != ZIP_OK)
        return zipFailed(QStringLiteral("The zip entry %1 cannot be closed").arg(m_names.last()),
                         rc);
    return handOn();
}

bool ZipSink::addEntry(const QString &name, QByteArrayView bytes, const ZipEntryOptions &options)
{
    return openEntry(name, options) && write(bytes) && closeEntry();
}

bool ZipSink::writeBytes(const char *data, qsizetype size)
{
    if (!m_entryOpen)
        return fail(QStringLiteral("Bytes were written to a zip archive outside an entry"));
    for (qsizetype at = 0; at < size;) {
        const qsizetype n = std::min<qsizetype>(size - at, INT_MAX);
        const int rc = zipWriteInFileInZip(m_zip, data + at, unsigned(n));
        if (rc != ZIP_OK)
            return zipFailed(QStringLiteral("The zip entry %1 cannot be written")
                                 .arg(m_names.last()),
                             rc);
        at += n;
    }
    return true;
}

bool ZipSink::finishBytes()
{
    if (!m_zip || !closeEntry())
        return false;
    const int rc = zipClose(m_zip, nullptr);
    m_zip = nullptr;
    if (rc != ZIP_OK)
        return zipFailed(QStringLiteral("The zip archive cannot be finished"), rc);
    return handOn();
}

} // namespace output
