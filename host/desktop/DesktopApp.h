// The desktop program around the library: data and preference folders, host
// services, the HTTP transport, a window or the headless backend, the frame
// loop, and the scripted driver when a script is given.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {
class HeadlessBackend;
namespace sdl {
class SdlBackend;
}
}  // namespace engine

class AppDelegate;

namespace host {

class DesktopHost;

struct LaunchOptions {
    std::string dataDir;   // empty: the data folder beside the program
    std::string prefsDir;  // empty: the user's preference folder
    std::string script;    // a driver script to run instead of a player
    std::string screenshotOnExit;
    std::string serverBase;  // empty: the server address of the data pack
    std::string caFile;      // empty: the settings' CA file, else the system's store
    bool headless = false;
    bool fullscreen = false;
    int width = 960;
    int height = 640;
    std::optional<unsigned> seed;
    std::optional<long long> epoch;  // fixes the clock
};

class DesktopApp {
public:
    explicit DesktopApp(LaunchOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs until the game ends, the window closes or the script is done.
    // 0: normal end or every expectation met; 1: a failed script or start-up.
    int run();

    // One frame: host events, then the game's frame, then the clock.
    void runFrame();
    bool saveScreenshot(const std::string& path);

private:
    bool start();
    void handleHostEvents();

    LaunchOptions options_;
    std::unique_ptr<DesktopHost> host_;
    std::unique_ptr<engine::HeadlessBackend> headless_;
    std::unique_ptr<engine::sdl::SdlBackend> window_;
    std::unique_ptr<AppDelegate> app_;
    bool quit_ = false;
    static constexpr unsigned kRetryFrames = 60;
    unsigned frameCount_ = 0;
};

// Folder defaults, public for the tests.
std::string defaultDataDir();
std::string defaultPrefsDir();

}  // namespace host
