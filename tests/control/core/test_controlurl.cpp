// URL images and template packages with a fake fetcher: the URL checks, the
// size limit handed to the transport, gzip-compressed bitmaps, one fetch for
// an image drawn on several pages, and packages read from disk and from a URL.

#include "control/core/imagefetcher.h"
#include "control/core/tavrinxctrl.h"
#include "control/core/templatepackage.h"
#include "engine/base/sinks/bytesink.h"
#include "engine/base/sinks/zipsink.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "guiapp.h"

#include <zlib.h>

namespace {

class FakeFetcher : public ImageFetcher {
public:
    bool fetch(const QString &url, qint64 maxBytes, QByteArray *body, QString *error) override
    {
        urls.append(url);
        lastLimit = maxBytes;
        if (!bodies.contains(url)) {
            *error = QStringLiteral("404");
            return false;
        }
        *body = bodies.value(url);
        return true;
    }
    QHash<QString, QByteArray> bodies;
    QStringList urls;
    qint64 lastLimit = 0;
};

QByteArray bmpBytes()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray gzip(const QByteArray &in)
{
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&s, uLong(in.size()))) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

using ControlUrlTest = GuiAppTest;

// A local HTTP server of `folder` whose log (stderr) names every request;
// its port, or 0 when it did not start.
int startFileServer(const QString &python, const QString &folder, QProcess *server)
{
    server->start(python,
                  {QStringLiteral("-u"), QStringLiteral("-c"),
                   QStringLiteral("import http.server,functools,sys\n"
                                  "h=functools.partial(http.server.SimpleHTTPRequestHandler,"
                                  "directory=sys.argv[1])\n"
                                  "s=http.server.ThreadingHTTPServer(('127.0.0.1',0),h)\n"
                                  "print(s.server_address[1],flush=True)\n"
                                  "s.serve_forever()"),
                   folder});
    if (!server->waitForReadyRead(20000))
        return 0;
    return server->readLine().trimmed().toInt();
}

TEST_F(ControlUrlTest, UrlChecks)
{
    struct Row {
        const char *name;
        QString url;
        bool plainHttp;
        bool refused;
    };
    const QString base = QStringLiteral("https://example.test/");
    const Row rows[] = {
        {"https", base + QStringLiteral("a.png"), false, false},
        {"plain http allowed", QStringLiteral("http://example.test/a.png"), true, false},
        {"plain http not allowed", QStringLiteral("http://example.test/a.png"), false, true},
        {"file URL", QStringLiteral("file:///etc/passwd"), true, true},
        {"ftp", QStringLiteral("ftp://example.test/a.png"), true, true},
        {"511 characters", base + QString(511 - base.size() - 4, u'a') + QStringLiteral(".png"),
         false, false},
        {"512 characters", base + QString(512 - base.size() - 4, u'a') + QStringLiteral(".png"),
         false, true},
        {"no host", QStringLiteral("https:///a.png"), false, true},
    };
    for (const Row &row : rows)
        EXPECT_EQ(!control::UrlRefusal(row.url, row.plainHttp).isEmpty(), row.refused)
            << row.name;
}

TEST_F(ControlUrlTest, RefusedUrlsNeverReachTheTransport)
{
    FakeFetcher fetcher;
    QByteArray bytes;
    const QString tooLong = QStringLiteral("https://example.test/") + QString(500, u'b')
                            + QStringLiteral(".bmp");
    EXPECT_FALSE(control::FetchImageBytes(fetcher, tooLong, true, &bytes));
    EXPECT_FALSE(control::FetchImageBytes(fetcher, QStringLiteral("file:///tmp/a.bmp"), true,
                                          &bytes));
    EXPECT_TRUE(fetcher.urls.isEmpty());
}

TEST_F(ControlUrlTest, GzipBitmapIsInflatedAndBitmapHeadersChecked)
{
    FakeFetcher fetcher;
    const QByteArray bmp = bmpBytes();
    fetcher.bodies.insert(QStringLiteral("https://example.test/z.bmp"), gzip(bmp));
    fetcher.bodies.insert(QStringLiteral("https://example.test/notbmp.bmp"), "GIF89a....");
    fetcher.bodies.insert(QStringLiteral("https://example.test/cut.bmp"), gzip(bmp).left(20));
    QByteArray bytes;
    ASSERT_TRUE(control::FetchImageBytes(fetcher, QStringLiteral("https://example.test/z.bmp"),
                                         false, &bytes));
    EXPECT_EQ(bytes, bmp);
    EXPECT_EQ(fetcher.lastLimit, control::kMaxUrlBodyBytes);
    EXPECT_FALSE(control::FetchImageBytes(
        fetcher, QStringLiteral("https://example.test/notbmp.bmp"), false, &bytes));
    EXPECT_FALSE(control::FetchImageBytes(fetcher, QStringLiteral("https://example.test/cut.bmp"),
                                          false, &bytes));
}

TEST_F(ControlUrlTest, GunzipStopsAtItsLimit)
{
    QByteArray out;
    EXPECT_FALSE(control::Gunzip(gzip(QByteArray(100000, 'x')), 1000, &out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(control::Gunzip(gzip(QByteArray(1000, 'x')), 1000, &out));
    EXPECT_EQ(out.size(), 1000);
}

TEST_F(ControlUrlTest, OnePictureOnThreePagesIsFetchedOnce)
{
    auto fetcher = std::make_shared<FakeFetcher>();
    const QString url = QStringLiteral("https://example.test/pic.bmp");
    fetcher->bodies.insert(url, bmpBytes());
    CTavrinXCtrl control;
    control.SetImageFetcher(fetcher);
    ImageCache &cache = control.m_Engine.m_doc.imageList.m_images.cache;
    for (int page = 1; page <= 3; ++page) {
        CachedPicture picture;
        EXPECT_GE(cache.LoadImageToCache(url, page, &picture), 1);
        EXPECT_FALSE(picture.picture.isNull()) << page;
    }
    EXPECT_EQ(fetcher->urls.size(), 1);
    // The same picture from disk decodes to the same pixels.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("pic.bmp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bmpBytes());
    file.close();
    CachedPicture fromUrl, fromDisk;
    cache.LoadImageToCache(url, 4, &fromUrl);
    cache.LoadImageToCache(file.fileName(), 4, &fromDisk);
    EXPECT_EQ(fromUrl.picture.convertToFormat(QImage::Format_RGB32),
              fromDisk.picture.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ControlUrlTest, LongUrlImageIsNotFetched)
{
    auto fetcher = std::make_shared<FakeFetcher>();
    CTavrinXCtrl control;
    control.SetImageFetcher(fetcher);
    const QString url = QStringLiteral("https://example.test/") + QString(500, u'c')
                        + QStringLiteral(".png");
    fetcher->bodies.insert(url, bmpBytes());
    CachedPicture picture;
    EXPECT_EQ(control.m_Engine.m_doc.imageList.m_images.cache.LoadImageToCache(url, 1, &picture),
              0);
    EXPECT_TRUE(fetcher->urls.isEmpty());
}

TEST_F(ControlUrlTest, UrlForLogDropsUserAndQuery)
{
    EXPECT_EQ(control::UrlForLog(QStringLiteral("https://bob:secret@example.test/a/b.csv?k=v#x")),
              QStringLiteral("https://example.test/a/b.csv"));
}

// The real transport against a small HTTP server the test starts itself.
TEST_F(ControlUrlTest, ImagesThroughTheTransportFromALocalServer)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("pic.bmp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bmpBytes());
    file.close();
    QProcess server;
    const int port = startFileServer(python, dir.path(), &server);
    ASSERT_GT(port, 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/pic.bmp").arg(port);

    CTavrinXCtrl control;
    ImageCache &cache = control.m_Engine.m_doc.imageList.m_images.cache;
    // Plain http only where the host allows it: no request is made.
    control.m_bAllowPlainHttp = false;
    CachedPicture refused;
    EXPECT_EQ(cache.LoadImageToCache(url, 1, &refused), 0);

    control.m_bAllowPlainHttp = true;
    CachedPicture fromUrl, fromDisk;
    for (int page = 1; page <= 3; ++page)
        EXPECT_GE(cache.LoadImageToCache(url, page, &fromUrl), 1);
    cache.LoadImageToCache(file.fileName(), 3, &fromDisk);
    ASSERT_FALSE(fromUrl.picture.isNull());
    EXPECT_EQ(fromUrl.picture.convertToFormat(QImage::Format_RGB32),
              fromDisk.picture.convertToFormat(QImage::Format_RGB32));
    CachedPicture missing;
    EXPECT_EQ(cache.LoadImageToCache(QStringLiteral("http://127.0.0.1:%1/none.bmp").arg(port), 3,
                                     &missing),
              0);

    server.terminate();
    server.waitForFinished(5000);
    // One request for the picture drawn on three pages, one for the missing one.
    const QString log = QString::fromUtf8(server.readAllStandardError());
    EXPECT_EQ(log.count(QStringLiteral("GET /pic.bmp")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("GET /none.bmp")), 1) << log.toStdString();
}

// A form opened from a local folder whose image list lives on a web server:
// the list's image is fetched while the form is read, and an image the form
// names by URL is fetched when it is drawn, both by the server's own log.
TEST_F(ControlUrlTest, AnOpenedFormFetchesItsImagesFromTheServer)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir web, forms;
    for (const char *name : {"logo.bmp", "item.bmp"}) {
        QFile file(web.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bmpBytes());
    }
    QProcess server;
    const int port = startFileServer(python, web.path(), &server);
    ASSERT_GT(port, 0);
    QFile form(forms.filePath(QStringLiteral("web.qvf")));
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    form.write(QStringLiteral("@EditorVer\r\n8,0,0,0\r\n\r\n@PaperSize\r\nA4,0,2970,2100,0\r\n\r\n"
                              "@BitmapList\r\n\"http://127.0.0.1:%1/\"\r\n\"logo\",\"logo.bmp\"\r\n\r\n")
                   .arg(port)
                   .toLatin1());
    form.close();

    CTavrinXCtrl control;
    control.Start();
    control.m_bAllowPlainHttp = true;
    QString error;
    control.Invoke(QStringLiteral("SetHomePath"), {forms.path()}, &error);
    EXPECT_TRUE(control.Invoke(QStringLiteral("open"), {QStringLiteral("web.qvf")}, &error).toBool())
        << error.toStdString() << control.m_shownMessages.join(u'\n').toStdString();
    const FormImages &images = control.m_Engine.m_doc.imageList.m_images;
    ASSERT_EQ(images.list.size(), 1u);
    EXPECT_EQ(images.list[0].kind, ImageListEntry::Kind::Dib);
    ASSERT_FALSE(images.list[0].image.pixels.isNull());
    EXPECT_EQ(images.list[0].image.pixels.pixel(3, 3) & 0xFFFFFF, qRgb(10, 120, 200) & 0xFFFFFF);

    CachedPicture item;
    EXPECT_GE(control.m_Engine.m_doc.imageList.m_images.cache.LoadImageToCache(
                  QStringLiteral("http://127.0.0.1:%1/item.bmp").arg(port), 1, &item),
              1);
    EXPECT_FALSE(item.picture.isNull());

    server.terminate();
    server.waitForFinished(5000);
    const QString log = QString::fromUtf8(server.readAllStandardError());
    EXPECT_EQ(log.count(QStringLiteral("GET /logo.bmp")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("GET /item.bmp")), 1) << log.toStdString();
}

// ---- template packages ----------------------------------------------------------------

QByteArray makePackage(bool corruptSecond)
{
    output::BufferSink buffer;
    output::ZipSink zip(&buffer);
    zip.addEntry(QStringLiteral("[Content_Types].xml"),
                 QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?><Types/>"));
    zip.addEntry(QStringLiteral("xl/media/image1.png"), QByteArray(300000, '\x07'));
    zip.addEntry(QStringLiteral("xl/workbook.xml"),
                 QByteArray("<?xml version=\"1.0\"?><workbook>帳票</workbook>"));
    zip.finish();
    QByteArray bytes = buffer.bytes();
    if (corruptSecond) {
        // Flip a byte inside the deflate stream of the second entry: it no
        // longer inflates to bytes whose CRC matches.
        const qsizetype header = bytes.indexOf("xl/media/image1.png") - 30;
        const auto le16 = [&](qsizetype at) {
            return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8;
        };
        const qsizetype data = header + 30 + le16(header + 26) + le16(header + 28);
        bytes[data + 2] = char(bytes[data + 2] ^ 0x55);
    }
    return bytes;
}

TEST_F(ControlUrlTest, PackageFromDiskAndFromUrlGiveTheSameEntries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(makePackage(false));
    file.close();

    std::vector<control::FileInfo> disk, web;
    ASSERT_EQ(control::ReadTemplatePackage(path, disk, nullptr, false), 0);
    ASSERT_EQ(disk.size(), 3u);
    EXPECT_EQ(disk[0].name, QStringLiteral("[Content_Types].xml"));
    EXPECT_EQ(disk[0].text, QStringLiteral("<?xml version=\"1.0\"?><Types/>"));
    EXPECT_EQ(disk[1].data.size(), 300000);
    EXPECT_TRUE(disk[1].text.isEmpty());
    EXPECT_TRUE(disk[2].text.contains(QStringLiteral("帳票")));

    FakeFetcher fetcher;
    fetcher.bodies.insert(QStringLiteral("https://example.test/t.xlsx"), makePackage(false));
    ASSERT_EQ(control::ReadTemplatePackage(QStringLiteral("https://example.test/t.xlsx"), web,
                                           &fetcher, false),
              0);
    ASSERT_EQ(web.size(), disk.size());
    for (size_t i = 0; i < web.size(); ++i) {
        EXPECT_EQ(web[i].name, disk[i].name);
        EXPECT_EQ(web[i].text, disk[i].text);
        EXPECT_EQ(web[i].data, disk[i].data);
    }
}

TEST_F(ControlUrlTest, DamagedOrMissingPackages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(makePackage(true));
    file.close();
    std::vector<control::FileInfo> entries;
    // The damaged entry is left out; the others are whole.
    QString why;
    EXPECT_EQ(control::ReadTemplatePackage(path, entries, nullptr, false, &why), -1);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, QStringLiteral("[Content_Types].xml"));
    EXPECT_TRUE(why.contains(QStringLiteral("xl/media/image1.png"))) << why.toStdString();
    EXPECT_TRUE(entries[1].text.contains(QStringLiteral("帳票")));

    EXPECT_EQ(control::ReadTemplatePackage(dir.filePath(QStringLiteral("none.xlsx")), entries,
                                           nullptr, false),
              -2);
    EXPECT_TRUE(entries.empty());
    FakeFetcher fetcher;
    EXPECT_EQ(control::ReadTemplatePackage(QStringLiteral("https://example.test/gone.xlsx"),
                                           entries, &fetcher, false),
              -2);
    EXPECT_EQ(control::ReadTemplatePackage(QStringLiteral("http://example.test/t.xlsx"),
                                           entries, &fetcher, false),
              -2);
    EXPECT_EQ(fetcher.urls.size(), 1);  // plain http refused before any request
}

} // namespace
