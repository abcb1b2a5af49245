#pragma once
// Drawing an image by name into a rectangle on the drawing device, in every
// output mode: the image object, table and grid cells, the "@Image:" segment of
// shape texts and the image dialogs' preview all come here.
//
// Rectangles are in 0.1 mm with y growing upwards. The size modes are those of
// imagegeometry.h; the rectangle is written back with the area the picture
// takes (modes 1 to 4) for bitmaps, PNG, TIFF and metafiles, so that callers
// can clip to it; pictures of the general loader (JPEG, GIF, ...) write back
// only mode 2, and output mode 4 never writes it back.

#include "engine/image/imagesource.h"
#include "platform/wintypes.h"

#include <QString>

class CFDC;

// Draws the image `name` (a file name or "[id]") into `rect` by `sizeMode`.
// Returns 1 when something was drawn, the missing-image mark included, and 0
// when the name is empty, "[]" or 512 characters or longer. A PNG or TIFF file
// that does not decode draws nothing and returns 1. With measureOnly
// the rectangle is only computed; nothing is drawn and nothing reported.
// Output mode 4 hands the resolved file and the measured rectangle to the HTML
// writer instead of drawing pixels. Metafiles are played onto a raster device's
// context; other devices take them as a picture (a bitmap the metafile was
// played on). The first fault in a metafile is reported once per form.
int DrawImage(CFDC *dc, const ImageDrawContext &context, const QString &name, RECT *rect,
              int sizeMode, bool measureOnly = false);

// Draws a decoded source (anything but Nothing and Missing) into `place`,
// already fitted, by the device's output mode. Pictures with a transparent
// colour keep it transparent (mode 1) or hand it on as the colour key (2, 3).
void DrawImageSource(CFDC *dc, const ImageSource &source, const RECT &place);

// The mark for an image that cannot be shown: on the design canvas a small
// "missing picture" bitmap stretched over the rectangle; elsewhere a 3 mm
// black square at the rectangle's top-left corner crossed by red diagonals.
void DrawMissingImageMark(CFDC *dc, const RECT &rect, bool designCanvas);
