#pragma once
// The eight arrangements of the file pane and the data-link pane, and the
// swap the status bar's button makes between the stored arrangement and its
// partner.

#include <Qt>

namespace designer {

inline constexpr int kDockLayouts = 8;

struct DockPlaces {
    Qt::DockWidgetArea filePane;
    Qt::DockWidgetArea dataPane;  // ignored when the data pane is a tab
    bool dataAsTab;               // a tab beside the file pane
};

// Layouts 0 to 7; a value outside is taken as 0.
DockPlaces DockPlacesOf(int layout);

// The layout the swap button gives, from the stored setting and the layout
// shown now.
int SwappedDockLayout(int setting, int current);

} // namespace designer
