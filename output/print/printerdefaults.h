#pragma once
// The host's printer defaults: which printer the next job goes to and what
// it is set up with (paper, orientation, copies, duplex, paper source), one
// object per host, written from the form's paper before every print run.
// On the printer these become the job's options (media, orientation,
// copies, collate, sides, input slot); a user paper size takes a paper of the
// printer of exactly that size, else a custom media for the job.

#include "output/print/papers.h"
#include "output/print/printersystem.h"

#include <QString>

class QPagedPaintDevice;
class QPrinter;
struct PaperSettings;

// The copies of one print job wherever they are asked for (a script's
// setCommand, the form, the print dialogs, formtool's --copies).
inline constexpr int kMinCopies = 1;
inline constexpr int kMaxCopies = 999;

// What the next job is set up with (the device mode's counterpart).
struct PrinterJobSettings {
    int paperCode = kPaperA4;  // 256: the size below, a custom media of this job
    int paperWidth = 0;        // 0.1 mm, portrait
    int paperLength = 0;
    QString paperName;         // the printer's paper chosen for a user size
    int orientation = 1;       // 1 portrait, 2 landscape
    int copies = 1;
    bool collate = false;      // copies set by set
    int source = 0;            // bin number; 0 the printer's own choice
    int duplex = 1;            // 1 one-sided, 2 two-sided long edge, 3 short edge

    friend bool operator==(const PrinterJobSettings &, const PrinterJobSettings &) = default;
};

class PrinterDefaults
{
public:
    explicit PrinterDefaults(const PrinterSystem &printers = SystemPrinters());
    // The printer list is held by pointer; a temporary would be gone before the first look-up.
    explicit PrinterDefaults(const PrinterSystem &&) = delete;

    // Defaults for a file (a PDF): any paper a form names, no printer's
    // papers, trays or offsets.
    static PrinterDefaults ForFile(const PrinterSystem &printers);

    // The printer of the defaults: the one chosen, else the system's default;
    // empty when there is none (no printer defaults) and for a file.
    QString deviceName() const;
    bool hasDefaults() const { return m_file || !deviceName().isEmpty(); }
    const PrinterSystem &printers() const { return *m_printers; }

    // Makes a printer the host's printer: 1, or 0 when it is not installed.
    // An empty name falls back to the system's default printer. The current
    // printer named in other letter case keeps its settings.
    int SelectPrinterByName(const QString &name);

    // The set-up path: a name without a paper code changes nothing; always 1.
    int SelectPaperByName(const QString &name, int orientationFlag, int width, int length,
                          int source, int copies, int duplex);
    // The designer's set-up path for a form's paper (print set-up, the paper
    // dialog, a new form): the paper source left, one copy, one-sided.
    int SelectFormPaper(const PaperSettings &paper);
    // source and orientation 0 leave those; copies and duplex are written.
    // 0 without printer defaults.
    int ApplyPaperToPrinterDefaults(int code, int orientation, int width, int length, int source,
                                    int copies, int duplex);

    // The print-run path: the form's paper, postcards and continuous papers
    // looked up on the printer; 1, or 0 without printer defaults.
    int ApplyFormPaperToPrinter(const PaperSettings &paper);
    // 0 in code, orientation, source, copies and duplex leaves that setting.
    int PreparePrinterPaper(int code, int orientation, int width, int length, int source,
                            int copies, int duplex);

    // Sets a printer up for a job with these defaults (the printer's name is
    // set unless the printer writes a file).
    void ConfigurePrinter(QPrinter &printer) const;
    // Puts a printer whose job is open on these defaults' paper and
    // orientation for the pages it starts from here (a control form's pages
    // change paper with their forms); true when they changed.
    bool ChangeJobPaper(QPagedPaintDevice &printer) const;
    // Takes back what a print dialog left on a printer set up by
    // ConfigurePrinter: the printer chosen (kept when the printer writes a
    // file), orientation, copies, collation, sides, and the tray the queue
    // was handed ("InputSlot"). The paper, and the tray when none was
    // handed (the queue's own then), only when `pageChosen`: the user
    // accepted the dialog's page and option settings.
    void TakeFromPrinter(QPagedPaintDevice &printer, bool pageChosen);

    PrinterJobSettings settings;

private:
    bool paperFits(int code, int width, int length) const;
    void setPaper(int code, int width, int length);

    const PrinterSystem *m_printers;
    QString m_printerName;  // empty: the system's default printer
    bool m_file = false;    // the defaults of a file, not of a printer
};
