// The module behind QtPrintSupport: every call into Qt's print support that
// the print code makes. It links Qt's print support and nothing of ours.

#include "output/print/qtprintsupport.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The print engine's key for the options a job hands the queue; Qt's own
// print dialog sets them through the same key.
constexpr auto kQueueOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Gives null for a paged device that is no QPrinter, such as a QPdfWriter. The methods below that
// take a device then do nothing or return a neutral value, so callers may pass either kind.
QPrinter *printerOf(QPagedPaintDevice &device)
{
    return dynamic_cast<QPrinter *>(&device);
}

// Holds no data of its own: settings live in the device passed in, or in Qt's list of printers.
class Module final : public QtPrintSupport
{
public:
    QStringList printerNames() override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }
    bool pageSizes(const QString &printer, QList<QPageSize> *out) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
        // False means the printer is unknown, and *out is left untouched; a known printer without
        // sizes gives true and an empty list.
        if (info.isNull())
            return false;
        *out = info.supportedPageSizes();
        return true;
    }

    std::unique_ptr<QPagedPaintDevice> newPrinter() override
    {
        // The caller owns the device and sees it only as a QPagedPaintDevice, so printer settings
        // go back through this module.
        return std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    bool printsNatively(QPagedPaintDevice &device) override
    {
        QPrinter *printer = printerOf(device);
        return printer && printer->outputFormat() == QPrinter::NativeFormat;
    }
    void setPdfOutput(QPagedPaintDevice &device) override
    {
        if (QPrinter *printer = printerOf(device))
            printer->setOutputFormat(QPrinter::PdfFormat);
    }
    void setOutputFileName(QPagedPaintDevice &device, const QString &file) override
    {
        // Qt ties the output format to the name: one ending in ".pdf" selects PDF and an empty one
        // returns to native output, undoing an earlier setPdfOutput.
        if (QPrinter *printer = printerOf(device))
            printer->setOutputFileName(file);
    }
    void setDocName(QPagedPaintDevice &device, const QString &name) override
    {
        if (QPrinter *printer = printerOf(device))
            printer->setDocName(name);
    }
    void setPrinterName(QPagedPaintDevice &device, const QString &name) override
    {
        // Qt ignores a name it does not know and keeps the former printer; printerName shows which
        // one is in force.
        if (QPrinter *printer = printerOf(device))
            printer->setPrinterName(name);
    }
    QString printerName(QPagedPaintDevice &device) override
    {
        QPrinter *printer = printerOf(device);
        return printer ? printer->printerName() : QString();
    }
    void setCopyCount(QPagedPaintDevice &device, int copies) override
    {
        if (QPrinter *printer = printerOf(device))
            printer->setCopyCount(copies);
    }
    int copyCount(QPagedPaintDevice &device) override
    {
        QPrinter *printer = printerOf(device);
        return printer ? printer->copyCount() : 1;
    }
    void setCollateCopies(QPagedPaintDevice &device, bool collate) override
    {
        if (QPrinter *printer = printerOf(device))
            printer->setCollateCopies(collate);
    }
    bool collateCopies(QPagedPaintDevice &device) override
    {
        QPrinter *printer = printerOf(device);
        return printer && printer->collateCopies();
    }
    QStringList queueOptions(QPagedPaintDevice &device) override
    {
        QPrinter *printer = printerOf(device);
        // The options sit on the print engine under a key meant for the native one, so a printer
        // set to PDF output gives an empty list and its engine is not asked.
        if (!printer || printer->outputFormat() != QPrinter::NativeFormat)
            return {};
        return printer->printEngine()->property(kQueueOptions).toStringList();
    }
    int duplex(QPagedPaintDevice &device) override
    {
        QPrinter *printer = printerOf(device);
        if (!printer)
            return 1;
        // The numbers are 1 for one side, 2 for the long edge and 3 for the short edge. DuplexAuto
        // is folded into 2, so reading it and passing it to setDuplex sets DuplexLongSide.
        switch (printer->duplex()) {
        case QPrinter::DuplexLongSide:
        case QPrinter::DuplexAuto: return 2;
        case QPrinter::DuplexShortSide: return 3;
        default: return 1;
        }
    }
    void setQueueOptions(QPagedPaintDevice &device, const QStringList &options) override
    {
        QPrinter *printer = printerOf(device);
        if (printer && printer->outputFormat() == QPrinter::NativeFormat)
            printer->printEngine()->setProperty(kQueueOptions, options);
    }
    void setDuplex(QPagedPaintDevice &device, int duplex) override
    {
        QPrinter *printer = printerOf(device);
        if (!printer)
            return;
        // Any number but 2 and 3, 0 included, means one-sided.
        switch (duplex) {
        case 2: printer->setDuplex(QPrinter::DuplexLongSide); break;
        case 3: printer->setDuplex(QPrinter::DuplexShortSide); break;
        default: printer->setDuplex(QPrinter::DuplexNone); break;
        }
    }
    void setPaperSource(QPagedPaintDevice &device, int source) override
    {
        if (QPrinter *printer = printerOf(device))
            printer->setPaperSource(QPrinter::PaperSource(source));
    }
    bool isValid(QPagedPaintDevice &device) override
    {
        QPrinter *printer = printerOf(device);
        return printer && printer->isValid();
    }
    QRectF paperRect(QPagedPaintDevice &device) override
    {
        QPrinter *printer = printerOf(device);
        // Device pixels depend on the printer's resolution: at 600 dpi one inch is 600 units.
        return printer ? printer->paperRect(QPrinter::DevicePixel) : QRectF();
    }
    QRectF pageRect(QPagedPaintDevice &device) override
    {
        QPrinter *printer = printerOf(device);
        return printer ? printer->pageRect(QPrinter::DevicePixel) : QRectF();
    }
    bool printableArea(const QString &name, const QPageSize &size, QRectF *paper,
                       QRectF *printable) override
    {
        // The name is checked first because a fresh QPrinter starts on the default printer and
        // would keep it for an unknown name, giving another printer's margins.
        if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
            return false;
        // A printer of its own is used so that no job's device changes its page size or
        // orientation.
        QPrinter printer;
        printer.setPrinterName(name);
        if (!printer.isValid() || !printer.setPageSize(size))
            return false;
        printer.setPageOrientation(QPageLayout::Portrait);
        // The page layout's least margins are the queue's imageable area.
        QPageLayout layout = printer.pageLayout();
        // minimumMargins answers in the layout's units, so these must be points like the rectangle
        // they are taken from. With A4 at 595 x 842 points and margins of 18 on each side, the
        // printable area is 559 x 806.
        layout.setUnits(QPageLayout::Point);
        *paper = layout.fullRect(QPageLayout::Point);
        *printable = paper->marginsRemoved(layout.minimumMargins());
        return true;
    }
};

} // namespace

// C linkage and default visibility keep the symbol findable under this exact name. The object is
// built on the first call and belongs to the module, so callers must not delete it.
extern "C" __attribute__((visibility("default"))) QtPrintSupport *norvale_qtprint_support()
{
    static Module module;
    return &module;
}
