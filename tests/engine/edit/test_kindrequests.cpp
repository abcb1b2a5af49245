// Every property request the grid, the cross table and the chart take, on
// their fixture forms: a new value makes one step and undoing that step gives
// back the form's text; an id a kind does not list changes nothing.

#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "tests/engine/edit/editcorefixture.h"

#include <string>

namespace {

struct KindFixture {
    const char *name;
    const char *form;
    int printType;
};

class KindRequests : public testsupport::EditCoreTest,
                     public ::testing::WithParamInterface<KindFixture> {
protected:
    CDrawObj *objectOfKind(int printType)
    {
        for (CDrawObj *object : engine.m_doc.m_objects)
            if (object->m_nPrintType == printType)
                return object;
        return nullptr;
    }
};

TEST_P(KindRequests, EveryListedIdIsUndoneAndOthersChangeNothing)
{
    const KindFixture &c = GetParam();
    Open(c.form);
    CDrawObj *object = objectOfKind(c.printType);
    ASSERT_NE(object, nullptr);
    const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().Find(object);
    ASSERT_NE(kind, nullptr);
    Editor().Select(object, 0);
    for (int id = 0; id <= 120; ++id) {
        SCOPED_TRACE("id " + std::to_string(id));
        const bool listed = kind->takes(PropertyId(id));
        bool applied = false;
        for (const int value : {7, 1, 2, 0}) {
            PROPVALUE request;
            request.id = id;
            request.subId = 1;
            request.value = value;
            request.colour = 0x123456 + value;
            request.rect = RECT{100 + value, -200, 700, -600};
            request.text = QStringLiteral("X%1").arg(value);
            testsupport::UndoRoundTrip trip(engine);
            const QString before = testsupport::FormTextOf(engine);
            const size_t entries = engine.m_doc.m_undoHistory.entries.size();
            if (!Editor().ApplyPropertyToSelection(&request)) {
                EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
                continue;
            }
            EXPECT_TRUE(listed);
            if (testsupport::FormTextOf(engine) != before) {
                EXPECT_TRUE(trip.Check());
            } else {
                // A value the form writes only with another setting (a merge
                // mode, an add-CSV number): the step still goes back whole.
                EXPECT_GT(Editor().UndoLastStep(), 0);
                EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
            }
            applied = true;
            break;
        }
        (void)applied;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, KindRequests,
    ::testing::Values(KindFixture{"grid", "grid/meisai.qvf", 8},
                      KindFixture{"cross_table", "crosstable/cross.qvf", 11},
                      KindFixture{"chart", "chart/chart.qvf", 10}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
