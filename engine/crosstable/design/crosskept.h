#pragma once
// Edits of the cross table's drawing settings that have lines of their own
// ("round", the shading patterns, the merge column, the decoration bytes
// and the per-column lists): each edit changes its field, recording the old
// value (a whole list as one snapshot) under the open undo step, so that an
// undo gives back exactly what the edit changed.
// Plain C++: tested without widgets.

#include "engine/crosstable/crossobj.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace crossdesign {

// List codes of the replaced-list undo records.
constexpr int kListColours = 1;
constexpr int kListFonts = 5;
constexpr int kListColumnValues = 8;

// The values after the key of the line the block writes for `key` (any
// case); empty when it writes none.
QStringList KeptValues(const CrossSettings &settings, const QString &key);

// A column list of (column, value) pairs as a line's values, and back.
struct KeptPair {
    int column = -1;
    int value = 0;
    bool operator==(const KeptPair &) const = default;
};
std::vector<KeptPair> KeptPairs(const CrossSettings &settings, const QString &key);
QStringList PairValues(const std::vector<KeptPair> &pairs);

using ColumnList = std::vector<CrossColumnValue> CrossDrawLines::*;
using ByteList = std::vector<int> CrossDrawLines::*;
using DrawNumber = int CrossDrawLines::*;

// The list replaced by `wanted` unless equal, the old one kept for undo
// under `listCode`; 1 when it changed.
int ReplaceColumnList(CClossTblObj &cross, ColumnList list, std::vector<CrossColumnValue> wanted,
                      int listCode);
int ReplaceByteList(CClossTblObj &cross, ByteList list, std::vector<int> wanted);
// The column's entry takes `value` (appended when the column has none); a
// value equal to `removeValue` takes the entry away instead.
int SetColumnEntry(CClossTblObj &cross, ColumnList list, int column, int value, int listCode,
                   std::optional<int> removeValue = std::nullopt);
// A per-column colour list ("VerTxColor", "VerPsColor", "TytlClmTxColor",
// "TytlClmPsColor"): the column's entry takes `colour` (appended when the
// column has none); with `noneRemoves` no colour takes the entry away.
using ColourList = std::vector<CrossColorPair> CrossSettings::*;
int SetColumnColour(CClossTblObj &cross, ColourList list, int column, COLORREF colour,
                    bool noneRemoves);
// A plain drawing setting ("TYTLAMI", "AMI", "BANDAMI", "TytlMainFontKazari",
// "SamePg"), recorded as it changes.
int SetDrawNumber(CClossTblObj &cross, DrawNumber field, int value);
// "round": the corner size (16 bits) and the flag byte, recorded under the
// rounding operation; the frame's corners follow the size.
int SetRound(CClossTblObj &cross, int size, int flags);
// The merge column ("SinglMarg"): its first value (index 0) or its second
// (1), the other kept; all zero leaves no line.
int SetSingleMerge(CClossTblObj &cross, int index, int value);

// Decoration bytes per column ("FontKazari", "tytlFontKazari"): the
// columns' bytes toggled by `bits` (set bits that are on are cleared, else
// or-ed in); missing bytes up to the last column count as 0.
int ToggleStyleBytes(CClossTblObj &cross, ByteList list, const std::vector<int> &columns,
                     int bits);
// The columns' bytes set to `bits`.
int SetStyleBytes(CClossTblObj &cross, ByteList list, const std::vector<int> &columns, int bits);

} // namespace crossdesign
