#pragma once
// DataEngine: what the data-file reader needs of the form engine. The reader
// (CTestDataDlg) reaches the engine only through this interface: the record
// feeder and the data-command setters, a few queries, the form settings it
// reads and the run state it writes. CShowCtrl implements it; tests use a
// recording implementation and benchmarks a counting one.
//
// Setters return 1 when they took the value and 0 when the target is missing
// or the value is out of range, without a message.

#include "engine/image/imagepath.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

// The fields of one data record, or a run of them.
using DataFields = std::span<const QString>;
// The same as views of the text they were read from, valid during the call
// they are handed to: whoever keeps a field copies it.
using DataFieldViews = std::span<const QStringView>;

// An output choice together with who made it. Choices a data file makes are
// marked so that the host decides whether to follow them; the data layer
// itself opens, prints and writes nothing because of them.
template <typename T>
struct DataChoice {
    T value{};
    bool madeByData = false;

    void setByData(T v)
    {
        value = std::move(v);
        madeByData = true;
    }
    void reset()
    {
        value = T{};
        madeByData = false;
    }
};

// PDF security asked for by "[@Security]". The passwords are secrets: they
// go nowhere but here (no error list, no log).
struct PdfSecurityChoice {
    static constexpr int kNoPermissionGiven = 60;
    QString userPassword;
    QString ownerPassword;
    int permissions = kNoPermissionGiven;  // ENABLE_PRINT 4, _EDIT_AL 8, _COPY 16, _EDIT 32
    QString term;
};

// Form settings the reader follows, read from the engine at the start of
// each file. Columns are counted from 1 as the form stores them.
struct DataReadSettings {
    bool keepBlanks = false;        // "@CsvTrim" 1
    bool doubledQuotes = false;     // "@DoubleQut" 1
    int textDataType = 0;           // "@TxDataType": 1 Shift-JIS, 2 EUC-JP, 3 UTF-8, else detect
    int skipSpace = 0;              // "@SkipSace": 1 reads a blank line as one empty field
    int layoutMode = 0;             // 0 normal, 1 sticker, 2 ladder, 4 cross-tab
    int controlFormType = 0;        // 1 switch, 2 multi-page, 3 Excel template: lines are kept
    int controlFormSkipCount = 0;   // heading lines a control form skips
    int additionalCsvCount = 0;     // data sets above this belong to grids and charts
    bool hasDistributeHeader = false;
    int headingLineCount = 0;       // H: heading lines of the main data
    int crossHeadingRows = 0;       // the cross table's own heading rows (cross-tab form)

    // Read-time reshaping: only one pass runs, in this order of precedence.
    std::array<int, 18> sortKeys{}; // 6 x (column, kind 0 text / 1 number, descending)
    bool axisSwap = false;
    int reshapeMode = 0;            // 1 pack, 2 unpack
    int groupStart = 0;             // S
    int groupEnd = 0;               // E
    int maxRepetitions = 0;         // M, at most 300
    std::array<int, 4> reshapeBreaks{};

    // The sticker sheet, for "[@SeelSkiPos]".
    int stickerColumns = 0;
    int stickerRows = 0;
    bool stickerColumnFirst = false;
};

// What a data set bound to a grid or a chart needs to know of its object.
struct SubDataTarget {
    enum class Kind { Grid, Chart };
    Kind kind = Kind::Grid;
    QString tag;                    // grid tag or chart name
    QString dataName;               // names the set's file in place of "_@n@"; may be empty
    bool skipFirstLine = false;
    bool firstLineTitles = false;   // grids only
    int firstDataColumn = 0;        // grids only: first field used (0 = all)
    bool axisSwap = false;          // grids only: replaces the form's setting
    bool vertical = false;          // charts only
    bool axisLabels = false;
    bool tickLabels = false;
};

// Run state the reader writes and the engine owns (cleared by the engine's
// resets, not by the reader except where a file starts).
struct DataRunState {
    static constexpr int kMaxColumns = 4000;

    // Output choices ("[@DeviceName=", "[@DocumentType", "[@DocumentPath",
    // "[@User" with "UsersPrinter", "[@SelectPrinter]", "[@Security]",
    // "[@HideTemplate]").
    DataChoice<QString> deviceName;
    DataChoice<QString> secondDeviceName;
    DataChoice<QString> documentPath;
    DataChoice<int> linkMode;       // 1 PDF link, 2 Excel link
    DataChoice<int> hideTemplate;   // 1 hide, 2 hide but output to PDF
    DataChoice<PdfSecurityChoice> security;

    QString userName;
    QString documentId;
    int defaultPaperSource = 0;
    int stickerStartIndex = 0;      // first sticker cell to fill, from 0
    QString selectionExpression;    // record filter; empty = none
    bool tabSeparated = false;

    QString mainDataPath;
    std::map<int, int> dataSetCodes;      // text code detected per data set
    std::map<int, QString> dataSetPaths;  // sub data sets renamed by their object's data name

    // Heading and sample of the main data, and what the columns hold.
    QStringList headingTitles;
    QStringList sampleRecord;
    std::vector<std::uint8_t> columnKinds = std::vector<std::uint8_t>(kMaxColumns);
    std::vector<std::uint8_t> columnHints = std::vector<std::uint8_t>(kMaxColumns);

    // Lines of a control form's data, kept for the forms it switches between.
    QStringList controlFormLines;
    bool controlFormLoaded = false;

    bool readingDataFile = false;   // grid setters leave the open-record flag alone
    bool gridBoundReading = false;
};

class DataEngine {
public:
    virtual ~DataEngine() = default;

    // ---- settings, state and queries
    virtual DataReadSettings ReadSettings() const = 0;
    virtual DataRunState &RunState() = 0;
    // Heading lines of the main data the record feeder has stored so far.
    virtual int HeadingLinesPassed() const = 0;
    // The first grid or chart whose data-set number is `dataSet` + 1.
    virtual std::optional<SubDataTarget> FindSubDataTarget(int dataSet) const = 0;
    // Folders that confine image names taken from data.
    virtual imagepath::ImageFolders ImageFolders() const = 0;

    // ---- distributor settings
    virtual int ParseDistributeHeader(DataFields fields, const std::array<int, 4> &breaks,
                                      const std::array<int, 4> &slides) = 0;
    virtual int ParseTagList(DataFields fields) = 0;
    virtual int BuildDistributeListsFromForm() = 0;

    // ---- records and breaks
    virtual int PutDistributedRecord(int dataSet, DataFields fields) = 0;
    // The same record as views of the reader's line; unless an engine reads
    // them in place, they are handed on as texts.
    virtual int PutDistributedRecord(int dataSet, DataFieldViews fields)
    {
        std::vector<QString> texts;
        texts.reserve(fields.size());
        for (const QStringView field : fields)
            texts.push_back(field.toString());
        return PutDistributedRecord(dataSet, DataFields(texts.data(), texts.size()));
    }
    virtual int PutDbCsvRecord(DataFields fields) = 0;
    virtual int PutTagListData(DataFields fields) = 0;
    virtual int AdvanceRecord() = 0;
    virtual int InsertPageBreak() = 0;

    // ---- objects by tag or position
    virtual int SetTagData(const QString &tag, const QString &value) = 0;
    virtual int SetTextDataByTag(const QString &tag, const QString &text) = 0;
    virtual int SetTextDataAt(int index, const QString &text) = 0;
    virtual int SetBitmapDataByTag(const QString &tag, const QString &name) = 0;
    virtual int SetBarcodeDataByTag(const QString &tag, const QString &data) = 0;
    virtual int SetStampDataByTag(const QString &tag, int kind, const QString &text) = 0;

    // ---- the table
    virtual int PutTableRecord(DataFields fields) = 0;
    virtual int SetTableCellText(int row, int column, const QString &text) = 0;
    virtual int SetTableColumnFont(int column, int font) = 0;
    virtual int SetTableColumnFontStyle(int column, int style) = 0;
    virtual int SetTableLineThick(int width) = 0;
    virtual int SetTableLineStyle(int style) = 0;
    virtual int SetTableTitleColumnFont(int column, int font) = 0;
    virtual int SetTableBottomFont(int column, int font) = 0;
    virtual int SetTableTitleText(int index, const QString &text) = 0;
    virtual int SetTableSummaryText(int index, const QString &text) = 0;
    virtual int SetTableColumnTextColor(int column, unsigned colour) = 0;
    virtual int SetTableColumnFillColor(int column, unsigned colour) = 0;
    virtual int JoinTableColumns(int column, int count, std::uint8_t value, unsigned colour1,
                                 unsigned colour2) = 0;
    // flags[c] = 1 hides column c (0-69) in the next loaded row.
    virtual int HideTableCell(const std::array<std::uint8_t, 70> &flags) = 0;
    virtual int EraseTableVertLine() = 0;

    // ---- grids and charts
    virtual int PutGridRecordByTag(const QString &tag, DataFields fields) = 0;
    virtual int SetGridTitleByTag(const QString &tag, int index, const QString &text) = 0;
    virtual int SetGridTitlesByTag(const QString &tag, DataFields titles) = 0;
    // axisMode: 0 none, 1 "AxisDatas", 2 "AxisSets".
    virtual int SetGraphDataFromCommand(const QString &name, bool vertical, bool axisLabels,
                                        bool tickLabels, int axisMode, DataFields fields) = 0;

    // ---- page settings
    virtual void SetStartingPage(int page) = 0;
    // Print margin of "[@Margin]", form units.
    virtual int SetDataMargin(int x, int y) = 0;
};
