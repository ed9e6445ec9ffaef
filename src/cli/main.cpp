/*
 * Passes the command line to the CLI dispatcher and returns its exit code.
 */
#include "cli/Commands.h"

int main(int argc, char** argv) { return tirsa::cli::run(argc, argv); }
