#pragma once
// The splash window: the program's picture, centred, for one second at a
// start without arguments. At most one exists; it deletes itself.

#include <QWidget>

namespace designer {

class CSplashWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 1000;

    static void EnableSplashScreen(bool enable);
    static bool splashEnabled();
    // Shows the splash over `parent` unless it is off or one is showing;
    // the window shown, or null.
    static CSplashWnd *ShowSplashScreen(QWidget *parent);
    static CSplashWnd *current();
    // Brings the splash back over its frame once the frame is shown (a frame
    // shown after its splash would cover it).
    static void KeepAbove();

    ~CSplashWnd() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit CSplashWnd(const QImage &picture, QWidget *parent);

    QImage m_picture;
};

// The splash picture: drawn, as the program carries no bitmap file.
QImage SplashPicture();

} // namespace designer
