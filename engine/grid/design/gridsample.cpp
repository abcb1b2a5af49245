// Sample rows of a grid: invented record texts per column control.

#include "engine/grid/design/gridsample.h"

#include "engine/base/texthelpers.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"

#include <algorithm>
#include <array>

namespace {

// The words stand in for group values in grid column 0. The caller clamps its index to 0..12, so
// the array size and that clamp must be changed together.
const std::array<QString, 13> &sampleWords()
{
    static const std::array<QString, 13> words = {
        QStringLiteral(u"国語"), QStringLiteral(u"算数"), QStringLiteral(u"理科"),
        QStringLiteral(u"社会"), QStringLiteral(u"英語"), QStringLiteral(u"音楽"),
        QStringLiteral(u"体育"), QStringLiteral(u"家庭科"), QStringLiteral(u"技術"),
        QStringLiteral(u"倫理"), QStringLiteral(u"物理"), QStringLiteral(u"科学"), QString()};
    return words;
}

// Rows per group value for the first, second and third grouped column of a row, so the outer group
// changes slowest. Row 5 gives 5/8 = 0, 5/4 = 1 and 5/2 = 2.
constexpr int kGroupDivisors[3] = {8, 4, 2};
// Equals the length of the digit string below, the longest text that a kind 3 control can be
// given.
constexpr int kMaxSampleDigits = 30;

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

std::vector<std::vector<std::vector<QString>>> BuildGridSampleRecords(const CGridObj &grid,
                                                                      int layout,
                                                                      int stickerCells)
{
    const GRIDDEFAULT &s = grid.d;
    const int columns = grid.ColumnCount();
    // Marg[2] == 0 turns grouping on. Marg[0] and Marg[1] are then the first and last grouped
    // column, both included.
    const bool grouping = s.Marg[2] == 0;
    // A grid with Rows 0 still gets one row per record, whose cells are overwritten with a fixed
    // text further down.
    const int rows = s.Rows > 0 ? s.Rows : 1;
    int records = 0;
    switch (layout) {
    case 0:
    case 4: records = 5; break;
    case 1: records = std::max(stickerCells, 0); break;
    case 2: records = 10; break;
    default: records = 0; break;
    }
    static const QString digits = QStringLiteral("123456789012345678901234567890");
    // Declared outside the loops on purpose: a control kind without a case of its own shows what
    // the column held in the row before, even across records.
    std::vector<QString> buffers(static_cast<size_t>(columns));
    std::vector<std::vector<std::vector<QString>>> out;
    for (int k = 0; k < records; ++k) {
        // Keeps the numbers of different records apart. Record 2, row 3, column 1 without a
        // control gives (200 + 3 + 100) * 100 = 30300 and then the column, "303001".
        const int b = 100 * k;
        std::vector<std::vector<QString>> record;
        for (int r = 0; r < rows; ++r) {
            // Counts the grouped columns already filled in this row. It picks the divisor and must
            // stay below 3; a fourth grouped column keeps its plain number. Columns with a control
            // do not advance it.
            int groupedDone = 0;
            for (int i = 0; i < columns; ++i) {
                // Position of the column's first control entry, -1 without one. Later entries for
                // the same column have no effect here.
                int j = -1;
                for (size_t e = 0; e < s.Cntrol.size(); ++e) {
                    if (s.Cntrol[e].column == i) {
                        j = int(e);
                        break;
                    }
                }
                QString &text = buffers[size_t(i)];
                // Built from the control's position, the row and the column but not from the
                // record, so it repeats in each record. Entry 0, row 2, column 3 gives 102 * 100 =
                // 10200 and then "3", "102003".
                const auto kindOne = [&] {
                    return QString::number(((j + 1) * 100 + r) * 100) + QString::number(i);
                };
                if (j < 0) {
                    text = QString::number((b + r + 100) * 100) + QString::number(i);
                    const bool grouped = grouping && i >= s.Marg[0] && i <= s.Marg[1];
                    if (grouped && groupedDone < 3) {
                        const int h = r / kGroupDivisors[groupedDone];
                        // Column 0 shows a word, the other grouped columns a round number: with h
                        // = 1 that is "200".
                        if (i == 0)
                            text = sampleWords()[size_t(std::clamp(h, 0, 12))];
                        else
                            text = QString::number((h + 1) * 100);
                        ++groupedDone;
                    }
                } else {
                    const grid::CNTROL &e = s.Cntrol[size_t(j)];
                    switch (e.kind) {
                    case 1: text = kindOne(); break;
                    case 2:
                        text = i % 2 == 0 ? QStringLiteral("1998") + twoDigits(i + 1)
                                                + twoDigits((r + 1) % 30)
                                          : QStringLiteral("01/") + twoDigits(i + 1) + u'/'
                                                + twoDigits((r + 1) % 30);
                        break;
                    case 3:
                        // The control's code is the number of digits shown: 4 gives "1234", and a
                        // negative code counts as 0.
                        text = digits.left(std::clamp(e.code, 0, kMaxSampleDigits));
                        break;
                    case 4: text = QStringLiteral("[bmp%1]").arg(r + 1); break;
                    case 5: text = r % 3 == 0 ? QString() : kindOne(); break;
                    case 6:
                    case 7:
                        text = ToFullWidth(QStringLiteral(u"♯%1♪%2♪")
                                               .arg((j + r + 1) * 100)
                                               .arg(i));
                        break;
                    default: break;  // the buffer keeps the text of the row before
                    }
                }
            }
            // A copy, so that the fixed text written below for Rows 0 does not get into the
            // carried-over buffers.
            std::vector<QString> row = buffers;
            if (s.Rows == 0) {
                for (QString &cell : row)
                    cell = QStringLiteral(u"可変長ﾓｰﾄﾞ");
            }
            record.push_back(std::move(row));
        }
        out.push_back(std::move(record));
    }
    return out;
}

void MakeGridSampleData(CGridObj &grid)
{
    if (grid.m_bDataReceived)
        return;
    const LayoutSettings *layout = grid.Layout;
    const int mode = layout ? layout->m_nSheetType : 0;
    // A sheet with no columns or rows set counts as one in that direction, so 3 by 0 gives 3 cells
    // and not none.
    const int cells = layout ? std::max<int>(layout->m_nStickerCols, 1)
                                   * std::max<int>(layout->m_nStickerRows, 1)
                             : 1;
    const auto records = BuildGridSampleRecords(grid, mode, cells);
    grid.ClearRowData();
    const int band = grid.m_nBand;
    // The cells are evaluated as band 2. The former band is put back after the loop, so a return
    // added in between would leave the grid in the wrong band.
    grid.m_nBand = 2;
    GridFeedState run;
    run.layout = mode;
    run.designDisplay = true;
    for (size_t k = 0; k < records.size(); ++k) {
        run.recordPosition = int(k);
        for (const std::vector<QString> &row : records[k])
            grid.EvaluateCells(row, run, 0, 0, -1, nullptr);
    }
    grid.m_nBand = band;
}

void InstallGridSampleData()
{
    // Set on the class, not on one grid, so a single call by the host is enough.
    CGridObj::SetSampleMaker(&MakeGridSampleData);
}
