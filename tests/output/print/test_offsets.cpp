// Print offsets in the user settings and the offsets dialog's logic.

#include "output/print/printoffsets.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/settings.h"

namespace {

// Every test gets settings of its own.
class Offsets : public ::testing::Test
{
protected:
    // The path has to be set before any settings are opened, as QSettings objects that already
    // exist keep their old place. It covers only INI files of the user scope.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    // Takes top before left and stores both as text, as the editor holds them.
    void write(const QString &group, const QString &top, const QString &left)
    {
        auto s = platform::openUserSettings();
        s->beginGroup(group);
        s->setValue(QStringLiteral("TopMergin"), top);
        s->setValue(QStringLiteral("LeftMergin"), left);
    }
    // Type 0 adds the printer's and the form's offsets; type 1 takes the form's alone.
    void setType(int type)
    {
        auto s = platform::openUserSettings();
        s->setValue(QStringLiteral("Tavrin/FormMergin/MerginTyp"), QString::number(type));
    }
    // A group counts as existing if it holds a key directly; keys in nested groups do not count.
    bool exists(const QString &group)
    {
        auto s = platform::openUserSettings();
        s->beginGroup(group);
        return !s->childKeys().isEmpty();
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST(OffsetNames, FormNamesAndGroups)
{
    // The folder part goes, whether separated by slashes or backslashes, and so does the final
    // ".qvf". An earlier dot stays, as in "Order.v2".
    struct Case {
        const char16_t *path;
        const char16_t *name;
    };
    for (const Case &c : {Case{u"http://host/forms/Order.qvf", u"Order"},
                          Case{u"https://host/a/forms/Order.v2.qvf", u"Order.v2"},
                          Case{u"C:\\forms\\Order.qvf", u"Order"},
                          Case{u"/home/user/forms/Order.qvf", u"Order"},
                          Case{u"/home/user/forms/Order", u"Order"},
                          Case{u"Order", u"Order"}})
        EXPECT_EQ(PrintOffsetFormName(QString::fromUtf16(c.path)), QString::fromUtf16(c.name));
    // In a printer name the leading backslashes go and the inner one becomes a group separator, so
    // server and queue nest. A form name is escaped instead: "%" becomes "%25" and the backslash
    // "%5C", which keeps it one group.
    EXPECT_EQ(PrinterOffsetGroup(QStringLiteral("\\\\server\\Laser")),
              QStringLiteral("Tavrin/Mergin/server/Laser"));
    // A name from a web address is one group, never a nested one.
    EXPECT_EQ(FormOffsetGroup(PrintOffsetFormName(QStringLiteral("http://h/x%2F..\\y.qvf"))),
              QStringLiteral("Tavrin/FormMergin/x%252F..%5Cy"));
    // Reads the leading number and stops at the first other character; with no number in front the
    // result is 0.
    EXPECT_EQ(ReadOffsetNumber(QStringLiteral("12a")), 12);
    EXPECT_EQ(ReadOffsetNumber(QStringLiteral("-5")), -5);
    EXPECT_EQ(ReadOffsetNumber(QStringLiteral("abc")), 0);
}

TEST(OffsetNames, TextChecks)
{
    struct Case {
        const char16_t *text;
        const char16_t *message;
    };
    // Both limits are inclusive and an empty text passes. The check is stricter than
    // ReadOffsetNumber, which would take 12 from "12a".
    for (const Case &c : {Case{u"-5000", u""}, Case{u"5000", u""}, Case{u"0", u""}, Case{u"", u""},
                          Case{u"5001", u"5000以上は使用できません。"},
                          Case{u"-5001", u"-5000以下は使用できません。"},
                          Case{u"12a", u"数値以外のデータが入っています。"},
                          Case{u"1-2", u"数値以外のデータが入っています。"},
                          Case{u"-", u"数値以外のデータが入っています。"}})
        EXPECT_EQ(CheckOffsetText(QString::fromUtf16(c.text)), QString::fromUtf16(c.message))
            << QString::fromUtf16(c.text).toStdString();
}

TEST_F(Offsets, SumOrFormAlone)
{
    write(QStringLiteral("Tavrin/FormMergin/Order"), QStringLiteral("20"), QStringLiteral("10"));
    write(QStringLiteral("Tavrin/Mergin/Laser"), QStringLiteral("5"), QStringLiteral("5"));
    const QString form = QStringLiteral("/forms/Order.qvf");
    // The sum: left 10 + 5 = 15, top 20 + 5 = 25.
    setType(0);
    PrintOffset o = GetPrintMargins(form, QStringLiteral("Laser"));
    EXPECT_EQ(o.left, 15);
    EXPECT_EQ(o.top, 25);
    setType(1);
    o = GetPrintMargins(form, QStringLiteral("Laser"));
    EXPECT_EQ(o.left, 10);
    EXPECT_EQ(o.top, 20);
    // The type is still 1, so the form's 10 would apply if the empty printer name did not rule out
    // offsets altogether.
    o = GetPrintMargins(form, QString());
    EXPECT_EQ(o.left, 0) << "no printer, no offsets";
    // The web address yields the same form name, hence the same stored group. The printer has no
    // offsets of its own, which type 1 does not need.
    o = GetPrintMargins(QStringLiteral("http://host/forms/Order.qvf"), QStringLiteral("Other"));
    EXPECT_EQ(o.top, 20);
}

TEST_F(Offsets, EditorSavesOnlyWhatItListedAndRefusesInvalidTexts)
{
    // One group for each fate at saving: a listed printer, a printer not in the list, a form row
    // to delete and one to keep.
    write(QStringLiteral("Tavrin/Mergin/Laser"), QStringLiteral("5"), QStringLiteral("6"));
    write(QStringLiteral("Tavrin/Mergin/Unlisted"), QStringLiteral("9"), QStringLiteral("9"));
    write(QStringLiteral("Tavrin/FormMergin/Old"), QStringLiteral("1"), QStringLiteral("2"));
    write(QStringLiteral("Tavrin/FormMergin/Kept"), QStringLiteral("3"), QStringLiteral("4"));
    MarginEditor e;
    e.Load({QStringLiteral("Laser"), QStringLiteral("Dot")}, QStringLiteral("Laser"),
           QStringLiteral("Order"));
    ASSERT_EQ(e.printers.size(), 2u);
    EXPECT_EQ(e.printers[0].top, QStringLiteral("5"));
    EXPECT_EQ(e.currentPrinterRow, 0);
    // Two stored forms plus the current one, which gets a row although nothing is stored for it.
    ASSERT_EQ(e.forms.size(), 3u);
    EXPECT_EQ(e.forms[0].name, QStringLiteral("Order")) << "the current form comes first";
    EXPECT_EQ(e.currentFormRow, 0);
    EXPECT_EQ(MarginTypeExplanation(e.type),
              QStringLiteral(u"移動量は「①プリンタ毎」と「②フォーム毎」の\nマージン合計値になります"));
    // DeleteFormRow answers with a message when it refuses and with an empty text when it has
    // deleted the row.
    EXPECT_FALSE(e.DeleteFormRow(0).isEmpty()) << "the current form cannot be deleted";

    // An invalid text stores nothing.
    e.printers[1].top = QStringLiteral("5001");
    // The refusal names the table, the row and the reason, so a dialog can point to the bad text.
    // Row 1 is "Dot", whose group must not appear in the settings.
    MarginEditor::Refusal refusal;
    EXPECT_FALSE(e.Save(&refusal));
    EXPECT_EQ(refusal.message, QStringLiteral(u"5000以上は使用できません。"));
    EXPECT_TRUE(refusal.printerRow);
    EXPECT_EQ(refusal.row, 1);
    EXPECT_FALSE(exists(QStringLiteral("Tavrin/Mergin/Dot")));

    e.printers[1].top = QStringLiteral("7");
    // Both offsets have to be 0 here: the group is expected to disappear, not to be stored with
    // zeros.
    e.printers[0].top = QStringLiteral("0");
    e.printers[0].left = QStringLiteral("0");
    e.forms[0].top = QStringLiteral("30");
    // The test leaves the order of the forms after the current one open, so it looks for "Old" in
    // row 1 or 2.
    const int old = e.forms[1].name == QStringLiteral("Old") ? 1 : 2;
    EXPECT_TRUE(e.DeleteFormRow(old).isEmpty());
    ASSERT_TRUE(e.Save());
    EXPECT_FALSE(exists(QStringLiteral("Tavrin/Mergin/Laser"))) << "set to 0: key removed";
    EXPECT_TRUE(exists(QStringLiteral("Tavrin/Mergin/Dot")));
    EXPECT_TRUE(exists(QStringLiteral("Tavrin/Mergin/Unlisted"))) << "not listed: kept";
    EXPECT_FALSE(exists(QStringLiteral("Tavrin/FormMergin/Old"))) << "deleted row: key removed";
    EXPECT_TRUE(exists(QStringLiteral("Tavrin/FormMergin/Kept")));
    EXPECT_EQ(e.savedForm.top, 30);
    // The type stays the sum that was loaded: the form's 30 and the printer's 7 make 37.
    EXPECT_EQ(GetPrintMargins(QStringLiteral("Order.qvf"), QStringLiteral("Dot")).top, 37);
}
