#pragma once
// Small pieces the chart pages build their controls from.

#include "designer/props/textwidgets.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>

namespace chartpages {

using ::Named;

// "実線", "点線", "破線".
inline QComboBox *LineKindCombo(QWidget *parent, const char *id)
{
    auto *combo = Named(new QComboBox(parent), id);
    combo->addItems({QStringLiteral("実線"), QStringLiteral("点線"), QStringLiteral("破線")});
    return combo;
}

// The list of names with its three buttons, over a list logic (selected,
// editing, Insert, Append, Remove, Rename): `show` shows the selected entry,
// `refill` puts the names in the list again, `updating` is the page's guard.
template <class Logic, class Shared>
void WireNameList(QWidget *page, QListWidget *list, QPushButton *insert, QPushButton *append,
                  QPushButton *remove, Logic &logic, const std::function<Shared &()> &shared,
                  const bool &updating, std::function<void()> show, std::function<void()> refill)
{
    QObject::connect(list, &QListWidget::currentRowChanged, page, [&logic, &updating, show](int row) {
        if (updating)
            return;
        logic.selected = row;
        show();
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, page, [&logic, show] {
        logic.editing = true;
        show();
    });
    // An edit closed without a change renames nothing but ends the editing.
    QObject::connect(list->itemDelegate(), &QAbstractItemDelegate::closeEditor, page,
                     [&logic, show] {
                         logic.editing = false;
                         show();
                     });
    QObject::connect(list, &QListWidget::itemChanged, page,
                     [&logic, &updating, list, show](QListWidgetItem *item) {
                         if (updating)
                             return;
                         logic.selected = list->row(item);
                         logic.Rename(item->text());
                         show();
                     });
    QObject::connect(insert, &QPushButton::clicked, page, [&logic, shared, show, refill] {
        if (logic.Insert(shared()))
            refill();
        show();
    });
    QObject::connect(append, &QPushButton::clicked, page, [&logic, shared, show, refill] {
        if (logic.Append(shared()))
            refill();
        show();
    });
    QObject::connect(remove, &QPushButton::clicked, page, [&logic, show, refill] {
        logic.Remove();
        refill();
        show();
    });
}

} // namespace chartpages
