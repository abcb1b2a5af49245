#include "designer/app/aboutdlg.h"

#include "platform/version.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace designer {

QString CAboutDlg::VersionLine(const QString &version)
{
    return QStringLiteral("Tavrin Editor  Version %1").arg(version);
}

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Title());
    auto *top = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *icon = new QLabel(this);
    const QIcon programIcon = QApplication::windowIcon().isNull()
                                  ? style()->standardIcon(QStyle::SP_DesktopIcon)
                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(32, 32));
    row->addWidget(icon);
    m_version = new QLabel(VersionLine(platform::productVersionText()), this);
    m_version->setObjectName(QString::number(kVersionLine));
    row->addWidget(m_version, 1);
    top->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    top->addWidget(buttons);
    // The box is as wide as its caption, which the title bar shows beside
    // its icon and buttons; the version line alone would make it narrower.
    // Window managers often draw captions a size larger than the dialogs'
    // text: a quarter more is allowed for.
    const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"));
    setMinimumWidth(caption.horizontalAdvance(Title()) * 5 / 4 + kTitleBarRoom);
}

} // namespace designer
