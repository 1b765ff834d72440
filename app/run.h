#pragma once
// The program's entry: parses the command line and runs the window, a headless run, the
// autoplay or a scenario.
namespace rescue::app {
int Run(int argc, char** argv);
}
