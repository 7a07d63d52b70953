// Script pieces the tour's legs of the title, the stages and the duels share:
// the way to the stage list, a dialog typed out, and a duel played to its end
// as a simple player plays it.
#pragma once

#include <string>

namespace servertest::tour {

// From the launch to the stage list (the menu waits for the version check).
std::string toStageList();
// The dialog on screen typed out and come in.
std::string read();
// Plays the running duel on until it has been left, for at most `rounds`
// rounds: a result's OK is pressed, a line of talk is hurried on and closed,
// and when the commands are up the strongest skill that can be paid for is
// chosen.
std::string fight(int rounds);
// Plays on until the duel's commands are up, for at most `rounds` rounds.
std::string untilCommands(int rounds);

}  // namespace servertest::tour
