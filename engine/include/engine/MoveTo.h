// Moves the target to a position over a duration.
#pragma once

#include "engine/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
public:
    MoveTo() = default;
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

}  // namespace engine
