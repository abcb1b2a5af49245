#include "control/web/webhost.h"

#include "platform/http.h"

#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The channel's client (shipped inside Qt's web channel library) and our
// bridge, as one script that runs before anything of the page.
QWebEngineScript bridgeScript()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("tavrinx-bridge"));
    script.setSourceCode(resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"))
                         + QStringLiteral("\n")
                         + resourceText(QStringLiteral(":/tavrinxweb/tavrinxbridge.js")));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

} // namespace

WebHost::WebHost(Options options, ControlDialogs *dialogs, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)),
      m_trust(m_options.page, m_options.trustedOrigins)
{
    setWindowTitle(QStringLiteral("tavrinx7web"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Off the record: the host keeps no cookies or cache of the pages.
    m_profile = new QWebEngineProfile(this);
    m_view = new QWebEngineView(this);
    auto *page = new QWebEnginePage(m_profile, m_view);
    m_view->setPage(page);
    layout->addWidget(m_view);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);

    m_bridge = new WebBridge(m_view, dialogs, this);
    m_bridge->SetHostWindow(this);
    m_bridge->SetLog(m_options.log);
    m_bridge->SetHostCalls(m_options.hostCalls);
    m_bridge->SetServeLater(true);
    if (m_options.page.isLocalFile())
        m_bridge->SetOutputFolder(QFileInfo(m_options.page.toLocalFile()).absolutePath());
    auto *channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("tavrinxBridge"), m_bridge);
    page->setWebChannel(channel, QWebEngineScript::MainWorld);
    page->scripts().insert(bridgeScript());

    // The page's url() is the committed document's: a navigation that has
    // only started leaves it as it is. Each call checks it again (the
    // bridge's document check), so no call is served under another
    // origin's trust, whatever order the signals come in.
    connect(page, &QWebEnginePage::urlChanged, this, [this] { followDocument(); });
    connect(page, &QWebEnginePage::loadingChanged, this, [this] { followDocument(); });
    m_bridge->SetDocumentCheck([this] { followDocument(); });
    m_bridge->SetDocumentStart([this] { documentStarted(); });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!m_startLoaded) {
            m_startLoaded = true;
            emit startPageLoaded(ok);
        }
    });
    // The sample pages' resizeTo( 800, 600 ) changes nothing: the window is
    // the user's.
    m_bridge->SetScale(m_view->zoomFactor());
    resize(800, 600);
}

WebHost::~WebHost()
{
    // The page refers to the profile: it goes first (and its last signals
    // find no view to follow).
    QWebEngineView *view = m_view;
    m_view = nullptr;
    delete view;
}

QString WebHost::HomeOf(const QUrl &page)
{
    if (page.isLocalFile())
        return QFileInfo(page.toLocalFile()).absolutePath();
    const QString scheme = page.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return QString();
    QUrl folder = page.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment
                                | QUrl::RemoveFilename);
    return folder.toString(QUrl::FullyEncoded);
}

QString WebHost::DocumentKey(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                            | QUrl::RemoveUserInfo)
            .toString(QUrl::FullyEncoded);
    // A local page changes its own address only in its query or fragment.
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

void WebHost::followDocument()
{
    if (!m_view)
        return;
    const QUrl url = m_view->page()->url();
    // Nothing committed yet (the empty page before the start page) has
    // nothing to serve; an address the document could have given itself
    // keeps it.
    if (url.isEmpty() || (!m_documentKey.isEmpty() && DocumentKey(url) == m_documentKey))
        return;
    newDocument(url);
}

void WebHost::documentStarted()
{
    if (!m_view)
        return;
    const QUrl url = m_view->page()->url();
    if (url.isEmpty())
        return;
    // The first begin() of a document its address already announced starts
    // nothing new; any other is a document of its own (a reload, or a page
    // of the same origin).
    if (!m_documentKey.isEmpty() && DocumentKey(url) == m_documentKey && !m_documentBegun) {
        m_documentBegun = true;
        return;
    }
    newDocument(url);
    m_documentBegun = true;
}

void WebHost::newDocument(const QUrl &url)
{
    m_documentKey = DocumentKey(url);
    m_documentBegun = false;
    const bool trusted = m_trust.IsTrusted(url);
    if (m_options.log) {
        m_options.log(QStringLiteral("page: %1 (%2)")
                          .arg(platform::UrlForLog(url.toString()),
                               trusted ? QStringLiteral("trusted")
                                       : QStringLiteral("untrusted")));
    }
    const QString home = HomeOf(url);
    m_bridge->Reset(WebCallPolicy(trusted, home), home);
}

void WebHost::Open()
{
    m_view->setUrl(m_options.page);
}
