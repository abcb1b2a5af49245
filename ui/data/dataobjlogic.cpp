/*
 * Edits a working copy of the form's data objects and works out what changed since opening.
 * SetObjects fills the copy and gives each object a number that points to its opening tag; objects
 * added later have number 0. Through that number OnDelete and OnOK report deletions and renames by
 * the tag the form still knows, whatever was typed since. Renames are valid only after OnOK has
 * returned an empty text.
 */
#include "ui/data/dataobjlogic.h"

#include "engine/edit/sheettags.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"

namespace mapping {

void CDataObjLogic::SetObjects(const std::vector<DataObjectEdit> &objects, bool hasTable,
                               std::function<bool(const QString &)> tagUsed)
{
    m_items.clear();
    m_openingTags.clear();
    m_deleted.clear();
    m_renames.clear();
    m_hasTable = hasTable;
    m_tagUsed = std::move(tagUsed);
    int number = 0;
    for (const DataObjectEdit &o : objects) {
        // Numbers start at 1, so the opening tag of an item is at number - 1 in m_openingTags.
        m_items.push_back(Item{o.tag, hasTable ? o.tableLink : 0, ++number});
        m_openingTags.append(o.tag);
    }
    m_modified = false;
}

void CDataObjLogic::SetObjects(const FormDocument &doc)
{
    std::vector<DataObjectEdit> objects;
    for (const CDataObj *data : doc.m_dataObjects)
        objects.push_back(DataObjectEdit{data->m_data.m_strText, data->m_data.m_nKind});
    const FormDocument *document = &doc;
    // The check keeps a pointer to the document and runs at OnOK, so the document must outlive
    // this use.
    SetObjects(objects, doc.m_bHasTable != 0, [document](const QString &tag) {
        return IsTagUsedByOther(*document, nullptr, tag, -1, false);
    });
}

QString CDataObjLogic::RowText(int row) const
{
    // The bracketed number is the current row, not the opening number, so OnOK's message points to
    // what the list shows.
    const QString &tag = m_items[size_t(row)].tag;
    return tag.isEmpty() ? QStringLiteral("[%1]").arg(row + 1) : tag;
}

CDataObjLogic::Controls CDataObjLogic::ControlsFor(int selected) const
{
    Controls c;
    c.linkShown = m_hasTable;
    if (m_items.empty())
        return c;
    // Needs no selected row; OnDelete ignores a call without one.
    c.remove = true;
    if (selected < 0 || selected >= Count())
        return c;
    c.insert = c.tag = true;
    c.link = m_hasTable;
    return c;
}

QString CDataObjLogic::NextDataTag() const
{
    const QString base = QStringLiteral("Data");
    qint64 highest = 0;
    for (const Item &item : m_items) {
        if (!item.tag.startsWith(base))
            continue;
        bool ok = false;
        const qint64 n = item.tag.mid(base.size()).toLongLong(&ok);
        // Gaps are not filled: "Data1", "Data7" and "DataX" lead to "Data8". The bound keeps the
        // next number within a 32-bit int.
        if (ok && n > highest && n < 0x7fffffff)
            highest = n;
    }
    return base + QString::number(highest + 1);
}

int CDataObjLogic::OnInsert(int selected)
{
    if (selected < 0 || selected >= Count())
        return selected;
    // The new object takes the selected row's place and pushes that row down, so the selection
    // index stays the same.
    m_items.insert(m_items.begin() + selected, Item{NextDataTag(), 0, 0});
    m_modified = true;
    return selected;
}

int CDataObjLogic::OnAppend()
{
    m_items.push_back(Item{NextDataTag(), 0, 0});
    m_modified = true;
    return Count() - 1;
}

int CDataObjLogic::OnDelete(int selected)
{
    if (selected < 0 || selected >= Count())
        return selected;
    const int number = m_items[size_t(selected)].number;
    // An object opened as "A", renamed to "B" and then deleted is reported as "A". New objects
    // leave no trace.
    if (number > 0)
        m_deleted.append(m_openingTags.value(number - 1));
    m_items.erase(m_items.begin() + selected);
    m_modified = true;
    if (m_items.empty())
        return -1;
    return selected > 0 ? selected - 1 : 0;
}

void CDataObjLogic::OnTagChange(int selected, const QString &tag)
{
    if (selected < 0 || selected >= Count() || m_items[size_t(selected)].tag == tag)
        return;
    m_items[size_t(selected)].tag = tag;
    m_modified = true;
}

void CDataObjLogic::OnTableLinkClick(int selected, int on)
{
    if (selected < 0 || selected >= Count())
        return;
    m_items[size_t(selected)].tableLink = on ? 1 : 0;
    m_modified = true;
}

QString CDataObjLogic::OnOK()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        const QString &tag = m_items[i].tag;
        if (tag.isEmpty())
            return QStringLiteral("タグが設定されていないものがあります。[番号]の場所を設定しなおしてください。");
        // Rows are checked in order and the first fault ends the check. Without a tagUsed function
        // only the list itself is compared.
        bool duplicate = m_tagUsed && m_tagUsed(tag);
        for (size_t j = 0; j < m_items.size() && !duplicate; ++j)
            duplicate = j != i && m_items[j].tag == tag;
        if (duplicate)
            return QStringLiteral("重複しているタグがあります。設定を見直してください。");
        // Every character the binding lines cannot carry: a "/" would split
        // the tag's binding into two.
        if (TagHasForbiddenCharacter(tag))
            return QStringLiteral("タグの中に禁止文字(\"＠\") )が入っています。");
    }
    // Reached only when all rows pass. Rebuilding from empty keeps a second OK from adding the
    // renames twice.
    m_renames.clear();
    for (const Item &item : m_items) {
        if (item.number <= 0)
            continue;
        // Old names are always opening tags: swapping "A" and "B" gives A to B and B to A, not a
        // chain.
        const QString old = m_openingTags.value(item.number - 1);
        const QString shown = item.tag.left(256);
        if (shown != old)
            m_renames.push_back(DataObjectRename{old, shown});
    }
    return {};
}

std::vector<DataObjectEdit> CDataObjLogic::Objects() const
{
    std::vector<DataObjectEdit> objects;
    for (const Item &item : m_items)
        objects.push_back(DataObjectEdit{item.tag, item.tableLink});
    return objects;
}

} // namespace mapping
