#pragma once
// Title cells of the table taken from a data record: the last fixed row of
// the main data names the columns when the form asks for it.

#include "engine/model/distsettings.h"

#include <QString>

#include <vector>

class CTblPrtObj;

// Each title cell that starts where a detail column starts gets the text of
// the data column bound to that detail column ("@T@" bindings; the record's
// columns in order when there are none), keyed by `key`. A detail column that
// starts inside a title cell names none.
void TakeTableTitlesFromRecord(CTblPrtObj &table, const std::vector<DistributeList> &bindings,
                               const QString *fields, int count, int key);
