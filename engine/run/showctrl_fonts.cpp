// CShowCtrl: the font table the objects' font numbers index, and the
// engine's default font that stands for number -1.

#include "engine/run/showctrl.h"

#include "engine/device/fdc.h"
#include "engine/device/textlayout.h"
#include "engine/base/textvalues.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>
#include <cmath>

// Keeps the fonts that objects refer to by number. Two parallel vectors hold each font and its
// added leading, while a separate default font answers for index -1. AddFont builds a font and
// hands it to AppendFont, which takes ownership; the lookups lend out pointers that DeleteFonts or
// deleteDefaultFont make invalid.
void CShowCtrl::createDefaultFont()
{
    // The design font: 3.9 mm Mincho in the Shift-JIS character set.
    auto *font = new CFont;
    font->CreateFont(39, 0, 0, 0, 0, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                     QStringLiteral("ＭＳ 明朝"));
    m_pDefaultFont = font;
}

void CShowCtrl::deleteDefaultFont()
{
    delete m_pDefaultFont;
    // Cleared so that a repeated call deletes nothing and FontAt(-1) gives null, not a dangling
    // pointer.
    m_pDefaultFont = nullptr;
}

// Owns the font from the call on: a full table deletes it, so after -1 the caller must not touch
// the pointer.
int CShowCtrl::AppendFont(CFont *font, int addedLeading)
{
    if (!font)
        return -1;
    if (int(m_fontTable.size()) >= kMaxFonts) {
        delete font;
        return -1;
    }
    m_fontTable.push_back(font);
    m_fontLeading.push_back(addedLeading);
    return int(m_fontTable.size()) - 1;
}

// Compares pointers, not descriptions: an equal font made separately is not found. The -1 for a
// miss reads as the default font in FontAt.
int CShowCtrl::FindFontIndex(const CFont *font) const
{
    const auto it = std::find(m_fontTable.begin(), m_fontTable.end(), font);
    return font && it != m_fontTable.end() ? int(it - m_fontTable.begin()) : -1;
}

CFont *CShowCtrl::FontAt(int index) const
{
    if (index == -1)
        return m_pDefaultFont;
    if (index < 0 || index >= int(m_fontTable.size()))
        return nullptr;
    return m_fontTable[size_t(index)];
}

int CShowCtrl::FontLeading(int index) const
{
    if (index < 0 || index >= int(m_fontLeading.size()))
        return 0;
    return m_fontLeading[size_t(index)];
}

CFont *CShowCtrl::PaletteFont() const
{
    return m_fontTable.empty() ? m_pDefaultFont : m_fontTable.front();
}

// The default font is not part of the table and survives this.
void CShowCtrl::DeleteFonts()
{
    for (CFont *font : m_fontTable)
        delete font;
    m_fontTable.clear();
    m_fontLeading.clear();
}

int CShowCtrl::FontHeightOf(const CFont *font)
{
    if (!font)
        return 0;
    LOGFONT description;
    font->GetLogFont(&description);
    return description.lfHeight;
}

int CShowCtrl::AddFont(const QString &face, double size, int italic, int bold, int strikeOut,
                       int underline, int sizeInPoints, CFDC *device)
{
    // Points are given in tenths cut to an integer (10.5 pt -> 105). A size
    // from a file may be anything: it is kept within a metre first.
    size = std::isfinite(size) ? std::clamp(size, -10000.0, 10000.0) : 0.0;
    // Heights are tenths of a millimetre: 10.5 pt becomes 105, and 105 * 254 / 720 rounds to 37.
    const int height = sizeInPoints ? MulDivRounded(int(size * 10), 254, 720) : int(size);
    const int found = GetFontCharset(face, 1);
    m_nLastFontCharset = std::uint8_t(found);
    const BYTE charset = m_nUpdateFontCharset ? BYTE(found) : SHIFTJIS_CHARSET;
    const int weight = bold ? FW_BOLD : 0;

    int leading = 0;
    if (m_bFontSizeOriented && device) {
        CFont probe;
        probe.CreateFont(height, 0, 0, 0, weight, BYTE(italic ? 1 : 0), BYTE(underline ? 1 : 0),
                         BYTE(strikeOut ? 1 : 0), charset, 0, 0, 0, 0, face);
        CFont *previous = device->SelectFont(&probe);
        TEXTMETRICW metrics;
        if (device->GetTextMetrics(&metrics) && metrics.tmInternalLeading > 0)
            leading = metrics.tmInternalLeading;
        // The probe must leave the device before its destructor runs at the end of this block.
        device->SelectFont(previous);
    }

    auto *font = new CFont;
    // A positive height means the whole cell, internal leading included. Adding the measured
    // leading, say 37 + 5 = 42, brings the characters themselves close to the requested size.
    const BOOL made = font->CreateFont(height + leading, 0, 0, 0, weight, BYTE(italic ? 1 : 0),
                                       BYTE(underline ? 1 : 0), BYTE(strikeOut ? 1 : 0), charset,
                                       0, 0, 0, 0, face);
    return AppendFont(font, leading) >= 0 && made ? 1 : 0;
}
