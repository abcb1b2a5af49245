#pragma once
// The object kinds of the engine, registered once per process.

#include "engine/model/objectkind.h"

// Registers every kind the engine knows. Every program (and every test
// program) calls it once at start, before it reads or makes a form: a form
// document read without an engine then knows every kind too. Further calls
// change nothing.
void RegisterObjectKinds();

// The registry RegisterObjectKinds filled.
const ObjectKindRegistry &EngineObjectKinds();

// The point by which the layout passes place an object into a band or a
// sticker cell (0.1 mm, y up); false for kinds placed otherwise.
bool ObjectReferencePoint(const CDrawObj *object, POINT *point);
