// The engine's macro check: which object carries a tag, the walk over every
// macro-bearing kind with its label, the log, and that the form stays as it was.

#include "engine/macro/macrocheck.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/formtext.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// What the engine shows, as its host's message box would.
struct Shown {
    // The engine keeps the address of sink, and the sink's lambda holds this, so a Shown has to
    // stay where it was built and outlive every call that may report. The pointer is set in the
    // body, after both members exist, so no text can reach texts before it is constructed.
    explicit Shown(CShowCtrl &engine)
    {
        engine.m_pDiagnostics = &sink;
    }
    FunctionDiagnostics sink{[this](const Diagnostic &d) { texts << d.text; }};
    QStringList texts;
};

// A form with one good and one faulty macro per kind that carries macros, in
// list order; the walk visits them from the last to the first.
class MacroCheckForm : public ::testing::Test {
protected:
    // Lines, free lines, images, barcodes and stamps keep their macro as a condition.
    template <class T>
    void add(const QString &condition, const QString &tag = QString())
    {
        // The test never deletes the object; its pointer is handed to the document's list.
        auto *o = new T(&engine);
        o->m_data.m_strCondition = condition;
        // Lines and free lines are added without a tag. The requires test lets one template serve
        // kinds with and without m_strTag; for a kind that lacks the field, a tag passed in would
        // be dropped silently.
        if constexpr (requires { o->m_data.m_strTag; })
            o->m_data.m_strTag = tag;
        engine.m_doc.m_objects.push_back(o);
    }

    // The order of the calls below is part of the expected result: the report file lists the
    // errors in walk order, so adding, moving or rewording a macro here means changing
    // macrocheck.report.txt and the totals too.
    void SetUp() override
    {
        auto line = [&](const QString &c) { add<CLinePrntObj>(c); };
        auto polyLine = [&](const QString &c) { add<CPolyLinePrntObj>(c); };
        auto image = [&](const QString &tag, const QString &c) { add<CBitmapPrntObj>(c, tag); };
        auto barcode = [&](const QString &tag, const QString &c) { add<CBarCodePrntObj>(c, tag); };
        auto stamp = [&](const QString &tag, const QString &c) { add<CStampPrntObj>(c, tag); };
        auto staticText = [&](const QString &text, const QString &macro) {
            auto *o = new CStaticPrntObj(&engine);
            o->m_data.m_strText = text;
            o->m_data.m_strMacro = macro;
            engine.m_doc.m_objects.push_back(o);
        };
        // A field carries two macros, one in m_strMacro and one in m_strLoadMacro, and both are
        // checked. The faulty field below therefore adds two errors, where the faulty object of
        // another kind adds one.
        auto field = [&](const QString &tag, const QString &macro, const QString &load) {
            auto *o = new CStrPrntObj(&engine);
            o->m_data.m_strTag = tag;
            o->m_data.m_strMacro = macro;
            o->m_data.m_strLoadMacro = load;
            engine.m_doc.m_objects.push_back(o);
        };

        line(QStringLiteral("if [price] > 100 then return 1"));
        line(QStringLiteral("if [price] != 100 then return 1"));
        polyLine(QStringLiteral("if [qty] > 0 then LineStyle('dash')"));
        polyLine(QStringLiteral("if [qty] > 0 then LineStyle('wavy')"));
        // The tag [hidden] belongs to no printed object; it resolves through the data object added
        // at the end of the setup.
        image(QStringLiteral("logo"), QStringLiteral("if [code] = 'A' | [hidden] = 1 then return 1"));
        image(QStringLiteral("mark"), QStringLiteral("[nocode] = 'A'"));
        staticText(QStringLiteral(u"合計"), QStringLiteral("if [@PageN] = [@TotalPageN] then return 1"));
        staticText(QStringLiteral(u"小計"), QStringLiteral("if [@Page] = 1 then return 1"));
        field(QStringLiteral("price"), QStringLiteral("[price] * 1.1"), QStringLiteral("* 100"));
        field(QStringLiteral("qty"), QStringLiteral("[qty].left(2"), QStringLiteral("abc + 1"));
        barcode(QStringLiteral("code"), QStringLiteral("[code].len() > 0"));
        barcode(QStringLiteral("code2"), QStringLiteral("round([code],2)"));
        stamp(QStringLiteral("seal"), QStringLiteral("[seal] = 'ok'"));
        stamp(QStringLiteral("seal2"), QStringLiteral("if [seal] = 1 then TextColor('紫')"));
        // Kinds that the check does not examine.
        engine.m_doc.m_objects.push_back(new CPagePrntObj(&engine));
        // Data objects live in a list of their own, so this one is no part of m_objects and is
        // found only after the printed objects.
        auto *data = new CDataObj();
        data->m_data.m_strText = QStringLiteral("hidden");
        engine.m_doc.m_dataObjects.push_back(data);
    }

    CShowCtrl engine;
};

// The report of the same form as formtool check prints it (the log under its heading).
QString expectedReport()
{
    QFile file(testsupport::DataPath("/forms/macrocheck.report.txt"));
    // A missing file yields this text instead of an empty string, so the comparison fails with its
    // cause in the message.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read macrocheck.report.txt");
    return QString::fromUtf8(file.readAll());
}

QString expectedLog()
{
    const QString report = expectedReport();
    // With "H\n\nbody" the first newline is at 1, and mid(3) gives "body". The line below the
    // heading must be truly empty, since exactly two characters are skipped.
    return report.mid(report.indexOf(u'\n') + 2);  // below the heading and its blank line
}

TEST_F(MacroCheckForm, WalksEveryKindFromTheLastObjectWithItsLabel)
{
    CMacroChecker checker;
    checker.SetEngine(&engine);
    engine.CheckObjectMacros(checker);
    EXPECT_EQ(checker.logText().toStdString(), expectedLog().toStdString());
    // Six kinds give one error each and the faulty field gives two: 6 + 2 = 8.
    EXPECT_EQ(checker.errorTotal(), 8);
}

TEST_F(MacroCheckForm, FindsTagOwnersInListOrderThenDataObjects)
{
    // The plain answer is 1 for most owners, while the detailed one tells their kinds apart: 4 for
    // the image, 2 for the field, 3 for the barcode, 6 for the data object. A stamp gives 9 either
    // way, and an unknown or empty tag gives 0.
    struct Row {
        const char *tag;
        int plain;
        int detailed;
    } rows[] = {
        {"logo", 1, 4}, {"price", 1, 2}, {"code", 1, 3}, {"seal", 9, 9},
        {"hidden", 1, 6}, {"nothing", 0, 0}, {"", 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(engine.FindTagOwner(QString::fromUtf8(row.tag), 0), row.plain);
        EXPECT_EQ(engine.FindTagOwner(QString::fromUtf8(row.tag), 1), row.detailed);
    }
    // This form holds no table, which is told apart from a column count by -1.
    EXPECT_EQ(engine.MacroCheckTableColumnCount(), -1);
}

TEST_F(MacroCheckForm, CheckAfterLoadShowsAndWritesTheLogAndChangesNothing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The old value is kept so it can be put back at the end; a null array means the variable was
    // not set, which differs from set but empty.
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    // This must come before the check, so that the log lands in the temporary folder and not in
    // the user's own data.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());

    std::vector<std::unique_ptr<CDrawObj>> before;
    for (CDrawObj *object : engine.m_doc.m_objects) {
        VisitPrintObject(object, [&](auto &original) {
            using T = std::remove_reference_t<decltype(original)>;
            // A kind without CopyFrom is skipped here, which would shift the later copies against
            // the list; the size comparison below catches that before the pairs are compared by
            // index.
            if constexpr (requires { original.CopyFrom(original); }) {
                auto copy = std::make_unique<T>(&engine);
                copy->CopyFrom(original);
                before.push_back(std::move(copy));
            }
        });
    }

    Shown view(engine);
    // No form is opened from this path; its base name becomes the name of the log file.
    engine.m_doc.header.m_strFormPath = QStringLiteral("/forms/納品書.qvf");
    EXPECT_EQ(engine.CheckMacrosAfterLoad(0), 8);
    // The whole report arrives as one message, not one per error. The assertion stops the test
    // before first() could run on an empty list.
    ASSERT_EQ(view.texts.size(), 1);
    EXPECT_EQ(view.texts.first().toStdString(), expectedReport().toStdString());

    const QString log = home.filePath(QStringLiteral(u"Norvale/Log_Macro/納品書.txt"));
    EXPECT_TRUE(QFile::exists(log)) << log.toStdString();

    // Mode 1 writes the log and shows nothing.
    QFile::remove(log);
    // With the log removed and the texts cleared, what is found below can come only from the
    // second call.
    view.texts.clear();
    EXPECT_EQ(engine.CheckMacrosAfterLoad(1), 8);
    EXPECT_TRUE(view.texts.isEmpty());
    EXPECT_TRUE(QFile::exists(log));

    ASSERT_EQ(before.size(), engine.m_doc.m_objects.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(SameObjectContent(*before[i], *engine.m_doc.m_objects[i])) << "object " << i;

    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);
}

TEST(MacroCheckEmptyForm, WritesNoLogAndShowsNothing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    CShowCtrl engine;
    Shown view(engine);
    engine.m_doc.header.m_strFormPath = QStringLiteral("/forms/clean.qvf");
    auto *line = new CLinePrntObj(&engine);
    // The condition [this] counts as no error although no object here has that tag.
    line->m_data.m_strCondition = QStringLiteral("[this] = 1");
    engine.m_doc.m_objects.push_back(line);
    EXPECT_EQ(engine.CheckMacrosAfterLoad(0), 0);
    EXPECT_TRUE(view.texts.isEmpty());
    // This passes when either the folder or the log is absent; an empty folder alone is accepted.
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("Norvale/Log_Macro"))).exists()
                 && QFile::exists(home.filePath(QStringLiteral("Norvale/Log_Macro/clean.txt"))));
    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);
}

} // namespace

// Table functions are checked against the form's table: a name no table
// function has, and a column past the table's columns and the 8 it may read
// besides, are error tags; the known functions within them pass.
TEST(MacroCheckTableFunctions, NamesAnUnknownFunctionAndAColumnPastTheTable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString form = dir.filePath(QStringLiteral("tablefunctions.qvf"));
    ASSERT_TRUE(testsupport::WritePlainForm("/run/macrocheck/tablefunctions.txt", form));
    CShowCtrl engine;
    engine.m_bControlHost = 1;  // no check while the form opens
    ASSERT_EQ(engine.OpenForm(nullptr, form), 1) << engine.FormFileError().toStdString();
    CMacroChecker checker;
    checker.SetEngine(&engine);
    engine.CheckObjectMacros(checker);
    // The tables appear as t6, t3, t2, again from the last object to the first. Tables whose
    // macros pass leave no heading, so the full comparison also proves that nothing else was
    // reported.
    EXPECT_EQ(checker.logText().toStdString(),
              QStringLiteral(u"表示時マクロ：t6\n【エラータグ】\n"
                             u"  colm=20　テーブルに該当列がありません\n"
                             u"表示時マクロ：t3\n【エラータグ】\n"
                             u"  colm=13　テーブルに該当列がありません\n"
                             u"表示時マクロ：t2\n【エラータグ】\n"
                             u"  [Table.foo(3)]　テーブルに該当コマンドはありません\n")
                  .toStdString());
    EXPECT_EQ(checker.errorTotal(), 3);
}
