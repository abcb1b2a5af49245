// New forms laid out by the wizard, as a user makes them in the real main
// window: Ctrl+N, the name, the data file chosen in its dialog, the form
// type and paper, the convenience page's columns dragged into place,
// Finish. Each saved form is read back and its paper, title, snap grid,
// table, ladder bands, cross table, captions and test-data settings are
// compared with the values the layout is to give.

#include "designer/props/editpropsheet.h"
#include "designer/wizard/grouppages.h"
#include "designer/wizard/wizardpages.h"
#include "designer/wizard/wizardsheet.h"
#include "journey.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

const QByteArray kData = "品名,数量,単価,区分,備考,担当\r\nりんご,3,100,A,x,山田\r\n";

// Picks `rows` of `source` with Ctrl held and drags them together onto the
// blank end row of `target`.
void DragRows(wizard::CWzdDivGrpListCtrl *source, const std::vector<int> &rows,
              wizard::CWzdDivGrpListCtrl *target)
{
    if (!source || !target || target->topLevelItemCount() == 0)
        return;
    for (int row : rows)
        QTest::mouseClick(source->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          source->visualItemRect(source->topLevelItem(row)).center());
    DragPickedRows(source, rows.front(), target, target->topLevelItemCount() - 1);
}

// The paper page: the form type's radio, the paper and 横 when asked, then
// the form type's "便利機能" button.
void PaperAndConvenience(const WizardPage &p, int typeRadio, const QString &paper, bool landscape)
{
    p.click(typeRadio);
    if (!paper.isEmpty()) {
        auto *papers = p.control<QComboBox>(205);
        if (papers)
            papers->setCurrentIndex(papers->findText(paper));
    }
    if (landscape)
        p.click(207);
    for (int id : {1113, 1114, 1115, 1116}) {
        if (auto *button = p.control<QPushButton>(id); button && button->isEnabled()) {
            p.click(id);
            return;
        }
    }
}

struct Made {
    QStringList lines;            // the saved form's text
    QByteArray inf;               // TestData/<name>.inf, empty when missing
    bool infExists = false;
    std::vector<int> sheetsOn;    // the print type selected as each property sheet opened
    std::vector<wizard::Page> met;

    // The value lines of a section, up to its empty line.
    QStringList section(const QString &key) const
    {
        QStringList out;
        const qsizetype at = lines.indexOf(key);
        for (qsizetype i = at + 1; at >= 0 && i < lines.size() && !lines[i].isEmpty(); ++i)
            out << lines[i];
        return out;
    }
    // A table block's keyword line's values ("!\"appos\",0,2" gives 0, 2).
    QStringList keyword(const QString &block, const QString &key) const
    {
        const QString head = QStringLiteral("!\"") + key + QStringLiteral("\",");
        for (const QString &line : section(block))
            if (line.startsWith(head))
                return line.mid(head.size()).split(u',');
        return {};
    }
};

// One record's fields after its quoted text: the rectangle first.
QStringList Fields(const QString &record)
{
    const qsizetype close = record.indexOf(u'"', 1);
    return record.mid(close + 2).split(u',');
}

QString RecordOf(const QStringList &records, const QString &text)
{
    for (const QString &r : records)
        if (r.startsWith(u'"' + text + u'"'))
            return r;
    return QString();
}

Made MakeForm(const QString &name, const std::function<void(WizardDriver &)> &pages)
{
    Made made;
    QTemporaryDir work;
    const QString start = QDir(work.path()).filePath(QStringLiteral("estimate.qvf"));
    EXPECT_TRUE(WriteFormText(start, FormHead()));
    const QString data = QDir(work.path()).filePath(QStringLiteral("売上.csv"));
    {
        QFile f(data);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kData);
    }
    ModalWatcher modals;
    WizardDriver wizard;
    Designer d(start);
    modals.work = [&](QDialog &dialog) {
        // The sheet opened after the wizard: what it opened on, then Cancel.
        if (dynamic_cast<CEditPropSheet *>(&dialog)) {
            const std::vector<CDrawObj *> selected = d.selection();
            made.sheetsOn.push_back(selected.size() == 1 ? selected.front()->m_nPrintType : -1);
            return false;
        }
        return wizard(dialog) || AnswerFileDialog(dialog, data);
    };
    NameABlankFormOverData(wizard, name);
    pages(wizard);
    wizard.steps[wizard::Page::Step6] = [](const WizardPage &p) { p.finish(); };
    d.key(Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    made.met = wizard.met;
    const QString form = QDir(work.path()).filePath(name + QStringLiteral(".qvf"));
    // The saved form as the reader reads it, line by line.
    CTextFile file;
    EXPECT_TRUE(file.Open(form, "r", CTextFile::kCodeAutoForm));
    QString line;
    while (file.ReadLine(line)) {
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        made.lines << line;
    }
    QFile inf(QDir(work.path()).filePath(QStringLiteral("TestData/%1.inf").arg(name)));
    made.infExists = inf.exists();
    if (inf.open(QIODevice::ReadOnly))
        made.inf = inf.readAll();
    return made;
}

// A summary table on continuous paper 15 x 11 inches (wider than long):
// the title centred on its 381 mm, with K49 and E-1; the snap grid 15 mm
// across; the numeric columns right-aligned in the table; the table's sheet
// opened after the wizard; TestData's .inf "0,1".
TEST(JourneyWizardLayout, ASummaryTableOnWidePaper)
{
    const Made made = MakeForm(QStringLiteral("一覧"), [](WizardDriver &w) {
        w.steps[wizard::Page::Step3] = [](const WizardPage &p) {
            PaperAndConvenience(p, 1001, QStringLiteral("連続紙 15x11 ｲﾝﾁ"), false);
        };
        w.steps[wizard::Page::Step8] = [](const WizardPage &p) {
            p.type(1024, QStringLiteral("売上一覧"));
            DragRows(p.control<wizard::CWzdDivGrpListCtrl>(1413), {0, 1, 2},
                     p.control<wizard::CWzdDivGrpListCtrl>(1115));
            p.next();
        };
    });
    ASSERT_EQ(made.met.back(), wizard::Page::Step6);
    EXPECT_EQ(made.section(QStringLiteral("@PaperSize")),
              QStringList{QStringLiteral("連続紙 15x11 ｲﾝﾁ,0,2794,3810,0")});
    const QString title = RecordOf(made.section(QStringLiteral("@Static")), QStringLiteral("売上一覧"));
    const QStringList t = Fields(title);
    ASSERT_GE(t.size(), 12) << qPrintable(title);
    const int left = t[0].toInt();
    const int width = t[2].toInt() - left;
    EXPECT_EQ(left, (3810 - width - 80) / 2) << qPrintable(title);
    EXPECT_EQ(t[1].toInt(), -10);
    EXPECT_EQ(t[3].toInt(), -110);
    EXPECT_EQ(t[4], QStringLiteral("11"));  // the 16-point entry
    EXPECT_TRUE(t.mid(12).contains(QStringLiteral("K49"))) << qPrintable(title);
    EXPECT_TRUE(t.mid(12).contains(QStringLiteral("E-1"))) << qPrintable(title);
    EXPECT_EQ(made.section(QStringLiteral("@SectionSize")), QStringList{QStringLiteral("15,5,0,0,0")});
    // 品名 text, 数量 and 単価 numbers, the fourth column empty.
    EXPECT_EQ(made.keyword(QStringLiteral("@Table"), QStringLiteral("appos")),
              QStringList({"0", "2", "2", "0"}));
    EXPECT_EQ(made.sheetsOn, std::vector<int>{kPrintTable});
    EXPECT_TRUE(made.infExists);
    EXPECT_EQ(made.inf, QByteArray("0,1\r\n"));
}

// A ladder form, A4 landscape: five header items move the report-header
// boundary 25 mm down from its fifth of the page; the titles and the detail
// row each lie inside their own band, so that the detail row is the one
// repeated per record.
TEST(JourneyWizardLayout, ALadderFormsBandsHoldTheirRows)
{
    const Made made = MakeForm(QStringLiteral("ラダー"), [](WizardDriver &w) {
        w.steps[wizard::Page::Step3] = [](const WizardPage &p) {
            PaperAndConvenience(p, 1048, QString(), true);
        };
        w.steps[wizard::Page::Step8] = [](const WizardPage &p) {
            p.type(1024, QStringLiteral("明細"));
            auto *items = p.control<wizard::CWzdDivGrpListCtrl>(1413);
            DragRows(items, {0, 1, 2, 3, 4}, p.control<wizard::CWzdDivGrpListCtrl>(1119));
            DragRows(items, {5}, p.control<wizard::CWzdDivGrpListCtrl>(1115));
            p.next();
        };
    });
    ASSERT_EQ(made.met.back(), wizard::Page::Step6);
    EXPECT_EQ(made.section(QStringLiteral("@PaperSize")), QStringList{QStringLiteral("A4,1,2970,2100,0")});
    const QStringList ladder = made.section(QStringLiteral("@LadderType")).value(0).split(u',');
    ASSERT_GE(ladder.size(), 9);
    // H = 2100: the report-header boundary -10 x H x 0.13333333333333333
    // (-2800 in double precision) less 2500; the footer boundary -15399;
    // the right edge (W - 100) x 10.
    EXPECT_EQ(ladder[1].toInt(), 28700);
    const int b1 = ladder[2].toInt();
    const int b2 = ladder[3].toInt();
    const int b3 = ladder[4].toInt();
    EXPECT_EQ(b1, -2800 - 2500);
    EXPECT_EQ(ladder[6].toInt(), -15399);
    const QStringList statics = made.section(QStringLiteral("@Static"));
    const QStringList texts = made.section(QStringLiteral("@Text"));
    // The detail title caption between B2 and B1, the detail field between
    // B3 and B2 (band edges in 0.01 mm, objects in 0.1 mm).
    const QStringList caption = Fields(statics.value(statics.size() - 1));
    const QStringList field = Fields(RecordOf(texts, QStringLiteral("担当")));
    ASSERT_GE(caption.size(), 4);
    ASSERT_GE(field.size(), 4);
    EXPECT_LE(caption[1].toInt() * 10, b1);
    EXPECT_GE(caption[3].toInt() * 10, b2);
    EXPECT_LE(field[1].toInt() * 10, b2);
    EXPECT_GE(field[3].toInt() * 10, b3);
    EXPECT_LT(b3, b2);
    EXPECT_LT(b2, b1);
    // A ladder form keeps the 5 mm snap grid.
    EXPECT_EQ(made.section(QStringLiteral("@SectionSize")), QStringList{QStringLiteral("5,5,0,0,0")});
}

// A single sheet whose group shows framed labels: each caption is filled
// with the wizard label colour (0xE1E1E1 unless the user changed it).
TEST(JourneyWizardLayout, FramedCaptionsTakeTheWizardLabelColour)
{
    const Made made = MakeForm(QStringLiteral("単票"), [](WizardDriver &w) {
        w.steps[wizard::Page::Step3] = [](const WizardPage &p) {
            PaperAndConvenience(p, 1000, QString(), false);
        };
        w.steps[wizard::Page::Step7] = [](const WizardPage &p) {
            p.click(1090);  // "ラベル表示" on; "外枠描画" is on already
            DragRows(p.control<wizard::CWzdDivGrpListCtrl>(1413), {0, 1},
                     p.control<wizard::CWzdDivGrpListCtrl>(1114));
            p.next();
        };
    });
    ASSERT_EQ(made.met.back(), wizard::Page::Step6);
    const QStringList statics = made.section(QStringLiteral("@Static"));
    for (const QString &name : {QStringLiteral("品名"), QStringLiteral("数量")}) {
        const QStringList f = Fields(RecordOf(statics, name));
        ASSERT_GE(f.size(), 12) << qPrintable(name);
        EXPECT_EQ(f[5], QStringLiteral("1")) << qPrintable(name);  // framed
        EXPECT_TRUE(f.mid(12).contains(QStringLiteral("Pe1e1e1"))) << qPrintable(RecordOf(statics, name));
    }
}

// A cross-tab form: its cross table's fixed columns 15 characters wide and
// the data columns after them 10; its sheet opens after the wizard.
TEST(JourneyWizardLayout, ACrossTablesColumnsHaveWidths)
{
    const Made made = MakeForm(QStringLiteral("クロス"), [](WizardDriver &w) {
        w.steps[wizard::Page::Step3] = [](const WizardPage &p) {
            p.click(1269);
            p.next();
        };
        w.steps[wizard::Page::Step5] = [](const WizardPage &p) { p.next(); };
    });
    ASSERT_EQ(made.met.back(), wizard::Page::Step6);
    const QStringList count = made.keyword(QStringLiteral("@ClossTable"), QStringLiteral("colmCnt"));
    const QStringList len = made.keyword(QStringLiteral("@ClossTable"), QStringLiteral("len"));
    ASSERT_EQ(count.size(), 1);
    // The fixed columns are the key columns (kind 6).
    int fixed = 0;
    for (const QString &line : made.section(QStringLiteral("@ClossTable")))
        if (line.startsWith(QStringLiteral("!\"CNTROL\",")) && line.split(u',').value(2) == u"6")
            ++fixed;
    ASSERT_GT(fixed, 0);
    const int columns = count[0].toInt();
    ASSERT_GT(columns, fixed);
    ASSERT_EQ(len.size(), columns);
    for (int c = 0; c < columns; ++c)
        EXPECT_EQ(len[c].toInt(), c < fixed ? 15 : 10) << c;
    EXPECT_EQ(made.sheetsOn, std::vector<int>{kPrintCrossTable});
    EXPECT_EQ(made.inf, QByteArray("0,1\r\n"));
}

} // namespace
