// Construction, copying and geometry of the print objects.

#include "engine/model/printobjs.h"

#include "engine/model/objectkind.h"
#include "engine/model/formdocument.h"

#include "engine/model/printobjs_p.h"
#include "engine/model/objectowner.h"

#include <algorithm>

using namespace printobj;

// Builds, copies, places and compares the print objects, which hold two positions: the editor's
// (m_rect, or m_points for a free line) and the record's, which is relative to the table when
// m_nTablePos is not 0. Constructors fill the editor side from the record, and SetPrintRect and
// SetPrintPoints carry an edited position back into the record. A free line's point changes take
// an undo snapshot first and refit its bounds afterwards. A tile gathers the objects inside it and
// later moves them with it. Comparison goes through the kind registry, by record for the print
// classes or by written text for the other kinds.
bool RectInsideRect(const RECT &outer, const RECT &inner)
{
    // With y up, top is the larger value, so the inner top must not exceed the outer top and the
    // inner bottom must not be below the outer one. Both rectangles are expected in normal order;
    // nothing is swapped here.
    return outer.left <= inner.left && inner.right <= outer.right && inner.top <= outer.top
        && outer.bottom <= inner.bottom;
}

namespace {

// The line family's rounded corner: the record's size drives the editor's
// corner grip and hit region.
void cornerIntoRoundness(CDrawObj &object, std::uint16_t size)
{
    // One size serves both axes, so m_roundness.cx alone is enough to recover the corner later, as
    // CLinePrntObj::SetPrintRect does.
    object.m_roundness = SIZE{size, size};
}

// Derives the kind code from a stored shape. Any shape other than 0 and 2 is a rectangle, and
// either a corner size or a corner flag makes it a rounded one: shape 1 with size 0 and flags 0
// gives kKindRect, the same with size 20 gives kKindRoundRect.
int lineKindFromShape(const LINE_PRNT_DATA &data)
{
    switch (data.m_nShape) {
    case 0: return kKindLine;
    case 2: return kKindEllipse;
    default: return data.m_nCornerSize != 0 || data.m_nCornerFlags != 0 ? kKindRoundRect
                                                                          : kKindRect;
    }
}

void offsetRect(RECT &r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

} // namespace

// ---------------------------------------------------------------- page number

CPagePrntObj::CPagePrntObj(FormObjectOwner *engine)
{
    // initFromEngine sets owner, undo list and codes but no rectangle, so a new object has no
    // place until the caller gives it one.
    initFromEngine(engine, kPrintPage, kKindPage);
    m_data.m_nShowMode = 11;
    m_data.m_nFormat = 3;
    m_data.m_pFont = paletteFont(engine);
    m_data.m_strFormat = QStringLiteral("PAGE = %d/%d");
}

CPagePrntObj::CPagePrntObj(const PAGE_PRNT_DATA &record, FormObjectOwner *engine)
{
    initFromRecord(record, engine, kPrintPage, kKindPage);
}

// Copies the record, the rectangle and the codes, and also takes over the source's owner and undo
// list. No undo is recorded here; the same holds for the other CopyFrom methods.
int CPagePrntObj::CopyFrom(const CPagePrntObj &other)
{
    copyCommon(other);
    return 1;
}

// Writes the record's rectangle. A page number on the page takes the given edges as they are,
// while one tied to the table keeps its bottom edge and one side and takes just the width and
// height.
void CPagePrntObj::SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info)
{
    (void)info;
    RECT &print = m_data.m_rcPrint;
    if (m_data.m_nTablePos == 0) {
        print = RECT{left, top, right, bottom};
        return;
    }
    // Placed at the table's end: the object keeps its anchor edges and takes
    // only the new size.
    const int width = std::int16_t(right - left);
    // Height is top minus bottom because y runs upwards. Both sizes are narrowed to 16 bits, so
    // they have to stay within 32767.
    const int height = std::int16_t(top - bottom);
    // Position 1 holds the right edge: with right at 1500 and a new width of 400, left becomes
    // 1100. Other table positions hold the left edge and move the right one.
    if (m_data.m_nTablePos == 1)
        print.left = print.right - width;
    else
        print.right = print.left + width;
    print.top = print.bottom + height;
}

// ---------------------------------------------------------------- line family

CLinePrntObj::CLinePrntObj(FormObjectOwner *engine)
{
    // A new object starts with kind code 0; lineKindFromShape is applied only when a record is
    // read.
    initFromEngine(engine, kPrintLine, 0);
    m_data.m_crFill = kColorNotSet;
    m_data.m_crPattern = kColorNotSet;
    m_data.m_nLineWidth = 1;
}

CLinePrntObj::CLinePrntObj(const LINE_PRNT_DATA &record, FormObjectOwner *engine)
{
    initFromRecord(record, engine, kPrintLine, lineKindFromShape(record));
    // The roundness is not part of what initFromRecord sets, so it has to follow from the record's
    // corner size once the record is in place.
    cornerIntoRoundness(*this, m_data.m_nCornerSize);
}

int CLinePrntObj::CopyFrom(const CLinePrntObj &other)
{
    copyCommon(other);
    // copyCommon does not carry m_roundness; without this line the copy would keep its old corner
    // beside the new record.
    cornerIntoRoundness(*this, m_data.m_nCornerSize);
    return 1;
}

// Stores the rectangle relative to the table position and then limits the corner to the new size.
// The limited value replaces both the roundness and the record's corner size, so making the shape
// larger again does not bring back the earlier corner.
void CLinePrntObj::SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info)
{
    m_data.m_rcPrint = recordRectFromEditor(RECT{left, top, right, bottom}, m_data.m_nTablePos,
                                            info);
    // A corner cannot be larger than the shape; a mirrored rectangle has no room.
    int corner = std::min<int>(m_roundness.cx, right - left);
    // A roundness of 50 in a shape 30 wide and 20 high becomes 30 and then 20. A negative width or
    // height would give a negative corner, which is raised to 0.
    corner = std::max(0, std::min(corner, top - bottom));
    // The record keeps the corner in 16 unsigned bits; the limit keeps the cast below from
    // wrapping.
    corner = std::min(corner, 0xFFFF);
    m_roundness = SIZE{corner, corner};
    m_data.m_nCornerSize = std::uint16_t(corner);
}

// ---------------------------------------------------------------- free line

CPolyLinePrntObj::CPolyLinePrntObj(FormObjectOwner *engine)
{
    initFromEngine(engine, kPrintPolyLine, kKindPolyLine);
    m_data.m_crFill = kColorNotSet;
    m_data.m_crPattern = kColorNotSet;
}

CPolyLinePrntObj::CPolyLinePrntObj(const POLYLINE_PRNT_DATA &record, FormObjectOwner *engine)
{
    initFromRecord(record, engine, kPrintPolyLine, kKindPolyLine);
    // The record's points become the editor's points unchanged; no table shift is added here,
    // unlike in rebuildEditorPoints.
    m_points = m_data.m_aPoints;
    // The bounds are fitted even without a view: hit tests and tiles need them.
    RecalcBounds(engine);
    // Must follow RecalcBounds, which fits m_rect to the points; m_rcBounds is a copy of that
    // result.
    m_rcBounds = m_rect;
    m_penWidth.x = m_data.m_nLineWidth;
}

// Written out because the vector of unique_ptr snapshots rules out a generated copy constructor.
// The snapshot list starts empty, and a field added to the class has to be added here too.
CPolyLinePrntObj::CPolyLinePrntObj(const CPolyLinePrntObj &other)
    : CPrintObj(other), m_rcBounds(other.m_rcBounds)
{
}

int CPolyLinePrntObj::CopyFrom(const CPolyLinePrntObj &other)
{
    copyCommon(other);
    m_points = other.m_points;
    m_rcBounds = other.m_rcBounds;
    m_penWidth.x = other.m_penWidth.x;
    return 1;
}

// Only y changes, since the table shifts are vertical. With tableEnd 300 and tableHead 120, a line
// tied to the table end at y 50 gives 350 for the page and 230 for the table head. From the page,
// y 350 gives 50 for the table end. A target equal to the starting area, or an unknown code,
// leaves the point as it is.
POINT CPolyLinePrntObj::AdjustPointForArea(int x, int y, int target, int tableEnd,
                                           int tableHead, int source) const
{
    if (source == 0) {
        switch (m_data.m_nTablePos) {
        case 1:
            if (target == 0)
                y += tableEnd;
            else if (target == 2)
                y += tableEnd - tableHead;
            break;
        case 2:
            if (target == 0)
                y += tableHead;
            else if (target == 1)
                y += tableHead - tableEnd;
            break;
        // A line not tied to the table already has page positions, so this matches the conversion
        // for source 1.
        case 0:
            if (target == 1)
                y -= tableEnd;
            else if (target == 2)
                y -= tableHead;
            break;
        default:
            break;
        }
    } else if (source == 1) {
        if (target == 1)
            y -= tableEnd;
        else if (target == 2)
            y -= tableHead;
    }
    return POINT{x, y};
}

// Goes from editor points to record points, the opposite way to rebuildEditorPoints. The record
// list is resized first, so points added or removed in the editor carry over.
void CPolyLinePrntObj::SetPrintPoints(const PrintInfo &info)
{
    const int shift = tableShift(m_data.m_nTablePos, info);
    m_data.m_aPoints.resize(m_points.size());
    for (size_t i = 0; i < m_points.size(); ++i)
        m_data.m_aPoints[i] = POINT{m_points[i].x, m_points[i].y - shift};
}

// Both lists move by the same amount, so the table offset between them is kept and needs no new
// conversion. A null engine is passed when a tile moves its members.
void CPolyLinePrntObj::OffsetPoints(int dx, int dy, FormObjectOwner *engine)
{
    for (POINT &p : m_data.m_aPoints) {
        p.x += dx;
        p.y += dy;
    }
    for (POINT &p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    RecalcBounds(engine);
    m_rcBounds = m_rect;
}

// Recomputes the page positions from the record after the record's points were replaced, then
// refits the bounds. The old editor points are dropped, so unsaved changes in m_points would be
// lost.
void CPolyLinePrntObj::rebuildEditorPoints(FormObjectOwner *engine)
{
    const PrintInfo &info = infoOf(engine);
    m_points.clear();
    for (const POINT &p : m_data.m_aPoints)
        m_points.push_back(
            AdjustPointForArea(p.x, p.y, 0, info.nTableEndShift, info.nTableHeadShift, 0));
    RecalcBounds(engine);
    m_rcBounds = m_rect;
}

// Call before the record's points change, since it copies them as they stand now.
void CPolyLinePrntObj::pushSnapshot(int kind)
{
    // The undo entry keeps a raw pointer to the copied points. Holding each copy by unique_ptr
    // keeps that address valid when the list grows, and the copy lives no longer than this
    // object's list does.
    m_pointSnapshots.push_back(std::make_unique<std::vector<POINT>>(m_data.m_aPoints));
    m_undo.RecordObject(kind, kUndoPointSnapshot, m_pointSnapshots.back().get(), this,
                        m_undo.CurrentStep());
}

// Converts the page points into the line's own area before comparing, so the test and the undo
// copy both work on record values. With table position 1 and a table end shift of 300, a point at
// y 350 is stored as 50.
void CPolyLinePrntObj::SetPoints(FormObjectOwner *engine, const std::vector<POINT> &points)
{
    const PrintInfo &info = infoOf(engine);
    std::vector<POINT> record;
    for (const POINT &p : points)
        record.push_back(
            AdjustPointForArea(p.x, p.y, m_data.m_nTablePos, info.nTableEndShift,
                               info.nTableHeadShift, 1));
    // Unchanged points leave no undo step and cause no redraw.
    if (record == m_data.m_aPoints)
        return;
    // Comes before pushSnapshot, which reads the current step when it records.
    if (UndoHistory *history = m_undo.History())
        history->DialogStep();
    pushSnapshot(kUndoRectMoved);
    // Invalidated once with the old points and again after the change, so that both the old and
    // the new area are redrawn.
    if (engine)
        engine->InvalidateObject(this);
    m_data.m_aPoints = std::move(record);
    rebuildEditorPoints(engine);
    if (engine)
        engine->InvalidateObject(this);
}

// Takes a snapshot like SetPoints but starts no dialog step, so the entry goes under whichever
// step is current.
void CPolyLinePrntObj::AlignPoints(int dx, int dy, FormObjectOwner *engine)
{
    if (dx == 0 && dy == 0)
        return;
    pushSnapshot(kUndoRectMoved);
    if (engine)
        engine->InvalidateObject(this);
    OffsetPoints(dx, dy, engine);
    if (engine)
        engine->InvalidateObject(this);
}

// ---------------------------------------------------------------- texts

CStaticPrntObj::CStaticPrntObj(FormObjectOwner *engine)
{
    initFromEngine(engine, kPrintStatic, kKindStatic);
    m_data.m_crBack = kColorNotSet;
    m_data.m_pFont = paletteFont(engine);
}

CStaticPrntObj::CStaticPrntObj(const STATIC_PRNT_DATA &record, FormObjectOwner *engine)
{
    initFromRecord(record, engine, kPrintStatic, kKindStatic);
}

int CStaticPrntObj::CopyFrom(const CStaticPrntObj &other)
{
    copyCommon(other);
    return 1;
}

CStrPrntObj::CStrPrntObj(FormObjectOwner *engine)
{
    initFromEngine(engine, kPrintText, kKindText);
    m_data.m_crBack = kColorNotSet;
    m_data.m_pFont = paletteFont(engine);
}

CStrPrntObj::CStrPrntObj(const STR_PRNT_DATA &record, FormObjectOwner *engine)
{
    initFromRecord(record, engine, kPrintText, kKindText);
    // Runs after the record is stored; the constructor for a new object does not fill the sample
    // rows.
    FillSampleRows();
}

int CStrPrntObj::CopyFrom(const CStrPrntObj &other)
{
    copyCommon(other);
    // The sample rows are copied from the source, not filled again from the copied record.
    m_aSampleRows = other.m_aSampleRows;
    return 1;
}

// ---------------------------------------------------------------- image, barcode, stamp

CBitmapPrntObj::CBitmapPrntObj(FormObjectOwner *engine)
{
    initFromEngine(engine, kPrintBitmap, kKindBitmap);
}

CBitmapPrntObj::CBitmapPrntObj(const BITMAP_PRNT_DATA &record, FormObjectOwner *engine)
{
    initFromRecord(record, engine, kPrintBitmap, kKindBitmap);
    cornerIntoRoundness(*this, m_data.m_nCornerSize);
    FillSampleRows();
}

int CBitmapPrntObj::CopyFrom(const CBitmapPrntObj &other)
{
    copyCommon(other);
    m_aSampleRows = other.m_aSampleRows;
    // As with the line family, the roundness is not copied by copyCommon and is derived again from
    // the copied corner size.
    cornerIntoRoundness(*this, m_data.m_nCornerSize);
    return 1;
}

CBarCodePrntObj::CBarCodePrntObj(FormObjectOwner *engine)
{
    initFromEngine(engine, kPrintBarcode, kKindBarcode);
    m_data.m_pFont = paletteFont(engine);
    m_data.m_nDataLen = 4;
}

CBarCodePrntObj::CBarCodePrntObj(const BARCODE_PRNT_DATA &record, FormObjectOwner *engine)
{
    initFromRecord(record, engine, kPrintBarcode, kKindBarcode);
    FillSampleRows();
}

int CBarCodePrntObj::CopyFrom(const CBarCodePrntObj &other)
{
    copyCommon(other);
    m_aSampleRows = other.m_aSampleRows;
    return 1;
}

CStampPrntObj::CStampPrntObj(FormObjectOwner *engine)
{
    initFromEngine(engine, kPrintStamp, kKindStamp);
    m_data.m_crSeal = kColorNotSet;
    m_data.m_strFontFace = QStringLiteral("ＭＳ Ｐゴシック");
}

CStampPrntObj::CStampPrntObj(const STAMP_PRNT_DATA &record, FormObjectOwner *engine)
{
    initFromRecord(record, engine, kPrintStamp, kKindStamp);
    FillSampleRows();
}

int CStampPrntObj::CopyFrom(const CStampPrntObj &other)
{
    // The seal font and the title are the new stamp's own: a pasted seal
    // takes the face and title a new seal would have.
    const QString fontFace = m_data.m_strFontFace;
    // Saved before copyCommon, which replaces the whole record, and put back after it.
    const QString title = m_data.m_strTitle;
    copyCommon(other);
    m_data.m_strFontFace = fontFace;
    m_data.m_strTitle = title;
    m_aSampleRows = other.m_aSampleRows;
    return 1;
}

// ---------------------------------------------------------------- printing rectangles

namespace {
// Shared by the classes whose rectangle needs nothing beyond the table conversion. It writes the
// record's rectangle and leaves m_rect alone, so the caller keeps the two in step.
template <class Object>
void storeRecordRect(Object &object, int left, int top, int right, int bottom,
                     const PrintInfo &info)
{
    object.m_data.m_rcPrint = recordRectFromEditor(RECT{left, top, right, bottom},
                                                   object.m_data.m_nTablePos, info);
}
} // namespace

void CStaticPrntObj::SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info)
{
    storeRecordRect(*this, left, top, right, bottom, info);
}

void CStrPrntObj::SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info)
{
    storeRecordRect(*this, left, top, right, bottom, info);
}

void CBitmapPrntObj::SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info)
{
    storeRecordRect(*this, left, top, right, bottom, info);
}

void CBarCodePrntObj::SetPrintRect(int left, int top, int right, int bottom,
                                   const PrintInfo &info)
{
    storeRecordRect(*this, left, top, right, bottom, info);
}

void CStampPrntObj::SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info)
{
    storeRecordRect(*this, left, top, right, bottom, info);
}

// ---------------------------------------------------------------- data object

CDataObj::CDataObj()
{
    m_nPrintType = kPrintData;
    m_nObjectKind = kKindData;
    m_nBand = 2;
}

// Delegates to the default constructor so that the type, kind and band codes are set before the
// record is stored.
CDataObj::CDataObj(const DATA_PRNT_DATA &record) : CDataObj() { m_data = record; }

// ---------------------------------------------------------------- tile

CTyleObject::CTyleObject(int tileNo, int left, int top, int right, int bottom)
    : m_nTileNo(tileNo), m_rcTile{left, top, right, bottom}
{
    // m_rect repeats m_rcTile, and SetPrintRect keeps the two equal. The owner is still null here,
    // and CollectMembers finds nothing until it is set.
    m_rect = m_rcTile;
    m_nPrintType = kPrintTile;
    m_nObjectKind = kKindTile;
}

// Members are the objects lying wholly inside the tile, borders included, judged by their record
// positions; one that merely overlaps is left out. The list holds plain pointers it does not own,
// so it has to be collected again after objects are removed from the form.
void CTyleObject::CollectMembers()
{
    m_members.clear();
    if (!m_pEngine)
        return;
    // The tests below need left not above right and bottom not above top, so the tile is put in
    // normal order first.
    const RECT tile = MakeNormalRect(m_rcTile);
    for (CDrawObj *object : m_pEngine->FormObjects()) {
        if (auto *line = dynamic_cast<CPolyLinePrntObj *>(object)) {
            const auto &pts = line->m_data.m_aPoints;
            // The check for an empty list is needed because all_of is true for no points, which
            // would make a line without points a member of every tile.
            const bool inside = !pts.empty() && std::all_of(pts.begin(), pts.end(), [&](POINT p) {
                return tile.left <= p.x && p.x <= tile.right && tile.bottom <= p.y
                    && p.y <= tile.top;
            });
            if (inside)
                m_members.push_back(object);
        } else if (const RECT *print = PrintRectOf(object)) {
            if (RectInsideRect(tile, *print))
                m_members.push_back(object);
        }
    }
}

// Moves the members by the change of the left and top edges. Call CollectMembers beforehand, since
// members come from the last collection. No undo is recorded here.
void CTyleObject::SetPrintRect(int left, int top, int right, int bottom)
{
    // Taken before m_rcTile is overwritten. Moving left from 0 to 200 and top from 1000 to 900
    // gives dx 200 and dy -100.
    const int dx = left - m_rcTile.left;
    const int dy = top - m_rcTile.top;
    m_rcTile = RECT{left, top, right, bottom};
    m_rect = m_rcTile;
    // A change of the right or bottom edge alone resizes the tile and leaves the members in place,
    // so the new rectangle is stored before this return.
    if (dx == 0 && dy == 0)
        return;
    for (CDrawObj *member : m_members) {
        if (auto *line = dynamic_cast<CPolyLinePrntObj *>(member)) {
            line->OffsetPoints(dx, dy, nullptr);
        } else if (RECT *print = PrintRectOf(member)) {
            // The editor rectangle moves with the record so that the member
            // stays where it is drawn and hit.
            offsetRect(*print, dx, dy);
            offsetRect(member->m_rect, dx, dy);
        }
    }
}

// ---------------------------------------------------------------- by print type

RECT *PrintRectOf(CDrawObj *object)
{
    // A class the registry does not know, or a kind without this accessor, gives null, so callers
    // must test the result.
    const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().Find(object);
    return kind && kind->printRect ? kind->printRect(*object) : nullptr;
}

CUndoItem *UndoRecorderOf(CDrawObj *object)
{
    const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().Find(object);
    return kind && kind->undoRecorder ? kind->undoRecorder(*object) : nullptr;
}

namespace {
bool sameGeometry(const CDrawObj &a, const CDrawObj &b)
{
    return a.m_rect == b.m_rect && a.m_nPrintType == b.m_nPrintType
        && a.m_nObjectKind == b.m_nObjectKind && a.m_bTableAnchored == b.m_bTableAnchored
        && a.m_roundness == b.m_roundness;
}

// A font as its number in its engine's table: -1 the default font, -2 a font
// of no table, -3 none.
int fontNumber(const CFont *font, const FormObjectOwner *engine)
{
    if (!font)
        return -3;
    // The default font is tested before the table is searched. The engine must not be null;
    // sameRecord calls this only when it has both.
    if (font == engine->DefaultFont())
        return -1;
    const int index = engine->FindFontIndex(font);
    return index >= 0 ? index : -2;
}

// Compares two objects as class T and is false unless both are of that class, which lets
// sameContent try one class after another.
template <class T>
bool sameRecord(const CDrawObj &a, const CDrawObj &b, const FormObjectOwner *engineA,
                const FormObjectOwner *engineB)
{
    const auto *x = dynamic_cast<const T *>(&a);
    const auto *y = dynamic_cast<const T *>(&b);
    if (!x || !y)
        return false;
    // Decided at compile time, so records without a font field go straight to the plain comparison
    // at the end.
    if constexpr (requires { x->m_data.m_pFont; }) {
        if (engineA && engineB) {
            if (fontNumber(x->m_data.m_pFont, engineA) != fontNumber(y->m_data.m_pFont, engineB))
                return false;
            // Works on copies with the font cleared, because the same font has different addresses
            // in two forms. Fonts numbered 2 in both tables count as equal, and the remaining
            // fields are then compared as usual.
            auto left = x->m_data;
            auto right = y->m_data;
            left.m_pFont = right.m_pFont = nullptr;
            return left == right;
        }
    }
    return x->m_data == y->m_data;
}

bool sameContent(const CDrawObj &a, const CDrawObj &b, const FormObjectOwner *engineA,
                 const FormObjectOwner *engineB)
{
    if (!sameGeometry(a, b))
        return false;
    if (dynamic_cast<const CPolyLinePrntObj *>(&a)) {
        // A free line needs its editor points compared as well as its record. sameRecord has
        // already shown that both are free lines, so the casts that follow hold.
        return sameRecord<CPolyLinePrntObj>(a, b, engineA, engineB)
            && static_cast<const CDrawPoly &>(a).m_points
            == static_cast<const CDrawPoly &>(b).m_points;
    }
    // A tile has no record; its number and rectangle stand in for one, and its member list is not
    // compared.
    if (const auto *x = dynamic_cast<const CTyleObject *>(&a)) {
        const auto *y = dynamic_cast<const CTyleObject *>(&b);
        return y && x->m_nTileNo == y->m_nTileNo && x->m_rcTile == y->m_rcTile;
    }
    // At most one of these can match, since an object belongs to one of the classes and sameRecord
    // is false for the rest.
    return sameRecord<CLinePrntObj>(a, b, engineA, engineB)
        || sameRecord<CPagePrntObj>(a, b, engineA, engineB)
        || sameRecord<CBitmapPrntObj>(a, b, engineA, engineB)
        || sameRecord<CStaticPrntObj>(a, b, engineA, engineB)
        || sameRecord<CStrPrntObj>(a, b, engineA, engineB)
        || sameRecord<CBarCodePrntObj>(a, b, engineA, engineB)
        || sameRecord<CStampPrntObj>(a, b, engineA, engineB)
        || sameRecord<CDataObj>(a, b, engineA, engineB);
}
} // namespace

namespace {
// Pen and brush settings, compared for kinds without a print record; sameContent does not look at
// them.
bool sameStyle(const CDrawObj &a, const CDrawObj &b)
{
    return a.m_bPen == b.m_bPen && a.m_nPenStyle == b.m_nPenStyle
        && a.m_penWidth == b.m_penWidth && a.m_crPen == b.m_crPen && a.m_bBrush == b.m_bBrush
        && a.m_nBrushStyle == b.m_nBrushStyle && a.m_crBrush == b.m_crBrush
        && a.m_nBrushHatch == b.m_nBrushHatch;
}

// The classes of this file, which compare by their records.
bool isRecordObject(const CDrawObj &a)
{
    // Has to name the same classes as sameContent. One listed here but not there would never
    // compare equal across two forms, and one listed only there would be compared by its text.
    return dynamic_cast<const CPolyLinePrntObj *>(&a) || dynamic_cast<const CTyleObject *>(&a)
        || dynamic_cast<const CLinePrntObj *>(&a) || dynamic_cast<const CPagePrntObj *>(&a)
        || dynamic_cast<const CBitmapPrntObj *>(&a) || dynamic_cast<const CStaticPrntObj *>(&a)
        || dynamic_cast<const CStrPrntObj *>(&a) || dynamic_cast<const CBarCodePrntObj *>(&a)
        || dynamic_cast<const CStampPrntObj *>(&a) || dynamic_cast<const CDataObj *>(&a);
}
} // namespace

bool SameWrittenContent(const CDrawObj &a, const CDrawObj &b)
{
    const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().Find(&a);
    // The print types must match because the writer found for the first object is used for the
    // second as well. These tests also spare writing any text when place or style already differ.
    if (!kind || !kind->write || a.m_nPrintType != b.m_nPrintType || !sameGeometry(a, b)
        || !sameStyle(a, b))
        return false;
    // Created at the first call and shared by later ones; both objects are written against the
    // same document, so it adds no difference between the texts.
    static const FormDocument none;
    QString first, second;
    return kind->write(first, a, true, none) && kind->write(second, b, true, none)
           && first == second;
}

bool SameRecordContent(const CDrawObj &a, const CDrawObj &b)
{
    // Without engines there are no font tables to number by, so fonts are compared as pointers.
    return sameContent(a, b, nullptr, nullptr);
}

bool SameObjectContent(const CDrawObj &a, const CDrawObj &b)
{
    const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().Find(&a);
    // The print types are compared before the kind's own function runs, as that function was
    // looked up for the first object alone. An unknown kind, or one without a comparison, counts
    // as different.
    return kind && kind->equals && a.m_nPrintType == b.m_nPrintType && kind->equals(a, b);
}

bool SameObjectContent(const CDrawObj &a, const FormObjectOwner &engineA, const CDrawObj &b,
                       const FormObjectOwner &engineB)
{
    // Records compare their fonts by number; kinds without a record by text.
    if (isRecordObject(a))
        return sameContent(a, b, &engineA, &engineB);
    return SameWrittenContent(a, b);
}
