/*
 * Loads Qt's Japanese catalogues from Qt's own translations folder and installs each one found
 * into the application; a missing one is skipped.
 */
#include "platform/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool installQtTranslations(QCoreApplication &app)
{
    // The programs speak Japanese whatever the user's locale says.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool base = false;
    for (const char *module : {"qtbase", "qtwebengine"}) {
        // Parented to the application because installTranslator takes no ownership and the
        // translator must outlive this call.
        auto *translator = new QTranslator(&app);
        if (!translator->load(japanese, QString::fromLatin1(module), QStringLiteral("_"),
                              folder)) {
            delete translator;
            continue;
        }
        app.installTranslator(translator);
        // Only qtbase decides the result: with qtwebengine alone found, this still returns false.
        if (QLatin1String(module) == QLatin1String("qtbase"))
            base = true;
    }
    return base;
}

} // namespace platform
