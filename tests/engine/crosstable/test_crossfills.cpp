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

// The cells filled in the row whose top is `top`, as "left-right colour",
// left to right.
QStringList fillsOfRow(const QStringList &lines, int top)
{
    auto t = crosstest::plainTable(crosstest::readLines(kLayout + lines));
    crosstest::feed(*t, kGroup);
    t->Layout(0);
    platform::RecordingDC gdi;
    crosstest::recordSheet(*t, 1, gdi);
    static const QRegularExpression brush(
        QStringLiteral(R"(^SelectObject\(brush:solid,color=(\w+))"));
    static const QRegularExpression box(
        QStringLiteral(R"(^Rectangle\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\))"));
    QStringList out;
    QString colour;
    for (const QString &call : gdi.calls()) {
        if (const auto m = brush.match(call); m.hasMatch())
            colour = m.captured(1);
        const auto m = box.match(call);
        if (m.hasMatch() && std::abs(m.captured(2).toInt() - top) <= 1)
            out << QStringLiteral("%1-%2 %3").arg(m.captured(1), m.captured(3), colour);
    }
    return out;
}

struct Case {
    const char *name;
    QStringList lines;
    int top;
    QStringList expected;
};

void expectFills(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fillsOfRow(c.lines, c.top), c.expected);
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

} // namespace
