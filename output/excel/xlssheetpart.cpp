// The worksheet parts and the shared-string part of a saved workbook.

#include "output/excel/xlsmodel.h"

#include "engine/base/numtext.h"

#include <algorithm>
#include <charconv>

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

// Decimal digits of a number, appended without a temporary text.
void appendNumber(QByteArray &t, qint64 value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    t.append(digits, qsizetype(result.ptr - digits));
}

// "B3" for column 1, row 2 (both 0-based), as CellName spells it.
void appendCellName(QByteArray &t, int column, int row)
{
    char letters[16];
    int count = 0;
    // Bijective base 26: the column number n + 1 in the digits A..Z for 1..26.
    long long n = static_cast<long long>(column) + 1;
    while (n > 0 && count < int(sizeof letters)) {
        letters[count++] = char('A' + int((n - 1) % 26));
        n = (n - 1) / 26;
    }
    for (int i = count - 1; i >= 0; --i)
        t += letters[i];
    appendNumber(t, static_cast<long long>(row) + 1);
}

// XlsXmlText's escaping in UTF-8; plain ASCII (the common case of numbers
// and string indices) is copied byte by byte without a temporary text.
void appendXmlText(QByteArray &t, const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F || u == u'&' || u == u'<' || u == u'>' || u == u'"'
            || u == u'_') {
            t += XlsXmlText(text).toUtf8();
            return;
        }
    }
    for (const QChar c : text)
        t += char(c.unicode());
}

} // namespace

// Rows are handed on in pieces of this size, so that the part is never
// held whole.
constexpr qsizetype kSheetPiece = 1 << 20;

void XlsWorksheet::worksheetText(int position, const std::function<void(QByteArrayView)> &write)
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

    // The part is written as UTF-8 into one buffer sized from the records: a
    // long sheet built as UTF-16 pieces and converted at the end kept three
    // copies of itself alive and churned the allocator row by row.
    QByteArray t;
    t.reserve(qsizetype(std::min<size_t>(writeOrder.size() * 48 + 4096, size_t(1) << 30)));
    t += kXmlDeclaration;
    t += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    QString dimension = QStringLiteral("A1");
    if (MaxColumn > 0 || GridRows > 0)
        dimension += QLatin1Char(':') + CellName(MaxColumn + 1, std::max(LastRowMark + 1, 0));
    t += "<dimension ref=\"";
    t += dimension.toUtf8();
    t += "\"/>";
    t += position == 0 ? "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/>"
                         "</sheetViews>"
                       : "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>";
    t += "<sheetFormatPr defaultRowHeight=\"13.5\"/>";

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
            t += "<cols>";
            t += cols.toUtf8();
            t += "</cols>";
        }
    }

    t += "<sheetData>";
    const int lastColumn = UsedColumns > 0 ? UsedColumns : MaxColumn;
    // Rows run one beyond the last value row, and on to the last bordered
    // row, so that ruled rows below the last text keep their lines.
    const int lastRow = std::max({LastRowMark + 1, GridRows - 2, 0});
    // One row's cells, reused: its capacity stays from row to row.
    QByteArray cells;
    for (int r = 0; r <= lastRow; ++r) {
        const XlsSizeEntry *custom = CustomRowHeight(r);
        cells.resize(0);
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
            if (resolved.valueKind == kXlsUnsetByte || resolved.valueKind <= 1) {
                cells += "<c r=\"";
                appendCellName(cells, c, r);
                cells += resolved.valueKind == 1 ? "\" t=\"s\" s=\"" : "\" s=\"";
                appendNumber(cells, s);
                if (resolved.valueKind == kXlsUnsetByte) {
                    cells += "\"/>";
                } else {
                    cells += "\"><v>";
                    appendXmlText(cells, resolved.value);
                    cells += "</v></c>";
                }
            }
            hasCells = true;
        }
        if (!spanning)
            writeCursor = resolvedLastIndex;
        if (!hasCells && custom == nullptr)
            continue;
        t += "<row r=\"";
        appendNumber(t, r + 1);
        t += '"';
        if (!(first == -1 && last == -1)) {
            t += " spans=\"";
            appendNumber(t, first + 1);
            t += ':';
            appendNumber(t, last + 1);
            t += '"';
        }
        if (custom != nullptr) {
            t += " ht=\"";
            t += NumberToText(custom->size).toUtf8();
            t += "\" customHeight=\"1\"";
        }
        if (hasCells) {
            t += '>';
            t += cells;
            t += "</row>";
        } else {
            t += "/>";
        }
        if (t.size() >= kSheetPiece) {
            write(t);
            t.resize(0);
        }
    }
    t += "</sheetData>";

    // The tail is small: written as text and converted once.
    QString tail;
    if (Protected || HasLockedCells) {
        tail += QLatin1String("<sheetProtection ");
        if (!Password.isEmpty())
            tail += QStringLiteral("password=\"%1\" ").arg(PasswordHash(Password));
        tail += QLatin1String("scenarios=\"1\" objects=\"1\" sheet=\"1\"");
        if (HasLockedCells) {
            tail += QLatin1String(" formatCells=\"0\" formatColumns=\"0\" formatRows=\"0\" "
                                  "insertColumns=\"0\" insertRows=\"0\" deleteColumns=\"0\" "
                                  "deleteRows=\"0\"");
        }
        tail += QLatin1String("/>");
    }
    t += tail.toUtf8();
    if (!mergedAreas.empty()) {
        t += "<mergeCells count=\"";
        appendNumber(t, qint64(mergedAreas.size()));
        t += "\">";
        for (const XlsMergeArea &m : mergedAreas) {
            t += "<mergeCell ref=\"";
            appendXmlText(t, m.reference);
            t += "\"/>";
        }
        t += "</mergeCells>";
    }
    tail.clear();
    tail += QLatin1String("<phoneticPr fontId=\"1\"/>");
    const XlsPageSetup &p = PageSetup;
    tail += QStringLiteral("<pageMargins left=\"%1\" right=\"%2\" top=\"%3\" bottom=\"%4\" "
                           "header=\"%5\" footer=\"%6\"/>")
                .arg(inches(p.leftMargin), inches(p.rightMargin), inches(p.topMargin),
                     inches(p.bottomMargin), inches(p.headerMargin), inches(p.footerMargin));
    tail += QStringLiteral("<pageSetup paperSize=\"%1\" orientation=\"%2\" horizontalDpi=\"300\" "
                           "verticalDpi=\"0\"/>")
                .arg(paperCode(p.paperKind))
                .arg(p.orientation == 1 ? QLatin1String("landscape")
                                        : QLatin1String("portrait"));
    const bool anyHeader =
        !p.LeftHeader.isEmpty() || !p.CenterHeader.isEmpty() || !p.RightHeader.isEmpty();
    const bool anyFooter =
        !p.LeftFooter.isEmpty() || !p.CenterFooter.isEmpty() || !p.RightFooter.isEmpty();
    if (anyHeader || anyFooter) {
        tail += QLatin1String("<headerFooter>");
        appendHeaderFooter(tail, "oddHeader", p.LeftHeader, p.CenterHeader, p.RightHeader);
        appendHeaderFooter(tail, "oddFooter", p.LeftFooter, p.CenterFooter, p.RightFooter);
        tail += QLatin1String("</headerFooter>");
    }
    if (!rowBreaks.empty()) {
        tail += QStringLiteral("<rowBreaks count=\"%1\" manualBreakCount=\"%1\">")
                    .arg(rowBreaks.size());
        for (int b : rowBreaks) {
            tail += QStringLiteral("<brk id=\"%1\" max=\"16383\" man=\"1\"/>")
                        .arg(std::min(b, LastRowMark));
        }
        tail += QLatin1String("</rowBreaks>");
    }
    if (HasDrawing())
        tail += QLatin1String("<drawing r:id=\"rId2\"/>");
    tail += QLatin1String("</worksheet>");
    t += tail.toUtf8();
    write(t);
}

void XlsWorksheet::WriteWorksheetPart(int position)
{
    XlsxPackage &package = Workbook->outputPackage;
    package.OpenUtf8Entry(QStringLiteral("xl\\worksheets\\sheet%1.xml").arg(position + 1));
    worksheetText(position, [&package](QByteArrayView piece) { package.AppendToEntry(piece); });
    package.CloseEntry();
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
