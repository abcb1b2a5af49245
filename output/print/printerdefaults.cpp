#include "output/print/printerdefaults.h"

#include "engine/model/formdocument.h"
#include "output/print/qtprintsupport.h"

#include <QPageLayout>
#include <QPageSize>
// The printer's place in the class tree only: its calls go through QtPrint().
#include <QPrinter>

#include <algorithm>
#include <cmath>

PrinterDefaults::PrinterDefaults(const PrinterSystem &printers) : m_printers(&printers) {}

PrinterDefaults PrinterDefaults::ForFile(const PrinterSystem &printers)
{
    PrinterDefaults file(printers);
    file.m_file = true;
    return file;
}

QString PrinterDefaults::deviceName() const
{
    if (m_file)
        return QString();
    return m_printerName.isEmpty() ? m_printers->defaultPrinterName() : m_printerName;
}

int PrinterDefaults::SelectPrinterByName(const QString &name)
{
    if (name.isEmpty()) {
        m_printerName.clear();
        settings = PrinterJobSettings{};
        return 1;
    }
    // Queue names do not depend on letter case.
    QString installed;
    for (const QString &candidate : m_printers->printerNames()) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0) {
            installed = candidate;
            break;
        }
    }
    if (installed.isEmpty())
        return 0;
    if (installed.compare(deviceName(), Qt::CaseInsensitive) == 0 && hasDefaults())
        return 1;
    m_printerName = installed;
    settings = PrinterJobSettings{};
    return 1;
}

int PrinterDefaults::SelectPaperByName(const QString &name, int orientationFlag, int width,
                                       int length, int source, int copies, int duplex)
{
    if (name.isEmpty())
        return 1;
    const int code = PaperCodeFromName(name);
    if (code == kPaperCodeNone)
        return 1;
    ApplyPaperToPrinterDefaults(code, orientationFlag == 1 ? 2 : 1, width, length, source,
                                copies, duplex);
    return 1;
}

int PrinterDefaults::SelectFormPaper(const PaperSettings &paper)
{
    return SelectPaperByName(paper.m_szPaperName, paper.m_nOrientation, paper.m_nPaperWidth,
                             paper.m_nPaperHeight, 0, 1, 1);
}

bool PrinterDefaults::paperFits(int code, int width, int length) const
{
    // A user size fits when it is set, as a custom media or a paper of that size.
    if (code == kPaperUser)
        return settings.paperWidth == width && settings.paperLength == length
               && (settings.paperCode == kPaperUser || !settings.paperName.isEmpty());
    return settings.paperCode == code;
}

void PrinterDefaults::setPaper(int code, int width, int length)
{
    settings.paperName.clear();
    settings.paperCode = code;
    if (code == kPaperUser) {
        // A printer paper of exactly that size serves; else the job gets a custom media.
        PrinterPaper paper;
        if (FindPrinterFormBySize(deviceName(), width, length, &paper, *m_printers)) {
            settings.paperName = paper.name;
            settings.paperCode = paper.code;
        }
    }
    settings.paperWidth = width;
    settings.paperLength = length;
}

int PrinterDefaults::ApplyPaperToPrinterDefaults(int code, int orientation, int width,
                                                 int length, int source, int copies,
                                                 int duplex)
{
    if (!hasDefaults())
        return 0;
    if (paperFits(code, width, length) && settings.duplex == duplex && settings.orientation == orientation
        && settings.copies == copies && (source == 0 || settings.source == source))
        return 1;
    setPaper(code, width, length);
    if (source)
        settings.source = source;
    if (orientation)
        settings.orientation = orientation;
    settings.copies = copies;
    settings.duplex = duplex;
    return 1;
}

int PrinterDefaults::ApplyFormPaperToPrinter(const PaperSettings &paper)
{
    const QString name = paper.m_szPaperName;
    if (name.isEmpty())
        return 1;
    // Postcards and continuous papers take the printer's own code (Letter
    // where it has none); an unknown name leaves the printer's paper.
    const int code = PaperCodeFromName(name, true, deviceName(), *m_printers);
    if (code == kPaperCodeNone)
        return 1;
    return PreparePrinterPaper(code, paper.m_nOrientation == 1 ? 2 : 1, paper.m_nPaperWidth,
                               paper.m_nPaperHeight, 0, 0, 0);
}

int PrinterDefaults::PreparePrinterPaper(int code, int orientation, int width, int length,
                                         int source, int copies, int duplex)
{
    if (!hasDefaults())
        return 0;
    auto fits = [](int current, int wanted) { return wanted == 0 || current == wanted; };
    // Code 0 keeps the paper the printer has.
    const bool paperKept = code == kPaperCodeNone || paperFits(code, width, length);
    if (paperKept && fits(settings.orientation, orientation) && fits(settings.copies, copies)
        && fits(settings.source, source) && fits(settings.duplex, duplex))
        return 1;
    if (!paperKept)
        setPaper(code, width, length);
    if (orientation)
        settings.orientation = orientation;
    if (source)
        settings.source = source;
    if (copies)
        settings.copies = copies;
    if (duplex)
        settings.duplex = duplex;
    return 1;
}

namespace {

// The page size a job's settings ask for: the paper of their code, else
// their own size.
QPageSize pageSizeOf(const PrinterJobSettings &settings)
{
    QPageSize size;
    int width = settings.paperWidth, length = settings.paperLength;
    if (settings.paperCode != kPaperUser && settings.paperCode != kPaperCodeNone)
        size = QPageSize(QPageSize::id(settings.paperCode));
    if (!size.isValid()
        && ((width > 0 && length > 0) || PaperSizeOfCode(settings.paperCode, &width, &length)))
        size = QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter,
                         settings.paperName, QPageSize::ExactMatch);
    return size;
}

QPageLayout::Orientation orientationOf(const PrinterJobSettings &settings)
{
    return settings.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A queue's printable area is its own for each paper: Qt keeps the margins
// a printer had when its paper changes (those of the queue's default paper),
// which may lie inside the new paper's printable area and clip what is drawn
// there. The margins become the least the queue allows on the paper.
void takeQueueMargins(QPagedPaintDevice &printer)
{
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

} // namespace

bool PrinterDefaults::ChangeJobPaper(QPagedPaintDevice &printer) const
{
    const QPageLayout now = printer.pageLayout();
    const QPageSize size = pageSizeOf(settings);
    const bool sized = size.isValid() && !size.isEquivalentTo(now.pageSize());
    const bool turned = orientationOf(settings) != now.orientation();
    if (sized)
        printer.setPageSize(size);
    if (turned)
        printer.setPageOrientation(orientationOf(settings));
    QtPrintSupport *qt = QtPrint();
    if ((sized || turned) && qt && qt->printsNatively(printer))
        takeQueueMargins(printer);
    return sized || turned;
}

void PrinterDefaults::ConfigurePrinter(QPrinter &printer) const
{
    // Qt's print support is reached through its module (QtPrint); a printer
    // is the paged paint device it derives from.
    QPagedPaintDevice &device = printer;
    QtPrintSupport *qt = QtPrint();
    if (!qt)
        return;
    const bool native = qt->printsNatively(device);
    if (native && !deviceName().isEmpty())
        qt->setPrinterName(device, deviceName());
    if (const QPageSize size = pageSizeOf(settings); size.isValid())
        device.setPageSize(size);
    device.setPageOrientation(orientationOf(settings));
    if (native)
        takeQueueMargins(device);
    qt->setCopyCount(device, std::clamp(settings.copies, kMinCopies, kMaxCopies));
    qt->setCollateCopies(device, settings.collate);
    qt->setDuplex(device, settings.duplex);
    // A bin the queue does not list leaves its input slot alone.
    if (settings.source == 0 || !native)
        return;
    // The queue's tray of that number goes with the job as its "InputSlot";
    // where Qt lists the sources itself, as its paper source.
    for (const PaperBin &bin : m_printers->paperBins(deviceName())) {
        if (bin.bin == settings.source && !bin.key.isEmpty()) {
            qt->setQueueOptions(device, {QStringLiteral("InputSlot"), bin.key});
            return;
        }
    }
    const std::vector<int> bins = m_printers->paperSources(deviceName());
    const int source = PaperSourceToQt(settings.source);
    if (source >= 0 && std::find(bins.begin(), bins.end(), settings.source) != bins.end())
        qt->setPaperSource(device, source);
}

void PrinterDefaults::TakeFromPrinter(QPagedPaintDevice &device, bool pageChosen)
{
    QtPrintSupport *qt = QtPrint();
    if (!qt)
        return;
    const bool native = qt->printsNatively(device);
    if (native) {
        // Another printer chosen keeps the job's settings; a paper of the
        // user's size is looked for on it again.
        const QString chosen = qt->printerName(device);
        if (!chosen.isEmpty() && chosen.compare(deviceName(), Qt::CaseInsensitive) != 0
            && m_printers->hasPrinter(chosen)) {
            m_printerName = chosen;
            if (settings.paperCode == kPaperUser || !settings.paperName.isEmpty())
                setPaper(kPaperUser, settings.paperWidth, settings.paperLength);
        }
    }
    const QPageLayout layout = device.pageLayout();
    settings.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    if (pageChosen) {
        const QPageSize size = layout.pageSize();
        const QSizeF mm = size.size(QPageSize::Millimeter);
        const int width = int(std::lround(mm.width() * 10));
        const int length = int(std::lround(mm.height() * 10));
        const int code = size.windowsId();
        if (size.id() != QPageSize::Custom && code > 0 && code != kPaperUser)
            setPaper(code, width, length);
        else if (width > 0 && length > 0)
            setPaper(kPaperUser, width, length);
    }
    settings.copies = std::clamp(qt->copyCount(device), kMinCopies, kMaxCopies);
    settings.collate = settings.copies > 1 && qt->collateCopies(device);
    settings.duplex = qt->duplex(device);
    if (!native)
        return;
    const QStringList options = qt->queueOptions(device);
    const std::vector<PaperBin> bins = m_printers->paperBins(deviceName());
    const qsizetype slot = options.indexOf(QStringLiteral("InputSlot"));
    for (const PaperBin &bin : bins) {
        const bool handed = slot >= 0 && slot % 2 == 0 && slot + 1 < options.size()
                            && bin.key == options.at(slot + 1);
        if (handed || (slot < 0 && pageChosen && bin.isDefault)) {
            settings.source = bin.bin;
            return;
        }
    }
}
