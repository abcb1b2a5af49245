// The descriptors of the kinds whose classes live in the form model and whose
// drawers live here: hidden data objects, lines, free lines, page numbers,
// images, static texts, text fields, barcodes, approval stamps and tiles.

#include "engine/drawers/builtinkinds.h"

#include "engine/device/excelcellsink.h"
#include "engine/drawers/imagedrawer.h"
#include "engine/drawers/objectdrawers.h"
#include "engine/model/designhost.h"
#include "engine/model/formdocument.h"
#include "engine/model/formreader.h"
#include "engine/model/formwriter.h"
#include "engine/model/kindbuilder.h"
#include "engine/model/objectlistcsv.h"
#include "engine/model/specrows.h"
#include "engine/base/numtext.h"

using objectkind::as;
using objectkind::classSlots;
using objectkind::makeShaped;
using Section = formfile::Section;

namespace {

using P = PropertyId;

// Objects of the form's object list.
void adoptObject(FormDocument &doc, CDrawObj *object)
{
    // Appends the pointer as it stands, in call order. The data object and tile kinds have their
    // own adopt steps, because those also check the class and attach the undo history.
    doc.m_objects.push_back(object);
}

// A line's cell code by its shape: frames and ellipses are boxes, level or
// plumb lines rules, slanted ones cells.
int lineCellCode(const CLinePrntObj &line)
{
    // The rectangle is read as stored, not ordered. That is enough here, since only the equality
    // of opposite edges matters.
    const RECT &r = line.m_data.m_rcPrint;
    // The shape numbers are those lineOfShape assigns: 0 for the line tool, 2 for the ellipse tool
    // and 1 for any other tool. A shape outside 0 to 2 falls back to a plain cell.
    switch (line.m_data.m_nShape) {
    case 1:
    case 2: return excelcell::kCodeBox;
    case 0:
        // The edges must match exactly. Left 100 and right 100 give a rule, while left 100, right
        // 101 with top 500 and bottom 400 is already slanted and gives a cell.
        return r.left == r.right || r.top == r.bottom ? excelcell::kCodeRule
                                                      : excelcell::kCodeCell;
    default: return excelcell::kCodeCell;
    }
}

// The one cell of an object drawn in its rectangle; `shifted` moves it after
// the table's end as its position type asks.
template <class T>
void rectCell(const T &object, ExcelCellRegistration &cells, const ExcelSlot &slot,
              int slotIndex, bool shifted, int code, int value)
{
    const auto &d = object.m_data;
    // A line may be stored with its edges swapped, since lineOfShape keeps the drawing direction,
    // so the rectangle is ordered once and the same copy serves both the filter and the placement.
    const RECT r = excelcell::Ordered(d.m_rcPrint);
    // The filter runs first: an object that does not pass for this slot registers nothing. The
    // code handed in is a proposal, because codeFor can see the object and the slot before the
    // final code is stored.
    if (cells.passes(object, d.m_nPageDisp, r, slot, slotIndex, true))
        cells.add(cells.placed(r, d.m_nTablePos, shifted, slot),
                  cells.codeFor(code, object, slot), value);
}

// Lines move after the table's end even in a list form.
void lineCells(CDrawObj &o, ExcelCellRegistration &cells, const ExcelSlot &slot, int slotIndex)
{
    // The fixed true is the difference from pictureCells and staticTextCells, which pass
    // !cells.listForm() and so do not ask for the shift in a list form.
    if (const auto *line = as<CLinePrntObj>(o))
        rectCell(*line, cells, slot, slotIndex, true, lineCellCode(*line), 0);
}

// Images and barcodes reach the sheet as pictures: their box shapes the cells.
template <class T>
void pictureCells(CDrawObj &o, ExcelCellRegistration &cells, const ExcelSlot &slot,
                  int slotIndex)
{
    // One template argument per class keeps the slot a plain function. An object of another class
    // fails the cast and registers nothing.
    if (const auto *picture = as<T>(o))
        rectCell(*picture, cells, slot, slotIndex, !cells.listForm(), excelcell::kCodeBox, 0);
}

void staticTextCells(CDrawObj &o, ExcelCellRegistration &cells, const ExcelSlot &slot,
                     int slotIndex)
{
    const auto *text = as<CStaticPrntObj>(o);
    if (!text)
        return;
    // Two flags packed into one number: 4 for even distribution, 8 for a frame. An even count of 3
    // without a frame gives 4, and with a frame 12; the count and the frame kind themselves are
    // not passed on.
    const int value = (text->m_data.m_nEvenCount ? 4 : 0) | (text->m_data.m_nFrameKind ? 8 : 0);
    rectCell(*text, cells, slot, slotIndex, !cells.listForm(), excelcell::kCodeCell, value);
}

// Writes with the record writer of the class; the writer overloads that need
// the document's font table take it.
template <class T>
bool writeRecord(QString &out, const CDrawObj &object, bool sameKind, const FormDocument &doc)
{
    // The cast comes before any output, so a false result for a foreign class leaves the text in
    // out untouched.
    const T *t = as<T>(object);
    if (!t)
        return false;
    // The overload is chosen at compile time by whether the call with doc is well formed. If the
    // signature of such a writer changes, the class drops to the call without doc, or stops
    // compiling if there is none.
    if constexpr (requires { WriteFormSection(out, *t, sameKind, doc); })
        WriteFormSection(out, *t, sameKind, doc);
    else
        WriteFormSection(out, *t, sameKind);
    // True means the class matched and its writer was called; a result of the writer itself is not
    // looked at.
    return true;
}

// A sample program feeds the object by its tag, as item kind `Kind`.
template <class T, int Kind>
bool fedByTag(const CDrawObj &object, int, SampleSourceEntry &entry)
{
    const T *t = as<T>(object);
    if (!t)
        return false;
    // The entry is replaced as a whole, and only after the cast succeeded. Text fields use this
    // with Kind 2 and barcodes with 4; images build their entry themselves because they have one
    // more condition.
    entry = {SampleSourceEntry::List::Tags, t->m_data.m_strTag, Kind};
    return true;
}

// Draws with the drawer of the class.
template <class T, int (*Draw)(T &, CFDC *, const PrintInfo &, DrawerHost &)>
int drawWith(CDrawObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host, int)
{
    // The drawer is a template argument, so each instance is a plain function without captured
    // state. An object of another class draws nothing and gives 0.
    T *t = as<T>(object);
    return t ? Draw(*t, dc, info, host) : 0;
}
template <class T, int (*Draw)(T &, CFDC *, const PrintInfo &, DrawerHost &, int)>
int drawPagedWith(CDrawObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host,
                  int pageIndex)
{
    // Same as drawWith, except that the page index is passed on to the drawer. Static texts and
    // text fields use this form.
    T *t = as<T>(object);
    return t ? Draw(*t, dc, info, host, pageIndex) : 0;
}

// The display condition of a shape, under a fixed label.
template <class T>
void conditionUnder(const CDrawObj &object, std::vector<ObjectMacroPart> &out,
                    const QString &label)
{
    // The third part stays empty here; the text field kind is the one that fills it, with its load
    // macro.
    if (const T *t = as<T>(object))
        out.push_back({label, t->m_data.m_strCondition, {}});
}

// The display condition of a tagged object, under its tag.
template <class T>
void conditionUnderTag(const CDrawObj &object, std::vector<ObjectMacroPart> &out)
{
    if (const T *t = as<T>(object))
        out.push_back({t->m_data.m_strTag, t->m_data.m_strCondition, {}});
}

// The first corner of the printing rectangle places the object.
template <class T>
bool rectCorner(const CDrawObj &object, POINT *point)
{
    // The corner is left and top as stored, without ordering. For a line that keeps its direction
    // this can be the right or the lower end. On false the caller's point is unchanged.
    const T *t = as<T>(object);
    if (!t)
        return false;
    *point = POINT{t->m_data.m_rcPrint.left, t->m_data.m_rcPrint.top};
    return true;
}

// Images, text fields and barcodes take tag data alike.
template <class T>
void takesTagData(ObjectKindDescriptor &k)
{
    // Fills four slots at once: tagData, dataTag, addRowValue and rowText. A kind that wants a
    // different version of one of them must assign it after this call. Stamps do not use this
    // helper and set tagData to 2.
    k.tagData = 1;
    k.dataTag = [](const CDrawObj &o) {
        const T *t = as<T>(o);
        return t ? t->m_data.m_strTag : QString();
    };
    // The part number is unnamed because these classes take one value per row; the stamp kind
    // passes it on. The value arrives as a copy of its own and can be moved along.
    k.addRowValue = [](const CDrawObj &o, RowValues &values, int, QString value,
                       PrintInfo &info, int single) {
        const T *t = as<T>(o);
        return t ? t->AddRowValue(values, std::move(value), info, single) : 0;
    };
    k.rowText = [](const CDrawObj &o, const RowValues &values, int row) {
        const T *t = as<T>(o);
        if (!t)
            return QString();
        // An object that keeps one value for the whole run answers every row.
        const RowVector<STR_ITEM> &rows = ShownRows(values, *t);
        // The size is tested first, so front() is not reached on an empty list. With a single row
        // whose nRow is 1, a request for row 7 also gets that value; a single row with nRow 4 goes
        // on to GetRowText.
        if (rows.size() == 1 && rows.front().nRow == 1)
            return rows.front().strValue;
        // The text field's GetRowText is called with a third argument, the others with two. The
        // test must be constexpr so that the call that does not fit T is not compiled.
        if constexpr (std::is_same_v<T, CStrPrntObj>)
            return t->GetRowText(values, row, 0);
        else
            return t->GetRowText(values, row);
    };
}

// A script's Move and Hide of a tagged object: Move shifts the printing
// rectangle, a positive second value down the page (y is up).
template <class T>
int moveOrHide(CDrawObj &object, const QString &target, const QString &verb, int dx, int dy,
               const QString &)
{
    T *t = as<T>(object);
    // -1 tells the caller that the command is not for this object, which differs from 1 for a
    // command that was addressed to it.
    if (!t || t->m_data.m_strTag != target)
        return -1;
    if (verb == u"Move") {
        RECT &r = t->m_data.m_rcPrint;
        // Both edges of a pair move by the same amount, so the size stays. Move with 50 and 30
        // turns left 100 into 150, top 1000 into 970 and bottom 800 into 770.
        r.left += dx;
        r.right += dx;
        r.top -= dy;
        r.bottom -= dy;
        // m_rect has to follow the printing rectangle, otherwise the two would disagree about
        // where the object is.
        t->m_rect = r;
    } else if (verb == u"Hide") {
        // The flag is only set here; no verb in this function clears it again. The two distances
        // are ignored.
        t->m_bHiddenByCommand = 1;
    }
    // A matching tag gives 1 even when the verb is neither Move nor Hide, so the result says that
    // the object was found, not that something changed.
    return 1;
}

// The line family's shape by the tool that drew it.
CDrawObj *lineOfShape(FormObjectOwner *owner, const RECT &rect, int objectKind)
{
    // The maker may return null, hence the check before the cast. The null is then returned to the
    // caller as it is.
    CDrawObj *object = makeShaped<kPrintLine>(owner, rect, objectKind);
    if (auto *line = object ? as<CLinePrntObj>(*object) : nullptr) {
        // One class serves several tools, so the tool kind has to be turned into the stored shape
        // here; lineCellCode later reads the same numbers.
        line->m_data.m_nShape = objectKind == kKindLine ? 0 : objectKind == kKindEllipse ? 2 : 1;
        if (objectKind == kKindLine)
            line->m_data.m_rcPrint = line->m_rect = rect;  // a line keeps its direction
    }
    return object;
}

} // namespace

// Like the builders after it, this starts from classSlots and then assigns over the result. Slots
// must therefore be set after that call, and a slot that is not assigned keeps what classSlots
// gave it.
ObjectKindDescriptor DataObjectKind()
{
    ObjectKindDescriptor k = classSlots<CDataObj>(kPrintData, "DataObject");
    k.makeFromShape = makeShaped<kPrintData>;
    k.sections = {Section::DataStore};
    k.readSection = [](CFormReader &reader) { reader.ReadDataStoreSection(); };
    // This step owns the object in either case: it is stored in the document or, when the class is
    // wrong, deleted. The caller must not use the pointer afterwards without finding it in the
    // document.
    k.adopt = [](FormDocument &doc, CDrawObj *object) {
        auto *data = dynamic_cast<CDataObj *>(object);
        if (!data) {
            delete object;
            return;
        }
        // Each adopted data object is given the document's one undo history, so its changes are
        // recorded together with those of the tiles, which are connected in the same way.
        data->m_undo.SetHistory(&doc.m_undoHistory);
        // Data objects go into a list of their own and not into m_objects, where adoptObject puts
        // the other kinds.
        doc.m_dataObjects.push_back(data);
    };
    k.write = writeRecord<CDataObj>;
    // The text of a data object serves as its tag. A plain query gets 1 for a match; a detailed
    // one gets a number for the kind: 6 here, 2 for text fields, 3 for barcodes, 4 for images and
    // 9 for stamps.
    k.tagOwner = [](const CDrawObj &o, const QString &tag, int detailed) {
        const CDataObj *data = as<CDataObj>(o);
        return data && data->m_data.m_strText == tag ? (detailed ? 6 : 1) : 0;
    };
    k.collectMacros = [](const CDrawObj &, std::vector<ObjectMacroPart> &) {};
    k.drawn = false;  // hidden: they only carry data
    k.reportOrder = 0;
    k.reportRows = specreport::dataReportRows;
    return k;
}

ObjectKindDescriptor LineKind()
{
    ObjectKindDescriptor k = classSlots<CLinePrntObj>(kPrintLine, "Line");
    // lineOfShape wraps the usual makeShaped because the new object also needs its shape number,
    // and a straight line its unordered rectangle.
    k.makeFromShape = lineOfShape;
    k.sections = {Section::Line};
    k.readSection = [](CFormReader &reader) { reader.ReadLineSection(); };
    k.adopt = adoptObject;
    k.write = writeRecord<CLinePrntObj>;
    k.properties = {P::Color,       P::PageDisp,  P::TablePos,   P::ShapeOrOpen,
                    P::SharpCorner, P::Rect,      P::CornerSize, P::CornerFlags,
                    P::Pattern,     P::LineKind,  P::LineWidth,  P::ConditionOrTag,
                    P::MacroOrCondition, P::Arrow, P::CrossDisp};
    k.collectMacros = [](const CDrawObj &o, std::vector<ObjectMacroPart> &out) {
        conditionUnder<CLinePrntObj>(o, out, QStringLiteral("Line"));
    };
    k.draw = drawWith<CLinePrntObj, DrawLineObject>;
    k.referencePoint = rectCorner<CLinePrntObj>;
    k.registerExcelCells = lineCells;
    k.reportOrder = 2;
    k.reportRows = specreport::simpleReportRows<CLinePrntObj>;
    return k;
}

ObjectKindDescriptor PolyLineKind()
{
    ObjectKindDescriptor k = classSlots<CPolyLinePrntObj>(kPrintPolyLine, "PolyLine");
    k.makeFromShape = makeShaped<kPrintPolyLine>;
    k.sections = {Section::PolyLine};
    k.readSection = [](CFormReader &reader) { reader.ReadPolyLineSection(); };
    k.adopt = adoptObject;
    k.write = [](QString &out, const CDrawObj &o, bool sameKind, const FormDocument &doc) {
        // A free line needs two points that differ to be written at all.
        const auto *line = as<CPolyLinePrntObj>(o);
        // The check stands before the writer, so a free line that is refused leaves no partial
        // record in out. False can therefore mean an unwritable line as well as a foreign class.
        return line && IsWritablePolyLine(*line)
            && writeRecord<CPolyLinePrntObj>(out, o, sameKind, doc);
    };
    // Unlike the line kind there is no rectangle, corner or arrow entry: this object is placed by
    // its list of points.
    k.properties = {P::Color,     P::PageDisp,  P::TablePos,       P::ShapeOrOpen,
                    P::SharpCorner, P::Pattern, P::LineKind,       P::LineWidth,
                    P::ConditionOrTag, P::MacroOrCondition, P::CrossDisp};
    k.collectMacros = [](const CDrawObj &o, std::vector<ObjectMacroPart> &out) {
        conditionUnder<CPolyLinePrntObj>(o, out, QStringLiteral("PolyLine"));
    };
    k.draw = drawWith<CPolyLinePrntObj, DrawPolylineObject>;
    k.referencePoint = [](const CDrawObj &o, POINT *point) {
        const auto *line = as<CPolyLinePrntObj>(o);
        // front() on an empty list is undefined, so a line without points reports that it has no
        // reference point.
        if (!line || line->m_data.m_aPoints.empty())
            return false;
        *point = line->m_data.m_aPoints.front();
        return true;
    };
    k.reportOrder = 3;
    k.reportRows = specreport::simpleReportRows<CPolyLinePrntObj>;
    return k;
}

ObjectKindDescriptor PageNumberKind()
{
    ObjectKindDescriptor k = classSlots<CPagePrntObj>(kPrintPage, "PageNumber");
    k.makeFromShape = makeShaped<kPrintPage>;
    k.sections = {Section::Page};
    k.readSection = [](CFormReader &reader) { reader.ReadPageSection(); };
    k.adopt = adoptObject;
    k.write = writeRecord<CPagePrntObj>;
    k.properties = {P::Color,        P::Rect,     P::Font,       P::Style,
                    P::PagePosition, P::ShowMode, P::PageFormat, P::PageFormatText};
    // The properties above hold no condition or macro entry, and accordingly this adds no part.
    k.collectMacros = [](const CDrawObj &, std::vector<ObjectMacroPart> &) {};
    k.draw = drawWith<CPagePrntObj, DrawPageObject>;
    k.referencePoint = rectCorner<CPagePrntObj>;
    k.registerExcelCells = [](CDrawObj &o, ExcelCellRegistration &cells,
                              const ExcelSlot &slot, int slotIndex) {
        // The whole object goes to a registration of its own instead of rectCell, so neither a
        // cell code nor a value is chosen here.
        if (const auto *page = as<CPagePrntObj>(o))
            cells.registerPageNumber(*page, slot, slotIndex);
    };
    k.reportOrder = 1;
    k.reportRows = specreport::simpleReportRows<CPagePrntObj>;
    return k;
}

ObjectKindDescriptor ImageKind()
{
    ObjectKindDescriptor k = classSlots<CBitmapPrntObj>(kPrintBitmap, "Image");
    k.makeFromShape = makeShaped<kPrintBitmap>;
    k.sections = {Section::Bitmap};
    k.readSection = [](CFormReader &reader) { reader.ReadBitmapSection(); };
    k.adopt = adoptObject;
    k.write = writeRecord<CBitmapPrntObj>;
    k.properties = {P::PageDisp,   P::TablePos,  P::Rect,      P::CornerSize,
                    P::CornerFlags, P::ConditionOrTag, P::SizeMode, P::ImageFile,
                    P::DataSet,    P::PrintOnly, P::MacroOrCondition, P::CrossDisp};
    k.collectMacros = conditionUnderTag<CBitmapPrntObj>;
    k.tagOwner = [](const CDrawObj &o, const QString &tag, int detailed) {
        const auto *image = as<CBitmapPrntObj>(o);
        // The test for an empty tag keeps an image without a tag from answering a query for an
        // empty one.
        return image && !image->m_data.m_strTag.isEmpty() && image->m_data.m_strTag == tag
            ? (detailed ? 4 : 1)
            : 0;
    };
    k.listRow = [](const CDrawObj &o, const ObjectListSwitches &switches, ObjectListRow &row) {
        const auto *image = as<CBitmapPrntObj>(o);
        // The row is filled only when the image switch is on; on false it stays as the caller
        // passed it.
        if (!image || !switches.image)
            return false;
        row = {QStringLiteral("Image"), ObjectListImageType(image->m_data.m_strFile),
               image->m_data.m_strTag, image->m_data.m_rcPrint};
        return true;
    };
    k.draw = drawWith<CBitmapPrntObj, DrawImageObject>;
    k.objectCommand = moveOrHide<CBitmapPrntObj>;
    k.referencePoint = rectCorner<CBitmapPrntObj>;
    takesTagData<CBitmapPrntObj>(k);
    k.registerExcelCells = pictureCells<CBitmapPrntObj>;
    k.reportOrder = 7;
    k.reportRows = specreport::simpleReportRows<CBitmapPrntObj>;
    k.sampleSourceOrder = 3;
    k.sampleSourceEntry = [](const CDrawObj &o, int, SampleSourceEntry &entry) {
        // A fixed picture file needs no data.
        const auto *image = as<CBitmapPrntObj>(o);
        // This condition is why fedByTag does not fit here: an image with a file name is left out,
        // and one with an empty name is listed under its tag as item kind 3.
        if (!image || !image->m_data.m_strFile.isEmpty())
            return false;
        entry = {SampleSourceEntry::List::Tags, image->m_data.m_strTag, 3};
        return true;
    };
    return k;
}

ObjectKindDescriptor StaticTextKind()
{
    ObjectKindDescriptor k = classSlots<CStaticPrntObj>(kPrintStatic, "StaticText");
    k.makeFromShape = makeShaped<kPrintStatic>;
    k.sections = {Section::Static};
    k.readSection = [](CFormReader &reader) { reader.ReadStaticSection(); };
    k.adopt = adoptObject;
    k.write = writeRecord<CStaticPrntObj>;
    k.properties = {P::Color,     P::PageDisp,   P::TablePos,  P::Rect,      P::EvenCount,
                    P::Font,      P::Style,      P::HAlign,    P::DispType,  P::FrameKind,
                    P::LineKind,  P::LineWidth,  P::Angle,     P::TextOrTag, P::DateTime,
                    P::DateFormat, P::Tags,      P::Vertical,  P::VAlign,    P::NumberFormat,
                    P::MacroOrCondition, P::CharSpace, P::LineSpace, P::CrossDisp,
                    P::Offset,    P::OffsetX,    P::OffsetY};
    k.collectMacros = [](const CDrawObj &o, std::vector<ObjectMacroPart> &out) {
        // A static text is labelled by its own text, since it has no tag to go by, and its macro
        // takes the place of the display condition.
        if (const auto *text = as<CStaticPrntObj>(o))
            out.push_back({QStringLiteral(u"Static：") + text->m_data.m_strText,
                           text->m_data.m_strMacro, {}});
    };
    k.draw = drawPagedWith<CStaticPrntObj, DrawStaticObject>;
    k.referencePoint = rectCorner<CStaticPrntObj>;
    k.registerExcelCells = staticTextCells;
    k.reportOrder = 4;
    k.reportRows = specreport::simpleReportRows<CStaticPrntObj>;
    return k;
}

ObjectKindDescriptor TextFieldKind()
{
    ObjectKindDescriptor k = classSlots<CStrPrntObj>(kPrintText, "TextField");
    k.makeFromShape = makeShaped<kPrintText>;
    k.sections = {Section::Text};
    k.readSection = [](CFormReader &reader) { reader.ReadTextSection(); };
    k.adopt = adoptObject;
    k.write = writeRecord<CStrPrntObj>;
    k.properties = {P::Color,      P::PageDisp,  P::TablePos,    P::Rect,       P::EvenCount,
                    P::Font,       P::Style,     P::HAlign,      P::DispType,   P::FrameKind,
                    P::Shrink,     P::LineKind,  P::LineWidth,   P::Angle,      P::TextOrTag,
                    P::Tags,       P::Vertical,  P::ConditionOrTag, P::VAlign,  P::DataSet,
                    P::Convert,    P::OptX,      P::NumberFormat, P::FrameAlways, P::Hidden,
                    P::SumKind,    P::Digits,    P::RoundMode,   P::MacroOrCondition,
                    P::CharSpace,  P::LineSpace, P::FitToCharacters, P::CrossDisp,
                    P::Kinsoku,    P::Offset,    P::OffsetX,     P::OffsetY};
    k.collectMacros = [](const CDrawObj &o, std::vector<ObjectMacroPart> &out) {
        // The one kind here with two scripts: the second part is the object's macro, the third the
        // load macro that runLoadMacro deals with.
        if (const auto *field = as<CStrPrntObj>(o))
            out.push_back({field->m_data.m_strTag, field->m_data.m_strMacro,
                           field->m_data.m_strLoadMacro});
    };
    k.tagOwner = [](const CDrawObj &o, const QString &tag, int detailed) {
        const auto *field = as<CStrPrntObj>(o);
        return field && field->m_data.m_strTag == tag ? (detailed ? 2 : 1) : 0;
    };
    k.draw = drawPagedWith<CStrPrntObj, DrawDataTextObject>;
    k.objectCommand = moveOrHide<CStrPrntObj>;
    k.referencePoint = rectCorner<CStrPrntObj>;
    takesTagData<CStrPrntObj>(k);
    // The row values are passed on by non-const reference, so the load macro can work on the
    // values already collected for this field.
    k.runLoadMacro = [](CDrawObj &o, RowValues &values, PrintInfo &info, int flag,
                        MacroHost *macros) {
        if (auto *field = as<CStrPrntObj>(o))
            RunObjectLoadMacro(*field, values, info, flag, macros);
    };
    k.registerExcelCells = [](CDrawObj &o, ExcelCellRegistration &cells,
                              const ExcelSlot &slot, int slotIndex) {
        if (const auto *field = as<CStrPrntObj>(o))
            cells.registerTextField(*field, slot, slotIndex);
    };
    k.reportOrder = 5;
    k.reportRows = specreport::simpleReportRows<CStrPrntObj>;
    k.sampleSourceOrder = 2;
    k.sampleSourceEntry = fedByTag<CStrPrntObj, 2>;
    return k;
}

ObjectKindDescriptor BarcodeKind()
{
    ObjectKindDescriptor k = classSlots<CBarCodePrntObj>(kPrintBarcode, "Barcode");
    k.makeFromShape = makeShaped<kPrintBarcode>;
    k.sections = {Section::Barcode};
    k.readSection = [](CFormReader &reader) { reader.ReadBarcodeSection(); };
    k.adopt = adoptObject;
    k.write = writeRecord<CBarCodePrntObj>;
    k.properties = {P::PageDisp,    P::TablePos,   P::Rect,         P::Font,
                    P::ConditionOrTag, P::Direction, P::CodeText,   P::BarcodeKind,
                    P::DataLength,  P::DataSet,    P::QrVersion,    P::QrAutoVersion,
                    P::QrMask,      P::QrLevel,    P::NoTrim,       P::MacroOrCondition,
                    P::PrinterFont, P::PrinterPoint, P::FixedData,  P::FitFrame,
                    P::Ratio,       P::CrossDisp,  P::PdfRows,      P::PdfCols,
                    P::PdfLevel,    P::MatrixSize, P::QrBinary};
    k.collectMacros = conditionUnderTag<CBarCodePrntObj>;
    k.tagOwner = [](const CDrawObj &o, const QString &tag, int detailed) {
        const auto *barcode = as<CBarCodePrntObj>(o);
        return barcode && barcode->m_data.m_strTag == tag ? (detailed ? 3 : 1) : 0;
    };
    k.listRow = [](const CDrawObj &o, const ObjectListSwitches &switches, ObjectListRow &row) {
        const auto *barcode = as<CBarCodePrntObj>(o);
        // Barcodes and stamps share the barcode switch, so turning it off removes both from the
        // list.
        if (!barcode || !switches.barcode)
            return false;
        row = {QStringLiteral("Barcode"), barcode->m_data.m_strKind, barcode->m_data.m_strTag,
               barcode->m_data.m_rcPrint};
        return true;
    };
    k.objectCommand = [](CDrawObj &o, const QString &target, const QString &verb, int n1,
                         int n2, const QString &value1) {
        auto *barcode = as<CBarCodePrntObj>(o);
        if (!barcode || barcode->m_data.m_strTag != target)
            return -1;
        // The ratio arrives as text in value1, and the two numbers are unused. This verb has to be
        // caught before moveOrHide, which would accept it by tag and do nothing.
        if (verb == u"ElementRatio") {
            const double ratio = TextToNumber(value1);
            // Both limits are included: "2.5" is stored, while "4" leaves the former ratio. The
            // command still counts as handled and returns 1.
            if (ratio >= 2.0 && ratio <= 3.0)
                barcode->m_data.m_dRatio = ratio;
            return 1;
        }
        return moveOrHide<CBarCodePrntObj>(o, target, verb, n1, n2, value1);
    };
    // The drawer lives with the symbol drawers (engine/barcode, BarcodeObjectKind).
    k.referencePoint = rectCorner<CBarCodePrntObj>;
    takesTagData<CBarCodePrntObj>(k);
    k.registerExcelCells = pictureCells<CBarCodePrntObj>;
    k.reportOrder = 6;
    k.reportRows = specreport::simpleReportRows<CBarCodePrntObj>;
    k.sampleSourceOrder = 4;
    k.sampleSourceEntry = fedByTag<CBarCodePrntObj, 4>;
    return k;
}

ObjectKindDescriptor StampKind()
{
    ObjectKindDescriptor k = classSlots<CStampPrntObj>(kPrintStamp, "Stamp");
    k.makeFromShape = makeShaped<kPrintStamp>;
    k.sections = {Section::Stamp};
    k.readSection = [](CFormReader &reader) { reader.ReadStampSection(); };
    k.adopt = adoptObject;
    k.write = writeRecord<CStampPrntObj>;
    k.properties = {P::Color,    P::PageDisp,  P::TablePos,  P::Rect,   P::Font,
                    P::ConditionOrTag, P::SealKind, P::DateAsPrint, P::Person, P::DataSet,
                    P::MacroOrCondition, P::CrossDisp, P::Title};
    k.collectMacros = conditionUnderTag<CStampPrntObj>;
    k.tagOwner = [](const CDrawObj &o, const QString &tag, int) {
        const auto *stamp = as<CStampPrntObj>(o);
        // The detailed switch is ignored: a stamp answers 9 to both forms of the query, where the
        // other kinds answer 1 to the plain one.
        return stamp && !stamp->m_data.m_strTag.isEmpty() && stamp->m_data.m_strTag == tag ? 9
                                                                                          : 0;
    };
    k.listRow = [](const CDrawObj &o, const ObjectListSwitches &switches, ObjectListRow &row) {
        const auto *stamp = as<CStampPrntObj>(o);
        if (!stamp || !switches.barcode)
            return false;
        row = {QStringLiteral("Stamp"), stamp->m_data.m_strPerson, stamp->m_data.m_strTag,
               stamp->m_data.m_rcPrint};
        return true;
    };
    k.draw = drawWith<CStampPrntObj, DrawStampObject>;
    k.referencePoint = rectCorner<CStampPrntObj>;
    // The value 2 sets stamps apart from the kinds of takesTagData. Their addRowValue uses the
    // part number, and their rowText goes straight to GetRowText without the shortcut for a single
    // row.
    k.tagData = 2;
    k.dataTag = [](const CDrawObj &o) {
        const auto *stamp = as<CStampPrntObj>(o);
        return stamp ? stamp->m_data.m_strTag : QString();
    };
    k.addRowValue = [](const CDrawObj &o, RowValues &values, int part, QString value,
                       PrintInfo &info, int single) {
        const auto *stamp = as<CStampPrntObj>(o);
        return stamp ? stamp->AddRowValue(values, part, value, info, single) : 0;
    };
    k.rowText = [](const CDrawObj &o, const RowValues &values, int row) {
        const auto *stamp = as<CStampPrntObj>(o);
        return stamp ? stamp->GetRowText(values, row) : QString();
    };
    k.reportOrder = 12;
    k.reportRows = specreport::simpleReportRows<CStampPrntObj>;
    return k;
}

ObjectKindDescriptor TileKind()
{
    ObjectKindDescriptor k = classSlots<CTyleObject>(kPrintTile, "Tile");
    k.makeFromShape = makeShaped<kPrintTile>;
    // Replaces the maker from classSlots: this constructor is given five zeros, and the owner is
    // set directly afterwards because draw reads it from the tile.
    k.make = [](FormObjectOwner *owner) -> CDrawObj * {
        auto *tile = new CTyleObject(0, 0, 0, 0, 0);
        tile->m_pEngine = owner;
        return tile;
    };
    k.sections = {Section::TyleMode};
    k.readSection = [](CFormReader &reader) { reader.ReadTyleMode(); };
    // Follows the same ownership rule as the data object kind: a wrong class is deleted, a tile
    // goes into the document's separate tile list.
    k.adopt = [](FormDocument &doc, CDrawObj *object) {
        auto *tile = dynamic_cast<CTyleObject *>(object);
        if (!tile) {
            delete object;
            return;
        }
        // The owner is taken from the document here, whatever the tile carried before, since draw
        // hands m_pEngine to DrawTileObject.
        tile->m_pEngine = doc.m_pOwner;
        tile->m_undo.SetHistory(&doc.m_undoHistory);
        doc.m_tiles.push_back(tile);
    };
    // No write function is assigned in this builder; the record is named here instead, matching
    // the section that ReadTyleMode reads.
    k.writtenBy = "@TyleMode";
    k.properties = {P::Rect};
    k.collectMacros = [](const CDrawObj &, std::vector<ObjectMacroPart> &) {};
    k.draw = [](CDrawObj &o, CFDC *dc, const PrintInfo &, DrawerHost &host, int) {
        // The result of the drawer is not passed on: the slot gives 0 whether or not a tile was
        // drawn.
        if (auto *tile = as<CTyleObject>(o))
            DrawTileObject(*tile, dc, host, tile->m_pEngine);
        return 0;
    };
    return k;
}
