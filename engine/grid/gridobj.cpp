// The grid's model: defaults, construction from a definition, the column
// attribute tables, run-time titles, packing of empty rows and the fitting of
// the detail font to the character pitch.

#include "engine/grid/gridobj.h"

#include "engine/device/fdc.h"
#include "engine/device/pitchsample.h"
#include "engine/model/objectowner.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

using namespace grid;

namespace {

// Font-width steps of one fitting; a pitch far from the font's (a file's
// WIDTH of thousands) must not make thousands of fonts.
constexpr int kMaxFitSteps = 64;

// One hook shared by all grids. While it is null, MakeSampleData does nothing.
CGridObj::SampleMaker g_sampleMaker = nullptr;

// Division rounded up, for a positive b: ceilDiv(41, 4) is 44 / 4 = 11. Zero and negative
// dividends give 0.
int ceilDiv(int a, int b)
{
    return a <= 0 ? 0 : (a + b - 1) / b;
}

} // namespace

GRIDDEFAULT::GRIDDEFAULT()
{
    VDOT.fill(-1);
    Color.fill(kNoColor);
    Color[V] = 0;
    Color[H] = 0;
}

CGridObj::CGridObj(const GRIDDEFAULT &definition, FormObjectOwner *owner)
    : d(definition), Owner(owner)
{
    m_nPrintType = kPrintType;
    m_nObjectKind = kObjectKind;
    // The per-column arrays hold kMaxColumns entries, so a count from a definition is limited
    // before anything uses it.
    d.colmCnt = std::clamp(d.colmCnt, 0, kMaxColumns);
    // The rectangle starts with no width, which SetPointFromRect reads as a grid not yet drawn.
    m_rect = RECT{d.pnt.x, d.pnt.y, d.pnt.x, d.pnt.y};
    m_table.titleHeight = d.TytlHi;
    m_nGridRowCount = d.CurRows;
    m_bGridRowHandles = d.flexgrid;
    UpdatePlacementFlags();
    if (!d.flexcolmhi.empty()) {
        auto &heights = TableHandles().rowHeights;
        // The copy stops at the shorter of the two lists; handles beyond it keep their present
        // height.
        for (size_t i = 0; i < d.flexcolmhi.size() && i < heights.size(); ++i)
            heights[i] = d.flexcolmhi[i];
    }
    for (auto &slot : ColumnOffsets)
        slot = {kNoOffset, kNoOffset};
    RowLineWidth.fill(-1);
    RowLineKind.fill(-1);
    RowMergeMark.fill(-1);
    for (auto &row : JoinMap)
        row.fill(-1);
    PrepareColumnAttributes();
    RefitPitch = 0;
}

CGridObj::~CGridObj() = default;

int CGridObj::ColumnCount() const
{
    return std::clamp(d.colmCnt, 0, kMaxColumns);
}

// Both flags are derived, so this must run again after TSIDE or PrintAt changes. TSIDE 1 gives an
// anchored table without summary; TSIDE 0 with PrintAt 3 gives an anchored one with summary.
void CGridObj::UpdatePlacementFlags()
{
    m_bTableAnchored = (d.TSIDE != 0 || d.PrintAt != 0) ? 1 : 0;
    m_table.hasSummary = d.TSIDE == 1 ? 0 : 1;
}

// Rebuilds the column tables from the definition. Everything is reset first, so repeated calls do
// not pile up, but offsets changed since the last call are lost; PrepareLayout saves them for that
// reason.
void CGridObj::PrepareColumnAttributes()
{
    ColumnFlags.fill(0);
    ColumnKind6Param.fill(0);
    KindOneIndex.fill(0);
    HasKind9Column = 0;
    for (auto &slot : ColumnOffsets)
        slot = {kNoOffset, kNoOffset};
    for (const COLMOFFSET &offset : d.colmOffset) {
        // Entries outside the slots are skipped, and the last of several entries for one column
        // wins.
        if (offset.set && offset.column >= 0 && offset.column < kOffsetSlots)
            ColumnOffsets[size_t(offset.column)] = {offset.x, offset.y};
    }
    for (size_t i = 0; i < d.Cntrol.size(); ++i) {
        const CNTROL &entry = d.Cntrol[i];
        if (entry.column < 0 || entry.column >= kMaxColumns)
            continue;
        std::uint16_t &flags = ColumnFlags[size_t(entry.column)];
        // Flags of several entries for one column are combined: kinds 2 and 9 together give
        // 0x0102. Kinds without a case here leave no mark.
        switch (entry.kind) {
        case 1:
            flags |= 0x0001;
            // This is a position in d.Cntrol, so changing that list calls for another run of this
            // method.
            KindOneIndex[size_t(entry.column)] = int(i);
            break;
        case 2: flags |= 0x0002; break;
        case 3: flags |= 0x0004; break;
        case 4: flags |= 0x0008; break;
        case 5: flags |= 0x0010; break;
        case 6:
            flags |= 0x0020;
            ColumnKind6Param[size_t(entry.column)] = std::uint8_t(entry.param);
            break;
        case 8: flags |= 0x0080; break;
        case 9:
            flags |= 0x0100;
            HasKind9Column = 1;
            break;
        case 11: flags |= 0x0200; break;
        default: break;
        }
    }
}

// Returns the grid to its state before any data arrived. Of the definition only the current group
// key is reset.
void CGridObj::ClearRowData()
{
    DataGroups.clear();
    d.CurGroupKey = 0;
    LastRecordNo = -1;
    SingleGroupFeed = 0;
    UsedColumns = 1;
    for (QString &title : RunTitles)
        title.clear();
    ColumnHasValue.fill(0);
    PrepareColumnAttributes();
}

void CGridObj::AddAttrEntry(int type, COLORREF colour)
{
    // The second byte is the column and the lowest byte picks the list: 0x0302 adds a title text
    // colour for column 3. An unknown low byte adds nothing.
    const int column = (type >> 8) & 0xFF;
    const VERCOLORINFO entry{column, colour};
    switch (type & 0xFF) {
    case 0: d.VerTxColor.push_back(entry); break;
    case 1: d.VerPsColor.push_back(entry); break;
    case 2: d.TytlClmTxColor.push_back(entry); break;
    case 3: d.TytlClmPsColor.push_back(entry); break;
    default: break;
    }
}

// Surplus texts are ignored, and a short list leaves the remaining titles as they were.
void CGridObj::SetRunTitles(const std::vector<QString> &texts)
{
    const int n = std::min(int(texts.size()), ColumnCount());
    for (int i = 0; i < n; ++i)
        RunTitles[size_t(i)] = texts[size_t(i)];
}

int CGridObj::SetRunTitle(int column, const QString &text)
{
    if (column < 0 || column >= ColumnCount())
        return 0;
    RunTitles[size_t(column)] = text;
    return 1;
}

// Moves filled rows up over empty ones within each group, keeping their order and the number of
// rows.
void CGridObj::PackEmptyRows()
{
    if (d.packLine != 1)
        return;
    const int columns = ColumnCount();
    for (GRIDDATA_ITEM &group : DataGroups) {
        const int count = group.rowCount();
        // With a row limit below the group's size only the rows inside the limit are packed; those
        // after it stay in place.
        int end = (d.Rows >= 1 && d.Rows < count) ? d.Rows : count;
        auto empty = [&](const std::vector<QString> &row) {
            // Cells beyond the column count are not looked at, and a row without cells counts as
            // empty.
            const int n = std::min(columns, int(row.size()));
            for (int c = 0; c < n; ++c) {
                if (!row[size_t(c)].isEmpty())
                    return false;
            }
            return true;
        };
        int j = 0;
        // The last row needs no test, as nothing below it could move up. For rows A, empty, B the
        // pass at j = 1 moves B up, clears row 2 and ends with A, B, empty.
        while (j < end - 1) {
            if (!empty(group.rows[size_t(j)])) {
                ++j;
                continue;
            }
            for (int k = j; k < end - 1; ++k)
                group.rows[size_t(k)] = group.rows[size_t(k + 1)];
            // The shift copies, so the last row would otherwise appear twice.
            for (QString &cell : group.rows[size_t(end - 1)])
                cell.clear();
            // j stays put to test the row that has just moved up; the shrinking end makes the loop
            // finish even when all rows are empty.
            --end;
        }
    }
}

namespace {

// The first entry for the column wins, even if its value is 0.
int lookup(const std::vector<COLMKAZARI> &entries, int column, int fallback)
{
    for (const COLMKAZARI &entry : entries) {
        if (entry.column == column)
            return entry.value;
    }
    return fallback;
}

} // namespace

int CGridObj::GetColumnDrawType(int area, int column) const
{
    if (area == 0)
        return lookup(d.TytlDrawColmTyp, column, d.DrawTypeTitle);
    if (area == 1)
        return lookup(d.DrawColmTyp, column, d.DrawTypeDetail);
    return 0;
}

int CGridObj::GetColumnVPos(int area, int column) const
{
    if (area == 0)
        return lookup(d.TytlColmVpos, column, d.Tytlvpos);
    if (area == 1)
        return lookup(d.ColmVpos, column, d.Vpos);
    return 0;
}

// A font set for the column comes first. Details then prefer the fitted font over the
// definition's, so the answer changes once FitFontToPitch has run. The result can be null when
// there is no owner.
CFont *CGridObj::ColumnFont(int area, int column) const
{
    const std::vector<FONTINFO> &entries = area == 0 ? d.TytlFont : d.MeiFont;
    for (const FONTINFO &entry : entries) {
        if (entry.column == column && entry.font)
            return entry.font;
    }
    if (area == 0)
        return d.TitleFont ? d.TitleFont.get() : (Owner ? Owner->DefaultFont() : nullptr);
    if (OwnFont.isCreated())
        return const_cast<GridFittedFont *>(&OwnFont);
    return d.DetailFont ? d.DetailFont.get() : (Owner ? Owner->DefaultFont() : nullptr);
}

// Distance from the grid's left edge to the start of column j, so the column count gives the full
// width. With a pitch of 10 and widths 10 and 10, edge 2 is 10 * 11 * 2 = 220.
int CGridObj::ColumnEdge(int j) const
{
    long long x = 0;
    const int n = std::clamp(j, 0, kMaxColumns);
    for (int k = 0; k < n; ++k) {
        if (d.flexgrid == 1)
            x += d.flexcolmlen[size_t(k)];
        else
            x += (long long)d.CharPitch * (d.len[size_t(k)] + 1);
    }
    // Widths from a file may be anything; a page is far below a kilometre.
    return int(std::clamp(x, -10000000LL, 10000000LL));
}

// Distance from the top of the first detail row to the top of row j. In flex mode with heights 30
// and 50 and a row pitch of 40, edge 3 is 30 + 50 + 40 = 120.
int CGridObj::RowEdge(int j) const
{
    const int n = std::clamp(j, 0, kMaxRows);
    if (d.flexgrid != 1)
        return int(std::clamp((long long)n * d.RowPitch, -10000000LL, 10000000LL));
    if (d.Rows == 0 && n == 1)
        return d.RowPitch;
    long long sum = 0;
    const int listed = std::min(int(d.flexcolmhi.size()), kMaxRows);
    for (int k = 0; k < n; ++k) {
        // Rows past the listed heights take the row pitch.
        sum += k < listed ? d.flexcolmhi[size_t(k)] : d.RowPitch;
        // Limiting at each step keeps the running sum bounded whatever the heights are.
        sum = std::clamp(sum, -10000000LL, 10000000LL);
    }
    return int(sum);
}

// Searches from the bottom, so empty rows between filled ones still count. The -1 for a group
// without text makes the caller's + 1 come out as 0 rows.
int CGridObj::LastFilledRow(const GRIDDATA_ITEM &group)
{
    for (int r = group.rowCount() - 1; r >= 0; --r) {
        for (const QString &cell : group.rows[size_t(r)]) {
            if (!cell.isEmpty())
                return r;
        }
    }
    return -1;
}

// Y falls going down the page. With the point at -100, a title height of 65 and three rows of 45
// the bottom is -100 - 65 - 135 = -300. The fullest group decides, not the sum of the groups.
int CGridObj::DataBottom() const
{
    int rows = 0;
    if (GrowsWithRows()) {
        for (const GRIDDATA_ITEM &group : DataGroups)
            rows = std::max(rows, LastFilledRow(group) + 1);
        if (d.RowExpFG == 1 && d.Rows > 0)
            rows = std::min(rows, d.Rows);
    } else {
        rows = d.Rows;
    }
    const int detail = rows == 0 ? 0 : RowEdge(d.Rows == 0 ? rows : std::min(rows, d.Rows));
    return int(std::clamp((long long)d.pnt.y - d.TytlHi - detail, -10000000LL, 10000000LL));
}

// Searches for the font width whose measured pitch equals d.WIDTH, changing it by one per pass,
// and then derives the row pitch and total width from the result.
void CGridObj::FitFontToPitch(CFDC *dc)
{
    LOGFONT base;
    const CFont *formFont = d.DetailFont ? d.DetailFont.get() : (Owner ? Owner->DefaultFont() : nullptr);
    if (formFont && formFont->isCreated()) {
        formFont->GetLogFont(&base);
    } else {
        base.lfHeight = 35;
        base.lfCharSet = SHIFTJIS_CHARSET;
        platform::setFaceName(base, QStringLiteral(u"ＭＳ ゴシック"));
    }
    const int h = base.lfHeight;
    // A width of 0 means none was asked for, so the font's own pitch becomes the target. The
    // minimum of 1 keeps it from being read as unset next time.
    if (d.WIDTH == 0)
        d.WIDTH = std::max(1, ceilDiv(MeasurePitchSample(dc, base), kPitchSampleCells));

    int w = d.WIDTH;
    int n = 0;
    int limit = INT_MAX;
    int diff = 0;
    bool up = false, down = false;
    do {
        // Gives up when the search does not settle. A target of 20 with a first pitch of 17 sets
        // the limit to 4, so after 15 passes the target itself is used as font width.
        if (n / 3 > limit) {
            w = d.WIDTH;
            break;
        }
        if (diff > 0) {
            ++w;
            up = true;
        } else if (diff < 0) {
            --w;
            down = true;
        }
        // Steps in both directions mean the target lies between two neighbouring widths; without
        // this the loop would swing between them.
        if (up && down)
            break;
        LOGFONT probe = base;
        probe.lfWidth = std::max(w, 0);
        const int extent = MeasurePitchSample(dc, probe);
        FontHeight = h;
        d.RowPitch = h + 2 * d.SpDot;
        const int pitch = ceilDiv(extent, kPitchSampleCells);
        d.CharPitch = pitch;
        diff = d.WIDTH - pitch;
        if (n == 0)
            limit = std::min(std::abs(diff) + 1, kMaxFitSteps);
        ++n;
    } while (diff != 0);

    // The columns keep the requested pitch even if the font only came close to it. ColumnEdge
    // reads this value, so it must be set before the total width.
    d.CharPitch = d.WIDTH;
    LOGFONT fitted = base;
    fitted.lfWidth = std::max(w, 0);
    OwnFont.CreateFontIndirect(&fitted);
    FontHeight = h;
    d.RowPitch = h + 2 * d.SpDot;
    m_table.underTitleHeight = d.RowPitch;
    d.TotalWidth = ColumnEdge(ColumnCount());
    RefitPitch = 0;
}

int CGridObj::PrepareLayout(CFDC *dc)
{
    // The rebuild below would replace the current offsets with those of the definition, so they
    // are saved and put back.
    const std::array<int, kOffsetSlots * 2> keep = [&] {
        std::array<int, kOffsetSlots * 2> saved{};
        for (int i = 0; i < kOffsetSlots; ++i) {
            saved[size_t(2 * i)] = ColumnOffsets[size_t(i)][0];
            saved[size_t(2 * i + 1)] = ColumnOffsets[size_t(i)][1];
        }
        return saved;
    }();
    PrepareColumnAttributes();
    for (int i = 0; i < kOffsetSlots; ++i)
        ColumnOffsets[size_t(i)] = {keep[size_t(2 * i)], keep[size_t(2 * i + 1)]};
    // Clearing the width makes the fitting measure the font again; the fitting also resets the
    // request.
    if (RefitPitch)
        d.WIDTH = 0;
    FitFontToPitch(dc);
    if (!((d.PrintAt == 1 || d.PrintAt == 3) && d.PRINTPAGE == 2))
        return 0;
    const int h = FontHeight;
    if (DataGroups.empty())
        return 0;
    // Without a fixed row count the first group decides.
    const int rows = d.Rows != 0 ? d.Rows : DataGroups.front().rowCount();
    if (rows == 0)
        return 0;
    // Depth of the table's bottom below y = 0. With h 35, SpDot 5, 4 rows, title height 65 and the
    // point at -100 it is 45 * 4 + 65 + 100 = 345.
    return (h + 2 * d.SpDot) * rows + d.TytlHi - d.pnt.y;
}

void CGridObj::RecordUndo(int kind, int extra)
{
    const int step = m_undo.CurrentStep();
    // Creation, deletion and order changes keep only the index entry.
    if (kind == 1 || kind == 2 || kind == 12) {
        m_undo.AddIndexValue(kind, extra, this, step);
        return;
    }
    // Kinds 3 and 4 save the grid's point; kinds not named in this method record nothing here.
    if (kind == 3 || kind == 4)
        m_undo.RecordPoint(kind, &d.pnt, this, step);
}

void CGridObj::ApplyUndo(int kind)
{
    if (m_undo.UndoLast() < 0)
        return;
    // A replaced list: its newest snapshot of the record's list type.
    if (kind == 14) {
        const int type = m_undo.Current().valueKind;
        // The record's type is limited to the existing lists before it is used as an index.
        auto &snapshots = m_listSnapshots[size_t(std::clamp(type, 0, int(m_listSnapshots.size()) - 1))];
        if (!snapshots.empty()) {
            // A snapshot is a callable that writes the old list back into the grid. It is used
            // once and then dropped.
            snapshots.back()(*this);
            snapshots.pop_back();
        }
    }
    // The rectangle shrinks to the restored point, the same form the constructor gives it.
    m_rect = RECT{d.pnt.x, d.pnt.y, d.pnt.x, d.pnt.y};
    m_nGridRowCount = d.CurRows;
    // Settings the sample rows are made of: values, and the column controls
    // and fixed texts given back as whole lists.
    const int listType = kind == 14 ? m_undo.Current().valueKind : 0;
    if (kind == 8 || kind == 14)
        PrepareColumnAttributes();
    if (kind == 8 || listType == 4 || listType == 11)
        MakeSampleData();
    // The frame's corners follow the restored corner size.
    if (kind == 5)
        m_roundness = SIZE{d.round, d.round};
}

// With left 100 and a pitch of 10 a drawn grid's point is at x = 105; a rectangle without width
// gives 100.
void CGridObj::SetPointFromRect()
{
    // A drawn grid's rectangle starts half a pitch left of its point.
    const bool drawn = m_rect.right != m_rect.left;
    d.pnt = POINT{m_rect.left + (drawn ? d.CharPitch / 2 : 0), m_rect.top};
}

void CGridObj::SetSampleMaker(SampleMaker maker)
{
    g_sampleMaker = maker;
}

CGridObj::SampleMaker CGridObj::Sample()
{
    return g_sampleMaker;
}

// Received data is not overwritten by a sample.
void CGridObj::MakeSampleData()
{
    if (g_sampleMaker && !m_bDataReceived)
        g_sampleMaker(*this);
}

// Accepts an empty name, so callers that need one must check for it. Separators, colons and
// control characters are refused, and so are two dots in a row anywhere: "a.b" passes, "a..b" does
// not.
bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty())
        return true;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))
        || name.contains(u':'))
        return false;
    for (QChar ch : name) {
        if (ch.unicode() < 0x20)
            return false;
    }
    return true;
}
