#pragma once
// The data file the designer shows in place of the form's test data (a
// dropped data file, or Excel data pasted into a file of its own): the next
// data load reads it through the data reader, with the reader's limits and
// messages. An empty path gives the form's test data back.

#include <QString>

class CShowCtrl;

void SetDesignDataFile(CShowCtrl &engine, const QString &path);
QString DesignDataFile(const CShowCtrl &engine);
