/*
 * Installs the back ends and the runners that FormPrinter::RunOutput looks up by output type 2, 3
 * or 4. A runner asks the shared host factories for a new host record, wraps its message callback
 * to keep a copy of the texts, and calls the matching output function. When that returns 0, the
 * kept texts become the error line. The factories live across runs, while a message list belongs
 * to one run.
 */
#include "output/run/outputrunners.h"

#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "output/excel/excelbackend.h"
#include "output/html/htmlwriter.h"
#include "output/run/exceltemplaterun.h"
#include "output/run/printrun.h"

#include <QStringList>

#include <memory>

namespace {

// The run's messages go to the host and, joined, into the dispatcher's error.
template <class Host>
Host collecting(Host host, const std::shared_ptr<QStringList> &messages)
{
    auto shown = host.showMessage;
    // The lambda owns a share of the list, so copies of the host can outlive this call. The old
    // callback is tested because calling an unset std::function throws.
    host.showMessage = [shown, messages](const QString &text) {
        messages->append(text);
        if (shown)
            shown(text);
    };
    return host;
}

// Gives one line: the messages "a\nb" and "c" become "a b c", and a run that failed without a
// message gets the fallback.
void takeError(const QStringList &messages, const QString &fallback, QString *error)
{
    if (error)
        *error = messages.isEmpty() ? fallback : messages.join(u' ').replace(u'\n', u' ');
}

} // namespace

void RegisterOutputRunners(OutputRunnerHosts hosts)
{
    excel::RegisterExcelOutput();
    html::RegisterHtmlWriter();
    auto shared = std::make_shared<OutputRunnerHosts>(std::move(hosts));
    RegisterOutputRunner(2, [shared](CShowCtrl &engine, CFDC &device,
                                     const OutputRunRequest &request, QString *error) {
        auto messages = std::make_shared<QStringList>();
        const ExcelRunHost host =
            collecting(shared->excel ? shared->excel() : ExcelRunHost{}, messages);
        // Every page of the run, as formtool writes it.
        const EXCELRUNINFO run = ExcelRunOf(engine);
        const int written = OutputExcel(engine, &device, run, request.documentName, host);
        if (!written)
            takeError(*messages, QStringLiteral("the workbook was not saved"), error);
        return written;
    });
    RegisterOutputRunner(3, [shared](CShowCtrl &engine, CFDC &device,
                                     const OutputRunRequest &request, QString *error) {
        auto messages = std::make_shared<QStringList>();
        const ExcelRunHost host =
            collecting(shared->excel ? shared->excel() : ExcelRunHost{}, messages);
        const int written = OutputExcelTemplate(engine, &device, request.documentName, host);
        if (!written)
            takeError(*messages, QStringLiteral("the workbook was not saved"), error);
        return written;
    });
    RegisterOutputRunner(4, [shared](CShowCtrl &engine, CFDC &device,
                                     const OutputRunRequest &request, QString *error) {
        auto messages = std::make_shared<QStringList>();
        const HtmlRunHost host =
            collecting(shared->html ? shared->html() : HtmlRunHost{}, messages);
        // An engine with no counted pages gives the range 1 to 0. Unless the list form recounts
        // it, OutputHtml returns 0 without a message and the fallback text is used.
        const HTMLRUNINFO run = HtmlRunOf(engine);
        const int written = OutputHtml(engine, &device, run, request.documentName, host);
        if (!written)
            takeError(*messages, QStringLiteral("the page was not saved"), error);
        return written;
    });
}
