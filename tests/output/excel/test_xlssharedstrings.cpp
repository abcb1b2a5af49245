#include "output/excel/xlssharedstrings.h"

#include <gtest/gtest.h>

using output::excel::XlsSharedStrings;

// Texts keep their order and come back whole; an equal text is found at its
// first item, also after the index has grown many times and for texts
// longer than a block.
TEST(XlsSharedStrings, KeepsOrderAndFindsTheFirstEqualText)
{
    XlsSharedStrings table;
    EXPECT_EQ(table.indexOf(u"支店1"), -1);
    const int count = 50000;
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(table.intern(QStringLiteral("支店%1").arg(i)), i);
    EXPECT_EQ(table.size(), count);
    for (int i = 0; i < count; i += 997) {
        EXPECT_EQ(table.intern(QStringLiteral("支店%1").arg(i)), i);
        EXPECT_EQ(table[i], QStringLiteral("支店%1").arg(i));
    }
    EXPECT_EQ(table.size(), count);

    const QString longText(40000, QChar(u'長'));
    const int longAt = table.intern(longText);
    EXPECT_EQ(longAt, count);
    EXPECT_EQ(table.intern(u"後"), count + 1);
    EXPECT_EQ(table[longAt], longText);
    EXPECT_EQ(table.indexOf(longText), longAt);

    // append() makes a new item for an equal text; the first is still found.
    EXPECT_EQ(table.append(u"支店7"), count + 2);
    EXPECT_EQ(table.indexOf(u"支店7"), 7);
    EXPECT_EQ(table[count + 2], QStringLiteral("支店7"));
    const int empty = table.intern(QString());
    EXPECT_TRUE(table[empty].isEmpty());
    EXPECT_EQ(table.intern(QStringLiteral("")), empty);

    table.clear();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.indexOf(u"支店7"), -1);
    EXPECT_EQ(table.intern(u"a"), 0);
}
