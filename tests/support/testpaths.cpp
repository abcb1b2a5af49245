/*
 * Turns folders and state files fixed at compile time into paths; the three functions that take
 * rel join it by plain concatenation, so rel brings its own leading slash.
 */
#include "testpaths.h"

namespace testsupport {

QString DataPath(const char *rel)
{
    return QStringLiteral(NORVALE_TEST_DATA_DIR) + QString::fromUtf8(rel);
}

QString ToolPath(const char *rel)
{
    return QStringLiteral(NORVALE_TOOLS_BIN_DIR) + QString::fromUtf8(rel);
}

QString OutputPath(const char *rel)
{
    return QStringLiteral(NORVALE_TEST_OUTPUT_DIR) + QString::fromUtf8(rel);
}

QString PostgresStatePath()
{
    return QStringLiteral(NORVALE_PG_SERVER_STATE);
}

QString CupsStatePath()
{
    return QStringLiteral(NORVALE_CUPS_SERVER_STATE);
}

} // namespace testsupport
