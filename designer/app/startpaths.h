#pragma once
// What the designer's command line names: a form file and its data. The form
// is a first argument ending in ".qvf" (any case); an argument after it is the
// data, whatever its extension; a lone argument ending in ".csv" is the data
// alone. Names are tested at their end, so "a.qvf.bak" is no form.

#include <QString>
#include <QStringList>

namespace designer {

// Paths longer than this are refused (no file system here takes them).
inline constexpr int kMaxStartPathLength = 4096;

struct StartPaths {
    QString form;
    QString data;
    QString error;   // one line when an argument was refused
};

// True when `name` ends in `extension` (".qvf"), in any case.
bool HasExtension(const QString &name, QLatin1StringView extension);

// The form and data paths of the designer's arguments (options removed).
StartPaths ParseStartArguments(const QStringList &arguments);

} // namespace designer
