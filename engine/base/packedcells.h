#pragma once
// The cells of a stored row of a table or cross table, packed into bytes: a
// run keeps a row per data record, and a vector of QStrings (24 bytes per
// cell, empty or not, plus a block per text) made a short record take some
// twenty times its size in the file.
//
// The encoding (cellcodec) is the cell count, then how many leading cells are
// stored (the empty cells at the end, a row's spare cells among them, take no
// bytes), then per stored cell a header (its length in UTF-16 units, shifted
// left, and a flag for wide text) and its characters: one byte each when every
// character is below U+0100, else two (native order, read with memcpy as the
// bytes need not be aligned). Numbers are unsigned LEB128. A record of a
// Latin-1 or a Shift_JIS file thus takes about its size in the file.
//
// PackedCells holds one such row in a block of its own; the table keeps its
// rows in a RowStore (engine/base/rowstore.h), without a block per row.
// Reading gives copies (operator[] returns a const QString, so that writing
// through it does not compile); writing goes through set().

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

// An iterator over what (*owner)[i] gives, by number; the items are copies.
template <typename Owner, typename Value>
class IndexIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = const Value;

    IndexIterator(const Owner *owner, std::size_t index) : m_owner(owner), m_index(index) {}
    const Value operator*() const { return (*m_owner)[m_index]; }
    IndexIterator &operator++()
    {
        ++m_index;
        return *this;
    }
    bool operator==(const IndexIterator &other) const { return m_index == other.m_index; }
    bool operator!=(const IndexIterator &other) const { return m_index != other.m_index; }

private:
    const Owner *m_owner;
    std::size_t m_index;
};

namespace cellcodec {

// Bytes the encoding of `count` cells takes.
std::size_t EncodedSize(const QString *cells, std::size_t count);
// At least EncodedSize, found without reading the texts.
std::size_t MaxEncodedSize(const QString *cells, std::size_t count);
// Writes the encoding of `count` cells to `out` (EncodedSize bytes) and
// returns the end.
std::uint8_t *Encode(const QString *cells, std::size_t count, std::uint8_t *out);
// The same of texts held elsewhere (an empty view is an empty cell).
std::size_t MaxEncodedSize(const QStringView *cells, std::size_t count);
std::uint8_t *Encode(const QStringView *cells, std::size_t count, std::uint8_t *out);
// The encoded row's cell count, its byte size and one of its cells.
std::size_t CellCount(const std::uint8_t *row);
std::size_t RowSize(const std::uint8_t *row);
QString Cell(const std::uint8_t *row, std::size_t i);
// The row's stored cells read in one pass into a caller's buffer, without a
// string made for each: cell k is out[starts[k]] up to out[starts[k + 1]].
// Their count, or -1 (nothing certain written) when there are more than
// `cells` or their characters do not fit in `room`.
std::ptrdiff_t RowChars(const std::uint8_t *row, char16_t *out, std::ptrdiff_t room,
                        std::ptrdiff_t *starts, std::size_t cells);
bool CellEquals(const std::uint8_t *row, std::size_t i, QStringView text);
// Whether the first cell holds exactly `text`. A row's first bytes are
// nearly always its counts and the first cell's header, each under 128: a
// length that differs, or an empty first cell, is told from them inline
// (asked of every row several times as pages are laid out).
inline bool FirstCellEquals(const std::uint8_t *row, QStringView text)
{
    if (row && row[0] < 0x80 && row[1] < 0x80) {
        if (row[1] == 0)
            return text.isEmpty();
        if (row[2] < 0x80 && std::size_t(row[2] >> 1) != std::size_t(text.size()))
            return false;
    }
    return CellEquals(row, 0, text);
}
std::vector<QString> Cells(const std::uint8_t *row);

// The read operations shared by PackedCells and a RowStore's rows; `Row`
// gives bytes() (nullptr for a row of no cells).
template <typename Row>
class CellReader
{
public:
    std::size_t size() const { return data() ? CellCount(data()) : 0; }
    bool empty() const { return size() == 0; }
    const QString operator[](std::size_t i) const { return cell(i); }
    const QString at(std::size_t i) const { return cell(i); }
    const QString front() const { return cell(0); }
    const QString back() const { return cell(size() - 1); }
    // See RowChars.
    std::ptrdiff_t chars(char16_t *out, std::ptrdiff_t room, std::ptrdiff_t *starts,
                         std::size_t cells) const
    {
        return RowChars(data(), out, room, starts, cells);
    }
    // Whether cell i (i < size()) holds exactly `text`, read in place.
    bool cellEquals(std::size_t i, QStringView text) const
    {
        return i == 0 ? FirstCellEquals(data(), text) : CellEquals(data(), i, text);
    }
    std::vector<QString> toVector() const
    {
        return data() ? Cells(data()) : std::vector<QString>();
    }
    operator std::vector<QString>() const { return toVector(); }

    template <typename Other>
    bool operator==(const CellReader<Other> &other) const
    {
        // A row of no cells may have no bytes at all.
        const std::uint8_t *a = empty() ? nullptr : data();
        const std::uint8_t *b = other.empty() ? nullptr : other.bytesForCompare();
        const std::size_t sizeA = a ? RowSize(a) : 0;
        const std::size_t sizeB = b ? RowSize(b) : 0;
        return sizeA == sizeB && (sizeA == 0 || std::equal(a, a + sizeA, b));
    }

    using const_iterator = IndexIterator<CellReader, QString>;
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    const std::uint8_t *bytesForCompare() const { return data(); }

private:
    const std::uint8_t *data() const { return static_cast<const Row *>(this)->bytes(); }
    QString cell(std::size_t i) const { return Cell(data(), i); }
};

} // namespace cellcodec

class PackedCells : public cellcodec::CellReader<PackedCells>
{
public:
    PackedCells() = default;
    PackedCells(std::initializer_list<QString> cells) { assign(cells.begin(), cells.size()); }
    PackedCells(const std::vector<QString> &cells) { assign(cells.data(), cells.size()); }
    PackedCells(const QString *cells, std::size_t count) { assign(cells, count); }
    PackedCells(const PackedCells &other) { copyFrom(other.bytes()); }
    // A copy of a row held elsewhere (explicit: a copy costs a block).
    template <typename Row>
    explicit PackedCells(const cellcodec::CellReader<Row> &row)
    {
        copyFrom(row.bytesForCompare());
    }
    PackedCells(PackedCells &&other) noexcept = default;
    PackedCells &operator=(const PackedCells &other)
    {
        if (this != &other)
            copyFrom(other.bytes());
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

    void set(std::size_t i, const QString &text);
    void resize(std::size_t count);

    // The encoded row (see cellcodec), nullptr for a row of no cells.
    const std::uint8_t *bytes() const { return m_data.get(); }

private:
    void assign(const QString *cells, std::size_t count);
    void copyFrom(const std::uint8_t *row);

    std::unique_ptr<std::uint8_t[]> m_data;
};
