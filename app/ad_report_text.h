#pragma once
// The mediation report as the program shows it (the --ads-report text and the window's
// debugger): one entry a screen line. A logged line that spans several lines (the package logs
// whole documents) shows its first line and how many more it has; the engine log keeps them all.
#include <string>
#include <vector>

namespace rescue::app {

std::vector<std::string> AdReportLines();
// The shaping alone, for any rendered report.
std::vector<std::string> OneScreenLineEach(const std::vector<std::string>& rendered);

}  // namespace rescue::app
