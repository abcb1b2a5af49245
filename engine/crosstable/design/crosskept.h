#pragma once
// Edits of the drawing lines a cross table keeps as read ("round", the
// shading patterns, the merge column, the decoration bytes and the
// per-column lists): each edit rewrites the one line, saving the table's
// settings for undo first, and leaves every other line as written.
// Plain C++: tested without widgets.

#include "engine/crosstable/crossobj.h"

#include <QStringList>

#include <optional>

#include <vector>

namespace crossdesign {

// The values after the key of the kept line (any case); empty when the
// table has no such line.
QStringList KeptValues(const CrossSettings &settings, const QString &key);
// The line of `key` holds `values` afterwards (none: the line goes); 1 when
// the block changed, the settings saved for undo before.
int SetKeptValues(CClossTblObj &cross, const QString &key, const QStringList &values);

// "round": the corner size, then the letters A-H for the flag bits 0-7.
QStringList RoundValues(int size, int flags);

// A column list of (column, value) pairs as a kept line's values, and back.
struct KeptPair {
    int column = -1;
    int value = 0;
    bool operator==(const KeptPair &) const = default;
};
std::vector<KeptPair> KeptPairs(const CrossSettings &settings, const QString &key);
QStringList PairValues(const std::vector<KeptPair> &pairs);
// The column's entry takes `value` (appended when the column has none); a
// value equal to `removeValue` takes the entry away instead.
int SetKeptPair(CClossTblObj &cross, const QString &key, int column, int value,
                std::optional<int> removeValue = std::nullopt);

// Decoration bytes per column ("FontKazari", "tytlFontKazari"): the
// columns' bytes toggled by `bits` (set bits that are on are cleared, else
// or-ed in); missing bytes up to the last column count as 0.
int ToggleStyleBytes(CClossTblObj &cross, const QString &key, const std::vector<int> &columns,
                     int bits);
// The columns' bytes set to `bits`.
int SetStyleBytes(CClossTblObj &cross, const QString &key, const std::vector<int> &columns,
                  int bits);

} // namespace crossdesign
