// FormEditor: tags and fonts of new and copied objects, and the data settings
// that follow a copied or deleted tag.

#include "engine/edit/formeditor.h"

#include "engine/data/taglists.h"
#include "engine/edit/edithost.h"
#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/edit/objectfields.h"
#include "engine/edit/sheettags.h"
#include "engine/grid/gridobj.h"
#include "engine/model/distsettings.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/table/tblprtobj.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>
#include <climits>

namespace {

// The distributor header and the fixed-cell text as the data dialogs record them.
constexpr int kUndoDistributeSetting = 21;
constexpr int kUndoFixedCellText = 32;

// The number a tag uses after the base: 1 for the bare base, else its leading
// digits (0 without any); -1 when the tag does not begin with the base.
int numberAfterBase(const QString &tag, const QString &base)
{
    // With the base "Tag", the tag "Tag" gives 1, "Tag12" gives 12, "Tag3b" gives 3 and "TagX"
    // gives 0. An empty tag gives -1 even when the base is empty too.
    if (tag.isEmpty() || !tag.startsWith(base))
        return -1;
    if (tag.size() == base.size())
        return 1;
    int number = 0;
    for (qsizetype i = base.size(); i < tag.size() && tag[i].isDigit(); ++i) {
        const int digit = tag[i].digitValue();
        // Tags longer than an int's digits stay at the largest number.
        number = number > (0x7fffffff - digit) / 10 ? 0x7fffffff - 1 : number * 10 + digit;
    }
    return number;
}

// Joins with CR LF, then strips white space from the end, so empty last lines vanish: "a", "b" and
// "" become two lines with no line end after "b".
QString joinLines(const QStringList &lines)
{
    QString text = lines.join(QStringLiteral("\r\n"));
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

// The edited page matters to layouts 0 and 4 only in a form with a table: page 2 gives 1, page 3
// gives 3, other pages 0. Layout 2 on edited page 4 gives -3, and the remaining cases give 4
// whether or not there is a table.
int FormEditor::DefaultDisplayPage() const
{
    int page = 0;
    if (m_doc.m_bHasTable) {
        switch (m_state.m_nEditedPage) {
        case 2: page = 1; break;
        case 3: page = 3; break;
        default: page = 0; break;
        }
    }
    const int layout = m_doc.layout.m_nSheetType;
    if (layout == 2 && m_state.m_nEditedPage == 4)
        return -3;
    if (layout == 0 || layout == 4)
        return page;
    return 4;
}

// Takes the wanted base in tag and leaves the result there; the return value is 1 on every path.
// Objects and data objects share one numbering, and gaps are not filled: with "Tag", "Tag2" and
// "Tag5" in use, mode 0 turns "Tag" into "Tag6".
int FormEditor::MakeUniqueTag(const CDrawObj *object, QString &tag, int mode) const
{
    const QString base = tag;
    int highest = -1;
    for (CDrawObj *other : m_doc.m_objects) {
        const QString *otherTag = editfields::TagOf(other);
        if (!otherTag || otherTag->isEmpty() || !otherTag->startsWith(base))
            continue;
        // An object that is already in the form keeps the tag it has.
        const int type = other->m_nPrintType;
        // Grids and charts do not leave here even when they are already in the list; their own
        // number then counts towards the highest like any other.
        if (other == object && type != kPrintGrid && type != kPrintChart)
            return 1;
        highest = std::max(highest, numberAfterBase(*otherTag, base));
    }
    for (const CDataObj *data : m_doc.m_dataObjects)
        highest = std::max(highest, numberAfterBase(data->m_data.m_strText, base));
    // Mode 0 always appends a number, mode 1 only when a number above 0 is in use, so a free base
    // stays bare; other modes leave the tag alone. The sum is made in 64 bits because highest can
    // be 2147483647, and one more would overflow an int.
    if (mode == 0 || (mode == 1 && highest > 0))
        tag = base + QString::number(highest == -1 ? 1 : qint64(highest) + 1);
    return 1;
}

// Height and face must both match exactly, and the height's sign counts: -90 does not find 90. The
// first matching index is returned, or -1; empty slots are skipped but keep their index.
int FormEditor::FindFontByFace(int height, const QString &face) const
{
    for (int i = 0; i < m_doc.FontCount(); ++i) {
        const CFont *font = m_doc.FontAt(i);
        if (!font)
            continue;
        const LOGFONT &logical = font->description();
        if (logical.lfHeight == height
            && QString::fromUtf16(logical.lfFaceName) == face)
            return i;
    }
    return -1;
}

// Puts the copy's tag next to the original's in the distributor header. Only the first line that
// names oldTag is extended; when no line does, neither the header nor the undo step changes.
void FormEditor::BindCopiedTag(const QString &oldTag, const QString &newTag)
{
    QString &header = m_doc.data.m_strDistHeader;
    QStringList lines = SplitDistributeText(header);
    for (QString &line : lines) {
        // The whole line is compared first because a tag that itself contains "/" would be cut up
        // by the split below and match none of its parts.
        bool found = line == oldTag;
        for (const QString &binding : line.split(u'/')) {
            if (found)
                break;
            found = binding == oldTag;
        }
        if (!found)
            continue;
        // With oldTag "B" and newTag "C", the line "A/B" becomes "A/B/C".
        line += u'/' + newTag;
        const QString joined = joinLines(lines);
        if (joined == header)
            return;
        // The binding is the caller's next change: it opens the step the
        // caller's additions then join.
        const int step = ++m_doc.m_undoHistory.step;
        m_state.m_undo.RecordString(kUndoDistributeSetting, &header, nullptr, step);
        header = joined;
        m_host.RereadDistributeHeader();
        m_host.SetFormChanged();
        m_host.SetDataReloadNeeded();
        return;
    }
}

// The step argument is the counter's value as the caller knew it before the deletion's follow-up
// changes. The database fields are followed even when the header did not name the tag, so the
// header test must not return early.
void FormEditor::UnbindTag(const QString &tag, int step)
{
    QString &header = m_doc.data.m_strDistHeader;
    if (tag.isEmpty())
        return;
    const QString removed = RemoveTagFromHeaderText(header, tag);
    if (!header.isEmpty() && removed != header) {
        UndoHistory &history = m_doc.m_undoHistory;
        // A new step is opened only if nobody has moved the counter past the caller's step. With
        // step 7 and the counter at 7, the header is recorded under 8; UnbindTagFromCells, called
        // next with 7, finds 8 and joins that step.
        if (history.step == step)
            ++history.step;
        m_state.m_undo.RecordString(kUndoDistributeSetting, &header, nullptr, history.step);
        header = removed;
        m_host.RereadDistributeHeader();
        m_host.SetFormChanged();
        m_host.SetDataReloadNeeded();
    }
    // The database fields the form saves name it too.
    followTagInDbFields(tag, QString(), step, true);
}

// Rebuilds the fixed-cell text from the lines that carry some other tag. The undo entry is made
// while cells still holds the old text, and the host rereads the setting only after the new text
// is in place.
void FormEditor::UnbindTagFromCells(const QString &tag, int step)
{
    QString &cells = m_doc.data.m_strDistSetting;
    if (tag.isEmpty() || cells.isEmpty())
        return;
    QStringList kept;
    for (const QString &line : SplitDistributeText(cells)) {
        const QString lineTag = FixedCellLineTag(line);
        if (!lineTag.isEmpty() && lineTag != tag)
            kept.push_back(line);
    }
    const QString text = kept.join(QStringLiteral("\r\n"));
    if (text == cells)
        return;
    UndoHistory &history = m_doc.m_undoHistory;
    if (history.step == step)
        ++history.step;
    m_state.m_undo.RecordString(kUndoFixedCellText, &cells, nullptr, history.step);
    cells = text;
    m_host.RereadDistributeSetting();
    m_host.SetFormChanged();
    m_host.SetDataReloadNeeded();
}

// ---------------------------------------------------------------- tag lookups

int FormEditor::IsTagUsedByOther(const CDrawObj *object, const QString &tag, int skip,
                                 int flag) const
{
    // The leading :: picks the free function; without it the name would resolve to this member.
    return ::IsTagUsedByOther(m_doc, object, tag, skip, flag != 0) ? 1 : 0;
}

QString FormEditor::UnknownAccumulationMessage()
{
    return QStringLiteral("積算該当タグが有効なタグではありません。積算該当タグは解除されました。");
}

// Returns 1 when nothing in the form can supply the tag. The object itself is passed over, so a
// field naming its own tag counts as unknown unless something else carries that tag too. Data
// objects match in whatever band they belong to.
int FormEditor::IsUnknownAccumulationTag(const CDrawObj *object, const QString &tag) const
{
    // Only a detail row's value can be accumulated.
    constexpr int kDetailBand = 2;
    for (CDrawObj *other : m_doc.m_objects) {
        if (other == object || other->m_nPrintType != kPrintText || other->m_nBand != kDetailBand)
            continue;
        // The cast is unchecked and relies on the kPrintText test above.
        if (static_cast<const CStrPrntObj *>(other)->m_data.m_strTag == tag)
            return 0;
    }
    for (const CDataObj *data : m_doc.m_dataObjects)
        if (data->m_data.m_strText == tag)
            return 0;
    return 1;
}

// "@C@" stands for the first cross table and is answered without a search. Otherwise the first
// object in list order wins, and only the kinds listed in the switch are looked at; null means no
// match.
CDrawObj *FormEditor::FindObjectByTag(const QString &text) const
{
    if (text == QStringLiteral("@C@"))
        return m_doc.m_pCrossTables[0];
    for (CDrawObj *object : m_doc.m_objects) {
        switch (object->m_nPrintType) {
        case kPrintBitmap:
        case kPrintStamp:
        case kPrintText:
        case kPrintBarcode:
        case kPrintGrid:
        case kPrintChart:
            if (const QString *tag = editfields::TagOf(object); tag && *tag == text)
                return object;
            break;
        default:
            break;
        }
    }
    return nullptr;
}

// Text such as "@T@(3)" highlights a table column and leaves the selection empty; other text
// selects the object whose tag stands before the "(". The old selection is dropped first, so a
// failed lookup ends with nothing selected.
void FormEditor::SelectByTag(const QString &text)
{
    m_state.m_selection.clear();
    auto *table = dynamic_cast<CTblPrtObj *>(m_doc.m_pTable);
    if (text.startsWith(QStringLiteral("@T@"))) {
        const qsizetype open = text.indexOf(u'(');
        if (!table || open < 0)
            return;
        // The number after "(" up to the first character that is no digit.
        int n = 0;
        // The limit ends the loop once n reaches 100000, so n stays below a million and cannot
        // overflow.
        for (qsizetype i = open + 1; i < text.size() && text[i].isDigit() && n < 100000; ++i)
            n = n * 10 + text[i].digitValue();
        // The column count is held to the size of len, which keeps the indexes below in range.
        // Column 0, or a number past the last column, removes the highlight.
        const int columns = std::clamp(table->s.colmCnt, 0, int(table->s.len.size()));
        if (n < 1 || n - 1 >= columns) {
            table->m_rcTableLink = RECT{};
            InvalidateObject(table);
            return;
        }
        const RECT area = table->NormalRect();
        // Each column is its length plus one, times the pitch. With lengths 4, 6 and 5, pitch 10
        // and a left edge of 100, column 3 runs from 100 + 50 + 70 = 220 to 280. The sums are
        // 64-bit and clamped back to int.
        long long left = area.left;
        for (int c = 0; c < n - 1; ++c)
            left += (1LL * table->s.len[size_t(c)] + 1) * table->m_nCharPitch;
        const long long right = left + (1LL * table->s.len[size_t(n - 1)] + 1) * table->m_nCharPitch;
        table->m_rcTableLink = RECT{int(std::clamp<long long>(left, INT_MIN, INT_MAX)), area.top,
                                    int(std::clamp<long long>(right, INT_MIN, INT_MAX)),
                                    area.bottom};
        InvalidateObject(table);
        return;
    }
    const int layout = m_doc.layout.m_nSheetType;
    CDrawObj *highlighted = layout == 0 ? m_doc.m_pTable
                            : layout == 4 ? m_doc.m_pCrossTables[0]
                                          : nullptr;
    // A column highlight left by an earlier "@T@" text is cleared here; an empty link rectangle is
    // skipped to spare a redraw.
    if (highlighted && (highlighted->m_rcTableLink.left != highlighted->m_rcTableLink.right
                        || highlighted->m_rcTableLink.top != highlighted->m_rcTableLink.bottom)) {
        highlighted->m_rcTableLink = RECT{};
        InvalidateObject(highlighted);
    }
    const qsizetype open = text.indexOf(u'(');
    if (CDrawObj *found = FindObjectByTag(open < 0 ? text : text.left(open))) {
        m_state.m_selection.push_back(found);
        InvalidateObject(found);
    }
}

// ---------------------------------------------------------------- fonts

int FormEditor::MarkFontUsers(int index, const QString &former)
{
    // Here former is the font's earlier "face height" text, such as "Face 90". An object using the
    // index is marked only if the font now there reads differently.
    int marked = 0;
    for (CDrawObj *object : m_doc.m_objects) {
        bool changed = false;
        if (auto *grid = dynamic_cast<CGridObj *>(object)) {
            if (grid->d.DetailFontNo == index) {
                if (const CFont *font = m_doc.FontAt(index)) {
                    const LOGFONT &logical = font->description();
                    changed = QStringLiteral("%1 %2").arg(QString::fromUtf16(logical.lfFaceName),
                                                          QString::number(logical.lfHeight))
                              != former;
                }
            }
        } else if (auto *table = dynamic_cast<CTblPrtObj *>(object)) {
            changed = table->DetailFontDiffers(index, former) != 0;
            if (changed)
                table->m_bRemeasure = 1;
        } else if (auto *cross = dynamic_cast<CClossTblObj *>(object)) {
            changed = cross->FontChanged(index, former) != 0;
        }
        if (changed) {
            marked = 1;
            InvalidateObject(object);
        }
    }
    // The layout measures every marked object again before the next drawing.
    if (marked)
        m_host.SetFormChanged();
    return marked;
}

// Closes the gap a deleted font leaves in the numbering: after font 2 goes, number 4 becomes 3 and
// number 1 stays. The changes are recorded under the current step, so they are undone with
// whatever the caller recorded there.
int FormEditor::AdjustFontIndexesAfterDelete(int index)
{
    constexpr int kUndoFontNumber = 9;
    const int step = m_doc.m_undoHistory.step;
    int changed = 0;
    for (CDrawObj *object : m_doc.m_objects) {
        if (auto *grid = dynamic_cast<CGridObj *>(object)) {
            // The handle stays: number and handle go on naming the same font.
            for (int *number : {&grid->d.TitleFontNo, &grid->d.DetailFontNo}) {
                if (*number > index) {
                    // The number must be recorded before it is lowered, while it still holds the
                    // old value.
                    grid->m_undo.RecordInt8(kUndoFontNumber, number, grid, step);
                    --*number;
                    changed = 1;
                }
            }
        } else if (auto *table = dynamic_cast<CTblPrtObj *>(object)) {
            changed |= table->OnFontRemoved(index) != 0 ? 1 : 0;
        } else if (auto *cross = dynamic_cast<CClossTblObj *>(object)) {
            changed |= cross->OnFontRemoved(index, step);
        }
    }
    if (changed)
        m_host.SetFormChanged();
    return changed;
}
