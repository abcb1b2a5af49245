#pragma once
// Fonts, painting and widgets need an application object. Including this header in
// one source file of a test program creates one for the whole run (headless:
// the suite runs with QT_QPA_PLATFORM=offscreen).

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace testsupport {

class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            // What the code under test saves as the user's settings goes to a
            // folder of this run, never the user's own (nor another run's).
            m_config = std::make_unique<QTemporaryDir>();
            setenv("XDG_CONFIG_HOME", m_config->path().toUtf8().constData(), 1);
            static int argc = 1;
            static char name[] = "test";
            static char *argv[] = {name, nullptr};
            m_app = new QApplication(argc, argv);
        }
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
    std::unique_ptr<QTemporaryDir> m_config;
};

inline ::testing::Environment *const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace testsupport
