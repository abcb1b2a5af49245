#pragma once
// Tags as the property sheets check them: whether another object of the
// form uses a tag, and which characters a tag may not hold.

#include <QString>

class CDrawObj;
class FormDocument;

// Whether an object of the form other than `except` has this tag (an empty
// tag never counts), or, with `withData`, a data object other than the one
// at place `skip` of the data-object list (-1 skips none). The dialogs that
// edit a data object pass its place.
bool IsTagUsedByOther(const FormDocument &doc, const CDrawObj *except, const QString &tag,
                      int skip = -1, bool withData = true);
// Whether the tag holds a character that the form's binding lines use as a
// separator or that no line can carry: comma, double quotation mark,
// parentheses, "@", "/", ":", and tabs, line breaks and other control
// characters.
bool TagHasForbiddenCharacter(const QString &tag);
