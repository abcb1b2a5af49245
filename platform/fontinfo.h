#pragma once
// What fontconfig knows about the installed fonts: the folders it reads, the
// faces it lists and the face it picks for a form's font. This replaces the
// fonts folder, the registry font list and the font mapper of Windows.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

struct InstalledFontFace {
    QString file;          // absolute path of the font file
    int index = 0;         // face index inside the file (0 for a plain font file)
    QStringList families;  // every family name fontconfig has for the face, all languages
};

// Folders fontconfig reads fonts from, in its configured order.
QStringList fontDirectories();

// Every face fontconfig lists, sorted by file and face index so that the
// order does not depend on fontconfig's cache.
QList<InstalledFontFace> installedFontFaces();

// The face that drawing uses for a form's face name (substituted through
// substituteFontFamily), weight (400 normal, 700 bold) and slant. An empty
// file when fontconfig has no font at all.
InstalledFontFace matchInstalledFont(const QString &faceName, int weight, bool italic);

} // namespace platform
