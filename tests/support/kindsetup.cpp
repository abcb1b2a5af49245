// Every test program starts as the programs do: the object kinds are
// registered before the first test, so tests that read a form without an
// engine see every kind.

#include "engine/run/objectkinds.h"

#include <gtest/gtest.h>

namespace {

class ObjectKindsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterObjectKinds(); }
};

[[maybe_unused]] ::testing::Environment *const g_kinds
    = ::testing::AddGlobalTestEnvironment(new ObjectKindsEnvironment);

} // namespace
