// The section pass of a normal form: shapes, free lines, images and barcodes
// shown on every page or on the first page after each break go with the rows
// (section 2), the others with the page (section 1); other kinds keep theirs.
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SectionCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char *name;
    int printType;
    int pageDisplay;
    int section;  // after the form is opened
};

// For lines, free lines, images and barcodes, display values 4 and 2 give section 2, and the other
// values tried (0, 1, 3, 5, 8) give 1. The two text kinds use 4 and 2 as well, yet stay at 0,
// which shows that the kind is checked before the display value.
const SectionCase kCases[] = {
    {"LineOnEveryPage", kPrintLine, 4, 2},
    {"LineOnTheFirstPageAfterABreak", kPrintLine, 2, 2},
    {"LineOnTheTopPageOnly", kPrintLine, 0, 1},
    {"LineOnTheLastPage", kPrintLine, 3, 1},
    {"FreeLineOnEveryPage", kPrintPolyLine, 4, 2},
    {"FreeLineFromPageTwo", kPrintPolyLine, 1, 1},
    {"ImageOnTheFirstPageAfterABreak", kPrintBitmap, 2, 2},
    {"ImageOnTheLastPageOfABreak", kPrintBitmap, 8, 1},
    {"BarcodeOnEveryPage", kPrintBarcode, 4, 2},
    {"BarcodeOnAllButTheLastPage", kPrintBarcode, 5, 1},
    {"TextFieldKeepsItsSection", kPrintText, 4, 0},
    {"StaticTextKeepsItsSection", kPrintStatic, 2, 0},
};

// Builds one object of the kind with the display value set and the section left as constructed, so
// a later section can only come from the pass. The caller has to put the result into a form's
// object list.
CDrawObj *makeObject(CShowCtrl &engine, int printType, int pageDisplay)
{
    const RECT rect{100, -100, 600, -300};
    const auto disp = std::int8_t(pageDisplay);
    switch (printType) {
    case kPrintLine: {
        LINE_PRNT_DATA d;
        d.m_rcPrint = rect;
        d.m_nShape = 1;
        d.m_nPageDisp = disp;
        return new CLinePrntObj(d, &engine);
    }
    case kPrintPolyLine: {
        POLYLINE_PRNT_DATA d;
        d.m_bOpen = 1;
        d.m_nLineWidth = 1;
        d.m_nPageDisp = disp;
        // Runs between two opposite corners of the rectangle that the other kinds use.
        d.m_aPoints = {POINT{100, -100}, POINT{600, -300}};
        return new CPolyLinePrntObj(d, &engine);
    }
    case kPrintBitmap: {
        BITMAP_PRNT_DATA d;
        d.m_strTag = QStringLiteral("logo");
        d.m_rcPrint = rect;
        d.m_nPageDisp = disp;
        return new CBitmapPrntObj(d, &engine);
    }
    case kPrintBarcode: {
        BARCODE_PRNT_DATA d;
        d.m_strKind = QStringLiteral("CODE39");
        d.m_strTag = QStringLiteral("code");
        d.m_rcPrint = rect;
        d.m_nPageDisp = disp;
        return new CBarCodePrntObj(d, &engine);
    }
    case kPrintText: {
        STR_PRNT_DATA d;
        d.m_strTag = QStringLiteral("name");
        d.m_rcPrint = rect;
        d.m_nPageDisp = disp;
        return new CStrPrntObj(d, &engine);
    }
    // Any print type without a case of its own becomes a static text, so a new kind in the table
    // needs a case here.
    default: {
        STATIC_PRNT_DATA d;
        d.m_strText = QStringLiteral("caption");
        d.m_rcPrint = rect;
        d.m_nPageDisp = disp;
        return new CStaticPrntObj(d, &engine);
    }
    }
}

// Has no members of its own; it only ties the test to its parameter type.
class NormalSections : public ::testing::TestWithParam<SectionCase>
{
};

} // namespace

// The form is written and opened again, so that the byte comes from the file.
TEST_P(NormalSections, OpeningANormalFormSetsTheSectionFromThePageDisplayByte)
{
    const SectionCase &c = GetParam();
    // The folder and the form in it are deleted when this object goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.qvf"));
    {
        // The inner block destroys the writer before the file is read, so the second engine can
        // know the object only through the file.
        CShowCtrl writer;
        writer.OpenForm(nullptr, QString());
        writer.AppendFont(new CFont());
        writer.m_doc.m_objects.push_back(makeObject(writer, c.printType, c.pageDisplay));
        ASSERT_EQ(writer.WriteFormFile(path), 1) << writer.FormFileError().toStdString();
    }
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    // AssignSections is not called here: opening the form must run the pass by itself.
    ASSERT_EQ(engine.OpenForm(nullptr, path), 1);
    ASSERT_EQ(engine.m_doc.m_objects.size(), 1u);
    const CDrawObj *object = engine.m_doc.m_objects.front();
    EXPECT_EQ(object->m_nPrintType, c.printType);
    EXPECT_EQ(object->m_nBand, c.section);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NormalSections, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(NormalSectionsPass, AChangedSectionMarksTheLayoutChangedOnlyOnce)
{
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    engine.OpenForm(nullptr, QString());
    engine.m_doc.m_objects.push_back(makeObject(engine, kPrintLine, 4));
    engine.m_doc.m_objects.push_back(makeObject(engine, kPrintLine, 0));
    // Cleared so that the value checked below can come only from the pass.
    engine.m_bLayoutChanged = 0;
    engine.AssignSections();
    EXPECT_EQ(engine.m_doc.m_objects[0]->m_nBand, 2);
    EXPECT_EQ(engine.m_doc.m_objects[1]->m_nBand, 1);
    EXPECT_EQ(engine.m_bLayoutChanged, 1);
    // The sections are right by now, so the second pass has nothing to write and must leave the
    // flag at 0. A pass that set it each time would report a layout change on every run.
    engine.m_bLayoutChanged = 0;
    engine.AssignSections();
    EXPECT_EQ(engine.m_bLayoutChanged, 0) << "nothing changed the second time";
}
