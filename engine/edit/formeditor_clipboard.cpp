// FormEditor: the internal clipboard (copy, paste, duplicate), delete, and
// the paste of clipboard text as static texts.

#include "engine/edit/formeditor.h"

#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/edit/clipboardtext.h"
#include "engine/edit/edithost.h"
#include "engine/edit/objectfields.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>

namespace {

// Tested when objects enter the clipboard and again when they are pasted. The table, data and tile
// kinds that DeleteSelection tests for are not in the list, so they are skipped.
bool copiedByCopy(int type)
{
    switch (type) {
    case kPrintLine:
    case kPrintPolyLine:
    case kPrintPage:
    case kPrintBitmap:
    case kPrintStatic:
    case kPrintText:
    case kPrintBarcode:
    case kPrintGrid:
    case kPrintChart:
    case kPrintStamp: return true;
    default: return false;
    }
}

// Narrower than copiedByCopy: free lines, pages, grids and charts can be pasted but not
// duplicated, even when they are on the clipboard.
bool copiedByDuplicate(int type)
{
    return type == kPrintLine || type == kPrintBitmap || type == kPrintStatic
        || type == kPrintText || type == kPrintBarcode || type == kPrintStamp;
}

// The tag base of a copy of the kind, or null for untagged kinds.
const char *tagBase(int type)
{
    switch (type) {
    case kPrintBitmap: return "BitMap";
    case kPrintText: return "Text";
    case kPrintBarcode: return "BarCode";
    case kPrintGrid: return "Grid";
    case kPrintChart: return "Graph";
    case kPrintStamp: return "Stamp";
    default: return nullptr;
    }
}

// Kinds whose copies change what the data feed.
bool feedsData(int type)
{
    return type == kPrintText || type == kPrintBarcode || type == kPrintGrid
        || type == kPrintChart || type == kPrintStamp;
}

const QString kStampFace = QStringLiteral("ＭＳ Ｐゴシック");
const QString kNoTextMessage = QStringLiteral("ﾃｷｽﾄﾃﾞｰﾀ以外は取り込めません");

} // namespace

// ---- copy

void FormEditor::CopySelection()
{
    // The old contents go first, so copying with nothing selected leaves an empty clipboard. Fonts
    // and objects are cleared together because each font record points to its object by clipboard
    // position.
    m_state.m_copiedFonts.clear();
    m_state.m_clipboard.clear();
    // A font of no table (an object copied from a form read before) is noted
    // as the form's first font.
    auto note = [this](int index, int type, const CFont *font, int column) {
        if (!font || m_doc.FindFontIndex(font) < 0)
            font = m_doc.PaletteFont();
        CPYFONTDT record;
        record.nPrintType = type;
        record.nIndex = index;
        record.nColumn = column;
        if (font) {
            record.strFace = QString::fromUtf16(font->description().lfFaceName);
            record.nHeight = font->description().lfHeight;
        }
        // A record is added even if no font was found, because the readers go by position and a
        // gap would shift the fonts after it.
        m_state.m_copiedFonts.push_back(record);
    };
    // Each accepted object is cloned and its fonts are noted by face and height instead of by
    // table number, so that a paste can find them again in a form with another font table.
    for (CDrawObj *object : m_state.m_selection) {
        const int type = object->m_nPrintType;
        const ObjectKindDescriptor *kind = m_host.Kinds().Find(object);
        if (!copiedByCopy(type) || !kind || !kind->clone)
            continue;
        std::unique_ptr<CDrawObj> copy(kind->clone(*object));
        if (!copy)
            continue;
        // This is the position the clone takes when it is pushed at the end of the loop. Objects
        // skipped above use up no number, so records and clipboard entries stay in line.
        const int index = int(m_state.m_clipboard.size());
        if (const FontRef *font = editfields::FontOf(object))
            note(index, type, font->get(), 0);
        if (auto *grid = dynamic_cast<CGridObj *>(object)) {
            // FindCopiedFont reads these back in the same order, so both must change together. Two
            // detail columns and one title column give five records here: detail font, title font,
            // two detail column fonts, one title column font.
            note(index, type, grid->d.DetailFont.get(), 0);
            note(index, type, grid->d.TitleFont.get(), 0);
            for (const grid::FONTINFO &entry : grid->d.MeiFont)
                note(index, type, entry.font.get(), entry.column);
            for (const grid::FONTINFO &entry : grid->d.TytlFont)
                note(index, type, entry.font.get(), entry.column);
        }
        if (auto *chart = dynamic_cast<CGraphObj *>(object)) {
            const GRAPH_SETTING &s = chart->Setting();
            // pasteCopy restores the three chart fonts by this order: X scale, Y scale, legend.
            note(index, type, s.XScaleFont.get(), 0);
            note(index, type, s.YScaleFont.get(), 0);
            note(index, type, s.LegendFont.get(), 0);
        }
        m_state.m_clipboard.push_back(std::move(copy));
    }
    m_state.m_selectedGroups.fill(0);
}

// For a plain object the result is the number of its font in this form. A grid is handled
// differently: its fonts are written straight into the object and the result is 0. An index
// without records also gives 0.
int FormEditor::FindCopiedFont(int index, CDrawObj *object)
{
    const std::vector<CPYFONTDT> &fonts = m_state.m_copiedFonts;
    // The records of one object lie next to each other, since CopySelection notes them object by
    // object, so the first match starts its whole run.
    auto first = std::find_if(fonts.begin(), fonts.end(),
                              [index](const CPYFONTDT &f) { return f.nIndex == index; });
    if (first == fonts.end())
        return 0;
    auto lookUp = [this](const CPYFONTDT &f) {
        // A face and height that this form lacks comes back negative and is raised to 0, the
        // form's first font.
        return std::max(FindFontByFace(f.nHeight, f.strFace), 0);
    };
    auto *grid = dynamic_cast<CGridObj *>(object);
    if (first->nPrintType != kPrintGrid || !grid)
        return lookUp(*first);
    grid->d.DetailFontNo = lookUp(*first);
    grid->d.DetailFont = m_doc.FontRefAt(grid->d.DetailFontNo);
    if (first + 1 != fonts.end() && (first + 1)->nIndex == index) {
        grid->d.TitleFontNo = lookUp(*(first + 1));
        grid->d.TitleFont = m_doc.FontRefAt(grid->d.TitleFontNo);
    }
    // The column fonts follow in the order they were noted (detail columns,
    // then title columns), each found again the same way.
    auto next = first + 2;
    for (std::vector<grid::FONTINFO> *list : {&grid->d.MeiFont, &grid->d.TytlFont}) {
        for (grid::FONTINFO &entry : *list) {
            // The index test stops at the end of this grid's run, so a grid with more columns than
            // records does not take the fonts of the next clipboard object. Its remaining columns
            // get font 0.
            const bool noted = next < fonts.end() && next->nIndex == index;
            entry.fontNo = noted ? lookUp(*next) : 0;
            entry.font = m_doc.FontRefAt(entry.fontNo);
            if (noted)
                ++next;
        }
    }
    return 0;
}

namespace {

// Moves a copy by an offset: its editor rectangle, and the points of a free
// line; the kind then writes the rectangle back into its record.
void moveBy(CDrawObj *object, int dx, int dy, FormObjectOwner *owner)
{
    // A free line is shifted through its points and leaves before the rectangle code, which must
    // not shift it as well. Callers pass the host as owner for a new copy and null for a clipboard
    // source.
    if (auto *poly = dynamic_cast<CPolyLinePrntObj *>(object)) {
        poly->OffsetPoints(dx, dy, owner);
        return;
    }
    // Both edges of each pair move by the same amount, so the size stays as it was.
    object->m_rect.left += dx;
    object->m_rect.right += dx;
    object->m_rect.top += dy;
    object->m_rect.bottom += dy;
}

} // namespace

// A copy of a clipboard object for this form: owned by the caller, on this
// form's undo list, its fonts found again, a fresh tag; null for kinds the
// caller does not copy.
std::unique_ptr<CDrawObj> FormEditor::pasteCopy(int index, CDrawObj &source, QString *oldTag)
{
    const ObjectKindDescriptor *kind = m_host.Kinds().Find(&source);
    if (!kind || !kind->clone)
        return nullptr;
    std::unique_ptr<CDrawObj> copy(kind->clone(source));
    if (!copy)
        return nullptr;
    // The clone is bound to this form's host and history before the steps below change it.
    editfields::Rehome(copy.get(), &m_host, &m_doc.m_undoHistory);
    const int type = copy->m_nPrintType;
    // The index is the object's place on the clipboard, the key under which CopySelection noted
    // its fonts.
    if (FontRef *font = editfields::FontOf(copy.get()))
        *font = m_doc.FontRefAt(FindCopiedFont(index, copy.get()));
    if (auto *grid = dynamic_cast<CGridObj *>(copy.get())) {
        // The result is dropped on purpose: for a grid the call is made for the fonts it writes
        // into the object.
        FindCopiedFont(index, grid);
        grid->d.AddCsvNo = 0;
    }
    if (auto *chart = dynamic_cast<CGraphObj *>(copy.get())) {
        // The copy's fonts may belong to a form since released: taken from
        // this form by face and height, like every other copied font.
        GRAPH_SETTING &s = chart->Setting();
        std::vector<CPYFONTDT> noted;
        // Gathers this chart's records in noted order, so the first, second and third match the
        // three fonts listed below. A font without a record falls back to number 0.
        for (const CPYFONTDT &f : m_state.m_copiedFonts) {
            if (f.nIndex == index)
                noted.push_back(f);
        }
        FontRef *fonts[] = {&s.XScaleFont, &s.YScaleFont, &s.LegendFont};
        for (size_t i = 0; i < 3; ++i) {
            const int number =
                i < noted.size() ? std::max(FindFontByFace(noted[i].nHeight, noted[i].strFace), 0)
                                 : 0;
            *fonts[i] = m_doc.FontRefAt(number);
        }
        s.FromSubCsv = 0;
    }
    // A pasted stamp gets the fixed face whatever its source used. DuplicateSelection puts the
    // source's face back afterwards.
    if (auto *stamp = dynamic_cast<CStampPrntObj *>(copy.get()))
        stamp->m_data.m_strFontFace = kStampFace;
    if (m_doc.layout.m_nSheetType == 1 && type != kPrintLine && type != kPrintPolyLine
        && type != kPrintStatic && type != kPrintPage)
        editfields::ClearStickerPageBreak(copy.get());
    if (const char *base = tagBase(type)) {
        // The source's tag is handed out before it is overwritten, because the callers need it to
        // carry a binding over to the new tag. A text starts again from "Text", and MakeUniqueTag
        // then settles the final name in place.
        if (QString *tag = editfields::TagOf(copy.get())) {
            if (oldTag)
                *oldTag = *tag;
            // An image without a tag stays without one only in the model's
            // own copy; the designer names every pasted image.
            *tag = QString::fromLatin1(base);
            MakeUniqueTag(&source, *tag, 0);
        }
    }
    return copy;
}

// Adds a pasted or duplicated copy under the step after `step`, which every
// copy of one command shares.
void FormEditor::addCopy(std::unique_ptr<CDrawObj> copy, int step,
                         std::vector<CDrawObj *> &added)
{
    UndoHistory &history = m_doc.m_undoHistory;
    // From here the raw pointer is passed on to the form by AddObject, and the caller's unique_ptr
    // is left empty.
    CDrawObj *object = copy.release();
    RedrawObject(object);
    editfields::FillSample(object);
    // The host is told about new data only for kinds that read it. Lines, images and static texts
    // cause no reload.
    if (feedsData(object->m_nPrintType)) {
        m_host.SetFormChanged();
        m_host.SetDataReloadNeeded();
    }
    // Winding the counter back makes every AddObject of the command open the same step. With step
    // at 5, the first copy goes under 6, the counter returns to 5, and the second copy goes under
    // 6 too.
    if (history.step > step)
        history.step = step;
    AddObject(object);
    added.push_back(object);
}

// The copies of one command become the selection, in the order they were made.
void FormEditor::selectAdded(const std::vector<CDrawObj *> &added)
{
    // Passing null with 0 empties the selection, and passing 1 adds to it. Without the first call
    // the copies would join whatever was still selected.
    Select(nullptr, 0);
    for (CDrawObj *object : added)
        Select(object, 1);
    if (m_doc.m_pView)
        m_doc.m_pView->InvalidateAll();
}

// A point of (0, 0) means that no place was given, and the copies then go 40 to the right and 40
// down from their sources. Y grows upwards here, so down is negative.
void FormEditor::PasteObjects(int x, int y, int keyFlags)
{
    Select(nullptr, 0);
    const int step = m_doc.m_undoHistory.step;
    std::vector<std::unique_ptr<CDrawObj>> &clipboard = m_state.m_clipboard;
    int dx = 40;
    int dy = -40;
    if (x != 0 || y != 0) {
        // The upper left corner of the box around all clipboard objects is brought to the given
        // point, which keeps their distances to each other. With lefts 300 and 500, tops -200 and
        // -100 and a paste at (1000, -1000), left is 300 and top is -100, so dx is 700 and dy is
        // -900.
        int left = 1000000;
        int top = -1000000;
        for (const auto &object : clipboard) {
            const RECT r = MakeNormalRect(object->m_rect);
            left = std::min(left, r.left);
            top = std::max(top, r.top);
        }
        dx = x - left;
        dy = y - top;
    }
    std::vector<CDrawObj *> added;
    // The loop counts by index because n is also the key of the font records that pasteCopy looks
    // up.
    for (size_t n = 0; n < clipboard.size(); ++n) {
        CDrawObj &source = *clipboard[n];
        if (!copiedByCopy(source.m_nPrintType))
            continue;
        QString oldTag;
        std::unique_ptr<CDrawObj> copy = pasteCopy(int(n), source, &oldTag);
        if (!copy)
            continue;
        // With Shift held, a text copy also takes over the binding of its source, from the old tag
        // to the new one. The counter is wound back first, so that the binding belongs to the same
        // step as the pasted objects.
        if ((keyFlags & kModShift) && copy->m_nPrintType == kPrintText) {
            if (m_doc.m_undoHistory.step > step)
                m_doc.m_undoHistory.step = step;
            BindCopiedTag(oldTag, *editfields::TagOf(copy.get()));
        }
        // The copy has to be in its final place before addCopy, which takes it over and draws it.
        moveBy(copy.get(), dx, dy, &m_host);
        addCopy(std::move(copy), step, added);
        // The clipboard's object now stands where its copy stands, so that
        // the next paste without a point cascades from there.
        moveBy(&source, dx, dy, nullptr);
    }
    selectAdded(added);
}

// ---- duplicate

void FormEditor::DuplicateSelection(int mode, int count, int direction, int spacing, int link,
                                    int keyFlags)
{
    const int step = m_doc.m_undoHistory.step;
    Select(nullptr, 0);
    // The sources come from the clipboard and not from the selection, so CopySelection must have
    // run before. The selection is already cleared when an empty clipboard or a count of 0 or less
    // ends the command.
    std::vector<std::unique_ptr<CDrawObj>> &clipboard = m_state.m_clipboard;
    if (clipboard.empty() || count <= 0)
        return;
    count = std::min(count, 99);
    int left = 100000, right = 0, top = -1000000, bottom = 0, widest = 0, highest = 0;
    bool columnsOverlap = false;
    bool rowsOverlap = false;
    for (size_t i = 0; i < clipboard.size(); ++i) {
        const RECT r = MakeNormalRect(clipboard[i]->m_rect);
        // The test runs before the extents below take in this object, since otherwise it would
        // always overlap itself. It stops once shared columns or shared rows have been found.
        if (i > 0 && !columnsOverlap && !rowsOverlap) {
            // Edges within the range of the objects before (their own edges
            // included): the objects share columns, or rows.
            columnsOverlap = (r.left >= left && r.left <= right)
                || (r.right >= left && r.right <= right);
            rowsOverlap = (r.top <= top && r.top >= bottom)
                || (r.bottom <= top && r.bottom >= bottom);
        }
        // The first object replaces the starting values, so they cannot stretch the extents.
        if (i == 0) {
            left = r.left;
            right = r.right;
            top = r.top;
            bottom = r.bottom;
        }
        left = std::min(left, r.left);
        right = std::max(right, r.right);
        top = std::max(top, r.top);
        bottom = std::min(bottom, r.bottom);
        widest = std::max(widest, int(r.right - r.left));
        highest = std::max(highest, int(r.top - r.bottom));
    }
    // Mode 2 overrides this, even with Shift held, and always steps by the largest single object.
    const bool wholeExtent = (keyFlags & kModShift) || mode == 1;
    int dx = 0;
    int dy = 0;
    if (direction == 1) {
        // Mode 0 steps by the whole width only if objects share rows, since a smaller step could
        // put copies on top of their neighbours. Objects spanning 0 to 100 and 150 to 350 in one
        // row give 350, or 360 with a spacing of 10. If they share no rows, the widest one gives
        // 200, or 210 with the spacing.
        dx = (mode != 2 && (wholeExtent || (mode == 0 && rowsOverlap))) ? right - left : widest;
        dx += spacing;
    } else {
        // The same choice downwards, with shared columns deciding and negative results. Objects
        // from -100 to -200 and from -300 to -400 in one column give -300, or -320 with a spacing
        // of 20. The highest object alone would give -100, or -120.
        dy = (mode != 2 && (wholeExtent || (mode == 0 && columnsOverlap))) ? bottom - top
                                                                           : -highest;
        dy -= spacing;
    }
    std::vector<CDrawObj *> added;
    for (size_t n = 0; n < clipboard.size(); ++n) {
        CDrawObj &source = *clipboard[n];
        // A kind that is skipped here has still counted in the extents above, so it can widen the
        // step of the others.
        if (!copiedByDuplicate(source.m_nPrintType))
            continue;
        // The source moves along after each copy, so the next clone starts from there: three
        // copies with a dx of 210 land 210, 420 and 630 to the right. The source stays at the last
        // place, and duplicating again continues the row.
        for (int c = 0; c < count; ++c) {
            QString oldTag;
            std::unique_ptr<CDrawObj> copy = pasteCopy(int(n), source, &oldTag);
            // Only the remaining repeats of this source are given up; the next source is still
            // tried.
            if (!copy)
                break;
            // pasteCopy has set the fixed stamp face, but a duplicate keeps the face of its
            // source.
            if (auto *stamp = dynamic_cast<CStampPrntObj *>(copy.get()))
                stamp->m_data.m_strFontFace = dynamic_cast<CStampPrntObj &>(source)
                                                  .m_data.m_strFontFace;
            moveBy(copy.get(), dx, dy, &m_host);
            // The link option does here what Shift does when pasting: the new text takes over the
            // binding of the old tag, within the same step.
            if (link == 1 && copy->m_nPrintType == kPrintText) {
                if (m_doc.m_undoHistory.step > step)
                    m_doc.m_undoHistory.step = step;
                BindCopiedTag(oldTag, *editfields::TagOf(copy.get()));
            }
            addCopy(std::move(copy), step, added);
            moveBy(&source, dx, dy, nullptr);
        }
    }
    selectAdded(added);
}

// ---- delete

void FormEditor::DeleteSelection()
{
    UndoHistory &history = m_doc.m_undoHistory;
    const int step = history.step;
    // Raises the counter at most once, so all deletions of the command share one step. If only
    // protected objects are selected, it is not called and no empty step is left behind.
    const auto openStep = [&] {
        if (history.step == step)
            ++history.step;
    };
    // The loop walks a copy, so changes to the editor's own selection during removal cannot upset
    // it.
    std::vector<CDrawObj *> selected = m_state.m_selection;
    // In tile mode the tile picked on the canvas is the selection.
    if (m_state.m_bTileEditMode) {
        for (CTyleObject *tile : m_doc.m_tiles) {
            // The search keeps a tile that is also in the selection from being listed, and so
            // deleted, twice.
            if (tile->m_nTileNo == m_state.m_nSelectedTile
                && std::find(selected.begin(), selected.end(), tile) == selected.end())
                selected.push_back(tile);
        }
    }
    for (CDrawObj *object : selected) {
        const int type = object->m_nPrintType;
        // The table and the main cross table stay: Delete does not remove them.
        if (object == m_doc.m_pTable || object == m_doc.m_pCrossTables[0]
            || type == kPrintTable || type == kPrintData)
            continue;
        // Tiles are held in their own numbered list and go through deleteTile, which restoreTile
        // can reverse, instead of through RemoveObject.
        if (auto *tile = dynamic_cast<CTyleObject *>(object)) {
            openStep();
            deleteTile(tile, history.step);
            continue;
        }
        if (type == kPrintTile)
            continue;
        // Bindings to the tag are released while the object is still in the form. The name is
        // copied first, so that it stays valid whatever happens to the object's own string.
        if (const QString *tag = editfields::TagOf(object); tag && !tag->isEmpty()) {
            const QString name = *tag;
            UnbindTag(name, step);
            UnbindTagFromCells(name, step);
        }
        openStep();
        // The settings that depend on the second cross table are reset under the same step as its
        // removal, so both are undone together.
        if (object == m_doc.m_pCrossTables[1])
            resetSubCrossTableData(history.step);
        // The index is the place the object had, and it is recorded with the deletion. A negative
        // index means that nothing was removed, so no undo entry is written.
        const int index = RemoveObject(object);
        if (index < 0)
            continue;
        RecordObjectChange(object, kUndoDeleted, index);
        m_host.ForgetObject(*object);
    }
    // The groups the selection touched are dissolved, not kept for undo.
    UngroupSelection();
    m_state.m_selection.clear();
    m_state.m_selectedGroups.fill(0);
    if (m_doc.m_pView)
        m_doc.m_pView->InvalidateAll();
}

void FormEditor::resetSubCrossTableData(int step)
{
    DataSettings &data = m_doc.data;
    // Bindings may still read the second file; the flag then stays.
    if (data.m_strDistHeader.isEmpty() && data.m_strDistSetting.isEmpty()) {
        // Each setting here is recorded before it is overwritten, under the step number the caller
        // has already opened.
        m_state.m_undo.RecordInt8(kUndoSubCrossTable, &data.m_nAddCsvCount, nullptr, step);
        data.m_nAddCsvCount = 0;
    }
    m_state.m_undo.RecordInt8(kUndoSubCrossTable, &data.m_nAddCsvS[0], nullptr, step);
    data.m_nAddCsvS[0] = kNoDataStart;
    // The main cross table may be absent or not linked. Its link mode is recorded and cleared only
    // when it is above 0, so no entry is made for a value that does not change.
    if (auto *main = dynamic_cast<CClossTblObj *>(m_doc.m_pCrossTables[0]);
        main && main->s.SubLinkMode > 0) {
        m_state.m_undo.RecordInt8(kUndoSubCrossTable, &main->s.SubLinkMode, nullptr, step);
        main->s.SubLinkMode = 0;
    }
    m_host.SetDataReloadNeeded();
}

// The caller must have opened the step. If no tile has this number, nothing is recorded.
void FormEditor::deleteTile(CTyleObject *tile, int step)
{
    // The number is read before the removal and goes into the undo entry as the place to return
    // to.
    const int order = tile->m_nTileNo;
    std::unique_ptr<CTyleObject> removed = RemoveTile(order);
    if (!removed)
        return;
    m_doc.m_undoHistory.AddIndexValue(kUndoDeleted, order, removed.get(), step);
    // The undo entry holds only a raw pointer, so the tile is handed to the list of deleted
    // objects and not destroyed here. Freeing it at this point would leave the entry pointing at
    // nothing.
    m_state.m_deletedObjects.push_back(removed.release());
}

// The counterpart of deleteTile: the tile goes back to its old number and the ones from there on
// move up by one. Restoring number 1 among tiles 0, 1 and 2 turns the old 1 and 2 into 2 and 3.
void FormEditor::restoreTile(CTyleObject *tile, int order)
{
    // The list may have become shorter since the deletion; a number past its end then means
    // appending.
    order = std::clamp(order, 0, int(m_doc.m_tiles.size()));
    for (CTyleObject *other : m_doc.m_tiles) {
        // The others are renumbered before the insertion, so the restored tile is not counted up
        // with them.
        if (other->m_nTileNo >= order)
            ++other->m_nTileNo;
    }
    tile->m_nTileNo = order;
    m_doc.m_tiles.insertAt(size_t(order), tile);
    if (m_doc.m_pView)
        m_doc.m_pView->InvalidateAll();
}

// ---- clipboard text

int FormEditor::PasteClipboardText(int x, int y, const QString &text, int cellWidth,
                                   int rowHeight)
{
    // Empty text brings up the message and returns 0. Text that yields no cells also returns 0 but
    // says nothing, and 1 means that objects were added.
    if (text.isEmpty()) {
        if (m_doc.m_pView)
            m_doc.m_pView->ShowMessage(kNoTextMessage);
        return 0;
    }
    const std::vector<ClipboardStatic> statics =
        LayOutClipboardText(text, POINT{x, y}, ClipboardCellWidth(cellWidth),
                            ClipboardRowHeight(rowHeight));
    if (statics.empty())
        return 0;
    const int step = m_doc.m_undoHistory.step;
    // The texts share the form's first font, and -1 is asked for when the form has no fonts.
    const FontRef font = m_doc.FontRefAt(m_doc.FontCount() > 0 ? 0 : -1);
    std::vector<CDrawObj *> added;
    for (const ClipboardStatic &cell : statics) {
        auto text = std::make_unique<CStaticPrntObj>(&m_host);
        text->m_data.m_pFont = font;
        text->m_data.m_strText = cell.text;
        // Cells recognised as numbers get a different horizontal alignment from other text.
        if (cell.number)
            text->m_data.m_nHAlign = 2;
        if (cell.wrap)
            text->m_data.m_nDispType = 2;
        // The editor's rectangle and the one in the object's record are set together, so that they
        // agree from the start.
        text->m_rect = text->m_data.m_rcPrint = cell.rect;
        text->m_nObjectKind = kKindStatic;
        // The step was read once before the loop, so a single Undo removes all texts of the paste.
        addCopy(std::move(text), step, added);
    }
    selectAdded(added);
    return 1;
}
