#pragma once
// The object kinds of the engine, registered once per process.

#include "engine/model/objectkind.h"

// Registers every kind the engine knows (once) and returns the registry.
const ObjectKindRegistry &EngineObjectKinds();
