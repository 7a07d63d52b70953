// Runs an action a number of times in a row.
#pragma once

#include "engine/FiniteTimeAction.h"

namespace engine {

class Repeat : public FiniteTimeAction {
public:
    Repeat() = default;
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned count_ = 0;  // runs finished
};

}  // namespace engine
