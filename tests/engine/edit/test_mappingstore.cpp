// What the mapping dialogs hand back, stored in the form: the CSV mapping
// with its tag-data settings, the database field records and the data
// objects with their renames. Each store is one step that one undo takes
// back to the form text.

#include "engine/edit/mappingstore.h"
#include "engine/edit/datasettings.h"
#include "engine/edit/undoasker.h"
#include "engine/model/distsettings.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

namespace {

using testsupport::UndoRoundTrip;

// The test framework builds this fixture anew for each test, so a test begins with its own engine
// and a freshly opened form, and no undo history carries over from one test to the next.
class MappingStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before OpenForm so that it is already in force while the form loads.
        engine.m_bCheckMacrosOnOpen = 0;
        // A fatal failure here keeps the test body from running on a form that did not open.
        ASSERT_EQ(engine.OpenForm(nullptr, testsupport::DataPath("/ui/data/mapping.qvf")), 1);
    }
    FormDocument &doc() { return engine.m_doc; }
    CShowCtrl engine;
};

TEST_F(MappingStore, DistributeValuesAreOneStep)
{
    const DistributeValues before = ReadDistributeValues(doc());
    EXPECT_EQ(before.tagColumnText, QStringLiteral("price\r\nSeal(Tag)\r\n@T@(1)"));
    // Storing exactly what was read reports 0. That makes the 1 expected from each row below a
    // sign of a real change.
    EXPECT_EQ(ApplyDistributeValues(engine.Editor(), doc(), before), 0);
    struct Row {
        const char *name;
        std::function<void(DistributeValues &)> change;
    } rows[] = {
        {"tags", [](DistributeValues &v) { v.tagColumnText = QStringLiteral("Data3\r\nprice"); }},
        {"breaks and skip",
         [](DistributeValues &v) {
             // The tag column text stays as read, so this row shows that breaks, skip count and
             // top form count as a change without it.
             v.breaks = {1, 3, -1, -1};
             v.skipCount = 1;
             v.topForm = 1;
         }},
        {"tag data",
         [](DistributeValues &v) {
             v.tagColumnText.clear();
             v.tagData = 1;
             v.tagColumn = 0;
             v.dataColumn = 3;
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Created before the store, because Check afterwards needs the earlier state to return to.
        UndoRoundTrip undo(engine);
        // Each row starts from a copy of the values first read, so the changes of one row never
        // add up with those of another.
        DistributeValues v = before;
        row.change(v);
        EXPECT_EQ(ApplyDistributeValues(engine.Editor(), doc(), v), 1);
        EXPECT_EQ(ReadDistributeValues(doc()), v);
        EXPECT_TRUE(undo.Check());
        // Check leaves the form undone. The next row therefore meets the same starting values,
        // which its expected 1 relies on.
        EXPECT_EQ(ReadDistributeValues(doc()), before);
    }
}

TEST_F(MappingStore, DbFieldRecordsTakeEachRowOnceAndTwentyAField)
{
    DbMappingLists lists;
    lists.fieldNames = {QStringLiteral("A"), QStringLiteral("B")};
    // All references except r3 name field A, so A is offered 24 tags, and the record is expected
    // to stop at kMaxDbFieldTags. The odd one names a lower-case b, which is not the field B.
    for (int i = 0; i < 25; ++i) {
        lists.references << QStringLiteral("r%1").arg(i);
        lists.setFields << (i == 3 ? QStringLiteral("b") : QStringLiteral("A"));
    }
    const std::vector<DBFIELD> records = BuildDbFieldRecords(lists);
    // Both field names get a record, even B, which ends up without tags. The assertion also guards
    // the indexing below.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].m_tags.size(), kMaxDbFieldTags);
    EXPECT_FALSE(records[0].m_tags.contains(QStringLiteral("r3")));
    // Set fields match field names exactly.
    EXPECT_TRUE(records[1].m_tags.isEmpty());

    // A form that reads a database writes its fields.
    doc().data.m_strConnect = QStringLiteral("Driver=QSQLITE;Database=x.db");
    // Connection and query are set directly and before the round trip starts, so they belong to
    // the state that the undo returns to.
    doc().data.m_strSql = QStringLiteral("SELECT * FROM t");
    UndoRoundTrip undo(engine);
    DbMappingLists one;
    one.fieldNames = {QStringLiteral("F")};
    one.references = {QStringLiteral("price")};
    // The lists run in parallel: the reference at an index goes to the field named at the same
    // index, here price to F.
    one.setFields = {QStringLiteral("F")};
    EXPECT_EQ(ApplyDbMapping(engine.Editor(), doc(), one, {0, -1, -1, -1}, {-1, -1, -1, -1}), 1);
    ASSERT_EQ(doc().data.m_dbFields.size(), 1u);
    EXPECT_EQ(doc().data.m_dbFields[0].m_tags, QStringList{QStringLiteral("price")});
    EXPECT_EQ(ReadDbMapping(doc()).references, QStringList{QStringLiteral("price")});
    EXPECT_TRUE(undo.Check());
    // The form had no field records before the step, so the undo has to remove the record and not
    // merely empty its tags.
    EXPECT_TRUE(doc().data.m_dbFields.empty());
}

TEST_F(MappingStore, DataObjectsRenamedAndDeletedInOneStep)
{
    // The header binds Data3 once the first change is stored.
    DistributeValues v = ReadDistributeValues(doc());
    v.tagColumnText = QStringLiteral("Data3\r\nData10\r\nprice");
    // This is a step of its own, stored before the round trip begins, so the Check below goes back
    // only as far as this header.
    ASSERT_EQ(ApplyDistributeValues(engine.Editor(), doc(), v), 1);
    UndoRoundTrip undo(engine);
    // Data3 and Data10 exchange their tags; a third object comes.
    const std::vector<DataObjectEdit> objects{{QStringLiteral("Data10"), 1},
                                              {QStringLiteral("Data3"), 0},
                                              {QStringLiteral("Data11"), 0}};
    // The renames must all be matched against the old names. Done one after the other, Data3 would
    // become Data10 and then Data3 again, leaving Data3 twice in the header instead of the
    // exchanged pair.
    EXPECT_EQ(ApplyDataObjects(engine.Editor(), doc(), objects, {},
                               {{QStringLiteral("Data3"), QStringLiteral("Data10")},
                                {QStringLiteral("Data10"), QStringLiteral("Data3")}}),
              1);
    ASSERT_EQ(doc().m_dataObjects.size(), 3u);
    // The objects stand in the order of the list handed in, and the number beside each name
    // becomes its kind.
    EXPECT_EQ(doc().m_dataObjects[0]->m_data.m_strText, QStringLiteral("Data10"));
    EXPECT_EQ(doc().m_dataObjects[0]->m_data.m_nKind, 1);
    EXPECT_EQ(doc().data.m_strDistHeader, QStringLiteral("Data10\r\nData3\r\nprice"));
    EXPECT_TRUE(undo.Check());
    ASSERT_EQ(doc().m_dataObjects.size(), 2u);
    EXPECT_EQ(doc().m_dataObjects[0]->m_data.m_strText, QStringLiteral("Data3"));

    // The exchange has been undone by now, so the removal starts from Data3 and Data10 with the
    // header Data3, Data10, price.
    UndoRoundTrip removal(engine);
    EXPECT_EQ(ApplyDataObjects(engine.Editor(), doc(), {{QStringLiteral("Data10"), 0}},
                               {QStringLiteral("Data3")}, {}),
              1);
    // A deleted object leaves an empty line in the header. Data10 and price thus keep their second
    // and third columns instead of moving up.
    EXPECT_EQ(doc().data.m_strDistHeader, QStringLiteral("\r\nData10\r\nprice"));
    EXPECT_TRUE(removal.Check());
}

// Each dialog's step ends with its marker, so that Undo asks its question
// before it takes the step back; a store that changes nothing adds none.
TEST_F(MappingStore, EachDialogsStepEndsWithItsMarker)
{
    struct Row {
        const char *name;
        int marker;
        const char16_t *question;
        // Each function reads the form afresh and sets the same values, so its first call changes
        // the form and a second call finds nothing to change.
        std::function<int()> store;
    } rows[] = {
        {"distributor", 108, u"ディストリビュータ設定でセットしたデータをUNDOで戻してよいですか？",
         [this] {
             DistributeValues v = ReadDistributeValues(doc());
             v.tagColumnText = QStringLiteral("Data3\r\nprice");
             return ApplyDistributeValues(engine.Editor(), doc(), v);
         }},
        {"data objects", 106, u"データオブジェクト設定でセットしたデータをUNDOで戻してよいですか？",
         [this] {
             return ApplyDataObjects(engine.Editor(), doc(),
                                     {{QStringLiteral("Data3"), 0}, {QStringLiteral("Total"), 0}},
                                     {}, {});
         }},
        {"database", 107, u"データベース設定でセットしたデータをUNDOで戻してよいですか？",
         [this] {
             DatabaseValues v = ReadDatabaseValues(doc());
             v.sql = QStringLiteral("SELECT * FROM t");
             v.fields = QStringList{QStringLiteral("F")};
             return int(ApplyDatabaseValues(engine.Editor(), doc(), v).changed);
         }},
        {"database link", 109, u"DBとの繋ぎ設定でセットしたデータをUNDOで戻してよいですか？",
         [this] {
             // The field names come from the form as read. The database row before this one has
             // stored F there, so the order of the two rows matters.
             DbMappingLists lists = ReadDbMapping(doc());
             lists.references = {QStringLiteral("price")};
             lists.setFields = {QStringLiteral("F")};
             return ApplyDbMapping(engine.Editor(), doc(), lists, {-1, -1, -1, -1},
                                   {-1, -1, -1, -1});
         }},
    };
    // A reference, so the checks below see the history as it grows. The rows run on one form
    // without undoing in between.
    const UndoHistory &history = doc().m_undoHistory;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(row.store(), 1);
        ASSERT_FALSE(history.entries.empty());
        const UNDOINDEX &last = history.entries.back();
        EXPECT_EQ(last.kind, row.marker);
        // The marker carries the number of the current step, so it belongs to the step just stored
        // and not to one of its own.
        EXPECT_EQ(last.step, history.step);
        EXPECT_EQ(UndoMarkerQuestion(last.kind, nullptr), QString::fromUtf16(row.question));
        // Stored again unchanged: no step, no marker.
        const size_t entries = history.entries.size();
        const int step = history.step;
        EXPECT_EQ(row.store(), 0);
        EXPECT_EQ(history.entries.size(), entries);
        EXPECT_EQ(history.step, step);
    }
}

} // namespace
