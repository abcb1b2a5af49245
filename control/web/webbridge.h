#pragma once
// The object a page's script talks to over the web channel. Each
// TavrinXHost.create(element) in the page makes one control (TavrinXWidget)
// laid over the element; the page's calls reach the control's Invoke one at a
// time, in the order they were sent, and each is answered with its result.
// Calls that arrive while one of the control's dialogs is open wait until it
// closes. A control whose document goes while a dialog of its own is open
// is detached from the page at once, its dialogs answer as cancelled, and
// it is deleted only once their loops have returned. A page that opens box
// after box through its calls cannot hold the user: from the fourth in a row
// each box offers to stop the page's dialogs, and once the user takes that,
// the document opens none (until a new one is loaded). The bridge knows no
// web engine: tests drive it directly.

#include "control/web/webcallpolicy.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class ControlDialogs;
class TavrinXWidget;

class WebBridge : public QObject
{
    Q_OBJECT
public:
    // Controls that one page may make.
    static constexpr int kMaxControls = 16;
    // Characters of one argument the call log shows.
    static constexpr int kMaxLoggedArgument = 200;
    // Dialogs of a page's calls in a row shown as they are; each later one
    // carries StopDialogsCheck(). A dialog is in a row with the one before
    // when it opens within kDialogRowGap ms of that one closing.
    static constexpr int kDialogsInARow = 3;
    static constexpr int kDialogRowGap = 3000;
    static QString StopDialogsCheck()
    {
        return QStringLiteral("このページにこれ以上ダイアログを表示させない");
    }

    // `surface`: the widget the controls are laid over (the web view);
    // `dialogs`: the control's dialogs (none: the desktop's).
    WebBridge(QWidget *surface, ControlDialogs *dialogs = nullptr, QObject *parent = nullptr);
    ~WebBridge() override;

    // A new document: its controls go, and `policy` and `home` (the folder or
    // address the page's relative names are read from) hold for the next.
    // Calls of the old document still being served are answered to no one.
    void Reset(const WebCallPolicy &policy, const QString &home);
    // CSS pixels to the surface's pixels (the view's zoom).
    void SetScale(double scale) { m_scale = scale; }
    // Calls are served from the host's own event loop, not inside the
    // delivery of the page's message: the web engine delivers it from a task
    // of its own, and a dialog's loop opened there would hold the engine
    // (the page could neither go on loading nor navigate while the box is
    // open). Off: each call is served as it arrives (tests drive it so).
    void SetServeLater(bool later) { m_serveLater = later; }
    // Runs before each create and call: the host makes sure the bridge
    // serves the page's committed document (Reset when it changed).
    void SetDocumentCheck(std::function<void()> check) { m_documentCheck = std::move(check); }
    // Told when a document's bridge script has its channel set up (begin()):
    // the first thing every new document sends, a reload's included.
    void SetDocumentStart(std::function<void()> started) { m_documentStart = std::move(started); }
    // One line per call with its result, per message and per replay failure.
    // Addresses in it carry no user information or query, and each argument
    // is cut to kMaxLoggedArgument characters.
    void SetLog(std::function<void(const QString &line)> log) { m_log = std::move(log); }
    // The window the control may close after a run ("ShutDown"); trusted
    // pages only.
    void SetHostWindow(QWidget *window) { m_hostWindow = window; }
    // The directory output names from data files are kept in.
    void SetOutputFolder(const QString &folder) { m_outputFolder = folder; }
    // Calls the host makes before the page's own (its command-line options).
    void SetHostCalls(std::vector<std::pair<QString, QVariantList>> calls)
    {
        m_hostCalls = std::move(calls);
    }

    TavrinXWidget *control(int number) const;
    int controlCount() const { return int(m_controls.size()); }
    // Controls of gone documents whose dialogs are still closing.
    int detachedCount() const;
    // False once a call or a replayed call returned FALSE or failed.
    bool allTrue() const { return m_allTrue; }
    // A dialog of a control is open (calls wait).
    bool busy() const { return m_busy > 0 || m_serving; }

public slots:
    // The page's script, once its channel is up: a document begins here.
    void begin();
    // The page's script: make control `number` (1, 2, … in the page's order).
    void create(int number);
    // Call `name` on control `number`; answered(call, …) carries the result.
    void invoke(int number, int call, const QString &name, const QVariantList &arguments);
    // The element of control `number` lies at this rectangle (CSS pixels of
    // the view); an empty one hides the control.
    void place(int number, double x, double y, double width, double height);

signals:
    // `result`: true/false for methods with a result, null otherwise;
    // `error`: why the call could not be made (empty when it was).
    void answered(int call, const QVariant &result, const QString &error);
    // Control `number` replayed its stored calls.
    void controlStarted(int number);
    // Control `number` shows its first page.
    void firstPageShown(int number);

private:
    class Dialogs;
    struct Waiting {
        int number;
        int call;
        QString name;
        QVariantList arguments;
    };
    void serveWaiting();
    void serve(const Waiting &waiting);
    // A dialog of the control that `parent` belongs to opens or closes.
    void dialogOpened(QObject *owner);
    void dialogClosed(QObject *owner);
    // A dialog that a page's call opens (not one opened from another): false
    // when the user has stopped the page's dialogs; `offer` set when it is
    // to carry the check. Closed: `taken` when the user ticked it.
    bool pageDialogOpening(bool *offer);
    void pageDialogClosed(quint64 document, bool taken);
    // The control whose document has gone (its dialogs answer as cancelled).
    bool detached(QObject *owner) const;
    void log(const QString &line);

    QPointer<QWidget> m_surface;
    std::unique_ptr<ControlDialogs> m_ownDialogs;
    std::unique_ptr<Dialogs> m_dialogs;
    std::map<int, QPointer<TavrinXWidget>> m_controls;
    // Dialogs open per control (keyed by the control, or null for none).
    std::map<QObject *, int> m_openDialogs;
    std::vector<QPointer<TavrinXWidget>> m_detached;
    std::deque<Waiting> m_waiting;
    WebCallPolicy m_policy;
    QString m_home;
    QString m_outputFolder;
    std::vector<std::pair<QString, QVariantList>> m_hostCalls;
    QPointer<QWidget> m_hostWindow;
    std::function<void(const QString &)> m_log;
    std::function<void()> m_documentCheck;
    std::function<void()> m_documentStart;
    // Counts documents: a call answers only the document it came from.
    quint64 m_document = 0;
    // The document's dialogs in a row, and whether the user stopped them.
    struct PageDialogs {
        int inRow = 0;
        QElapsedTimer sinceClosed;  // since the last one closed; invalid before
        bool stopped = false;
    } m_pageDialogs;
    double m_scale = 1.0;
    int m_busy = 0;
    bool m_serving = false;
    bool m_serveLater = false;
    bool m_allTrue = true;
};
