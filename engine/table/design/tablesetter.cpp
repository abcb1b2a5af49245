// The designer's changes to a table: the property setter, the selection's
// colour, font, display type and vertical position, the list replacements,
// and the undo of one recorded entry. Every change records the old value
// first, under the step the caller opened.

#include "engine/model/designhost.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs_p.h"
#include "engine/table/design/tableareas.h"
#include "engine/table/design/tablecolumns.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>

using namespace tabledesign;
using printobj::setField;

namespace {

// The kind an undo entry is recorded with decides what UndoStep repairs once the value is back: 5
// sets the roundness again, 8 and 31 rebuild the column flags and the frame, 10 and 14 take a list
// from its snapshots. A new kind needs its own branch there if anything is worked out from the
// value.
constexpr int kEntryRound = 5;
constexpr int kEntryText = 6;
constexpr int kEntryLayout = 8;
constexpr int kEntrySetting = 9;
constexpr int kEntryAppended = 10;
constexpr int kEntryList = 14;
constexpr int kEntryRedraw = 31;

// Sub-kinds of a replaced list.
constexpr int kListColour = 1;
// Each sub-kind is also the index of its own stack in m_listSnapshots. UndoStep limits that index
// to 0 to 19, so a sub-kind above 19 would be looked up in the wrong stack.
constexpr int kListKugiri = 2;
constexpr int kListTitleLines = 3;
constexpr int kListControl = 4;
constexpr int kListFont = 5;
constexpr int kListColumnValue = 8;
constexpr int kListSyoukei = 9;
constexpr int kListOffset = 18;

// These comparisons decide whether a list is replaced at all. A difference in a member that its
// comparison leaves out is neither recorded nor stored, because replaceList returns before the
// assignment.
bool sameFontEntries(const FONTINFO &a, const FONTINFO &b)
{
    return a.nColumn == b.nColumn && a.font == b.font;
}
bool sameColour(const VERCOLORINFO &a, const VERCOLORINFO &b)
{
    return a.nColumn == b.nColumn && a.color == b.color;
}
bool sameValue(const COLMKAZARI &a, const COLMKAZARI &b)
{
    return a.nColumn == b.nColumn && a.nValue == b.nValue;
}
bool sameTitleLine(const TYTLKEISENINFO &a, const TYTLKEISENINFO &b)
{
    return a.nColumn == b.nColumn && a.nCount == b.nCount && a.nHeight == b.nHeight
        && a.nWidth == b.nWidth && a.color == b.color && a.text == b.text;
}
bool sameKugiri(const KUGIRI &a, const KUGIRI &b)
{
    return a.nColumn == b.nColumn && a.nDigits == b.nDigits && a.nOffset == b.nOffset
        && a.color == b.color;
}
bool sameControl(const CNTROL &a, const CNTROL &b)
{
    return a.nColumn == b.nColumn && a.text == b.text && a.nNumber == b.nNumber
        && a.bT == b.bT && a.nKind == b.nKind && a.bZ == b.bZ;
}
bool sameOffset(const COLMOFFSET &a, const COLMOFFSET &b)
{
    return a.nColumn == b.nColumn && a.bInUse == b.bInUse && a.x == b.x && a.y == b.y;
}

// The sizes are compared first, so std::equal cannot read past the end of a shorter b. Order
// counts: the same entries in another order make a different list.
template <class T, class Same>
bool sameList(const std::vector<T> &a, const std::vector<T> &b, Same same)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

// Total levels are paired by level, not by position.
bool sameSyoukei(const std::vector<SYOUKEI> &now, const std::vector<SYOUKEI> &wanted)
{
    if (now.size() != wanted.size())
        return false;
    // Levels 1 and 2 held in the opposite order count as the same when the records of each level
    // are equal, so a mere reordering leaves no undo entry.
    for (const SYOUKEI &w : wanted)
        for (const SYOUKEI &c : now)
            if (c.nLevel == w.nLevel && !(c == w))
                return false;
    return true;
}

// The decoration bits of a font: 1 bold, 2 italic, 4 underline, 8 strike-out.
int decorationBits(const CFont &font)
{
    LOGFONT lf{};
    font.GetLogFont(&lf);
    // Only a weight of exactly 700 gives the bold bit. Weight 700 with an underline gives 1 + 4 =
    // 5.
    return (lf.lfWeight == 700 ? 1 : 0) | (lf.lfItalic ? 2 : 0) | (lf.lfUnderline ? 4 : 0)
        | (lf.lfStrikeOut ? 8 : 0);
}

} // namespace

// Replaces `field` by `wanted` unless equal: the old list is kept as an
// undo snapshot of its sub-kind and one entry of kind 14 names it.
template <class T, class Same>
static int replaceList(CTblPrtObj &t, std::vector<T> &field, const std::vector<T> &wanted,
                       Same same, int subKind, int selector1, int selector2)
{
    // An equal list leaves before anything is recorded, so snapshots and undo entries grow
    // together, one of each per replacement.
    if (sameList(field, wanted, same))
        return 0;
    const int step = t.m_undo.CurrentStep();
    std::vector<T> *target = &field;
    // The snapshot keeps the address of the list and a copy of its old contents. Several lists
    // share a sub-kind, such as the colours of the areas, and the address tells the undo which one
    // to fill. `field` must therefore be a list that lives in the table, never a caller's local
    // copy.
    t.m_listSnapshots[size_t(subKind)].push_back(
        [target, copy = field](CTblPrtObj &) { *target = copy; });
    t.m_undo.RecordObjectEx2(kEntryList, subKind, selector2, selector1, nullptr, &t, step);
    field = wanted;
    if (t.Document())
        t.Document()->InvalidateAll();
    return 1;
}

int CTblPrtObj::ReplaceFontList(int area, const std::vector<FONTINFO> &list)
{
    // Area 1 is the title and 3 the summary; any other number falls to the detail list.
    auto &field = area == 1 ? s.TytlFont : area == 3 ? s.BottomFont : s.MeiFont;
    return replaceList(*this, field, list, sameFontEntries, kListFont, area, 0);
}

int CTblPrtObj::ReplaceColorList(int area, int colourKind, const std::vector<VERCOLORINFO> &list)
{
    // areaOf counts one higher than the area given here, so area 1 is relation 2. Its result
    // refers to the lists inside s, which is why replacing through the local `a` changes the table
    // itself.
    const auto a = areaOf(s, area + 1);
    auto &field = colourKind == 1 ? a.fillColours : a.textColours;
    return replaceList(*this, field, list, sameColour, kListColour, area, colourKind);
}

int CTblPrtObj::ReplaceColumnValueList(int type, int area, const std::vector<COLMKAZARI> &list)
{
    std::vector<COLMKAZARI> *field = nullptr;
    const auto a = areaOf(s, area + 1);
    // Types 0 and 1 are looked up in the area asked for. Types 2 to 4 belong to the detail rows,
    // so with another area `field` stays null and the call returns 0 without a record.
    switch (type) {
    case 0: field = &a.drawTypeList; break;
    case 1: field = &a.vposList; break;
    case 2: field = area == 2 ? &s.MojiTate : nullptr; break;
    case 3: field = area == 2 ? &s.DrawMode : nullptr; break;
    case 4: field = area == 2 ? &s.Kinsok : nullptr; break;
    default: break;
    }
    return field ? replaceList(*this, *field, list, sameValue, kListColumnValue, area, type) : 0;
}

int CTblPrtObj::ReplaceTitleLineList(const std::vector<TYTLKEISENINFO> &list)
{
    return replaceList(*this, s.tytlkeisen, list, sameTitleLine, kListTitleLines, 255, 255);
}

int CTblPrtObj::ReplaceKugiriList(const std::vector<KUGIRI> &list)
{
    return replaceList(*this, s.Kugiri, list, sameKugiri, kListKugiri, 255, 255);
}

int CTblPrtObj::ReplaceControlList(const std::vector<CNTROL> &list)
{
    if (!replaceList(*this, s.Cntrol, list, sameControl, kListControl, 255, 255))
        return 0;
    // Done only after a real replacement, flags first and sample rows second, the same order
    // UndoStep keeps when it gives the list back.
    BuildColumnFlags();
    FillSampleRows();
    return 1;
}

int CTblPrtObj::ReplaceSyoukeiList(const std::vector<SYOUKEI> &list)
{
    if (sameSyoukei(s.Syoukei, list))
        return 0;
    // sameSyoukei has already found a difference, so the comparison passed on answers false for
    // every pair and forces the replacement. Two empty lists never get this far.
    replaceList(*this, s.Syoukei, list, [](const SYOUKEI &, const SYOUKEI &) { return false; },
                kListSyoukei, 255, 255);
    PrepareBreakColumns();
    BuildColumnFlags();
    FillSampleRows();
    return 1;
}

int CTblPrtObj::ReplaceOffsetList(const std::vector<COLMOFFSET> &list)
{
    if (!replaceList(*this, s.colmOffset, list, sameOffset, kListOffset, 2, 255))
        return 0;
    // Every entry counts, as when the table is set up from its block.
    BuildColumnFlags();
    return 1;
}

int CTblPrtObj::SetSelectedColor(int kind, COLORREF colour)
{
    const int step = m_undo.CurrentStep();
    int relation, column;
    const bool picked = PickedArea(relation, column);
    auto setInt = [&](COLORREF &field) { return setField(m_undo, this, kEntrySetting, field, colour); };
    // Kind 1 works without a picked area too and then sets colorF. A picked column makes no
    // difference: the colour goes to the whole area, and for the detail rows to two fields, each
    // with its own undo entry when it differs.
    if (kind == 1) {
        if (!picked) {
            setInt(s.colorF);
        } else if (relation == kRelationTitle) {
            setInt(s.colorU);
        } else if (relation == kRelationDetail) {
            setInt(s.colorV);
            setInt(s.colorH);
        } else {
            setInt(s.colorW);
        }
        (void)step;
        return 1;
    }
    // Kind 2 is the fill and kind 5 the text colour. Both need a picked area.
    if ((kind != 2 && kind != 5) || !picked)
        return 0;
    auto a = areaOf(s, relation);
    if (column < 0) {
        setInt(kind == 2 ? a.fill : a.text);
        ClearTableLink();
        return 1;
    }
    // The edit is made on a copy so that ReplaceColorList can compare it with the untouched list
    // and keep the old contents. Edited in place, both would be equal and no undo entry would be
    // written.
    std::vector<VERCOLORINFO> list = kind == 2 ? a.fillColours : a.textColours;
    auto own = std::find_if(list.begin(), list.end(),
                            [&](const VERCOLORINFO &v) { return v.nColumn == column; });
    // A fill of -1 removes the column's own entry instead of storing a colour. If the column has
    // none, the list stays equal and nothing is recorded. A text colour of -1 has no such meaning
    // here.
    if (kind == 2 && colour == COLORREF(-1)) {
        if (own != list.end())
            list.erase(own);
    } else if (own != list.end()) {
        own->color = colour;
    } else {
        list.push_back({column, colour});
    }
    // The relation less one is the area, which ReplaceColorList turns back into the relation; 1
    // asks for the fill list and 0 for the text list.
    ReplaceColorList(relation - 1, kind == 2 ? 1 : 0, list);
    ClearTableLink();
    return 1;
}

// With a whole area picked, the font is stored as its number in the document and its decoration
// bits go to each column. With one column picked, the font goes into that column's entry of the
// area's list and only that column's bits change.
int CTblPrtObj::SetSelectedFont(CFont *font)
{
    int relation, column;
    if (!font || !PickedArea(relation, column))
        return 0;
    auto a = areaOf(s, relation);
    const int bits = decorationBits(*font);
    if (column < 0) {
        for (int c = 0; c < std::clamp(a.count, 0, tablelimits::kColumns); ++c)
            setField(m_undo, this, kEntrySetting, a.decoration[size_t(c)], bits);
        const int number = m_pDoc ? m_pDoc->FindFontIndex(font) : -1;
        // A font the document does not find, or a table without a document, gives a negative
        // number, and the area then keeps the font number it had.
        if (number >= 0)
            setField(m_undo, this, kEntrySetting, a.fontNumber, number);
        if (relation == kRelationDetail) {
            // The fitted width is worked out again from the new font.
            s.WIDTH = 0;
            m_bRemeasure = 1;
        }
        return 1;
    }
    std::vector<FONTINFO> list = a.fonts;
    const FontRef ref = m_pDoc ? m_pDoc->FontRefOf(font) : FontRef::Unowned(font);
    auto own = std::find_if(list.begin(), list.end(),
                            [&](const FONTINFO &f) { return f.nColumn == column; });
    if (own != list.end())
        own->font = ref;
    else
        list.push_back({column, ref});
    ReplaceFontList(relation - 1, list);
    setField(m_undo, this, kEntrySetting, a.decoration[size_t(column)], bits);
    return 1;
}

int CTblPrtObj::SetSelectedDrawTypeOrVpos(int value, int vpos)
{
    int relation, column;
    if (!PickedArea(relation, column))
        return 0;
    auto a = areaOf(s, relation);
    // For a whole area only the low byte is kept, so 0x103 is stored as 3. A column's own entry
    // takes the value as given.
    if (column < 0)
        return setField(m_undo, this, kEntrySetting, vpos ? a.vpos : a.drawType, value & 0xFF);
    std::vector<COLMKAZARI> list = vpos ? a.vposList : a.drawTypeList;
    auto own = std::find_if(list.begin(), list.end(),
                            [&](const COLMKAZARI &k) { return k.nColumn == column; });
    if (own != list.end())
        own->nValue = value;
    else
        list.push_back({column, value});
    ReplaceColumnValueList(vpos ? 1 : 0, relation - 1, list);
    return 1;
}

// A result of 1 does not always mean that something changed: Rect, Font and LineWidth return 1
// whatever was stored. The cases that return set() directly pass on its own result.
int CTblPrtObj::SetProperty(const PROPVALUE &p, int columnArgument)
{
    auto set = [&](int &field, int value, int kind = kEntrySetting) {
        return setField(m_undo, this, kind, field, value);
    };
    int relation = 0, column = -1;
    // With an area picked, a negative column means the area as a whole; the cases below rely on
    // this.
    const bool picked = PickedArea(relation, column);
    switch (PropertyId(p.id)) {
    case PropertyId::Color: return SetSelectedColor(p.subId, COLORREF(p.colour));
    case PropertyId::Rect: return 1;
    case PropertyId::CornerSize: {
        // The value is cut to 16 signed bits, so 65535 becomes -1. m_roundness repeats it for both
        // directions and has to follow each change, as it does in UndoStep for entries of kind 5.
        if (!set(s.round, std::int16_t(p.value), kEntryRound))
            return 0;
        m_roundness = SIZE{s.round, s.round};
        return 1;
    }
    case PropertyId::CornerFlags: return set(s.roundLetters, p.value & 0xFF, kEntryRound);
    case PropertyId::Font:
        SetSelectedFont(p.font);
        ClearTableLink();
        return 1;
    case PropertyId::Style: {
        if (!picked)
            return 0;
        auto a = areaOf(s, relation);
        const int first = column < 0 ? 0 : column;
        const int last = column < 0 ? std::clamp(a.count, 0, tablelimits::kColumns) : column + 1;
        // The bits are toggled: those of p.value already set are cleared, otherwise all of them
        // are added. With underline, 4, a 5 becomes 1 and a 1 becomes 5. Each column is judged by
        // itself, so in a mixed area some columns gain the underline while others lose it.
        for (int c = first; c < last; ++c) {
            const int old = a.decoration[size_t(c)];
            set(a.decoration[size_t(c)], (old & p.value) ? old - (old & p.value) : old | p.value);
        }
        return 1;
    }
    case PropertyId::HAlign: {
        // Without a pick the column comes from the caller, so it is checked before it serves as an
        // index, and the value goes to appos instead of an area's own alignment.
        if (!picked) {
            if (columnArgument < 0 || columnArgument >= tablelimits::kColumns)
                return 0;
            set(s.appos[size_t(columnArgument)], p.value);
            return 1;
        }
        auto a = areaOf(s, relation);
        if (column >= 0) {
            set(a.align[size_t(column)], p.value);
        } else if (p.subId == -1) {
            for (int c = 0; c < std::clamp(a.count, 0, tablelimits::kColumns); ++c)
                set(a.align[size_t(c)], p.value);
        }
        return 1;
    }
    case PropertyId::DispType: return SetSelectedDrawTypeOrVpos(p.value, 0);
    case PropertyId::Pattern:
        if (!picked)
            return 0;
        set(areaOf(s, relation).pattern, p.value);
        return 1;
    case PropertyId::LineKind:
        if (!picked || relation != kRelationDetail || column >= 0)
            return 0;
        set(s.GyoSenSyu, p.value);
        // A line kind other than 0 fixes the width at 1, and the LineWidth case then leaves GYODOT
        // alone until the kind is 0 again.
        if (p.value != 0)
            set(s.GYODOT, 1);
        return 1;
    case PropertyId::LineWidth: {
        if (!picked) {
            set(s.Keisendot, p.value);
        } else if (column >= 0) {
            set(areaOf(s, relation).vline[size_t(column)], p.value);
        } else if (relation == kRelationTitle) {
            // The title's width is taken only while its line kind is 0; the detail rows follow the
            // same rule below.
            if (s.TytlKeisensyu == 0)
                set(s.TytlKeisendot, p.value);
        } else if (relation == kRelationDetail) {
            if (s.GyoSenSyu == 0)
                set(s.GYODOT, p.value);
        } else {
            set(s.BottomKeisendot, p.value);
        }
        return 1;
    }
    case PropertyId::TextOrTag: {
        const int c = m_nEditTitleColumn;
        if (c < 0 || c >= s.TytlcolmCnt)
            return 0;
        // The list grows only as far as the edited column, so column 4 needs 5 entries. The check
        // above bounds that growth by the title's column count.
        if (int(s.titleTexts.size()) <= c)
            s.titleTexts.resize(size_t(c) + 1);
        return printobj::setText(m_undo, this, s.titleTexts[size_t(c)], p.text, kEntryText);
    }
    case PropertyId::VAlign: return SetSelectedDrawTypeOrVpos(p.value, 1);
    case PropertyId::MergeStart: return set(s.Marg[0], std::int16_t(p.value));
    case PropertyId::MergeEnd: return set(s.Marg[1], std::int16_t(p.value));
    case PropertyId::MergeInterval: return set(s.Marg[2], std::int16_t(p.value));
    case PropertyId::MergeLineKind: return set(s.Marg[3], std::int16_t(p.value));
    // This one is cut to 8 signed bits, unlike the 16 of its neighbours, so 200 is stored as -56.
    case PropertyId::MergeLineWidth: return set(s.Marg[4], std::int8_t(p.value));
    case PropertyId::MergeStart2: return set(s.SinglMarg[0], std::int16_t(p.value));
    case PropertyId::MergeEnd2: return set(s.SinglMarg[1], std::int16_t(p.value));
    default: return 0;
    }
}

int CTblPrtObj::OnFontRemoved(int number)
{
    int changed = 0;
    // The fonts behind a removed one move down by one: with font 3 removed, a total row's 5
    // becomes 4, and a total row that used 3 gets -1.
    auto lower = [&](int &field) {
        if (field > number)
            changed |= setField(m_undo, this, kEntrySetting, field, field - 1);
        else if (field == number)
            // A total row must not silently take the next font of the table.
            changed |= setField(m_undo, this, kEntrySetting, field, -1);
    };
    for (int *area : {&s.titleFontNumber, &s.detailFontNumber, &s.bottomFontNumber})
        if (*area > number)
            changed |= setField(m_undo, this, kEntrySetting, *area, *area - 1);
    for (SYOUKEI &rec : s.Syoukei) {
        lower(rec.nCaptionFont);
        lower(rec.nRowFont);
    }
    return changed;
}

// Takes back one entry and then brings the values worked out from it into line. `kind` must be the
// kind of the last entry, since it chooses the branch before the entry is read.
void CTblPrtObj::UndoStep(int kind, int pageShown)
{
    // What was picked may no longer be there.
    ClearTableLink();
    bool refresh = false;
    if (kind == kEntryList || kind == kEntryAppended) {
        if (m_undo.UndoLast() >= 0) {
            const int subKind = m_undo.Current().valueKind;
            auto &snapshots = m_listSnapshots[size_t(std::clamp(subKind, 0, 19))];
            // The last snapshot of the sub-kind belongs to the entry just undone, because
            // replaceList pushes one per entry and undo runs backwards. It is run before it is
            // popped, as popping destroys the copy it holds.
            if (!snapshots.empty()) {
                snapshots.back()(*this);
                snapshots.pop_back();
            }
            if (subKind == kListControl || subKind == kListSyoukei
                       || subKind == kListOffset) {
                PrepareBreakColumns();
                BuildColumnFlags();
                refresh = true;
            }
        }
    } else {
        // The address is fetched before the undo takes the entry away. It is only compared below,
        // to see which field came back, and with no entry it stays null and matches none.
        const void *address = m_undo.Count() > 0 ? m_undo.PeekLast()->address : nullptr;
        m_undo.UndoLast();
        if (kind == kEntryRound)
            m_roundness = SIZE{s.round, s.round};
        if (kind == kEntryLayout || kind == kEntryRedraw) {
            // A count or width given back: the columns' flags and the frame
            // follow, as after the change itself.
            PrepareBreakColumns();
            BuildColumnFlags();
            FrameFollowsColumns(*this);
            refresh = true;
        }
        if (address == &s.detailFontNumber)
            m_bRemeasure = 1;
        if (address == &s.TytlHi)
            m_table.titleHeight = s.TytlHi;
        // The summary height hangs on two fields, so giving back either one works it out again.
        // Without summary columns it is 0.
        if (address == &s.BottomHi || address == &s.BottomColmCnt)
            m_table.summaryHeight = s.BottomColmCnt > 0 ? s.BottomHi : 0;
    }
    if (refresh)
        FillSampleRows();
    m_areaOrigin = pageShown > 1 ? s.nextpnt : s.pnt;
    // The canvas's frame follows the restored area at once, so that a move
    // before the next drawing starts from where the table is.
    const RECT frame = MakeNormalRect(m_rect);
    // The frame keeps its width and moves to the restored origin. With a pitch of 10, an origin x
    // of 100 and a width of 300, left is 95 and right 395.
    const int left = m_areaOrigin.x - m_nCharPitch / 2;
    m_rect = RECT{left, m_areaOrigin.y, left + (frame.right - frame.left),
                  -(pageShown > 1 ? s.nextendline : s.endline)};
    // The bottom is the smaller number here, and the frame stays at least one unit high. A top of
    // -200 with an end line of 150 would put the bottom at -150, so it becomes -201.
    if (m_rect.bottom >= m_rect.top)
        m_rect.bottom = m_rect.top - 1;
}

int CTblPrtObj::SetLineSettings(const LineSettings &v)
{
    int changed = 0;
    // The text fields are read with toInt, which gives 0 for empty or non-numeric text. An empty
    // nGyoWidth is caught first and stored as -1, which keeps it apart from a typed 0.
    auto set = [&](int &field, int value) {
        changed |= setField(m_undo, this, kEntrySetting, field, value);
    };
    set(s.Keisendot, v.Keisendot);
    set(s.OutlineType, v.OutlineType);
    set(s.TytlHi, v.TytlHi);
    set(s.TytlKeisendot, v.TytlKeisendot);
    set(s.TytlKeisensyu, v.TytlKeisensyu);
    set(s.GyoSenSyu, v.GyoSenSyu);
    set(s.GYODOT, v.GYODOT.trimmed().toInt());
    set(s.SpDot, v.SpDot);
    if (s.BottomHi != v.BottomHi) {
        set(s.BottomHi, v.BottomHi);
        // The canvas's copy of the summary height follows.
        m_table.summaryHeight = s.BottomColmCnt > 0 ? s.BottomHi : 0;
    }
    set(s.BottomKeisendot, v.BottomKeisendot);
    set(s.DefVerDot, v.DefVerDot.trimmed().toInt());
    set(s.NGyoCnt[0], v.nGyoCount.trimmed().toInt());
    set(s.NGyoCnt[1], v.nGyoWidth.trimmed().isEmpty() ? -1 : v.nGyoWidth.trimmed().toInt());
    // The sheet offers the double line as its fourth entry.
    set(s.NGyoCnt[2], v.nGyoKind == 3 ? 9 : v.nGyoKind);
    set(s.BottomKeisensyu, v.BottomKeisensyu);
    if (changed && Document())
        Document()->InvalidateAll();
    return changed;
}

int CTblPrtObj::SetKurikosi(int kind, const QString &text, int value)
{
    int changed = setField(m_undo, this, kEntrySetting, s.KurikosiKind, kind);
    // Joined with |= so that each value is compared and stored even when an earlier one has
    // already changed.
    changed |= printobj::setText(m_undo, this, s.Kurikosi, text, kEntrySetting);
    changed |= setField(m_undo, this, kEntrySetting, s.KurikosiColumn, value);
    if (changed && Document())
        Document()->InvalidateAll();
    return changed;
}
