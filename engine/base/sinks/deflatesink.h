#pragma once
// Compresses with zlib's deflate and forwards the compressed bytes, and the
// matching inflate for reading such output back.

#include "engine/base/sinks/bytesink.h"

#include <memory>

struct z_stream_s;

namespace output {

enum class DeflateFormat {
    Raw,   // bare deflate blocks (zip entries)
    Zlib,  // two-byte header and Adler-32 trailer (PDF FlateDecode streams, PNG data)
};

// zlib's own default level (6); levels run from 0 (stored) to 9 (smallest).
inline constexpr int kDefaultDeflateLevel = -1;

class DeflateSink : public ByteSink
{
public:
    // A level outside -1..9 makes the sink fail at once.
    DeflateSink(ByteSink *next, DeflateFormat format, int level = kDefaultDeflateLevel);
    ~DeflateSink() override;

protected:
    bool writeBytes(const char *data, qsizetype size) override;
    bool finishBytes() override;

private:
    // Runs deflate over the pending input with `flush`, forwarding every
    // full output chunk; false on a zlib or forwarding failure.
    bool pump(int flush);

    struct StreamDeleter {
        void operator()(z_stream_s *stream) const;
    };
    std::unique_ptr<z_stream_s, StreamDeleter> m_stream;
    QByteArray m_chunk;
};

// Compresses whole buffers, one call each, in the zlib format at the fastest
// level: ISA-L's deflate where it is installed (its vectorised match finder
// takes half the instructions of libdeflate's fastest level and a sixth of
// zlib's, for some 2 % more bytes on a page's content), else zlib. The
// Huffman codes are made from the first buffer and kept for the next ones
// (made again now and then), so one instance serves a writer's many pieces
// of one kind; each buffer is still a whole stream of its own.
class WholeBufferDeflater
{
public:
    WholeBufferDeflater();
    ~WholeBufferDeflater();
    WholeBufferDeflater(const WholeBufferDeflater &) = delete;
    WholeBufferDeflater &operator=(const WholeBufferDeflater &) = delete;
    // `out` becomes the compressed bytes; false, with `error` set, on failure.
    bool compress(QByteArrayView in, QByteArray &out, QString *error);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Inflates a whole stream of the given format into `out`. False, with `error`
// set, when the stream is damaged, cut short, followed by stray bytes, or
// would inflate to more than `maxSize` bytes.
bool inflateBytes(QByteArrayView compressed, DeflateFormat format, QByteArray &out,
                  QString *error = nullptr, qint64 maxSize = qint64(1) << 30);

} // namespace output
