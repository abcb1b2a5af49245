// Per-object commands of setCommand ("object" verbs and "csvdata" "where"):
// they change the loaded form's objects until the form is loaded again.
// Units are form units (0.1 mm, y up).

#include "control/core/tavrinxctrl.h"

#include "control/core/dispatch.h"

#include "engine/run/objectkinds.h"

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
            m_Engine.SetSelectionExpression(value1);
        }
        return 0;
    }
    if (category != u"object")
        return 0;
    const int n1 = control::LeadingInteger(value1);
    const int n2 = control::LeadingInteger(value2);
    // Only the first object the target names, in list order; each kind
    // knows its own verbs.
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    for (CDrawObj *object : m_Engine.m_doc.m_objects) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        if (!kind || !kind->objectCommand)
            continue;
        const int answer = kind->objectCommand(*object, target, item, n1, n2, value1);
        if (answer >= 0)
            return answer;
    }
    return 0;
}
