#pragma once
// The print-object classes: page number, line family, free line, image,
// static text, data text field, barcode, approval stamp, hidden data object
// and tile. Each keeps its attribute record (printrecords.h) beside the
// editor's rectangle of CDrawObj; SetPrintRect carries the one into the other.
// The engine owns the objects and dispatches on the print type; the classes
// add no virtual operation.
//
// Construction: (engine) for a new object with the class defaults, (record,
// engine) for an object read from a form file, and CopyFrom for paste and
// duplicate.

#include "engine/model/drawobj.h"
#include "engine/model/printrecords.h"
#include "engine/model/propaccess.h"
#include "engine/model/objectowner.h"
#include "engine/model/printinfo.h"
#include "engine/model/rowlist.h"
#include "engine/model/rowvalues.h"
#include "engine/model/undo.h"

#include <QString>

#include <memory>
#include <vector>

class TextDevice;

// True when `inner` lies wholly inside `outer`, borders included (y up).
bool RectInsideRect(const RECT &outer, const RECT &inner);

// What every print object keeps besides the CDrawObj geometry: its record, the
// form that holds it (its owner, not owned; null for a loose object) and its
// undo recorder, which appends to the owner's undo list.
template <class Base, class Record>
class CPrintObj : public Base {
public:
    Record m_data;
    FormObjectOwner *m_pEngine = nullptr;
    CUndoItem m_undo;

protected:
    void initFromEngine(FormObjectOwner *engine, int printType, int objectKind)
    {
        m_pEngine = engine;
        m_undo.SetHistory(engine ? &engine->UndoList() : nullptr);
        this->m_nPrintType = printType;
        this->m_nObjectKind = objectKind;
    }
    void initFromRecord(const Record &record, FormObjectOwner *engine, int printType, int objectKind)
    {
        m_data = record;
        initFromEngine(engine, printType, objectKind);
        if constexpr (requires { record.m_rcPrint; })
            this->m_rect = m_data.m_rcPrint;
        updateAnchored();
    }
    void copyCommon(const CPrintObj &other)
    {
        m_data = other.m_data;
        initFromEngine(other.m_pEngine, other.m_nPrintType, other.m_nObjectKind);
        this->m_rect = other.m_rect;
        updateAnchored();
    }
    void updateAnchored() { this->m_bTableAnchored = m_data.m_nTablePos != 0 ? 1 : 0; }
};

class CPagePrntObj : public CPrintObj<CDrawRect, PAGE_PRNT_DATA> {
public:
    explicit CPagePrntObj(FormObjectOwner *engine);
    CPagePrntObj(const PAGE_PRNT_DATA &record, FormObjectOwner *engine);
    int CopyFrom(const CPagePrntObj &other);

    void SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info);
    int SetProperty(const PROPVALUE &request);
    int SetColor(int subId, COLORREF colour);
    void RecordUndo(int kind, int extra, FormObjectOwner *engine);
    void ApplyUndo(FormObjectOwner *engine, int kind);
};

class CLinePrntObj : public CPrintObj<CDrawRect, LINE_PRNT_DATA> {
public:
    explicit CLinePrntObj(FormObjectOwner *engine);
    CLinePrntObj(const LINE_PRNT_DATA &record, FormObjectOwner *engine);
    int CopyFrom(const CLinePrntObj &other);

    void SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info);
    int SetProperty(const PROPVALUE &request);
    int SetColor(int subId, COLORREF colour);
    void RecordUndo(int kind, int extra, FormObjectOwner *engine);
    void ApplyUndo(FormObjectOwner *engine, int kind);
};

class CPolyLinePrntObj : public CPrintObj<CDrawPoly, POLYLINE_PRNT_DATA> {
public:
    explicit CPolyLinePrntObj(FormObjectOwner *engine);
    CPolyLinePrntObj(const POLYLINE_PRNT_DATA &record, FormObjectOwner *engine);
    // Every field but the undo snapshots, which belong to the original's steps.
    CPolyLinePrntObj(const CPolyLinePrntObj &other);
    int CopyFrom(const CPolyLinePrntObj &other);

    // The record points follow the editor points, less the table offset.
    void SetPrintPoints(const PrintInfo &info);
    // Moves both point lists without recording undo.
    void OffsetPoints(int dx, int dy, FormObjectOwner *engine);
    // Replaces the points (given on the page) with an undo snapshot of the old ones.
    void SetPoints(FormObjectOwner *engine, const std::vector<POINT> &points);
    // Moves every point by an alignment's offset, with an undo snapshot.
    void AlignPoints(int dx, int dy, FormObjectOwner *engine);
    // A point's y converted between the page (0), the table end (1) and the
    // table head (2); source 0 starts from the line's own m_nTablePos, source 1
    // from the page.
    POINT AdjustPointForArea(int x, int y, int target, int tableEnd, int tableHead,
                             int source) const;

    int SetProperty(const PROPVALUE &request);
    int SetColor(int subId, COLORREF colour);
    void RecordUndo(int kind, int extra, FormObjectOwner *engine);
    void ApplyUndo(FormObjectOwner *engine, int kind);

    std::vector<std::unique_ptr<std::vector<POINT>>> m_pointSnapshots;
    RECT m_rcBounds{};

private:
    void pushSnapshot(int kind);
    void rebuildEditorPoints(FormObjectOwner *engine);
};

class CStaticPrntObj : public CPrintObj<CDrawRect, STATIC_PRNT_DATA> {
public:
    explicit CStaticPrntObj(FormObjectOwner *engine);
    CStaticPrntObj(const STATIC_PRNT_DATA &record, FormObjectOwner *engine);
    int CopyFrom(const CStaticPrntObj &other);

    void SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info);
    int SetProperty(const PROPVALUE &request);
    int SetColor(int subId, COLORREF colour);
    void RecordUndo(int kind, int extra, FormObjectOwner *engine);
    void ApplyUndo(FormObjectOwner *engine, int kind);
    // Text setter with its own undo step.
    void SetMacroText(const QString &text);
    // Fits the frame to the text as the device measures it (a rectangle
    // request, recorded for undo); 1 when the frame changed.
    int FitToText(TextDevice &device);
};

class CStrPrntObj : public CPrintObj<CDrawRect, STR_PRNT_DATA> {
public:
    explicit CStrPrntObj(FormObjectOwner *engine);
    CStrPrntObj(const STR_PRNT_DATA &record, FormObjectOwner *engine);
    int CopyFrom(const CStrPrntObj &other);

    // Stores the value of the current data row in the run's values; 1 when a
    // new row entry was appended.
    int AddRowValue(RowValues &values, QString text, PrintInfo &info, int single) const;
    void ClearRowValues(RowValues &values) const;
    void FillSampleRows();
    // Mode 5: the last entry not above the row; 6: the first not below; other
    // modes the exact row. -1 means row 1.
    QString GetRowText(const RowValues &values, int row, int mode) const;

    void SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info);
    int SetProperty(const PROPVALUE &request);
    int SetColor(int subId, COLORREF colour);
    void RecordUndo(int kind, int extra, FormObjectOwner *engine);
    void ApplyUndo(FormObjectOwner *engine, int kind);
    // Text setters with their own undo step.
    void SetSumTags(const QString &text);
    void SetMacroTexts(const QString &macro, const QString &loadMacro);
    // Text field sheet: the operations its OK applies (textsetters.cpp). Each
    // records nothing when the text is unchanged (accumulation tags compared
    // without case) and joins an open sheet's step, so that a sheet applied to
    // several fields stays one step.
    void SetAccumulationTags(const QString &tags);
    void SetMacros(const QString &condition, const QString &loadMacro);
    // Fits the frame to the longest row value shown with `values` (the
    // sample rows when null), formatted as it will print.
    int FitToText(TextDevice &device, const RowValues *values = nullptr);

    QString m_strSample;              // first sample row instead of "!" and the tag
    RowList<STR_ITEM> m_aSampleRows;  // the design view's rows

private:
    int fitWidthToCharacters(int count);
};

class CBitmapPrntObj : public CPrintObj<CDrawRect, BITMAP_PRNT_DATA> {
public:
    explicit CBitmapPrntObj(FormObjectOwner *engine);
    CBitmapPrntObj(const BITMAP_PRNT_DATA &record, FormObjectOwner *engine);
    int CopyFrom(const CBitmapPrntObj &other);

    int AddRowValue(RowValues &values, QString text, PrintInfo &info, int single) const;
    void ClearRowValues(RowValues &values) const;
    void FillSampleRows();
    QString GetRowText(const RowValues &values, int row) const;

    void SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info);
    int SetProperty(const PROPVALUE &request);
    void RecordUndo(int kind, int extra, FormObjectOwner *engine);
    void ApplyUndo(FormObjectOwner *engine, int kind);
    void SetConditionText(const QString &text);

    RowList<STR_ITEM> m_aSampleRows;  // the design view's rows
};

class CBarCodePrntObj : public CPrintObj<CDrawRect, BARCODE_PRNT_DATA> {
public:
    explicit CBarCodePrntObj(FormObjectOwner *engine);
    CBarCodePrntObj(const BARCODE_PRNT_DATA &record, FormObjectOwner *engine);
    int CopyFrom(const CBarCodePrntObj &other);

    int AddRowValue(RowValues &values, QString text, PrintInfo &info, int single) const;
    void ClearRowValues(RowValues &values) const;
    void FillSampleRows();
    QString GetRowText(const RowValues &values, int row) const;

    void SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info);
    int SetProperty(const PROPVALUE &request);
    void RecordUndo(int kind, int extra, FormObjectOwner *engine);
    void ApplyUndo(FormObjectOwner *engine, int kind);
    void SetConditionText(const QString &text);

    RowList<STR_ITEM> m_aSampleRows;  // the design view's rows
};

class CStampPrntObj : public CPrintObj<CDrawRect, STAMP_PRNT_DATA> {
public:
    explicit CStampPrntObj(FormObjectOwner *engine);
    CStampPrntObj(const STAMP_PRNT_DATA &record, FormObjectOwner *engine);
    int CopyFrom(const CStampPrntObj &other);

    // part 1 stores the name, 2 the date.
    int AddRowValue(RowValues &values, int part, const QString &text, PrintInfo &info,
                    int single) const;
    void ClearRowValues(RowValues &values) const;
    void FillSampleRows();
    // The name of the row.
    QString GetRowText(const RowValues &values, int row) const;

    void SetPrintRect(int left, int top, int right, int bottom, const PrintInfo &info);
    int SetProperty(const PROPVALUE &request);
    int SetColor(int subId, COLORREF colour);
    void RecordUndo(int kind, int extra, FormObjectOwner *engine);
    void ApplyUndo(FormObjectOwner *engine, int kind);
    void SetConditionText(const QString &text);

    RowList<STAMP_ITEM> m_aSampleRows;  // the design view's rows
};

class CDataObj : public CDrawRect {
public:
    CDataObj();
    explicit CDataObj(const DATA_PRNT_DATA &record);

    int AddRowValue(RowValues &values, const QString &text, PrintInfo &info) const;
    void ClearRowValues(RowValues &values) const;
    // -1 means the last entry.
    QString GetDataText(const RowValues &values, int row) const;
    void ApplyUndo(FormObjectOwner *engine, int kind);

    DATA_PRNT_DATA m_data;
    CUndoItem m_undo;
};

class CTyleObject : public CDrawRect {
public:
    CTyleObject(int tileNo, int left, int top, int right, int bottom);

    // Refills the member list from the engine's object list.
    void CollectMembers();
    // Moves the tile and every member collected last.
    void SetPrintRect(int left, int top, int right, int bottom);
    int SetProperty(const PROPVALUE &request);
    void RecordUndo(int kind, int extra, FormObjectOwner *engine);
    void ApplyUndo(FormObjectOwner *engine, int kind);

    int m_nTileNo = 0;               // the designer shows number + 1
    RECT m_rcTile{};
    FormObjectOwner *m_pEngine = nullptr;  // the form's owner; set when read or first drawn
    std::vector<CDrawObj *> m_members;  // members of the engine's object list
    CUndoItem m_undo;
};

// Calls fn with the object as its own print-object class, chosen by its print
// type; false (fn not called) when the object is of no print-object class.
template <class Fn>
bool VisitPrintObject(CDrawObj *object, Fn &&fn)
{
    auto as = [&](auto *typed) {
        if (!typed)
            return false;
        fn(*typed);
        return true;
    };
    if (!object)
        return false;
    switch (object->m_nPrintType) {
    case kPrintData: return as(dynamic_cast<CDataObj *>(object));
    case kPrintLine: return as(dynamic_cast<CLinePrntObj *>(object));
    case kPrintPolyLine: return as(dynamic_cast<CPolyLinePrntObj *>(object));
    case kPrintPage: return as(dynamic_cast<CPagePrntObj *>(object));
    case kPrintBitmap: return as(dynamic_cast<CBitmapPrntObj *>(object));
    case kPrintStatic: return as(dynamic_cast<CStaticPrntObj *>(object));
    case kPrintText: return as(dynamic_cast<CStrPrntObj *>(object));
    case kPrintBarcode: return as(dynamic_cast<CBarCodePrntObj *>(object));
    case kPrintTile: return as(dynamic_cast<CTyleObject *>(object));
    case kPrintStamp: return as(dynamic_cast<CStampPrntObj *>(object));
    default: return false;
    }
}

// The rows an object shows with the run's values: the run's own, or the
// design view's sample rows while the run has not touched the object.
const RowVector<STR_ITEM> &ShownRows(const RowValues &values, const CStrPrntObj &object);
const RowVector<STR_ITEM> &ShownRows(const RowValues &values, const CBitmapPrntObj &object);
const RowVector<STR_ITEM> &ShownRows(const RowValues &values, const CBarCodePrntObj &object);
const RowVector<STAMP_ITEM> &ShownRows(const RowValues &values, const CStampPrntObj &object);
const RowVector<STR_ITEM> &ShownRows(const RowValues &values, const CDataObj &object);
// Whether the run keeps one value of the object for the whole run.
bool SingleRowValue(const RowValues &values, const CDrawObj &object);

// The printing rectangle of a print object of print types 1, 3-7 and 13, or null.
RECT *PrintRectOf(CDrawObj *object);
// The undo recorder of any print object, or null for the other classes.
CUndoItem *UndoRecorderOf(CDrawObj *object);
// Whether two objects of the same class hold equal geometry, codes and records
// (fonts compared as pointers): the kind's own comparison.
bool SameObjectContent(const CDrawObj &a, const CDrawObj &b);
// The comparison of the print-record classes of this file.
bool SameRecordContent(const CDrawObj &a, const CDrawObj &b);
// The comparison of kinds that keep no print record: the same place, codes and
// style, and the same text written by the kind.
bool SameWrittenContent(const CDrawObj &a, const CDrawObj &b);
// The same across two forms, fonts compared by their number in each
// form's font table (a form read twice).
bool SameObjectContent(const CDrawObj &a, const FormObjectOwner &engineA, const CDrawObj &b,
                       const FormObjectOwner &engineB);
