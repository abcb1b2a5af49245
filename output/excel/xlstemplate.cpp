// Template output of the workbook model: opening and merging a template,
// continuing its shared strings, replacing one sheet's rows, listing sheets.

#include "output/excel/xlstemplate.h"

#include "output/excel/xlsmodel.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace output::excel {

namespace {

// This declaration and the namespace below are fallbacks for a shared strings part whose
// declaration or namespace the template did not supply.
const QLatin1String kXmlDeclaration(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
const QLatin1String kMainNamespace(
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"");
// These tails are matched as substrings, so the text in front of them stays as it is when one
// replaces another.
const QLatin1String kSheetMain(".openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
const QLatin1String kTemplateMain(
    ".openxmlformats-officedocument.spreadsheetml.template.main+xml");
const QLatin1String kMacroSheetMain(".ms-excel.sheet.macroEnabled.main+xml");
const QLatin1String kMacroTemplateMain(".ms-excel.template.macroEnabled.main+xml");

// Counted in the raw text, before entities are resolved; what lies beyond is not part of the text
// a data value is compared with.
constexpr int kMaxTemplateString = 10000;
constexpr int kMaxListedSheets = 100;
// The sheet limits of the xlsx format, the last column being XFD. Rows and columns counted from 0
// must stay below them.
constexpr int kMaxSheetRows = 1048576;
constexpr int kMaxSheetColumns = 16384;

// A template's main content type turned into a workbook's of the same kind.
QString workbookContentTypes(QString text)
{
    // A text that already names a workbook type is returned as it is. Texts with none of the four
    // types pass through unchanged too, since the replacement finds nothing, which is why
    // CopyTemplateEntry can run this on ordinary entries.
    if (text.contains(kSheetMain) || text.contains(kMacroSheetMain))
        return text;
    if (text.contains(kTemplateMain))
        text.replace(kTemplateMain, kSheetMain);
    else
        text.replace(kMacroTemplateMain, kMacroSheetMain);
    return text;
}

// The calculation chain lists formula cells; the replaced sheet loses its
// own, so the chain is left out and the program rebuilds it.
bool isCalcChain(const QString &name)
{
    return name == QLatin1String("xl/calcChain.xml");
}

// Once the chain itself is left out, no content type and no relationship may name it, or the
// package would list a part it does not hold. Each pattern stops at the first closing bracket, so
// neighbouring elements are not swallowed. Relative and absolute targets are both matched.
QString withoutCalcChain(QString text)
{
    static const QRegularExpression override_(
        QStringLiteral("<Override[^>]*PartName=\"/xl/calcChain\\.xml\"[^>]*/>"));
    static const QRegularExpression relationship(
        QStringLiteral("<Relationship[^>]*Target=\"(/xl/)?calcChain\\.xml\"[^>]*/>"));
    text.remove(override_);
    text.remove(relationship);
    return text;
}

// The decimal number after `key` and a quotation mark, searched from the
// start; -1 when there is none. The key "count=" must not be the tail of
// "uniqueCount=".
int quotedNumberAfter(const QString &text, QLatin1String key, qsizetype limit)
{
    qsizetype at = 0;
    while ((at = text.indexOf(key, at)) >= 0 && at < limit) {
        // A letter right before the match means the key is the end of a longer attribute name; the
        // search then goes on behind it.
        const bool tail = at > 0 && text[at - 1].isLetter();
        const qsizetype quote = at + key.size();
        if (!tail && quote < text.size() && (text[quote] == u'"' || text[quote] == u'\'')) {
            qsizetype end = quote + 1;
            while (end < text.size() && text[end].isDigit())
                ++end;
            // No digits, or a number too large for an int, also gives -1, and the caller then
            // counts the items itself.
            bool ok = false;
            const int value = text.mid(quote + 1, end - quote - 1).toInt(&ok);
            return ok ? value : -1;
        }
        at += key.size();
    }
    return -1;
}

// The five XML entities and character references of a template string, so
// that a data value equal to what the cell shows reuses the string.
QString xmlUnescape(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An ampersand with no semicolon within ten characters is taken as plain text.
        const qsizetype semi = text[i] == u'&' ? text.indexOf(u';', i) : -1;
        if (semi < 0 || semi - i > 10) {
            out += text[i];
            continue;
        }
        const QStringView name = QStringView(text).mid(i + 1, semi - i - 1);
        // Zero doubles as the sign for not understood: an unknown name leaves it as it is, and
        // toUInt gives 0 for a malformed number. The ampersand is then copied and the rest follows
        // as text. The hexadecimal reference #x41 gives 65, the letter A.
        char32_t code = 0;
        if (name == u"amp") code = '&';
        else if (name == u"lt") code = '<';
        else if (name == u"gt") code = '>';
        else if (name == u"quot") code = '"';
        else if (name == u"apos") code = '\'';
        else if (name.startsWith(u"#x")) code = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(u"#")) code = name.mid(1).toUInt(nullptr, 10);
        if (code == 0 || code > 0x10FFFF) {
            out += text[i];
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        // Continues behind the semicolon, so decoded characters are not decoded a second time: an
        // escaped ampersand followed by "lt;" stays those four characters.
        i = semi;
    }
    return out;
}

// Position of the ">" that ends the start tag beginning at `at`, or -1.
qsizetype tagEnd(const QString &text, qsizetype at)
{
    // Takes the first closing bracket it meets, so it relies on attribute values holding no bare
    // one. Callers look at the character before it to recognise an element without content.
    return text.indexOf(u'>', at);
}

// Start of an element `<name>` or `<name …>` (not `<nameX`) from `from`.
qsizetype findElement(const QString &text, QLatin1String name, qsizetype from, qsizetype limit)
{
    // The name is passed with its opening bracket, and the character behind it decides: a search
    // for the cell element c does not stop at cols. The limit applies to where the element starts,
    // not to where it ends.
    qsizetype at = from;
    while ((at = text.indexOf(name, at)) >= 0 && at < limit) {
        const qsizetype next = at + name.size();
        if (next < text.size()
            && (text[next] == u'>' || text[next] == u'/' || text[next].isSpace()))
            return at;
        at = next;
    }
    return -1;
}

// The template's cells of the sheet the data fill, by (row, column) from 0:
// each cell's element as the template wrote it, and each row's start-tag
// attributes (height, style) without its number and column span. Rows and
// cells without an "r" follow the one before them, as the format allows.
struct TemplateRows {
    // Both maps are sorted, by row and by row then column, and WriteTemplateSheetPart relies on
    // that to walk them side by side. Each row that has cells needs an entry here, even an empty
    // one.
    std::map<int, QString> rowAttributes;
    std::map<std::pair<int, int>, QString> cells;
};

// The A1 reference of a cell start tag, as (row, column) from 0; false when
// it lies outside a sheet.
bool cellReference(const QRegularExpressionMatch &m, int *row, int *column)
{
    // Letters are digits in base 26 without a zero: AB is 1 * 26 + 2 = 28, which is column 27
    // counted from 0.
    int c = 0;
    for (const QChar letter : m.captured(1))
        c = c * 26 + (letter.unicode() - u'A' + 1);
    const int r = m.captured(2).toInt();
    // The patterns allow references beyond the sheet, such as row 0 or column XFE. For those the
    // outputs keep their old values.
    if (c < 1 || c > kMaxSheetColumns || r < 1 || r > kMaxSheetRows)
        return false;
    *row = r - 1;
    *column = c - 1;
    return true;
}

// Walks the rows and, inside each, the cells by plain text search. Where the text breaks off in
// the middle of a row, reading stops and what was collected so far is returned; a cell that breaks
// off ends only its own row.
TemplateRows readTemplateRows(const QString &rows)
{
    // Asks only whether an r is present at all. Together with the stricter patterns it separates a
    // missing reference, which is counted on, from an unusable one, which is skipped.
    static const QRegularExpression named(QStringLiteral("\\sr\\s*="));
    static const QRegularExpression reference(
        QStringLiteral("\\sr\\s*=\\s*[\"']([A-Z]{1,3})([0-9]{1,7})[\"']"));
    static const QRegularExpression rowNumber(QStringLiteral("\\sr\\s*=\\s*[\"']([0-9]{1,7})[\"']"));
    // The writer puts its own row number in front, and a column span may no longer hold once data
    // cells join the row.
    static const QRegularExpression numberAndSpans(
        QStringLiteral("\\s(r|spans)\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    TemplateRows out;
    int row = -1;
    qsizetype at = 0;
    while ((at = findElement(rows, QLatin1String("<row"), at, rows.size())) >= 0) {
        const qsizetype open = tagEnd(rows, at);
        if (open < 0)
            break;
        const QString start = rows.mid(at, open - at + 1);
        const bool empty = rows[open - 1] == u'/';
        const qsizetype end = empty ? open : rows.indexOf(QLatin1String("</row>"), open);
        if (end < 0)
            break;
        // Moves on before the row is judged, so that skipping it cannot find the same row again.
        // The 6 is the length of the row's end tag.
        at = empty ? open + 1 : end + 6;
        const QRegularExpressionMatch number = rowNumber.match(start);
        const bool numbered = named.match(start).hasMatch();
        // A row without a number is one after the last kept row: behind row 5 it is row 6. Before
        // any row, -1 + 1 gives the first.
        const int r = number.hasMatch() ? number.captured(1).toInt() - 1 : row + 1;
        if ((numbered && !number.hasMatch()) || r < 0 || r >= kMaxSheetRows)
            continue;  // a row outside any sheet is left out with its cells
        row = r;
        // Cuts off the four characters of the tag's beginning and the one or two of its end. What
        // remains starts with its own blank, so the writer can append it directly behind the row
        // number.
        QString attributes = start.mid(4, start.size() - (empty ? 6 : 5));
        attributes.remove(numberAndSpans);
        out.rowAttributes[row] = attributes;
        int column = -1;
        qsizetype c = open + 1;
        // The end of the row is the limit, so a search in a row without cells does not wander into
        // the next one.
        while ((c = findElement(rows, QLatin1String("<c"), c, end)) >= 0) {
            const qsizetype cOpen = tagEnd(rows, c);
            if (cOpen < 0 || cOpen > end)
                break;
            const bool bare = rows[cOpen - 1] == u'/';
            const qsizetype cEnd = bare ? cOpen + 1 : rows.indexOf(QLatin1String("</c>"), cOpen);
            if (cEnd < 0 || cEnd > end)
                break;
            const qsizetype next = bare ? cEnd : cEnd + 4;
            const QString tag = rows.mid(c, cOpen - c + 1);
            QString text = rows.mid(c, next - c);
            // Has to come before the checks below: each of them may skip the cell, and the search
            // would otherwise find it again without end.
            c = next;
            int cellRow = row, cellColumn = column + 1;
            if (named.match(tag).hasMatch()) {
                // The column comes from the cell's own reference here. Its row must agree with the
                // enclosing row, since the result is filed under both.
                const QRegularExpressionMatch m = reference.match(tag);
                // A cell outside any sheet, or outside the row that holds it,
                // is left out.
                if (!m.hasMatch() || !cellReference(m, &cellRow, &cellColumn) || cellRow != row)
                    continue;
            } else {
                // Counting on from a cell in the last column would leave the sheet.
                if (cellColumn >= kMaxSheetColumns)
                    continue;
                // Written among cells that name their places, it names its own.
                text.insert(2, QStringLiteral(" r=\"%1\"").arg(CellName(cellColumn, row)));
            }
            // Only a kept cell moves the counter: after C3, a cell without a reference becomes D3.
            // Of two cells at one place, the later one stays.
            column = cellColumn;
            out.cells[{row, cellColumn}] = text;
        }
    }
    return out;
}

} // namespace

// Cuts the part so that WriteTemplateSharedStrings can continue it: the text before the root, its
// namespace declaration, and the items untouched. False means that the root, its namespace or its
// end tag was not found, or that the root has no content; MergeTemplate then gives up.
bool SplitSharedStringsXml(const QString &text, SharedStringsSplit &out)
{
    const qsizetype sst = findElement(text, QLatin1String("<sst"), 0, text.size());
    if (sst < 0)
        return false;
    const qsizetype close = tagEnd(text, sst);
    const qsizetype ns = text.indexOf(QLatin1String("xmlns="), sst);
    if (close < 0 || ns < 0 || ns > close || text[close - 1] == u'/')
        return false;
    // The key xmlns= is six characters long, so the quotation mark follows directly. Either kind
    // is accepted, and the value ends at the next one of the same kind.
    const QChar quote = ns + 6 < text.size() ? text[ns + 6] : QChar();
    const qsizetype nsEnd = quote == u'"' || quote == u'\'' ? text.indexOf(quote, ns + 7) : -1;
    const qsizetype end = text.lastIndexOf(QLatin1String("</sst>"));
    if (nsEnd < 0 || nsEnd > close || end < close)
        return false;
    out.prefix = text.left(sst);
    // Kept with the attribute's name and both quotation marks, so it goes into the new start tag
    // as a whole.
    out.xmlNamespace = text.mid(ns, nsEnd + 1 - ns);
    out.items = text.mid(close + 1, end - close - 1);
    // Writers that leave a count out get the number of items in its place.
    const int items = int(out.items.count(QLatin1String("<si>"))
                          + out.items.count(QLatin1String("<si "))
                          + out.items.count(QLatin1String("<si/>")));
    // The search ends at the root's start tag; a similar text inside a string item is not taken
    // for the count.
    out.uniqueCount = quotedNumberAfter(text, QLatin1String("uniqueCount="), close);
    out.count = quotedNumberAfter(text, QLatin1String("count="), close);
    if (out.uniqueCount < 0)
        out.uniqueCount = items;
    if (out.count < 0)
        out.count = items;
    return true;
}

// Splits a sheet into the text before the dimension, the text between it and the data, the rows,
// and the rest. The dimension element itself falls away because the writer computes a new one.
// False means that the part lacks the worksheet, a dimension, or sheet data behind it.
bool SplitSheetXml(const QString &text, SheetSplit &out)
{
    const qsizetype worksheet = text.indexOf(QLatin1String("<worksheet"));
    if (worksheet < 0)
        return false;
    const qsizetype dimension = text.indexOf(QLatin1String("<dimension"), worksheet);
    if (dimension < 0)
        return false;
    const qsizetype dimensionEnd = tagEnd(text, dimension);
    if (dimensionEnd < 0)
        return false;
    qsizetype data = text.indexOf(QLatin1String("<sheetData>"), dimensionEnd);
    qsizetype tail = -1;
    qsizetype dataEnd = -1;
    if (data >= 0) {
        dataEnd = text.indexOf(QLatin1String("</sheetData>"), data);
        if (dataEnd >= 0)
            tail = dataEnd + 12;
    }
    // Reached when there is no start tag or no matching end tag; the empty one-tag form is then
    // tried. Both that form and the end tag are 12 characters long, the start tag 11.
    if (tail < 0) {
        data = text.indexOf(QLatin1String("<sheetData/>"), dimensionEnd);
        if (data < 0)
            return false;
        tail = data + 12;
    }
    out.head = text.left(dimension);
    out.middle = text.mid(dimensionEnd + 1, data - dimensionEnd - 1);
    out.tail = text.mid(tail);
    out.rows = dataEnd >= 0 ? text.mid(data + 11, dataEnd - data - 11) : QString();
    return true;
}

// A template becomes a workbook of the same kind: xltx gives xlsx, xltm gives xlsm, and capitals
// do not matter. An empty result means the file is not accepted, which OpenTemplate turns into its
// error.
QString TemplateOutputExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    const QString ext = path.mid(dot + 1).toLower();
    if (ext == QLatin1String("xlsx") || ext == QLatin1String("xltx"))
        return QStringLiteral("xlsx");
    if (ext == QLatin1String("xlsm") || ext == QLatin1String("xltm"))
        return QStringLiteral("xlsm");
    return {};
}

// ---- the workbook's template operations ----------------------------------------------------

int XlsWorkbook::OpenTemplate(const QString &path)
{
    // State from an earlier template is dropped before the checks, so a failed opening leaves no
    // old entries that a later merge could pick up.
    TemplatePath = path;
    Template = {};
    templatePackage.Clear();
    const QString ext = TemplateOutputExtension(path);
    if (ext.isEmpty()) {
        m_lastError =
            path + QStringLiteral(": not an Excel template (.xlsx, .xltx, .xlsm, .xltm)");
        return 0;
    }
    // Keeps folder and base name: report.xltx gives report.xlsx, while report.xlsx gives the same
    // path back.
    OutputPath = path.left(path.lastIndexOf(u'.')) + u'.' + ext;
    QString error;
    // Zero is success here, unlike this method's own result. On failure the package is emptied, so
    // that MergeTemplate finds no entries and reports it.
    if (templatePackage.ReadZip(path, &error) != 0) {
        m_lastError = error;
        templatePackage.Clear();
        return 0;
    }
    return 1;
}

// Adds one string for each item, so that a position in sharedStrings equals the index the
// template's cells use. The return value marks where the template's strings end and those of the
// data begin.
int XlsWorkbook::LoadTemplateSharedStrings(const QString &items)
{
    int added = 0;
    qsizetype at = 0;
    while ((at = findElement(items, QLatin1String("<si"), at, items.size())) >= 0) {
        const qsizetype open = tagEnd(items, at);
        if (open < 0)
            break;
        // Stays empty for an item without usable text. The item is still appended, since leaving
        // it out would shift the indexes behind it.
        QString value;
        qsizetype next = open + 1;
        if (items[open - 1] != u'/') {
            const qsizetype end = items.indexOf(QLatin1String("</si>"), open);
            // When the item's end tag is missing, the rest of the text counts as its content and
            // the loop ends after it.
            const qsizetype limit = end < 0 ? items.size() : end;
            const qsizetype t = findElement(items, QLatin1String("<t"), open, limit);
            if (t >= 0) {
                const qsizetype tOpen = tagEnd(items, t);
                if (tOpen >= 0 && tOpen < limit && items[tOpen - 1] != u'/') {
                    const qsizetype tEnd = items.indexOf(QLatin1String("</t>"), tOpen);
                    if (tEnd >= 0 && tEnd <= limit)
                        value = items.mid(tOpen + 1, std::min<qsizetype>(tEnd - tOpen - 1,
                                                                         kMaxTemplateString));
                }
            }
            next = end < 0 ? items.size() : end + 5;
        }
        // Every item takes one index, equal texts included; a data value
        // refers to the first of them.
        const QString key = xmlUnescape(value);
        sharedStrings.append(key);
        ++added;
        at = next;
    }
    return added;
}

// Builds the output package from the open template except for what is written later: the shared
// strings and the sheet the data go to. The strings are loaded first, because whether the template
// has any decides how the two listing parts are copied at the end. Returns 0 with m_lastError set
// on failure; the output package may then be partly filled.
int XlsWorkbook::MergeTemplate()
{
    // These values mean that no sheet has been picked, and WriteTemplateSheet returns 0 as long as
    // they stand.
    Template.replacedSheetPosition = -1;
    Template.replacedSheetEntry = -1;
    Template.replacedSheetNumber = 0;
    Template.sheetWritten = false;
    outputPackage.Clear();
    // The template's strings come first in the table; data strings follow.
    sharedStrings.clear();
    // Counts from zero for the data alone; the template's own count is added when the strings are
    // written.
    SharedStringRefs = 0;
    const std::vector<FileInfo> &entries = templatePackage.entries();
    if (entries.empty()) {
        m_lastError = TemplatePath + QStringLiteral(": no template is open");
        return 0;
    }
    for (const FileInfo &e : entries) {
        if (!e.name.contains(QLatin1String("xl/sharedStrings.xml")))
            continue;
        SharedStringsSplit split;
        // Other sheets refer to these strings by index: a part that cannot be
        // continued would lose them.
        if (e.binary || !SplitSharedStringsXml(e.text, split)) {
            m_lastError = TemplatePath + QStringLiteral(": its shared strings cannot be read");
            return 0;
        }
        Template.stringPrefix = split.prefix;
        Template.stringNamespace = split.xmlNamespace;
        Template.stringItems = split.items;
        Template.uniqueCount = split.uniqueCount;
        Template.count = split.count;
        // From here on this number is the border between the template's items, which are copied as
        // text, and the strings that have to be written new.
        Template.stringCount = LoadTemplateSharedStrings(split.items);
        Template.hasSharedStrings = true;
        break;
    }
    static const QRegularExpression sheetEntry(
        QStringLiteral("^xl/worksheets/sheet(\\d{1,6})\\.xml$"));
    // Both listing parts are only noted here and copied after the loop, where a missing one is
    // also noticed.
    int relations = -1, contentTypes = -1;
    for (int i = 0; i < int(entries.size()); ++i) {
        const QString &name = entries[size_t(i)].name;
        if (name.contains(QLatin1String("xl/_rels/workbook.xml.rels"))) {
            relations = i;
            continue;
        }
        if (name.contains(QLatin1String("[Content_Types].xml"))) {
            contentTypes = i;
            continue;
        }
        if (name.contains(QLatin1String("xl/sharedStrings.xml")) || isCalcChain(name))
            continue;
        const QRegularExpressionMatch m = sheetEntry.match(name);
        if (m.hasMatch()) {
            // This is the number in the part's file name, which need not be the sheet's place
            // among the tabs.
            const int n = m.captured(1).toInt();
            const auto &sheets = Worksheets.sheets();
            const auto found = std::find_if(sheets.begin(), sheets.end(), [n](const auto &s) {
                return s->TemplateSheet == n;
            });
            // One sheet at most is replaced. A further match is copied like the other sheets, and
            // so is a matching entry held as binary data, since its text cannot be split.
            const bool replaced = found != sheets.end() && Template.replacedSheetEntry < 0
                                  && !entries[size_t(i)].binary;
            if (replaced) {
                Template.replacedSheetPosition = int(found - sheets.begin());
                Template.replacedSheetEntry = i;
                Template.replacedSheetNumber = n;
                continue;
            }
            // The other sheets may have formulas that read the replaced one, so their stored
            // results are taken out.
            CopyTemplateEntry(i, 3);
            continue;
        }
        CopyTemplateEntry(i, 0);
    }
    if (relations < 0 || contentTypes < 0) {
        const QString missing = relations < 0 ? QStringLiteral("xl/_rels/workbook.xml.rels")
                                              : QStringLiteral("[Content_Types].xml");
        m_lastError = TemplatePath + QStringLiteral(": not an Excel workbook package (%1 missing)")
                                         .arg(missing);
        return 0;
    }
    // If the template has shared strings, both listings name that part already and are copied
    // plainly. Otherwise modes 2 and 1 add the entry, as the data bring strings of their own.
    if (!CopyTemplateEntry(relations, Template.hasSharedStrings ? 0 : 2)
        || !CopyTemplateEntry(contentTypes, Template.hasSharedStrings ? 0 : 1)) {
        m_lastError = TemplatePath + QStringLiteral(": its relationships or content types are "
                                                    "not complete");
        return 0;
    }
    return 1;
}

// Mode 1 adds the shared strings to the content types, mode 2 adds them to the relationships, mode
// 3 removes stored formula results, and other values copy the text with its main type adjusted.
// Returns 0 only for an index out of range or a listing without its end tag.
int XlsWorkbook::CopyTemplateEntry(int index, int mode)
{
    const std::vector<FileInfo> &entries = templatePackage.entries();
    if (index < 0 || index >= int(entries.size()))
        return 0;
    const FileInfo &e = entries[size_t(index)];
    if (e.binary) {
        outputPackage.AddBinaryEntry(e.name, e.data);
        return 1;
    }
    QString text = e.text;
    // Decided by name and not by mode, because both listings can also come through in mode 0.
    const bool listsParts = e.name.contains(QLatin1String("[Content_Types].xml"))
                            || e.name.contains(QLatin1String("xl/_rels/workbook.xml.rels"));
    if (listsParts)
        text = withoutCalcChain(text);
    switch (mode) {
    case 1: {
        const qsizetype end = text.lastIndexOf(QLatin1String("</Types>"));
        if (end < 0)
            return 0;
        // The result is a workbook whatever the template's strings: its main
        // type is turned here as well.
        text = workbookContentTypes(text.left(end))
               + QLatin1String("<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\""
                               "application/vnd.openxmlformats-officedocument.spreadsheetml."
                               "sharedStrings+xml\"/></Types>");
        break;
    }
    case 2: {
        const qsizetype end = text.lastIndexOf(QLatin1String("</Relationships>"));
        if (end < 0)
            return 0;
        static const QRegularExpression id(QStringLiteral("Id=\"rId(\\d{1,9})\""));
        // Relationship ids must be unique within the part: with rId1 and rId7 present the new one
        // is rId8, with none it is rId1. Nine digits at most keep the number within an int.
        int highest = 0;
        for (auto it = id.globalMatch(text); it.hasNext();)
            highest = std::max(highest, it.next().captured(1).toInt());
        text = text.left(end)
               + QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats."
                                "org/officeDocument/2006/relationships/sharedStrings\" "
                                "Target=\"sharedStrings.xml\"/></Relationships>")
                     .arg(highest + 1);
        break;
    }
    case 3: {
        // An empty result means there was nothing to remove, so the text stays as it was.
        const QString stripped = StripFormulaValues(text);
        if (!stripped.isEmpty())
            text = stripped;
        break;
    }
    default:
        text = workbookContentTypes(text);
        break;
    }
    outputPackage.AddTextEntry(e.name, text);
    return 1;
}

// Removes the stored result behind a formula and keeps the formula, so the value has to be
// calculated anew. A cell with the formula A1*2 and the value 6 keeps only the formula. Formulas
// whose start tag has attributes are not matched.
QString XlsWorkbook::StripFormulaValues(const QString &text)
{
    QString out;
    // Marks how far the source has been taken over into the result, while search marks where to
    // look next. They part ways when a formula is passed over, because its text is copied later
    // with the next piece.
    qsizetype copied = 0;
    qsizetype search = 0;
    bool removed = false;
    for (;;) {
        const qsizetype f = text.indexOf(QLatin1String("<f>"), search);
        if (f < 0)
            break;
        const qsizetype fEnd = text.indexOf(QLatin1String("</f>"), f);
        if (fEnd < 0)
            break;
        const qsizetype after = fEnd + 4;
        const QStringView rest = QStringView(text).mid(after);
        // The value is empty already, so this formula alone does not make the text count as
        // changed.
        if (fEnd - f < 1000 && (rest.startsWith(u"<v/></c>") || rest.startsWith(u"</v></c>"))) {
            search = after;
            continue;
        }
        // Only the value of the formula's own cell is taken away.
        const qsizetype cellEnd = text.indexOf(QLatin1String("</c>"), after);
        const qsizetype v = text.indexOf(QLatin1String("<v>"), after);
        const qsizetype vEnd = v < 0 ? -1 : text.indexOf(QLatin1String("</v>"), v);
        // A value that ends behind the cell's end tag belongs to a later cell and must stay.
        if (v < 0 || vEnd < 0 || cellEnd < 0 || vEnd > cellEnd) {
            search = after;
            continue;
        }
        out += QStringView(text).mid(copied, v - copied);
        copied = vEnd + 4;
        search = copied;
        removed = true;
    }
    if (!removed)
        return {};
    out += QStringView(text).mid(copied);
    return out;
}

// Needs a preceding MergeTemplate, which records the sheet, its entry and its number; the
// positions are checked against both lists before use. The sheet's original text is still read
// from the template package, because the merge left it out of the output.
int XlsWorkbook::WriteTemplateSheet()
{
    const auto &sheets = Worksheets.sheets();
    const int position = Template.replacedSheetPosition;
    const int entry = Template.replacedSheetEntry;
    if (position < 0 || position >= int(sheets.size()) || entry < 0
        || entry >= int(templatePackage.entries().size()))
        return 0;
    const bool written = sheets[size_t(position)]->WriteTemplateSheetPart(
        templatePackage.entries()[size_t(entry)].text, Template.replacedSheetNumber);
    Template.sheetWritten = written;
    if (!written)
        m_lastError = TemplatePath + QStringLiteral(": sheet %1 is not a worksheet part")
                                         .arg(Template.replacedSheetNumber);
    return written ? 1 : 0;
}

// Writes the part that MergeTemplate held back. It has to run once the data strings and their
// references are complete, since both go into the totals in the start tag.
void XlsWorkbook::WriteTemplateSharedStrings()
{
    QString t = Template.stringPrefix.isEmpty() ? QString(kXmlDeclaration) : Template.stringPrefix;
    const int added = int(sharedStrings.size()) - Template.stringCount;
    // The count covers references, the unique count covers items. A template with 10 and 6, plus 5
    // data references and 2 new strings, gives 15 and 8. The sums are made in 64 bits so that they
    // cannot overflow an int.
    t += QStringLiteral("<sst %1 count=\"%2\" uniqueCount=\"%3\">")
             .arg(Template.stringNamespace.isEmpty() ? QString(kMainNamespace)
                                                      : Template.stringNamespace)
             .arg(qint64(Template.count) + SharedStringRefs)
             .arg(qint64(Template.uniqueCount) + added);
    // Copied as the template wrote them, which keeps their formatting and the indexes other sheets
    // use.
    t += Template.stringItems;
    // Starts at the first string that the template did not bring. The preserve attribute keeps
    // blanks at the start and end of a value.
    for (qsizetype i = Template.stringCount; i < sharedStrings.size(); ++i)
        t += QLatin1String("<si><t xml:space=\"preserve\">") + XlsXmlText(sharedStrings[i])
             + QLatin1String("</t></si>");
    t += QLatin1String("</sst>");
    outputPackage.AddTextEntry(QStringLiteral("xl\\sharedStrings.xml"), t);
}

namespace {

// "n : name" for each <sheet> element of the workbook part, at most 100.
QStringList templateSheetNames(const QString &text, bool decode)
{
    static const QRegularExpression name(QStringLiteral("\\sname=\"([^\"]*)\""));
    QStringList items;
    qsizetype at = 0;
    // The element search passes over the enclosing sheets element, whose name goes on with another
    // letter.
    while (items.size() < kMaxListedSheets
           && (at = findElement(text, QLatin1String("<sheet"), at, text.size())) >= 0) {
        const qsizetype end = tagEnd(text, at);
        if (end < 0)
            break;
        const QString element = text.mid(at, end - at + 1);
        const QRegularExpressionMatch m = name.match(element);
        if (m.hasMatch()) {
            const QString sheet = decode ? xmlUnescape(m.captured(1)) : m.captured(1);
            // The number counts the names found so far, so an element without a name leaves no
            // gap.
            items << QStringLiteral("%1 : %2").arg(items.size() + 1).arg(sheet);
        }
        at = end;
    }
    return items;
}

} // namespace

// Gives the names in one line exactly as the workbook part spells them, entities included. The
// result is empty when no template is open or the workbook part is missing or binary.
QString XlsWorkbook::ListTemplateSheets() const
{
    const std::vector<FileInfo> &entries = templatePackage.entries();
    const auto book = std::find_if(entries.begin(), entries.end(), [](const FileInfo &e) {
        return e.name.contains(QLatin1String("xl/workbook.xml")) && !e.binary;
    });
    if (book == entries.end())
        return {};
    return templateSheetNames(book->text, false).join(u',');
}

// Gives one entry per sheet, with entities resolved, so the names read as the user sees them.
QStringList XlsWorkbook::TemplateSheetEntries() const
{
    const std::vector<FileInfo> &entries = templatePackage.entries();
    const auto book = std::find_if(entries.begin(), entries.end(), [](const FileInfo &e) {
        return e.name.contains(QLatin1String("xl/workbook.xml")) && !e.binary;
    });
    if (book == entries.end())
        return {};
    return templateSheetNames(book->text, true);
}

// Rebuilds the sheet from the template's text and the data: the split gives the frame, the
// template's cells are read into a sorted map, the data cells are laid over them, and rows and
// dimension are written anew. On false nothing has been added to the output package.
bool XlsWorksheet::WriteTemplateSheetPart(const QString &templateText, int sheetNumber)
{
    SheetSplit split;
    if (!SplitSheetXml(templateText, split))
        return false;
    // The template's own cells stay where no data value lands (labels and
    // formulas beside the data, whatever way the template stores its
    // strings); a data value replaces the cell at its place. Values only:
    // the template's own formats stay on its columns and rows.
    TemplateRows kept = readTemplateRows(split.rows);
    std::map<std::pair<int, int>, QString> &cells = kept.cells;
    for (const XlsCellRecord &c : cellRecords) {
        // An empty value is skipped, so the template's cell at that place stays visible.
        if (c.value.isEmpty() || c.row < 0 || c.row >= kMaxSheetRows || c.column < 0)
            continue;
        const QString name = CellName(c.column, c.row);
        // Assigning replaces a template cell at the same place, and of two records for one place
        // the later wins. In kind 1 the value has to be an index into the shared strings, as the
        // type s demands.
        cells[{c.row, c.column}] =
            c.valueKind == 1
                ? QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(name, XlsXmlText(c.value))
                : QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(name, XlsXmlText(c.value));
        // Keeps the attributes of a row the template has and adds an empty entry for a new one.
        // Without that entry the walk below would stop at this row's cells and write none of those
        // behind them.
        kept.rowAttributes.try_emplace(c.row);
    }
    QString rows;
    int lastRow = -1, lastColumn = 0;
    auto cell = cells.begin();
    // Both maps are in ascending order, so a single pass of the cell iterator serves all rows.
    // Rows without cells are written too, which keeps their height and style.
    for (const auto &[row, attributes] : kept.rowAttributes) {
        rows += QStringLiteral("<row r=\"%1\"").arg(row + 1) + attributes + u'>';
        for (; cell != cells.end() && cell->first.first == row; ++cell) {
            // Taken only from rows that have cells, so a row that merely has a height does not
            // enlarge the dimension.
            lastRow = std::max(lastRow, row);
            lastColumn = std::max(lastColumn, cell->first.second);
            rows += cell->second;
        }
        rows += QLatin1String("</row>");
    }
    QString dimension = QStringLiteral("A1");
    // A sheet with no cells, or with A1 alone, keeps the single reference. With last row 4 and
    // last column 2, counted from 0, it becomes A1:C5.
    if (lastRow >= 0 && (lastRow > 0 || lastColumn > 0))
        dimension += u':' + CellName(lastColumn, lastRow);
    const QString text = split.head + QStringLiteral("<dimension ref=\"%1\"/>").arg(dimension)
                         + split.middle + QLatin1String("<sheetData>") + rows
                         + QLatin1String("</sheetData>") + split.tail;
    // Written under the number of the sheet it replaces, so the template's relationships and
    // content types still lead to it.
    Workbook->outputPackage.AddTextEntry(
        QStringLiteral("xl\\worksheets\\sheet%1.xml").arg(sheetNumber), text);
    return true;
}

} // namespace output::excel
