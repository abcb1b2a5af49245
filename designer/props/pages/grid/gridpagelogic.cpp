// The logic of the grid sheet's general, ruled-line, colour, position and
// character pages.

#include "designer/props/pages/grid/gridpagelogic.h"

#include "designer/props/pages/grid/gridcolumnlogic.h"
#include "engine/grid/gridobj.h"
#include "engine/model/undo.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"

#include <algorithm>

namespace gridpages {

namespace {

using G = GRIDDEFAULT;

// Values of the form's m_nSheetType, which SeedFormFacts copies to layoutMode. DataPerPageEnabled
// in the header tests the ladder form as a plain 2, so the two must change together.
constexpr int kLadderForm = 2;
constexpr int kStickerForm = 1;
constexpr int kCrossTabForm = 4;
// The row line kind 10 and the title line kind 9 also stand as plain numbers in the header, in
// RowWidthEnabled and TitleWidthEnabled.
constexpr int kBandKind = 10;
constexpr int kDoubleLine = 9;

} // namespace

// Parsing stops at the first character that is not a digit and reports no error: "12abc" gives 12,
// " -5" gives -5, and "abc" or an empty text gives 0. Callers therefore do their own range checks.
int LeadingNumber(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        // Capping at each digit keeps the result within int for a text of any length, with room
        // for the small sums callers make: "999999999" comes out as 100000000.
        value = std::min(value * 10 + (text[i].unicode() - u'0'), 100000000LL);
        ++i;
    }
    return int(negative ? -value : value);
}

void SeedFormFacts(GridSheetCopy &copy, CShowCtrl &engine)
{
    copy.layoutMode = engine.m_doc.layout.m_nSheetType;
    const CTblPrtObj *table = engine.FormTable();
    copy.hasTable = table != nullptr;
    // Without a table there are no break levels, so 0 stands for both "no table" and "a table
    // without breaks"; hasTable tells them apart.
    copy.breakLevels = table ? int(table->s.Syoukei.size()) : 0;
    copy.formPath = engine.m_doc.header.m_strFormPath;
    // The launcher gives the view's display offsets when they are on.
    copy.viewOffset = POINT{0, 0};
}

// Fills the values that more than one page works on. The pages read them back in their Load, so a
// change made on one page shows on the next one activated.
void SeedGridCopy(GridSheetCopy &c, const CGridObj &grid, CShowCtrl &engine)
{
    SeedFormFacts(c, engine);
    const GRIDDEFAULT &d = grid.d;
    c.colmCnt = d.colmCnt;
    c.Rows = d.Rows;
    c.RowExpFG = d.RowExpFG;
    c.UnDispFG = d.UnDispFG;
    c.existColmLine = d.existColmLine;
    c.flexgrid = d.flexgrid;
    c.DATAKAIPG = d.DATAKAIPG;
    c.AddCsvNo = d.AddCsvNo;
    c.AddCsvSkipFirst = d.AddCsvSkipFirst;
    c.AddCsvTitleRow = d.AddCsvTitleRow;
    c.AddCsvStartColumn = d.AddCsvStartColumn;
    c.AddCsvSwapXY = d.AddCsvSwapXY;
    c.AddCsvFile = d.AddCsvFile;
    c.InpTableDat = d.InpTableDat;
    c.GyoSenSyu = d.GyoSenSyu;
    c.BandColor = d.BandColor;
    c.DrawTypeTitle = d.DrawTypeTitle;
    c.CharPitch = d.CharPitch;
    c.RowPitch = d.RowPitch;
    LoadGridColumns(c.columns, d);
}

void SeedUnchangedCopy(GridSheetCopy &c)
{
    // -1 is the mark for "unchanged". GridMainPageLogic::Load shows a negative colmCnt or Rows as
    // an empty text, and its Leave hands the -1 in Rows on untouched.
    for (int *field : {&c.colmCnt, &c.Rows, &c.RowExpFG, &c.UnDispFG, &c.existColmLine,
                       &c.flexgrid, &c.DATAKAIPG, &c.AddCsvNo})
        *field = -1;
}

// ---------------------------------------------------------------- general

void GridMainPageLogic::Seed(const CGridObj &grid)
{
    // Only the values that Load does not take from the shared copy are read here; the other
    // switches arrive on activation.
    f.tag = grid.d.Tag;
    f.switches[FrameAlways] = grid.d.FRAMEDIDP;
    f.switches[Pack] = grid.d.packLine;
    multi = false;
}

void GridMainPageLogic::SeedUnchanged()
{
    // With multi set, Load leaves the switches alone and Applied gives -1 for each one until Click
    // marks it, so clearing the clicked flags here is what makes the grids keep their own
    // settings.
    multi = true;
    f = Fields{};
    f.flexgrid = -1;
    clicked.fill(false);
}

void GridMainPageLogic::Load(const GridSheetCopy &c)
{
    layoutMode = c.layoutMode;
    hasTable = c.hasTable;
    breakLevels = c.breakLevels;
    f.columns = c.colmCnt < 0 ? QString() : QString::number(c.colmCnt);
    f.rows = c.Rows < 0 ? QString() : QString::number(c.Rows);
    // For several grids the copy holds -1 marks, or what an earlier Leave stored. Skipping it
    // keeps the switches and flexgrid as the user last set them on the page.
    if (!multi) {
        f.switches[DataPerPage] = c.DATAKAIPG;
        f.switches[Hidden] = c.UnDispFG;
        f.switches[RowsToData] = c.RowExpFG;
        f.switches[ColumnsToData] = c.existColmLine;
        f.flexgrid = c.flexgrid;
    }
    // The value is cleared without setting clicked, so for several grids Applied still gives -1
    // for a switch the user never touched.
    if (!DataPerPageEnabled())
        f.switches[DataPerPage] = 0;
    // The "unchanged" mark -1 is shown as no added CSV; Leave avoids writing that 0 back for
    // several grids.
    f.csvNo = std::max(c.AddCsvNo, 0);
    f.csvFile = c.AddCsvFile;
    f.skipFirst = c.AddCsvSkipFirst;
    f.titleRow = c.AddCsvTitleRow;
    f.swap = c.AddCsvSwapXY;
    // The copy counts columns from 0 and the page from 1: a stored 0 shows as 1, a stored 98 as
    // 99, and anything higher stays at 99. Leave takes the 1 off again.
    f.startColumn = std::clamp(c.AddCsvStartColumn + 1, 1, kMaxStartColumn);
    f.fromSubtotal = c.InpTableDat[0];
    f.level = c.InpTableDat[1];
    f.titlesFromTable = c.InpTableDat[2];
}

GridMainPageLogic::Visibility GridMainPageLogic::Visible() const
{
    Visibility v;
    const bool subtotal = f.fromSubtotal != 0;
    v.csvDetails = f.csvNo > 0;
    v.csvEnabled = !subtotal;
    v.fileNameEnabled = v.csvEnabled && !f.csvFile.isEmpty();
    // Skipping the first row and using it as titles exclude each other: setting one disables the
    // other. If the grid arrives with both set, both stay enabled so that either can be cleared.
    v.skipEnabled = !(f.titleRow != 0 && f.skipFirst == 0);
    v.titleRowEnabled = !(f.skipFirst != 0 && f.titleRow == 0);
    v.subtotalShown = layoutMode == 0;
    // Added CSV and table subtotal are alternatives: a csvNo above 0 locks the subtotal check, and
    // a set subtotal check disables the CSV group through csvEnabled.
    v.subtotalCheckEnabled = v.subtotalShown && f.csvNo <= 0;
    v.subtotalDetailsEnabled = v.subtotalCheckEnabled && subtotal;
    v.dataPerPageEnabled = DataPerPageEnabled();
    v.singleOnly = !multi;
    return v;
}

void GridMainPageLogic::Click(Switch which, int value)
{
    f.switches[size_t(which)] = value;
    // The mark is set whatever the value, so switching something off for several grids is sent as
    // 0 and not taken as "unchanged".
    clicked[size_t(which)] = true;
}

QString GridMainPageLogic::SpinRows(const QString &text, int steps)
{
    // An empty text counts as 0, so one step up gives "1"; a step up from "99" stays at "99".
    return QString::number(std::clamp(LeadingNumber(text) + steps, 1, kMaxRows));
}

int GridMainPageLogic::SpinStartColumn(int value, int steps)
{
    return std::clamp(value + steps, 1, kMaxStartColumn);
}

QStringList GridMainPageLogic::LevelItems(int levels)
{
    // Three levels give ﾗﾝｸ_1 to ﾗﾝｸ_3; with 0 levels the list is empty.
    QStringList items;
    for (int i = 1; i <= levels; ++i)
        items << QStringLiteral("ﾗﾝｸ_%1").arg(i);
    return items;
}

QString GridMainPageLogic::RowsTooSmallMessage()
{
    return QStringLiteral("行数の設定が小さすぎます。行数は0より小さい値は設定できません。");
}

QString GridMainPageLogic::RowsTooLargeMessage()
{
    return QStringLiteral("行数の設定が多すぎます。行数は%1より大きい値は設定できません。")
        .arg(kMaxRows);
}

// All checks come before the first write, so a refused page leaves both the shared copy and
// dispPage as they were.
QString GridMainPageLogic::Leave(GridSheetCopy &c, int &dispPage,
                                 const QString &tagProblem) const
{
    // For several grids the rows text is not parsed: it is empty and would read as 0, while the
    // copy's value must pass through.
    int rows = c.Rows;
    if (!multi) {
        if (!tagProblem.isEmpty())
            return tagProblem;
        rows = LeadingNumber(f.rows);
        if (rows < 0)
            return RowsTooSmallMessage();
        if (rows > kMaxRows)
            return RowsTooLargeMessage();
    }
    const int dataPerPage = Applied(DataPerPage);
    // Display pages 1 and 4 can go with data that changes per page; any other value, such as 0 or
    // 2, becomes 3. GridPosPageLogic::Rules applies the same rule, so keep the two in step.
    if (dataPerPage == 1 && dispPage != 1 && dispPage != 4)
        dispPage = 3;
    c.DATAKAIPG = dataPerPage;
    c.Rows = rows;
    c.RowExpFG = Applied(RowsToData);
    c.UnDispFG = Applied(Hidden);
    c.existColmLine = Applied(ColumnsToData);
    c.flexgrid = f.flexgrid;
    // Load turned the mark -1 into 0, so storing csvNo for several grids would change "unchanged"
    // into "no CSV".
    if (!multi)
        c.AddCsvNo = f.csvNo;
    c.AddCsvFile = f.csvFile;
    c.AddCsvSkipFirst = f.skipFirst;
    c.AddCsvTitleRow = f.titleRow;
    c.AddCsvSwapXY = f.swap;
    c.InpTableDat = {f.fromSubtotal, f.level, f.titlesFromTable};
    c.AddCsvStartColumn = f.startColumn - 1;
    return QString();
}

int GridMainPageLogic::Applied(Switch which) const
{
    // Three results are possible: -1 for "leave each grid as it is", otherwise 0 or 1, with any
    // nonzero switch value sent as 1.
    if (multi && !clicked[size_t(which)])
        return -1;
    return f.switches[size_t(which)] != 0 ? 1 : 0;
}

// For a single grid most values come from the copy, so Leave must have succeeded first. The frame
// and pack switches come from the page itself, because Leave does not store them in the copy.
void GridMainPageLogic::Apply(CShowCtrl &engine, const GridSheetCopy &c) const
{
    if (multi) {
        // Several grids: only what was clicked; never the rows, the tag or
        // the added CSV.
        ApplyGridMainToSelection(engine, -1, Applied(RowsToData), Applied(DataPerPage),
                                 Applied(FrameAlways), Applied(Pack), Applied(Hidden),
                                 Applied(ColumnsToData), f.flexgrid);
        return;
    }
    ApplyTagToSelection(engine, f.tag);
    ApplyGridMainToSelection(engine, c.Rows, c.RowExpFG, c.DATAKAIPG, Applied(FrameAlways),
                             Applied(Pack), c.UnDispFG, c.existColmLine, c.flexgrid);
    ApplyGridLayoutToSelection(engine, c.AddCsvNo, c.AddCsvFile, c.AddCsvSkipFirst,
                               c.AddCsvTitleRow, c.InpTableDat[0], c.InpTableDat[1],
                               c.InpTableDat[2], c.AddCsvStartColumn, c.AddCsvSwapXY);
}

// ---------------------------------------------------------------- lines

void GridLinePageLogic::Seed(const CGridObj &grid)
{
    const GRIDDEFAULT &d = grid.d;
    f.Keisendot = d.Keisendot;
    // The empty text is read back as 0 by LeadingNumber in Apply, so a value of 0 survives showing
    // and applying; a negative one is applied as 0.
    f.DefVertDot = d.DefVertDot > 0 ? QString::number(d.DefVertDot) : QString();
    f.TytlHi = d.TytlHi;
    f.titleWidth = d.TytlKeisendot[0];
    // The page can show only solid (0) and double (9). Any other stored kind becomes -1, which
    // Apply reads as "keep the grid's own kind".
    f.titleKind = d.TytlKeisendot[1] == 0 || d.TytlKeisendot[1] == kDoubleLine
        ? d.TytlKeisendot[1] : -1;
    f.SpDot = d.SpDot;
    f.GYODOT = QString::number(d.GYODOT);
    f.rowKind = d.GyoSenSyu;
}

void GridLinePageLogic::Load(const GridSheetCopy &c)
{
    f.rowKind = c.GyoSenSyu;
    // Width 1 is enforced on activation too, since a grid may arrive with a double title line of
    // another width while TitleWidthEnabled locks the field.
    if (f.titleKind == kDoubleLine)
        f.titleWidth = 1;
}

// The kind and the cleared band colour go into the copy at once, not only in Store, because the
// colour page takes both from there when it is activated.
void GridLinePageLogic::RowKindChosen(int kind, GridSheetCopy &c)
{
    f.rowKind = kind;
    if (kind == 1 || kind == 2)
        f.GYODOT = QStringLiteral("1");
    if (kind != kBandKind)
        c.BandColor = kColorNotSet;
    c.GyoSenSyu = kind;
}

void GridLinePageLogic::TitleKindChosen(int kind)
{
    f.titleKind = kind;
    if (kind == kDoubleLine)
        f.titleWidth = 1;
}

int GridLinePageLogic::SpinWidth(int value, int steps)
{
    return std::clamp(value + steps, 0, kMaxWidth);
}

QString GridLinePageLogic::SpinWidthText(const QString &text, int steps)
{
    return QString::number(SpinWidth(LeadingNumber(text), steps));
}

void GridLinePageLogic::Store(GridSheetCopy &c) const
{
    c.GyoSenSyu = f.rowKind;
}

void GridLinePageLogic::Apply(CGridObj &grid, const GridSheetCopy &c) const
{
    // The grid's own setters record under the sheet's step.
    UndoStep step(grid.m_undo.History());
    // Typed texts are not checked on leaving this page, so widths are forced into range here:
    // "300" is sent as 127, "abc" as 0.
    auto width = [](int value) { return std::clamp(value, 0, kMaxWidth); };
    auto widthText = [&](const QString &text) { return QString::number(width(LeadingNumber(text))); };
    // A kind of -1 means the page had none to show and the user chose none, so the grid's present
    // kind is sent back to it.
    const int titleKind = f.titleKind < 0 ? grid.d.TytlKeisendot[1] : f.titleKind;
    // The row line kind is taken from the copy, not from the page's fields, so Store or
    // RowKindChosen must have put the current choice there. TytlHi and SpDot have a lower limit
    // only.
    grid.ApplyLines(width(f.Keisendot), std::max(f.TytlHi, 0), width(f.titleWidth),
                    widthText(f.GYODOT), widthText(f.DefVertDot), std::max(f.SpDot, 0),
                    c.GyoSenSyu, titleKind);
}

// ---------------------------------------------------------------- colours

void GridColorPageLogic::Seed(const CGridObj &grid)
{
    const GRIDDEFAULT &d = grid.d;
    colours[TitleText] = d.Color[G::T];
    colours[TitleFill] = d.Color[G::Y];
    colours[TitleLine] = d.Color[G::U];
    colours[DetailText] = d.Color[G::C];
    colours[DetailFill] = d.Color[G::P];
    colours[DetailLine] = d.Color[G::V];
    colours[RowLine] = d.Color[G::H];
    colours[BandFill] = d.BandColor;
    colours[Frame] = d.Color[G::F];
    patterns = {d.TYTLAMI, d.AMI, d.BANDAMI};
    bandStart = d.BandSize != 0 ? 1 : 0;
}

void GridColorPageLogic::Load(const GridSheetCopy &c)
{
    // This replaces the band colour read by Seed, since choosing another row line kind on the
    // lines page may have cleared it meanwhile.
    colours[BandFill] = c.BandColor;
    bandRows = c.GyoSenSyu == kBandKind;
}

void GridColorPageLogic::Store(GridSheetCopy &c) const
{
    c.BandColor = colours[BandFill];
}

GridColorPageLogic::Colour GridColorPageLogic::FillColour(Fill fill)
{
    switch (fill) {
    case FillTitle: return TitleFill;
    case FillDetail: return DetailFill;
    default: return BandFill;
    }
}

// Whether an area is filled is held in its colour alone, with kColorNotSet for "none". Switching a
// fill off and on again therefore gives the default white or grey, not the colour chosen before.
void GridColorPageLogic::SetFill(Fill fill, bool on)
{
    COLORREF colour = kColorNotSet;
    if (on)
        colour = fill == FillBand ? kBandGrey : kWhite;
    colours[FillColour(fill)] = colour;
}

bool GridColorPageLogic::ButtonEnabled(Colour colour) const
{
    // The three fill colours can be picked only while their fill is on; text, line and frame
    // colours have no such switch.
    switch (colour) {
    case TitleFill: return FillOn(FillTitle);
    case DetailFill: return FillOn(FillDetail);
    case BandFill: return FillOn(FillBand);
    default: return true;
    }
}

void GridColorPageLogic::ChoosePattern(Fill fill, int index)
{
    if (index >= 0)
        patterns[size_t(fill)] = index;
}

void GridColorPageLogic::Apply(CGridObj &grid, const GridSheetCopy &c) const
{
    // The grid's own setters record under the sheet's step.
    UndoStep step(grid.m_undo.History());
    grid.ApplyTitleColors(colours[TitleText], colours[TitleFill], colours[TitleLine]);
    // The band colour is the shared one, so Store must run before Apply for a colour chosen on
    // this page to reach the grid.
    grid.ApplyColors(colours[DetailText], colours[DetailFill], colours[Frame],
                     colours[DetailLine], colours[RowLine], c.BandColor, bandStart);
    grid.ApplyHatches(patterns[FillTitle], patterns[FillDetail], patterns[FillBand]);
}

// ---------------------------------------------------------------- position

void GridPosPageLogic::Seed(const CGridObj &grid, const GridSheetCopy &c)
{
    const POINT o = c.viewOffset;
    // Half the character pitch comes off X, and Y changes sign. With offsets 0, a pitch of 9 and a
    // point of (100, -50), the page shows 96 and 50. Point must stay the exact inverse, or
    // applying an untouched page would move the grid.
    f.x = QString::number(o.x + grid.d.pnt.x - c.CharPitch / 2);
    f.y = QString::number(o.y - grid.d.pnt.y);
    layoutMode = c.layoutMode;
    hasTable = c.hasTable;
    // A sticker form gets 0 for side and anchor whatever the grid holds, and Apply then writes
    // these zeros to the grid.
    const bool sticker = layoutMode == kStickerForm;
    f.side = sticker ? 0 : grid.d.TSIDE;
    f.anchor = sticker ? 0 : grid.d.PrintAt;
}

// The rules run in order and later ones override earlier ones, so moving a block changes the
// outcome. dispPage is corrected along the way so that it does not stay on a page the same rule
// has just disabled.
GridPosPageLogic::Enabling GridPosPageLogic::Rules(int &dispPage, const GridSheetCopy &c) const
{
    Enabling e;
    // The indexes equal the dispPage values: the ladder form, for example, disables page[1] and
    // moves a dispPage of 1 to 3.
    enum { Top, EndOfBreak, Last, All, AfterBreak };
    e.fitShown = layoutMode == 0;
    if (!hasTable) {
        e.tableEdges = false;
        e.tableAnchors = false;
        e.fitInFrame = false;
        e.page[Top] = e.page[EndOfBreak] = e.page[Last] = false;
    } else if (dispPage != 2) {
        e.fitInFrame = false;
    }
    if (layoutMode == kStickerForm) {
        dispPage = 3;
        e.page[Top] = e.page[EndOfBreak] = e.page[Last] = e.page[AfterBreak] = false;
    } else if (layoutMode == kLadderForm) {
        if (dispPage == 1)
            dispPage = 3;
        e.page[EndOfBreak] = false;
    } else if (hasTable) {
        e.page[Top] = e.page[EndOfBreak] = e.page[Last] = true;
    }
    // This comes after the form rules because it narrows what they enabled: Top and Last go off,
    // and a dispPage of 0 or 2 becomes 3. EndOfBreak stays as the form rules left it.
    if (c.DATAKAIPG == 1) {
        if (dispPage != 1 && dispPage != 4)
            dispPage = 3;
        e.page[Top] = e.page[Last] = false;
    } else if (layoutMode != kStickerForm && hasTable) {
        e.page[Top] = e.page[Last] = true;
    }
    // Anchor 3 is the fit-in-frame placement that FitInFrameChosen sets together with dispPage 2.
    // The other four pages go off, and Last keeps the state the rules above gave it.
    if (layoutMode == 0 && f.anchor == 3)
        e.page[Top] = e.page[EndOfBreak] = e.page[All] = e.page[AfterBreak] = false;
    e.split = layoutMode == kCrossTabForm;
    return e;
}

void GridPosPageLogic::FitInFrameChosen(int &dispPage)
{
    f.anchor = 3;
    dispPage = 2;
}

void GridPosPageLogic::TableEdgeChosen(int side)
{
    f.side = side;
    f.x = QStringLiteral("0");
}

QString GridPosPageLogic::Spin(const QString &text, int steps)
{
    // No limits apply here, since coordinates may be negative: one step down from "0" gives "-1".
    return QString::number(LeadingNumber(text) + steps);
}

void GridPosPageLogic::Leave(int &crossDisp) const
{
    if (layoutMode != kCrossTabForm)
        crossDisp = 0;
}

POINT GridPosPageLogic::Point(const GridSheetCopy &c) const
{
    // The view's offsets come off whatever the placement, so that showing
    // and applying agree.
    const POINT o = c.viewOffset;
    // With offsets 0 and a pitch of 9, the shown 96 and 50 give (100, -50) again. The halving
    // drops the same remainder as in Seed, so an odd pitch causes no drift.
    return POINT{LeadingNumber(f.x) + c.CharPitch / 2 - o.x, o.y - LeadingNumber(f.y)};
}

void GridPosPageLogic::Apply(CGridObj &grid, const GridSheetCopy &c, int dispPage,
                             int crossDisp) const
{
    // A negative display page or split value means nothing was chosen, so the grid's own value is
    // passed back unchanged.
    if (dispPage < 0)
        dispPage = grid.d.PRINTPAGE;
    if (crossDisp < 0)
        crossDisp = grid.d.SEPARATEPAGEPRT;
    UndoStep step(grid.m_undo.History());
    grid.ApplyPosition(Point(c), f.side, f.anchor, dispPage, crossDisp);
}

// ---------------------------------------------------------------- characters

void GridStrPageLogic::Seed(const CGridObj &grid)
{
    const GRIDDEFAULT &d = grid.d;
    // The page holds plain pointers and does not own the fonts, so they must stay alive until
    // Apply has handed them to the grid.
    titleFont = d.TitleFont.get();
    titleFontNo = d.TitleFontNo;
    detailFont = d.DetailFont.get();
    detailFontNo = d.DetailFontNo;
    // Load replaces this on activation with the shared type, which may have been changed elsewhere
    // in the sheet.
    titleType = d.DrawTypeTitle;
    titleVpos = d.Tytlvpos;
    detailType = d.DrawTypeDetail;
    detailVpos = d.Vpos;
    addSpace = d.AddSpace;
}

void GridStrPageLogic::TitleFontChosen(CFont *font, int number)
{
    titleFont = font;
    titleFontNo = number;
}

void GridStrPageLogic::DetailFontChosen(CFont *font, int number)
{
    detailFont = font;
    detailFontNo = number;
}

QString GridStrPageLogic::SpaceMessage()
{
    return QStringLiteral("空白文字数は１０文字までにしてください。");
}

QString GridStrPageLogic::Leave(GridSheetCopy &c) const
{
    // The title type is stored before the check, so it is shared even when the space count keeps
    // the page open.
    c.DrawTypeTitle = titleType;
    // The grid keeps the count in a byte: below 0 is refused as above 10 is.
    if (addSpace > kMaxAddSpace || addSpace < 0)
        return SpaceMessage();
    return QString();
}

void GridStrPageLogic::Apply(CGridObj &grid) const
{
    // The grid's own setters record under the sheet's step.
    UndoStep step(grid.m_undo.History());
    grid.ApplyFonts(titleFont, titleFontNo, detailFont, detailFontNo);
    // The count is limited again because Apply does not depend on Leave having accepted it: 12
    // would be sent as 10, and -3 as 0.
    grid.ApplyDrawTypes(titleType, titleVpos, detailType, detailVpos,
                        std::clamp(addSpace, 0, kMaxAddSpace));
}

} // namespace gridpages
