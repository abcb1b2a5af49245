/*
 * Turns text bindings such as "2.Tag(3:y)" into lists that say which data column goes to which
 * form object, and edits the same bindings in stored text. The four parse methods each rebuild one
 * set: they cut a field or line into entries, read each into a ParsedEntry, copy that into a
 * DistributeList and file it under the kind of owner DistributeTargets reports for the tag. A
 * parse clears its own set first and leaves the others alone, so the sources can be read again
 * separately and in any order. The rename and remove functions at the end work on raw text by
 * locating the tag's span, and need no parsed set.
 */
#include "engine/model/distsettings.h"

#include "engine/base/formgrammar.h"

#include <algorithm>
#include <climits>

namespace {

// What one entry text ("2.Tag(3:y)", "Seal(Date)") says.
struct ParsedEntry {
    QString name;      // the text before "(", trailing blanks cut
    int item = 0;      // from 0
    int subItem = 0;   // from 0
    int axis = 0;
    int part = 0;
    bool plain = true; // no ":" option inside the parentheses
};

// Bit flags for the notations a source allows inside the parentheses. The header allows both,
// fixed cells only the axis, the tag list and the database fields neither.
enum EntryOption {
    kStampParts = 0x1,  // "(Tag)" and "(Date)"
    kAxis = 0x2,        // ":x" and ":y"
};

// Returns a copy that owns its characters, so callers may pass a temporary and keep the result.
QString cutTrailingBlanks(const QString &text)
{
    return formfile::trimLineEnd(text).toString();
}

// The result is a view into the argument's characters, which must outlive it.
QStringView skipLeadingSpaces(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.sliced(i);
}

// Reads one entry without looking up its tag. "2.Tag(3:y)" gives name "2.Tag", item 2, sub-item 0,
// axis 1 and plain false; the "2." stays in the name for takeDataSetPrefix to split off. Without
// parentheses all numbers stay 0, which means the first item.
ParsedEntry parseEntry(QStringView entry, int options)
{
    ParsedEntry e;
    const qsizetype open = entry.indexOf(u'(');
    if (open < 0) {
        e.name = cutTrailingBlanks(entry.toString());
        return e;
    }
    e.name = cutTrailingBlanks(entry.first(open).toString());
    QStringView inside = entry.sliced(open + 1);
    const qsizetype close = inside.indexOf(u')');
    // A missing ")" is tolerated: "Tag(3" reads like "Tag(3)".
    if (close >= 0)
        inside = inside.first(close);
    // The match is exact and must come before the number is parsed, since these words hold no item
    // number. The item stays 0 and the entry stays plain.
    if ((options & kStampParts) && inside == u"Tag") {
        e.part = 1;
        return e;
    }
    if ((options & kStampParts) && inside == u"Date") {
        e.part = 2;
        return e;
    }
    // Texts count from 1 and the lists from 0, so "(0)" becomes -1. No error is raised here; the
    // callers drop negative items.
    e.item = formfile::parseInt(inside) - 1;
    // Every ":" is visited, so a later option overrides an earlier one: "(3:5:y)" first sets
    // sub-item 4, then the axis option puts it back to 0.
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside[i] != u':')
            continue;
        // Any ":" ends plainness, even when the text after it is not recognised or the source does
        // not allow it.
        e.plain = false;
        const QStringView rest = inside.sliced(i + 1);
        if ((options & kAxis) && rest.startsWith(u'x')) {
            e.axis = 0;
            e.subItem = 0;
        } else if ((options & kAxis) && rest.startsWith(u'y')) {
            e.axis = 1;
            e.subItem = 0;
        } else if (!rest.isEmpty() && rest[0] >= u'0' && rest[0] <= u'9') {
            e.subItem = formfile::parseInt(rest) - 1;
        }
    }
    return e;
}

// Clamps instead of letting the cast wrap: 40000 becomes 32767, where a plain cast would give a
// negative index.
short toShort(int value)
{
    return short(std::clamp(value, int(SHRT_MIN), int(SHRT_MAX)));
}

// The "n." data-set prefix of a name; header entries take it only from a
// name that starts with a digit, fixed-cell entries from any name with a dot.
void takeDataSetPrefix(const QString &name, DistributeList &entry, bool digitFirst = true)
{
    entry.m_strTag = name;
    if (digitFirst && (name.isEmpty() || name[0] < u'0' || name[0] > u'9'))
        return;
    // Only the first dot separates, so "2.a.b" is data set 2 with tag "a.b". The number is held to
    // the signed char range: "300.Tag" gets data set 127.
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return;
    entry.m_nDataSet = static_cast<signed char>(
        std::clamp(formfile::parseInt(name), int(SCHAR_MIN), int(SCHAR_MAX)));
    entry.m_strTag = name.sliced(dot + 1);
}

// Takes the name as it stands, prefix included; sources that allow a data-set prefix call
// takeDataSetPrefix afterwards. Row, data set and field name keep their defaults for the caller to
// fill.
DistributeList makeEntry(const ParsedEntry &e, int column)
{
    DistributeList d;
    d.m_nColumn = toShort(column);
    d.m_nAxis = toShort(e.axis);
    d.m_nItem = toShort(e.item);
    d.m_nSubItem = toShort(e.subItem);
    d.m_nPart = toShort(e.part);
    d.m_strTag = e.name;
    return d;
}

// Appends the entry to the grid group of its tag, making the group when it is
// new. Returns true when a new group was made by an entry without ":" option.
bool addToGridGroup(std::vector<DistGiridList> &grids, const DistributeList &entry, bool plain)
{
    // Groups are matched by the tag without its prefix, so "1.G" and "2.G" share one. Joining an
    // existing group leaves its plain flags alone, which makes the order of entries matter: "G"
    // before "G(1:2)" gives a plain group, the reverse does not.
    for (DistGiridList &group : grids) {
        if (group.m_strName == entry.m_strTag) {
            group.m_entries.push_back(entry);
            return false;
        }
    }
    DistGiridList group;
    group.m_strName = entry.m_strTag;
    group.m_bPlain1 = plain ? 1 : 0;
    group.m_bPlain2 = plain ? 1 : 0;
    group.m_entries.push_back(entry);
    grids.push_back(std::move(group));
    return plain;
}

// Which owners a set takes.
enum OwnerMask { kTakesItems = 0x1, kTakesGrids = 0x2, kTakesCharts = 0x4, kTakesStamps = 0x8 };

// NotTaken means the tag has an owner of a kind this set has no use for; NoOwner means the owner
// code is none of the known kinds. The parsers treat the two differently when they work out their
// result.
enum class Filed { Taken, NotTaken, NoOwner };

// Files an entry into the list of its tag's owner. `newPlainGroup` is set when
// the entry made a new grid group without ":" option.
Filed fileByOwner(DistributeSet &set, const DistributeList &entry, bool plain, int owner,
                  unsigned accepted, bool *newPlainGroup = nullptr)
{
    switch (owner) {
    case TagOwnerItem:
        if (!(accepted & kTakesItems))
            return Filed::NotTaken;
        set.single.push_back(entry);
        return Filed::Taken;
    case TagOwnerGrid:
        if (!(accepted & kTakesGrids))
            return Filed::NotTaken;
        if (addToGridGroup(set.grids, entry, plain) && newPlainGroup)
            *newPlainGroup = true;
        return Filed::Taken;
    case TagOwnerChart:
        if (!(accepted & kTakesCharts))
            return Filed::NotTaken;
        set.charts.push_back(entry);
        return Filed::Taken;
    case TagOwnerStamp:
        if (!(accepted & kTakesStamps))
            return Filed::NotTaken;
        set.stamps.push_back(entry);
        return Filed::Taken;
    default:
        return Filed::NoOwner;
    }
}

// Calls `take` for every entry of a "/"-separated field up to its first
// empty entry.
template <typename Take>
void forEachEntry(const QString &field, Take take)
{
    // The trimmed text needs a name of its own because the entries handed to `take` are views into
    // it.
    const QString trimmed = cutTrailingBlanks(field);
    for (QStringView part : QStringView(trimmed).split(u'/')) {
        const QStringView entry = skipLeadingSpaces(part);
        // Stops rather than skips: "A//B" yields only A, and a blank entry between slashes ends
        // the field as well. A `return` inside `take` skips just the one entry.
        if (entry.isEmpty())
            break;
        take(entry);
    }
}

} // namespace

void DistributeSet::clear()
{
    single.clear();
    table.clear();
    grids.clear();
    charts.clear();
    stamps.clear();
}

// Only builds the text; comparing a header's length with the limit is up to the caller.
QString DistributeHeaderTooLongMessage()
{
    return QStringLiteral("データ項目数が多すぎます（最大%1項目）。受け付けません")
        .arg(kMaxDistributeHeaderLines);
}

CDistributor::CDistributor()
{
    // The array members start at 0, which is a valid column index, so clear() has to replace them
    // with -1.
    clear();
}

void CDistributor::clear()
{
    m_header.clear();
    m_fixedCells.clear();
    m_tagList.clear();
    m_database.clear();
    m_breaks.fill(-1);
    m_slides.fill(-1);
    m_bPlainGrid = 0;
}

int CDistributor::ParseDistributeHeader(const QStringList &fields,
                                        const std::array<int, 4> &breaks,
                                        const std::array<int, 4> &slides,
                                        DistributeTargets &targets)
{
    // Breaks and slides are stored before any entry is read, so they hold even when the result is
    // 0.
    m_breaks = breaks;
    m_slides = slides;
    m_header.clear();
    m_bPlainGrid = 0;
    int result = 1;
    for (qsizetype column = 0; column < fields.size(); ++column) {
        forEachEntry(fields[column], [&](QStringView text) {
            const ParsedEntry e = parseEntry(text, kStampParts | kAxis);
            // An index below the first, as in "Tag(0)", drops the entry without turning the result
            // to 0.
            if (e.item < 0 || e.subItem < 0)
                return;
            DistributeList d = makeEntry(e, int(column));
            takeDataSetPrefix(e.name, d);
            // These reserved names are tested after the prefix is split off, so "2.@T@" is a table
            // entry too. They are never looked up as object tags.
            if (d.m_strTag == u"@T@" || d.m_strTag == u"@C@") {
                if (d.m_strTag == u"@C@")
                    targets.SetCrossTableKey(d.m_nItem, d.m_nColumn);
                if (!targets.HasTable())
                    result = 0;
                m_header.table.push_back(d);
                return;
            }
            bool plainGroup = false;
            if (fileByOwner(m_header, d, e.plain, targets.FindTagOwner(d.m_strTag),
                            kTakesItems | kTakesGrids | kTakesCharts | kTakesStamps, &plainGroup)
                != Filed::Taken)
                result = 0;
            // Only ever raised during a parse: one grid group started by a plain entry is enough,
            // whatever the other grids look like.
            if (plainGroup)
                m_bPlainGrid = 1;
        });
    }
    return result;
}

int CDistributor::ParseDistributeSettings(const QStringList &lines, DistributeTargets &targets)
{
    m_fixedCells.clear();
    int result = 1;
    for (const QString &line : lines) {
        const QString trimmed = cutTrailingBlanks(line);
        const QStringView text = skipLeadingSpaces(trimmed);
        // The separating colons are searched only before "(", because the item part has colons of
        // its own. "3:2:Tag(4:0)" gives column 2, row 1, item 3 and sub-item -1, the title row.
        const qsizetype open = text.indexOf(u'(');
        const QStringView head = open < 0 ? text : text.first(open);
        // The item part is parsed as in the header, on the tag with it.
        const qsizetype first = head.indexOf(u':');
        const qsizetype second = first < 0 ? -1 : head.indexOf(u':', first + 1);
        const int column = formfile::parseInt(head) - 1;
        const int row = first < 0 ? -1 : formfile::parseInt(head.sliced(first + 1)) - 1;
        // A line without a usable column and row is passed over and does not affect the result.
        if (column < 0 || row < 0)
            continue;
        const QStringView tagPart = second < 0 ? QStringView() : text.sliced(second + 1);
        const ParsedEntry e = parseEntry(tagPart, kAxis);
        // A grid's sub-item 0 (-1 here) is its title row, which a fixed
        // cell may fill; no other negative index names anything.
        if (e.item < 0 || e.subItem < -1)
            continue;
        DistributeList d = makeEntry(e, column);
        d.m_nRow = toShort(row);
        // Any dot counts here, so the tag looked up for "A.B" is "B"; in a header it would be
        // "A.B".
        takeDataSetPrefix(e.name, d, false);
        // Unlike in the header, a tag owned by a stamp is dropped quietly and the result stays 1;
        // only an unknown owner gives 0.
        if (fileByOwner(m_fixedCells, d, e.plain, targets.FindTagOwner(d.m_strTag),
                        kTakesItems | kTakesGrids | kTakesCharts)
            == Filed::NoOwner)
            result = 0;
    }
    return result;
}

int CDistributor::ParseTagList(const QStringList &fields, DistributeTargets &targets)
{
    m_tagList.clear();
    int result = 1;
    for (qsizetype column = 0; column < fields.size(); ++column) {
        forEachEntry(fields[column], [&](QStringView text) {
            // Neither stamp parts nor axes are read here, and no data-set prefix is split off:
            // "2.Tag" is looked up under that whole name.
            const ParsedEntry e = parseEntry(text, 0);
            if (e.item < 0 || e.subItem < 0)
                return;
            const DistributeList d = makeEntry(e, int(column));
            if (fileByOwner(m_tagList, d, e.plain, targets.FindTagOwner(d.m_strTag),
                            kTakesItems | kTakesGrids)
                != Filed::Taken)
                result = 0;
        });
    }
    return result;
}

int CDistributor::BuildDistributeListsFromForm(const std::vector<DBFIELD> &fields,
                                               DistributeTargets &targets)
{
    m_database.clear();
    int result = 1;
    for (size_t column = 0; column < fields.size(); ++column) {
        const DBFIELD &field = fields[column];
        for (const QString &tags : field.m_tags) {
            forEachEntry(tags, [&](QStringView text) {
                const ParsedEntry e = parseEntry(text, 0);
                if (e.item < 0 || e.subItem < 0)
                    return;
                DistributeList d = makeEntry(e, int(column));
                d.m_strFieldName = field.m_strName;
                if (d.m_strTag == u"@T@") {
                    if (!targets.HasTable())
                        result = 0;
                    m_database.table.push_back(d);
                    return;
                }
                // The outcome is ignored on purpose of the result's meaning: a tag with no fitting
                // owner is left out, and only a table entry without a table gives 0.
                fileByOwner(m_database, d, e.plain, targets.FindTagOwner(d.m_strTag),
                            kTakesItems | kTakesGrids);
            });
        }
    }
    return result;
}

QStringList SplitDistributeText(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Drops just the one empty piece after a final CR LF. "a\r\n\r\n" still gives "a" and an empty
    // line, which keeps its place as a column; an empty text gives no lines.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

void CDistributor::RenameTag(const QString &oldTag, const QString &newTag)
{
    auto renameIn = [&](std::vector<DistributeList> &list) {
        for (DistributeList &entry : list) {
            if (entry.m_strTag == oldTag)
                entry.m_strTag = newTag;
        }
    };
    for (DistributeSet *set : {&m_header, &m_fixedCells, &m_tagList, &m_database}) {
        renameIn(set->single);
        renameIn(set->table);
        renameIn(set->charts);
        renameIn(set->stamps);
        for (DistGiridList &grid : set->grids) {
            // The group name and the entries inside must change together, since addToGridGroup
            // finds a group by its name while each entry carries the tag itself.
            if (grid.m_strName == oldTag)
                grid.m_strName = newTag;
            renameIn(grid.m_entries);
        }
    }
}

namespace {

// Where the tag of a binding stands in it: [from, to).
struct TagSpan {
    qsizetype from = 0;
    qsizetype to = 0;
};

// Offsets count from the start of the binding, so callers can replace the tag in place and keep
// everything around it. In " 2.Tag (3)" the name runs from 1 to 6, and skipping "2." leaves [3,
// 6), which is "Tag".
TagSpan bindingTagSpan(QStringView binding, bool digitFirst)
{
    qsizetype from = 0;
    while (from < binding.size() && binding[from] == u' ')
        ++from;
    qsizetype to = binding.indexOf(u'(');
    if (to < 0)
        to = binding.size();
    while (to > from && (binding[to - 1] == u' ' || binding[to - 1] == u'\t'))
        --to;
    if (to < from)
        to = from;
    const QStringView name = binding.sliced(from, to - from);
    const bool prefixAllowed =
        !digitFirst || (!name.isEmpty() && name[0] >= u'0' && name[0] <= u'9');
    if (prefixAllowed) {
        const qsizetype dot = name.indexOf(u'.');
        if (dot >= 0)
            from += dot + 1;
    }
    return TagSpan{from, to};
}

// Rebuilds each "/"-separated binding of each CR LF line of a header text.
template <typename Edit>
QString editHeaderBindings(const QString &text, Edit edit)
{
    // Splits directly instead of through SplitDistributeText, so a final CR LF survives the join.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString &line : lines) {
        QStringList kept;
        const QStringList bindings = line.split(u'/');
        for (const QString &binding : bindings) {
            QString out = binding;
            // `edit` may change the binding and returns false to drop it. The line is written back
            // even when nothing is left, because a line's position is its data column: removing A
            // from "A\r\nB" gives "\r\nB", with B still in the second column.
            if (edit(out))
                kept.append(out);
        }
        line = kept.join(u'/');
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

QString BindingTag(QStringView binding, bool digitFirst)
{
    const TagSpan span = bindingTagSpan(binding, digitFirst);
    return binding.sliced(span.from, span.to - span.from).toString();
}

QString RenameTagInHeaderText(const QString &text, const QString &oldTag, const QString &newTag)
{
    return editHeaderBindings(text, [&](QString &binding) {
        const TagSpan span = bindingTagSpan(binding, true);
        // Compares the whole tag, so renaming "Tag" leaves "Tag2" alone.
        if (QStringView(binding).sliced(span.from, span.to - span.from) == oldTag)
            binding.replace(span.from, span.to - span.from, newTag);
        return true;
    });
}

QString RemoveTagFromHeaderText(const QString &text, const QString &tag)
{
    return editHeaderBindings(text, [&](QString &binding) {
        return BindingTag(binding, true) != tag;
    });
}

QString RenameTagInCellText(const QString &text, const QString &oldTag, const QString &newTag)
{
    QStringList kept;
    for (const QString &line : SplitDistributeText(text)) {
        const qsizetype first = line.indexOf(u':');
        const qsizetype second = first < 0 ? -1 : line.indexOf(u':', first + 1);
        if (second < 0)
            continue;  // not a "column:row:tag" line
        const QStringView rest = QStringView(line).sliced(second + 1);
        const TagSpan span = bindingTagSpan(rest, false);
        QString out = line;
        // The span counts from the text after the second colon, hence the added offset. In
        // "3:2:Tag(4)" that colon is at 3, so three characters from 4 are replaced. `out` is a
        // separate copy, which keeps the view into `line` valid.
        if (rest.sliced(span.from, span.to - span.from) == oldTag)
            out.replace(second + 1 + span.from, span.to - span.from, newTag);
        kept.append(out);
    }
    return kept.join(QStringLiteral("\r\n"));
}
