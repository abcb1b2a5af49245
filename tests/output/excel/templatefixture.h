/*
 * Builds the bytes of a small spreadsheet package in memory, for tests that need a template to
 * read. makeTemplate picks one of two shapes from its macro flag, adds the parts one by one to an
 * XlsxPackage and returns the zipped bytes; contentTypes supplies the type list and sheet the
 * worksheet XML. The parts refer to each other by name and by relationship id, so a part that is
 * added, dropped or renamed must be changed wherever else it is named. No state is kept between
 * calls.
 */
#pragma once
// Excel template fixtures written with the package writer: a three-sheet
// template (.xltx with shared strings, a formula sheet and a calculation
// chain, or .xltm with a macro part and no shared strings).

#include "output/excel/xlsxpackage.h"

#include <QByteArray>
#include <QString>

namespace templatefixture {

using output::excel::XlsxPackage;

// A whole attribute with its name and quotes, so the %1 it replaces stands bare inside an opening
// tag.
inline const char *kMainNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// mainType comes without its application/ prefix, which is added below. The two flags must agree
// with the parts makeTemplate writes, or the list would name a part that is absent or leave one
// untyped.
inline QString contentTypes(const char *mainType, bool sharedStrings, bool macro)
{
    QString t = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
        "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    // The macro part gets its type through the bin extension; no Override names it.
    if (macro)
        t += QStringLiteral("<Default Extension=\"bin\" ContentType=\"application/"
                            "vnd.ms-office.vbaProject\"/>");
    t += QStringLiteral("<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/%1\"/>")
             .arg(QLatin1String(mainType));
    // Three is also the count in the relationship loop and in the sheet entries of makeTemplate,
    // so they change together.
    for (int i = 1; i <= 3; ++i)
        t += QStringLiteral("<Override PartName=\"/xl/worksheets/sheet%1.xml\" ContentType="
                            "\"application/vnd.openxmlformats-officedocument.spreadsheetml."
                            "worksheet+xml\"/>").arg(i);
    // One flag covers both parts because makeTemplate writes them together or not at all.
    if (sharedStrings)
        t += QStringLiteral("<Override PartName=\"/xl/sharedStrings.xml\" ContentType="
                            "\"application/vnd.openxmlformats-officedocument.spreadsheetml."
                            "sharedStrings+xml\"/>"
                            "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
                            "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>");
    return t + QStringLiteral("</Types>");
}

// rows is raw XML and must arrive escaped. after lands between sheetData and pageMargins, where
// the worksheet schema expects elements such as mergeCells. The dimension is the fixed text A1:B2,
// whatever rows holds.
inline QString sheet(const QString &rows, const QString &after = {})
{
    // All three values go in through one arg call, which replaces them in a single pass. Chained
    // calls would scan the inserted rows again and take a %2 or %3 in a cell text for a place
    // marker.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                          "<worksheet %1><dimension ref=\"A1:B2\"/><sheetViews><sheetView "
                          "workbookViewId=\"0\"/></sheetViews><cols><col min=\"1\" max=\"1\" "
                          "width=\"20\" customWidth=\"1\"/></cols><sheetData>%2</sheetData>%3"
                          "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                          "header=\"0.3\" footer=\"0.3\"/></worksheet>")
        .arg(QLatin1String(kMainNs), rows, after);
}

// Three sheets; sheet 1 holds formulas, sheet 2 receives the data and holds
// `dataSheetRows` of its own.
inline QByteArray makeTemplate(bool macro,
                               const QString &dataSheetRows =
                                   QStringLiteral("<row r=\"1\"><c r=\"A1\"><v>99</v></c></row>"))
{
    const bool strings = !macro;
    XlsxPackage p;
    p.AddTextEntry(QStringLiteral("[Content_Types].xml"),
                   contentTypes(macro ? "vnd.ms-excel.template.macroEnabled.main+xml"
                                      : "vnd.openxmlformats-officedocument.spreadsheetml."
                                        "template.main+xml",
                                strings, macro));
    p.AddTextEntry(QStringLiteral("_rels\\.rels"),
                   QStringLiteral("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas."
                                  "openxmlformats.org/package/2006/relationships\"><Relationship "
                                  "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                                  "officeDocument/2006/relationships/officeDocument\" "
                                  "Target=\"xl/workbook.xml\"/></Relationships>"));
    // The r:id values have to match the ids built for the relationships below; the sheet order
    // here decides which sheet is the first, second and third.
    p.AddTextEntry(QStringLiteral("xl/workbook.xml"),
                   QStringLiteral("<?xml version=\"1.0\"?><workbook %1 xmlns:r=\"http://schemas."
                                  "openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                                  "<sheet name=\"売上\" sheetId=\"1\" r:id=\"rId1\"/>"
                                  "<sheet name=\"Data\" sheetId=\"2\" r:id=\"rId2\"/>"
                                  "<sheet name=\"集計\" sheetId=\"3\" r:id=\"rId3\"/>"
                                  "</sheets></workbook>").arg(QLatin1String(kMainNs)));
    QString rels = QStringLiteral("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas."
                                  "openxmlformats.org/package/2006/relationships\">");
    // For i = 2 this gives rId2 pointing to worksheets/sheet2.xml. Targets are relative to the
    // folder xl, so they carry no xl/ in front.
    for (int i = 1; i <= 3; ++i)
        rels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats."
                               "org/officeDocument/2006/relationships/worksheet\" Target=\""
                               "worksheets/sheet%1.xml\"/>").arg(i);
    // Ids 7 and 8 leave 4 to 6 free, so the ids in use are not an unbroken run.
    if (strings)
        rels += QStringLiteral("<Relationship Id=\"rId7\" Type=\"http://schemas."
                               "openxmlformats.org/officeDocument/2006/relationships/"
                               "sharedStrings\" Target=\""
                               "sharedStrings.xml\"/><Relationship Id=\"rId8\" Type=\"http://"
                               "schemas.openxmlformats.org/officeDocument/2006/relationships/"
                               "calcChain\" Target=\"calcChain.xml\"/>");
    p.AddTextEntry(QStringLiteral("xl/_rels/workbook.xml.rels"),
                   rels + QStringLiteral("</Relationships>"));
    // A1 carries a stored result that agrees with its formula, 1 + 2 = 3, while A2 has a formula
    // with an empty value element. Both forms are there for a reader to meet.
    p.AddTextEntry(QStringLiteral("xl/worksheets/sheet1.xml"),
                   sheet(QStringLiteral("<row r=\"1\"><c r=\"A1\"><f>SUM(B1:B2)</f><v>3</v></c>"
                                        "<c r=\"B1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\">"
                                        "<f>B1*2</f><v/></c><c r=\"B2\"><v>2</v></c></row>")));
    // The merge D1:E1 lies beside the default row's single cell A1, so data written to columns A
    // to C does not touch it.
    p.AddTextEntry(QStringLiteral("xl/worksheets/sheet2.xml"),
                   sheet(dataSheetRows,
                         QStringLiteral("<mergeCells count=\"1\"><mergeCell ref=\"D1:E1\"/>"
                                        "</mergeCells>")));
    p.AddTextEntry(QStringLiteral("xl/worksheets/sheet3.xml"), sheet(QString()));
    if (strings) {
        // The three items differ in form: plain text, text with an escaped ampersand and preserved
        // spaces, and a rich text run. uniqueCount has to equal the number of si items.
        p.AddTextEntry(QStringLiteral("xl/sharedStrings.xml"),
                       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" "
                                      "standalone=\"yes\"?>\n<sst %1 count=\"5\" "
                                      "uniqueCount=\"3\">"
                                      "<si><t>品名</t></si>"
                                      "<si><t xml:space=\"preserve\">A&amp;B</t></si>"
                                      "<si><r><t>太字</t></r></si></sst>")
                           .arg(QLatin1String(kMainNs)));
        p.AddTextEntry(QStringLiteral("xl/calcChain.xml"),
                       QStringLiteral("<?xml version=\"1.0\"?><calcChain %1><c r=\"A1\" i=\"1\"/>"
                                      "</calcChain>").arg(QLatin1String(kMainNs)));
    }
    // The length is passed explicitly: four escaped bytes and the five letters of the word make 9.
    if (macro)
        p.AddBinaryEntry(QStringLiteral("xl/vbaProject.bin"),
                         QByteArray("\xD0\xCF\x11\xE0macro", 9));
    return p.ZipBytes();
}

} // namespace templatefixture
