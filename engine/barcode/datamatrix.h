#pragma once
// DataMatrix ECC200 (ISO/IEC 16022) in ASCII encodation: size choice,
// padding, Reed-Solomon codewords with block interleaving, the codeword
// placement and the finder and timing patterns of every data region.

#include "engine/barcode/barlist.h"
#include "engine/barcode/modulematrix.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Size codes of the object's setting: 100 the smallest square that fits,
// 101..124 the 24 squares from 10 x 10 to 144 x 144, 200 the smallest
// rectangle that fits, 201..206 the rectangles 8 x 18 .. 16 x 48.
constexpr int kDataMatrixAutoSquare = 100;
constexpr int kDataMatrixAutoRectangle = 200;
constexpr int kDataMatrixMaxCodewords = 1558;

// One symbol size (ECC200 symbol attributes).
struct DataMatrixSize {
    int code;
    int rows, columns;            // symbol
    int regionRows, regionColumns; // one data region
    int dataCodewords, eccCodewords;
    int blocks;                   // interleaved blocks
};

// The 30 sizes in size-code order (squares, then rectangles).
const std::vector<DataMatrixSize> &DataMatrixSizes();

// The codewords of ASCII encodation: digit pairs 130 + value, other bytes
// b + 1; with gs1, "[FNC1]" (only when the text begins with it) becomes 232.
// false for a byte below 32 or above 127.
bool DataMatrixAsciiCodewords(const QByteArray &text, bool gs1, std::vector<int> &codewords);

// The pad codeword at 1-based stream position `position` after data that
// ended before it: 129 first, then the 253-state randomised pads.
int DataMatrixPad(int position, bool first);

struct DataMatrixSymbol {
    int rows = 0;
    int columns = 0;
    std::vector<int> codewords; // data, pads and error correction in placement order
    ModuleMatrix modules;
    BarcodeRefusal refusal = BarcodeRefusal::None;

    bool ok() const { return refusal == BarcodeRefusal::None; }
};

// Encodes CP932 bytes with a size code; rows and columns stay 0 on failure
// (bytes outside printable ASCII, more than 1558 codewords, a fixed size too
// small, no rectangle large enough, an unknown size code).
DataMatrixSymbol EncodeDataMatrix(const QByteArray &text, int sizeCode, bool gs1);

// The text converted to CP932 (lossy conversions refused) and encoded.
DataMatrixSymbol EncodeDataMatrixText(const QString &text, int sizeCode, bool gs1);
