// Fit to text (designer command 32856): a static text or text field takes the
// size its text needs, measured with the same layout that draws it.

#include "engine/base/dateformat.h"
#include "engine/device/textlayout.h"
#include "engine/base/numtext.h"
#include "engine/model/printobjs.h"
#include "engine/model/printobjs_p.h"
#include "engine/model/objectowner.h"
#include "platform/dc/gdiobjects.h"

#include <cstdlib>

namespace {

// Texts of up to 150 characters are measured; a longer one makes both FitToText methods return 0
// with the rectangle left as it was.
constexpr int kMaxFitLength = 150;

struct TextLook {
    CFont *font;
    int hAlign, dispType, frameKind, tags, charSpace, lineSpace, kinsoku;
};

LOGFONT logFontOf(const CFont *font, const FormObjectOwner *engine)
{
    LOGFONT description;
    const CFont *used = font ? font : engine ? engine->DefaultFont() : nullptr;
    if (used)
        used->GetLogFont(&description);
    return description;
}

// Fits `print` to the measured text.
void fitRect(TextDevice &device, QString text, const TextLook &look, const FormObjectOwner *engine,
                RECT &print)
{
    const LOGFONT font = logFontOf(look.font, engine);
    // GDI font heights may be negative, meaning character height instead of cell height, so the
    // margins below use the magnitude.
    const int height = std::abs(int(font.lfHeight));
    UINT flags = DT_CALCRECT;
    if (look.hAlign == 1)
        flags |= DT_CENTER;
    else if (look.hAlign == 2)
        flags |= DT_RIGHT;
    switch (look.dispType) {
    case 0: flags |= DT_SINGLELINE; break;
    case 2: flags |= DT_WORDBREAK; break;
    case 3: flags |= kTextCharWrap; break;
    default: break;  // 1: line breaks only
    }
    const bool boxed = look.frameKind == 1;
    RECT measured = print;
    // The layout gets a box wider than the frame by two thirds of the font height: at height 12,
    // lines wrap 8 units later.
    if (boxed && look.dispType != 0)
        measured.right += 2 * height / 3;
    device.beginFontScope();
    device.selectFont(font);
    DrawTextBox(device, text, &measured, flags, look.tags, look.charSpace, look.lineSpace, 0,
                look.kinsoku);
    device.endFontScope();
    // One-line text moves only the right edge, at height 12 to 8 units past the measured text. The
    // other modes move only the bottom, taking off 4 units when boxed.
    if (look.dispType == 0)
        print.right = measured.right + 2 * height / 3;
    else
        print.bottom = measured.bottom - (boxed ? height / 3 : 0);
    // The wrapping modes leave the width alone, so a rectangle that came in with no width is
    // opened to 10 units here.
    if (print.right == print.left)
        print.right = print.left + 10;
}

} // namespace

int CStaticPrntObj::FitToText(TextDevice &device)
{
    // The check runs before the breaks are converted, so each stored break counts as two
    // characters.
    if (m_data.m_strText.size() > kMaxFitLength)
        return 0;
    // The file keeps line breaks of a static text as the two characters "\n".
    QString text = m_data.m_strText;
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    const TextLook look{m_data.m_pFont, m_data.m_nHAlign, m_data.m_nDispType,
                        m_data.m_nFrameKind, m_data.m_bTags, m_data.m_nCharSpace,
                        m_data.m_nLineSpace, 0};
    // The request starts from the current rectangle, so left and top stay put, and the change goes
    // through SetProperty, whose result is returned.
    PROPVALUE request;
    request.id = int(PropertyId::Rect);
    request.rect = m_data.m_rcPrint;
    fitRect(device, text, look, m_pEngine, request.rect);
    return SetProperty(request);
}

int CStrPrntObj::FitToText(TextDevice &device, const RowValues *values)
{
    // Length is counted in characters, not in measured width; the first of equally long rows wins,
    // and with no rows an empty text is measured.
    QString longest;
    const RowVector<STR_ITEM> &rows = values ? ShownRows(*values, *this) : m_aSampleRows.rows();
    for (const STR_ITEM &row : rows) {
        if (row.strValue.size() > longest.size())
            longest = row.strValue;
    }
    if (longest.size() > kMaxFitLength)
        return 0;
    // Conversion comes after the choice and the length check, so both go by the raw value. A value
    // that does not start like a number stays as it is.
    if (m_data.m_nConvert == 1 && printobj::startsLikeNumber(longest))
        longest = FormatNumberUsing(TextToNumber(longest), m_data.m_strFormat);
    else if (m_data.m_nConvert == 2)
        longest = FormatDateText(longest, m_data.m_strFormat);
    const TextLook look{m_data.m_pFont, m_data.m_nHAlign, m_data.m_nDispType,
                        m_data.m_nFrameKind, m_data.m_bTags, m_data.m_nCharSpace,
                        m_data.m_nLineSpace, m_data.m_bKinsoku};
    PROPVALUE request;
    request.id = int(PropertyId::Rect);
    request.rect = m_data.m_rcPrint;
    fitRect(device, longest, look, m_pEngine, request.rect);
    return SetProperty(request);
}
