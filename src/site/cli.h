#pragma once

namespace vuq {

// The whole command line of vuq2html-site: the options, the help, and the command it names; the
// exit status.
int run_site(int argc, const char* const* argv);

}  // namespace vuq
