// formtool: the developer's command-line tool for form files.
//
//   formtool unpack IN OUT   packed form -> its text as stored (UTF-8)
//   formtool pack IN OUT     form text (UTF-8, or a plain Shift-JIS form) -> packed form
//   formtool resave IN OUT   read the form into the engine and write it again
//   formtool render IN OUT.png [--dpi N] [--data DATA.csv [--page N]]
//                            draw the form's first page, as it appears with no
//                            data, onto a white page image at N dpi (150); with
//                            a data file, read it into the run, print
//                            "pages: N" and draw page N (1) as output
//   formtool table IN [--data DATA]
//                            print the table's stored rows and pages: of the
//                            data's run, or of the design view's sample rows
//   formtool check IN        print the macro check of every object (exit 1 when
//                            anything was found, 3 when the form cannot be read)
//
// Every failure ends with one line on stderr and a non-zero exit.

#include "engine/base/version.h"
#include "engine/macro/macrocheck.h"
#include "engine/base/textfile.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "engine/table/tablelisting.h"
#include "engine/table/tblprtobj.h"
#include "output/common/atomicfilesink.h"
#include "output/common/deterministic.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Paper images beyond this resolution would not fit the bitmap limits anyway.
constexpr int kMaxRenderDpi = 2400;
// A run has at most one page per record; data files hold far fewer.
constexpr int kMaxRenderPage = 10000000 - 1;
constexpr int kExitCheckFindings = 1;
constexpr int kExitCheckNotRead = 3;  // apart from findings, so scripts can tell them apart

int usage()
{
    std::fprintf(stderr, "usage: formtool [--deterministic] --version | unpack IN OUT | pack IN OUT"
                         " | resave IN OUT | render IN OUT.png [--dpi N] [--data DATA [--page N]]"
                         " | table IN [--data DATA] | check IN\n");
    return kExitUsage;
}

int fail(const char *command, const QString &reason)
{
    std::fprintf(stderr, "formtool %s: %s\n", command, reason.toUtf8().constData());
    return kExitFailure;
}

QString argText(const char *arg)
{
    return QString::fromLocal8Bit(arg);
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
    QFile source(in);
    if (!source.open(QIODevice::ReadOnly))
        return fail("pack", in + QStringLiteral(": ") + source.errorString());
    QByteArray bytes = source.readAll();
    source.close();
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

// Opens the form as the control does; 0, or the exit code of a failure
// already reported.
int openAsControl(const char *command, CShowCtrl &engine, CollectingDiagnostics &collected,
                  const QString &in)
{
    engine.m_bControlHost = 1;
    // The tool's user is local: document paths a data file names are theirs.
    engine.m_bTrustDataPaths = 1;
    if (engine.OpenForm(nullptr, QFileInfo(in).absoluteFilePath()))
        return 0;
    const QString reason = !engine.FormFileError().isEmpty()
                               ? engine.FormFileError()
                               : collected.lastText(Severity::Warning);
    return fail(command, in + QStringLiteral(": not read: ") + reason);
}

// Reads the data file into a run of the form and draws one page of it as
// output; prints the page count first.
QImage renderWithData(CShowCtrl &engine, const QString &in, const QString &data, int page,
                      int dpi, int *exitCode)
{
    // Outlives the engine's use of it; the failure lines say what went wrong.
    static CollectingDiagnostics collected;
    collected.items.clear();
    engine.m_pDiagnostics = &collected;
    if (const int failed = openAsControl("render", engine, collected, in)) {
        *exitCode = failed;
        return QImage();
    }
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
    QImage image = RenderRunPage(engine, page, dpi);
    if (image.isNull())
        *exitCode = fail("render", in + QStringLiteral(": the paper is too large to draw at "
                                                       "%1 dpi").arg(dpi));
    return image;
}

// formtool render IN OUT [--dpi N] [--data DATA [--page N]]: the first page of
// the form as it appears with no data, or a page of a run over a data file,
// drawn through the object drawers onto a white image of the paper size and
// written as PNG.
int render(int argc, char **argv)
{
    if (argc < 4)
        return usage();
    int dpi = 150;
    int page = 1;
    bool pageGiven = false;
    QString data;
    for (int i = 4; i < argc; i += 2) {
        if (i + 1 >= argc)
            return usage();
        const QString value = argText(argv[i + 1]);
        bool ok = false;
        if (std::strcmp(argv[i], "--dpi") == 0) {
            dpi = value.toInt(&ok);
            if (!ok || dpi < 1 || dpi > kMaxRenderDpi)
                return fail("render", QStringLiteral("--dpi takes a whole number from 1 to %1")
                                          .arg(kMaxRenderDpi));
        } else if (std::strcmp(argv[i], "--page") == 0) {
            page = value.toInt(&ok);
            pageGiven = true;
            if (!ok || page < 1 || page > kMaxRenderPage)
                return fail("render", QStringLiteral("--page takes a whole number from 1 to %1")
                                          .arg(kMaxRenderPage));
        } else if (std::strcmp(argv[i], "--data") == 0) {
            data = value;
        } else {
            return usage();
        }
    }
    if (pageGiven && data.isEmpty())
        return fail("render", QStringLiteral("--page needs --data"));
    const QString in = argText(argv[2]);
    const QString out = argText(argv[3]);
    CShowCtrl engine;
    QImage image;
    if (!data.isEmpty()) {
        int exitCode = 0;
        image = renderWithData(engine, in, data, page, dpi, &exitCode);
        if (exitCode)
            return exitCode;
    } else {
        if (const int failed = readForm("render", QFileInfo(in).absoluteFilePath(), in, engine))
            return failed;
        image = RenderFirstPage(engine, dpi);
        if (image.isNull())
            return fail("render", in + QStringLiteral(": the paper is too large to draw at %1 dpi")
                                      .arg(dpi));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return fail("render", out + QStringLiteral(": the image could not be encoded"));
    QString why;
    if (!output::writeFileAtomically(out, png, &why))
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

// formtool table IN [--data DATA]: the table's rows and pages.
int table(const QString &in, const QString &data)
{
    CShowCtrl engine;
    CollectingDiagnostics collected;
    engine.m_pDiagnostics = &collected;
    if (const int failed = openAsControl("table", engine, collected, in))
        return failed;
    CTblPrtObj *form = engine.FormTable();
    if (!form)
        return fail("table", in + QStringLiteral(": the form holds no table"));
    collected.items.clear();
    if (!data.isEmpty()) {
        if (!engine.LoadDataFile(QFileInfo(data).absoluteFilePath()))
            return fail("table", data + QStringLiteral(": not read: ")
                                     + collected.lastText(Severity::Warning));
    } else {
        form->FillSampleRows();
    }
    engine.CountPages(nullptr, 0);
    for (const QString &message : collected.texts())
        std::fprintf(stderr, "formtool table: %s\n", message.toUtf8().constData());
    const QByteArray text = TableListing(*form).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // "--deterministic" anywhere: every file written is the same bytes on every
    // run (fixed times, identifiers and salts), for comparisons with references.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--deterministic") == 0) {
            output::setDeterministicOutput(true);
            for (int k = i; k + 1 < argc; ++k)
                argv[k] = argv[k + 1];
            --argc;
            --i;
        }
    }
    // Drawing needs fonts, hence a GUI application; the tool never opens a
    // window, so it runs without a display unless told otherwise.
    const bool drawing = argc >= 2 && std::strcmp(argv[1], "render") == 0;
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (drawing)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    if (argc < 2)
        return usage();
    if (drawing)
        return render(argc, argv);
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("formtool %s\n", engine::versionText().toUtf8().constData());
        return 0;
    }
    if (std::strcmp(argv[1], "check") == 0)
        return argc == 3 ? check(argText(argv[2])) : usage();
    if (std::strcmp(argv[1], "table") == 0) {
        if (argc == 3)
            return table(argText(argv[2]), QString());
        if (argc == 5 && std::strcmp(argv[3], "--data") == 0)
            return table(argText(argv[2]), argText(argv[4]));
        return usage();
    }
    if (argc != 4)
        return usage();
    const QString in = argText(argv[2]);
    const QString out = argText(argv[3]);
    if (std::strcmp(argv[1], "unpack") == 0)
        return unpack(in, out);
    if (std::strcmp(argv[1], "pack") == 0)
        return pack(in, out);
    if (std::strcmp(argv[1], "resave") == 0)
        return resave(in, out);
    return usage();
}
