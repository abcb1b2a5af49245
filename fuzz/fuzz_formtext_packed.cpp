// Form texts from outside, reached through the packed container: any text,
// packed as the writer packs it, must read into the engine cleanly. Together
// with fuzz_formfile (the same reader over raw bytes, plain forms and broken
// containers) this covers both ways a form is read.

#include "engine/base/textfile.h"
#include "engine/run/showctrl.h"
#include "fuzzinput.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = WriteFuzzInput(nullptr, 0, QStringLiteral("fuzz.qvf"));
    if (path.isEmpty())
        return 0;
    CTextFile file;
    file.m_nLineEnd = 0;  // the text keeps the line ends it has
    if (!file.Open(path, "w", CTextFile::kOptionPacked + CTextFile::kCodeUtf8))
        return 0;
    file.WriteLine(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!file.Close())
        return 0;
    static FunctionDiagnostics discard(nullptr);
    CShowCtrl engine;
    engine.m_pDiagnostics = &discard;
    engine.ReadFormFile(path, nullptr, 1);
    return 0;
}
