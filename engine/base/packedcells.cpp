/*
 * Packs a row of texts into one block of bytes and reads it back. The block holds the cell count,
 * the count of stored cells, then each stored cell as a header and its characters, one byte each
 * where the whole text allows it, else UTF-16. Empty cells at the end are counted but not stored.
 * No index is kept, so reaching a cell means walking those before it. Writing takes two passes
 * that must agree: size the buffer, then encode into it. PackedCells owns such a block, null for a
 * row without cells, and edits it by unpacking and repacking the whole row.
 */
#include "engine/base/packedcells.h"

#include "engine/base/reusedstring.h"

#include <cstring>

namespace cellcodec {
namespace {

// A row holds at most 0xFFFF cells (rows hold a few hundred).
constexpr std::size_t kMaxCells = 0xFFFF;

// Seven bits go in a byte: 127 takes one, 128 two, 16384 three. This must match putVarint, since
// encode places the characters by this size before it writes the header.
std::size_t varintSize(std::size_t value)
{
    std::size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

std::uint8_t *putVarint(std::uint8_t *out, std::size_t value)
{
    // Low bits first, with the high bit set on every byte but the last: 300 becomes 0xAC 0x02.
    while (value >= 0x80) {
        *out++ = std::uint8_t(value | 0x80);
        value >>= 7;
    }
    *out++ = std::uint8_t(value);
    return out;
}

// Leaves `in` just behind the number, which is how the readers step through a row. No end is
// passed, so `in` must stand at the start of a complete number.
std::size_t getVarint(const std::uint8_t *&in)
{
    std::size_t value = 0;
    int shift = 0;
    while (*in & 0x80) {
        value |= std::size_t(*in++ & 0x7F) << shift;
        shift += 7;
    }
    value |= std::size_t(*in++) << shift;
    return value;
}

bool isNarrow(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Leading cells that must be stored: those up to the last non-empty one.
template <typename Text>
std::size_t storedCells(const Text *cells, std::size_t count)
{
    // Only the tail is dropped; an empty cell between filled ones keeps its place. "a", "", "b",
    // "" stores three cells.
    while (count > 0 && cells[count - 1].isEmpty())
        --count;
    return count;
}

// One stored cell: its length in UTF-16 units, whether it is wide, and where
// its characters begin.
struct CellText {
    std::size_t length = 0;
    bool wide = false;
    const std::uint8_t *chars = nullptr;

    std::size_t bytes() const { return wide ? length * 2 : length; }
};

CellText readCell(const std::uint8_t *&in)
{
    const std::size_t header = getVarint(in);
    // The lowest header bit is the wide flag, the rest the length: 7 means three units, wide, so
    // `in` moves on by six bytes.
    CellText cell{header >> 1, (header & 1) != 0, in};
    in += cell.bytes();
    return cell;
}

// Cell i of the row, or an empty cell when i lies among the unstored ones.
CellText findCell(const std::uint8_t *row, std::size_t i)
{
    if (!row)
        return {};
    const std::uint8_t *in = row;
    getVarint(in);
    const std::size_t stored = getVarint(in);
    if (i >= stored)
        return {};
    for (std::size_t k = 0; k < i; ++k)
        readCell(in);
    return readCell(in);
}

QString toText(const CellText &cell)
{
    if (cell.length == 0)
        return QString();
    if (!cell.wide)
        return QString::fromLatin1(reinterpret_cast<const char *>(cell.chars),
                                   qsizetype(cell.length));
    QString text(qsizetype(cell.length), Qt::Uninitialized);
    // The characters may begin at an odd address, so they are copied as bytes, not read through a
    // char16_t pointer.
    std::memcpy(text.data(), cell.chars, cell.length * 2);
    return text;
}

// The encoding's size; without reading the texts, the size were they all
// wide.
template <typename Text>
std::size_t encodedSize(const Text *cells, std::size_t count, bool readTexts)
{
    // The same clamp as in encode; if they differed, the buffer would not fit what is written.
    count = std::min(count, kMaxCells);
    const std::size_t stored = storedCells(cells, count);
    std::size_t size = varintSize(count) + varintSize(stored);
    for (std::size_t k = 0; k < stored; ++k) {
        const std::size_t length = std::size_t(cells[k].size());
        const bool narrow = readTexts && isNarrow(QStringView(cells[k]));
        size += varintSize(length << 1) + (narrow ? length : length * 2);
    }
    return size;
}

template <typename Text>
std::uint8_t *encode(const Text *cells, std::size_t count, std::uint8_t *out)
{
    count = std::min(count, kMaxCells);
    const std::size_t stored = storedCells(cells, count);
    out = putVarint(out, count);
    out = putVarint(out, stored);
    for (std::size_t k = 0; k < stored; ++k) {
        const QStringView text(cells[k]);
        const std::size_t length = std::size_t(text.size());
        const char16_t *chars = text.utf16();
        // The flag does not change the header's size: the characters go
        // behind it as bytes until one proves wider, then as UTF-16.
        std::uint8_t *at = out + varintSize(length << 1);
        std::size_t i = 0;
        while (i < length && chars[i] <= 0xFF) {
            at[i] = std::uint8_t(chars[i]);
            ++i;
        }
        const bool wide = i < length;
        // Written last, because only the scan tells the width. The shifted length is even, so the
        // flag fills a free bit. For a wide text the copy below starts again at `at`, over the
        // bytes already put there.
        putVarint(out, length << 1 | std::size_t(wide));
        if (wide)
            std::memcpy(at, chars, length * 2);
        out = at + (wide ? length * 2 : length);
    }
    return out;
}

} // namespace

std::size_t EncodedSize(const QString *cells, std::size_t count)
{
    return encodedSize(cells, count, true);
}

// An upper bound that spares the scan of the characters: "abc" alone counts 9 bytes where its
// encoding takes 6.
std::size_t MaxEncodedSize(const QString *cells, std::size_t count)
{
    return encodedSize(cells, count, false);
}

std::size_t MaxEncodedSize(const QStringView *cells, std::size_t count)
{
    return encodedSize(cells, count, false);
}

std::uint8_t *Encode(const QString *cells, std::size_t count, std::uint8_t *out)
{
    return encode(cells, count, out);
}

std::uint8_t *Encode(const QStringView *cells, std::size_t count, std::uint8_t *out)
{
    return encode(cells, count, out);
}

std::size_t CellCount(const std::uint8_t *row)
{
    const std::uint8_t *in = row;
    return getVarint(in);
}

// The block does not record its own size, so the end is found by stepping over each stored cell.
std::size_t RowSize(const std::uint8_t *row)
{
    const std::uint8_t *in = row;
    getVarint(in);
    const std::size_t stored = getVarint(in);
    for (std::size_t k = 0; k < stored; ++k)
        readCell(in);
    return std::size_t(in - row);
}

QString Cell(const std::uint8_t *row, std::size_t i)
{
    // A cell read alone is most often drawn and dropped at once (a page
    // reads some hundred): its text goes into a string the thread hands out
    // again.
    const CellText cell = findCell(row, i);
    const qsizetype n = qsizetype(cell.length);
    if (n == 0)
        return QString();
    QString &text = ReusableString(n);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    if (cell.wide) {
        std::memcpy(out, cell.chars, cell.length * 2);
    } else {
        for (qsizetype k = 0; k < n; ++k)
            out[k] = char16_t(cell.chars[k]);
    }
    return text;
}

// Lays the texts end to end; cell k spans starts[k] to starts[k + 1], so `starts` needs cells + 1
// entries. "ab", "", "c" gives 0, 2, 2, 3 and returns 3. Unstored cells get no entry. After -1 for
// lack of room, `out` and `starts` may be partly filled.
std::ptrdiff_t RowChars(const std::uint8_t *row, char16_t *out, std::ptrdiff_t room,
                        std::ptrdiff_t *starts, std::size_t cells)
{
    starts[0] = 0;
    if (!row)
        return 0;
    const std::uint8_t *in = row;
    getVarint(in);
    const std::size_t stored = getVarint(in);
    if (stored > cells)
        return -1;
    std::ptrdiff_t at = 0;
    for (std::size_t k = 0; k < stored; ++k) {
        const CellText cell = readCell(in);
        const auto n = std::ptrdiff_t(cell.length);
        if (n > room - at)
            return -1;
        if (cell.wide) {
            std::memcpy(out + at, cell.chars, cell.length * 2);
        } else {
            for (std::ptrdiff_t i = 0; i < n; ++i)
                out[at + i] = char16_t(cell.chars[i]);
        }
        at += n;
        starts[k + 1] = at;
    }
    return std::ptrdiff_t(stored);
}

bool CellEquals(const std::uint8_t *row, std::size_t i, QStringView text)
{
    // An unstored cell reads as length 0 and so equals an empty text.
    const CellText cell = findCell(row, i);
    if (cell.length != std::size_t(text.size()))
        return false;
    for (std::size_t k = 0; k < cell.length; ++k) {
        char16_t c = 0;
        if (cell.wide)
            std::memcpy(&c, cell.chars + 2 * k, 2);
        else
            c = cell.chars[k];
        if (c != text[qsizetype(k)].unicode())
            return false;
    }
    return true;
}

std::vector<QString> Cells(const std::uint8_t *row)
{
    const std::uint8_t *in = row;
    const std::size_t count = getVarint(in);
    const std::size_t stored = getVarint(in);
    // All cells start empty, so the unstored ones need no further step.
    std::vector<QString> cells(count);
    for (std::size_t k = 0; k < stored; ++k)
        cells[k] = toText(readCell(in));
    return cells;
}

} // namespace cellcodec

void PackedCells::set(std::size_t i, const QString &text)
{
    std::vector<QString> cells = toVector();
    // An index past the end changes nothing; only resize alters the number of cells.
    if (i >= cells.size())
        return;
    cells[i] = text;
    assign(cells.data(), cells.size());
}

void PackedCells::resize(std::size_t count)
{
    std::vector<QString> cells = toVector();
    cells.resize(count);
    assign(cells.data(), cells.size());
}

void PackedCells::assign(const QString *cells, std::size_t count)
{
    // No cells means a null block, which findCell and RowChars accept as a row.
    if (count == 0) {
        m_data.reset();
        return;
    }
    const std::size_t size = cellcodec::EncodedSize(cells, count);
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[size]);
    cellcodec::Encode(cells, count, data.get());
    m_data = std::move(data);
}

void PackedCells::copyFrom(const std::uint8_t *row)
{
    if (!row) {
        m_data.reset();
        return;
    }
    const std::size_t size = cellcodec::RowSize(row);
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[size]);
    std::memcpy(data.get(), row, size);
    // Replaced only after the copy, so `row` may point into the block held until now.
    m_data = std::move(data);
}
