#include "designer/wizard/wizardcsv.h"

#include "engine/base/textfile.h"
#include "engine/base/texthelpers.h"
#include "engine/data/csvsplit.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace wizard {

namespace {

// Reads the next line without its line end, cut to kMaxLineLength.
bool ReadDataLine(CTextFile &file, QString &line)
{
    if (!file.ReadLine(line))
        return false;
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    if (line.size() > kMaxLineLength)
        line.truncate(kMaxLineLength);
    return true;
}

// The reader refuses an empty file; for the wizard it is a file without lines.
enum class Opened { Failed, Empty, Ready };
Opened OpenDataFile(CTextFile &file, const QString &path)
{
    if (path.isEmpty())
        return Opened::Failed;
    if (file.Open(path, "r", CTextFile::kCodeAutoData))
        return Opened::Ready;
    const QFileInfo info(path);
    QFile probe(path);
    if (info.isFile() && info.size() == 0 && probe.open(QIODevice::ReadOnly))
        return Opened::Empty;
    return Opened::Failed;
}

bool IsBlankText(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return csvsplit::IsBlank(c); });
}

} // namespace

bool IsTsvPath(const QString &path)
{
    return path.contains(QStringLiteral(".tsv")) || path.contains(QStringLiteral(".TSV"));
}

std::optional<int> DetectTitleLine(const QString &path)
{
    CTextFile file;
    const Opened opened = OpenDataFile(file, path);
    if (opened == Opened::Failed)
        return std::nullopt;
    if (opened == Opened::Empty)
        return 0;
    const bool tsv = IsTsvPath(path);
    // For each line: W, the fields up to the last non-empty one, and L, the
    // last text field before the first number (0 when there is none).
    std::vector<int> widths;
    std::vector<int> lastText;
    QString line;
    QStringList fields;
    while (int(widths.size()) < kTitleScanLines && ReadDataLine(file, line)) {
        const int count = SplitCsvLine(fields, csvsplit::kMaxDataFields, line, tsv, false, false);
        const int kept = std::min(count, kTitleScanFields);
        int width = kept;
        while (width > 0 && fields[width - 1].isEmpty())
            --width;
        int last = -1;
        for (int c = 0; c < kept; ++c) {
            if (fields[c].isEmpty())
                continue;
            if (IsNumericLead(fields[c]))
                break;
            last = c;
        }
        widths.push_back(width);
        lastText.push_back(std::max(last, 0));
    }
    file.Close();
    const int n = int(widths.size());
    if (n == 0)
        return 0;
    // From the bottom up: the title line is the topmost line of a run whose
    // text reaches further right than the data below it and that holds no
    // number before its last field.
    int found = 0;
    int key = lastText[size_t(n - 1)];
    bool run = false;
    for (int i = n - 2; i >= 0; --i) {
        const int l = lastText[size_t(i)];
        if (widths[size_t(i)] - 1 > l) {
            run = false;
            continue;
        }
        if ((l == key && run) || l < key)
            continue;
        found = i + 1;
        key = l;
        run = true;
    }
    return found;
}

bool TitleLineHasData(const QString &path, qint64 number)
{
    if (number == 0)
        return true;
    CTextFile file;
    const Opened opened = OpenDataFile(file, path);
    if (opened != Opened::Ready)
        return opened == Opened::Failed;
    QString line;
    for (qint64 i = 1; ReadDataLine(file, line); ++i) {
        if (i == number)
            return !IsBlankText(line);
    }
    return false;
}

QStringList ReadSampleLines(const QString &path, int titleLine)
{
    QStringList lines;
    CTextFile file;
    if (OpenDataFile(file, path) != Opened::Ready)
        return lines;
    QString line;
    for (int i = 1; lines.size() < 2 && ReadDataLine(file, line); ++i) {
        if (i >= titleLine)
            lines.append(line);
    }
    return lines;
}

QStringList SplitPreviewLine(const QString &line, int maxCount)
{
    QStringList fields;
    const qsizetype length = line.size();
    if (length == 0)
        return fields;
    qsizetype pos = 0;
    bool more = true;
    while (more && fields.size() < maxCount) {
        QString field;
        if (pos < length && line[pos] == u'"') {
            const qsizetype end = line.indexOf(QStringLiteral("\","), pos + 1);
            if (end < 0) {
                field = line.mid(pos);
                more = false;
            } else {
                field = line.mid(pos, end + 1 - pos);
                pos = end + 2;
            }
        } else {
            const qsizetype end = line.indexOf(u',', pos);
            if (end < 0) {
                field = line.mid(pos);
                more = false;
            } else {
                field = line.mid(pos, end - pos);
                pos = end + 1;
            }
        }
        if (field.size() > CsvPreview::kMaxFieldLength)
            field.truncate(CsvPreview::kMaxFieldLength);
        if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"')) {
            field = field.mid(1, field.size() - 2);
            field.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        }
        fields.append(field);
    }
    return fields;
}

bool CsvPreview::Load(const QString &path)
{
    CTextFile file;
    const Opened opened = OpenDataFile(file, path);
    if (opened == Opened::Failed)
        return false;
    lines.clear();
    fieldCounts.clear();
    widest = 0;
    if (opened == Opened::Empty)
        return true;
    QString line;
    while (int(lines.size()) < kRows && ReadDataLine(file, line)) {
        QStringList fields = SplitPreviewLine(line, kSplitFields);
        // Fields past the grid's width are dropped; the line stays.
        if (fields.size() > kFields)
            fields.resize(kFields);
        widest = std::max(widest, int(fields.size()));
        int count = int(fields.size());
        while (count > 0 && fields[count - 1].isEmpty())
            --count;
        lines.push_back(std::move(fields));
        fieldCounts.push_back(count);
    }
    file.Close();
    return true;
}

CrossGuess AnalyseCsv(const CsvPreview &preview)
{
    const int rows = int(preview.lines.size());
    auto n = [&](int r) { return r >= 0 && r < rows ? preview.fieldCounts[size_t(r)] : 0; };
    auto g = [&](int r, int c) -> QString {
        if (r < 0 || r >= rows || c < 0 || c >= preview.lines[size_t(r)].size())
            return QString();
        return preview.lines[size_t(r)][c];
    };
    // 1. L(r): the last field that is text (or the first field); E: the last
    // empty line in the upper half.
    std::vector<int> last(size_t(rows), -1);
    int emptyLine = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < n(r); ++c) {
            const QString field = g(r, c);
            if (!field.isEmpty() && (!IsNumericLead(field) || c == 0))
                last[size_t(r)] = c;
        }
        if (n(r) == 0 && r < rows / 2)
            emptyLine = r;
    }
    // 2. K: the key columns of the bottom line; C: the lines that agree.
    int key = -1;
    int agreeing = 0;
    bool keyFound = false;
    for (int r = rows - 1; r >= 0; --r) {
        const int l = last[size_t(r)];
        if (!keyFound) {
            if (l >= 0) {
                key = l;
                keyFound = true;
            }
        } else if (l == key || l == key - 1) {
            ++agreeing;
        }
    }
    // 3. D: the first detail line (0-based), below the last line with more text.
    int detail = 1;
    if (agreeing >= rows / 2) {
        for (int r = rows - 1; r >= 0; --r) {
            if (last[size_t(r)] > key) {
                detail = r + 1;
                break;
            }
        }
    }
    // 4. T: the first title line, upwards while the key columns stay empty.
    int title = 0;
    for (int c = detail - 2; c > emptyLine; --c) {
        bool empty = true;
        for (int f = 0; f <= key - 2; ++f) {
            if (!g(c, f).isEmpty()) {
                empty = false;
                break;
            }
        }
        if (!empty)
            break;
        title = c;
    }
    // 5. M: the captions that repeat after the key columns.
    int items = 1;
    const int titleLine = detail - 1;
    const QString first = g(titleLine, key + 1);
    for (int c = key + 2; c < n(titleLine); ++c) {
        if (g(titleLine, c) == first)
            break;
        ++items;
    }
    if (!(items >= 1 && items <= 6 && items < (n(titleLine) - key) / 3))
        items = 1;
    // 6. The key column that holds "合計" in a detail line.
    CrossGuess guess;
    const QString total = QStringLiteral("合計");
    for (int c = 0; c <= key && guess.totalColumn < 0; ++c) {
        for (int r = detail; r < rows; ++r) {
            if (g(r, c) == total) {
                guess.totalColumn = c;
                break;
            }
        }
    }
    guess.dataItemCount = items;
    guess.fixedColumnCount = std::min(key + 1, 29);
    guess.detailRow = detail + 1;
    guess.titleRow = title + 1;
    return guess;
}

} // namespace wizard
