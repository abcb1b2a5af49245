#pragma once
// The ladder group dialog's logic ("ラダーグループヘッダ・フッダプロパティ"),
// without widgets: the break-tag text cut into tags and stored, the tag
// insertion's limit, the footer-first rule and the rows' captions.

#include "engine/model/formrecords.h"
#include "ui/run/refusal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CRaderGroup;
class FormDocument;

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

// The dialog's working state over a copy of the form's groups: the
// selection, what each control shows and whether it is enabled, the one
// structural change an opening allows, and the flags OK and the caller read.
class GrHeadState {
public:
    enum Control {
        Insert = 1100, Append = 1066, Delete = 1028, HeaderHeight = 1104, FooterHeight = 1105,
        Tags = 1108, Kinds = 1122, TagList = 1110, PasteTag = 1116, EachPage = 1107,
        PageBreak = 1103, FooterFirst = 1121
    };
    // A new group's heights (0.01 mm, stored negative) as the list shows them.
    static constexpr int kNewGroupHeight = -500;

    void LoadGroups(const FormDocument &doc, bool dataBreak);
    void LoadGroups(const std::vector<CRaderGroup> &groups, bool dataBreak);

    int count() const { return int(m_groups.size()); }
    int selected() const { return m_selected; }
    // Row `row` selected (-1 or a row outside the list: none).
    void Select(int row);
    // The Up and Down keys: the row above or below, held at the ends; only
    // with a row selected.
    void MoveSelection(int delta);

    // What the controls show for the selected group, and which are enabled.
    struct Shown {
        QString header, footer, tags;
        bool pageBreak = false, eachPage = false;
        GrHeadLogic::FooterFirstBox footerFirst;
        bool tagsOn = false, flagsOn = false, pageBreakOn = false;
        bool insertOn = false, appendOn = false, deleteOn = false;
    };
    Shown Show();

    // The structural changes, one per opening; false when not allowed.
    bool InsertGroup();
    bool AppendGroup();
    bool DeleteGroup();

    // The boxes of the selected group.
    void SetPageBreak(bool on);
    void SetHeaderEachPage(bool on);
    void SetFooterFirst(bool on);

    // The break-tag text of the selected group left its edit: stored, or the
    // refusal (too many tags: the message to show; an unknown tag: OK is
    // refused until a later text passes).
    Refusal StoreTags(const QString &text,
                      const std::function<bool(const QString &)> &tagExists);
    // OK: the unknown-tag refusal while one is pending.
    Refusal Accept() const;

    bool changed() const { return m_changed; }
    bool structureChanged() const { return m_structureChanged; }
    int changeKind() const { return m_kind; }    // 1 inserted or appended, -1 deleted
    int changeIndex() const { return m_index; }
    bool tagError() const { return m_tagError; }
    // The edited groups, list order.
    std::vector<CRaderGroup> Groups() const;

    // The tags the tag list offers: 0 "Text" (the detail area's text
    // fields), 1 "Data" (the data objects), in list order, duplicates kept.
    static QStringList TagsOfKind(const FormDocument &doc, int kind);

private:
    bool canChangeStructure() const;
    void structureChangedAt(int index, int kind);

    std::vector<std::unique_ptr<CRaderGroup>> m_groups;
    int m_selected = -1;
    bool m_dataBreak = false;
    bool m_changed = false;
    bool m_structureChanged = false;
    int m_kind = 0;
    int m_index = 0;
    bool m_tagError = false;
};

}  // namespace rundialogs
