// Repeating an action until it is stopped.
#include "engine/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    RepeatForever* repeat = new RepeatForever();
    repeat->initWithAction(action);
    repeat->autorelease();
    return repeat;
}

bool RepeatForever::initWithAction(FiniteTimeAction* action) {
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    Action::stop();
}

double RepeatForever::step(double dt) {
    if (!inner_) return 0;
    RefPtr<FiniteTimeAction> inner = inner_;
    // Without a duration the inner action would end at once every time: run it
    // once per frame instead of looping here for ever.
    const bool instant = inner->getDuration() <= kTimeEpsilon;
    for (;;) {
        Node* target = target_;
        if (!target) return 0;
        double rest = inner->step(dt);
        if (!inner->isDone()) return 0;
        if (target_ != target) return 0;  // stopped meanwhile
        inner->stop();
        inner->startWithTarget(target);
        if (instant) return 0;
        dt = rest;
    }
}

}  // namespace engine
