#pragma once
// A workbook's shared-string table: texts in the order they were added, each
// found again by its text. A long run adds a text for nearly every cell, so
// the table keeps them compactly: the characters one after another in blocks
// of 64 kB, 12 bytes a text for where it lies (in blocks too), and an
// open-addressed index of text numbers (4 bytes a slot, at most half full),
// instead of a string object and a hash node apiece (about 80 bytes a text).

#include "engine/base/blockvector.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace output::excel {

class XlsSharedStrings
{
public:
    qsizetype size() const { return qsizetype(m_places.size()); }
    bool isEmpty() const { return m_places.empty(); }
    // The text of item i (0 <= i < size()); a view stays valid until clear().
    QStringView view(qsizetype i) const;
    QString operator[](qsizetype i) const { return view(i).toString(); }
    // The first item equal to `text`, -1 when none.
    int indexOf(QStringView text) const;
    // Appends `text` as a new item even when an equal one exists (an equal
    // text is still found at its first item); returns its index.
    int append(QStringView text);
    // The first item equal to `text`, appended when there is none.
    int intern(QStringView text);
    void clear();

private:
    struct Place {
        std::uint32_t block = 0;
        std::uint32_t offset = 0;  // in UTF-16 units
        std::uint32_t length = 0;
    };
    static constexpr std::size_t kBlockUnits = 32 * 1024;  // 64 kB

    // Finds the slot of `text` (hash `hash`), or the empty slot where it goes.
    std::size_t slotOf(QStringView text, std::size_t hash) const;
    void store(QStringView text);
    void grow();

    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::vector<std::size_t> m_blockSizes;  // units allocated per block
    std::size_t m_used = 0;                 // units used in the last block
    BlockVector<Place> m_places;
    std::vector<std::uint32_t> m_slots;  // item + 1, 0 when empty; a power of two long
    std::size_t m_indexed = 0;           // items in the index
};

} // namespace output::excel
