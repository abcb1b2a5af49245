/*
 * Works out which tags belong to which data column. A text with one line per column, or the
 * database bindings brought into the same line form, is cut at "/" into entries that carry the
 * column number. Separate helpers look up the columns of selected objects, take the tag from a
 * fixed cell line and list grid references. No state is kept between calls; results go into the
 * caller's lists, which some functions clear first and others only append to.
 */
#include "engine/data/taglists.h"

#include "engine/data/csvsplit.h"

#include <algorithm>

namespace {

QString trimmedEnd(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && csvsplit::IsBlank(text[n - 1]))
        --n;
    return text.first(n).toString();
}

// The lines "A /B" and "" give the entries 1 "A", 1 "B" and 2 "", with largest at 2. An empty line
// still yields one empty entry, so callers must expect empty values.
void splitLinkLines(const QStringList &lines, std::vector<STR_ITEM> &entries, int &largest)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int column = int(i + 1);
        const QStringView line(lines[i]);
        int count = 0;
        qsizetype start = 0;
        for (qsizetype slash = line.indexOf(u'/'); slash >= 0;
             slash = line.indexOf(u'/', start)) {
            entries.push_back({column, trimmedEnd(line.sliced(start, slash - start))});
            ++count;
            start = slash + 1;
        }
        // The piece after the last "/" is taken as it is, also when empty.
        entries.push_back({column, line.sliced(start).toString()});
        ++count;
        largest = std::max(largest, count);
    }
}

} // namespace

// An empty line in the middle is kept, but a final CR LF adds none: "a", CR LF, "b", CR LF gives
// two lines.
void SplitLinesToArray(const QString &text, QStringList &lines)
{
    lines.clear();
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(QStringLiteral("\r\n")); end >= 0;
         end = text.indexOf(QStringLiteral("\r\n"), start)) {
        lines.append(text.sliced(start, end - start));
        start = end + 2;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
}

// Too many lines give 0 and an empty list, the same result as an empty text; nothing is cut short.
int SplitDataRecordLines(const QString &text, QStringList &lines)
{
    SplitLinesToArray(text, lines);
    if (lines.size() > kMaxDataRecordLines) {
        lines.clear();
        return 0;
    }
    return int(lines.size());
}

void JoinLinesCrLf(QString &text, const QStringList &lines)
{
    text = lines.join(QStringLiteral("\r\n"));
    // Lines that are all blank would otherwise leave a text of bare line breaks.
    if (text.trimmed().isEmpty())
        text.clear();
}

// Mode 0 splits the given text; mode 1 needs a host. Any other case leaves the list empty and
// largest at 0.
void BuildTagList(int mode, const QString &tagColumnText, const TagReferenceHost *host,
                  std::vector<STR_ITEM> &entries, int &largest)
{
    entries.clear();
    largest = 0;
    QStringList lines;
    if (mode == 0) {
        SplitLinesToArray(tagColumnText, lines);
    } else if (mode == 1 && host) {
        const TagDataReferences refs = host->CollectTagDataReferences();
        // If the two lists differ in length, the surplus is ignored, which keeps both indexes in
        // range.
        const qsizetype pairs = std::min(refs.tags.size(), refs.tagFields.size());
        // A field without tags still adds an empty line, so the fields after it keep their column
        // numbers.
        for (const QString &field : refs.fieldNames) {
            QStringList bound;
            for (qsizetype k = 0; k < pairs; ++k) {
                if (refs.tagFields[k] == field)
                    bound.append(refs.tags[k]);
            }
            lines.append(bound.join(u'/'));
        }
    }
    splitLinkLines(lines, entries, largest);
}

// Appends to columns without clearing it or removing duplicates, and returns how many this call
// added. Objects that are unbound or have a negative column add nothing.
int CollectBoundColumns(const std::vector<SelectedBinding> &selection,
                        const DistributeSet &header, std::vector<int> &columns)
{
    int added = 0;
    const auto findIn = [](const std::vector<DistributeList> &list, const QString &tag) {
        return std::find_if(list.begin(), list.end(),
                            [&](const DistributeList &e) { return e.m_strTag == tag; });
    };
    for (const SelectedBinding &object : selection) {
        switch (object.printType) {
        case 4:   // image
        case 6:   // text field
        case 7:   // barcode
        case 13: { // approval stamp
            // Single entries come before stamps: once the tag is found here, the stamps are not
            // searched, even if its column is negative.
            auto it = findIn(header.single, object.tag);
            const DistributeList *entry = it != header.single.end() ? &*it : nullptr;
            if (!entry) {
                auto stamp = findIn(header.stamps, object.tag);
                if (stamp != header.stamps.end())
                    entry = &*stamp;
            }
            if (entry && entry->m_nColumn >= 0) {
                columns.push_back(entry->m_nColumn);
                ++added;
            }
            break;
        }
        case 9: { // table: the first entry of the picked detail column
            if (object.tableColumn < 0)
                break;
            const auto it = std::find_if(header.table.begin(), header.table.end(),
                                         [&](const DistributeList &e) {
                                             return e.m_nItem == object.tableColumn;
                                         });
            if (it != header.table.end() && it->m_nColumn >= 0) {
                columns.push_back(it->m_nColumn);
                ++added;
            }
            break;
        }
        default:
            break;
        }
    }
    return added;
}

// Hands everything after the second colon to BindingTag, later colons included; with fewer than
// two colons the result is empty.
QString FixedCellLineTag(const QString &line)
{
    const qsizetype first = line.indexOf(u':');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u':', first + 1);
    if (second < 0)
        return {};
    return BindingTag(QStringView(line).mid(second + 1), false);
}

// For a grid G of 2 columns and 2 rows, form 0 appends G(1:1), G(2:1), G(1:2), G(2:2), and form 1
// appends G(1), G(2). Other forms append nothing. The result is the tag if a grid has it, else
// empty.
QString ListGridReferences(const std::vector<GridShape> &grids, int form, const QString &tag,
                           QStringList &references)
{
    QString result;
    for (const GridShape &grid : grids) {
        if (grid.tag != tag)
            continue;
        result = grid.tag;
        if (form == 0) {
            for (int r = 1; r <= grid.rows; ++r)
                for (int c = 1; c <= grid.columns; ++c)
                    references.append(QStringLiteral("%1(%2:%3)").arg(grid.tag).arg(c).arg(r));
        } else if (form == 1 && grid.rows > 0) {
            for (int c = 1; c <= grid.columns; ++c)
                references.append(QStringLiteral("%1(%2)").arg(grid.tag).arg(c));
        }
    }
    return result;
}
