/*
 * Passes drawing calls on to one of four outputs: an attached device context, a PDF document, an
 * Excel workbook or an HTML page. AttachDC or one of the Begin and Start calls sets the mode and
 * m_hDC; after that a drawing method asks gdi(), pdf(), excel() and html() in turn and uses the
 * first that gives a device. An operation an output does not have ends in a neutral value such as
 * 0 or an empty size. The file outputs share one hidden screen context, where selected objects are
 * repeated so that text can be measured and the previous object returned.
 */
#include "engine/device/fdc.h"

#include "engine/device/fontanalyze.h"
#include "engine/device/textlayout.h"
#include "platform/dc/painterdc.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The registered back ends of this program.
struct Backends {
    // An empty factory means that the back end is not registered; HasBackend and the Begin calls
    // test for this before they call one.
    CFDC::PdfFactory pdf;
    CFDC::ExcelFactory excel;
    CFDC::HtmlFactory html;
};

// The table is a local static, built at the first call, so a back end may register from another
// file's static initialiser whatever the order of initialisation.
Backends &backends()
{
    static Backends registered;
    return registered;
}

// The measuring context of the file outputs: a screen-resolution surface that
// is never shown. Fonts selected into it measure in pixels of the logical
// units the engine uses, as on a screen in MM_TEXT.
class ScreenMeasuringDC : public platform::PainterDC
{
public:
    // Sets up the measuring surface in a fixed order: first the reference context with the
    // screen's resolution, then this context made compatible with it, then a 16 × 16 bitmap
    // selected to draw on.
    ScreenMeasuringDC() : platform::PainterDC()
    {
        // 96 dpi stands when there is no screen to ask, as in a program that runs on a plain
        // QCoreApplication: the cast below then gives null and primaryScreen is not called.
        double dpi = 96.0;
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            && QGuiApplication::primaryScreen())
            dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
        m_reference = std::make_unique<platform::PainterDC>(&m_image, dpi, dpi);
        CreateCompatibleDC(m_reference.get());
        m_surface.CreateCompatibleBitmap(this, 16, 16);
        SelectObject(&m_surface);
    }
    // The flush must happen in this destructor: m_surface, which is still selected, is destroyed
    // before the base class destructor runs.
    ~ScreenMeasuringDC() override { flush(); }

private:
    // The order of the members matters: they are destroyed from last to first, so the reference
    // context goes before the image it was made on.
    QImage m_image{1, 1, QImage::Format_RGB32};
    std::unique_ptr<platform::PainterDC> m_reference;
    CBitmap m_surface;
};

// The kind of a stock object in the codes that objectInfo writes to GDIOBJINFO::kind: 1 brush, 2
// pen, 3 font, 0 for any other index. In the Win32 numbering NULL_BRUSH (5) gives 1, NULL_PEN (8)
// gives 2, DEFAULT_GUI_FONT (17) gives 3 and DEFAULT_PALETTE (15) gives 0.
int stockKind(int index)
{
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
        return 1;
    if (index >= WHITE_PEN && index <= NULL_PEN)
        return 2;
    if ((index >= OEM_FIXED_FONT && index <= DEVICE_DEFAULT_FONT) || index == SYSTEM_FIXED_FONT
        || index == DEFAULT_GUI_FONT)
        return 3;
    return 0;
}

} // namespace

// A later registration replaces an earlier one for the devices made from then on; a CFDC that
// already holds its PDF device keeps it.
void CFDC::RegisterPdfBackend(PdfFactory factory)
{
    backends().pdf = std::move(factory);
}

void CFDC::RegisterExcelBackend(ExcelFactory factory)
{
    backends().excel = std::move(factory);
}

void CFDC::RegisterHtmlBackend(HtmlFactory factory)
{
    backends().html = std::move(factory);
}

// Looks at the program-wide table alone, not at a factory held by a CFDC object. Drawing on an
// attached context needs no back end and falls under the default, which answers false.
bool CFDC::HasBackend(OutputMode mode)
{
    switch (mode) {
    case ModePdf: return bool(backends().pdf);
    case ModeExcel: return bool(backends().excel);
    case ModeHtml: return bool(backends().html);
    default: return false;
    }
}

// Makes a device only when this object has none, then leaves the rest to the other overload. When
// no device can be had it returns false before anything has changed, so the former mode stays in
// force.
bool CFDC::BeginPdf(const PDFDOCINFO &info, std::unique_ptr<FontFaceResolver> resolver)
{
    std::unique_ptr<CPdfDC> pdf;
    if (!m_pPdfDC && backends().pdf)
        pdf = backends().pdf();
    if (!m_pPdfDC && !pdf)
        return false;
    // When a device already exists, pdf is null at this point; the overload then leaves it unused
    // and keeps the existing device.
    BeginPdf(std::move(pdf), info, std::move(resolver));
    return true;
}

// Unlike BeginPdf, this also begins the document on the device, and it makes a font resolver of
// its own when none was given. Both the device and the resolver are kept for later documents of
// this object.
bool CFDC::StartPdf(const PDFDOCINFO &info)
{
    if (!m_pPdfDC) {
        if (!backends().pdf)
            return false;
        m_pPdfDC = backends().pdf();
        m_pdfFontPicksOf = nullptr;  // a new device may take a freed one's address
        if (!m_pPdfDC)
            return false;
    }
    // The caller's info is const, and nUseEudc may have to be cleared, so the change is made in a
    // copy; m_pdfInfo then holds what the device was really given.
    PDFDOCINFO copy = info;
    if (!m_pFontAnalyze) {
        m_pFontAnalyze = std::make_unique<FontAnalyzeResolver>();
        // Private-use characters get runs of their own only when a font for
        // them is installed.
        if (copy.nUseEudc && CFontAnalyze::ReadEudcRegistry().isEmpty())
            copy.nUseEudc = 0;
    }
    m_nOutputMode = ModePdf;
    // From here on text is measured on the hidden screen context. measuredWidthsFor compares m_hDC
    // with it to decide whether its width tables apply.
    m_hDC = m_pScreenDC.get();
    m_pdfInfo = copy;
    m_pdfSaveError.clear();
    m_pPdfDC->BeginDocument(m_pdfInfo);
    return true;
}

// Changes the stored description only. StartPdfPage reads it, so a new size must be set before the
// page it is meant for is started.
void CFDC::SetPdfPageSize(int width, int height, int orientation)
{
    m_pdfInfo.nPaperWidth = width;
    m_pdfInfo.nPaperHeight = height;
    m_pdfInfo.nOrientation = orientation;
}

void CFDC::StartPdfPage()
{
    CPdfDC *p = pdf();
    if (!p)
        return;
    p->AddPage();
    // The stored orientation counts from 0 and the device's from 1: a stored 0 is passed as 1, a
    // stored 1 as 2.
    p->SetupPage(m_pdfInfo.nOrientation + 1, m_pdfInfo.nPaperWidth, m_pdfInfo.nPaperHeight,
                 m_pdfInfo.nDpi);
    p->SetResolution(float(m_pdfInfo.nDpi), float(m_pdfInfo.nDpi));
}

void CFDC::EndPdfPage()
{
    if (CPdfDC *p = pdf())
        p->EndPage();
}

// Returns 1 on success and 0 on failure. After a failure m_pdfSaveError holds the last problem the
// device recorded, or a general text when it recorded none; StartPdf clears it again.
int CFDC::SavePdf()
{
    // The device writes its own file, once, as its pages end and at the save.
    int result = 0;
    CPdfDC *p = pdf();
    if (!p) {
        m_pdfSaveError = QStringLiteral("no PDF document is open");
    } else if (p->SaveToStream() <= 0) {
        const QStringList problems = p->Problems();
        m_pdfSaveError = problems.isEmpty() ? QStringLiteral("the document could not be made")
                                            : problems.last();
    } else {
        result = 1;
    }
    // Dropped whether or not the save worked: the entries are found by the address of their brush,
    // and a brush of the next document could be created at the same address.
    m_arrPatternBrush.clear();
    return result;
}

// Both clip regions are created empty here, because CopyRgn, SetRectRgn and CombineRgn write into
// a region that must already exist.
CFDC::CFDC() : m_pScreenDC(std::make_unique<ScreenMeasuringDC>())
{
    m_rgnPdfClip.CreateRectRgn(0, 0, 0, 0);
    m_rgnHtmlClip.CreateRectRgn(0, 0, 0, 0);
}

// The output devices go first and the screen context after them. The attached context m_pDC
// belongs to the caller and is not deleted.
CFDC::~CFDC()
{
    m_pPdfDC.reset();
    m_pExcelDC.reset();
    if (m_pHtmlDC)
        m_pHtmlDC->Destroy();
    m_pHtmlDC.reset();
    // Cleared before the screen context is freed, since in the file modes m_hDC points to it.
    m_hDC = nullptr;
    m_pScreenDC.reset();
    m_pFontAnalyze.reset();
    m_arrPatternBrush.clear();
}

// Finds the width table of a font, adding an empty one for a font not seen before. Widths are kept
// for the hidden screen context only; with an attached context the answer is null and the caller
// has to measure. The pointer leads into m_measuredWidths, so use it before asking for another
// font.
CFDC::MeasuredWidths *CFDC::measuredWidthsFor(const LOGFONT &font)
{
    if (!m_hDC || m_hDC != m_pScreenDC.get())
        return nullptr;
    // Runs of text mostly ask for the same font again, so the table found last is tried before the
    // search. The size test comes first because the list is empty at the first call.
    if (m_lastMeasuredWidths >= m_measuredWidths.size()
        || !SameFont(m_measuredWidths[m_lastMeasuredWidths].font, font)) {
        auto found = std::find_if(m_measuredWidths.begin(), m_measuredWidths.end(),
                                  [&](const MeasuredWidths &m) { return SameFont(m.font, font); });
        if (found == m_measuredWidths.end()) {
            m_measuredWidths.push_back({font, {}, {}});
            // Adding an entry may invalidate iterators into the list, so the position is taken
            // afresh from the end.
            found = m_measuredWidths.end() - 1;
        }
        m_lastMeasuredWidths = size_t(found - m_measuredWidths.begin());
    }
    return &m_measuredWidths[m_lastMeasuredWidths];
}

// Gives the caller the place where the width of one character is stored, to read or to fill in.
// The character is one UTF-16 unit or a surrogate pair; an empty view, a longer one, or a context
// other than the hidden screen gives null.
int *CFDC::MeasuredCharWidth(const LOGFONT &font, QStringView character)
{
    if (character.isEmpty() || character.size() > 2)
        return nullptr;
    MeasuredWidths *table = measuredWidthsFor(font);
    if (!table)
        return nullptr;
    if (character.size() == 1)
        return &table->basic.slot(character[0].unicode());
    // The two units are joined without a check that they form a pair, so the caller must pass a
    // real one: D83D DE00 becomes 1F600.
    const char32_t code = QChar::surrogateToUcs4(character[0], character[1]);
    auto it = table->supplementary.find(code);
    // A character new to the table starts with width 0. The returned pointer leads into the
    // container, and a later insertion may move the value, so do not keep it.
    if (it == table->supplementary.end())
        it = table->supplementary.insert(code, 0);
    return &it.value();
}

// The table for the characters of one UTF-16 unit, for callers that look up many at once.
// Characters written as surrogate pairs are not in it; for those use MeasuredCharWidth.
const CodeTable<int>::Items *CFDC::MeasuredCharWidths(const LOGFONT &font)
{
    MeasuredWidths *table = measuredWidthsFor(font);
    return table ? &table->basic.items() : nullptr;
}

// ---- modes --------------------------------------------------------------------------------

HDC CFDC::AttachDC(CDC *dc)
{
    // Only the pointer is kept, so the context must live until DetachDC or until another one is
    // attached. HDC is a pointer to the context here, which is why the same value serves as m_hDC.
    m_pDC = dc;
    m_nOutputMode = ModeGdi;
    m_hDC = dc;
    return m_hDC;
}

HDC CFDC::DetachDC()
{
    // In a file mode nothing is detached and m_hDC keeps pointing to the screen context.
    if (m_nOutputMode != ModeGdi)
        return nullptr;
    // The context often lives only for one paint: nothing may reach it after
    // this, so the device forgets it (asked later, it answers as unattached).
    CDC *dc = m_pDC;
    m_pDC = nullptr;
    m_hDC = nullptr;
    return dc;
}

// Takes over the device and the resolver only where the object has none yet; otherwise the ones
// passed in are freed when the call ends. It sets the mode and the page description but begins no
// document on the device, as StartPdf does.
void CFDC::BeginPdf(std::unique_ptr<CPdfDC> pdf, const PDFDOCINFO &info,
                    std::unique_ptr<FontFaceResolver> resolver)
{
    if (!m_pPdfDC) {
        m_pPdfDC = std::move(pdf);
        m_pdfFontPicksOf = nullptr;  // a new device may take a freed one's address
    }
    if (!m_pFontAnalyze)
        m_pFontAnalyze = std::move(resolver);
    m_nOutputMode = ModePdf;
    m_hDC = m_pScreenDC.get();
    m_pdfInfo = info;
}

CDC *CFDC::measuring() const
{
    return m_pScreenDC.get();
}

// In Excel and HTML output the caller gets the hidden screen context, which is good for measuring
// but shows nothing that is drawn on it. PDF output falls under the default, so callers must be
// ready for null.
CDC *CFDC::GetDC() const
{
    switch (m_nOutputMode) {
    case ModeGdi: return m_pDC;
    case ModeExcel:
    case ModeHtml: return m_pScreenDC.get();
    default: return nullptr;
    }
}

bool CFDC::IsPreview() const
{
    return m_nOutputMode == ModeGdi && m_pDC && m_pDC->IsPrintPreview();
}

// PDF and Excel output count as printing whatever the screen context says; HTML output does not.
BOOL CFDC::IsPrinting() const
{
    switch (m_nOutputMode) {
    case ModeGdi: return m_pDC ? m_pDC->m_bPrinting : FALSE;
    case ModePdf:
    case ModeExcel: return TRUE;
    default: return FALSE;
    }
}

int CFDC::GetDeviceCaps(int index) const
{
    if (CDC *dc = gdi())
        return dc->GetDeviceCaps(index);
    if (CPdfDC *p = pdf())
        return p->GetDeviceCaps(index);
    // Excel and HTML output have no capabilities to report and end here. Callers that calculate
    // with a resolution must expect -1, as EnterDevicePixels does.
    return -1;
}

// ---- documents and pages ---------------------------------------------------------------

int CFDC::StartDoc(const DOCINFO *info)
{
    // Only an attached context has a document to start here; the file outputs start theirs in
    // StartPdf, BeginExcel and BeginHtml.
    if (CDC *dc = gdi())
        return dc->StartDoc(info);
    return 0;
}

int CFDC::StartPage()
{
    // There is no PDF branch: PDF pages are started by StartPdfPage and ended by EndPdfPage, and
    // this call returns 0 for them.
    if (CDC *dc = gdi())
        return dc->StartPage();
    if (CExcellDC *x = excel())
        return x->StartPage();  // counts the page and sizes its columns and rows
    if (CHtmlDC *h = html())
        return h->StartPage();
    return 0;
}

int CFDC::EndPage()
{
    if (CDC *dc = gdi())
        return dc->EndPage();
    // The end of a page is where the sheet's layout is completed, so the page's cells must have
    // been handed over by then.
    if (CExcellDC *x = excel())
        return x->FinishSheetLayout();
    if (CHtmlDC *h = html())
        return h->EndPage();
    return 0;
}

int CFDC::EndDoc()
{
    if (CDC *dc = gdi())
        return dc->EndDoc();
    return 0;
}

// ---- objects ------------------------------------------------------------------------------

GDIOBJINFO CFDC::objectInfo(CGdiObject *object) const
{
    // Describes a pen, brush or font as a plain record for the PDF device, which takes such
    // records instead of the objects themselves. The kinds are those of stockKind: 1 brush, 2 pen,
    // 3 font. A null object or one of another kind gives the record as it was constructed.
    GDIOBJINFO info;
    if (!object)
        return info;
    switch (object->kind()) {
    case CGdiObject::Kind::Pen: {
        // Extended pens reach the PDF device with their style, width, colour and
        // every user style entry.
        const PenDescription &pen = static_cast<CPen *>(object)->description();
        info.kind = 2;
        info.pen.lopnStyle = pen.style;
        // As in the Win32 LOGPEN, the width is in the x member and y has no meaning.
        info.pen.lopnWidth = POINT{pen.width, 0};
        info.pen.lopnColor = pen.color;
        info.styleEntries = pen.styleEntries;
        break;
    }
    case CGdiObject::Kind::Brush: {
        auto *brush = static_cast<CBrush *>(object);
        info.kind = 1;
        brush->GetLogBrush(&info.brush);
        // The pixels of a pattern are not in the LOGBRUSH; they come from the entry
        // RegisterPatternBrush made. Without such an entry the pattern part of the record stays as
        // constructed.
        if (info.brush.lbStyle == BS_PATTERN) {
            // The last registration of this brush wins: an earlier brush may have
            // lived at the same address.
            for (const PATTANBRUSHINFO &entry : m_arrPatternBrush) {
                if (entry.key == brush) {
                    info.pattern.header = entry.header;
                    info.pattern.colour = entry.colour;
                    info.pattern.bits = entry.bits;
                }
            }
        }
        break;
    }
    case CGdiObject::Kind::Font: {
        info.kind = 3;
        static_cast<CFont *>(object)->GetLogFont(&info.font);
        // The face is added only when a resolver is there; without one the device gets the LOGFONT
        // alone.
        if (m_pFontAnalyze)
            m_pFontAnalyze->describeFace(info.font, &info.face);
        break;
    }
    default: break;
    }
    return info;
}

// In the file outputs the object is selected twice: into the output device and into the hidden
// screen context. The second selection supplies the returned previous object, with which the
// caller can undo the change.
CGdiObject *CFDC::SelectStockObject(int index)
{
    if (CDC *dc = gdi())
        return dc->SelectStockObject(index);
    if (CPdfDC *p = pdf()) {
        GDIOBJINFO info;
        info.kind = stockKind(index);
        // Brushes and pens are filled in by the device from the index; a stock font, or an index
        // of no known kind, is passed with its kind alone.
        if (info.kind == 1 || info.kind == 2)
            p->StockObjectInfo(index, &info);
        p->SelectObject(info);
        return m_pScreenDC->SelectStockObject(index);
    }
    if (CExcellDC *x = excel()) {
        x->SelectStockObject(index);
        return m_pScreenDC->SelectStockObject(index);
    }
    if (CHtmlDC *h = html()) {
        h->SelectStockObject(index);
        return m_pScreenDC->SelectStockObject(index);
    }
    return nullptr;
}

// Returns the pen selected before, so that a caller can put it back as DrawMissingImageMark does.
// The file devices do not supply it: the pen is also selected into the screen context, and that
// context's answer is returned. A null pen changes nothing and returns null.
CPen *CFDC::SelectPen(CPen *pen)
{
    if (!pen)
        return nullptr;
    if (CDC *dc = gdi())
        return dc->SelectObject(pen);
    if (CPdfDC *p = pdf()) {
        p->SelectObject(objectInfo(pen));
        return m_pScreenDC->SelectObject(pen);
    }
    if (CExcellDC *x = excel()) {
        x->SelectPen(pen);
        return m_pScreenDC->SelectObject(pen);
    }
    if (CHtmlDC *h = html()) {
        h->SelectPen(pen);
        return m_pScreenDC->SelectObject(pen);
    }
    return nullptr;
}

// Works as SelectPen does. For PDF the brush is described at this moment, so a pattern brush must
// have been registered with RegisterPatternBrush before it is selected.
CBrush *CFDC::SelectBrush(CBrush *brush)
{
    if (!brush)
        return nullptr;
    if (CDC *dc = gdi())
        return dc->SelectObject(brush);
    if (CPdfDC *p = pdf()) {
        p->SelectObject(objectInfo(brush));
        return m_pScreenDC->SelectObject(brush);
    }
    if (CExcellDC *x = excel()) {
        x->SelectBrush(brush);
        return m_pScreenDC->SelectObject(brush);
    }
    if (CHtmlDC *h = html()) {
        h->SelectBrush(brush);
        return m_pScreenDC->SelectObject(brush);
    }
    return nullptr;
}

// Selects a font into the PDF device by its place in the device's table where that is known, and
// so saves describing the font and resolving its face again. The known places are kept in
// m_pdfFontPicks, a small ring shared by all fonts.
void CFDC::selectPdfFont(CPdfDC &pdf, CFont *font)
{
    // The device's table only grows and an equal record is always found at
    // its first place, so a place once found stays the font's for as long
    // as the device lives.
    if (m_pdfFontPicksOf != &pdf || m_pdfFontPicksFaces != m_pFontAnalyze.get()) {
        // The stored places are valid for one device's table and for faces found by one resolver;
        // when either has changed they could lead to a wrong font, so all of them are dropped.
        m_pdfFontPicks.fill(PdfFontPick{});
        m_pdfFontPicksOf = &pdf;
        m_pdfFontPicksFaces = m_pFontAnalyze.get();
    }
    // A font that was never created has no LOGFONT worth comparing. It takes the full way below
    // and is not remembered.
    const bool described = font->isCreated();
    const LOGFONT &lf = font->description();
    if (described) {
        // A pick is added only where no pick describes the font, so one
        // pick at most describes it: the pick the same font object made is
        // compared first, alone, and the others only when it differs.
        for (const PdfFontPick &pick : m_pdfFontPicks)
            if (pick.object == font) {
                // The address alone proves nothing: the font may have been created anew with other
                // values, or another font may now live there. So the LOGFONT is compared as well,
                // and the device may still refuse the place.
                if (pick.index >= 0 && SameFont(pick.font, lf)
                    && pdf.SelectObjectAt(3, pick.index))
                    return;
                // This object's pick no longer fits. The loop below goes through all picks, as one
                // made by another object may describe the same font.
                break;
            }
        for (const PdfFontPick &pick : m_pdfFontPicks) {
            if (pick.index >= 0 && SameFont(pick.font, lf) && pdf.SelectObjectAt(3, pick.index))
                return;
        }
    }
    // The full way: describe the font with its face, let the device find or add the record, then
    // ask at which place it is.
    pdf.SelectObject(objectInfo(font));
    const int index = pdf.SelectedObject(3);
    if (described && index >= 0) {
        // Overwrites the slots in turn, so once the ring is full the pick added longest ago is
        // lost. That costs time, not correctness: the font is described again at its next
        // selection.
        m_pdfFontPicks[m_nextPdfFontPick] = PdfFontPick{lf, index, font};
        m_nextPdfFontPick = (m_nextPdfFontPick + 1) % m_pdfFontPicks.size();
    }
}

// Selecting the font into the screen context too is what makes GetTextExtent and GetTextMetrics
// answer for this font in PDF and HTML output.
CFont *CFDC::SelectFont(CFont *font)
{
    if (!font)
        return nullptr;
    if (CDC *dc = gdi())
        return dc->SelectObject(font);
    if (CPdfDC *p = pdf()) {
        selectPdfFont(*p, font);
        return m_pScreenDC->SelectObject(font);
    }
    if (CExcellDC *x = excel()) {
        x->SelectFont(font);
        return m_pScreenDC->SelectObject(font);
    }
    if (CHtmlDC *h = html()) {
        h->SelectFont(font);
        return m_pScreenDC->SelectObject(font);
    }
    return nullptr;
}

// Stores a copy of a pattern brush's pixels and colour for objectInfo to find. It works in PDF
// mode only, so the PDF must have been begun first, and it must come before the brush is selected.
void CFDC::RegisterPatternBrush(CBrush *brush, CBitmap *pattern)
{
    if (m_nOutputMode != ModePdf || !brush || !pattern)
        return;
    BITMAP bm;
    if (!pattern->GetBitmap(&bm))
        return;
    PATTANBRUSHINFO entry;
    // Describes an uncompressed bitmap of four bytes a pixel; 40 is the size of a
    // BITMAPINFOHEADER.
    entry.header.biSize = 40;
    entry.header.biWidth = bm.bmWidth;
    entry.header.biHeight = bm.bmHeight;
    entry.header.biPlanes = 1;
    entry.header.biBitCount = 32;
    LOGBRUSH lb;
    brush->GetLogBrush(&lb);
    entry.colour.rgbRed = BYTE(GetRValue(lb.lbColor));
    entry.colour.rgbGreen = BYTE(GetGValue(lb.lbColor));
    entry.colour.rgbBlue = BYTE(GetBValue(lb.lbColor));
    // 256 bytes hold a pattern of 8 × 8 pixels at 4 bytes each. At most that many are copied; for
    // a smaller bitmap the rest stays zero.
    entry.bits = QByteArray(256, '\0');
    pattern->GetBitmapBits(256, entry.bits.data());
    // The address is the only link between the brush and its pixels, so the brush must stay at
    // that address while it is in use.
    entry.key = brush;
    m_arrPatternBrush.push_back(std::move(entry));
}

// In PDF output the screen context can answer, because SelectBrush repeats each selection there.
// Excel and HTML output give null although a brush may be selected.
CBrush *CFDC::GetCurrentBrush() const
{
    if (CDC *dc = gdi())
        return dc->GetCurrentBrush();
    if (m_nOutputMode == ModePdf)
        return m_pScreenDC->GetCurrentBrush();
    return nullptr;
}

CFont *CFDC::GetCurrentFont() const
{
    if (CDC *dc = gdi())
        return dc->GetCurrentFont();
    if (m_nOutputMode == ModePdf)
        return m_pScreenDC->GetCurrentFont();
    return nullptr;
}

CBrush *CFDC::GetHalftoneBrush() const
{
    if (CDC *dc = gdi())
        return dc->GetHalftoneBrush();
    return nullptr;
}

// ---- colours and modes ---------------------------------------------------------------------

COLORREF CFDC::SetTextColor(COLORREF color)
{
    if (CDC *dc = gdi())
        return dc->SetTextColor(color);
    if (CPdfDC *p = pdf())
        return p->SetTextColor(color);
    if (CExcellDC *x = excel())
        return x->SetTextColor(color);
    if (CHtmlDC *h = html())
        return h->SetTextColor(color);
    // Without a device to ask, the new colour is returned as if it had been the old one.
    return color;
}

COLORREF CFDC::SetBkColor(COLORREF color)
{
    if (CDC *dc = gdi())
        return dc->SetBkColor(color);
    if (CPdfDC *p = pdf())
        return p->SetBkColor(color);
    if (CHtmlDC *h = html()) {
        // The device's own answer is not used; the previous colour comes from the screen context,
        // which is kept in step.
        h->SetBkColor(color);
        return m_pScreenDC->SetBkColor(color);
    }
    return 0;
}

// There is no HTML branch, so HTML output answers 0 whatever was set. To restore the colour there,
// keep the value that SetBkColor returned.
COLORREF CFDC::GetBkColor() const
{
    if (CDC *dc = gdi())
        return dc->GetBkColor();
    if (CPdfDC *p = pdf())
        return p->GetBkColor();
    return 0;
}

// Handled like SetBkColor: for HTML the mode is also set on the screen context, which supplies the
// previous mode. Excel output ignores the call and returns 0.
int CFDC::SetBkMode(int mode)
{
    if (CDC *dc = gdi())
        return dc->SetBkMode(mode);
    if (CPdfDC *p = pdf())
        return p->SetBkMode(mode);
    if (CHtmlDC *h = html()) {
        h->SetBkMode(mode);
        return m_pScreenDC->SetBkMode(mode);
    }
    return 0;
}

int CFDC::GetBkMode() const
{
    if (CDC *dc = gdi())
        return dc->GetBkMode();
    if (CPdfDC *p = pdf())
        return p->GetBkMode();
    return 0;
}

int CFDC::SetROP2(int mode)
{
    if (CDC *dc = gdi())
        return dc->SetROP2(mode);
    if (CPdfDC *p = pdf())
        return p->SetROP2(mode);
    return 0;
}

int CFDC::SetPolyFillMode(int mode)
{
    if (CDC *dc = gdi())
        return dc->SetPolyFillMode(mode);
    if (CPdfDC *p = pdf())
        return p->SetPolyFillMode(mode);
    return 0;
}

int CFDC::SetStretchBltMode(int mode)
{
    if (CDC *dc = gdi())
        return dc->SetStretchBltMode(mode);
    if (CPdfDC *p = pdf())
        return p->SetStretchBltMode(mode);
    return 0;
}

COLORREF CFDC::GetNearestColor(COLORREF color) const
{
    if (CDC *dc = gdi())
        return dc->GetNearestColor(color);
    if (m_nOutputMode == ModePdf)
        return 0;
    return color;
}

// ---- mapping ---------------------------------------------------------------------------------

int CFDC::SetMapMode(int mode)
{
    if (CDC *dc = gdi())
        return dc->SetMapMode(mode);
    if (CPdfDC *p = pdf())
        return p->SetMapMode(mode);
    return 0;
}

int CFDC::GetMapMode() const
{
    if (CDC *dc = gdi())
        return dc->GetMapMode();
    if (CPdfDC *p = pdf())
        return p->GetMapMode();
    return 0;
}

SIZE CFDC::GetViewportExt() const
{
    if (CDC *dc = gdi())
        return dc->GetViewportExt();
    // The PDF device answers GetViewportExt and GetWindowExt with the same call, so the scale of a
    // PDF page cannot be worked out from the ratio of the two.
    if (CPdfDC *p = pdf())
        return p->GetExtent();
    return {};
}

SIZE CFDC::SetViewportExt(int cx, int cy)
{
    if (CDC *dc = gdi())
        return dc->SetViewportExt(cx, cy);
    if (CPdfDC *p = pdf())
        return p->SetViewportExt(cx, cy);
    return {};
}

POINT CFDC::GetWindowOrg() const
{
    if (CDC *dc = gdi())
        return dc->GetWindowOrg();
    if (CPdfDC *p = pdf())
        return p->GetWindowOrg();
    return {};
}

POINT CFDC::SetWindowOrg(int x, int y)
{
    if (CDC *dc = gdi())
        return dc->SetWindowOrg(x, y);
    if (CPdfDC *p = pdf())
        return p->SetWindowOrg(x, y);
    return {};
}

POINT CFDC::SetWindowOrgPt(POINT pt)
{
    if (CDC *dc = gdi())
        return dc->SetWindowOrg(pt.x, pt.y);
    if (CPdfDC *p = pdf())
        return p->SetWindowOrgPoint(pt);
    return {};
}

SIZE CFDC::GetWindowExt() const
{
    if (CDC *dc = gdi())
        return dc->GetWindowExt();
    if (CPdfDC *p = pdf())
        return p->GetExtent();
    return {};
}

SIZE CFDC::SetWindowExtXY(int cx, int cy)
{
    if (CDC *dc = gdi())
        return dc->SetWindowExt(cx, cy);
    if (CPdfDC *p = pdf())
        return p->SetWindowExt(cx, cy);
    return {};
}

BOOL CFDC::DPtoLP(RECT *rect) const
{
    if (CDC *dc = gdi())
        return dc->DPtoLP(rect);
    if (CPdfDC *p = pdf())
        return p->DPtoLP(rect);
    // Excel and HTML output take coordinates as they come: the rectangle is left unchanged, and
    // the call still reports success. LPtoDP and LPtoDPRect do the same.
    return m_nOutputMode == ModeExcel || m_nOutputMode == ModeHtml;
}

void CFDC::DPtoLPSize(SIZE *size) const
{
    if (CDC *dc = gdi())
        dc->DPtoLP(size);
    else if (CPdfDC *p = pdf())
        p->DPtoLPSize(size);
}

BOOL CFDC::LPtoDP(POINT *points, int count) const
{
    if (CDC *dc = gdi())
        return dc->LPtoDP(points, count);
    if (CPdfDC *p = pdf())
        return p->LPtoDP(points, count);
    return m_nOutputMode == ModeExcel || m_nOutputMode == ModeHtml;
}

BOOL CFDC::LPtoDPRect(RECT *rect) const
{
    if (CDC *dc = gdi())
        return dc->LPtoDP(rect);
    if (CPdfDC *p = pdf())
        return p->LPtoDPRect(rect);
    return m_nOutputMode == ModeExcel || m_nOutputMode == ModeHtml;
}

// Switches the device to pixel coordinates and returns the dots per inch that count from then on,
// or 0 when there are none. The rectangle, if given, is converted along with it. The former
// mapping is not kept here, so a caller who needs it again must save it first.
int CFDC::EnterDevicePixels(RECT *rect)
{
    // Origin and rectangle are converted before SetMapMode, since LPtoDP works by the mapping in
    // force. The GDI mapping turns the window origin into the viewport origin V; with V as window
    // origin under MM_TEXT, a point x lands on x - V + V = x, that is, on the pixel of that
    // number.
    POINT origin = GetWindowOrg();
    LPtoDP(&origin, 1);
    if (rect)
        LPtoDPRect(rect);
    int dpi = GetDeviceCaps(LOGPIXELSX);
    // A PDF page reads MM_TEXT coordinates at its source resolution, which
    // need not be the page's own (the unit LPtoDP gives).
    if (IsVectorPage() && dpi > 0) {
        // Example: the page has 300 dpi and fSourceDpi is 0, so source is 600 and k is 2. An
        // origin at (100, 50) becomes (200, 100), the rectangle's edges are doubled as well, and
        // 600 is returned.
        const double source = m_pdfInfo.fSourceDpi > 0 ? m_pdfInfo.fSourceDpi : 600.0;
        const double k = source / dpi;
        if (k != 1.0) {
            auto at = [k](LONG v) { return LONG(std::lround(v * k)); };
            origin = POINT{at(origin.x), at(origin.y)};
            if (rect)
                *rect = RECT{at(rect->left), at(rect->top), at(rect->right), at(rect->bottom)};
        }
        dpi = int(std::lround(source));
    }
    SetMapMode(MM_TEXT);
    SetWindowOrgPt(origin);
    // GetDeviceCaps answers -1 for Excel and HTML output; callers get 0 instead of a negative
    // resolution.
    return std::max(dpi, 0);
}

// ---- clipping ----------------------------------------------------------------------------------

int CFDC::GetClipBox(RECT *rect) const
{
    if (CDC *dc = gdi())
        return dc->GetClipBox(rect);
    if (CPdfDC *p = pdf())
        return p->GetClipBox(rect);
    return 0;
}

// Sets the clip region, or removes it when region is null. For PDF and HTML a copy is kept, so
// that the caller may destroy its region and SelectClipRgnMode has something to combine with.
int CFDC::SelectClipRgn(CRgn *region)
{
    if (CDC *dc = gdi())
        return dc->SelectClipRgn(region);
    if (CPdfDC *p = pdf()) {
        if (region) {
            m_rgnPdfClip.CopyRgn(region);
            // The flag is needed beside the region: an empty region with the flag set clips
            // everything away, while without the flag there is no clip at all.
            m_pdfClipSet = true;
            return p->SelectClipRgn(&m_rgnPdfClip);
        }
        // The device was given a pointer to the kept region, so it is released from the clip first
        // and the region emptied afterwards.
        const int result = p->SelectClipRgn(nullptr);
        m_rgnPdfClip.SetRectRgn(0, 0, 0, 0);
        m_pdfClipSet = false;
        return result;
    }
    if (CHtmlDC *h = html()) {
        if (region) {
            m_rgnHtmlClip.CopyRgn(region);
            m_htmlClipSet = true;
            return h->SelectClipRgn(&m_rgnHtmlClip, 0);
        }
        const int result = h->SelectClipRgn(nullptr, 0);
        m_rgnHtmlClip.SetRectRgn(0, 0, 0, 0);
        m_htmlClipSet = false;
        return result;
    }
    return 0;
}

// Combines a region with the clip in force. GDI does this by itself; for PDF and HTML it is done
// on the kept region, and the device then receives the result. Example: with a clip from x = 0 to
// 100, RGN_AND with a region from 50 to 150 leaves 50 to 100; with no clip set the result is 50 to
// 150.
int CFDC::SelectClipRgnMode(CRgn *region, int mode)
{
    if (CDC *dc = gdi())
        return dc->SelectClipRgn(region, mode);
    CPdfDC *p = pdf();
    CHtmlDC *h = html();
    if (!p && !h)
        return 0;
    CRgn &kept = p ? m_rgnPdfClip : m_rgnHtmlClip;
    bool &set = p ? m_pdfClipSet : m_htmlClipSet;
    if (!region) {
        const int result = p ? p->SelectClipRgn(nullptr) : h->SelectClipRgn(nullptr, 1);
        kept.SetRectRgn(0, 0, 0, 0);
        set = false;
        return result;
    }
    // Working on a copy keeps the caller's region unchanged and lets it be any region, even the
    // kept one.
    CRgn copy;
    copy.CopyRgn(region);
    if (!set || mode == RGN_COPY) {
        // No clip in force: the region alone, whatever the combination asked.
        kept.CopyRgn(&copy);
    } else {
        // The kept region receives the result, so its former content is moved to a region of its
        // own to serve as the first operand.
        CRgn old;
        old.CopyRgn(&kept);
        kept.CombineRgn(&old, &copy, mode);
    }
    set = true;
    return p ? p->SelectClipRgn(&kept) : h->SelectClipRgn(&kept, 1);
}

// ---- lines and shapes -----------------------------------------------------------------------

POINT CFDC::MoveTo(int x, int y)
{
    if (CDC *dc = gdi())
        return dc->MoveTo(x, y);
    if (CPdfDC *p = pdf())
        return p->MoveTo(x, y);
    if (CExcellDC *e = excel())
        return e->MoveTo(x, y);
    if (CHtmlDC *h = html())
        return h->MoveTo(x, y);
    return {};
}

POINT CFDC::MoveToPt(POINT pt)
{
    if (CDC *dc = gdi())
        return dc->MoveTo(pt.x, pt.y);
    if (CPdfDC *p = pdf())
        return p->MoveToPoint(pt);
    if (CExcellDC *e = excel())
        return e->MoveToPoint(pt);
    if (CHtmlDC *h = html())
        return h->MoveToPoint(pt);
    return {};
}

BOOL CFDC::LineTo(int x, int y)
{
    if (CDC *dc = gdi())
        return dc->LineTo(x, y);
    if (CPdfDC *p = pdf())
        return p->LineTo(x, y);
    if (CExcellDC *e = excel())
        return e->LineTo(x, y, 2);
    if (CHtmlDC *h = html())
        return h->LineTo(x, y);
    return 0;
}

BOOL CFDC::LineToPt(POINT pt)
{
    if (CDC *dc = gdi())
        return dc->LineTo(pt.x, pt.y);
    if (CPdfDC *p = pdf())
        return p->LineToPoint(pt);
    if (CExcellDC *e = excel())
        return e->LineToPoint(pt.x, pt.y, 2);
    if (CHtmlDC *h = html())
        return h->LineToPoint(pt);
    return 0;
}

BOOL CFDC::Polyline(const POINT *points, int count)
{
    // Rejects a null array or a negative count for all outputs alike, before a device sees them; a
    // count of 0 is passed on.
    if (!points || count < 0)
        return 0;
    if (CDC *dc = gdi())
        return dc->Polyline(points, count);
    if (CPdfDC *p = pdf())
        return p->Polyline(points, count);
    if (CExcellDC *e = excel())
        return e->Polyline(points, count);
    if (CHtmlDC *h = html())
        return h->PolylineShape(points, count);
    return 0;
}

BOOL CFDC::Polygon(const POINT *points, int count)
{
    if (!points || count < 0)
        return 0;
    if (CDC *dc = gdi())
        return dc->Polygon(points, count);
    if (CPdfDC *p = pdf())
        return p->Polygon(points, count);
    // A sheet has no free polygons: the Excel device gets the points to fill cells with.
    if (CExcellDC *e = excel())
        return e->FillRectCells(points, count);
    if (CHtmlDC *h = html())
        return h->PolygonShape(points, count);
    return 0;
}

// There is no Excel branch here. A rectangle meant for a sheet as well must go through Rectangle,
// which takes a RECT.
BOOL CFDC::RectangleXY(int left, int top, int right, int bottom)
{
    if (CDC *dc = gdi())
        return dc->Rectangle(left, top, right, bottom);
    if (CPdfDC *p = pdf())
        return p->Rectangle(left, top, right, bottom);
    if (CHtmlDC *h = html())
        return h->Rectangle(left, top, right, bottom);
    return 0;
}

BOOL CFDC::Rectangle(const RECT *rect)
{
    if (!rect)
        return 0;
    if (CDC *dc = gdi())
        return dc->Rectangle(rect);
    if (CPdfDC *p = pdf())
        return p->RectangleRect(rect);
    if (CExcellDC *e = excel())
        return e->RectangleRect(rect);
    if (CHtmlDC *h = html())
        return h->RectangleRect(rect);
    return 0;
}

BOOL CFDC::RoundRect(const RECT *rect, int width, int height)
{
    if (!rect)
        return 0;
    if (CDC *dc = gdi())
        return dc->RoundRect(rect->left, rect->top, rect->right, rect->bottom, width, height);
    if (CPdfDC *p = pdf())
        return p->RoundRect(rect, width, height);
    if (CExcellDC *e = excel())
        return e->RectangleRect(rect);  // cells have no rounded corners
    if (CHtmlDC *h = html())
        return h->RoundRect(rect, width, height);
    return 0;
}

BOOL CFDC::Ellipse(const RECT *rect)
{
    if (!rect)
        return 0;
    if (CDC *dc = gdi())
        return dc->Ellipse(rect);
    if (CPdfDC *p = pdf())
        return p->Ellipse(rect);
    if (CExcellDC *e = excel())
        return e->EllipseRect(rect);
    if (CHtmlDC *h = html())
        return h->Ellipse(rect->left, rect->top, rect->right, rect->bottom);
    return 0;
}

// Excel output draws no arcs and returns 0, so a rounded outline made of arcs and lines loses its
// corners there.
BOOL CFDC::Arc(const RECT *rect, int x1, int y1, int x2, int y2)
{
    if (!rect)
        return 0;
    if (CDC *dc = gdi())
        return dc->Arc(rect->left, rect->top, rect->right, rect->bottom, x1, y1, x2, y2);
    if (CPdfDC *p = pdf())
        return p->Arc(rect, x1, y1, x2, y2);
    if (CHtmlDC *h = html())
        return h->Arc(rect, x1, y1, x2, y2);
    return 0;
}

// Only an attached context and PDF draw pies; Excel and HTML output return 0.
BOOL CFDC::Pie(const RECT *rect, int x1, int y1, int x2, int y2)
{
    if (!rect)
        return 0;
    if (CDC *dc = gdi())
        return dc->Pie(rect->left, rect->top, rect->right, rect->bottom, x1, y1, x2, y2);
    if (CPdfDC *p = pdf())
        return p->Pie(rect, x1, y1, x2, y2);
    return 0;
}

// ---- fills, blits, pictures --------------------------------------------------------------------

void CFDC::FillRect(const RECT *rect, CBrush *brush)
{
    if (!rect)
        return;
    if (CDC *dc = gdi())
        dc->FillRect(rect, brush);
    else if (CPdfDC *p = pdf())
        p->FillRect(rect, brush);
}

// With y up, a rectangle with top 300 and bottom 100 is passed to the PDF device with the height
// 300 - 100 = 200. Excel and HTML output draw nothing.
void CFDC::FillSolidRect(const RECT *rect, COLORREF color)
{
    if (!rect)
        return;
    if (CDC *dc = gdi())
        dc->FillSolidRect(rect, color);
    else if (CPdfDC *p = pdf())
        // The PDF fill runs from y down by cy in either map mode: top - bottom
        // covers the rectangle whichever way its y axis points.
        p->FillSolidRect(rect->left, rect->top, rect->right - rect->left,
                         rect->top - rect->bottom, color);
}

// Here cy is passed on with its sign as given; this form does not work out the direction of the y
// axis as the one with a RECT does.
void CFDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    if (CDC *dc = gdi())
        dc->FillSolidRect(x, y, cx, cy, color);
    else if (CPdfDC *p = pdf())
        p->FillSolidRect(x, y, cx, cy, color);
}

BOOL CFDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    if (CDC *dc = gdi())
        return dc->PatBlt(x, y, width, height, rop);
    // PDF output paints nothing but reports success; a return value of 1 is therefore no proof
    // that something was drawn. StretchBlt does the same.
    return pdf() ? 1 : 0;
}

// Copies pixels between contexts, which needs an attached context as the target. Pictures for PDF
// and Excel go through StretchDIBits, as DrawImageSource sends them.
BOOL CFDC::StretchBlt(int x, int y, int width, int height, CDC *source, int xSrc, int ySrc,
                      int srcWidth, int srcHeight, DWORD rop)
{
    if (CDC *dc = gdi())
        return dc->StretchBlt(x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, rop);
    return pdf() ? 1 : 0;
}

int CFDC::StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                        const void *bits, const BITMAPINFO *info, UINT usage, DWORD rop,
                        COLORREF key, qsizetype bitsSize)
{
    // The target is the hdc passed in, not the attached context, so callers pass m_hDC. The colour
    // key is not used on this way: DrawImageSource handles keyed pictures for raster devices
    // before it gets here. bitsSize, in turn, is passed on this way only.
    if (gdi())
        return hdc ? hdc->StretchDIBits(xd, yd, wd, hd, xs, ys, ws, hs, bits, info, usage, rop,
                                        bitsSize)
                   : 0;
    if (CPdfDC *p = pdf())
        return p->StretchDIBits(hdc, xd, yd, wd, hd, xs, ys, ws, hs, bits, info, usage, rop, key);
    if (CExcellDC *e = excel())
        return e->DrawBitmap(hdc, xd, yd, wd, hd, xs, ys, ws, hs, bits, info, usage, rop, key);
    return 0;
}

// Places a bitmap on the sheet by cells; DrawImageSource uses it for sources that are not of the
// Picture kind. Other outputs return 0.
int CFDC::ExcelStretchDIBitsCell(HDC hdc, const RECT *dest, const RECT *source,
                                 const QByteArray &dib, COLORREF key)
{
    if (CExcellDC *e = excel())
        return e->StretchDIBitsCell(hdc, dest, source, dib, key);
    return 0;
}

BOOL CFDC::GradientFill(HDC hdc, const TRIVERTEX *vertices, ULONG vertexCount, const void *mesh,
                        ULONG meshCount, ULONG mode)
{
    if (gdi())
        return hdc ? hdc->GradientFill(vertices, vertexCount, mesh, meshCount, mode) : 0;
    // The PDF and HTML devices give no result that is passed on, so 1 means no more than that the
    // call was handed over.
    if (CPdfDC *p = pdf()) {
        p->GradientFill(vertices, vertexCount, mesh, meshCount, mode);
        return 1;
    }
    if (CHtmlDC *h = html()) {
        h->GradientFill(vertices, vertexCount, mesh, meshCount, mode);
        return 1;
    }
    return 0;
}

// ---- text ------------------------------------------------------------------------------------------

BOOL CFDC::TextOut(int x, int y, const QString &text)
{
    // Excel output takes no text at a bare point and returns 0; text for a sheet has to go through
    // DrawText, which gives a rectangle.
    if (CDC *dc = gdi())
        return dc->TextOut(x, y, text);
    if (CPdfDC *p = pdf())
        return p->CallTextOut(x, y, text);
    if (CHtmlDC *h = html())
        return h->TextOut(x, y, text);
    return 0;
}

BOOL CFDC::TextOutChars(int x, int y, const QChar *text, int count)
{
    // A negative count is refused because QString would read it as "up to the terminating zero",
    // and the text need not have one.
    if (!text || count < 0)
        return 0;
    const QString s(text, count);
    if (CDC *dc = gdi())
        return dc->TextOut(x, y, s);
    if (CPdfDC *p = pdf())
        return p->TextOut(x, y, s);
    if (CHtmlDC *h = html())
        return h->TextOut(x, y, s);
    return 0;
}

BOOL CFDC::ExtTextOut(int x, int y, UINT options, const RECT *clip, const QString &text,
                      const int *advances)
{
    if (CDC *dc = gdi())
        return dc->ExtTextOut(x, y, options, clip, text, advances);
    if (CPdfDC *p = pdf())
        return p->CallExtTextOut(x, y, options, clip, text, advances);
    if (CHtmlDC *h = html())
        return h->ExtTextOut(x, y, options, clip, text, advances);
    return 0;
}

// The one text call that has a branch for all four outputs. The rectangle is passed as a
// changeable pointer, so a device may write to it, for instance when DT_CALCRECT asks for the
// size.
int CFDC::DrawText(const QString &text, RECT *rect, UINT format)
{
    if (!rect)
        return 0;
    if (CDC *dc = gdi())
        return dc->DrawText(text, rect, format);
    if (CPdfDC *p = pdf())
        return p->DrawText(text, rect, format);
    if (CExcellDC *e = excel())
        return e->DrawText(text, rect, format);
    if (CHtmlDC *h = html())
        return h->DrawText(text, rect, format);
    return 0;
}

int CFDC::DrawTextChars(const QChar *text, int count, RECT *rect, UINT format)
{
    if (!text || count < 0)
        return 0;
    return DrawText(QString(text, count), rect, format);
}

// For PDF and HTML the text is measured on the screen context with the font selected there, so
// SelectFont must come first. Excel output gives an empty size, which callers should not divide
// by.
SIZE CFDC::GetTextExtent(const QString &text) const
{
    if (CDC *dc = gdi())
        return dc->GetTextExtent(text);
    if (m_nOutputMode == ModePdf || m_nOutputMode == ModeHtml)
        return measuring()->GetTextExtent(text);
    return {};
}

SIZE CFDC::GetTextExtentChars(const QChar *text, int count) const
{
    if (!text || count < 0)
        return {};
    return GetTextExtent(QString(text, count));
}

SIZE CFDC::GetOutputTextExtent(const QString &text) const
{
    if (CDC *dc = gdi())
        return dc->GetOutputTextExtent(text);
    if (m_nOutputMode == ModePdf)
        return measuring()->GetOutputTextExtent(text);
    return {};
}

BOOL CFDC::GetTextMetrics(TEXTMETRICW *metrics) const
{
    if (CDC *dc = gdi())
        return dc->GetTextMetrics(metrics);
    if (m_nOutputMode == ModePdf || m_nOutputMode == ModeHtml)
        return measuring()->GetTextMetrics(metrics);
    return 0;
}

// ---- Excel output ----------------------------------------------------------------------------------
// The operations after BeginExcel need the Excel device; without one they do
// nothing and return 0.

int CFDC::BeginExcel(const EXCELDEVINFO &info)
{
    // The device is made once and kept for later calls until EndExcel. A factory held by this
    // object goes before the one registered for the program.
    if (!m_pExcelDC) {
        if (m_excelFactory)
            m_pExcelDC = m_excelFactory();
        else if (backends().excel)
            m_pExcelDC = backends().excel();
    }
    // The mode changes even when no device could be made. The result 0 then is the only sign, and
    // later Excel calls do nothing.
    m_nOutputMode = ModeExcel;
    m_hDC = m_pScreenDC.get();
    m_excelInfo = info;
    return m_pExcelDC ? m_pExcelDC->OpenWorkbook(info) : 0;
}

// The description is stored even without a device, so m_excelInfo always holds the sheet asked for
// last.
void CFDC::SelectExcelSheet(const EXCELDEVINFO &info)
{
    m_excelInfo = info;
    if (m_pExcelDC)
        m_pExcelDC->BeginSheet(info);
}

int CFDC::ExcelAddGridRect(const RECT *rect, int kind, int ignored, int value,
                           const QString &format, int locked, const QString &name)
{
    return m_pExcelDC ? m_pExcelDC->AddGridRect(rect, kind, ignored, value, format, locked, name)
                      : 0;
}

int CFDC::ExcelBuildColumnGrid()
{
    return m_pExcelDC ? m_pExcelDC->BuildColumnGrid() : 0;
}

void CFDC::ExcelSetTableBand(int top, int bottom, int pitch, int ignored, int count,
                             const int *positions)
{
    if (m_pExcelDC)
        m_pExcelDC->SetTableBand(top, bottom, pitch, ignored, count, positions);
}

int CFDC::ExcelFinishWorkbook()
{
    return m_pExcelDC ? m_pExcelDC->FinishWorkbook() : 0;
}

int CFDC::SaveExcel(const QString &name)
{
    return m_pExcelDC ? m_pExcelDC->SaveXlsx(name) : 0;
}

QString CFDC::GetExcelFileName() const
{
    return m_pExcelDC ? m_pExcelDC->GetFileName() : QString();
}

// Frees the device together with its workbook, so save it and read GetExcelFileName before. The
// mode stays at Excel until another output is begun.
void CFDC::EndExcel()
{
    m_pExcelDC.reset();
}

void CFDC::BeginExcelChart(const QString &name, const QStringList &headers)
{
    if (m_pExcelDC)
        m_pExcelDC->BeginChart(name, headers);
}

void CFDC::PutExcelChartData(const QString &name, const QStringList &categories)
{
    if (m_pExcelDC)
        m_pExcelDC->PutChartData(name, categories);
}

void CFDC::PutExcelChartSeries(int block, int series, const QString &name, int value,
                               const QStringList &values)
{
    if (m_pExcelDC)
        m_pExcelDC->PutChartSeries(block, series, name, value, values);
}

void CFDC::AddExcelChartData(int block, int series, const GRAPHEXCELINF &description,
                             const QString &name, const RECT &rect)
{
    if (m_pExcelDC)
        m_pExcelDC->AddChartData(block, series, description, name, rect);
}

// Opens the workbook at templatePath as a template, whatever the method's name suggests; 0 when
// there is no device.
int CFDC::ExcelPassItems(const QString &templatePath)
{
    return m_pExcelDC ? m_pExcelDC->OpenTemplate(templatePath) : 0;
}

QString CFDC::ExcelGetTemplateSheetNames() const
{
    return m_pExcelDC ? m_pExcelDC->GetTemplateSheetNames() : QString();
}

int CFDC::ExcelSelectTemplateSheet(int index)
{
    return m_pExcelDC ? m_pExcelDC->SelectTemplateSheet(index) : 0;
}

int CFDC::ExcelSetTemplateSheetName(const QString &name)
{
    return m_pExcelDC ? m_pExcelDC->SetTemplateSheetName(name) : 0;
}

int CFDC::ExcelPutRowValues(int row, const QStringList &values)
{
    return m_pExcelDC ? m_pExcelDC->PutRowValues(row, values) : 0;
}

int CFDC::ExcelTemplateEndRows()
{
    return m_pExcelDC ? m_pExcelDC->TemplateEndRows() : 0;
}

int CFDC::ExcelTemplateCommit()
{
    return m_pExcelDC ? m_pExcelDC->TemplateCommit() : 0;
}

int CFDC::ExcelSaveTemplate(const QString &name)
{
    return m_pExcelDC ? m_pExcelDC->SaveTemplate(name) : 0;
}

// The exception among the Excel calls: it returns 1 even without a device, so the result says
// nothing about whether one is there.
int CFDC::ExcelQueryReady()
{
    if (m_pExcelDC)
        m_pExcelDC->TemplateReady();
    return 1;
}

// ---- HTML output ---------------------------------------------------------------------------------------

int CFDC::BeginHtml(const HTMLOUTINFO &info)
{
    // Goes the same way as BeginExcel: an existing device is used again, the object's own factory
    // goes before the registered one, and the mode changes even if no device results.
    if (!m_pHtmlDC) {
        if (m_htmlFactory)
            m_pHtmlDC = m_htmlFactory();
        else if (backends().html)
            m_pHtmlDC = backends().html();
    }
    m_nOutputMode = ModeHtml;
    m_hDC = m_pScreenDC.get();
    m_htmlInfo = info;
    return m_pHtmlDC ? m_pHtmlDC->WriteDocumentHead(info) : 0;
}

void CFDC::HtmlBeginBody()
{
    if (m_pHtmlDC)
        m_pHtmlDC->BeginBody();
}

// Stores the new page's description first, so that m_htmlInfo is right even when there is no
// device to turn the page.
void CFDC::HtmlNextPage(const HTMLOUTINFO &info)
{
    m_htmlInfo = info;
    if (m_pHtmlDC)
        m_pHtmlDC->NextPage(info);
}

void CFDC::HtmlEndBody(int value)
{
    if (m_pHtmlDC)
        m_pHtmlDC->EndBody(value);
}

void CFDC::HtmlEndDocument()
{
    if (m_pHtmlDC)
        m_pHtmlDC->EndDocument();
}

int CFDC::SaveHtml(const QString &name)
{
    return m_pHtmlDC ? m_pHtmlDC->Save(name) : 0;
}

QString CFDC::GetHtmlFileName() const
{
    return m_pHtmlDC ? m_pHtmlDC->GetFileName() : QString();
}

// Calls Destroy before the device is freed, as the destructor of CFDC does; keep the two the same.
// GetHtmlFileName gives an empty name afterwards.
void CFDC::EndHtml()
{
    if (m_pHtmlDC)
        m_pHtmlDC->Destroy();
    m_pHtmlDC.reset();
}

// The result tells whether there was an HTML device to take the call, not whether it wrote
// something. The other HTML setters that return a fixed 1 work the same way.
int CFDC::HtmlBeginObject(int kind)
{
    if (CHtmlDC *h = html()) {
        h->BeginObject(kind);
        return 1;
    }
    return 0;
}

int CFDC::HtmlCanvasForPoints(const POINT *points, int count)
{
    // Besides a device this needs at least one point: an area cannot be worked out from none, and
    // the call then returns 0 like one without a device.
    if (CHtmlDC *h = html(); h && points && count > 0) {
        h->CanvasForPoints(points, count);
        return 1;
    }
    return 0;
}

int CFDC::HtmlCanvasForRect(int left, int top, int right, int bottom)
{
    if (CHtmlDC *h = html()) {
        h->AddCanvasElement(left, top, right, bottom);
        return 1;
    }
    return 0;
}

int CFDC::HtmlSetPatternFill(int code, COLORREF color)
{
    if (CHtmlDC *h = html()) {
        h->SetPatternFill(code, color);
        return 1;
    }
    return 0;
}

// Hands over the file's path and name, not its pixels. DrawImage comes here when the page refers
// to image files, with a measured copy of its rectangle.
int CFDC::HtmlDrawImageFile(const QString &path, const QString &name, const RECT *rect)
{
    if (CHtmlDC *h = html())
        return h->DrawImageFile(path, name, rect);
    return 0;
}

int CFDC::SetHtmlTextFlags(UINT flags)
{
    if (CHtmlDC *h = html()) {
        h->SetTextFlags(flags);
        return 1;
    }
    return 0;
}

int CFDC::SetHtmlCharSpacing(int spacing)
{
    if (CHtmlDC *h = html()) {
        h->SetCharSpacing(spacing);
        return 1;
    }
    return 0;
}

int CFDC::HtmlSetObjectId(const QString &id)
{
    if (CHtmlDC *h = html())
        return h->SetObjectId(id);
    return 0;
}

// The counterpart of HtmlDrawImageFile for a picture that exists only as a bitmap in memory; other
// outputs return 0 and leave the bitmap alone.
int CFDC::DrawHtmlImage(CBitmap *bitmap, const RECT &rect, const QString &name, const RECT &rect2)
{
    if (CHtmlDC *h = html())
        return h->WriteImage(bitmap, rect, name, rect2);
    return 0;
}
