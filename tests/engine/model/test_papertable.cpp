/*
 * Checks the lookup from paper name to size. GetPaperSizeByName takes the name and a user size,
 * which is the answer for the user-defined paper, and falls back to A4 for a name it does not
 * know. PaperTable gives the list of names.
 */
#include "engine/base/papertable.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

namespace {

struct PaperCase {
    const char16_t *name;
    // Sizes are in tenths of a millimetre: A4 is 210 by 297 mm, and 15 inches are 381 mm, hence
    // 3810.
    int width;
    int length;
};

void PrintTo(const PaperCase &c, std::ostream *os)
{
    *os << QString::fromUtf16(c.name).toStdString();
}

class PaperLookup : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperLookup, NameGivesItsSize)
{
    const PaperCase &c = GetParam();
    // The user size 3000 by 1000 differs from the other expected sizes, so a row that wrongly
    // returned it would fail.
    const PaperSize size = GetPaperSizeByName(QString::fromUtf16(c.name), 3000, 1000);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.length, c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PaperLookup,
    ::testing::Values(PaperCase{u"A4", 2100, 2970}, PaperCase{u"A3", 2970, 4200},
                      PaperCase{u"B5", 1820, 2570}, PaperCase{u"Letter", 2159, 2794},
                      PaperCase{u"往復はがき", 2000, 1480},
                      PaperCase{u"連続紙 15x11 ｲﾝﾁ", 3810, 2794},
                      // the user size is answered unchecked
                      PaperCase{u"ユーザー", 3000, 1000},
                      // exact comparison: case, width and unknown names give A4
                      PaperCase{u"letter", 2100, 2970}, PaperCase{u"Ａ３", 2100, 2970},
                      PaperCase{u"", 2100, 2970}),
    [](const auto &info) {
        // Japanese paper names by what they are; ASCII names as written.
        const QString name = QString::fromUtf16(info.param.name);
        // GoogleTest allows only ASCII letters, digits and underscores in test names, so these
        // names are translated by hand.
        if (name == u"往復はがき")
            return std::string("ReturnPostcard");
        if (name == u"連続紙 15x11 ｲﾝﾁ")
            return std::string("ContinuousPaper15x11");
        if (name == u"ユーザー")
            return std::string("UserSize");
        if (name == u"Ａ３")
            return std::string("FullWidthA3");
        return testsupport::RowName(name.toStdString());
    });

TEST(PaperTable, ThirteenNamesInOrder)
{
    const auto &table = PaperTable();
    // Stops here on a wrong count, since front and back must not be called on an empty table.
    ASSERT_EQ(table.size(), 13u);
    EXPECT_EQ(QString::fromUtf16(table.front().name), QStringLiteral("Letter"));
    EXPECT_EQ(QString::fromUtf16(table.back().name), QStringLiteral("連続紙 15x11 ｲﾝﾁ"));
    // The length is counted in UTF-16 units, not in bytes.
    for (const PAPERSIZE_ITEM &item : table)
        EXPECT_LE(QString::fromUtf16(item.name).size(), 19);
}

} // namespace
