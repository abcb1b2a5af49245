#pragma once
// Widgets under test draw the same pixels everywhere: one QApplication for
// the test program, made before the first test, on the offscreen platform
// with the Fusion style, device scale 1, the C.UTF-8 locale and a font
// configuration that offers only the IPA and Liberation fonts. Include this
// header in one source file of a widget test program.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <clocale>

namespace testsupport {

// A fontconfig file naming only the IPA and Liberation folders.
inline QString WriteRestrictedFontConfig()
{
    const QString folder = QDir::temp().filePath(QStringLiteral("norvale-gui-fonts"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/fonts.conf");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write("<?xml version=\"1.0\"?>\n"
                   "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
        for (const char *dir : {"/usr/share/fonts/opentype/ipafont-gothic",
                                "/usr/share/fonts/opentype/ipafont-mincho",
                                "/usr/share/fonts/opentype/ipaexfont-gothic",
                                "/usr/share/fonts/opentype/ipaexfont-mincho",
                                "/usr/share/fonts/truetype/liberation2"})
            file.write(QByteArray("  <dir>") + dir + "</dir>\n");
        file.write("  <cachedir>" + QFile::encodeName(folder) + "/cache</cachedir>\n");
        file.write("</fontconfig>\n");
    }
    return path;
}

class WidgetEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_SCALE_FACTOR", "1");
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        qputenv("LC_ALL", "C.UTF-8");
        std::setlocale(LC_ALL, "C.UTF-8");
        qputenv("FONTCONFIG_FILE", QFile::encodeName(WriteRestrictedFontConfig()));
        static int argc = 1;
        static char name[] = "test";
        static char *argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
};

inline ::testing::Environment *const kWidgetEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

} // namespace testsupport
