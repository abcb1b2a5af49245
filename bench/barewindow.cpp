// A bare Qt main window: a QMainWindow with a menu bar, a tool bar, a status
// bar and a central widget; with --lines FILE the central widget paints the
// file's lines of text ("family<TAB>points<TAB>bold<TAB>text" each, as
// bench_designer_start writes them from the form the designer opens), each in
// its face, one under the other. With --grab OUT.png [--size WxH] it is shown,
// painted once and read back from the screen into the image, and the program
// leaves, as KQEditor --grab does; the designer's start to its first paint is
// read against it.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

// Until the window system shows the window (at once offscreen; an X server
// maps it and sends its exposure), ten seconds at most.
static void waitUntilExposed(QWidget &window)
{
    QElapsedTimer waited;
    waited.start();
    QTimer wake;  // the wait below wakes at least this often
    wake.start(20);
    while (!(window.windowHandle() && window.windowHandle()->isExposed())
           && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Lines of text, each in its own face, painted top to bottom.
class TextLines : public QWidget
{
public:
    struct Line {
        QFont font;
        QString text;
    };
    explicit TextLines(std::vector<Line> lines) : m_lines(std::move(lines)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        int y = 4;
        for (const Line &line : m_lines) {
            painter.setFont(line.font);
            const QFontMetrics metrics(line.font);
            y += metrics.ascent();
            painter.drawText(8, y, line.text);
            y += metrics.descent();
        }
    }

private:
    std::vector<Line> m_lines;
};

// The lines of `path`; false when it cannot be read or a line is malformed.
static bool readLines(const QString &path, std::vector<TextLines::Line> &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20))
        return false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        if (raw.isEmpty())
            continue;
        const QStringList fields = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        const int points = fields.value(1).toInt();
        if (fields.size() != 4 || points <= 0 || points > 200)
            return false;
        QFont font(fields[0], points, fields[2] == QLatin1String("1") ? QFont::Bold
                                                                       : QFont::Normal);
        lines.push_back({font, fields[3]});
    }
    return true;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Open"));
    window.statusBar()->showMessage(QStringLiteral("ready"));
    const QStringList args = QApplication::arguments();
    if (const qsizetype linesAt = args.indexOf(QStringLiteral("--lines")); linesAt >= 0) {
        std::vector<TextLines::Line> lines;
        if (linesAt + 1 >= args.size() || !readLines(args[linesAt + 1], lines))
            return 2;
        window.setCentralWidget(new TextLines(std::move(lines)));
    } else {
        window.setCentralWidget(new QLabel(QStringLiteral("page")));
    }
    const qsizetype at = args.indexOf(QStringLiteral("--grab"));
    if (at < 0 || at + 1 >= args.size())
        return 2;
    // Maximized, as the designer shows its main window. A platform without a
    // window manager to maximize it leaves a window at its size: --size WxH
    // gives the designer's, so that both paint the same area.
    QSize size = window.screen()->availableSize();
    if (const qsizetype sizeAt = args.indexOf(QStringLiteral("--size"));
        sizeAt >= 0 && sizeAt + 1 < args.size()) {
        const QStringList wh = args[sizeAt + 1].split(QLatin1Char('x'));
        const int w = wh.size() == 2 ? wh[0].toInt() : 0;
        const int h = wh.size() == 2 ? wh[1].toInt() : 0;
        if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
            return 2;
        size = QSize(w, h);
    }
    window.resize(size);
    window.showMaximized();
    int code = 0;
    // As the designer does: the window's first paint on screen, read back
    // from the screen.
    QTimer::singleShot(0, &app, [&] {
        waitUntilExposed(window);
        QApplication::processEvents();
        const QPixmap image = window.screen()->grabWindow(window.winId());
        code = !image.isNull() && image.save(args[at + 1], "PNG") ? 0 : 1;
        QApplication::exit(code);
    });
    QApplication::exec();
    return code;
}
