#pragma once
// CShowCtrl, the form engine: one object per loaded form. It is the face over
// the form document (m_doc: the settings as read from the form file, the
// objects, fonts and the form's undo list), the state of one output run and
// the designer's editor (Editor(): the selection, copies and the editing
// operations, engine/edit). The designer's view and the control each keep
// one; the objects of its form reach it as their owner.
//
// Implementation files by concern: showctrl.cpp (construction and the resets),
// showctrl_objects.cpp (what the objects and the editor ask of the engine),
// showctrl_formfile.cpp (reading
// and writing the form, messages), showctrl_layout.cpp (small run setters),
// showctrl_macrocheck.cpp (tags and the macro check), showctrl_pens.cpp (the pen
// cache), showctrl_feed.cpp (records, breaks and the data reader's interface),
// showctrl_setters.cpp (data-command setters), showctrl_pages.cpp (page counting,
// sticker sheets, page drawing), showctrl_macros.cpp (what the macro language asks
// of the engine), showctrl_postload.cpp (passes after data is loaded),
// showctrl_version.cpp (the form-version check), showctrl_ladder.cpp (ladder
// bands and pagination), showctrl_aggregates.cpp (ladder running aggregates),
// showctrl_ctrlform.cpp (control-form runs), showctrl_annotations.cpp (what
// the page shows besides its objects), showctrl_grids.cpp (the grids of the
// form). The font table, grouped selections and ladder groups belong to the document (engine/model/formdocument.cpp).

#include "engine/base/diagnostics.h"
#include "engine/data/dataengine.h"
#include "engine/edit/edithost.h"
#include "engine/edit/formeditor.h"
#include "engine/device/pencache.h"
#include "engine/macro/macrocheckhost.h"
#include "engine/macro/macrohost.h"
#include "engine/model/drawmarks.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectowner.h"
#include "engine/model/pagerecords.h"
#include "engine/model/printinfo.h"
#include "engine/model/printrecords.h"
#include "engine/model/rowlist.h"
#include "engine/model/rowvalues.h"
#include "engine/model/propaccess.h"
#include "engine/run/databaserows.h"
#include "engine/run/subdata.h"
#include "engine/run/feedcache.h"
#include "engine/run/formrunstate.h"
#include "engine/run/recordmarks.h"
#include "engine/run/valuepool.h"
#include "platform/wintypes.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CDrawObj;
class CFDC;
class CGridObj;
class CDataObj;
class CStrPrntObj;
struct STR_ITEM;
class CTyleObject;
class PropertySheetRunner;  // property sheets
class CFont;
class CMacroChecker;
class CPen;
class CRds;
class CTblPrtObj;
class CClossTblObj;

class CShowCtrl : public MacroCheckHost,
                  public EditHost,
                  public DataEngine,
                  public MacroHost,
                  public FormRunState {
public:
    static constexpr int kMaxFonts = FormDocument::kMaxFonts;
    static constexpr int kGroupSelectLists = GroupSelections::kLists;
    static constexpr int kMaxImages = ImageListSettings::kMaxImages;
    static constexpr int kRecordMarkStep = 10000;
    static constexpr int kMaxFormVersionLength = FormHeader::kMaxVersionLength;
    static constexpr std::uint16_t kMarkPageBreak = RecordMarks::kPageBit;
    using FormRunState::kDataSets;
    static constexpr int kFixedRowLimit = 1000;  // rows of a fixed-row (sub-CSV) table
    static constexpr int kFixedRowColumns = 256;
    static constexpr int kMaxCopies = 100;       // copies of one sticker record

    CShowCtrl();
    virtual ~CShowCtrl();
    CShowCtrl(const CShowCtrl &) = delete;
    CShowCtrl &operator=(const CShowCtrl &) = delete;

    // ---- resets ---------------------------------------------------------------
    // Empties the control form's settings and what its run keeps beside them
    // (data and document paths, the form shown, the page-number base).
    void ClearFormSettingsRecord();
    // Deletes the loaded form: objects, undo history, every section of the
    // form (FormDocument::ResetForm) and what the engine worked out for it
    // (FormRunState); the fonts stay for control-form type 4, whose palette
    // the designer installs before the form is made.
    void ClearForm();
    // Deletes every object of the object, data-object, tile and deleted lists.
    void DeleteFormObjects();
    // ClearForm's body: the form goes whole, its fonts unless `keepFonts`.
    void ReplaceForm(bool keepFonts);
    // Starts what the engine works out for a newly opened form from nothing
    // (FormRunState), then as a new run starts.
    void StartFormRun();
    // Starts a new run: counters, record marks and every object's row values.
    void ResetRun();
    // Makes room for the mark byte of the next record.
    void GrowRecordMarks();
    // Empties the run-time page lists (called after a save).
    void ClearRunLists();

    // ---- the editor (engine/edit): selection, copies and editing operations
    FormEditor &Editor() { return m_editor; }
    const FormEditor &Editor() const { return m_editor; }
    // Empties this form's undo list and every recorder of this form.
    void ClearUndoHistory() { m_editor.ClearUndoHistory(); }
    // Fills the design view's sample rows of every data-bound object.
    void FillSampleData();
    // The object at a 0-based place of the object list, or null.
    CDrawObj *ObjectAt(int index) const { return m_doc.ObjectAt(index); }

    // ---- fonts (the document's table) ------------------------------------------
    int AppendFont(CFont *font, int addedLeading = 0) { return m_doc.AppendFont(font, addedLeading); }
    int FindFontIndex(const CFont *font) const override { return m_doc.FindFontIndex(font); }
    CFont *FontAt(int index) const { return m_doc.FontAt(index); }
    FontRef FontRefAt(int index) const { return m_doc.FontRefAt(index); }
    FontRef FontRefOf(const CFont *font) const override { return m_doc.FontRefOf(font); }
    int FontCount() const { return m_doc.FontCount(); }
    int FontLeading(int index) const { return m_doc.FontLeading(index); }
    CFont *PaletteFont() const override { return m_doc.PaletteFont(); }
    CFont *DefaultFont() const override { return m_doc.DefaultFont(); }
    void DeleteFonts() { m_doc.DeleteFonts(); }
    static int FontHeightOf(const CFont *font) { return FormDocument::FontHeightOf(font); }

    // ---- what the objects ask of their owner ---------------------------------
    DesignHost *DesignView() const override { return m_doc.m_pView; }
    UndoHistory &UndoList() override { return m_doc.m_undoHistory; }
    const PrintInfo &LayoutInfo() const override { return pInfo; }
    const OwnedList<CDrawObj> &FormObjects() const override { return m_doc.m_objects; }
    const std::vector<CDrawObj *> &Selection() const override { return m_editor.Selection(); }
    void InvalidateObject(CDrawObj *object) override { m_editor.InvalidateObject(object); }
    int RedrawObject(CDrawObj *object) override { return m_editor.RedrawObject(object); }
    void OnTableHandleMoved(CDrawObj *object, int handle) override
    {
        m_editor.OnTableHandleMoved(object, handle);
    }
    void ApplyDataObjectSetting(const QString &oldTag, const QString &newTag, int step) override
    {
        m_editor.ApplyDataObjectSetting(oldTag, newTag, step);
    }
    void ApplyDataObjectLines(const QString &oldTag, const QString &newTag, int step) override
    {
        m_editor.ApplyDataObjectLines(oldTag, newTag, step);
    }
    void ReleaseImageReference(const QString &oldName, int step) override
    {
        m_editor.ReleaseImageReference(oldName, step);
    }
    // ---- what the editor asks of the engine
    const ObjectKindRegistry &Kinds() const override;
    void RereadDistributeHeader() override;
    void RereadDistributeSetting() override;
    bool TestDataShown() const override { return m_bHasData != 0; }
    bool SeveralLabelsShown() const override
    {
        return m_doc.layout.m_nStickerCols * m_doc.layout.m_nStickerRows > 1;
    }
    const DrawMarks &PageMarks() const override { return m_drawMarks; }
    void ForgetObject(const CDrawObj &object) override
    {
        m_drawMarks.Forget(object);
        m_rowValues.Forget(object);
    }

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

    // ---- form file (showctrl_formfile.cpp; the reader and writer work on m_doc)
    // Reads a form file (a local path, a path relative to m_strHomePath, or an
    // http(s) URL) into this cleared engine; 1 when it held a counted section.
    // `device` may be null (no font metrics then). FormFileError() says why 0.
    int ReadFormFile(const QString &path, CFDC *device, int quiet);
    // Writes the form as a packed form file to `path`, or, without one, to the
    // control form's or the form's own path; 1 on success (also with no form).
    BOOL WriteFormFile(const QString &path = QString());
    // Writes the form to `path` as "save as" does on the user's word: a form
    // holding content this version did not read is written as far as it was
    // read (its own file keeps the rest); otherwise as WriteFormFile.
    BOOL WriteFormCopy(const QString &path);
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
    // How the form's fonts are measured: faces' character sets, and the
    // internal leading on `device` (none without one). The device must
    // outlive the answer's use.
    static FontMeasure FontMeasureOn(CFDC *device);
    // Hands the stored distributor header and fixed-cell settings to the distributor.
    int SetDistributeHeaderText(const QString &text, const std::array<int, 4> &breaks,
                                const std::array<int, 4> &slides);
    int SetDistributeSettingText(const QString &text);
    // Shows a message of the engine: a warning diagnostic with the exact text.
    void ShowMessage(const QString &text) const;
    // Hands a diagnostic to the host's sink (or the view, or the log).
    void Report(Diagnostic diagnostic) const;
    // Why the last form read or write failed; empty when it did not.
    const QString &FormFileError() const { return m_lastFailure.text; }

    // ---- small accessors ------------------------------------------------------
    void GetPaperSize(QString *name, std::int16_t *orientation, int *height, int *width) const
    {
        m_doc.GetPaperSize(name, orientation, height, width);
    }
    void SetFormChanged() override { m_bLayoutChanged = 1; }
    void SetDataReloadNeeded() override { m_bDataReloadNeeded = 1; }
    int SetDataMargin(int x, int y) override;
    void SetStartingPage(int page) override { m_nStartingPage = page; }
    // 1 when a data break is configured: ladder groups (mode not 0), the
    // distributor's break and shift columns (modes 0 and 3), the tag-data mode.
    int HasDataBreak(int mode) const;
    // The largest data-source number above 1 of the grids and charts, at least `start`.
    int GetMaxDataSourceNumber(int start) const;
    int CollectGroupBits(int start, int kind) const { return m_doc.CollectGroupBits(start, kind); }
    int AddGroupSelectItems(const QString &text, int listNumber)
    {
        return m_doc.AddGroupSelectItems(text, listNumber);
    }
    int AddGroupSelectLine(const QString &line, int groupNumber)
    {
        return m_doc.AddGroupSelectLine(line, groupNumber);
    }
    void UpdateGroupSelectRects(int refresh) { m_doc.UpdateGroupSelectRects(refresh); }
    int LayoutLadderGroups() { return m_doc.LayoutLadderGroups(); }
    CRaderGroup *GetLadderGroup(int n) const { return m_doc.GetLadderGroup(n); }

    // ---- the data reader's engine (showctrl_feed.cpp, showctrl_setters.cpp)
    DataReadSettings ReadSettings() const override;
    DataRunState &RunState() override { return m_runState; }
    int HeadingLinesPassed() const override { return m_fixedRows[0].count(); }
    std::optional<SubDataTarget> FindSubDataTarget(int dataSet) const override;
    imagepath::ImageFolders ImageFolders() const override;
    int ParseDistributeHeader(DataFields fields, const std::array<int, 4> &breaks,
                              const std::array<int, 4> &slides) override;
    int ParseTagList(DataFields fields) override;
    int BuildDistributeListsFromForm() override;

    // Feeds one record of data set 0 (main) to 5; 1 when taken (also stored as
    // a fixed row, dropped or filtered out), 0 when a table refused it.
    int PutDistributedRecord(int dataSet, DataFields fields) override;
    // The same read from views of the reader's line: only the parts of the
    // feed that keep or evaluate fields make texts of them.
    int PutDistributedRecord(int dataSet, DataFieldViews fields) override;
    int PutDbCsvRecord(DataFields fields) override;
    // Feeds the current row of a database read: the form's database fields
    // read by name, then fed as PutDbCsvRecord does with the database break
    // and slide keys. 1, or 0 when the row was refused.
    int PutDatabaseRecord(const CRds &row);
    // Feeds one row given as the texts of the form's database fields in
    // their order (trailing blanks cut with @DbTrim). 1, or 0 when refused.
    int PutDatabaseFields(QStringList texts);
    // The names of the form's database fields, in order.
    QStringList DatabaseFieldNames() const;
    // The text of one database field of the row (at most 10000 characters;
    // empty when the column is missing), trailing blanks cut with @DbTrim.
    QString GetDbFieldText(const CRds &row, const QString &name) const;
    // Reads every row of the statement into the form (100 while the design
    // view draws, else at most 1,000,000). 0; CRds::Open's result; -1 when
    // the statement fails.
    int ReadDatabase(const QString &connection, const QString &sql);
    // What the test data of the form read from its database: its connection,
    // the host's password, the built statement and the field names.
    DatabaseQuery TestDataQuery() const;
    // The rows the design view shows at most.
    static int DesignRowLimit();
    // The designer's test-data rows of `query`, read apart from the engine
    // (FetchDatabaseRows): the design view's loads take them from here
    // instead of reaching the server, and ask the view (RequestDatabaseRows)
    // for them when there are none of the form's present query. The data
    // are marked to be loaded again.
    void SetDesignDatabaseRows(const DatabaseQuery &query, DatabaseRows rows);
    // Loads the designer's test data of the loaded form: the data file the
    // host handed over, else the source kind of the form's TestData folder
    // (its CSV or TSV files, or its database), with sample data where asked.
    // The design view then hears the kind and the form's data sources
    // (`DesignerNotify` codes); an empty path only reports kind 0.
    void LoadTestData(const QString &formPath);
    // The test-data dialog's OK: the chosen kind becomes the engine's; the
    // CSV kinds read the main test file (kind 0 and "ＣＳＶファイルがありません。"
    // without one); kinds 0 and 1 fill sample data; the chosen kind is written
    // to the ".inf" file. The kind now in effect.
    int ApplyTestDataKind(const QString &formPath, int kind);
    int PutTagListData(DataFields fields) override;
    // Ends the record being filled and writes its mark; 0 in normal and
    // cross-tab layout (nothing done), else 1.
    int AdvanceRecord() override;
    // Marks a new page (ladder) or sheet (sticker) before the next record.
    int InsertPageBreak() override;
    int InsertTablePageBreak();
    // The form's table with the engine's services wired in; null without one
    // (showctrl_table.cpp).
    CTblPrtObj *FormTable();
    // The end of the data: the table closes every break level.
    void FinishTableData();
    // Splits the table's rows into pages; its page count.
    int CountTablePages(CFDC *device, int output);
    // With several pages on a sheet: the sheets of the table's last split
    // become the run's sheets; false (nothing changed) when it made none.
    bool TakeTableSheets();
    // A break of the distributor's break columns: the table closes its
    // reference totals (and restarts its running totals when the form asks),
    // then the page breaks.
    int BreakTableGroup();
    // The table columns that text fields total through "[Table.sum(n".
    void MarkTableSumColumns();
    // How the table's rows are split into pages: page mode 0 fits rows by
    // height, any other takes them as they come; one page (with mode 1);
    // the page after a forced break uses the page-1 area.
    void SetTablePageOptions(int pageMode, bool onePage, bool firstAreaAfterBreak)
    {
        m_nTablePageMode = pageMode;
        m_bTableOnePage = onePage ? 1 : 0;
        m_bFirstAreaAfterBreak = firstAreaAfterBreak ? 1 : 0;
    }
    // Cross tables (showctrl_cross.cpp): slot 0 main, 1 sub, with the
    // engine's services wired in; null when the slot is empty.
    CClossTblObj *FormCrossTable(int slot);
    int PutCrossRecord(int slot, DataFields fields);
    void InsertCrossBreak();
    void FinishCrossData();
    // Lays the cross tables out; the sheets of the run.
    int CountCrossSheets();
    // Output of a cross-tab form (showctrl_crosspage.cpp). Its pages are
    // sheets; an output run asks for the row page of a sheet (page in and
    // out, within a control form's stretch) and keeps the answer, the sheet's
    // index in that row page, in m_nCrossTablePage while it draws the row
    // page, then sets it back to -1. The answer is -1 where pages draw
    // themselves (another layout, no main cross table). With pages printed
    // side by side a page is a paper sheet, named by its first sheet.
    // A control form's page first opens its stretch's form on `device`.
    int GetClossTablePageInfo(int *page, CFDC *device = nullptr);
    // The sheet (or paper sheet) DrawPage draws for `page` (a row page while
    // a value is kept).
    int CrossTabSheetOfPage(int page);
    // The paper sheets of a cross-tab run that prints pages side by side;
    // false (the list untouched) without such pages or a main cross table.
    bool BuildCrossSideBySideSheets();
    // The values of the listed columns that lie inside the record, joined; 1
    // when a column was used.
    static int BuildBreakKey(QString &out, DataFields fields, const std::array<int, 4> &columns);
    static int BuildBreakKey(QString &out, DataFieldViews fields,
                             const std::array<int, 4> &columns);
    // The feeding state of a form: counters, keys, filter, fixed rows, mapping.
    void ResetFormState();

    int SetTagData(const QString &tag, const QString &value) override
    {
        return SetTagData(tag, value, 0);
    }
    int SetTagData(const QString &tag, QString value, int flag);
    int SetTextDataByTag(const QString &tag, const QString &text) override;
    int SetTextDataAt(int index, const QString &text) override;
    int SetBitmapDataByTag(const QString &tag, const QString &name) override;
    int SetBarcodeDataByTag(const QString &tag, const QString &data) override;
    int SetStampDataByTag(const QString &tag, int kind, const QString &text) override;
    // Empties the per-row values of the first object that answers to the tag.
    void ClearTagValues(const QString &tag);

    // Tables, grids and charts arrive with their objects; until then their
    // setters find no target and answer 0.
    int PutTableRecord(DataFields fields) override;
    // The same into the form's table, found already.
    int PutTableRecord(CTblPrtObj &table, DataFields fields);
    int PutTableRecord(CTblPrtObj &table, DataFieldViews fields);
    int SetTableCellText(int row, int column, const QString &text) override;
    int SetTableColumnFont(int column, int font) override;
    int SetTableColumnFontStyle(int column, int style) override;
    int SetTableLineThick(int width) override;
    int SetTableLineStyle(int style) override;
    int SetTableTitleColumnFont(int column, int font) override;
    int SetTableBottomFont(int column, int font) override;
    int SetTableTitleText(int index, const QString &text) override;
    int SetTableSummaryText(int index, const QString &text) override;
    int SetTableColumnTextColor(int column, unsigned colour) override;
    int SetTableColumnFillColor(int column, unsigned colour) override;
    int JoinTableColumns(int column, int count, std::uint8_t value, unsigned colour1,
                         unsigned colour2) override;
    int HideTableCell(const std::array<std::uint8_t, 70> &flags) override;
    int EraseTableVertLine() override;
    int PutGridRecordByTag(const QString &tag, DataFields fields) override;
    int SetGridTitleByTag(const QString &tag, int index, const QString &text) override;
    int SetGridTitlesByTag(const QString &tag, DataFields titles) override;
    // ---- grids (showctrl_grids.cpp)
    // One record as the next row of the grid with that tag; 1 when a row was stored.
    int PutGridRecordByTag(const QString &tag, DataFields fields, int singleGroupFeed,
                           int restartGroup, int groupIndex);
    // Row `row` (from 0) of the first group of a grid that holds data; 0 when none.
    int GetGridRow(const QString &tag, int row, std::vector<QString> &cells) const;
    // Replaces the cells of row `row` (from 0) of a grid that holds data; 0 when none.
    int SetGridRow(const QString &tag, const std::vector<QString> &cells, int row);
    // The fixed cells bound to grids (sub-CSV tables) into their grids.
    void ApplyGridFixedCells();
    // The distributor's grid groups for one record: one grid row per bound row.
    void FeedGridGroups(const std::vector<DistGiridList> &groups, DataFields fields,
                        bool newBlocks);
    // "tag(column:row)" and "tag.sum(column)" of a grid for the row; 1 when a grid answered.
    int GridReference(const QString &name, int row, QString &result) const;
    // Which objects answer item references by name, in form order: made on
    // the first reference of a page drawn or of a data file read, and
    // dropped at its end or when the form's objects go (a page's macros and
    // a ladder's break tags ask the same names over and over, and objects
    // and their names hold still meanwhile). Elsewhere every reference scans.
    struct ReferenceIndex {
        QHash<QString, CDrawObj *> objects;  // the first object answering each name
        QHash<QString, CDataObj *> data;     // the first data object of each text
        std::vector<const CGridObj *> grids;  // the grids with tags
    };
    const ReferenceIndex *referenceIndex() const;
    mutable std::unique_ptr<ReferenceIndex> m_referenceIndex;
    int m_referenceScopes = 0;
    // While one lives (a data file read into the form), item references are
    // answered through the index; scopes nest.
    class ReferenceScope
    {
    public:
        explicit ReferenceScope(CShowCtrl &engine) : m_engine(engine)
        {
            if (m_engine.m_referenceScopes++ == 0)
                m_engine.m_referenceIndex.reset();
        }
        ~ReferenceScope()
        {
            if (--m_engine.m_referenceScopes == 0)
                m_engine.m_referenceIndex.reset();
        }
        ReferenceScope(const ReferenceScope &) = delete;
        ReferenceScope &operator=(const ReferenceScope &) = delete;

    private:
        CShowCtrl &m_engine;
    };
    // A grid's cell macro asked by another cell's macro; 1 when a grid answered.
    int GridCellMacro(int valueKind, const QString &name, QString &result, int row,
                      const QString *rowValues, int valueCount);
    // Before a run: every grid's layout; keeps the largest depth they report.
    void PrepareGridLayouts(CFDC *device);
    // Before a page is drawn: grids that pack their rows do so.
    void ApplyGridRowSplits();
    int SetGraphDataFromCommand(const QString &name, bool vertical, bool axisLabels,
                                bool tickLabels, int axisMode, DataFields fields) override;
    // One record to the first chart named `name` (its series, X or Y set,
    // first field, mode and key as the chart's record feed takes them); 1
    // when a chart took it.
    int SetGraphDataByTag(const QString &name, int series, int set, int first, int reserved,
                          DataFields fields, int mode, int key);
    // The fixed rows of data set `dataSet` to the first chart named `name`:
    // a series per column (or per row, as the chart's data run), with item
    // and series names from a first row or column that is not numbers.
    void FeedChartFromSubCsv(const QString &name, int dataSet);

    // ---- what the macro language asks (showctrl_macros.cpp)
    int ExpandSystemVariables(MacroVariableRequest &request) override;
    int GetTableValueForMacro(int valueKind, const QString &name, QString &result, int row,
                              const QString *rowValues, int valueCount) override;
    int ReferSubCsv(int csvNo, int keyColumn, int dataColumn, QString &text) override;
    int ReplaceBySubCsv(int csvNo, int keyColumn, int dataColumn, QString &text) override;
    // The current page's number within its break group and the group's page
    // count, both from 1.
    void GetGroupPageInfo(int *number, int *total) const;
    // "@P№": the place of the row among the detail rows of the current
    // ladder page, from 1.
    int DetailPositionOnPage(int row) const;
    // "@G№(n)": the row's place within its group n, from 1 (empty on a
    // normal form's marked record).
    QString GroupPosition(int n, int row) const;
    // An item reference to a text field: its aggregate for the caller's
    // band, or its value for the row the field's repeat mode chooses.
    // 1, or -1 when the table holds no record for the row asked for.
    int TextFieldValue(const CStrPrntObj &field, const MacroVariableRequest &request,
                       QString &value);
    // The output document's name: the data's document path, or the value of
    // the field (or data object) named `tag` for the row; 1 when one was made.
    // Names from data are confined to the host's output folder unless the
    // host trusts them (m_bTrustDataPaths).
    int MakeDocumentName(const QString &tag, QString &result, int row);
    // The document's name as the data or the form give it for the row, not
    // placed anywhere: the title of a print job, which names no file. Empty
    // when there is none.
    QString DocumentTitle(int row);
private:
    // The name MakeDocumentName places; a document path of the data that
    // ends in a separator is a folder, given back in *folder.
    QString documentNameText(const QString &tag, int row, QString *folder);
public:
    // Shows one macro error, once per opened form; nothing while printing or
    // in the control. Kinds 8, 9, 11, 0 and 12 name the column.
    void ReportMacroError(int kind, const QString &name, const QString &message, int column);
    // -- condition page: after a macro was edited its next error is reported again.
    void ClearMacroErrorReported();

    // ---- pages (showctrl_pages.cpp)
    // Counts the pages of the run and stores the total; 1 when above 0.
    int CountPages(CFDC *device, int flag);
    // The pages (sheets when pages share a sheet) to output; 0 without a form.
    int GetPageCount(int flag) const;
    // The pages are counted again before the next run (a sheet changed a table).
    void ResetPageCount() { m_nTotalPages = 0; }
    // Splits the records of a sticker run into sheets; sets the page count.
    int PaginateStickers();
    // The label printing starts on (from 0, as "[@SeelSkiPos]" sets it): the
    // sheets laid out again from it and the form marked changed. The sheet count.
    int SetStickerStart(int index);
    // Places every object into the first sticker cell (2) or beside it (1).
    void AssignStickerArea();
    // The section pass of the normal layout.
    void AssignNormalSections();
    // The section pass of the form's layout mode.
    void AssignSections();
    // Draws one page (or sheet): mode 0 screen, 1-99 preview, 100 output;
    // 1 when it was the last page of the run; 0 at once when a draw runs.
    int DrawPage(CFDC *device, int mode, int page, int keepCount);
    // Fills the page rectangle (0.1 mm, y up) with the form's paper colour.
    void FillPageBackground(CFDC *device, RECT rect);
    // The draw loop of one page index; 1 the first time the last page is drawn.
    int DrawPageObjects(CFDC *device, int mode, int index);
    // The printable area of the device on the form's paper (0.1 mm from the
    // paper's top-left corner); PDF output and devices that are no printer
    // print from 5 mm inside the paper.
    RECT PrintableArea(CFDC *device) const;
    // Draws the form's underlay image as its display mode asks for the draw
    // mode (1 preview, 0 output); 1 when drawn.
    int DrawTemplateImage(CFDC *device, int mode);
    // Fills every sticker cell of the sheet in the display area's shape with
    // the paper colour (fill 1), then removes the device's clip region.
    void SetStickerClip(CFDC *device, int fill);
    // Whether page (sheet) n of a ladder or sticker run is marked as a break
    // page; 1 outside the page list.
    int IsPageStartOfBreak(int n) const;

    // ---- ladder layout (showctrl_ladder.cpp, showctrl_aggregates.cpp)
    // A band position in 0.1 mm: 1 report-header boundary, 2 detail boundary,
    // 3 detail lower limit, 4 footer boundary, 5nn the top of group nn's
    // header band, 6nn the top of its footer band (nn from 1); else 0.
    int GetBandOffset(int code) const;
    // Puts every object into the ladder band its reference point lies in;
    // keep 1 turns the repeat mode of fields moved into a footer to 0.
    void AssignLadderSections(int keep);
    // The ladder section at a point of the page (0.01 mm): 0 report header,
    // 1 page header, 2 detail, 3 detail footer, 4 page footer (also outside
    // the paper's edges), 501-506 a group header, 601-606 a group footer.
    int GetLadderSectionAt(long long x, long long y) const;
    // Lays the records out on ladder pages; the number of pages.
    int PaginateLadder(int records);
    // The ladder page count of the run: pagination, then the aggregates.
    int CountLadderPages(CFDC *device);
    void ClearLadderPages();
    // Aggregating text fields take the values of their sources.
    void LinkAggregateFields();
    // The aggregate routines; 1 when they made an entry.
    int AggregateByGroup(CStrPrntObj &field, const RowVector<STR_ITEM> &source);
    int AggregateByPage(CStrPrntObj &field, const RowVector<STR_ITEM> &source);
    int AggregateByBreakBlock(CStrPrntObj &field, const RowVector<STR_ITEM> &source);
    // ---- control forms (showctrl_ctrlform.cpp)
    // The run of a switch or multi-page control form, kept apart from the
    // form document while the forms it names are open in its place.
    struct ControlRun {
        int active = 0;               // the engine runs a control form of type 1 or 2
        ControlFormSettings settings; // the control form's own
        QString path;                 // the control form's file, which names the run
        QString folder;               // where the forms it names must lie
        QStringList lines;            // the run's data lines
        std::vector<CTRLFORMINFO> pages;
        int building = 0;             // its forms are being opened
        int openEntry = -1;
        QString openPath;
        int formSwitched = 0;
        int endOfForm = 0;
        int shownPage = 0;            // page numbers of "$SerialPageFg"
        int shownTotal = 0;
        int refusalShown = 0;
        QString dataPath;             // the run's data file, beside which sub-data lie
        std::vector<ADDCSVDATINFO> subData;  // per stretch, by its first page
    };
    ControlRun m_ctrl;
    // Lays the data lines out as stretches of pages, each one form's.
    void BuildControlFormPages(CFDC *device);
    // Opens the form of a page of the run and feeds it its lines; 0 when the
    // page belongs to no stretch.
    int SelectPageForm(CFDC *device, int page);
    // The stretch holding the page (through entry) and the page's place in
    // it from 0; -1 for none or a single form.
    int FindFormOfPage(int *entry, int page) const;
    void AddCtrlFormInfo(int position, int firstPage, int pages, int formCount, int firstLine,
                         int lastLine, const QString &form);
    // Reads the sub-data files of the grids and charts of the open form into
    // a record of the stretch beginning at firstPage and feeds its grids;
    // the number of data sets read.
    int LoadSubDataFiles(int firstPage);
    // Feeds the grids of the open form from the record of that stretch.
    void FeedSubData(int firstPage);
    // The data set an object reads, if any (grids here; charts with theirs).
    std::optional<SubDataSource> SubDataSourceOf(const CDrawObj *object) const;
    // The lowest bottom of the report-footer grids that grow with their
    // data (0.1 mm, from the footer's top); 0 when there is none.
    int GetReportFooterGridExtent() const;
    // A sub-data file's name: the data path with the dot of its file name's
    // extension replaced by `insert` ("_@3@." or "_@name@.").
    static QString SubDataFileName(const QString &dataPath, const QString &insert);
    // The path of a form the control form names, inside the control form's
    // folder (or base URL); empty for names that would leave it.
    QString ResolveControlEntry(const QString &name) const;

    // ---- page annotations (showctrl_annotations.cpp)
    // The settings and the form list of a switch or multi-page control form.
    void DrawCtrlFormSummary(CFDC *device);
    // The settings of an Excel-template control form (outputView 0), or the
    // two guidance lines it prints (1).
    void DrawExcelTemplateSummary(CFDC *device, int outputView);
    // Phase 0, before the objects: the alternate-row fill of the detail rows;
    // phase 1, after them, on the designer's screen (mode 0): the band lines
    // and names.
    void DrawLadderBands(CFDC *device, int phase, int mode);
    void DrawLadderBandNames(CFDC *device);
    // The design view's shading of the detail area, or of the report footer.
    void DrawLadderDesignArea(CFDC *device, int mode);

    // ---- post-load passes (showctrl_postload.cpp)
    // The column mapping file of a form: its folder + "TestData/" + its name
    // without its final extension + ".rmk"; empty for a path without a name.
    static QString ColumnMappingPath(const QString &formPath);
    // Loads the mapping the next distributed record is rearranged by (flag 0).
    void LoadColumnMapping(int flag);
    // Puts the fixed-row cells bound to tags into their objects.
    int ApplySubCsvCellTags();

    // ---- version check (showctrl_version.cpp)
    // Four parts of a version text ("8,0,0,0" or "8.0.0"), 0 where missing.
    static std::array<int, 4> ReadVersionParts(const QString &text);
    // The first differing part decides: a's part minus b's; 0 when equal.
    static int CompareVersions(const std::array<int, 4> &a, const std::array<int, 4> &b,
                               int parts);
    // Warns about a program or form version this engine does not match; the
    // version-warning dialog is the host's (m_versionDialogHandler). 1 when
    // it told the user that a newer form holds content this version cannot
    // process.
    int CheckFormVersion();

    // ---- what a host sets (hosts reach the engine's switches only here)
    // The program that owns the engine: the control's variant (forms opened
    // as the control opens them), the designer's macro check on open,
    // whether names a data file gives to documents are used as given, and
    // whether pages are drawn as the embeddable control draws them (its own
    // shrink-to-fit rules, no designer marks; formtool draws as the designer
    // prints).
    struct HostRole {
        bool controlHost = false;
        bool checkMacrosOnOpen = true;
        bool trustDataPaths = false;
        bool controlDrawing = false;
    };
    void SetHostRole(const HostRole &role);
    // Where messages and failures go (not owned; null: the view or the log).
    void SetDiagnostics(DiagnosticSink *sink);
    // The folder relative form, data and image names are read under.
    void SetHomePath(const QString &path);
    // Images of the open form may come from http(s) URLs (the control's forms).
    void AllowImageUrls(bool allow);
    // Images of the open form may be local files (off: web images only, for
    // a page that may not read the host's files).
    void AllowLocalImageNames(bool allow);
    // The selection expression the host set for the run's records.
    void SetSelectionExpression(const QString &expression);
    // The folder documents named by the data are confined to.
    void SetHostOutputFolder(const QString &folder);
    // 0 paged output; 1 one continuous sheet (Excel list form), 2 one page (HTML).
    void SetContinuousOutput(int mode);
    // The designer's view (the host of design-time calls; null in the control)
    // and its version-warning dialogs: `onOpen` after an older form is read
    // (answers whether its do-not-show box was ticked), `onSave` before such a
    // form is saved (answers whether to go on).
    void SetDesignView(DesignHost *view);
    void SetVersionDialogs(std::function<bool()> onOpen, std::function<bool()> onSave);
    // Reads the form file at `path` alone, as a tool that rewrites or reports
    // on it does: no run, no sample data; 1 when read.
    int ReadFormAt(const QString &path);
    // The designer's test data of the form, read as the design view reads
    // them (its display limits).
    void LoadTestDataForDesign(const QString &formPath);
    // The designer's test data read again when a reload is due: by a draw,
    // and by a print before it counts its pages (while printing, every
    // database row, not the canvas's first 100).
    void ReloadDesignTestData();

    // ---- property sheets (showctrl_sheets.cpp)
    // Opens the property sheet of the selection through the designer's
    // runner: one object's launcher, a same-type launcher for several
    // objects of print types 3-8, else the mixed sheet; afterwards the
    // table placement is recomputed and point-sized images, barcodes and
    // stamps get their default size. Nothing without a selection.
    void OpenPropertySheet(PropertySheetRunner &runner, int chartKindFlag = 0);

    // ---- opening a form
    // Replaces the form and everything worked out for it by the file's form
    // (an empty form for an empty path): every section from its defaults
    // first, fonts included, so that nothing of the form before survives;
    // a control form's run keeps its own state while it opens its forms.
    // 1 when a form is loaded, 0 when the file cannot be read.
    int OpenForm(CFDC *device, const QString &path);
    // Reads a data file into a fresh run through the data reader; 1 when read.
    // The reader's errors are shown through the message handler.
    int LoadDataFile(const QString &path);
    // Makes room, by the size of the data file at `path`, for the values of a
    // run that keeps one per record (sticker cells, ladder row bands).
    void ReserveRunMemory(const QString &path);

    // ============================================================ state

    // ---- the form and its editor (declared after the document it edits)
    FormDocument m_doc;
    FormEditor m_editor{m_doc, *this};

    // ---- host links
    // Where the engine's messages and failures go (the host's sink; not
    // owned). Without one, messages go to the designer's view or the log.
    DiagnosticSink *m_pDiagnostics = nullptr;
    // Asked before a form of an older editor is saved (the version warning);
    // saving goes on when it answers true or when none is set.
    std::function<bool()> m_oldVersionSaveHandler;
    // Shows the version-warning dialog for a form of an older editor; answers
    // whether its do-not-show box was ticked.
    std::function<bool()> m_versionDialogHandler;
    // The last failure of a form read or write, also reported to the sink.
    Diagnostic m_lastFailure;

    // ---- reading: offsets applied to the coordinates of the next form read
    int m_nReadOffsetX = 0;          // added to x values read
    int m_nReadOffsetY = 0;          // subtracted from y values read

    // ---- version warnings of this session
    int m_bVersionWarned = 0;
    int m_bVersionDialogShown = 0;
    int m_bVersionDialogOff = 0;
    int m_bWarnNewerVersion = 0;

    // ---- how the table's rows are split into pages (SetTablePageOptions)
    int m_nTablePageMode = 0;
    int m_bTableOnePage = 0;
    int m_bFirstAreaAfterBreak = 0;

    // ---- control-form run
    int m_bCtrlDataLoaded = 0;
    int m_nFormPosition = -1;
    int m_nCtrlFormIndex = -1;
    int m_nPageNumberBase = 1;
    QString m_strCtrlDataPath;
    QString m_strDocumentPath;
    QString m_strOutputFolder;

    // ---- run state
    int m_nMarginX = 0;
    int m_nMarginY = 0;
    int m_nHideTemplate = 0;

    // ---- run flags
    int m_bDrawing = 0;
    int m_bPrinting = 0;
    int m_bDesignDisplay = 0;
    int m_bPreview = 0;
    RECT m_rcClipBox{};
    int m_nContinuousOutput = 0;
    int m_nDrawMode = 0;

    // ---- host switches
    // The control's variant of the engine: OpenForm stops after the section
    // pass, nothing is drawn as the designer's display.
    int m_bControlHost = 0;
    // Pages are drawn as the embeddable control draws them.
    int m_bControlDrawing = 0;
    // OpenForm checks the form's macros (the designer's open).
    int m_bCheckMacrosOnOpen = 1;
    // Paths and names a data file gives for output documents are used as
    // given (a local user's tool); otherwise only their last part, in the
    // output folder below.
    int m_bTrustDataPaths = 0;
    QString m_strHostOutputFolder;
    // The data file the host hands the run (the test data of the form).
    QString m_strDataPath;
    // The password of the form's database connection, from the host (the
    // designer asks for it); kept in memory only, never written or logged.
    QString m_strDbPassword;
    // The designer's test-data rows and the query they were read for.
    std::optional<std::pair<DatabaseQuery, DatabaseRows>> m_designRows;

    // ---- record feeding (the rest is FormRunState's)
    ValuePool m_valuePool;                      // the values a sticker or ladder run keeps
    FeedCache m_feedCache;                      // tag targets remembered while a file is read


private:
    BOOL writeForm(const QString &path, bool leaveUnreadContent);
    // The first chart of the form with that name, or null.
    CGraphObj *findChart(const QString &name) const;
    void LoadTestDataFiles(const QString &formPath);
    // The design view's database rows into the run, or the view asked for them.
    void readDesignDatabaseRows();
    void reportDatabaseFailure(const QString &code, const QString &text);
    // Closes a sticker or ladder record left open by the last row.
    void endDatabaseRecords();
    void NotifyTestDataState();
    int OpenControlEntry(CFDC *device, const QString &name, QString &lastFailed);
    QStringList SplitControlLine(const QString &line) const;
    void FeedControlLine(const QStringList &fields);
    // Ends the stretch's data and counts its pages (at least 1).
    int CloseControlStretch(CFDC *device, int firstPage);
    // The body of PutDbCsvRecord and PutDatabaseRecord; a database row also
    // breaks pages on its break fields and keeps its own slide key.
    int feedDatabaseFields(DataFields fields, bool fromDatabase);
    class RecordFields;
    int FeedDistributedRecord(int dataSet, RecordFields &record);
    // Remembers (and reports) why a form-file operation failed, or forgets
    // the last failure when it succeeded.
    void noteFailure(int succeeded, const QString &code, const QString &path,
                     const QString &reason);
};

// 0 the sum, 1 the average (0 for no values), 2 the count, 3 the maximum,
// 4 the minimum; other codes 0.
double PickAggregate(int code, double sum, int count, double maximum, double minimum);
