/*
 * Builds a complete symbol matrix from text in four stages: codewords, padding to a chosen size,
 * check codewords per block, and placement of the bits. DataMatrixAsciiCodewords must run first,
 * because its count decides which row of the size table fits; that row then fixes padding, block
 * count and region layout. Placement depends on the mapping size alone and says which codeword bit
 * belongs in each module, without knowing the data. The border pattern is drawn before the data
 * bits, which fill the inside of each region.
 */
#include "engine/barcode/datamatrix.h"

#include "engine/barcode/reedsolomon.h"
#include "engine/barcode/textbytes.h"

namespace {

constexpr int kFnc1 = 232;
constexpr int kFirstPad = 129;
const char kFnc1Token[] = "[FNC1]";

// Codeword number (1-based) and bit (1 most significant) of each module of
// the mapping matrix; 0 where no codeword reaches.
class Placement {
public:
    Placement(int rows, int columns)
        : m_rows(rows), m_columns(columns), m_cells(std::size_t(rows) * columns, 0)
    {
        place();
    }
    // There is no bounds check here, so callers test r and c first.
    int cell(int r, int c) const { return m_cells[std::size_t(r) * m_columns + c]; }

private:
    void module(int r, int c, int chr, int bit)
    {
        // A module that falls off the top or left edge re-enters at the opposite side with a shift
        // that depends on the matrix size: with 10 rows, c moves by 4 - 14 % 8 = -2. The row goes
        // first because its shift can push c below 0, which the second test then catches.
        if (r < 0) {
            r += m_rows;
            c += 4 - ((m_rows + 4) % 8);
        }
        if (c < 0) {
            c += m_columns;
            r += 4 - ((m_columns + 4) % 8);
        }
        // Packs codeword and bit into one number: bit 1 of codeword 3 is 31. Real entries are
        // therefore 11 or more, which leaves 0 for empty and 1 for a fixed dark module.
        m_cells[std::size_t(r) * m_columns + c] = 10 * chr + bit;
    }
    void utah(int r, int c, int chr)
    {
        // The eight modules lie above and to the left of the anchor (r, c) in rows of two, three
        // and three, with the anchor holding the least significant bit.
        module(r - 2, c - 2, chr, 1);
        module(r - 2, c - 1, chr, 2);
        module(r - 1, c - 2, chr, 3);
        module(r - 1, c - 1, chr, 4);
        module(r - 1, c, chr, 5);
        module(r, c - 2, chr, 6);
        module(r, c - 1, chr, 7);
        module(r, c, chr, 8);
    }
    void corner1(int chr)
    {
        module(m_rows - 1, 0, chr, 1);
        module(m_rows - 1, 1, chr, 2);
        module(m_rows - 1, 2, chr, 3);
        module(0, m_columns - 2, chr, 4);
        module(0, m_columns - 1, chr, 5);
        module(1, m_columns - 1, chr, 6);
        module(2, m_columns - 1, chr, 7);
        module(3, m_columns - 1, chr, 8);
    }
    void corner2(int chr)
    {
        module(m_rows - 3, 0, chr, 1);
        module(m_rows - 2, 0, chr, 2);
        module(m_rows - 1, 0, chr, 3);
        module(0, m_columns - 4, chr, 4);
        module(0, m_columns - 3, chr, 5);
        module(0, m_columns - 2, chr, 6);
        module(0, m_columns - 1, chr, 7);
        module(1, m_columns - 1, chr, 8);
    }
    void corner3(int chr)
    {
        module(m_rows - 3, 0, chr, 1);
        module(m_rows - 2, 0, chr, 2);
        module(m_rows - 1, 0, chr, 3);
        module(0, m_columns - 2, chr, 4);
        module(0, m_columns - 1, chr, 5);
        module(1, m_columns - 1, chr, 6);
        module(2, m_columns - 1, chr, 7);
        module(3, m_columns - 1, chr, 8);
    }
    void corner4(int chr)
    {
        module(m_rows - 1, 0, chr, 1);
        module(m_rows - 1, m_columns - 1, chr, 2);
        module(0, m_columns - 3, chr, 3);
        module(0, m_columns - 2, chr, 4);
        module(0, m_columns - 1, chr, 5);
        module(1, m_columns - 3, chr, 6);
        module(1, m_columns - 2, chr, 7);
        module(1, m_columns - 1, chr, 8);
    }
    void place()
    {
        // chr goes up by one with each shape placed, so the order of the corner tests and sweeps
        // decides which codeword lands where. Changing it would scramble the symbol.
        int chr = 1;
        int r = 4;
        int c = 0;
        do {
            // The corner shapes replace the normal one where the sweep starts at particular edge
            // positions. The tests for corner2 and corner3 exclude each other, since a column
            // count that leaves 4 modulo 8 is divisible by 4.
            if (r == m_rows && c == 0)
                corner1(chr++);
            if (r == m_rows - 2 && c == 0 && m_columns % 4)
                corner2(chr++);
            if (r == m_rows - 2 && c == 0 && m_columns % 8 == 4)
                corner3(chr++);
            if (r == m_rows + 4 && c == 2 && !(m_columns % 8))
                corner4(chr++);
            // This sweep climbs to the right and the next one descends to the left. Anchors can
            // lie outside the matrix, so the bounds are tested before cell() reads; anchors
            // already filled by a corner or wrapped shape are skipped.
            do {
                if (r < m_rows && c >= 0 && !cell(r, c))
                    utah(r, c, chr++);
                r -= 2;
                c += 2;
            } while (r >= 0 && c < m_columns);
            r += 1;
            c += 3;
            do {
                if (r >= 0 && c < m_columns && !cell(r, c))
                    utah(r, c, chr++);
                r += 2;
                c -= 2;
            } while (r < m_rows && c >= 0);
            r += 3;
            c += 1;
        } while (r < m_rows || c < m_columns);
        // An unused bottom-right corner holds two fixed dark modules.
        if (!cell(m_rows - 1, m_columns - 1)) {
            // These are the last module and its upper-left diagonal neighbour; the other two of
            // the corner stay 0 and light. A 10 by 10 mapping matrix has 100 modules, and its 12
            // codewords fill 96, leaving these four.
            m_cells[std::size_t(m_rows) * m_columns - 1] = 1;
            m_cells[std::size_t(m_rows) * m_columns - m_columns - 2] = 1;
        }
    }

    int m_rows;
    int m_columns;
    std::vector<int> m_cells;
};

const DataMatrixSize *ChooseSize(int sizeCode, int needed)
{
    const std::vector<DataMatrixSize> &sizes = DataMatrixSizes();
    if (sizeCode == kDataMatrixAutoSquare || sizeCode == kDataMatrixAutoRectangle) {
        const bool square = sizeCode == kDataMatrixAutoSquare;
        // The first match is the smallest only because the table lists squares and rectangles each
        // in rising capacity; new rows must keep that order.
        for (const DataMatrixSize &s : sizes) {
            if ((s.rows == s.columns) == square && s.dataCodewords >= needed)
                return &s;
        }
        return nullptr;
    }
    // An explicit size is not enlarged: data that does not fit gives nullptr, as does an unknown
    // code. The returned pointer stays valid because the table is static.
    for (const DataMatrixSize &s : sizes) {
        if (s.code == sizeCode)
            return s.dataCodewords >= needed ? &s : nullptr;
    }
    return nullptr;
}

DataMatrixSymbol Refused(BarcodeRefusal why)
{
    DataMatrixSymbol s;
    s.refusal = why;
    return s;
}

} // namespace

const std::vector<DataMatrixSize> &DataMatrixSizes()
{
    static const std::vector<DataMatrixSize> sizes = {
        {101, 10, 10, 8, 8, 3, 5, 1},          {102, 12, 12, 10, 10, 5, 7, 1},
        {103, 14, 14, 12, 12, 8, 10, 1},       {104, 16, 16, 14, 14, 12, 12, 1},
        {105, 18, 18, 16, 16, 18, 14, 1},      {106, 20, 20, 18, 18, 22, 18, 1},
        {107, 22, 22, 20, 20, 30, 20, 1},      {108, 24, 24, 22, 22, 36, 24, 1},
        {109, 26, 26, 24, 24, 44, 28, 1},      {110, 32, 32, 14, 14, 62, 36, 1},
        {111, 36, 36, 16, 16, 86, 42, 1},      {112, 40, 40, 18, 18, 114, 48, 1},
        {113, 44, 44, 20, 20, 144, 56, 1},     {114, 48, 48, 22, 22, 174, 68, 1},
        {115, 52, 52, 24, 24, 204, 84, 2},     {116, 64, 64, 14, 14, 280, 112, 2},
        {117, 72, 72, 16, 16, 368, 144, 4},    {118, 80, 80, 18, 18, 456, 192, 4},
        {119, 88, 88, 20, 20, 576, 224, 4},    {120, 96, 96, 22, 22, 696, 272, 4},
        {121, 104, 104, 24, 24, 816, 336, 6},  {122, 120, 120, 18, 18, 1050, 408, 6},
        {123, 132, 132, 20, 20, 1304, 496, 8}, {124, 144, 144, 22, 22, 1558, 620, 10},
        {201, 8, 18, 6, 16, 5, 7, 1},          {202, 8, 32, 6, 14, 10, 11, 1},
        {203, 12, 26, 10, 24, 16, 14, 1},      {204, 12, 36, 10, 16, 22, 18, 1},
        {205, 16, 36, 14, 16, 32, 24, 1},      {206, 16, 48, 14, 22, 49, 28, 1},
    };
    return sizes;
}

bool DataMatrixAsciiCodewords(const QByteArray &text, bool gs1, std::vector<int> &codewords)
{
    codewords.clear();
    // The token has meaning only in gs1 mode and only if the text begins with it; later
    // occurrences then count too. Otherwise its characters are encoded literally.
    const bool tokens = gs1 && text.startsWith(kFnc1Token);
    const qsizetype tokenLength = sizeof(kFnc1Token) - 1;
    for (qsizetype i = 0; i < text.size();) {
        if (tokens && text.mid(i, tokenLength) == kFnc1Token) {
            codewords.push_back(kFnc1);
            i += tokenLength;
            continue;
        }
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 32 || b > 127)
            return false;
        const bool pair = i + 1 < text.size() && b >= '0' && b <= '9' && text[i + 1] >= '0'
                          && text[i + 1] <= '9';
        // Two digits share one codeword: "12A" becomes 130 + 12 = 142 and 65 + 1 = 66. The ranges
        // do not overlap: single characters give 33 to 128 and pairs 130 to 229.
        if (pair) {
            codewords.push_back(130 + 10 * (b - '0') + (text[i + 1] - '0'));
            i += 2;
        } else {
            codewords.push_back(b + 1);
            ++i;
        }
        if (int(codewords.size()) > kDataMatrixMaxCodewords)
            return false;
    }
    return int(codewords.size()) <= kDataMatrixMaxCodewords;
}

int DataMatrixPad(int position, bool first)
{
    if (first)
        return kFirstPad;
    // Varies the later pads by their position, counted from 1. Position 3 gives 149 * 3 % 253 + 1
    // = 195, then 129 + 195 = 324, and 324 - 254 = 70.
    const int pad = kFirstPad + (149 * position) % 253 + 1;
    return pad <= 254 ? pad : pad - 254;
}

DataMatrixSymbol EncodeDataMatrix(const QByteArray &text, int sizeCode, bool gs1)
{
    std::vector<int> data;
    // On failure the size of data tells the two causes apart: the converter stops after exceeding
    // the limit, so a longer list means capacity and a shorter one a bad character.
    if (!DataMatrixAsciiCodewords(text, gs1, data))
        return Refused(data.size() > std::size_t(kDataMatrixMaxCodewords)
                           ? BarcodeRefusal::Capacity
                           : BarcodeRefusal::Character);
    const DataMatrixSize *size = ChooseSize(sizeCode, int(data.size()));
    if (!size)
        return Refused(BarcodeRefusal::Capacity);

    // used must be fixed before the loop appends, since it marks the first pad. "A" in the 10 by
    // 10 size becomes 66, 129, 70.
    const int used = int(data.size());
    for (int i = used; i < size->dataCodewords; ++i)
        data.push_back(DataMatrixPad(i + 1, i == used));

    // Data dealt round-robin to the blocks, each block followed by its check
    // codewords; the stream takes position i / B of block i mod B, so that
    // blocks one data codeword short start their check codewords a round early.
    const int blocks = size->blocks;
    const int eccPerBlock = size->eccCodewords / blocks;
    const GaloisField256 &gf = DataMatrixGaloisField();
    const std::vector<std::uint8_t> generator = gf.generator(eccPerBlock, 1);
    std::vector<std::vector<std::uint8_t>> blockWords(blocks);
    for (std::size_t i = 0; i < data.size(); ++i)
        blockWords[i % blocks].push_back(std::uint8_t(data[i]));
    for (std::vector<std::uint8_t> &block : blockWords) {
        const std::vector<std::uint8_t> ecc =
            gf.remainder(block.data(), int(block.size()), generator);
        block.insert(block.end(), ecc.begin(), ecc.end());
    }
    const int total = size->dataCodewords + size->eccCodewords;
    std::vector<int> stream(total, 0);
    // In the 144 by 144 size, 1558 data codewords give blocks 0 to 7 156 each and blocks 8 and 9
    // 155 each. Position 1558 thus reads index 155 of block 8, its first check codeword.
    for (int i = 0; i < total; ++i)
        stream[i] = blockWords[i % blocks][i / blocks];

    // Each region has a border one module wide on every side, hence the 2. The 32 by 32 size has
    // 32 / 16 = 2 regions each way and a mapping matrix of 28 by 28.
    const int regionsDown = size->rows / (size->regionRows + 2);
    const int regionsAcross = size->columns / (size->regionColumns + 2);
    const int mapRows = regionsDown * size->regionRows;
    const int mapColumns = regionsAcross * size->regionColumns;
    const Placement placement(mapRows, mapColumns);

    DataMatrixSymbol symbol;
    symbol.rows = size->rows;
    symbol.columns = size->columns;
    symbol.codewords = stream;
    symbol.modules = ModuleMatrix(size->rows, size->columns);
    const int rh = size->regionRows;
    const int rw = size->regionColumns;
    for (int y = 0; y < size->rows; ++y) {
        for (int x = 0; x < size->columns; ++x) {
            // Every region gets a solid left column and bottom row, and an alternating top row and
            // right column. The parity tests can use whole-symbol coordinates because all region
            // sizes in the table are even, border included.
            const bool dark = (y % (rh + 2) == 0 && x % 2 == 0)
                              || (x % (rw + 2) == rw + 1 && y % 2 == 1)
                              || x % (rw + 2) == 0 || y % (rh + 2) == rh + 1;
            symbol.modules.set(y, x, dark);
        }
    }
    for (int i = 0; i < mapRows; ++i) {
        for (int j = 0; j < mapColumns; ++j) {
            const int cell = placement.cell(i, j);
            bool dark = cell == 1;
            if (cell >= 10) {
                // Codeword numbers start at 1 and the stream at 0. Cell 31 reads stream[2] and
                // shifts by 7, the most significant bit.
                const int word = stream[cell / 10 - 1];
                dark = (word >> (8 - cell % 10)) & 1;
            }
            // Skips the borders passed so far: with regions of 14, mapping row 13 lands on row 14,
            // and row 14 lands on row 17, the first inner row of the second region.
            symbol.modules.set(i + 2 * (i / rh) + 1, j + 2 * (j / rw) + 1, dark);
        }
    }
    return symbol;
}

DataMatrixSymbol EncodeDataMatrixText(const QString &text, int sizeCode, bool gs1)
{
    QByteArray bytes;
    // A successful conversion is not enough: EncodeDataMatrix still refuses bytes outside 32 to
    // 127, so text that converts to higher bytes is refused as well.
    if (!Cp932Bytes(text, bytes))
        return Refused(BarcodeRefusal::Character);
    return EncodeDataMatrix(bytes, sizeCode, gs1);
}
