#include "output/pdf/pdfdevice.h"

#include "engine/base/sinks/deflatesink.h"
#include "engine/base/sinks/deterministic.h"
#include "engine/device/fontanalyze.h"
#include "output/pdf/pdfnumber.h"
#include "output/pdf/ucs2cmaps.h"
#include "platform/fontsubst.h"
#include "platform/codepage.h"
#include "platform/dc/fontcell.h"
#include "platform/fontsubset.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegion>
#include <QRegularExpression>

#include <hpdf_doc.h>
#include <hpdf_font.h>
#include <hpdf_fontdef.h>
#include <hpdf_list.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace output::pdf {

namespace {

constexpr double kDegToRad = 0.01745328888888889;  // pi taken as 3.141592
constexpr const char *kDefaultFaceKey = "既定フォント";
constexpr const char *kDefaultFont = "MS-Mincyo";
// Images beyond this many pixels are refused (a one-line problem, nothing drawn).
constexpr qint64 kMaxImagePixels = qint64(1) << 28;

bool samePen(const GDIOBJINFO &a, const GDIOBJINFO &b)
{
    return a.pen.lopnStyle == b.pen.lopnStyle && a.pen.lopnWidth.x == b.pen.lopnWidth.x
           && a.pen.lopnColor == b.pen.lopnColor && a.styleEntries == b.styleEntries;
}

bool sameBrush(const GDIOBJINFO &a, const GDIOBJINFO &b)
{
    return a.brush.lbStyle == b.brush.lbStyle && a.brush.lbColor == b.brush.lbColor
           && a.brush.lbHatch == b.brush.lbHatch && a.pattern.bits == b.pattern.bits
           && std::memcmp(&a.pattern.header, &b.pattern.header, sizeof a.pattern.header) == 0;
}

bool sameFont(const GDIOBJINFO &a, const GDIOBJINFO &b)
{
    return std::memcmp(&a.font, &b.font, sizeof a.font) == 0 && a.face.filePath == b.face.filePath
           && a.face.faceIndex == b.face.faceIndex && a.face.scripts == b.face.scripts
           && a.face.ascent == b.face.ascent && a.face.descent == b.face.descent
           && a.face.unitsPerEm == b.face.unitsPerEm;
}

bool sameRecord(const GDIOBJINFO &a, const GDIOBJINFO &b)
{
    if (a.kind != b.kind || a.used != b.used)
        return false;
    switch (a.kind) {
    case 1: return sameBrush(a, b);
    case 2: return samePen(a, b);
    case 3: return sameFont(a, b);
    default: return true;
    }
}

bool isPrivateUse(char16_t c)
{
    return c >= 0xE000 && c <= 0xF8FE;
}

// The Japanese UCS-2 CMaps give U+007C (vertical line) the CID of the broken
// bar and U+00A6 (broken bar) that of the vertical line, the reverse of their
// character collection's own Unicode table, by which a reader draws a named
// face and reads the text back (the collection's later UTF-16 CMaps map them
// the other way round). Under them each of the two is written as the other,
// so that both are drawn and read as themselves.
bool swapsBars(HPDF_Font font)
{
    const auto *attr = font ? static_cast<HPDF_FontAttr>(font->attr) : nullptr;
    if (!attr || !attr->encoder)
        return false;
    const char *name = attr->encoder->name;
    return std::strcmp(name, ucs2CMapNames()[0]) == 0 || std::strcmp(name, ucs2CMapNames()[1]) == 0;
}

// The code a character is written as: itself, or the other bar (swapsBars).
inline char16_t writtenCode(char16_t c, bool swapBars)
{
    return swapBars && (c == u'|' || c == u'\u00A6') ? char16_t(c ^ (u'|' ^ u'\u00A6')) : c;
}

// The CMap of a face's scripts (2 Japanese, 8/32 Korean, 16 traditional
// Chinese, 4 simplified Chinese), horizontal or vertical.
int cmapIndex(int scripts, bool vertical)
{
    int base = 0;
    if (scripts & 2)
        base = 0;
    else if (scripts & (8 | 32))
        base = 2;
    else if (scripts & 16)
        base = 4;
    else if (scripts & 4)
        base = 6;
    return base + (vertical ? 1 : 0);
}

int charClass(char16_t c, bool vertical, bool embedded)
{
    if (!vertical)
        return 0;
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F))
        return 1;
    if (c >= 0x2500 && c <= 0x257F)
        return 2;
    if (embedded) {
        // Lines, dots, arrows and brackets, as the screens turn them.
        if (platform::turnsInVerticalFace(c))
            return 2;
        if (c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF0E)
            return 3;
    }
    if (c >= 0xE000 && c <= 0xF8FF)
        return 4;
    return 0;
}

const QRegularExpression &dateForm()
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
    return re;
}

const QRegularExpression &timeForm()
{
    static const QRegularExpression re(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    return re;
}

// A JavaScript string literal's body: quotes, back slashes and line breaks
// escaped so that no text can end the literal.
QString scriptLiteral(const QString &text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\'': out += QStringLiteral("\\'"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case 0x2028: out += QStringLiteral("\\u2028"); break;
        case 0x2029: out += QStringLiteral("\\u2029"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// Bytes in memory (a font file's, a page's compressed content), read as the
// library reads a file: a read past the end gives what there is and "end of
// stream", a seek may go past the end.
struct MappedFont {
    const uchar *bytes = nullptr;
    HPDF_UINT size = 0;
    HPDF_UINT at = 0;
};

HPDF_STATUS readMappedFont(HPDF_Stream stream, HPDF_BYTE *into, HPDF_UINT *size)
{
    auto *font = static_cast<MappedFont *>(stream->attr);
    const HPDF_UINT left = font->at < font->size ? font->size - font->at : 0;
    const HPDF_UINT count = std::min(*size, left);
    // The library reads a face's tables a field at a time (some 130,000
    // reads of two or four bytes a face): those are copied without a call.
    const HPDF_BYTE *from = font->bytes + font->at;
    if (count == 2) {
        std::memcpy(into, from, 2);
    } else if (count == 4) {
        std::memcpy(into, from, 4);
    } else {
        std::memcpy(into, from, count);
    }
    font->at += count;
    if (count == *size)
        return HPDF_OK;
    std::memset(into + count, 0, *size - count);
    *size = count;
    return HPDF_STREAM_EOF;
}

HPDF_STATUS seekMappedFont(HPDF_Stream stream, HPDF_INT pos, HPDF_WhenceMode mode)
{
    auto *font = static_cast<MappedFont *>(stream->attr);
    const qint64 base = mode == HPDF_SEEK_CUR ? qint64(font->at)
                        : mode == HPDF_SEEK_END ? qint64(font->size)
                                                : 0;
    const qint64 to = base + pos;
    if (to < 0 || to > qint64(std::numeric_limits<HPDF_UINT>::max()))
        return HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, 0);
    font->at = HPDF_UINT(to);
    return HPDF_OK;
}

HPDF_INT32 tellMappedFont(HPDF_Stream stream)
{
    return HPDF_INT32(static_cast<MappedFont *>(stream->attr)->at);
}

HPDF_UINT32 sizeOfMappedFont(HPDF_Stream stream)
{
    return static_cast<MappedFont *>(stream->attr)->size;
}

// A TrueType font read from its file mapped into memory: the library's own
// file reader goes through the C stream for every two or four bytes (some
// 130,000 calls for a Japanese face). A face the document references without
// embedding it is read only while it is loaded; an embedded one keeps the
// stream (the library reads glyphs from it as they are drawn), so its
// mapping must stay as long as the document. Null when the library refuses
// the font here (a face of that name already loaded among them): the caller
// then asks the library's file loader, which reports the problem as before.
const char *loadMappedTrueType(HPDF_Doc doc, MappedFont &font, int index, bool embed)
{
    HPDF_Stream stream = HPDF_CallbackReader_New(doc->mmgr, readMappedFont, seekMappedFont,
                                                 tellMappedFont, sizeOfMappedFont, &font);
    if (!stream)
        return nullptr;
    // The loader takes the stream over and frees it when it fails, or once
    // the font is read unless the font is embedded.
    const HPDF_BOOL embedding = embed ? HPDF_TRUE : HPDF_FALSE;
    HPDF_FontDef def = index >= 0 ? HPDF_TTFontDef_Load2(doc->mmgr, stream, HPDF_UINT(index),
                                                         embedding)
                                  : HPDF_TTFontDef_Load(doc->mmgr, stream, embedding);
    if (!def) {
        HPDF_ResetError(doc);
        return nullptr;
    }
    if (HPDF_Doc_FindFontDef(doc, def->base_font)
        || HPDF_List_Add(doc->fontdef_list, def) != HPDF_OK) {
        HPDF_FontDef_Free(def);
        HPDF_ResetError(doc);
        return nullptr;
    }
    if (embed) {
        // The subset's tag, the next of the document's as the library's own
        // loader gives it ("HPDFAA", "HPDFAB", ...).
        if (doc->ttfont_tag[0] == 0) {
            std::memcpy(doc->ttfont_tag, "HPDFAA", 6);
        } else {
            for (int i = 5; i >= 0; --i) {
                if (++doc->ttfont_tag[i] <= 'Z')
                    break;
                doc->ttfont_tag[i] = 'A';
            }
        }
        HPDF_TTFontDef_SetTagName(def, reinterpret_cast<char *>(doc->ttfont_tag));
    }
    return def->base_font;
}

// Maps the font file `file` names into `font`; false when it cannot be
// opened or mapped, or is larger than the library can read.
bool mapFontFile(QFile &file, MappedFont &font)
{
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0
        || file.size() > qint64(std::numeric_limits<HPDF_INT>::max()))
        return false;
    font.bytes = file.map(0, file.size());
    font.size = HPDF_UINT(file.size());
    return font.bytes != nullptr;
}

const char *loadReferencedTrueType(HPDF_Doc doc, const QString &path, int index)
{
    QFile file(path);
    MappedFont font;
    return mapFontFile(file, font) ? loadMappedTrueType(doc, font, index, false) : nullptr;
}

QString openScript(const char *name, const char *comparison, const QString &alert,
                   const QString &date, const QString &time)
{
    QString s;
    s += QStringLiteral("function %1( limitdatetimestr )").arg(QLatin1String(name));
    s += u'{';
    s += QStringLiteral("var limitdatetime = ( new Date( limitdatetimestr)).getTime();");
    s += QStringLiteral("var nowdatetime   = ( new Date()).getTime();");
    s += QStringLiteral("if( %1 < 0 ) { ").arg(QLatin1String(comparison));
    if (!alert.isEmpty())
        s += QStringLiteral("app.alert( \"") + scriptLiteral(alert) + QStringLiteral("\");");
    s += QStringLiteral("app.execMenuItem(\"Close\");");
    s += QStringLiteral("};};");
    s += QStringLiteral("%1(\"").arg(QLatin1String(name)) + scriptLiteral(date) + u' '
         + scriptLiteral(time) + QStringLiteral("\");");
    return s;
}

// Writes page content through a pointer into room made first: a text writes
// dozens of numbers and codes, each of them an append of its own otherwise.
// Nothing else may write the page buffer while a writer lives.
// The sine and cosine of a text's turn. Most texts are not turned: the sine
// of a zero is that zero (with its sign) and its cosine one, as the library
// answers, without its call.
inline double sinOf(double a) { return a == 0 ? a : std::sin(a); }

inline double cosOf(double a) { return a == 0 ? 1.0 : std::cos(a); }

// A font's angle turns its text clockwise on the page: a line runs along
// (cos a, -sin a) and a vertical column along (-sin a, -cos a), in page
// space (y up). In logical units y is flipped once more in MM_TEXT.
struct TextTurn {
    double cos, sin, yFlip;
    double lineX(double d) const { return cos * d; }
    double lineY(double d) const { return -yFlip * sin * d; }
    double columnX(double d) const { return -sin * d; }
    double columnY(double d) const { return -yFlip * cos * d; }
};

// The letter after the back slash that a byte takes inside a literal
// string, 0 for a byte written as it is.
constexpr std::array<char, 256> kLiteralEscapes = [] {
    std::array<char, 256> escapes{};
    escapes['('] = '(';
    escapes[')'] = ')';
    escapes['\\'] = '\\';
    escapes['\r'] = 'r';
    escapes['\n'] = 'n';
    return escapes;
}();

class ContentWriter
{
public:
    ContentWriter(ContentBuffer &out, qsizetype room) : m_out(out), m_p(out.room(room)) {}
    ~ContentWriter() { m_out.setEnd(m_p); }
    ContentWriter(const ContentWriter &) = delete;
    ContentWriter &operator=(const ContentWriter &) = delete;

    template <size_t N>
    void text(const char (&literal)[N])
    {
        std::memcpy(m_p, literal, N - 1);
        m_p += N - 1;
    }
    // A number as pdfNumber writes it, and a blank.
    void number(double v, int decimals)
    {
        m_p = writePdfNumber(m_p, v, decimals, true);
        *m_p++ = ' ';
    }
    // A colour component (0 to 255) as a share of 255 with three places,
    // and a blank: the texts of the 256 components are made once.
    void component(int value)
    {
        struct Text {
            char bytes[8];
            int length;
        };
        static const std::array<Text, 256> texts = [] {
            std::array<Text, 256> made{};
            for (int i = 0; i < 256; ++i) {
                char buffer[kMaxPdfNumberLength];
                const char *end = writePdfNumber(buffer, i / 255.0, 3, true);
                made[size_t(i)].length = int(end - buffer);
                std::memcpy(made[size_t(i)].bytes, buffer, size_t(made[size_t(i)].length));
            }
            return made;
        }();
        const Text &text = texts[size_t(value & 0xFF)];
        std::memcpy(m_p, text.bytes, sizeof text.bytes);
        m_p += text.length;
        *m_p++ = ' ';
    }
    // The same with two places, the page's coordinates and lengths.
    [[gnu::always_inline]] void number(double v)
    {
        m_p = m_out.numberMemo().write(m_p, v);
        *m_p++ = ' ';
    }
    // A number as pdfFixed writes it.
    void fixed(double v, int decimals) { m_p = writePdfNumber(m_p, v, decimals, false); }
    // The same, copied from `kept` where the text of the same value was
    // made before (the places of one `decimals` only): a text's adjustments
    // between glyphs come from a few widths.
    template <typename Kept>
    void fixed(double v, int decimals, Kept &kept)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        constexpr size_t places = std::tuple_size_v<Kept>;
        static_assert(places >= 2 && (places & (places - 1)) == 0, "the index takes whole bits");
        auto &line = kept[(bits * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(places))];
        if (line.length != 0 && line.bits == bits) {
            std::memcpy(m_p, line.text, line.length);
            m_p += line.length;
            return;
        }
        char *const start = m_p;
        m_p = writePdfNumber(m_p, v, decimals, false);
        const auto length = size_t(m_p - start);
        if (length <= sizeof line.text) {
            line.bits = bits;
            line.length = std::uint8_t(length);
            std::memcpy(line.text, start, length);
        }
    }
    // "(..)": a 16-bit code as the UCS-2 CMaps take it, high byte first.
    void code(char16_t c)
    {
        *m_p++ = '(';
        codeBytes(c);
        *m_p++ = ')';
    }
    // The two bytes of a code inside a longer string, as a literal string
    // holds them: half the bytes of hexadecimal digits, so that a page has
    // less to compress. The delimiters and the back slash are escaped, and
    // so are the line ends, which a reader would otherwise normalise.
    void codeBytes(char16_t c)
    {
        const auto high = static_cast<unsigned char>(c >> 8);
        const auto low = static_cast<unsigned char>(c & 0xFF);
        // Most codes have neither byte escaped: both stored at once.
        if (!(kLiteralEscapes[high] | kLiteralEscapes[low])) {
            m_p[0] = char(high);
            m_p[1] = char(low);
            m_p += 2;
            return;
        }
        literalByte(char(high));
        literalByte(char(low));
    }

    // The same for codes none of whose bytes is escaped: stored as they are.
    void plainCodeBytes(const char16_t *codes, qsizetype count)
    {
        for (qsizetype k = 0; k < count; ++k) {
            m_p[2 * k] = char(codes[k] >> 8);
            m_p[2 * k + 1] = char(codes[k] & 0xFF);
        }
        m_p += 2 * count;
    }

    void literalByte(char b)
    {
        // Most bytes stand for themselves: one look in a table tells.
        const char escape = kLiteralEscapes[static_cast<unsigned char>(b)];
        if (!escape) {
            *m_p++ = b;
            return;
        }
        m_p[0] = '\\';
        m_p[1] = escape;
        m_p += 2;
    }

    // Where the next byte goes.
    char *at() const { return m_p; }

    // The first `length` bytes of a short text kept in an array, copied
    // whole (one move of a known size, where the room allows it).
    template <size_t N>
    void kept(const char (&text)[N], size_t length)
    {
        std::memcpy(m_p, text, N);
        m_p += length;
    }

    void chars(const char *text, size_t length)
    {
        std::memcpy(m_p, text, length);
        m_p += length;
    }

    // Bytes written before, as they are.
    void bytes(const QByteArray &written)
    {
        std::memcpy(m_p, written.constData(), size_t(written.size()));
        m_p += written.size();
    }

    // Room for n numbers with their blanks.
    static constexpr qsizetype numbers(qsizetype n) { return n * (kMaxPdfNumberLength + 1); }

private:
    ContentBuffer &m_out;
    char *m_p = nullptr;
};

// A text state line ("value Tc\n") made by `make` at a room of
// kMaxPdfNumberLength + 8 bytes, or copied from `lines`, where the line last
// made from the same value at the same place is kept.
template <typename Lines, typename Make>
void writeStateLine(ContentBuffer &content, Lines &lines, double value, Make make)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    auto &line = lines[(bits * 0x9E3779B97F4A7C15ull) >> 61];
    static_assert(std::tuple_size_v<Lines> == 8, "the index takes three bits");
    ContentWriter w(content, kMaxPdfNumberLength + 8);
    static_assert(sizeof line.text <= kMaxPdfNumberLength + 8);
    if (line.length != 0 && line.bits == bits) {
        w.kept(line.text, line.length);
        return;
    }
    char made[kMaxPdfNumberLength + 8];
    const auto length = size_t(make(made, value) - made);
    if (length <= sizeof line.text) {
        line.bits = bits;
        line.length = std::uint8_t(length);
        std::memcpy(line.text, made, length);
    }
    w.chars(made, length);
}


} // namespace

// ---- life ---------------------------------------------------------------------------------

PdfDevice::PdfDevice()
{
    m_doc = HPDF_New(&PdfDevice::onLibraryError, this);
    if (!m_doc) {
        m_spoiled = true;
        noteProblem(QStringLiteral("the PDF library could not start a document"));
        return;
    }
    HPDF_SetInfoAttr(m_doc, HPDF_INFO_PRODUCER, "Norvale PDF Library ");
    // Made before compression is switched on: these few streams stay plain.
    createHatchPatterns(m_doc, m_additions);
    HPDF_SetCompressionMode(m_doc, HPDF_COMP_ALL);
    registerUcs2Encoders(m_doc);
    m_file = std::make_unique<DocumentFile>(m_doc);
}

struct PdfDevice::EmbeddedFontFile {
    QFile file;
    MappedFont font;
    QByteArray name;    // the library's name of the face
    int faceIndex = 0;  // its face in the file
};

PdfDevice::~PdfDevice()
{
    // The file gives the library back a numbering it can free; the document
    // goes before the mapped files its embedded faces read from.
    if (m_file)
        m_file->release();
    if (m_doc)
        HPDF_Free(m_doc);
}

const char *PdfDevice::loadEmbeddedTrueType(const QString &path, int index)
{
    auto kept = std::make_unique<EmbeddedFontFile>();
    kept->file.setFileName(path);
    if (!mapFontFile(kept->file, kept->font))
        return nullptr;
    const char *name = loadMappedTrueType(m_doc, kept->font, index, true);
    if (name) {
        kept->name = name;
        kept->faceIndex = std::max(index, 0);
        m_embeddedFontFiles.push_back(std::move(kept));
    }
    return name;
}

void PdfDevice::onLibraryError(HPDF_STATUS error, HPDF_STATUS detail, void *self)
{
    auto *device = static_cast<PdfDevice *>(self);
    // The library refuses every later call while an error is set: record it
    // and clear it, so that only the operator concerned is missing.
    if (device->m_doc)
        HPDF_ResetError(device->m_doc);
    if (device->m_saving || error == HPDF_FAILD_TO_ALLOC_MEM)
        device->m_spoiled = true;
    if (device->m_errorCodes.contains(error))
        return;
    device->m_errorCodes.append(error);
    device->noteProblem(QStringLiteral("PDF library error 0x%1 (detail %2)")
                            .arg(uint(error), 4, 16, QLatin1Char('0'))
                            .arg(uint(detail)));
}

void PdfDevice::noteProblem(const QString &text)
{
    if (!m_problems.contains(text))
        m_problems.append(text);
}

void PdfDevice::BeginDocument(const PDFDOCINFO &info)
{
    m_info = info;
    m_info.nDocStarted = 1;
    m_fontStates.clear();  // their sizes follow the source resolution
    m_fDpi = float(std::clamp(info.nDpi, 1, 10000));
    if (!m_doc)
        return;
    // A new intermediate page node every 8191 pages, the library's largest array.
    HPDF_SetPagesConfiguration(m_doc, 8191);
    m_file->setPath(info.szFilePath);
    if (!startEncryption())
        m_spoiled = true;
}

void PdfDevice::AddPage()
{
    if (!m_doc)
        return;
    if (m_page)
        EndPage();
    m_page = m_file->beginPage();
    if (!m_page) {
        m_spoiled = true;
        noteProblem(m_file->error());
    }
    // One buffer serves every page: emptied, never given back.
    m_content.clear();
    m_textState = TextGraphicsState();
    m_paint = PaintState();
    m_savedStates.clear();
    m_band = TextBand();
    m_localFonts.clear();
    m_localFontsPage = m_page;
    m_writtenPattern.reset();
    m_lastPaintAt = -1;
    m_clipDepth = 0;
    if (m_page) {
        // Every page begins with the colour space and the hatch patterns:
        // named on the first page, kept for the others.
        if (!m_page->resources.hasBase()) {
            addPageResources(m_page->resources, m_additions);
            m_page->resources.keepAsBase();
        }
        m_pageHeight = m_page->box[3];
        m_pageWidth = m_page->box[2];
    }
}

void PdfDevice::SetupPage(int dmOrientation, int paperWidth, int paperLength, int quality)
{
    if (quality > 0)
        m_fDpi = float(quality);
    if (!m_page)
        return;
    const int direction = dmOrientation == 1 ? 0 : dmOrientation == 2 ? 1 : -1;
    if (direction >= 0) {
        // A3, A4, A5, B4, B5 in 0.1 mm: the library's sizes of the same index.
        static const int sizes[7][2] = {{2159, 2794}, {2159, 3556}, {2970, 4200}, {2100, 2970},
                                        {1480, 2100}, {2500, 3530}, {1760, 2500}};
        bool matched = false;
        for (int i = 2; i <= 6 && !matched; ++i) {
            const int w = sizes[i][0], h = sizes[i][1];
            if ((paperWidth == w && paperLength == h) || (paperWidth == h && paperLength == w)) {
                m_file->setPageSize(HPDF_PageSizes(i), HPDF_PageDirection(direction));
                matched = true;
            }
        }
        if (!matched) {
            double w = paperWidth * 72.0 / 254.0, h = paperLength * 72.0 / 254.0;
            if (direction == 1)
                std::swap(w, h);
            const auto fits = [](double side) {
                return side >= DocumentFile::kLeastPageSide && side <= DocumentFile::kMostPageSide;
            };
            if (fits(w) && fits(h)) {
                m_file->setPageWidth(HPDF_REAL(w));
                m_file->setPageHeight(HPDF_REAL(h));
            } else {
                // The page would keep the size it had: a document of pages
                // in another size than the form's is not written.
                const auto mm = [](double points) { return points * 25.4 / 72.0; };
                noteProblem(QStringLiteral("the paper (%1 x %2 mm) is outside the sizes a PDF "
                                           "page may take (%3 to %4 mm a side)")
                                .arg(paperWidth / 10.0)
                                .arg(paperLength / 10.0)
                                .arg(mm(DocumentFile::kLeastPageSide), 0, 'f', 2)
                                .arg(mm(DocumentFile::kMostPageSide), 0, 'f', 0));
                m_spoiled = true;
            }
        }
    }
    // Every page coordinate counts from this height.
    m_pageHeight = m_page->box[3];
    m_pageWidth = m_page->box[2];
    const double k = 72.0 / m_fDpi;
    {
        ContentWriter w(m_content, ContentWriter::numbers(2) + 16);
        w.number(k, 6);
        w.text("0 0 ");
        w.number(k, 6);
        w.text("0 0 cm\n");
    }
}

void PdfDevice::SetResolution(float x, float y)
{
    m_info.fDpiX = x;
    m_info.fDpiY = y;
}

int PdfDevice::EndPage()
{
    if (!m_page)
        return 0;
    while (m_clipDepth > 0) {
        restoreState();
        --m_clipDepth;
    }
    // Compressed as the page ends and moved out of memory with the page's
    // objects, so that a long run keeps no page's content until the save.
    const bool compress = (m_doc->compression_mode & HPDF_COMP_TEXT) != 0;
    QByteArrayView bytes = m_content.view();
    if (compress && !m_content.isEmpty()) {
        QString error;
        if (compressContent(m_compressed, &error)) {
            bytes = m_compressed;
        } else {
            bytes = {};
            m_spoiled = true;
            noteProblem(QStringLiteral("a page's content could not be compressed: ") + error);
        }
    }
    if (!m_file->endPage(bytes.data(), size_t(bytes.size()), compress)) {
        m_spoiled = true;
        noteProblem(m_file->error());
    }
    m_content.clear();
    m_page = nullptr;
    return 0;
}

bool PdfDevice::compressContent(QByteArray &out, QString *error)
{
    // The page is in one buffer already: compressed in one call into a
    // buffer kept for the next pages.
    return m_compressor.compress(m_content.view(), out, error);
}

// ---- units ----------------------------------------------------------------------------------

QByteArray PdfDevice::n(double v) const
{
    // The quick writer: the same text as pdfNumber without its formatting.
    QByteArray out;
    appendPdfNumber(out, v, 2);
    return out;
}

void PdfDevice::putNumber(double v)
{
    ContentWriter w(m_content, ContentWriter::numbers(1));
    w.number(v);
}

void PdfDevice::putColour(COLORREF c, const char *name)
{
    if (c >= 0x1000000)
        c = 0;
    const size_t length = std::strlen(name);
    ContentWriter w(m_content, ContentWriter::numbers(3) + qsizetype(length) + 1);
    w.component(GetRValue(c));
    w.component(GetGValue(c));
    w.component(GetBValue(c));
    w.chars(name, length);
    w.text("\n");
}

// Inlined into every caller: inside a caller that has chosen its map mode
// already, the switch is gone and only the multiplication is left.
[[gnu::always_inline]] inline double PdfDevice::scale(double v) const
{
    switch (m_mapMode) {
    case MM_TEXT: return v * m_fDpi / (m_info.fSourceDpi > 0 ? m_info.fSourceDpi : 600.0);
    case MM_LOMETRIC: return v * m_fDpi / 254.0;
    case MM_HIMETRIC: return v * m_fDpi / 2540.0;
    case MM_LOENGLISH: return v * m_fDpi / 100.0;
    case MM_HIENGLISH: return v * m_fDpi / 1000.0;
    default: return v;
    }
}

[[gnu::always_inline]] inline double PdfDevice::unscale(double v) const
{
    const double one = scale(1.0);
    return one != 0 ? v / one : v;
}

double PdfDevice::mapFactor() const
{
    switch (m_mapMode) {
    case MM_LOMETRIC: return m_fDpi / 254.0;
    case MM_HIMETRIC: return m_fDpi / 2540.0;
    case MM_LOENGLISH: return m_fDpi / 100.0;
    case MM_HIENGLISH: return m_fDpi / 1000.0;
    default: return 1.0;
    }
}

double PdfDevice::otherPageX(double x) const
{
    const double src = m_info.fSourceDpi > 0 ? m_info.fSourceDpi : 600.0;
    switch (m_mapMode) {
    case MM_TEXT:
        return scale(std::trunc((m_info.fOffsetX2 + m_info.fOffsetX) * src / 254.0)) + scale(x)
               + scale(m_origin.x);
    case MM_LOMETRIC:
        return scale(std::trunc(m_info.fOffsetX)) + scale(x) + scale(m_origin.x);
    case MM_HIMETRIC:
        return scale(10.0 * m_info.fOffsetX) + scale(x) + scale(10.0 * m_origin.x)
               - scale(m_origin.x);
    case MM_LOENGLISH:
    case MM_HIENGLISH: return scale(x);
    default: return x;
    }
}

double PdfDevice::otherPageY(double y) const
{
    const double src = m_info.fSourceDpi > 0 ? m_info.fSourceDpi : 600.0;
    const double h = pageHeightDots();
    switch (m_mapMode) {
    case MM_TEXT:
        return scale(std::trunc((m_info.fOffsetY2 - m_info.fOffsetY) * src / 254.0)) + h
               - scale(y) - scale(m_origin.y);
    case MM_LOMETRIC:
        return scale(m_origin.y) + h + scale(y) - scale(std::trunc(m_info.fOffsetY));
    case MM_HIMETRIC:
        return scale(10.0 * m_origin.y) + h + scale(y) - scale(10.0 * m_info.fOffsetY)
               - scale(m_origin.y);
    case MM_LOENGLISH:
    case MM_HIENGLISH: return h + scale(y);
    default: return h;
    }
}

// ---- state ------------------------------------------------------------------------------------

void PdfDevice::SelectObject(const GDIOBJINFO &info)
{
    if (info.kind < 1 || info.kind > 3)
        return;
    // Only entries of the same kind can be equal: those are looked at, in
    // the table's order.
    std::vector<int> &ofKind = m_objectsOfKind[size_t(info.kind)];
    for (const int i : ofKind) {
        if (!sameRecord(m_objects[size_t(i)], info))
            continue;
        // A pen equal to an entry is never added twice; a brush or font that
        // is not made current is appended again, as the table always did.
        if (info.kind == 2 || info.used) {
            if (info.used)
                m_current[info.kind] = i;
            return;
        }
    }
    ofKind.push_back(int(m_objects.size()));
    m_objects.push_back(info);
    if (info.used)
        m_current[info.kind] = int(m_objects.size()) - 1;
}

int PdfDevice::SelectedObject(int kind) const
{
    return kind >= 1 && kind <= 3 ? m_current[kind] : -1;
}

bool PdfDevice::SelectObjectAt(int kind, int index)
{
    if (kind < 1 || kind > 3 || index < 0 || size_t(index) >= m_objects.size()
        || m_objects[size_t(index)].kind != kind)
        return false;
    m_current[kind] = index;
    return true;
}

COLORREF PdfDevice::SetTextColor(COLORREF c)
{
    return std::exchange(m_textColor, c);
}

COLORREF PdfDevice::SetBkColor(COLORREF c)
{
    return std::exchange(m_bkColor, c);
}

int PdfDevice::SetBkMode(int mode)
{
    return std::exchange(m_bkMode, mode);
}

int PdfDevice::SetMapMode(int mode)
{
    return std::exchange(m_mapMode, mode);
}

int PdfDevice::GetDeviceCaps(int index) const
{
    if (index == LOGPIXELSX || index == LOGPIXELSY)
        return int(std::lround(m_fDpi));
    return 0;
}

int PdfDevice::SetROP2(int mode)
{
    return std::exchange(m_rop2, mode);
}

int PdfDevice::SetStretchBltMode(int mode)
{
    (void)mode;
    return std::exchange(m_stretchMode, 3);
}

int PdfDevice::SaveDC()
{
    m_saved.push_back({m_mapMode, m_textColor});
    return 1;
}

int PdfDevice::RestoreDC(int index)
{
    const int count = int(m_saved.size());
    const int at = index == -1 ? count - 1 : index - 1;
    if (at < 0 || at >= count)
        return 0;
    m_mapMode = m_saved[size_t(at)].mapMode;
    m_textColor = m_saved[size_t(at)].textColor;
    m_saved.erase(m_saved.begin() + at);
    return 1;
}

POINT PdfDevice::SetWindowOrg(int x, int y)
{
    return std::exchange(m_origin, POINT{x, y});
}

BOOL PdfDevice::LPtoDP(POINT *points, int count) const
{
    if (!points || count < 0)
        return 0;
    const double f = mapFactor();
    for (int i = 0; i < count; ++i) {
        points[i].x = LONG(std::trunc(f * points[i].x + 0.5));
        points[i].y = LONG(-std::trunc(f * points[i].y - 0.5));
    }
    return 1;
}

BOOL PdfDevice::LPtoDPRect(RECT *rect) const
{
    if (!rect)
        return 0;
    POINT p[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    LPtoDP(p, 2);
    *rect = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
    return 1;
}

BOOL PdfDevice::DPtoLP(RECT *rect) const
{
    if (!rect)
        return 0;
    const double f = 1.0 / mapFactor();
    auto x = [&](LONG v) { return LONG(std::trunc(f * v + 0.5)); };
    auto y = [&](LONG v) { return LONG(-std::trunc(f * v - 0.5)); };
    *rect = RECT{x(rect->left), y(rect->top), x(rect->right), y(rect->bottom)};
    return 1;
}

void PdfDevice::DPtoLPSize(SIZE *size) const
{
    if (!size)
        return;
    const double f = 1.0 / mapFactor();
    size->cx = LONG(std::trunc(f * size->cx + 0.5));
    size->cy = LONG(std::trunc(f * size->cy + 0.5));
}

int PdfDevice::GetClipBox(RECT *rect) const
{
    if (!rect)
        return 0;
    if (m_info.nOrientation == 0)
        *rect = RECT{0, 0, m_info.nPaperWidth, -m_info.nPaperHeight};
    else if (m_info.nOrientation == 1)
        *rect = RECT{0, 0, m_info.nPaperHeight, -m_info.nPaperWidth};
    return 0;
}

// ---- pens, brushes, painting -------------------------------------------------------------------

const GDIOBJINFO *PdfDevice::current(int kind) const
{
    const int i = m_current[kind];
    return i >= 0 && size_t(i) < m_objects.size() ? &m_objects[size_t(i)] : nullptr;
}

void PdfDevice::applyBlend(bool darken)
{
    if (m_paint.darken == darken || !m_page)
        return;
    HPDF_Dict &state = m_additions.blend[darken ? 1 : 0];
    if (!state)
        state = newBlendState(m_doc, darken ? "Darken" : "Normal");
    const char *name = state ? m_page->resources.nameOf("ExtGState", 'G', state) : nullptr;
    if (!name)
        return;
    op(QByteArray("/") + name + " gs");
    m_paint.darken = darken;
}

int PdfDevice::applyPen()
{
    // A page has no mix modes. The mask pen ANDs the pen's and the brush's
    // colours into what is under them; the nearest blend is Darken, each
    // component the smaller of the two, which is the AND wherever one of
    // them is 0 or 255 or both are equal (a light fill over black text and
    // lines, over white, over another light fill) and never lighter than
    // what is under it. The other modes draw as a plain copy, as on a
    // printer without raster operations.
    applyBlend(m_rop2 == R2_MASKPEN);
    const GDIOBJINFO *pen = current(2);
    if (!pen) {
        // No pen: a thin black line.
        m_lastPen.reset();
        m_lastPenWidth = 1;
        m_lastPenDash = 0;
        m_lastPenColour = 0;
    } else if (!m_lastPen || !samePen(*m_lastPen, *pen)) {
        m_lastPen = *pen;
        m_lastPenWidth = scale(pen->pen.lopnWidth.x);
        m_lastPenColour = pen->pen.lopnColor >= 0x1000000 ? 0 : pen->pen.lopnColor;
        // Dash lengths, whatever the line width: a geometric pen's user
        // entries are logical lengths (0.8 mm on, 0.8 mm off for the dotted
        // line kind), as on the raster devices; every other pattern is in dots.
        QByteArray entries;
        if (!pen->styleEntries.empty()) {
            const bool geometric = (pen->pen.lopnStyle & PS_TYPE_MASK) == PS_GEOMETRIC;
            bool valid = pen->styleEntries.size() == 1 || pen->styleEntries.size() % 2 == 0;
            for (DWORD e : pen->styleEntries) {
                const int v = int(e & 0xFFFF);
                valid = valid && v >= 1 && v <= 100;
                if (!entries.isEmpty())
                    entries += ' ';
                entries += geometric ? n(std::abs(scale(v))) : QByteArray::number(v);
            }
            if (!valid) {
                noteProblem(
                    QStringLiteral("a user line style out of the range 1 to 100 was drawn solid"));
                entries.clear();
            }
        } else {
            switch (int(pen->pen.lopnStyle) & PS_STYLE_MASK) {
            case PS_DASH: entries = "3"; break;
            case PS_DOT: entries = "7 3"; break;
            case PS_DASHDOT:
            case PS_DASHDOTDOT: entries = "8 7 2 7"; break;
            default: break;
            }
        }
        const auto known = std::find(m_dashes.begin(), m_dashes.end(), entries);
        m_lastPenDash = int(known - m_dashes.begin());
        if (known == m_dashes.end())
            m_dashes.push_back(entries);
    }
    setLineWidth(m_lastPenWidth);
    if (!m_paint.capsAndJoins) {
        m_content += "1 J\n1 j\n";
        m_paint.capsAndJoins = true;
    }
    if (m_paint.dash != m_lastPenDash) {
        const QByteArray &dash = m_dashes[size_t(m_lastPenDash)];
        ContentWriter w(m_content, dash.size() + 8);
        w.text("[");
        w.bytes(dash);
        w.text("] 0 d\n");
        m_paint.dash = m_lastPenDash;
    }
    setStroke(m_lastPenColour);
    return pen ? int(pen->pen.lopnStyle) : PS_SOLID;
}

bool PdfDevice::setColour(COLORREF &inForce, COLORREF c, const char *name)
{
    if (c >= 0x1000000)
        c = 0;
    if (inForce == c)
        return false;
    putColour(c, name);
    inForce = c;
    return true;
}

void PdfDevice::setFill(COLORREF c)
{
    // A colour given ends the pattern in force.
    if (setColour(m_paint.fill, c, "rg"))
        m_writtenPattern.reset();
}

void PdfDevice::setStroke(COLORREF c)
{
    setColour(m_paint.stroke, c, "RG");
}

void PdfDevice::setLineWidth(double dots)
{
    if (m_paint.width == dots)
        return;
    ContentWriter w(m_content, ContentWriter::numbers(1) + 4);
    w.number(dots);
    w.text("w\n");
    m_paint.width = dots;
}

void PdfDevice::saveState()
{
    m_content += "q\n";
    m_savedStates.emplace_back(m_paint, m_textState);
}

void PdfDevice::restoreState()
{
    m_content += "Q\n";
    if (m_savedStates.empty()) {
        m_paint = PaintState();
        m_textState = TextGraphicsState();
        m_writtenPattern.reset();
        return;
    }
    m_paint = m_savedStates.back().first;
    m_textState = m_savedStates.back().second;
    m_savedStates.pop_back();
    // A pattern set inside the group is gone with it: the fill in force is
    // the colour from before the group, or a pattern from before it known
    // only as an unknown fill. Either way the next patterned brush writes
    // its pattern again.
    m_writtenPattern.reset();
}

int PdfDevice::applyBrush()
{
    applyBlend(m_rop2 == R2_MASKPEN);
    if (!m_gradients.empty()) {
        writePendingGradient();
        m_paint.fill = CLR_INVALID;
        m_writtenPattern.reset();
        return BS_SOLID;
    }
    const GDIOBJINFO *brush = current(1);
    if (!brush) {
        setFill(0xFFFFFF);
        return BS_NULL;
    }
    const int style = int(brush->brush.lbStyle);
    switch (style) {
    case BS_NULL: return style;  // nothing is written for it
    case BS_SOLID: setFill(brush->brush.lbColor); return style;
    case BS_HATCHED:
    case BS_PATTERN: break;
    default: return style;
    }
    if (m_writtenPattern && sameBrush(*m_writtenPattern, *brush))
        return style;
    if (style == BS_HATCHED) {
        const char *name = hatchPatternName(int(brush->brush.lbHatch));
        if (!name)
            return BS_NULL;
        COLORREF c = brush->brush.lbColor >= 0x1000000 ? 0 : brush->brush.lbColor;
        op("/CS1 cs\n" + pdfNumber(GetRValue(c) / 255.0, 3) + ' '
           + pdfNumber(GetGValue(c) / 255.0, 3) + ' ' + pdfNumber(GetBValue(c) / 255.0, 3) + " /"
           + name + " scn");
    } else {
        const auto &p = brush->pattern;
        const int w = int(p.header.biWidth), h = std::abs(int(p.header.biHeight));
        if (w <= 0 || h <= 0 || p.bits.size() < qsizetype(w) * h * 4)
            return BS_NULL;
        // Pattern bits are 32-bit 0x00RRGGBB pixels, rows top-down.
        QByteArray rgb(qsizetype(w) * h * 3, '\0');
        const auto *src = reinterpret_cast<const uchar *>(p.bits.constData());
        for (int i = 0; i < w * h; ++i) {
            rgb[3 * i] = char(src[4 * i + 2]);
            rgb[3 * i + 1] = char(src[4 * i + 1]);
            rgb[3 * i + 2] = char(src[4 * i]);
        }
        HPDF_Image image = imageFor(rgb, QByteArray(), w, h, CLR_INVALID);
        HPDF_Dict pattern = newImageTilingPattern(m_doc, image);
        const QByteArray name = m_page ? patternName(m_page->resources, pattern) : QByteArray();
        if (name.isEmpty())
            return BS_NULL;
        op("/Pattern cs /" + name + " scn");
    }
    m_paint.fill = CLR_INVALID;
    m_writtenPattern = *brush;
    return style;
}

const char *PdfDevice::paintOp(int penStyle, int brushStyle, bool evenOdd)
{
    const bool noPen = (penStyle & PS_STYLE_MASK) == PS_NULL;
    const bool noBrush = brushStyle == int(BS_NULL);
    if (noPen && noBrush)
        return nullptr;
    if (noPen)
        return evenOdd ? "f*" : "f";
    if (noBrush)
        return "S";
    return evenOdd ? "B*" : "B";
}

bool PdfDevice::paint(int penStyle, int brushStyle, bool evenOdd)
{
    const char *name = paintOp(penStyle, brushStyle, evenOdd);
    if (!name)
        return false;
    op(name);
    return true;
}

// ---- primitives --------------------------------------------------------------------------------

POINT PdfDevice::MoveTo(int x, int y)
{
    return std::exchange(m_currentPoint, POINT{x, y});
}

BOOL PdfDevice::LineTo(int x, int y)
{
    if (!m_page)
        return 0;
    // A line is drawn with the pen alone, as on every other device: the
    // brush left selected by a fill must not paint the path that joined
    // segments make (a table's four frame sides would close over its rows).
    const GDIOBJINFO *pen = current(2);
    if (pen && (int(pen->pen.lopnStyle) & PS_STYLE_MASK) == PS_NULL) {
        m_currentPoint = POINT{x, y};
        return 1;
    }
    // The state goes first: operators of the graphics state may not stand
    // inside a path, so a segment continues the last path only when nothing
    // had to be written for it.
    const qsizetype before = m_content.size();
    applyPen();
    const bool stateWritten = m_content.size() != before;
    const bool continues = !stateWritten && m_lastPaintAt >= 0
                           && m_lastPaintAt + 2 == m_content.size()
                           && m_lastPaintEnd.x == m_currentPoint.x
                           && m_lastPaintEnd.y == m_currentPoint.y;
    if (continues)
        m_content[m_lastPaintAt] = ' ';
    {
        ContentWriter w(m_content, ContentWriter::numbers(4) + 4);
        if (!continues) {
            w.number(pageX(m_currentPoint.x));
            w.number(pageY(m_currentPoint.y));
            w.text("m\n");
        }
        w.number(pageX(x));
        w.number(pageY(y));
        w.text("l\n");
    }
    m_currentPoint = POINT{x, y};
    m_lastPaintAt = m_content.size();
    op("S");
    m_lastPaintEnd = m_currentPoint;
    return 1;
}

void PdfDevice::putPointPath(const POINT *points, int count, bool close)
{
    // A polyline may have thousands of points: room made once, numbers
    // appended in place.
    ContentWriter w(m_content, qsizetype(count + 1) * (ContentWriter::numbers(2) + 2));
    w.number(pageX(points[0].x));
    w.number(pageY(points[0].y));
    w.text("m\n");
    for (int i = 1; i <= count; ++i) {
        if (i == count && !close)
            break;
        const POINT &p = points[i < count ? i : 0];
        w.number(pageX(p.x));
        w.number(pageY(p.y));
        w.text("l\n");
    }
}

BOOL PdfDevice::Polyline(const POINT *points, int count)
{
    if (!m_page || !points || count < 2)
        return 1;
    const int ps = applyPen();
    if ((ps & PS_STYLE_MASK) == PS_NULL)
        return 1;
    applyBrush();
    putPointPath(points, count, false);
    op("S");
    m_lastPaintAt = -1;
    return 1;
}

BOOL PdfDevice::Polygon(const POINT *points, int count)
{
    if (!m_page || !points || count < 2)
        return 1;
    const int ps = applyPen();
    const int bs = applyBrush();
    const char *name = paintOp(ps, bs, true);
    if (!name)
        return 1;
    putPointPath(points, count, true);
    op(name);
    m_lastPaintAt = -1;
    return 1;
}

BOOL PdfDevice::Rectangle(int l, int t, int r, int b)
{
    if (!m_page)
        return 0;
    const int ps = applyPen();
    const int bs = applyBrush();
    const char *name = paintOp(ps, bs, false);
    if (!name)
        return 1;
    {
        ContentWriter w(m_content, ContentWriter::numbers(4) + 4);
        w.number(pageX(l));
        w.number(pageY(t));
        w.number(scale(r - l));
        w.number(-scale(std::abs(b - t)));
        w.text("re\n");
    }
    op(name);
    m_lastPaintAt = -1;
    return 1;
}

BOOL PdfDevice::RoundRect(const RECT *r, int w, int h)
{
    if (!m_page || !r)
        return 0;
    const int ps = applyPen();
    const int bs = applyBrush();
    const char *name = paintOp(ps, bs, false);
    if (!name)
        return 1;
    const double rx = scale(std::min(std::abs(r->right - r->left), w) / 2.0);
    const double ry = scale(std::min(std::abs(r->bottom - r->top), h) / 2.0);
    const double x0 = pageX(std::min(r->left, r->right)), x1 = pageX(std::max(r->left, r->right));
    const double yt = std::max(pageY(r->top), pageY(r->bottom));
    const double yb = std::min(pageY(r->top), pageY(r->bottom));
    const double k = 4.0 / 3.0 * std::tan(90.0 * kDegToRad / 4.0);
    auto pt = [&](double x, double y) { return n(x) + ' ' + n(y); };
    QByteArray p = pt(x0 + rx, yt) + " m\n" + pt(x1 - rx, yt) + " l\n";
    p += pt(x1 - rx + k * rx, yt) + ' ' + pt(x1, yt - ry + k * ry) + ' ' + pt(x1, yt - ry) + " c\n";
    p += pt(x1, yb + ry) + " l\n";
    p += pt(x1, yb + ry - k * ry) + ' ' + pt(x1 - rx + k * rx, yb) + ' ' + pt(x1 - rx, yb) + " c\n";
    p += pt(x0 + rx, yb) + " l\n";
    p += pt(x0 + rx - k * rx, yb) + ' ' + pt(x0, yb + ry - k * ry) + ' ' + pt(x0, yb + ry) + " c\n";
    p += pt(x0, yt - ry) + " l\n";
    p += pt(x0, yt - ry + k * ry) + ' ' + pt(x0 + rx - k * rx, yt) + ' ' + pt(x0 + rx, yt) + " c\n";
    m_content += p;
    op(name);
    m_lastPaintAt = -1;
    return 1;
}

BOOL PdfDevice::Ellipse(const RECT *r)
{
    if (!m_page || !r)
        return 0;
    const int ps = applyPen();
    const int bs = applyBrush();
    const char *name = paintOp(ps, bs, false);
    if (!name)
        return 1;
    const double cx = pageX((r->left + r->right) / 2.0), cy = pageY((r->top + r->bottom) / 2.0);
    const double rx = std::abs(scale((r->right - r->left) / 2.0));
    const double ry = std::abs(scale((r->bottom - r->top) / 2.0));
    const double k = 0.552284749831;
    auto pt = [&](double x, double y) { return n(x) + ' ' + n(y); };
    QByteArray p = pt(cx - rx, cy) + " m\n";
    p += pt(cx - rx, cy + ry * k) + ' ' + pt(cx - rx * k, cy + ry) + ' ' + pt(cx, cy + ry) + " c\n";
    p += pt(cx + rx * k, cy + ry) + ' ' + pt(cx + rx, cy + ry * k) + ' ' + pt(cx + rx, cy) + " c\n";
    p += pt(cx + rx, cy - ry * k) + ' ' + pt(cx + rx * k, cy - ry) + ' ' + pt(cx, cy - ry) + " c\n";
    p += pt(cx - rx * k, cy - ry) + ' ' + pt(cx - rx, cy - ry * k) + ' ' + pt(cx - rx, cy) + " c\n";
    m_content += p;
    op(name);
    m_lastPaintAt = -1;
    return 1;
}

void PdfDevice::appendArc(double cx, double cy, double rx, double ry, double a0, double a1,
                          bool move, double pi)
{
    const double total = a1 - a0;
    const int pieces = std::max(1, int(std::ceil(std::abs(total) / (pi / 2) - 1e-9)));
    const double step = total / pieces;
    auto pt = [&](double x, double y) { return n(x) + ' ' + n(y); };
    if (move)
        op(pt(cx + rx * std::cos(a0), cy + ry * std::sin(a0)) + " m");
    for (int i = 0; i < pieces; ++i) {
        const double s = a0 + i * step, e = s + step;
        const double k = 4.0 / 3.0 * std::tan(step / 4.0);
        const double x0 = std::cos(s), y0 = std::sin(s), x3 = std::cos(e), y3 = std::sin(e);
        op(pt(cx + rx * (x0 - k * y0), cy + ry * (y0 + k * x0)) + ' '
           + pt(cx + rx * (x3 + k * y3), cy + ry * (y3 - k * x3)) + ' '
           + pt(cx + rx * x3, cy + ry * y3) + " c");
    }
}

PdfDevice::ArcShape PdfDevice::arcShape(const RECT *r, int x1, int y1, int x2, int y2) const
{
    ArcShape a;
    a.cx = pageX((r->left + r->right) / 2.0);
    a.cy = pageY((r->top + r->bottom) / 2.0);
    a.rx = std::abs(scale((r->right - r->left) / 2.0));
    a.ry = std::abs(scale((r->bottom - r->top) / 2.0));
    // The page's y axis points up, so growing angles turn counter-clockwise as
    // the page is seen: the default direction runs from the start point to the
    // end point (a rounded corner is the quarter in its own corner), clockwise
    // arcs from the end point back to the start point.
    const double as = std::atan2(pageY(y1) - a.cy, pageX(x1) - a.cx);
    const double ae = std::atan2(pageY(y2) - a.cy, pageX(x2) - a.cx);
    a.a0 = m_arcDirection == 2 ? ae : as;
    a.a1 = m_arcDirection == 2 ? as : ae;
    if (a.a1 <= a.a0)
        a.a1 += 2 * 3.14159;
    return a;
}

BOOL PdfDevice::Arc(const RECT *r, int x1, int y1, int x2, int y2)
{
    if (!m_page || !r)
        return 0;
    const int ps = applyPen();
    const int bs = applyBrush();
    if (!paintOp(ps, bs, false))
        return 1;
    const ArcShape a = arcShape(r, x1, y1, x2, y2);
    appendArc(a.cx, a.cy, a.rx, a.ry, a.a0, a.a1, true, 3.14159);
    op("S");
    m_lastPaintAt = -1;
    return 1;
}

BOOL PdfDevice::Pie(const RECT *r, int x1, int y1, int x2, int y2)
{
    if (!m_page || !r)
        return 0;
    const int ps = applyPen();
    const int bs = applyBrush();
    const char *name = paintOp(ps, bs, false);
    if (!name)
        return 1;
    const ArcShape a = arcShape(r, x1, y1, x2, y2);
    op(n(a.cx) + ' ' + n(a.cy) + " m");
    op(n(a.cx + a.rx * std::cos(a.a0)) + ' ' + n(a.cy + a.ry * std::sin(a.a0)) + " l");
    appendArc(a.cx, a.cy, a.rx, a.ry, a.a0, a.a1, false, 3.14159);
    op(n(a.cx) + ' ' + n(a.cy) + " l");
    op(name);
    m_lastPaintAt = -1;
    return 1;
}

void PdfDevice::FillRect(const RECT *rect, const CBrush *brush)
{
    if (!m_page || !rect || !brush)
        return;
    LOGBRUSH lb;
    const_cast<CBrush *>(brush)->GetLogBrush(&lb);
    if (lb.lbStyle != BS_SOLID)
        return;
    const double l = pageX(rect->left), r = pageX(rect->right);
    const double t = pageY(rect->top), b = pageY(rect->bottom);
    setFill(lb.lbColor);
    op(n(l) + ' ' + n(t) + " m\n" + n(r) + ' ' + n(t) + " l\n" + n(r) + ' ' + n(b) + " l\n" + n(l)
       + ' ' + n(b) + " l\n" + n(l) + ' ' + n(t) + " l\nf");
    m_lastPaintAt = -1;
}

void PdfDevice::FillSolidRect(int x, int y, int cx, int cy, COLORREF c)
{
    if (!m_page)
        return;
    // The colour asked for, not always black.
    setFill(c);
    const double l = pageX(x), r = pageX(x + cx), t = pageY(y), b = pageY(y - cy);
    op(n(l) + ' ' + n(t) + " m\n" + n(r) + ' ' + n(t) + " l\n" + n(r) + ' ' + n(b) + " l\n" + n(l)
       + ' ' + n(b) + " l\n" + n(l) + ' ' + n(t) + " l\nf");
    m_lastPaintAt = -1;
}

// ---- clipping and gradients -------------------------------------------------------------------------

void PdfDevice::endClip()
{
    if (m_clipDepth > 0) {
        // The restored state is the one before the clip.
        restoreState();
        --m_clipDepth;
        m_lastPaintAt = -1;
    }
}

QPointF PdfDevice::devicePointToPage(const QPoint &p) const
{
    const double fx = m_info.fDpiX > 0 ? m_fDpi / m_info.fDpiX : 1.0;
    const double fy = m_info.fDpiY > 0 ? m_fDpi / m_info.fDpiY : 1.0;
    const double dx = scale(std::trunc(m_info.fOffsetX2)) + scale(std::trunc(m_info.fOffsetX))
                      + scale(m_origin.x);
    const double dy = scale(std::trunc(m_info.fOffsetY2)) - scale(std::trunc(m_info.fOffsetY))
                      + scale(m_origin.y);
    return QPointF(p.x() * fx + dx, pageHeightDots() - p.y() * fy + dy);
}

QRectF PdfDevice::deviceRectToPage(const QRect &r) const
{
    const double fx = m_info.fDpiX > 0 ? m_fDpi / m_info.fDpiX : 1.0;
    const double fy = m_info.fDpiY > 0 ? m_fDpi / m_info.fDpiY : 1.0;
    const double h = pageHeightDots();
    const double dx = scale(std::trunc(m_info.fOffsetX2)) + scale(std::trunc(m_info.fOffsetX))
                      + scale(m_origin.x);
    const double dy = scale(std::trunc(m_info.fOffsetY2)) - scale(std::trunc(m_info.fOffsetY))
                      + scale(m_origin.y);
    const double left = r.left() * fx + dx;
    const double right = (r.right() + 1) * fx + dx;
    const double top = h - r.top() * fy + dy;
    const double bottom = h - (r.bottom() + 1) * fy + dy;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void PdfDevice::clipRects(const QList<QRect> &rects, bool fill)
{
    QByteArray path;
    for (const QRect &r : rects) {
        const QRectF p = deviceRectToPage(r);
        path += n(p.left()) + ' ' + n(p.top()) + ' ' + n(p.right() - p.left()) + ' '
                + n(p.bottom() - p.top()) + " re\n";
    }
    if (fill) {
        applyBrush();
        m_content += path;
        op("f");
        return;
    }
    endClip();
    if (rects.isEmpty())
        return;
    saveState();
    ++m_clipDepth;
    m_content += path;
    op("W n");
    m_lastPaintAt = -1;
}

void PdfDevice::clipOutline(const QPolygon &outline, Qt::FillRule rule)
{
    endClip();
    QByteArray path;
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF p = devicePointToPage(outline.at(i));
        path += n(p.x()) + ' ' + n(p.y()) + (i == 0 ? " m\n" : " l\n");
    }
    op("q");
    ++m_clipDepth;
    m_content += path;
    op(rule == Qt::WindingFill ? "h W n" : "h W* n");
    m_lastPaintAt = -1;
}

int PdfDevice::SelectClipRgn(const CRgn *region)
{
    if (!m_page)
        return 0;
    // A polygon clips as its outline: a few path points, where its region
    // at the page's resolution is a rectangle per row it spans.
    if (region && region->area().isOutline()) {
        clipOutline(region->area().outline(), region->area().fillRule());
        return 0;
    }
    if (!region || region->region().isEmpty()) {
        endClip();
        return 0;
    }
    QList<QRect> rects(region->region().begin(), region->region().end());
    clipRects(rects, false);
    return 0;
}

BOOL PdfDevice::GradientFill(const TRIVERTEX *v, ULONG nv, const void *mesh, ULONG nmesh,
                             ULONG mode)
{
    if (!v || !mesh || nmesh < 1 || mode > GRADIENT_FILL_TRIANGLE)
        return 0;
    if (mode == GRADIENT_FILL_TRIANGLE) {
        noteProblem(QStringLiteral("triangle gradients are not drawn in PDF output"));
        return 0;
    }
    const auto *rect = static_cast<const GRADIENT_RECT *>(mesh);
    if (rect->UpperLeft >= nv || rect->LowerRight >= nv)
        return 0;
    // Two halves make one shading; a third starts over.
    if (m_gradients.size() >= 2)
        m_gradients.clear();
    Gradient g;
    g.v[0] = v[rect->UpperLeft];
    g.v[1] = v[rect->LowerRight];
    g.mode = mode;
    m_gradients.push_back(g);
    if (m_clipDepth > 0 && m_page) {
        RECT r{g.v[0].x, g.v[0].y, g.v[1].x, g.v[1].y};
        LPtoDPRect(&r);
        clipRects({QRect(QPoint(std::min(r.left, r.right), std::min(r.top, r.bottom)),
                         QPoint(std::max(r.left, r.right) - 1, std::max(r.top, r.bottom) - 1))},
                  true);
    }
    return 1;
}

bool PdfDevice::writePendingGradient()
{
    std::vector<Gradient> pending;
    pending.swap(m_gradients);
    if (!m_page || pending.empty())
        return false;
    auto colour = [](const TRIVERTEX &t, float *out) {
        out[0] = t.Red / 65280.0f;
        out[1] = t.Green / 65280.0f;
        out[2] = t.Blue / 65280.0f;
    };
    const double toPoints = 72.0 / m_fDpi;
    const Gradient &a = pending.front();
    const Gradient &b = pending.back();
    double x0, y0, x1, y1;
    const bool horizontal = a.mode == GRADIENT_FILL_RECT_H && b.mode == GRADIENT_FILL_RECT_H;
    if (horizontal) {
        const double ymid = pageY(a.v[1].y + (a.v[1].y - a.v[0].y) / 2.0);
        x0 = pageX(a.v[0].x);
        x1 = pageX(b.v[1].x);
        y0 = y1 = ymid;
    } else {
        const double xmid = pageX(a.v[0].x + (a.v[1].x - a.v[0].x) / 2.0);
        x0 = x1 = xmid;
        y0 = pageY(a.v[0].y);
        y1 = pageY(b.v[1].y);
    }
    HPDF_Dict pattern = nullptr;
    if (pending.size() == 1) {
        float c[6];
        colour(a.v[0], c);
        colour(a.v[1], c + 3);
        HPDF_Dict function = nullptr;
        for (const CachedFunction &f : m_functions)
            if (std::equal(c, c + 6, f.c))
                function = f.function;
        if (!function) {
            function = newInterpolationFunction(m_doc, c, c + 3);
            CachedFunction entry;
            std::copy(c, c + 6, entry.c);
            entry.function = function;
            m_functions.push_back(entry);
        }
        pattern = newAxialShading(m_doc, function, float(x0 * toPoints), float(y0 * toPoints),
                                  float(x1 * toPoints), float(y1 * toPoints));
    } else {
        float c[12];
        colour(a.v[0], c);
        colour(a.v[1], c + 3);
        colour(b.v[0], c + 6);
        colour(b.v[1], c + 9);
        pattern = newStitchedShading(m_doc, float(x0 * toPoints), float(y0 * toPoints),
                                     float(x1 * toPoints), float(y1 * toPoints), c);
    }
    const QByteArray name = patternName(m_page->resources, pattern);
    if (name.isEmpty())
        return false;
    op("/Pattern cs /" + name + " scn");
    return true;
}

// ---- images ---------------------------------------------------------------------------------------

HPDF_Image PdfDevice::imageFor(const QByteArray &rgb, const QByteArray &alpha, int w, int h,
                               COLORREF key)
{
    const size_t hash = qHash(rgb) ^ (qHash(alpha) << 1);
    for (const CachedImage &c : m_images) {
        if (c.hash == hash && c.width == w && c.height == h && c.key == key && c.rgb == rgb
            && c.alpha == alpha)
            return c.image;
    }
    HPDF_Image image = HPDF_LoadRawImageFromMem(
        m_doc, reinterpret_cast<const HPDF_BYTE *>(rgb.constData()), HPDF_UINT(w), HPDF_UINT(h),
        HPDF_CS_DEVICE_RGB, 8);
    if (!image)
        return nullptr;
    if (key < 0x1000000) {
        const HPDF_UINT r = GetRValue(key), g = GetGValue(key), b = GetBValue(key);
        HPDF_Image_SetColorMask(image, r, r, g, g, b, b);
    }
    if (!alpha.isEmpty()) {
        HPDF_Image mask = HPDF_LoadRawImageFromMem(
            m_doc, reinterpret_cast<const HPDF_BYTE *>(alpha.constData()), HPDF_UINT(w),
            HPDF_UINT(h), HPDF_CS_DEVICE_GRAY, 8);
        if (mask)
            HPDF_Image_AddSMask(image, mask);
    }
    m_images.push_back({rgb, alpha, w, h, key, hash, image});
    return image;
}

int PdfDevice::StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws,
                             int hs, const void *bits, const BITMAPINFO *info, UINT usage,
                             DWORD rop, COLORREF key)
{
    (void)hdc; (void)xs; (void)ys; (void)ws; (void)hs; (void)usage; (void)rop;
    if (!m_page || !bits || !info)
        return 1;
    const BITMAPINFOHEADER &hdr = info->bmiHeader;
    const int w = int(hdr.biWidth);
    const int h = std::abs(int(hdr.biHeight));
    const int depth = hdr.biBitCount;
    if (w <= 0 || h <= 0 || qint64(w) * h > kMaxImagePixels
        || (hdr.biCompression != BI_RGB && !(depth == 32 && hdr.biCompression == BI_BITFIELDS))) {
        noteProblem(QStringLiteral("an image of an unsupported form was left out"));
        return 1;
    }
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32) {
        noteProblem(QStringLiteral("an image of %1 bits per pixel was left out").arg(depth));
        return 1;
    }
    const qsizetype stride = ((qsizetype(w) * depth + 31) / 32) * 4;
    const auto *src = static_cast<const uchar *>(bits);
    const RGBQUAD *palette = info->bmiColors;
    const int paletteSize = depth <= 8 ? (hdr.biClrUsed ? int(hdr.biClrUsed) : 1 << depth) : 0;
    QByteArray rgb(qsizetype(w) * h * 3, '\0');
    QByteArray alpha;
    bool anyAlpha = false;
    if (depth == 32)
        alpha = QByteArray(qsizetype(w) * h, '\0');
    const bool topDown = hdr.biHeight < 0;
    for (int row = 0; row < h; ++row) {
        // Rows in storage order; a top-down DIB is turned to match the
        // bottom-up rows the destination's negative height expects.
        const int srcRow = topDown ? h - 1 - row : row;
        const uchar *line = src + srcRow * stride;
        uchar *out = reinterpret_cast<uchar *>(rgb.data()) + qsizetype(row) * w * 3;
        for (int x = 0; x < w; ++x) {
            uchar r = 0, g = 0, b = 0;
            if (depth == 24 || depth == 32) {
                const uchar *p = line + x * (depth / 8);
                b = p[0];
                g = p[1];
                r = p[2];
                if (depth == 32) {
                    alpha[qsizetype(row) * w + x] = char(p[3]);
                    anyAlpha = anyAlpha || p[3] != 0;
                }
            } else {
                int index = 0;
                if (depth == 8)
                    index = line[x];
                else if (depth == 4)
                    index = (line[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
                else
                    index = (line[x / 8] >> (7 - x % 8)) & 1;
                if (index < paletteSize) {
                    r = palette[index].rgbRed;
                    g = palette[index].rgbGreen;
                    b = palette[index].rgbBlue;
                }
            }
            out[3 * x] = r;
            out[3 * x + 1] = g;
            out[3 * x + 2] = b;
        }
    }
    // A 32-bit DIB whose alpha is all zero carries no alpha at all.
    if (!anyAlpha)
        alpha.clear();
    HPDF_Image image = imageFor(rgb, alpha, w, h, key);
    if (!image)
        return 1;
    applyBlend(false);
    const double x = pageX(xd), y = pageY(yd), sw = scale(wd), sh = scale(hd);
    if (m_templateLayer && m_info.nTemplateLayer) {
        HPDF_Dict form = newTemplateForm(m_doc, m_additions, image, float(x), float(y),
                                         float(sw), float(sh));
        if (const char *name = form ? m_page->resources.nameOf("XObject", 'X', form) : nullptr)
            op(QByteArray("q\n/") + name + " Do\nQ");
        return 1;
    }
    const char *name = m_page->resources.nameOf("XObject", 'X', image);
    if (!name)
        return 1;
    op("q\n" + n(sw) + " 0 0 " + n(sh) + ' ' + n(x) + ' ' + n(y) + " cm\n/" + name + " Do\nQ");
    return 1;
}

// ---- text ----------------------------------------------------------------------------------------------

HPDF_Font PdfDevice::handleFor(Face &face, int cmap)
{
    if (cmap < 0 || cmap >= 8)
        return nullptr;
    if (!face.handles[size_t(cmap)]) {
        QString why;
        if (!findUcs2CMap(QString::fromLatin1(ucs2CMapNames()[size_t(cmap)]), &why)) {
            noteProblem(why);
            return nullptr;
        }
        HPDF_Font font = sparseFont(face.fontName.constData(), cmap);
        if (font) {
            // A TrueType face gets its CMap as an embedded stream; the
            // predefined CMap of the same name says the same and lets readers
            // map the text back to Unicode.
            HPDF_Dict_AddName(font, "Encoding", ucs2CMapNames()[size_t(cmap)]);
        }
        face.handles[size_t(cmap)] = font;
    }
    return face.handles[size_t(cmap)];
}

HPDF_Font PdfDevice::sparseFont(const char *fontName, int cmap)
{
    const char *cmapName = ucs2CMapNames()[size_t(cmap)];
    // A TrueType font's widths and glyph map are made by the library for
    // every code its encoder maps (some 20,000, each glyph looked up in the
    // face's character map): the encoder maps one code (initEncoder), and
    // the font is completed at the save with the codes the document used
    // (completeSparseFonts).
    HPDF_Encoder encoder = HPDF_GetEncoder(m_doc, cmapName);
    auto *attr = encoder && encoder->type == HPDF_ENCODER_TYPE_DOUBLE_BYTE
                     ? static_cast<HPDF_CMapEncoderAttr>(encoder->attr)
                     : nullptr;
    // Its embedded copy of the CMap goes unused (the font names the
    // predefined CMap, handleFor): made from no ranges and emptied.
    HPDF_List noRanges = attr ? HPDF_List_New(m_doc->mmgr, 1) : nullptr;
    HPDF_List ranges = attr ? attr->cmap_range : nullptr;
    if (noRanges)
        attr->cmap_range = noRanges;
    // The library's making of the font reads the encoder's tables only when
    // the encoder answers Unicode from them; else it asks for every code.
    const HPDF_Encoder_ToUnicode_Func toUnicode = attr ? encoder->to_unicode_fn : nullptr;
    if (attr)
        encoder->to_unicode_fn = HPDF_CMapEncoder_ToUnicode;
    HPDF_Font font = HPDF_GetFont(m_doc, fontName, cmapName);
    if (attr) {
        encoder->to_unicode_fn = toUnicode;
        attr->cmap_range = ranges;
    }
    if (noRanges)
        HPDF_List_Free(noRanges);
    auto *fontAttr = font ? static_cast<HPDF_FontAttr>(font->attr) : nullptr;
    if (fontAttr && fontAttr->cmap_stream && fontAttr->cmap_stream->stream)
        HPDF_MemStream_FreeData(fontAttr->cmap_stream->stream);
    if (fontAttr && fontAttr->type == HPDF_FONT_TYPE0_TT
        && std::none_of(m_sparseFonts.begin(), m_sparseFonts.end(),
                        [&](const SparseFont &f) { return f.font == font; }))
        m_sparseFonts.push_back({font, cmap});
    return font;
}

void PdfDevice::completeSparseFonts()
{
    for (const SparseFont &sparse : m_sparseFonts) {
        auto *attr = static_cast<HPDF_FontAttr>(sparse.font->attr);
        const QString cmapName = QString::fromLatin1(ucs2CMapNames()[size_t(sparse.cmap)]);
        const Ucs2CMap *map = findUcs2CMap(cmapName);
        if (!attr || !attr->descendant_font || !attr->fontdef || !map)
            continue;
        HPDF_FontDef def = attr->fontdef;
        const bool swapBars = swapsBars(sparse.font);
        // The codes the document used: every drawn code is measured first.
        std::vector<std::pair<HPDF_UINT16, HPDF_UINT16>> cidToGid;  // by CID
        const auto table =
            std::find_if(m_widthTables.begin(), m_widthTables.end(),
                         [&](const WidthTable &t) { return t.font == sparse.font; });
        if (table != m_widthTables.end()) {
            for (size_t code = 1; code < 0x10000; ++code) {
                if (!table->askedBlocks.test(code >> 8)) {
                    code |= 0xFF;  // the next block
                    continue;
                }
                // The CID of the code written, the glyph of the character.
                const HPDF_UINT16 cid = map->cids[writtenCode(char16_t(code), swapBars)];
                if (table->widths[code] != 0 && cid != 0)
                    cidToGid.push_back({cid, HPDF_TTFontDef_GetGlyphid(def, HPDF_UINT16(code))});
            }
        }
        std::sort(cidToGid.begin(), cidToGid.end());
        const auto sameCid = [](const auto &a, const auto &b) { return a.first == b.first; };
        cidToGid.erase(std::unique(cidToGid.begin(), cidToGid.end(), sameCid), cidToGid.end());
        // Widths that differ from the default, consecutive CIDs in one run.
        HPDF_Array widths = HPDF_Array_New(m_doc->mmgr);
        if (!widths)
            continue;
        HPDF_Array run = nullptr;
        int previous = -2;
        for (const auto &[cid, gid] : cidToGid) {
            const HPDF_INT16 w = HPDF_TTFontDef_GetGidWidth(def, gid);
            if (w == def->missing_width) {
                previous = -2;
                continue;
            }
            if (!run || cid != previous + 1) {
                run = HPDF_Array_New(m_doc->mmgr);
                if (!run || HPDF_Array_AddNumber(widths, cid) != HPDF_OK
                    || HPDF_Array_Add(widths, run) != HPDF_OK)
                    break;
            }
            HPDF_Array_AddNumber(run, w);
            previous = cid;
        }
        HPDF_Dict_Add(attr->descendant_font, "W", widths);
        if (attr->map_stream && attr->map_stream->stream && !cidToGid.empty()) {
            // An embedded face: every used CID to its glyph, big-endian.
            QByteArray glyphs(qsizetype(cidToGid.back().first + 1) * 2, '\0');
            for (const auto &[cid, gid] : cidToGid) {
                glyphs[qsizetype(cid) * 2] = char(gid >> 8);
                glyphs[qsizetype(cid) * 2 + 1] = char(gid & 0xFF);
            }
            HPDF_MemStream_FreeData(attr->map_stream->stream);
            HPDF_Stream_Write(attr->map_stream->stream,
                              reinterpret_cast<const HPDF_BYTE *>(glyphs.constData()),
                              HPDF_UINT(glyphs.size()));
        }
    }
}

void PdfDevice::embedFaceSubsets()
{
    // The tables the library copies into an embedded face: the outlines and
    // what a reader needs to draw them (hinting included).
    static const std::vector<QByteArray> kKeptTables{"OS/2", "cmap", "cvt ", "fpgm", "glyf",
                                                     "head", "hhea", "hmtx", "loca", "maxp",
                                                     "name", "post", "prep"};
    std::vector<HPDF_FontDef> done;
    for (const SparseFont &sparse : m_sparseFonts) {
        auto *attr = static_cast<HPDF_FontAttr>(sparse.font->attr);
        HPDF_FontDef def = attr ? attr->fontdef : nullptr;
        if (!def || def->type != HPDF_FONTDEF_TYPE_TRUETYPE || def->descriptor
            || std::find(done.begin(), done.end(), def) != done.end())
            continue;
        auto *tt = static_cast<HPDF_TTFontDefAttr>(def->attr);
        if (!tt || !tt->embedding || !tt->glyph_tbl.flgs)
            continue;
        done.push_back(def);
        const auto kept = std::find_if(
            m_embeddedFontFiles.begin(), m_embeddedFontFiles.end(),
            [&](const auto &f) { return f->name == QByteArrayView(def->base_font); });
        if (kept == m_embeddedFontFiles.end())
            continue;  // read by the library's own loader: it embeds the face itself
        const EmbeddedFontFile &source = **kept;
        // The glyphs the library marked as drawn (it adds the outline of
        // glyph 0), and the characters drawn in any of the face's fonts.
        std::vector<unsigned> glyphs;
        for (unsigned gid = 0; gid < tt->num_glyphs; ++gid)
            if (tt->glyph_tbl.flgs[gid])
                glyphs.push_back(gid);
        std::vector<char32_t> codes;
        for (const WidthTable &table : m_widthTables) {
            auto *fontAttr = table.font ? static_cast<HPDF_FontAttr>(table.font->attr) : nullptr;
            if (!fontAttr || fontAttr->fontdef != def)
                continue;
            for (size_t code = 1; code < 0x10000; ++code) {
                if (!table.askedBlocks.test(code >> 8)) {
                    code |= 0xFF;
                    continue;
                }
                if (table.widths[code] != 0)
                    codes.push_back(char32_t(code));
            }
        }
        QString why;
        const QByteArray program = platform::SubsetTrueTypeFace(
            QByteArrayView(reinterpret_cast<const char *>(source.font.bytes),
                           qsizetype(source.font.size)),
            source.faceIndex, glyphs, codes, kKeptTables, &why);
        if (program.isEmpty())
            continue;  // the library's own copy, as before
        // The descriptor the library would make, with the cut face as its
        // program; the library then only names it in the font.
        HPDF_Dict descriptor = HPDF_Dict_New(m_doc->mmgr);
        if (!descriptor)
            continue;
        HPDF_Dict fontData = HPDF_DictStream_New(m_doc->mmgr, attr->xref);
        if (!fontData) {
            HPDF_Dict_Free(descriptor);
            continue;
        }
        const auto *programBytes = reinterpret_cast<const HPDF_BYTE *>(program.constData());
        HPDF_STATUS ret =
            HPDF_Stream_Write(fontData->stream, programBytes, HPDF_UINT(program.size()));
        ret += HPDF_Dict_Add(descriptor, "FontFile2", fontData);
        ret += HPDF_Dict_AddNumber(fontData, "Length1", HPDF_INT32(program.size()));
        ret += HPDF_Dict_AddNumber(fontData, "Length2", 0);
        ret += HPDF_Dict_AddNumber(fontData, "Length3", 0);
        fontData->filter = sparse.font->filter;
        ret += HPDF_Xref_Add(attr->xref, descriptor);
        ret += HPDF_Dict_AddName(descriptor, "Type", "FontDescriptor");
        ret += HPDF_Dict_AddNumber(descriptor, "Ascent", def->ascent);
        ret += HPDF_Dict_AddNumber(descriptor, "Descent", def->descent);
        ret += HPDF_Dict_AddNumber(descriptor, "Flags", def->flags);
        ret += HPDF_Dict_Add(descriptor, "FontBBox",
                             HPDF_Box_Array_New(m_doc->mmgr, def->font_bbox));
        ret += HPDF_Dict_AddName(descriptor, "FontName", tt->base_font);
        ret += HPDF_Dict_AddNumber(descriptor, "ItalicAngle", def->italic_angle);
        ret += HPDF_Dict_AddNumber(descriptor, "StemV", def->stemv);
        ret += HPDF_Dict_AddNumber(descriptor, "XHeight", def->x_height);
        if (ret != HPDF_OK) {
            noteProblem(QStringLiteral("%1: the embedded font could not be written")
                            .arg(source.file.fileName()));
            m_spoiled = true;
            return;
        }
        def->descriptor = descriptor;
    }
}

void PdfDevice::registerDefaultMincho()
{
    // "MS-Mincyo": a CID font that is never embedded, with the descriptor the
    // files have always carried and the Japan1 widths of the library's own
    // Mincho definition.
    HPDF_UseJPFonts(m_doc);
    HPDF_FontDef base = HPDF_GetFontDef(m_doc, "MS-Mincho");
    HPDF_FontDef def = HPDF_CIDFontDef_New(m_doc->mmgr, const_cast<char *>(kDefaultFont), nullptr);
    if (!def)
        return;
    def->type = HPDF_FONTDEF_TYPE_CID;
    def->ascent = 859;
    def->descent = -140;
    def->cap_height = 769;
    def->font_bbox = HPDF_Box{0, -136, 1000, 859};
    def->flags = 7;
    def->stemv = 78;
    def->italic_angle = 0;
    def->missing_width = 1000;
    auto *attr = static_cast<HPDF_CIDFontDefAttr>(def->attr);
    attr->DW = 1000;
    attr->DW2[0] = 880;
    attr->DW2[1] = -1000;
    if (base && base->type == HPDF_FONTDEF_TYPE_CID) {
        auto *baseAttr = static_cast<HPDF_CIDFontDefAttr>(base->attr);
        std::vector<HPDF_CID_Width> widths;
        for (HPDF_UINT i = 0; baseAttr && baseAttr->widths && i < baseAttr->widths->count; ++i)
            widths.push_back(*static_cast<HPDF_CID_Width *>(HPDF_List_ItemAt(baseAttr->widths, i)));
        widths.push_back({0xFFFF, 0});
        HPDF_CIDFontDef_AddWidth(def, widths.data());
    }
    HPDF_Doc_RegisterFontDef(m_doc, def);
}

bool PdfDevice::isBoldFile(const GDIOBJINFO::FontFace &face)
{
    if (face.filePath.isEmpty())
        return false;
    const int index = face.faceIndex == 0xFFFF ? -1 : int(face.faceIndex);
    const QString key = face.filePath + u'|' + QString::number(index);
    if (const auto known = m_boldFiles.constFind(key); known != m_boldFiles.constEnd())
        return *known;
    bool bold = false;
    CFontAnalyze analyze;
    analyze.SetFontFolders({});
    if (analyze.ReadFontFile(face.filePath, 0, -1) > 0) {
        for (const FONTFACE &f : analyze.Faces()) {
            if (f.faceIndex < 0 || f.faceIndex == std::max(index, 0)) {
                bold = (f.macStyle & 1) != 0;
                break;
            }
        }
    }
    m_boldFiles.insert(key, bold);
    return bold;
}

PdfDevice::Face *PdfDevice::findFace(const GDIOBJINFO *font)
{
    auto defaultFace = [&]() -> Face * {
        const QString key = QString::fromUtf8(kDefaultFaceKey);
        if (!m_faces.contains(key)) {
            if (!m_jpFontsLoaded) {
                registerDefaultMincho();
                m_jpFontsLoaded = true;
            }
            Face f;
            f.fontName = kDefaultFont;
            m_faces.insert(key, f);
        }
        return &m_faces[key];
    };
    if (!font)
        return defaultFace();
    // A face's own bold style is a font file of its own.
    const QString name = platform::faceName(font->font)
                         + (isBoldFile(font->face) ? QStringLiteral("|bold") : QString());
    if (auto it = m_faces.find(name); it != m_faces.end())
        return &*it;
    QString bare = name.startsWith(u'@') ? name.mid(1) : name;
    for (auto it = m_faces.begin(); it != m_faces.end(); ++it) {
        const QString other = it.key().startsWith(u'@') ? it.key().mid(1) : it.key();
        if (other == bare) {
            Face f;
            f.fontName = it->fontName;
            return &*m_faces.insert(name, f);
        }
    }
    const QString path = font->face.filePath;
    if (path.isEmpty() || !QFile::exists(path))
        return defaultFace();
    const bool embed = m_info.nFontEmbedded != 0;
    const int index = font->face.faceIndex == 0xFFFF ? -1 : int(font->face.faceIndex);
    const QString fileKey = path + u'|' + QString::number(index) + u'|' + (embed ? u'1' : u'0');
    QByteArray fontName = m_loadedFiles.value(fileKey);
    if (fontName.isEmpty()) {
        const QByteArray local = QFile::encodeName(path);
        const bool collection =
            index >= 0 || path.endsWith(QStringLiteral(".ttc"), Qt::CaseInsensitive);
        const int face = collection ? std::max(index, 0) : -1;
        const char *loaded = embed ? loadEmbeddedTrueType(path, face)
                                   : loadReferencedTrueType(m_doc, path, face);
        if (!loaded) {
            loaded = collection ? HPDF_LoadTTFontFromFile2(m_doc, local.constData(),
                                                           HPDF_UINT(std::max(index, 0)),
                                                           embed ? HPDF_TRUE : HPDF_FALSE)
                                : HPDF_LoadTTFontFromFile(m_doc, local.constData(),
                                                          embed ? HPDF_TRUE : HPDF_FALSE);
        }
        if (!loaded) {
            noteProblem(QStringLiteral("%1: not readable as a TrueType font; \"%2\" drawn with %3")
                            .arg(path, name, QLatin1String(kDefaultFont)));
            return defaultFace();
        }
        fontName = loaded;
        m_loadedFiles.insert(fileKey, fontName);
        m_fontFiles.insert(fontName, path);
    }
    Face f;
    f.fontName = fontName;
    return &*m_faces.insert(name, f);
}

QString PdfDevice::verticalForms(const QString &text)
{
    // Only where the embedded face has the form: IPA Mincho has none.
    const HPDF_Font font = fontState().font;
    const auto *attr = font ? static_cast<HPDF_FontAttr>(font->attr) : nullptr;
    const HPDF_FontDef def = attr ? attr->fontdef : nullptr;
    if (!def || def->type != HPDF_FONTDEF_TYPE_TRUETYPE)
        return text;
    QString out = text;
    for (QChar &c : out) {
        const char16_t form = platform::verticalFormOf(c.unicode());
        if (form != c.unicode() && HPDF_TTFontDef_GetGlyphid(def, form) != 0)
            c = QChar(form);
    }
    return out;
}

int PdfDevice::charWidthAsked(HPDF_Font font, char16_t code)
{
    if (!font)
        return 1000;
    WidthTable &table = m_widthTables[widthTableFor(font)];
    quint16 &known = table.widths.slot(code);
    if (known == 0) {
        // Asked of the library once per code: it also marks the glyph for
        // an embedded subset.
        known = quint16(std::clamp(libraryCharWidth(font, code), 0, 0x7FFF) + 1);
        table.askedBlocks.set(code >> 8);
    }
    return known - 1;
}

size_t PdfDevice::findWidthTable(HPDF_Font font)
{
    auto found = std::find_if(m_widthTables.begin(), m_widthTables.end(),
                              [&](const WidthTable &t) { return t.font == font; });
    if (found == m_widthTables.end()) {
        WidthTable table;
        table.font = font;
        m_widthTables.push_back(std::move(table));
        found = m_widthTables.end() - 1;
    }
    m_lastWidths = size_t(found - m_widthTables.begin());
    return m_lastWidths;
}

std::optional<PdfDevice::GlyphBox> PdfDevice::glyphBox(HPDF_Font font, char16_t code)
{
    if (!font)
        return std::nullopt;
    WidthTable::KnownBox &known = m_widthTables[widthTableFor(font)].boxes.slot(code);
    if (known.known)
        return known.known == 2 ? std::optional<GlyphBox>(GlyphBox{known.left, known.bottom,
                                                                   known.right, known.top})
                                : std::nullopt;
    std::optional<GlyphBox> box;
    auto *attr = static_cast<HPDF_FontAttr>(font->attr);
    HPDF_FontDef def = attr ? attr->fontdef : nullptr;
    const auto *tt = def && def->type == HPDF_FONTDEF_TYPE_TRUETYPE
                         ? static_cast<HPDF_TTFontDefAttr>(def->attr)
                         : nullptr;
    // The library keeps the glyph offsets but not the file: the box is read
    // from the face's file as the device mapped it to embed the face (the
    // cut of the face reads the same glyphs there at the save), else from
    // the file mapped once per font.
    WidthTable &table = m_widthTables[m_lastWidths];
    if (tt && !table.fileTried) {
        table.fileTried = true;
        const auto embedded = std::find_if(
            m_embeddedFontFiles.begin(), m_embeddedFontFiles.end(),
            [&](const auto &f) { return f->name == QByteArrayView(def->base_font); });
        const QString path = embedded != m_embeddedFontFiles.end()
                                 ? QString()
                                 : m_fontFiles.value(QByteArray(def->base_font));
        if (embedded != m_embeddedFontFiles.end()) {
            table.bytes = (*embedded)->font.bytes;
            table.size = table.bytes ? qint64((*embedded)->font.size) : 0;
        } else if (!path.isEmpty()) {
            table.file = std::make_unique<QFile>(path);
            if (table.file->open(QIODevice::ReadOnly))
                table.bytes = table.file->map(0, table.file->size());
            table.size = table.bytes ? table.file->size() : 0;
        }
    }
    const HPDF_UINT16 gid = tt && table.bytes ? HPDF_TTFontDef_GetGlyphid(def, code) : 0;
    if (gid != 0 && gid < tt->num_glyphs && tt->glyph_tbl.offsets && tt->header.units_per_em) {
        const qint64 unit = tt->header.index_to_loc_format == 0 ? 2 : 1;
        const qint64 at = tt->glyph_tbl.base_offset + qint64(tt->glyph_tbl.offsets[gid]) * unit;
        const qint64 next = tt->glyph_tbl.base_offset
                            + qint64(tt->glyph_tbl.offsets[gid + 1]) * unit;
        if (next == at) {
            box = GlyphBox();  // no outline: draws nothing
        } else if (at >= 0 && at + 10 <= table.size) {
            const uchar *p = table.bytes + at;
            const auto field = [&](int offset) {
                const int v = qint16(quint16(p[offset] << 8 | p[offset + 1]));
                return qint16(std::clamp(v * 1000 / int(tt->header.units_per_em), -8000, 8000));
            };
            box = GlyphBox{field(2), field(4), field(6), field(8)};
        }
    }
    known.known = box ? 2 : 1;
    if (box) {
        known.left = box->left;
        known.bottom = box->bottom;
        known.right = box->right;
        known.top = box->top;
    }
    return box;
}

int PdfDevice::libraryCharWidth(HPDF_Font font, char16_t code) const
{
    auto *attr = static_cast<HPDF_FontAttr>(font->attr);
    HPDF_FontDef def = attr ? attr->fontdef : nullptr;
    if (!def)
        return 1000;
    if (def->type == HPDF_FONTDEF_TYPE_TRUETYPE)
        return HPDF_TTFontDef_GetCharWidth(def, code);
    if (def->type == HPDF_FONTDEF_TYPE_CID) {
        // The CMap's own table: the encoder's holds one code (initEncoder).
        const Ucs2CMap *map =
            attr->encoder ? findUcs2CMap(QString::fromLatin1(attr->encoder->name)) : nullptr;
        return HPDF_CIDFontDef_GetCIDWidth(
            def, map ? encoderCid(*map, writtenCode(code, (code == u'|' || code == u'\u00A6') && swapsBars(font))) : 0);
    }
    return 1000;
}

PdfDevice::FontState PdfDevice::prepareFont()
{
    FontState state;
    const GDIOBJINFO *rec = current(3);
    Face *face = nullptr;
    int cmap = 0;
    double sizeLogical = 0;
    if (!rec) {
        face = findFace(nullptr);
        state.font = handleFor(*face, 0);
        state.size = 10.5 * m_fDpi / 72.0;
    } else {
        const QString name = platform::faceName(rec->font);
        state.vertical = name.startsWith(u'@');
        cmap = cmapIndex(rec->face.scripts, state.vertical);
        face = findFace(rec);
        state.font = handleFor(*face, cmap);
        for (int i = 0; !state.font && i < 8; ++i)
            state.font = handleFor(*face, i);
        if (!state.font && face->fontName != kDefaultFont) {
            face = findFace(nullptr);
            state.font = handleFor(*face, state.vertical ? 1 : 0);
        }
        if (state.vertical) {
            state.sideways = handleFor(*face, cmapIndex(rec->face.scripts, false));
            if (!state.sideways)
                state.sideways = state.font;
        }
        const double base = std::abs(double(rec->font.lfHeight));
        double a = rec->face.ascent, d = rec->face.descent, u = rec->face.unitsPerEm;
        auto *attr = state.font ? static_cast<HPDF_FontAttr>(state.font->attr) : nullptr;
        const bool trueType = attr && attr->fontdef
                              && attr->fontdef->type == HPDF_FONTDEF_TYPE_TRUETYPE;
        if (!(a && d && u && trueType) && state.font) {
            a = std::abs(HPDF_Font_GetAscent(state.font));
            d = std::abs(HPDF_Font_GetDescent(state.font));
            u = 1000;
        }
        // One rule with the screens and the text layout: a positive height is
        // the face's Windows cell, a negative one its em.
        const platform::FontCell cell =
            u > 0 ? platform::FontCell{std::abs(a) / u, std::abs(d) / u} : platform::FontCell{};
        sizeLogical = rec->font.lfHeight == 0 ? 0 : platform::emHeightOf(rec->font.lfHeight, cell);
        state.size = scale(sizeLogical);
        if (cell.height() > 0) {
            state.ascent = sizeLogical * cell.ascent;
            state.descent = sizeLogical * cell.descent;
        } else if (a + d > 0) {
            state.ascent = base * a / (a + d);
            state.descent = base * d / (a + d);
        }
        // A font width stretches the glyphs as on a screen, so that they fill
        // the advances the layout measured with it.
        state.widthScale = state.vertical ? 1.0 : platform::widthScaleOf(rec->font);
        state.angle = rec->font.lfOrientation / 10.0;
        state.italic = rec->font.lfItalic != 0;
        state.underline = rec->font.lfUnderline != 0;
        state.strike = rec->font.lfStrikeOut != 0;
        state.bold = rec->font.lfWeight >= 600 && !isBoldFile(rec->face);
        if (state.underline || state.strike) {
            const platform::FontDecoration lines = platform::fontDecorationOf(rec->font);
            state.underlineAt = lines.underline * sizeLogical;
            state.strikeOutAt = lines.strikeOut * sizeLogical;
            state.decorationWidth = lines.thickness * sizeLogical;
        }
    }
    state.sizeLogical = unscale(state.size);
    state.oneDot = unscale(1.0);
    state.twoDots = unscale(2.0);
    return state;
}

const PdfDevice::FontState &PdfDevice::newFontState()
{
    if (m_fontStateMapMode != m_mapMode || m_fontStateDpi != m_fDpi) {
        m_fontStates.clear();
        m_fontStateMapMode = m_mapMode;
        m_fontStateDpi = m_fDpi;
    }
    const size_t slot = size_t(m_current[3] + 1);
    if (slot >= m_fontStates.size())
        m_fontStates.resize(slot + 1);
    if (!m_fontStates[slot])
        m_fontStates[slot] = prepareFont();
    return *m_fontStates[slot];
}

void PdfDevice::writeCharSpacingLine(double spacing)
{
    writeStateLine(m_content, m_charSpacingLines, spacing, [](char *out, double value) {
        out = writePdfNumber(out, value, 4, true);
        std::memcpy(out, " Tc\n", 4);
        return out + 4;
    });
    m_textState.charSpacing = spacing;
}

PdfDevice::LocalFont *PdfDevice::localFont(HPDF_Font font)
{
    if (m_localFontsPage != m_page) {
        m_localFonts.clear();
        m_localFontsPage = m_page;
    }
    for (LocalFont &known : m_localFonts)
        if (known.font == font)
            return &known;
    const char *name = m_page->resources.nameOf("Font", 'F', font);
    if (!name)
        return nullptr;
    LocalFont &made = m_localFonts.emplace_back();
    made.font = font;
    made.name = name;
    return &made;
}

void PdfDevice::writeHorizontalScale(double stretch)
{
    if (m_textState.horizontalScale == stretch)
        return;
    writeStateLine(m_content, m_horizontalScaleLines, stretch, [](char *out, double value) {
        // The stretch as a text matrix writes it, four places, in per cent.
        char buffer[kMaxPdfNumberLength];
        const char *end = writePdfNumber(buffer, value, 4, true);
        double written = 1.0;
        std::from_chars(buffer, end, written);
        out = writePdfNumber(out, written * 100.0, 2, true);
        std::memcpy(out, " Tz\n", 4);
        return out + 4;
    });
    m_textState.horizontalScale = stretch;
}

void PdfDevice::writeTextStateChanges(const FontState &font)
{
    if (!font.font || !m_page)
        return;
    if (m_textState.font != font.font || m_textState.size != font.size) {
        // Naming the font on the page also puts it into the page's resources.
        LocalFont *local = localFont(font.font);
        if (!local)
            return;
        const size_t nameLength =
            local->size != font.size ? std::strlen(local->name) : size_t(kMaxPdfNumberLength);
        if (local->size != font.size && nameLength <= size_t(kMaxPdfNumberLength) - 6) {
            // "/F1 12.5 Tf" and a line end, made once for the size.
            char *p = local->line;
            *p++ = '/';
            std::memcpy(p, local->name, nameLength);
            p += nameLength;
            *p++ = ' ';
            p = m_content.numberMemo().write(p, font.size);
            std::memcpy(p, " Tf\n", 4);
            local->length = std::uint8_t(p + 4 - local->line);
            local->size = font.size;
        }
        if (local->size == font.size) {
            ContentWriter w(m_content, sizeof local->line);
            w.kept(local->line, local->length);
        } else {
            put("/");
            put(local->name);
            put(" ");
            putNumber(font.size);
            put("Tf\n");
        }
        m_textState.font = font.font;
        m_textState.size = font.size;
    }
    setFill(m_textColor);
    // Simulated bold: the outline stroked 2 dots wide, from semi-bold up. The
    // stroke's colour and width matter only then.
    const int render = font.bold ? 2 : 0;
    if (m_textState.render != render) {
        put(font.bold ? "2 Tr\n" : "0 Tr\n");
        m_textState.render = render;
    }
    if (font.bold) {
        setStroke(m_textColor);
        setLineWidth(2);
    }
}

double PdfDevice::MeasureText(const QString &text, std::vector<double> *advances)
{
    const FontState &state = fontState();
    const bool vertical = state.vertical;
    const double size = state.sizeLogical;
    double total = 0;
    const qsizetype count = text.size();
    if (advances)
        advances->resize(size_t(count));
    double *out = advances ? advances->data() : nullptr;
    // The font's table, looked up once for the text (its widths stay where
    // they are while other tables are added).
    const CodeTable<quint16>::Items *known =
        state.font ? &m_widthTables[widthTableFor(state.font)].widths.items() : nullptr;
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = chars[i].unicode();
        const int own =
            known && (*known)[c] != 0 ? (*known)[c] - 1 : charWidthAsked(state.font, c);
        double w = size * own / 1000.0 * state.widthScale;
        if (vertical && charClass(c, true, m_info.nFontEmbedded) == 1)
            w /= 2;
        if (out)
            out[i] = w;
        total += w;
    }
    return total;
}


void PdfDevice::drawTextRun(double x, double y, QStringView text, const double *advances,
                            const int *ownWidths, const FontState &first)
{
    const bool vertical = first.vertical;
    const bool embedded = m_info.nFontEmbedded != 0;
    const double angle = first.angle * kDegToRad;
    const double yFlip = m_mapMode == MM_TEXT ? -1.0 : 1.0;
    const TextTurn turn{cosOf(angle), sinOf(angle), yFlip};
    qsizetype i = 0;
    while (i < text.size()) {
        // Horizontal text is one class throughout: one run, no glyph looked at.
        const int cls = vertical ? charClass(text[i].unicode(), vertical, embedded) : 0;
        qsizetype end = vertical ? i + 1 : text.size();
        while (end < text.size() && charClass(text[end].unicode(), vertical, embedded) == cls)
            ++end;
        const int type = !vertical ? 0 : (cls == 1 || cls == 2) ? 1 : cls == 3 ? 18
                                      : cls == 4 ? 34 : 2;
        // Half-width characters (and the few the column turns with them) lie
        // on their side down the column, tops to the right, as on the
        // screens: written along the column with the face's horizontal font.
        const bool sideways = type == 1 && first.sideways;
        // The sub-run's origin on the baseline, logical units.
        double bx, by;
        if (sideways) {
            // The baseline runs down the column a descent in from its left
            // edge, the text's point.
            bx = x + turn.lineX(first.descent);
            by = y + turn.lineY(first.descent);
        } else if (!vertical) {
            bx = x - sinOf(angle) * first.ascent;
            by = y - yFlip * cosOf(angle) * first.ascent;
        } else {
            const double t = (first.angle - 90.0) * kDegToRad;
            bx = x - cosOf(t) * (first.ascent + first.descent);
            by = y + yFlip * sinOf(t) * (first.ascent + first.descent);
            const double half = first.sizeLogical / 2.0;
            double shift = 0;
            if (type == 1)
                shift = half;
            else if (type == 2 || type == 18)
                shift = -half;
            else if (type == 34)
                shift = -2 * half;
            bx += turn.columnX(shift);
            by += turn.columnY(shift);
            // The column's left edge is the text's point and its first cell
            // lies below it: the glyphs centred on their position move half
            // an em along the line and half an em down the column.
            bx += turn.lineX(half) + turn.columnX(half);
            by += turn.lineY(half) + turn.columnY(half);
            if (type == 18) {
                // A comma or full stop that the embedded face has no vertical
                // form of moves to the cell's upper right, where the form
                // stands.
                const double em = first.sizeLogical;
                bx += turn.lineX(0.6 * em) + turn.columnX(-0.5 * em);
                by += turn.lineY(0.6 * em) + turn.columnY(-0.5 * em);
            }
        }
        // The text's state is in force: textOut wrote it, and a run writes
        // none of it. Tm is in page space (y up): the angle turns clockwise.
        const double t = -angle;
        double a = cosOf(t), b = sinOf(t), c = -sinOf(t), d = cosOf(t);
        if (sideways) {
            // The glyphs' line is the column, their up the line's way.
            a = -sinOf(angle);
            b = -cosOf(angle);
            c = cosOf(angle);
            d = -sinOf(angle);
        }
        if (first.italic) {
            const double k = std::tan(0.33);
            c += k * a;
            d += k * b;
        }
        // Horizontal text is stretched by the text matrix: its x axis carries
        // the font width's scale, and adjustments are taken before it.
        const double stretch = type == 0 ? first.widthScale : 1.0;
        a *= stretch;
        b *= stretch;
        const double fontLogical = first.sizeLogical;
        // How far each glyph of a horizontal run moves from its own width to
        // its advance, thousandths of an em.
        auto adjustment = [&](qsizetype k) {
            return (ownWidths[k] / 1000.0 * fontLogical
                    - advances[k] / stretch)
                   / fontLogical * 1000.0;
        };
        // A run whose glyphs all move by the same adjustment (the layout's
        // advances differ from the font's by one ratio) is one string with
        // that adjustment as character spacing.
        // A single glyph is a plain string as well: nothing follows it to adjust.
        bool evenRun = type == 0;
        double even = 0;
        for (qsizetype k = i; evenRun && k + 1 < end; ++k) {
            const double adj = adjustment(k);
            if (k == i)
                even = adj;
            else
                evenRun = std::fabs(adj - even) < 1e-9;
        }
        if (type == 0 && end - i >= 2)
            writeCharSpacing(evenRun ? -even / 1000.0 * first.size : 0.0);
        // An unturned, upright text is placed by a move from the text
        // object's start, its stretch given by the horizontal scaling in
        // force: the text matrix of the turn below, in fewer bytes.
        const bool upright = b == 0 && c == 0 && d == 1 && a > 0;
        writeHorizontalScale(upright ? a : 1.0);
        if (sideways) {
            // Each code asked of the horizontal font too: its subset and
            // widths carry the glyphs drawn with it.
            for (qsizetype k = i; k < end; ++k)
                charWidthAsked(first.sideways, text[k].unicode());
            FontState side = first;
            side.font = first.sideways;
            writeTextState(side);
        }
        const bool swapBars = swapsBars(sideways ? first.sideways : first.font);
        double advance = 0;
        {
            // Per glyph a code, a number and a few letters.
            ContentWriter w(m_content, 64 + ContentWriter::numbers(6)
                                           + (end - i) * (16 + ContentWriter::numbers(1)));
            w.text("BT\n");
            if (upright) {
                w.number(pageX(bx));
                w.number(pageY(by));
                w.text("Td\n");
            } else {
                // The matrix's turn and stretch are those of the text before
                // it more often than not: written once, then copied.
                const std::array<double, 4> turn{a, b, c, d};
                if (m_turnText.isEmpty() || turn != m_turn) {
                    m_turn = turn;
                    m_turnText.clear();
                    for (double v : turn) {
                        appendPdfNumber(m_turnText, v, 4);
                        m_turnText += ' ';
                    }
                }
                w.bytes(m_turnText);
                w.number(pageX(bx));
                w.number(pageY(by));
                w.text("Tm\n");
            }
            if (evenRun) {
                w.text("(");
                for (qsizetype k = i; k < end; ++k) {
                    w.codeBytes(writtenCode(text[k].unicode(), swapBars));
                    advance += advances[k];
                }
                w.text(") Tj\n");
            } else if (type == 0 || type == 18) {
                w.text("[");
                for (qsizetype k = i; k < end; ++k) {
                    w.code(writtenCode(text[k].unicode(), swapBars));
                    const double dx = advances[k];
                    if (k + 1 < end)
                        w.fixed(type == 0 ? adjustment(k) : -scale(dx), 3);
                    advance += dx;
                }
                w.text("] TJ\n");
            } else {
                for (qsizetype k = i; k < end; ++k) {
                    const double dx = advances[k];
                    w.code(writtenCode(text[k].unicode(), swapBars));
                    w.text(" Tj");
                    if (k + 1 < end) {
                        if (type == 1) {
                            w.text("\n");
                            w.number(scale(dx));
                            w.text("0 TD\n");
                        } else {
                            w.text("\n0 ");
                            w.number(-scale(dx));
                            w.text("TD\n");
                        }
                    }
                    advance += dx;
                }
                w.text("\n");
            }
            w.text("ET\n");
        }
        if (sideways)
            writeTextState(first);
        i = end;
        if (i < text.size()) {
            // The next sub-run starts where this one ends.
            x += vertical ? turn.columnX(advance) : turn.lineX(advance);
            y += vertical ? turn.columnY(advance) : turn.lineY(advance);
        }
    }
}

std::optional<PdfDevice::InkFit> PdfDevice::inkInside(const RECT &clip, int x, int y,
                                                      const FontState &font, QStringView text)
{
    if (text.size() != m_advanceCount)
        return std::nullopt;
    const double yFlip = m_mapMode == MM_TEXT ? -1.0 : 1.0;
    const double em = font.sizeLogical / 1000.0;  // logical units a thousandth
    const double baseline = y - yFlip * font.ascent;
    // Along and above the baseline; the extremes of no outline yet.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double left = kNone, right = -kNone;
    // Heights in thousandths, scaled once at the end: em is not negative, so
    // the scaled extreme is the extreme of the scaled heights.
    int top = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::max();
    double pen = 0;
    if (!font.font)
        return std::nullopt;
    // The boxes asked before are read from the font's table here; glyphBox
    // asks for the rest (it finds the same table: nothing is added to the
    // list of tables, so the reference stays valid).
    const WidthTable &table = m_widthTables[widthTableFor(font.font)];
    const double *advance = m_advances.data();
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t code = text[k].unicode();
        const WidthTable::KnownBox &known = table.boxes[code];
        GlyphBox box;
        if (known.known == 2) {
            box = GlyphBox{known.left, known.bottom, known.right, known.top};
        } else if (known.known == 1) {
            return std::nullopt;
        } else {
            const std::optional<GlyphBox> asked = glyphBox(font.font, code);
            if (!asked)
                return std::nullopt;
            box = *asked;
        }
        // An empty outline (a blank) draws nothing.
        if (box.left != box.right || box.bottom != box.top) {
            // A font width stretches the outlines across, as the text matrix does.
            left = std::min(left, pen + box.left * em * font.widthScale);
            right = std::max(right, pen + box.right * em * font.widthScale);
            top = std::max(top, int(box.top));
            bottom = std::min(bottom, int(box.bottom));
        }
        pen += advance[k];
    }
    if (left == kNone)
        return InkFit{true, true};
    const double high = top * em, low = bottom * em;
    // Two dots around cover the outline of simulated bold (stroked 2 dots
    // wide); one covers the rounding of the written positions otherwise.
    const double margin = font.bold ? font.twoDots : font.oneDot;
    const double x0 = x + left - margin, x1 = x + right + margin;
    const double y0 = baseline + yFlip * (high + margin);
    const double y1 = baseline + yFlip * (low - margin);
    return fitIn(clip, x0, x1, y0, y1);
}

PdfDevice::InkFit PdfDevice::textInside(const RECT &clip, int x, int y, const FontState &font,
                                        double total, double naturalLast, bool opaque,
                                        QStringView text)
{
    // Turned, vertical and slanted texts reach out of their advances.
    if (font.angle != 0 || font.vertical || font.italic || m_advanceCount == 0)
        return InkFit{};
    // The glyphs' own boxes where nothing else is drawn: a background box
    // and the bars of underline and strike-out reach to the cell.
    if (!opaque && !font.underline && !font.strike) {
        if (const std::optional<InkFit> inside = inkInside(clip, x, y, font, text))
            return *inside;
    }
    const double yFlip = m_mapMode == MM_TEXT ? -1.0 : 1.0;
    // The last glyph takes its own width where it is wider than its advance;
    // two dots around cover the outline of simulated bold.
    const double margin = font.twoDots;
    const double last = m_advances[size_t(m_advanceCount - 1)];
    const double left = x - margin;
    const double right = x + total - last + std::max(last, naturalLast) + margin;
    // The cell of the glyphs: the font's ascent above its baseline, its
    // descent below; an opaque background is a font size high.
    double depth = font.ascent + font.descent;
    if (opaque)
        depth = std::max(depth, font.sizeLogical);
    const double top = y + yFlip * margin;
    const double bottom = y - yFlip * (depth + margin);
    return fitIn(clip, left, right, top, bottom);
}

void PdfDevice::beginTextClip(const RECT &clip)
{
    saveState();
    ContentWriter w(m_content, 16 + ContentWriter::numbers(4));
    w.number(pageX(clip.left));
    w.number(pageY(clip.top));
    w.number(scale(clip.right - clip.left));
    w.number(-scale(std::abs(clip.bottom - clip.top)));
    w.text("re W n\n");
}

bool PdfDevice::reopenBandAgain(const RECT *clip, InkFit fit)
{
    if (m_band.endAt != m_content.size() || !clip || !fit.across || clip->top != m_band.top
        || clip->bottom != m_band.bottom || m_mapMode != m_band.mapMode
        || m_origin.y != m_band.originY || m_fDpi != m_band.dpi)
        return false;
    // Nothing was written since the band's Q: taking it back puts the
    // content where it stood inside the band.
    m_content.chop(2);
    m_savedStates.emplace_back(m_paint, m_textState);
    m_paint = m_band.paint;
    m_textState = m_band.text;
    m_band.endAt = -1;
    return true;
}

PdfDevice::TextGroup PdfDevice::openTextGroup(const RECT &clip, InkFit fit)
{
    if (!fit.across) {
        beginTextClip(clip);
        return CellGroup;
    }
    // Across the whole page: a cell reaching out of the page is cut by the
    // page's edge either way.
    saveState();
    ContentWriter w(m_content, 16 + ContentWriter::numbers(3));
    w.text("0 ");
    w.number(pageY(clip.top));
    w.number(m_pageWidth * m_fDpi / 72.0);
    w.number(-scale(std::abs(clip.bottom - clip.top)));
    w.text("re W n\n");
    m_band.top = clip.top;
    m_band.bottom = clip.bottom;
    m_band.mapMode = m_mapMode;
    m_band.originY = m_origin.y;
    m_band.dpi = m_fDpi;
    return BandGroup;
}

void PdfDevice::closeTextGroup(TextGroup group)
{
    if (group == NoGroup)
        return;
    if (group == BandGroup) {
        m_band.paint = m_paint;
        m_band.text = m_textState;
    }
    restoreState();
    m_band.endAt = group == BandGroup ? m_content.size() : -1;
}

PdfDevice::WidthTable::KnownBox PdfDevice::plainGlyph(HPDF_Font font, char16_t code)
{
    const int own = charWidthAsked(font, code);
    const std::optional<GlyphBox> box = glyphBox(font, code);
    // glyphBox made the code's slot: the same table, found again.
    WidthTable::KnownBox &known = m_widthTables[m_lastWidths].boxes.slot(code);
    WidthTable::KnownBox made = known;
    made.own = quint16(own);
    made.plain = !box ? 1
                 : box->left != box->right || box->bottom != box->top ? 3
                                                                      : 2;
    // Whether a byte of the code is escaped in a literal string.
    if (kLiteralEscapes[code >> 8] | kLiteralEscapes[code & 0xFF])
        made.plain |= WidthTable::kEscaped;
    if (!isPrivateUse(code))
        known = made;
    return made;
}

bool PdfDevice::plainTextOut(int x, int y, const RECT *clip, QStringView text,
                             const int *advances, const FontState &font, bool hasBar)
{
    // One pass over the glyphs gives what textOut, inkInside and drawTextRun
    // work out in turn for any text: each glyph's own width and advance, the
    // outline boxes' extremes, and whether every glyph moves by the same
    // adjustment from its own width to its advance. The font's numbers are
    // read into locals first: the tables written on the way might otherwise
    // be taken to change them at every glyph.
    const qsizetype count = text.size();
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.data());
    const WidthTable &table = m_widthTables[widthTableFor(font.font)];
    const CodeTable<quint16>::Items &known = table.widths.items();
    // A glyph's width and box in one look-up, once the plain way has met its code.
    const CodeTable<WidthTable::KnownBox>::Items &glyphs = table.boxes.items();
    HPDF_Font const pdfFont = font.font;
    const double size = font.sizeLogical;
    const double em = size / 1000.0;
    const double stretch = font.widthScale;
    const auto advanceOf = [&](qsizetype k, int own) {
        return advances ? double(advances[k]) : size * own / 1000.0 * stretch;
    };
    const auto adjustmentOf = [&](int own, double width) {
        return (own / 1000.0 * size - width / stretch) / size * 1000.0;
    };
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const bool eudc = m_info.nUseEudc != 0;
    // The boxes matter only for a text that a clip rectangle may cut.
    const bool clipped = clip && !(clip->left == 0 && clip->top == 0 && clip->right == -1
                                   && clip->bottom == -1);
    // A text that met a code for the first time (or a private-use one,
    // asked each time) is not kept among the texts met again.
    bool askedCode = false;
    // A glyph's entry, asked for the first time where the plain way has not
    // met its code; false for a private-use character, a run of its own.
    const auto glyphAt = [&](char16_t c, WidthTable::KnownBox &glyph) {
        glyph = glyphs[c];
        if (glyph.plain != 0)
            return true;
        askedCode = true;
        if (eudc && isPrivateUse(c))
            return false;
        glyph = plainGlyph(pdfFont, c);
        return true;
    };
    // The outlines' extremes across, exactly: with the font's widths for
    // advances, or where the bounds below do not settle the question.
    double left = kNone, right = -kNone;
    const auto exactAcross = [&](auto hasAdvances) {
        double pen = 0;
        for (qsizetype k = 0; k < count; ++k) {
            WidthTable::KnownBox glyph;
            glyphAt(chars[k], glyph);
            // An empty outline (a blank) draws nothing.
            if ((glyph.plain & 3) == 3) {
                left = std::min(left, pen + glyph.left * em * stretch);
                right = std::max(right, pen + glyph.right * em * stretch);
            }
            pen += hasAdvances ? double(advances[k]) : size * glyph.own / 1000.0 * stretch;
        }
    };
    using Scan = PlainScan;
    // The loop is made for each of the four kinds of text (clipped or not,
    // with the layout's advances or the font's widths), so that a glyph
    // costs a look-up and the arithmetic its kind needs. What it finds is
    // kept in its own locals, which the rare call for a new code cannot
    // reach: kept in registers, not in memory.
    const auto scan = [&](auto isClipped, auto hasAdvances) {
        Scan found;
        bool evenRun = true;
        double even = 0;
        int top = found.top, bottom = found.bottom;
        int leastLeft = found.leastLeft, mostRight = found.mostRight;
        bool inked = false;
        qint64 run = 0;
        int signs = 0;
        unsigned escapes = 0;
#if defined(__SSE2__)
        // The four numbers of a box (left, bottom, right, top) side by side:
        // their least and greatest so far in two registers, a glyph taking
        // one instruction for each.
        __m128i least = _mm_set1_epi16(std::numeric_limits<qint16>::max());
        __m128i most = _mm_set1_epi16(std::numeric_limits<qint16>::min());
        static_assert(offsetof(WidthTable::KnownBox, left) == 0
                      && offsetof(WidthTable::KnownBox, bottom) == 2
                      && offsetof(WidthTable::KnownBox, right) == 4
                      && offsetof(WidthTable::KnownBox, top) == 6);
#endif
        // The first glyph's width and advance: a glyph with both equal has
        // the same adjustment, without working it out.
        int firstOwn = 0;
        int firstAdvance = 0;
        double firstWidth = 0;
        for (qsizetype k = 0; k < count; ++k) {
            WidthTable::KnownBox glyph;
            if (!glyphAt(chars[k], glyph)) {
                found.ok = false;
                return found;
            }
            const int own = glyph.own;
            escapes |= glyph.plain;
            if constexpr (isClipped) {
                if ((glyph.plain & 3) == 1) {
                    found.ok = false;  // no box: the cell decides, the general way
                    return found;
                }
                if ((glyph.plain & 3) == 3) {
#if defined(__SSE2__)
                    std::int64_t box;
                    std::memcpy(&box, &glyph, sizeof box);
                    const __m128i numbers = _mm_cvtsi64_si128(box);
                    least = _mm_min_epi16(least, numbers);
                    most = _mm_max_epi16(most, numbers);
#else
                    leastLeft = std::min(leastLeft, int(glyph.left));
                    mostRight = std::max(mostRight, int(glyph.right));
                    top = std::max(top, int(glyph.top));
                    bottom = std::min(bottom, int(glyph.bottom));
#endif
                    inked = true;
                }
            }
            if (k + 1 >= count)
                break;
            if constexpr (hasAdvances) {
                const int advance = advances[k];
                run += advance;
                signs |= advance;
                if (k == 0) {
                    firstOwn = own;
                    firstAdvance = advance;
                    even = adjustmentOf(own, double(advance));
                } else if (evenRun && !(own == firstOwn && advance == firstAdvance)) {
                    evenRun = std::fabs(adjustmentOf(own, double(advance)) - even) < 1e-9;
                }
            } else {
                const double width = size * own / 1000.0 * stretch;
                if (k == 0) {
                    firstOwn = own;
                    firstWidth = width;
                    even = adjustmentOf(own, width);
                } else if (evenRun && !(own == firstOwn && width == firstWidth)) {
                    evenRun = std::fabs(adjustmentOf(own, width) - even) < 1e-9;
                }
            }
        }
#if defined(__SSE2__)
        if (inked) {
            leastLeft = qint16(_mm_extract_epi16(least, 0));
            bottom = qint16(_mm_extract_epi16(least, 1));
            mostRight = qint16(_mm_extract_epi16(most, 2));
            top = qint16(_mm_extract_epi16(most, 3));
        }
#endif
        return Scan{true,      inked, evenRun, even, top, bottom, leastLeft, mostRight, run,
                    signs,     (escapes & WidthTable::kEscaped) != 0};
    };
    using Yes = std::true_type;
    using No = std::false_type;
    // A text met before in the same font, with the same advances and clipped
    // alike, is found as it was, its codes' text with it.
    const KeptTextKey key{pdfFont, size, stretch, chars, advances, count, clipped};
    KeptText *kept = nullptr;
    bool keep = false;
    std::uint64_t hash = 0;
    if (count >= 3 && count <= KeptText::kChars) {
        hash = key.hash();
        kept = keptText(key, hash, keep);
    }
    const Scan found = kept      ? kept->scan
                       : clipped ? (advances ? scan(Yes(), Yes()) : scan(Yes(), No()))
                                 : (advances ? scan(No(), Yes()) : scan(No(), No()));
    if (!found.ok)
        return false;
    const bool evenRun = found.evenRun;
    const double even = found.even;
    const double yFlip = m_mapMode == MM_TEXT ? -1.0 : 1.0;
    InkFit fit{true, true};  // nothing drawn reaches out: no outline at all
    if (clipped && found.inked) {
        // Inside when the outlines, with the margin inkInside gives them,
        // lie within the clip rectangle.
        const double baseline = y - yFlip * font.ascent;
        const double high = found.top * em, low = found.bottom * em;
        const double margin = font.bold ? font.twoDots : font.oneDot;
        const double y0 = baseline + yFlip * (high + margin);
        const double y1 = baseline + yFlip * (low - margin);
        // Across, bounds first: with no advance negative, every glyph's pen
        // lies from 0 to the advances before the last, and the rounded sums
        // and products grow with what they are made of, so the outlines lie
        // within the least left and the greatest right so placed. Where
        // those lie across the rectangle, the outlines do; else they are
        // worked out glyph by glyph.
        bool across = false;
        if (advances && found.signs >= 0) {
            const double x0 = x + found.leastLeft * em * stretch - margin;
            const double x1 = x + (double(found.run) + found.mostRight * em * stretch) + margin;
            fit = fitIn(*clip, x0, x1, y0, y1);
            across = fit.across;
        }
        // Else the first glyph's outline at its pen, 0, and (with advances)
        // the last one's at the run lie within the outlines' extremes, made
        // as the glyph-by-glyph pass makes them: where either reaches out of
        // the rectangle across, so do the outlines.
        if (!across) {
            const WidthTable::KnownBox first = glyphs[chars[0]];
            const WidthTable::KnownBox last = glyphs[chars[count - 1]];
            const double least = std::min(clip->left, clip->right);
            const double most = std::max(clip->left, clip->right);
            const bool out =
                ((first.plain & 3) == 3 && x + (0.0 + first.left * em * stretch) - margin < least)
                || (advances && (last.plain & 3) == 3
                    && x + (double(found.run) + last.right * em * stretch) + margin > most);
            if (out) {
                fit = InkFit{false, false};
            } else {
                if (advances)
                    exactAcross(Yes());
                else
                    exactAcross(No());
                const double x0 = x + left - margin, x1 = x + right + margin;
                fit = fitIn(*clip, x0, x1, y0, y1);
            }
        }
    }
    const bool reopened = clipped && reopenTextBand(clip, fit);
    writeTextState(font);
    const TextGroup group = reopened            ? BandGroup
                            : clipped && !fit.inside ? openTextGroup(*clip, fit)
                                                     : NoGroup;
    if (count >= 2)
        writeCharSpacing(evenRun ? -even / 1000.0 * font.size : 0.0);
    writeHorizontalScale(stretch);
    // Only a text holding a bar takes the way of each code written.
    const bool swapBars = hasBar && swapsBars(pdfFont);
    {
        ContentWriter w(m_content, 64 + ContentWriter::numbers(2)
                                       + count * (16 + ContentWriter::numbers(1)));
        w.text("BT\n");
        // The baseline's start: an unturned text's origin less its ascent.
        w.number(pageX(x - 0.0 * font.ascent));
        w.number(pageY(y - yFlip * 1.0 * font.ascent));
        w.text("Td\n");
        char *const codesAt = w.at();
        if (kept) {
            w.chars(kept->body, kept->bodyLength);
        } else if (evenRun) {
            w.text("(");
            if (found.escaped || swapBars) {
                for (qsizetype k = 0; k < count; ++k)
                    w.codeBytes(writtenCode(chars[k], swapBars));
            } else {
                w.plainCodeBytes(chars, count);
            }
            w.text(") Tj\n");
        } else {
            w.text("[");
            for (qsizetype k = 0; k < count; ++k) {
                w.code(writtenCode(chars[k], swapBars));
                if (k + 1 < count) {
                    // Every width was asked above: the table holds it now.
                    const int own = known[chars[k]] - 1;
                    w.fixed(adjustmentOf(own, advanceOf(k, own)), 3, m_adjustmentTexts);
                }
            }
            w.text("] TJ\n");
        }
        if (keep && !askedCode)
            keepText(key, hash, found, codesAt, size_t(w.at() - codesAt));
        w.text("ET\n");
    }
    closeTextGroup(group);
    return true;
}

bool PdfDevice::sameKeptText(const KeptText &entry, const KeptTextKey &key)
{
    return entry.count == key.count && entry.font == key.font && entry.size == key.size
           && entry.stretch == key.stretch && entry.clipped == key.clipped
           && entry.hasAdvances == (key.advances != nullptr)
           && std::memcmp(entry.chars, key.chars, size_t(key.count) * sizeof(char16_t)) == 0
           && (!key.advances
               || std::memcmp(entry.advances, key.advances, size_t(key.count) * sizeof(int))
                      == 0);
}

void PdfDevice::makeKeptTexts()
{
    m_keptTexts.resize(kKeptTexts);
    m_metTexts.assign(kMetTexts, 0);
}

void PdfDevice::keepText(const KeptTextKey &key, std::uint64_t hash, const PlainScan &scan,
                         const char *codes, size_t length)
{
    if (length > sizeof(KeptText::body) || key.count > KeptText::kChars)
        return;
    KeptText *const pair = &m_keptTexts[size_t(hash >> 55) & (kKeptTexts - 2)];
    if (pair[0].count != 0)
        pair[1] = pair[0];
    KeptText &entry = pair[0];
    entry.hash = hash;
    entry.font = key.font;
    entry.size = key.size;
    entry.stretch = key.stretch;
    entry.clipped = key.clipped;
    entry.hasAdvances = key.advances != nullptr;
    entry.count = std::uint8_t(key.count);
    std::memcpy(entry.chars, key.chars, size_t(key.count) * sizeof(char16_t));
    if (key.advances)
        std::memcpy(entry.advances, key.advances, size_t(key.count) * sizeof(int));
    entry.scan = scan;
    entry.bodyLength = std::uint16_t(length);
    std::memcpy(entry.body, codes, length);
}

int PdfDevice::textOut(int x, int y, UINT options, const RECT *clip, const QString &text,
                       const int *advances)
{
    // Texts and images take no mix mode: they cover what is under them.
    if (m_paint.darken)
        applyBlend(false);
    // A line-break character that reaches a line (the CR of a CR LF, a LF
    // of a one-line text) is no glyph on the raster devices; written here it
    // would show the font's missing-glyph box. It is left out, its advance
    // given to the character before it so that the rest stays in place.
    // One pass over the characters: texts are short, and most hold no
    // control character at all.
    const char16_t *const chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype count = text.size();
    bool lineBreaks = false;
    bool bars = false;
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = chars[i];
        lineBreaks |= c < 0x20 && (c == u'\r' || c == u'\n');
        bars |= writtenCode(c, true) != c;
    }
    if (lineBreaks) {
        QString kept;
        std::vector<int> keptAdvances;
        kept.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool lineBreak = text[i] == u'\r' || text[i] == u'\n';
            if (!lineBreak) {
                kept.append(text[i]);
                if (advances)
                    keptAdvances.push_back(advances[i]);
            } else if (advances && !keptAdvances.empty()) {
                keptAdvances.back() += advances[i];
            }
        }
        return textOutOf(x, y, options, clip, kept, advances ? keptAdvances.data() : nullptr,
                         bars);
    }
    return textOutOf(x, y, options, clip, text, advances, bars);
}

int PdfDevice::textOutOf(int x, int y, UINT options, const RECT *clip, const QString &source,
                         const int *advances, bool hasBar)
{
    // An upright text without background or bars, the most of a page, goes
    // the plain way at once: none of the forms of the general way is for
    // it, nor its frame.
    if (m_page && !source.isEmpty() && m_plainTextPath && !(options & ETO_OPAQUE)
        && m_bkMode != OPAQUE) {
        const FontState &font = fontState();
        if (font.angle == 0 && !font.vertical && !font.italic && !font.underline && !font.strike
            && font.font && font.widthScale > 0
            && plainTextOut(x, y, clip, source, advances, font, hasBar)) {
            m_lastPaintAt = -1;
            return 1;
        }
    }
    return generalTextOut(x, y, options, clip, source, advances);
}

int PdfDevice::generalTextOut(int x, int y, UINT options, const RECT *clip,
                              const QString &source, const int *advances)
{
    const bool opaque = (options & ETO_OPAQUE) || m_bkMode == OPAQUE;
    // An embedded vertical face draws its punctuation in the forms vertical
    // writing uses, as the screens do; a named one leaves them to the
    // reader's vertical encoding, which picks the same forms.
    QString formed;
    const bool embeddedVertical = m_info.nFontEmbedded && fontState().vertical;
    const QString &text = embeddedVertical ? (formed = verticalForms(source)) : source;
    if (!m_page)
        return 0;
    if (text.isEmpty()) {
        if (opaque && clip)
            Rectangle(clip->left, clip->top, clip->right, clip->bottom);
        return 1;
    }
    // Kept where it is: nothing below asks for another font's state.
    const FontState &font = fontState();
    std::vector<double> &widths = m_advances;
    double total = 0;
    double naturalLast = 0;
    const qsizetype count = text.size();
    // Grown to the longest text met, never shrunk: the count in use is kept.
    if (widths.size() < size_t(count)) {
        widths.resize(size_t(count));
        m_ownWidths.resize(size_t(count));
    }
    m_advanceCount = count;
    {
        // Each glyph's own width, thousandths of an em; each code is asked
        // of the font once (which marks it used). The advances are the
        // layout's where it gave them, else the widths in logical units.
        const double size = font.sizeLogical;
        const CodeTable<quint16>::Items *known =
            font.font ? &m_widthTables[widthTableFor(font.font)].widths.items() : nullptr;
        const QChar *chars = text.constData();
        int *own = m_ownWidths.data();
        double *out = widths.data();
        const auto ownWidth = [&](char16_t c) {
            return known && (*known)[c] != 0 ? (*known)[c] - 1 : charWidthAsked(font.font, c);
        };
        const auto natural = [&](qsizetype i) {
            double w = size * own[i] / 1000.0 * font.widthScale;
            if (font.vertical && charClass(chars[i].unicode(), true, m_info.nFontEmbedded) == 1)
                w /= 2;
            return w;
        };
        if (advances) {
            for (qsizetype i = 0; i < count; ++i) {
                own[i] = ownWidth(chars[i].unicode());
                out[i] = advances[i];
                total += advances[i];
            }
            naturalLast = natural(count - 1);
        } else {
            for (qsizetype i = 0; i < count; ++i) {
                own[i] = ownWidth(chars[i].unicode());
                out[i] = natural(i);
                total += out[i];
            }
            naturalLast = out[count - 1];
        }
    }
    const bool clipped = clip
                         && !(clip->left == 0 && clip->top == 0 && clip->right == -1
                              && clip->bottom == -1);
    const InkFit fit =
        clipped ? textInside(*clip, x, y, font, total, naturalLast, opaque, text) : InkFit{};
    // The text's state goes before a clip group of its own, so that it stays
    // in force for the next text after the group's Q; in a band reopened it
    // goes inside.
    const bool reopened = clipped && reopenTextBand(clip, fit);
    writeTextState(font);
    const TextGroup group = reopened            ? BandGroup
                            : clipped && !fit.inside ? openTextGroup(*clip, fit)
                                                     : NoGroup;
    const double angle = font.angle * kDegToRad;
    const double yFlip = m_mapMode == MM_TEXT ? -1.0 : 1.0;
    const TextTurn turn{cosOf(angle), sinOf(angle), yFlip};
    if (opaque) {
        const double h = font.sizeLogical;
        // dx along the line, dy down the cell (the column's way).
        auto corner = [&](double dx, double dy, const char *name) {
            const double px = x + turn.lineX(dx) + turn.columnX(dy);
            const double py = y + turn.lineY(dx) + turn.columnY(dy);
            putNumber(pageX(px));
            putNumber(pageY(py));
            put(name);
        };
            setFill(m_bkColor);
        corner(0, 0, "m\n");
        corner(total, 0, "l\n");
        corner(total, h, "l\n");
        corner(0, h, "l\n");
        corner(0, 0, "l\nf\n");
        // The text's fill colour again, after the background's.
        writeTextState(font);
    }
    // Private-use characters are runs of their own, each placed after the last.
    double cx = x, cy = y;
    const QStringView all(text);
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = text.size();
        if (m_info.nUseEudc) {
            const bool pua = isPrivateUse(text[i].unicode());
            end = i + 1;
            while (end < text.size() && isPrivateUse(text[end].unicode()) == pua)
                ++end;
        }
        drawTextRun(cx, cy, all.sliced(i, end - i), widths.data() + i, m_ownWidths.data() + i,
                    font);
        if (end < text.size()) {
            double w = 0;
            for (qsizetype k = i; k < end; ++k)
                w += widths[size_t(k)];
            cx += turn.lineX(w);
            cy += turn.lineY(w);
        }
        i = end;
    }
    if (font.underline || font.strike) {
            setFill(m_textColor);
        const double bx = std::trunc(pageX(x - sinOf(angle) * font.ascent));
        const double by = std::trunc(pageY(y - yFlip * cosOf(angle) * font.ascent));
        const double len = scale(total);
        // The face's own lines, as thick and as far from the baseline as the
        // raster devices draw them (a bar of one dot is a hairline at 600
        // dpi); a face Qt cannot tell about keeps a one-dot bar on the
        // baseline and a quarter of the ascent above it.
        const bool known = font.decorationWidth > 0;
        const double thick = known ? scale(font.decorationWidth) : 1.0;
        // Page space: (ca, sa) along the line, (-sa, ca) up the glyphs; the
        // bar runs from `raise` up by its thickness.
        auto bar = [&](double raise) {
            const double ox = bx + sinOf(angle) * raise, oy = by + cosOf(angle) * raise;
            if (font.angle == 0) {
                op(n(ox) + ' ' + n(oy) + ' ' + n(len) + ' ' + n(thick) + " re\nf");
                return;
            }
            const double ca = cosOf(angle), sa = -sinOf(angle);
            const double ux = -sa * thick, uy = ca * thick;
            op(n(ox) + ' ' + n(oy) + " m\n" + n(ox + len * ca) + ' ' + n(oy + len * sa) + " l\n"
               + n(ox + len * ca + ux) + ' ' + n(oy + len * sa + uy) + " l\n" + n(ox + ux) + ' '
               + n(oy + uy) + " l\nf");
        };
        if (font.underline)
            bar(known ? -scale(font.underlineAt) - thick / 2 : 0.0);
        if (font.strike) {
            if (known && !font.vertical)
                bar(scale(font.strikeOutAt) - thick / 2);
            else
                bar(scale(font.ascent) / (font.vertical ? 2.0 : 4.0));
        }
    }
    // The group's end restores what was in force before it.
    closeTextGroup(group);
    m_lastPaintAt = -1;
    return 1;
}

BOOL PdfDevice::TextOut(int x, int y, const QString &text)
{
    return textOut(x, y, 0, nullptr, text, nullptr);
}

BOOL PdfDevice::CallExtTextOut(int x, int y, UINT options, const RECT *rect, const QString &text,
                               const int *advances)
{
    return textOut(x, y, options, rect, text, advances);
}

int PdfDevice::DrawText(const QString &text, RECT *rect, UINT format)
{
    (void)format;
    if (!rect)
        return 0;
    return textOut(rect->left, rect->top, 0, rect, text, nullptr);
}

// ---- finish ---------------------------------------------------------------------------------------------

namespace {

unsigned permissionBits(unsigned permission)
{
    // The library writes the value as the file's /P as it is given. A reader
    // takes every bit the four permissions leave clear as refused: the bits
    // the format reserves (7, 8 and 13 to 32) must be set, and a 128-bit
    // document has four more, each the finer half of one permission: print
    // at full resolution, assemble the pages, extract for accessibility, fill
    // in forms. Each goes with its permission, so 60 allows everything and 0
    // only reading.
    constexpr unsigned kReserved = 0xFFFFF0C0u;
    unsigned bits = kReserved | (permission & 60u);
    if (permission & HPDF_ENABLE_PRINT)
        bits |= 0x800u;
    if (permission & HPDF_ENABLE_EDIT_ALL)
        bits |= 0x400u;
    if (permission & HPDF_ENABLE_COPY)
        bits |= 0x200u;
    if (permission & HPDF_ENABLE_EDIT)
        bits |= 0x100u;
    return bits;
}

} // namespace

bool PdfDevice::startEncryption()
{
    const PDFDOCINFO &d = m_info;
    if (!d.szOwnerPassword.isEmpty() || !d.szUserPassword.isEmpty()) {
        QByteArray owner = platform::encodeText(d.szOwnerPassword, platform::TextCode::ShiftJis);
        const QByteArray user = platform::encodeText(d.szUserPassword, platform::TextCode::ShiftJis);
        QRandomGenerator random = output::outputRandom();
        if (owner.isEmpty()) {
            // Opening with the user password must not grant lifting the
            // permissions: the owner password is one nobody knows.
            for (int i = 0; i < 16; ++i)
                owner += QByteArray::number(random.bounded(256), 16).rightJustified(2, '0');
        } else if (owner == user) {
            noteProblem(QStringLiteral("the owner password must differ from the user password"));
            return false;
        }
        if (HPDF_SetPassword(m_doc, owner.constData(), user.constData()) != HPDF_OK) {
            noteProblem(QStringLiteral("the document passwords were refused"));
            return false;
        }
        // Values above 60, negative ones included, allow everything.
        const unsigned permission = unsigned(d.nPermission) > 60u ? 60u : unsigned(d.nPermission);
        HPDF_SetPermission(m_doc, permissionBits(permission));
        switch (d.nEncryptMode) {
        case 2: HPDF_SetEncryptionMode(m_doc, HPDF_ENCRYPT_R3, 5); break;
        case 3: HPDF_SetEncryptionMode(m_doc, HPDF_ENCRYPT_R3, 16); break;
        default: HPDF_SetEncryptionMode(m_doc, HPDF_ENCRYPT_R2, 5); break;
        }
        // The key and the file's identifier, made once: every object is
        // encrypted with them as it is written.
        if (HPDF_Doc_PrepareEncryption(m_doc) != HPDF_OK) {
            noteProblem(QStringLiteral("the document's encryption could not be prepared"));
            return false;
        }
        // The library names the file after the clock, and its keys follow
        // the name: two files of one second with the same passwords would
        // share their key, and so the stream every object is encrypted
        // with. Each file takes a name of its own, random (fixed in a
        // deterministic run).
        QByteArray id(16, '\0');
        random.fillRange(reinterpret_cast<quint32 *>(id.data()), 4);
        if (!m_file->renameEncrypted(id)) {
            noteProblem(QStringLiteral("the document's encryption could not be prepared"));
            return false;
        }
    }
    return true;
}

bool PdfDevice::finishDocument()
{
    const PDFDOCINFO &d = m_info;
    // Term dates and times must have the script's form: anything else could
    // end the script's literal and run as code.
    auto checkTerm = [&](const QString &date, const QString &time, const char *which) {
        if (date.isEmpty())
            return true;
        if (!dateForm().match(date).hasMatch()) {
            noteProblem(QStringLiteral("the open-%1 date \"%2\" is not YYYY/MM/DD")
                            .arg(QLatin1String(which), date));
            return false;
        }
        if (!time.isEmpty() && !timeForm().match(time).hasMatch()) {
            noteProblem(QStringLiteral("the open-%1 time \"%2\" is not HH:MM:SS")
                            .arg(QLatin1String(which), time));
            return false;
        }
        return true;
    };
    if (!checkTerm(d.szOpenFromDate, d.szOpenFromTime, "from")
        || !checkTerm(d.szOpenUntilDate, d.szOpenUntilTime, "until"))
        return false;

    const QDateTime now = output::outputTimestamp();
    const int offset = now.offsetFromUtc();
    HPDF_Date date{};
    date.year = now.date().year();
    date.month = now.date().month();
    date.day = now.date().day();
    date.hour = now.time().hour();
    date.minutes = now.time().minute();
    date.seconds = now.time().second();
    date.ind = offset == 0 ? 'Z' : offset > 0 ? '+' : '-';
    date.off_hour = std::abs(offset) / 3600;
    date.off_minutes = (std::abs(offset) % 3600) / 60;
    HPDF_SetInfoDateAttr(m_doc, HPDF_INFO_CREATION_DATE, date);

    if (!d.szOpenFromDate.isEmpty())
        addDocumentScript(m_doc, "ODT_F_C",
                          openScript("ODT_F_C", "( nowdatetime - limitdatetime )",
                                     d.szOpenFromAlert, d.szOpenFromDate,
                                     d.szOpenFromTime.isEmpty() ? QStringLiteral("00:00:00")
                                                                : d.szOpenFromTime));
    if (!d.szOpenUntilDate.isEmpty())
        addDocumentScript(m_doc, "ODT_T_C",
                          openScript("ODT_T_C", "( limitdatetime - nowdatetime )",
                                     d.szOpenUntilAlert, d.szOpenUntilDate,
                                     d.szOpenUntilTime.isEmpty() ? QStringLiteral("23:59:59")
                                                                 : d.szOpenUntilTime));
    return true;
}

qint64 PdfDevice::SaveToStream()
{
    if (!m_doc || m_spoiled)
        return 0;
    if (m_page)
        EndPage();
    if (m_spoiled || !finishDocument())
        return 0;
    completeSparseFonts();
    embedFaceSubsets();
    m_saving = true;
    const qint64 size = m_file->finish(&m_spoiled);
    m_saving = false;
    if (size <= 0) {
        if (!m_file->error().isEmpty())
            noteProblem(m_file->error());
        return 0;
    }
    return size;
}

} // namespace output::pdf
