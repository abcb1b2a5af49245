#pragma once
// The object-list CSV written beside a saved form: images, barcodes, stamps
// and charts with their kind, type, tag and printing rectangle, in
// "<form folder>/TestData/<form name>.wrk". Which kinds are listed is set by
// switches of the design view, read from its "wrk.txt".

#include "engine/model/designhost.h"

#include <QString>

// The switches a "wrk.txt" turns on: every line that, without its trailing
// blanks, equals "image=1", "barcode=1", "graph=1", "grid=1", "table=1",
// "text=1", "static=1" or "line rect=1". A missing file leaves all off.
ObjectListSwitches ReadObjectListSwitches(const QString &path);

// The list file of a form path ("<folder>/TestData/<name>.wrk"); empty when
// the path names no file with an extension.
QString ObjectListPath(const QString &formPath);

// The "Type" column of an image: its file's extension.
QString ObjectListImageType(const QString &fileName);

class FormDocument;

// Writes the object list of a loaded form for the given switches: 1 written,
// deleted (nothing to list) or no form loaded, 0 all switches off or failed
// (`error` then says why).
int WriteObjectListCsv(const FormDocument &doc, const ObjectListSwitches &switches,
                       QString *error);
