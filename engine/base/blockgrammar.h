#pragma once
// The keyed blocks of a form file ("@Table", "@Grid", "@Graph",
// "@ClossTable"): one `!"Key",value,...` line per setting. Each kind
// describes its block by one key table: a key's spelling, the fields its
// values fill and how each value is kept (a width, a colour, a fraction, a
// text), how the values map onto the fields (the first, the last, one per
// field, round and round, one per column) and when the writer writes the
// line. Lines of a shape of their own name a reader and a writer function.
// The table's order is the writer's order; the reader finds keys in any case.

#include "engine/base/formgrammar.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <variant>
#include <vector>

namespace formblock {

// ------------------------------------------------------------- key lines

// How a line names its key.
enum class KeyMark {
    Quoted,        // `!"Key",...`; the closing quote may be missing
    QuotedStrict,  // `!"Key",...`; the character before the comma is taken as the quote
    QuotedChop,    // as QuotedStrict, and so is the last character of a line without a comma
    Bang,          // `!Key,...` or `!"Key",...`
};

struct LineRules {
    KeyMark mark = KeyMark::Quoted;
    bool valuesWithoutComma = false;  // values are split even when the key has no comma
    bool commentEnds = false;         // a value that begins with "//" ends the line
    bool blanksBeforeFirst = false;   // blanks before the first value are skipped too
    bool trailingEmpty = false;       // an empty value after a final comma counts
    bool onlyCommentIsEmpty = false;  // values that are just "//" are none
};

struct KeyLine {
    QStringView line;  // the whole line
    QStringView key;   // without the mark and quotes
    QStringView rest;  // after the comma that ends the key (empty when none)
    bool hasComma = false;
    std::vector<formfile::RecordValue> values;

    int count() const { return int(values.size()); }
    int number(int i) const;    // 0 when there is no value i
    COLORREF colour(int i) const;
    COLORREF rgb(int i) const;
    double real(int i) const;
    QString text(int i, formfile::LineBreaks breaks = formfile::LineBreaks::Plain) const;
    // The text with its escapes read, quoted or not.
    QString escaped(int i, formfile::LineBreaks breaks = formfile::LineBreaks::Plain) const;
    bool empty(int i) const { return values[size_t(i)].text.trimmed().isEmpty(); }
};

// Splits a trimmed line of a block; false when it has no key mark.
bool SplitKeyLine(QStringView line, const LineRules &rules, KeyLine &out);
// The values of a record after its key, by the rules above.
std::vector<formfile::RecordValue> SplitValues(QStringView rest, const LineRules &rules);

// ----------------------------------------------------------- key writing

// One `!"Key",value,...` line; its line break goes with the writer.
class KeyWriter {
public:
    KeyWriter(QString &out, QStringView key);
    ~KeyWriter() { m_out += u'\n'; }
    KeyWriter(const KeyWriter &) = delete;
    KeyWriter &operator=(const KeyWriter &) = delete;

    KeyWriter &n(long long value);
    KeyWriter &hex(COLORREF value);
    KeyWriter &real(double value);  // six decimals
    KeyWriter &quoted(QStringView text,
                      formfile::LineBreaks breaks = formfile::LineBreaks::Plain);
    KeyWriter &raw(QStringView text);
    QString &out() { return m_out; }

private:
    QString &m_out;
};

// ------------------------------------------------------------ key tables

// How one value is read into its field and written from it.
enum class Value : std::uint8_t {
    Int,      // decimal, kept whole
    Byte,     // decimal, kept as a signed byte
    Short,    // decimal, kept as a signed 16-bit number
    UShort,   // decimal, kept as an unsigned 16-bit number
    Colour,   // hexadecimal colour; "ffffffff" reads as the unset colour
    Rgb,      // hexadecimal colour of six digits at most; "ffffffff" reads as white
    Real,     // fraction, written with six decimals
    Text,     // quoted text, line breaks as they are
    Marked,   // quoted text, CR LF as the line-break marker
    Escaped,  // text whose escapes are read whether it is quoted or not
    Zero,     // a place the reader skips and the writer fills with 0
};

// Where a value goes: a pointer to the field of the record.
using FieldPtr = std::variant<std::monostate, int *, std::int8_t *, std::int16_t *,
                              std::uint16_t *, COLORREF *, double *, QString *>;

// How the values of a line map onto the key's fields.
enum class Spread : std::uint8_t {
    Filled,     // value i to field i; 0 (an empty text) where the line has none
    Leading,    // as Filled for field 0; the other fields only where there are values
    Fixed,      // value i to field i; fields without a value keep theirs, extras are dropped
    Cyclic,     // value i to field i modulo the fields
    Last,       // every value to field 0: the last one stays
    PerColumn,  // value i to column i of one per-column field
    Kept,       // the line is kept as read (in the record's keptLines) and written back
    Own,        // the key's own reader; its writer, or its fields written as they are
};

// When the writer writes a key (keys with their own writer decide there).
enum class When : std::uint8_t { Always, NonZero, Positive, Never, Custom };

// The value kinds of a key's fields, in field order.
struct Values {
    constexpr Values() = default;
    constexpr Values(std::initializer_list<Value> list) : count(int(list.size()))
    {
        int i = 0;
        for (Value v : list)
            kinds[i++] = v;
    }
    Value kinds[12]{};
    int count = 0;
};

// One key of a kind's table. R is the record the reader fills, W the one the
// writer writes from (the same, unless the kind keeps its settings in another
// shape once set up), Env what the kind's own readers and writers need
// besides them (offsets, fonts, the column count).
template <class R, class Env, class W = R>
struct BlockKey {
    const char16_t *name;  // as the writer spells it
    Spread spread = Spread::Filled;
    Values values{};  // one per field (the first for a per-column key)
    // The field of slot i, or of column i for a per-column key.
    FieldPtr (*field)(R &record, int slot) = nullptr;
    When when = When::Always;
    bool (*whenFn)(const W &record, const Env &env) = nullptr;
    // A reader that replaces the spread, and a check run after either.
    void (*read)(R &record, KeyLine &line, Env &env) = nullptr;
    void (*after)(R &record, KeyLine &line, Env &env) = nullptr;
    // A writer that replaces the one of the spread and the `when` rule.
    void (*write)(QString &out, const W &record, const Env &env) = nullptr;
    // The field the writer writes from, when W is not R.
    FieldPtr (*source)(W &record, int slot) = nullptr;
};

// What every kind's reading and writing shares; a kind's Env derives from it.
struct EnvBase {
    bool unsupported = false;  // the read met something it could not keep
    int columnCapacity = 0;    // room of a per-column field
    int columns = 0;           // columns a per-column key writes
};

// Stores `value` read as `kind` into the field.
void StoreNumber(const FieldPtr &field, Value kind, long long value);
void StoreValue(const FieldPtr &field, Value kind, const KeyLine &line, int index);
// Writes the field as `kind` into the line.
void WriteField(KeyWriter &line, const FieldPtr &field, Value kind);
long long FieldNumber(const FieldPtr &field);

// Whether a key of a line is a table's key, in any case.
bool SameKey(QStringView name, const char16_t *key);

template <class R, class Env, class W, size_t N>
const BlockKey<R, Env, W> *FindKey(const BlockKey<R, Env, W> (&table)[N], QStringView name)
{
    for (const BlockKey<R, Env, W> &k : table) {
        if (SameKey(name, k.name))
            return &k;
    }
    return nullptr;
}

// Reads the values of a split line by its key's rule.
template <class R, class Env, class W>
void ReadKey(const BlockKey<R, Env, W> &key, R &record, KeyLine &line, Env &env)
{
    const int count = line.count();
    const int fields = key.values.count;
    const Value *kinds = key.values.kinds;
    const auto store = [&](int field, int index) {
        if (kinds[field] != Value::Zero)
            StoreValue(key.field(record, field), kinds[field], line, index);
    };
    if (key.read) {
        key.read(record, line, env);
    } else {
        switch (key.spread) {
        case Spread::Own: break;
        case Spread::Kept:
            if constexpr (requires { record.keptLines; }) {
                record.keptLines.emplace_back(QStringView(key.name).toString().toUpper(),
                                              line.line.toString());
            }
            break;
        case Spread::Filled:
            for (int f = 0; f < fields; ++f)
                store(f, f);  // a missing value reads as 0
            break;
        case Spread::Leading:
            for (int f = 0; f < fields && (f == 0 || f < count); ++f)
                store(f, f);
            break;
        case Spread::Fixed:
            for (int i = 0; i < count && i < fields; ++i)
                store(i, i);
            break;
        case Spread::Cyclic:
            for (int i = 0; i < count; ++i)
                store(i % fields, i);
            break;
        case Spread::Last:
            for (int i = 0; i < count; ++i)
                store(0, i);
            break;
        case Spread::PerColumn:
            for (int i = 0; i < count; ++i) {
                if (i >= env.columnCapacity) {
                    env.unsupported = true;
                    break;
                }
                StoreValue(key.field(record, i), kinds[0], line, i);
            }
            break;
        }
    }
    if (key.after)
        key.after(record, line, env);
}

// Writes one key of the table, if its rule says so.
template <class R, class Env, class W>
void WriteKey(QString &out, const BlockKey<R, Env, W> &key, const W &record, const Env &env)
{
    if (key.spread == Spread::Kept) {
        if constexpr (requires { record.keptLines; }) {
            for (const auto &[name, text] : record.keptLines) {
                if (QStringView(name).compare(QStringView(key.name), Qt::CaseInsensitive) == 0)
                    out += text + u'\n';
            }
        }
        return;
    }
    if (key.write) {
        key.write(out, record, env);
        return;
    }
    // A key with its own reader may still be written from its fields.
    if (key.spread == Spread::Own && !key.source)
        return;
    W &r = const_cast<W &>(record);  // the accessors give fields to write from
    const auto field = [&](int slot) {
        if constexpr (std::is_same_v<R, W>)
            return key.source ? key.source(r, slot) : key.field(r, slot);
        else
            return key.source(r, slot);
    };
    switch (key.when) {
    case When::Never: return;
    case When::NonZero:
        if (FieldNumber(field(0)) == 0)
            return;
        break;
    case When::Positive:
        if (FieldNumber(field(0)) <= 0)
            return;
        break;
    case When::Custom:
        if (!key.whenFn(record, env))
            return;
        break;
    case When::Always: break;
    }
    KeyWriter line(out, QStringView(key.name));
    if (key.spread == Spread::PerColumn) {
        for (int i = 0; i < env.columns; ++i)
            WriteField(line, field(i), key.values.kinds[0]);
        return;
    }
    const int fields = key.spread == Spread::Last ? 1 : key.values.count;
    for (int i = 0; i < fields; ++i)
        WriteField(line, field(i), key.values.kinds[i]);
}

template <class R, class Env, class W, size_t N>
void WriteKeys(QString &out, const BlockKey<R, Env, W> (&table)[N], const W &record,
               const Env &env)
{
    for (const BlockKey<R, Env, W> &k : table)
        WriteKey(out, k, record, env);
}

} // namespace formblock
