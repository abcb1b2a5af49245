#include "output/pdf/pdfnumber.h"

#include <charconv>
#include <cmath>

namespace output::pdf {

QByteArray pdfFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 decimals);
    if (r.ec != std::errc())
        return QByteArray("0");
    return QByteArray(buffer, r.ptr - buffer);
}

QByteArray pdfNumber(double value, int decimals)
{
    QByteArray text = pdfFixed(value, decimals);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    if (text == "-0" || text.isEmpty())
        return QByteArray("0");
    return text;
}

} // namespace output::pdf
