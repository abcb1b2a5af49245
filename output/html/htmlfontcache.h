#pragma once
// Finds the installed font file (and the face inside a collection) that
// renders a font description, for glyph outlines of SVG text. Resolved files
// are remembered per description with the height ignored; a vertical face
// ("@" + name) uses its horizontal face's file.

#include "engine/device/fontanalyze.h"
#include "platform/wintypes.h"

#include <QList>
#include <QString>

// One resolved font.
struct HTMLFONTFILE {
    QString szFontFile;
    int nFaceIndex = 0;  // face inside a collection file
    LOGFONT lf;          // height 0, face name without a leading "@"
};

class CHtmlFontCache
{
public:
    CHtmlFontCache();
    // For tests: an analyser over the given font folders.
    explicit CHtmlFontCache(const QStringList &fontFolders);

    // The font file and face index for the description; false when no
    // installed face has its name.
    bool GetFontFile(const LOGFONT &font, QString *path, int *faceIndex);
    int EntryCount() const { return int(m_arFontFile.size()); }

private:
    CFontAnalyze m_analyzer;
    QList<HTMLFONTFILE> m_arFontFile;
};
