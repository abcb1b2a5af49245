/*
 * Turns a failed open or save into the sentence the user reads. DesignerMessageText picks the
 * function by the diagnostic's code, and that function then probes the path on disk in a fixed
 * order, the first condition that holds giving the text. The state is read when the message is
 * built, after the failure, so it can differ from what the engine met.
 */
#include "designer/app/filemessages.h"

#include "engine/base/diagnostics.h"
#include "engine/model/formwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace designer {

namespace {

// What the form writer answers when the old-version question was declined.
constexpr char16_t kDeclined[] = u"saving was declined";
// Below this much free room a failed save is put down to a full disk.
constexpr qint64 kFullDiskBytes = 64 * 1024;

QString quoted(const QString &path)
{
    return QStringLiteral("「%1」").arg(QDir::toNativeSeparators(path));
}

bool mentionsFullDisk(const QString &reason)
{
    return reason.contains(QStringLiteral("disk is full"), Qt::CaseInsensitive)
           || reason.contains(QStringLiteral("No space"), Qt::CaseInsensitive)
           || reason.contains(QStringLiteral("quota"), Qt::CaseInsensitive);
}

// Checks both the folder's own permission and the volume, since a folder that looks writable can
// lie on a volume mounted read-only.
bool folderWritable(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isWritable())
        return false;
    const QStorageInfo storage(folder);
    return !(storage.isValid() && storage.isReadOnly());
}

} // namespace

QString SaveFailureMessage(const QString &path, const QString &engineReason)
{
    // These two reasons are matched as whole texts and answered before the disk is looked at,
    // because no file state would reveal them. The declined text must stay equal to what the form
    // writer answers, or declining would be reported as a failure.
    if (engineReason == QString::fromUtf16(kDeclined))
        return QString();
    if (engineReason == QLatin1String(kUnreadContentError))
        return UnreadContentMessage(path);
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    const QString name = quoted(path);
    // Both texts go into one arg() call, so a "%2" inside the file's path is not taken for the
    // folder's place.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("%1 を保存できません。フォルダ%2がありません。")
            .arg(name, quoted(folder));
    if (file.isDir())
        return QStringLiteral("%1 を保存できません。同じ名前のフォルダがあります。").arg(name);
    const QStorageInfo storage(folder);
    // A read-only volume is left out of the free-space test, as it may report hardly any room; it
    // falls through to the folder check below. The limit is 65536 bytes.
    if (mentionsFullDisk(engineReason)
        || (storage.isValid() && !storage.isReadOnly()
            && storage.bytesAvailable() < kFullDiskBytes))
        return QStringLiteral("%1 を保存できません。ディスクの空き容量が足りません。").arg(name);
    if (!folderWritable(folder))
        return QStringLiteral("%1 を保存できません。フォルダ%2に書き込めません。")
            .arg(name, quoted(folder));
    if (file.exists() && !file.isWritable())
        return QStringLiteral("%1 は読み取り専用のため保存できません。").arg(name);
    // The file looks writable by now, so the engine's word is the last hint before the general
    // text.
    if (engineReason.contains(QStringLiteral("read-only"), Qt::CaseInsensitive))
        return QStringLiteral("%1 は読み取り専用のため保存できません。").arg(name);
    return QStringLiteral("%1 を保存できません。\nほかで使用中か、読み取り専用になっていないか確認ください。")
        .arg(name);
}

QString UnreadContentMessage(const QString &path)
{
    return QStringLiteral("%1 には、このバージョンで読めない内容があります。\n"
                          "上書き保存するとその内容が失われるため、上書き保存はできません。\n"
                          "名前を付けて保存すると、読めた内容だけを別のファイルに保存します。")
        .arg(quoted(path));
}

QString OpenFailureMessage(const QString &path, const QString &engineReason)
{
    (void)engineReason;
    const QFileInfo file(path);
    const QString name = quoted(path);
    // Goes from missing to folder, unreadable and empty; a file that passes these is taken to have
    // unusable content.
    if (!file.exists())
        return QStringLiteral("%1 が見つかりません。").arg(name);
    if (file.isDir())
        return QStringLiteral("%1 はフォルダです。帳票ファイルを選んでください。").arg(name);
    if (!file.isReadable())
        return QStringLiteral("%1 を開けません。読み取りが許可されていません。").arg(name);
    if (file.size() == 0)
        return QStringLiteral("%1 を開けません。ファイルが空です。").arg(name);
    return QStringLiteral("%1 を開けません。帳票ファイルではないか、壊れています。").arg(name);
}

QString DesignerMessageText(const Diagnostic &diagnostic)
{
    if (diagnostic.code == QLatin1String("form.read"))
        return OpenFailureMessage(diagnostic.formPath, diagnostic.text);
    if (diagnostic.code == QLatin1String("form.write"))
        return SaveFailureMessage(diagnostic.formPath, diagnostic.text);
    if (diagnostic.code == QLatin1String("objectlist.write"))
        return QStringLiteral("%1 の項目一覧ファイルを書き込めません。")
            .arg(quoted(diagnostic.formPath));
    // Other codes keep the engine's own text.
    return diagnostic.text;
}

} // namespace designer
