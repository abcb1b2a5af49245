// Two engines in one process (the web host, the designer's windows): each
// form's undo list is its own, whatever happens to the other engine.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class SecondAction { Destroy, ClearForm, ClearUndo, UndoOwnStep, EditText };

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
    first.m_doc.header.m_bFormLoaded = 1;
    auto second = std::make_unique<CShowCtrl>();
    second->m_doc.header.m_bFormLoaded = 1;

    auto *own = new CLinePrntObj(&first);
    auto *other = new CStaticPrntObj(second.get());
    if (c.secondCreatesFirst) {
        second->AddObject(other);
        first.AddObject(own);
    } else {
        first.AddObject(own);
        second->AddObject(other);
    }

    switch (c.action) {
    case SecondAction::Destroy: second.reset(); break;
    case SecondAction::ClearForm: second->ClearForm(); break;
    case SecondAction::ClearUndo: second->ClearUndoHistory(); break;
    case SecondAction::UndoOwnStep: EXPECT_EQ(second->UndoLastStep(), 1); break;
    case SecondAction::EditText: {
        // A setter with a step of its own, recorded in the second form only.
        other->SetMacroText(QStringLiteral("1+1"));
        break;
    }
    }

    ASSERT_EQ(first.m_doc.m_objects.size(), 1u) << "the first form keeps its object";
    EXPECT_EQ(first.UndoLastStep(), 1) << "the first form still undoes its creation";
    EXPECT_TRUE(first.m_doc.m_objects.empty());
    EXPECT_EQ(first.UndoLastStep(), 0) << "and nothing else";
    if (second) {
        EXPECT_EQ(second->m_doc.m_objects.size(), c.secondObjectsAfter);
        if (c.secondObjectsAfter == 1) {
            EXPECT_EQ(second->m_doc.m_objects.front(), other);
        }
    }
}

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
    second.AddObject(mine);
    mine->SetMacroText(QStringLiteral("A"));
    first.AddObject(new CLinePrntObj(&first));

    EXPECT_EQ(second.UndoLastStep(), 1);
    EXPECT_TRUE(mine->m_data.m_strMacro.isEmpty()) << "its own text step undone";
    ASSERT_EQ(second.m_doc.m_objects.size(), 1u);
    EXPECT_EQ(first.m_doc.m_objects.size(), 1u);
    EXPECT_EQ(first.UndoLastStep(), 1);
    EXPECT_TRUE(first.m_doc.m_objects.empty());
}

} // namespace
