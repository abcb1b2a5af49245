// A bare Qt main window: a QMainWindow with a menu bar, a tool bar, a status
// bar and a central widget. With --grab OUT.png it is painted into an image
// once the event loop runs and the program leaves, as KQEditor --grab does;
// the designer's start to its first paint is read against it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Open"));
    window.setCentralWidget(new QLabel(QStringLiteral("page")));
    window.statusBar()->showMessage(QStringLiteral("ready"));
    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--grab"));
    if (at < 0 || at + 1 >= args.size())
        return 2;
    // Maximized, as the designer shows its main window: the same area painted
    // (a platform that leaves a maximized window at its size hint is told the
    // screen's size as well).
    window.resize(window.screen()->availableSize());
    window.showMaximized();
    int code = 0;
    QTimer::singleShot(0, &app, [&] {
        code = window.grab().save(args[at + 1], "PNG") ? 0 : 1;
        QApplication::exit(code);
    });
    QApplication::exec();
    return code;
}
