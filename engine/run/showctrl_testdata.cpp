// CShowCtrl: loading the designer's test data of a form: a handed-over data
// file, the TestData folder's CSV or TSV files, or the form's database.

#include "engine/run/showctrl.h"

#include "engine/data/datafilereader.h"
#include "engine/data/testdatafiles.h"
#include "engine/model/designhost.h"
#include "engine/run/runner.h"
#include "engine/run/runstate.h"

#include "platform/paths.h"

#include <algorithm>

namespace {

constexpr int kMaxAdditionalFiles = 5;

} // namespace

void CShowCtrl::NotifyTestDataState()
{
    DesignHost *view = DesignView();
    if (!view)
        return;
    const int kind = m_nTestDataKind;
    view->NotifyFrame(kind >= 1 && kind <= 5 ? DesignerNotify::kTestDataKind1 + kind - 1
                                             : DesignerNotify::kTestDataKind0);
    const DataSettings &d = m_doc.data;
    view->NotifyFrame(!d.m_strDistHeader.isEmpty() || d.m_strSql.isEmpty()
                          ? DesignerNotify::kDistributorOff
                          : DesignerNotify::kDistributorOn);
    view->NotifyFrame(!d.m_strConnect.isEmpty() && !d.m_strSql.isEmpty()
                          ? DesignerNotify::kDatabaseReady
                          : DesignerNotify::kDatabaseMissing);
}

void CShowCtrl::LoadTestData(const QString &formPath)
{
    if (formPath.isEmpty()) {
        if (DesignHost *view = DesignView())
            view->NotifyFrame(DesignerNotify::kTestDataKind0);
        return;
    }
    // An explicit load reads the database anew; the loads of the canvas's
    // paints take what this one read.
    m_designRows.reset();
    LoadTestDataFiles(formPath);
    NotifyTestDataState();
}

void CShowCtrl::ReloadDesignTestData()
{
    // The designer shows the form's own test data, read again whenever they
    // must be (a data file handed over and control forms are read by the
    // draw instead). Only the data: the frame heard of their kind when it was
    // chosen. A kind the read takes from the form's ".inf" (the first read
    // after the form opened) is news to the frame, whose data buttons show it.
    if (!m_bDataReloadNeeded || m_doc.control.m_nCtrlFormType != 0 || !m_strDataPath.isEmpty()
        || !DesignView() || m_bControlHost || m_doc.header.m_strFormPath.isEmpty())
        return;
    const int kindBefore = m_nTestDataKind;
    LoadTestDataFiles(m_doc.header.m_strFormPath);
    m_bDataReloadNeeded = 0;
    if (m_nTestDataKind != kindBefore)
        NotifyTestDataState();
}

void CShowCtrl::LoadTestDataFiles(const QString &formPath)
{
    CTestDataDlg reader(*this);
    const auto startRun = [this] {
        runstate::RestartRecordCount(*this);
        ResetRun();
        ResetFormState();
        const DataSettings &d = m_doc.data;
        if (!d.m_strDistHeader.isEmpty())
            SetDistributeHeaderText(d.m_strDistHeader, d.m_nDistBreak, d.m_nDistSlide);
        if (!d.m_strDistSetting.isEmpty())
            SetDistributeSettingText(d.m_strDistSetting);
    };
    const auto reportRead = [&](int read, const QString &path) {
        if (!read)
            ShowMessage(path + QStringLiteral(": ") + reader.lastError());
        else if (reader.errorCount() > 0)
            ShowMessage(reader.errorText());
    };

    if (!m_strDataPath.isEmpty()) {
        m_nTestDataKind = kTestDataCsv;
        startRun();
        const int read = reader.ReadDataFile(0, m_strDataPath);
        reportRead(read, m_strDataPath);
        ApplySubCsvCellTags();
        FinishDataLoad(*this, m_strDataPath, read != 0);
        return;
    }

    const TestDataFiles files = TestDataFiles::ForForm(formPath);
    if (m_nTestDataKind == kTestDataDefault) {
        const int stored = ReadLoaderSourceKind(files);
        if (stored >= kTestDataDefault && stored <= kTestDataByForm)
            m_nTestDataKind = stored;
    }
    const DataSettings &d = m_doc.data;
    // "By the form": the database of a form that has an SQL text and leaves
    // the connection to the reader (no connection string of its own), else
    // the test files.
    const bool byFormDatabase = !d.m_strSql.isEmpty() && d.m_strConnect.isEmpty();
    const int kind = m_nTestDataKind;
    const bool readsDatabase = kind == kTestDataDbAndSample || kind == kTestDataDb
        || (kind == kTestDataByForm && byFormDatabase);
    const bool readsFiles = kind == kTestDataCsvAndSample || kind == kTestDataCsv
        || (kind == kTestDataByForm && !byFormDatabase);

    if (readsFiles) {
        const QString main = files.existingMain();
        if (!main.isEmpty()) {
            startRun();
            const int read = reader.ReadDataFile(0, main);
            reportRead(read, main);
            // Additional files are read in order while each is marked to be;
            // the first that is not ends them.
            int dataSet = 1;
            for (int k = 0; k < std::min(d.m_nAddCsvCount, kMaxAdditionalFiles); ++k) {
                const bool wanted = (d.m_nAddCsvS[size_t(k)] > 0 && d.m_nAddCsvT[size_t(k)] == 0)
                    || d.m_nAddCsvT[size_t(k)] == 1;
                if (!wanted)
                    break;
                const QString path = platform::findFileCaseInsensitive(files.additionalPath(k + 1));
                if (!path.isEmpty())
                    reportRead(reader.ReadDataFile(k + 1, path), path);
                dataSet = k + 2;
            }
            // Data sets of grids and charts beyond the additional files.
            for (; dataSet <= GetMaxDataSourceNumber(0); ++dataSet) {
                const QString path = platform::findFileCaseInsensitive(files.additionalPath(dataSet));
                if (!path.isEmpty())
                    reportRead(reader.ReadDataFile(dataSet, path), path);
            }
            ApplySubCsvCellTags();
            FinishDataLoad(*this, main, read != 0);
        }
        if (kind == kTestDataCsvAndSample)
            FillSampleData();
    } else if (readsDatabase) {
        ResetRun();
        ResetFormState();
        BuildDistributeListsFromForm();
        // The designer's canvas never waits for a server here (this runs
        // inside its paint): it reads its rows apart, where the user can stop
        // the reading, and its loads take them from there. A print or an
        // output from the designer reads every row, as any run does.
        if (DesignView() && m_bDesignDisplay && !m_bPrinting) {
            readDesignDatabaseRows();
        } else {
            const DatabaseQuery query = TestDataQuery();
            if (ReadDatabase(query.connection, query.sql) != 0)
                ShowMessage(QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽが読み込めませんでした。"));
        }
        if (kind == kTestDataDbAndSample)
            FillSampleData();
    }
}

int CShowCtrl::ApplyTestDataKind(const QString &formPath, int kind)
{
    const TestDataFiles files = TestDataFiles::ForForm(formPath);
    ResetRun();
    m_nTestDataKind = kind;
    if (kind == kTestDataCsvAndSample || kind == kTestDataCsv) {
        const QString main = files.existingMain();
        if (main.isEmpty()) {
            m_nTestDataKind = kTestDataDefault;
            ShowMessage(QStringLiteral("ＣＳＶファイルがありません。"));
        } else {
            runstate::RestartRecordCount(*this);
            ResetFormState();
            CTestDataDlg reader(*this);
            if (!reader.ReadDataFile(0, main))
                ShowMessage(main + QStringLiteral(": ") + reader.lastError());
        }
    }
    if (kind == kTestDataDefault || kind == kTestDataCsvAndSample)
        FillSampleData();
    // The choice is kept even when its file was missing.
    QString error;
    if (!WriteSourceKind(files, kind, &error))
        ShowMessage(error);
    return m_nTestDataKind;
}
