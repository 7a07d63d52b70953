// Named notifications: observers register a callback for a name and get the
// object posted with it. Observers are not retained; remove them before they
// go. Removing or adding observers while a notification is posted is safe:
// removed ones are not called, added ones hear the next post.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    // sender, when given, limits the observer to posts of that object.
    void addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender = nullptr);
    template <typename T>
    void addObserver(T* target, void (T::*method)(Ref*), const std::string& name, Ref* sender = nullptr) {
        addObserver(target, [target, method](Ref* object) { (target->*method)(object); }, name, sender);
    }
    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);
    void removeAll();
    size_t getObserverCount() const;

    void postNotification(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        Ref* target;
        Callback callback;
        std::string name;
        Ref* sender;
        bool removed;
    };
    std::vector<Observer> observers_;
    int posting_ = 0;
};

}  // namespace engine
