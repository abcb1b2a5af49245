#pragma once
// PDF objects the device needs beyond what libharu makes: hatch and image
// tiling patterns, axial shadings with interpolation and stitching
// functions, the optional content group of the background template with its
// form objects, and document scripts. All are built with libharu's object
// layer and belong to (and are freed with) the library document. Beside
// them, the names a page's resources give those objects.

#include <QByteArray>
#include <QString>

#include <hpdf.h>

#include <deque>
#include <string>
#include <vector>

namespace output::pdf {

// The resources of a page being drawn, held as the names its resource
// dictionary will give: sub-dictionaries (/Font, /Pattern, ...) in the order
// they were first asked for, each naming numbered objects in the order they
// were added, as the library's page would hold them; no library dictionary
// is made for them. One serves every page of a document.
class PageResources
{
public:
    // As it was when kept as the base (empty before), for the next page;
    // the room is kept.
    void clear();
    // What every page begins with: the resources named until now.
    void keepAsBase();
    bool hasBase() const { return m_based; }
    // The name of `object` under `key`, made "<prefix>N" when first asked
    // for (N one more than the names already under the key). Valid until
    // clear(). Null when the object is not one of the document's numbered
    // objects.
    const char *nameOf(const char *key, char prefix, void *object);
    // Makes the sub-dictionary `key`, empty, unless it is there.
    void open(const char *key);
    // Names `object` under `key` as `name`, replacing an entry of that name.
    bool add(const char *key, const char *name, void *object);
    // The resource dictionary's text, "<<", the procedure sets, each
    // sub-dictionary, ">>", appended to `out`. Pages of a form name the same
    // resources page after page: the last text is kept and used again.
    void appendText(std::string &out);

private:
    struct Entry {
        const char *key;    // one of m_keys
        char name[16];      // zero-filled
        void *object;
    };
    const char *keyOf(const char *key, bool make);
    // Names `object` under `key` as `name`, replacing an entry of that name;
    // null when the object is not numbered.
    Entry *put(const char *key, const char (&name)[16], void *object);
    bool sameAsLastText() const;

    std::vector<const char *> m_keys;  // string literals, in the order made
    std::deque<Entry> m_entries;       // stays in place while the page lasts
    std::vector<const char *> m_baseKeys;
    std::vector<Entry> m_baseEntries;
    bool m_based = false;
    // The text last made and the resources it was made of.
    std::string m_lastText;
    std::vector<const char *> m_lastKeys;
    std::vector<Entry> m_lastEntries;
};

// Objects made once per document.
struct DocumentAdditions {
    HPDF_Array patternSpace = nullptr;   // [/Pattern /DeviceRGB]: /CS1 of every page
    HPDF_Dict hatch[6] = {};             // P1 .. P6
    HPDF_Dict layer = nullptr;           // the "PageLayer" group, made on first use
    HPDF_Dict blend[2] = {};             // graphics states /BM /Normal, /Darken; on first use
};

// The colour space and the six hatch patterns; before compression is on.
void createHatchPatterns(HPDF_Doc doc, DocumentAdditions &additions);
// /ColorSpace << /CS1 >> and /Pattern << /P1 .. /P6 >> in the page's resources.
void addPageResources(PageResources &resources, const DocumentAdditions &additions);
// The page's name of a pattern ("P7" for the first added), adding it when absent.
QByteArray patternName(PageResources &resources, HPDF_Dict pattern);
// The hatch pattern name of a GDI hatch index (0 horizontal .. 5 diagonal cross).
const char *hatchPatternName(int hatch);

// An indirect graphics state setting the blend mode `mode` ("Normal", "Darken").
HPDF_Dict newBlendState(HPDF_Doc doc, const char *mode);

// A coloured 8 x 8 tiling pattern drawing the image over its cell.
HPDF_Dict newImageTilingPattern(HPDF_Doc doc, HPDF_Image image);
// Exponential interpolation from c0 to c1 (RGB, 0..1); indirect.
HPDF_Dict newInterpolationFunction(HPDF_Doc doc, const float c0[3], const float c1[3]);
// Axial shading patterns along (x0, y0)-(x1, y1) in points of the default space.
HPDF_Dict newAxialShading(HPDF_Doc doc, HPDF_Dict function, float x0, float y0, float x1,
                          float y1);
// Two halves: colours[0..5] the first part's ends, [6..11] the second's.
HPDF_Dict newStitchedShading(HPDF_Doc doc, float x0, float y0, float x1, float y1,
                             const float colours[12]);

// Makes the optional content group on first use and a transparency-group
// form object drawing the image at (x, y) size (w, h) in page units; null
// when the library failed.
HPDF_Dict newTemplateForm(HPDF_Doc doc, DocumentAdditions &additions, HPDF_Image image,
                          float x, float y, float w, float h);

// A document-level JavaScript under `key` (UTF-16BE with its mark, compressed).
bool addDocumentScript(HPDF_Doc doc, const char *key, const QString &script);

// Raises the file's version to at least `version`.
void raiseVersion(HPDF_Doc doc, HPDF_PDFVer version);

} // namespace output::pdf

namespace output::pdf {

// A value's text as the library writes it (a dictionary "<<\n", an entry a
// line, ">>"), appended to `out`, for names, numbers, reals, booleans,
// arrays, direct dictionaries and references whose names need no escapes.
// False, with `out` as it was, for anything else (strings, streams, hidden
// entries, dictionaries with hooks): the library writes those.
bool appendPlainObject(void *object, std::string &out);
// A numbered object's reference, "N G R", appended to `out`.
void appendReference(const void *object, std::string &out);

} // namespace output::pdf
