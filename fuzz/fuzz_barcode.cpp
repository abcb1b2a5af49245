// Barcode data from outside: any bytes, as text or as raw bytes, handed to
// every encoder must give a symbol or a refusal, never a crash or a hang.

#include "engine/barcode/code128.h"
#include "engine/barcode/customer.h"
#include "engine/barcode/datamatrix.h"
#include "engine/barcode/eanupc.h"
#include "engine/barcode/pdf417.h"
#include "engine/barcode/qrencode.h"
#include "engine/barcode/twowidth.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace {

// Runs one input through the barcode encoders, first as text and then as raw bytes. The entry
// point derives the settings and a planned length from the leading bytes, passes two decodings of
// the input to EncodeText, then calls the byte-level encoders itself. Results are dropped, so an
// input fails only by crashing or hanging.
void EncodeText(const QString &text, int planned, std::uint8_t settings)
{
    const double ratio = EffectiveRatio(2.0 + (settings & 3) * 0.5, true);
    EncodeJan13(text, planned, true);
    EncodeJan8(text, planned, false);
    EncodeUpcA(text, planned, true);
    EncodeUpcE(text, planned, true);
    EncodeITF(text, planned, ratio);
    EncodeNW7(text, planned, ratio);
    EncodeCode39(text, planned, ratio);
    EncodeCode128(text, Code128Set(1 + settings % 3), planned);
    EncodeEAN128(text, planned);
    EncodeCustomerBarcode(text);
    const int level = settings & 3;
    const int version = (settings >> 2) % 12;
    // Gives -1 to 6 from the top three bits: 0xE0 yields 6, 0x1F yields -1. Bit 0x80 also feeds
    // the flag below, which is therefore true only with masks 3 to 6.
    const int mask = int(settings >> 5) - 1;
    EncodeQrText(text, 2, level, version, mask, settings & 0x80, false);
    EncodeQrText(text, 1, level, 0, -1, true, false);
    EncodeQrText(text, 2, level, 0, -1, true, true);
    EncodePdf417ForText(text, settings % 93, settings % 32, settings % 9);
    EncodeDataMatrixText(text, settings & 1 ? 100 : 200, settings & 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The setting bytes stay in the payload, so changing one also changes the encoded data.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::uint8_t settings = size > 0 ? data[0] : 0;
    // Ranges from -2 to 253, so negative lengths and ones unrelated to the text's real length both
    // occur.
    const int planned = size > 1 ? int(data[1]) - 2 : -1;
    EncodeText(QString::fromUtf8(bytes), -1, settings);
    EncodeText(QString::fromLatin1(bytes), planned, settings);

    // Shared by all four calls below, so later ones receive a used matrix.
    auto matrix = std::make_unique<QrMatrix>();
    for (int model = 1; model <= 2; ++model) {
        int version = 0;
        int mask = -1;
        EncodeQrSymbol(*matrix, bytes, model, settings & 3, version, mask, true, false);
        // Reset so the second call starts from the same values, whatever the first left there.
        version = 0;
        mask = -1;
        EncodeQrSymbol(*matrix, bytes, model, settings & 3, version, mask, true, true);
    }
    Pdf417Symbol pdf;
    EncodePdf417(pdf, bytes, 1 + settings % 30, 3 + settings % 88, settings % 9);
    EncodeDataMatrix(bytes, 100, true);
    return 0;
}
