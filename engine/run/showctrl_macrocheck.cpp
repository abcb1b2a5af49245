// CShowCtrl's side of the design-time macro check: which object carries a tag,
// which macros each kind of object holds, and the check after a form is loaded.
// Nothing here changes the form.
//
// Which tags and macros an object holds is its kind's to say (objectkind.h).

#include "engine/run/showctrl.h"

#include "engine/macro/macrocheck.h"
#include "engine/model/printobjs.h"
#include "engine/run/objectkinds.h"
#include "engine/table/tblprtobj.h"

int CShowCtrl::FindTagOwner(const QString &tag, int detailed) const
{
    // Grids (5, not detailed 2, by their non-empty name), tables ("@T@" tags,
    // detailed 1), charts (7, not detailed 3) and cross tables ("@C@" tags,
    // detailed 8) answer through their kinds' descriptors.
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    auto ownerAnswer = [&](const CDrawObj *object) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        return kind && kind->tagOwner ? kind->tagOwner(*object, tag, detailed) : 0;
    };
    for (CDrawObj *object : m_doc.m_objects) {
        if (const int answer = ownerAnswer(object))
            return answer;
    }
    for (const CDataObj *data : m_doc.m_dataObjects) {
        if (const int answer = ownerAnswer(data))
            return answer;
    }
    return 0;
}

// The table functions a macro names are checked against the form's table:
// its detail columns, of which a function may read 8 more.
int CShowCtrl::MacroCheckTableColumnCount() const
{
    const auto *table = dynamic_cast<const CTblPrtObj *>(m_doc.m_pTable);
    return table ? table->s.colmCnt : -1;
}

void CShowCtrl::CheckObjectMacros(CMacroChecker &checker) const
{
    // Data objects, page numbers and tiles hold no macro the check examines;
    // grids ("%s(%d) " with the grid's name), tables ("Table(%d) ") and cross
    // tables ("ClossTable(%d) ") hand over each column macro record through
    // their descriptors: kind 8 the load-time macro, kind 9 the display-time
    // macro, the column counted from 1.
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    std::vector<ObjectMacroPart> parts;
    for (auto it = m_doc.m_objects.rbegin(); it != m_doc.m_objects.rend(); ++it) {
        const ObjectKindDescriptor *kind = kinds.Find(*it);
        if (!kind || !kind->collectMacros)
            continue;
        parts.clear();
        kind->collectMacros(**it, parts);
        for (const ObjectMacroPart &part : parts)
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
