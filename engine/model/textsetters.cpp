// The text field sheet's own operations on a field: the accumulation tags and
// the two macro texts. They are the text setters with their own step, named
// for what the sheet hands them.

#include "engine/model/printobjs.h"

void CStrPrntObj::SetAccumulationTags(const QString &tags)
{
    // Tag names match without case everywhere else, so "TOTAL" over "total"
    // is no change and leaves no step.
    SetSumTags(tags);
}

void CStrPrntObj::SetMacros(const QString &condition, const QString &loadMacro)
{
    SetMacroTexts(condition, loadMacro);
}
