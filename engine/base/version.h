#pragma once
#include <QString>

namespace engine {
// Version text the hosts show; fixed at build time.
QString versionText();
} // namespace engine
