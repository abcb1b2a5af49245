/*
 * Breaks text into columns running from right to left and draws it character by character.
 * LayoutVerticalText measures the UTF-16 units, derives pitch and column width, then runs
 * ColumnBreaker, which fills the layout with columns of unit positions. DrawVerticalTextBox uses
 * that layout either to size the rectangle or to place the characters. A unit that continues
 * another character has width 0, and the length sums and the drawing loop pass over it. The string
 * conversions at the end are separate from the layout.
 */
#include "engine/device/verticaltext.h"

#include "engine/device/textlayout.h"
#include "engine/base/texthelpers.h"
#include "platform/chartype.h"
#include "platform/dc/gdiobjects.h"
#include "platform/fontsubst.h"

#include <algorithm>
#include <array>

namespace {

// lfEscapement counts tenths of a degree, so this is a quarter turn.
constexpr int kRotatedEscapement = 900;
constexpr int kMaxLayoutColumns = kMaxLayoutLines;
constexpr int kMaxRecordedNumerals = 20;
constexpr int kMaxKanjiDigitsText = 999;

// Address markers by slot: the single characters, then "丁目" (9) and "番地" (10).
constexpr char16_t kMarkerChars[] = u"\u3000村町郡区市県府都";
constexpr int kSlotChome = 9;
constexpr int kSlotBanchi = 10;
constexpr int kSlotCount = 11;

constexpr char16_t kKanjiNumerals[] = u"○一二三四五六七八九";

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool isSelectorLow(char16_t c) { return c >= 0xDD00 && c <= 0xDDEF; }

// True for a unit that belongs to the character before it: the second half of
// a surrogate pair, or an ideographic variation selector (U+DB40 U+DDxx).
bool continuesCharacter(QStringView text, qsizetype p)
{
    const char16_t c = text[p].unicode();
    // The first half of a selector pair is itself a high surrogate, so the low-half test below
    // would miss it. At position 0 it has nothing to join and counts as a character.
    if (c == 0xDB40 && p + 1 < text.size() && isSelectorLow(text[p + 1].unicode()))
        return p > 0;
    if (isLowSurrogate(c) && p > 0) {
        const char16_t before = text[p - 1].unicode();
        if (before == 0xDB40 && isSelectorLow(c))
            return true;
        return isHighSurrogate(before);
    }
    return false;
}

// The units drawn together from p: the character and what continues it.
qsizetype clusterLength(QStringView text, qsizetype p)
{
    qsizetype end = p + 1;
    while (end < text.size() && continuesCharacter(text, end))
        ++end;
    return end - p;
}

// Keeps references to the types and the layout, so both must outlive it. The step comes from
// out.pitch, which must be set before construction, and out.widths must be filled before a break
// method runs.
class ColumnBreaker
{
public:
    ColumnBreaker(QStringView text, const QList<WORD> &types, VerticalLayout &out, int height,
                  UINT flags, int charSpacing)
        : m_text(text), m_types(types), m_out(out), m_height(height), m_flags(flags),
          m_spacing(charSpacing), m_wrap((flags & (DT_WORDBREAK | kTextCharWrap)) != 0),
          m_step(std::abs(out.pitch))
    {
    }

    // Adds positions to the open column until one overflows. The kind of character then decides
    // whether it opens the next column, is dropped, or takes the word before it along.
    void breakPlain()
    {
        TextColumn column;
        int length = 0;
        bool hasCandidate = false;
        int candidateCount = 0;  // positions in the column before the break
        for (qsizetype p = 0; p < m_text.size(); ++p) {
            if (m_out.columns.size() >= kMaxLayoutColumns)
                return;
            const char16_t c = m_text[p].unicode();
            if (c == u'\n' && !(m_flags & DT_SINGLELINE)) {
                // Appended even when empty, so two line feeds in a row leave a blank column.
                m_out.columns.append(column);
                column = TextColumn();
                length = 0;
                hasCandidate = false;
                continue;
            }
            const bool half = (m_types[p] & C3_HALFWIDTH) != 0;
            length += lengthOf(int(p));
            // The spacing after the last character does not count against the height. With pitch
            // 41, spacing 2 and height 121, three upright characters sum to 123 and still fit.
            const bool overflow = m_wrap && length - m_spacing > m_height;
            if (!overflow) {
                column.positions.append(int(p));
                if (!half || c == u' ') {
                    hasCandidate = true;
                    candidateCount = int(column.positions.size());
                }
                continue;
            }
            auto startWith = [&] {
                if (!column.positions.isEmpty()) {
                    m_out.columns.append(column);
                    column = TextColumn();
                    length = lengthOf(int(p));
                }
                // An empty column takes the character even when it is taller than the height, so
                // the walk always moves on.
                column.positions.append(int(p));
            };
            if (!half) {
                startWith();
                hasCandidate = true;
                candidateCount = int(column.positions.size());
                continue;
            }
            // In word wrap an overflowing blank ends the column and is dropped, so the next column
            // does not open with it.
            if ((m_flags & DT_WORDBREAK) && !(m_flags & kTextCharWrap) && c == u' ') {
                if (!column.positions.isEmpty())
                    m_out.columns.append(column);
                column = TextColumn();
                length = 0;
                hasCandidate = false;
                continue;
            }
            if ((m_flags & kTextCharWrap) || !(m_flags & DT_WORDBREAK) || !hasCandidate) {
                startWith();
                hasCandidate = false;
                continue;
            }
            // Word wrap: what follows the candidate moves down with this character.
            TextColumn next;
            // For "AB CDE" with room for five, E overflows while candidateCount is 3: C, D and E
            // form the next column, and the old one is cut to "AB " and then loses its blank.
            next.positions = column.positions.mid(candidateCount);
            next.positions.append(int(p));
            column.positions.resize(candidateCount);
            if (candidateCount > 0 && m_text[column.positions.last()] == u' ')
                column.positions.removeLast();
            m_out.columns.append(column);
            column = next;
            length = 0;
            for (int q : std::as_const(column.positions))
                length += lengthOf(q);
            hasCandidate = false;
        }
        if (columnLength(column) > 0 && m_out.columns.size() < kMaxLayoutColumns)
            m_out.columns.append(column);
    }

    // Fills one column per turn of the outer loop, noting the address markers and kanji numerals
    // it passes. When the column is full, chooseCut picks the break from them. Each character
    // counts one pitch here, whatever its measured width.
    void breakAddress()
    {
        qsizetype start = 0;
        while (start < m_text.size() && m_out.columns.size() < kMaxLayoutColumns) {
            // Later columns lose one step because DrawVerticalTextBox starts them one pitch lower
            // when they are set from the top.
            const int usable = m_out.columns.isEmpty() ? m_height : m_height - m_step;
            qsizetype next = -1;  // where the following column starts
            qsizetype end = -1;   // the column holds [start, end)
            std::array<qsizetype, kSlotCount> markers;
            markers.fill(-1);
            QList<qsizetype> numerals;
            int length = 0;
            qsizetype p = start;
            while (p < m_text.size()) {
                if (continuesCharacter(m_text, p)) {
                    ++p;
                    continue;
                }
                const char16_t c = m_text[p].unicode();
                qsizetype last = p;  // the last unit of this character (two for 丁目, 番地)
                // Characters that pass this test only take up room. The ring and the full-width
                // bar are excepted so that they can be recorded as numerals below.
                const bool plain = (m_types[p] & (C3_HALFWIDTH | C3_SYMBOL)) && c != u'○'
                                   && c != u'|' && c != u'｜';
                if (plain) {
                    if (c == u'\n') {
                        end = p;
                        next = p + 1;
                        break;
                    }
                } else {
                    const auto slot = std::u16string_view(kMarkerChars).find(c);
                    const char16_t after = p + 1 < m_text.size() ? m_text[p + 1].unicode() : 0;
                    if (slot != std::u16string_view::npos) {
                        markers[slot] = p;
                    } else if ((c == u'丁' && after == u'目') || (c == u'番' && after == u'地')) {
                        markers[c == u'丁' ? kSlotChome : kSlotBanchi] = p;
                        last = p + 1;
                        length += m_step;
                    } else if (numerals.size() < kMaxRecordedNumerals) {
                        if (IsKanjiNumeral(QChar(c), 0)
                            || (c == u'｜' && !numerals.isEmpty() && numerals.last() == p - 1))
                            numerals.append(p);
                    }
                }
                length += m_step;
                const bool atEnd = last + 1 >= m_text.size();
                // Looks one character ahead. With step 39, no spacing and 200 usable, the fourth
                // character gives 156 + 39 and the walk goes on; the fifth gives 195 + 39 and the
                // cut is chosen. The last character of the text needs no such room.
                if (m_wrap && length + (atEnd ? 0 : m_step) - m_spacing > usable) {
                    chooseCut(start, last, usable, markers, numerals, end, next);
                    break;
                }
                p = last + 1;
            }
            if (end < 0) {
                end = m_text.size();
                next = m_text.size();
            }
            TextColumn column;
            for (qsizetype q = start; q < end; ++q)
                column.positions.append(int(q));
            // Blank columns between line feeds are kept; only an empty one at the very end is left
            // out.
            const bool lastColumn = next >= m_text.size();
            if (!lastColumn || columnLength(column) > 0)
                m_out.columns.append(column);
            start = next;
        }
    }

private:
    int lengthOf(int p) const { return m_out.widths[p] > 0 ? m_out.advance(p, m_spacing) : 0; }

    int columnLength(const TextColumn &column) const
    {
        int length = 0;
        for (int p : column.positions)
            length += lengthOf(p);
        return length;
    }

    // The first rule that applies sets both end and next. Each one leaves next beyond start, which
    // the loop in breakAddress needs in order to finish.
    void chooseCut(qsizetype start, qsizetype current, int usable,
                   const std::array<qsizetype, kSlotCount> &markers,
                   const QList<qsizetype> &numerals, qsizetype &end, qsizetype &next) const
    {
        // a. A line feed right after: the column ends here, the next begins after it.
        if (current + 1 < m_text.size() && m_text[current + 1] == u'\n') {
            end = current + 1;
            next = current + 2;
            return;
        }
        // b. The latest marker; a 丁目 or 番地 ending here gives way to an earlier slot.
        auto latestOf = [&markers](int slotLimit) {
            int best = -1;
            for (int s = 0; s < slotLimit; ++s) {
                if (markers[s] >= 0 && (best < 0 || markers[s] > markers[best]))
                    best = s;
            }
            return best;
        };
        int best = latestOf(kSlotCount);
        if ((best == kSlotChome || best == kSlotBanchi) && markers[best] + 1 == current)
            best = latestOf(best);
        const qsizetype bestPos = best >= 0 ? markers[best] : -1;
        const qsizetype bestEnd =
            best < 0 ? -1 : bestPos + (best == kSlotChome || best == kSlotBanchi ? 2 : 1);

        if (!numerals.isEmpty()) {
            const qsizetype last = numerals.last();
            int run = 0;
            // Counts the numerals directly before the last one: positions 4, 5, 6 give 2, while 2,
            // 5, 6 give 1.
            for (qsizetype i = numerals.size() - 2; i >= 0; --i) {
                if (numerals[i] != last - (numerals.size() - 1 - i))
                    break;
                ++run;
            }
            const bool markerBefore = best < 0 || bestPos < last;
            // c. A long run of numerals reaching into the lower half ends the column.
            const double lower = double((last - start + 1) * m_step - m_spacing) / usable;
            // run > 2 means at least four numerals in a row. When the last one is the current
            // character the number may continue, so it is not cut here.
            if (markerBefore && lower >= 0.5 && run > 2 && last != current) {
                end = last + 1;
                next = last + 1;
                return;
            }
            // d. A shorter run that follows the latest marker moves down whole.
            const qsizetype runStart = last - run;
            // If 青山一二三 fills the column, run is 2 and runStart is 2, so 青山 stays and the number
            // moves down. A run that opens the column is excluded, since cutting before it would
            // leave an empty column and no progress.
            if (markerBefore && runStart != start) {
                end = runStart;
                next = runStart;
                return;
            }
        }
        // e. After the latest marker; f. after the current character.
        end = best >= 0 ? bestEnd : current + 1;
        next = end;
    }

    QStringView m_text;
    const QList<WORD> &m_types;
    VerticalLayout &m_out;
    const int m_height;
    const UINT m_flags;
    const int m_spacing;
    const bool m_wrap;
    const int m_step;
};

} // namespace

// Positions index the text that was laid out, so source must be that same text. Dropped blanks and
// line feeds do not come back.
QString TextColumn::text(QStringView source) const
{
    QString out;
    for (int p : positions)
        out.append(source[p]);
    return out;
}

int VerticalLayout::advance(int position, int charSpacing) const
{
    // The pitch already contains the character spacing, so upright text does not add it again.
    return rotated ? widths[position] + charSpacing : std::abs(pitch);
}

int VerticalLayout::columnLength(qsizetype column, int charSpacing) const
{
    int length = 0;
    for (int p : columns[column].positions) {
        if (widths[p] > 0)
            length += advance(p, charSpacing);
    }
    return length;
}

VerticalLayout LayoutVerticalText(TextDevice &device, QStringView text, int height, UINT flags,
                                  int charSpacing, int columnSpacing, int addressMode)
{
    VerticalLayout out;
    out.font = device.currentFont();
    const int h = out.font.lfHeight;
    // Comes out the same for either sign of lfHeight: -40 and 40 with spacing 2 both give -41.
    out.pitch = h < 0 ? h - charSpacing + 1 : 1 - h - charSpacing;
    out.rotated = out.font.lfEscapement == kRotatedEscapement;
    out.italicOverhang = out.font.lfItalic ? h / 10 + 1 : 0;
    text = text.left(kMaxLayoutChars);
    const QList<WORD> types = ClassifyCharTypes(text);
    // The breaker indexes types and text by the same position, so their sizes must agree;
    // otherwise the layout goes back with valid still false.
    if (types.size() != text.size())
        return out;
    out.valid = true;
    out.widths.reserve(text.size());
    // A vertical face lays the characters it turns across the whole cell (its
    // height, the pitch down the column): centred as such in the column.
    const bool verticalFace = platform::isVerticalFaceName(platform::faceName(out.font));
    const int turnedWidth = verticalFace ? std::abs(h) : 0;
    int widest = 0;
    for (qsizetype p = 0; p < text.size(); ++p) {
        int w = 0;
        if (!continuesCharacter(text, p)) {
            const qsizetype units =
                isHighSurrogate(text[p].unicode()) && p + 1 < text.size()
                        && isLowSurrogate(text[p + 1].unicode())
                    ? 2
                    : 1;
            w = device.charWidth(out.font, text.mid(p, units));
            if (verticalFace && w > 0 && units == 1 && text[p] != u'\n'
                && platform::turnsInVerticalFace(text[p].unicode()))
                w = std::max(w, turnedWidth);
            if (text[p] != u'\n')
                widest = std::max(widest, w);
        }
        out.widths.append(w);
    }
    // Rotated characters lie along the column, so the pitch gives its width; upright text takes
    // the widest character.
    out.columnWidth = (out.rotated ? std::abs(out.pitch) : widest) + columnSpacing;
    ColumnBreaker breaker(text, types, out, height, flags, charSpacing);
    if (addressMode)
        breaker.breakAddress();
    else
        breaker.breakPlain();
    return out;
}

void DrawVerticalTextBox(TextDevice &device, const QString &source, RECT *rect, UINT flags,
                         int charSpacing, int columnSpacing, int evenSpacing, int addressMode)
{
    if (!rect)
        return;
    const bool measureOnly = (flags & DT_CALCRECT) != 0;
    if (device.takesWholeTexts() && !measureOnly) {
        device.drawWholeText(source, *rect, flags | kTextVerticalMark);
        return;
    }
    const int W = rect->right - rect->left;
    const int H = rect->top - rect->bottom;
    if (!measureOnly && (W == 0 || H == 0))
        return;

    const QStringView text = QStringView(source).left(kMaxLayoutChars);
    device.beginMeasuring();
    const VerticalLayout layout = LayoutVerticalText(device, text, H, flags, charSpacing,
                                                     columnSpacing, addressMode);
    device.endMeasuring();
    if (!layout.valid)
        return;

    const int n = int(layout.columns.size());
    const int C = layout.columnWidth;
    const int P = layout.pitch;
    if (measureOnly) {
        int longest = 0;
        for (int j = 0; j < n; ++j)
            longest = std::max(longest, layout.columnLength(j, charSpacing));
        rect->bottom = rect->top - longest;
        // Each column takes a tenth of its width as a gap, and one column spacing is taken off.
        // Two columns of 40 with spacing 4 give 8 + 80 - 4, so left lies 84 from right.
        if (!(flags & DT_SINGLELINE))
            rect->left = rect->right - (n * C) / 10 - n * C + columnSpacing;
        return;
    }

    // For rotated text without italics the x formula below comes to x0 - |P| in the first column,
    // so adding |P| here puts DT_RIGHT text on the right edge.
    const int e = layout.rotated ? std::abs(P) : 0;
    // The columns are counted leftwards from x0. The centred and left cases are capped at the
    // right edge, so a block wider than the rectangle overflows on the left.
    int x0;
    if (flags & DT_RIGHT)
        x0 = rect->right + e;
    else if (flags & DT_CENTER)
        x0 = std::min(rect->right + e, rect->right - ((W - C * n) + columnSpacing) / 2 + e);
    else
        x0 = std::min(rect->right + e, rect->left + (C * n * 11) / 10 - columnSpacing + e);

    for (int j = 0; j < n; ++j) {
        const TextColumn &column = layout.columns[j];
        const int L = layout.columnLength(j, charSpacing);
        int drawn = 0;
        for (int p : column.positions)
            drawn += layout.widths[p] > 0 ? 1 : 0;
        int y0 = rect->top;
        if (evenSpacing || !(flags & (DT_BOTTOM | DT_VCENTER))) {
            if (addressMode && j > 0)
                y0 += P;
        } else if (flags & DT_BOTTOM) {
            const bool fits = layout.rotated || drawn * std::abs(P) <= H;
            // L includes one trailing spacing, which is taken off so that the last character
            // closes on the bottom edge: L 123 with spacing 2 starts 121 above it. A column that
            // does not fit starts at the top.
            y0 = fits ? rect->bottom - charSpacing + L : rect->top;
        } else {
            y0 = L <= H ? rect->top - ((H - L) + charSpacing) / 2 : rect->top;
        }
        // Negative like P, since bottom lies below top. The max keeps a blank column from dividing
        // by zero.
        const int share = (rect->bottom - rect->top) / std::max(drawn, 1);
        int k = 0;
        int down = 0;
        for (int p : column.positions) {
            const int w = layout.widths[p];
            if (w <= 0)
                continue;  // drawn with the character it continues
            const int t = layout.rotated ? P : -w;
            // Centres upright characters against the widest one, with the column spacing falling
            // on the left. With x0 500, C 40, no spacing or italics and width 20, the second
            // column gets 500 + 10 - 4 - 80 = 426.
            const int x = x0 + (C + t + columnSpacing) / 2 - (j * C) / 10 - (j + 1) * C
                          - layout.italicOverhang;
            int y;
            // Both values are negative, so share < P means more room than the pitch. H 200 with
            // four characters gives share -50; with P -39 the first sits 5 below y0 and the others
            // follow 50 apart. When room is short, the characters are squeezed to share without
            // that offset.
            if (!evenSpacing)
                y = y0 - down;
            else if (share < P)
                y = y0 + (share - P) / 2 + k * share;
            else
                y = y0 + k * share;
            const QStringView character = text.mid(p, clusterLength(text, p));
            QList<int> advances(character.size(), 0);
            // The first unit carries the whole advance, and the units that continue it stay at 0.
            advances[0] = w;
            device.drawChars(x, y, *rect, character, advances.constData());
            down += layout.advance(p, charSpacing);
            ++k;
        }
    }
}

bool IsKanjiNumeral(QChar ch, int n)
{
    if (std::u16string_view(kKanjiNumerals).find(ch.unicode()) != std::u16string_view::npos)
        return true;
    return n == 1 && ch == u'｜';
}

QString ToVerticalForms(const QString &text)
{
    // Applied in order over the whole text, so （株） and （有） must precede the single brackets, which
    // would otherwise turn them into ∧株∨ and ∧有∨.
    static const std::pair<const char16_t *, const char16_t *> kReplacements[] = {
        {u"_", u"|"},     {u"―", u"｜"},    {u"‐", u"｜"},    {u"－", u"｜"},
        {u"ー", u"｜"},   {u"（株）", u"㈱"}, {u"（有）", u"㈲"}, {u"＜", u"∧"},
        {u"＞", u"∨"},    {u"（", u"∧"},    {u"）", u"∨"},
    };
    QString out = text;
    for (const auto &[from, to] : kReplacements)
        out.replace(QString::fromUtf16(from), QString::fromUtf16(to));
    return out;
}

QString ToVerticalFormsWithKanjiDigits(const QString &text)
{
    // Text past the limit is cut off, not passed through. The loop below matches only full-width
    // digits, so the widening has to come first.
    QString out = ToVerticalForms(ToFullWidth(text.left(kMaxKanjiDigitsText)));
    // The digit is the index into the numerals: ２－１５ becomes 二｜一五.
    for (int d = 0; d < 10; ++d)
        out.replace(QChar(char16_t(u'０' + d)), QChar(kKanjiNumerals[d]));
    return out;
}
