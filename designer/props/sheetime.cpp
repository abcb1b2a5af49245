#include "designer/props/sheetime.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

void SetImeOpen(QWidget *window, bool open)
{
    if (!window)
        return;
    QInputMethod *method = QGuiApplication::inputMethod();
    if (!method)
        return;
    if (open) {
        method->show();
        return;
    }
    // Commit or drop any text in composition, then close the panel.
    method->commit();
    method->hide();
}
