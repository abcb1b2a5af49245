#pragma once
// The grid's per-column lists replaced whole under the open undo step: the
// old list is kept as a snapshot of its list type, and the step's kind-14
// record names that type, so that an undo puts the whole list back.

#include "engine/grid/gridobj.h"

#include <vector>

namespace gridlists {

// A whole list replaced; its list type says which snapshot list holds it.
constexpr int kUndoList = 14;

// List types of the snapshots.
constexpr int kListColours = 1;
constexpr int kListSeparators = 2;
constexpr int kListGroupTitles = 3;
constexpr int kListControls = 4;
constexpr int kListFonts = 5;
constexpr int kListColumnValues = 8;
constexpr int kListOffsets = 18;

// Replaces a per-column list unless equal; the old list is kept for undo.
template <class T>
int replaceList(CGridObj &g, std::vector<T> GRIDDEFAULT::*member, const std::vector<T> &wanted,
                int type, int selector1, int selector2)
{
    std::vector<T> &field = g.d.*member;
    if (field == wanted)
        return 0;
    // The snapshot names the member, not an address: a copied grid never
    // writes into the original.
    g.m_listSnapshots[size_t(type)].push_back(
        [member, copy = field](CGridObj &o) { o.d.*member = copy; });
    g.m_undo.RecordObjectEx2(kUndoList, type, selector2, selector1, nullptr, &g,
                             g.m_undo.CurrentStep());
    field = wanted;
    return 1;
}

} // namespace gridlists
