#pragma once
// The application for widget tests, pinned so that pixels do not depend on
// the machine: offscreen platform, Fusion style, scale factor 1, a font
// configuration that offers only the IPA and Liberation fonts, the C.UTF-8
// locale, and a private settings folder (XDG_CONFIG_HOME) for the run.
// Include it in one source file of a test program instead of guiapp.h.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace testsupport {

// Writes a fontconfig file listing only the IPA and Liberation folders.
inline QString writePinnedFontConfig(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                      "<fontconfig>\n";
    for (const char *dir : {"/usr/share/fonts/opentype/ipafont-gothic",
                            "/usr/share/fonts/opentype/ipafont-mincho",
                            "/usr/share/fonts/opentype/ipaexfont-gothic",
                            "/usr/share/fonts/opentype/ipaexfont-mincho",
                            "/usr/share/fonts/truetype/liberation2"})
        text += QByteArray("  <dir>") + dir + "</dir>\n";
    text += "  <cachedir>" + QDir(folder).filePath(QStringLiteral("cache")).toUtf8()
            + "</cachedir>\n</fontconfig>\n";
    file.write(text);
    return path;
}

class PinnedGuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        m_folder = std::make_unique<QTemporaryDir>();
        const QByteArray folder = m_folder->path().toUtf8();
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QT_SCALE_FACTOR", "1", 1);
        setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        std::setlocale(LC_ALL, "C.UTF-8");
        setenv("XDG_CONFIG_HOME", (folder + "/config").constData(), 1);
        const QString fonts = writePinnedFontConfig(m_folder->path());
        if (!fonts.isEmpty())
            setenv("FONTCONFIG_FILE", fonts.toUtf8().constData(), 1);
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
        m_folder.reset();
    }

private:
    QApplication *m_app = nullptr;
    std::unique_ptr<QTemporaryDir> m_folder;
};

inline ::testing::Environment *const kPinnedGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new PinnedGuiEnvironment);

} // namespace testsupport
