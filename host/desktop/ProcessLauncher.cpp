// fork/exec with a double fork, so the started program is not our child and
// leaves no zombie; a close-on-exec pipe tells whether exec succeeded.
#include "host/desktop/ProcessLauncher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

// Passed to execve, so the started program sees the same environment as the game.
extern char** environ;

namespace host {
namespace {

// The regular-file test matters because a directory can also pass the X_OK check.
bool isExecutable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Returns an empty string when nothing fits. A name with a '/' is tested as it stands and never
// looked up in PATH.
std::string findProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos) return isExecutable(program) ? program : std::string();
    const char* pathVar = std::getenv("PATH");
    std::string_view dirs = pathVar ? pathVar : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // "/usr/bin::/bin" holds an empty entry. It is skipped, so the current directory is not
        // searched for it.
        if (dir.empty()) continue;
        std::string candidate = std::string(dir) + "/" + program;
        if (isExecutable(candidate)) return candidate;
    }
    return {};
}

}  // namespace

bool launchDetached(const std::string& program, const std::string& argument) {
    std::string path = findProgram(program);
    if (path.empty()) return false;
    std::string arg0 = program;
    std::string arg1 = argument;
    // Built before fork: after it only async-signal-safe calls are allowed.
    std::vector<char*> argv{arg0.data(), arg1.data(), nullptr};

    int pipeFds[2];
    // With close-on-exec, a successful exec shuts the write end by itself, and the parent then
    // reads end of file.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        close(pipeFds[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            // A new session takes the program off the game's terminal and process group.
            setsid();
            execve(path.c_str(), argv.data(), environ);
            // Saved first, because write may change errno.
            const int error = errno;
            (void)!write(pipeFds[1], &error, sizeof error);
            // _exit skips the exit handlers and stream buffers copied from the game.
            _exit(127);
        }
        // Exit status 1 tells the parent that the second fork failed, a case that leaves the pipe
        // empty just as success does.
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent's own write end must go first, or the read below would never see end of file.
    close(pipeFds[1]);
    int status = 0;
    // Reaps the short-lived child; a signal may interrupt the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Closed without a word: exec went through.
    int error = 0;
    ssize_t got;
    do {
        got = read(pipeFds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(pipeFds[0]);
    // Needs both signs: status 0 says the second fork worked, and zero bytes read says no exec
    // error was sent.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

}  // namespace host
