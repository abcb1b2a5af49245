#include "reportcommand.h"

#include "engine/run/showctrl.h"
#include "output/print/specreport.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

int specFail(int code, const QString &text)
{
    std::fprintf(stderr, "formtool spec: %s\n", text.toUtf8().constData());
    return code;
}

} // namespace

int runSpecCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption report(QStringLiteral("report"),
                                    QStringLiteral("basic (Report.csv), csv or ado."),
                                    QStringLiteral("KIND"), QStringLiteral("basic"));
    const QCommandLineOption mode(QStringLiteral("mode"), QStringLiteral("full, normal or special."),
                                  QStringLiteral("MODE"), QStringLiteral("normal"));
    const QCommandLineOption bindings(QStringLiteral("bindings"),
                                      QStringLiteral("Add the binding list to the basic report."));
    parser.addOptions({report, mode, bindings});
    if (!parser.parse(arguments))
        return specFail(2, parser.errorText());
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 3)
        return specFail(2, QStringLiteral("takes IN OUTDIR"));

    specreport::Options options;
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

    const QString in = positional.at(1);
    const QString path = QFileInfo(in).absoluteFilePath();
    CShowCtrl engine;
    if (!engine.ReadFormFile(path, nullptr, 0))
        return specFail(1, in + QStringLiteral(": not read: ") + engine.FormFileError());
    if (engine.m_doc.header.m_bUnsupportedContent)
        return specFail(1, in + QStringLiteral(": holds content this version does not keep"));
    engine.m_doc.header.m_strFormPath = path;

    const QString refused = specreport::refusalReason(engine.m_doc, options);
    if (!refused.isEmpty())
        return specFail(2, refused);
    QString written;
    if (!specreport::writeReport(engine.m_doc, options, positional.at(2), &written))
        return specFail(1, specreport::writeFailedMessage());
    return 0;
}
