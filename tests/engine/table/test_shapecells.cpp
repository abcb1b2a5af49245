// A table cell whose data starts with "@" is a drawing text: the shapes it
// names are drawn in the cell in place of the text. The form is drawn by
// formtool into a PNG and a PDF and read at 254 dpi.

#include "tests/support/shapecells.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

TEST(TableShapeCells, DataStartingWithAnAtSignIsDrawnAsItsShape)
{
    // The title lies from 350 to 430 on the page; NAME is 16 characters wide.
    testsupport::ExpectLineShapeCellDrawn(testsupport::DataPath("/table/shapecell.qvf"),
                                          testsupport::DataPath("/table/shapecell.csv"), 350,
                                          430, 16);
}
