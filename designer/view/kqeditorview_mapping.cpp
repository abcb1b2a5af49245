// CKQEditorView: the mapping dialogs: the CSV data mapping (201), the
// database field mapping (7003, also after the database settings changed
// the fields) and the data objects (5001). Each dialog is filled from the
// form; OK hands the results to engine/edit/mappingstore, which stores
// what changed as one undo step.

#include "designer/view/kqeditorview.h"

#include "engine/edit/formeditor.h"
#include "engine/edit/mappingstore.h"
#include "engine/model/formdocument.h"
#include "engine/run/showctrl.h"
#include "ui/data/csveditdialog.h"
#include "ui/data/dbdistributedialog.h"
#include "ui/data/distributedialog.h"
#include "ui/data/mappingform.h"

namespace designer {

namespace {

constexpr int kDistribute = 201;
constexpr int kDbDistribute = 7003;
constexpr int kDataObjects = 5001;

// While the mapping dialog is open its "CSVﾌｧｲﾙ表示" opens the form's data
// in the CSV editor, for this view's engine.
class CsvEditorForDialog {
public:
    // SetCsvEditorHook returns the hook it replaces; keeping that one lets the destructor put it
    // back on every way out of the scope. The lambda holds the engine by reference, so the engine
    // must outlive this object.
    explicit CsvEditorForDialog(CShowCtrl &engine)
        : m_previous(CDistribute::SetCsvEditorHook([&engine](QWidget *parent, const QString &path) {
              EditDataInCsvEditor(engine, path, parent);
          }))
    {
    }
    ~CsvEditorForDialog() { CDistribute::SetCsvEditorHook(m_previous); }
    // A copy would restore the previous hook a second time, possibly while the original still
    // needs its own in place.
    CsvEditorForDialog(const CsvEditorForDialog &) = delete;
    CsvEditorForDialog &operator=(const CsvEditorForDialog &) = delete;

private:
    CDistribute::CsvEditorHook m_previous;
};

} // namespace

bool CKQEditorView::MappingCommandEnabled(int id, bool *enabled) const
{
    if (id != kDistribute && id != kDbDistribute && id != kDataObjects)
        return false;
    bool on = formLoaded();
    // Both mappings need an ordinary form (m_nCtrlFormType 0); the data objects are open to every
    // loaded form.
    if (id != kDataObjects)
        on = on && m_engine.m_doc.control.m_nCtrlFormType == 0;
    if (enabled)
        *enabled = on;
    return true;
}

bool CKQEditorView::RunMappingCommand(int id)
{
    bool enabled = false;
    if (!MappingCommandEnabled(id, &enabled))
        return false;
    if (!enabled)
        return true;
    bool changedForm = false;
    switch (id) {
    case kDistribute: changedForm = openDistribute(); break;
    case kDbDistribute: changedForm = openDbDistribute(); break;
    default: changedForm = openDataObjects(); break;
    }
    // The open functions have already told the engine about the change, so what remains is the
    // view's modified mark and the repaint.
    if (changedForm) {
        SetModified();
        viewport()->update();
    }
    changed();
    return true;
}

// Returns true only if the mapping was accepted and something was stored; a cancel, or an OK
// without differences, leaves the engine's flags and test data as they were.
bool CKQEditorView::openDistribute()
{
    FormDocument &doc = m_engine.m_doc;
    const DistributeValues before = ReadDistributeValues(doc);
    const mapping::MappingForm form = mapping::MappingForm::FromDocument(doc);
    const QStringList titles = mapping::ReadTestDataTitles(
        form.testDataPath, doc.data.m_nDistSkipLines > 0, doc.options.m_nTextDataType);
    // Breaks made by other means lock the edit; the stored columns stay.
    const int locked = m_engine.HasDataBreak(1);
    // With a lock the dialog sees no break columns. Stored breaks of {2, -1, -1, -1}, for
    // instance, are shown as four times -1, and before keeps the real ones.
    DistributeValues shown = before;
    if (locked)
        shown.breaks = {-1, -1, -1, -1};
    // Must stay alive while the dialog runs, as its destructor takes the CSV editor hook away
    // again. An unnamed temporary would do so at the end of this statement.
    const CsvEditorForDialog csvEditor(m_engine);
    CDistribute dialog(this);
    dialog.SetData(shown, titles.join(QStringLiteral("\r\n")), form, locked);
    const bool accepted = runDistributeDialog ? runDistributeDialog(dialog)
                                              : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return false;
    DistributeValues after = dialog.GetData();
    // Puts the stored columns back. Without this the four -1 shown under the lock would be written
    // to the form and erase the 2 of the example.
    if (locked)
        after.breaks = before.breaks;
    if (!ApplyDistributeValues(m_engine.Editor(), doc, after))
        return false;
    // These steps follow the store because they work from the stored mapping; run earlier, the
    // header would be reread with the old values.
    m_engine.RereadDistributeHeader();
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    m_engine.LoadTestData(formPath());
    return true;
}

// Reached from its own command and from the database settings after a field or SQL change. It sets
// the engine's flags itself but leaves SetModified to the command handlers.
bool CKQEditorView::openDbDistribute()
{
    FormDocument &doc = m_engine.m_doc;
    DbMappingLists lists = ReadDbMapping(doc);
    const int locked = m_engine.HasDataBreak(2);
    CDbDistribute dialog(this);
    dialog.SetData(lists.fieldNames, lists.references, lists.setFields,
                   locked ? std::array<int, 4>{-1, -1, -1, -1} : doc.data.m_nDbBreak,
                   doc.data.m_nDbSlide, mapping::MappingForm::FromDocument(doc), locked);
    const bool accepted = runDbDistributeDialog ? runDbDistributeDialog(dialog)
                                                : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return false;
    // Field names are not taken back from the dialog: lists still carries those read from the
    // form, and just the references and set fields are replaced.
    lists.references = dialog.logic().References();
    lists.setFields = dialog.logic().SetFields();
    // Under a lock the breaks come from the document, not from the dialog, which was shown -1 for
    // all four. The shifts are not covered by the lock and are always taken from the dialog.
    const std::array<int, 4> breaks = locked ? doc.data.m_nDbBreak : dialog.logic().Breaks();
    if (!ApplyDbMapping(m_engine.Editor(), doc, lists, breaks, dialog.logic().Shifts()))
        return false;
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    return true;
}

bool CKQEditorView::openDataObjects()
{
    FormDocument &doc = m_engine.m_doc;
    CDataObjDlg dialog(this);
    dialog.SetObjects(doc);
    const bool accepted = runDataObjectDialog ? runDataObjectDialog(dialog)
                                              : dialog.exec() == QDialog::Accepted;
    // OK alone is not enough: without an edit in the dialog nothing is stored and no undo step
    // arises.
    if (!accepted || !dialog.logic().Modified())
        return false;
    // A reference into the dialog, valid because the dialog lives until the function returns.
    // Deleted tags and renames go along with the objects, as the final list alone cannot tell a
    // rename from a deletion plus a new object.
    const mapping::CDataObjLogic &logic = dialog.logic();
    if (!ApplyDataObjects(m_engine.Editor(), doc, logic.Objects(), logic.GetDeletedTags(),
                          logic.Renames()))
        return false;
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    return true;
}

} // namespace designer
