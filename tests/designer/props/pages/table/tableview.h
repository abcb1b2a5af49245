#pragma once
// The sales form's table selected in a design view whose property sheets
// run without a modal loop; the pages' messages are collected.

#include "designer/props/editpropsheet.h"
#include "designer/props/proppage.h"
#include "designer/props/textwidgets.h"
#include "engine/table/tblprtobj.h"
#include "tests/designer/props/sheetview.h"

#include <gtest/gtest.h>

namespace testsupport {

struct TableView : testsupport::SheetView {
    QStringList messages;
    CTblPrtObj *table = nullptr;

    TableView() : testsupport::SheetView("table/sales.qvf")
    {
        table = dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
        if (table)
            engine.Editor().Select(table, 0);
        SetPageDialogHooksForTests([this](const QString &text) { messages << text; },
                                   [](const QString &) { return true; });
    }
    ~TableView() { SetPageDialogHooksForTests({}, {}); }
    UndoHistory &history() { return engine.m_doc.m_undoHistory; }
    int activeCode = -1;
    // Opens the sheet with `work`; notes the page it opened on.
    void open(std::function<void(CEditPropSheet &)> work, bool justCreated = false)
    {
        onSheet([this, work](CEditPropSheet &sheet) {
            activeCode = sheet.ActivePage() ? sheet.ActivePage()->PageCode() : -1;
            work(sheet);
        });
        // "プロパティ" (32801), or the sheet a drawing tool opens on its new table.
        if (justCreated)
            view.OpenPropertySheet(0, true);
        else
            EXPECT_TRUE(view.RunCommand(32801));
    }
};

} // namespace testsupport
