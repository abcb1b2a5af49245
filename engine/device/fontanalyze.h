#pragma once
// Finds the font file, the face index inside a collection and the metrics of
// the faces that forms name, for the back ends that embed or reference font
// files (PDF, HTML outlines). Font files are read through FreeType; the list
// of installed fonts comes from fontconfig. Nothing is rendered here.

#include "engine/device/backends.h"
#include "platform/wintypes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// One family name of a face (name id 1 of a Windows Unicode name record).
struct FONTFACENAME {
    QString name;
    int languageId = 0;  // 0x409 English, 0x411 Japanese ...
    int nameId = 1;
    int shared = 0;      // 1 when another face of the list has the same name
};

// One face found in a font file.
struct FONTFACE {
    QString path;
    int faceCount = 1;       // faces in the file
    int faceIndex = -1;      // index inside a collection; -1 in a plain font file
    short fsType = 0;        // OS/2 embedding permissions
    short postValue = 0;     // 16-bit value at byte 6 of 'post' (fraction of the italic angle)
    short macStyle = 0;      // 'head' macStyle: 1 bold, 2 italic
    int codePageRange1 = 0;  // OS/2 ulCodePageRange1
    int codePageRange2 = 0;
    unsigned short winAscent = 0;
    unsigned short winDescent = 0;
    unsigned short unitsPerEm = 0;
    QList<FONTFACENAME> names;
};

// The fields of face `collectionIndex` (-1: a plain font file) a folder scan
// keeps, read straight from the file's head, OS/2, post and name tables.
// False, with `face` as it was, wherever the bytes are not a well-formed
// TrueType or OpenType face (a table missing, short, out of the file, a name
// record out of its table): the caller then asks FreeType, so that a damaged
// file reads as it always did. Sets neither path nor the face count or index.
bool ReadFaceTables(const uchar *bytes, qint64 size, int collectionIndex, FONTFACE *face);
// The same read from the file at `path`, only its directory and the tables
// read: a scan of every installed font touches a few pages of each file
// instead of mapping it (false too where the file cannot be read).
bool ReadFaceTablesFromFile(const QString &path, int collectionIndex, FONTFACE *face);

// One entry of the installed-font list (one face as fontconfig lists it).
struct FONTREGENTRY {
    QString valueName;  // the face's family names joined by " & "
    int valueType = 1;  // text
    QString valueData;  // the font file's absolute path
};

// What a lookup hands back.
struct FoundFontFace {
    QString path;
    QString eudcPath;
    int faceIndex = -1;
    BYTE scriptFlags = 0;  // 2 Japanese, 4 Simplified Chinese, 8 Korean, 16 Traditional
                           // Chinese, 32 Korean Johab
    int ascent = 0;        // usWinAscent
    int descent = 0;       // usWinDescent
    int unitsPerEm = 0;
};

struct FT_LibraryRec_;

class CFontAnalyze
{
public:
    enum SourceMode : short { ScanFolders = 1, FontList = 2 };

    CFontAnalyze();
    virtual ~CFontAnalyze();
    CFontAnalyze(const CFontAnalyze &) = delete;
    CFontAnalyze &operator=(const CFontAnalyze &) = delete;

    // The folders mode 1 scans; by default fontconfig's font folders.
    void SetFontFolders(const QStringList &folders) { m_fontFolders = folders; }
    const QStringList &FontFolders() const { return m_fontFolders; }

    // Mode 1 reads every TrueType file of the font folders, mode 2 only lists
    // the installed faces (files are read on demand); both mark shared names.
    void BuildFontList(int mode);
    void ScanFontFolder();
    void ReadFontList();
    void MarkSharedNames();

    // Remembers the face name of the next lookup; in mode 2 also reads the
    // file of the first listed entry that names the face.
    void LoadFaceFromRegistry(const QString &faceName);
    // The font that IsInstalledFace checks against (owned by the caller).
    void SetLogFont(const LOGFONTW *font) { m_logFont = font; }

    // Looks the requested face up (a leading "@" ignored, Windows face names
    // substituted). Returns 1 when a face was taken; the outputs, except the
    // EUDC path, are left as they were when no name matched.
    int FindFace(FoundFontFace &out, int style);
    // 1 when the face fontconfig picks for the current LOGFONT is the face last matched.
    int IsInstalledFace() const;

    // Reads a TrueType or collection file; faceIndex < 0 reads all faces.
    // Returns the number of faces appended. mode 0 is the only mode.
    int ReadFontFile(const QString &path, int mode = 0, int faceIndex = -1);

    // The end-user-defined character font: the "SystemDefaultEUDCFont" value
    // of the "EUDC\932" settings key when it names a readable file, else empty.
    static QString ReadEudcRegistry();

    const QList<FONTFACE> &Faces() const { return m_faces; }
    const QList<FONTREGENTRY> &FontListEntries() const { return m_fontList; }
    const QString &EudcPath() const { return m_eudcPath; }
    short Mode() const { return m_mode; }

    // True when the entry's value name lists the face ("A & B & C (TrueType)").
    static bool EntryNamesFace(const QString &valueName, const QString &faceName);

private:
    bool readFace(const QString &path, int faceIndex, int faceCount, int collectionIndex);
    // FreeType, set up once for every file this object reads.
    FT_LibraryRec_ *freeType();

    QStringList m_fontFolders;
    QString m_faceName;
    QString m_eudcPath;
    short m_mode = 0;
    const LOGFONTW *m_logFont = nullptr;
    QList<FONTFACE> m_faces;
    QList<FONTREGENTRY> m_fontList;
    QSet<QString> m_filesRead;  // canonical paths
    FT_LibraryRec_ *m_freeType = nullptr;
    int m_matchedFace = -1;
};

// The PDF device's font resolver: for every font selected, the face name is
// looked up (LoadFaceFromRegistry, SetLogFont, FindFace with style 0) in an
// analyser that scanned the font folders once.
class FontAnalyzeResolver : public FontFaceResolver
{
public:
    FontAnalyzeResolver();
    // For tests: an analyser over the given folders.
    explicit FontAnalyzeResolver(const QStringList &fontFolders);
    void describeFace(const LOGFONTW &font, GDIOBJINFO::FontFace *face) override;
    CFontAnalyze &analyzer() { return m_analyze; }

private:
    // A font's face, worked out once: a run selects the same few fonts for
    // every cell of every page. Keyed by the whole LOGFONT, as the device
    // tells selected fonts apart.
    struct KnownFace {
        LOGFONTW font;
        bool taken = false;
        GDIOBJINFO::FontFace face;
    };
    const KnownFace &knownFace(const LOGFONTW &font);

    CFontAnalyze m_analyze;
    std::vector<KnownFace> m_known;
    size_t m_lastKnown = 0;
};
