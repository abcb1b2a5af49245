/*
 * Looks up where the two panes dock for a layout number, and works out which layout the swap
 * button shows next. Both functions treat a number outside 0 to 7 as 0, so a bad stored setting
 * still gives a usable arrangement.
 */
#include "designer/app/docklayout.h"

namespace designer {

DockPlaces DockPlacesOf(int layout)
{
    static const DockPlaces places[kDockLayouts] = {
        {Qt::LeftDockWidgetArea, Qt::BottomDockWidgetArea, false},
        {Qt::RightDockWidgetArea, Qt::BottomDockWidgetArea, false},
        {Qt::LeftDockWidgetArea, Qt::TopDockWidgetArea, false},
        {Qt::RightDockWidgetArea, Qt::TopDockWidgetArea, false},
        {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, false},
        {Qt::RightDockWidgetArea, Qt::LeftDockWidgetArea, false},
        {Qt::LeftDockWidgetArea, Qt::LeftDockWidgetArea, true},
        {Qt::RightDockWidgetArea, Qt::RightDockWidgetArea, true},
    };
    return places[layout >= 0 && layout < kDockLayouts ? layout : 0];
}

int SwappedDockLayout(int setting, int current)
{
    // Each setting's partner: the tabbed layout on the same side, and back.
    static const int partner[kDockLayouts] = {6, 7, 6, 7, 0, 1, 0, 1};
    if (setting < 0 || setting >= kDockLayouts)
        setting = 0;
    // The stored setting stays fixed while the shown layout toggles: with setting 2, shown 2 gives
    // 6 and shown 6 gives 2 again.
    return current == setting ? partner[setting] : setting;
}

} // namespace designer
