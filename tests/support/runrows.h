#pragma once
// The values a test's engine run gave its objects, reached the same way
// whether the test holds the engine itself or through a pointer.

#include "engine/run/showctrl.h"

#include <memory>

namespace testsupport {

inline RowValues &RunRows(CShowCtrl &engine) { return engine.m_rowValues; }
inline RowValues &RunRows(const std::unique_ptr<CShowCtrl> &engine)
{
    return engine->m_rowValues;
}

} // namespace testsupport
