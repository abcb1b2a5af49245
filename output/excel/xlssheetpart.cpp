// The worksheet parts and the shared-string part of a saved workbook.

#include "output/excel/xlsmodel.h"
#include "output/excel/xlssheetspool.h"

#include "engine/base/numtext.h"

#include <algorithm>
#include <charconv>
#include <cstring>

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
void appendXmlText(QByteArray &t, QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F || u == u'&' || u == u'<' || u == u'>' || u == u'"'
            || u == u'_') {
            t += XlsXmlText(text.toString()).toUtf8();
            return;
        }
    }
    for (const QChar c : text)
        t += char(c.unicode());
}

} // namespace

// Rows are handed on in pieces of this size, so that the part is never
// held whole; rows written ahead go to their file in pieces of it too.
constexpr qsizetype kSheetPiece = 1 << 20;

namespace {

bool orderBefore(const XlsWriteOrder &a, const XlsWriteOrder &b)
{
    if (a.row != b.row)
        return a.row < b.row;
    if (a.column != b.column)
        return a.column < b.column;
    return a.sequence < b.sequence;
}

// The key a look is found by in a sheet's list of looks.
QByteArray lookKey(const XlsPendingFormat &f)
{
    // The numbers go into a buffer first and the key is made in one piece:
    // every cell of every written row asks for its look.
    char fixed[128];
    char *at = fixed;
    const auto add = [&at](const auto &value) {
        std::memcpy(at, &value, sizeof value);
        at += sizeof value;
    };
    add(f.font.colour);
    add(f.font.size);
    add(f.font.underline);
    add(f.font.italic);
    add(f.font.strike);
    add(f.font.bold);
    add(f.font.charSet);
    add(f.bordered);
    if (f.bordered) {
        for (const XlsBorder &e : f.border.edges) {
            add(e.lineStyle);
            add(e.weight);
            add(e.colour);
        }
    }
    add(f.fill.flag);
    add(f.fill.colour);
    add(f.fill.pattern);
    add(f.layout.vertical);
    add(f.layout.horizontal);
    add(f.layout.wrap);
    add(f.layout.locked);
    add(f.layout.orientation);
    add(f.layout.shrink);
    const qint32 nameSize = qint32(f.font.name.size());
    add(nameSize);
    const qsizetype fixedSize = at - fixed;
    QByteArray key(fixedSize + (nameSize + f.numberFormat.size()) * 2, Qt::Uninitialized);
    char *out = key.data();
    std::memcpy(out, fixed, size_t(fixedSize));
    out += fixedSize;
    std::memcpy(out, f.font.name.utf16(), size_t(nameSize) * 2);
    out += nameSize * 2;
    std::memcpy(out, f.numberFormat.utf16(), size_t(f.numberFormat.size()) * 2);
    return key;
}

} // namespace

// The rows of a sheet: the records sorted into the order they overlay,
// then row after row of cells. Each cell's look goes through `look`, which
// writes its number.
struct XlsWorksheet::RowWriter {
    XlsWorksheet &sheet;
    Spool &spool;

    // Sorts the records held; the walk goes on from the record it stopped at.
    void order()
    {
        auto &writeOrder = sheet.writeOrder;
        writeOrder.clear();
        writeOrder.reserve(sheet.cellRecords.size() + sheet.areaRecords.size());
        for (size_t i = 0; i < sheet.cellRecords.size(); ++i) {
            const XlsCellRecord &c = sheet.cellRecords[i];
            writeOrder.push_back({c.row, c.column, c.sequence, std::int32_t(i), 0});
        }
        for (size_t i = 0; i < sheet.areaRecords.size(); ++i) {
            const XlsAreaRecord &a = sheet.areaRecords[i];
            writeOrder.push_back({std::min(a.firstRow, a.lastRow),
                                  std::int16_t(std::min(a.firstColumn, a.lastColumn)),
                                  a.sequence, std::int32_t(i), 1});
        }
        // Sequences differ from record to record: the order is total.
        std::stable_sort(writeOrder.begin(), writeOrder.end(), orderBefore);
        sheet.writeCursor = 0;
        if (spool.cursorSet) {
            sheet.writeCursor = std::int32_t(
                std::lower_bound(writeOrder.begin(), writeOrder.end(), spool.cursor, orderBefore)
                - writeOrder.begin());
        }
    }

    // The record the walk stands at, kept for the next sorting.
    void keepCursor()
    {
        const auto &writeOrder = sheet.writeOrder;
        if (size_t(sheet.writeCursor) < writeOrder.size()) {
            spool.cursor = writeOrder[size_t(sheet.writeCursor)];
            spool.cursorSet = true;
        }
    }

    // The look's place in the sheet's list, added when new.
    int place(const XlsPendingFormat &look)
    {
        const QByteArray key = lookKey(look);
        const auto found = spool.lookIndex.constFind(key);
        if (found != spool.lookIndex.constEnd())
            return found.value();
        spool.looks.push_back(look);
        const int at = int(spool.looks.size()) - 1;
        spool.lookIndex.insert(key, at);
        return at;
    }

    // The look's number in the styles part; the looks are numbered in
    // their order (see numberLooks), so the ones met first now come after.
    int number(const XlsPendingFormat &look)
    {
        const int at = place(look);
        while (spool.numbers.size() <= size_t(at))
            spool.numbers.push_back(styleNumber(spool.looks[spool.numbers.size()]));
        return spool.numbers[size_t(at)];
    }

    // The styles part's number of a look, interned in the order a save
    // meets the cells: border, number format, fill, font, then the format.
    int styleNumber(const XlsPendingFormat &look)
    {
        XlsCellFormat format = look.layout;
        const int border = look.bordered ? XlsBorderNumber(*sheet.Workbook, look.border) : -1;
        format.numberFormatId = std::int16_t(sheet.NumberFormatId(look.numberFormat));
        format.borderId = std::int16_t(border);
        format.fillId = std::int16_t(sheet.FillId(look.fill));
        format.fontId = std::int16_t(sheet.FontIndex(look.font));
        // A locked cell anywhere on the sheet leaves every other cell unlocked.
        if (sheet.HasLockedCells && format.locked == kXlsUnsetByte)
            format.locked = 0;
        return sheet.CellFormatId(format);
    }

    // Numbers the looks met so far, for a save.
    void numberLooks()
    {
        spool.numbers.clear();
        for (const XlsPendingFormat &look : spool.looks)
            spool.numbers.push_back(styleNumber(look));
    }

    // Row r of the sheet (nothing when it has no cell and no height of its
    // own), its cells through columns 0..lastColumn. `ahead`: the looks are
    // written as places in the list, else as numbers of the styles part.
    void writeRow(int r, int lastColumn, bool ahead, QByteArray &t, QByteArray &cells)
    {
        XlsWorksheet &s = sheet;
        const XlsSizeEntry *custom = s.CustomRowHeight(r);
        cells.resize(0);
        int first = -1, last = -1;
        bool spanning = false;
        bool hasCells = false;
        s.resolvedLastIndex = s.writeCursor;
        for (int c = 0; c <= lastColumn; ++c) {
            XlsPendingFormat look;
            look.bordered = XlsCellBorder(s, r, c, look.border);
            if (look.bordered) {
                if (first == -1)
                    first = c;
                last = std::max(last, c);
            }
            const bool styled = s.ResolveCellStyle(r, c);
            if (styled) {
                if (first == -1)
                    first = c;
                last = std::max(last, c);
                if (s.resolvedSpans)
                    spanning = true;
            } else if (!look.bordered) {
                continue;
            }
            const XlsCellSettings &resolved = s.resolved;
            // "C" (a code with a leading zero) and "/" (date-like) mark texts
            // kept as typed; in the file they are the text format.
            const bool keptAsText = resolved.numberFormat == QLatin1String("C")
                                    || resolved.numberFormat == QLatin1String("/");
            look.numberFormat = keptAsText ? QStringLiteral("@") : resolved.numberFormat;
            look.fill.colour = resolved.interiorColour;
            look.fill.pattern = resolved.interiorPattern;
            look.font = resolved.font;
            look.layout.vertical = resolved.vertical;
            look.layout.horizontal =
                resolved.horizontal == kXlsUnsetByte ? -1 : resolved.horizontal;
            look.layout.wrap = resolved.wrap;
            look.layout.locked = resolved.locked;
            look.layout.orientation = resolved.orientation;
            look.layout.shrink = resolved.shrinkToFit;
            if (resolved.valueKind == kXlsUnsetByte || resolved.valueKind <= 1) {
                cells += "<c r=\"";
                appendCellName(cells, c, r);
                cells += resolved.valueKind == 1 ? "\" t=\"s\" s=\"" : "\" s=\"";
                if (ahead) {
                    cells += kXlsLookMark;
                    appendNumber(cells, place(look));
                } else {
                    appendNumber(cells, number(look));
                }
                if (resolved.valueKind == kXlsUnsetByte) {
                    cells += "\"/>";
                } else {
                    cells += "\"><v>";
                    appendXmlText(cells, resolved.value);
                    cells += "</v></c>";
                }
            } else if (!ahead) {
                number(look);  // interned all the same, as the styles part lists it
            } else {
                place(look);
            }
            hasCells = true;
        }
        if (!spanning)
            s.writeCursor = s.resolvedLastIndex;
        if (!hasCells && custom == nullptr)
            return;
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
            if (!spool.heightSet || spool.height != custom->size) {
                spool.heightText = NumberToText(custom->size).toUtf8();
                spool.height = custom->size;
                spool.heightSet = true;
            }
            t += spool.heightText;
            t += "\" customHeight=\"1\"";
        }
        if (hasCells) {
            t += '>';
            t += cells;
            t += "</row>";
        } else {
            t += "/>";
        }
    }

    // The rows written ahead with the looks' numbers in place.
    bool replay(const std::function<void(QByteArrayView)> &write)
    {
        QByteArray out;
        // Copied into `out` through a pointer: a row has a mark per cell, and
        // appending piece by piece cost more than the rest of the save.
        const auto renumber = [&](QByteArrayView piece) {
            qsizetype used = 0;
            const auto room = [&](qsizetype more) {
                if (used + more > out.size())
                    out.resize(std::max(used + more, out.size() * 2));
                return out.data() + used;
            };
            qsizetype from = 0;
            while (from < piece.size()) {
                const char *found = static_cast<const char *>(
                    std::memchr(piece.data() + from, kXlsLookMark, size_t(piece.size() - from)));
                const qsizetype mark = found ? found - piece.data() : piece.size();
                std::memcpy(room(mark - from), piece.data() + from, size_t(mark - from));
                used += mark - from;
                if (!found)
                    break;
                qsizetype end = mark + 1;
                int at = 0;
                while (end < piece.size() && piece[end] >= '0' && piece[end] <= '9')
                    at = at * 10 + (piece[end++] - '0');
                const int number =
                    size_t(at) < spool.numbers.size() ? spool.numbers[size_t(at)] : 0;
                char *digits = room(24);
                used += std::to_chars(digits, digits + 24, number).ptr - digits;
                from = end;
            }
            write(QByteArrayView(out.constData(), used));
        };
        if (spool.file) {
            if (!spool.file->seek(0)) {
                spool.error = spool.file->errorString();
                return false;
            }
            // Pieces end after a row, so that no mark is cut in two.
            QByteArray carry;
            qint64 left = spool.fileBytes;
            while (left > 0) {
                QByteArray piece = spool.file->read(std::min<qint64>(left, kSheetPiece));
                if (piece.isEmpty()) {
                    spool.error = spool.file->errorString();
                    return false;
                }
                left -= piece.size();
                piece.prepend(carry);
                const qsizetype cut = left > 0 ? piece.lastIndexOf('>') + 1 : piece.size();
                carry = piece.mid(cut);
                piece.truncate(cut);
                renumber(piece);
            }
            if (!carry.isEmpty())
                renumber(carry);
        }
        if (!spool.text.isEmpty())
            renumber(spool.text);
        return true;
    }
};

QString XlsWorksheet::SpoolError() const
{
    return m_spool ? m_spool->error : QString();
}

void XlsWorksheet::SpoolRowsBefore(int row)
{
    // A template's sheet takes its records at the save, and a workbook that
    // could not keep its rows keeps them in memory from then on.
    if (!Workbook->TemplatePath.isEmpty())
        return;
    if (!m_spool)
        m_spool = std::make_unique<Spool>();
    Spool &spool = *m_spool;
    if (!spool.error.isEmpty())
        return;
    int limit = row;
    // A selection not yet committed still becomes a record of its rows.
    if (m_range.PendingKind == 1)
        limit = std::min(limit, m_range.FirstRow);
    else if (m_range.PendingKind == 2)
        limit = std::min({limit, m_range.FirstRow, m_range.LastRow});
    // Rows up to GridRows - 2 are written whatever the run still does (the
    // last written row is never below it).
    limit = std::min(limit, GridRows - 1);
    // A row with anything right of the columns written so far waits: the
    // rest of the run decides how far the saved rows reach.
    const int lastColumn = UsedColumns > 0 ? UsedColumns : MaxColumn;
    for (const XlsCellRecord &c : cellRecords) {
        if (c.column > lastColumn && c.row >= SpooledRows)
            limit = std::min(limit, c.row);
    }
    for (const XlsAreaRecord &a : areaRecords) {
        const int r2 = std::max(a.firstRow, a.lastRow);
        if (std::max(a.firstColumn, a.lastColumn) > lastColumn && r2 >= SpooledRows)
            limit = std::min(limit, std::max(std::min(a.firstRow, a.lastRow), SpooledRows));
    }
    for (int r = std::max(SpooledRows, GridBase); r < limit; ++r) {
        for (const auto *grid : {&verticalEdges, &horizontalEdges}) {
            const auto &edges = (*grid)[size_t(r - GridBase)];
            for (size_t c = size_t(lastColumn) + 1; c < edges.size(); ++c) {
                if (edges[c].flags != kXlsUnsetByte)
                    limit = std::min(limit, r);
            }
        }
    }
    if (limit <= SpooledRows)
        return;

    RowWriter writer{*this, spool};
    writer.order();
    QByteArray cells;
    for (int r = SpooledRows; r < limit; ++r) {
        writer.writeRow(r, lastColumn, true, spool.text, cells);
        if (spool.text.size() >= kSheetPiece) {
            if (!spool.file) {
                spool.file = std::make_unique<QTemporaryFile>();
                if (!spool.file->open()) {
                    spool.error = spool.file->errorString();
                    spool.file.reset();
                }
            }
            if (spool.file) {
                if (spool.file->write(spool.text) != spool.text.size()) {
                    spool.error = spool.file->errorString();
                } else {
                    spool.fileBytes += spool.text.size();
                    spool.text.resize(0);
                }
            }
        }
    }
    writer.keepCursor();
    writeOrder.clear();

    // What only the written rows needed goes: their cells (noted first for
    // the gradient fills that wait for the save), the areas above the limit
    // and their edge rows.
    spool.fillHoldsCell.resize(pendingFillAreas.size(), 0);
    for (size_t i = 0; i < pendingFillAreas.size(); ++i) {
        const XlsMergeArea &area = pendingFillAreas[i];
        for (const XlsCellRecord &c : cellRecords) {
            if (c.row < limit && c.row >= area.firstRow && c.row <= area.lastRow
                && c.column >= area.firstColumn && c.column <= area.lastColumn)
                spool.fillHoldsCell[i] = 1;
        }
    }
    std::erase_if(cellRecords, [limit](const XlsCellRecord &c) { return c.row < limit; });
    std::erase_if(areaRecords, [limit](const XlsAreaRecord &a) {
        return std::max(a.firstRow, a.lastRow) < limit;
    });
    const int released = std::min(limit, GridRows) - GridBase;
    if (released > 0) {
        verticalEdges.erase(verticalEdges.begin(), verticalEdges.begin() + released);
        horizontalEdges.erase(horizontalEdges.begin(), horizontalEdges.begin() + released);
        gridRows.erase(gridRows.begin(),
                       gridRows.begin() + std::min<std::ptrdiff_t>(released, gridRows.size()));
        GridBase += released;
    }
    // So do the look-ups by row of merges and row heights (a selection
    // measures its height from the row above its first: that row stays).
    for (int r = std::max(SpooledRows - 1, 0); r < limit - 1; ++r) {
        mergeRows.remove(r);
        m_rowIndex.first.remove(r);
        m_rowIndex.firstNonDefault.remove(r);
    }
    SpooledRows = limit;
}

void XlsWorksheet::worksheetText(int position, const std::function<void(QByteArrayView)> &write)
{
    if (!m_spool)
        m_spool = std::make_unique<Spool>();
    Spool &spool = *m_spool;
    RowWriter writer{*this, spool};
    // The looks of the rows written ahead are numbered first, in the order
    // they were met: the order a save of all rows at once would number them.
    writer.numberLooks();

    // The part is written as UTF-8 into one buffer sized from the records: a
    // long sheet built as UTF-16 pieces and converted at the end kept three
    // copies of itself alive and churned the allocator row by row.
    QByteArray t;
    t.reserve(qsizetype(std::min<size_t>(
        (cellRecords.size() + areaRecords.size()) * 48 + 4096, size_t(kSheetPiece) + 65536)));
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
    // The rows written ahead come first, with their looks numbered.
    if (SpooledRows > 0) {
        write(t);
        t.resize(0);
        writer.replay(write);
    }
    const int lastColumn = UsedColumns > 0 ? UsedColumns : MaxColumn;
    // Rows run one beyond the last value row, and on to the last bordered
    // row, so that ruled rows below the last text keep their lines.
    const int lastRow = std::max({LastRowMark + 1, GridRows - 2, 0});
    // The walk over the records held (where the rows written ahead left it
    // stays as it was, for rows written ahead after this save).
    writer.order();
    // One row's cells, reused: its capacity stays from row to row.
    QByteArray cells;
    for (int r = SpooledRows; r <= lastRow; ++r) {
        writer.writeRow(r, lastColumn, false, t, cells);
        if (t.size() >= kSheetPiece) {
            write(t);
            t.resize(0);
        }
    }
    writeOrder.clear();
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
        auto given = mergeReferences.cbegin();
        for (std::size_t i = 0; i < mergedAreas.size(); ++i) {
            const XlsMergeBounds &m = mergedAreas[i];
            t += "<mergeCell ref=\"";
            while (given != mergeReferences.cend() && given->first < i)
                ++given;
            if (given != mergeReferences.cend() && given->first == i) {
                appendXmlText(t, given->second);
            } else {
                appendCellName(t, m.firstColumn, m.firstRow);
                t += ':';
                appendCellName(t, m.lastColumn, m.lastRow);
            }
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
    // Written in pieces as UTF-8: the table of a long run is as large as its
    // sheet's texts, and built whole it was the largest thing of the save.
    outputPackage.OpenUtf8Entry(QStringLiteral("xl\\sharedStrings.xml"));
    QByteArray t = QByteArray(kXmlDeclaration.data(), kXmlDeclaration.size());
    t += QStringLiteral("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                        "count=\"%1\" uniqueCount=\"%2\" xml:space=\"preserve\">")
             .arg(SharedStringRefs).arg(sharedStrings.size()).toUtf8();
    for (qsizetype i = 0; i < sharedStrings.size(); ++i) {
        t += "<si><t>";
        appendXmlText(t, sharedStrings.view(i));
        t += "</t></si>";
        if (t.size() >= kSheetPiece) {
            outputPackage.AppendToEntry(t);
            t.resize(0);
        }
    }
    t += "</sst>";
    outputPackage.AppendToEntry(t);
    outputPackage.CloseEntry();
}

} // namespace output::excel
