#include "engine/barcode/pdf417.h"

#include "engine/barcode/textbytes.h"


namespace {

enum SubMode { Alpha = 1, Lower = 2, Mixed = 4, Punct = 8 };

constexpr int kLatchLower = 27;  // from Alpha or Mixed
constexpr int kShiftAlpha = 27;  // from Lower
constexpr int kLatchMixed = 28;  // from Alpha or Lower
constexpr int kLatchAlpha = 28;  // from Mixed
constexpr int kShiftPunct = 29;  // from Alpha or Lower
constexpr int kLatchPunct = 25;  // from Mixed
constexpr int kPunctToAlpha = 29;

const char kMixedChars[] = "0123456789&\r\t,:#-.$/+%*=^";
const char kPunctChars[] = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

int ValueIn(SubMode mode, unsigned char c)
{
    switch (mode) {
    case Alpha:
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        return c == ' ' ? 26 : -1;
    case Lower:
        if (c >= 'a' && c <= 'z')
            return c - 'a';
        return c == ' ' ? 26 : -1;
    case Mixed:
        if (c == ' ')
            return 26;
        for (int i = 0; kMixedChars[i]; ++i) {
            if (kMixedChars[i] == char(c))
                return i;
        }
        return -1;
    case Punct:
        for (int i = 0; kPunctChars[i]; ++i) {
            if (kPunctChars[i] == char(c))
                return i;
        }
        return -1;
    }
    return -1;
}

bool In(SubMode mode, unsigned char c)
{
    return ValueIn(mode, c) >= 0;
}

} // namespace

int Pdf417EccCount(int level)
{
    return (level >= 0 && level <= 8) ? 2 << level : 0;
}

bool Pdf417TextCodewords(const QByteArray &text, std::vector<int> &codewords)
{
    std::vector<int> values;
    SubMode mode = Alpha;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (!In(Alpha, c) && !In(Lower, c) && !In(Mixed, c) && !In(Punct, c))
            return false;
        if (In(mode, c)) {
            values.push_back(ValueIn(mode, c));
            continue;
        }
        switch (mode) {
        case Alpha:
            if (In(Lower, c)) {
                values.push_back(kLatchLower);
                mode = Lower;
            } else if (In(Mixed, c)) {
                values.push_back(kLatchMixed);
                mode = Mixed;
            } else {
                values.push_back(kShiftPunct);
                values.push_back(ValueIn(Punct, c));
                continue;
            }
            break;
        case Lower:
            if (In(Alpha, c)) {
                values.push_back(kShiftAlpha);
                values.push_back(ValueIn(Alpha, c));
                continue;
            }
            if (In(Mixed, c)) {
                values.push_back(kLatchMixed);
                mode = Mixed;
            } else {
                values.push_back(kShiftPunct);
                values.push_back(ValueIn(Punct, c));
                continue;
            }
            break;
        case Mixed:
            if (In(Alpha, c)) {
                values.push_back(kLatchAlpha);
                mode = Alpha;
            } else if (In(Lower, c)) {
                values.push_back(kLatchLower);
                mode = Lower;
            } else {
                values.push_back(kLatchPunct);
                mode = Punct;
            }
            break;
        case Punct:
            values.push_back(kPunctToAlpha);
            mode = Alpha;
            if (!In(Alpha, c)) {
                mode = In(Lower, c) ? Lower : Mixed;
                values.push_back(mode == Lower ? kLatchLower : kLatchMixed);
            }
            break;
        }
        values.push_back(ValueIn(mode, c));
    }
    if (values.size() % 2 != 0)
        values.push_back(29);
    codewords.clear();
    for (std::size_t i = 0; i < values.size(); i += 2)
        codewords.push_back(30 * values[i] + values[i + 1]);
    return true;
}

bool EncodePdf417Text(std::vector<int> &codewords, const QByteArray &text, int n)
{
    std::vector<int> textWords;
    if (!Pdf417TextCodewords(text, textWords) || int(textWords.size()) + 1 > n)
        return false;
    codewords.assign(1, n);
    codewords.insert(codewords.end(), textWords.begin(), textWords.end());
    codewords.resize(n, kPdf417Pad);
    return true;
}

std::vector<int> ComputePdf417Ecc(const std::vector<int> &data, int k)
{
    // Generator coefficients, highest first (leading 1).
    std::vector<int> g{1};
    int root = 1;
    for (int i = 1; i <= k; ++i) {
        root = root * 3 % 929;
        std::vector<int> next(g.size() + 1, 0);
        for (std::size_t j = 0; j < g.size(); ++j) {
            next[j] = (next[j] + g[j]) % 929;
            next[j + 1] = (next[j + 1] + 929 - g[j] * root % 929) % 929;
        }
        g = std::move(next);
    }
    std::vector<int> r(k, 0);
    for (int d : data) {
        const int feedback = (d + r[0]) % 929;
        for (int j = 0; j + 1 < k; ++j)
            r[j] = (r[j + 1] + 929 - feedback * g[j + 1] % 929) % 929;
        r[k - 1] = (929 - feedback * g[k] % 929) % 929;
    }
    for (int &v : r)
        v = (929 - v) % 929;
    return r;
}

void SetPdf417RowIndicators(std::vector<std::vector<int>> &matrix, int columns, int rows,
                            int level)
{
    for (int r = 0; r < rows && r < int(matrix.size()); ++r) {
        const int c = 30 * (r / 3);
        const int rowsTerm = (rows - 1) / 3;
        const int levelTerm = 3 * level + (rows - 1) % 3;
        const int columnsTerm = columns - 1;
        int left = 0;
        int right = 0;
        switch (r % 3) {
        case 0:
            left = c + rowsTerm;
            right = c + columnsTerm;
            break;
        case 1:
            left = c + levelTerm;
            right = c + rowsTerm;
            break;
        default:
            left = c + columnsTerm;
            right = c + levelTerm;
            break;
        }
        matrix[r].front() = left;
        matrix[r].back() = right;
    }
}

int EncodePdf417(Pdf417Symbol &symbol, const QByteArray &text, int columns, int rows,
                 int level)
{
    symbol = Pdf417Symbol();
    symbol.refusal = BarcodeRefusal::Settings;
    if (rows < kPdf417MinRows || rows > kPdf417MaxRows || columns < 1
        || columns > kPdf417MaxColumns || level < 0 || level > 8
        || rows * columns > kPdf417MaxCodewords)
        return 0;
    const int k = Pdf417EccCount(level);
    const int n = rows * columns - k;
    if (n < 2)
        return 0;
    std::vector<int> data;
    if (!EncodePdf417Text(data, text, n)) {
        std::vector<int> words;
        symbol.refusal = Pdf417TextCodewords(text, words) ? BarcodeRefusal::Capacity
                                                          : BarcodeRefusal::Character;
        return 0;
    }
    const std::vector<int> ecc = ComputePdf417Ecc(data, k);
    data.insert(data.end(), ecc.begin(), ecc.end());

    symbol.rows = rows;
    symbol.columns = columns;
    symbol.level = level;
    symbol.codewords.assign(rows, std::vector<int>(columns + 2, 0));
    for (int i = 0; i < rows * columns; ++i)
        symbol.codewords[i / columns][1 + i % columns] = data[i];
    SetPdf417RowIndicators(symbol.codewords, columns, rows, level);

    symbol.modules = ModuleMatrix(rows, Pdf417RowModules(columns));
    for (int r = 0; r < rows; ++r) {
        int x = 0;
        for (const BARCODEDATA &e : Pdf417RowBars(symbol, r)) {
            for (int m = 0; m < int(e.width); ++m)
                symbol.modules.set(r, x++, e.bar != 0);
        }
    }
    symbol.refusal = BarcodeRefusal::None;
    return 1;
}

BarList Pdf417RowBars(const Pdf417Symbol &symbol, int row)
{
    BarList bars;
    if (row < 0 || row >= symbol.rows)
        return bars;
    AppendWidthPattern(bars, kPdf417Start, true);
    const int cluster = row % 3;
    for (int word : symbol.codewords[row])
        AppendWidthPattern(bars, kPdf417Patterns[cluster][word], true);
    AppendWidthPattern(bars, kPdf417Stop, true);
    return bars;
}

Pdf417Symbol EncodePdf417ForText(const QString &text, int rows, int columns, int level)
{
    Pdf417Symbol symbol;
    QByteArray bytes;
    if (!Cp932Bytes(text, bytes)) {
        symbol.refusal = BarcodeRefusal::Character;
        return symbol;
    }
    // Rows and columns are the object's own: a size outside 3..90 rows or
    // 1..30 columns is refused, never chosen in their place.
    EncodePdf417(symbol, bytes, columns, rows, level);
    return symbol;
}
