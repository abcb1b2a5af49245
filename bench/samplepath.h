#pragma once
// The checkout's sample forms, for the benchmarks that draw them.
//
// The folder is compiled into samplepath.cpp alone, so that the compiler
// cache shares the benchmark objects between checkouts in different folders.

#include <QString>

// The checkout's samples folder followed by rel ("/estimate.qvf").
QString BenchSamplePath(const char *rel);
