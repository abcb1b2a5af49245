/*
 * Builds the warning dialog once with both its check box and its Cancel button, and setCancelMode
 * decides which of the two is seen. OK accepts and Cancel rejects, so the caller reads the answer
 * from the dialog's result.
 */
#include "designer/app/woringdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace designer {

CWoringDlg::CWoringDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("バージョン警報"));
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto *text = new QLabel(QStringLiteral("バージョン7.x　以前のｴﾃﾞｨﾀで作成されたフォームです。\n"
                                           "保存するとVer8のフォームとして保存されます。"));
    m_check = new QCheckBox(QStringLiteral("以後の編集中はこのメッセージを表示しない。"));
    auto *ok = new QPushButton(QStringLiteral("OK"));
    m_cancel = new QPushButton(QStringLiteral("キャンセル"));
    // Matches m_cancelMode, which starts false: until setCancelMode is called, the check box shows
    // and Cancel does not.
    m_cancel->setVisible(false);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_check, 1);
    buttons->addWidget(ok);
    buttons->addWidget(m_cancel);
    // The widgets were made without a parent; adding the rows to this layout makes them children
    // of the dialog, which then deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

void CWoringDlg::setCancelMode(bool on)
{
    m_cancelMode = on;
    // Saving asks OK or Cancel; the check after reading offers the box.
    m_check->setVisible(!on);
    m_cancel->setVisible(on);
}

bool CWoringDlg::dontShowAgain() const
{
    // A box ticked earlier stays ticked while hidden, so the mode is tested as well.
    return !m_cancelMode && m_check->isChecked();
}

} // namespace designer
