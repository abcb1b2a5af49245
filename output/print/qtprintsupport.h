#pragma once
// Qt's print support (QPrinter, QPrinterInfo) behind a module of its own,
// libnorvale_qtprint.so, opened the first time a printer is asked about or
// made. Qt's print support needs its widgets: a run that writes PDF, Excel
// or HTML then loads neither (two of the largest libraries a tool's start
// relocates). A printer travels as the paged paint device it is; a caller
// holding a QPrinter passes it as one.

#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class QPagedPaintDevice;

class QtPrintSupport
{
public:
    virtual ~QtPrintSupport() = default;

    virtual QStringList printerNames() = 0;
    virtual QString defaultPrinterName() = 0;
    // The page sizes a printer offers; false when there is no such printer.
    virtual bool pageSizes(const QString &printer, QList<QPageSize> *out) = 0;

    // A new printer at high resolution (device pixels of the printer's own).
    virtual std::unique_ptr<QPagedPaintDevice> newPrinter() = 0;
    // Whether the printer prints on a queue (not into a PDF file).
    virtual bool printsNatively(QPagedPaintDevice &printer) = 0;
    // Writes the printer's jobs into PDF files from now on.
    virtual void setPdfOutput(QPagedPaintDevice &printer) = 0;
    virtual void setOutputFileName(QPagedPaintDevice &printer, const QString &file) = 0;
    virtual void setDocName(QPagedPaintDevice &printer, const QString &name) = 0;
    virtual void setPrinterName(QPagedPaintDevice &printer, const QString &name) = 0;
    virtual QString printerName(QPagedPaintDevice &printer) = 0;
    virtual void setCopyCount(QPagedPaintDevice &printer, int copies) = 0;
    virtual int copyCount(QPagedPaintDevice &printer) = 0;
    // Whether copies are printed set by set (the queue's "Collate").
    virtual void setCollateCopies(QPagedPaintDevice &printer, bool collate) = 0;
    virtual bool collateCopies(QPagedPaintDevice &printer) = 0;
    // Options handed to the queue with the job, name and value in turn (as
    // Qt's own print dialog hands the queue's options to its print engine).
    virtual void setQueueOptions(QPagedPaintDevice &printer, const QStringList &options) = 0;
    virtual QStringList queueOptions(QPagedPaintDevice &printer) = 0;
    // 1 one-sided, 2 long edge, 3 short edge.
    virtual void setDuplex(QPagedPaintDevice &printer, int duplex) = 0;
    virtual int duplex(QPagedPaintDevice &printer) = 0;
    // A source as QPrinter::PaperSource numbers it.
    virtual void setPaperSource(QPagedPaintDevice &printer, int source) = 0;
    virtual bool isValid(QPagedPaintDevice &printer) = 0;
    // The paper and the printable area, in device pixels.
    virtual QRectF paperRect(QPagedPaintDevice &printer) = 0;
    virtual QRectF pageRect(QPagedPaintDevice &printer) = 0;
    // A queue's paper of that size, portrait, and the part of it the queue
    // prints on (its description's imageable area), in points; false when
    // the queue cannot be asked.
    virtual bool printableArea(const QString &printer, const QPageSize &size, QRectF *paper,
                               QRectF *printable) = 0;
};

// The module's entry points, loaded on the first call. Null when the module
// cannot be loaded: the reason goes to the error output once and into *error.
QtPrintSupport *QtPrint(QString *error = nullptr);

// The name the module exports its one function under.
inline constexpr const char *kQtPrintEntry = "norvale_qtprint_support";
