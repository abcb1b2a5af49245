#pragma once
// The product version, fixed at build time (replaces the version resource).
#include <QString>

namespace platform {
inline QString productVersionText() { return QStringLiteral(NORVALE_VERSION_TEXT); }
} // namespace platform
