#pragma once
// What formtool's file-output commands share: the form opened as the control
// opens it, its data read and the pages counted.

#include <QString>

class CShowCtrl;
class CollectingDiagnostics;

// Empty when the form (and the data file, when `data` is not empty) were read;
// else the one-line reason.
QString OpenFormForOutput(CShowCtrl &engine, CollectingDiagnostics &collected,
                          const QString &form, const QString &data);
