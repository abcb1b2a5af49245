#pragma once
// The column joins of a table run, found by row. A table whose total rows
// join their caption cells makes one join per total row, all alike: each
// join thus keeps only its row (about 2 bytes, see PackedIndexList), and the
// shapes (columns, alignment, colours and origin, each distinct shape kept
// once) are named per run of joins that share one, so that a long run
// neither keeps 28 bytes a join nor copies the whole list as it grows.
//
// Joins come as the rows are stored, so the list is almost always in row
// order and the joins of a row are found by a search; a list that ever went
// back a row is answered whole, and callers test each join's row.

#include "engine/base/packedindexlist.h"
#include "engine/base/packedcells.h"
#include "engine/table/tablerecords.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class JoinList
{
public:
    // Joins [first, end) of the list, by value.
    class Range
    {
    public:
        using Iterator = IndexIterator<JoinList, COLMKETUGO>;

        Range(const JoinList *list, std::size_t first, std::size_t end)
            : m_list(list), m_first(first), m_end(end)
        {
        }
        Iterator begin() const { return Iterator(m_list, m_first); }
        Iterator end() const { return Iterator(m_list, m_end); }
        std::size_t size() const { return m_end - m_first; }
        bool empty() const { return m_first == m_end; }

    private:
        const JoinList *m_list;
        std::size_t m_first;
        std::size_t m_end;
    };

    void push_back(const COLMKETUGO &join);
    void clear();
    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    COLMKETUGO operator[](std::size_t i) const;
    // The joins that may lie on rows [first, end), in the order they were made.
    Range onRows(int first, int end) const;

private:
    // From join `first` on, the joins have shape `shape`.
    struct ShapeRun {
        std::uint32_t first = 0;
        std::uint32_t shape = 0;
    };
    struct Shape {
        int first = 0;
        int count = 0;
        COLORREF text = kNoColor;
        COLORREF fill = kNoColor;
        int align = -1;
        int origin = 0;
        bool operator==(const Shape &) const = default;
    };
    struct ShapeHash {
        std::size_t operator()(const Shape &s) const;
    };
    // The first entry from `from` whose row is not below `row` (sorted lists only).
    std::size_t firstAtOrAfter(int row, std::size_t from) const;

    PackedIndexList m_rows;  // per join, as std::uint32_t
    std::vector<ShapeRun> m_runs;
    std::vector<Shape> m_shapes;
    std::unordered_map<Shape, std::uint32_t, ShapeHash> m_shapeIndex;
    bool m_sorted = true;
};
