// Starts a program with one argument, detached from the game: fork and exec,
// no shell, so the argument reaches the program as one word whatever it holds.
#pragma once

#include <string>

namespace host {

// Looks the program up in PATH unless it holds a '/'. Returns false when it
// cannot be found or started; does not wait for it to finish.
bool launchDetached(const std::string& program, const std::string& argument);

}  // namespace host
