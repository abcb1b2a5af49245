// The view's new and open handling: the new-form loader over the wizard's
// result, New, dropped files, the designer events the frame passes on, the
// step guide's actions and the test-data commands.

#include "designer/view/kqeditorview.h"

#include "designer/view/commandids.h"
#include "designer/view/controlformdialog.h"
#include "designer/wizard/newformwizard.h"
#include "engine/crosstable/crosssettings.h"
#include "engine/data/csvsplit.h"
#include "engine/data/testdatafiles.h"
#include "engine/edit/autolayout.h"
#include "engine/edit/formeditor.h"
#include "engine/edit/newformsettings.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"
#include "output/print/printerdefaults.h"
#include "output/run/htmlrun.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include "ui/print/printsetuplogic.h"
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace designer {

namespace {

constexpr int kEventRefreshFolderList = 17;
constexpr int kEventNewForm = 21;
constexpr int kMaxDroppedPath = 1026;
constexpr int kMaxTagFields = 4000;
const QString kTestDataFolder = QStringLiteral("TestData");
// The wizard's special kind of an Excel-template form; the control-form
// type of a form of outside data.
constexpr int kNewExcelTemplateForm = 2;
constexpr int kOutsideDataForm = 4;
const QString kMeasuringText = QStringLiteral("あいうえおかきくけこさしすせそたち");

// The final extension decides, in any case: a folder named "x.tsv" does not.
QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

bool isNumber(const QString &value)
{
    bool ok = false;
    QString v = value.trimmed();
    v.remove(u',');
    v.toDouble(&ok);
    return ok && !v.isEmpty();
}

} // namespace

bool IsDataFilePath(const QString &path)
{
    const QString suffix = suffixOf(path);
    return suffix == u"csv" || suffix == u"txt" || suffix == u"tsv";
}

bool IsTabSeparatedDataFile(const QString &path)
{
    return suffixOf(path) == u"tsv";
}

QString NewFormFolder(const QString &documentFolder)
{
    return documentFolder.isEmpty() ? QDir::currentPath() : documentFolder;
}

QString NewFormPath(const QString &folder, const QString &name)
{
    // The name is a file name inside the folder: no separators, no "..".
    QString base = QFileInfo(name).fileName();
    if (base.endsWith(QStringLiteral(".qvf"), Qt::CaseInsensitive))
        base.chop(4);
    if (base.isEmpty() || base == u"." || base == u"..")
        return QString();
    return QDir(folder).filePath(base + QStringLiteral(".qvf"));
}

QString ReadyLayoutPath(const QString &name)
{
    return QDir(DefaultProgramDataDir()).filePath(QStringLiteral("Layout/%1.qvf").arg(QFileInfo(name).fileName()));
}

QString TemplateFolder()
{
    return QDir(DefaultProgramDataDir()).filePath(QStringLiteral("Template"));
}

QString SampleFormFolder(const QString &workFolder, const QString &fallback)
{
    if (!workFolder.isEmpty()) {
        const QString inWork = QDir(workFolder).filePath(QStringLiteral("Template"));
        if (QFileInfo(inWork).isDir())
            return inWork;
    }
    return fallback;
}

int CKQEditorView::askThreeWay(const QString &caption, const QString &text)
{
    if (answerThreeWay)
        return answerThreeWay(caption, text);
    return QMessageBox::question(this, caption, text,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

bool CKQEditorView::CopyDataFileToTestData(const QString &source, const QString &formName)
{
    const QString folder = QDir(NewFormFolder(documentFolder ? documentFolder() : QString()))
                               .filePath(kTestDataFolder);
    const QString target = QDir(folder).filePath(
        QFileInfo(formName).fileName()
        + (suffixOf(source) == u"csv" ? QStringLiteral(".csv") : QStringLiteral(".tsv")));
    QDir().mkpath(folder);
    if (QFileInfo::exists(target)) {
        const int answer = askNoDefault(QStringLiteral("ファイルの上書き確認"),
                                        QStringLiteral("すでにデータファイルが存在します。ファイルを上書きしますか？"));
        if (answer != QMessageBox::Yes)
            return true;   // the test data already there are the form's
        QFile::remove(target);
    }
    // A copy, never a move: the user's file stays where it was.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool copied = QFile::copy(source, target);
    QApplication::restoreOverrideCursor();
    if (!copied) {
        reportMessage(QStringLiteral("ファイルがコピーできません。"));
        return false;
    }
    return true;
}

int CKQEditorView::askNoDefault(const QString &caption, const QString &text)
{
    if (answerThreeWay)
        return answerThreeWay(caption, text);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return box.exec();
}

void CKQEditorView::ReloadTestData(int mode)
{
    // Choice 5 shows the chosen property as every object's caption; the
    // others show the contents again.
    m_engine.Editor().SetCaptionDisplay(mode == 5 && captionProperty ? captionProperty() : -1);
    if (!formLoaded())
        return;
    if (setDisplayDataChoice)
        setDisplayDataChoice(mode);
    m_engine.LoadTestData(formPath());
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    viewport()->update();
}

int CKQEditorView::RunNewFormWizard(const QString &dataPath)
{
    const QString folder = documentFolder ? documentFolder() : QString();
    wizard::NewFormWizardInput input;
    input.workFolder = folder;
    input.dataPath = dataPath;
    input.proposedName = dataPath.isEmpty() ? QString() : QFileInfo(dataPath).completeBaseName();
    // The template page lists the sample folder the loader copies from.
    if (chooseSampleForm) {
        const QString samples = SampleFormFolder(NewFormFolder(folder));
        input.chooseTemplateForm = [this, samples](QWidget *parent, int &index, QString &name) {
            return chooseSampleForm(parent, samples, index, name);
        };
    }
    // Without a work folder the first page lets the user choose one.
    input.chooseWorkFolder = chooseWorkFolder;
    NewFormRecord record;
    if (newFormDefaults) {
        const NewFormDefaults defaults = newFormDefaults();
        record.paletteFaces = defaults.paletteFaces;
        record.labelColour = defaults.wizardLabelColour;
    }
    const int result = runWizard ? runWizard(input, record)
                                 : wizard::RunNewFormWizard(this, input, record);
    if (result != NewFormRecord::kFinished)
        return 0;
    return BuildNewForm(record, dataPath);
}

int CKQEditorView::BuildNewForm(const NewFormRecord &record, const QString &dataPath)
{
    const QString folder = NewFormFolder(documentFolder ? documentFolder() : QString());
    const QString formPath = NewFormPath(folder, record.fileName);
    if (formPath.isEmpty()) {
        reportMessage(QStringLiteral("フォーム名が正しくありません。"));
        return 0;
    }
    const QString name = QFileInfo(formPath).completeBaseName();
    const QString dataFile = dataPath.isEmpty() ? record.dataFilePath : dataPath;
    const bool tsv = IsTabSeparatedDataFile(dataFile) || record.tabSeparated;
    bool testDataCopied = false;
    bool madeTable = false;
    auto copyTestData = [&] {
        if (!dataFile.isEmpty() && QFileInfo(dataFile).isFile())
            testDataCopied = CopyDataFileToTestData(dataFile, name);
    };
    auto writeFormText = [&](const QString &text) {
        QFile file(formPath);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(platform::encodeText(text, platform::TextCode::ShiftJis)) <= 0) {
            reportMessage(QStringLiteral("ファイルを作成できません: %1").arg(formPath));
            return false;
        }
        return true;
    };
    EndInPlaceEdit();
    if (record.fileKind == 1) {
        // A control form: its settings dialog first, so that Cancel leaves
        // no form behind; then an empty page of the chosen paper.
        if (record.specialKind == kNewExcelTemplateForm)
            copyTestData();
        ControlFormSettings control;
        const int type = AskNewControlForm(*this, record.specialKind, folder, formPath, control);
        if (type <= 0)
            return 0;
        NewFormRecord empty = record;
        empty.formType = 0;
        empty.stickerSet = false;
        empty.ladderSet = false;
        if (!writeFormText(autolayout::NewFormText(empty, autolayout::LayoutResult{}, 0))
            || !OpenDocumentForm(formPath))
            return 0;
        ApplyNewControlForm(m_engine.m_doc, control, type);
    } else if (record.creationMode == 1 || record.creationMode == 3) {
        const QString source = record.creationMode == 1
                                   ? ReadyLayoutPath(record.layoutName)
                                   : QDir(SampleFormFolder(folder))
                                         .filePath(QFileInfo(record.templateName).fileName()
                                                   + QStringLiteral(".qvf"));
        copyTestData();
        // The copy keeps its paper as stored, landscape or not.
        if (!QFileInfo(source).isFile() || !OpenDocumentForm(source))
            return 0;
    } else {
        copyTestData();
        // The first line gives one tag per field, the second the columns' types.
        QStringList fields;
        int columns = 0;
        std::vector<int> types;
        if (!record.sampleLines.isEmpty()) {
            QString first = record.sampleLines.front();
            columns = SplitCsvLine(fields, kMaxTagFields, first, tsv, true, false);
            QString second = record.sampleLines.size() > 1 ? record.sampleLines[1] : record.sampleLines.front();
            QStringList values;
            SplitCsvLine(values, kMaxTagFields, second, tsv, true, false);
            for (const QString &v : values)
                types.push_back(isNumber(v) ? 1 : 0);
        }
        const autolayout::LayoutResult layout =
            autolayout::AutoLayoutForm(record, columns, types, [&record](int points) {
                // Measured in the palette's first face, the face of its fonts.
                QString face;
                for (const QString &f : record.paletteFaces)
                    if (face.isEmpty())
                        face = f;
                QFont font(face);
                font.setPixelSize(std::max(1, autolayout::FontHeight(points)));
                return QFontMetrics(font).horizontalAdvance(kMeasuringText);
            });
        // A cross-tab form skips the lines above its detail.
        const int skip = record.formType == 4 ? autolayout::CrossSkipLines(record)
                         : record.titleLineNumber > 0 ? record.titleLineNumber
                                                      : 0;
        std::optional<CrossSettings> cross;
        if (layout.crossTable) {
            cross.emplace();
            m_engine.Editor().InitCrossTableDefinition(*cross, layout.crossAt.x, layout.crossAt.y);
            autolayout::SetUpNewFormCross(*cross, record);
        }
        if (!writeFormText(autolayout::NewFormText(record, layout, skip, cross ? &*cross : nullptr))
            || !OpenDocumentForm(formPath))
            return 0;
        madeTable = layout.crossTable
                    || std::any_of(layout.objects.begin(), layout.objects.end(),
                                   [](const autolayout::LayoutObject &o) { return o.kind == autolayout::kTable; });
    }
    ApplyNewFormSettings(m_engine.m_doc,
                         newFormDefaults ? newFormDefaults() : NewFormDefaults{});
    // The test-data settings file starts afresh: "0,1" makes the copied
    // file the form's data; a file that cannot be written is passed over.
    const TestDataFiles testData = TestDataFiles::ForForm(formPath);
    if (const QFileInfo inf(testData.kindPath()); inf.exists() && !platform::isReadOnlyFile(inf))
        QFile::remove(inf.filePath());
    if (testDataCopied) {
        QString error;
        WriteSourceKind(testData, kTestDataCsvAndSample, &error);
    }
    // The printer's set-up takes the new form's paper; a paper chosen in the
    // print set-up belonged to the form it showed.
    printerDefaults().SelectFormPaper(m_engine.m_doc.paper);
    if (m_printSetup)
        m_printSetup->paperChosen = false;
    m_engine.LoadTestData(formPath);
    // The table or cross table the layout made is selected and its sheet
    // opened, as a double click on it does; what the sheet sets is saved
    // with the new form.
    if (madeTable) {
        FormEditor &editor = m_engine.Editor();
        for (CDrawObj *object : m_engine.FormObjects().pointers()) {
            if (object->m_nPrintType == kPrintTable || object->m_nPrintType == kPrintCrossTable) {
                editor.Select(object, 0);
                break;
            }
        }
        if (!editor.Selection().empty()) {
            if (openNewTableSheet)
                openNewTableSheet();
            else
                OpenPropertySheet();
        }
    }
    // The new form is written where it belongs and the document follows it.
    if (!m_engine.WriteFormFile(formPath))
        return 0;
    m_engine.WriteObjectListCsv();
    if (documentCreated)
        documentCreated(formPath, name);
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    SetPageDisplayMode(1);
    // The folder list gains the new form before the pane hears of it.
    NotifyFrame(kEventRefreshFolderList);
    // A form of outside data is not announced as a new layout.
    if (m_engine.m_doc.control.m_nCtrlFormType != kOutsideDataForm)
        NotifyFrame(kEventNewForm);
    // The panes show the new form under its own path, with its test data.
    emit formPresence(true);
    viewport()->update();
    emit commandStateChanged();
    return 1;
}

void CKQEditorView::OnFileNew()
{
    if (formLoaded()) {
        EndInPlaceEdit();
        if (documentModified && documentModified()) {
            // The name as the title shows it: only the extension goes.
            const QString name = QFileInfo(formPath()).completeBaseName();
            const int answer = askThreeWay(QStringLiteral("KQEditor"),
                                           QStringLiteral("%1のファイルを保存しますか？").arg(name));
            if (answer == QMessageBox::Cancel)
                return;
            if (answer == QMessageBox::Yes) {
                if (!SaveForm())
                    return;
            }
        }
        dropForm();
    }
    // A build that failed half way (a control form's dialog cancelled)
    // leaves no form behind.
    if (RunNewFormWizard(QString()) == 0 && formLoaded())
        dropForm();
    viewport()->update();
    emit commandStateChanged();
}

bool CKQEditorView::OpenDroppedFile(const QString &path)
{
    if (path.isEmpty() || path.size() > kMaxDroppedPath)
        return false;
    if (IsDataFilePath(path)) {
        if (formLoaded()) {
            if (setDataPath)
                setDataPath(path);
            m_engine.SetFormChanged();
            m_engine.SetDataReloadNeeded();
            viewport()->update();
            NotifyFrame(ViewEvent::kOpenDocumentForm);
            return true;
        }
        return RunNewFormWizard(path) != 0;
    }
    if (suffixOf(path) == u"qvf") {
        if (openFormPath)
            openFormPath(path);
        return true;
    }
    return false;
}

void CKQEditorView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls() || event->mimeData()->hasFormat(QLatin1String(kDataColumnsMime))
        || event->mimeData()->hasFormat(QLatin1String(kHeaderCellsMime)))
        event->acceptProposedAction();
}

void CKQEditorView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls() || event->mimeData()->hasFormat(QLatin1String(kDataColumnsMime))
        || event->mimeData()->hasFormat(QLatin1String(kHeaderCellsMime)))
        event->acceptProposedAction();
}

void CKQEditorView::dropEvent(QDropEvent *event)
{
    // The data-link pane's columns and the header window's cells.
    if (dataDragEvent(event))
        return;
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first file counts.
    if (!urls.isEmpty() && urls.front().isLocalFile()) {
        event->acceptProposedAction();
        OpenDroppedFile(urls.front().toLocalFile());
    }
}

bool CKQEditorView::handleFileEvent(int code)
{
    switch (code) {
    case 0: viewport()->update(); return true;
    case 18:
    case 22:
        // Into the document's path (a copy or a new name of the open form);
        // a form whose save failed stays open as it is.
        EndInPlaceEdit();
        if (SaveForm() && code == 18 && !formPath().isEmpty())
            OpenDocumentForm(formPath());
        return true;
    case 27:
        // Renamed: the document names the form's new file already.
        return true;
    case ViewEvent::kSavedUnderNewPath:
        // The form's test data is the new file's (its copied companions, or
        // the ones a replaced form left).
        if (formLoaded()) {
            m_engine.LoadTestData(formPath());
            m_engine.SetFormChanged();
            m_engine.SetDataReloadNeeded();
            viewport()->update();
        }
        return true;
    case 33:
        m_engine.Editor().Select(nullptr, 0);
        viewport()->update();
        return true;
    case 47: {
        const QString path = takeStartDataPath ? takeStartDataPath() : QString();
        RunNewFormWizard(path);
        return true;
    }
    case ViewEvent::kActivate:
        setFocus();
        return true;
    default:
        if (code >= 53 && code <= 58) {
            ReloadTestData(code - 53);
            return true;
        }
        return false;
    }
}

void CKQEditorView::RunStepGuideAction(int code)
{
    if (code < 100)
        return;
    const int kind = code % 100;
    const int part = code - kind;
    // Table and cross-table steps: every such object selected, its sheet
    // opened on the step's page.
    auto selectAndOpen = [this](int printType, int page) {
        if (!formLoaded())
            return;
        FormEditor &editor = m_engine.Editor();
        editor.Select(nullptr, 0);
        for (CDrawObj *object : m_engine.FormObjects().pointers())
            if (object->m_nPrintType == printType)
                editor.Select(object, 1);
        if (editor.Selection().empty())
            return;
        if (openSheetOnPage) {
            openSheetOnPage(page);
            return;
        }
        // The sheet reopens on the page last left; the step's page is made
        // that page.
        StoreLastPageCode(m_engine, page);
        OpenPropertySheet();
    };
    const std::pair<int, int> tablePages[] = {{4, 30}, {7, 6}, {8, 7}, {9, 23}};
    if (part == 1000) {
        for (const auto &[k, page] : tablePages)
            if (k == kind)
                selectAndOpen(kPrintTable, page);
    } else if (part == 5000 && (kind == 5 || kind == 6)) {
        selectAndOpen(kPrintCrossTable, 25);
    } else if (part == 2100 && kind == 3)
        RunCommand(32791);
    else if (part == 3000 && kind == 3)
        RunCommand(32791);
    else if (part == 2200 && kind == 3)
        RunCommand(32822);
    else if (part == 3000 && kind == 4)
        RunCommand(32838);
    else if (part == 3000 && kind == 6)
        RunCommand(7001);
    else if (part == 4000 && kind == 3)
        OpenControlFormDialogOfKind(*this, 1);
    else if (part == 6000 && kind == 3)
        OpenControlFormDialogOfKind(*this, 2);
}

} // namespace designer
