// Object records of the form file: positional values, then only the
// attributes whose values differ from the defaults, in each kind's order.

#include "engine/base/formgrammar.h"
#include "engine/model/formwriter.h"
#include "engine/base/numtext.h"
#include "engine/model/printobjs.h"
#include "engine/model/formdocument.h"

using namespace formfile;

namespace {

// Builds one record line straight into the form text.
class Record {
public:
    // With `sameKind` false the record opens a section: a line feed, the key and another line
    // feed, so "@Line" stands alone under an empty line if the text so far ended its last line.
    // With `sameKind` true it goes on directly below the previous record.
    Record(QString &out, const char16_t *key, bool sameKind) : m_out(out)
    {
        if (!sameKind) {
            m_out += u'\n';
            m_out.append(QStringView(key));
            m_out += u'\n';
        }
    }
    // The line feed is written when the Record goes out of scope, so a writer must have appended
    // everything before it returns.
    ~Record() { m_out += u'\n'; }
    // A copy would end the same line a second time from its own destructor.
    Record(const Record &) = delete;
    Record &operator=(const Record &) = delete;

    Record &value(long long n)
    {
        separate();
        appendInt(m_out, n);
        return *this;
    }
    Record &text(QStringView raw)
    {
        separate();
        m_out.append(raw);
        return *this;
    }
    // A quoted value.
    Record &quoted(QStringView text, LineBreaks breaks)
    {
        // The quotes are added outside the escaping; only the text between them passes through
        // appendEscaped.
        separate();
        m_out += u'"';
        appendEscaped(m_out, text, breaks);
        m_out += u'"';
        return *this;
    }
    Record &rect(const RECT &r)
    {
        return value(r.left).value(r.top).value(r.right).value(r.bottom);
    }
    // An attribute: its letters and datum, unquoted.
    Record &attr(const char16_t *letters, long long n)
    {
        // Letters and number form one value: K with 3 gives K3 between its commas.
        separate();
        m_out.append(QStringView(letters));
        appendInt(m_out, n);
        return *this;
    }
    Record &color(const char16_t *letters, COLORREF c)
    {
        separate();
        m_out.append(QStringView(letters));
        appendColor(m_out, c);
        return *this;
    }
    // An attribute whose datum is a text: quoted, with its letters inside.
    Record &quotedAttr(const char16_t *letters, QStringView datum, LineBreaks breaks)
    {
        // The letters go inside the opening quote, so condition abc under T becomes "Tabc", not
        // T"abc".
        separate();
        m_out += u'"';
        m_out.append(QStringView(letters));
        appendEscaped(m_out, datum, breaks);
        m_out += u'"';
        return *this;
    }

private:
    void separate()
    {
        // The flag belongs to the record because `m_out` already holds earlier lines and its
        // length says nothing about this one. The first value gets no comma, each later one does.
        if (m_started)
            m_out += u',';
        m_started = true;
    }

    QString &m_out;
    bool m_started = false;
};

// The attributes static texts and text fields share: even spacing, colours,
// angle and style, in this order.
template <class Data>
void writeTextLook(Record &r, const Data &d)
{
    if (d.m_nEvenCount != 0)
        r.attr(u"E", d.m_nEvenCount);
    // Unset colours are marked by kColorNotSet, unlike the line colour in writeFillAndLine, whose
    // default is 0; the two tests are not interchangeable.
    if (d.m_crText != kColorNotSet)
        r.color(u"C", d.m_crText);
    if (d.m_crBack != kColorNotSet)
        r.color(u"P", d.m_crBack);
    if (d.m_crFrame != kColorNotSet)
        r.color(u"F", d.m_crFrame);
    if (d.m_nAngle != 0)
        r.attr(u"A", d.m_nAngle);
    if (d.m_nStyle != 0)
        r.attr(u"K", d.m_nStyle);
}

// Fill (P, then A and F only after it), line colour and display condition of
// the line family and free lines; `filled` false leaves the fill out.
template <class Data>
void writeFillAndLine(Record &r, const Data &d, bool filled)
{
    // The nesting makes the pattern depend on the fill: without a fill colour neither pattern nor
    // pattern colour is written, and a pattern colour also needs a pattern above 0.
    if (filled && d.m_crFill != kColorNotSet) {
        r.color(u"P", d.m_crFill);
        if (d.m_nPattern > 0) {
            r.attr(u"A", d.m_nPattern);
            if (d.m_crPattern != kColorNotSet)
                r.color(u"F", d.m_crPattern);
        }
    }
    // Colour 0, black, is the default line colour and is left out.
    if (d.m_crLine != 0)
        r.color(u"C", d.m_crLine);
    if (!d.m_strCondition.isEmpty())
        r.quotedAttr(u"T", d.m_strCondition, LineBreaks::Marker);
}

// The start offset of a text, written as the one value "J1:x..:y..".
template <class Data>
void writeOffset(Record &r, const Data &d)
{
    // Offsets 5 and -3 give J1:x5:y-3. With any flag but 1 the offsets are not stored, even when
    // they are not zero.
    if (d.m_bOffset == 1)
        r.text(QStringLiteral("J1:x%1:y%2").arg(d.m_nOffsetX).arg(d.m_nOffsetY));
}

int displayCode(int pageDisp, int tablePos)
{
    // Packs two settings into one number: page display 3 at table position 2 gives 23. The page
    // display has to stay within 0 to 9, or it runs into the tens that hold the position.
    return pageDisp + 10 * tablePos;
}

// The corner attribute's datum: the size, then a letter per set bit.
QString cornerText(int size, int flags)
{
    // Bit 0 is A and bit 7 is H: size 5 with flags 5 (bits 0 and 2) gives 5AC. The caller puts its
    // own letter in front.
    QString text = QString::number(size);
    for (int bit = 0; bit < 8; ++bit) {
        if (flags & (1 << bit))
            text += QChar(u'A' + bit);
    }
    return text;
}

// Line feeds of a static text as the two characters "\n" (a CR LF pair too).
QString staticTextForm(const QString &text)
{
    QString out = text;
    // The pair has to go first; replacing single line feeds first would leave a stray CR before
    // each "\n". A CR without a line feed stays as it is.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    out.replace(u'\n', QStringLiteral("\\n"));
    return out;
}

int fontNumber(const FormDocument &engine, const CFont *font)
{
    return engine.FindFontIndex(font);
}

} // namespace

// Compares every later point with the first: (0,0),(0,0),(5,0) passes, three equal points do not.
// The size test comes first because an empty list has no front() and no begin() + 1. The record
// writer for free lines does not ask this itself, so its caller has to.
bool IsWritablePolyLine(const CPolyLinePrntObj &object)
{
    const auto &points = object.m_data.m_aPoints;
    if (points.size() < 2)
        return false;
    return std::any_of(points.begin() + 1, points.end(),
                       [&](const POINT &p) { return !(p == points.front()); });
}

void WriteFormSection(QString &out, const CDataObj &object, bool sameKind)
{
    Record r(out, u"@DataStore", sameKind);
    r.text(plainOrQuotedText(object.m_data.m_strText));
    // A kind of 0 or below leaves the record with its text alone.
    if (object.m_data.m_nKind > 0)
        r.value(object.m_data.m_nKind);
}

void WriteFormSection(QString &out, const CPagePrntObj &object, bool sameKind,
                      const FormDocument &engine)
{
    const PAGE_PRNT_DATA &d = object.m_data;
    Record r(out, u"@Page", sameKind);
    r.value(d.m_nShowMode).value(d.m_nFormat).quoted(d.m_strFormat, LineBreaks::Plain);
    // The table position stands alone here, not packed with a page display as in the other printed
    // kinds.
    r.rect(d.m_rcPrint).value(d.m_nTablePos);
    // Written even when the colour is not set, unlike the colours of the other kinds.
    r.color(u"C", d.m_crText);
    const int font = fontNumber(engine, d.m_pFont);
    // The font is an attribute here, so a negative index can be left out; where it is a positional
    // value it must be written whatever it is, to keep the later values in place.
    if (font >= 0)
        r.attr(u"F", font);
    if (d.m_nStyle != 0)
        r.attr(u"K", d.m_nStyle);
}

void WriteFormSection(QString &out, const CLinePrntObj &object, bool sameKind)
{
    const LINE_PRNT_DATA &d = object.m_data;
    Record r(out, u"@Line", sameKind);
    r.rect(d.m_rcPrint).value(d.m_nShape).value(d.m_nLineKind).value(d.m_nLineWidth);
    r.value(displayCode(d.m_nPageDisp, d.m_nTablePos));
    // Narrowing to eight bits drops any sign extension, so the test below and cornerText see the
    // same bits: -128 becomes 128, which is H.
    const int flags = std::uint8_t(d.m_nCornerFlags);
    // Either one is enough: size 0 with flags 3 is written as R0AB.
    if (d.m_nCornerSize != 0 || flags != 0)
        r.text(u'R' + cornerText(d.m_nCornerSize, flags));
    writeFillAndLine(r, d, true);
    if (d.m_nArrow > 0)
        r.attr(u"Y", d.m_nArrow);
    if (d.m_bSharpCorner > 0)
        r.attr(u"J", d.m_bSharpCorner);
    if (d.m_nCrossDisp != 0)
        r.attr(u"B", d.m_nCrossDisp);
    if (d.m_bReportFooter != 0)
        r.attr(u"I", d.m_bReportFooter);
}

void WriteFormSection(QString &out, const CPolyLinePrntObj &object, bool sameKind)
{
    const POLYLINE_PRNT_DATA &d = object.m_data;
    Record r(out, u"@PolyLine", sameKind);
    r.value(d.m_bOpen).value(d.m_nLineKind).value(d.m_nLineWidth);
    r.value(displayCode(d.m_nPageDisp, d.m_nTablePos));
    // No point count is written, so the coordinates run on until the first lettered attribute or
    // the end of the line. Points (0,0) and (100,50) add 0,0,100,50.
    for (const POINT &p : d.m_aPoints)
        r.value(p.x).value(p.y);
    // Only a closed outline has an area to fill, so an open line loses its fill and pattern on
    // saving.
    writeFillAndLine(r, d, d.m_bOpen == 0);
    // Letters have meaning only within their section: sharp corners are E here but J in "@Line".
    if (d.m_bSharpCorner > 0)
        r.attr(u"E", d.m_bSharpCorner);
    if (d.m_nCrossDisp != 0)
        r.attr(u"B", d.m_nCrossDisp);
    if (d.m_bReportFooter != 0)
        r.attr(u"I", d.m_bReportFooter);
}

void WriteFormSection(QString &out, const CBitmapPrntObj &object, bool sameKind)
{
    const BITMAP_PRNT_DATA &d = object.m_data;
    Record r(out, u"@Bitmap", sameKind);
    r.quoted(d.m_strTag, LineBreaks::Plain).quoted(d.m_strFile, LineBreaks::Plain);
    r.rect(d.m_rcPrint).value(displayCode(d.m_nPageDisp, d.m_nTablePos));
    r.value(d.m_nSizeMode).value(d.m_bPrintOnly);
    if (d.m_nDataSet != 0)
        r.attr(u"R", d.m_nDataSet);
    const int flags = std::uint8_t(d.m_nCornerFlags);
    // The corner takes D here, because R already stands for the data set in this record.
    if (d.m_nCornerSize != 0 || flags != 0)
        r.text(u'D' + cornerText(d.m_nCornerSize, flags));
    if (!d.m_strCondition.isEmpty())
        r.quotedAttr(u"T", d.m_strCondition, LineBreaks::Marker);
    if (d.m_nCrossDisp != 0)
        r.attr(u"B", d.m_nCrossDisp);
    if (d.m_bReportFooter != 0)
        r.attr(u"I", d.m_bReportFooter);
}

void WriteFormSection(QString &out, const CStaticPrntObj &object, bool sameKind,
                      const FormDocument &engine)
{
    const STATIC_PRNT_DATA &d = object.m_data;
    Record r(out, u"@Static", sameKind);
    // staticTextForm has already turned the line feeds into visible characters, so none is left
    // for the escaping to treat.
    r.quoted(staticTextForm(d.m_strText), LineBreaks::Plain);
    r.rect(d.m_rcPrint).value(fontNumber(engine, d.m_pFont)).value(d.m_nFrameKind);
    r.value(d.m_nLineKind).value(d.m_nLineWidth).value(d.m_nDispType).value(d.m_nHAlign);
    r.value(displayCode(d.m_nPageDisp, d.m_nTablePos)).value(d.m_nVAlign);
    writeTextLook(r, d);
    if (d.m_nDateTime != 0) {
        r.attr(u"N", d.m_nDateTime);
        // The format depends on the date setting and is dropped without it. M is joined on before
        // the quoting decision, so any quotes enclose the letter too.
        if (!d.m_strFormat.isEmpty())
            r.text(plainOrQuotedText(u'M' + d.m_strFormat));
    }
    // Both spacings are written as soon as one is set: character space 0 and line space 5 give
    // W10,W25, that is W1 with 0 and W2 with 5.
    if (d.m_nCharSpace != 0 || d.m_nLineSpace != 0)
        r.attr(u"W1", d.m_nCharSpace).attr(u"W2", d.m_nLineSpace);
    if (!d.m_strMacro.isEmpty())
        r.quotedAttr(u":Z", d.m_strMacro, LineBreaks::Marker);
    if (d.m_nVertical != 0)
        r.attr(u"V", d.m_nVertical);
    if (d.m_nCrossDisp != 0)
        r.attr(u"B", d.m_nCrossDisp);
    if (d.m_bTags != 0)
        r.attr(u"G", d.m_bTags);
    if (d.m_bReportFooter != 0)
        r.attr(u"I", d.m_bReportFooter);
    writeOffset(r, d);
}

void WriteFormSection(QString &out, const CStrPrntObj &object, bool sameKind,
                      const FormDocument &engine)
{
    const STR_PRNT_DATA &d = object.m_data;
    Record r(out, u"@Text", sameKind);
    r.quoted(d.m_strTag, LineBreaks::Plain);
    r.rect(d.m_rcPrint).value(fontNumber(engine, d.m_pFont));
    // The frame flag takes the tens: frame kind 2 with the flag set to 1 gives 12.
    r.value(d.m_nFrameKind + 10 * d.m_bFrameAlways).value(d.m_nLineKind).value(d.m_nLineWidth);
    r.value(d.m_nDispType).value(d.m_nHAlign).value(displayCode(d.m_nPageDisp, d.m_nTablePos));
    r.value(d.m_nVAlign);
    writeTextLook(r, d);
    if (d.m_nOptX != 0)
        r.attr(u"X", d.m_nOptX);
    // The format follows each conversion even when it is empty, as "M"; without a conversion it is
    // not stored.
    if (d.m_nConvert != 0) {
        r.attr(u"S", d.m_nConvert);
        r.quotedAttr(u"M", d.m_strFormat, LineBreaks::Plain);
    }
    // Two digits with round mode 1 give 21. The value is written for conversion 1 only.
    const int rounding = d.m_nDigits * 10 + d.m_nRoundMode;
    if (d.m_nConvert == 1 && rounding != 0)
        r.attr(u"H", rounding);
    if (d.m_nDataSet != 0)
        r.attr(u"R", d.m_nDataSet);
    // The sum kind is stored only along with sum tags, and as a quoted number: kind 2 gives "U2".
    if (!d.m_strSumTags.isEmpty()) {
        r.quotedAttr(u"T", d.m_strSumTags, LineBreaks::Plain);
        if (d.m_nSumKind > 0)
            r.quotedAttr(u"U", QString::number(d.m_nSumKind), LineBreaks::Plain);
    }
    if (!d.m_strMacro.isEmpty())
        r.quotedAttr(u":Z", d.m_strMacro, LineBreaks::Marker);
    if (!d.m_strLoadMacro.isEmpty())
        r.quotedAttr(u":Y", d.m_strLoadMacro, LineBreaks::Marker);
    if (d.m_nVertical != 0)
        r.attr(u"V", d.m_nVertical);
    if (d.m_bShrink != 0)
        r.attr(u"O", d.m_bShrink);
    // One number holds both spacings, unlike W1 and W2 of "@Static": line space 5 and character
    // space 12 give W5012. The lower three digits belong to the character space.
    if (d.m_nLineSpace != 0 || d.m_nCharSpace != 0)
        r.attr(u"W", d.m_nLineSpace * 1000 + d.m_nCharSpace);
    // The colon sets this apart from U, the sum kind.
    if (d.m_bHidden != 0)
        r.attr(u":U", d.m_bHidden);
    if (d.m_nCrossDisp != 0)
        r.attr(u"B", d.m_nCrossDisp);
    if (d.m_bTags != 0)
        r.attr(u"G", d.m_bTags);
    if (d.m_bKinsoku != 0)
        r.attr(u"Q", d.m_bKinsoku);
    if (d.m_bReportFooter != 0)
        r.attr(u"I", d.m_bReportFooter);
    writeOffset(r, d);
}

void WriteFormSection(QString &out, const CBarCodePrntObj &object, bool sameKind,
                      const FormDocument &engine)
{
    const BARCODE_PRNT_DATA &d = object.m_data;
    Record r(out, u"@Barcode", sameKind);
    r.quoted(d.m_strKind, LineBreaks::Plain).quoted(d.m_strTag, LineBreaks::Plain);
    r.rect(d.m_rcPrint);
    // Worked out ahead because its place among the positional values differs from branch to
    // branch.
    const int display = displayCode(d.m_nPageDisp, d.m_nTablePos);
    const QString &kind = d.m_strKind;
    // The kind, written as the first value, decides how many positional values follow the
    // rectangle and what they mean. A changed order in one branch must be matched by whatever
    // reads that kind.
    if (kind == u"QR-Model1" || kind == u"QR-Model2") {
        r.value(d.m_nQrVersion).value(d.m_bQrAutoVersion).value(d.m_nQrMask).value(d.m_nQrLevel);
        r.value(d.m_bNoTrim).value(display).value(d.m_bQrBinary);
    } else if (kind == u"PDF417") {
        r.value(d.m_nPdfRows).value(d.m_nPdfCols).value(d.m_nPdfLevel).value(d.m_nDirection);
        r.value(d.m_bNoTrim).value(display);
    } else if (kind == u"DataMatrix" || kind == u"GS1-DataMatrix") {
        r.value(d.m_nMatrixSize).value(d.m_nDirection).value(d.m_bNoTrim).value(display);
    } else {
        // Every other kind lands here, and only this branch stores a font number and the code text
        // setting.
        r.value(fontNumber(engine, d.m_pFont)).value(d.m_nCodeText).value(display);
        r.value(d.m_nDataLen).value(d.m_nDirection).value(d.m_bNoTrim);
    }
    if (d.m_nDataSet != 0)
        r.attr(u"R", d.m_nDataSet);
    if (!d.m_strCondition.isEmpty())
        r.quotedAttr(u"T", d.m_strCondition, LineBreaks::Marker);
    // For this kind both attributes are written even when the font is empty or the size is 0.
    if (kind == u"ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ") {
        r.quotedAttr(u"P", d.m_strPrinterFont, LineBreaks::Plain);
        r.attr(u"S", d.m_nPrinterPoint);
    }
    if (!d.m_strFixedData.isEmpty())
        r.quotedAttr(u"K", d.m_strFixedData, LineBreaks::Plain);
    // Always present, also for 0, and quoted although it is a number: "F0" or "F1".
    r.quotedAttr(u"F", QString::number(d.m_bFitFrame), LineBreaks::Plain);
    // A ratio matters only with the frame fit on; otherwise it is not saved.
    if (d.m_bFitFrame && d.m_dRatio != 0)
        r.text(u'L' + NumberToText(d.m_dRatio));
    if (d.m_nCrossDisp != 0)
        r.attr(u"B", d.m_nCrossDisp);
    if (d.m_bReportFooter != 0)
        r.attr(u"I", d.m_bReportFooter);
}

void WriteFormSection(QString &out, const CStampPrntObj &object, bool sameKind)
{
    const STAMP_PRNT_DATA &d = object.m_data;
    Record r(out, u"@Stamp", sameKind);
    r.quoted(d.m_strPerson, LineBreaks::Plain).quoted(d.m_strTag, LineBreaks::Plain);
    r.rect(d.m_rcPrint).value(d.m_nSealKind).value(d.m_bDateAsPrint);
    // These two are positional, so they are written even when empty to keep the display code in
    // its place.
    r.text(plainOrQuotedText(d.m_strFontFace)).text(plainOrQuotedText(d.m_strTitle));
    r.value(displayCode(d.m_nPageDisp, d.m_nTablePos));
    if (d.m_nDataSet != 0)
        r.attr(u"R", d.m_nDataSet);
    if (!d.m_strCondition.isEmpty())
        r.quotedAttr(u"T", d.m_strCondition, LineBreaks::Marker);
    if (d.m_nCrossDisp != 0)
        r.attr(u"B", d.m_nCrossDisp);
    if (d.m_bReportFooter != 0)
        r.attr(u"I", d.m_bReportFooter);
    // The seal colour closes the record, after the footer flag, whereas the other kinds put their
    // colours before it.
    if (d.m_crSeal != kColorNotSet)
        r.color(u"C", d.m_crSeal);
}
