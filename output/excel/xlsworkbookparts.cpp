// The save sequence of a workbook and the parts that tie the package
// together: workbook, relationships, content types, properties and theme.

#include "output/excel/xlsmodel.h"
#include "output/excel/xlschart.h"

#include "engine/base/sinks/deterministic.h"

namespace output::excel {

namespace {

// Turns the workbook model into the entries of an xlsx package. SaveAs() notes the path and hands
// over to Save(), which resets the state of the previous save, opens the zip, lets the sheets
// write their parts in order, then adds the workbook-wide parts and closes the zip. The parts
// refer to one another by numbers that each method works out for itself: the sheet at position 0
// is sheet1.xml, rId1 and "Sheet1", and drawings are counted in sheet order. A change to one
// numbering must be made in all of them. WritePackage() stands apart and writes a package that is
// already filled, as the template save does.
const QLatin1String kXmlDeclaration(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
const QLatin1String kRelationshipsStart(
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
// Common start of the types that relationship() builds. The core-properties type lies under
// "package/" instead, so WriteRootRels() spells its types out in full.
const QLatin1String kRelType("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// Builds one relationship element; the target is relative to the folder of the part that owns the
// relationships, not to the package root.
QString relationship(int id, const char *type, const QString &target)
{
    // The id goes in first, then the three texts in a single arg() call, so a percent sign in the
    // target is not taken for a marker.
    return QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2%3\" Target=\"%4\"/>")
        .arg(id).arg(kRelType, QLatin1String(type), target);
}

} // namespace

// Writes the sheet at the zero-based position. drawingCounter holds the number of drawings written
// by the sheets before it, so this sheet's drawing is drawingCounter + 1. A sheet without a
// drawing leaves the counter alone, which keeps the drawing numbers free of gaps.
void XlsWorksheet::WriteParts(int position, int &drawingCounter)
{
    // Has to come before the worksheet part: parts go into the file as they are made and cannot be
    // amended afterwards.
    MergePendingAreas();
    WriteWorksheetPart(position);
    // Takes the counter as it stands and adds the 1 itself, unlike the two drawing calls below,
    // which are given the finished number. With a counter of 0 all three mean drawing1.xml.
    WriteSheetRels(position, drawingCounter);
    if (!pictures.empty() || !chartFrames.empty())
        WriteDrawingRels(drawingCounter + 1);
    if (HasDrawing()) {
        WriteDrawingPart(drawingCounter + 1);
        // Raised only after the relationships and the drawing part have used the number; raising
        // it earlier would make them name different drawings.
        ++drawingCounter;
    }
}

// Links the sheet to its drawing. drawingNumber is the count of drawings before this one, not the
// number of the drawing itself: 0 leads to drawing1.xml.
void XlsWorksheet::WriteSheetRels(int position, int drawingNumber)
{
    // The drawing is the only relationship written here, so a sheet without one gets no
    // relationships part at all.
    if (!HasDrawing())
        return;
    QString t = kXmlDeclaration;
    t += kRelationshipsStart;
    // The id is fixed at rId2, and the worksheet part has to use the same id where it refers to
    // its drawing.
    t += relationship(2, "drawing", QStringLiteral("../drawings/drawing%1.xml").arg(drawingNumber + 1));
    t += QLatin1String("</Relationships>");
    Workbook->outputPackage.AddTextEntry(
        QStringLiteral("xl\\worksheets\\_rels\\sheet%1.xml.rels").arg(position + 1), t);
}

// Returns 0 on success and -1 on failure, with the reason in m_lastError.
int XlsWorkbook::SaveAs(const QString &path)
{
    // Stored before the check, so a call with an empty path also replaces the earlier OutputPath.
    OutputPath = path;
    if (path.isEmpty()) {
        m_lastError = QStringLiteral("no file name to save the workbook under");
        return -1;
    }
    return Save();
}

// Writes to OutputPath, which must be set beforehand; the check for an empty path is made in
// SaveAs(), not here. Returns 0, or -1 with the reason in m_lastError.
int XlsWorkbook::Save()
{
    m_lastError.clear();
    // A workbook can be saved more than once, so the entries and style tables of the previous save
    // are dropped; otherwise they would be carried into this one.
    outputPackage.Clear();
    cellFormats.clear();
    borders.clear();
    fills.clear();
    // Worked out over all sheets before any part is made, so a locked cell on the last sheet
    // already counts while the first sheet is written.
    AnyLocked = 0;
    for (auto &sheet : Worksheets.sheets()) {
        if (sheet->HasLockedCells)
            AnyLocked = 1;
    }
    // Starts the drawing numbers again at 1 for this save; WriteContentTypes() also counts from 1
    // and would otherwise name other parts.
    DrawingCount = 0;
    // Rows written ahead that could not be kept would be missing from the file.
    for (auto &sheet : Worksheets.sheets()) {
        // Checked before the zip is opened, so a failure here ends the save without starting any
        // output.
        if (!sheet->SpoolError().isEmpty()) {
            m_lastError = QStringLiteral("the rows written ahead could not be kept: ")
                          + sheet->SpoolError();
            return -1;
        }
    }
    // The parts go into the file as they are made: a large sheet is never
    // held whole.
    QString error;
    // BeginZip() reports success as true, whereas FinishZip() further down reports it as 0; the
    // two tests are not interchangeable.
    if (!outputPackage.BeginZip(OutputPath, &error)) {
        m_lastError = error;
        return -1;
    }
    // Chart parts first: the drawing parts name them by their workbook-wide numbers.
    QRandomGenerator axisIds = output::outputRandom();
    WriteChartParts(*this, axisIds);
    const auto &sheets = Worksheets.sheets();
    for (size_t p = 0; p < sheets.size(); ++p) {
        // DrawingCount is passed on from sheet to sheet and raised by each one that has a drawing.
        sheets[p]->WriteParts(int(p), DrawingCount);
        // Asked again after each sheet, since the check above only covers the writing ahead;
        // reading the rows back can fail while the part is being made.
        if (!sheets[p]->SpoolError().isEmpty()) {
            // Dropping the package leaves the file at the path as it was.
            m_lastError = QStringLiteral("the rows written ahead could not be read back: ")
                          + sheets[p]->SpoolError();
            outputPackage = XlsxPackage();
            return -1;
        }
    }
    WriteSharedStrings();
    WriteStyles();
    WriteRootRels();
    WriteAppProperties();
    WriteCoreProperties();
    WriteWorkbookRels();
    WriteTheme();
    // Must follow WriteChartParts(), because it asks the package which chart parts it holds.
    WriteContentTypes();
    WriteWorkbookPart();
    WriteMedia();
    // The save counts as done only when the zip is closed with 0; an error at this last step still
    // fails the whole save.
    if (outputPackage.FinishZip(&error) != 0) {
        m_lastError = error;
        return -1;
    }
    return 0;
}

// Writes the entries already held in outputPackage to the path in one go, without rebuilding any
// part and without touching OutputPath. Returns the result of WriteZip(), 0 meaning success.
int XlsWorkbook::WritePackage(const QString &path)
{
    QString error;
    const int result = outputPackage.WriteZip(path, &error);
    // A success leaves an earlier error text in place, so callers must go by the result and not by
    // m_lastError.
    if (result != 0)
        m_lastError = error;
    return result;
}

// Entry point of the package: a reader finds the workbook and the two property parts through these
// targets. They must match the entry names used by WriteWorkbookPart(), WriteAppProperties() and
// WriteCoreProperties().
void XlsWorkbook::WriteRootRels()
{
    QString t = kXmlDeclaration;
    t += kRelationshipsStart;
    t += QLatin1String(
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
        "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    outputPackage.AddTextEntry(QStringLiteral("_rels\\.rels"), t);
}

// Gives the sheets the ids 1 to n and puts the single parts after them, so that the id of a sheet
// equals its number. With two sheets, rId1 and rId2 are the sheets, rId3 the theme, rId4 the
// styles and rId5 the shared strings.
void XlsWorkbook::WriteWorkbookRels()
{
    const int n = Worksheets.Count();
    QString t = kXmlDeclaration;
    t += kRelationshipsStart;
    t += relationship(n + 1, "theme", QStringLiteral("theme/theme1.xml"));
    // The elements may stand in any order, since they are looked up by id; only the pairing of
    // rIdk with sheetk.xml matters.
    for (int k = n; k >= 1; --k)
        t += relationship(k, "worksheet", QStringLiteral("worksheets/sheet%1.xml").arg(k));
    t += relationship(n + 3, "sharedStrings", QStringLiteral("sharedStrings.xml"));
    t += relationship(n + 2, "styles", QStringLiteral("styles.xml"));
    t += QLatin1String("</Relationships>");
    outputPackage.AddTextEntry(QStringLiteral("xl\\_rels\\workbook.xml.rels"), t);
}

// Lists the sheets and the defined names. The elements must keep the order sheets, definedNames,
// calcPr, which the spreadsheet schema prescribes.
void XlsWorkbook::WriteWorkbookPart()
{
    QString t = kXmlDeclaration;
    t += QLatin1String(
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<fileVersion appName=\"xl\" lastEdited=\"5\" lowestEdited=\"5\" rupBuild=\"9302\"/>"
        "<workbookPr defaultThemeVersion=\"124226\"/>"
        "<bookViews><workbookView xWindow=\"120\" yWindow=\"75\" windowWidth=\"22635\" "
        "windowHeight=\"10305\"/></bookViews><sheets>");
    // One number fills the name, the sheetId and the r:id, so the third sheet is "Sheet3" with
    // rId3, the id WriteWorkbookRels() gives to sheet3.xml.
    for (int k = 1; k <= Worksheets.Count(); ++k)
        t += QStringLiteral("<sheet name=\"Sheet%1\" sheetId=\"%1\" r:id=\"rId%1\"/>").arg(k);
    t += QLatin1String("</sheets>");
    if (!names.empty()) {
        t += QLatin1String("<definedNames>");
        for (const XlsDefinedName &n : names) {
            // A name tied to a sheet object follows that sheet to its present position. Without an
            // object, or when the object is not in the list, the stored sheetIndex is used. Both
            // count from 0, so 1 is added: position 1 gives "Sheet2!", which must agree with the
            // sheet names written above.
            const int position = n.sheet ? Worksheets.indexOf(n.sheet) : -1;
            t += QStringLiteral("<definedName name=\"%1\">Sheet%2!%3</definedName>")
                     .arg(XlsXmlText(n.name)).arg((position >= 0 ? position : n.sheetIndex) + 1)
                     .arg(AbsoluteRangeName(n.firstColumn, n.firstRow, n.lastColumn, n.lastRow));
        }
        t += QLatin1String("</definedNames>");
    }
    t += QLatin1String("<calcPr calcId=\"145621\"/></workbook>");
    outputPackage.AddTextEntry(QStringLiteral("xl\\workbook.xml"), t);
}

// Declares the type of the parts, by extension or by name. The names are counted out anew here and
// must come to the same numbers as the entries themselves.
void XlsWorkbook::WriteContentTypes()
{
    // Start shared by the document types; the relationships and core-properties types lie under
    // "openxmlformats-package" and are written in full.
    const QLatin1String ct("application/vnd.openxmlformats-officedocument.");
    QString t = kXmlDeclaration;
    t += QLatin1String(
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">");
    // Images are covered by their extension alone, so a medium stored under any extension other
    // than png would have no image type.
    if (!images.empty())
        t += QLatin1String("<Default ContentType=\"image/png\" Extension=\"png\"/>");
    t += QLatin1String(
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    t += QStringLiteral("<Override PartName=\"/xl/workbook.xml\" "
                        "ContentType=\"%1spreadsheetml.sheet.main+xml\"/>").arg(ct);
    for (int k = 1; k <= Worksheets.Count(); ++k) {
        t += QStringLiteral("<Override PartName=\"/xl/worksheets/sheet%1.xml\" "
                            "ContentType=\"%2spreadsheetml.worksheet+xml\"/>").arg(k).arg(ct);
    }
    t += QStringLiteral(
             "<Override PartName=\"/xl/theme/theme1.xml\" ContentType=\"%1theme+xml\"/>"
             "<Override PartName=\"/xl/styles.xml\" ContentType=\"%1spreadsheetml.styles+xml\"/>"
             "<Override PartName=\"/xl/sharedStrings.xml\" "
             "ContentType=\"%1spreadsheetml.sharedStrings+xml\"/>").arg(ct);
    // Repeats the count of WriteParts(): sheets in order, only those with a drawing. If the first
    // and third of three sheets have one, they are drawing1.xml and drawing2.xml. HasDrawing()
    // must therefore answer as it did when the sheets were written.
    int drawing = 0;
    for (auto &sheet : Worksheets.sheets()) {
        if (sheet->HasDrawing()) {
            t += QStringLiteral("<Override ContentType=\"%1drawing+xml\" "
                                "PartName=\"/xl/drawings/drawing%2.xml\"/>").arg(ct).arg(++drawing);
        }
    }
    // Every chart part of the workbook; only parts the package holds are named.
    for (int k = 1; outputPackage.contains(QStringLiteral("xl/charts/chart%1.xml").arg(k)); ++k) {
        // The loop ends at the first number the package lacks, so chart numbers must run without a
        // gap; with only chart1 and chart3 present, chart3 would go undeclared.
        t += QStringLiteral("<Override ContentType=\"%1drawingml.chart+xml\" "
                            "PartName=\"/xl/charts/chart%2.xml\"/>").arg(ct).arg(k);
    }
    t += QStringLiteral(
             "<Override PartName=\"/docProps/core.xml\" "
             "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
             "<Override PartName=\"/docProps/app.xml\" "
             "ContentType=\"%1extended-properties+xml\"/></Types>").arg(ct);
    outputPackage.AddTextEntry(QStringLiteral("[Content_Types].xml"), t);
}

// Writes the document summary, whose sheet titles must be the same "Sheet1", "Sheet2" and so on
// that WriteWorkbookPart() gives.
void XlsWorkbook::WriteAppProperties()
{
    const int n = Worksheets.Count();
    QString t = kXmlDeclaration;
    // The sheet count fills both places marked %1: the number beside the heading and the size of
    // the title vector, which has to equal the number of titles appended below.
    t += QStringLiteral(
             "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "extended-properties\" xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/"
             "2006/docPropsVTypes\"><Application>Microsoft Excel</Application>"
             "<DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
             "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>"
             "ワークシート</vt:lpstr></vt:variant><vt:variant><vt:i4>%1</vt:i4></vt:variant>"
             "</vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"%1\" "
             "baseType=\"lpstr\">").arg(n);
    for (int k = 1; k <= n; ++k)
        t += QStringLiteral("<vt:lpstr>Sheet%1</vt:lpstr>").arg(k);
    t += QLatin1String("</vt:vector></TitlesOfParts><Company>norvale Company</Company>"
                       "<LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
                       "<HyperlinksChanged>false</HyperlinksChanged>"
                       "<AppVersion>12.0000</AppVersion></Properties>");
    outputPackage.AddTextEntry(QStringLiteral("docProps\\app.xml"), t);
}

void XlsWorkbook::WriteCoreProperties()
{
    // The format ends in a plain Z, which stands for UTC, so the time is converted first: 09:30 at
    // UTC+9 is written as 00:30:00Z. The same text serves as the created and the modified time.
    const QString when = output::outputTimestamp().toUTC().toString(
        QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    QString t = kXmlDeclaration;
    t += QStringLiteral(
             "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
             "metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
             "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
             "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
             "<dc:creator>TavrinReport</dc:creator><cp:lastModifiedBy>TavrinReport"
             "</cp:lastModifiedBy><dcterms:created xsi:type=\"dcterms:W3CDTF\">%1"
             "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">%1"
             "</dcterms:modified></cp:coreProperties>").arg(when);
    outputPackage.AddTextEntry(QStringLiteral("docProps\\core.xml"), t);
}

namespace {

// Builds the heading fonts (major) or the body fonts of the theme: the Latin face from the caller,
// then one face per script from the table.
QString fontCollection(const char *latin, bool major)
{
    struct Script {
        const char *script;
        const char *majorFace;
        const char *minorFace;
    };
    // Most scripts have the same face in both columns. Where they differ the flag decides: Khmr
    // gives MoolBoran for the major fonts and DaunPenh for the minor ones.
    static const Script kScripts[] = {
        {"Jpan", "ＭＳ Ｐゴシック", "ＭＳ Ｐゴシック"}, {"Hang", "?? ??", "?? ??"},
        {"Hans", "宋体", "宋体"}, {"Hant", "新細明體", "新細明體"},
        {"Arab", "Times New Roman", "Arial"}, {"Hebr", "Times New Roman", "Arial"},
        {"Thai", "Tahoma", "Tahoma"}, {"Ethi", "Nyala", "Nyala"}, {"Beng", "Vrinda", "Vrinda"},
        {"Gujr", "Shruti", "Shruti"}, {"Khmr", "MoolBoran", "DaunPenh"},
        {"Knda", "Tunga", "Tunga"}, {"Guru", "Raavi", "Raavi"}, {"Cans", "Euphemia", "Euphemia"},
        {"Cher", "Plantagenet Cherokee", "Plantagenet Cherokee"},
        {"Yiii", "Microsoft Yi Baiti", "Microsoft Yi Baiti"},
        {"Tibt", "Microsoft Himalaya", "Microsoft Himalaya"}, {"Thaa", "MV Boli", "MV Boli"},
        {"Deva", "Mangal", "Mangal"}, {"Telu", "Gautami", "Gautami"}, {"Taml", "Latha", "Latha"},
        {"Syrc", "Estrangelo Edessa", "Estrangelo Edessa"}, {"Orya", "Kalinga", "Kalinga"},
        {"Mlym", "Kartika", "Kartika"}, {"Laoo", "DokChampa", "DokChampa"},
        {"Sinh", "Iskoola Pota", "Iskoola Pota"}, {"Mong", "Mongolian Baiti", "Mongolian Baiti"},
        {"Viet", "Times New Roman", "Arial"}, {"Uigh", "Microsoft Uighur", "Microsoft Uighur"},
        {"Geor", "Sylfaen", "Sylfaen"},
    };
    const QLatin1String tag(major ? "majorFont" : "minorFont");
    QString t = QStringLiteral("<a:%1><a:latin typeface=\"%2\"/><a:ea typeface=\"\"/>"
                               "<a:cs typeface=\"\"/>").arg(tag, QLatin1String(latin));
    for (const Script &s : kScripts) {
        // The script tags are plain ASCII, but some faces are Japanese or Chinese, so the faces
        // are decoded as UTF-8; read as Latin-1 they would be garbled.
        t += QStringLiteral("<a:font script=\"%1\" typeface=\"%2\"/>")
                 .arg(QLatin1String(s.script),
                      QString::fromUtf8(major ? s.majorFace : s.minorFace));
    }
    return t + QStringLiteral("</a:%1>").arg(tag);
}

// One stop of a gradient. pos is in thousandths of a percent, so 35000 is 35 %. mods is inserted
// as ready markup and alters phClr, the placeholder for the colour of the shape that uses the
// style.
QString colourStop(int pos, const char *mods)
{
    return QStringLiteral("<a:gs pos=\"%1\"><a:schemeClr val=\"phClr\">%2</a:schemeClr></a:gs>")
        .arg(pos).arg(QLatin1String(mods));
}

// A black outer shadow. dist is in EMU, 12700 to the point, so 20000 is about 1.6 pt; alpha is in
// thousandths of a percent, so 38000 is 38 % opaque. The direction is in 60000ths of a degree:
// 5400000 is 90 degrees, straight down.
QString shadow(int dist, int alpha)
{
    return QStringLiteral("<a:outerShdw blurRad=\"40000\" dist=\"%1\" dir=\"5400000\" "
                          "rotWithShape=\"0\"><a:srgbClr val=\"000000\"><a:alpha val=\"%2\"/>"
                          "</a:srgbClr></a:outerShdw>").arg(dist).arg(alpha);
}

// Puts the theme together from fixed text; nothing in it depends on the workbook. The schema fixes
// the order of colours, fonts and formats, and wants at least three entries in each of the four
// style lists.
QString themeText()
{
    QString t = kXmlDeclaration;
    // The theme's name is Japanese: a UTF-16 literal, not Latin-1 bytes.
    t += QStringLiteral("<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                        "name=\"Office テーマ\"><a:themeElements><a:clrScheme name=\"Office\">"
                        "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
                        "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>");
    // The order of the rows is the order the schema demands after dk1 and lt1, so the table must
    // not be sorted or regrouped.
    static const char *const kColours[][2] = {
        {"dk2", "1F497D"}, {"lt2", "EEECE1"}, {"accent1", "4F81BD"}, {"accent2", "C0504D"},
        {"accent3", "9BBB59"}, {"accent4", "8064A2"}, {"accent5", "4BACC6"},
        {"accent6", "F79646"}, {"hlink", "0000FF"}, {"folHlink", "800080"},
    };
    for (const auto &c : kColours) {
        t += QStringLiteral("<a:%1><a:srgbClr val=\"%2\"/></a:%1>")
                 .arg(QLatin1String(c[0]), QLatin1String(c[1]));
    }
    t += QLatin1String("</a:clrScheme><a:fontScheme name=\"Office\">");
    // The major fonts must come before the minor ones.
    t += fontCollection("Cambria", true) + fontCollection("Calibri", false);
    t += QLatin1String("</a:fontScheme><a:fmtScheme name=\"Office\"><a:fillStyleLst>"
                       "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
                       "<a:gradFill rotWithShape=\"1\"><a:gsLst>");
    t += colourStop(0, "<a:tint val=\"50000\"/><a:satMod val=\"300000\"/>");
    t += colourStop(35000, "<a:tint val=\"37000\"/><a:satMod val=\"300000\"/>");
    t += colourStop(100000, "<a:tint val=\"15000\"/><a:satMod val=\"350000\"/>");
    t += QLatin1String("</a:gsLst><a:lin ang=\"16200000\" scaled=\"1\"/></a:gradFill>"
                       "<a:gradFill rotWithShape=\"1\"><a:gsLst>");
    t += colourStop(0, "<a:shade val=\"51000\"/><a:satMod val=\"130000\"/>");
    t += colourStop(80000, "<a:shade val=\"93000\"/><a:satMod val=\"130000\"/>");
    t += colourStop(100000, "<a:shade val=\"94000\"/><a:satMod val=\"135000\"/>");
    // Closes the third fill and opens the line styles. Widths are in EMU: 9525, 25400 and 38100
    // are 0.75, 2 and 3 pt.
    t += QLatin1String("</a:gsLst><a:lin ang=\"16200000\" scaled=\"0\"/></a:gradFill>"
                       "</a:fillStyleLst><a:lnStyleLst>"
                       "<a:ln w=\"9525\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill>"
                       "<a:schemeClr val=\"phClr\"><a:shade val=\"95000\"/>"
                       "<a:satMod val=\"105000\"/></a:schemeClr></a:solidFill>"
                       "<a:prstDash val=\"solid\"/></a:ln>"
                       "<a:ln w=\"25400\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill>"
                       "<a:schemeClr val=\"phClr\"/></a:solidFill><a:prstDash val=\"solid\"/>"
                       "</a:ln><a:ln w=\"38100\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\">"
                       "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
                       "<a:prstDash val=\"solid\"/></a:ln></a:lnStyleLst><a:effectStyleLst>");
    t += QLatin1String("<a:effectStyle><a:effectLst>") + shadow(20000, 38000)
         + QLatin1String("</a:effectLst></a:effectStyle>");
    t += QLatin1String("<a:effectStyle><a:effectLst>") + shadow(23000, 35000)
         + QLatin1String("</a:effectLst></a:effectStyle>");
    // The third effect has the same shadow as the second and adds a lit, bevelled edge; 63500 by
    // 25400 EMU is 5 by 2 pt.
    t += QLatin1String("<a:effectStyle><a:effectLst>") + shadow(23000, 35000)
         + QLatin1String("</a:effectLst><a:scene3d><a:camera prst=\"orthographicFront\">"
                         "<a:rot lat=\"0\" lon=\"0\" rev=\"0\"/></a:camera>"
                         "<a:lightRig rig=\"threePt\" dir=\"t\"><a:rot lat=\"0\" lon=\"0\" "
                         "rev=\"1200000\"/></a:lightRig></a:scene3d><a:sp3d>"
                         "<a:bevelT w=\"63500\" h=\"25400\"/></a:sp3d></a:effectStyle>"
                         "</a:effectStyleLst><a:bgFillStyleLst>"
                         "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
                         "<a:gradFill rotWithShape=\"1\"><a:gsLst>");
    t += colourStop(0, "<a:tint val=\"40000\"/><a:satMod val=\"350000\"/>");
    t += colourStop(40000, "<a:tint val=\"45000\"/><a:shade val=\"99000\"/>"
                           "<a:satMod val=\"350000\"/>");
    t += colourStop(100000, "<a:shade val=\"20000\"/><a:satMod val=\"255000\"/>");
    // The insets shrink the focus of the circular gradient to a point: 50 % from left and right is
    // the middle, and -80 % from the top with 180 % from the bottom lies above the shape. The last
    // fill uses 50 % on all four sides, which is the shape's centre.
    t += QLatin1String("</a:gsLst><a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"-80000\" "
                       "r=\"50000\" b=\"180000\"/></a:path></a:gradFill>"
                       "<a:gradFill rotWithShape=\"1\"><a:gsLst>");
    t += colourStop(0, "<a:tint val=\"80000\"/><a:satMod val=\"300000\"/>");
    t += colourStop(100000, "<a:shade val=\"30000\"/><a:satMod val=\"200000\"/>");
    t += QLatin1String("</a:gsLst><a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"50000\" "
                       "r=\"50000\" b=\"50000\"/></a:path></a:gradFill></a:bgFillStyleLst>"
                       "</a:fmtScheme></a:themeElements><a:objectDefaults/>"
                       "<a:extraClrSchemeLst/></a:theme>");
    return t;
}

} // namespace

// The entry name must stay in step with the theme target in WriteWorkbookRels() and the override
// in WriteContentTypes().
void XlsWorkbook::WriteTheme()
{
    outputPackage.AddTextEntry(QStringLiteral("xl\\theme\\theme1.xml"), themeText());
}

} // namespace output::excel
