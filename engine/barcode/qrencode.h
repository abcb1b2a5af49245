#pragma once
// QR Code, model 1 (versions 1-14) and model 2 (versions 1-40): encoding
// modes, version and mask choice, Reed-Solomon codewords, function patterns,
// codeword placement and format information in one call that keeps no state.
// The bit stream, error correction and model 2 layout follow ISO/IEC 18004;
// model 1 keeps its older layout with extension patterns on the right and
// bottom edges.

#include "engine/barcode/barlist.h"
#include "engine/barcode/modulematrix.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// Every symbol is returned in a 177 x 177 matrix, row-major with this stride;
// it occupies rows and columns 0 .. 4 x version + 16, the rest stays 0.
constexpr int kQrMatrixStride = 177;
using QrMatrix = std::array<unsigned char, kQrMatrixStride * kQrMatrixStride>;

// The text path works in buffers of 10,000 bytes: longer data can never fit a
// symbol and is refused before anything else.
constexpr int kQrDataLimit = 10000;

// Encodes data (CP932 bytes, or Base64 text when binary is set) into matrix.
// model 1 or 2; level 0 L, 1 M, 2 Q, 3 H; version 0 = the smallest that fits,
// receives the version used; mask -1 = chosen by penalty, receives the mask
// used; grow raises a too small requested version instead of failing.
// Returns 1 when matrix holds a complete symbol, 0 when nothing was produced
// (matrix then untouched).
int EncodeQrSymbol(QrMatrix &matrix, const QByteArray &data, int model, int level,
                   int &version, int &mask, bool grow, bool binary);

// The symbol of a text as the QR drawer encodes it.
struct QrSymbol {
    int version = 0;
    int mask = -1;
    ModuleMatrix modules;     // 4 x version + 17 a side
    BarcodeRefusal refusal = BarcodeRefusal::None;

    bool ok() const { return refusal == BarcodeRefusal::None; }
};

// The text converted to CP932 (a character CP932 cannot hold refuses the
// symbol rather than becoming "?"), or taken as Base64 when binary is set,
// and encoded. Never a symbol from an empty or lossy conversion.
QrSymbol EncodeQrText(const QString &text, int model, int level, int version, int mask,
                      bool grow, bool binary);

// The score by which the mask is chosen (lower is better) of a row-major
// size x size module grid (1 dark); 0 for a size outside 1 .. 177.
long QrMaskPenalty(const std::uint8_t *modules, int size);

// Side of a symbol of the version: 4 x version + 17.
inline int QrSymbolSize(int version)
{
    return 4 * version + 17;
}

// Data codewords of a symbol (0 for a version or level out of range).
int QrDataCodewords(int model, int version, int level);
// All codewords of a symbol, data, error correction and (model 1) remainder.
int QrTotalCodewords(int model, int version);

// The 15 format bits of (level, mask): BCH(15,5) of the level bits (L 01,
// M 00, Q 11, H 10) and the mask, exclusive-or 0x5412 (model 2) or 0x2825
// (model 1).
int QrFormatBits(int model, int level, int mask);
// The 18 version bits (BCH(18,6)) of model 2 versions 7-40.
int QrVersionBits(int version);
// Row and column coordinates of the alignment pattern centres (model 2).
std::vector<int> QrAlignmentCentres(int version);
// Centres of the model 1 extension patterns along the right and bottom edges.
std::vector<int> QrExtensionCentres(int version);

// Model 1: the modules of codeword i, eight (row, column) pairs from the most
// significant bit down, (-1, -1) for a bit that is not placed (the four high
// bits of codeword 0, and bits whose module is taken). Empty when the
// placement leaves the matrix.
std::vector<std::vector<std::pair<int, int>>> QrModel1CodewordModules(int version);

// Encoding modes of the segments a text is cut into.
enum class QrMode { Numeric, Alphanumeric, Byte, Kanji };
struct QrSegment {
    QrMode mode;
    int start;  // byte offset in the CP932 text
    int length; // bytes (a kanji character is two)
};
// The segments of a CP932 text with the first-segment thresholds of a
// version group (0: versions 1-9, 1: 10-26, 2: 27-40).
std::vector<QrSegment> QrSegmentation(const QByteArray &text, int versionGroup);

// The codeword blocks of a symbol: data codewords per block (in block order)
// and the error-correction codewords per block.
struct QrBlockLayout {
    std::vector<int> dataPerBlock;
    int ecPerBlock = 0;
    int remainderCodewords = 0; // model 1: 236/17 codewords after the blocks
};
QrBlockLayout QrBlocks(int model, int version, int level);
