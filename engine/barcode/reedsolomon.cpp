/*
 * Precomputes powers and logarithms of alpha for one primitive polynomial, so that a product
 * becomes a sum of two table indexes. Generator building, polynomial division and syndrome
 * evaluation all go through that multiply, with addition as exclusive-or. A caller builds a
 * generator once and passes it to the division, using the same field object for both.
 */
#include "engine/barcode/reedsolomon.h"

GaloisField256::GaloisField256(unsigned primitive)
{
    unsigned x = 1;
    for (int i = 0; i < 255; ++i) {
        m_exp[i] = std::uint8_t(x);
        m_log[x] = std::uint8_t(i);
        x <<= 1;
        if (x & 0x100)
            x ^= primitive;
    }
    // Two logarithms add up to 508 at most, so repeating the 255-step cycle spares multiply a
    // modulo.
    for (int i = 255; i < 512; ++i)
        m_exp[i] = m_exp[i - 255];
}

std::uint8_t GaloisField256::multiply(std::uint8_t a, std::uint8_t b) const
{
    // Zero has no logarithm: its m_log entry stays 0, the same as for 1, so without this test 0
    // times b would give b.
    if (a == 0 || b == 0)
        return 0;
    return m_exp[m_log[a] + m_log[b]];
}

std::vector<std::uint8_t> GaloisField256::generator(int n, int first) const
{
    std::vector<std::uint8_t> g{1};
    for (int i = 0; i < n; ++i) {
        const std::uint8_t root = exp(first + i);
        std::vector<std::uint8_t> next(g.size() + 1, 0);
        for (std::size_t k = 0; k < g.size(); ++k) {
            next[k] ^= g[k];
            next[k + 1] ^= multiply(g[k], root);
        }
        g = std::move(next);
    }
    return g;
}

std::vector<std::uint8_t> GaloisField256::remainder(const std::uint8_t *data, int size,
                                                    const std::vector<std::uint8_t> &g) const
{
    const int n = int(g.size()) - 1;
    std::vector<std::uint8_t> r(n, 0);
    for (int i = 0; i < size; ++i) {
        // Long division as a shift register: g[0] is 1, so this sum is the quotient term itself.
        const std::uint8_t factor = data[i] ^ (n > 0 ? r[0] : 0);
        for (int k = 0; k + 1 < n; ++k)
            r[k] = r[k + 1] ^ multiply(g[k + 1], factor);
        if (n > 0)
            r[n - 1] = multiply(g[n], factor);
    }
    return r;
}

std::vector<std::uint8_t> GaloisField256::syndromes(const std::uint8_t *block, int size, int n,
                                                    int first) const
{
    std::vector<std::uint8_t> s(n, 0);
    for (int j = 0; j < n; ++j) {
        const std::uint8_t x = exp(first + j);
        std::uint8_t acc = 0;
        for (int i = 0; i < size; ++i)
            acc = multiply(acc, x) ^ block[i];
        s[j] = acc;
    }
    return s;
}

const GaloisField256 &QrGaloisField()
{
    static const GaloisField256 field(0x11D);
    return field;
}

const GaloisField256 &DataMatrixGaloisField()
{
    static const GaloisField256 field(0x12D);
    return field;
}
