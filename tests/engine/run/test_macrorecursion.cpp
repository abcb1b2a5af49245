// "@MacroRecurFG": with it a text field's display macro that names another
// field reads what that field's own display macro makes of its value, and a
// field whose macro is already running answers "error" (so a ring of fields
// ends); without it the macro reads the value the field holds. Read from the
// texts a page of the run draws.
#include "engine/model/printobjs.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/formtext.h"
#include "tests/support/recordedpage.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct RecursionCase {
    const char *name;
    bool recursive;
    // The texts of A, B, C and D, in drawing order.
    const char *drawn;
};

const RecursionCase kCases[] = {
    // B reads the 5 that A holds; D the 3 that C holds, C the empty D.
    {"OffReadsTheValuesTheFieldsHold", false, "6|50|1|4"},
    // B reads A's 6. C reads D, which reads C, whose macro runs again and
    // meets D's still running: "error", a 0; so D gives 2 and C 3, and the
    // other way round for D.
    {"OnReadsWhatTheirMacrosMakeOfThem", true, "6|60|3|3"},
};

class MacroRecursion : public ::testing::TestWithParam<RecursionCase>
{
};

QString drawnTexts(CShowCtrl &engine)
{
    static const QRegularExpression text(QStringLiteral(R"re(^(?:Ext)?TextOut\([^"]*"([^"]*)")re"));
    QStringList found;
    for (const QString &call : testsupport::RecordedCalls(engine, 100, 1)) {
        const auto match = text.match(call);
        if (match.hasMatch())
            found << match.captured(1);
    }
    return found.join(u'|');
}

// The four fields' form, with or without "@MacroRecurFG", over their data.
void openFields(CShowCtrl &engine, bool recursive)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString form = dir.filePath(QStringLiteral("fields.qvf"));
    ASSERT_TRUE(testsupport::WritePlainForm("/run/recursion/fields.txt", form));
    if (recursive) {
        QFile file(form);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\n@MacroRecurFG\n1\n\n");
    }
    engine.m_bControlHost = 1;
    ASSERT_EQ(engine.OpenForm(nullptr, form), 1) << engine.FormFileError().toStdString();
    ASSERT_TRUE(LoadData(engine, testsupport::DataPath("/run/recursion/data.csv")).read);
}

} // namespace

TEST_P(MacroRecursion, DisplayMacrosReadOtherFields)
{
    const RecursionCase &c = GetParam();
    CShowCtrl engine;
    ASSERT_NO_FATAL_FAILURE(openFields(engine, c.recursive));
    EXPECT_EQ(drawnTexts(engine).toStdString(), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Flag, MacroRecursion, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

CStrPrntObj *fieldTagged(CShowCtrl &engine, const QString &tag)
{
    for (CDrawObj *object : engine.m_doc.m_objects)
        if (auto *field = dynamic_cast<CStrPrntObj *>(object); field && field->m_data.m_strTag == tag)
            return field;
    return nullptr;
}

} // namespace

// A page's references are looked up by name once for the page: the first
// field of a name answers, and a field renamed between two pages (as the
// designer renames one) answers under its new name on the next.
TEST(MacroReferences, TheFirstFieldOfTheNameAnswersAndRenamesShowOnTheNextPage)
{
    CShowCtrl engine;
    ASSERT_NO_FATAL_FAILURE(openFields(engine, false));
    ASSERT_EQ(drawnTexts(engine).toStdString(), "6|50|1|4");

    // C (holding 3) takes A's name after A: B still reads A's 5.
    CStrPrntObj *a = fieldTagged(engine, QStringLiteral("A"));
    CStrPrntObj *c = fieldTagged(engine, QStringLiteral("C"));
    ASSERT_TRUE(a && c);
    c->m_data.m_strTag = QStringLiteral("A");
    EXPECT_EQ(drawnTexts(engine).section(u'|', 1, 1).toStdString(), "50");

    // A renamed: the name is C's alone now, and B reads its 3.
    a->m_data.m_strTag = QStringLiteral("Q");
    EXPECT_EQ(drawnTexts(engine).section(u'|', 1, 1).toStdString(), "30");
}
