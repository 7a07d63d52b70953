// An action spread over its duration: update(t) sets the target's state at
// progress t (0 at the start, exactly 1 on the step that ends it).
#pragma once

#include "engine/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval() = default;
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    virtual void update(float t) = 0;
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(double seconds);

private:
    double elapsed_ = 0;
};

}  // namespace engine
