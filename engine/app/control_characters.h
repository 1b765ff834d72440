#pragma once
// Texts from outside (a scenario line, a request path) made safe to print on one line: a
// reader sees every character and nothing can end the line or drive the terminal.
#include <string>

namespace engine {

// `text` with its control characters written out (\r, \n, \t, \0, \x1b, \x7f) and backslashes
// doubled, so that a line shows every character it holds.
std::string ShowControlCharacters(const std::string& text);

}  // namespace engine
