/*
 * Appends rel directly to a folder fixed at compile time, so rel brings its own leading slash.
 */
#include "samplepath.h"

QString BenchSamplePath(const char *rel)
{
    return QStringLiteral(NORVALE_SAMPLES_DIR) + QString::fromUtf8(rel);
}

QString BenchFilePath(const char *rel)
{
    return QStringLiteral(NORVALE_BENCH_DIR) + QString::fromUtf8(rel);
}
