// Per-object commands of setCommand ("object" verbs and "csvdata" "where"):
// they change the loaded form's objects until the form is loaded again.
// Units are form units (0.1 mm, y up).

#include "control/core/tavrinxctrl.h"

#include "control/core/dispatch.h"

#include "engine/base/numtext.h"
#include "engine/grid/gridobj.h"
#include "engine/model/printobjs.h"
#include "engine/table/tblprtobj.h"

namespace {

template <class Object>
int moveOrHide(Object *object, const QString &verb, int dx, int dy)
{
    if (verb == u"Move") {
        RECT &r = object->m_data.m_rcPrint;
        r.left += dx;
        r.right += dx;
        // A positive second value moves the object down the page (y is up).
        r.top -= dy;
        r.bottom -= dy;
        object->m_rect = r;
    } else if (verb == u"Hide") {
        object->m_bHiddenByCommand = 1;
    }
    return 1;
}

} // namespace

int CTavrinXCtrl::ApplyObjectCommand(const QString &target, const QString &category,
                                     const QString &item, const QString &value1,
                                     const QString &value2)
{
    if (category == u"csvdata") {
        // Only forms of editor 5 and later know selection expressions.
        if (item == u"where" && !m_Engine.m_doc.header.m_szFormVersion.isEmpty()
            && m_Engine.m_doc.header.m_szFormVersion.at(0).unicode() >= 0x35) {
            m_strWhere = value1;
            m_bWhereSet = true;
            m_Engine.m_runState.selectionExpression = value1;
        }
        return 0;
    }
    if (category != u"object")
        return 0;
    const int n1 = control::LeadingInteger(value1);
    const int n2 = control::LeadingInteger(value2);
    // Only the first object carrying the tag, in list order.
    for (CDrawObj *object : m_Engine.m_doc.m_objects) {
        switch (object->m_nPrintType) {
        case 4:
            if (auto *image = dynamic_cast<CBitmapPrntObj *>(object);
                image && image->m_data.m_strTag == target)
                return moveOrHide(image, item, n1, n2);
            break;
        case 6:
            if (auto *text = dynamic_cast<CStrPrntObj *>(object);
                text && text->m_data.m_strTag == target)
                return moveOrHide(text, item, n1, n2);
            break;
        case 7:
            if (auto *barcode = dynamic_cast<CBarCodePrntObj *>(object);
                barcode && barcode->m_data.m_strTag == target) {
                if (item == u"ElementRatio") {
                    const double ratio = TextToNumber(value1);
                    if (ratio >= 2.0 && ratio <= 3.0)
                        barcode->m_data.m_dRatio = ratio;
                    return 1;
                }
                return moveOrHide(barcode, item, n1, n2);
            }
            break;
        case 8:
            if (auto *grid = dynamic_cast<CGridObj *>(object); grid && grid->d.Tag == target) {
                if (item == u"Move") {
                    // Here a positive second value moves the grid up.
                    grid->d.pnt.x += n1;
                    grid->d.pnt.y += n2;
                } else if (item == u"Hide") {
                    grid->m_bHiddenByCommand = 1;
                }
                return 0;
            }
            break;
        case 9:
            if (target == u"Table") {
                if (auto *table = dynamic_cast<CTblPrtObj *>(object)) {
                    if (item == u"MoveT") {
                        table->s.pnt.y -= n1;
                        table->s.nextpnt.y -= n2;
                    } else if (item == u"MoveB") {
                        table->s.endline += n1;
                        table->s.nextendline += n2;
                    }
                }
                return 0;
            }
            break;
        default:
            break;
        }
    }
    return 0;
}
