// The game behind the C entry points: one run at a time, owned here, driven
// from the thread that launched it.
#include "host/jni/OstrevaleEntry.h"

#include <memory>
#include <thread>

#include "curl/CurlTransport.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/FontCache.h"
#include "engine/HttpClient.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "game/core/AppDelegate.h"
#include "game/core/Clock.h"
#include "headless/HeadlessBackend.h"
#include "ttf/TtfFontProvider.h"

namespace {

// Keeps the state of the one game run and steers the engine's shared services around it. A launch
// sets up files, network, fonts and a backend in that order, then builds the app; a non-null app
// is what marks the game as running. Frames, input and background changes first pass onGameThread,
// which compares the caller with the thread stored at launch. ostrevale_end takes the run apart,
// and a failed launch uses it as well.
struct Run {
    engine::Backend* backend = nullptr;  // the host's, if it gave one
    std::unique_ptr<engine::HeadlessBackend> headless;
    std::unique_ptr<AppDelegate> app;
    std::thread::id thread;
};

Run& run() {
    static Run r;
    return r;
}

// The game's state belongs to one thread; a call from any other is dropped.
bool onGameThread(const char* what) {
    // The app is tested first because the stored thread means nothing before a launch. Calls made
    // with no game running are dropped silently; only a wrong thread is logged.
    Run& r = run();
    if (!r.app) return false;
    if (std::this_thread::get_id() == r.thread) return true;
    engine::log(what, " ignored: not on the game thread");
    return false;
}

void touch(engine::TouchPhase phase, int id, float x, float y) {
    if (!onGameThread("touch")) return;
    engine::Director::getInstance()->handleWindowTouch(phase, id, {x, y});
}

void key(engine::KeyCode code) {
    if (!onGameThread("key")) return;
    engine::Director::getInstance()->handleKey(code);
}

}  // namespace

namespace host::jni {

void useBackend(engine::Backend* backend) {
    // Read only at launch, so a change made during a run counts from the next one. The pointer is
    // not owned, and it survives ostrevale_end.
    run().backend = backend;
}

}  // namespace host::jni

extern "C" {

int ostrevale_launch(const char* data_dir, const char* writable_dir, int width, int height) {
    Run& r = run();
    // Refusals come before any service is touched, so a running game keeps its folders and
    // backend.
    if (r.app || width <= 0 || height <= 0) return 0;
    engine::FileSystem* files = engine::FileSystem::getInstance();
    files->setDataFolder(data_dir ? data_dir : "");
    files->setWritablePath(writable_dir ? writable_dir : "");

    engine::HttpClient* http = engine::HttpClient::getInstance();
    // A transport installed earlier is kept; libcurl's global setup runs only when this code
    // supplies its own.
    if (!http->transport()) {
        engine::CurlTransport::globalInit();
        http->setTransport(std::make_unique<engine::CurlTransport>());
    }
    engine::FontCache* fonts = engine::FontCache::getInstance();
    if (!fonts->hasProvider()) {
        // Without a provider the launch still goes on.
        if (auto provider = engine::ttf::TtfFontProvider::create()) fonts->setProvider(std::move(provider));
    }

    const engine::Size frame{static_cast<float>(width), static_cast<float>(height)};
    engine::Director* director = engine::Director::getInstance();
    // The backend has to be in place before the app builds its first scene. The headless one takes
    // the launch size, so 1080 by 1920 gives a frame of those dimensions.
    if (r.backend) {
        director->setBackend(r.backend);
    } else {
        r.headless = std::make_unique<engine::HeadlessBackend>(frame);
        director->setBackend(r.headless.get());
    }
    // Stored before the app starts, since ostrevale_end compares against it if the start fails.
    r.thread = std::this_thread::get_id();
    r.app = std::make_unique<AppDelegate>();
    if (!r.app->applicationDidFinishLaunching()) {
        engine::log("the first scene could not be built");
        // Clears the app too; left set, it would make each later launch look like a second one.
        ostrevale_end();
        return 0;
    }
    return 1;
}

void ostrevale_background(void) {
    if (onGameThread("background")) run().app->applicationDidEnterBackground();
}

void ostrevale_foreground(void) {
    if (onGameThread("foreground")) run().app->applicationWillEnterForeground();
}

int ostrevale_frame(double seconds) {
    if (!onGameThread("frame")) return 0;
    engine::Director* director = engine::Director::getInstance();
    if (director->hasEnded()) return 0;
    // Zero, a negative value and NaN all fail this comparison and fall back to the frame interval;
    // 0.02 is used as given.
    const double step = seconds > 0 ? seconds : director->getAnimationInterval();
    director->step(step);
    game::Clock::advance(step);
    // Asked again because this very step may have ended the game, and the host should learn it now
    // rather than one frame later.
    return director->hasEnded() ? 0 : 1;
}

void ostrevale_touch_down(int id, float x, float y) {
    touch(engine::TouchPhase::Began, id, x, y);
}

void ostrevale_touch_move(int id, float x, float y) {
    touch(engine::TouchPhase::Moved, id, x, y);
}

void ostrevale_touch_up(int id, float x, float y) {
    touch(engine::TouchPhase::Ended, id, x, y);
}

void ostrevale_key_back(void) {
    key(engine::KeyCode::Back);
}

void ostrevale_key_menu(void) {
    key(engine::KeyCode::Menu);
}

void ostrevale_end(void) {
    Run& r = run();
    // The thread matters only while an app exists; without one the teardown below runs from any
    // thread.
    if (r.app && std::this_thread::get_id() != r.thread) {
        engine::log("end ignored: not on the game thread");
        return;
    }
    // The game ends before the services it leans on.
    r.app.reset();
    engine::HttpClient::getInstance()->shutdown();
    // The director must let go of the backend before the headless one is freed, or it would keep a
    // dangling pointer.
    engine::Director::getInstance()->setBackend(nullptr);
    r.headless.reset();
}

}  // extern "C"
