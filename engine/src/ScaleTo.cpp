// Scaling to a scale.
#include "engine/ScaleTo.h"

#include "engine/Node.h"

namespace engine {

// Moves a node's two scale factors from their values at the start of the action to fixed end
// values, each in a straight line over time.
ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // The end value is set directly from t = 1 on, because start + (end - start) in floats can
    // miss it by a rounding error.
    target_->setScaleX(t >= 1 ? endX_ : startX_ + (endX_ - startX_) * t);
    target_->setScaleY(t >= 1 ? endY_ : startY_ + (endY_ - startY_) * t);
}

}  // namespace engine
