#pragma once
// How the scenario commands read the words of a line.
#include <string>

namespace rescue::app {

// Splits off the first blank-separated word; `rest` is what follows that one blank, verbatim.
std::string NextWord(const std::string& text, std::string& rest);
// The whole of `s` as a 32-bit integer.
bool ParseInt(const std::string& s, int& out);
// The whole of `s` as a finite number.
bool ParseDouble(const std::string& s, double& out);
// `word` is `yes` (out = true) or `no` (out = false).
bool YesNo(const std::string& word, const char* yes, const char* no, bool& out);
// 's', as failure lines quote texts.
std::string Quote(const std::string& s);

}  // namespace rescue::app
