// Starting the built programs and finding a port nothing listens on.
#include "support/ProgramSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

namespace testsupport {

// Starts a program directly with fork and execv, collects its standard output and error through
// one pipe, and then reaps it. The status stays -1 when the pipe or the fork fails or a signal
// ends the program, and is 127 when execv fails. runOstrevale builds its command line on top of
// this, and quietServer supplies the address it uses by default.
ProgramRun runCommand(const std::string& program, const std::vector<std::string>& args) {
    ProgramRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers refer into words, which must not change from here on. execv needs the closing
    // null.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // Read to the end before waiting: a child that fills the pipe would block, and waitpid would
    // never return.
    std::array<char, 4096> buffer{};
    for (ssize_t n; (n = ::read(fds[0], buffer.data(), buffer.size())) > 0;)
        run.output.append(buffer.data(), static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

std::string quietServer() {
    int port = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd >= 0) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system to choose a free port; getsockname then tells which one it was.
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
    }
    // Port 0 is never reachable either, should the system have none to give.
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

ProgramRun runOstrevale(const std::vector<std::string>& args, const std::string& server) {
    std::vector<std::string> words = {"--headless", "--server", server};
    words.insert(words.end(), args.begin(), args.end());
    return runCommand(std::string(OSTREVALE_BINARY_DIR) + "/host/desktop/ostrevale", words);
}

}  // namespace testsupport
