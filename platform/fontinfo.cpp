#include "platform/fontinfo.h"

#include "platform/fontsubst.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <fontconfig/fontconfig.h>

namespace platform {

namespace {

QString fcString(FcPattern *pattern, const char *object, int n = 0)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

InstalledFontFace faceFromPattern(FcPattern *pattern)
{
    InstalledFontFace face;
    face.file = fcString(pattern, FC_FILE);
    int index = 0;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch)
        face.index = index & 0xFFFF;  // the high bits carry a variable-font instance
    for (int n = 0;; ++n) {
        QString family = fcString(pattern, FC_FAMILY, n);
        if (family.isEmpty())
            break;
        face.families.append(family);
    }
    return face;
}

} // namespace

QStringList fontDirectories()
{
    QStringList folders;
    FcConfig *config = FcConfigGetCurrent();
    FcStrList *list = config ? FcConfigGetFontDirs(config) : nullptr;
    if (!list)
        return folders;
    while (FcChar8 *dir = FcStrListNext(list))
        folders.append(QFile::decodeName(reinterpret_cast<const char *>(dir)));
    FcStrListDone(list);
    return folders;
}

QList<InstalledFontFace> installedFontFaces()
{
    QList<InstalledFontFace> faces;
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            InstalledFontFace face = faceFromPattern(set->fonts[i]);
            if (!face.file.isEmpty())
                faces.append(face);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(faces.begin(), faces.end(), [](const auto &a, const auto &b) {
        return a.file != b.file ? a.file < b.file : a.index < b.index;
    });
    return faces;
}

namespace {

// The one face fontconfig lists under `family` (any of its names), when it
// lists exactly one: then every weight and slant asked of the family ends on
// that face, as drawing does, and the substitution rules need not run. Empty
// when the family has no face or several (those are matched in full).
InstalledFontFace onlyFaceOfFamily(const QByteArray &family)
{
    InstalledFontFace face;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
    if (FcFontSet *set = FcFontList(nullptr, pattern, objects)) {
        if (set->nfont == 1)
            face = faceFromPattern(set->fonts[0]);
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return face;
}

InstalledFontFace readInstalledMatch(const QByteArray &family, int weight, bool italic)
{
    // A form's faces are mostly families of one face (the Japanese ones
    // are): listing the family costs a fraction of a match, which runs every
    // substitution rule of the system and scores every installed face.
    if (InstalledFontFace only = onlyFaceOfFamily(family); !only.file.isEmpty())
        return only;
    InstalledFontFace face;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        face = faceFromPattern(match);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return face;
}

} // namespace

InstalledFontFace matchInstalledFont(const QString &faceName, int weight, bool italic)
{
    // Each face and style is matched once a process: a full match runs the
    // system's substitution rules (about 1.3 M instructions), and a form asks
    // for its few faces at every size, for their character sets and their
    // cells. A font installed while a process runs is seen from its next start.
    const QByteArray family = substituteFontFamily(faceName).toUtf8();
    const int fcWeight = weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    const QByteArray key = family + '/' + QByteArray::number(fcWeight) + (italic ? "/i" : "");
    static QMutex mutex;
    static QHash<QByteArray, InstalledFontFace> known;
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = known.constFind(key); it != known.cend())
            return *it;
    }
    InstalledFontFace face = readInstalledMatch(family, fcWeight, italic);
    const QMutexLocker lock(&mutex);
    known.insert(key, face);
    return face;
}

} // namespace platform
