// A user maps the CSV data of a form from the designer's main window:
// データマッピング (201) on a form with 30 columns of test data, a tag typed
// onto a CSV row and another dropped with Ctrl onto the same row, OK; the
// form holds the mapping, one Ctrl+Z asks the dialog's question and gives
// the old mapping back. Then the data objects (5001): one renamed, and the
// binding follows the new tag.

#include "tests/designer/journeys/journey.h"

#include "engine/model/printobjs.h"
#include "ui/data/dbdistributedialog.h"
#include "ui/data/distributedialog.h"

#include <QDir>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace journey;

constexpr int kDistribute = 201;
constexpr int kDataObjects = 5001;

TEST(JourneyMapping, TagsOntoCsvRowsAndUndo)
{
    QTemporaryDir dir;
    const QString form = CopyFormFixture(dir, QStringLiteral("ui/data/mapping.qvf"));
    ASSERT_FALSE(form.isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("TestData")));
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/ui/data/TestData/mapping.csv"),
                            dir.filePath(QStringLiteral("TestData/mapping.csv"))));
    ModalWatcher modals;
    // Undo's questions are answered Yes.
    modals.answer = [](const QMessageBox &box) {
        return box.windowTitle() == QStringLiteral("UNDO") ? QMessageBox::Yes : QMessageBox::Ok;
    };
    Designer d(form);
    ASSERT_TRUE(d.started);
    const FormDocument &doc = d.engine().m_doc;
    const QString before = doc.data.m_strDistHeader;
    ASSERT_TRUE(d.frame->action(kDistribute)->isEnabled());
    ASSERT_TRUE(d.frame->action(kDataObjects)->isEnabled());

    int rows = 0;
    QString csvTitle;
    modals.work = [&](QDialog &dialog) {
        auto *mapping = dynamic_cast<CDistribute *>(&dialog);
        if (!mapping)
            return false;
        mapping::MappingListView *list = mapping->mappingList();
        rows = list->model()->rowCount();
        csvTitle = list->model()->item(4, 1)->text();
        // Typed onto row 5 ("№" 5), then the tag list's Data10 joined to it.
        if (!list->StartLabelEdit(4))
            return false;
        auto *editor = qobject_cast<QLineEdit *>(list->indexWidget(list->model()->index(4, 0)));
        if (!editor)
            return false;
        editor->setText(QStringLiteral("Data3"));
        QTest::keyClick(editor, Qt::Key_Return);
        if (QWidget *next = list->indexWidget(list->model()->index(list->EditingRow(), 0)))
            QTest::keyClick(next, Qt::Key_Escape);
        mapping::MappingListView *tags = mapping->tagList();
        const int data10 = int(mapping->logic().FormTags().indexOf(QStringLiteral("Data10")));
        tags->SelectRows({data10});
        list->DropAt(tags, list->visualRect(list->model()->index(4, 0)).center(),
                     Qt::ControlModifier);
        mapping->accept();
        return true;
    };
    d.command(kDistribute);
    // 3 tag lines and 30 CSV titles.
    EXPECT_EQ(rows, 45);
    EXPECT_EQ(csvTitle, QStringLiteral("項目5"));
    EXPECT_EQ(doc.data.m_strDistHeader,
              QStringLiteral("price\r\nSeal(Tag)\r\n@T@(1)\r\n\r\nData3/Data10"));
    EXPECT_TRUE(d.app->document()->isModified());

    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(modals.lastText(),
              QStringLiteral("ディストリビュータ設定でセットしたデータをUNDOで戻してよいですか？"));
    EXPECT_EQ(doc.data.m_strDistHeader, before);

    // Data objects: Data3 becomes Total; the mapping follows.
    modals.work = [](QDialog &dialog) { return RenameFirstDataObject(dialog, QStringLiteral("Total")); };
    d.command(kDataObjects);
    ASSERT_EQ(doc.m_dataObjects.size(), 2u);
    EXPECT_EQ(doc.m_dataObjects[0]->m_data.m_strText, QStringLiteral("Total"));
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(modals.lastText(),
              QStringLiteral("データオブジェクト設定でセットしたデータをUNDOで戻してよいですか？"));
    EXPECT_EQ(doc.m_dataObjects[0]->m_data.m_strText, QStringLiteral("Data3"));
}

} // namespace
