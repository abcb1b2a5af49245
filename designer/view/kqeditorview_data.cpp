// The canvas's data binding: data columns and header cells dropped on the
// canvas (the engine's DropBinding does the work, one undo step a drop), and
// the data commands: tag search (32845), tags from the CSV titles (32846),
// test data (32827) and the paste of Excel data as test data (8001).

#include "designer/view/kqeditorview.h"
#include "designer/view/tagsearchdialog.h"
#include "engine/data/testdatafiles.h"
#include "engine/edit/fitplacement.h"
#include "engine/edit/formeditor.h"
#include "engine/edit/objectfields.h"
#include "engine/model/distsettings.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/model/propaccess.h"
#include "engine/model/undo.h"
#include "engine/run/designdatafile.h"
#include "engine/run/showctrl.h"
#include "platform/launch.h"
#include "platform/rds.h"
#include "ui/common/stoppablework.h"
#include "ui/data/csveditdialog.h"
#include "ui/data/testdatadialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryFile>
#include <QTimer>

namespace {

constexpr int kPasteExcel = 8001;
constexpr int kTestData = 32827;
constexpr int kTagSearch = 32845;
constexpr int kTagsFromTitles = 32846;
constexpr int kHeaderInfoView = 1409;
constexpr int kSecondCsvView = 1423;

// DataCommandEnabled tests an id here first, so a data command must be listed here as well as in
// the switches, or it is treated as somebody else's.
bool isDataCommand(int id)
{
    return id == kPasteExcel || id == kTestData || id == kTagSearch || id == kTagsFromTitles
           || id == kHeaderInfoView || id == kSecondCsvView;
}

// The kinds whose tag a data column names.
bool takesTag(int printType)
{
    return printType == kPrintBitmap || printType == kPrintText || printType == kPrintBarcode;
}

// Packs the held keys into the engine's kMod bits; modifiers other than Shift, Ctrl and Alt are
// dropped.
int keyBits(Qt::KeyboardModifiers held)
{
    return ((held & Qt::ShiftModifier) ? kModShift : 0)
           | ((held & Qt::ControlModifier) ? kModCtrl : 0)
           | ((held & Qt::AltModifier) ? kModAlt : 0);
}

// Rounds down to a multiple of pitch, also below zero, where plain integer division would round
// towards zero. With pitch 5, 7 gives 5 and -7 gives -((7 + 4) / 5) * 5 = -10. The pitch must be
// positive, which the callers ensure with std::max(1, ...).
int floorTo(int value, int pitch)
{
    return value >= 0 ? value / pitch * pitch : -((-value + pitch - 1) / pitch) * pitch;
}

} // namespace

namespace designer {

// Describes the current test data to the binder, built afresh for each drop. With a database kind
// only the field names are filled in; title line, first row and column kinds keep their defaults.
DropBinding::DropData CKQEditorView::dropData() const
{
    DropBinding::DropData data;
    const int kind = m_engine.m_nTestDataKind;
    data.database = kind == kTestDataDbAndSample || kind == kTestDataDb;
    if (data.database) {
        for (const DBFIELD &field : m_engine.m_doc.data.m_dbFields)
            data.titles.push_back(field.m_strName);
        return data;
    }
    const DataRunState &run = m_engine.m_runState;
    data.titles = run.headingTitles;
    data.titleLine = !run.headingTitles.isEmpty();
    data.firstRow = run.sampleRecord;
    // The heading and the sample record may differ in length, so the wider one sets the column
    // count. With 3 titles, 5 values and 8 known kinds, 5 kinds are copied; with only 2 known, the
    // inner min stops at 2 and the range stays inside columnKinds.
    const qsizetype columns = std::max(data.titles.size(), data.firstRow.size());
    data.kinds.assign(run.columnKinds.begin(),
                      run.columnKinds.begin()
                          + std::min<qsizetype>(columns, qsizetype(run.columnKinds.size())));
    return data;
}

// Gathers point, keys, settings and cell into one ColumnDrop, lets DropBinding change the
// document, then leaves the follow-up to afterDrop. Without a loaded form the result is empty and
// afterDrop is not run.
DropBinding::DropResult CKQEditorView::DropDataColumns(QPoint client, int kind,
                                                       const std::vector<int> &columns, int keys)
{
    EndInPlaceEdit();
    if (!formLoaded())
        return {};
    const QPoint form = clientToForm(client);
    DropBinding::ColumnDrop drop;
    drop.point = POINT{form.x(), form.y()};
    drop.kind = kind;
    drop.columns = columns;
    drop.keys = keys;
    drop.dropBinding = m_settings.dropBinding != 0;
    drop.cellMode = m_cellMode;
    // Only cell mode fills in the cell; the dropped point is passed on unsnapped in both modes.
    if (m_cellMode) {
        const SnapSettings snap = snapSettings();
        drop.cell = SnapRectToGridCell(form.x(), form.y(), snap.xs, snap.ys,
                                       std::max(1, snap.pitchX), std::max(1, snap.pitchY));
    }
    DropBinding binder(m_engine.m_doc, m_engine.Editor(), m_engine);
    DropBinding::DropResult result = binder.DropDataColumns(drop, dropData());
    afterDrop(result);
    return result;
}

// Shared ending of both kinds of drop. A message is shown whether or not the form changed, but
// only a real change marks the form and asks for the data to be reloaded. The selection frame and
// position are refreshed in either case.
void CKQEditorView::afterDrop(const DropBinding::DropResult &result)
{
    if (!result.message.isEmpty())
        reportMessage(result.message);
    if (result.changed) {
        m_engine.SetFormChanged();
        m_engine.SetDataReloadNeeded();
    }
    m_engine.Editor().RefreshSelectionFrame();
    ShowSelectionPosition();
    changed();
}

DropBinding::DropResult CKQEditorView::DropHeaderCells(
    QPoint client, int kind, const std::vector<DropBinding::HeaderCell> &cells, int keys)
{
    EndInPlaceEdit();
    if (!formLoaded())
        return {};
    QPoint form = clientToForm(client);
    // Here the point itself is moved to the grid, unlike a column drop, which sends the raw point
    // and a cell. With a pitch of 10, x = 27 becomes 20 and x = -3 becomes -10.
    if (m_cellMode) {
        const SnapSettings snap = snapSettings();
        form = QPoint(floorTo(form.x(), std::max(1, snap.pitchX)),
                      floorTo(form.y(), std::max(1, snap.pitchY)));
    }
    DropBinding binder(m_engine.m_doc, m_engine.Editor(), m_engine);
    DropBinding::DropResult result = binder.DropHeaderCells(
        POINT{form.x(), form.y()}, kind, cells, keys, !m_engine.m_runState.headingTitles.isEmpty());
    afterDrop(result);
    setFocus();
    return result;
}

// Returns true when the drop carried one of the two data formats, even if its text could not be
// parsed, and false only when it carried neither. The drop results can be ignored here because
// afterDrop has already reported their messages.
bool CKQEditorView::dataDragEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const QPoint client = event->position().toPoint();
    const int keys = keyBits(event->modifiers());
    QString error;
    // Columns are tested first, so a drag that offers both formats is handled as columns.
    if (mime->hasFormat(QLatin1String(kDataColumnsMime))) {
        int kind = 0;
        std::vector<int> columns;
        event->acceptProposedAction();
        if (!DropBinding::ParseColumnDrag(QString::fromUtf8(mime->data(QLatin1String(kDataColumnsMime))),
                                          &kind, &columns, &error)) {
            reportMessage(error);
            return true;
        }
        DropDataColumns(client, kind, columns, keys);
        return true;
    }
    if (mime->hasFormat(QLatin1String(kHeaderCellsMime))) {
        std::vector<DropBinding::HeaderCell> cells;
        event->acceptProposedAction();
        if (!DropBinding::ParseHeaderDrag(QString::fromUtf8(mime->data(QLatin1String(kHeaderCellsMime))),
                                          &cells, &error)) {
            reportMessage(error);
            return true;
        }
        DropHeaderCells(client, 1, cells, keys);
        return true;
    }
    return false;
}

// Finds the 1-based data column bound to a tag, or 0 for none. Line n of the header text belongs
// to column n + 1, and a line can name several tags separated by slashes: with the lines "A" and
// "B/C", an item whose binding tag is C gives 2. The first match wins, and items containing "("
// are passed over.
int CKQEditorView::BoundColumnOfTag(const QString &tag) const
{
    // Splitting a line can yield empty items, which an empty tag might otherwise match.
    if (tag.isEmpty())
        return 0;
    const QStringList lines = SplitDistributeText(m_engine.m_doc.data.m_strDistHeader);
    for (qsizetype n = 0; n < lines.size(); ++n)
        for (const QString &item : lines[n].split(u'/'))
            if (BindingTag(item) == tag && !item.contains(u'('))
                return int(n + 1);
    return 0;
}

// The return value says whether the id is a data command; whether it can run now goes to *enabled,
// which may be null and is left untouched for other ids.
bool CKQEditorView::DataCommandEnabled(int id, bool *enabled) const
{
    if (!isDataCommand(id))
        return false;
    bool on = formLoaded();
    switch (id) {
    case kPasteExcel: {
        const QString text = clipboardDataText ? clipboardDataText()
                                               : QApplication::clipboard()->text();
        // Text without a CR LF line end, such as a single word, does not count as pasted rows.
        on = on && text.contains(QStringLiteral("\r\n"));
        break;
    }
    case kTagsFromTitles: {
        bool any = false;
        // One suitable object in the selection is enough; tagsFromTitles skips the others.
        for (const CDrawObj *object : m_engine.Editor().Selection())
            any = any || takesTag(object->m_nPrintType);
        on = on && any && !m_engine.m_runState.headingTitles.isEmpty();
        break;
    }
    case kTestData: {
        const int type = m_engine.m_doc.control.m_nCtrlFormType;
        on = on && type != 3 && type != 4;
        break;
    }
    // RunDataCommand calls toggleDataInfoWindow without testing it, so it relies on this check.
    case kHeaderInfoView:
    case kSecondCsvView: on = on && bool(toggleDataInfoWindow); break;
    default: break;
    }
    if (enabled)
        *enabled = on;
    return true;
}

// False means the id belongs elsewhere. A disabled data command still returns true: it is consumed
// and does nothing.
bool CKQEditorView::RunDataCommand(int id)
{
    bool enabled = false;
    if (!DataCommandEnabled(id, &enabled))
        return false;
    if (!enabled)
        return true;
    EndInPlaceEdit();
    switch (id) {
    case kTagSearch: searchTag(); break;
    case kTagsFromTitles: tagsFromTitles(); break;
    case kTestData: openTestData(); break;
    case kPasteExcel: pasteExcelData(); break;
    case kHeaderInfoView: toggleDataInfoWindow(0); break;
    case kSecondCsvView: toggleDataInfoWindow(1); break;
    default: break;
    }
    changed();
    return true;
}

void CKQEditorView::searchTag()
{
    FormEditor &editor = m_engine.Editor();
    TagSearch start;
    // The dialog starts with a text only when exactly one object is selected. A stamp's tag gets a
    // suffix, so a stamp tagged A starts as "A(Tag)".
    if (editor.Selection().size() == 1) {
        CDrawObj *object = editor.Selection().front();
        if (const QString *tag = editfields::TagOf(object)) {
            if (takesTag(object->m_nPrintType))
                start.text = *tag;
            else if (object->m_nPrintType == kPrintStamp)
                start.text = *tag + QStringLiteral("(Tag)");
        }
    }
    CDistriconnectKensakuDlg dialog(start, this);
    SearchDialogSetup setup;
    setup.mode = 1;
    setup.candidates = [this](int) { return FormTagCandidates(m_engine.m_doc); };
    dialog.SetUp(setup);
    const bool ok = runTagSearchDialog ? runTagSearchDialog(dialog)
                                       : dialog.exec() == QDialog::Accepted;
    const TagSearch search = dialog.search();
    if (!ok || search.text.isEmpty())
        return;
    editor.SelectByTag(search.text);
    // The distributor's column lines: the first reference named by the text.
    m_lastSearchColumn = 0;
    const QStringList lines = SplitDistributeText(m_engine.m_doc.data.m_strDistHeader);
    // The outer condition ends the search once a column is found, since the break leaves only the
    // inner loop. Both the whole item and its binding tag are tried; with no match the column
    // stays 0.
    for (qsizetype n = 0; n < lines.size() && !m_lastSearchColumn; ++n)
        for (const QString &item : lines[n].split(u'/'))
            if (!item.isEmpty() && (search.Matches(item) || search.Matches(BindingTag(item)))) {
                m_lastSearchColumn = int(n + 1);
                break;
            }
    editor.RefreshSelectionFrame();
    ShowSelectionPosition();
    // Called last, so the handler sees the new selection and m_lastSearchColumn.
    if (tagSearchDone)
        tagSearchDone(search);
}

void CKQEditorView::tagsFromTitles()
{
    FormEditor &editor = m_engine.Editor();
    const QStringList &titles = m_engine.m_runState.headingTitles;
    // Lives to the end of the method, so all the renames fall within it.
    UndoStep step(m_engine.m_doc.m_undoHistory);
    bool any = false;
    // A copy: a renamed tag does not change the selection, but the setter
    // may repaint it.
    const std::vector<CDrawObj *> selection = editor.Selection();
    for (CDrawObj *object : selection) {
        const QString *tag = takesTag(object->m_nPrintType) ? editfields::TagOf(object) : nullptr;
        const int column = tag ? BoundColumnOfTag(*tag) : 0;
        // Unbound tags give 0, and the form may bind more columns than the data has titles: column
        // 5 of a file with 4 titles is left alone.
        if (column <= 0 || column > titles.size())
            continue;
        QString renamed = DropBinding::StripTagCharacters(titles[column - 1]).trimmed();
        // A title with nothing left after stripping keeps the old tag. Comparing before the
        // uniqueness step also keeps an object that already bears its title from being renumbered.
        if (renamed.isEmpty() || renamed == *tag)
            continue;
        if (editor.IsTagUsedByOther(object, renamed))
            editor.MakeUniqueTag(object, renamed, 1);
        PROPVALUE request;
        request.id = int(PropertyId::ConditionOrTag);
        request.text = renamed;
        // The call must stay to the left of ||. With the operands swapped, the first success would
        // short-circuit it for the remaining objects.
        any = editor.ApplyPropertyToObject(object, request) != 0 || any;
    }
    if (any) {
        SetModified();
        m_engine.SetFormChanged();
        m_engine.SetDataReloadNeeded();
    }
}

void CKQEditorView::openTestData()
{
    const QString path = formPath();
    if (path.isEmpty()) {
        reportMessage(QStringLiteral("ファイルが指定されていません。ファイルを開いてください。"));
        return;
    }
    QString message;
    const testdata::TestDataChoice choice = testdata::TestDataChoice::ForForm(m_engine, path, &message);
    if (!message.isEmpty())
        reportMessage(message);
    TestDataDialog dialog(choice, this);
    if (messageShown)
        dialog.messageShown = messageShown;
    // The lambda refers to the local dialog, so it must not be called after this method returns.
    // The canvas is repainted after an edit even if the dialog is then cancelled.
    dialog.editTestFile = [this, &dialog](const QString &file, bool external) {
        if (editTestDataFile)
            editTestDataFile(file, external);
        else if (external)
            platform::openWithDefaultHandler(file);
        else
            EditDataInCsvEditor(m_engine, file, &dialog);
        viewport()->update();
    };
    const bool ok = runTestDataDialog ? runTestDataDialog(dialog)
                                      : dialog.exec() == QDialog::Accepted;
    if (!ok)
        return;
    // The chosen data replaces a pasted or dropped data file.
    m_pastedData.clear();
    // Destroying the QTemporaryFile deletes it from disk, so the data path and the engine's data
    // file are emptied next, before the new choice is applied.
    m_pastedFile.reset();
    if (setDataPath)
        setDataPath(QString());
    SetDesignDataFile(m_engine, QString());
    const int kind = dialog.choice().Apply(m_engine);
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    NotifyFrame(testdata::TestDataChoice::EventOfKind(kind));
}

void CKQEditorView::pasteExcelData()
{
    const QString text = clipboardDataText ? clipboardDataText() : QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const bool append = (Modifiers().shift);
    // m_pastedData holds the whole text so far, because the file is written anew on each paste.
    // Shift with nothing pasted earlier simply starts a new text.
    if (append && !m_pastedData.isEmpty())
        m_pastedData += text;
    else
        m_pastedData = text;
    // The text is read as a data file is, with the reader's limits and
    // messages: it goes to a file of its own that the form's data names.
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath()
                                                 + QStringLiteral("/kqeditor-paste-XXXXXX.tsv"));
    if (!file->open()) {
        reportMessage(QStringLiteral("ファイルを作成できませんでした。"));
        return;
    }
    // The UTF-8 byte order mark, matching the toUtf8 text that follows.
    file->write("\xEF\xBB\xBF");
    file->write(m_pastedData.toUtf8());
    // The file stays open while it is read by name, so buffered text has to reach the disk first.
    file->flush();
    const QString path = file->fileName();
    // Keeps the file alive for as long as the engine names it, and deletes the one from the
    // previous paste. The path is taken beforehand because file is null after the move.
    m_pastedFile = std::move(file);
    if (setDataPath)
        setDataPath(path);
    SetDesignDataFile(m_engine, path);
    viewport()->update();
    if (!append)
        NotifyFrame(ViewEvent::kOpenDocumentForm);
}

// ---------------------------------------------------------------- database rows

void CKQEditorView::RequestDatabaseRows()
{
    // Asked from inside a load, often the canvas's paint: the rows are read
    // once that is over, and only one reading at a time.
    if (m_databaseRowsPending)
        return;
    // Stays set until readDatabaseRows has handed over its rows, so requests made meanwhile are
    // dropped.
    m_databaseRowsPending = true;
    // A zero timer fires once control is back in the event loop; with this as its context, it does
    // not fire if the view is gone.
    QTimer::singleShot(0, this, [this] { readDatabaseRows(); });
}

void CKQEditorView::readDatabaseRows()
{
    // One copy serves both the fetch and the handover, so the rows stay paired with the query they
    // answer even if the form's settings change during the wait.
    const DatabaseQuery query = m_engine.TestDataQuery();
    auto stop = std::make_shared<RdsStopSwitch>();
    DatabaseRows rows;
    // The server is reached off the window's thread: the canvas keeps
    // painting what it has, and the user can stop a server that does not
    // answer, as in the database dialog.
    const bool finished = uicommon::RunStoppable(
        this, QStringLiteral("データベースに問い合わせています…"),
        [&] { rows = FetchDatabaseRows(query, CShowCtrl::DesignRowLimit(), stop); },
        [stop] { stop->Stop(); });
    // Whatever had arrived before the stop is discarded, so a partial set is not taken for the
    // full data.
    if (!finished) {
        rows.result = DatabaseRows::kStopped;
        rows.rows.clear();
    }
    // Both are copied out before rows is moved into the engine.
    const int result = rows.result;
    const QString error = rows.error;
    m_engine.SetDesignDatabaseRows(query, std::move(rows));
    m_databaseRowsPending = false;
    // A stop was the user's own choice and gets no message. Failed and stopped results have still
    // been handed to the engine with their query.
    if (result != 0 && result != DatabaseRows::kStopped)
        reportMessage(error.isEmpty() ? QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽが読み込めませんでした。")
                                      : QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽが読み込めませんでした。\n") + error);
    viewport()->update();
}

} // namespace designer
