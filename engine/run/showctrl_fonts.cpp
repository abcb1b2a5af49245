// CShowCtrl: the font table the objects' font numbers index, and the
// engine's default font that stands for number -1.

#include "engine/run/showctrl.h"

#include "platform/dc/gdiobjects.h"

#include <algorithm>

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
    m_pDefaultFont = nullptr;
}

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
