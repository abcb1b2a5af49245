// The logic of the table sheet's position, ruled-line, character and colour pages.

#include "designer/props/pages/table/tablepagelogic.h"

namespace tablepages {

// Moves a table's settings between the sheet's working copy and the fields its pages show, and
// keeps the rules that tie those fields together. Each class fills its fields from the copy, lets
// its choice handlers change them and writes them back in its store step; where a class has a
// Leave, that stores only when its check finds nothing. The pages meet in the copy: the position
// check reads the title and summary heights stored there, the line check the stored later-page
// position. Number texts go through TextNumber, where empty or unreadable text gives 0.
int TextNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// ---------------------------------------------------------------- position

void TablePosPageLogic::LoadPositions(const TableSheetCopy &c)
{
    // Stored y runs opposite to the shown y, but the end lines keep their sign. With viewOffset
    // (50, 100) and halfPitch 5, pnt (200, -400) shows as x 245, y 500, and endline 1000 shows as
    // 1100.
    const TBLSETTING &s = c.s;
    const POINT o = c.viewOffset;
    f.x1 = QString::number(s.pnt.x + o.x - c.halfPitch);
    f.y1 = QString::number(o.y - s.pnt.y);
    f.end1 = s.endline + o.y;
    f.x2 = QString::number(s.nextpnt.x + o.x - c.halfPitch);
    f.y2 = QString::number(o.y - s.nextpnt.y);
    f.end2 = s.nextendline + o.y;
    f.linked = s.SamePg;
}

void TablePosPageLogic::StorePositions(TableSheetCopy &c) const
{
    TBLSETTING &s = c.s;
    const POINT o = c.viewOffset;
    // Exact inverse of LoadPositions: 245, 500 and 1100 go back to 200, -400 and 1000. Change both
    // together, or a table would move each time its page is visited.
    s.pnt = POINT{c.halfPitch + TextNumber(f.x1) - o.x, o.y - TextNumber(f.y1)};
    s.endline = f.end1 - o.y;
    s.nextpnt = POINT{c.halfPitch + TextNumber(f.x2) - o.x, o.y - TextNumber(f.y2)};
    s.nextendline = f.end2 - o.y;
    s.SamePg = f.linked;
}

QString TablePosPageLogic::Spin(const QString &text, int step)
{
    return QString::number(TextNumber(text) + step);
}

void TablePosPageLogic::OnCopyPage1Position()
{
    // Only the fields change here; the working copy follows when Leave accepts them.
    f.x2 = f.x1;
    f.y2 = f.y1;
    f.end2 = f.end1;
}

int TablePosPageLogic::AreaHeight(const TableSheetCopy &c)
{
    return c.s.TytlHi + c.rowPitch + c.s.BottomHi;
}

QString TablePosPageLogic::Leave(TableSheetCopy &c) const
{
    // With y1 = 500 and a height of 300, an end of 799 is refused and 800 passes, while exactly
    // 500 passes as the page-1 opt-out. The later pages have no such opt-out.
    const int h = AreaHeight(c);
    const int y1 = TextNumber(f.y1);
    const int y2 = TextNumber(f.y2);
    // An end equal to the page-1 y keeps the table off page 1.
    if (f.end1 < y1 + h && f.end1 != y1)
        return QStringLiteral("1ページ目終了位置は、%1より上に設定してください。").arg(y1 + h);
    if (f.end2 < y2 + h)
        return QStringLiteral("2ページ目以降終了位置は、%1より上に設定してください。").arg(y2 + h);
    // Reached only when both areas pass, so a refused page leaves the copy as it was.
    StorePositions(c);
    return {};
}

// ---------------------------------------------------------------- ruled lines

namespace {

// The every-N-rows line width the form holds when none is set.
constexpr int kWidthNotSet = 255;

bool widthSet(int width)
{
    return width > 0 && width != kWidthNotSet;
}

} // namespace

void TableLinePageLogic::Activate(TableSheetCopy &c)
{
    const TBLSETTING &s = c.s;
    f.Keisendot = s.Keisendot;
    // Zero and negative values show as empty text; Store relies on this to tell an untouched field
    // from a cleared one.
    f.DefVerDot = s.DefVerDot > 0 ? QString::number(s.DefVerDot) : QString();
    f.outlineType = s.OutlineType;
    f.TytlKeisendot = s.TytlKeisendot;
    f.titleKind = s.TytlKeisensyu;
    f.TytlHi = s.TytlHi;
    f.GYODOT = QString::number(s.GYODOT);
    f.rowKind = s.GyoSenSyu;
    f.SpDot = s.SpDot;
    f.nCount = s.NGyoCnt[0] > 0 ? QString::number(s.NGyoCnt[0]) : QString();
    f.nWidth = widthSet(s.NGyoCnt[1]) ? QString::number(s.NGyoCnt[1]) : QString();
    // The copy holds 9 for the double line, the form holds radio index 3. Store turns it back.
    f.nKind = s.NGyoCnt[2] == 9 ? 3 : s.NGyoCnt[2];
    f.BottomKeisendot = s.BottomKeisendot;
    f.bottomKind = s.BottomKeisensyu;
    f.BottomHi = s.BottomHi;
    // Defaults for a summary row whose values were never set. They live in the fields and reach
    // the copy only through Store.
    if (s.BottomColmCnt > 0) {
        if (f.BottomKeisendot < 0)
            f.BottomKeisendot = 2;
        if (f.BottomHi <= 0)
            f.BottomHi = 100;
        // Must follow the negative-width default: a stored width of -1 with kind 9 first becomes
        // 2, then 1.
        if (f.bottomKind == 9)
            f.BottomKeisendot = 1;
    }
    // Kinds 1 and 2 take no width of their own, so Store later turns a width that was set, say 3,
    // into 255.
    if (f.nKind == 1 || f.nKind == 2)
        f.nWidth.clear();
    // A cross table that wraps its splits in the page draws its frame only
    // down to the rows with data.
    if (c.crossTabForm && c.crossWrap)
        f.outlineType = 1;
}

TableLinePageLogic::Enabling TableLinePageLogic::Enabled(const TableSheetCopy &c) const
{
    // Mixes the live fields with the copy, so it has to be asked again after a kind is chosen.
    // Widths are open only for the kinds that do not force or clear them.
    Enabling e;
    e.summary = c.s.BottomColmCnt > 0;
    e.summaryWidth = e.summary && f.bottomKind != 9;
    e.titleWidth = f.titleKind == 0;
    e.rowWidth = f.rowKind == 0 || f.rowKind == 10;
    e.nWidth = f.nKind == 0 || f.nKind == 3;
    e.titleHeight = !c.crossTabForm;
    e.outlineFirst = !(c.crossTabForm && c.crossWrap);
    return e;
}

void TableLinePageLogic::TitleKindChosen(int kind)
{
    f.titleKind = kind;
    // The width field is closed for these kinds, so the value is fixed here.
    if (kind != 0)
        f.TytlKeisendot = 1;
}

void TableLinePageLogic::RowKindChosen(int kind, TableSheetCopy &c)
{
    f.rowKind = kind;
    if (kind == 1 || kind == 2)
        f.GYODOT = QStringLiteral("1");
    // Solid and dotted lines draw no band.
    if (kind == 0 || kind == 1)
        c.s.bandColor = kColorNotSet;
}

void TableLinePageLogic::NKindChosen(int index)
{
    // Takes the radio index, so the double line arrives as 3 and not as the stored 9.
    f.nKind = index;
    if (index == 1 || index == 2)
        f.nWidth.clear();
}

void TableLinePageLogic::BottomKindChosen(int kind)
{
    f.bottomKind = kind;
    if (kind == 9)
        f.BottomKeisendot = 1;
}

QString TableLinePageLogic::SpinWidthText(const QString &text, int step)
{
    const int value = TextNumber(text) + step;
    return value < 0 ? QStringLiteral("0") : QString::number(value);
}

QString TableLinePageLogic::SpinCountText(const QString &text, int step)
{
    // An empty text counts as 0, so one step up gives "1"; a step down from "1" stays at "1".
    const int value = TextNumber(text) + step;
    return value <= 0 ? QStringLiteral("1") : QString::number(value);
}

QString TableLinePageLogic::Leave(TableSheetCopy &c) const
{
    // Stored y falls down the page, hence the negated end line. With nextpnt.y -400, SpDot 4,
    // title 80, font 50 and summary 100, room is -400 - 10 - 80 - 50 - 100 = -640: a nextendline
    // of 600 is refused, 640 passes.
    const int room = c.s.nextpnt.y - (2 * f.SpDot + 2) - f.TytlHi - c.fittedFontHeight - f.BottomHi;
    if (room < -c.s.nextendline)
        return QStringLiteral("２ページ目以降の表示高さが足りなくなります。設定を見直してください。");
    Store(c);
    return {};
}

void TableLinePageLogic::Store(TableSheetCopy &c) const
{
    TBLSETTING &s = c.s;
    s.Keisendot = f.Keisendot;
    // An empty text keeps a stored value that the page shows as empty.
    auto keptOrNumber = [](const QString &text, int old) {
        // An empty text over a stored -1 keeps -1, but over a stored 5 it means the user cleared
        // it and gives 0.
        return text.trimmed().isEmpty() && old <= 0 ? old : TextNumber(text);
    };
    s.DefVerDot = keptOrNumber(f.DefVerDot, s.DefVerDot);
    s.OutlineType = f.outlineType;
    s.TytlKeisendot = f.TytlKeisendot;
    s.TytlKeisensyu = f.titleKind;
    s.TytlHi = f.TytlHi;
    s.GYODOT = TextNumber(f.GYODOT);
    s.GyoSenSyu = f.rowKind;
    s.SpDot = f.SpDot;
    s.NGyoCnt[0] = keptOrNumber(f.nCount, s.NGyoCnt[0]);
    // A typed width wins. An emptied one becomes 255 if a real width was stored; a stored 0 or 255
    // stays.
    s.NGyoCnt[1] = !f.nWidth.trimmed().isEmpty() ? TextNumber(f.nWidth)
                   : widthSet(s.NGyoCnt[1])       ? kWidthNotSet
                                                  : s.NGyoCnt[1];
    s.NGyoCnt[2] = f.nKind == 3 ? 9 : f.nKind;
    // Without summary columns the summary values stay as they were.
    if (s.BottomColmCnt > 0) {
        s.BottomKeisendot = f.BottomKeisendot;
        s.BottomKeisensyu = f.bottomKind;
        s.BottomHi = f.BottomHi;
    }
}

// ---------------------------------------------------------------- colours

namespace {

COLORREF &colourField(TBLSETTING &s, int colour)
{
    using C = TableColorPageLogic;
    // Returning a reference lets Load and Store share this one mapping. The default case serves
    // Frame, so a new Colour value needs its own case or it would alias colorF.
    switch (colour) {
    case C::TitleText: return s.colorT;
    case C::TitleFill: return s.colorY;
    case C::TitleLine: return s.colorU;
    case C::DetailText: return s.colorC;
    case C::DetailFill: return s.colorP;
    case C::DetailLine: return s.colorV;
    case C::RowLine: return s.colorH;
    case C::BandFill: return s.bandColor;
    case C::SummaryText: return s.colorB;
    case C::SummaryFill: return s.colorM;
    case C::SummaryLine: return s.colorW;
    default: return s.colorF;
    }
}

std::array<int *, TableColorPageLogic::kFills> patternFields(TBLSETTING &s)
{
    // The order must match the Fill enum, since patterns is indexed by it. The pointers last only
    // as long as s.
    return {&s.TYTLAMI, &s.AMI, &s.BANDAMI, &s.BOTTOMAMI};
}

} // namespace

void TableColorPageLogic::Load(const TableSheetCopy &c)
{
    // The helpers need a non-const setting, so a local copy stands in for the const one.
    TBLSETTING s = c.s;
    for (int i = 0; i < kColours; ++i)
        colours[size_t(i)] = colourField(s, i);
    const auto fields = patternFields(s);
    for (size_t i = 0; i < fields.size(); ++i)
        patterns[i] = *fields[i];
    bandStart = s.bandStart;
    hasSummary = s.BottomColmCnt > 0;
    bandRows = s.GyoSenSyu == 10;
}

void TableColorPageLogic::Store(TableSheetCopy &c) const
{
    for (int i = 0; i < kColours; ++i)
        colourField(c.s, i) = colours[size_t(i)];
    const auto fields = patternFields(c.s);
    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i] = patterns[i];
    // hasSummary and bandRows are derived in Load and are not written back.
    c.s.bandStart = bandStart;
}

TableColorPageLogic::Colour TableColorPageLogic::FillColour(Fill fill)
{
    switch (fill) {
    case FillTitle: return TitleFill;
    case FillDetail: return DetailFill;
    case FillBand: return BandFill;
    default: return SummaryFill;
    }
}

void TableColorPageLogic::SetFill(Fill fill, bool on)
{
    // Switching on always starts from the default colour, even if the area already had one of its
    // own.
    colours[FillColour(fill)] = !on ? kColorNotSet : fill == FillBand ? kBandGrey : kWhite;
}

bool TableColorPageLogic::ButtonEnabled(Colour colour) const
{
    switch (colour) {
    case TitleFill: return FillOn(FillTitle);
    case DetailFill: return FillOn(FillDetail);
    case BandFill: return FillOn(FillBand);
    case SummaryFill: return hasSummary && FillOn(FillSummary);
    case SummaryText:
    case SummaryLine: return hasSummary;
    default: return true;
    }
}

void TableColorPageLogic::ChoosePattern(Fill fill, int index)
{
    // For the detail area with its 10 patterns, 9 is taken and 10 ignored.
    if (index >= 0 && index < kPatternCounts[size_t(fill)])
        patterns[size_t(fill)] = index;
}

// ---------------------------------------------------------------- characters

void TableStrPageLogic::Load(const TableSheetCopy &c)
{
    const TBLSETTING &s = c.s;
    // Listed in Area order (title, detail, summary), which Store and the page use as indexes.
    fonts = {s.titleFontNumber, s.detailFontNumber, s.bottomFontNumber};
    detailChanged = c.detailFontChanged;
    drawTypes = {s.drawTypeTitle, s.drawTypeDetail, s.BtmDrawType};
    vpos = {s.Tytlvpos, s.Vpos, s.BottomVpos};
    addSpace = s.AddSpace;
    hasSummary = s.BottomColmCnt > 0;
}

void TableStrPageLogic::Store(TableSheetCopy &c) const
{
    TBLSETTING &s = c.s;
    s.titleFontNumber = fonts[Title];
    s.detailFontNumber = fonts[Detail];
    s.bottomFontNumber = fonts[Summary];
    // Loaded from the copy and only ever raised to 1 by FontChosen, so a change made on an earlier
    // visit is not lost.
    c.detailFontChanged = detailChanged;
    s.drawTypeTitle = drawTypes[Title];
    s.drawTypeDetail = drawTypes[Detail];
    s.BtmDrawType = drawTypes[Summary];
    s.Tytlvpos = vpos[Title];
    s.Vpos = vpos[Detail];
    s.BottomVpos = vpos[Summary];
    s.AddSpace = addSpace;
}

void TableStrPageLogic::FontChosen(Area area, int number)
{
    if (area == Detail) {
        // No palette font of that face and size: the detail font stays.
        if (number < 0)
            return;
        fonts[Detail] = number;
        detailChanged = 1;
        return;
    }
    // Title and summary fall back on the form's default font.
    fonts[area] = number < 0 ? -1 : number;
}

QString TableStrPageLogic::SpaceMessage()
{
    return QStringLiteral("空白文字数は１０文字までにしてください。");
}

QString TableStrPageLogic::Leave(TableSheetCopy &c) const
{
    // A negative count would make no sense either: refused like too many.
    if (addSpace > 10 || addSpace < 0)
        return SpaceMessage();
    Store(c);
    return {};
}

} // namespace tablepages
