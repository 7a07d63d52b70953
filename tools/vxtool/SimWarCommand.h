// vxtool sim war: the team war simulator behind the "sim" command, which
// hands it the words after "war".
#pragma once

#include <string>
#include <vector>

namespace vxtool {

// "--data DIR --seed S [--runs R] [--team ROWS] [--enemy ROWS] [--level L]
// [--enemy-level L] [--tactics T] [--attack-bonus P] [--defence-bonus Q]"
// ROWS are roles-table rows joined by "-". Returns an exit code.
int runSimWar(const std::vector<std::string>& args);

constexpr const char* kSimWarUsage =
    "war --data DIR --seed S [--runs R] [--team ROW[:LEVEL]-...] [--enemy ROW[:LEVEL]-... | "
    "--defence ROW_LEVEL_SURRENDER_EXP_FAME#...] [--level L] [--enemy-level L] "
    "[--tactic 0-4|weakest|fastest|strongest|far|ce] [--attack-bonus P] [--defence-bonus Q]";

}  // namespace vxtool
