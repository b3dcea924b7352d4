#pragma once
// The figures of a command as one JSON object, for scripts.
#include "advice.h"
#include "args.h"
#include "figures.h"

#include <nlohmann/json.hpp>

namespace odds {

/// The program and its version.
nlohmann::ordered_json versionJson();
nlohmann::ordered_json setupJson(const Setup& s, const SetupFigures& f);
nlohmann::ordered_json adviceJson(const AdviseRequest& r, const Advised& a);

} // namespace odds
