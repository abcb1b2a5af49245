// The table sheet's title, detail and summary column pages: their rules on
// the working copy.

#include "designer/props/pages/table/tablecolumnlogic.h"

#include "designer/props/pagehelpers.h"
#include "engine/base/columnrefs.h"
#include "engine/base/numtext.h"
#include "engine/table/design/tablecolumns.h"

namespace tablepages {

namespace {

constexpr int kColumns = tablelimits::kColumns;

QString titleWidthMessage()
{
    return QStringLiteral("タイトル列の幅がテーブルの幅以上になります。\n"
                          "列の幅を設定しなおすか、列を削除してください。");
}

QString summaryWidthMessage()
{
    return QStringLiteral("集計欄の幅がテーブルの幅以上になります。\n"
                          "列の幅を設定しなおすか、列を削除してください。");
}

// Keeps a stored count within the fixed arrays, so the loops below cannot run past them; a
// negative count becomes 0.
int clampCount(int count)
{
    return std::clamp(count, 0, kColumns);
}

// The first column whose running right edge reaches `edge` changes by delta.
void follow(TBLSETTING::Cols<int> &widths, int count, int edge, int delta)
{
    // Each column takes its width plus one cell, so widths 10 and 10 have their right edges at 11
    // and 22. An edge of 22 picks the second column, an edge of 23 none, and then nothing changes.
    int running = 0;
    for (int i = 0; i < clampCount(count); ++i) {
        running += widths[size_t(i)] + 1;
        if (running >= edge) {
            // A shrinking column stops at 1, so it can give up less than delta.
            widths[size_t(i)] = std::max(1, widths[size_t(i)] + delta);
            return;
        }
    }
}

// The text list may be shorter than the column count; a column without a stored text reads as
// empty.
QString textAt(const std::vector<QString> &texts, int column)
{
    return column >= 0 && column < int(texts.size()) ? texts[size_t(column)] : QString();
}

// Grows the list only when a text is stored, and up to the column count. A column outside the
// count is ignored, which covers an area without columns.
void setTextAt(std::vector<QString> &texts, int count, int column, const QString &text)
{
    if (column < 0 || column >= count)
        return;
    if (int(texts.size()) < count)
        texts.resize(size_t(count));
    texts[size_t(column)] = text;
}

} // namespace

// The total cells of the first `count` columns, one extra cell for each: widths 5, 5 and 5 give
// 18.
int CellsOf(const TBLSETTING::Cols<int> &widths, int count)
{
    int sum = 0;
    for (int i = 0; i < clampCount(count); ++i)
        sum += widths[size_t(i)] + 1;
    return sum;
}

// Passes a detail column's width change on to the title and summary column that reaches the same
// right edge. Only the columns before `column` are summed, so it does not matter whether the new
// length is already stored, but oldLength must be the earlier one. Example: detail 10 and 10 under
// one title of 21; the second going from 10 to 14 gives edge 11 + 10 + 1 = 22, and the title
// becomes 25.
void PropagateDetailWidth(TBLSETTING &s, int column, int oldLength, int newLength)
{
    if (column < 0 || column >= clampCount(s.colmCnt) || oldLength == newLength)
        return;
    const int edge = CellsOf(s.len, column) + oldLength + 1;
    follow(s.tytllen, s.TytlcolmCnt, edge, newLength - oldLength);
    follow(s.BottomLen, s.BottomColmCnt, edge, newLength - oldLength);
}

// ---------------------------------------------------------------- title

QStringList TitleColumnLogic::Row(int column) const
{
    const TBLSETTING &s = m_copy.s;
    return {TitleOrNumber(textAt(s.titleTexts, column), column),
            QString::number(s.tytllen[size_t(column)]),
            AlignmentText(s.tytlappos[size_t(column)]), VposText(s.TYTLCOLMVPOS, column)};
}

ColumnAttributeLists TitleColumnLogic::Lists()
{
    TBLSETTING &s = m_copy.s;
    // Filled by position in the order of ColumnAttributeLists. The last two lists have the same
    // type, as have the two colour lists, so a swap would compile unnoticed.
    return {&s.TytlFont, &s.TytlClmTxColor, &s.TytlClmPsColor, &s.TYTLCOLMVPOS,
            &s.TYTLDRAWCOLMTYP};
}

ColumnArrays TitleColumnLogic::Arrays()
{
    TBLSETTING &s = m_copy.s;
    // Also by position: lengths, line widths, alignments, all plain int pointers.
    return {s.tytllen.data(), s.TytlVDot.data(), s.tytlappos.data()};
}

QString TitleColumnLogic::Text() const
{
    return textAt(m_copy.s.titleTexts, Column());
}

void TitleColumnLogic::StoreText(const QString &text)
{
    setTextAt(m_copy.s.titleTexts, clampCount(Count()), Column(), text.left(kTextLimit));
}

// `giver` is the column that loses width to the new one: at 3 cells it is refused, at 4 it passes.
// Without columns there is no valid giver, so the refusal text comes back. The column limit is
// tested first and has its own message.
QString TitleColumnLogic::insertAt(int position, int giver, const QString &refusal)
{
    TBLSETTING &s = m_copy.s;
    if (Count() >= kColumns)
        return NoMoreColumnsMessage();
    // The neighbour gives up two cells and keeps at least two.
    if (giver < 0 || giver >= Count() || s.tytllen[size_t(giver)] <= 3)
        return refusal;
    tabledesign::InsertWorkTitleColumn(s, position, false);
    m_copy.columnsChanged = true;
    selected = position;
    return QString();
}

QString TitleColumnLogic::Insert()
{
    // The selected column is both the place of the new one and the giver.
    const int c = Column();
    return insertAt(c, c, QStringLiteral("列の挿入幅の余裕がないため、挿入を中止しました。"));
}

QString TitleColumnLogic::Append()
{
    return insertAt(Count(), Count() - 1,
                    QStringLiteral("列の挿入幅の余裕がないため、末尾に追加できません。"));
}

QString TitleColumnLogic::Delete()
{
    if (!DeleteEnabled())
        return QString();
    const int c = Column();
    tabledesign::DeleteWorkTitleColumn(m_copy.s, c);
    m_copy.columnsChanged = true;
    // The left neighbour becomes the selection; deleting column 0 keeps 0.
    selected = std::max(0, c - 1);
    return QString();
}

// Warnings and the refusal are separate results, so both can be set at once. Equal widths pass;
// only a title wider than the detail columns warns.
LeaveResult TitleColumnLogic::Leave() const
{
    const TBLSETTING &s = m_copy.s;
    LeaveResult r;
    // A split mark before the third title column ends the first title line there.
    int stop = clampCount(s.TytlcolmCnt);
    // With five title columns and a mark at 1, only the first column is measured against the
    // detail width; a mark at 2 or more leaves all five in the sum.
    for (int m = 0; m < std::clamp(s.tytlSplitCount, 0, 2); ++m)
        if (s.tytlSplitPos[size_t(m)] < 2)
            stop = std::min(stop, std::max(0, s.tytlSplitPos[size_t(m)]));
    if (CellsOf(s.len, s.colmCnt) < CellsOf(s.tytllen, stop))
        r.warnings << titleWidthMessage();
    if (WideLineColumn() >= 0)
        r.refusal = WideLineMessage();
    return r;
}

// ---------------------------------------------------------------- detail

QStringList DetailColumnLogic::Row(int column) const
{
    const TBLSETTING &s = m_copy.s;
    return {QStringLiteral("ｶﾗﾑ %1").arg(column + 1), QString::number(s.len[size_t(column)]),
            AlignmentText(s.appos[size_t(column)]), VposText(s.COLMVPOS, column)};
}

ColumnAttributeLists DetailColumnLogic::Lists()
{
    TBLSETTING &s = m_copy.s;
    return {&s.MeiFont, &s.VerTxColor, &s.VerPsColor, &s.COLMVPOS, &s.DRAWCOLMTYP};
}

ColumnArrays DetailColumnLogic::Arrays()
{
    TBLSETTING &s = m_copy.s;
    return {s.len.data(), s.VDOT.data(), s.appos.data()};
}

// Copies the copy's settings into the page fields f; Leave writes them back. Columns are stored
// from 0 and shown from 1, so KurikosiColumn 2 shows "3" and -1 shows an empty field.
void DetailColumnLogic::Activate()
{
    const TBLSETTING &s = m_copy.s;
    const bool split = s.splitCount > 0 && s.splitPos[0] != 0;
    f.splitColumn = split ? QString::number(s.splitPos[0]) : QString();
    f.splitValue = split ? QString::number(s.splitIndent[0]) : QString();
    f.hideColumns = s.HIDECOLM;
    f.carryForward = s.KurikosiKind;
    f.caption = s.Kurikosi;
    f.titleColumn = s.KurikosiColumn == -1 ? QString() : QString::number(s.KurikosiColumn + 1);
}

// Off on cross-tab forms and as soon as one control entry has kind 7.
bool DetailColumnLogic::SplitColumnEnabled() const
{
    if (CrossTabForm())
        return false;
    return std::none_of(m_copy.s.Cntrol.begin(), m_copy.s.Cntrol.end(),
                        [](const CNTROL &e) { return e.nKind == 7; });
}

// Judges the text as typed: blank or "0" means no split. Leave uses the same test to decide
// whether the first mark is stored or cleared.
bool DetailColumnLogic::SplitValueEnabled() const
{
    const QString t = f.splitColumn.trimmed();
    return !t.isEmpty() && t != u"0";
}

int DetailColumnLogic::StoreLength(int length)
{
    if (Count() <= 0)
        return length;
    const int c = Column();
    // The old length has to be read before the base class overwrites it. The value passed on is
    // the one actually stored, after the lower limit of 1.
    const int old = m_copy.s.len[size_t(c)];
    length = ColumnPageLogic::StoreLength(length);
    PropagateDetailWidth(m_copy.s, c, old, length);
    return length;
}

void DetailColumnLogic::SetAllLengths(int length)
{
    length = std::max(1, length);
    TBLSETTING &s = m_copy.s;
    // Goes from left to right, so each edge is measured with the earlier columns already at their
    // new length, as the title and summary columns above them are. Detail and title 10, 10 set to
    // 12: edge 11 moves the first title, then 13 + 11 = 24 meets the second title's edge at 13 +
    // 11.
    for (int i = 0; i < clampCount(Count()); ++i) {
        const int old = s.len[size_t(i)];
        s.len[size_t(i)] = length;
        PropagateDetailWidth(s, i, old, length);
    }
}

DetailExtraLists DetailColumnLogic::Extras()
{
    TBLSETTING &s = m_copy.s;
    // By position again; the four lists come first, then the half character pitch and the row
    // pitch.
    return {&s.MojiTate, &s.DrawMode, &s.Kinsok, &s.colmOffset, m_copy.halfPitch, m_copy.rowPitch};
}

// crossLimit counts on cross-tab forms only and is tested before the general column limit.
QString DetailColumnLogic::insertAt(int position)
{
    if (CrossTabForm() && Count() >= crossLimit)
        return QStringLiteral("クロス集計タイプの時は「固定列＋明細部データ種類」の数より"
                              "少なくしてください");
    if (Count() >= kColumns)
        return NoMoreColumnsMessage();
    // The log keeps inserts as 0 and deletes as 1, in the order they were made. A position refers
    // to the columns as they stood at that moment, so entries cannot be reordered.
    m_copy.columnLog.push_back(tabledesign::ColumnLogEntry{0, position});
    tabledesign::InsertWorkDetailColumn(m_copy.s, position, -1);
    m_copy.columnsChanged = true;
    selected = position;
    return QString();
}

QString DetailColumnLogic::Insert()
{
    return insertAt(Column());
}

QString DetailColumnLogic::Append()
{
    return insertAt(Count());
}

QString DetailColumnLogic::Delete()
{
    if (!DeleteEnabled())
        return QString();
    const int c = Column();
    m_copy.columnLog.push_back(tabledesign::ColumnLogEntry{1, c});
    // The column is gone even when a message is returned: the text only reports how many macro
    // columns broke.
    const int broken = tabledesign::DeleteWorkDetailColumn(m_copy.s, c, false);
    m_copy.columnsChanged = true;
    selected = std::max(0, c - 1);
    if (broken <= 0)
        return QString();
    return BrokenMacroColumnsMessage(broken);
}

// Collects warnings first, then stops at the first refusal. The settings are written only after
// every check has passed, so a refused leave keeps the working copy as it was.
LeaveResult DetailColumnLogic::Leave()
{
    TBLSETTING &s = m_copy.s;
    LeaveResult r;
    const int d = CellsOf(s.len, s.colmCnt);
    if (d < CellsOf(s.BottomLen, s.BottomColmCnt))
        r.warnings << summaryWidthMessage();
    // Without a mark 999 is clamped to all title columns. With five of them, a mark at 1 measures
    // one column and a mark at 2 all five.
    int m = 999;
    for (int i = 0; i < std::clamp(s.tytlSplitCount, 0, 2); ++i)
        m = std::min(m, s.tytlSplitPos[size_t(i)]);
    const int titleCount = clampCount(s.TytlcolmCnt);
    const int stop = m == 2 ? titleCount : std::clamp(m, 0, titleCount);
    if (d < CellsOf(s.tytllen, stop))
        r.warnings << titleWidthMessage();
    if (WideLineColumn() >= 0) {
        r.refusal = WideLineMessage();
        return r;
    }
    // A blank field reads as 0 and passes. The upper check allows a column equal to the current
    // count.
    const int c = LeadingNumber(f.splitColumn);
    if (c < 0) {
        r.refusal = QStringLiteral("複数行開始列は０以上に設定してください");
        return r;
    }
    if (c > Count()) {
        r.refusal = QStringLiteral("複数行開始列は現在列数より大きい値は設定できません。");
        return r;
    }
    const int v = LeadingNumber(f.splitValue);
    if (v < 0) {
        r.refusal = QStringLiteral("次行開始空白文字数は０以上に設定してください。");
        return r;
    }
    if (SplitValueEnabled()) {
        // The page edits the first mark; a second one stays.
        s.splitCount = std::max(1, std::min(s.splitCount, 2));
        s.splitPos[0] = c;
        s.splitIndent[0] = v;
    } else {
        // No split: the count and the first mark are cleared together, which Activate then shows
        // as two empty fields.
        s.splitCount = 0;
        s.splitPos[0] = 0;
        s.splitIndent[0] = 0;
    }
    s.HIDECOLM = f.hideColumns;
    s.KurikosiKind = f.carryForward;
    s.Kurikosi = f.caption.left(kCaptionLimit);
    const QString title = f.titleColumn.left(kTitleColumnLimit).trimmed();
    // "3" is stored as 2. A blank field gives -1, and so does "0" or a text without a leading
    // number.
    s.KurikosiColumn = title.isEmpty() ? -1 : LeadingNumber(title) - 1;
    return r;
}

// ---------------------------------------------------------------- summary

QStringList SummaryColumnLogic::Row(int column) const
{
    const TBLSETTING &s = m_copy.s;
    return {TitleOrNumber(textAt(s.bottomTexts, column), column),
            QString::number(s.BottomLen[size_t(column)]),
            AlignmentText(s.BottomPos[size_t(column)]), VposText(s.BOTTOMCOLMVPOS, column)};
}

ColumnAttributeLists SummaryColumnLogic::Lists()
{
    TBLSETTING &s = m_copy.s;
    // Same positional order as in the title and detail lists.
    return {&s.BottomFont, &s.BtmClmTxColor, &s.BtmClmPsColor, &s.BOTTOMCOLMVPOS,
            &s.BOTTOMDRAWCOLMTYP};
}

ColumnArrays SummaryColumnLogic::Arrays()
{
    TBLSETTING &s = m_copy.s;
    return {s.BottomLen.data(), s.BottomTytlVDot.data(), s.BottomPos.data()};
}

void SummaryColumnLogic::Activate()
{
    bottomType = m_copy.s.BottomType;
    LoadRounding();
}

// Refreshes the digits and mode fields from the selected column's code. Without columns 0 is split
// instead, since Calculation() would read slot 0, which belongs to no column.
void SummaryColumnLogic::LoadRounding()
{
    int tens = 0, units = 0;
    SplitDigitPair(tens, units, Count() > 0 ? Calculation().nRound : 0);
    digits = QString::number(tens);
    mode = units;
}

QString SummaryColumnLogic::Text() const
{
    return textAt(m_copy.s.bottomTexts, Column());
}

void SummaryColumnLogic::StoreText(const QString &text)
{
    setTextAt(m_copy.s.bottomTexts, clampCount(Count()), Column(), text.left(kTextLimit));
}

// Column() falls back to 0, so the reference is valid but meaningless without columns; callers
// test Count() first.
const BOTTOMSUM &SummaryColumnLogic::Calculation() const
{
    return m_copy.s.BottomSum[size_t(Column())];
}

// Looks at the last two decimal digits only: 101 leaves a 1 and allows appending, 102 leaves a 2
// and blocks it.
bool SummaryColumnLogic::AppendEnabled() const
{
    return std::none_of(m_copy.s.Syoukei.begin(), m_copy.s.Syoukei.end(),
                        [](const SYOUKEI &r) { return r.nSegmentCount % 100 > 1; });
}

// Kinds outside None to Macro are ignored. None clears the format and Sum sets one; the other
// kinds keep the format they find.
void SummaryColumnLogic::SetKind(int kind)
{
    if (Count() <= 0 || kind < None || kind > Macro)
        return;
    BOTTOMSUM &sum = m_copy.s.BottomSum[size_t(Column())];
    sum.nKind = kind;
    if (kind == None) {
        sum.format.clear();
    } else if (kind == Sum) {
        // A plain sum with thousands separators; the column's rounding stays
        // until a rounding control is used.
        sum.format = QStringLiteral("\\,");
        digits = QStringLiteral("0");
        mode = 0;
    }
}

QString SummaryColumnLogic::SourceColumnText() const
{
    return Count() > 0 ? QString::number(Calculation().nColumn + 1) : QString();
}

// The field counts from 1, the store from 0. A blank field becomes -1, which Leave refuses later
// while the column has a kind.
void SummaryColumnLogic::StoreSourceColumn(const QString &text)
{
    if (Count() > 0)
        m_copy.s.BottomSum[size_t(Column())].nColumn = LeadingNumber(text) - 1;
}

// A text that is too long is refused and the old format stays, unlike the macro text, which is cut
// to its limit.
QString SummaryColumnLogic::StoreFormat(const QString &text)
{
    if (text.size() > kFormatLimit)
        return QStringLiteral("積算値表示形式は半角５０文字以内に収めてください。");
    if (Count() > 0)
        m_copy.s.BottomSum[size_t(Column())].format = text;
    return QString();
}

void SummaryColumnLogic::StoreMacro(const QString &text)
{
    if (Count() > 0)
        m_copy.s.BottomSum[size_t(Column())].expression = text.left(kMacroLimit);
}

// Packs both fields into one code, mode + digits x 10: mode 1 with digits "2" stores 21, with "-2"
// it stores 1 - 20 = -19. Digits that fail the range check are replaced by `kept` and the stored
// code stays.
void SummaryColumnLogic::ApplyRounding(int newMode, const QString &kept)
{
    if (Count() <= 0 || newMode < 0 || newMode > 3)
        return;
    mode = newMode;
    BOTTOMSUM &sum = m_copy.s.BottomSum[size_t(Column())];
    // Mode 0 drops the digits too, so the whole code becomes 0.
    if (mode == 0) {
        sum.nRound = 0;
        digits = QStringLiteral("0");
        return;
    }
    // The code is one signed byte: digits beyond 12 would not decode again.
    const QString typed = digits.trimmed();
    if (designer::CheckNumberText(typed, -kDigitsLimit, kDigitsLimit) == 0)
        sum.nRound = mode + LeadingNumber(typed) * 10;
    else
        digits = kept;
}

QString SummaryColumnLogic::insertAt(int position)
{
    if (Count() >= kColumns)
        return NoMoreColumnsMessage();
    tabledesign::InsertWorkSummaryColumn(m_copy.s, position);
    m_copy.columnsChanged = true;
    selected = position;
    return QString();
}

QString SummaryColumnLogic::Insert()
{
    // Without columns this does nothing and gives no message; the first column comes from Append.
    return Count() > 0 ? insertAt(Column()) : QString();
}

QString SummaryColumnLogic::Append()
{
    if (!AppendEnabled())
        return QString();
    // The first summary column brings the area into being, so its height and line width get
    // starting values before the insert.
    if (Count() == 0 && Count() < kColumns) {
        m_copy.s.BottomHi = 100;
        m_copy.s.BottomKeisendot = 2;
    }
    return insertAt(Count());
}

QString SummaryColumnLogic::Delete()
{
    if (!DeleteEnabled())
        return QString();
    const int c = Column();
    tabledesign::DeleteWorkSummaryColumn(m_copy.s, c);
    m_copy.columnsChanged = true;
    // Count() is read after the delete here: once the last column is gone the selection is -1, not
    // 0.
    selected = Count() > 0 ? std::max(0, c - 1) : -1;
    return QString();
}

// Unlike the detail page, it stores the area type before the checks, so that value is kept even
// when leaving is refused.
LeaveResult SummaryColumnLogic::Leave()
{
    TBLSETTING &s = m_copy.s;
    LeaveResult r;
    if (CellsOf(s.len, s.colmCnt) < CellsOf(s.BottomLen, s.BottomColmCnt))
        r.warnings << summaryWidthMessage();
    s.BottomType = bottomType;
    for (int i = 0; i < clampCount(Count()); ++i) {
        const BOTTOMSUM &sum = s.BottomSum[size_t(i)];
        // Columns without a calculation may hold any source column; it is not checked.
        if (sum.nKind == None)
            continue;
        if (sum.nColumn < 0) {
            // Selects the offending column so that the page can show it. With five detail columns
            // the stored values 0 to 4 pass; -1 and 5 are refused.
            selected = i;
            r.refusal = QStringLiteral("積算表示列は１以上に設定してください。");
            return r;
        }
        if (sum.nColumn >= s.colmCnt) {
            selected = i;
            r.refusal = QStringLiteral("積算表示列は現在列数より大きい値は設定できません。");
            return r;
        }
    }
    // Comes last, so a bad source column is reported before a line that is too wide.
    if (WideLineColumn() >= 0)
        r.refusal = WideLineMessage();
    return r;
}

} // namespace tablepages
