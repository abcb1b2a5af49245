#pragma once
// A designer view on a form fixture whose property sheets run without a
// modal loop: a test hands the work of the user to onSheet, then opens the
// sheet through the view; the titles and page lists of the sheets are kept.

#include "designer/props/editpropsheet.h"
#include "designer/props/proppage.h"
#include "designer/view/kqeditorview.h"

#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace testsupport {

struct SheetView {
    QTemporaryDir dir;
    CShowCtrl engine;
    designer::CKQEditorView view{engine};
    bool opened = false;
    QStringList questions;
    QStringList titles;
    std::vector<int> pages;

    explicit SheetView(const char *fixture)
    {
        view.resize(600, 700);
        // A saved form (".qvf") opens from a copy; a text fixture is packed first.
        if (const QString name = QString::fromUtf8(fixture); name.endsWith(QStringLiteral(".qvf"))) {
            const QString copy = dir.filePath(QStringLiteral("fixture.qvf"));
            opened = QFile::copy(testsupport::DataPath("/") + name, copy)
                && engine.OpenForm(nullptr, copy) == 1;
        } else {
            opened = OpenFormFixture(engine, dir, fixture) == 1;
        }
        view.SetPaper();
        view.setZoom(50);
        view.show();
        // Hit tests find what the last paint put on the page.
        view.renderViewport();
        view.answerQuestion = [this](const QString &, const QString &text) {
            questions << text;
            return true;
        };
    }
    ~SheetView() { CEditPropSheet::SetRunHookForTests({}); }
    CDrawObj *object(int index) { return engine.FormObjects().pointers()[size_t(index)]; }
    void selectObject(int index, int add = 0) { engine.Editor().Select(object(index), add); }
    // Runs the sheet with `work` in place of the user; notes title and pages.
    void onSheet(std::function<void(CEditPropSheet &)> work)
    {
        CEditPropSheet::SetRunHookForTests([this, work](CEditPropSheet &sheet) {
            // Shown as the modal run shows it, so that clicks reach the pages.
            sheet.show();
            titles << sheet.windowTitle();
            pages.clear();
            for (int i = 0; i < sheet.PageCount(); ++i)
                pages.push_back(sheet.PageAt(i)->DialogId());
            work(sheet);
        });
    }
};

} // namespace testsupport
