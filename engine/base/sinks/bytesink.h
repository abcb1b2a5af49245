#pragma once
// Chainable byte sinks: every writer sends its output through a short chain
// (for example counting -> deflate -> atomic file) instead of writing files
// itself. Each sink does one thing and forwards to the next one it was given.
//
// Errors travel up the chain: when a sink fails, the sink that wrote to it
// fails with the same one-line text, and nothing further down is finished,
// so an unfinished atomic file never replaces the old file.
//
// Sinks do not own their next sink; build the chain from its end, so that
// every sink outlives the sinks that write to it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <utility>

namespace output {

class ByteSink
{
public:
    enum class State {
        Open,
        Finished,  // finish() succeeded down the whole chain
        Failed,    // errorText() says why; later writes and finish() return false
    };

    virtual ~ByteSink() = default;
    ByteSink(const ByteSink &) = delete;
    ByteSink &operator=(const ByteSink &) = delete;

    // Appends bytes; false once the sink (or one after it) has failed.
    bool write(QByteArrayView bytes);
    bool write(const char *data, qsizetype size) { return write(QByteArrayView(data, size)); }

    // Hands on whatever this sink still holds, then finishes the next sink.
    // True when the whole chain finished. A second call returns the first result.
    bool finish();

    State state() const { return m_state; }
    bool failed() const { return m_state == State::Failed; }
    // Why the sink failed, as one line; empty while it has not.
    const QString &errorText() const { return m_error; }
    ByteSink *next() const { return m_next; }

protected:
    explicit ByteSink(ByteSink *next = nullptr) : m_next(next) {}

    // Handles bytes handed to write(); false after calling fail() or when
    // forward() failed. Never called with zero bytes.
    virtual bool writeBytes(const char *data, qsizetype size) = 0;
    // Hands on what this sink still buffers; the next sink is finished after.
    virtual bool finishBytes() { return true; }

    // Passes bytes to the next sink, taking over its error when it fails.
    bool forward(const char *data, qsizetype size);
    bool forward(QByteArrayView bytes) { return forward(bytes.data(), bytes.size()); }
    // Marks the sink failed with a one-line reason (line breaks become
    // spaces); the first reason stays. Always returns false.
    bool fail(const QString &why);

private:
    ByteSink *m_next = nullptr;
    State m_state = State::Open;
    QString m_error;
};

// The end of a chain that keeps everything in memory.
class BufferSink : public ByteSink
{
public:
    BufferSink() = default;

    const QByteArray &bytes() const { return m_bytes; }
    // Moves the bytes out, leaving the buffer empty.
    QByteArray takeBytes() { return std::exchange(m_bytes, QByteArray()); }

protected:
    bool writeBytes(const char *data, qsizetype size) override;

private:
    QByteArray m_bytes;
};

} // namespace output
