/*
 * Passes the platform's product version text through to engine callers.
 */
#include "engine/base/version.h"

#include "platform/version.h"

namespace engine {
QString versionText() { return platform::productVersionText(); }
} // namespace engine
