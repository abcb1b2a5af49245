// CShowCtrl: construction, teardown and the resets between forms and runs.

#include "engine/run/showctrl.h"

#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/run/objectkinds.h"
#include "platform/version.h"

#include <algorithm>

CShowCtrl::CShowCtrl()
{
    m_doc.header.m_szProductVersion = platform::productVersionText().left(99);
    m_doc.header.m_szEditorVersion = m_doc.header.m_szProductVersion;
    m_doc.m_pOwner = this;
    // Every recorded change marks the designer's form changed (no view in
    // the control: nothing to mark).
    m_doc.m_undoHistory.onRecord = [this] {
        if (m_doc.m_pView)
            m_doc.m_pView->SetModified();
    };
    ResetFormState();
    // The designer's edit box shows a text field's value from the loaded data.
    m_editor.SetShownTextSource([this](const CDrawObj &field, int page) {
        const ObjectKindDescriptor *kind = Kinds().Find(&field);
        return kind && kind->rowText ? kind->rowText(field, m_rowValues, page) : QString();
    });
}

CShowCtrl::~CShowCtrl()
{
    ClearFormSettingsRecord();
    ClearForm();
    ClearUndoHistory();
    m_doc.m_pOwner = nullptr;
}

void CShowCtrl::ClearFormSettingsRecord()
{
    m_doc.control = ControlFormSettings{};
    m_strCtrlDataPath.clear();
    m_strDocumentPath.clear();
    m_strOutputFolder.clear();
    m_bCtrlDataLoaded = 0;
    m_nFormPosition = -1;
    m_nCtrlFormIndex = -1;
    m_nPageNumberBase = 1;
}

void CShowCtrl::ClearForm()
{
    ReplaceForm(m_doc.control.m_nCtrlFormType == 4);
    StartFormRun();
}

void CShowCtrl::ReplaceForm(bool keepFonts)
{
    m_doc.header.m_bFormLoaded = 0;
    ClearUndoHistory();
    m_editor.DeleteListedObjects();
    DeleteFormObjects();
    m_doc.ResetForm(keepFonts);
    m_nDistRecordCounter = 0;
    m_nDistRecordCounter2 = 0;
    ClearRunLists();
}

void CShowCtrl::StartFormRun()
{
    static_cast<FormRunState &>(*this) = FormRunState{};
    // Held apart: the pool is not copied, and the cache may be remembering
    // for a reader in progress; both let go of the form before.
    m_valuePool.Release();
    m_feedCache.Forget();
    ResetRun();
    ResetFormState();
}

void CShowCtrl::DeleteFormObjects()
{
    // The selection only refers to objects: it goes first.
    m_editor.ForgetFormObjects();
    m_referenceIndex.reset();
    m_drawMarks.Clear();
    m_rowValues.Clear();
    m_doc.DeleteObjects();
    m_recordMarks.clear();
    m_recordMarks.shrink_to_fit();
}

void CShowCtrl::ResetRun()
{
    m_nLadderPageCount = 0;
    m_nLastPageDrawn = 0;
    m_bDrawnOnce = 0;
    m_nRecordCounter = 0;
    m_bRecordOpen = 0;
    m_nDesignRecordCounter = 0;
    m_bDataRun = 0;
    m_nDistRecordCounter = 0;
    m_nDistRecordCounter2 = 0;
    m_nLoadedTableRecords = 0;
    m_bCrossCutTold = 0;
    m_nGridPageCountMax = 0;
    m_nGridReserve = 0;
    m_bDataReloadNeeded = 1;
    m_nStartingPage = -999;

    m_recordMarks.assign(kRecordMarkStep, 0);

    const ObjectKindRegistry &kinds = EngineObjectKinds();
    m_rowValues.Clear();
    for (CDrawObj *object : m_doc.m_objects) {
        if (const ObjectKindDescriptor *kind = kinds.Find(object)) {
            if (kind->clearRun)
                kind->clearRun(*object);
            if (kind->clearRows)
                kind->clearRows(*object, m_rowValues);
        }
        object->m_bDataReceived = 0;
    }
    for (CDataObj *object : m_doc.m_dataObjects) {
        object->ClearRowValues(m_rowValues);
        object->m_bDataReceived = 0;
    }
    pInfo.nDataObjectCount = 0;
    pInfo.nLastAppendedRow = 0;

    // The feeding state of the run: sub-CSV tables, keys, the filter's
    // previous record, the sheets counted for the last run.
    m_bHasData = 0;
    m_nDbRecordCounter = 0;
    for (FixedRows &set : m_fixedRows)
        set = FixedRows{};
    m_strBreakKey.clear();
    m_strSlideKey.clear();
    m_strDbKey.clear();
    m_previousRecord.clear();
    m_groupValues.clear();
    m_valuePool.Release();
    m_bFilterErrorShown = 0;
    m_strFilterChecked.clear();
    m_sheets.clear();
}

void CShowCtrl::GrowRecordMarks()
{
    const bool tableCount = m_doc.layout.m_nSheetType == 0 || m_doc.layout.m_nSheetType == 4 || m_doc.layout.m_nSheetType == 9;
    const int count = tableCount ? m_nLoadedTableRecords : m_nRecordCounter;
    if (count < int(m_recordMarks.size()) - 10)
        return;
    // Grown in whole steps of 10000 bytes, keeping the marks already set.
    const long long wanted =
        count < -10 ? 0 : (static_cast<long long>(count) + 10010) / kRecordMarkStep * kRecordMarkStep;
    if (wanted > static_cast<long long>(m_recordMarks.size()))
        m_recordMarks.resize(size_t(wanted), 0);
}

void CShowCtrl::ClearRunLists()
{
    m_nTotalPages = 0;
    m_nLadderPageCount = 0;
}
