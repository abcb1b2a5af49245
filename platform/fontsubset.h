#pragma once
// A TrueType face cut down to the glyphs a document draws, for embedding.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace platform {

// The face `faceIndex` of the font file `bytes` (0 for a file of one face)
// with the outlines of `glyphs` (and of the glyphs they are built from) and
// the tables named in `keptTables` only; every glyph keeps its number, so
// that a map from codes to glyphs made for the whole face holds for the cut
// one. `codes` are the characters drawn: the cut face's character map holds
// them. Empty, with one line in `error`, when the face cannot be cut (no
// subsetting library, not a TrueType face).
QByteArray SubsetTrueTypeFace(QByteArrayView bytes, int faceIndex,
                              const std::vector<unsigned> &glyphs,
                              const std::vector<char32_t> &codes,
                              const std::vector<QByteArray> &keptTables, QString *error);

} // namespace platform
