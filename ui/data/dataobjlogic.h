#pragma once
// The rules of the data-object dialog ("データオブジェクト作成") without
// widgets: a working copy of the form's data objects, inserted, appended,
// deleted and renamed, the checks of OK and what OK hands back (the new
// list, the deleted tags and the renames). The form is never touched here.

#include "engine/edit/mappingstore.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class FormDocument;

namespace mapping {

class CDataObjLogic {
public:
    struct Item {
        QString tag;
        int tableLink = 0;
        int number = 0;      // 1-based place at opening, 0 for a new object
    };
    struct Controls {
        bool append = true;  // 1074
        bool remove = false; // 1075
        bool insert = false; // 1073
        bool tag = false;    // 1077
        bool link = false;   // 1140
        bool linkShown = false;
    };

    // The form's data objects (the link flag 0 without a table); `tagUsed`
    // says whether an object of the form other than a data object bears a
    // tag or name.
    void SetObjects(const std::vector<DataObjectEdit> &objects, bool hasTable,
                    std::function<bool(const QString &)> tagUsed);
    void SetObjects(const FormDocument &doc);

    int Count() const { return int(m_items.size()); }
    const Item &At(int row) const { return m_items[size_t(row)]; }
    // The text a row shows: the tag, or "[n]" for an empty one.
    QString RowText(int row) const;
    Controls ControlsFor(int selected) const;
    bool Modified() const { return m_modified; }

    QString NextDataTag() const;
    // Each returns the row to select afterwards (-1 none).
    int OnInsert(int selected);
    int OnAppend();
    int OnDelete(int selected);
    void OnTagChange(int selected, const QString &tag);
    void OnTableLinkClick(int selected, int on);
    // The first fault's message, or empty when OK may close (the renames
    // are then built).
    QString OnOK();

    std::vector<DataObjectEdit> Objects() const;
    QStringList GetDeletedTags() const { return m_deleted; }
    std::vector<DataObjectRename> Renames() const { return m_renames; }

private:
    std::vector<Item> m_items;
    QStringList m_openingTags;
    QStringList m_deleted;
    std::vector<DataObjectRename> m_renames;
    bool m_hasTable = false;
    bool m_modified = false;
    std::function<bool(const QString &)> m_tagUsed;
};

} // namespace mapping
