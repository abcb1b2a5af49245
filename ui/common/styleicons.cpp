#include "ui/common/styleicons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

namespace {

// The icon of the style's images `prefix`-SIZE.png, of those sizes the
// library carries, each read at once as the style reads them (one image a
// size). The images are read as the PNGs they are: a reader left to find an
// image's format first asks every image format plugin, loading each (about
// 2 M instructions at the designer's start).
QIcon LibraryImageIcon(const QString &prefix, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (int size : sizes) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                .arg(prefix)
                                .arg(size),
                            "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// An icon of a small and a large image whose large one is read only when an
// image larger than the small one is asked for: on a screen of one device
// pixel to a pixel, the designer shows its pane and guide icons at the small
// size alone (the large images were some 1.5 M instructions of its start).
// Up to the small size, the whole icon would give the small image too.
class LargeWhenAskedIconEngine : public QIconEngine
{
public:
    LargeWhenAskedIconEngine(QIcon small, int smallSize, std::function<QIcon()> whole)
        : m_small(std::move(small)), m_smallSize(smallSize), m_makeWhole(std::move(whole))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        const qreal scale = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        // The rectangle is the icon's own size, placed: drawn as it is.
        iconFor(rect.size() * scale).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return whole().availableSizes(mode, state);
    }
    // Images added join the whole icon, which answers from then on.
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        whole();
        m_whole->addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode,
                 QIcon::State state) override
    {
        whole();
        m_whole->addFile(fileName, size, mode, state);
    }
    bool isNull() override { return m_small.isNull() && whole().isNull(); }
    QString key() const override { return QStringLiteral("LargeWhenAsked"); }
    QIconEngine *clone() const override
    {
        auto *copy = new LargeWhenAskedIconEngine(m_small, m_smallSize, m_makeWhole);
        copy->m_whole = m_whole;
        return copy;
    }

private:
    const QIcon &iconFor(const QSize &size)
    {
        if (!m_whole && size.width() <= m_smallSize && size.height() <= m_smallSize)
            return m_small;
        return whole();
    }
    const QIcon &whole()
    {
        if (!m_whole)
            m_whole = m_makeWhole();
        return *m_whole;
    }

    QIcon m_small;
    int m_smallSize;
    std::function<QIcon()> m_makeWhole;
    std::optional<QIcon> m_whole;
};

// Whether `style` gives the tool bar's extension buttons the library's own
// images: the styles built on the common style that draw no icons of their
// own, with no desktop icon theme to look the icon up in.
bool GivesLibraryExtensionImages(const QStyle *style)
{
    if (!style || (QGuiApplication::desktopSettingsAware() && !QIcon::themeName().isEmpty()))
        return false;
    const QString name = style->name();
    return name == QLatin1String("fusion") || name == QLatin1String("windows");
}

class IconKeepingStyle : public QProxyStyle
{
public:
    explicit IconKeepingStyle(QStyle *base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        // Of an option, only its direction picks the image (an arrow's way).
        const Qt::LayoutDirection direction = option ? option->direction
                                              : widget ? widget->layoutDirection()
                                                       : QGuiApplication::layoutDirection();
        const bool mirrored = direction == Qt::RightToLeft;
        const int key = int(which) * 2 + (mirrored ? 1 : 0);
        if (!kept(which)) {
            // Kept by the colours they may be drawn in: the asking option's
            // or widget's palette and state (the dock title bars ask for
            // their buttons' images some thirty times at the designer's start).
            const QPalette palette = option ? option->palette
                                     : widget ? widget->palette() : QGuiApplication::palette();
            const int state = option ? int(option->state & (State_Enabled | State_Active)) : -1;
            const ColouredKey coloured{key, palette.cacheKey(), int(palette.currentColorGroup()),
                                       state};
            for (const auto &[known, icon] : m_coloured)
                if (known == coloured)
                    return icon;
            QIcon icon = QProxyStyle::standardIcon(which, option, widget);
            if (m_coloured.size() >= kColoured)
                m_coloured.erase(m_coloured.begin());
            m_coloured.emplace_back(coloured, icon);
            return icon;
        }
        if (const auto found = m_icons.constFind(key); found != m_icons.cend())
            return *found;
        QIcon icon = extensionIcon(which, option);
        if (icon.isNull())
            icon = QProxyStyle::standardIcon(which, option, widget);
        m_icons.insert(key, icon);
        return icon;
    }

private:
    // The tool bar's and the menu bar's extension button (every tool bar and
    // menu bar asks for it when made) as the wrapped style would give it,
    // read without the format search; null where that style may give another.
    QIcon extensionIcon(StandardPixmap which, const QStyleOption *option) const
    {
        if ((which != SP_ToolBarHorizontalExtensionButton
             && which != SP_ToolBarVerticalExtensionButton)
            || !GivesLibraryExtensionImages(baseStyle()))
            return QIcon();
        if (which == SP_ToolBarVerticalExtensionButton)
            return LibraryImageIcon(QStringLiteral("toolbar-ext-v"), {5, 10, 20});
        // As the common style picks it: by the option's direction, else the
        // application's.
        const bool rightToLeft = option ? option->direction == Qt::RightToLeft
                                        : QGuiApplication::isRightToLeft();
        return LibraryImageIcon(rightToLeft ? QStringLiteral("toolbar-ext-h-rtl")
                                            : QStringLiteral("toolbar-ext-h"),
                                {8, 16, 32});
    }

    // A style may draw the title bar's and the dock's buttons in the asking
    // widget's colours (kept by them); the others are the same images
    // wherever shown.
    static bool kept(StandardPixmap which)
    {
        return !(which >= SP_TitleBarMenuButton && which <= SP_TitleBarContextHelpButton)
            && which != SP_DockWidgetCloseButton;
    }

    struct ColouredKey {
        int key;
        qint64 palette;
        int group;
        int state;
        bool operator==(const ColouredKey &) const = default;
    };
    static constexpr size_t kColoured = 32;

    mutable QHash<int, QIcon> m_icons;
    mutable std::vector<std::pair<ColouredKey, QIcon>> m_coloured;  // the latest last
};

} // namespace

void UseIconKeepingStyle()
{
    QStyle *current = QApplication::style();
    if (!current || dynamic_cast<IconKeepingStyle *>(current))
        return;
    // The same style made anew: the application's own goes when it is replaced.
    if (QStyle *base = QStyleFactory::create(current->name()))
        QApplication::setStyle(new IconKeepingStyle(base));
}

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
        const QString name = QLatin1String(image.name);
        QIcon icon = LibraryImageIcon(name, {16});
        if (image.large && !icon.isNull()) {
            if (qApp->devicePixelRatio() > 1.0)
                icon = LibraryImageIcon(name, {16, 32});
            else
                icon = QIcon(new LargeWhenAskedIconEngine(
                    icon, 16, [name] { return LibraryImageIcon(name, {16, 32}); }));
        }
        if (!icon.isNull())
            return icon;
        break;
    }
    const QStyle *style = widget ? widget->style() : nullptr;
    return style ? style->standardIcon(which, nullptr, widget) : QIcon();
}

} // namespace ui
