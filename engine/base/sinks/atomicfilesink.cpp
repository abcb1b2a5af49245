#include "engine/base/sinks/atomicfilesink.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace output {

namespace {

// Small writes are gathered up to this size before they reach the kernel.
constexpr qsizetype kBufferSize = 64 * 1024;
// A long file is handed to the disk and dropped from memory in pieces of this size.
constexpr qint64 kWriteBackPiece = 8 * 1024 * 1024;
// Room left in a file name for the temporary file's prefix and suffix.
constexpr qsizetype kMaxBaseName = 200;

QString reasonText(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return QStringLiteral("the folder does not exist");
    case EACCES:
    case EPERM: return QStringLiteral("the folder is not writable");
    case EROFS: return QStringLiteral("the file system is read-only");
    case ENOSPC: return QStringLiteral("the disk is full");
    case EDQUOT: return QStringLiteral("the disk quota is used up");
    case EFBIG: return QStringLiteral("the file is larger than this system allows");
    case EISDIR: return QStringLiteral("a folder has that name");
    case EIO: return QStringLiteral("the disk reported an input/output error");
    default: return QString::fromStdString(std::generic_category().message(error));
    }
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

} // namespace

AtomicFileSink::AtomicFileSink(const QString &path)
    : m_path(path), m_target(QFile::encodeName(path))
{
    const qsizetype slash = m_target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : m_target.left(slash + 1);
    const QByteArray name = m_target.mid(slash + 1);
    if (name.isEmpty()) {
        fail(QStringLiteral("Cannot write %1: the path names no file").arg(m_path));
        return;
    }
    if (!targetReplaceable())
        return;
    // Hidden, beside the target (a rename is atomic only within one file
    // system), and unique: the random part is never part of the output.
    if (!openTemporary(folder + '.' + name.left(kMaxBaseName) + '.'))
        return;
    m_targetChecked = true;
    struct stat old;
    if (::stat(m_target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_fd, old.st_mode & 07777);
}

AtomicFileSink::AtomicFileSink(const NamedLater &where)
{
    QByteArray folder = QFile::encodeName(where.folder.isEmpty() ? QDir::tempPath()
                                                                 : where.folder);
    if (!folder.endsWith('/'))
        folder += '/';
    openTemporary(folder + ".page.");
}

bool AtomicFileSink::openTemporary(const QByteArray &prefix)
{
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const QByteArray candidate =
            prefix + QByteArray::number(QRandomGenerator::system()->generate(), 36) + ".tmp";
        // 0666 less the umask, as for any new file.
        m_fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = candidate;
            break;
        }
        error = errno;
    }
    if (m_fd < 0)
        return fail(QStringLiteral("Cannot write %1: %2")
                        .arg(m_path.isEmpty() ? QFile::decodeName(prefix) : m_path,
                             reasonText(error)));
    m_buffer.reserve(kBufferSize);
    return true;
}

bool AtomicFileSink::targetReplaceable()
{
    // Only a regular file (or a link, which the rename replaces) is replaced:
    // a pipe or a device node at the path would otherwise become a file.
    struct stat existing;
    if (::lstat(m_target.constData(), &existing) == 0 && !S_ISREG(existing.st_mode)
        && !S_ISLNK(existing.st_mode)) {
        return fail(S_ISDIR(existing.st_mode)
                        ? QStringLiteral("Cannot write %1: %2").arg(m_path, reasonText(EISDIR))
                        : QStringLiteral("Cannot write %1: it is not a regular file (a device, "
                                         "pipe or socket)")
                              .arg(m_path));
    }
    return true;
}

void AtomicFileSink::setTarget(const QString &path)
{
    if (m_targetChecked)
        return;  // named when made
    m_path = path;
    m_target = QFile::encodeName(path);
}

bool AtomicFileSink::flush()
{
    return m_fd >= 0 && flushBuffer();
}

AtomicFileSink::~AtomicFileSink()
{
    discard();
}

void AtomicFileSink::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

bool AtomicFileSink::failWith(int error)
{
    discard();
    return fail(QStringLiteral("Cannot write %1: %2").arg(m_path, reasonText(error)));
}

void AtomicFileSink::writeBackAsWritten()
{
    // A long file leaves the page cache as it is written: each piece is
    // handed to the disk once the next one is full, and dropped from memory
    // once written. The kernel otherwise keeps gigabytes of it dirty and
    // spends ever more time finding room for the next pages.
    if (m_written - m_handedOn < kWriteBackPiece)
        return;
    const off_t piece = off_t(m_written - m_handedOn);
    if (m_handedOn > m_dropped) {
        const off_t previous = off_t(m_handedOn - m_dropped);
        ::sync_file_range(m_fd, off_t(m_dropped), previous,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE
                              | SYNC_FILE_RANGE_WAIT_AFTER);
        ::posix_fadvise(m_fd, off_t(m_dropped), previous, POSIX_FADV_DONTNEED);
        m_dropped = m_handedOn;
    }
    ::sync_file_range(m_fd, off_t(m_handedOn), piece, SYNC_FILE_RANGE_WRITE);
    m_handedOn = m_written;
}

bool AtomicFileSink::writeAll(const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failWith(errno);
        }
        // write() returns 0 only when nothing can be written: count it as full.
        if (n == 0)
            return failWith(ENOSPC);
        data += n;
        size -= n;
        m_written += n;
    }
    writeBackAsWritten();
    return true;
}

bool AtomicFileSink::flushBuffer()
{
    const bool ok = writeAll(m_buffer.constData(), m_buffer.size());
    // Emptied, its room kept: clear() would give it back, and the next
    // appends would grow it again step by step, copying as they go.
    m_buffer.resize(0);
    return ok;
}

bool AtomicFileSink::writeBytes(const char *data, qsizetype size)
{
    if (m_fd < 0)
        return false;
    if (m_buffer.size() + size <= kBufferSize) {
        m_buffer.append(data, size);
        return true;
    }
    return flushBuffer() && writeAll(data, size);
}

bool AtomicFileSink::finishBytes()
{
    if (m_fd < 0 || !flushBuffer())
        return false;
    if (!m_targetChecked) {
        // Named only now: the checks the constructor makes for a named file.
        const qsizetype slash = m_target.lastIndexOf('/');
        if (m_target.isEmpty() || slash == m_target.size() - 1) {
            discard();
            return fail(QStringLiteral("Cannot write %1: the path names no file").arg(m_path));
        }
        if (!targetReplaceable()) {
            discard();
            return false;
        }
        struct stat old;
        if (::stat(m_target.constData(), &old) == 0 && S_ISREG(old.st_mode))
            ::fchmod(m_fd, old.st_mode & 07777);
    }
    // The data must be on the disk before the new name points at it, or a
    // crash could leave an empty file where the old one was.
    if (::fsync(m_fd) != 0)
        return failWith(errno);
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return failWith(errno);
    if (::rename(m_temporary.constData(), m_target.constData()) != 0) {
        if (errno == EXDEV && !m_targetChecked)
            return copyToTarget();
        return failWith(errno);
    }
    m_temporary.clear();
    // Makes the rename itself durable; the file is complete either way.
    const int folder = ::open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool AtomicFileSink::copyToTarget()
{
    QFile written(QFile::decodeName(m_temporary));
    AtomicFileSink copy(m_path);
    bool ok = written.open(QIODevice::ReadOnly);
    QByteArray piece(qsizetype(kBufferSize), Qt::Uninitialized);
    while (ok) {
        const qint64 n = written.read(piece.data(), piece.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = copy.write(piece.constData(), qsizetype(n));
    }
    ok = ok && copy.finish();
    discard();
    if (!ok)
        return fail(copy.failed() ? copy.errorText()
                                  : QStringLiteral("Cannot write %1: the written page could not be "
                                                   "read back")
                                        .arg(m_path));
    return true;
}

bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString *error)
{
    AtomicFileSink sink(path);
    if (sink.write(bytes) && sink.finish())
        return true;
    if (error)
        *error = sink.errorText();
    return false;
}

} // namespace output
