#pragma once
// What --help and --version say.
#include <string>

namespace odds {

/// The text of --help.
std::string helpText();

/// The line of --version: the program's name and version.
std::string versionText();

} // namespace odds
