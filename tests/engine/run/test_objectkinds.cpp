// Every registered object kind walks the whole way: made, placed in a form,
// written, read back alike, drawn on the recording device, and its property
// table names every id its setter takes. A kind that misses a step fails here.

#include "engine/model/formdocument.h"
#include "engine/model/formreader.h"
#include "engine/model/formwriter.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/grid/gridobj.h"
#include "engine/run/objectkinds.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/device/excelcellsink.h"
#include "tests/engine/drawers/drawertesting.h"
#include "tests/engine/model/formtesting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
        EXPECT_TRUE(k.clone && k.equals && k.makeFromShape && k.handles && k.hitPart);
        EXPECT_TRUE(k.setProperty || k.properties.empty());
        if (k.drawn) {
            EXPECT_TRUE(k.draw);
        }
        for (formfile::Section section : k.sections)
            EXPECT_EQ(kinds.FindSection(section), &k);
    }
}

namespace {

// Takes every object into every slot and notes what the kinds hand over.
class NotedCells : public ExcelCellRegistration {
public:
    std::vector<std::string> calls;
    std::vector<int> codes;

    bool listForm() const override { return false; }
    bool passes(const CDrawObj &, int, const RECT &, const ExcelSlot &, int, bool) const override
    {
        return true;
    }
    RECT placed(const RECT &r, int, bool, const ExcelSlot &) const override { return r; }
    int codeFor(int code, const CDrawObj &, const ExcelSlot &) const override { return code; }
    void registerPageNumber(const CPagePrntObj &, const ExcelSlot &, int) override
    {
        calls.push_back("page");
    }
    void registerTextField(const CStrPrntObj &, const ExcelSlot &, int) override
    {
        calls.push_back("text");
    }
    void registerChart(const CGraphObj &, const ExcelSlot &, int) override
    {
        calls.push_back("chart");
    }
    void registerGrid(CGridObj &, const ExcelSlot &, int) override { calls.push_back("grid"); }
    void registerTable(CTblPrtObj &, const ExcelSlot &, int) override
    {
        calls.push_back("table");
    }
    void registerCrossTable(CClossTblObj &, const ExcelSlot &) override
    {
        calls.push_back("cross");
    }

protected:
    void addRect(const RECT &, int code, int, const QString &, int, const QString &) override
    {
        calls.push_back("add");
        codes.push_back(code);
    }
};

} // namespace

// Every kind that stands in a sheet's cells registers them through its own
// slot (barcodes, pictures on the sheet, like images); free lines, stamps and
// tiles take no cells of their own, and hidden data objects are never drawn.
TEST(ObjectKinds, CellKindsRegisterTheirCells)
{
    const std::map<int, std::string> expected = {
        {kPrintLine, "add"},   {kPrintPage, "page"},   {kPrintBitmap, "add"},
        {kPrintBarcode, "add"},
        {kPrintStatic, "add"}, {kPrintText, "text"},   {kPrintChart, "chart"},
        {kPrintGrid, "grid"},  {kPrintTable, "table"}, {kPrintCrossTable, "cross"},
    };
    CShowCtrl engine;
    for (const ObjectKindDescriptor &k : EngineObjectKinds().All()) {
        SCOPED_TRACE(k.name);
        const auto row = expected.find(k.printType);
        if (row == expected.end()) {
            EXPECT_FALSE(k.registerExcelCells);
            continue;
        }
        ASSERT_TRUE(k.registerExcelCells);
        std::unique_ptr<CDrawObj> object(k.make(&engine));
        NotedCells cells;
        k.registerExcelCells(*object, cells, ExcelSlot{}, 0);
        EXPECT_EQ(cells.calls, std::vector<std::string>{row->second});
    }
}

// A line's code follows its shape: frames are boxes, level lines rules,
// slanted lines plain cells.
TEST(ObjectKinds, LineCellsTakeTheCodeOfTheirShape)
{
    struct Row {
        int shape;
        RECT rect;
        int code;
    };
    const Row rows[] = {
        {1, RECT{0, 100, 200, 0}, excelcell::kCodeBox},
        {2, RECT{0, 100, 200, 0}, excelcell::kCodeBox},
        {0, RECT{0, 100, 200, 100}, excelcell::kCodeRule},
        {0, RECT{50, 100, 50, 0}, excelcell::kCodeRule},
        {0, RECT{0, 100, 200, 0}, excelcell::kCodeCell},
    };
    const ObjectKindDescriptor *k = EngineObjectKinds().Find(kPrintLine);
    ASSERT_NE(k, nullptr);
    for (const Row &row : rows) {
        CLinePrntObj line(nullptr);
        line.m_data.m_nShape = row.shape;
        line.m_data.m_rcPrint = row.rect;
        NotedCells cells;
        k->registerExcelCells(line, cells, ExcelSlot{}, 0);
        EXPECT_EQ(cells.codes, std::vector<int>{row.code}) << row.shape;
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

// Every kind in one form, each object filled and placed apart.
std::unique_ptr<CShowCtrl> formOfEveryKind(const QString &path)
{
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_doc.header.m_bFormLoaded = 1;
    engine->m_doc.header.m_strFormPath = path;
    engine->m_doc.options.m_bTileMode = 1;  // tiles are written only in tile mode
    int place = 0;
    for (const ObjectKindDescriptor &k : EngineObjectKinds().All()) {
        CDrawObj *object = k.make(engine.get());
        fill(*object, place++);
        k.adopt(engine->m_doc, object);
    }
    return engine;
}

// Every object of the document, whichever list holds it.
std::vector<CDrawObj *> everyObject(FormDocument &doc)
{
    std::vector<CDrawObj *> all(doc.m_objects.begin(), doc.m_objects.end());
    all.insert(all.end(), doc.m_dataObjects.begin(), doc.m_dataObjects.end());
    all.insert(all.end(), doc.m_tiles.begin(), doc.m_tiles.end());
    return all;
}

// Moves an object as a drag on the canvas does.
void shift(CDrawObj &object, const ObjectKindDescriptor &k, int dx, int dy)
{
    const auto offset = [&](RECT &r) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    };
    offset(object.m_rect);
    if (RECT *print = k.printRect ? k.printRect(object) : nullptr)
        offset(*print);
    if (auto *poly = dynamic_cast<CDrawPoly *>(&object))
        for (POINT &p : poly->m_points)
            p = POINT{p.x + dx, p.y + dy};
    k.moved(object, PrintInfo{});
}

// Each object's clone is equal to it and writes the same form; changing the
// clone changes neither the original nor its form text: nothing is shared.
TEST(ObjectKinds, EveryKindClonesDeeply)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.qvf"));
    auto original = formOfEveryKind(path);
    const QString text = CFormWriter(original->m_doc).FormText(path);
    ASSERT_FALSE(text.isEmpty());

    CShowCtrl copies;
    copies.m_doc.header = original->m_doc.header;
    copies.m_doc.options = original->m_doc.options;
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    std::vector<std::pair<CDrawObj *, CDrawObj *>> pairs;
    for (CDrawObj *object : everyObject(original->m_doc)) {
        const ObjectKindDescriptor *k = kinds.Find(object);
        ASSERT_NE(k, nullptr);
        SCOPED_TRACE(k->name);
        CDrawObj *copy = k->clone(*object);
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, object);
        EXPECT_EQ(copy->m_nPrintType, object->m_nPrintType);
        EXPECT_TRUE(k->equals(*object, *copy)) << "a clone equals its original";
        EXPECT_TRUE(SameObjectContent(*object, *copy));
        k->adopt(copies.m_doc, copy);
        pairs.emplace_back(object, copy);
    }
    EXPECT_EQ(CFormWriter(copies.m_doc).FormText(path), text) << "the clones write the same form";

    for (auto [object, copy] : pairs) {
        const ObjectKindDescriptor *k = kinds.Find(object);
        SCOPED_TRACE(k->name);
        shift(*copy, *k, 70, -40);
        if (k->drawn) {
            EXPECT_FALSE(k->equals(*object, *copy)) << "a moved clone differs";
        }
    }
    EXPECT_NE(CFormWriter(copies.m_doc).FormText(path), text);
    EXPECT_EQ(CFormWriter(original->m_doc).FormText(path), text)
        << "changing the clones left the originals alone";
}

// The table-like kinds keep their settings in lists and arrays of their own:
// a clone's columns change without the original's.
TEST(ObjectKinds, TableLikeClonesOwnTheirSettings)
{
    CShowCtrl engine;
    for (int type : {int(kPrintTable), int(kPrintGrid), int(kPrintCrossTable), int(kPrintChart)}) {
        const ObjectKindDescriptor *k = EngineObjectKinds().Find(type);
        ASSERT_NE(k, nullptr);
        SCOPED_TRACE(k->name);
        std::unique_ptr<CDrawObj> object(k->make(&engine));
        fill(*object, 0);
        QString before;
        ASSERT_TRUE(k->write(before, *object, true, engine.m_doc));
        std::unique_ptr<CDrawObj> copy(k->clone(*object));
        if (auto *table = dynamic_cast<CTblPrtObj *>(copy.get())) {
            table->s.len[0] += 3;
            table->s.titleTexts.assign(2, QStringLiteral("changed"));
        } else if (auto *grid = dynamic_cast<CGridObj *>(copy.get())) {
            grid->d.len[0] += 3;
            grid->d.titles[0] = QStringLiteral("changed");
        } else if (auto *cross = dynamic_cast<CClossTblObj *>(copy.get())) {
            cross->s.len[0] += 3;
        } else if (auto *chart = dynamic_cast<CGraphObj *>(copy.get())) {
            chart->Data.Tag = QStringLiteral("changed");
            chart->Data.Items.clear();
        }
        QString after;
        ASSERT_TRUE(k->write(after, *copy, true, engine.m_doc));
        EXPECT_NE(after, before);
        QString original;
        ASSERT_TRUE(k->write(original, *object, true, engine.m_doc));
        EXPECT_EQ(original, before);
        EXPECT_FALSE(k->equals(*object, *copy));
    }
}

// A form document read without an engine knows every kind: the kinds are
// registered at program start, not by the first engine.
TEST(ObjectKinds, DocumentWithoutEngineReadsEveryKind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.qvf"));
    auto engine = formOfEveryKind(path);
    ASSERT_TRUE(engine->WriteFormFile(path));
    std::map<int, int> written;
    for (CDrawObj *object : everyObject(engine->m_doc))
        ++written[object->m_nPrintType];
    engine.reset();

    FormDocument doc;
    FormReadContext context;
    CFormReader reader(doc, context);
    ASSERT_EQ(reader.ReadFormFile(path, 1), 1) << context.error.toStdString();
    std::map<int, int> read;
    for (CDrawObj *object : everyObject(doc))
        ++read[object->m_nPrintType];
    EXPECT_EQ(read, written);
}

// A kind drawn with a designer tool stands where it was drawn and shows handles
// that hit as its parts.
TEST(ObjectKinds, ShapesMakeObjectsWhereDrawn)
{
    CShowCtrl engine;
    const RECT drawn{200, -200, 800, -600};
    for (const ObjectKindDescriptor &k : EngineObjectKinds().All()) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<CDrawObj> object(k.makeFromShape(&engine, drawn, 0));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->m_nPrintType, k.printType);
        if (RECT *print = k.printRect ? k.printRect(*object) : nullptr) {
            EXPECT_EQ(*print, drawn);
        }
        const std::vector<int> handles = k.handles(*object);
        // A free line's handles are its points, and a drawn one has none yet.
        if (k.drawn && k.printType != kPrintTile && k.printType != kPrintPolyLine) {
            EXPECT_FALSE(handles.empty());
        }
        const POINT outside{5000, 5000};
        EXPECT_EQ(k.hitPart(*object, outside, nullptr), -1);
    }
    struct Tool {
        int objectKind;
        int shape;
    };
    for (const Tool tool : {Tool{kKindLine, 0}, Tool{kKindRect, 1}, Tool{kKindRoundRect, 1},
                            Tool{kKindEllipse, 2}}) {
        std::unique_ptr<CDrawObj> object(
            EngineObjectKinds().Find(kPrintLine)->makeFromShape(&engine, drawn, tool.objectKind));
        auto *line = dynamic_cast<CLinePrntObj *>(object.get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_data.m_nShape, tool.shape) << tool.objectKind;
        EXPECT_EQ(line->m_nObjectKind, tool.objectKind);
    }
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
