// CShowCtrl: what the page shows besides its objects. A switch or multi-page
// control form shows its settings and its data-to-form list; an Excel-template
// control form its template settings (and, printed, two guidance lines); a
// ladder form its bands with their boundary lines and names, and the
// alternate-row fill of its detail rows, which is also printed.

#include "engine/run/showctrl.h"

#include "engine/device/fdc.h"
#include "engine/run/drawloop.h"
#include "platform/dc/gdiobjects.h"

#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kSummaryX = 30;
constexpr int kEntryX = 50;
// Y falls going down the page, so lines start at -100 and each one lies 90 lower: -100, -190,
// -280.
constexpr int kFirstLineY = -100;
constexpr int kLineStep = 90;
constexpr QChar kIdeographicSpace(0x3000);

// The summaries' font, selected for one call.
class SummaryFont
{
public:
    // Creates the font and selects it into the device until the object goes out of scope. If
    // creation fails, m_previous stays null and the text is drawn in whatever font the device
    // already has.
    explicit SummaryFont(CFDC *device) : m_device(device)
    {
        LOGFONT lf;
        lf.lfHeight = 70;
        lf.lfWeight = 1;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        const QString face = QStringLiteral("MS ゴシック");
        std::copy_n(reinterpret_cast<const char16_t *>(face.utf16()),
                    std::min<qsizetype>(face.size(), LF_FACESIZE - 1), lf.lfFaceName);
        if (m_font.CreateFontIndirect(&lf))
            m_previous = device->SelectFont(&m_font);
    }
    // The body runs before the members are destroyed, so the device has its earlier font back by
    // the time m_font goes away.
    ~SummaryFont()
    {
        if (m_previous)
            m_device->SelectFont(m_previous);
    }
    // A copy would put the previous font back a second time, so copying is barred.
    SummaryFont(const SummaryFont &) = delete;
    SummaryFont &operator=(const SummaryFont &) = delete;

private:
    // Borrowed: the device must outlive this object, whose destructor still uses it.
    CFDC *m_device;
    CFont m_font;
    CFont *m_previous = nullptr;
};

// Writes lines from the first line's place down, one step apart.
void writeLines(CFDC *device, const QStringList &lines, int y = kFirstLineY)
{
    for (const QString &line : lines) {
        device->TextOut(kSummaryX, y, line);
        y -= kLineStep;
    }
}

} // namespace

// Collects the setting lines first and draws them afterwards, so a setting that is not in force
// leaves no gap. The heading and the data-to-form entries are then placed relative to the last
// line written.
void CShowCtrl::DrawCtrlFormSummary(CFDC *device)
{
    if (!device)
        return;
    const ControlFormSettings &c = m_doc.control;
    QStringList lines;
    // The column is stored from zero and shown from one, so 0 appears as 1; a negative column
    // gives no line.
    if (c.m_nCtrlFormType == 2 && c.m_nMultBreakColm >= 0)
        lines << QStringLiteral("<ブレークカラム指定列 ： %1 >").arg(c.m_nMultBreakColm + 1);
    if (c.m_nSkipData)
        lines << QStringLiteral("<CSVﾌｧｲﾙ1行目ｽｷｯﾌﾟ> ");
    // Types 0 and 1 share one pattern and type 2 has its own text; any other value adds no line.
    if (c.m_nSpoolTyp == 0 || c.m_nSpoolTyp == 1)
        lines << QStringLiteral("<ｽﾌﾟｰﾙﾀｲﾌﾟ ： %1> ")
                     .arg(c.m_nSpoolTyp == 0 ? QStringLiteral("ﾌﾟﾘﾝﾀ毎に１ｽﾌﾟｰﾙ")
                                             : QStringLiteral("１ｽﾌﾟｰﾙで印刷"));
    else if (c.m_nSpoolTyp == 2)
        lines << QStringLiteral("<ｽﾌﾟｰﾙﾀｲﾌﾟ ： 選択フォームで１スプール> ");
    if (c.m_nCtrlFormType == 1)
        lines << QStringLiteral("<CSVﾌｧｲﾙのﾌｫｰﾑ指定列 ： %1 >").arg(c.m_nFormColm + 1);
    if (!c.m_strDefaultForm.isEmpty())
        lines << QStringLiteral("<ﾃﾞﾌｫﾙﾄﾌｫｰﾑ ： ") + c.m_strDefaultForm + QStringLiteral("> ");
    if (c.m_nSerialPageFg == 1)
        lines << QStringLiteral("<ﾍﾟｰｼﾞを出力通し番号で表示> ");
    else if (c.m_nSerialPageFg == 2)
        lines << QStringLiteral("<ﾍﾟｰｼﾞをセット単位で表示> ");
    // Stays in scope to the end of the function, so the heading and the entries below use the same
    // font as the lines.
    SummaryFont font(device);
    writeLines(device, lines);
    // The y of the last line written: three lines give -100 - 90 * 2 = -280. With no lines it
    // comes to -10, one step above the first place, so the heading still lands sensibly at -60.
    const int last = kFirstLineY - kLineStep * (int(lines.size()) - 1);
    device->TextOut(kSummaryX, last - 50,
                    QStringLiteral("<ﾃﾞｰﾀ ：") + kIdeographicSpace + QStringLiteral("対応フォーム>"));
    // 140 is the heading's offset of 50 plus one step of 90, which puts the first entry one line
    // step below the heading. After three lines the heading is at -330 and the entries start at
    // -420.
    int y = last - 140;
    for (const CTRLFORM &entry : c.m_ctrlForms) {
        device->TextOut(kEntryX, y,
                        entry.data + QStringLiteral("  :") + kIdeographicSpace + entry.formFile);
        y -= kLineStep;
    }
}

// A nonzero outputView replaces the whole settings list with the guidance lines; the two are never
// mixed.
void CShowCtrl::DrawExcelTemplateSummary(CFDC *device, int outputView)
{
    if (!device)
        return;
    const ControlFormSettings &c = m_doc.control;
    QStringList lines;
    if (outputView) {
        lines << QStringLiteral("テンプレートでEXCELファイルを作成")
              << QStringLiteral("「出力」->「エクセルファイル出力」でファイルが作成できます。");
    } else {
        if (c.m_nSkipData)
            lines << QStringLiteral("<CSVﾌｧｲﾙ1行目ｽｷｯﾌﾟ> ");
        lines << QStringLiteral("<エクセルテンプレート>")
              << QStringLiteral("<ファイル名 ：  ") + c.m_strExcelTmpName + QStringLiteral(" >");
        // An empty value closes its bracket on the same line; a filled one takes a second,
        // indented line, so a long path starts near the left edge.
        if (c.m_strExcelTmpName.isEmpty()) {
            lines << QStringLiteral("<テンプレート名 ： >");
        } else {
            lines << QStringLiteral("<編集用のﾊﾟｽ ：")
                  << QStringLiteral("   ") + c.m_strExcelTmpName + QStringLiteral(" >");
        }
        if (c.m_strXslTmpOperatPath.isEmpty()) {
            lines << QStringLiteral("<運用のURLもしくはﾊﾟｽ ： >");
        } else {
            lines << QStringLiteral("<運用のURLもしくはﾊﾟｽ ：")
                  << QStringLiteral("   ") + c.m_strXslTmpOperatPath + QStringLiteral(" >");
        }
        lines << QStringLiteral("<CSVﾃﾞｰﾀ出力ｼｰﾄｲﾝﾃﾞｯｸｽ： ") + c.m_strXslTmpSheetIdx
                     + QStringLiteral(" >");
    }
    SummaryFont font(device);
    writeLines(device, lines);
}

namespace {

// Names are written only into bands taller than the design font.
constexpr int kDesignFontHeight = 39;
// Negative x lies left of the page's origin; the names stand in that margin, between kMarginLeft
// and kMarginRight.
constexpr int kNameX = -320;
constexpr int kMarginLeft = -5000;
constexpr int kMarginRight = -50;

} // namespace

// Draws the band edges and names for the design view. The device's font, text colour and
// background mode are put back at the end, but the pen is left as a plain black one, not the
// caller's.
void CShowCtrl::DrawLadderBandNames(CFDC *device)
{
    const LayoutSettings &l = m_doc.layout;
    // Stored in tenths of a drawing unit, hence the divisions by 10. As used here, 0 and 1 are the
    // sides, 2 the report header's lower edge, 3 and 4 the detail band, 5 and 6 the detail footer,
    // 7 the start of later pages and 8 the report footer's lower edge.
    const auto &v = l.m_nLadderValues;
    // The two sides may be stored in either order.
    const int left = std::min(v[0], v[1]) / 10;
    const int right = std::max(v[0], v[1]) / 10;
    // One call draws two lines at the same height: the coloured edge across the form's width and a
    // thin grey one through the margin. It changes the current pen, so later lines must select
    // their own.
    const auto boundary = [&](int y, int width, COLORREF colour) {
        SelectPen(device, width, 0, colour, 1, 0);
        device->MoveTo(left, y);
        device->LineTo(right, y);
        SelectPen(device, 1, 0, RGB(153, 153, 153), 1, 0);
        device->MoveTo(kMarginRight, y);
        device->LineTo(kMarginLeft, y);
    };
    // The design font (3.9 mm Mincho): a font without a face would take
    // the default family's cell and come out a fraction of that.
    CFont *designFont = m_doc.DefaultFont();
    CFont *previousFont = designFont ? device->SelectFont(designFont) : nullptr;
    const COLORREF previousColour = device->SetTextColor(RGB(255, 255, 255));
    // The names are white on the grey margin: without a background of their
    // own, which would make them white boxes.
    const int previousMode = device->SetBkMode(TRANSPARENT);
    // A name in the middle of the band from `top` down to `bottom`.
    const auto name = [&](int top, int bottom, const QString &text, bool group) {
        // Y falls downwards, so top - bottom is the band's height. A band whose edges are reversed
        // gives a negative height and is skipped as well.
        if (top - bottom <= kDesignFontHeight)
            return;
        device->SetTextColor(group ? RGB(0, 255, 255) : RGB(255, 255, 255));
        // Starts half a font height above the middle. For a band from 0 to -100 that is -50 + 19 =
        // -31.
        device->TextOut(kNameX, (top + bottom) / 2 + kDesignFontHeight / 2, text);
    };
    // Page kind 4 shows the report footer alone, measured from its own top at 0, so none of the
    // other edges apply.
    const bool footerView = m_nPageKind == 4;
    if (footerView) {
        const int edge = v[8] / 10;
        boundary(edge, 4, RGB(204, 204, 136));
        name(0, edge, QStringLiteral("ﾚﾎﾟｰﾄﾌｯﾀ"), false);
    } else {
        for (int i = 2; i <= 6; ++i)
            boundary(v[size_t(i)] / 10, 4, RGB(204, 204, 136));
        // Group headers stack up from the detail band, footers down from it.
        int below = v[3] / 10;
        int above = v[4] / 10;
        // The list must run from the innermost group outwards, because each group's band is
        // bounded by the previous one's edge. With v[3] = -1000 and m_nHeaderBottom at -800 and
        // -600, group 1's header is named between -80 and -100 and group 2's between -60 and -80.
        // Despite its name, m_nHeaderBottom serves as the upper edge of the header band.
        for (size_t n = 0; n < l.m_ladderGroups.size(); ++n) {
            const CRaderGroup &group = *l.m_ladderGroups[n];
            const int header = group.m_nHeaderBottom / 10;
            const int footer = group.m_nFooterTop / 10;
            boundary(header, 3, RGB(0, 170, 170));
            name(header, below, QStringLiteral("ｸﾞﾙｰﾌﾟﾍｯﾀﾞｰ %1").arg(n + 1), true);
            boundary(footer, 3, RGB(0, 170, 170));
            name(above, footer, QStringLiteral("ｸﾞﾙｰﾌﾟﾌｯﾀｰ %1").arg(n + 1), true);
            below = header;
            above = footer;
        }
        // Group headers take their room from the lower part of the page header, so it ends at the
        // outermost group's edge, or at the detail band without groups.
        const int pageHeaderBottom =
            l.m_ladderGroups.empty() ? v[3] / 10 : l.m_ladderGroups.back()->m_nHeaderBottom / 10;
        name(0, v[2] / 10, QStringLiteral("ﾚﾎﾟｰﾄﾍｯﾀﾞｰ"), false);
        name(v[2] / 10, pageHeaderBottom, QStringLiteral("ﾍﾟｰｼﾞﾍｯﾀﾞｰ"), false);
        name(v[3] / 10, v[4] / 10, QStringLiteral("明細"), false);
        name(v[5] / 10, v[6] / 10, QStringLiteral("明細フッタ"), false);
        // The page as it lies: landscape exchanges the paper's width and length.
        const QSize page = FormPaperSize(*this);
        // Stops 100 units short of the paper's length: a height of 2970 gives -2870.
        const int paperBottom = -(std::max(page.height(), 0) - 100);
        name(v[6] / 10, paperBottom, QStringLiteral("ﾍﾟｰｼﾞﾌｯﾀ"), false);
        // The band's side edges, and where later pages begin.
        SelectPen(device, 4, 0, RGB(204, 204, 136), 1, 0);
        for (const int x : {left, right}) {
            device->MoveTo(x, 0);
            device->LineTo(x, v[6] / 10);
        }
        // Only a start below the top of the page is marked, with a line running from the form's
        // right side towards the paper's edge.
        if (v[7] < 0) {
            SelectPen(device, 1, 1, RGB(204, 204, 204), 1, 0);
            device->MoveTo(right, v[7] / 10);
            device->LineTo(page.width() - 100, v[7] / 10);
        }
    }
    device->SetBkMode(previousMode);
    device->SetTextColor(previousColour);
    if (previousFont)
        device->SelectFont(previousFont);
    SelectPen(device, 1, 0, RGB(0, 0, 0), 1, 0);
}

namespace {

// An 8 x 8 checkerboard of two colours, as the design view shades areas.
bool makeHalftone(COLORREF ink, COLORREF paper, CBrush *brush)
{
    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels have to be
    // repacked.
    const auto rgb = [](COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); };
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, (x + y) % 2 ? rgb(paper) : rgb(ink));
    CBitmap bitmap;
    // The brush is attempted only once the bitmap exists; on false the caller leaves the area
    // unshaded.
    return bitmap.CreateFromImage(pattern) && brush->CreatePatternBrush(&bitmap);
}

// Fills without an outline. The brush is put back because the caller's is a local that dies soon
// after, but the null pen stays selected, so the caller must select a pen before drawing lines.
void fillArea(CFDC *device, const RECT &area, CBrush *brush)
{
    CBrush *previousBrush = device->SelectBrush(brush);
    device->SelectStockObject(NULL_PEN);
    device->Rectangle(&area);
    device->SelectBrush(previousBrush);
}

} // namespace

// Shades the part of the ladder that repeated rows will occupy and rules its row lines. Both exits
// select a black pen, which also replaces the null pen left by fillArea.
void CShowCtrl::DrawLadderDesignArea(CFDC *device, int mode)
{
    const LayoutSettings &l = m_doc.layout;
    const auto &v = l.m_nLadderValues;
    const int left = std::min(v[0], v[1]) / 10;
    const int right = std::max(v[0], v[1]) / 10;
    // A visible template suppresses the shading, which would otherwise cover it, and turns the row
    // lines black.
    const bool templateShown = m_doc.underlay.m_bTemplateLoaded && m_doc.paper.m_nTemplateShow;
    const bool shade = !templateShown && mode != 1;
    if (m_nPageKind == 4) {
        // The report-footer view: its band, from the top of the page.
        if (shade && v[8] < 0) {
            CBrush grey;
            grey.CreateSolidBrush(RGB(136, 136, 136));
            fillArea(device, RECT{left, 0, right, v[8] / 10}, &grey);
        }
        SelectPen(device, 1, 0, RGB(0, 0, 0), 1, 0);
        return;
    }
    const bool grouped = !l.m_ladderGroups.empty();
    // Negative for a normal layout, since y falls: v[3] = -1000 and v[4] = -1100 give -10.
    const int pitch = (v[4] - v[3]) / 10;
    const int top = grouped ? l.m_ladderGroups.back()->m_nFooterTop / 10 : v[4] / 10;
    // The first row is the detail band itself, so only the remaining rows are shaded. Ten rows at
    // pitch -10 from -110 reach -200; one row or none leaves top equal to bottom, and nothing is
    // filled.
    const int bottom = grouped ? v[5] / 10
                               : top + std::max(m_nLadderRowsPerPage - 1, 0) * pitch;
    if (shade && top > bottom) {
        const COLORREF paper =
            m_doc.paper.m_clrPaper == kColorNotSet ? RGB(255, 255, 255) : m_doc.paper.m_clrPaper;
        CBrush halftone;
        if (makeHalftone(RGB(207, 207, 207), paper, &halftone))
            fillArea(device, RECT{left, top, right, bottom}, &halftone);
    }
    // The loop steps by the pitch, so it needs a negative one: zero would never reach the lower
    // limit and a positive one would move away from it.
    if (!grouped && mode == 0 && pitch < 0) {
        // Every row pitch of the detail area, down to its lower limit.
        SelectPen(device, 1, 1, templateShown ? RGB(0, 0, 0) : RGB(255, 255, 255), 1, 0);
        for (int y = v[4] / 10; y >= v[5] / 10; y += pitch) {
            device->MoveTo(left, y);
            device->LineTo(right, y);
        }
    }
    SelectPen(device, 1, 0, RGB(0, 0, 0), 1, 0);
}

// Phase 1 writes the names and edges and returns; other phases draw the shading and then the row
// fill, so the fill lies over the shading and is not repeated in phase 1.
void CShowCtrl::DrawLadderBands(CFDC *device, int phase, int mode)
{
    if (!device)
        return;
    if (phase == 1) {
        if (m_bDesignDisplay && !m_bPrinting && mode == 0)
            DrawLadderBandNames(device);
        return;
    }
    if (m_bDesignDisplay && !m_bPrinting)
        DrawLadderDesignArea(device, mode);
    // The alternate-row fill of the detail rows, in every output.
    const LayoutSettings &l = m_doc.layout;
    if (!l.m_bLadderStripe || m_nLadderPitch == 0)
        return;
    // The current page counts from one; a page with no ladder page behind it gets no fill.
    const int index = m_nCurrentPage - 1;
    if (index < 0 || index >= int(m_ladderPages.size()))
        return;
    const CLaderPage &page = m_ladderPages[size_t(index)];
    const auto &v = l.m_nLadderValues;
    const int left = std::min(v[0], v[1]) / 10;
    const int right = std::max(v[0], v[1]) / 10;
    // Taken as a positive height here, so rows go down by subtracting it, unlike the signed pitch
    // of the design area.
    const int pitch = std::abs(m_nLadderPitch) / 10;
    std::vector<int> tops;
    // With groups, headers and footers interrupt the rows, so the tops come from the placed detail
    // elements, whose nY is already in drawing units. Without groups the rows are evenly spaced
    // and can be calculated.
    if (!l.m_ladderGroups.empty()) {
        for (const LADERELEMENT &element : page.elements) {
            if (element.nBand == 2)
                tops.push_back(element.nY);
        }
    } else {
        int top = v[3] / 10;
        // Later pages drop the report header, so their rows shift by the distance from v[2] to
        // v[7]. With v[2] = -500 and v[7] = -100 the shift is +40, and a top of -100 becomes -60.
        if (m_nCurrentPage > 1)
            top += (v[7] - v[2]) / 10;
        for (int row = 0; row < page.nRows; ++row)
            tops.push_back(top - row * pitch);
    }
    const COLORREF colour = l.m_clrLadderStripe == kColorNotSet ? RGB(192, 192, 192)
                                                                : l.m_clrLadderStripe;
    // Start 1 fills the first, third, ... rows; start 0 the second, fourth, ...
    const size_t first = l.m_bLadderStripeStart ? 0 : 1;
    // The tops belong to one page, so the alternation starts afresh on each page.
    for (size_t row = first; row < tops.size(); row += 2) {
        const RECT r{left, tops[row], right, tops[row] - pitch};
        device->FillSolidRect(&r, colour);
    }
}
