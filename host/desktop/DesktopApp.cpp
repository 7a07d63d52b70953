// Wiring of the desktop program and its frame loop.
#include "host/desktop/DesktopApp.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "curl/CurlTransport.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/FontCache.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SoundEngine.h"
#include "headless/HeadlessBackend.h"
#include "sdl/SdlBackend.h"
#include "sdl/SdlSoundBackend.h"
#include "ttf/TtfFontProvider.h"
#include "game/core/AppDelegate.h"
#include "game/core/Clock.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/ScriptDriver.h"

namespace host {

namespace {

constexpr const char* kProgramVersion = "1.19";

std::filesystem::path programFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

std::string defaultDataDir() {
    const std::filesystem::path folder = programFolder();
    // Installed beside the program, or in the build tree two folders up.
    for (const auto& candidate : {folder / "data", folder / ".." / ".." / "data"}) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) return candidate.lexically_normal().string();
    }
    return (folder / "data").string();
}

std::string defaultPrefsDir() {
    char* path = SDL_GetPrefPath("Orvelka", "Ostrevale");
    std::string out = path ? path : "";
    SDL_free(path);
    if (out.empty()) out = (std::filesystem::temp_directory_path() / "ostrevale").string();
    return out;
}

DesktopApp::DesktopApp(LaunchOptions options) : options_(std::move(options)) {}

DesktopApp::~DesktopApp() {
    // The game ends before the services it leans on.
    app_.reset();
    engine::HttpClient::getInstance()->shutdown();
    engine::Director::getInstance()->setBackend(nullptr);
    window_.reset();
    host_.reset();
}

bool DesktopApp::start() {
    if (options_.dataDir.empty()) options_.dataDir = defaultDataDir();
    if (options_.prefsDir.empty()) options_.prefsDir = defaultPrefsDir();
    std::error_code error;
    std::filesystem::create_directories(options_.prefsDir, error);
    if (!std::filesystem::is_directory(options_.dataDir, error))
        engine::log("data folder not found: ", options_.dataDir);

    engine::FileSystem* files = engine::FileSystem::getInstance();
    files->setDataFolder(options_.dataDir);
    files->setWritablePath(options_.prefsDir);

    DesktopHost::Options hostOptions;
    hostOptions.prefsDir = options_.prefsDir;
    hostOptions.programVersion = kProgramVersion;
    // A run without a window is a test or a demo: it must not open browsers on
    // the desktop it runs on; the game shows its could-not-open answer.
    if (options_.headless) hostOptions.opener = [](const std::string&) { return false; };
    host_ = std::make_unique<DesktopHost>(hostOptions);
    host_->registerMethods();

    engine::CurlTransport::globalInit();
    const std::string caFile = options_.caFile.empty()
                                   ? host_->settings().getString(DesktopHost::kServerCaFileKey)
                                   : options_.caFile;
    engine::HttpClient::getInstance()->setTransport(std::make_unique<engine::CurlTransport>(caFile));

    // Labels measure and draw through the font library under either backend.
    if (auto fonts = engine::ttf::TtfFontProvider::create())
        engine::FontCache::getInstance()->setProvider(std::move(fonts));

    engine::SoundEngine::getInstance()->setFileResolver(engine::sdl::SdlSoundBackend::dataFolderResolver());

    if (options_.epoch) game::Clock::setFixed(*options_.epoch);
    VxFunc::setServerBase(options_.serverBase);

    engine::Director* director = engine::Director::getInstance();
    const engine::Size frame{static_cast<float>(options_.width), static_cast<float>(options_.height)};
    if (options_.headless) {
        // Frames are painted only when a screenshot is taken: the software
        // canvas costs far more than a step.
        headless_ = std::make_unique<engine::HeadlessBackend>(frame, false);
        director->setBackend(headless_.get());
    } else {
        engine::sdl::SdlBackend::Options windowOptions;
        windowOptions.width = options_.width;
        windowOptions.height = options_.height;
        windowOptions.fullscreen = options_.fullscreen;
        windowOptions.screenshotFolder = options_.prefsDir;
        window_ = engine::sdl::SdlBackend::create(windowOptions);
        if (!window_) {
            std::cerr << "ostrevale: cannot open a window (use --headless without a display)\n";
            return false;
        }
        director->setBackend(window_.get());
        window_->setBackgroundCallback([this] { app_->applicationDidEnterBackground(); });
        window_->setForegroundCallback([this] { app_->applicationWillEnterForeground(); });
        window_->setQuitCallback([this] { quit_ = true; });
        // Without an audio device the game goes on silent (the headless engine records).
        if (auto sound = engine::sdl::SdlSoundBackend::create())
            engine::SoundEngine::getInstance()->setImplementation(std::move(sound));
    }

    app_ = std::make_unique<AppDelegate>();
    if (!app_->applicationDidFinishLaunching(options_.seed)) {
        std::cerr << "ostrevale: the first scene could not be built\n";
        return false;
    }
    return true;
}

void DesktopApp::handleHostEvents() {
    if (window_) {
        // The window also starts and stops text input as edit boxes take the focus.
        window_->pollEvents();
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Backend* backend = director->getBackend();
    if (!backend) return;
    for (engine::InputEvent event; backend->pollEvent(event);) {
        switch (event.type) {
            case engine::InputEventType::Background: app_->applicationDidEnterBackground(); break;
            case engine::InputEventType::Foreground: app_->applicationWillEnterForeground(); break;
            case engine::InputEventType::Quit: quit_ = true; break;
            default: director->handleInputEvent(event); break;
        }
    }
}

void DesktopApp::runFrame() {
    handleHostEvents();
    engine::Director* director = engine::Director::getInstance();
    director->step();
    game::Clock::advance(director->getAnimationInterval());
    // Settings writes a lock refused are tried again about once a second.
    if (++frameCount_ % kRetryFrames == 0) host_->settings().retryPending();
}

bool DesktopApp::saveScreenshot(const std::string& path) {
    if (window_) return window_->saveScreenshot(path);
    engine::Image image;
    bool painted = false;
    if (headless_) {
        // The screen as it stands, painted once again without a step.
        headless_->setPaintFrames(true);
        engine::Director::getInstance()->draw();
        painted = headless_->readPixels(image);
        headless_->setPaintFrames(false);
    }
    if (!painted) {
        engine::log("screenshot: the backend keeps no picture of the screen");
        return false;
    }
    if (!image.savePng(path)) {
        engine::log("screenshot: cannot write ", path);
        return false;
    }
    return true;
}

int DesktopApp::run() {
    if (!start()) return 1;
    engine::Director* director = engine::Director::getInstance();
    int status = 0;

    if (!options_.script.empty()) {
        DriverContext context;
        context.runFrame = [this] { runFrame(); };
        context.pendingRequests = [] { return engine::HttpClient::getInstance()->pendingCount(); };
        context.sceneNumber = [] { return nSceneNumNow; };
        context.screenshot = [this](const std::string& path) { return saveScreenshot(path); };
        context.setTime = [](long long epoch) { game::Clock::setFixed(epoch); };
        context.settings = &host_->settings();
        ScriptDriver driver(context);
        if (!driver.runFile(options_.script)) {
            std::cerr << "ostrevale: " << driver.error() << "\n";
            status = 1;
        }
    } else {
        using clock = std::chrono::steady_clock;
        auto next = clock::now();
        while (!quit_ && !director->hasEnded()) {
            runFrame();
            // Paced to the frame interval, headless too: without a script the
            // game runs until it ends, at the speed a player would see.
            next += std::chrono::microseconds(static_cast<long>(director->getAnimationInterval() * 1e6));
            const auto now = clock::now();
            if (next > now) std::this_thread::sleep_until(next);
            else next = now;
        }
    }

    if (!options_.screenshotOnExit.empty() && !saveScreenshot(options_.screenshotOnExit)) status = 1;
    return status;
}

}  // namespace host
