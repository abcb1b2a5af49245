/*
 * Writes an edited copy of the settings back into a cross table, one group at a time. A group
 * setter lets takeGroup lay its fields over a copy of the table's settings; TakeSettings then
 * compares the block texts of both and, when they differ, records a snapshot, stores the copy and
 * empties PageList. Settings held as kept lines travel as text through copyKept.
 * FinishSheetWriteBack belongs after the setters, because it compares the final block with the
 * text taken before them.
 */
#include "engine/crosstable/design/crosssheet.h"

#include <QStringList>

#include <algorithm>

namespace crossdesign {

namespace {

using namespace crosslimits;

constexpr int kTitleControlKind = 9;
constexpr int kSumTextLength = 10;

// Takes a group of settings over when the block it writes differs: the
// table's settings are saved once for undo before the change.
template <class Copy>
int takeGroup(CClossTblObj &cross, const CrossSettings &wanted, Copy copy)
{
    // Starting from the table's own settings keeps everything outside the group as it is, even
    // where `wanted` differs there.
    CrossSettings next = cross.s;
    copy(next, wanted);
    return TakeSettings(cross, std::move(next));
}

// The lines of `keys` as `from` writes them, read into `to` in place of its own.
void copyKept(CrossSettings &to, const CrossSettings &from, std::initializer_list<const char *> keys,
              CrossFontStyles fonts = {})
{
    for (const char *key : keys) {
        const QString name = QString::fromLatin1(key);
        // Resetting and reading lines may touch this flag, so it is put back after each key;
        // copying a group must not alter what the table says about itself.
        const bool unsupported = to.unsupported;
        // The reset comes first, so a key for which `from` writes no line ends up without one in
        // `to` as well.
        ResetCrossKey(to, name);
        // A key can write several lines, and each is read back on its own.
        for (const QString &line : CrossKeyText(from, name, fonts).split(u'\n', Qt::SkipEmptyParts))
            ReadCrossBlockLine(line, to, 0, 0);
        to.unsupported = unsupported;
    }
}

} // namespace

int TakeSettings(CClossTblObj &cross, CrossSettings next)
{
    // Equality is judged by the written block, not field by field: a difference that does not show
    // in the text counts as no change, and `next` is dropped.
    if (CrossBlockText(next) == CrossBlockText(cross.s))
        return 0;
    // Has to run before the move below, or the snapshot would hold the new settings.
    cross.RecordSettingsSnapshot();
    cross.s = std::move(next);
    cross.PageList.clear();
    return 1;
}

void SetKeptLine(CrossSettings &s, const QString &key, const QString &values)
{
    ResetCrossKey(s, key);
    // The key is already reset here, so an empty value text amounts to a removal.
    if (values.isEmpty())
        return;
    const bool unsupported = s.unsupported;
    // Key "round" with values "5,1" is read as the line !"round",5,1. Both texts are filled in by
    // one arg call, so a percent sign in the values is not taken for a placeholder.
    ReadCrossBlockLine(QStringLiteral("!\"%1\",%2").arg(key, values), s, 0, 0);
    s.unsupported = unsupported;
}

int SetAreaPositions(CClossTblObj &cross, const CrossSettings &wanted)
{
    return takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        s.SubLinkMode = w.SubLinkMode;
        s.pnt = w.pnt;
        s.nextpnt = w.nextpnt;
        s.endline = w.endline;
        s.nextendline = w.nextendline;
        copyKept(s, w, {"SamePg"});
    });
}

int SetLineSettings(CClossTblObj &cross, const CrossSettings &wanted)
{
    return takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        s.Keisendot = w.Keisendot;
        s.OutlineType = w.OutlineType;
        s.TytlHi = w.TytlHi;
        s.TytlKeisendot = w.TytlKeisendot;
        s.TytlKeisensyu = w.TytlKeisensyu;
        s.GyoSenSyu = w.GyoSenSyu;
        s.GYODOT = w.GYODOT;
        s.SpDot = w.SpDot;
        s.DefVerDot = w.DefVerDot;
        copyKept(s, w, {"NGyoCnt"});
    });
}

int SetFonts(CClossTblObj &cross, const CrossSettings &wanted,
             const std::function<void()> &flagGrids)
{
    // Compared before takeGroup, because afterwards the table already holds the wanted font and
    // the difference is gone.
    const bool detail = cross.s.font[1] != wanted.font[1];
    const int changed = takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        s.font[0] = w.font[0];
        s.font[1] = w.font[1];
    });
    // A changed title font alone does not call flagGrids. The callback may be left empty, and
    // calling an empty std::function would throw.
    if (changed && detail && flagGrids)
        flagGrids();
    return changed;
}

int SetDrawTypes(CClossTblObj &cross, const CrossSettings &wanted)
{
    return takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        s.DRAWTYPE = w.DRAWTYPE;
        s.Tytlvpos = w.Tytlvpos;
        s.Vpos = w.Vpos;
    });
}

int SetTitleColors(CClossTblObj &cross, const CrossSettings &wanted)
{
    return takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        s.colorT = w.colorT;
        s.colorY = w.colorY;
    });
}

int SetBodyColors(CClossTblObj &cross, const CrossSettings &wanted)
{
    return takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        s.colorC = w.colorC;
        s.colorP = w.colorP;
        s.colorF = w.colorF;
        s.colorV = w.colorV;
        s.colorH = w.colorH;
        s.bandColor = w.bandColor;
        s.bandSize = w.bandSize;
    });
}

int SetShading(CClossTblObj &cross, const CrossSettings &wanted)
{
    return takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        copyKept(s, w, {"TYTLAMI", "AMI", "BANDAMI"});
    });
}

int SetColumns(CClossTblObj &cross, const CrossSettings &wanted)
{
    // The column lists are taken from `wanted` in one go, so new widths are not left beside old
    // alignments or title texts, and a single snapshot covers them all.
    return takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        s.len = w.len;
        s.appos = w.appos;
        s.VDOT = w.VDOT;
        s.txt = w.txt;
        s.tytlappos = w.tytlappos;
        s.tytlMainappos = w.tytlMainappos;
        s.WIDTH = w.WIDTH;
    });
}

int SetSkipSameLines(CClossTblObj &cross, const CrossSettings &wanted)
{
    return takeGroup(cross, wanted,
                     [](CrossSettings &s, const CrossSettings &w) { s.KEISKIPSAME = w.KEISKIPSAME; });
}

int ReplaceColorLists(CClossTblObj &cross, const CrossSettings &wanted)
{
    return takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        s.VerTxColor = w.VerTxColor;
        s.VerPsColor = w.VerPsColor;
    });
}

int ReplaceColumnStyleLists(CClossTblObj &cross, const CrossSettings &wanted)
{
    // Decoration bytes are written against the fonts, as the form writes them.
    const FormDocument *form = cross.Form;
    // The font styles are worked out from the wanted settings, not the table's present ones, so
    // the decoration bytes are written against the fonts that arrive with them.
    return takeGroup(cross, wanted, [form](CrossSettings &s, const CrossSettings &w) {
        copyKept(s, w, {"TytlClmTxColor", "TytlClmPsColor", "TytlFont", "TYTLDRAWCOLMTYP",
                        "TYTLCOLMVPOS", "MeiFont", "DRAWCOLMTYP", "MojiTate", "DrawMode",
                        "Kinsok", "COLMVPOS", "tytlFontKazari", "FontKazari"},
                 CrossFontStylesOf(w, form));
    });
}

int ReplaceCntrolList(CClossTblObj &cross, const CrossSettings &wanted)
{
    const int changed = takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        s.Cntrol = w.Cntrol;
        // Cut before the comparison, so entries beyond kSlots cannot make an otherwise equal list
        // count as changed.
        if (s.Cntrol.size() > size_t(kSlots))
            s.Cntrol.resize(size_t(kSlots));
    });
    // Runs only once the new list is in the table, and is skipped when nothing was taken over.
    if (changed)
        cross.BuildColumnFlags();
    return changed;
}

int ReplaceSyoukeiList(CClossTblObj &cross, const CrossSettings &wanted)
{
    return takeGroup(cross, wanted,
                     [](CrossSettings &s, const CrossSettings &w) { s.Syoukei = w.Syoukei; });
}

int SetTitleControlText(CClossTblObj &cross, const QString &text)
{
    CrossSettings wanted = cross.s;
    if (text.isEmpty()) {
        // An empty text removes only an entry of this kind; one of another kind stays as it is. A
        // text that is not empty replaces whatever kind was there.
        if (wanted.tytlCntrolKind != kTitleControlKind)
            return 0;
        wanted.tytlCntrolKind = 0;
        wanted.tytlCntrolText.clear();
    } else {
        wanted.tytlCntrolKind = kTitleControlKind;
        wanted.tytlCntrolText = text;
    }
    return takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        s.tytlCntrolKind = w.tytlCntrolKind;
        s.tytlCntrolText = w.tytlCntrolText;
    });
}

int SetSumTexts(CClossTblObj &cross, const CrossSettings &wanted)
{
    return takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        // Cutting happens before the comparison: "ABCDEFGHIJKL" becomes "ABCDEFGHIJ", and a table
        // that already holds those ten characters records nothing.
        s.SumLabel = w.SumLabel.left(kSumTextLength);
        s.SumKey = w.SumKey.left(kSumTextLength);
        s.TytlZoom = w.TytlZoom;
        s.PageSepaClm = w.PageSepaClm;
    });
}

int SetExtraTotalRows(CClossTblObj &cross, const CrossSettings &wanted)
{
    return takeGroup(cross, wanted, [](CrossSettings &s, const CrossSettings &w) {
        s.sumRows = w.sumRows;
        // The rows are cut in the table's copy, since `wanted` is const and keeps its full texts.
        for (CrossSumRow &row : s.sumRows)
            row.text = row.text.left(kSumTextLength);
        s.SlideSetColm = w.SlideSetColm;
    });
}

int SetAllSettings(CClossTblObj &cross, const CrossSettings &wanted)
{
    // Copies every field, yet still goes through the text comparison, so settings that write the
    // same block leave the table untouched.
    const int changed = takeGroup(cross, wanted,
                                  [](CrossSettings &s, const CrossSettings &w) { s = w; });
    if (changed)
        cross.BuildColumnFlags();
    return changed;
}

void FinishSheetWriteBack(CClossTblObj &cross, const QString &before)
{
    // Done even when the block is unchanged, so it stands ahead of the early return.
    cross.ClearTableLink();
    if (CrossBlockText(cross.s) == before)
        return;
    // A table that holds data keeps its field count; otherwise the count follows the new columns,
    // and it is set before the sample rows are made.
    if (!cross.HoldsData)
        cross.FieldCount = cross.s.Columns();
    cross.MakeSampleRows();
    cross.PageList.clear();
}

} // namespace crossdesign
