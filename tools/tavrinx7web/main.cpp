// tavrinx7web: the control's web host. It opens a page (a local file or an
// http(s) address) in a web view; the page's script makes controls with
// TavrinXHost.create(element) and calls their methods as it would a browser
// plug-in's. --log-calls writes every call with its result and every message
// and dialog of the control to standard error, one line each. --grab OUT.png writes the
// window once the first control shows its first page (or has started without
// a page) and closes it; its message boxes then stay unshown. Exit status 0
// when every call and replayed call returned TRUE, 1 otherwise or when the
// page cannot be loaded, 2 for a command line that cannot be read.

#include "control/web/webcallpolicy.h"
#include "control/web/webhost.h"
#include "control/web/websandbox.h"
#include "control/window/controldialogs.h"
#include "control/window/previewwind.h"
#include "control/window/tavrinxwidget.h"
#include "platform/commandhelp.h"
#include "platform/http.h"
#include "platform/outofmemory.h"
#include "platform/qttranslations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The web engine frees some of its own objects with a smaller sized delete
// than they were made with; the sanitizer build of this program would stop
// there, inside the library, when a page is closed. Our own code is
// still checked for it by every other program and test.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

namespace {

int usage(const QString &text)
{
    std::fprintf(stderr, "tavrinx7web: %s\n(tavrinx7web --help lists the options)\n",
                 text.toUtf8().constData());
    return 2;
}

void writeLine(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

// An unattended run shows no dialog: messages are only logged (the bridge
// does that), the other dialogs are cancelled, and a page that opens box
// after box is stopped when offered: nobody is there to read them.
class UnattendedDialogs : public ControlDialogs
{
public:
    void ShowMessage(QWidget *, const QString &) override {}
    void EditPrintOffsets(QWidget *, const QString &, const QString &) override {}
    QString AskArchivePassword(QWidget *) override { return QString(); }
    bool DialogCheckTaken() const override { return true; }
};

} // namespace

int main(int argc, char **argv)
{
    platform::ExitOnOutOfMemory("tavrinx7web");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrinx7web"));

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption trust(
        QStringLiteral("trust"),
        QStringLiteral("Trust pages of this origin too (e.g. https://intra.example); may be "
                       "repeated."),
        QStringLiteral("ORIGIN"));
    const QCommandLineOption logCalls(
        QStringLiteral("log-calls"),
        QStringLiteral("Write every call with its result, and every message and dialog, to "
                       "standard error."));
    const QCommandLineOption grab(
        QStringLiteral("grab"),
        QStringLiteral("Write the window to OUT.png once the control shows a page, then close."),
        QStringLiteral("OUT.png"));
    const QCommandLineOption pdf(
        QStringLiteral("pdf"),
        QStringLiteral("A trusted page's printing goes into this PDF file."),
        QStringLiteral("OUT"));
    const QCommandLineOption grabPages(
        QStringLiteral("grab-pages"),
        QStringLiteral("Step every page forward and back, writing DIR/page-N.png; then close."),
        QStringLiteral("DIR"));
    parser.addOptions({help, trust, logCalls, grab, grabPages, pdf});
    if (!parser.parse(app.arguments()))
        return usage(parser.errorText());
    if (parser.isSet(help)) {
        platform::HelpSection options{QStringLiteral("Options"), {}};
        for (const QCommandLineOption *option : {&help, &trust, &logCalls, &grab, &grabPages, &pdf})
            options.entries.push_back(platform::OptionHelp(*option));
        const QString text = platform::CommandHelp(
            {QStringLiteral("tavrinx7web [OPTIONS] PAGE")},
            QStringLiteral("Opens a page that embeds the control (TavrinX8.js) in a web view; "
                           "a local page's folder is trusted."),
            {{QStringLiteral("Arguments"),
              {{QStringLiteral("PAGE"), QStringLiteral("A page file or an http(s) address.")}}},
             options});
        std::printf("%s", text.toUtf8().constData());
        return 0;
    }
    // After the command line: its messages stay in English, the windows'
    // standard buttons and dialogs speak Japanese.
    platform::installQtTranslations(app);
    if (parser.positionalArguments().size() != 1)
        return usage(QStringLiteral("give one page"));

    const QString pageArgument = parser.positionalArguments().constFirst();
    WebHost::Options options;
    const QUrl asUrl(pageArgument, QUrl::StrictMode);
    const QString scheme = asUrl.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        options.page = asUrl;
    } else {
        const QFileInfo file(pageArgument);
        if (!file.isFile())
            return usage(QStringLiteral("%1: no such page").arg(pageArgument));
        options.page = QUrl::fromLocalFile(file.absoluteFilePath());
    }
    for (const QString &value : parser.values(trust)) {
        QString error;
        const std::optional<QUrl> origin = PageTrust::ParseOrigin(value, &error);
        if (!origin)
            return usage(error);
        options.trustedOrigins.append(*origin);
    }
    if (parser.isSet(logCalls))
        options.log = writeLine;
    if (parser.isSet(pdf)) {
        options.hostCalls.push_back(
            {QStringLiteral("setCommand"),
             {QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
              QStringLiteral("PDF"), QFileInfo(parser.value(pdf)).absoluteFilePath()}});
    }

    const QString grabFile = parser.value(grab);
    const QString pagesFolder = parser.value(grabPages);
    if (!grabFile.isEmpty() && !pagesFolder.isEmpty())
        return usage(QStringLiteral("--grab and --grab-pages go one at a time"));
    const QString sandbox =
        WebEngineSandboxProblem(geteuid() == 0, QProcessEnvironment::systemEnvironment());
    if (!sandbox.isEmpty()) {
        writeLine(QStringLiteral("tavrinx7web: ") + sandbox);
        return 1;
    }
    UnattendedDialogs unattended;
    const bool unattendedRun = !grabFile.isEmpty() || !pagesFolder.isEmpty();
    WebHost host(options, unattendedRun ? &unattended : nullptr);
    bool loaded = true;
    QObject::connect(&host, &WebHost::startPageLoaded, &host, [&](bool ok) {
        if (!ok) {
            loaded = false;
            writeLine(QStringLiteral("tavrinx7web: cannot load %1")
                          .arg(platform::UrlForLog(pageArgument)));
            host.close();
        }
    });
    bool grabbed = true;
    if (!grabFile.isEmpty()) {
        grabbed = false;
        const auto write = [&] {
            if (grabbed)
                return;
            grabbed = host.grab().save(grabFile, "PNG");
            if (!grabbed)
                writeLine(QStringLiteral("tavrinx7web: cannot write %1").arg(grabFile));
            host.close();
        };
        QObject::connect(host.bridge(), &WebBridge::firstPageShown, &host, write);
        // A run that shows no page is written as it stands once started.
        QObject::connect(host.bridge(), &WebBridge::controlStarted, &host, [&, write](int n) {
            QTimer::singleShot(0, &host, [&, write, n] {
                TavrinXWidget *control = host.bridge()->control(n);
                if (!control || !control->preview()->PageDrawing())
                    write();
            });
        });
    }
    if (!pagesFolder.isEmpty()) {
        grabbed = false;
        QObject::connect(host.bridge(), &WebBridge::firstPageShown, &host, [&](int n) {
            TavrinXWidget *control = host.bridge()->control(n);
            if (grabbed || !control)
                return;
            QString error;
            grabbed = QDir().mkpath(pagesFolder)
                && control->StepEveryPage(
                    [&pagesFolder](int page, const QImage &image) {
                        return image.save(
                            QDir(pagesFolder).filePath(QStringLiteral("page-%1.png").arg(page)),
                            "PNG");
                    },
                    &error);
            if (!grabbed)
                writeLine(QStringLiteral("tavrinx7web: ") + error);
            host.close();
        });
        QObject::connect(host.bridge(), &WebBridge::controlStarted, &host, [&](int n) {
            QTimer::singleShot(0, &host, [&, n] {
                TavrinXWidget *control = host.bridge()->control(n);
                if (!control || !control->preview()->PageDrawing()) {
                    writeLine(QStringLiteral("tavrinx7web: the run shows no page"));
                    host.close();
                }
            });
        });
    }
    host.show();
    host.Open();
    app.exec();
    return loaded && grabbed && host.bridge()->allTrue() ? 0 : 1;
}
