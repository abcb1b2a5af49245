#include "ui/common/styleicons.h"

#include <QFile>
#include <QWidget>

namespace ui {

QIcon StyleImageIcon(QStyle::StandardPixmap which, const QWidget *widget)
{
    // The images' names, and whether the style gives their larger image
    // too: the open and the linked folder it draws from the small one alone.
    struct Image {
        QStyle::StandardPixmap pixmap;
        const char *name;
        bool large;
    };
    static constexpr Image kImages[] = {
        {QStyle::SP_ArrowRight, "right", true},
        {QStyle::SP_MediaPlay, "media-play", true},
        {QStyle::SP_DirOpenIcon, "diropen", false},
        {QStyle::SP_FileIcon, "file", true},
        {QStyle::SP_DirLinkIcon, "dirlink", false},
        {QStyle::SP_TrashIcon, "trash", true},
        {QStyle::SP_FileDialogNewFolder, "newdirectory", true},
        {QStyle::SP_FileDialogDetailedView, "viewdetailed", true},
    };
    for (const Image &image : kImages) {
        if (image.pixmap != which)
            continue;
        // Each image added is read at once: the sizes a tool button or a
        // tree shows, at one and at two device pixels to a pixel.
        QIcon icon;
        for (int size : {16, 32}) {
            if (size > 16 && !image.large)
                break;
            const QString file =
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                    .arg(QLatin1String(image.name))
                    .arg(size);
            if (QFile::exists(file))
                icon.addFile(file, QSize(size, size));
        }
        if (!icon.isNull())
            return icon;
        break;
    }
    const QStyle *style = widget ? widget->style() : nullptr;
    return style ? style->standardIcon(which, nullptr, widget) : QIcon();
}

} // namespace ui
