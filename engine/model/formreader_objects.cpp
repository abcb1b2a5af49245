// The object sections of the form file: one record line per object,
// positional values first, then letter attributes.

#include "engine/model/formreader.h"

#include "engine/model/printobjs.h"
#include "engine/model/formdocument.h"

#include <algorithm>
#include <climits>

using namespace formfile;

namespace {

// Where a kind's attributes begin and which first characters mark them.
struct RecordLayout {
    // The places are counted from 0 over positional values, so a kind whose attributes may start
    // at the sixth value passes 5. lateLetter stays null and lateStart 0 unless the caller sets
    // them afterwards.
    RecordLayout(QStringView letters_, int attrStart_, int lastPlace_)
        : letters(letters_), attrStart(attrStart_), lastPlace(lastPlace_)
    {
    }

    // A view, not a copy: the string it points at must outlive the layout. The readers below pass
    // literals, which do.
    QStringView letters;
    // Kept clear of the free-text places of a kind, since a tag or format may begin with one of
    // the letters and would otherwise be read as an attribute.
    int attrStart = 0;
    // The highest place a positional value may take. It may lie beyond attrStart: from there up to
    // lastPlace a value can be either sort, and its first character decides.
    int lastPlace = INT_MAX;
    // A letter taken as an attribute only from a later place (the free line's I).
    QChar lateLetter;
    int lateStart = 0;

    // Decides by the first character and the current place alone. With the letters "CFK" and
    // attrStart 5, a value beginning with C is positional at place 2 and an attribute at place 5.
    bool isAttribute(QChar first, int place) const
    {
        // An empty value arrives here as a null character and counts as positional, so it still
        // uses up its place and the values after it keep theirs.
        if (first.isNull() || place < attrStart || !letters.contains(first))
            return false;
        // Where no late letter is set, lateLetter is null and first is known to be non-null here,
        // so the comparison holds and the late rule has no effect.
        return first != lateLetter || place >= lateStart;
    }
};

// Walks the values of a record: onPlace(place, value) for positional values,
// onAttribute(value) for attributes (value.text begins with the letter); both
// return false for what they do not accept. A value past the last place that
// is no attribute ends the record. Returns false when anything was refused.
template <class OnPlace, class OnAttribute>
bool parseRecord(QStringView line, const RecordLayout &layout, OnPlace onPlace,
                 OnAttribute onAttribute)
{
    // Remembers a refusal without stopping the walk, so the values after a refused one are still
    // stored.
    bool accepted = true;
    // Counts positional values only. An attribute standing between two of them does not shift the
    // second one.
    int place = 0;
    RecordSplitter splitter(line);
    RecordValue value;
    while (splitter.next(value)) {
        const QChar first = value.text.isEmpty() ? QChar() : value.text[0];
        // The layout is asked anew for each value, with the place as it stands now. A letter that
        // is not in the layout falls through and is treated as positional.
        if (layout.isAttribute(first, place)) {
            if (!onAttribute(value))
                accepted = false;
            continue;
        }
        // Leaves at once, unlike the refusals around it: what follows is not read, while the
        // fields filled so far keep their values.
        if (place > layout.lastPlace)
            return false;
        if (!onPlace(place, value))
            accepted = false;
        ++place;
    }
    return accepted;
}

// The datum of an attribute after its `skip` leading characters.
int attrInt(const RecordValue &value, int skip = 1)
{
    // The cut is limited to the text's length because sliced() must not start past the end. A bare
    // letter leaves an empty view for parseInt; "E12" hands it "12".
    return parseInt(value.text.sliced(std::min<qsizetype>(skip, value.text.size())));
}

COLORREF attrColor(const RecordValue &value)
{
    return parseColor(value.text.sliced(std::min<qsizetype>(1, value.text.size())));
}

// Used for string data, where the letter is cut from a copy of the value and valueText does the
// unescaping. skip is 2 for names of two characters such as ":Z".
QString attrText(const RecordValue &value, LineBreaks breaks, int skip = 1)
{
    // The letters skipped are never part of an escape, so the datum is
    // unescaped on its own, in one copy.
    RecordValue datum = value;
    // Only the text is replaced; whatever else the splitter noted in the value is carried over to
    // valueText by the copy above.
    datum.text = value.text.sliced(std::min<qsizetype>(skip, value.text.size()));
    return valueText(datum, breaks);
}

// The corner attribute: the size, then one letter A-H per set bit.
void readCorner(QStringView datum, std::uint16_t &size, std::int8_t &flags)
{
    // The whole datum is handed over, letters included, so this counts on parseInt reading the
    // number at the front and ignoring the rest.
    size = std::uint16_t(parseInt(datum));
    int bits = 0;
    for (QChar c : datum) {
        // A sets bit 0 and H bit 7, in any order, and a repeated letter changes nothing. "12AC"
        // gives the size 12 and the bits 1 | 4 = 5.
        if (c >= u'A' && c <= u'H')
            bits |= 1 << (c.unicode() - u'A');
    }
    // With H present, bit 7 becomes the sign of the signed byte, so the flags must be tested as
    // bits and not compared as a number.
    flags = std::int8_t(bits);
}

// The J attribute of texts: the flag, then ":x" and ":y" offsets.
void readOffset(QStringView datum, std::int8_t &flag, std::int16_t &x, std::int16_t &y)
{
    // Reads the leading number. In "1:x5:y-3" the flag is 1, x is taken from the text after ":x"
    // and y from the text after ":y", whichever comes first.
    flag = std::int8_t(parseInt(datum));
    const qsizetype xAt = datum.indexOf(u":x");
    const qsizetype yAt = datum.indexOf(u":y");
    // An offset that is not given leaves the caller's field untouched, so the record keeps its
    // default there.
    if (xAt >= 0)
        x = std::int16_t(parseInt(datum.sliced(xAt + 2)));
    if (yAt >= 0)
        y = std::int16_t(parseInt(datum.sliced(yAt + 2)));
}

// Narrows to the signed byte the record fields use. Values outside -128 to 127 wrap and are not
// clamped: 255 is stored as -1.
template <class T>
std::int8_t byteOf(T value)
{
    return static_cast<std::int8_t>(value);
}

// The attributes static texts and text fields share; false for any other.
template <class Data>
bool readTextLook(const RecordValue &v, Data &record)
{
    // Indexing is valid because a value is passed on as an attribute only when its first character
    // exists.
    switch (v.text[0].unicode()) {
    case u'E': record.m_nEvenCount = byteOf(attrInt(v)); break;
    case u'C': record.m_crText = attrColor(v); break;
    case u'P': record.m_crBack = attrColor(v); break;
    case u'F': record.m_crFrame = attrColor(v); break;
    case u'A': record.m_nAngle = std::int16_t(attrInt(v)); break;
    case u'K': record.m_nStyle = byteOf(attrInt(v)); break;
    case u'V': record.m_nVertical = byteOf(attrInt(v)); break;
    case u'B': record.m_nCrossDisp = byteOf(attrInt(v)); break;
    case u'G': record.m_bTags = byteOf(attrInt(v)); break;
    case u'I': record.m_bReportFooter = byteOf(attrInt(v)); break;
    case u'J':
        readOffset(v.text.sliced(1), record.m_bOffset, record.m_nOffsetX, record.m_nOffsetY);
        break;
    default: return false;
    }
    return true;
}

} // namespace

// Two fields packed in one decimal number: the units are the page display, the rest the table
// position. 23 gives pageDisp 3 and tablePos 2. For a negative code both parts come out negative
// or zero.
void SplitDisplayCode(int code, std::int8_t &pageDisp, std::int8_t &tablePos)
{
    pageDisp = byteOf(code % 10);
    tablePos = byteOf(code / 10);
}

// Undoes value = digits * 10 + roundMode. 25 gives 2 digits and mode 5; negative values need their
// own branch so that the mode stays positive while the digits carry the sign.
void SplitDigitsAndRounding(int value, std::int8_t &digits, std::int8_t &roundMode)
{
    if (value >= 0) {
        digits = byteOf(value / 10);
        roundMode = byteOf(value % 10);
    } else {
        // The remainder of a negative number is -9 to 0, so the mode lands in 1 to 10. For -8 it
        // is -8 + 10 = 2, and the digits are (-8 - 2) / 10 = -1.
        const int mode = value % 10 + 10;
        roundMode = byteOf(mode);
        // Widened first, since taking the mode from a value close to INT_MIN would overflow an
        // int. The difference is an exact multiple of 10, so the division drops nothing.
        digits = byteOf((static_cast<long long>(value) - mode) / 10);
    }
}

// Undoes value = lineSpace * 1000 + charSpace, where either part may be negative. A remainder
// beyond 900 in size is taken as a small character spacing of the opposite sign that borrowed from
// the thousands.
void SplitSpacing(int value, std::int8_t &charSpace, std::int8_t &lineSpace)
{
    const int f = value % 1000;
    const int q = value / 1000;
    // 1995 has the remainder 995 and the quotient 1, which gives a character spacing of -5 and a
    // line spacing of 2, since 2 * 1000 - 5 = 1995.
    if (f >= 901) {
        charSpace = byteOf(f - 1000);
        lineSpace = byteOf(q + 1);
    } else if (f < -900) {
        // The mirror case: -1995 has the remainder -995 and the quotient -1, which gives 5 and -2,
        // since -2 * 1000 + 5 = -1995.
        charSpace = byteOf(f + 1000);
        lineSpace = byteOf(q - 1);
    } else {
        // No borrowing: 2003 gives a character spacing of 3 and a line spacing of 2.
        charSpace = byteOf(f);
        lineSpace = byteOf(q);
    }
}

namespace {

// Callers add or subtract in long long and narrow here, so a huge coordinate in the file stops at
// the int limits instead of overflowing.
int saturated(long long value)
{
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

// Horizontal coordinates have the context's offset added, while readY takes its offset away. With
// both offsets at 20, a value of 100 becomes 120 as x and 80 as y.
int CFormReader::readX(QStringView value) const
{
    return saturated(static_cast<long long>(parseInt(value)) + m_context.offsetX);
}

int CFormReader::readY(QStringView value) const
{
    return saturated(static_cast<long long>(parseInt(value)) - m_context.offsetY);
}

// The four places from `first` on are left, top, right and bottom. False means the place lies
// outside them and nothing was written, which lets callers try this first and then go on to their
// own switch.
bool CFormReader::readRectPlace(int place, int first, QStringView value, RECT &rect) const
{
    switch (place - first) {
    case 0: rect.left = readX(value); return true;
    case 1: rect.top = readY(value); return true;
    case 2: rect.right = readX(value); return true;
    case 3: rect.bottom = readY(value); return true;
    default: return false;
    }
}

// Numbers outside the document's font list fall back to font 0. The check uses the list as it
// stands at this moment, so the fonts must be in the document before the records that refer to
// them are read.
FontRef CFormReader::fontFor(int number) const
{
    if (number < 0 || number >= m_doc.FontCount())
        number = 0;
    return m_doc.FontRefAt(number);
}

// ---------------------------------------------------------------- records

void CFormReader::ReadDataStoreRecord(QStringView line, DATA_PRNT_DATA &record)
{
    // With no letters nothing can be an attribute, so the second callback is not reached. The two
    // places are the text and the kind; a third value ends the record as refused.
    const RecordLayout layout{u"", 0, 1};
    const bool ok = parseRecord(
        line, layout,
        [&](int place, const RecordValue &v) {
            if (place == 0)
                record.m_strText = valueText(v, LineBreaks::Plain);
            else
                record.m_nKind = parseInt(v.text);
            return true;
        },
        [](const RecordValue &) { return false; });
    if (!ok)
        SetUnsupported();
}

void CFormReader::ReadPageRecord(QStringView line, PAGE_PRNT_DATA &record)
{
    // The format text at place 2 lies before attrStart, so it may begin with C, F or K. The
    // rectangle takes places 3 to 6.
    const RecordLayout layout{u"CFK", 5, 7};
    const bool ok = parseRecord(
        line, layout,
        [&](int place, const RecordValue &v) {
            // Takes places 3 to 6, which is why the switch below has no cases for them.
            if (readRectPlace(place, 3, v.text, record.m_rcPrint))
                return true;
            switch (place) {
            case 0: record.m_nShowMode = byteOf(parseInt(v.text)); break;
            case 1: record.m_nFormat = byteOf(parseInt(v.text)); break;
            case 2: record.m_strFormat = valueText(v, LineBreaks::Plain); break;
            case 7: record.m_nTablePos = byteOf(parseInt(v.text)); break;
            default: break;
            }
            return true;
        },
        [&](const RecordValue &v) {
            switch (v.text[0].unicode()) {
            case u'C': record.m_crText = attrColor(v); break;
            case u'F': record.m_pFont = fontFor(attrInt(v)); break;
            case u'K': record.m_nStyle = byteOf(attrInt(v)); break;
            default: return false;
            }
            return true;
        });
    if (!ok)
        SetUnsupported();
}

void CFormReader::ReadLineRecord(QStringView line, LINE_PRNT_DATA &record)
{
    // The rectangle fills places 0 to 3 and the shape place 4. Attributes may start from place 5,
    // so the last three places can be left out and keep their defaults.
    const RecordLayout layout{u"RPAFCTYJBI", 5, 7};
    const bool ok = parseRecord(
        line, layout,
        [&](int place, const RecordValue &v) {
            if (readRectPlace(place, 0, v.text, record.m_rcPrint))
                return true;
            switch (place) {
            case 4: record.m_nShape = byteOf(parseInt(v.text)); break;
            case 5: record.m_nLineKind = byteOf(parseInt(v.text)); break;
            case 6: record.m_nLineWidth = byteOf(parseInt(v.text)); break;
            case 7: SplitDisplayCode(parseInt(v.text), record.m_nPageDisp, record.m_nTablePos);
                    break;
            default: break;
            }
            return true;
        },
        [&](const RecordValue &v) {
            switch (v.text[0].unicode()) {
            case u'R':
                // The letter R is cut off first, so that readCorner sees the size at the front and
                // then only the letters of the corner flags.
                readCorner(v.text.sliced(1), record.m_nCornerSize,
                           record.m_nCornerFlags);
                break;
            case u'P': record.m_crFill = attrColor(v); break;
            case u'A': record.m_nPattern = byteOf(attrInt(v)); break;
            case u'F': record.m_crPattern = attrColor(v); break;
            case u'C': record.m_crLine = attrColor(v); break;
            case u'T': record.m_strCondition = attrText(v, LineBreaks::Marker); break;
            case u'Y': record.m_nArrow = byteOf(attrInt(v)); break;
            case u'J': record.m_bSharpCorner = byteOf(attrInt(v)); break;
            case u'B': record.m_nCrossDisp = byteOf(attrInt(v)); break;
            case u'I': record.m_bReportFooter = byteOf(attrInt(v)); break;
            default: return false;
            }
            return true;
        });
    if (!ok)
        SetUnsupported();
}

void CFormReader::ReadPolyLineRecord(QStringView line, POLYLINE_PRNT_DATA &record)
{
    // The last place is unlimited because the points run on to the end of the record. An unknown
    // letter is therefore not refused here but read as a coordinate.
    RecordLayout layout{u"ABCEFPTI", 4, INT_MAX};
    layout.lateLetter = u'I';
    layout.lateStart = 5;
    // Lives outside the callback because x and y arrive in two separate calls, and x has to be
    // kept until its y comes.
    POINT point{};
    const bool ok = parseRecord(
        line, layout,
        [&](int place, const RecordValue &v) {
            switch (place) {
            case 0: record.m_bOpen = byteOf(parseInt(v.text)); break;
            case 1: record.m_nLineKind = byteOf(parseInt(v.text)); break;
            case 2: record.m_nLineWidth = byteOf(parseInt(v.text)); break;
            case 3: SplitDisplayCode(parseInt(v.text), record.m_nPageDisp, record.m_nTablePos);
                    break;
            default:
                // Points start at place 4, so even places are x and odd ones y: places 4 and 5
                // make the first point, 6 and 7 the second. Attributes in between do not advance
                // the place and so cannot upset the pairing.
                if (place % 2 == 0) {
                    point.x = readX(v.text);
                } else {
                    point.y = readY(v.text);
                    // The point is added when its y arrives, so a trailing x without a y adds
                    // nothing.
                    record.m_aPoints.push_back(point);
                }
                break;
            }
            return true;
        },
        [&](const RecordValue &v) {
            switch (v.text[0].unicode()) {
            case u'P': record.m_crFill = attrColor(v); break;
            case u'A': record.m_nPattern = byteOf(attrInt(v)); break;
            case u'F': record.m_crPattern = attrColor(v); break;
            case u'C': record.m_crLine = attrColor(v); break;
            case u'T': record.m_strCondition = attrText(v, LineBreaks::Marker); break;
            // The letters belong to each kind: the sharp corner is E here but J in a line record,
            // and E in the text records is another field altogether.
            case u'E': record.m_bSharpCorner = byteOf(attrInt(v)); break;
            case u'B': record.m_nCrossDisp = byteOf(attrInt(v)); break;
            case u'I': record.m_bReportFooter = byteOf(attrInt(v)); break;
            default: return false;
            }
            return true;
        });
    if (!ok)
        SetUnsupported();
}

void CFormReader::ReadBitmapRecord(QStringView line, BITMAP_PRNT_DATA &record)
{
    // The tag and the file name at places 0 and 1 may begin with any letter, as attributes start
    // at place 5. The rectangle takes places 2 to 5.
    const RecordLayout layout{u"RDTBI", 5, 8};
    const bool ok = parseRecord(
        line, layout,
        [&](int place, const RecordValue &v) {
            if (readRectPlace(place, 2, v.text, record.m_rcPrint))
                return true;
            switch (place) {
            case 0: record.m_strTag = valueText(v, LineBreaks::Plain); break;
            case 1: record.m_strFile = valueText(v, LineBreaks::Plain); break;
            case 6: SplitDisplayCode(parseInt(v.text), record.m_nPageDisp, record.m_nTablePos);
                    break;
            case 7: record.m_nSizeMode = byteOf(parseInt(v.text)); break;
            case 8: record.m_bPrintOnly = byteOf(parseInt(v.text)); break;
            default: break;
            }
            return true;
        },
        [&](const RecordValue &v) {
            switch (v.text[0].unicode()) {
            case u'R': record.m_nDataSet = byteOf(attrInt(v)); break;
            // The corner is marked by D here, because R names the data set in this kind; in a line
            // record R is the corner.
            case u'D':
                readCorner(v.text.sliced(1), record.m_nCornerSize,
                           record.m_nCornerFlags);
                break;
            case u'T': record.m_strCondition = attrText(v, LineBreaks::Marker); break;
            case u'B': record.m_nCrossDisp = byteOf(attrInt(v)); break;
            case u'I': record.m_bReportFooter = byteOf(attrInt(v)); break;
            default: return false;
            }
            return true;
        });
    if (!ok)
        SetUnsupported();
}

// Places 1 to 12 of static texts and text fields but the frame kind (6).
template <class Data>
void CFormReader::readTextBoxPlace(int place, QStringView value, Data &record)
{
    // Place 0 and place 6 are handled by the callers, since static texts and text fields store
    // them differently. Both callers stop at place 12 through their layouts.
    switch (place) {
    case 1: record.m_rcPrint.left = readX(value); break;
    case 2: record.m_rcPrint.top = readY(value); break;
    case 3: record.m_rcPrint.right = readX(value); break;
    case 4: record.m_rcPrint.bottom = readY(value); break;
    case 5: record.m_pFont = fontFor(parseInt(value)); break;
    case 7: record.m_nLineKind = byteOf(parseInt(value)); break;
    case 8: record.m_nLineWidth = byteOf(parseInt(value)); break;
    case 9: record.m_nDispType = byteOf(parseInt(value)); break;
    case 10: record.m_nHAlign = byteOf(parseInt(value)); break;
    case 11: SplitDisplayCode(parseInt(value), record.m_nPageDisp, record.m_nTablePos); break;
    case 12: record.m_nVAlign = byteOf(parseInt(value)); break;
    default: break;
    }
}

void CFormReader::ReadStaticRecord(QStringView line, STATIC_PRNT_DATA &record)
{
    // The colon is listed as a letter because the macro attribute is named by two characters,
    // ":Z"; the second one is checked in the callback.
    const RecordLayout layout{u"ECPFAKNMW:VBGIJ", 5, 12};
    const bool ok = parseRecord(
        line, layout,
        [&](int place, const RecordValue &v) {
            if (place == 0)  // the static text keeps its line breaks as the two characters "\n"
                record.m_strText = valueText(v, LineBreaks::Plain);
            else if (place == 6)
                record.m_nFrameKind = byteOf(parseInt(v.text));
            else
                readTextBoxPlace(place, v.text, record);
            return true;
        },
        [&](const RecordValue &v) {
            const QStringView text = v.text;
            switch (text[0].unicode()) {
            case u'N': record.m_nDateTime = byteOf(attrInt(v)); break;
            case u'M': record.m_strFormat = attrText(v, LineBreaks::Plain); break;
            case u'W':
                // The digit belongs to the name, so two characters are skipped: "W13" is a
                // character spacing of 3, not 13. W followed by anything but 1 or 2 is refused.
                if (text.startsWith(u"W1"))
                    record.m_nCharSpace = byteOf(attrInt(v, 2));
                else if (text.startsWith(u"W2"))
                    record.m_nLineSpace = byteOf(attrInt(v, 2));
                else
                    return false;
                break;
            case u':':
                if (!text.startsWith(u":Z"))
                    return false;
                record.m_strMacro = attrText(v, LineBreaks::Marker, 2);
                break;
            // Letters with no case above go to the attributes shared with text fields, and are
            // refused if they are not known there either.
            default: return readTextLook(v, record);
            }
            return true;
        });
    if (!ok)
        SetUnsupported();
}

void CFormReader::ReadTextRecord(QStringView line, STR_PRNT_DATA &record)
{
    const RecordLayout layout{u"ECPFAKXSMHRTU:VOWBGQIJ", 5, 12};
    const bool ok = parseRecord(
        line, layout,
        [&](int place, const RecordValue &v) {
            if (place == 0) {
                record.m_strTag = valueText(v, LineBreaks::Plain);
            } else if (place == 6) {
                // Here the frame number carries two fields: 13 gives the frame kind 3 and
                // m_bFrameAlways 1. A static text stores the same place whole.
                const int frame = parseInt(v.text);
                record.m_nFrameKind = byteOf(frame % 10);
                record.m_bFrameAlways = byteOf(frame / 10);
            } else {
                readTextBoxPlace(place, v.text, record);
            }
            return true;
        },
        [&](const RecordValue &v) {
            const QStringView text = v.text;
            switch (text[0].unicode()) {
            case u'X': record.m_nOptX = byteOf(attrInt(v)); break;
            case u'S': record.m_nConvert = byteOf(attrInt(v)); break;
            case u'M': record.m_strFormat = attrText(v, LineBreaks::Plain); break;
            case u'H': SplitDigitsAndRounding(attrInt(v), record.m_nDigits, record.m_nRoundMode);
                       break;
            case u'R': record.m_nDataSet = byteOf(attrInt(v)); break;
            case u'T': record.m_strSumTags = attrText(v, LineBreaks::Plain); break;
            case u'U': record.m_nSumKind = byteOf(attrInt(v)); break;
            // Three attributes share the colon and are told apart by the next character, so the
            // name takes two characters. ":U" is the hidden flag, while a plain U is the sum kind.
            case u':':
                if (text.startsWith(u":Z"))
                    record.m_strMacro = attrText(v, LineBreaks::Marker, 2);
                else if (text.startsWith(u":Y"))
                    record.m_strLoadMacro = attrText(v, LineBreaks::Marker, 2);
                else if (text.startsWith(u":U"))
                    record.m_bHidden = byteOf(attrInt(v, 2));
                else
                    return false;
                break;
            case u'O': record.m_bShrink = byteOf(attrInt(v)); break;
            // One number holds both spacings in this kind, whereas a static text has W1 and W2 for
            // them.
            case u'W': SplitSpacing(attrInt(v), record.m_nCharSpace, record.m_nLineSpace); break;
            case u'Q': record.m_bKinsoku = byteOf(attrInt(v)); break;
            default: return readTextLook(v, record);
            }
            return true;
        });
    if (!ok)
        SetUnsupported();
}

namespace {

// Where the attributes of a barcode begin, by its symbology.
int barcodeAttributeStart(const QString &kind)
{
    if (kind == u"QR-Model1" || kind == u"QR-Model2")
        return 13;
    if (kind == u"DataMatrix" || kind == u"GS1-DataMatrix")
        return 10;
    return 12;  // PDF417 and the linear symbologies
}

} // namespace

void CFormReader::ReadBarcodeRecord(QStringView line, BARCODE_PRNT_DATA &record)
{
    // The layout is settled by place 0, which comes before anything it rules.
    RecordLayout layout{u"RTPSKFLBI", 12, 11};
    // Handles the places from 6 on, whose meaning depends on the symbology. Several fields, such
    // as the display code, sit at a different place in each branch.
    auto symbologyValue = [&](int place, int n) {
        // Counted from the first place after the kind, the tag and the four rectangle values.
        const int i = place - 6;
        // Read at each call, so it relies on place 0 having stored the kind already.
        const QString &kind = record.m_strKind;
        if (kind == u"QR-Model1" || kind == u"QR-Model2") {
            switch (i) {
            case 0: record.m_nQrVersion = n; break;
            case 1: record.m_bQrAutoVersion = n; break;
            case 2: record.m_nQrMask = n; break;
            case 3: record.m_nQrLevel = n; break;
            case 4: record.m_bNoTrim = byteOf(n); break;
            case 5: SplitDisplayCode(n, record.m_nPageDisp, record.m_nTablePos); break;
            case 6: record.m_bQrBinary = n; break;
            default: break;
            }
        } else if (kind == u"PDF417") {
            switch (i) {
            case 0: record.m_nPdfRows = n; break;
            case 1: record.m_nPdfCols = n; break;
            case 2: record.m_nPdfLevel = n; break;
            case 3: record.m_nDirection = byteOf(n); break;
            case 4: record.m_bNoTrim = byteOf(n); break;
            case 5: SplitDisplayCode(n, record.m_nPageDisp, record.m_nTablePos); break;
            default: break;
            }
        } else if (kind == u"DataMatrix" || kind == u"GS1-DataMatrix") {
            switch (i) {
            case 0: record.m_nMatrixSize = n; break;
            case 1: record.m_nDirection = byteOf(n); break;
            case 2: record.m_bNoTrim = byteOf(n); break;
            case 3: SplitDisplayCode(n, record.m_nPageDisp, record.m_nTablePos); break;
            default: break;
            }
        } else {
            // Any kind not named above is treated as a linear code; here the first value is a font
            // number, looked up through fontFor.
            switch (i) {
            case 0: record.m_pFont = fontFor(n); break;
            case 1: record.m_nCodeText = byteOf(n); break;
            case 2: SplitDisplayCode(n, record.m_nPageDisp, record.m_nTablePos); break;
            // -1 (any negative length): the data's own length.
            case 3: record.m_nDataLen = std::int16_t(std::clamp(n, -1, kBarcodeDataLenMax)); break;
            case 4: record.m_nDirection = byteOf(n); break;
            case 5: record.m_bNoTrim = byteOf(n); break;
            default: break;
            }
        }
    };
    // parseRecord reads the layout on every value, so place 0 may change it.
    const bool ok = parseRecord(
        line, layout,
        [&](int place, const RecordValue &v) {
            if (readRectPlace(place, 2, v.text, record.m_rcPrint))
                return true;
            switch (place) {
            case 0:
                record.m_strKind = valueText(v, LineBreaks::Plain);
                // Must follow the line above, as it works on the kind just stored. For
                // "DataMatrix" the attributes start at 10 and the last place becomes 9.
                layout.attrStart = barcodeAttributeStart(record.m_strKind);
                // Leaves no overlap between places and attributes, so a barcode's attributes are
                // recognised only once all its places are filled. From then on a value with an
                // unknown letter ends the record.
                layout.lastPlace = layout.attrStart - 1;
                break;
            case 1: record.m_strTag = valueText(v, LineBreaks::Plain); break;
            default: symbologyValue(place, parseInt(v.text)); break;
            }
            return true;
        },
        [&](const RecordValue &v) {
            switch (v.text[0].unicode()) {
            case u'R': record.m_nDataSet = byteOf(attrInt(v)); break;
            case u'T': record.m_strCondition = attrText(v, LineBreaks::Marker); break;
            case u'P': record.m_strPrinterFont = attrText(v, LineBreaks::Plain); break;
            case u'S': record.m_nPrinterPoint = attrInt(v); break;
            case u'K': record.m_strFixedData = attrText(v, LineBreaks::Plain); break;
            case u'F': record.m_bFitFrame = attrInt(v); break;
            // The one attribute here with a fractional datum, so it does not go through attrInt.
            case u'L': record.m_dRatio = parseDouble(v.text.sliced(1)); break;
            case u'B': record.m_nCrossDisp = byteOf(attrInt(v)); break;
            case u'I': record.m_bReportFooter = byteOf(attrInt(v)); break;
            default: return false;
            }
            return true;
        });
    if (!ok)
        SetUnsupported();
}

void CFormReader::ReadStampRecord(QStringView line, STAMP_PRNT_DATA &record)
{
    // Attributes start after the last place because the font face and the title, at places 8 and
    // 9, are free text that may begin with one of these letters.
    const RecordLayout layout{u"RTBIC", 11, 10};
    const bool ok = parseRecord(
        line, layout,
        [&](int place, const RecordValue &v) {
            if (readRectPlace(place, 2, v.text, record.m_rcPrint))
                return true;
            switch (place) {
            case 0: record.m_strPerson = valueText(v, LineBreaks::Plain); break;
            case 1: record.m_strTag = valueText(v, LineBreaks::Plain); break;
            case 6: record.m_nSealKind = byteOf(parseInt(v.text)); break;
            case 7: record.m_bDateAsPrint = byteOf(parseInt(v.text)); break;
            case 8: record.m_strFontFace = valueText(v, LineBreaks::Plain); break;
            case 9: record.m_strTitle = valueText(v, LineBreaks::Plain); break;
            case 10: SplitDisplayCode(parseInt(v.text), record.m_nPageDisp, record.m_nTablePos);
                     break;
            default: break;
            }
            return true;
        },
        [&](const RecordValue &v) {
            switch (v.text[0].unicode()) {
            case u'R': record.m_nDataSet = byteOf(attrInt(v)); break;
            case u'T': record.m_strCondition = attrText(v, LineBreaks::Marker); break;
            case u'B': record.m_nCrossDisp = byteOf(attrInt(v)); break;
            case u'I': record.m_bReportFooter = byteOf(attrInt(v)); break;
            case u'C': record.m_crSeal = attrColor(v); break;
            default: return false;
            }
            return true;
        });
    if (!ok)
        SetUnsupported();
}

// --------------------------------------------------------------- sections

// One object per record line, each from a record cleared to the kind's
// defaults; `add` takes the parsed record.
template <class Record, class Add>
void CFormReader::readRecords(void (CFormReader::*parse)(QStringView, Record &),
                              const Record &defaults, Add add)
{
    QStringView line;
    // The view is filled anew on each round, and the loop ends when the section has no further
    // line.
    while (NextSectionLine(line)) {
        // A fresh copy for each line, so a value left out in one record takes the default and not
        // what the previous record held.
        Record record = defaults;
        (this->*parse)(line, record);
        // Called even when the parser refused part of the line: the refusal is noted on the
        // reader, and the object is still created from what was read.
        add(record);
    }
}

namespace {

// The defaults a record read from a file starts from.
template <class Record>
Record withUnsetFill()
{
    // Fields not set below keep what the type's own construction gives them.
    Record record;
    record.m_crFill = kColorNotSet;
    record.m_crPattern = kColorNotSet;
    // Stored as -1 in the signed byte, which is what the field holds when a record ends before its
    // line width.
    record.m_nLineWidth = byteOf(255);
    return record;
}

// Text records may come without a P attribute; the background then stays at this marker.
template <class Record>
Record withUnsetBack()
{
    Record record;
    record.m_crBack = kColorNotSet;
    return record;
}

} // namespace

template <class Object, class Record>
void CFormReader::readObjectSection(void (CFormReader::*parse)(QStringView, Record &),
                                    const Record &defaults)
{
    readRecords(parse, defaults, [this](const Record &record) {
        // The document's list takes over the raw pointer, and the reader keeps none. The kinds
        // read this way share one list, so its order follows the order in which sections and lines
        // are read.
        m_doc.m_objects.push_back(new Object(record, m_doc.m_pOwner));
    });
}

void CFormReader::ReadDataStoreSection()
{
    // Hidden data objects have their own list.
    readRecords(&CFormReader::ReadDataStoreRecord, DATA_PRNT_DATA{},
                [this](const DATA_PRNT_DATA &record) {
                    auto *object = new CDataObj(record);
                    // The constructor is given only the record, not the owner, so the undo history
                    // is connected by hand before the object joins the list.
                    object->m_undo.SetHistory(&m_doc.m_undoHistory);
                    m_doc.m_dataObjects.push_back(object);
                });
}

void CFormReader::ReadPageSection()
{
    readObjectSection<CPagePrntObj>(&CFormReader::ReadPageRecord, PAGE_PRNT_DATA{});
}

void CFormReader::ReadLineSection()
{
    readObjectSection<CLinePrntObj>(&CFormReader::ReadLineRecord,
                                    withUnsetFill<LINE_PRNT_DATA>());
}

void CFormReader::ReadPolyLineSection()
{
    readObjectSection<CPolyLinePrntObj>(&CFormReader::ReadPolyLineRecord,
                                        withUnsetFill<POLYLINE_PRNT_DATA>());
}

void CFormReader::ReadBitmapSection()
{
    readObjectSection<CBitmapPrntObj>(&CFormReader::ReadBitmapRecord, BITMAP_PRNT_DATA{});
}

void CFormReader::ReadStaticSection()
{
    readObjectSection<CStaticPrntObj>(&CFormReader::ReadStaticRecord,
                                      withUnsetBack<STATIC_PRNT_DATA>());
}

void CFormReader::ReadTextSection()
{
    readObjectSection<CStrPrntObj>(&CFormReader::ReadTextRecord, withUnsetBack<STR_PRNT_DATA>());
}

void CFormReader::ReadBarcodeSection()
{
    readObjectSection<CBarCodePrntObj>(&CFormReader::ReadBarcodeRecord, BARCODE_PRNT_DATA{});
}

void CFormReader::ReadStampSection()
{
    STAMP_PRNT_DATA defaults;
    // Marks the seal colour as not given until a C attribute supplies one.
    defaults.m_crSeal = kColorNotSet;
    readObjectSection<CStampPrntObj>(&CFormReader::ReadStampRecord, defaults);
}

void CFormReader::ReadTyleMode()
{
    // Set before any line is read, so a section without tiles turns the mode on as well.
    m_doc.options.m_bTileMode = 1;
    QStringView line;
    while (NextSectionLine(line)) {
        const QStringView text = line;
        qsizetype i = 0;
        // One line may hold several tiles separated by commas; each round handles one of them,
        // starting at its "N".
        while (i < text.size()) {
            if (text[i] != u'N') {
                ++i;  // characters before an "N" are passed over
                continue;
            }
            const int number = parseInt(text.sliced(i + 1));
            qsizetype pos = i + 1;
            // A marker that is not found leaves its 0, to which the offset below is still applied.
            int values[4] = {0, 0, 0, 0};  // top, left, bottom, right
            const char16_t *markers[4] = {u":T", u":L", u":B", u":R"};
            for (int k = 0; k < 4; ++k) {
                // Each search starts behind the marker found before it, so the markers have to
                // come in the order T, L, B, R. One that is not found leaves pos where it was for
                // the next.
                const qsizetype at = text.indexOf(QStringView(markers[k]), pos);
                if (at < 0)
                    continue;
                values[k] = parseInt(text.sliced(at + 2));
                pos = at + 2;
            }
            // The same shift as readY and readX: "N1:T10:L20:B110:R220" with offsetX 5 and offsetY
            // 3 gives top 7, left 25, bottom 107 and right 225.
            const int top = saturated(static_cast<long long>(values[0]) - m_context.offsetY);
            const int left = saturated(static_cast<long long>(values[1]) + m_context.offsetX);
            const int bottom = saturated(static_cast<long long>(values[2]) - m_context.offsetY);
            const int right = saturated(static_cast<long long>(values[3]) + m_context.offsetX);
            // The constructor takes left before top and right before bottom, unlike the order of
            // the markers in the file.
            auto *tile = new CTyleObject(number, left, top, right, bottom);
            tile->m_pEngine = m_doc.m_pOwner;
            tile->m_undo.SetHistory(&m_doc.m_undoHistory);
            m_doc.m_tiles.push_back(tile);
            // The search begins after the last marker found, and without a further comma the line
            // is finished.
            const qsizetype comma = text.indexOf(u',', pos);
            if (comma < 0)
                break;
            i = comma + 1;
        }
    }
}
