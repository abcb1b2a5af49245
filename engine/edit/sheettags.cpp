/*
 * Two stateless checks on a tag. One scans the form's drawing objects and then, if asked, its data
 * objects for an equal tag; the other scans the tag's own characters. Both stop at the first hit.
 */
#include "engine/edit/sheettags.h"

#include "engine/edit/objectfields.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"

bool IsTagUsedByOther(const FormDocument &doc, const CDrawObj *except, const QString &tag,
                      int skip, bool withData)
{
    if (tag.isEmpty())
        return false;
    for (CDrawObj *object : doc.m_objects.pointers()) {
        if (object == except)
            continue;
        if (const QString *other = editfields::TagOf(object); other && *other == tag)
            return true;
    }
    if (!withData)
        return false;
    // The hidden data objects bind columns by tag too.
    int place = 0;
    for (const CDataObj *data : doc.m_dataObjects.pointers()) {
        // The increment sits in the first operand, so the place advances for each object whatever
        // the other tests give. A skip of -1 matches no place.
        if (place++ != skip && data != except && data->m_data.m_strText == tag)
            return true;
    }
    return false;
}

bool TagHasForbiddenCharacter(const QString &tag)
{
    for (const QChar c : tag) {
        if (c.category() == QChar::Other_Control)
            return true;
        switch (c.unicode()) {
        case u',':
        case u'"':
        case u'(':
        case u')':
        case u'@':
        case u'/':
        case u':':
            return true;
        default:
            break;
        }
    }
    return false;
}
