#include "engine/data/reportbindings.h"

#include "engine/model/formdocument.h"

#include <algorithm>

namespace specreport {

TagDataReferences DbFieldReferences::CollectTagDataReferences() const
{
    TagDataReferences refs;
    for (const DBFIELD &field : m_doc.data.m_dbFields) {
        refs.fieldNames.append(field.m_strName);
        for (const QString &tag : field.m_tags) {
            refs.tags.append(tag);
            refs.tagFields.append(field.m_strName);
        }
    }
    return refs;
}

std::vector<STR_ITEM> boundTags(const FormDocument &doc, int mode)
{
    std::vector<STR_ITEM> entries;
    int largest = 0;
    const DbFieldReferences fields(doc);
    BuildTagList(mode, doc.data.m_strDistHeader, &fields, entries, largest);
    std::vector<STR_ITEM> ordered;
    for (const STR_ITEM &entry : entries) {
        if (entry.strValue.isEmpty())
            continue;
        // Before the first entry of an equal or greater column.
        auto at = std::find_if(ordered.begin(), ordered.end(),
                               [&](const STR_ITEM &e) { return e.nRow >= entry.nRow; });
        ordered.insert(at, entry);
    }
    return ordered;
}

int crossTableStartColumn(const FormDocument &doc, bool sub)
{
    // The sub table reads its own data file from the first column; the main
    // table starts at the column its key ("@C@") is bound to.
    if (sub)
        return 1;
    for (const STR_ITEM &entry : boundTags(doc))
        if (entry.strValue.section(u'(', 0, 0).trimmed() == QStringLiteral("@C@"))
            return entry.nRow;
    return 1;
}

} // namespace specreport
