#pragma once
// The control draws and measures text: its tests need a GUI application
// (offscreen), made once per test program.

#include <QGuiApplication>

#include <gtest/gtest.h>

class GuiAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_control";
        static char *argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
    }
};
