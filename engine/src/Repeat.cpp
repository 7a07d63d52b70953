// Repeating an action a fixed number of times.
#include "engine/Repeat.h"

namespace engine {

// Runs an inner action a set number of times in a row on one target. step restarts the inner
// action after each finished run but the last and carries the unused time on: with a 0.5 s action
// repeated 3 times, a step of 1.2 s ends two runs and spends 0.2 s in the third. Time left after
// the last run is returned to the caller.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    Repeat* repeat = new Repeat();
    repeat->initWithAction(action, times);
    repeat->autorelease();
    return repeat;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    inner_ = action;
    times_ = times;
    setDuration(action ? action->getDuration() * times : 0);
    return true;
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    count_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last run, step has already stopped the inner action.
    if (inner_ && count_ < times_ && inner_->getTarget()) inner_->stop();
    FiniteTimeAction::stop();
}

double Repeat::step(double dt) {
    if (isDone()) return dt;
    if (!inner_ || times_ == 0) {
        setDone(true);
        return dt;
    }
    RefPtr<FiniteTimeAction> inner = inner_;
    while (count_ < times_) {
        Node* target = target_;
        if (!target) return 0;
        double rest = inner->step(dt);
        if (!inner->isDone()) return 0;
        if (target_ != target) return 0;  // stopped meanwhile
        inner->stop();
        ++count_;
        if (count_ < times_) inner->startWithTarget(target);
        dt = rest;
    }
    setDone(true);
    return dt;
}

}  // namespace engine
