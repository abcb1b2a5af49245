#pragma once
// The ladder group dialog's logic ("ラダーグループヘッダ・フッダプロパティ"),
// without widgets: the break-tag text cut into tags and stored, the tag
// insertion's limit, the footer-first rule and the rows' captions.

#include "ui/run/refusal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CRaderGroup;

namespace rundialogs {

class GrHeadLogic {
public:
    static constexpr int kDialogId = 7001;
    static constexpr int kMaxGroups = 8;
    static constexpr int kMaxTags = 7;
    enum Field { BreakTags = 1108, PageBreak = 1103, FooterFirst = 1121 };
    static QString Title() { return QStringLiteral("ラダーグループヘッダ・フッダプロパティ"); }
    static QString RowCaption(int row) { return QStringLiteral("グループ%1").arg(row + 1); }
    static QString TooManyTags() { return QStringLiteral("ブレーク列は7つまでしか設定できません。"); }
    static QString TooManyToInsert() { return TooManyTags() + QStringLiteral("ｘｘｘ"); }
    static QString UnknownTag()
    {
        return QStringLiteral("該当のタグがありません。ブレイクタグ名は正しく設定してください。");
    }

    // The text cut at each ASCII comma, items as they stand; an empty text
    // gives none, a final comma adds no item.
    static QStringList SplitBreakTags(const QString &text);

    // Stores the text's tags into `group` when there are at most seven and
    // every non-empty one is known to `tagExists`; otherwise the group keeps
    // its tags and the refusal says why (field BreakTags).
    static Refusal StoreBreakTags(CRaderGroup &group, const QString &text,
                                  const std::function<bool(const QString &)> &tagExists);

    // The text after inserting `tag` at `caret` (a comma before it when the
    // text is not empty), or a refusal when the text already has 7 items.
    static Refusal InsertTag(QString &text, int &caret, const QString &tag);

    // The footer-first box of group `row`: only one group may print its
    // footer first, and only one that breaks the page. A group without page
    // break loses the flag.
    struct FooterFirstBox {
        bool checked = false;
        bool enabled = false;
    };
    static FooterFirstBox UpdateFooterFirst(std::vector<std::unique_ptr<CRaderGroup>> &groups,
                                            int row);
};

}  // namespace rundialogs
