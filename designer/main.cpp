// KQEditor, the form designer. `KQEditor FORM.qvf [DATA]` opens a form;
// `--grab OUT.png` writes the main window once the form is drawn and exits.

#include "designer/app/kqeditorapp.h"
#include "designer/app/mainframe.h"
#include "platform/outofmemory.h"
#include "platform/qttranslations.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    platform::ExitOnOutOfMemory("KQEditor");
    platform::ensureRuntimeFolder();
    QApplication app(argc, argv);
    platform::installQtTranslations(app);
    QApplication::setApplicationName(QStringLiteral("KQEditor"));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Form designer"));
    parser.addHelpOption();
    const QCommandLineOption grab(QStringLiteral("grab"),
                                  QStringLiteral("Write the main window to OUT.png and exit."),
                                  QStringLiteral("OUT.png"));
    parser.addOption(grab);
    parser.addPositionalArgument(QStringLiteral("form"), QStringLiteral("A form file (.qvf)."),
                                 QStringLiteral("[FORM.qvf [DATA]]"));
    parser.process(app);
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
            // The rulers measure the page the canvas painted: a first pass
            // paints it, the second shows the rulers with it.
            editor.frame()->grab();
            QApplication::processEvents();
            if (!editor.frame()->grab().save(out, "PNG")) {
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
