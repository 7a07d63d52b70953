// Child-process handling of the server program.
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace servertest {
namespace {

// Starts programs with fork and exec and collects their output and exit codes. runCommand reads a
// pipe until the child closes it and then reaps the child, while ServerProcess reads just the
// first line, takes the address from it and leaves the child running until stop. Both share spawn,
// and both close their own copy of the pipe's write end after it, because otherwise the end of the
// output would never be seen.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
            int outFd, int errFd) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A test that dies leaves no server behind.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        // putenv keeps the pointer instead of copying; the strings live in the child's copy of env
        // until execv replaces the process.
        for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

std::string serverProgram() { return OSTREVALE_BINARY_DIR "/server/ostrevale-server"; }

CommandResult runCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = spawn(program, args, env, pipeFds[1], pipeFds[1]);
    ::close(pipeFds[1]);
    CommandResult result;
    char buffer[4096];
    // Reading to the end comes before waitpid: a child that fills the pipe would block, and
    // waiting for it first would never finish.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = exitCode(status);
    return result;
}

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::string& logFile) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Port 0 lets the system choose a free port, so several servers can run side by side.
    std::vector<std::string> all = {"--listen", "127.0.0.1:0"};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = spawn(serverProgram(), all, {}, pipeFds[1], log);
    ::close(pipeFds[1]);
    ::close(log);

    // The first line: "listening on http://HOST:PORT/".
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{pipeFds[0], POLLIN, 0};
        // A quiet second, or an interrupted poll, leads back to the deadline check. A child that
        // exits early makes the read below return 0, which ends the loop.
        if (::poll(&waiting, 1, 1000) != 1) continue;
        char c;
        if (::read(pipeFds[0], &c, 1) != 1) break;
        line.push_back(c);
    }
    ::close(pipeFds[0]);  // nothing else is printed there
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0) return;
    url_ = line.substr(prefix.size(), line.find('\n') - prefix.size());
    const size_t colon = url_.rfind(':');
    port_ = static_cast<unsigned short>(std::stoi(url_.substr(colon + 1)));
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop();
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Forgetting the reaped child makes a second stop return -1 and keeps the destructor from
    // signalling a process ID that may have been reused.
    pid_ = -1;
    return exitCode(status);
}

}  // namespace servertest
