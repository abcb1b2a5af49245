#pragma once
// Pieces the sticker and ladder dialogs share: right-aligned number edits,
// a group of two labelled edits, the OK and cancel row, and showing a
// refused OK with the focus on its field.

#include "ui/run/refusal.h"

#include <QString>

class QDialog;
class QGroupBox;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace rundialogs {

QLineEdit *NumberEdit(QWidget *parent);
// A group box titled `title` with `first` and `second` each labelled.
QGroupBox *EditPair(QWidget *parent, const QString &title, const QString &firstLabel,
                    QLineEdit *&first, const QString &secondLabel, QLineEdit *&second);
// "OK", the dialog's cancel text and, with `help`, a "ヘルプ" button.
void AddOkCancel(QDialog *dialog, QVBoxLayout *layout, const QString &cancel, bool help = false);
// Tells the refusal's message and puts the focus on `field` (when given).
void ShowRefusal(QDialog *dialog, const Refusal &refusal, QLineEdit *field);

}  // namespace rundialogs
