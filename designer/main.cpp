// KQEditor, the form designer. `KQEditor FORM.qvf [DATA]` opens a form;
// `--grab OUT.png` writes the main window once the form is drawn and exits.

#include "designer/app/kqeditorapp.h"
#include "designer/app/mainframe.h"
#include "platform/commandhelp.h"
#include "platform/largememory.h"
#include "platform/outofmemory.h"
#include "platform/qttranslations.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The start makes some 10 MB of small objects (the windows' widgets, the
    // form, the fonts' caches): in 2 MB pages rather than 4 KB ones, about
    // 2,400 page faults fewer.
    platform::GrowHeapInHugePages(std::size_t(32) << 20);
    platform::ExitOnOutOfMemory("KQEditor");
    platform::ensureRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KQEditor"));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption grab(
        QStringLiteral("grab"),
        QStringLiteral("Write the main window to OUT.png once the form is drawn, then exit."),
        QStringLiteral("OUT.png"));
    parser.addOptions({help, grab});
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "KQEditor: %s\n(KQEditor --help lists the options)\n",
                     qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        const QString text = platform::CommandHelp(
            {QStringLiteral("KQEditor [OPTIONS] [FORM.qvf [DATA]]")},
            QStringLiteral("The form designer: opens FORM (with DATA as its test data), or a "
                           "new form."),
            {{QStringLiteral("Arguments"),
              {{QStringLiteral("FORM.qvf"), QStringLiteral("A form file to open.")},
               {QStringLiteral("DATA"),
                QStringLiteral("A data file (CSV or TSV) to show the form with; alone, it "
                               "starts a new form over it.")}}},
             {QStringLiteral("Options"),
              {platform::OptionHelp(help), platform::OptionHelp(grab)}}});
        std::printf("%s", qPrintable(text));
        return 0;
    }
    // After the command line: its messages stay in English, the windows'
    // standard buttons and dialogs speak Japanese.
    platform::installQtTranslations(app);
    const bool grabbing = parser.isSet(grab);

    designer::CKQEditorApp::InitEngineServices();
    designer::CKQEditorApp editor;
    editor.setInteractive(!grabbing);
    const bool started = editor.InitInstance(parser.positionalArguments());
    if (!started)
        std::fprintf(stderr, "KQEditor: %s\n", qPrintable(editor.startError()));
    if (grabbing) {
        if (!started)
            return 1;
        int code = 0;
        QTimer::singleShot(0, &app, [&] {
            const QString out = parser.value(grab);
            // The window as it was painted on screen: once shown, its first
            // paint tells the rulers where the canvas put the page and they
            // paint again; the image is read back from the screen, not
            // painted a second time.
            QWidget *frame = editor.frame();
            QElapsedTimer waited;
            waited.start();
            QTimer wake;  // the wait below wakes at least this often
            wake.start(20);
            while (!(frame->windowHandle() && frame->windowHandle()->isExposed())
                   && waited.elapsed() < 10000)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QApplication::processEvents();
            const QPixmap image = frame->screen()->grabWindow(frame->winId());
            if (image.isNull() || !image.save(out, "PNG")) {
                std::fprintf(stderr, "KQEditor: %s: not written\n", qPrintable(out));
                code = 1;
            }
            QApplication::exit(code);
        });
        QApplication::exec();
        return code;
    }
    const int code = QApplication::exec();
    editor.ExitInstance();
    return code;
}
