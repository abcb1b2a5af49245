#pragma once
// The web host's window: a web view whose pages reach the control through the
// web channel. Every document gets the bridge script at its creation; the
// address the document was committed with decides what its controls may do
// (PageTrust), checked again for every call: a navigation that starts and
// never commits (stopped, answered 204, a download), a redirect or a page
// moving on during its own load never lends one page's trust to another.
// A new document is told by its bridge script setting up its channel (a
// reload's too) or by a committed address whose origin (a local page: whose
// file) differs; an address the document changes itself (history.pushState,
// a fragment) keeps its controls, its trust and its home.

#include "control/web/webbridge.h"
#include "control/web/webcallpolicy.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QWebEngineView;
class QWebEngineProfile;

class WebHost : public QWidget
{
    Q_OBJECT
public:
    struct Options {
        QUrl page;                  // the start page
        QList<QUrl> trustedOrigins; // from --trust, checked by PageTrust::ParseOrigin
        std::function<void(const QString &line)> log;  // none: no call log
        // Calls the host makes on a trusted page's first control before the
        // page's own (the user's command-line choices).
        std::vector<std::pair<QString, QVariantList>> hostCalls;
    };

    // `dialogs`: the control's dialogs (none: the desktop's).
    explicit WebHost(Options options, ControlDialogs *dialogs = nullptr,
                     QWidget *parent = nullptr);
    ~WebHost() override;

    // Starts loading the start page.
    void Open();
    WebBridge *bridge() const { return m_bridge; }
    QWebEngineView *view() const { return m_view; }

    // The folder or address a page's relative names are read from: the folder
    // of a local page, the address up to the last "/" of a remote one.
    static QString HomeOf(const QUrl &page);

signals:
    // The start page finished loading (false: it could not be loaded).
    void startPageLoaded(bool ok);

private:
    // The committed address belongs to another document than the one the
    // bridge serves (its origin differs): a new document.
    void followDocument();
    // A document's bridge script set up its channel.
    void documentStarted();
    // The controls go; trust and home come from the committed address.
    void newDocument(const QUrl &url);
    // What a document keeps while it changes its own address: the origin of
    // a web page, the file of a local one, the whole address of any other.
    static QString DocumentKey(const QUrl &url);

    Options m_options;
    PageTrust m_trust;
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    WebBridge *m_bridge = nullptr;
    QString m_documentKey;        // empty: no document yet
    bool m_documentBegun = false; // the document's bridge script has said begin()
    bool m_startLoaded = false;
};
