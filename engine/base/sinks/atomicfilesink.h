#pragma once
// The end of a chain that replaces a file safely: bytes go to a temporary
// file in the target's folder, every write is checked, and finish() flushes
// it to the disk and renames it over the target. On any failure, and when
// the sink is destroyed without finish(), the old file stays as it was and
// the temporary file is removed.

#include "engine/base/sinks/bytesink.h"

namespace output {

class AtomicFileSink : public ByteSink
{
public:
    // Creates the temporary file at once; when that fails the sink starts
    // failed, saying why. A replaced file keeps its permission bits; a
    // symbolic link at the path is replaced by the file itself. A folder,
    // device, pipe or socket at the path is refused and stays as it is.
    explicit AtomicFileSink(const QString &path);
    // A file whose name is given only when it is complete (setTarget): the
    // temporary file is made in `folder` (empty: the system's temporary
    // folder), and finish() renames it to the target, the same checks made
    // then. Where the target lies in another file system the bytes are
    // copied there, through a sink of the target's own.
    struct NamedLater {
        QString folder;
    };
    explicit AtomicFileSink(const NamedLater &where);
    ~AtomicFileSink() override;

    const QString &path() const { return m_path; }
    void setTarget(const QString &path);
    // Hands the bytes gathered so far to the file, so that they can be read
    // back from temporaryPath() (empty once renamed or removed).
    bool flush();
    const QByteArray &temporaryPath() const { return m_temporary; }

protected:
    bool writeBytes(const char *data, qsizetype size) override;
    bool finishBytes() override;

private:
    // Opens the temporary file `prefix` + a random part + ".tmp".
    bool openTemporary(const QByteArray &prefix);
    // The target may be replaced: not a folder, device, pipe or socket.
    bool targetReplaceable();
    // After a rename across file systems failed: the bytes copied to the target.
    bool copyToTarget();
    bool flushBuffer();
    bool writeAll(const char *data, qsizetype size);
    void writeBackAsWritten();
    // Closes and removes the temporary file; then fails with `error` (errno).
    bool failWith(int error);
    void discard();

    QString m_path;
    QByteArray m_target;     // the path in the file system's encoding
    QByteArray m_temporary;  // empty once renamed or removed
    int m_fd = -1;
    QByteArray m_buffer;
    bool m_targetChecked = false;  // the target was checked when the sink was made
    // Bytes written, handed to the disk, and written and dropped from memory.
    qint64 m_written = 0, m_handedOn = 0, m_dropped = 0;
};

// Replaces a file with `bytes` through an AtomicFileSink; false with the
// reason in *error when the old file had to stay.
bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString *error = nullptr);

} // namespace output
