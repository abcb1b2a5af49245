#pragma once
// The new-form wizard as the designer's loader runs it: one call that shows
// the sheet modally and fills a NewFormRecord.

#include "engine/edit/newformrecord.h"

#include <QString>

#include <functional>

class QWidget;

namespace wizard {

struct NewFormWizardInput {
    QString workFolder;     // the folder the form is made in; empty: none set
    QString dataPath;       // a data file to preselect (skips the data page)
    QString proposedName;   // the form name the first page proposes
    // Picks a form of the "Template" folder (index and name); false on
    // Cancel. Without it the template page's button stays disabled.
    std::function<bool(QWidget *parent, int &index, QString &name)> chooseTemplateForm;
    // Chooses the work folder when none is set, over the wizard: the folder
    // (which the designer then uses), or empty when cancelled.
    std::function<QString()> chooseWorkFolder;
};

// Runs the wizard; NewFormRecord::kFinished when it ended with Finish (or a
// page ended it early) and `record` is filled, anything else when cancelled.
// The record's table, cross-table, sticker and ladder fields start as the
// caller passes them (cleared by the caller, as the loader does).
int RunNewFormWizard(QWidget *parent, const NewFormWizardInput &input, NewFormRecord &record);

} // namespace wizard
