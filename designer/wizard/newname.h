#pragma once
// The name of a new form file: the checks the wizard's first page and the
// folder pane make before a form is created in the work folder.

#include <QString>

namespace wizard {

// The characters a form file name may not hold.
inline constexpr char16_t kBadNameCharacters[] = u"\\/:,;*?\"<>|";

// The message that lists them: two lines, the second eleven blanks and then
// each character followed by a blank.
QString BadNameMessage();

// True when the name holds one of kBadNameCharacters.
bool HasBadNameCharacter(const QString &name);

// "<name>.qvf"; a name that already ends with ".qvf" (any case) keeps it, so
// that a typed extension is not doubled.
QString FormFileName(const QString &name);

// Whether `name` may be made in `workFolder`: -1 when a file named
// FormFileName(name) exists there (compared ignoring case), 1 when there is
// no work folder (empty or not a folder), 0 when the name is free.
int CheckNewName(const QString &workFolder, const QString &name);

} // namespace wizard
