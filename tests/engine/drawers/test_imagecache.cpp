/*
 * Runs the image cache and the image list loader against small generated files in a temporary
 * folder, and against a local HTTP server for URLs. Each numbered GIF has its own colour, so one
 * pixel tells which file a picture came from. Loads answer 0 when nothing could be read, 1 when
 * the source was read and 2 when the cache supplied the picture. The tests then look at the entry
 * list, which runs from newest to oldest, and at the messages gathered through the cache's
 * handler.
 */
#include "engine/image/imagecache.h"
#include "engine/image/imagelist.h"

#include "imagefixtures.h"
#include "tests/support/local_http_server.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The one pixel uses palette entry 0, so it reads back as qRgb(index, 0, 0): index 7 gives (7, 0,
// 0). The index must stay within 0 to 255, as qRgb keeps eight bits per channel.
QByteArray gifOfColour(int index)
{
    const QRgb palette[4] = {qRgb(index, 0, 0), qRgb(0, index, 0), qRgb(0, 0, index),
                             qRgb(255, 255, 255)};
    return fixtures::makeGif(1, 1, {0}, palette, -1);
}

class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without its files.
        ASSERT_TRUE(dir.isValid());
        // More files than the trim limit of five are needed; the trim test uses eight.
        for (int i = 1; i <= 8; ++i)
            fixtures::writeFile(path(i), gifOfColour(i));
        // The handler captures this, so it may not be used beyond the life of the fixture.
        cache.setMessageHandler([this](const QString &text) { messages << text; });
    }
    QString path(int i) const { return dir.path() + QStringLiteral("/p%1.gif").arg(i); }
    // Returns the bare file names in cache order, so a test can check order and content in one
    // comparison.
    QStringList names() const
    {
        QStringList out;
        for (const CASHDATA &e : cache.entries())
            out << e.strName.section('/', -1);
        return out;
    }

    QTemporaryDir dir;
    ImageCache cache;
    QStringList messages;
};

} // namespace

TEST_F(ImageCacheTest, LoadThenHit)
{
    CachedPicture picture;
    EXPECT_EQ(cache.LoadImageToCache(path(1), 1, &picture), 1);
    EXPECT_EQ(picture.picture.pixel(0, 0), qRgb(1, 0, 0));
    EXPECT_EQ(cache.LoadImageToCache(path(1), 1, &picture), 2);
    EXPECT_EQ(picture.picture.pixel(0, 0), qRgb(1, 0, 0));
    ASSERT_EQ(cache.entries().size(), 1u);
    // The recorded size is that of the encoded file, not of the decoded pixels.
    EXPECT_EQ(cache.entries()[0].nFileSize, gifOfColour(1).size());
    // The key is the exact path: another spelling is another entry.
    fixtures::writeFile(dir.path() + "/P1.gif", gifOfColour(1));
    // Both spellings hold the same bytes, so the answer is also 1 where the file system ignores
    // case and P1.gif overwrites p1.gif.
    EXPECT_EQ(cache.LoadImageToCache(dir.path() + "/P1.gif", 1, &picture), 1);
    EXPECT_EQ(cache.entries().size(), 2u);
    // Without the cache nothing is looked up or kept.
    EXPECT_EQ(cache.LoadImageToCache(path(2), 1, &picture, false), 1);
    // path(2) was not loaded before, so a kept entry would show as a third one.
    EXPECT_EQ(cache.entries().size(), 2u);
}

// Trimming needs two things: more than five entries, and a newest entry from another page. Loading
// p7 for page 2 finds six entries of page 1, keeps four and adds the new one, which makes five.
TEST_F(ImageCacheTest, TrimsToFiveWhenALaterPageLoadsANewImage)
{
    CachedPicture picture;
    for (int i = 1; i <= 6; ++i)
        ASSERT_EQ(cache.LoadImageToCache(path(i), 1, &picture), 1);
    EXPECT_EQ(names(), QStringList({"p6.gif", "p5.gif", "p4.gif", "p3.gif", "p2.gif",
                                    "p1.gif"}));
    // A hit on page 2 changes nothing.
    EXPECT_EQ(cache.LoadImageToCache(path(1), 2, &picture), 2);
    EXPECT_EQ(cache.entries().size(), 6u);
    // The first new image of page 2: the new one and the four newest of page 1.
    ASSERT_EQ(cache.LoadImageToCache(path(7), 2, &picture), 1);
    // p1 is gone although it was just hit: a hit does not move an entry to the front.
    EXPECT_EQ(names(), QStringList({"p7.gif", "p6.gif", "p5.gif", "p4.gif", "p3.gif"}));
    EXPECT_EQ(cache.entries()[0].nPage, 2);
    EXPECT_EQ(cache.entries()[1].nPage, 1);
    // Further images of page 2 make the cache grow again.
    ASSERT_EQ(cache.LoadImageToCache(path(8), 2, &picture), 1);
    EXPECT_EQ(cache.entries().size(), 6u);
}

// Each half breaks one of the two trim conditions. p6 changes the page but finds five entries; p7
// finds six, but the newest already belongs to page 2.
TEST_F(ImageCacheTest, NoTrimWhileFiveOrFewerOrOnTheSamePage)
{
    CachedPicture picture;
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(cache.LoadImageToCache(path(i), 1, &picture), 1);
    ASSERT_EQ(cache.LoadImageToCache(path(6), 2, &picture), 1); // n = 5: not above 5
    EXPECT_EQ(cache.entries().size(), 6u);
    ASSERT_EQ(cache.LoadImageToCache(path(7), 2, &picture), 1); // newest is of page 2
    EXPECT_EQ(cache.entries().size(), 7u);
}

// The caller's picture must keep its pixels alive by itself, since a trim or clear can drop the
// entry while the picture is in use.
TEST_F(ImageCacheTest, PicturesStayValidAfterTheirEntryIsRemoved)
{
    CachedPicture picture;
    ASSERT_EQ(cache.LoadImageToCache(path(3), 1, &picture), 1);
    cache.RemoveImageCacheEntry(5); // no such entry: nothing
    EXPECT_EQ(cache.entries().size(), 1u);
    cache.RemoveImageCacheEntry(0);
    EXPECT_TRUE(cache.entries().empty());
    EXPECT_EQ(picture.picture.pixel(0, 0), qRgb(3, 0, 0));
}

// A missing file gives 0, but a readable file that does not decode gives 1 with a null picture.
// Callers must therefore test the picture as well as the return value.
TEST_F(ImageCacheTest, FailuresAreNotCached)
{
    CachedPicture picture;
    EXPECT_EQ(cache.LoadImageToCache(dir.path() + "/none.gif", 1, &picture), 0);
    fixtures::writeFile(dir.path() + "/text.gif", "plain text");
    EXPECT_EQ(cache.LoadImageToCache(dir.path() + "/text.gif", 1, &picture), 1);
    EXPECT_TRUE(picture.picture.isNull());
    EXPECT_TRUE(cache.entries().empty());
}

TEST_F(ImageCacheTest, DibEntries)
{
    fixtures::writeFile(dir.path() + "/b.bmp", fixtures::makeBmp24(100, 100, 3937));
    fixtures::writeFile(dir.path() + "/b.bmpx", fixtures::makeBmp24(100, 100, 3937));
    const auto dib = cache.LoadDibCached(dir.path() + "/b.bmp", 1);
    ASSERT_FALSE(dib.isNull());
    // 3937 pixels per metre is 100 dpi, so 100 pixels are 25.4 mm, or 254 tenths of a millimetre.
    EXPECT_EQ(dib.physWidth, 254);
    EXPECT_EQ(cache.entries().size(), 1u);
    EXPECT_EQ(cache.entries()[0].kind, CASHDATA::Kind::Dib);
    EXPECT_FALSE(cache.LoadDibCached(dir.path() + "/b.bmp", 1).isNull());
    EXPECT_EQ(cache.entries().size(), 1u);
    // Only ".bmp" exactly; the picture lookup does not take DIB entries.
    EXPECT_TRUE(cache.LoadDibCached(dir.path() + "/b.bmpx", 1).isNull());
    CachedPicture picture;
    // The answer is 1, not 2, although the path is already cached as a DIB. One path can thus hold
    // two entries of different kinds.
    EXPECT_EQ(cache.LoadImageToCache(dir.path() + "/b.bmp", 1, &picture), 1);
    EXPECT_EQ(cache.entries().size(), 2u);
}

TEST_F(ImageCacheTest, UrlsGoThroughTheReaderOnly)
{
    CachedPicture picture;
    const QString url = "https://example.invalid/p.gif";
    EXPECT_EQ(cache.LoadImageToCache(url, 1, &picture), 0); // no reader: no network
    int reads = 0;
    // The lambda holds a reference to the local counter, so the cache must not call it after this
    // test ends.
    cache.setUrlReader([&reads](const QString &, QByteArray *bytes) {
        ++reads;
        *bytes = gifOfColour(9);
        return true;
    });
    EXPECT_EQ(cache.LoadImageToCache(url, 1, &picture), 1);
    EXPECT_EQ(cache.LoadImageToCache(url, 1, &picture), 2);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(picture.picture.pixel(0, 0), qRgb(9, 0, 0));
}

// Two unsupported files give one message. Clearing the cache resets that state, so the third file
// brings the total to two.
TEST_F(ImageCacheTest, ClearEmptiesAndRearmsTheOnceReport)
{
    CachedPicture picture;
    cache.LoadImageToCache(path(1), 1, &picture);
    cache.reportUnsupportedFormat("a.emf");
    cache.reportUnsupportedFormat("b.emf");
    EXPECT_EQ(messages.size(), 1);
    cache.ClearImageCache();
    EXPECT_TRUE(cache.entries().empty());
    cache.reportUnsupportedFormat("c.emf");
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(ImageCacheTest, ImageListEntriesLoadByExtension)
{
    // 378 pixels at 3780 per metre are 0.1 m, hence the expected physWidth of 1000 tenths of a
    // millimetre.
    fixtures::writeFile(dir.path() + "/logo.png", fixtures::makePng(378, 189, 3780));
    fixtures::writeFile(dir.path() + "/scan.TIFF", fixtures::makeTiff({200, 100, 200, 100, 2, 0}));
    fixtures::writeFile(dir.path() + "/b.bmp", fixtures::makeBmp24(4, 4, 0));
    fixtures::writeFile(dir.path() + "/old.emf", QByteArray(100, '\0'));
    fixtures::writeFile(dir.path() + "/bad.png", "not png");
    imagepath::ImageFolders folders;
    folders.folder = dir.path();
    struct Case {
        const char *file;
        ImageListEntry::Kind kind;
        int physWidth;
    } cases[] = {
        {"logo.png", ImageListEntry::Kind::Png, 1000},
        {"scan.TIFF", ImageListEntry::Kind::Tiff, 254},
        {"b.bmp", ImageListEntry::Kind::Dib, 0},
        {"p1.gif", ImageListEntry::Kind::Picture, 0},
        {"old.emf", ImageListEntry::Kind::Empty, 0},
        {"bad.png", ImageListEntry::Kind::Empty, 0},
        {"missing.png", ImageListEntry::Kind::Empty, 0},
        {"../escape.png", ImageListEntry::Kind::Empty, 0},
    };
    // A new entry per case keeps one file's result from leaking into the next. Failed loads must
    // also leave physWidth at 0.
    for (const auto &c : cases) {
        ImageListEntry entry;
        entry.id = "x";
        entry.fileName = QString::fromUtf8(c.file);
        const bool loaded = loadImageListEntry(folders, &entry, &cache);
        EXPECT_EQ(loaded, c.kind != ImageListEntry::Kind::Empty) << c.file;
        EXPECT_EQ(entry.kind, c.kind) << c.file;
        EXPECT_EQ(entry.image.physWidth, c.physWidth) << c.file;
    }
    EXPECT_EQ(messages.size(), 1); // the EMF file, once
    EXPECT_TRUE(cache.entries().empty()); // the list does not fill the cache
}

TEST_F(ImageCacheTest, HttpReaderFetchesOnceAndRefusesFailures)
{
    testsupport::LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    testsupport::LocalHttpServer::Reply ok;
    ok.body = gifOfColour(7);
    server.route("/img/p.gif", ok);
    testsupport::LocalHttpServer::Reply gone;
    // The reply has a body, so the 0 expected below must come from the status.
    gone.status = 404;
    gone.body = "no";
    server.route("/img/gone.gif", gone);
    cache.setUrlReader(ImageCache::httpUrlReader());

    CachedPicture picture;
    const QString url = server.url("/img/p.gif");
    ASSERT_EQ(cache.LoadImageToCache(url, 1, &picture), 1);
    EXPECT_EQ(picture.picture.pixel(0, 0), qRgb(7, 0, 0));
    EXPECT_EQ(cache.LoadImageToCache(url, 1, &picture), 2);
    // Two loads but one request: the second was answered from the cache.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(cache.LoadImageToCache(server.url("/img/gone.gif"), 1, &picture), 0);
    // The reader reads URLs only, never local paths.
    QByteArray bytes;
    // path(1) exists on disk, so false means the reader refused it, not that the file was absent.
    EXPECT_FALSE(ImageCache::httpUrlReader()(path(1), &bytes));
}
