// Start-up of every fuzz target, as libFuzzer calls it once before the first
// input (the replay driver calls it too): the object kinds a form may hold.

#include "engine/run/objectkinds.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RegisterObjectKinds();
    return 0;
}
