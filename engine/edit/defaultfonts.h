#pragma once
// The standard font palette of a new form: sixteen sizes for each of up to
// four faces. The first face starts with 11 pt, so that palette font 0, the
// font new objects take, is that face at 11 pt. Shared by the palette the
// editor makes in place and the form text the new-form loader writes, so
// that both give the same numbers to the same fonts.

#include <QString>
#include <QStringList>

#include <algorithm>

namespace defaultfonts {

inline constexpr int kFirstFaceSizes[16] = {11, 3, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 18, 20, 25, 30};
inline constexpr int kFaceSizes[16] = {3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 25, 30};
inline constexpr int kMaxFaces = 4;

// The two faces a new form takes when the start-up settings name none.
inline QStringList StandardFaces()
{
    return {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック")};
}

// The palette's faces from the designer's start-up settings: its four
// names when they are on (the standard two when all four are empty), else
// the standard two and its third and fourth.
inline QStringList PaletteFaces(bool initialFontsOn, const QStringList &names)
{
    QStringList faces = names.mid(0, kMaxFaces);
    while (faces.size() < kMaxFaces)
        faces << QString();
    // Four empty names would give a form without fonts: the standard two
    // stand in, as when the names are off.
    const bool none = std::all_of(faces.begin(), faces.end(),
                                  [](const QString &face) { return face.isEmpty(); });
    if (!initialFontsOn || none) {
        const QStringList standard = StandardFaces();
        faces[0] = standard[0];
        faces[1] = standard[1];
    }
    return faces;
}

// Calls `make(face, points)` for each font of the palette, in palette order;
// empty faces make nothing, faces after the fourth are ignored.
template <class Make>
void ForEachFont(const QStringList &faces, Make make)
{
    bool first = true;
    for (int i = 0; i < std::min<int>(kMaxFaces, int(faces.size())); ++i) {
        if (faces[i].isEmpty())
            continue;
        for (int points : first ? kFirstFaceSizes : kFaceSizes)
            make(faces[i], points);
        first = false;
    }
}

} // namespace defaultfonts
