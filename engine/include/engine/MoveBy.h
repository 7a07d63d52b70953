// Moves the target by an offset over a duration.
#pragma once

#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    MoveBy() = default;
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    // The same move backwards (a new action).
    MoveBy* reverse() const;

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
};

}  // namespace engine
