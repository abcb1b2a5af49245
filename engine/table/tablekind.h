#pragma once
// The descriptor of the table kind (print type 9).

#include "engine/model/objectkind.h"

ObjectKindDescriptor TableKind();
