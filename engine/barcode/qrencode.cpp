#include "engine/barcode/qrencode.h"

#include "engine/barcode/reedsolomon.h"
#include "engine/barcode/textbytes.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <memory>

namespace {

// Model 2 error correction (ISO/IEC 18004): codewords per block and number
// of blocks, per level (L, M, Q, H) and version.
const int kEcPerBlock[4][41] = {
    {0, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
const int kBlockCount[4][41] = {
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Model 1: total codewords per version, and per level the error-correction
// codewords in all, blocks, data codewords per block and remainder codewords.
struct Model1Level {
    int ec, blocks, dataPerBlock, remainder;
};
struct Model1Version {
    int total;
    Model1Level level[4];
};
const Model1Version kModel1[15] = {
    {0, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {26, {{7, 1, 19, 0}, {10, 1, 16, 0}, {13, 1, 13, 0}, {17, 1, 9, 0}}},
    {46, {{10, 1, 36, 0}, {16, 1, 30, 0}, {22, 1, 24, 0}, {30, 1, 16, 0}}},
    {72, {{15, 1, 57, 0}, {28, 1, 44, 0}, {36, 1, 36, 0}, {48, 1, 24, 0}}},
    {100, {{20, 1, 80, 0}, {40, 1, 60, 0}, {50, 1, 50, 0}, {66, 1, 34, 0}}},
    {134, {{26, 1, 108, 0}, {52, 1, 82, 0}, {66, 1, 68, 0}, {88, 2, 23, 0}}},
    {170, {{34, 1, 136, 0}, {64, 2, 53, 0}, {84, 2, 43, 0}, {112, 2, 29, 0}}},
    {212, {{42, 1, 170, 0}, {80, 2, 66, 0}, {104, 2, 54, 0}, {138, 3, 24, 2}}},
    {256, {{48, 2, 104, 0}, {96, 2, 80, 0}, {128, 2, 64, 0}, {168, 3, 29, 1}}},
    {306, {{60, 2, 123, 0}, {120, 2, 93, 0}, {150, 3, 52, 0}, {204, 3, 34, 0}}},
    {358, {{68, 2, 145, 0}, {136, 2, 111, 0}, {174, 3, 61, 1}, {232, 4, 31, 2}}},
    {416, {{80, 2, 168, 0}, {160, 4, 64, 0}, {208, 4, 52, 0}, {270, 5, 29, 1}}},
    {476, {{92, 2, 192, 0}, {184, 4, 73, 0}, {232, 4, 61, 0}, {310, 5, 33, 1}}},
    {542, {{108, 3, 144, 2}, {208, 4, 83, 2}, {264, 4, 69, 2}, {348, 6, 32, 2}}},
    {610, {{120, 3, 163, 1}, {240, 4, 92, 2}, {300, 5, 62, 0}, {396, 6, 35, 4}}},
};

// Model 1 codewords placed in the first, two-column region per version.
const int kModel1FirstRegion[15] = {0, 6, 7, 9, 10, 12, 13, 15, 16, 18, 19, 21, 22, 24, 25};

enum Mode { Numeric, Alphanumeric, Byte, Kanji };
const int kModeIndicator[4] = {0x1, 0x2, 0x4, 0x8};
// Character-count bits per version group (1-9, 10-26, 27-40).
const int kCountBits[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
const int kDigitsBeforeByte[3] = {4, 4, 5};
const int kLettersBeforeByte[3] = {6, 7, 8};

struct Segment {
    Mode mode;
    int start;  // byte offset
    int length; // bytes (kanji: two per character)
};

int VersionGroup(int version)
{
    return version <= 9 ? 0 : (version <= 26 ? 1 : 2);
}

int FirstVersionOfGroup(int group)
{
    return group == 0 ? 1 : (group == 1 ? 10 : 27);
}

int MaxVersion(int model)
{
    return model == 1 ? 14 : 40;
}

bool IsDigitByte(unsigned char b)
{
    return b >= '0' && b <= '9';
}

bool IsLetterByte(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || b == ' ' || b == '$' || b == '%' || b == '*' || b == '+'
           || b == '-' || b == '.' || b == '/' || b == ':';
}

bool IsAlnumByte(unsigned char b)
{
    return IsDigitByte(b) || IsLetterByte(b);
}

int AlnumValue(unsigned char b)
{
    if (IsDigitByte(b))
        return b - '0';
    if (b >= 'A' && b <= 'Z')
        return b - 'A' + 10;
    static const char kRest[] = " $%*+-./:";
    for (int i = 0; kRest[i]; ++i) {
        if (kRest[i] == char(b))
            return 36 + i;
    }
    return 0;
}

bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

class Text {
public:
    explicit Text(const QByteArray &bytes) : m_bytes(bytes) {}
    int size() const { return int(m_bytes.size()); }
    unsigned char at(int i) const { return static_cast<unsigned char>(m_bytes[i]); }

    // A kanji character of QR's kanji mode starts at i.
    bool kanjiAt(int i) const
    {
        if (i + 1 >= size() || !IsLeadByte(at(i)))
            return false;
        const int code = (at(i) << 8) | at(i + 1);
        const unsigned char trail = at(i + 1);
        if (trail < 0x40 || trail > 0xFC || trail == 0x7F)
            return false;
        return (code >= 0x8140 && code <= 0x9FFC) || (code >= 0xE040 && code <= 0xEBBF);
    }

    // Length of the character at i in bytes.
    int charLength(int i) const { return (IsLeadByte(at(i)) && i + 1 < size()) ? 2 : 1; }

private:
    QByteArray m_bytes;
};

int SegmentLength(const Text &t, int pos, Mode mode)
{
    int p = pos;
    switch (mode) {
    case Numeric:
        while (p < t.size() && IsDigitByte(t.at(p)))
            ++p;
        break;
    case Alphanumeric:
        while (p < t.size() && !t.kanjiAt(p) && IsAlnumByte(t.at(p)))
            ++p;
        break;
    case Byte:
        while (p < t.size() && !t.kanjiAt(p))
            p += t.charLength(p);
        break;
    case Kanji:
        while (p < t.size() && t.kanjiAt(p))
            p += 2;
        break;
    }
    return std::min(p, t.size()) - pos;
}

// True when the first segment of an alphanumeric or numeric start should be
// byte mode because a byte-only byte follows a short mixed run.
bool ByteAhead(const Text &t, int threshold, bool (*inClass)(unsigned char))
{
    if (t.size() <= threshold)
        return false;
    bool mixed = false;
    for (int i = 0; i < threshold; ++i)
        mixed = mixed || !inClass(t.at(i));
    return mixed && !IsAlnumByte(t.at(threshold)) && !t.kanjiAt(threshold);
}

std::vector<Segment> Segmentation(const Text &t, int group)
{
    std::vector<Segment> segments;
    int pos = 0;
    while (pos < t.size()) {
        Mode mode;
        const unsigned char b = t.at(pos);
        if (t.kanjiAt(pos)) {
            mode = Kanji;
        } else if (!IsAlnumByte(b)) {
            mode = Byte;
        } else if (IsLetterByte(b)) {
            mode = Alphanumeric;
            if (pos == 0 && ByteAhead(t, kLettersBeforeByte[group], IsAlnumByte))
                mode = Byte;
        } else {
            mode = Numeric;
            if (pos == 0 && ByteAhead(t, kDigitsBeforeByte[group], IsDigitByte))
                mode = Byte;
        }
        const int length = std::max(1, SegmentLength(t, pos, mode));
        segments.push_back({mode, pos, length});
        pos += length;
    }
    return segments;
}

int DataBits(const Segment &s)
{
    switch (s.mode) {
    case Numeric:
        return 10 * (s.length / 3) + (s.length % 3 == 1 ? 4 : (s.length % 3 == 2 ? 7 : 0));
    case Alphanumeric:
        return 11 * (s.length / 2) + 6 * (s.length % 2);
    case Byte:
        return 8 * s.length;
    case Kanji:
        return 13 * (s.length / 2);
    }
    return 0;
}

int CharacterCount(const Segment &s)
{
    return s.mode == Kanji ? s.length / 2 : s.length;
}

// Bits of the stream per version group; a count too large for its field makes
// the group unusable.
std::array<long, 3> Estimate(const std::vector<Segment> &segments)
{
    std::array<long, 3> bits{0, 0, 0};
    for (int g = 0; g < 3; ++g) {
        for (const Segment &s : segments) {
            const int countBits = kCountBits[g][s.mode];
            if (CharacterCount(s) >= (1 << countBits)) {
                bits[g] = 1L << 30;
                break;
            }
            bits[g] += 4 + countBits + DataBits(s);
        }
    }
    return bits;
}

bool Fits(int model, int version, int level, long bits)
{
    const long capacity = 8L * QrDataCodewords(model, version, level);
    return model == 1 ? capacity - 4 >= bits + 16 : capacity >= bits;
}

int SearchVersion(int model, int level, const std::array<long, 3> &estimate)
{
    for (int v = 1; v <= MaxVersion(model); ++v) {
        if (Fits(model, v, level, estimate[VersionGroup(v)]))
            return v;
    }
    return 0;
}

class BitBuffer {
public:
    void append(unsigned value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            m_bits.push_back((value >> i) & 1);
    }
    int size() const { return int(m_bits.size()); }
    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> out((m_bits.size() + 7) / 8, 0);
        for (std::size_t i = 0; i < m_bits.size(); ++i)
            out[i / 8] |= std::uint8_t(m_bits[i] << (7 - i % 8));
        return out;
    }

private:
    std::vector<std::uint8_t> m_bits;
};

void EncodeSegment(BitBuffer &bits, const Text &t, const Segment &s, int group)
{
    bits.append(kModeIndicator[s.mode], 4);
    bits.append(CharacterCount(s), kCountBits[group][s.mode]);
    const int end = s.start + s.length;
    switch (s.mode) {
    case Numeric:
        for (int i = s.start; i < end; i += 3) {
            const int n = std::min(3, end - i);
            int value = 0;
            for (int k = 0; k < n; ++k)
                value = value * 10 + (t.at(i + k) - '0');
            bits.append(value, n == 3 ? 10 : (n == 2 ? 7 : 4));
        }
        break;
    case Alphanumeric:
        for (int i = s.start; i < end; i += 2) {
            if (i + 1 < end)
                bits.append(45 * AlnumValue(t.at(i)) + AlnumValue(t.at(i + 1)), 11);
            else
                bits.append(AlnumValue(t.at(i)), 6);
        }
        break;
    case Byte:
        for (int i = s.start; i < end; ++i)
            bits.append(t.at(i), 8);
        break;
    case Kanji:
        for (int i = s.start; i < end; i += 2) {
            const int code = (t.at(i) << 8) | t.at(i + 1);
            int v = code - 0x8140;
            if (v > 0x1EBC)
                v = code - 0xC140;
            bits.append((v >> 8) * 0xC0 + (v & 0xFF), 13);
        }
        break;
    }
}

// Working state of one symbol: modules, the occupied map (first writer wins)
// and the function-pattern map.
class Grid {
public:
    explicit Grid(int size)
        : m_size(size), m_dark(size * size, 0), m_used(size * size, 0)
    {
    }
    int size() const { return m_size; }
    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < m_size && c < m_size; }
    bool used(int r, int c) const { return m_used[r * m_size + c] != 0; }
    bool dark(int r, int c) const { return m_dark[r * m_size + c] != 0; }
    bool function(int r, int c) const { return m_function[r * m_size + c] != 0; }
    // Sets a module unless it is taken already; false when refused.
    bool set(int r, int c, bool dark)
    {
        if (!inside(r, c) || used(r, c))
            return false;
        m_dark[r * m_size + c] = dark ? 1 : 0;
        m_used[r * m_size + c] = 1;
        return true;
    }
    void force(int r, int c, bool dark) { m_dark[r * m_size + c] = dark ? 1 : 0; }
    void freezeFunctions() { m_function = m_used; }
    std::vector<std::uint8_t> &modules() { return m_dark; }

private:
    int m_size;
    std::vector<std::uint8_t> m_dark;
    std::vector<std::uint8_t> m_used;
    std::vector<std::uint8_t> m_function;
};

void PlaceFinder(Grid &g, int r0, int c0)
{
    for (int dr = -1; dr <= 7; ++dr) {
        for (int dc = -1; dc <= 7; ++dc) {
            const bool core = dr >= 0 && dr <= 6 && dc >= 0 && dc <= 6;
            const bool ring = dr == 0 || dr == 6 || dc == 0 || dc == 6;
            const bool centre = dr >= 2 && dr <= 4 && dc >= 2 && dc <= 4;
            g.set(r0 + dr, c0 + dc, core && (ring || centre));
        }
    }
}

void PlaceFunctionPatterns(Grid &g, int model, int version)
{
    const int size = g.size();
    PlaceFinder(g, 0, 0);
    PlaceFinder(g, 0, size - 7);
    PlaceFinder(g, size - 7, 0);
    for (int i = 8; i <= size - 9; ++i) {
        g.set(6, i, i % 2 == 0);
        g.set(i, 6, i % 2 == 0);
    }
    if (model == 1) {
        for (int centre : QrExtensionCentres(version)) {
            for (int i = centre - 2; i <= centre + 1; ++i) {
                g.set(i, size - 1, true);
                g.set(i, size - 2, false);
                g.set(size - 1, i, true);
                g.set(size - 2, i, false);
            }
        }
        g.set(size - 1, size - 1, true);
        g.set(size - 1, size - 2, false);
        g.set(size - 2, size - 2, false);
        g.set(size - 2, size - 1, false);
    } else {
        const std::vector<int> centres = QrAlignmentCentres(version);
        const int last = int(centres.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            for (int j = 0; j <= last; ++j) {
                if ((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0))
                    continue;
                for (int dr = -2; dr <= 2; ++dr) {
                    for (int dc = -2; dc <= 2; ++dc) {
                        const int ring = std::max(std::abs(dr), std::abs(dc));
                        g.set(centres[i] + dr, centres[j] + dc, ring != 1);
                    }
                }
            }
        }
        if (version >= 7) {
            const int bits = QrVersionBits(version);
            for (int i = 0; i < 18; ++i) {
                const bool bit = (bits >> i) & 1;
                g.set(i / 3, size - 11 + i % 3, bit);
                g.set(size - 11 + i % 3, i / 3, bit);
            }
        }
    }
    // The format area, reserved light, and the dark module beside it.
    for (int i = 0; i <= 8; ++i) {
        if (i == 6)
            continue;
        g.set(i, 8, false);
        g.set(8, i, false);
    }
    for (int i = size - 8; i < size; ++i)
        g.set(8, i, false);
    g.set(size - 8, 8, true);
    for (int i = size - 7; i < size; ++i)
        g.set(i, 8, false);
    g.freezeFunctions();
}

void PlaceModel2(Grid &g, const std::vector<std::uint8_t> &codewords)
{
    const int size = g.size();
    const int totalBits = int(codewords.size()) * 8;
    int bit = 0;
    for (int right = size - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        const bool upward = ((right + 1) & 2) == 0;
        for (int vert = 0; vert < size; ++vert) {
            const int r = upward ? size - 1 - vert : vert;
            for (int j = 0; j < 2; ++j) {
                const int c = right - j;
                if (g.used(r, c))
                    continue;
                bool dark = false;
                if (bit < totalBits)
                    dark = (codewords[bit / 8] >> (7 - bit % 8)) & 1;
                ++bit;
                g.set(r, c, dark);
            }
        }
    }
}

bool MaskCondition(int mask, int i, int j)
{
    switch (mask) {
    case 0:
        return (i + j) % 2 == 0;
    case 1:
        return i % 2 == 0;
    case 2:
        return j % 3 == 0;
    case 3:
        return (i + j) % 3 == 0;
    case 4:
        return (i / 2 + j / 3) % 2 == 0;
    case 5:
        return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
        return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    case 7:
        return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
    return false;
}

template <class Condition>
void ApplyMask(const Grid &g, std::vector<std::uint8_t> &modules, Condition condition)
{
    const int s = g.size();
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j)
            modules[std::size_t(i) * s + j] ^=
                std::uint8_t(!g.function(i, j) && condition(i, j));
}

std::vector<std::uint8_t> Masked(const Grid &g, std::vector<std::uint8_t> modules, int mask)
{
    // The condition chosen once per mask rather than once per module.
    switch (mask) {
    case 0: ApplyMask(g, modules, [](int i, int j) { return MaskCondition(0, i, j); }); break;
    case 1: ApplyMask(g, modules, [](int i, int j) { return MaskCondition(1, i, j); }); break;
    case 2: ApplyMask(g, modules, [](int i, int j) { return MaskCondition(2, i, j); }); break;
    case 3: ApplyMask(g, modules, [](int i, int j) { return MaskCondition(3, i, j); }); break;
    case 4: ApplyMask(g, modules, [](int i, int j) { return MaskCondition(4, i, j); }); break;
    case 5: ApplyMask(g, modules, [](int i, int j) { return MaskCondition(5, i, j); }); break;
    case 6: ApplyMask(g, modules, [](int i, int j) { return MaskCondition(6, i, j); }); break;
    case 7: ApplyMask(g, modules, [](int i, int j) { return MaskCondition(7, i, j); }); break;
    default: break;
    }
    return modules;
}

// Lines of modules as bit sets, bit k the module at position k of the line:
// the mask choice scores eight candidates, and whole lines at a time keep
// that to a few word operations per line.
using Line = std::bitset<kQrMatrixStride + 15>;

struct LineGrid {
    int size = 0;
    std::vector<Line> rows;     // rows[r] bit c = module (r, c)
    std::vector<Line> columns;  // columns[c] bit r = module (r, c)
};

LineGrid LinesOf(const std::uint8_t *m, int s)
{
    LineGrid g{s, std::vector<Line>(std::size_t(s)), std::vector<Line>(std::size_t(s))};
    for (int r = 0; r < s; ++r) {
        for (int c = 0; c < s; ++c) {
            if (m[std::size_t(r) * s + c]) {
                g.rows[std::size_t(r)][std::size_t(c)] = true;
                g.columns[std::size_t(c)][std::size_t(r)] = true;
            }
        }
    }
    return g;
}

Line FirstBits(int n)
{
    Line bits;
    for (int k = 0; k < n; ++k)
        bits[std::size_t(k)] = true;
    return bits;
}

// A run of n >= 5 like modules among the first s - 4 of a line scores n - 5:
// one for every module b (b <= s - 5) that ends six like modules, that is
// for every start k <= s - 10 of five like neighbour pairs.
long RunPenalty(const std::vector<Line> &lines, const Line &starts)
{
    long score = 0;
    for (const Line &x : lines) {
        const Line like = ~(x ^ (x >> 1));  // bit k: module k like module k + 1
        score += long((like & (like >> 1) & (like >> 2) & (like >> 3) & (like >> 4) & starts).count());
    }
    return score + 10;
}

// Finder-like runs 1 0 1 1 1 0 1 across the lines `across`, starting at
// line `first`: matches[k] bit p = a run over lines k .. k + 6 at position p.
// Each search goes along one line of matches and on 8 positions further
// after a match.
long FinderLikeScore(const std::vector<Line> &lines, int n)
{
    long score = 0;
    for (int k = 0; k < n; ++k) {
        const std::size_t i = std::size_t(k);
        Line found = lines[i] & ~lines[i + 1] & lines[i + 2] & lines[i + 3] & lines[i + 4]
                     & ~lines[i + 5] & lines[i + 6];
        for (std::size_t p = found._Find_first(); p < std::size_t(n); p = found._Find_next(p + 7))
            score += 40;
    }
    return score;
}

// Every mask condition repeats after 12 rows and 12 columns.
constexpr int kMaskPeriod = 12;

struct MaskLineTable {
    // rows[mask][r % 12] bit c: the condition at (r, c); columns likewise turned.
    std::array<std::array<Line, kMaskPeriod>, 8> rows;
    std::array<std::array<Line, kMaskPeriod>, 8> columns;
};

const MaskLineTable &MaskLines()
{
    static const MaskLineTable table = [] {
        MaskLineTable t;
        for (int m = 0; m < 8; ++m) {
            for (int k = 0; k < kMaskPeriod; ++k) {
                for (int p = 0; p < int(Line().size()); ++p) {
                    t.rows[m][k][std::size_t(p)] = MaskCondition(m, k, p);
                    t.columns[m][k][std::size_t(p)] = MaskCondition(m, p, k);
                }
            }
        }
        return t;
    }();
    return table;
}

LineGrid FunctionLinesOf(const Grid &g)
{
    const int s = g.size();
    std::vector<std::uint8_t> function(std::size_t(s) * s);
    for (int r = 0; r < s; ++r)
        for (int c = 0; c < s; ++c)
            function[std::size_t(r) * s + c] = g.function(r, c);
    return LinesOf(function.data(), s);
}

long LinePenalty(const LineGrid &g)
{
    const int s = g.size;
    long score = 0;
    if (s >= 10) {
        const Line starts = FirstBits(s - 9);
        score += RunPenalty(g.rows, starts) + RunPenalty(g.columns, starts);
    } else {
        score += 20;
    }
    const Line blockStarts = FirstBits(s - 1);
    for (int i = 0; i + 1 < s; ++i) {
        const Line &a = g.rows[std::size_t(i)];
        const Line &b = g.rows[std::size_t(i) + 1];
        const Line differs = (a ^ (a >> 1)) | (a ^ b) | (a ^ (b >> 1));
        score += 3 * long((~differs & blockStarts).count());
    }
    const int n = s - 6;
    if (n > 0) {
        // Vertical runs, found from rows: for each start row, along the columns.
        score += FinderLikeScore(g.rows, n);
        // Horizontal runs, found from columns: for each start column, down the rows.
        score += FinderLikeScore(g.columns, n);
    }
    long dark = 0;
    for (const Line &row : g.rows)
        dark += long(row.count());
    const long percent = dark * 100 / (long(s) * s);
    return score + std::labs(50 - percent) / 5 + 10;
}

std::vector<std::uint8_t> ErrorCorrected(const std::vector<std::uint8_t> &data,
                                         const QrBlockLayout &layout, int model)
{
    const GaloisField256 &gf = QrGaloisField();
    const std::vector<std::uint8_t> generator = gf.generator(layout.ecPerBlock, 0);
    std::vector<std::vector<std::uint8_t>> dataBlocks;
    std::vector<std::vector<std::uint8_t>> ecBlocks;
    int offset = 0;
    for (int n : layout.dataPerBlock) {
        dataBlocks.emplace_back(data.begin() + offset, data.begin() + offset + n);
        ecBlocks.push_back(gf.remainder(data.data() + offset, n, generator));
        offset += n;
    }
    std::vector<std::uint8_t> out;
    if (model == 1) {
        out = data;
        for (const auto &ec : ecBlocks)
            out.insert(out.end(), ec.begin(), ec.end());
        for (int i = 0; i < layout.remainderCodewords; ++i)
            out.push_back(i % 2 == 0 ? 236 : 17);
        return out;
    }
    std::size_t longest = 0;
    for (const auto &b : dataBlocks)
        longest = std::max(longest, b.size());
    for (std::size_t i = 0; i < longest; ++i) {
        for (const auto &b : dataBlocks) {
            if (i < b.size())
                out.push_back(b[i]);
        }
    }
    for (int i = 0; i < layout.ecPerBlock; ++i) {
        for (const auto &ec : ecBlocks)
            out.push_back(ec[i]);
    }
    return out;
}

bool ValidSettings(int model, int level, int version, int mask)
{
    if (model != 1 && model != 2)
        return false;
    if (level < 0 || level > 3 || mask < -1 || mask > 7)
        return false;
    return version >= 0 && version <= MaxVersion(model);
}

} // namespace

std::vector<QrSegment> QrSegmentation(const QByteArray &text, int versionGroup)
{
    std::vector<QrSegment> out;
    for (const Segment &s : Segmentation(Text(text), std::clamp(versionGroup, 0, 2)))
        out.push_back({QrMode(s.mode), s.start, s.length});
    return out;
}

int QrTotalCodewords(int model, int version)
{
    if (version < 1 || version > MaxVersion(model))
        return 0;
    if (model == 1)
        return kModel1[version].total;
    int modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int align = version / 7 + 2;
        modules -= (25 * align - 10) * align - 55;
        if (version >= 7)
            modules -= 36;
    }
    return modules / 8;
}

QrBlockLayout QrBlocks(int model, int version, int level)
{
    QrBlockLayout layout;
    if (version < 1 || version > MaxVersion(model) || level < 0 || level > 3)
        return layout;
    if (model == 1) {
        const Model1Level &l = kModel1[version].level[level];
        layout.dataPerBlock.assign(l.blocks, l.dataPerBlock);
        layout.ecPerBlock = l.ec / l.blocks;
        layout.remainderCodewords = l.remainder;
        return layout;
    }
    const int blocks = kBlockCount[level][version];
    const int ec = kEcPerBlock[level][version];
    const int total = QrTotalCodewords(model, version);
    const int shortBlocks = blocks - total % blocks;
    const int shortData = total / blocks - ec;
    for (int i = 0; i < blocks; ++i)
        layout.dataPerBlock.push_back(i < shortBlocks ? shortData : shortData + 1);
    layout.ecPerBlock = ec;
    return layout;
}

int QrDataCodewords(int model, int version, int level)
{
    int n = 0;
    for (int d : QrBlocks(model, version, level).dataPerBlock)
        n += d;
    return n;
}

int QrFormatBits(int model, int level, int mask)
{
    static const int kLevelBits[4] = {1, 0, 3, 2};
    const int data = (kLevelBits[level & 3] << 3) | (mask & 7);
    int rem = data;
    for (int i = 0; i < 10; ++i)
        rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    return ((data << 10) | (rem & 0x3FF)) ^ (model == 1 ? 0x2825 : 0x5412);
}

int QrVersionBits(int version)
{
    int rem = version;
    for (int i = 0; i < 12; ++i)
        rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
    return (version << 12) | (rem & 0xFFF);
}

std::vector<int> QrAlignmentCentres(int version)
{
    if (version < 2 || version > 40)
        return {};
    const int count = version / 7 + 2;
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    std::vector<int> centres(count);
    centres[0] = 6;
    for (int i = count - 1, pos = QrSymbolSize(version) - 7; i >= 1; --i, pos -= step)
        centres[i] = pos;
    return centres;
}

std::vector<int> QrExtensionCentres(int version)
{
    std::vector<int> centres;
    const int size = QrSymbolSize(version);
    const bool even = version % 2 == 0;
    if (size - 4 <= (even ? 13 : 17))
        return centres;
    for (int centre = even ? 15 : 19; centre - 2 < size - 4; centre += 8)
        centres.push_back(centre);
    return centres;
}

std::vector<std::vector<std::pair<int, int>>> QrModel1CodewordModules(int version)
{
    using Cells = std::vector<std::pair<int, int>>;
    std::vector<Cells> result;
    if (version < 1 || version > 14)
        return result;
    Grid g(QrSymbolSize(version));
    PlaceFunctionPatterns(g, 1, version);
    const int n = g.size() - 1;
    const int total = QrTotalCodewords(1, version);
    const int firstRegion = kModel1FirstRegion[version];
    const int lastRegion = total - 4 * version;

    // A bit whose module is taken is dropped: (-1, -1) in its place.
    auto take = [&](Cells &cells, int r, int c) {
        cells.push_back(g.set(r, c, false) ? std::pair(r, c) : std::pair(-1, -1));
    };
    auto tall = [&](Cells &cells, int r, int c) {
        for (int k = 0; k < 4; ++k) {
            take(cells, r - k, c);
            take(cells, r - k, c - 1);
        }
    };
    Cells first(4, {-1, -1}); // its four high bits are not placed
    take(first, n - 2, n);
    take(first, n - 2, n - 1);
    take(first, n - 3, n);
    take(first, n - 3, n - 1);
    result.push_back(first);

    int r = n - 4;
    int c = n;
    for (int i = 1; i < firstRegion; ++i) {
        while (g.inside(r, c) && g.used(r, c)) {
            r -= 4;
            if (r == 8) {
                r = n;
                c -= 2;
            }
        }
        if (!g.inside(r, c))
            return {};
        Cells cells;
        tall(cells, r, c);
        result.push_back(cells);
        r -= 4;
        if (r == 8) {
            r = n;
            c -= 2;
        }
    }
    for (int i = firstRegion; i < lastRegion; ++i) {
        while (g.inside(r, c) && g.used(r, c))
            r -= 2;
        if (!g.inside(r, c))
            return {};
        Cells cells;
        for (int row = r; row >= r - 1; --row) {
            for (int k = 0; k < 4; ++k)
                take(cells, row, c - k);
        }
        result.push_back(cells);
        if (c == n - 4 && r == 10) {
            r = n;
            c -= 4;
        } else if (r == 1) {
            if (c == 12) {
                r = n - 8;
                c = 8;
            } else {
                r = n;
                c -= 4;
            }
        } else {
            r -= 2;
            if (r == 6)
                r = 5;
        }
    }
    for (int i = lastRegion; i < total; ++i) {
        if (!g.inside(r, c))
            return {};
        Cells cells;
        tall(cells, r, c);
        result.push_back(cells);
        if (r == 12) {
            r = n - 8;
            c = c == 8 ? 5 : c - 2;
        } else {
            r -= 4;
        }
    }
    return result;
}

int EncodeQrSymbol(QrMatrix &matrix, const QByteArray &data, int model, int level,
                   int &version, int &mask, bool grow, bool binary)
{
    if (!ValidSettings(model, level, version, mask) || data.size() >= kQrDataLimit)
        return 0;

    QByteArray bytes = data;
    std::vector<Segment> segments;
    int chosen = 0;
    if (binary) {
        bytes = DecodeBase64Strict(data);
        if (bytes.isEmpty())
            return 0;
    }
    const Text text(bytes);
    const int requested = version;
    int usedGroup = VersionGroup(requested);
    bool rerun = false;
    while (true) {
        segments = binary ? std::vector<Segment>{{Byte, 0, text.size()}}
                          : Segmentation(text, usedGroup);
        const int found = SearchVersion(model, level, Estimate(segments));
        if (found == 0)
            return 0;
        if (VersionGroup(found) > usedGroup) {
            usedGroup = VersionGroup(found);
            rerun = true;
            continue;
        }
        chosen = (rerun && VersionGroup(found) < usedGroup) ? FirstVersionOfGroup(usedGroup)
                                                            : found;
        break;
    }
    if (requested != 0) {
        if (grow)
            chosen = std::max(requested, chosen);
        else if (requested < chosen)
            return 0;
        else
            chosen = requested;
    }
    const int group = VersionGroup(chosen);
    // The counts of the version's own group must still fit its capacity.
    if (!Fits(model, chosen, level, Estimate(segments)[group]))
        return 0;

    BitBuffer bits;
    for (const Segment &s : segments)
        EncodeSegment(bits, text, s, group);
    const int capacity = QrDataCodewords(model, chosen, level);
    const int b = bits.size();
    if (b / 8 + 1 < capacity) {
        bits.append(0, b % 8 < 5 ? 8 - b % 8 : 16 - b % 8);
    } else {
        // Too little room left for the padding above: the terminator, cut
        // short where the capacity ends, so that no pad codeword follows the
        // data without one.
        bits.append(0, std::min(4, 8 * capacity - b));
    }
    std::vector<std::uint8_t> codewords = bits.bytes();
    for (int i = 0; int(codewords.size()) < capacity; ++i)
        codewords.push_back(i % 2 == 0 ? 236 : 17);
    codewords.resize(capacity);

    const QrBlockLayout layout = QrBlocks(model, chosen, level);
    const std::vector<std::uint8_t> stream = ErrorCorrected(codewords, layout, model);

    Grid g(QrSymbolSize(chosen));
    PlaceFunctionPatterns(g, model, chosen);
    if (model == 2) {
        PlaceModel2(g, stream);
    } else {
        const auto placement = QrModel1CodewordModules(chosen);
        if (placement.size() != stream.size())
            return 0;
        for (std::size_t i = 0; i < placement.size(); ++i) {
            const auto &cells = placement[i];
            for (int k = 0; k < 8; ++k) {
                const auto [r, c] = cells[k];
                if (r >= 0)
                    g.set(r, c, (stream[i] >> (7 - k)) & 1);
            }
        }
    }

    int useMask = mask;
    if (useMask < 0) {
        long best = 0;
        const int s = g.size();
        const LineGrid base = LinesOf(g.modules().data(), s);
        const LineGrid function = FunctionLinesOf(g);
        const Line inside = FirstBits(s);
        for (int m = 0; m < 8; ++m) {
            // The mask flips the non-function modules where its condition holds.
            LineGrid masked = base;
            for (int k = 0; k < s; ++k) {
                const std::size_t i = std::size_t(k);
                masked.rows[i] ^= MaskLines().rows[m][k % kMaskPeriod] & ~function.rows[i] & inside;
                masked.columns[i] ^= MaskLines().columns[m][k % kMaskPeriod] & ~function.columns[i] & inside;
            }
            const long score = LinePenalty(masked);
            if (m == 0 || score < best) {
                best = score;
                useMask = m;
            }
        }
    }
    std::vector<std::uint8_t> modules = Masked(g, g.modules(), useMask);
    const int size = g.size();
    const int format = QrFormatBits(model, level, useMask);
    auto put = [&](int r, int c, int bit) { modules[r * size + c] = (format >> bit) & 1; };
    for (int i = 0; i <= 5; ++i)
        put(i, 8, i);
    put(7, 8, 6);
    put(8, 8, 7);
    put(8, 7, 8);
    for (int i = 9; i <= 14; ++i)
        put(8, 14 - i, i);
    for (int i = 0; i <= 7; ++i)
        put(8, size - 1 - i, i);
    for (int i = 8; i <= 14; ++i)
        put(size - 15 + i, 8, i);

    matrix.fill(0);
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c)
            matrix[r * kQrMatrixStride + c] = modules[r * size + c];
    }
    version = chosen;
    mask = useMask;
    return 1;
}

QrSymbol EncodeQrText(const QString &text, int model, int level, int version, int mask,
                      bool grow, bool binary)
{
    QrSymbol symbol;
    QByteArray bytes;
    if (binary) {
        if (!AsciiBytes(text, bytes)) {
            symbol.refusal = BarcodeRefusal::Character;
            return symbol;
        }
    } else if (!Cp932Bytes(text, bytes)) {
        symbol.refusal = BarcodeRefusal::Character;
        return symbol;
    }
    if (bytes.isEmpty()) {
        symbol.refusal = BarcodeRefusal::Empty;
        return symbol;
    }
    if (bytes.size() >= kQrDataLimit) {
        symbol.refusal = BarcodeRefusal::TooLong;
        return symbol;
    }
    if (!ValidSettings(model, level, version, mask)) {
        symbol.refusal = BarcodeRefusal::Settings;
        return symbol;
    }
    auto matrix = std::make_unique<QrMatrix>();
    if (!EncodeQrSymbol(*matrix, bytes, model, level, version, mask, grow, binary)) {
        symbol.refusal = BarcodeRefusal::Capacity;
        return symbol;
    }
    const int size = QrSymbolSize(version);
    symbol.version = version;
    symbol.mask = mask;
    symbol.modules = ModuleMatrix(size, size);
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c)
            symbol.modules.set(r, c, (*matrix)[r * kQrMatrixStride + c] != 0);
    }
    return symbol;
}

long QrMaskPenalty(const std::uint8_t *modules, int size)
{
    if (size <= 0 || size > kQrMatrixStride)
        return 0;
    return LinePenalty(LinesOf(modules, size));
}
