/*
 * Gives the grid tests one fixture that loads a form, selects its grid and runs test code inside
 * the property sheet. open() stores the work first and then issues the property command, which
 * runs the sheet and notes the page it opened on. Page messages go to `messages` instead of a
 * dialog, and questions are answered with yes. The page hooks are shared by the whole program, so
 * the destructor clears them. The two templates find pages and widgets by number and give null
 * when the type does not match.
 */
#pragma once
// The grid sheet's tests: the grid of tests/data/grid/meisai.qvf selected in
// a design view, page messages collected, and the sheet opened with the
// property command.

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/grid/gridpages.h"
#include "designer/props/textwidgets.h"
#include "designer/view/kqeditorview.h"
#include "engine/edit/formeditor.h"
#include "engine/grid/gridobj.h"
#include "tests/designer/props/sheetview.h"

#include <gtest/gtest.h>

namespace gridtest {

inline constexpr int kUndo = 57643;
inline constexpr int kProperties = 32801;

struct GridView : testsupport::SheetView {
    QStringList messages;
    CGridObj *grid = nullptr;

    GridView() : testsupport::SheetView("grid/meisai.qvf")
    {
        grid = dynamic_cast<CGridObj *>(object(0));
        if (grid)
            engine.Editor().Select(grid, 0);
        SetPageDialogHooksForTests([this](const QString &text) { messages << text; },
                                   [](const QString &) { return true; });
    }
    ~GridView()
    {
        // The message hook holds a pointer to this fixture, so it must not outlive it. The main
        // page's hooks are cleared too, whether or not the test set them.
        SetPageDialogHooksForTests({}, {});
        gridpages::SetGridMainPageHooks({});
    }
    int activeCode = -1;
    void open(std::function<void(CEditPropSheet &)> work)
    {
        onSheet([this, work](CEditPropSheet &sheet) {
            // Read before the work runs, because the work may switch pages. It is -1 when the
            // sheet has no active page.
            activeCode = sheet.ActivePage() ? sheet.ActivePage()->PageCode() : -1;
            work(sheet);
        });
        EXPECT_TRUE(view.RunCommand(kProperties));
    }
};

template <class Page>
Page *page(CEditPropSheet &sheet, int dialogId)
{
    return dynamic_cast<Page *>(sheet.Page(dialogId));
}

template <class W>
W *child(QWidget *page, const char *name)
{
    return page->findChild<W *>(QString::fromLatin1(name));
}

} // namespace gridtest
