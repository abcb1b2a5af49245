/*
 * Feeds CSV or TSV text, from a file or from memory, line by line into the form engine.
 * ReadDataFile resets the reader, takes the engine's settings, binds the data set to a grid or
 * chart where one claims it, opens the file and picks one pass. A pass draws lines through
 * NextDataLine, which runs setting commands on the spot and gives numbers only to the remaining
 * lines; ProcessDataLine then acts on those. Both routes list failures through AddErrorLine and
 * carry on. Line kind, separator and skip flags are reader members shared by these steps, so the
 * order of lines matters.
 */
#include "engine/data/datafilereader.h"

#include "engine/data/csvsplit.h"
#include "engine/data/datafilereader_p.h"
#include "engine/base/textfile.h"
#include "engine/base/texthelpers.h"
#include "platform/paths.h"

#include <algorithm>

namespace {

// Data sets a reader accepts: the main data and the additional sets,
// including those of grids and charts.
constexpr int kMaxDataSets = 100;

// Returns a reference, so both the table and the empty fallback are static. A kind without an
// entry, such as GridTitles or StampData, yields the empty text, and its error line then shows
// only number and problem.
const QString &labelOf(DataLineKind kind)
{
    static const QString empty;
    static const std::pair<DataLineKind, QString> labels[] = {
        {DataLineKind::UnknownCommand, QStringLiteral("コマンドエラー")},
        {DataLineKind::DistributeHeader, QStringLiteral("Distribute設定")},
        {DataLineKind::DistributeData, QStringLiteral("DistributeData設定")},
        {DataLineKind::DbCsv, QStringLiteral("DbCsvData設定")},
        {DataLineKind::ListTag, QStringLiteral("ListTag設定")},
        {DataLineKind::TagListData, QStringLiteral("TagListData設定")},
        {DataLineKind::TagData, QStringLiteral("TagDataﾃﾞｰﾀ設定")},
        {DataLineKind::TextData, QStringLiteral("Tagﾃｷｽﾄﾃﾞｰﾀ設定")},
        {DataLineKind::TextDataSerial, QStringLiteral("Serialﾃｷｽﾄﾃﾞｰﾀ設定")},
        {DataLineKind::TextDataAt, QStringLiteral("番号ﾃｷｽﾄﾃﾞｰﾀ設定")},
        {DataLineKind::TableData, QStringLiteral("ﾃｰﾌﾞﾙﾃﾞｰﾀ設定")},
        {DataLineKind::RestoreTableData, QStringLiteral("ﾃｰﾌﾞﾙの指定ｶﾗﾑﾃﾞｰﾀ変更")},
        {DataLineKind::TableFont, QStringLiteral("ﾃｰﾌﾞﾙの指定ｶﾗﾑﾌｫﾝﾄ変更")},
        {DataLineKind::TableFontHighlight, QStringLiteral("ﾃｰﾌﾞﾙの指定ｶﾗﾑﾌｫﾝﾄ飾り変更")},
        {DataLineKind::TableLineThick, QStringLiteral("ﾃｰﾌﾞﾙの指定行線の太さ変更")},
        {DataLineKind::TableLineStyle, QStringLiteral("ﾃｰﾌﾞﾙの指定行線の種類変更")},
        {DataLineKind::TableTitleFont, QStringLiteral("ﾃｰﾌﾞﾙの指定ﾀｲﾄﾙｶﾗﾑﾌｫﾝﾄ変更")},
        {DataLineKind::TableBottomFont, QStringLiteral("ﾃｰﾌﾞﾙの指定集計欄ｶﾗﾑﾌｫﾝﾄ変更")},
        {DataLineKind::TableTitle, QStringLiteral("ﾃｰﾌﾞﾙの指定ﾀｲﾄﾙ欄文字変更")},
        {DataLineKind::TableSummaryText, QStringLiteral("ﾃｰﾌﾞﾙの指定集計欄文字変更")},
        {DataLineKind::TableTextColor, QStringLiteral("ﾃｰﾌﾞﾙの指定ｶﾗﾑ文字色変更")},
        {DataLineKind::TableFillColor, QStringLiteral("ﾃｰﾌﾞﾙの指定ｶﾗﾑ塗りつぶし色変更")},
        {DataLineKind::TableColumnJoin, QStringLiteral("ﾃｰﾌﾞﾙのｶﾗﾑ結合設定")},
        {DataLineKind::HideTableCell, QStringLiteral("ﾃｰﾌﾞﾙの列非表示設定")},
        {DataLineKind::GridData, QStringLiteral("ｸﾞﾘｯﾄﾞのﾃﾞｰﾀ設定")},
        {DataLineKind::GridTitle, QStringLiteral("ｸﾞﾘｯﾄﾞのﾀｲﾄﾙ文字変更")},
        {DataLineKind::BitmapData, QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟのﾌｧｲﾙ名設定")},
        {DataLineKind::BarcodeData, QStringLiteral("ﾊﾞｰｺｰﾄﾞのﾃﾞｰﾀ設定")},
        {DataLineKind::StartingPage, QStringLiteral("開始ﾍﾟｰｼﾞ番号設定")},
    };
    for (const auto &[k, label] : labels) {
        if (k == kind)
            return label;
    }
    return empty;
}

// Type 0 and values outside 1 to 3 mean ordinary data, whose lines are processed instead of kept.
bool isControlForm(const DataReadSettings &s)
{
    return s.controlFormType >= 1 && s.controlFormType <= 3;
}

// Strips CR and LF in whatever mix ends the line, so a line holding only CR LF becomes an empty
// text.
QString withoutLineEnd(QString line)
{
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

bool isAllDigits(QStringView text)
{
    // all_of is true for an empty range, so without this test an empty text would count as digits.
    if (text.isEmpty())
        return false;
    // Compares with ASCII 0 to 9 on purpose: QChar::isDigit would also accept full-width digits.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// Returns one logical line: while a quoted field is still open at the end, the next physical line
// is joined on. The separator and quote settings are looked up in the reader at each test, so a
// change made while one line is processed applies to the next.
bool CTestDataDlg::FileLineSource::next(QString &line)
{
    if (!m_file.ReadLine(line))
        return false;
    // A stray quote takes no more than one field's worth of the lines after it.
    const qsizetype first = line.size();
    QString more;
    // The read stands last so that && stops before it: a line is taken from the file only when it
    // will be joined. The length is tested before each join, so the joined part can pass the limit
    // by one line. At the end of the file the text gathered so far is still returned.
    while (line.size() - first <= csvsplit::kMaxFieldLength
           && EndsInsideQuotedField(line, m_reader.m_bTsv, m_reader.m_bDoubledQuotes)
           && m_file.ReadLine(more)) {
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1] == u'\n' || line[end - 1] == u'\r'))
            --end;
        // The physical line end, CR LF or other, is replaced by a single LF, so a break inside a
        // field has one form whatever the file uses.
        line.truncate(end);
        line += u'\n';
        line += more;
    }
    return true;
}

// Only CR LF ends a line here; a lone LF stays in the text. "a\r\nb\r\n" gives "a" and "b" and no
// empty third line, because the position then equals the size, while "a\r\n\r\nb" does give an
// empty line in the middle.
bool CTestDataDlg::TextLineSource::next(QString &line)
{
    if (m_nPos >= m_text.size())
        return false;
    const qsizetype end = m_text.indexOf(QStringLiteral("\r\n"), m_nPos);
    if (end < 0) {
        line = m_text.sliced(m_nPos);
        m_nPos = m_text.size();
        return true;
    }
    line = m_text.sliced(m_nPos, end - m_nPos);
    m_nPos = end + 2;
    return true;
}

CTestDataDlg::CTestDataDlg(DataEngine &engine) : m_engine(engine)
{
    // Read here too, so that splitting and single lines work before a file has been read.
    m_settings = m_engine.ReadSettings();
    m_bKeepBlanks = m_settings.keepBlanks;
    m_bDoubledQuotes = m_settings.doubledQuotes;
    // ProcessDataText sets no separator of its own, so a text in memory is split with the one in
    // force, at first this value from the run state.
    m_bTsv = m_engine.RunState().tabSeparated;
}

CTestDataDlg::~CTestDataDlg() = default;

int CTestDataDlg::SplitDataLine(QStringList &fields, int capacity, QString &line) const
{
    return SplitDataLineWith(fields, capacity, line, m_bTsv, m_bDoubledQuotes, m_bKeepBlanks);
}

// Writes one field so that the splitter can read it back under the same settings. Only CSV fields
// holding a comma or a quote are wrapped, but quotes are doubled in TSV as well. With doubling on,
// a"b becomes "a""b" in CSV and a""b in TSV.
void CTestDataDlg::AppendField(QString &out, bool first, QStringView value, bool tsv) const
{
    if (!first)
        out += tsv ? u'\t' : u',';
    const bool hasQuote = value.contains(u'"');
    const bool wrap = !tsv && (hasQuote || value.contains(u','));
    if (wrap)
        out += u'"';
    if (m_bDoubledQuotes && hasQuote) {
        for (QChar c : value) {
            out += c;
            if (c == u'"')
                out += c;
        }
    } else {
        out += value;
    }
    if (wrap)
        out += u'"';
}

QString CTestDataDlg::FormatField(int position, bool tsv, const QString &value) const
{
    QString out;
    // AppendField puts a separator in front unless told the field is first, so only position 1
    // gets one there. For the value x in CSV, positions 0, 1 and 2 give "x", ",x" and "x,".
    AppendField(out, position != 1, value, tsv);
    if (position == 2)
        out += tsv ? u'\t' : u',';
    return out;
}

void CTestDataDlg::AddErrorLine(int lineNumber, DataLineKind kind, DataLineResult code)
{
    // Past the limit further failures are dropped without a trace, and the count stays at
    // kMaxErrorLines.
    if (m_nErrorCount >= kMaxErrorLines)
        return;
    // The number is padded to three digits but not cut: 7 prints as 007 and 1234 as 1234.
    QString line = QString::asprintf("%03d", lineNumber) + QStringLiteral(" 行   ")
                   + labelOf(kind);
    switch (code) {
    case DataLineResult::UnknownCommand: line += u' '; break;
    case DataLineResult::TooFewFields: line += QStringLiteral(" データ数が少ない"); break;
    case DataLineResult::TooLong: line += QStringLiteral(" データ長が長いｴﾗｰ"); break;
    case DataLineResult::Refused:
        line += m_host.active ? QStringLiteral(" データセットできないｴﾗｰ") : QStringLiteral(" ｴﾗｰ");
        break;
    case DataLineResult::GridTitleRefused:
        line += m_host.active ? QStringLiteral(" プロパティの変更できないｴﾗｰ")
                              : QStringLiteral(" ｴﾗｰ");
        break;
    // Leaves before the text and the count are touched, so a successful result adds nothing.
    case DataLineResult::Done: return;
    }
    line += u'\n';
    m_strErrorText += line;
    ++m_nErrorCount;
}

void CTestDataDlg::DetectColumnKinds(DataFields fields)
{
    DataRunState &state = m_engine.RunState();
    // Fields beyond the 4000 columns kept in the run state are ignored.
    const size_t n = std::min({fields.size(), state.columnKinds.size(), state.columnHints.size()});
    for (size_t i = 0; i < n; ++i) {
        const QString &field = fields[i];
        // Kind 3 is final: one text value settles the column for the rest of the data set. Empty
        // fields say nothing and leave the kind as it is.
        if (field.isEmpty() || state.columnKinds[i] == 3)
            continue;
        const QString digits = SkipLeadingBlanks(field);
        std::uint8_t kind = 3;
        // Digits that must not be treated as a quantity become kind 2. "007" qualifies by its
        // leading "00"; "20240131" qualifies only in a column hinted 2 or 3, and otherwise goes on
        // to the numeric test.
        if (isAllDigits(digits) && (digits.startsWith(u"00") || state.columnHints[i] > 1))
            kind = 2;
        else if (IsNumericText(field))
            kind = 1;
        state.columnKinds[i] = kind;
    }
}

void CTestDataDlg::HintColumnKindsFromTitles()
{
    DataRunState &state = m_engine.RunState();
    static const QString codeWords[] = {QStringLiteral("番号"), QStringLiteral("順番"),
                                        QStringLiteral("№"), QStringLiteral("区分")};
    static const QString dateWords[] = {QStringLiteral("日付"), QStringLiteral("年月日"),
                                        QStringLiteral("受注日"), QStringLiteral("発注日"),
                                        QStringLiteral("時間")};
    const qsizetype n = std::min<qsizetype>(state.headingTitles.size(),
                                            qsizetype(state.columnHints.size()));
    for (qsizetype i = 0; i < n; ++i) {
        const QString &title = state.headingTitles[i];
        const auto in = [&](const QString &word) { return title.contains(word); };
        // Code words are tried before date words, so a title containing both gets hint 2. "項" must
        // be the whole title, since it also occurs inside other words. Titles that match nothing
        // keep their present hint.
        if (title == QStringLiteral("項") || std::any_of(std::begin(codeWords),
                                                         std::end(codeWords), in))
            state.columnHints[i] = 2;
        else if (std::any_of(std::begin(dateWords), std::end(dateWords), in))
            state.columnHints[i] = 3;
    }
}

int CTestDataDlg::ProcessSettingCommand(int lineNumber, int dataSet, const QString &line)
{
    // Cheap test first: nearly every line of a large file is data.
    if (line.size() < 2 || line.at(0) != u'[' || line.at(1) != u'@')
        return kNotSettingCommand;
    // Entries without a closing bracket also match commands that carry a value or a longer name.
    // Commands not listed here count as data lines: they take a number and go through the chosen
    // pass.
    static const QString prefixes[] = {
        QStringLiteral("[@sepalater"),     QStringLiteral("[@Distribute"),
        QStringLiteral("[@DocumentPath"),  QStringLiteral("[@DocumentType"),
        QStringLiteral("[@QvfFile"),       QStringLiteral("[@Security]"),
        QStringLiteral("[@Margin]"),       QStringLiteral("[@HideTemplate]"),
        QStringLiteral("[@DeviceName="),   QStringLiteral("[@SeelSkiPos]"),
        QStringLiteral("[@SelectExpression]"), QStringLiteral("[@DocumentId"),
        QStringLiteral("[@User"),
    };
    const bool setting = std::any_of(std::begin(prefixes), std::end(prefixes),
                                     [&](const QString &p) {
                                         return line.startsWith(p, Qt::CaseInsensitive);
                                     });
    if (!setting)
        return kNotSettingCommand;
    const DataLineResult result = ProcessCommandLine(lineNumber, dataSet, line);
    // Done is 0, the same value as kNotSettingCommand, so success needs its own code. Returning 0
    // would make NextDataLine hand the command on as data.
    if (result == DataLineResult::Done)
        return kSettingCommandDone;
    AddErrorLine(lineNumber, m_reportKind, result);
    return int(result);
}

DataLineResult CTestDataDlg::ProcessDataLine(int lineNumber, int dataSet, QString line)
{
    // Control form lines are stored whole, neither split nor shown to the host's rawLine. Setting
    // commands have already been run by NextDataLine and so are not among them.
    if (isControlForm(m_settings)) {
        if (!(lineNumber == 1 && m_settings.controlFormSkipCount > 0))
            m_engine.RunState().controlFormLines.append(withoutLineEnd(std::move(line)));
        return DataLineResult::Done;
    }
    // Setting commands do not reach this point when read through NextDataLine, so the flag drops
    // the first real data line even if commands precede it.
    if (m_bSkipNextLine) {
        m_bSkipNextLine = false;
        return DataLineResult::Done;
    }
    if (m_bTitleLine) {
        m_bTitleLine = false;
        // Holds for the title line of a grid; m_baseMode stays GridData, the mode of the rows that
        // follow.
        m_lineKind = DataLineKind::GridTitles;
    }
    if (m_host.rawLine)
        m_host.rawLine(dataSet, line);
    const DataLineResult result = ProcessCommandLine(lineNumber, dataSet, std::move(line));
    if (result != DataLineResult::Done)
        AddErrorLine(lineNumber, m_reportKind, result);
    return result;
}

// Without a distribute header the kind starts as None, and lines are ignored until a command sets
// a mode. The error list is not cleared here, so failures add to those already listed.
void CTestDataDlg::ProcessDataText(const QString &text)
{
    m_settings = m_engine.ReadSettings();
    m_lineKind = m_settings.hasDistributeHeader ? DataLineKind::DistributeData
                                                : DataLineKind::None;
    m_baseMode = m_lineKind;
    TextLineSource source(text);
    RunPlainPass(source, 0);
}

bool CTestDataDlg::NextDataLine(LineSource &source, int dataSet, QString &line, int &readCount)
{
    while (source.next(line)) {
        // A setting command is listed under the number the next data line gets.
        if (ProcessSettingCommand(readCount + 1, dataSet, line) != kNotSettingCommand)
            continue;
        ++readCount;
        return true;
    }
    return false;
}

int CTestDataDlg::RunPlainPass(LineSource &source, int dataSet)
{
    int numbered = 0;
    QString line;
    // The line is lent, not given: once processed it is this loop's alone
    // again, and the next line is read into its block.
    while (NextDataLine(source, dataSet, line, numbered))
        ProcessDataLine(numbered, dataSet, line);
    return numbered;
}

int CTestDataDlg::ReadDataFile(int dataSet, const QString &path)
{
    // Results and modes are cleared before the range check, so a refused call does not leave the
    // error list or modes of an earlier file behind.
    m_strLastError.clear();
    m_strErrorText.clear();
    m_nErrorCount = 0;
    m_bTsv = false;
    m_bChartVertical = m_bChartAxisLabels = m_bChartTickLabels = false;
    m_nChartAxisMode = 0;
    m_bSkipNextLine = m_bTitleLine = false;
    m_nGridStartColumn = 0;
    m_bSampleTaken = false;
    m_bSaveCsv = true;
    m_lineKind = m_baseMode = DataLineKind::DistributeData;
    if (dataSet < 0 || dataSet >= kMaxDataSets) {
        m_strLastError = QStringLiteral("Data set %1 is out of range (0 to %2)")
                             .arg(dataSet)
                             .arg(kMaxDataSets - 1);
        return 0;
    }
    m_settings = m_engine.ReadSettings();
    m_bAxisSwap = m_settings.axisSwap;

    DataRunState &state = m_engine.RunState();
    // Only the main data clears the document path, so a choice it makes survives the reading of
    // the additional sets.
    if (dataSet == 0) {
        state.documentPath.reset();
        state.mainDataPath = path;
    }
    state.columnKinds.assign(DataRunState::kMaxColumns, 0);
    state.columnHints.assign(DataRunState::kMaxColumns, 0);
    // The extension may stand anywhere in the path, so "list.tsv.har" is read as packed TSV. Only
    // the all-lower and all-upper spellings count.
    m_bTsv = path.contains(QStringLiteral(".tsv")) || path.contains(QStringLiteral(".TSV"));
    state.tabSeparated = m_bTsv;

    if (isControlForm(m_settings)) {
        // A loaded control form is not read again and counts as success. Type 3 is the exception:
        // its lines are cleared and read anew each time.
        if (state.controlFormLoaded && m_settings.controlFormType != 3)
            return 1;
        state.controlFormLines.clear();
    }

    // With additionalCsvCount 2, sets 0 to 2 are ordinary data and sets from 3 on are looked up as
    // grids or charts. When no object claims the set, it is read as distributor data.
    if (dataSet > m_settings.additionalCsvCount) {
        if (const auto target = m_engine.FindSubDataTarget(dataSet)) {
            if (target->kind == SubDataTarget::Kind::Grid) {
                m_strGridTag = target->tag;
                if (target->skipFirstLine)
                    m_bSkipNextLine = true;
                else if (target->firstLineTitles)
                    m_bTitleLine = true;
                m_nGridStartColumn = target->firstDataColumn;
                m_lineKind = m_baseMode = DataLineKind::GridData;
                // The grid's own setting replaces the form's in both directions, so it can also
                // turn the swap off.
                m_bAxisSwap = target->axisSwap;
                state.gridBoundReading = true;
            } else {
                m_strChartName = target->tag;
                m_bChartVertical = target->vertical;
                m_bChartAxisLabels = target->axisLabels;
                m_bChartTickLabels = target->tickLabels;
                m_nChartAxisMode = 0;
                m_bSkipNextLine = target->skipFirstLine;
                m_lineKind = m_baseMode = DataLineKind::GraphData;
            }
            if (!target->dataName.isEmpty()) {
                QString named = path;
                // For data set 2 with the data name "sales", "x_@3@.csv" is recorded as
                // "x_@sales@.csv". The file opened below is still the one at the original path.
                named.replace(QStringLiteral("_@%1@").arg(dataSet + 1),
                              QStringLiteral("_@%1@").arg(target->dataName));
                state.dataSetPaths[dataSet] = named;
            }
        }
    }

    int option = CTextFile::kCodeAutoData;
    if (m_settings.textDataType >= 1 && m_settings.textDataType <= 3)
        option = m_settings.textDataType;
    if (path.contains(QStringLiteral(".har")) || path.contains(QStringLiteral(".HAR")))
        option += CTextFile::kOptionPacked;
    if (platform::isHttpUrl(path))
        option += CTextFile::kOptionUrl;
    // The host's option replaces the whole value, including the packed and URL flags added above,
    // so it must carry them itself when they are needed.
    if (m_host.active && m_host.openCode >= 0)
        option = m_host.openCode;
    CTextFile file;
    if (!file.Open(path, "r", option)) {
        m_strLastError = file.lastError();
        // Set above for grids before the file was open, so this early exit has to clear it too.
        state.gridBoundReading = false;
        return 0;
    }
    state.dataSetCodes[dataSet] = file.m_nCode;

    state.readingDataFile = true;
    FileLineSource source(file, *this);
    int numbered = 0;
    // A first sort column of 0 means no sorting. Sorting wins over the swap and the swap over
    // reshaping; a reshape mode whose group is not valid falls back to the plain pass.
    if (m_settings.sortKeys[0] > 0)
        numbered = RunSortPass(source, dataSet);
    else if (m_bAxisSwap)
        numbered = RunSwapPass(source, dataSet);
    else if (m_settings.reshapeMode == 1 && ReshapeGroupValid())
        numbered = RunPackPass(source, dataSet);
    else if (m_settings.reshapeMode == 2 && ReshapeGroupValid())
        numbered = RunUnpackPass(source, dataSet);
    else
        numbered = RunPlainPass(source, dataSet);
    state.readingDataFile = false;

    // Asked only after the pass, since an error can occur in mid-file. Records handed over before
    // it stay in the engine although the call returns 0.
    const bool failed = file.hasError();
    if (failed)
        m_strLastError = file.lastError();
    // Warnings are appended and, unlike the error text, not cleared at the start of this call, so
    // they gather over several files.
    m_textWarnings += file.warnings();
    file.Close();
    if (isControlForm(m_settings))
        state.controlFormLoaded = true;
    state.gridBoundReading = false;
    // Added directly, not through AddErrorLine, so it appears even when the list is full and is
    // not counted. After a read the error text is therefore not empty even without failures;
    // errorCount() tells whether there were any.
    m_strErrorText += QStringLiteral("ﾃﾞｰﾀ行数 = %1\n").arg(numbered);
    return failed ? 0 : 1;
}
