#pragma once

namespace vuq {

// The whole check for a command line: the options, the help, and the run over the sources it
// names; the exit status.
int run_check(int argc, const char* const* argv);

}  // namespace vuq
