// Binding data columns by drag and drop. The data-link pane's
// selected columns (or the header window's cells) are released over the
// canvas; the object under the point receives a reference in the
// distributor's column lines (one line per data column, references joined by
// "/"), or new text fields are made on empty paper. A drop is one undo step;
// a refused drop writes nothing.

#include "engine/edit/dropbinding.h"

#include "engine/edit/fitplacement.h"
#include "engine/edit/formeditor.h"

#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/data/reportbindings.h"
#include "engine/data/taglists.h"
#include "engine/edit/edithost.h"
#include "engine/edit/objectfields.h"
#include "engine/grid/gridobj.h"
#include "engine/model/distsettings.h"
#include "engine/model/drawmarks.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/model/propaccess.h"
#include "engine/table/tblprtobj.h"

#include <algorithm>
#include <functional>

namespace {

// Sizes and offsets are in page units whose y axis points up, so the code below lowers a position
// by subtracting from y.
constexpr int kFieldWidth = 200;
constexpr int kFieldHeight = 50;
constexpr int kCaptionOffset = 200;
constexpr int kNextOffset = 50;
constexpr int kMaxTagLength = 128;
// Table references carry this fixed mark in place of the table's own tag: "@T@(3)" is the third
// detail column. ListDataReferences matches on the same mark.
const QString kTableMark = QStringLiteral("@T@");

// Refusal codes of a drop.
constexpr int kRefuseTarget = 2;
// The codes select a text in DropRefusalMessage. Refusals that bring their own text use -1
// instead.
constexpr int kRefuseCrossRemove = 4;
constexpr int kRefuseCrossSeveral = 5;
constexpr int kRefuseCrossFixed = 6;
constexpr int kRefuseGridSource = 7;

// The rectangle may be stored with its corners in either order, so it is normalized first. Top is
// the larger y, and points on the border count as inside.
bool containsPoint(const RECT &rect, POINT point)
{
    const RECT n = MakeNormalRect(rect);
    return n.left <= point.x && point.x <= n.right && n.bottom <= point.y && point.y <= n.top;
}

// The boundaries of `count` columns over [left, right], proportional to the
// widths (equal widths when none is set); the column holding x, or -1.
template <class Widths>
int columnByWidths(const Widths &widths, int count, int left, int right, int x)
{
    // Both ends belong to the range, so x equal to left or right still finds a column.
    if (count <= 0 || x < left || x > right)
        return -1;
    long long total = 0;
    for (int i = 0; i < count; ++i)
        total += std::max(0, int(widths[size_t(i)]));
    long long edge = 0;
    for (int i = 0; i < count; ++i) {
        // Negative widths count as 0. When no width is set each column adds 1 and the span below
        // is the count, which gives equal shares.
        edge += total > 0 ? std::max(0, int(widths[size_t(i)])) : 1;
        const long long span = total > 0 ? total : count;
        // Each boundary is computed from the running sum, so rounding doesn't build up and the
        // last one is exactly right. Widths 100 and 300 over 0 to 200 give boundaries 50 and 200:
        // x = 50 is column 0 and x = 51 is column 1. The sums are long long to keep the product
        // from overflowing.
        const long long boundary = left + (right - left) * edge / span;
        if (x <= boundary)
            return i;
    }
    return count - 1;
}

// The detail column under the point from the handle points the layout made,
// or -1 when the layout made none.
int columnByHandles(const CDrawObj &object, int x)
{
    // A table of count columns has count + 1 boundary points, and points[count] is read below, so
    // the count is held one under the array size.
    const int count = std::clamp(object.m_table.rowHandleCount, 0, kMaxColumnPoints - 1);
    const auto &points = object.TableHandles().rowPoints;
    // -2 means the handles are unusable and the column has to be computed from the widths. It is
    // kept apart from -1, which means the handles are valid but x lies outside them.
    if (count <= 0 || points[size_t(count)].x <= points[0].x)
        return -2;
    // A point on a shared boundary belongs to the column on its right, and the last boundary
    // itself belongs to none. columnByWidths decides the other way: there a boundary belongs to
    // the column on its left.
    for (int i = 0; i < count; ++i)
        if (points[size_t(i)].x <= x && x < points[size_t(i + 1)].x)
            return i;
    return -1;
}

// Finds the detail column, counted from 0, under a point. The handle points of the layout come
// first because they are the real column positions; the stored widths scaled to the rectangle are
// the fallback. Only x is examined, so the caller must already know that the point lies in the
// object.
int tableColumnAt(const CTblPrtObj &table, POINT point)
{
    const int byHandles = columnByHandles(table, point.x);
    if (byHandles != -2)
        return byHandles;
    // The column count is limited to the number of stored widths, because columnByWidths indexes
    // the widths without a check of its own.
    const RECT n = MakeNormalRect(table.m_rect);
    return columnByWidths(table.s.len, std::min<int>(table.s.colmCnt, int(table.s.len.size())),
                          n.left, n.right, point.x);
}

// Same search as tableColumnAt, with the column count taken from Columns(). A result of -1 reaches
// the caller, which has to handle it before it builds a reference.
int crossColumnAt(const CClossTblObj &cross, POINT point)
{
    const int byHandles = columnByHandles(cross, point.x);
    if (byHandles != -2)
        return byHandles;
    const RECT n = MakeNormalRect(cross.m_rect);
    return columnByWidths(cross.s.len, std::min<int>(cross.s.Columns(), int(cross.s.len.size())),
                          n.left, n.right, point.x);
}

// A grid's column (from 0) and row (0 the title row, then the detail rows
// from 1) under the point; column -1 when none.
struct GridCell {
    // Counted from 0, while references count columns from 1, so users of this value add 1.
    int column = -1;
    // Already in the numbering of the references: 0 is the title row. It stays -1 when the point
    // is below the title and the grid has no detail rows.
    int row = -1;
};

// Turns a point into a grid cell by proportion: the column from the widths, the row from the title
// height and an even split of the remaining height. Callers must test both members for -1, since
// one can be set without the other.
GridCell gridCellAt(const CGridObj &grid, POINT point)
{
    GridCell cell;
    const RECT n = MakeNormalRect(grid.m_rect);
    const int columns = std::min<int>(grid.ColumnCount(), int(grid.d.len.size()));
    cell.column = columnByWidths(grid.d.len, columns, n.left, n.right, point.x);
    // A negative title height counts as 0. A point exactly on this line is in the first detail
    // row, not in the title.
    const int titleBottom = n.top - std::max(0, grid.d.TytlHi);
    if (point.y > titleBottom) {
        cell.row = 0;
    } else if (grid.d.Rows > 0 && titleBottom > n.bottom) {
        // With the title's lower edge at 905, the bottom at 0 and 9 rows, a row is 100 high, and y
        // = 650 gives 1 + 255 / 100 = 3. The division leaves 5 units over, so y = 0 would give row
        // 10; the minimum puts it in row 9. The lower limit of 1 avoids a division by zero when
        // there are more rows than units.
        const int rowHeight = std::max(1, (titleBottom - n.bottom) / grid.d.Rows);
        cell.row = std::min(grid.d.Rows, 1 + (titleBottom - point.y) / rowHeight);
    }
    return cell;
}

// The data set a binding names with its "n." prefix (0 the main data).
int bindingDataSet(const QString &binding)
{
    // "2.Price(1:2)" gives 2. "Price" has no dot and "a.b" has no number before it, so both give
    // 0, the main data.
    const qsizetype dot = binding.indexOf(u'.');
    bool digits = false;
    const int set = dot > 0 ? binding.left(dot).trimmed().toInt(&digits) : 0;
    return digits ? set : 0;
}

// True when a data set other than `own` feeds the grid: a header binding or
// a fixed cell ("row:column:n.tag(c:r)") of another CSV names it. A grid
// takes its data from one CSV only.
bool gridFedByOtherCsv(const FormDocument &doc, const QString &tag, int own)
{
    if (tag.isEmpty())
        return false;
    // Header lines can hold several references joined by "/", so each one is tested on its own.
    // Fixed cell lines, below, hold one binding each.
    for (const QString &line : SplitDistributeText(doc.data.m_strDistHeader))
        for (const QString &item : line.split(u'/'))
            if (bindingDataSet(item) != own && BindingTag(item, true) == tag)
                return true;
    for (const QString &line : SplitDistributeText(doc.data.m_strDistSetting)) {
        // Takes all that follows the second colon, including later colons: "3:5:2.Sales(1:4)"
        // yields "2.Sales(1:4)".
        const QString binding = line.section(u':', 2);
        if (bindingDataSet(binding) != own && BindingTag(binding, false) == tag)
            return true;
    }
    return false;
}

// True when the header binds the grid by whole columns: a reference
// "tag(c)" without a row.
bool gridTakesNamedColumns(const FormDocument &doc, const QString &tag)
{
    // The missing colon is what tells "tag(c)" from "tag(c:r)". One such reference is enough to
    // switch the whole grid to column references.
    for (const QString &line : SplitDistributeText(doc.data.m_strDistHeader))
        for (const QString &item : line.split(u'/'))
            if (item.contains(u'(') && !item.contains(u':') && BindingTag(item, true) == tag)
                return true;
    return false;
}

// Removes `reference` from every "/"-list line; the lines stay in place.
void removeReference(QStringList &lines, const QString &reference)
{
    // Empty references are place holders for columns that found no target, so there is nothing to
    // take out.
    if (reference.isEmpty())
        return;
    for (QString &line : lines) {
        QStringList kept;
        for (const QString &item : line.split(u'/'))
            if (item != reference)
                kept.push_back(item);
        // Empty items go too, so no double or trailing "/" is left. Removing "B(1)" from
        // "A/B(1)/C" leaves "A/C". A line that loses its last reference becomes empty but is kept,
        // because a line's index is its column number.
        kept.removeAll(QString());
        line = kept.join(u'/');
    }
}

// A plain space isn't a symbol here, so spaces inside a title survive this test. Letters and
// digits are excluded explicitly, as they lie in the same ASCII range.
bool isHalfWidthSymbol(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII punctuation and the half-width katakana punctuation.
    return (u > 0x20 && u < 0x7f && !c.isLetterOrNumber()) || (u >= 0xff61 && u <= 0xff65);
}

// Covers control characters, the ASCII space, the full-width space U+3000 and DEL.
bool isTrailingBlank(QChar c)
{
    return c.unicode() < 0x20 || c == u' ' || c.unicode() == 0x3000 || c.unicode() == 0x7f;
}

} // namespace

// An unknown code gives an empty string, including -1, whose message is supplied at the place of
// the refusal.
QString DropBinding::DropRefusalMessage(int code)
{
    switch (code) {
    case kRefuseTarget:
        return QStringLiteral("出力先のオブジェクトが正しくありません。変更は反映されませんでした。");
    case kRefuseCrossRemove: return QStringLiteral("クロステーブルの接続情報の削除は出来ません。");
    case kRefuseCrossSeveral:
        return QStringLiteral("クロステーブルに複数の接続情報を設定することは出来ません。");
    case kRefuseCrossFixed:
        return QStringLiteral("クロステーブルの固定列以上に接続情報を設定することは出来ません。");
    case kRefuseGridSource: return QStringLiteral("Gridに　複数CSVからの接続を設定することは出来ません。");
    default: return QString();
    }
}

QString DropBinding::AddedCsvDropMessage()
{
    return QStringLiteral("追加CSVからデータ取得に設定されています。\nﾒｲﾝcsvから取り込めません。");
}

QString DropBinding::SubCsvDropMessage()
{
    return QStringLiteral("ﾃﾞｰﾀはをサブcsvから取得するように設定されています。\nﾒｲﾝcsvから取り込めません。");
}

// Characters with a meaning in references can't be part of a tag: "/" separates references,
// parentheses enclose the position and "@" belongs to the marks "@T@" and "@C@". A tag that
// contained one would be split or matched wrongly later. The result may be empty.
QString DropBinding::StripTagCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'/' || c == u',' || c == u'"' || c == u'(' || c == u')' || c == u'@')
            continue;
        out.push_back(c);
    }
    return out;
}

// Makes a tag from a CSV column title: cut at the first parenthesis, limit the length, trim the
// end, then take out symbols. "Unit-Price (yen)" becomes "UnitPrice". A title made only of symbols
// gives an empty string, which callers treat as no name.
QString DropBinding::TagFromColumnTitle(const QString &title)
{
    QString name = title;
    // Only a parenthesis after the first character cuts the title. "(A)B" is kept whole at this
    // point and loses just the parentheses, giving "AB", where a cut would have left nothing.
    const qsizetype open = name.indexOf(u'(');
    if (open > 0)
        name.truncate(open);
    name.truncate(kMaxTagLength);
    while (!name.isEmpty() && isTrailingBlank(name.back()))
        name.chop(1);
    QString kept;
    for (const QChar c : name)
        if (!isHalfWidthSymbol(c))
            kept.push_back(c);
    return StripTagCharacters(kept);
}

// Derives a tag for a column counted from 1, from the query field name or the CSV title. An empty
// result means that the column is out of range or that nothing usable was left, and callers then
// keep the tag the object already has.
QString DropBinding::MakeTagFromColumn(const DropData &data, int column, bool withTable) const
{
    const int index = column - 1;
    if (index < 0 || index >= data.titles.size())
        return QString();
    QString tag;
    if (data.database) {
        // The query's fields read "table.field"; a field of no table is whole.
        const QString &name = data.titles[index];
        // Split at the first dot: "orders.price" gives "price", or "orders_price" when withTable
        // is set. The table name is put in front only if both parts are non-empty after stripping.
        const qsizetype dot = name.indexOf(u'.');
        const QString table = dot < 0 ? QString() : StripTagCharacters(name.left(dot));
        tag = StripTagCharacters(dot < 0 ? name : name.mid(dot + 1));
        if (withTable && !table.isEmpty() && !tag.isEmpty())
            tag = table + u'_' + tag;
    } else {
        tag = TagFromColumnTitle(data.titles[index]);
    }
    // Only this exact spelling is lowered; other tags keep their case.
    if (tag == QLatin1String("Table"))
        tag = tag.toLower();
    // Uniqueness is settled last, on the final text, since the changes above can make two
    // different titles equal.
    if (!tag.isEmpty())
        m_editor.MakeUniqueTag(nullptr, tag, 1);
    return tag;
}

// Creates an object and gives it the wanted rectangle, all inside the undo step `number`. `at` is
// the top left corner and the size extends to the right and down. The new object is picked up from
// the selection, so the earlier selection is lost and callers that make several objects select
// them again at the end.
CDrawObj *DropBinding::createSized(int kind, POINT at, SIZE size, int number)
{
    UndoHistory &history = m_doc.m_undoHistory;
    // The creation opens a step of its own: it joins the drop's.
    history.step = number - 1;
    m_editor.CreateObjectOfShape(kind, at);
    // Put back even when nothing was created, so that later changes are recorded in the drop's
    // step.
    history.step = number;
    // The creation is recognized by a selection of exactly one object. Any other count is taken as
    // failure, because the front element might then be some other object.
    if (m_editor.Selection().size() != 1)
        return nullptr;
    CDrawObj *object = m_editor.Selection().front();
    PROPVALUE rect;
    rect.id = int(PropertyId::Rect);
    // The bottom is at.y minus the height, because y grows upwards.
    rect.rect = RECT{at.x, at.y, at.x + size.cx, at.y - size.cy};
    m_editor.ApplyPropertyToObject(object, rect);
    m_editor.RedrawObject(object);
    return object;
}

// Common end of a drop. The step number is restored because the last operation ran with it
// lowered. The form is marked changed and redrawn only if something was recorded, so a drop
// without effect doesn't make the document dirty.
void DropBinding::finish(DropResult &result, bool recorded, int number)
{
    m_doc.m_undoHistory.step = number;
    result.changed = recorded;
    if (!recorded)
        return;
    m_host.SetFormChanged();
    if (m_doc.m_pView) {
        m_doc.m_pView->SetModified();
        m_doc.m_pView->InvalidateAll();
    }
}

// Kind 1 connects the selected columns to what lies under the point, kind 2 releases the reference
// found there. The work runs in phases: make room at an edge if Shift asks for it, find the target
// and build its references, create fields if there was no target, then rewrite the binding lists.
// Refusals return before the lists are touched.
DropBinding::DropResult DropBinding::DropDataColumns(const ColumnDrop &drop, const DropData &data)
{
    DropResult result;
    if (drop.kind != 1 && drop.kind != 2)
        return result;
    // A release needs no columns, as the reference under the point is all it uses; a connection
    // does.
    if (drop.kind == 1 && drop.columns.empty())
        return result;
    UndoHistory &history = m_doc.m_undoHistory;
    UndoStep step(history);
    // All changes of the drop must end up under this number. An operation that opens its own step
    // counts up by one, so the number is lowered before such a call and restored after it.
    const int number = step.Number();
    // Operations that open a step of their own join this one.
    const auto joinOwnStep = [&] { history.step = number - 1; };
    const auto joinStep = [&] { history.step = number; };
    const bool shift = (drop.keys & kModShift) != 0;
    const bool ctrl = (drop.keys & kModCtrl) != 0;
    const bool alt = (drop.keys & kModAlt) != 0;
    // 0 unless exactly one column is dropped. Columns count from 1, so 0 can't be mistaken for
    // one.
    const int single = drop.columns.size() == 1 ? drop.columns.front() : 0;
    // Columns without a known kind give 0, which in turn maps to alignment 0.
    const auto kindOf = [&](int column) {
        const int index = column - 1;
        return index >= 0 && size_t(index) < data.kinds.size() ? int(data.kinds[size_t(index)]) : 0;
    };
    const auto alignOfKind = [](int kind) { return kind == 1 ? 2 : kind == 2 ? 1 : 0; };

    QStringList connect;  // the i-th reference goes to the i-th selected column
    QString release;      // kind 2
    bool hit = false;
    // Fills the result and hands it back so that a case can refuse in one return statement.
    // Without a message of its own the code's standard text is used.
    const auto refuse = [&](int code, const QString &message) {
        result.refusal = code;
        result.message = message.isEmpty() ? DropRefusalMessage(code) : message;
        return result;
    };
    // A single-reference object: the Shift drop takes the column's title as
    // its tag first.
    const auto connectTag = [&](const QString &reference) -> bool {
        // For a release the reference is only noted; how many columns are selected doesn't matter.
        // A connection is noted only for a single column, because such an object has one place to
        // fill.
        if (drop.kind == 2) {
            release = reference;
            return true;
        }
        if (!single)
            return false;
        connect.push_back(reference);
        return true;
    };

    // Shift: a drop on an object's edge makes room beside it (the row or
    // column behind the edge is pushed) and counts as empty paper there.
    int edgeCode = 0;
    // Where the new fields go and how large they are after room was made. They are used only when
    // edgeCode is set; the size starts at the default field size.
    POINT edgeAt{};
    SIZE edgeSize{kFieldWidth, kFieldHeight};
    if (shift && drop.kind == 1) {
        CDrawObj *edge = nullptr;
        const int probe = m_editor.ProbeInsertEdge(0, &edge, drop.point, drop.keys);
        if ((probe == 2 || probe == 3) && edge) {
            history.step = number - 1;
            // Room is made for as many fields as there are columns, before any field exists. The
            // push runs with the lowered step number, so one undo takes back both the push and the
            // new fields.
            edgeAt = m_editor.InsertAndPush(int(drop.columns.size()), drop.point, probe, &edgeSize,
                                            edge);
            history.step = number;
            edgeCode = probe;
        }
    }

    // Walks from the end of the list so that a later object wins over an earlier one at the same
    // point. Kinds without a case of their own don't set hit, so a frame or line lying over a
    // field doesn't block the drop. After an edge insert the walk is skipped, or the neighbour
    // would receive the reference.
    for (qsizetype i = m_doc.m_objects.size() - 1; i >= 0 && !hit && !edgeCode; --i) {
        CDrawObj *object = m_doc.m_objects[i];
        if (!m_host.PageMarks().Drawn(*object) || !containsPoint(object->m_rect, drop.point))
            continue;
        switch (object->m_nPrintType) {
        case kPrintText:
        case kPrintBitmap:
        case kPrintBarcode:
        case kPrintStamp: {
            hit = true;
            // One tag can't take several columns, so the drop is refused as a whole before
            // anything on the object is changed.
            if (drop.kind == 1 && !single)
                return refuse(kRefuseTarget, QString());
            QString *tag = editfields::TagOf(object);
            if (!tag)
                break;
            if (drop.kind == 1) {
                joinStep();
                // The alignment follows the column's kind for text objects only, and only if
                // dropBinding is set.
                if (drop.dropBinding && object->m_nPrintType == kPrintText) {
                    PROPVALUE align;
                    align.id = int(PropertyId::HAlign);
                    align.value = alignOfKind(kindOf(single));
                    m_editor.ApplyPropertyToObject(object, align);
                }
                if (shift) {
                    QString renamed = MakeTagFromColumn(data, single);
                    // An empty name, for example from a title made of symbols, must not wipe out
                    // the existing tag, and an equal name needs no undo record.
                    if (!renamed.isEmpty() && renamed != *tag) {
                        PROPVALUE request;
                        request.id = int(PropertyId::ConditionOrTag);
                        request.text = renamed;
                        m_editor.ApplyPropertyToObject(object, request);
                    }
                }
            }
            // Read after the Shift rename above, so the binding uses the new tag.
            QString reference = *tag;
            if (object->m_nPrintType == kPrintStamp) {
                const auto *stamp = static_cast<const CStampPrntObj *>(object);
                const RECT n = MakeNormalRect(object->m_rect);
                // The stamp is divided into three bands of equal height. For top 90 and bottom 0,
                // y from 30 to 60 is the middle band, both ends included. With seal kind 1 the
                // middle gives "(Date)"; the other bands, and all bands of other seal kinds, give
                // "(Tag)".
                const int third = (n.top - n.bottom) / 3;
                const bool middle = drop.point.y <= n.top - third && drop.point.y >= n.bottom + third;
                reference = stamp->m_data.m_nSealKind == 1 && middle ? *tag + QStringLiteral("(Date)")
                                                                   : *tag + QStringLiteral("(Tag)");
            }
            connectTag(reference);
            break;
        }
        case kPrintStatic: {
            hit = true;
            // Static text has no binding, so there is nothing to release.
            if (drop.kind != 1)
                return result;
            // Only the first selected column counts. Its value in the first data row is copied as
            // fixed text, and an index outside the row gives an empty text.
            const int index = drop.columns.front() - 1;
            QString text = index >= 0 && index < data.firstRow.size() ? data.firstRow[index]
                                                                     : QString();
            // The pair is replaced before the single characters, so one CR LF line end becomes one
            // backslash and not two.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\\"));
            text.replace(u'\r', u'\\').replace(u'\n', u'\\');
            joinStep();
            PROPVALUE request;
            request.id = int(PropertyId::TextOrTag);
            request.text = text;
            if (m_editor.ApplyPropertyToObject(object, request)) {
                result.changed = true;
                m_editor.InvalidateObject(object);
                if (m_doc.m_pView)
                    m_doc.m_pView->SetModified();
            }
            // Returns past the binding lists, since copied text leaves no reference to record.
            return result;
        }
        case kPrintGrid: {
            hit = true;
            const auto *grid = dynamic_cast<const CGridObj *>(object);
            if (!grid)
                break;
            // Tested before the kind, so a grid fed by an added CSV refuses both connecting and
            // releasing from here.
            if (grid->d.AddCsvNo > 1)
                return refuse(-1, AddedCsvDropMessage());
            const GridCell cell = gridCellAt(*grid, drop.point);
            const int columns = grid->ColumnCount();
            // A grid bound by whole columns ("tag(c)") goes on taking columns.
            const bool named = gridTakesNamedColumns(m_doc, grid->d.Tag);
            if (drop.kind == 2) {
                // The reference must be spelled as it was stored, because removal compares whole
                // strings: "T(3)" for a grid bound by columns, "T(3:2)" for one bound by cells.
                if (cell.column >= 0 && cell.row >= 0)
                    release = named ? QStringLiteral("%1(%2)").arg(grid->d.Tag).arg(cell.column + 1)
                                    : QStringLiteral("%1(%2:%3)")
                                          .arg(grid->d.Tag)
                                          .arg(cell.column + 1)
                                          .arg(cell.row);
                break;
            }
            // Columns dropped here come from the main data, hence set 0. Only a connection is
            // checked; a release is let through above.
            if (gridFedByOtherCsv(m_doc, grid->d.Tag, 0))
                return refuse(kRefuseGridSource, QString());
            if (cell.column < 0 || cell.row < 0)
                return refuse(kRefuseTarget, QString());
            // Several columns spread out from the cell hit. Three columns on column 2, row 1 give
            // T(2:1), T(3:1), T(4:1); with Ctrl they go down as T(2:1), T(2:2), T(2:3). Ctrl has
            // no effect in the title row or in a grid bound by whole columns.
            for (size_t n = 0; n < drop.columns.size(); ++n) {
                int column = cell.column + 1;
                int row = cell.row;
                if (row > 0 && ctrl && !named)
                    row += int(n);
                else
                    column += int(n);
                // Columns that run past the grid get an empty reference instead of being skipped,
                // so that connect stays in step with drop.columns.
                const bool inside = column <= columns && row <= grid->d.Rows;
                if (!inside)
                    connect.push_back(QString());
                else if (named && row > 0)
                    connect.push_back(QStringLiteral("%1(%2)").arg(grid->d.Tag).arg(column));
                else
                    connect.push_back(QStringLiteral("%1(%2:%3)").arg(grid->d.Tag).arg(column).arg(row));
            }
            break;
        }
        case kPrintTable: {
            hit = true;
            const auto *table = dynamic_cast<const CTblPrtObj *>(object);
            if (!table)
                break;
            const int column = tableColumnAt(*table, drop.point);
            // A release outside the columns leaves the reference empty and so changes nothing,
            // while a connection there is refused below.
            if (drop.kind == 2) {
                if (column >= 0)
                    release = kTableMark + QStringLiteral("(%1)").arg(column + 1);
                break;
            }
            if (column < 0)
                return refuse(kRefuseTarget, QString());
            // Columns fill the table from the one hit towards the right. Dropping three on the
            // last but one binds two; the third keeps an empty place so the index still matches
            // the selection.
            for (size_t n = 0; n < drop.columns.size(); ++n) {
                const int target = column + int(n);
                if (target >= table->s.colmCnt) {
                    connect.push_back(QString());
                    continue;
                }
                connect.push_back(kTableMark + QStringLiteral("(%1)").arg(target + 1));
                if (drop.dropBinding) {
                    joinStep();
                    editfields::SetTableColumnAlignment(object, target,
                                                        alignOfKind(kindOf(drop.columns[n])));
                }
            }
            break;
        }
        case kPrintChart: {
            hit = true;
            const auto *chart = dynamic_cast<const CGraphObj *>(object);
            // The data source is checked before the hit test: a chart fed from elsewhere refuses
            // the drop wherever the point is in it.
            if (chart && chart->Setting().FromSubCsv)
                return refuse(-1, SubCsvDropMessage());
            if (chart && chart->Setting().CsvAddType > 1)
                return refuse(-1, AddedCsvDropMessage());
            if (!chart)
                break;
            QString refusal;
            const int series = chart->HitTestSeries(drop.point, shift, &refusal);
            if (!refusal.isEmpty())
                return refuse(-1, refusal);
            // A point on no series ends the drop quietly, without a refusal code or message.
            if (series < 0)
                return result;
            if (drop.kind == 1 && !single)
                return refuse(kRefuseTarget, QString());
            // Series count from 1 in the reference. Shift selects the x values, so the second
            // series gives "T(2:x)" with Shift and "T(2:y)" without.
            const QString reference = QStringLiteral("%1(%2:%3)")
                                          .arg(chart->Data.Tag)
                                          .arg(series + 1)
                                          .arg(shift ? QStringLiteral("x") : QStringLiteral("y"));
            connectTag(reference);
            break;
        }
        case kPrintCrossTable: {
            hit = true;
            const auto *cross = dynamic_cast<const CClossTblObj *>(object);
            if (!cross)
                break;
            if (drop.kind == 2)
                return refuse(kRefuseCrossRemove, QString());
            const int column = crossColumnAt(*cross, drop.point);
            // Only the leading fixed columns can be bound. This test comes before the one on the
            // number of columns, so its message wins when both apply. A column of -1 passes and
            // ends as an empty reference, which binds nothing.
            if (column >= cross->s.FixedColumns)
                return refuse(kRefuseCrossFixed, QString());
            if (!single)
                return refuse(kRefuseCrossSeveral, QString());
            connect.push_back(column >= 0 && column < cross->s.Columns()
                                  ? QStringLiteral("@C@(%1)").arg(column + 1)
                                  : QString());
            break;
        }
        default:
            break;  // the walk goes on below
        }
    }

    // Reached without a target, or after an edge insert. A target that was hit but gave no
    // reference doesn't come here, so no field is created on top of it.
    if (!hit) {
        if (drop.kind != 1)
            return result;
        // Empty paper: one text field per column.
        POINT at = drop.cellMode ? POINT{MakeNormalRect(drop.cell).left, MakeNormalRect(drop.cell).top}
                                 : drop.point;
        SIZE size{kFieldWidth, kFieldHeight};
        // The edge position takes precedence over cell mode. Sizes are held to at least 1, so a
        // degenerate edge or cell still gives a field with an extent.
        if (edgeCode) {
            at = edgeAt;
            size = SIZE{std::max<int>(1, edgeSize.cx), std::max<int>(1, edgeSize.cy)};
        } else if (drop.cellMode) {
            const RECT cell = MakeNormalRect(drop.cell);
            size = SIZE{std::max<int>(1, cell.right - cell.left),
                        std::max<int>(1, cell.top - cell.bottom)};
        }
        // Without field names or a title line there is nothing to derive a tag from, and the
        // fields keep the tag their creation gave them.
        const bool named = data.database || data.titleLine;
        for (const int column : drop.columns) {
            const QString name = named ? MakeTagFromColumn(data, column, true) : QString();
            POINT fieldAt = at;
            // Alt puts a static caption with the column's title where the field would have been
            // and moves the field to the right of it. `at` itself isn't changed, so the next
            // caption starts from the same left edge.
            if (alt && data.titleLine && !name.isEmpty()) {
                if (CDrawObj *caption = createSized(kKindStatic, at, size, number)) {
                    if (auto *text = dynamic_cast<CStaticPrntObj *>(caption))
                        text->m_data.m_strText = data.titles.value(column - 1);
                    result.created.push_back(caption);
                }
                fieldAt.x += kCaptionOffset;
            }
            CDrawObj *field = createSized(kKindText, fieldAt, size, number);
            if (!field)
                continue;
            // A new field: its creation's undo takes these with it.
            if (auto *text = dynamic_cast<CStrPrntObj *>(field)) {
                if (!name.isEmpty())
                    text->m_data.m_strTag = name;
                // Alignment 0 isn't written, so the new field keeps what it was created with.
                if (drop.dropBinding && kindOf(column) != 0 && alignOfKind(kindOf(column)) != 0)
                    text->m_data.m_nHAlign = std::int8_t(alignOfKind(kindOf(column)));
                editfields::FillSample(field);
                // This is the derived name or, if there was none, the tag from the creation, so
                // unnamed columns are bound as well.
                connect.push_back(text->m_data.m_strTag);
            }
            // On a ladder form a field dropped into a low detail band takes
            // the band's height and follows the detail field beside it.
            FitToLadderDetail(m_doc, m_editor, *field, 1);
            m_editor.RedrawObject(field);
            result.created.push_back(field);
            if (edgeCode == 2) {
                // Beside a neighbour's upright edge: the row goes on to the right.
                at.x += size.cx;
            } else {
                // A plain drop of three columns at (100, 900) steps diagonally: (100, 900), (150,
                // 850), (200, 800). With Alt, or below an edge, x stays put and the fields form a
                // straight column.
                at.y -= kNextOffset;
                if (!alt && !edgeCode)
                    at.x += kNextOffset;
            }
        }
        // Each creation selected only its own object, so the selection is rebuilt to hold all the
        // new ones.
        m_editor.Select(nullptr, 0);
        for (CDrawObj *object : result.created)
            m_editor.Select(object, 1);
    }

    // The references go into the binding lists.
    if (data.database) {
        // Works on a copy and hands the full list to the editor in one call. Each reference is
        // first taken away from whatever field held it, so connecting to a target that is already
        // bound moves the binding.
        std::vector<DBFIELD> fields = m_doc.data.m_dbFields;
        const auto dropFromFields = [&](const QString &reference) {
            if (reference.isEmpty())
                return;
            for (DBFIELD &field : fields) {
                // Matches are only emptied inside the loop and removed after it, because removing
                // elements while iterating would invalidate the iteration.
                for (QString &tag : field.m_tags)
                    if (tag == reference)
                        tag.clear();
                field.m_tags.removeAll(QString());
            }
        };
        dropFromFields(release);
        for (const QString &reference : connect)
            dropFromFields(reference);
        for (qsizetype n = 0; n < connect.size(); ++n) {
            const int index = drop.columns[size_t(n)] - 1;
            if (connect[n].isEmpty() || index < 0 || size_t(index) >= fields.size())
                continue;
            // A field takes at most kMaxDbFieldTags references; beyond that the new one is left
            // out.
            if (fields[size_t(index)].m_tags.size() < kMaxDbFieldTags)
                fields[size_t(index)].m_tags.push_back(connect[n]);
        }
        int changed = 0;
        joinOwnStep();
        m_editor.ListDbFields(changed, number - 1, fields);
    } else {
        FormEditor::DistributorSettings settings = m_editor.CurrentDistributorSettings();
        QStringList lines;
        // Line i of the header belongs to data column i + 1. The lines are edited as a list and
        // joined again at the end.
        SplitLinesToArray(settings.header, lines);
        removeReference(lines, release);
        for (const QString &reference : connect)
            removeReference(lines, reference);
        for (qsizetype n = 0; n < connect.size(); ++n) {
            const int index = drop.columns[size_t(n)] - 1;
            if (connect[n].isEmpty() || index < 0)
                continue;
            while (lines.size() <= index)
                lines.push_back(QString());
            QString &line = lines[index];
            if (!line.isEmpty())
                line += u'/';
            line += connect[n];
        }
        JoinLinesCrLf(settings.header, lines);
        joinOwnStep();
        m_editor.SetDataRecordText(settings, number - 1);
    }
    finish(result, step.Recorded(), number);
    return result;
}

// The counterpart of DropDataColumns for header cells, which carry a sheet, row and column. It
// finds a target, builds one reference per cell and hands the pairs to SetCellBindings. Tables,
// cross tables and charts have no case here, so the walk passes through them to what lies beneath.
DropBinding::DropResult DropBinding::DropHeaderCells(POINT point, int kind,
                                                   const std::vector<HeaderCell> &cells, int keys,
                                                   bool titleLine)
{
    DropResult result;
    if (cells.empty() || (kind != 1 && kind != 2))
        return result;
    UndoHistory &history = m_doc.m_undoHistory;
    UndoStep step(history);
    const int number = step.Number();
    QString tag;
    const CGridObj *grid = nullptr;
    GridCell gridCell;
    bool hit = false;
    for (qsizetype i = m_doc.m_objects.size() - 1; i >= 0 && !hit; --i) {
        CDrawObj *object = m_doc.m_objects[i];
        if (!m_host.PageMarks().Drawn(*object) || !containsPoint(object->m_rect, point))
            continue;
        switch (object->m_nPrintType) {
        case kPrintText:
        case kPrintBitmap:
        case kPrintBarcode:
        case kPrintStamp:
            hit = true;
            if (const QString *own = editfields::TagOf(object))
                tag = *own;
            break;
        case kPrintStatic: {
            hit = true;
            if (kind != 1)
                return result;
            PROPVALUE request;
            request.id = int(PropertyId::TextOrTag);
            // Only the first cell's text is used, however many were dragged.
            request.text = cells.front().text;
            if (m_editor.ApplyPropertyToObject(object, request)) {
                result.changed = true;
                m_editor.Select(object, 0);
                if (m_doc.m_pView)
                    m_doc.m_pView->SetModified();
            }
            return result;
        }
        case kPrintGrid:
            hit = true;
            grid = dynamic_cast<const CGridObj *>(object);
            // A grid may have one source only, so a connection is refused if a sheet other than
            // that of the first cell already feeds it. A release skips this test but not the one
            // on AddCsvNo.
            if (grid && (grid->d.AddCsvNo > 1
                         || (kind == 1
                             && gridFedByOtherCsv(m_doc, grid->d.Tag, cells.front().sheet)))) {
                result.refusal = kRefuseGridSource;
                result.message = DropRefusalMessage(kRefuseGridSource);
                return result;
            }
            if (grid)
                gridCell = gridCellAt(*grid, point);
            // Dropping the pointer turns a miss inside the grid into no action: hit stays true, so
            // no fields are made either.
            if (gridCell.column < 0 || gridCell.row < 0)
                grid = nullptr;
            break;
        default:
            break;
        }
    }
    std::vector<QString> references;
    if (!hit && kind == 1) {
        POINT at = point;
        if ((keys & kModAlt) && titleLine)
            at.x += kCaptionOffset;
        const int firstX = at.x;
        for (size_t n = 0; n < cells.size(); ++n) {
            if (n > 0) {
                // The fields repeat the layout of the cells: neighbours go right by one field
                // width, a change of row or sheet starts a new line. Two cells in one row and one
                // in the next, dropped at (0, 500), land at (0, 500), (200, 500) and (0, 450).
                if (cells[n].row != cells[n - 1].row || cells[n].sheet != cells[n - 1].sheet) {
                    at.x = firstX;
                    at.y -= kNextOffset;
                } else {
                    at.x += kFieldWidth;
                }
            }
            CDrawObj *field = createSized(kKindText, at, SIZE{kFieldWidth, kFieldHeight}, number);
            if (!field)
                continue;
            result.created.push_back(field);
            const QString *own = editfields::TagOf(field);
            references.push_back(own ? *own : QString());
        }
        m_editor.Select(nullptr, 0);
        for (CDrawObj *object : result.created)
            m_editor.Select(object, 1);
    } else if (grid) {
        int column = gridCell.column + 1;
        int row = gridCell.row;
        for (size_t n = 0; n < cells.size(); ++n) {
            if (n > 0) {
                // A change of row moves down by one grid row whatever the distance, so cells from
                // rows 1 and 5 land in adjacent rows. The column restarts at the one hit.
                if (cells[n].row != cells[n - 1].row) {
                    ++row;
                    column = gridCell.column + 1;
                } else {
                    ++column;
                }
            }
            const bool inside = column <= grid->ColumnCount() && row <= grid->d.Rows;
            references.push_back(inside ? QStringLiteral("%1(%2:%3)").arg(grid->d.Tag).arg(column).arg(row)
                                        : QString());
        }
    } else if (!tag.isEmpty()) {
        // An object with a single tag gives that tag to all dropped cells, for connecting and for
        // releasing.
        references.assign(cells.size(), tag);
    }
    std::vector<FormEditor::CellBinding> bindings;
    for (size_t n = 0; n < cells.size() && n < references.size(); ++n)
        if (!references[n].isEmpty())
            bindings.push_back(FormEditor::CellBinding{cells[n].sheet, cells[n].column, cells[n].row, references[n]});
    if (!bindings.empty()) {
        history.step = number - 1;
        // The flag is 1 to bind and 0 to release. With no usable pair the call is left out, so
        // nothing is recorded.
        m_editor.SetCellBindings(bindings, kind == 1 ? 1 : 0, number - 1);
    }
    finish(result, step.Recorded(), number);
    return result;
}

// Lists what the form's objects can be bound to, next to the data field that feeds each one.
// references and owners are parallel; an empty owner means unbound, and a reference bound to
// several fields appears once for each.
DropBinding::DataReferenceList DropBinding::ListDataReferences() const
{
    DataReferenceList out;
    // The database fields' bindings as the form's reports read them.
    const TagDataReferences bound = specreport::DbFieldReferences(m_doc).CollectTagDataReferences();
    out.names = bound.fieldNames;
    // Every field bound to the reference, or the reference alone.
    const auto add = [&](const QString &reference, const std::function<bool(const QString &)> &match) {
        bool found = false;
        for (qsizetype i = 0; i < bound.tags.size(); ++i) {
            if (!match(bound.tags[i]))
                continue;
            // The spelling found in the binding is listed, not the one built from the object, as
            // the two can differ for tables.
            out.references.push_back(bound.tags[i]);
            out.owners.push_back(bound.tagFields.value(i));
            found = true;
        }
        if (!found) {
            out.references.push_back(reference);
            out.owners.push_back(QString());
        }
    };
    std::vector<FormEditor::TagInfo> tags;
    m_editor.ListTags(tags);
    for (const FormEditor::TagInfo &info : tags) {
        switch (info.kind) {
        case 3:
            for (int n = 1; n <= info.columns + 1; ++n) {
                const QString reference = kTableMark + QStringLiteral("(%1)").arg(n);
                add(reference, [&](const QString &item) {
                    // Tables are compared by mark and column number only; text between the mark
                    // and the parenthesis is ignored.
                    if (!item.startsWith(kTableMark))
                        return false;
                    const qsizetype open = item.indexOf(u'(');
                    return open >= 0 && item.mid(open + 1).section(u')', 0, 0).toInt() == n;
                });
            }
            break;
        case 2: {
            const QString prefix = info.tag + u'(';
            // One column reference without a row is enough to list the whole grid by columns.
            // Otherwise its cells are listed row by row, beginning with row 1, so the title row is
            // left out.
            const bool singleNumber = std::any_of(bound.tags.begin(), bound.tags.end(),
                                                  [&](const QString &reference) {
                                                      return reference.startsWith(prefix)
                                                             && !reference.contains(u':');
                                                  });
            if (singleNumber) {
                for (int c = 1; c <= info.columns; ++c) {
                    const QString reference = QStringLiteral("%1(%2)").arg(info.tag).arg(c);
                    add(reference, [&](const QString &item) { return item == reference; });
                }
            } else {
                for (int r = 1; r <= info.rows; ++r)
                    for (int c = 1; c <= info.columns; ++c) {
                        const QString reference = QStringLiteral("%1(%2:%3)").arg(info.tag).arg(c).arg(r);
                        add(reference, [&](const QString &item) { return item == reference; });
                    }
            }
            break;
        }
        case 1:
            add(info.tag, [&](const QString &item) { return item == info.tag; });
            break;
        default:
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- drag texts

namespace {

constexpr int kMaxHeaderSheet = 99;
constexpr int kMaxHeaderPlace = 9999;
constexpr int kMaxHeaderText = 10000;

// The whole text must be a number within low and high, both included; surrounding blanks are
// allowed. The target is written only on success.
bool readNumber(const QString &text, int low, int high, int *value)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < low || n > high)
        return false;
    *value = n;
    return true;
}

} // namespace

// Writes the form that ParseColumnDrag reads: kind 1 with columns 3, 5 and 7 is "1;3,5,7".
QString DropBinding::ColumnDragText(int kind, const std::vector<int> &columns)
{
    QStringList numbers;
    for (const int column : columns)
        numbers.push_back(QString::number(column));
    return QString::number(kind) + u';' + numbers.join(u',');
}

// Reads a column drag text. The outputs are written only once all of it has proved valid, so a
// failure leaves them as they were. Each output pointer may be null.
bool DropBinding::ParseColumnDrag(const QString &text, int *kind, std::vector<int> *columns,
                                  QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const qsizetype semicolon = text.indexOf(u';');
    int dropKind = 0;
    if (semicolon < 0 || !readNumber(text.left(semicolon), 1, 2, &dropKind))
        return fail(QStringLiteral("データ列のドロップ: 種類が読めません。"));
    std::vector<int> list;
    const QString rest = text.mid(semicolon + 1);
    // "2;" is valid and gives no columns, as a release needs none. An empty item between commas,
    // as in "1;3,,5", is an error.
    if (!rest.trimmed().isEmpty()) {
        const QStringList parts = rest.split(u',');
        if (parts.size() > kMaxDropColumns)
            return fail(QStringLiteral("データ列のドロップ: 列が多すぎます（最大%1列）。")
                            .arg(kMaxDropColumns));
        for (const QString &part : parts) {
            int column = 0;
            if (!readNumber(part, 1, kMaxDropColumns, &column))
                return fail(QStringLiteral("データ列のドロップ: 列番号が正しくありません。"));
            list.push_back(column);
        }
    }
    if (kind)
        *kind = dropKind;
    if (columns)
        *columns = std::move(list);
    return true;
}

QString DropBinding::HeaderDragText(const std::vector<HeaderCell> &cells)
{
    QStringList lines;
    for (const HeaderCell &cell : cells) {
        QString text = cell.text;
        // Tabs and line ends separate fields and cells in this format, so inside a text they
        // become spaces.
        text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        // The text is inserted last, so a "%1" within it isn't taken for a place marker.
        lines.push_back(QStringLiteral("%1\t%2\t%3\t%4")
                            .arg(cell.sheet)
                            .arg(cell.row)
                            .arg(cell.column)
                            .arg(text));
    }
    return lines.join(u'\n');
}

bool DropBinding::ParseHeaderDrag(const QString &text, std::vector<HeaderCell> *cells,
                                  QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    std::vector<HeaderCell> list;
    // Empty lines are skipped, so an empty text is a valid drag of no cells.
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() > kMaxDropColumns)
        return fail(QStringLiteral("ヘッダーのドロップ: セルが多すぎます（最大%1個）。")
                        .arg(kMaxDropColumns));
    for (const QString &line : lines) {
        const QStringList fields = line.split(u'\t');
        HeaderCell cell;
        // The field count is tested first, since the reads after it index fields 0 to 2 directly.
        // The order is sheet, row, column, as HeaderDragText writes it.
        if (fields.size() < 4 || !readNumber(fields[0], 0, kMaxHeaderSheet, &cell.sheet)
            || !readNumber(fields[1], 0, kMaxHeaderPlace, &cell.row)
            || !readNumber(fields[2], 0, kMaxHeaderPlace, &cell.column))
            return fail(QStringLiteral("ヘッダーのドロップ: セルの位置が読めません。"));
        // Further tabs are taken as part of the cell text and turned into spaces.
        cell.text = fields.mid(3).join(u' ');
        if (cell.text.size() > kMaxHeaderText)
            return fail(QStringLiteral("ヘッダーのドロップ: セルの文字が長すぎます。"));
        list.push_back(cell);
    }
    if (cells)
        *cells = std::move(list);
    return true;
}
