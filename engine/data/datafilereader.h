#pragma once
// CTestDataDlg: the data-file reader and command processor. A data file is
// CSV or TSV text in which a first field starting with "[@" is a command
// line: commands switch how the following lines are read (distributor data,
// tag values, table rows, grid rows, chart data ...), set output options or
// act at once. Every other line goes, split into a data record, to the
// engine setter its line kind names. Failed lines are collected into a
// numbered error list; reading never stops at one.
//
// A plain class: the test-data dialog wraps it, and the engine builds one on
// the stack whenever it loads data.
//
//     CTestDataDlg reader(engine);
//     if (!reader.ReadDataFile(0, path)) report(reader.lastError());
//     show(reader.errorText());

#include "engine/data/dataengine.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// How the next data line is read; set by the command lines.
enum class DataLineKind : int {
    None = 0,              // before any mode: lines ignored
    UnknownCommand = 1,    // after an unknown command: lines ignored
    Chain = 3,             // "[@Chain]": lines ignored
    DistributeHeader = 5,
    DistributeData = 6,
    DbCsv = 7,
    ListTag = 8,
    TagListData = 9,
    TagData = 10,
    TextData = 11,
    TextDataSerial = 12,
    TextDataAt = 13,
    TableData = 14,
    RestoreTableData = 16,
    TableFont = 17,
    TableFontHighlight = 18,
    TableLineThick = 19,
    TableLineStyle = 20,
    TableTitleFont = 21,
    TableBottomFont = 22,
    TableTitle = 23,
    TableSummaryText = 24,
    TableTextColor = 25,
    TableFillColor = 26,
    TableColumnJoin = 27,
    HideTableCell = 29,
    GridData = 30,
    GridTitle = 31,
    GridTitles = 32,
    BitmapData = 33,
    BarcodeData = 34,
    StampData = 35,
    StartingPage = 36,
    PathWord = 37,
    SelectPrinter = 38,
    DefaultSource = 39,
    GraphData = 40,
};

// What became of one line.
enum class DataLineResult : int {
    Done = 0,
    UnknownCommand = 1,
    TooFewFields = 2,
    Refused = 3,          // the engine did not take the data
    TooLong = 4,          // a name or value over its limit
    GridTitleRefused = 5,
};

// How a host other than the designer reads: the control forces the text
// code and archive mode by script, continues reports on "[@Chain]" lines,
// keeps raw lines for its CSV output and knows no "[@StampData]".
struct HostReading {
    bool active = false;
    int openCode = -1;  // CTextFile::Open option in place of the name's and form's
    // A data line under "[@Chain]": its fields; the code it is listed with.
    std::function<DataLineResult(const QStringList &fields)> chainLine;
    // Every line handed to the line processor, before it is split.
    std::function<void(int dataSet, const QString &line)> rawLine;
};

class CTestDataDlg {
public:
    // Lines listed at most (100 plus the one that reaches the limit).
    static constexpr int kMaxErrorLines = 101;
    // Results of ProcessSettingCommand besides the failure codes.
    static constexpr int kNotSettingCommand = 0;
    static constexpr int kSettingCommandDone = 90;

    explicit CTestDataDlg(DataEngine &engine);
    ~CTestDataDlg();
    CTestDataDlg(const CTestDataDlg &) = delete;
    CTestDataDlg &operator=(const CTestDataDlg &) = delete;

    // Reads one data file into the engine: data set 0 is the main data, n the
    // n-th additional set (0-99). 1 when it was read (or a control form's data
    // is loaded already), 0 when it cannot be opened or read; lastError() says why.
    int ReadDataFile(int dataSet, const QString &path);
    // Processes a text held in memory (lines end at CR LF) as data set 0,
    // starting in distributor-data mode when the engine holds a header.
    void ProcessDataText(const QString &text);
    // One numbered data line; a failure is listed.
    DataLineResult ProcessDataLine(int lineNumber, int dataSet, QString line);
    // kNotSettingCommand when the line is no setting command; otherwise runs
    // it and returns kSettingCommandDone or the listed failure code.
    int ProcessSettingCommand(int lineNumber, int dataSet, const QString &line);
    // Splits the line and acts on it; lists nothing (the callers do).
    DataLineResult ProcessCommandLine(int lineNumber, int dataSet, QString line);
    // Appends "%03d 行   <label> <problem>" and a line feed while room is left.
    void AddErrorLine(int lineNumber, DataLineKind kind, DataLineResult code);

    // The reader's splitter: its current separator, the form's doubled-quote
    // and keep-blanks settings, every field cut to 10000 characters.
    int SplitDataLine(QStringList &fields, int capacity, QString &line) const;
    // One field of a rebuilt line in the reader's dialect: position 0 the
    // value alone, 1 separator first, 2 separator after.
    QString FormatField(int position, bool tsv, const QString &value) const;

    // Refines the engine's column kinds (1 number, 2 digit code, 3 text) from
    // one record; a column of text stays text.
    void DetectColumnKinds(DataFields fields);
    // Column hints from the heading titles: 2 code, 3 date.
    void HintColumnKindsFromTitles();

    void setHostReading(HostReading reading) { m_host = std::move(reading); }

    // ---- results
    const QString &errorText() const { return m_strErrorText; }
    int errorCount() const { return m_nErrorCount; }
    const QString &lastError() const { return m_strLastError; }
    // Characters of the data file that were not its text code, by line, and
    // a text code taken by fallback: never silent, never the end of the data.
    const QStringList &textWarnings() const { return m_textWarnings; }
    const QString &pathWord() const { return m_strPathWord; }
    bool saveCsv() const { return m_bSaveCsv; }
    bool tabSeparated() const { return m_bTsv; }
    DataLineKind lineKind() const { return m_lineKind; }
    DataLineKind baseMode() const { return m_baseMode; }

private:
    class LineSource;
    class FileLineSource;
    class TextLineSource;

    // The passes of ReadDataFile; each hands lines to ProcessDataLine with
    // fresh numbers and returns how many it numbered.
    int RunPlainPass(LineSource &source, int dataSet);
    int RunSortPass(LineSource &source, int dataSet);
    int RunSwapPass(LineSource &source, int dataSet);
    int RunPackPass(LineSource &source, int dataSet);
    int RunUnpackPass(LineSource &source, int dataSet);
    // The next line that is not a setting command (those run at once);
    // false at the end. `readCount` counts the lines returned.
    bool NextDataLine(LineSource &source, int dataSet, QString &line, int &readCount);
    int HeadingLinesSetAside() const;
    bool ReshapeGroupValid() const;
    void AppendField(QString &out, bool first, QStringView value, bool tsv) const;

    // `commandIndex` is the command's place in the processor's table.
    DataLineResult ProcessCommand(int commandIndex, const QString &first);
    DataLineResult ProcessData(int lineNumber, int dataSet);
    DataLineResult RunSecurity();
    void RunDocumentType(const QString &first);
    void RunDistribute();
    void RunStickerStart();

    DataEngine &m_engine;
    HostReading m_host;
    DataReadSettings m_settings;
    bool m_bTsv = false;
    bool m_bKeepBlanks = false;
    bool m_bDoubledQuotes = false;
    DataLineKind m_lineKind = DataLineKind::None;
    DataLineKind m_baseMode = DataLineKind::None;
    DataLineKind m_reportKind = DataLineKind::None;  // label of the line that failed
    QString m_strErrorText;
    int m_nErrorCount = 0;
    QString m_strLastError;
    QStringList m_textWarnings;
    int m_nSerial = 0;
    std::array<int, 4> m_breakColumns{-1, -1, -1, -1};
    std::array<int, 4> m_slideColumns{-1, -1, -1, -1};
    QString m_strGridTag;
    int m_nGridStartColumn = 0;
    QString m_strChartName;
    bool m_bChartVertical = false;
    bool m_bChartAxisLabels = false;
    bool m_bChartTickLabels = false;
    int m_nChartAxisMode = 0;
    bool m_bSkipNextLine = false;
    bool m_bTitleLine = false;
    bool m_bSampleTaken = false;
    QString m_strPathWord;
    bool m_bSaveCsv = true;
    bool m_bAxisSwap = false;
    // The record being processed: views of its line, and their texts once
    // asked for (TakeFieldTexts); both reused from line to line.
    std::vector<QStringView> m_views;
    QString m_unescaped;  // the quoted fields whose escapes changed them
    QStringList m_fields;
    bool m_bTextsTaken = false;
    // Makes m_fields the texts of m_views (once a line).
    void TakeFieldTexts();
};
