// The designer's test data: its draw reads the form's TestData when the data
// must be read again (a host without a view reads nothing of its own), the
// CSV rows skipped as headings are one undo step, and what the CSV editor is
// told of the form's data.

#include "engine/device/fdc.h"
#include "engine/edit/csvdataedit.h"
#include "engine/model/designhost.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/guiapp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RecordingView : public DesignHost {
};

bool writeText(const QString &path, const QString &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly)
        && f.write(platform::encodeText(text, platform::TextCode::ShiftJis)) > 0;
}

// A form with a field bound to the first data column and its test data.
QString makeForm(const QTemporaryDir &dir)
{
    const QString form = dir.filePath(QStringLiteral("order.qvf"));
    writeText(form, QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100\n\n"
                                   "@Font\n\"ＭＳ ゴシック\",10.5,P\n\n@Distribute\nCode\n\n"
                                   "@Text\n\"Code\",100,-100,500,-200,0,0,0,0,0,0,4,0\n\n"));
    QDir(dir.path()).mkdir(QStringLiteral("TestData"));
    writeText(dir.filePath(QStringLiteral("TestData/order.csv")),
              QStringLiteral("品番,品名\r\nZX-81,ペン\r\n"));
    writeText(dir.filePath(QStringLiteral("TestData/order.inf")), QStringLiteral("0,2\r\n"));
    return form;
}

QStringList drawnTexts(CShowCtrl &engine);

// The form opened as the designer opens it, and drawn once.
struct Designed {
    QTemporaryDir dir;
    QString form = makeForm(dir);
    RecordingView view;
    CShowCtrl engine;
    bool opened = false;
    Designed()
    {
        engine.SetDesignView(&view);
        opened = engine.OpenForm(nullptr, form) == 1;
        // As the designer's view does after opening a form.
        engine.SetFormChanged();
        engine.SetDataReloadNeeded();
        drawnTexts(engine);
    }
    ~Designed() { engine.SetDesignView(nullptr); }
};

QStringList drawnTexts(CShowCtrl &engine)
{
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    engine.DrawPage(&dc, 0, 1, 0);
    dc.DetachDC();
    return gdi.calls();
}

bool anyContains(const QStringList &calls, const QString &text)
{
    for (const QString &call : calls)
        if (call.contains(text))
            return true;
    return false;
}

TEST(DesignData, TheDesignersDrawReadsTheFormsTestData)
{
    QTemporaryDir dir;
    const QString form = makeForm(dir);
    RecordingView view;
    CShowCtrl engine;
    engine.SetDesignView(&view);
    ASSERT_EQ(engine.OpenForm(nullptr, form), 1);
    engine.SetFormChanged();
    engine.SetDataReloadNeeded();
    const QStringList shown = drawnTexts(engine);
    EXPECT_TRUE(anyContains(shown, QStringLiteral("ZX-81")) || anyContains(shown, QStringLiteral("品番")));
    EXPECT_EQ(engine.m_runState.sampleRecord.value(0), QStringLiteral("品番"));
    engine.SetDesignView(nullptr);

    // Without a view (a tool's run) the draw reads nothing of its own.
    CShowCtrl tool;
    ASSERT_EQ(tool.OpenForm(nullptr, form), 1);
    tool.SetFormChanged();
    tool.SetDataReloadNeeded();
    const QStringList toolShown = drawnTexts(tool);
    EXPECT_FALSE(anyContains(toolShown, QStringLiteral("ZX-81")));
    EXPECT_FALSE(anyContains(toolShown, QStringLiteral("品番")));
}

TEST(DesignData, SkippedRowsAreOneUndoStepAndReloadTheData)
{
    Designed d;
    ASSERT_TRUE(d.opened);
    CShowCtrl &engine = d.engine;
    const int steps = engine.m_doc.m_undoHistory.step;
    EXPECT_EQ(SetCsvSkipRows(engine.Editor(), engine.m_doc, 1), 1);
    EXPECT_EQ(engine.m_doc.data.m_nDistSkipLines, 1);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, steps + 1);
    EXPECT_EQ(SetCsvSkipRows(engine.Editor(), engine.m_doc, 1), 0) << "no change, no step";
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, steps + 1);
    // The next draw reads the data with its title row kept apart.
    const QStringList skipped = drawnTexts(engine);
    EXPECT_EQ(engine.m_runState.headingTitles.value(0), QStringLiteral("品番"));
    EXPECT_EQ(engine.m_runState.sampleRecord.value(0), QStringLiteral("ZX-81"));
    EXPECT_TRUE(anyContains(skipped, QStringLiteral("ZX-81")));
    engine.Editor().UndoLastStep();
    EXPECT_EQ(engine.m_doc.data.m_nDistSkipLines, 0);
    drawnTexts(engine);
    EXPECT_EQ(engine.m_runState.sampleRecord.value(0), QStringLiteral("品番"));
}

TEST(DesignData, TheCsvEditorIsToldTheFormsDataSettings)
{
    Designed d;
    ASSERT_TRUE(d.opened);
    CShowCtrl &engine = d.engine;
    const QString data = d.dir.filePath(QStringLiteral("TestData/order.csv"));
    CsvEditorRequest request = CsvEditorRequestFor(engine.Editor(), engine.m_doc, data, false);
    EXPECT_EQ(request.path, data);
    EXPECT_EQ(request.code, 8);
    EXPECT_FALSE(request.doubledQuotes);
    EXPECT_TRUE(request.boundColumns.empty()) << "nothing selected";
    engine.Editor().SelectAll();
    engine.m_doc.options.m_nTextDataType = 3;
    engine.m_doc.options.m_bDoubleQuote = 1;
    request = CsvEditorRequestFor(engine.Editor(), engine.m_doc, data, true);
    EXPECT_EQ(request.code, 3);
    EXPECT_TRUE(request.doubledQuotes);
    EXPECT_TRUE(request.tabSeparated);
    EXPECT_EQ(request.boundColumns, std::vector<int>{0});
}

} // namespace
