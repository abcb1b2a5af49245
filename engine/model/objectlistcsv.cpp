/*
 * Turns a loaded form's objects into a comma-separated list on disk. The switches are read first
 * from a text file, then passed with the document to the writer, which derives the target path
 * from the form's path and asks each object's registered kind for a row. The file is opened only
 * once a first row exists, so a form with nothing to list creates none.
 */
#include "engine/model/objectlistcsv.h"

#include "engine/image/imageload.h"
#include "engine/base/formgrammar.h"
#include "engine/model/printobjs.h"
#include "engine/base/textfile.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"

#include <QFile>

#include <algorithm>

ObjectListSwitches ReadObjectListSwitches(const QString &path)
{
    ObjectListSwitches switches;
    CTextFile file;
    if (!file.Open(path, "r", CTextFile::kCodeAutoData))
        return switches;
    // Each key points at its flag in the local `switches`, so a new switch needs only one more
    // pair here.
    const std::pair<const char16_t *, BYTE *> lines[] = {
        {u"image=1", &switches.image},   {u"barcode=1", &switches.barcode},
        {u"graph=1", &switches.graph},   {u"grid=1", &switches.grid},
        {u"table=1", &switches.table},   {u"text=1", &switches.text},
        {u"static=1", &switches.staticText}, {u"line rect=1", &switches.lineRect},
    };
    QString line;
    while (file.ReadLine(line)) {
        const QStringView text = formfile::trimLineEnd(line);
        for (const auto &[key, flag] : lines) {
            // The whole line must match, so "image=0" sets nothing, and no later line can clear a
            // flag already set.
            if (text == QStringView(key))
                *flag = 1;
        }
    }
    file.Close();
    return switches;
}

QString ObjectListPath(const QString &formPath)
{
    const qsizetype slash = std::max(formPath.lastIndexOf(u'/'), formPath.lastIndexOf(u'\\'));
    const qsizetype dot = formPath.lastIndexOf(u'.');
    // Refuses a path without a folder, with its only separator at index 0, or with an empty base
    // name. "C:/forms/bill.frm" has slash 8 and dot 13, so the four characters from 9 give
    // "C:/forms/TestData/bill.wrk".
    if (slash < 1 || dot <= slash + 1)
        return {};
    return formPath.first(slash) + QStringLiteral("/TestData/")
           + formPath.sliced(slash + 1, dot - slash - 1) + QStringLiteral(".wrk");
}

QString ObjectListImageType(const QString &fileName)
{
    static const char *const types[] = {"bmp", "png", "emf", "tif", "jpg"};
    for (const char *type : types) {
        if (imageload::HasFileExtension(fileName, u'.' + QString::fromLatin1(type)))
            return QString::fromLatin1(type);
    }
    // An extension outside the table, such as "gif", is listed as "non".
    return QStringLiteral("non");
}

int WriteObjectListCsv(const FormDocument &doc, const ObjectListSwitches &switches, QString *error)
{
    if (!doc.header.m_bFormLoaded)
        return 1;
    if (!switches.anyOn())
        return 0;
    const QString path = ObjectListPath(doc.header.m_strFormPath);
    CTextFile file;
    file.m_nLineEnd = 1;
    int rows = 0;
    const ObjectKindRegistry &kinds = ObjectKindRegistry::Instance();
    for (CDrawObj *object : doc.m_objects) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        ObjectListRow row;
        // An object is skipped when its kind is unregistered, has no row function, or that
        // function declines it under these switches.
        if (!kind || !kind->listRow || !kind->listRow(*object, switches, row))
            continue;
        if (rows++ == 0) {
            if (path.isEmpty() || !file.Open(path, "w", CTextFile::kCodeUtf8)) {
                if (error)
                    *error = path.isEmpty() ? QStringLiteral("the form has no file name")
                                            : file.lastError();
                return 0;
            }
            file.WriteLine(QStringLiteral("Object,Type,TagName,Left,Top,Right,Bottom\n"));
        }
        file.WriteLine(QStringLiteral("%1,%2,%3,%4,%5,%6,%7\n")
                           .arg(row.kind, row.type, row.tag)
                           .arg(row.rect.left)
                           .arg(-row.rect.top)
                           .arg(row.rect.right)
                           .arg(-row.rect.bottom));
    }
    if (rows == 0) {
        if (!path.isEmpty())
            QFile::remove(path);
        return 1;
    }
    if (!file.Close()) {
        if (error)
            *error = file.lastError();
        return 0;
    }
    return 1;
}
