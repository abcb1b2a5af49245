#pragma once
// The control's one public face: what a host (the command-line host, the
// window and web hosts) sees of it. It holds no engine header; the control
// itself, with its engine, is private to control/core.

#include "control/core/dispatch.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class CTavrinXCtrl;

class TavrinX7
{
public:
    TavrinX7();
    ~TavrinX7();
    TavrinX7(const TavrinX7 &) = delete;
    TavrinX7 &operator=(const TavrinX7 &) = delete;

    // Calls a script method by name (case-insensitive, see DispatchTable()).
    // The result: a bool for BOOL methods, an invalid QVariant for the others;
    // unknown names and wrong argument counts fail with *error set.
    QVariant Invoke(const QString &name, const QVariantList &arguments,
                    QString *error = nullptr);
    // The container started the control: the stored calls replay in the
    // control's own order. Runs at most once.
    void Start();

    // ---- what the host allows and supplies
    // Where the control's message boxes go, with their exact texts.
    void SetMessageHandler(std::function<void(const QString &text)> handler);
    // Where a data file's problems go (replaced characters, the numbered
    // error list), one line each, for a host without the error-list dialog.
    void SetDataProblemsHandler(std::function<void(const QStringList &lines)> handler);
    // Closes the host after a run asked for it ("process" "ShutDown").
    void SetCloseHost(std::function<void()> close);
    // The print password dialog; none: a form with a print password prints nothing.
    void SetPrintPasswordPrompt(std::function<QString()> prompt);
    // The archive password dialog; none: an empty password.
    void SetPasswordDialog(std::function<QString()> dialog);
    // Where names that a data file gives to output documents are confined.
    void SetAllowedOutputFolder(const QString &folder);
    // Plain http for data, images and templates (https is always allowed).
    void SetAllowPlainHttp(bool allow);

    // ---- what a run reports
    // The methods whose replayed call returned FALSE, in replay order.
    QStringList FailedReplays() const;
    // The file the last PDF or workbook run wrote, and every document the
    // last PDF run wrote.
    QString LastWritten() const;
    QStringList WrittenFiles() const;
    // Every message shown, in order.
    QStringList ShownMessages() const;

private:
    std::unique_ptr<CTavrinXCtrl> d;
};
