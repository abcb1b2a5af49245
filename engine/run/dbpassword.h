#pragma once
// The password of the form's database connection as the host has it: the
// designer asks for it and keeps it for this run only. It is never written to
// a form, a companion file or a log; CShowCtrl::ReadDatabase hands it to the
// reader.

#include <QString>

class CShowCtrl;

void SetDatabasePassword(CShowCtrl &engine, const QString &password);
const QString &DatabasePassword(const CShowCtrl &engine);
