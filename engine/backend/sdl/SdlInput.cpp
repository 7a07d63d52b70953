// SDL events to engine input events. Positions leave here in frame pixels
// (the renderer's output), which is what the director maps to design units.
#include "sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace engine::sdl {

// Translates one SDL event at a time: translate appends zero or more engine events to the caller's
// queue and returns at most one command for the backend to carry out. Between calls it remembers
// the held mouse button, the fingers that are down, the background state and the composing text,
// and most events are filtered against that state. A touch reports moves and its end only while it
// is recorded as down, so cancelling it also silences whatever SDL still sends for it.
void SdlInput::touch(InputEventType type, int id, Vec2 point, std::deque<InputEvent>& out) {
    InputEvent event;
    event.type = type;
    event.touchId = id;
    event.point = point;
    out.push_back(std::move(event));
}

void SdlInput::key(InputEventType type, std::deque<InputEvent>& out) {
    InputEvent event;
    event.type = type;
    out.push_back(std::move(event));
}

// Each cancel carries the last known position, since no SDL event supplies one here. Clearing the
// records makes a later release or motion of the same button or finger a no-op, so a cancelled
// touch never gets a second ending. With nothing held, the queue is left alone.
void SdlInput::cancelTouches(std::deque<InputEvent>& out) {
    if (mouseDown_) touch(InputEventType::TouchCancelled, kMouseTouchId, mouseLast_, out);
    mouseDown_ = false;
    for (const auto& [sdlId, finger] : fingers_)
        touch(InputEventType::TouchCancelled, finger.id, finger.last, out);
    fingers_.clear();
}

void SdlInput::setBackground(bool background, std::deque<InputEvent>& out) {
    // Minimise often arrives together with hide (and restore with show): report
    // each change of state once.
    if (background == background_) return;
    background_ = background;
    // Touches are cancelled before the Background event is queued, so the receiver sees them end
    // first.
    if (background) cancelTouches(out);
    key(background ? InputEventType::Background : InputEventType::Foreground, out);
}

// With ids 1 and 3 held, 1 is taken and 2 is returned. The map is ordered by SDL's finger id, not
// ours, so every candidate needs a fresh scan of all fingers.
int SdlInput::freeFingerTouchId() const {
    // The smallest id above the mouse's that no finger holds, so ids stay small.
    int id = kMouseTouchId + 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& entry) { return entry.second.id == id; }))
        ++id;
    return id;
}

// Shortcuts are tested first and return early, so Alt+Enter never reaches the edit box as Return.
// A key repeat of a shortcut is swallowed without a command; otherwise holding F11 would keep
// flipping the window.
SdlInput::Command SdlInput::keyDown(const SDL_Event& event, const Context& context,
                                    std::deque<InputEvent>& out) {
    const SDL_Keycode sym = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    const bool repeat = event.key.repeat != 0;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    const bool composing = !composition_.empty();

    if ((enter && alt) || sym == SDLK_F11) return repeat ? Command::None : Command::ToggleFullscreen;
    if (sym == SDLK_F12) return repeat ? Command::None : Command::Screenshot;
    // A held Escape that has just cleared a composition does not go on to send Back, because its
    // repeats are ignored. Back needs a fresh press.
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
        // Escape first abandons a composition in progress, as an IME does.
        if (composing)
            composition_.clear();
        else if (!repeat)
            key(InputEventType::KeyBack, out);
    } else if (sym == SDLK_BACKSPACE) {
        if (context.textFocus) {
            // Held Backspace keeps deleting; while composing the IME owns it.
            if (!composing) key(InputEventType::Backspace, out);
        } else if (!repeat) {
            key(InputEventType::KeyBack, out);
        }
    } else if (enter) {
        // Return needs a focused box and no composition, as Enter then belongs to the IME; repeats
        // are dropped so one press submits once.
        if (context.textFocus && !composing && !repeat) key(InputEventType::Return, out);
    } else if (sym == SDLK_F1 || sym == SDLK_MENU || sym == SDLK_APPLICATION) {
        if (!repeat) key(InputEventType::KeyMenu, out);
    }
    return Command::None;
}

// Only a size change sets the command; the other cases write to the queue or do nothing, leaving
// the caller's None in place.
void SdlInput::windowEvent(const SDL_Event& event, std::deque<InputEvent>& out, Command& command) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            command = Command::WindowChanged;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setBackground(true, out);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            setBackground(false, out);
            break;
        // Losing focus does not mean being hidden, so touches end but no Background event is sent.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            cancelTouches(out);
            break;
        default:
            break;
    }
}

SdlInput::Command SdlInput::translate(const SDL_Event& event, const Context& context,
                                      std::deque<InputEvent>& out) {
    Command command = Command::None;
    const Vec2 scale = context.pixelsPerPoint;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a finger as a mouse with this special id. Letting it through
            // would give one finger two touches, its own and the mouse's.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                mouseDown_)
                break;
            mouseDown_ = true;
            // Mouse positions come in window points: x = 100 on a screen with 2 pixels per point
            // becomes 200.
            mouseLast_ = {event.button.x * scale.x, event.button.y * scale.y};
            touch(InputEventType::TouchBegan, kMouseTouchId, mouseLast_, out);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mouseLast_ = {event.motion.x * scale.x, event.motion.y * scale.y};
            touch(InputEventType::TouchMoved, kMouseTouchId, mouseLast_, out);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            mouseLast_ = {event.button.x * scale.x, event.button.y * scale.y};
            touch(InputEventType::TouchEnded, kMouseTouchId, mouseLast_, out);
            break;
        case SDL_FINGERDOWN: {
            // Finger positions are fractions of the window, so they scale by the frame size
            // instead: 0.5 across a 1920 pixel frame is 960.
            const Vec2 point{event.tfinger.x * context.frameSize.width,
                             event.tfinger.y * context.frameSize.height};
            // A second down for a finger already held is ignored, so it keeps its touch id.
            if (fingers_.count(event.tfinger.fingerId)) break;
            const int id = freeFingerTouchId();
            fingers_[event.tfinger.fingerId] = {id, point};
            touch(InputEventType::TouchBegan, id, point, out);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto found = fingers_.find(event.tfinger.fingerId);
            if (found == fingers_.end()) break;
            found->second.last = {event.tfinger.x * context.frameSize.width,
                                  event.tfinger.y * context.frameSize.height};
            const bool up = event.type == SDL_FINGERUP;
            touch(up ? InputEventType::TouchEnded : InputEventType::TouchMoved, found->second.id,
                  found->second.last, out);
            // Erased only after the event is queued, since found supplies the id and position. The
            // id is then free for the next finger.
            if (up) fingers_.erase(found);
            break;
        }
        case SDL_KEYDOWN:
            command = keyDown(event, context, out);
            break;
        case SDL_TEXTINPUT:
            // Committed text ends the composition even when no box has the focus to receive it.
            composition_.clear();
            if (context.textFocus) {
                InputEvent text;
                text.type = InputEventType::TextInput;
                text.text = event.text.text;
                out.push_back(std::move(text));
            }
            break;
        case SDL_TEXTEDITING:
            if (context.textFocus) composition_ = event.edit.text;
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event, out, command);
            break;
        // Both the "will" and the "did" event lead to the same call; whichever comes second finds
        // the state already set and reports nothing.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            setBackground(true, out);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            setBackground(false, out);
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            cancelTouches(out);
            key(InputEventType::Quit, out);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            command = Command::ResetTextures;
            break;
        default:
            break;
    }
    return command;
}

}  // namespace engine::sdl
