// Texts, face names and picture names from forms and data reach the HTML page:
// whatever they hold, the page's body stays well formed and holds only the
// elements the writer makes.

#include "output/html/htmlwriter.h"
#include "platform/dc/gdiobjects.h"

#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>

namespace {

// A printable text from the input: ASCII markup characters and some kana.
QString textFrom(const std::uint8_t *&data, const std::uint8_t *end)
{
    QString text;
    // One byte gives the length, 0 to 23. The text comes out shorter if the input ends first, and
    // empty if nothing is left. The pointer is the caller's own, so the next read starts where
    // this one stopped.
    const int length = data < end ? *data++ % 24 : 0;
    for (int i = 0; i < length && data < end; ++i, ++data) {
        const std::uint8_t b = *data;
        // Bytes below 0xE0 wrap onto the 95 characters from space to tilde: 0x1C gives "<" (0x20 +
        // 28 = 0x3C). The rest give U+3041 to U+3060. No control character can arise; XML forbids
        // most of them, so one would fail the parse below by itself.
        text += b < 0xE0 ? QChar(0x20 + b % 0x5F) : QChar(0x3041 + (b & 0x1F));
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t *p = data;
    const std::uint8_t *end = data + size;
    static QTemporaryDir work;
    HTMLOUTPUTINFO info;
    info.nDrawMode = *p++ & 1;
    info.nPaperWidth = 2100;
    info.nPaperHeight = 2970;
    info.szSupportDir = textFrom(p, end);
    info.szWorkDir = work.path();
    HtmlDocumentWriter writer;
    writer.WriteDocumentHead(info);
    writer.BeginBody();
    writer.StartPage();
    CBrush brush(RGB(1, 2, 3));
    CPen pen(PS_SOLID, 3, COLORREF(0));
    writer.SelectBrush(&brush);
    writer.SelectPen(&pen);
    // Each pass takes at least the operation byte, so the loop ends with the input.
    while (p < end) {
        const std::uint8_t op = *p++;
        const QString text = textFrom(p, end);
        switch (op % 5) {
        case 0: writer.TextOut(op, -op, text); break;
        case 1: {
            // Texts have at most 23 characters, so 24 widths cover one for each.
            const RECT box{0, 0, 400, -100};
            const int widths[24] = {30, 20, 50, 10, 30, 20, 50, 10, 30, 20, 50, 10,
                                    30, 20, 50, 10, 30, 20, 50, 10, 30, 20, 50, 10};
            writer.SetTextFlags(op >> 4);
            // One byte drives the whole call: 0x1A is 26, so 26 % 5 picks this case, 26 >> 4 gives
            // flags 1, and bit 8 is set, so the widths are passed.
            writer.ExtTextOut(0, 0, 0, &box, text, op & 8 ? widths : nullptr);
            break;
        }
        case 2: {
            LOGFONT font;
            font.lfHeight = 35;
            platform::setFaceName(font, text);
            CFont made;
            made.CreateFontIndirect(&font);
            writer.SelectFont(&made);
            break;
        }
        case 3: {
            writer.SetObjectId(text);
            const RECT place{0, 0, 100, -100};
            writer.DrawImageFile(QStringLiteral("/nonexistent/") + text, text, &place);
            break;
        }
        default:
            writer.BeginObject(op & 1);
            writer.AddCanvasElement(0, 0, 100 + op, -100);
            writer.Rectangle(0, 0, 100 + op, -100);
            break;
        }
    }
    writer.EndPage();
    writer.EndBody(0);
    writer.EndDocument();
    const QString page = writer.DocumentText();
    const qsizetype from = page.indexOf(QStringLiteral("<body>"));
    const qsizetype to = page.indexOf(QStringLiteral("</body>"));
    // A missing end tag gives -1, which is below any valid start and so is caught here too.
    if (from < 0 || to < from)
        std::abort();
    static const QSet<QString> allowed{"body", "div", "table", "tr", "td", "img", "input", "span",
                                       "br", "svg", "path", "rect", "image", "canvas", "script",
                                       "clipPath", "defs", "linearGradient", "stop", "pattern",
                                       "line"};
    // The 7 is the length of "</body>", which makes the fragment a document with body as its
    // single root. The head is left out of the parse.
    QXmlStreamReader reader(page.mid(from, to - from + 7));
    // With namespaces off, a prefixed name needs no declaration inside the fragment.
    reader.setNamespaceProcessing(false);
    int scripts = 0;
    // A parse error also makes atEnd true, so the loop stops there and hasError is tested
    // afterwards.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (!allowed.contains(reader.name().toString()))
                std::abort();
            if (reader.name() == QStringLiteral("script"))
                ++scripts;
        }
    }
    // One script block at most: the writer's own canvas script.
    if (reader.hasError() || scripts > 1)
        std::abort();
    return 0;
}
