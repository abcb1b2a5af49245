// The automatic layout of a new form from the wizard's choices.

#include "engine/edit/autolayout.h"

#include "engine/crosstable/crosssettings.h"
#include "engine/base/formgrammar.h"
#include "engine/crosstable/design/crosscsv.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace autolayout {

namespace {

// Layout lengths are in 0.1 mm and y points up from the top of the page, so tops and bottoms are
// negative and a lower line has the smaller y. The title spans -10 to -110.
constexpr int kTitleTop = -10;
constexpr int kTitleHeight = 100;
constexpr int kTitleMargin = 80;
constexpr int kRightMargin = 150;
constexpr int kLeftMargin = 50;
constexpr int kSmallRow = 50;
// Both limits count characters. Longer captions and values get a field of five characters, so one
// long item cannot widen a whole group.
constexpr int kMaxCaptionChars = 5;
constexpr int kMaxValueChars = 5;
constexpr int kTableDepthMargin = 50;
constexpr int kTableMinimumDepth = 200;
constexpr int kTableCharUnits = 25;  // a table column's width unit (the WIDTH line)

// The title's K and E attributes.
constexpr int kTitleStyle = 49;
constexpr int kTitleEvenCount = -1;
// The snap grid of a new normal form: 15 mm across, 5 mm down.
constexpr int kNormalSnapPitchX = 15;
constexpr int kSnapPitchY = 5;

const QString kDateText = QStringLiteral("和暦y年mm月dd日");
const QString kStaticDefault = QStringLiteral("Static");

int points(int entry)
{
    // An entry outside 0 to 15 takes the nearest end of that range instead of reading elsewhere in
    // memory.
    return kPaletteSizes[std::clamp(entry, 0, 15)];
}

// The running state of one region while its items are made.
struct Region {
    // The start is the upper left corner and the limit the lower right one, so limitY is the
    // smaller y in a region with room.
    int startX = 0;
    int startY = 0;
    int limitX = 0;
    int limitY = 0;
};

// What measuring a group in its region found: per direction 0 not measured,
// 1 fits, 2 overflows; the room left when it fits (spare height <= 0, since
// y points up).
struct Fit {
    int horizontal = 0;
    int vertical = 0;
    int spareWidth = 0;
    int spareHeight = 0;
    // A Fit left at its defaults neither fits nor overflows. borrow() uses that third state to
    // mark a region whose edge has moved since it was measured.
    bool fits() const { return horizontal == 1 && vertical == 1; }
    bool overflows() const { return horizontal == 2 || vertical == 2; }
};

// A group's side towards a neighbour.
enum class Side { Left, Right, Upper, Lower };

struct MaxWidths {
    int caption = 0;
    int value = 0;
};

MaxWidths maxWidths(const std::vector<GRPCSVDATA> &items)
{
    // One pair of widths serves the whole list so that its fields line up. Captions of 3 and 9
    // characters give 5, values of 2 and 4 give 4, and an empty list gives 0 for both.
    MaxWidths m;
    for (const GRPCSVDATA &item : items) {
        m.caption = std::max(m.caption, int(item.caption.size()));
        m.value = std::max(m.value, item.textWidth);
    }
    m.caption = std::min(m.caption, kMaxCaptionChars);
    m.value = std::min(m.value, kMaxValueChars);
    return m;
}

// A tag the engine takes: the title without quotes, commas, line breaks and
// blanks at its ends, numbered when another object holds it already.
QString uniqueTag(const QString &title, std::set<QString> &used)
{
    QString base = title;
    base.remove(u'"');
    // NewFormText joins the tags of the data columns with bare commas on a single line, so a comma
    // or line break left in a tag would shift the columns after it.
    base.remove(u',');
    base.remove(u'\r');
    base.remove(u'\n');
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Text");
    // The first holder keeps the plain title and later ones count from 1: three fields titled
    // Price become Price, Price1 and Price2. Numbers already taken by another title are skipped.
    QString tag = base;
    for (int n = 1; used.count(tag); ++n)
        tag = base + QString::number(n);
    used.insert(tag);
    return tag;
}

// Makes one layout from one record. Objects, tags and ladder positions gather in m_result and
// m_usedTags, so a second run() on the same instance would add to the first. The record, column
// types and measurer are held by reference and must outlive the builder. Sticker forms have their
// regions measured, adjusted and then filled; the other form types fill sections placed from the
// page size or the ladder positions.
class Builder
{
public:
    Builder(const NewFormRecord &record, int columnCount, const std::vector<int> &types,
            const TextMeasurer &measure)
        : m_record(record), m_types(types), m_measure(measure), m_page(PageOf(record))
    {
        // One slot for each data column, holding kNoTag until a field or table column claims it. A
        // negative column count gives an empty list.
        m_result.tags = QStringList(std::max(columnCount, 0), QString::fromUtf16(kNoTag));
    }

    LayoutResult run();

private:
    int width(int entry, int chars, bool framed) const
    {
        return TextWidth(m_measure, points(entry), chars, framed);
    }
    void titleDateAndPage();
    // Sections 0 to 4 match the indexes of areaItems; 5 is the row of titles in a ladder form.
    Region sectionRegion(int section) const;
    Region zoneRegion(size_t group) const;
    // Measures a group in a region, in wrap mode or counting on below the
    // limit.
    Fit measure(const GRPDATA &group, const Region &region, const SizeStep &step, bool wrap) const;
    // The sticker groups' regions at a size step, each measured without
    // wrapping, then the neighbours' spare room lent to groups that overflow.
    void placeGroupRegions(const std::vector<GRPDATA> &groups, const SizeStep &step);
    void lendSpareRoom(const std::vector<GRPDATA> &groups);
    bool borrow(const std::vector<GRPDATA> &groups, int g, Side side);
    void groupItems(const GRPDATA &group, const Region &region, const SizeStep &step);
    // Header and footer items downwards with a column break at the limit;
    // the lowest y reached.
    int sectionItems(const std::vector<GRPCSVDATA> &items, const Region &region, bool captions);
    // One row of captions or data fields to the right; the bottom of the
    // last line (the region's start when there is none).
    int rowItems(const std::array<const std::vector<GRPCSVDATA> *, 3> &rows, const Region &region,
                 bool captions);
    void addCaption(const QString &text, int x, int y, int w, int entry, int row, bool framed);
    int addField(const GRPCSVDATA &item, int x, int y, int w, int entry, int row, bool framed,
                 bool alignByType);
    void table(int lowestHeader);

    const NewFormRecord &m_record;
    const std::vector<int> &m_types;
    const TextMeasurer &m_measure;
    PageSize m_page;
    LayoutResult m_result;
    std::set<QString> m_usedTags;
    // The sticker groups' regions and what measuring found in them.
    std::vector<Region> m_regions;
    // Runs parallel to m_regions, both indexed by group number. placeGroupRegions() refills the
    // two together.
    std::vector<Fit> m_fits;
};

void Builder::addCaption(const QString &text, int x, int y, int w, int entry, int row, bool framed)
{
    LayoutObject o;
    o.kind = kStatic;
    // x and y name the upper left corner. The foot is y - row because y points up.
    o.rect = RECT{x, y, x + w, y - row};
    o.text = text;
    o.fontEntry = entry;
    o.framed = framed;
    if (framed)
        o.back = m_record.labelColour;
    m_result.objects.push_back(o);
}

int Builder::addField(const GRPCSVDATA &item, int x, int y, int w, int entry, int row, bool framed,
                      bool alignByType)
{
    LayoutObject o;
    o.kind = kText;
    o.rect = RECT{x, y, x + w, y - row};
    o.tag = uniqueTag(item.caption, m_usedTags);
    o.fontEntry = entry;
    o.framed = framed;
    // Items without a column, or with a column past the known types, keep the default alignment.
    // The tag list below has its own range check because its length comes from the column count,
    // not from the types.
    if (alignByType && item.column >= 0 && size_t(item.column) < m_types.size())
        o.hAlign = AlignOfColumnType(m_types[size_t(item.column)]);
    // Links the data column to the field that shows it. When two items name the same column, the
    // later field's tag replaces the earlier one.
    if (item.column >= 0 && item.column < m_result.tags.size())
        m_result.tags[item.column] = o.tag;
    m_result.objects.push_back(o);
    return w;
}

void Builder::titleDateAndPage()
{
    const int W = m_page.width;
    if (!m_record.layoutTitle.isEmpty()) {
        LayoutObject o;
        o.kind = kStatic;
        o.text = m_record.layoutTitle;
        o.fontEntry = kTitleFontEntry;
        o.style = kTitleStyle;
        o.evenCount = kTitleEvenCount;
        const int w = width(kTitleFontEntry, int(o.text.size()) + 2, false);
        // The margin is taken off before halving, so the title sits 40 left of the centre: on a
        // page 2100 wide, a title 500 wide starts at 760 and not at 800.
        const int left = (W - w - kTitleMargin) / 2;
        o.rect = RECT{left, kTitleTop, left + w, kTitleTop - kTitleHeight};
        m_result.objects.push_back(o);
    }
    if (m_record.pageNumber == 1) {
        LayoutObject o;
        o.kind = kPageNumber;
        const int x = W - 360;
        o.rect = RECT{x, kTitleTop, x + width(0, 6, false), kTitleTop - kSmallRow};
        m_result.objects.push_back(o);
    }
    if (m_record.printDate == 1) {
        LayoutObject o;
        o.kind = kStatic;
        o.text = kStaticDefault;
        o.dateFormat = kDateText;
        const int x = W - 440;
        // This is the foot of the title, -10 - 100, so the date line starts right below it. Its
        // width comes from the placeholder text plus two characters, 8 in all, and not from the
        // date format.
        const int top = -110;
        o.rect = RECT{x, top, x + width(0, int(kStaticDefault.size()) + 2, false), top - kSmallRow};
        m_result.objects.push_back(o);
    }
}

Region Builder::sectionRegion(int section) const
{
    const int W = m_page.width;
    const int H = m_page.height;
    Region r;
    const bool ladder = m_record.formType == 2;
    // Ladder positions are in 0.01 mm, hence the divisions by 10 below. They are read from
    // m_result and not from the record, because run() moves them while it lays out the bands. The
    // region of a band is therefore right only when asked for after the band above it has been
    // placed.
    const auto &lv = m_result.ladder;
    auto footer = [&] {
        // The footer starts k lines of 50 above the foot of the page, two more than it has items,
        // up to a cap. Three items on a landscape page 2100 high give k = 5, a start of -1850 and
        // a limit of -2050.
        const int k = std::min(int(m_record.areaItems[4].size()) + 2, m_page.landscape ? 12 : 17);
        r.startX = kLeftMargin;
        r.startY = k * 50 - H;
        r.limitX = W - kRightMargin;
        r.limitY = m_page.landscape ? 50 - H : 250 - H;
    };
    if (!ladder) {
        if (section == 0)
            r = Region{kLeftMargin, -250, W - kRightMargin, -(H / 3)};
        else if (section == 4)
            footer();
    } else {
        switch (section) {
        case 0: r = Region{kLeftMargin, -200, W - kRightMargin, lv[2] / 10}; break;
        // limitY stays 0 for the two row sections, here and in section 1, because rowItems()
        // breaks its lines at limitX and does not read limitY.
        case 5: r = Region{kLeftMargin, lv[2] / 10 - 60, W - kRightMargin, 0}; break;
        case 1: r = Region{kLeftMargin, lv[3] / 10 - 60, W - kRightMargin, 0}; break;
        case 4:
            footer();
            // A ladder form has its own footer position, so the start counted from the page foot
            // is replaced; the side limits and the lower limit from footer() stay.
            r.startY = lv[6] / 10 - 100;
            break;
        default: break;
        }
    }
    return Region{Snap50(r.startX), Snap50(r.startY), Snap50(r.limitX), Snap50(r.limitY)};
}

Region Builder::zoneRegion(size_t group) const
{
    // A group without an area gets a region of zero size, which measure() reports as overflowing.
    if (group >= m_record.groupAreas.size())
        return Region{};
    const QRect &z = m_record.groupAreas[group];
    const int W = m_page.width;
    const int H = m_page.height;
    const bool land = m_page.landscape;
    const bool titled = !m_record.layoutTitle.isEmpty();
    const int l = z.left();
    const int t = z.top();
    const int r = z.right() + 1;   // QRect's right and bottom are one short
    const int b = z.bottom() + 1;
    Region out;
    // Edges are matched as exact codes and not scaled, so an area off by a single unit falls
    // through to the fallback: 50 for the left edge, 0 for the other three.
    auto pick = [](int value, std::initializer_list<std::pair<int, int>> table, int otherwise) {
        for (const auto &[code, result] : table)
            if (value == code)
                return result;
        return otherwise;
    };
    if (land) {
        out.startX = pick(l, {{11, 50}, {93, W / 2 + 50}, {66, W / 3 + 50}, {121, 2 * (W / 3) + 50}}, 50);
        out.limitX = pick(r, {{170, W - 150}, {88, W / 2 - 50}, {60, W / 3 - 50}, {115, 2 * (W / 3) - 50}}, 0);
        // The topmost zones start lower when there is a title, to leave room for it.
        out.startY = pick(t, {{56, titled ? -250 : -100}, {103, -(H / 2) - 50}, {87, -(H / 3) - 50},
                              {118, -2 * (H / 3) - 50}}, 0);
        out.limitY = pick(b, {{144, 50 - H}, {97, 50 - H / 2}, {82, 50 - H / 3}, {113, 50 - 2 * (H / 3)}}, 0);
    } else {
        // Neighbouring zones keep a gap of 100 between them. On a page 2100 wide, a right edge of
        // 89 ends at 1050 - 50 = 1000 and a left edge of 94 starts at 1050 + 50 = 1100.
        out.startX = pick(l, {{37, 50}, {94, W / 2 + 50}, {75, W / 3 + 50}, {113, 2 * (W / 3) + 50}}, 50);
        out.limitX = pick(r, {{146, W - 150}, {89, W / 2 - 50}, {70, W / 3 - 50}, {108, 2 * (W / 3) - 50}}, 0);
        out.startY = pick(t, {{31, titled ? -250 : -100}, {103, -(H / 2) - 50}, {79, -(H / 3) - 50},
                              {127, -2 * (H / 3) - 50}}, 0);
        out.limitY = pick(b, {{170, 50 - H}, {98, 50 - H / 2}, {74, 50 - H / 3}, {122, 50 - 2 * (H / 3)}}, 0);
    }
    return Region{Snap50(out.startX), Snap50(out.startY), Snap50(out.limitX), Snap50(out.limitY)};
}

// A dry run of groupItems(): it steps through the items with the same widths, set changes and
// breaks but makes no objects. The two must be changed together, or a group that measured as
// fitting is laid out past its region.
Fit Builder::measure(const GRPDATA &g, const Region &region, const SizeStep &step, bool wrap) const
{
    const MaxWidths m = maxWidths(g.items);
    const bool setMode = g.method == 1;
    const bool down = g.arrangement == 0;
    const bool framed = g.outerFrame == 1;
    // In sets running downwards the caption stands on a line above its values, so it takes the
    // width of a value. Elsewhere it stands to the left and has its own width.
    const int captionChars = setMode && down ? m.value : m.caption;
    const int valueWidth = width(step.fontEntry, m.value, framed);
    const int captionWidth = width(step.fontEntry, captionChars, framed);
    int dx = 0;
    int dy = 0;
    int lowest = 0;
    int widest = 0;
    int columnWidth = 0;
    QString previousKey;
    bool first = true;
    for (const GRPCSVDATA &item : g.items) {
        // Only neighbouring items are compared, so the members of a set must already stand
        // together. run() sees to that with OrderSets() before it measures.
        const bool sameSet = setMode && !first && item.baseName == previousKey;
        if (setMode && !sameSet && !first) {
            if (down) {
                // A new set running downwards opens a new column beside the widest item of the
                // last one. Across, it opens a new line, whose height is added further down when
                // dx is found to be 0.
                dx += columnWidth;
                dy = 0;
                columnWidth = 0;
            } else {
                dx = 0;
            }
        }
        const bool caption = g.labelDisplay == 1 && !sameSet;
        int stepY = -step.rowHeight;
        int w = valueWidth;
        // A set shows its caption once, at its first item, so the later items need room for the
        // value alone.
        if (caption) {
            if (setMode && down)
                stepY -= step.rowHeight;
            else
                w += captionWidth;
        }
        if (down) {
            // With wrapping off, the count goes on past the limit, so the totals show how much
            // room the group needs in one run. With wrapping on, an item whose foot would pass the
            // limit opens the next column.
            if (region.startY + dy + stepY >= region.limitY || !wrap) {
                columnWidth = std::max(columnWidth, w);
                dy += stepY;
            } else {
                dx += std::max(columnWidth, w);
                columnWidth = w;
                dy = stepY;
            }
        } else {
            if (region.startX + dx + w < region.limitX || !wrap) {
                // dx is 0 at the start of a line, and that is when the height of the line is
                // counted. The items after it on the same line add width alone.
                if (dx == 0)
                    dy += stepY;
                dx += w;
            } else {
                dy += stepY;
                dx = w;
            }
        }
        lowest = std::min(lowest, dy);
        // Running downwards, dx covers the finished columns, so the open one is added here.
        // Across, dx already includes the current item.
        widest = std::max(widest, dx + (down ? columnWidth : 0));
        previousKey = item.baseName;
        first = false;
    }
    Fit fit;
    // Touching a limit counts as overflow: a region from 50 to 1000 holds a width of 949 but not
    // 950.
    if (region.startX + widest < region.limitX && region.startY + lowest > region.limitY) {
        fit.horizontal = fit.vertical = 1;
        // The spare height comes out negative. With a start of -250, a limit of -1450 and the
        // lowest foot at -800 below the start, it is -1450 + 250 + 800 = -400.
        fit.spareHeight = region.limitY - region.startY - lowest;
        fit.spareWidth = region.limitX - region.startX - widest;
        return fit;
    }
    // If one direction overflows, the other stays at 0 and is not marked as fitting, so such a
    // group lends no room in either direction.
    if (region.startX + widest >= region.limitX)
        fit.horizontal = 2;
    if (region.startY + lowest <= region.limitY)
        fit.vertical = 2;
    return fit;
}

// The regions are made afresh from the zones, so edges moved by lendSpareRoom() at an earlier size
// step are dropped. Call lendSpareRoom() again after this.
void Builder::placeGroupRegions(const std::vector<GRPDATA> &groups, const SizeStep &step)
{
    m_regions.clear();
    m_fits.clear();
    for (size_t i = 0; i < groups.size(); ++i) {
        m_regions.push_back(zoneRegion(i));
        m_fits.push_back(measure(groups[i], m_regions.back(), step, false));
    }
}

namespace {

// The links are indexes into the list of groups. A negative one, or one past the end, is taken as
// no neighbour by the callers.
int neighbourOf(const GRPDATA &g, Side side)
{
    switch (side) {
    case Side::Left: return g.left;
    case Side::Right: return g.right;
    case Side::Upper: return g.upper;
    case Side::Lower: return g.lower;
    }
    return -1;
}

Side opposite(Side side)
{
    switch (side) {
    case Side::Left: return Side::Right;
    case Side::Right: return Side::Left;
    case Side::Upper: return Side::Lower;
    case Side::Lower: return Side::Upper;
    }
    return side;
}

bool vertical(Side side)
{
    return side == Side::Upper || side == Side::Lower;
}

// The edge of a region that faces a side, moved by an amount (form units,
// y up): an upper or left neighbour's far edge and a lower or right
// neighbour's near edge.
int &edgeTowards(Region &r, Side side)
{
    switch (side) {
    case Side::Left: return r.startX;
    case Side::Right: return r.limitX;
    case Side::Upper: return r.startY;
    case Side::Lower: return r.limitY;
    }
    return r.startX;
}

// The groups in a row (left and right links) or a column (upper and lower
// links) with `g`, g first, each once.
std::vector<int> besides(const std::vector<GRPDATA> &groups, int g, Side along)
{
    // The walk runs at right angles to the side it is given: for the upper or lower side it
    // follows the left links and then the right links, otherwise the upper and then the lower
    // ones.
    std::vector<int> out{g};
    const Side a = vertical(along) ? Side::Left : Side::Upper;
    for (const Side way : {a, opposite(a)}) {
        int n = neighbourOf(groups[size_t(g)], way);
        // Stopping at a group already collected ends the walk even when the links form a circle.
        while (n >= 0 && size_t(n) < groups.size()
               && std::find(out.begin(), out.end(), n) == out.end()) {
            out.push_back(n);
            n = neighbourOf(groups[size_t(n)], way);
        }
    }
    return out;
}

} // namespace

// Moves the border between g and its neighbour on one side so that g gains the neighbour's spare
// room. A border may be shared by several groups on both sides, so their edges move as one. The
// checks come before the first change, so a false return leaves the regions as they were.
bool Builder::borrow(const std::vector<GRPDATA> &groups, int g, Side side)
{
    const int n = neighbourOf(groups[size_t(g)], side);
    if (n < 0 || size_t(n) >= groups.size() || n == g)
        return false;
    const Side back = opposite(side);
    // The lenders: the neighbour and the groups beside it whose neighbour on
    // this side is g too; each must fit in this direction.
    std::vector<int> lenders;
    for (int m : besides(groups, n, side))
        if (m == n || neighbourOf(groups[size_t(m)], back) == g)
            lenders.push_back(m);
    int amount = 0;
    bool first = true;
    for (int m : lenders) {
        // One lender that does not fit in this direction stops the whole move, since its edge
        // cannot stay behind while the others shift.
        const Fit &f = m_fits[size_t(m)];
        if ((vertical(side) ? f.vertical : f.horizontal) != 1)
            return false;
        // The room closest to 0 (heights are <= 0, widths >= 0).
        const int room = vertical(side) ? -f.spareHeight : f.spareWidth;
        // The tightest lender sets the amount: spare widths of 120 and 300 allow a shift of 120.
        amount = first ? room : std::min(amount, room);
        first = false;
    }
    if (amount <= 0)
        return false;
    // The lenders' edges facing g and g's facing edge move together.
    const int shift = (side == Side::Upper) ? amount           // edges move up
                      : (side == Side::Lower) ? -amount        // edges move down
                      : (side == Side::Left) ? -amount         // edges move left
                                             : amount;         // edges move right
    for (int m : lenders) {
        // Suppose g takes 200 from its upper neighbour. The neighbour's lower limit goes from
        // -1400 to -1200 and g's start from -1500 to -1300, so the gap between them stays 100.
        edgeTowards(m_regions[size_t(m)], back) += shift;
        // The old measurement no longer holds for the smaller region. Clearing it also keeps this
        // group from lending a second time in the same pass.
        m_fits[size_t(m)] = Fit{};
    }
    // g and the groups beside it that share its neighbour on that side.
    for (int m : besides(groups, g, side))
        if (m == g || neighbourOf(groups[size_t(m)], side) == n)
            edgeTowards(m_regions[size_t(m)], side) += shift;
    // g keeps its overflow mark, so lendSpareRoom() also tries the opposite side, and run()
    // measures g again in its larger region.
    return true;
}

// Groups are served in index order, so an earlier group takes shared spare room first. The whole
// amount moves, even if less would have been enough. Whether a group now fits is not decided here;
// run() finds that out with a wrapped measurement.
void Builder::lendSpareRoom(const std::vector<GRPDATA> &groups)
{
    for (int g = 0; g < int(groups.size()); ++g) {
        if (m_fits[size_t(g)].vertical == 2) {
            borrow(groups, g, Side::Upper);
            borrow(groups, g, Side::Lower);
        }
        if (m_fits[size_t(g)].horizontal == 2) {
            borrow(groups, g, Side::Left);
            borrow(groups, g, Side::Right);
        }
    }
}

void Builder::groupItems(const GRPDATA &g, const Region &region, const SizeStep &step)
{
    const MaxWidths m = maxWidths(g.items);
    const bool setMode = g.method == 1;
    const bool down = g.arrangement == 0;
    const bool framed = g.outerFrame == 1;
    const bool captions = g.labelDisplay == 1;
    const int captionChars = setMode && down ? m.value : m.caption;
    // Without captions the width is 0, so the sums below need no separate case.
    const int captionWidth = captions ? width(step.fontEntry, captionChars, framed) : 0;
    const int valueWidth = width(step.fontEntry, m.value, framed);
    const int row = step.rowHeight;
    int x = region.startX;
    int y = region.startY;
    QString previousKey;
    for (size_t i = 0; i < g.items.size(); ++i) {
        const GRPCSVDATA &item = g.items[i];
        const bool sameSet = setMode && i > 0 && item.baseName == previousKey;
        if (setMode && i > 0 && !sameSet) {
            if (down) {
                // The caption lies above the values here, so the column is as wide as the wider of
                // the two and not as wide as both together.
                x += std::max(valueWidth, captionWidth);
                y = region.startY;
            } else {
                y -= row;
                x = region.startX;
            }
        }
        int fieldX = x;
        int fieldY = y;
        if (captions && !sameSet) {
            addCaption(item.caption, x, y, captionWidth, step.fontEntry, row, framed);
            if (setMode && down)
                fieldY = y - row;
            else
                fieldX = x + captionWidth;
        }
        // Alignment by column type applies to items running across; in a downward column the
        // fields keep the default alignment.
        addField(item, fieldX, fieldY, valueWidth, step.fontEntry, row, framed, !down);
        if (down) {
            y = fieldY - row;
            // Looks ahead to the next item and opens a new column if its foot would pass the
            // limit. It does nothing before a new set, because the top of the loop breaks there
            // itself and a second break would leave an empty column.
            if (y - row < region.limitY && i + 1 < g.items.size()
                && !(setMode && g.items[i + 1].baseName != item.baseName)) {
                x += valueWidth + (setMode ? 0 : captionWidth);
                y = region.startY;
            }
        } else {
            x = fieldX + valueWidth;
            const bool nextSameSet = i + 1 < g.items.size() && g.items[i + 1].baseName == item.baseName;
            // Tests whether another caption and value would still end before the limit, as
            // measure() does with its strict comparison. In set mode this applies within a set
            // alone, since a new set starts its own line at the top of the loop.
            if (x + valueWidth + captionWidth >= region.limitX && (!setMode || nextSameSet)) {
                x = region.startX;
                y -= row;
            }
        }
        previousKey = item.baseName;
    }
}

int Builder::sectionItems(const std::vector<GRPCSVDATA> &items, const Region &region, bool captions)
{
    // Headers and footers use the first size step whatever the form holds; shrinking is done for
    // sticker groups only.
    const SizeStep step = kSizeSteps[0];
    const MaxWidths m = maxWidths(items);
    const int captionWidth = captions ? width(step.fontEntry, m.caption, false) : 0;
    const int valueWidth = width(step.fontEntry, m.value, false);
    int x = region.startX;
    int y = region.startY;
    int lowest = region.startY;
    for (const GRPCSVDATA &item : items) {
        if (captions)
            addCaption(item.caption, x, y, captionWidth, step.fontEntry, step.rowHeight, false);
        addField(item, x + captionWidth, y, valueWidth, step.fontEntry, step.rowHeight, false, false);
        // The minimum is kept over all columns, because after a column break y is back at the top.
        // With no items the start of the region is returned, so a caller can place the next block
        // from it.
        lowest = std::min(lowest, y - step.rowHeight);
        y -= step.rowHeight;
        // The break is prepared after each item, including the last, where it has no effect
        // because x and y are not used again.
        if (y - step.rowHeight < region.limitY) {
            x += captionWidth + valueWidth;
            y = region.startY;
        }
    }
    return lowest;
}

int Builder::rowItems(const std::array<const std::vector<GRPCSVDATA> *, 3> &rows,
                      const Region &region, bool captions)
{
    const SizeStep step = kSizeSteps[0];
    const std::vector<GRPCSVDATA> *widthRow = rows[0];
    // Takes the first row that has items as the measure for all three, so that the columns of the
    // rows lie under one another. If all are empty, the width is not used.
    for (const auto *row : rows)
        if (widthRow->empty() && !row->empty())
            widthRow = row;
    const MaxWidths m = maxWidths(*widthRow);
    const int w = width(step.fontEntry, m.value, false);
    int y = region.startY;
    bool any = false;
    for (const auto *row : rows) {
        if (row->empty())
            continue;
        // The step down comes before every row but the first one placed, so an empty row takes up
        // no line.
        if (any)
            y -= step.rowHeight;
        any = true;
        int x = region.startX;
        for (size_t i = 0; i < row->size(); ++i) {
            const GRPCSVDATA &item = (*row)[i];
            if (captions)
                addCaption(item.caption, x, y, w, step.fontEntry, step.rowHeight, false);
            else
                addField(item, x, y, w, step.fontEntry, step.rowHeight, false, true);
            x += w;
            // Breaks only when another item follows. Otherwise y would already stand on an empty
            // line and the bottom returned would be one line too low.
            if (x + w > region.limitX && i + 1 < row->size()) {
                x = region.startX;
                y -= step.rowHeight;
            }
        }
    }
    // y is the top of the last line, so one more row height gives its foot.
    return any ? y - step.rowHeight : region.startY;
}

void Builder::table(int lowestHeader)
{
    const std::vector<GRPCSVDATA> &detail = m_record.areaItems[1];
    LayoutObject t;
    t.kind = kTable;
    const int top = lowestHeader - 100;
    // Turns the footer's start into a positive depth from the top of the page, so the table
    // reaches down to the footer.
    int depth = -sectionRegion(4).startY;
    // If the header leaves less than 200 above the footer, the depth is pushed to 200 below the
    // table's top, even though the table then runs into the footer.
    if (top + depth < kTableMinimumDepth)
        depth = kTableMinimumDepth - top;
    // With no header and no footer items on a portrait page 2970 high, the top is -250 and the
    // footer starts at -2850, so the table ends at -2800.
    t.rect = RECT{10, top, m_page.width - kRightMargin, -(depth - kTableDepthMargin)};
    // A table has at least four columns. Those without an item get an empty title, a width of 10
    // characters and alignment 0, and claim no data column.
    const int columns = std::max(int(detail.size()), 4);
    for (int n = 0; n < columns; ++n) {
        const bool item = size_t(n) < detail.size();
        const int column = item ? detail[size_t(n)].column : -1;
        t.columnAligns.push_back(column >= 0 && size_t(column) < m_types.size()
                                     ? AlignOfColumnType(m_types[size_t(column)])
                                     : 0);
        t.columns << (item && m_record.tableTitle == 1 ? detail[size_t(n)].caption : QString());
        t.columnWidths.push_back(item ? std::max(detail[size_t(n)].textWidth, 4) : 10);
        // The data column is pointed at a table column by its number, counted from 1: the third
        // detail item gives @T@(3).
        if (item && detail[size_t(n)].column >= 0 && detail[size_t(n)].column < m_result.tags.size())
            m_result.tags[detail[size_t(n)].column] = QStringLiteral("@T@(%1)").arg(n + 1);
    }
    m_result.objects.push_back(t);
}

LayoutResult Builder::run()
{
    const NewFormRecord &r = m_record;
    // Copied first because sectionRegion() reads the ladder from the result. Further down, indexes
    // 2, 3 and 4 may be moved to suit the lines that were placed.
    m_result.ladder = {r.ladderPaperLeft, r.ladderPaperRight, r.ladderReportHeader, r.ladderDetail,
                       r.ladderLowerData, r.ladderDetailLowerLimit, r.ladderFooter,
                       r.ladderPage2Start, 0};
    titleDateAndPage();
    // Sticker groups: sets ordered, regions from the zones, one size step for all.
    std::vector<GRPDATA> groups = r.groups;
    // Works on a copy of the groups, since the record is not to be changed. Both measure() and
    // groupItems() recognise a set by neighbouring items, so the ordering has to come first.
    for (GRPDATA &g : groups)
        if (g.method == 1)
            OrderSets(g.items);
    int chosen = 0;
    if (r.formType == 1) {
        placeGroupRegions(groups, kSizeSteps[0]);
        lendSpareRoom(groups);
        // The largest step any group still overflowing needs, wrapped.
        for (size_t i = 0; i < groups.size(); ++i) {
            if (!m_fits[i].overflows())
                continue;
            int step = 0;
            // The steps are tried in order from 0 and the first that fits with wrapping is taken.
            // Step 3 is the end of the search and is used even if the group still overflows there.
            while (step < 3 && !measure(groups[i], m_regions[i], kSizeSteps[step], true).fits())
                ++step;
            // All groups share one size, so the neediest group decides: needs of 0, 2 and 1 give
            // step 2.
            chosen = std::max(chosen, step);
        }
        // Smaller text changes who overflows and who has room to spare, so the regions are made
        // and lent again for the chosen step. If step 0 is kept, the regions adjusted above are
        // used as they stand.
        if (chosen > 0) {
            placeGroupRegions(groups, kSizeSteps[chosen]);
            lendSpareRoom(groups);
        }
        for (size_t i = 0; i < groups.size(); ++i) {
            const Region &region = m_regions[i];
            // A repeated group: a tile over its region, numbered by the group.
            if (groups[i].tileMode != 0) {
                m_result.tiles.push_back(Tile{int(i), RECT{region.startX, region.startY,
                                                           region.limitX, region.limitY}});
                m_result.tileMode = true;
            }
            groupItems(groups[i], region, kSizeSteps[chosen]);
            m_result.regions.push_back({region.startX, region.startY, region.limitX, region.limitY});
        }
    }
    m_result.sizeStep = chosen;
    int lowestHeader = 0;
    bool headerMade = false;
    if (r.formType == 0) {
        if (!r.areaItems[0].empty()) {
            lowestHeader = sectionItems(r.areaItems[0], sectionRegion(0), r.headerLabels == 1);
            headerMade = true;
        }
        // The table hangs below the lowest header line. Without header items -150 stands in, and
        // table() takes off another 100, so its top is at -250.
        if (r.tableRequest || !r.areaItems[1].empty())
            table(headerMade ? lowestHeader : -150);
        sectionItems(r.areaItems[4], sectionRegion(4), r.footerLabels == 1);
    } else if (r.formType == 4) {
        // No header items: the cross table stands where a table would.
        if (r.crossTableRequest > 0) {
            // Only a marker and the position are set here. The content of the cross table is set
            // up by SetUpNewFormCross() and written by NewFormText().
            m_result.crossTable = true;
            m_result.crossAt = POINT{10, -150 - 100};
            // The cross table reads the data from its first column on.
            if (!m_result.tags.isEmpty())
                m_result.tags[0] = QStringLiteral("@C@(1)");
        }
    } else if (r.formType == 2) {
        if (r.areaItems[0].size() >= 5) {
            // Five or more header items need a deeper header, so its end and the start of the
            // detail both go 25 mm down (2500 in 0.01 mm). This must come before the regions below
            // are worked out from these positions.
            m_result.ladder[2] -= 2500;
            m_result.ladder[3] -= 2500;
        }
        Region header = sectionRegion(0);
        sectionItems(r.areaItems[0], header, r.headerLabels == 1);
        const std::array<const std::vector<GRPCSVDATA> *, 3> rows{&r.areaItems[1], &r.areaItems[2],
                                                                  &r.areaItems[3]};
        // Without detail items rowItems() returns the start of the region and not the foot of a
        // line, so the ladder positions are then left alone.
        const bool anyDetail = !rows[0]->empty() || !rows[1]->empty() || !rows[2]->empty();
        // Each band ends at the foot of its last line, so that the lines lie
        // inside the band they are repeated or printed with.
        if (r.tableTitle == 1) {
            const int bottom = rowItems(rows, sectionRegion(5), true);
            // Moves the detail start to the foot of the titles, and sectionRegion(1) then places
            // the data from there. A foot at -450 becomes -4500; the data starts at -450 - 60 =
            // -510, snapped to -500.
            if (anyDetail)
                m_result.ladder[3] = 10 * bottom;
        }
        const int bottom = rowItems(rows, sectionRegion(1), false);
        if (anyDetail)
            m_result.ladder[4] = 10 * bottom;
        // The footer: every item below the previous one.
        Region footer = sectionRegion(4);
        // The limit lies ten page heights down, at -29700 for a page 2970 high, so that the column
        // break in sectionItems() does not come into play.
        footer.limitY = -m_page.height * 10;
        sectionItems(r.areaItems[4], footer, r.footerLabels == 1);
    }
    return m_result;
}

QString num(int v)
{
    return QString::number(v);
}

QString quoted(const QString &text)
{
    QString t = text;
    // A quote inside a field is doubled so that it does not end the field: 5" pipe is written as
    // "5"" pipe".
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

QString rectText(const RECT &r)
{
    return num(r.left) + u',' + num(r.top) + u',' + num(r.right) + u',' + num(r.bottom);
}

} // namespace

// The extent of 34 characters, each half as wide as the type is high, in 0.1 mm. At 10 points a
// character is 17.64, rounded to 18, so the result is 612. TextWidth() uses it when there is no
// measurer.
int FixedExtent(int points)
{
    return 34 * int(std::lround(points * 254.0 / 144.0));
}

// One point is 1/72 inch and an inch is 254 units of 0.1 mm, so 10 points give 35.28, rounded to
// 35.
int FontHeight(int points)
{
    return int(std::lround(points * 254.0 / 72.0));
}

int TextWidth(const TextMeasurer &measure, int points, int chars, bool framed)
{
    const int cx = measure ? measure(points) : FixedExtent(points);
    // The measured extent covers 34 characters, and each character of a field is given the room of
    // two. At 10 points with the fixed extent, 5 characters need 612 / 34 * 2 * 5 = 180. Adding
    // 0.9999 before the floor rounds a part of a unit up but leaves whole results as they are.
    int w = int(std::floor(double(cx) / 34.0 * 2.0 * chars + 0.9999));
    // A frame adds a third of the font height on both sides: at 10 points 2 * (35 / 3) = 22, so
    // the 180 above becomes 202.
    if (framed)
        w += 2 * (FontHeight(points) / 3);
    return w;
}

int Snap50(int value)
{
    // Rounds to the nearest 50, halves upwards: 225 gives 250 and -225 gives -200. floor is needed
    // for the negative y values, as integer division rounds towards zero and would turn -230 into
    // -200 and not -250.
    return int(std::floor((double(value) + 25.0) / 50.0)) * 50;
}

PageSize PageOf(const NewFormRecord &record)
{
    PageSize p;
    // If either side is missing or not positive, the default page size and orientation are kept.
    if (record.paperSide1 <= 0 || record.paperSide2 <= 0)
        return p;
    // The paper page hands over height then width in portrait and width
    // then height in landscape: the sides as chosen, whichever is longer
    // (a continuous paper is wider than long).
    p.landscape = record.orientation == 1;
    p.width = p.landscape ? record.paperSide1 : record.paperSide2;
    p.height = p.landscape ? record.paperSide2 : record.paperSide1;
    return p;
}

int AlignOfColumnType(int type)
{
    return type == 1 ? 2 : type == 2 ? 1 : 0;
}

// Gathers sets by name. Behind an item with a base name it pulls up the later items whose caption
// contains that name and gives them the same base name. Take captions Sales (base name Sales),
// Cost and Sales 2: the result is Sales, Sales 2, Cost. The items pulled up keep their order among
// themselves.
void OrderSets(std::vector<GRPCSVDATA> &items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const QString key = items[i].baseName;
        // Every caption contains the empty string, so an empty key would pull all later items into
        // one set.
        if (key.isEmpty())
            continue;
        size_t last = i;
        for (size_t j = i + 1; j < items.size(); ++j) {
            if (!items[j].caption.contains(key))
                continue;
            // Copied before the erase, which destroys the original. The target last + 1 is never
            // behind j, so removing the item at j does not shift it.
            GRPCSVDATA moved = items[j];
            moved.baseName = key;
            items.erase(items.begin() + std::ptrdiff_t(j));
            items.insert(items.begin() + std::ptrdiff_t(last + 1), moved);
            last = last + 1;
        }
        // Skips the items just gathered, so that they do not start sets of their own.
        i = last;
    }
}

// Uses a new Builder for each call, so tags and objects do not carry over between layouts. The
// measurer may be empty; text widths then come from FixedExtent().
LayoutResult AutoLayoutForm(const NewFormRecord &record, int columnCount,
                            const std::vector<int> &columnTypes, const TextMeasurer &measure)
{
    return Builder(record, columnCount, columnTypes, measure).run();
}

QString DataRecordText(const QStringList &tags)
{
    QStringList lines;
    // Writes one line for each data column. An unused column leaves an empty line, so the position
    // of a line still tells its column.
    for (const QString &tag : tags)
        lines << (tag == QStringView(kNoTag) ? QString() : tag);
    return lines.join(QStringLiteral("\r\n"));
}

void SetUpNewFormCross(CrossSettings &cross, const NewFormRecord &record)
{
    crossdesign::CsvSetUp setUp;
    setUp.detailRow = record.crossDetailRow;
    setUp.titleRow = record.crossTitleRow;
    setUp.dataItems = record.crossDataItemCount;
    setUp.fixedColumns = record.crossFixedColumnCount;
    setUp.totalColumn = record.crossTotalColumn;
    crossdesign::SetUpNewFormCrossTable(cross, setUp);
    crossdesign::SetNewCrossColumnWidths(cross);
    // Both lower ends are depths counted downwards as positive numbers, 10 mm short of the page
    // foot: 2870 on a page 2970 high.
    cross.endline = cross.nextendline = PageOf(record).height - 100;
}

int CrossSkipLines(const NewFormRecord &record)
{
    // Counts the lines in front of the detail row: row 3 gives 2, while rows 1 and 0 give none.
    return std::max(record.crossDetailRow - 1, 0);
}

// Writes the form as text in sections that start with an @ name. The page size is worked out again
// from the record, so the layout must have been made from the same record. A null cross leaves the
// cross table section out.
QString NewFormText(const NewFormRecord &record, const LayoutResult &layout, int skipLines,
                    const CrossSettings *cross)
{
    const PageSize page = PageOf(record);
    QString out = QStringLiteral("@EditorVer\n8.0.0\n\n");
    // The engine keeps height then width of the chosen orientation.
    out += QStringLiteral("@PaperSize\n%1,%2,%3,%4,0\n\n")
               .arg(record.paperName.isEmpty() ? QStringLiteral("A4") : record.paperName)
               .arg(page.landscape ? 1 : 0)
               .arg(page.landscape ? page.width : page.height)
               .arg(page.landscape ? page.height : page.width);
    // The standard palette, as the editor makes it in place.
    out += QStringLiteral("@Font\n");
    // A face is a quoted field of one line: quotes and line breaks of a
    // name typed in the settings cannot end it early.
    QStringList faces;
    // The face is taken by value, so the cleaning does not touch the record.
    for (QString face : record.paletteFaces) {
        face.removeIf([](QChar c) { return c == u'"' || c.category() == QChar::Other_Control; });
        faces << face;
    }
    defaultfonts::ForEachFont(faces, [&out](const QString &face, int points) {
        out += QStringLiteral("\"%1\",%2,P\n").arg(face).arg(points);
    });
    out += QStringLiteral("\n@UpDateFontFg\n1\n\n");
    // A normal form snaps 15 mm across, to the width of its columns.
    if (record.formType == 0)
        out += QStringLiteral("@SectionSize\n%1,%2,0,0,0\n\n").arg(kNormalSnapPitchX).arg(kSnapPitchY);
    if (layout.tileMode) {
        QStringList tiles;
        // Tiles are numbered by group index from 0. Groups that are not repeated leave gaps in the
        // numbers.
        for (const Tile &t : layout.tiles)
            tiles << QStringLiteral("N%1:T%2:L%3:B%4:R%5")
                         .arg(t.number).arg(t.rect.top).arg(t.rect.left).arg(t.rect.bottom).arg(t.rect.right);
        out += QStringLiteral("@TyleMode\n") + tiles.join(u',') + QStringLiteral("\n\n");
    }
    if (record.formType == 1 && record.stickerSet) {
        out += QStringLiteral("@SeetType\n%1,%2,%3,%4,%5,%6,0\n\n")
                   .arg(record.stickerColumns).arg(record.stickerRows).arg(record.stickerWidth)
                   .arg(record.stickerHeight).arg(record.stickerStartY).arg(record.stickerStartX);
    }
    // The cross-tab form's width: the page less 10 mm (0.01 mm).
    if (record.formType == 4)
        out += QStringLiteral("@ClossType\n%1\n\n").arg(10 * page.width - 1000);
    if (record.formType == 2 && record.ladderSet) {
        // Takes the positions from the layout and not from the record, because run() may have
        // moved the bands to fit their lines.
        QStringList values;
        for (int v : layout.ladder)
            values << num(v);
        out += QStringLiteral("@LadderType\n") + values.join(u',') + QStringLiteral("\n\n");
    }
    QStringList tags;
    // Unused columns become empty entries and are not dropped, since the place between the commas
    // tells which column a tag belongs to.
    for (const QString &tag : layout.tags)
        tags << (tag == QStringView(kNoTag) ? QString() : tag);
    // Lines to skip are written even when there are no data columns; a lone comma then fills the
    // line where the tags would stand.
    if (!tags.isEmpty() || skipLines > 0) {
        out += QStringLiteral("@Distribute\n") + (tags.isEmpty() ? QStringLiteral(",") : tags.join(u','))
               + u'\n';
        if (skipLines > 0)
            out += u'S' + num(skipLines) + u'\n';
        out += u'\n';
    }
    // Objects are collected by kind, so each kind ends up in one section however they were mixed
    // while being made. Within a kind they keep the order in which they were made.
    QString statics;
    QString texts;
    QString pages;
    QString tables;
    for (const LayoutObject &o : layout.objects) {
        const QString frame = o.framed ? QStringLiteral("1,0,1") : QStringLiteral("0,0,0");
        switch (o.kind) {
        case kStatic:
            statics += quoted(o.text) + u',' + rectText(o.rect) + u',' + num(o.fontEntry) + u','
                       + frame + QStringLiteral(",0,") + num(o.hAlign) + QStringLiteral(",4,1");
            // The optional entries are written only when they differ from their neutral value, so
            // a plain caption ends after its alignment fields.
            if (o.evenCount != 0)
                statics += QStringLiteral(",E") + num(o.evenCount);
            if (o.back != kColorNotSet) {
                statics += QStringLiteral(",P");
                formfile::appendColor(statics, o.back);
            }
            if (o.style != 0)
                statics += QStringLiteral(",K") + num(o.style);
            if (!o.dateFormat.isEmpty())
                statics += QStringLiteral(",N1,") + quoted(u'M' + o.dateFormat);
            statics += u'\n';
            break;
        case kText:
            texts += quoted(o.tag) + u',' + rectText(o.rect) + u',' + num(o.fontEntry) + u','
                     + frame + QStringLiteral(",0,") + num(o.hAlign) + QStringLiteral(",4,1\n");
            break;
        case kPageNumber:
            pages += QStringLiteral("11,3,\"%d / %d\",") + rectText(o.rect) + QStringLiteral(",0,C0,F0\n");
            break;
        case kTable: {
            // The number of titles sets the column count. columnWidths is read without a check and
            // must have at least as many entries, while a short columnAligns is filled up with 0.
            const int n = int(o.columns.size());
            QStringList titles;
            QStringList widths;
            QStringList aligns;
            for (int i = 0; i < n; ++i) {
                titles << quoted(o.columns[i]);
                widths << num(o.columnWidths[size_t(i)]);
                aligns << num(size_t(i) < o.columnAligns.size() ? o.columnAligns[size_t(i)] : 0);
            }
            tables += QStringLiteral("@Table\n!\"colmCnt\",%1\n!\"TytlcolmCnt\",%1\n!\"WIDTH\",%2\n")
                          .arg(n).arg(kTableCharUnits);
            tables += QStringLiteral("!\"txt\",") + titles.join(u',') + u'\n';
            tables += QStringLiteral("!\"len\",") + widths.join(u',') + u'\n';
            tables += QStringLiteral("!\"tytllen\",") + widths.join(u',') + u'\n';
            tables += QStringLiteral("!\"appos\",") + aligns.join(u',') + u'\n';
            tables += QStringLiteral("!\"font\",0,0,0\n!\"SpDot\",1\n!\"Keisendot\",3\n");
            // The first page and the following ones get the same position and the same lower end.
            // The end is written as a positive depth, so a bottom of -2800 becomes 2800.
            tables += QStringLiteral("!\"pnt\",%1,%2\n!\"endline\",%3\n!\"nextpnt\",%1,%2\n"
                                     "!\"nextendline\",%3\n!\"TytlHi\",60\n\n")
                          .arg(o.rect.left).arg(o.rect.top).arg(-o.rect.bottom);
            break;
        }
        default: break;
        }
    }
    // A kind without objects gets no section heading at all. Tables need no such test, because
    // each one brought its own heading above.
    if (!statics.isEmpty())
        out += QStringLiteral("@Static\n") + statics + u'\n';
    if (!texts.isEmpty())
        out += QStringLiteral("@Text\n") + texts + u'\n';
    if (!pages.isEmpty())
        out += QStringLiteral("@Page\n") + pages + u'\n';
    out += tables;
    if (cross)
        out += QStringLiteral("\n@ClossTable\n") + CrossBlockText(*cross);
    return out;
}

} // namespace autolayout
