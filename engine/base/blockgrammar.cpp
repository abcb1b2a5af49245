// The keyed blocks of a form file: line splitting, value storing and writing.

#include "engine/base/blockgrammar.h"

namespace formblock {

using formfile::RecordValue;

// A value the line does not have reads as 0, so short lines need no special case in the callers.
// The index must not be negative, since just the upper end is tested; the same holds for the other
// readers.
int KeyLine::number(int i) const
{
    return i < count() ? formfile::parseInt(values[size_t(i)].text) : 0;
}

COLORREF KeyLine::colour(int i) const
{
    return i < count() ? formfile::parseColor(values[size_t(i)].text) : 0u;
}

COLORREF KeyLine::rgb(int i) const
{
    // A colour stored as not set becomes white here, while a missing value comes from colour() as
    // 0.
    const COLORREF c = colour(i);
    return c == kColorNotSet ? 0xFFFFFFu : c;
}

double KeyLine::real(int i) const
{
    return i < count() ? formfile::parseDouble(values[size_t(i)].text) : 0.0;
}

QString KeyLine::text(int i, formfile::LineBreaks breaks) const
{
    return i < count() ? formfile::valueText(values[size_t(i)], breaks) : QString();
}

QString KeyLine::escaped(int i, formfile::LineBreaks breaks) const
{
    // Takes the text alone, so unlike text() it does not pass on whether the value was quoted.
    return i < count() ? formfile::unescapeText(values[size_t(i)].text, breaks) : QString();
}

bool SameKey(QStringView name, const char16_t *key)
{
    // Keys are ASCII: letters are compared without their case, and a line's
    // key with other characters gets the full comparison of any case.
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = name[i].unicode();
        const char16_t b = key[i];
        // The name is longer than the key; stopping here also keeps the loop from reading past the
        // key's terminator.
        if (b == 0)
            return false;
        if (a == b)
            continue;
        if (a >= 0x80)
            return name.compare(QStringView(key), Qt::CaseInsensitive) == 0;
        // Setting bit 0x20 folds capitals to small letters, but it also maps "[" to "{". The range
        // test after it keeps such pairs different.
        const char16_t lower = a | 0x20;
        if (lower != (b | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    // The name matched as far as it goes; this refuses a name that is just the beginning of a
    // longer key.
    return key[n] == 0;
}

std::vector<RecordValue> SplitValues(QStringView rest, const LineRules &rules)
{
    std::vector<RecordValue> values;
    const qsizetype n = rest.size();
    qsizetype pos = 0;
    bool afterComma = false;
    // pos may equal n, so that the empty value after a final comma is seen; an empty rest likewise
    // gives one empty value.
    while (pos <= n) {
        if (afterComma || rules.blanksBeforeFirst) {
            while (pos < n && rest[pos] == u' ')
                ++pos;
        }
        // A comment is recognised just where a value would begin: in "1,2 // x" the second value
        // is "2 // x".
        if (rules.commentEnds && rest.sliced(pos).startsWith(u"//"))
            break;
        RecordValue v;
        qsizetype next = n;  // the separating comma, or n
        if (pos < n && rest[pos] == u'"') {
            // A quoted value runs to the first quote before a comma or the end.
            v.quoted = true;
            qsizetype close = -1;
            for (qsizetype i = pos + 1; i < n; ++i) {
                // Quotes inside a value need no escape unless a comma follows them: "a"b",5 gives
                // a"b and then 5.
                if (rest[i] == u'"' && (i + 1 == n || rest[i + 1] == u',')) {
                    close = i;
                    break;
                }
            }
            if (close < 0) {
                // Without a closing quote the value takes the remaining text, commas included, and
                // next stays n, which ends the loop.
                v.text = rest.sliced(pos + 1);
            } else {
                v.text = rest.sliced(pos + 1, close - pos - 1);
                next = close + 1;
            }
        } else {
            const qsizetype comma = rest.indexOf(u',', pos);
            next = comma < 0 ? n : comma;
            v.text = rest.sliced(pos, next - pos);
            // "1," gives one value here, or two, the second empty, when trailingEmpty is set. A
            // quoted empty value at the end is kept either way.
            if (afterComma && next == n && v.text.isEmpty() && !rules.trailingEmpty)
                break;
        }
        values.push_back(v);
        if (next >= n)
            break;
        pos = next + 1;
        afterComma = true;
    }
    return values;
}

// Splits at the first comma: the key lies before it, the values after it. The rules decide how
// strictly the quotes around the key are taken. When the line does not start with the mark, just
// out.line has been changed, so the other members may still hold an earlier line's data.
bool SplitKeyLine(QStringView line, const LineRules &rules, KeyLine &out)
{
    out.line = line;
    const bool quotedMark = rules.mark != KeyMark::Bang;
    if (!line.startsWith(quotedMark ? QStringView(u"!\"") : QStringView(u"!")))
        return false;
    const qsizetype comma = line.indexOf(u',');
    const qsizetype start = quotedMark ? 2 : 1;
    out.hasComma = comma >= 0;
    // The length cannot be negative: the mark just tested contains no comma, so the first comma
    // lies at or after start.
    QStringView key = comma < 0 ? line.sliced(start) : line.sliced(start, comma - start);
    switch (rules.mark) {
    case KeyMark::QuotedStrict:
        // With a comma the last character goes whatever it is; without one, just a quote goes.
        // QuotedChop cuts in both cases, so the line !"End gives the key End under this rule and
        // En under that one.
        if (comma >= 0 ? !key.isEmpty() : key.endsWith(u'"'))
            key.chop(1);
        break;
    case KeyMark::QuotedChop:
        if (!key.isEmpty())
            key.chop(1);
        break;
    case KeyMark::Quoted:
        if (key.endsWith(u'"'))
            key.chop(1);
        break;
    case KeyMark::Bang:
        if (key.startsWith(u'"'))
            key = key.sliced(1);
        if (key.endsWith(u'"'))
            key.chop(1);
        break;
    }
    out.key = key;
    out.rest = comma < 0 ? QStringView() : line.sliced(comma + 1);
    out.values.clear();
    // Just a bare "//" counts as empty here; a comment with text after it goes on to SplitValues.
    if (rules.onlyCommentIsEmpty && (out.rest.isEmpty() || out.rest == u"//"))
        return true;
    // Without a comma rest is empty, so valuesWithoutComma yields one empty value rather than
    // none.
    if (comma >= 0 || rules.valuesWithoutComma)
        out.values = SplitValues(out.rest, rules);
    return true;
}

// ------------------------------------------------------------------ writing

KeyWriter::KeyWriter(QString &out, QStringView key) : m_out(out)
{
    // The key goes out at once, and each later call puts a comma before its value. Values
    // therefore appear in call order, and these calls do not end the line.
    m_out += u"!\"";
    m_out += key;
    m_out += u'"';
}

KeyWriter &KeyWriter::n(long long value)
{
    m_out += u',';
    formfile::appendInt(m_out, value);
    return *this;
}

KeyWriter &KeyWriter::hex(COLORREF value)
{
    m_out += u',';
    formfile::appendColor(m_out, value);
    return *this;
}

KeyWriter &KeyWriter::real(double value)
{
    m_out += u',';
    // Fixed notation with six decimals and a point in any locale: 1.5 is written as 1.500000.
    m_out += QString::number(value, 'f', 6);
    return *this;
}

KeyWriter &KeyWriter::quoted(QStringView text, formfile::LineBreaks breaks)
{
    m_out += u',';
    m_out += formfile::quotedText(text, breaks);
    return *this;
}

KeyWriter &KeyWriter::raw(QStringView text)
{
    // The text goes out without quotes, so a comma inside it would separate two values when the
    // line is read back.
    m_out += u',';
    m_out += text;
    return *this;
}

// ------------------------------------------------------------------ fields

namespace {

// Wraps the number to the width of its kind, whatever the width of the field: 200 as Byte becomes
// -56 even in an int, and 65535 becomes -1 as Short but stays 65535 as UShort.
long long kept(Value kind, long long value)
{
    switch (kind) {
    case Value::Byte: return std::int8_t(value);
    case Value::Short: return std::int16_t(value);
    case Value::UShort: return std::uint16_t(value);
    default: return value;
    }
}

} // namespace

// Writes through whichever number pointer the variant holds, after narrowing by kind. An empty
// variant or a string pointer is left alone, so a table entry without a number field does no harm.
void StoreNumber(const FieldPtr &field, Value kind, long long value)
{
    const long long v = kept(kind, value);
    std::visit(
        [v](auto p) {
            using P = decltype(p);
            if constexpr (!std::is_same_v<P, std::monostate> && !std::is_same_v<P, QString *>)
                *p = std::remove_pointer_t<P>(v);
        },
        field);
}

void StoreValue(const FieldPtr &field, Value kind, const KeyLine &line, int index)
{
    switch (kind) {
    // The value on the line is skipped and the field keeps what it had; WriteField puts a 0 in
    // this place so that later values keep their positions.
    case Value::Zero: return;
    case Value::Colour:
    case Value::Rgb:
        // Passed on as Int because kept() leaves that kind unchanged, so no colour bits are cut
        // off before the store.
        StoreNumber(field, Value::Int, kind == Value::Rgb ? line.rgb(index) : line.colour(index));
        return;
    case Value::Real:
        // The pointer type must match the kind; otherwise the field is not touched.
        if (auto *const *d = std::get_if<double *>(&field))
            **d = line.real(index);
        return;
    case Value::Text:
    case Value::Marked:
        if (auto *const *t = std::get_if<QString *>(&field))
            **t = line.text(index, kind == Value::Marked ? formfile::LineBreaks::Marker
                                                         : formfile::LineBreaks::Plain);
        return;
    case Value::Escaped:
        if (auto *const *t = std::get_if<QString *>(&field))
            **t = line.escaped(index);
        return;
    default: StoreNumber(field, kind, line.number(index)); return;
    }
}

// Reads a number field back in one common type; a double loses its fraction, and an empty variant
// or a string gives 0.
long long FieldNumber(const FieldPtr &field)
{
    return std::visit(
        [](auto p) -> long long {
            using P = decltype(p);
            if constexpr (std::is_same_v<P, std::monostate> || std::is_same_v<P, QString *>)
                return 0;
            else
                return static_cast<long long>(*p);
        },
        field);
}

// The counterpart of StoreValue, one value per call. For real and text kinds the pointer must
// match: otherwise neither comma nor value is written, and the values after it move up one place.
void WriteField(KeyWriter &line, const FieldPtr &field, Value kind)
{
    switch (kind) {
    case Value::Zero: line.n(0); return;
    case Value::Colour:
    // Written as stored, so a colour that was not set and was read as Rgb goes out as white.
    case Value::Rgb: line.hex(COLORREF(FieldNumber(field))); return;
    case Value::Real:
        if (auto *const *d = std::get_if<double *>(&field))
            line.real(**d);
        return;
    case Value::Text:
    case Value::Escaped:
    case Value::Marked:
        if (auto *const *t = std::get_if<QString *>(&field))
            line.quoted(**t, kind == Value::Marked ? formfile::LineBreaks::Marker
                                                   : formfile::LineBreaks::Plain);
        return;
    default: line.n(FieldNumber(field)); return;
    }
}

} // namespace formblock
