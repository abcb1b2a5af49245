/*
 * Keeps the state checks and error handling that the sinks share. write() and finish() test the
 * state, then call the subclass's writeBytes() or finishBytes(), which may pass bytes on through
 * forward(). Failures end in fail(), whose false return climbs back through the callers.
 */
#include "engine/base/sinks/bytesink.h"

namespace output {

bool ByteSink::write(QByteArrayView bytes)
{
    if (m_state == State::Failed)
        return false;
    if (m_state == State::Finished)
        return fail(QStringLiteral("Bytes were written after the output was finished"));
    if (bytes.isEmpty())
        return true;
    // The general text is kept only if writeBytes() returned false without calling fail() itself.
    if (!writeBytes(bytes.data(), bytes.size()))
        return fail(QStringLiteral("The output could not be written"));
    return true;
}

bool ByteSink::finish()
{
    if (m_state != State::Open)
        return m_state == State::Finished;
    // Must run before the next sink finishes: bytes forwarded from here would fail a sink that is
    // already finished.
    if (!finishBytes())
        return fail(QStringLiteral("The output could not be finished"));
    // A failed sink never finishes its next one: an atomic file left
    // unfinished keeps the old file.
    if (m_next && !m_next->finish())
        return fail(m_next->errorText());
    m_state = State::Finished;
    return true;
}

bool ByteSink::forward(const char *data, qsizetype size)
{
    if (m_state == State::Failed)
        return false;
    if (!m_next)
        return fail(QStringLiteral("The output has no next sink to go to"));
    if (!m_next->write(data, size))
        return fail(m_next->errorText());
    return true;
}

bool ByteSink::fail(const QString &why)
{
    if (m_state != State::Failed) {
        m_state = State::Failed;
        m_error = why;
        m_error.replace(QLatin1Char('\r'), QLatin1Char(' '));
        m_error.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return false;
}

bool BufferSink::writeBytes(const char *data, qsizetype size)
{
    m_bytes.append(data, size);
    return true;
}

} // namespace output
