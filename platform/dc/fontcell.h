#pragma once
// What a font height in a form means, in one place for every device. Forms
// keep Windows font heights: a positive height is the character cell (the
// face's usWinAscent plus usWinDescent, internal leading included), a
// negative one the em height. Screens, images, printers, PDF and HTML pages
// all turn a height into a glyph size through these functions, so that a
// text is drawn as large as it was measured.

#include "platform/wintypes.h"

#include <QByteArray>
#include <QFont>

namespace platform {

// A face's Windows cell in ems: usWinAscent and usWinDescent over the units
// per em. Faces without usable tables give the cell of their ascent and
// descent as the font engine reports them.
struct FontCell {
    double ascent = 0;
    double descent = 0;
    double averageWidth = 0;  // xAvgCharWidth in ems: what a width in a LOGFONT stretches
    double height() const { return ascent + descent; }
};

// The cell read from a face's raw "OS/2" and "head" tables; {0, 0} when
// either table is missing, cut short or holds zero units per em.
FontCell fontCellFromTables(const QByteArray &os2, const QByteArray &head);

// The cell of face `faceIndex` of a font file (a collection or a plain
// file); {0, 0} when the file or its tables cannot be read.
FontCell fontCellOfFile(const QString &path, int faceIndex);

// The cell of the face Qt resolves `font` to (cached per face and style).
FontCell fontCellOf(const QFont &font);

// The cell as a Qt font engine for `font` at 1000 pixels reports it (the
// face Qt draws with, a fallback included); needs a GUI application.
FontCell fontCellOfFontEngine(const QFont &font);

// The em height for a font height, both in the same units: |height| for a
// negative height, the cell height scaled by the face's em-to-cell ratio for
// a positive one (the height itself when the cell is unknown).
double emHeightOf(double height, const FontCell &cell);

// The stretch of a font `width` (average character width wanted) at a font
// `height`, both in the same units, for a face's cell; 1 when either is 0.
double widthScaleOf(double width, double height, const FontCell &cell);

// The Qt font of a LOGFONT's face (through the substitution table), weight
// and slant, without a size.
QFont faceFontOf(const LOGFONT &font);

// The font to measure advances in for `font` (a size set): the same font with
// hinting off where the desktop's hinting leaves advances unhinted anyway (the
// same advances, its glyphs loaded at a fraction of the cost), `font` itself
// elsewhere.
QFont measuringFontOf(const QFont &font);

// Whether the family a font matches has a face of its own at a weight of 600
// or more (most Japanese faces have none: their bold is made by the device).
bool hasBoldFace(const QFont &font);

// Where a face draws its underline and strike-out, in ems: the underline's
// centre below the baseline, the strike-out's centre above it, and the
// thickness of both, as Qt's font engine gives them to the raster devices.
// All 0 in programs without a GUI application (no font database to ask).
struct FontDecoration {
    double underline = 0;
    double strikeOut = 0;
    double thickness = 0;
};
FontDecoration fontDecorationOf(const LOGFONT &font);

// How much wider a LOGFONT's lfWidth draws the glyphs than the face's own
// proportions at the em of its height: lfWidth is the average character
// width wanted. 1 when lfWidth or the height is 0.
double widthScaleOf(const LOGFONT &font);

} // namespace platform
