#pragma once
// A list that owns its elements but reads like a list of plain pointers: the
// form's object lists hand out `T *` to every caller (drawers, the selection,
// tiles and groups keep such pointers), while deleting the elements stays the
// list's job alone. A list may be told what its elements belong to
// (SetLink): every element that enters it, by any of its ways in, is linked,
// and every element taken out is unlinked, so that no caller has to remember.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

template <class T>
class OwnedList {
    using Storage = std::vector<std::unique_ptr<T>>;

public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T *;
        using difference_type = std::ptrdiff_t;
        using pointer = T *const *;
        using reference = T *;

        const_iterator() = default;
        explicit const_iterator(typename Storage::const_iterator it) : m_it(it) {}
        T *operator*() const { return m_it->get(); }
        T *operator[](difference_type n) const { return m_it[n].get(); }
        const_iterator &operator++() { ++m_it; return *this; }
        const_iterator operator++(int) { auto old = *this; ++m_it; return old; }
        const_iterator &operator--() { --m_it; return *this; }
        const_iterator operator--(int) { auto old = *this; --m_it; return old; }
        const_iterator &operator+=(difference_type n) { m_it += n; return *this; }
        const_iterator &operator-=(difference_type n) { m_it -= n; return *this; }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b)
        {
            return a.m_it - b.m_it;
        }
        friend auto operator<=>(const const_iterator &, const const_iterator &) = default;
        friend bool operator==(const const_iterator &, const const_iterator &) = default;
        typename Storage::const_iterator base() const { return m_it; }

    private:
        typename Storage::const_iterator m_it;
    };
    using iterator = const_iterator;
    using value_type = T *;
    using size_type = std::size_t;

    OwnedList() = default;
    OwnedList(const OwnedList &) = delete;
    OwnedList &operator=(const OwnedList &) = delete;
    OwnedList(OwnedList &&) = default;
    OwnedList &operator=(OwnedList &&) = default;

    // Called with each element as it enters (true) or leaves (false) the list.
    using Link = std::function<void(T *, bool)>;
    void SetLink(Link link) { m_link = std::move(link); }

    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }
    std::reverse_iterator<const_iterator> rbegin() const
    {
        return std::reverse_iterator<const_iterator>(end());
    }
    std::reverse_iterator<const_iterator> rend() const
    {
        return std::reverse_iterator<const_iterator>(begin());
    }
    size_type size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T *operator[](size_type i) const { return m_items[i].get(); }
    T *front() const { return m_items.front().get(); }
    // Checked access: throws std::out_of_range past the end.
    T *at(size_type i) const { return m_items.at(i).get(); }
    // The elements as plain pointers, in list order.
    std::vector<T *> pointers() const { return std::vector<T *>(begin(), end()); }
    friend bool operator==(const OwnedList &list, const std::vector<T *> &plain)
    {
        return list.pointers() == plain;
    }
    T *back() const { return m_items.back().get(); }

    // Takes ownership of `item` and appends it (a null item is ignored).
    void push_back(T *item)
    {
        if (!item)
            return;
        m_items.emplace_back(item);
        linked(item, true);
    }
    void push_back(std::unique_ptr<T> item)
    {
        if (!item)
            return;
        T *entering = item.get();
        m_items.push_back(std::move(item));
        linked(entering, true);
    }
    // Takes ownership of `item` and puts it before `at` (at most size()).
    void insertAt(size_type at, T *item)
    {
        if (!item)
            return;
        at = std::min(at, m_items.size());
        m_items.emplace(m_items.begin() + std::ptrdiff_t(at), item);
        linked(item, true);
    }
    // The place of `item`, or -1.
    int indexOf(const T *item) const
    {
        for (size_type i = 0; i < m_items.size(); ++i) {
            if (m_items[i].get() == item)
                return int(i);
        }
        return -1;
    }
    bool contains(const T *item) const { return indexOf(item) >= 0; }
    // Gives up ownership of `item` and takes it out of the list; null when
    // the list does not hold it.
    std::unique_ptr<T> release(const T *item)
    {
        const int i = indexOf(item);
        if (i < 0)
            return nullptr;
        std::unique_ptr<T> out = std::move(m_items[size_type(i)]);
        m_items.erase(m_items.begin() + i);
        linked(out.get(), false);
        return out;
    }
    // Deletes the element at `at`.
    void erase(const_iterator at) { m_items.erase(at.base()); }
    // Deletes every element.
    void clear() { m_items.clear(); }

private:
    void linked(T *item, bool entering) const
    {
        if (m_link)
            m_link(item, entering);
    }

    Storage m_items;
    Link m_link;
};
