// A sub cross table's CSV from outside: any lines go through the preview
// split and the layout guess; the guessed numbers stay within the preview
// and set a table up whose block reads back.

#include "engine/crosstable/crosssettings.h"
#include "engine/crosstable/design/crosscsv.h"

#include <cstdint>
#include <cstdlib>

// Carries one preview of the input's lines through two layout guesses and a number check into a
// table set-up, then feeds the table's block text line by line to fresh settings. A broken bound
// aborts, so the fuzzer keeps that input as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const crossdesign::CsvPreview preview = crossdesign::MakeCsvPreview(text.split(u'\n'));
    if (int(preview.cells.size()) > crossdesign::CsvPreview::kMaxLines
        || preview.widest > crossdesign::CsvPreview::kKeptFields)
        std::abort();
    const crossdesign::CsvLayoutGuess guess = crossdesign::GuessCsvLayout(preview, 0);
    // The second guess starts from the detail row the first one found; only its total column is
    // used.
    const crossdesign::CsvLayoutGuess again = crossdesign::GuessCsvLayout(preview, guess.detailRow);
    // Fixed columns of 29 pass and 30 abort. The total column has just an upper limit here, so a
    // negative one goes on into the set-up.
    if (guess.fixedColumns < 0 || guess.fixedColumns > 29 || guess.dataItems < 1
        || guess.dataItems > 6 || guess.titleRow < 1 || guess.detailRow < 2
        || again.totalColumn >= crossdesign::CsvPreview::kKeptFields)
        std::abort();
    crossdesign::CsvSetUp setUp;
    setUp.detailRow = guess.detailRow;
    setUp.titleRow = guess.titleRow;
    setUp.dataItems = guess.dataItems;
    setUp.fixedColumns = guess.fixedColumns;
    setUp.totalColumn = again.totalColumn;
    setUp.widest = preview.widest;
    setUp.nonNumeric = crossdesign::NonNumericColumns(preview, guess.detailRow);
    // An empty answer means the numbers are accepted; otherwise the set-up is skipped and the run
    // ends normally.
    if (crossdesign::CheckCsvNumbers(setUp.detailRow, setUp.titleRow, setUp.dataItems,
                                     setUp.fixedColumns, true)
            .isEmpty()) {
        CrossSettings settings;
        crossdesign::SetUpSubCrossTable(settings, setUp);
        CrossSettings read;
        for (const QString &line : CrossBlockText(settings).split(u'\n', Qt::SkipEmptyParts))
            ReadCrossBlockLine(line, read, 0, 0);
    }
    return 0;
}
