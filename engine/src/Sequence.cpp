// Sequences: each part gets the time the previous one left over.
#include "engine/Sequence.h"

namespace engine {

// Runs its actions one after another on one target, passing time that a finished part did not use
// to the next within the same step. Parts are started by step when their turn comes, not by
// startWithTarget, which only rewinds.
Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* action = new Sequence();
    action->initWithActions(actions);
    action->autorelease();
    return action;
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        // Null entries are dropped, so current_ indexes real parts only.
        if (!a) continue;
        actions_.emplace_back(a);
        total += a->getDuration();
    }
    setDuration(total);
    return true;
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only a part that step has started is stopped.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    FiniteTimeAction::stop();
}

double Sequence::step(double dt) {
    if (isDone()) return dt;
    while (current_ < actions_.size()) {
        // Hold the part: a callback inside it may stop this very sequence.
        RefPtr<FiniteTimeAction> part = actions_[current_];
        Node* target = target_;
        if (!target) return 0;
        if (!currentStarted_) {
            part->startWithTarget(target);
            currentStarted_ = true;
        }
        // With parts of 1 and 2 seconds, step(1.5) finishes the first, and the 0.5 it returns is
        // fed to the second.
        double rest = part->step(dt);
        if (!part->isDone()) return 0;
        if (target_ != target || current_ >= actions_.size() || actions_[current_] != part) return 0;  // stopped meanwhile
        part->stop();
        currentStarted_ = false;
        ++current_;
        dt = rest;
    }
    // An empty sequence gets here at once and returns all of dt.
    setDone(true);
    return dt;
}

}  // namespace engine
