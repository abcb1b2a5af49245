// CShowCtrl's side of the design-time macro check: which object carries a tag,
// which macros each kind of object holds, and the check after a form is loaded.
// Nothing here changes the form.
//
// The kinds whose classes are not part of the engine yet (tables, grids, cross
// tables, charts) have one place each below: their case in FindTagOwner, the
// table's column count in MacroCheckTableColumnCount and their column macro
// records in objectMacros.

#include "engine/run/showctrl.h"

#include "engine/macro/macrocheck.h"
#include "engine/model/printobjs.h"

namespace {

// One macro-bearing part of an object, under the label the log shows.
struct ObjectMacros {
    QString label;
    QString displayMacro;
    QString loadMacro;
};

// The macros of one object by its print type. Data objects, page numbers,
// charts and tiles hold none that the check examines.
std::vector<ObjectMacros> objectMacros(CDrawObj *object)
{
    std::vector<ObjectMacros> out;
    switch (object->m_nPrintType) {
    case kPrintLine:
        if (auto *line = dynamic_cast<CLinePrntObj *>(object))
            out.push_back({QStringLiteral("Line"), line->m_data.m_strCondition, {}});
        break;
    case kPrintPolyLine:
        if (auto *line = dynamic_cast<CPolyLinePrntObj *>(object))
            out.push_back({QStringLiteral("PolyLine"), line->m_data.m_strCondition, {}});
        break;
    case kPrintBitmap:
        if (auto *image = dynamic_cast<CBitmapPrntObj *>(object))
            out.push_back({image->m_data.m_strTag, image->m_data.m_strCondition, {}});
        break;
    case kPrintStatic:
        if (auto *text = dynamic_cast<CStaticPrntObj *>(object))
            out.push_back({QStringLiteral(u"Static：") + text->m_data.m_strText,
                           text->m_data.m_strMacro, {}});
        break;
    case kPrintText:
        if (auto *field = dynamic_cast<CStrPrntObj *>(object))
            out.push_back({field->m_data.m_strTag, field->m_data.m_strMacro,
                           field->m_data.m_strLoadMacro});
        break;
    case kPrintBarcode:
        if (auto *barcode = dynamic_cast<CBarCodePrntObj *>(object))
            out.push_back({barcode->m_data.m_strTag, barcode->m_data.m_strCondition, {}});
        break;
    case kPrintStamp:
        if (auto *stamp = dynamic_cast<CStampPrntObj *>(object))
            out.push_back({stamp->m_data.m_strTag, stamp->m_data.m_strCondition, {}});
        break;
    // Grids ("%s(%d) " with the grid's name), tables ("Table(%d) ") and cross
    // tables ("ClossTable(%d) ") hand over each column macro record: kind 8 the
    // display-time macro, kind 9 the load-time macro, the column counted from 1.
    // They are added here when their classes come.
    default:
        break;
    }
    return out;
}

} // namespace

int CShowCtrl::FindTagOwner(const QString &tag, int detailed) const
{
    for (CDrawObj *object : m_doc.m_objects) {
        switch (object->m_nPrintType) {
        case kPrintBitmap:
            if (auto *image = dynamic_cast<CBitmapPrntObj *>(object);
                image && !image->m_data.m_strTag.isEmpty() && image->m_data.m_strTag == tag)
                return detailed ? 4 : 1;
            break;
        case kPrintText:
            if (auto *field = dynamic_cast<CStrPrntObj *>(object);
                field && field->m_data.m_strTag == tag)
                return detailed ? 2 : 1;
            break;
        case kPrintBarcode:
            if (auto *barcode = dynamic_cast<CBarCodePrntObj *>(object);
                barcode && barcode->m_data.m_strTag == tag)
                return detailed ? 3 : 1;
            break;
        case kPrintStamp:
            if (auto *stamp = dynamic_cast<CStampPrntObj *>(object);
                stamp && !stamp->m_data.m_strTag.isEmpty() && stamp->m_data.m_strTag == tag)
                return 9;
            break;
        // Grids (5, not detailed 2, by their non-empty name), tables and grids
        // that do not match ("@T@" tags, detailed 1), charts (7, not detailed 3)
        // and cross tables ("@C@" tags, detailed 8) are added here with their classes.
        default:
            break;
        }
    }
    for (const CDataObj *data : m_doc.m_dataObjects) {
        if (data && data->m_data.m_strText == tag)
            return detailed ? 6 : 1;
    }
    return 0;
}

// The form's table is added here with its class; until then no form has one.
int CShowCtrl::MacroCheckTableColumnCount() const { return -1; }

void CShowCtrl::CheckObjectMacros(CMacroChecker &checker) const
{
    for (auto it = m_doc.m_objects.rbegin(); it != m_doc.m_objects.rend(); ++it) {
        if (!*it)
            continue;
        for (const ObjectMacros &part : objectMacros(*it))
            checker.CheckAllObjects(part.label, part.displayMacro, part.loadMacro);
    }
}

int CShowCtrl::CheckMacrosAfterLoad(int mode)
{
    CMacroChecker checker;
    checker.SetEngine(this);
    if (mode == 0)
        checker.setMessageHandler([this](const QString &text) { ShowMessage(text); });
    CheckObjectMacros(checker);
    if (checker.errorTotal() <= 0)
        return 0;
    if (mode == 0)
        checker.ReportLog(0, QString());
    // The log goes to the user's own folder; a log that cannot be written is skipped.
    const QString path = MacroLogPath(m_doc.header.m_strFormPath);
    if (!path.isEmpty())
        checker.ReportLog(1, path);
    return checker.errorTotal();
}
