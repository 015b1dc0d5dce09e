/*
 * Passes the command line to run_site; its result is the exit status.
 */
#include "site/cli.h"

int main(int argc, char** argv) { return vuq::run_site(argc, argv); }
