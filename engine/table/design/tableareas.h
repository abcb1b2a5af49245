/*
 * Presents the title, detail or summary settings of a table under one set of member names. areaOf
 * picks the area by relation code and returns references into the settings it was given, so a
 * write through the result changes the table itself and the result must not outlive it.
 * columnEntry then looks up one column's own value in a per-column list, with a fallback for
 * columns that have none.
 */
#pragma once
// The settings of one area of a table (title, detail, summary) by relation
// code, so that the designer's queries and setters treat the three alike.

#include "engine/table/tblprtobj.h"

#include <type_traits>

namespace tabledesign {

constexpr int kRelationTitle = 2;
constexpr int kRelationDetail = 3;
constexpr int kRelationSummary = 4;

// A const `Setting` makes every reference const as well, so one template serves both queries and
// setters.
template <class Setting>
struct AreaOf {
    using Ints = std::conditional_t<std::is_const_v<Setting>, const TBLSETTING::Cols<int>,
                                    TBLSETTING::Cols<int>>;
    template <class T>
    using Ref = std::conditional_t<std::is_const_v<Setting>, const T &, T &>;

    // areaOf fills the members by position. Several neighbours share a type, so a changed order
    // here must be repeated in all three of its lists; the compiler would accept a swap.
    Ref<int> count;
    Ints &align;
    Ints &decoration;
    Ints &vline;
    Ref<int> vpos;
    Ref<int> drawType;
    Ref<std::vector<COLMKAZARI>> vposList;
    Ref<std::vector<COLMKAZARI>> drawTypeList;
    Ref<std::vector<FONTINFO>> fonts;
    Ref<int> fontNumber;
    Ref<COLORREF> fill;
    Ref<COLORREF> text;
    Ref<std::vector<VERCOLORINFO>> textColours;
    Ref<std::vector<VERCOLORINFO>> fillColours;
    Ref<int> pattern;
};

template <class Setting>
AreaOf<Setting> areaOf(Setting &s, int relation)
{
    if (relation == kRelationTitle)
        return {s.TytlcolmCnt, s.tytlappos, s.tytlFontKazari, s.TytlVDot, s.Tytlvpos,
                s.drawTypeTitle, s.TYTLCOLMVPOS, s.TYTLDRAWCOLMTYP, s.TytlFont,
                s.titleFontNumber, s.colorY, s.colorT, s.TytlClmTxColor, s.TytlClmPsColor,
                s.TYTLAMI};
    if (relation == kRelationSummary)
        return {s.BottomColmCnt, s.BottomPos, s.BottomFontKazari, s.BottomTytlVDot,
                s.BottomVpos, s.BtmDrawType, s.BOTTOMCOLMVPOS, s.BOTTOMDRAWCOLMTYP,
                s.BottomFont, s.bottomFontNumber, s.colorM, s.colorB, s.BtmClmTxColor,
                s.BtmClmPsColor, s.BOTTOMAMI};
    // Any code other than title or summary ends up here, not just kRelationDetail.
    return {s.colmCnt, s.appos, s.FontKazari, s.VDOT, s.Vpos, s.drawTypeDetail, s.COLMVPOS,
            s.DRAWCOLMTYP, s.MeiFont, s.detailFontNumber, s.colorP, s.colorC, s.VerTxColor,
            s.VerPsColor, s.AMI};
}

// The value of the first entry for a column, else the default.
inline int columnEntry(const std::vector<COLMKAZARI> &list, int column, int fallback)
{
    // With entries (2, 5) and (2, 7), column 2 gives 5 and column 3 the fallback.
    for (const COLMKAZARI &k : list)
        if (k.nColumn == column)
            return k.nValue;
    return fallback;
}

} // namespace tabledesign
