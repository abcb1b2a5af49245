// CShowCtrl: what the form's objects and the editor ask of the engine besides
// the editing operations (engine/edit): the object kinds, the distributor's
// settings read again after an undo, the design view's sample rows.

#include "engine/run/showctrl.h"

#include "engine/model/printobjs.h"
#include "engine/run/objectkinds.h"

const ObjectKindRegistry &CShowCtrl::Kinds() const { return EngineObjectKinds(); }

void CShowCtrl::RereadDistributeHeader()
{
    const DataSettings &data = m_doc.data;
    SetDistributeHeaderText(data.m_strDistHeader, data.m_nDistBreak, data.m_nDistSlide);
}

void CShowCtrl::RereadDistributeSetting() { SetDistributeSettingText(m_doc.data.m_strDistSetting); }

void CShowCtrl::FillSampleData()
{
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    for (CDrawObj *object : m_doc.m_objects) {
        if (const ObjectKindDescriptor *kind = kinds.Find(object); kind && kind->fillSample)
            kind->fillSample(*object);
    }
}
