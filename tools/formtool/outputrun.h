#pragma once
// What formtool's file-output commands share: the form opened as the control
// opens it, its data read and the pages counted.

#include <QString>

class CShowCtrl;
class CollectingDiagnostics;

// Empty when the form (and the data file, when `data` is not empty) were read;
// else the one-line reason. The messages of the opening are printed for
// `command` (ReportOpenMessages).
QString OpenFormForOutput(const char *command, CShowCtrl &engine, CollectingDiagnostics &collected,
                          const QString &form, const QString &data);

// The messages the form showed while it opened, each line on stderr as
// "formtool COMMAND: FORM: line", as the control's host prints them. A data
// binding the form refused is the command's failure instead: the one-line
// reason is returned (empty when the form may run) and nothing is printed.
QString ReportOpenMessages(const char *command, const QString &form,
                           const CollectingDiagnostics &collected);
