// The image (144) and barcode (380) pages: their rules in the logic classes,
// and their sheets opened through the view, worked and applied as one undo
// step in the kinds' orders.

#include "designer/props/barcodepage.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/fontpalette.h"
#include "designer/props/imagepage.h"
#include "designer/props/textwidgets.h"
#include "engine/edit/formeditor.h"
#include "engine/model/printobjs.h"
#include "engine/model/propaccess.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"
#include "tests/designer/props/sheetview.h"
#include "tests/support/gui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace {

// Command ids for RunCommand. kProperties opens the property sheet, so a callback given to onSheet
// has to be registered before that call; kUndo takes back the last step.
constexpr int kUndo = 57643;
constexpr int kProperties = 32801;
// The enumerators serve as positions for selectObject and object(), so their order is tied to the
// order of the objects in the form that Sheets opens.
enum Place { Image1, Image2, Code39, Pdf417 };

// ---------------------------------------------------------------- image page logic

TEST(ImagePageLogicTest, GifTurnsTheOriginalSizesOff)
{
    // Modes 2 and 4 are the original-size ones: a GIF drops either to 0, while 1 and 3 stay as
    // they were. The match ignores case (GIF, gif, Gif) but needs a real extension, so the bare
    // name "gif" keeps mode 2.
    struct Row {
        const char *file;
        int mode, modeAfter;
        bool originalSizes;
    } rows[] = {
        {"a.GIF", 2, 0, false}, {"a.gif", 4, 0, false}, {"a.gif", 3, 3, false},
        {"a.png", 2, 2, true},  {"gif", 2, 2, true},    {"x.Gif", 1, 1, false},
    };
    for (const Row &row : rows) {
        ImagePageLogic p;
        p.sizeMode = row.mode;
        p.ChooseFile(QString::fromLatin1(row.file));
        EXPECT_EQ(p.sizeMode, row.modeAfter) << row.file;
        EXPECT_EQ(p.ModeEnabled(2), row.originalSizes) << row.file;
        EXPECT_EQ(p.ModeEnabled(4), row.originalSizes) << row.file;
        // Mode 0 is where a GIF falls back to, so it must stay enabled whatever file is chosen.
        EXPECT_TRUE(p.ModeEnabled(0));
    }
    // Captions are indexed by mode number; entry 4 is the centred original-size mode.
    EXPECT_EQ(ImagePageLogic::ModeCaptions()[4], QStringLiteral("原サイズで領域内でセンタリング表示"));
}

TEST(ImagePageLogicTest, ListEntryAndPrintOnly)
{
    ImagePageLogic p;
    p.file = QStringLiteral("a.png");
    // An empty entry clears the file, and a picked one is stored in brackets: PNG1 becomes [PNG1],
    // which sets it apart from a plain file name such as a.png.
    p.ChooseListEntry(QString());
    EXPECT_TRUE(p.file.isEmpty());
    p.ChooseListEntry(QStringLiteral("PNG1"));
    EXPECT_EQ(p.file, QStringLiteral("[PNG1]"));

    // Seeding for several objects sets values to -1, meaning untouched. A click counts as a
    // decision even when it turns the box off, so print-only goes from -1 to 0 and is applied.
    p.SeedUnchanged();
    EXPECT_EQ(p.PrintOnlyToApply(), -1);
    EXPECT_EQ(p.sizeMode, -1);
    p.ClickPrintOnly(false);
    EXPECT_EQ(p.PrintOnlyToApply(), 0);
    // Several images: the tag is not checked.
    EXPECT_EQ(p.Leave([](const QString &) { return false; }), PageFocus::None);
    // With multi back at 0 the same rejecting check now counts, and focus is sent to the tag
    // field.
    p.multi = 0;
    EXPECT_EQ(p.Leave([](const QString &) { return false; }), PageFocus::Tag);
}

// ---------------------------------------------------------------- barcode page logic

TEST(BarcodePageLogicTest, LayoutPerSymbology)
{
    // The ten flags are filled by position and share one type, so a swapped pair would still
    // compile; keep each row in member order. length and lengthShown differ on purpose: JAN13_Flat
    // has lengthShown without length.
    struct Row {
        const char *name;
        bool qr, textLine, orientation, right, font, length, lengthShown, printer, pdf, matrix;
    } rows[] = {
        {"QR-Model2", true, false, false, false, false, false, false, false, false, false},
        {"ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ", false, false, false, false, false, true, true, true, false, false},
        {"DataMatrix", false, false, false, false, false, false, false, false, false, true},
        {"GS1-DataMatrix", false, false, false, false, false, false, false, false, false, true},
        {"PDF417", false, false, true, true, false, false, false, false, true, false},
        {"カスタマバーコード", false, false, true, false, false, false, false, false, false, false},
        {"JAN13_Flat", false, true, true, true, true, false, true, false, false, false},
        {"CODE39", false, true, true, true, true, true, true, false, false, false},
    };
    for (const Row &r : rows) {
        // The names go through fromUtf8 because some rows are Japanese. The layout follows from
        // the name alone, with no page object needed.
        const BarcodeLayout l = BarcodePageLogic::LayoutOf(QString::fromUtf8(r.name));
        // Three layout flags are checked against the one qr column, so the QR combos, the growing
        // version list and the base64 choice must come and go together.
        EXPECT_EQ(l.qrCombos, r.qr) << r.name;
        EXPECT_EQ(l.versionGrows, r.qr) << r.name;
        EXPECT_EQ(l.base64Shown, r.qr) << r.name;
        EXPECT_EQ(l.textLine, r.textLine) << r.name;
        EXPECT_EQ(l.orientation, r.orientation) << r.name;
        EXPECT_EQ(l.rightRotation, r.right) << r.name;
        EXPECT_EQ(l.font, r.font) << r.name;
        EXPECT_EQ(l.length, r.length) << r.name;
        EXPECT_EQ(l.lengthShown, r.lengthShown) << r.name;
        EXPECT_EQ(l.printerShown, r.printer) << r.name;
        EXPECT_EQ(l.pdfShown, r.pdf) << r.name;
        EXPECT_EQ(l.matrixShown, r.matrix) << r.name;
    }
    EXPECT_EQ(BarcodePageLogic::TypeNames().size(), 20);
}

TEST(BarcodePageLogicTest, QrModelOneRefillsFourteenVersions)
{
    BarcodePageLogic p;
    const int model2 = int(BarcodePageLogic::TypeNames().indexOf(QStringLiteral("QR-Model2")));
    p.ChooseType(model2);
    // Index 0 is the automatic entry, so 41 entries mean 40 versions, and for Model 1 the 15
    // entries end with 14型 at index 14.
    EXPECT_EQ(p.VersionEntries().size(), 41);
    p.qrVersion = 7;
    p.qrMask = 3;
    p.qrLevel = 3;
    // Model 1 sits directly before Model 2 in TypeNames, which the typeName check confirms.
    // Changing the type drops what was chosen for the old one: version 7 goes to 0, mask 3 to -1
    // and level 3 to the entry M.
    p.ChooseType(model2 - 1);
    EXPECT_EQ(p.typeName, QStringLiteral("QR-Model1"));
    const QStringList versions = p.VersionEntries();
    ASSERT_EQ(versions.size(), 15);
    EXPECT_EQ(versions.first(), QStringLiteral("自動"));
    EXPECT_EQ(versions.last(), QStringLiteral("14型"));
    EXPECT_EQ(p.qrVersion, 0);
    EXPECT_EQ(p.qrMask, -1);
    EXPECT_EQ(BarcodePageLogic::LevelEntries().at(p.qrLevel), QStringLiteral("M"));
    // Entry 8 holds mask 7, so the list index and the mask number are one apart here.
    EXPECT_EQ(BarcodePageLogic::MaskEntries().at(8), QStringLiteral("111(7)"));
}

TEST(BarcodePageLogicTest, RatioOfTheWideKinds)
{
    // CODE39, ITF and NW7 with fit on accept 2, 2.5 and 3 and refuse 1.9, 3.5 and text that is no
    // number. CODE39 without fit and CODE128A with it have no ratio to check, so "abc" passes
    // there.
    struct Row {
        const char *type;
        bool fit;
        const char *typed;
        bool refused;
    } rows[] = {
        {"CODE39", true, "2.5", false}, {"CODE39", true, "3", false},
        {"CODE39", true, "3.5", true},  {"CODE39", true, "abc", true},
        {"ITF", true, "2", false},      {"NW7", true, "1.9", true},
        {"CODE39", false, "abc", false}, {"CODE128A", true, "abc", false},
    };
    for (const Row &r : rows) {
        BarcodePageLogic p;
        p.ChooseType(int(BarcodePageLogic::TypeNames().indexOf(QString::fromLatin1(r.type))));
        p.ClickFit(r.fit);
        // The ratio needs both a wide kind and fit. Once enabled it is prefilled with 3, otherwise
        // it stays empty, so the typed text is put in only where a user could have typed it.
        if (p.RatioEnabled()) {
            EXPECT_EQ(p.ratio, QStringLiteral("3")) << r.type;
            p.ratio = QString::fromLatin1(r.typed);
        } else {
            EXPECT_TRUE(p.ratio.isEmpty()) << r.type;
        }
        QStringList told;
        // A refusal has two effects that must agree: focus goes to Width and exactly one message
        // is told. An accepted row tells nothing.
        const PageFocus focus = p.Leave({}, [&](const QString &t) { told << t; });
        EXPECT_EQ(focus == PageFocus::Width, r.refused) << r.type << " " << r.typed;
        EXPECT_EQ(told, r.refused ? QStringList{BarcodePageLogic::RatioMessage()} : QStringList{})
            << r.type << " " << r.typed;
    }
}

TEST(BarcodePageLogicTest, LengthDefaultsSpinAndCut)
{
    struct Row {
        const char *type;
        const char *length;
    } rows[] = {
        {"JAN13", "13"}, {"JAN13_Flat", "13"}, {"JAN8", "8"}, {"UPC-E", "8"},
        {"UPC-A", "12"}, {"QR-Model2", "10"},  {"PDF417", "10"}, {"カスタマバーコード", "7"},
        {"CODE128B", "10"},
    };
    for (const Row &r : rows) {
        // A new page for each row keeps the length of one type from carrying over to the next. The
        // custom barcode starts at 7, while QR-Model2, PDF417 and CODE128B start at 10.
        BarcodePageLogic p;
        p.ChooseType(int(BarcodePageLogic::TypeNames().indexOf(QString::fromUtf8(r.type))));
        EXPECT_EQ(p.length, QString::fromLatin1(r.length)) << r.type;
    }
    BarcodePageLogic p;
    p.length = QStringLiteral("127");
    // Stepping stops at both ends without a message: 127 up stays 127 and 2 down stays 2, while
    // 127 down gives 126.
    p.StepLength(1);
    EXPECT_EQ(p.length, QStringLiteral("127"));
    p.StepLength(-1);
    EXPECT_EQ(p.length, QStringLiteral("126"));
    p.length = QStringLiteral("2");
    p.StepLength(-1);
    EXPECT_EQ(p.length, QStringLiteral("2"));

    // Too long a length is corrected, not refused as a bad ratio is: Leave tells the message, cuts
    // 200 to 127 and still returns None, so the page can be left.
    p.length = QStringLiteral("200");
    QStringList told;
    EXPECT_EQ(p.Leave({}, [&](const QString &t) { told << t; }), PageFocus::None);
    EXPECT_EQ(told, QStringList{BarcodePageLogic::LengthMessage()});
    EXPECT_EQ(p.length, QStringLiteral("127"));
    // An empty length is handed on as -1, the mark this page also uses for values left untouched.
    p.length.clear();
    EXPECT_EQ(p.ValuesToApply(0).length, -1);
}

TEST(BarcodePageLogicTest, DataMatrixEntriesAndCodes)
{
    const QStringList entries = BarcodePageLogic::MatrixEntries();
    // The 32 entries are an automatic square and 24 fixed squares, then an automatic rectangle and
    // 6 fixed ones.
    ASSERT_EQ(entries.size(), 32);
    // Two code ranges lie end to end in one list. Squares use code minus 100, so 124 is index 24;
    // rectangles use code minus 175, so 200 is index 25 and 206 is index 31.
    struct Row {
        int code, index;
        const char *entry;
    } rows[] = {
        {100, 0, "正方形(自動)"},       {101, 1, "正方形  10 x  10"},
        {124, 24, "正方形 144 x 144"},   {200, 25, "長方形(自動)"},
        {201, 26, "長方形   8 x  18"},   {206, 31, "長方形  16 x  48"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(BarcodePageLogic::MatrixIndexOf(r.code), r.index) << r.code;
        EXPECT_EQ(BarcodePageLogic::MatrixCodeOf(r.index), r.code) << r.code;
        EXPECT_EQ(entries.at(r.index), QString::fromUtf8(r.entry)) << r.code;
    }
    // 125 lies in the gap between the two ranges, and -1 is the index of a combo with nothing
    // selected. Both give -1 and are not moved to a neighbouring entry.
    EXPECT_EQ(BarcodePageLogic::MatrixIndexOf(125), -1);
    EXPECT_EQ(BarcodePageLogic::MatrixCodeOf(-1), -1);
    BarcodePageLogic p;
    p.ChooseType(int(BarcodePageLogic::TypeNames().indexOf(QStringLiteral("DataMatrix"))));
    // matrixSize holds the code and not the list index, so the automatic square is 100 here, not
    // 0.
    EXPECT_EQ(p.matrixSize, 100);
}

TEST(BarcodePageLogicTest, SeveralObjectsLeaveUntouchedValues)
{
    BarcodePageLogic p;
    // Without any click, each value must come out as its own "leave alone" mark. That is an empty
    // type name and -1 for the numbers, except for the mask: -1 is already a mask value, as the
    // switch to QR-Model1 shows, so -2 is used.
    p.SeedUnchanged();
    const BarcodeValues v = p.ValuesToApply(-1);
    EXPECT_TRUE(v.typeName.isEmpty());
    EXPECT_EQ(v.pdfRows, -1);
    EXPECT_EQ(v.pdfColumns, -1);
    EXPECT_EQ(v.pdfLevel, -1);
    EXPECT_EQ(v.qrMask, -2);
    EXPECT_EQ(v.qrVersion, -1);
    EXPECT_EQ(v.qrLevel, -1);
    EXPECT_EQ(v.base64, -1);
    EXPECT_EQ(v.fit, -1);
    EXPECT_EQ(v.trim, -1);
    EXPECT_EQ(v.qrAuto, -1);
    EXPECT_EQ(v.codeText, -1);
    // One click releases one value: trim becomes 1 while fit stays -1, so the selected barcodes
    // keep their own fit setting.
    p.ClickTrim(true);
    EXPECT_EQ(p.ValuesToApply(-1).trim, 1);
    EXPECT_EQ(p.ValuesToApply(-1).fit, -1);
}

// ---------------------------------------------------------------- sheets

struct Sheets : testsupport::SheetView {
    // Besides opening the form, this records the id of each observed property request and the text
    // of each message a page tells. Both lambdas capture this, so the object must stay where it
    // was built until the destructor clears them.
    Sheets() : testsupport::SheetView("forms/imagebarcode.txt")
    {
        SetRequestObserver([this](const PROPVALUE &p) { ids.push_back(p.id); });
        SetPageDialogHooksForTests([this](const QString &t) { told << t; }, {});
    }
    // The hooks live outside the object and would otherwise call into a destroyed Sheets. The file
    // chooser is reset here as well, although the single tests install it, so no test has to clean
    // up after itself.
    ~Sheets()
    {
        SetRequestObserver({});
        SetPageDialogHooksForTests({}, {});
        CImagePropPage::SetFileChooserForTests({});
    }
    // The cast gives null if T is not the type of the object at that place, so T has to fit the
    // place: CBitmapPrntObj for the images, CBarCodePrntObj for the barcodes.
    template <class T>
    T *as(Place place) { return dynamic_cast<T *>(object(place)); }
    // The requests seen among `wanted`, in order.
    std::vector<int> seen(const std::set<int> &wanted) const
    {
        // Filters without sorting or merging, so a wrong order or a repeated request shows up.
        // With ids 5, 29, 28 and wanted {28, 29} the result is 29, 28.
        std::vector<int> out;
        std::copy_if(ids.begin(), ids.end(), std::back_inserter(out),
                     [&](int id) { return wanted.count(id) > 0; });
        return out;
    }
    // Never cleared during a test, so opening a second sheet with the same Sheets object would add
    // its requests behind those of the first.
    std::vector<int> ids;
    QStringList told;
};

TEST(ImageBarcodeSheets, ImageFromTheListIsOneStepInTheKindsOrder)
{
    Sheets v;
    ASSERT_TRUE(v.opened);
    v.selectObject(Image1);
    // Taken before the sheet opens, so that the later comparison shows one step for the whole
    // sheet, however many requests it sends.
    const int step = v.engine.UndoList().step;
    // Takes the place of the chooser dialog. The list button is expected to ask with mode 1; for
    // another mode an empty text comes back, and the [PNG1] check would fail.
    CImagePropPage::SetFileChooserForTests(
        [](QWidget *, CShowCtrl &, int mode) -> std::optional<QString> {
            return mode == 1 ? QStringLiteral("PNG1") : QString();
        });
    // Runs while the sheet is open, inside the RunCommand call that follows. A failing ASSERT_NE
    // leaves only this lambda, so the checks after RunCommand still run.
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = dynamic_cast<CImagePropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->DialogId(), 144);
        EXPECT_EQ(page->FileEdit()->text(), QStringLiteral("a.png"));
        EXPECT_TRUE(page->Modes()->button(2)->isChecked());
        page->ListButton()->click();
        EXPECT_EQ(page->FileEdit()->text(), QStringLiteral("[PNG1]"));
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_TRUE(v.view.RunCommand(kProperties));
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("イメージプロパティ")});
    // Pages are listed by dialog id. The image page, 144, comes first and is also the active one
    // on opening.
    EXPECT_EQ(v.pages, (std::vector<int>{144, 335, 320, 334, 146}));
    // The set only selects which ids to look at; the vector fixes their order. That order is not
    // ascending: 29 precedes 28, and 5 follows 51.
    EXPECT_EQ(v.seen({29, 28, 41, 51, 5, 27, 8, 9}),
              (std::vector<int>{29, 28, 41, 51, 5, 27, 8, 9}));
    auto *image = v.as<CBitmapPrntObj>(Image1);
    EXPECT_EQ(image->m_data.m_strFile, QStringLiteral("[PNG1]"));
    EXPECT_EQ(v.engine.UndoList().step, step + 1);
    // A single undo has to restore the file. The image pointer fetched earlier is read again, so
    // this relies on undo changing the object in place.
    EXPECT_TRUE(v.view.RunCommand(kUndo));
    EXPECT_EQ(image->m_data.m_strFile, QStringLiteral("a.png"));
}

TEST(ImageBarcodeSheets, GifFileAndRefusedTag)
{
    Sheets v;
    ASSERT_TRUE(v.opened);
    v.selectObject(Image1);
    // The file button asks with mode 0, where the list button uses 1, so mixing up the two would
    // show as an empty file name.
    CImagePropPage::SetFileChooserForTests(
        [](QWidget *, CShowCtrl &, int mode) -> std::optional<QString> {
            return mode == 0 ? QStringLiteral("photo.GIF") : QString();
        });
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = dynamic_cast<CImagePropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        page->FileButton()->click();
        EXPECT_EQ(page->FileEdit()->text(), QStringLiteral("photo.GIF"));
        // This object opens in mode 2, as the list test checks, so the chosen GIF has to move the
        // selection to 0 and turn off the two original-size buttons.
        EXPECT_TRUE(page->Modes()->button(0)->isChecked());
        EXPECT_FALSE(page->Modes()->button(2)->isEnabled());
        EXPECT_FALSE(page->Modes()->button(4)->isEnabled());
        // Another object's tag keeps the page.
        page->TagEdit()->setText(QStringLiteral("bc1"));
        // A refused OK leaves the sheet open, which lets the same callback correct the tag and
        // press again.
        EXPECT_FALSE(sheet.PressOk());
        page->TagEdit()->setText(QStringLiteral("photo"));
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_TRUE(v.view.RunCommand(kProperties));
    // The one message comes from the refused tag; the GIF's change of mode tells nothing.
    EXPECT_EQ(v.told.size(), 1);
    auto *image = v.as<CBitmapPrntObj>(Image1);
    EXPECT_EQ(image->m_data.m_strFile, QStringLiteral("photo.GIF"));
    EXPECT_EQ(image->m_data.m_nSizeMode, 0);
    EXPECT_EQ(image->m_data.m_strTag, QStringLiteral("photo"));
}

TEST(ImageBarcodeSheets, UntouchedSheetsMakeNoStep)
{
    for (Place place : {Image2, Image1, Code39, Pdf417}) {
        // Built inside the loop, so each place starts from a freshly opened form, and the hooks
        // are cleared before the next pass sets them.
        Sheets v;
        ASSERT_TRUE(v.opened);
        v.selectObject(place);
        const int step = v.engine.UndoList().step;
        // OK without an edit must give back exactly what was read. A value altered on the way
        // through the page would cost the user an undo step for merely looking.
        v.onSheet([](CEditPropSheet &sheet) { EXPECT_TRUE(sheet.PressOk()); });
        EXPECT_TRUE(v.view.RunCommand(kProperties));
        EXPECT_EQ(v.engine.UndoList().step, step) << place;
    }
}

TEST(ImageBarcodeSheets, SeveralImagesKeepTheirFiles)
{
    Sheets v;
    ASSERT_TRUE(v.opened);
    v.selectObject(Image1);
    // The second argument adds Image2 to the selection instead of replacing Image1, which is what
    // brings up the title for several objects.
    v.selectObject(Image2, 1);
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = dynamic_cast<CImagePropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->TagEdit()->isEnabled());
        page->Modes()->button(3)->click();
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_TRUE(v.view.RunCommand(kProperties));
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("複数選択イメージプロパティ")});
    // Only the clicked size mode is sent, and one request serves both images. The file was left
    // alone, so it is not sent and Image1 keeps a.png.
    EXPECT_EQ(v.seen({29, 28, 51}), std::vector<int>{28});
    EXPECT_EQ(v.as<CBitmapPrntObj>(Image1)->m_data.m_strFile, QStringLiteral("a.png"));
    EXPECT_EQ(v.as<CBitmapPrntObj>(Image2)->m_data.m_nSizeMode, 3);
    EXPECT_EQ(v.as<CBitmapPrntObj>(Image1)->m_data.m_nSizeMode, 3);
}

TEST(ImageBarcodeSheets, BarcodeRatioAndOrder)
{
    Sheets v;
    ASSERT_TRUE(v.opened);
    v.selectObject(Code39);
    const int step = v.engine.UndoList().step;
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = dynamic_cast<CBarCodePropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->DialogId(), 380);
        EXPECT_EQ(page->TypeCombo()->currentText(), QStringLiteral("CODE39"));
        EXPECT_EQ(page->LengthEdit()->text(), QStringLiteral("12"));
        EXPECT_FALSE(page->RatioEdit()->isEnabled());
        // The object is stored with fit off, so the ratio is disabled until this click, which also
        // fills in the default 3.
        page->FitBox()->click();
        EXPECT_TRUE(page->RatioEdit()->isEnabled());
        EXPECT_EQ(page->RatioEdit()->text(), QStringLiteral("3"));
        page->RatioEdit()->setText(QStringLiteral("3.5"));
        // 3.5 is above the upper limit of 3. The sheet stays open, and the corrected 2.5 goes
        // through at the second OK.
        EXPECT_FALSE(sheet.PressOk());
        page->RatioEdit()->setText(QStringLiteral("2.5"));
        // "コード表示なし" turns the font combos off.
        page->TextLine()->button(0)->click();
        EXPECT_FALSE(page->FaceCombo()->isEnabled());
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_TRUE(v.view.RunCommand(kProperties));
    EXPECT_EQ(v.told, QStringList{BarcodePageLogic::RatioMessage()});
    EXPECT_EQ(v.seen({32, 73, 74, 11, 5, 27}), (std::vector<int>{32, 73, 74, 11, 5, 27}));
    auto *barcode = v.as<CBarCodePrntObj>(Code39);
    EXPECT_EQ(barcode->m_data.m_bFitFrame, 1);
    EXPECT_DOUBLE_EQ(barcode->m_data.m_dRatio, 2.5);
    EXPECT_EQ(barcode->m_data.m_nCodeText, 0);
    EXPECT_EQ(v.engine.UndoList().step, step + 1);
    // Fit and code text were applied in the same step, so one undo has to bring back both.
    v.view.RunCommand(kUndo);
    EXPECT_EQ(barcode->m_data.m_bFitFrame, 0);
    EXPECT_EQ(barcode->m_data.m_nCodeText, 1);
}

TEST(ImageBarcodeSheets, Pdf417KeepsItsFortyRows)
{
    Sheets v;
    ASSERT_TRUE(v.opened);
    v.selectObject(Pdf417);
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = dynamic_cast<CBarCodePropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->PdfCombo(0)->currentText(), QStringLiteral("40"));
        EXPECT_EQ(page->PdfCombo(1)->currentText(), QStringLiteral("5"));
        EXPECT_EQ(page->PdfCombo(0)->count(), 88);
        EXPECT_EQ(page->PdfCombo(1)->count(), 30);
        // The last of the 30 entries, index 29, stands for 30 columns. Only this combo is touched,
        // so the 40 rows must come through the OK unchanged.
        page->PdfCombo(1)->setCurrentIndex(29);
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_TRUE(v.view.RunCommand(kProperties));
    auto *barcode = v.as<CBarCodePrntObj>(Pdf417);
    EXPECT_EQ(barcode->m_data.m_nPdfRows, 40);
    EXPECT_EQ(barcode->m_data.m_nPdfCols, 30);
}

TEST(ImageBarcodeSheets, SeveralBarcodesLeavePdfAndMaskAlone)
{
    Sheets v;
    ASSERT_TRUE(v.opened);
    v.selectObject(Code39);
    v.selectObject(Pdf417, 1);
    v.onSheet([](CEditPropSheet &sheet) {
        auto *page = dynamic_cast<CBarCodePropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        // For a mixed selection the combos show no entry, rather than the value of one of the
        // barcodes, and nothing is taken from them on OK.
        EXPECT_EQ(page->PdfCombo(0)->currentIndex(), -1);
        EXPECT_EQ(page->MaskCombo()->currentIndex(), -1);
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_TRUE(v.view.RunCommand(kProperties));
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("複数選択バーコードプロパティ")});
    // None of these requests may go out although OK was accepted; otherwise values of one barcode
    // would be written over the other.
    EXPECT_TRUE(v.seen({32, 96, 97, 98, 63, 61, 64, 73, 65, 62, 11}).empty());
    EXPECT_EQ(v.as<CBarCodePrntObj>(Pdf417)->m_data.m_nPdfRows, 40);
}

} // namespace

namespace {

TEST(ImageBarcodeSheets, OtherOnTheBarcodePageAddsThePickedFont)
{
    Sheets v;
    ASSERT_TRUE(v.opened);
    v.selectObject(Code39);
    auto *barcode = v.as<CBarCodePrntObj>(Code39);
    const QString before = FormEditor::FontLabel(barcode->m_data.m_pFont.get());
    // The count before the sheet is also the index the next added font will get, which is why
    // FontAt(fonts) finds the new font at the end.
    const int fonts = v.engine.FontCount();
    std::optional<designer::PickedFont> pick;
    // pick is captured by reference, so the picker returns whatever it holds at that moment:
    // nothing at first, which acts as a cancelled dialog, and later IPAGothic at 14.
    designer::SetFontPicker([&](QWidget *) { return pick; });
    v.onSheet([&](CEditPropSheet &sheet) {
        auto *page = dynamic_cast<CBarCodePropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        QComboBox *face = page->FaceCombo();
        const int other = face->count() - 1;
        ASSERT_EQ(face->itemText(other), QStringLiteral(u"その他"));
        const QString shownFace = face->currentText();
        const QString shownSize = page->SizeCombo()->currentText();
        // A cancelled dialog keeps the font.
        face->setCurrentIndex(other);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so the signal has
        // to be emitted by hand.
        emit face->activated(other);
        EXPECT_EQ(face->currentText(), shownFace);
        EXPECT_EQ(page->SizeCombo()->currentText(), shownSize);
        EXPECT_EQ(v.engine.FontCount(), fonts);
        pick = designer::PickedFont{QStringLiteral("IPAGothic"), 14};
        face->setCurrentIndex(face->count() - 1);
        emit face->activated(face->count() - 1);
        EXPECT_EQ(face->currentText(), QStringLiteral("IPAGothic"));
        EXPECT_EQ(page->SizeCombo()->currentText(), QStringLiteral("14"));
        // The entry that opens the picker must still be last after a pick, because count() - 1 is
        // how it is found.
        EXPECT_EQ(face->itemText(face->count() - 1), QStringLiteral(u"その他"));
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_TRUE(v.view.RunCommand(kProperties));
    // The picker refers to a local variable, so it has to be removed before the test ends. Placed
    // ahead of ASSERT_EQ, this also happens when that check fails and returns early.
    designer::SetFontPicker(nullptr);
    ASSERT_EQ(v.engine.FontCount(), fonts + 1);
    EXPECT_NE(FormEditor::FontLabel(barcode->m_data.m_pFont.get()), before);
    EXPECT_EQ(FormEditor::FontLabel(barcode->m_data.m_pFont.get()),
              FormEditor::FontLabel(v.engine.FontAt(fonts)));
}

} // namespace
