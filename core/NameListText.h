#pragma once
// A short list of entry names for a log line: "a", "a and b", "a, b and c",
// "a, b, c, d, e and 3 more", sorted.

#include <string>
#include <vector>

namespace plx {

std::wstring NameListText(std::vector<std::string> names);

}  // namespace plx
