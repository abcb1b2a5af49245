#include "engine/crosstable/design/crosskept.h"

#include "engine/base/formgrammar.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/crosstable/design/crosssheet.h"

#include <algorithm>
#include <optional>

namespace crossdesign {

namespace {

constexpr int kRoundLetters = 8;

// Bytes of a decoration list, at least up to the highest column asked for.
std::vector<int> styleBytes(const CrossSettings &s, const QString &key, int upTo)
{
    std::vector<int> bytes;
    for (const QString &v : KeptValues(s, key))
        bytes.push_back(formfile::parseInt(v) & 0xFF);
    if (int(bytes.size()) < upTo)
        bytes.resize(size_t(upTo), 0);
    return bytes;
}

int writeStyleBytes(CClossTblObj &cross, const QString &key, const std::vector<int> &bytes)
{
    QStringList values;
    for (int b : bytes)
        values << QString::number(b);
    return SetKeptValues(cross, key, values);
}

int highest(const std::vector<int> &columns)
{
    int top = 0;
    for (int c : columns)
        top = std::max(top, c + 1);
    return top;
}

} // namespace

QStringList KeptValues(const CrossSettings &s, const QString &key)
{
    QStringList out;
    for (const auto &[name, line] : s.keptLines) {
        if (name.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        for (const formfile::RecordValue &v : CrossKeptLineValues(line))
            out << v.text.toString();
        break;
    }
    return out;
}

int SetKeptValues(CClossTblObj &cross, const QString &key, const QStringList &values)
{
    CrossSettings next = cross.s;
    SetKeptLine(next, key, values.join(u','));
    return TakeSettings(cross, std::move(next));
}

QStringList RoundValues(int size, int flags)
{
    QString letters;
    for (int i = 0; i < kRoundLetters; ++i) {
        if (flags & (1 << i))
            letters += QChar(u'A' + i);
    }
    if (size == 0 && letters.isEmpty())
        return {};
    QStringList out{QString::number(size)};
    if (!letters.isEmpty())
        out << letters;
    return out;
}

std::vector<KeptPair> KeptPairs(const CrossSettings &s, const QString &key)
{
    const QStringList v = KeptValues(s, key);
    std::vector<KeptPair> out;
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

int SetKeptPair(CClossTblObj &cross, const QString &key, int column, int value,
                std::optional<int> removeValue)
{
    std::vector<KeptPair> pairs = KeptPairs(cross.s, key);
    auto own = std::find_if(pairs.begin(), pairs.end(),
                            [column](const KeptPair &p) { return p.column == column; });
    if (removeValue && value == *removeValue) {
        if (own == pairs.end())
            return 0;
        pairs.erase(own);
    } else if (own != pairs.end()) {
        if (own->value == value)
            return 0;
        own->value = value;
    } else {
        if (int(pairs.size()) >= crosslimits::kFields)
            return 0;
        pairs.push_back({column, value});
    }
    return SetKeptValues(cross, key, PairValues(pairs));
}

int ToggleStyleBytes(CClossTblObj &cross, const QString &key, const std::vector<int> &columns,
                     int bits)
{
    std::vector<int> bytes = styleBytes(cross.s, key, highest(columns));
    for (int c : columns) {
        int &b = bytes[size_t(c)];
        b = (b & bits) ? (b & ~bits) : (b | bits);
        b &= 0xFF;
    }
    return writeStyleBytes(cross, key, bytes);
}

int SetStyleBytes(CClossTblObj &cross, const QString &key, const std::vector<int> &columns,
                  int bits)
{
    std::vector<int> bytes = styleBytes(cross.s, key, highest(columns));
    for (int c : columns)
        bytes[size_t(c)] = bits & 0xFF;
    return writeStyleBytes(cross, key, bytes);
}

} // namespace crossdesign
