#pragma once
// Names of saved forms: the extension ".qvf" is tested at the end of the
// name in any case and added when missing; a form's title is its file name
// without that extension.

#include <QString>

namespace designer {

// "invoice" -> "invoice.qvf"; "invoice.QVF" and "invoice.qvf" unchanged;
// "invoice.Qvf" -> "invoice.Qvf.qvf".
QString FormSavePath(const QString &path);

// "/a/x.y.qvf" -> "x.y"; a name without ".qvf" keeps its whole file name.
QString FormTitle(const QString &path);

} // namespace designer
