// A user opens a label-sheet, ladder or cross-table form, then a plain table
// form from the folder pane, and saves it: the table form looks, reads and
// saves exactly as it does when it is the first form of the designer.

#include "designer/app/regionbutton.h"
#include "designer/app/subpane.h"
#include "designer/view/rulerbar.h"
#include "designer/view/rulermodel.h"
#include "designer/wizard/stepguide.h"
#include "journey.h"
#include "engine/base/textfile.h"
#include "tests/support/testpaths.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace journey;
using designer::CSubPane;

// The sample forms, written into `folder` as the designer's files.
void WriteSamples(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        QFile in(testsupport::DataPath("/../../samples/forms/") + name + QStringLiteral(".txt"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(name);
        ASSERT_TRUE(WriteFormText(QDir(folder).filePath(name + QStringLiteral(".qvf")),
                                  QString::fromUtf8(in.readAll())));
    }
}

void ClickForm(CSubPane &pane, const QString &name)
{
    QTreeWidgetItem *item = FormItem(pane, name);
    ASSERT_NE(item, nullptr) << qPrintable(name);
    ClickItem(pane, item);
}

// What the user sees of the open form and finds in its saved file.
struct Seen {
    QList<int> verticalMarkers;
    QList<int> horizontalMarkers;
    QList<int> steps;
    int context = -1;
    QString saved;
};

QList<int> markers(const designer::CRulerBar *ruler)
{
    QList<int> codes;
    const int length = ruler->model().orientation() == designer::RulerModel::kHorizontal
        ? ruler->width()
        : ruler->height();
    for (const designer::RulerModel::Marker &m : ruler->model().VisibleMarkers(length))
        codes << m.code;
    return codes;
}

Seen look(Designer &d, const QString &form)
{
    Seen s;
    // The canvas has painted: the rulers show the form's markers.
    d.view->viewport()->repaint();
    QApplication::processEvents();
    s.verticalMarkers = markers(d.frame->verticalRuler());
    s.horizontalMarkers = markers(d.frame->horizontalRuler());
    for (int slot = 1; slot <= wizard::CStepWzard::kSlots; ++slot)
        s.steps << d.frame->stepGuide()->code(slot);
    s.context = d.engine().Editor().GetContextCode();
    d.key(Qt::Key_S, Qt::ControlModifier);
    s.saved = SavedText(form);
    return s;
}

TEST(Journey, ATableFormOpenedAfterALabelOrLadderOrCrossFormIsItself)
{
    const QString table = QStringLiteral("T_見積");
    const QStringList others = {QStringLiteral("S_住所ラベル12面"),
                                QStringLiteral("L_見積書グループ"),
                                QStringLiteral("X_地域別月別データ")};
    QTemporaryDir dir;
    ModalWatcher modals;
    // Nothing is asked of a user who only opened and saved.
    modals.answer = [](const QMessageBox &) { return QMessageBox::No; };

    // The table form as the first form of the designer.
    const QString aloneFolder = dir.filePath(QStringLiteral("alone"));
    QDir().mkpath(aloneFolder);
    WriteSamples(aloneFolder, {table});
    Seen alone;
    {
        const QString form = QDir(aloneFolder).filePath(table + QStringLiteral(".qvf"));
        Designer d(form);
        ASSERT_TRUE(d.started);
        alone = look(d, form);
    }
    ASSERT_FALSE(alone.saved.isEmpty());
    EXPECT_FALSE(alone.saved.contains(QStringLiteral("@SeetType")));
    EXPECT_FALSE(alone.saved.contains(QStringLiteral("@LadderType")));

    // The same form after each of the others, in one designer.
    const QString folder = dir.filePath(QStringLiteral("work"));
    QDir().mkpath(folder);
    WriteSamples(folder, QStringList(others) << table);
    const QString form = QDir(folder).filePath(table + QStringLiteral(".qvf"));
    Designer d(QDir(folder).filePath(others.front() + QStringLiteral(".qvf")));
    ASSERT_TRUE(d.started);
    for (const QString &other : others) {
        ClickForm(*d.frame->folderPane(), other);
        ASSERT_EQ(d.engine().Editor().GetContextCode() != alone.context, true)
            << qPrintable(other) << " is drawn as a layout of its own";
        ClickForm(*d.frame->folderPane(), table);
        ASSERT_EQ(d.app->document()->formPath(), form);
        const Seen after = look(d, form);
        EXPECT_EQ(after.verticalMarkers, alone.verticalMarkers) << qPrintable(other);
        EXPECT_EQ(after.horizontalMarkers, alone.horizontalMarkers) << qPrintable(other);
        EXPECT_EQ(after.steps, alone.steps) << qPrintable(other);
        EXPECT_EQ(after.context, alone.context) << qPrintable(other);
        EXPECT_EQ(after.saved, alone.saved) << qPrintable(other);
    }
    EXPECT_TRUE(modals.seen.empty()) << qPrintable(modals.lastText());
}

// The page-part toggles offer the report footer exactly when the open ladder
// form has one, whatever form came before.
TEST(Journey, TheReportFooterPartFollowsTheLadderFormOpen)
{
    QTemporaryDir dir;
    ModalWatcher modals;
    modals.answer = [](const QMessageBox &) { return QMessageBox::No; };
    const QString withFooter = QStringLiteral("L_入荷実績リスト");
    WriteSamples(dir.path(), {withFooter});
    // A ladder form without a report footer (its height 0).
    QFile fixture(testsupport::DataPath("/forms/ladderbands.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString without = QStringLiteral("帯のみ");
    ASSERT_TRUE(WriteFormText(QDir(dir.path()).filePath(without + QStringLiteral(".qvf")),
                              QString::fromUtf8(fixture.readAll())));

    Designer d(QDir(dir.path()).filePath(withFooter + QStringLiteral(".qvf")));
    ASSERT_TRUE(d.started);
    const auto footerPart = [&] {
        auto *toggle = d.frame->folderPane()->findChild<designer::CRegionButton *>(
            QStringLiteral("ctl%1").arg(CSubPane::kTab4));
        return toggle && toggle->isVisibleTo(d.frame->folderPane());
    };
    QApplication::processEvents();
    EXPECT_TRUE(footerPart()) << "opened first";
    ClickForm(*d.frame->folderPane(), without);
    EXPECT_FALSE(footerPart()) << "after a form with a report footer";
    ClickForm(*d.frame->folderPane(), withFooter);
    EXPECT_TRUE(footerPart()) << "after a form without one";
    EXPECT_TRUE(modals.seen.empty()) << qPrintable(modals.lastText());
}

} // namespace
