// The director owns the frame loop and the running scene.
//
// One frame (step): frame-start hooks, then (unless the animation is stopped)
// actions and the scheduler, then the pending scene switch, drawing when a
// backend is attached, and last the deferred-release pool is drained. The host
// calls step once per frame; tests call it with the fixed 1/60 s.
//
// Sizes: the frame is the window in pixels; the design resolution is the
// coordinate space of the game. With the no-border policy the design area is
// scaled uniformly by max(frameW/designW, frameH/designH) until it covers the
// frame; what overflows is cropped evenly on both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Backend.h"
#include "engine/Geometry.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

namespace engine {

class ActionManager;
class EditBox;
class Scene;
class Scheduler;
class TouchDispatcher;

enum class ResolutionPolicy {
    NoBorder,  // cover the frame, crop the overflow
    ShowAll,   // fit inside the frame, letterbox
    ExactFit,  // stretch each axis
};

class Director {
public:
    static Director* getInstance();
    // Back to the state of a fresh start: releases the scenes, empties the
    // texture, sprite-frame and notification caches, drops every action, timer,
    // handler and focus, restores the default sizes and interval, drains the
    // pool. Frame-start hooks stay: they belong to process-wide services.
    static void resetForTests();

    // --- scenes ------------------------------------------------------------
    // Makes the scene the running one at once (onEnter, then
    // onEnterTransitionDidFinish).
    void runWithScene(Scene* scene);
    // The switch happens at the safe point of the next frame (or of this one
    // when called from an update): the old scene gets onExit and cleanup and is
    // released; it is destroyed unless someone else retains it.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    Scene* getNextScene() const { return nextScene_.get(); }

    // Asks the host to end the application; the host checks hasEnded().
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    // End of the application: the running and next scenes exit and are released,
    // the caches are emptied and the pool drained.
    void purge();

    // --- frame loop --------------------------------------------------------
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    // While stopped, step() runs nothing (the application is in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // One frame of dt seconds; step() uses the animation interval.
    void step(double dt);
    void step() { step(interval_); }
    // Draws the running scene through the backend again without a step (a
    // backend that paints only on demand, for a screenshot).
    void draw();
    uint64_t getTotalFrames() const { return frames_; }
    // Runs at the start of every frame, before anything else (the HTTP client
    // hands its answers over here, on the game thread). The id removes it again.
    uint64_t addFrameStartHook(std::function<void()> hook);
    void removeFrameStartHook(uint64_t id);

    // --- sizes -------------------------------------------------------------
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design resolution (the frame size until one is set).
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Window pixels (top-left origin, y down) to design units and back.
    Vec2 convertWindowToDesign(const Vec2& window) const;
    Vec2 convertDesignToWindow(const Vec2& design) const;
    // The design-to-window transform used for drawing.
    AffineTransform getDesignToWindowTransform() const;

    // --- services ----------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    // Not owned; null for no drawing. The frame size follows the backend's.
    void setBackend(Backend* backend);
    Backend* getBackend() const { return backend_; }
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    // Quads drawn in the last frame.
    size_t getLastQuadCount() const { return lastQuads_; }

    // --- input (data pushed in by the host or the script driver) -----------
    void handleTouch(TouchPhase phase, int id, const Vec2& designPoint);
    void handleWindowTouch(TouchPhase phase, int id, const Vec2& windowPoint);
    void handleKey(KeyCode key);
    // Text goes to the focused edit box; nothing happens without one.
    void handleTextInput(std::string_view utf8);
    void handleBackspace();
    void handleReturn();
    // Touches, keys, text and resizes; Background/Foreground/Quit are the host's.
    void handleInputEvent(const InputEvent& event);

    // The edit box that receives typed text (one at a time); see EditBox.
    EditBox* getFocusedEditBox() const { return focused_; }
    void setFocusedEditBox(EditBox* box);

private:
    Director();
    void applyNextScene();
    void updateScale();
    void reset();

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    struct FrameHook {
        uint64_t id;
        std::function<void()> function;
        bool removed;
    };
    std::vector<std::unique_ptr<FrameHook>> frameStartHooks_;  // stable while called
    uint64_t nextHookId_ = 1;
    struct TouchState {
        int id;
        Vec2 start;
        Vec2 last;
    };
    std::vector<TouchState> touches_;
    EditBox* focused_ = nullptr;
    Backend* backend_ = nullptr;
    Color4B clearColor_{0, 0, 0, 255};
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    bool ended_ = false;
    bool inStep_ = false;
    uint64_t frames_ = 0;
    size_t lastQuads_ = 0;
    Size frameSize_{480, 320};
    Size designSize_{480, 320};
    bool designSet_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1;
    float scaleY_ = 1;
};

}  // namespace engine
