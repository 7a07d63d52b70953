// Turns SDL events into the engine's input events: the mouse and fingers as
// touches (in frame pixels), Escape/Backspace as Back, F1 as the menu key,
// typed text and IME composition for the focused edit box, minimise and
// restore as background and foreground (each reported once per change).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/Backend.h"
#include "engine/Geometry.h"

union SDL_Event;

namespace engine::sdl {

class SdlInput {
public:
    // What the backend must do itself after an event.
    enum class Command { None, ToggleFullscreen, Screenshot, ResetTextures, WindowChanged };

    struct Context {
        bool textFocus = false;     // an edit box has the focus
        Vec2 pixelsPerPoint{1, 1};  // window coordinates to frame pixels (high DPI)
        Size frameSize;             // frame pixels, for finger positions
    };

    Command translate(const SDL_Event& event, const Context& context, std::deque<InputEvent>& out);

    // Ends every touch in progress (focus lost, minimised, window gone).
    void cancelTouches(std::deque<InputEvent>& out);

    // The text the IME is composing; empty when none.
    const std::string& getComposition() const { return composition_; }
    void clearComposition() { composition_.clear(); }

    bool isInBackground() const { return background_; }
    bool hasActiveTouches() const { return mouseDown_ || !fingers_.empty(); }

private:
    void touch(InputEventType type, int id, Vec2 point, std::deque<InputEvent>& out);
    void key(InputEventType type, std::deque<InputEvent>& out);
    Command keyDown(const SDL_Event& event, const Context& context, std::deque<InputEvent>& out);
    void windowEvent(const SDL_Event& event, std::deque<InputEvent>& out, Command& command);
    void setBackground(bool background, std::deque<InputEvent>& out);
    int freeFingerTouchId() const;

    static constexpr int kMouseTouchId = 0;
    bool mouseDown_ = false;
    Vec2 mouseLast_;
    struct Finger {
        int id;
        Vec2 last;
    };
    std::map<int64_t, Finger> fingers_;  // SDL finger id -> our touch id
    bool background_ = false;
    std::string composition_;
};

}  // namespace engine::sdl
