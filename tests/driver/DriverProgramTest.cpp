// The desktop program run headless under driver scripts, as CI and demos use it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Image.h"
#include "support/DataPack.h"
#include "support/ProgramSupport.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ProgramRun;

// Runs the built program as a separate process, with a folder per test for its script, its
// preferences and its pictures. Results are read from the exit status and the output, since the
// test cannot look inside the process.
class DriverProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the data pack SetUp stops here, before dir_ is set.
        ASSERT_NO_FATAL_FAILURE(testsupport::requirePack());
        dir_ = fs::temp_directory_path() / ("ov-driver-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "prefs");
    }
    void TearDown() override {
        // dir_ is empty when SetUp stopped early, and then there is nothing to remove.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // There is one script file per test, so a second call overwrites the first script. Run a
    // script before writing the next one.
    std::string writeScript(const std::string& text) {
        const fs::path path = dir_ / "script.txt";
        std::ofstream(path) << text;
        return path.string();
    }

    // Runs the program with the data pack of this build and this test's preferences.
    ProgramRun runProgram(std::vector<std::string> arguments, const std::string& server = testsupport::quietServer()) {
        arguments.insert(arguments.begin(), {"--data", testsupport::packFolder(), "--prefs", (dir_ / "prefs").string()});
        return testsupport::runOstrevale(arguments, server);
    }
    ProgramRun runScript(const std::string& script) { return runProgram({"--script", writeScript(script)}); }

    fs::path dir_;
};

TEST_F(DriverProgramTest, AScriptOfMetExpectationsExitsZero) {
    const fs::path shot = dir_ / "title.png";
    // Seed and time are fixed so that the run can be repeated. The script is one raw text with the
    // path of the picture appended to its last line, and it goes from the title, scene 10, through
    // the tap on 101 to scene 20.
    const ProgramRun run = runProgram({"--seed", "5", "--time", "1766448000", "--script", writeScript(R"(# a comment line
frames 3
expect-scene 10
expect-text Version 1.19
wait-idle 600
frames 1
tap 101
frames 1
expect-scene 20
expect-text Choose your next battle
set-setting DRIVER_KEY 42
expect-setting DRIVER_KEY 42
set-time 1766448000
wait-idle 10
dump
screenshot )" + shot.string() + "\n")});
    EXPECT_EQ(run.status, 0) << run.output;
    // Written by the dump line, which shows that a passing script's dump reaches the output.
    EXPECT_NE(run.output.find("MenuItemImage tag=6001"), std::string::npos) << run.output;

    engine::Image image;
    std::ifstream in(shot, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Decoding the file proves that a whole PNG was written, not merely that a file exists.
    ASSERT_TRUE(image.initWithPngData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(image.width(), 960);
    EXPECT_EQ(image.height(), 640);
}

TEST_F(DriverProgramTest, FailuresExitOneNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Script lines count from 1 and the first failing one is named with its text: in "frames 1",
    // "expect-scene 20" the second line fails because the title is scene 10. Unknown commands and
    // bad arguments are reported in the same form.
    const Case cases[] = {
        {"frames 1\nexpect-scene 20\n", "line 2: expect-scene 20: scene is 10"},
        {"expect-text No such words\n", "line 1: expect-text No such words: no visible label"},
        {"frames 1\njump 3\n", "line 2: jump 3: unknown command"},
        {"frames many\n", "line 1: frames many: expects a frame count"},
        {"tap 4242\n", "line 1: tap 4242: no visible menu item with tag 4242"},
        {"type hello\n", "no edit box has the focus"},
        {"expect-setting NOT_THERE 1\n", "no such setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ProgramRun run = runScript(c.script);
        // A failed script gives status 1, different from the 2 of a refused command line.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(DriverProgramTest, AMissingScriptExitsOneWithAClearMessage) {
    const ProgramRun run = runProgram({"--script", (dir_ / "nowhere.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("cannot open script"), std::string::npos) << run.output;
}

TEST_F(DriverProgramTest, TheBackKeyOnTheFirstSceneEndsTheProgram) {
    // Without a script the headless program runs until the game ends; Back on
    // the first screen asks, and yes ends it, so the script form checks the same path.
    const ProgramRun left = runScript("frames 2\nback\nframes 120\nexpect-text Leave\ntap 1\nexpect-end\n");
    EXPECT_EQ(left.status, 0) << left.output;
    // Only the answer ends it: the question alone leaves the game running.
    const ProgramRun asked = runScript("frames 2\nback\nframes 120\nexpect-end\n");
    EXPECT_EQ(asked.status, 1);
    EXPECT_NE(asked.output.find("line 4: expect-end: the game is still running"), std::string::npos) << asked.output;
}

TEST_F(DriverProgramTest, RequestsGoToTheServerGivenOnTheCommandLine) {
    httplib::Server server;
    std::mutex lock;
    std::vector<std::string> paths;
    // Accepts a POST to any path and records it; the empty answer is enough, as only the requests
    // matter here.
    server.Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
        // The handler runs on the server's threads, so the list is guarded here and again when the
        // test reads it.
        const std::lock_guard<std::mutex> hold(lock);
        paths.push_back(request.path);
        response.set_content("", "text/plain");
    });
    // Binding to a free port before the thread starts gives the address for the command line and
    // avoids a clash with other tests.
    const int port = server.bind_to_any_port("127.0.0.1");
    // Checked before the thread exists; leaving the test with a running, unjoined thread would end
    // the whole process.
    ASSERT_GT(port, 0);
    std::thread listening([&server] { server.listen_after_bind(); });
    // wait-idle gives the request started by the first frames time to finish before the script
    // ends.
    const ProgramRun run = runProgram({"--script", writeScript("frames 3\nwait-idle 600\nframes 2\n")},
                                      "http://127.0.0.1:" + std::to_string(port));
    // Stopping makes the listening call return, so the join can finish. Both come before the
    // checks that may leave the test.
    server.stop();
    listening.join();
    EXPECT_EQ(run.status, 0) << run.output;
    const std::lock_guard<std::mutex> hold(lock);
    ASSERT_FALSE(paths.empty()) << run.output;
    EXPECT_EQ(paths.front(), "/vx/chk_ver");  // the slash after the address is added
}

TEST_F(DriverProgramTest, AServerAddressThatIsNotHttpIsRefused) {
    // Covers another scheme, a missing scheme, an empty host, and a space and a comma in the host.
    for (const char* address : {"ftp://127.0.0.1/", "127.0.0.1:8080", "http://", "http://host name/", "http://a,b/"}) {
        SCOPED_TRACE(address);
        const ProgramRun run = runProgram({"--script", writeScript("frames 1\n")}, address);
        // The address is refused as a bad command line, with status 2, although the script itself
        // would pass.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find("--server expects an http:// or https:// address"), std::string::npos) << run.output;
    }
}

// Without a script the program plays until the game ends, paced to the frame
// interval: once the title waits for the player it must not spin a core.
TEST_F(DriverProgramTest, WithoutAScriptTheGameRunsPacedUntilItEnds) {
    // Carries the output of the child to the test, which reads it to learn when the title is
    // waiting.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    // All strings are built before the fork, so the child only redirects its output and starts the
    // program.
    const std::string program = std::string(OSTREVALE_BINARY_DIR) + "/host/desktop/ostrevale";
    const std::string prefs = (dir_ / "prefs").string();
    const std::string data = testsupport::packFolder();
    const std::string server = testsupport::quietServer();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child sends both output streams into the pipe and becomes the program. If the start
    // fails it leaves with 127 through _exit, without running the test process's exit handlers.
    if (child == 0) {
        ::dup2(out[1], STDERR_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::execl(program.c_str(), program.c_str(), "--headless", "--data", data.c_str(), "--prefs", prefs.c_str(),
                "--server", server.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // The title is waiting once the version check has failed.
    std::string seen;
    char buf[4096];
    // Reads until the message appears or the pipe ends. The parent has closed its own writing end,
    // so a child that dies early gives a read of 0 and not an endless wait. The text is searched
    // as a whole, so a message split over two reads is found.
    for (ssize_t n; seen.find("chk_ver_vx completed") == std::string::npos && (n = ::read(out[0], buf, sizeof buf)) > 0;)
        seen.append(buf, static_cast<size_t>(n));
    ASSERT_NE(seen.find("chk_ver_vx completed"), std::string::npos) << seen;
    // Returns the processor time of the child so far, in clock ticks, from its stat file in /proc.
    auto cpuTicks = [child] {
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        // The program name stands in parentheses and may contain spaces, so counting starts after
        // the last ')'. The first field read there is number 3, the process state.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        for (int k = 3; k <= 15 && fields >> field; ++k) {
            if (k == 14 || k == 15) ticks += std::stol(field);  // user and system time
        }
        return ticks;
    };
    // Taken once the title is waiting, so the cost of starting up and loading is left out.
    const long before = cpuTicks();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The limit below is one second of ticks: at 100 ticks a second, a spinning loop would use
    // about 200 here and the test allows fewer than 100.
    const long used = cpuTicks() - before;
    // With WNOHANG a result of 0 means that the child is still running. Without this check a
    // program that had already ended would pass as a very thrifty one.
    EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "the game has not ended, so the program goes on";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(out[0]);
    // A spinning loop uses the whole two seconds; paced frames a fraction.
    EXPECT_LT(used, ::sysconf(_SC_CLK_TCK)) << used << " ticks in two seconds";
}

}  // namespace
