#pragma once
// Plain parts of the grouping and area pages: the split patterns, the base
// name of an item caption and the order in which list rows were picked.

#include "engine/edit/newformlists.h"

#include <QString>

#include <vector>

namespace wizard {

// One area of a split pattern, in pixels at 96 dpi of the grouping page's
// layout picture (y down).
struct PTNDATA {
    int left = 0, top = 0, right = 0, bottom = 0;
    int arrangement = 0;
    int band = 0;  // 0 header, 1 detail, 2 footer
    bool operator==(const PTNDATA &) const = default;
};

constexpr int kPatternCount = 8;
// The captions of the eight split patterns.
QString PatternCaption(int index);
// The areas of pattern `index` for paper `variant` (0 portrait, 1
// landscape), in order; empty for an index outside 0 to 7.
std::vector<PTNDATA> PatternAreas(int index, int variant);
// The single area of a label sheet.
PTNDATA LabelSheetArea(int variant);

// The caption without its sequence marks (digits, "_", "-", ".", kanji
// numerals, circled numbers, 前中後今々).
QString StripSequenceMarks(const QString &caption);

// The position of the item of `column`, -1 when the list has none.
int IndexOfColumn(const std::vector<GRPCSVDATA> &items, int column);
// Writes `dropped` over `items` from position p on, extending the list.
void WriteItemsOver(std::vector<GRPCSVDATA> &items, const std::vector<GRPCSVDATA> &dropped, int p);
// Rows `picked` (in picking order) of a list moved onto row p, f the first
// picked row: after row p when p lies after f, before it when it lies before.
std::vector<GRPCSVDATA> MovedItems(const std::vector<GRPCSVDATA> &items, const std::vector<int> &picked,
                                   int p, int f);
// The same with Shift: the picked items written over the others from p on.
std::vector<GRPCSVDATA> MovedItemsOverwrite(const std::vector<GRPCSVDATA> &items,
                                            const std::vector<int> &picked, int p);

// The order in which the user picked the rows of a list: sized to the
// list, rebuilt from the selection when they disagree.
class SelectionOrder
{
public:
    const std::vector<int> &rows() const { return m_rows; }
    // A button press: `hit` the row under the point (-1 none), `selected`
    // the rows selected after the list's own handling, in list order.
    void Press(int hit, const std::vector<int> &selected, bool ctrl, bool shift);
    // The start of a drag: the order kept only when it matches the selection.
    void Reconcile(const std::vector<int> &selected);

private:
    std::vector<int> m_rows;
};

} // namespace wizard
