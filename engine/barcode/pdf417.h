#pragma once
// PDF417 (ISO/IEC 15438) in text compaction only: the codeword matrix with
// its row indicators and error correction, and the rows as bar lists or
// modules for the drawer.

#include "engine/barcode/barlist.h"
#include "engine/barcode/modulematrix.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Widths of codeword 0..928 in clusters 0, 3 and 6 (index 0, 1, 2): eight
// digits, bar first.
extern const char kPdf417Patterns[3][929][9];
constexpr const char *kPdf417Start = "81111113";
constexpr const char *kPdf417Stop = "711311121";

constexpr int kPdf417MinRows = 3;
constexpr int kPdf417MaxRows = 90;
constexpr int kPdf417MaxColumns = 30;
constexpr int kPdf417MaxCodewords = 928;
constexpr int kPdf417Pad = 900;

// Modules across one row: start, left indicator, the data columns, right
// indicator and stop.
inline int Pdf417RowModules(int columns)
{
    return 17 * columns + 69;
}

// Error-correction codewords of a level 0..8: 2^(level + 1).
int Pdf417EccCount(int level);

// The text codewords of text compaction (sub-modes Alpha, Lower, Mixed and
// Punctuation with their latches and shifts, values paired into 30 x a + b).
// false when a byte is outside printable ASCII, CR, LF and tab.
bool Pdf417TextCodewords(const QByteArray &text, std::vector<int> &codewords);

// The n data-area codewords: the length descriptor n, the text codewords and
// pads of 900. false when the text does not encode or does not fit.
bool EncodePdf417Text(std::vector<int> &codewords, const QByteArray &text, int n);

// The k error-correction codewords of the data area (generator the product
// of x - 3^i, i = 1..k, modulo 929), highest first.
std::vector<int> ComputePdf417Ecc(const std::vector<int> &data, int k);

// A symbol: per row the left indicator, the data columns and the right
// indicator, and the modules of every row (one module row per symbol row;
// the drawer gives each row its height).
struct Pdf417Symbol {
    int rows = 0;
    int columns = 0;
    int level = 0;
    std::vector<std::vector<int>> codewords;
    ModuleMatrix modules;
    BarcodeRefusal refusal = BarcodeRefusal::None;

    bool ok() const { return refusal == BarcodeRefusal::None; }
};

// Sets each row's indicators (the first and last entries of its row).
void SetPdf417RowIndicators(std::vector<std::vector<int>> &matrix, int columns, int rows,
                            int level);

// Builds the symbol of text (CP932 bytes) with the given size and level.
// Fails for rows outside 3..90, columns outside 1..30, a level outside 0..8,
// more than 928 codewords, fewer than two data-area codewords, or text that
// does not encode or fit.
int EncodePdf417(Pdf417Symbol &symbol, const QByteArray &text, int columns, int rows,
                 int level);

// The text converted to CP932 (lossy conversions refused) and encoded in the
// given rows and columns; sizes outside their ranges are refused (Settings).
Pdf417Symbol EncodePdf417ForText(const QString &text, int rows, int columns, int level);

// Row r as a bar list in modules: start, the row's codewords in the row's
// cluster, stop; bar first.
BarList Pdf417RowBars(const Pdf417Symbol &symbol, int row);
