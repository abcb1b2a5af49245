/*
 * Lays out one masked entry above OK and Cancel. Neither button touches the text: the caller
 * learns the outcome from the dialog's result and reads typed() while the dialog object still
 * exists.
 */
#include "ui/common/passworddialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace uicommon {

CPassward::CPassward(const QString &caption, QWidget *parent) : QDialog(parent)
{
    const PasswardLogic logic(caption);
    setObjectName(QStringLiteral("dialog%1").arg(PasswardLogic::kDialogId));
    setWindowTitle(logic.Caption());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(PasswardLogic::Prompt(), this));
    m_entry = new QLineEdit(this);
    // Masked, and kept out of the input method's memory.
    m_entry->setEchoMode(QLineEdit::Password);
    m_entry->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData
                                 | Qt::ImhNoPredictiveText);
    layout->addWidget(m_entry);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

CPassward::~CPassward()
{
    // Closing leaves the text in the entry. It is wiped here while the entry still exists, since
    // child widgets are deleted only later, in the base class destructor.
    clear();
}

QString CPassward::typed() const
{
    return m_entry->text();
}

void CPassward::clear()
{
    m_entry->clear();
}

} // namespace uicommon
