#pragma once
// CShowCtrl, the form engine: one object per loaded form. It owns the form's
// settings as read from the form file, its objects and fonts, the selection the
// designer edits, and the state of one output run. The designer's view and the
// control each keep one; the form reader and writer fill and read the settings
// below directly, and later parts of the engine add their operations here.
//
// Implementation files by concern: showctrl.cpp (construction and the resets),
// showctrl_objects.cpp (object list, selection, geometry services),
// showctrl_undo.cpp (property requests and undo), showctrl_fonts.cpp (the font
// table), showctrl_layout.cpp (ladder groups, grouped selections, small accessors),
// showctrl_pens.cpp (the pen cache).

#include "engine/model/distsettings.h"
#include "engine/image/imagelist.h"
#include "engine/image/imageload.h"
#include "engine/device/pencache.h"
#include "engine/macro/macrocheckhost.h"
#include "engine/model/designhost.h"
#include "engine/model/propaccess.h"
#include "engine/model/undo.h"
#include "engine/model/formrecords.h"
#include "engine/model/printinfo.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDrawObj;
class CFDC;
class CDataObj;
class CTyleObject;
class CFont;
class CMacroChecker;
class CFDC;
class CPen;

class CShowCtrl : public MacroCheckHost {
public:
    static constexpr int kMaxFonts = 256;
    static constexpr int kGroupSelectLists = 200;
    static constexpr int kRecordMarkStep = 10000;
    static constexpr int kMaxFormVersionLength = 20;

    CShowCtrl();
    virtual ~CShowCtrl();
    CShowCtrl(const CShowCtrl &) = delete;
    CShowCtrl &operator=(const CShowCtrl &) = delete;

    // ---- resets ---------------------------------------------------------------
    // Empties the form's settings before another form is read.
    void ClearFormSettingsRecord();
    void ClearControlFormSettings();
    // Deletes the loaded form: fonts (kept for control-form type 4), objects,
    // undo history, data settings and ladder pages and groups.
    void ClearForm();
    // Deletes every object of the object, data-object, tile and deleted lists.
    void DeleteFormObjects();
    // Deletes the objects of the side lists (the designer's copies).
    void DeleteListedObjects();
    // Starts a new run: counters, record marks and every object's row values.
    void ResetRun();
    // Makes room for the mark byte of the next record.
    void GrowRecordMarks();
    // Empties the run-time page lists (called after a save).
    void ClearRunLists();

    // ---- objects --------------------------------------------------------------
    // Appends a new object, selects it and records its creation in a new step.
    void AddObject(CDrawObj *object);
    // Takes an object out of the object list and the selection without deleting
    // it; its former index from the bottom, or -1.
    int RemoveObject(CDrawObj *object);
    // Puts an object back at an index counted from the bottom (the end when past it).
    void RestoreZOrder(int index, CDrawObj *object);
    // Replaces (add 0) or extends (add 1) the selection; null with add 0 clears it.
    void Select(CDrawObj *object, int add);
    int IsSelected(const CDrawObj *object) const;
    void RemoveFromSelection(CDrawObj *object);
    // Repaints the screen area of one object (no redraw by itself).
    void InvalidateObject(CDrawObj *object);
    // Writes the object's editor rectangle back into its print record after a
    // move or resize, by print type; 1 when the layout must be prepared again.
    int RedrawObject(CDrawObj *object);
    // A table handle of a grid, table or cross table was dragged.
    void OnTableHandleMoved(CDrawObj *object, int handle);
    // Form units to view pixels and back, in place.
    void LogicalToDevicePoint(POINT *point) const;
    void DeviceToLogicalRect(RECT *rect) const;
    // Fills the design view's sample rows of every data-bound object.
    void FillSampleData();
    // The object at a 0-based place of the object list, or null.
    CDrawObj *ObjectAt(int index) const;

    // ---- property requests and undo -----------------------------------------
    // Opens a step and hands the request to every selected object; 1 when any
    // object changed (a step that changed nothing is given back).
    int ApplyPropertyToSelection(PROPVALUE *request);
    // Hands one request to one object by its print type.
    int ApplyPropertyToObject(CDrawObj *object, const PROPVALUE &request);
    // Records an object-level change (1 created, 2 deleted, 3 moved, 4 resized,
    // 5 resized by handle 9, 12 z-order) through the object's own recorder.
    // Code 2 takes a removed object into the deleted-objects list (owned).
    void RecordObjectChange(CDrawObj *object, int code, int value);
    // Undoes one entry of the undo list.
    void UndoEntry(int step, int kind, int value, CDrawObj *object);
    // Undoes every entry of the newest step; the number of entries undone.
    int UndoLastStep();
    // Empties the global undo list and every recorder of this form.
    void ClearUndoHistory();
    // The data settings follow a renamed tag. Nothing is bound to tags until
    // the data layer arrives, so these only keep their place in the protocol.
    void ApplyDataObjectSetting(const QString &oldTag, const QString &newTag, int step);
    void ApplyDataObjectLines(const QString &oldTag, const QString &newTag, int step);
    void ReleaseImageReference(const QString &oldName, int step);

    // ---- fonts ----------------------------------------------------------------
    // Takes ownership of a made font and appends it; its number, or -1 when the
    // table is full (the font is then deleted).
    int AppendFont(CFont *font, int addedLeading = 0);
    // The place of a font in the table, -1 when it is not there.
    int FindFontIndex(const CFont *font) const;
    // The font a number from a file or a record names: -1 the default font, a
    // number outside the table null.
    CFont *FontAt(int index) const;
    int FontCount() const { return int(m_fontTable.size()); }
    int FontLeading(int index) const;
    // The first font of the table, or the default font when the table is empty.
    CFont *PaletteFont() const;
    CFont *DefaultFont() const { return m_pDefaultFont; }
    void DeleteFonts();
    // The height (0.1 mm) a font was made with; 0 for no font.
    static int FontHeightOf(const CFont *font);

    // ---- macro check (showctrl_macrocheck.cpp) --------------------------------
    int FindTagOwner(const QString &tag, int detailed) const override;
    int MacroCheckTableColumnCount() const override;
    // Hands the macros of every object to the checker, from the last object of
    // the list to the first, under the label of its kind.
    void CheckObjectMacros(CMacroChecker &checker) const;
    // Checks every macro of the loaded form. Mode 0 also shows the findings
    // (ShowMessage); both modes write the macro-check log of the form when
    // anything was found. The number of findings.
    int CheckMacrosAfterLoad(int mode);
    // ---- pens -------------------------------------------------------------------
    // Selects a pen of the engine's pen cache into the device (PenCache::Select);
    // returns the pen selected before.
    CPen *SelectPen(CFDC *dc, int width, int kind, COLORREF colour, int endCap, int join);
    PenCache m_pens;

    // ---- form file (engine/model/formreader*.cpp, formwriter*.cpp, objectlistcsv.cpp)
    // Reads a form file (a local path, a path relative to m_strHomePath, or an
    // http(s) URL) into this cleared engine; 1 when it held a counted section.
    // `device` may be null (no font metrics then). m_strFormFileError says why 0.
    int ReadFormFile(const QString &path, CFDC *device, int quiet);
    // Writes the form as a packed form file to `path`, or, without one, to the
    // control form's or the form's own path; 1 on success (also with no form).
    BOOL WriteFormFile(const QString &path = QString());
    // Writes the object list of the form for the view's switches (Part of the
    // designer's Save); 1 written, deleted or no form, 0 all switches off or failed.
    int WriteObjectListCsv();
    int WriteObjectListCsv(const ObjectListSwitches &switches);
    // Resolves a form path against m_strHomePath; sets m_bFromUrl and m_szFormFolder.
    void ResolveHomePath(QString &resolved, const QString &path);
    // 1 when the text holds no backslash and holds "://" or "/".
    static int IsPathOrUrl(const QString &text);
    // Appends a font made from a "@Font" record; non-zero when it was made.
    int AddFont(const QString &face, double size, int italic, int bold, int strikeOut,
                int underline, int sizeInPoints, CFDC *device);
    // Hands the stored distributor header and fixed-cell settings to the distributor.
    int SetDistributeHeaderText(const QString &text, const std::array<int, 4> &breaks,
                                const std::array<int, 4> &slides);
    int SetDistributeSettingText(const QString &text);
    // Shows a message of the engine through m_messageHandler (stderr without one).
    void ShowMessage(const QString &text) const;

    // ---- small accessors ------------------------------------------------------
    void GetPaperSize(QString *name, std::int16_t *orientation, int *height, int *width) const;
    void SetFormChanged() { m_bLayoutChanged = 1; }
    void SetDataReloadNeeded() { m_bDataReloadNeeded = 1; }
    int SetDataMargin(int x, int y);
    void SetStartingPage(int page) { m_nStartingPage = page; }
    int CollectGroupBits(int start, int kind) const;
    // Appends the objects at the comma-separated 0-based places of a line to a
    // grouped-selection list; 1 when at least one was added.
    int AddGroupSelectItems(const QString &text, int listNumber);
    int AddGroupSelectLine(const QString &line, int groupNumber);
    void UpdateGroupSelectRects(int refresh);
    int LayoutLadderGroups();
    CRaderGroup *GetLadderGroup(int n) const;

    // ============================================================ state

    // ---- host links
    DesignHost *m_pView = nullptr;   // the designer view; null in the control
    // Shows the engine's messages (a message box in the hosts).
    std::function<void(const QString &text)> m_messageHandler;
    // Asked before a form of an older editor is saved (the version warning);
    // saving goes on when it answers true or when none is set.
    std::function<bool()> m_oldVersionSaveHandler;
    QString m_strFormFileError;      // why the last form read or write failed

    // ---- form identity and header
    QString m_strFormPath;
    QString m_strHomePath;
    QString m_szFormFolder;
    QString m_szProductVersion;
    QString m_szFormVersion;         // from "@EditorVer", at most 20 characters
    QString m_szEditorVersion;       // this program's version, written to files
    int m_nEditUserVersion = 0;      // from "@EditUserVer"; 0 when the form has none
    int m_bFormLoaded = 0;
    QString m_strCtrlFormPath;
    int m_bCloudForm = 0;
    int m_bCloudAllowed = 0;
    int m_bReadOnlyForm = 0;
    int m_bFromUrl = 0;
    int m_bEncodeUrlQuery = 0;
    int m_nImageDirError = 0;
    int m_bUnsupportedContent = 0;
    int m_nReadOffsetX = 0;          // added to x values read
    int m_nReadOffsetY = 0;          // subtracted from y values read
    int m_bVersionWarned = 0;
    int m_bVersionDialogShown = 0;
    int m_bVersionDialogOff = 0;
    int m_bWarnNewerVersion = 0;

    // ---- paper and page ("@PaperSize", "@PrintSize")
    QString m_szPaperName = QStringLiteral("A4");
    std::int16_t m_nOrientation = 0;
    int m_nPaperHeight = 2970;
    int m_nPaperWidth = 2100;
    int m_bShrinkOnPrint = 0;
    COLORREF m_clrPaper = kColorNotSet;
    int m_nPaperFillArea = 0;
    int m_nFirstPageNumber = 1;
    int m_nTemplateShow = 0;
    int m_nFoldCount = 0;             // pages per sheet minus one
    std::int16_t m_nFoldMargin = 0;
    std::int16_t m_nFoldPitch = 0;
    std::int8_t m_nLabelShape = 0;
    std::int16_t m_nLabelCorner = 0;
    std::int16_t m_nLabelLeft = 0;
    std::int16_t m_nLabelTop = 0;
    int m_nLabelHeight = 0;
    int m_nLabelWidth = 0;

    // ---- layout mode and its settings
    std::uint8_t m_nSheetType = 0;    // 0 normal, 1 sticker, 2 ladder, 4 cross tabulation
    std::int16_t m_nStickerCols = 0;
    std::int16_t m_nStickerRows = 0;
    int m_nStickerWidth = 0;          // 0.01 mm
    int m_nStickerHeight = 0;
    std::int16_t m_nStickerStartY = 0;
    std::int16_t m_nStickerStartX = 0;
    int m_nStickerOrder = 0;          // 1 column by column
    int m_nStickerCountColumn = 0;
    std::array<int, 9> m_nLadderValues{};  // 0.01 mm
    int m_bLadderStripe = 0;
    COLORREF m_clrLadderStripe = kColorNotSet;
    int m_bLadderStripeStart = 0;
    int m_bLadderT = 0;
    std::vector<std::unique_ptr<CRaderGroup>> m_ladderGroups;
    int m_nCrossWidth = 0;
    int m_nCrossSubWidth = 0;
    std::int8_t m_bTblHedCr = 0;
    std::int8_t m_bTblCrSpool = 0;

    // ---- locks, passwords, template, logo
    int m_bFormLock = 0;
    std::vector<CDrawObj *> m_lockedObjects;   // members of the object list
    QString m_strPrintPassword;
    QString m_strSelectLockPassword;
    QString m_strTemplateFile;
    int m_bTemplateLoaded = 0;
    int m_bTemplateEnabled = 0;       // as the form file says, loaded or not
    imageload::DecodedImage m_templateImage;
    int m_nTemplateOffsetX = 0;
    int m_nTemplateOffsetY = 0;
    int m_nOemLogoMode = 0;
    QString m_strOemLogo;
    SnapGrid m_snapGrid;              // "@SectionSize" when no view keeps it

    // ---- one-value flags
    int m_bCsvOut = 0;
    int m_bSpoolSep = 0;
    int m_bPdfTemplate = 0;
    int m_bCache = 0;
    int m_nPrintPhase = 0;            // duplex mode
    int m_nPrintCopies = 0;
    QString m_strPrintDevice;
    int m_nPrintDefaultSource = 0;
    int m_bCsvTrim = 0;
    int m_bDbTrim = 0;
    int m_bDoubleQuote = 0;
    int m_nTextDataType = 0;
    int m_nSkipSpace = 0;
    int m_bDisableLockUpdate = 0;
    int m_bDrawLineNew = 0;
    int m_bLadderHeightError = 0;
    int m_bMacroRecursion = 0;
    int m_bMacroErrorReported = 0;
    int m_bZipBarcodeRectFit = 0;
    int m_nUpdateFontCharset = 0;
    int m_bFontSizeOriented = 0;
    std::uint8_t m_nLastFontCharset = SHIFTJIS_CHARSET;

    // ---- grouped selections
    std::array<std::vector<CDrawObj *>, kGroupSelectLists> m_groupSelect;
    std::array<GRPMOVEINFO, kGroupSelectLists> m_groupMoves{};
    int m_nGroupSelectCount = 0;

    // ---- data settings ("@Distribute", "@CSVADD", "@DBSet", "@REARRENGCSV")
    QString m_strDistHeader;
    QString m_strDistSetting;
    QString m_strDistText;
    QString m_strDistText2;
    std::array<int, 4> m_nDistBreak{-1, -1, -1, -1};
    std::array<int, 4> m_nDistSlide{-1, -1, -1, -1};
    std::array<int, 4> m_nDbBreak{-1, -1, -1, -1};
    std::array<int, 4> m_nDbSlide{-1, -1, -1, -1};
    int m_nDistSkipLines = 0;
    int m_bDistTitleRows = 0;
    int m_bDistTagData = 0;
    int m_nDistTagColumn = 0;
    int m_nDistValueColumn = 0;
    std::array<int, 18> m_nDistTriples{};
    int m_nDistMode = 0;
    std::array<int, 3> m_nDistModeValues{};
    std::array<int, 4> m_nDistModeBreaks{};
    int m_bDistTopForm = 0;
    int m_nAddCsvCount = 0;
    std::array<int, 5> m_nAddCsvS{999, 999, 999, 999, 999};
    std::array<std::uint8_t, 5> m_nAddCsvT{};
    QString m_strConnect;
    QString m_strSql;
    QString m_strWhere;
    std::vector<DBFIELD> m_dbFields;
    CDistributor m_distributor;       // the binding lists built from the settings above
    int m_bConnectInQva = 0;
    int m_bRearrangeCsv = 0;
    int m_nRecordCounter = 0;         // records of the run
    int m_bRecordOpen = 0;            // the current record already holds data
    int m_nDesignRecordCounter = 0;
    int m_nDistRecordCounter = 0;
    int m_nDistRecordCounter2 = 0;
    int m_nLoadedTableRecords = 0;    // records loaded into the table or cross table
    int m_bTagDataMode = 0;

    // ---- output conversion ("@ExcelConvInfo", "@ExcelOptionInfo", "@HtmlConvInfo")
    std::array<int, 12> m_excelConv{};
    std::array<double, 6> m_excelOptionValues{};
    std::array<QString, 9> m_excelOptionTexts;
    std::array<int, 4> m_htmlConv{0, 0, 100, 0};

    // ---- control forms ("@CtrlForm", "@ExcelTenplCtrlForm")
    int m_nCtrlFormType = 0;          // 0 none, 1 switch, 2 multi-page, 3 Excel template, 4 outside data
    int m_nFormColm = 0;
    int m_nShiftColm = -1;
    int m_nMultBreakColm = -1;
    int m_nMultBreakColm2 = 0;
    int m_nSkipData = 0;
    int m_nSerialPageFg = 0;
    int m_nMacroFg = 0;
    int m_nSpoolTyp = 0;
    int m_nCtrlFormArar = 0;
    QString m_strDefaultForm;
    int m_nExcelOutSetting = 0;
    int m_bCtrlDataLoaded = 0;
    int m_nCtrlFormOptions = 0;
    int m_nFormPosition = -1;
    int m_nCtrlFormIndex = -1;
    int m_nPageNumberBase = 1;
    QString m_strCtrlDataPath;
    QString m_strDocumentPath;
    QString m_strOutputFolder;
    QString m_strExcelTmpName;
    QString m_strXslTmpOperatPath;
    QString m_strXslTmpSheetIdx;
    QString m_strExcelTemplateFormPath;
    std::vector<CTRLFORM> m_ctrlForms;
    std::int16_t m_nChartTableSelect = 0;

    // ---- image list ("@BitmapList"); the decoded images belong to the image code
    static constexpr int kMaxImages = 10;
    int m_nImageCount = 0;
    QString m_strImageFolder;
    QString m_strImageFolder2;
    std::array<QString, kMaxImages> m_imageIds;
    std::array<QString, kMaxImages> m_imageFiles;
    int m_bImageFolderSwitch = 0;
    // The decoded slots of the list and the image cache (engine/run/engineimages.h).
    FormImages m_images;

    // ---- tiles ("@TyleMode")
    int m_bTileMode = 0;
    int m_nSelectedTile = -1;

    // ---- objects (the engine owns every object of these lists)
    std::vector<CDrawObj *> m_objects;          // drawing order, bottom first
    std::vector<CDataObj *> m_dataObjects;      // hidden data objects
    std::vector<CTyleObject *> m_tiles;
    std::vector<CDrawObj *> m_deletedObjects;   // kept for the undo of a delete
    std::vector<std::vector<CDrawObj *>> m_listedObjects;  // the designer's copies
    std::vector<CDrawObj *> m_selection;        // selection order; not owned
    CDrawObj *m_pTable = nullptr;               // also in m_objects
    std::array<CDrawObj *, 2> m_pCrossTables{};  // 0 main, 1 sub; also in m_objects
    int m_bHasTable = 0;
    int m_nObjectCounter = 0;
    int m_bReportFooterEdit = 0;
    CUndoItem m_undo;
    PROPVALUE m_propValue;

    // ---- fonts (owned)
    std::vector<CFont *> m_fontTable;
    std::vector<int> m_fontLeading;             // internal leading added per font
    CFont *m_pDefaultFont = nullptr;

    // ---- run state
    PrintInfo pInfo;
    std::vector<std::uint8_t> m_recordMarks;    // one byte per record of the run
    int m_nTotalPages = 0;
    int m_nCurrentPage = 0;
    int m_nLastPageDrawn = 0;
    int m_nPageKind = 1;
    int m_nLadderPageCount = 0;
    int m_nStartingPage = -999;
    int m_nMarginX = 0;
    int m_nMarginY = 0;
    int m_nHideTemplate = 0;
    int m_nGridPageCountMax = 0;

    // ---- run flags
    int m_bLayoutChanged = 0;
    int m_bDataReloadNeeded = 0;
    int m_bDrawnOnce = 0;
    int m_bDrawing = 0;
    int m_bPrinting = 0;
    int m_bDesignDisplay = 0;
    int m_bPreview = 0;
    RECT m_rcClipBox{};
    int m_nContinuousOutput = 0;
    int m_bGroupHeaderDisplay = 0;

private:
    void deleteObject(CDrawObj *object);
    void createDefaultFont();
    void deleteDefaultFont();
};

// 0 the sum, 1 the average (0 for no values), 2 the count, 3 the maximum,
// 4 the minimum; other codes 0.
double PickAggregate(int code, double sum, int count, double maximum, double minimum);
