#pragma once
// The chart tests answer the chart-type dialog as a user does: a choice,
// then OK, once the dialog is up.

#include "ui/chart/graphselectdlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace charttest {

inline void AnswerKindDialog(int choice)
{
    QTimer::singleShot(0, [choice] {
        auto *dialog = dynamic_cast<uichart::CGraphSelectDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->ChoiceButton(choice)->click();
        dialog->findChild<QPushButton *>(QStringLiteral("1"))->click();
    });
}

} // namespace charttest
