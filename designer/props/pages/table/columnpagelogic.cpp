// The shared rules of the column pages.

#include "designer/props/pages/table/columnpagelogic.h"

#include "engine/base/texthelpers.h"

namespace tablepages {

// Holds the rules for reading and changing one selected column's settings. Length, line width and
// alignment sit in plain arrays indexed by column, while font, display type, vertical position and
// colours sit in sparse lists where the presence of an entry for the column means "on". Reads go
// through arrays(), lists() and extras(); writes go through Arrays(), Lists() and Extras(), and a
// null list means the setting is skipped. Column() picks the target, and Count() guards the array
// access, since with no columns there is nothing to index. The detail part adds writing direction,
// rich text, line-break rules and text offset in the same sparse way.
int LeadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == QChar(0x3000)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // Wider than int so that one more digit on a value already held at the int maximum cannot
    // overflow before it is held again. Text without digits leaves 0, and "-12px" gives -12.
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Held within an int: a longer number counts as the largest.
        if (value > 0x7FFFFFFF)
            value = 0x7FFFFFFF;
    }
    return int(negative ? -value : value);
}

QString ColumnPageLogic::AlignmentText(int alignment)
{
    // Any value other than 0 or 1 reads as right, including the -1 that Alignment() returns when
    // there are no columns.
    switch (alignment) {
    case 0: return QStringLiteral("左");
    case 1: return QStringLiteral("中央");
    default: return QStringLiteral("右");
    }
}

QString ColumnPageLogic::VposText(const std::vector<COLMKAZARI> &list, int column)
{
    const COLMKAZARI *e = FindColumnEntry(list, column);
    // The stored codes do not run top to bottom: 0 is centre, 1 bottom, 2 top. A column without an
    // entry maps to -1 and so falls to the default text.
    switch (e ? e->nValue : -1) {
    case 0: return QStringLiteral("中央");
    case 1: return QStringLiteral("下");
    case 2: return QStringLiteral("上");
    default: return QStringLiteral("なし");
    }
}

QString ColumnPageLogic::TitleOrNumber(const QString &text, int column)
{
    // A blank title shows the one-based column number instead, so column 0 becomes "[1]".
    return HasNonBlank(text, int(text.size())) ? text : QStringLiteral("[%1]").arg(column + 1);
}

ColumnAttributes ColumnPageLogic::Attributes() const
{
    ColumnAttributes a;
    const ColumnAttributeLists l = lists();
    const int c = Column();
    if (l.fonts)
        if (const FONTINFO *e = FindColumnEntry(*l.fonts, c)) {
            a.fontOn = true;
            // A plain pointer taken from the entry's reference, so it should not be kept across a
            // change to the font list.
            a.font = e->font.get();
        }
    if (l.drawTypes)
        if (const COLMKAZARI *e = FindColumnEntry(*l.drawTypes, c)) {
            a.drawTypeOn = true;
            a.drawType = e->nValue;
        }
    if (l.vpos)
        if (const COLMKAZARI *e = FindColumnEntry(*l.vpos, c)) {
            a.vposOn = true;
            a.vpos = e->nValue;
        }
    if (l.textColours)
        if (const VERCOLORINFO *e = FindColumnEntry(*l.textColours, c)) {
            a.textOn = true;
            // An entry whose colour is not set still counts as on; it is shown as black here and
            // as white for the fill below.
            a.text = e->color == kColorNotSet ? kBlack : e->color;
        }
    if (l.fillColours)
        if (const VERCOLORINFO *e = FindColumnEntry(*l.fillColours, c)) {
            a.fillOn = true;
            a.fill = e->color == kColorNotSet ? kWhite : e->color;
        }
    return a;
}

int ColumnPageLogic::Length() const
{
    return Count() > 0 ? arrays().lengths[Column()] : 0;
}

QString ColumnPageLogic::LineWidthText() const
{
    if (Count() <= 0)
        return QString();
    const int width = arrays().lineWidths[Column()];
    // A stored -1 stands for "no width given" and shows as an empty field; StoreLineWidth() writes
    // it back for blank text.
    return width == -1 ? QString() : QString::number(width);
}

int ColumnPageLogic::Alignment() const
{
    return Count() > 0 ? arrays().alignments[Column()] : -1;
}

// Returns the length actually stored, at least 1, so the caller can show the corrected number.
// With no columns nothing is stored and the argument comes back unchanged.
int ColumnPageLogic::StoreLength(int length)
{
    if (Count() <= 0)
        return length;
    length = std::max(1, length);
    Arrays().lengths[Column()] = length;
    return length;
}

void ColumnPageLogic::SetAllLengths(int length)
{
    length = std::max(1, length);
    int *lengths = Arrays().lengths;
    for (int i = 0; i < Count(); ++i)
        lengths[i] = length;
}

void ColumnPageLogic::StoreLineWidth(const QString &text)
{
    if (Count() <= 0)
        return;
    // Blank text becomes -1, but text that is not blank and has no leading number becomes 0. "12x"
    // stores 12.
    Arrays().lineWidths[Column()] = text.trimmed().isEmpty() ? -1 : LeadingNumber(text);
}

QString ColumnPageLogic::StepLineWidth(const QString &text, int steps)
{
    // An empty field counts as 0, so one step up gives "1"; "3" stepped by -5 stops at "0".
    return QString::number(std::max(0, LeadingNumber(text) + steps));
}

void ColumnPageLogic::StoreAlignment(int alignment)
{
    if (Count() > 0 && alignment >= 0 && alignment <= 2)
        Arrays().alignments[Column()] = alignment;
}

void ColumnPageLogic::SetFontOn(bool on, const FontRef &first)
{
    std::vector<FONTINFO> *list = Lists().fonts;
    if (!list || Count() <= 0)
        return;
    const int c = Column();
    // Switching off discards the column's font. Switching on when an entry exists keeps its font
    // and ignores `first`, so there is no second entry for the column.
    if (!on)
        RemoveColumnEntry(*list, c);
    else if (!FindColumnEntry(*list, c))
        list->push_back(FONTINFO{c, first});
}

void ColumnPageLogic::SetFont(const FontRef &font)
{
    if (std::vector<FONTINFO> *list = Lists().fonts)
        if (FONTINFO *e = FindColumnEntry(*list, Column()))
            e->font = font;
}

namespace {

void setValueOn(std::vector<COLMKAZARI> *list, int column, bool on)
{
    if (!list)
        return;
    if (!on)
        RemoveColumnEntry(*list, column);
    else if (!FindColumnEntry(*list, column))
        list->push_back(COLMKAZARI{column, 0});
}

void setValue(std::vector<COLMKAZARI> *list, int column, int value)
{
    if (list)
        if (COLMKAZARI *e = FindColumnEntry(*list, column))
            e->nValue = value;
}

void setColourOn(std::vector<VERCOLORINFO> *list, int column, bool on, COLORREF first)
{
    if (!list)
        return;
    if (!on)
        RemoveColumnEntry(*list, column);
    else if (!FindColumnEntry(*list, column))
        list->push_back(VERCOLORINFO{column, first});
}

// A colour chosen for a column without an entry adds one.
void setColour(std::vector<VERCOLORINFO> *list, int column, COLORREF colour)
{
    if (!list)
        return;
    if (VERCOLORINFO *e = FindColumnEntry(*list, column))
        e->color = colour;
    else
        list->push_back(VERCOLORINFO{column, colour});
}

COLORREF startOf(const std::vector<VERCOLORINFO> *list, int column)
{
    const VERCOLORINFO *e = list ? FindColumnEntry(*list, column) : nullptr;
    // Passes on an unset colour as it is, without the black or white that Attributes() puts in its
    // place.
    return e ? e->color : kColorNotSet;
}

} // namespace

void ColumnPageLogic::SetDrawTypeOn(bool on)
{
    if (Count() > 0)
        setValueOn(Lists().drawTypes, Column(), on);
}

void ColumnPageLogic::SetDrawType(int type)
{
    if (type >= 0 && type <= 3)
        setValue(Lists().drawTypes, Column(), type);
}

void ColumnPageLogic::SetVposOn(bool on)
{
    if (Count() > 0)
        setValueOn(Lists().vpos, Column(), on);
}

void ColumnPageLogic::SetVpos(int vpos)
{
    if (vpos >= 0 && vpos <= 2)
        setValue(Lists().vpos, Column(), vpos);
}

void ColumnPageLogic::SetTextColourOn(bool on)
{
    if (Count() > 0)
        setColourOn(Lists().textColours, Column(), on, kBlack);
}

void ColumnPageLogic::SetTextColour(COLORREF colour)
{
    if (Count() > 0)
        setColour(Lists().textColours, Column(), colour);
}

void ColumnPageLogic::SetFillOn(bool on)
{
    if (Count() > 0)
        setColourOn(Lists().fillColours, Column(), on, kWhite);
}

void ColumnPageLogic::SetFill(COLORREF colour)
{
    if (Count() > 0)
        setColour(Lists().fillColours, Column(), colour);
}

COLORREF ColumnPageLogic::TextColourStart() const
{
    return startOf(lists().textColours, Column());
}

COLORREF ColumnPageLogic::FillStart() const
{
    return startOf(lists().fillColours, Column());
}

int ColumnPageLogic::WideLineColumn() const
{
    const int *widths = arrays().lineWidths;
    // Looks no further than the table's column limit even if Count() is larger. Returns the first
    // column that is too wide, or -1; the -1 of an empty width never matches.
    for (int i = 0; i < std::min(Count(), int(tablelimits::kColumns)); ++i)
        if (widths[i] > kMaxLineWidth)
            return i;
    return -1;
}

QString ColumnPageLogic::WideLineMessage()
{
    return QStringLiteral("線の太さを１２８以上に設定した列があります。設定しなおしてください。");
}

QString ColumnPageLogic::NoMoreColumnsMessage()
{
    return QStringLiteral("これ以上は追加できません。");
}

// ---------------------------------------------------------------- detail extras

namespace {

bool flagOf(const std::vector<COLMKAZARI> *list, int column)
{
    const COLMKAZARI *e = list ? FindColumnEntry(*list, column) : nullptr;
    // An entry holding 0 reads as off, the same as no entry, although setFlag() removes the entry
    // when switching off.
    return e && e->nValue != 0;
}

void setFlag(std::vector<COLMKAZARI> *list, int column, bool on)
{
    if (!list)
        return;
    if (!on)
        RemoveColumnEntry(*list, column);
    else if (COLMKAZARI *e = FindColumnEntry(*list, column))
        e->nValue = 1;
    else
        list->push_back(COLMKAZARI{column, 1});
}

} // namespace

void DetailColumnBase::SetDrawTypeOn(bool on)
{
    ColumnPageLogic::SetDrawTypeOn(on);
    if (!on && Count() > 0)
        if (std::vector<COLMKAZARI> *list = Extras().lineBreak)
            RemoveColumnEntry(*list, Column());
}

DetailColumnBase::Vertical DetailColumnBase::VerticalWriting() const
{
    Vertical v;
    const std::vector<COLMKAZARI> *list = extras().vertical;
    if (const COLMKAZARI *e = list ? FindColumnEntry(*list, Column()) : nullptr) {
        // Two flags share one number: the units digit is vertical writing, the tens digit
        // rotation. So 1 is vertical only and 11 is vertical and rotated. Rotation can be chosen
        // only while the column has an entry.
        v.vertical = e->nValue % 10 != 0;
        v.rotated = e->nValue / 10 != 0;
        v.rotationEnabled = true;
    }
    return v;
}

void DetailColumnBase::SetVerticalWriting(bool vertical, bool rotated)
{
    std::vector<COLMKAZARI> *list = Extras().vertical;
    if (!list || Count() <= 0)
        return;
    const int c = Column();
    const int value = (rotated ? 10 : 0) + 1;
    if (COLMKAZARI *e = FindColumnEntry(*list, c)) {
        if (!vertical)
            RemoveColumnEntry(*list, c);
        else
            e->nValue = value;
    } else if (vertical) {
        list->push_back(COLMKAZARI{c, value});
    }
}

bool DetailColumnBase::RichText() const
{
    return flagOf(extras().richText, Column());
}

void DetailColumnBase::SetRichText(bool on)
{
    if (Count() > 0)
        setFlag(Extras().richText, Column(), on);
}

bool DetailColumnBase::LineBreakRulesEnabled() const
{
    const std::vector<COLMKAZARI> *types = lists().drawTypes;
    const COLMKAZARI *e = types ? FindColumnEntry(*types, Column()) : nullptr;
    // Only display types 2 and 3, the wrapping ones, allow the rules.
    return e && e->nValue >= 2;
}

bool DetailColumnBase::LineBreakRules() const
{
    // A flag left over from a wrapping type reads as off while the type is 0 or 1; SetDrawType()
    // leaves the flag in place, so it counts again when the type returns to 2 or 3.
    return LineBreakRulesEnabled() && flagOf(extras().lineBreak, Column());
}

void DetailColumnBase::SetLineBreakRules(bool on)
{
    if (Count() > 0)
        setFlag(Extras().lineBreak, Column(), on);
}

DetailColumnBase::Offset DetailColumnBase::CellOffset() const
{
    Offset o;
    const std::vector<COLMOFFSET> *list = extras().offsets;
    if (const COLMOFFSET *e = list ? FindColumnEntry(*list, Column()) : nullptr) {
        // An entry may exist and still be automatic: bInUse decides, and x and y are passed on
        // either way.
        o.automatic = e->bInUse == 0;
        o.x = e->x;
        o.y = e->y;
    }
    return o;
}

DetailColumnBase::Offset DetailColumnBase::SetAutomatic(bool automatic)
{
    const DetailExtraLists x = Extras();
    if (!x.offsets || Count() <= 0)
        return Offset{};
    if (automatic) {
        RemoveColumnEntry(*x.offsets, Column());
        return Offset{};
    }
    // Manual placement starts from half a pitch across and a twelfth of the row pitch down, so a
    // row pitch of 240 asks for 20. Reading the offset back returns the values after StoreOffset()
    // has limited them.
    StoreOffset(x.halfPitch, x.rowPitch / 12);
    return CellOffset();
}

void DetailColumnBase::StoreOffset(int x, int y)
{
    std::vector<COLMOFFSET> *list = Extras().offsets;
    if (!list || Count() <= 0)
        return;
    x = std::clamp(x, 0, kOffsetLimit);
    y = std::clamp(y, 0, kOffsetLimit);
    const int c = Column();
    if (COLMOFFSET *e = FindColumnEntry(*list, c)) {
        // Storing an offset also ends automatic placement for the column, even when the entry was
        // there but not in use.
        e->bInUse = 1;
        e->x = x;
        e->y = y;
    } else {
        list->push_back(COLMOFFSET{c, 1, x, y});
    }
}

} // namespace tablepages
