#include "control/web/webbridge.h"

#include "control/core/dispatch.h"
#include "control/core/tavrinx7.h"
#include "control/window/controldialogs.h"
#include "control/window/tavrinxwidget.h"
#include "platform/http.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <type_traits>

#include <cmath>

namespace {

// One argument as the call log shows it: text quoted, on one line, cut to a
// bounded length; an address without its user information and query.
QString shownArgument(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        const qsizetype length = text.size();
        if (length > WebBridge::kMaxLoggedArgument)
            text.truncate(WebBridge::kMaxLoggedArgument);
        if (text.contains(QStringLiteral("://")))
            text = platform::UrlForLog(text);
        text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        text.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
        if (length > WebBridge::kMaxLoggedArgument)
            return u'"' + text + QStringLiteral("\"… (%1 characters)").arg(length);
        return u'"' + text + u'"';
    }
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (d == qint64(d))
            return QString::number(qint64(d));
    }
    return value.isNull() ? QStringLiteral("null") : value.toString();
}

QString shownCall(const QString &name, const QVariantList &arguments)
{
    QStringList shown;
    for (const QVariant &argument : arguments)
        shown.append(shownArgument(argument));
    return name + u'(' + shown.join(QStringLiteral(", ")) + u')';
}

// Methods whose whole work is a dialog.
bool opensOnlyADialog(const QString &name)
{
    const control::DispatchEntry *entry = control::FindMethod(name);
    return entry && QString::fromUtf16(entry->name) == u"AboutBox";
}

QString shownResult(const QVariant &result)
{
    if (!result.isValid())
        return QStringLiteral("(no result)");
    return result.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

// The control's dialogs as the page's host sees them: while one is open the
// page's calls wait, and each message is also a line of the call log. A
// control whose document has gone shows none: each answers as cancelled.
class WebBridge::Dialogs : public ControlDialogs
{
public:
    Dialogs(WebBridge *bridge, ControlDialogs *inner) : m_bridge(bridge), m_inner(inner) {}
    void ShowMessage(QWidget *parent, const QString &text) override
    {
        m_bridge->log(QStringLiteral("message: ") + text);
        ask(parent, nullptr, [&] { m_inner->ShowMessage(parent, text); }, [] {});
    }
    void EditPrintOffsets(QWidget *parent, const QString &formName,
                          const QString &printer) override
    {
        ask(parent, "print offsets",
            [&] { m_inner->EditPrintOffsets(parent, formName, printer); }, [] {});
    }
    QString AskArchivePassword(QWidget *parent) override
    {
        return ask(parent, "archive password",
                   [&] { return m_inner->AskArchivePassword(parent); },
                   [] { return QString(); });
    }
    bool AskPrintPassword(QWidget *parent,
                          const std::function<bool(const QString &)> &check) override
    {
        return ask(parent, "print password",
                   [&] { return m_inner->AskPrintPassword(parent, check); },
                   [&] { return ControlDialogs::AskPrintPassword(parent, check); });
    }
    int ChooseReports(QWidget *parent) override
    {
        return ask(parent, "report choice", [&] { return m_inner->ChooseReports(parent); },
                   [&] { return ControlDialogs::ChooseReports(parent); });
    }
    bool EditPrintJob(QWidget *parent, PrintDialogRequest &request) override
    {
        return ask(parent, "print", [&] { return m_inner->EditPrintJob(parent, request); },
                   [&] { return ControlDialogs::EditPrintJob(parent, request); });
    }
    void StartPrintProgress(QWidget *parent, int last, int first) override
    {
        if (!m_bridge->detached(ownerOf(parent)))
            m_inner->StartPrintProgress(parent, last, first);
    }
    void StepPrintProgress(int page) override { m_inner->StepPrintProgress(page); }
    void HidePrintProgress() override { m_inner->HidePrintProgress(); }
    void ShowErrorList(QWidget *parent, const QString &text) override
    {
        ask(parent, "error list", [&] { m_inner->ShowErrorList(parent, text); }, [] {});
    }
    int ShowAbout(QWidget *parent, const AboutTexts &texts, int textCode, bool pdfButton,
                  bool plain) override
    {
        return ask(parent, "about",
                   [&] { return m_inner->ShowAbout(parent, texts, textCode, pdfButton, plain); },
                   [&] { return textCode; });
    }
    int ChooseFile(QWidget *parent, const QStringList &names) override
    {
        return ask(parent, "file choice", [&] { return m_inner->ChooseFile(parent, names); },
                   [&] { return ControlDialogs::ChooseFile(parent, names); });
    }
    int ShowOutput(QWidget *parent, const FileOutButtons &buttons,
                   const StickerChoice &sheet) override
    {
        return ask(parent, "output",
                   [&] { return m_inner->ShowOutput(parent, buttons, sheet); },
                   [&] { return ControlDialogs::ShowOutput(parent, buttons, sheet); });
    }
    int ChooseCsvData(QWidget *parent) override
    {
        return ask(parent, "CSV data", [&] { return m_inner->ChooseCsvData(parent); },
                   [&] { return ControlDialogs::ChooseCsvData(parent); });
    }
    QString AskSavePath(QWidget *parent, const SaveRequest &request) override
    {
        return ask(parent, "save", [&] { return m_inner->AskSavePath(parent, request); },
                   [&] { return ControlDialogs::AskSavePath(parent, request); });
    }
    bool EditPdfPrint(QWidget *parent, PDFPROPINFO &info, const QString &paperText) override
    {
        return ask(parent, "PDF print",
                   [&] { return m_inner->EditPdfPrint(parent, info, paperText); },
                   [&] { return ControlDialogs::EditPdfPrint(parent, info, paperText); });
    }
    int AskYesNoCancel(QWidget *parent, const QString &text) override
    {
        return ask(parent, "question",
                   [&] { return m_inner->AskYesNoCancel(parent, text); },
                   [&] { return ControlDialogs::AskYesNoCancel(parent, text); });
    }
    void OpenWrittenFile(const QString &path) override { m_inner->OpenWrittenFile(path); }
    bool EditExcelOutput(QWidget *parent, EXCELRUNINFO &record, int layoutMode, int restriction,
                         bool chart, const QString &paperText) override
    {
        return ask(parent, "Excel output",
                   [&] {
                       return m_inner->EditExcelOutput(parent, record, layoutMode, restriction,
                                                       chart, paperText);
                   },
                   [&] {
                       return ControlDialogs::EditExcelOutput(parent, record, layoutMode,
                                                              restriction, chart, paperText);
                   });
    }

    // The control a dialog's parent belongs to (the dialogs of its dialogs
    // included); null when it belongs to none.
    static QObject *ownerOf(QWidget *parent)
    {
        for (QWidget *w = parent; w; w = w->parentWidget()) {
            if (auto *control = qobject_cast<TavrinXWidget *>(w))
                return control;
        }
        return nullptr;
    }

private:
    // Shows the dialog through `shown` while the bridge counts it open (and
    // logs it by `what`, a message has its own line), or answers `cancelled`
    // for a control whose document has gone.
    template <typename Shown, typename Cancelled>
    std::invoke_result_t<Shown> ask(QWidget *parent, const char *what, Shown shown,
                                    Cancelled cancelled)
    {
        QObject *owner = ownerOf(parent);
        if (m_bridge->detached(owner))
            return cancelled();
        // A page's call opens it, not the user's click inside another dialog.
        const bool fromPage = m_bridge->m_serving && m_bridge->m_busy == 0;
        bool offer = false;
        if (fromPage && !m_bridge->pageDialogOpening(&offer)) {
            if (what) {
                m_bridge->log(QStringLiteral("dialog: ") + QLatin1String(what)
                              + QStringLiteral(" not shown (the user stopped this page's "
                                               "dialogs)"));
            }
            return cancelled();
        }
        if (what)
            m_bridge->log(QStringLiteral("dialog: ") + QLatin1String(what));
        if (offer)
            m_inner->SetDialogCheck(StopDialogsCheck());
        struct Open {
            Open(Dialogs *dialogs, QObject *owner, bool fromPage, bool offer)
                : dialogs(dialogs), owner(owner), document(dialogs->m_bridge->m_document),
                  fromPage(fromPage), offer(offer)
            {
                dialogs->m_bridge->dialogOpened(owner);
            }
            ~Open()
            {
                WebBridge *bridge = dialogs->m_bridge;
                bool taken = false;
                if (offer) {
                    taken = dialogs->m_inner->DialogCheckTaken();
                    dialogs->m_inner->SetDialogCheck(QString());
                }
                if (fromPage)
                    bridge->pageDialogClosed(document, taken);
                bridge->dialogClosed(owner);
            }
            Dialogs *dialogs;
            QObject *owner;
            quint64 document;
            bool fromPage;
            bool offer;
        } open(this, owner, fromPage, offer);
        return shown();
    }

    WebBridge *m_bridge;
    ControlDialogs *m_inner;
};

WebBridge::WebBridge(QWidget *surface, ControlDialogs *dialogs, QObject *parent)
    : QObject(parent), m_surface(surface)
{
    if (!dialogs) {
        m_ownDialogs = std::make_unique<WidgetDialogs>();
        dialogs = m_ownDialogs.get();
    }
    m_dialogs = std::make_unique<Dialogs>(this, dialogs);
}

WebBridge::~WebBridge()
{
    // The controls refer to the dialogs: they go first.
    for (auto &[number, widget] : m_controls)
        delete widget.data();
    for (const QPointer<TavrinXWidget> &widget : m_detached)
        delete widget.data();
}

void WebBridge::log(const QString &line)
{
    if (m_log)
        m_log(line);
}

void WebBridge::Reset(const WebCallPolicy &policy, const QString &home)
{
    ++m_document;
    for (auto &[number, widget] : m_controls) {
        if (!widget)
            continue;
        widget->hide();
        if (!m_openDialogs.count(widget.data())) {
            widget->deleteLater();
            continue;
        }
        // Its dialog runs a loop of its own under the control's frames: the
        // control is kept, detached, until that loop has returned (a delete
        // now, or one that loop would run, pulls the frames from under it).
        // The dialogs close as cancelled; any later one is not shown.
        m_detached.push_back(widget);
        const QList<QDialog *> dialogs = widget->findChildren<QDialog *>();
        for (QDialog *dialog : dialogs) {
            if (dialog->isVisible())
                dialog->reject();
        }
    }
    m_controls.clear();
    // The calls of the old document have no one left to answer.
    m_waiting.clear();
    // A page loaded again may open dialogs again.
    m_pageDialogs = PageDialogs();
    m_policy = policy;
    m_home = home;
}

int WebBridge::detachedCount() const
{
    return int(std::count_if(m_detached.begin(), m_detached.end(),
                             [](const QPointer<TavrinXWidget> &w) { return !w.isNull(); }));
}

bool WebBridge::detached(QObject *owner) const
{
    return owner && std::any_of(m_detached.begin(), m_detached.end(),
                                [owner](const QPointer<TavrinXWidget> &w) { return w == owner; });
}

void WebBridge::begin()
{
    if (m_documentStart)
        m_documentStart();
}

TavrinXWidget *WebBridge::control(int number) const
{
    const auto it = m_controls.find(number);
    return it == m_controls.end() ? nullptr : it->second.data();
}

void WebBridge::create(int number)
{
    if (m_documentCheck)
        m_documentCheck();
    if (number < 1 || number > kMaxControls || m_controls.count(number)) {
        log(QStringLiteral("create(%1) refused: controls are numbered 1 to %2, once each")
                .arg(number).arg(kMaxControls));
        return;
    }
    auto *widget = new TavrinXWidget(m_dialogs.get(), m_surface);
    widget->hide();
    m_controls[number] = widget;
    TavrinX7 &control = widget->control();
    const bool trusted = m_policy.trusted();
    control.SetAllowPlainHttp(trusted);
    // What its forms name is read from the web only, as its own names are.
    control.SetLocalFilesAllowed(trusted);
    // An untrusted page prints only through the print dialog, where the user decides.
    control.SetDirectPrintAllowed(trusted);
    if (!m_outputFolder.isEmpty())
        control.SetAllowedOutputFolder(m_outputFolder);
    control.SetDataProblemsHandler([this](const QStringList &lines) {
        for (const QString &line : lines)
            log(QStringLiteral("data: ") + line);
    });
    // An untrusted page's run never closes the host; the close button the
    // user presses still does.
    if (!trusted)
        control.SetCloseHost({});
    widget->SetHostWindow(m_hostWindow);

    if (!m_home.isEmpty())
        control.Invoke(QStringLiteral("SetHomePath"), {m_home});
    if (number == 1 && trusted) {
        for (const auto &[name, arguments] : m_hostCalls) {
            QString error;
            const QVariant result = control.Invoke(name, arguments, &error);
            log(QStringLiteral("host: ") + shownCall(name, arguments) + QStringLiteral(" = ")
                + (error.isEmpty() ? shownResult(result) : error));
        }
    }
    // A control of a gone document (detached while its replay showed a
    // dialog) reports nothing: the number is the new document's.
    connect(widget, &TavrinXWidget::started, this, [this, number, widget] {
        if (this->control(number) != widget)
            return;
        for (const QString &method : widget->control().FailedReplays()) {
            m_allTrue = false;
            log(QStringLiteral("replay %1 = FALSE").arg(method));
        }
        log(QStringLiteral("started: control %1").arg(number));
        emit controlStarted(number);
    });
    connect(widget, &TavrinXWidget::firstPageShown, this, [this, number, widget] {
        if (this->control(number) == widget)
            emit firstPageShown(number);
    });
}

void WebBridge::invoke(int number, int call, const QString &name, const QVariantList &arguments)
{
    if (m_waiting.size() >= size_t(WebCallPolicy::kMaxWaitingCalls)) {
        m_allTrue = false;
        emit answered(call, QVariant(), QStringLiteral("too many calls are waiting"));
        return;
    }
    m_waiting.push_back(Waiting{number, call, name, arguments});
    if (m_serveLater)
        QMetaObject::invokeMethod(this, &WebBridge::serveWaiting, Qt::QueuedConnection);
    else
        serveWaiting();
}

void WebBridge::serveWaiting()
{
    while (!m_waiting.empty() && !busy()) {
        const Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_serving = true;
        serve(next);
        m_serving = false;
    }
}

void WebBridge::serve(const Waiting &waiting)
{
    // A call of a document that has gone finds its control gone with it.
    if (m_documentCheck)
        m_documentCheck();
    const quint64 document = m_document;
    const QString shown = shownCall(waiting.name, waiting.arguments);
    const auto fail = [&](const QString &error) {
        m_allTrue = false;
        log(QStringLiteral("call ") + shown + QStringLiteral(" failed: ") + error);
        emit answered(waiting.call, QVariant(), error);
    };
    TavrinXWidget *widget = control(waiting.number);
    if (!widget)
        return fail(QStringLiteral("there is no control %1").arg(waiting.number));
    const WebCallPolicy::Verdict verdict = m_policy.Check(waiting.name, waiting.arguments);
    if (!verdict.error.isEmpty())
        return fail(verdict.error);
    if (!verdict.allowed) {
        if (verdict.result.isValid() && !verdict.result.toBool())
            m_allTrue = false;
        log(QStringLiteral("call ") + shown + QStringLiteral(" = ") + shownResult(verdict.result)
            + QStringLiteral(" (") + verdict.reason + u')');
        emit answered(waiting.call, verdict.result, QString());
        return;
    }
    // A call that does nothing but open a dialog is refused once the user has
    // stopped the page's dialogs (any other call's dialogs answer as cancelled).
    if (m_pageDialogs.stopped && opensOnlyADialog(waiting.name)) {
        log(QStringLiteral("call ") + shown
            + QStringLiteral(" = (no result) (the user stopped this page's dialogs)"));
        emit answered(waiting.call, QVariant(), QString());
        return;
    }
    QString error;
    const QVariant result = widget->control().Invoke(waiting.name, waiting.arguments, &error);
    if (document != m_document) {
        // The page went while the call ran (a dialog of it was open): the
        // new document's calls are numbered afresh, so no answer goes out.
        log(QStringLiteral("call ") + shown + QStringLiteral(" ended after its page had gone"));
        return;
    }
    if (!error.isEmpty())
        return fail(error);
    if (result.isValid() && !result.toBool())
        m_allTrue = false;
    log(QStringLiteral("call ") + shown + QStringLiteral(" = ") + shownResult(result));
    emit answered(waiting.call, result, QString());
}

void WebBridge::place(int number, double x, double y, double width, double height)
{
    TavrinXWidget *widget = control(number);
    if (!widget)
        return;
    // Bounded: a page's numbers become widget geometry.
    const auto clamp = [](double v) {
        constexpr double kLimit = 1 << 20;
        return std::isfinite(v) ? qBound(-kLimit, v, kLimit) : 0.0;
    };
    const QRectF css(clamp(x), clamp(y), clamp(width), clamp(height));
    const QRect rect = QRectF(css.topLeft() * m_scale, css.size() * m_scale).toRect();
    if (rect.width() < 1 || rect.height() < 1) {
        widget->hide();
        return;
    }
    widget->setGeometry(rect);
    widget->show();
    widget->raise();
}

bool WebBridge::pageDialogOpening(bool *offer)
{
    *offer = false;
    if (m_pageDialogs.stopped)
        return false;
    const bool inRow = m_pageDialogs.sinceClosed.isValid()
                       && m_pageDialogs.sinceClosed.elapsed() < kDialogRowGap;
    m_pageDialogs.inRow = inRow ? m_pageDialogs.inRow + 1 : 1;
    *offer = m_pageDialogs.inRow > kDialogsInARow;
    return true;
}

void WebBridge::pageDialogClosed(quint64 document, bool taken)
{
    // Closed by the page going: the next document starts afresh.
    if (document != m_document)
        return;
    m_pageDialogs.sinceClosed.start();
    if (taken && !m_pageDialogs.stopped) {
        m_pageDialogs.stopped = true;
        log(QStringLiteral("dialogs: the user stopped this page's dialogs"));
    }
}

void WebBridge::dialogOpened(QObject *owner)
{
    ++m_busy;
    ++m_openDialogs[owner];
}

void WebBridge::dialogClosed(QObject *owner)
{
    --m_busy;
    const auto open = m_openDialogs.find(owner);
    if (open != m_openDialogs.end() && --open->second == 0) {
        m_openDialogs.erase(open);
        // The last dialog of a detached control has returned from its loop:
        // deleted once the event that ran it is done.
        for (auto it = m_detached.begin(); it != m_detached.end();) {
            if (it->isNull() || *it == owner) {
                if (!it->isNull())
                    (*it)->deleteLater();
                it = m_detached.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The calls that waited go out once the dialog's own loop has unwound.
    if (m_busy == 0 && !m_waiting.empty())
        QTimer::singleShot(0, this, &WebBridge::serveWaiting);
}
