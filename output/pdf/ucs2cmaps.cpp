#include "output/pdf/ucs2cmaps.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <hpdf.h>
#include <hpdf_encoder.h>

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

bool parseHex(QStringView text, int *value)
{
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    if (!ok || v > 0xFFFF || text.isEmpty())
        return false;
    *value = int(v);
    return true;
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
    const QString text = QString::fromLatin1(file.readAll());
    static const QRegularExpression useCMap(QStringLiteral("/([A-Za-z0-9-]+)\\s+usecmap"));
    // The expressions scan the whole file when they find nothing: a plain
    // search for their fixed words goes first.
    if (const auto m = text.contains(u"usecmap") ? useCMap.match(text)
                                                  : QRegularExpressionMatch();
        m.hasMatch()) {
        if (depth >= kMaxUseCMapDepth) {
            *error = path + QStringLiteral(": usecmap nested too deep");
            return false;
        }
        const QString base = m.captured(1);
        const QString basePath = cmapFolder() + u'/' + collectionOf(base) + u'/' + base;
        if (!parseInto(basePath, map, depth + 1, error))
            return false;
    }
    static const QRegularExpression registry(QStringLiteral("/Registry\\s*\\(([^)]*)\\)"));
    static const QRegularExpression ordering(QStringLiteral("/Ordering\\s*\\(([^)]*)\\)"));
    static const QRegularExpression supplement(QStringLiteral("/Supplement\\s+(\\d+)"));
    static const QRegularExpression wmode(QStringLiteral("/WMode\\s+1"));
    if (const auto m = registry.match(text); m.hasMatch())
        map.registry = m.captured(1);
    if (const auto m = ordering.match(text); m.hasMatch())
        map.ordering = m.captured(1);
    if (const auto m = supplement.match(text); m.hasMatch())
        map.supplement = m.captured(1).toInt();
    if (text.contains(u"/WMode") && wmode.match(text).hasMatch())
        map.vertical = true;

    // Ranges "<lo> <hi> cid" and single codes "<code> cid", inside their blocks.
    enum class Block { None, Range, Char };
    Block block = Block::None;
    const QStringView all(text);
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype stop = all.indexOf(u'\n', start);
        if (stop < 0)
            stop = all.size();
        QStringView line = all.sliced(start, stop - start).trimmed();
        start = stop + 1;
        if (line.endsWith(u"begincidrange")) {
            block = Block::Range;
            continue;
        }
        if (line.endsWith(u"begincidchar")) {
            block = Block::Char;
            continue;
        }
        if (line.startsWith(u"endcid")) {
            block = Block::None;
            continue;
        }
        if (block == Block::None || !line.startsWith(u'<'))
            continue;
        // The line's words between blanks (at most four kept; more only counted).
        QStringView parts[4];
        qsizetype count = 0;
        for (qsizetype at = 0; at < line.size();) {
            if (line[at] == u' ') {
                ++at;
                continue;
            }
            qsizetype end = line.indexOf(u' ', at);
            if (end < 0)
                end = line.size();
            if (count < 4)
                parts[count] = line.sliced(at, end - at);
            ++count;
            at = end;
        }
        auto hexOf = [](QStringView p, int *v) {
            return p.size() > 2 && p.startsWith(u'<') && p.endsWith(u'>')
                   && parseHex(p.sliced(1, p.size() - 2), v);
        };
        int lo = 0, hi = 0;
        bool ok = false;
        if (block == Block::Range && count == 3 && hexOf(parts[0], &lo)
            && hexOf(parts[1], &hi) && lo <= hi) {
            const int cid = parts[2].toInt(&ok);
            if (!ok || cid < 0 || cid + (hi - lo) > 0xFFFF)
                continue;
            for (int code = lo; code <= hi; ++code)
                map.cids[size_t(code)] = std::uint16_t(cid + (code - lo));
        } else if (block == Block::Char && count == 2 && hexOf(parts[0], &lo)) {
            const int cid = parts[1].toInt(&ok);
            if (ok && cid >= 0 && cid <= 0xFFFF)
                map.cids[size_t(lo)] = std::uint16_t(cid);
        }
    }
    return true;
}

HPDF_BOOL everyByte(HPDF_Encoder, HPDF_BYTE)
{
    return HPDF_TRUE;  // every code is two bytes
}

// libharu calls this when a font first asks for the encoder by name.
HPDF_STATUS initEncoder(HPDF_Encoder encoder)
{
    const Ucs2CMap *map = findUcs2CMap(QString::fromLatin1(encoder->name));
    if (!map)
        return HPDF_INVALID_ENCODER;
    HPDF_STATUS ret = HPDF_CMapEncoder_InitAttr(encoder);
    if (ret != HPDF_OK)
        return ret;
    auto *attr = static_cast<HPDF_CMapEncoderAttr>(encoder->attr);
    // Runs of consecutive CIDs become one range; 0xFFFF ends libharu's list.
    std::vector<HPDF_CidRange_Rec> ranges;
    for (int code = 1; code < 0xFFFF;) {
        const std::uint16_t cid = map->cids[size_t(code)];
        if (!cid) {
            ++code;
            continue;
        }
        int end = code;
        while (end + 1 < 0xFFFF && map->cids[size_t(end + 1)] == cid + (end + 1 - code))
            ++end;
        ranges.push_back({HPDF_UINT16(code), HPDF_UINT16(end), cid});
        code = end + 1;
    }
    ranges.push_back({0xFFFF, 0xFFFF, 0});
    if (HPDF_CMapEncoder_AddCMap(encoder, ranges.data()) != HPDF_OK)
        return encoder->error->error_no;
    if (HPDF_CMapEncoder_AddCodeSpaceRange(encoder, HPDF_CidRange_Rec{0x0000, 0xFFFF, 0})
        != HPDF_OK)
        return encoder->error->error_no;
    if (HPDF_CMapEncoder_AddNotDefRange(encoder, HPDF_CidRange_Rec{0x0000, 0x001F, 1})
        != HPDF_OK)
        return encoder->error->error_no;
    // The library indexes its tables by the low byte first.
    for (int code = 0; code < 0x10000; ++code)
        attr->unicode_map[code & 0xFF][code >> 8] = HPDF_UNICODE(code);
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
    if (std::all_of(map->cids.begin(), map->cids.end(), [](std::uint16_t c) { return c == 0; })) {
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
