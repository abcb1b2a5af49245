/*
 * Builds the button row of a data dialog and connects it to the dialog's accept and reject; both
 * are virtual, so a dialog that overrides accept has its own version run on OK.
 */
#include "ui/data/dialogbuttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox *DataDialogButtons(QDialog *dialog, const QString &cancel, bool help)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    if (help)
        buttons->addButton(QStringLiteral("ヘルプ"), QDialogButtonBox::HelpRole)->setEnabled(false);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
