#pragma once
// The "@Grid" block of a form file: one keyword line per setting,
// `!"Key",value,...`, read into a GRIDDEFAULT and written back in the order
// the writer has always used. Values from a file are held to the grid's
// limits; whatever does not fit is dropped and the form is marked as holding
// content this version does not keep (the unsupported-content flag).

#include "engine/grid/gridobj.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <utility>
#include <vector>

class CFont;

// Reads the lines of one block.
class GridBlockReader {
public:
    // The form's fonts: the font of a number (null when the table has none).
    using FontLookup = std::function<FontRef(int number)>;

    GridBlockReader(int offsetX, int offsetY, FontLookup fonts);

    // One trimmed line of the block (comments already skipped).
    void ReadLine(QStringView line);
    // Resolves the title and detail fonts of the definition (the default
    // font for -1 and for numbers the form has no font for).
    void ResolveFonts(const FontRef &defaultFont);

    GRIDDEFAULT definition;
    // Column colours in reading order: (selector | column << 8, colour).
    std::vector<std::pair<int, COLORREF>> colours;
    bool unsupported = false;

private:
    int m_offsetX = 0;
    int m_offsetY = 0;
    FontLookup m_fonts;
};

// Writes the grid's block: an empty line, "@Grid", the keys, an empty line.
// `fontNumber` gives the form's number of a font (-1 none).
void WriteGridBlock(QString &out, const CGridObj &grid,
                    const std::function<int(const CFont *)> &fontNumber);
