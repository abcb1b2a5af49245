/*
 * Prepares a form for an output command: opens it in the engine, screens the messages from
 * opening, then loads data if a path was given. Both functions return an empty string on success
 * and otherwise the error text, while lesser messages go to stderr.
 */
#include "outputrun.h"

#include "engine/base/diagnostics.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"

#include <QFileInfo>

#include <cstdio>

QString OpenFormForOutput(const char *command, CShowCtrl &engine, CollectingDiagnostics &collected,
                          const QString &form, const QString &data)
{
    collected.items.clear();
    // The engine keeps reporting into this object after the call, so it must outlive the engine's
    // use of it.
    engine.SetDiagnostics(&collected);
    engine.SetHostRole({.controlHost = true, .checkMacrosOnOpen = true, .trustDataPaths = true});
    if (!engine.OpenForm(nullptr, QFileInfo(form).absoluteFilePath())) {
        const QString reason = !engine.FormFileError().isEmpty()
                                   ? engine.FormFileError()
                                   : collected.lastText(Severity::Warning);
        return form + QStringLiteral(": not read: ") + reason;
    }
    if (const QString refused = ReportOpenMessages(command, form, collected); !refused.isEmpty())
        return refused;
    if (!data.isEmpty()) {
        // Drops the open messages, already reported above, so that lastText below can only quote
        // one from the data load.
        collected.items.clear();
        if (!LoadData(engine, QFileInfo(data).absoluteFilePath()).read)
            return data + QStringLiteral(": not read: ") + collected.lastText(Severity::Warning);
    }
    engine.CountPages(nullptr, 1);
    return {};
}

QString ReportOpenMessages(const char *command, const QString &form,
                           const CollectingDiagnostics &collected)
{
    // A separate first pass, so a refused binding returns before anything is printed.
    for (const Diagnostic &diagnostic : collected.items) {
        if (diagnostic.code == u"form.binding")
            return form + QStringLiteral(": the data binding was refused: ") + diagnostic.text;
    }
    const QByteArray name = form.toUtf8();
    for (const Diagnostic &diagnostic : collected.items) {
        if (diagnostic.severity == Severity::Note)
            continue;
        // Each line gets its own prefix; "a\n\nb" prints two lines, the blank one skipped.
        for (const QString &line : diagnostic.text.split(u'\n', Qt::SkipEmptyParts))
            std::fprintf(stderr, "formtool %s: %s: %s\n", command, name.constData(),
                         line.toUtf8().constData());
    }
    return {};
}
