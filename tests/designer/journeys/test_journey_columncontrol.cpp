// A user opens the sales table's property sheet, adds a column data control
// entry (a number format rounded half up to two places) on
// "列データコントロール" and presses OK; one Ctrl+Z gives the form text as it
// was. Done again and saved, the form read back holds the entry.

#include "tests/designer/journeys/journey.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/proppage.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "tests/support/testpaths.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

const CNTROL *roundedEntry(const std::vector<CNTROL> &list)
{
    for (const CNTROL &e : list)
        if (e.nKind == 1 && e.nNumber == 22)
            return &e;
    return nullptr;
}

TEST(Journey, ColumnDataControlEntryAddedUndoneThenSaved)
{
    QTemporaryDir dir;
    const QString form = CopyFormFixture(dir, QStringLiteral("table/sales.qvf"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    auto *table = dynamic_cast<CTblPrtObj *>(d.engine().m_doc.m_pTable);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(roundedEntry(table->s.Cntrol), nullptr);
    const QString before = testsupport::FormTextOf(d.engine());
    const TBLSETTING old = table->s;

    bool accepted = false;
    QString caption;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        // The page picked from the list, as the user does.
        auto *list = sheet->findChild<QListWidget *>();
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == QStringLiteral("列データコントロール"))
                list->setCurrentRow(row);
        CPropPage *page = sheet->ActivePage();
        caption = page->Caption();
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("add")), Qt::LeftButton);
        QTest::mouseClick(page->findChild<QRadioButton *>(QStringLiteral("rounding2")),
                          Qt::LeftButton);
        auto *decimals = page->findChild<QAbstractSpinBox *>(QStringLiteral("decimals"));
        QLineEdit *decimalsText = decimals->findChild<QLineEdit *>();
        decimalsText->setFocus();
        decimalsText->selectAll();
        QTest::keyClicks(decimalsText, QStringLiteral("2"));
        QTest::keyClick(decimalsText, Qt::Key_Tab);
        auto *format = page->findChild<QLineEdit *>(QStringLiteral("numberFormat"));
        QTest::keyClicks(format, QStringLiteral("#,##0.00"));
        accepted = sheet->PressOk();
        return true;
    };
    // A double click on the rows, below the title cells, opens the sheet.
    const auto editInSheet = [&] {
        accepted = false;
        d.doubleClick(old.pnt.x + 100, old.pnt.y - old.TytlHi - 100);
        return accepted;
    };
    ASSERT_TRUE(editInSheet());
    EXPECT_EQ(caption, QStringLiteral("列データコントロール"));
    const CNTROL *added = roundedEntry(table->s.Cntrol);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->text, QStringLiteral("#,##0.00"));
    const int column = added->nColumn;
    EXPECT_NE(testsupport::FormTextOf(d.engine()), before);

    // One Ctrl+Z asks once and takes the sheet back.
    modals.seen.clear();
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(modals.seen.size(), 1u) << qPrintable(modals.lastText());
    EXPECT_EQ(roundedEntry(table->s.Cntrol), nullptr);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);

    // Once more, then saved (a saved form starts a new history) and read back.
    ASSERT_TRUE(editInSheet());
    modals.work = nullptr;
    ASSERT_NE(roundedEntry(table->s.Cntrol), nullptr);
    modals.seen.clear();
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    CShowCtrl back;
    ASSERT_EQ(back.OpenForm(nullptr, form), 1);
    auto *saved = dynamic_cast<CTblPrtObj *>(back.m_doc.m_pTable);
    ASSERT_NE(saved, nullptr);
    const CNTROL *read = roundedEntry(saved->s.Cntrol);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->nColumn, column);
    EXPECT_EQ(read->text, QStringLiteral("#,##0.00"));
    EXPECT_EQ(saved->s.Cntrol.size(), old.Cntrol.size() + 1);
}

} // namespace
