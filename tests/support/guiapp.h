#pragma once
// Fonts, painting and widgets need an application object. Including this header in
// one source file of a test program creates one for the whole run (headless:
// the suite runs with QT_QPA_PLATFORM=offscreen).

#include <QApplication>

#include <gtest/gtest.h>

namespace testsupport {

class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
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
};

inline ::testing::Environment *const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace testsupport
