// The row backgrounds of a cross table on the recording device: the cells a
// total row's fill colours, and where it outranks a cell macro's colour.

#include "engine/drawers/drawerhost.h"
#include "tests/engine/crosstable/crosstesting.h"
#include "tests/support/guiapp.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

using Records = std::vector<std::vector<QString>>;

// Four columns (190-330, 330-470, 470-610, 610-750) under a title 100 high
// from -300; rows of 45 from -400. Records: two of group X, then the
// group's total row.
const Records kGroup{{q("X"), q("p"), q("a"), q("1")}, {q("X"), q("p"), q("b"), q("2")}};
const QStringList kLayout{q(R"(!"ClossInf",1,3,1,1,0,0,-1,0,0,0)"), q(R"(!"len",6,6,6,6)")};

// The calls that draw the table of the setting lines over the records.
QStringList drawn(const QStringList &lines, const Records &records)
{
    auto t = crosstest::plainTable(crosstest::readLines(kLayout + lines));
    crosstest::feed(*t, records);
    t->Layout(0);
    platform::RecordingDC gdi;
    crosstest::recordSheet(*t, 1, gdi);
    return gdi.calls();
}

// The cells filled in the row whose top is `top`, as "left-right colour",
// left to right.
QStringList fillsOfRow(const QStringList &calls, int top)
{
    static const QRegularExpression brush(
        QStringLiteral(R"(^SelectObject\(brush:solid,color=(\w+))"));
    static const QRegularExpression box(
        QStringLiteral(R"(^Rectangle\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\))"));
    QStringList out;
    QString colour;
    for (const QString &call : calls) {
        if (const auto m = brush.match(call); m.hasMatch())
            colour = m.captured(1);
        const auto m = box.match(call);
        if (m.hasMatch() && std::abs(m.captured(2).toInt() - top) <= 1)
            out << QStringLiteral("%1-%2 %3").arg(m.captured(1), m.captured(3), colour);
    }
    return out;
}

// The text colour in force when `text` is drawn.
QString textColourOf(const QStringList &calls, const QString &text)
{
    QString colour;
    for (const QString &call : calls) {
        if (call.startsWith(QStringLiteral("SetTextColor(")))
            colour = call.mid(13).chopped(1);
        if (call.startsWith(QStringLiteral("ExtTextOut(")) && call.contains(u'"' + text + u'"'))
            return colour;
    }
    return QString();
}

struct Case {
    const char *name;
    QStringList lines;
    int top;
    QStringList expected;
    Records records = kGroup;
};

void expectFills(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fillsOfRow(drawn(c.lines, c.records), c.top), c.expected);
    }
}

const QString kTotalFill = q(R"(!"SYOUKEI",0,"%s 計","3",01,2,0,0,Pc0e0ff)");
const int kTotalRow = -490;

TEST(CrossFills, ATotalRowsFillLeavesTheMergedCarryColumnsOut)
{
    expectFills({
        {"no carry merge", {kTotalFill}, kTotalRow,
         {q("190-331 0xc0e0ff"), q("330-471 0xc0e0ff"), q("470-611 0xc0e0ff"),
          q("610-751 0xc0e0ff")}},
        // The carry column 1 keeps its background; the label column 2 and
        // the last column are filled.
        {"carry column left out", {kTotalFill, q(R"(!"Marg",1,1,0,0,-1)")}, kTotalRow,
         {q("190-331 0xc0e0ff"), q("470-611 0xc0e0ff"), q("610-751 0xc0e0ff")}},
        // A carry step, not a merge: every column.
        {"carry step", {kTotalFill, q(R"(!"Marg",1,1,2,0,-1)")}, kTotalRow,
         {q("190-331 0xc0e0ff"), q("330-471 0xc0e0ff"), q("470-611 0xc0e0ff"),
          q("610-751 0xc0e0ff")}},
        // A label inside the carry range fills from the label on.
        {"label within the range",
         {q(R"(!"SYOUKEI",0,"%s 計","3",01,2,0,0,Pc0e0ff)"), q(R"(!"Marg",1,2,0,0,-1)")},
         kTotalRow,
         {q("190-331 0xc0e0ff"), q("470-611 0xc0e0ff"), q("610-751 0xc0e0ff")}},
        {"detail rows unfilled", {kTotalFill, q(R"(!"Marg",1,1,0,0,-1)")}, -400, {}},
    });
}

TEST(CrossFills, AWholeRowFillOutranksCellMacrosFromItsFirstColumnOn)
{
    const QString red = q(R"x(!"CNTROL",3,9,0,"if 1 = 1 then PastColor('赤')")x");
    const QString redFirst = q(R"x(!"CNTROL",0,9,0,"if 1 = 1 then PastColor('赤')")x");
    expectFills({
        // Detail rows take the macro's colour.
        {"detail row", {kTotalFill, red}, -400, {q("610-751 0x0000ff")}},
        {"total row", {kTotalFill, red}, kTotalRow,
         {q("190-331 0xc0e0ff"), q("330-471 0xc0e0ff"), q("470-611 0xc0e0ff"),
          q("610-751 0xc0e0ff")}},
        // The fill leaves the carry columns 0 and 1 out and starts at the
        // label (2): a macro before it keeps its colour.
        {"before the fill", {kTotalFill, redFirst, q(R"(!"Marg",0,1,0,0,-1)")}, kTotalRow,
         {q("190-331 0x0000ff"), q("470-611 0xc0e0ff"), q("610-751 0xc0e0ff")}},
    });
}

// An extra total row's band and text colour ("ClossSum2Row": text, column,
// text colour, band colour) reach the rows under it whose carry cell is
// empty: they carry its value.
TEST(CrossFills, AnEmptyCarryCellTakesTheExtraTotalRowOfTheValueAbove)
{
    const QString sumRow = q(R"(!"ClossSum2Row",計,0,ff0000,c0ffc0,,,0)");
    const QString carry = q(R"(!"Marg",0,0,0,0,-1)");
    const Records rows{{q("A計"), q("p"), q("a"), q("1")},
                       {q(""), q("p"), q("b"), q("2")},
                       {q("B"), q("q"), q("c"), q("3")}};
    const QStringList band{q("190-331 0xc0ffc0"), q("330-471 0xc0ffc0"), q("470-611 0xc0ffc0"),
                           q("610-751 0xc0ffc0")};
    expectFills({
        {"the row itself", {sumRow, carry}, -400, band, rows},
        {"the empty carry cell under it", {sumRow, carry}, -445, band, rows},
        {"the next value", {sumRow, carry}, -490, {}, rows},
        // Without the carry merge an empty cell is only empty.
        {"no carry", {sumRow}, -445, {}, rows},
    });
    EXPECT_EQ(textColourOf(drawn({sumRow, carry}, rows), q("b")), q("0xff0000"));
    EXPECT_EQ(textColourOf(drawn({sumRow}, rows), q("b")), q("0x000000"));
}

} // namespace
