/*
 * Builds the dialog font from the face substitution table and sets it as the application-wide
 * default.
 */
#include "ui/common/dialogfont.h"

#include "platform/fontsubst.h"

#include <QApplication>

namespace ui {

QFont DialogFont()
{
    QFont font(platform::substituteFontFamily(QStringLiteral("MS UI Gothic")));
    font.setPointSize(9);
    return font;
}

void UseDialogFont()
{
    QApplication::setFont(DialogFont());
}

} // namespace ui
