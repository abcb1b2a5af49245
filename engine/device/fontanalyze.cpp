#include "engine/device/fontanalyze.h"

#include "platform/dc/gdiobjects.h"
#include "platform/fontinfo.h"
#include "platform/fontsubst.h"
#include "platform/settings.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

namespace {

// Bits of ulCodePageRange1 for the East Asian code pages, with the flag each gives.
struct ScriptBit {
    int bit;
    BYTE flag;
};
constexpr ScriptBit kScriptBits[] = {{17, 2}, {18, 4}, {19, 8}, {20, 16}, {21, 32}};

// Faces are compared on their first 128 characters, as the name fields hold them.
constexpr int kNameCompareLength = 128;

QString canonicalPath(const QString &path)
{
    QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// The family name in a Windows Unicode name record: UTF-16 big-endian.
QString decodeUtf16BigEndian(const FT_Byte *bytes, FT_UInt length)
{
    QString text;
    text.reserve(int(length / 2));
    for (FT_UInt i = 0; i + 1 < length; i += 2)
        text.append(QChar(char16_t((bytes[i] << 8) | bytes[i + 1])));
    return text;
}

// A file name holding ".tt" in any case, read from its bytes: the three are
// ASCII, which a UTF-8 name holds only as themselves, and no other character
// folds to them.
bool namesFontFile(const char *name)
{
    for (const char *p = std::strchr(name, '.'); p; p = std::strchr(p + 1, '.')) {
        if ((p[1] == 't' || p[1] == 'T') && (p[2] == 't' || p[2] == 'T'))
            return true;
    }
    return false;
}

// The TrueType files under `folder` (names holding ".tt" in any case), sub-
// folders and links followed, hidden entries left out, appended to `files`
// in the order met. A folder already walked (`walked`, canonical paths) is
// not walked again: fontconfig lists every subfolder of a font folder as a
// folder of its own, and a link back up would loop.
void collectFontFiles(const QString &folder, QSet<QString> &walked, QStringList &files)
{
    const QByteArray path = QFile::encodeName(folder);
    char real[PATH_MAX];
    if (!::realpath(path.constData(), real))
        return;
    const QString canonical = QFile::decodeName(real);
    if (walked.contains(canonical))
        return;
    walked.insert(canonical);
    // A plain directory walk: a font folder holds thousands of entries on
    // some systems, and a file-info object for each costs more than the scan
    // of the few files that are fonts. Entries come in the directory's own
    // order, so that a folder reached by two paths is named as it was first met.
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return;
    const QByteArray prefix = path.endsWith('/') ? path : path + '/';
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;  // hidden entries, "." and ".." among them
        bool isDir = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        // A regular file is a font file only by its name: the others are
        // passed over before any path or text is made for them.
        if (isFile && !namesFontFile(entry->d_name))
            continue;
        const QByteArray entryPath = prefix + entry->d_name;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            if (::stat(entryPath.constData(), &st) != 0)
                continue;  // a broken link
            isDir = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
        if (isDir)
            collectFontFiles(QFile::decodeName(entryPath), walked, files);
        else if (isFile && namesFontFile(entry->d_name))
            files.append(QFile::decodeName(entryPath));
    }
    ::closedir(dir);
}

} // namespace

CFontAnalyze::CFontAnalyze()
    : m_fontFolders(platform::fontDirectories()), m_eudcPath(ReadEudcRegistry())
{
}

CFontAnalyze::~CFontAnalyze()
{
    if (m_freeType)
        FT_Done_FreeType(m_freeType);
}

FT_Library CFontAnalyze::freeType()
{
    if (!m_freeType && FT_Init_FreeType(&m_freeType) != 0)
        m_freeType = nullptr;
    return m_freeType;
}

QString CFontAnalyze::ReadEudcRegistry()
{
    const QString path = platform::readSetting(QStringLiteral("EUDC\\932"),
                                               QStringLiteral("SystemDefaultEUDCFont"))
                             .toString();
    if (path.isEmpty())
        return {};
    QFileInfo info(path);
    return info.isFile() && info.isReadable() ? path : QString();
}

void CFontAnalyze::BuildFontList(int mode)
{
    m_mode = short(mode);
    if (mode == ScanFolders)
        ScanFontFolder();
    else if (mode == FontList)
        ReadFontList();
    MarkSharedNames();
}

void CFontAnalyze::ScanFontFolder()
{
    QSet<QString> walked;
    for (const QString &folder : m_fontFolders) {
        QStringList files;
        collectFontFiles(folder, walked, files);
        files.sort();
        for (const QString &file : std::as_const(files))
            ReadFontFile(file, 0, -1);
    }
}

void CFontAnalyze::ReadFontList()
{
    for (const platform::InstalledFontFace &face : platform::installedFontFaces()) {
        FONTREGENTRY entry;
        entry.valueName = face.families.join(QStringLiteral(" & "));
        entry.valueData = face.file;
        m_fontList.append(entry);
    }
}

bool CFontAnalyze::EntryNamesFace(const QString &valueName, const QString &faceName)
{
    if (faceName.isEmpty() || !valueName.contains(faceName))
        return false;
    QString list = valueName;
    const qsizetype paren = list.indexOf(QLatin1Char('('));
    if (paren >= 0)
        list.truncate(paren);
    const QStringList names = list.split(QLatin1Char('&'));
    for (const QString &name : names) {
        if (name.trimmed() == faceName)
            return true;
    }
    return false;
}

void CFontAnalyze::LoadFaceFromRegistry(const QString &faceName)
{
    m_faceName = faceName;
    if (m_mode != FontList)
        return;
    const QString wanted = platform::substituteFontFamily(faceName);
    for (const FONTREGENTRY &entry : std::as_const(m_fontList)) {
        if (!EntryNamesFace(entry.valueName, wanted))
            continue;
        QString path = entry.valueData;
        if (!QFileInfo(path).isAbsolute() && !m_fontFolders.isEmpty())
            path = m_fontFolders.first() + QLatin1Char('/') + path;
        ReadFontFile(path, 0, -1);
        return;
    }
}

void CFontAnalyze::MarkSharedNames()
{
    for (qsizetype a = 0; a < m_faces.size(); ++a) {
        for (qsizetype b = a + 1; b < m_faces.size(); ++b) {
            for (FONTFACENAME &na : m_faces[a].names) {
                for (FONTFACENAME &nb : m_faces[b].names) {
                    if (QStringView(na.name).left(kNameCompareLength)
                        == QStringView(nb.name).left(kNameCompareLength)) {
                        na.shared = 1;
                        nb.shared = 1;
                    }
                }
            }
        }
    }
}

int CFontAnalyze::ReadFontFile(const QString &path, int mode, int faceIndex)
{
    Q_UNUSED(mode);
    const QString canonical = canonicalPath(path);
    // A file listed twice (a link, a repeated request) adds no second copy of its faces.
    if (m_filesRead.contains(canonical))
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const bool collection = file.read(4) == QByteArrayLiteral("ttcf");
    file.close();

    FT_Library library = freeType();
    if (!library)
        return 0;
    const QByteArray encoded = QFile::encodeName(path);
    if (!collection) {
        m_filesRead.insert(canonical);
        return faceIndex <= 0 && readFace(path, 0, 1, -1) ? 1 : 0;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, encoded.constData(), -1, &face) != 0)
        return 0;
    const int faceCount = int(face->num_faces);
    FT_Done_Face(face);
    m_filesRead.insert(canonical);

    int added = 0;
    for (int i = 0; i < faceCount; ++i) {
        if (faceIndex >= 0 && i != faceIndex)
            continue;
        added += readFace(path, i, faceCount, i) ? 1 : 0;
    }
    return added;
}

namespace {

quint32 bigEndian(const uchar *at, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | at[i];
    return value;
}

// One table of a face's directory, inside the file.
struct SfntTable {
    const uchar *data = nullptr;
    quint32 length = 0;
};

// The reader of a face's tables over any source of the file's bytes: `fetch`
// answers the bytes [offset, offset + length), inside the file, or null
// when they cannot be read.
using FetchBytes = std::function<const uchar *(quint64 offset, quint64 length)>;

bool readFaceTables(quint64 size, const FetchBytes &fetch, int collectionIndex, FONTFACE *face)
{
    constexpr quint32 kMaxTables = 4096;
    auto inFile = [size](quint64 offset, quint64 length) {
        return offset <= size && length <= size - offset;
    };
    auto bytesAt = [&](quint64 offset, quint64 length) -> const uchar * {
        return inFile(offset, length) ? fetch(offset, length) : nullptr;
    };
    quint64 start = 0;
    if (collectionIndex >= 0) {
        const uchar *header = bytesAt(0, 12);
        if (!header || std::memcmp(header, "ttcf", 4) != 0)
            return false;
        const quint32 faces = bigEndian(header + 8, 4);
        if (quint32(collectionIndex) >= faces)
            return false;
        const uchar *entry = bytesAt(12 + 4ULL * collectionIndex, 4);
        if (!entry)
            return false;
        start = bigEndian(entry, 4);
    }
    const uchar *offsets = bytesAt(start, 12);
    if (!offsets)
        return false;
    const quint32 version = bigEndian(offsets, 4);
    if (version != 0x00010000 && version != 0x74727565 /* true */
        && version != 0x4F54544F /* OTTO */)
        return false;
    const quint32 tableCount = bigEndian(offsets + 4, 2);
    if (tableCount == 0 || tableCount > kMaxTables)
        return false;
    const uchar *directory = bytesAt(start + 12, 16ULL * tableCount);
    if (!directory)
        return false;
    // The first record of a tag with a length counts, as in FreeType; a
    // table out of the file counts as missing.
    auto located = [&](const char tag[4], quint32 *offset, quint32 *length) {
        for (quint32 i = 0; i < tableCount; ++i) {
            const uchar *record = directory + 16 * i;
            *length = bigEndian(record + 12, 4);
            if (std::memcmp(record, tag, 4) != 0 || *length == 0)
                continue;
            *offset = bigEndian(record + 8, 4);
            return inFile(*offset, *length);
        }
        return false;
    };
    bool unreadable = false;
    // A table's first `wanted` bytes (all of it unless told); its length is
    // that of the bytes read, so nothing reads past them.
    auto table = [&](const char tag[4], quint32 wanted = ~quint32(0)) {
        quint32 offset = 0, length = 0;
        if (!located(tag, &offset, &length))
            return SfntTable{};
        length = std::min(length, wanted);
        const uchar *data = fetch(offset, length);
        unreadable = unreadable || !data;
        return data ? SfntTable{data, length} : SfntTable{};
    };
    auto present = [&](const char tag[4]) {
        quint32 offset = 0, length = 0;
        return located(tag, &offset, &length);
    };
    const SfntTable head = table("head");
    const SfntTable maxp = table("maxp");
    const SfntTable hhea = table("hhea");
    const SfntTable name = table("name");
    const SfntTable os2 = table("OS/2");
    // Of "post" only its header is read: the glyph names after it run to
    // hundreds of kilobytes in a Japanese face.
    constexpr quint32 kPostHeader = 32;
    const SfntTable post = table("post", kPostHeader);
    if (unreadable || head.length < 54 || maxp.length < 6 || hhea.length < 36 || name.length < 6
        || (bigEndian(maxp.data, 4) == 0x00010000 && maxp.length < 32)
        || (present("glyf") && !present("loca")))
        return false;
    const quint32 unitsPerEm = bigEndian(head.data + 18, 2);
    if (unitsPerEm < 16 || unitsPerEm > 16384)
        return false;
    if (post.data && post.length < kPostHeader)
        return false;
    FONTFACE read;
    read.unitsPerEm = ushort(unitsPerEm);
    read.macStyle = short(bigEndian(head.data + 44, 2));
    if (os2.data) {
        // The length each version of the table needs (version 0 the least).
        if (os2.length < 78)
            return false;
        const quint32 os2Version = bigEndian(os2.data, 2);
        const quint32 needed = os2Version >= 5 ? 100 : os2Version >= 2 ? 96
                               : os2Version == 1 ? 86 : 78;
        if (os2.length < needed || os2Version == 0xFFFF)
            return false;
        read.fsType = short(bigEndian(os2.data + 8, 2));
        read.winAscent = ushort(bigEndian(os2.data + 74, 2));
        read.winDescent = ushort(bigEndian(os2.data + 76, 2));
        if (os2Version >= 1) {
            read.codePageRange1 = int(bigEndian(os2.data + 78, 4));
            read.codePageRange2 = int(bigEndian(os2.data + 82, 4));
        }
    }
    if (post.data)
        read.postValue = short(bigEndian(post.data + 6, 2));

    const quint32 format = bigEndian(name.data, 2);
    const quint32 records = bigEndian(name.data + 2, 2);
    const quint32 storage = bigEndian(name.data + 4, 2);
    if (format > 1 || 6ULL + 12ULL * records > name.length || storage > name.length)
        return false;
    for (quint32 i = 0; i < records; ++i) {
        const uchar *record = name.data + 6 + 12 * i;
        const quint32 length = bigEndian(record + 8, 2);
        const quint64 offset = quint64(storage) + bigEndian(record + 10, 2);
        if (length == 0 || offset + length > name.length)
            return false;  // FreeType drops such records: let it
        if (bigEndian(record, 2) != TT_PLATFORM_MICROSOFT
            || bigEndian(record + 2, 2) != TT_MS_ID_UNICODE_CS
            || bigEndian(record + 6, 2) != TT_NAME_ID_FONT_FAMILY)
            continue;
        FONTFACENAME faceName;
        faceName.name = decodeUtf16BigEndian(name.data + offset, length);
        faceName.languageId = int(bigEndian(record + 4, 2));
        faceName.nameId = TT_NAME_ID_FONT_FAMILY;
        read.names.append(faceName);
    }
    read.path = face->path;
    read.faceCount = face->faceCount;
    read.faceIndex = face->faceIndex;
    *face = std::move(read);
    return true;
}

} // namespace

bool ReadFaceTables(const uchar *bytes, qint64 size, int collectionIndex, FONTFACE *face)
{
    if (!bytes || size < 0)
        return false;
    return readFaceTables(
        quint64(size), [bytes](quint64 offset, quint64) { return bytes + offset; },
        collectionIndex, face);
}

bool ReadFaceTablesFromFile(const QString &path, int collectionIndex, FONTFACE *face)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return false;
    }
    // Each span read into a block of its own, kept until the face is read:
    // the reader holds pointers into several at once.
    std::vector<std::unique_ptr<uchar[]>> blocks;
    auto fetch = [fd, &blocks](quint64 offset, quint64 length) -> const uchar * {
        // Not cleared first: every byte is read into it or the fetch fails.
        auto block = std::make_unique_for_overwrite<uchar[]>(size_t(std::max<quint64>(length, 1)));
        quint64 done = 0;
        while (done < length) {
            const ssize_t got = ::pread(fd, block.get() + done, size_t(length - done),
                                        off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return nullptr;
            done += quint64(got);
        }
        blocks.push_back(std::move(block));
        return blocks.back().get();
    };
    const bool read = readFaceTables(quint64(st.st_size), fetch, collectionIndex, face);
    ::close(fd);
    return read;
}

bool CFontAnalyze::readFace(const QString &path, int ftIndex, int faceCount, int collectionIndex)
{
    // Most files are read from their tables alone: FreeType opening a face
    // costs some ten times as much, and a scan opens every face.
    FONTFACE info;
    info.path = path;
    info.faceCount = faceCount;
    info.faceIndex = collectionIndex;
    if (ReadFaceTablesFromFile(path, collectionIndex, &info)) {
        m_faces.append(info);
        return true;
    }
    FT_Library library = freeType();
    if (!library)
        return false;
    FT_Face face = nullptr;
    const QByteArray encoded = QFile::encodeName(path);
    if (FT_New_Face(library, encoded.constData(), ftIndex, &face) != 0)
        return false;
    const auto *head = static_cast<const TT_Header *>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    if (!head) {  // not a TrueType face
        FT_Done_Face(face);
        return false;
    }
    // The table reader leaves `info` as it was when it declines the file.
    info.unitsPerEm = head->Units_Per_EM;
    info.macStyle = short(head->Mac_Style);
    if (const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        info.fsType = short(os2->fsType);
        info.winAscent = os2->usWinAscent;
        info.winDescent = os2->usWinDescent;
        if (os2->version >= 1) {
            info.codePageRange1 = int(os2->ulCodePageRange1);
            info.codePageRange2 = int(os2->ulCodePageRange2);
        }
    }
    if (const auto *post = static_cast<const TT_Postscript *>(FT_Get_Sfnt_Table(face,
                                                                                FT_SFNT_POST)))
        info.postValue = short(post->italicAngle & 0xFFFF);

    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0)
            continue;
        if (name.platform_id != TT_PLATFORM_MICROSOFT || name.encoding_id != TT_MS_ID_UNICODE_CS
            || name.name_id != TT_NAME_ID_FONT_FAMILY)
            continue;
        FONTFACENAME faceName;
        faceName.name = decodeUtf16BigEndian(name.string, name.string_len);
        faceName.languageId = name.language_id;
        faceName.nameId = name.name_id;
        info.names.append(faceName);
    }
    FT_Done_Face(face);
    m_faces.append(info);
    return true;
}

int CFontAnalyze::FindFace(FoundFontFace &out, int style)
{
    out.eudcPath = m_eudcPath;
    const QString wanted = platform::substituteFontFamily(m_faceName);
    if (wanted.isEmpty())
        return 0;
    for (qsizetype i = 0; i < m_faces.size(); ++i) {
        const FONTFACE &face = m_faces[i];
        for (const FONTFACENAME &name : face.names) {
            if (name.name != wanted)
                continue;
            out.path = face.path;
            out.faceIndex = face.faceIndex;
            out.scriptFlags = 0;
            for (const ScriptBit &s : kScriptBits) {
                if (quint32(face.codePageRange1) & (1u << s.bit))
                    out.scriptFlags |= s.flag;
            }
            out.ascent = face.winAscent;
            out.descent = face.winDescent;
            out.unitsPerEm = face.unitsPerEm;
            m_matchedFace = int(i);
            if ((name.shared && !IsInstalledFace()) || face.macStyle != style)
                break;  // try the next face
            return 1;
        }
    }
    return 0;
}

int CFontAnalyze::IsInstalledFace() const
{
    if (!m_logFont || m_matchedFace < 0 || m_matchedFace >= m_faces.size())
        return 0;
    const platform::InstalledFontFace installed = platform::matchInstalledFont(
        platform::faceName(*m_logFont), m_logFont->lfWeight, m_logFont->lfItalic != 0);
    if (installed.file.isEmpty())
        return 0;
    const FONTFACE &face = m_faces[m_matchedFace];
    const int index = face.faceIndex < 0 ? 0 : face.faceIndex;
    return canonicalPath(installed.file) == canonicalPath(face.path) && installed.index == index
               ? 1
               : 0;
}

FontAnalyzeResolver::FontAnalyzeResolver()
{
    m_analyze.BuildFontList(CFontAnalyze::ScanFolders);
}

FontAnalyzeResolver::FontAnalyzeResolver(const QStringList &fontFolders)
{
    m_analyze.SetFontFolders(fontFolders);
    m_analyze.BuildFontList(CFontAnalyze::ScanFolders);
}

namespace {

bool sameLogFont(const LOGFONTW &a, const LOGFONTW &b)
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

// Fonts a resolver remembers; a form with more (generated ones) starts over.
constexpr size_t kKnownFaceLimit = 256;

} // namespace

const FontAnalyzeResolver::KnownFace &FontAnalyzeResolver::knownFace(const LOGFONTW &font)
{
    if (m_lastKnown < m_known.size() && sameLogFont(m_known[m_lastKnown].font, font))
        return m_known[m_lastKnown];
    for (size_t i = 0; i < m_known.size(); ++i) {
        if (sameLogFont(m_known[i].font, font)) {
            m_lastKnown = i;
            return m_known[i];
        }
    }
    if (m_known.size() >= kKnownFaceLimit)
        m_known.clear();
    KnownFace known;
    known.font = font;
    m_analyze.LoadFaceFromRegistry(platform::faceName(font));
    m_analyze.SetLogFont(&font);
    // A bold font takes the face's own bold style when the family has one
    // (macStyle bit 0); only the faces without one are emboldened.
    FoundFontFace found;
    const bool ownBold = font.lfWeight >= 600 && m_analyze.FindFace(found, 1) != 0;
    known.taken = ownBold;
    if (!ownBold) {
        found = FoundFontFace();
        known.taken = m_analyze.FindFace(found, 0) != 0;
    }
    m_analyze.SetLogFont(nullptr);  // the caller's LOGFONT does not outlive this call
    known.face.eudcPath = found.eudcPath;
    if (known.taken) {
        known.face.filePath = found.path;
        known.face.faceIndex = found.faceIndex < 0 ? 0xFFFF : WORD(found.faceIndex);
        known.face.ascent = WORD(found.ascent);
        known.face.descent = WORD(found.descent);
        known.face.unitsPerEm = found.unitsPerEm;
        known.face.scripts = found.scriptFlags;
    }
    m_known.push_back(std::move(known));
    m_lastKnown = m_known.size() - 1;
    return m_known.back();
}

void FontAnalyzeResolver::describeFace(const LOGFONTW &font, GDIOBJINFO::FontFace *face)
{
    if (!face)
        return;
    const KnownFace &known = knownFace(font);
    // Without a face, *face keeps what it held but for the EUDC path.
    if (known.taken)
        *face = known.face;
    else
        face->eudcPath = known.face.eudcPath;
}
