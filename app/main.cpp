/*
 * Hands the command line to Run and returns its exit code.
 */
#include "app/run.h"

int main(int argc, char** argv) { return rescue::app::Run(argc, argv); }
