#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// One iconv descriptor per direction and code, kept per thread: opening a
// descriptor costs far more than converting a short line.
struct IconvHandle {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    ~IconvHandle()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

const char *iconvName(TextCode code)
{
    switch (code) {
    case TextCode::ShiftJis: return "CP932";
    case TextCode::EucJp: return "EUC-JP-MS";
    case TextCode::Utf8: return "UTF-8";
    }
    return "UTF-8";
}

iconv_t openFallback(const char *to, const char *from, TextCode code, bool toUnicode)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1) && code == TextCode::EucJp)
        cd = toUnicode ? iconv_open(to, "EUC-JP") : iconv_open("EUC-JP", from);
    return cd;
}

// Whether a decoder of the code has opened in the process: iconv then has
// the code, and any thread's decoder opens when first asked for.
std::atomic<bool> g_decoderOpened[3];

// The thread's decoder, in its initial state unless `reset` is false (the
// reset is a call into the conversion of some five hundred instructions).
iconv_t decoderFor(TextCode code, bool reset = true)
{
    thread_local IconvHandle handles[3];
    IconvHandle &h = handles[int(code)];
    if (h.cd == reinterpret_cast<iconv_t>(-1)) {
        h.cd = openFallback("UTF-16LE", iconvName(code), code, true);
        if (h.cd != reinterpret_cast<iconv_t>(-1))
            g_decoderOpened[int(code)].store(true, std::memory_order_relaxed);
    } else if (reset) {
        iconv(h.cd, nullptr, nullptr, nullptr, nullptr);
    }
    return h.cd;
}

// Stands for the thread's decoder of a code known to open, not yet looked
// up: a Shift-JIS line mostly reads from the table of its characters alone
// (the look-up of a thread's decoder is some fifty instructions a line).
const iconv_t kDecoderDeferred = nullptr;

// The Shift-JIS decoder as decodeRuns takes it, left in its state (see
// decoderFor): deferred where one has opened before.
iconv_t shiftJisDecoderForRuns()
{
    if (g_decoderOpened[int(TextCode::ShiftJis)].load(std::memory_order_relaxed))
        return kDecoderDeferred;
    return decoderFor(TextCode::ShiftJis, false);
}

iconv_t encoderFor(TextCode code)
{
    thread_local IconvHandle handles[3];
    IconvHandle &h = handles[int(code)];
    if (h.cd == reinterpret_cast<iconv_t>(-1))
        h.cd = openFallback(iconvName(code), "UTF-16LE", code, false);
    else
        iconv(h.cd, nullptr, nullptr, nullptr, nullptr);
    return h.cd;
}

bool decodeShiftJisByRuns(const char *data, qsizetype size, QString &out);

} // namespace

QString decodeText(const char *data, qsizetype size, TextCode code, bool strict, bool *ok)
{
    if (ok)
        *ok = true;
    if (size <= 0)
        return QString();
    if (code == TextCode::Utf8) {
        QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString s = dec.decode(QByteArrayView(data, size));
        if (dec.hasError() && strict) {
            if (ok)
                *ok = false;
            return QString();
        }
        if (dec.hasError() && ok)
            *ok = false;
        return s;
    }
    // Every byte yields at most one UTF-16 unit in these codes (a surrogate
    // pair needs at least four bytes of input).
    QString out(size + 1, Qt::Uninitialized);
    if (code == TextCode::ShiftJis && decodeShiftJisByRuns(data, size, out))
        return out;
    iconv_t cd = decoderFor(code);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (ok)
            *ok = false;
        return QString();
    }
    char *in = const_cast<char *>(data);
    size_t inLeft = size_t(size);
    char *outStart = reinterpret_cast<char *>(out.data());
    char *dst = outStart;
    size_t outLeft = size_t(out.size()) * 2;
    bool clean = true;
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        if (r != size_t(-1))
            break;
        if (errno == E2BIG)
            break;  // cannot happen with the size above
        // EILSEQ or EINVAL: an invalid or cut sequence at `in`.
        clean = false;
        if (strict)
            break;
        if (outLeft < 2)
            break;
        *reinterpret_cast<char16_t *>(dst) = u'\uFFFD';
        dst += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    if (!clean && ok)
        *ok = false;
    if (!clean && strict)
        return QString();
    out.truncate((dst - outStart) / 2);
    return out;
}

namespace {

// Where the run starting at the non-ASCII byte at `at` ends: at an ASCII
// byte where a whole-line conversion is at a character's start too, so that
// converting run by run reads every byte as converting the line would. A
// character, or an invalid sequence skipped (see convertRun), may take an
// ASCII byte after its first byte (Shift-JIS 0x81-0x9F and 0xE0-0xFC, EUC-JP
// 0x81 and above) or two after 0x8F in EUC-JP: the run goes on past such bytes.
inline bool shiftJisTakesNext(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

qsizetype nonAsciiRunEnd(const unsigned char *bytes, qsizetype at, qsizetype size, TextCode code)
{
    const bool euc = code == TextCode::EucJp;
    const auto takesNext = [euc](unsigned char b) {
        return euc ? b >= 0x81 : shiftJisTakesNext(b);
    };
    qsizetype end = at + 1;
    while (end < size
           && (bytes[end] >= 0x80 || takesNext(bytes[end - 1])
               || (euc && end - 2 >= at && bytes[end - 2] == 0x8F)))
        ++end;
    return end;
}

// Converts one run into UTF-16 at dst (at most one unit a byte), each
// invalid or cut sequence replaced; answers the replacements.
int convertRun(iconv_t cd, TextCode code, const char *data, size_t size, char16_t *&dst)
{
    int count = 0;
    char *in = const_cast<char *>(data);
    size_t inLeft = size;
    char *out = reinterpret_cast<char *>(dst);
    size_t outLeft = size * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1) || errno == E2BIG)
            break;
        // An invalid or cut sequence at `in`; every byte read has put at
        // most one unit out, so there is room for the replacement.
        size_t skip = 1;
        char16_t put = u'\uFFFD';
        if (code == TextCode::EucJp) {
            const auto lead = static_cast<unsigned char>(*in);
            skip = lead == 0x8F ? 3 : lead >= 0x81 ? 2 : 1;
            put = u' ';
        }
        skip = std::min(skip, inLeft);
        *reinterpret_cast<char16_t *>(out) = put;
        out += 2;
        outLeft -= 2;
        in += skip;
        inLeft -= skip;
        ++count;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    dst = reinterpret_cast<char16_t *>(out);
    return count;
}

// Shift-JIS characters by their bytes, asked of iconv once per first byte
// and kept for the process, so that a data line's Japanese fields are looked
// up rather than converted by iconv run by run (some fifty instructions a
// byte). A unit of 0 marks bytes iconv does not read as one whole character.
struct ShiftJisBlock {
    char16_t units[256];  // by the second byte; the single bytes' block by the byte
};
constexpr int kSingleBytes = 256;  // the block of characters of one byte
std::atomic<const ShiftJisBlock *> g_shiftJisBlocks[257];

// Whether iconv reads `bytes` as one whole character, and which.
bool oneCharacter(iconv_t cd, const char *bytes, size_t size, char16_t *unit)
{
    char *in = const_cast<char *>(bytes);
    size_t inLeft = size;
    char16_t units[2] = {};
    char *out = reinterpret_cast<char *>(units);
    size_t outLeft = sizeof units;
    const bool whole = iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1) && inLeft == 0
                       && outLeft == sizeof units - 2;
    // Back to the initial state after a failure: a whole character leaves it there.
    if (!whole)
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    *unit = whole ? units[0] : u'\0';
    return whole;
}

const ShiftJisBlock *makeShiftJisBlock(int first)
{
    auto made = std::make_unique<ShiftJisBlock>();
    std::fill(std::begin(made->units), std::end(made->units), u'\0');
    iconv_t cd = decoderFor(TextCode::ShiftJis);
    if (cd != reinterpret_cast<iconv_t>(-1) && first == kSingleBytes) {
        for (int byte = 0; byte < 256; ++byte) {
            const char one = char(byte);
            oneCharacter(cd, &one, 1, &made->units[byte]);
        }
    } else if (cd != reinterpret_cast<iconv_t>(-1)) {
        // Second bytes run from 0x40 to 0xFC but for 0x7F (a pair outside
        // them is left to iconv, as any pair the table does not hold). The
        // pairs go through iconv together, a call more for each it cannot
        // read; should a pair not come out as one unit, one at a time.
        char pairs[2 * 256];
        int seconds[256];
        int count = 0;
        for (int second = 0x40; second <= 0xFC; ++second) {
            if (second == 0x7F)
                continue;
            pairs[2 * count] = char(first);
            pairs[2 * count + 1] = char(second);
            seconds[count++] = second;
        }
        char16_t units[256 + 4];
        int next = 0;
        bool oneByOne = false;
        while (next < count && !oneByOne) {
            char *in = pairs + 2 * next;
            size_t inLeft = size_t(count - next) * 2;
            char *out = reinterpret_cast<char *>(units + next);
            size_t outLeft = size_t(count - next + 4) * 2;
            const bool failed = iconv(cd, &in, &inLeft, &out, &outLeft) == size_t(-1);
            const qsizetype read = in - (pairs + 2 * next);
            const qsizetype written = out - reinterpret_cast<char *>(units + next);
            if (read % 2 != 0 || written != read) {
                oneByOne = true;
                break;
            }
            for (int k = next; k < next + int(read / 2); ++k)
                made->units[seconds[k]] = units[k];
            next += int(read / 2);
            if (failed) {
                // The pair at `next` is not a character: it stays 0.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                ++next;
            }
        }
        for (int k = next; oneByOne && k < count; ++k)
            oneCharacter(cd, pairs + 2 * k, 2, &made->units[seconds[k]]);
    }
    const ShiftJisBlock *expected = nullptr;
    if (g_shiftJisBlocks[first].compare_exchange_strong(expected, made.get(),
                                                        std::memory_order_acq_rel))
        return made.release();
    return expected;  // another thread made it first
}

// A block is made on its 16th ask, nullptr before: making one costs as
// much as some forty runs converted by iconv, which a short file would not
// earn back, but a first byte asked for sixteen times is mostly asked for
// far more (the data code's detection reads a file's first 100,000 bytes,
// and each of its kanji's first bytes waited for 64 asks there).
std::atomic<int> g_shiftJisAsks[257];
constexpr int kAsksBeforeBlock = 16;

inline const ShiftJisBlock *shiftJisBlock(int first)
{
    if (const ShiftJisBlock *known = g_shiftJisBlocks[first].load(std::memory_order_acquire))
        return known;
    if (g_shiftJisAsks[first].fetch_add(1, std::memory_order_relaxed) < kAsksBeforeBlock - 1)
        return nullptr;
    return makeShiftJisBlock(first);
}

// The Shift-JIS run from the byte at `at` converted through the blocks at
// dst, its end found on the way where nonAsciiRunEnd finds it (no run ends
// inside a character the blocks read: a first byte takes the next); that
// end, or -1, with dst unchanged, where a byte is not part of a whole
// character the blocks know (iconv then converts the run and replaces what
// it cannot read). Without `write` the run is only read through: its end
// tells that the blocks know every character, and dst is not touched.
template <bool write>
qsizetype shiftJisRun(const unsigned char *bytes, qsizetype at, qsizetype size, char16_t *&dst)
{
    const ShiftJisBlock *singles = shiftJisBlock(kSingleBytes);
    if (!singles)
        return -1;
    char16_t *out = dst;
    qsizetype i = at;
    // Kana and kanji of a run mostly share their first byte: its block, once
    // made, is looked up again only when the first byte changes (until then
    // every character asks, as the making counts them).
    int lead = -1;
    const ShiftJisBlock *block = nullptr;
    // A character at a time from `at` (not ASCII); the run goes on after it
    // while the next byte is not ASCII, or the byte before takes the next.
    do {
        const unsigned char first = bytes[i];
        char16_t unit = singles->units[first];
        if (unit) {
            ++i;
        } else {
            if (i + 1 >= size)
                return -1;
            if (first != lead) {
                lead = first;
                block = shiftJisBlock(lead);
            }
            unit = block ? block->units[bytes[i + 1]] : u'\0';
            if (!unit)
                return -1;
            i += 2;
        }
        if constexpr (write)
            *out++ = unit;
    } while (i < size && (bytes[i] >= 0x80 || shiftJisTakesNext(bytes[i - 1])));
    if constexpr (write)
        dst = out;
    return i;
}

// The text at dst run by run: ASCII bytes are the same characters in both
// codes and are copied as they are; iconv converts only the runs of other
// characters (a data line is mostly digits and commas, and iconv costs some
// fifty instructions a byte), Shift-JIS runs mostly read from the table of
// its characters instead. The decoder is put in its initial state only when
// a run needs it (`initial`: it is already), and a deferred one is looked up
// only then. Answers the replacements made;
// with `stopAtReplacement`, -1 at the first run that needs one.
int decodeRuns(iconv_t cd, TextCode code, bool initial, const char *data, qsizetype size,
               char16_t *&dst, bool stopAtReplacement)
{
    const bool table = code == TextCode::ShiftJis;
    int count = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    qsizetype at = 0;
    while (at < size) {
        // ASCII eight bytes at a time: the eight are widened with one store
        // and kept up to the first byte that is not ASCII (the units after
        // it are written over; each byte gives at most one unit, so the
        // eight fit), then the last few bytes one by one.
        while (at + 8 <= size) {
            std::uint64_t eight;
            std::memcpy(&eight, bytes + at, sizeof eight);
            const std::uint64_t high = eight & 0x8080808080808080ull;
#if defined(__SSE2__)
            const __m128i narrow = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + at));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst),
                             _mm_unpacklo_epi8(narrow, _mm_setzero_si128()));
#else
            for (int k = 0; k < 8; ++k)
                dst[k] = char16_t(bytes[at + k]);
#endif
            if (high) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
                const int ascii = __builtin_ctzll(high) >> 3;
                dst += ascii;
                at += ascii;
#endif
                break;
            }
            dst += 8;
            at += 8;
        }
        while (at < size && bytes[at] < 0x80)
            *dst++ = char16_t(bytes[at++]);
        if (at >= size)
            break;
        qsizetype runEnd = table ? shiftJisRun<true>(bytes, at, size, dst) : -1;
        if (runEnd < 0) {
            runEnd = nonAsciiRunEnd(bytes, at, size, code);
            if (cd == kDecoderDeferred)
                cd = decoderFor(code, false);
            if (!initial)
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            initial = true;
            const int replaced = convertRun(cd, code, data + at, size_t(runEnd - at), dst);
            if (replaced > 0 && stopAtReplacement)
                return -1;
            count += replaced;
        }
        at = runEnd;
    }
    return count;
}

// A Shift-JIS text read whole as decodeText reads it, run by run as
// decodeTextReplacing does. False, with `out` to be written again, where a
// run holds a byte iconv cannot read: the caller then goes the whole way
// through iconv and replaces or refuses as it does.
bool decodeShiftJisByRuns(const char *data, qsizetype size, QString &out)
{
    // Without a decoder the text cannot be read at all, ASCII or not.
    iconv_t cd = shiftJisDecoderForRuns();
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char16_t *const outStart = reinterpret_cast<char16_t *>(out.data());
    char16_t *dst = outStart;
    if (decodeRuns(cd, TextCode::ShiftJis, false, data, size, dst, true) < 0)
        return false;
    out.truncate(dst - outStart);
    return true;
}

// The first byte at or after `at` that is not ASCII, or `size`.
qsizetype nextNonAscii(const unsigned char *bytes, qsizetype at, qsizetype size)
{
#if defined(__SSE2__)
    while (at + 16 <= size) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + at));
        if (const int high = _mm_movemask_epi8(sixteen))
            return at + __builtin_ctz(unsigned(high));
        at += 16;
    }
#endif
    while (at < size && bytes[at] < 0x80)
        ++at;
    return at;
}

// Whether decodeShiftJisByRuns reads the text without a replacement, read
// the same way but without writing it: ASCII passed over sixteen bytes at a
// time, the other runs through the blocks, or iconv where the blocks do not
// know a character (it converts only such a run, into a scratch buffer).
bool shiftJisReadsByRuns(const char *data, qsizetype size)
{
    iconv_t cd = decoderFor(TextCode::ShiftJis, false);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    QVarLengthArray<char16_t, 256> scratch;
    bool initial = false;
    qsizetype at = nextNonAscii(bytes, 0, size);
    while (at < size) {
        char16_t *none = nullptr;
        qsizetype runEnd = shiftJisRun<false>(bytes, at, size, none);
        if (runEnd < 0) {
            runEnd = nonAsciiRunEnd(bytes, at, size, TextCode::ShiftJis);
            if (!initial)
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            initial = true;
            scratch.resize(runEnd - at);
            char16_t *dst = scratch.data();
            if (convertRun(cd, TextCode::ShiftJis, data + at, size_t(runEnd - at), dst) > 0)
                return false;
        }
        at = nextNonAscii(bytes, runEnd, size);
    }
    return true;
}

} // namespace

int decodeTextReplacingInto(QString &out, const char *data, qsizetype size, TextCode code)
{
    int count = 0;
    if (size <= 0) {
        out = QString();
    } else if (code == TextCode::Utf8) {
        QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        out = dec.decode(QByteArrayView(data, size));
        if (dec.hasError()) {
            // Replacement characters the text held itself are not counted.
            const qsizetype own = QByteArrayView(data, size).count("\xEF\xBF\xBD");
            count = int(out.count(QChar(0xFFFD)) - own);
        }
    } else {
        // Shift-JIS runs are mostly read from the table of its characters:
        // the decoder is put in its initial state only when a run needs it.
        const bool table = code == TextCode::ShiftJis;
        iconv_t cd = table ? shiftJisDecoderForRuns() : decoderFor(code);
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            out = QString(size, QChar(0xFFFD));
            return int(size);
        }
        // A line read after a line goes into the block of the one before.
        if (out.isDetached() && out.capacity() >= size + 1)
            out.resize(size + 1);
        else
            out = QString(size + 1, Qt::Uninitialized);
        char16_t *const outStart = reinterpret_cast<char16_t *>(out.data());
        char16_t *dst = outStart;
        count = decodeRuns(cd, code, !table, data, size, dst, false);
        out.truncate(dst - outStart);
    }
    return count;
}

QString decodeTextReplacing(const char *data, qsizetype size, TextCode code, int *replaced)
{
    QString out;
    const int count = decodeTextReplacingInto(out, data, size, code);
    if (replaced)
        *replaced = count;
    return out;
}

QString decodeText(const QByteArray &bytes, TextCode code, bool strict, bool *ok)
{
    return decodeText(bytes.constData(), bytes.size(), code, strict, ok);
}

QByteArray encodeText(const QString &text, TextCode code, bool *ok)
{
    if (ok)
        *ok = true;
    if (text.isEmpty())
        return QByteArray();
    if (code == TextCode::Utf8) {
        // A lone surrogate becomes "?", which must be reported like any other loss.
        QStringEncoder enc(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QByteArray bytes = enc.encode(text);
        if (!enc.hasError())
            return bytes;
        if (ok)
            *ok = false;
        return text.toUtf8();
    }
    iconv_t cd = encoderFor(code);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (ok)
            *ok = false;
        return QByteArray();
    }
    QByteArray out(text.size() * 3 + 4, Qt::Uninitialized);
    char *in = reinterpret_cast<char *>(const_cast<QChar *>(text.constData()));
    size_t inLeft = size_t(text.size()) * 2;
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        if (r != size_t(-1))
            break;
        if (errno == E2BIG) {
            qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = size_t(out.size() - used);
            continue;
        }
        // A character the code cannot hold (or a lone surrogate): write "?"
        // and skip one UTF-16 unit, or a whole pair.
        if (ok)
            *ok = false;
        if (outLeft < 1) {
            qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = size_t(out.size() - used);
        }
        *dst++ = '?';
        --outLeft;
        // A whole pair is skipped only when a low half really follows: a lone
        // high half must not take the next character with it.
        const char16_t u = *reinterpret_cast<char16_t *>(in);
        const char16_t next = inLeft >= 4 ? *reinterpret_cast<char16_t *>(in + 2) : 0;
        const size_t skip = (QChar::isHighSurrogate(u) && QChar::isLowSurrogate(next)) ? 4 : 2;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(dst - out.data());
    return out;
}

bool isValidIn(const QByteArray &bytes, TextCode code)
{
    return isValidIn(bytes.constData(), bytes.size(), code);
}

bool isValidIn(const char *data, qsizetype size, TextCode code)
{
    // Shift-JIS is read as decodeText reads it, without the text: its runs
    // first, then, only where a run needs a replacement, iconv over the whole.
    if (code == TextCode::ShiftJis && size > 0 && shiftJisReadsByRuns(data, size))
        return true;
    bool ok = true;
    decodeText(data, size, code, true, &ok);
    return ok;
}

namespace {

// The bytes a character takes by its first byte, as the scan below counts
// them: a Shift-JIS first byte takes the next byte whatever it is.
constexpr std::array<std::uint8_t, 256> characterLengths(TextCode code)
{
    std::array<std::uint8_t, 256> lengths{};
    for (int c = 0; c < 256; ++c) {
        if (code == TextCode::ShiftJis)
            lengths[size_t(c)] = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 2 : 1;
        else
            lengths[size_t(c)] = c == 0x8F ? 3 : (c == 0x8E || c >= 0xA1) ? 2 : 1;
    }
    return lengths;
}
constexpr std::array<std::uint8_t, 256> kShiftJisLengths = characterLengths(TextCode::ShiftJis);
constexpr std::array<std::uint8_t, 256> kEucJpLengths = characterLengths(TextCode::EucJp);

// A place near the end of the bytes where a character starts, found from
// the end: after three bytes below 0x80 in a row, the last of which is a
// character of its own in both codes (no first byte is below 0x80, and a
// character that began before the three ends within them). 0 without such.
qsizetype characterStartNearEnd(const unsigned char *p, qsizetype size)
{
    int ascii = 0;
    for (qsizetype i = size; i > 0; --i) {
        if (p[i - 1] >= 0x80)
            ascii = 0;
        else if (++ascii == 3)
            return i + 2;
    }
    return 0;
}

} // namespace

qsizetype completeCharPrefix(const char *data, qsizetype size, TextCode code)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    switch (code) {
    case TextCode::ShiftJis:
    case TextCode::EucJp: {
        const std::array<std::uint8_t, 256> &lengths =
            code == TextCode::ShiftJis ? kShiftJisLengths : kEucJpLengths;
        // The characters before that place end where it begins: only the
        // bytes after it are read.
        qsizetype i = characterStartNearEnd(p, size);
        while (i < size) {
            if (p[i] < 0x80) {
                i = SkipAsciiBlocks(p, i, size);
                if (i >= size)
                    break;
            }
            const qsizetype len = lengths[p[i]];
            if (i + len > size)
                return i;
            i += len;
        }
        return size;
    }
    case TextCode::Utf8: {
        // Find the start of the last character and check that it is whole.
        qsizetype i = size;
        int back = 0;
        while (i > 0 && back < 4 && (p[i - 1] & 0xC0) == 0x80) {
            --i;
            ++back;
        }
        if (i == 0)
            return size;
        unsigned char lead = p[i - 1];
        int need = 1;
        if (lead >= 0xF0)
            need = 4;
        else if (lead >= 0xE0)
            need = 3;
        else if (lead >= 0xC0)
            need = 2;
        if (need > back + 1)
            return i - 1;
        return size;
    }
    }
    return size;
}

} // namespace platform
