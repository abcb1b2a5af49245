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
// path to kMaxEmfPathPoints. Work stays bounded by the file's size: device
// coordinates, pen widths and font sizes are clamped, curves are flattened
// into at most a fixed number of points per record, regions made from
// polygons are cut to the device, and DIB pattern brushes share one budget
// of pixels (beyond it they fill nothing). The first record that fails a
// check stops the play: what came before it stays drawn, and one line naming
// the record and the fault goes to *problem. A metafile whose records broke
// off when it was read (EnhMetaFile::problem()) is played to the break and
// reported the same way. Metafiles embedded in comments are not played, so
// nothing recurses.
//
// Passed over by their size, drawing nothing: comments (EMF+ among them;
// dual files carry the same picture in plain records too), palettes, colour
// management, escapes, MaskBlt and PlgBlt, FrameRgn, WidenPath, flood fills,
// ANSI and poly text. Text given as glyph numbers draws only its opaque box,
// text inside a path adds no outlines, triangle gradients draw nothing, and
// a turned bitmap is drawn upright over the area it would cover.

#include "platform/dc/devicecontext.h"
#include "platform/dc/emf.h"

#include <QString>

namespace platform {

constexpr int kMaxEmfSaveDepth = 256;
constexpr qsizetype kMaxEmfPathPoints = 1024 * 1024;

// Plays the records of emf with the frame's top-left corner on (rect.left,
// rect.top) and its bottom-right on (rect.right, rect.bottom), logical units
// of dc: in form units (y up) a rectangle whose top is the larger y shows the
// picture upright, as on a y-down context one whose top is the smaller y.
// TRUE when every record was sound; FALSE for a null metafile, a frame
// without area, or a fault, in which case *problem (when given) receives the
// one-line report.
BOOL PlayEnhMetaFile(CDC &dc, const EnhMetaFile &emf, const RECT &rect,
                     QString *problem = nullptr);

} // namespace platform
