/*
 * Tests how font files are found, read and looked up by face name, using the installed IPA fonts
 * and files made in temporary folders. The usual path is SetFontFolders, BuildFontList,
 * LoadFaceFromRegistry with the wanted name, then FindFace, which takes no name and answers for
 * the one loaded last. Two parts are checked against independent references: the table reader
 * against FreeType, and the folder walk against a walk written with QDirIterator. A face index of
 * -1 stands for a plain file throughout, while faces in a collection count from 0.
 */
#include "engine/device/fontanalyze.h"
#include "platform/fontinfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Asks for weight 400 without italics. The match may be a file of another family, which is why
// SetUp checks the file names it gets.
QString installedFile(const char *family)
{
    return platform::matchInstalledFont(QString::fromUtf8(family), 400, false).file;
}

// An unreadable file gives an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the whole array was taken. The file is closed when f goes out of scope, so its
// contents are on disk before the caller reads it.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Packs plain TrueType files into one collection: a "ttcf" header with the
// offset of each face, then each file with its table offsets moved by where it lands.
QByteArray makeCollection(const QList<QByteArray> &fonts)
{
    QByteArray out("ttcf");
    auto put32 = [&out](quint32 v) {
        char b[4];
        qToBigEndian(v, b);
        out.append(b, 4);
    };
    put32(0x00010000);
    put32(quint32(fonts.size()));
    // The header takes 12 bytes (tag, version, count) and one 4-byte offset for each font, so with
    // two fonts the first face starts at 20.
    qsizetype offset = 12 + 4 * fonts.size();
    QList<qsizetype> bases;
    for (const QByteArray &font : fonts) {
        // Rounds up to a multiple of four, as tables must be aligned: 21 becomes 24.
        offset = (offset + 3) & ~qsizetype(3);
        bases.append(offset);
        put32(quint32(offset));
        offset += font.size();
    }
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        // Fills the gap left by the rounding, so the font lands exactly where the header says.
        out.append(QByteArray(bases[i] - out.size(), '\0'));
        // A copy is patched, so the caller's bytes stay as they were.
        QByteArray font = fonts[i];
        const int tables = qFromBigEndian<quint16>(font.constData() + 4);
        for (int t = 0; t < tables; ++t) {
            // The directory starts at byte 12 with 16 bytes for each table, and the table's offset
            // is at byte 8 of its record; for the second table that is 12 + 16 + 8 = 36.
            char *field = font.data() + 12 + 16 * t + 8;
            // Offsets in a collection count from the start of the whole file and not from the
            // face.
            qToBigEndian(quint32(qFromBigEndian<quint32>(field) + bases[i]), field);
        }
        out.append(font);
    }
    return out;
}

LOGFONTW logFontFor(const QString &face)
{
    LOGFONTW lf;
    lf.lfWeight = FW_NORMAL;
    // Stops one short of the array, so a long name is cut and the last element is left for the
    // terminating null.
    for (int i = 0; i < face.size() && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = face[i].unicode();
    return lf;
}

class FontAnalyzeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gothic = installedFile("IPAGothic");
        pgothic = installedFile("IPAPGothic");
        // The expected names and code pages belong to these two fonts, so another file matched in
        // their place must stop the test here.
        ASSERT_TRUE(gothic.endsWith(QStringLiteral("ipag.ttf"))) << gothic.toStdString();
        ASSERT_TRUE(pgothic.endsWith(QStringLiteral("ipagp.ttf"))) << pgothic.toStdString();
        ASSERT_TRUE(dir.isValid());
    }
    QString gothic, pgothic;
    QTemporaryDir dir;
};

TEST_F(FontAnalyzeTest, PlainFileGivesOneFaceWithEnglishAndJapaneseNames)
{
    CFontAnalyze fa;
    ASSERT_EQ(fa.ReadFontFile(gothic), 1);
    ASSERT_EQ(fa.Faces().size(), 1);
    const FONTFACE &face = fa.Faces().first();
    EXPECT_EQ(face.faceIndex, -1);
    EXPECT_EQ(face.faceCount, 1);
    EXPECT_GT(face.unitsPerEm, 0);
    EXPECT_GT(face.winAscent, 0);
    QStringList english, japanese;
    // 0x411 is the Japanese language id; a name in any other language lands in the first list.
    // Name id 1 is the font family.
    for (const FONTFACENAME &n : face.names) {
        (n.languageId == 0x411 ? japanese : english).append(n.name);
        EXPECT_EQ(n.nameId, 1);
    }
    EXPECT_TRUE(english.contains(QStringLiteral("IPAGothic")));
    EXPECT_TRUE(japanese.contains(QStringLiteral("IPAゴシック")));
}

TEST_F(FontAnalyzeTest, CollectionGivesOneFacePerIndex)
{
    const QString ttc = dir.filePath(QStringLiteral("pair.ttc"));
    // The order given here fixes the indexes: gothic becomes face 0 and pgothic face 1.
    ASSERT_TRUE(writeAll(ttc, makeCollection({readAll(gothic), readAll(pgothic)})));
    CFontAnalyze fa;
    fa.SetFontFolders({dir.path()});
    fa.BuildFontList(CFontAnalyze::ScanFolders);
    ASSERT_EQ(fa.Faces().size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fa.Faces()[i].faceIndex, i);
        EXPECT_EQ(fa.Faces()[i].faceCount, 2);
        EXPECT_EQ(fa.Faces()[i].path, ttc);
    }

    FoundFontFace found;
    // Only the second face bears this Japanese name, so the lookup must give index 1 and not just
    // the right file.
    fa.LoadFaceFromRegistry(QStringLiteral("IPA Pゴシック"));
    ASSERT_EQ(fa.FindFace(found, 0), 1);
    EXPECT_EQ(found.path, ttc);
    EXPECT_EQ(found.faceIndex, 1);
}

TEST_F(FontAnalyzeTest, LookupIgnoresVerticalMarkAndSubstitutesWindowsNames)
{
    CFontAnalyze fa;
    fa.SetFontFolders({QFileInfo(gothic).path(), QFileInfo(pgothic).path()});
    fa.BuildFontList(CFontAnalyze::ScanFolders);

    // The IPA names are in the font itself, while the two MS names are not and can be found only
    // by substitution. The leading @ asks for the vertical form of the same face.
    const char16_t *names[] = {u"IPAGothic", u"@IPAGothic", u"IPAゴシック", u"ＭＳ ゴシック",
                               u"@MS Gothic"};
    for (const char16_t *name : names) {
        FoundFontFace found;
        fa.LoadFaceFromRegistry(QString::fromUtf16(name));
        ASSERT_EQ(fa.FindFace(found, 0), 1) << QString::fromUtf16(name).toStdString();
        // Canonical paths are compared because the same file may be reached through a link.
        EXPECT_EQ(QFileInfo(found.path).canonicalFilePath(), QFileInfo(gothic).canonicalFilePath());
        EXPECT_EQ(found.faceIndex, -1);
        EXPECT_TRUE(found.scriptFlags & 2) << "Japanese code page bit";
        EXPECT_GT(found.unitsPerEm, 0);
    }
}

TEST_F(FontAnalyzeTest, MissReportsEudcAndLeavesOutputsAlone)
{
    CFontAnalyze fa;
    fa.SetFontFolders({QFileInfo(gothic).path()});
    fa.BuildFontList(CFontAnalyze::ScanFolders);
    FoundFontFace found;
    // Values no lookup would give, so any write to them on a miss shows up below.
    found.path = QStringLiteral("untouched");
    found.faceIndex = 7;
    fa.LoadFaceFromRegistry(QStringLiteral("No Such Face"));
    EXPECT_EQ(fa.FindFace(found, 0), 0);
    EXPECT_EQ(found.path, QStringLiteral("untouched"));
    EXPECT_EQ(found.faceIndex, 7);
    // The EUDC path is the output that a miss does fill in.
    EXPECT_EQ(found.eudcPath, fa.EudcPath());
}

TEST_F(FontAnalyzeTest, StyleMustMatchMacStyle)
{
    CFontAnalyze fa;
    fa.SetFontFolders({QFileInfo(gothic).path()});
    fa.BuildFontList(CFontAnalyze::ScanFolders);
    FoundFontFace found;
    // One load serves both lookups: the failed one for bold leaves the name in place for the next.
    fa.LoadFaceFromRegistry(QStringLiteral("IPAGothic"));
    EXPECT_EQ(fa.FindFace(found, 1), 0);  // the regular face has macStyle 0, not bold
    EXPECT_EQ(fa.FindFace(found, 0), 1);
}

TEST_F(FontAnalyzeTest, SharedNameTakesTheFaceDrawingUses)
{
    // A copy of the installed file in another folder has the same names; the
    // installed one is what drawing picks, so the copy is passed over.
    const QString copy = dir.filePath(QStringLiteral("a-copy.ttf"));
    ASSERT_TRUE(QFile::copy(gothic, copy));
    CFontAnalyze fa;
    // The copy's folder comes first, so taking the first face with the right name would give the
    // copy.
    fa.SetFontFolders({dir.path(), QFileInfo(gothic).path()});
    fa.BuildFontList(CFontAnalyze::ScanFolders);
    ASSERT_GE(fa.Faces().size(), 2);
    EXPECT_EQ(fa.Faces().first().path, copy);
    // Adds one for each "IPAGothic" name flagged as shared; the flag must be set on both faces and
    // not just on the later one.
    int sharedGothic = 0;
    for (const FONTFACE &face : fa.Faces()) {
        for (const FONTFACENAME &n : face.names)
            sharedGothic += n.name == QStringLiteral("IPAGothic") && n.shared;
    }
    EXPECT_EQ(sharedGothic, 2);

    const LOGFONTW lf = logFontFor(QStringLiteral("ＭＳ ゴシック"));
    // The LOGFONT is handed over before the lookup, so that the choice between equal names can
    // follow the font drawing would select.
    fa.SetLogFont(&lf);
    fa.LoadFaceFromRegistry(QStringLiteral("ＭＳ ゴシック"));
    FoundFontFace found;
    ASSERT_EQ(fa.FindFace(found, 0), 1);
    EXPECT_EQ(QFileInfo(found.path).canonicalFilePath(), QFileInfo(gothic).canonicalFilePath());
}

// The folders as fontconfig lists them: a folder and then each of its
// subfolders again. Every file is read once, under the first of its names in
// the sorted listing of the first folder that reaches it; links to files and
// folders are followed, a link back up ends, hidden entries and other names
// are passed over.
TEST_F(FontAnalyzeTest, FolderScanReadsEachFileOnceInSortedOrder)
{
    const QString root = dir.path();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("b/deep")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral(".hidden")));
    ASSERT_TRUE(QFile::copy(gothic, root + QStringLiteral("/b/deep/gothic.ttf")));
    ASSERT_TRUE(QFile::copy(pgothic, root + QStringLiteral("/b/PGOTHIC.TTF")));
    ASSERT_TRUE(QFile::copy(gothic, root + QStringLiteral("/.hidden/hidden.ttf")));
    // The contents are a good font, but the name has no ".tt" in it, so it is passed over by name
    // alone.
    ASSERT_TRUE(QFile::copy(gothic, root + QStringLiteral("/b/gothic.otf")));
    // A link to a file sorting before the file, and a link to a folder up the tree.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/b/PGOTHIC.TTF"),
                            root + QStringLiteral("/b/deep/a-link.ttf")));
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/b/deep/up")));

    CFontAnalyze fa;
    // The deep folder comes first and leads through its link to the root, so the two folders after
    // it add nothing. PGOTHIC.TTF is the file behind a-link.ttf and is read under that name, which
    // sorts first.
    fa.SetFontFolders({root + QStringLiteral("/b/deep"), root, root + QStringLiteral("/b")});
    fa.BuildFontList(CFontAnalyze::ScanFolders);
    QStringList paths;
    for (const FONTFACE &face : fa.Faces())
        paths.append(face.path.mid(root.size()));
    // The first folder reaches the whole tree through its link up.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/b/deep/a-link.ttf"),
                                  QStringLiteral("/b/deep/gothic.ttf")}));
}

TEST_F(FontAnalyzeTest, FontListModeReadsOnlyTheFileAskedFor)
{
    CFontAnalyze fa;
    // No folders are set here: this mode fills the list of entries and reads no file until a name
    // is asked for.
    fa.BuildFontList(CFontAnalyze::FontList);
    EXPECT_FALSE(fa.FontListEntries().isEmpty());
    EXPECT_TRUE(fa.Faces().isEmpty());
    fa.LoadFaceFromRegistry(QStringLiteral("ＭＳ Ｐゴシック"));
    ASSERT_EQ(fa.Faces().size(), 1);
    // The @ form leads to the same entry, so the face count must stay at one.
    fa.LoadFaceFromRegistry(QStringLiteral("@ＭＳ Ｐゴシック"));
    EXPECT_EQ(fa.Faces().size(), 1) << "a file is read once";
    FoundFontFace found;
    ASSERT_EQ(fa.FindFace(found, 0), 1);
    EXPECT_EQ(QFileInfo(found.path).canonicalFilePath(), QFileInfo(pgothic).canonicalFilePath());
}

TEST(FontAnalyzeEntries, ValueNameListsFacesBeforeParentheses)
{
    const QString entry = QStringLiteral("ＭＳ ゴシック & MS UI Gothic & ＭＳ Ｐゴシック (TrueType)");
    EXPECT_TRUE(CFontAnalyze::EntryNamesFace(entry, QStringLiteral("ＭＳ ゴシック")));
    EXPECT_TRUE(CFontAnalyze::EntryNamesFace(entry, QStringLiteral("MS UI Gothic")));
    EXPECT_TRUE(CFontAnalyze::EntryNamesFace(entry, QStringLiteral("ＭＳ Ｐゴシック")));
    // A name has to match a whole part between the & signs; "MS UI" is just the beginning of one.
    EXPECT_FALSE(CFontAnalyze::EntryNamesFace(entry, QStringLiteral("MS UI")));
    EXPECT_FALSE(CFontAnalyze::EntryNamesFace(entry, QStringLiteral("TrueType")));
}

TEST(FontAnalyzeFiles, UnreadableAndForeignFilesAreSkipped)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.ttf"));
    // The file starts with the collection tag, and the bytes where the face count belongs are the
    // text " gar", which reads as more than 500 million faces. The tag alone must not make it a
    // font.
    ASSERT_TRUE(writeAll(junk, QByteArray("ttcf\xff\xff\xff\xff garbage")));
    CFontAnalyze fa;
    EXPECT_EQ(fa.ReadFontFile(junk), 0);
    EXPECT_EQ(fa.ReadFontFile(dir.filePath(QStringLiteral("missing.ttf"))), 0);
    EXPECT_TRUE(fa.Faces().isEmpty());
}

} // namespace

namespace {

TEST_F(FontAnalyzeTest, ResolverDescribesTheFaceOfASelectedFont)
{
    FontAnalyzeResolver resolver({QFileInfo(gothic).path(), QFileInfo(pgothic).path()});
    // Both the @ and the Windows name have to be resolved, this time starting from a LOGFONT.
    const LOGFONTW lf = logFontFor(QStringLiteral("@ＭＳ Ｐゴシック"));
    GDIOBJINFO::FontFace face;
    resolver.describeFace(lf, &face);
    EXPECT_EQ(QFileInfo(face.filePath).canonicalFilePath(), QFileInfo(pgothic).canonicalFilePath());
    // This is -1, the index of a plain file, held in an unsigned 16-bit field.
    EXPECT_EQ(face.faceIndex, 0xFFFF) << "a plain font file";
    EXPECT_GT(face.unitsPerEm, 0);
    EXPECT_GT(face.ascent, 0);
    EXPECT_TRUE(face.scripts & 2);

    GDIOBJINFO::FontFace unknown;
    unknown.filePath = QStringLiteral("kept");
    // A face that is not found leaves the caller's structure alone, as the kept path shows.
    resolver.describeFace(logFontFor(QStringLiteral("No Such Face")), &unknown);
    EXPECT_EQ(unknown.filePath, QStringLiteral("kept"));
}

} // namespace

namespace {

// A face as FreeType reads it: what the scan kept before it read the tables
// itself, and what it still does for a file the table reader declines.
bool faceByFreeType(FT_Library library, const QString &path, int index, FONTFACE *out)
{
    FT_Face face = nullptr;
    // FreeType numbers the face of a plain file 0, so -1 is raised to 0. A result other than zero
    // is an error, and no face has been made then.
    if (FT_New_Face(library, QFile::encodeName(path).constData(), std::max(index, 0), &face))
        return false;
    // The table pointers belong to the face, so what is needed is copied out before FT_Done_Face
    // below.
    const auto *head = static_cast<const TT_Header *>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    if (head) {
        out->unitsPerEm = head->Units_Per_EM;
        out->macStyle = short(head->Mac_Style);
        const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // FreeType sets the version to 0xFFFF when the font has no usable OS/2 table.
        if (os2 && os2->version != 0xFFFF) {
            out->fsType = short(os2->fsType);
            out->winAscent = os2->usWinAscent;
            out->winDescent = os2->usWinDescent;
            // The code page fields came with version 1; for version 0 the defaults of FONTFACE
            // stay.
            if (os2->version >= 1) {
                out->codePageRange1 = int(os2->ulCodePageRange1);
                out->codePageRange2 = int(os2->ulCodePageRange2);
            }
        }
        const auto *post =
            static_cast<const TT_Postscript *>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
        if (post)
            out->postValue = short(post->italicAngle & 0xFFFF);
        for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
            FT_SfntName name;
            // Keeps only family names stored as Microsoft Unicode. The call comes first in the
            // condition because the record is filled only when it succeeds.
            if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != TT_PLATFORM_MICROSOFT
                || name.encoding_id != TT_MS_ID_UNICODE_CS
                || name.name_id != TT_NAME_ID_FONT_FAMILY)
                continue;
            FONTFACENAME n;
            // The name is big-endian UTF-16 without a terminating null, and its length is in
            // bytes: 0x30 0xB4 gives U+30B4, and an odd last byte is dropped.
            for (FT_UInt b = 0; b + 1 < name.string_len; b += 2)
                n.name.append(QChar(char16_t((name.string[b] << 8) | name.string[b + 1])));
            n.languageId = name.language_id;
            out->names.append(n);
        }
    }
    FT_Done_Face(face);
    // Without a head table nothing was filled in, and the face counts as unreadable.
    return head != nullptr;
}

void expectSameFace(const FONTFACE &a, const FONTFACE &b)
{
    EXPECT_EQ(a.unitsPerEm, b.unitsPerEm);
    EXPECT_EQ(a.macStyle, b.macStyle);
    EXPECT_EQ(a.fsType, b.fsType);
    EXPECT_EQ(a.winAscent, b.winAscent);
    EXPECT_EQ(a.winDescent, b.winDescent);
    EXPECT_EQ(a.codePageRange1, b.codePageRange1);
    EXPECT_EQ(a.codePageRange2, b.codePageRange2);
    EXPECT_EQ(a.postValue, b.postValue);
    // The loop indexes both lists, so differing sizes must end the helper here. An ASSERT leaves
    // only this function; the calling test goes on. The order of the names has to agree too.
    ASSERT_EQ(a.names.size(), b.names.size());
    for (qsizetype i = 0; i < a.names.size(); ++i) {
        EXPECT_EQ(a.names[i].name, b.names[i].name);
        EXPECT_EQ(a.names[i].languageId, b.names[i].languageId);
    }
}

} // namespace

// Every face of every installed TrueType file reads as FreeType reads it,
// from the whole file in memory and from the file's tables read alone.
TEST(FontFaceTables, EveryInstalledFaceReadsAsFreeTypeReadsIt)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // Faces of one collection share a file, so a set is used to visit each file once.
    QSet<QString> files;
    for (const platform::InstalledFontFace &f : platform::installedFontFaces())
        if (f.file.contains(QLatin1String(".tt"), Qt::CaseInsensitive))
            files.insert(f.file);
    ASSERT_FALSE(files.isEmpty());
    int read = 0;
    for (const QString &path : std::as_const(files)) {
        const QByteArray bytes = readAll(path);
        const bool collection = bytes.startsWith("ttcf");
        // The count of a collection follows the tag and the version, at byte 8.
        const int faces = collection ? int(qFromBigEndian<quint32>(bytes.constData() + 8)) : 1;
        for (int i = 0; i < std::min(faces, 16); ++i) {
            SCOPED_TRACE(path.toStdString() + " face " + std::to_string(i));
            const int index = collection ? i : -1;
            // New objects for each face, because names are appended and those of an earlier face
            // would stay.
            FONTFACE tables, freeType;
            // A face the reader declines is passed over; one it accepts must be accepted by
            // FreeType as well and agree with it in each field compared.
            if (!ReadFaceTables(reinterpret_cast<const uchar *>(bytes.constData()),
                                bytes.size(), index, &tables))
                continue;
            ++read;
            ASSERT_TRUE(faceByFreeType(library, path, index, &freeType));
            expectSameFace(tables, freeType);
            FONTFACE fromFile;
            ASSERT_TRUE(ReadFaceTablesFromFile(path, index, &fromFile));
            expectSameFace(fromFile, tables);
        }
    }
    FT_Done_FreeType(library);
    // Since declined faces are passed over, a reader that declined everything would otherwise
    // pass.
    EXPECT_GT(read, 0);
}

// Damaged files are left to FreeType: the reader declines them whole.
TEST_F(FontAnalyzeTest, DamagedTablesAreDeclinedAndLeaveTheFaceAlone)
{
    const QByteArray font = readAll(gothic);
    ASSERT_GT(font.size(), 1024);
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    // The directory record of `tag`, or -1.
    auto recordOf = [&](const QByteArray &bytes, const char *tag) {
        // The table count comes from the undamaged font, so the search does not depend on the
        // bytes being changed.
        for (int t = 0; t < tables; ++t)
            if (bytes.mid(12 + 16 * t, 4) == tag)
                return 12 + 16 * t;
        return -1;
    };
    auto set32 = [](QByteArray &bytes, qsizetype at, quint32 value) {
        qToBigEndian(value, bytes.data() + at);
    };
    // Each case edits its own copy of the font and names the index to ask for, since a wrong index
    // alone is also a reason to decline.
    struct Case {
        const char *name;
        std::function<void(QByteArray &)> damage;
        int index;
    };
    // In a directory record the table's offset is at byte 8 and its length at byte 12. The cut at
    // 40 falls in the second record, which covers bytes 28 to 43. A head table is 54 bytes long
    // and so cannot fit in the last 10, and an OS/2 table of 70 bytes ends before winAscent at
    // byte 74.
    const Case cases[] = {
        {"cut inside the directory", [](QByteArray &b) { b.truncate(40); }, -1},
        {"no head", [&](QByteArray &b) { b.replace(recordOf(b, "head"), 4, "xxxx"); }, -1},
        {"head runs past the end",
         [&](QByteArray &b) { set32(b, recordOf(b, "head") + 8, quint32(b.size() - 10)); }, -1},
        {"short OS/2", [&](QByteArray &b) { set32(b, recordOf(b, "OS/2") + 12, 70); }, -1},
        {"name record past its table",
         [&](QByteArray &b) {
             const qsizetype name =
                 qFromBigEndian<quint32>(b.constData() + recordOf(b, "name") + 8);
             // The name table has a 6-byte header, and in its first record the length and the
             // offset are the two 16-bit fields from byte 8. The value makes the length 0xFFFF and
             // the offset 0xFFF0, far beyond the table.
             set32(b, name + 6 + 8, 0xFFFFFFF0);  // length and offset of the first record
         },
         -1},
        {"a collection index in a plain file", [](QByteArray &) {}, 0},
        {"not a font", [](QByteArray &b) { b.fill('A'); }, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = font;
        c.damage(bytes);
        FONTFACE face;
        // A marker: a reader that stored values before it had checked all the tables would
        // overwrite it. The same object goes on to the second reader below, so it must survive
        // both.
        face.unitsPerEm = 7;
        EXPECT_FALSE(ReadFaceTables(reinterpret_cast<const uchar *>(bytes.constData()),
                                    bytes.size(), c.index, &face));
        EXPECT_EQ(face.unitsPerEm, 7);
        EXPECT_TRUE(face.names.isEmpty());
        // The same bytes as a file, read table by table.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("damaged.ttf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out the buffered bytes before the reader opens the file by name.
        file.close();
        EXPECT_FALSE(ReadFaceTablesFromFile(file.fileName(), c.index, &face));
        EXPECT_EQ(face.unitsPerEm, 7);
        EXPECT_TRUE(face.names.isEmpty());
    }
    FONTFACE face;
    EXPECT_FALSE(ReadFaceTablesFromFile(QStringLiteral("/nonexistent/font.ttf"), -1, &face));
    EXPECT_FALSE(ReadFaceTablesFromFile(QDir::tempPath(), -1, &face)) << "a folder";
}

namespace {

// The font folder walk as Qt's directory iterator made it: subfolders and
// links followed, hidden entries left out, each real folder once, the files
// of each named folder sorted.
void iteratorWalk(const QString &folder, QSet<QString> &walked, QStringList &files)
{
    // The canonical path resolves links, so a folder reached by two routes is recognised. It is
    // empty for a folder that does not exist, which ends the walk there.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || walked.contains(canonical))
        return;
    // Entered before going down, so a link back up to this folder finds it already walked.
    walked.insert(canonical);
    // Without QDir::Hidden in the filter, dot files and dot folders are not listed.
    QDirIterator it(folder, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link to a folder counts as a folder here. Paths are kept as they were reached and not
        // resolved, because the scan has to report the same ones.
        if (info.isDir())
            iteratorWalk(info.filePath(), walked, files);
        else if (info.fileName().contains(QLatin1String(".tt"), Qt::CaseInsensitive))
            files.append(info.filePath());
    }
}

// The paths of the faces a scan of `folders` reads: every file the iterator
// walk finds, read once by its real path.
QStringList iteratorFaces(const QStringList &folders)
{
    // Both sets last across all the folders: one keeps a folder from being walked again, the other
    // a file from being read under a second name.
    QSet<QString> walked, read;
    QStringList faces;
    for (const QString &folder : folders) {
        QStringList files;
        iteratorWalk(folder, walked, files);
        // Sorted after the whole tree is collected, by full path and with case counting, so
        // "B.TTF" comes before "a.ttf". The order decides which name of a linked file is kept.
        files.sort();
        CFontAnalyze one;
        for (const QString &file : std::as_const(files)) {
            const QString real = QFileInfo(file).canonicalFilePath();
            if (read.contains(real))
                continue;
            // Noted before reading, so a file that turns out not to be a font is not tried again
            // under another name.
            read.insert(real);
            // Only the number of faces matters here; a collection adds its path once however many
            // faces it has.
            if (one.ReadFontFile(file, 0, -1) > 0)
                faces.append(file);
        }
    }
    return faces;
}

QStringList scannedFaces(const QStringList &folders)
{
    CFontAnalyze fa;
    fa.SetFontFolders(folders);
    fa.BuildFontList(CFontAnalyze::ScanFolders);
    QStringList faces;
    // Neighbouring faces with the same path are merged, so a collection of three faces gives one
    // path, as in iteratorFaces.
    for (const FONTFACE &face : fa.Faces()) {
        if (faces.isEmpty() || faces.last() != face.path)
            faces.append(face.path);
    }
    return faces;
}

} // namespace

// The scan walks the folders as the directory iterator did: the same files,
// in the same order, by the same paths, for a made tree of links, hidden
// entries, loops and files that are not fonts, and for the installed folders.
TEST_F(FontAnalyzeTest, FolderWalkFindsWhatTheDirectoryIteratorFound)
{
    // The tree sits one level down, so that "elsewhere" is outside it and is reached from it only
    // through links.
    const QString root = dir.filePath(QStringLiteral("fonts"));
    const QByteArray gothicBytes = readAll(gothic);
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/b/deep")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/.hidden")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
    // The files have the same bytes but are separate files, so each has to be reported: sameness
    // goes by real path and not by content.
    for (const char *name : {"a.ttf", "B.TTF", "c.ttc", "b/x.ttf", "b/deep/y.TtF",
                             ".hidden/h.ttf", ".dot.ttf", "e.ttf"})
        ASSERT_TRUE(writeAll(root + QLatin1Char('/') + QLatin1String(name), gothicBytes));
    ASSERT_TRUE(writeAll(dir.filePath(QStringLiteral("elsewhere/z.ttf")), gothicBytes));
    // "notes.ttx" contains ".tt" and passes the name test, so it is dropped only when reading
    // finds no face; "readme.txt" is dropped by its name.
    ASSERT_TRUE(writeAll(root + QStringLiteral("/notes.ttx"), QByteArray("not a font")));
    ASSERT_TRUE(writeAll(root + QStringLiteral("/readme.txt"), QByteArray("text")));
    // Targets are relative to the folder that holds the link, so ".." in the root leads to its
    // parent, from where the root and "elsewhere" can be reached again. The link to missing.ttf
    // points at nothing.
    const struct {
        const char *target;
        const char *link;
    } links[] = {{"../elsewhere", "to-elsewhere"}, {"..", "loop"}, {"a.ttf", "linked.ttf"},
                 {"missing.ttf", "broken.ttf"}, {"b", "b-again"}, {"b/x.ttf", ".hidden-link.ttf"}};
    for (const auto &l : links)
        ASSERT_TRUE(QFile::link(QLatin1String(l.target),
                                root + QLatin1Char('/') + QLatin1String(l.link)));
    // The cases are the tree alone, a subfolder named before its parent, a path with a trailing
    // slash, a folder that does not exist, and the installed folders, whose contents differ
    // between machines. The expected list is therefore computed and not written out.
    const QStringList cases[] = {{root},
                                 {root + QStringLiteral("/b"), root},
                                 {root + QLatin1Char('/'), dir.filePath(QStringLiteral("elsewhere"))},
                                 {dir.filePath(QStringLiteral("missing"))},
                                 platform::fontDirectories()};
    for (const QStringList &folders : cases) {
        SCOPED_TRACE(folders.join(QLatin1Char(' ')).toStdString());
        const QStringList expected = iteratorFaces(folders);
        EXPECT_EQ(scannedFaces(folders), expected);
        // Two empty lists are equal, which is right for the missing folder but would hide a
        // failure on the made tree.
        if (folders.first() == root) {
            EXPECT_FALSE(expected.isEmpty());
        }
    }
}
