/*
 * Draws a splash picture in memory and shows it in a frameless window that closes itself by timer.
 * EnableSplashScreen has to come before ShowSplashScreen, since the switch starts off; the window
 * shown is then tracked in g_current, through which KeepAbove finds it.
 */
#include "designer/app/splashwnd.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace designer {

namespace {

bool g_enabled = false;
// A QPointer turns null when its window is deleted, so current and KeepAbove need no notice of the
// end.
QPointer<CSplashWnd> g_current;

} // namespace

QImage SplashPicture()
{
    QImage picture(420, 240, QImage::Format_RGB32);
    picture.fill(QColor(0x80, 0x00, 0x00));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(36);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter,
                     QStringLiteral("KQEditor"));
    font.setPixelSize(14);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, 0, 0, -20), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("Tavrin Editor  Version %1").arg(QStringLiteral(
                         NORVALE_VERSION_TEXT)));
    return picture;
}

void CSplashWnd::EnableSplashScreen(bool enable)
{
    g_enabled = enable;
}

bool CSplashWnd::splashEnabled()
{
    return g_enabled;
}

CSplashWnd *CSplashWnd::current()
{
    return g_current.data();
}

CSplashWnd *CSplashWnd::ShowSplashScreen(QWidget *parent)
{
    if (!g_enabled || g_current)
        return nullptr;
    const QImage picture = SplashPicture();
    if (picture.isNull())
        return nullptr;
    auto *splash = new CSplashWnd(picture, parent);
    g_current = splash;
    splash->show();
    return splash;
}

void CSplashWnd::KeepAbove()
{
    if (CSplashWnd *splash = g_current.data()) {
        splash->show();
        splash->raise();
    }
}

CSplashWnd::CSplashWnd(const QImage &picture, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(picture)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(picture.size());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a free area of 1920 by 1040 at the origin the centres are (959, 519) and (209, 119),
        // which puts the corner at (750, 400).
        move(area.center() - rect().center());
    }
    // With this as context the timer is dropped if the window goes earlier; close also deletes it,
    // through WA_DeleteOnClose.
    QTimer::singleShot(kShowMilliseconds, this, &QWidget::close);
}

CSplashWnd::~CSplashWnd() = default;

void CSplashWnd::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

} // namespace designer
