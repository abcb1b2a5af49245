#pragma once
// The printers of the system as the print code sees them: their names, the
// default printer, each printer's papers (name, size in 0.1 mm, paper code)
// and paper sources (bin numbers). The one implementation asks Qt's print
// classes (CUPS underneath); tests hand in a list of their own, so that
// nothing here needs a printer.

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// A paper source (bin) of a printer with the name the printer gives it.
struct PaperBin {
    QString name;
    int bin = 0;
    QString key;  // the queue's own word for it (its "InputSlot" choice); empty when none
    bool isDefault = false;  // the tray the queue takes when a job names none
    QString listName = {};   // what the queue calls its list of trays ("Media Source")
};

// One paper a printer offers.
struct PrinterPaper {
    QString name;
    int width = 0;   // 0.1 mm, portrait
    int length = 0;  // 0.1 mm
    int code = 0;    // paper code (1 Letter, 9 A4, 43 postcard ...); 256 for a size without one
};

// What the print queue says of itself (libcups on this platform).
struct PrinterQueueInfo {
    int state = 0;          // 0 ready, 1 paused, 2 anything else (stopped, busy)
    int queuedJobs = 0;     // jobs waiting or printing
    QString makeAndModel;   // the driver's make and model
    QString deviceUri;      // where the queue sends its jobs
    QString info;           // the queue's own description
    bool acceptingJobs = true;  // false: the queue refuses new jobs (cupsreject)
};

class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;

    // The installed printers (queues), in the system's order.
    virtual QStringList printerNames() const = 0;
    // The default printer's name; empty when there is none.
    virtual QString defaultPrinterName() const = 0;
    // The papers of a printer; false when the printer cannot be opened.
    virtual bool papers(const QString &printer, std::vector<PrinterPaper> *out) const = 0;
    // The paper sources (bin numbers: 1 upper, 2 lower, 4 manual, 7 automatic ...)
    // the printer lists; empty when it lists none.
    virtual std::vector<int> paperSources(const QString &printer) const = 0;
    // The named paper sources of a printer, in the printer's order; empty when
    // the printer names none (Qt names no bins on this platform).
    virtual std::vector<PaperBin> paperBins(const QString &printer) const
    {
        (void)printer;
        return {};
    }

    // The queue's state and details; false when the queue cannot be read.
    virtual bool queueInfo(const QString &printer, PrinterQueueInfo *out) const
    {
        (void)printer, (void)out;
        return false;
    }

    // Whether a printer of that name is installed (names compare exactly).
    bool hasPrinter(const QString &printer) const { return printerNames().contains(printer); }
};

// The printers through QPrinterInfo.
class QtPrinterSystem : public PrinterSystem
{
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    bool papers(const QString &printer, std::vector<PrinterPaper> *out) const override;
    std::vector<int> paperSources(const QString &printer) const override;
    // The queue's "InputSlot" choices in the queue's order, each with the
    // bin number a form keeps for it (PaperBinOfSlot); none when the queue
    // names none (or has no description).
    std::vector<PaperBin> paperBins(const QString &printer) const override;
    bool queueInfo(const QString &printer, PrinterQueueInfo *out) const override;
};

// A fixed list, for tests and for hosts that print to files only.
class ListedPrinterSystem : public PrinterSystem
{
public:
    struct Printer {
        QString name;
        std::vector<PrinterPaper> papers;
        std::vector<int> sources;
    };
    std::vector<Printer> printers;
    // The named bins of a printer, by printer name.
    std::map<QString, std::vector<PaperBin>> bins;
    QString defaultName;
    // The queue details of a printer, by printer name.
    std::map<QString, PrinterQueueInfo> queues;

    QStringList printerNames() const override;
    QString defaultPrinterName() const override { return defaultName; }
    bool papers(const QString &printer, std::vector<PrinterPaper> *out) const override;
    std::vector<int> paperSources(const QString &printer) const override;
    std::vector<PaperBin> paperBins(const QString &printer) const override;
    bool queueInfo(const QString &printer, PrinterQueueInfo *out) const override;
};

// The bin number a form keeps for a queue's tray: the standard trays by their
// word (Upper 1, Lower 2, Middle 3, Manual 4, Envelope 5, EnvManual 6, Auto 7,
// Tractor 8, SmallFormat 9, LargeFormat 10, LargeCapacity 11, Cassette 14,
// FormSource 15, compared without regard to case), any other tray 256 + its
// place in the queue's list (from 1), as a driver numbers its own trays.
int PaperBinOfSlot(const QString &key, int place);

// The bin number of the first of the printer's bins whose name, cut to the
// 24 characters a bin name holds, equals `name` exactly, else of the first
// whose queue word (its "InputSlot" choice) is `name`; 0 when none is.
int FindPaperBinByName(const PrinterSystem &printers, const QString &printer,
                       const QString &name);

// The process's printers: the Qt ones unless a host or test set others (not owned).
PrinterSystem &SystemPrinters();
void SetSystemPrinters(PrinterSystem *printers);

// The QPrinter::PaperSource of a bin number; -1 for a bin Qt has no source for.
int PaperSourceToQt(int bin);

// A printer that writes files (a PDF queue) rather than paper: its device
// URI goes to cups-pdf or a file, or its make and model names PDF. Printers
// that are not found are not electronic.
bool IsElectronicPrinter(const QString &printer, const PrinterSystem &printers = SystemPrinters());

// A job's hand-over to a queue, for a print run. Qt hands the queue its job
// as the job's painter ends and keeps libcups' answer to itself, so the run
// asks the queue just before whether it takes jobs now (a reason when it
// refuses them, "the queue is not accepting jobs"; empty otherwise, also
// when the queue cannot be asked) and reads libcups' answer to this
// thread's last request just after (its IPP status name, such as
// "server-error-not-accepting-jobs", when it failed; empty when it did not).
QString QueueRefusingJobs(const QString &printer);
QString LastQueueAnswer();

// The paper code of a printer's paper named exactly `paperName`; 0 when the
// printer or the paper is not found.
int FindPrinterPaperByName(const QString &printer, const QString &paperName,
                           const PrinterSystem &printers = SystemPrinters());
