// The new-form wizard's readers of a test data file: any bytes must give a
// title line, sample lines and a bounded preview with its guessed settings,
// never a crash or an unbounded grid. The first byte picks CSV or TSV and
// the title line the sample reader starts at.

#include "designer/wizard/wizardcsv.h"
#include "fuzzinput.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool tsv = data[0] & 1;
    const int titleLine = data[0] >> 1;
    const QString path = WriteFuzzInput(data + 1, size - 1,
                                        tsv ? QStringLiteral("fuzz.tsv") : QStringLiteral("fuzz.csv"));
    if (path.isEmpty())
        return 0;
    const std::optional<int> title = wizard::DetectTitleLine(path);
    if (title && (*title < 0 || *title > wizard::kTitleScanLines))
        std::abort();
    if (wizard::ReadSampleLines(path, titleLine).size() > 2)
        std::abort();
    (void)wizard::TitleLineHasData(path, titleLine);
    wizard::CsvPreview preview;
    if (preview.Load(path)) {
        if (int(preview.lines.size()) > wizard::CsvPreview::kRows
            || preview.widest > wizard::CsvPreview::kFields)
            std::abort();
        const wizard::CrossGuess guess = wizard::AnalyseCsv(preview);
        if (guess.fixedColumnCount > 29 || guess.dataItemCount < 1 || guess.dataItemCount > 6)
            std::abort();
    }
    return 0;
}
