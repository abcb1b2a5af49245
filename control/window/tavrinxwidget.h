#pragma once
// The control with its window: the 30-pixel toolbar row over the preview.
// It owns one control (TavrinX7) and drives its start: script calls made
// before the first paint are stored; the first non-empty paint (or 500 ms
// after creation when the widget is never painted) arms the 10 ms start
// timer, which replays them. The widget is an ordinary child widget: a host
// embeds it, supplies the dialogs and names the one window the control may
// close.

#include "control/core/tavrinx7.h"

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class CBitmapButtonX;
class QAbstractButton;
class CPreviewWind;
class ControlDialogs;
class QLabel;
class QPushButton;
class QScrollBar;

class TavrinXWidget : public QWidget
{
    Q_OBJECT
public:
    // Timer ids as the control has always had them.
    static constexpr int kStartTimer = 130;      // replays the stored calls, 10 ms
    static constexpr int kCreateTimer = 132;     // starts an unpainted control, 500 ms
    static constexpr int kShutDownTimer = 133;   // closes the host after a run, 500 ms

    // `dialogs` answers every dialog and message box (none: the desktop's).
    explicit TavrinXWidget(ControlDialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~TavrinXWidget() override;

    TavrinX7 &control() { return *m_control; }
    // The one window the control may close (its quit command, "ShutDown");
    // none: such a close is remembered until a window is given.
    void SetHostWindow(QWidget *window);

    // ---- commands and state (the toolbar's, and the control's own)
    void OnCommand(int id);
    void OnTimer(int id);
    void UpdateZoomButtons(int step);
    void ShowPageCounter();
    void UpdateReportButtons();
    void UpdateToolbar();
    QSize GetPageSize() const;
    int GetRunPageCount() const;
    // Steps through every page of the run with the page bar as a user does,
    // forward from page 1, handing each page's grab of this widget to `keep`,
    // then back to page 1, comparing each page with its first grab (page 1's
    // first paint, before any step, is not compared). False with *error when
    // the bar does not reach a page, `keep` refuses one or a page looks
    // different the second time.
    bool StepEveryPage(const std::function<bool(int page, const QImage &grab)> &keep,
                       QString *error);
    bool LayoutPreview();
    bool ResetPreview();
    void OnQuit();
    void OnNextReport();
    void OnPreviousReport();
    void OnNextPage();
    void OnPreviousPage();
    void OnMargin();
    // The information buttons (103, 116, 118): with Shift and a data file's
    // errors the error list, else the About box (Ctrl: its PDF button), and
    // the report read again when its text code changed there.
    void OnInfo(Qt::KeyboardModifiers modifiers);
    // The output button (128): the output dialog; a sticker start chosen
    // there lays the sheets out again.
    void OnOutput();
    // The PDF button: the PDF print dialog, the save steps, the file.
    void OnSavePdf();
    // The output dialog's CSV button: the data choice, the save dialog, the
    // file; true when written.
    bool OnCsvOutput(QWidget *over);
    // The print button (108): the control's print run with its dialogs.
    void OnPrint();
    // The print and output buttons' rule: reports loaded and output not
    // turned off by printReport -1.
    bool OutputCommandsAllowed() const;

    CPreviewWind *preview() const { return m_preview; }
    QAbstractButton *button(int id) const;
    QLabel *pageCounter() const { return m_counter; }
    QScrollBar *pageBar() const { return m_pageBar; }
    bool quitPending() const { return m_bQuitPending; }

signals:
    // The stored calls have been replayed.
    void started();
    // The first page since the last reset is on the screen, and the
    // counter, zoom and report buttons show it.
    void firstPageShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void createToolbar();
    void armTimer(int id, int milliseconds);
    void onPageBarAction(int action);
    void onPageBarMoved(int page);
    void onFirstPageDrawn();
    void onZoomChanged();
    void previewReset();
    void moveToReport(int index);
    void placeCloseButton();
    void setButtonShown(int id, bool shown);
    void setButtonEnabled(int id, bool enabled);
    QString resolveLogoName(const QString &name) const;

    std::unique_ptr<TavrinX7> m_control;
    std::unique_ptr<ControlDialogs> m_ownDialogs;
    ControlDialogs *m_dialogs = nullptr;
    QPointer<QWidget> m_hostWindow;
    CPreviewWind *m_preview = nullptr;
    std::map<int, QAbstractButton *> m_buttons;
    QLabel *m_counter = nullptr;
    QLabel *m_barFrame = nullptr;
    QScrollBar *m_pageBar = nullptr;
    QBasicTimer m_timer130, m_timer132, m_timer133;
    bool m_bPainted = false;
    bool m_bStartArmed = false;
    bool m_bLayoutReady = false;
    bool m_bShownOnce = false;
    bool m_bQuitPending = false;
    bool m_bLogoReplaced = false;
    bool m_bSettingBar = false;
    bool m_bForwardingWheel = false;
};
