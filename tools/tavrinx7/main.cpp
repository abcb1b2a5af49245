// tavrinx7: the command-line host of the control. It creates one control,
// makes the script calls given as arguments in order (each method name
// followed by as many arguments as the method takes), then starts the
// control, which replays the stored calls in its fixed order. Messages the
// control shows go to standard error with their exact texts. Exit status 0
// when every call returned TRUE (or has no result), 1 otherwise, 2 for a
// command line that cannot be read. With --window the control shows in a
// window of its own (toolbar and preview) and the program ends when that
// window closes; --grab OUT.png writes the window once the first page is
// drawn and then closes it.
//
// The window lives in tavrinx7window, this program built with
// TAVRINX7_WINDOW: tavrinx7 --window starts it in its own place (same
// process, arguments and streams), so that a run without a window loads
// neither the widgets nor the control's window code.

#include "control/core/tavrinx7.h"
#include "engine/base/sinks/deterministic.h"
#include "platform/commandhelp.h"
#include "platform/largememory.h"
#include "platform/outofmemory.h"
#include "platform/qttranslations.h"

#ifdef TAVRINX7_WINDOW
#include "control/window/controldialogs.h"
#include "control/window/previewwind.h"
#include "control/window/tavrinxwidget.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QVBoxLayout>
#else
#include <QGuiApplication>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <unistd.h>
#endif

#include <QCommandLineOption>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace {

struct Call {
    QString method;
    QVariantList arguments;
};

const QCommandLineOption kHelpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                     QStringLiteral("Print this help and exit."));
const QCommandLineOption kVersionOption(QStringLiteral("version"),
                                        QStringLiteral("Print the version and exit."));
const QCommandLineOption kHomeOption(
    QStringLiteral("home"),
    QStringLiteral("SetHomePath DIR: where relative names are read from (a folder or https)."),
    QStringLiteral("DIR"));
const QCommandLineOption kDataOption(QStringLiteral("data"),
                                     QStringLiteral("setData DATA: the data file of the run."),
                                     QStringLiteral("DATA"));
const QCommandLineOption kPdfOption(
    QStringLiteral("pdf"),
    QStringLiteral("Write the run into this PDF file (as setCommand printer DeviceName \"\" PDF "
                   "OUT printReport 2)."),
    QStringLiteral("OUT"));
const QCommandLineOption kPrintOption(
    QStringLiteral("print"),
    QStringLiteral("Print the run without a dialog on the report's printer (printReport 2)."));
const QCommandLineOption kCommandOption(
    QStringLiteral("command"),
    QStringLiteral("setCommand with the words of TEXT, e.g. 'printer Copies \"\" 2'; may be "
                   "repeated."),
    QStringLiteral("TEXT"));
const QCommandLineOption kOutputFolderOption(
    QStringLiteral("output-folder"),
    QStringLiteral("Files a run names itself (from the data or the form) go to DIR (the current "
                   "folder); the PDF button saves where the PDF settings say."),
    QStringLiteral("DIR"));
const QCommandLineOption kAllowHttpOption(
    QStringLiteral("allow-http"),
    QStringLiteral("Also read forms, data and images over plain http (https always)."));
const QCommandLineOption kWindowOption(
    QStringLiteral("window"),
    QStringLiteral("Show the control with its toolbar and preview in a window; exit when it "
                   "closes."));
const QCommandLineOption kGrabOption(
    QStringLiteral("grab"),
    QStringLiteral("With --window: write the window to OUT.png once a page shows, then close."),
    QStringLiteral("OUT.png"));

const QCommandLineOption kGrabPagesOption(
    QStringLiteral("grab-pages"),
    QStringLiteral("With --window: step every page forward and back, writing DIR/page-N.png; "
                   "then close."),
    QStringLiteral("DIR"));

const std::vector<const QCommandLineOption *> &options()
{
    static const std::vector<const QCommandLineOption *> all = {
        &kHelpOption,    &kVersionOption, &kHomeOption,         &kDataOption,
        &kPdfOption,     &kPrintOption,   &kCommandOption,      &kOutputFolderOption,
        &kAllowHttpOption, &kWindowOption, &kGrabOption,        &kGrabPagesOption};
    return all;
}

QString helpText()
{
    platform::HelpSection optionList{QStringLiteral("Options (anywhere among the calls)"), {}};
    for (const QCommandLineOption *option : options())
        optionList.entries.push_back(platform::OptionHelp(*option));
    platform::HelpSection methods{
        QStringLiteral("Methods (names in any case; N a number, TEXT a text, \"\" an empty one)"),
        {}};
    for (const control::DispatchEntry &entry : control::DispatchTable()) {
        QString words = QString::fromUtf16(entry.name);
        for (int i = 0; i < entry.paramCount(); ++i)
            words += entry.param(i) == control::ParamKind::Short ? QStringLiteral(" N")
                                                                  : QStringLiteral(" TEXT");
        methods.entries.push_back({words, QString::fromUtf8(entry.summary)});
    }
    platform::HelpSection commandWords{
        QStringLiteral("setCommand words (setCommand CATEGORY KEY TAG VALUE1 VALUE2; case "
                       "matters)"),
        {}};
    for (const control::SetCommandWord &word : control::SetCommandWords()) {
        QString words = QString::fromUtf16(word.category) + u' '
            + (word.item ? QString::fromUtf16(word.item) : QStringLiteral("VERB"));
        if (*word.rest)
            words += u' ' + QString::fromUtf8(word.rest);
        commandWords.entries.push_back({words, QString::fromUtf8(word.summary)});
    }
    return platform::CommandHelp(
               {QStringLiteral("tavrinx7 [OPTIONS] [FORM] [METHOD ARGUMENTS...]...")},
               QStringLiteral("Makes the control's script calls in order, then starts the "
                              "control; exit 0 when every call answered TRUE."),
               {{QStringLiteral("Arguments"),
                 {{QStringLiteral("FORM"), QStringLiteral("A form file to open (as open FORM).")},
                  {QStringLiteral("METHOD ARGUMENTS..."),
                   QStringLiteral("A script call: a method below and its arguments.")}}},
                optionList, methods, commandWords})
           + QStringLiteral(
               "\nExamples:\n  tavrinx7 SetHomePath samples open invoice.qvf setData invoice.csv "
               "setCommand printer DeviceName \"\" PDF out/invoice.pdf printReport 2\n"
               "  tavrinx7 --window SetHomePath samples open invoice.qvf setData invoice.csv "
               "printReport 0\n");
}

int usage(const QString &text)
{
    std::fprintf(stderr, "tavrinx7: %s\n(tavrinx7 --help lists the options and methods)\n",
                 text.toUtf8().constData());
    return 2;
}

const QCommandLineOption *findOption(const QString &arg)
{
    for (const QCommandLineOption *option : options()) {
        for (const QString &name : option->names()) {
            if (arg == (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name)
                return option;
        }
    }
    return nullptr;
}

#ifdef TAVRINX7_WINDOW
// The window host's dialogs: messages also go to standard error with their
// exact texts; an unattended run (--grab) shows no box.
class HostDialogs : public WidgetDialogs
{
public:
    explicit HostDialogs(bool unattended) : m_unattended(unattended) {}
    void ShowMessage(QWidget *parent, const QString &text) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        if (!m_unattended)
            WidgetDialogs::ShowMessage(parent, text);
    }
    void EditPrintOffsets(QWidget *parent, const QString &form, const QString &printer) override
    {
        if (!m_unattended)
            WidgetDialogs::EditPrintOffsets(parent, form, printer);
    }
    QString AskArchivePassword(QWidget *parent) override
    {
        return m_unattended ? QString() : WidgetDialogs::AskArchivePassword(parent);
    }
    // Unattended, the print button's dialogs answer as a user who cancels.
    bool AskPrintPassword(QWidget *parent,
                          const std::function<bool(const QString &)> &check) override
    {
        return !m_unattended && WidgetDialogs::AskPrintPassword(parent, check);
    }
    int ChooseReports(QWidget *parent) override
    {
        return m_unattended ? 2 : WidgetDialogs::ChooseReports(parent);
    }
    bool EditPrintJob(QWidget *parent, PrintDialogRequest &request) override
    {
        return !m_unattended && WidgetDialogs::EditPrintJob(parent, request);
    }
    void ShowErrorList(QWidget *parent, const QString &text) override
    {
        if (!m_unattended)
            WidgetDialogs::ShowErrorList(parent, text);
    }
    int ShowAbout(QWidget *parent, const AboutTexts &texts, int textCode, bool pdfButton,
                  bool plain) override
    {
        return m_unattended ? textCode
                            : WidgetDialogs::ShowAbout(parent, texts, textCode, pdfButton, plain);
    }
    int ChooseFile(QWidget *parent, const QStringList &names) override
    {
        return m_unattended ? -1 : WidgetDialogs::ChooseFile(parent, names);
    }
    int ShowOutput(QWidget *parent, const FileOutButtons &buttons,
                   const StickerChoice &sheet) override
    {
        return m_unattended ? 0 : WidgetDialogs::ShowOutput(parent, buttons, sheet);
    }

private:
    bool m_unattended;
};

#endif

void configure(TavrinX7 &control, bool allowHttp, const QString &outputFolder)
{
    control.SetAllowPlainHttp(allowHttp);
    control.SetAllowedOutputFolder(
        QDir(outputFolder.isEmpty() ? QDir::currentPath() : outputFolder).absolutePath());
    // No error-list dialog here: a data file's problems go to stderr.
    control.SetDataProblemsHandler([](const QStringList &lines) {
        for (const QString &line : lines)
            std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    });
}

// Makes the calls; false when one could not be made (*error) or returned FALSE.
bool makeCalls(TavrinX7 &control, const std::vector<Call> &calls, QString *error)
{
    bool allTrue = true;
    for (const Call &call : calls) {
        const QVariant result = control.Invoke(call.method, call.arguments, error);
        if (!error->isEmpty())
            return false;
        if (result.isValid() && !result.toBool())
            allTrue = false;
    }
    return allTrue;
}

bool reportReplays(const TavrinX7 &control)
{
    bool allTrue = true;
    for (const QString &failed : control.FailedReplays()) {
        std::fprintf(stderr, "tavrinx7: %s returned FALSE\n", failed.toUtf8().constData());
        allTrue = false;
    }
    if (!control.LastWritten().isEmpty())
        std::printf("written: %s\n", control.LastWritten().toUtf8().constData());
    return allTrue;
}

#ifdef TAVRINX7_WINDOW
// The control in a window of its own until that window closes.
// Every page through the page bar, each written as DIR/page-N.png; false
// (with the reason on stderr) when a page cannot be written or differs.
bool grabEveryPage(TavrinXWidget *widget, const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "tavrinx7: cannot make %s\n", folder.toUtf8().constData());
        return false;
    }
    QString error;
    const bool stepped = widget->StepEveryPage(
        [&folder](int page, const QImage &grab) {
            return grab.save(QDir(folder).filePath(QStringLiteral("page-%1.png").arg(page)),
                             "PNG");
        },
        &error);
    if (!stepped)
        std::fprintf(stderr, "tavrinx7: %s\n", error.toUtf8().constData());
    return stepped;
}

int runWindow(QApplication &app, const std::vector<Call> &calls, bool allowHttp,
              const QString &outputFolder, const QString &grab, const QString &grabPages)
{
    HostDialogs dialogs(!grab.isEmpty() || !grabPages.isEmpty());
    QWidget host;
    host.setWindowTitle(QStringLiteral("tavrinx7"));
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *widget = new TavrinXWidget(&dialogs, &host);
    layout->addWidget(widget);
    host.resize(800, 600);
    widget->SetHostWindow(&host);
    TavrinX7 &control = widget->control();
    configure(control, allowHttp, outputFolder);

    QString error;
    bool allTrue = makeCalls(control, calls, &error);
    if (!error.isEmpty())
        return usage(error);
    bool grabbed = true;
    if (!grab.isEmpty()) {
        grabbed = false;
        const auto write = [&] {
            if (grabbed)
                return;
            grabbed = host.grab().save(grab, "PNG");
            if (!grabbed)
                std::fprintf(stderr, "tavrinx7: cannot write %s\n", grab.toUtf8().constData());
            host.close();
        };
        QObject::connect(widget, &TavrinXWidget::firstPageShown, &host, write);
        // A run that shows no page is written as it stands once started.
        QObject::connect(widget, &TavrinXWidget::started, &host, [&, write] {
            QTimer::singleShot(0, &host, [&, write] {
                if (!widget->preview()->PageDrawing())
                    write();
            });
        });
    }
    if (!grabPages.isEmpty()) {
        grabbed = false;
        QObject::connect(widget, &TavrinXWidget::firstPageShown, &host, [&] {
            if (grabbed)
                return;
            grabbed = grabEveryPage(widget, grabPages);
            host.close();
        });
        QObject::connect(widget, &TavrinXWidget::started, &host, [&] {
            QTimer::singleShot(0, &host, [&] {
                if (!widget->preview()->PageDrawing()) {
                    std::fprintf(stderr, "tavrinx7: the run shows no page\n");
                    host.close();
                }
            });
        });
    }
    host.show();
    app.exec();
    allTrue = reportReplays(control) && allTrue;
    return allTrue && grabbed ? 0 : 1;
}

#else
// Replaces this process with the window host beside this program; returns
// only when it cannot be started.
int startWindowHost(char **argv)
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "tavrinx7: cannot find this program's folder: %s\n",
                     std::strerror(errno));
        return 1;
    }
    self[length] = '\0';
    const QByteArray host = QFile::encodeName(QFileInfo(QFile::decodeName(self)).absolutePath())
                            + "/tavrinx7window";
    execv(host.constData(), argv);
    std::fprintf(stderr, "tavrinx7: cannot start %s: %s\n", host.constData(),
                 std::strerror(errno));
    return 1;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    output::fixHashSeedForDeterministicRuns(false);
    // A one-page run makes some 2.5 MB of blocks (the form, fonts and their
    // tables, the faces cut for embedding): in 2 MB pages rather than 4 KB
    // ones, some 600 page faults fewer, the resident size as before.
    platform::GrowHeapInHugePages(std::size_t(8) << 20);
    platform::ExitOnOutOfMemory("tavrinx7");
    // Fonts and page drawing need a GUI application; no window is shown
    // unless one is asked for.
    bool window = false;
    for (int i = 1; i < argc; ++i)
        window = window || QByteArray(argv[i]) == "--window";
#ifdef TAVRINX7_WINDOW
    // Named as the program the user started (settings, cache folder).
    QCoreApplication::setApplicationName(QStringLiteral("tavrinx7"));
    if (!window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    if (window)
        return startWindowHost(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#endif
    platform::installQtTranslations(app);
    const QStringList args = app.arguments().mid(1);

    QString home, data, pdf, outputFolder, form, grab, grabPages;
    QStringList commands;
    bool print = false;
    bool allowHttp = false;
    std::vector<Call> calls;
    // Options are taken wherever they stand, between the calls too
    // ("printReport 0 --grab out.png"); the rest are the form and the calls.
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (const QCommandLineOption *option = findOption(arg)) {
            if (option == &kHelpOption) {
                std::printf("%s", helpText().toUtf8().constData());
                return 0;
            }
            if (option == &kVersionOption) {
                std::printf("tavrinx7 %s (%s %s)\n", NORVALE_VERSION_TEXT,
                            QString::fromUtf16(control::kProgId).toUtf8().constData(),
                            QString::fromUtf16(control::kControlVersion).toUtf8().constData());
                return 0;
            }
            if (option == &kPrintOption) {
                print = true;
                continue;
            }
            if (option == &kAllowHttpOption) {
                allowHttp = true;
                continue;
            }
            if (option == &kWindowOption)
                continue;
            if (i + 1 >= args.size())
                return usage(arg + QStringLiteral(" needs a value"));
            const QString value = args.at(++i);
            if (option == &kHomeOption)
                home = value;
            else if (option == &kDataOption)
                data = value;
            else if (option == &kPdfOption)
                pdf = value;
            else if (option == &kOutputFolderOption)
                outputFolder = value;
            else if (option == &kCommandOption)
                commands.append(value);
            else if (option == &kGrabOption)
                grab = value;
            else if (option == &kGrabPagesOption)
                grabPages = value;
            continue;
        }
        rest.append(arg);
    }
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &arg = rest.at(i);
        if (arg.startsWith(QStringLiteral("--")))
            return usage(QStringLiteral("unknown option %1").arg(arg));
        const control::DispatchEntry *entry = control::FindMethod(arg);
        if (!entry) {
            if (calls.empty() && form.isEmpty()) {
                form = arg;
                continue;
            }
            return usage(QStringLiteral("%1 is no method of the control").arg(arg));
        }
        Call call{QString::fromUtf16(entry->name), {}};
        for (int n = 0; n < entry->paramCount(); ++n) {
            if (i + 1 >= rest.size())
                return usage(QStringLiteral("%1 takes %2 argument(s)")
                                 .arg(call.method).arg(entry->paramCount()));
            call.arguments.append(rest.at(++i));
        }
        calls.push_back(call);
    }

    // The options' calls go around the explicit ones; the control's replay
    // puts them in its own order anyway.
    std::vector<Call> ordered;
    if (!home.isEmpty())
        ordered.push_back({QStringLiteral("SetHomePath"), {home}});
    if (!form.isEmpty())
        ordered.push_back({QStringLiteral("open"), {form}});
    for (const QString &text : commands) {
        QStringList words;
        QString error;
        if (!platform::SplitCommandWords(text, &words, &error))
            return usage(QStringLiteral("--command %1: %2").arg(text, error));
        if (words.size() > 5)
            return usage(QStringLiteral("--command takes at most five words: %1").arg(text));
        while (words.size() < 5)
            words.append(QString());
        ordered.push_back({QStringLiteral("setCommand"),
                           {words[0], words[1], words[2], words[3], words[4]}});
    }
    if (!data.isEmpty())
        ordered.push_back({QStringLiteral("setData"), {data}});
    ordered.insert(ordered.end(), calls.begin(), calls.end());
    if (!pdf.isEmpty()) {
        ordered.push_back({QStringLiteral("setCommand"),
                           {QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
                            QStringLiteral("PDF"), pdf}});
    }
    if (!pdf.isEmpty() || print)
        ordered.push_back({QStringLiteral("printReport"), {QStringLiteral("2")}});
    if (ordered.empty())
        return usage(QStringLiteral("nothing to do"));

    if ((!grab.isEmpty() || !grabPages.isEmpty()) && !window)
        return usage(QStringLiteral("--grab and --grab-pages need --window"));
    if (!grab.isEmpty() && !grabPages.isEmpty())
        return usage(QStringLiteral("--grab and --grab-pages go one at a time"));
#ifdef TAVRINX7_WINDOW
    if (window)
        return runWindow(app, ordered, allowHttp, outputFolder, grab, grabPages);
#endif

    TavrinX7 control;
    configure(control, allowHttp, outputFolder);
    control.SetMessageHandler([](const QString &text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    });
    // The host closes itself: the run is over when main returns.
    control.SetCloseHost([] {});

    QString error;
    bool allTrue = makeCalls(control, ordered, &error);
    if (!error.isEmpty())
        return usage(error);
    control.Start();
    allTrue = reportReplays(control) && allTrue;
    return allTrue ? 0 : 1;
}
