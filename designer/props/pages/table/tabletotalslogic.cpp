// The logic of the totals page: tiers, break texts, column kinds, ratio
// lists, availability and the leave checks.

#include "designer/props/pages/table/tabletotalslogic.h"

#include "designer/props/pagehelpers.h"
#include "designer/props/pages/table/tablepagelogic.h"

#include <algorithm>

namespace tablepages {

namespace {

constexpr int kCaptionLimit = 100;
// Marks a caption column without a usable number. SetCaptionColumn stores it, Leave refuses it,
// and BuildBreakText skips it among break columns.
constexpr int kNotSet = 9999;
constexpr int kMaxSegments = tablelimits::kSegments;

const char16_t *const kTierNames[] = {u"小計",  u"中計",  u"大計",  u"総計",
                                      u"総計2", u"総計3", u"総計4", u"総計5"};
const char16_t *const kRatioTierNames[] = {u"ﾗﾝｸ１", u"ﾗﾝｸ２", u"ﾗﾝｸ３",
                                           u"ﾗﾝｸ４", u"ﾗﾝｸ５", u"ﾗﾝｸ６"};
const char16_t *const kKindNames[] = {u"", u"合計", u"平均", u"件数", u"最大値", u"最小値"};
// The index is the kind. Place 0 is a blank for a column without calculation, which is why
// GetTotalKindIndex starts its search at 1.
const char16_t *const kKindTexts[] = {u" ", u"合", u"均", u"件", u"大", u"小"};

// The names a caption is searched for when a kind is chosen on tier 1, in
// order; the first five are the calculation names.
const char16_t *const kCaptionNames[] = {u"合計", u"平均", u"件数", u"最大値", u"最小値", u"小計",
                                         u"中計", u"大計", u"総計", u"総計2", u"総計3"};

// Tier 1's clash with tier 2 reads differently from the others.
const char16_t *const kClashMessages[] = {
    u"比率設定のﾗﾝｸ１がﾗﾝｸ２の比率列と\n同じところに設定されています。設定し直してください。",
    u"比率設定のﾗﾝｸ１の比率列がﾗﾝｸ３の比率列と\n同じところに設定されています。設定し直してください。",
    u"比率設定のﾗﾝｸ１の比率列がﾗﾝｸ４の比率列と\n同じところに設定されています。設定し直してください。",
    u"比率設定のﾗﾝｸ１の比率列がﾗﾝｸ５の比率列と\n同じところに設定されています。設定し直してください。",
    u"比率設定のﾗﾝｸ１の比率列がﾗﾝｸ６の比率列と\n同じところに設定されています。設定し直してください。",
};

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

} // namespace

// Tiers count from 0 here, while messages and comments speak of tier 1 onward. A tier outside the
// table gives an empty string.
QString TableTotalsLogic::TierName(int t)
{
    return t >= 0 && t < kTiers ? text(kTierNames[t]) : QString();
}

QString TableTotalsLogic::RatioTierName(int t)
{
    return t >= 0 && t < kRatioTiers ? text(kRatioTierNames[t]) : QString();
}

QString TableTotalsLogic::KindName(int kind)
{
    return kind >= 1 && kind <= 5 ? text(kKindNames[kind]) : QString();
}

QString TableTotalsLogic::KindText(int kind)
{
    return text(kKindTexts[kind >= 0 && kind <= 5 ? kind : 0]);
}

// The inverse of KindText: the cell text for kind 3 comes back as 3, and a blank or unknown text
// as 0.
int TableTotalsLogic::GetTotalKindIndex(const QString &cell)
{
    for (int k = 1; k <= 5; ++k)
        if (cell == text(kKindTexts[k]))
            return k;
    return 0;
}

// Unused slots are dropped, so 3, 0, 5, 9999 reads "3,5". Parsing that text again packs the
// columns into the leading slots.
QString TableTotalsLogic::BuildBreakText(const SYOUKEI &r)
{
    QStringList parts;
    for (int b : r.breakColumns)
        if (b != 0 && b != kNotSet)
            parts << QString::number(b);
    return parts.join(u',');
}

// Looks a tier up by its level, not by its place in the list; null means the tier does not exist.
// The pointer leads into the list, so it must not be kept across an insertion or removal there.
SYOUKEI *TableTotalsLogic::Record(TableSheetCopy &copy, int t)
{
    for (SYOUKEI &r : copy.s.Syoukei)
        if (r.nLevel == t)
            return &r;
    return nullptr;
}

const SYOUKEI *TableTotalsLogic::Record(const TableSheetCopy &copy, int t)
{
    for (const SYOUKEI &r : copy.s.Syoukei)
        if (r.nLevel == t)
            return &r;
    return nullptr;
}

int TableTotalsLogic::Columns(const TableSheetCopy &copy)
{
    // The clamp keeps loops over the columns inside the fixed-size arrays even if the stored count
    // is out of range.
    return std::clamp(copy.s.colmCnt, 0, tablelimits::kColumns);
}

// Builds the page's working state from the copy: break texts, ratio lists, switches and the kinds
// of tier 1. Edits to these stay outside the records until Leave or CommitColumnKinds writes them
// back.
void TableTotalsLogic::Activate(TableSheetCopy &copy, bool dataBreakFlag)
{
    dataBreak = dataBreakFlag;
    segmentTyped = false;
    focus = NoField;
    const int count = int(copy.s.Syoukei.size());
    for (int t = 0; t < kTiers; ++t) {
        const SYOUKEI *r = Record(copy, t);
        breakTexts[size_t(t)] = r ? BuildBreakText(*r) : QString();
    }
    // The ratio lists: every counting slot of the records of tiers 1-6.
    for (auto &list : ratios)
        list.clear();
    for (const SYOUKEI &r : copy.s.Syoukei) {
        if (r.nLevel < 0 || r.nLevel >= kRatioTiers)
            continue;
        // A zero in either column marks an unused slot. The size test holds a list to
        // kRatioEntries even if several records share a level.
        for (const RATIOENTRY &e : r.ratios)
            if (e.nTotalColumn != 0 && e.nRatioColumn != 0
                && ratios[size_t(r.nLevel)].size() < size_t(kRatioEntries))
                ratios[size_t(r.nLevel)].push_back(e);
    }
    tier = 0;
    ShowTier(copy);
    summaryAccumulates = false;
    const int summaryColumns = std::clamp(copy.s.BottomColmCnt, 0, tablelimits::kColumns);
    for (int c = 0; c < summaryColumns; ++c)
        if (copy.s.BottomSum[size_t(c)].nKind == 1)
            summaryAccumulates = true;
    // Hiding the detail is dropped on loading when a summary column accumulates or no tier exists,
    // in line with the conditions in Available.
    hideDetail = !summaryAccumulates && count > 0 && copy.s.HSHIDE != 0;
    skipSame = copy.s.KEISKIPSAME[0] != 0;
    skipSingle = copy.s.KEISKIPSAME[1] != 0;
    column = 1;
    FillColumnList(copy);
}

bool TableTotalsLogic::AnyRatioEntry(const TableSheetCopy &copy) const
{
    // The record is tested as well because DeleteTier leaves the tier's ratio list in memory; such
    // a list must not block the other options.
    for (int t = 0; t < kRatioTiers; ++t)
        if (!ratios[size_t(t)].empty() && Record(copy, t))
            return true;
    return false;
}

// Works out afresh which controls may be used. AddTier, DeleteTier and AddRatio consult it too, so
// a rule changed here also changes what those calls accept.
TableTotalsLogic::Availability TableTotalsLogic::Available(const TableSheetCopy &copy) const
{
    Availability a;
    const int count = int(copy.s.Syoukei.size());
    const SYOUKEI *r = Current(copy);
    // One tier beyond the existing ones can be reached, so that it can be added: with two records,
    // tiers 0, 1 and 2 are open.
    for (int t = 0; t < kTiers; ++t)
        a.tierRadios[size_t(t)] = t == 0 || count >= t || Record(copy, t);
    // A tier can be added when the one below it exists and removed when the one above does not,
    // which keeps the levels free of gaps.
    a.add = !r && (tier == 0 || Record(copy, tier - 1));
    a.remove = r && !Record(copy, tier + 1);
    a.fields = r != nullptr;
    a.captionCombos = r && r->nCaptionFont != -1;
    a.rowCombos = r && r->nRowFont != -1;
    a.fillButton = r && r->fillColor != kNoColor;
    a.pageBreak = r && !dataBreak;
    // Segments need tier 1, no summary columns and no category totals. The category condition
    // below asks in turn for fewer than two segments, so neither can be opened while the other is
    // in use.
    a.segments = r && tier == 0 && copy.s.BottomColmCnt == 0 && copy.s.kubunCount == 0;
    a.ratioList = r && !hideDetail;
    a.ratioAdd = r && tier < 4 && !hideDetail
        && ratios[size_t(tier)].size() < size_t(kRatioEntries);
    a.ratioEntry = a.ratioList && ratioRow >= 0 && ratioRow < int(ratios[size_t(tier)].size());
    const bool anyRatio = AnyRatioEntry(copy);
    // Hiding the detail and skipping single lines exclude each other: each is closed while the
    // other is on.
    a.hideDetail = count >= 1 && !anyRatio && !summaryAccumulates && !skipSingle;
    a.skipSame = count >= 1 && !anyRatio;
    a.skipSingle = count >= 1 && !hideDetail;
    const SYOUKEI *first = Record(copy, 0);
    const int segments = first ? first->nSegmentCount : 0;
    // Category totals belong to one tier at a time. Once a count is set, the tier named by
    // kubunLevel alone can still edit them.
    a.category = r && segments < 2 && (copy.s.kubunCount == 0 || copy.s.kubunLevel == tier);
    return a;
}

void TableTotalsLogic::ShowTier(TableSheetCopy &copy)
{
    (void)copy;
    // The selected ratio row belongs to the list last shown, so it is dropped whenever that list
    // changes.
    ratioRow = -1;
}

bool TableTotalsLogic::SwitchTier(TableSheetCopy &copy, int newTier)
{
    if (newTier < 0 || newTier >= kTiers)
        return false;
    // The kinds in cells belong to the tier being left and must be written before tier changes,
    // because FillColumnList then overwrites them. They stay written even if the ratio check
    // refuses the switch.
    CommitColumnKinds(copy);
    // A tier without a record has nothing to check, and tiers beyond kRatioTiers have no ratio
    // list.
    if (Current(copy) && tier < kRatioTiers && !CheckRatioEntries(copy, tier))
        return false;
    tier = newTier;
    ShowTier(copy);
    column = 1;
    FillColumnList(copy);
    return true;
}

void TableTotalsLogic::AddTier(TableSheetCopy &copy)
{
    if (!Available(copy).add)
        return;
    SYOUKEI r;
    r.nLevel = tier;
    r.caption = TierName(tier);
    r.nCaptionColumn = 0;
    r.nCaptionWidth = 2;
    // -1 in a font or line width means none is set, and kNoColor means no fill, so a new tier
    // starts without settings of its own.
    r.nCaptionFont = -1;
    r.nRowFont = -1;
    r.textColor = 0;
    r.fillColor = kNoColor;
    r.nLineWidth = -1;
    r.nSegmentCount = 1;
    // Kept in level order, so that the list's places follow the levels.
    auto &list = copy.s.Syoukei;
    // The first record with a higher level marks the place: adding level 1 to levels 0 and 2 puts
    // it between them. If none is higher, the record goes to the end.
    auto place = std::find_if(list.begin(), list.end(),
                              [this](const SYOUKEI &e) { return e.nLevel > tier; });
    list.insert(place, r);
    // Deleting a tier leaves its break text behind; without this, a tier added again would take
    // over the old columns.
    breakTexts[size_t(tier)].clear();
    ShowTier(copy);
    if (summaryAccumulates)
        hideDetail = false;
    column = 1;
    FillColumnList(copy);
}

// Removal is refused while the next tier exists. Category totals tied to this tier go with it,
// since their level would otherwise name a tier that is gone.
void TableTotalsLogic::DeleteTier(TableSheetCopy &copy)
{
    if (!Available(copy).remove)
        return;
    auto &list = copy.s.Syoukei;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const SYOUKEI &e) { return e.nLevel == tier; }),
               list.end());
    if (copy.s.kubunLevel == tier)
        ClearCategoryTotals(copy);
    ShowTier(copy);
    // Hiding the detail needs at least one total to show in its place.
    if (list.empty())
        hideDetail = false;
    column = 1;
    FillColumnList(copy);
}

void TableTotalsLogic::ClearCategoryTotals(TableSheetCopy &copy) const
{
    copy.s.kubunCount = 0;
    copy.s.kubunLevel = 0;
    copy.s.kubunFlags.fill(0);
}

// ---------------------------------------------------------------- fields

QString TableTotalsLogic::SetCaption(TableSheetCopy &copy, const QString &caption)
{
    SYOUKEI *r = Current(copy);
    if (!r)
        return caption;
    QString stored = caption;
    // The text is cut to the limit and the cut version returned, so that the caller can put into
    // the field what was stored.
    if (stored.size() > kCaptionLimit) {
        messages << QStringLiteral("名称は100文字以内で入力してください。");
        stored.truncate(kCaptionLimit);
    }
    r->caption = stored;
    return stored;
}

void TableTotalsLogic::SetCaptionColumn(TableSheetCopy &copy, int shown)
{
    SYOUKEI *r = Current(copy);
    // A number equal to the one already shown is no change and leaves the record alone.
    if (!r || shown == ShownCaptionColumn(*r))
        return;
    // The page counts columns from 1 and the record from 0, so 3 is stored as 2. A number below 1
    // becomes kNotSet, which Leave later refuses with the focus on this field.
    r->nCaptionColumn = shown >= 1 ? shown - 1 : kNotSet;
}

void TableTotalsLogic::SetJoinCount(TableSheetCopy &copy, int value)
{
    if (SYOUKEI *r = Current(copy))
        r->nCaptionWidth = value;
}

void TableTotalsLogic::SetAlignment(TableSheetCopy &copy, int align)
{
    if (SYOUKEI *r = Current(copy))
        r->nCaptionAlign = align;
}

void TableTotalsLogic::SetDecoration(TableSheetCopy &copy, bool caption, int bit, bool on)
{
    SYOUKEI *r = Current(copy);
    if (!r)
        return;
    // The same bit works on either the caption's or the row's decorations; the other bits of that
    // value are kept.
    int &deco = caption ? r->nCaptionDeco : r->nRowDeco;
    deco = on ? (deco | bit) : (deco & ~bit);
}

void TableTotalsLogic::SetFontOn(TableSheetCopy &copy, bool caption, bool on)
{
    if (SYOUKEI *r = Current(copy))
        (caption ? r->nCaptionFont : r->nRowFont) = on ? 0 : -1;
}

void TableTotalsLogic::SetFont(TableSheetCopy &copy, bool caption, int paletteIndex)
{
    if (SYOUKEI *r = Current(copy))
        (caption ? r->nCaptionFont : r->nRowFont) = paletteIndex;
}

void TableTotalsLogic::SetTextColour(TableSheetCopy &copy, COLORREF colour)
{
    if (SYOUKEI *r = Current(copy))
        r->textColor = colour;
}

void TableTotalsLogic::SetFillOn(TableSheetCopy &copy, bool on)
{
    if (SYOUKEI *r = Current(copy))
        r->fillColor = on ? kWhite : kNoColor;
}

void TableTotalsLogic::SetFillColour(TableSheetCopy &copy, COLORREF colour)
{
    if (SYOUKEI *r = Current(copy))
        r->fillColor = colour;
}

// Returns the text the field should show: the typed text if it was taken, otherwise the previous
// one. An empty field is stored as -1, no width given.
QString TableTotalsLogic::TypeLineWidth(TableSheetCopy &copy, const QString &typed,
                                        const QString &previous)
{
    SYOUKEI *r = Current(copy);
    if (!r)
        return typed;
    if (typed.isEmpty()) {
        r->nLineWidth = -1;
        return typed;
    }
    // A result of 0 from CheckNumberText means the text is acceptable, so toInt runs on a checked
    // number.
    if (designer::CheckNumberText(typed, -1, 127) == 0) {
        r->nLineWidth = typed.toInt();
        return typed;
    }
    return previous;
}

void TableTotalsLogic::SetPageBreak(TableSheetCopy &copy, bool on)
{
    if (SYOUKEI *r = Current(copy))
        r->bPageBreak = on ? 1 : 0;
}

void TableTotalsLogic::SetSegmentCount(TableSheetCopy &copy, int value)
{
    if (SYOUKEI *r = Record(copy, 0); r && tier == 0) {
        r->nSegmentCount = value;
        // Records that the count came from the user. A typed 0 is then shown and refused as 0,
        // whereas a loaded 0 is read as 1.
        segmentTyped = true;
    }
}

void TableTotalsLogic::SetSegmentColumn(TableSheetCopy &copy, int shown)
{
    if (SYOUKEI *r = Record(copy, 0); r && tier == 0)
        r->nSegmentColumn = shown > 0 ? shown - 1 : 0;
}

int TableTotalsLogic::ShownSegmentCount(const TableSheetCopy &copy) const
{
    const SYOUKEI *r = Record(copy, 0);
    if (!r || tier != 0)
        return 0;
    // A stored 0 means one segment to the reader and the run alike.
    return r->nSegmentCount < 1 && !segmentTyped ? 1 : r->nSegmentCount;
}

int TableTotalsLogic::ShownSegmentColumn(const TableSheetCopy &copy) const
{
    const SYOUKEI *r = Record(copy, 0);
    if (!r || tier != 0)
        return 0;
    // A stored 0 shows as 1 and a stored 4 as 5.
    return r->nSegmentColumn < 1 ? 1 : r->nSegmentColumn + 1;
}

// ---------------------------------------------------------------- column kinds

void TableTotalsLogic::FillColumnList(const TableSheetCopy &copy)
{
    const int n = Columns(copy);
    // One cell per column, all without a kind. Without a record for the tier the list stays that
    // way.
    cells.assign(size_t(n), 0);
    const SYOUKEI *r = Current(copy);
    if (!r)
        return;
    for (int c = 1; c <= n; ++c) {
        const int calc = r->calc[size_t(c - 1)];
        int kind = 0;
        // nCalcKind 9 means that each column carries its own kind in calc. Otherwise calc just
        // marks the columns in use and one kind serves them all: with nCalcKind 1, a marked column
        // gets kind 2.
        if (r->nCalcKind == 9)
            kind = calc;
        else if (calc >= 1)
            kind = r->nCalcKind + 1;
        // A value outside the known kinds counts as none, so that cells stays a valid index for
        // the name tables.
        cells[size_t(c - 1)] = kind >= 0 && kind <= 5 ? kind : 0;
    }
}

void TableTotalsLogic::SelectColumn(int shownColumn)
{
    // A column outside the list is ignored and the former selection stays.
    if (shownColumn >= 1 && shownColumn <= int(cells.size()))
        column = shownColumn;
}

int TableTotalsLogic::SelectedKind() const
{
    return column >= 1 && column <= int(cells.size()) ? cells[size_t(column - 1)] : 0;
}

// Puts the kind in the selected cell and adjusts the caption to it. The record's calc is not
// touched until CommitColumnKinds; kind 0 clears the cell and leaves the caption as it is.
void TableTotalsLogic::ChooseKind(TableSheetCopy &copy, int kind)
{
    SYOUKEI *r = Current(copy);
    if (!r)
        return;
    if (kind != 0) {
        QString caption = r->caption;
        if (caption.isEmpty()) {
            // An empty caption gets a default: on tier 1 the name of the calculation, on higher
            // tiers the name of the tier.
            caption = tier == 0 ? KindName(kind) : TierName(tier);
        } else if (tier == 0) {
            // Counted before the new kind is stored, so it covers the columns as they stood before
            // this choice.
            const auto shown = std::count_if(cells.begin(), cells.end(),
                                             [](int k) { return k >= 1; });
            const QString own = KindName(kind);
            for (size_t i = 0; i < std::size(kCaptionNames); ++i) {
                const QString name = text(kCaptionNames[i]);
                // The new kind's own name is passed over, and the first other name found ends the
                // search. A caption 合計 becomes 平均 when kind 2 is chosen with at most one column in
                // use; with two or more it is kept, since one name no longer describes them all.
                if (name == own || !caption.contains(name))
                    continue;
                if (i < 5 && shown <= 1)
                    caption.replace(name, own);
                break;
            }
        }
        r->caption = caption;
    }
    if (column >= 1 && column <= int(cells.size()))
        cells[size_t(column - 1)] = kind;
}

// Writes the cells back in the form FillColumnList reads. It covers the tier on the page, so it
// has to run before tier is changed.
void TableTotalsLogic::CommitColumnKinds(TableSheetCopy &copy)
{
    SYOUKEI *r = Current(copy);
    if (!r)
        return;
    int first = 0;
    bool mixed = false;
    for (int c = 1; c <= int(cells.size()); ++c) {
        const int k = cells[size_t(c - 1)];
        r->calc[size_t(c - 1)] = std::int8_t(k);
        if (k < 1)
            continue;
        if (first == 0)
            first = k;
        else if (k != first)
            mixed = true;
    }
    // Kinds 0, 2, 2 share one kind and give nCalcKind 1, one less than the kind; 1 and 3 differ
    // and give 9. With no kind at all 0 is stored and a message added, but the caller is not
    // stopped.
    r->nCalcKind = mixed ? 9 : (first > 0 ? first - 1 : 0);
    if (first == 0)
        messages << QStringLiteral("集計タイプがどのカラムにも設定されていません\n正しく処理されません");
}

// ---------------------------------------------------------------- ratio lists

void TableTotalsLogic::AddRatio(TableSheetCopy &copy)
{
    if (!Available(copy).ratioAdd)
        return;
    // A new entry starts at column 1 for both total and ratio, because a zero column would be
    // dropped as an unused slot the next time the page is activated.
    ratios[size_t(tier)].push_back(RATIOENTRY{1, 1, 0, 0});
    ShowTier(copy);
}

void TableTotalsLogic::DeleteRatio(TableSheetCopy &copy)
{
    if (RATIOENTRY *e = SelectedRatio()) {
        auto &list = ratios[size_t(tier)];
        // The selected entry is a pointer into the list; its distance from the start gives the
        // position to erase. The pointer is not valid afterwards.
        list.erase(list.begin() + (e - list.data()));
    }
    ShowTier(copy);
}

RATIOENTRY *TableTotalsLogic::SelectedRatio()
{
    // The tier is tested before ratios is indexed, since the tiers beyond kRatioTiers have no
    // list.
    if (tier >= kRatioTiers || ratioRow < 0 || ratioRow >= int(ratios[size_t(tier)].size()))
        return nullptr;
    return &ratios[size_t(tier)][size_t(ratioRow)];
}

QString TableTotalsLogic::RatioCell(const RATIOENTRY &e, int cell)
{
    switch (cell) {
    case 0: return QString::number(e.nTotalColumn);
    // Base 0 has its own text and any other value reads as the overall total; a rule other than 1
    // or 2 likewise reads as none.
    case 1: return QString::number(e.nRatioColumn);
    case 2: return e.nBase == 0 ? QStringLiteral("小中計") : QStringLiteral("総合");
    default:
        return e.nRule == 1 ? QStringLiteral("最大")
                            : e.nRule == 2 ? QStringLiteral("最終") : QStringLiteral("なし");
    }
}

int TableTotalsLogic::kindOf(const TableSheetCopy &copy, int ratioTier, int c) const
{
    // The tier on the page counts as its column list shows it.
    if (ratioTier == tier)
        return c >= 1 && c <= int(cells.size()) ? cells[size_t(c - 1)] : 0;
    const SYOUKEI *r = Record(copy, ratioTier);
    return r && c >= 1 && c <= tablelimits::kColumns ? r->calc[size_t(c - 1)] : 0;
}

// Stops at the first faulty entry, adds one message and returns false. The range tests on the
// total column come before kindOf, so that a column outside the table is reported as such and not
// as one without a total.
bool TableTotalsLogic::CheckRatioEntries(const TableSheetCopy &copy, int ratioTier)
{
    if (ratioTier < 0 || ratioTier >= kRatioTiers)
        return true;
    const int n = Columns(copy);
    const QString name = RatioTierName(ratioTier);
    for (const RATIOENTRY &e : ratios[size_t(ratioTier)]) {
        QString message;
        if (e.nTotalColumn < 1)
            message = QStringLiteral("%1の比率設定の合計列は1以上を設定してください。");
        else if (e.nTotalColumn > n)
            message = QStringLiteral("%1の比率設定の合計列が現在列数を超えています。");
        else if (kindOf(copy, ratioTier, e.nTotalColumn) == 0)
            message = QStringLiteral("%1 の比率設定の列は集計のある列に設定してください。");
        else if (e.nRatioColumn < 1)
            message = QStringLiteral("%1の比率設定の比率列は１以上を設定してください。");
        else if (e.nRatioColumn > n)
            message = QStringLiteral("%1の比率設定の比率列が現在列数を超えています。");
        if (!message.isEmpty()) {
            messages << message.arg(name);
            return false;
        }
    }
    // Tier 1's ratio columns against those of tiers 2-6 that exist (the
    // list of a deleted tier is not written and cannot clash).
    if (!Record(copy, 0))
        return true;
    // This comparison runs whichever tier is being checked, because a change on either side can
    // cause the clash. The message index is other - 1, as tier 1 is not compared with itself.
    for (int other = 1; other < kRatioTiers; ++other) {
        if (!Record(copy, other))
            continue;
        for (const RATIOENTRY &a : ratios[0])
            for (const RATIOENTRY &b : ratios[size_t(other)])
                if (a.nRatioColumn == b.nRatioColumn) {
                    messages << text(kClashMessages[other - 1]);
                    return false;
                }
    }
    return true;
}

// ---------------------------------------------------------------- leaving

bool TableTotalsLogic::ParseBreakColumns(const QString &breakText, int n, SYOUKEI &r)
{
    // The slots are cleared first, so an empty text means no break columns and no earlier number
    // survives behind a shorter list.
    r.breakColumns.fill(0);
    if (breakText.isEmpty())
        return true;
    size_t stored = 0;
    bool tooLarge = false;
    for (const QString &piece : breakText.split(u',')) {
        // Tested before the piece is read, so a piece beyond the last slot is refused even if it
        // is empty.
        if (stored == r.breakColumns.size()) {
            messages << QStringLiteral("ブレーク列は８つまでしか設定できません。");
            focus = BreakText;
            return false;
        }
        // A negative number names no column; it counts as an empty piece.
        // Anything else that is no number (a data title typed for the
        // column) is refused rather than emptied without a word.
        bool isNumber = false;
        const int typed = piece.trimmed().toInt(&isNumber);
        if (!isNumber && !piece.trimmed().isEmpty()) {
            messages << QStringLiteral("ブレーク列は列番号を数字で設定してください。");
            focus = BreakText;
            return false;
        }
        // An empty piece still takes a slot: "5,,3" is stored as 5, 0, 3, and BuildBreakText later
        // shows it as "5,3".
        const int number = std::max(0, isNumber ? typed : 0);
        // The limit goes past the last column by kSpareCells. Reading continues after a number
        // that is too large, so a piece that is not a number, or too many pieces, is reported in
        // preference to it.
        if (number > n + tablelimits::kSpareCells) {
            tooLarge = true;
            continue;
        }
        r.breakColumns[stored++] = number;
    }
    if (tooLarge) {
        messages << QStringLiteral(
            "ブレーク列は列数＋８より大きい値は設定できません。\n設定を見直してください。");
        focus = BreakText;
        return false;
    }
    return true;
}

// Checks the tiers and writes the page's working state into the copy. It returns false at the
// first fault, with a message added and focus naming the field, if there is one. What was written
// before the fault stays in the copy, and the next call writes it again.
bool TableTotalsLogic::Leave(TableSheetCopy &copy)
{
    focus = NoField;
    TBLSETTING &s = copy.s;
    s.HSHIDE = hideDetail ? 1 : 0;
    s.KEISKIPSAME = {skipSame ? 1 : 0, skipSingle ? 1 : 0};
    const int n = Columns(copy);
    // A failure shows the record's own tier, so that the field at fault is
    // the one in front of the user.
    auto failAt = [this, &copy](int level, Field field) {
        focus = field;
        if (level != tier && level >= 0 && level < kTiers) {
            // The kinds of the tier on the page are saved before the page turns to the faulty
            // tier, or FillColumnList would discard them.
            CommitColumnKinds(copy);
            tier = level;
            ShowTier(copy);
            column = 1;
            FillColumnList(copy);
        }
        return false;
    };
    for (size_t i = 0; i < s.Syoukei.size(); ++i) {
        SYOUKEI &r = s.Syoukei[i];
        if (r.nLevel == 0) {
            // The same reading as in ShownSegmentCount: a count below 1 that the user did not type
            // passes as 1 and is left unchanged in the record.
            const int count = r.nSegmentCount < 1 && !segmentTyped ? 1 : r.nSegmentCount;
            if (count < 1 || count > kMaxSegments) {
                messages << QStringLiteral("セグメント数は１～４の間で設定してください。");
                return failAt(0, SegmentCount);
            }
            if (r.nSegmentColumn < 0) {
                messages << QStringLiteral("セグメント列は１以上に設定してください。");
                return failAt(0, SegmentColumn);
            }
            // The stored column counts from 0: with 10 columns, shown column 10 is stored as 9 and
            // passes, while 11 is stored as 10 and is refused.
            if (r.nSegmentColumn >= n || r.nSegmentColumn >= tablelimits::kColumns) {
                messages << QStringLiteral("セグメント列は現在列数より大きい値には設定できません。");
                return failAt(0, SegmentColumn);
            }
        } else {
            // Segments belong to tier 1, so the other records are reset instead of being checked.
            r.nSegmentCount = 0;
            r.nSegmentColumn = 0;
        }
        // The level is tested first because it indexes breakTexts. Parsing writes straight into
        // the record.
        if (r.nLevel >= 0 && r.nLevel < kTiers
            && !ParseBreakColumns(breakTexts[size_t(r.nLevel)], n, r))
            return failAt(r.nLevel, BreakText);
        // kNotSet is tested before the column count, as 9999 would otherwise be reported as too
        // large instead of missing.
        if (r.nCaptionColumn == kNotSet) {
            messages << QStringLiteral("結合開始列は１以上に設定してください。");
            return failAt(r.nLevel, CaptionColumn);
        }
        if (r.nCaptionColumn >= n) {
            messages << QStringLiteral(
                "表示列は列数より大きい値は設定できません。\n設定を見直してください。");
            return failAt(r.nLevel, CaptionColumn);
        }
        // The start counts from 0, so start plus width is the end of the joined cells. With 5
        // columns, start 3 and width 2 reach 5 and pass; width 3 gives 6 and is refused.
        if (r.nCaptionColumn + r.nCaptionWidth > n) {
            messages << QStringLiteral(
                "表示列の結合数が現在列を超えています。\n設定を見直してください。");
            return failAt(r.nLevel, JoinCount);
        }
    }
    // A second pass, so that faults in positions and break columns of any tier are reported before
    // those in ratios, captions and line widths.
    for (size_t i = 0; i < s.Syoukei.size(); ++i) {
        SYOUKEI &r = s.Syoukei[i];
        if (r.nLevel >= 0 && r.nLevel < kRatioTiers) {
            if (!CheckRatioEntries(copy, r.nLevel))
                return failAt(r.nLevel, NoField);
            const auto &list = ratios[size_t(r.nLevel)];
            // Slots beyond the end of the list receive a default entry, so that entries deleted on
            // the page do not linger in the record.
            for (size_t k = 0; k < r.ratios.size(); ++k)
                r.ratios[k] = k < list.size() ? list[k] : RATIOENTRY{};
        } else {
            r.ratios = {};
        }
        if (const qsizetype first = r.caption.indexOf(u'%'); first >= 0) {
            // One placeholder at most is allowed, so any second percent sign is refused, a doubled
            // one included.
            if (r.caption.indexOf(u'%', first + 1) >= 0) {
                messages << QStringLiteral("[%s]は１つしか設定できません。");
                return failAt(r.nLevel, Caption);
            }
            // The size is tested before at() reads the next character, which covers a caption
            // ending in a percent sign. "A%s" passes; "50%" and "%d" are refused.
            if (first + 1 >= r.caption.size() || r.caption.at(first + 1) != u's') {
                messages << QStringLiteral("[%s]の指定が正しくありません。");
                return failAt(r.nLevel, Caption);
            }
        }
        // TypeLineWidth already keeps typed values at -1 or more, so this catches a value that
        // came with the copy.
        if (r.nLineWidth < -1) {
            messages << QStringLiteral("横罫線太さは記入なしか0～127の間に設定してください。");
            return failAt(r.nLevel, LineWidth);
        }
    }
    // Done last, once no check can fail. The kinds of the other tiers were committed when the page
    // left them.
    CommitColumnKinds(copy);
    return true;
}

} // namespace tablepages
