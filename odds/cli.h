#pragma once
// The command line of tarvello-odds: each command reads its arguments, works out its figures
// and writes them as text or JSON.
#include <iosfwd>
#include <string>
#include <vector>

namespace odds {

/// Runs the program with these arguments (without the program's name). Gives the exit
/// status: 0 on success; 2 on a bad argument; 1 when `out` could not be written (a full disk,
/// a closed standard output) or on a fault of the program's own. Every failure is told in one
/// line on `err`. `terminal` says whether `err` is a terminal, where a long run shows its
/// progress.
int runOdds(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool terminal);

} // namespace odds
