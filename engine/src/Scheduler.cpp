// Per-frame updates and timers. Lists are only compacted outside a frame's
// walk, so a callback may unschedule anything, itself included.
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

// Calls per-frame updates in priority order and then the timers that have fallen due. Entries hold
// references to their targets, so a scheduled target stays alive until its entry goes. Removal
// marks an entry and sets dirty_; compact then drops it, at once outside a frame or else at the
// end of update. New update entries wait in pendingUpdates_ until compact merges and sorts them,
// so updates_ does not change while it is walked.
struct Scheduler::UpdateEntry {
    RefPtr<Node> target;
    int priority = 0;
    uint64_t order = 0;
    bool paused = false;
    bool removed = false;
};

// A timer first waits for delay, if that is above zero, and then fires at most once per interval.
struct Scheduler::Timer {
    RefPtr<Ref> target;
    std::string key;
    Callback callback;
    double interval = 0;
    double delay = 0;
    // Unpaused time gathered towards the next call, including what the last call left over.
    double elapsed = 0;
    // Calls after the first; kRepeatForever turns the limit off.
    unsigned repeat = 0;
    unsigned executed = 0;
    bool waitingForDelay = false;
    bool paused = false;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) return;
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& e : *list) {
            if (e->target.get() == target && !e->removed) {
                // The same priority keeps the entry and its place among equals. A new one needs a
                // fresh entry, because a change in place would break the sort order.
                if (e->priority == priority) return;
                e->removed = true;
                dirty_ = true;
            }
        }
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->order = nextOrder_++;
    entry->paused = paused;
    pendingUpdates_.push_back(std::move(entry));
    dirty_ = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& e : *list) {
            if (e->target.get() == target && !e->removed) {
                e->removed = true;
                dirty_ = true;
            }
        }
    }
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(Node* target) const {
    for (const auto* list : {&updates_, &pendingUpdates_})
        for (const auto& e : *list)
            if (e->target.get() == target && !e->removed) return true;
    return false;
}

void Scheduler::schedule(Ref* target, const std::string& key, Callback callback, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !callback) return;
    // A timer may be firing right now: never replace its callback in place.
    unschedule(target, key);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    // Negative values become 0; an interval of 0 falls due in each frame.
    timer->interval = interval > 0 ? interval : 0;
    timer->delay = delay > 0 ? delay : 0;
    timer->waitingForDelay = delay > 0;
    timer->repeat = repeat;
    timer->paused = paused;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    for (auto& t : timers_) {
        if (t->target.get() == target && t->key == key && !t->removed) {
            t->removed = true;
            dirty_ = true;
        }
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(Ref* target, const std::string& key) const {
    for (const auto& t : timers_)
        if (t->target.get() == target && t->key == key && !t->removed) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (auto& t : timers_) {
        if (t->target.get() == target && !t->removed) {
            t->removed = true;
            dirty_ = true;
        }
    }
    // Update entries exist just for nodes, hence the cast.
    if (Node* node = dynamic_cast<Node*>(target)) unscheduleUpdate(node);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list) e->removed = true;
    for (auto& t : timers_) t->removed = true;
    dirty_ = true;
    if (!updating_) compact();
}

// Paused timers gather no time, so a resumed one goes on where it stopped.
void Scheduler::pauseTarget(Ref* target) {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list)
            if (e->target.get() == target) e->paused = true;
    for (auto& t : timers_)
        if (t->target.get() == target) t->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list)
            if (e->target.get() == target) e->paused = false;
    for (auto& t : timers_)
        if (t->target.get() == target) t->paused = false;
}

void Scheduler::update(double dt) {
    updating_ = true;
    const float fdt = float(dt);

    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* e = updates_[i].get();
        if (e->paused || e->removed) continue;
        RefPtr<Node> keep = e->target;
        keep->update(fdt);
    }

    // Counted after the updates, so a timer added by an update takes part in this frame, while one
    // added by a timer callback waits for the next.
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i].get();
        if (t->paused || t->removed) continue;
        t->elapsed += dt;
        double due = t->waitingForDelay ? t->delay : t->interval;
        // The epsilon lets a timer fire when rounding leaves the sum of frame times just short of
        // due.
        if (t->elapsed + kTimeEpsilon < due) continue;
        // Taken before the subtraction: the callback is told the whole time gathered, not the
        // nominal interval.
        float sinceLast = float(t->elapsed);
        // The excess counts towards the next call: with interval 0.5 and frames of 0.3 the timer
        // fires at 0.6 and keeps 0.1. A single frame of 2.0 would leave 1.5, more than an
        // interval, so that is dropped.
        t->elapsed = std::max(0.0, t->elapsed - due);
        if (t->elapsed >= t->interval) t->elapsed = 0;  // no catching up after a long frame
        t->waitingForDelay = false;
        ++t->executed;
        // executed already includes the coming call: with repeat 2, the third call finds 3 > 2 and
        // is the last.
        if (t->repeat != kRepeatForever && t->executed > t->repeat) {
            t->removed = true;
            dirty_ = true;
        }
        // The timer stays in the list (compaction waits for the frame's end),
        // so the callback can be called in place even if it unschedules itself.
        RefPtr<Ref> keep = t->target;
        t->callback(sinceLast);
    }

    updating_ = false;
    compact();
}

void Scheduler::compact() {
    if (!dirty_ && pendingUpdates_.empty()) return;
    auto gone = [](const auto& e) { return e->removed; };
    // Entries are moved out before they are destroyed: releasing a target may
    // run a destructor that unschedules again.
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    std::vector<std::unique_ptr<Timer>> deadTimers;
    for (auto& e : updates_)
        if (e->removed) deadUpdates.push_back(std::move(e));
    // The moves above left null pointers in the list; other loops read entries unchecked, so these
    // must go.
    std::erase_if(updates_, [](const auto& e) { return !e; });
    for (auto& e : pendingUpdates_) {
        if (e->removed)
            deadUpdates.push_back(std::move(e));
        else
            updates_.push_back(std::move(e));
    }
    pendingUpdates_.clear();
    // Lower numbers run first; the order of scheduling decides between equals.
    std::stable_sort(updates_.begin(), updates_.end(), [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    });
    for (auto& t : timers_)
        if (gone(t)) deadTimers.push_back(std::move(t));
    std::erase_if(timers_, [](const auto& t) { return !t; });
    dirty_ = false;
    // The last reference may be ours: let it go at the end of the frame, not in
    // the middle of a call on the target.
    for (auto& e : deadUpdates) {
        // The extra reference is handed to the pool, so the target survives the entry's own
        // release when deadUpdates is destroyed on return.
        e->target->retain();
        e->target->autorelease();
    }
    for (auto& t : deadTimers) {
        t->target->retain();
        t->target->autorelease();
    }
}

}  // namespace engine
