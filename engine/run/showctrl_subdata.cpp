// CShowCtrl: the data sets that the grids and charts of a control form's
// stretch read from files beside the run's data file, read once when the
// stretch is laid out and fed again whenever its form is opened to draw.

#include "engine/run/showctrl.h"

#include "engine/base/textfile.h"
#include "platform/paths.h"

#include <algorithm>

namespace {

// The lines of a sub-data file as Shift-JIS text; false when it cannot be read.
bool readSubDataLines(const QString &path, QStringList *lines)
{
    // The option is a sum: the URL flag is added to the Shift-JIS code, so a file read over HTTP
    // is decoded the same way.
    int option = CTextFile::kCodeShiftJis;
    if (platform::isHttpUrl(path))
        option += CTextFile::kOptionUrl;
    CTextFile file;
    if (!file.Open(path, "r", option))
        return false;
    QString line;
    while (file.ReadLine(line)) {
        while (!line.isEmpty() && (line.back() == u'\n' || line.back() == u'\r'))
            line.chop(1);
        // The cut comes before the trimming of blanks, so a long line whose cut falls after a
        // space or tab loses that blank too.
        line.truncate(ADDCSVDATINFO::kMaxLineLength);
        while (!line.isEmpty() && (line.back() == u' ' || line.back() == u'\t'))
            line.chop(1);
        // Lines left empty are kept, so each row keeps its place in the file.
        lines->append(line);
    }
    // An error part-way makes the whole read fail, and the caller then drops the lines already
    // collected.
    const bool failed = file.hasError();
    file.Close();
    return !failed;
}

} // namespace

// Returns the number of files read, empty ones included; 0 also when the run has no data file to
// derive the names from.
int CShowCtrl::LoadSubDataFiles(int firstPage)
{
    if (m_ctrl.dataPath.isEmpty())
        return 0;
    ADDCSVDATINFO record;
    record.nFirstPage = firstPage;
    bool anyLine = false;
    for (CDrawObj *object : m_doc.m_objects) {
        // The limit counts sets read, not objects: one without a source or with an unreadable file
        // takes no place.
        if (int(record.entries.size()) >= ADDCSVDATINFO::kMaxEntries)
            break;
        const std::optional<SubDataSource> source = SubDataSourceOf(object);
        if (!source)
            continue;
        const QString &name = source->target.dataName;
        // Number 2 without a data name gives "_@2@."; the name "abc" gives "_@abc@.".
        const QString insert = name.isEmpty() ? QStringLiteral("_@%1@.").arg(source->number)
                                              : QStringLiteral("_@%1@.").arg(name);
        SubDataEntry entry;
        entry.source = *source;
        if (!readSubDataLines(SubDataFileName(m_ctrl.dataPath, insert), &entry.lines))
            continue;
        // Any set with a line keeps the record: an empty last file does not
        // lose the sets read before it.
        anyLine = anyLine || !entry.lines.isEmpty();
        record.entries.push_back(std::move(entry));
    }
    // Counted here because the record is moved into the list below.
    const int read = int(record.entries.size());
    if (!anyLine)
        return read;
    // A stretch laid out again replaces its record.
    auto &list = m_ctrl.subData;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const ADDCSVDATINFO &r) { return r.nFirstPage == firstPage; }),
               list.end());
    list.push_back(std::move(record));
    FeedSubData(firstPage);
    return read;
}

// Works from the stored lines, so the files are not opened again; a page without a record feeds
// nothing.
void CShowCtrl::FeedSubData(int firstPage)
{
    const auto record = std::find_if(m_ctrl.subData.begin(), m_ctrl.subData.end(),
                                     [&](const ADDCSVDATINFO &r) {
                                         return r.nFirstPage == firstPage;
                                     });
    if (record == m_ctrl.subData.end())
        return;
    // The flag's earlier value is put back at the end, so a call made while data is being read
    // leaves it set.
    const bool reading = m_runState.readingDataFile;
    m_runState.readingDataFile = true;
    for (const SubDataEntry &entry : record->entries) {
        const SubDataTarget &target = entry.source.target;
        std::vector<QStringList> rows;
        rows.reserve(size_t(entry.lines.size()));
        for (const QString &line : entry.lines)
            rows.push_back(SplitControlLine(line));
        // Swapped before the first-line checks, which then apply to the file's first column.
        if (target.axisSwap)
            rows = SwapSubDataAxes(rows);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i == 0 && target.skipFirstLine)
                continue;
            const QStringList &fields = rows[i];
            // The cells refer to the row's strings, so the rows must outlive the calls below.
            DataFields cells(fields.constData(), size_t(fields.size()));
            if (target.kind == SubDataTarget::Kind::Chart) {
                SetGraphDataFromCommand(target.tag, target.vertical, target.axisLabels,
                                        target.tickLabels, 0, cells);
                continue;
            }
            const int start = target.firstDataColumn;
            // With 5 cells, a start of 3 leaves cells 3 and 4. The size is made an int first, so
            // an empty row gives -1 instead of wrapping round.
            if (start > 0 && start < int(cells.size()) - 1)
                cells = cells.subspan(size_t(start));
            if (i == 0 && target.firstLineTitles)
                SetGridTitlesByTag(target.tag, cells);
            else
                PutGridRecordByTag(target.tag, cells);
        }
    }
    m_runState.readingDataFile = reading;
}

// The first row sets the width: rows (a, b, c) and (d) become (a, d), (b, empty) and (c, empty),
// while fields beyond that width are dropped.
std::vector<QStringList> SwapSubDataAxes(const std::vector<QStringList> &rows)
{
    std::vector<QStringList> swapped;
    if (rows.empty())
        return swapped;
    const qsizetype width = rows.front().size();
    swapped.resize(size_t(width));
    for (qsizetype column = 0; column < width; ++column) {
        QStringList &out = swapped[size_t(column)];
        out.reserve(qsizetype(rows.size()));
        // Short rows are padded so that later rows keep their column.
        for (const QStringList &row : rows)
            out.append(column < row.size() ? row[column] : QString());
    }
    return swapped;
}
