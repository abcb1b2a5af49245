/*
 * Finds the area a print queue can print on for a given paper. The paper name becomes a Qt page
 * size, the queue is asked through QtPrint(), and the answer is converted to 1/7200 inch and kept
 * in a map for later calls. AskDefaultQueueForPageMetrics installs the lookup as the engine's
 * query, aimed at the system's default printer.
 */
#include "output/print/pagemetrics.h"

#include "engine/base/papertable.h"
#include "output/print/papers.h"
#include "output/print/printersystem.h"
#include "output/print/qtprintsupport.h"

#include <QPageSize>

#include <cmath>
#include <map>
#include <optional>

namespace {

// Points to the units the answer is in (1/100 point): whole numbers that
// keep the engine's truncation to 0.1 mm exact for whole points.
constexpr int kUnitsPerInch = 7200;

QPageSize pageSizeOf(const QString &paperName, int width, int height)
{
    const int code = PaperCodeFromName(paperName);
    if (code != kPaperCodeNone && code != kPaperUser) {
        // QPageSize::id takes a Windows paper number, so code 9 gives A4. A number Qt does not
        // know gives an invalid size, and the paper is then built from its measurements below.
        const QPageSize standard(QPageSize::id(code));
        if (standard.isValid())
            return standard;
    }
    const PaperSize size = GetPaperSizeByName(paperName, width, height);
    if (size.width <= 0 || size.length <= 0)
        return QPageSize();
    // Tenths of a millimetre become millimetres: 2100 x 2970 is 210 x 297. ExactMatch keeps Qt
    // from swapping in a standard size that is merely close.
    return QPageSize(QSizeF(size.width / 10.0, size.length / 10.0), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
}

} // namespace

bool QueuePageMetrics(const QString &printer, const QString &paperName, int width, int height,
                      PrinterPageInfo *out)
{
    if (printer.isEmpty())
        return false;
    const QPageSize size = pageSizeOf(paperName, width, height);
    if (!size.isValid())
        return false;
    static std::map<QString, std::optional<PrinterPageInfo>> known;
    // The size in points is part of the key, so papers of different size are kept apart under one
    // queue.
    const QString key = printer + u'\n' + size.key() + u'\n'
                        + QString::number(size.sizePoints().width()) + u'x'
                        + QString::number(size.sizePoints().height());
    auto found = known.find(key);
    if (found == known.end()) {
        // Stays empty if the queue gives no usable area. The empty answer is stored as well, so a
        // failed query is not repeated for that queue and paper while the process runs.
        std::optional<PrinterPageInfo> answer;
        QRectF paper, printable;
        QtPrintSupport *qt = QtPrint();
        if (qt && qt->printableArea(printer, size, &paper, &printable) && !printable.isEmpty()) {
            const auto units = [](double points) {
                // 72 points make one inch, so 72 points become 7200 units and 14.17 points become
                // 1417.
                return int(std::lround(points * kUnitsPerInch / 72.0));
            };
            PrinterPageInfo info;
            // Offsets are taken from the paper's own corner, not from the origin of Qt's
            // coordinates.
            info.offsetX = units(printable.left() - paper.left());
            info.offsetY = units(printable.top() - paper.top());
            info.width = units(printable.width());
            info.height = units(printable.height());
            info.dpiX = info.dpiY = kUnitsPerInch;
            answer = info;
        }
        found = known.emplace(key, answer).first;
    }
    if (!found->second)
        return false;
    *out = *found->second;
    return true;
}

void AskDefaultQueueForPageMetrics()
{
    setDefaultPrinterQuery(
        [](const QString &paperName, int width, int height, PrinterPageInfo *info) {
            // The default printer's name is read at each query, not once when the lambda is
            // installed.
            return QueuePageMetrics(SystemPrinters().defaultPrinterName(), paperName, width,
                                    height, info);
        });
}
