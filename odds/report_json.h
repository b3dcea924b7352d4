#pragma once
// The figures of a command as one JSON object, for scripts.
#include "advice.h"
#include "args.h"
#include "figures.h"

#include <nlohmann/json.hpp>

namespace odds {

nlohmann::ordered_json setupJson(const Setup& s, const SetupFigures& f);
nlohmann::ordered_json adviceJson(const AdviseRequest& r, const Advised& a);

} // namespace odds
