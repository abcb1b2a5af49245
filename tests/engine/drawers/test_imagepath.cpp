/*
 * Checks how resolveImagePath turns a name into a local path, a web address or a refusal. Before
 * each test the fixture builds a fresh temporary tree of files, links and a pipe and points its
 * ImageFolders value at it. The tests then change fields of that value and call the resolver
 * again, so each expectation holds for the settings made above it. Most statuses are compared as
 * text through statusName. CheckImageDirectory is tested apart, by its return code and message.
 */
#include "engine/image/imagepath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using imagepath::ImageFolders;
using imagepath::ImagePathStatus;

namespace {

// Gives EXPECT_STREQ a word to print when a status differs. The switch has no default, so a
// compiler can warn when an enumerator is added without a name here; the final return serves
// values outside the enumeration.
const char *statusName(ImagePathStatus s)
{
    switch (s) {
    case ImagePathStatus::Local: return "Local";
    case ImagePathStatus::Url: return "Url";
    case ImagePathStatus::NotFound: return "NotFound";
    case ImagePathStatus::Refused: return "Refused";
    }
    return "?";
}

// Creates or truncates a file and leaves one byte in it; the QFile destructor closes it. The
// parent folder must exist, since opening a file does not create folders. A failed ASSERT here
// returns from this helper only: the failure is recorded, but the caller goes on with its next
// statement.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// root/
//   images/ a.png, sub/b.png, Mixed.PNG, fifo, folder.png/, link-env -> /proc/self/environ,
//           link-null -> /dev/null, out.png -> ../outside.png
//   images2/ c.png
//   outside.png
class ImagePathTest : public ::testing::Test {
protected:
    // The folders are made before the files, because touch cannot create them. If an ASSERT fails
    // directly in this body, GoogleTest does not run the test itself.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        images = root + "/images";
        QDir().mkpath(images + "/sub");
        QDir().mkpath(images + "/folder.png");
        QDir().mkpath(root + "/images2");
        touch(images + "/a.png");
        touch(images + "/sub/b.png");
        touch(images + "/Mixed.PNG");
        touch(root + "/images2/c.png");
        touch(root + "/outside.png");
        // The pipe carries an image extension so that its file type is the only thing that can get
        // it refused. The encoded name is a temporary that lives until the end of the whole
        // expression, so the pointer stays valid during the call.
        ASSERT_EQ(::mkfifo(QFile::encodeName(images + "/fifo.png").constData(), 0600), 0);
        // The static QFile::link takes the target first and the name of the new link second. Each
        // of the three links has a plain .png name inside the image folder and leads somewhere
        // outside it.
        QFile::link("/proc/self/environ", images + "/env.png");
        QFile::link("/dev/null", images + "/null.png");
        QFile::link(root + "/outside.png", images + "/out.png");
        // Only the two folders are set; the tests count on the other fields' defaults, such as
        // URLs being off and the first folder being the one in use.
        folders.folder = images;
        folders.folder2 = root + "/images2";
    }

    // Removes the whole tree when the fixture is destroyed, so it has to be a member and not a
    // local of SetUp. GoogleTest makes a new fixture object for each test, and files or links
    // added by one test are not seen by the next.
    QTemporaryDir dir;
    QString root;
    QString images;
    ImageFolders folders;
};

} // namespace

// Covers names relative to the image folder with the default settings. Leaving the folder is
// judged after the dots are worked out: "./sub/../a.png" ends at images/a.png and is found, while
// "sub/../../outside.png" goes down one level and up two, ends in root and is refused. A name that
// is merely absent gives NotFound, not Refused.
TEST_F(ImagePathTest, NamesResolveInsideTheImageFolder)
{
    // The path is given only for Local rows. For "mixed.png" it is the spelling on disk,
    // Mixed.PNG, so the result can be opened on a file system that respects case.
    struct Case {
        QString name;
        ImagePathStatus status;
        QString path; // expected, for Local
    } cases[] = {
        {"a.png", ImagePathStatus::Local, images + "/a.png"},
        {"sub\\b.png", ImagePathStatus::Local, images + "/sub/b.png"},
        {"sub/b.png", ImagePathStatus::Local, images + "/sub/b.png"},
        {"./sub/../a.png", ImagePathStatus::Local, images + "/a.png"},
        {"mixed.png", ImagePathStatus::Local, images + "/Mixed.PNG"}, // case-insensitive
        {"missing.png", ImagePathStatus::NotFound, {}},
        {"../outside.png", ImagePathStatus::Refused, {}},
        {"..\\outside.png", ImagePathStatus::Refused, {}},
        {"sub/../../outside.png", ImagePathStatus::Refused, {}},
        {"..", ImagePathStatus::Refused, {}},
        {"folder.png", ImagePathStatus::Refused, {}},      // a folder
        {"fifo.png", ImagePathStatus::Refused, {}},        // a pipe: reading would block
        {"null.png", ImagePathStatus::Refused, {}},        // link to a device
        {"env.png", ImagePathStatus::Refused, {}},         // link into /proc
        {"a*.png", ImagePathStatus::Refused, {}},
        {"a?.png", ImagePathStatus::Refused, {}},
        {"a\".png", ImagePathStatus::Refused, {}},
        {"a|b.png", ImagePathStatus::Refused, {}},
        {QString("a") + QChar(0) + ".png", ImagePathStatus::Refused, {}},
        {"a\n.png", ImagePathStatus::Refused, {}},
        {"C:\\images\\a.png", ImagePathStatus::NotFound, {}}, // drive: not reachable here
        {"\\\\server\\share\\a.png", ImagePathStatus::NotFound, {}},
        {"http://example.invalid/a.png", ImagePathStatus::Refused, {}}, // designer: no URLs
        {"", ImagePathStatus::NotFound, {}},
        {QString(512, 'a'), ImagePathStatus::NotFound, {}},
    };
    // Both outcomes check the path as well as the status: a name that is refused or not found has
    // to come back with an empty path, so a caller who ignores the status gets nothing to open.
    for (const auto &c : cases) {
        const auto r = imagepath::resolveImagePath(folders, c.name);
        EXPECT_STREQ(statusName(r.status), statusName(c.status)) << c.name.toStdString();
        if (c.status == ImagePathStatus::Local) {
            EXPECT_EQ(r.path, c.path) << c.name.toStdString();
        } else {
            EXPECT_TRUE(r.path.isEmpty()) << c.name.toStdString();
        }
    }
}

// Without confineAbsolute an absolute name may lie outside the image folder: root/outside.png is
// Local here, though "../outside.png" is refused as a relative name. What still counts is the kind
// of file and where it really lies, so folders, pipes, devices and entries of /proc and /sys are
// refused, also when reached through ".." or a link.
TEST_F(ImagePathTest, AbsoluteNamesOnlyForExistingLocalRegularFiles)
{
    struct Case {
        QString name;
        ImagePathStatus status;
    } cases[] = {
        {root + "/outside.png", ImagePathStatus::Local},
        {root + "/images/../outside.png", ImagePathStatus::Local},
        {root + "/nothing.png", ImagePathStatus::NotFound},
        {images, ImagePathStatus::Refused},
        {images + "/fifo.png", ImagePathStatus::Refused},
        {"/dev/zero", ImagePathStatus::Refused},
        {"/dev/../dev/zero", ImagePathStatus::Refused},
        {"/proc/self/environ", ImagePathStatus::Refused},
        {"/sys/kernel/notes", ImagePathStatus::Refused},
        {images + "/env.png", ImagePathStatus::Refused},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(statusName(imagepath::resolveImagePath(folders, c.name).status),
                     statusName(c.status))
            << c.name.toStdString();
}

// The form's image list and template: every local name stays in the form's
// folder, by real path. The image folders are the form's own text, so a
// folder it names outside its folder ("/etc" with the name "shadow") widens
// nothing; one inside it works as before.
TEST_F(ImagePathTest, ConfiningFoldersKeepEveryNameInTheFormsFolder)
{
    // These two fields work together: absolute names and names under the image folder are both
    // held to formFolder. The images folder is a sibling of root/form, so "a.png", which is Local
    // with the default settings, is refused here.
    folders.confineAbsolute = true;
    folders.formFolder = root + "/form";
    QDir().mkpath(root + "/form/pictures");
    touch(root + "/form/f.png");
    touch(root + "/form/pictures/p.png");
    // The link's own name lies in the form's folder but its target does not, so this row passes
    // only if the target decides.
    QFile::link(root + "/outside.png", root + "/form/away.png");
    struct Case {
        QString name;
        ImagePathStatus status;
    } cases[] = {
        {root + "/form/f.png", ImagePathStatus::Local},
        {root + "/form/pictures/p.png", ImagePathStatus::Local},
        {images + "/a.png", ImagePathStatus::Refused},
        {root + "/images2/c.png", ImagePathStatus::Refused},
        {root + "/outside.png", ImagePathStatus::Refused},
        {root + "/images/../outside.png", ImagePathStatus::Refused},
        {root + "/form/away.png", ImagePathStatus::Refused},
        {images + "/out.png", ImagePathStatus::Refused},
        {"/etc/passwd", ImagePathStatus::Refused},
        {"out.png", ImagePathStatus::Refused},
        {"a.png", ImagePathStatus::Refused},  // in the named folder, outside the form's
    };
    for (const auto &c : cases)
        EXPECT_STREQ(statusName(imagepath::resolveImagePath(folders, c.name).status),
                     statusName(c.status))
            << c.name.toStdString();

    // A folder inside the form's: its names are found; the root named as
    // the folder finds nothing of the machine.
    folders.folder = root + "/form/pictures";
    // The name joins to root/form/pictures/p.png, which lies under formFolder, so a relative name
    // works again once the image folder itself is inside the form's.
    EXPECT_STREQ(statusName(imagepath::resolveImagePath(folders, "p.png").status),
                 statusName(ImagePathStatus::Local));
    // Joined to "/", the name gives /etc/passwd. It is inside the folder that was named, but that
    // does not help, as formFolder is the limit.
    folders.folder = "/";
    EXPECT_STREQ(statusName(imagepath::resolveImagePath(folders, "etc/passwd").status),
                 statusName(ImagePathStatus::Refused));
    folders.folder = "/etc";
    EXPECT_STREQ(statusName(imagepath::resolveImagePath(folders, "passwd").status),
                 statusName(ImagePathStatus::Refused));
}

TEST_F(ImagePathTest, SymlinksAreConfinedByWhereTheyLead)
{
    // Names are confined by the file's real path: a link inside the folder
    // that leads out of it is refused, one that stays inside is a file.
    QFile::link(images + "/sub/b.png", images + "/inner.png");
    // Through this link "up/outside.png" reaches root/outside.png without any ".." in the name. A
    // check of the text alone would let it pass; only the real path shows that it leaves the
    // folder.
    QFile::link(root, images + "/up");
    struct Case {
        QString name;
        ImagePathStatus status;
    } cases[] = {
        {"out.png", ImagePathStatus::Refused},
        {"up/outside.png", ImagePathStatus::Refused},
        {"inner.png", ImagePathStatus::Local},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(statusName(imagepath::resolveImagePath(folders, c.name).status),
                     statusName(c.status))
            << c.name.toStdString();
    // The folder itself may be reached through a link.
    QFile::link(images, root + "/images-link");
    // The real path of the file is under images, not under images-link. A check that resolved the
    // file but not the folder would refuse every name here.
    folders.folder = root + "/images-link";
    EXPECT_EQ(imagepath::resolveImagePath(folders, "a.png").status, ImagePathStatus::Local);
}

// The switch replaces the first folder and does not add a second place to search: a.png exists in
// images but is NotFound. Climbing back to it with ".." is refused even though the file is there.
TEST_F(ImagePathTest, RunTimeSwitchUsesTheSecondFolder)
{
    folders.useFolder2 = true;
    EXPECT_EQ(imagepath::resolveImagePath(folders, "c.png").status, ImagePathStatus::Local);
    EXPECT_EQ(imagepath::resolveImagePath(folders, "a.png").status, ImagePathStatus::NotFound);
    EXPECT_EQ(imagepath::resolveImagePath(folders, "../images/a.png").status,
              ImagePathStatus::Refused);
}

TEST_F(ImagePathTest, UrlsOnlyWhenTheHostAllowsThem)
{
    // URLs are off by default, so a complete address is refused and not reported as missing.
    EXPECT_EQ(imagepath::resolveImagePath(folders, "https://example.invalid/x.png").status,
              ImagePathStatus::Refused);
    folders.allowUrls = true;
    // A complete address comes back unchanged, with its query string.
    auto r = imagepath::resolveImagePath(folders, "https://example.invalid/x.png?size=2");
    EXPECT_EQ(r.status, ImagePathStatus::Url);
    EXPECT_EQ(r.path, "https://example.invalid/x.png?size=2");
    // A backslash inside a complete address is refused, unlike one in a name relative to a folder,
    // where it separates folders.
    EXPECT_EQ(imagepath::resolveImagePath(folders, "http://example.invalid/a\\b.png").status,
              ImagePathStatus::Refused);

    folders.folder = "https://example.invalid/forms/img";
    // The backslashes become slashes, "sub/.." cancels out and the rest is joined to the folder
    // with one slash, giving .../forms/img/logo.png.
    r = imagepath::resolveImagePath(folders, "sub\\..\\logo.png");
    EXPECT_EQ(r.status, ImagePathStatus::Url);
    EXPECT_EQ(r.path, "https://example.invalid/forms/img/logo.png");
    // The dots are limited on a web folder too: two steps up from /forms/img would reach the root
    // of the host.
    EXPECT_EQ(imagepath::resolveImagePath(folders, "../../secret.png").status,
              ImagePathStatus::Refused);
    // With a web folder still set, switching URLs off also refuses the relative names below it.
    folders.allowUrls = false;
    EXPECT_EQ(imagepath::resolveImagePath(folders, "logo.png").status, ImagePathStatus::Refused);
}

// A relative folder would depend on the working directory of the process, so even a name that
// exists in images gives NotFound. An empty folder is treated the same way.
TEST_F(ImagePathTest, RelativeFolderResolvesNothing)
{
    folders.folder = "images";
    EXPECT_EQ(imagepath::resolveImagePath(folders, "a.png").status, ImagePathStatus::NotFound);
    folders.folder.clear();
    EXPECT_EQ(imagepath::resolveImagePath(folders, "a.png").status, ImagePathStatus::NotFound);
}

// The code is 0 for an existing local folder or a web address, 1 for a network path and 2 when
// there is no such folder. One message variable serves the first three calls: it has to stay empty
// on success, and each failure has to replace the earlier text, as startsWith shows.
TEST_F(ImagePathTest, CheckImageDirectory)
{
    QString message;
    EXPECT_EQ(imagepath::CheckImageDirectory(images, &message), 0);
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(imagepath::CheckImageDirectory("\\\\server\\share", &message), 1);
    EXPECT_TRUE(message.startsWith(QStringLiteral("指定したネットワークディレクトリが有りません。")));
    EXPECT_EQ(imagepath::CheckImageDirectory(root + "/nothing", &message), 2);
    EXPECT_TRUE(message.startsWith(QStringLiteral("イメージファイルのディレクトリが見つかりません。")));
    // A path that exists but is a regular file counts as no folder. The message pointer may be
    // null, on failure as well as on success.
    EXPECT_EQ(imagepath::CheckImageDirectory(images + "/a.png", nullptr), 2);
    EXPECT_EQ(imagepath::CheckImageDirectory("https://example.invalid/img", nullptr), 0);
}

// A control whose page may not read the host's files (webOnly): every local
// name is refused, absolute or relative, existing or not, under a local
// folder or none; web images are read as before, where URLs are allowed.
TEST_F(ImagePathTest, WebOnlyFoldersRefuseEveryLocalName)
{
    folders.webOnly = true;
    folders.allowUrls = true;
    // "missing.png" is Refused here but NotFound with the default settings, so the answer no
    // longer tells whether a local file exists. The drive path keeps its NotFound.
    struct Case {
        QString name;
        ImagePathStatus status;
    } cases[] = {
        {images + "/a.png", ImagePathStatus::Refused},
        {root + "/outside.png", ImagePathStatus::Refused},
        {"/etc/passwd", ImagePathStatus::Refused},
        {"a.png", ImagePathStatus::Refused},
        {"sub/b.png", ImagePathStatus::Refused},
        {"missing.png", ImagePathStatus::Refused},
        {"https://example.com/a.png", ImagePathStatus::Url},
        {"C:\\images\\a.png", ImagePathStatus::NotFound},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(statusName(imagepath::resolveImagePath(folders, c.name).status),
                     statusName(c.status))
            << c.name.toStdString();
    // Under a web folder, relative names are addresses on it.
    folders.folder = "https://example.com/forms/img";
    // The same name was refused a moment ago under the local folder, and images/sub/b.png exists
    // on disk. With a web folder it becomes an address and the local file plays no part.
    const imagepath::ResolvedImagePath web = imagepath::resolveImagePath(folders, "sub/b.png");
    EXPECT_STREQ(statusName(web.status), statusName(ImagePathStatus::Url));
    EXPECT_EQ(web.path, QStringLiteral("https://example.com/forms/img/sub/b.png"));
}
