// Calls a function when its turn comes (usually the end of a sequence). The
// function may take the target node. A target object given with a member
// function is retained for as long as the action lives.
#pragma once

#include <functional>
#include <type_traits>

#include "engine/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    CallFunc() = default;
    static CallFunc* create(std::function<void()> function);
    static CallFunc* create(std::function<void(Node*)> function);

    template <typename T>
    static CallFunc* create(T* target, void (T::*method)()) {
        CallFunc* action = create(std::function<void()>([target, method] { (target->*method)(); }));
        action->keep(target);
        return action;
    }
    template <typename T, typename N>
        requires std::is_base_of_v<Node, N>
    static CallFunc* create(T* target, void (T::*method)(N*)) {
        CallFunc* action = create(std::function<void(Node*)>(
            [target, method](Node* node) { (target->*method)(static_cast<N*>(node)); }));
        action->keep(target);
        return action;
    }

protected:
    void execute() override;

private:
    template <typename T>
    void keep(T* target) {
        if constexpr (std::is_base_of_v<Ref, T>) keepAlive_ = RefPtr<Ref>(target);
    }

    std::function<void()> function_;
    std::function<void(Node*)> nodeFunction_;
    RefPtr<Ref> keepAlive_;
};

}  // namespace engine
