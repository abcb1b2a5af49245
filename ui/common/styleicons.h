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

} // namespace ui
