/*
 * Builds small widget groups under the parent passed in, so Qt deletes them with that parent, and
 * reports refused input. The button row only forwards to the dialog's accept and reject. Both are
 * virtual, so a dialog that overrides accept can check its fields first and stay open by not
 * calling the base.
 */
#include "ui/run/dialogparts.h"

#include "ui/common/messageasker.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rundialogs {

QLineEdit *NumberEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(110);
    return e;
}

// Both edit pointers are outputs: whatever they held before is overwritten, and the returned box
// owns the new edits.
QGroupBox *EditPair(QWidget *parent, const QString &title, const QString &firstLabel,
                    QLineEdit *&first, const QString &secondLabel, QLineEdit *&second)
{
    auto *box = new QGroupBox(title, parent);
    auto *grid = new QGridLayout(box);
    first = NumberEdit(box);
    second = NumberEdit(box);
    grid->addWidget(new QLabel(firstLabel, box), 0, 0);
    grid->addWidget(first, 0, 1);
    grid->addWidget(new QLabel(secondLabel, box), 1, 0);
    grid->addWidget(second, 1, 1);
    return box;
}

void AddOkCancel(QDialog *dialog, QVBoxLayout *layout, const QString &cancel, bool help)
{
    auto *box = new QDialogButtonBox(dialog);
    box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    box->addButton(cancel, QDialogButtonBox::RejectRole);
    // No help viewer comes with the system: the button is there, disabled.
    if (help)
        box->addButton(QStringLiteral("ヘルプ"), QDialogButtonBox::HelpRole)->setEnabled(false);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(box);
}

// A null field leaves the focus alone. Otherwise the field's whole text is selected, so the next
// key typed replaces it.
void ShowRefusal(QDialog *dialog, const Refusal &refusal, QLineEdit *field)
{
    uicommon::TellUser(dialog, dialog->windowTitle(), refusal.message);
    if (field) {
        field->setFocus();
        field->selectAll();
    }
}

}  // namespace rundialogs
