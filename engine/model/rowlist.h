#pragma once
// The per-row values of a data-bound print object, as a vector whose sample
// rows are made when first asked for. A form read for printing or saving
// never looks at the design view's sample rows, and making them up front
// (51 texts per field) made reading a large form several times slower.
// Every access goes through the vector's operations below, which make the
// pending rows first, so callers see the same rows either way.

#include "platform/largememory.h"

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <vector>

// The rows of one object: a run over a large file keeps a row per record, so
// the list may grow to megabytes (placed where huge pages can back it).
template <class Item>
using RowVector = std::vector<Item, platform::LargeAllocator<Item>>;

// The entry of `row` in a list of row entries (ascending rows, one entry
// each, as a run appends them), found by halving; null when there is none.
// A run of many records would otherwise scan its whole list for every value
// it asks for.
template <class List>
const typename List::value_type *FindRowEntry(const List &list, int row)
{
    if (!list.empty() && list.back().nRow == row)
        return &list.back();
    const auto before = [](const auto &item, int wanted) { return item.nRow < wanted; };
    const auto it = std::lower_bound(list.begin(), list.end(), row, before);
    return it != list.end() && it->nRow == row ? &*it : nullptr;
}

template <class Item>
class RowList
{
public:
    using value_type = Item;
    // Makes the rows from up to two texts and a number the owner gave.
    using Maker = RowVector<Item> (*)(const QString &first, const QString &second, int number);

    RowList() = default;
    RowList(std::initializer_list<Item> items) : m_rows(items) {}

    RowList &operator=(RowVector<Item> rows)
    {
        m_rows = std::move(rows);
        m_maker = nullptr;
        return *this;
    }
    RowList &operator=(std::initializer_list<Item> items)
    {
        return *this = RowVector<Item>(items);
    }

    // The rows become maker(first, second, number), made when first asked for.
    void setPending(Maker maker, const QString &first = QString(),
                    const QString &second = QString(), int number = 0)
    {
        m_rows.clear();
        m_maker = maker;
        m_first = first;
        m_second = second;
        m_number = number;
    }
    bool isPending() const { return m_maker != nullptr; }

    RowVector<Item> &rows()
    {
        make();
        return m_rows;
    }
    const RowVector<Item> &rows() const
    {
        make();
        return m_rows;
    }
    operator const RowVector<Item> &() const { return rows(); }

    bool empty() const { return rows().empty(); }
    size_t size() const { return rows().size(); }
    void clear()
    {
        m_maker = nullptr;
        m_rows.clear();
    }
    void reserve(size_t n) { rows().reserve(n); }
    void push_back(const Item &item) { rows().push_back(item); }
    void push_back(Item &&item) { rows().push_back(std::move(item)); }
    void pop_back() { rows().pop_back(); }
    Item &front() { return rows().front(); }
    const Item &front() const { return rows().front(); }
    Item &back() { return rows().back(); }
    const Item &back() const { return rows().back(); }
    Item &operator[](size_t i) { return rows()[i]; }
    const Item &operator[](size_t i) const { return rows()[i]; }
    auto begin() { return rows().begin(); }
    auto end() { return rows().end(); }
    auto begin() const { return rows().begin(); }
    auto end() const { return rows().end(); }

    friend bool operator==(const RowList &a, const RowList &b) { return a.rows() == b.rows(); }

private:
    void make() const
    {
        if (!m_maker)
            return;
        m_rows = m_maker(m_first, m_second, m_number);
        m_maker = nullptr;
        m_first.clear();
        m_second.clear();
    }

    mutable RowVector<Item> m_rows;
    mutable Maker m_maker = nullptr;
    mutable QString m_first;
    mutable QString m_second;
    mutable int m_number = 0;
};
