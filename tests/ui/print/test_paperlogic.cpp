// The paper dialog's logic without widgets: units, orientation, the size
// checks, fold-over and its object check, the template path and picture, and
// the write-back as one undo step.

#include "engine/edit/papersettings.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "platform/codepage.h"
#include "ui/print/paperlogic.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using printdialogs::HundredthInchToTenths;
using printdialogs::PaperDialogLogic;
using printdialogs::TenthsToHundredthInch;

namespace {

// One conversion case in both directions: from is in tenths of a millimetre, inches in hundredths
// of an inch, and back is what inches converts to, which need not equal from.
struct UnitRow {
    int from;
    int inches;
    int back;
};

TEST(PaperLogic, UnitsRoundHalfUp)
{
    // The first row worked through: 2100 / 2.54 is 826.77, so 827; 827 * 2.54 is 2100.58, so 2101
    // and not 2100. The smallest sizes show the rounding best: 1 tenth gives 0.39 and is lost,
    // while 2 tenths give 0.79, become 1, and return as 3.
    const UnitRow rows[] = {{2100, 827, 2101}, {2970, 1169, 2969}, {254, 100, 254},
                            {1, 0, 0}, {2, 1, 3}, {0, 0, 0}};
    for (const UnitRow &row : rows) {
        EXPECT_EQ(TenthsToHundredthInch(row.from), row.inches) << row.from;
        EXPECT_EQ(HundredthInchToTenths(row.inches), row.back) << row.inches;
    }
}

// Builds a logic the way the dialog starts, with /forms as the form's folder. With default values
// the paper is A4 portrait, 2100 x 2970. The fold argument says whether fold-over is offered: 0
// leaves it unavailable, 1 makes it selectable.
PaperDialogLogic opened(const PaperValues &values = PaperValues(), int fold = 0)
{
    PaperDialogLogic logic;
    logic.SetValues(values, fold, QStringLiteral("/forms"));
    return logic;
}

TEST(PaperLogic, DoublePostcardTurnedWarnsAndKeepsTheExchange)
{
    PaperDialogLogic logic = opened();
    EXPECT_EQ(PaperDialogLogic::PaperNames().size(), 14);
    EXPECT_EQ(PaperDialogLogic::PaperNames().front(), QStringLiteral("ユーザー"));
    logic.ChoosePaper(QStringLiteral("往復はがき"));
    // The double postcard is wider than long even in portrait, so 2000 x 1480 is its unturned
    // size. Turning it exchanges the two like any other paper, which leaves the landscape sheet
    // narrower than it is high; that is why a message comes with the turn.
    EXPECT_EQ(logic.shownWidth(), 2000);
    EXPECT_EQ(logic.shownHeight(), 1480);
    EXPECT_FALSE(logic.sizesEditable());
    EXPECT_EQ(logic.ChooseOrientation(1), PaperDialogLogic::OrientationMessage());
    EXPECT_EQ(logic.shownWidth(), 1480);
    EXPECT_EQ(logic.shownHeight(), 2000);
    // The same radio again changes nothing.
    EXPECT_EQ(logic.ChooseOrientation(1), QString());
    // A second exchange would have brought 2000 back here, so the repeated choice must be
    // recognised before sizes are swapped, not only before the message is returned.
    EXPECT_EQ(logic.shownWidth(), 1480);
}

TEST(PaperLogic, UserSizeInInchesStoredInTenths)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    PaperDialogLogic logic = opened();
    logic.ChoosePaper(QStringLiteral("ユーザー"));
    // The user paper reverses the rules for table papers: its sizes can be typed, and landscape is
    // unavailable.
    EXPECT_TRUE(logic.sizesEditable());
    EXPECT_FALSE(logic.landscapeEnabled());
    EXPECT_EQ(logic.shownWidth(), 2100);
    // The unit already shown: nothing changes.
    logic.ChooseUnit(PaperDialogLogic::Tenths);
    EXPECT_EQ(logic.shownWidth(), 2100);
    logic.ChooseUnit(PaperDialogLogic::HundredthInch);
    EXPECT_EQ(logic.shownWidth(), 827);
    EXPECT_EQ(logic.shownHeight(), 1169);
    // Choosing the current unit has to be a no-op, because a conversion works on the shown number.
    // Run again on 827, it would give 827 / 2.54, about 326.
    logic.ChooseUnit(PaperDialogLogic::HundredthInch);
    EXPECT_EQ(logic.shownWidth(), 827);
    // SetShownSize takes numbers in the unit on display, here hundredths of an inch. Result turns
    // them back to tenths, so a 2100 x 2970 sheet leaves as 2101 x 2969 after a visit to inches.
    logic.SetShownSize(827, 1169);
    EXPECT_TRUE(logic.Check(engine.m_doc).message.isEmpty());
    const PaperValues v = logic.Result();
    EXPECT_EQ(v.paperName, QStringLiteral("ユーザー"));
    EXPECT_EQ(v.paperWidth, 2101);
    EXPECT_EQ(v.paperLength, 2969);
}

// One typed size and the message Check should give for it; an empty message means the size is
// accepted.
struct SizeRow {
    const char16_t *paper;
    int width;
    int height;
    const char16_t *message;
};

TEST(PaperLogic, UserSizesCheckedTableSizesNot)
{
    CShowCtrl engine;
    // Each refused row has just one bad dimension, so the message shows which one was tested. The
    // row 1 x 32767 holds both ends of the permitted range at once, and the A4 row passes with 0 x
    // 40000 because typed numbers are checked only for the user paper.
    const SizeRow rows[] = {
        {u"ユーザー", 2100, 0, u"用紙の高さは1～32767の値を入力してください"},
        {u"ユーザー", 2100, 40000, u"用紙の高さは1～32767の値を入力してください"},
        {u"ユーザー", 0, 2970, u"用紙の幅は1～32767の値を入力してください"},
        {u"ユーザー", 40000, 2970, u"用紙の幅は1～32767の値を入力してください"},
        {u"ユーザー", 1, 32767, u""},
        {u"A4", 0, 40000, u""},
    };
    for (const SizeRow &row : rows) {
        // A fresh logic for each row keeps the paper and size of the row before from affecting the
        // check.
        PaperDialogLogic logic = opened();
        logic.ChoosePaper(QString::fromUtf16(row.paper));
        logic.SetShownSize(row.width, row.height);
        EXPECT_EQ(logic.Check(engine.m_doc).message, QString::fromUtf16(row.message))
            << row.width << " x " << row.height;
    }
    // A table name takes the table's size whatever was typed.
    PaperDialogLogic logic = opened();
    logic.SetShownSize(5, 6);
    EXPECT_EQ(logic.Result().paperWidth, 2100);
    EXPECT_EQ(logic.Result().paperLength, 2970);
}

TEST(PaperLogic, LandscapeValuesShownAsTheSheetLies)
{
    // The values hold B5 as the upright sheet, 1820 x 2570, and keep the turn separately in
    // orientation. Only the shown pair is exchanged, so Result has to exchange it back; otherwise
    // each accepted dialog would turn the stored size once more.
    PaperValues values;
    values.paperName = QStringLiteral("B5");
    values.paperWidth = 1820;
    values.paperLength = 2570;
    values.orientation = 1;
    PaperDialogLogic logic = opened(values);
    EXPECT_EQ(logic.shownWidth(), 2570);
    EXPECT_EQ(logic.shownHeight(), 1820);
    // Accepted unchanged, the values come back as they went in.
    EXPECT_EQ(logic.Result(), values);
}

TEST(PaperLogic, FillRadiosAndSpins)
{
    PaperDialogLogic logic = opened();
    // The fill choice is one number over two stored values: 0 stores no colour, 1 stores a colour
    // with fillPrinterArea 0, and 2 stores a colour with fillPrinterArea 1.
    EXPECT_EQ(logic.fill(), 0);
    EXPECT_FALSE(logic.colourEnabled());
    logic.ChooseFill(2);
    EXPECT_TRUE(logic.colourEnabled());
    // Switching a fill on when no colour is set starts from white, so an enabled colour button has
    // a real colour to show.
    EXPECT_EQ(logic.colour(), RGB(255, 255, 255));
    EXPECT_EQ(logic.Result().fillPrinterArea, 1);
    logic.SetColour(RGB(1, 2, 3));
    // Moving between the two kinds of fill keeps the colour picked under the other one; only
    // choice 0 makes Result drop it.
    logic.ChooseFill(1);
    EXPECT_EQ(logic.colour(), RGB(1, 2, 3));
    EXPECT_EQ(logic.Result().fillPrinterArea, 0);
    logic.ChooseFill(0);
    EXPECT_EQ(logic.Result().fillColour, kColorNotSet);

    // The first page starts at 1. One step down reaches 0, the lowest value, and the next step
    // stays there instead of going negative.
    logic.SpinFirstPage(-1);
    EXPECT_EQ(logic.firstPage(), 0);
    logic.SpinFirstPage(-1);
    EXPECT_EQ(logic.firstPage(), 0);
    logic.SpinFirstPage(3);
    EXPECT_EQ(logic.firstPage(), 3);
}

TEST(PaperLogic, FoldOverOfferedCountedAndChecked)
{
    CShowCtrl engine;
    // With fold-over not offered the state is -1, meaning neither radio is chosen, and choosing
    // "on" is ignored, so no fold count can reach the result.
    PaperDialogLogic none = opened(PaperValues(), 0);
    EXPECT_EQ(none.foldState(), -1);
    none.ChooseFoldOver(1);
    EXPECT_EQ(none.Result().foldCount, 0);

    PaperValues values;
    values.foldCount = 2;
    PaperDialogLogic logic = opened(values, 1);
    EXPECT_EQ(logic.foldState(), 1);
    EXPECT_TRUE(logic.foldCountEnabled());
    // Spinning clamps to 1 to 4: 2 + 5 is held at 4, then 4 - 9 is held at 1.
    logic.SpinFoldCount(5);
    EXPECT_EQ(logic.foldCount(), 4);
    logic.SpinFoldCount(-9);
    EXPECT_EQ(logic.foldCount(), 1);
    // A count set directly, as by typing, is not clamped. The 5 stays until Check refuses it and
    // names the field at fault.
    logic.SetFoldCount(5);
    EXPECT_EQ(logic.Check(engine.m_doc).message,
              QStringLiteral("折り返し印刷回数は１～４に設定してください。"));
    EXPECT_EQ(logic.Check(engine.m_doc).field, PaperDialogLogic::FoldCount);
    // Switching off sets the count to 0, and Check accepts that although 0 lies outside 1 to 4,
    // since the range applies only while fold-over is on. The engine holds no form here, so the
    // check for objects set to the fold-over page has nothing to find.
    logic.ChooseFoldOver(0);
    EXPECT_EQ(logic.foldCount(), 0);
    EXPECT_FALSE(logic.foldCountEnabled());
    EXPECT_TRUE(logic.Check(engine.m_doc).message.isEmpty());
    logic.ChooseFoldOver(1);
    // Switching on again must not leave the 0 behind, because Check would refuse it; the count
    // restarts at the lowest valid value, not at the earlier 2.
    EXPECT_EQ(logic.foldCount(), 1);
}

// A form with a table, a ladder form and a plain one.
const char *const kPlainForm = "@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n\n"
                               "@Font\n\"ＭＳ 明朝\",10,P\n\n"
                               "@Line\n100,-100,200,-200,1,0\n400,-300,450,-400,1,0\n\n"
                               "@Static\n\"見出し\",100,-1200,900,-1300,0,0,0,0,1,0,4,0\n"
                               "\"二\",100,-1300,900,-1400,0,0,0,0,1,0,4,0\n\n"
                               "@Text\n\"Price\",100,-1400,500,-1500,0,0,0,0,0,0,4,0\n";

// Writes the text as a Shift-JIS form file in dir and opens it in the engine. Returns 0 if the
// file cannot be created, otherwise what OpenForm returns; callers expect 1. The text is taken as
// UTF-8, so the literals in this source can hold Japanese.
int openText(CShowCtrl &engine, const QTemporaryDir &dir, const char *text,
             const char *name = "form.qvf")
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(platform::encodeText(QString::fromUtf8(text), platform::TextCode::ShiftJis));
    // Closed before OpenForm so that buffered bytes are on disk when the engine reads the file.
    file.close();
    engine.m_bCheckMacrosOnOpen = 0;
    return engine.OpenForm(nullptr, path);
}

// Sets the page display of an object of whatever kind. VisitPrintObject hands the lambda the
// concrete type, and a kind without the field is left as it is, without an error.
void setPage(CDrawObj *object, int page)
{
    VisitPrintObject(object, [&](auto &typed) {
        // The requires test depends on the lambda's own parameter, so for a kind lacking
        // m_nPageDisp the assignment is discarded at compile time instead of breaking the build.
        if constexpr (requires { typed.m_data.m_nPageDisp; })
            typed.m_data.m_nPageDisp = std::int8_t(page);
    });
}

TEST(PaperLogic, FoldOverObjectCheckPerKind)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(openText(engine, dir, kPlainForm), 1);
    // The pointers follow the order of the sections in kPlainForm: two lines at 0 and 1, two
    // statics at 2 and 3, and the text field at 4. The indexes below rely on that.
    std::vector<CDrawObj *> objects = engine.FormObjects().pointers();
    ASSERT_EQ(objects.size(), 5u);
    // The form has neither table nor ladder, so fold-over is not available for it.
    EXPECT_EQ(FoldOverAvailability(engine.m_doc), 0);
    EXPECT_EQ(FoldOverObjectMessage(engine.m_doc), QString());

    // The statics counted (the line on another page does not count).
    setPage(objects[2], 9);
    // The value 9 is the page display that the message describes as the fold-over one. With both
    // statics set to it the count in the message is 2.
    setPage(objects[3], 9);
    EXPECT_EQ(FoldOverObjectMessage(engine.m_doc),
              QStringLiteral("スタティックのアイテムの【2個】の表示ページに、\n「全頁に１（折返用)」が"
                             "設定されています。\n設定を見直してください。"));
    // A line first: only lines are counted from then on.
    setPage(objects[0], 9);
    // The two statics still carry the setting, yet they are no longer mentioned: the line comes
    // before them and fixes the kind being counted. The count is 1 because the second line was not
    // changed.
    EXPECT_TRUE(FoldOverObjectMessage(engine.m_doc).startsWith(QStringLiteral("四角・線のアイテムの【1個】")));
    // A text field stops the walk with its tag.
    setPage(objects[4], 9);
    EXPECT_EQ(FoldOverObjectMessage(engine.m_doc),
              QStringLiteral("テキストのタグ名【Price】アイテムの表示ページに、\n「全頁に１（折返用)」が"
                             "設定されています。\n設定を見直してください。"));

    // Switched off in the dialog, the check keeps it open.
    PaperValues values = ReadPaperValues(engine.m_doc);
    // A count of 1 opens the dialog with fold-over on, so that choosing 0 below is a real
    // switch-off. The 1 passed to SetValues offers fold-over by hand, since the form itself does
    // not provide it.
    values.foldCount = 1;
    PaperDialogLogic logic;
    logic.SetValues(values, 1, dir.path());
    logic.ChooseFoldOver(0);
    EXPECT_TRUE(logic.Check(engine.m_doc).message.startsWith(QStringLiteral("テキストのタグ名")));
}

TEST(PaperLogic, TemplatePathShownRelativeInsideTheFormFolder)
{
    PaperDialogLogic logic = opened();
    // With no template chosen, browsing starts in the form's folder; once a path is set, it starts
    // in the folder of that picture.
    EXPECT_EQ(logic.BrowseFolder(), QStringLiteral("/forms"));
    EXPECT_EQ(logic.ShownTemplatePath(QStringLiteral("/forms/a.bmp")), QStringLiteral("a.bmp"));
    EXPECT_EQ(logic.ShownTemplatePath(QStringLiteral("/forms/img/a.bmp")),
              QStringLiteral("img/a.bmp"));
    // Another folder by case only is another folder here.
    EXPECT_EQ(logic.ShownTemplatePath(QStringLiteral("/FORMS/a.bmp")),
              QStringLiteral("/FORMS/a.bmp"));
    EXPECT_EQ(logic.ShownTemplatePath(QStringLiteral("/other/a.bmp")),
              QStringLiteral("/other/a.bmp"));
    // A typed path may be relative and use backslashes. It is resolved against the form's folder
    // and stored in full with forward slashes, so only the shown text is relative, never the
    // result.
    logic.SetTemplateText(QStringLiteral("img\\a.bmp"));
    EXPECT_EQ(logic.FullTemplatePath(), QStringLiteral("/forms/img/a.bmp"));
    EXPECT_EQ(logic.BrowseFolder(), QStringLiteral("/forms/img"));
    EXPECT_EQ(logic.Result().templatePath, QStringLiteral("/forms/img/a.bmp"));
    // The vertical offset changes sign on its way to the result: 40 shown becomes -40 stored. The
    // horizontal one is kept as typed.
    logic.SetOffsets(30, 40);
    EXPECT_EQ(logic.Result().offsetX, 30);
    EXPECT_EQ(logic.Result().offsetY, -40);
}

// Saves a white 200 x 100 picture and returns false if any step fails. A dotsPerMetre of 0 asks
// for a file without a resolution, which is arranged for BMP only; other formats are then saved
// with what QImage supplies.
bool writeImage(const QString &path, const char *format, int dotsPerMetre)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (dotsPerMetre > 0) {
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
    }
    if (!image.save(path, format))
        return false;
    // QImage has a default resolution that it writes by itself, so leaving the setters out is not
    // enough and the saved bitmap has to be patched.
    if (dotsPerMetre > 0 || QByteArray(format) != "BMP")
        return true;
    // A bitmap that states no resolution: both pels-per-metre fields zero.
    QFile file(path);
    // ReadWrite keeps the bytes already saved, where WriteOnly would empty the file. Offset 38 is
    // the 14-byte file header plus 24 bytes into the info header, and the 8 bytes written cover
    // the horizontal and vertical fields, 4 bytes each.
    if (!file.open(QIODevice::ReadWrite) || !file.seek(38))
        return false;
    return file.write(QByteArray(8, '\0')) == 8;
}

TEST(PaperLogic, TemplatePictureSizesAndConfinement)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    CShowCtrl engine;
    // The form is opened first because template pictures are confined to its folder; dir is that
    // folder, and outside is not.
    ASSERT_EQ(openText(engine, dir, kPlainForm), 1);
    // 300 dpi: 200 x 100 pixels are 169 x 85 tenths of a millimetre.
    ASSERT_TRUE(writeImage(dir.filePath(QStringLiteral("dpi.bmp")), "BMP", 11811));
    ASSERT_TRUE(writeImage(dir.filePath(QStringLiteral("plain.bmp")), "BMP", 0));
    ASSERT_TRUE(writeImage(dir.filePath(QStringLiteral("photo.jpg")), "JPG", 11811));
    ASSERT_TRUE(writeImage(outside.filePath(QStringLiteral("far.bmp")), "BMP", 11811));
    // The file begins with a bitmap's two signature letters and nothing valid after them, so it
    // must fail in decoding and not merely for its first bytes.
    QFile bad(dir.filePath(QStringLiteral("bad.bmp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BMnot a bitmap at all");
    bad.close();

    TemplateLoad dpi = LoadTemplatePicture(engine.m_doc, dir.filePath(QStringLiteral("dpi.bmp")),
                                           2100, 2970);
    ASSERT_EQ(dpi.status, TemplateLoad::Loaded);
    // 200 pixels / 11811 per metre is 16.93 mm, so 169 tenths; 100 pixels give 85. The tolerance
    // of 1 leaves room for rounding in the file's resolution.
    EXPECT_NEAR(dpi.image.physWidth, 169, 1);
    EXPECT_NEAR(dpi.image.physHeight, 85, 1);
    TemplateLoad plain = LoadTemplatePicture(
        engine.m_doc, dir.filePath(QStringLiteral("plain.bmp")), 2100, 2970);
    ASSERT_EQ(plain.status, TemplateLoad::Loaded);
    // Without a resolution there is no physical size to compute, so the picture takes the sheet
    // size passed in, here A4.
    EXPECT_EQ(plain.image.physWidth, 2100);
    EXPECT_EQ(plain.image.physHeight, 2970);
    TemplateLoad photo = LoadTemplatePicture(
        engine.m_doc, dir.filePath(QStringLiteral("photo.jpg")), 2100, 2970);
    ASSERT_EQ(photo.status, TemplateLoad::Loaded);
    EXPECT_NEAR(photo.image.physWidth, 169, 1);
    TemplateLoad far = LoadTemplatePicture(
        engine.m_doc, outside.filePath(QStringLiteral("far.bmp")), 2100, 2970);
    // Refused is kept apart from Failed: this picture is readable, but lies outside the form's
    // folder, and the message names the folder that is allowed.
    EXPECT_EQ(far.status, TemplateLoad::Refused);
    EXPECT_TRUE(far.message.contains(QDir::toNativeSeparators(dir.path()))) << far.message.toStdString();
    TemplateLoad broken = LoadTemplatePicture(
        engine.m_doc, dir.filePath(QStringLiteral("bad.bmp")), 2100, 2970);
    EXPECT_EQ(broken.status, TemplateLoad::Failed);
    EXPECT_EQ(broken.message, TemplateFailedMessage());
    TemplateLoad missing = LoadTemplatePicture(
        engine.m_doc, dir.filePath(QStringLiteral("none.bmp")), 2100, 2970);
    // A missing file reports the same status as a damaged one.
    EXPECT_EQ(missing.status, TemplateLoad::Failed);

    // Through OK: refused outside, warned and not shown when broken.
    PaperDialogLogic logic;
    logic.SetValues(ReadPaperValues(engine.m_doc), 0, dir.path());
    logic.SetShowInEditor(1);
    logic.SetTemplateText(outside.filePath(QStringLiteral("far.bmp")));
    // A refusal names the template field and keeps the dialog open, whereas a broken picture
    // inside the folder only gives a warning.
    EXPECT_EQ(logic.Finish(engine.m_doc).refusal.field, PaperDialogLogic::TemplatePath);
    logic.SetTemplateText(QStringLiteral("bad.bmp"));
    PaperDialogLogic::Outcome failed = logic.Finish(engine.m_doc);
    EXPECT_EQ(failed.warnings, QStringList{TemplateFailedMessage()});
    // The path survives a failed load, but showing in the editor is switched off although it was
    // set to 1, as there is no picture to show.
    EXPECT_EQ(failed.values.showInEditor, 0);
    EXPECT_EQ(failed.values.templatePath, dir.filePath(QStringLiteral("bad.bmp")));
    logic.SetTemplateText(QStringLiteral("dpi.bmp"));
    logic.SetShrink(1);
    PaperDialogLogic::Outcome loaded = logic.Finish(engine.m_doc);
    EXPECT_EQ(loaded.action, TemplatePicture::Replace);
    // Shrinking brings its own warning even though the picture loaded, so a warning alone does not
    // mean that the load failed.
    EXPECT_EQ(loaded.warnings, QStringList{PaperDialogLogic::ShrinkWarning()});
    // An empty path: nothing loaded, nothing to free.
    logic.SetTemplateText(QString());
    // Keep here means that the document's picture is left alone. Show-in-editor comes back as 0
    // again, this time because there is no path.
    EXPECT_EQ(logic.Finish(engine.m_doc).action, TemplatePicture::Keep);
    EXPECT_EQ(logic.Finish(engine.m_doc).values.showInEditor, 0);
}

TEST(PaperLogic, WriteBackIsOneStepThatUndoes)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(openText(engine, dir, kPlainForm), 1);
    ASSERT_TRUE(writeImage(dir.filePath(QStringLiteral("dpi.bmp")), "BMP", 11811));
    const PaperValues before = ReadPaperValues(engine.m_doc);
    // OK without a change records nothing.
    EXPECT_EQ(ApplyPaperValues(engine.Editor(), engine.m_doc, before, TemplatePicture::Keep), 0);
    EXPECT_TRUE(engine.m_doc.m_undoHistory.entries.empty());

    // Made before the edit and checked after it. Once Check has run, the document stands in its
    // undone state, which the reads after it rely on.
    testsupport::UndoRoundTrip roundTrip(engine);
    PaperDialogLogic logic;
    logic.SetValues(before, 0, dir.path());
    logic.ChoosePaper(QStringLiteral("B5"));
    logic.ChooseOrientation(1);
    logic.ChooseFill(1);
    // Four steps up from the starting page 1, hence the 5 expected in the document.
    logic.SpinFirstPage(4);
    logic.SetTemplateText(QStringLiteral("dpi.bmp"));
    logic.SetShowInEditor(1);
    logic.SetTemplateDisplay(1);
    PaperDialogLogic::Outcome outcome = logic.Finish(engine.m_doc);
    ASSERT_EQ(outcome.action, TemplatePicture::Replace);
    // Replace needs the picture that Finish loaded, so it is passed along with the values. The
    // return value 1 reports a recorded change, against 0 for the unchanged call above.
    EXPECT_EQ(ApplyPaperValues(engine.Editor(), engine.m_doc, outcome.values, outcome.action,
                               &outcome.picture),
              1);
    EXPECT_EQ(engine.m_doc.paper.m_szPaperName, QStringLiteral("B5"));
    EXPECT_EQ(engine.m_doc.paper.m_nOrientation, 1);
    EXPECT_EQ(engine.m_doc.paper.m_nFirstPageNumber, 5);
    EXPECT_EQ(engine.m_doc.underlay.m_bTemplateLoaded, 1);
    EXPECT_FALSE(engine.m_doc.underlay.m_templateImage.isNull());
    // The step ends with the paper dialog's marker.
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.back().kind, 102);
    EXPECT_TRUE(roundTrip.Check());
    EXPECT_EQ(ReadPaperValues(engine.m_doc), before);
    // The picture belongs to the same step as the paper: undoing must take away both the loaded
    // flag and the image, not just the values.
    EXPECT_EQ(engine.m_doc.underlay.m_bTemplateLoaded, 0);
    EXPECT_TRUE(engine.m_doc.underlay.m_templateImage.isNull());
}

TEST(PaperLogic, TurningThePaperTurnsALabelThatFillsIt)
{
    // Sizes here are in hundredths of a millimetre, so 20500 is 205 mm on A4's 210. Heights are
    // negative. A turn exchanges the magnitudes while each sign stays with its field: 20500 and
    // -29200 become 29200 and -20500.
    struct Row {
        const char *sheet;  // columns, rows, width, height, start y, start x
        int width, height;  // after turning to landscape
        const char *paper = nullptr;  // the form's own (A4) when null
    } rows[] = {
        // One label filling A4 within 10 mm: width and height exchange.
        {"1,1,20500,-29200,-300,-200,0", 29200, -20500},
        {"1,1,21000,-29700,0,0,0", 29700, -21000},
        // A double postcard is wider than long: a label filling it in
        // portrait is 200 mm wide, and turns as well.
        {"1,1,19800,-14700,-200,-100,0", 14700, -19800, "往復はがき,0,1480,2000,0"},
        // A start beyond -5 mm, two labels, a label 10 mm short: as they were.
        {"1,1,20500,-29200,-600,-200,0", 20500, -29200},
        {"2,1,10000,-29200,-300,-200,0", 10000, -29200},
        {"1,1,19000,-29200,-300,-200,0", 19000, -29200},
        // A label standing upright on the double postcard does not fill it.
        {"1,1,14700,-19800,-200,-100,0", 14700, -19800, "往復はがき,0,1480,2000,0"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.sheet);
        QTemporaryDir dir;
        CShowCtrl engine;
        QByteArray form(kPlainForm);
        // The paper line gives length before width: the double postcard's 1480,2000 is 1480 long
        // and 2000 wide, unturned.
        if (row.paper)
            form.replace("A4,0,2970,2100,0", row.paper);
        // The joined text is kept in a named variable because openText receives a bare pointer
        // into it.
        const QByteArray text = form + "\n@SeetType\n" + row.sheet + "\n\n";
        ASSERT_EQ(openText(engine, dir, text.constData()), 1);
        ASSERT_EQ(engine.Editor().GetContextCode(), 1);
        const int widthBefore = engine.m_doc.layout.m_nStickerWidth;
        const int heightBefore = engine.m_doc.layout.m_nStickerHeight;
        testsupport::UndoRoundTrip roundTrip(engine);
        // Only the orientation differs from what was read, so any change in the label must come
        // from the turn.
        PaperValues turned = ReadPaperValues(engine.m_doc);
        turned.orientation = 1;
        ASSERT_EQ(ApplyPaperValues(engine.Editor(), engine.m_doc, turned, TemplatePicture::Keep), 1);
        EXPECT_EQ(engine.m_doc.layout.m_nStickerWidth, row.width);
        EXPECT_EQ(engine.m_doc.layout.m_nStickerHeight, row.height);
        EXPECT_EQ(engine.m_doc.m_undoHistory.entries.back().kind, 102);
        // One undo gives back the paper and the label together.
        EXPECT_TRUE(roundTrip.Check());
        EXPECT_EQ(engine.m_doc.layout.m_nStickerWidth, widthBefore);
        EXPECT_EQ(engine.m_doc.layout.m_nStickerHeight, heightBefore);
    }
}

TEST(OperationSettings, WriteBackIsOneStepThatUndoes)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(openText(engine, dir, kPlainForm), 1);
    const OperationValues before = ReadOperationValues(engine.m_doc);
    // The value has the opposite sense of the document's flag: dataEdits 1 means edits are
    // allowed, and setting it to 0 below stores m_bDisableLockUpdate as 1.
    EXPECT_EQ(before.dataEdits, 1);
    EXPECT_EQ(ApplyOperationValues(engine.Editor(), engine.m_doc, before), 0);
    testsupport::UndoRoundTrip roundTrip(engine);
    OperationValues changed = before;
    changed.printer = QStringLiteral("Alpha");
    changed.tray = 4;
    changed.copies = 2;
    changed.duplex = 3;
    changed.dataEdits = 0;
    changed.selectLockPassword = QStringLiteral("typed");
    ASSERT_EQ(ApplyOperationValues(engine.Editor(), engine.m_doc, changed), 1);
    EXPECT_EQ(engine.m_doc.options.m_bDisableLockUpdate, 1);
    EXPECT_EQ(ReadOperationValues(engine.m_doc), changed);
    // Written as a verifier, never as typed.
    const QString text = testsupport::FormTextOf(engine);
    EXPECT_FALSE(text.contains(QStringLiteral("typed")));
    // The section has to be present as well; otherwise the missing plain text could simply mean
    // that the password was not written at all.
    EXPECT_TRUE(text.contains(QStringLiteral("@SelectLockPassword")));
    EXPECT_TRUE(roundTrip.Check());
    EXPECT_EQ(ReadOperationValues(engine.m_doc), before);
}

} // namespace
