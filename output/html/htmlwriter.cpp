/*
 * Builds one HTML page from a sequence of page and drawing calls, either with canvas elements or
 * with inline SVG. Text gathers as lines in four lists (head, body, canvas calls, tail), which are
 * joined in that order without line breaks. Canvas markup, clips and images stand in the body as
 * placeholders, matched to their records by order of appearance when text is written out. The
 * calls run from WriteDocumentHead through BeginBody, pairs of StartPage and EndPage, EndBody and
 * EndDocument to SaveHtml. On long documents StartPage moves finished pages to a temporary file,
 * which the save then completes and names.
 */
#include "output/html/htmlwriter.h"

#include "engine/device/fdc.h"
#include "engine/base/sinks/atomicfilesink.h"
#include "output/html/htmlfontcache.h"
#include "output/html/htmlformat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

using namespace html;

namespace {

// The support files of a canvas page, linked from the program's data folder.
struct SupportFile {
    const char *name;
    // WriteHead links styles and scripts only. An Image entry matches neither branch there;
    // WriteToolbar places the logo by its own path.
    enum Kind { Style, Script, Image } kind;
    // Puts the script inside a conditional comment, which Internet Explorer before version 9 obeys
    // and other browsers skip as a plain comment.
    bool oldBrowsersOnly;
};
constexpr SupportFile kSupportFiles[] = {
    {"tavrinhtml.css", SupportFile::Style, false},
    {"canvas.js", SupportFile::Script, false},
    {"vmlcanvas.js", SupportFile::Script, true},
    {"logo.png", SupportFile::Image, false},
};

// Paired by position with the image ids made in WriteDocumentHead: entry 0, ht_bdiagonal, goes
// with HtImg1 and entry 8 with HtImg9. Reordering this list changes which image a pattern id gets.
const char *const kPatternIds[9] = {"ht_bdiagonal", "ht_cross",   "ht_diagcross",
                                    "ht_fdiagonal", "ht_horizontal", "ht_vertical",
                                    "ht_patpastc",  "ht_patpastd", "ht_patpastcd"};

// Shared by the three button selectors. These lines carry their own tab, unlike the declarations
// in a StyleBlock. The plain background comes first because a browser drops a gradient it can't
// parse and keeps the last value it understood.
const char *const kButtonDeclarations[] = {
    "\theight: 26px;",
    "\tpadding: 0 7px;",
    "\tmargin: 1px;",
    "\tcolor: #1b5890;",
    "\tborder: 1px solid #3e78b3;",
    "\t/* Old browsers */",
    "\tbackground: #e3ecf6;",
    "\t/* IE10+ */",
    "\tbackground: -ms-linear-gradient(left, #e3ecf6 0%,#b6cfea 100%);",
    "\t/* Chrome,Safari4+ */",
    "\tbackground: -webkit-gradient(linear, left top, right bottom, color-stop(0%,#e3ecf6), "
    "color-stop(100%,#b6cfea));",
    "\t/* Chrome10+,Safari5.1+ */",
    "\tbackground: -webkit-linear-gradient(left, #e3ecf6 0%,#b6cfea 100%);",
    "\t/* W3C */",
    "\tbackground: linear-gradient(left, #e3ecf6 0%,#b6cfea 100%);",
    "\t/* FF3.6+ */",
    "\tbackground: -moz-linear-gradient(left, #e3ecf6 0%,#b6cfea 100%);",
    "\t/* Opera11.10+ */",
    "\tbackground: -o-linear-gradient(left, #e3ecf6 0%,#b6cfea 100%);",
};

struct StyleBlock {
    // UTF-16, since the comments hold Japanese text that fromLatin1 could not convert.
    const char16_t *comment;  // null: none
    const char *selector;
    std::initializer_list<const char *> declarations;  // empty: the button declarations
};

// AppendBodyLine recognises the canvas and clip marks only when they are the whole line. The image
// mark may stand inside a longer line, such as within an attribute.
const char *const kSavePlaceholderCanvas = "CANVASHTML";
const char *const kSavePlaceholderClip = "SVGCLIPSVG";
const char *const kSavePlaceholderImage = "BASE64HTML";

} // namespace

HtmlDocumentWriter::HtmlDocumentWriter()
{
    // Gives the member an empty region to start with, so that SetRectRgn in Destroy has a region
    // to work on.
    m_rgnClip.CreateRectRgn(0, 0, 0, 0);
}

HtmlDocumentWriter::~HtmlDocumentWriter()
{
    Destroy();
}

void HtmlDocumentWriter::Destroy()
{
    // The cache and the faces go before the library, because FT_Done_FreeType also discards the
    // faces opened from it and a later release would touch freed memory.
    m_pFontCache.reset();
    ReleaseFaces();
    // The null test lets this run after EndDocument has already closed the library, and lets the
    // destructor follow an explicit call.
    if (m_ftLibrary) {
        FT_Done_FreeType(m_ftLibrary);
        m_ftLibrary = nullptr;
    }
    ResetSpool();
    m_arHead.clear();
    m_arBody.clear();
    m_arCanvasCall.clear();
    m_arTail.clear();
    m_arCanvas.clear();
    m_arImage.clear();
    m_arHatch.clear();
    m_arSvgClip.clear();
    m_arSvgClipRef.clear();
    m_arClip.clear();
    m_rgnClip.SetRectRgn(0, 0, 0, 0);
}

// ---- document ---------------------------------------------------------------------------------

int HtmlDocumentWriter::WriteDocumentHead(const HTMLOUTINFO &info)
{
    // Starts a new document on the same writer: settings are copied, then lines, records, counters
    // and spool of the previous one are dropped before WriteHead adds its first line.
    m_Info = info;
    m_bCanvas = info.nDrawMode;
    m_arImage.clear();
    m_arHatch.clear();
    m_arCanvasCall.clear();
    m_arCanvas.clear();
    m_arSvgClipRef.clear();
    m_arSvgClip.clear();
    m_arHead.clear();
    m_arBody.clear();
    m_arTail.clear();
    ResetSpool();
    m_nPolyNo = 1;
    m_strUuid = NewId();
    // With an empty name, the next GetImageFilePath call creates a new folder for this document.
    m_imageFolder.clear();
    m_nClipNo = 1;
    // Only an SVG page sets up FreeType and the font cache here. EndDocument releases both, so
    // they are normally created again for each SVG document.
    if (!m_bCanvas) {
        if (!m_ftLibrary)
            FT_Init_FreeType(&m_ftLibrary);
        if (!m_pFontCache)
            m_pFontCache = std::make_unique<CHtmlFontCache>();
    }
    for (int i = 0; i < 9; ++i)
        m_Pattern[i] = {QString::fromLatin1(kPatternIds[i]), QStringLiteral("HtImg%1").arg(i + 1)};
    WriteHead();
    return 1;
}

// Swaps the settings while keeping the lines gathered so far. A head already written keeps the
// support folder, orientation and mode it was made with.
void HtmlDocumentWriter::SetOutputInfo(const HTMLOUTINFO &info)
{
    m_Info = info;
    m_bCanvas = info.nDrawMode;
}

void HtmlDocumentWriter::WriteHead()
{
    // The charset declared here has to agree with the toUtf8 conversions used when the page is
    // written.
    m_arHead << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html>")
             << QStringLiteral("<head>")
             << QStringLiteral("<meta http-equiv=\"X-UA-Compatible\" content=\"IE=7; "
                               "IE=EmulateIE9; IE=EmulateIE10; IE=EmulateIE11;\" />")
             << QStringLiteral("<meta name=\"format-detection\" content=\"telephone=no\" />")
             << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                               "charset=UTF-8\" />");
    // A canvas page depends on files in the support folder, while an SVG page gets its styles and
    // logo written into the page itself.
    if (m_bCanvas) {
        // The folder name ends up inside quoted attributes, so a quote or ampersand in it must be
        // escaped first.
        const QString support = EscapeAttribute(m_Info.szSupportDir);
        for (const SupportFile &file : kSupportFiles) {
            const QString address = QStringLiteral("%1/script/%2")
                                        .arg(support, QString::fromLatin1(file.name));
            if (file.kind == SupportFile::Style) {
                m_arHead << QStringLiteral("<link rel=\"stylesheet\" href=\"%1\" "
                                           "type=\"text/css\" />").arg(address);
            } else if (file.kind == SupportFile::Script) {
                if (file.oldBrowsersOnly)
                    m_arHead << QStringLiteral("<!--[if lt IE 9]>");
                m_arHead << QStringLiteral("<script type=\"text/javascript\" src=\"%1\">"
                                           "</script>").arg(address);
                if (file.oldBrowsersOnly)
                    m_arHead << QStringLiteral("<![endif]-->");
            }
        }
    }
    m_arHead << QStringLiteral("<title></title>");
    WritePrintStyle();
    if (!m_bCanvas)
        WriteScreenStyle();
    // The head list also holds the body tag and the toolbar, so m_arBody starts directly with the
    // page content. It is complete once this method returns, which lets SpoolFinishedPages write
    // it first.
    m_arHead << QStringLiteral("</head>") << QStringLiteral("<body>");
    WriteToolbar();
}

void HtmlDocumentWriter::WritePrintStyle()
{
    // These rules apply on paper only: the toolbar and the grey separator bars vanish, and a
    // section with class pageBreak starts a new sheet. Any nonzero nLandscape selects landscape.
    m_arHead << QStringLiteral("<style media=print>") << QStringLiteral("@page")
             << QStringLiteral("{")
             << (m_Info.nLandscape ? QStringLiteral("\tsize: landscape;")
                                   : QStringLiteral("\tsize: portrait;"))
             << QStringLiteral("\tmargin-left: 4.61mm;") << QStringLiteral("\tmargin-top: 0mm;")
             << QStringLiteral("\tmargin-right: 4.61mm;")
             << QStringLiteral("\tmargin-bottom: 0mm;") << QStringLiteral("}")
             << QStringLiteral(".pageBreak { page-break-before: always; }")
             << QStringLiteral(".section+.section { margin: 0; }")
             << QStringLiteral(".section+.pageBreak { margin: 0;border: none; }")
             << QStringLiteral(".sectionstart { display: none; }")
             << QStringLiteral(".sectionend { display: none; }")
             << QStringLiteral(".contentspage { padding: 0 0 0 0; }")
             << QStringLiteral(".btnAreaPrint { display: none; }") << QStringLiteral("</style>");
}

void HtmlDocumentWriter::WriteScreenStyle()
{
    // Static storage matters here: an initializer_list does not own its strings' array, and the
    // array lives as long as the table it initialises.
    static const StyleBlock blocks[] = {
        {nullptr, "body", {"margin: 0;"}},
        {u"/* ヘッダコントロール枠 */", "div.btnAreaPrint",
         {"width: 100%;", "position: fixed;", "z-index: 99999;"}},
        {u"/* ヘッダコントロールテーブル枠 */", "table.actpnlbar",
         {"width: 100%;", "border: 1px;", "border-style: solid;", "border-color: #FFFFFF;",
          "background-color: #D0E5FF;"}},
        {u"/* ロゴテーブル枠設定 */", "td.actpnlbarlogo", {"width: 30px;"}},
        {u"/* ページ切替テーブル枠設定 */", "td.actpnlbarpage",
         {"width: 230px;", "text-align: center;"}},
        {u"/* ページ切替(1P時)テーブル枠設定 */", "td.actpnlbarpageone",
         {"width: 100px;", "text-align: center;"}},
        {u"/* ボタンテーブル枠設定 */", "td.actpnlbarbuttns",
         {"text-align: left;", "padding: 0 5px 5px 0;", "margin: 0;"}},
        {u"/* 印刷ボタン設定 */", "input.printbtn", {}},
        {u"/* PDFボタン設定 */", "input.pdfbtn", {}},
        {u"/* Excelボタン設定 */", "input.excelbtn", {}},
        {u"/* 帳票表示領域全体 */", ".contentspage", {"padding: 39px 0 0 0;", "z-index: 1;"}},
        {u"/* ページ区切り線設定 */", ".section+.section", {"border-top: #888888 5px solid;"}},
        {nullptr, ".sectionstart", {"border-top: #888888 5px solid;"}},
        {nullptr, ".sectionend", {"border-top: #888888 5px solid;"}},
    };
    m_arHead << QStringLiteral("<style>");
    for (const StyleBlock &block : blocks) {
        if (block.comment)
            m_arHead << QString::fromUtf16(block.comment);
        m_arHead << QString::fromLatin1(block.selector) + QStringLiteral(" {");
        // An empty list selects the shared button look, so a selector that should have no
        // declarations can't be expressed in this table.
        if (block.declarations.size() == 0) {
            for (const char *line : kButtonDeclarations)
                m_arHead << QString::fromLatin1(line);
        } else {
            for (const char *line : block.declarations)
                m_arHead << QStringLiteral("\t") + QString::fromLatin1(line);
        }
        m_arHead << QStringLiteral("}");
    }
    m_arHead << QStringLiteral("</style>");
}

QString HtmlDocumentWriter::LogoBase64() const
{
    QFile file(m_Info.szSupportDir + QStringLiteral("/script/logo.png"));
    if (file.open(QIODevice::ReadOnly))
        return QString::fromLatin1(file.readAll().toBase64());
    // Without the installed logo the toolbar still gets an image of its size.
    QImage logo(99, 25, QImage::Format_ARGB32);
    // The same colour as the background of table.actpnlbar, so the substitute blends into the
    // toolbar.
    logo.fill(QColor(0xD0, 0xE5, 0xFF));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

void HtmlDocumentWriter::WriteToolbar()
{
    m_arHead << QStringLiteral("<div class=\"btnAreaPrint\">")
             << QStringLiteral("<table class=\"actpnlbar\">") << QStringLiteral("\t<tr>")
             << QStringLiteral("\t\t<td class=\"actpnlbarlogo\">");
    // Begins with the quote that closes the src attribute, so it must directly follow the image
    // address.
    const QString alt = QStringLiteral("\" alt=\"タヴリンロゴ\" width=\"99px\" height=\"25px\" />");
    if (m_bCanvas) {
        m_arHead << QStringLiteral("\t\t\t<img src=\"%1/script/logo.png")
                            .arg(EscapeAttribute(m_Info.szSupportDir))
                        + alt;
    } else {
        // The address is spread over three list entries. That works because the entries are joined
        // without line breaks, which keeps the base64 text in one piece.
        m_arHead << QStringLiteral("\t\t\t<img src=\"data:image/png;base64,") << LogoBase64()
                 << alt;
    }
    m_arHead << QStringLiteral("\t\t</td>") << QStringLiteral("\t\t<td class=\"actpnlbarbuttns\">");
    // Other list types get the toolbar with an empty button cell.
    if (m_Info.nListType == 0)
        m_arHead << QStringLiteral("\t\t\t<input class=\"printbtn\" type=\"button\" "
                                   "value=\"印刷する\" onClick=\"window.print(); return false;\" />");
    m_arHead << QStringLiteral("\t\t</td>") << QStringLiteral("\t</tr>") << QStringLiteral("</table>")
             << QStringLiteral("</div>");
}

void HtmlDocumentWriter::BeginBody()
{
    // The records and the numbers that refer to them restart together, so ids count from the
    // beginning of the body.
    m_arImage.clear();
    m_arHatch.clear();
    m_nPolyNo = 1;
    m_nClipNo = 1;
    m_nPageNo = 0;
    m_nCanvasNo = 0;
    m_nCharSpacing = 0;
    m_nFillNo = 0;
    m_bClipOpen = 0;
    // Two elements stay open across the pages, contentspage and ctdiv. EndBody closes them in
    // reverse order, with the sectionend bar between the two closing tags.
    m_arBody << QStringLiteral("<div class=\"contentspage\">");
    m_strStyle.clear();
    AddStyle(QStringLiteral("background-color"), QStringLiteral("#FFFFFF"));
    m_arBody << QStringLiteral("<div class=\"sectionstart\" style=\"%1\"></div>").arg(m_strStyle);
    m_arBody << QStringLiteral("<div class=\"ctdiv\" align=\"center\" style=\"margin:0pt\">");
}

int HtmlDocumentWriter::StartPage()
{
    // The pages before this one are finished: they may leave memory.
    SpoolFinishedPages();
    m_strStyle.clear();
    // Counted before use, so the first page is page-1. It alone lacks the pageBreak class;
    // otherwise printing could begin with an empty sheet.
    ++m_nPageNo;
    AddStyle(QStringLiteral("background-color"), QStringLiteral("#888888"));
    m_arBody << (m_nPageNo == 1
                     ? QStringLiteral("<div class=\"section\" style=\"%1\">")
                     : QStringLiteral("<div class=\"section pageBreak\" style=\"%1\">"))
                    .arg(m_strStyle);
    // The size is written twice, as attributes and as style. SetPageHeight later searches for both
    // spellings, so a change of format here must be made there too.
    const QString w = PtText(m_Info.nPaperWidth) + QStringLiteral("pt");
    const QString h = PtText(m_Info.nPaperHeight) + QStringLiteral("pt");
    const QString attributes = QStringLiteral(" width=\"%1\" height=\"%2\"").arg(w, h);
    m_strStyle.clear();
    AddStyle(QStringLiteral("position"), QStringLiteral("relative"));
    AddStyle(QStringLiteral("width"), w);
    AddStyle(QStringLiteral("height"), h);
    AddStyle(QStringLiteral("background-color"), QStringLiteral("#FFFFFF"));
    m_arBody << QStringLiteral("<div class=\"selection\" id=\"page-%1\" %2 style=\"%3\">")
                    .arg(m_nPageNo).arg(attributes, m_strStyle);
    // For list type 1 the index of the opening tag is kept, so that its height can be fitted once
    // the content's end is known. It is taken after spooling, which empties m_arBody and would
    // make an earlier index wrong.
    m_nPageHeightLine = m_Info.nListType == 1 ? int(m_arBody.size()) - 1 : -1;
    return 0;
}

int HtmlDocumentWriter::EndPage()
{
    // Closes the selection element and then the section element opened by StartPage.
    m_arBody << QStringLiteral("</div>") << QStringLiteral("</div>");
    return 0;
}

// Shrinks or stretches the most recent page to its content by editing the opening tag already in
// m_arBody. Without a remembered line, as for other list types or after spooling, it does nothing.
void HtmlDocumentWriter::SetPageHeight(int contentBottom)
{
    if (m_nPageHeightLine < 0 || m_nPageHeightLine >= m_arBody.size())
        return;
    // The replacement works on text, so the paper height must still format exactly as it did in
    // StartPage; a different value finds no match and leaves the line as it was.
    const QString paper = PtText(m_Info.nPaperHeight);
    // Positions below the origin may be negative, hence the absolute value. AddPositionStyle
    // shifts content down by 50, so the extra 100 leaves another 50 under it: a bottom of -3000
    // gives a height of 3100.
    const QString fitted = PtText(std::abs(contentBottom) + 100);
    QString &line = m_arBody[m_nPageHeightLine];
    line.replace(QStringLiteral("height=\"%1pt\"").arg(paper),
                 QStringLiteral("height=\"%1pt\"").arg(fitted));
    line.replace(QStringLiteral("height:%1pt").arg(paper), QStringLiteral("height:%1pt").arg(fitted));
}

void HtmlDocumentWriter::EndBody(int contentBottom)
{
    if (m_Info.nListType == 1)
        SetPageHeight(contentBottom);
    m_arBody << QStringLiteral("</div>");
    m_strStyle.clear();
    AddStyle(QStringLiteral("background-color"), QStringLiteral("#FFFFFF"));
    m_arBody << QStringLiteral("<div class=\"sectionend\" style=\"%1\"></div>").arg(m_strStyle);
    m_arBody << QStringLiteral("</div>");
    // One drawn canvas is enough to need the script. EndDocument makes the same test to close it,
    // so the drawn flags must not change between the two calls.
    for (const CanvasRecord &record : std::as_const(m_arCanvas)) {
        if (record.drawn) {
            WriteCanvasScript();
            break;
        }
    }
}

void HtmlDocumentWriter::WriteCanvasScript()
{
    // GetImageFilePath creates the folder on first use, so it is asked for only when there are
    // hatch images to read.
    const QString folder = m_arHatch.isEmpty() ? QString() : GetImageFilePath();
    // The images become hidden elements of the page, with ids by which drawing calls can find them
    // without loading a separate file.
    for (const HatchRecord &hatch : std::as_const(m_arHatch)) {
        m_arBody << QStringLiteral("<img id=\"%1\" src=\"data:image/png;base64,%2\" "
                                   "style=\"visibility:hidden\" />")
                        .arg(hatch.imageId, FileToBase64(folder + u'/' + hatch.fileName));
    }
    // Leaves canvasDraw open on purpose: the lines of m_arCanvasCall follow the body and form the
    // function's contents, and EndDocument adds the closing brace. As lines are joined without
    // breaks, a // comment in the script would swallow whatever follows it.
    m_arBody << QStringLiteral("<script type=\"text/javascript\">")
             << QStringLiteral("onload = function() {") << QStringLiteral("\tcanvasDraw();")
             << QStringLiteral("};") << QStringLiteral("function oncanvasready() {")
             << QStringLiteral("\tcanvasDraw();") << QStringLiteral("};")
             << QStringLiteral("function canvasDraw(){");
}

void HtmlDocumentWriter::EndDocument()
{
    // Closes the function and the script element opened by WriteCanvasScript, under the same
    // condition.
    for (const CanvasRecord &record : std::as_const(m_arCanvas)) {
        if (record.drawn) {
            m_arTail << QStringLiteral("}") << QStringLiteral("</script>");
            break;
        }
    }
    m_arTail << QStringLiteral("</body>") << QStringLiteral("</html>");
    // Glyph work is over at this point. The pointer is set to null so that the next SVG document,
    // or Destroy, sees that the library is closed.
    if (m_ftLibrary) {
        m_pFontCache.reset();
        ReleaseFaces();
        FT_Done_FreeType(m_ftLibrary);
        m_ftLibrary = nullptr;
    }
}

// ---- saving -----------------------------------------------------------------------------------

QString HtmlDocumentWriter::GetImageFilePath()
{
    // The folder only holds images until they are inlined at save, so its name
    // need not be reproducible; it must be unique, because the document id is
    // the same in every process when output is deterministic and two runs
    // sharing the cache folder would otherwise overwrite each other's images.
    if (!m_imageFolder.isEmpty())
        return m_imageFolder;
    // An empty work folder setting falls back to the user's cache folder.
    QString root = m_Info.szWorkDir;
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString work = root + QStringLiteral("/HtmlWork");
    if (!EnsureFolder(work))
        return work + QStringLiteral("/image_") + m_strUuid;  // every write then fails
    // Qt replaces the six X characters with random ones and creates the folder in the same step,
    // so two processes can't end up with the same name.
    QTemporaryDir folder(work + QStringLiteral("/image_XXXXXX"));
    // The fallback name is not stored in m_imageFolder, so the next call tries again to create a
    // proper folder.
    if (!folder.isValid())
        return work + QStringLiteral("/image_") + m_strUuid;
    // The folder must outlive this local object; DeleteTemporaryFiles removes it after the save.
    folder.setAutoRemove(false);
    m_imageFolder = folder.path();
    return m_imageFolder;
}

void HtmlDocumentWriter::ShowMessage(const QString &text) const
{
    // Without a callback from the caller, messages go to standard error as UTF-8.
    if (m_Info.showMessage)
        m_Info.showMessage(text);
    else
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// Makes the path free by removing whatever file is there, and creates nothing. Returns 1 when the
// path is free and 0, after a message, when the old file can't be removed.
int HtmlDocumentWriter::CheckCreateFile(const QString &path) const
{
    // exists follows links, so a link whose target is gone counts as absent. The isSymLink test
    // catches it, and the link itself is then removed.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return 1;
    if (QFile::remove(path))
        return 1;
    ShowMessage(QStringLiteral("[ %1 ]\nのファイルは作成できませんでした。").arg(path));
    return 0;
}

// Adds one body line to the output with its placeholder filled in. The counters in `at` pair the
// nth mark with the nth record, so lines must pass through here once each and in order.
void HtmlDocumentWriter::AppendBodyLine(const QString &line, PlaceholderCounts &at,
                                        QString &out) const
{
    const QLatin1StringView canvasMark(kSavePlaceholderCanvas);
    const QLatin1StringView clipMark(kSavePlaceholderClip);
    const QLatin1StringView imageMark(kSavePlaceholderImage);
    // Most lines of an SVG page are glyph and shape paths and svg elements'
    // openings and ends, which hold only numbers, colours and element ids:
    // no search for an image's placeholder in them.
    if (line.startsWith(QLatin1StringView("<path ")) || line.startsWith(QLatin1StringView("<svg "))
        || line == QLatin1StringView("</svg>")) {
        out += line;
    } else if (line == canvasMark) {
        // A canvas without drawing produces no markup, but its mark still counts. With three
        // canvases and the second undrawn, the third mark therefore still takes record 2 and not
        // record 1.
        if (at.canvas < m_arCanvas.size() && m_arCanvas[at.canvas].drawn)
            out += m_arCanvas[at.canvas].markup;
        ++at.canvas;
    } else if (line == clipMark) {
        // A clip goes through two lists: the mark's position gives an id, and the id finds the
        // markup. Several marks can thus share one clip; an id without a record adds nothing.
        if (at.clip < m_arSvgClipRef.size()) {
            for (const SvgClip &c : m_arSvgClip) {
                if (c.id == m_arSvgClipRef[at.clip]) {
                    out += c.markup;
                    break;
                }
            }
        }
        ++at.clip;
    } else if (line.contains(imageMark)) {
        QString base64;
        // The image is read only now, so its file has to stay in the work folder until the line
        // has been written.
        if (at.image < m_arImage.size())
            base64 = FileToBase64(m_arImage[at.image].path);
        // Counted per line, not per mark: two marks on one line would both receive the same image.
        ++at.image;
        QString replaced = line;
        out += replaced.replace(imageMark, base64);
    } else {
        out += line;
    }
}

namespace {

// Text is handed on in pieces of about this many UTF-16 units.
constexpr qsizetype kPieceUnits = 256 * 1024;
// The piece's buffer, reserved once and kept (a piece ends after the line
// that reaches kPieceUnits).
constexpr qsizetype kPieceRoom = kPieceUnits + 64 * 1024;

// Copies a file from its start to `write` in pieces; false when a read or a
// write fails.
bool copyFile(QFile &file, const std::function<bool(QByteArrayView)> &write)
{
    // The file may have been left at another position by earlier writes or reads.
    if (!file.seek(0))
        return false;
    // One mebibyte, reused for each read. It needs no initial value because only the n bytes just
    // read are handed on.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        // read reports an error as a negative count and the end of the file as zero, so the two
        // must be told apart.
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!write(QByteArrayView(piece.constData(), n)))
            return false;
    }
    return true;
}

bool copySpool(QTemporaryFile *spool, const std::function<bool(QByteArrayView)> &write)
{
    // No spool means that no calls were moved out of memory, which is a success with nothing to
    // copy.
    if (!spool)
        return true;
    // flush brings buffered text into the file before it is read. The final seek returns to the
    // end, so that later spooling appends instead of overwriting.
    return spool->flush() && copyFile(*spool, write) && spool->seek(spool->size());
}

} // namespace

// Hands the whole page to `write` as UTF-8 pieces and leaves the document's lists and counters
// unchanged, so it can be called before or after a save. It stops with false at the first failed
// read or write.
bool HtmlDocumentWriter::WriteDocument(const std::function<bool(QByteArrayView)> &write) const
{
    // After a failed spool write, part of the page is lost and no complete text can be produced.
    if (m_spoolFailed)
        return false;
    // The page's start: spooled (its head and finished pages), saved from
    // the spool, or still all in memory.
    const QString written = !m_savedPage.isEmpty() ? m_savedPage
                            : m_page             ? QFile::decodeName(m_page->temporaryPath())
                                                 : QString();
    if (!m_savedPage.isEmpty()) {
        // The saved file is the whole page.
        QFile file(written);
        return file.open(QIODevice::ReadOnly) && copyFile(file, write);
    }
    // The spooled part is read through a second handle, which leaves the write position of m_page
    // alone. It must be flushed first, or the newest text would be absent from the copy.
    if (m_page) {
        QFile file(written);
        if (!m_page->flush() || !file.open(QIODevice::ReadOnly) || !copyFile(file, write))
            return false;
    } else {
        QString out;
        for (const QString &line : m_arHead)
            out += line;
        if (!write(out.toUtf8()))
            return false;
    }
    // Both the spooled start and the head held in memory end where the remaining body lines begin.
    return WriteDocumentRest(write);
}

// Writes what follows the head or the spooled pages: remaining body lines, spooled canvas calls,
// calls still in memory, then the tail. The spooled calls are older than those in memory, so this
// order keeps the drawing sequence.
bool HtmlDocumentWriter::WriteDocumentRest(const std::function<bool(QByteArrayView)> &write) const
{
    QString out;
    out.reserve(kPieceRoom);
    // Holds text back until a piece is full, unless `always` is set. Pieces end at line ends, so
    // converting them separately doesn't split a character within a line. resize(0) keeps the
    // reserved buffer for the next piece.
    auto flush = [&](bool always) {
        if (out.isEmpty() || (!always && out.size() < kPieceUnits))
            return true;
        const QByteArray bytes = out.toUtf8();
        out.resize(0);
        return write(bytes);
    };
    // A copy that starts where the spooled lines stopped. If they used three canvas marks, the
    // first mark here takes record 3; the member stays as it is, so the text can be produced
    // again.
    PlaceholderCounts at = m_spooledCounts;
    for (const QString &line : m_arBody) {
        AppendBodyLine(line, at, out);
        if (!flush(false))
            return false;
    }
    // copySpool writes past the buffer, so pending body text has to leave first or it would land
    // after the calls.
    if (!flush(true) || !copySpool(m_callSpool.get(), write))
        return false;
    for (const QString &line : m_arCanvasCall) {
        out += line;
        if (!flush(false))
            return false;
    }
    for (const QString &line : m_arTail)
        out += line;
    return flush(true);
}

QString HtmlDocumentWriter::DocumentText() const
{
    // Collects the bytes of the whole page and decodes them once, so the full text is in memory
    // even when pages were spooled.
    QByteArray bytes;
    WriteDocument([&bytes](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
    return QString::fromUtf8(bytes);
}

// The files and the placeholder counts describe the same written text, so they are reset together.
// Old counts would make a new document skip its first records.
void HtmlDocumentWriter::ResetSpool()
{
    m_page.reset();
    m_savedPage.clear();
    m_callSpool.reset();
    m_spooledCounts = PlaceholderCounts{};
    m_spooledLines = 0;
    m_spoolFailed = false;
}

// Moves the gathered lines to temporary files once they pass the threshold, to bound memory on
// long documents. It must run between pages, since a line written out can no longer be edited.
void HtmlDocumentWriter::SpoolFinishedPages()
{
    // A threshold of zero or less turns spooling off. After a failed write the page can't be
    // completed, so nothing more is added.
    if (m_spoolThreshold <= 0 || m_spoolFailed)
        return;
    // Calls wait while a clip may still be put in front of them.
    const bool calls = m_nClipInsertAt == -1;
    // Counts UTF-16 units, not bytes. Calls that have to wait are left out, as writing the body
    // would not free them.
    qsizetype held = 0;
    for (const QString &line : std::as_const(m_arBody))
        held += line.size();
    if (calls)
        for (const QString &line : std::as_const(m_arCanvasCall))
            held += line.size();
    if (held < m_spoolThreshold)
        return;
    // Opened before any body line is written, so a failure here returns with the lists untouched.
    if (calls && !m_callSpool) {
        m_callSpool = std::make_unique<QTemporaryFile>();
        if (!m_callSpool->open()) {
            // Without a spool file the pages stay in memory, as before.
            m_callSpool.reset();
            return;
        }
    }
    // Noted before m_page is created, because the head must go in just once, at the very start of
    // the file.
    const bool starting = !m_page;
    if (starting) {
        // The file has no final name yet; SaveFile supplies it through setTarget when the user's
        // choice is known.
        m_page = std::make_unique<output::AtomicFileSink>(
            output::AtomicFileSink::NamedLater{m_Info.szSpoolDir});
        // The page stays in memory, and the next StartPage tries again.
        if (m_page->failed()) {
            m_page.reset();
            return;
        }
    }
    // A null file means the page's own file; otherwise text goes to the given spool. Any short
    // write sets m_spoolFailed, which later calls check.
    auto spool = [this](QIODevice *file, const QString &text) {
        const QByteArray bytes = text.toUtf8();
        const bool written = file ? file->write(bytes) == bytes.size() : m_page->write(bytes);
        if (!written)
            m_spoolFailed = true;  // the save then fails and says so
    };
    QString out;
    out.reserve(kPieceRoom);
    if (starting) {
        // The page's file begins with its head, which is complete from the start.
        for (const QString &line : std::as_const(m_arHead))
            out += line;
    }
    // Works on m_spooledCounts itself, not on a copy, so later lines continue the numbering.
    // Placeholders are filled for good here, with the canvas markup as it stands now.
    for (const QString &line : std::as_const(m_arBody)) {
        AppendBodyLine(line, m_spooledCounts, out);
        if (out.size() >= kPieceUnits) {
            spool(nullptr, out);
            out.resize(0);
        }
    }
    spool(nullptr, out);
    out.resize(0);
    m_spooledLines += m_arBody.size();
    m_arBody.clear();
    // The remembered line has left memory, so SetPageHeight must find no index until StartPage
    // sets a new one.
    m_nPageHeightLine = -1;
    // The markup of the canvas elements written is not needed again.
    for (qsizetype i = 0; i < m_spooledCounts.canvas && i < m_arCanvas.size(); ++i)
        m_arCanvas[i].markup = QString();
    if (calls) {
        for (const QString &line : std::as_const(m_arCanvasCall)) {
            out += line;
            if (out.size() >= kPieceUnits) {
                spool(m_callSpool.get(), out);
                out.resize(0);
            }
        }
        spool(m_callSpool.get(), out);
        m_spooledLines += m_arCanvasCall.size();
        m_arCanvasCall.clear();
    }
}

// Writes the page to the given path. Returns 0 on success and -1 after showing a message.
int HtmlDocumentWriter::SaveFile(const QString &path)
{
    if (path.contains(u'[') || path.contains(u']')) {
        ShowMessage(QStringLiteral("保存できません、ファイル名に不正な文字が含まれていませんか。"));
        return -1;
    }
    // The page goes to a temporary file renamed over the old one: a failed
    // save keeps the page that was there. Pages spooled already are in that
    // file: the rest follows them, and the file is named.
    bool saved = false;
    // The head and the finished pages are already in the file, so only the rest is added before it
    // gets its name.
    if (m_page && !m_spoolFailed) {
        output::AtomicFileSink &file = *m_page;
        file.setTarget(path);
        saved = WriteDocumentRest([&file](QByteArrayView piece) { return file.write(piece); })
                && file.finish();
        // From here on the saved file stands for the whole page, and WriteDocument copies it
        // instead of joining lists whose earlier part is gone.
        if (saved)
            m_savedPage = path;
        m_page.reset();  // a failed file is gone with it
        // A failed save loses the spooled pages as well, so later attempts must fail too instead
        // of writing a page without its start.
        m_spoolFailed = !saved;
    } else if (!m_spoolFailed) {
        // Nothing is spooled here: the text comes from memory, or from the previously saved file.
        // Saving over that same file works because the new text goes to a temporary file until
        // finish.
        output::AtomicFileSink file(path);
        saved = WriteDocument([&file](QByteArrayView piece) { return file.write(piece); })
                && file.finish();
        // Only a page that lives in a saved file needs to follow its newest copy; a page still in
        // memory can be written out again from its lists.
        if (saved && !m_savedPage.isEmpty())
            m_savedPage = path;
    }
    if (!saved) {
        ShowMessage(QStringLiteral("保存できません、使用中では有りませんか。"));
        return -1;
    }
    return 0;
}

void HtmlDocumentWriter::DeleteTemporaryFiles()
{
    // Without this test GetImageFilePath could create a folder merely to have it removed again.
    if (m_arHatch.isEmpty() && m_arImage.isEmpty())
        return;
    const QString folder = GetImageFilePath();
    // CheckCreateFile is used here for its removal of the file; its result is not needed.
    for (const HatchRecord &hatch : std::as_const(m_arHatch))
        CheckCreateFile(folder + u'/' + hatch.fileName);
    for (const ImageRecord &image : std::as_const(m_arImage))
        CheckCreateFile(image.path);
    // rmdir removes an empty folder only, so files from elsewhere would keep it in place.
    QDir().rmdir(folder);
    m_imageFolder.clear();
}

// Asks for a place, saves the page in a folder of its own and cleans up the work images. Returns 1
// when the page was saved and 0 otherwise, including when no path was chosen.
int HtmlDocumentWriter::SaveHtml(const QString &name)
{
    const QString documentName = PlainDocumentName(name);
    const QString chosen = m_Info.chooseSavePath ? m_Info.chooseSavePath(documentName) : QString();
    if (chosen.isEmpty()) {
        DeleteTemporaryFiles();
        return 0;
    }
    // Both kinds of slash are accepted. A choice of C:\out\report gives folder C:/out, file
    // report.html and page folder C:/out/report, so the page is saved as
    // C:/out/report/report.html.
    QString normal = chosen;
    normal.replace(u'\\', u'/');
    const qsizetype slash = normal.lastIndexOf(u'/');
    const QString folder = slash >= 0 ? normal.left(slash) : QStringLiteral(".");
    QString fileName = slash >= 0 ? normal.mid(slash + 1) : normal;
    // Any dot counts as an ending: v1.2 stays as it is and goes into a folder named v1.
    if (!fileName.contains(u'.'))
        fileName += QStringLiteral(".html");
    const QString pageName = fileName.left(fileName.lastIndexOf(u'.'));
    const QString pageFolder = folder + u'/' + pageName;
    m_strFileName = pageFolder + u'/' + fileName;
    if (!EnsureFolder(pageFolder))
        return 0;
    const int written = SaveFile(m_strFileName);
    // Must follow the save, which reads the image files while it fills their placeholders.
    DeleteTemporaryFiles();
    return written == 0 ? 1 : 0;
}

// ---- drawing state -----------------------------------------------------------------------------

void HtmlDocumentWriter::BeginObject(int openPath)
{
    // Clears what belongs to a single object. Background mode, pattern and gradients therefore
    // have to be set after this call, while the current pen, brush and text colour carry over.
    m_nObjectKind = openPath;
    m_strStyle.clear();
    m_nBkMode = 0;
    m_nPatternKind = 0;
    m_nGradient = 0;
    m_Gradient[0] = HTMLGRADIENT();
    m_Gradient[1] = HTMLGRADIENT();
    m_bStockBrush = 0;
    m_bStockPen = 0;
}

// The numbers are those of the GDI stock objects: 0 to 4 are brushes from white to black, 5 the
// null brush, 6 and 7 the white and black pens, 8 the null pen. Other numbers are ignored.
void HtmlDocumentWriter::SelectStockObject(int index)
{
    if (index < 0 || index > 8)
        return;
    if (index <= 5) {
        // The brush in use is kept aside and the flag records that a stock one has taken its
        // place; the pen branch does the same.
        m_logBrushSave = m_logBrush;
        m_bStockBrush = 1;
        // Red, green and blue are equal in each value, so the byte order of COLORREF plays no
        // part.
        static const COLORREF greys[5] = {0xFFFFFF, 0xCCCCCC, 0xAAAAAA, 0x888888, 0x000000};
        if (index < 5)
            m_logBrush = LOGBRUSH{BS_SOLID, greys[index], 0};
        else
            m_logBrush = LOGBRUSH{BS_NULL, CLR_INVALID, 0};
    } else {
        m_logPenSave = m_logPen;
        m_bStockPen = 1;
        if (index == 6)
            m_logPen = LOGPEN{PS_SOLID, POINT{1, 1}, 0xFFFFFF};
        else if (index == 7)
            m_logPen = LOGPEN{PS_SOLID, POINT{1, 1}, 0x000000};
        else
            m_logPen = LOGPEN{PS_NULL, POINT{0, 0}, CLR_INVALID};
    }
}

COLORREF HtmlDocumentWriter::SetTextColor(COLORREF colour)
{
    const COLORREF previous = m_crText;
    m_crText = colour;
    return previous;
}

// The background colour is held in the brush, so setting it also turns a hatched or null brush
// into a solid one. The value returned is the former brush's colour.
COLORREF HtmlDocumentWriter::SetBkColor(COLORREF colour)
{
    const COLORREF previous = m_logBrush.lbColor;
    m_logBrush = LOGBRUSH{BS_SOLID, colour, 0};
    return previous;
}

int HtmlDocumentWriter::SetBkMode(int mode)
{
    const int previous = m_nBkMode;
    m_nBkMode = mode;
    return previous;
}

POINT HtmlDocumentWriter::MoveTo(int x, int y)
{
    const POINT previous = m_ptCurrent;
    m_ptCurrent = POINT{x, y};
    return previous;
}

void HtmlDocumentWriter::GradientFill(const TRIVERTEX *vertices, ULONG count, const void *mesh,
                                      ULONG meshCount, ULONG mode)
{
    (void)meshCount;
    // A third gradient for one object has no place; it is ignored.
    if (m_nGradient >= 2 || !vertices)
        return;
    HTMLGRADIENT &g = m_Gradient[m_nGradient];
    // Caps the vertices copied into the slot at three, however many the caller passes.
    const ULONG n = std::min<ULONG>(count, 3);
    if ((mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) && mesh) {
        for (ULONG i = 0; i < n; ++i)
            g.vtx[i] = vertices[i];
        const auto *rect = static_cast<const GRADIENT_RECT *>(mesh);
        // A corner index outside the copied vertices falls back to 0: with two vertices, a
        // LowerRight of 5 becomes 0. Only the first mesh element is read.
        g.nUpperLeft = rect->UpperLeft < n ? int(rect->UpperLeft) : 0;
        g.nLowerRight = rect->LowerRight < n ? int(rect->LowerRight) : 0;
    } else if (mode == GRADIENT_FILL_TRIANGLE && mesh) {
        for (ULONG i = 0; i < n; ++i)
            g.vtx[i] = vertices[i];
        const auto *triangle = static_cast<const GRADIENT_TRIANGLE *>(mesh);
        g.nTriangle[0] = int(triangle->Vertex1);
        g.nTriangle[1] = int(triangle->Vertex2);
        g.nTriangle[2] = int(triangle->Vertex3);
    }
    g.nMode = int(mode);
    ++m_nGradient;
}

void HtmlDocumentWriter::SetPatternFill(int code, COLORREF colour)
{
    m_nPatternKind = code;
    m_crPattern = colour;
}

// Gives a horizontal or vertical line, whose box has no height or width, a box as thick as its
// pen, so that there is an area to draw in.
void HtmlDocumentWriter::WidenForPen(int width)
{
    const bool zeroWidth = m_rcObject.right == m_rcObject.left;
    const bool zeroHeight = m_rcObject.top == m_rcObject.bottom;
    if (zeroWidth)
        m_rcObject.right = m_rcObject.left + width;
    // y falls towards the bottom of the page, so the box grows by subtracting: a top of -200 and a
    // width of 10 give a bottom of -210.
    if (zeroHeight)
        m_rcObject.bottom = m_rcObject.top - width;
    // On a canvas page the element's markup was made with the zero size and must be changed as
    // well. Without a valid canvas only the rectangle is adjusted.
    if (!m_bCanvas || m_nCanvasIndex < 0 || m_nCanvasIndex >= m_arCanvas.size())
        return;
    QString &markup = m_arCanvas[m_nCanvasIndex].markup;
    const QString px = NumberText(PtToPx(float(width)));
    if (zeroWidth) {
        // The attribute is in pixels and the style in points, so each gets its own value. The
        // searched text must match the markup's number format exactly, or nothing is replaced.
        markup.replace(QStringLiteral("width=\"0px\""), QStringLiteral("width=\"%1px\"").arg(px));
        markup.replace(QStringLiteral("width:0.00000pt"), QStringLiteral("width:%1pt").arg(width));
    }
    if (zeroHeight) {
        markup.replace(QStringLiteral("height=\"0px\""), QStringLiteral("height=\"%1px\"").arg(px));
        markup.replace(QStringLiteral("height:0.00000pt"), QStringLiteral("height:%1pt").arg(width));
    }
}

// ---- style helpers ------------------------------------------------------------------------------

void HtmlDocumentWriter::AddStyle(const QString &name, const QString &value)
{
    if (m_strStyle.isEmpty())
        m_strStyle.reserve(256);  // an element's style, without growing item by item
    else
        m_strStyle += u' ';
    m_strStyle += name;
    m_strStyle += u':';
    m_strStyle += value;
    m_strStyle += u';';
}

void HtmlDocumentWriter::AddPtStyle(QLatin1StringView name, int value)
{
    // Builds the same name:value; form as AddStyle, but appends the number straight to the style
    // without a temporary string.
    if (m_strStyle.isEmpty())
        m_strStyle.reserve(256);
    else
        m_strStyle += u' ';
    m_strStyle += name;
    m_strStyle += u':';
    AppendPtText(m_strStyle, value);
    m_strStyle += u';';
}

void HtmlDocumentWriter::AddBoxStyle(int left, int top, int right, int bottom)
{
    AddPositionStyle(left, top);
    AddPtStyle(QLatin1StringView("width"), right - left);
    // The bottom normally lies below the top with a smaller y, so the difference is negative: -100
    // to -400 gives a height of 300.
    AddPtStyle(QLatin1StringView("height"), std::abs(bottom - top));
}

void HtmlDocumentWriter::AddPositionStyle(int x, int y)
{
    AddStyle(QStringLiteral("position"), QStringLiteral("absolute"));
    // Content is moved 50 units right and down from the page's corner, and y changes sign to suit
    // CSS, where top grows downwards: a y of -300 becomes 350. SetPageHeight allows for this
    // shift.
    AddPtStyle(QLatin1StringView("left"), x + 50);
    AddPtStyle(QLatin1StringView("top"), std::abs(y) + 50);
}

void HtmlDocumentWriter::AddColorStyle(COLORREF colour)
{
    const QString text = ColorText(colour);
    // A colour without a text form adds no declaration, so the element keeps the colour it
    // inherits.
    if (!text.isEmpty())
        AddStyle(QStringLiteral("color"), text);
}

namespace html {

void RegisterHtmlWriter()
{
    // Hands CFDC a function rather than a writer, so each call of it yields a new
    // HtmlDocumentWriter owned by the caller.
    CFDC::RegisterHtmlBackend([] { return std::make_unique<HtmlDocumentWriter>(); });
}

} // namespace html
