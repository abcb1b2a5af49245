// CKQEditorView: the data dialogs of the form's data settings: database
// settings (7002), CSV read-edit (32870), a second CSV file (32865), the
// data-read options (32844) and the character code of the data files (9064,
// and its how-to twin 9050). Each dialog works on values read from the form;
// OK hands them to engine/edit/datasettings, which stores what changed.

#include "designer/view/kqeditorview.h"

#include "engine/edit/datasettings.h"
#include "engine/edit/formeditor.h"
#include "engine/model/formdocument.h"
#include "engine/run/showctrl.h"
#include "ui/data/addcsvdialogs.h"
#include "ui/data/csvremakedialog.h"
#include "ui/data/dbaccessdialog.h"
#include "ui/data/smalldatadialogs.h"

namespace designer {

namespace {

constexpr int kDatabaseSettings = 7002;
constexpr int kCsvRemake = 32870;
constexpr int kTwoCsvFiles = 32865;
constexpr int kReadOptions = 32844;
constexpr int kCharCode = 9064;
constexpr int kCharCodeHowTo = 9050;

bool isDataDialogCommand(int id)
{
    return id == kDatabaseSettings || id == kCsvRemake || id == kTwoCsvFiles
           || id == kReadOptions || id == kCharCode || id == kCharCodeHowTo;
}

} // namespace

// The return value says whether the id is one of these dialogs; whether it may run now goes to
// *enabled. For a foreign id *enabled is left untouched, and a null pointer is accepted by callers
// that need just the ownership answer.
bool CKQEditorView::DataDialogCommandEnabled(int id, bool *enabled) const
{
    if (!isDataDialogCommand(id))
        return false;
    const FormDocument &doc = m_engine.m_doc;
    const int control = doc.control.m_nCtrlFormType;
    bool on = formLoaded();
    // Each case narrows formLoaded(). With m_nCtrlFormType 2, for example, CSV read-edit stays on
    // (2 is not 3) while the second CSV file, the database settings and both character-code ids go
    // off, since they need 0. The read options need nothing beyond a loaded form.
    switch (id) {
    case kCsvRemake: on = on && control != 3; break;
    case kTwoCsvFiles: on = on && doc.layout.m_nSheetType != 1 && control == 0; break;
    case kReadOptions: break;
    default: on = on && control == 0; break;
    }
    if (enabled)
        *enabled = on;
    return true;
}

bool CKQEditorView::RunDataDialogCommand(int id)
{
    bool enabled = false;
    if (!DataDialogCommandEnabled(id, &enabled))
        return false;
    // A known but disabled command still returns true, so the caller takes it as handled and does
    // not pass the id on.
    if (!enabled)
        return true;
    bool changedForm = false;
    switch (id) {
    case kDatabaseSettings: changedForm = openDatabaseSettings(); break;
    case kCsvRemake: changedForm = openCsvRemake(); break;
    case kTwoCsvFiles: changedForm = openTwoCsvFiles(); break;
    case kReadOptions: {
        CDataReadOptionDlg dialog(this);
        dialog.SetOptions(ReadDataReadOptions(m_engine.m_doc));
        // The order of the && matters: the Apply call writes to the form, so it must not run
        // before the dialog was accepted.
        changedForm = dialog.exec() == QDialog::Accepted
                      && ApplyDataReadOptions(m_engine.m_doc, dialog.GetOptions()) != 0;
        break;
    }
    default: {
        CReadMojiCodeDlg dialog(this);
        dialog.SetCode(m_engine.m_doc.options.m_nTextDataType);
        changedForm = dialog.exec() == QDialog::Accepted
                      && ApplyTextDataType(m_engine.m_doc, dialog.GetCode()) != 0;
        break;
    }
    }
    // The open functions report a change but do not mark the view modified themselves, so each
    // caller has to. runHelpFunction, which calls openCsvRemake directly, repeats these same four
    // steps.
    if (changedForm) {
        m_engine.SetFormChanged();
        m_engine.SetDataReloadNeeded();
        SetModified();
        viewport()->update();
    }
    changed();
    return true;
}

// Returns true when the form differs afterwards, not when OK was pressed. The result of the field
// mapping opened from here is dropped: it is reached only with outcome.changed already true, so
// the caller marks the form in any case.
bool CKQEditorView::openDatabaseSettings()
{
    const DatabaseValues before = ReadDatabaseValues(m_engine.m_doc);
    // Read before the dialog is built, because the dialog receives the engine itself and can write
    // this flag directly. Read any later, the comparison at the end could miss the change.
    const int companionBefore = m_engine.m_doc.data.m_bConnectInQva;
    CDBDlg dialog(m_engine, this);
    // Empty values are not passed on, so the dialog keeps whatever it starts with for them.
    if (!before.connect.isEmpty())
        dialog.SetConnectString(before.connect);
    if (!before.sql.isEmpty())
        dialog.SetSql(before.sql);
    if (!before.where.isEmpty())
        dialog.SetWhere(before.where);
    for (const QString &name : before.fields)
        dialog.AddFieldName(name);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const DatabaseValues after{dialog.GetConnectString(), dialog.GetSql(), dialog.GetWhere(),
                               dialog.GetFieldNames()};
    const DatabaseOutcome outcome = ApplyDatabaseValues(m_engine.Editor(), m_engine.m_doc, after);
    if (!outcome.refusal.isEmpty())
        reportMessage(outcome.refusal);
    // A changed field list or SQL goes on to the field mapping at once.
    if (outcome.changed && outcome.refusal.isEmpty() && !m_engine.m_doc.data.m_dbFields.empty())
        openDbDistribute();
    // The companion-file flag is the dialog's own write: saving carries it.
    return outcome.changed || m_engine.m_doc.data.m_bConnectInQva != companionBefore;
}

bool CKQEditorView::openCsvRemake()
{
    const FormDocument &doc = m_engine.m_doc;
    // Besides the stored values the dialog is told three facts: sheet type 1, a first break column
    // that is set (-1 means none), and at least one added CSV file.
    CCsvDataRemake dialog(ReadCsvRemakeValues(doc), doc.layout.m_nSheetType == 1,
                          doc.data.m_nDistBreak[0] != -1, doc.data.m_nAddCsvCount > 0, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const CsvRemakeOutcome outcome =
        ApplyCsvRemakeValues(m_engine.Editor(), m_engine.m_doc, dialog.GetSettings());
    if (outcome.rearrangeSwitchedOn)
        reportMessage(QStringLiteral("CSVデータの列並び順が「.RMK」ファイル情報で変更可能です。"));
    return outcome.changed;
}

bool CKQEditorView::openTwoCsvFiles()
{
    CAddCsvTypeDlg dialog(CurrentAddCsvType(m_engine.m_doc), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const AddCsvTypeOutcome outcome =
        ApplyAddCsvType(m_engine.Editor(), m_engine.m_doc, dialog.GetValue());
    // The refusal and the cleared sort are tested independently of each other and of
    // outcome.changed, so either message can appear whatever the function returns.
    if (!outcome.refusal.isEmpty())
        reportMessage(outcome.refusal);
    if (outcome.sortCleared)
        reportMessage(QStringLiteral("ソートの設定は解除されました。"));
    return outcome.changed;
}

} // namespace designer
