/*
 * Makes single edits to a cross table's drawing settings and reads or writes the values of kept
 * lines. A list edit builds a changed copy of the whole list and passes it to replaceList, the one
 * place here that compares lists, records the old one, stores the new one and empties PageList. An
 * equal list therefore leaves neither an undo record nor a changed table. Plain numbers go through
 * printobj::setField instead. The edits return 1 for a change and 0 for none.
 */
#include "engine/crosstable/design/crosskept.h"

#include "engine/base/formgrammar.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/model/printobjs_p.h"

#include <algorithm>

namespace crossdesign {

namespace {

// The rounding operation: the "round" value and flags are recorded under it.
constexpr int kUndoRound = 5;

// Bytes of a decoration list, at least up to the highest column asked for.
std::vector<int> styleBytes(const CrossSettings &s, ByteList list, const std::vector<int> &columns)
{
    // Works on a copy, so the table keeps its old bytes until replaceList has compared and
    // recorded them.
    std::vector<int> bytes = s.*list;
    int top = 0;
    for (int c : columns)
        top = std::max(top, c + 1);
    // Columns {2, 5} need 6 bytes, so a 3-byte list gains three zeros, while a longer list keeps
    // its tail. Callers index the result by column, so no column may be negative.
    if (int(bytes.size()) < top)
        bytes.resize(size_t(top), 0);
    return bytes;
}

template <class T, class Owner>
int replaceList(CClossTblObj &cross, std::vector<T> Owner::*list, std::vector<T> wanted,
                int listCode)
{
    std::vector<T> &field = cross.s.*list;
    if (field == wanted)
        return 0;
    // The snapshot names the member, not an address: a copied table never
    // writes into the original.
    cross.RecordListSnapshot(listCode,
                             [list, copy = field](CClossTblObj &o) { o.s.*list = copy; });
    // Must follow the snapshot, whose capture copies the old list out of this same field.
    field = std::move(wanted);
    cross.PageList.clear();
    return 1;
}

// The column's entry of a list takes `value` (appended when the column has
// none, up to `limit` entries), or is taken away when `remove`.
template <auto Value, class Entry, class Owner, class V>
int setEntry(CClossTblObj &cross, std::vector<Entry> Owner::*list, int column, V value,
             bool remove, int limit, int listCode)
{
    std::vector<Entry> entries = cross.s.*list;
    // Only the first entry of a column is found; a second one for the same column would be neither
    // changed nor erased.
    auto own = std::find_if(entries.begin(), entries.end(),
                            [column](const Entry &e) { return e.column == column; });
    if (remove) {
        if (own == entries.end())
            return 0;
        entries.erase(own);
    } else if (own != entries.end()) {
        (*own).*Value = value;
    } else {
        // A full list refuses new columns only; a column that already has an entry can still be
        // changed or removed.
        if (int(entries.size()) >= limit)
            return 0;
        Entry added;
        added.column = column;
        added.*Value = value;
        entries.push_back(added);
    }
    return replaceList(cross, list, std::move(entries), listCode);
}

} // namespace

QStringList KeptValues(const CrossSettings &s, const QString &key)
{
    QString line = CrossKeyText(s, key);
    // Only the first line counts. Without a line break indexOf gives -1, and left(-1) returns the
    // whole text.
    line = line.left(line.indexOf(u'\n'));
    QStringList out;
    for (const formfile::RecordValue &v : CrossKeptLineValues(line))
        out << v.text.toString();
    return out;
}

std::vector<KeptPair> KeptPairs(const CrossSettings &s, const QString &key)
{
    const QStringList v = KeptValues(s, key);
    std::vector<KeptPair> out;
    // Values are taken two at a time and an odd last one is dropped: "3", "1", "4" give just the
    // pair (3, 1).
    for (qsizetype i = 0; i + 1 < v.size(); i += 2)
        out.push_back({formfile::parseInt(v[i]), formfile::parseInt(v[i + 1])});
    return out;
}

QStringList PairValues(const std::vector<KeptPair> &pairs)
{
    QStringList out;
    for (const KeptPair &p : pairs)
        out << QString::number(p.column) << QString::number(p.value);
    return out;
}

int ReplaceColumnList(CClossTblObj &cross, ColumnList list, std::vector<CrossColumnValue> wanted,
                      int listCode)
{
    return replaceList(cross, list, std::move(wanted), listCode);
}

int ReplaceByteList(CClossTblObj &cross, ByteList list, std::vector<int> wanted)
{
    return replaceList(cross, list, std::move(wanted), kListColumnValues);
}

int SetColumnEntry(CClossTblObj &cross, ColumnList list, int column, int value, int listCode,
                   std::optional<int> removeValue)
{
    // With no removeValue given the test is false for every value, so each value, 0 included, is
    // stored as an entry.
    return setEntry<&CrossColumnValue::value>(cross, list, column, value,
                                              removeValue && value == *removeValue,
                                              crosslimits::kFields, listCode);
}

int SetColumnColour(CClossTblObj &cross, ColourList list, int column, COLORREF colour,
                    bool noneRemoves)
{
    // The block keeps as many colour entries as it has column slots.
    return setEntry<&CrossColorPair::color>(cross, list, column, colour,
                                            noneRemoves && colour == kNoColor,
                                            crosslimits::kSlots, kListColours);
}

int SetDrawNumber(CClossTblObj &cross, DrawNumber field, int value)
{
    const int changed =
        printobj::setField(cross.m_undo, &cross, kUndoSetting, cross.s.*field, value);
    if (changed)
        cross.PageList.clear();
    return changed;
}

int SetRound(CClossTblObj &cross, int size, int flags)
{
    CrossSettings &s = cross.s;
    // The size is masked before it is compared and stored: 0x10005 becomes 5, so a table already
    // at 5 sees no change.
    int changed = printobj::setField(cross.m_undo, &cross, kUndoRound, s.round, size & 0xFFFF);
    // The |= runs this call even when the size has already changed; a short-circuiting || would
    // skip the flags.
    changed |= printobj::setField(cross.m_undo, &cross, kUndoRound, s.roundFlags, flags & 0xFF);
    if (changed)
        cross.m_roundness = SIZE{s.round, s.round};
    return changed;
}

int SetSingleMerge(CClossTblObj &cross, int index, int value)
{
    std::vector<int> values = cross.s.SinglMarg;
    // Setting index 1 on an empty list gives {0, value}, which keeps the second value in its
    // place. The index must not be negative.
    if (int(values.size()) <= index)
        values.resize(size_t(index + 1), 0);
    values[size_t(index)] = value;
    // A merge column of 0 with nothing after it is no line at all.
    if (std::all_of(values.begin(), values.end(), [](int v) { return v == 0; }))
        values.clear();
    return replaceList(cross, &CrossDrawLines::SinglMarg, std::move(values), kListColumnValues);
}

int ToggleStyleBytes(CClossTblObj &cross, ByteList list, const std::vector<int> &columns,
                     int bits)
{
    std::vector<int> bytes = styleBytes(cross.s, list, columns);
    for (int c : columns) {
        int &b = bytes[size_t(c)];
        // Each column decides for itself, and one matching bit is enough to clear: with bits 3, a
        // byte of 1 becomes 0 and a byte of 4 becomes 7. A column listed twice is toggled twice.
        b = (b & bits) ? (b & ~bits) : (b | bits);
        b &= 0xFF;
    }
    return ReplaceByteList(cross, list, std::move(bytes));
}

int SetStyleBytes(CClossTblObj &cross, ByteList list, const std::vector<int> &columns, int bits)
{
    std::vector<int> bytes = styleBytes(cross.s, list, columns);
    // The whole byte is overwritten, so decoration bits outside `bits` are lost, and setting 0
    // leaves zero bytes in the list instead of shortening it.
    for (int c : columns)
        bytes[size_t(c)] = bits & 0xFF;
    return ReplaceByteList(cross, list, std::move(bytes));
}

} // namespace crossdesign
