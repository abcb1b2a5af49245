#include "control/window/controldialogs.h"

#include "output/print/printersystem.h"
#include "ui/common/margendialog.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

void WidgetDialogs::ShowMessage(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QString(), text, QMessageBox::Ok);
}

void WidgetDialogs::EditPrintOffsets(QWidget *parent, const QString &formName,
                                     const QString &printer)
{
    const PrinterSystem &printers = SystemPrinters();
    const QString current = printer.isEmpty() ? printers.defaultPrinterName() : printer;
    CMargen dialog(printers.printerNames(), current, formName, parent);
    dialog.exec();
}

QString WidgetDialogs::AskArchivePassword(QWidget *parent)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QString(), QStringLiteral("パスワード"),
                                               QLineEdit::Password, QString(), &ok);
    return ok ? text : QString();
}
