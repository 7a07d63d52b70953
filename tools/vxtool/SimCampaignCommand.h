// vxtool sim campaign: the offline campaign played through by rule on
// several playthroughs, a table of each stage's win rate with the team a
// player has on reaching it, and optionally a chart of it, so a designer sees
// the difficulty curve.
#pragma once

#include <string>
#include <vector>

namespace vxtool {

// "--data DIR --seed S [--runs R] [--paths K] [--stages N] [--plot FILE.png]"; the words
// after "campaign". Returns an exit code.
int runSimCampaign(const std::vector<std::string>& args);

constexpr const char* kSimCampaignUsage = "campaign --data DIR --seed S [--runs R] [--paths K] [--stages N] [--plot FILE.png]";

}  // namespace vxtool
