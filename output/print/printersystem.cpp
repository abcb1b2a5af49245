/*
 * Answers what printers there are, which papers and trays they have and how their queues stand.
 * QtPrinterSystem takes names and papers from Qt's print support and trays and queue state from
 * libcups, while ListedPrinterSystem answers from lists held in memory. SystemPrinters chooses the
 * system that callers get, and the look-up functions that take a PrinterSystem work on either
 * kind. QueueRefusingJobs and LastQueueAnswer go straight to libcups, whatever system is set. When
 * Qt's print support or libcups is not there, the answers are empty or false.
 */
#include "output/print/printersystem.h"

#include "output/print/qtprintsupport.h"
#include "platform/sharedlibrary.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <QPageSize>
// QPrinter's paper-source numbers only: its calls go through QtPrint().
#include <QPrinter>
#ifdef Q_OS_WIN
#include <QPrinterInfo>
#endif

#include <cmath>

#include <unistd.h>

namespace {

// Not owned: the object set here must live until another one, or null, replaces it. Null means the
// built-in QtPrinterSystem.
PrinterSystem *g_printers = nullptr;

// Qt's sources against the bin numbers forms and settings use.
struct SourceBin {
    QPrinter::PaperSource source;
    int bin;
};
// Read in both directions: paperSources turns a Qt source into a bin, PaperSourceToQt a bin into a
// source. The numbers agree with the slot names in PaperBinOfSlot, so a change here belongs there
// too. Bins 12 and 13 have no entry.
const SourceBin kSourceBins[] = {
    {QPrinter::Upper, 1},          {QPrinter::Lower, 2},        {QPrinter::Middle, 3},
    {QPrinter::Manual, 4},         {QPrinter::Envelope, 5},     {QPrinter::EnvelopeManual, 6},
    {QPrinter::Auto, 7},           {QPrinter::Tractor, 8},      {QPrinter::SmallFormat, 9},
    {QPrinter::LargeFormat, 10},   {QPrinter::LargeCapacity, 11}, {QPrinter::Cassette, 14},
    {QPrinter::FormSource, 15},
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// libcups, opened when a queue is first asked about; Qt's print plugin
// loads it for its own printing, so printing alone loads it once.
struct Cups {
    // The types come from the CUPS headers, so each pointer has the signature of the function
    // whose address is loaded into it. A function added here also needs its name in the list in
    // cups().
    decltype(&::cupsGetPPD2) getPPD2 = nullptr;
    decltype(&::ppdOpenFile) ppdOpenFile = nullptr;
    decltype(&::ppdFindOption) ppdFindOption = nullptr;
    decltype(&::ppdClose) ppdClose = nullptr;
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsGetJobs2) getJobs2 = nullptr;
    decltype(&::cupsFreeJobs) freeJobs = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::ippErrorString) errorName = nullptr;
    QString error;  // why there is no libcups; empty when loaded
};
#pragma GCC diagnostic pop

// Null, with one line on the error output once, when libcups cannot be
// loaded: the queue then reads as unknown, as a queue the scheduler does not
// know does.
const Cups *cups()
{
    // The initialiser runs on the first call only, so a failed load is remembered and not tried
    // again while the process lives.
    static const Cups api = [] {
        Cups c;
        c.error = platform::OpenSharedLibrary("libcups.so.2",
                                              {{"cupsGetPPD2", c.getPPD2},
                                               {"ppdOpenFile", c.ppdOpenFile},
                                               {"ppdFindOption", c.ppdFindOption},
                                               {"ppdClose", c.ppdClose},
                                               {"cupsGetNamedDest", c.getNamedDest},
                                               {"cupsGetOption", c.getOption},
                                               {"cupsFreeDests", c.freeDests},
                                               {"cupsGetJobs2", c.getJobs2},
                                               {"cupsFreeJobs", c.freeJobs},
                                               {"cupsLastError", c.lastError},
                                               {"ippErrorString", c.errorName}});
        if (!c.error.isEmpty())
            qWarning("%s", qPrintable(c.error));
        return c;
    }();
    return api.error.isEmpty() ? &api : nullptr;
}

} // namespace

QStringList QtPrinterSystem::printerNames() const
{
    QtPrintSupport *qt = QtPrint();
    return qt ? qt->printerNames() : QStringList();
}

QString QtPrinterSystem::defaultPrinterName() const
{
    QtPrintSupport *qt = QtPrint();
    return qt ? qt->defaultPrinterName() : QString();
}

bool QtPrinterSystem::papers(const QString &printer, std::vector<PrinterPaper> *out) const
{
    // Cleared before anything can fail, so a false answer leaves an empty list and not the papers
    // of an earlier printer.
    out->clear();
    QtPrintSupport *qt = QtPrint();
    QList<QPageSize> sizes;
    if (!qt || !qt->pageSizes(printer, &sizes))
        return false;
    for (const QPageSize &size : sizes) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        PrinterPaper paper;
        paper.name = size.name();
        // Sizes are kept in 0.1 mm: A4's 210 mm becomes 2100. Rounding matters because a product
        // just below a whole number, as 215.9 times 10 may give, would be cut to one less.
        paper.width = int(std::lround(mm.width() * 10));
        paper.length = int(std::lround(mm.height() * 10));
        // A size without a Windows number gets 256, the code under which job settings go by width
        // and length.
        paper.code = size.windowsId() > 0 ? size.windowsId() : 256;
        out->push_back(paper);
    }
    return true;
}

std::vector<int> QtPrinterSystem::paperSources(const QString &printer) const
{
    // Qt lists a printer's sources on Windows only; elsewhere the queue's
    // input slot is left to the queue.
    std::vector<int> bins;
#ifdef Q_OS_WIN
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return bins;
    QPrinter probe(info);
    // Sources without an entry in kSourceBins are left out, as there is no bin number to report
    // for them.
    for (QPrinter::PaperSource source : probe.supportedPaperSources())
        for (const SourceBin &s : kSourceBins)
            if (s.source == source)
                bins.push_back(s.bin);
#else
    (void)printer;
#endif
    return bins;
}

std::vector<PaperBin> QtPrinterSystem::paperBins(const QString &printer) const
{
    std::vector<PaperBin> bins;
    if (printer.isEmpty())
        return bins;
    // The queue's description names its trays; the scheduler hands it over
    // as a temporary file. Only the description is asked for: no program
    // runs and nothing is sent to the queue.
    const Cups *c = cups();
    if (!c)
        return bins;
    const char *file = c->getPPD2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData());
    if (!file)
        return bins;
    // The path is copied because libcups returns it in a buffer of its own that its next such call
    // overwrites; it is needed again for the unlink.
    const QByteArray path(file);
    if (ppd_file_t *ppd = c->ppdOpenFile(path.constData())) {
        // A description without an "InputSlot" option leaves the list empty, and the clean-up
        // below still runs.
        if (ppd_option_t *slot = c->ppdFindOption(ppd, "InputSlot")) {
            for (int i = 0; i < slot->num_choices; ++i) {
                const ppd_choice_t &choice = slot->choices[i];
                const QString key = QString::fromUtf8(choice.choice);
                const QString text = QString::fromUtf8(choice.text).trimmed();
                // A choice without a readable text goes by its key. The place counts from 1, so an
                // unknown key in the first choice gets bin 257.
                bins.push_back({text.isEmpty() ? key : text, PaperBinOfSlot(key, i + 1), key,
                                qstrcmp(choice.choice, slot->defchoice) == 0,
                                QString::fromUtf8(slot->text).trimmed()});
            }
        }
        // The choices belong to the description, so it is closed only after their texts have been
        // copied into the bins.
        c->ppdClose(ppd);
    }
    // The temporary file is the caller's to remove, and it goes even when the description could
    // not be opened.
    unlink(path.constData());
    return bins;
}

bool QtPrinterSystem::queueInfo(const QString &printer, PrinterQueueInfo *out) const
{
    const Cups *c = cups();
    if (!c)
        return false;
    const QByteArray name = printer.toUtf8();
    cups_dest_t *dest = c->getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return false;
    // A missing option comes back as null and reads as an empty string. The values live inside
    // dest, so each one has to be read before freeDests.
    auto option = [c, dest](const char *key) {
        return QString::fromUtf8(c->getOption(key, dest->num_options, dest->options));
    };
    *out = PrinterQueueInfo{};
    // A missing state converts to 0 and is taken as idle.
    const int state = option("printer-state").toInt();
    // IPP: 3 idle, 4 processing, 5 stopped.
    out->state = state == 3 || state == 0 ? 0 : state == 5 ? 1 : 2;
    out->makeAndModel = option("printer-make-and-model");
    out->deviceUri = option("device-uri");
    out->info = option("printer-info");
    // Only the word "false" means refusing, so a queue that does not report this counts as
    // accepting.
    out->acceptingJobs = option("printer-is-accepting-jobs") != u"false";
    c->freeDests(1, dest);
    cups_job_t *jobs = nullptr;
    // The 0 asks for the jobs of all users, not just the caller's. A failed request returns a
    // negative count, which is stored as no waiting jobs.
    const int count = c->getJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0,
                                  CUPS_WHICHJOBS_ACTIVE);
    out->queuedJobs = std::max(0, count);
    if (jobs)
        c->freeJobs(count, jobs);
    return true;
}

QString QueueRefusingJobs(const QString &printer)
{
    // An empty answer means that the queue accepts jobs or that nothing could be learned about it,
    // so it does not prove that the queue exists.
    const Cups *c = cups();
    if (!c || printer.isEmpty())
        return QString();
    // A name with an instance ("queue/instance") is the queue's.
    const QByteArray name = printer.section(u'/', 0, 0).toUtf8();
    cups_dest_t *dest = c->getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return QString();
    // Copied into a QString here because the option's text is released together with dest.
    const QString accepting = QString::fromUtf8(
        c->getOption("printer-is-accepting-jobs", dest->num_options, dest->options));
    c->freeDests(1, dest);
    return accepting == u"false" ? QStringLiteral("the queue is not accepting jobs") : QString();
}

QString LastQueueAnswer()
{
    const Cups *c = cups();
    if (!c)
        return QString();
    // This is the status of the latest libcups request on this thread, so it must be read before
    // another request replaces it. Statuses below the first error code are forms of success and
    // give an empty text.
    const ipp_status_t status = c->lastError();
    return status >= IPP_STATUS_ERROR_BAD_REQUEST ? QString::fromUtf8(c->errorName(status))
                                                  : QString();
}

int PaperBinOfSlot(const QString &key, int place)
{
    struct Slot {
        const char16_t *key;
        int bin;
    };
    static const Slot kSlots[] = {
        {u"Upper", 1},        {u"Lower", 2},         {u"Middle", 3},         {u"Manual", 4},
        {u"Envelope", 5},     {u"EnvManual", 6},     {u"Auto", 7},           {u"Tractor", 8},
        {u"SmallFormat", 9},  {u"LargeFormat", 10},  {u"LargeCapacity", 11}, {u"Cassette", 14},
        {u"FormSource", 15},
    };
    // Letter case does not matter, so "upper" gives 1 like "Upper".
    for (const Slot &s : kSlots) {
        if (key.compare(QStringView(s.key), Qt::CaseInsensitive) == 0)
            return s.bin;
    }
    // Starting above 256 keeps these numbers clear of the table's: an unknown key in place 3 gives
    // 259. The number follows the tray's place, so it changes when the queue lists its choices in
    // another order.
    return 256 + place;
}

QStringList ListedPrinterSystem::printerNames() const
{
    QStringList names;
    for (const Printer &p : printers)
        names << p.name;
    return names;
}

bool ListedPrinterSystem::papers(const QString &printer, std::vector<PrinterPaper> *out) const
{
    // An unknown printer leaves the list empty and answers false, as QtPrinterSystem does; names
    // here must match in letter case too.
    out->clear();
    for (const Printer &p : printers) {
        if (p.name == printer) {
            *out = p.papers;
            return true;
        }
    }
    return false;
}

std::vector<int> ListedPrinterSystem::paperSources(const QString &printer) const
{
    for (const Printer &p : printers)
        if (p.name == printer)
            return p.sources;
    return {};
}

std::vector<PaperBin> ListedPrinterSystem::paperBins(const QString &printer) const
{
    // Bins are kept apart from the printer list, so a listed printer without an entry here simply
    // has no trays.
    const auto it = bins.find(printer);
    return it != bins.end() ? it->second : std::vector<PaperBin>{};
}

int FindPaperBinByName(const PrinterSystem &printers, const QString &printer,
                       const QString &name)
{
    // 0 stands for no tray found, which job settings read as the printer's own choice.
    if (printer.isEmpty() || name.isEmpty())
        return 0;
    constexpr int kBinNameChars = 24;
    const std::vector<PaperBin> bins = printers.paperBins(printer);
    // Tray names are cut to 24 characters before comparing, so a longer name passed in cannot
    // match here. Of trays alike in their first 24 characters the first listed wins. All names are
    // tried before any key, so a name beats another tray's equal key.
    for (const PaperBin &b : bins)
        if (b.name.left(kBinNameChars) == name)
            return b.bin;
    // The queue's own word for a tray (its "InputSlot" choice, as lpoptions
    // lists it) names it as well.
    for (const PaperBin &b : bins)
        if (!b.key.isEmpty() && b.key == name)
            return b.bin;
    return 0;
}

PrinterSystem &SystemPrinters()
{
    static QtPrinterSystem qt;
    // Chosen anew on each call. A reference taken earlier, such as the one PrinterDefaults keeps
    // as a pointer, does not follow a later SetSystemPrinters.
    return g_printers ? *g_printers : qt;
}

void SetSystemPrinters(PrinterSystem *printers)
{
    g_printers = printers;
}

int PaperSourceToQt(int bin)
{
    for (const SourceBin &s : kSourceBins)
        if (s.bin == bin)
            return int(s.source);
    // Not 0, because that is the value of Qt's Upper source; callers test for a negative result.
    return -1;
}

bool ListedPrinterSystem::queueInfo(const QString &printer, PrinterQueueInfo *out) const
{
    const auto q = queues.find(printer);
    if (q == queues.end())
        return false;
    *out = q->second;
    return true;
}

bool IsElectronicPrinter(const QString &printer, const PrinterSystem &printers)
{
    PrinterQueueInfo queue;
    // A queue that cannot be asked is treated as an ordinary printer.
    if (printer.isEmpty() || !printers.queueInfo(printer, &queue))
        return false;
    // The scheme is the part before the first colon, in small letters: "CUPS-PDF:/" gives
    // "cups-pdf". A model text naming PDF is enough by itself, whatever the scheme.
    const QString scheme = queue.deviceUri.section(u':', 0, 0).toLower();
    return scheme == u"cups-pdf" || scheme == u"file" || queue.makeAndModel.contains(u"PDF")
           || queue.makeAndModel.contains(u"pdf");
}

int FindPrinterPaperByName(const QString &printer, const QString &paperName,
                           const PrinterSystem &printers)
{
    std::vector<PrinterPaper> list;
    if (printer.isEmpty() || !printers.papers(printer, &list))
        return 0;
    // The name must match exactly, and the first such paper gives the code. An unknown printer or
    // name gives 0, which PreparePrinterPaper takes as keeping the present paper.
    for (const PrinterPaper &p : list) {
        if (p.name == paperName)
            return p.code;
    }
    return 0;
}
