/*
 * Translates a cross table's settings into the ordinary table's sheet copy and back, so that the
 * table pages can edit a cross table. SeedCrossSheet fills the copy, along with the state for the
 * cross page; TakeTablePages later carries the table part into a CrossSettings. Plain fields are
 * assigned directly, while values held as kept text lines are compared with a baseline rebuilt
 * from the current settings and rewritten only on a difference. Both directions build the column
 * lists through columnListsOf, which is what makes an untouched list compare equal.
 * ReconcileColumnCounts finally fits the fixed and repeated counts to the columns deleted
 * meanwhile.
 */
#include "designer/props/pages/cross/crosssheetcopy.h"

#include "designer/props/sheetworkcopy.h"
#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crossstyle.h"
#include "engine/base/formgrammar.h"
#include "engine/crosstable/design/crosskept.h"
#include "engine/crosstable/design/crosssheet.h"
#include "engine/model/formdocument.h"
#include "engine/run/showctrl.h"
#include "engine/table/design/tablesheet.h"

#include <algorithm>

namespace crosssheet {

namespace {

using namespace crosslimits;

constexpr int kTitleControlKind = 9;

// Order and duplicates are preserved, which the position-by-position comparison in sameEntries
// relies on.
std::vector<VERCOLORINFO> tableColours(const std::vector<CrossColorPair> &pairs)
{
    std::vector<VERCOLORINFO> out;
    for (const CrossColorPair &p : pairs)
        out.push_back(VERCOLORINFO{p.column, p.color});
    return out;
}

// Entries past kSlots are dropped from the end of the list.
std::vector<CrossColorPair> crossColours(const std::vector<VERCOLORINFO> &list)
{
    std::vector<CrossColorPair> out;
    for (const VERCOLORINFO &e : list) {
        if (int(out.size()) < kSlots)
            out.push_back(CrossColorPair{e.nColumn, e.color});
    }
    return out;
}

std::vector<COLMKAZARI> tableValues(const std::vector<CrossColumnValue> &list)
{
    std::vector<COLMKAZARI> out;
    for (const CrossColumnValue &v : list)
        out.push_back(COLMKAZARI{v.column, v.value});
    return out;
}

std::vector<FONTINFO> tableFonts(const std::vector<CrossColumnValue> &list,
                                 const FormDocument *doc)
{
    std::vector<FONTINFO> out;
    // Without a document each entry still appears, with an empty font, so the column numbers are
    // not lost.
    for (const CrossColumnValue &v : list)
        out.push_back(FONTINFO{v.column, doc ? doc->FontRefAt(v.value) : FontRef()});
    return out;
}

void seedStyles(TBLSETTING::Cols<int> &to, const std::array<int, kSlots> &from)
{
    // Negative styles become 0. The baseline passes through here as well, so this correction alone
    // does not count as an edit.
    for (int c = 0; c < kSlots; ++c)
        to[size_t(c)] = std::max(0, from[size_t(c)]);
}

// The per-column lists as the table pages edit them, from the kept lines.
struct ColumnLists {
    std::vector<FONTINFO> titleFonts, bodyFonts;
    std::vector<VERCOLORINFO> titleText, titleFill;
    std::vector<COLMKAZARI> titleDrawTypes, titleVpos, drawTypes, vpos, vertical, richText,
        lineRules;
    TBLSETTING::Cols<int> titleStyles{}, bodyStyles{};
};

// Runs once when seeding and again when taking the pages back. Any conversion added here then
// applies to both sides; one added only to the seeding would make untouched lists look edited.
ColumnLists columnListsOf(const CrossStyle &style, const FormDocument *doc)
{
    ColumnLists l;
    l.titleFonts = tableFonts(style.titleFonts, doc);
    l.bodyFonts = tableFonts(style.bodyFonts, doc);
    l.titleText = tableColours(style.titleTextColors);
    l.titleFill = tableColours(style.titleFillColors);
    l.titleDrawTypes = tableValues(style.titleDrawTypes);
    l.titleVpos = tableValues(style.titleVpos);
    l.drawTypes = tableValues(style.drawTypes);
    l.vpos = tableValues(style.vpos);
    l.vertical = tableValues(style.vertical);
    l.richText = tableValues(style.richText);
    l.lineRules = tableValues(style.lineRules);
    seedStyles(l.titleStyles, style.titleStyles);
    seedStyles(l.bodyStyles, style.bodyStyles);
    return l;
}

bool sameFonts(const std::vector<FONTINFO> &a, const std::vector<FONTINFO> &b)
{
    // The form of std::equal with both ends also compares lengths, so an added or removed entry
    // counts as a change, and so does a new order.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const FONTINFO &x, const FONTINFO &y) {
                          return x.nColumn == y.nColumn && x.font == y.font;
                      });
}

bool sameEntries(const std::vector<COLMKAZARI> &a, const std::vector<COLMKAZARI> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const COLMKAZARI &x, const COLMKAZARI &y) {
                          return x.nColumn == y.nColumn && x.nValue == y.nValue;
                      });
}

bool sameEntries(const std::vector<VERCOLORINFO> &a, const std::vector<VERCOLORINFO> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const VERCOLORINFO &x, const VERCOLORINFO &y) {
                          return x.nColumn == y.nColumn && x.color == y.color;
                      });
}

// A changed list goes back as its kept line; an untouched one keeps its text.
void takeValues(CrossSettings &w, const char *key, const std::vector<COLMKAZARI> &now,
                const std::vector<COLMKAZARI> &seeded)
{
    if (sameEntries(now, seeded))
        return;
    std::vector<crossdesign::KeptPair> pairs;
    // The whole list is written again, not just the entries that differ.
    for (const COLMKAZARI &e : now)
        pairs.push_back({e.nColumn, e.nValue});
    crossdesign::SetKeptLine(w, QString::fromLatin1(key), crossdesign::PairValues(pairs).join(u','));
}

void takeColours(CrossSettings &w, const char *key, const std::vector<VERCOLORINFO> &now,
                 const std::vector<VERCOLORINFO> &seeded)
{
    if (sameEntries(now, seeded))
        return;
    // Column and colour alternate in one flat list, so two entries give four values.
    QStringList values;
    for (const VERCOLORINFO &e : now)
        values << QString::number(e.nColumn) << formfile::colorText(e.color);
    crossdesign::SetKeptLine(w, QString::fromLatin1(key), values.join(u','));
}

// Font entries by the form's font number; an entry whose font the form does
// not hold keeps the number it was read with.
void takeFonts(CrossSettings &w, const char *key, const std::vector<FONTINFO> &now,
               const std::vector<FONTINFO> &seeded, const std::vector<CrossColumnValue> &read,
               const FormDocument *doc)
{
    // Without a document a font cannot be turned into its number, so the line is left as it is.
    if (!doc || sameFonts(now, seeded))
        return;
    QStringList values;
    for (const FONTINFO &e : now) {
        int number = e.font ? doc->FindFontIndex(e.font.get()) : -1;
        // The fallback looks the number up by column in the list as read. If column 4 was read
        // with font 7 and the form cannot find its font now, 7 is written again.
        if (number < 0)
            number = CrossColumnLookup(read, e.nColumn, -1);
        // An entry with neither a found font nor an earlier number is left out, column and all, so
        // the pairs stay aligned.
        if (number >= 0)
            values << QString::number(e.nColumn) << QString::number(number);
    }
    crossdesign::SetKeptLine(w, QString::fromLatin1(key), values.join(u','));
}

void takeStyles(CrossSettings &w, const char *key, const TBLSETTING::Cols<int> &now,
                const TBLSETTING::Cols<int> &seeded, int columns)
{
    if (now == seeded)
        return;
    QStringList values;
    // Styles are written by position, one for each column, so a column without style still needs
    // its 0: three columns might give "1,0,2". The clamp keeps the index inside the array, and the
    // mask keeps the low eight bits, so 259 would be written as 3.
    for (int c = 0; c < std::clamp(columns, 0, kSlots); ++c)
        values << QString::number(now[size_t(c)] & 0xFF);
    crossdesign::SetKeptLine(w, QString::fromLatin1(key), values.join(u','));
}

} // namespace

// Reads the live table without changing it and replaces both the table copy and the cross state,
// so it can run again on a used sheet copy.
void SeedCrossSheet(SheetColumnCopy &copy, CShowCtrl &engine, const CClossTblObj &cross)
{
    const CrossSettings &s = cross.s;
    const CrossStyle style = CrossStyleOf(s);
    // The clamp bounds the number of title texts taken from the fixed-size slot arrays.
    const int columns = std::clamp(s.Columns(), 0, kSlots);

    tabledesign::TableSheetCopy table;
    TBLSETTING &t = table.s;
    table.printType = CClossTblObj::kPrintType;
    table.halfPitch = cross.CellWidth / 2;
    // The spacing counts twice, above and below the text: a font height of 30 with a spacing of 5
    // gives a pitch of 40.
    table.rowPitch = cross.FontHeight + 2 * s.SpDot;
    table.fittedFontHeight = cross.FontHeight;
    table.crossWrap = s.Orikaesi;
    table.dataBreak = engine.HasDataBreak(3) ? 1 : 0;
    t.pnt = s.pnt;
    t.nextpnt = s.nextpnt;
    t.endline = s.endline;
    t.nextendline = s.nextendline;
    t.SamePg = style.samePages;
    t.drawTypeTitle = s.DRAWTYPE[0];
    t.drawTypeDetail = s.DRAWTYPE[1];
    t.GyoSenSyu = s.GyoSenSyu;
    t.bandColor = s.bandColor;
    // The band size travels in the table's bandStart field; TakeTablePages takes it back from
    // there, so both places must agree.
    t.bandStart = s.bandSize;
    t.GYODOT = s.GYODOT;
    t.NGyoCnt = {style.everyN, style.everyNWidth, style.everyNKind};
    t.Marg = s.Marg;
    t.SinglMarg[0] = style.singleMerge;
    t.OutlineType = s.OutlineType;
    t.SpDot = s.SpDot;
    t.Keisendot = s.Keisendot;
    t.colmCnt = t.TytlcolmCnt = columns;
    // Cleared first because the loop appends one text for each column, which leaves the list
    // exactly as long as the column count.
    t.titleTexts.clear();
    for (int c = 0; c < kSlots; ++c) {
        t.appos[size_t(c)] = s.appos[size_t(c)];
        // The cross table has one width per column, used here for title and body alike. On the way
        // back only len is read, so a change to tytllen alone is not carried over.
        t.len[size_t(c)] = t.tytllen[size_t(c)] = s.len[size_t(c)];
        t.VDOT[size_t(c)] = s.VDOT[size_t(c)];
        t.tytlappos[size_t(c)] = s.tytlappos[size_t(c)];
        if (c < columns)
            t.titleTexts.push_back(s.txt[size_t(c)]);
    }
    t.colorC = s.colorC;
    t.colorP = s.colorP;
    t.colorF = s.colorF;
    t.colorV = s.colorV;
    t.colorH = s.colorH;
    t.colorT = s.colorT;
    t.colorY = s.colorY;
    t.Tytlvpos = s.Tytlvpos;
    t.Vpos = s.Vpos;
    t.TytlHi = s.TytlHi;
    t.TytlKeisendot = s.TytlKeisendot;
    t.TytlKeisensyu = s.TytlKeisensyu;
    t.DefVerDot = s.DefVerDot;
    t.round = style.round;
    t.roundLetters = style.roundFlags;
    t.WIDTH = s.WIDTH;
    t.TYTLAMI = style.titleFill;
    t.AMI = style.detailFill;
    t.BANDAMI = style.bandFill;
    t.KEISKIPSAME[0] = s.KEISKIPSAME;
    t.titleFontNumber = s.font[0];
    t.detailFontNumber = s.font[1];
    t.VerTxColor = tableColours(s.VerTxColor);
    t.VerPsColor = tableColours(s.VerPsColor);
    t.Cntrol = s.Cntrol;
    t.Syoukei = s.Syoukei;
    // The per-column fonts, colours, draw types, positions, vertical writing,
    // rich text, line rules and decorations the table keeps as read.
    ColumnLists lists = columnListsOf(style, &engine.m_doc);
    // These lists are moved, not copied, so they must not be read from the local variable
    // afterwards.
    t.TytlFont = std::move(lists.titleFonts);
    t.MeiFont = std::move(lists.bodyFonts);
    t.TytlClmTxColor = std::move(lists.titleText);
    t.TytlClmPsColor = std::move(lists.titleFill);
    t.TYTLDRAWCOLMTYP = std::move(lists.titleDrawTypes);
    t.TYTLCOLMVPOS = std::move(lists.titleVpos);
    t.DRAWCOLMTYP = std::move(lists.drawTypes);
    t.COLMVPOS = std::move(lists.vpos);
    t.MojiTate = std::move(lists.vertical);
    t.DrawMode = std::move(lists.richText);
    t.Kinsok = std::move(lists.lineRules);
    t.tytlFontKazari = lists.titleStyles;
    t.FontKazari = lists.bodyStyles;
    t.SinglMarg[1] = 0;
    {
        // Only the second number of the kept line is read here, the first having come through the
        // style: "3,5" sets this slot to 5. A line with fewer than two values leaves the 0 set
        // above.
        const QStringList merge = crossdesign::KeptValues(s, QStringLiteral("SinglMarg"));
        if (merge.size() > 1)
            t.SinglMarg[1] = formfile::parseInt(merge[1]);
    }
    // The reference t points into the local table, so settings have to be made before this move;
    // anything written through t later would not reach the sheet.
    copy.table = std::move(table);
    // The shared column pages (data control, merged display) edit the same
    // copy as the table pages; the write-back takes its lists from there.
    copy.BindCommonPagesToTable();

    crossdesign::CrossSheetState &state = copy.crossSheet;
    // Reset in full because some fields below are set only under a condition; an earlier title
    // control text would otherwise remain.
    state = crossdesign::CrossSheetState();
    state.s = s;
    state.active = true;
    // The sub table reads the additional CSV, the main table the distributor's data.
    state.dataSource = s.ClossNo == 1 ? 1 : 0;
    // These two rows are the limits for the title rows on the cross page; which one applies
    // depends on the data source chosen above.
    state.dataSkipRows = engine.m_doc.data.m_nDistSkipLines;
    state.detailStartRow = engine.m_doc.data.m_nAddCsvS[0];
    // The main table may be linked under the sub table when it stands below
    // the sub table's title; a link already on stays offered, so that it can
    // be taken off again.
    state.showLinkCheck = false;
    if (s.ClossNo == 0) {
        // With the sub table at y 500 and a title height of 80 the limit is 400: a main table at
        // 399 gets the check box, one at 400 only if its link is already on. Without a sub table
        // it stays hidden.
        if (const CClossTblObj *sub = engine.FormCrossTable(1))
            state.showLinkCheck =
                s.pnt.y < sub->s.pnt.y - sub->s.TytlHi - 20 || s.SubLinkMode != 0;
    }
    if (s.tytlCntrolKind == kTitleControlKind)
        state.titleControlText = s.tytlCntrolText;
    copy.cross = CrossPageDataFromSettings(s);
}

// Here current is the baseline for telling what was edited and w is what gets written. The
// baseline should be the settings the sheet was seeded from, since a kept line is rewritten
// wherever the pages differ from it.
void TakeTablePages(const tabledesign::TableSheetCopy &table, const CrossSettings &current,
                    CrossSettings &w, const FormDocument *doc)
{
    const TBLSETTING &t = table.s;
    // The style is taken before the first write to w, and current is not read again after this.
    const CrossStyle style = CrossStyleOf(current);
    w.pnt = t.pnt;
    w.nextpnt = t.nextpnt;
    w.endline = t.endline;
    w.nextendline = t.nextendline;
    // Kept lines change only when their value did: an untouched form keeps its text.
    if (t.SamePg != style.samePages)
        crossdesign::SetKeptLine(w, QStringLiteral("SamePg"),
                                 t.SamePg > 0 ? QString::number(t.SamePg) : QString());
    w.DRAWTYPE = {t.drawTypeTitle, t.drawTypeDetail};
    w.GyoSenSyu = t.GyoSenSyu;
    w.bandColor = t.bandColor;
    w.bandSize = t.bandStart;
    w.GYODOT = t.GYODOT;
    // The three numbers share one line, so a change to any of them rewrites all three, as in
    // "5,2,1"; a first number of 0 or less passes an empty text instead.
    if (t.NGyoCnt[0] != style.everyN || t.NGyoCnt[1] != style.everyNWidth
        || t.NGyoCnt[2] != style.everyNKind)
        crossdesign::SetKeptLine(w, QStringLiteral("NGyoCnt"),
                                 t.NGyoCnt[0] > 0 ? QStringLiteral("%1,%2,%3")
                                                        .arg(t.NGyoCnt[0])
                                                        .arg(t.NGyoCnt[1])
                                                        .arg(t.NGyoCnt[2])
                                                  : QString());
    w.OutlineType = t.OutlineType;
    w.SpDot = t.SpDot;
    w.Keisendot = t.Keisendot;
    // This is the count after the pages' edits and can be smaller than the one w still holds.
    const int columns = std::clamp(t.colmCnt, 0, kSlots);
    for (int c = 0; c < kSlots; ++c) {
        w.appos[size_t(c)] = t.appos[size_t(c)];
        w.len[size_t(c)] = t.len[size_t(c)];
        w.VDOT[size_t(c)] = t.VDOT[size_t(c)];
        w.tytlappos[size_t(c)] = t.tytlappos[size_t(c)];
        // The second test guards against a title list shorter than the column count; slots without
        // a text keep what w had.
        if (c < columns && c < int(t.titleTexts.size()))
            w.txt[size_t(c)] = t.titleTexts[size_t(c)];
    }
    w.colorC = t.colorC;
    w.colorP = t.colorP;
    w.colorF = t.colorF;
    w.colorV = t.colorV;
    w.colorH = t.colorH;
    w.colorT = t.colorT;
    w.colorY = t.colorY;
    w.Tytlvpos = t.Tytlvpos;
    w.Vpos = t.Vpos;
    w.TytlHi = t.TytlHi;
    w.TytlKeisendot = t.TytlKeisendot;
    w.TytlKeisensyu = t.TytlKeisensyu;
    w.DefVerDot = t.DefVerDot;
    w.WIDTH = t.WIDTH;
    // Each key goes with the edited value first and the baseline second, the order the loop relies
    // on.
    const std::pair<const char *, std::pair<int, int>> fills[] = {
        {"TYTLAMI", {t.TYTLAMI, style.titleFill}},
        {"AMI", {t.AMI, style.detailFill}},
        {"BANDAMI", {t.BANDAMI, style.bandFill}}};
    for (const auto &[key, values] : fills) {
        if (values.first != values.second)
            crossdesign::SetKeptLine(w, QString::fromLatin1(key), QString::number(values.first));
    }
    w.KEISKIPSAME = t.KEISKIPSAME[0];
    w.font[0] = t.titleFontNumber;
    w.font[1] = t.detailFontNumber;
    w.VerTxColor = crossColours(t.VerTxColor);
    w.VerPsColor = crossColours(t.VerPsColor);
    w.Cntrol = t.Cntrol;
    w.Syoukei = t.Syoukei;
    // The baseline is built again from the settings, not remembered from the seeding. For the
    // fonts to match, doc has to be the document used then.
    const ColumnLists seeded = columnListsOf(style, doc);
    takeFonts(w, "TytlFont", t.TytlFont, seeded.titleFonts, style.titleFonts, doc);
    takeFonts(w, "MeiFont", t.MeiFont, seeded.bodyFonts, style.bodyFonts, doc);
    takeColours(w, "TytlClmTxColor", t.TytlClmTxColor, seeded.titleText);
    takeColours(w, "TytlClmPsColor", t.TytlClmPsColor, seeded.titleFill);
    takeValues(w, "TYTLDRAWCOLMTYP", t.TYTLDRAWCOLMTYP, seeded.titleDrawTypes);
    takeValues(w, "TYTLCOLMVPOS", t.TYTLCOLMVPOS, seeded.titleVpos);
    takeValues(w, "DRAWCOLMTYP", t.DRAWCOLMTYP, seeded.drawTypes);
    takeValues(w, "COLMVPOS", t.COLMVPOS, seeded.vpos);
    takeValues(w, "MojiTate", t.MojiTate, seeded.vertical);
    takeValues(w, "DrawMode", t.DrawMode, seeded.richText);
    takeValues(w, "Kinsok", t.Kinsok, seeded.lineRules);
    // The style lines are cut to the edited column count, so deleted columns leave no trailing
    // values when a line is rewritten.
    takeStyles(w, "tytlFontKazari", t.tytlFontKazari, seeded.titleStyles, columns);
    takeStyles(w, "FontKazari", t.FontKazari, seeded.bodyStyles, columns);
    // The per-column arrays above already reflect the deletions, but the fixed and repeated counts
    // do not until this call.
    ReconcileColumnCounts(table, w);
}

// With 3 fixed and 5 repeated columns and two missing, a logged deletion at column 6 takes the
// repeated count to 4, and an older one at column 1 takes the fixed count to 2. If the table has
// no fewer columns than w counts, nothing changes.
void ReconcileColumnCounts(const tabledesign::TableSheetCopy &table, CrossSettings &w)
{
    // The detail page deletes columns the cross page still counts: each
    // deletion, the newest first, leaves the part it was taken from (the
    // fixed columns or the repeated group), neither below one column.
    int missing = w.Columns() - std::clamp(table.s.colmCnt, 0, kSlots);
    // The loop stops once the difference is used up, so older deletions beyond it are ignored.
    // With an empty log the counts stay as they are.
    for (auto it = table.columnLog.rbegin(); it != table.columnLog.rend() && missing > 0; ++it) {
        // Only operation 1 is treated as a deletion; other log entries do not use up the
        // difference.
        if (it->operation != 1)
            continue;
        // The column counts from 0 and is compared with the fixed count as already reduced by
        // newer deletions. If the part it belongs to is down to one column, the other part gives
        // one up; when both are at one, the loop ends.
        if (it->column < w.FixedColumns && w.FixedColumns > 1)
            --w.FixedColumns;
        else if (w.RepeatColumns > 1)
            --w.RepeatColumns;
        else if (w.FixedColumns > 1)
            --w.FixedColumns;
        else
            break;
        // Reached only when one of the counts really went down, so the difference and the counts
        // stay in step.
        --missing;
    }
}

} // namespace crosssheet
