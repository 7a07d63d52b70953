// The director: frame loop, scene switching, sizes and input routing.
#include "engine/Director.h"

#include <algorithm>

#include "engine/ActionManager.h"
#include "engine/EditBox.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"

namespace engine {
namespace {

// Drives the game frame by frame: step() runs the frame-start hooks, the actions and the
// scheduler, applies a waiting scene change, draws, and drains the autorelease pool. A scene asked
// for while another runs waits in nextScene_ until that point, so the old one is not torn down in
// the middle of its own callbacks. Input events are turned into design coordinates for the touch
// dispatcher, or go to the keypad dispatcher or the focused edit box. Drawing and touch conversion
// share the transform built from updateScale()'s factors, so touches land where things are drawn.
void drainPool() {
    // Releasing may hand more objects to the pool (a destroyed node's actions);
    // a few passes settle it.
    for (int pass = 0; pass < 16 && AutoreleasePool::shared().size() > 0; ++pass) AutoreleasePool::shared().drain();
}

}  // namespace

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {}

Director* Director::getInstance() {
    // Never destroyed: nodes still alive at exit must not outlive their director.
    static Director* instance = new Director();
    return instance;
}

void Director::resetForTests() {
    Director* d = getInstance();
    // Purging comes first, so that the exit callbacks still run with the old sizes and backend.
    d->purge();
    d->reset();
}

void Director::reset() {
    backend_ = nullptr;
    clearColor_ = {0, 0, 0, 255};
    interval_ = 1.0 / 60;
    animating_ = true;
    ended_ = false;
    inStep_ = false;
    frames_ = 0;
    lastQuads_ = 0;
    frameSize_ = {480, 320};
    designSize_ = {480, 320};
    designSet_ = false;
    policy_ = ResolutionPolicy::NoBorder;
    // The scale factors derive from the sizes and policy set above and must be recomputed after
    // them.
    updateScale();
}

// --- scenes ---------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("runWithScene: no scene");
        return;
    }
    // Only the first scene starts at once; with one running, the call becomes a replacement at the
    // next switch point in step().
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    runningScene_ = scene;
    scene->onEnter();
    if (runningScene_.get() == scene) scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("replaceScene: no scene");
        return;
    }
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // Several requests before the switch overwrite each other, and the last one wins.
    nextScene_ = scene;
}

void Director::applyNextScene() {
    RefPtr<Scene> old = runningScene_;
    RefPtr<Scene> next = nextScene_;
    // Cleared before the callbacks below, so a scene requested from onExit() or onEnter() is kept
    // and applied in the next frame.
    nextScene_.reset();
    // Asking for the scene that already runs leaves it alone, with no exit or enter calls.
    if (old == next) return;
    if (old) {
        old->onExit();
        old->cleanup();
    }
    // Fingers still down belonged to the old scene. With their records gone, handleTouch() ignores
    // their later moves and ends.
    touches_.clear();
    runningScene_ = next;
    next->onEnter();
    if (runningScene_ == next) next->onEnterTransitionDidFinish();
    // old goes here: destroyed unless someone else keeps it.
}

void Director::purge() {
    nextScene_.reset();
    if (runningScene_) {
        RefPtr<Scene> old = runningScene_;
        // Cleared before the exit calls, so their callbacks find no running scene, while old keeps
        // it alive.
        runningScene_.reset();
        old->onExit();
        old->cleanup();
    }
    focused_ = nullptr;
    touches_.clear();
    drainPool();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    touchDispatcher_->removeAllHandlers();
    keypadDispatcher_->removeAll();
    NotificationCenter::getInstance()->removeAll();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    // A second drain is needed because removeAllActions() hands the nodes it drops to the
    // autorelease pool.
    drainPool();
}

// --- frame loop -------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

uint64_t Director::addFrameStartHook(std::function<void()> hook) {
    if (!hook) return 0;
    const uint64_t id = nextHookId_++;
    // Each hook lives behind its own pointer, so it stays in place when a running hook adds
    // another and the vector grows.
    frameStartHooks_.push_back(std::make_unique<FrameHook>(FrameHook{id, std::move(hook), false}));
    return id;
}

void Director::removeFrameStartHook(uint64_t id) {
    for (auto& hook : frameStartHooks_)
        if (hook->id == id) hook->removed = true;
    // During a step the hook is only marked, since step() may be walking the list; it is erased
    // there after the loop.
    if (!inStep_) std::erase_if(frameStartHooks_, [](const auto& h) { return h->removed; });
}

void Director::step(double dt) {
    // A callback that calls step() again gets nothing, so frames do not nest.
    if (!animating_ || inStep_) return;
    if (dt < 0) dt = 0;
    inStep_ = true;
    ++frames_;
    // Hooks added by a hook run from the next frame on.
    const size_t hookCount = frameStartHooks_.size();
    for (size_t i = 0; i < hookCount; ++i) {
        FrameHook* hook = frameStartHooks_[i].get();
        if (!hook->removed) hook->function();
    }
    std::erase_if(frameStartHooks_, [](const auto& h) { return h->removed; });
    actionManager_->update(dt);
    scheduler_->update(dt);
    // Comes after the hooks, actions and scheduler, which may all request a scene, and before
    // draw(), so the new scene shows in this same frame.
    if (nextScene_) applyNextScene();
    draw();
    inStep_ = false;
    // Drained last, so objects autoreleased during the frame live until its callbacks and drawing
    // are over.
    drainPool();
}

void Director::draw() {
    // Without a backend the frame still runs its hooks, actions and scheduler; only drawing is
    // left out.
    if (!backend_) return;
    Renderer renderer(*backend_, getDesignToWindowTransform());
    backend_->beginFrame(clearColor_);
    if (runningScene_) runningScene_->visit(renderer, AffineTransform::identity(), 255);
    backend_->endFrame();
    lastQuads_ = renderer.getQuadCount();
}

void Director::setBackend(Backend* backend) {
    backend_ = backend;
    if (backend) {
        Size size = backend->getFrameSize();
        // A backend that reports no usable size leaves the current frame size in force.
        if (size.width > 0 && size.height > 0) setFrameSize(size.width, size.height);
    }
}

// --- sizes --------------------------------------------------------------------------

void Director::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        log("frame size refused: ", width, "x", height);
        return;
    }
    frameSize_ = {width, height};
    // Until a design size is set it follows the frame, which keeps the scale at 1.
    if (!designSet_) designSize_ = frameSize_;
    updateScale();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("design resolution refused: ", width, "x", height);
        return;
    }
    designSize_ = {width, height};
    designSet_ = true;
    policy_ = policy;
    updateScale();
}

// For a 960x480 frame and a 480x320 design, sx is 2 and sy is 1.5. NoBorder takes 2 and cuts off
// 160 pixels of height; ShowAll takes 1.5 and leaves 120 pixels free on either side; ExactFit uses
// both and distorts.
void Director::updateScale() {
    const float sx = frameSize_.width / designSize_.width;
    const float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::ExactFit:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
    }
}

Size Director::getVisibleSize() const {
    // With NoBorder part of the design area can fall outside the frame: 960x480 at scale 2 shows
    // 480x240 of a 480x320 design.
    if (policy_ == ResolutionPolicy::NoBorder) return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
    return designSize_;
}

Vec2 Director::getVisibleOrigin() const {
    if (policy_ != ResolutionPolicy::NoBorder) return {};
    Size visible = getVisibleSize();
    // The cut is shared equally by both sides: 320 high with 240 visible starts at y 40.
    return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
}

AffineTransform Director::getDesignToWindowTransform() const {
    // The design area, scaled, centred on the frame (bottom-up), then y flipped.
    const float offX = (frameSize_.width - designSize_.width * scaleX_) / 2;
    const float offY = (frameSize_.height - designSize_.height * scaleY_) / 2;
    // In the same NoBorder example offY is -80, so design y 40 maps to 560 - 80 = 480, the bottom
    // edge of the window, and y 280 maps to 0, the top.
    return AffineTransform{scaleX_, 0, 0, -scaleY_, offX, frameSize_.height - offY};
}

Vec2 Director::convertDesignToWindow(const Vec2& design) const { return getDesignToWindowTransform().apply(design); }

Vec2 Director::convertWindowToDesign(const Vec2& window) const {
    return getDesignToWindowTransform().inverse().apply(window);
}

// --- input ----------------------------------------------------------------------------

void Director::handleTouch(TouchPhase phase, int id, const Vec2& designPoint) {
    auto state = std::find_if(touches_.begin(), touches_.end(), [id](const TouchState& t) { return t.id == id; });
    if (phase == TouchPhase::Began) {
        if (state != touches_.end()) {
            // A lost end: finish the old touch before starting again.
            Touch old(id, state->last, state->last, state->start);
            // The old touch was copied first, because erasing invalidates state.
            touches_.erase(state);
            touchDispatcher_->dispatch(TouchPhase::Cancelled, old);
        }
        // Focus is dropped before the handlers see the touch, so a tap outside the box ends
        // editing first.
        if (focused_ && !focused_->containsWorldPoint(designPoint)) setFocusedEditBox(nullptr);
        touches_.push_back({id, designPoint, designPoint});
        touchDispatcher_->dispatch(phase, Touch(id, designPoint, designPoint, designPoint));
        return;
    }
    if (state == touches_.end()) return;  // never began (or the scene changed meanwhile)
    // Built before the stored point is overwritten: from (10,10) to (14,10) the delta is (4,0).
    Touch touch(id, designPoint, state->last, state->start);
    if (phase == TouchPhase::Moved)
        state->last = designPoint;
    else
        touches_.erase(state);
    // Dispatched last, since a handler may change touches_ and so invalidate state.
    touchDispatcher_->dispatch(phase, touch);
}

void Director::handleWindowTouch(TouchPhase phase, int id, const Vec2& windowPoint) {
    handleTouch(phase, id, convertWindowToDesign(windowPoint));
}

void Director::handleKey(KeyCode key) { keypadDispatcher_->dispatch(key); }

void Director::handleTextInput(std::string_view utf8) {
    if (!focused_) return;
    // Holds the box through the call, even if a callback drops the focus and the other references
    // to it.
    RefPtr<EditBox> box(focused_);
    box->insertText(utf8);
}

void Director::handleBackspace() {
    if (!focused_) return;
    RefPtr<EditBox> box(focused_);
    box->deleteBackward();
}

void Director::handleReturn() {
    if (!focused_) return;
    RefPtr<EditBox> box(focused_);
    box->insertReturn();
}

void Director::handleInputEvent(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::TouchBegan:
            handleWindowTouch(TouchPhase::Began, event.touchId, event.point);
            break;
        case InputEventType::TouchMoved:
            handleWindowTouch(TouchPhase::Moved, event.touchId, event.point);
            break;
        case InputEventType::TouchEnded:
            handleWindowTouch(TouchPhase::Ended, event.touchId, event.point);
            break;
        case InputEventType::TouchCancelled:
            handleWindowTouch(TouchPhase::Cancelled, event.touchId, event.point);
            break;
        case InputEventType::KeyBack:
            handleKey(KeyCode::Back);
            break;
        case InputEventType::KeyMenu:
            handleKey(KeyCode::Menu);
            break;
        case InputEventType::TextInput:
            handleTextInput(event.text);
            break;
        case InputEventType::Backspace:
            handleBackspace();
            break;
        case InputEventType::Return:
            handleReturn();
            break;
        case InputEventType::Resized:
            setFrameSize(event.size.width, event.size.height);
            break;
        case InputEventType::Background:
        case InputEventType::Foreground:
        case InputEventType::Quit:
            break;  // the host decides what these mean
    }
}

void Director::setFocusedEditBox(EditBox* box) {
    if (box == focused_) return;
    RefPtr<EditBox> old(focused_);
    RefPtr<EditBox> next(box);
    // Set before the callbacks, so that focusLost() already sees the new focus and may change it
    // again.
    focused_ = box;
    if (old) old->focusLost();
    // Skipped when focusLost() moved the focus elsewhere, so a box that no longer has it is not
    // told it gained it.
    if (next && focused_ == next.get()) next->focusGained();
}

}  // namespace engine
