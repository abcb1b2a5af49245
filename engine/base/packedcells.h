#pragma once
// The cells of one stored row of a table or cross table, packed into one
// block: a run keeps a row per data record, and a vector of QStrings (24
// bytes per cell, empty or not, plus a block per text) made a short record
// take some twenty times its size in the file. Here a row is one pointer and
// one block holding the cell count and, per cell, its length and its UTF-16
// characters.
//
// Reading gives copies (operator[] returns a const QString, so that writing
// through it does not compile); writing goes through set().

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

class PackedCells
{
public:
    PackedCells() = default;
    PackedCells(std::initializer_list<QString> cells) { assign(cells.begin(), cells.size()); }
    PackedCells(const std::vector<QString> &cells) { assign(cells.data(), cells.size()); }
    PackedCells(const QString *cells, std::size_t count) { assign(cells, count); }
    PackedCells(const PackedCells &other) { copyFrom(other); }
    PackedCells(PackedCells &&other) noexcept = default;
    PackedCells &operator=(const PackedCells &other)
    {
        if (this != &other)
            copyFrom(other);
        return *this;
    }
    PackedCells &operator=(PackedCells &&other) noexcept = default;
    PackedCells &operator=(const std::vector<QString> &cells)
    {
        assign(cells.data(), cells.size());
        return *this;
    }
    PackedCells &operator=(std::initializer_list<QString> cells)
    {
        assign(cells.begin(), cells.size());
        return *this;
    }

    std::size_t size() const { return m_data ? std::size_t(m_data[0]) : 0; }
    bool empty() const { return size() == 0; }

    // The text of cell i (i < size()).
    QStringView view(std::size_t i) const
    {
        std::size_t at = 1;
        for (std::size_t k = 0; k < i; ++k) {
            const std::size_t length = lengthAt(at);
            at += headerUnits(length) + length;
        }
        const std::size_t length = lengthAt(at);
        return QStringView(m_data.get() + at + headerUnits(length), qsizetype(length));
    }
    const QString operator[](std::size_t i) const { return view(i).toString(); }
    const QString at(std::size_t i) const { return view(i).toString(); }
    const QString front() const { return view(0).toString(); }
    const QString back() const { return view(size() - 1).toString(); }

    std::vector<QString> toVector() const
    {
        std::vector<QString> cells;
        cells.reserve(size());
        std::size_t at = 1;
        for (std::size_t k = 0; k < size(); ++k) {
            const std::size_t length = lengthAt(at);
            at += headerUnits(length);
            cells.emplace_back(reinterpret_cast<const QChar *>(m_data.get() + at),
                               qsizetype(length));
            at += length;
        }
        return cells;
    }
    operator std::vector<QString>() const { return toVector(); }

    void set(std::size_t i, const QString &text)
    {
        std::vector<QString> cells = toVector();
        if (i >= cells.size())
            return;
        cells[i] = text;
        assign(cells.data(), cells.size());
    }
    void resize(std::size_t count)
    {
        std::vector<QString> cells = toVector();
        cells.resize(count);
        assign(cells.data(), cells.size());
    }

    bool operator==(const PackedCells &other) const
    {
        const std::size_t units = unitCount();
        return units == other.unitCount()
               && (units == 0
                   || std::memcmp(m_data.get(), other.m_data.get(), units * sizeof(char16_t)) == 0);
    }

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = const QString;

        const_iterator(const PackedCells *cells, std::size_t index) : m_cells(cells), m_index(index) {}
        const QString operator*() const { return (*m_cells)[m_index]; }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }

    private:
        const PackedCells *m_cells;
        std::size_t m_index;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    // A length below 0xFFFF takes one unit; a longer one 0xFFFF and two more.
    static std::size_t headerUnits(std::size_t length) { return length < 0xFFFF ? 1 : 3; }
    std::size_t lengthAt(std::size_t at) const
    {
        const char16_t first = m_data[at];
        if (first != 0xFFFF)
            return first;
        return (std::size_t(m_data[at + 1]) << 16) | std::size_t(m_data[at + 2]);
    }
    std::size_t unitCount() const
    {
        if (!m_data)
            return 0;
        std::size_t at = 1;
        for (std::size_t k = 0; k < size(); ++k) {
            const std::size_t length = lengthAt(at);
            at += headerUnits(length) + length;
        }
        return at;
    }
    void assign(const QString *cells, std::size_t count)
    {
        // A row holds at most 0xFFFF cells (rows hold a few hundred).
        count = std::min<std::size_t>(count, 0xFFFF);
        if (count == 0) {
            m_data.reset();
            return;
        }
        std::size_t units = 1;
        for (std::size_t k = 0; k < count; ++k)
            units += headerUnits(std::size_t(cells[k].size())) + std::size_t(cells[k].size());
        std::unique_ptr<char16_t[]> data(new char16_t[units]);
        data[0] = char16_t(count);
        std::size_t at = 1;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t length = std::size_t(cells[k].size());
            if (length < 0xFFFF) {
                data[at++] = char16_t(length);
            } else {
                data[at++] = 0xFFFF;
                data[at++] = char16_t(length >> 16);
                data[at++] = char16_t(length & 0xFFFF);
            }
            if (length > 0)
                std::memcpy(data.get() + at, cells[k].utf16(), length * sizeof(char16_t));
            at += length;
        }
        m_data = std::move(data);
    }
    void copyFrom(const PackedCells &other)
    {
        const std::size_t units = other.unitCount();
        if (units == 0) {
            m_data.reset();
            return;
        }
        std::unique_ptr<char16_t[]> data(new char16_t[units]);
        std::memcpy(data.get(), other.m_data.get(), units * sizeof(char16_t));
        m_data = std::move(data);
    }

    std::unique_ptr<char16_t[]> m_data;
};
