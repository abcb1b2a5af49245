// The designer's guide arrows and folder pane icons: the style's own images,
// whatever icon theme the desktop has.

#include "tests/support/guiapp.h"
#include "ui/common/styleicons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

QImage imageOf(const QIcon &icon, int size)
{
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// With no icon theme (as offscreen), the style draws its own images: the
// icons match it pixel for pixel at the sizes the designer shows them.
TEST(StyleIcons, MatchTheStylesOwnImages)
{
    ASSERT_TRUE(QIcon::themeName().isEmpty());
    QWidget widget;
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ArrowRight, QStyle::SP_MediaPlay, QStyle::SP_DirOpenIcon, QStyle::SP_FileIcon,
          QStyle::SP_DirLinkIcon, QStyle::SP_TrashIcon, QStyle::SP_FileDialogNewFolder,
          QStyle::SP_FileDialogDetailedView, QStyle::SP_MessageBoxWarning}) {
        SCOPED_TRACE(int(which));
        const QIcon ours = ui::StyleImageIcon(which, &widget);
        const QIcon style = widget.style()->standardIcon(which, nullptr, &widget);
        ASSERT_FALSE(ours.isNull());
        for (int size : {12, 16, 32})
            EXPECT_EQ(imageOf(ours, size), imageOf(style, size)) << size << " px";
    }
}

// An icon whose large image is read only when asked for: the small sizes, the
// dimmed image and the icon drawn into a box first, then the large ones, as the
// icon of both images read at once gives them.
TEST(StyleIcons, ReadTheLargeImageWhenAskedFor)
{
    auto bothImages = [](const char *name) {
        QIcon icon;
        for (int size : {16, 32})
            icon.addFile(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                             .arg(QLatin1String(name))
                             .arg(size),
                         QSize(size, size));
        return icon;
    };
    QWidget widget;
    auto painted = [](const QIcon &icon, int box) {
        QImage image(box, box, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, QRect(0, 0, box, box));
        return image;
    };
    for (const auto &[which, name] : {std::pair{QStyle::SP_FileIcon, "file"},
                                      std::pair{QStyle::SP_TrashIcon, "trash"}}) {
        SCOPED_TRACE(name);
        const QIcon ours = ui::StyleImageIcon(which, &widget);
        const QIcon style = bothImages(name);
        ASSERT_EQ(style.availableSizes().size(), 2);
        for (int size : {8, 12, 16}) {
            EXPECT_EQ(ours.actualSize(QSize(size, size)), style.actualSize(QSize(size, size)));
            EXPECT_EQ(ours.pixmap(size, QIcon::Disabled).toImage(),
                      style.pixmap(size, QIcon::Disabled).toImage())
                << size << " px";
            EXPECT_EQ(painted(ours, size), painted(style, size)) << size << " px";
        }
        EXPECT_EQ(painted(ours, 24), painted(style, 24));
        EXPECT_EQ(ours.actualSize(QSize(48, 48)), style.actualSize(QSize(48, 48)));
        EXPECT_EQ(imageOf(ours, 12), imageOf(style, 12)) << "the same once the large is read";
        EXPECT_EQ(ours.availableSizes(), style.availableSizes());

        // An image added to a copy is the copy's, as with any icon.
        QPixmap red(64, 64);
        red.fill(Qt::red);
        QIcon extended = ui::StyleImageIcon(which, &widget);
        extended.addPixmap(red);
        EXPECT_EQ(extended.availableSizes().size(), 3);
        EXPECT_EQ(imageOf(extended, 64).pixelColor(32, 32), QColor(Qt::red));
        EXPECT_EQ(imageOf(extended, 16), imageOf(style, 16));
    }
}

// A desktop theme that has its own arrow changes what the style gives, not
// the guide's arrow.
TEST(StyleIcons, ADesktopThemeDoesNotReplaceThem)
{
    QTemporaryDir themes;
    ASSERT_TRUE(themes.isValid());
    const QString folder = themes.filePath(QStringLiteral("red/16x16/actions"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile index(themes.filePath(QStringLiteral("red/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=red\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + QStringLiteral("/go-next.png")));

    const QStringList paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("red"));
    QWidget widget;
    const QImage themed =
        imageOf(widget.style()->standardIcon(QStyle::SP_ArrowRight, nullptr, &widget), 16);
    const QImage ours = imageOf(ui::StyleImageIcon(QStyle::SP_ArrowRight, &widget), 16);
    QIcon::setThemeName(QString());
    QIcon::setThemeSearchPaths(paths);

    EXPECT_EQ(themed.pixelColor(8, 8), QColor(Qt::red));  // the theme is in use
    EXPECT_NE(ours.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(ours, imageOf(widget.style()->standardIcon(QStyle::SP_ArrowRight, nullptr, &widget), 16));
}

// The application's style made the keeping one, and the plain style it
// wraps beside it; the plain style is the application's again after.
class KeepingStyle : public testing::Test
{
protected:
    void SetUp() override
    {
        m_before = QApplication::style()->name();
        plain.reset(QStyleFactory::create(m_before));
        ASSERT_NE(plain, nullptr);
        ui::UseIconKeepingStyle();
        keeping = QApplication::style();
    }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(m_before)); }

    std::unique_ptr<QStyle> plain;
    QStyle *keeping = nullptr;

private:
    QString m_before;
};

// The designer's style keeps the standard icons it gives: each image read
// once, the same pixels as the style it wraps; the title bar's buttons, which
// a style may draw in the asking widget's colours, and an arrow asked right
// to left are made for their ask.
TEST_F(KeepingStyle, GivesTheSameImagesOnce)
{
    ui::UseIconKeepingStyle();
    EXPECT_EQ(QApplication::style(), keeping) << "a second call keeps the style";
    const auto *proxy = qobject_cast<QProxyStyle *>(keeping);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->baseStyle()->name(), plain->name());

    QWidget widget;
    QStyleOption option;
    option.initFrom(&widget);
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton, QStyle::SP_ArrowBack, QStyle::SP_TitleBarCloseButton}) {
        SCOPED_TRACE(int(which));
        const QIcon first = keeping->standardIcon(which, nullptr, &widget);
        const QIcon again = keeping->standardIcon(which, &option, &widget);
        EXPECT_EQ(imageOf(first, 16), imageOf(plain->standardIcon(which, nullptr, &widget), 16));
        EXPECT_EQ(imageOf(again, 16), imageOf(first, 16));
        if (which != QStyle::SP_TitleBarCloseButton)
            EXPECT_EQ(again.cacheKey(), first.cacheKey()) << "kept";
    }

    // A style may draw them in the asking option's text colour: red here.
    QStyleOption red = option;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        red.palette.setColor(role, Qt::red);
    const QImage redClose =
        imageOf(keeping->standardIcon(QStyle::SP_TitleBarCloseButton, &red, &widget), 16);
    EXPECT_EQ(redClose,
              imageOf(plain->standardIcon(QStyle::SP_TitleBarCloseButton, &red, &widget), 16));

    QStyleOption rightToLeft = option;
    rightToLeft.direction = Qt::RightToLeft;
    const QImage mirrored =
        imageOf(keeping->standardIcon(QStyle::SP_ArrowBack, &rightToLeft, &widget), 16);
    EXPECT_EQ(mirrored,
              imageOf(plain->standardIcon(QStyle::SP_ArrowBack, &rightToLeft, &widget), 16));
    EXPECT_NE(mirrored, imageOf(keeping->standardIcon(QStyle::SP_ArrowBack, &option, &widget), 16));
}

// The tool bar's and the menu bar's extension buttons, which the keeping
// style reads itself: the wrapped style's images at every size, both ways.
TEST_F(KeepingStyle, GivesTheExtensionButtonsTheWrappedStylesImages)
{
    QWidget widget;
    QStyleOption leftToRight;
    leftToRight.initFrom(&widget);
    QStyleOption rightToLeft = leftToRight;
    rightToLeft.direction = Qt::RightToLeft;
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const QStyleOption *option : {&leftToRight, &rightToLeft}) {
            SCOPED_TRACE(testing::Message() << int(which) << (option == &rightToLeft ? " rtl" : ""));
            const QIcon ours = keeping->standardIcon(which, option, &widget);
            const QIcon style = plain->standardIcon(which, option, &widget);
            ASSERT_FALSE(ours.isNull());
            EXPECT_EQ(ours.availableSizes(), style.availableSizes());
            for (int size : {5, 8, 10, 12, 14, 16, 20, 24, 32, 48})
                EXPECT_EQ(imageOf(ours, size), imageOf(style, size)) << size << " px";
        }
    }
    EXPECT_NE(imageOf(keeping->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton,
                                            &rightToLeft, &widget),
                      16),
              imageOf(keeping->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton,
                                            &leftToRight, &widget),
                      16))
        << "right to left points the other way";
}

} // namespace
