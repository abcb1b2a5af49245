/*
 * Checks how findImageSource turns a name into something to draw: a plain name is looked up as a
 * file in the image folder, a name in square brackets as an entry of the image list. The draw
 * context holds pointers to the fixture's cache and list, so a test can fill the list after SetUp
 * and inspect the cache after the calls. Messages from the cache are collected in a string list.
 * The files get their content from the fixtures helpers, with resolutions chosen to give round
 * physical sizes.
 */
#include "engine/image/imagesource.h"

#include "imagefixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Kind = ImageSource::Kind;

const char *kindName(Kind k)
{
    switch (k) {
    case Kind::Nothing: return "Nothing";
    case Kind::Missing: return "Missing";
    case Kind::Undecoded: return "Undecoded";
    case Kind::Bitmap: return "Bitmap";
    case Kind::Picture: return "Picture";
    case Kind::Metafile: return "Metafile";
    }
    return "?";
}

// The single pixel has index 0, so it takes the first palette entry; the other three only fill the
// table.
QByteArray gif(QRgb colour)
{
    const QRgb palette[4] = {colour, 0, 0, 0};
    return fixtures::makeGif(1, 1, {0}, palette, -1);
}

// The file name follows the spelling of the id, so two entries whose ids differ only in case can
// be told apart in the result. An Empty entry keeps a null image.
ImageListEntry entry(const QString &id, ImageListEntry::Kind kind, QRgb colour)
{
    ImageListEntry e;
    e.id = id;
    e.fileName = id + ".gif";
    e.kind = kind;
    if (kind != ImageListEntry::Kind::Empty) {
        e.image.pixels = QImage(1, 1, QImage::Format_ARGB32);
        e.image.pixels.fill(colour);
    }
    return e;
}

class ImageSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Sizes are in tenths of a millimetre. 100 pixels at 3937 per metre are 25.4 mm, or 254;
        // the PNG's 378 pixels at 3780 per metre are 100 mm, or 1000.
        fixtures::writeFile(dir.path() + "/b.bmp", fixtures::makeBmp24(100, 100, 3937));
        fixtures::writeFile(dir.path() + "/p.png", fixtures::makePng(378, 189, 3780));
        fixtures::writeFile(dir.path() + "/bad.png", "not a png");
        fixtures::writeFile(dir.path() + "/s.tiff", fixtures::makeTiff({200, 100, 0, 0, 0, 0}));
        // Both metafiles exist on disk, so the Missing they give in the tests does not come from
        // an absent file.
        fixtures::writeFile(dir.path() + "/m.emf", QByteArray(64, '\0'));
        fixtures::writeFile(dir.path() + "/n.emf", QByteArray(64, '\0'));
        fixtures::writeFile(dir.path() + "/j.jpeg", fixtures::makeJpeg(200, 100, 1, 200, 200));
        fixtures::writeFile(dir.path() + "/g.gif", gif(qRgb(1, 2, 3)));
        context.cache = &cache;
        context.imageList = &list;
        context.folders.folder = dir.path();
        // The handler captures this and appends to the fixture's list, so messages from several
        // calls in one test add up.
        cache.setMessageHandler([this](const QString &t) { messages << t; });
    }

    QTemporaryDir dir;
    ImageCache cache;
    std::vector<ImageListEntry> list;
    ImageDrawContext context;
    QStringList messages;
};

} // namespace

// The limit is on the whole name, brackets included: 510 letters in brackets make 512 characters
// and draw nothing. With 511 characters the name is still looked up and ends as Missing.
TEST_F(ImageSourceTest, NamesThatDrawNothing)
{
    for (const QString &name : {QString(), QString("[]"), QString(512, 'a'),
                                QString("[") + QString(510, 'a') + "]"})
        EXPECT_STREQ(kindName(findImageSource(context, name).kind), "Nothing")
            << name.size();
    EXPECT_STREQ(kindName(findImageSource(context, QString(511, 'a')).kind), "Missing");
}

// The rows share one cache, which is counted at the end. The three entries are b.bmp, j.jpeg and
// g.gif; B.BMP finds the file already kept and adds no fourth.
TEST_F(ImageSourceTest, FilesByExtension)
{
    struct Case {
        const char *name;
        Kind kind;
        int physWidth;  // as sourcePhysicalSize gives it
    } cases[] = {
        {"b.bmp", Kind::Bitmap, 254},
        {"B.BMP", Kind::Bitmap, 254},          // found ignoring case
        {"p.png", Kind::Bitmap, 1000},
        {"bad.png", Kind::Undecoded, 0},        // read but undecodable: nothing drawn
        {"s.tiff", Kind::Bitmap, 0},            // no resolution: stretched
        {"j.jpeg", Kind::Picture, 254},         // density read whatever the extension
        {"g.gif", Kind::Picture, 2},            // no resolution: 1 pixel at 96 dpi
        {"m.emf", Kind::Missing, 0},
        {"none.png", Kind::Missing, 0},
        {"../b.bmp", Kind::Missing, 0},         // refused: leaves the folder
    };
    for (const auto &c : cases) {
        const ImageSource s = findImageSource(context, QString::fromUtf8(c.name));
        EXPECT_STREQ(kindName(s.kind), kindName(c.kind)) << c.name;
        // Starting at -1 shows that a width of 0 was really written by the call. For the GIF, 254
        // / 96 is 2.65 and is cut to 2.
        int w = -1, h = -1;
        sourcePhysicalSize(s, &w, &h);
        EXPECT_EQ(w, c.physWidth) << c.name;
    }
    // Bitmaps and pictures are kept in the cache; PNG and TIFF are not.
    EXPECT_EQ(cache.entries().size(), 3u);
}

// The single report covers both files, not one for each: the second name adds no message, and the
// text names the first.
TEST_F(ImageSourceTest, EmfIsReportedOnce)
{
    findImageSource(context, "m.emf");
    findImageSource(context, "n.emf");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("m.emf"));
}

// Ids match ignoring case. The search runs on past picture entries, so a later one wins, but a
// bitmap or an empty entry ends it at once. That is why "[gone]" is Missing although a picture
// with the same id follows.
TEST_F(ImageSourceTest, ListReferences)
{
    list.push_back(entry("Logo", ImageListEntry::Kind::Picture, qRgb(1, 0, 0)));
    list.push_back(entry("logo", ImageListEntry::Kind::Picture, qRgb(2, 0, 0)));
    list.push_back(entry("mark", ImageListEntry::Kind::Dib, qRgb(3, 0, 0)));
    list.push_back(entry("MARK", ImageListEntry::Kind::Picture, qRgb(4, 0, 0)));
    list.push_back(entry("gone", ImageListEntry::Kind::Empty, 0));
    list.push_back(entry("gone", ImageListEntry::Kind::Picture, qRgb(6, 0, 0)));

    ImageSource s = findImageSource(context, "[LOGO]");
    ASSERT_STREQ(kindName(s.kind), "Picture");
    EXPECT_EQ(s.image.pixels.pixel(0, 0), qRgb(2, 0, 0)); // the last picture entry
    EXPECT_EQ(s.fileName, "logo.gif");

    s = findImageSource(context, "[mark]");
    ASSERT_STREQ(kindName(s.kind), "Bitmap");
    EXPECT_EQ(s.image.pixels.pixel(0, 0), qRgb(3, 0, 0)); // the bitmap stops the search

    EXPECT_STREQ(kindName(findImageSource(context, "[gone]").kind), "Missing");
    EXPECT_STREQ(kindName(findImageSource(context, "[other]").kind), "Missing");
    // References never touch the file system or the cache.
    EXPECT_TRUE(cache.entries().empty());
}

TEST_F(ImageSourceTest, OnlyTenListEntriesCount)
{
    // Twelve entries, e0 to e11, go past the limit: e9 is the tenth and still found, e10 is in the
    // list but ignored.
    for (int i = 0; i < 12; ++i)
        list.push_back(entry(QString("e%1").arg(i), ImageListEntry::Kind::Picture, qRgb(i, 0, 0)));
    EXPECT_STREQ(kindName(findImageSource(context, "[e9]").kind), "Picture");
    EXPECT_STREQ(kindName(findImageSource(context, "[e10]").kind), "Missing");
}
