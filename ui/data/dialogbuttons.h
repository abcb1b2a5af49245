#pragma once
// The buttons under the data dialogs: "OK", the dialog's cancel text and,
// where the dialog has one, a "ヘルプ" button (no help viewer: disabled).

#include <QString>

class QDialog;
class QDialogButtonBox;

QDialogButtonBox *DataDialogButtons(QDialog *dialog, const QString &cancel, bool help = false);
