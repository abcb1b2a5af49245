#pragma once
// The layout of pasted clipboard text (cells copied in a spreadsheet, one
// line per row, cells separated by tabs) as static texts on a grid of cells.
// The text comes from outside: every line keeps at most 4000 cells, every
// cell at most 10,000 characters, and one paste makes at most
// kMaxClipboardStatics statics over at most kMaxClipboardLines lines.

#include "platform/wintypes.h"

#include <QString>

#include <vector>

struct ClipboardStatic {
    RECT rect{};          // form units, y up
    QString text;
    bool number = false;  // right-aligned in exactly one cell
    bool wrap = false;    // word-wrapped (the pasted text is long)
};

constexpr int kMaxClipboardCells = 4000;
constexpr int kMaxClipboardLines = 100000;
constexpr int kMaxClipboardStatics = 20000;

// The statics of `text` from `origin`: cell width and row height in form units
// (the height negative, rows grow downwards).
std::vector<ClipboardStatic> LayOutClipboardText(const QString &text, POINT origin,
                                                 int cellWidth, int rowHeight);
// The cell width and row height of a paste: width in Excel column units
// (x 20), height in points (x 254 / 72, rounded, negative); both taken
// within 0 .. 1000 so that no layout leaves the range of an int.
int ClipboardCellWidth(int columnUnits);
int ClipboardRowHeight(int points);
