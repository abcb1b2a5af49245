// tavrinx7: the command-line host of the control. It creates one control,
// makes the script calls given as arguments in order (each method name
// followed by as many arguments as the method takes), then starts the
// control, which replays the stored calls in its fixed order. Messages the
// control shows go to standard error with their exact texts. Exit status 0
// when every call returned TRUE (or has no result), 1 otherwise, 2 for a
// command line that cannot be read.

#include "control/core/tavrinx7.h"
#include "platform/outofmemory.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>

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
    QStringLiteral("SetHomePath DIR: the folder or http(s) address relative names are "
                   "read from."),
    QStringLiteral("DIR"));
const QCommandLineOption kDataOption(QStringLiteral("data"),
                                     QStringLiteral("setData DATA: the data file of the run."),
                                     QStringLiteral("DATA"));
const QCommandLineOption kPdfOption(
    QStringLiteral("pdf"),
    QStringLiteral("Write the run into this PDF file (setCommand printer DeviceName \"\" PDF "
                   "OUT, then printReport 2)."),
    QStringLiteral("OUT"));
const QCommandLineOption kPrintOption(
    QStringLiteral("print"),
    QStringLiteral("Print the run without a dialog on the report's printer (printReport 2)."));
const QCommandLineOption kCommandOption(
    QStringLiteral("command"),
    QStringLiteral("setCommand with the words of TEXT (quoted words keep their blanks; missing "
                   "words are empty), e.g. --command 'printer Copies \"\" 2'. May be repeated."),
    QStringLiteral("TEXT"));
const QCommandLineOption kOutputFolderOption(
    QStringLiteral("output-folder"),
    QStringLiteral("The folder that output names taken from data files are kept in (the "
                   "current folder)."),
    QStringLiteral("DIR"));
const QCommandLineOption kAllowHttpOption(
    QStringLiteral("allow-http"),
    QStringLiteral("Also read forms, data and images over plain http (https always)."));

const std::vector<const QCommandLineOption *> &options()
{
    static const std::vector<const QCommandLineOption *> all = {
        &kHelpOption,    &kVersionOption, &kHomeOption,         &kDataOption,
        &kPdfOption,     &kPrintOption,   &kCommandOption,      &kOutputFolderOption,
        &kAllowHttpOption};
    return all;
}

QString helpText()
{
    QCommandLineParser parser;
    for (const QCommandLineOption *option : options())
        parser.addOption(*option);
    parser.addPositionalArgument(QStringLiteral("FORM"),
                                 QStringLiteral("A form file to open (open FORM)."),
                                 QStringLiteral("[FORM]"));
    parser.addPositionalArgument(QStringLiteral("CALLS"),
                                 QStringLiteral("Script calls: a method name and its "
                                                "arguments, repeated."),
                                 QStringLiteral("[METHOD ARGS...]..."));
    QString text = parser.helpText();
    text += QStringLiteral("\nMethods (names in any case):\n");
    for (const control::DispatchEntry &entry : control::DispatchTable()) {
        QString line = QStringLiteral("  ") + QString::fromUtf16(entry.name);
        for (int i = 0; i < entry.paramCount(); ++i)
            line += entry.param(i) == control::ParamKind::Short ? QStringLiteral(" N")
                                                                 : QStringLiteral(" TEXT");
        text += line + u'\n';
    }
    text += QStringLiteral(
        "\nExample:\n  tavrinx7 SetHomePath samples open invoice.qvf setData invoice.csv "
        "setCommand printer DeviceName \"\" PDF out/invoice.pdf printReport 2\n");
    return text;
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

} // namespace

int main(int argc, char **argv)
{
    platform::ExitOnOutOfMemory("tavrinx7");
    // Fonts and page drawing need a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    QString home, data, pdf, outputFolder, form;
    QStringList commands;
    bool print = false;
    bool allowHttp = false;
    std::vector<Call> calls;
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
            continue;
        }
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
            if (i + 1 >= args.size())
                return usage(QStringLiteral("%1 takes %2 argument(s)")
                                 .arg(call.method).arg(entry->paramCount()));
            call.arguments.append(args.at(++i));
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
        QStringList words = QProcess::splitCommand(text);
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

    TavrinX7 control;
    control.SetAllowPlainHttp(allowHttp);
    control.SetAllowedOutputFolder(
        QDir(outputFolder.isEmpty() ? QDir::currentPath() : outputFolder).absolutePath());
    control.SetMessageHandler([](const QString &text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    });
    // No error-list dialog here: a data file's problems go to stderr.
    control.SetDataProblemsHandler([](const QStringList &lines) {
        for (const QString &line : lines)
            std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    });
    // The host closes itself: the run is over when main returns.
    control.SetCloseHost([] {});

    bool allTrue = true;
    for (const Call &call : ordered) {
        QString error;
        const QVariant result = control.Invoke(call.method, call.arguments, &error);
        if (!error.isEmpty())
            return usage(error);
        if (result.isValid() && !result.toBool())
            allTrue = false;
    }
    control.Start();
    for (const QString &failed : control.FailedReplays()) {
        std::fprintf(stderr, "tavrinx7: %s returned FALSE\n", failed.toUtf8().constData());
        allTrue = false;
    }
    if (!control.LastWritten().isEmpty())
        std::printf("written: %s\n", control.LastWritten().toUtf8().constData());
    return allTrue ? 0 : 1;
}
