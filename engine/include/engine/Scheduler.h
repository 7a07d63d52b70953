// Frame-driven callbacks: per-frame updates of nodes and timers (repeating or
// one-shot) keyed by target and name. Targets are retained while scheduled.
// Time comes only from the director's step; a timer due within a millionth of
// a second counts as due, so whole-frame delays fire on the exact frame.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = UINT_MAX;
    // Slack when comparing accumulated frame time with a due time, in seconds.
    static constexpr double kTimeEpsilon = 1e-6;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // node->update(dt) every frame; lower priority first, then order of scheduling.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(Node* target) const;

    // Calls back every interval seconds (0: every frame), first after delay
    // (when delay > 0) or after one interval; repeat more times after the first
    // (0: once, kRepeatForever). Scheduling an existing key replaces it.
    void schedule(Ref* target, const std::string& key, Callback callback, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(Ref* target, const std::string& key);
    bool isScheduled(Ref* target, const std::string& key) const;
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);

    // One frame: updates first, then timers. Anything scheduled during the
    // frame starts with the next one.
    void update(double dt);

private:
    struct UpdateEntry;
    struct Timer;
    void compact();

    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by (priority, order)
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    uint64_t nextOrder_ = 0;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
