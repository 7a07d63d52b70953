// Shows the text an input method is composing next to the focused edit box,
// underlined, until the IME commits it (the box itself only gets final text).
#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/Ref.h"

namespace engine {
class Backend;
class EditBox;
}  // namespace engine

namespace engine::sdl {

class SdlImeOverlay {
public:
    // Draws over the frame in progress: just below the box, or above it when
    // there is no room below in the visible area.
    void draw(Backend& backend, const std::string& composition, EditBox& box);
    // The design rectangle last drawn (empty before the first draw).
    const Rect& getLastPanel() const { return panel_; }

private:
    RefPtr<Label> label_;
    Rect panel_;
};

}  // namespace engine::sdl
