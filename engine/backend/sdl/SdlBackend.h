// The desktop backend: an SDL2 window and renderer that show the director's
// frames, feed it mouse, finger and keyboard input, and write screenshots; or,
// offscreen, the software renderer on a memory surface (no display needed).
// Labels reach it as textures drawn by the font provider (ttf/), as headless.
//
// Use:
//   auto backend = engine::sdl::SdlBackend::create(options);   // null on failure (logged)
//   engine::Director::getInstance()->setBackend(backend.get());
//   backend->setBackgroundCallback(...); backend->setForegroundCallback(...);
//   while (!director->hasEnded() && !backend->isQuitRequested()) backend->runFrame();
//   backend->saveScreenshot("shot.png");                          // the last finished frame
//
// Keys the backend keeps for itself: Alt+Enter and F11 toggle fullscreen, F12
// writes a screenshot into the screenshot folder (the preference folder).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Image.h"
#include "sdl/SdlInput.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {
class EditBox;
}

namespace engine::sdl {

class SdlImeOverlay;
class SdlTextureStore;

class SdlBackend : public Backend {
public:
    struct Options {
        int width = 960;  // window points (offscreen: pixels)
        int height = 640;
        bool fullscreen = false;
        bool resizable = true;
        // No window: the software renderer draws into a memory surface.
        bool offscreen = false;
        // Skip the accelerated renderer (it is also the fallback when that fails).
        bool software = false;
        bool vsync = true;
        // runFrame sleeps to keep the director's frame interval (never
        // offscreen, where frames run as fast as they can).
        bool paced = true;
        std::string title = "Ostrevale";
        // Where F12 writes; empty: the engine's writable (preference) folder.
        std::string screenshotFolder;
    };

    // Null (with a log line) when SDL, the window or the renderer cannot be set up.
    static std::unique_ptr<SdlBackend> create(const Options& options);
    // Detaches itself from the director if still attached.
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The engine's backend interface.
    // Renderer output in pixels (larger than the window on high-DPI screens).
    Size getFrameSize() const override;
    void beginFrame(const Color4B& clear) override;
    void drawQuad(const Quad& quad) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;
    void endFrame() override;
    // The last finished frame, opaque RGBA; false before the first one and
    // while a frame is being drawn.
    bool readPixels(Image& out) override;
    // Reads SDL's queue; the backend's own keys and window changes are dealt
    // with here and never come out.
    bool pollEvent(InputEvent& event) override;

    // The host's frame loop.
    // Hands every pending event to the director; background, foreground and
    // quit go to the callbacks instead. Starts and stops SDL text input as an
    // edit box gains and loses the focus.
    void pollEvents();
    // pollEvents, one director step, then (when paced) the wait for the next frame.
    void runFrame();
    bool isQuitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }
    // Called once for each change of state; the game's handlers go here.
    void setBackgroundCallback(std::function<void()> callback) { onBackground_ = std::move(callback); }
    void setForegroundCallback(std::function<void()> callback) { onForeground_ = std::move(callback); }
    // Called when the user closes the window (isQuitRequested is then true).
    void setQuitCallback(std::function<void()> callback) { onQuit_ = std::move(callback); }
    bool isInBackground() const { return input_.isInBackground(); }

    // Screenshots.
    // Writes the last finished frame as a PNG; false (logged) when there is
    // none or the file cannot be written.
    bool saveScreenshot(const std::string& path);
    // A new time-stamped file in the screenshot folder; its path, or "" on failure.
    std::string saveScreenshotToFolder();

    // The window.
    bool isOffscreen() const { return window_ == nullptr; }
    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    // Window points (offscreen: the surface in pixels); the director hears the new frame size.
    void setWindowSize(int width, int height);
    // Window points to frame pixels (1 unless the screen is high-DPI).
    Vec2 getPixelsPerPoint() const;
    // The SDL renderer's name ("software", "opengl", ...).
    std::string getRendererName() const;
    // Drops every uploaded texture (what a device reset forces); they are
    // uploaded again as they are drawn.
    void resetTextures();
    size_t getTextureCount() const;
    uint64_t getTextureUploadCount() const;

    // Opens an address in the desktop's browser through SDL; false on failure.
    static bool openUrl(const std::string& url);

private:
    SdlBackend() = default;
    bool init(const Options& options);
    bool createOffscreenSurface(int width, int height);
    void rendererReady();
    bool readRenderer(Image& out);
    bool ensureFrameTarget();
    void applyClip();
    void frameSizeChanged();
    void updateTextInput();
    void pumpEvents();
    void runCommand(SdlInput::Command command);

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen only
    SDL_Renderer* renderer_ = nullptr;
    Size frameSize_;  // renderer output in pixels
    // In a window the frame is drawn here and copied to the screen, so the last
    // finished frame can still be read after it was shown.
    SDL_Texture* frameTarget_ = nullptr;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    bool useTarget_ = false;
    bool hasFrame_ = false;
    bool inFrame_ = false;
    Image lastFrame_;  // kept only without render targets
    std::shared_ptr<SdlTextureStore> textures_;
    std::unique_ptr<SdlImeOverlay> imeOverlay_;
    SdlInput input_;
    std::deque<InputEvent> pending_;
    struct ClipRect {
        int x0, y0, x1, y1;
    };
    std::vector<ClipRect> clips_;
    bool clipEmpty_ = false;
    EditBox* textBox_ = nullptr;  // the box text input was started for; compared, never used
    bool quit_ = false;
    double nextFrameAt_ = 0;  // seconds on SDL's performance counter
    std::function<void()> onBackground_;
    std::function<void()> onForeground_;
    std::function<void()> onQuit_;
    bool sdlVideo_ = false;  // which subsystems this backend started
    bool sdlEvents_ = false;
};

}  // namespace engine::sdl
