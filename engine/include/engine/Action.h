// The base of everything a node can run over frame time.
//
// Time model: step(dt) advances by dt seconds and returns the part of dt the
// action did not need because it finished during this step (0 otherwise);
// Sequence, Repeat and RepeatForever hand that rest to what comes next, so a
// chain of actions loses no time between its parts.
#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    Action() = default;
    static constexpr int kInvalidTag = -1;
    // Slack when comparing elapsed frame time with a duration, in seconds: a
    // 0.5 s action stepped 30 times by 1/60 s ends on the 30th step.
    static constexpr double kTimeEpsilon = 1e-6;

    // Called by the action manager (or a containing action) when it starts.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped.
    virtual void stop();
    virtual double step(double dt) = 0;
    bool isDone() const { return done_; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    void setDone(bool done) { done_ = done; }

    Node* target_ = nullptr;  // not retained: the action manager retains it

private:
    bool done_ = false;
    int tag_ = kInvalidTag;
};

}  // namespace engine
