// A page's calls and navigations as the web host hands them to its bridge,
// driven headless (the bridge knows no web engine). The input is a program
// of steps: make a control, call one of its methods, place it, start it, a
// new document (trusted or not, with a web or a local home), a document's
// begin(). The control's dialogs answer at once, but while one is "open" the
// next step may run (a navigation or a call under a message box). Nothing
// is freed twice or used after it went (the sanitizers watch), no call is
// answered after the next document began, at most 16 controls live, and once
// no dialog is open every detached control has gone.

#include "fuzzapp.h"
#include "control/web/webbridge.h"

#include "control/window/controldialogs.h"
#include "control/window/tavrinxwidget.h"

#include <QApplication>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

namespace {

class Program
{
public:
    Program(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_at >= m_size; }
    int next() { return m_at < m_size ? m_data[m_at++] : 0; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

struct Run;

// Every dialog answers as a user who cancels; a message may run the next
// step while it is open.
class SteppingDialogs : public ControlDialogs
{
public:
    explicit SteppingDialogs(Run *run) : m_run(run) {}
    void ShowMessage(QWidget *, const QString &) override;
    void EditPrintOffsets(QWidget *, const QString &, const QString &) override {}
    QString AskArchivePassword(QWidget *) override { return QString(); }
    bool EditPrintJob(QWidget *, PrintDialogRequest &) override;

private:
    Run *m_run;
};

struct Run {
    explicit Run(Program &program)
        : program(program), dialogs(this), bridge(&surface, &dialogs)
    {
        surface.resize(400, 300);
        bridge.SetDocumentStart([this] { newDocument(true, 0); });
        QObject::connect(&bridge, &WebBridge::answered, [this](int call, const QVariant &,
                                                               const QString &) {
            if (call < firstCallOfDocument || call >= nextCall)
                std::abort();
        });
        newDocument(true, 0);
    }

    void newDocument(bool trusted, int homeKind)
    {
        static const QString homes[] = {QStringLiteral("https://example.com/app/"),
                                        QStringLiteral("/nonexistent/pages"), QString()};
        const QString home = homes[homeKind % 3];
        bridge.Reset(WebCallPolicy(trusted, home), home);
        firstCallOfDocument = nextCall;
    }

    // One step; `depth` counts the dialogs it runs under.
    void step(int depth)
    {
        if (program.atEnd() || ++steps > 64)
            return;
        const int op = program.next();
        const int number = program.next() % (WebBridge::kMaxControls + 2);
        switch (op % 7) {
        case 0: bridge.create(number); break;
        case 1: call(number, program.next()); break;
        case 2: newDocument(program.next() % 2 == 0, program.next()); break;
        case 3: bridge.begin(); break;
        case 4:
            bridge.place(number, program.next() - 64, program.next() - 64, program.next() * 4,
                         program.next() * 4);
            break;
        case 5:
            if (TavrinXWidget *control = bridge.control(number))
                control->OnTimer(TavrinXWidget::kStartTimer);
            break;
        default:
            // Calls that waited for a dialog go out.
            if (depth == 0)
                QCoreApplication::processEvents();
            break;
        }
        if (bridge.controlCount() > WebBridge::kMaxControls)
            std::abort();
    }

    void call(int number, int which)
    {
        static const struct {
            const char *name;
            QVariantList arguments;
        } calls[] = {
            {"printReport", {0}},
            {"printReport", {2}},
            {"printReport", {-1}},
            {"open", {QStringLiteral("missing.qvf")}},
            {"setData", {QStringLiteral("missing.csv")}},
            {"setPreviewZoom", {100}},
            {"SetHomePath", {QStringLiteral("https://example.com/")}},
            {"setCommand", {QStringLiteral("process"), QStringLiteral("ShutDown"), QString(),
                            QString(), QString()}},
            {"setCommand", {QStringLiteral("printer"), QStringLiteral("Copies"), QString(),
                            QStringLiteral("1000000"), QString()}},
            {"AboutBox", {}},
            {"showCloseButton", {}},
            {"NoSuchMethod", {}},
        };
        const auto &c = calls[size_t(which) % std::size(calls)];
        bridge.invoke(number, nextCall++, QString::fromLatin1(c.name), c.arguments);
    }

    // A dialog is open: maybe the next step runs under it.
    void underDialog()
    {
        if (depth < 2 && program.next() % 2 == 1) {
            ++depth;
            step(depth);
            --depth;
        }
    }

    Program &program;
    QWidget surface;
    SteppingDialogs dialogs;
    WebBridge bridge;
    int nextCall = 1;
    int firstCallOfDocument = 1;
    int steps = 0;
    int depth = 0;
};

void SteppingDialogs::ShowMessage(QWidget *, const QString &)
{
    m_run->underDialog();
}

bool SteppingDialogs::EditPrintJob(QWidget *, PrintDialogRequest &)
{
    m_run->underDialog();
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MakeFuzzApplication<QApplication>();

    Program program(data, size);
    {
        Run run(program);
        while (!program.atEnd() && run.steps <= 64)
            run.step(0);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // No dialog is open now: every control of a gone document has gone.
        if (run.bridge.detachedCount() != 0)
            std::abort();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
