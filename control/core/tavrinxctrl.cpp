/*
 * Sets up the form engine, turns script calls given by name into method calls, and replays the
 * calls stored before the start. Engine diagnostics come back through a sink to ShowMessage, and
 * image URLs go out through the fetcher. m_nCallFlags links the two phases: its pending bits say
 * which stored arguments Start() must replay, and its started bit makes that happen once.
 */
#include "control/core/tavrinxctrl.h"

#include "output/run/printrun.h"

#include "control/core/dispatch.h"
#include "control/core/imagefetcher.h"
#include "engine/run/engineimages.h"

const QString CTavrinXCtrl::kPdfDevice = QStringLiteral("_タヴリン_PDF");
const QString CTavrinXCtrl::kExcelDevice = QStringLiteral("_タヴリン_EXCEL");
const QString CTavrinXCtrl::kExcelInUse = QStringLiteral("_タヴリン_EXCELL");

CTavrinXCtrl::CTavrinXCtrl()
{
    // Names a data file gives to documents stay in the output folder.
    m_Engine.SetHostRole({.controlHost = true, .checkMacrosOnOpen = false,
                          .trustDataPaths = false, .controlDrawing = true});
    m_engineSink = std::make_unique<FunctionDiagnostics>([this](const Diagnostic &d) {
        // While a form is being read its failure is only noted in the flag, so the control can
        // show its own message and the user is not told twice.
        if (m_bHoldFormReadFailure && d.code == u"form.read") {
            m_bFormReadFailed = true;
            return;
        }
        // The control cuts a cross table's long records without a word.
        if (d.severity != Severity::Note && d.code != u"cross.fields")
            ShowMessage(d.text);
    });
    m_Engine.SetDiagnostics(m_engineSink.get());
    m_Engine.AllowImageUrls(true);
    SetImageFetcher(MakeHttpFetcher());
}

CTavrinXCtrl::~CTavrinXCtrl()
{
    ClearImageCache(&m_Engine);
    // The engine holds a bare pointer to the sink, and m_engineSink, declared after m_Engine, is
    // destroyed first. Detaching it here keeps the engine's own destruction from reaching a dead
    // sink.
    m_Engine.SetDiagnostics(nullptr);
}

void CTavrinXCtrl::SetImageFetcher(std::shared_ptr<ImageFetcher> fetcher)
{
    m_fetcher = std::move(fetcher);
    // The reader holds the fetcher weakly: once the control replaces or drops it, lock() can give
    // null and the read fails instead of keeping the old fetcher alive. The http permission is
    // read at each fetch, so later changes count.
    std::weak_ptr<ImageFetcher> weak = m_fetcher;
    m_Engine.m_doc.imageList.m_images.cache.setUrlReader(
        [this, weak](const QString &url, QByteArray *bytes) {
            const std::shared_ptr<ImageFetcher> fetcher = weak.lock();
            return fetcher && control::FetchImageBytes(*fetcher, url, m_bAllowPlainHttp, bytes);
        });
}

void CTavrinXCtrl::ShowMessage(const QString &text)
{
    m_shownMessages.append(text);
    if (m_messageHandler)
        m_messageHandler(text);
}

QVariant CTavrinXCtrl::Invoke(const QString &name, const QVariantList &arguments,
                              QString *error)
{
    const control::DispatchEntry *entry = control::FindMethod(name);
    if (!entry) {
        if (error)
            *error = QStringLiteral("%1: no such method").arg(name);
        return QVariant();
    }
    const QString method = QString::fromUtf16(entry->name);
    if (arguments.size() != entry->paramCount()) {
        if (error)
            *error = QStringLiteral("%1 takes %2 argument(s), %3 given")
                         .arg(method).arg(entry->paramCount()).arg(arguments.size());
        return QVariant();
    }
    // Only a single Short parameter is converted and checked; for every other method the number
    // stays 0 and is not used.
    qint16 number = 0;
    if (entry->paramCount() == 1 && entry->param(0) == control::ParamKind::Short
        && !control::ToShort(arguments.at(0), &number)) {
        if (error)
            *error = QStringLiteral("%1: \"%2\" is no number from -32768 to 32767")
                         .arg(method, arguments.at(0).toString());
        return QVariant();
    }
    const auto text = [&](int i) { return arguments.at(i).toString(); };
    switch (entry->dispid) {
    case 1: return open(text(0));
    case 2: return printReport(number);
    case 3: return setData(text(0));
    case 4: return SetHomePath(text(0));
    case 5: return setArchiveData(text(0));
    case 6: setPreviewZoom(number); return QVariant();
    case 7: showCloseButton(); return QVariant();
    // Ids 8 to 12 are setData2 to setData6: id 8 gives n = 2, id 12 gives n = 6.
    case 8: case 9: case 10: case 11: case 12:
        return setDataN(entry->dispid - 6, text(0));
    case 13: ArcivesPasswordDlg(); return QVariant();
    case 14: setSubForm(text(0)); return QVariant();
    case 15: return setCommand(text(0), text(1), text(2), text(3), text(4));
    case -552: AboutBox(); return QVariant();
    default: break;
    }
    // A table entry without a case above ends here with no *error set, just like a method that has
    // no result.
    return QVariant();
}

void CTavrinXCtrl::Start()
{
    if (m_nCallFlags & kStarted)
        return;
    // The started bit comes first: the replayed methods then act at once.
    m_nCallFlags |= kStarted;
    const unsigned pending = m_nCallFlags;
    // A failed call is only recorded; the replay goes on with the next one.
    const auto note = [this](const char *method, bool result) {
        if (!result)
            m_failedReplays.append(QString::fromLatin1(method));
    };
    // One bit covers a stored home path and queued commands, so this also runs when only commands
    // were queued. It precedes open, whose form path may depend on it.
    if (pending & kHomeOrCommandPending)
        m_Engine.SetHomePath(m_strHomePath);
    if (pending & kOpenPending)
        note("open", open(m_strOpenArg));
    if (pending & kSubFormPending)
        setSubForm(m_strSubFormArg.isEmpty() ? m_strOpenArg : m_strSubFormArg);
    if (pending & kHomeOrCommandPending) {
        // The queue is moved out and emptied first, so the loop does not walk a list that
        // setCommand itself can append to.
        const std::vector<COMMAND> commands = std::move(m_Commands);
        m_Commands.clear();
        for (const COMMAND &c : commands)
            note("setCommand", setCommand(c.operation, c.property, c.tag, c.value1, c.value2));
    }
    if (pending & kDataPending)
        note("setData", setData(m_strDataArg[0]));
    static const char *const kDataN[] = {"setData2", "setData3", "setData4", "setData5",
                                         "setData6"};
    for (int n = 2; n <= 6; ++n) {
        // The bit moves up with n: n = 2 tests 0x0010 and n = 6 tests 0x0100, just below
        // kArchivePending. The argument slot is n - 1, as slot 0 belongs to setData.
        if (pending & (kDataPending << (n - 1)))
            note(kDataN[n - 2], setDataN(n, m_strDataArg[size_t(n - 1)]));
    }
    if (pending & kArchivePending)
        note("setArchiveData", setArchiveData(m_strArchiveArg));
    if (pending & kPrintPending)
        note("printReport", printReport(m_nPrintArg));
    if (pending & kPasswordPending)
        ArcivesPasswordDlg();
}
