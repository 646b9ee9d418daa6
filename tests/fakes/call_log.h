// One ordered record of the calls that several fakes receive, so that a test can
// assert their order across interfaces.
#pragma once

#include <string>
#include <vector>

namespace tapesto {

using CallLog = std::vector<std::string>;

// Quotes a text in the log, so that an empty text shows.
inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace tapesto
