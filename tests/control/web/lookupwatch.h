#pragma once
// Watches what this test program asks the file system about: while a watch
// runs, every look-up (stat, access, readlink, realpath, open, opendir and
// their relatives) of a path holding the watch's marker is recorded. The
// program's own definitions of these functions stand before the C library's,
// so that the calls of Qt and of our code alike come through here; each one
// hands on to the library's function.

#include <string>
#include <vector>

namespace lookupwatch {

// Starts recording look-ups of paths that contain `marker`.
void Start(const std::string &marker);
// Stops and returns the paths looked up since Start, in order.
std::vector<std::string> Stop();

} // namespace lookupwatch
