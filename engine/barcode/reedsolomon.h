#pragma once
// Reed-Solomon error correction over GF(256), as QR Code (primitive
// polynomial 0x11D) and DataMatrix (0x12D) use it, both with alpha = 2.

#include <cstdint>
#include <vector>

class GaloisField256 {
public:
    explicit GaloisField256(unsigned primitive);

    std::uint8_t multiply(std::uint8_t a, std::uint8_t b) const;
    std::uint8_t exp(int power) const { return m_exp[power % 255]; }

    // The generator polynomial of n check codewords with the roots alpha^first
    // .. alpha^(first + n - 1), highest coefficient (1) first.
    std::vector<std::uint8_t> generator(int n, int first) const;

    // The n check codewords of data: the remainder of data * x^n divided by
    // the generator, highest power first.
    std::vector<std::uint8_t> remainder(const std::uint8_t *data, int size,
                                        const std::vector<std::uint8_t> &generator) const;

    // The syndromes of a whole codeword block at alpha^first ..; all zero
    // when the block is a codeword.
    std::vector<std::uint8_t> syndromes(const std::uint8_t *block, int size, int n,
                                        int first) const;

private:
    std::uint8_t m_exp[512] = {};
    std::uint8_t m_log[256] = {};
};

const GaloisField256 &QrGaloisField();
const GaloisField256 &DataMatrixGaloisField();
