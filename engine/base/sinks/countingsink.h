#pragma once
// Counts the bytes that pass through, so that a writer knows the offset of
// what it writes next (a PDF cross-reference table lists every object's
// offset from the first byte of the file).

#include "engine/base/sinks/bytesink.h"

namespace output {

class CountingSink : public ByteSink
{
public:
    // Without a next sink the bytes are only counted.
    explicit CountingSink(ByteSink *next = nullptr) : ByteSink(next) {}

    // Bytes written to this sink so far: the offset of the next byte.
    qint64 offset() const { return m_offset; }

protected:
    bool writeBytes(const char *data, qsizetype size) override;

private:
    qint64 m_offset = 0;
};

} // namespace output
