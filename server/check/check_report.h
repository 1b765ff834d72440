#pragma once
// What the checker prints: per package identifier a heading, then notes (what the game would
// do) and findings (what would fail), each finding one line that names its file:
//   FAIL AdsMediation/com.example.rescue.json: the game asks for rewarded RewardedLocation2 ...
#include <ostream>
#include <string>
#include <string_view>

namespace rescue::server {

class CheckReport {
 public:
  explicit CheckReport(std::ostream& out) : out_(out) {}

  void Heading(std::string_view identifier) { out_ << identifier << '\n'; }
  // A section of one identifier, usually named by its file.
  void Section(std::string_view title) { out_ << "  " << title << '\n'; }
  void Note(std::string_view text) { out_ << "    " << text << '\n'; }
  void Fail(std::string_view file, std::string_view text) {
    ++findings_;
    out_ << "    FAIL " << file << ": " << text << '\n';
  }
  int findings() const { return findings_; }

 private:
  std::ostream& out_;
  int findings_ = 0;
};

}  // namespace rescue::server
