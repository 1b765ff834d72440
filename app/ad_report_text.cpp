/*
 * Cuts a rendered mediation report down to one screen line an entry; the report is built and
 * rendered afresh on each call, then shaped.
 */
#include "app/ad_report_text.h"

#include "ads/mediation_report.h"

namespace rescue::app {

std::vector<std::string> OneScreenLineEach(const std::vector<std::string>& rendered) {
  std::vector<std::string> lines;
  lines.reserve(rendered.size());
  for (const std::string& entry : rendered) {
    const auto end = entry.find('\n');
    if (end == std::string::npos) {
      lines.push_back(entry);
      continue;
    }
    int more = 0;
    // For "a\nb\nc\n" the breaks sit at 1, 3 and 5; the last has nothing after it, so more is 2
    // and the entry becomes "a ... (2 more lines)".
    for (auto at = end; at != std::string::npos; at = entry.find('\n', at + 1))
      if (at + 1 < entry.size()) ++more;  // a trailing line break opens no line
    std::string first = entry.substr(0, end);
    if (!first.empty() && first.back() == '\r') first.pop_back();
    if (more > 0) first += " ... (" + std::to_string(more) + (more == 1 ? " more line)" : " more lines)");
    lines.push_back(std::move(first));
  }
  return lines;
}

std::vector<std::string> AdReportLines() { return OneScreenLineEach(kavo::RenderMediationReport(kavo::BuildMediationReport())); }

}  // namespace rescue::app
