/*
 * Turns a typed form name into a file name and tests it against the work folder. CheckNewName
 * completes the name with FormFileName before comparing; it does not look at the characters, so
 * callers need HasBadNameCharacter as well.
 */
#include "designer/wizard/newname.h"

#include <QDir>
#include <QFileInfo>

namespace wizard {

QString BadNameMessage()
{
    QString text = QStringLiteral("ファイル名には次の文字は使えません。\n");
    text += QString(11, u' ');
    // The view ends before the array's closing zero, which a loop over the array itself would also
    // visit.
    for (const char16_t c : std::u16string_view(kBadNameCharacters)) {
        text += QChar(c);
        text += u' ';
    }
    return text;
}

bool HasBadNameCharacter(const QString &name)
{
    for (const char16_t c : std::u16string_view(kBadNameCharacters)) {
        if (name.contains(QChar(c)))
            return true;
    }
    return false;
}

QString FormFileName(const QString &name)
{
    static const QString extension = QStringLiteral(".qvf");
    // The ending is cut off and put back in lower case: "a.QVF" gives "a.qvf".
    if (name.endsWith(extension, Qt::CaseInsensitive))
        return name.left(name.size() - extension.size()) + extension;
    return name + extension;
}

int CheckNewName(const QString &workFolder, const QString &name)
{
    if (workFolder.isEmpty() || !QFileInfo(workFolder).isDir())
        return 1;
    // The whole file name is compared, so that "my.form" is not taken for a
    // free "my" and cannot replace an existing "my.form.qvf".
    const QString wanted = FormFileName(name);
    const QStringList entries =
        QDir(workFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return -1;
    }
    return 0;
}

} // namespace wizard
