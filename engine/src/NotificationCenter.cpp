// Named notifications.
#include "engine/NotificationCenter.h"

#include <algorithm>

namespace engine {

// Keeps a list of observers and calls those whose name and sender match a posted notification.
// Callbacks may add or remove observers or post again, so posting_ counts the posts in progress:
// while it is above zero, removal just marks entries, and the outermost post erases them when it
// ends.
NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return &instance;
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender) {
    if (!target || !callback) return;
    // A repeated registration keeps the first callback. A removed entry does not count, so an
    // observer can be added again while a post runs.
    for (const Observer& o : observers_)
        if (!o.removed && o.target == target && o.name == name && o.sender == sender) return;
    observers_.push_back({target, std::move(callback), name, sender, false});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (Observer& o : observers_)
        if (o.target == target && o.name == name) o.removed = true;
    if (posting_ == 0) std::erase_if(observers_, [](const Observer& o) { return o.removed; });
}

void NotificationCenter::removeAllObservers(Ref* target) {
    for (Observer& o : observers_)
        if (o.target == target) o.removed = true;
    if (posting_ == 0) std::erase_if(observers_, [](const Observer& o) { return o.removed; });
}

void NotificationCenter::removeAll() {
    for (Observer& o : observers_) o.removed = true;
    if (posting_ == 0) observers_.clear();
}

size_t NotificationCenter::getObserverCount() const {
    return size_t(std::count_if(observers_.begin(), observers_.end(), [](const Observer& o) { return !o.removed; }));
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++posting_;
    // Fixed at the start: observers added by a callback are not called by this post.
    const size_t count = observers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (observers_[i].removed || observers_[i].name != name) continue;
        // An observer with a null sender accepts any object.
        if (observers_[i].sender && observers_[i].sender != object) continue;
        Callback callback = observers_[i].callback;  // the vector may grow meanwhile
        callback(object);
    }
    if (--posting_ == 0) std::erase_if(observers_, [](const Observer& o) { return o.removed; });
}

}  // namespace engine
