// Interval actions: elapsed time to progress.
#include "engine/ActionInterval.h"

#include <algorithm>

namespace engine {

// Turns frame time into progress for timed actions, passing update() the elapsed fraction until
// the duration is reached.
bool ActionInterval::initWithDuration(double seconds) {
    setDuration(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

double ActionInterval::step(double dt) {
    if (isDone()) return dt;
    elapsed_ += dt;
    const double duration = getDuration();
    // A zero duration ends here, before the division below. A 1 s action at 0.9 s stepped by 0.3
    // returns about 0.2 unused.
    if (elapsed_ + kTimeEpsilon >= duration) {
        double rest = std::max(0.0, elapsed_ - duration);
        elapsed_ = duration;
        setDone(true);
        update(1.0f);
        return rest;
    }
    update(float(elapsed_ / duration));
    return 0;
}

}  // namespace engine
