/*
 * Hands the command line to run::run_main() and returns its result as exit status.
 */
#include "run/run_control.h"

int main(int argc, char** argv) { return run::run_main(argc, argv); }
