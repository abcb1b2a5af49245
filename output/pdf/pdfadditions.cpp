/*
 * Adds to a libharu document what its public calls don't offer: hatch, image and gradient
 * patterns, blend states, a screen-only layer with its template form, and document scripts. The
 * builders hang their dictionaries into the document's xref or catalog and hand back pointers.
 * PageResources then collects the objects a page uses under short names and turns them into the
 * text of its resource dictionary, which refers to them by object number. createHatchPatterns has
 * to run before addPageResources, which reads the hatches from the shared DocumentAdditions.
 * appendPlainObject writes simple objects as text without libharu's own writer.
 */
#include "output/pdf/pdfadditions.h"

#include "output/pdf/pdfnumber.h"

#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_utils.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace output::pdf {

namespace {

// Each call makes a new array. It stays a direct object, so the one container it is added to takes
// it over.
HPDF_Array realArray(HPDF_MMgr mmgr, std::initializer_list<float> values)
{
    HPDF_Array array = HPDF_Array_New(mmgr);
    if (array)
        for (float v : values)
            HPDF_Array_AddReal(array, v);
    return array;
}

// Paint type 2 makes an uncoloured cell, whose colour is named where the pattern is used; type 1 a
// cell that brings its own colours. The step equals the 8 x 8 box, so neighbouring cells touch
// without gap or overlap. HPDF_DictStream_New already enters the pattern in the xref, and the
// caller still has to add the resources and the content.
HPDF_Dict tilingPattern(HPDF_Doc doc, int paintType)
{
    HPDF_Dict pattern = HPDF_DictStream_New(doc->mmgr, doc->xref);
    if (!pattern)
        return nullptr;
    HPDF_Dict_AddName(pattern, "Type", "Pattern");
    HPDF_Dict_AddNumber(pattern, "PatternType", 1);
    HPDF_Dict_AddNumber(pattern, "PaintType", paintType);
    HPDF_Dict_AddNumber(pattern, "TilingType", 1);
    HPDF_Array box = HPDF_Array_New(doc->mmgr);
    for (int v : {0, 0, 8, 8})
        HPDF_Array_AddNumber(box, v);
    HPDF_Dict_Add(pattern, "BBox", box);
    HPDF_Dict_AddNumber(pattern, "XStep", 8);
    HPDF_Dict_AddNumber(pattern, "YStep", 8);
    return pattern;
}

// The pattern comes back without a colour function: until the caller adds "Function" to its
// "Shading" dictionary it can't be painted. With the identity matrix the end points count in the
// default space of the page, so a cm operator in the content doesn't move the gradient.
HPDF_Dict shadingPattern(HPDF_Doc doc, float x0, float y0, float x1, float y1)
{
    HPDF_Dict pattern = HPDF_Dict_New(doc->mmgr);
    if (!pattern || HPDF_Xref_Add(doc->xref, pattern) != HPDF_OK)
        return nullptr;
    HPDF_Dict_AddName(pattern, "Type", "Pattern");
    HPDF_Dict_AddNumber(pattern, "PatternType", 2);
    HPDF_Dict_Add(pattern, "Matrix", realArray(doc->mmgr, {1, 0, 0, 1, 0, 0}));
    HPDF_Dict shading = HPDF_Dict_New(doc->mmgr);
    HPDF_Dict_AddNumber(shading, "ShadingType", 2);
    HPDF_Dict_AddName(shading, "ColorSpace", "DeviceRGB");
    // Both ends extend: the area before the start point keeps the first colour and the area past
    // the end point the last one, instead of staying unpainted.
    HPDF_Array extend = HPDF_Array_New(doc->mmgr);
    HPDF_Array_Add(extend, HPDF_Boolean_New(doc->mmgr, HPDF_TRUE));
    HPDF_Array_Add(extend, HPDF_Boolean_New(doc->mmgr, HPDF_TRUE));
    HPDF_Dict_Add(shading, "Extend", extend);
    HPDF_Dict_Add(shading, "Coords", realArray(doc->mmgr, {x0, y0, x1, y1}));
    HPDF_Dict_Add(pattern, "Shading", shading);
    return pattern;
}

void fillInterpolation(HPDF_Dict f, HPDF_MMgr mmgr, const float c0[3], const float c1[3])
{
    HPDF_Dict_AddNumber(f, "FunctionType", 2);
    HPDF_Dict_AddNumber(f, "N", 1);
    HPDF_Dict_Add(f, "Domain", realArray(mmgr, {0, 1}));
    HPDF_Dict_Add(f, "C0", realArray(mmgr, {c0[0], c0[1], c0[2]}));
    HPDF_Dict_Add(f, "C1", realArray(mmgr, {c1[0], c1[1], c1[2]}));
}

} // namespace

// The version only goes up, so features can ask for theirs in any order.
void raiseVersion(HPDF_Doc doc, HPDF_PDFVer version)
{
    if (doc->pdf_version < version)
        doc->pdf_version = version;
}

// Without the colour space no hatch is made, and the null patternSpace tells addPageResources to
// leave the page alone. If a pattern fails later, the hatches before it stay usable and the loop
// ends.
void createHatchPatterns(HPDF_Doc doc, DocumentAdditions &additions)
{
    additions.patternSpace = HPDF_Array_New(doc->mmgr);
    if (!additions.patternSpace || HPDF_Xref_Add(doc->xref, additions.patternSpace) != HPDF_OK) {
        additions.patternSpace = nullptr;
        return;
    }
    // The array reads [/Pattern /DeviceRGB]: the cells are uncoloured, so the content gives three
    // RGB values along with the pattern name when it selects a hatch.
    HPDF_Array_AddName(additions.patternSpace, "Pattern");
    HPDF_Array_AddName(additions.patternSpace, "DeviceRGB");
    // P1 backward diagonal, P2 cross, P3 diagonal cross, P4 forward diagonal,
    // P5 horizontal, P6 vertical: lines of one 8 x 8 cell.
    static const char *const contents[6] = {
        "2 J\n0 0 m 8 8 l S\n",
        "2 J\n4 0 m 4 8 l S\n0 4 m 8 4 l S\n",
        "2 J\n0 0 m 8 8 l S\n8 0 m 0 8 l S\n",
        "2 J\n0 8 m 8 0 l S\n",
        "2 J\n0 4 m 8 4 l S\n",
        "2 J\n4 0 m 4 8 l S\n",
    };
    // Index i holds the pattern that addPageResources names P(i+1); the order of contents, of
    // those names and of the table in hatchPatternName must change together.
    for (int i = 0; i < 6; ++i) {
        HPDF_Dict pattern = tilingPattern(doc, 2);
        if (!pattern)
            return;
        HPDF_Dict resources = HPDF_Dict_New(doc->mmgr);
        HPDF_Array procSet = HPDF_Array_New(doc->mmgr);
        HPDF_Array_AddName(procSet, "PDF");
        HPDF_Dict_Add(resources, "ProcSet", procSet);
        HPDF_Dict_Add(pattern, "Resources", resources);
        HPDF_Stream_WriteStr(pattern->stream, contents[i]);
        additions.hatch[i] = pattern;
    }
}

// Puts the shared entries in first, under fixed names. The names from hatchPatternName are valid
// in a page's content only when this has filled its resources.
void addPageResources(PageResources &resources, const DocumentAdditions &additions)
{
    if (!additions.patternSpace)
        return;
    resources.add("ColorSpace", "CS1", additions.patternSpace);
    static const char *const names[6] = {"P1", "P2", "P3", "P4", "P5", "P6"};
    // The pattern dictionary is there even when no hatch could be made.
    resources.open("Pattern");
    for (int i = 0; i < 6; ++i) {
        if (additions.hatch[i])
            resources.add("Pattern", names[i], additions.hatch[i]);
    }
}

// Names a pattern in this page's resources, adding it on first use. With the six hatches present
// the first other pattern becomes P7. A null pattern, or one that can't be entered, gives an empty
// array.
QByteArray patternName(PageResources &resources, HPDF_Dict pattern)
{
    const char *name = pattern ? resources.nameOf("Pattern", 'P', pattern) : nullptr;
    return name ? QByteArray(name) : QByteArray();
}

// Maps a Windows hatch style to the name of its cell: style 3, the backward diagonal, gives P1.
// Values outside 0 to 5 give null.
const char *hatchPatternName(int hatch)
{
    // HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS
    static const char *const names[6] = {"P5", "P6", "P4", "P1", "P2", "P3"};
    return hatch >= 0 && hatch < 6 ? names[hatch] : nullptr;
}

// The state is an indirect object, as PageResources takes no other kind. The mode goes in as
// given, so it must be a blend mode name PDF knows, such as Multiply.
HPDF_Dict newBlendState(HPDF_Doc doc, const char *mode)
{
    HPDF_Dict state = HPDF_Dict_New(doc->mmgr);
    if (!state || HPDF_Xref_Add(doc->xref, state) != HPDF_OK)
        return nullptr;
    HPDF_Dict_AddName(state, "Type", "ExtGState");
    HPDF_Dict_AddName(state, "BM", mode);
    // Blend modes came with PDF 1.4.
    raiseVersion(doc, HPDF_VER_14);
    return state;
}

// Paint type 1, since the image carries the colours and no RGB values go with the pattern name.
HPDF_Dict newImageTilingPattern(HPDF_Doc doc, HPDF_Image image)
{
    HPDF_Dict pattern = tilingPattern(doc, 1);
    if (!pattern || !image)
        return nullptr;
    HPDF_Dict resources = HPDF_Dict_New(doc->mmgr);
    HPDF_Array procSet = HPDF_Array_New(doc->mmgr);
    HPDF_Array_AddName(procSet, "PDF");
    HPDF_Array_AddName(procSet, "ImageC");
    HPDF_Dict_Add(resources, "ProcSet", procSet);
    HPDF_Dict xobjects = HPDF_Dict_New(doc->mmgr);
    HPDF_Dict_Add(xobjects, "Im1", image);
    HPDF_Dict_Add(resources, "XObject", xobjects);
    HPDF_Dict_Add(pattern, "Resources", resources);
    // An image fills the unit square, so the matrix scales it by 8 to cover the whole cell,
    // whatever its pixel size. The q and Q keep that scaling inside the cell.
    HPDF_Stream_WriteStr(pattern->stream, "q\n8 0 0 8 0 0 cm\n/Im1 Do\nQ\n");
    return pattern;
}

// Entered in the xref, so a shading holds a reference to it and several gradients can share one
// function.
HPDF_Dict newInterpolationFunction(HPDF_Doc doc, const float c0[3], const float c1[3])
{
    HPDF_Dict f = HPDF_Dict_New(doc->mmgr);
    if (!f || HPDF_Xref_Add(doc->xref, f) != HPDF_OK)
        return nullptr;
    fillInterpolation(f, doc->mmgr, c0, c1);
    return f;
}

// The colour runs along the line from (x0, y0), where the function gets 0, to (x1, y1), where it
// gets 1.
HPDF_Dict newAxialShading(HPDF_Doc doc, HPDF_Dict function, float x0, float y0, float x1,
                          float y1)
{
    HPDF_Dict pattern = shadingPattern(doc, x0, y0, x1, y1);
    if (!pattern || !function)
        return nullptr;
    // shadingPattern returns only the outer pattern, so the shading dictionary is looked up in it
    // again.
    auto shading = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(pattern, "Shading", HPDF_OCLASS_DICT));
    HPDF_Dict_Add(shading, "Function", function);
    return pattern;
}

// The 12 values are four RGB colours: start and end of the first half, then start and end of the
// second. For a smooth three-colour gradient the second and third colour must be equal; if they
// differ, the colour jumps in the middle.
HPDF_Dict newStitchedShading(HPDF_Doc doc, float x0, float y0, float x1, float y1,
                             const float colours[12])
{
    HPDF_Dict pattern = shadingPattern(doc, x0, y0, x1, y1);
    if (!pattern)
        return nullptr;
    auto shading = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(pattern, "Shading", HPDF_OCLASS_DICT));
    HPDF_Dict stitch = HPDF_Dict_New(doc->mmgr);
    HPDF_Dict_AddNumber(stitch, "FunctionType", 3);
    HPDF_Array parts = HPDF_Array_New(doc->mmgr);
    for (int i = 0; i < 2; ++i) {
        HPDF_Dict f = HPDF_Dict_New(doc->mmgr);
        // For i = 1 this takes colours 6 to 8 as the start and 9 to 11 as the end.
        fillInterpolation(f, doc->mmgr, colours + 6 * i, colours + 6 * i + 3);
        HPDF_Array_Add(parts, f);
    }
    HPDF_Dict_Add(stitch, "Functions", parts);
    // The bound splits the line at its middle, and Encode stretches each half to the full range 0
    // to 1 of its function. At t = 0.75 the second function gets 0.5 and gives the mean of its two
    // colours.
    HPDF_Dict_Add(stitch, "Bounds", realArray(doc->mmgr, {0.5f}));
    HPDF_Dict_Add(stitch, "Encode", realArray(doc->mmgr, {0, 1, 0, 1}));
    HPDF_Dict_Add(stitch, "Domain", realArray(doc->mmgr, {0, 1}));
    HPDF_Dict_Add(shading, "Function", stitch);
    return pattern;
}

namespace {

// Meant to run once per document, which newTemplateForm sees to by keeping the result: a second
// run would replace the catalog's OCProperties and with it the first layer's settings.
HPDF_Dict makeLayer(HPDF_Doc doc)
{
    HPDF_MMgr mmgr = doc->mmgr;
    HPDF_Dict ocg = HPDF_Dict_New(mmgr);
    if (!ocg || HPDF_Xref_Add(doc->xref, ocg) != HPDF_OK)
        return nullptr;
    HPDF_Dict_AddName(ocg, "Type", "OCG");
    HPDF_Dict_Add(ocg, "Name", HPDF_String_New(mmgr, "PageLayer", nullptr));
    // Seen on screen, neither printed nor exported.
    HPDF_Dict usage = HPDF_Dict_New(mmgr);
    // Used twice: the usage dictionary gets the state for each event, and the configuration below
    // gets an entry that tells the viewer to apply that state when the event happens. Print, for
    // one, needs both to turn the layer off on paper.
    const char *const events[3][3] = {{"View", "ViewState", "ON"},
                                      {"Print", "PrintState", "OFF"},
                                      {"Export", "ExportState", "OFF"}};
    for (const auto &e : events) {
        HPDF_Dict state = HPDF_Dict_New(mmgr);
        HPDF_Dict_AddName(state, e[1], e[2]);
        HPDF_Dict_Add(usage, e[0], state);
    }
    HPDF_Dict_Add(ocg, "Usage", usage);

    // A direct array can sit in one container only, so each place gets an array of its own. The
    // layer itself is indirect and appears in each as a reference.
    auto oneGroup = [&] {
        HPDF_Array a = HPDF_Array_New(mmgr);
        HPDF_Array_Add(a, ocg);
        return a;
    };
    HPDF_Dict properties = HPDF_Dict_New(mmgr);
    HPDF_Dict_Add(properties, "OCGs", oneGroup());
    HPDF_Dict config = HPDF_Dict_New(mmgr);
    HPDF_Dict_Add(config, "On", oneGroup());
    HPDF_Dict_Add(config, "Locked", oneGroup());
    HPDF_Dict_Add(config, "Order", oneGroup());
    HPDF_Array applications = HPDF_Array_New(mmgr);
    for (const auto &e : events) {
        HPDF_Dict app = HPDF_Dict_New(mmgr);
        HPDF_Xref_Add(doc->xref, app);
        HPDF_Dict_Add(app, "OCGs", oneGroup());
        HPDF_Array category = HPDF_Array_New(mmgr);
        HPDF_Array_AddName(category, e[0]);
        HPDF_Dict_Add(app, "Category", category);
        HPDF_Dict_AddName(app, "Event", e[0]);
        HPDF_Array_Add(applications, app);
    }
    HPDF_Dict_Add(config, "AS", applications);
    HPDF_Dict_Add(properties, "D", config);
    HPDF_Dict_Add(doc->catalog, "OCProperties", properties);
    // Optional content came with PDF 1.5.
    raiseVersion(doc, HPDF_VER_15);
    return ocg;
}

} // namespace

// The layer is made with the first form and shared by later ones. If it can't be made, the field
// stays null and the next call tries again.
HPDF_Dict newTemplateForm(HPDF_Doc doc, DocumentAdditions &additions, HPDF_Image image,
                          float x, float y, float w, float h)
{
    if (!additions.layer)
        additions.layer = makeLayer(doc);
    if (!additions.layer || !image)
        return nullptr;
    HPDF_MMgr mmgr = doc->mmgr;
    HPDF_Dict form = HPDF_DictStream_New(mmgr, doc->xref);
    if (!form)
        return nullptr;
    form->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    HPDF_Dict_AddName(form, "Type", "XObject");
    HPDF_Dict_AddName(form, "Subtype", "Form");
    HPDF_Dict group = HPDF_Dict_New(mmgr);
    HPDF_Dict_AddBoolean(group, "K", HPDF_TRUE);
    HPDF_Dict_AddName(group, "Type", "Group");
    HPDF_Dict_AddName(group, "S", "Transparency");
    HPDF_Dict_Add(form, "Group", group);
    HPDF_Dict_Add(form, "Matrix", realArray(mmgr, {1, 0, 0, 1, 0, 0}));
    // The membership dictionary ties the form to the layer, so the form shows and hides with it
    // wherever it is drawn.
    HPDF_Dict membership = HPDF_Dict_New(mmgr);
    HPDF_Dict_Add(membership, "OCGs", additions.layer);
    HPDF_Dict_AddName(membership, "Type", "OCMD");
    HPDF_Dict_Add(form, "OC", membership);
    HPDF_Dict resources = HPDF_Dict_New(mmgr);
    HPDF_Dict xobjects = HPDF_Dict_New(mmgr);
    HPDF_Dict_Add(xobjects, "Im0", image);
    HPDF_Dict_Add(resources, "XObject", xobjects);
    HPDF_Array procSet = HPDF_Array_New(mmgr);
    for (const char *p : {"PDF", "ImageC", "ImageI"})
        HPDF_Array_AddName(procSet, p);
    HPDF_Dict_Add(resources, "ProcSet", procSet);
    HPDF_Dict_Add(form, "Resources", resources);
    // Width and height may be negative, which mirrors the image, while the box is given from its
    // lower left to its upper right corner. With y = 800 and h = -100 it reaches from 700 to 800.
    HPDF_Dict_Add(form, "BBox", realArray(mmgr, {std::min(x, x + w), std::min(y, y + h),
                                                  std::max(x, x + w), std::max(y, y + h)}));
    // Maps the unit square of the image to the rectangle: its corner (0, 0) lands on (x, y) and
    // (1, 1) on (x + w, y + h).
    const QByteArray content = "q\n" + pdfNumber(w) + " 0 0 " + pdfNumber(h) + ' '
                               + pdfNumber(x) + ' ' + pdfNumber(y) + " cm\n/Im0 Do\nQ\n";
    HPDF_Stream_WriteStr(form->stream, content.constData());
    return form;
}

// Looks up the catalog's Names dictionary and its JavaScript tree and makes them only when absent,
// so entries already there are kept. Keys land in the order of the calls, while a PDF name tree
// expects them sorted, so that order matters.
bool addDocumentScript(HPDF_Doc doc, const char *key, const QString &script)
{
    HPDF_MMgr mmgr = doc->mmgr;
    auto names = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(doc->catalog, "Names", HPDF_OCLASS_DICT));
    if (!names) {
        names = HPDF_Dict_New(mmgr);
        if (!names || HPDF_Dict_Add(doc->catalog, "Names", names) != HPDF_OK)
            return false;
    }
    auto tree = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(names, "JavaScript", HPDF_OCLASS_DICT));
    if (!tree) {
        tree = HPDF_Dict_New(mmgr);
        if (!tree || HPDF_Dict_Add(names, "JavaScript", tree) != HPDF_OK)
            return false;
        HPDF_Dict_Add(tree, "Names", HPDF_Array_New(mmgr));
    }
    auto list = static_cast<HPDF_Array>(HPDF_Dict_GetItem(tree, "Names", HPDF_OCLASS_ARRAY));
    HPDF_Dict stream = HPDF_DictStream_New(mmgr, doc->xref);
    if (!list || !stream)
        return false;
    stream->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    // The script is stored as big-endian UTF-16 behind a byte order mark: A becomes 00 41.
    // Characters beyond 16 bits go out as their two surrogates.
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : script) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    // Written with its length, as the bytes contain zeros at which a string call would stop.
    HPDF_Stream_Write(stream->stream, reinterpret_cast<const HPDF_BYTE *>(bytes.constData()),
                      HPDF_UINT(bytes.size()));
    HPDF_Dict action = HPDF_Dict_New(mmgr);
    HPDF_Dict_AddName(action, "S", "JavaScript");
    HPDF_Dict_Add(action, "JS", stream);
    // The list alternates keys and actions, so the two are added as a pair.
    HPDF_Array_Add(list, HPDF_String_New(mmgr, key, nullptr));
    HPDF_Array_Add(list, action);
    return true;
}

} // namespace output::pdf

namespace output::pdf {

namespace {

// Takes only names that need no # escapes. The whole name is checked before anything is written,
// so a refused name leaves out as it was.
bool plainName(const char *name, std::string &out)
{
    const char *c = name;
    for (; *c; ++c) {
        const bool plain = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z')
                           || (*c >= '0' && *c <= '9') || *c == '-' || *c == '_' || *c == '.';
        if (!plain)
            return false;
    }
    out += '/';
    out.append(name, size_t(c - name));
    return true;
}

bool appendPlainValue(void *object, std::string &out);

// A false result can leave half a dictionary in out; appendPlainObject cuts it off again.
bool appendPlainDictEntries(HPDF_Dict dict, std::string &out)
{
    out += "<<\012";
    for (HPDF_UINT i = 0; i < dict->list->count; ++i) {
        auto *element = static_cast<HPDF_DictElement>(HPDF_List_ItemAt(dict->list, i));
        if (!element || !element->value)
            return false;
        if (!plainName(element->key, out))
            return false;
        out += ' ';
        if (!appendPlainValue(element->value, out))
            return false;
        out += '\012';
    }
    out += ">>";
    return true;
}

// Writes a value and, by recursion, what it contains. Types without a case, strings among them,
// are refused instead of being written in part.
bool appendPlainValue(void *object, std::string &out)
{
    const auto *header = static_cast<const HPDF_Obj_Header *>(object);
    if (header->obj_id & HPDF_OTYPE_HIDDEN)
        return false;
    char buffer[HPDF_TMP_BUF_SIZ];
    // The last byte stays free for the zero that libharu's number writers put after the text.
    char *const end = buffer + sizeof buffer - 1;
    // A proxy stands for an indirect object and becomes a reference. The recursion therefore ends
    // here and can't run in circles through objects that refer to each other.
    if (header->obj_class == HPDF_OCLASS_PROXY) {
        appendReference(static_cast<HPDF_Proxy>(object)->obj, out);
        return true;
    }
    switch (header->obj_class & HPDF_OCLASS_ANY) {
    case HPDF_OCLASS_NAME: return plainName(static_cast<HPDF_Name>(object)->value, out);
    case HPDF_OCLASS_NUMBER: {
        const char *p = HPDF_IToA(buffer, static_cast<HPDF_Number>(object)->value, end);
        out.append(buffer, size_t(p - buffer));
        return true;
    }
    case HPDF_OCLASS_REAL: {
        const char *p = HPDF_FToA(buffer, static_cast<HPDF_Real>(object)->value, end);
        out.append(buffer, size_t(p - buffer));
        return true;
    }
    case HPDF_OCLASS_BOOLEAN:
        out += static_cast<HPDF_Boolean>(object)->value ? "true" : "false";
        return true;
    case HPDF_OCLASS_NULL: out += "null"; return true;
    case HPDF_OCLASS_ARRAY: {
        auto *array = static_cast<HPDF_Array>(object);
        out += "[ ";
        for (HPDF_UINT i = 0; i < array->list->count; ++i) {
            void *item = HPDF_List_ItemAt(array->list, i);
            if (!item || !appendPlainValue(item, out))
                return false;
            out += ' ';
        }
        out += ']';
        return true;
    }
    case HPDF_OCLASS_DICT: {
        auto *dict = static_cast<HPDF_Dict>(object);
        // Dictionaries with a stream, write callbacks or a subclass are refused, since their
        // entries alone would lose the stream or what the callbacks do.
        if (dict->before_write_fn || dict->write_fn || dict->after_write_fn || dict->stream
            || header->obj_class != HPDF_OCLASS_DICT)
            return false;
        return appendPlainDictEntries(dict, out);
    }
    default: return false;
    }
}

} // namespace

// All or nothing: on false, out has its old length again and the caller can write the object
// another way. The object's own content is written even if it is indirect; only indirect objects
// inside it become references.
bool appendPlainObject(void *object, std::string &out)
{
    const size_t start = out.size();
    if (object && appendPlainValue(object, out))
        return true;
    out.resize(start);
    return false;
}

void appendReference(const void *object, std::string &out)
{
    const auto *header = static_cast<const HPDF_Obj_Header *>(object);
    char buffer[32];
    char *const end = buffer + sizeof buffer - 1;
    // The upper byte of the id holds flags, so only the low 24 bits are the number. Number 12 of
    // generation 0 gives "12 0 R". At most eight digits come from the number, so the 32 bytes
    // suffice.
    char *p = HPDF_IToA(buffer, HPDF_INT32(header->obj_id & 0x00FFFFFF), end);
    *p++ = ' ';
    p = HPDF_IToA(p, header->gen_no, end);
    out.append(buffer, size_t(p - buffer));
    out += " R";
}

} // namespace output::pdf

namespace output::pdf {

namespace {

// A name zero-filled to an entry's room: names then compare as bytes.
bool padName(const char *name, char (&out)[16])
{
    // A null name counts as too long and is refused. At most 15 characters fit, so a name always
    // ends in a zero and can be appended as a C string; cutting longer ones could make two names
    // equal.
    const size_t length = name ? std::strlen(name) : sizeof out;
    if (length >= sizeof out)
        return false;
    std::memset(out, 0, sizeof out);
    std::memcpy(out, name, length);
    return true;
}

} // namespace

// Goes back to the entries kept by keepAsBase, or to none if there was no such call. The last text
// stays, so the next page can still reuse it.
void PageResources::clear()
{
    m_keys = m_baseKeys;
    m_entries.assign(m_baseEntries.begin(), m_baseEntries.end());
}

// To be called when the entries common to the pages are in and before any of a single page, since
// clear() brings back all that is present now.
void PageResources::keepAsBase()
{
    m_baseKeys = m_keys;
    m_baseEntries.assign(m_entries.begin(), m_entries.end());
    m_based = true;
}

// Gives the one pointer that stands for a key here, so entries can compare keys by address. The
// pointer is stored without a copy: a key must outlive this object, as a literal does. Without
// make, an unknown key gives null.
const char *PageResources::keyOf(const char *key, bool make)
{
    // The same literal, mostly: compared by address before by text.
    for (const char *known : m_keys)
        if (known == key)
            return known;
    for (const char *known : m_keys)
        if (std::strcmp(known, key) == 0)
            return known;
    if (!make)
        return nullptr;
    m_keys.push_back(key);
    return key;
}

// Takes indirect objects only, because appendText writes each entry as a reference. An existing
// key and name gets the new object instead of a second entry, which would put the same name twice
// in the dictionary.
PageResources::Entry *PageResources::put(const char *key, const char (&name)[16], void *object)
{
    const auto *header = static_cast<const HPDF_Obj_Header *>(object);
    if (!header || !(header->obj_id & HPDF_OTYPE_INDIRECT))
        return nullptr;
    // From here on the key is the stored pointer, which the address comparison below relies on.
    key = keyOf(key, true);
    for (Entry &entry : m_entries) {
        if (entry.key == key && std::memcmp(entry.name, name, sizeof name) == 0) {
            entry.object = object;
            return &entry;
        }
    }
    Entry &made = m_entries.emplace_back();
    made.key = key;
    std::memcpy(made.name, name, sizeof name);
    made.object = object;
    return &made;
}

// Makes the key known without an entry, so appendText writes an empty dictionary for it.
void PageResources::open(const char *key)
{
    keyOf(key, true);
}

bool PageResources::add(const char *key, const char *name, void *object)
{
    char padded[sizeof(Entry::name)];
    return padName(name, padded) && put(key, padded, object);
}

// An object already under the key keeps its name, whatever the prefix. The returned pointer lies
// in the entry itself and lasts no longer than it does.
const char *PageResources::nameOf(const char *key, char prefix, void *object)
{
    // For a key not seen yet this is null, which matches no entry, so the count stays 0 and the
    // first name gets number 1.
    const char *known = keyOf(key, false);
    size_t count = 0;
    for (const Entry &entry : m_entries) {
        if (entry.key != known)
            continue;
        if (entry.object == object)
            return entry.name;
        ++count;
    }
    char name[sizeof(Entry::name)] = {};
    name[0] = prefix;
    // The number is the count of the key's entries plus one. That is a free name only while names
    // with this prefix run from 1 without gaps; otherwise put() would replace an entry. The last
    // byte is left out of the range and stays zero.
    std::to_chars(name + 1, name + sizeof name - 1, count + 1);
    const Entry *made = put(key, name, object);
    return made ? made->name : nullptr;
}

// Order counts too: the same entries added in another order are taken as different, which costs
// only a new text.
bool PageResources::sameAsLastText() const
{
    if (m_keys != m_lastKeys || m_entries.size() != m_lastEntries.size())
        return false;
    auto last = m_lastEntries.begin();
    for (const Entry &entry : m_entries) {
        if (entry.key != last->key || entry.object != last->object
            || std::memcmp(entry.name, last->name, sizeof entry.name) != 0)
            return false;
        ++last;
    }
    return true;
}

void PageResources::appendText(std::string &out)
{
    // Pages often use the same resources, so an unchanged set is copied as finished text. The test
    // for an empty text matters on the first call: with no entries, the lists would already match
    // and nothing would be written.
    if (!m_lastText.empty() && sameAsLastText()) {
        out += m_lastText;
        return;
    }
    const size_t start = out.size();
    out += "<<\012/ProcSet [ /PDF /Text /ImageB /ImageC /ImageI ]\012";
    for (const char *key : m_keys) {
        out += '/';
        out += key;
        out += " <<\012";
        // Entries lie in the order they were added, mixed across keys, so each key picks out its
        // own.
        for (const Entry &entry : m_entries) {
            if (entry.key != key)
                continue;
            out += '/';
            out += entry.name;
            out += ' ';
            appendReference(entry.object, out);
            out += '\012';
        }
        out += ">>\012";
    }
    out += ">>";
    // Only the part added by this call is kept, without what out held before.
    m_lastText.assign(out, start, std::string::npos);
    m_lastKeys = m_keys;
    m_lastEntries.assign(m_entries.begin(), m_entries.end());
}

} // namespace output::pdf
