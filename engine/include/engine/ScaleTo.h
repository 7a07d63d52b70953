// Scales the target to a scale (x and y) over a duration.
#pragma once

#include "engine/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    ScaleTo() = default;
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

}  // namespace engine
