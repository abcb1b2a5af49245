/*
 * Hands host calls on to the one CTavrinXCtrl it owns, so that hosts compile without the engine's
 * headers. The setters store callbacks and permissions straight in the control's fields, and the
 * getters at the end return copies of what a run left there. A host sets its handlers before
 * Start(), because Start() can replay a stored open or printReport at once.
 */
#include "control/core/tavrinx7.h"

#include "control/core/tavrinxctrl.h"
#include "engine/run/objectkinds.h"
#include "output/excel/excelbackend.h"
#include "output/print/pagemetrics.h"

TavrinX7::TavrinX7()
{
    // The kinds of form objects are known before the first form is read, and
    // the control writes workbooks with this program's own Excel writer.
    RegisterObjectKinds();
    excel::RegisterExcelOutput();
    // The preview places the page by the default printer's printable area.
    AskDefaultQueueForPageMetrics();
    d = std::make_unique<CTavrinXCtrl>();
}

// Defaulted here and not in the header, because unique_ptr needs the complete CTavrinXCtrl to
// delete it.
TavrinX7::~TavrinX7() = default;

// *error is written only when the call itself is refused. A method that ran and returned false
// leaves it untouched, so an empty string passed in tells the two apart.
QVariant TavrinX7::Invoke(const QString &name, const QVariantList &arguments, QString *error)
{
    return d->Invoke(name, arguments, error);
}

void TavrinX7::Start()
{
    d->Start();
}

void TavrinX7::SetMessageHandler(std::function<void(const QString &)> handler)
{
    d->m_messageHandler = std::move(handler);
}

void TavrinX7::SetDataProblemsHandler(std::function<void(const QStringList &)> handler)
{
    d->m_dataProblems = std::move(handler);
}

void TavrinX7::SetCloseHost(std::function<void()> close)
{
    d->m_closeHost = std::move(close);
}

void TavrinX7::SetPrintPasswordPrompt(std::function<QString()> prompt)
{
    d->m_printPasswordPrompt = std::move(prompt);
}

void TavrinX7::SetPrintPasswordDialog(std::function<bool(const PasswordCheck &)> dialog)
{
    d->m_printPasswordDialog = std::move(dialog);
}

void TavrinX7::SetPrintDialog(std::function<bool(PrintDialogRequest &)> dialog)
{
    d->m_printDialog = std::move(dialog);
}

void TavrinX7::SetReportChoice(std::function<int()> choice)
{
    d->m_reportChoice = std::move(choice);
}

void TavrinX7::SetPrintProgress(std::function<void(int, int)> start,
                                std::function<void(int)> step, std::function<void()> hide)
{
    // The last page comes before the first: a run over pages 2 to 5 starts with (5, 2).
    d->m_progressStart = std::move(start);
    d->m_progressStep = std::move(step);
    d->m_progressHide = std::move(hide);
}

void TavrinX7::SetDirectPrintAllowed(bool allowed)
{
    d->m_bDirectPrintAllowed = allowed;
}

void TavrinX7::SetPrintToFile(const QString &path)
{
    d->m_strPrintToFile = path;
}

bool TavrinX7::OnPrint()
{
    return d->OnPrint();
}

void TavrinX7::SetPasswordDialog(std::function<QString()> dialog)
{
    d->m_passwordDialog = std::move(dialog);
}

void TavrinX7::SetAllowedOutputFolder(const QString &folder)
{
    d->m_strAllowedOutputFolder = folder;
}

void TavrinX7::SetAllowPlainHttp(bool allow)
{
    d->m_bAllowPlainHttp = allow;
}

void TavrinX7::SetLocalFilesAllowed(bool allowed)
{
    // The control and its engine each hold a switch of their own, so both change together here.
    d->m_bLocalFilesAllowed = allowed;
    d->m_Engine.AllowLocalImageNames(allowed);
}

// Start() adds the names; Invoke() itself adds none.
QStringList TavrinX7::FailedReplays() const
{
    return d->m_failedReplays;
}

QString TavrinX7::LastWritten() const
{
    return d->m_strLastWritten;
}

QStringList TavrinX7::WrittenFiles() const
{
    return d->m_strWrittenFiles;
}

QStringList TavrinX7::ShownMessages() const
{
    return d->m_shownMessages;
}
