/*
 * Turns the lines of a form file into sections and values, and values back into line text. For
 * reading, a line is cut at its end, classified, and then either matched against the section table
 * or split into values, which the number, colour and text functions decode. For writing, the
 * escape functions mirror the splitter: they change just those characters that would end a value
 * early, break the line or look like an escape. A change to the splitter, the end-of-line cut or
 * the escapes therefore has to be made on both sides. The tables are constant, and only
 * RecordSplitter carries state from call to call.
 */
#include "engine/base/formgrammar.h"

#include "platform/cnumber.h"
#include "platform/paths.h"

#include <algorithm>
#include <climits>

namespace formfile {

// ---------------------------------------------------------------- lines

QStringView trimLineEnd(QStringView line)
{
    // The result is a view of the same characters, so it lives no longer than the line's own text.
    // Leading blanks stay; a line of blanks gives an empty view.
    qsizetype n = line.size();
    while (n > 0) {
        const char16_t c = line[n - 1].unicode();
        if (c <= 13 || c == u' ' || c == 0x3000)
            --n;
        else
            break;
    }
    return line.first(n);
}

LineKind classifyLine(QStringView trimmedLine)
{
    // The empty test must come first because front() needs at least one character. Only the very
    // start of the line counts, so an indented "@Line" is Other.
    if (trimmedLine.isEmpty())
        return LineKind::Empty;
    if (trimmedLine.startsWith(u"//"))
        return LineKind::Comment;
    if (trimmedLine.front() == u'@')
        return LineKind::Section;
    return LineKind::Other;
}

// ------------------------------------------------------- section table

const std::vector<SectionKey> &sectionTable()
{
    // Keys are compared case-sensitively and mostly as prefixes, so a key that begins with another
    // key must stand above it: "@Lock" placed first would take every "@Lockobjects" line. The
    // spellings belong to the file format, odd ones included; a changed key no longer matches the
    // lines that carry the old one.
    static const std::vector<SectionKey> table = {
        {Section::QvfCloudMode, u"@QVFCloudMode", false, false},
        {Section::QvfCloudType, u"@QVFCloudType", false, true},
        {Section::EditorVer, u"@EditorVer", false, true},
        {Section::EditUserVer, u"@EditUserVer", false, false},
        {Section::LockObjects, u"@Lockobjects", false, true},
        {Section::Lock, u"@Lock", false, true},
        {Section::PaperSize, u"@PaperSize", false, true},
        {Section::PrintSize, u"@PrintSize", false, true},
        {Section::SectionSize, u"@SectionSize", false, true},
        {Section::TemplateFile, u"@TemplateFile", false, true},
        {Section::OemLogo, u"@OEMLogo", false, false},
        {Section::CsvOutFg, u"@CsvOutFg", true, false},
        {Section::SpoolSepFg, u"@SpoolSepFg", false, false},
        {Section::PdfTemplate, u"@PdfTemlate", false, false},
        {Section::CsvAdd, u"@CSVADD", false, false},
        {Section::Distribute, u"@Distribute", false, false},
        {Section::DbSet, u"@DBSet", false, false},
        {Section::SeetType, u"@SeetType", false, true},
        {Section::LadderType, u"@LadderType", false, true},
        {Section::ClossType, u"@ClossType", false, true},
        {Section::LadderGroup, u"@LadderGroup", false, true},
        {Section::TblHedCr, u"@tblHedCr", false, true},
        {Section::TblCrSpool, u"@tblCrSpool", false, true},
        {Section::UpDateFontFg, u"@UpDateFontFg", false, false},
        {Section::FontSizeOriented, u"@FontSizeOriented", false, false},
        {Section::ZipBarCodeRectFit, u"@ZipBarCodeRectFit", false, false},
        {Section::Font, u"@Font", false, true},
        {Section::Line, u"@Line", false, false},
        {Section::PolyLine, u"@PolyLine", false, false},
        {Section::Static, u"@Static", false, false},
        {Section::Text, u"@Text", false, false},
        {Section::Table, u"@Table", false, false},
        {Section::ClossTable, u"@ClossTable", false, false},
        {Section::Grid, u"@Grid", false, false},
        {Section::BitmapList, u"@BitmapList", false, false},
        {Section::Bitmap, u"@Bitmap", false, false},
        {Section::Barcode, u"@Barcode", false, false},
        {Section::Page, u"@Page", false, false},
        {Section::DataStore, u"@DataStore", false, false},
        {Section::Graph, u"@Graph", true, false},
        {Section::PWord, u"@PWord", false, false},
        {Section::SelectLockPassword, u"@SelectLockPassword", false, false},
        {Section::ChashFg, u"@ChashFg", false, false},
        {Section::PrintPhace, u"@PrintPhace", false, false},
        {Section::PrintCopies, u"@PrintCopies", false, false},
        {Section::PrintDevice, u"@PrintDevice", false, false},
        {Section::PrintDefaultSource, u"@PrintDefaultSource", false, false},
        {Section::CsvTrim, u"@CsvTrim", false, false},
        {Section::DbTrim, u"@DbTrim", false, false},
        {Section::DoubleQut, u"@DoubleQut", false, false},
        {Section::TxDataType, u"@TxDataType", false, false},
        {Section::SkipSace, u"@SkipSace", false, false},
        {Section::DisableLockUpdate, u"@DisableLockUpdate", false, false},
        {Section::DrawLineNew, u"@DrawLineNew", false, false},
        {Section::LaderHiErrFg, u"@LaderHiErrFg", false, false},
        {Section::MacroRecurFG, u"@MacroRecurFG", false, false},
        {Section::CtrlForm, u"@CtrlForm", false, true},
        {Section::ExcelTenplCtrlForm, u"@ExcelTenplCtrlForm", false, true},
        {Section::SeelPrintCntColm, u"@SeelPrintCntColm", false, true},
        {Section::GroupSelectItem, u"@GroupSelectItem", false, true},
        {Section::ExcelConvInfo, u"@ExcelConvInfo", false, true},
        {Section::ExcelOptionInfo, u"@ExcelOptionInfo", false, true},
        {Section::ExcelProtectInfo, u"@ExcelProtectInf", false, true},
        {Section::HtmlConvInfo, u"@HtmlConvInfo", false, true},
        {Section::RearrangeCsv, u"@REARRENGCSV", false, true},
        {Section::Stamp, u"@Stamp", false, false},
        {Section::TyleMode, u"@TyleMode", false, true},
    };
    return table;
}

Section findSection(QStringView trimmedLine)
{
    for (const SectionKey &entry : sectionTable()) {
        const QStringView key(entry.key);
        // A prefix match ignores what follows the key: "@Line5" gives Line. A whole-line key
        // allows nothing after it, so "@Graph1" matches no entry and gives None.
        if (entry.wholeLine ? trimmedLine == key : trimmedLine.startsWith(key))
            return entry.section;
    }
    return Section::None;
}

bool isCountedSection(Section section)
{
    for (const SectionKey &entry : sectionTable()) {
        if (entry.section == section)
            return entry.counted;
    }
    // Section::None has no table entry and ends up here.
    return false;
}

QString sectionKeyText(Section section)
{
    // These three are written longer than the key they are compared with. The table key is a
    // prefix of the written one, so findSection still recognises the line.
    switch (section) {
    case Section::ZipBarCodeRectFit:
        return QStringLiteral("@ZipBarCodeRectFitFg");
    case Section::PdfTemplate:
        return QStringLiteral("@PdfTemlateFg");
    case Section::ExcelProtectInfo:
        return QStringLiteral("@ExcelProtectInfo");
    default:
        break;
    }
    for (const SectionKey &entry : sectionTable()) {
        if (entry.section == section)
            return QString::fromUtf16(entry.key);
    }
    return {};
}

// ------------------------------------------------------ record values

bool RecordSplitter::next(RecordValue &value)
{
    // Position n is still allowed: an empty line gives one empty value, and after a final comma
    // the end has to be looked at once more. For example, `a, "b,c",` gives a, then b,c, and the
    // third call finds nothing and returns false.
    const qsizetype n = m_line.size();
    if (m_done || m_pos > n)
        return false;
    qsizetype pos = m_pos;
    // Blanks before the first value remain part of it, so a quote behind them does not open a
    // quoted value.
    if (m_afterComma && m_skipBlanks) {
        while (pos < n && m_line[pos] == u' ')
            ++pos;
    }
    qsizetype next = n;  // position of the separating comma, or n
    value.quoted = false;
    if (pos < n && m_line[pos] == u'"') {
        value.quoted = true;
        qsizetype close = -1;
        for (qsizetype i = pos + 1; i < n; ++i) {
            // A quote inside the text does not close it: `"a"b",1` gives a"b and then 1. This is
            // why escapeText has to replace a quote that stands before a comma.
            if (m_line[i] == u'"' && (i + 1 == n || m_line[i + 1] == u',')) {
                close = i;
                break;
            }
        }
        if (close < 0) {
            // An unterminated quote takes the rest of the line.
            value.text = m_line.sliced(pos + 1);
        } else {
            value.text = m_line.sliced(pos + 1, close - pos - 1);
            next = close + 1;
        }
    } else {
        const qsizetype comma = m_line.indexOf(u',', pos);
        next = comma < 0 ? n : comma;
        value.text = m_line.sliced(pos, next - pos);
        // Only an empty value at the very end is dropped. The middle one of `a,,b` is kept, and so
        // is a final `""`, which takes the quoted branch.
        if (m_afterComma && next == n && value.text.isEmpty()) {
            m_done = true;
            return false;
        }
    }
    if (next >= n) {
        m_done = true;
    } else {
        // `next` is a comma (a closing quote is followed by a comma or the end).
        m_pos = next + 1;
        m_afterComma = true;
    }
    return true;
}

std::vector<RecordValue> splitRecord(QStringView line, bool skipBlanks)
{
    std::vector<RecordValue> values;
    RecordSplitter splitter(line, skipBlanks);
    RecordValue value;
    // The collected values are views into the line, not copies of its text.
    while (splitter.next(value))
        values.push_back(value);
    return values;
}

int parseInt(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const char16_t c = text[i].unicode();
        if (c == u' ' || (c >= 9 && c <= 13))
            ++i;
        else
            break;
    }
    bool negative = false;
    // One sign at most is taken; "+-5" stops at the second sign and gives 0.
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        // Once the value has passed INT_MAX, further digits are read but no longer added, so a
        // long row of digits cannot overflow the long long. "99999999999" stops growing at
        // 9999999999 and is clamped to 2147483647 below, while "-2147483648" still comes out
        // exactly.
        if (value <= INT_MAX)
            value = value * 10 + (c - u'0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

double parseDouble(QStringView text)
{
    return platform::parseLeadingDouble(text);
}

COLORREF parseColor(QStringView text)
{
    // The unset colour has eight digits and would otherwise be cut to ffffff by the six-digit
    // limit below. If a letter or digit follows, it is not that mark: "ffffffff0" gives ffffff.
    if (text.startsWith(u"ffffffff")
        && (text.size() == 8 || !QChar(text[8]).isLetterOrNumber()))
        return kColorNotSet;
    COLORREF value = 0;
    // "ff8000" gives 0xff8000; "1F" stops at the capital and gives 1; a text without a leading
    // digit gives 0.
    for (qsizetype i = 0; i < text.size() && i < 6; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            break;
        value = value * 16 + COLORREF(digit);
    }
    return value;
}

QString intText(long long value)
{
    return QString::number(value);
}

QString colorText(COLORREF color)
{
    return QString::number(color, 16);
}

void appendInt(QString &out, long long value)
{
    char16_t digits[24];
    int n = 0;
    // The negation is done in unsigned arithmetic because the smallest long long has no positive
    // counterpart. Its 19 digits and the sign fit well into the 24 places.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    // Digits come out lowest first and are reversed at the end. The loop runs at least once, so
    // that 0 is written as "0".
    do {
        digits[n++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        digits[n++] = u'-';
    std::reverse(digits, digits + n);
    out.append(QStringView(digits, n));
}

void appendColor(QString &out, COLORREF color)
{
    char16_t digits[8];
    int n = 0;
    do {
        const unsigned digit = color & 0xF;
        // The letters must be lower case, since parseColor stops at a capital.
        digits[n++] = char16_t(digit < 10 ? u'0' + digit : u'a' + digit - 10);
        color >>= 4;
    } while (color);
    std::reverse(digits, digits + n);
    out.append(QStringView(digits, n));
}

// ---------------------------------------------------- text escapes

namespace {

// The escape letters and the characters they stand for.
struct Escape {
    char16_t letter;
    char16_t meaning;
};
// The letter n is absent because it stands for two characters and depends on LineBreaks;
// isKnownLetter and unescapeText treat it separately. A letter added here must also be produced in
// escapeInto.
constexpr Escape kEscapes[] = {
    {u'q', u'"'},
    {u'r', u'\r'},
    {u'l', u'\n'},
    {u'e', u'\\'},
};

// Length of the escape "\X@~" at pos, or 0; `letter` receives X.
bool isEscapeAt(QStringView text, qsizetype pos, char16_t *letter)
{
    // An escape takes four characters, so a shorter rest cannot be one. X may be any character
    // here; callers decide whether they know it.
    if (pos + 3 >= text.size() || text[pos] != u'\\' || text[pos + 2] != u'@'
        || text[pos + 3] != u'~')
        return false;
    *letter = text[pos + 1].unicode();
    return true;
}

bool isKnownLetter(char16_t letter)
{
    // Known in both modes, so a literal "\n@~" in a text is protected even where the reader would
    // leave it alone.
    if (letter == u'n')
        return true;
    for (const Escape &e : kEscapes) {
        if (e.letter == letter)
            return true;
    }
    return false;
}

void appendEscape(QString &out, char16_t letter)
{
    out += u'\\';
    out += QChar(letter);
    out += QStringLiteral("@~");
}

} // namespace

namespace {

// Whether a text needs any escape at all (most do not).
bool needsEscape(QStringView text)
{
    // Only a quick test: a quote or backslash found here may still be copied unchanged by
    // escapeInto.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == u'"' || u == u'\\')
            return true;
    }
    return false;
}

void escapeInto(QString &out, QStringView text, LineBreaks breaks, bool quoteCommas)
{
    if (!needsEscape(text)) {
        out.append(text);
        return;
    }
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        char16_t letter = 0;
        // The pair has to be tested before the single CR. In Plain mode it falls through and is
        // written as "\r@~\l@~", which reads back as the same two characters.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n' && breaks == LineBreaks::Marker) {
            appendEscape(out, u'n');
            ++i;
        } else if (c == u'\r') {
            appendEscape(out, u'r');
        } else if (c == u'\n') {
            appendEscape(out, u'l');
        } else if (quoteCommas && c == u'"' && i + 1 < n && text[i + 1] == u',') {
            appendEscape(out, u'q');
        } else if (c == u'\\' && isEscapeAt(text, i, &letter) && isKnownLetter(letter)) {
            appendEscape(out, u'e');
        } else {
            out += QChar(c);
        }
    }
}

} // namespace

QString escapeText(QStringView text, LineBreaks breaks)
{
    QString out;
    escapeInto(out, text, breaks, true);
    return out;
}

void appendEscaped(QString &out, QStringView text, LineBreaks breaks)
{
    escapeInto(out, text, breaks, true);
}

QString escapeLineBreaks(QStringView text)
{
    QString out;
    escapeInto(out, text, LineBreaks::Marker, false);
    return out;
}

QString unescapeText(QStringView text, LineBreaks breaks)
{
    // Every escape ends in "@~", so a text without it needs no scan.
    if (!text.contains(u"@~"))
        return text.toString();
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t letter = 0;
        // The step of 3 and the loop's own increment pass over the four characters. Output is not
        // scanned again, so "\e@~q@~" gives the literal "\q@~" and not a quote. Unknown letters,
        // and n in Plain mode, are copied as they stand.
        if (isEscapeAt(text, i, &letter)) {
            if (letter == u'n' && breaks == LineBreaks::Marker) {
                out += QStringLiteral("\r\n");
                i += 3;
                continue;
            }
            bool done = false;
            for (const Escape &e : kEscapes) {
                if (e.letter == letter) {
                    out += QChar(e.meaning);
                    i += 3;
                    done = true;
                    break;
                }
            }
            if (done)
                continue;
        }
        out += text[i];
    }
    return out;
}

QString quotedText(QStringView text, LineBreaks breaks)
{
    return u'"' + escapeText(text, breaks) + u'"';
}

QString plainOrQuotedText(QStringView text)
{
    // A leading quote would be read as the start of a quoted value, and a leading blank would be
    // skipped after a comma. A quote further in does no harm: a"b stays plain, while a,b is
    // written as "a,b".
    bool plain = !text.startsWith(u'"') && !text.startsWith(u' ');
    if (plain) {
        for (QChar c : text) {
            if (c == u',' || c == u'\r' || c == u'\n') {
                plain = false;
                break;
            }
        }
    }
    if (plain && !text.isEmpty()) {
        // The line is cut at its trailing blanks; a text at its end keeps them
        // only inside quotes.
        const char16_t last = text.back().unicode();
        // The same set of characters as in trimLineEnd; the two tests must change together.
        if (last <= 13 || last == u' ' || last == 0x3000)
            plain = false;
    }
    // Quoted in Plain mode, so the reader must pass LineBreaks::Plain to valueText.
    return plain ? text.toString() : quotedText(text, LineBreaks::Plain);
}

QString valueText(const RecordValue &value, LineBreaks breaks)
{
    // Unquoted values are not unescaped, as plainOrQuotedText writes its plain form without
    // escapes.
    return value.quoted ? unescapeText(value.text, breaks) : value.text.toString();
}

// -------------------------------------------------------- form paths

namespace {

// The file-name part of a local path or URL (query and fragment cut off).
QString fileNamePart(const QString &path)
{
    QString p = path;
    // The cut comes before the search for the last slash, since a query may hold slashes and dots:
    // "a.qvf?f=x/b.cvf" must give a.qvf. In local paths "?" and "#" stay part of the name.
    if (platform::isHttpUrl(p)) {
        for (qsizetype i = 0; i < p.size(); ++i) {
            if (p[i] == u'?' || p[i] == u'#') {
                p.truncate(i);
                break;
            }
        }
    }
    const qsizetype slash = std::max(p.lastIndexOf(u'/'), p.lastIndexOf(u'\\'));
    return slash >= 0 ? p.sliced(slash + 1) : p;
}

} // namespace

bool isCloudFormPath(const QString &path)
{
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The last dot decides: "a.CVF" is a cloud form, "a.c.qvf" is not, and neither is a name that
    // ends in its dot.
    return dot >= 0 && dot + 1 < name.size()
           && (name[dot + 1] == u'c' || name[dot + 1] == u'C');
}

QString companionPath(const QString &formPath)
{
    const qsizetype slash = std::max(formPath.lastIndexOf(u'/'), formPath.lastIndexOf(u'\\'));
    const qsizetype dot = formPath.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: "v1.2/form" gives "v1.2/form.QVA", and
    // "v1.2/form.qvf" gives the same. With neither dot nor slash both are -1, and the extension is
    // appended.
    if (dot > slash)
        return formPath.first(dot) + QStringLiteral(".QVA");
    return formPath + QStringLiteral(".QVA");
}

QString findCompanionFile(const QString &formPath)
{
    // A form opened by URL gets no companion; the file system is searched for local paths only.
    if (platform::isHttpUrl(formPath))
        return {};
    return platform::findFileCaseInsensitive(companionPath(formPath));
}

} // namespace formfile
