/*
 * Resolves a font description to a font file and face index, remembering each success. GetFontFile
 * first reduces the description to a key without height and "@", then searches the list, and on a
 * miss asks the analyser, whose font list a constructor has built. Names that are not found are
 * not remembered, so they are searched again on every call.
 */
#include "output/html/htmlfontcache.h"

#include "platform/dc/gdiobjects.h"

#include <cstring>

namespace {

// The face name is compared as a whole array, so letter case and characters after the terminator
// count too.
bool sameFont(const LOGFONT &a, const LOGFONT &b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth
           && a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation
           && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic
           && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut
           && a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision
           && a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality
           && a.lfPitchAndFamily == b.lfPitchAndFamily
           && std::memcmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

} // namespace

CHtmlFontCache::CHtmlFontCache()
{
    // Files are read on demand: only the faces a page names are opened.
    m_analyzer.BuildFontList(CFontAnalyze::FontList);
}

CHtmlFontCache::CHtmlFontCache(const QStringList &fontFolders)
{
    m_analyzer.SetFontFolders(fontFolders);
    m_analyzer.BuildFontList(CFontAnalyze::ScanFolders);
}

bool CHtmlFontCache::GetFontFile(const LOGFONT &font, QString *path, int *faceIndex)
{
    QString name = platform::faceName(font);
    if (name.startsWith(u'@'))
        name.remove(0, 1);
    LOGFONT key = font;
    key.lfHeight = 0;
    platform::setFaceName(key, name);
    for (const HTMLFONTFILE &entry : std::as_const(m_arFontFile)) {
        if (sameFont(entry.lf, key)) {
            *path = entry.szFontFile;
            *faceIndex = entry.nFaceIndex;
            return true;
        }
    }
    m_analyzer.LoadFaceFromRegistry(name);
    // The analyser gets the address of a local variable, so it is set back to null before the
    // function can return.
    m_analyzer.SetLogFont(&key);
    FoundFontFace found;
    m_analyzer.FindFace(found, 0);
    m_analyzer.SetLogFont(nullptr);
    if (found.path.isEmpty())
        return false;
    HTMLFONTFILE entry;
    entry.szFontFile = found.path;
    // A negative index from the search is stored as face 0.
    entry.nFaceIndex = found.faceIndex < 0 ? 0 : found.faceIndex;
    entry.lf = key;
    m_arFontFile.append(entry);
    *path = entry.szFontFile;
    *faceIndex = entry.nFaceIndex;
    return true;
}
