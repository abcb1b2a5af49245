#include "engine/base/sinks/atomicfilesink.h"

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
    // Only a regular file (or a link, which the rename replaces) is replaced:
    // a pipe or a device node at the path would otherwise become a file.
    struct stat existing;
    if (::lstat(m_target.constData(), &existing) == 0 && !S_ISREG(existing.st_mode)
        && !S_ISLNK(existing.st_mode)) {
        fail(S_ISDIR(existing.st_mode)
                 ? QStringLiteral("Cannot write %1: %2").arg(m_path, reasonText(EISDIR))
                 : QStringLiteral("Cannot write %1: it is not a regular file (a device, pipe "
                                  "or socket)")
                       .arg(m_path));
        return;
    }
    // Hidden, beside the target (a rename is atomic only within one file
    // system), and unique: the random part is never part of the output.
    const QByteArray prefix = folder + '.' + name.left(kMaxBaseName) + '.';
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
    if (m_fd < 0) {
        fail(QStringLiteral("Cannot write %1: %2").arg(m_path, reasonText(error)));
        return;
    }
    struct stat old;
    if (::stat(m_target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_fd, old.st_mode & 07777);
    m_buffer.reserve(kBufferSize);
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
    }
    return true;
}

bool AtomicFileSink::flushBuffer()
{
    const bool ok = writeAll(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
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
    // The data must be on the disk before the new name points at it, or a
    // crash could leave an empty file where the old one was.
    if (::fsync(m_fd) != 0)
        return failWith(errno);
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return failWith(errno);
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        return failWith(errno);
    m_temporary.clear();
    // Makes the rename itself durable; the file is complete either way.
    const int folder = ::open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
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
