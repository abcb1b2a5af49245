// The form-file writer: the sections of the form's own settings in the
// writer's order, fonts, the image list, groups and locks, and the packed
// file itself. Object records are in formwriter_objects.cpp.

#include "engine/model/formwriter.h"

#include "engine/model/objectkind.h"

#include "engine/base/formgrammar.h"
#include "engine/base/numtext.h"
#include "engine/model/printobjs.h"
#include "engine/base/printpassword.h"
#include "engine/base/textfile.h"
#include "engine/model/formdocument.h"
#include "platform/cnumber.h"
#include "platform/dc/gdiobjects.h"
#include "platform/paths.h"
#include "platform/rds.h"

#include <algorithm>
#include <cmath>

using namespace formfile;

namespace {

// QString::number ignores the locale, so the file gets bare digits such as 12000 with no group
// separator that a comma-separated line could mistake for a field end.
QString num(long long value)
{
    return QString::number(value);
}

// "@Key", one value line, an empty line.
void oneValueSection(QString &out, const char16_t *key, const QString &value)
{
    // The value goes out exactly as given. A line break inside it would end the value line early,
    // so callers whose text may hold one escape it first.
    out += QString::fromUtf16(key) + u'\n' + value + QStringLiteral("\n\n");
}

// Joins with commas in container order and keeps zeros, so {1, 0, 5} gives "1,0,5". An empty
// container gives an empty text. Testing the text for emptiness is enough to place the commas
// because num never returns an empty string.
template <typename Container>
QString joinNumbers(const Container &values)
{
    QString text;
    for (const auto &v : values) {
        if (!text.isEmpty())
            text += u',';
        text += num(v);
    }
    return text;
}

// Up to four column numbers, stopping at the first -1.
QString columnList(const std::array<int, 4> &columns)
{
    QString text;
    for (int c : columns) {
        // Nothing after the first -1 is looked at: {3, 5, -1, 7} gives "3,5". Callers test element
        // 0 against -1 beforehand, so their letter never stands in the file without a column
        // behind it.
        if (c == -1)
            break;
        if (!text.isEmpty())
            text += u',';
        text += num(c);
    }
    return text;
}

// A stored multi-line text as one line: each CR LF a comma, one trailing
// comma dropped.
QString linesAsCommas(QString text)
{
    // "a\r\nb\r\n" becomes "a,b," and then "a,b". A lone LF is not converted, and of two trailing
    // empty lines only one comma is dropped, so "a\r\n\r\n" leaves "a,".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(","));
    if (text.endsWith(u','))
        text.chop(1);
    return text;
}

QString folderOf(const QString &path)
{
    // The later of the two separators wins, so mixed paths such as "C:/forms\a" cut at the
    // backslash. lastIndexOf gives -1 when a separator is absent, and only when both are absent is
    // the result empty for want of a folder.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut >= 0 ? path.first(cut) : QString();
}

// Whether the form came from an editor older than this one (major version
// below 8). A form without a version text is asked about too: nothing says
// which editor made it.
bool isOlderEditorVersion(const QString &version)
{
    if (version.isEmpty())
        return true;
    return parseInt(version) < 8;
}

} // namespace

// Without a context from the caller the writer works with its own m_ownContext, so the rest of the
// class can use m_context without asking which constructor ran.
CFormWriter::CFormWriter(FormDocument &doc) : m_doc(doc), m_context(m_ownContext)
{
}

CFormWriter::CFormWriter(FormDocument &doc, FormWriteContext &context)
    : m_doc(doc), m_context(context)
{
}

// Depends on m_targetFolder, which FormText sets from the target path; while that is empty every
// path comes back unchanged. The slash belongs to the compared prefix: with the folder "C:/forms",
// "C:/forms/img/x.png" becomes "img/x.png", while "C:/forms2/x.png" stays whole.
QString CFormWriter::relativeToTarget(const QString &path) const
{
    if (!m_targetFolder.isEmpty() && path.startsWith(m_targetFolder + u'/'))
        return path.sliced(m_targetFolder.size() + 1);
    return path;
}

// ------------------------------------------------------------ sections

void CFormWriter::WriteHeader(QString &out) const
{
    const FormDocument &e = m_doc;
    oneValueSection(out, u"@EditorVer", e.header.m_szEditorVersion);
    // The form's own number, kept as the file gave it.
    if (e.header.m_nEditUserVersion != 0)
        oneValueSection(out, u"@EditUserVer", num(e.header.m_nEditUserVersion));
    oneValueSection(out, u"@ExcelConvInfo", joinNumbers(e.output.m_excelConv));
    QString option;
    // Each number brings its own trailing comma, the last one too, because the texts follow on the
    // same line. The loop over the texts therefore adds commas only between them.
    for (double v : e.output.m_excelOptionValues)
        option += QString::fromLatin1(platform::formatFixed(v, 6)) + u',';
    for (size_t i = 0; i < e.output.m_excelOptionTexts.size(); ++i) {
        if (i)
            option += u',';
        option += plainOrQuotedText(e.output.m_excelOptionTexts[i]);
    }
    oneValueSection(out, u"@ExcelOptionInfo", option);
    // Written whenever a value differs from what a form without the section
    // reads (HTML output off, 0, 100 %, SVG): the HTML run draws by all four
    // values, so a form whose output switch is off keeps its drawing method
    // and resolution through a save.
    if (e.output.m_htmlConv != OutputSettings::kHtmlConvDefaults) {
        out += u'\n';
        oneValueSection(out, u"@HtmlConvInfo", joinNumbers(e.output.m_htmlConv));
    }
}

// Writes everything a control form has after the header, since FormText stops once this returns.
// Types 1, 2 and 4 share the "@CtrlForm" section, type 3 has a section of its own.
void CFormWriter::WriteControlForm(QString &out)
{
    FormDocument &e = m_doc;
    if (e.control.m_nCtrlFormType == 3) {
        out += QStringLiteral("@ExcelTenplCtrlForm\n");
        if (e.control.m_nSkipData)
            out += QStringLiteral("$SkipData,1\n");
        out += QStringLiteral("$m_ExcelTmpName,") + escapeLineBreaks(e.control.m_strExcelTmpName) + u'\n';
        out += QStringLiteral("$XslTmpOperatPath,") + escapeLineBreaks(e.control.m_strXslTmpOperatPath)
               + u'\n';
        out += QStringLiteral("$XslTmpSheetIdx,") + escapeLineBreaks(e.control.m_strXslTmpSheetIdx)
               + u'\n';
        // Type 3 ends here, so its file has no spool type, form list, distribution or fonts.
        return;
    }
    out += QStringLiteral("@CtrlForm\n$CtrlFormType,") + num(e.control.m_nCtrlFormType) + u'\n';
    if (e.control.m_nCtrlFormType == 1) {
        // The file counts this column one higher than memory does: 0 is written as 1, and -1 as 0.
        // A reader of the section has to take the one off again.
        out += QStringLiteral("$FormColm,") + num(e.control.m_nFormColm + 1) + u'\n';
        if (!e.control.m_strDefaultForm.isEmpty())
            out += QStringLiteral("$DefaultForm,") + e.control.m_strDefaultForm + u'\n';
    } else if (e.control.m_nCtrlFormType == 2 && (e.control.m_nMultBreakColm >= 0 || e.control.m_nMultBreakColm2 != 0)) {
        // Only the first number is shifted by one; the second is written as it is stored. With 2
        // and 5 the line is "$MultBreakColm,3,5", and with -1 and 4 it is "$MultBreakColm,0,4".
        out += QStringLiteral("$MultBreakColm,") + num(e.control.m_nMultBreakColm + 1) + u','
               + num(e.control.m_nMultBreakColm2) + u'\n';
    }
    if (e.control.m_nSkipData == 1)
        out += QStringLiteral("$SkipData,1\n");
    if (e.control.m_nSerialPageFg >= 1)
        out += QStringLiteral("$SerialPageFg,") + num(e.control.m_nSerialPageFg) + u'\n';
    if (e.control.m_nMacroFg == 1)
        out += QStringLiteral("$MacroFg,1\n");
    // Unlike its neighbours this line has no condition, so a spool type of 0 appears in the file
    // too.
    out += QStringLiteral("$SpoolTyp,") + num(e.control.m_nSpoolTyp) + u'\n';
    if (e.control.m_nCtrlFormArar)
        out += QStringLiteral("$CtrlFormArar,1\n");
    if (!e.control.m_ctrlForms.empty()) {
        out += QStringLiteral("$FormList\n");
        // The order on the line differs from the order in CTRLFORM: the option number comes last.
        // An entry with data "A", file "a.x" and kind 1 gives "A,a.x,1", and an absent kind is
        // written as -1.
        for (const CTRLFORM &entry : e.control.m_ctrlForms)
            out += entry.data + u',' + entry.formFile + u',' + num(entry.kind) + u'\n';
    }
    // The empty line ends the section, list included, and must come before WriteDistribute starts
    // the next one.
    out += u'\n';
    WriteDistribute(out, true);
    // FormText does not reach its own WriteFonts call for a control form, so this is where type 4
    // gets its font section.
    if (e.control.m_nCtrlFormType == 4)
        WriteFonts(out);
}

// The sheet type selects which layout sections appear; values belonging to another sheet type stay
// in memory but do not reach the file.
void CFormWriter::WriteLayout(QString &out) const
{
    const FormDocument &e = m_doc;
    if (e.options.m_bTileMode) {
        QString tiles;
        for (const CTyleObject *tile : e.m_tiles) {
            if (!tiles.isEmpty())
                tiles += u',';
            const RECT &r = tile->m_rcTile;
            // The order is top, left, bottom, right, which is not the field order of RECT. Tile 1
            // with left 0, top 10, right 200, bottom 110 gives "N1:T10:L0:B110:R200". With tile
            // mode on and no tiles the section is still written, with an empty value line.
            tiles += u'N' + num(tile->m_nTileNo) + QStringLiteral(":T") + num(r.top)
                     + QStringLiteral(":L") + num(r.left) + QStringLiteral(":B") + num(r.bottom)
                     + QStringLiteral(":R") + num(r.right);
        }
        oneValueSection(out, u"@TyleMode", tiles);
    }
    if (e.locks.m_bFormLock)
        oneValueSection(out, u"@Lock", QStringLiteral("1"));
    switch (e.layout.m_nSheetType) {
    case 1:
        // The seven numbers are positional, with the start Y before the start X, and the section
        // ends with two empty lines instead of one.
        out += QStringLiteral("@SeetType\n")
               + joinNumbers(std::array<int, 7>{e.layout.m_nStickerCols, e.layout.m_nStickerRows,
                                                e.layout.m_nStickerWidth, e.layout.m_nStickerHeight,
                                                e.layout.m_nStickerStartY, e.layout.m_nStickerStartX,
                                                e.layout.m_nStickerOrder})
               + QStringLiteral("\n\n\n");
        // Both label dimensions must be set; with either one 0 the whole section is left out,
        // shape and corner included. Height stands before width here.
        if (e.paper.m_nLabelHeight != 0 && e.paper.m_nLabelWidth != 0)
            oneValueSection(out, u"@PrintSize",
                            joinNumbers(std::array<int, 6>{e.paper.m_nLabelShape, e.paper.m_nLabelCorner,
                                                           e.paper.m_nLabelLeft, e.paper.m_nLabelTop,
                                                           e.paper.m_nLabelHeight, e.paper.m_nLabelWidth}));
        if (e.layout.m_nStickerCountColumn >= 1)
            oneValueSection(out, u"@SeelPrintCntColm", num(e.layout.m_nStickerCountColumn));
        break;
    case 2: {
        // The fixed numbers come first, then optional parts marked by a letter, so a part can be
        // absent without moving the others.
        QString line = joinNumbers(e.layout.m_nLadderValues);
        // The stripe colour and the stripe start are written only under B1. With the stripe
        // switched off, a colour still held in memory does not go to the file.
        if (e.layout.m_bLadderStripe) {
            line += QStringLiteral(",B1");
            if (e.layout.m_clrLadderStripe != kColorNotSet)
                line += QStringLiteral(",C") + colorText(e.layout.m_clrLadderStripe);
            if (e.layout.m_bLadderStripeStart)
                line += QStringLiteral(",S1");
        }
        if (e.layout.m_bLadderT)
            line += QStringLiteral(",T1");
        oneValueSection(out, u"@LadderType", line);
        if (!e.layout.m_ladderGroups.empty()) {
            out += QStringLiteral("@LadderGroup\n");
            for (const auto &group : e.layout.m_ladderGroups) {
                // Five numbers, then one ",:" part per tag: heights 500 and 300, a page break and
                // the tags CODE and NAME give "500,300,1,0,0,:CODE,:NAME". The tag count and the
                // two positions computed by the layout are not stored.
                out += joinNumbers(std::array<int, 5>{group->m_nHeaderHeight,
                                                      group->m_nFooterHeight, group->m_bPageBreak,
                                                      group->m_bHeaderEachPage,
                                                      group->m_bFooterFirst});
                // The first empty tag ends the list, matching how m_nBreakTagCount is defined; a
                // tag placed after a gap is not written.
                for (const QString &tag : group->m_strBreakTags) {
                    if (tag.isEmpty())
                        break;
                    out += QStringLiteral(",:") + tag;
                }
                out += u'\n';
            }
            out += u'\n';
        }
        break;
    }
    case 4: {
        // With both widths 100 and no second cross table the line is "100"; with a sub width of 80
        // it is "100,80".
        QString line = num(e.layout.m_nCrossWidth);
        // The sub table's limit is kept when it has its own value too.
        if (e.m_pCrossTables[1] || e.layout.m_nCrossSubWidth != e.layout.m_nCrossWidth)
            line += u',' + num(e.layout.m_nCrossSubWidth);
        oneValueSection(out, u"@ClossType", line);
        break;
    }
    // A plain form, sheet type 0, has no layout section of its own; the two table flags below are
    // still written for it.
    default:
        break;
    }
    if (e.layout.m_bTblHedCr == 1)
        oneValueSection(out, u"@tblHedCr", QStringLiteral("1"));
    if (e.layout.m_bTblCrSpool == 1)
        oneValueSection(out, u"@tblCrSpool", QStringLiteral("1"));
}

void CFormWriter::WritePaperAndGrid(QString &out) const
{
    const FormDocument &e = m_doc;
    // The first five fields are positional and always present, with height before width and "A4"
    // standing in for an empty name. The letter parts that follow appear only when they differ
    // from the defaults tested here.
    QString paper = (e.paper.m_szPaperName.isEmpty() ? QStringLiteral("A4") : e.paper.m_szPaperName) + u','
                    + num(e.paper.m_nOrientation) + u',' + num(e.paper.m_nPaperHeight) + u','
                    + num(e.paper.m_nPaperWidth) + u',' + (e.paper.m_bShrinkOnPrint == 1 ? u'1' : u'0');
    // The fill area is only written together with a paper colour, since both sit in the same part
    // of the line.
    if (e.paper.m_clrPaper != kColorNotSet)
        paper += QStringLiteral(",C") + colorText(e.paper.m_clrPaper) + QStringLiteral(",F")
                 + num(e.paper.m_nPaperFillArea);
    if (e.paper.m_nFirstPageNumber != 1)
        paper += QStringLiteral(",P") + num(e.paper.m_nFirstPageNumber);
    if (e.paper.m_nTemplateShow != 0)
        paper += QStringLiteral(",M") + num(e.paper.m_nTemplateShow);
    // One part carries three numbers divided by colons, so the commas still separate whole parts:
    // count 2, margin 100 and pitch 500 give ",T2:100:500". With a count of 0, margin and pitch
    // are left out.
    if (e.paper.m_nFoldCount != 0)
        paper += QStringLiteral(",T") + num(e.paper.m_nFoldCount) + u':' + num(e.paper.m_nFoldMargin) + u':'
                 + num(e.paper.m_nFoldPitch);
    oneValueSection(out, u"@PaperSize", paper);

    // Works on a copy, so asking the view for its grid leaves the document's stored grid as it
    // was. Without a view the stored grid is what gets written.
    SnapGrid grid = e.options.m_snapGrid;
    if (e.m_pView)
        e.m_pView->GetSnapGrid(&grid);
    oneValueSection(out, u"@SectionSize",
                    NumberToText(grid.pitchX) + u',' + NumberToText(grid.pitchY) + u','
                        + num(grid.unit) + u',' + NumberToText(grid.originX) + u','
                        + NumberToText(grid.originY));
    if (e.underlay.m_nOemLogoMode != 0)
        oneValueSection(out, u"@OEMLogo",
                        num(e.underlay.m_nOemLogoMode) + u',' + escapeLineBreaks(e.underlay.m_strOemLogo));
    if (e.options.m_bCsvOut)
        oneValueSection(out, u"@CsvOutFg", num(e.options.m_bCsvOut));
    if (e.options.m_bSpoolSep)
        oneValueSection(out, u"@SpoolSepFg", num(e.options.m_bSpoolSep));
}

// Serves both WriteData and WriteControlForm. For a control form it needs stronger grounds to
// write the section and leaves out the H, B and N lines; the rest of the section is the same for
// both.
void CFormWriter::WriteDistribute(QString &out, bool controlForm) const
{
    const FormDocument &e = m_doc;
    const bool triple = e.data.m_nDistTriples[0] != 0;
    // These settings justify the section for either kind of form. The ones added in the next
    // condition count only for an ordinary form: with nothing but 2 skip lines set, an ordinary
    // form gets the section and a control form gets none.
    const bool tail = !e.data.m_strDistText.isEmpty() || triple || e.data.m_nDistMode == 1
                      || e.data.m_nDistMode == 2 || e.data.m_bDistTopForm;
    const bool any = tail || !e.data.m_strDistHeader.isEmpty() || !e.data.m_strDistSetting.isEmpty()
                     || e.data.m_bDistTagData || e.data.m_nDistSkipLines >= 1 || e.data.m_nDistBreak[0] != -1
                     || e.data.m_nDistSlide[0] != -1;
    if (controlForm ? !tail : !any)
        return;
    out += QStringLiteral("@Distribute\n");
    QString header = e.data.m_strDistHeader;
    // Trailing blanks, line ends and ideographic spaces (U+3000) go before the conversion to
    // commas, otherwise they would end up as empty or blank columns. "A\r\nB\r\n  " comes out as
    // "A,B".
    while (!header.isEmpty() && (header.back() == u' ' || header.back() == u'\r'
                                 || header.back() == u'\n' || header.back() == QChar(0x3000)))
        header.chop(1);
    // The header line is always present directly under the section name. A lone comma takes its
    // place when there is no header, and also when tag data is on, whatever the header holds.
    if (header.isEmpty() || e.data.m_bDistTagData)
        out += QStringLiteral(",\n");
    else
        out += linesAsCommas(header) + u'\n';
    if (!controlForm) {
        if (!e.data.m_strDistSetting.isEmpty())
            out += u'H' + linesAsCommas(e.data.m_strDistSetting) + u'\n';
        if (e.data.m_nDistBreak[0] != -1)
            out += u'B' + columnList(e.data.m_nDistBreak) + u'\n';
        if (e.data.m_nDistSlide[0] != -1)
            out += u'N' + columnList(e.data.m_nDistSlide) + u'\n';
    }
    // The title-row line hangs on the skip lines: with fewer than 1 line to skip, the flag is not
    // written.
    if (e.data.m_nDistSkipLines >= 1) {
        out += u'S' + num(e.data.m_nDistSkipLines) + u'\n';
        if (e.data.m_bDistTitleRows)
            out += QStringLiteral("Y1\n");
    }
    if (!e.data.m_strDistText.isEmpty())
        out += u'P' + escapeLineBreaks(e.data.m_strDistText) + u'\n';
    if (e.data.m_bDistTagData)
        out += QStringLiteral("D1\nT") + num(e.data.m_nDistTagColumn) + QStringLiteral("\nA")
               + num(e.data.m_nDistValueColumn) + u'\n';
    if (triple) {
        QString line;
        // The array is read as up to six groups of three, ending at the first group that starts
        // with 0. 1, 2, 3, 4, 5, 6, 0 gives "R1,2,3,4,5,6". The first group is known to be filled
        // because triple was tested.
        for (size_t t = 0; t < 6 && e.data.m_nDistTriples[t * 3] != 0; ++t) {
            if (!line.isEmpty())
                line += u',';
            line += num(e.data.m_nDistTriples[t * 3]) + u',' + num(e.data.m_nDistTriples[t * 3 + 1]) + u','
                    + num(e.data.m_nDistTriples[t * 3 + 2]);
        }
        out += u'R' + line + u'\n';
    }
    // Modes 1 and 2 write the same values under different letters, M and E. Only mode 1 adds break
    // columns, up to the first 0: breaks 3, 5, 0 give ",B:3,B:5".
    if (e.data.m_nDistMode == 1) {
        out += u'M' + joinNumbers(e.data.m_nDistModeValues);
        for (int b : e.data.m_nDistModeBreaks) {
            if (b == 0)
                break;
            out += QStringLiteral(",B:") + num(b);
        }
        out += u'\n';
    } else if (e.data.m_nDistMode == 2) {
        out += u'E' + joinNumbers(e.data.m_nDistModeValues) + u'\n';
    }
    if (e.data.m_bDistTopForm)
        out += QStringLiteral("Z1\n");
    out += u'\n';
}

// Not const like most section writers, because it may leave the connection line in m_companion for
// WriteFormFile to store beside the form.
void CFormWriter::WriteData(QString &out)
{
    const FormDocument &e = m_doc;
    WriteDistribute(out, false);
    if (e.data.m_bRearrangeCsv)
        oneValueSection(out, u"@REARRENGCSV", QStringLiteral("R:1"));
    if (e.data.m_nAddCsvCount >= 1) {
        QString line = u'C' + num(e.data.m_nAddCsvCount);
        // The count is written as it stands, but the pairs are limited to the size of the array,
        // so a larger count cannot index past its end. Two pairs look like "C2,S1,T3,S2,T4".
        const int pairs = std::min(e.data.m_nAddCsvCount, int(e.data.m_nAddCsvS.size()));
        for (int i = 0; i < pairs; ++i)
            line += QStringLiteral(",S") + num(e.data.m_nAddCsvS[size_t(i)]) + QStringLiteral(",T")
                    + num(e.data.m_nAddCsvT[size_t(i)]);
        oneValueSection(out, u"@CSVADD", line);
    }
    // The connection text decides over the whole section: without it the SQL, the condition and
    // the fields are not written either.
    if (!e.data.m_strConnect.isEmpty()) {
        out += QStringLiteral("@DBSet\n");
        // The password stays out of the file: the host supplies it.
        const QString connect = StripConnectionPassword(e.data.m_strConnect);
        // In this case the form file gets no "Connect:" line at all. The text is only collected
        // here; nothing reaches the disk until the form file itself has been written.
        if (e.data.m_bConnectInQva)
            m_companion = QStringLiteral("Connect:") + connect + u'\n';
        else
            out += QStringLiteral("Connect:") + escapeLineBreaks(connect) + u'\n';
        out += QStringLiteral("sql:") + escapeLineBreaks(e.data.m_strSql) + u'\n';
        // Break and slide exclude each other here, and break wins when both are set. In
        // WriteDistribute both may be written.
        if (e.data.m_nDbBreak[0] != -1)
            out += QStringLiteral("Break:B") + columnList(e.data.m_nDbBreak) + u'\n';
        else if (e.data.m_nDbSlide[0] != -1)
            out += QStringLiteral("Break:N") + columnList(e.data.m_nDbSlide) + u'\n';
        if (!e.data.m_strWhere.isEmpty())
            out += QStringLiteral("where:") + escapeLineBreaks(e.data.m_strWhere) + u'\n';
        // One line per field, the name followed by its tags, with tags beyond kMaxDbFieldTags left
        // out. The list has no count or heading; the empty line after it marks its end.
        for (const DBFIELD &field : e.data.m_dbFields) {
            out += field.m_strName;
            for (qsizetype i = 0; i < field.m_tags.size() && i < kMaxDbFieldTags; ++i)
                out += u',' + field.m_tags[i];
            out += u'\n';
        }
        out += u'\n';
    }
    if (!e.locks.m_strSelectLockPassword.isEmpty())
        oneValueSection(out, u"@SelectLockPassword",
                        StoredPasswordText(e.locks.m_strSelectLockPassword));
    if (!e.locks.m_strPrintPassword.isEmpty())
        oneValueSection(out, u"@PWord", StoredPasswordText(e.locks.m_strPrintPassword));
}

// Each section appears only when its setting is on or non-zero, so a missing section stands for
// the default. Switches are written as "1", settings with several values as their number.
void CFormWriter::WriteFlags(QString &out) const
{
    const FormDocument &e = m_doc;
    if (e.options.m_nPrintCopies >= 1)
        oneValueSection(out, u"@PrintCopies", num(e.options.m_nPrintCopies));
    if (e.options.m_nPrintPhase)
        oneValueSection(out, u"@PrintPhace", num(e.options.m_nPrintPhase));
    if (!e.options.m_strPrintDevice.isEmpty()) {
        oneValueSection(out, u"@PrintDevice", e.options.m_strPrintDevice);
        // The paper source is written only along with a device name; without a device its value is
        // left out.
        if (e.options.m_nPrintDefaultSource)
            oneValueSection(out, u"@PrintDefaultSource", num(e.options.m_nPrintDefaultSource));
    }
    const QString one = QStringLiteral("1");
    if (e.options.m_bCsvTrim)
        oneValueSection(out, u"@CsvTrim", one);
    if (e.options.m_bDbTrim)
        oneValueSection(out, u"@DbTrim", one);
    if (e.options.m_bDoubleQuote)
        oneValueSection(out, u"@DoubleQut", one);
    if (e.options.m_nTextDataType)
        oneValueSection(out, u"@TxDataType", num(e.options.m_nTextDataType));
    if (e.options.m_nSkipSpace)
        oneValueSection(out, u"@SkipSace", num(e.options.m_nSkipSpace));
    if (e.options.m_bDisableLockUpdate)
        oneValueSection(out, u"@DisableLockUpdate", one);
    if (e.options.m_bDrawLineNew)
        oneValueSection(out, u"@DrawLineNew", one);
    if (e.options.m_bLadderHeightError)
        oneValueSection(out, u"@LaderHiErrFg", one);
    if (e.options.m_bMacroRecursion)
        oneValueSection(out, u"@MacroRecurFG", one);
    if (e.options.m_bZipBarcodeRectFit)
        oneValueSection(out, u"@ZipBarCodeRectFitFg", one);
}

void CFormWriter::WriteTemplate(QString &out) const
{
    const FormDocument &e = m_doc;
    if (!e.underlay.m_strTemplateFile.isEmpty()) {
        // Enabled as the file said, even when the image could not be loaded here.
        const int enabled = (e.underlay.m_bTemplateLoaded || e.underlay.m_bTemplateEnabled) ? 1 : 0;
        QString line = quotedText(relativeToTarget(e.underlay.m_strTemplateFile), LineBreaks::Plain) + u','
                       + num(enabled);
        // The two offsets are positional, so both are written as soon as one is set: 10 and 0 give
        // ",10,0".
        if (e.underlay.m_nTemplateOffsetX != 0 || e.underlay.m_nTemplateOffsetY != 0)
            line += u',' + num(e.underlay.m_nTemplateOffsetX) + u',' + num(e.underlay.m_nTemplateOffsetY);
        oneValueSection(out, u"@TemplateFile", line);
    }
    if (e.options.m_bCache)
        oneValueSection(out, u"@ChashFg", num(e.options.m_bCache));
    // Any non-zero value is written as 1, so the file holds only on or off.
    if (e.options.m_nUpdateFontCharset)
        oneValueSection(out, u"@UpDateFontFg", QStringLiteral("1"));
    if (e.options.m_bFontSizeOriented)
        oneValueSection(out, u"@FontSizeOriented", QStringLiteral("1"));
}

// Turns a font height into points on the scale of 254 height units to 72 points, choosing a text
// that converts back to the same height, so that saving and loading again does not change the
// font.
QString FontPointText(int height)
{
    // In 64 bits: a height read from a file may be anything.
    const auto mulDiv = [](long long a, long long b, long long c) {
        return std::llround(double(a) * double(b) / double(c));
    };
    const long long whole = mulDiv(height, 72, 254);
    // Whole points are preferred when they survive the way back. Height 35 gives 9.92, rounded to
    // 10, and 10 points convert to 35.28, rounded to 35, so the text is "10".
    if (mulDiv(whole * 10, 254, 720) == height)
        return num(whole);
    // Half points and the like: the tenth nearest the height that reads back to it.
    const long long nearest = mulDiv(height, 720, 254);
    // Height 37 gives 10 whole points, which read back as 35, so tenths are tried: the nearest is
    // 105, it reads back as 37, and the text is "10.5". The search moves outwards from the nearest
    // tenth, the lower candidate first.
    for (long long delta = 0; delta <= 5; ++delta) {
        for (long long tenths : {nearest - delta, nearest + delta}) {
            if (mulDiv(tenths, 254, 720) == height)
                return NumberToText(double(tenths) / 10.0);
        }
    }
    return num(whole);
}

void CFormWriter::WriteFonts(QString &out) const
{
    const FormDocument &e = m_doc;
    out += QStringLiteral("@Font\n");
    // All fonts of the document are written in index order, including those no object uses.
    for (int i = 0; i < e.FontCount(); ++i) {
        LOGFONT font;
        e.FontAt(i)->GetLogFont(&font);
        const QString face = QString::fromUtf16(font.lfFaceName);
        // The leading is taken off before the conversion, so the file holds the size without it. A
        // bold font of 10 points gives a line like "Arial",10,P,B.
        out += u'"' + face + QStringLiteral("\",")
               + FontPointText(font.lfHeight - e.FontLeading(i)) + QStringLiteral(",P");
        if (font.lfItalic)
            out += QStringLiteral(",I");
        // Only a weight of exactly FW_BOLD gets the B; other weights are written like a normal
        // font.
        if (font.lfWeight == FW_BOLD)
            out += QStringLiteral(",B");
        if (font.lfStrikeOut)
            out += QStringLiteral(",S");
        if (font.lfUnderline)
            out += QStringLiteral(",U");
        out += u'\n';
    }
    out += u'\n';
}

void CFormWriter::WriteImageList(QString &out) const
{
    const FormDocument &e = m_doc;
    const bool hasImageObject = std::any_of(e.m_objects.begin(), e.m_objects.end(),
                                            [](const CDrawObj *o) {
                                                return o->m_nPrintType == kPrintBitmap;
                                            });
    // A single bitmap object is enough for the section to be written, even with an empty list and
    // no folders.
    if (!hasImageObject && e.imageList.m_nImageCount < 1 && e.imageList.m_strImageFolder.isEmpty()
        && e.imageList.m_strImageFolder2.isEmpty())
        return;
    QString folder = e.imageList.m_strImageFolder;
    // relativeToTarget only shortens paths below the folder, not the folder itself, so this case
    // is handled here. For a form in "/f", the image folder "/f" is written as empty and "/f/img"
    // as "img". The second folder is written as it is.
    if (!m_targetFolder.isEmpty() && folder == m_targetFolder)
        folder.clear();
    else
        folder = relativeToTarget(folder);
    out += QStringLiteral("@BitmapList\n") + quotedText(folder, LineBreaks::Plain);
    if (!e.imageList.m_strImageFolder2.isEmpty())
        out += u',' + quotedText(e.imageList.m_strImageFolder2, LineBreaks::Plain);
    out += u'\n';
    // The clamp keeps the index inside the two arrays whatever count the form carries; a negative
    // count gives no lines.
    const int count = std::clamp(e.imageList.m_nImageCount, 0, ImageListSettings::kMaxImages);
    for (int i = 0; i < count; ++i)
        out += quotedText(e.imageList.m_imageIds[size_t(i)], LineBreaks::Plain) + u','
               + quotedText(e.imageList.m_imageFiles[size_t(i)], LineBreaks::Plain) + u'\n';
    out += u'\n';
}

void CFormWriter::WriteObjects(QString &out) const
{
    const FormDocument &e = m_doc;
    const ObjectKindRegistry &kinds = ObjectKindRegistry::Instance();
    int previous = -1;  // print type of the object written before
    // Each record goes through its kind; a record of the kind just written
    // leaves out the section header. Tiles are written in "@TyleMode".
    auto write = [&](const CDrawObj *object) {
        // An object whose kind is unknown, has no write function or reports that it wrote nothing
        // leaves previous alone, so the next header decision still refers to the last record
        // really in the text.
        const ObjectKindDescriptor *kind = kinds.Find(object);
        if (kind && kind->write && kind->write(out, *object, previous == kind->printType, e))
            previous = kind->printType;
    };
    // Data objects come first and share previous with the drawn objects. The list order is kept,
    // not sorted by kind: text, text, line, text needs a header for the first, third and fourth
    // record.
    for (const CDataObj *data : e.m_dataObjects)
        write(data);
    for (const CDrawObj *object : e.m_objects)
        write(object);
}

void CFormWriter::WriteGroupsAndLocks(QString &out) const
{
    const FormDocument &e = m_doc;
    // The places of objects of the object list, from `base`, comma-separated.
    auto places = [&](const std::vector<CDrawObj *> &objects, int base) {
        QString line;
        for (const CDrawObj *object : objects) {
            const auto it = std::find(e.m_objects.begin(), e.m_objects.end(), object);
            // A group or lock entry that is no longer in the object list is passed over, so the
            // line holds only positions that exist.
            if (it == e.m_objects.end())
                continue;
            if (!line.isEmpty())
                line += u',';
            line += num(int(it - e.m_objects.begin()) + base);
        }
        return line;
    };
    QString groups;
    // Group positions count from 0, while the locks below count from 1: the first object is 0 in a
    // group and 1 among the locks. Data objects are not counted in either. A group with no object
    // left gives no line.
    for (const auto &group : e.groups.m_groupSelect) {
        const QString line = places(group, 0);
        if (!line.isEmpty())
            groups += line + u'\n';
    }
    if (!groups.isEmpty())
        out += QStringLiteral("\n\n@GroupSelectItem\n") + groups + u'\n';
    const QString locked = places(e.locks.m_lockedObjects, 1);
    if (!locked.isEmpty())
        out += QStringLiteral("\n@Lockobjects\n") + locked + u'\n';
}

// ------------------------------------------------------------- the file

QString CFormWriter::FormText(const QString &target)
{
    FormDocument &e = m_doc;
    // The folder must be set before the sections run, as WriteTemplate and WriteImageList shorten
    // their paths by it. Clearing the companion text keeps the connection of an earlier call from
    // being written again.
    m_targetFolder = folderOf(target);
    m_companion.clear();
    QString out;
    out.reserve(4096 + int(e.m_objects.size()) * 64);
    WriteHeader(out);
    // A control form consists of the header and its own sections; layout, data, flags and objects
    // are not written for it.
    if (e.control.m_nCtrlFormType != 0) {
        WriteControlForm(out);
        return out;
    }
    WriteLayout(out);
    WritePaperAndGrid(out);
    WriteData(out);
    WriteFlags(out);
    WriteTemplate(out);
    WriteFonts(out);
    WriteImageList(out);
    WriteObjects(out);
    WriteGroupsAndLocks(out);
    return out;
}

// Returns 1 on success and 0 on failure with the reason in m_context.error. The document's paths
// and state flags change only after the form file is written, so after a failure a plain save
// still aims at the former path.
int CFormWriter::WriteFormFile(const QString &path)
{
    FormDocument &e = m_doc;
    m_context.error.clear();
    // With no form loaded there is nothing to save; this counts as success, and no file is
    // touched.
    if (!e.header.m_bFormLoaded)
        return 1;
    // "Save as" names its file; a plain save goes to the control form's or
    // the form's own path.
    QString target = path;
    if (target.isEmpty())
        target = (e.control.m_nCtrlFormType != 0 && !e.control.m_strCtrlFormPath.isEmpty()) ? e.control.m_strCtrlFormPath
                                                                             : e.header.m_strFormPath;
    // Whatever this version did not read would be gone from the file: no host
    // may drop it by saving.
    if (e.header.m_bContentNotKept && !m_context.leaveUnreadContent) {
        // The host words this for its user; the reason goes with the failure.
        m_context.error = QString::fromLatin1(kUnreadContentError);
        return 0;
    }
    // Comes after the check for unread content, so the user is not asked about a save that would
    // be refused anyway. A host that sets no question gets the save without one.
    if (isOlderEditorVersion(e.header.m_szFormVersion) && m_context.confirmOldVersion
        && !m_context.confirmOldVersion()) {
        m_context.error = QStringLiteral("saving was declined");
        return 0;
    }

    // Text fields of sticker, ladder and cross-tab forms have no unset page
    // display or table position.
    if (e.layout.m_nSheetType != 0) {
        // This changes the objects of the document itself, so it has to run before FormText reads
        // them. A page display of -1 or -2 becomes 4 and a negative table position becomes 0;
        // other values stay.
        for (CDrawObj *object : e.m_objects) {
            if (object->m_nPrintType != kPrintText)
                continue;
            auto *text = static_cast<CStrPrntObj *>(object);
            if (text->m_data.m_nPageDisp == -1 || text->m_data.m_nPageDisp == -2)
                text->m_data.m_nPageDisp = 4;
            if (text->m_data.m_nTablePos < 0)
                text->m_data.m_nTablePos = 0;
        }
    }

    // The complete text is built in memory before the target is opened.
    const QString text = FormText(target);
    CTextFile file;
    file.m_nLineEnd = 0;
    bool ok = file.Open(target, "w", CTextFile::kOptionPacked + CTextFile::kCodeUtf8)
              && file.WriteLine(text);
    // Close stands first in the expression so that it runs even after a failed write, and its own
    // failure, such as data that could not be flushed, also makes the save fail.
    ok = file.Close() && ok;
    if (!ok) {
        // The failure goes to the host with the file's own reason; the host
        // words it for its user once (the designer names the full disk or
        // the read-only folder where it can tell them).
        m_context.error = file.lastError();
        return 0;
    }
    // Reached only once the form file is complete. With no companion text, a companion file
    // already on disk is left alone.
    if (!m_companion.isEmpty()) {
        // A companion that cannot be written does not undo the saved form.
        CTextFile companion;
        if (companion.Open(formfile::companionPath(target), "w", CTextFile::kCodeShiftJis)) {
            companion.WriteLine(m_companion);
            companion.Close();
        }
    }
    // WriteControlForm has just put this flag into the file, so it may be cleared only now; the
    // next save leaves the line out unless the flag is set again. Type 3 never writes it and keeps
    // it.
    if (e.control.m_nCtrlFormType == 1 || e.control.m_nCtrlFormType == 2 || e.control.m_nCtrlFormType == 4)
        e.control.m_nCtrlFormArar = 0;
    // The file just written holds everything the form now holds, and it
    // could be written.
    e.header.m_bContentNotKept = 0;
    e.header.m_bUnsupportedContent = 0;
    e.header.m_bReadOnlyForm = 0;
    // Uses the same test as the choice of the target above, so a later plain save goes to the file
    // just written. After saving "a" as "b", an empty path means "b".
    if (!path.isEmpty()) {
        if (e.control.m_nCtrlFormType != 0 && !e.control.m_strCtrlFormPath.isEmpty())
            e.control.m_strCtrlFormPath = path;
        else
            e.header.m_strFormPath = path;
    }
    return 1;
}
