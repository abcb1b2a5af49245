#include "ui/run/grheadlogic.h"

#include "engine/model/formrecords.h"

#include <algorithm>

namespace rundialogs {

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
    for (const QString &item : items)
        if (!item.isEmpty() && !(tagExists && tagExists(item)))
            return {BreakTags, UnknownTag()};
    group.m_strBreakTags.fill(QString());
    for (int i = 0; i < items.size(); ++i)
        group.m_strBreakTags[size_t(i)] = items.at(i);
    group.m_nBreakTagCount = int(items.size());
    return {};
}

Refusal GrHeadLogic::InsertTag(QString &text, int &caret, const QString &tag)
{
    QString piece = text.isEmpty() ? tag : QStringLiteral(",") + tag;
    if (text.count(u',') >= kMaxTags - 1)
        return {BreakTags, TooManyToInsert()};
    piece.truncate(128);
    caret = std::clamp(caret, 0, int(text.size()));
    text.insert(caret, piece);
    caret += int(piece.size());
    return {};
}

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

}  // namespace rundialogs
