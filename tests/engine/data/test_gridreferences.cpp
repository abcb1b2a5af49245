/*
 * Checks the listing of the cell references of a grid in its three forms, by running one
 * parameterized test over a table of cases that share the same two grids.
 */
#include "engine/data/taglists.h"

#include <gtest/gtest.h>

namespace {

// G has 3 items with 2 sub items each. H has no items, so it is found by name but has nothing to
// list.
const std::vector<GridShape> kGrids{{QStringLiteral("G"), 3, 2}, {QStringLiteral("H"), 0, 4}};

// One call and what it must give: the returned tag, and the references that are added to the list.
struct GridRefCase {
    int form;
    const char *tag;
    const char *result;
    QStringList references;
};

class GridReferences : public ::testing::TestWithParam<GridRefCase> {};

TEST_P(GridReferences, ListsByForm)
{
    const GridRefCase &c = GetParam();
    // Starts with an entry of its own, so that a function that clears the list would fail.
    QStringList references{QStringLiteral("kept")};
    EXPECT_EQ(ListGridReferences(kGrids, c.form, QString::fromUtf8(c.tag), references),
              QString::fromUtf8(c.result));
    // The list is appended to, never emptied.
    EXPECT_EQ(references, QStringList{QStringLiteral("kept")} + c.references);
}

// Form 0 lists both numbers with the first running fastest: G(1:1), G(2:1), G(3:1), then G(1:2).
// Form 1 lists the first number alone, and form 2 lists nothing but still returns the tag. A name
// that is unknown or differs in case gives an empty result.
INSTANTIATE_TEST_SUITE_P(
    Forms, GridReferences,
    ::testing::Values(
        GridRefCase{0, "G", "G",
                    {"G(1:1)", "G(2:1)", "G(3:1)", "G(1:2)", "G(2:2)", "G(3:2)"}},
        GridRefCase{1, "G", "G", {"G(1)", "G(2)", "G(3)"}},
        GridRefCase{2, "G", "G", {}},
        GridRefCase{0, "g", "", {}},
        GridRefCase{1, "H", "H", {}},
        GridRefCase{0, "X", "", {}}));

} // namespace
