// Text files from outside (data files, test data, forms): any bytes read as
// text, in any of the reader's codes, must give lines or a clear failure. The
// first byte picks the code (Shift-JIS, EUC-JP, UTF-8, detection for data,
// detection for forms); the rest is the file. Detection takes UTF-8 with a
// few damaged bytes for UTF-8.

#include "engine/base/textfile.h"
#include "fuzzinput.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const int codes[] = {CTextFile::kCodeShiftJis, CTextFile::kCodeEucJp,
                                CTextFile::kCodeUtf8, CTextFile::kCodeAutoData,
                                CTextFile::kCodeAutoForm};
    const int code = codes[data[0] % 5];
    const QString path = WriteFuzzInput(data + 1, size - 1, QStringLiteral("fuzz.txt"));
    if (path.isEmpty())
        return 0;
    CTextFile file;
    if (!file.Open(path, "r", code))
        return 0;
    QString line;
    while (file.ReadLine(line)) {
    }
    // Whatever the bytes, the reader says at most its limit of lines about
    // them (damaged UTF-8 text included: its lines are named in one).
    if (file.warnings().size() > CTextFile::kMaxWarnings)
        std::abort();
    return 0;
}
