#pragma once
// Running out of memory ends a command-line program with one line on
// standard error and exit code 1, never with an abort: the data or the
// template was too large for this machine, which the user can act on.

namespace platform {

// From here on, an out-of-memory failure that no caller handles prints
// "<program>: out of memory" and exits with 1. Failures that a caller
// catches and reports itself (an image too large, say) stay theirs.
void ExitOnOutOfMemory(const char *program);

} // namespace platform
