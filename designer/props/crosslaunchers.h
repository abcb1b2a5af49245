#pragma once
// The cross table's sheet (print type 11) and its own page, the cross
// settings page (designer/props/pages/cross); the table pages of
// tablelaunchers.h serve it on the same working copy.

#include <functional>

class CEditPropSheet;
class CSelectClossCsvDlg;
class CPropPage;
struct LaunchRequest;

int LaunchCrossSheet(CEditPropSheet &sheet, const LaunchRequest &request);
// Tests run the CSV dialog of a new sub cross table: the answer is the
// dialog's result (QDialog::Accepted or Rejected).
void SetCrossCsvDialogRunnerForTests(std::function<int(CSelectClossCsvDlg &)> runner);

namespace crosspages {
CPropPage *MakeCrossSettingsPage(CEditPropSheet &sheet);
} // namespace crosspages
