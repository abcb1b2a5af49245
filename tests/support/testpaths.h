#pragma once
// Where the tests find their fixtures, the built programs and their output folder.
//
// The folders are known only to one small file compiled per build
// (testpaths.cpp), not to every test source: the compiler cache then shares
// the test objects between checkouts in different folders.

#include <QString>

namespace testsupport {

// The checkout's tests/data folder followed by rel ("/forms/x.txt", UTF-8).
QString DataPath(const char *rel = "");
// The build's program folder (build/bin) followed by rel ("/formtool").
QString ToolPath(const char *rel = "");
// The build's test-output folder (where mismatching golden output is left).
QString OutputPath(const char *rel = "");
// The state file of the private PostgreSQL server CTest starts for its tests.
QString PostgresStatePath();
// The state file of the private CUPS server CTest starts (its folder).
QString CupsStatePath();

} // namespace testsupport
