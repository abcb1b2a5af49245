// The added CSV of a grid: its import into the form's test data and its file.

#include "designer/props/pages/grid/gridimport.h"

#include "engine/data/testdatafiles.h"
#include "engine/grid/gridobj.h"
#include "engine/run/showctrl.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace gridpages {

namespace {

// The form's TestData folder as it exists (any case), else the name to make.
QString testDataFolder(const QString &formPath)
{
    // The exact spelling is tried first. A match in another letter case counts only if it is a
    // directory, so a plain file of that name is passed over and the usual name is returned, which
    // need not exist yet.
    const QString folder = TestDataFiles::ForForm(formPath).dataFolder();
    if (QFileInfo(folder).isDir())
        return folder;
    const QString found = platform::findFileCaseInsensitive(folder);
    return !found.isEmpty() && QFileInfo(found).isDir() ? found : folder;
}

bool isBlankChar(QChar ch)
{
    // The ranges take in tab and line breaks (below 0x20) and delete (0x7F), so a name made of
    // them is treated like an empty one.
    return ch == u' ' || ch == QChar(0x3000) || ch.unicode() < 0x20 || ch.unicode() == 0x7F;
}

} // namespace

bool GridFedByDistributor(const CShowCtrl &engine, const QString &tag)
{
    // A group with the right name but no entries does not count, and the search goes on behind it.
    for (const DistGiridList &group : engine.m_doc.data.m_distributor.headerSet().grids) {
        if (group.m_strName == tag && !group.m_entries.empty())
            return true;
    }
    return false;
}

QString FedByDistributorMessage()
{
    return QStringLiteral("CSVの追加設定は CSVデータの繋がりがあるとできません。");
}

QString NoFreeSourceMessage()
{
    return QStringLiteral("最大CSV数を超えています。");
}

bool IsBlankCsvName(const QString &name)
{
    // all_of is true for an empty range, so an empty name is blank too and the file is then named
    // by its number.
    return std::all_of(name.begin(), name.end(), isBlankChar);
}

// Builds the path without creating anything, so the result may name a file that does not exist.
// Both the import and the CSV button use it, which is what makes them meet at the same file.
QString AddedCsvPath(const QString &formPath, const QString &name, int number, QString *error)
{
    // Stores the reason if the caller wants one and returns a null string, so a refusal is a
    // single return statement.
    auto refuse = [error](const QString &text) {
        if (error)
            *error = text;
        return QString();
    };
    if (formPath.isEmpty())
        return refuse(QStringLiteral("帳票ファイルを保存してから設定してください。"));
    const TestDataFiles files = TestDataFiles::ForForm(formPath);
    const QString folder = testDataFolder(formPath);
    QString file;
    if (IsBlankCsvName(name)) {
        // The number is checked only when it becomes part of the file name; with a usable name it
        // is ignored. 2 to 6 pass, 1 and 7 are refused.
        if (number < 2 || number > 6)
            return refuse(QStringLiteral("CSV番号が正しくありません。"));
        // For a form named "bill" and number 3 this gives "bill_@3@.csv".
        file = QStringLiteral("%1_@%2@.csv").arg(files.name).arg(number);
    } else {
        // Names made up wholly of blanks and control characters have taken the other branch; this
        // finds a control character between ordinary ones.
        const bool control = std::any_of(name.begin(), name.end(), [](QChar ch) {
            return ch.unicode() < 0x20 || ch.unicode() == 0x7F;
        });
        // size() counts UTF-16 units, so a character outside the basic plane uses up two of the
        // 50.
        if (control || !IsPlainFileName(name) || name.size() > kMaxCsvNameLength)
            return refuse(QStringLiteral("ファイル名に使えない文字が入っています。"));
        file = QStringLiteral("%1_@%2@.csv").arg(files.name, name);
    }
    // The check below compares directories: the parent of "<folder>/x" is the folder itself, put
    // through the same path handling as the target's parent, so both sides are spelled alike.
    const QString target = folder + u'/' + file;
    // The name may not lead out of the form's test data.
    if (QFileInfo(target).absolutePath() != QFileInfo(folder + QStringLiteral("/x")).absolutePath())
        return refuse(QStringLiteral("ファイル名に使えない文字が入っています。"));
    // A file of the same name in another letter case is this one.
    const QString found = platform::findFileCaseInsensitive(target);
    // Returning the spelling on disk makes an import replace that file and not put a second one
    // beside it.
    return found.isEmpty() ? target : found;
}

QString OverwriteQuestion()
{
    return QStringLiteral("同じファイルがテストデータ内にあります。\n上書きしますか?");
}

QString CopyFailedMessage()
{
    return QStringLiteral("ファイルがコピーできません。");
}

QString ImportedMessage(const QString &target)
{
    // The slash is kept: "/a/TestData/b.csv" gives "/a/TestData/".
    const QString folder = target.left(target.lastIndexOf(u'/') + 1);
    return QStringLiteral("ファイルがインポートされました。\n「%1」\n「EXCELボタン」をクリックするとコピーされたデータが表示できます。")
        .arg(folder);
}

bool CopyThroughPartialFile(const QString &source, const QString &target)
{
    // The partial file lies beside the target, so the rename stays within one directory.
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a partial file left from an earlier run would make this
    // copy fail.
    QFile::remove(partial);
    if (!QFile::copy(source, partial)) {
        QFile::remove(partial);
        return false;
    }
    // A rename over the target replaces it whole or not at all.
    if (std::rename(QFile::encodeName(partial).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

// The outcome starts as Failed, so the failure returns below set only the message. The order is
// name, folder, question, copy: nothing is created for a refused name, and a declined question
// leaves the existing file untouched.
ImportResult ImportAddedCsv(const QString &formPath, const QString &source, const QString &name,
                            int number, const std::function<bool(const QString &)> &ask)
{
    ImportResult result;
    QString error;
    result.target = AddedCsvPath(formPath, name, number, &error);
    if (result.target.isEmpty()) {
        result.outcome = ImportResult::Refused;
        result.message = error;
        return result;
    }
    // Set before the copy is tried, so it means something only when the outcome is Copied.
    result.keptName = IsBlankCsvName(name) ? QString() : name;
    const QFileInfo target(result.target);
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(target.absolutePath())) {
        result.message = CopyFailedMessage();
        return result;
    }
    if (target.exists()) {
        if (!ask(OverwriteQuestion())) {
            result.outcome = ImportResult::Declined;
            return result;
        }
    }
    // A directory with the target's name cannot be replaced by a file and ends as a failed copy.
    if (target.isDir() || !CopyThroughPartialFile(source, result.target)) {
        result.message = CopyFailedMessage();
        return result;
    }
    result.outcome = ImportResult::Copied;
    result.message = ImportedMessage(result.target);
    return result;
}

} // namespace gridpages
