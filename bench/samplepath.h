#pragma once
// The checkout's sample forms and the benchmarks' own files, for the
// benchmarks that draw them.
//
// The folders are compiled into samplepath.cpp alone, so that the compiler
// cache shares the benchmark objects between checkouts in different folders.

#include <QString>

// The checkout's samples folder followed by rel ("/estimate.qvf").
QString BenchSamplePath(const char *rel);

// The checkout's bench folder followed by rel ("/invoice.txt").
QString BenchFilePath(const char *rel);
