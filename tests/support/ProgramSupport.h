// Running the built programs as the end-to-end tests do: no shell between,
// standard output and error collected together, and the desktop program
// always told its server, so no test reaches whatever listens on the pack's
// own address.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int status = -1;  // the exit code; -1 when the program did not exit by itself
    std::string output;
};

// Runs the program at this path with these arguments.
ProgramRun runCommand(const std::string& program, const std::vector<std::string>& args);

// A loopback base address on a port the system just handed out and took
// back: nothing listens there, so every request fails at once.
std::string quietServer();

// The desktop program of this build, headless, told its server.
ProgramRun runOstrevale(const std::vector<std::string>& args, const std::string& server = quietServer());

}  // namespace testsupport
