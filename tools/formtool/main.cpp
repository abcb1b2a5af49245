// formtool: the developer's command-line tool for form files. `formtool
// --help` lists every command with its options (the table in commands()).
// Every failure ends with one line on stderr and a non-zero exit.

#include "reportcommand.h"
#include "engine/base/packedform.h"
#include "engine/base/papertable.h"
#include "engine/base/textfile.h"
#include "engine/base/version.h"
#include "engine/macro/macrocheck.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "output/common/atomicfilesink.h"
#include "output/common/deterministic.h"
#include "platform/codepage.h"
#include "platform/paths.h"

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

// The formats render writes, by the output name's extension (any case). A
// name with another extension is refused, never written in another format.
struct OutputFormat {
    const char *extension;
    bool (*write)(const QImage &page, const QString &out, QString *why);
};
constexpr OutputFormat kRenderFormats[] = {{".png", writePng}};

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
    QStringLiteral("Every file written is the same bytes on every run (fixed times, "
                   "identifiers and salts), for comparisons with references."));
const QCommandLineOption kDpiOption(
    QStringLiteral("dpi"),
    QStringLiteral("Resolution in dots per inch (150): 1 to %1, and no more than the "
                   "paper allows (for A4, 833).")
        .arg(kMaxRenderDpi),
    QStringLiteral("N"), QStringLiteral("150"));
const QCommandLineOption kDataOption(
    QStringLiteral("data"),
    QStringLiteral("Read the data file into a run of the form, print \"pages: N\" and "
                   "draw a page of the run as output."),
    QStringLiteral("DATA"));
const QCommandLineOption kPageOption(
    QStringLiteral("page"), QStringLiteral("The page of the run to draw (1); needs --data."),
    QStringLiteral("N"), QStringLiteral("1"));

struct Command {
    const char *name;
    QStringList arguments;  // positional, in order
    QString description;
    std::vector<const QCommandLineOption *> options;
};

const std::vector<Command> &commands()
{
    static const std::vector<Command> table = {
        {"unpack", {QStringLiteral("IN"), QStringLiteral("OUT")},
         QStringLiteral("Write the text a packed form holds, as stored (UTF-8)."), {}},
        {"pack", {QStringLiteral("IN"), QStringLiteral("OUT")},
         QStringLiteral("Pack a form text (UTF-8, or a plain Shift-JIS form) into a "
                        "packed form."),
         {}},
        {"resave", {QStringLiteral("IN"), QStringLiteral("OUT")},
         QStringLiteral("Read the form into the engine and write it again."), {}},
        {"render", {QStringLiteral("IN"), QStringLiteral("OUT.png")},
         QStringLiteral("Draw the form's first page, as it appears with no data, onto a "
                        "white page image (PNG; the output name must end in %1).")
             .arg(renderExtensions()),
         {&kDpiOption, &kDataOption, &kPageOption}},
        {"check", {QStringLiteral("IN")},
         QStringLiteral("Print the macro check of every object; exit 1 when anything "
                        "was found, 3 when the form cannot be read."),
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

QString optionSyntax(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += u' ' + option.valueName();
    return text;
}

QString commandSyntax(const Command &command)
{
    QString text = QLatin1String(command.name) + u' ' + command.arguments.join(u' ');
    for (const QCommandLineOption *option : command.options)
        text += QStringLiteral(" [") + optionSyntax(*option) + u']';
    return text;
}

QString helpText()
{
    const auto entry = [](const QString &left, const QString &right) {
        return QStringLiteral("  %1\n      %2\n").arg(left, right);
    };
    QString text = QStringLiteral("Usage: formtool [--deterministic] COMMAND ARGUMENTS [OPTIONS]\n"
                                  "       formtool --help | --version\n\n"
                                  "Commands:\n");
    for (const Command &command : commands()) {
        text += entry(commandSyntax(command), command.description);
        for (const QCommandLineOption *option : command.options)
            text += QStringLiteral("        %1\n            %2\n")
                        .arg(optionSyntax(*option), option->description());
    }
    text += QStringLiteral("\nOptions of every command:\n");
    for (const QCommandLineOption *option : {&kDeterministicOption, &kHelpOption, &kVersionOption})
        text += entry(optionSyntax(*option), option->description());
    text += QStringLiteral("\nEvery failure ends with one line on stderr and a non-zero exit "
                           "(2 for a command line that is not understood).\n");
    return text;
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

int unpack(const QString &in, const QString &out)
{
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
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text;
    bool ok = false;
    text = platform::decodeText(bytes, platform::TextCode::Utf8, true, &ok);
    if (!ok)  // a plain form file is Shift-JIS
        text = platform::decodeText(bytes, platform::TextCode::ShiftJis, true, &ok);
    if (!ok)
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
    engine.m_pDiagnostics = &collected;
    const int read = engine.ReadFormFile(path, nullptr, 0);
    // Later messages are not shown either; the failure lines say what went wrong.
    static FunctionDiagnostics discard(nullptr);
    engine.m_pDiagnostics = &discard;
    if (read)
        return 0;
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
    engine.m_doc.header.m_bFormLoaded = 1;
    engine.m_doc.header.m_strFormPath = path;
    if (!engine.WriteFormFile(QFileInfo(out).absoluteFilePath()))
        return fail("resave", out + QStringLiteral(": not written: ")
                                  + engine.FormFileError());
    return 0;
}

// Why the form's paper cannot be drawn at `dpi`, or an empty text. An
// unknown paper name is drawn on A4, as the form reader reads it; that is
// said on stderr and the page is drawn.
QString paperProblem(const CShowCtrl &engine, const QString &in, int dpi)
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
    if (dpi > maxDpi)
        return QStringLiteral("--dpi %1 is too high for this paper (%2 x %3 mm): at most %4")
            .arg(dpi).arg(paper.width() / 10.0).arg(paper.height() / 10.0).arg(maxDpi);
    return QString();
}

// Reads the data file into the run of the opened form and draws one page of
// it as output; prints the page count first.
QImage renderWithData(CShowCtrl &engine, CollectingDiagnostics &collected, const QString &data,
                      int page, int dpi, int *exitCode)
{
    collected.items.clear();
    if (!engine.LoadDataFile(QFileInfo(data).absoluteFilePath())) {
        *exitCode = fail("render", data + QStringLiteral(": not read: ")
                                       + collected.lastText(Severity::Warning));
        return QImage();
    }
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
    if (page > pages) {
        *exitCode = fail("render", QStringLiteral("--page %1: the run has %2 page(s)")
                                       .arg(page).arg(pages));
        return QImage();
    }
    return RenderRunPage(engine, page, dpi);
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
    const std::optional<int> dpi = numberOption(parser, kDpiOption, 1, kMaxRenderDpi);
    if (!dpi)
        return fail("render", QStringLiteral("--dpi takes a whole number from 1 to %1")
                                  .arg(kMaxRenderDpi));
    const std::optional<int> page = numberOption(parser, kPageOption, 1, kMaxRenderPage);
    if (!page)
        return fail("render", QStringLiteral("--page takes a whole number from 1 to %1")
                                  .arg(kMaxRenderPage));
    const QString data = parser.value(kDataOption);
    if (parser.isSet(kPageOption) && data.isEmpty())
        return fail("render", QStringLiteral("--page needs --data"));
    const QString in = parser.positionalArguments().at(1);
    const QString out = parser.positionalArguments().at(2);
    const OutputFormat *format = renderFormatFor(out);
    if (!format)
        return fail("render", out + QStringLiteral(": the output name must end in %1")
                                    .arg(renderExtensions()));

    CShowCtrl engine;
    // Outlives the engine's use of it; the failure lines say what went wrong.
    static CollectingDiagnostics collected;
    if (!data.isEmpty()) {
        engine.m_pDiagnostics = &collected;
        engine.m_bControlHost = 1;
        // The tool's user is local: document paths a data file names are theirs.
        engine.m_bTrustDataPaths = 1;
        if (!engine.OpenForm(nullptr, QFileInfo(in).absoluteFilePath())) {
            const QString reason = !engine.FormFileError().isEmpty()
                                       ? engine.FormFileError()
                                       : collected.lastText(Severity::Warning);
            return fail("render", in + QStringLiteral(": not read: ") + reason);
        }
    } else if (const int failed =
                   readForm("render", QFileInfo(in).absoluteFilePath(), in, engine)) {
        return failed;
    }
    if (const QString problem = paperProblem(engine, in, *dpi); !problem.isEmpty())
        return fail("render", problem);

    QImage image;
    if (!data.isEmpty()) {
        int exitCode = 0;
        image = renderWithData(engine, collected, data, *page, *dpi, &exitCode);
        if (exitCode)
            return exitCode;
    } else {
        image = RenderFirstPage(engine, *dpi);
    }
    if (image.isNull())
        return fail("render", in + QStringLiteral(": the page could not be drawn at %1 dpi")
                                  .arg(*dpi));
    QString why;
    if (!format->write(image, out, &why))
        return fail("render", out + QStringLiteral(": ") + why);
    return 0;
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

} // namespace

int main(int argc, char **argv)
{
    // Drawing needs fonts, hence a GUI application; the tool never opens a
    // window, so it runs without a display unless told otherwise.
    bool drawing = false;
    for (int i = 1; i < argc && !drawing; ++i)
        drawing = std::strcmp(argv[i], "render") == 0;
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ensureRuntimeFolder();
    std::unique_ptr<QCoreApplication> app;
    if (drawing)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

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
    const QString out = positional.at(2);
    if (name == QLatin1String("unpack"))
        return unpack(in, out);
    if (name == QLatin1String("pack"))
        return pack(in, out);
    return resave(in, out);
}
