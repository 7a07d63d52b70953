// Script pieces the tour's legs share: the way from the title to the stage
// list and the hub, an army founded there, the hub's sync read, a dialog read
// and closed, Back, and a duel played as a simple player plays it.
#pragma once

#include <string>

namespace servertest::tour {

// Title, stage list (the menu waits for the version check).
std::string toStageList();
// Title, stage list, hub.
std::string toHub();
// At the hub of a device without an army: one founded, its first sync read.
std::string foundArmy(const std::string& name);
// At the hub: its sync read and the news of it closed.
std::string synced();
// The dialog on screen typed out.
std::string read();
// A button whose dialog (a help text, say) is read, looked at with the
// given lines and closed by its first button.
std::string dialog(int tag, const std::string& lookLines);
// The Back key, then the scene it must land on.
std::string backTo(int scene);
// Plays the running duel on until it has been left, for at most `rounds`
// rounds: a result's OK is pressed, a line of talk is hurried on and closed,
// and when the commands are up the strongest skill that can be paid for is
// chosen.
std::string fight(int rounds);
// Plays on until the duel's commands are up, for at most `rounds` rounds.
std::string untilCommands(int rounds);

}  // namespace servertest::tour
