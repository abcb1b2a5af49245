/*
 * Adds up sizes before forwarding, so bytes that fail downstream still count.
 */
#include "engine/base/sinks/countingsink.h"

namespace output {

bool CountingSink::writeBytes(const char *data, qsizetype size)
{
    m_offset += size;
    return next() ? forward(data, size) : true;
}

} // namespace output
