/*
 * Converts between text and double with std::from_chars and std::to_chars, which ignore the
 * locale. Parsing gathers the number-shaped prefix into an ASCII buffer, then converts that buffer
 * in one call. The two functions share no state.
 */
#include "platform/cnumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace platform {

double parseLeadingDouble(QStringView text, qsizetype *used)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    // Collect the longest prefix that has the shape of a decimal number.
    std::string buf;
    // j moves past a part only once it is accepted, so it ends as the units read, leading white
    // space included: " 12x" gives 3.
    qsizetype j = i;
    bool negative = false;
    if (j < n && (text[j] == u'+' || text[j] == u'-')) {
        // The sign stays out of buf because from_chars rejects a leading "+"; it is applied on
        // return, so "-0" gives -0.0.
        negative = text[j] == u'-';
        ++j;
    }
    qsizetype digits = 0;
    while (j < n && text[j] >= u'0' && text[j] <= u'9') {
        buf.push_back(char(text[j].unicode()));
        ++j;
        ++digits;
    }
    if (j < n && text[j] == u'.') {
        qsizetype k = j + 1;
        std::string frac;
        while (k < n && text[k] >= u'0' && text[k] <= u'9') {
            frac.push_back(char(text[k].unicode()));
            ++k;
        }
        // "5." and ".5" both pass, but a point with no digit on either side is left unread.
        if (digits > 0 || !frac.empty()) {
            buf += '.';
            buf += frac;
            digits += qsizetype(frac.size());
            j = k;
        }
    }
    if (digits == 0) {
        if (used)
            *used = 0;
        return 0.0;
    }
    if (j < n && (text[j] == u'e' || text[j] == u'E')) {
        qsizetype k = j + 1;
        std::string exp = "e";
        if (k < n && (text[k] == u'+' || text[k] == u'-'))
            exp.push_back(char(text[k++].unicode()));
        qsizetype expDigits = 0;
        while (k < n && text[k] >= u'0' && text[k] <= u'9') {
            exp.push_back(char(text[k++].unicode()));
            ++expDigits;
        }
        // An exponent without digits is dropped whole: "2e+" reads as 2 with one unit used.
        if (expDigits > 0) {
            buf += exp;
            j = k;
        }
    }
    double value = 0.0;
    const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    if (res.ec == std::errc::result_out_of_range)
        value = (buf.find('e') != std::string::npos && buf.find("e-") != std::string::npos)
            ? 0.0 : HUGE_VAL;
    if (used)
        *used = j;
    return negative ? -value : value;
}

QByteArray formatFixed(double x, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    // 309 integer digits at most, the sign, the point and the decimals.
    std::string buf(size_t(decimals) + 330, '\0');
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x,
                                   std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return QByteArray();
    // to_chars writes no terminating zero, so the length comes from res.ptr.
    return QByteArray(buf.data(), qsizetype(res.ptr - buf.data()));
}

} // namespace platform
