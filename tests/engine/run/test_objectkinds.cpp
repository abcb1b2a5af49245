// Every registered object kind walks the whole way: made, placed in a form,
// written, read back alike, drawn on the recording device, and its property
// table names every id its setter takes. A kind that misses a step fails here.

#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/grid/gridobj.h"
#include "engine/run/objectkinds.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "tests/engine/drawers/drawertesting.h"
#include "tests/engine/model/formtesting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Gives an object of any kind enough content to be written, read and drawn.
void fill(CDrawObj &object, int place)
{
    RECT r{100 + place * 10, -100 - place * 10, 400 + place * 10, -300 - place * 10};
    // A chart leaves out its plot when its scales and legend fill the frame:
    // it gets the room a chart on a form has.
    if (object.m_nPrintType == kPrintChart) {
        r.right = r.left + 1200;
        r.bottom = r.top - 900;
    }
    object.m_rect = r;
    if (const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().Find(&object);
        kind && kind->printRect)
        if (RECT *print = kind->printRect(object))
            *print = r;
    if (auto *line = dynamic_cast<CPolyLinePrntObj *>(&object)) {
        line->m_data.m_aPoints = {POINT{r.left, r.top}, POINT{r.right, r.bottom}};
        line->m_points = line->m_data.m_aPoints;
    } else if (auto *text = dynamic_cast<CStaticPrntObj *>(&object)) {
        text->m_data.m_strText = QStringLiteral("見積");
    } else if (auto *field = dynamic_cast<CStrPrntObj *>(&object)) {
        field->m_data.m_strTag = QStringLiteral("amount");
        field->FillSampleRows();
    } else if (auto *barcode = dynamic_cast<CBarCodePrntObj *>(&object)) {
        barcode->m_data.m_strTag = QStringLiteral("code");
        barcode->m_data.m_strKind = QStringLiteral("CODE39");
        barcode->m_data.m_strFixedData = QStringLiteral("AB12");
    } else if (auto *image = dynamic_cast<CBitmapPrntObj *>(&object)) {
        image->m_data.m_strFile = QStringLiteral("missing.png");  // drawn as a missing mark
    } else if (auto *stamp = dynamic_cast<CStampPrntObj *>(&object)) {
        stamp->m_data.m_strPerson = QStringLiteral("山田");
    } else if (auto *data = dynamic_cast<CDataObj *>(&object)) {
        data->m_data.m_strText = QStringLiteral("customer");
    } else if (auto *grid = dynamic_cast<CGridObj *>(&object)) {
        grid->d.Tag = QStringLiteral("detail");
        GridFeedState run;
        grid->EvaluateCells({QStringLiteral("apple"), QStringLiteral("3")}, run, 0, 0, -1,
                            nullptr);
    } else if (auto *table = dynamic_cast<CTblPrtObj *>(&object)) {
        TBLDEFINE definition;
        for (const char16_t *line : {u"!\"colmCnt\",2", u"!\"len\",4,6", u"!\"appos\",0,2",
                                     u"!\"txt\",\"a\",\"b\"", u"!\"TytlHi\",40",
                                     u"!\"endline\",900", u"!\"nextendline\",900"})
            ReadTableBlockLine(QStringView(line), definition, 0, 0);
        definition.PNT = POINT{r.left, r.top};
        definition.NEXTPNT = definition.PNT;
        table->SetupFromDefinition(definition);
        table->FillSampleRows();
    } else if (auto *tile = dynamic_cast<CTyleObject *>(&object)) {
        tile->m_nTileNo = 2;
        tile->m_rcTile = r;
    }
}

TEST(ObjectKinds, EveryKindHasEveryStep)
{
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    ASSERT_FALSE(kinds.All().empty());
    std::set<int> printTypes;
    for (const ObjectKindDescriptor &k : kinds.All()) {
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(printTypes.insert(k.printType).second) << "one descriptor per print type";
        EXPECT_FALSE(k.sections.empty());
        EXPECT_TRUE(k.make && k.adopt && k.readSection);
        EXPECT_TRUE(k.write || k.writtenBy);
        EXPECT_TRUE(k.undoRecorder && k.clearUndo && k.applyUndo && k.moved);
        EXPECT_TRUE(k.collectMacros);
        EXPECT_TRUE(k.setProperty || k.properties.empty());
        if (k.drawn) {
            EXPECT_TRUE(k.draw);
        }
        for (formfile::Section section : k.sections)
            EXPECT_EQ(kinds.FindSection(section), &k);
    }
}

TEST(ObjectKinds, EveryKindSurvivesWriteAndRead)
{
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.qvf"));
    CShowCtrl engine;
    engine.m_doc.header.m_bFormLoaded = 1;
    engine.m_doc.header.m_strFormPath = path;
    engine.m_doc.options.m_bTileMode = 1;  // tiles are written only in tile mode
    std::map<int, int> made;
    int place = 0;
    for (const ObjectKindDescriptor &k : kinds.All()) {
        CDrawObj *object = k.make(&engine);
        ASSERT_NE(object, nullptr) << k.name;
        EXPECT_EQ(object->m_nPrintType, k.printType) << k.name;
        fill(*object, place++);
        k.adopt(engine.m_doc, object);
        ++made[k.printType];
    }
    ASSERT_TRUE(engine.WriteFormFile(path)) << engine.FormFileError().toStdString();

    // Read, write again, read again: the two reads hold the same form.
    auto first = formtest::readForm(path);
    ASSERT_EQ(first->result, 1);
    std::map<int, int> found;
    for (CDrawObj *object : first->engine->m_doc.m_objects)
        ++found[object->m_nPrintType];
    for (CDataObj *object : first->engine->m_doc.m_dataObjects)
        ++found[object->m_nPrintType];
    for (CTyleObject *object : first->engine->m_doc.m_tiles)
        ++found[object->m_nPrintType];
    EXPECT_EQ(found, made) << "every kind came back once";
    const QString again = dir.filePath(QStringLiteral("again.qvf"));
    ASSERT_TRUE(first->engine->WriteFormFile(again));
    auto second = formtest::readForm(again);
    ASSERT_EQ(second->result, 1);
    formtest::expectSameForm(*first->engine, *second->engine);
}

TEST(ObjectKinds, EveryShownKindDraws)
{
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    CShowCtrl engine;
    for (const ObjectKindDescriptor &k : kinds.All()) {
        if (!k.drawn)
            continue;
        SCOPED_TRACE(k.name);
        std::unique_ptr<CDrawObj> object(k.make(&engine));
        fill(*object, 0);
        RecordedPage page;
        TestHost host;
        host.m_bTileMode = 1;
        PrintInfo info;
        info.nPage = 1;
        info.nTotalPages = 1;
        k.draw(*object, &page.dc, info, host, 0);
        EXPECT_FALSE(page.drawing().isEmpty()) << "the drawer drew nothing";
    }
}

// The property table of a kind lists every id its setter takes: a request
// with any other id changes nothing, even when handed to the setter directly.
TEST(ObjectKinds, PropertyTablesNameEveryIdTheSettersTake)
{
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    CShowCtrl engine;
    engine.m_doc.m_undoHistory.OpenStep();
    for (const ObjectKindDescriptor &k : kinds.All()) {
        if (!k.setProperty)
            continue;
        for (int id = 0; id <= 130; ++id) {
            if (k.takes(PropertyId(id)))
                continue;
            std::unique_ptr<CDrawObj> object(k.make(&engine));
            fill(*object, 1);
            PROPVALUE request;
            request.id = id;
            request.subId = 1;
            request.value = 3;
            request.colour = 0x123456;
            request.rect = RECT{1, -1, 50, -50};
            request.text = QStringLiteral("x");
            request.font = engine.DefaultFont();
            EXPECT_EQ(k.setProperty(*object, request), 0) << k.name << " takes id " << id;
        }
    }
}

// Requests go through the table: an id outside it is refused before the setter.
TEST(ObjectKinds, EngineRefusesIdsOutsideTheTable)
{
    CShowCtrl engine;
    auto *line = new CLinePrntObj(&engine);
    engine.m_doc.m_objects.push_back(line);
    PROPVALUE arrow;
    arrow.id = int(PropertyId::Arrow);
    arrow.value = 2;
    EXPECT_EQ(engine.Editor().ApplyPropertyToObject(line, arrow), 1);
    PROPVALUE shrink;  // a text field's id
    shrink.id = int(PropertyId::Shrink);
    shrink.value = 1;
    EXPECT_EQ(engine.Editor().ApplyPropertyToObject(line, shrink), 0);
}

} // namespace
