// A user opens each sample form in the designer and saves it without a
// change (Ctrl+S): the form still makes what it made before, page pictures,
// PDF, HTML page and workbook alike. The forms are the sample set the build
// packs (target "samples"); each is saved in a copy of the set's form folder,
// and the outputs of every manifest row are made from the set and from the
// copy and compared byte for byte (deterministic output).

#include "tests/designer/journeys/journey.h"

#include "engine/base/diagnostics.h"
#include "engine/base/sinks/deterministic.h"
#include "engine/device/fdc.h"
#include "engine/run/drawloop.h"
#include "engine/run/runner.h"
#include "output/excel/excelbackend.h"
#include "output/html/htmlwriter.h"
#include "output/run/excelrun.h"
#include "output/run/exceltemplaterun.h"
#include "output/run/htmlrun.h"
#include "output/run/pdfrun.h"
#include "output/run/printrun.h"
#include "tests/support/samplemanifest.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace journey;

// Page pictures at a low resolution: enough to see any drawing that moved.
constexpr int kPageDpi = 40;

QString sampleSet()
{
    return QDir::cleanPath(testsupport::ToolPath("/../out/samples/web"));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies every file of `from` into `to` (not into subfolders).
bool copyFiles(const QDir &from, const QString &to, const QStringList &filters = {})
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString &name : from.entryList(filters, QDir::Files)) {
        const QString target = QDir(to).filePath(name);
        if (!QFile::copy(from.filePath(name), target))
            return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// The engine a file output reads: the form opened as the control opens it,
// the row's data read and the pages counted.
struct Run {
    CShowCtrl engine;
    CollectingDiagnostics collected;
    bool ready = false;

    Run(const QString &form, const QString &data)
    {
        engine.SetDiagnostics(&collected);
        engine.SetHostRole(
            {.controlHost = true, .checkMacrosOnOpen = true, .trustDataPaths = true});
        if (!engine.OpenForm(nullptr, form) || !LoadData(engine, data).read)
            return;
        engine.CountPages(nullptr, 1);
        ready = true;
    }
};

// What one manifest row makes from one copy of its form.
struct RowOutputs {
    bool ready = false;
    std::vector<QImage> pages;
    QByteArray pdf;
    QByteArray html;
    QByteArray workbook;
};

RowOutputs rowOutputs(const QString &form, const QString &data, bool workbook,
                      const QString &outDir)
{
    RowOutputs out;
    {
        Run run(form, data);
        if (!run.ready)
            return out;
        for (int page = 1; page <= run.engine.GetPageCount(0); ++page)
            out.pages.push_back(RenderRunPage(run.engine, page, kPageDpi));
    }
    {
        Run run(form, data);
        const QString pdf = QDir(outDir).filePath(QStringLiteral("page.pdf"));
        output::pdf::PdfRunOptions options;
        options.dpi = 100;
        if (output::pdf::WriteRunPdf(run.engine, pdf, options, true).written)
            out.pdf = fileBytes(pdf);
    }
    {
        Run run(form, data);
        HtmlRunHost host;
        host.programDir = DefaultProgramDataDir();
        host.workDir = outDir;
        QString saved;
        host.chooseSavePath = [&outDir](const QString &name) {
            return QDir(outDir).filePath(name + QStringLiteral(".html"));
        };
        host.showMessage = [](const QString &) {};
        host.openPage = [&saved](const QString &path) { saved = path; };
        CFDC device;
        if (OutputHtml(run.engine, &device, HtmlRunOf(run.engine), QStringLiteral("page"), host))
            out.html = fileBytes(saved);
    }
    if (workbook) {
        Run run(form, data);
        ExcelRunHost host;
        const QString target = QDir(outDir).filePath(QStringLiteral("page.xlsx"));
        QString saved;
        host.chooseSavePath = [&target](const QString &) { return target; };
        host.showMessage = [](const QString &) {};
        host.openFile = [&saved](const QString &path) { saved = path; };
        CFDC device;
        // An Excel-template form fills its template instead of drawing pages.
        const bool written =
            run.engine.m_doc.control.m_nCtrlFormType == 3
                ? OutputExcelTemplate(run.engine, &device, DocumentNameOf(run.engine), host,
                                      &saved) != 0
                : OutputExcel(run.engine, &device, ExcelRunOf(run.engine),
                              QFileInfo(form).fileName(), host) != 0;
        if (written)
            out.workbook = fileBytes(saved);
    }
    out.ready = true;
    return out;
}

// Deterministic output for the test's own runs only.
struct DeterministicOutput {
    DeterministicOutput() { output::setDeterministicOutput(true); }
    ~DeterministicOutput() { output::setDeterministicOutput(std::nullopt); }
};

TEST(Journey, EachSampleSavedUnchangedMakesTheSameOutputs)
{
    const QDir set(sampleSet());
    const QDir forms(set.filePath(QStringLiteral("qvf")));
    const QStringList names = forms.entryList({QStringLiteral("*.qvf")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << forms.path().toStdString()
                                  << " holds no forms: build the target \"samples\" first";
    DeterministicOutput deterministic;
    output::pdf::RegisterPdfOutput();
    html::RegisterHtmlWriter();
    excel::RegisterExcelOutput();

    // The set's forms with their pictures, each opened and saved as it is.
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("qvf"));
    ASSERT_TRUE(copyFiles(forms, saved, {QStringLiteral("*.qvf")}));
    ASSERT_TRUE(copyFiles(QDir(forms.filePath(QStringLiteral("images"))),
                          QDir(saved).filePath(QStringLiteral("images"))));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString form = QDir(saved).filePath(name);
        const QByteArray before = fileBytes(form);
        ModalWatcher modals;
        Designer d(form);
        ASSERT_TRUE(d.started);
        d.key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(d.app->document()->isModified());
        // The designer wrote the file itself (the set's were packed from text).
        EXPECT_NE(fileBytes(form), before);
        EXPECT_TRUE(modals.seen.empty()) << modals.lastText().toStdString();
    }

    int compared = 0;
    for (const testsupport::SampleRow &row : testsupport::ReadSampleManifest()) {
        SCOPED_TRACE((row.page + u' ' + row.form).toStdString());
        const QString data =
            set.filePath(QStringLiteral("Data/") + row.data + QStringLiteral(".csv"));
        const QString name = row.form + QStringLiteral(".qvf");
        // The sample set writes workbooks for these forms.
        const bool workbook = row.form.startsWith(QStringLiteral("Ex_"))
                              || row.form.startsWith(QStringLiteral("T_"))
                              || row.form.startsWith(QStringLiteral("X_"));
        // Both runs write into the same folder (a page may name its files by
        // their place), emptied in between.
        QDir out(dir.filePath(QStringLiteral("out")));
        ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
        const RowOutputs a = rowOutputs(forms.filePath(name), data, workbook, out.path());
        ASSERT_TRUE(out.removeRecursively() && out.mkpath(QStringLiteral(".")));
        const RowOutputs b = rowOutputs(QDir(saved).filePath(name), data, workbook, out.path());
        ASSERT_TRUE(out.removeRecursively());
        ASSERT_TRUE(a.ready && b.ready);
        ASSERT_EQ(a.pages.size(), b.pages.size());
        for (size_t i = 0; i < a.pages.size(); ++i) {
            EXPECT_FALSE(a.pages[i].isNull());
            EXPECT_TRUE(a.pages[i] == b.pages[i]) << "page " << i + 1;
        }
        EXPECT_FALSE(a.pdf.isEmpty());
        EXPECT_TRUE(a.pdf == b.pdf) << "PDF: " << a.pdf.size() << " and " << b.pdf.size()
                                    << " bytes";
        EXPECT_FALSE(a.html.isEmpty());
        EXPECT_TRUE(a.html == b.html) << "HTML: " << a.html.size() << " and " << b.html.size()
                                      << " bytes";
        EXPECT_TRUE(a.workbook == b.workbook) << "workbook: " << a.workbook.size() << " and "
                                              << b.workbook.size() << " bytes";
        ++compared;
    }
    EXPECT_EQ(compared, 25);
}

} // namespace
