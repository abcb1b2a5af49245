#include "samplepath.h"

QString BenchSamplePath(const char *rel)
{
    return QStringLiteral(NORVALE_SAMPLES_DIR) + QString::fromUtf8(rel);
}
