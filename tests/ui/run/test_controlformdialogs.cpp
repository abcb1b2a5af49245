// The switch-form and multi-page form dialogs: their working state without
// widgets (rows, limits, the set-numbering rule, what OK hands back), the
// engine stores and their change flags, and the windows on a folder of
// forms.

#include "engine/edit/controlformsettings.h"
#include "engine/model/formdocument.h"
#include "tests/support/guiapp.h"
#include "tests/support/toldmessages.h"
#include "ui/run/controlformdialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace rundialogs;

namespace {

CTRLFORM Entry(int kind, const char *data, const char *form)
{
    return CTRLFORM{kind, QString::fromUtf8(data), QString::fromUtf8(form)};
}

void WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(SwitchFormState, RowsLimitsAndWhatOkKeeps)
{
    SwitchFormValues in;
    in.formColumn = 2;
    in.defaultForm = QStringLiteral("main.v2.qvf");
    in.forms = {Entry(0, " A  ", "a.qvf "), Entry(0, "B", "b")};
    SwitchFormState s;
    s.Load(in);
    ASSERT_EQ(s.rows.size(), 200u);
    EXPECT_EQ(s.rows[0].value, QStringLiteral(" A"));  // leading blanks kept
    EXPECT_EQ(s.rows[0].form, QStringLiteral("a.qvf"));
    EXPECT_EQ(s.column, 3);
    EXPECT_EQ(s.defaultForm, QStringLiteral("main"));  // cut at the first "."

    // The spin stops at 1; a typed 0 stores "none".
    s.Spin(-5);
    EXPECT_EQ(s.column, 1);
    s.column = 0;
    EXPECT_EQ(s.Result().formColumn, -1);
    s.column = 3;

    // A row needs both its value and its form; a form without an extension
    // gets ".qvf", the default form too; leading blanks stay.
    s.Select(2);
    s.TypeValue(QStringLiteral("C"));
    s.Select(3);
    s.TypeForm(QStringLiteral("d"));
    s.ChooseForm(QStringLiteral("ignored"));  // no switch value: nothing chosen
    EXPECT_EQ(s.rows[3].form, QStringLiteral("d"));
    const SwitchFormValues out = s.Result();
    ASSERT_EQ(out.forms.size(), 2u);
    EXPECT_EQ(out.forms[0].data, QStringLiteral(" A"));
    EXPECT_EQ(out.forms[1].formFile, QStringLiteral("b.qvf"));
    EXPECT_EQ(out.forms[1].kind, 0);
    EXPECT_EQ(out.defaultForm, QStringLiteral("main.qvf"));
    s.defaultForm.clear();
    EXPECT_TRUE(s.Result().defaultForm.isEmpty());

    // Inserting drops an empty last row; a full table refuses.
    s.Select(1);
    EXPECT_TRUE(s.InsertRow().isEmpty());
    EXPECT_EQ(s.rows.size(), 200u);
    EXPECT_TRUE(s.rows[1].form.isEmpty());
    EXPECT_EQ(s.rows[2].value, QStringLiteral("B"));
    s.rows.back().value = QStringLiteral("last");
    EXPECT_EQ(s.InsertRow(), QStringLiteral("これ以上項目は追加できません。"));
    EXPECT_EQ(s.rows.back().value, QStringLiteral("last"));

    // Moving keeps the row selected; the ends do not move.
    s.Select(0);
    s.MoveUp();
    EXPECT_EQ(s.selected, 0);
    s.MoveDown();
    EXPECT_EQ(s.selected, 1);
    EXPECT_EQ(s.rows[1].value, QStringLiteral(" A"));
    s.DeleteRow();
    EXPECT_EQ(s.rows.size(), 200u);
    EXPECT_EQ(s.rows[1].value, QStringLiteral("B"));
}

TEST(MultiPageState, EditingRowsAndTheSetNumbering)
{
    MultiPageValues in;
    in.breakColumn = -1;
    in.serialPages = 2;
    in.forms = {Entry(1, "1", "cover.qvf"), Entry(1, "2", "list.qvf")};
    MultiPageState s;
    s.Load(in);
    ASSERT_EQ(s.rows.size(), 10u);
    EXPECT_EQ(s.NumberText(1), QStringLiteral("2"));
    EXPECT_TRUE(s.NumberText(2).isEmpty());

    // All single sheets and no break column: set numbering stays; a break
    // column of 0 counts as none.
    s.BreakColumnEdited(QStringLiteral("0"));
    MultiPageState::SetNumbering n = s.UpdateSetNumbering();
    EXPECT_TRUE(n.setEnabled);
    EXPECT_EQ(n.note, QStringLiteral("設定無しは１行毎で表示"));
    EXPECT_EQ(s.serialPages, 2);
    EXPECT_EQ(s.Result().breakColumn, -1);
    // Without a break column and several rows per form no row prints one
    // page only.
    s.Select(0);
    EXPECT_FALSE(s.OnePageEnabled());
    s.BreakColumnEdited(QStringLiteral("3"));
    EXPECT_TRUE(s.OnePageEnabled());
    s.SetOnePage(true);
    EXPECT_TRUE(s.rows[0].onePage);
    n = s.UpdateSetNumbering();
    EXPECT_FALSE(n.setEnabled);
    EXPECT_EQ(s.serialPages, 0);  // per set became per form
    s.BreakColumnEdited(QString());
    EXPECT_FALSE(s.rows[0].onePage);

    // A typed name takes the class of the last form chosen: a form of
    // several pages makes the flag and empties the note.
    s.Select(2);
    s.ChooseForm(QStringLiteral("detail"), 1);
    EXPECT_FALSE(s.rows[2].single);
    EXPECT_EQ(s.multiRow, 1);
    EXPECT_TRUE(s.UpdateSetNumbering().note.isEmpty());
    s.lastClass = 0;
    s.TypeName(QStringLiteral("sheet  "));
    EXPECT_EQ(s.rows[2].name, QStringLiteral("sheet"));
    EXPECT_TRUE(s.rows[2].single);
    EXPECT_EQ(s.multiRow, 0);

    // Ten forms, a row inserted: the tenth drops out on OK; empty rows take
    // no number; another extension stays.
    for (int i = 0; i < 10; ++i)
        s.rows[size_t(i)] = {QStringLiteral("f%1").arg(i), true, false};
    s.rows[3].name = QStringLiteral("odd.frm");
    s.Select(5);
    s.InsertRow();
    EXPECT_EQ(s.rows.size(), 11u);
    const MultiPageValues out = s.Result();
    ASSERT_EQ(out.forms.size(), 9u);
    EXPECT_EQ(out.forms[3].formFile, QStringLiteral("odd.frm"));
    EXPECT_EQ(out.forms[5].formFile, QStringLiteral("f5.qvf"));  // after the empty row
    EXPECT_EQ(out.forms[5].data, QStringLiteral("6"));
    EXPECT_EQ(out.forms[8].formFile, QStringLiteral("f8.qvf"));
}

TEST(ControlFormStores, ChangedOnlyWhenSomethingDiffers)
{
    ControlFormSettings c;
    c.m_nCtrlFormType = 2;
    c.m_nMultBreakColm = 1;
    c.m_ctrlForms = {Entry(1, "1", "a.qvf")};
    MultiPageValues m = ReadMultiPageValues(c);
    EXPECT_FALSE(StoreMultiPageValues(c, m));
    m.forms[0].kind = 2;
    EXPECT_TRUE(StoreMultiPageValues(c, m));
    EXPECT_EQ(c.m_ctrlForms[0].kind, 2);
    m.multiRow = 1;
    EXPECT_TRUE(StoreMultiPageValues(c, m));
    EXPECT_EQ(c.m_nMultBreakColm2, 1);

    SwitchFormValues s = ReadSwitchFormValues(c);
    EXPECT_FALSE(StoreSwitchFormValues(c, s));
    s.defaultForm = QStringLiteral("x.qvf");
    EXPECT_TRUE(StoreSwitchFormValues(c, s));
    EXPECT_EQ(c.m_strDefaultForm, QStringLiteral("x.qvf"));
}

TEST(ControlFormDialogs, SwitchFormListsTheFolderAndKeepsAMissingDefault)
{
    QTemporaryDir dir;
    WriteFile(dir, "b.qvf", "@SeetType\n1,1\n");
    WriteFile(dir, "a.QVF", "@SeetType\n2,3\n");
    WriteFile(dir, "ctrl.qvf", "@CtrlForm\n$CtrlFormType,1\n");
    ControlFormSettings c;
    c.m_nCtrlFormType = 1;
    c.m_strDefaultForm = QStringLiteral("gone.qvf");
    c.m_ctrlForms = {Entry(0, "A", "a.qvf")};
    CSwitchFormDlg d(c, dir.path());
    // Control forms are offered too, in name order.
    QStringList offered;
    for (int i = 0; i < d.formBox()->count(); ++i)
        offered << d.formBox()->itemText(i);
    EXPECT_EQ(offered, (QStringList{"a", "b", "ctrl"}));
    EXPECT_EQ(d.defaultBox()->currentText(), QStringLiteral("gone"));
    EXPECT_EQ(d.list()->rowCount(), 200);
    EXPECT_EQ(d.valueEdit()->text(), QStringLiteral("A"));

    // A second row typed and one from the folder's list.
    d.list()->setCurrentCell(1, 0);
    QTest::keyClicks(d.valueEdit(), QStringLiteral("B"));
    d.formBox()->setCurrentIndex(1);
    emit d.formBox()->activated(1);
    EXPECT_EQ(d.list()->item(1, 1)->text(), QStringLiteral("b"));
    QTest::mouseClick(d.spinButton(true), Qt::LeftButton);
    EXPECT_EQ(d.columnEdit()->text(), QStringLiteral("2"));
    d.accept();
    EXPECT_TRUE(d.ApplyToEngine(c));
    ASSERT_EQ(c.m_ctrlForms.size(), 2u);
    EXPECT_EQ(c.m_ctrlForms[1].formFile, QStringLiteral("b.qvf"));
    EXPECT_EQ(c.m_nFormColm, 1);
    EXPECT_EQ(c.m_strDefaultForm, QStringLiteral("gone.qvf"));
}

TEST(ControlFormDialogs, MultiPageOffersNoControlFormAndWritesOnOkOnly)
{
    testsupport::Told said;
    QTemporaryDir dir;
    WriteFile(dir, "cover.qvf", "@EditorVer\n8.0.0\n\n@SeetType\n1,1\n");
    WriteFile(dir, "list.qvf", "@EditorVer\n8.0.0\n\n@Table\n");
    WriteFile(dir, "ctrl.qvf", "@EditorVer\n8.0.0\n\n@CtrlForm\n$CtrlFormType,2\n");
    ControlFormSettings c;
    c.m_nCtrlFormType = 2;
    CMultiPageFormDlg d(c, dir.path());
    QStringList offered;
    for (int i = 0; i < d.formBox()->count(); ++i)
        offered << d.formBox()->itemText(i) + QString::number(d.formBox()->itemData(i).toInt());
    EXPECT_EQ(offered, (QStringList{"cover0", "list1"}));
    EXPECT_EQ(d.note()->text(), QStringLiteral("設定無しは１行毎で表示"));

    // A one-sticker form from the folder is a single sheet; with a break
    // column its one-page box may be set.
    d.formBox()->setCurrentIndex(0);
    emit d.formBox()->activated(0);
    EXPECT_EQ(d.list()->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(d.list()->item(0, 2)->text(), QStringLiteral("単票"));
    EXPECT_FALSE(d.onePageBox()->isEnabled());
    d.breakEdit()->setText(QStringLiteral("2"));
    EXPECT_TRUE(d.onePageBox()->isEnabled());
    EXPECT_FALSE(d.numbering()->button(2)->isEnabled());
    d.onePageBox()->click();
    EXPECT_EQ(d.list()->item(0, 3)->text(), QStringLiteral("○"));
    // A form of several pages on the next row.
    d.list()->setCurrentCell(1, 1);
    d.formBox()->setCurrentIndex(1);
    emit d.formBox()->activated(1);
    EXPECT_TRUE(d.list()->item(1, 2)->text().isEmpty());
    EXPECT_TRUE(c.m_ctrlForms.empty());  // nothing before OK
    d.accept();
    EXPECT_TRUE(d.ApplyToEngine(c));
    ASSERT_EQ(c.m_ctrlForms.size(), 2u);
    EXPECT_EQ(c.m_ctrlForms[0].kind, 2);
    EXPECT_EQ(c.m_ctrlForms[1].kind, 0);
    EXPECT_EQ(c.m_ctrlForms[1].formFile, QStringLiteral("list.qvf"));
    EXPECT_EQ(c.m_nMultBreakColm, 1);
    EXPECT_EQ(c.m_nMultBreakColm2, 1);
    EXPECT_TRUE(said.texts.isEmpty());
}

TEST(ControlFormDialogs, AFolderThatCannotBeListedIsSaidOnce)
{
    testsupport::Told said;
    ControlFormSettings c;
    CSwitchFormDlg d(c, QStringLiteral("/nonexistent/forms"));
    EXPECT_EQ(said.texts, QStringList{QStringLiteral("指定されたディレクトリに移動できません。[/nonexistent/forms]")});
    EXPECT_EQ(d.formBox()->count(), 0);
}
