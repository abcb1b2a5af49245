// Interning of borders, fills and cell formats while the sheets are written,
// and the styles part that lists them.

#include "output/excel/sheetstyle.h"
#include "output/excel/xlsmodel.h"
#include "output/excel/xlssheetspool.h"

namespace output::excel {

namespace {

// Has to stay the first thing put into the text: an XML declaration is only allowed at the very
// start of a part.
const QLatin1String kXmlDeclaration(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
// The letters and the space are full-width or Japanese characters that belong to the font's name,
// so ASCII letters in their place would name another font. Fonts recorded without a name fall back
// to it as well.
const QString kDefaultFontName = QStringLiteral("ＭＳ Ｐゴシック");

// The unset mark is ruled out before the bit is tested; otherwise an edge that never got flags
// could read as drawn through bits the mark itself contains.
bool edgeDrawn(const XlsBorderEdge &slot, std::uint8_t bit)
{
    return slot.flags != kXlsUnsetByte && (slot.flags & bit) != 0;
}

// Leaves the flags behind: they say which cell draws the line, not how it looks, so they must not
// take part when border records are compared.
XlsBorder asBorder(const XlsBorderEdge &slot)
{
    return {slot.lineStyle, slot.weight, slot.colour};
}

// Rows of a grid may differ in length, so the column is checked against its own row. Null stands
// for a place outside the grid, which lets callers ask for the slot below or to the right at the
// grid's rim without testing first.
const XlsBorderEdge *slotAt(const std::vector<std::vector<XlsBorderEdge>> &grid, int row,
                            int column)
{
    if (row < 0 || column < 0 || size_t(row) >= grid.size()
        || size_t(column) >= grid[size_t(row)].size())
        return nullptr;
    return &grid[size_t(row)][size_t(column)];
}

// Number formats are attribute-ready except for quotation marks and stray
// markup characters; entity references already in the text are kept.
QString formatCodeAttribute(const QString &code)
{
    // An ampersand is left alone only where one of these five begins; escaping it again would make
    // the entity show up as text.
    static const char *const kEntities[] = {"&quot;", "&amp;", "&lt;", "&gt;", "&apos;"};
    QString out;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'&') {
            bool entity = false;
            for (const char *e : kEntities) {
                // The comparison starts at the ampersand itself. On a match only that one
                // character is copied, and the rest of the entity follows as ordinary characters
                // in the next rounds.
                if (code.mid(i).startsWith(QLatin1String(e))) {
                    entity = true;
                    break;
                }
            }
            out += entity ? QStringLiteral("&") : QStringLiteral("&amp;");
        } else if (c == u'"') {
            out += QLatin1String("&quot;");
        } else if (c == u'<') {
            out += QLatin1String("&lt;");
        } else if (c == u'>') {
            out += QLatin1String("&gt;");
        } else {
            out += c;
        }
    }
    return out;
}

// Style name of a line style and weight; combinations without a name of
// their own fall back to the continuous line of that weight.
QString borderStyleName(int lineStyle, int weight)
{
    static const char *const kContinuous[] = {"hair", "thin", "medium", "thick"};
    // Keeps the index into the table within 0 to 3; a weight outside that range counts as 1, thin.
    const int w = weight >= 0 && weight <= 3 ? weight : 1;
    // A case that finds no name for the weight breaks out to the continuous table. Style -4115
    // with weight 2 gives mediumDashed, with weight 3 it gives thick; style -4118 with weight 2
    // gives medium.
    switch (lineStyle) {
    case -4115:
        if (w == 1)
            return QStringLiteral("dashed");
        if (w == 2)
            return QStringLiteral("mediumDashed");
        break;
    case -4118:
        if (w == 1)
            return QStringLiteral("dotted");
        break;
    case 3:
        if (w == 1)
            return QStringLiteral("dashDot");
        if (w == 2)
            return QStringLiteral("mediumDashDot");
        break;
    default:
        break;
    }
    return QLatin1String(kContinuous[w]);
}

// Builds the inside of one fill element. Gradients run between the first theme colour and the
// record's own colour, while patterns take the record's colour as foreground.
QString fillText(const XlsFillRecord &f)
{
    const QString c = ColorToHex(f.colour, true);
    // The background is handed in as a whole attribute, name included, because the patterns differ
    // in which attribute they use: auto, rgb or indexed.
    auto pattern = [&c](const char *type, const char *background) {
        return QStringLiteral("<patternFill patternType=\"%1\"><fgColor rgb=\"%2\"/>"
                              "<bgColor %3/></patternFill>")
            .arg(QLatin1String(type), c, QLatin1String(background));
    };
    const QString theme0 = QStringLiteral("<color theme=\"0\"/>");
    const QString rgb = QStringLiteral("<color rgb=\"%1\"/>").arg(c);
    switch (f.pattern) {
    case 1: return pattern("lightHorizontal", "auto=\"1\"");
    case 2: return pattern("lightVertical", "auto=\"1\"");
    case 3: return pattern("lightDown", "auto=\"1\"");
    case 4: return pattern("lightUp", "auto=\"1\"");
    case 5: return pattern("lightGrid", "auto=\"1\"");
    case 6: return pattern("lightTrellis", "auto=\"1\"");
    case ::excel::kHalfTonePattern: return pattern("mediumGray", "rgb=\"FFFFFFFF\"");
    // Cases 10 and 11 have the same two stops, theme colour at 0 and own colour at 1, and differ
    // only in direction. The order in which the stops are written does not matter, their positions
    // do.
    case 10:
        return QStringLiteral("<gradientFill><stop position=\"1\">%1</stop><stop position=\"0\">"
                              "%2</stop></gradientFill>").arg(rgb, theme0);
    case 11:
        return QStringLiteral("<gradientFill degree=\"180\"><stop position=\"0\">%1</stop>"
                              "<stop position=\"1\">%2</stop></gradientFill>").arg(theme0, rgb);
    case 12:
        // Here and in case 15 the own colour lies in the middle with the theme colour at both
        // ends. The arg call with several arguments fills both places of the first marker.
        return QStringLiteral("<gradientFill><stop position=\"0\">%1</stop><stop position=\"0.5\">"
                              "%2</stop><stop position=\"1\">%1</stop></gradientFill>")
            .arg(theme0, rgb);
    case 13:
        return QStringLiteral("<gradientFill degree=\"90\"><stop position=\"0\">%1</stop>"
                              "<stop position=\"1\">%2</stop></gradientFill>").arg(theme0, rgb);
    case 14:
        return QStringLiteral("<gradientFill degree=\"270\"><stop position=\"0\">%1</stop>"
                              "<stop position=\"1\">%2</stop></gradientFill>").arg(theme0, rgb);
    case 15:
        return QStringLiteral("<gradientFill degree=\"90\"><stop position=\"0\">%1</stop>"
                              "<stop position=\"0.5\">%2</stop><stop position=\"1\">%1</stop>"
                              "</gradientFill>").arg(theme0, rgb);
    default:
        // A record with a colour but no pattern (-1) ends here too and becomes a solid fill of
        // that colour.
        return pattern("solid", "indexed=\"64\"");
    }
}

bool edgeEmpty(const XlsBorder &e)
{
    return e.lineStyle == -1 && e.colour == -1;
}

// Writes one side of a border. A side without a line still gets its empty element. With style 1,
// weight 2 and colour 0, the left side comes out as a medium line in indexed colour 64.
QString sideText(const char *side, const XlsBorder &e)
{
    const QLatin1String name(side);
    if (edgeEmpty(e) || e.lineStyle == -1)
        return QStringLiteral("<%1/>").arg(name);
    // Colours 0 and -1 both go out as the indexed colour instead of a fixed rgb value.
    const QString colour = e.colour == 0 || e.colour == -1
                               ? QStringLiteral("<color indexed=\"64\"/>")
                               : QStringLiteral("<color rgb=\"%1\"/>").arg(ColorToHex(e.colour, true));
    return QStringLiteral("<%1 style=\"%2\">%3</%1>")
        .arg(name, borderStyleName(e.lineStyle, e.weight == kXlsUnsetByte ? 1 : e.weight), colour);
}

} // namespace

// Works out the four sides from two grids that store only top and left lines. A cell's bottom line
// is the top slot of the next row, its right line the left slot of the next column. With GridBase
// 100, row 102 reads slots 2 and 3. A row before GridBase gives a negative place, finds no slot
// and returns false.
bool XlsCellBorder(XlsWorksheet &sheet, int row, int column, XlsBorderRecord &record)
{
    // This early return leaves the record untouched, whereas a cell without edges returns false
    // with the record already filled with defaults. Callers should use the record only after true.
    if (row < 0 || row >= sheet.GridRows || column < 0)
        return false;
    // Sides that are not drawn all get the same default, so two cells with the same drawn sides
    // compare equal and share one entry.
    const XlsBorder none = sheet.CurrentRange().Borders.defaultEdge;
    record.edges.fill(none);
    bool any = false;
    // The grids hold the rows from GridBase on.
    const int at = row - sheet.GridBase;
    const XlsBorderEdge *top = slotAt(sheet.horizontalEdges, at, column);
    if (top && edgeDrawn(*top, 1) && top->lineStyle != -1) {
        record.edges[XlsBorders::Top] = asBorder(*top);
        any = true;
    }
    const XlsBorderEdge *left = slotAt(sheet.verticalEdges, at, column);
    if (left && edgeDrawn(*left, 1) && left->lineStyle != -1) {
        record.edges[XlsBorders::Left] = asBorder(*left);
        any = true;
    }
    // Bit 2 in the cell's own top slot says that this cell draws its bottom line; how the line
    // looks is stored in the slot below. The line style of the top slot has no say here, since a
    // cell may have a bottom line only.
    if (top && edgeDrawn(*top, 2)) {
        const XlsBorderEdge *below = slotAt(sheet.horizontalEdges, at + 1, column);
        if (below && below->lineStyle != -1) {
            record.edges[XlsBorders::Bottom] = asBorder(*below);
            any = true;
        }
    }
    // Same split as for the bottom, in the vertical grid: the flag is in the own slot, the line in
    // the next column's.
    if (left && edgeDrawn(*left, 2)) {
        const XlsBorderEdge *right = slotAt(sheet.verticalEdges, at, column + 1);
        if (right && right->lineStyle != -1) {
            record.edges[XlsBorders::Right] = asBorder(*right);
            any = true;
        }
    }
    return any;
}

// Numbers start at 1 because WriteStyles puts a fixed empty border at 0. Numbers already given out
// depend on the position in the list, so entries may be appended but not removed or reordered.
int XlsBorderNumber(XlsWorkbook &book, const XlsBorderRecord &record)
{
    auto &list = book.borders;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == record)
            return int(i) + 1;
    }
    list.push_back(record);
    return int(list.size());
}

// The -1 for a cell without edges is kept apart from border 0: WriteStyles writes both as border
// 0, but only a real number gets applyBorder.
int XlsWorksheet::BorderId(int row, int column)
{
    XlsBorderRecord record;
    if (!XlsCellBorder(*this, row, column, record))
        return -1;
    return XlsBorderNumber(*Workbook, record);
}

// The first recorded fill is number 2, since WriteStyles writes two fixed fills ahead of the list.
// An equal fill is found again by a linear search and shares its number.
int XlsWorksheet::FillId(const XlsFillRecord &fill)
{
    if (fill.colour == -1 && fill.pattern == -1)
        return -1;
    auto &list = Workbook->fills;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == fill)
            return int(i) + 2;
    }
    list.push_back(fill);
    // The list has already grown here, so size plus 1 equals the new entry's index plus 2,
    // matching the number the search returns for it later.
    return int(list.size()) + 1;
}

// A format with nothing set uses the plain format 0. The others are numbered behind the fixed
// formats: the first is 1, or 2 when AnyLocked is on. AnyLocked therefore has to be settled before
// the first call and stay the same until WriteStyles has run, or the cells point one format off.
int XlsWorksheet::CellFormatId(const XlsCellFormat &format)
{
    if (!format.anySet())
        return 0;
    const int base = Workbook->AnyLocked ? 2 : 1;
    auto &list = Workbook->cellFormats;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == format)
            return int(i) + base;
    }
    list.push_back(format);
    return int(list.size()) - 1 + base;
}

// Lists what the numbering methods collected, in the same order and behind the same fixed entries,
// so that a position in the part equals the number a cell carries. Run it after the last number is
// taken, because entries added later would not be in the part. The sections follow the sequence
// the spreadsheet schema demands.
void XlsWorkbook::WriteStyles()
{
    QString t = kXmlDeclaration;
    t += QLatin1String(
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "mc:Ignorable=\"x14ac\" "
        "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">");

    // Number formats: ids were handed out as 176 + position, so every entry
    // is written under its own id.
    writtenNumberFormatIds.clear();
    // With no formats of its own the part leaves the whole element out.
    if (!numberFormats.isEmpty()) {
        t += QStringLiteral("<numFmts count=\"%1\">").arg(numberFormats.size());
        int id = 176;
        for (const QString &code : numberFormats) {
            t += QStringLiteral("<numFmt formatCode=\"%1\" numFmtId=\"%2\"/>")
                     .arg(formatCodeAttribute(code)).arg(id);
            // The cell formats further down look their number format up here by position.
            writtenNumberFormatIds.push_back(id);
            ++id;
        }
        t += QLatin1String("</numFmts>");
    }

    // Two fixed fonts frame the list. The one in front makes the first recorded font number 1; the
    // one behind the list is counted but shifts no number.
    t += QStringLiteral("<fonts count=\"%1\">").arg(fonts.size() + 2);
    t += QStringLiteral("<font><sz val=\"11\"/><color theme=\"1\"/><name val=\"%1\"/>"
                        "<family val=\"2\"/><charset val=\"128\"/><scheme val=\"minor\"/></font>")
             .arg(kDefaultFontName);
    for (const XlsFontRecord &f : fonts) {
        t += QLatin1String("<font>");
        // These four marks count as on with any value other than the unset one, so a caller turns
        // a style off by leaving its mark unset.
        if (f.underline != kXlsUnsetByte)
            t += QLatin1String("<u/>");
        if (f.italic != kXlsUnsetByte)
            t += QLatin1String("<i/>");
        if (f.strike != kXlsUnsetByte)
            t += QLatin1String("<strike/>");
        if (f.bold != kXlsUnsetByte)
            t += QLatin1String("<b/>");
        t += QStringLiteral("<sz val=\"%1\"/>").arg(f.size == -1 ? 11 : f.size);
        t += f.colour == -1 ? QStringLiteral("<color theme=\"1\"/>")
                            : QStringLiteral("<color rgb=\"%1\"/>").arg(ColorToHex(f.colour, true));
        // A recorded name can hold markup characters and is escaped; the default name has none.
        t += QStringLiteral("<name val=\"%1\"/>")
                 .arg(f.name.isEmpty() ? kDefaultFontName : XlsXmlText(f.name));
        t += QStringLiteral("<family val=\"1\"/><charset val=\"%1\"/></font>")
                 .arg(f.charSet == -1 ? 128 : f.charSet);
    }
    t += QStringLiteral("<font><sz val=\"6\"/><name val=\"%1\"/><family val=\"2\"/>"
                        "<charset val=\"128\"/><scheme val=\"minor\"/></font></fonts>")
             .arg(kDefaultFontName);

    // Spreadsheet programs reserve the first two fills for none and gray125, which is why FillId
    // starts at 2.
    t += QStringLiteral("<fills count=\"%1\"><fill><patternFill patternType=\"none\"/></fill>"
                        "<fill><patternFill patternType=\"gray125\"/></fill>")
             .arg(fills.size() + 2);
    for (const XlsFillRecord &f : fills)
        t += QLatin1String("<fill>") + fillText(f) + QLatin1String("</fill>");
    t += QLatin1String("</fills>");

    // The empty border is number 0, used by cells without edges. The schema fixes the order of the
    // sides: left, right, top, bottom, diagonal.
    t += QStringLiteral("<borders count=\"%1\"><border><left/><right/><top/><bottom/>"
                        "<diagonal/></border>")
             .arg(borders.size() + 1);
    for (const XlsBorderRecord &b : borders) {
        t += QLatin1String("<border>") + sideText("left", b.edges[XlsBorders::Left])
             + sideText("right", b.edges[XlsBorders::Right])
             + sideText("top", b.edges[XlsBorders::Top])
             + sideText("bottom", b.edges[XlsBorders::Bottom])
             + QLatin1String("<diagonal/></border>");
    }
    t += QLatin1String("</borders>");

    t += QLatin1String("<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                       "borderId=\"0\"><alignment vertical=\"center\"/></xf></cellStyleXfs>");
    // The count has to match the one or two fixed formats written next, and CellFormatId's base
    // follows the same condition.
    t += QStringLiteral("<cellXfs count=\"%1\">").arg(cellFormats.size() + (AnyLocked ? 2 : 1));
    t += QLatin1String("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\">"
                       "<alignment vertical=\"center\"/></xf>");
    // Cells are locked by default in this file format. Once locking is in use, format 1 offers the
    // plain look with the lock taken off.
    if (AnyLocked) {
        t += QLatin1String("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
                           "xfId=\"0\" applyProtection=\"1\"><alignment vertical=\"center\"/>"
                           "<protection locked=\"0\"/></xf>");
    }
    static const char *const kVertical[] = {"center", "bottom", "top"};
    static const char *const kHorizontal[] = {"right", "center", "left", "distributed"};
    for (const XlsCellFormat &f : cellFormats) {
        int numFmt = 0;
        bool customFormat = false;
        // Ids from 176 on are the workbook's own formats. Id 178 is the third entry; if the list
        // had only two, the cell would fall back to format 0. Smaller ids are written as they are.
        if (f.numberFormatId >= 176) {
            const size_t k = size_t(f.numberFormatId - 176);
            if (k < writtenNumberFormatIds.size()) {
                numFmt = writtenNumberFormatIds[k];
                customFormat = true;
            }
        } else if (f.numberFormatId >= 0) {
            numFmt = f.numberFormatId;
        }
        // An id that was never set becomes 0, the fixed first entry of its section; the apply
        // attributes below still tell it from a chosen one.
        auto id = [](int v) { return v < 0 ? 0 : v; };
        t += QStringLiteral("<xf numFmtId=\"%1\" fontId=\"%2\" fillId=\"%3\" borderId=\"%4\" "
                            "xfId=\"0\"")
                 .arg(numFmt).arg(id(f.fontId)).arg(id(f.fillId)).arg(id(f.borderId));
        if (customFormat)
            t += QLatin1String(" applyNumberFormat=\"1\"");
        if (f.fontId != -1)
            t += QLatin1String(" applyFont=\"1\"");
        if (f.fillId != -1)
            t += QLatin1String(" applyFill=\"1\"");
        if (f.borderId != -1)
            t += QLatin1String(" applyBorder=\"1\"");
        // Wrapping, rotation and shrinking live in the alignment element too,
        // so they alone also write it.
        const bool alignment = f.vertical != kXlsUnsetByte || f.horizontal != -1
                               || f.wrap != kXlsUnsetByte || f.orientation == 4
                               || f.shrink != kXlsUnsetByte;
        if (alignment)
            t += QLatin1String(" applyAlignment=\"1\"");
        // Only an explicit 0 is written. A locked cell needs nothing, because locked is the
        // default.
        if (f.locked == 0)
            t += QLatin1String(" applyProtection=\"1\"");
        t += QLatin1Char('>');
        if (alignment) {
            // A vertical value above 2 has no name in the table and is written as center, the same
            // as in the fixed formats.
            t += QStringLiteral("<alignment vertical=\"%1\"")
                     .arg(QLatin1String(f.vertical <= 2 ? kVertical[f.vertical] : "center"));
            if (f.horizontal != -1) {
                // A horizontal value that is set but outside 0 to 3 is written as right.
                t += QStringLiteral(" horizontal=\"%1\"")
                         .arg(QLatin1String(f.horizontal >= 0 && f.horizontal <= 3
                                                ? kHorizontal[f.horizontal] : "right"));
            }
            if (f.wrap != kXlsUnsetByte)
                t += QLatin1String(" wrapText=\"1\"");
            // In this format 255 is not an angle but stands for letters stacked from top to
            // bottom.
            if (f.orientation == 4)
                t += QLatin1String(" textRotation=\"255\"");
            if (f.shrink != kXlsUnsetByte)
                t += QLatin1String(" shrinkToFit=\"1\"");
            t += QLatin1String("/>");
        }
        if (f.locked == 0)
            t += QLatin1String("<protection locked=\"0\"/>");
        t += QLatin1String("</xf>");
    }
    // The style name is Japanese: a UTF-16 literal, so it reaches the part as
    // the characters it is.
    t += QStringLiteral("</cellXfs><cellStyles count=\"1\"><cellStyle xfId=\"0\" name=\"標準\" "
                        "builtinId=\"0\"/></cellStyles><dxfs count=\"0\"/>"
                        "<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
                        "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>");
    outputPackage.AddTextEntry(QStringLiteral("xl\\styles.xml"), t);
}

} // namespace output::excel
