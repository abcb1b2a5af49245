/*
 * Holds the parts of an xlsx package and turns them into a zip, either at once from the held list
 * or part by part while they arrive. Every added part passes through entryName(); m_stream then
 * decides whether it is stored in m_entries or compressed straight into the file. Streaming runs
 * from BeginZip() to FinishZip(), and m_pieceOpen tracks a part given in pieces in both modes. The
 * free functions convert between 0-based cell indexes and A1 names, format colours and escape text
 * for XML.
 */
#include "output/excel/xlsxpackage.h"

#include "engine/base/sinks/atomicfilesink.h"
#include "engine/base/sinks/zipsink.h"

namespace output::excel {

QString XlsxPackage::entryName(const QString &name)
{
    // One test covers two cases: -1 means there is nothing to replace, and 0 means a leading
    // backslash, which leaves the whole name as given. So "xl\a.xml" becomes "xl/a.xml" but
    // "\xl\a.xml" stays.
    QString result = name;
    const qsizetype first = name.indexOf(QLatin1Char('\\'));
    if (first > 0)
        result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

// The open zip file of a streamed package and the names written into it.
struct XlsxPackage::Stream {
    explicit Stream(const QString &path) : file(path), zip(&file) {}
    // Must stay declared before zip, which holds a pointer to it: members are destroyed in reverse
    // order, so the zip goes first.
    output::AtomicFileSink file;
    output::ZipSink zip;
    QStringList names;
    bool failed = false;
};

// These are defaulted here and not in the header because unique_ptr needs the complete Stream type
// to destroy it.
XlsxPackage::XlsxPackage() = default;
XlsxPackage::~XlsxPackage() = default;
XlsxPackage::XlsxPackage(XlsxPackage &&) noexcept = default;
XlsxPackage &XlsxPackage::operator=(XlsxPackage &&) noexcept = default;

namespace {

// A fast level: the default level's longer match searches cost more per
// byte the more rows a sheet repeats, so a workbook's time grew faster
// than its pages (500 invoice pages searched 7.8 times as long as 100).
// Level 3 keeps the growth linear for files some 15 % larger.
output::ZipEntryOptions partOptions()
{
    output::ZipEntryOptions options;
    options.level = 3;
    return options;
}

} // namespace

// The one place where a whole part is either held or streamed. A streamed part's bytes are dropped
// once they are in the zip.
void XlsxPackage::add(FileInfo entry)
{
    if (!m_stream) {
        m_entries.push_back(std::move(entry));
        return;
    }
    // The name is recorded even after a failure, so contains() still answers for every part that
    // was added.
    m_stream->names << entry.name;
    if (m_stream->failed)
        return;
    const QByteArray bytes = entry.binary ? std::move(entry.data) : entry.text.toUtf8();
    if (!m_stream->zip.addEntry(entry.name, bytes, partOptions()))
        m_stream->failed = true;
}

void XlsxPackage::AddTextEntry(const QString &name, const QString &text)
{
    FileInfo entry;
    entry.name = entryName(name);
    entry.text = text;
    add(std::move(entry));
}

void XlsxPackage::AddBinaryEntry(const QString &name, const QByteArray &bytes)
{
    FileInfo entry;
    entry.name = entryName(name);
    entry.binary = true;
    entry.data = bytes;
    add(std::move(entry));
}

// Marked binary so that the writers pass the bytes through as they are; the empty text field would
// be encoded otherwise.
void XlsxPackage::AddUtf8Entry(const QString &name, QByteArray utf8)
{
    FileInfo entry;
    entry.name = entryName(name);
    entry.binary = true;
    entry.data = std::move(utf8);
    add(std::move(entry));
}

// Closes a piece still open, so a caller may open parts one after another. No other part may be
// added before the piece is closed: when entries are held, AppendToEntry() extends whichever entry
// is last.
void XlsxPackage::OpenUtf8Entry(const QString &name)
{
    CloseEntry();
    m_pieceOpen = true;
    if (!m_stream) {
        // An empty entry is placed at the end of m_entries for AppendToEntry() to grow.
        AddUtf8Entry(name, {});
        return;
    }
    const QString entry = entryName(name);
    m_stream->names << entry;
    if (!m_stream->failed && !m_stream->zip.openEntry(entry, partOptions()))
        m_stream->failed = true;
}

// Without an open piece the bytes are dropped silently. A failed write sets the stream's failed
// flag and shows up only in the result of FinishZip().
void XlsxPackage::AppendToEntry(QByteArrayView utf8)
{
    if (!m_pieceOpen)
        return;
    if (!m_stream) {
        m_entries.back().data += utf8;
        return;
    }
    if (!m_stream->failed && !m_stream->zip.write(utf8.data(), utf8.size()))
        m_stream->failed = true;
}

void XlsxPackage::CloseEntry()
{
    if (!m_pieceOpen)
        return;
    // Reset before the zip is asked to close, so a failing close is not tried again by the next
    // CloseEntry().
    m_pieceOpen = false;
    if (m_stream && !m_stream->failed && !m_stream->zip.closeEntry())
        m_stream->failed = true;
}

// Affects the held entries and the piece flag only; m_stream is left as it is. BeginZip() calls it
// so that nothing held earlier mixes with the streamed parts.
void XlsxPackage::Clear()
{
    m_entries.clear();
    m_pieceOpen = false;
}

bool XlsxPackage::BeginZip(const QString &path, QString *error)
{
    Clear();
    m_stream = std::make_unique<Stream>(path);
    if (m_stream->file.failed()) {
        // The text has to be copied before the reset below destroys the file object. With m_stream
        // null again, later parts are held in memory.
        if (error)
            *error = m_stream->file.errorText();
        m_stream.reset();
        return false;
    }
    return true;
}

// Ends streaming on every path that had a stream. Called without BeginZip() it returns -2 and
// leaves *error untouched.
int XlsxPackage::FinishZip(QString *error)
{
    if (!m_stream)
        return -2;
    CloseEntry();
    // Taking the stream out of the member puts the package back into holding mode whatever happens
    // next, and the sinks are destroyed on return. The streamed names go with them, so contains()
    // no longer knows them afterwards.
    std::unique_ptr<Stream> stream = std::move(m_stream);
    if (stream->names.isEmpty()) {
        if (error)
            *error = QStringLiteral("the package has no parts");
        return -2;
    }
    // After a failed entry finish() is not run at all, and the zip's own error text is reported.
    const bool ok = !stream->failed && stream->zip.finish();
    if (!ok && error)
        *error = stream->zip.errorText();
    return ok ? 0 : -2;
}

// The name is compared exactly as stored, case included and with "/" as separator; the query does
// not pass through entryName().
bool XlsxPackage::contains(const QString &name) const
{
    return find(name) != nullptr || (m_stream && m_stream->names.contains(name));
}

// With duplicate names the first one added wins. The pointer leads into m_entries, so it is valid
// only until that list changes.
const FileInfo *XlsxPackage::find(const QString &name) const
{
    for (const FileInfo &entry : m_entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

namespace {

// Shared by WriteZip() and ZipBytes(). It uses the same part options as streaming, which both ways
// of writing need to give the same file.
bool writeEntries(const std::vector<FileInfo> &entries, output::ByteSink *end, QString *error)
{
    output::ZipSink zip(end);
    const output::ZipEntryOptions options = partOptions();
    for (const FileInfo &entry : entries) {
        const QByteArray bytes = entry.binary ? entry.data : entry.text.toUtf8();
        if (!zip.addEntry(entry.name, bytes, options))
            break;
    }
    const bool ok = zip.finish();
    if (!ok && error)
        *error = zip.errorText();
    return ok;
}

} // namespace

// Writes the held entries only. The empty check comes before the sink is created, so an empty
// package never touches the path.
int XlsxPackage::WriteZip(const QString &path, QString *error) const
{
    if (m_entries.empty()) {
        if (error)
            *error = QStringLiteral("the package has no parts");
        return -1;
    }
    output::AtomicFileSink file(path);
    if (file.failed()) {
        if (error)
            *error = file.errorText();
        return -2;
    }
    return writeEntries(m_entries, &file, error) ? 0 : -2;
}

// An empty list is not refused here as it is in WriteZip(); an empty result stands for failure.
QByteArray XlsxPackage::ZipBytes(QString *error) const
{
    output::BufferSink buffer;
    if (!writeEntries(m_entries, &buffer, error))
        return {};
    return buffer.takeBytes();
}

namespace {

// The letters of a 0-based column at the end of `end`, going back; returns
// where they start. Bijective base 26: the column number n + 1 in the digits
// A..Z for 1..26 (an int's columns need at most 7 letters).
char16_t *columnLettersBefore(char16_t *end, int column)
{
    // Widened first, since adding 1 to the largest int would overflow.
    long long n = static_cast<long long>(column) + 1;
    // These letters have no zero digit, hence n - 1 before each division. Column 27 starts as n =
    // 28: 27 % 26 = 1 gives B, n becomes 1, 0 gives A, and the result is "AB".
    while (n > 0) {
        *--end = char16_t(u'A' + int((n - 1) % 26));
        n = (n - 1) / 26;
    }
    return end;
}

} // namespace

QString ColumnLetters(int column)
{
    if (column < 0)
        return {};
    char16_t buffer[8];
    const char16_t *first = columnLettersBefore(buffer + 8, column);
    return QString(reinterpret_cast<const QChar *>(first), buffer + 8 - first);
}

// Fills the buffer from its end, row digits first and letters in front of them: column 1, row 2
// writes "3", then "B". A negative column leaves the letters out.
QString CellName(int column, int row)
{
    // Built in one buffer: the device names a cell for every value, border
    // and area it sets, hundreds of thousands in a long run.
    char16_t buffer[40];
    char16_t *end = buffer + 40;
    char16_t *first = end;
    long long number = static_cast<long long>(row) + 1;
    const bool negative = number < 0;
    // The magnitude is taken in unsigned arithmetic, where negating is defined for every value.
    unsigned long long rest = negative ? 0ull - (unsigned long long)number
                                       : (unsigned long long)number;
    // A do loop, so that a number of 0 (row -1) still gets its digit "0".
    do {
        *--first = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative)
        *--first = u'-';
    char16_t *letters = first;
    if (column >= 0)
        letters = columnLettersBefore(first, column);
    return QString(reinterpret_cast<const QChar *>(letters), end - letters);
}

// A negative lastColumn also makes lastRow ignored. Equal corners are not merged: cell 0, 0 given
// twice reads "$A$1:$A$1".
QString AbsoluteRangeName(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    const QString first = QStringLiteral("$%1$%2").arg(ColumnLetters(firstColumn))
                              .arg(static_cast<long long>(firstRow) + 1);
    if (lastColumn < 0)
        return first;
    return first + QStringLiteral(":$%1$%2").arg(ColumnLetters(lastColumn))
                       .arg(static_cast<long long>(lastRow) + 1);
}

namespace {

bool isUpper(QChar c) { return c >= u'A' && c <= u'Z'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Leading decimal digits from `pos`; stops before overflow.
long long readNumber(const QString &text, qsizetype pos)
{
    long long n = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        // Tested before the multiplication, so the result is at most 1000000009 and fits the int
        // the callers cast it to.
        if (n > 100000000)
            break;
        n = n * 10 + (text[pos].unicode() - u'0');
    }
    return n;
}

} // namespace

void ParseCellName(const QString &text, int &column, int &row)
{
    const QString t = text.trimmed();
    // A plain cell in column R also starts like this. "R3" has no C after the digits, so it falls
    // through and reads as column 18, row 3.
    if (t.size() >= 2 && t[0] == u'R' && isDigit(t[1])) {
        const qsizetype c = t.indexOf(QLatin1Char('C'), 2);
        if (c > 0) {
            const long long r = readNumber(t, 1);
            const long long col = readNumber(t, c + 1);
            row = r <= 0 ? 60 : int(r - 1);
            column = col <= 0 ? 10 : int(col - 1);
            return;
        }
    }
    qsizetype pos = 0;
    // Skip a "$" so that absolute names read like plain ones.
    if (pos < t.size() && t[pos] == u'$')
        ++pos;
    if (pos >= t.size() || !isUpper(t[pos])) {
        // The position does not move here, so a row is still read: "7" gives column 80, row 7.
        column = 80;
    } else {
        long long n = 0;
        while (pos < t.size() && isUpper(t[pos])) {
            // Further letters are skipped but no longer counted, which keeps n within an int and
            // still leads to the row digits. "AB7" gives 1, then 1 * 26 + 2 = 28.
            if (n < 1000000)
                n = n * 26 + (t[pos].unicode() - u'A' + 1);
            ++pos;
        }
        column = int(n);
    }
    if (pos < t.size() && t[pos] == u'$')
        ++pos;
    const long long r = readNumber(t, pos);
    row = r <= 0 ? 60 : int(r);
}

bool ParseAbsoluteRange(const QString &text, int &firstRow, int &firstColumn, int &lastRow,
                        int &lastColumn)
{
    qsizetype pos = 0;
    // Reads one "$A$1" corner and leaves the shared pos just after its last digit, where the ":"
    // or the end must follow. Too large a number is refused, not cut short.
    auto corner = [&](int &col, int &r) {
        if (pos >= text.size() || text[pos] != u'$')
            return false;
        ++pos;
        long long n = 0;
        const qsizetype start = pos;
        while (pos < text.size() && isUpper(text[pos])) {
            if (n > 1000000)
                return false;
            n = n * 26 + (text[pos].unicode() - u'A' + 1);
            ++pos;
        }
        if (pos == start || pos >= text.size() || text[pos] != u'$')
            return false;
        ++pos;
        const qsizetype digits = pos;
        long long value = 0;
        while (pos < text.size() && isDigit(text[pos])) {
            if (value > 100000000)
                return false;
            value = value * 10 + (text[pos].unicode() - u'0');
            ++pos;
        }
        if (pos == digits)
            return false;
        col = int(n - 1);
        r = int(value);
        return true;
    };
    // Both corners go into locals first, so the caller's variables stay unchanged unless the whole
    // text matches.
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (!corner(c1, r1) || pos >= text.size() || text[pos] != u':')
        return false;
    ++pos;
    if (!corner(c2, r2) || pos != text.size())
        return false;
    firstColumn = c1;
    firstRow = r1;
    lastColumn = c2;
    lastRow = r2;
    return true;
}

// The lowest byte is red and is written first: 0xFF8000 becomes "0080FF". The top byte of the
// value is ignored.
QString ColorToHex(int colour, bool withAlpha)
{
    const unsigned value = static_cast<unsigned>(colour);
    const QString rgb = QStringLiteral("%1%2%3")
                            .arg(value & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg((value >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg((value >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                            .toUpper();
    return withAlpha ? QStringLiteral("FF") + rgb : rgb;
}

QString XlsXmlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        switch (u) {
        case u'&': out += QLatin1String("&amp;"); continue;
        case u'<': out += QLatin1String("&lt;"); continue;
        case u'>': out += QLatin1String("&gt;"); continue;
        case u'"': out += QLatin1String("&quot;"); continue;
        default: break;
        }
        // Tab, line feed and carriage return are the control characters allowed through. Code 1
        // would become "_x0001_".
        const bool control = (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
                             || u == 0xFFFE || u == 0xFFFF;
        // A lone surrogate cannot be written as UTF-8 either.
        const bool loneSurrogate =
            (c.isHighSurrogate() && !(i + 1 < text.size() && text[i + 1].isLowSurrogate()))
            || (c.isLowSurrogate() && !(i > 0 && text[i - 1].isHighSurrogate()));
        if (control || loneSurrogate) {
            out += QLatin1String("_x")
                   + QString::number(unsigned(u), 16).rightJustified(4, QLatin1Char('0')).toUpper()
                   + QLatin1Char('_');
            continue;
        }
        if (u == u'_' && i + 6 < text.size() && text[i + 1] == u'x') {
            // "_x0041_" in a text would read back as "A": protect the underscore.
            bool escapeLike = text[i + 6] == u'_';
            for (int k = 2; escapeLike && k < 6; ++k) {
                const QChar h = text[i + k];
                escapeLike = isDigit(h) || (h >= u'a' && h <= u'f') || (h >= u'A' && h <= u'F');
            }
            if (escapeLike) {
                // Only the underscore is replaced; the rest follows as ordinary text, so "_x0041_"
                // becomes "_x005F_x0041_". Its closing underscore is tested in its own turn, as it
                // may begin another such sequence.
                out += QLatin1String("_x005F_");
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace output::excel
