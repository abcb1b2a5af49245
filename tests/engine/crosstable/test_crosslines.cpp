// Row heights of the cross table: a wrapping column's text laid out in the
// cell's font, as the cell drawer lays it out.

#include "crosstesting.h"

#include "platform/dc/gdiobjects.h"
#include "tests/support/guiapp.h"

#include <gtest/gtest.h>

using namespace crosstest;

namespace {

struct LineCase {
    const char *name;
    int drawType;
    QString text;
    int lines;
};

class CrossRowLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CrossRowLines, FollowTheTextLaidOutInItsFont)
{
    const LineCase &c = GetParam();
    CrossSettings s;
    CNTROL wrap;
    wrap.nColumn = 0;
    wrap.nKind = 7;
    s.Cntrol = {wrap};
    s.DRAWTYPE[1] = c.drawType;
    auto t = plainTable(s);
    // A proportional font: twenty-four narrow letters fill far fewer than
    // their twenty-four half-width cells.
    LOGFONT description{};
    description.lfHeight = 35;
    platform::setFaceName(description, QStringLiteral("DejaVu Sans"));
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&description));
    t->host.fontAt = [&font](int) { return &font; };
    t->CalcVisibleRange();
    CClossTblObj::Row row;
    row.cells = {c.text};
    t->Rows.push_back(row);
    t->FieldCount = 1;
    t->ShiftRepeatColumns(0);
    t->Paginate();
    EXPECT_EQ(t->Rows[0].lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossRowLines,
    ::testing::Values(LineCase{"NarrowLettersWrapByTheirWidth", 3, QString(24, u'i'), 2},
                      LineCase{"OneLineTypeStaysOneLine", 0, QString(24, u'i'), 1},
                      LineCase{"LineBreaksOnlyCountTheBreaks", 1,
                               QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiii\\niii"), 2}),
    [](const ::testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

} // namespace

namespace {

// End lines far below any paper (as a form may hold them) are bounded by the
// deepest page: the page's empty positions, and so the rules drawn, stay few.
TEST(CrossEndLines, StopAtTheDeepestPaper)
{
    const QString beyond = QStringLiteral("606666666666666666660");
    CrossSettings s = readLines({QStringLiteral("!\"endline\",") + beyond,
                                 QStringLiteral("!\"nextendline\",2000000000")});
    auto t = plainTable(s);
    t->s.endline = s.endline;
    t->s.nextendline = s.nextendline;
    feed(*t, {{QStringLiteral("東"), QStringLiteral("A"), QStringLiteral("1")}});
    t->Layout(0);
    // Row pitch 45, titles 100 deep, from -300 and -100 down to the paper's end.
    EXPECT_EQ(t->Page1Rows, (crosslimits::kMaxPaperDepth - 300 - 100) / 45);
    EXPECT_EQ(t->NextPageRows, (crosslimits::kMaxPaperDepth - 100 - 100) / 45);
    platform::RecordingDC gdi;
    recordSheet(*t, 1, gdi);
    EXPECT_LT(gdi.calls().size(), size_t(20 * t->Page1Rows));
    // A form's ordinary end lines are kept as they are.
    auto plain = plainTable();
    plain->Layout(0);
    EXPECT_EQ(plain->Page1Rows, (600 - 300 - 100) / 45);
}

} // namespace
