#pragma once
// Drawing helpers that work directly on the drawing device: text in equal
// character cells, rectangles grown to the next device pixel, the outline of
// a rectangle with rounded or square corners and hidden sides, and the form
// file's hexadecimal colour notation. Coordinates are logical units (0.1 mm,
// y up: a rectangle's top is greater than its bottom).

#include "platform/dc/gditypes.h"

#include <QString>

class CFDC;

// The format that marks a text in equal cells for the Excel device.
constexpr UINT kEvenTextExcelFormat = 0xF00000;

// Draws text in a row of equal cells across rect (one cell per half-width
// character, two per full-width one), each character centred in its cells.
// format: units digit the alignment (0 left, 1 centre, 2 right), tens digit
// set to count characters rather than columns; valign 0 top, 1 centre, 2
// bottom; height the character height; columns the number of half-width
// cells (negative: the display width of the text). In Excel output the whole
// text goes to the device's DrawText instead.
void DrawTextEvenly(CFDC *dc, const QString &text, int height, int format, int valign,
                    int columns, RECT rect);

// The rectangle with its right and bottom edges moved out until each lies at
// least one device pixel further out; unchanged in PDF, Excel and HTML output;
// (0, 0, 0, 0) when it lies far off to the left or an edge leaves -32767..32767.
RECT GrowRectToDevicePixel(CFDC *dc, const RECT *rect);

// The outline of a rectangle in the caller's pen: flags bits 0-3 round the
// top-left, top-right, bottom-right and bottom-left corners (arcs of diameter
// radius); bits 4-7 hide the top, right, bottom and left sides. Square corners
// are filled with the current brush so that they keep their shape. The
// seventh and eighth values are not used.
void DrawStyledRuleLine(CFDC *dc, int left, int top, int right, int bottom, int radius, int,
                        int, BYTE flags);

// Up to six lower-case hexadecimal digits from the start of the text; a
// blank, comma, semicolon or any other character ends the number.
unsigned ParseHexColor(const QString &text);
