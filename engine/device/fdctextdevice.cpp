/*
 * Adapts a CFDC to the TextDevice interface, so that layout code written against that interface
 * can measure and draw on it. Measuring goes to the device's m_hDC inside a begin/end pass with
 * its own fonts and saved state, while drawing goes through the CFDC itself. Font scopes form a
 * stack, and a scope that made a font selects the earlier one again when it ends. The free
 * functions wrap a CFDC in a short-lived adapter and call the overload of the same name.
 * OneLineTexts first tries to place a line from widths already measured and falls back on
 * DrawTextBox.
 */
#include "engine/device/fdctextdevice.h"

#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/fittext.h"
#include "engine/device/geometry.h"
#include "engine/device/textlayout.h"
#include "engine/device/verticaltext.h"

FdcTextDevice::FdcTextDevice(CFDC &dc) : m_dc(dc) {}

FdcTextDevice::~FdcTextDevice()
{
    // Measuring ends before the font scopes do. RestoreDC brings back the font that was selected
    // when the pass saved the context, which may be one a scope made; ending the scopes first
    // would free that font and then select it again.
    while (m_measureDepth > 0)
        endMeasuring();
    while (!m_scopes.empty())
        endFontScope();
}

int FdcTextDevice::outputMode() const
{
    return m_dc.GetOutputMode();
}

void FdcTextDevice::drawWholeText(const QString &text, RECT &rect, UINT flags)
{
    m_dc.DrawText(text, &rect, flags);
}

void FdcTextDevice::setHtmlTextFlags(UINT flags)
{
    m_dc.SetHtmlTextFlags(flags);
}

void FdcTextDevice::setHtmlCharSpacing(int spacing)
{
    m_dc.SetHtmlCharSpacing(spacing);
}

CFont *FdcTextDevice::selectedFont() const
{
    // Read on the measuring context: in the Excel and HTML modes the device
    // itself names no current font, but every font selected through it is
    // selected into the screen context as well.
    CDC *dc = m_dc.m_hDC;
    return dc ? dc->GetCurrentFont() : nullptr;
}

LOGFONT FdcTextDevice::currentFont() const
{
    LOGFONT lf;
    if (const CFont *font = selectedFont())
        font->GetLogFont(&lf);
    return lf;
}

void FdcTextDevice::selectFont(const LOGFONT &font)
{
    if (m_scopes.empty())
        beginFontScope();  // ended by the destructor
    // The new font is selected while the previous one still exists, so the device is not left
    // holding a freed font between the two steps.
    auto created = std::make_unique<CFont>();
    created->CreateFontIndirect(&font);
    m_dc.SelectFont(created.get());
    // The font made before in this scope is no longer selected: free it now.
    m_scopes.back().created = std::move(created);
}

void FdcTextDevice::beginFontScope()
{
    FontScope scope;
    // In a nested scope this may be the font the enclosing scope made. It stays alive meanwhile,
    // because selectFont replaces only the font of the innermost scope.
    scope.saved = selectedFont();
    m_scopes.push_back(std::move(scope));
}

void FdcTextDevice::endFontScope()
{
    if (m_scopes.empty())
        return;
    // Moved into a local so that the scope's font outlives the reselection below and is freed on
    // return.
    FontScope scope = std::move(m_scopes.back());
    m_scopes.pop_back();
    // A scope in which selectFont was not called has no font of its own and leaves the selection
    // alone.
    if (scope.created && scope.saved)
        m_dc.SelectFont(scope.saved);
}

// The context is saved and put in MM_TEXT only when a pass first measures
// on it: most passes find every width known already (a table cell's text
// asks nothing the device has not measured before), and the save and
// restore of the whole context state cost more than the layout of a cell.
void FdcTextDevice::beginMeasuring()
{
    // Passes nest by count: only the outermost begin resets the state, and only its matching end
    // restores the context.
    if (m_measureDepth++ > 0)
        return;
    m_measureSaved = false;
}

void FdcTextDevice::endMeasuring()
{
    // A call without an open pass is ignored, so the depth cannot go below zero.
    if (m_measureDepth == 0 || --m_measureDepth > 0)
        return;
    // RestoreDC also selects the context's own font again: the measuring font goes.
    if (m_measureSaved) {
        if (CDC *dc = m_dc.m_hDC)
            dc->RestoreDC(-1);
        m_measureSaved = false;
    }
    m_measureSelected = nullptr;
    // Cleared only after RestoreDC has put the earlier font back, since a font must not be deleted
    // while a context has it selected.
    m_measureFonts.clear();
}

CDC *FdcTextDevice::measuringContext(const LOGFONT &font)
{
    CDC *dc = m_dc.m_hDC;
    if (!dc)
        return nullptr;
    // The flag tells releaseMeasuringFont to close this one-query pass. Inside a layout's own pass
    // it stays false, so the fonts and the saved state last until the layout ends the pass. With
    // no context the function has already returned, and no pass is left open.
    if (m_measureDepth == 0) {
        // A query outside a layout pass measures in MM_TEXT as well.
        beginMeasuring();
        m_temporaryMeasure = true;
    }
    if (!m_measureSaved) {
        dc->SaveDC();
        dc->SetMapMode(MM_TEXT);
        m_measureSaved = true;
    }
    // The list holds one entry per distinct font of the pass. Growing the vector moves the
    // unique_ptrs but not the CFont objects, so m_measureSelected and earlier results stay valid.
    CFont *wanted = nullptr;
    for (const auto &[key, made] : m_measureFonts) {
        if (SameFont(key, font))
            wanted = made.get();
    }
    if (!wanted) {
        auto made = std::make_unique<CFont>();
        made->CreateFontIndirect(&font);
        wanted = made.get();
        m_measureFonts.emplace_back(font, std::move(made));
    }
    if (wanted != m_measureSelected) {
        dc->SelectObject(wanted);
        m_measureSelected = wanted;
    }
    return dc;
}

void FdcTextDevice::releaseMeasuringFont()
{
    if (m_temporaryMeasure) {
        m_temporaryMeasure = false;
        endMeasuring();
    }
}

int FdcTextDevice::charWidth(const LOGFONT &font, QStringView character)
{
    // The table stores width + 1, which leaves 0 to mean "not measured yet". A character 7 wide is
    // stored as 8 and read back as 7; one of width 0 is stored as 1 and is still a hit.
    int *cached = m_dc.MeasuredCharWidth(font, character);
    if (cached && *cached > 0)
        return *cached - 1;
    CDC *dc = measuringContext(font);
    const int width = dc ? int(dc->GetTextExtent(character.toString()).cx) : 0;
    releaseMeasuringFont();
    // Without a context the returned 0 is no measurement, so it is not stored; otherwise later
    // calls would take it for a known width.
    if (cached && dc && width >= 0)
        *cached = width + 1;
    return width;
}

const CodeTable<int>::Items *FdcTextDevice::knownCharWidths(const LOGFONT &font)
{
    return m_dc.MeasuredCharWidths(font);
}

TextFontMetrics FdcTextDevice::fontMetrics(const LOGFONT &font)
{
    TextFontMetrics metrics;
    // If there is no context or the query fails, the metrics keep their default values.
    if (CDC *dc = measuringContext(font)) {
        TEXTMETRICW tm;
        if (dc->GetTextMetrics(&tm)) {
            metrics.ascent = tm.tmAscent;
            metrics.internalLeading = tm.tmInternalLeading;
        }
    }
    releaseMeasuringFont();
    return metrics;
}

void FdcTextDevice::drawChars(int x, int y, const RECT &clip, QStringView text,
                              const int *advances)
{
    // The PDF device writes the text out during the call and keeps no copy:
    // it reads the caller's characters in place. Other devices may keep it.
    if (m_dc.IsVectorPage())
        m_dc.ExtTextOut(x, y, ETO_CLIPPED, &clip, QString::fromRawData(text.data(), text.size()),
                        advances);
    else
        m_dc.ExtTextOut(x, y, ETO_CLIPPED, &clip, text.toString(), advances);
}

COLORREF FdcTextDevice::setTextColor(COLORREF color)
{
    return m_dc.SetTextColor(color);
}

int FdcTextDevice::setBkMode(int mode)
{
    return m_dc.SetBkMode(mode);
}

COLORREF FdcTextDevice::setBkColor(COLORREF color)
{
    return m_dc.SetBkColor(color);
}

void FdcTextDevice::drawDoubleLine(int x1, int x2, int y)
{
    DrawRuledLine(&m_dc, x1, y, x2, y, kRuledLineDouble, false, 0);
}

void FdcTextDevice::drawTextEvenly(const QString &text, int height, int format, int valign,
                                   int columns, const RECT &rect)
{
    DrawTextEvenly(&m_dc, text, height, format, valign, columns, rect);
}

// ---- the layout entry points on the drawing device ----

void DrawTextBox(CFDC *dc, QString &text, RECT *rect, UINT flags, int tags, int charSpacing,
                 int lineSpacing, int strikeLine, int kinsoku)
{
    if (!dc)
        return;
    // The adapter's destructor runs on return and ends whatever measuring pass or font scope the
    // layout left open, so the caller's font is selected again.
    FdcTextDevice device(*dc);
    DrawTextBox(device, text, rect, flags, tags, charSpacing, lineSpacing, strikeLine, kinsoku);
}

OneLineTexts::OneLineTexts(CFDC *dc)
    : m_dc(dc),
      m_placesChars(dc && dc->GetOutputMode() != kOutputModeExcel
                    && dc->GetOutputMode() != kOutputModeHtml)
{
}

const CodeTable<int>::Items *OneLineTexts::knownWidths(const LOGFONT &font)
{
    // Tries the table found last before searching, as consecutive texts tend to share a font.
    // Fonts are compared by description, so two CFont objects with equal descriptions share one
    // entry.
    if (m_lastKnown >= 0 && SameFont(m_known[m_lastKnown].font, font))
        return m_known[m_lastKnown].widths;
    for (qsizetype i = 0; i < m_known.size(); ++i)
        if (SameFont(m_known[i].font, font)) {
            m_lastKnown = i;
            return m_known[i].widths;
        }
    // The device's table for the font stays where it is for the device's life.
    m_known.append({font, m_dc->MeasuredCharWidths(font)});
    m_lastKnown = m_known.size() - 1;
    return m_known.back().widths;
}

inline KnownLine OneLineTexts::placeKnown(QStringView text, const RECT &rect, UINT flags,
                                          const CFont *lasting, POINT &at)
{
    // What DrawTextBox asks before it lays a text out.
    if (rect.right == rect.left || rect.bottom == rect.top)
        return KnownLine::Empty;
    const CFont *font = m_dc->m_hDC ? m_dc->m_hDC->GetCurrentFont() : nullptr;
    LastingFont *found = nullptr;
    // The per-font cache is keyed by the font's address. It is used only when the selected font is
    // the very one promised to last, because another font could be freed and its address used
    // again.
    if (font && font == lasting) {
        if (m_lastLasting >= 0 && m_lasting[m_lastLasting].font == font)
            found = &m_lasting[m_lastLasting];
        else {
            for (LastingFont &known : m_lasting)
                if (known.font == font) {
                    found = &known;
                    break;
                }
            if (!found) {
                m_lasting.append(
                    {font, font->isCreated() && HasKnownLineWidths(font->description()), nullptr});
                // Taken after the append, which may move the array. For the same reason the index,
                // not the pointer, is what is remembered between calls.
                found = &m_lasting.back();
            }
            m_lastLasting = found - m_lasting.data();
        }
    }
    const bool knownLine = found ? found->knownLine
                                 : font && font->isCreated()
                                       && HasKnownLineWidths(font->description());
    // knownLine can be true only for a created font, so this test also guards the description()
    // call below.
    if (!knownLine || !IsOneLineText(text, flags))
        return KnownLine::Unknown;
    const LOGFONT &lf = font->description();
    // A lasting font's table is fetched at its first one-line text and kept in its entry; for
    // other fonts knownWidths compares descriptions each time.
    const CodeTable<int>::Items *widths =
        found ? (found->widths ? found->widths : (found->widths = knownWidths(lf)))
              : knownWidths(lf);
    return widths ? PlaceKnownLineIn(lf, *widths, text, rect, flags, 0, m_advances, at)
                  : KnownLine::Unknown;
}

inline bool OneLineTexts::drawKnown(QStringView text, const QString *owned, RECT &rect,
                                    UINT flags, const CFont *lasting)
{
    // Excel and HTML output, and empty texts, are left to DrawTextBox.
    if (!m_placesChars || text.isEmpty())
        return false;
    POINT at{};
    // Empty counts as handled: a rect without width or height shows nothing, so true keeps the
    // caller from starting a layout. Only Unknown sends the text there.
    switch (placeKnown(text, rect, flags, lasting, at)) {
    case KnownLine::Unknown: return false;
    case KnownLine::Empty: return true;
    case KnownLine::Placed: break;
    }
    // A borrowed text's characters are read by the device during the call.
    if (owned)
        m_dc->ExtTextOut(at.x, at.y, ETO_CLIPPED, &rect, *owned, m_advances.constData());
    else
        m_dc->ExtTextOut(at.x, at.y, ETO_CLIPPED, &rect,
                         QString::fromRawData(reinterpret_cast<const QChar *>(text.utf16()),
                                              text.size()),
                         m_advances.constData());
    return true;
}

void OneLineTexts::draw(QString &text, RECT &rect, UINT flags, bool borrowed,
                        const CFont *lasting)
{
    if (!m_dc || drawKnown(text, &text, rect, flags, lasting))
        return;
    // Building a string from pointer and size copies the characters, so the layout works on a text
    // of its own. The fast path above has already returned without paying for that copy.
    if (borrowed)
        text = QString(text.constData(), text.size());
    DrawTextBox(m_dc, text, &rect, flags, 0, 0, 0, 0, 0);
}

void OneLineTexts::drawBorrowed(QStringView text, RECT &rect, UINT flags, const CFont *lasting)
{
    if (!m_dc || drawKnown(text, nullptr, rect, flags, lasting))
        return;
    QString copy = text.toString();
    DrawTextBox(m_dc, copy, &rect, flags, 0, 0, 0, 0, 0);
}

int GetTextBlockTop(CFDC *dc, int left, int top, int right, int bottom, const QString &text,
                    UINT flags, int valign)
{
    if (!dc)
        return top;
    // Here the adapter serves a query: any font or mapping mode changed for measuring is put back
    // before the result reaches the caller.
    FdcTextDevice device(*dc);
    return GetTextBlockTop(device, left, top, right, bottom, text, flags, valign);
}

void DrawVerticalTextBox(CFDC *dc, const QString &text, RECT *rect, UINT flags,
                         int charSpacing, int columnSpacing, int evenSpacing, int addressMode)
{
    if (!dc)
        return;
    FdcTextDevice device(*dc);
    DrawVerticalTextBox(device, text, rect, flags, charSpacing, columnSpacing, evenSpacing,
                        addressMode);
}

void DrawTextFitted(int vertical, CFDC *dc, QString &text, RECT *rect, UINT flags, int p1,
                    int p2, int p3, int p4, FitRules rules)
{
    if (!dc)
        return;
    FdcTextDevice device(*dc);
    DrawTextFitted(vertical, device, text, rect, flags, p1, p2, p3, p4, rules);
}
