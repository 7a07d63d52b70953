// SDL2 window, renderer and input for the director; an offscreen software
// renderer when there is no display.
#include "sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "sdl/SdlImeOverlay.h"
#include "sdl/SdlTextureStore.h"

namespace engine::sdl {
namespace {

// Draws the director's quads through an SDL renderer, either in a window or on a memory surface,
// and turns SDL events into input for the director. runFrame ties it together: it delivers input,
// steps the director and, for a paced window, sleeps until the next frame is due. Quads are
// accepted only between beginFrame and endFrame. Where the window's renderer supports it, a frame
// is painted into a texture first and then copied to the window, so the finished picture can still
// be read afterwards. Translated events wait in one queue, which size changes join too.
double nowSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

}  // namespace

// When init fails halfway, the destructor releases what was already made; it tests each handle and
// subsystem flag for that reason.
std::unique_ptr<SdlBackend> SdlBackend::create(const Options& options) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    if (!backend->init(options)) return nullptr;
    return backend;
}

bool SdlBackend::init(const Options& options) {
    options_ = options;
    if (options_.width <= 0 || options_.height <= 0) {
        log("SDL backend: bad window size ", options_.width, "x", options_.height);
        return false;
    }
    // Touches and mouse clicks each arrive once, as themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The system shows its own candidate list; the text being composed is drawn by imeOverlay_ in
    // endFrame.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");

    // Offscreen needs only SDL's event subsystem, so it works without a display.
    if (options_.offscreen) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            log("SDL events unavailable: ", SDL_GetError());
            return false;
        }
        sdlEvents_ = true;
        if (!createOffscreenSurface(options_.width, options_.height)) return false;
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("SDL video unavailable: ", SDL_GetError());
            return false;
        }
        sdlVideo_ = true;
        // With high DPI allowed, the renderer may have more pixels than the window has points.
        // Frame sizes are therefore read from the renderer, and getPixelsPerPoint gives the ratio.
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height, flags);
        if (!window_) {
            log("SDL window could not be created: ", SDL_GetError());
            return false;
        }
        if (!options_.software) {
            Uint32 rendererFlags =
                SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
            if (!renderer_) log("accelerated renderer unavailable (", SDL_GetError(), "), using software");
        }
        // Reached with no renderer either because software was asked for or because the
        // accelerated one failed.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            log("SDL renderer could not be created: ", SDL_GetError());
            return false;
        }
        useTarget_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
        // SDL starts with text input on; it belongs to a focused edit box only.
        SDL_StopTextInput();
        rendererReady();
    }
    // Takes the size actually obtained, which may differ from the one requested.
    frameSizeChanged();
    return true;
}

// The new surface and renderer are both complete before the old pair is touched, so a failure
// leaves the backend drawing as before.
bool SdlBackend::createOffscreenSurface(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("offscreen surface could not be created: ", SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("offscreen renderer could not be created: ", SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    // Uploaded textures belong to the old renderer: drop them before it goes.
    imeOverlay_.reset();
    textures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // The surface goes after the renderer that draws into it.
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = surface;
    renderer_ = renderer;
    // Nothing has been drawn on the new surface yet, so readPixels refuses until a frame ends.
    hasFrame_ = false;
    rendererReady();
    return true;
}

// Runs once for each new renderer, because uploaded textures cannot move from one renderer to
// another.
void SdlBackend::rendererReady() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    textures_ = SdlTextureStore::create(renderer_);
    imeOverlay_ = std::make_unique<SdlImeOverlay>();
}

// Teardown runs from user to owner: the director lets go of this backend, then textures go before
// their renderer, the renderer before its surface or window, and the SDL subsystems last.
SdlBackend::~SdlBackend() {
    Director* director = Director::getInstance();
    if (director->getBackend() == this) director->setBackend(nullptr);
    if (textBox_ && window_) SDL_StopTextInput();
    imeOverlay_.reset();
    textures_.reset();
    if (frameTarget_) SDL_DestroyTexture(frameTarget_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (sdlEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

Size SdlBackend::getFrameSize() const {
    return frameSize_;
}

// A window 800 points wide with 1600 pixels of output gives 2. Without a window, or while a size
// is zero, it gives 1, so callers can divide by the result.
Vec2 SdlBackend::getPixelsPerPoint() const {
    if (!window_) return {1, 1};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0) return {1, 1};
    return {frameSize_.width / float(ww), frameSize_.height / float(wh)};
}

void SdlBackend::frameSizeChanged() {
    int w = 0, h = 0;
    // During a frame in a window both sizes stay 0 and the function returns, because SDL would
    // report the size of the current render target instead of the window's.
    if (surface_) {
        w = surface_->w;
        h = surface_->h;
    } else if (renderer_ && !inFrame_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    if (w <= 0 || h <= 0) return;
    const Size size{float(w), float(h)};
    // Repeated notices of one size stop here, so the director is told and a Resized event queued
    // only on a real change.
    if (size == frameSize_) return;
    frameSize_ = size;
    Director* director = Director::getInstance();
    if (director->getBackend() == this) director->setFrameSize(size.width, size.height);
    InputEvent resized;
    resized.type = InputEventType::Resized;
    resized.size = size;
    pending_.push_back(std::move(resized));
}

void SdlBackend::setWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (window_) {
        SDL_SetWindowSize(window_, width, height);
    } else if (!inFrame_) {
        // A surface cannot be resized, so it is replaced. In the middle of a frame the request is
        // ignored, since the renderer in use would be destroyed.
        createOffscreenSurface(width, height);
    }
    frameSizeChanged();
}

bool SdlBackend::isFullscreen() const {
    // SDL's desktop fullscreen flag includes this bit, so the test covers the mode setFullscreen
    // uses.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::setFullscreen(bool fullscreen) {
    if (!window_ || fullscreen == isFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log("fullscreen could not be changed: ", SDL_GetError());
    frameSizeChanged();
}

std::string SdlBackend::getRendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

bool SdlBackend::ensureFrameTarget() {
    const int w = int(frameSize_.width);
    const int h = int(frameSize_.height);
    if (frameTarget_ && targetWidth_ == w && targetHeight_ == h) return true;
    if (frameTarget_) SDL_DestroyTexture(frameTarget_);
    frameTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frameTarget_) {
        log("frame target unavailable (", SDL_GetError(), "), drawing straight to the window");
        return false;
    }
    // The copy to the window must replace its pixels; blending would let the frame's alpha mix in
    // what was there before.
    SDL_SetTextureBlendMode(frameTarget_, SDL_BLENDMODE_NONE);
    targetWidth_ = w;
    targetHeight_ = h;
    // A new texture holds no finished picture, so the previous frame can no longer be read.
    hasFrame_ = false;
    return true;
}

void SdlBackend::beginFrame(const Color4B& clear) {
    inFrame_ = true;
    clips_.clear();
    clipEmpty_ = false;
    // One failure turns the target off for later frames too; endFrame then keeps a copy of each
    // frame instead.
    if (useTarget_ && !ensureFrameTarget()) useTarget_ = false;
    if (useTarget_) SDL_SetRenderTarget(renderer_, frameTarget_);
    // Comes after the switch of target, so that no clip left on it cuts the new frame's quads.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlBackend::drawQuad(const Quad& quad) {
    if (!inFrame_ || clipEmpty_ || quad.color.a == 0) return;
    SDL_Texture* texture = nullptr;
    if (quad.texture) {
        texture = textures_->textureFor(*quad.texture);
        // Skipped, because a null texture passed on to SDL would paint a solid rectangle in its
        // place.
        if (!texture) return;
    }
    // An upright rectangle gets whole-pixel edges: neighbours (tiles, nine-slice
    // parts) then share their edge exactly, and the software renderer, which
    // truncates rectangles, leaves no seams at fractional scales. Rounding an
    // edge covers the same pixels as a GPU's pixel-centre rule.
    const Vec2* c = quad.corners;
    // Corners run around the quad, so 0-1 and 2-3 are the horizontal edges. A tile from 10.4 to
    // 20.6 is drawn from 10 to 21, and its neighbour starting at 20.6 also starts at 21. Rotated
    // quads keep their fractions, as rounding would bend them.
    const bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
    SDL_Vertex vertices[4];
    const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
    for (int i = 0; i < 4; ++i) {
        vertices[i].position =
            upright ? SDL_FPoint{std::round(c[i].x), std::round(c[i].y)} : SDL_FPoint{c[i].x, c[i].y};
        vertices[i].color = color;
        vertices[i].tex_coord = {quad.uv[i].x, quad.uv[i].y};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
}

// Edges round the same way as upright quads in drawQuad, so both meet on the same pixel. Each
// stored clip is already cut by the ones outside it, so comparing with the last is enough: 50 to
// 150 inside 0 to 100 becomes 50 to 100. With 120 to 150 the result is 120 to 100, which applyClip
// treats as empty.
void SdlBackend::pushClip(const Rect& windowRect) {
    ClipRect clip{int(std::lround(windowRect.getMinX())), int(std::lround(windowRect.getMinY())),
                  int(std::lround(windowRect.getMaxX())), int(std::lround(windowRect.getMaxY()))};
    if (!clips_.empty()) {
        const ClipRect& outer = clips_.back();
        clip = {std::max(clip.x0, outer.x0), std::max(clip.y0, outer.y0), std::min(clip.x1, outer.x1),
                std::min(clip.y1, outer.y1)};
    }
    clips_.push_back(clip);
    applyClip();
}

void SdlBackend::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

void SdlBackend::applyClip() {
    if (clips_.empty()) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const ClipRect& clip = clips_.back();
    // SDL takes an empty rectangle as "no clipping": we draw nothing instead.
    clipEmpty_ = clip.x1 <= clip.x0 || clip.y1 <= clip.y0;
    // SDL keeps its earlier clip here; drawQuad checks clipEmpty_ and draws nothing until a later
    // push or pop changes it.
    if (clipEmpty_) return;
    const SDL_Rect rect{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlBackend::endFrame() {
    if (!inFrame_) return;
    // Clips still open are dropped first, so they cannot cut the composition text. That text is
    // drawn while inFrame_ is still set, because drawQuad refuses quads afterwards.
    clips_.clear();
    applyClip();
    EditBox* box = Director::getInstance()->getFocusedEditBox();
    if (box && !input_.getComposition().empty()) imeOverlay_->draw(*this, input_.getComposition(), *box);
    inFrame_ = false;
    if (window_) {
        if (useTarget_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, frameTarget_, nullptr, nullptr);
        } else if (!readRenderer(lastFrame_)) {
            // Without a target the back buffer is gone after presenting: keep a copy.
            lastFrame_ = Image();
        }
        SDL_RenderPresent(renderer_);
    } else {
        // SDL may batch drawing; flushing gets it onto the surface, where nothing is presented.
        SDL_RenderFlush(renderer_);
    }
    hasFrame_ = true;
}

// The picture comes from the copy kept by endFrame when a window has no target, otherwise from the
// target texture or the surface. An unfinished frame is never returned.
bool SdlBackend::readPixels(Image& out) {
    if (!hasFrame_ || inFrame_) return false;
    if (window_ && !useTarget_) {
        if (lastFrame_.empty()) return false;
        out = lastFrame_;
        return true;
    }
    return readRenderer(out);
}

bool SdlBackend::readRenderer(Image& out) {
    int w = int(frameSize_.width);
    int h = int(frameSize_.height);
    if (useTarget_ && frameTarget_) {
        w = targetWidth_;
        h = targetHeight_;
        SDL_SetRenderTarget(renderer_, frameTarget_);
    }
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    const bool ok =
        w > 0 && h > 0 &&
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) == 0;
    // Restored before the result is checked, so a failed read also leaves the window as the
    // target.
    if (useTarget_ && frameTarget_) SDL_SetRenderTarget(renderer_, nullptr);
    if (!ok) {
        log("frame could not be read: ", SDL_GetError());
        return false;
    }
    // A screen is opaque, whatever alpha the clear colour had.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return out.initWithRgba(w, h, std::move(pixels));
}

void SdlBackend::resetTextures() {
    textures_->dropAll();
    if (frameTarget_) SDL_DestroyTexture(frameTarget_);
    // Cleared so that ensureFrameTarget makes a new texture at the next beginFrame.
    frameTarget_ = nullptr;
    targetWidth_ = targetHeight_ = 0;
    hasFrame_ = false;
}

size_t SdlBackend::getTextureCount() const {
    return textures_->getTextureCount();
}

uint64_t SdlBackend::getTextureUploadCount() const {
    return textures_->getUploadCount();
}

bool SdlBackend::saveScreenshot(const std::string& path) {
    Image frame;
    if (!readPixels(frame)) {
        log("screenshot: no frame to save");
        return false;
    }
    if (!frame.savePng(path)) {
        log("screenshot could not be written: ", path);
        return false;
    }
    log("screenshot written: ", path);
    return true;
}

// Uses the configured folder, or else the writable path. Returns the path written, or an empty
// string on failure.
std::string SdlBackend::saveScreenshotToFolder() {
    std::string folder = options_.screenshotFolder;
    if (folder.empty()) folder = FileSystem::getInstance()->getWritablePath();
    if (folder.empty()) {
        log("screenshot: no folder to write into");
        return {};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    namespace fs = std::filesystem;
    std::error_code ec;
    // An error here is not reported; if the folder is missing, saving the picture fails and is
    // logged.
    fs::create_directories(folder, ec);
    // Two presses in one second get two files.
    fs::path path;
    // The first picture of a second has no suffix, the next one gets -2, then -3.
    for (int n = 1; n < 1000; ++n) {
        const std::string name =
            "screenshot-" + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
        path = fs::path(folder) / name;
        if (!fs::exists(path, ec)) break;
    }
    return saveScreenshot(path.string()) ? path.string() : std::string();
}

void SdlBackend::runCommand(SdlInput::Command command) {
    switch (command) {
        case SdlInput::Command::ToggleFullscreen:
            toggleFullscreen();
            break;
        case SdlInput::Command::Screenshot:
            saveScreenshotToFolder();
            break;
        case SdlInput::Command::ResetTextures:
            resetTextures();
            break;
        case SdlInput::Command::WindowChanged:
            // Measures the size again instead of taking it from the event, so pixels are used and
            // not window points.
            frameSizeChanged();
            break;
        case SdlInput::Command::None:
            break;
    }
}

void SdlBackend::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Built anew for each event, because the command run for the one before may have changed
        // the frame size.
        SdlInput::Context context;
        context.textFocus = Director::getInstance()->getFocusedEditBox() != nullptr;
        context.pixelsPerPoint = getPixelsPerPoint();
        context.frameSize = frameSize_;
        runCommand(input_.translate(event, context, pending_));
    }
}

bool SdlBackend::pollEvent(InputEvent& event) {
    pumpEvents();
    // Checked after pumping, so events queued by frameSizeChanged are delivered even when SDL has
    // none.
    if (pending_.empty()) return false;
    event = std::move(pending_.front());
    pending_.pop_front();
    return true;
}

void SdlBackend::updateTextInput() {
    EditBox* box = Director::getInstance()->getFocusedEditBox();
    // Called often, so it acts only when the focus differs from the box seen last.
    if (box == textBox_) return;
    // A composition belongs to the box it was started in.
    textBox_ = box;
    input_.clearComposition();
    if (!window_) return;
    if (!box) {
        SDL_StopTextInput();
        return;
    }
    // Tell the IME where the box is so its candidate list opens beside it.
    Director* director = Director::getInstance();
    // The box goes from its own coordinates to the design, then to window pixels, and is divided
    // down to the points SDL expects: pixel 300 at a scale of 2 becomes 150.
    const Rect design = box->getNodeToWorldTransform().apply(Rect({0, 0}, box->getContentSize()));
    const Rect pixels = director->getDesignToWindowTransform().apply(design);
    const Vec2 scale = getPixelsPerPoint();
    SDL_Rect rect{int(pixels.getMinX() / scale.x), int(pixels.getMinY() / scale.y),
                  int(pixels.size.width / scale.x), int(pixels.size.height / scale.y)};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlBackend::pollEvents() {
    // Catches a focus change made by the program since the last poll, before the first event is
    // handled.
    updateTextInput();
    Director* director = Director::getInstance();
    InputEvent event;
    while (pollEvent(event)) {
        switch (event.type) {
            case InputEventType::Background:
                if (onBackground_) onBackground_();
                break;
            case InputEventType::Foreground:
                if (onForeground_) onForeground_();
                break;
            case InputEventType::Quit:
                // The loop carries on after this, so events queued behind the quit are still
                // delivered.
                quit_ = true;
                if (onQuit_) onQuit_();
                break;
            default:
                director->handleInputEvent(event);
                break;
        }
        // A tap may have focused or unfocused a box: later keys must see that.
        updateTextInput();
    }
}

void SdlBackend::runFrame() {
    // Input comes before the step, so this step already sees its effects.
    pollEvents();
    Director* director = Director::getInstance();
    director->step();
    if (!window_ || !options_.paced) return;
    // Frames are due at fixed times, so lateness does not add up. With an interval of 0.016, a
    // frame due at 10.000 and finished at 10.004 puts the next at 10.016, leaving a wait of 0.012.
    const double interval = director->getAnimationInterval();
    const double now = nowSeconds();
    // A fixed schedule of frame times; after a long stall start afresh rather than hurry.
    nextFrameAt_ =
        (nextFrameAt_ == 0 || now - nextFrameAt_ > 0.25) ? now + interval : nextFrameAt_ + interval;
    const double wait = nextFrameAt_ - nowSeconds();
    // A late frame gives a negative wait, which must not reach the unsigned cast. Fractions of a
    // millisecond are cut off, and the next wait is again measured against the schedule.
    if (wait > 0) SDL_Delay(Uint32(wait * 1000));
}

bool SdlBackend::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        log("address could not be opened: ", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
