// formtool: the developer's command-line tool for form files. `formtool
// --help` lists every command with its options (the table in commands()).
// Every failure ends with one line on stderr and a non-zero exit.

#include "engine/base/packedform.h"
#include "engine/base/papertable.h"
#include "engine/base/textfile.h"
#include "engine/base/version.h"
#include "engine/grid/design/gridsample.h"
#include "engine/macro/macrocheck.h"
#include "engine/run/drawloop.h"
#include "engine/run/objectkinds.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "engine/crosstable/crosslisting.h"
#include "engine/crosstable/crossobj.h"
#include "engine/table/tablelisting.h"
#include "engine/table/tblprtobj.h"
#include "engine/base/sinks/atomicfilesink.h"
#include "engine/base/sinks/deterministic.h"
#include "output/run/pdfrun.h"
#include "platform/codepage.h"
#include "platform/commandhelp.h"
#include "platform/outofmemory.h"
#include "platform/paths.h"
#include "tools/formtool/exceloutput.h"
#include "tools/formtool/htmloutput.h"
#include "tools/formtool/outputrun.h"
#include "tools/formtool/printcommand.h"
#include "tools/formtool/reportcommand.h"

#include <QBuffer>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// A run has at most one page per record; data files hold far fewer.
constexpr int kMaxRenderPage = 10000000 - 1;
constexpr int kExitCheckFindings = 1;
constexpr int kExitCheckNotRead = 3;  // apart from findings, so scripts can tell them apart

// Writes the drawn page to `out` in one format; false with the reason.
bool writePng(const QImage &page, const QString &out, QString *why)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!page.save(&buffer, "PNG")) {
        *why = QStringLiteral("the image could not be encoded");
        return false;
    }
    return output::writeFileAtomically(out, encoded, why);
}

// What render makes of the run: one page as an image, or the whole run as
// one document.
enum class OutputKind { PageImage, PdfDocument, HtmlPage, ExcelWorkbook };

// The formats render writes, by the output name's extension (any case). A
// name with another extension is refused, never written in another format.
struct OutputFormat {
    const char *extension;
    OutputKind kind;
    bool (*writeImage)(const QImage &page, const QString &out, QString *why);  // page images
};
constexpr OutputFormat kRenderFormats[] = {
    {".png", OutputKind::PageImage, writePng},
    {".pdf", OutputKind::PdfDocument, nullptr},
    {".html", OutputKind::HtmlPage, nullptr},
    {".xlsx", OutputKind::ExcelWorkbook, nullptr},
};
// The resolution of PDF page content, apart from the image formats' limit.
constexpr int kMinPdfDpi = 100;
constexpr int kMaxPdfDpi = 2000;

const OutputFormat *renderFormatFor(const QString &out)
{
    for (const OutputFormat &format : kRenderFormats) {
        if (out.endsWith(QLatin1String(format.extension), Qt::CaseInsensitive))
            return &format;
    }
    return nullptr;
}

QString renderExtensions()
{
    QStringList names;
    for (const OutputFormat &format : kRenderFormats)
        names.append(QLatin1String(format.extension));
    return names.join(QStringLiteral(", "));
}

// Options shared by every command, and those of render.
const QCommandLineOption kHelpOption({QStringLiteral("h"), QStringLiteral("help")},
                                     QStringLiteral("Print this help and exit."));
const QCommandLineOption kVersionOption(QStringLiteral("version"),
                                        QStringLiteral("Print the version and exit."));
const QCommandLineOption kDeterministicOption(
    QStringLiteral("deterministic"),
    QStringLiteral("Write the same bytes on every run (fixed times, identifiers and "
                   "salts)."));
const QCommandLineOption kDpiOption(
    QStringLiteral("dpi"),
    QStringLiteral("Dots per inch, 150 by default: a PNG 1 to %1 (A4 at most 833), a PDF's "
                   "pictures 100 to 2000 (600).")
        .arg(kMaxRenderDpi),
    QStringLiteral("N"), QStringLiteral("150"));
const QCommandLineOption kDataOption(
    QStringLiteral("data"),
    QStringLiteral("Run the form over this data file (CSV or TSV); prints \"pages: N\"."),
    QStringLiteral("DATA"));
const QCommandLineOption kTestDataOption(
    QStringLiteral("test-data"),
    QStringLiteral("PNG: draw the first page with the form's test data, as the designer "
                   "shows it."));
const QCommandLineOption kPageOption(
    QStringLiteral("page"),
    QStringLiteral("PNG: the page of the --data run to draw (1)."),
    QStringLiteral("N"), QStringLiteral("1"));
const QCommandLineOption kEmbedFontsOption(
    QStringLiteral("embed-fonts"),
    QStringLiteral("PDF: embed the TrueType fonts instead of naming CID fonts."));
const QCommandLineOption kPrinterOption(
    QStringLiteral("printer"),
    QStringLiteral("The printer (else the form's own, else the default)."),
    QStringLiteral("NAME"));
const QCommandLineOption kPagesOption(QStringLiteral("pages"),
                                      QStringLiteral("Print pages A to B only."),
                                      QStringLiteral("A-B"));
const QCommandLineOption kCopiesOption(QStringLiteral("copies"),
                                       QStringLiteral("Copies, 1 to 999 (else the form's, else 1)."),
                                       QStringLiteral("N"));
const QCommandLineOption kTrayOption(
    QStringLiteral("tray"),
    QStringLiteral("The paper source: a bin number or the queue's tray name (else the form's)."),
    QStringLiteral("TRAY"));
const QCommandLineOption kSidesOption(
    QStringLiteral("sides"),
    QStringLiteral("1 one-sided, 2 two-sided on the long edge, 3 on the short edge (else the "
                   "form's)."),
    QStringLiteral("N"));
const QCommandLineOption kPdfOption(
    QStringLiteral("pdf"),
    QStringLiteral("Print into this PDF file instead of on a printer."), QStringLiteral("OUT"));

struct Command {
    const char *name;
    QStringList arguments;  // positional, in order
    QString description;
    std::vector<const QCommandLineOption *> options;
};

// Pointers to a command's own options kept in a list elsewhere.
std::vector<const QCommandLineOption *> optionsOf(const QList<QCommandLineOption> &list)
{
    std::vector<const QCommandLineOption *> out;
    for (const QCommandLineOption &option : list)
        out.push_back(&option);
    return out;
}

// Each description is one line of --help; docs/formtool.md says more.
const std::vector<Command> &commands()
{
    static const std::vector<Command> table = {
        {"unpack", {QStringLiteral("IN"), QStringLiteral("OUT")},
         QStringLiteral("Write the text a packed form holds (UTF-8); a plain form's is the file."),
         {}},
        {"pack", {QStringLiteral("IN"), QStringLiteral("OUT")},
         QStringLiteral("Pack a form text (UTF-8, or a plain Shift-JIS form) into a packed form."),
         {}},
        {"resave", {QStringLiteral("IN"), QStringLiteral("OUT")},
         QStringLiteral("Read the form into the engine and write it again, packed."), {}},
        {"render", {QStringLiteral("IN"), QStringLiteral("OUT")},
         QStringLiteral("Draw the form into OUT (%1): a PNG of one page, else every page.")
             .arg(renderExtensions()),
         {&kDpiOption, &kDataOption, &kTestDataOption, &kPageOption, &kEmbedFontsOption}},
        {"html", {QStringLiteral("IN"), QStringLiteral("OUTDIR")},
         QStringLiteral("The HTML run of the form, saved as OUTDIR/<form name>/<form name>.html."),
         {&kDataOption}},
        {"print", {QStringLiteral("IN")},
         QStringLiteral("The print run of the form, on a printer or into a PDF file."),
         {&kDataOption, &kPrinterOption, &kPagesOption, &kCopiesOption, &kTrayOption,
          &kSidesOption, &kPdfOption}},
        {"table", {QStringLiteral("IN")},
         QStringLiteral("List the table's rows and pages (of the --data run, else the sample rows)."),
         {&kDataOption}},
        {"cross", {QStringLiteral("IN")},
         QStringLiteral("List each cross table's rows, pages, column pages and sheets."),
         {&kDataOption}},
        {"spec", {QStringLiteral("IN"), QStringLiteral("OUTDIR")},
         QStringLiteral("Write the form's design report (CSV files) into OUTDIR."),
         optionsOf(SpecOptions())},
        {"source", {QStringLiteral("IN")},
         QStringLiteral("Write a sample program that feeds the form its data."),
         optionsOf(SourceOptions())},
        {"check", {QStringLiteral("IN")},
         QStringLiteral("Check every macro; exit 1 when anything was found, 3 when unreadable."),
         {}},
    };
    return table;
}

const Command *findCommand(const QString &name)
{
    for (const Command &command : commands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

QString commandSyntax(const Command &command)
{
    QString text = QLatin1String(command.name) + u' ' + command.arguments.join(u' ');
    for (const QCommandLineOption *option : command.options)
        text += QStringLiteral(" [") + platform::OptionHelp(*option).words + u']';
    return text;
}

QString helpText()
{
    std::vector<platform::HelpSection> sections;
    platform::HelpSection list{QStringLiteral("Commands"), {}};
    for (const Command &command : commands())
        list.entries.push_back({QLatin1String(command.name) + u' ' + command.arguments.join(u' '),
                                command.description});
    sections.push_back(list);
    for (const Command &command : commands()) {
        if (command.options.empty())
            continue;
        platform::HelpSection own{QStringLiteral("Options of %1").arg(QLatin1String(command.name)),
                                  {}};
        for (const QCommandLineOption *option : command.options)
            own.entries.push_back(platform::OptionHelp(*option));
        sections.push_back(own);
    }
    platform::HelpSection every{QStringLiteral("Options of every command"), {}};
    for (const QCommandLineOption *option : {&kDeterministicOption, &kHelpOption, &kVersionOption})
        every.entries.push_back(platform::OptionHelp(*option));
    sections.push_back(every);
    return platform::CommandHelp(
               {QStringLiteral("formtool [--deterministic] COMMAND ARGUMENTS [OPTIONS]"),
                QStringLiteral("formtool --help | --version")},
               QStringLiteral("Reads, writes, draws and prints form files (.qvf)."), sections)
           + QStringLiteral("\nA failure ends with one line on stderr and a non-zero exit status "
                            "(2: a command line not understood).\n");
}

int usage(const QString &problem = QString())
{
    if (!problem.isEmpty())
        std::fprintf(stderr, "formtool: %s\n", problem.toUtf8().constData());
    QStringList lines;
    for (const Command &command : commands())
        lines.append(commandSyntax(command));
    std::fprintf(stderr, "usage: formtool [--deterministic] %s\n"
                         "       (formtool --help says more)\n",
                 lines.join(QStringLiteral(" | ")).toUtf8().constData());
    return kExitUsage;
}

int fail(const char *command, const QString &reason)
{
    std::fprintf(stderr, "formtool %s: %s\n", command, reason.toUtf8().constData());
    return kExitFailure;
}

// A form's text from a plain (unpacked) form file or a form text: UTF-8, or
// Shift-JIS as plain form files are; a leading byte-order mark is dropped.
bool decodeFormText(QByteArray bytes, QString *text)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    bool ok = false;
    *text = platform::decodeText(bytes, platform::TextCode::Utf8, true, &ok);
    if (!ok)
        *text = platform::decodeText(bytes, platform::TextCode::ShiftJis, true, &ok);
    return ok;
}

int unpack(const QString &in, const QString &out)
{
    // A plain form is no archive (packed forms are zip files): its text is
    // the file itself, written as UTF-8 as a packed form's is, and said so.
    QByteArray bytes;
    QString readError;
    if (QFileInfo(in).size() <= kMaxUnpackedSize
        && platform::readRegularFile(in, kMaxUnpackedSize, &bytes, &readError)
        && !bytes.startsWith("PK")) {
        QString text;
        if (decodeFormText(bytes, &text) && text.startsWith(u'@')) {
            QString why;
            if (!output::writeFileAtomically(out, text.toUtf8(), &why))
                return fail("unpack", out + QStringLiteral(": ") + why);
            std::fprintf(stderr, "formtool unpack: %s is not packed; its text is the file itself "
                                 "(written as UTF-8)\n",
                         in.toUtf8().constData());
            return 0;
        }
    }
    CTextFile file;
    if (!file.Open(in, "r", CTextFile::kOptionPacked + CTextFile::kCodeUtf8))
        return fail("unpack", in + QStringLiteral(": ") + file.lastError());
    QString text;
    QString line;
    while (file.ReadLine(line))
        text += line;
    const bool error = file.hasError();
    const QString reason = file.lastError();
    file.Close();
    if (error)
        return fail("unpack", in + QStringLiteral(": ") + reason);
    if (text.isEmpty())
        return fail("unpack", in + QStringLiteral(": no text in the packed file"));
    QString why;
    if (!output::writeFileAtomically(out, text.toUtf8(), &why))
        return fail("unpack", out + QStringLiteral(": ") + why);
    return 0;
}

int pack(const QString &in, const QString &out)
{
    QByteArray bytes;
    QString error;
    if (QFileInfo(in).size() > kMaxUnpackedSize)
        return fail("pack", in + QStringLiteral(": ") + QString::fromUtf16(kDataTooLargeMessage));
    if (!platform::readRegularFile(in, kMaxUnpackedSize, &bytes, &error))
        return fail("pack", error);
    QString text;
    if (!decodeFormText(bytes, &text))
        return fail("pack", in + QStringLiteral(": neither UTF-8 nor Shift-JIS text"));
    if (text.isEmpty())
        return fail("pack", in + QStringLiteral(": empty file"));
    CTextFile file;
    file.m_nLineEnd = 0;  // the text keeps the line ends it has
    if (!file.Open(out, "w", CTextFile::kOptionPacked + CTextFile::kCodeUtf8))
        return fail("pack", out + QStringLiteral(": ") + file.lastError());
    const bool written = file.WriteLine(text);
    if (!file.Close() || !written)
        return fail("pack", out + QStringLiteral(": ") + file.lastError());
    return 0;
}

// Reads a form into the engine; 0, or the exit code of a failure already reported.
int readForm(const char *command, const QString &path, const QString &shownName,
             CShowCtrl &engine)
{
    CollectingDiagnostics collected;
    engine.SetDiagnostics(&collected);
    const int read = engine.ReadFormAt(path);
    // Later messages are not shown; the failure lines say what went wrong.
    static FunctionDiagnostics discard(nullptr);
    engine.SetDiagnostics(&discard);
    if (read) {
        const QString refused = ReportOpenMessages(command, shownName, collected);
        return refused.isEmpty() ? 0 : fail(command, refused);
    }
    QString reason = engine.FormFileError();
    if (reason.isEmpty())
        reason = collected.lastText(Severity::Warning);
    return fail(command, shownName + QStringLiteral(": not read: ") + reason);
}

int resave(const QString &in, const QString &out)
{
    CShowCtrl engine;
    const QString path = QFileInfo(in).absoluteFilePath();
    if (const int failed = readForm("resave", path, in, engine))
        return failed;
    if (engine.m_doc.header.m_bUnsupportedContent)
        return fail("resave", in + QStringLiteral(": holds content this version does not "
                                                  "keep (saving would lose it)"));
    if (!engine.WriteFormFile(QFileInfo(out).absoluteFilePath()))
        return fail("resave", out + QStringLiteral(": not written: ")
                                  + engine.FormFileError());
    return 0;
}

// Why the form's paper cannot be drawn at `dpi`, or an empty text. An
// unknown paper name is drawn on A4, as the form reader reads it; that is
// said on stderr and the page is drawn. A PDF holds vectors (`image` false):
// only the paper's own size is checked, not the pixels it would take.
QString paperProblem(const CShowCtrl &engine, const QString &in, bool image, int dpi)
{
    const QString &name = engine.m_doc.paper.m_szPaperName;
    const QSize paper = FormPaperSize(engine);
    if (paper.width() <= 0 || paper.height() <= 0)
        return in + QStringLiteral(": the paper \"%1\" is %2 x %3 (0.1 mm): width and height "
                                   "must be above 0")
                        .arg(name).arg(paper.width()).arg(paper.height());
    if (!name.isEmpty() && !IsKnownPaperName(name))
        std::fprintf(stderr, "formtool render: %s: paper \"%s\" is not known; drawn on A4\n",
                     in.toUtf8().constData(), name.toUtf8().constData());
    const int maxDpi = MaxPaperDpi(engine);
    if (maxDpi == 0)
        return in + QStringLiteral(": the paper (%1 x %2 mm) is too large to draw at any "
                                   "resolution")
                        .arg(paper.width() / 10.0).arg(paper.height() / 10.0);
    if (!image)
        return QString();
    if (dpi > maxDpi)
        return QStringLiteral("--dpi %1 is too high for this paper (%2 x %3 mm): at most %4")
            .arg(dpi).arg(paper.width() / 10.0).arg(paper.height() / 10.0).arg(maxDpi);
    // Even a paper of 0.1 mm is a pixel at the highest resolution.
    if (const int minDpi = MinPaperDpi(engine); dpi < minDpi)
        return QStringLiteral("--dpi %1 is too low for this paper (%2 x %3 mm): at least %4")
            .arg(dpi).arg(paper.width() / 10.0).arg(paper.height() / 10.0).arg(minDpi);
    return QString();
}

// Opens the form as the control does; 0, or the exit code of a failure
// already reported.
int openAsControl(const char *command, CShowCtrl &engine, CollectingDiagnostics &collected,
                  const QString &in)
{
    // The tool's user is local: document paths a data file names are theirs.
    engine.SetHostRole({.controlHost = true, .checkMacrosOnOpen = true, .trustDataPaths = true});
    if (engine.OpenForm(nullptr, QFileInfo(in).absoluteFilePath())) {
        const QString refused = ReportOpenMessages(command, in, collected);
        return refused.isEmpty() ? 0 : fail(command, refused);
    }
    const QString reason = !engine.FormFileError().isEmpty()
                               ? engine.FormFileError()
                               : collected.lastText(Severity::Warning);
    return fail(command, in + QStringLiteral(": not read: ") + reason);
}

// Reads the data file into the run of the opened form and counts its pages,
// printing "pages: N"; 0, or the exit code of a failure already reported.
int loadData(CShowCtrl &engine, CollectingDiagnostics &collected, const QString &data)
{
    collected.items.clear();
    if (!LoadData(engine, QFileInfo(data).absoluteFilePath()).read)
        return fail("render", data + QStringLiteral(": not read: ")
                                  + collected.lastText(Severity::Warning));
    // Lines the data reader could not use are listed, one per line, and the
    // run goes on without them.
    for (const QString &message : collected.texts()) {
        for (const QString &line : message.split(u'\n', Qt::SkipEmptyParts))
            std::fprintf(stderr, "formtool render: %s: %s\n", data.toUtf8().constData(),
                         line.toUtf8().constData());
    }
    engine.CountPages(nullptr, 1);
    const int pages = engine.GetPageCount(0);
    std::printf("pages: %d\n", pages);
    std::fflush(stdout);
    // A control form none of whose forms opened has no page to draw: a file
    // of no pages is no document.
    if (pages < 1)
        return fail("render", data + QStringLiteral(": the run has no pages"));
    return 0;
}

// Reads the data file into the run of the opened form and draws one page of
// it as output; prints the page count first.
QImage renderWithData(CShowCtrl &engine, CollectingDiagnostics &collected, const QString &data,
                      int page, int dpi, int *exitCode)
{
    if ((*exitCode = loadData(engine, collected, data)))
        return QImage();
    const int pages = engine.GetPageCount(0);
    if (page > pages) {
        *exitCode = fail("render", QStringLiteral("--page %1: the run has %2 page(s)")
                                       .arg(page).arg(pages));
        return QImage();
    }
    return RenderRunPage(engine, page, dpi);
}

// Every page of the run over DATA (or, without data, the form's first page as
// designed) into one PDF file; the problems the document met are listed on
// stderr, once each.
int renderPdf(CShowCtrl &engine, CollectingDiagnostics &collected, const QString &out,
              const QString &data, int dpi, bool embedFonts)
{
    if (!data.isEmpty()) {
        if (const int failed = loadData(engine, collected, data))
            return failed;
    }
    output::pdf::PdfRunOptions options;
    options.dpi = dpi;
    options.embedFonts = embedFonts;
    const output::pdf::PdfRunResult result =
        output::pdf::WriteRunPdf(engine, QFileInfo(out).absoluteFilePath(), options,
                                 !data.isEmpty());
    for (const QString &problem : result.problems)
        std::fprintf(stderr, "formtool render: %s: %s\n", out.toUtf8().constData(),
                     problem.toUtf8().constData());
    if (!result.written)
        return fail("render", out + QStringLiteral(": not written: ") + result.error);
    return 0;
}

// Set when the test data's database could not be read.
bool databaseNotRead = false;

// The first page as the designer's view shows it with the form's test data.
QImage renderWithTestData(CShowCtrl &engine, const QString &in, int dpi)
{
    engine.LoadTestDataForDesign(QFileInfo(in).absoluteFilePath());
    engine.SetFormChanged();
    // A ladder form lays its records out in detail rows, as the designer
    // shows them.
    if (engine.m_doc.layout.m_nSheetType == 2)
        return RenderDesignViewPage(engine, dpi);
    return RenderFirstPage(engine, dpi);
}

// A whole number option value from `low` to `high`, or nothing.
std::optional<int> numberOption(const QCommandLineParser &parser,
                                const QCommandLineOption &option, int low, int high)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// formtool render IN OUT [--dpi N] [--data DATA [--page N]]: the first page of
// the form as it appears with no data, or a page of a run over a data file,
// drawn through the object drawers onto a white image of the paper size.
int render(const QCommandLineParser &parser)
{
    const QString in = parser.positionalArguments().at(1);
    const QString out = parser.positionalArguments().at(2);
    const OutputFormat *format = renderFormatFor(out);
    if (!format)
        return fail("render", out + QStringLiteral(": the output name must end in %1")
                                    .arg(renderExtensions()));
    const bool image = format->kind == OutputKind::PageImage;
    if (!image && parser.isSet(kPageOption))
        return fail("render", QStringLiteral("--page is for images: a %1 output holds every page")
                                  .arg(QString::fromLatin1(format->extension + 1).toUpper()));
    if (!image && parser.isSet(kTestDataOption))
        return fail("render", QStringLiteral("--test-data is for images"));
    if (format->kind != OutputKind::PdfDocument && parser.isSet(kEmbedFontsOption))
        return fail("render", QStringLiteral("--embed-fonts is for PDF output"));
    const QString data = parser.value(kDataOption);
    if (format->kind == OutputKind::HtmlPage) {
        if (parser.isSet(kDpiOption))
            return fail("render", QStringLiteral("--dpi is not used by HTML output"));
        const QFileInfo target(out);
        return WriteHtmlOutput(in, target.absolutePath(), target.completeBaseName(), data);
    }
    if (format->kind == OutputKind::ExcelWorkbook) {
        if (parser.isSet(kDpiOption))
            return fail("render", QStringLiteral("--dpi is not used by Excel output"));
        return WriteExcelOutput(in, out, data);
    }
    const int lowDpi = image ? 1 : kMinPdfDpi;
    const int highDpi = image ? kMaxRenderDpi : kMaxPdfDpi;
    std::optional<int> dpi = numberOption(parser, kDpiOption, lowDpi, highDpi);
    if (!parser.isSet(kDpiOption) && !image)
        dpi = 600;
    if (!dpi)
        return fail("render", QStringLiteral("--dpi %1takes a whole number from %2 to %3")
                                  .arg(image ? QString() : QStringLiteral("of a PDF "))
                                  .arg(lowDpi).arg(highDpi));
    const std::optional<int> page = numberOption(parser, kPageOption, 1, kMaxRenderPage);
    if (!page)
        return fail("render", QStringLiteral("--page takes a whole number from 1 to %1")
                                  .arg(kMaxRenderPage));
    if (parser.isSet(kPageOption) && data.isEmpty())
        return fail("render", QStringLiteral("--page needs --data"));
    if (parser.isSet(kTestDataOption) && !data.isEmpty())
        return fail("render", QStringLiteral("--test-data and --data cannot be used together"));

    CShowCtrl engine;
    // Outlives the engine's use of it; the failure lines say what went wrong.
    static CollectingDiagnostics collected;
    if (!data.isEmpty()) {
        engine.SetDiagnostics(&collected);
        if (const int failed = openAsControl("render", engine, collected, in))
            return failed;
    } else if (const int failed =
                   readForm("render", QFileInfo(in).absoluteFilePath(), in, engine)) {
        return failed;
    }
    if (const QString problem = paperProblem(engine, in, image, *dpi); !problem.isEmpty())
        return fail("render", problem);
    if (!image)
        return renderPdf(engine, collected, out, data, *dpi, parser.isSet(kEmbedFontsOption));

    QImage pageImage;
    if (!data.isEmpty()) {
        int exitCode = 0;
        pageImage = renderWithData(engine, collected, data, *page, *dpi, &exitCode);
        if (exitCode)
            return exitCode;
    } else if (parser.isSet(kTestDataOption)) {
        // A database the test data could not be read from is a warning, one
        // line per failure; the page is drawn as the designer shows it, and
        // the run fails: the page lacks the data it was asked for.
        static FunctionDiagnostics databaseWarnings([in](const Diagnostic &diagnostic) {
            if (diagnostic.code.startsWith(QStringLiteral("database."))) {
                std::fprintf(stderr, "formtool render: warning: %s: database not read: %s\n",
                             in.toUtf8().constData(), diagnostic.text.toUtf8().constData());
                databaseNotRead = true;
            }
        });
        engine.SetDiagnostics(&databaseWarnings);
        pageImage = renderWithTestData(engine, in, *dpi);
    } else {
        pageImage = RenderFirstPage(engine, *dpi);
    }
    if (pageImage.isNull())
        return fail("render", in + QStringLiteral(": the page could not be drawn at %1 dpi")
                                  .arg(*dpi));
    QString why;
    if (!format->writeImage(pageImage, out, &why))
        return fail("render", out + QStringLiteral(": ") + why);
    return databaseNotRead ? kExitFailure : 0;
}

// The check the designer runs after opening a form, printed instead of shown.
// Nothing is written: neither the form nor the macro-check log.
int check(const QString &in)
{
    CShowCtrl engine;
    if (readForm("check", QFileInfo(in).absoluteFilePath(), in, engine))
        return kExitCheckNotRead;
    if (engine.m_doc.header.m_bUnsupportedContent)
        std::fprintf(stderr, "formtool check: %s: holds content this version does not read; "
                             "its macros are not checked\n", in.toUtf8().constData());
    CMacroChecker checker;
    checker.SetEngine(&engine);
    engine.CheckObjectMacros(checker);
    if (checker.errorTotal() == 0)
        return 0;
    std::fputs(checker.LogReport().toUtf8().constData(), stdout);
    return kExitCheckFindings;
}

// formtool table IN [--data DATA]: the table's rows and pages.
int table(const QString &in, const QString &data)
{
    CShowCtrl engine;
    CollectingDiagnostics collected;
    engine.SetDiagnostics(&collected);
    if (const int failed = openAsControl("table", engine, collected, in))
        return failed;
    CTblPrtObj *form = engine.FormTable();
    if (!form)
        return fail("table", in + QStringLiteral(": the form holds no table"));
    collected.items.clear();
    if (!data.isEmpty()) {
        if (!LoadData(engine, QFileInfo(data).absoluteFilePath()).read)
            return fail("table", data + QStringLiteral(": not read: ")
                                     + collected.lastText(Severity::Warning));
    } else {
        form->FillSampleRows();
    }
    engine.CountPages(nullptr, 0);
    for (const QString &message : collected.texts())
        std::fprintf(stderr, "formtool table: %s\n", message.toUtf8().constData());
    WriteTableListing(*form, [](const QString &piece) {
        const QByteArray text = piece.toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    });
    return 0;
}

// formtool cross IN [--data DATA]: the cross tables' rows and pages.
int cross(const QString &in, const QString &data)
{
    CShowCtrl engine;
    CollectingDiagnostics collected;
    engine.SetDiagnostics(&collected);
    if (const int failed = openAsControl("cross", engine, collected, in))
        return failed;
    if (!engine.FormCrossTable(0) && !engine.FormCrossTable(1))
        return fail("cross", in + QStringLiteral(": the form holds no cross table"));
    collected.items.clear();
    if (!data.isEmpty()) {
        if (!LoadData(engine, QFileInfo(data).absoluteFilePath()).read)
            return fail("cross", data + QStringLiteral(": not read: ")
                                     + collected.lastText(Severity::Warning));
    } else {
        for (int slot = 0; slot < 2; ++slot) {
            if (CClossTblObj *table = engine.FormCrossTable(slot))
                table->MakeSampleRows();
        }
    }
    engine.CountPages(nullptr, 0);
    for (const QString &message : collected.texts())
        std::fprintf(stderr, "formtool cross: %s\n", message.toUtf8().constData());
    QString text;
    for (int slot = 0; slot < 2; ++slot) {
        if (const CClossTblObj *table = engine.FormCrossTable(slot))
            text += QStringLiteral("table %1\n").arg(slot) + CrossTableListing(*table);
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    bool deterministic = false;
    for (int i = 1; i < argc && !deterministic; ++i)
        deterministic = std::strcmp(argv[i], "--deterministic") == 0;
    output::fixHashSeedForDeterministicRuns(deterministic);
    // Drawing needs fonts, hence a GUI application; the tool never opens a
    // window, so it runs without a display unless told otherwise.
    bool drawing = false;
    for (int i = 1; i < argc && !drawing; ++i)
        drawing = std::strcmp(argv[i], "render") == 0 || std::strcmp(argv[i], "print") == 0
                  || std::strcmp(argv[i], "html") == 0;
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ExitOnOutOfMemory("formtool");
    platform::ensureRuntimeFolder();
    std::unique_ptr<QCoreApplication> app;
    if (drawing)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    RegisterObjectKinds();
    // The tool shows and writes forms as the designer does: grids without data
    // show sample rows.
    InstallGridSampleData();

    // First pass: the global options and the command's name; the command's
    // own options are read by the second pass.
    const QStringList arguments = QCoreApplication::arguments();
    QCommandLineParser first;
    first.addOptions({kHelpOption, kVersionOption, kDeterministicOption});
    first.parse(arguments);
    if (first.isSet(kHelpOption)) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return 0;
    }
    if (first.isSet(kVersionOption)) {
        std::printf("formtool %s\n", engine::versionText().toUtf8().constData());
        return 0;
    }
    if (first.positionalArguments().isEmpty())
        return usage(first.unknownOptionNames().isEmpty()
                         ? QString()
                         : QStringLiteral("unknown option --%1")
                               .arg(first.unknownOptionNames().constFirst()));
    const QString name = first.positionalArguments().constFirst();
    if (name == QLatin1String("spec"))
        return runSpecCommand(arguments);
    if (name == QLatin1String("source"))
        return runSourceCommand(arguments);
    const Command *command = findCommand(name);
    if (!command)
        return usage(QStringLiteral("unknown command \"%1\"").arg(name));

    QCommandLineParser parser;
    parser.addOptions({kHelpOption, kVersionOption, kDeterministicOption});
    for (const QCommandLineOption *option : command->options)
        parser.addOption(*option);
    if (!parser.parse(arguments))
        return usage(QLatin1String(command->name) + QStringLiteral(": ")
                     + parser.errorText());
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1 + command->arguments.size())
        return usage(QStringLiteral("%1 takes %2")
                         .arg(QLatin1String(command->name),
                              command->arguments.join(u' ')));
    // Every file written is the same bytes on every run.
    if (parser.isSet(kDeterministicOption))
        output::setDeterministicOutput(true);

    const QString in = positional.at(1);
    if (name == QLatin1String("render"))
        return render(parser);
    if (name == QLatin1String("check"))
        return check(in);
    if (name == QLatin1String("table"))
        return table(in, parser.value(kDataOption));
    if (name == QLatin1String("cross"))
        return cross(in, parser.value(kDataOption));
    if (name == QLatin1String("print")) {
        PrintArguments print;
        print.in = in;
        print.data = parser.value(kDataOption);
        print.printer = parser.value(kPrinterOption);
        print.pages = parser.value(kPagesOption);
        print.copies = parser.value(kCopiesOption);
        print.tray = parser.value(kTrayOption);
        print.sides = parser.value(kSidesOption);
        print.pdf = parser.value(kPdfOption);
        return printForm(print);
    }
    const QString out = positional.at(2);
    if (name == QLatin1String("unpack"))
        return unpack(in, out);
    if (name == QLatin1String("pack"))
        return pack(in, out);
    if (name == QLatin1String("html"))
        return WriteHtmlOutput(in, out, QFileInfo(in).completeBaseName(),
                               parser.value(kDataOption));
    return resave(in, out);
}
