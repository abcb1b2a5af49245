/*
 * Lets the user pick one data file and returns its path only if it can be opened.
 * SelectCopySourceCsv builds its filter with ToNameFilters and passes the choice through
 * ReadableFileOrEmpty, so Cancel and an unreadable file both give an empty string.
 */
#include "ui/common/selectcsv.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

QStringList ToNameFilters(const QString &pairs)
{
    QStringList filters;
    const QStringList parts = pairs.split(u'|');
    // Only whole pairs count, so a leftover last part is ignored: "A|*.csv;*.tsv|" splits into
    // three parts, gives "A (*.csv *.tsv)" at i = 0 and stops at i = 2.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        if (parts[i].isEmpty() || patterns.isEmpty())
            continue;
        filters.append(parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

QString ReadableFileOrEmpty(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return path;
}

QString SelectCopySourceCsv(QWidget *parent, const QString &initialPath, const QString &prompt)
{
    QFileDialog dialog(parent, QStringLiteral("データ元CSVファイル選択"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(ToNameFilters(QStringLiteral("データファイル(*.csv)|*.csv;*.tsv|")));
    if (!initialPath.isEmpty()) {
        const QFileInfo info(initialPath);
        if (info.dir().exists())
            dialog.setDirectory(info.dir());
        // Done even when the folder is gone, so the earlier file name still appears.
        dialog.selectFile(info.fileName());
    } else {
        dialog.selectFile(prompt.isEmpty()
                              ? QStringLiteral("コピーしたいデータファイルを選択してください。")
                              : prompt);
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return ReadableFileOrEmpty(dialog.selectedFiles().value(0));
}
