// A cross-table cell whose data starts with "@" is a drawing command: the
// shapes it names are drawn in the cell in place of the text. The form is
// drawn by formtool into a PNG and a PDF and read at 254 dpi.

#include "tests/support/shapecells.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

TEST(CrossShapeCells, DataStartingWithAnAtSignIsDrawnAsItsShape)
{
    // The title lies from 350 to 450 on the page; the key column 支店 is six
    // characters wide.
    testsupport::ExpectLineShapeCellDrawn(testsupport::DataPath("/crosstable/cross.qvf"),
                                          testsupport::DataPath("/crosstable/shapecell.csv"),
                                          350, 450, 6);
}
