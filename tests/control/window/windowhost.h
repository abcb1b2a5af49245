#pragma once
// A host window (800 x 600) holding one control over a temporary copy of
// the control fixtures, with the dialogs the test scripts.

#include "control/window/tavrinxwidget.h"
#include "tests/support/testpaths.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

// Hands each modal window, while one is open, to `answer` from the event
// loop (every 5 ms) for as long as it lives. An answer that opens a further
// modal window queues its click, so that this one is answered too.
class ModalAnswers
{
public:
    explicit ModalAnswers(std::function<void(QWidget *modal)> answer)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [answer = std::move(answer)] {
            if (QWidget *modal = QApplication::activeModalWidget())
                answer(modal);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

template <class Dialogs>
struct FixtureWindowHost {
    QTemporaryDir dir;
    Dialogs dialogs;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TavrinXWidget *control = nullptr;

    FixtureWindowHost()
    {
        for (const char *name : {"invoice.qvf", "invoice.csv", "chain.csv", "second.csv",
                                 "objects.qvf"})
            QFile::copy(testsupport::DataPath("/control/") + name, dir.filePath(name));
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        control = new TavrinXWidget(&dialogs, window.get());
        layout->addWidget(control);
        window->resize(800, 600);
        control->SetHostWindow(window.get());
    }

    // The invoice fixture opened over its data and run, the window shown;
    // true once the first page is shown.
    bool ShowInvoice()
    {
        QSignalSpy shown(control, &TavrinXWidget::firstPageShown);
        TavrinX7 &c = control->control();
        c.Invoke(QStringLiteral("SetHomePath"), {dir.path()});
        c.Invoke(QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
        c.Invoke(QStringLiteral("setData"), {QStringLiteral("invoice.csv")});
        c.Invoke(QStringLiteral("printReport"), {0});
        window->show();
        return shown.wait(15000);
    }
};
