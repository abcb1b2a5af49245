// The programs bench_designer_start starts and the samples folder, compiled
// into this one small file so that the compiler cache shares the benchmark
// between checkouts in different folders.
#include <QString>

QString BenchDesignerPath() { return QStringLiteral(NORVALE_DESIGNER_PATH); }
QString BenchBareWindowPath() { return QStringLiteral(NORVALE_BAREWINDOW_PATH); }
QString BenchFormtoolPath() { return QStringLiteral(NORVALE_FORMTOOL_PATH); }
QString BenchSamplesPath() { return QStringLiteral(NORVALE_SAMPLES_PATH); }
