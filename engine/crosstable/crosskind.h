#pragma once
// The cross table's descriptor for the object-kind registry.

#include "engine/model/objectkind.h"

ObjectKindDescriptor CrossTableKind();
