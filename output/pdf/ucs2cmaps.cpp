#include "output/pdf/ucs2cmaps.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <hpdf.h>
#include <hpdf_conf.h>
#include <hpdf_encoder.h>
#include <hpdf_list.h>
#include <hpdf_mmgr.h>

#include <sys/mman.h>

#include <array>
#include <cstring>
#include <string_view>

namespace output::pdf {

namespace {

constexpr qint64 kMaxCMapFileSize = 4 * 1024 * 1024;
constexpr int kMaxUseCMapDepth = 4;

QString collectionOf(const QString &name)
{
    if (name.startsWith(u"UniJIS"))
        return QStringLiteral("Adobe-Japan1");
    if (name.startsWith(u"UniKS"))
        return QStringLiteral("Adobe-Korea1");
    if (name.startsWith(u"UniCNS"))
        return QStringLiteral("Adobe-CNS1");
    if (name.startsWith(u"UniGB"))
        return QStringLiteral("Adobe-GB1");
    return QString();
}

// A line's blanks as QChar::isSpace counts them in Latin-1.
bool isBlank(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0;
}

// "<hex>" of at most 0xFFFF, or a decimal number of at most `limit`: the
// words of a mapping line, read from the file's bytes (the published CMaps
// are some 9,000 lines; this runs once per process before the first text).
bool readHexWord(const char *begin, const char *end, int *value)
{
    if (end - begin < 3 || *begin != '<' || end[-1] != '>')
        return false;
    unsigned v = 0;
    for (const char *p = begin + 1; p < end - 1; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        v = v * 16 + digit;
        if (v > 0xFFFF)
            return false;
    }
    *value = int(v);
    return true;
}

bool readDecimalWord(const char *begin, const char *end, int *value)
{
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end)
        return false;
    long v = 0;
    for (const char *p = begin; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
        if (v > 0xFFFF)
            return false;
    }
    *value = int(v);
    return true;
}

// The value of a hexadecimal digit, -1 for any other byte.
constexpr std::array<signed char, 256> kHexDigits = [] {
    std::array<signed char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[size_t(c)] = c >= '0' && c <= '9'   ? char(c - '0')
                       : c >= 'a' && c <= 'f' ? char(c - 'a' + 10)
                       : c >= 'A' && c <= 'F' ? char(c - 'A' + 10)
                                              : -1;
    return t;
}();

// "<hhhh>" at `p`: four hexadecimal digits between angle brackets; -1 otherwise.
int fourDigitCode(const char *p)
{
    if (p[0] != '<' || p[5] != '>')
        return -1;
    const int a = kHexDigits[static_cast<unsigned char>(p[1])];
    const int b = kHexDigits[static_cast<unsigned char>(p[2])];
    const int c = kHexDigits[static_cast<unsigned char>(p[3])];
    const int d = kHexDigits[static_cast<unsigned char>(p[4])];
    return (a | b | c | d) < 0 ? -1 : (a << 12) | (b << 8) | (c << 4) | d;
}

// The published files' own line shapes, "<hhhh> <hhhh> cid" in a range block
// and "<hhhh> cid" in a character block, single blanks between: read without
// splitting the line into words. False leaves any other line (or a value out
// of bounds) to the general reading below, which reads these the same way.
bool readPlainMapping(const char *line, const char *end, bool range, Ucs2CMap &map)
{
    const ptrdiff_t head = range ? 14 : 7;
    if (end - line <= head || line[head - 1] != ' ')
        return false;
    const int lo = fourDigitCode(line);
    const int hi = range ? (line[6] == ' ' ? fourDigitCode(line + 7) : -1) : lo;
    int cid = 0;
    if (lo < 0 || hi < lo || !readDecimalWord(line + head, end, &cid) || cid + (hi - lo) > 0xFFFF)
        return false;
    for (int code = lo; code <= hi; ++code)
        map.set(code, cid + (code - lo));
    return true;
}

bool endsWith(const char *begin, const char *end, std::string_view word)
{
    return size_t(end - begin) >= word.size()
           && std::memcmp(end - word.size(), word.data(), word.size()) == 0;
}

// The blanks a regular expression's \s takes.
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Value readers for findKeyed: each takes the text after the key's blanks
// and sets *value to the part it stands for.
bool parenthesised(QByteArrayView rest, QByteArrayView *value)
{
    if (rest.isEmpty() || rest.front() != '(')
        return false;
    const qsizetype close = rest.indexOf(')');
    if (close < 0)
        return false;
    *value = rest.sliced(1, close - 1);
    return true;
}

bool digits(QByteArrayView rest, QByteArrayView *value)
{
    qsizetype n = 0;
    while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9')
        ++n;
    *value = rest.first(n);
    return n > 0;
}

bool one(QByteArrayView rest, QByteArrayView *value)
{
    *value = rest.first(rest.isEmpty() ? 0 : 1);
    return !rest.isEmpty() && rest.front() == '1';
}

// The first "key" followed by at least `leastBlanks` blanks and a value
// `read` accepts (the header's "/Registry (Adobe)", "/WMode 1" and so on).
template <typename Read>
bool findKeyed(QByteArrayView text, QByteArrayView key, int leastBlanks, Read read,
               QByteArrayView *value)
{
    for (qsizetype at = text.indexOf(key); at >= 0; at = text.indexOf(key, at + 1)) {
        qsizetype p = at + key.size();
        int blanks = 0;
        while (p < text.size() && isSpace(text[p])) {
            ++p;
            ++blanks;
        }
        if (blanks >= leastBlanks && read(text.sliced(p), value))
            return true;
    }
    return false;
}

// The CMap a "/Name usecmap" line builds on; empty when there is none.
QByteArray usedCMapName(QByteArrayView text)
{
    const auto nameChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
               || c == '-';
    };
    for (qsizetype at = text.indexOf("usecmap"); at >= 0; at = text.indexOf("usecmap", at + 1)) {
        qsizetype end = at;
        while (end > 0 && isSpace(text[end - 1]))
            --end;
        if (end == at)
            continue;
        qsizetype start = end;
        while (start > 0 && nameChar(text[start - 1]))
            --start;
        if (start < end && start > 0 && text[start - 1] == '/')
            return text.sliced(start, end - start).toByteArray();
    }
    return QByteArray();
}

bool parseInto(const QString &path, Ucs2CMap &map, int depth, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    if (file.size() > kMaxCMapFileSize) {
        *error = path + QStringLiteral(": larger than a CMap can be");
        return false;
    }
    // Mapped where it can be: its pages come from the page cache several at
    // a time, where a copy costs a fresh page of memory per 4 KiB read (and
    // each is a fault, microseconds on a virtual machine).
    QByteArray bytes;
    QByteArrayView text;
    const qint64 size = file.size();
    if (const uchar *mapped = size > 0 ? file.map(0, size) : nullptr) {
        text = QByteArrayView(reinterpret_cast<const char *>(mapped), size);
    } else {
        bytes = file.readAll();
        text = QByteArrayView(bytes);
    }
    if (const QByteArray base = usedCMapName(text); !base.isEmpty()) {
        if (depth >= kMaxUseCMapDepth) {
            *error = path + QStringLiteral(": usecmap nested too deep");
            return false;
        }
        const QString name = QString::fromLatin1(base);
        const QString basePath = cmapFolder() + u'/' + collectionOf(name) + u'/' + name;
        if (!parseInto(basePath, map, depth + 1, error))
            return false;
    }
    QByteArrayView value;
    if (findKeyed(text, "/Registry", 0, parenthesised, &value))
        map.registry = QString::fromLatin1(value);
    if (findKeyed(text, "/Ordering", 0, parenthesised, &value))
        map.ordering = QString::fromLatin1(value);
    if (findKeyed(text, "/Supplement", 1, digits, &value))
        map.supplement = value.toByteArray().toInt();
    if (findKeyed(text, "/WMode", 1, one, &value))
        map.vertical = true;

    // Ranges "<lo> <hi> cid" and single codes "<code> cid", inside their blocks.
    enum class Block { None, Range, Char };
    Block block = Block::None;
    const char *const all = text.isEmpty() ? "" : text.data();
    const char *const allEnd = all + text.size();
    for (const char *start = all; start <= allEnd;) {
        const char *stop = static_cast<const char *>(
            std::memchr(start, '\n', size_t(allEnd - start)));
        if (!stop)
            stop = allEnd;
        const char *line = start, *lineEnd = stop;
        start = stop + 1;
        while (line < lineEnd && isBlank(static_cast<unsigned char>(*line)))
            ++line;
        while (lineEnd > line && isBlank(static_cast<unsigned char>(lineEnd[-1])))
            --lineEnd;
        if (endsWith(line, lineEnd, "begincidrange")) {
            block = Block::Range;
            continue;
        }
        if (endsWith(line, lineEnd, "begincidchar")) {
            block = Block::Char;
            continue;
        }
        if (lineEnd - line >= 6 && std::memcmp(line, "endcid", 6) == 0) {
            block = Block::None;
            continue;
        }
        if (block == Block::None || line == lineEnd || *line != '<')
            continue;
        if (readPlainMapping(line, lineEnd, block == Block::Range, map))
            continue;
        // The line's words between blanks (at most four kept; more only counted).
        const char *words[4][2] = {};
        int count = 0;
        for (const char *at = line; at < lineEnd;) {
            if (*at == ' ') {
                ++at;
                continue;
            }
            const char *end = at;
            while (end < lineEnd && *end != ' ')
                ++end;
            if (count < 4) {
                words[count][0] = at;
                words[count][1] = end;
            }
            ++count;
            at = end;
        }
        int lo = 0, hi = 0, cid = 0;
        if (block == Block::Range && count == 3 && readHexWord(words[0][0], words[0][1], &lo)
            && readHexWord(words[1][0], words[1][1], &hi) && lo <= hi) {
            if (!readDecimalWord(words[2][0], words[2][1], &cid) || cid + (hi - lo) > 0xFFFF)
                continue;
            for (int code = lo; code <= hi; ++code)
                map.set(code, cid + (code - lo));
        } else if (block == Block::Char && count == 2
                   && readHexWord(words[0][0], words[0][1], &lo)
                   && readDecimalWord(words[1][0], words[1][1], &cid)) {
            map.set(lo, cid);
        }
    }
    return true;
}

HPDF_BOOL everyByte(HPDF_Encoder, HPDF_BYTE)
{
    return HPDF_TRUE;  // every code is two bytes
}

// Every code stands for itself as Unicode in the UCS-2 CMaps.
HPDF_UNICODE codeItself(HPDF_Encoder, HPDF_UINT16 code)
{
    return code;
}

// The library frees the encoder's ranges as it would; the record, mapped
// by initEncoder, is unmapped.
void freeMappedEncoder(HPDF_Encoder encoder)
{
    auto *attr = static_cast<HPDF_CMapEncoderAttr>(encoder->attr);
    if (!attr)
        return;
    for (HPDF_List list : {attr->cmap_range, attr->notdef_range, attr->code_space_range}) {
        if (!list)
            continue;
        for (HPDF_UINT i = 0; i < list->count; ++i)
            HPDF_FreeMem(encoder->mmgr, HPDF_List_ItemAt(list, i));
        HPDF_List_Free(list);
    }
    munmap(attr, sizeof(HPDF_CMapEncoderAttr_Rec));
    encoder->attr = nullptr;
}

// libharu calls this when a font first asks for the encoder by name. The
// library's record of the encoder holds two tables by code, 128 KiB each:
// the CIDs and the Unicode values. Only the library's own making of a font
// reads them (every CID, and the Unicode value of each code with one), and
// the device makes every font from one code (PdfDevice::sparseFont) and
// looks codes up in the CMap itself (encoderCid). So the record is made of
// mapped pages of zeros holding that one code: the library zeroed both
// tables and filled them, and this filled them again, 64 pages of memory
// written for one code.
HPDF_STATUS initEncoder(HPDF_Encoder encoder)
{
    const Ucs2CMap *map = findUcs2CMap(QString::fromLatin1(encoder->name));
    if (!map || encoder->attr)
        return HPDF_INVALID_ENCODER;
    void *record = mmap(nullptr, sizeof(HPDF_CMapEncoderAttr_Rec), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (record == MAP_FAILED)
        return HPDF_FAILD_TO_ALLOC_MEM;
    auto *attr = static_cast<HPDF_CMapEncoderAttr>(record);
    encoder->attr = attr;
    encoder->free_fn = freeMappedEncoder;
    // Its table of Unicode values holds the one code too (the library's
    // making of a font reads it, see PdfDevice::sparseFont); anything else
    // that asks gets every code as itself.
    encoder->to_unicode_fn = codeItself;
    attr->cmap_range = HPDF_List_New(encoder->mmgr, HPDF_DEF_RANGE_TBL_NUM);
    attr->notdef_range = HPDF_List_New(encoder->mmgr, HPDF_DEF_ITEMS_PER_BLOCK);
    attr->code_space_range = HPDF_List_New(encoder->mmgr, HPDF_DEF_ITEMS_PER_BLOCK);
    if (!attr->cmap_range || !attr->notdef_range || !attr->code_space_range)
        return encoder->error->error_no;
    // The one code (the library refuses a font of none): the first with a
    // CID in the table's order, low byte first.
    for (int low = 0, found = 0; low < 0x100 && !found; ++low) {
        for (int high = 0; high < 0x100; ++high) {
            const int code = (high << 8) | low;
            if (const std::uint16_t cid = encoderCid(*map, code)) {
                attr->cid_map[low][high] = cid;
                attr->unicode_map[low][high] = HPDF_UNICODE(code);
                found = 1;
                break;
            }
        }
    }
    if (HPDF_CMapEncoder_AddCodeSpaceRange(encoder, HPDF_CidRange_Rec{0x0000, 0xFFFF, 0})
        != HPDF_OK)
        return encoder->error->error_no;
    if (HPDF_CMapEncoder_AddNotDefRange(encoder, HPDF_CidRange_Rec{0x0000, 0x001F, 1})
        != HPDF_OK)
        return encoder->error->error_no;
    attr->is_lead_byte_fn = everyByte;
    attr->is_trial_byte_fn = everyByte;
    qstrncpy(attr->registry, map->registry.toLatin1().constData(), HPDF_LIMIT_MAX_NAME_LEN + 1);
    qstrncpy(attr->ordering, map->ordering.toLatin1().constData(), HPDF_LIMIT_MAX_NAME_LEN + 1);
    attr->suppliment = map->supplement;
    attr->writing_mode = map->vertical ? HPDF_WMODE_VERTICAL : HPDF_WMODE_HORIZONTAL;
    attr->uid_offset = -1;
    encoder->type = HPDF_ENCODER_TYPE_DOUBLE_BYTE;
    return HPDF_OK;
}

} // namespace

std::uint16_t encoderCid(const Ucs2CMap &map, int code)
{
    return code <= 0 || code >= 0xFFFF ? 0 : map.cids[size_t(code)];
}

const std::array<const char *, 8> &ucs2CMapNames()
{
    static const std::array<const char *, 8> names = {
        "UniJIS-UCS2-H", "UniJIS-UCS2-V", "UniKS-UCS2-H", "UniKS-UCS2-V",
        "UniCNS-UCS2-H", "UniCNS-UCS2-V", "UniGB-UCS2-H", "UniGB-UCS2-V"};
    return names;
}

QString cmapFolder()
{
    const QString over = qEnvironmentVariable("NORVALE_CMAP_DIR");
    return over.isEmpty() ? QStringLiteral("/usr/share/poppler/cMap") : over;
}

std::unique_ptr<Ucs2CMap> parseCMapFile(const QString &path, QString *error)
{
    auto map = std::make_unique<Ucs2CMap>();
    QString why;
    if (!parseInto(path, *map, 0, &why)) {
        if (error)
            *error = why;
        return nullptr;
    }
    bool mapsNone = true;
    for (size_t block = 0; block < 256 && mapsNone; ++block) {
        if (!map->written.test(block))
            continue;
        const std::uint16_t *cids = map->cids.data() + block * 256;
        mapsNone = std::all_of(cids, cids + 256, [](std::uint16_t c) { return c == 0; });
    }
    if (mapsNone) {
        if (error)
            *error = path + QStringLiteral(": maps no code");
        return nullptr;
    }
    return map;
}

const Ucs2CMap *findUcs2CMap(const QString &name, QString *error)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<Ucs2CMap>> loaded;
    static QHash<QString, QString> failures;
    QMutexLocker lock(&mutex);
    if (auto it = loaded.constFind(name); it != loaded.cend())
        return it->get();
    if (auto it = failures.constFind(name); it != failures.cend()) {
        if (error)
            *error = *it;
        return nullptr;
    }
    const QString collection = collectionOf(name);
    QString why;
    std::unique_ptr<Ucs2CMap> map;
    if (collection.isEmpty())
        why = name + QStringLiteral(": not a UCS-2 CMap of this device");
    else
        map = parseCMapFile(cmapFolder() + u'/' + collection + u'/' + name, &why);
    if (!map) {
        failures.insert(name, why);
        if (error)
            *error = why;
        return nullptr;
    }
    map->name = name;
    auto shared = std::shared_ptr<Ucs2CMap>(std::move(map));
    loaded.insert(name, shared);
    return shared.get();
}

void registerUcs2Encoders(_HPDF_Doc_Rec *doc)
{
    for (const char *name : ucs2CMapNames()) {
        HPDF_Encoder encoder = HPDF_CMapEncoder_New(doc->mmgr, const_cast<char *>(name),
                                                    initEncoder);
        if (encoder)
            HPDF_Doc_RegisterEncoder(doc, encoder);
    }
}

} // namespace output::pdf
