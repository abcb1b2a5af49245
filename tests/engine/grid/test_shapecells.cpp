// A grid cell whose data starts with "@" is a drawing text: the shapes it
// names are drawn in the cell in place of the text. The form is drawn by
// formtool into a PNG and a PDF and read at 254 dpi.

#include "tests/support/shapecells.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

TEST(GridShapeCells, DataStartingWithAnAtSignIsDrawnAsItsShape)
{
    // The title lies from 350 to 430 on the page; NAME's column is 16
    // characters and a gap, 17 pitches wide. The grid rules its columns over
    // the cells: the line's first two pixels lie under the column's rule.
    testsupport::ExpectLineShapeCellDrawn(testsupport::DataPath("/grid/shapecell.qvf"),
                                          testsupport::DataPath("/grid/shapecell.csv"), 350,
                                          430, 17, 5);
}
