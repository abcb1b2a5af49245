#pragma once
// Writes a zip archive (xlsx packages, bundles of output files) to the next
// sink: an atomic file sink for a file, a buffer sink for memory. Entries
// appear in the archive in the order they are added.
//
// minizip patches each entry's local header when the entry closes, so the
// bytes of the open entry are held back and handed on when it closes; the
// next sink never has to seek. Past a megabyte, all of an open entry but its
// first 64 kB waits in a temporary file, so memory use stays small however
// large the entry.

#include "engine/base/sinks/bytesink.h"
#include "engine/base/sinks/deflatesink.h"

#include <QDateTime>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace output {

namespace detail {
struct ZipWindow;
}

enum class ZipMethod {
    Deflate,
    Store,
};

struct ZipEntryOptions {
    ZipMethod method = ZipMethod::Deflate;
    int level = kDefaultDeflateLevel;  // -1..9; ignored when stored
    // The entry's time, written as its own date and time fields (a UTC time
    // stays UTC). Unset: outputTimestamp(), fixed in deterministic mode.
    std::optional<QDateTime> modified;
};

// MS-DOS date (high word) and time (low word) of a zip entry. Times before
// 1980 become 1980-01-01 00:00:00, after 2107 the last time of 2107; seconds
// are kept to two.
std::uint32_t zipDosDateTime(const QDateTime &time);

class ZipSink : public ByteSink
{
public:
    explicit ZipSink(ByteSink *next);
    ~ZipSink() override;

    // Starts an entry; bytes written to the sink go into it. An open entry is
    // closed first. A name that is empty or already used fails the sink.
    // Names are stored as UTF-8 (flagged as such when not plain ASCII).
    // Entries must stay below 4 GiB.
    bool openEntry(const QString &name, const ZipEntryOptions &options = {});
    // Ends the open entry and hands its bytes on.
    bool closeEntry();
    // One whole entry: open, write, close.
    bool addEntry(const QString &name, QByteArrayView bytes, const ZipEntryOptions &options = {});

    // Names of the entries added so far, in archive order.
    const QStringList &entryNames() const { return m_names; }

protected:
    bool writeBytes(const char *data, qsizetype size) override;
    // Closes the open entry and writes the central directory.
    bool finishBytes() override;

private:
    bool zipFailed(const QString &what, int code);
    bool handOn();

    std::unique_ptr<detail::ZipWindow> m_window;
    void *m_zip = nullptr;
    bool m_entryOpen = false;
    QStringList m_names;
};

} // namespace output
