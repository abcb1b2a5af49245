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
    ~AtomicFileSink() override;

    const QString &path() const { return m_path; }

protected:
    bool writeBytes(const char *data, qsizetype size) override;
    bool finishBytes() override;

private:
    bool flushBuffer();
    bool writeAll(const char *data, qsizetype size);
    // Closes and removes the temporary file; then fails with `error` (errno).
    bool failWith(int error);
    void discard();

    QString m_path;
    QByteArray m_target;     // the path in the file system's encoding
    QByteArray m_temporary;  // empty once renamed or removed
    int m_fd = -1;
    QByteArray m_buffer;
};

// Replaces a file with `bytes` through an AtomicFileSink; false with the
// reason in *error when the old file had to stay.
bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString *error = nullptr);

} // namespace output
