// Calling back from inside an action chain.
#include "engine/CallFunc.h"

#include "engine/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    CallFunc* action = new CallFunc();
    action->function_ = std::move(function);
    action->autorelease();
    return action;
}

CallFunc* CallFunc::create(std::function<void(Node*)> function) {
    CallFunc* action = new CallFunc();
    action->nodeFunction_ = std::move(function);
    action->autorelease();
    return action;
}

void CallFunc::execute() {
    // The callback may stop this action (and drop the last reference to it).
    RefPtr<CallFunc> keep(this);
    RefPtr<Node> target(target_);
    if (function_)
        function_();
    else if (nodeFunction_)
        nodeFunction_(target.get());
}

}  // namespace engine
