/*
 * Finds the form files of a folder and sorts them by reading lines until a known tag settles the
 * class. ScanFormFolder checks the folder, walks its entries in name order and asks ClassifyForm
 * about each, which opens the file and hands a line reader to ClassifyLines. A file that cannot be
 * read comes out as class 1 and so stays in the list, while a folder that cannot be listed gives
 * an error and no forms.
 */
#include "ui/run/formclass.h"

#include "engine/base/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace rundialogs {

namespace {

constexpr int kMaxLine = 4000;

template <typename NextLine>
int ClassifyLines(NextLine next)
{
    QString line;
    while (next(line)) {
        line.truncate(kMaxLine);
        if (line.startsWith(QLatin1String("@SeetType"))) {
            QString values;
            if (!next(values))
                return 1;
            values.truncate(kMaxLine);
            while (values.endsWith(u'\n') || values.endsWith(u'\r') || values.endsWith(u' ')
                   || values.endsWith(u'\t'))
                values.chop(1);
            // A blank line after the tag decides nothing: the scan goes on, and a later tag may
            // still settle the class.
            if (values.isEmpty())
                continue;
            // "1,1" gives 1 and so class 0; "2,5" gives 10 and class 1. A lone "3" counts as one
            // row, which makes 3 and class 1.
            const QStringList items = values.split(u',');
            const long long cols = items.value(0).trimmed().toLongLong();
            const long long rows = items.size() > 1 ? items.at(1).trimmed().toLongLong() : 1;
            return cols * rows <= 1 ? 0 : 1;
        }
        if (line.startsWith(QLatin1String("@CtrlForm")))
            return -1;
        if (line.startsWith(QLatin1String("@ClossType")) || line.startsWith(QLatin1String("@Table"))
            || line.startsWith(QLatin1String("@LadderType")))
            return 1;
    }
    return 1;
}

} // namespace

int ClassifyForm(const QString &path)
{
    CTextFile file;
    if (!file.Open(path, "r", CTextFile::kCodeAutoForm))
        return 1;
    const int c = ClassifyLines([&file](QString &line) { return file.ReadLine(line); });
    // A file that turned out damaged before its class was found is no form.
    const bool failed = file.hasError();
    file.Close();
    return failed && c != 1 ? 1 : c;
}

FormFolderScan ScanFormFolder(const QString &folder, int limit, bool controlFormsToo)
{
    FormFolderScan scan;
    const QDir dir(folder);
    const QString home = dir.canonicalPath();
    if (folder.isEmpty() || !dir.exists() || !dir.isReadable() || home.isEmpty()) {
        scan.error = QStringLiteral("指定されたディレクトリに移動できません。[%1]").arg(folder);
        return scan;
    }
    const QFileInfoList entries = dir.entryInfoList(
        {QStringLiteral("*.qvf")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!entry.fileName().endsWith(QLatin1String(".qvf"), Qt::CaseInsensitive))
            continue;
        // A link may only point at a file of this same folder.
        if (entry.isSymLink() && QFileInfo(entry.canonicalFilePath()).absolutePath() != home)
            continue;
        const int formClass = controlFormsToo ? 1 : ClassifyForm(entry.absoluteFilePath());
        if (formClass < 0)
            continue;
        // Tested only when another form is about to be added, so exactly `limit` forms bring no
        // warning; one more does, and ends the scan.
        if (int(scan.forms.size()) >= limit) {
            scan.warning = QStringLiteral(
                "同一フォルダーに表示可能なファイル数を超えました。\nすべてのファイルが表示されていません。\n"
                "指定ファイル数(%1)以下にしてください。").arg(limit);
            break;
        }
        // "a.b.qvf" is listed as "a", so two files can give the same name; both are kept.
        scan.forms.push_back({entry.fileName().section(u'.', 0, 0), formClass});
    }
    return scan;
}

} // namespace rundialogs
