// One finger (or the mouse) on the screen, in design coordinates (origin at
// the lower left, y up), as handed to touch handlers.
#pragma once

#include "engine/Geometry.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 location, Vec2 previous, Vec2 start)
        : id_(id), location_(location), previous_(previous), start_(start) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
