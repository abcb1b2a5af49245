// The worksheet parts and the shared-string part of a saved workbook.

#include "output/excel/xlsmodel.h"

#include "engine/base/numtext.h"

#include <algorithm>

namespace output::excel {

namespace {

const QLatin1String kXmlDeclaration(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");

// Paper kind of the page set-up to the package's paper code.
int paperCode(int kind)
{
    switch (kind) {
    case 0: return 8;   // A3
    case 1: return 9;   // A4
    case 2: return 11;  // A5
    case 3: return 12;  // B4
    case 4: return 13;  // B5
    case 5: return 1;   // Letter
    case 6: return 5;   // Legal
    case 7: return 16;  // 10 x 14 in
    case 8: return 17;  // 11 x 17 in
    default: return 1;
    }
}

// Margins are kept in points; the part wants inches.
QString inches(double points)
{
    return QString::asprintf("%f", points / 100.0 * 1.3889);
}

void appendHeaderFooter(QString &t, const char *element, const QString &left,
                        const QString &centre, const QString &right)
{
    if (left.isEmpty() && centre.isEmpty() && right.isEmpty())
        return;
    t += QStringLiteral("<%1>").arg(QLatin1String(element));
    // The texts carry the header codes (&P, &N) as they stand; escaping the
    // ampersand makes "&amp;P" in the part, which reads back as "&P".
    if (!left.isEmpty())
        t += QLatin1String("&amp;L") + XlsXmlText(left);
    if (!centre.isEmpty())
        t += QLatin1String("&amp;C") + XlsXmlText(centre);
    if (!right.isEmpty())
        t += QLatin1String("&amp;R") + XlsXmlText(right);
    t += QStringLiteral("</%1>").arg(QLatin1String(element));
}

} // namespace

QString XlsWorksheet::worksheetText(int position)
{
    writeOrder.clear();
    writeOrder.reserve(cellRecords.size() + areaRecords.size());
    for (size_t i = 0; i < cellRecords.size(); ++i) {
        const XlsCellRecord &c = cellRecords[i];
        writeOrder.push_back({c.row, c.column, c.sequence, std::int32_t(i), 0});
    }
    for (size_t i = 0; i < areaRecords.size(); ++i) {
        const XlsAreaRecord &a = areaRecords[i];
        writeOrder.push_back({std::min(a.firstRow, a.lastRow),
                              std::int16_t(std::min(a.firstColumn, a.lastColumn)), a.sequence,
                              std::int32_t(i), 1});
    }
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](const XlsWriteOrder &a, const XlsWriteOrder &b) {
                         if (a.row != b.row)
                             return a.row < b.row;
                         if (a.column != b.column)
                             return a.column < b.column;
                         return a.sequence < b.sequence;
                     });
    writeCursor = 0;

    QString t = kXmlDeclaration;
    t += QLatin1String(
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">");
    QString dimension = QStringLiteral("A1");
    if (MaxColumn > 0 || GridRows > 0)
        dimension += QLatin1Char(':') + CellName(MaxColumn + 1, std::max(LastRowMark + 1, 0));
    t += QStringLiteral("<dimension ref=\"%1\"/>").arg(dimension);
    t += position == 0
             ? QLatin1String("<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/>"
                             "</sheetViews>")
             : QLatin1String("<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>");
    t += QLatin1String("<sheetFormatPr defaultRowHeight=\"13.5\"/>");

    if (!columnWidths.empty()) {
        const QString style = Workbook->AnyLocked ? QStringLiteral(" style=\"1\"") : QString();
        QString cols;
        int lastWritten = 0;
        for (const XlsSizeEntry &e : columnWidths) {
            if (e.size == 13.5f)
                continue;
            cols += QStringLiteral("<col customWidth=\"1\" width=\"%1\" max=\"%2\" min=\"%2\"%3/>")
                        .arg(NumberToText(e.size)).arg(e.index + 1).arg(style);
            lastWritten = std::max(lastWritten, e.index + 1);
        }
        if (!cols.isEmpty()) {
            if (HasLockedCells && lastWritten < 16384) {
                cols += QStringLiteral("<col width=\"9\" max=\"16384\" min=\"%1\"%2/>")
                            .arg(lastWritten + 1).arg(style);
            }
            t += QLatin1String("<cols>") + cols + QLatin1String("</cols>");
        }
    }

    t += QLatin1String("<sheetData>");
    const int lastColumn = UsedColumns > 0 ? UsedColumns : MaxColumn;
    // Rows run one beyond the last value row, and on to the last bordered
    // row, so that ruled rows below the last text keep their lines.
    const int lastRow = std::max({LastRowMark + 1, GridRows - 2, 0});
    for (int r = 0; r <= lastRow; ++r) {
        const XlsSizeEntry *custom = CustomRowHeight(r);
        QString cells;
        int first = -1, last = -1;
        bool spanning = false;
        bool hasCells = false;
        resolvedLastIndex = writeCursor;
        for (int c = 0; c <= lastColumn; ++c) {
            const int border = BorderId(r, c);
            if (border != -1) {
                if (first == -1)
                    first = c;
                last = std::max(last, c);
            }
            const bool styled = ResolveCellStyle(r, c);
            if (styled) {
                if (first == -1)
                    first = c;
                last = std::max(last, c);
                if (resolvedSpans)
                    spanning = true;
            } else if (border == -1) {
                continue;
            }
            XlsCellFormat format;
            // "C" (a code with a leading zero) and "/" (date-like) mark texts
            // kept as typed; in the file they are the text format.
            const bool keptAsText = resolved.numberFormat == QLatin1String("C")
                                    || resolved.numberFormat == QLatin1String("/");
            format.numberFormatId = std::int16_t(
                NumberFormatId(keptAsText ? QStringLiteral("@") : resolved.numberFormat));
            format.borderId = std::int16_t(border);
            XlsFillRecord fill;
            fill.colour = resolved.interiorColour;
            fill.pattern = resolved.interiorPattern;
            format.fillId = std::int16_t(FillId(fill));
            format.fontId = std::int16_t(FontIndex(resolved.font));
            format.vertical = resolved.vertical;
            format.horizontal = resolved.horizontal == kXlsUnsetByte ? -1 : resolved.horizontal;
            format.wrap = resolved.wrap;
            format.locked = resolved.locked;
            if (HasLockedCells && format.locked == kXlsUnsetByte)
                format.locked = 0;
            format.orientation = resolved.orientation;
            format.shrink = resolved.shrinkToFit;
            const int s = CellFormatId(format);
            const QString name = CellName(c, r);
            switch (resolved.valueKind) {
            case kXlsUnsetByte:
                cells += QStringLiteral("<c r=\"%1\" s=\"%2\"/>").arg(name).arg(s);
                break;
            case 0:
                cells += QStringLiteral("<c r=\"%1\" s=\"%2\"><v>%3</v></c>")
                             .arg(name).arg(s).arg(XlsXmlText(resolved.value));
                break;
            case 1:
                cells += QStringLiteral("<c r=\"%1\" t=\"s\" s=\"%2\"><v>%3</v></c>")
                             .arg(name).arg(s).arg(XlsXmlText(resolved.value));
                break;
            default:
                break;
            }
            hasCells = true;
        }
        if (!spanning)
            writeCursor = resolvedLastIndex;
        if (!hasCells && custom == nullptr)
            continue;
        QString row = QStringLiteral("<row r=\"%1\"").arg(r + 1);
        if (!(first == -1 && last == -1))
            row += QStringLiteral(" spans=\"%1:%2\"").arg(first + 1).arg(last + 1);
        if (custom != nullptr)
            row += QStringLiteral(" ht=\"%1\" customHeight=\"1\"").arg(NumberToText(custom->size));
        row += hasCells ? QLatin1String(">") + cells + QLatin1String("</row>") : QStringLiteral("/>");
        t += row;
    }
    t += QLatin1String("</sheetData>");

    if (Protected || HasLockedCells) {
        t += QLatin1String("<sheetProtection ");
        if (!Password.isEmpty())
            t += QStringLiteral("password=\"%1\" ").arg(PasswordHash(Password));
        t += QLatin1String("scenarios=\"1\" objects=\"1\" sheet=\"1\"");
        if (HasLockedCells) {
            t += QLatin1String(" formatCells=\"0\" formatColumns=\"0\" formatRows=\"0\" "
                               "insertColumns=\"0\" insertRows=\"0\" deleteColumns=\"0\" "
                               "deleteRows=\"0\"");
        }
        t += QLatin1String("/>");
    }
    if (!mergedAreas.empty()) {
        t += QStringLiteral("<mergeCells count=\"%1\">").arg(mergedAreas.size());
        for (const XlsMergeArea &m : mergedAreas)
            t += QStringLiteral("<mergeCell ref=\"%1\"/>").arg(XlsXmlText(m.reference));
        t += QLatin1String("</mergeCells>");
    }
    t += QLatin1String("<phoneticPr fontId=\"1\"/>");
    const XlsPageSetup &p = PageSetup;
    t += QStringLiteral("<pageMargins left=\"%1\" right=\"%2\" top=\"%3\" bottom=\"%4\" "
                        "header=\"%5\" footer=\"%6\"/>")
             .arg(inches(p.leftMargin), inches(p.rightMargin), inches(p.topMargin),
                  inches(p.bottomMargin), inches(p.headerMargin), inches(p.footerMargin));
    t += QStringLiteral("<pageSetup paperSize=\"%1\" orientation=\"%2\" horizontalDpi=\"300\" "
                        "verticalDpi=\"0\"/>")
             .arg(paperCode(p.paperKind))
             .arg(p.orientation == 1 ? QLatin1String("landscape") : QLatin1String("portrait"));
    const bool anyHeader =
        !p.LeftHeader.isEmpty() || !p.CenterHeader.isEmpty() || !p.RightHeader.isEmpty();
    const bool anyFooter =
        !p.LeftFooter.isEmpty() || !p.CenterFooter.isEmpty() || !p.RightFooter.isEmpty();
    if (anyHeader || anyFooter) {
        t += QLatin1String("<headerFooter>");
        appendHeaderFooter(t, "oddHeader", p.LeftHeader, p.CenterHeader, p.RightHeader);
        appendHeaderFooter(t, "oddFooter", p.LeftFooter, p.CenterFooter, p.RightFooter);
        t += QLatin1String("</headerFooter>");
    }
    if (!rowBreaks.empty()) {
        t += QStringLiteral("<rowBreaks count=\"%1\" manualBreakCount=\"%1\">")
                 .arg(rowBreaks.size());
        for (int b : rowBreaks) {
            t += QStringLiteral("<brk id=\"%1\" max=\"16383\" man=\"1\"/>")
                     .arg(std::min(b, LastRowMark));
        }
        t += QLatin1String("</rowBreaks>");
    }
    if (HasDrawing())
        t += QLatin1String("<drawing r:id=\"rId2\"/>");
    t += QLatin1String("</worksheet>");
    return t;
}

void XlsWorksheet::WriteWorksheetPart(int position)
{
    Workbook->outputPackage.AddTextEntry(
        QStringLiteral("xl\\worksheets\\sheet%1.xml").arg(position + 1), worksheetText(position));
}

void XlsWorkbook::WriteSharedStrings()
{
    QString t = kXmlDeclaration;
    t += QStringLiteral("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                        "count=\"%1\" uniqueCount=\"%2\" xml:space=\"preserve\">")
             .arg(SharedStringRefs).arg(sharedStrings.size());
    for (const QString &s : sharedStrings)
        t += QLatin1String("<si><t>") + XlsXmlText(s) + QLatin1String("</t></si>");
    t += QLatin1String("</sst>");
    outputPackage.AddTextEntry(QStringLiteral("xl\\sharedStrings.xml"), t);
}

} // namespace output::excel
