#pragma once
// The style's own images of a few standard icons (arrows, folders, files,
// the bin), taken straight from the images the widget library carries, as
// the style draws them where no desktop icon theme has the icon. Asking the
// style instead first looks the icon up in the desktop's icon theme: its
// first look-up reads the theme's whole index, some 30 M instructions at the
// designer's start, for icons that the designer shows alike on every desktop.
#include <QIcon>
#include <QStyle>

class QWidget;

namespace ui {

// The style's built-in icon of `which`; where the library carries no image
// for it, what the widget's style gives.
QIcon StyleImageIcon(QStyle::StandardPixmap which, const QWidget *widget);

// Makes the application's style one that keeps each standard icon it gives:
// the style reads an icon's images anew on every ask, and every tool bar,
// menu bar and dock asks for its own (a ribbon of many panels some 60
// times at the designer's start). The title bar's buttons, which a style may
// colour by the widget, are kept by the palette and state they are asked
// with. Call before any window is made;
// a second call keeps the style as it is.
void UseIconKeepingStyle();

} // namespace ui
