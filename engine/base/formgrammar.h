#pragma once
// The line grammar of form files (.qvf): line kinds, the section-key table,
// record lines (comma-separated values, quoted texts, positional values and
// letter attributes), number and colour values, and the escapes of texts.
// Everything here is pure text work; the section readers and writers use it.

#include "platform/wintypes.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace formfile {

// ---------------------------------------------------------------- lines

enum class LineKind {
    Empty,    // nothing left after the trailing blanks are cut
    Comment,  // begins with "//"
    Section,  // begins with "@"
    Other,
};

// Cuts trailing characters U+0000-U+000D, blanks and U+3000, as every reader
// does before it looks at a line.
QStringView trimLineEnd(QStringView line);
LineKind classifyLine(QStringView trimmedLine);

// ------------------------------------------------------- section table

// The section keys in the order they are compared; the first that matches
// decides (so "@Lockobjects" is tried before "@Lock", "@BitmapList" before
// "@Bitmap", "@FontSizeOriented" before "@Font").
enum class Section {
    None,  // a line that begins with "@" and matches no key
    QvfCloudMode,
    QvfCloudType,
    EditorVer,
    EditUserVer,
    LockObjects,
    Lock,
    PaperSize,
    PrintSize,
    SectionSize,
    TemplateFile,
    OemLogo,
    CsvOutFg,
    SpoolSepFg,
    PdfTemplate,
    CsvAdd,
    Distribute,
    DbSet,
    SeetType,
    LadderType,
    ClossType,
    LadderGroup,
    TblHedCr,
    TblCrSpool,
    UpDateFontFg,
    FontSizeOriented,
    ZipBarCodeRectFit,
    Font,
    Line,
    PolyLine,
    Static,
    Text,
    Table,
    ClossTable,
    Grid,
    BitmapList,
    Bitmap,
    Barcode,
    Page,
    DataStore,
    Graph,
    PWord,
    SelectLockPassword,
    ChashFg,
    PrintPhace,
    PrintCopies,
    PrintDevice,
    PrintDefaultSource,
    CsvTrim,
    DbTrim,
    DoubleQut,
    TxDataType,
    SkipSace,
    DisableLockUpdate,
    DrawLineNew,
    LaderHiErrFg,
    MacroRecurFG,
    CtrlForm,
    ExcelTenplCtrlForm,
    SeelPrintCntColm,
    GroupSelectItem,
    ExcelConvInfo,
    ExcelOptionInfo,
    ExcelProtectInfo,
    HtmlConvInfo,
    RearrangeCsv,
    Stamp,
    TyleMode,
};

struct SectionKey {
    Section section;
    const char16_t *key;
    bool wholeLine;  // the line must be exactly the key (else: begins with it)
    bool counted;    // reading it makes the form count as read
};

// The table in comparison order.
const std::vector<SectionKey> &sectionTable();
// The section a trimmed top-level line opens; None for an unknown "@" line.
Section findSection(QStringView trimmedLine);
bool isCountedSection(Section section);
// The key as the writer writes it ("@ZipBarCodeRectFitFg" for its flag).
QString sectionKeyText(Section section);

// ------------------------------------------------------ record values

struct RecordValue {
    QStringView text;     // without the quotes of a quoted value; points into the line
    bool quoted = false;  // the value began with a double quote
};

// Walks the values of a record line one by one (see splitRecord); the line
// must outlive the values.
class RecordSplitter {
public:
    explicit RecordSplitter(QStringView line, bool skipBlanks = true)
        : m_line(line), m_skipBlanks(skipBlanks)
    {
    }
    bool next(RecordValue &value);

private:
    QStringView m_line;
    qsizetype m_pos = 0;
    bool m_skipBlanks = true;
    bool m_afterComma = false;
    bool m_done = false;
};

// Splits a trimmed record line. A quoted value runs to the first double
// quote that is followed by a comma or by the end of the line; any other
// value runs to the next comma. Blanks after a separating comma are skipped
// (unless `skipBlanks` is false). An unquoted empty value after a final comma
// is not a value.
std::vector<RecordValue> splitRecord(QStringView line, bool skipBlanks = true);

// Decimal integer as the C library's wtol reads it: leading white space, an
// optional sign, digits up to the first non-digit; 0 when none. Values past
// the int range are clamped instead of wrapping.
int parseInt(QStringView text);
// Decimal fraction read like wcstod (C locale): the longest prefix that is a
// number; 0 when none.
double parseDouble(QStringView text);
// Colour value: at most six lower-case hexadecimal digits, stopping at the
// first other character (an upper-case letter too). The eight digits
// "ffffffff", which "%x" makes of the unset colour -1, read as -1 again.
COLORREF parseColor(QStringView text);

// Number texts as the writers write them: "%d", "%x".
QString intText(long long value);
QString colorText(COLORREF color);
// The same appended to a text without a temporary.
void appendInt(QString &out, long long value);
void appendColor(QString &out, COLORREF color);

// ---------------------------------------------------- text escapes

// Texts inside quoted values. The old form writes each CR LF of some fields
// as "\n@~" and nothing else; a text holding the pair `",` or a lone line
// break could not be written. The escapes below are added in the same shape,
// so that files written before them read exactly as they did:
//   "\n@~"  CR LF (only in fields whose line breaks use this marker)
//   "\q@~"  a double quote (written where the quote is followed by a comma)
//   "\r@~"  CR,  "\l@~"  LF (a line break in a field without the marker)
//   "\e@~"  a backslash that would otherwise start one of these escapes
enum class LineBreaks {
    Marker,  // CR LF <-> "\n@~"
    Plain,   // "\n@~" is literal text
};
QString escapeText(QStringView text, LineBreaks breaks);
void appendEscaped(QString &out, QStringView text, LineBreaks breaks);
QString unescapeText(QStringView text, LineBreaks breaks);
// A text that fills the rest of an unquoted line: only its line breaks (and
// backslashes that look like escapes) are escaped; read back with
// unescapeText(..., LineBreaks::Marker).
QString escapeLineBreaks(QStringView text);

// A quoted value as written: the quotes around the escaped text.
QString quotedText(QStringView text, LineBreaks breaks);
// A text at a place the writer writes without quotes: as it is when the
// reader gets it back exactly, else quoted and escaped.
QString plainOrQuotedText(QStringView text);
// The text of a value read back by the rule above.
QString valueText(const RecordValue &value, LineBreaks breaks);

// -------------------------------------------------------- form paths

// True when the form's file name has an extension that begins with ".c" (any
// case): a cloud form. Only the file name's extension is looked at.
bool isCloudFormPath(const QString &path);
// The companion file of a form: the form path with its extension (or none)
// replaced by ".QVA"; the rest of the path is kept as it is.
QString companionPath(const QString &formPath);
// The companion file that exists for a form, found case-insensitively; empty
// when there is none.
QString findCompanionFile(const QString &formPath);

} // namespace formfile
