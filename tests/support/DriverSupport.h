// The scripted driver run in-process on the running game, for scene tests
// that want real taps without starting the program.
#pragma once

#include <string>

namespace testsupport {

// Runs the driver's lines ("tap 7001", "back", ...) frame by frame at 1/60 s;
// false with the driver's error (naming the line) in `error`.
bool runDriverScript(const std::string& script, std::string& error);

}  // namespace testsupport
