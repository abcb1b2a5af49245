#pragma once
// Descriptors of the object kinds whose classes are part of the form model.

#include "engine/model/objectkind.h"

ObjectKindDescriptor DataObjectKind();
ObjectKindDescriptor LineKind();
ObjectKindDescriptor PolyLineKind();
ObjectKindDescriptor PageNumberKind();
ObjectKindDescriptor ImageKind();
ObjectKindDescriptor StaticTextKind();
ObjectKindDescriptor TextFieldKind();
ObjectKindDescriptor BarcodeKind();
ObjectKindDescriptor StampKind();
ObjectKindDescriptor TileKind();
