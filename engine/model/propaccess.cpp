// Property requests of the print objects: each compares the requested value
// with its field, records the old value under the current undo step and stores
// the new one. Ids a kind does not handle change nothing and return 0.

#include "engine/model/propaccess.h"

#include "engine/base/numtext.h"
#include "engine/model/printobjs.h"
#include "engine/model/printobjs_p.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectowner.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <type_traits>

using namespace printobj;

namespace {



// Id 5: the printing rectangle, and the editor rectangle that shows it.
template <class Obj>
int setRectProperty(Obj &o, const RECT &rect)
{
    // An equal rectangle leaves before anything is recorded, so a repeated request adds no undo
    // entry and the caller sees 0 for "nothing changed".
    if (o.m_data.m_rcPrint == rect)
        return 0;
    // Recording has to come before the assignment below: the undo item is given the field itself,
    // which must still hold the old rectangle at this point.
    o.m_undo.RecordRect(kUndoRectMoved, &o.m_data.m_rcPrint, &o, o.m_undo.CurrentStep());
    o.m_data.m_rcPrint = rect;
    // A page number's table position places it, it does not measure its y.
    const int tablePos = std::is_same_v<Obj, CPagePrntObj> ? 0 : o.m_data.m_nTablePos;
    // The editor rectangle is derived from the record, so it is recomputed here and gets no undo
    // record of its own. With table position 1 and an end shift of -500, a record top of 100 shows
    // at -400; with position 0 both rectangles are equal.
    o.m_rect = editorRectFromRecord(rect, tablePos, infoOf(o.m_pEngine));
    return 1;
}

// Id 8: the rounded-corner diameter, which the editor's corner grip shows too.
template <class Obj>
int setCornerSize(Obj &o, int value)
{
    // The field is an unsigned 16-bit number and setField compares after cutting to that width, so
    // a request of 65537 is stored as 1.
    if (!setField(o.m_undo, &o, kUndoCorner, o.m_data.m_nCornerSize, value))
        return 0;
    // The grip size is read back from the field rather than taken from the argument, so it shows
    // the value as stored after the cut.
    o.m_roundness = SIZE{o.m_data.m_nCornerSize, o.m_data.m_nCornerSize};
    return 1;
}

// Id 2 (20 for the page): the table position, with the anchored flag that follows it.
template <class Obj>
int setTablePos(Obj &o, int value)
{
    // The result is kept in a variable because the flag below is refreshed even when the position
    // itself did not change.
    const int changed = setField(o.m_undo, &o, kUndoSetting, o.m_data.m_nTablePos, value);
    o.m_bTableAnchored = o.m_data.m_nTablePos != 0 ? 1 : 0;
    return changed;
}

// Id 11: a palette font. Only fonts the engine holds may be stored: the
// object would otherwise point at a font that nobody keeps alive.
template <class Obj>
int setFont(Obj &o, CFont *font)
{
    // A null font and the font already in use both end here, before any lookup or undo record.
    if (!font || o.m_data.m_pFont.get() == font)
        return 0;
    // The record keeps its share of the table's font; an object of no form
    // takes the font as its caller keeps it.
    const FontRef handle = o.m_pEngine ? o.m_pEngine->FontRefOf(font) : FontRef::Unowned(font);
    // An empty handle means the engine does not hold this font. The request is refused before
    // recording, so the old font stays and the undo step gains nothing.
    if (!handle)
        return 0;
    // Fonts are recorded directly because recordField has no overload for a FontRef, so setField
    // cannot be used on this field.
    o.m_undo.RecordFont(kUndoSetting, &o.m_data.m_pFont, &o, o.m_undo.CurrentStep());
    o.m_data.m_pFont = handle;
    return 1;
}

// Id 12: toggles the requested style bits: off when any of them is on, else on.
template <class Obj>
int toggleStyle(Obj &o, int bits)
{
    // No comparison is needed first: for style bits within the byte, clearing bits that are on or
    // setting bits that are all off changes the field either way.
    o.m_undo.RecordByte(kUndoSetting, &o.m_data.m_nStyle, &o, o.m_undo.CurrentStep());
    // One matching bit is enough to switch the whole request off. Style 1 with request 2 becomes
    // 3, but style 1 with request 3 becomes 0, because bit 1 was already on.
    if (o.m_data.m_nStyle & bits)
        o.m_data.m_nStyle = std::int8_t(o.m_data.m_nStyle & ~bits);
    else
        o.m_data.m_nStyle = std::int8_t(o.m_data.m_nStyle | bits);
    return 1;
}

// Tag rename: the engine's data settings follow the new name first.
template <class Obj>
int renameTag(Obj &o, const QString &tag, bool ignoreCase, bool alsoDataLines)
{
    // This is a reference, not a copy: it reads as the old name until the assignment at the end of
    // the function, and the engine calls below depend on that.
    QString &field = o.m_data.m_strTag;
    // With ignoreCase, a request that differs only in case counts as the same name and the old
    // spelling stays: "Name" to "NAME" changes nothing.
    const bool same = ignoreCase ? field.compare(tag, Qt::CaseInsensitive) == 0 : field == tag;
    if (same)
        return 0;
    // The engine needs both the old and the new name, so these calls must precede the assignment;
    // afterwards both arguments would hold the new name. They are given the same current step as
    // the field's own record, which ties the data settings to the rename. An object without an
    // engine just changes its tag.
    if (o.m_pEngine) {
        o.m_pEngine->ApplyDataObjectSetting(field, tag, o.m_undo.CurrentStep());
        if (alsoDataLines)
            o.m_pEngine->ApplyDataObjectLines(field, tag, o.m_undo.CurrentStep());
    }
    o.m_undo.RecordString(kUndoText, &field, &o, o.m_undo.CurrentStep());
    field = tag;
    return 1;
}

// Id 18 of the texts: a frame line kind other than solid needs a visible width.
template <class Obj>
int setFrameLineKind(Obj &o, int value)
{
    if (!setField(o.m_undo, &o, kUndoSetting, o.m_data.m_nLineKind, value))
        return 0;
    // The width becomes 1 whatever it was before: kind 2 on a frame of width 5 leaves width 1.
    // Going back to solid leaves the width alone. The second change has its own undo record, and
    // its result is ignored because the kind has already changed.
    if (o.m_data.m_nLineKind != 0)
        setField(o.m_undo, &o, kUndoSetting, o.m_data.m_nLineWidth, 1);
    return 1;
}

// Id 18 of the lines: only the three line kinds exist.
template <class Obj>
int setShapeLineKind(Obj &o, int value)
{
    // The range is checked on the full int, before setField cuts it to a signed byte. Otherwise
    // 256 would be cut to 0 and accepted as a solid line.
    if (value < 0 || value > 2)
        return 0;
    return setField(o.m_undo, &o, kUndoSetting, o.m_data.m_nLineKind, value);
}

// Colours of the line and free line (sub-ids 1 line, 2 fill, 3 pattern).
template <class Obj>
int setShapeColor(Obj &o, int subId, COLORREF colour)
{
    auto &d = o.m_data;
    switch (subId) {
    case 1:
        return setField(o.m_undo, &o, kUndoSetting, d.m_crLine, colour);
    case 2:
        if (!setField(o.m_undo, &o, kUndoSetting, d.m_crFill, colour))
            return 0;
        // Taking the fill away also takes the pattern away, both its colour and its number, each
        // with its own undo record. This runs only when the fill really changed, since an
        // unchanged fill has already returned above.
        if (colour == kColorNotSet) {
            setField(o.m_undo, &o, kUndoSetting, d.m_crPattern, kColorNotSet);
            setField(o.m_undo, &o, kUndoSetting, d.m_nPattern, 0);
        }
        return 1;
    case 3:
        return setField(o.m_undo, &o, kUndoSetting, d.m_crPattern, colour);
    default:
        return 0;
    }
}

// Colours of the static text and text field (1 frame, 2 background, 5 text).
template <class Obj>
int setTextColor(Obj &o, int subId, COLORREF colour)
{
    auto &d = o.m_data;
    switch (subId) {
    case 1:
        // Without a frame there is nothing to colour, so the request is refused. A caller that
        // sets both has to set the frame kind before the frame colour.
        if (d.m_nFrameKind == 0)
            return 0;
        return setField(o.m_undo, &o, kUndoSetting, d.m_crFrame, colour);
    case 2:
        return setField(o.m_undo, &o, kUndoSetting, d.m_crBack, colour);
    case 5:
        return setField(o.m_undo, &o, kUndoSetting, d.m_crText, colour);
    default:
        return 0;
    }
}

// The ids that the line family and the free line handle alike; -1 for the others.
template <class Obj>
int setShapeCommon(Obj &o, const PROPVALUE &p)
{
    // The lambda is generic so that setField sees the real type of each field and cuts the value
    // to it. A request of 300 for the unsigned line width is stored as 44, and 200 for a signed
    // byte as -56.
    auto set = [&](auto &field) { return setField(o.m_undo, &o, kUndoSetting, field, p.value); };
    auto &d = o.m_data;
    switch (PropertyId(p.id)) {
    // Colours go back through the class's own SetColor, so a property request and a direct
    // SetColor call follow the same path and rules.
    case PropertyId::Color: return o.SetColor(p.subId, COLORREF(p.colour));
    case PropertyId::PageDisp: return set(d.m_nPageDisp);
    case PropertyId::TablePos: return setTablePos(o, p.value);
    case PropertyId::SharpCorner: return set(d.m_bSharpCorner);
    case PropertyId::Pattern: return set(d.m_nPattern);
    case PropertyId::LineKind: return setShapeLineKind(o, p.value);
    case PropertyId::LineWidth: return set(d.m_nLineWidth);
    // Shapes have no tag and no macro, so both of these ids write the condition text.
    case PropertyId::ConditionOrTag:
    case PropertyId::MacroOrCondition: return setText(o.m_undo, &o, d.m_strCondition, p.text);
    case PropertyId::CrossDisp: return set(d.m_nCrossDisp);
    // -1 marks an id that is not handled here, as distinct from 0 for a handled request that
    // changed nothing. The callers turn it into 0 with std::max.
    default: return -1;
    }
}

// The ids that the static text and the text field handle alike; -1 for the others.
template <class Obj>
int setTextCommon(Obj &o, const PROPVALUE &p)
{
    auto set = [&](auto &field) { return setField(o.m_undo, &o, kUndoSetting, field, p.value); };
    auto &d = o.m_data;
    switch (PropertyId(p.id)) {
    case PropertyId::Color: return o.SetColor(p.subId, COLORREF(p.colour));
    case PropertyId::PageDisp: return set(d.m_nPageDisp);
    case PropertyId::TablePos: return setTablePos(o, p.value);
    case PropertyId::Rect: return setRectProperty(o, p.rect);
    case PropertyId::EvenCount: return set(d.m_nEvenCount);
    case PropertyId::Font: return setFont(o, p.font);
    case PropertyId::Style: return toggleStyle(o, p.value);
    case PropertyId::HAlign: return set(d.m_nHAlign);
    case PropertyId::DispType: return set(d.m_nDispType);
    case PropertyId::FrameKind: return set(d.m_nFrameKind);
    case PropertyId::LineKind: return setFrameLineKind(o, p.value);
    case PropertyId::LineWidth: return set(d.m_nLineWidth);
    case PropertyId::Angle: return set(d.m_nAngle);
    case PropertyId::Tags: return set(d.m_bTags);
    case PropertyId::Vertical: return set(d.m_nVertical);
    case PropertyId::VAlign: return set(d.m_nVAlign);
    // For the text kinds this id carries the macro, while for shapes, images, barcodes and stamps
    // the same id carries the condition.
    case PropertyId::MacroOrCondition: return setText(o.m_undo, &o, d.m_strMacro, p.text);
    case PropertyId::CharSpace: return set(d.m_nCharSpace);
    case PropertyId::LineSpace: return set(d.m_nLineSpace);
    case PropertyId::CrossDisp: return set(d.m_nCrossDisp);
    case PropertyId::Offset: return set(d.m_bOffset);
    case PropertyId::OffsetX: return set(d.m_nOffsetX);
    case PropertyId::OffsetY: return set(d.m_nOffsetY);
    default: return -1;
    }
}

// The part of a text that reads as a decimal number, in the C locale; 0
// when none does.
double leadingDouble(const QString &text)
{
    // Matches leading blanks, an optional sign, digits with an optional fraction or a bare
    // fraction, and an optional exponent. Whatever follows is ignored: "2.5x" gives 2.5, and "1e"
    // gives 1 because an incomplete exponent is left out of the match. The expression is static,
    // so it is built only once.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(m.captured(0).trimmed(), &ok);
    // A text can fit the pattern and still be too large for a double: "1e999" gives 0 here, so no
    // infinity reaches the record.
    return ok && std::isfinite(value) ? value : 0;
}

} // namespace

// ---------------------------------------------------------------- page number

int CPagePrntObj::SetColor(int subId, COLORREF colour)
{
    // A page number has only a text colour, so sub-ids other than 5 change nothing.
    return subId == 5 ? setField(m_undo, this, kUndoSetting, m_data.m_crText, colour) : 0;
}

// The page number takes its table position from PagePosition and not from TablePos, which falls
// through to 0 here. Its rectangle is stored and shown without any table shift.
int CPagePrntObj::SetProperty(const PROPVALUE &p)
{
    auto set = [&](auto &field) { return setField(m_undo, this, kUndoSetting, field, p.value); };
    switch (PropertyId(p.id)) {
    case PropertyId::Color: return SetColor(p.subId, COLORREF(p.colour));
    case PropertyId::Rect: return setRectProperty(*this, p.rect);
    case PropertyId::Font: return setFont(*this, p.font);
    case PropertyId::Style: return toggleStyle(*this, p.value);
    case PropertyId::PagePosition: return setTablePos(*this, p.value);
    case PropertyId::ShowMode: return set(m_data.m_nShowMode);
    case PropertyId::PageFormat: return set(m_data.m_nFormat);
    case PropertyId::PageFormatText: return setText(m_undo, this, m_data.m_strFormat, p.text);
    default: return 0;
    }
}

// ---------------------------------------------------------------- line family

int CLinePrntObj::SetColor(int subId, COLORREF colour)
{
    return setShapeColor(*this, subId, colour);
}

int CLinePrntObj::SetProperty(const PROPVALUE &p)
{
    // Covers the ids that write a plain number of this class; requests with side effects go
    // through the named helpers instead.
    auto set = [&](auto &field) { return setField(m_undo, this, kUndoSetting, field, p.value); };
    auto &d = m_data;
    switch (PropertyId(p.id)) {
    case PropertyId::ShapeOrOpen: return set(d.m_nShape);
    case PropertyId::Rect: return setRectProperty(*this, p.rect);
    case PropertyId::CornerSize: return setCornerSize(*this, p.value);
    // The corner flags are recorded under the corner undo kind, like the corner size, and not as a
    // plain setting.
    case PropertyId::CornerFlags: return setField(m_undo, this, kUndoCorner, d.m_nCornerFlags, p.value);
    case PropertyId::Arrow: return set(d.m_nArrow);
    // Ids that are not special to the line go to the shared shape handler. Its -1 for an unknown
    // id becomes 0, while 0 and 1 pass through unchanged.
    default: return std::max(0, setShapeCommon(*this, p));
    }
}

// ---------------------------------------------------------------- free line

int CPolyLinePrntObj::SetColor(int subId, COLORREF colour)
{
    return setShapeColor(*this, subId, colour);
}

int CPolyLinePrntObj::SetProperty(const PROPVALUE &p)
{
    // The same id that selects the shape of a line selects open or closed for a free line. A
    // rectangle request is not handled for this class, because its record holds a list of points
    // instead of a rectangle.
    if (PropertyId(p.id) == PropertyId::ShapeOrOpen)
        return setField(m_undo, this, kUndoSetting, m_data.m_bOpen, p.value);
    return std::max(0, setShapeCommon(*this, p));
}

// ---------------------------------------------------------------- image

int CBitmapPrntObj::SetProperty(const PROPVALUE &p)
{
    auto set = [&](auto &field) { return setField(m_undo, this, kUndoSetting, field, p.value); };
    auto &d = m_data;
    switch (PropertyId(p.id)) {
    case PropertyId::PageDisp: return set(d.m_nPageDisp);
    case PropertyId::TablePos: return setTablePos(*this, p.value);
    case PropertyId::Rect: return setRectProperty(*this, p.rect);
    case PropertyId::CornerSize: return setCornerSize(*this, p.value);
    case PropertyId::CornerFlags: return setField(m_undo, this, kUndoCorner, d.m_nCornerFlags, p.value);
    case PropertyId::ConditionOrTag: {
        // The comparison is exact, so a change of case alone counts as a new tag here.
        if (d.m_strTag == p.text)
            return 0;
        // The engine has something to update only when there was an old tag. From "" to "A" the
        // tag is just stored; from "A" to "" the reference to "A" is released; from "A" to "B" the
        // data setting follows the new name. This must run before setText, since d.m_strTag still
        // supplies the old name.
        if (m_pEngine && !d.m_strTag.isEmpty()) {
            if (p.text.isEmpty())
                m_pEngine->ReleaseImageReference(d.m_strTag, m_undo.CurrentStep());
            else
                m_pEngine->ApplyDataObjectSetting(d.m_strTag, p.text, m_undo.CurrentStep());
        }
        return setText(m_undo, this, d.m_strTag, p.text);
    }
    case PropertyId::SizeMode: return set(d.m_nSizeMode);
    case PropertyId::ImageFile: return setText(m_undo, this, d.m_strFile, p.text);
    case PropertyId::DataSet: return set(d.m_nDataSet);
    case PropertyId::PrintOnly: return set(d.m_bPrintOnly);
    case PropertyId::MacroOrCondition: return setText(m_undo, this, d.m_strCondition, p.text);
    case PropertyId::CrossDisp: return set(d.m_nCrossDisp);
    default: return 0;
    }
}

// ---------------------------------------------------------------- static text

int CStaticPrntObj::SetColor(int subId, COLORREF colour)
{
    return setTextColor(*this, subId, colour);
}

int CStaticPrntObj::SetProperty(const PROPVALUE &p)
{
    auto set = [&](auto &field) { return setField(m_undo, this, kUndoSetting, field, p.value); };
    auto &d = m_data;
    switch (PropertyId(p.id)) {
    case PropertyId::TextOrTag: return setText(m_undo, this, d.m_strText, p.text);
    case PropertyId::DateTime: return set(d.m_nDateTime);
    case PropertyId::DateFormat: return setText(m_undo, this, d.m_strFormat, p.text);
    case PropertyId::NumberFormat: {
        // A static text keeps no number format. The format is applied once to the current text,
        // and a text that does not start like a number, such as "Total 5", is left alone.
        if (!startsLikeNumber(d.m_strText))
            return 0;
        const QString formatted = FormatNumberUsing(TextToNumber(d.m_strText), p.text);
        // The formatted number replaces the text itself. m_strFormat stays untouched, as it
        // belongs to the date format request above, and the result is 0 when formatting yields the
        // same text.
        return setText(m_undo, this, d.m_strText, formatted);
    }
    default: return std::max(0, setTextCommon(*this, p));
    }
}

// ---------------------------------------------------------------- text field

int CStrPrntObj::SetColor(int subId, COLORREF colour)
{
    return setTextColor(*this, subId, colour);
}

int CStrPrntObj::SetProperty(const PROPVALUE &p)
{
    auto set = [&](auto &field) { return setField(m_undo, this, kUndoSetting, field, p.value); };
    auto &d = m_data;
    switch (PropertyId(p.id)) {
    case PropertyId::Shrink: return set(d.m_bShrink);
    case PropertyId::TextOrTag:
        // This id ignores case and the next one does not, so "name" to "NAME" is a rename only
        // through ConditionOrTag.
        if (!renameTag(*this, p.text, true, true))
            return 0;
        // Only the first sample row shows the tag, as "!" and the new name, so it must be written
        // after the rename. The check is needed because front() on an empty vector is undefined.
        if (!m_aSampleRows.empty())
            m_aSampleRows.front().strValue = QLatin1Char('!') + d.m_strTag;
        return 1;
    case PropertyId::ConditionOrTag:
        if (!renameTag(*this, p.text, false, true))
            return 0;
        // The sample rows are rebuilt only after a real rename, and after the tag was stored.
        FillSampleRows();
        return 1;
    case PropertyId::DataSet: return set(d.m_nDataSet);
    case PropertyId::Convert: return set(d.m_nConvert);
    case PropertyId::OptX: return set(d.m_nOptX);
    // Unlike in the static text, the format is kept in the record here and the request rewrites no
    // text.
    case PropertyId::NumberFormat: return setText(m_undo, this, d.m_strFormat, p.text);
    case PropertyId::FrameAlways: return set(d.m_bFrameAlways);
    case PropertyId::Hidden: return set(d.m_bHidden);
    case PropertyId::SumKind: return set(d.m_nSumKind);
    case PropertyId::Digits: return set(d.m_nDigits);
    case PropertyId::RoundMode: return set(d.m_nRoundMode);
    // This request is a command and not a setting: the count is not stored, only the rectangle it
    // leads to.
    case PropertyId::FitToCharacters: return fitWidthToCharacters(p.value);
    case PropertyId::Kinsoku: return set(d.m_bKinsoku);
    default: return std::max(0, setTextCommon(*this, p));
    }
}

int CStrPrntObj::fitWidthToCharacters(int count)
{
    // The measuring is done by the design view, so an object without an engine or without a view
    // cannot be fitted and stays as it is.
    DesignHost *view = m_pEngine ? m_pEngine->DesignView() : nullptr;
    if (count <= 0 || !view)
        return 0;
    // One half-width character is half of a full-width one: measured on a run
    // of 17 full-width characters to average out rounding.
    const QSizeF sample = view->MeasureScreenText(
        m_data.m_pFont, QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱ"));
    // A measurement without any size would shrink the rectangle to nothing, so it counts as a
    // failure and leaves the object alone.
    if (sample.width() <= 0 || sample.height() <= 0)
        return 0;
    const int fontHeight = FormDocument::FontHeightOf(m_data.m_pFont);
    // The allowance for a frame is based on the vertical offset when offsets are switched on,
    // otherwise on the font height.
    const int frameBase = m_data.m_bOffset ? m_data.m_nOffsetY : fontHeight;
    RECT r = m_data.m_rcPrint;
    if (m_data.m_nVertical == 0) {
        // The sample holds 17 full-width characters, or 34 half-width ones, hence the division by
        // 34. Adding 0.9999 before the cut rounds up, so the last character is not clipped: with a
        // sample width of 681 and a count of 10, 200.29 becomes 201.
        int extent = int(count * sample.width() / 34 + 0.9999);
        // Only a box frame takes extra room; an underline (kind 2) does not. The division is in
        // whole numbers after the doubling, so a base of 20 adds 40 / 3 = 13.
        if (m_data.m_nFrameKind == 1)
            extent += 2 * frameBase / 3;
        r.right = r.left + extent;
    } else {
        // Vertical text counts one sample height per character, without halving. The extent is
        // negative because y points up and the bottom lies below the top: 3 characters of height
        // 35.5 give 106.5, rounded up to 107, so -107.
        int extent = -int(count * sample.height() + 0.9999);
        // The allowance is subtracted because the extent is already negative. With a base of 30
        // the box grows by 10 here, against 20 for horizontal text.
        if (m_data.m_nFrameKind == 1)
            extent -= frameBase / 3;
        r.bottom = r.top + extent;
    }
    // The rectangle was built from m_rcPrint, so it is already in record coordinates as
    // setRectProperty expects. That call also handles the undo record, the editor rectangle and
    // the case of an unchanged size.
    return setRectProperty(*this, r);
}

// ---------------------------------------------------------------- barcode

int CBarCodePrntObj::SetProperty(const PROPVALUE &p)
{
    auto set = [&](auto &field) { return setField(m_undo, this, kUndoSetting, field, p.value); };
    auto &d = m_data;
    switch (PropertyId(p.id)) {
    case PropertyId::PageDisp: return set(d.m_nPageDisp);
    case PropertyId::TablePos: return setTablePos(*this, p.value);
    case PropertyId::Rect: return setRectProperty(*this, p.rect);
    case PropertyId::Font: return setFont(*this, p.font);
    // A barcode's rename is case-sensitive and updates the engine's data setting, but not its data
    // lines as a text field does.
    case PropertyId::ConditionOrTag: return renameTag(*this, p.text, false, false);
    case PropertyId::Direction: return set(d.m_nDirection);
    case PropertyId::CodeText: return set(d.m_nCodeText);
    case PropertyId::BarcodeKind: return setText(m_undo, this, d.m_strKind, p.text);
    case PropertyId::DataLength:
        // The clamp works on the full int, before the value is cut to the 16-bit field: 5000 is
        // stored as 2999 and a negative request as 0. Without it 65540 would be cut to 4.
        if (!setField(m_undo, this, kUndoSetting, d.m_nDataLen,
                      std::clamp(p.value, 0, kBarcodeDataLenMax)))
            return 0;
        // The sample rows are refilled only when the stored length changed, so a request that
        // clamps to the current value costs nothing.
        FillSampleRows();
        return 1;
    case PropertyId::DataSet: return set(d.m_nDataSet);
    case PropertyId::QrVersion: return set(d.m_nQrVersion);
    case PropertyId::QrAutoVersion: return set(d.m_bQrAutoVersion);
    case PropertyId::QrMask: return set(d.m_nQrMask);
    case PropertyId::QrLevel: return set(d.m_nQrLevel);
    case PropertyId::NoTrim: return set(d.m_bNoTrim);
    case PropertyId::MacroOrCondition: return setText(m_undo, this, d.m_strCondition, p.text);
    case PropertyId::PrinterFont: return setText(m_undo, this, d.m_strPrinterFont, p.text);
    case PropertyId::PrinterPoint: return set(d.m_nPrinterPoint);
    // This text is recorded under the settings undo kind and not under the default text kind, as
    // is the stamp's font face.
    case PropertyId::FixedData: return setText(m_undo, this, d.m_strFixedData, p.text, kUndoSetting);
    case PropertyId::FitFrame: return set(d.m_bFitFrame);
    // The ratio arrives as text and is read up to the first character that does not fit a number.
    // A text with no leading number stores 0.
    case PropertyId::Ratio: return setField(m_undo, this, kUndoSetting, d.m_dRatio, leadingDouble(p.text));
    case PropertyId::CrossDisp: return set(d.m_nCrossDisp);
    case PropertyId::PdfRows: return set(d.m_nPdfRows);
    case PropertyId::PdfCols: return set(d.m_nPdfCols);
    case PropertyId::PdfLevel: return set(d.m_nPdfLevel);
    case PropertyId::MatrixSize: return set(d.m_nMatrixSize);
    case PropertyId::QrBinary: return set(d.m_bQrBinary);
    default: return 0;
    }
}

// ---------------------------------------------------------------- stamp

int CStampPrntObj::SetColor(int subId, COLORREF colour)
{
    // The stamp has a single colour, for the whole seal, and it answers to the sub-id that means
    // the line or frame in other kinds.
    return subId == 1 ? setField(m_undo, this, kUndoSetting, m_data.m_crSeal, colour) : 0;
}

int CStampPrntObj::SetProperty(const PROPVALUE &p)
{
    auto set = [&](auto &field) { return setField(m_undo, this, kUndoSetting, field, p.value); };
    auto &d = m_data;
    switch (PropertyId(p.id)) {
    case PropertyId::Color: return SetColor(p.subId, COLORREF(p.colour));
    case PropertyId::PageDisp: return set(d.m_nPageDisp);
    case PropertyId::TablePos: return setTablePos(*this, p.value);
    case PropertyId::Rect: return setRectProperty(*this, p.rect);
    // A stamp stores the name of a font face, so it reads the text of the request and ignores the
    // font pointer that the other kinds use.
    case PropertyId::Font: return setText(m_undo, this, d.m_strFontFace, p.text, kUndoSetting);
    case PropertyId::ConditionOrTag: return renameTag(*this, p.text, false, false);
    case PropertyId::SealKind: return set(d.m_nSealKind);
    case PropertyId::DateAsPrint: return set(d.m_bDateAsPrint);
    case PropertyId::Person: return setText(m_undo, this, d.m_strPerson, p.text);
    case PropertyId::DataSet: return set(d.m_nDataSet);
    case PropertyId::MacroOrCondition: return setText(m_undo, this, d.m_strCondition, p.text);
    case PropertyId::CrossDisp: return set(d.m_nCrossDisp);
    case PropertyId::Title: return setText(m_undo, this, d.m_strTitle, p.text);
    default: return 0;
    }
}

// ---------------------------------------------------------------- tile

int CTyleObject::SetProperty(const PROPVALUE &p)
{
    // A tile has no other properties, so other ids and an unchanged rectangle leave together here.
    if (PropertyId(p.id) != PropertyId::Rect || p.rect == m_rcTile)
        return 0;
    m_undo.RecordRect(kUndoRectMoved, &m_rcTile, this, m_undo.CurrentStep());
    m_rcTile = p.rect;
    // The tile has no table position, so the editor rectangle is the same as the stored one,
    // without a shift. Both have to be set together or the editor would show the old place.
    m_rect = p.rect;
    return 1;
}
