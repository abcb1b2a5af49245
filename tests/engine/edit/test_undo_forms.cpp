// Two engines in one process (the web host, the designer's windows): each
// form's undo list is its own, whatever happens to the other engine.

#include "engine/model/distsettings.h"
#include "engine/model/printobjs.h"
#include "engine/model/propaccess.h"
#include "engine/run/showctrl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// What happens to the second engine once both engines have added an object and before the first
// one undoes its own addition.
enum class SecondAction { Destroy, ClearForm, ClearUndo, UndoOwnStep, EditText };

// One row of the table. The object count concerns the second engine and is not looked at after
// Destroy, because no engine is left to ask.
struct TwoEngineCase {
    const char *name;
    SecondAction action;
    bool secondCreatesFirst;  // the second engine's step is the older one
    size_t secondObjectsAfter;
};

class TwoEngineUndo : public ::testing::TestWithParam<TwoEngineCase> {};

TEST_P(TwoEngineUndo, EachEngineUndoesOnlyItsOwnSteps)
{
    const TwoEngineCase &c = GetParam();
    CShowCtrl first;
    // No form file is opened here, so the flag that marks a form as loaded is set by hand in both
    // engines before any editing.
    first.m_doc.header.m_bFormLoaded = 1;
    // Held by pointer so that the Destroy case can end this engine in the middle of the test while
    // the first one lives on.
    auto second = std::make_unique<CShowCtrl>();
    second->m_doc.header.m_bFormLoaded = 1;

    auto *own = new CLinePrntObj(&first);
    auto *other = new CStaticPrntObj(second.get());
    // The order decides whose step is the newer one. A list shared by both engines could pass in
    // one order by luck, so several actions run in both.
    if (c.secondCreatesFirst) {
        second->Editor().AddObject(other);
        first.Editor().AddObject(own);
    } else {
        first.Editor().AddObject(own);
        second->Editor().AddObject(other);
    }

    switch (c.action) {
    case SecondAction::Destroy: second.reset(); break;
    case SecondAction::ClearForm: second->ClearForm(); break;
    case SecondAction::ClearUndo: second->ClearUndoHistory(); break;
    // One entry is undone, the creation of the second engine's own object. In the row where that
    // step is the older one, the newer step of the first engine has to be passed over.
    case SecondAction::UndoOwnStep: EXPECT_EQ(second->Editor().UndoLastStep(), 1); break;
    case SecondAction::EditText: {
        // A setter with a step of its own, recorded in the second form only.
        other->SetMacroText(QStringLiteral("1+1"));
        break;
    }
    }

    ASSERT_EQ(first.m_doc.m_objects.size(), 1u) << "the first form keeps its object";
    // The returned count is the number of entries undone. The 1 here and the 0 further down
    // together show that the first list held its own creation and nothing from the second form.
    EXPECT_EQ(first.Editor().UndoLastStep(), 1) << "the first form still undoes its creation";
    EXPECT_TRUE(first.m_doc.m_objects.empty());
    EXPECT_EQ(first.Editor().UndoLastStep(), 0) << "and nothing else";
    if (second) {
        EXPECT_EQ(second->m_doc.m_objects.size(), c.secondObjectsAfter);
        if (c.secondObjectsAfter == 1) {
            // Comparing pointers shows that the very object added is still there, not a
            // replacement rebuilt by an undo.
            EXPECT_EQ(second->m_doc.m_objects.front(), other);
        }
    }
}

// Clearing the undo list leaves the object in place, hence 1, while clearing the form or undoing
// the creation leaves 0. The text row keeps its object too, since setting a text adds a step but
// no object.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoEngineUndo,
    ::testing::Values(
        TwoEngineCase{"destroyed", SecondAction::Destroy, false, 0},
        TwoEngineCase{"destroyed_older", SecondAction::Destroy, true, 0},
        TwoEngineCase{"form_cleared", SecondAction::ClearForm, false, 0},
        TwoEngineCase{"undo_cleared", SecondAction::ClearUndo, false, 1},
        TwoEngineCase{"undo_cleared_older", SecondAction::ClearUndo, true, 1},
        TwoEngineCase{"undoes_own_older_step", SecondAction::UndoOwnStep, true, 0},
        TwoEngineCase{"undoes_own_newer_step", SecondAction::UndoOwnStep, false, 0},
        TwoEngineCase{"own_text_step", SecondAction::EditText, false, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// An undo in the second engine while the newest step anywhere is the first
// engine's: the second undoes its own text change and deletes nothing.
TEST(TwoEngineUndoOrder, UndoNeverReachesIntoAnotherForm)
{
    CShowCtrl first;
    CShowCtrl second;
    first.m_doc.header.m_bFormLoaded = 1;
    second.m_doc.header.m_bFormLoaded = 1;
    auto *mine = new CStaticPrntObj(&second);
    // Three steps arise in this order: the second form gains an object, that object gets a text,
    // the first form gains a line. The undo below must take the middle one.
    second.Editor().AddObject(mine);
    mine->SetMacroText(QStringLiteral("A"));
    first.Editor().AddObject(new CLinePrntObj(&first));

    // Just the text step goes; the creation before it stays in the list. That keeps the object
    // alive, so reading its macro on the next line is valid.
    EXPECT_EQ(second.Editor().UndoLastStep(), 1);
    EXPECT_TRUE(mine->m_data.m_strMacro.isEmpty()) << "its own text step undone";
    ASSERT_EQ(second.m_doc.m_objects.size(), 1u);
    EXPECT_EQ(first.m_doc.m_objects.size(), 1u);
    EXPECT_EQ(first.Editor().UndoLastStep(), 1);
    EXPECT_TRUE(first.m_doc.m_objects.empty());
}

} // namespace

namespace {

struct RenameFixture {
    CShowCtrl engine;
    CStrPrntObj *name = nullptr;
    CBitmapPrntObj *logo = nullptr;

    RenameFixture()
    {
        engine.m_doc.header.m_bFormLoaded = 1;
        STR_PRNT_DATA d;
        d.m_strTag = QStringLiteral("Name");
        d.m_rcPrint = RECT{100, -100, 800, -200};
        name = new CStrPrntObj(d, &engine);
        // Put straight into the list instead of through AddObject, so that the setup leaves no
        // creation steps for the undo tests to run into.
        engine.m_doc.m_objects.push_back(name);
        BITMAP_PRNT_DATA b;
        b.m_strTag = QStringLiteral("Logo");
        logo = new CBitmapPrntObj(b, &engine);
        engine.m_doc.m_objects.push_back(logo);
        DataSettings &data = engine.m_doc.data;
        data.m_strDistHeader = QStringLiteral("No\r\nName/Logo\r\n2.Name");
        data.m_strDistSetting = QStringLiteral("1:1:Name\r\n2:1:Other");
        // The header and cell texts are stored as text and also as lists read from it. Assigning
        // the text alone would leave the lists empty, so both setters run here.
        engine.SetDistributeHeaderText(data.m_strDistHeader, data.m_nDistBreak,
                                       data.m_nDistSlide);
        engine.SetDistributeSettingText(data.m_strDistSetting);
    }
    // Goes through a property request on the selection, as an edit of the tag would, so the
    // bindings are updated along with the object. The result is 1 when the one selected object
    // took the new tag.
    int rename(CDrawObj *object, const QString &tag)
    {
        engine.Editor().Select(object, 0);
        PROPVALUE request;
        request.id = int(PropertyId::ConditionOrTag);
        request.text = tag;
        return engine.Editor().ApplyPropertyToSelection(&request);
    }
    // Column 1 of a record reaches the field through the header.
    QString fedValue()
    {
        // Old row values go first. Otherwise a value left by an earlier call could hide a binding
        // that no longer works.
        name->ClearRowValues(engine.m_rowValues);
        engine.ResetRun();
        engine.AssignSections();
        const QStringList record{QStringLiteral("1"), QStringLiteral("山田")};
        engine.PutDistributedRecord(0, DataFields(record.constData(), size_t(record.size())));
        const RowVector<STR_ITEM> &rows = ShownRows(engine.m_rowValues, *name);
        // A field that received nothing gives an empty string, so a lost binding shows up as a
        // failed comparison instead of reading the front of an empty list.
        return rows.empty() ? QString() : rows.front().strValue;
    }
    QStringList headerTags() const
    {
        // Reads the tags from the parsed lists and not from the text, which shows whether a rename
        // reached both.
        QStringList tags;
        for (const DistributeList &entry : engine.m_doc.data.m_distributor.headerSet().single)
            tags << entry.m_strTag;
        return tags;
    }
};

} // namespace

// Renaming a text field renames its bindings: the header and fixed-cell texts
// and the lists read from them follow, data still reach the field, and one
// undo brings the old name back everywhere.
TEST(TagRename, ARenamedFieldKeepsItsBinding)
{
    RenameFixture f;
    // Checked before the rename as well, so that a failure later on points to the rename and not
    // to the setup.
    ASSERT_EQ(f.fedValue(), QStringLiteral("山田"));
    ASSERT_EQ(f.rename(f.name, QStringLiteral("Customer")), 1);
    EXPECT_EQ(f.name->m_data.m_strTag, QStringLiteral("Customer"));
    // Both places that name the field change, beside Logo and behind the number, and the rest of
    // the text stays as it was.
    EXPECT_EQ(f.engine.m_doc.data.m_strDistHeader,
              QStringLiteral("No\r\nCustomer/Logo\r\n2.Customer"));
    EXPECT_EQ(f.engine.m_doc.data.m_strDistSetting, QStringLiteral("1:1:Customer\r\n2:1:Other"));
    EXPECT_TRUE(f.headerTags().contains(QStringLiteral("Customer")));
    EXPECT_FALSE(f.headerTags().contains(QStringLiteral("Name")));
    EXPECT_EQ(f.fedValue(), QStringLiteral("山田"));

    EXPECT_GE(f.engine.Editor().UndoLastStep(), 3);  // the tag, the header and the fixed cells
    EXPECT_EQ(f.name->m_data.m_strTag, QStringLiteral("Name"));
    EXPECT_EQ(f.engine.m_doc.data.m_strDistHeader, QStringLiteral("No\r\nName/Logo\r\n2.Name"));
    EXPECT_EQ(f.engine.m_doc.data.m_strDistSetting, QStringLiteral("1:1:Name\r\n2:1:Other"));
    EXPECT_TRUE(f.headerTags().contains(QStringLiteral("Name")));
    EXPECT_EQ(f.fedValue(), QStringLiteral("山田"));
}

// An image whose tag is cleared is unbound; a renamed image is rebound.
TEST(TagRename, ImageTagsAreReleasedOrRenamed)
{
    RenameFixture f;
    ASSERT_EQ(f.rename(f.logo, QStringLiteral("Mark")), 1);
    EXPECT_EQ(f.engine.m_doc.data.m_strDistHeader,
              QStringLiteral("No\r\nName/Mark\r\n2.Name"));
    EXPECT_TRUE(f.headerTags().contains(QStringLiteral("Mark")));
    ASSERT_EQ(f.rename(f.logo, QString()), 1);
    // The separating slash goes together with the tag, so "Name/Mark" becomes "Name" and not
    // "Name/".
    EXPECT_EQ(f.engine.m_doc.data.m_strDistHeader, QStringLiteral("No\r\nName\r\n2.Name"));
    EXPECT_FALSE(f.headerTags().contains(QStringLiteral("Mark")));
    f.engine.Editor().UndoLastStep();
    // One undo takes back the clearing alone. The earlier rename was a step of its own, so the tag
    // returns as Mark and not as Logo.
    EXPECT_EQ(f.engine.m_doc.data.m_strDistHeader,
              QStringLiteral("No\r\nName/Mark\r\n2.Name"));
    EXPECT_EQ(f.logo->m_data.m_strTag, QStringLiteral("Mark"));
}

TEST(TagRename, HeaderAndCellTextsRenameOnlyTheTagItself)
{
    struct Row {
        const char *text;
        const char *renamed;
    };
    // A tag matches as a whole. The number before it, the brackets after it and the blanks around
    // it are kept, while Names and AName are left alone because Name is just a part of them.
    const Row header[] = {
        {"Name", "Customer"},
        {"Name/ Name(2) /Names", "Customer/ Customer(2) /Names"},
        {"3.Name(1:x)\r\nAName", "3.Customer(1:x)\r\nAName"},
        {"@T@(2)\r\n\r\nName", "@T@(2)\r\n\r\nCustomer"},
    };
    for (const Row &row : header) {
        EXPECT_EQ(RenameTagInHeaderText(row.text, "Name", "Customer"), QString(row.renamed))
            << row.text;
    }
    // A line that held nothing but the removed tag stays as an empty line. Lines stand for
    // columns, so dropping it would move X from the third column to the second.
    EXPECT_EQ(RemoveTagFromHeaderText("Name/Logo(1)\r\nLogo\r\nX", "Logo"),
              QStringLiteral("Name\r\n\r\nX"));
    // In cell texts the tag is the part behind the second colon. A line without that shape is
    // dropped from the result, whereas the one with a different tag is passed through unchanged.
    EXPECT_EQ(RenameTagInCellText("1:2:Name\r\nbad line\r\n3:4:2.Name(1:x)\r\n5:6:NameX",
                                  "Name", "Customer"),
              QStringLiteral("1:2:Customer\r\n3:4:2.Customer(1:x)\r\n5:6:NameX"));
}
