// The command processor of the data-file reader: command lines and the data
// lines of each line kind.

#include "engine/data/datafilereader.h"

#include "engine/data/csvsplit.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/geometry.h"
#include "engine/image/imagepath.h"
#include "engine/base/formgrammar.h"

#include <algorithm>
#include <optional>

namespace {

// A data line writes a colour rrggbb, red first, as six hexadecimal digits.
COLORREF dataColour(const QString &text)
{
    // A COLORREF keeps red in its lowest byte, so the outer two bytes of the rrggbb value change
    // places: ff0000 becomes 0x0000ff, which is pure red.
    return SwapRedBlue(ParseHexColor(text));
}

// What ProcessCommand does for a table entry. Names that merely switch the line kind share
// ModeOnly, so such a command needs a table row and no case of its own.
enum class Command {
    DocumentPath,
    User,
    DocumentId,
    Separator,
    DocumentType,
    DeviceName,
    QvfFile,
    Security,
    HideTemplate,
    Margin,
    StickerStart,
    SelectExpression,
    Chain,
    Slide,
    Break,
    Distribute,
    DistributeData,
    EraseTableVertLine,
    GridData,
    GraphData,
    DbCsv,
    ModeOnly,  // sets a line kind and nothing else
};

struct CommandEntry {
    // A name that ends in "]" matches a bare command, so "[@Distribute]" cannot catch
    // "[@DistributeData]". A name without it leaves room for an argument inside the brackets, as
    // in "[@User=abc]".
    const char16_t *name;
    Command command;
    // For the other commands ProcessCommand sets the line kind itself and does not read this one;
    // changing it in the table alone has no effect on them.
    DataLineKind kind;       // ModeOnly: the kind it sets
    // A mode is also stored in m_baseMode, the kind that reading falls back to once a one-line
    // kind has had its data line.
    bool setsBaseMode;       // ModeOnly: the kind is a mode, not a one-line kind
};

// Tested in this order as case-insensitive prefixes of the first field: a
// name that an earlier one prefixes is reached only when that one fails.
constexpr CommandEntry kCommands[] = {
    {u"[@DocumentPath", Command::DocumentPath, DataLineKind::None, false},
    {u"[@User", Command::User, DataLineKind::None, false},
    {u"[@DocumentId", Command::DocumentId, DataLineKind::None, false},
    {u"[@Sepalater", Command::Separator, DataLineKind::None, false},
    {u"[@DocumentType", Command::DocumentType, DataLineKind::None, false},
    {u"[@DeviceName=", Command::DeviceName, DataLineKind::None, false},
    {u"[@QvfFile", Command::QvfFile, DataLineKind::None, false},
    {u"[@Security]", Command::Security, DataLineKind::None, false},
    {u"[@HideTemplate]", Command::HideTemplate, DataLineKind::None, false},
    {u"[@Margin]", Command::Margin, DataLineKind::None, false},
    {u"[@SeelSkiPos]", Command::StickerStart, DataLineKind::None, false},
    {u"[@SelectExpression]", Command::SelectExpression, DataLineKind::None, false},
    {u"[@Chain]", Command::Chain, DataLineKind::Chain, false},
    {u"[@Slide]", Command::Slide, DataLineKind::None, false},
    {u"[@BREAK]", Command::Break, DataLineKind::None, false},
    {u"[@Distribute]", Command::Distribute, DataLineKind::DistributeHeader, false},
    {u"[@DistributeData]", Command::DistributeData, DataLineKind::DistributeData, true},
    {u"[@ListTag]", Command::ModeOnly, DataLineKind::ListTag, false},
    {u"[@TagListData]", Command::ModeOnly, DataLineKind::TagListData, false},
    {u"[@TagData]", Command::ModeOnly, DataLineKind::TagData, true},
    {u"[@TextData]", Command::ModeOnly, DataLineKind::TextData, true},
    {u"[@TextDataSerial]", Command::ModeOnly, DataLineKind::TextDataSerial, false},
    {u"[@TextDataAt]", Command::ModeOnly, DataLineKind::TextDataAt, false},
    {u"[@TableData]", Command::ModeOnly, DataLineKind::TableData, true},
    {u"[@RestoreTableData]", Command::ModeOnly, DataLineKind::RestoreTableData, false},
    {u"[@TableFont]", Command::ModeOnly, DataLineKind::TableFont, false},
    {u"[@TableFontHighlight]", Command::ModeOnly, DataLineKind::TableFontHighlight, false},
    {u"[@TableLineThick]", Command::ModeOnly, DataLineKind::TableLineThick, false},
    {u"[@TableLineStyle]", Command::ModeOnly, DataLineKind::TableLineStyle, false},
    {u"[@TableTytlFont]", Command::ModeOnly, DataLineKind::TableTitleFont, false},
    {u"[@TableBottomFont]", Command::ModeOnly, DataLineKind::TableBottomFont, false},
    {u"[@TableTytl]", Command::ModeOnly, DataLineKind::TableTitle, false},
    {u"[@TableSummaryText]", Command::ModeOnly, DataLineKind::TableSummaryText, false},
    {u"[@TableTextColor]", Command::ModeOnly, DataLineKind::TableTextColor, false},
    {u"[@TablePastColor]", Command::ModeOnly, DataLineKind::TableFillColor, false},
    {u"[@TblColmJyoin]", Command::ModeOnly, DataLineKind::TableColumnJoin, false},
    {u"[@HideTableCell]", Command::ModeOnly, DataLineKind::HideTableCell, false},
    {u"[@EraseTblVertLine]", Command::EraseTableVertLine, DataLineKind::None, false},
    {u"[@GridData]", Command::GridData, DataLineKind::GridData, true},
    {u"[@GridTytl]", Command::ModeOnly, DataLineKind::GridTitle, false},
    {u"[@GraphData]", Command::GraphData, DataLineKind::GraphData, true},
    {u"[@BitmapData]", Command::ModeOnly, DataLineKind::BitmapData, false},
    {u"[@BarcodeData]", Command::ModeOnly, DataLineKind::BarcodeData, false},
    {u"[@StampData]", Command::ModeOnly, DataLineKind::StampData, false},
    {u"[@StartingPage]", Command::ModeOnly, DataLineKind::StartingPage, false},
    {u"[@PathWord]", Command::ModeOnly, DataLineKind::PathWord, false},
    {u"[@DbCsv]", Command::DbCsv, DataLineKind::DbCsv, false},
    {u"[@SelectPrinter]", Command::ModeOnly, DataLineKind::SelectPrinter, false},
    {u"[@DefaultSource]", Command::ModeOnly, DataLineKind::DefaultSource, false},
};

// Names and values some commands accept at most.
constexpr int kMaxNameLength = 100;
// Shared by the user name and the document id. A longer value is ignored as a whole, not cut, and
// the stored one stays.
constexpr int kMaxUserLength = 300;
// Applies to the name on a SelectPrinter data line; a longer one leaves the device name as it was.
constexpr int kMaxDeviceNameLength = 511;
// Size of the flag array for HideTableCell, so columns 0 to 69 can be named.
constexpr int kHiddenColumns = 70;

// Kinds that serve a single data line, after which ProcessData goes back to m_baseMode. After
// "[@TableData]", a "[@TableFont]" command and its one font line, the next line is a table record
// again. A kind not listed here stays in force until a command changes it, and that is also what
// happens to a new kind nobody adds.
bool isOneLineKind(DataLineKind kind)
{
    switch (kind) {
    case DataLineKind::TagListData:
    case DataLineKind::TextDataAt:
    case DataLineKind::RestoreTableData:
    case DataLineKind::TableFont:
    case DataLineKind::TableFontHighlight:
    case DataLineKind::TableLineThick:
    case DataLineKind::TableLineStyle:
    case DataLineKind::TableTitleFont:
    case DataLineKind::TableBottomFont:
    case DataLineKind::TableTitle:
    case DataLineKind::TableSummaryText:
    case DataLineKind::TableTextColor:
    case DataLineKind::TableFillColor:
    case DataLineKind::TableColumnJoin:
    case DataLineKind::HideTableCell:
    case DataLineKind::GridTitle:
    case DataLineKind::GridTitles:
    case DataLineKind::BitmapData:
    case DataLineKind::BarcodeData:
    case DataLineKind::StampData:
    case DataLineKind::StartingPage:
    case DataLineKind::PathWord:
    case DataLineKind::SelectPrinter:
    case DataLineKind::DefaultSource:
        return true;
    default:
        return false;
    }
}

int number(const QString &text)
{
    return formfile::parseInt(text);
}

// Narrower than IsSqlBlank: control characters other than the tab are part of a word.
bool isArgumentBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

// The text after the first "=" up to "]" (or the end); nullopt without "=".
std::optional<QString> valueAfterEquals(const QString &field)
{
    // "[@User]" gives nullopt, which leaves the stored value alone, while "[@User=]" gives an
    // empty text, which is a value like any other. Callers rely on that difference.
    const qsizetype eq = field.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    // The search begins after the equals sign. In "[@User=abc]" eq is 6 and end is 10, so three
    // characters from 7 are taken.
    qsizetype end = field.indexOf(u']', eq + 1);
    if (end < 0)
        end = field.size();
    return field.mid(eq + 1, end - eq - 1);
}

// The word after "=" of "Key=word": blanks skipped, up to a blank.
QString wordAfterEquals(QStringView field)
{
    const qsizetype eq = field.indexOf(u'=');
    // Without "=" the scan starts at the end of the field, both loops stop at once and the word is
    // empty.
    qsizetype i = eq < 0 ? field.size() : eq + 1;
    while (i < field.size() && isArgumentBlank(field[i]))
        ++i;
    qsizetype end = i;
    while (end < field.size() && !isArgumentBlank(field[end]))
        ++end;
    return field.sliced(i, end - i).toString();
}

// The result points into the caller's text, which has to outlive it.
QStringView skipBlanks(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isArgumentBlank(text[i]))
        ++i;
    return text.sliced(i);
}

// "Permission=" words: their bits, or nullopt for a word that is none of them.
std::optional<int> parsePermissions(QStringView list)
{
    // The numbers are combined with a bitwise or, so the order of the words and repeated words
    // make no difference.
    static const std::pair<QStringView, int> words[] = {
        {u"ENABLE_READ", 0},  {u"ENABLE_PRINT", 4}, {u"ENABLE_EDIT_AL", 8},
        {u"ENABLE_COPY", 16}, {u"ENABLE_EDIT", 32},
    };
    // Returned as it is when the list holds nothing but blanks and bars.
    int value = PdfSecurityChoice::kNoPermissionGiven;
    bool first = true;
    qsizetype i = 0;
    while (i < list.size()) {
        while (i < list.size() && (isArgumentBlank(list[i]) || list[i] == u'|'))
            ++i;
        qsizetype end = i;
        while (end < list.size() && !isArgumentBlank(list[end]) && list[end] != u'|')
            ++end;
        // The separators were just skipped, so an empty word means the end of the list, as after a
        // trailing "|".
        if (end == i)
            break;
        const QStringView word = list.sliced(i, end - i);
        // Names are compared without regard to case, as the field names are.
        const auto it = std::find_if(std::begin(words), std::end(words), [&](const auto &w) {
            return w.first.compare(word, Qt::CaseInsensitive) == 0;
        });
        // One unknown word rejects the whole list, including the words already read.
        if (it == std::end(words))
            return std::nullopt;
        // The first word replaces the "none given" value instead of being merged with it, so none
        // of that value's bits remain. "ENABLE_PRINT|ENABLE_COPY" gives 4, then 4 | 16 = 20;
        // ENABLE_READ alone gives 0.
        value = first ? it->second : (value | it->second);
        first = false;
        i = end;
    }
    return value;
}

// Compares in capitals, so the word must be upper-cased before the call. An empty result means
// that the word names no device.
QString deviceForWord(QStringView word)
{
    if (word == u"EXCEL")
        return QStringLiteral("_タヴリン_EXCEL");
    if (word == u"PDF")
        return QStringLiteral("_タヴリン_PDF");
    if (word == u"HTML")
        return QStringLiteral("_タヴリン_HTML");
    return QString();
}

} // namespace

// Entry point for one line: it is split into m_views, and a known "[@" name goes to ProcessCommand
// while everything else is data for the kind set earlier. The views point into the line, which is
// held by value for the length of the call; nothing may read m_views after the return.
DataLineResult CTestDataDlg::ProcessCommandLine(int lineNumber, int dataSet, QString line)
{
    // Keeps the report right for a line without fields that returns just below; the command and
    // data paths set their own value.
    m_reportKind = m_lineKind;
    // The fields are views of the line: a record goes to the engine as such,
    // and texts are made only for the lines that need them.
    if (SplitDataLineViews(m_views, csvsplit::kMaxDataFields, line, m_unescaped, m_bTsv,
                           m_bDoubledQuotes, m_bKeepBlanks)
        == 0) {
        // A line without fields is dropped before ProcessData, so it does not use up a waiting
        // one-line kind. With layout mode 4 or skipSpace 1 it counts as a record of one empty
        // field instead. Either way m_views[0] exists from here on.
        if (m_settings.layoutMode != 4 && m_settings.skipSpace != 1)
            return DataLineResult::Done;
        m_views.push_back(QStringView());
    }
    // Until TakeFieldTexts runs, m_fields still holds the texts of an earlier line.
    m_bTextsTaken = false;
    const QStringView head = m_views[0];
    if (head.size() >= 2 && head[0] == u'[' && head[1] == u'@') {
        TakeFieldTexts();
        const QString first = m_fields[0];
        for (size_t i = 0; i < std::size(kCommands); ++i) {
            // Stamps are the designer's: a host reader treats the name as unknown.
            if (m_host.active && kCommands[i].kind == DataLineKind::StampData)
                continue;
            if (first.startsWith(QStringView(kCommands[i].name), Qt::CaseInsensitive))
                return ProcessCommand(int(i), first);
        }
        if (first.contains(u']')) {
            // The kind stays until a command changes it, so data lines that follow an unknown
            // command are dropped by ProcessData instead of landing in the previous mode.
            // m_baseMode is left alone.
            m_lineKind = DataLineKind::UnknownCommand;
            m_reportKind = DataLineKind::UnknownCommand;
            return DataLineResult::UnknownCommand;
        }
        // "[@" without "]" and without a known name is data.
    }
    return ProcessData(lineNumber, dataSet);
}

// Fills m_fields from m_views at most once per line, so any step that needs texts may call it
// without asking whether another has done so. It has to run before m_fields is read.
void CTestDataDlg::TakeFieldTexts()
{
    if (m_bTextsTaken)
        return;
    AssignFieldTexts(m_fields, m_views);
    m_bTextsTaken = true;
}

// Runs one table entry; m_fields must already hold the texts of the line. Commands that do not
// assign m_lineKind leave it in force, so a "[@Slide]" between two records does not interrupt the
// data mode.
DataLineResult CTestDataDlg::ProcessCommand(int commandIndex, const QString &first)
{
    const CommandEntry *entry = &kCommands[commandIndex];
    // Commands report no line kind unless their case sets one, as GridData and GraphData do before
    // their checks.
    m_reportKind = DataLineKind::None;
    DataRunState &state = m_engine.RunState();
    const qsizetype count = m_fields.size();

    switch (entry->command) {
    case Command::DocumentPath:
        if (const auto value = valueAfterEquals(first))
            state.documentPath.setByData(*value);
        return DataLineResult::Done;
    case Command::User:
        if (const auto value = valueAfterEquals(first)) {
            // Trimmed before it is measured, so surrounding blanks do not count towards the limit.
            const QString user = value->trimmed();
            if (user.size() <= kMaxUserLength)
                state.userName = user;
        }
        // Independent of the name: the device is set even when the user name was missing or too
        // long.
        if (count >= 2 && m_fields[1] == u"UsersPrinter")
            state.deviceName.setByData(QStringLiteral("UsersPrinter"));
        return DataLineResult::Done;
    case Command::DocumentId:
        if (const auto value = valueAfterEquals(first)) {
            const QString id = value->trimmed();
            if (id.size() <= kMaxUserLength)
                state.documentId = id;
        }
        return DataLineResult::Done;
    case Command::Separator:
        // This line was already split the old way; the new separator applies from the next line
        // on. The reader's own flag and the run state's copy have to change together.
        m_bTsv = TabSeparatedAfter(first, m_bTsv);
        state.tabSeparated = m_bTsv;
        return DataLineResult::Done;
    case Command::DocumentType:
        RunDocumentType(first);
        return DataLineResult::Done;
    case Command::DeviceName: {
        // 13 is the length of "[@DeviceName=", which the table match guarantees to be present. The
        // name then ends at "]" or at the end of the field.
        QStringView rest = skipBlanks(QStringView(first).sliced(13));
        const qsizetype close = rest.indexOf(u']');
        if (close >= 0)
            rest = rest.first(close);
        // An empty name keeps the current device, but a second field still sets the document path
        // below.
        if (!rest.isEmpty())
            state.deviceName.setByData(rest.toString());
        if (count >= 2)
            state.documentPath.setByData(m_fields[1]);
        return DataLineResult::Done;
    }
    case Command::QvfFile:
        if (first.contains(u'=') && count >= 2 && m_fields[1].startsWith(u"SaveCsv"))
            m_bSaveCsv = false;
        return DataLineResult::Done;
    case Command::Security:
        return RunSecurity();
    case Command::HideTemplate:
        state.hideTemplate.setByData(count >= 2 && m_fields[1].startsWith(u"PdfToOutput") ? 2
                                                                                          : 1);
        return DataLineResult::Done;
    case Command::Margin:
        // With fewer than three fields the engine is not asked and the line passes as done; a
        // refusal can come from the engine alone.
        if (count >= 3 && !m_engine.SetDataMargin(number(m_fields[1]), number(m_fields[2])))
            return DataLineResult::Refused;
        return DataLineResult::Done;
    case Command::StickerStart:
        RunStickerStart();
        return DataLineResult::Done;
    case Command::SelectExpression:
        // Without an expression the filter is switched off.
        state.selectionExpression = count >= 2 ? m_fields[1] : QString();
        return DataLineResult::Done;
    case Command::Chain:
        // m_baseMode is not touched: chain lines last until another command, and a one-line kind
        // used in between returns to the older base mode, not to Chain.
        m_lineKind = DataLineKind::Chain;
        return DataLineResult::Done;
    case Command::Slide:
        m_engine.AdvanceRecord();
        return DataLineResult::Done;
    case Command::Break:
        m_engine.InsertPageBreak();
        return DataLineResult::Done;
    case Command::Distribute:
        RunDistribute();
        return DataLineResult::Done;
    case Command::DistributeData:
        // Records follow at once in this mode, whereas "[@Distribute]" expects a header line
        // first.
        m_lineKind = m_baseMode = DataLineKind::DistributeData;
        return DataLineResult::Done;
    case Command::EraseTableVertLine:
        m_engine.EraseTableVertLine();
        return DataLineResult::Done;
    case Command::GridData:
        // Set before the checks, so that a failure is reported under this kind.
        m_reportKind = DataLineKind::GridData;
        if (count < 2)
            return DataLineResult::TooFewFields;
        if (m_fields[1].size() > kMaxNameLength)
            return DataLineResult::TooLong;
        // Stored after both checks, so a rejected command keeps the previous tag and mode. Grid
        // titles that follow use this tag as well.
        m_strGridTag = m_fields[1];
        m_lineKind = m_baseMode = DataLineKind::GridData;
        return DataLineResult::Done;
    case Command::GraphData:
        m_reportKind = DataLineKind::GraphData;
        if (count < 2)
            return DataLineResult::TooFewFields;
        if (m_fields[1].size() > kMaxNameLength)
            return DataLineResult::TooLong;
        m_strChartName = m_fields[1];
        // Options are cleared for each graph command, so that none carries over from the chart
        // before.
        m_bChartVertical = m_bChartAxisLabels = m_bChartTickLabels = false;
        m_nChartAxisMode = 0;
        // Options may come in any order and are compared exactly as spelled here; unknown ones are
        // skipped. Of the two axis words the last one wins.
        for (qsizetype i = 2; i < count; ++i) {
            const QString &option = m_fields[i];
            if (option == u"Vartical")
                m_bChartVertical = true;
            else if (option == u"TickLabels")
                m_bChartTickLabels = true;
            else if (option == u"AxisLabels")
                m_bChartAxisLabels = true;
            else if (option == u"AxisDatas")
                m_nChartAxisMode = 1;
            else if (option == u"AxisSets")
                m_nChartAxisMode = 2;
        }
        m_lineKind = m_baseMode = DataLineKind::GraphData;
        return DataLineResult::Done;
    case Command::DbCsv:
        // The lists are built before any record arrives, because no header line precedes the data
        // here: the next data line is already a record.
        m_engine.BuildDistributeListsFromForm();
        m_lineKind = DataLineKind::DbCsv;
        return DataLineResult::Done;
    case Command::ModeOnly:
        m_lineKind = entry->kind;
        // One-line kinds must leave m_baseMode alone, as it is what they return to.
        if (entry->setsBaseMode)
            m_baseMode = entry->kind;
        // Each "[@TextDataSerial]" starts counting at 0 again; its data lines then take 0, 1, 2
        // and so on.
        if (entry->kind == DataLineKind::TextDataSerial)
            m_nSerial = 0;
        return DataLineResult::Done;
    }
    return DataLineResult::Done;
}

// Reads "[@DocumentType = word]" with optional blanks around the equals sign and sets one device
// or a main and a second one. A word that is neither a device nor a listed pair changes nothing.
void CTestDataDlg::RunDocumentType(const QString &first)
{
    // 14 is the length of "[@DocumentType"; the table name leaves out the equals sign because
    // blanks may stand before it.
    QStringView rest = skipBlanks(QStringView(first).sliced(14));
    if (!rest.startsWith(u'='))
        return;
    rest = skipBlanks(rest.sliced(1));
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u']' && !isArgumentBlank(rest[end]))
        ++end;
    // Upper-cased once here, since deviceForWord and the pair list compare in capitals.
    const QString word = rest.first(end).toString().toUpper();
    DataRunState &state = m_engine.RunState();
    const QString single = deviceForWord(word);
    // A single word sets the main device and leaves secondDeviceName as it was.
    if (!single.isEmpty()) {
        state.deviceName.setByData(single);
        return;
    }
    static const QStringView pairs[] = {u"HTML/PDF", u"PDF/HTML", u"HTML/EXCEL",
                                        u"EXCEL/HTML", u"PDF/EXCEL", u"EXCEL/PDF"};
    // A pair has to be listed in full, so "PDF/PDF" or a pair with an unknown half is ignored.
    // This also ensures that the slash searched for next exists.
    if (std::find(std::begin(pairs), std::end(pairs), QStringView(word)) == std::end(pairs))
        return;
    const qsizetype slash = word.indexOf(u'/');
    // The order counts: "html/excel" makes HTML the main device and EXCEL the second, "excel/html"
    // the reverse.
    state.deviceName.setByData(deviceForWord(QStringView(word).first(slash)));
    state.secondDeviceName.setByData(deviceForWord(QStringView(word).sliced(slash + 1)));
    // For the link the order of the pair does not matter, but its members do: "PdfLink=1" is taken
    // with HTML and PDF, "PdfLink=2" with HTML and EXCEL. Any other combination leaves linkMode
    // unchanged.
    const bool htmlPdf = word.contains(u"HTML") && word.contains(u"PDF");
    const bool htmlExcel = word.contains(u"HTML") && word.contains(u"EXCEL");
    const QString link = m_fields.size() >= 2 ? m_fields[1] : QString();
    if (htmlPdf && link.startsWith(u"PdfLink=1"))
        state.linkMode.setByData(1);
    else if (htmlExcel && link.startsWith(u"PdfLink=2"))
        state.linkMode.setByData(2);
}

DataLineResult CTestDataDlg::RunSecurity()
{
    // Everything is checked before anything is stored, so that a refused
    // line changes nothing. Field names, as permission names, are compared
    // without regard to case.
    DataRunState &state = m_engine.RunState();
    // Work starts from a copy of the current choice, so what this line does not mention keeps its
    // earlier value.
    PdfSecurityChoice security = state.security.value;
    bool given = false;
    for (qsizetype i = 1; i < m_fields.size(); ++i) {
        const QStringView field = skipBlanks(m_fields[i]);
        if (field.startsWith(u"UserPasswd=", Qt::CaseInsensitive)) {
            security.userPassword = wordAfterEquals(field);
            given = true;
        } else if (field.startsWith(u"OwnerPasswd=", Qt::CaseInsensitive)) {
            // An empty owner password is passed over and the earlier one stays, unlike an empty
            // user password, which is stored.
            const QString owner = wordAfterEquals(field);
            if (!owner.isEmpty()) {
                security.ownerPassword = owner;
                given = true;
            }
        } else if (field.startsWith(u"Permission=", Qt::CaseInsensitive)) {
            // The whole text after "=" is handed on, because wordAfterEquals would stop at the
            // first blank of a list such as "ENABLE_PRINT | ENABLE_COPY".
            const auto bits = parsePermissions(field.sliced(field.indexOf(u'=') + 1));
            if (!bits)
                return DataLineResult::Refused;
            security.permissions = *bits;
            given = true;
        } else if (field.startsWith(u"Term=", Qt::CaseInsensitive)) {
            security.term = wordAfterEquals(field);
            given = true;
        }
    }
    // A line with no recognised field does not reach setByData, so it does not count as a choice
    // made by the data.
    if (given)
        state.security.setByData(std::move(security));
    return DataLineResult::Done;
}

// Prepares the column numbers that ProcessData hands to the engine with the header line that
// follows. The option word picks which of the two arrays is filled; the other keeps -1 throughout.
void CTestDataDlg::RunDistribute()
{
    // Both arrays are cleared first, so that columns from an earlier "[@Distribute]" do not
    // survive; -1 marks a slot that no field fills.
    m_breakColumns.fill(-1);
    m_slideColumns.fill(-1);
    const qsizetype count = m_fields.size();
    if (count >= 2) {
        const QString &option = m_fields[1];
        std::array<int, 4> *columns = nullptr;
        if (option.startsWith(u"Break"))
            columns = &m_breakColumns;
        else if (option.startsWith(u"Slide"))
            columns = &m_slideColumns;
        if (columns) {
            // Both option words are five characters long, so one cut fits either.
            QStringView rest = QStringView(option).sliced(5);
            while (!rest.isEmpty() && (isArgumentBlank(rest[0]) || rest[0] == u'='))
                rest = rest.sliced(1);
            (*columns)[0] = formfile::parseInt(rest);
            // The first number shares a field with the option word, the others follow in their own
            // fields. "Break=3", "5", "7" gives 3, 5, 7, -1; fields beyond the fourth number are
            // ignored.
            for (qsizetype k = 1; k < 4 && k + 1 < count; ++k)
                (*columns)[k] = number(m_fields[k + 1]);
        }
    }
    // Reached with an unknown option or none too: the next data line is read as the header in any
    // case.
    m_lineKind = DataLineKind::DistributeHeader;
}

void CTestDataDlg::RunStickerStart()
{
    if (m_fields.size() < 3)
        return;
    // Column comes before row in the line. A line with too few fields or a position off the sheet
    // is ignored and the earlier start index stays.
    const int column = number(m_fields[1]);
    const int row = number(m_fields[2]);
    const int columns = m_settings.stickerColumns;
    const int rows = m_settings.stickerRows;
    // Positions count from 1; 0 would name a cell before the sheet's first.
    if (column < 1 || column > columns || row < 1 || row > rows)
        return;
    // Turns the position into an index from 0. On a sheet of 3 columns and 4 rows, column 2 and
    // row 3 give (2 - 1) * 4 + 3 - 1 = 6 when columns fill first, and (3 - 1) * 3 + 2 - 1 = 7 when
    // rows do.
    m_engine.RunState().stickerStartIndex = m_settings.stickerColumnFirst
                                                ? (column - 1) * rows + row - 1
                                                : (row - 1) * columns + column - 1;
}

// Hands one data line to the engine call that belongs to its kind. Missing fields give
// TooFewFields before the engine is called, and surplus fields are ignored by the kinds that use a
// fixed number.
DataLineResult CTestDataDlg::ProcessData(int lineNumber, int dataSet)
{
    // Copied first, because m_lineKind may change before the switch; everything below goes by the
    // copy.
    const DataLineKind kind = m_lineKind;
    m_reportKind = kind;
    // The fallback comes before the data is checked, so a refused or short line uses up its
    // one-line kind too.
    if (isOneLineKind(kind))
        m_lineKind = m_baseMode;
    // A distributed record is read in place; every other kind reads texts.
    const bool inPlace = kind == DataLineKind::DistributeData;
    if (!inPlace)
        TakeFieldTexts();
    // A reference, so it shows the new texts once TakeFieldTexts has run. For a distributed record
    // it still holds an earlier line at this point, and so do count and all below.
    const QStringList &f = m_fields;
    const qsizetype count = f.size();
    const DataFields all(f.constData(), size_t(count));
    const auto need = [&](qsizetype n) { return count >= n; };
    // The engine calls answer 0 for a refusal and non-zero for success.
    const auto took = [](int result) {
        return result ? DataLineResult::Done : DataLineResult::Refused;
    };
    DataRunState &state = m_engine.RunState();

    switch (kind) {
    case DataLineKind::Chain:
        // Without a host handler chain lines are dropped and count as done.
        if (m_host.chainLine)
            return m_host.chainLine(m_fields);
        return DataLineResult::Done;
    case DataLineKind::None:
    case DataLineKind::UnknownCommand:
        return DataLineResult::Done;
    case DataLineKind::DistributeHeader: {
        const int result = m_engine.ParseDistributeHeader(all, m_breakColumns, m_slideColumns);
        // The mode moves on even when the header is refused, so the lines after it are taken as
        // records and not as further headers.
        m_lineKind = m_baseMode = DataLineKind::DistributeData;
        return took(result);
    }
    case DataLineKind::DistributeData:
    case DataLineKind::DbCsv: {
        const int headings = m_settings.headingLineCount;
        int result = 0;
        if (kind == DataLineKind::DistributeData) {
            // Keeps the last heading line and the first record of data set 0 as texts, once. With
            // two heading lines, the line met when one has passed gives the titles and the line
            // met when two have passed gives the sample.
            if (dataSet == 0 && !m_bSampleTaken) {
                const int passed = m_engine.HeadingLinesPassed();
                if (headings > 0 && headings == passed + 1) {
                    TakeFieldTexts();
                    state.headingTitles = f;
                } else if (headings == 0 || headings == passed) {
                    TakeFieldTexts();
                    state.sampleRecord = f;
                    m_bSampleTaken = true;
                }
            }
            // The engine gets views into the current line here, which spares making a text for
            // each field of each record.
            result = m_engine.PutDistributedRecord(
                dataSet, DataFieldViews(m_views.data(), m_views.size()));
        } else {
            result = m_engine.PutDbCsvRecord(all);
        }
        if (lineNumber > headings && lineNumber < 200) {
            if (inPlace)
                TakeFieldTexts();
            // Built anew from f, since taking the texts may have moved the list that all points
            // to.
            DetectColumnKinds(DataFields(f.constData(), size_t(f.size())));
        }
        // Done once, on the last heading line; the test above excludes that line, so no line does
        // both.
        if (lineNumber == headings && headings > 0 && m_settings.layoutMode != 4)
            HintColumnKindsFromTitles();
        return took(result);
    }
    case DataLineKind::ListTag:
        return took(m_engine.ParseTagList(all));
    case DataLineKind::TagListData:
        return took(m_engine.PutTagListData(all));
    case DataLineKind::TagData:
        if (!need(2))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTagData(f[0], f[1]));
    case DataLineKind::TextData:
        if (!need(2))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTextDataByTag(f[0], f[1]));
    case DataLineKind::TextDataSerial:
        // The counter moves on even when the engine refuses the text, so later lines keep their
        // places.
        return took(m_engine.SetTextDataAt(m_nSerial++, f[0]));
    case DataLineKind::TextDataAt:
        if (!need(2))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTextDataAt(number(f[0]), f[1]));
    case DataLineKind::TableData:
        return took(m_engine.PutTableRecord(all));
    case DataLineKind::RestoreTableData:
        if (!need(3))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTableCellText(number(f[0]), number(f[1]), f[2]));
    case DataLineKind::TableFont:
        if (!need(2))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTableColumnFont(number(f[0]), number(f[1])));
    case DataLineKind::TableFontHighlight:
        if (!need(2))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTableColumnFontStyle(number(f[0]), number(f[1])));
    case DataLineKind::TableLineThick:
        return took(m_engine.SetTableLineThick(number(f[0])));
    case DataLineKind::TableLineStyle:
        return took(m_engine.SetTableLineStyle(number(f[0])));
    case DataLineKind::TableTitleFont:
        if (!need(2))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTableTitleColumnFont(number(f[0]), number(f[1])));
    case DataLineKind::TableBottomFont:
        if (!need(2))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTableBottomFont(number(f[0]), number(f[1])));
    case DataLineKind::TableTitle:
        if (!need(2))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTableTitleText(number(f[0]), f[1]));
    case DataLineKind::TableSummaryText:
        if (!need(2))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTableSummaryText(number(f[0]), f[1]));
    case DataLineKind::TableTextColor:
        if (!need(2))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTableColumnTextColor(number(f[0]), dataColour(f[1])));
    case DataLineKind::TableFillColor:
        if (!need(2))
            return DataLineResult::TooFewFields;
        return took(m_engine.SetTableColumnFillColor(number(f[0]), dataColour(f[1])));
    case DataLineKind::TableColumnJoin:
        if (!need(5))
            return DataLineResult::TooFewFields;
        return took(m_engine.JoinTableColumns(number(f[0]), number(f[1]),
                                              std::uint8_t(number(f[2])), dataColour(f[3]),
                                              dataColour(f[4])));
    case DataLineKind::HideTableCell: {
        std::array<std::uint8_t, kHiddenColumns> flags{};
        // Empty fields name no column, columns outside 0 to 69 are dropped and repeats do no harm:
        // 0, 2, 2, 70 sets flags 0 and 2.
        for (const QString &field : f) {
            if (field.isEmpty())
                continue;
            const int column = number(field);
            if (column >= 0 && column < kHiddenColumns)
                flags[size_t(column)] = 1;
        }
        return took(m_engine.HideTableCell(flags));
    }
    case DataLineKind::GridData:
    case DataLineKind::GridTitles: {
        if (kind == DataLineKind::GridTitles && !need(2))
            return DataLineResult::TooFewFields;
        DataFields record = all;
        // Leading fields are dropped only if at least two remain. With five fields, a start of 2
        // passes on fields 2 to 4, while a start of 4 fails the test and the whole record is used.
        if (m_nGridStartColumn > 0 && m_nGridStartColumn < count - 1)
            record = all.subspan(size_t(m_nGridStartColumn));
        // What the engine answers is not looked at here, so a grid line counts as done.
        if (kind == DataLineKind::GridData)
            m_engine.PutGridRecordByTag(m_strGridTag, record);
        else
            m_engine.SetGridTitlesByTag(m_strGridTag, record);
        return DataLineResult::Done;
    }
    case DataLineKind::GridTitle:
        if (!need(2))
            return DataLineResult::TooFewFields;
        // Has its own failure value, which lets the caller tell a refused grid title from other
        // refusals.
        return m_engine.SetGridTitleByTag(m_strGridTag, number(f[0]), f[1])
                   ? DataLineResult::Done
                   : DataLineResult::GridTitleRefused;
    case DataLineKind::BitmapData: {
        if (!need(2))
            return DataLineResult::TooFewFields;
        if (f[0].size() > kMaxNameLength)
            return DataLineResult::TooLong;
        // Image names from data obey the image code's folder rules; one that
        // would leave the image folder is refused here, before it is stored.
        const auto resolved = imagepath::resolveImagePath(m_engine.ImageFolders(), f[1]);
        // Only this status stops the line; with any other the engine decides. The resolved path
        // serves for the check alone, and the name is stored as the data wrote it.
        if (resolved.status == imagepath::ImagePathStatus::Refused)
            return DataLineResult::Refused;
        return took(m_engine.SetBitmapDataByTag(f[0], f[1]));
    }
    case DataLineKind::BarcodeData:
        if (!need(2))
            return DataLineResult::TooFewFields;
        if (f[1].size() > kMaxNameLength)
            return DataLineResult::TooLong;
        return took(m_engine.SetBarcodeDataByTag(f[0], f[1]));
    case DataLineKind::StampData:
        if (!need(3))
            return DataLineResult::TooFewFields;
        if (f[1].size() > kMaxNameLength)
            return DataLineResult::TooLong;
        return took(m_engine.SetStampDataByTag(f[0], number(f[1]), f[2]));
    case DataLineKind::StartingPage:
        if (f[0].size() > kMaxNameLength)
            return DataLineResult::TooLong;
        m_engine.SetStartingPage(number(f[0]));
        return DataLineResult::Done;
    case DataLineKind::PathWord:
        m_strPathWord = f[0];
        return DataLineResult::Done;
    case DataLineKind::SelectPrinter:
        // A name over the limit is skipped, yet the line still counts as done.
        if (f[0].size() <= kMaxDeviceNameLength) {
            QString name = f[0];
            // Blanks at the end of the name are removed; those at the start stay.
            while (!name.isEmpty() && name.back().isSpace())
                name.chop(1);
            state.deviceName.setByData(name);
        }
        return DataLineResult::Done;
    case DataLineKind::DefaultSource:
        state.defaultPaperSource = number(f[0]);
        return DataLineResult::Done;
    case DataLineKind::GraphData:
        // The name and options come from the "[@GraphData]" line and are passed again with each
        // data line, so they hold until the next such command.
        return took(m_engine.SetGraphDataFromCommand(m_strChartName, m_bChartVertical,
                                                     m_bChartAxisLabels, m_bChartTickLabels,
                                                     m_nChartAxisMode, all));
    }
    return DataLineResult::Done;
}
