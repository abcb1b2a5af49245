// Opening a form replaces everything of the form before it: every sample
// form opened after a form of each layout (plain, label sheet, ladder, cross
// table, control form) is the same form, in its saved text, its layout code
// and its drawn first page, as the sample opened alone.

#include "engine/model/formwriter.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "tests/support/recordedpage.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// The sample forms (UTF-8 texts) written as the Shift-JIS form files the
// designer reads, side by side, so that a control form finds its forms.
struct SampleFolder {
    QTemporaryDir dir;
    QStringList names;
    SampleFolder()
    {
        const QDir forms(testsupport::DataPath("/../../samples/forms"));
        for (const QString &file : forms.entryList({QStringLiteral("*.txt")}, QDir::Files,
                                                   QDir::Name)) {
            QFile in(forms.filePath(file));
            const QString name = file.chopped(4);
            QFile out(path(name));
            if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
                continue;
            out.write(platform::encodeText(QString::fromUtf8(in.readAll()),
                                           platform::TextCode::ShiftJis));
            names << name;
        }
    }
    QString path(const QString &name) const { return dir.filePath(name + QStringLiteral(".qvf")); }
};

const SampleFolder &samples()
{
    static const SampleFolder folder;
    return folder;
}

// What a user sees of the open form: its saved text, the layout code the
// rulers and the step guide follow, and its first page as output draws it.
struct FormSeen {
    QString text;
    int context = -1;
    QStringList page;
};

FormSeen seen(CShowCtrl &engine, const QString &path)
{
    FormSeen s;
    s.text = CFormWriter(engine.m_doc).FormText(path);
    s.context = engine.Editor().GetContextCode();
    s.page = testsupport::RecordedCalls(engine, 100, 1);
    return s;
}

void quietDesigner(CShowCtrl &engine)
{
    // The designer's engine, without the macro check's messages.
    CShowCtrl::HostRole role;
    role.checkMacrosOnOpen = false;
    engine.SetHostRole(role);
}

} // namespace

// Every sample opened alone, once for all rows.
const std::map<QString, FormSeen> &aloneSeen()
{
    static const std::map<QString, FormSeen> seenAlone = [] {
        std::map<QString, FormSeen> out;
        for (const QString &name : samples().names) {
            const QString path = samples().path(name);
            CShowCtrl alone;
            quietDesigner(alone);
            if (alone.OpenForm(nullptr, path) == 1)
                out[name] = seen(alone, path);
        }
        return out;
    }();
    return seenAlone;
}

// One form of every layout: plain table, label sheet, ladder groups, cross
// table, switch (control) form.
class FormReplace : public ::testing::TestWithParam<const char *> {};

TEST_P(FormReplace, EverySampleOpenedAfterItIsTheSampleAlone)
{
    const SampleFolder &folder = samples();
    ASSERT_GE(folder.names.size(), 20);
    const QString first = QString::fromUtf8(GetParam());
    ASSERT_TRUE(folder.names.contains(first)) << GetParam();
    const std::map<QString, FormSeen> &expected = aloneSeen();
    for (const QString &name : folder.names) {
        ASSERT_EQ(expected.count(name), 1u) << qPrintable(name);
        const QString path = folder.path(name);
        CShowCtrl engine;
        quietDesigner(engine);
        ASSERT_EQ(engine.OpenForm(nullptr, folder.path(first)), 1);
        ASSERT_EQ(engine.OpenForm(nullptr, path), 1) << qPrintable(name);
        const FormSeen after = seen(engine, path);
        const FormSeen &alone = expected.at(name);
        EXPECT_EQ(after.text, alone.text) << qPrintable(name);
        EXPECT_EQ(after.context, alone.context) << qPrintable(name);
        EXPECT_EQ(after.page, alone.page) << qPrintable(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FormReplace,
                         ::testing::Values("T_見積", "S_住所ラベル12面", "L_見積書グループ",
                                           "X_地域別月別データ", "SW_スイッチフォーム"));

TEST(FormReplaceEmpty, AnEmptyFormAfterALabelSheetIsAPlainA4Page)
{
    const SampleFolder &folder = samples();
    CShowCtrl engine;
    quietDesigner(engine);
    ASSERT_EQ(engine.OpenForm(nullptr, folder.path(QStringLiteral("S_住所ラベル12面"))), 1);
    engine.m_doc.header.m_strHomePath = QStringLiteral("/kept/home");
    ASSERT_EQ(engine.OpenForm(nullptr, QString()), 1);
    CShowCtrl fresh;
    quietDesigner(fresh);
    ASSERT_EQ(fresh.OpenForm(nullptr, QString()), 1);
    EXPECT_EQ(CFormWriter(engine.m_doc).FormText(QString()),
              CFormWriter(fresh.m_doc).FormText(QString()));
    EXPECT_EQ(engine.m_doc.layout.m_nSheetType, 0);
    EXPECT_EQ(engine.m_doc.data.m_nDistSkipLines, 0);
    EXPECT_EQ(engine.FontCount(), 0);
    // What the host set outlives the form.
    EXPECT_EQ(engine.m_doc.header.m_strHomePath, QStringLiteral("/kept/home"));
}
