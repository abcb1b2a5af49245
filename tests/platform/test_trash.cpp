// The user's trash by the freedesktop rule: where it is for each setting of
// XDG_DATA_HOME, and a trashed file with its ".trashinfo" record, never a
// trash folder beside the file or in the current folder.

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Sets an environment variable (nullopt: unsets it) for the life of the
// object and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const std::optional<QString> &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, QFile::encodeName(*value));
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// The current folder for the life of the object.
class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const QString &folder) : m_old(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~ScopedCurrentFolder() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(Trash, TheFolderFollowsXdgDataHomeElseTheHomeFolder)
{
    QTemporaryDir home;
    ScopedEnv homeEnv("HOME", home.path());
    const QString fromHome = home.path() + QStringLiteral("/.local/share/Trash");
    const struct {
        const char *name;
        std::optional<QString> dataHome;
        QString trash;
    } rows[] = {
        {"set", QStringLiteral("/srv/data"), QStringLiteral("/srv/data/Trash")},
        {"unset", std::nullopt, fromHome},
        {"empty", QString(), fromHome},
        {"relative", QStringLiteral("data"), fromHome},
    };
    for (const auto &row : rows) {
        ScopedEnv dataEnv("XDG_DATA_HOME", row.dataHome);
        EXPECT_EQ(platform::userTrashFolder(), row.trash) << row.name;
    }
}

// XDG_DATA_HOME missing and no ~/.local/share yet: the trash is made there,
// the form goes into it with its record, and nothing lands in the folder the
// program works in. A second form of the same name is numbered.
TEST(Trash, AFormGoesIntoTheHomeTrashWithItsRecord)
{
    QTemporaryDir home;
    QTemporaryDir work;
    ScopedEnv homeEnv("HOME", home.path());
    ScopedEnv dataEnv("XDG_DATA_HOME", std::nullopt);
    ScopedCurrentFolder current(work.path());
    const QString form = work.filePath(QStringLiteral("見積 書.qvf"));
    writeFile(form, "first");

    ASSERT_TRUE(platform::moveToTrash(form));
    const QString trash = home.path() + QStringLiteral("/.local/share/Trash");
    EXPECT_FALSE(QFile::exists(form));
    EXPECT_EQ(readAll(trash + QStringLiteral("/files/見積 書.qvf")), QStringLiteral("first"));
    const QString info = readAll(trash + QStringLiteral("/info/見積 書.qvf.trashinfo"));
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(form, "/"));
    EXPECT_TRUE(info.startsWith(QStringLiteral("[Trash Info]\nPath=") + encoded + u'\n'))
        << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(
        QStringLiteral("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$"))))
        << qPrintable(info);
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QFileInfo(trash).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    writeFile(form, "second");
    ASSERT_TRUE(platform::moveToTrash(form));
    EXPECT_EQ(readAll(trash + QStringLiteral("/files/見積 書 2.qvf")), QStringLiteral("second"));
    EXPECT_TRUE(QFile::exists(trash + QStringLiteral("/info/見積 書 2.qvf.trashinfo")));
    EXPECT_EQ(readAll(trash + QStringLiteral("/files/見積 書.qvf")), QStringLiteral("first"));

    EXPECT_FALSE(platform::moveToTrash(work.filePath(QStringLiteral("missing.qvf"))));
}
