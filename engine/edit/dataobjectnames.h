#pragma once
// The form's references follow data objects renamed in the data-object
// dialog, and the database dialog's field list is checked before it is kept.

#include <QString>
#include <QStringList>

class FormEditor;

// `before` and `after` name the data objects by their place. Every changed
// name's references go first to a marker "@@@DataObject<place>@@@\n", then to
// the new name, so that names exchanged between two objects do not collide.
// The records go under `step`; 1 when any name changed.
int RenameDataObjectReferences(FormEditor &editor, const QStringList &before,
                               const QStringList &after, int step);

// A database field list longer than this is refused (TooManyDbFieldsMessage).
constexpr int kMaxDbFieldCount = 2000;
QString TooManyDbFieldsMessage();
