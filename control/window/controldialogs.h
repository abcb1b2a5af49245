#pragma once
// Every dialog and message box of the control's window goes through one
// interface that the host supplies: a desktop host shows real dialogs, a web
// host its own, and tests script the answers.

#include <QString>

class QWidget;

class ControlDialogs
{
public:
    virtual ~ControlDialogs() = default;
    // A message box with an OK button showing the control's exact text.
    virtual void ShowMessage(QWidget *parent, const QString &text) = 0;
    // The print-offset dialog for the form `formName` (no folder, no
    // extension) and the form's printer ("@PrintDevice", may be empty).
    virtual void EditPrintOffsets(QWidget *parent, const QString &formName,
                                  const QString &printer) = 0;
    // The archive password; empty when cancelled.
    virtual QString AskArchivePassword(QWidget *parent) = 0;
};

// The desktop's dialogs: message boxes and the print-offset dialog.
class WidgetDialogs : public ControlDialogs
{
public:
    void ShowMessage(QWidget *parent, const QString &text) override;
    void EditPrintOffsets(QWidget *parent, const QString &formName,
                          const QString &printer) override;
    QString AskArchivePassword(QWidget *parent) override;
};
