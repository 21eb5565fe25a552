#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace odds_cli {

constexpr int kExitFailure = 1; // the store could not be read
constexpr int kExitUsage = 2;   // a bad argument

// pelloway-odds with its arguments (without the program name).
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace odds_cli
