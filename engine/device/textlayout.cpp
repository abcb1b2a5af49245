#include "engine/device/textlayout.h"
#include "engine/device/textlayoutwalk.h"

#include "engine/device/fontanalyze.h"
#include "platform/chartype.h"
#include "platform/dc/gdiobjects.h"
#include "platform/fontinfo.h"
#include "platform/fontsubst.h"

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

namespace {

// "May not start a line" (51 units) and "may not end a line" (21 units), as stored.
constexpr char16_t kNoLineStart[] =
    u"!%),.:;?]}￠°’”‰′″℃、。々〉》」』】〕゛゜ゝゞ・ヽヾ！％），．：；？］｝｡｣､･ﾞﾟ￠";
constexpr char16_t kNoLineEnd[] = u"$([\\{￡‘“〈《「『【〔＄（［｛｢￡￥";

constexpr int kCharsetAnsi = 0;
constexpr int kCharsetThai = 222;

bool isHalfWidthType(WORD type) { return (type & C3_HALFWIDTH) != 0; }

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// Ideographic variation selectors U+E0100..U+E01EF: U+DB40 then U+DD00..U+DDEF.
bool isSelectorLow(char16_t c) { return c >= 0xDD00 && c <= 0xDDEF; }

// One character to measure at p: a surrogate pair counts as one.
QStringView characterAt(QStringView text, qsizetype p)
{
    if (isHighSurrogate(text[p].unicode()) && p + 1 < text.size()
        && isLowSurrogate(text[p + 1].unicode()))
        return text.mid(p, 2);
    return text.mid(p, 1);
}

// Widths of the reference glyphs of a font without Japanese glyphs, measured
// in the Japanese substitute at the font's height.
struct ReferenceWidths {
    LOGFONT font;
    bool known = false;
    int kanji = 0;
    int katakana = 0;
};

// The CT_CTYPE3 flags of a text's characters, one per UTF-16 unit; a text
// of a cell or two fits the buffer without an allocation.
using CharTypes = std::span<const WORD>;
using TypeBuffer = QVarLengthArray<WORD, 64>;

class CharMeasurer
{
public:
    CharMeasurer(TextDevice &device, QStringView text, CharTypes types, int charSpacing,
                 int charset)
        : m_device(device), m_text(text), m_types(types), m_spacing(charSpacing),
          m_charset(charset), m_html(device.wantsTextMarkup())
    {
    }

    // Widths known for the one font every character is measured in (see
    // knownCharWidths); only for such a pass.
    void useKnownWidths(const CodeTable<int>::Items *widths) { m_known = widths; }

    int ownWidth(const LOGFONT &font, qsizetype p)
    {
        if (m_known) {
            const char16_t c = m_text[p].unicode();
            if (!QChar::isSurrogate(c) && (*m_known)[c] > 0)
                return (*m_known)[c] - 1;
        }
        return m_device.charWidth(font, characterAt(m_text, p));
    }

    // The advance of the unit at p in the font in force, spacing included.
    int advance(const LOGFONT &font, qsizetype p)
    {
        const char16_t c = m_text[p].unicode();
        // The second half of a pair and the selector pairs after ideographs take no room:
        // the pair was measured whole on its first unit.
        if (isLowSurrogate(c) && p > 0 && isHighSurrogate(m_text[p - 1].unicode()))
            return 0;
        if (c == 0xDB40 && p + 1 < m_text.size() && isSelectorLow(m_text[p + 1].unicode()))
            return 0;
        const WORD type = m_types[p];
        if (isHalfWidthType(type)) {
            if (m_charset == kCharsetAnsi && (type & C3_KATAKANA))
                return references(font).katakana + m_spacing;
            return ownWidth(font, p) + m_spacing;
        }
        if (m_charset == kCharsetAnsi)
            return references(font).kanji + 2 * m_spacing;
        if (m_charset == kCharsetThai) {
            if (c >= 0x0E00 && c <= 0x0E7F && (type == 3 || type == 5))
                return 0;
            if (c == 0x0E33)
                return ownWidth(font, p) / 2;
            return ownWidth(font, p) + 2 * m_spacing;
        }
        if (m_html || IsFarEastCharset(m_charset))
            return ownWidth(font, p) + 2 * m_spacing;
        const LOGFONT sub = substitute(font);
        return (m_device.charWidth(sub, characterAt(m_text, p)) & 0xFFFF) + 2 * m_spacing;
    }

private:
    LOGFONT substitute(const LOGFONT &font)
    {
        return JapaneseSubstituteFont(font, m_device.fontMetrics(font).internalLeading);
    }

    const ReferenceWidths &references(const LOGFONT &font)
    {
        if (!m_refs.known || !SameFont(m_refs.font, font)) {
            const LOGFONT sub = substitute(font);
            m_refs.font = font;
            m_refs.kanji = m_device.charWidth(sub, u"漢");
            m_refs.katakana = m_device.charWidth(sub, u"ｶ");
            m_refs.known = true;
        }
        return m_refs;
    }

    TextDevice &m_device;
    QStringView m_text;
    CharTypes m_types;
    int m_spacing;
    int m_charset;
    bool m_html;
    ReferenceWidths m_refs;
    const CodeTable<int>::Items *m_known = nullptr;
};

// The walk that breaks a text into lines.
class LineBreaker
{
public:
    LineBreaker(TextDevice &device, QStringView text, CharTypes types, int width,
                UINT flags, int tags, int charSpacing, int kinsoku, TextBoxLayout &out)
        : m_text(text), m_types(types), m_width(width), m_flags(flags), m_tags(tags != 0),
          m_spacing(charSpacing), m_kinsoku(kinsoku != 0),
          m_wrap((flags & (DT_WORDBREAK | kTextCharWrap)) != 0), m_out(out),
          m_measure(device, text, types, charSpacing, out.font.lfCharSet), m_tagState(out.font)
    {
    }

    void run()
    {
        for (qsizetype p = 0; p < m_text.size(); ++p) {
            if (m_out.lines.size() >= kMaxLayoutLines)
                break;
            if (m_tags) {
                const qsizetype used = ParseRichTextTag(m_text, p, m_n, m_tagState, m_line.runs);
                if (used > 0) {
                    p += used - 1;
                    continue;
                }
            }
            const char16_t c = m_text[p].unicode();
            if (c == u'\n' && !(m_flags & DT_SINGLELINE)) {
                storeLine();
                startLine(int(m_out.advances.size()));
                m_line.subscriptDrop = m_tagState.subscriptDrop;
                m_line.extraHeight = m_tagState.extraHeight;
                continue;
            }
            placeCharacter(p, c);
        }
        if (m_lineWidth > 0 && m_out.lines.size() < kMaxLayoutLines)
            storeLine();
        m_out.finalHeight = m_tagState.h;
        m_out.backgroundOpen = m_tagState.backgroundOpen;
    }

private:
    void placeCharacter(qsizetype p, char16_t c)
    {
        const LOGFONT &font = m_tagState.fonts.current();
        const WORD type = m_types[p];
        const bool half = isHalfWidthType(type);
        const int w = m_measure.advance(font, p);
        const int k = int(m_out.advances.size());
        m_out.advances.append(w);
        if (!half || (type & C3_KATAKANA))
            m_out.hasJapanese = true;
        m_out.lastCharType = half ? 1 : 2;

        m_lineWidth += w;
        bool overflow = m_wrap && m_lineWidth - 2 * m_spacing > m_width;
        bool hang = false;
        if (m_kinsoku) {
            if (overflow && IsKinsokuChar(c, 1)) {
                hang = true;
                overflow = false;
            } else if (!overflow && (m_wrap || !(m_flags & DT_SINGLELINE))
                       && IsKinsokuChar(c, 0) && p + 1 < m_text.size()) {
                // An opening bracket whose next character would not fit goes to the next
                // line with it, also in a text that otherwise breaks only at U+000A; a
                // single-line text keeps its tail.
                const int w2 = m_measure.ownWidth(font, p + 1);
                const bool nextFull = !isHalfWidthType(m_types[p + 1]);
                if ((nextFull && m_lineWidth + w2 + 2 * m_spacing > m_width)
                    || m_lineWidth + w2 + m_spacing > m_width)
                    overflow = true;
            }
        }

        const bool breakChar = c == u' ' || c == u'\n';
        if (!overflow) {
            append(c);
            if (hang)
                compressHanging(k);
            if (!half || breakChar)
                setCandidate(k + 1);
            return;
        }
        if (!half) {
            startWithCharacter(c, k, w);
            setCandidate(k + 1);
            return;
        }
        // Without a wrap bit only an opening bracket overflows: it starts the line.
        if ((m_flags & kTextCharWrap) || !m_wrap) {
            startWithCharacter(c, k, w);
            return;
        }
        // Word wrap.
        if (breakChar) {
            m_lineWidth -= w;
            if (!m_line.text.isEmpty())
                storeLine();
            startLine(k + 1);
            inheritHeights();
            return;
        }
        if (!m_hasCandidate) {
            startWithCharacter(c, k, w);
            return;
        }
        moveFromCandidate(c, k);
    }

    void append(char16_t c)
    {
        m_line.text.append(QChar(c));
        ++m_n;
        m_line.subscriptDrop = std::max(m_line.subscriptDrop, m_tagState.subscriptDrop);
        m_line.extraHeight = std::max(m_line.extraHeight, m_tagState.extraHeight);
    }

    void setCandidate(int widthIndex)
    {
        m_hasCandidate = true;
        m_candidateChars = int(m_line.text.size());
        m_candidateIndex = widthIndex;
    }

    void startLine(int firstAdvance)
    {
        m_line = TextLine();
        m_line.firstAdvance = firstAdvance;
        m_lineWidth = 0;
        m_n = 0;
        m_hasCandidate = false;
    }

    void inheritHeights()
    {
        if (m_out.lines.isEmpty())
            return;
        m_line.subscriptDrop = m_out.lines.last().subscriptDrop;
        m_line.extraHeight = m_out.lines.last().extraHeight;
    }

    // The overflowing character begins the next line (unless it is the first of its own).
    void startWithCharacter(char16_t c, int k, int w)
    {
        if (!m_line.text.isEmpty()) {
            QList<ATTRI> runs = takeRunsFrom(int(m_line.text.size()));
            storeLine();
            startLine(k);
            m_line.runs = runs;
            inheritHeights();
            m_lineWidth = w;
        }
        append(c);
    }

    // Word wrap at the last candidate: what follows it moves to the next line.
    void moveFromCandidate(char16_t c, int k)
    {
        const int cut = m_candidateChars;
        const QString moved = m_line.text.mid(cut);
        QList<ATTRI> runs = takeRunsFrom(cut);
        m_line.text.truncate(cut);
        if (cut > 0 && m_line.text.at(cut - 1) == u' ')
            m_line.text.chop(1);
        const int first = m_candidateIndex;
        storeLine();
        startLine(first);
        m_line.runs = runs;
        inheritHeights();
        m_line.text = moved;
        m_n = int(moved.size());
        for (int i = first; i <= k; ++i)
            m_lineWidth += m_out.advances[i];
        append(c);
    }

    // Runs recorded at or after `cut` characters belong to the characters that
    // move to the next line: they go with them.
    QList<ATTRI> takeRunsFrom(int cut)
    {
        QList<ATTRI> moved;
        QList<ATTRI> kept;
        for (ATTRI run : std::as_const(m_line.runs)) {
            if (run.nPos >= cut) {
                run.nPos -= cut;
                moved.append(run);
            } else {
                kept.append(run);
            }
        }
        m_line.runs = kept;
        return moved;
    }

    void storeLine()
    {
        if (m_out.lines.size() < kMaxLayoutLines)
            m_out.lines.append(m_line);
    }

    // A no-line-start character hangs past the edge; the line gives back
    // about half of the excess, step by step from the hanging character back.
    void compressHanging(int k)
    {
        const int before = m_n - 1;  // characters on the line before the hanging one
        if (before <= 0)
            return;
        int excess = m_lineWidth - m_width;
        if (excess <= 0)
            return;
        const int step = (excess + before - 1) / before;
        if (excess / step < 1)
            return;
        int squeezed = 0;
        for (int i = k; i >= m_line.firstAdvance && squeezed < excess / step; --i) {
            m_out.advances[i] -= step;
            m_lineWidth -= step;
            excess -= step;
            ++squeezed;
        }
    }

    QStringView m_text;
    CharTypes m_types;
    const int m_width;
    const UINT m_flags;
    const bool m_tags;
    const int m_spacing;
    const bool m_kinsoku;
    const bool m_wrap;
    TextBoxLayout &m_out;
    CharMeasurer m_measure;
    TagLayoutState m_tagState;

    TextLine m_line;
    int m_lineWidth = 0;
    int m_n = 0;
    bool m_hasCandidate = false;
    int m_candidateChars = 0;  // characters of the line before the break
    int m_candidateIndex = 0;  // advance index of the first character after it
};

// Keeps the device's selected font in step with the font the drawing needs,
// and selects the caller's font again at the end.
class FontSelector
{
public:
    explicit FontSelector(TextDevice &device) : m_device(device), m_selected(device.currentFont())
    {
        m_device.beginFontScope();
    }
    ~FontSelector() { m_device.endFontScope(); }
    FontSelector(const FontSelector &) = delete;
    FontSelector &operator=(const FontSelector &) = delete;

    void use(const LOGFONT &font)
    {
        if (SameFont(font, m_selected))
            return;
        m_device.selectFont(font);
        m_selected = font;
    }

private:
    TextDevice &m_device;
    LOGFONT m_selected;
};

// A line in a font without Japanese glyphs: Japanese runs in the substitute
// font with their baseline on the line's.
void drawMixedScriptLine(TextDevice &device, FontSelector &fonts, const LOGFONT &font, int x,
                         int y, const RECT &clip, QStringView text, const int *advances)
{
    const QList<WORD> types = ClassifyCharTypes(text);
    const TextFontMetrics metrics = device.fontMetrics(font);
    const LOGFONT sub = JapaneseSubstituteFont(font, metrics.internalLeading);
    const int drop = metrics.ascent - device.fontMetrics(sub).ascent;
    qsizetype start = 0;
    while (start < text.size()) {
        auto japanese = [&](qsizetype i) {
            return !isHalfWidthType(types[i]) || (types[i] & C3_KATAKANA);
        };
        const bool jp = japanese(start);
        qsizetype end = start + 1;
        while (end < text.size() && japanese(end) == jp)
            ++end;
        fonts.use(jp ? sub : font);
        device.drawChars(x, jp ? y - drop : y, clip, text.mid(start, end - start),
                         advances + start);
        for (qsizetype i = start; i < end; ++i)
            x += advances[i];
        start = end;
    }
    fonts.use(font);
}

struct LinePlacement {
    int x = 0;
    int y = 0;
};

} // namespace

QList<WORD> ClassifyCharTypes(QStringView text)
{
    QList<WORD> types(text.size());
    if (!platform::getStringTypes(CT_CTYPE3, text, types.data()))
        types.clear();
    return types;
}

bool IsKinsokuChar(char16_t ch, int which)
{
    const std::u16string_view set = which == 1 ? std::u16string_view(kNoLineStart)
                                               : std::u16string_view(kNoLineEnd);
    return set.find(ch) != std::u16string_view::npos;
}

bool IsFarEastCharset(int charset)
{
    switch (charset & 0xFF) {
    case 128:
    case 129:
    case 134:
    case 136:
    case 222:
        return true;
    default:
        return false;
    }
}

// Every field of the record, the whole face name array included: the record
// has no padding, so its bytes say it at once (a table's cells ask this of
// the same few fonts thousands of times a run).
static_assert(sizeof(LOGFONT) == 5 * sizeof(LONG) + 8 + sizeof(LOGFONT::lfFaceName),
              "LOGFONT has padding: compare it field by field");

bool SameFont(const LOGFONT &a, const LOGFONT &b)
{
    return std::memcmp(&a, &b, sizeof(LOGFONT)) == 0;
}

LOGFONT JapaneseSubstituteFont(const LOGFONT &font, int internalLeading)
{
    LOGFONT lf = font;
    // A positive height is the cell height; the glyph height is the cell less its
    // internal leading. A negative height is already the glyph height.
    lf.lfHeight = font.lfHeight > 0 ? font.lfHeight - internalLeading : font.lfHeight;
    lf.lfWidth = 0;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    platform::setFaceName(lf, QString::fromUtf16(kJapaneseSubstituteFace));
    return lf;
}

int TextBoxLayout::lineWidth(qsizetype line) const
{
    const TextLine &l = lines[line];
    int sum = 0;
    for (qsizetype i = 0; i < l.text.size(); ++i) {
        const qsizetype k = l.firstAdvance + i;
        if (k < advances.size())
            sum += advances[k];
    }
    return sum;
}

int TextBoxLayout::widestLine() const
{
    int widest = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        widest = std::max(widest, lineWidth(i));
    return widest;
}

namespace {

// A text without tags that may not wrap and has no line feed to end a line at
// (or keeps it, single-line) is one line of all its characters: the walk
// would place every character and break nowhere.
// One line, unless kinsoku may move an opening bracket to a line of its own:
// without a wrap bit that happens in any text but a single-line one.
bool isOneLine(QStringView text, UINT flags, int tags, int kinsoku)
{
    if (tags != 0 || !IsOneLineText(text, flags))
        return false;
    if (kinsoku == 0 || (flags & DT_SINGLELINE))
        return true;
    for (const QChar c : text) {
        if (IsKinsokuChar(c.unicode(), 0))
            return false;
    }
    return true;
}

// The one line, measured character by character as the walk measures it,
// without building it up one character at a time.
void layOutOneLine(TextDevice &device, QStringView text, CharTypes types,
                   int charSpacing, TextBoxLayout &out, const QString *whole)
{
    CharMeasurer measure(device, text, types, charSpacing, out.font.lfCharSet);
    // Every character of the line is in out.font.
    const CodeTable<int>::Items *known = device.knownCharWidths(out.font);
    measure.useKnownWidths(known);
    // A font with Japanese glyphs (or a page of markup) measures every
    // character in itself: a known width is the advance with its spacing,
    // as CharMeasurer::advance gives it, without asking per character.
    const int charset = out.font.lfCharSet;
    const bool ownWidths = known && charset != kCharsetAnsi && charset != kCharsetThai
                           && (IsFarEastCharset(charset) || device.wantsTextMarkup());
    const CodeTable<int>::Items *own = ownWidths ? known : nullptr;
    int width = 0;
    // One advance a character, written in place.
    out.advances.resize(text.size());
    int *advances = out.advances.data();
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.data());
    for (qsizetype p = 0; p < text.size(); ++p) {
        const WORD type = types[p];
        const bool half = isHalfWidthType(type);
        const char16_t c = chars[p];
        // The table keeps width + 1: 0 (not measured yet) reads as -1.
        const int k = own && !QChar::isSurrogate(c) ? (*own)[c] - 1 : -1;
        const int w = k >= 0 ? k + (half ? charSpacing : 2 * charSpacing)
                             : measure.advance(out.font, p);
        advances[p] = w;
        if (!half || (type & C3_KATAKANA))
            out.hasJapanese = true;
        out.lastCharType = half ? 1 : 2;
        width += w;
    }
    if (width > 0) {
        TextLine line;
        // The caller's own string when the line is all of it: shared, not copied.
        line.text = whole && whole->size() == text.size() ? *whole : text.toString();
        out.lines.append(std::move(line));
    }
}

// Starts `out` afresh; its two lists keep their room (a layout reused from
// one text to the next allocates only when a text is longer than any before).
void layoutStart(TextDevice &device, QStringView &text, int lineSpacing, TypeBuffer &types,
                 TextBoxLayout &out)
{
    // Every field as a new layout has it, the lists emptied in place.
    out.valid = false;
    out.hasJapanese = false;
    out.lastCharType = 0;
    out.backgroundOpen = false;
    out.advances.clear();
    out.lines.clear();
    out.font = device.currentFont();
    const int h = out.font.lfHeight;
    out.finalHeight = h;
    out.italicOverhang = out.font.lfItalic ? h / 10 + 1 : 0;
    out.lineHeight = h < 0 ? h - lineSpacing + 1 : 1 - h - lineSpacing;
    text = text.left(kMaxLayoutChars);
    // As ClassifyCharTypes, into the caller's buffer: an empty text classifies.
    types.resize(text.size());
    if (!platform::getStringTypes(CT_CTYPE3, text, types.data()) && !text.isEmpty())
        return;
    out.valid = true;
    if (out.advances.capacity() < text.size() + 1)
        out.advances.reserve(text.size() + 1);
}

void layOutByWalk(TextDevice &device, QStringView text, int width, UINT flags, int tags,
                  int charSpacing, int lineSpacing, int kinsoku, TextBoxLayout &out)
{
    TypeBuffer types;
    layoutStart(device, text, lineSpacing, types, out);
    if (out.valid)
        LineBreaker(device, text, types, width, flags, tags, charSpacing, kinsoku, out).run();
}

} // namespace

TextBoxLayout LayoutTextBoxByWalk(TextDevice &device, QStringView text, int width, UINT flags,
                                  int tags, int charSpacing, int lineSpacing, int kinsoku)
{
    TextBoxLayout out;
    layOutByWalk(device, text, width, flags, tags, charSpacing, lineSpacing, kinsoku, out);
    return out;
}

namespace {

// LayoutTextBox over `text`, or over all of `*whole` when it is given, into `out`.
void layoutTextBoxOf(TextDevice &device, QStringView text, const QString *whole, int width,
                     UINT flags, int tags, int charSpacing, int lineSpacing, int kinsoku,
                     TextBoxLayout &out)
{
    if (!isOneLine(text, flags, tags, kinsoku)) {
        layOutByWalk(device, text, width, flags, tags, charSpacing, lineSpacing, kinsoku, out);
        return;
    }
    TypeBuffer types;
    layoutStart(device, text, lineSpacing, types, out);
    if (out.valid)
        layOutOneLine(device, text, types, charSpacing, out, whole);
}

// The layout a draw works in. A page draws some hundred texts, each laid out
// and dropped at once: one layout a thread keeps its lists' room from one
// text to the next. A draw inside a draw (a device that draws texts itself)
// gets a layout of its own.
class DrawLayout
{
public:
    DrawLayout() : m_layout(t_inUse ? m_own.emplace() : t_layout), m_shared(!t_inUse)
    {
        t_inUse = true;
    }
    ~DrawLayout()
    {
        if (!m_shared)
            return;
        // The lines share the callers' strings: let them go now.
        m_layout.lines.clear();
        t_inUse = false;
    }
    DrawLayout(const DrawLayout &) = delete;
    DrawLayout &operator=(const DrawLayout &) = delete;
    TextBoxLayout &layout() { return m_layout; }

private:
    static thread_local TextBoxLayout t_layout;
    static thread_local bool t_inUse;
    std::optional<TextBoxLayout> m_own;  // made only for a draw inside a draw
    TextBoxLayout &m_layout;
    bool m_shared;
};

thread_local TextBoxLayout DrawLayout::t_layout;
thread_local bool DrawLayout::t_inUse = false;

} // namespace

TextBoxLayout LayoutTextBox(TextDevice &device, QStringView text, int width, UINT flags,
                            int tags, int charSpacing, int lineSpacing, int kinsoku)
{
    TextBoxLayout out;
    layoutTextBoxOf(device, text, nullptr, width, flags, tags, charSpacing, lineSpacing, kinsoku,
                    out);
    return out;
}

namespace {

// A text of one line in a font with Japanese glyphs, without tags, spacing
// or a strike-out bar, every character's width measured before (a table's
// cell, nearly every text of a page): laid out and placed in one pass, as
// the layout and the placement of DrawTextBox would lay out and place it.
// False, with nothing drawn, for any other text.
bool drawKnownOneLine(TextDevice &device, const QString &text, const RECT &rect, UINT flags,
                      int lineSpacing, int kinsoku)
{
    if (text.isEmpty() || text.size() > kMaxLayoutChars || !isOneLine(text, flags, 0, kinsoku))
        return false;
    const LOGFONT font = device.currentFont();
    if (!HasKnownLineWidths(font))
        return false;
    QVarLengthArray<int, 64> advances;
    POINT at{};
    switch (PlaceKnownOneLine(font, device.knownCharWidths(font), text, rect, flags,
                              lineSpacing, advances, at)) {
    case KnownLine::Unknown: return false;
    case KnownLine::Empty: return true;
    case KnownLine::Placed: break;
    }
    device.drawChars(at.x, at.y, rect, QStringView(text), advances.constData());
    return true;
}

} // namespace

KnownLine PlaceKnownOneLine(const LOGFONT &font, const CodeTable<int>::Items *known,
                            QStringView text, const RECT &rect, UINT flags, int lineSpacing,
                            QVarLengthArray<int, 64> &advances, POINT &at)
{
    if (!known || !HasKnownLineWidths(font))
        return KnownLine::Unknown;
    return PlaceKnownLineIn(font, *known, text, rect, flags, lineSpacing, advances, at);
}

bool HasKnownLineWidths(const LOGFONT &font)
{
    // Thai and the sets without Japanese glyphs measure by rules of their own.
    return IsFarEastCharset(font.lfCharSet) && (font.lfCharSet & 0xFF) != kCharsetThai;
}

void DrawTextBox(TextDevice &device, QString &text, RECT *rect, UINT flags, int tags,
                 int charSpacing, int lineSpacing, int strikeLine, int kinsoku)
{
    if (!rect)
        return;
    const bool measureOnly = (flags & DT_CALCRECT) != 0;
    if (device.takesWholeTexts() && !measureOnly) {
        if (tags)
            StripRichTextTags(text);
        device.drawWholeText(text, *rect, flags);
        return;
    }
    if (device.wantsTextMarkup()) {
        device.setHtmlTextFlags(flags);
        device.setHtmlCharSpacing(charSpacing);
    }
    const int W = rect->right - rect->left;
    const int H = rect->bottom - rect->top;
    if (!measureOnly && (W == 0 || H == 0))
        return;
    if (!measureOnly && !tags && !charSpacing && !strikeLine && !device.wantsTextMarkup()
        && drawKnownOneLine(device, text, *rect, flags, lineSpacing, kinsoku))
        return;

    DrawLayout drawLayout;
    TextBoxLayout &layout = drawLayout.layout();
    device.beginMeasuring();
    layoutTextBoxOf(device, text, &text, W, flags, tags, charSpacing, lineSpacing, kinsoku,
                    layout);
    device.endMeasuring();
    if (!layout.valid)
        return;

    const int n = int(layout.lines.size());
    const int P = layout.lineHeight;
    const bool withTags = tags != 0;
    auto extra = [&](int i) { return withTags ? layout.lines[i].extraHeight : 0; };
    int T = 0;
    for (int i = 0; i < n; ++i)
        T += P - extra(i);
    const int s = withTags && n > 0 ? layout.lines[n - 1].subscriptDrop : 0;
    const bool fits = T + lineSpacing >= H;
    const bool bottom = (flags & DT_BOTTOM) != 0;
    const bool vcenter = !bottom && (flags & DT_VCENTER);
    // Top alignment (and a centred block that does not fit) lowers each line by its extra height.
    const bool dropsLines = !bottom && (!vcenter || !fits);

    if (measureOnly) {
        int widest = 0;
        if (flags & DT_SINGLELINE)
            widest = n > 0 ? layout.lineWidth(n - 1) : 0;
        else
            widest = layout.widestLine();
        rect->right = rect->left + widest + layout.italicOverhang;
        if (widest > 0 && charSpacing > 0)
            rect->right -= charSpacing * layout.lastCharType;
        if (!(flags & DT_SINGLELINE)) {
            int height = lineSpacing;
            for (int i = 0; i < n; ++i)
                height += P + (dropsLines ? -extra(i) : 0);
            rect->bottom = rect->top + height;
        }
        return;
    }

    // Most texts are one line: their places stay on the stack.
    QVarLengthArray<LinePlacement, 4> places(n);
    int topY = rect->top;
    for (int i = 0; i < n; ++i) {
        const int wi = layout.lineWidth(i);
        LinePlacement &pl = places[i];
        if (flags & DT_RIGHT)
            pl.x = rect->right - layout.italicOverhang - wi + charSpacing;
        else if (flags & DT_CENTER)
            pl.x = rect->left + (W - wi + charSpacing) / 2;
        else
            pl.x = rect->left;
        if (bottom && fits) {
            int below = 0;
            for (int j = i + 1; j < n; ++j)
                below += extra(j);
            pl.y = rect->top + H - lineSpacing + s - (n - i) * P + below;
        } else if (bottom) {
            pl.y = rect->top + i * P;
        } else if (vcenter && fits) {
            int above = 0;
            for (int j = 1; j <= i; ++j)
                above += extra(j);
            pl.y = rect->top + (H - T - lineSpacing) / 2 - (n > 0 ? extra(0) : 0) + i * P - above;
        } else {
            pl.y = topY - extra(i);
            topY += P - extra(i);
        }
    }

    // A struck-through line's bar, under its glyphs' advances.
    auto strike = [&](int i, int len, const int *adv) {
        int lineWidth = 0;
        for (int c = 0; c < len; ++c)
            lineWidth += adv[c];
        const int ym = places[i].y - std::abs(layout.finalHeight) / 2;
        device.drawDoubleLine(places[i].x - 1, places[i].x + lineWidth + 1, ym);
    };
    const bool mixedScript = !device.wantsTextMarkup() && !IsFarEastCharset(layout.font.lfCharSet)
                             && layout.hasJapanese;
    if (!withTags && !mixedScript) {
        // Without tags nothing on the way selects a font or a colour: the
        // lines go to the device as they are, without the font scope and
        // tag state a tagged text needs (a table draws some hundred texts a
        // page, nearly all of them so).
        for (int i = 0; i < n; ++i) {
            const TextLine &line = layout.lines[i];
            const int *adv = layout.advances.constData() + line.firstAdvance;
            const int len = int(line.text.size());
            if (len > 0)
                device.drawChars(places[i].x, places[i].y, *rect, QStringView(line.text), adv);
            if (strikeLine)
                strike(i, len, adv);
        }
        return;
    }
    FontSelector fonts(device);
    TagDrawState tagState(layout.font);
    for (int i = 0; i < n; ++i) {
        const TextLine &line = layout.lines[i];
        const int *adv = layout.advances.constData() + line.firstAdvance;
        const int len = int(line.text.size());
        const QStringView lineText(line.text);
        int x = places[i].x;
        const int y = places[i].y;
        if (line.runs.isEmpty()) {
            fonts.use(tagState.fonts.current());
            const int yy = y + tagState.scriptOffset + tagState.sizeOffset;
            if (mixedScript && len > 0)
                drawMixedScriptLine(device, fonts, tagState.fonts.current(), x, yy, *rect,
                                    lineText, adv);
            else if (len > 0)
                device.drawChars(x, yy, *rect, lineText, adv);
        } else {
            int cursor = 0;
            auto drawUpTo = [&](int end) {
                end = std::min(end, len);
                if (end <= cursor)
                    return;
                fonts.use(tagState.fonts.current());
                device.drawChars(x, y + tagState.scriptOffset + tagState.sizeOffset, *rect,
                                 lineText.mid(cursor, end - cursor), adv + cursor);
                for (int c = cursor; c < end; ++c)
                    x += adv[c];
                cursor = end;
            };
            for (const ATTRI &run : line.runs) {
                drawUpTo(run.nPos);
                ApplyAttributeRun(run, tagState, device);
            }
            drawUpTo(len);
        }
        if (strikeLine)
            strike(i, len, adv);
    }
    // Tags left open end with the call: fonts, colours and background go back.
    tagState.fonts.unwind(layout.font);
    RestoreTagColors(tagState, device);
}

int GetTextBlockTop(TextDevice &device, int left, int top, int right, int bottom,
                    const QString &text, UINT flags, int valign)
{
    RECT r{left, top, right, bottom};
    QString copy = text;
    DrawTextBox(device, copy, &r, flags | DT_CALCRECT, 0, 0, 0, 0, 0);
    const int mh = r.top - r.bottom;
    if (mh >= top - bottom)
        return top;
    if (valign == 0)
        return top - (top - bottom - mh) / 2;
    if (valign == 1)
        return bottom + mh;
    return top;
}

namespace {

// The character sets a face offers, in the order the system lists them: the
// Far-East set of a CJK face first, then the others by code-page bit.
QList<int> readFontCharsets(const QString &faceName)
{
    QList<int> sets;
    const QString family = platform::substituteFontFamily(faceName);
    const platform::InstalledFontFace face = platform::matchInstalledFont(faceName, 400, false);
    if (face.file.isEmpty() || !face.families.contains(family, Qt::CaseInsensitive))
        return sets;
    CFontAnalyze analyze;
    analyze.SetFontFolders({});
    if (analyze.ReadFontFile(face.file, 0, -1) <= 0)
        return sets;
    const FONTFACE *found = nullptr;
    for (const FONTFACE &f : analyze.Faces()) {
        if (f.faceIndex < 0 || f.faceIndex == face.index) {
            found = &f;
            break;
        }
    }
    if (!found)
        return sets;
    const quint32 range = quint32(found->codePageRange1);
    static const int farEast[][2] = {{17, 128}, {18, 134}, {19, 129}, {20, 136}, {21, 130}};
    static const int others[][2] = {{0, 0},    {1, 238},  {2, 204},  {3, 161}, {4, 162},
                                    {5, 177},  {6, 178},  {7, 186},  {8, 163}, {16, 222},
                                    {31, 2}};
    for (const auto &b : farEast) {
        if (range & (1u << b[0]))
            sets.append(b[1]);
    }
    for (const auto &b : others) {
        if (range & (1u << b[0]))
            sets.append(b[1]);
    }
    if (sets.isEmpty())
        sets.append(0);  // a face without code-page bits is listed as ANSI
    return sets;
}

// Each face is matched once a process: a form names one face in several
// sizes and styles, and every match runs the system's font substitution
// rules (about 1.3 M instructions). A face installed while a process runs
// is seen from its next start.
QList<int> collectFontCharsets(const QString &faceName)
{
    static QMutex mutex;
    static QHash<QString, QList<int>> known;
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = known.constFind(faceName); it != known.cend())
            return *it;
    }
    QList<int> sets = readFontCharsets(faceName);
    const QMutexLocker lock(&mutex);
    known.insert(faceName, sets);
    return sets;
}

} // namespace

int ChooseFontCharset(const QString &faceName, const QList<int> &sets)
{
    if (sets.isEmpty())
        return 0;
    if (sets.first() == 128)
        return 128;
    static const QStringList simplified = {
        QStringLiteral("SimSun"), QStringLiteral("@SimSun"), QStringLiteral("NSimSun"),
        QStringLiteral("@NSimSun"), QStringLiteral("SimHei"), QStringLiteral("@SimHei")};
    static const QStringList traditional = {QStringLiteral("MingLiu"), QStringLiteral("@MingLiu"),
                                            QStringLiteral("PMingLiu"),
                                            QStringLiteral("@PMingLiu")};
    if (faceName.contains(QStringLiteral("Sim"))
        && simplified.contains(faceName, Qt::CaseInsensitive))
        return 134;
    const QList<int> butLast = sets.mid(0, sets.size() - 1);
    if (faceName.contains(QStringLiteral("Ming"))
        && traditional.contains(faceName, Qt::CaseInsensitive) && butLast.contains(136))
        return 136;
    for (int s : butLast) {
        if (s != 0)
            return s;
    }
    return sets.size() == 1 ? sets.first() : 1;
}

int GetFontCharset(const QString &faceName, int charsetToEnumerate)
{
    QList<int> sets = collectFontCharsets(faceName);
    if (charsetToEnumerate != DEFAULT_CHARSET)
        sets.removeIf([charsetToEnumerate](int s) { return s != charsetToEnumerate; });
    return ChooseFontCharset(faceName, sets);
}
