#include "engine/base/sinks/deflatesink.h"

#include <zlib.h>

#ifdef NORVALE_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

namespace output {

namespace {

// Compressed bytes are forwarded in chunks of this size.
constexpr qsizetype kChunkSize = 64 * 1024;
// zlib counts input in uInt; larger writes are fed in slices.
constexpr qsizetype kMaxSlice = qsizetype(1) << 30;

int windowBits(DeflateFormat format)
{
    return format == DeflateFormat::Raw ? -MAX_WBITS : MAX_WBITS;
}

QString zlibText(const z_stream &stream, int code)
{
    if (stream.msg)
        return QString::fromLatin1(stream.msg);
    return QStringLiteral("zlib error %1").arg(code);
}

} // namespace

void DeflateSink::StreamDeleter::operator()(z_stream_s *stream) const
{
    deflateEnd(stream);
    delete stream;
}

DeflateSink::DeflateSink(ByteSink *next, DeflateFormat format, int level)
    : ByteSink(next), m_chunk(kChunkSize, Qt::Uninitialized)
{
    if (level < -1 || level > 9) {
        fail(QStringLiteral("Deflate level %1 is not between -1 and 9").arg(level));
        return;
    }
    auto *stream = new z_stream{};
    const int rc = deflateInit2(stream, level, Z_DEFLATED, windowBits(format), 8,
                                Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) {
        fail(QStringLiteral("Deflate cannot start: %1").arg(zlibText(*stream, rc)));
        delete stream;
        return;
    }
    m_stream.reset(stream);
    m_stream->next_out = reinterpret_cast<Bytef *>(m_chunk.data());
    m_stream->avail_out = uInt(kChunkSize);
}

DeflateSink::~DeflateSink() = default;

bool DeflateSink::pump(int flush)
{
    z_stream &s = *m_stream;
    for (;;) {
        const int rc = deflate(&s, flush);
        if (rc == Z_STREAM_ERROR)
            return fail(QStringLiteral("Deflate failed: %1").arg(zlibText(s, rc)));
        // Z_BUF_ERROR only says that no progress was possible: all input taken.
        if (s.avail_out == 0 || (rc == Z_STREAM_END && s.avail_out < uInt(kChunkSize))) {
            if (!forward(m_chunk.constData(), kChunkSize - qsizetype(s.avail_out)))
                return false;
            s.next_out = reinterpret_cast<Bytef *>(m_chunk.data());
            s.avail_out = uInt(kChunkSize);
            if (rc != Z_STREAM_END)
                continue;
        }
        if (flush == Z_FINISH ? rc == Z_STREAM_END : s.avail_in == 0)
            return true;
    }
}

bool DeflateSink::writeBytes(const char *data, qsizetype size)
{
    if (!m_stream)
        return false;
    for (qsizetype at = 0; at < size;) {
        const qsizetype n = std::min(size - at, kMaxSlice);
        m_stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data + at));
        m_stream->avail_in = uInt(n);
        if (!pump(Z_NO_FLUSH))
            return false;
        at += n;
    }
    return true;
}

bool DeflateSink::finishBytes()
{
    if (!m_stream)
        return false;
    m_stream->next_in = nullptr;
    m_stream->avail_in = 0;
    return pump(Z_FINISH);
}

bool inflateBytes(QByteArrayView compressed, DeflateFormat format, QByteArray &out,
                  QString *error, qint64 maxSize)
{
    out.clear();
    auto setError = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    z_stream s{};
    if (inflateInit2(&s, windowBits(format)) != Z_OK)
        return setError(QStringLiteral("Inflate cannot start"));
    struct Ender {
        z_stream *s;
        ~Ender() { inflateEnd(s); }
    } ender{&s};

    qsizetype taken = 0;
    char chunk[64 * 1024];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (s.avail_in == 0 && taken < compressed.size()) {
            const qsizetype n = std::min(compressed.size() - taken, kMaxSlice);
            s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data() + taken));
            s.avail_in = uInt(n);
            taken += n;
        }
        s.next_out = reinterpret_cast<Bytef *>(chunk);
        s.avail_out = sizeof chunk;
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR)
            return setError(QStringLiteral("The compressed data is damaged: %1")
                                .arg(zlibText(s, rc)));
        const qsizetype produced = qsizetype(sizeof chunk - s.avail_out);
        if (out.size() + produced > maxSize)
            return setError(QStringLiteral("The data inflates to more than %1 bytes")
                                .arg(maxSize));
        out.append(chunk, produced);
        // No progress is possible only when all input is taken: the stream
        // stops before its end.
        if (rc == Z_BUF_ERROR)
            return setError(QStringLiteral("The compressed data is cut short"));
    }
    if (s.avail_in != 0 || taken != compressed.size())
        return setError(QStringLiteral("Stray bytes follow the compressed data"));
    return true;
}

// ---- whole buffers -----------------------------------------------------------------------

struct WholeBufferDeflater::State {
#ifdef NORVALE_HAVE_ISAL
    // The Huffman codes of the buffers, made from the first buffer's bytes
    // and made again every kBuffersPerCodes buffers: a page's content looks
    // like the page before, and making the codes for each buffer took a third
    // of the compression's instructions for 1 % fewer bytes. Every buffer
    // still carries its codes: each is a whole stream of its own.
    static constexpr int kBuffersPerCodes = 64;
    isal_hufftables codes{};
    int buffersLeft = 0;  // 0: make codes from the next buffer
#endif
};

WholeBufferDeflater::WholeBufferDeflater() : m_state(std::make_unique<State>()) {}

WholeBufferDeflater::~WholeBufferDeflater() = default;

bool WholeBufferDeflater::compress(QByteArrayView in, QByteArray &out, QString *error)
{
#ifdef NORVALE_HAVE_ISAL
    // Room for the zlib wrapper and for stored blocks where the data does not
    // shrink; a buffer that still overflows goes through zlib below.
    const qsizetype room = in.size() + in.size() / 16 + 1024;
    if (in.size() <= qsizetype(std::numeric_limits<uint32_t>::max() / 2)) {
        State &state = *m_state;
        if (state.buffersLeft <= 0) {
            isal_huff_histogram histogram{};
            isal_update_histogram(reinterpret_cast<uint8_t *>(const_cast<char *>(in.data())),
                                  int(std::min<qsizetype>(in.size(), 1 << 30)), &histogram);
            // Every symbol gets a code, so that any later buffer can be written.
            state.buffersLeft = isal_create_hufftables(&state.codes, &histogram) == 0
                                    ? State::kBuffersPerCodes
                                    : 0;
        }
        out.resize(room);
        isal_zstream stream;
        isal_deflate_stateless_init(&stream);
        // Level 0 with the codes given: the match finder of the fastest
        // level, no codes made.
        stream.level = 0;
        if (state.buffersLeft > 0) {
            stream.hufftables = &state.codes;
            --state.buffersLeft;
        }
        stream.gzip_flag = IGZIP_ZLIB;
        stream.flush = NO_FLUSH;
        stream.end_of_stream = 1;
        stream.next_in = reinterpret_cast<uint8_t *>(const_cast<char *>(in.data()));
        stream.avail_in = uint32_t(in.size());
        stream.next_out = reinterpret_cast<uint8_t *>(out.data());
        stream.avail_out = uint32_t(room);
        if (isal_deflate_stateless(&stream) == COMP_OK) {
            out.truncate(qsizetype(stream.total_out));
            return true;
        }
    }
#endif
    BufferSink compressed;
    DeflateSink deflate(&compressed, DeflateFormat::Zlib, 1);
    if (!deflate.write(in) || !deflate.finish()) {
        *error = deflate.errorText();
        return false;
    }
    out = compressed.bytes();
    return true;
}

} // namespace output
