#pragma once
// A wizard flow on a private work folder, with the messages it shows kept.

#include "designer/wizard/wizardflow.h"

#include "tests/support/testpaths.h"

#include <QFile>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace wizardtest {

inline QString Fixture(const char *name)
{
    return testsupport::DataPath((std::string("/wizard/") + name).c_str());
}

template <class W>
W *Control(QWidget *parent, int id)
{
    return parent->findChild<W *>(QStringLiteral("c%1").arg(id));
}

// A radio is hit only on its indicator and text: click near its left end.
inline void ClickRadio(QRadioButton *radio)
{
    ASSERT_TRUE(radio);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

struct FlowFixture {
    QTemporaryDir folder;
    wizard::WizardFlow flow;
    std::vector<wizard::WizardMessage> messages;

    explicit FlowFixture(const QString &preset = QString())
    {
        flow.workFolder = folder.path();
        flow.dataFilePath = preset;
        flow.showMessage = [this](const wizard::WizardMessage &m) { messages.push_back(m); };
        flow.step0.nameText = QStringLiteral("abc");
    }
    void Touch(const QString &name)
    {
        QFile file(folder.filePath(name));
        (void)file.open(QIODevice::WriteOnly);
    }
    // Starts and walks to the data page, chooses `data` there when given.
    void ToDataPage(const QString &data = QString())
    {
        flow.Start();
        flow.Next();
        if (data.isEmpty())
            return;
        flow.step1.dataPrepared = 1;
        flow.step1.EnableCsvControls(true);
        flow.step1.ChooseFile(data);
    }
    // The same, then on to the paper page.
    void ToPaperPage(const QString &data = QString())
    {
        ToDataPage(data);
        flow.Next();
    }
    QString LastMessage() const { return messages.empty() ? QString() : messages.back().text; }
};

} // namespace wizardtest
