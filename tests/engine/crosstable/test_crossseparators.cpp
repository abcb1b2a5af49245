// The row separators of a cross table on the recording device: the width an
// extra total row asks for above or below it, the width and kind a cell
// macro asks for below its row, and the carry columns' every n-th line.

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

// The horizontal lines drawn below the title band (rows of 45 from -400 in
// columns from 190 to 610), as "y x0-x1 wW" with the pen's width in force
// (and its style when not solid), top to bottom, left to right.
QStringList separators(const QStringList &lines, const Records &records)
{
    auto t = crosstest::plainTable(crosstest::readLines(lines));
    crosstest::feed(*t, records);
    t->Layout(0);
    platform::RecordingDC gdi;
    crosstest::recordSheet(*t, 1, gdi);
    static const QRegularExpression pen(
        QStringLiteral(R"(^SelectObject\(pen:style=0x([0-9a-f]+),width=(\d+))"));
    static const QRegularExpression line(
        QStringLiteral(R"(^Polyline\(\[\((-?\d+),(-?\d+)\) \((-?\d+),(-?\d+)\)\]\))"));
    QStringList out;
    int width = 1;
    QString style;
    for (const QString &call : gdi.calls()) {
        if (const auto m = pen.match(call); m.hasMatch()) {
            width = m.captured(2).toInt();
            // The kind of line, without the pen's end and join bits.
            const int kind = m.captured(1).toInt(nullptr, 16) & 0xF;
            style = kind == 0 ? QString() : QStringLiteral(" style %1").arg(kind);
        } else if (call == QStringLiteral("SelectStockObject(7)")) {  // the black pen
            width = 1;
            style.clear();
        }
        const auto m = line.match(call);
        if (!m.hasMatch() || m.captured(2) != m.captured(4) || m.captured(2).toInt() >= -400)
            continue;
        out << QStringLiteral("%1 %2-%3 w%4")
                       .arg(m.captured(2), m.captured(1), m.captured(3))
                       .arg(width)
                   + style;
    }
    return out;
}

const Records kFourRows{{q("A"), q("x"), q("1")},
                        {q("B計"), q("x"), q("2")},
                        {q("C"), q("x"), q("3")},
                        {q("D計"), q("x"), q("4")}};

// A setting line of the block and the separators it gives.
struct Case {
    const char *name;
    const char *line;
    QStringList expected;
};

void expectSeparators(const std::vector<Case> &cases, const Records &rows = kFourRows)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(separators({q(c.line)}, rows), c.expected);
    }
}

TEST(CrossSeparators, ExtraTotalRowsThickenTheLinesTheyAskFor)
{
    expectSeparators({
        {"plain rows", "", {q("-445 190-610 w1"), q("-490 190-610 w1"), q("-535 190-610 w1")}},
        // Position 1: the line above each row ending in 計 is 8 wide.
        {"before", R"(!"ClossSum2Row",計,0,,,8,1,0)",
         {q("-445 190-610 w8"), q("-490 190-610 w1"), q("-535 190-610 w8")}},
        // Position 0: the line below it.
        {"after", R"(!"ClossSum2Row",計,0,,,6,0,0)",
         {q("-445 190-610 w1"), q("-490 190-610 w6"), q("-535 190-610 w1")}},
        // Position 2: both.
        {"around", R"(!"ClossSum2Row",計,0,,,4,2,0)",
         {q("-445 190-610 w4"), q("-490 190-610 w4"), q("-535 190-610 w4")}},
    });
}

TEST(CrossSeparators, CellMacrosSetTheLineBelowTheirRow)
{
    const Records rows{
        {q("A"), q("x"), q("1")}, {q("B"), q("x"), q("2")}, {q("C"), q("x"), q("3")}};
    expectSeparators(
        {
            {"width", R"x(!"CNTROL",2,9,0,"if [3] = 2 then LineWidth(8)")x",
             {q("-445 190-610 w1"), q("-490 190-610 w8")}},
            // A fill colour of the same macro does not keep the width from the line.
            {"width beside a colour",
             R"x(!"CNTROL",2,9,0,"if [3] = 2 then PastColor('赤') LineWidth(8)")x",
             {q("-445 190-610 w1"), q("-490 190-610 w8")}},
            // The kind of the line below the first row.
            {"style", R"x(!"CNTROL",2,9,0,"if [3] = 1 then LineStyle('dot')")x",
             {q("-445 190-610 w1 style 7"), q("-490 190-610 w1")}},
        },
        rows);
}

// "Marg" first, last, step, kind, width: every step-th separator crosses the
// carry columns in their own width; the others leave them out.
TEST(CrossSeparators, ACarryStepCrossesTheCarryColumnsAtItsSeparatorsOnly)
{
    expectSeparators({
        {"every second", R"(!"Marg",1,1,2,0,8)",
         {q("-445 190-330 w1"), q("-445 470-610 w1"), q("-490 190-610 w8"), q("-535 190-330 w1"),
          q("-535 470-610 w1")}},
        // A width of -1 is the rows' own; a range to the last column leaves no right part.
        {"every third", R"(!"Marg",1,2,3,0,-1)",
         {q("-445 190-330 w1"), q("-490 190-330 w1"), q("-535 190-610 w1")}},
    });
}

} // namespace
