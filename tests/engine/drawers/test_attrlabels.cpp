/*
 * Runs two text helpers through tables of cases. FormatTextAttributeNames turns an attribute
 * number and a text object's settings into a short label, and SplitColonFields takes a
 * colon-separated line apart into numbers and a name, returning 1 or 0. The split tests fill the
 * outputs beforehand with values no case produces, so they also show what a refused line leaves
 * behind.
 */
#include "engine/base/attrlabels.h"

#include <gtest/gtest.h>

namespace {

// Sizes are in tenths of a millimetre, with the added leading last: 35 * 72 / 254 = 9.9 gives
// "10", and (45 - 3) * 72 / 254 = 11.9 gives "12". Without the subtraction the second would round
// to 13.
const QList<AttributeLabelFont> kFonts = {
    {QStringLiteral("ＭＳ 明朝"), 35, 0},     // 10 pt
    {QStringLiteral("ＭＳ ゴシック"), 45, 3},  // 42 units of glyph: 11.9 pt → 12
};

struct LabelCase {
    const char *why;
    // The attribute picks the setting that is read: 0 and 1 the font, 2 the style, 3 to 5 the
    // layout bits, 6 the mark, 7 the tag, 8 the hidden state.
    int attribute, fontIndex, style, layout, mark, tag, hidden;
    const char16_t *label;
};

// Rows with two layout bits set pin the order of the tests: 8 | 4 must give BOTTOM, not VCENTER.
// Values outside a range give an empty label, except font index -1, which falls back to font 0.
const LabelCase kLabels[] = {
    {"face of font 1", 0, 1, 0, 0, 0, 0, 0, u"ＭＳ ゴシック"},
    {"index -1 is font 0", 0, -1, 0, 0, 0, 0, 0, u"ＭＳ 明朝"},
    {"index past the table", 0, 2, 0, 0, 0, 0, 0, u""},
    {"size without added leading", 1, 0, 0, 0, 0, 0, 0, u"10"},
    {"size less the added leading, rounded", 1, 1, 0, 0, 0, 0, 0, u"12"},
    {"bold and underline", 2, 0, 1 | 4, 0, 0, 0, 0, u"BOLD Uline"},
    {"italic alone keeps its blank", 2, 0, 2, 0, 0, 0, 0, u" Italic"},
    {"all styles", 2, 0, 15, 0, 0, 0, 0, u"BOLD Italic Uline StrikeOut"},
    {"no style", 2, 0, 0, 0, 0, 0, 0, u"-"},
    {"bottom wins over vcenter", 3, 0, 0, 8 | 4, 0, 0, 0, u"BOTTOM"},
    {"vcenter", 3, 0, 0, 4, 0, 0, 0, u"VCENTER"},
    {"top", 3, 0, 0, 0, 0, 0, 0, u"TOP"},
    {"right wins over center", 4, 0, 0, 1 | 2, 0, 0, 0, u"RIGHT"},
    {"center", 4, 0, 0, 1, 0, 0, 0, u"CENTER"},
    {"left", 4, 0, 0, 0, 0, 0, 0, u"LEFT"},
    {"one line wins over word wrap", 5, 0, 0, 0x20 | 0x10, 0, 0, 0, u"１行"},
    {"word wrap", 5, 0, 0, 0x10, 0, 0, 0, u"ﾜｰﾄﾞﾗｯﾌﾟ"},
    {"any character-wrap bit", 5, 0, 0, 0x10000, 0, 0, 0, u"折返"},
    {"line breaks only", 5, 0, 0, 0, 0, 0, 0, u"改行"},
    {"mark set", 6, 0, 0, 0, 5, 0, 0, u"○"},
    {"mark clear", 6, 0, 0, 0, 0, 0, 0, u"×"},
    {"tag state 3", 7, 0, 0, 0, 0, 3, 0, u"◎"},
    {"tag state 2", 7, 0, 0, 0, 0, 2, 0, u"△"},
    {"tag state out of range", 7, 0, 0, 0, 0, 4, 0, u""},
    {"hidden in list", 8, 0, 0, 0, 0, 0, 2, u"■"},
    {"hidden by kind", 8, 0, 0, 0, 0, 0, 1, u"□"},
    {"hidden state negative", 8, 0, 0, 0, 0, 0, -1, u""},
    {"attribute 9", 9, 0, 0, 0, 0, 0, 0, u""},
};

TEST(AttributeLabels, Table)
{
    for (const LabelCase &c : kLabels) {
        EXPECT_EQ(FormatTextAttributeNames(kFonts, c.attribute, c.fontIndex, c.style, c.layout,
                                           c.mark, c.tag, c.hidden),
                  QString::fromUtf16(c.label))
            << c.why;
    }
}

struct SplitCase {
    const char *line;
    int result;
    int first, second, third;
    const char *name;
    int fourth, fifth;  // -99 when not written
};

// The text before the first dot is read as the third number, so "a.b.c" gives 0 and the name
// "b.c". Numbers are stored as parsing goes on: "1:2:Price(4)" is refused, yet 1 and 2 have
// already been written.
const SplitCase kSplits[] = {
    {"1:2:3.Price(4:5)", 1, 1, 2, 3, "Price", 4, 5},
    {"1:2:Price(4:5)", 1, 1, 2, 0, "Price", 4, 5},
    {"1:2:Price", 1, 1, 2, 0, "Price", -99, -99},
    {"10:20:7.Total", 1, 10, 20, 7, "Total", -99, -99},
    {"1:2:a.b.c", 1, 1, 2, 0, "b.c", -99, -99},
    {"x:y:Name", 1, 0, 0, 0, "Name", -99, -99},
    {"1:2:", 1, 1, 2, 0, "", -99, -99},
    {"1:2:Price(4)", 0, 1, 2, -99, "?", -99, -99},
    {"1:2", 0, -99, -99, -99, "?", -99, -99},
    {"12", 0, -99, -99, -99, "?", -99, -99},
};

TEST(SplitColonFields, Table)
{
    for (const SplitCase &c : kSplits) {
        int first = -99, second = -99, third = -99, fourth = -99, fifth = -99;
        QString name = QStringLiteral("?");
        EXPECT_EQ(SplitColonFields(QString::fromUtf8(c.line), &first, &second, &third, &name,
                                   &fourth, &fifth),
                  c.result)
            << c.line;
        EXPECT_EQ(first, c.first) << c.line;
        EXPECT_EQ(second, c.second) << c.line;
        EXPECT_EQ(third, c.third) << c.line;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(fourth, c.fourth) << c.line;
        EXPECT_EQ(fifth, c.fifth) << c.line;
    }
}

TEST(SplitColonFields, RoundTripsWhatTheGridWrites)
{
    const QString line = QString::asprintf("%d:%d:%d.%s(%d:%d)", 3, 14, 2, "単価", 5, 9);
    // Left uninitialised, so the call below must be an ASSERT: going on after a refusal would read
    // them.
    int a, b, c, d, e;
    QString name;
    ASSERT_EQ(SplitColonFields(line, &a, &b, &c, &name, &d, &e), 1);
    EXPECT_EQ(QList<int>({a, b, c, d, e}), QList<int>({3, 14, 2, 5, 9}));
    EXPECT_EQ(name, QStringLiteral("単価"));
}

TEST(SplitColonFields, OverlongLinesAreRefusedUntouched)
{
    // Both refused calls share these outputs, so the checks at the end cover the two together.
    int first = -1, second = -1;
    QString name = QStringLiteral("keep");
    const QString longName = QString(200, QLatin1Char('x'));
    EXPECT_EQ(SplitColonFields(QStringLiteral("1:2:") + longName, &first, &second, nullptr,
                               &name, nullptr, nullptr),
              0);
    EXPECT_EQ(SplitColonFields(QString(300, QLatin1Char(':')), &first, &second, nullptr, &name,
                               nullptr, nullptr),
              0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(name, QStringLiteral("keep"));
    // Null outputs are allowed.
    EXPECT_EQ(SplitColonFields(QStringLiteral("1:2:3.x(4:5)"), nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              1);
}

} // namespace
