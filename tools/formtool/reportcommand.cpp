/*
 * Runs two formtool commands on a form: one writes a report about it into a folder, the other
 * writes sample source code for it. Each command parses the whole argument list with its own
 * option table, turns the words into the enums or index numbers its library takes, reads the form
 * into a local CShowCtrl, and lets the library refuse the combination before output is written.
 * Words the command does not know are refused before the form is opened. The failure helpers print
 * one prefixed line and hand back the exit code.
 */
#include "reportcommand.h"

#include "engine/run/showctrl.h"
#include "output/docs/samplegenerator.h"
#include "output/docs/specreport.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

// runSpecCommand picks these by position (0 report, 1 mode, 2 bindings), so a new option belongs
// at the end. The last argument of an option is what the parser returns when it is absent, so it
// must stay a word the command accepts.
const QList<QCommandLineOption> kSpecOptions = {
    QCommandLineOption(QStringLiteral("report"),
                       QStringLiteral("Which report: basic (Report.csv, the default), csv "
                                      "(ReportCsvDist.csv) or ado (ReportAdo.csv)."),
                       QStringLiteral("KIND"), QStringLiteral("basic")),
    QCommandLineOption(QStringLiteral("mode"),
                       QStringLiteral("How much of each object: full, normal (the default) or "
                                      "special."),
                       QStringLiteral("MODE"), QStringLiteral("normal")),
    QCommandLineOption(QStringLiteral("bindings"),
                       QStringLiteral("Add the binding list to the basic report.")),
};

// Also picked by position, in runSourceCommand. The defaults must stay in that function's word
// lists, or a run without the option would be refused. "out" has no default because isSet()
// decides whether it applies.
const QList<QCommandLineOption> kSourceOptions = {
    QCommandLineOption(QStringLiteral("language"),
                       QStringLiteral("vc, vb (the default), java, cs, php or asp."),
                       QStringLiteral("NAME"), QStringLiteral("vb")),
    QCommandLineOption(QStringLiteral("method"),
                       QStringLiteral("How the data reach the form: tag (the default), taglist, "
                                      "distributor or ado."),
                       QStringLiteral("NAME"), QStringLiteral("tag")),
    QCommandLineOption(QStringLiteral("out"),
                       QStringLiteral("Write this file instead of <form folder>/SourceOut/..."),
                       QStringLiteral("FILE")),
};

// Hands the code back unchanged, so a caller can report and leave in one return statement.
int specFail(int code, const QString &text)
{
    std::fprintf(stderr, "formtool spec: %s\n", text.toUtf8().constData());
    return code;
}

} // namespace

const QList<QCommandLineOption> &SpecOptions()
{
    return kSpecOptions;
}

const QList<QCommandLineOption> &SourceOptions()
{
    return kSourceOptions;
}

int runSpecCommand(const QStringList &arguments)
{
    // parse() is used rather than process(), which would print its own message and end the
    // program; this way a bad option comes back here and gets the command's prefix and exit code
    // 2.
    QCommandLineParser parser;
    const QCommandLineOption &report = kSpecOptions[0];
    const QCommandLineOption &mode = kSpecOptions[1];
    const QCommandLineOption &bindings = kSpecOptions[2];
    parser.addOptions(kSpecOptions);
    if (!parser.parse(arguments))
        return specFail(2, parser.errorText());
    const QStringList positional = parser.positionalArguments();
    // The parser drops the program name but keeps the command word: "formtool spec a.qvf out"
    // leaves spec, a.qvf and out, so the form is at index 1 and the folder at index 2.
    if (positional.size() != 3)
        return specFail(2, QStringLiteral("takes IN OUTDIR"));

    specreport::Options options;
    // Words are compared exactly, so "CSV" is refused. "basic" sets nothing and relies on the kind
    // a fresh Options starts with; "normal" does the same for the mode below.
    const QString kind = parser.value(report);
    if (kind == QLatin1String("csv"))
        options.kind = specreport::ReportKind::CsvBindings;
    else if (kind == QLatin1String("ado"))
        options.kind = specreport::ReportKind::DbBindings;
    else if (kind != QLatin1String("basic"))
        return specFail(2, QStringLiteral("--report is basic, csv or ado"));
    const QString detail = parser.value(mode);
    if (detail == QLatin1String("full"))
        options.mode = specreport::DetailMode::Full;
    else if (detail == QLatin1String("special"))
        options.mode = specreport::DetailMode::Special;
    else if (detail != QLatin1String("normal"))
        return specFail(2, QStringLiteral("--mode is full, normal or special"));
    options.withBindings = parser.isSet(bindings);

    // The engine gets the absolute path, while messages repeat the name as the user typed it.
    const QString in = positional.at(1);
    const QString path = QFileInfo(in).absoluteFilePath();
    CShowCtrl engine;
    if (!engine.ReadFormAt(path))
        return specFail(1, in + QStringLiteral(": not read: ") + engine.FormFileError());
    // A form can be read successfully and still carry this flag, hence a check of its own after
    // the read.
    if (engine.m_doc.header.m_bUnsupportedContent)
        return specFail(1, in + QStringLiteral(": holds content this version does not keep"));
    // The report names each object's ladder band, which a read form has
    // still to be given (the designer's page drawing gives it there).
    engine.AssignSections();
    // The report functions receive only the document and the options, so this value from the
    // engine's run state has to travel in the options.
    options.selectionMacro = engine.RunState().selectionExpression;

    // Needs both the form just read and the complete options, so it comes last before writing; a
    // refusal counts as usage (2), not as a file failure.
    const QString refused = specreport::refusalReason(engine.m_doc, options);
    if (!refused.isEmpty())
        return specFail(2, refused);
    QString written;
    if (!specreport::writeReport(engine.m_doc, options, positional.at(2), &written))
        return specFail(1, specreport::writeFailedMessage());
    return 0;
}

namespace {

int sourceFail(int code, const QString &text)
{
    std::fprintf(stderr, "formtool source: %s\n", text.toUtf8().constData());
    return code;
}

// Gives the position of the word, or -1 when it is unknown. Only the value is lowered, so the list
// entries must be lower case: "CS" finds "cs" at 3.
int indexOf(const QStringList &names, const QString &value)
{
    return int(names.indexOf(value.toLower()));
}

} // namespace

int runSourceCommand(const QStringList &arguments)
{
    // The positions in both lists are the numbers handed to samplesource, so reordering a list
    // would silently select another language or method.
    static const QStringList languages = {QStringLiteral("vc"),   QStringLiteral("vb"),
                                          QStringLiteral("java"), QStringLiteral("cs"),
                                          QStringLiteral("php"),  QStringLiteral("asp")};
    static const QStringList methods = {QStringLiteral("tag"), QStringLiteral("taglist"),
                                        QStringLiteral("distributor"), QStringLiteral("ado")};
    QCommandLineParser parser;
    const QCommandLineOption &language = kSourceOptions[0];
    const QCommandLineOption &method = kSourceOptions[1];
    const QCommandLineOption &out = kSourceOptions[2];
    parser.addOptions(kSourceOptions);
    if (!parser.parse(arguments))
        return sourceFail(2, parser.errorText());
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return sourceFail(2, QStringLiteral("takes IN"));
    const int lang = indexOf(languages, parser.value(language));
    if (lang < 0)
        return sourceFail(2, QStringLiteral("--language is vc, vb, java, cs, php or asp"));
    // Not const: generationMethod may put another method in its place further down.
    int how = indexOf(methods, parser.value(method));
    if (how < 0)
        return sourceFail(2, QStringLiteral("--method is tag, taglist, distributor or ado"));

    const QString in = positional.at(1);
    const QString path = QFileInfo(in).absoluteFilePath();
    CShowCtrl engine;
    if (!engine.ReadFormFile(path, nullptr, 0))
        return sourceFail(1, in + QStringLiteral(": not read: ") + engine.FormFileError());
    // taglist skips this test and goes straight to generationMethod. The test must run while "how"
    // is still the user's choice, since the message names it.
    if (how != samplesource::TagList
        && !samplesource::methodAllowed(lang, how, samplesource::formOffers(engine)))
        return sourceFail(2, QStringLiteral("--method %1 is not offered for this language and form")
                                 .arg(methods.at(how)));
    // A notice is not a failure: it goes to stderr and the run continues with the method returned,
    // leaving stdout to the final message.
    QString notice;
    how = samplesource::generationMethod(lang, how, &notice);
    if (!notice.isEmpty())
        std::fprintf(stderr, "%s\n", notice.toUtf8().constData());

    // Starts zeroed and is filled from a path derived from the form's. A failure here ends the
    // command before the source is generated.
    samplesource::InfValues inf{};
    QString error;
    if (!samplesource::readInfValues(samplesource::infPath(path), inf, &error))
        return sourceFail(1, error);
    // A given --out is used as typed; otherwise the target is derived from the form's absolute
    // path and the language.
    const QString target = parser.isSet(out) ? parser.value(out) : samplesource::outputPath(path, lang);
    if (!samplesource::GenerateSampleSource(engine, target, lang, how, inf, &error))
        return sourceFail(1, error);
    std::printf("%s\n", samplesource::writtenMessage(target).toUtf8().constData());
    return 0;
}
