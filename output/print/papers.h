#pragma once
// The paper vocabulary of forms: paper names to paper codes, the names the
// paper dialog lists, continuous-paper names, and the printer's own code for
// postcards and continuous paper found by the patterns of its paper names.
// Sizes are in 0.1 mm, width first, as for a sheet in portrait.

#include "output/print/printersystem.h"

#include <QString>
#include <QStringList>

constexpr int kPaperCodeNone = 0;
constexpr int kPaperLetter = 1;
constexpr int kPaperA4 = 9;
constexpr int kPaperPostcard = 43;
constexpr int kPaperContinuous10x11 = 45;
constexpr int kPaperContinuous15x11 = 46;
constexpr int kPaperDoublePostcard = 69;
constexpr int kPaperUser = 256;

// The paper code of a name (compared without regard to case), or
// kPaperCodeNone. With lookUpOnPrinter the postcard, double postcard and the
// two continuous papers take the code the printer itself uses
// (FindPrinterPaperByKind over the papers of `printer`; an empty printer name:
// no printer defaults).
int PaperCodeFromName(const QString &name, bool lookUpOnPrinter = false,
                      const QString &printer = QString(),
                      const PrinterSystem &printers = SystemPrinters());

// The 13 names of the paper table, in its order; answers 13.
int ListPaperNames(QStringList &out);

// 1 when a printer's paper name denotes continuous paper of 10 x 11 inch
// (type 1) or 15 x 11 inch (type 2).
int IsContinuousInchPaperName(int type, const QString &name);

// The code of the printer's paper of a kind (43 postcard, 45 and 46
// continuous paper, 69 double postcard), found by its name (or, for a queue
// naming its papers in another language, by the kind's own code). Without a
// printer: the kind itself. A printer that cannot be opened or has no such
// paper: 1 (Letter), as the print run's paper.
int FindPrinterPaperByKind(int kind, const QString &printer,
                           const PrinterSystem &printers = SystemPrinters());

// The first paper of the printer whose size is width x length (0.1 mm):
// true with the paper.
bool FindPrinterFormBySize(const QString &printer, int width, int length, PrinterPaper *found,
                           const PrinterSystem &printers = SystemPrinters());

// The size (0.1 mm, portrait) of a paper code with a built-in size; false for others.
bool PaperSizeOfCode(int code, int *width, int *length);
