#pragma once
// The command line of tarvello-odds: reading the arguments, running a command, writing its
// figures as text or JSON.
#include <iosfwd>
#include <string>
#include <vector>

namespace odds {

/// Runs the program with these arguments (without the program's name). Gives the exit
/// status: 0 on success, 2 on a bad argument (one line on `err` naming it). `terminal` says
/// whether `err` is a terminal, where a long run shows its progress.
int runOdds(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool terminal);

/// The text of --help.
std::string helpText();

} // namespace odds
