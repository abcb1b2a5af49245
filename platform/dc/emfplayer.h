#pragma once
// Plays an enhanced metafile on a device context, as GDI's PlayEnhMetaFile
// does: the picture frame (rclFrame, 0.01 mm, turned into reference-device
// pixels by szlDevice and szlMillimeters) is mapped onto a rectangle in the
// context's logical units, and every record is drawn through the context.
//
// The player keeps the metafile's own drawing state (mapping mode, window and
// viewport, world transform, objects, current position, path, clip) and turns
// every coordinate into device pixels itself, in doubles, before it draws; the
// context is put into MM_TEXT at its own origin for the time of playing and
// given back unchanged (SaveDC/RestoreDC around the whole play). Pens, fonts,
// regions and sizes are scaled with the transform in force when they are used.
// Shapes that a rotated or sheared transform turns are drawn as polygons, and
// curves (Béziers, arcs in paths) are flattened into short lines of a few
// device pixels. The metafile starts from the default drawing state (black
// pen, white brush, system font, black text on white, opaque, R2_COPYPEN,
// ALTERNATE); its clip is always kept inside the clip the context had.
//
// Bad input: every record's fixed fields, counts and offsets are checked
// against the record before use (in 64 bits, so counts cannot overflow);
// object handles must lie inside the header's object table; DIBs go through
// the checked DIB reader; saved states are limited to kMaxEmfSaveDepth and a
// path to kMaxEmfPathPoints. The first record that fails a check stops the
// play: what came before it stays drawn, and one line naming the record and
// the fault goes to *problem. A metafile whose records broke off when it was
// read (EnhMetaFile::problem()) is played to the break and reported the same
// way. Metafiles embedded in comments are not played, so nothing recurses.

#include "platform/dc/devicecontext.h"
#include "platform/dc/emf.h"

#include <QString>

namespace platform {

constexpr int kMaxEmfSaveDepth = 256;
constexpr qsizetype kMaxEmfPathPoints = 1024 * 1024;

// Plays the records of emf with its frame mapped onto rect (logical units of
// dc; a rectangle that runs backwards mirrors the picture). TRUE when every
// record was sound; FALSE for a null metafile, an empty frame, or a fault, in
// which case *problem (when given) receives the one-line report.
BOOL PlayEnhMetaFile(CDC &dc, const EnhMetaFile &emf, const RECT &rect,
                     QString *problem = nullptr);

} // namespace platform
