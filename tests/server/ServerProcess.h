// The ostrevale-server program as a child process: started on a free port
// (the first line it prints names it), stopped with SIGTERM, and its admin
// commands run to completion.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace servertest {

std::string serverProgram();

struct CommandResult {
    int status = -1;  // exit code, or -1 when it did not exit normally
    std::string output;
};

// Runs a program with args (and extra "NAME=value" environment) to the end;
// standard output and error together.
CommandResult runCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {});
inline CommandResult runServerCommand(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return runCommand(serverProgram(), args, env);
}

class ServerProcess {
public:
    // Starts `ostrevale-server --listen 127.0.0.1:0 args...`; url() is empty
    // when it printed no address within 30 seconds.
    explicit ServerProcess(const std::vector<std::string>& args, const std::string& logFile);
    ~ServerProcess();

    const std::string& url() const { return url_; }
    unsigned short port() const { return port_; }
    pid_t pid() const { return pid_; }
    // SIGTERM, then the exit code (-1 when it did not exit normally).
    int stop();

private:
    pid_t pid_ = -1;
    std::string url_;
    unsigned short port_ = 0;
};

}  // namespace servertest
