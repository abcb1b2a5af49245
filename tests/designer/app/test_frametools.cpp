// The object toolbar's buttons choose the canvas's drawing tool, one checked
// at a time.

#include "designer/view/commandids.h"
#include "designer/app/kqeditordoc.h"
#include "designer/app/mainframe.h"
#include "designer/view/kqeditorview.h"
#include "tests/support/gui.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

using namespace designer;

TEST(FrameTools, ToolButtonsAreCheckedOneAtATime)
{
    UserSettings settings;
    CKQEditorDoc doc;
    CMainFrame frame(doc, settings);
    // Without a form the drawing tools stay on (a press then does nothing).
    for (int id : {32770, 32772, 32776, 32782, 32970})
        EXPECT_TRUE(frame.action(id)->isEnabled()) << id;
    EXPECT_TRUE(frame.action(32770)->isChecked());
    frame.action(32772)->trigger();
    EXPECT_EQ(frame.FindDesignView()->drawShape(), 4);
    EXPECT_TRUE(frame.action(32772)->isChecked());
    EXPECT_FALSE(frame.action(32770)->isChecked());
    // The view's own change shows on the buttons.
    frame.FindDesignView()->SetDrawShape(1);
    EXPECT_TRUE(frame.action(32770)->isChecked());
    EXPECT_FALSE(frame.action(32772)->isChecked());
    // The data-object button is no tool; keep-creating needs a form.
    EXPECT_FALSE(frame.action(5001)->isCheckable());
    EXPECT_FALSE(frame.action(cmd::kKeepCreating)->isEnabled());
}

} // namespace
