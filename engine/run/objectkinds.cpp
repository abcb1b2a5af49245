// Every object kind of the engine, one line each. A new kind brings its folder
// with its class, record, drawer and descriptor, and adds its line here.

#include "engine/run/objectkinds.h"

#include "engine/barcode/barcodeobject.h"
#include "engine/chart/chartkind.h"
#include "engine/crosstable/crosskind.h"
#include "engine/drawers/builtinkinds.h"
#include "engine/grid/gridkind.h"
#include "engine/table/tablekind.h"

#include <mutex>

// The grid group a chart links to (showctrl_charts.cpp).
bool EngineChartGrid(const FormObjectOwner *engine, const QString &name, int key, bool design,
                     ChartGridSource &out);

void RegisterObjectKinds()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ObjectKindRegistry &kinds = ObjectKindRegistry::Instance();
        kinds.Add(DataObjectKind());
        kinds.Add(LineKind());
        kinds.Add(PolyLineKind());
        kinds.Add(PageNumberKind());
        kinds.Add(ImageKind());
        kinds.Add(StaticTextKind());
        kinds.Add(TextFieldKind());
        kinds.Add(BarcodeObjectKind());
        kinds.Add(StampKind());
        kinds.Add(TileKind());
        kinds.Add(GridKind());
        kinds.Add(TableKind());
        kinds.Add(ChartKind(EngineChartGrid));
        kinds.Add(CrossTableKind());
    });
}

const ObjectKindRegistry &EngineObjectKinds()
{
    return ObjectKindRegistry::Instance();
}

bool ObjectReferencePoint(const CDrawObj *object, POINT *point)
{
    const ObjectKindDescriptor *kind = EngineObjectKinds().Find(object);
    return kind && kind->referencePoint && kind->referencePoint(*object, point);
}
