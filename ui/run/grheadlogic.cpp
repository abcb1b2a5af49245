/*
 * Edits a private copy of a form's ladder groups, with no widgets involved. GrHeadLogic's static
 * functions cut and store break tags and settle the footer-first rule; GrHeadState adds the
 * selection, the change flags and the limit of one structural change per load. Its setters act on
 * the selected row and do nothing without one, and Show derives the texts and enabled states from
 * the same data. The form itself is not written here: the caller takes the result from Groups,
 * with changeKind and changeIndex telling which row came or went.
 */
#include "ui/run/grheadlogic.h"

#include "engine/edit/objectfields.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/formrecords.h"
#include "engine/model/ladderbands.h"
#include "engine/model/printobjs.h"

#include <algorithm>

namespace rundialogs {

// "A,,B," gives "A", an empty item and "B". Just one empty item is dropped at the end, so "A,,"
// still gives "A" and an empty one.
QStringList GrHeadLogic::SplitBreakTags(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList items = text.split(u',');
    if (items.last().isEmpty())
        items.removeLast();
    return items;
}

Refusal GrHeadLogic::StoreBreakTags(CRaderGroup &group, const QString &text,
                                    const std::function<bool(const QString &)> &tagExists)
{
    const QStringList items = SplitBreakTags(text);
    if (items.size() > kMaxTags)
        return {BreakTags, TooManyTags()};
    // All items are checked before the group is touched, so a refusal cannot leave it half
    // written. Empty items skip the lookup but still count towards the limit.
    for (const QString &item : items)
        if (!item.isEmpty() && !(tagExists && tagExists(item)))
            return {BreakTags, UnknownTag()};
    // Clears the slots first, so a shorter list leaves no old tags behind it.
    group.m_strBreakTags.fill(QString());
    for (int i = 0; i < items.size(); ++i)
        group.m_strBreakTags[size_t(i)] = items.at(i);
    group.m_nBreakTagCount = int(items.size());
    return {};
}

Refusal GrHeadLogic::InsertTag(QString &text, int &caret, const QString &tag)
{
    QString piece = text.isEmpty() ? tag : QStringLiteral(",") + tag;
    // Six commas already separate seven items, so a text with six is refused and one with five can
    // still take a tag.
    if (text.count(u',') >= kMaxTags - 1)
        return {BreakTags, TooManyToInsert()};
    // The 128 characters include the leading comma when there is one.
    piece.truncate(128);
    caret = std::clamp(caret, 0, int(text.size()));
    text.insert(caret, piece);
    caret += int(piece.size());
    return {};
}

// More than a query: a group that does not break the page has its flag cleared here. With a page
// break, the box is still off and unticked while another group holds the flag, and a row outside
// the list gives the same.
GrHeadLogic::FooterFirstBox GrHeadLogic::UpdateFooterFirst(
    std::vector<std::unique_ptr<CRaderGroup>> &groups, int row)
{
    if (row < 0 || row >= int(groups.size()))
        return {};
    CRaderGroup &group = *groups[size_t(row)];
    if (!group.m_bPageBreak) {
        group.m_bFooterFirst = 0;
        return {};
    }
    for (int i = 0; i < int(groups.size()); ++i)
        if (i != row && groups[size_t(i)]->m_bFooterFirst)
            return {};
    return {group.m_bFooterFirst != 0, true};
}

void GrHeadState::LoadGroups(const FormDocument &doc, bool dataBreak)
{
    std::vector<CRaderGroup> copies;
    for (const auto &group : doc.layout.m_ladderGroups)
        copies.push_back(*group);
    LoadGroups(copies, dataBreak);
}

void GrHeadState::LoadGroups(const std::vector<CRaderGroup> &groups, bool dataBreak)
{
    m_groups.clear();
    for (const CRaderGroup &group : groups)
        m_groups.push_back(std::make_unique<CRaderGroup>(group));
    m_dataBreak = dataBreak;
    // The selection and all flags start afresh, so each load allows one structural change again.
    m_selected = -1;
    m_changed = m_structureChanged = m_tagError = false;
    m_kind = m_index = 0;
}

void GrHeadState::Select(int row)
{
    m_selected = row >= 0 && row < count() ? row : -1;
}

void GrHeadState::MoveSelection(int delta)
{
    if (m_selected < 0)
        return;
    // With three rows, Down on row 2 gives 3, which is held at 2.
    m_selected = std::clamp(m_selected + delta, 0, count() - 1);
}

// Not const, because asking for the footer-first box may clear that flag in the selected group.
GrHeadState::Shown GrHeadState::Show()
{
    Shown shown;
    const bool roomForMore = count() < GrHeadLogic::kMaxGroups;
    if (m_selected < 0) {
        // Insert and delete need a row to act on; appending does not, so it alone can be enabled
        // without a selection.
        shown.appendOn = !m_structureChanged && roomForMore;
        return shown;
    }
    const CRaderGroup &group = *m_groups[size_t(m_selected)];
    // The heights are shown as lengths, without the view's margin shift.
    shown.header = QString::number(-group.m_nHeaderHeight);
    shown.footer = QString::number(-group.m_nFooterHeight);
    QStringList tags;
    // The stored count is held to the array's size, so a bad value cannot index past the slots.
    const int n = std::clamp(group.m_nBreakTagCount, 0, CRaderGroup::kMaxBreakTags);
    for (int i = 0; i < n; ++i)
        tags << group.m_strBreakTags[size_t(i)];
    shown.tags = tags.join(u',');
    shown.pageBreak = group.m_bPageBreak != 0;
    shown.eachPage = group.m_bHeaderEachPage != 0;
    shown.tagsOn = shown.flagsOn = true;
    // Forms breaking on their data columns break pages there.
    shown.pageBreakOn = !m_dataBreak;
    shown.footerFirst = GrHeadLogic::UpdateFooterFirst(m_groups, m_selected);
    shown.insertOn = shown.appendOn = !m_structureChanged && roomForMore;
    shown.deleteOn = !m_structureChanged;
    return shown;
}

bool GrHeadState::canChangeStructure() const
{
    return !m_structureChanged;
}

// One kind and one index are enough for the caller, since the flag set here blocks any further
// insert, append or delete.
void GrHeadState::structureChangedAt(int index, int kind)
{
    m_kind = kind;
    m_index = index;
    m_changed = m_structureChanged = true;
    // After deleting row 2 of three, this selects row 1, the new last one. Deleting the only group
    // gives -1, which means no selection.
    Select(std::min(index, count() - 1));
}

bool GrHeadState::AppendGroup()
{
    if (!canChangeStructure() || count() >= GrHeadLogic::kMaxGroups)
        return false;
    auto group = std::make_unique<CRaderGroup>();
    group->m_nHeaderHeight = group->m_nFooterHeight = kNewGroupHeight;
    m_groups.push_back(std::move(group));
    structureChangedAt(count() - 1, 1);
    return true;
}

bool GrHeadState::InsertGroup()
{
    if (!canChangeStructure() || m_selected < 0 || count() >= GrHeadLogic::kMaxGroups)
        return false;
    auto group = std::make_unique<CRaderGroup>();
    group->m_nHeaderHeight = group->m_nFooterHeight = kNewGroupHeight;
    const int at = m_selected;
    // The new group goes in front of the selected one and takes over its index, so it is the
    // selected row afterwards.
    m_groups.insert(m_groups.begin() + at, std::move(group));
    structureChangedAt(at, 1);
    return true;
}

bool GrHeadState::DeleteGroup()
{
    if (!canChangeStructure() || m_selected < 0)
        return false;
    const int at = m_selected;
    m_groups.erase(m_groups.begin() + at);
    structureChangedAt(at, -1);
    return true;
}

void GrHeadState::SetPageBreak(bool on)
{
    if (m_selected < 0)
        return;
    m_groups[size_t(m_selected)]->m_bPageBreak = on ? 1 : 0;
    // The footer-first flag needs the page break.
    GrHeadLogic::UpdateFooterFirst(m_groups, m_selected);
    m_changed = true;
}

void GrHeadState::SetHeaderEachPage(bool on)
{
    if (m_selected < 0)
        return;
    m_groups[size_t(m_selected)]->m_bHeaderEachPage = on ? 1 : 0;
    m_changed = true;
}

void GrHeadState::SetFooterFirst(bool on)
{
    if (m_selected < 0)
        return;
    // Only where the box is offered: one page-breaking group at a time.
    if (on && !GrHeadLogic::UpdateFooterFirst(m_groups, m_selected).enabled)
        return;
    m_groups[size_t(m_selected)]->m_bFooterFirst = on ? 1 : 0;
    m_changed = true;
}

Refusal GrHeadState::StoreTags(const QString &text,
                               const std::function<bool(const QString &)> &tagExists)
{
    // Cleared before the check, so a text that passes lifts the block on OK.
    m_tagError = false;
    if (m_selected < 0)
        return {};
    m_changed = true;
    Refusal refusal = GrHeadLogic::StoreBreakTags(*m_groups[size_t(m_selected)], text, tagExists);
    // Both refusals carry the same field, so the message is what tells an unknown tag from too
    // many tags.
    if (refusal && refusal.message == GrHeadLogic::UnknownTag())
        m_tagError = true;
    return refusal;
}

Refusal GrHeadState::Accept() const
{
    if (m_tagError)
        return {GrHeadLogic::BreakTags, GrHeadLogic::UnknownTag()};
    return {};
}

std::vector<CRaderGroup> GrHeadState::Groups() const
{
    std::vector<CRaderGroup> groups;
    for (const auto &group : m_groups)
        groups.push_back(*group);
    return groups;
}

// Kind 0 takes text objects of the detail band and skips those without a tag; kind 1 takes the
// text of each data object unfiltered. Any other kind, such as the -1 a tree gives for an item it
// does not hold, returns an empty list.
QStringList GrHeadState::TagsOfKind(const FormDocument &doc, int kind)
{
    QStringList tags;
    if (kind == 0) {
        for (CDrawObj *object : doc.m_objects.pointers()) {
            if (object->m_nPrintType != kPrintText || object->m_nBand != ladder::kBandDetail)
                continue;
            if (const QString *tag = editfields::TagOf(object))
                tags << *tag;
        }
    } else if (kind == 1) {
        for (const CDataObj *data : doc.m_dataObjects.pointers())
            tags << data->m_data.m_strText;
    }
    return tags;
}

}  // namespace rundialogs
