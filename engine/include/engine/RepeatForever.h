// Runs an action again and again until stopped. An inner action without
// duration runs once per frame instead of looping without end.
#pragma once

#include "engine/Action.h"
#include "engine/FiniteTimeAction.h"

namespace engine {

class RepeatForever : public Action {
public:
    RepeatForever() = default;
    static RepeatForever* create(FiniteTimeAction* action);
    bool initWithAction(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
