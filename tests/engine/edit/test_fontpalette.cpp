// The font palette of a form: the standard palette of a new form, which
// objects use a font, the palette changes with their undo, and the
// conversion of statics and rectangles into text fields.

#include "editcorefixture.h"

#include "engine/crosstable/crossobj.h"
#include "engine/device/fdc.h"
#include "engine/edit/autolayout.h"
#include "engine/edit/defaultfonts.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/model/rowvalues.h"
#include "engine/table/tblprtobj.h"
#include "platform/dc/gdiobjects.h"
#include "platform/dc/recordingdc.h"

#include <gtest/gtest.h>

using testsupport::EditCoreTest;

namespace {

// Edits the font palette of a form that is opened anew for each test, then reads the result back
// from the document, from the form text or from recorded drawing calls. Fonts are addressed by
// palette index, and objects are followed by class and position in the object list. Undo is tested
// by comparing state taken before an edit with the state after the step is undone. The later tests
// turn statics and rectangles into text fields, and a second fixture covers fonts that only the
// columns of a cross table use.
class FontPalette : public EditCoreTest {
protected:
    void SetUp() override { Open("forms/fontpalette.txt"); }
    FormDocument &Doc() { return engine.m_doc; }
    QString Face(int index)
    {
        return QString::fromUtf16(Doc().FontAt(index)->description().lfFaceName);
    }
    // Heights follow points × 254 / 72, rounded: 11 pt is 38.8 and so 39. The index must name an
    // existing slot, because the result of FontAt is used unchecked.
    int Height(int index) { return Doc().FontAt(index)->description().lfHeight; }
    template <class T>
    T *Nth(int n)
    {
        // n counts down only on objects of the wanted class, since the cast is tested first;
        // Nth<T>(1) is therefore the second T in list order, whatever lies between. With too few
        // of them the result is null.
        for (CDrawObj *object : Doc().m_objects)
            if (auto *typed = dynamic_cast<T *>(object); typed && n-- == 0)
                return typed;
        return nullptr;
    }
    std::vector<QString> Labels()
    {
        std::vector<QString> labels;
        // A label holds face and height, as in "IPAGothic 50", and the list keeps palette order,
        // so comparing two lists shows a lost, moved or resized font.
        for (int i = 0; i < Doc().FontCount(); ++i)
            labels.push_back(FormEditor::FontLabel(Doc().FontAt(i)));
        return labels;
    }
    // Left as constructed except in the size-oriented test, which plugs in its own leading and
    // charset functions to get fixed numbers.
    FontMeasure measure;
};

TEST_F(FontPalette, DefaultPaletteOfANewForm)
{
    // Each named face brings 16 fonts: two faces give 32, four give 64. The empty name in the last
    // row adds none, so A and C still give 32.
    struct Row {
        QStringList faces;
        int count;
    } rows[] = {
        {FormEditor::DefaultFontFaces(), 32},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}, 64},
        {{QStringLiteral("A"), QString(), QStringLiteral("C")}, 32},
    };
    for (const Row &row : rows) {
        Editor().CreateDefaultFonts(row.faces);
        // The counts do not add up from row to row, so each call replaces the palette made before
        // it.
        EXPECT_EQ(Doc().FontCount(), row.count);
        // Making the default palette must leave nothing to undo.
        EXPECT_EQ(Doc().m_undoHistory.entries.size(), 0u);
    }
    // The last row left the faces A and C behind, so the standard palette is made again before its
    // faces are read.
    Editor().CreateDefaultFonts(FormEditor::DefaultFontFaces());
    EXPECT_EQ(Face(0), QStringLiteral(u"ＭＳ 明朝"));
    EXPECT_EQ(Height(0), 39);
    // The first face fills slots 0 to 15, so the second one starts at 16.
    EXPECT_EQ(Face(16), QStringLiteral(u"ＭＳ ゴシック"));
    EXPECT_EQ(Height(16), 11);  // 3 pt
    // 18 × 254 / 72 is 63.5 and rounds up to 64; 3 pt above is 10.6 and gives 11.
    EXPECT_EQ(Height(16 + 12), 64);  // 18 pt
    EXPECT_EQ(Doc().FontAt(3)->description().lfWeight, 400);
    EXPECT_EQ(Doc().FontAt(3)->description().lfCharSet, 128);
    EXPECT_EQ(Doc().options.m_nUpdateFontCharset, 1);
    // The way back from height to points: 39 × 72 / 254 is 11.06, so 11.
    EXPECT_EQ(Editor().PaletteFontPoints(0), 11);
}

TEST_F(FontPalette, ANewFormsTextCarriesTheSamePaletteAsTheEditorMakes)
{
    const QStringList four{QStringLiteral(u"ＭＳ 明朝"), QStringLiteral(u"ＭＳ ゴシック"),
                           QStringLiteral("IPAGothic"), QStringLiteral("IPAMincho")};
    // The same palette is built in two ways, by the editor directly and by loading the text of a
    // new form. The two must agree in faces, heights and order for two faces as well as for four.
    for (const QStringList &faces : {defaultfonts::StandardFaces(), four}) {
        SCOPED_TRACE(faces.join(u',').toStdString());
        Editor().CreateDefaultFonts(faces);
        const std::vector<QString> made = Labels();
        NewFormRecord record;
        record.paperName = QStringLiteral("A4");
        // The sides are in tenths of a millimetre, the longer one first: A4 is 297 by 210 mm.
        record.paperSide1 = 2970;
        record.paperSide2 = 2100;
        record.paletteFaces = faces;
        const QString text = autolayout::NewFormText(record, {}, 0);
        // Declared before the control, so the directory is removed only after the control that
        // opened a form from it is gone.
        QTemporaryDir dir;
        // A separate engine, so that fonts already in the fixture's form cannot hide ones the text
        // fails to carry.
        CShowCtrl fresh;
        ASSERT_EQ(testsupport::OpenFormText(fresh, dir, text), 1);
        std::vector<QString> read;
        for (int i = 0; i < fresh.m_doc.FontCount(); ++i)
            read.push_back(FormEditor::FontLabel(fresh.m_doc.FontAt(i)));
        EXPECT_EQ(read, made);
        EXPECT_EQ(fresh.m_doc.options.m_nUpdateFontCharset, 1);
    }
}

TEST(DefaultFonts, StartUpSettingsChooseThePaletteFaces)
{
    // The empty fourth name has to keep its place in the list, as both calls below expect.
    const QStringList named{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                            QString()};
    // Off: the standard two, the third and fourth as set.
    EXPECT_EQ(defaultfonts::PaletteFaces(false, named),
              (QStringList{QStringLiteral(u"ＭＳ 明朝"), QStringLiteral(u"ＭＳ ゴシック"),
                           QStringLiteral("C"), QString()}));
    // With the setting on, the names come back unchanged; a single empty one is not filled in.
    EXPECT_EQ(defaultfonts::PaletteFaces(true, named), named);
    // A list that is too short is still brought to four entries.
    EXPECT_EQ(defaultfonts::PaletteFaces(true, {}).size(), 4);
    // On with four empty names: a new form still gets the standard faces.
    EXPECT_EQ(defaultfonts::PaletteFaces(true, {QString(), QString(), QString(), QString()}),
              (QStringList{QStringLiteral(u"ＭＳ 明朝"), QStringLiteral(u"ＭＳ ゴシック"),
                           QString(), QString()}));
    // A quote or a line break in a typed face cannot end its field early.
    NewFormRecord record;
    record.paletteFaces = {QStringLiteral("Bad\"Face\nName")};
    const QString text = autolayout::NewFormText(record, {}, 0);
    // The quote and the line break are dropped from the name, not escaped, so the field keeps its
    // closing quote and the line stays whole.
    EXPECT_TRUE(text.contains(QStringLiteral("\"BadFaceName\",11,P\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Bad\"")));
}

TEST_F(FontPalette, FontUseByKindAndTheRefusalTexts)
{
    // font is a palette index, use the code FindFontUse gives for it, with 0 for a font nothing
    // uses, and message the refusal text for that code.
    struct Row {
        int font, use;
        const char16_t *message;
    } rows[] = {
        {0, 1, u"スタティックプロパティにセットされています。削除できません。"},
        // The text field lies below the barcode: its answer comes first.
        {1, 2, u"テキストプロパティにセットされています。削除できません。"},
        {2, 0, u""},
        {3, FormEditor::kFontUsePageNumber, u"ページプロパティにセットされています。削除できません。"},
        {4, 0, u""},
        {5, 6, u"テーブルフォントプロパティにセットされています。削除できません。"},
        {6, 7, u"テーブルタイトルフォントプロパティにセットされています。削除できません。"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.font);
        EXPECT_EQ(Editor().FindFontUse(Doc().FontAt(row.font)), row.use);
        EXPECT_EQ(FormEditor::FontUseMessage(row.use), QString::fromUtf16(row.message));
        // A refused deletion returns the same code as the lookup, which the caller can turn into a
        // message. It must leave both the seven fonts and the undo history as they were.
        if (row.use) {
            const size_t entries = Doc().m_undoHistory.entries.size();
            EXPECT_EQ(Editor().DeletePaletteFont(row.font), row.use);
            EXPECT_EQ(Doc().FontCount(), 7);
            EXPECT_EQ(Doc().m_undoHistory.entries.size(), entries);
        }
    }
    // No font of this form is used by a chart, so only the text for that code is tested.
    EXPECT_EQ(FormEditor::FontUseMessage(FormEditor::kFontUseChart),
              QStringLiteral(u"グラフプロパティにセットされています。削除できません。"));
    // Two fonts are the same by face and height alone.
    LOGFONT bold = Doc().FontAt(2)->description();
    bold.lfWeight = FW_BOLD;
    CFont other;
    other.CreateFontIndirect(&bold);
    EXPECT_EQ(Editor().FindMatchingFont(&other, 7), 2);
    // With 2 as the second argument slot 2 itself is no longer reported, and -1 says that no other
    // font matches.
    EXPECT_EQ(Editor().FindMatchingFont(&other, 2), -1);
}

TEST_F(FontPalette, DeletingAFontRenumbersTheTableAndOneUndoRestoresTheList)
{
    const std::vector<QString> before = Labels();
    auto *table = Nth<CTblPrtObj>(0);
    ASSERT_NE(table, nullptr);
    // The table refers to its font by number, not by pointer, so a deletion below slot 5 has to
    // correct this number.
    ASSERT_EQ(table->s.detailFontNumber, 5);
    const CFont *fifth = Doc().FontAt(5);
    {
        // Made before the deletion, so that it knows the state to return to; when this block ends
        // the deletion is undone, as the lines after it expect.
        testsupport::UndoRoundTrip trip(engine);
        EXPECT_EQ(Editor().DeletePaletteFont(4), 0);
        EXPECT_EQ(Doc().FontCount(), 6);
        EXPECT_EQ(table->s.detailFontNumber, 4);
        // The same font object has moved down a slot; it was not replaced by a copy.
        EXPECT_EQ(Doc().FontAt(4), fifth);
        EXPECT_TRUE(trip.Check());
    }
    EXPECT_EQ(Labels(), before);
    EXPECT_EQ(table->s.detailFontNumber, 5);
}

TEST_F(FontPalette, OneDialogStepForAddAndDeleteAndTheLimit)
{
    const std::vector<QString> before = Labels();
    {
        // Two additions and a deletion are written while the session is open, so they share one
        // step and a single undo takes them back together.
        UndoDialogSession session(Doc().m_undoHistory);
        // The form starts with seven fonts, so the new ones get the indexes 7 and 8.
        EXPECT_EQ(Editor().AddPaletteFont(QStringLiteral("IPAGothic"), 35, measure), 7);
        EXPECT_EQ(Editor().AddPaletteFontCopy(0, 64), 8);
        EXPECT_EQ(Doc().FontAt(8)->description().lfHeight, 64);
        EXPECT_EQ(Editor().DeletePaletteFont(2), 0);
        session.End(101);
    }
    // 7 + 2 - 1 fonts; the deletion of slot 2 also moved the two added ones down by one.
    EXPECT_EQ(Doc().FontCount(), 8);
    // The result counts undone records, not steps, and an operation may write more than one, hence
    // a lower bound.
    EXPECT_GE(Editor().UndoLastStep(), 3);
    EXPECT_EQ(Labels(), before);
    EXPECT_FALSE(Editor().CanUndo());

    // The palette stops where a saved form can still be read.
    while (Doc().FontCount() < FormDocument::kMaxFonts)
        ASSERT_GE(Editor().AddPaletteFontCopy(0, 10 + Doc().FontCount()), 0);
    // At the limit both ways of adding answer -1 and leave the count alone.
    EXPECT_EQ(Editor().AddPaletteFont(QStringLiteral("IPAGothic"), 35, measure), -1);
    EXPECT_EQ(Editor().AddPaletteFontCopy(0, 1000), -1);
    EXPECT_EQ(Doc().FontCount(), FormDocument::kMaxFonts);
}

TEST_F(FontPalette, ChangeKeepsTheSlotAndUndoRestoresTheWholeDescription)
{
    LOGFONT styled = Doc().FontAt(0)->description();
    styled.lfWeight = FW_BOLD;
    styled.lfItalic = 1;
    styled.lfUnderline = 1;
    // The styles are set on the font directly, past the editor, so the undo further down has only
    // the palette change to take back.
    Doc().FontAt(0)->CreateFontIndirect(&styled);
    auto *text = Nth<CStaticPrntObj>(0);
    // The static holds the very font object of slot 0. The change must therefore act on that
    // object for the text to follow without being touched.
    ASSERT_EQ(text->m_data.m_pFont.get(), Doc().FontAt(0));
    EXPECT_EQ(Editor().ChangePaletteFont(0, QStringLiteral("IPAGothic"), 50, measure), 1);
    EXPECT_EQ(FormEditor::FontLabel(text->m_data.m_pFont), QStringLiteral("IPAGothic 50"));
    EXPECT_EQ(Editor().UndoLastStep(), 1);
    const LOGFONT &back = text->m_data.m_pFont->description();
    EXPECT_EQ(QString::fromUtf16(back.lfFaceName), QStringLiteral(u"ＭＳ 明朝"));
    // Weight, italic and underline are compared one by one, because a label names only face and
    // height.
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.lfUnderline, 1);
}

TEST_F(FontPalette, SizeOrientedFontsAddTheLeadingAndCharsetsFollowTheFace)
{
    Doc().options.m_bFontSizeOriented = 1;
    Doc().options.m_nUpdateFontCharset = 1;
    // A fixed leading of 6 is added to the requested height: 35 + 6 = 41.
    measure.leadingOf = [](const CFont &) { return 6; };
    measure.charsetOf = [](const QString &) { return 0; };
    const int index = Editor().AddPaletteFont(QStringLiteral("IPAGothic"), 35, measure);
    ASSERT_GE(index, 0);
    EXPECT_EQ(Height(index), 41);
    EXPECT_EQ(Doc().FontLeading(index), 6);
    // The leading is taken off again before the conversion: 35 × 72 / 254 is 9.9 and so 10, where
    // the full 41 would give 12.
    EXPECT_EQ(Editor().PaletteFontPoints(index), 10);
    // The charset is the one charsetOf returned for the face.
    EXPECT_EQ(Doc().FontAt(index)->description().lfCharSet, 0);
}

// ---- static-to-text conversion

TEST_F(FontPalette, StaticsBecomeNumberedTextFieldsValueForValue)
{
    auto *first = Nth<CStaticPrntObj>(0);
    auto *second = Nth<CStaticPrntObj>(1);
    const int place = PlaceOf(first);
    // A copy of the values, because the conversion takes the static out of the form before they
    // are compared.
    const STATIC_PRNT_DATA s = first->m_data;
    Editor().Select(second, 0);
    Editor().Select(first, 1);
    // Both in a group: the group must name the fields afterwards.
    ASSERT_EQ(Editor().GroupSelection(-1), 1);
    Editor().Select(first, 0);
    Editor().Select(second, 1);
    ASSERT_TRUE(Editor().CanConvertStaticsToText());
    EXPECT_EQ(Editor().ConvertStaticsToText(), 2);
    auto *field = dynamic_cast<CStrPrntObj *>(At(place));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->m_data.m_strTag, QStringLiteral("Text1"));  // the form's own is "Price"
    // Without row values the field answers with a name built from its tag, not with the text of
    // the static.
    EXPECT_EQ(field->GetRowText(RowValues{}, 1, 0), QStringLiteral("!Text1_02"));
    EXPECT_EQ(field->m_data.m_rcPrint.left, s.m_rcPrint.left);
    EXPECT_EQ(field->m_data.m_pFont.get(), s.m_pFont.get());
    EXPECT_EQ(field->m_data.m_crText, s.m_crText);
    EXPECT_EQ(field->m_data.m_nHAlign, s.m_nHAlign);
    // Two values in one number: line space 2 and character space 3 give 2 × 1000 + 3.
    EXPECT_EQ(field->m_data.m_nLineSpace * 1000 + field->m_data.m_nCharSpace, 2003);
    auto *other = Nth<CStrPrntObj>(1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_data.m_strTag, QStringLiteral("Text2"));
    EXPECT_EQ(Nth<CStaticPrntObj>(0), nullptr);
    // A group still naming a removed static would hold a pointer to an object that is no longer in
    // the form.
    for (const auto &group : Doc().groups.m_groupSelect)
        for (CDrawObj *member : group)
            EXPECT_TRUE(Doc().m_objects.contains(member));
    EXPECT_TRUE(Editor().Selection().empty());
    // The conversion leaves no step to undo, so the form cannot go back to the statics this way.
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_TRUE(testsupport::FormTextOf(engine).contains(QStringLiteral("\"Text2\"")));
}

TEST_F(FontPalette, RectanglesBecomeBoxedFieldsAndARoundedOneStays)
{
    auto *plain = Nth<CLinePrntObj>(0);
    auto *rounded = Nth<CLinePrntObj>(1);
    const size_t count = Doc().m_objects.size();
    const int place = PlaceOf(plain);
    Editor().Select(plain, 0);
    Editor().Select(rounded, 1);
    EXPECT_EQ(Editor().ConvertStaticsToText(), 2);
    // The plain rectangle is swapped for a field one for one, while the rounded one stays and gets
    // a field in addition: one object more.
    EXPECT_EQ(Doc().m_objects.size(), count + 1);
    auto *boxed = dynamic_cast<CStrPrntObj *>(At(place));
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->m_data.m_nFrameKind, 1);
    EXPECT_EQ(boxed->m_data.m_nLineWidth, 5);
    // Colours are stored as 0x00BBGGRR, so 0xff is red and 0xffff below is yellow.
    EXPECT_EQ(boxed->m_data.m_crFrame, COLORREF(0xff));
    EXPECT_EQ(boxed->m_data.m_crBack, COLORREF(0xffff));
    EXPECT_EQ(Nth<CLinePrntObj>(0), rounded);
    // The extra field goes to the end of the list, on top of the rounded rectangle. It has no line
    // or colours of its own, as the rectangle still draws them.
    auto *top = dynamic_cast<CStrPrntObj *>(Doc().m_objects.back());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->m_data.m_nLineWidth, 0);
    EXPECT_EQ(top->m_data.m_crFrame, kColorNotSet);
    EXPECT_EQ(top->m_data.m_crBack, kColorNotSet);
    EXPECT_EQ(top->m_data.m_rcPrint.right, rounded->m_data.m_rcPrint.right);
}

TEST_F(FontPalette, OtherObjectsAreLeftAlone)
{
    Editor().Select(Nth<CBarCodePrntObj>(0), 0);
    EXPECT_FALSE(Editor().CanConvertStaticsToText());
    // The whole form text is compared, so a change to any saved property would show.
    const QString before = testsupport::FormTextOf(engine);
    EXPECT_EQ(Editor().ConvertStaticsToText(), 0);
    EXPECT_EQ(testsupport::FormTextOf(engine), before);
}

} // namespace

namespace {

// The canvas caption: a chosen property replaces each object's content on
// the next paint; any value outside 0-8 brings the contents back.
TEST_F(FontPalette, CaptionDisplayShowsTheChosenPropertyInPlaceOfTheContent)
{
    // In the caption rows option is 5 and mode repeats the property number; in the others both are
    // 0.
    struct Row {
        int property;
        int option;
        int mode;
        bool content;  // "abc" drawn
        bool face;     // its font's face drawn in its place
    } rows[] = {
        {0, 5, 0, false, true},
        {1, 5, 1, false, false},
        {-1, 0, 0, true, false},
        {9, 0, 0, true, false},
    };
    // The rows share one editor, so the -1 row also shows that a caption set by an earlier row is
    // really switched off.
    for (const Row &row : rows) {
        Editor().SetCaptionDisplay(row.property);
        EXPECT_EQ(Editor().State().m_nItemLabelOption, row.option) << row.property;
        EXPECT_EQ(Editor().State().m_nItemLabelMode, row.mode) << row.property;
        // A new recorder for each row, so that text drawn for an earlier property is not found
        // again.
        platform::RecordingDC gdi;
        CFDC dc;
        dc.AttachDC(&gdi);
        engine.DrawPage(&dc, 0, 1, 0);
        QStringList texts;
        for (const QString &call : gdi.calls())
            if (call.startsWith(QStringLiteral("TextOut")) || call.startsWith(QStringLiteral("ExtTextOut"))
                || call.startsWith(QStringLiteral("DrawText")))
                texts << call;
        const QString drawn = texts.join(u'\n');
        EXPECT_EQ(drawn.contains(QStringLiteral("\"abc\"")), row.content) << row.property;
        // Only the closing quote is part of the pattern, so the caption may have other text in
        // front of the face.
        EXPECT_EQ(drawn.contains(QStringLiteral(u"ＭＳ 明朝\"")), row.face) << row.property;
    }
}

} // namespace

namespace {

// A cross table's column fonts: a font only a column uses cannot be deleted,
// and deleting a font below one renumbers the column's entry; one undo gives
// both back.
class CrossColumnFonts : public EditCoreTest {
protected:
    void SetUp() override
    {
        Open("crosstable/cross.qvf");
        // Three fonts of one face with different heights, since face and height are what tells
        // fonts apart. Added to the form's single font they take the slots 1 to 3.
        for (int height : {40, 45, 50}) {
            auto *font = new CFont;
            font->CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                             QStringLiteral("ＭＳ 明朝"));
            engine.m_doc.AppendFont(font, 0);
        }
        cross = engine.FormCrossTable(0);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use cross
        // without a null test.
        ASSERT_NE(cross, nullptr);
        ASSERT_EQ(engine.m_doc.FontCount(), 4);
        // The pairs are column and font number: title column 0 uses font 2, detail column 1 uses
        // font 3. Font 1 stays unused and can be deleted.
        cross->s.TytlFont = {{0, 2}};
        cross->s.MeiFont = {{1, 3}};
    }
    CClossTblObj *cross = nullptr;
};

TEST_F(CrossColumnFonts, AreInUseAndFollowADeletedFont)
{
    const FormDocument &doc = engine.m_doc;
    // The codes are those of an ordinary table's detail and title fonts, so the same refusal texts
    // apply.
    EXPECT_EQ(Editor().FindFontUse(doc.FontAt(3)), 6) << "a detail column's font";
    EXPECT_EQ(Editor().FindFontUse(doc.FontAt(2)), 7) << "a title column's font";
    EXPECT_EQ(Editor().DeletePaletteFont(3), 6);
    EXPECT_EQ(Editor().FindFontUse(doc.FontAt(1)), 0);
    // Started only after the refused deletion, so the round trip covers the one that succeeds.
    testsupport::UndoRoundTrip trip(engine);
    EXPECT_EQ(Editor().DeletePaletteFont(1), 0);
    // With slot 1 gone, font 2 becomes 1 and font 3 becomes 2; the column halves of the pairs
    // stay.
    EXPECT_EQ(cross->s.TytlFont, (std::vector<CrossColumnValue>{{0, 1}}));
    EXPECT_EQ(cross->s.MeiFont, (std::vector<CrossColumnValue>{{1, 2}}));
    EXPECT_TRUE(testsupport::FormTextOf(engine).contains(QStringLiteral("!\"MeiFont\",1,2\n")));
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(cross->s.MeiFont, (std::vector<CrossColumnValue>{{1, 3}}));
}

TEST_F(CrossColumnFonts, AChangedColumnFontMarksTheTable)
{
    ASSERT_TRUE(cross->host.fontAt);
    // A label in the form of face and height that fits none of the three added fonts, so the table
    // sees a difference.
    const QString other = QStringLiteral("x 1");
    EXPECT_EQ(cross->FontChanged(3, other), 1) << "a detail column's font";
    EXPECT_EQ(cross->FontChanged(2, other), 1) << "a title column's font";
    EXPECT_EQ(cross->FontChanged(1, other), 0) << "a font the table does not use";
}

} // namespace
