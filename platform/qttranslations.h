#pragma once
// Qt's own texts (the buttons of message boxes, the colour and file dialogs,
// the context menus of edit boxes) in Japanese, as the rest of every window
// is: the one place that finds and installs Qt's translations. Every program
// with windows calls it once, right after making its application object.

class QCoreApplication;

namespace platform {

// Installs the Japanese translations of Qt's base module (and, where they
// are installed, of its other modules the programs use) into `app`. Returns
// whether the base translations were found; without them Qt's texts stay in
// English and nothing else changes.
bool installQtTranslations(QCoreApplication &app);

} // namespace platform
