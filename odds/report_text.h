#pragma once
// The figures of a command as the tables a player reads.
#include "advice.h"
#include "args.h"
#include "figures.h"

#include <iosfwd>

namespace odds {

void writeSetupText(std::ostream& out, const Setup& s, const SetupFigures& f);
void writeAdviceText(std::ostream& out, const AdviseRequest& r, const Advised& a);

} // namespace odds
