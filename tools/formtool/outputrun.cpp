#include "outputrun.h"

#include "engine/base/diagnostics.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"

#include <QFileInfo>

QString OpenFormForOutput(CShowCtrl &engine, CollectingDiagnostics &collected,
                          const QString &form, const QString &data)
{
    collected.items.clear();
    engine.SetDiagnostics(&collected);
    engine.SetHostRole({.controlHost = true, .checkMacrosOnOpen = true, .trustDataPaths = true});
    if (!engine.OpenForm(nullptr, QFileInfo(form).absoluteFilePath())) {
        const QString reason = !engine.FormFileError().isEmpty()
                                   ? engine.FormFileError()
                                   : collected.lastText(Severity::Warning);
        return form + QStringLiteral(": not read: ") + reason;
    }
    if (!data.isEmpty()) {
        collected.items.clear();
        if (!LoadData(engine, QFileInfo(data).absoluteFilePath()).read)
            return data + QStringLiteral(": not read: ") + collected.lastText(Severity::Warning);
    }
    engine.CountPages(nullptr, 1);
    return {};
}
