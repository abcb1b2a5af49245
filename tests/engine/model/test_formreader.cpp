// Reading form files: the section table, the line rules, the sections of
// the form's own settings and the records of every simple object kind.

#include "formtesting.h"

#include "engine/model/formreader.h"

#include <QDir>
#include <QTemporaryDir>

using namespace formtest;

namespace {

// Reads a form text stored as a plain Shift-JIS form in a fresh folder.
class FormReading : public ::testing::Test {
protected:
    // Reads under the same name replace the earlier file, which does no harm to its result once
    // that has been read. References taken from a result's engine, such as the objects, are valid
    // only as long as the returned pointer lives.
    std::unique_ptr<ReadResult> read(const QString &text, const QString &name = QStringLiteral("form.qvf"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writePlainForm(path, text));
        return readForm(path);
    }
    // Needed for texts that do not begin with "@EditorVer", which a plain form has to; everything
    // else works as in read().
    std::unique_ptr<ReadResult> readPacked(const QString &text,
                                           const QString &name = QStringLiteral("form.qvf"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writePackedForm(path, text));
        return readForm(path);
    }
    // The caller has to name the object's real type. An index past the end of the list throws.
    template <class T>
    T &object(const ReadResult &r, size_t i)
    {
        return *dynamic_cast<T *>(r.engine->m_doc.m_objects.at(i));
    }

    QTemporaryDir dir;
};

// The smallest text that reads with result 1. Its blank line closes the section, so a test can
// append its own sections directly.
const QString kHeader = QStringLiteral("@EditorVer\n8.0.0\n\n");

TEST_F(FormReading, VersionAloneIsAFormObjectsAloneAreNot)
{
    auto version = read(kHeader);
    EXPECT_EQ(version->result, 1);
    EXPECT_EQ(version->engine->m_doc.header.m_szFormVersion, QStringLiteral("8.0.0"));
    // A file that does not begin with "@EditorVer" is a packed form.
    auto objects = readPacked(QStringLiteral("@Line\n0,0,10,10,1,0,1,4\n"), QStringLiteral("o.qvf"));
    EXPECT_EQ(objects->result, 0);
    // The object is created although the read as a whole reports 0, so the result alone does not
    // say whether the list is empty.
    EXPECT_EQ(objects->engine->m_doc.m_objects.size(), 1u);
}

TEST_F(FormReading, WholeLineKeysAndPrefixes)
{
    auto r = readPacked(kHeader + QStringLiteral("@CsvOutFgX\n1\n\n@CsvOutFg  \n1\n\n"
                                                 "@ZipBarCodeRectFitFg\n1\n\n@PdfTemlateFg\n1\n\n"
                                                 "@FontSizeOriented\n1\n\n"));
    const CShowCtrl &e = *r->engine;
    // Only the second "@CsvOutFg" section, whose trailing blanks are cut, can have set this
    // option.
    EXPECT_EQ(e.m_doc.options.m_bCsvOut, 1);
    EXPECT_EQ(e.m_doc.header.m_bUnsupportedContent, 1);  // "@CsvOutFgX" is no key
    EXPECT_EQ(e.m_doc.options.m_bZipBarcodeRectFit, 1);
    EXPECT_EQ(e.m_doc.options.m_bPdfTemplate, 1);
    EXPECT_EQ(e.m_doc.options.m_bFontSizeOriented, 1);
    EXPECT_EQ(e.FontCount(), 0);  // "@FontSizeOriented" is not a font section
}

TEST_F(FormReading, BlankLineEndsASectionAndCommentsDoNot)
{
    // Three records are written and two objects expected. The comment is skipped within the
    // section; the line of blanks with U+3000 ends it, and the record after it belongs to no
    // section.
    auto r = read(kHeader + QStringLiteral("@Line\n0,0,10,-10,1,0,1,4\n// note\n"
                                           "10,0,20,-10,1,0,1,4\n   \u3000\n30,0,40,-10,1,0,1,4\n"));
    EXPECT_EQ(r->engine->m_doc.m_objects.size(), 2u);
}

TEST_F(FormReading, LongLinesAreReadWhole)
{
    // Far longer than the fixed buffers of the top level (250) and of a
    // static text (10001): nothing is lost.
    const QString text(30000, QChar(u'長'));
    // The two-argument form of arg() replaces both places in one pass, so nothing in the inserted
    // texts is taken for a place marker.
    auto r = readPacked(kHeader + QStringLiteral("@%1\n\n@Static\n\"%2\",0,0,100,-100,0,0,0,0,0,0,4,0\n")
                                      .arg(QString(300, u'X'), text));
    ASSERT_EQ(r->engine->m_doc.m_objects.size(), 1u);
    EXPECT_EQ(object<CStaticPrntObj>(*r, 0).m_data.m_strText, text);
    EXPECT_EQ(r->engine->m_doc.header.m_bUnsupportedContent, 1);  // the unknown "@XXX..." key
}

TEST_F(FormReading, OneValueFlagsAndEmptyValueLines)
{
    // In a section of one value the line after the key is the value even when it is empty, and
    // does not end the section. Each option is therefore set first and then given an empty line,
    // which clears the first one and leaves the second alone.
    auto r = read(kHeader + QStringLiteral("@ChashFg\n5\n\n@ChashFg\n\n\n@CsvOutFg\n1\n\n"
                                           "@CsvOutFg\n\n\n@PrintDevice\nMy Printer\n\n"));
    const CShowCtrl &e = *r->engine;
    EXPECT_EQ(e.m_doc.options.m_bCache, 0);    // read as 0 from the empty line
    EXPECT_EQ(e.m_doc.options.m_bCsvOut, 1);   // an empty line keeps its value
    EXPECT_EQ(e.m_doc.options.m_strPrintDevice, QStringLiteral("My Printer"));
}

TEST_F(FormReading, EditorVersionLockAndLockedObjects)
{
    // The locked numbers count from 1: 3 and 1 pick the objects at index 2 and 0, in the order
    // written. 0, -2, the empty value and 9 name no object and are dropped without a place in the
    // list. The objects stand before "@Lockobjects" in the text.
    auto r = read(QStringLiteral("@EditorVer\n123456789012345678901\n\n@Lock\n1\n0\n\n"
                                 "@Line\n0,0,1,1,0,0,1,4\n1,0,2,1,0,0,1,4\n2,0,3,1,0,0,1,4\n\n"
                                 "@Lockobjects\n3,1,0,-2,,9\n"));
    const CShowCtrl &e = *r->engine;
    EXPECT_TRUE(e.m_doc.header.m_szFormVersion.isEmpty());  // 21 characters: no version
    EXPECT_EQ(e.m_doc.locks.m_bFormLock, 1);               // a later 0 does not unlock
    ASSERT_EQ(e.m_doc.locks.m_lockedObjects.size(), 2u);
    EXPECT_EQ(e.m_doc.locks.m_lockedObjects[0], e.m_doc.m_objects[2]);
    EXPECT_EQ(e.m_doc.locks.m_lockedObjects[1], e.m_doc.m_objects[0]);
}

TEST_F(FormReading, MoveLockTakesAnyNonZeroNumberAsOn)
{
    // Every line of the section can switch the lock on and none can switch it off again, so "0"
    // followed by "3" ends locked. "x" reads as the number 0 and does not lock.
    struct Row {
        const char *lines;
        int locked;
    } rows[] = {
        {"1\n", 1}, {"2\n", 1}, {"-1\n", 1}, {"  7\n", 1}, {"0\n", 0},
        {"x\n", 0}, {"\n", 0}, {"0\n3\n", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.lines);
        auto r = read(kHeader + QStringLiteral("@Lock\n") + QString::fromUtf8(row.lines)
                      + QStringLiteral("\n@Line\n0,0,1,1,0,0,1,4\n"));
        EXPECT_EQ(r->engine->m_doc.locks.m_bFormLock, row.locked);
        // Written back as the one value "1", or not at all.
        ASSERT_EQ(r->engine->WriteFormFile(), 1);
        // The form was read from a plain file but is unpacked here, since writing it back stores
        // it in packed form.
        const QString written = unpackForm(r->engine->m_doc.header.m_strFormPath);
        EXPECT_EQ(written.contains(QStringLiteral("\n@Lock\n1\n\n")), row.locked == 1);
        // Searching for "@Lock" would also find "@Lockobjects"; this form locks no single object,
        // so the count is exactly 0 or 1.
        EXPECT_EQ(written.count(QStringLiteral("@Lock")), row.locked);
    }
}

struct EditUserVersionCase {
    const char *name;
    const char16_t *line;
    int version;
    int unsupported;  // the line could not be written back as it stands
};

void PrintTo(const EditUserVersionCase &c, std::ostream *os) { *os << c.name; }

// FormReading already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class EditUserVersions : public FormReading,
                         public ::testing::WithParamInterface<EditUserVersionCase> {};

TEST_P(EditUserVersions, ValueLineGivesTheNumber)
{
    const EditUserVersionCase &c = GetParam();
    // The line section behind the value shows that reading goes on normally after it, even when
    // the value line was empty or odd.
    auto r = read(kHeader + QStringLiteral("@EditUserVer\n") + QString::fromUtf16(c.line)
                  + QStringLiteral("\n\n@Line\n0,0,1,1,0,0,1,4\n"));
    const CShowCtrl &e = *r->engine;
    EXPECT_EQ(r->result, 1);
    EXPECT_EQ(e.m_doc.header.m_nEditUserVersion, c.version);
    EXPECT_EQ(e.m_doc.header.m_bUnsupportedContent, c.unsupported);
    EXPECT_EQ(e.m_doc.header.m_szFormVersion, QStringLiteral("8.0.0"));
    EXPECT_EQ(e.m_doc.m_objects.size(), 1u);  // the section ends after its one line
}

// The flag marks a line whose number would be written differently: "7a" reads as 7 and loses its
// letter, and 99999999999 is held at the largest int. An empty line gives 0 and is not flagged.
INSTANTIATE_TEST_SUITE_P(
    Lines, EditUserVersions,
    ::testing::Values(EditUserVersionCase{"Number", u"12", 12, 0},
                      EditUserVersionCase{"Negative", u"-3", -3, 0},
                      EditUserVersionCase{"Zero", u"0", 0, 0},
                      EditUserVersionCase{"EmptyLine", u"", 0, 0},
                      EditUserVersionCase{"TrailingText", u"7a", 7, 1},
                      EditUserVersionCase{"TooLarge", u"99999999999", 2147483647, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// One engine reads both versions of the file. The second has no "@EditUserVer", so a 0 can only
// come from resetting the header and not from the text.
TEST_F(FormReading, EditUserVersionIsResetForEachForm)
{
    const QString path = dir.filePath(QStringLiteral("u.qvf"));
    ASSERT_TRUE(writePlainForm(path, kHeader + QStringLiteral("@EditUserVer\n5\n\n")));
    CShowCtrl engine;
    ASSERT_EQ(engine.ReadFormFile(path, nullptr, 1), 1);
    EXPECT_EQ(engine.m_doc.header.m_nEditUserVersion, 5);
    ASSERT_TRUE(writePlainForm(path, kHeader));
    ASSERT_EQ(engine.ReadFormFile(path, nullptr, 1), 1);
    EXPECT_EQ(engine.m_doc.header.m_nEditUserVersion, 0);
}

// The record gives the height before the width: "1000,3000" for a paper of the user's own means
// 3000 wide and 1000 high. The fields here are in the order width, height.
struct PaperCase {
    const char *name;
    const char16_t *line;
    int width, height, foldPitch, firstPage;
    COLORREF colour;
};

void PrintTo(const PaperCase &c, std::ostream *os) { *os << c.name; }

class PaperSizes : public FormReading, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PaperSizes, LineGivesPaper)
{
    const PaperCase &c = GetParam();
    auto r = read(kHeader + QStringLiteral("@PaperSize\n") + QString::fromUtf16(c.line)
                  + QStringLiteral("\n\n"));
    const CShowCtrl &e = *r->engine;
    EXPECT_EQ(e.m_doc.paper.m_nPaperWidth, c.width);
    EXPECT_EQ(e.m_doc.paper.m_nPaperHeight, c.height);
    EXPECT_EQ(e.m_doc.paper.m_nFoldPitch, c.foldPitch);
    EXPECT_EQ(e.m_doc.paper.m_nFirstPageNumber, c.firstPage);
    EXPECT_EQ(e.m_doc.paper.m_clrPaper, c.colour);
}

// The expected fold pitches agree with the side less 100, divided by the folds plus one: (2100 -
// 100) / 3 = 666 upright with T2, and (2970 - 100) / 2 = 1435 for landscape with T1. Landscape
// leaves width and height unswapped. A known name overrides the numbers in the record, and an
// unknown one falls back to A4. Without a P value the first page is 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, PaperSizes,
    ::testing::Values(
        PaperCase{"plainA4", u"A4,0,2970,2100,0", 2100, 2970, 0, 1, kColorNotSet},
        PaperCase{"foldPitchComputed", u"A4,0,2970,2100,0,T2", 2100, 2970, 666, 1,
                  kColorNotSet},
        PaperCase{"foldLandscape", u"A4,1,2970,2100,0,T1", 2100, 2970, 1435, 1, kColorNotSet},
        PaperCase{"tableNameWins", u"B5,0,100,100,0,P0,C8000ff", 1820, 2570, 0, 0, 0x8000FF},
        PaperCase{"userKeepsSize", u"ユーザー,0,1000,3000,0", 3000, 1000, 0, 1, kColorNotSet},
        PaperCase{"unknownIsA4", u"Tabloid,0,1000,3000,0", 2100, 2970, 0, 1, kColorNotSet}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormReading, LayoutModes)
{
    auto sticker = read(kHeader + QStringLiteral("@SeetType\n3,8,7000\n\n"));
    // The section that is present decides the sheet type: stickers give 1, the ladder 2 and the
    // cross form 4.
    EXPECT_EQ(sticker->engine->m_doc.layout.m_nSheetType, 1);
    EXPECT_EQ(sticker->engine->m_doc.layout.m_nStickerCols, 3);
    EXPECT_EQ(sticker->engine->m_doc.layout.m_nStickerWidth, 7000);
    // The record ends after the width, so the height stays 0.
    EXPECT_EQ(sticker->engine->m_doc.layout.m_nStickerHeight, 0);

    auto ladder = read(kHeader + QStringLiteral("@LadderType\n1,2,3,4,5,6,7,8,9,B1,Cff00ff,S1,T1\n\n"
                                                "@LadderGroup\n10,20,1,0,1,:a,:b,:c,:d,:e,:f,:g,:h,:i\n"
                                                "5,6,0,0,0,x\n\n"),
                       QStringLiteral("l.qvf"));
    const CShowCtrl &l = *ladder->engine;
    EXPECT_EQ(l.m_doc.layout.m_nSheetType, 2);
    EXPECT_EQ(l.m_doc.layout.m_nLadderValues[8], 9);
    EXPECT_EQ(l.m_doc.layout.m_clrLadderStripe, 0xFF00FFu);
    EXPECT_EQ(l.m_doc.layout.m_bLadderStripeStart, 1);
    EXPECT_EQ(l.m_doc.layout.m_bLadderT, 1);  // the fourth letter value is read too
    ASSERT_EQ(l.m_doc.layout.m_ladderGroups.size(), 2u);
    EXPECT_EQ(l.m_doc.layout.m_ladderGroups[0]->m_strBreakTags[7], QStringLiteral("h"));  // eight kept
    // The first group lists nine tags and only eight fit. The ninth is dropped, and the count
    // stays at 8, in step with the stored tags.
    EXPECT_EQ(l.m_doc.layout.m_ladderGroups[0]->m_nBreakTagCount, 8);
    EXPECT_EQ(l.m_doc.layout.m_ladderGroups[1]->m_nHeaderHeight, 5);
    EXPECT_EQ(l.m_doc.header.m_bUnsupportedContent, 1);  // "x" at place 5 is no tag

    auto cross = read(kHeader + QStringLiteral("@ClossType\n3000\n\n"), QStringLiteral("c.qvf"));
    EXPECT_EQ(cross->engine->m_doc.layout.m_nSheetType, 4);
    EXPECT_EQ(cross->engine->m_doc.layout.m_nCrossSubWidth, 3000);
}

TEST_F(FormReading, RejectedFontMakesNoFontAndLaterNumbersShift)
{
    // Stored forms were read so: the record with "Z" makes no font, and the
    // static text's font 1 is the bold Gothic written third.
    auto r = read(kHeader + QStringLiteral("@Font\n\"ＭＳ 明朝\",10,P\n\"Arial\",12,P,Z\n"
                                           "\"ＭＳ ゴシック\",9,P,B\n\n"
                                           "@Static\n\"x\",0,0,100,-100,1,0,0,0,0,0,4,0\n"));
    const CShowCtrl &e = *r->engine;
    EXPECT_EQ(e.m_doc.header.m_bUnsupportedContent, 1);
    // Numbering follows the fonts that were made and not the records: with "Arial" rejected, the
    // Gothic record moves from the third place to index 1.
    ASSERT_EQ(e.FontCount(), 2);
    const CFont *font = object<CStaticPrntObj>(*r, 0).m_data.m_pFont;
    EXPECT_EQ(e.FindFontIndex(font), 1);
    // A size of 10 points is 10 * 254 / 72 = 35.3 tenths of a millimetre, the unit the paper sizes
    // are in, cut to 35.
    EXPECT_EQ(CShowCtrl::FontHeightOf(e.FontAt(0)), 35);
    LOGFONT description;
    e.FontAt(1)->GetLogFont(&description);
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    EXPECT_EQ(platform::faceName(description), QStringLiteral("ＭＳ ゴシック"));
}

TEST_F(FormReading, FontNumbersOutsideTheTablePickFontZero)
{
    // Font numbers count from 0 and only one font exists, so 7 lies past the end and -5 before the
    // start.
    auto r = read(kHeader + QStringLiteral("@Font\n\"Arial\",10,P\n\n"
                                           "@Static\n\"x\",0,0,1,-1,7,0,0,0,0,0,4,0\n"
                                           "\"y\",0,0,1,-1,-5,0,0,0,0,0,4,0\n"));
    EXPECT_EQ(object<CStaticPrntObj>(*r, 0).m_data.m_pFont, r->engine->FontAt(0));
    EXPECT_EQ(object<CStaticPrntObj>(*r, 1).m_data.m_pFont, r->engine->FontAt(0));
}

TEST_F(FormReading, LineRecords)
{
    auto r = read(kHeader + QStringLiteral("@Line\n0,0,100,-100,1,0\n"
                                           "0,0,100,-100,1,0,2,4,R30AC,C8000ff\n"
                                           "0,0,100,-100,1,0,2,4,C8000FF\n"
                                           "0,0,100,-100,2,0,2,4,Q5\n"));
    const auto &a = object<CLinePrntObj>(*r, 0);
    // The record stops after six values. The missing width becomes 255 and the missing page
    // display 0.
    EXPECT_EQ(a.m_data.m_nLineWidth, 255);
    EXPECT_EQ(a.m_data.m_nPageDisp, 0);
    // The fifth value chooses the shape: 1 gives a rectangle and 2 an ellipse, and a corner size
    // from an R value turns the rectangle into a rounded one.
    EXPECT_EQ(a.m_nObjectKind, kKindRect);
    const auto &b = object<CLinePrntObj>(*r, 1);
    // "R30AC" holds the size 30 followed by one letter for each corner: A sets bit 0 and C bit 2,
    // together 0x05.
    EXPECT_EQ(b.m_data.m_nCornerSize, 30);
    EXPECT_EQ(b.m_data.m_nCornerFlags, 0x05);
    EXPECT_EQ(b.m_nObjectKind, kKindRoundRect);
    EXPECT_EQ(b.m_data.m_crLine, 0x8000FFu);
    EXPECT_EQ(object<CLinePrntObj>(*r, 2).m_data.m_crLine, 0x8000u);  // stops at "F"
    EXPECT_EQ(object<CLinePrntObj>(*r, 3).m_nObjectKind, kKindEllipse);
    EXPECT_EQ(r->engine->m_doc.header.m_bUnsupportedContent, 1);  // "Q5" past the last place
}

TEST_F(FormReading, TextFieldSpacingAndRounding)
{
    auto r = read(kHeader + QStringLiteral("@Text\n"
                                           "\"a\",0,0,1,-1,0,0,0,0,0,0,4,0,W-995,S1,\"M#\",H32\n"
                                           "\"b\",0,0,1,-1,0,0,0,0,0,0,4,0,W999,H-8\n"));
    const auto &a = object<CStrPrntObj>(*r, 0).m_data;
    // One W number carries both spacings, the line spacing in thousands and the character spacing
    // as the remainder on either side of zero: -995 is -1 * 1000 + 5, and 999 is 1 * 1000 - 1.
    // Plain division would give 0 for both line spacings.
    EXPECT_EQ(a.m_nLineSpace, -1);
    EXPECT_EQ(a.m_nCharSpace, 5);
    // H packs the digits as tens and the rounding mode as units, and the mode is never negative:
    // 32 gives 3 and 2, while -8 is -1 * 10 + 2 and gives -1 and 2.
    EXPECT_EQ(a.m_nDigits, 3);
    EXPECT_EQ(a.m_nRoundMode, 2);
    const auto &b = object<CStrPrntObj>(*r, 1).m_data;
    EXPECT_EQ(b.m_nLineSpace, 1);
    EXPECT_EQ(b.m_nCharSpace, -1);
    EXPECT_EQ(b.m_nDigits, -1);
    EXPECT_EQ(b.m_nRoundMode, 2);
}

TEST_F(FormReading, BarcodeAttributesStartBySymbology)
{
    // What a number after the frame means depends on the symbology named first. The page display
    // is the fourth of them for DataMatrix, whereas the QR record has its mask third and the
    // binary switch seventh. Reading both with one layout would put values in the wrong fields.
    auto r = read(kHeader + QStringLiteral("@Barcode\n"
                                           "\"DataMatrix\",\"dm\",0,0,1,-1,105,1,0,4,R2,\"F0\"\n"
                                           "\"QR-Model1\",\"qr\",0,0,1,-1,3,1,-1,2,0,4,1,R1\n"));
    const auto &dm = object<CBarCodePrntObj>(*r, 0).m_data;
    EXPECT_EQ(dm.m_nMatrixSize, 105);
    EXPECT_EQ(dm.m_nDataSet, 2);
    EXPECT_EQ(dm.m_nPageDisp, 4);
    const auto &qr = object<CBarCodePrntObj>(*r, 1).m_data;
    EXPECT_EQ(qr.m_nQrMask, -1);
    EXPECT_EQ(qr.m_bQrBinary, 1);
    EXPECT_EQ(qr.m_nDataSet, 1);
    EXPECT_EQ(r->engine->m_doc.header.m_bUnsupportedContent, 0);
}

TEST_F(FormReading, StampColourDefaultsPerRecord)
{
    // The second record has no C value. Its colour has to be unset and must not be carried over
    // from the record before.
    auto r = read(kHeader + QStringLiteral("@Stamp\n\"a\",\"t1\",0,0,1,-1,0,0,F,T,4,Cff\n"
                                           "\"b\",\"t2\",0,0,1,-1,0,0,F,T,4\n"));
    EXPECT_EQ(object<CStampPrntObj>(*r, 0).m_data.m_crSeal, 0xFFu);
    EXPECT_EQ(object<CStampPrntObj>(*r, 1).m_data.m_crSeal, kColorNotSet);
}

TEST_F(FormReading, TilesAndDataObjects)
{
    auto r = read(kHeader + QStringLiteral("@TyleMode\nxxN0:T100:L0:B0:R2000,N1:T0:L0:B-100:R2000\n\n"
                                           "@DataStore\nCustomer\nRows,1\nBad,1,2\n"));
    const CShowCtrl &e = *r->engine;
    EXPECT_EQ(e.m_doc.options.m_bTileMode, 1);
    ASSERT_EQ(e.m_doc.m_tiles.size(), 2u);
    // The text gives a tile as T, L, B, R, whereas RECT takes left, top, right, bottom. The "xx"
    // before the first N is skipped.
    EXPECT_EQ(e.m_doc.m_tiles[0]->m_rcTile, (RECT{0, 100, 2000, 0}));
    EXPECT_EQ(e.m_doc.m_tiles[1]->m_nTileNo, 1);
    EXPECT_EQ(e.m_doc.m_tiles[1]->m_rcTile, (RECT{0, 0, 2000, -100}));
    // The record with one value too many still makes its data object and only sets the flag. Data
    // objects have a list of their own, so the list of printed objects stays empty.
    ASSERT_EQ(e.m_doc.m_dataObjects.size(), 3u);
    EXPECT_EQ(e.m_doc.m_dataObjects[1]->m_data.m_nKind, 1);
    EXPECT_TRUE(e.m_doc.m_objects.empty());
    EXPECT_EQ(e.m_doc.header.m_bUnsupportedContent, 1);  // a third value
}

TEST_F(FormReading, SectionsOfOneKindRepeat)
{
    auto r = read(kHeader + QStringLiteral("@Line\n0,0,1,-1,0,0,1,4\n1,0,2,-1,0,0,1,4\n\n"
                                           "@Static\n\"s\",0,0,1,-1,0,0,0,0,0,0,4,0\n\n"
                                           "@Line\n2,0,3,-1,0,0,1,4\n"));
    const auto &objects = r->engine->m_doc.m_objects;
    // The objects stand in file order across sections: the second line section adds to the end of
    // the list and does not join the first.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[2]->m_nPrintType, kPrintStatic);
    EXPECT_EQ(objects[3]->m_nPrintType, kPrintLine);
}

TEST_F(FormReading, DistributorSettings)
{
    auto r = read(kHeader + QStringLiteral("@Line\n0,0,1,-1,0,0,1,4\n\n"
                                           "@Distribute\n,\nB2,5,-1\nHno colon here\n\n"));
    const CShowCtrl &e = *r->engine;
    EXPECT_TRUE(e.m_doc.data.m_strDistHeader.isEmpty());
    // The line gives three of the four break numbers; the place left over holds -1, the same value
    // as the written -1.
    EXPECT_EQ(e.m_doc.data.m_nDistBreak, (std::array<int, 4>{2, 5, -1, -1}));
    // An H line without a colon gives no setting.
    EXPECT_TRUE(e.m_doc.data.m_strDistSetting.isEmpty());
}

TEST_F(FormReading, DistributorHeaderReachesTheBindingLists)
{
    auto r = read(kHeader + QStringLiteral("@Text\n\"Name\",0,0,1,-1,0,0,0,0,0,0,4,0\n\n"
                                           "@Distribute\nName,Nobody\n\n"));
    // Two names are listed, but only "Name" has a text field to bind to, so "Nobody" adds nothing.
    EXPECT_EQ(r->engine->m_doc.data.m_distributor.headerSet().single.size(), 1u);
}

TEST_F(FormReading, CompanionFileFoundWhateverItsCase)
{
    QFile companion(dir.filePath(QStringLiteral("Invoice.qva")));
    ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
    // The stored connection lacks both the "Connect:" in front and the line end behind.
    companion.write("Connect:Driver=QSQLITE;Database=x.db\r\n");
    companion.close();
    // The form is named ".QVF" and the companion ".qva", so neither the form's own spelling nor a
    // fixed "QVA" would find the file where case matters.
    auto r = read(kHeader + QStringLiteral("@DBSet\nsql:select 1\nNAME,Name\n\n"),
                  QStringLiteral("Invoice.QVF"));
    EXPECT_EQ(r->engine->m_doc.data.m_strConnect, QStringLiteral("Driver=QSQLITE;Database=x.db"));
    EXPECT_EQ(r->engine->m_doc.data.m_bConnectInQva, 1);
}

TEST_F(FormReading, ImageListKeptWhenItsFolderIsMissing)
{
    QString list = QStringLiteral("@BitmapList\n\"/no/such/folder\"\n");
    // Twelve entries are written to go two past the table; index 9 holding "id10" shows that the
    // first ten are kept in order.
    for (int i = 1; i <= 12; ++i)
        list += QStringLiteral("\"id%1\",\"f%1.png\"\n").arg(i);
    auto r = read(kHeader + list);
    const CShowCtrl &e = *r->engine;
    EXPECT_EQ(e.m_doc.header.m_nImageDirError, 2);
    EXPECT_EQ(e.m_doc.imageList.m_nImageCount, 10);  // lines after the tenth image are ignored
    EXPECT_EQ(e.m_doc.imageList.m_imageIds[9], QStringLiteral("id10"));
    // A missing folder is reported to the user, but the ids and the count remain, so the list is
    // not lost with its folder.
    ASSERT_FALSE(r->messages.isEmpty());
    EXPECT_TRUE(r->messages.back().startsWith(QStringLiteral("イメージファイルのディレクトリが見つかりません")));
}

TEST_F(FormReading, ExcelConvInfoOfAControlFormChangesNothing)
{
    // The control section has to come first here: it sets type 3, and after that the nines of
    // "@ExcelConvInfo" must leave the settings at 0.
    auto r = read(kHeader + QStringLiteral("@ExcelTenplCtrlForm\n$m_ExcelTmpName,a.xlsx\n\n"
                                           "@ExcelConvInfo\n9,9,9,9,9,9,9,9,9,9,9,9\n\n"));
    const CShowCtrl &e = *r->engine;
    EXPECT_EQ(e.m_doc.control.m_nCtrlFormType, 3);
    EXPECT_EQ(e.m_doc.output.m_excelConv[0], 0);
    EXPECT_EQ(e.m_doc.control.m_strExcelTmpName, QStringLiteral("a.xlsx"));
}

TEST_F(FormReading, UnsupportedBlocksArePassedOver)
{
    auto r = read(fixtureText(QStringLiteral("unsupported.txt")));
    const CShowCtrl &e = *r->engine;
    EXPECT_EQ(r->result, 1);
    EXPECT_EQ(e.m_doc.header.m_bUnsupportedContent, 1);
    // The table (at the head of the list), the line, the chart (its unknown key
    // passed over), the cross table and the static text after the blocks.
    ASSERT_EQ(e.m_doc.m_objects.size(), 5u);
    EXPECT_EQ(e.m_doc.m_objects[0]->m_nPrintType, kPrintTable);
    EXPECT_EQ(e.m_doc.m_objects[1]->m_nPrintType, kPrintLine);
    EXPECT_EQ(e.m_doc.m_objects[2]->m_nPrintType, kPrintChart);
    EXPECT_EQ(e.m_doc.m_objects[3]->m_nPrintType, kPrintCrossTable);
    EXPECT_EQ(e.m_doc.m_objects[4]->m_nPrintType, kPrintStatic);
}

TEST_F(FormReading, CloudTestUsesTheExtensionOnly)
{
    // The folder name contains ".c", which must not turn the ordinary form inside it into a cloud
    // form. It is created first so that the form can be written there.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("x.cfg")));
    auto plain = read(kHeader, QStringLiteral("x.cfg/form.qvf"));
    EXPECT_EQ(plain->result, 1);
    // The extension announces a cloud form but the text has no cloud marking. The two have to
    // agree, otherwise the read fails with a message.
    auto cloudNoMark = read(kHeader, QStringLiteral("form.cqvf"));
    EXPECT_EQ(cloudNoMark->result, 0);
    EXPECT_EQ(cloudNoMark->messages.value(0),
              QStringLiteral("拡張子とクラウド対応の判定が違うファイルです。"));
    // The marking stands before "@EditorVer", so this text can only be read as a packed form.
    auto cloud = readPacked(QStringLiteral("@QVFCloudType\n") + kHeader, QStringLiteral("c.cqvf"));
    EXPECT_EQ(cloud->result, 1);
    EXPECT_EQ(cloud->engine->m_doc.header.m_bCloudForm, 1);
}

TEST_F(FormReading, CloudModeEndsTheReadingUnlessAllowed)
{
    const QString text = kHeader + QStringLiteral("@QVFCloudMode\n@Lock\n1\n\n");
    // Reading stops at "@QVFCloudMode", so the lock written after it never takes effect.
    auto refused = read(text);
    EXPECT_EQ(refused->engine->m_doc.locks.m_bFormLock, 0);
    const QString path = dir.filePath(QStringLiteral("allowed.qvf"));
    ASSERT_TRUE(writePlainForm(path, text));
    CShowCtrl engine;
    // The permission has to be set before each read, because it holds for one read only.
    engine.m_doc.header.m_bCloudAllowed = 1;
    EXPECT_EQ(engine.ReadFormFile(path, nullptr, 1), 1);
    EXPECT_EQ(engine.m_doc.locks.m_bFormLock, 1);
    EXPECT_EQ(engine.m_doc.header.m_bCloudAllowed, 0);  // cleared after every read
}

TEST_F(FormReading, HomePathResolution)
{
    CShowCtrl engine;
    QString resolved;
    engine.m_doc.header.m_strHomePath = QStringLiteral("https://example.test/forms");
    // With a home path set, even a name that begins with a slash is appended to it, and the two
    // are joined by a single slash.
    engine.ResolveHomePath(resolved, QStringLiteral("/a/b.qvf"));
    EXPECT_EQ(resolved, QStringLiteral("https://example.test/forms/a/b.qvf"));
    EXPECT_EQ(engine.m_doc.header.m_bFromUrl, 1);
    EXPECT_EQ(engine.m_doc.header.m_szFormFolder, QStringLiteral("https://example.test/forms/a"));

    engine.m_doc.header.m_strHomePath = dir.path();
    engine.ResolveHomePath(resolved, QStringLiteral("sub\\f.qvf"));
    EXPECT_EQ(resolved, dir.path() + QStringLiteral("/sub/f.qvf"));
    // The same engine has just resolved a web address, so this also shows that the mark is cleared
    // again for a local path.
    EXPECT_EQ(engine.m_doc.header.m_bFromUrl, 0);

    engine.m_doc.header.m_strHomePath.clear();
    // With no home path the name stays as it is, and the form's folder is taken from it.
    engine.ResolveHomePath(resolved, QStringLiteral("/abs/f.qvf"));
    EXPECT_EQ(resolved, QStringLiteral("/abs/f.qvf"));
    EXPECT_EQ(engine.m_doc.header.m_szFormFolder, QStringLiteral("/abs"));

    // A relative form read through the home path.
    ASSERT_TRUE(writePlainForm(dir.filePath(QStringLiteral("home.qvf")), kHeader));
    CShowCtrl homed;
    homed.m_doc.header.m_strHomePath = dir.path();
    // ReadFormFile resolves the name itself; the caller only has to set the home path beforehand.
    EXPECT_EQ(homed.ReadFormFile(QStringLiteral("home.qvf"), nullptr, 1), 1);
}

TEST_F(FormReading, PathLimitAndMissingFile)
{
    CShowCtrl engine;
    // A path of 1025 characters is refused for its length. The missing file below also leaves its
    // reason in FormFileError.
    EXPECT_EQ(engine.ReadFormFile(QString(1025, u'a'), nullptr, 1), 0);
    EXPECT_EQ(engine.ReadFormFile(dir.filePath(QStringLiteral("none.qvf")), nullptr, 1), 0);
    EXPECT_FALSE(engine.FormFileError().isEmpty());
}

TEST(FormPaths, IsPathOrUrl)
{
    EXPECT_EQ(CShowCtrl::IsPathOrUrl(QStringLiteral("https://h/x")), 1);
    EXPECT_EQ(CShowCtrl::IsPathOrUrl(QStringLiteral("a/b")), 1);
    // A backslash rules the text out even when it also contains a slash; without either the answer
    // is 0 as well.
    EXPECT_EQ(CShowCtrl::IsPathOrUrl(QStringLiteral("a\\b/c")), 0);
    EXPECT_EQ(CShowCtrl::IsPathOrUrl(QStringLiteral("plain")), 0);
}

} // namespace

// A failed read reaches the host's sink as the message the user sees and the
// failure with its reason, each with the form's path.
TEST_F(FormReading, FailuresTravelThroughTheHostsSink)
{
    auto cloudNoMark = read(kHeader, QStringLiteral("form.cqvf"));
    ASSERT_EQ(cloudNoMark->result, 0);
    const auto &items = cloudNoMark->diagnostics.items;
    // The order matters to a host: the message for the user arrives first as a warning, and the
    // error with the technical reason follows. FormFileError repeats the text of the second.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].severity, Severity::Warning);
    EXPECT_EQ(items[0].code, QStringLiteral("message"));
    EXPECT_EQ(items[0].text, QStringLiteral("拡張子とクラウド対応の判定が違うファイルです。"));
    EXPECT_EQ(items[1].severity, Severity::Error);
    EXPECT_EQ(items[1].code, QStringLiteral("form.read"));
    EXPECT_EQ(items[1].text, QStringLiteral("the extension and the cloud marking disagree"));
    EXPECT_TRUE(items[1].formPath.endsWith(QStringLiteral("form.cqvf")));
    EXPECT_EQ(cloudNoMark->engine->FormFileError(), items[1].text);

    // A later read that succeeds forgets the failure.
    auto fine = read(kHeader, QStringLiteral("fine.qvf"));
    EXPECT_TRUE(fine->engine->FormFileError().isEmpty());
    EXPECT_TRUE(fine->diagnostics.items.empty());
}

TEST(Diagnostics, StreamSinkPrintsOneLineEach)
{
    char buffer[512] = {};
    // The stream writes to memory, so the output can be compared without a file.
    std::FILE *stream = fmemopen(buffer, sizeof buffer, "w");
    ASSERT_NE(stream, nullptr);
    StreamDiagnostics sink(QStringLiteral("formtool"), stream);
    // The line break inside the text becomes a blank, which keeps each report on one line. The
    // section is printed before the text only when the report names one.
    sink.report(Diagnostic{Severity::Warning, QStringLiteral("message"),
                           QStringLiteral("保存できません。\nほかで使用中か"), QString(), QString()});
    sink.report(Diagnostic{Severity::Error, QStringLiteral("form.read"), QStringLiteral("bad"),
                           QString(), QStringLiteral("@Line")});
    // Closing flushes the stream; before that the buffer may still lack the output. The sink must
    // not be used afterwards.
    std::fclose(stream);
    EXPECT_EQ(QString::fromUtf8(buffer),
              QStringLiteral("formtool: 保存できません。 ほかで使用中か\nformtool: @Line: bad\n"));
}

// A plain form that cannot be read whole is not read at all: the reader fails
// with the line and the code a plain form is written in.
TEST_F(FormReading, APlainFormThatIsNotShiftJisFailsAtItsLine)
{
    struct Row {
        const char *what;
        QByteArray line;
        const char *problem;
    };
    // 0x82 begins a two-byte character in Shift-JIS and 0x20 cannot be its second byte. The other
    // two rows are valid text in another code, and the error has to name that code.
    const Row rows[] = {
        {"undecodable byte", QByteArray("\"\x82\x20\",0,0,100,-100,0,0,0,0,0,0,4,0"),
         "is not Shift-JIS text"},
        {"UTF-8", QStringLiteral("\"日本語\",0,0,100,-100,0,0,0,0,0,0,4,0").toUtf8(),
         "is UTF-8 text"},
        {"EUC-JP", platform::encodeText(QStringLiteral("\"ごあいさつ\",0,0,100,-100,0,0,0,0,0,0,4,0"),
                                        platform::TextCode::EucJp),
         "is EUC-JP text"},
    };
    for (const Row &row : rows) {
        const QString path = dir.filePath(QStringLiteral("bad.qvf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("@EditorVer\r\n8.0.0\r\n\r\n@PaperSize\r\nA4,0\r\n\r\n@Static\r\n"
                   "\"first\",0,0,100,-100,0,0,0,0,0,0,4,0\r\n");
        file.write(row.line + "\r\n\r\n@Line\r\n0,0,100,-100,1,0\r\n");
        file.close();
        auto r = readForm(path);
        // Sound records stand before and after the bad line, and still the whole read fails.
        EXPECT_EQ(r->result, 0) << row.what;
        const QString error = r->engine->FormFileError();
        EXPECT_TRUE(error.contains(QStringLiteral("Line 9 of ")) && error.contains(row.problem)
                    && error.contains(QStringLiteral("plain form files are Shift-JIS text")))
            << row.what << ": " << error.toStdString();
    }
}

TEST_F(FormReading, ControlFormSectionSetsTheListTheTypeAndA4Paper)
{
    auto r = read(kHeader + QStringLiteral("@PaperSize\nB5,1,1820,2570,0\n\n"
                                           "@CtrlForm\n$CtrlFormType,2\n$FormColm,3\n$FormList\n"
                                           "A,a.qvf\nB,b.qvf,2\n\n"));
    const CShowCtrl &e = *r->engine;
    EXPECT_EQ(e.m_doc.control.m_nCtrlFormType, 2);
    // The file counts the column from 1 and the engine from 0, so the written 3 is stored as 2.
    EXPECT_EQ(e.m_doc.control.m_nFormColm, 2);
    ASSERT_EQ(e.m_doc.control.m_ctrlForms.size(), 2u);
    EXPECT_EQ(e.m_doc.control.m_ctrlForms[0].data, QStringLiteral("A"));
    EXPECT_EQ(e.m_doc.control.m_ctrlForms[0].formFile, QStringLiteral("a.qvf"));
    // An entry without a third value gets the kind -1, which keeps it apart from a kind written as
    // a number.
    EXPECT_EQ(e.m_doc.control.m_ctrlForms[0].kind, -1);
    EXPECT_EQ(e.m_doc.control.m_ctrlForms[1].formFile, QStringLiteral("b.qvf"));
    EXPECT_EQ(e.m_doc.control.m_ctrlForms[1].kind, 2);
    // The B5 landscape paper read just before is replaced, so a control form ends up on upright A4
    // whatever its "@PaperSize" says.
    EXPECT_EQ(e.m_doc.paper.m_szPaperName, QStringLiteral("A4"));
    EXPECT_EQ(e.m_doc.paper.m_nPaperWidth, 2100);
    EXPECT_EQ(e.m_doc.paper.m_nPaperHeight, 2970);
    EXPECT_EQ(e.m_doc.paper.m_nOrientation, 0);
    EXPECT_EQ(e.m_doc.header.m_bUnsupportedContent, 0) << "a control form is kept when saved";

    // Even an empty list without a type is enough to switch the paper to A4, while the control
    // form type stays 0.
    auto listOnly = read(kHeader + QStringLiteral("@PaperSize\nB5,1,1820,2570,0\n\n"
                                                  "@CtrlForm\n$FormList\n\n"));
    EXPECT_EQ(listOnly->engine->m_doc.control.m_nCtrlFormType, 0);
    EXPECT_EQ(listOnly->engine->m_doc.paper.m_nPaperWidth, 2100);
}
